// The reader of the server's certificate store ("SERVER_CRYPTO_STORAGE"):
// the certificates the port's certificate object holds for the store that
// the options of the port name.
#include "Conversions.h"
#include "TMIVODB.h"
#include "TextResources.h"

#include "Utils/StringUtils.h"

bool TMIVODB::GetSERVER_CRYPTO_STORAGE(MHDX& request)
{
    const std::string type = Library::Utils::LowcaseConvert(GetCryptoType());
    if (type == PCORE::CRYPTO_PRO || type == PCORE::CSP_SSPI)
    {
        // Both settings are served by the provider family "cryptopro".
        const std::string provider = PCORE::CRYPTO_PRO;
        if (!m_serverCrypto.IsInit(provider))
        {
            std::string error;
            if (!m_serverCrypto.InitCryptoContextHandles(provider, error, GetCryptoStorage(), false,
                                                         UserLocale(request.userId)))
            {
                // No library named at all leaves the loader silent: say which
                // provider could not be loaded.
                request.errorDetail =
                    error.empty()
                        ? LoadResourseString(122, static_cast<unsigned>(UserLocale(request.userId)), false) + provider
                        : error;
                request.LogError(0, "Certificate store not available: " + error);
                CreateCommonError(request.alert, request.userId, request.tableName, request.errorDetail);
                return false;
            }
        }
        if (m_serverCrypto.IsInit(provider))
            m_serverCrypto.ForEachCertificate(
                [&request](const _MCERTIFICATE_INFO& certificate)
                {
                    CAlert row;
                    row << std::string(certificate.serialNumber) << std::string(certificate.issuer)
                        << std::string(certificate.subject) << std::string(certificate.signatureAlgorithm)
                        << std::string(certificate.keyAlgorithm) << FileTimeToStr(certificate.validFrom, 1)
                        << FileTimeToStr(certificate.validTo, 1);
                    request.rows << row;
                    ++request.rowCount;
                });
    }
    for (const char* name : {"SERIAL_NUMBER", "ISSUER", "SUBJECT", "SIGN_ALGO", "KEY_ALGO", "FROM_DATE", "TO_DATE"})
        request.columns << std::string(name);
    return true;
}
