#include "common/Sha256.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

namespace korrin
{
namespace
{
// Round 1 hashes the password, every further round the previous digest.
constexpr int DIGEST_ROUNDS = 10037;
constexpr std::size_t PASSWORD_LIMIT = 255;
} // namespace

Sha256::Sha256() : m_context(EVP_MD_CTX_new())
{
    if (m_context == nullptr)
        throw std::bad_alloc();
    Init();
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(m_context);
}

void Sha256::Init()
{
    if (EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
}

void Sha256::Update(const void* data, std::size_t length)
{
    if (length != 0 && EVP_DigestUpdate(m_context, data, length) != 1)
        throw std::runtime_error("SHA-256 update failed");
}

void Sha256::Final(std::uint8_t out[SHA256_SIZE])
{
    unsigned size = 0;
    if (EVP_DigestFinal_ex(m_context, out, &size) != 1 || size != SHA256_SIZE)
        throw std::runtime_error("SHA-256 final failed");
}

void Sha256Digest(const void* data, std::size_t length, std::uint8_t out[SHA256_SIZE])
{
    Sha256 hash;
    hash.Update(data, length);
    hash.Final(out);
}

bool LoginPasswordDigest(const char* password, char* out, std::size_t outSize)
{
    if (out == nullptr || outSize < 2 * SHA256_SIZE + 1)
        return false;
    std::memset(out, 0, outSize);
    char copy[PASSWORD_LIMIT + 1] = {};
    if (password != nullptr)
        std::strncpy(copy, password, PASSWORD_LIMIT);
    std::uint8_t digest[SHA256_SIZE];
    Sha256Digest(copy, std::strlen(copy), digest);
    for (int round = 2; round <= DIGEST_ROUNDS; ++round)
        Sha256Digest(digest, sizeof digest, digest);
    // The password leaves no copy behind on the stack.
    volatile char* wipe = copy;
    for (std::size_t i = 0; i < sizeof copy; ++i)
        wipe[i] = 0;
    for (std::size_t i = 0; i < SHA256_SIZE; ++i)
        std::snprintf(out + 2 * i, 3, "%02X", digest[i]);
    return true;
}
} // namespace korrin
