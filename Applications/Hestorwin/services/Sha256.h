// SHA-256 (FIPS 180-4) of byte strings: a running state that is fed bytes
// in slices of any size, and a one-shot hash.
//
// The state is a plain record the caller owns; nothing is allocated and no
// lock is taken, so any number of threads may hash at once, each with its
// own state. sha256_final() leaves the state reset to its initial value, so
// the same state can start the next hash at once.
//
// Full 64-byte blocks are processed by OpenSSL's block function, which picks
// the fastest code for this processor. Our own portable code and our own
// code on the processor's SHA instructions stay beside it, so the tests can
// hold the three against each other.
#pragma once

#include <cstddef>
#include <cstdint>

struct sha256_t
{
    // The eight hash words H0..H7.
    std::uint32_t state[8];
    // Bytes fed so far (the message length).
    std::uint64_t count;
    // The bytes of the current, not yet full block.
    std::uint8_t buffer[64];
};

constexpr std::size_t SHA256_DIGEST_SIZE = 32;

// Sets the initial hash words and an empty message.
void sha256_init(sha256_t* ctx);
// Feeds size bytes; data may be null when size is 0.
void sha256_update(sha256_t* ctx, const std::uint8_t* data, std::size_t size);
// Pads the message, writes the 32-byte digest (hash words big-endian) and
// resets the state as sha256_init() does.
void sha256_final(sha256_t* ctx, std::uint8_t digest[SHA256_DIGEST_SIZE]);
// init, update and final in one call.
void sha256_hash(const std::uint8_t* data, std::size_t size, std::uint8_t digest[SHA256_DIGEST_SIZE]);

namespace sha256_detail
{
// Block functions: process blocks * 64 bytes into the hash words. Exposed
// so that tests can hold the two implementations against each other.
void ProcessBlocksPortable(std::uint32_t state[8], const std::uint8_t* data, std::size_t blocks);
// OpenSSL's block function on the same hash words; the one in use.
void ProcessBlocksOpenSsl(std::uint32_t state[8], const std::uint8_t* data, std::size_t blocks);
// Only when HaveShaInstructions() is true.
void ProcessBlocksSha(std::uint32_t state[8], const std::uint8_t* data, std::size_t blocks);
// True when this processor (and this build) has the SHA instructions.
bool HaveShaInstructions();
} // namespace sha256_detail
