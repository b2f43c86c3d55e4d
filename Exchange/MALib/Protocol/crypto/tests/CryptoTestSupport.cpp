/*
 * Makes what a crypto test needs on disk: a throwaway folder, PEM keys, a small certificate chain
 * and a settings text that names them. MakeClientKey and MakeServerPki write their files into a
 * TempDir and return the paths with the facts a test later compares or registers; SettingsText
 * then joins both results into one text. The folder has to outlive every use of those paths,
 * because its destructor removes the files. Key generation, extensions and file writes that fail
 * end in std::runtime_error.
 */
#include "CryptoTestSupport.h"

#include "Utils/StringUtils.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace crypto_test
{

TempDir::TempDir(const std::string& prefix)
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it gets a writable copy with its own
    // terminating zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_path = buffer.data();
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
    // simply stays behind.
    std::filesystem::remove_all(m_path, ec);
}

void TempDir::Write(const std::string& name, const std::string& text) const
{
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out << text;
    // A stream that could not be opened already has its fail bit set, so this one test covers that
    // case too.
    if (!out)
        throw std::runtime_error("cannot write " + name);
}

namespace
{

struct KeyFree
{
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
struct CertFree
{
    void operator()(X509* p) const { X509_free(p); }
};
using Cert = std::unique_ptr<X509, CertFree>;

// An unknown type leaves the key null and ends in the same exception as a failed generation.
Key NewKey(const std::string& type)
{
    EVP_PKEY* key = nullptr;
    if (type == "ed25519")
        key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    else if (type == "ec")
        key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    else if (type == "rsa2048")
        key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", std::size_t(2048));
    if (key == nullptr)
        throw std::runtime_error("key generation failed: " + type);
    return Key(key);
}

void WriteKey(EVP_PKEY* key, const std::string& path, const std::string& password)
{
    BIO* bio = BIO_new_file(path.c_str(), "w");
    if (bio == nullptr)
        throw std::runtime_error("cannot write " + path);
    // An empty password writes the key in plain PEM; otherwise it becomes PKCS#8 encrypted with
    // AES-256-CBC. The password is passed directly, so OpenSSL does not have to ask for one.
    int ok = password.empty() ? PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr)
                              : PEM_write_bio_PKCS8PrivateKey(bio, key, EVP_aes_256_cbc(), password.data(),
                                                              static_cast<int>(password.size()), nullptr, nullptr);
    // Freed before the result is looked at, so that the exception below leaks nothing.
    BIO_free(bio);
    if (ok != 1)
        throw std::runtime_error("cannot write the key " + path);
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Values such as "hash" and "keyid" are computed from the certificates set here: the first
    // from the subject's public key, the second from the issuer's key id.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr || X509_add_ext(cert, ext, -1) != 1)
        throw std::runtime_error("certificate extension failed");
    // X509_add_ext stores a copy, so this one still belongs to the function.
    X509_EXTENSION_free(ext);
}

// Returns the certificate unsigned and without an issuer. The caller sets the issuer name and
// extensions first and signs last, because the signature covers them all.
Cert NewCertificate(EVP_PKEY* key, const std::string& commonName, long serial)
{
    Cert cert(X509_new());
    // Versions count from zero: 2 means X.509 version 3, the one that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour before the test for ten years, whatever the day.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3650L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    return cert;
}

void WriteCertificate(X509* cert, const std::string& path)
{
    BIO* bio = BIO_new_file(path.c_str(), "w");
    bool ok = bio != nullptr && PEM_write_bio_X509(bio, cert) == 1;
    // BIO_free accepts null, so a failed open needs no branch of its own.
    BIO_free(bio);
    if (!ok)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

std::string HexText(const std::uint8_t* data, std::size_t size)
{
    // The library's writer takes an int length and writes a terminating zero.
    std::string text(size * 2 + 1, '\0');
    Library::Utils::BinToHex(const_cast<unsigned char*>(data), static_cast<int>(size), text.data());
    text.resize(size * 2);
    return text;
}

ClientKey MakeClientKey(const TempDir& dir, const std::string& name, const std::string& type,
                        const std::string& password)
{
    Key key = NewKey(type);
    ClientKey result;
    result.file = dir.File(name + ".key");
    result.password = password;
    WriteKey(key.get(), result.file, password);
    // The first call only measures. The second one writes and moves the pointer past the end,
    // which is why it gets the copy p and not the vector's own pointer.
    int size = i2d_PUBKEY(key.get(), nullptr);
    if (size <= 0)
        throw std::runtime_error("cannot encode the public key");
    result.publicDer.resize(static_cast<std::size_t>(size));
    unsigned char* p = result.publicDer.data();
    i2d_PUBKEY(key.get(), &p);
    unsigned char hash[SHA256_DIGEST_LENGTH];
    SHA256(result.publicDer.data(), result.publicDer.size(), hash);
    // The key id is the first 8 bytes of the SHA-256 of the DER public key, giving 16 digits. A
    // server's key table has to use this same text as its key.
    result.keyIdHex = HexText(hash, 8);
    return result;
}

ServerPki MakeServerPki(const TempDir& dir, const std::string& prefix, const std::string& keyPassword)
{
    Key caKey = NewKey("ec");
    Cert ca = NewCertificate(caKey.get(), prefix + " test authority", 1);
    // Issuer and subject are the same name: the authority signs itself.
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    X509_sign(ca.get(), caKey.get(), EVP_sha256());

    Key serverKey = NewKey("ec");
    Cert cert = NewCertificate(serverKey.get(), "localhost", 2);
    X509_set_issuer_name(cert.get(), X509_get_subject_name(ca.get()));
    AddExtension(cert.get(), ca.get(), NID_basic_constraints, "CA:FALSE");
    AddExtension(cert.get(), ca.get(), NID_subject_alt_name, "DNS:localhost");
    AddExtension(cert.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    // Copies the authority's subject key identifier, so that extension must have been added to the
    // authority before this line.
    AddExtension(cert.get(), ca.get(), NID_authority_key_identifier, "keyid");
    X509_sign(cert.get(), caKey.get(), EVP_sha256());

    ServerPki pki;
    pki.caFile = dir.File(prefix + "-ca.pem");
    pki.certFile = dir.File(prefix + "-server.pem");
    pki.keyFile = dir.File(prefix + "-server.key");
    pki.keyPassword = keyPassword;
    WriteCertificate(ca.get(), pki.caFile);
    WriteCertificate(cert.get(), pki.certFile);
    WriteKey(serverKey.get(), pki.keyFile, keyPassword);
    return pki;
}

// The key passwords are not part of the text; the tests hand them over through the owners'
// callbacks. The text ends inside [Mrypto32], so an extra that brings no section header of its own
// continues that section.
std::string SettingsText(const std::string& provider, const ServerPki& pki, const ClientKey& key, int scheme,
                         const std::string& extra)
{
    std::string text;
    text += "[Security Providers]\nConnectionProvider=" + provider + "\n";
    text += "[TLS Connection Settings]\n";
    text += "UsedHandShakeScheme=" + std::to_string(scheme) + "\n";
    text += "CertificateFile=" + pki.certFile + "\n";
    text += "PrivateKeyFile=" + pki.keyFile + "\n";
    text += "CAFile=" + pki.caFile + "\n";
    text += "ServerName=localhost\n";
    text += "[Mrypto32]\nKeyFile=" + key.file + "\n";
    text += extra;
    return text;
}

std::string ProgramFolder()
{
    std::error_code ec;
    // Linux keeps a link to the running binary here; when it cannot be read the answer is an empty
    // string.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

} // namespace crypto_test
