#include "keys/CatalogServerStorage.h"

#include "common/catalogs/OwnRequest.h"

#include "kit/Link.h"
#include "common/Vocabulary.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/plugin/GlobalInfo.h"
#include "velcore/requests/RequestInfo.h"

#include "Alert.h"
#include "Protocol/RequestVocabulary.h"
#include "Times.h"

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr const char* FUNCTION_COMMAND = Requests::CommandOnTable;
constexpr const char* FUNCTION_READ = Requests::GetTable;
constexpr const char* KEY_COMMAND = "COMMAND";

template <class Value>
CAlert Pair(const char* name, const Value& value)
{
    CAlert pair;
    pair << name << value;
    return pair;
}

CAlert Description(const CInfoCryptoKey& certificate)
{
    CAlert description;
    description << certificate.m_issuer << certificate.m_subject << certificate.m_number;
    return description;
}

constexpr char BASE64_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(const std::string& bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3)
    {
        const unsigned group = static_cast<unsigned char>(bytes[i]) << 16 |
                               static_cast<unsigned char>(bytes[i + 1]) << 8 | static_cast<unsigned char>(bytes[i + 2]);
        text += BASE64_ALPHABET[group >> 18 & 63];
        text += BASE64_ALPHABET[group >> 12 & 63];
        text += BASE64_ALPHABET[group >> 6 & 63];
        text += BASE64_ALPHABET[group & 63];
    }
    const std::size_t left = bytes.size() - i;
    if (left > 0)
    {
        const unsigned group = static_cast<unsigned char>(bytes[i]) << 16 |
                               (left == 2 ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0u);
        text += BASE64_ALPHABET[group >> 18 & 63];
        text += BASE64_ALPHABET[group >> 12 & 63];
        text += left == 2 ? BASE64_ALPHABET[group >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}
} // namespace

namespace korrin
{
std::string ReadFileAsBase64(const std::string& path, int* size)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return {};
    struct Closer
    {
        int file;
        ~Closer() { ::close(file); }
    } closer{file};
    struct stat facts
    {
    };
    // The size goes to the server as an int.
    if (::fstat(file, &facts) != 0 || !S_ISREG(facts.st_mode) || facts.st_size > INT_MAX)
        return {};
    std::string bytes(static_cast<std::size_t>(facts.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t got = ::read(file, bytes.data() + done, bytes.size() - done);
        if (got < 0)
            return {};
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    // A file that shrank while read is sent as far as it went.
    bytes.resize(done);
    if (size != nullptr)
        *size = static_cast<int>(done);
    return Base64(bytes);
}
} // namespace korrin

CCatalogServerStorage::CCatalogServerStorage(CGlobalInfo* globalInfo, korrin::IServerStorageDialog* dialog)
    // Every read names this catalog as its sender, also the client core's
    // reload through QueryCatalog, or its reply would never fill the list.
    : m_request(korrin::OwnRequest(globalInfo, CATALOG_TYPE, TABLE_NAME, this)), m_dialog(dialog),
      m_globalInfo(globalInfo)
{
    if (m_request)
        m_request->SetFunction(FUNCTION_READ);
}

CCatalogServerStorage::~CCatalogServerStorage()
{
    m_dialog = nullptr;
}

void CCatalogServerStorage::QueryCatalog(bool wait)
{
    if (m_globalInfo == nullptr || !m_request)
        return;
    m_request->SetFrom(this);
    m_request->SetFunction(FUNCTION_READ);
    m_globalInfo->QueryCatalog(m_request.get(), wait, nullptr, 1);
}

bool CCatalogServerStorage::IsOwnRequest(const IRequestInfo* request)
{
    return request != nullptr && request->GetFrom() == this;
}

bool CCatalogServerStorage::Refresh()
{
    if (m_globalInfo == nullptr || !m_request)
        return false;
    m_request->SetFrom(this);
    m_request->SetFunction(FUNCTION_READ);
    return m_globalInfo->QueryCatalog(m_request.get(), false, nullptr, 1);
}

bool CCatalogServerStorage::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count)
{
    if (!IsOwnRequest(request))
        return false;
    m_certificates.clear();
    for (int i = 0; i < count && rows.get_fields_count() > 0; ++i)
    {
        CAlert row;
        rows >> row;
        CInfoCryptoKey certificate;
        std::string begin;
        std::string end;
        row >> certificate.m_number >> certificate.m_issuer >> certificate.m_subject >> certificate.m_certText1 >>
            certificate.m_certText2 >> begin >> end;
        DataBaseTime2FileTime(begin, &certificate.m_beginDate);
        DataBaseTime2FileTime(end, &certificate.m_endDate);
        certificate.m_hashSum = MakeHashSumm(&certificate, nullptr);
        m_certificates.push_back(certificate);
    }
    if (m_dialog != nullptr)
        m_dialog->UpdateData(korrin::IServerStorageDialog::UPDATE_LIST, nullptr);
    return true;
}

void CCatalogServerStorage::OnModifyReply(const IRequestInfo* reply)
{
    int kind = 0;
    if (reply == nullptr || !reply->GetKey(KEY_COMMAND, kind))
        return;
    if (kind != COMMAND_ADD && kind != COMMAND_DELETE)
        return;
    if (m_dialog == nullptr)
        return;
    const auto* certificate = static_cast<const CInfoCryptoKey*>(reply->GetData());
    if (reply->GetSuccess() != 0)
    {
        m_dialog->UpdateData(kind == COMMAND_ADD ? korrin::IServerStorageDialog::UPDATE_ADDED
                                                 : korrin::IServerStorageDialog::UPDATE_DELETED,
                             certificate);
        return;
    }
    const std::string text = korrin::Text(kind == COMMAND_ADD ? TEXT_ADD_FAILED : TEXT_DELETE_FAILED);
    MessageBoxA(m_dialog->GetStorageWindow(), text.c_str(), korrin::Text(TEXT_ERROR_CAPTION).c_str(),
                MB_OK | MB_ICONERROR);
}

bool CCatalogServerStorage::AddCertificate(const std::string& path, const CInfoCryptoKey* certificate)
{
    return SendCommand(COMMAND_ADD, certificate, path, certificate == nullptr);
}

bool CCatalogServerStorage::DeleteCertificate(const CInfoCryptoKey* certificate)
{
    return SendCommand(COMMAND_DELETE, certificate, std::string(), false);
}

CAlert CCatalogServerStorage::BuildCommandData(int kind, const CInfoCryptoKey* certificate, const std::string& content,
                                               int size)
{
    CAlert data;
    if (kind == COMMAND_DELETE)
    {
        CAlert list;
        if (certificate != nullptr)
            list << Description(*certificate);
        data << 1 << std::string(PROVIDER) << list;
        return data;
    }
    if (certificate != nullptr)
        data << 1 << std::string(PROVIDER) << Description(*certificate);
    else
        data << 0 << std::string(PROVIDER);
    data << content << size;
    return data;
}

bool CCatalogServerStorage::SendCommand(int kind, const CInfoCryptoKey* certificate, const std::string& path,
                                        bool plainFile)
{
    if (certificate == nullptr && !plainFile)
        return false;
    if (m_globalInfo == nullptr)
        return false;
    const std::string database = m_globalInfo->GetDataBaseName();
    CRequestInfo request(CATALOG_TYPE, database, FUNCTION_COMMAND, TABLE_NAME, nullptr);
    if (certificate != nullptr)
        request.SetData(certificate);
    request.SetKey(KEY_COMMAND, kind);
    const std::string command = kind == COMMAND_ADD ? "ADD" : "DELETE";
    request.SetKey(KEY_COMMAND, command);
    std::string content;
    int size = 0;
    if (kind == COMMAND_ADD)
        content = korrin::ReadFileAsBase64(path, &size);
    CAlert parameters;
    parameters << Pair("TABLENAME", std::string(TABLE_NAME)) << Pair(KEY_COMMAND, command)
               << Pair("DATA", BuildCommandData(kind, certificate, content, size));
    CAlert alert;
    alert << database << std::string(FUNCTION_COMMAND) << request.GetRequestID() << parameters;
    const unsigned number = static_cast<unsigned>(request.GetRequestID());
    m_globalInfo->RegisterAlert(&request);
    if (korrin::link::SendAlert(alert))
        return true;
    // Nothing went out: no reply will give the number back.
    m_globalInfo->UnRegisterAlert(number);
    return false;
}
