// Certificate files and file stores of the stand-in provider: reading the
// certificates of a file, their descriptions, and writing a store file
// whole through a temporary file and one rename.
#pragma once

#include "cpapi/cpapi.h"

#include <openssl/x509.h>

#include <memory>
#include <string>
#include <vector>

namespace cpapi
{
struct X509Free
{
    void operator()(X509* certificate) const { X509_free(certificate); }
};
typedef std::unique_ptr<X509, X509Free> Certificate;

// The description of a certificate as the call set hands it out.
struct Description
{
    std::string serialNumber;
    std::string issuer;
    std::string subject;
    std::string signatureAlgorithm;
    std::string keyAlgorithm;
    CPAPI_FILETIME validFrom{};
    CPAPI_FILETIME validTo{};

    // A record whose texts point into this description (valid while it
    // lives and is not changed).
    CPAPI_CERT_INFO Record() const;
};

Description Describe(X509* certificate);

// The certificates of a file: PEM with any number of certificates (other
// text between the blocks is skipped), or one DER certificate. An empty
// file, or one of blanks only, has none. False with a reason when the file
// cannot be read or holds something else.
bool ReadCertificates(const std::string& path, std::vector<Certificate>& certificates, std::string& reason);
// The same for bytes already read.
bool ParseCertificates(const std::string& bytes, std::vector<Certificate>& certificates, std::string& reason);

// The whole store as PEM, replacing the file through a temporary file in
// the same folder and one rename; a failure leaves the old file whole and
// no temporary file behind. A new file gets mode 0644 (less the umask), an
// existing one keeps its mode.
bool WriteStore(const std::string& path, const std::vector<Certificate>& certificates, std::string& reason);

// Field comparison of CPAPI_IsCertFieldsEqual.
bool SameSerialNumber(const std::string& first, const std::string& second);
bool SameName(const std::string& first, const std::string& second);

// The text of the thread's most recent OpenSSL error (and the queue
// emptied), or empty.
std::string OpenSslReason();
} // namespace cpapi
