// Salted keys of log-on credentials through OpenSSL.
#include "CredentialHash.h"

#include "Utils/StringUtils.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>

namespace
{
// Turns a credential into a salted key text and later checks a typed credential against such a
// text. Make and Matches both go through Derive, which folds letter case first, so folding, hash
// function and key length have to stay the same for stored keys to keep matching. The iteration
// count and the salt travel in the text, and Matches reads them back from there.
constexpr char kPrefix[] = "|pbkdf2-sha256|";
// sizeof counts the terminating zero, so 16 - 1 leaves the 15 characters that precede the count.
constexpr std::size_t kPrefixLength = sizeof kPrefix - 1;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kKeyBytes = 32;
// Iterations of new keys. A stored key names its own count, so raising it
// later leaves stored keys valid.
constexpr int kIterations = 100000;
// A stored count above this is no key of ours: checking it would only tie
// up the log-on thread.
constexpr long kMaxIterations = 10000000;

// Only A to Z change, whatever the locale: "PaSS1" becomes "pass1", and bytes of other alphabets
// stay as they are.
std::string Folded(const std::string& text)
{
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

bool Derive(const std::string& credential, const unsigned char* salt, std::size_t saltSize, int iterations,
            unsigned char* key, std::size_t keySize)
{
    const std::string folded = Folded(credential);
    const int ok = PKCS5_PBKDF2_HMAC(folded.data(), static_cast<int>(folded.size()), salt, static_cast<int>(saltSize),
                                     iterations, EVP_sha256(), static_cast<int>(keySize), key);
    return ok == 1;
}
} // namespace

namespace CredentialHash
{
std::string Make(const std::string& credential)
{
    unsigned char salt[kSaltBytes];
    unsigned char key[kKeyBytes];
    // The salt must be filled before Derive reads it; the short circuit skips Derive when
    // RAND_bytes fails.
    if (RAND_bytes(salt, sizeof salt) != 1 || !Derive(credential, salt, sizeof salt, kIterations, key, sizeof key))
        return std::string();
    std::string stored = kPrefix + std::to_string(kIterations) + "|" + Library::Utils::BytesToHex(salt, sizeof salt) +
                         "|" + Library::Utils::BytesToHex(key, sizeof key);
    OPENSSL_cleanse(key, sizeof key);
    return stored;
}

bool IsHashed(const std::string& stored)
{
    return stored.compare(0, kPrefixLength, kPrefix) == 0;
}

bool Matches(const std::string& credential, const std::string& stored)
{
    if (!IsHashed(stored))
        return false;
    // The search starts behind the prefix, whose own '|' would be found otherwise. With a count of
    // 100000 it stops at index 21, and the count is the 6 characters from 15.
    const std::size_t saltStart = stored.find('|', kPrefixLength);
    if (saltStart == std::string::npos)
        return false;
    const std::size_t keyStart = stored.find('|', saltStart + 1);
    if (keyStart == std::string::npos)
        return false;
    const std::string count = stored.substr(kPrefixLength, saltStart - kPrefixLength);
    char* end = nullptr;
    const long iterations = std::strtol(count.c_str(), &end, 10);
    // A count too large for long comes back from strtol as LONG_MAX or LONG_MIN, which the range
    // test refuses; "100x" fails on *end.
    if (count.empty() || *end != '\0' || iterations < 1 || iterations > kMaxIterations)
        return false;
    const std::string salt = Library::Utils::HexToBytes(stored.substr(saltStart + 1, keyStart - saltStart - 1));
    const std::string expected = Library::Utils::HexToBytes(stored.substr(keyStart + 1));
    // The comparison below reads 32 bytes of expected, so its size is settled first.
    if (salt.empty() || expected.size() != kKeyBytes)
        return false;
    unsigned char key[kKeyBytes];
    // CRYPTO_memcmp takes the same time wherever the first difference lies.
    const bool matched = Derive(credential, reinterpret_cast<const unsigned char*>(salt.data()), salt.size(),
                                static_cast<int>(iterations), key, sizeof key) &&
                         CRYPTO_memcmp(key, expected.data(), sizeof key) == 0;
    OPENSSL_cleanse(key, sizeof key);
    return matched;
}
} // namespace CredentialHash
