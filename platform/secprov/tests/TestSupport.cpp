/*
 * Runs a server and a client of the crypto provider API against each other, in memory or over
 * loopback TCP, with keys, certificates and folders made for the run. ServerPeer and ClientPeer
 * each turn one received frame into the frames to send back, while PumpInMemory and RunOverTcp
 * just carry them. The library's callbacks take their answers from one shared CallbackLog and note
 * there what they were asked. RegisterCallbacks installs the validator and the key retriever; the
 * password callback goes in with the server's context.
 */
#include "TestSupport.h"

#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace secprov_test
{

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

bool Contains(const Bytes& haystack, const Bytes& needle)
{
    // std::search finds an empty needle at the very start, so without this test a search for an
    // unset text would count as a hit.
    return !needle.empty() &&
           std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

Bytes Le32(uint32_t v)
{
    // Least significant byte first whatever the host's byte order: 14 gives 0E 00 00 00.
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// ---------------------------------------------------------------------

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base ? base : "/tmp") + "/secprov-test-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable buffer with its own
    // terminator rather than the string's constant text.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
    {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = buffer.data();
}

TempDir::~TempDir()
{
    // The error_code overload reports a failed removal here instead of throwing out of a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& text) const
{
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
    {
        throw std::runtime_error("cannot write " + name);
    }
}

// ---------------------------------------------------------------------

Key NewKey(const std::string& type)
{
    EVP_PKEY* key = nullptr;
    if (type == "ed25519")
    {
        key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    }
    else if (type == "ed448")
    {
        key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED448");
    }
    else if (type == "ec")
    {
        key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    }
    else if (type == "rsa2048")
    {
        key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", std::size_t(2048));
    }
    else if (type == "rsa1024")
    {
        key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", std::size_t(1024));
    }
    // An unknown type name matches no branch and leaves key null, so it ends in the same exception
    // as a failed generation.
    if (key == nullptr)
    {
        throw std::runtime_error("key generation failed: " + type);
    }
    return Key(key);
}

void WriteKey(EVP_PKEY* key, const std::string& path, const std::string& password)
{
    BIO* bio = BIO_new_file(path.c_str(), "w");
    if (bio == nullptr)
    {
        throw std::runtime_error("cannot write " + path);
    }
    int ok;
    // Without a password the key is written as plain PEM. With one it becomes PKCS#8 encrypted
    // with AES-256-CBC, which a reader can load only after getting the password.
    if (password.empty())
    {
        ok = PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    }
    else
    {
        ok = PEM_write_bio_PKCS8PrivateKey(bio, key, EVP_aes_256_cbc(), password.data(), int(password.size()), nullptr,
                                           nullptr);
    }
    // Released before the result is looked at, so the file is closed on the throwing path too.
    BIO_free(bio);
    if (ok != 1)
    {
        throw std::runtime_error("cannot write the key " + path);
    }
}

Bytes PublicDer(EVP_PKEY* key)
{
    // The first call, with no buffer, just measures the encoding; a negative answer is turned into
    // an empty result size below.
    int size = i2d_PUBKEY(key, nullptr);
    Bytes der(std::size_t(std::max(size, 0)));
    // i2d_PUBKEY moves the pointer it is given past the bytes it wrote, so it gets a separate
    // variable and der keeps its start.
    uint8_t* p = der.data();
    i2d_PUBKEY(key, &p);
    return der;
}

Bytes KeyIdOf(EVP_PKEY* key)
{
    Bytes der = PublicDer(key);
    uint8_t hash[SHA256_DIGEST_LENGTH];
    SHA256(der.data(), der.size(), hash);
    // The key's id is the first 8 of the 32 bytes of SHA-256 over its DER public key.
    return Bytes(hash, hash + 8);
}

namespace
{

void AddExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context names issuer and subject because some values are computed from them: "hash"
    // reads the subject's public key and "keyid" reads the issuer's key identifier. Both
    // certificates must therefore be filled in that far before the call.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr || X509_add_ext(cert, ext, -1) != 1)
    {
        throw std::runtime_error("certificate extension failed");
    }
    // X509_add_ext stores a copy in the certificate, so this one still belongs to the function.
    X509_EXTENSION_free(ext);
}

X509* NewCertificate(EVP_PKEY* key, const char* commonName, long serial)
{
    X509* cert = X509_new();
    // The version field counts from zero: 2 means X.509 v3, the version that permits extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Relative to the moment of the test: valid from an hour ago for ten
    // years, whatever the day.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3650L * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return cert;
}

void WriteCertificate(X509* cert, const std::string& path)
{
    BIO* bio = BIO_new_file(path.c_str(), "w");
    if (bio == nullptr || PEM_write_bio_X509(bio, cert) != 1)
    {
        // BIO_free accepts null, so one path serves both a file that did not open and a failed
        // write.
        BIO_free(bio);
        throw std::runtime_error("cannot write " + path);
    }
    BIO_free(bio);
}

} // namespace

// Builds a self-signed authority and a server certificate for "localhost" signed by it, then
// writes both certificates and the server's key as PEM files into dir. The authority's key stays
// in the returned Pki and is not written to disk. The prefix keeps the file names of several sets
// in one folder apart.
Pki MakePki(const TempDir& dir, const std::string& prefix, const std::string& keyPassword)
{
    Pki pki;
    pki.caKey = NewKey("ec");
    X509* ca = NewCertificate(pki.caKey.get(), (prefix + " test authority").c_str(), 1);
    // Subject and issuer are the same name, which makes this the self-signed root.
    X509_set_issuer_name(ca, X509_get_subject_name(ca));
    AddExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
    // Has to be added before the server certificate is built, whose "keyid" extension copies this
    // identifier.
    AddExtension(ca, ca, NID_subject_key_identifier, "hash");
    // Signing comes last because the signature covers the names, the key and the extensions; a
    // later change would invalidate it.
    X509_sign(ca, pki.caKey.get(), EVP_sha256());

    Key serverKey = NewKey("ec");
    X509* cert = NewCertificate(serverKey.get(), "localhost", 2);
    X509_set_issuer_name(cert, X509_get_subject_name(ca));
    AddExtension(cert, ca, NID_basic_constraints, "CA:FALSE");
    // Host name checks use this entry, so a client whose ServerName is "localhost" can match it.
    AddExtension(cert, ca, NID_subject_alt_name, "DNS:localhost");
    AddExtension(cert, ca, NID_ext_key_usage, "serverAuth");
    AddExtension(cert, ca, NID_authority_key_identifier, "keyid");
    X509_sign(cert, pki.caKey.get(), EVP_sha256());

    pki.caFile = dir.File(prefix + "-ca.pem");
    pki.certFile = dir.File(prefix + "-server.pem");
    pki.keyFile = dir.File(prefix + "-server.key");
    pki.keyPassword = keyPassword;
    WriteCertificate(ca, pki.caFile);
    WriteCertificate(cert, pki.certFile);
    WriteKey(serverKey.get(), pki.keyFile, keyPassword);
    X509_free(ca);
    X509_free(cert);
    return pki;
}

CPD_PROVIDER Provider(int id)
{
    char err[CPD_ERROR_TEXT_SIZE] = {};
    return CPDAPI_InitCryptoProviderById(id, 9, 1, 1, 0, 2, 0, nullptr, "", err, sizeof err);
}

// ---------------------------------------------------------------------

void CallbackLog::Reset()
{
    // The callbacks may run on the server thread of RunOverTcp while a test uses the log on its
    // own thread, hence the lock. After the reset the validator accepts, no keys are known and the
    // key password is empty.
    std::lock_guard<std::mutex> lock(mutex);
    validatorAnswer = 1;
    validatorCalls = 0;
    recordSize = 0;
    kind = 0;
    user.clear();
    password.clear();
    userPointer = nullptr;
    keyBits = 0;
    checkedKeyId.clear();
    keys.clear();
    retrieverCalls = 0;
    askedKeyText.clear();
    retrievedUserId = 0;
    passwordRefuses = false;
    keyPassword.clear();
    passwordCalls = 0;
    passwordSettings.clear();
}

CallbackLog& Log()
{
    // One instance for the whole process: the library calls plain functions, which have no object
    // of their own to write to.
    static CallbackLog log;
    return log;
}

static std::string TextAt(const uint8_t* record, std::size_t offset, std::size_t size)
{
    const char* p = reinterpret_cast<const char*>(record + offset);
    // strnlen stops at the field's end, so a field filled to its last byte without a terminator is
    // still read within bounds.
    return std::string(p, strnlen(p, size));
}

int TestValidator(CPD_CONTEXT, void* user, void* record, uint32_t recordSize, char* err, uint32_t errSize)
{
    CallbackLog& log = Log();
    std::lock_guard<std::mutex> lock(log.mutex);
    ++log.validatorCalls;
    log.recordSize = recordSize;
    log.userPointer = user;
    auto* bytes = static_cast<uint8_t*>(record);
    // The same handler serves two kinds of check, told apart by the record's size. A record of
    // another size is counted and its size noted, but its content is left alone.
    if (recordSize == CPD_LOGON_RECORD_SIZE)
    {
        std::memcpy(&log.kind, bytes + CPD_LOGON_KIND_OFFSET, 4);
        log.user = TextAt(bytes, CPD_LOGON_USER_OFFSET, CPD_LOGON_USER_SIZE);
        log.password = TextAt(bytes, CPD_LOGON_PASSWORD_OFFSET, CPD_LOGON_PASSWORD_SIZE);
        // The verdict goes back twice, as the return value and as a status inside the log-on
        // record: 0 for accepted, -1 for refused.
        int32_t status = log.validatorAnswer != 0 ? 0 : -1;
        std::memcpy(bytes + CPD_LOGON_STATUS_OFFSET, &status, 4);
    }
    else if (recordSize == CPD_KEYCHECK_RECORD_SIZE)
    {
        std::memcpy(&log.keyBits, bytes + CPD_KEYCHECK_BITS_OFFSET, 4);
        log.checkedKeyId.assign(bytes + CPD_KEYCHECK_KEYID_OFFSET, bytes + CPD_KEYCHECK_KEYID_OFFSET + CPD_KEY_ID_SIZE);
    }
    // The text takes 15 bytes with its terminator, so smaller buffers are left untouched.
    if (log.validatorAnswer == 0 && err != nullptr && errSize > 15)
    {
        std::strcpy(err, "User not found");
    }
    return log.validatorAnswer;
}

int TestRetriever(const char*, const char* const* texts, int count, const unsigned char* keyId, int* userId, int*,
                  int* secret, int* bits, void** key, uint32_t* keyLength)
{
    CallbackLog& log = Log();
    std::lock_guard<std::mutex> lock(log.mutex);
    ++log.retrieverCalls;
    // A missing text is logged as empty, since building a string from a null pointer is undefined.
    log.askedKeyText = count > 0 && texts != nullptr && texts[0] != nullptr ? texts[0] : "";
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (int i = 0; i < 8; ++i)
    {
        // High half first, in capitals: the byte 0xAF becomes "AF". Ids in log.keys must therefore
        // be 16 capital hex digits to match.
        hex += digits[keyId[i] >> 4];
        hex += digits[keyId[i] & 15];
    }
    for (const auto& [id, entry] : log.keys)
    {
        if (id == hex)
        {
            *userId = entry.userId;
            *secret = 0;
            *bits = 0;
            // The block outlives this call in the caller's hands, so it comes from the library's
            // own allocator and not from new or a vector.
            void* block = CPDAPI_AllocMemory(Provider(CPD_PROVIDER_MRYPTO32), uint32_t(entry.der.size()));
            std::memcpy(block, entry.der.data(), entry.der.size());
            *key = block;
            *keyLength = uint32_t(entry.der.size());
            log.retrievedUserId = entry.userId;
            return 0;
        }
    }
    // Reached when no id matched; the output parameters have not been written in that case.
    return CPD_KEY_NOT_FOUND;
}

int TestPassword(CPD_CONTEXT, const char* settingsFile, char* out, uint32_t outSize, void*)
{
    CallbackLog& log = Log();
    std::lock_guard<std::mutex> lock(log.mutex);
    ++log.passwordCalls;
    log.passwordSettings = settingsFile != nullptr ? settingsFile : "";
    // A zero size is turned away here because outSize - 1 below would wrap round to a huge
    // unsigned number.
    if (log.passwordRefuses || outSize == 0)
    {
        return 0;
    }
    // One byte is kept for the terminator: a 10-character password offered an 8-byte buffer is cut
    // to 7 characters.
    std::size_t n = std::min<std::size_t>(log.keyPassword.size(), outSize - 1);
    std::memcpy(out, log.keyPassword.data(), n);
    out[n] = '\0';
    return 1;
}

void RegisterCallbacks()
{
    char err[CPD_ERROR_TEXT_SIZE] = {};
    // The key retriever is set for this provider alone, while both providers share one validator.
    // The handler type is passed as an untyped pointer, so the compiler does not check the
    // functions' signatures against what the library expects.
    CPD_PROVIDER m32 = Provider(CPD_PROVIDER_MRYPTO32);
    CPD_PROVIDER tls = Provider(CPD_PROVIDER_OPENSSL);
    CPDAPI_SetKeyHandler(m32, CPD_HANDLER_KEY_RETRIEVER, reinterpret_cast<void*>(&TestRetriever), err, sizeof err);
    CPDAPI_SetKeyHandler(m32, CPD_HANDLER_VALIDATOR, reinterpret_cast<void*>(&TestValidator), err, sizeof err);
    CPDAPI_SetKeyHandler(tls, CPD_HANDLER_VALIDATOR, reinterpret_cast<void*>(&TestValidator), err, sizeof err);
}

// ---------------------------------------------------------------------

void OutputAudit::Note(std::size_t size)
{
    std::lock_guard<std::mutex> lock(mutex);
    sizes.push_back(size);
}

std::size_t OutputAudit::Smallest()
{
    std::lock_guard<std::mutex> lock(mutex);
    // Without any noted output the answer is 0, because min_element on an empty range has no
    // element to give.
    return sizes.empty() ? 0 : *std::min_element(sizes.begin(), sizes.end());
}

namespace
{

const uint8_t kTagMppr[8] = {0xAA, 0x55, 'M', 'P', 'P', 'R', 0xAA, 0x55};
const uint8_t kTagOpsl[8] = {0xAA, 0x55, 'O', 'P', 'S', 'L', 0xAA, 0x55};
const uint8_t kTagMr32[8] = {0xAA, 0x55, 'M', 'R', '3', '2', 0xAA, 0x55};

const uint8_t* TagOf(int provider)
{
    // Any id other than the two named ones falls through to kTagMr32.
    return provider == CPD_PROVIDER_SSPI ? kTagMppr : provider == CPD_PROVIDER_OPENSSL ? kTagOpsl : kTagMr32;
}

void PutText(uint8_t* record, std::size_t offset, std::size_t size, const std::string& text)
{
    // The last byte of the field is not written, so the text ends properly only if the caller
    // zeroed the record first. A 300-character text in a 256-byte field keeps 255 characters.
    std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(record + offset, text.data(), n);
}

} // namespace

ServerPeer::ServerPeer(std::set<int> offered, std::string settingsFile, OutputAudit* audit)
    : offered_(std::move(offered)), settingsFile_(std::move(settingsFile)), audit_(audit)
{
}

ServerPeer::~ServerPeer()
{
    if (context_ != nullptr)
    {
        char err[CPD_ERROR_TEXT_SIZE];
        CPDAPI_FreeCryptoContext(provider_, context_, err, sizeof err);
    }
}

// Makes the context for one provider, freeing the previous one first. That happens when a client
// answers with the tag of another provider than the one Accept opened with. A failure marks the
// whole peer as failed and keeps the library's text.
bool ServerPeer::NewContext(int provider)
{
    char err[CPD_ERROR_TEXT_SIZE] = {};
    if (context_ != nullptr)
    {
        // Freed with the old provider_, the one it was created with, so this must precede the
        // assignment below.
        CPDAPI_FreeCryptoContext(provider_, context_, err, sizeof err);
        context_ = nullptr;
    }
    provider_ = Provider(provider);
    uint8_t record[CPD_M32_RECORD_SIZE] = {};
    record[0] = 1;
    PutText(record, CPD_M32_RECORD_NAME_OFFSET, CPD_M32_RECORD_TEXT_SIZE, "test-server");
    int mode = provider == CPD_PROVIDER_MRYPTO32 ? 4 : provider == CPD_PROVIDER_OPENSSL ? 7 : 2;
    // The key file's password is asked for by the TLS provider; the others are created without a
    // callback.
    CPD_PasswordCallback callback = provider == CPD_PROVIDER_OPENSSL ? &TestPassword : nullptr;
    context_ = CPDAPI_NewCryptoContext(provider_, CPD_ROLE_SERVER, 9, 1, 1, 0, mode, callback, nullptr,
                                       settingsFile_.c_str(), record, sizeof record, err, sizeof err);
    if (context_ == nullptr)
    {
        failed_ = true;
        error_ = err;
        return false;
    }
    providerId_ = provider;
    return true;
}

// Calls the handshake until it fails, finishes or wants the peer's next message, collecting the
// output of each pass as a frame. When a pass sets none of these bits, the loop calls again
// without input.
bool ServerPeer::RunSteps(const uint8_t* data, std::size_t size, std::vector<Frame>& out)
{
    for (;;)
    {
        void* output = nullptr;
        uint32_t outputLength = 0;
        char err[CPD_ERROR_TEXT_SIZE] = {};
        uint32_t bits = CPDAPI_HandShake(provider_, context_, UserPointer(), data, uint32_t(size), nullptr, 0, &output,
                                         &outputLength, err, sizeof err);
        // Tested before the other bits, so output reported together with an error is not sent.
        // Frames from earlier passes stay in out.
        if (bits & CPD_HS_ERROR)
        {
            failed_ = true;
            error_ = err;
            return false;
        }
        if (bits & CPD_HS_OUTPUT)
        {
            auto* bytes = static_cast<uint8_t*>(output);
            // The bytes are copied into the frame here because the block may be freed a few lines
            // below.
            out.push_back({0, Bytes(bytes, bytes + outputLength)});
            if (audit_ != nullptr)
            {
                audit_->Note(outputLength);
            }
        }
        if (bits & CPD_HS_DONE)
        {
            // Like the server's wrapper: the output is given back when the
            // handshake is done, and left to the context otherwise.
            CPDAPI_FreeMemory(provider_, output);
            done_ = true;
            // This single zero byte is the status frame that ClientPeer::OnFrame takes as
            // acceptance. It must follow the last handshake output, since the client needs that
            // output to finish its own side.
            out.push_back({0, Bytes{0}});
            return true;
        }
        // The input was handed over in the first pass; giving it again would feed the same message
        // twice.
        data = nullptr;
        size = 0;
        if (bits & CPD_HS_CONTINUE)
        {
            return true;
        }
    }
}

// The server speaks first. If it offers CPD_PROVIDER_MRYPTO32 it opens with that handshake,
// otherwise it sends a frame with flags 4 naming that provider as refused. For a client of another
// provider either frame is just the cue to announce itself.
std::vector<Frame> ServerPeer::Accept()
{
    std::vector<Frame> out;
    if (offered_.count(CPD_PROVIDER_MRYPTO32) != 0)
    {
        if (NewContext(CPD_PROVIDER_MRYPTO32))
        {
            RunSteps(nullptr, 0, out);
        }
    }
    else
    {
        out.push_back({4, Le32(CPD_PROVIDER_MRYPTO32)});
    }
    return out;
}

std::vector<Frame> ServerPeer::OnFrame(const Frame& frame)
{
    std::vector<Frame> out;
    // Two-byte frames need no answer; the client echoes those it receives, and replying here would
    // keep them going back and forth.
    if (done_ || failed_ || frame.payload.size() == 2 || frame.payload.empty())
    {
        return out;
    }
    // A payload that starts with no known tag is taken whole as a message for this provider.
    int provider = CPD_PROVIDER_MRYPTO32;
    std::size_t skip = 0;
    if (frame.payload.size() >= 8)
    {
        for (int id : {CPD_PROVIDER_SSPI, CPD_PROVIDER_OPENSSL, CPD_PROVIDER_MRYPTO32})
        {
            if (std::memcmp(frame.payload.data(), TagOf(id), 8) == 0)
            {
                provider = id;
                skip = 8;
                break;
            }
        }
    }
    const uint8_t* data = frame.payload.data() + skip;
    std::size_t size = frame.payload.size() - skip;
    // Three cases follow. A frame for the running provider continues its handshake, one for a
    // provider not on offer is refused with flags 4 and its id, and one for another offered
    // provider starts a fresh context.
    if (context_ != nullptr && providerId_ == provider)
    {
        RunSteps(data, size, out);
    }
    else if (offered_.count(provider) == 0)
    {
        out.push_back({4, Le32(uint32_t(provider))});
        failed_ = true;
        error_ = "provider refused";
    }
    else if (NewContext(provider) && RunSteps(nullptr, 0, out))
    {
        // The new context has first taken its opening step without input. After an announcement
        // that was the 8-byte tag alone, size is 0 here.
        RunSteps(data, size, out);
    }
    return out;
}

// ---------------------------------------------------------------------

ClientPeer::ClientPeer(ClientOptions options, OutputAudit* audit) : options_(std::move(options)), audit_(audit)
{
    char err[CPD_ERROR_TEXT_SIZE] = {};
    provider_ = Provider(options_.provider);
    if (provider_ == nullptr)
    {
        // The constructor does not throw on failure; the reason is left in initError_ for the test
        // to look at.
        initError_ = "Unable to init cryptoprovider";
        return;
    }
    std::vector<uint8_t> record;
    if (options_.provider == CPD_PROVIDER_OPENSSL)
    {
        // The zero fill also supplies the terminators that PutText leaves out.
        record.assign(CPD_TLS_RECORD_SIZE, 0);
        record[0] = 3;
        PutText(record.data(), CPD_TLS_RECORD_USER_OFFSET, 256, options_.user);
        PutText(record.data(), CPD_TLS_RECORD_PASSWORD_OFFSET, 256, options_.password);
        std::memcpy(record.data() + CPD_TLS_RECORD_SCHEME_OFFSET, &options_.scheme, 4);
    }
    else
    {
        record.assign(CPD_M32_RECORD_SIZE, 0);
        record[0] = 1;
        PutText(record.data(), CPD_M32_RECORD_NAME_OFFSET, 128, options_.user);
        PutText(record.data(), CPD_M32_RECORD_PASSWORD_OFFSET, 128, options_.password);
        PutText(record.data(), CPD_M32_RECORD_EXTRA_OFFSET, 128, "GVUV_JYUHIO");
    }
    context_ =
        CPDAPI_NewCryptoContext(provider_, CPD_ROLE_CLIENT, 9, 1, 1, 0, 4, nullptr, nullptr,
                                options_.settingsFile.c_str(), record.data(), uint32_t(record.size()), err, sizeof err);
    if (context_ == nullptr)
    {
        // Guarantees a non-empty reason even when the library gave no text, so an empty initError_
        // does not hide the failure.
        initError_ = err[0] != '\0' ? err : "no context";
    }
}

ClientPeer::~ClientPeer()
{
    if (context_ != nullptr)
    {
        char err[CPD_ERROR_TEXT_SIZE];
        CPDAPI_FreeCryptoContext(provider_, context_, err, sizeof err);
    }
}

bool ClientPeer::Step(const uint8_t* data, std::size_t size, std::vector<Frame>& out)
{
    // Works like ServerPeer::RunSteps but passes a log-on record with each call. The record is
    // built anew in each pass, so changes made to it by one call do not reach the next.
    for (;;)
    {
        uint8_t record[CPD_HS_RECORD_SIZE] = {};
        record[4] = 1;
        std::memcpy(record + CPD_HS_RECORD_SCHEME_OFFSET, &options_.scheme, 4);
        record[12] = 1;
        PutText(record, CPD_HS_RECORD_USER_OFFSET, CPD_HS_RECORD_USER_SIZE, options_.user);
        PutText(record, CPD_HS_RECORD_PASSWORD_OFFSET, CPD_HS_RECORD_PASSWORD_SIZE, options_.password);
        bool first = options_.firstStep;
        // The frame that triggers the first step comes from the server's CPD_PROVIDER_MRYPTO32
        // opening or refusal. Another provider could not parse it, so it starts with no input.
        if (first && options_.provider != CPD_PROVIDER_MRYPTO32)
        {
            data = nullptr;
            size = 0;
        }
        void* output = nullptr;
        uint32_t outputLength = 0;
        char err[CPD_ERROR_TEXT_SIZE] = {};
        uint32_t bits = CPDAPI_HandShake(provider_, context_, this, data, uint32_t(size), record, sizeof record,
                                         &output, &outputLength, err, sizeof err);
        // Set once this side has finished; OnFrame then accepts a status frame and ignores further
        // handshake data.
        encrypted_ = (bits & CPD_HS_DONE) != 0;
        if (bits & CPD_HS_ERROR)
        {
            failed_ = true;
            error_ = err;
            return false;
        }
        bool send = (bits & CPD_HS_OUTPUT) != 0;
        if ((bits & CPD_HS_OUTPUT) && audit_ != nullptr)
        {
            audit_->Note(outputLength);
        }
        if (first && (bits & CPD_HS_CONTINUE))
        {
            outputLength = 0; // the first announcement is the tag alone
            send = true;
        }
        if (send)
        {
            Frame frame;
            // Each frame from the client starts with the tag, by which ServerPeer::OnFrame chooses
            // the provider. Frames from the server carry none.
            frame.payload.assign(TagOf(options_.provider), TagOf(options_.provider) + 8);
            auto* bytes = static_cast<uint8_t*>(output);
            frame.payload.insert(frame.payload.end(), bytes, bytes + outputLength);
            out.push_back(std::move(frame));
        }
        options_.firstStep = false;
        data = nullptr;
        size = 0;
        if (bits & (CPD_HS_DONE | CPD_HS_CONTINUE))
        {
            return true;
        }
    }
}

std::vector<Frame> ClientPeer::OnFrame(const Frame& frame)
{
    std::vector<Frame> out;
    if (failed_ || established_)
    {
        return out;
    }
    const Bytes& p = frame.payload;
    // Only a refusal naming this client's own provider is fatal: for id 14 the payload starts 0E
    // 00 00 00. A refusal of another provider passes on to Step and sets off the announcement.
    if (!encrypted_ && (frame.flags & 4) && p.size() >= 4 && p[0] == uint8_t(options_.provider) && p[1] == 0 &&
        p[2] == 0 && p[3] == 0)
    {
        failed_ = true;
        error_ = "The cryptoprovider used is not available.";
        return out;
    }
    if (p.size() == 1)
    {
        // Read as a signed byte, so 0xFF is reported as -1.
        status_ = int8_t(p[0]);
        // A zero status counts only after this side's handshake is done; arriving earlier it is
        // treated as a failure.
        if (status_ == 0 && encrypted_)
        {
            established_ = true;
        }
        else
        {
            failed_ = true;
            error_ = "refused with status " + std::to_string(status_);
        }
        return out;
    }
    // Echoed unchanged whether or not the handshake is done, and without touching the context.
    if (p.size() == 2)
    {
        out.push_back({0, p});
        return out;
    }
    if (p.empty() || encrypted_)
    {
        return out;
    }
    Step(p.data(), p.size(), out);
    return out;
}

// ---------------------------------------------------------------------

bool PumpInMemory(ServerPeer& server, ClientPeer& client)
{
    std::deque<Frame> toClient;
    std::deque<Frame> toServer;
    for (Frame& f : server.Accept())
    {
        toClient.push_back(std::move(f));
    }
    // The exchange ends when both queues are empty. The limit of 50 rounds stops two peers that
    // keep answering each other from hanging the test.
    for (int round = 0; round < 50 && (!toClient.empty() || !toServer.empty()); ++round)
    {
        while (!toClient.empty())
        {
            Frame f = std::move(toClient.front());
            toClient.pop_front();
            for (Frame& r : client.OnFrame(f))
            {
                toServer.push_back(std::move(r));
            }
        }
        while (!toServer.empty())
        {
            Frame f = std::move(toServer.front());
            toServer.pop_front();
            for (Frame& r : server.OnFrame(f))
            {
                toClient.push_back(std::move(r));
            }
        }
    }
    // One side alone may believe it is finished, for example when the final status did not arrive,
    // so both are asked.
    return client.Established() && server.Done();
}

namespace
{

bool WriteAll(int fd, const uint8_t* data, std::size_t size)
{
    while (size > 0)
    {
        // send may take just part of the data, hence the loop. MSG_NOSIGNAL makes a closed
        // connection an error result instead of a SIGPIPE that would end the process.
        ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
        {
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

bool ReadAll(int fd, uint8_t* data, std::size_t size)
{
    while (size > 0)
    {
        ssize_t n = recv(fd, data, size, 0);
        // 0 means the peer closed the connection, which counts as failure even halfway through a
        // frame. A request for 0 bytes skips the loop and succeeds, so empty payloads are valid.
        if (n <= 0)
        {
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace

bool WriteFrame(int fd, const Frame& frame, Bytes* capture, std::mutex* captureMutex)
{
    // On the wire a frame is one flags byte, a four-byte little-endian length and the payload. The
    // final status frame is thus 00 01 00 00 00 00.
    Bytes bytes{frame.flags};
    Bytes length = Le32(uint32_t(frame.payload.size()));
    bytes.insert(bytes.end(), length.begin(), length.end());
    bytes.insert(bytes.end(), frame.payload.begin(), frame.payload.end());
    if (capture != nullptr)
    {
        // Both threads append to one capture, and the lock keeps each frame in one piece. A caller
        // that passes capture must pass captureMutex too, as it is used without a test.
        std::lock_guard<std::mutex> lock(*captureMutex);
        capture->insert(capture->end(), bytes.begin(), bytes.end());
    }
    return WriteAll(fd, bytes.data(), bytes.size());
}

bool ReadFrame(int fd, Frame& frame, Bytes*, std::mutex*)
{
    uint8_t header[5];
    if (!ReadAll(fd, header, sizeof header))
    {
        return false;
    }
    uint32_t length =
        uint32_t(header[1]) | uint32_t(header[2]) << 8 | uint32_t(header[3]) << 16 | uint32_t(header[4]) << 24;
    // Checked before the allocation, so a garbled header cannot demand up to 4 GiB; the limit is
    // 64 MiB, or 67108864 bytes.
    if (length > (64u << 20))
    {
        return false;
    }
    frame.flags = header[0];
    frame.payload.assign(length, 0);
    return ReadAll(fd, frame.payload.data(), length);
}

TcpRun RunOverTcp(ServerPeer& server, ClientPeer& client, const std::function<void(int, int)>& afterHandshake)
{
    TcpRun run;
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0; // any free port
    socklen_t addrLen = sizeof addr;
    // getsockname writes the port chosen by the system back into addr, which the connect below
    // then uses.
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listener, 1) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &addrLen) != 0)
    {
        if (listener >= 0)
        {
            close(listener);
        }
        return run;
    }
    int clientFd = socket(AF_INET, SOCK_STREAM, 0);
    // Connecting before accept on the same thread does not block for good: the system completes
    // the connection into the listener's queue.
    if (clientFd < 0 || connect(clientFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
    {
        close(listener);
        if (clientFd >= 0)
        {
            close(clientFd);
        }
        return run;
    }
    int serverFd = accept(listener, nullptr, nullptr);
    // One connection is all that is needed; the accepted socket does not depend on the listener.
    close(listener);
    if (serverFd < 0)
    {
        close(clientFd);
        return run;
    }

    // Declared before the threads that capture it by reference. They are joined before the
    // function returns, so the locals they use stay alive. Each thread drives its own peer and
    // shares just the capture with the other.
    std::mutex captureMutex;
    std::thread serverThread(
        [&]
        {
            bool alive = true;
            for (const Frame& f : server.Accept())
            {
                // After one failed write the short-circuit skips the remaining frames and the loop
                // below is not entered.
                alive = alive && WriteFrame(serverFd, f, &run.capture, &captureMutex);
            }
            while (alive && !server.Done() && !server.Failed())
            {
                Frame in;
                if (!ReadFrame(serverFd, in, nullptr, nullptr))
                {
                    break;
                }
                for (const Frame& f : server.OnFrame(in))
                {
                    alive = alive && WriteFrame(serverFd, f, &run.capture, &captureMutex);
                }
            }
            // An unfinished side shuts the connection down, which wakes the other thread if it is
            // blocked in recv; otherwise the joins could wait forever. After success the sockets
            // stay open for afterHandshake.
            if (!server.Done())
            {
                shutdown(serverFd, SHUT_RDWR);
            }
        });
    std::thread clientThread(
        [&]
        {
            bool alive = true;
            while (alive && !client.Established() && !client.Failed())
            {
                Frame in;
                if (!ReadFrame(clientFd, in, nullptr, nullptr))
                {
                    break;
                }
                for (const Frame& f : client.OnFrame(in))
                {
                    alive = alive && WriteFrame(clientFd, f, &run.capture, &captureMutex);
                }
            }
            // The same in the other direction: a client that gave up releases a server still
            // waiting for its next frame.
            if (!client.Established())
            {
                shutdown(clientFd, SHUT_RDWR);
            }
        });
    serverThread.join();
    clientThread.join();
    // Both threads have ended, so the peers can be read here without a lock.
    run.ok = server.Done() && client.Established();
    if (run.ok && afterHandshake)
    {
        // Runs on the calling thread with both sockets still open. They are closed right after it
        // returns, so the callback must neither close them nor keep them.
        afterHandshake(serverFd, clientFd);
    }
    close(serverFd);
    close(clientFd);
    return run;
}

bool Encrypt(CPD_PROVIDER provider, CPD_CONTEXT context, const Bytes& plain, Bytes& cipher, std::string* error)
{
    void* out = nullptr;
    uint32_t outLength = 0;
    char err[CPD_ERROR_TEXT_SIZE] = {};
    int ok =
        CPDAPI_EnCryptData(provider, context, plain.data(), uint32_t(plain.size()), &out, &outLength, err, sizeof err);
    if (error != nullptr)
    {
        *error = err;
    }
    // Either sign counts as failure: a zero result, or an error text despite a non-zero result.
    // The text, possibly empty, has already been copied to error.
    if (ok == 0 || err[0] != '\0')
    {
        return false;
    }
    auto* bytes = static_cast<uint8_t*>(out);
    // Copied before the library's block goes back through the provider that allocated it.
    cipher.assign(bytes, bytes + outLength);
    CPDAPI_FreeMemory(provider, out);
    return true;
}

bool Decrypt(CPD_PROVIDER provider, CPD_CONTEXT context, const Bytes& cipher, Bytes& plain, std::string* error)
{
    void* out = nullptr;
    uint32_t outLength = 0;
    char err[CPD_ERROR_TEXT_SIZE] = {};
    int ok = CPDAPI_DeCryptData(provider, context, cipher.data(), uint32_t(cipher.size()), &out, &outLength, err,
                                sizeof err);
    if (error != nullptr)
    {
        *error = err;
    }
    // Judged as in Encrypt. On failure plain keeps its earlier content, so a caller reusing the
    // buffer has to check the result before reading it.
    if (ok == 0 || err[0] != '\0')
    {
        return false;
    }
    auto* bytes = static_cast<uint8_t*>(out);
    plain.assign(bytes, bytes + outLength);
    CPDAPI_FreeMemory(provider, out);
    return true;
}

} // namespace secprov_test
