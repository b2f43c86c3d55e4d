/*
 * Computes SHA-256 and, on top of it, the repeated, hex-encoded digest of a login password. Update
 * gathers input in a 64-byte buffer and passes each full one to Block, which mixes it into the
 * eight state words; Final pads the rest and writes the result. The calls must run Init, Update as
 * often as needed, then Final, because Final doesn't reset the state.
 */
#include "Sha256.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace korrin
{
namespace
{
// Block adds the entry whose index equals the round number, so the order matters as much as the
// values.
constexpr std::uint32_t K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must stay between 1 and 31, because a shift by 32 bits is undefined for this type.
constexpr std::uint32_t Rotr(std::uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

// Round 1 hashes the password, every further round the previous digest.
constexpr int DIGEST_ROUNDS = 10037;
// Longer passwords are cut, so two that differ only after byte 255 give the same digest.
constexpr std::size_t PASSWORD_LIMIT = 255;
} // namespace

void Sha256::Init()
{
    static constexpr std::uint32_t initial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::memcpy(m_state, initial, sizeof m_state);
    m_length = 0;
    m_filled = 0;
}

void Sha256::Block(const std::uint8_t* block)
{
    std::uint32_t w[64];
    // Words are read big-endian whatever the machine's byte order: bytes 61 62 63 80 become
    // 0x61626380.
    for (int i = 0; i < 16; ++i)
        w[i] = (std::uint32_t(block[4 * i]) << 24) | (std::uint32_t(block[4 * i + 1]) << 16) |
               (std::uint32_t(block[4 * i + 2]) << 8) | std::uint32_t(block[4 * i + 3]);
    // The other 48 words are derived from earlier ones, and the sums are meant to wrap modulo
    // 2^32.
    for (int i = 16; i < 64; ++i)
    {
        const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    std::uint32_t e = m_state[4], f = m_state[5], g = m_state[6], h = m_state[7];
    for (int i = 0; i < 64; ++i)
    {
        const std::uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i];
        const std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding to the old state, rather than replacing it, chains each block to those before it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    m_state[4] += e;
    m_state[5] += f;
    m_state[6] += g;
    m_state[7] += h;
}

// Input may come in pieces of any size: 70 bytes on an empty buffer hash one block and leave 6
// waiting. On return m_filled is below 64, which Final relies on.
void Sha256::Update(const void* data, std::size_t length)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_length += length;
    while (length > 0)
    {
        const std::size_t take = std::min(length, sizeof m_buffer - m_filled);
        std::memcpy(m_buffer + m_filled, bytes, take);
        m_filled += take;
        bytes += take;
        length -= take;
        if (m_filled == sizeof m_buffer)
        {
            Block(m_buffer);
            m_filled = 0;
        }
    }
}

void Sha256::Final(std::uint8_t out[SHA256_SIZE])
{
    const std::uint64_t bits = m_length * 8;
    // There is always room for this marker byte, as a full buffer has already been hashed.
    m_buffer[m_filled++] = 0x80;
    // The last 8 bytes of the final block hold the bit length. A 55-byte message fills 56 bytes
    // with its marker and fits; a 56-byte one reaches 57 and needs an extra block.
    if (m_filled > 56)
    {
        std::memset(m_buffer + m_filled, 0, sizeof m_buffer - m_filled);
        Block(m_buffer);
        m_filled = 0;
    }
    std::memset(m_buffer + m_filled, 0, 56 - m_filled);
    for (int i = 0; i < 8; ++i)
        m_buffer[56 + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    Block(m_buffer);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] = static_cast<std::uint8_t>(m_state[i] >> (24 - 8 * j));
}

void Sha256Digest(const void* data, std::size_t length, std::uint8_t out[SHA256_SIZE])
{
    Sha256 hash;
    hash.Update(data, length);
    hash.Final(out);
}

// Returns false, leaving out untouched, if the buffer can't hold 64 hex digits and the terminator.
// A null password is hashed as an empty one.
bool LoginPasswordDigest(const char* password, char* out, std::size_t outSize)
{
    if (out == nullptr || outSize < 2 * SHA256_SIZE + 1)
        return false;
    std::memset(out, 0, outSize);
    // Zero-filled with one spare byte, so the copy stays terminated even when strncpy stops at the
    // limit.
    char copy[PASSWORD_LIMIT + 1] = {};
    if (password != nullptr)
        std::strncpy(copy, password, PASSWORD_LIMIT);
    std::uint8_t digest[SHA256_SIZE];
    Sha256Digest(copy, std::strlen(copy), digest);
    // Input and output may be the same array, since Update has copied the bytes before Final
    // writes. Changing the number of rounds changes every digest.
    for (int round = 2; round <= DIGEST_ROUNDS; ++round)
        Sha256Digest(digest, sizeof digest, digest);
    // The password leaves no copy behind on the stack.
    volatile char* wipe = copy;
    // Writing through a volatile pointer keeps the compiler from dropping these stores as dead.
    for (std::size_t i = 0; i < sizeof copy; ++i)
        wipe[i] = 0;
    // Each call writes two uppercase digits and a terminator that the next call overwrites; the
    // last one lands at index 64.
    for (std::size_t i = 0; i < SHA256_SIZE; ++i)
        std::snprintf(out + 2 * i, 3, "%02X", digest[i]);
    return true;
}
} // namespace korrin
