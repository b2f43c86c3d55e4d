// The certificates of a file as the server reads them, and the file chooser
// in front of it.
#include "velcore/crypto/Crypto.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/InlineHelpers.h"
#include "velcore/plugin/RequestCounter.h"
#include "velcore/requests/ReplyEnvelope.h"

#include "../plugin/Connection.h"

#include "Alert.h"
#include "Protocol/RequestVocabulary.h"
#include "Utils/StringUtils.h"
#include "win32ui/Resources.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
constexpr int IDS_CERTIFICATE_FILTER = 50022;
constexpr int IDS_NO_RESPONSE = 50236;
constexpr int ENUMERATE_TIMEOUT_MS = 60000;

// Base64 with the standard alphabet and padding.
std::string Base64(const std::string& bytes)
{
    static constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3)
    {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        text += ALPHABET[v >> 18 & 63];
        text += ALPHABET[v >> 12 & 63];
        text += ALPHABET[v >> 6 & 63];
        text += ALPHABET[v & 63];
    }
    if (i < bytes.size())
    {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        text += ALPHABET[v >> 18 & 63];
        text += ALPHABET[v >> 12 & 63];
        text += i + 1 < bytes.size() ? ALPHABET[v >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

std::string Text(int id)
{
    return LoadStringLang(win32ui::ModuleOf(&IDS_NO_RESPONSE), id);
}

// The address after "Email=" in an issuer, up to the next "/".
std::string EmailOf(const std::string& issuer)
{
    static constexpr char MARK[] = "Email=";
    const std::size_t at = issuer.find(MARK);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + sizeof MARK - 1;
    const std::size_t end = issuer.find('/', start);
    return issuer.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

FILETIME ReadFileTime(CAlert& alert)
{
    int low = 0;
    int high = 0;
    alert >> low >> high;
    FILETIME time{};
    time.dwLowDateTime = static_cast<DWORD>(low);
    time.dwHighDateTime = static_cast<DWORD>(high);
    return time;
}
} // namespace

std::vector<CInfoCryptoKey> CCrypto::EnumCertInFileByServer(const std::string& file, _CRYPTO_TYPE type,
                                                            std::string& error)
{
    std::vector<CInfoCryptoKey> keys;
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        error = Format("Can't open file \"%s\": %s", file.c_str(), std::strerror(errno));
        return keys;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        error = Format("Can't read file \"%s\"", file.c_str());
        return keys;
    }

    CAlert content;
    content << static_cast<int>(type) << Base64(bytes) << static_cast<int>(bytes.size());
    CAlert dataField;
    dataField << "DATA" << content;
    CAlert command;
    command << "COMMAND"
            << "ENUMERATE";
    CAlert data;
    data << dataField << command;
    CAlert request;
    request << "MIVO" << Requests::CommandOnTable << GetUniqueRequestNumber() << data;

    CAlert answer;
    if (!velcore::connection::SendRecvAlert(request, ENUMERATE_TIMEOUT_MS, answer))
    {
        error = Text(IDS_NO_RESPONSE);
        return keys;
    }

    return ReadEnumeratedCertificates(answer, error);
}

std::vector<CInfoCryptoKey> CCrypto::ReadEnumeratedCertificates(CAlert& answer, std::string& error)
{
    std::vector<CInfoCryptoKey> keys;
    try
    {
        velcore::ReplyEnvelope envelope = velcore::ReadReply(answer);
        CAlert list;
        envelope.body >> list;
        if (envelope.errorFlag != 0)
        {
            list >> error;
            return keys;
        }
        while (!list.empty())
        {
            int unused = 0;
            CInfoCryptoKey key;
            list >> unused >> key.m_number >> key.m_issuer >> key.m_subject >> key.m_certText1 >> key.m_certText2;
            key.m_beginDate = ReadFileTime(list);
            key.m_endDate = ReadFileTime(list);
            key.m_hashSum = MakeHashSumm(&key, nullptr);
            key.m_email = EmailOf(key.m_issuer);
            keys.push_back(std::move(key));
        }
    }
    catch (const std::exception& fault)
    {
        // A reply that cannot be read gives no half list.
        keys.clear();
        error = fault.what();
    }
    return keys;
}

bool CCrypto::GetCertificateInfoEx(const std::string& initialFolder, HWND owner, char* chosenPath, _CRYPTO_TYPE type,
                                   std::vector<CInfoCryptoKey>& keys, std::string& error)
{
    if (chosenPath == nullptr ||
        !ChooseFileCertificate(initialFolder.c_str(), owner, chosenPath, IDS_CERTIFICATE_FILTER))
        return false;
    keys = EnumCertInFileByServer(chosenPath, type, error);
    return error.empty();
}
