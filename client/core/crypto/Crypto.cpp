/*
 * Loads a cryptographic provider's shared library, binds its calls to function pointers, and uses
 * them to verify file signatures and to change a certificate store. Init drives the start: it asks
 * the virtual methods for the library's name, loads it, binds the calls and then initialises the
 * provider. Verifying and store changes need the calls bound there and answer with a failure value
 * when theirs is missing. Copies of an object share one loaded library through a shared pointer.
 * The concrete provider classes, and the factory that makes them by type, are generated by macros
 * from the rows of an included table.
 */
#include "velcore/crypto/Crypto.h"
#include "velcore/plugin/CoreTextIds.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/InlineHelpers.h"

#include "Utils/StringUtils.h"
#include "win32ui/Resources.h"

#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <unistd.h>

namespace
{
// Room for a provider's texts: at most 1023 characters and the zero.
constexpr int TEXT_BUFFER = 1024;
constexpr std::size_t LONGEST_NAME = TEXT_BUFFER - 1;

// Callers may pass null when they do not want the text, so the methods below hand their error
// pointer on unchecked.
void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

std::string FailedLoading(const std::string& file)
{
    return Format("Failed loading \"%s\"", file.c_str());
}

// A provider's file at home ("OpenSSL_Pr.dll") as this system builds it
// ("libopenssl_pr.so").
std::string ProviderFile(const char* homeName)
{
    // Only the last suffix is cut, and a name without a dot is kept whole. The cast to unsigned
    // char matters, as tolower is undefined for a negative char.
    std::string stem(homeName);
    const std::size_t dot = stem.rfind('.');
    if (dot != std::string::npos)
        stem.erase(dot);
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "lib" + stem + ".so";
}

// A text cut to fit one field of the signer description.
void CopyField(char (&field)[CPAPI_SIGNER_FIELD_SIZE], const std::string& text)
{
    // One byte is held back for the zero, so a longer text loses its tail instead of running into
    // the next field.
    const std::size_t length = std::min(text.size(), sizeof field - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// Builds the record by which the provider finds a signer: issuer, subject and serial number. It
// starts zeroed, so the bytes behind each text are defined too.
CPAPI_SIGNER_INFO SignerOf(const CInfoCryptoKey& key)
{
    CPAPI_SIGNER_INFO signer{};
    signer.tag = CPAPI_SIGNER_INFO_TAG;
    CopyField(signer.issuer, key.m_issuer);
    CopyField(signer.subject, key.m_subject);
    CopyField(signer.serialNumber, key.m_number);
    return signer;
}

// The provider calls this for a certificate it meets while adding. Its signature has no room for a
// context of the caller, so the wanted key comes through the static toAddKey. With no key set the
// certificate is taken; otherwise the two are compared by address, not by content.
int CALLBACK TakeCertificate(const CPAPI_CERT_INFO* certificate, int* add)
{
    if (add != nullptr)
        *add = (CCrypto::toAddKey == nullptr || *CCrypto::toAddKey == certificate) ? 1 : 0;
    return 1;
}

// The address of this very function tells which module holds the strings, whatever program has
// loaded it.
std::string Text(int id)
{
    return LoadStringLang(win32ui::ModuleOf(reinterpret_cast<const void*>(&Text)), id);
}

// The error_code overload does not throw, so a path that cannot be examined simply counts as no
// folder.
bool FolderExists(const std::string& folder)
{
    std::error_code ignored;
    return !folder.empty() && std::filesystem::is_directory(folder, ignored);
}

// The data argument is the lParam of the BROWSEINFOA, here the text of the starting folder. TRUE
// in the selection message says that it is a path and not an item list.
int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM item, LPARAM data)
{
    if (message == BFFM_INITIALIZED)
        SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, data);
    else if (message == BFFM_SELCHANGED)
    {
        char path[MAX_PATH] = {};
        if (SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(item), path))
            SendMessageA(browser, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}
} // namespace

// The loaded provider library, uninitialised and released when the last
// object that shares it goes.
class CCrypto::Library
{
public:
    explicit Library(HMODULE handle) : m_handle(handle) {}
    // The order is binding: m_uninitialize points into the module, so it has to run before
    // FreeLibrary may unmap that code.
    ~Library()
    {
        if (m_uninitialize != nullptr)
            m_uninitialize(nullptr, nullptr, nullptr, nullptr);
        FreeLibrary(m_handle);
    }
    // A copy would free the same handle twice; objects share a Library through the shared pointer
    // instead.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    HMODULE m_handle;
    // Filled in by BindCalls. It stays null for a provider without this call, and the destructor
    // then only frees the module.
    CPAPI_UninitializeLib_t m_uninitialize = nullptr;
};

// Set only while AddCertificate runs its provider call. As it is one static for all objects, two
// such calls must not overlap.
const CInfoCryptoKey* CCrypto::toAddKey = nullptr;

CCrypto::CCrypto() = default;
// The copy takes over the bound pointers together with a share of the library, so they stay
// callable even if the source object goes first.
CCrypto::CCrypto(const CCrypto& other) = default;
CCrypto& CCrypto::operator=(const CCrypto& other) = default;
CCrypto::~CCrypto() = default;

// Loads, binds and initialises, in that order, since the initialising call is itself one of the
// bound pointers. A failed load returns before any member is touched, so an earlier library stays
// in use. A class with an empty library name skips the load.
bool CCrypto::Init(const char* folder, std::string* error)
{
    const std::string name = GetCryptoLibraryName();
    if (!name.empty())
    {
        char path[MAX_PATH] = {};
        HMODULE handle = nullptr;
        // PathCombine answers null when the joined path does not fit in MAX_PATH. The handle then
        // stays null and the caller gets the same message as for a missing file.
        if (PathCombine(path, folder != nullptr ? folder : "", name.c_str()) != nullptr)
            handle = LoadLibrary(path);
        if (handle == nullptr)
        {
            SetError(error, FailedLoading(name));
            return false;
        }
        // A new library: nothing bound from the old one may be called again.
#define CRYPTO_CALL(bit, name, member) member = nullptr;
#include "velcore/rows/CryptoCalls.def"
#undef CRYPTO_CALL
        // This drops the object's share of the former library. If it was the last one, that
        // library is uninitialised and freed here, before the new one is initialised below.
        m_library = std::make_shared<Library>(handle);
    }
    if (!GetAPIOfAdditionalCryptoLib(error))
        return false;
    return InitAdditionalCryptoLib(folder, error);
}

// The base class has nothing to bind; the generated classes override this with a call to
// BindCalls.
bool CCrypto::GetAPIOfAdditionalCryptoLib(std::string*)
{
    return true;
}

// Fills the pointers whose bits are in either mask, in the order of the rows. A missing optional
// call leaves its pointer null, which the methods test before use. A missing required call fails
// the whole binding. With required 1 and optional 2, for instance, a library lacking call 2 passes
// and one lacking call 1 does not.
bool CCrypto::BindCalls(unsigned required, unsigned optional, std::string* error)
{
    HMODULE handle = m_library ? m_library->m_handle : nullptr;
    bool complete = true;
    auto bind = [&](unsigned call, auto& slot, const char* name)
    {
        // After the first missing required call the remaining rows are skipped. A call in neither
        // mask is left as it was.
        if (!complete || ((required | optional) & call) == 0)
            return;
        if (handle == nullptr || !LoadProcAddress(handle, slot, name))
        {
            slot = nullptr;
            if ((required & call) != 0)
                complete = false;
        }
    };
#define CRYPTO_CALL(bit, name, member) bind(bit, member, #name);
#include "velcore/rows/CryptoCalls.def"
#undef CRYPTO_CALL
    // The library keeps its own copy of the pointer, as its destructor runs without any CCrypto
    // object at hand.
    if (m_library)
        m_library->m_uninitialize = m_uninitializeLib;
    if (!complete)
        SetError(error, FailedLoading(GetCryptoLibraryName()));
    return complete;
}

// A provider without an initialising call counts as ready. Otherwise a zero result means failure,
// and the text in the buffer becomes the error.
bool CCrypto::InitAdditionalCryptoLib(const char* folder, std::string* error)
{
    if (m_initializeLib == nullptr)
        return true;
    // The provider takes the whole language id (1033, 1049) first; the
    // sublanguage follows among the reserved words.
    const auto language = static_cast<std::uint16_t>(GetThreadLocale() & 0xFFFF);
    // The sublanguage sits in the upper six bits of the language id: 1033 is 0x0409 and gives 1,
    // 2057 is 0x0809 and gives 2.
    const int sublanguage = (language >> 10) & 0x3F;
    char settings[MAX_PATH] = {};
    PathCombine(settings, folder != nullptr ? folder : "", GetAdditionalCryptoIniFile().c_str());
    char buffer[TEXT_BUFFER] = {};
    if (m_initializeLib(language, sublanguage, 1, 0, 2, 0, 0, settings, 0, 0, 0, 0, buffer, TEXT_BUFFER) != 0)
        return true;
    SetError(error, buffer);
    return false;
}

// An empty name tells Init that there is no library to load.
std::string CCrypto::GetCryptoLibraryName() const
{
    return {};
}

std::string CCrypto::GetAdditionalCryptoIniFile() const
{
    return {};
}

PROVIDER_IDENTIFIER CCrypto::GetProviderType() const
{
    return m_providerId;
}

// Null as long as the provider's comparing call is not bound.
void* CCrypto::GetCertEqualFunc() const
{
    return reinterpret_cast<void*>(m_isCertFieldsEqual);
}

// Adds the certificates of a file to a store, limited by key when it is not null. The error text
// is written only on failure, and names of 1023 characters or more are refused before anything is
// created.
bool CCrypto::AddCertificate(const std::string& certificateFile, const std::string& storeFile,
                             const CInfoCryptoKey* key, std::string& error)
{
    if (certificateFile.size() >= LONGEST_NAME || storeFile.size() >= LONGEST_NAME)
    {
        error = "File name is too long";
        return false;
    }
    if (m_addCertificates == nullptr)
    {
        error = "The provider keeps no certificate store";
        return false;
    }
    // The store must exist before the provider is called, so a missing one is created empty.
    if (::access(storeFile.c_str(), F_OK) != 0)
    {
        // "a" creates the file and never cuts one that came meanwhile.
        if (std::FILE* created = std::fopen(storeFile.c_str(), "ab"))
            std::fclose(created);
    }
    char buffer[TEXT_BUFFER] = {};
    toAddKey = key;
    // The result of the call is not looked at: the buffer starts empty, so any text in it
    // afterwards means failure.
    m_addCertificates(certificateFile.c_str(), storeFile.c_str(), &TakeCertificate, buffer, TEXT_BUFFER);
    // Cleared at once, so that no pointer to the caller's key outlives this call.
    toAddKey = nullptr;
    if (buffer[0] != '\0')
    {
        error = buffer;
        return false;
    }
    return true;
}

bool CCrypto::DeleteCertificate(const std::string& storeFile, const CInfoCryptoKey& key, std::string& error)
{
    if (m_deleteCertificate == nullptr)
    {
        error = "The provider keeps no certificate store";
        return false;
    }
    const CPAPI_SIGNER_INFO signer = SignerOf(key);
    const std::string store = storeFile.substr(0, LONGEST_NAME);
    char buffer[TEXT_BUFFER] = {};
    // As in AddCertificate, a buffer that stays empty means success.
    m_deleteCertificate(store.c_str(), &signer, buffer, TEXT_BUFFER);
    if (buffer[0] != '\0')
    {
        error = buffer;
        return false;
    }
    return true;
}

// The default check ignores both mode arguments; the generated classes choose their own way.
int CCrypto::VerifyFileSign(const char* dataFile, const char* signatureFile, const CInfoCryptoKey& key, int, int,
                            std::string* error)
{
    return VerifyBase(dataFile, signatureFile, key, error);
}

// Checks the file against one expected signer. It returns -1 when the call is not bound, else the
// provider's own result. A bound call overwrites the error text even when it leaves the text
// empty.
int CCrypto::VerifyBase(const char* dataFile, const char* signatureFile, const CInfoCryptoKey& key, std::string* error)
{
    if (m_verifyFileSignature == nullptr)
        return -1;
    const CPAPI_SIGNER_INFO signer = SignerOf(key);
    char buffer[TEXT_BUFFER] = {};
    // The provider is told of one byte less than there is, so the last zero survives a completely
    // filled buffer.
    const int result =
        m_verifyFileSignature(dataFile != nullptr ? dataFile : "", signatureFile, &signer, buffer, TEXT_BUFFER - 1);
    SetError(error, buffer);
    return result;
}

// Takes no expected signer; the provider hands back the signer's texts instead. The mode is
// squeezed into one byte without turning a set mode into 0: 258 gives 2, 256 gives 1 and 0 stays
// 0.
int CCrypto::VerifyExtended(const char* dataFile, const char* signatureFile, int mode, std::string* error)
{
    if (m_verifyFileSignatureEx == nullptr)
        return -1;
    // The provider reads one byte: a mode that would wrap to 0 stays light.
    const auto light = static_cast<unsigned char>((mode & 0xFF) != 0 ? (mode & 0xFF) : (mode != 0 ? 1 : 0));
    char* serialNumber = nullptr;
    char* subject = nullptr;
    char* issuer = nullptr;
    char buffer[TEXT_BUFFER] = {};
    const int result = m_verifyFileSignatureEx(dataFile != nullptr ? dataFile : "", signatureFile, light, &serialNumber,
                                               &subject, &issuer, buffer, TEXT_BUFFER - 1);
    // The signer's texts are not used; they go back to the library at once.
    if (m_freeMemory != nullptr)
        m_freeMemory(serialNumber, subject, issuer, nullptr, nullptr, nullptr, nullptr);
    SetError(error, buffer);
    return result;
}

// Sets the provider's certificate mode first, since the check that follows runs under it. The
// result is -1 when the mode call is not bound and 3 when the provider refuses the mode; otherwise
// it is that of the chosen check.
int CCrypto::VerifyWithMode(const char* dataFile, const char* signatureFile, const CInfoCryptoKey& key, int mode,
                            int extended, std::string* error)
{
    if (m_setCertificateVerifyMode == nullptr)
        return -1;
    char buffer[TEXT_BUFFER] = {};
    if (m_setCertificateVerifyMode(static_cast<unsigned char>(mode != 0), buffer, TEXT_BUFFER - 1) == 0)
    {
        SetError(error, buffer);
        return 3;
    }
    if (extended != 0)
        return VerifyExtended(dataFile, signatureFile, mode, error);
    return VerifyBase(dataFile, signatureFile, key, error);
}

// The folder is both the starting point and the answer. It may change even when the user cancels:
// one that does not exist is replaced by the working directory, and the ending is adjusted in
// either case. Only the return value tells whether a choice was made.
bool CCrypto::ChooseDirectoryWithCerts(std::string& folder, HWND owner)
{
    CoInitialize(nullptr);
    if (!FolderExists(folder))
        folder = GetWorkingDirectory();
    // The dialog gets bare pointers to title, displayName and folder, so all three must stay alive
    // and unchanged until it returns.
    const std::string title = Text(TEXT_CHOOSE_DIRECTORY);
    char displayName[MAX_PATH] = {};
    BROWSEINFOA info{};
    info.hwndOwner = owner;
    info.pszDisplayName = displayName;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE | BIF_SHAREABLE;
    info.lpfn = &BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(folder.c_str());
    bool chosen = false;
    if (PIDLIST_ABSOLUTE item = SHBrowseForFolderA(&info))
    {
        char path[MAX_PATH] = {};
        // An item without a file system path counts as no choice.
        if (SHGetPathFromIDListA(item, path))
        {
            folder = path;
            chosen = true;
        }
        // The item list belongs to the caller and is released even when it gave no path.
        CoTaskMemFree(item);
    }
    CoUninitialize();
    if (folder.rfind("./", 0) == 0 || folder.rfind(".\\", 0) == 0)
        folder.erase(0, 2);
    // Callers can append a file name directly: "certs" comes back as "certs/".
    if (folder.empty() || (folder.back() != '/' && folder.back() != '\\'))
        folder += '/';
    return chosen;
}

// The path buffer must hold MAX_PATH characters, the size passed on below.
bool CCrypto::ChooseFileCertificate(const char* initialFolder, HWND owner, char* path, int filterId)
{
    std::string filter = Text(filterId).substr(0, 255);
    // The stored text separates its parts with bars, the file dialog wants zeros and an empty part
    // at the end. "A|*.cer" becomes A, zero, *.cer, zero, and the string's own terminator adds the
    // second closing zero.
    std::replace(filter.begin(), filter.end(), '|', '\0');
    filter.push_back('\0');
    const std::string title = Text(TEXT_CHOOSE_FILE);
    return BrowseFile(owner, title.c_str(), filter.c_str(), initialFolder, path, MAX_PATH, nullptr, false);
}

// ---------------------------------------------------------------- the classes

#define CRYPTO_PROVIDER(cls, base, type, provider, library, ini, required, optional, verify)                           \
    cls::cls()                                                                                                         \
    {                                                                                                                  \
        m_providerId = provider;                                                                                       \
    }                                                                                                                  \
    _CRYPTO_TYPE cls::GetCryptoType() const                                                                            \
    {                                                                                                                  \
        return type;                                                                                                   \
    }                                                                                                                  \
    std::string cls::GetCryptoLibraryName() const                                                                      \
    {                                                                                                                  \
        return ProviderFile(library);                                                                                  \
    }                                                                                                                  \
    std::string cls::GetAdditionalCryptoIniFile() const                                                                \
    {                                                                                                                  \
        return ini;                                                                                                    \
    }                                                                                                                  \
    bool cls::GetAPIOfAdditionalCryptoLib(std::string* error)                                                          \
    {                                                                                                                  \
        return BindCalls(required, optional, error);                                                                   \
    }                                                                                                                  \
    int cls::VerifyFileSign(const char* dataFile, const char* signatureFile, const CInfoCryptoKey& key, int mode,      \
                            int extended, std::string* error)                                                          \
    {                                                                                                                  \
        VEL_VERIFY_##verify(dataFile, signatureFile, key, mode, extended, error);                                      \
    }
// These three macros are the bodies that the last column of a provider's row selects by name. They
// may stand after CRYPTO_PROVIDER, as they are expanded only when the rows are included. The
// closing semicolon comes from the place of use.
#define VEL_VERIFY_BASE(dataFile, signatureFile, key, mode, extended, error)                                           \
    (void)mode;                                                                                                        \
    (void)extended;                                                                                                    \
    return VerifyBase(dataFile, signatureFile, key, error)
// A nonzero mode takes the extended check, which does not receive the expected key; mode 0
// compares with that key.
#define VEL_VERIFY_OPENSSL(dataFile, signatureFile, key, mode, extended, error)                                        \
    (void)extended;                                                                                                    \
    return mode != 0 ? VerifyExtended(dataFile, signatureFile, mode, error)                                            \
                     : VerifyBase(dataFile, signatureFile, key, error)
// The only one of the three in which the extended argument counts.
#define VEL_VERIFY_SIGNALCOM(dataFile, signatureFile, key, mode, extended, error)                                      \
    return VerifyWithMode(dataFile, signatureFile, key, mode, extended, error)
#include "velcore/rows/CryptoProviders.def"
#undef CRYPTO_PROVIDER

// Makes the object for a type, owned by the caller. No library is loaded yet, so Init has to
// follow. Each row becomes one case, so two rows with the same type would not compile.
std::unique_ptr<CCrypto> GetMryptoByType(_CRYPTO_TYPE type)
{
    switch (type)
    {
#define CRYPTO_PROVIDER(cls, base, cryptoType, provider, library, ini, required, optional, verify)                     \
    case cryptoType:                                                                                                   \
        return std::make_unique<cls>();
#include "velcore/rows/CryptoProviders.def"
#undef CRYPTO_PROVIDER
    // A type without a row gives null, which the caller has to check.
    default:
        return nullptr;
    }
}
