// SHA-256 (FIPS 180-4), one-shot and in steps, and the digest of a login
// password of another authorisation system that the user card sends in
// place of the password.
#pragma once

#include <cstddef>
#include <cstdint>

struct evp_md_ctx_st;

namespace korrin
{
inline constexpr std::size_t SHA256_SIZE = 32;

// Over libcrypto's digest, so the client hashes with the same tested code
// as the rest of its cryptography.
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void Init();
    void Update(const void* data, std::size_t length);
    // Writes the 32 digest bytes; the object must be initialised again
    // before further use.
    void Final(std::uint8_t out[SHA256_SIZE]);

private:
    ::evp_md_ctx_st* m_context;
};

void Sha256Digest(const void* data, std::size_t length, std::uint8_t out[SHA256_SIZE]);

// The 64 upper-case hexadecimal characters of the iterated digest of the
// password (its first 255 characters) into out, zero-filled first; false
// when out has no room for 64 characters and the terminating zero.
bool LoginPasswordDigest(const char* password, char* out, std::size_t outSize);
} // namespace korrin
