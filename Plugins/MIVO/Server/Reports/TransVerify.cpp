// "TRANSVERIFY": checks the signature of a trading transaction, sent by the
// client or read from the transaction journal, with the certificate
// provider of the requested kind. The answer is a result code and a text.
//
// The transaction and the certificate reach the provider as files. Each
// verification makes its own pair with names nobody can guess, readable by
// this process's user only, and removes them on every path.
#include "ReportBranches.h"

#include "Crypto.h"
#include "TextResources.h"

#include "FileUtils.h"

#include <ravek/events.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace
{
// The request's values, read by position.
struct VerifyObj
{
    int transactionId = 0;
    int kind = 0;
    bool light = false;
    bool dictionary = false;
    std::string data;
    std::string certificate;
    std::string fields[3];
};

VerifyObj ReadVerifyObj(const ReportRequest& request)
{
    VerifyObj request_;
    CAlert params(request.params.get_data(), request.params.get_size());
    const auto more = [&params] { return params.get_fields_count() > 0; };
    if (more())
        params >> request_.transactionId;
    if (more())
        params >> request_.kind;
    for (std::string* text :
         {&request_.data, &request_.certificate, &request_.fields[0], &request_.fields[1], &request_.fields[2]})
        if (more())
            params >> *text;
    if (more())
        params >> request_.light;
    if (more())
        params >> request_.dictionary;
    return request_;
}

// A file of one verification: made new (never an existing one), mode
// 0600, removed when the object goes.
class VerifyFile
{
public:
    VerifyFile() = default;
    VerifyFile(const VerifyFile&) = delete;
    VerifyFile& operator=(const VerifyFile&) = delete;
    ~VerifyFile()
    {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }

    // Writes data to a new file "<folder>/<random><suffix>"; false with the
    // text set when it cannot be made or written.
    bool Write(const std::string& folder, const char* suffix, const std::string& data, unsigned language,
               std::string& text)
    {
        std::string pattern = folder + "/vrfXXXXXX" + suffix;
        const int fd = ::mkstemps(pattern.data(), static_cast<int>(std::strlen(suffix)));
        if (fd < 0)
        {
            text = LoadResourseString(119, language, false) + pattern;
            return false;
        }
        m_path = pattern;
        ::fchmod(fd, 0600);
        std::size_t written = 0;
        while (written < data.size())
        {
            const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            written += static_cast<std::size_t>(n);
        }
        const bool closed = ::close(fd) == 0;
        if (written != data.size() || !closed)
        {
            text = LoadResourseString(120, language, false) + m_path;
            return false;
        }
        return true;
    }

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The signed transaction of the journal: the hexadecimal text of its row
// and its continuation rows as bytes; empty with the text set when a
// statement failed.
std::string GetTransString(ReportRequest& request, int transactionId, std::string& text)
{
    std::string hex;
    {
        CCommandDynamic command(request.module.GetConnector());
        if (!OpenReportQuery(request, command,
                             "SELECT PURE_TRANS_DATA, PURE_TRANS_DATA1 FROM dbo.TRANS WITH(NOLOCK) where trans_id = ?",
                             {ReportValue::Int(transactionId)}, __LINE__))
        {
            text = request.module.GetConnector()->GetError();
            return std::string();
        }
        while (command.MoveNext())
            hex += command.GetString(1) + command.GetString(2);
    }
    CCommandDynamic command(request.module.GetConnector());
    if (!OpenReportQuery(request, command,
                         "SELECT PURE_TRANS_DATA1, PURE_TRANS_DATA2, PURE_TRANS_DATA3, PURE_TRANS_DATA4 FROM "
                         "dbo.TRANS_DATA WITH(NOLOCK) where trans_id = ? ORDER BY PART",
                         {ReportValue::Int(transactionId)}, __LINE__))
    {
        text = request.module.GetConnector()->GetError();
        return std::string();
    }
    while (command.MoveNext())
    {
        bool isNull = false;
        const std::string first = command.GetString(1, &isNull);
        if (isNull)
            break;
        hex += first + command.GetString(2) + command.GetString(3) + command.GetString(4);
    }
    return TMIVODB::hexToBin(hex);
}

// Copies a field into the signer record; false for a text the record
// cannot hold.
bool PutField(char (&field)[CPAPI_SIGNER_FIELD_SIZE], const std::string& text)
{
    if (text.size() >= CPAPI_SIGNER_FIELD_SIZE)
        return false;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

// The providers' libraries are loaded into one shared object of the
// module, which must not verify while it loads: verifications run one at a
// time.
std::mutex g_verifyLock;

int TransactionVerify(ReportRequest& request, const VerifyObj& verify, std::string& text)
{
    const unsigned language = request.language;
    const char* provider = verify.kind == 2   ? "cryptopro"
                           : verify.kind == 9 ? "openssl"
                           : verify.kind == 1 ? "signalcom"
                                              : nullptr;
    if (provider == nullptr)
    {
        text = LoadResourseString(121, language, false) + std::to_string(verify.kind);
        return 2;
    }
    // The fields of the expected signer must fit the record.
    if (verify.kind != 1)
        for (const std::string& field : verify.fields)
            if (field.size() >= CPAPI_SIGNER_FIELD_SIZE)
            {
                text = LoadResourseString(124, language, false);
                return 2;
            }

    std::string transaction = verify.data;
    if (verify.transactionId >= 1)
    {
        transaction = GetTransString(request, verify.transactionId, text);
        if (transaction.empty())
        {
            if (text.empty())
                text = LoadResourseString(118, language, false);
            return 2;
        }
    }
    if (transaction.empty())
        return 2;
    const std::string programFolder = Library::FileUtils::GetFullPath(".");
    VerifyFile transactionFile;
    if (!transactionFile.Write(programFolder, ".trans.tmp", transaction, language, text))
        return 2;
    VerifyFile certificateFile;
    if (!verify.certificate.empty())
    {
        const std::string folder = Library::FileUtils::GetFullPath("transverify");
        ::mkdir(folder.c_str(), 0700);
        if (!certificateFile.Write(folder, ".cert.tmp", verify.certificate, language, text))
            return 2;
    }

    std::lock_guard<std::mutex> lock(g_verifyLock);
    CCrypto& crypto = request.module.GetVerifyCrypto();
    std::string error;
    if (verify.kind == 1)
        crypto.InitCryptoContextHandles("openssl", error, certificateFile.Path(), true, static_cast<int>(language));
    error.clear();
    if (!crypto.InitCryptoContextHandles(provider, error, certificateFile.Path(), true, static_cast<int>(language)))
    {
        text = error;
        return 2;
    }
    signer_info signer{};
    signer.tag = CPAPI_SIGNER_INFO_TAG;
    bool fit = true;
    if (verify.kind == 1)
    {
        // The signer is the one of the request's certificate.
        std::string subject;
        std::string issuer;
        std::string serial;
        if (crypto.GetCertInfo(certificateFile.Path(), subject, issuer, serial))
            fit = PutField(signer.issuer, issuer) && PutField(signer.subject, subject) &&
                  PutField(signer.serialNumber, serial);
    }
    else
        fit = PutField(signer.issuer, verify.fields[0]) && PutField(signer.subject, verify.fields[1]) &&
              PutField(signer.serialNumber, verify.fields[2]);
    if (!fit)
    {
        text = LoadResourseString(124, language, false);
        return 2;
    }
    text.clear();
    const int result = crypto.Verify(verify.kind, transactionFile.Path(), certificateFile.Path(), signer, verify.light,
                                     verify.dictionary, text);
    if (result == CCrypto::VERIFY_FUNCTION_MISSING)
    {
        text = LoadResourseString(123, language, false) + text;
        return result;
    }
    if (result == CCrypto::VERIFY_SIGNER_DIFFERS)
    {
        text = LoadResourseString(124, language, false) + text;
        return 2;
    }
    if (result == 0 && verify.dictionary)
        text = std::string(signer.issuer) + "|" + signer.subject + "|" + signer.serialNumber;
    return result;
}
} // namespace

void ReportTransVerify(ReportRequest& request)
{
    const VerifyObj verify = ReadVerifyObj(request);
    std::string text;
    const int result = TransactionVerify(request, verify, text);
    request.data << result << text;
}
