// The OpenSSL primitives the key-proof provider is built from.
#pragma once

#include "Common.h"

#include <openssl/modes.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace secprov
{

struct Span
{
    const uint8_t* data;
    std::size_t size;
};

constexpr std::size_t kSha256Size = 32;
constexpr std::size_t kX25519Size = 32;
constexpr std::size_t kAeadKeySize = 32;
constexpr std::size_t kAeadIvSize = 12;
constexpr std::size_t kAeadTagSize = 16;

// SHA-256 of the parts joined.
SecureBytes Sha256(std::initializer_list<Span> parts);

// HKDF-SHA256 (extract and expand). Empty result on failure.
SecureBytes Hkdf(const SecureBytes& secret, const SecureBytes& salt, std::string_view info, std::size_t size);

SecureBytes HmacSha256(const SecureBytes& key, const SecureBytes& data);

// A fresh X25519 key pair; publicKey receives its 32 public bytes.
PKey NewX25519(SecureBytes& publicKey, std::string& error);

// The shared secret of our X25519 key and the peer's public bytes. Fails on
// a peer key of low order (all-zero secret).
bool X25519Shared(EVP_PKEY* own, const uint8_t* peerPublic, SecureBytes& shared, std::string& error);

// Key types accepted as client keys: Ed25519, Ed448, RSA of 2048 bits or
// more (PSS), EC (ECDSA). Empty error when acceptable.
std::string CheckSigningKey(EVP_PKEY* key);

// Signs or verifies message with the key's scheme (see CheckSigningKey).
bool SignMessage(EVP_PKEY* key, const SecureBytes& message, SecureBytes& signature, std::string& error);
bool VerifyMessage(EVP_PKEY* key, const SecureBytes& message, const uint8_t* signature, std::size_t size);

// DER SubjectPublicKeyInfo of a key.
SecureBytes PublicKeyDer(EVP_PKEY* key);

// AES-256-GCM under one key in one direction. The cipher is fetched and
// keyed once, when the session's keys are known; each message then sets
// only its nonce. Short messages (requests, replies, notices: nearly all
// of them) go through the library's GCM mode over a keyed AES block
// context, which costs a handful of calls and no parameter lookups per
// message; longer ones go through the whole-message GCM context, whose
// fused code is faster per byte. Both give the same bytes.
// Calls on one object are serialised by its owner (the context lock).
class AeadCipher
{
public:
    enum Direction
    {
        Seal,
        Open
    };

    // Messages up to this many bytes take the short road.
    static constexpr std::size_t kShortAtMost = 1024;

    // Keys the cipher; false (with the reason queued in OpenSSL) when it
    // cannot be set up. Key bytes are kept only inside the cipher contexts,
    // which OpenSSL wipes when they are freed.
    bool SetKey(const SecureBytes& key, Direction direction);
    bool Keyed() const { return ctx_ != nullptr; }

    // Seal writes size + 16 bytes (ciphertext, tag) to out.
    bool SealMessage(const uint8_t* nonce, const uint8_t* aad, std::size_t aadSize, const uint8_t* plain,
                     std::size_t size, uint8_t* out);
    // Open reads size bytes of ciphertext followed by the 16-byte tag;
    // writes size bytes of plaintext. False when the tag does not match
    // (out is wiped); the cipher stays usable for the next message.
    bool OpenMessage(const uint8_t* nonce, const uint8_t* aad, std::size_t aadSize, const uint8_t* cipher,
                     std::size_t size, uint8_t* out);

    // The AES block context under the short road's mode, and whether one
    // of its calls failed during the current message (the mode's callbacks
    // cannot say so themselves).
    // The key stream of the current short message is made in one call
    // before the mode runs (the tag's mask and every counter block it will
    // ask for); the mode's callbacks find their blocks in it by counter and
    // fall back to the block context for anything else. Wiped after each
    // message.
    struct Blocks
    {
        static constexpr std::size_t kStreamBlocks = kShortAtMost / 16 + 1;
        CipherCtx ctx;
        bool failed = false;
        // The first 12 bytes of every counter block of the message.
        uint8_t prefix[12] = {};
        // Blocks made: block k is the encryption of the counter block whose
        // last 32 bits are k + 1.
        std::size_t made = 0;
        uint8_t stream[kStreamBlocks * 16] = {};
    };

private:
    struct GcmDeleter
    {
        void operator()(GCM128_CONTEXT* p) const { CRYPTO_gcm128_release(p); }
    };

    bool ShortSeal(const uint8_t* nonce, const uint8_t* aad, std::size_t aadSize, const uint8_t* plain,
                   std::size_t size, uint8_t* out);
    bool ShortOpen(const uint8_t* nonce, const uint8_t* aad, std::size_t aadSize, const uint8_t* cipher,
                   std::size_t size, uint8_t* out);

    CipherCtx ctx_;
    // Declared after blocks_: the mode keeps a pointer to it.
    std::unique_ptr<Blocks> blocks_;
    std::unique_ptr<GCM128_CONTEXT, GcmDeleter> gcm_;
    Direction direction_ = Seal;
};

} // namespace secprov
