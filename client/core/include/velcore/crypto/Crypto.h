// Certificate and signature providers: each class wraps one outside
// provider library of the CPAPI_ call set (cpapi/cpapi.h). Init loads the
// library from a folder, binds its calls and initialises it; the object
// then adds certificates to a certificate-store file, deletes them from it
// and checks detached file signatures. Besides the classes: a factory by
// provider type, a certificate-file chooser whose certificates the server
// reads, a folder chooser, and the callbacks of the certificate list.
//
// Ownership: copies of a provider object share its loaded library, which is
// uninitialised and released when the last of them goes.
//
// Threads: the objects and toAddKey belong to the user-interface thread;
// the enumeration through the server blocks it for up to 60 seconds.
#pragma once

#include "velcore/records/CertificateInfo.h"
#include "velcore/records/KeyRecords.h"
#include "velcore/records/RecordShape.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class CAlert;

// The list control's records (rowvane.h).
union tagROWVANE_NUMBER;
struct _SORTFIELD;

// The provider identifiers the objects report.
enum PROVIDER_IDENTIFIER : int
{
    PROVIDER_NONE = 0,
    PROVIDER_CRYPTOPRO = 3,
    PROVIDER_SIGNALCOM = 4,
    PROVIDER_CCERTPKI = 5,
    PROVIDER_EUSICEX = 8,
    PROVIDER_CSP_SSPI = 12,
    PROVIDER_OPENSSL = 13,
};

class VELCORE_API CCrypto
{
public:
    // Each provider call's place in the rows, which gives it its bit.
    enum CallOrder : unsigned
    {
#define CRYPTO_CALL(bit, name, member) ORDER_##bit,
#include "velcore/rows/CryptoCalls.def"
#undef CRYPTO_CALL
    };
    // The provider calls a class binds, as bits.
    enum Call : unsigned
    {
#define CRYPTO_CALL(bit, name, member) bit = 1u << ORDER_##bit,
#include "velcore/rows/CryptoCalls.def"
#undef CRYPTO_CALL
    };

    CCrypto();
    CCrypto(const CCrypto& other);
    CCrypto& operator=(const CCrypto& other);
    virtual ~CCrypto();

    // Loads the library from the folder, binds its calls and initialises
    // it. A missing library or call gives "Failed loading "<file>""; a
    // refused initialisation the library's own text. error may be null.
    virtual bool Init(const char* folder, std::string* error);
    // The system folder browser, preset to folder (the program's folder
    // when that does not exist); a chosen folder replaces folder. Either
    // way folder loses a leading "./" and ends with one separator. True
    // when a folder was chosen.
    virtual bool ChooseDirectoryWithCerts(std::string& folder, HWND owner);
    // The provider's result code (0: valid); -1 without a check call. The
    // provider's text goes to error when given.
    virtual int VerifyFileSign(const char* dataFile, const char* signatureFile, const CInfoCryptoKey& key, int mode,
                               int extended, std::string* error);
    // Adds the certificates of the file to the store file (created when
    // missing): all of them for a null key, else the one equal to it.
    // Names of 1023 characters or more are refused.
    virtual bool AddCertificate(const std::string& certificateFile, const std::string& storeFile,
                                const CInfoCryptoKey* key, std::string& error);
    // Removes the key's certificate from the store file.
    virtual bool DeleteCertificate(const std::string& storeFile, const CInfoCryptoKey& key, std::string& error);
    virtual _CRYPTO_TYPE GetCryptoType() const = 0;
    // The provider library's file name; empty loads nothing.
    virtual std::string GetCryptoLibraryName() const;
    virtual std::string GetAdditionalCryptoIniFile() const;
    // Binds the class's calls; false, with "Failed loading", when a
    // required one is missing.
    virtual bool GetAPIOfAdditionalCryptoLib(std::string* error);
    virtual bool InitAdditionalCryptoLib(const char* folder, std::string* error);

    PROVIDER_IDENTIFIER GetProviderType() const;
    // The provider's field comparison, or null: the key records compare
    // certificates with it.
    void* GetCertEqualFunc() const;

    // The file chooser (text 50022's filter), then EnumCertInFileByServer of
    // the chosen file; chosenPath holds MAX_PATH characters. True when a
    // file was chosen and the server read it without error.
    static bool GetCertificateInfoEx(const std::string& initialFolder, HWND owner, char* chosenPath, _CRYPTO_TYPE type,
                                     std::vector<CInfoCryptoKey>& keys, std::string& error);
    // The certificates of the file as the server's provider of the type
    // reads them, in file order, each with its hash sum; error tells of no
    // reply, of the server's refusal, or of a file that cannot be read.
    static std::vector<CInfoCryptoKey> EnumCertInFileByServer(const std::string& file, _CRYPTO_TYPE type,
                                                              std::string& error);
    // The certificates of the server's answer to an enumeration, as
    // EnumCertInFileByServer gives them; a refusal or an answer that cannot
    // be read whole gives none and tells why in error.
    static std::vector<CInfoCryptoKey> ReadEnumeratedCertificates(CAlert& answer, std::string& error);

    // The cells and the order of the key-list control, whose rows' data
    // are key records.
    static int CALLBACK TableCryptoKeysCallback(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer,
                                                int size, tagROWVANE_NUMBER* value);
    static int CALLBACK TableCryptoKeysCompareRowsEx(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                                     const _SORTFIELD* fields);

    // The key a running AddCertificate takes; null outside it.
    static const CInfoCryptoKey* toAddKey;

protected:
    // The file dialog with the filter of text filterId ("|" separated);
    // path holds MAX_PATH characters. True when a file was chosen.
    static bool ChooseFileCertificate(const char* initialFolder, HWND owner, char* path, int filterId);

    // Binds the calls of the masks; false, with "Failed loading", when a
    // required one is missing (those bound already stay bound).
    bool BindCalls(unsigned required, unsigned optional, std::string* error);
    // The plain provider check.
    int VerifyBase(const char* dataFile, const char* signatureFile, const CInfoCryptoKey& key, std::string* error);
    // The extended check with the mode; the signer texts it hands out are
    // given back at once.
    int VerifyExtended(const char* dataFile, const char* signatureFile, int mode, std::string* error);
    // The SignalCom family: the verify mode, then the extended or the plain
    // check; 3 when the mode is refused.
    int VerifyWithMode(const char* dataFile, const char* signatureFile, const CInfoCryptoKey& key, int mode,
                       int extended, std::string* error);

#define CRYPTO_CALL(bit, name, member) name##_t member = nullptr;
#include "velcore/rows/CryptoCalls.def"
#undef CRYPTO_CALL
    PROVIDER_IDENTIFIER m_providerId = PROVIDER_NONE;

    // The loaded library, shared by copies.
    class Library;
    std::shared_ptr<Library> m_library;
};

#define CRYPTO_PROVIDER(cls, base, type, provider, library, ini, required, optional, verify)                           \
    class VELCORE_API cls : public base                                                                                \
    {                                                                                                                  \
    public:                                                                                                            \
        cls();                                                                                                         \
        int VerifyFileSign(const char* dataFile, const char* signatureFile, const CInfoCryptoKey& key, int mode,       \
                           int extended, std::string* error) override;                                                 \
        _CRYPTO_TYPE GetCryptoType() const override;                                                                   \
        std::string GetCryptoLibraryName() const override;                                                             \
        std::string GetAdditionalCryptoIniFile() const override;                                                       \
        bool GetAPIOfAdditionalCryptoLib(std::string* error) override;                                                 \
    };
#include "velcore/rows/CryptoProviders.def"
#undef CRYPTO_PROVIDER

// A new object of the provider class of the type (1, 2, 3, 4, 7, 9); empty
// for any other type.
VELCORE_API std::unique_ptr<CCrypto> GetMryptoByType(_CRYPTO_TYPE type);
