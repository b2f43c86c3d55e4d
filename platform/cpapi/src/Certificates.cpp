/*
 * Turns certificate files into OpenSSL X509 objects, makes text descriptions of them, and writes a
 * list of certificates back to disk as one PEM file. Reading goes from checks on the file to its
 * bytes and then to the parser, which knows nothing of files. A description holds its own copies
 * of the texts, so it outlives the X509 object it came from. Failures come back as false with a
 * reason; the calling thread's OpenSSL error queue is emptied before parsing and after its text is
 * taken, so an old error is not blamed on a later call.
 */
#include "Certificates.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/pem.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace cpapi
{
namespace
{
// Certificate files are small; a larger file is refused before it is read.
constexpr std::streamoff kMaxFileSize = 16 * 1024 * 1024;
constexpr unsigned long long kTicksPerSecond = 10000000ULL;
// The 369 years hold 89 leap days: 134774 days of 86400 seconds.
constexpr long long kSecondsFrom1601To1970 = 11644473600LL;

struct BioFree
{
    void operator()(BIO* bio) const { BIO_free(bio); }
};
typedef std::unique_ptr<BIO, BioFree> Bio;

// The BIO keeps ownership of the bytes and does not end them with a zero, so they are copied by
// length.
std::string BioText(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

std::string NameText(const X509_NAME* name)
{
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || name == nullptr)
        return std::string();
    // One line, RFC 2253 order and escapes, UTF-8 left as it is.
    X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    return BioText(bio.get());
}

std::string SerialText(const ASN1_INTEGER* serial)
{
    // Going through a BIGNUM handles serial numbers wider than any machine integer. BN_bn2hex
    // writes whole bytes, so 2748 becomes "0ABC"; HexDigits drops such leading zeros when
    // comparing.
    BIGNUM* number = ASN1_INTEGER_to_BN(serial, nullptr);
    if (number == nullptr)
        return std::string();
    char* hex = BN_bn2hex(number);
    std::string text = hex != nullptr ? hex : "";
    OPENSSL_free(hex);
    BN_free(number);
    return text;
}

CPAPI_FILETIME FileTimeOf(const ASN1_TIME* time)
{
    CPAPI_FILETIME result{};
    struct tm parts = {};
    // The null test has to come first: ASN1_TIME_to_tm takes a null time to mean the present. A
    // time that is absent or cannot be read gives 0 in both words.
    if (time == nullptr || ASN1_TIME_to_tm(time, &parts) != 1)
        return result;
    // timegm reads the parts as UTC, whatever the local zone. 1970-01-01 gives 11644473600
    // seconds, or 116444736000000000 ticks, split into high 0x019DB1DE and low 0xD53E8000.
    const long long seconds = static_cast<long long>(timegm(&parts)) + kSecondsFrom1601To1970;
    if (seconds < 0)
        return result;
    const unsigned long long ticks = static_cast<unsigned long long>(seconds) * kTicksPerSecond;
    result.low = static_cast<uint32_t>(ticks & 0xFFFFFFFFULL);
    result.high = static_cast<uint32_t>(ticks >> 32);
    return result;
}

std::string NidName(int nid)
{
    // OpenSSL has a long name even for the undefined id, so without this test an unknown algorithm
    // would show that word instead of an empty text.
    if (nid == NID_undef)
        return std::string();
    const char* name = OBJ_nid2ln(nid);
    return name != nullptr ? name : std::string();
}

bool OnlyBlanks(const std::string& bytes)
{
    for (unsigned char c : bytes)
        if (!std::isspace(c))
            return false;
    return true;
}

std::string Trimmed(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// Brings a serial number to one form for comparison: "00:ab-1c" becomes "AB1C", and "0000" becomes
// "0" rather than an empty text.
std::string HexDigits(const std::string& text)
{
    std::string digits;
    for (unsigned char c : text)
    {
        if (std::isxdigit(c))
            digits += static_cast<char>(std::toupper(c));
        else if (c != ' ' && c != ':' && c != '-' && c != '\t')
            return text; // not a hex serial: compared as written
    }
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : digits.substr(first);
}

// Call it straight after the failing system call, before another one overwrites errno.
std::string ErrnoText(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

// Read without changing it: umask() itself would race other threads.
mode_t ProcessUmask()
{
    // The value is octal and follows the six characters of "Umask:". Without such a line the
    // common 022 is assumed.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "Umask:") == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    return 022;
}

// write may take only part of the data, so the loop goes on from where it stopped. A result of 0
// counts as failure, which rules out an endless loop.
bool WriteAll(int fd, const std::string& data)
{
    const char* p = data.data();
    std::size_t left = data.size();
    while (left != 0)
    {
        const ssize_t written = ::write(fd, p, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        p += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}
} // namespace

CPAPI_CERT_INFO Description::Record() const
{
    CPAPI_CERT_INFO record{};
    record.tag = CPAPI_CERT_INFO_TAG;
    record.serialNumber = serialNumber.c_str();
    record.issuer = issuer.c_str();
    record.subject = subject.c_str();
    record.signatureAlgorithm = signatureAlgorithm.c_str();
    record.keyAlgorithm = keyAlgorithm.c_str();
    record.validFrom = validFrom;
    record.validTo = validTo;
    return record;
}

Description Describe(X509* certificate)
{
    Description description;
    description.serialNumber = SerialText(X509_get0_serialNumber(certificate));
    description.issuer = NameText(X509_get_issuer_name(certificate));
    description.subject = NameText(X509_get_subject_name(certificate));
    description.signatureAlgorithm = NidName(X509_get_signature_nid(certificate));
    const X509_PUBKEY* key = X509_get_X509_PUBKEY(certificate);
    ASN1_OBJECT* algorithm = nullptr;
    // Takes the algorithm's identifier from the public key structure, without decoding the key
    // itself.
    if (key != nullptr && X509_PUBKEY_get0_param(&algorithm, nullptr, nullptr, nullptr, key) == 1)
        description.keyAlgorithm = NidName(OBJ_obj2nid(algorithm));
    description.validFrom = FileTimeOf(X509_get0_notBefore(certificate));
    description.validTo = FileTimeOf(X509_get0_notAfter(certificate));
    return description;
}

bool ParseCertificates(const std::string& bytes, std::vector<Certificate>& certificates, std::string& reason)
{
    certificates.clear();
    ERR_clear_error();
    if (OnlyBlanks(bytes))
        return true;
    if (bytes.find("-----BEGIN") != std::string::npos)
    {
        // The BIO reads straight from bytes without copying, so bytes must stay unchanged while it
        // is in use.
        Bio bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
        if (!bio)
        {
            reason = "out of memory";
            return false;
        }
        while (true)
        {
            // Blocks of other types, such as a private key, are passed over; a file with only
            // those ends as "no certificate in the file".
            X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
            if (certificate == nullptr)
                break;
            certificates.emplace_back(certificate);
        }
        // The reader ends with "no start line" at the end of the text; any
        // other error is a damaged block.
        const unsigned long error = ERR_peek_last_error();
        if (error != 0 && !(ERR_GET_LIB(error) == ERR_LIB_PEM && ERR_GET_REASON(error) == PEM_R_NO_START_LINE))
        {
            reason = "damaged certificate block: " + OpenSslReason();
            // All or nothing: certificates read before the damaged block are dropped too.
            certificates.clear();
            return false;
        }
        ERR_clear_error();
        if (certificates.empty())
        {
            reason = "no certificate in the file";
            return false;
        }
        return true;
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // d2i_X509 moves the pointer it is given, hence the local p.
    X509* certificate = d2i_X509(nullptr, &p, static_cast<long>(bytes.size()));
    if (certificate == nullptr)
    {
        ERR_clear_error();
        reason = "the file holds no certificate (neither PEM nor DER)";
        return false;
    }
    certificates.emplace_back(certificate);
    return true;
}

bool ReadCertificates(const std::string& path, std::vector<Certificate>& certificates, std::string& reason)
{
    certificates.clear();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
    {
        reason = ErrnoText("cannot open", path);
        return false;
    }
    // Checked before opening, because opening a named pipe could block.
    if (!S_ISREG(st.st_mode))
    {
        reason = "not a regular file: " + path;
        return false;
    }
    if (st.st_size > kMaxFileSize)
    {
        reason = "file too large: " + path;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        reason = ErrnoText("cannot open", path);
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file sets the fail state of bytes, not of in, so only a real read error is caught
    // here and the empty text goes on to the parser.
    if (in.bad())
    {
        reason = "cannot read " + path;
        return false;
    }
    if (!ParseCertificates(bytes.str(), certificates, reason))
    {
        reason = path + ": " + reason;
        return false;
    }
    return true;
}

bool WriteStore(const std::string& path, const std::vector<Certificate>& certificates, std::string& reason)
{
    // Everything is encoded in memory before the disk is touched. An empty list gives an empty
    // file, which ReadCertificates accepts as a store with no certificates.
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio)
    {
        reason = "out of memory";
        return false;
    }
    for (const Certificate& certificate : certificates)
        if (PEM_write_bio_X509(bio.get(), certificate.get()) != 1)
        {
            reason = "cannot encode a certificate: " + OpenSslReason();
            return false;
        }
    const std::string data = BioText(bio.get());

    mode_t mode = 0644;
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists)
    {
        if (!S_ISREG(st.st_mode))
        {
            reason = "not a regular file: " + path;
            return false;
        }
        // Drops the file type and keeps the permission bits: 0100640 becomes 0640.
        mode = st.st_mode & 07777;
    }
    else
    {
        mode &= ~ProcessUmask();
    }

    // mkstemp fills in the six X characters in place. The file sits beside the target because
    // rename works only within one file system.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
    {
        reason = ErrnoText("cannot create a temporary file beside", path);
        return false;
    }
    // mkstemp creates the file with mode 0600, so the wanted mode is set explicitly. fsync comes
    // before the rename, so that the final name is not given to data still waiting to be written.
    // The chain stops at the first failure, which leaves errno describing that step.
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
    if (!ok)
        reason = ErrnoText("cannot write", temporary);
    // Some file systems report a write error only on close. An earlier failure keeps its own
    // reason.
    if (::close(fd) != 0 && ok)
    {
        ok = false;
        reason = ErrnoText("cannot write", temporary);
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0)
    {
        ok = false;
        reason = ErrnoText("cannot replace", path);
    }
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

bool SameSerialNumber(const std::string& first, const std::string& second)
{
    return HexDigits(Trimmed(first)) == HexDigits(Trimmed(second));
}

bool SameName(const std::string& first, const std::string& second)
{
    return Trimmed(first) == Trimmed(second);
}

std::string OpenSslReason()
{
    const unsigned long error = ERR_peek_last_error();
    std::string text;
    if (error != 0)
    {
        char buffer[256] = {};
        ERR_error_string_n(error, buffer, sizeof buffer);
        text = buffer;
    }
    ERR_clear_error();
    return text;
}
} // namespace cpapi
