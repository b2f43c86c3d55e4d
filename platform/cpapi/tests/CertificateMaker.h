// Test certificates and signed messages made with OpenSSL in the test
// itself: keys, certificates with a chosen serial number, names and
// validity, PEM and DER files, and CMS signed messages of data.
//
// Header-only; link OpenSSL::Crypto.
#pragma once

// pem.h goes before cms.h, in a block of its own: cms.h declares its PEM
// calls only when pem.h came first.
#include <openssl/pem.h>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace certmaker
{
struct KeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree
{
    void operator()(X509* certificate) const { X509_free(certificate); }
};

// A key and its certificate.
struct Identity
{
    std::shared_ptr<EVP_PKEY> key;
    std::shared_ptr<X509> certificate;

    std::string Pem() const
    {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        PEM_write_bio_X509(bio.get(), certificate.get());
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio.get(), &data);
        return std::string(data, static_cast<std::size_t>(size));
    }
    std::string Der() const
    {
        unsigned char* der = nullptr;
        const int length = i2d_X509(certificate.get(), &der);
        std::string bytes(reinterpret_cast<char*>(der), static_cast<std::size_t>(length));
        OPENSSL_free(der);
        return bytes;
    }
};

struct Options
{
    Options(std::string cn, std::string org = std::string(), long serialNumber = 1, long from = -1, long to = 365,
            std::string key = "ec", const Identity* by = nullptr)
        : commonName(std::move(cn)), organisation(std::move(org)), serial(serialNumber), fromDays(from), toDays(to),
          keyType(std::move(key)), issuer(by)
    {
    }

    std::string commonName = "Test";
    std::string organisation;
    long serial = 1;
    // Validity relative to now, in days.
    long fromDays = -1;
    long toDays = 365;
    // "rsa" or "ec".
    std::string keyType = "ec";
    // Signed by this issuer; self-signed when null.
    const Identity* issuer = nullptr;
    // Organisational units before the common name (long names).
    std::vector<std::string> units;
    // Fixed validity ("YYYYMMDDhhmmssZ") instead of the relative one.
    std::string notBefore;
    std::string notAfter;
};

inline Identity Make(const Options& options)
{
    Identity identity;
    EVP_PKEY* key = options.keyType == "rsa" ? EVP_RSA_gen(2048) : EVP_EC_gen("P-256");
    if (key == nullptr)
        throw std::runtime_error("key generation failed");
    identity.key.reset(key, KeyFree());
    X509* certificate = X509_new();
    identity.certificate.reset(certificate, CertFree());
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), options.serial);
    if (options.notBefore.empty())
        X509_gmtime_adj(X509_getm_notBefore(certificate), options.fromDays * 86400L);
    else
        ASN1_TIME_set_string(X509_getm_notBefore(certificate), options.notBefore.c_str());
    if (options.notAfter.empty())
        X509_gmtime_adj(X509_getm_notAfter(certificate), options.toDays * 86400L);
    else
        ASN1_TIME_set_string(X509_getm_notAfter(certificate), options.notAfter.c_str());
    X509_NAME* name = X509_get_subject_name(certificate);
    if (!options.organisation.empty())
        X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(options.organisation.c_str()), -1, -1, 0);
    for (const std::string& unit : options.units)
        X509_NAME_add_entry_by_txt(name, "OU", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(unit.c_str()), -1,
                                   -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(options.commonName.c_str()), -1, -1, 0);
    const Identity& signer = options.issuer != nullptr ? *options.issuer : identity;
    X509_set_issuer_name(certificate,
                         options.issuer != nullptr ? X509_get_subject_name(signer.certificate.get()) : name);
    X509_set_pubkey(certificate, key);
    if (X509_sign(certificate, signer.key.get(), EVP_sha256()) == 0)
        throw std::runtime_error("certificate signing failed");
    return identity;
}

// A CMS signed message of data with the data inside; the signer's
// certificate travels in the message unless withoutCertificate.
inline std::string Sign(const Identity& signer, const std::string& data, bool pem = true,
                        bool withoutCertificate = false)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> in(BIO_new_mem_buf(data.data(), static_cast<int>(data.size())),
                                                 &BIO_free);
    unsigned int flags = CMS_BINARY;
    if (withoutCertificate)
        flags |= CMS_NOCERTS;
    CMS_ContentInfo* cms = CMS_sign(signer.certificate.get(), signer.key.get(), nullptr, in.get(), flags);
    if (cms == nullptr)
        throw std::runtime_error("CMS signing failed");
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), &BIO_free);
    if (pem)
        PEM_write_bio_CMS(out.get(), cms);
    else
        i2d_CMS_bio(out.get(), cms);
    CMS_ContentInfo_free(cms);
    char* bytes = nullptr;
    const long size = BIO_get_mem_data(out.get(), &bytes);
    return std::string(bytes, static_cast<std::size_t>(size));
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace certmaker
