// The server's certificate store ("SERVER_CRYPTO_STORAGE" "ADD" and
// "DELETE") and the description of an uploaded certificate file
// ("ENUMERATE").
#include "MHDX.h"
#include "TMIVODB.h"
#include "TextResources.h"

#include "FileUtils.h"
#include "Utils/StringUtils.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace
{
// A certificate file of one request: its own folder (0700) in the working
// directory and one file in it (0600), both removed with the object
// whatever way the command ends.
class PrivateCertFile
{
public:
    explicit PrivateCertFile(const std::string& name)
    {
        std::vector<char> folder(kFolderTemplate, kFolderTemplate + sizeof kFolderTemplate);
        if (::mkdtemp(folder.data()) == nullptr)
            return;
        m_folder = folder.data();
        m_path = m_folder + "/" + name;
        const int fd = ::open(m_path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            ::close(fd);
            m_ready = true;
        }
    }
    ~PrivateCertFile()
    {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
        if (!m_folder.empty())
            ::rmdir(m_folder.c_str());
    }
    PrivateCertFile(const PrivateCertFile&) = delete;
    PrivateCertFile& operator=(const PrivateCertFile&) = delete;

    // Writes the first length bytes of data; false when the file could not
    // be made or written.
    bool Write(const std::string& data, std::size_t length) const
    {
        return m_ready && CCrypto::PutCertToFile(data, length, m_path);
    }
    const std::string& Path() const { return m_path; }

private:
    static constexpr char kFolderTemplate[] = "cert-request-XXXXXX";
    std::string m_folder;
    std::string m_path;
    bool m_ready = false;
};

// The bytes of a Base64 text.
std::string Base64Bytes(const std::string& text)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    const int length = Library::Utils::_base64Decode(buffer.data());
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// Whether the byte count the client sent names bytes that it sent.
bool CountFits(int count, const std::string& bytes)
{
    return count >= 0 && static_cast<std::size_t>(count) <= bytes.size();
}

// A client's text into a record's text field, cut to 1024 bytes and always
// terminated.
template <std::size_t N>
void SetField(char (&field)[N], const std::string& text)
{
    const std::size_t length = std::min<std::size_t>({text.size(), 1024, N - 1});
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

void AppendRecord(CAlert& alert, const _MCERTIFICATE_INFO& record)
{
    alert << static_cast<int>(record.tag) << std::string(record.serialNumber) << std::string(record.issuer)
          << std::string(record.subject) << std::string(record.signatureAlgorithm) << std::string(record.keyAlgorithm)
          << static_cast<int>(record.validFrom.dwLowDateTime) << static_cast<int>(record.validFrom.dwHighDateTime)
          << static_cast<int>(record.validTo.dwLowDateTime) << static_cast<int>(record.validTo.dwHighDateTime);
}

// The library of a provider type of the client; null for a type it does
// not know.
const char* ProviderLibrary(int type)
{
    if (type == 1)
        return PCORE::SIGNAL_COM;
    if (type >= 2 && type <= 7)
        return PCORE::CRYPTO_PRO;
    if (type == 9)
        return PCORE::OPENSSL;
    return nullptr;
}
} // namespace

bool TMIVODB::CommandCryptoStorage(MHDX& request)
{
    int result = 0;
    if (m_serverCrypto.IsInit(PCORE::CRYPTO_PRO) && request.command == "ADD")
    {
        CAlert data(request.data.get_data(), request.data.get_size());
        int mode = 0;
        std::string provider;
        data >> mode >> provider;
        if (mode != 0)
        {
            CAlert unused;
            data >> unused;
        }
        std::string text;
        int count = 0;
        data >> text >> count;
        const std::string bytes = Base64Bytes(text);
        const PrivateCertFile file("file.cert");
        if (CountFits(count, bytes) && file.Write(bytes, static_cast<std::size_t>(count)))
        {
            _MCERTIFICATE_INFO expected;
            if (mode != 0)
            {
                MCertificateSet found;
                std::string error;
                if (m_serverCrypto.EnumerateCertificatesInFile(file.Path(), found, error) && found.size() == 1)
                    expected = *found.begin();
            }
            std::string error;
            result = m_serverCrypto.AddCertificatesFromFileToFileStore(file.Path(), mode, expected, error) ? 1 : 0;
        }
    }
    else if (m_serverCrypto.IsInit(PCORE::CRYPTO_PRO) && request.command == "DELETE")
    {
        CAlert data(request.data.get_data(), request.data.get_size());
        int unused = 0;
        std::string provider;
        CAlert records;
        data >> unused >> provider >> records;
        std::vector<_MCERTIFICATE_INFO> certificates;
        while (records.get_fields_count() > 0)
        {
            CAlert record;
            records >> record;
            std::string issuer, subject, serial;
            record >> issuer >> subject >> serial;
            _MCERTIFICATE_INFO certificate;
            SetField(certificate.issuer, issuer);
            SetField(certificate.subject, subject);
            SetField(certificate.serialNumber, serial);
            certificates.push_back(certificate);
        }
        for (const _MCERTIFICATE_INFO& certificate : certificates)
        {
            std::string error;
            result = m_serverCrypto.DeleteCertificateFromFileStore(certificate, error) ? 1 : 0;
            if (result == 0)
                break;
        }
    }
    // The store's own texts stay in the log; the client hears the result.
    request.ErrClear();
    request.CreateModifyDataReply(false, result, -1, -1);
    return true;
}

bool TMIVODB::CommandEnumerate(MHDX& request)
{
    CAlert result;
    // Whatever way the command ends, an error text is its whole answer.
    struct Answer
    {
        MHDX& request;
        CAlert& result;
        ~Answer()
        {
            if (request.errorText.empty())
                return;
            result << request.errorText;
            request.errorText.clear();
            request.alert << result;
        }
    } answer{request, result};

    const unsigned locale = static_cast<unsigned>(UserLocale(request.userId));
    CAlert data(request.data.get_data(), request.data.get_size());
    int type = 0;
    std::string text;
    int count = 0;
    data >> type >> text >> count;
    const char* library = ProviderLibrary(type);
    if (library == nullptr)
    {
        request.errorText = LoadResourseString(121, locale, false) + std::to_string(type);
        return false;
    }

    CCrypto crypto(Library::FileUtils::GetFullPath(m_settings.ServerSettingsFile));
    const std::string bytes = Base64Bytes(text);
    const PrivateCertFile file("file.cert_" + std::to_string(GetCurrentThreadId()));
    if (!CountFits(count, bytes) || !file.Write(bytes, static_cast<std::size_t>(count)))
    {
        request.errorText = LoadResourseString(120, locale, false) + file.Path();
        return false;
    }
    if (!crypto.LoadCryptoLibrary(library, static_cast<int>(locale), false, request.errorText))
    {
        request.errorText = LoadResourseString(122, locale, false) + library;
        return false;
    }
    std::string error;
    if (type == 1)
    {
        _MCERTIFICATE_INFO record;
        if (!crypto.GetCertInfoEx(file.Path(), record, error))
        {
            request.errorText = error;
            return false;
        }
        AppendRecord(result, record);
    }
    else
    {
        MCertificateSet found;
        crypto.EnumerateCertificatesInFile(file.Path(), found, error);
        if (!error.empty())
        {
            request.errorText = error;
            return false;
        }
        for (const _MCERTIFICATE_INFO& record : found)
            AppendRecord(result, record);
    }
    request.errorText.clear();
    request.alert << result;
    return true;
}
