// The exported CPAPI_ calls of the stand-in certificate provider, over
// OpenSSL: certificate files, PEM store files and CMS signed messages.
#include "Certificates.h"

#include "cpapi/cpapi.h"

// pem.h goes before cms.h, in a block of its own: cms.h declares its PEM
// calls only when pem.h came first.
#include <openssl/pem.h>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pkcs7.h>

#include <dirent.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace cpapi;

namespace
{
// Store files are read, changed and written back under this lock, so two
// changes of one store never lose each other's work.
std::mutex g_storeLock;
// Counts initialise calls not yet undone; the other calls work without looking at it.
std::atomic<int> g_initialised{0};
// Each thread starts in strict mode. The value stays until that thread sets it again, and only
// CPAPI_VerifyFileSignature reads it.
thread_local bool t_lightVerify = false;

// Cuts a long text to fit: with size 16, a 20-byte text is stored as its first 15 bytes and a zero
// at index 15. A null buffer or a size of 0 or less is ignored, so callers need not test for it.
void SetError(char* error, int size, const std::string& text)
{
    if (error == nullptr || size <= 0)
        return;
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(error, text.data(), length);
    error[length] = '\0';
}

// The exported calls that take an error buffer run this first, so that success leaves an empty
// text instead of one from an earlier call.
void ClearError(char* error, int size)
{
    if (error != nullptr && size > 0)
        error[0] = '\0';
}

// A copy the caller frees with CPAPI_FreeMemory.
char* HandOut(const std::string& text)
{
    // The memory must come from malloc, because CPAPI_FreeMemory and CPAPI_FreeCertificateInfo
    // release it with std::free. The result is null when memory runs out.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The description of the file's first certificate; false, with the reason
// in error, when the file cannot be read or holds none.
bool DescribeFirst(const char* certificateFile, Description& description, char* error, int errorSize)
{
    std::vector<Certificate> certificates;
    std::string reason;
    // The order matters: the null test guards the conversion of the path to a string, and front()
    // below needs a non-empty list. A null path and an empty file both leave reason empty, and so
    // both get the general text.
    if (certificateFile == nullptr || !ReadCertificates(certificateFile, certificates, reason) || certificates.empty())
    {
        SetError(error, errorSize, reason.empty() ? std::string("no certificate in the file") : reason);
        return false;
    }
    description = Describe(certificates.front().get());
    return true;
}

// The field of a signer record as text (never past its end).
std::string Field(const char (&field)[CPAPI_SIGNER_FIELD_SIZE])
{
    // strnlen stops at 1024 bytes, so a field filled to the brim without a terminating zero is
    // still read within bounds. The reference to an array makes the compiler refuse anything but a
    // field of exactly that size.
    return std::string(field, strnlen(field, CPAPI_SIGNER_FIELD_SIZE));
}

// All three fields must match. Unlike the signer check in CPAPI_VerifyFileSignature, an empty
// issuer or subject is no wildcard here: it matches only an empty name.
bool SameIdentity(const Description& description, const CPAPI_SIGNER_INFO& identity)
{
    return SameSerialNumber(description.serialNumber, Field(identity.serialNumber)) &&
           SameName(description.issuer, Field(identity.issuer)) &&
           SameName(description.subject, Field(identity.subject));
}

// Only a regular file counts. A path that names a folder gives false, and VerifySignedFile then
// takes the route of the folder search.
bool FileExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "/a/b.crt" gives "/a", "b.crt" gives ".", and "/b.crt" gives "/", where cutting at the slash
// would leave nothing. A path ending in a slash, "/a/", gives "/a", so a folder can be named that
// way.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The certificates of every *.crt, *.cer and *.pem file of a folder; files
// that hold none are skipped.
bool ReadFolder(const std::string& folder, std::vector<Certificate>& certificates, std::string& reason)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
    {
        reason = "cannot open the certificate folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    // The set sorts the names, so the certificates come out in the same order however the file
    // system lists the folder.
    std::set<std::string> names;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        // Asks for at least one character before the suffix, so a file called just ".crt" is not
        // taken. The suffix is compared in lower case, which lets "CA.CER" through.
        if (name.size() > 4)
        {
            std::string suffix = name.substr(name.size() - 4);
            for (char& c : suffix)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (suffix == ".crt" || suffix == ".cer" || suffix == ".pem")
                names.insert(name);
        }
    }
    ::closedir(dir);
    for (const std::string& name : names)
    {
        // A damaged or unreadable file is passed over like one without certificates, and its
        // reason is dropped, so one bad file does not end the search.
        std::vector<Certificate> found;
        std::string ignored;
        if (ReadCertificates(folder + "/" + name, found, ignored))
            for (Certificate& certificate : found)
                certificates.push_back(std::move(certificate));
    }
    // Finding no certificate is still success. The missing signer then shows up in
    // VerifySignedFile as CPAPI_VERIFY_NO_SIGNER_CERT.
    return true;
}

struct CmsFree
{
    void operator()(CMS_ContentInfo* cms) const { CMS_ContentInfo_free(cms); }
};
typedef std::unique_ptr<CMS_ContentInfo, CmsFree> Cms;

// The signed message of a file: CMS or PKCS #7, PEM or DER.
Cms ReadSignedMessage(const std::string& path, int& code, std::string& reason)
{
    std::ifstream in(path, std::ios::binary);
    // An empty path, which is what a null file name becomes in the exported calls, ends here as
    // unreadable.
    if (path.empty() || !in)
    {
        code = CPAPI_VERIFY_CANNOT_READ;
        reason = "cannot open the signed file " + path;
        return nullptr;
    }
    std::ostringstream stream;
    stream << in.rdbuf();
    const std::string bytes = stream.str();
    ERR_clear_error();
    // The BIO only refers to bytes, which therefore has to live as long as the BIO does.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())),
                                                  &BIO_free);
    Cms cms;
    if (bytes.find("-----BEGIN CMS-----") != std::string::npos)
        cms.reset(PEM_read_bio_CMS(bio.get(), nullptr, nullptr, nullptr));
    else if (bytes.find("-----BEGIN PKCS7-----") != std::string::npos)
    {
        // A PKCS7 block is encoded again as DER and read back as CMS, a format that grew out of
        // PKCS #7. The verification thus has a single message type to deal with.
        PKCS7* pkcs7 = PEM_read_bio_PKCS7(bio.get(), nullptr, nullptr, nullptr);
        if (pkcs7 != nullptr)
        {
            // Given a null pointer, i2d_PKCS7 allocates the buffer itself, and OPENSSL_free has to
            // release it. If encoding fails, der stays null and freeing it does nothing.
            unsigned char* der = nullptr;
            const int length = i2d_PKCS7(pkcs7, &der);
            PKCS7_free(pkcs7);
            if (length > 0)
            {
                // d2i_CMS_ContentInfo moves its pointer forward, so it gets a copy; der must keep
                // the start of the buffer for the free below.
                const unsigned char* p = der;
                cms.reset(d2i_CMS_ContentInfo(nullptr, &p, length));
            }
            OPENSSL_free(der);
        }
    }
    else
    {
        // Without a known PEM marker the bytes are taken as DER.
        const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
        cms.reset(d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(bytes.size())));
    }
    // Parsing alone is not enough: an encrypted message is well-formed CMS too, but carries no
    // signature to check. Failed parsing and a wrong type give the same code.
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed)
    {
        code = CPAPI_VERIFY_BAD_FORMAT;
        reason = "the file holds no signed message: " + path;
        ERR_clear_error();
        return nullptr;
    }
    return cms;
}

// The result of one check, with code 0 meaning valid. The signer is described before its validity
// is judged, so it is also filled for CPAPI_VERIFY_CERT_NOT_VALID; the other failures of
// VerifySignedFile leave it empty.
struct VerifyOutcome
{
    int code = 0;
    std::string reason;
    Description signer;
};

// Checks the message of dataFile. certificatePath: empty (the message's own
// certificates), an existing file (its certificates only), or a path in a
// folder of certificates (searched).
VerifyOutcome VerifySignedFile(const std::string& dataFile, const std::string& certificatePath, bool light)
{
    VerifyOutcome outcome;
    Cms cms = ReadSignedMessage(dataFile, outcome.code, outcome.reason);
    if (!cms)
        return outcome;

    std::vector<Certificate> certificates;
    // True when the signer's certificate is to come from the message itself.
    bool own = certificatePath.empty();
    if (!own)
    {
        std::string reason;
        // An existing file is used alone; only when there is none is its folder searched. For
        // "/certs/x.crt" without such a file, the certificates of "/certs" are the candidates.
        const bool read = FileExists(certificatePath) ? ReadCertificates(certificatePath, certificates, reason)
                                                      : ReadFolder(FolderOf(certificatePath), certificates, reason);
        if (!read)
        {
            outcome.code = CPAPI_VERIFY_CANNOT_READ;
            outcome.reason = reason;
            return outcome;
        }
    }
    // The stack borrows its pointers from certificates. It is therefore released with
    // sk_X509_free, which frees the stack but not its elements, and certificates must outlive the
    // verification.
    STACK_OF(X509)* stack = sk_X509_new_null();
    for (const Certificate& certificate : certificates)
        sk_X509_push(stack, certificate.get());
    // CMS_NO_SIGNER_CERT_VERIFY leaves out the check of the certificate's chain, which is why no
    // trust store is passed below. The result covers the signature and, in strict mode, the dates,
    // not who issued the certificate. CMS_BINARY turns off text conversion of the content.
    unsigned int flags = CMS_NO_SIGNER_CERT_VERIFY | CMS_BINARY;
    if (!own)
        flags |= CMS_NOINTERN; // the signer must be one of the given certificates
    // The queue is read after a failure, so errors from earlier calls must be gone by now.
    ERR_clear_error();
    // The last two null pointers before the flags say that the content lies inside the message and
    // that it is not wanted as output. A message without its content fails here and is reported as
    // CPAPI_VERIFY_BAD_SIGNATURE.
    const int verified = CMS_verify(cms.get(), stack, nullptr, nullptr, nullptr, flags);
    sk_X509_free(stack);
    if (verified != 1)
    {
        // Only peeks at the error, because OpenSslReason needs it below for the text and empties
        // the queue afterwards. A missing certificate is told apart from a bad signature so that a
        // caller can supply the certificate and try again.
        const unsigned long error = ERR_peek_last_error();
        const bool noCertificate = ERR_GET_REASON(error) == CMS_R_SIGNER_CERTIFICATE_NOT_FOUND;
        outcome.code = noCertificate ? CPAPI_VERIFY_NO_SIGNER_CERT : CPAPI_VERIFY_BAD_SIGNATURE;
        outcome.reason =
            (noCertificate ? "the signer's certificate was not found: " : "the signature does not verify: ") +
            OpenSslReason();
        return outcome;
    }
    // Gives signers only after a successful CMS_verify. The stack is the caller's to free but the
    // certificates in it are not, hence sk_X509_free on both ways out. With several signers, the
    // first is the one described.
    STACK_OF(X509)* signers = CMS_get0_signers(cms.get());
    X509* signer = signers != nullptr && sk_X509_num(signers) > 0 ? sk_X509_value(signers, 0) : nullptr;
    if (signer == nullptr)
    {
        sk_X509_free(signers);
        outcome.code = CPAPI_VERIFY_NO_SIGNER_CERT;
        outcome.reason = "the message names no signer";
        return outcome;
    }
    outcome.signer = Describe(signer);
    // X509_cmp_current_time gives a negative number for a time already reached, a positive one for
    // a time still to come, and 0 on error. Valid therefore means negative for the start and
    // positive for the end. The comparisons include 0, so a date that cannot be read is refused in
    // strict mode.
    if (!light && (X509_cmp_current_time(X509_get0_notBefore(signer)) >= 0 ||
                   X509_cmp_current_time(X509_get0_notAfter(signer)) <= 0))
    {
        outcome.code = CPAPI_VERIFY_CERT_NOT_VALID;
        outcome.reason = "the signer's certificate is not valid at present";
    }
    sk_X509_free(signers);
    return outcome;
}
} // namespace

// C linkage keeps the names unmangled, so they can be looked up as written. The visibility
// attribute exports each call even when the library is built with hidden symbols by default.
extern "C"
{

    __attribute__((visibility("default"))) int CPAPI_InitializeLib(uint16_t, int, int, int, int, int, int, const char*,
                                                                   int, int, int, int, char* error, int errorSize)
    {
        ClearError(error, errorSize);
        // Every call succeeds and adds one, so repeated initialising is allowed; the other
        // arguments are ignored.
        g_initialised.fetch_add(1);
        return 1;
    }

    __attribute__((visibility("default"))) void CPAPI_UninitializeLib(void*, void*, void*, void*)
    {
        // Nothing is held between calls; a later call works all the same.
        int count = g_initialised.load();
        // Lowers the count but not below 0, even when threads meet. A failed exchange loads the
        // current value into count, which is why the body is empty: if two threads both see 1, one
        // stores 0 and the other reads 0 and stops.
        while (count > 0 && !g_initialised.compare_exchange_weak(count, count - 1))
        {
        }
    }

    __attribute__((visibility("default"))) int CPAPI_EnumerateCertificatesInFile(const char* file,
                                                                                 CPAPI_CERTIFICATE_CALLBACK callback,
                                                                                 char* error, int errorSize)
    {
        ClearError(error, errorSize);
        std::vector<Certificate> certificates;
        std::string reason;
        if (file == nullptr || !ReadCertificates(file, certificates, reason))
        {
            SetError(error, errorSize, file == nullptr ? std::string("no file named") : reason);
            return -1;
        }
        int count = 0;
        for (const Certificate& certificate : certificates)
        {
            // The record points into description, so description has to live until the callback
            // returns. Both are made anew for each certificate, which is why a callback must copy
            // what it wants to keep.
            const Description description = Describe(certificate.get());
            const CPAPI_CERT_INFO record = description.Record();
            // Counted before the callback, so the certificate at which it stops is included:
            // stopping at the second of five returns 2. Without a callback the certificates are
            // simply counted.
            ++count;
            if (callback != nullptr && callback(&record) == 0)
                break;
        }
        return count;
    }

    __attribute__((visibility("default"))) void CPAPI_AddCertificatesFromFileToFileStore(const char* file,
                                                                                         const char* store,
                                                                                         CPAPI_ADD_CALLBACK callback,
                                                                                         char* error, int errorSize)
    {
        ClearError(error, errorSize);
        if (file == nullptr || store == nullptr || *store == '\0')
        {
            SetError(error, errorSize, "no certificate file or store named");
            return;
        }
        std::vector<Certificate> incoming;
        std::string reason;
        if (!ReadCertificates(file, incoming, reason))
        {
            SetError(error, errorSize, reason);
            return;
        }
        // An empty file is an error here, although CPAPI_EnumerateCertificatesInFile accepts one
        // and returns 0.
        if (incoming.empty())
        {
            SetError(error, errorSize, std::string("no certificate in the file ") + file);
            return;
        }

        // Held until the store is written, and so also while the callback runs. The mutex is not
        // recursive: a callback must not add to or delete from a store itself.
        std::lock_guard<std::mutex> guard(g_storeLock);
        std::vector<Certificate> stored;
        // A missing store starts out empty. One that exists but cannot be read ends the call,
        // since going on would replace it with the new certificates alone.
        if (FileExists(store) && !ReadCertificates(store, stored, reason))
        {
            SetError(error, errorSize, "the store cannot be read: " + reason);
            return;
        }
        const std::size_t before = stored.size();
        for (Certificate& certificate : incoming)
        {
            const Description description = Describe(certificate.get());
            const CPAPI_CERT_INFO record = description.Record();
            // A callback that leaves add untouched declines the certificate; with no callback, all
            // of them are taken.
            int add = 0;
            if (callback != nullptr && callback(&record, &add) == 0)
                return; // stopped: the store stays as it was
            if (callback != nullptr && add == 0)
                continue;
            // Certificates accepted earlier in this loop are already in stored, so one that occurs
            // twice in the file is added once.
            bool present = false;
            for (const Certificate& old : stored)
                if (X509_cmp(old.get(), certificate.get()) == 0)
                    present = true;
            if (!present)
                stored.push_back(std::move(certificate));
        }
        // Nothing new means nothing is written: the file keeps its time stamp, and a missing store
        // is not created.
        if (stored.size() == before)
            return;
        if (!WriteStore(store, stored, reason))
            SetError(error, errorSize, reason);
    }

    __attribute__((visibility("default"))) void CPAPI_DeleteCertificateFromFileStore(
        const char* store, const CPAPI_SIGNER_INFO* certificate, char* error, int errorSize)
    {
        ClearError(error, errorSize);
        if (store == nullptr || certificate == nullptr)
        {
            SetError(error, errorSize, "no store or certificate named");
            return;
        }
        // The tag shows that the caller filled a record of this layout, so it is checked before
        // the text fields are read.
        if (certificate->tag != CPAPI_SIGNER_INFO_TAG)
        {
            SetError(error, errorSize, "unknown certificate identity record");
            return;
        }
        std::lock_guard<std::mutex> guard(g_storeLock);
        std::vector<Certificate> stored;
        std::string reason;
        // Unlike adding, deleting needs an existing store: a missing file is reported as
        // unreadable.
        if (!ReadCertificates(store, stored, reason))
        {
            SetError(error, errorSize, "the store cannot be read: " + reason);
            return;
        }
        // Certificates that do not match are moved over, leaving empty pointers behind in stored.
        // Its size stays the same, so equal sizes below mean that nothing matched. When the last
        // certificate goes, an empty store file is written instead of being removed.
        std::vector<Certificate> kept;
        for (Certificate& old : stored)
            if (!SameIdentity(Describe(old.get()), *certificate))
                kept.push_back(std::move(old));
        if (kept.size() == stored.size())
        {
            SetError(error, errorSize, "the certificate is not in the store");
            return;
        }
        if (!WriteStore(store, kept, reason))
            SetError(error, errorSize, reason);
    }

    __attribute__((visibility("default"))) int CPAPI_IsCertFieldsEqual(int kind, const char* first, const char* second)
    {
        // Two null texts count as equal, a null and a real text do not. The test also keeps null
        // out of the string conversions below.
        if (first == nullptr || second == nullptr)
            return first == second;
        // Every kind other than CPAPI_FIELD_SERIAL is compared as a name.
        return kind == CPAPI_FIELD_SERIAL ? SameSerialNumber(first, second) : SameName(first, second);
    }

    __attribute__((visibility("default"))) int CPAPI_SetCertificateVerifyMode(unsigned char light, char* error,
                                                                              int errorSize)
    {
        ClearError(error, errorSize);
        t_lightVerify = light != 0;
        return 1;
    }

    __attribute__((visibility("default"))) int CPAPI_VerifyFileSignature(const char* dataFile,
                                                                         const char* certificateFile,
                                                                         const CPAPI_SIGNER_INFO* signer, char* error,
                                                                         int errorSize)
    {
        ClearError(error, errorSize);
        const std::string certificate = certificateFile != nullptr ? certificateFile : "";
        // Refused here because VerifySignedFile would otherwise search the folder of the missing
        // file, which only CPAPI_VerifyFileSignatureEx is meant to do. A null or empty name passes
        // and selects the message's own certificates.
        if (!certificate.empty() && !FileExists(certificate))
        {
            SetError(error, errorSize, "cannot open the certificate file " + certificate);
            return CPAPI_VERIFY_CANNOT_READ;
        }
        VerifyOutcome outcome = VerifySignedFile(dataFile != nullptr ? dataFile : "", certificate, t_lightVerify);
        // The signer is compared only once the message has proved valid, so an earlier failure
        // keeps its own code.
        if (outcome.code == 0 && signer != nullptr)
        {
            // An empty field places no demand on the signer. A record with only the serial number
            // "0a:1b" accepts a certificate with serial "0A1B", whatever its names are.
            const bool serial = signer->serialNumber[0] == '\0' ||
                                SameSerialNumber(outcome.signer.serialNumber, Field(signer->serialNumber));
            const bool issuer = signer->issuer[0] == '\0' || SameName(outcome.signer.issuer, Field(signer->issuer));
            const bool subject = signer->subject[0] == '\0' || SameName(outcome.signer.subject, Field(signer->subject));
            if (!serial || !issuer || !subject)
            {
                outcome.code = CPAPI_VERIFY_SIGNER_MISMATCH;
                outcome.reason = "the message is signed by " + outcome.signer.subject + ", not the expected signer";
            }
        }
        if (outcome.code != 0)
            SetError(error, errorSize, outcome.reason);
        return outcome.code;
    }

    __attribute__((visibility("default"))) int CPAPI_VerifyFileSignatureEx(const char* dataFile,
                                                                           const char* certificatePath,
                                                                           unsigned char light, char** serialNumber,
                                                                           char** subject, char** issuer, char* error,
                                                                           int errorSize)
    {
        ClearError(error, errorSize);
        // Cleared before any work, so after a failure the caller can pass them all to
        // CPAPI_FreeMemory without harm.
        for (char** out : {serialNumber, subject, issuer})
            if (out != nullptr)
                *out = nullptr;
        // The mode comes from the argument; the thread's own setting is neither read nor changed.
        const VerifyOutcome outcome = VerifySignedFile(dataFile != nullptr ? dataFile : "",
                                                       certificatePath != nullptr ? certificatePath : "", light != 0);
        if (outcome.code != 0)
        {
            SetError(error, errorSize, outcome.reason);
            return outcome.code;
        }
        if (serialNumber != nullptr)
            *serialNumber = HandOut(outcome.signer.serialNumber);
        if (subject != nullptr)
            *subject = HandOut(outcome.signer.subject);
        if (issuer != nullptr)
            *issuer = HandOut(outcome.signer.issuer);
        return 0;
    }

    __attribute__((visibility("default"))) void CPAPI_FreeMemory(void* text, void* more1, void* more2, void* more3,
                                                                 void* more4, void* more5, void* more6)
    {
        // std::free ignores null, so unused places may be null. The same text must not be passed
        // twice.
        for (void* p : {text, more1, more2, more3, more4, more5, more6})
            std::free(p);
    }

    __attribute__((visibility("default"))) int CPAPI_GetCertificateInfo(const char* certificateFile, char** issuer,
                                                                        char** subject, char** serialNumber,
                                                                        char** signatureAlgorithm, char** keyAlgorithm,
                                                                        char* error, int errorSize)
    {
        ClearError(error, errorSize);
        Description description;
        // The outputs are written only after this succeeds. On failure they keep what the caller
        // had in them, so they should be set to null beforehand.
        if (!DescribeFirst(certificateFile, description, error, errorSize))
            return 0;
        if (issuer != nullptr)
            *issuer = HandOut(description.issuer);
        if (subject != nullptr)
            *subject = HandOut(description.subject);
        if (serialNumber != nullptr)
            *serialNumber = HandOut(description.serialNumber);
        if (signatureAlgorithm != nullptr)
            *signatureAlgorithm = HandOut(description.signatureAlgorithm);
        if (keyAlgorithm != nullptr)
            *keyAlgorithm = HandOut(description.keyAlgorithm);
        return 1;
    }

    __attribute__((visibility("default"))) int CPAPI_GetCertificateInfoEx(const char* certificateFile,
                                                                          CPAPI_CERT_INFO* certificate, char* error,
                                                                          int errorSize)
    {
        ClearError(error, errorSize);
        // The caller sets the tag before the call, and it is left as it was, so
        // CPAPI_FreeCertificateInfo will accept the same record later.
        if (certificate == nullptr || certificate->tag != CPAPI_CERT_INFO_TAG)
        {
            SetError(error, errorSize, "unknown certificate record");
            return 0;
        }
        Description description;
        if (!DescribeFirst(certificateFile, description, error, errorSize))
            return 0;
        // The old pointers are overwritten without being freed: a record that is used again must
        // go through CPAPI_FreeCertificateInfo first.
        certificate->serialNumber = HandOut(description.serialNumber);
        certificate->issuer = HandOut(description.issuer);
        certificate->subject = HandOut(description.subject);
        certificate->signatureAlgorithm = HandOut(description.signatureAlgorithm);
        certificate->keyAlgorithm = HandOut(description.keyAlgorithm);
        certificate->validFrom = description.validFrom;
        certificate->validTo = description.validTo;
        return 1;
    }

    __attribute__((visibility("default"))) int CPAPI_FreeCertificateInfo(CPAPI_CERT_INFO* certificate, char* error,
                                                                         int errorSize)
    {
        ClearError(error, errorSize);
        if (certificate == nullptr || certificate->tag != CPAPI_CERT_INFO_TAG)
        {
            SetError(error, errorSize, "unknown certificate record");
            return 0;
        }
        // Works on the addresses of the fields so that each can be set to null once freed, which
        // makes a second call on the same record harmless. The tag and the validity times stay.
        for (const char** text : {&certificate->serialNumber, &certificate->issuer, &certificate->subject,
                                  &certificate->signatureAlgorithm, &certificate->keyAlgorithm})
        {
            std::free(const_cast<char*>(*text));
            *text = nullptr;
        }
        return 1;
    }

} // extern "C"

// The exported calls have exactly the types callers look them up as.
static_assert(std::is_same_v<decltype(&CPAPI_InitializeLib), CPAPI_InitializeLib_t>);
// A lookup by name carries no type, so a changed parameter would otherwise show only when a caller
// goes wrong at run time. With these checks the build stops instead; a new exported call needs its
// own line here.
static_assert(std::is_same_v<decltype(&CPAPI_UninitializeLib), CPAPI_UninitializeLib_t>);
static_assert(std::is_same_v<decltype(&CPAPI_EnumerateCertificatesInFile), CPAPI_EnumerateCertificatesInFile_t>);
static_assert(
    std::is_same_v<decltype(&CPAPI_AddCertificatesFromFileToFileStore), CPAPI_AddCertificatesFromFileToFileStore_t>);
static_assert(std::is_same_v<decltype(&CPAPI_DeleteCertificateFromFileStore), CPAPI_DeleteCertificateFromFileStore_t>);
static_assert(std::is_same_v<decltype(&CPAPI_IsCertFieldsEqual), CPAPI_IsCertFieldsEqual_t>);
static_assert(std::is_same_v<decltype(&CPAPI_SetCertificateVerifyMode), CPAPI_SetCertificateVerifyMode_t>);
static_assert(std::is_same_v<decltype(&CPAPI_VerifyFileSignature), CPAPI_VerifyFileSignature_t>);
static_assert(std::is_same_v<decltype(&CPAPI_VerifyFileSignatureEx), CPAPI_VerifyFileSignatureEx_t>);
static_assert(std::is_same_v<decltype(&CPAPI_FreeMemory), CPAPI_FreeMemory_t>);
static_assert(std::is_same_v<decltype(&CPAPI_GetCertificateInfo), CPAPI_GetCertificateInfo_t>);
static_assert(std::is_same_v<decltype(&CPAPI_GetCertificateInfoEx), CPAPI_GetCertificateInfoEx_t>);
static_assert(std::is_same_v<decltype(&CPAPI_FreeCertificateInfo), CPAPI_FreeCertificateInfo_t>);
