// The certificate and signature providers of the main database module.
//
// Provider libraries are outside the system; each exports the CPAPI_ calls
// of cpapi/cpapi.h. The server's settings file names them in
// [CryptoProviders] (a record "<section>=1" names a section with Module,
// the library path, and IniFile, the provider's settings file; relative
// paths are taken from the program's folder). Which library serves a type:
// "cryptopro" the first of mp_pr, cpcsp_pr and (unless refused) openssl_pr
// that loads; "openssl" openssl_pr; "signalcom" signalcom_pr. A library is
// loaded and initialised at most once per process and stays loaded; all
// CCrypto objects share the table knownProviders.
//
// A CCrypto belongs to one module object (one for the server's certificate
// store, one for the verification of signed transactions). It copies the
// calls of the provider it loaded and keeps a cache of the certificates of
// one store file.
//
// Threads: loading, the store's enumeration, adds and deletes run under the
// process-wide recursive lock g_csCrypto, which also guards the cache and
// the pointers the provider's callbacks use. GetCertInfo, GetCertInfoEx and
// Verify take no lock; they use only the calls the object copied, so they
// must not run while the same object loads a library.
#pragma once

#include "cpapi/cpapi.h"

#include "Thread.h"
#include "Win32Linux.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// The module's certificate record. Texts are zero-terminated, at most 1023
// characters (longer provider texts are cut).
struct _MCERTIFICATE_INFO
{
    std::uint32_t tag = 0;
    char serialNumber[1040] = {};
    char issuer[1040] = {};
    char subject[1024] = {};
    char signatureAlgorithm[1024] = {};
    char keyAlgorithm[1024] = {};
    FILETIME validFrom{};
    FILETIME validTo{};
};

// Certificate order: serial number, then issuer, then subject, compared byte
// by byte.
struct MCertificateLess
{
    bool operator()(const _MCERTIFICATE_INFO& a, const _MCERTIFICATE_INFO& b) const;
};
typedef std::set<_MCERTIFICATE_INFO, MCertificateLess> MCertificateSet;

// The identity of a signer or of a certificate handed to a provider.
typedef CPAPI_SIGNER_INFO signer_info;

// The calls of a provider library besides its initialisation, resolved
// once it initialised; any of them may be missing.
#define CPAPI_PROVIDER_CALLS(CPAPI_CALL)                                                                               \
    CPAPI_CALL(EnumerateCertificatesInFile)                                                                            \
    CPAPI_CALL(AddCertificatesFromFileToFileStore)                                                                     \
    CPAPI_CALL(DeleteCertificateFromFileStore)                                                                         \
    CPAPI_CALL(IsCertFieldsEqual)                                                                                      \
    CPAPI_CALL(SetCertificateVerifyMode)                                                                               \
    CPAPI_CALL(VerifyFileSignature)                                                                                    \
    CPAPI_CALL(VerifyFileSignatureEx)                                                                                  \
    CPAPI_CALL(FreeMemory)                                                                                             \
    CPAPI_CALL(GetCertificateInfo)                                                                                     \
    CPAPI_CALL(GetCertificateInfoEx)                                                                                   \
    CPAPI_CALL(FreeCertificateInfo)

// One provider library of the process-wide table.
struct CryptoProviderRecord
{
    CryptoProviderRecord(const char* name) : baseName(name) {}

    const char* baseName;
    bool loaded = false;
    std::string libraryPath;
    std::string settingsPath;
    HMODULE module = nullptr;
    CPAPI_InitializeLib_t InitializeLib = nullptr;
    CPAPI_UninitializeLib_t UninitializeLib = nullptr;
#define CPAPI_MEMBER(name) CPAPI_##name##_t name = nullptr;
    CPAPI_PROVIDER_CALLS(CPAPI_MEMBER)
#undef CPAPI_MEMBER
};

// Index = provider number: 0 "Unknown", 1 "mp_pr", 2 "cpcsp_pr",
// 3 "openssl_pr", 4 "signalcom_pr". Guarded by g_csCrypto.
extern CryptoProviderRecord knownProviders[5];
extern Library::Thread::Mutex g_csCrypto;

class CCrypto
{
public:
    // Results of Verify besides the provider's own.
    static constexpr int VERIFY_MODE_FAILED = 3;
    static constexpr int VERIFY_FUNCTION_MISSING = 16;
    static constexpr int VERIFY_SIGNER_DIFFERS = 17;

    CCrypto() = default;
    // serverSettingsFile: the server's settings file of the module object
    // the crypto belongs to ([CryptoProviders] and the providers' sections).
    explicit CCrypto(const std::string& serverSettingsFile) : m_serverSettingsFile(serverSettingsFile) {}
    // An initialised object uninitialises its provider.
    virtual ~CCrypto();
    CCrypto(const CCrypto&) = delete;
    CCrypto& operator=(const CCrypto&) = delete;

    // The server's settings file this object reads (per module object, so
    // per port).
    void SetServerSettingsFile(const std::string& path);
    // Reads [CryptoProviders] of the server's settings file and sets the
    // paths of the table's entries; true when the section has a record.
    static bool EnumAvaliableCryptoProviders(const std::string& serverSettingsFile);
    // Loads and initialises the library of a table entry (once); the index,
    // or 0 with the error text (in the language locale).
    static int LoadAndInitLibrary(int index, int locale, std::string& error);
    // The library of the type, its calls copied into the object.
    bool LoadCryptoLibrary(const std::string& type, int locale, bool noOpenSslFallback, std::string& error);
    // LoadCryptoLibrary, then (but for "signalcom") the cache filled from
    // the store file storePath (made absolute); true when both worked.
    bool InitCryptoContextHandles(const std::string& type, std::string& error, const std::string& storePath,
                                  bool noOpenSslFallback, int locale);
    // True for "cryptopro" (any case) once the store was enumerated.
    bool IsInit(const std::string& type) const;
    // The certificates of a file added to set; true when the provider read
    // the file (error holds its text otherwise).
    bool EnumerateCertificatesInFile(const std::string& file, MCertificateSet& set, std::string& error);
    // Adds the certificates of file to the store (with a non-zero addMode
    // only the one equal to expected); true when the provider reported no
    // error. The cache follows the store.
    bool AddCertificatesFromFileToFileStore(const std::string& file, int addMode, const _MCERTIFICATE_INFO& expected,
                                            std::string& error);
    // Removes the certificate from the store; true when it is not cached or
    // the provider removed it. When the provider fails, error holds its text
    // and the cache is read again from the store.
    bool DeleteCertificateFromFileStore(const _MCERTIFICATE_INFO& certificate, std::string& error);
    // Writes the first length bytes of data (at most all of them) to path;
    // true when all were written (a failed write leaves no file).
    static bool PutCertToFile(const std::string& data, std::size_t length, const std::string& path);
    // Subject, issuer and serial number of the certificate file.
    bool GetCertInfo(const std::string& certificateFile, std::string& subject, std::string& issuer,
                     std::string& serial);
    bool GetCertInfoEx(const std::string& certificateFile, _MCERTIFICATE_INFO& info, std::string& error);
    // Checks the signature of dataFile: 0 valid; VERIFY_MODE_FAILED,
    // VERIFY_FUNCTION_MISSING, VERIFY_SIGNER_DIFFERS; else the provider's
    // code. With useCertificatesFolder the signer found is left in signer.
    int Verify(int keyType, const std::string& dataFile, const std::string& secondPath, signer_info& signer,
               bool verifyMode, bool useCertificatesFolder, std::string& error);

    // Calls visit for every cached certificate in set order, under the
    // crypto lock (visit must not call back into this object's store).
    void ForEachCertificate(const std::function<void(const _MCERTIFICATE_INFO&)>& visit) const;
    // The store file of the last InitCryptoContextHandles.
    std::string GetStorePath() const;

private:
    bool SameCertificate(const _MCERTIFICATE_INFO& a, const _MCERTIFICATE_INFO& b) const;
    // Rebuilds the cache from the store after a failed change; false when
    // the store cannot be read (the cache is then unchanged).
    bool ReloadCache();
    friend int Add_CERTIFICATE_FUNC(const CPAPI_CERT_INFO* record, int* add);

    std::atomic<int> m_initialised{0};
    std::string m_settingsPath;
    std::string m_serverSettingsFile HESTOR_GUARDED_BY(g_csCrypto);
    CPAPI_UninitializeLib_t m_UninitializeLib = nullptr;
    CPAPI_EnumerateCertificatesInFile_t m_EnumerateCertificatesInFile = nullptr;
    CPAPI_AddCertificatesFromFileToFileStore_t m_AddCertificatesFromFileToFileStore = nullptr;
    CPAPI_DeleteCertificateFromFileStore_t m_DeleteCertificateFromFileStore = nullptr;
    CPAPI_IsCertFieldsEqual_t m_IsCertFieldsEqual = nullptr;
    CPAPI_SetCertificateVerifyMode_t m_SetCertificateVerifyMode = nullptr;
    CPAPI_VerifyFileSignature_t m_VerifyFileSignature = nullptr;
    CPAPI_VerifyFileSignatureEx_t m_VerifyFileSignatureEx = nullptr;
    CPAPI_FreeMemory_t m_FreeMemory = nullptr;
    CPAPI_GetCertificateInfo_t m_GetCertificateInfo = nullptr;
    CPAPI_GetCertificateInfoEx_t m_GetCertificateInfoEx = nullptr;
    CPAPI_FreeCertificateInfo_t m_FreeCertificateInfo = nullptr;
    std::string m_storePath;
    MCertificateSet m_certificates;
    int m_addMode = 0;
    _MCERTIFICATE_INFO m_expected;
    // What the running add put into the cache.
    std::vector<_MCERTIFICATE_INFO> m_added;
};

// The provider callbacks: an enumerated certificate into the running
// enumeration's set; the add rule of the running add.
int Get_CERTIFICATE_INFO_FUNC(const CPAPI_CERT_INFO* record);
int Add_CERTIFICATE_FUNC(const CPAPI_CERT_INFO* record, int* add);
