/*
 * Wraps OpenSSL for hashing, key derivation, X25519 agreement, signatures and AES-256-GCM
 * messages. The free functions keep no state between calls. AeadCipher holds a key: SetKey must
 * succeed first and fixes one direction, then SealMessage or OpenMessage handles messages, each
 * with its nonce. Short messages have their counter blocks encrypted in one batch, which
 * CRYPTO_gcm128 reads through callbacks; longer ones go through EVP. Both ways put the tag right
 * behind the ciphertext. Message calls change the object's contexts, so one object serves one call
 * at a time.
 */
#include "Crypto.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstring>

namespace secprov
{
namespace
{

// EVP update calls take int lengths; larger inputs go in chunks.
constexpr std::size_t kChunk = std::size_t(1) << 30;

// The Edwards schemes hash inside the signature itself, so PrepareSignature must give them no
// digest.
bool IsEdwards(EVP_PKEY* key)
{
    int id = EVP_PKEY_get_base_id(key);
    return id == EVP_PKEY_ED25519 || id == EVP_PKEY_ED448;
}

// Shared by signing and verifying, so that both sides agree on digest and padding. pctx belongs to
// md and must not be freed here.
bool PrepareSignature(EVP_MD_CTX* md, EVP_PKEY* key, bool sign)
{
    EVP_PKEY_CTX* pctx = nullptr;
    const EVP_MD* digest = IsEdwards(key) ? nullptr : EVP_sha256();
    int ok = sign ? EVP_DigestSignInit(md, &pctx, digest, nullptr, key)
                  : EVP_DigestVerifyInit(md, &pctx, digest, nullptr, key);
    if (ok != 1)
    {
        return false;
    }
    if (EVP_PKEY_get_base_id(key) == EVP_PKEY_RSA)
    {
        // PSS with a salt as long as the digest, 32 bytes for SHA-256. A verifier set to another
        // padding or salt length would reject the signature.
        if (EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PSS_PADDING) != 1 ||
            EVP_PKEY_CTX_set_rsa_pss_saltlen(pctx, RSA_PSS_SALTLEN_DIGEST) != 1)
        {
            return false;
        }
    }
    return true;
}

} // namespace

// Hashes the parts in order as one stream, without separators: "ab","c" and "a","bc" give the same
// digest, so a caller to whom the boundaries matter must encode them in the parts. An empty result
// means failure.
SecureBytes Sha256(std::initializer_list<Span> parts)
{
    MdCtx md(EVP_MD_CTX_new());
    SecureBytes digest(kSha256Size);
    unsigned int size = 0;
    bool ok = md && EVP_DigestInit_ex(md.get(), EVP_sha256(), nullptr) == 1;
    for (const Span& part : parts)
    {
        ok = ok && EVP_DigestUpdate(md.get(), part.data, part.size) == 1;
    }
    ok = ok && EVP_DigestFinal_ex(md.get(), digest.data(), &size) == 1;
    if (!ok || size != kSha256Size)
    {
        return {};
    }
    return digest;
}

SecureBytes Hkdf(const SecureBytes& secret, const SecureBytes& salt, std::string_view info, std::size_t size)
{
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
    if (kdf == nullptr)
    {
        return {};
    }
    EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
    // The context holds its own reference, so the fetched KDF can be released at once.
    EVP_KDF_free(kdf);
    if (ctx == nullptr)
    {
        return {};
    }
    char digest[] = "SHA256";
    // The constructors take non-const pointers, hence the casts; the derivation only reads these
    // buffers. Size 0 for the digest name means that its length is taken from the terminator. HKDF
    // with SHA-256 yields at most 255 * 32 = 8160 bytes; asking for more fails and gives an empty
    // result.
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<uint8_t*>(secret.data()), secret.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<uint8_t*>(salt.data()), salt.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(info.data()), info.size()),
        OSSL_PARAM_construct_end(),
    };
    SecureBytes out(size);
    bool ok = EVP_KDF_derive(ctx, out.data(), out.size(), params) == 1;
    EVP_KDF_CTX_free(ctx);
    if (!ok)
    {
        return {};
    }
    return out;
}

SecureBytes HmacSha256(const SecureBytes& key, const SecureBytes& data)
{
    SecureBytes mac(kSha256Size);
    unsigned int size = 0;
    if (HMAC(EVP_sha256(), key.data(), int(key.size()), data.data(), data.size(), mac.data(), &size) == nullptr ||
        size != kSha256Size)
    {
        return {};
    }
    return mac;
}

PKey NewX25519(SecureBytes& publicKey, std::string& error)
{
    PKey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "X25519"));
    // Sized before the key is checked, so after a failure publicKey still has its full length; the
    // null return is what tells the caller.
    publicKey.assign(kX25519Size, 0);
    std::size_t size = publicKey.size();
    if (!key || EVP_PKEY_get_raw_public_key(key.get(), publicKey.data(), &size) != 1 || size != kX25519Size)
    {
        error = WithOpenSslReason("Cannot make an ephemeral key");
        return nullptr;
    }
    return key;
}

bool X25519Shared(EVP_PKEY* own, const uint8_t* peerPublic, SecureBytes& shared, std::string& error)
{
    // peerPublic must point to kX25519Size bytes; no length is passed that could be checked.
    PKey peer(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, peerPublic, kX25519Size));
    PKeyCtx ctx(EVP_PKEY_CTX_new(own, nullptr));
    shared.assign(kX25519Size, 0);
    std::size_t size = shared.size();
    if (!peer || !ctx || EVP_PKEY_derive_init(ctx.get()) != 1 || EVP_PKEY_derive_set_peer(ctx.get(), peer.get()) != 1 ||
        EVP_PKEY_derive(ctx.get(), shared.data(), &size) != 1 || size != kX25519Size)
    {
        TakeOpenSslErrors();
        error = "The peer's ephemeral key is not usable";
        return false;
    }
    // A peer key of low order gives an all-zero secret whatever our own key is, so that result is
    // refused. Every byte is folded in before the single test, so the loop does not stop at a
    // place that depends on the secret.
    uint8_t any = 0;
    for (uint8_t b : shared)
    {
        any |= b;
    }
    if (any == 0)
    {
        error = "The peer's ephemeral key is not usable";
        return false;
    }
    return true;
}

// Answers an empty text when the key may be used, otherwise the reason for refusing it. An RSA key
// of exactly 2048 bits passes.
std::string CheckSigningKey(EVP_PKEY* key)
{
    switch (EVP_PKEY_get_base_id(key))
    {
    case EVP_PKEY_ED25519:
    case EVP_PKEY_ED448:
    case EVP_PKEY_EC:
        return {};
    case EVP_PKEY_RSA:
        if (EVP_PKEY_get_bits(key) < 2048)
        {
            return "RSA keys need at least 2048 bits";
        }
        return {};
    default:
        return "Unsupported key type (use Ed25519, Ed448, EC or RSA)";
    }
}

bool SignMessage(EVP_PKEY* key, const SecureBytes& message, SecureBytes& signature, std::string& error)
{
    MdCtx md(EVP_MD_CTX_new());
    std::size_t size = 0;
    // The first EVP_DigestSign has no output buffer and only asks for the largest size. The
    // one-shot call is used because the Edwards schemes do not take a message in pieces.
    if (!md || !PrepareSignature(md.get(), key, true) ||
        EVP_DigestSign(md.get(), nullptr, &size, message.data(), message.size()) != 1)
    {
        error = WithOpenSslReason("Cannot sign with the key");
        return false;
    }
    signature.assign(size, 0);
    if (EVP_DigestSign(md.get(), signature.data(), &size, message.data(), message.size()) != 1)
    {
        error = WithOpenSslReason("Cannot sign with the key");
        return false;
    }
    // The second call stores the real size. An EC signature is DER and varies in length: for P-256
    // the room is 72 bytes, but often 70 or 71 are used.
    signature.resize(size);
    return true;
}

bool VerifyMessage(EVP_PKEY* key, const SecureBytes& message, const uint8_t* signature, std::size_t size)
{
    MdCtx md(EVP_MD_CTX_new());
    // Compared with 1 because OpenSSL may answer a negative value for an error, which would
    // otherwise count as true. A malformed signature and a wrong one both end as false.
    bool ok = md && PrepareSignature(md.get(), key, false) &&
              EVP_DigestVerify(md.get(), signature, size, message.data(), message.size()) == 1;
    TakeOpenSslErrors();
    return ok;
}

SecureBytes PublicKeyDer(EVP_PKEY* key)
{
    int size = i2d_PUBKEY(key, nullptr);
    if (size <= 0)
    {
        return {};
    }
    SecureBytes der(std::size_t(size), 0);
    // i2d_PUBKEY moves the pointer it is given past the bytes written, so it gets a copy. The call
    // with null above only measured the size.
    uint8_t* p = der.data();
    if (i2d_PUBKEY(key, &p) != size)
    {
        return {};
    }
    return der;
}

namespace
{

uint32_t CounterOf(const unsigned char block[16])
{
    // The counter is the last four bytes, big-endian: 00 00 01 02 is 258.
    return uint32_t(block[12]) << 24 | uint32_t(block[13]) << 16 | uint32_t(block[14]) << 8 | block[15];
}

void PutCounter(unsigned char block[16], uint32_t counter)
{
    block[12] = uint8_t(counter >> 24);
    block[13] = uint8_t(counter >> 16);
    block[14] = uint8_t(counter >> 8);
    block[15] = uint8_t(counter);
}

// The place in the prepared key stream of count counter blocks from the
// one given, or null when they were not all prepared.
const unsigned char* Prepared(const AeadCipher::Blocks& keyed, const unsigned char first[16], std::size_t count)
{
    const uint32_t counter = CounterOf(first);
    // The stream starts at counter 1, so counter c lies at block c - 1. A 40-byte message has 4
    // blocks prepared; its two whole blocks start at counter 2, need 2 - 1 + 2 = 3 of them and are
    // found at offset 16. Counter 0 is turned away before the subtraction could wrap, and the
    // prefix test keeps a stream from serving another nonce.
    if (counter == 0 || std::size_t(counter) - 1 + count > keyed.made || std::memcmp(first, keyed.prefix, 12) != 0)
    {
        return nullptr;
    }
    return keyed.stream + 16 * (std::size_t(counter) - 1);
}

// out = in ^ stream over whole blocks; in and out may be the same bytes.
void XorBlocks(const unsigned char* in, const unsigned char* stream, unsigned char* out, std::size_t blocks)
{
    for (std::size_t i = 0; i < blocks; ++i, in += 16, stream += 16, out += 16)
    {
        uint64_t a[2], b[2];
        // Both blocks are loaded before out is written, which is what lets in and out be the same
        // bytes; memcpy also lifts any need for alignment.
        std::memcpy(a, in, 16);
        std::memcpy(b, stream, 16);
        a[0] ^= b[0];
        a[1] ^= b[1];
        std::memcpy(out, a, 16);
    }
}

// One AES block under the session key, for the mode's own use (the hash
// key when keyed, the tag's mask per message, a short last block): taken
// from the message's prepared key stream when it is there.
void EncryptBlock(const unsigned char in[16], unsigned char out[16], const void* key)
{
    // The mode hands back as key the Blocks object given to CRYPTO_gcm128_new. The const is cast
    // away because encrypting changes its context and its failed flag.
    auto* blocks = static_cast<AeadCipher::Blocks*>(const_cast<void*>(key));
    if (const unsigned char* made = Prepared(*blocks, in, 1))
    {
        std::memcpy(out, made, 16);
        return;
    }
    int n = 0;
    if (EVP_EncryptUpdate(blocks->ctx.get(), out, &n, in, 16) != 1 || n != 16)
    {
        // The callback cannot return an error, so the flag carries it to SetKey, ShortSeal and
        // ShortOpen, which test it.
        blocks->failed = true;
    }
}

// Counter mode over whole blocks: the counter blocks (the last 32 bits of
// ivec counting up big-endian, wrapping in those bits as GCM's counter
// does) come from the prepared key stream, or are encrypted in one call
// per batch, then laid over the input. ivec itself is left alone: the
// mode moves its counter on.
void EncryptCounters(const unsigned char* in, unsigned char* out, size_t blocks, const void* key,
                     const unsigned char ivec[16])
{
    auto* keyed = static_cast<AeadCipher::Blocks*>(const_cast<void*>(key));
    if (const unsigned char* made = Prepared(*keyed, ivec, blocks))
    {
        XorBlocks(in, made, out, blocks);
        return;
    }
    constexpr std::size_t kBatch = 64;
    unsigned char stream[kBatch * 16];
    uint32_t counter = CounterOf(ivec);
    std::size_t used = 0;
    while (blocks > 0)
    {
        // 100 blocks go as batches of 64 and 36.
        const std::size_t batch = blocks < kBatch ? blocks : kBatch;
        for (std::size_t i = 0; i < batch; ++i, ++counter)
        {
            unsigned char* block = stream + 16 * i;
            // The twelve nonce bytes stay as they are; only the counter moves, so after 0xFFFFFFFF
            // comes 0 without a carry into the nonce.
            std::memcpy(block, ivec, 12);
            PutCounter(block, counter);
        }
        const int bytes = int(batch * 16);
        int n = 0;
        if (EVP_EncryptUpdate(keyed->ctx.get(), stream, &n, stream, bytes) != 1 || n != bytes)
        {
            // The loop runs on after a failure; the callers see the flag and wipe the output.
            keyed->failed = true;
        }
        XorBlocks(in, stream, out, batch);
        in += bytes;
        out += bytes;
        blocks -= batch;
        // Remembers the largest batch, so the wipe covers just the part of the buffer that was
        // written.
        used = std::max(used, std::size_t(bytes));
    }
    // The key stream over a known ciphertext is the plaintext.
    OPENSSL_cleanse(stream, used);
}

// Encrypts, in one call, the counter blocks a message of size bytes under
// a 12-byte nonce takes: the first (the tag's mask) and one for each block
// of the message. Without them (the call failed) the mode's callbacks make
// each on their own.
void PrepareStream(AeadCipher::Blocks& keyed, const uint8_t* nonce, std::size_t size)
{
    // A partial last block counts as a whole one: size 0 takes 1 block, 16 takes 2 and 17 takes 3.
    // A stream that does not fit is not prepared; made must be 0 on entry, as WipeStream leaves
    // it, so that Prepared then finds nothing.
    const std::size_t count = 1 + (size + 15) / 16;
    if (count > AeadCipher::Blocks::kStreamBlocks)
    {
        return;
    }
    for (std::size_t k = 0; k < count; ++k)
    {
        unsigned char* block = keyed.stream + 16 * k;
        std::memcpy(block, nonce, 12);
        // With a 12-byte nonce GCM starts at counter 1, which masks the tag; the message itself
        // starts at counter 2.
        PutCounter(block, uint32_t(k + 1));
    }
    const int bytes = int(count * 16);
    int n = 0;
    if (EVP_EncryptUpdate(keyed.ctx.get(), keyed.stream, &n, keyed.stream, bytes) != 1 || n != bytes)
    {
        ERR_clear_error();
        OPENSSL_cleanse(keyed.stream, std::size_t(bytes));
        return;
    }
    // Set only after the encryption succeeded, since made is what opens the stream to Prepared.
    std::memcpy(keyed.prefix, nonce, 12);
    keyed.made = count;
}

// What the message's key stream was, gone.
void WipeStream(AeadCipher::Blocks& keyed)
{
    OPENSSL_cleanse(keyed.stream, 16 * keyed.made);
    keyed.made = 0;
}

} // namespace

bool AeadCipher::SetKey(const SecureBytes& key, Direction direction)
{
    direction_ = direction;
    // gcm_ goes first because it holds a pointer to the object in blocks_. The old key is dropped
    // before the new one is looked at, so after a failed SetKey ctx_ is null and both message
    // calls answer false.
    gcm_.reset();
    blocks_.reset();
    ctx_.reset();
    if (key.size() != kAeadKeySize)
    {
        return false;
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
    int enc = direction == Seal ? 1 : 0;
    // The cipher comes first, then the nonce length, then the key. Later calls pass only a nonce
    // and keep this key setup.
    bool ok = ctx && cipher != nullptr && EVP_CipherInit_ex(ctx.get(), cipher, nullptr, nullptr, nullptr, enc) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, int(kAeadIvSize), nullptr) == 1 &&
              EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, key.data(), nullptr, enc) == 1;
    EVP_CIPHER_free(cipher);
    if (!ok)
    {
        return false;
    }
    ctx_ = std::move(ctx);

    // The short road; without it every message takes the long one.
    auto blocks = std::make_unique<Blocks>();
    blocks->ctx.reset(EVP_CIPHER_CTX_new());
    EVP_CIPHER* ecb = EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr);
    // Set up for encryption in both directions, because counter mode encrypts its counter blocks
    // even when opening a message. Padding is off, as only whole blocks are passed and no final
    // call is made.
    bool blocksOk = blocks->ctx && ecb != nullptr &&
                    EVP_EncryptInit_ex2(blocks->ctx.get(), ecb, key.data(), nullptr, nullptr) == 1 &&
                    EVP_CIPHER_CTX_set_padding(blocks->ctx.get(), 0) == 1;
    EVP_CIPHER_free(ecb);
    // Creating the context already calls EncryptBlock for the hash key, so failed can be set
    // before the first message. Moving the unique_ptr below leaves the object at the same address,
    // and the pointer kept by the mode stays valid.
    GCM128_CONTEXT* gcm = blocksOk ? CRYPTO_gcm128_new(blocks.get(), EncryptBlock) : nullptr;
    if (gcm != nullptr && !blocks->failed)
    {
        blocks_ = std::move(blocks);
        gcm_.reset(gcm);
    }
    else
    {
        // Still a success for the caller: with gcm_ null, SealMessage and OpenMessage use ctx_ for
        // all sizes.
        CRYPTO_gcm128_release(gcm);
        ERR_clear_error();
    }
    return true;
}

bool AeadCipher::ShortSeal(const uint8_t* nonce, const uint8_t* aad, std::size_t aadSize, const uint8_t* plain,
                           std::size_t size, uint8_t* out)
{
    GCM128_CONTEXT* gcm = gcm_.get();
    blocks_->failed = false;
    // Must come before setiv, which encrypts the first counter block for the tag's mask and takes
    // it from this stream.
    PrepareStream(*blocks_, nonce, size);
    CRYPTO_gcm128_setiv(gcm, nonce, kAeadIvSize);
    const bool sealed = CRYPTO_gcm128_aad(gcm, aad, aadSize) == 0 &&
                        CRYPTO_gcm128_encrypt_ctr32(gcm, plain, out, size, EncryptCounters) == 0;
    // The mask is already inside the mode's context, so the tag below no longer needs the stream.
    WipeStream(*blocks_);
    if (!sealed)
    {
        OPENSSL_cleanse(out, size);
        return false;
    }
    CRYPTO_gcm128_tag(gcm, out + size, kAeadTagSize);
    // Tested only now, so that a failure in any callback since the reset above counts. The tag is
    // wiped too, as it may rest on a wrong mask.
    if (blocks_->failed)
    {
        OPENSSL_cleanse(out, size + kAeadTagSize);
        return false;
    }
    return true;
}

bool AeadCipher::ShortOpen(const uint8_t* nonce, const uint8_t* aad, std::size_t aadSize, const uint8_t* cipher,
                           std::size_t size, uint8_t* out)
{
    GCM128_CONTEXT* gcm = gcm_.get();
    uint8_t tag[kAeadTagSize];
    // cipher must hold size + kAeadTagSize bytes. The tag is copied before anything is written to
    // out.
    std::memcpy(tag, cipher + size, kAeadTagSize);
    blocks_->failed = false;
    PrepareStream(*blocks_, nonce, size);
    CRYPTO_gcm128_setiv(gcm, nonce, kAeadIvSize);
    const bool opened = CRYPTO_gcm128_aad(gcm, aad, aadSize) == 0 &&
                        CRYPTO_gcm128_decrypt_ctr32(gcm, cipher, out, size, EncryptCounters) == 0;
    WipeStream(*blocks_);
    // The plaintext is in out before the tag has been compared, so every failure wipes it; finish
    // answers 0 only for a matching tag.
    if (!opened || CRYPTO_gcm128_finish(gcm, tag, kAeadTagSize) != 0 || blocks_->failed)
    {
        OPENSSL_cleanse(out, size);
        return false;
    }
    return true;
}

// out needs room for size + kAeadTagSize bytes. The caller must bring a new nonce for each message
// under the same key, as GCM requires.
bool AeadCipher::SealMessage(const uint8_t* nonce, const uint8_t* aad, std::size_t aadSize, const uint8_t* plain,
                             std::size_t size, uint8_t* out)
{
    EVP_CIPHER_CTX* ctx = ctx_.get();
    if (ctx == nullptr || direction_ != Seal)
    {
        return false;
    }
    if (size <= kShortAtMost && gcm_)
    {
        return ShortSeal(nonce, aad, aadSize, plain, size, out);
    }
    int n = 0;
    // Null cipher and key keep those set by SetKey; only the nonce is new. An update without an
    // output buffer feeds the additional data, which must come before the message.
    if (EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, nonce, 1) != 1 ||
        EVP_EncryptUpdate(ctx, nullptr, &n, aad, int(aadSize)) != 1)
    {
        return false;
    }
    std::size_t done = 0;
    while (done < size)
    {
        // A message of 2.5 GiB goes as parts of 1, 1 and 0.5 GiB, each within the range of int.
        std::size_t part = size - done < kChunk ? size - done : kChunk;
        if (EVP_EncryptUpdate(ctx, out + done, &n, plain + done, int(part)) != 1)
        {
            return false;
        }
        done += std::size_t(n);
    }
    // The final call adds no bytes in GCM but completes the tag, so it must come before the tag is
    // fetched.
    if (EVP_EncryptFinal_ex(ctx, out + done, &n) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, int(kAeadTagSize), out + size) != 1)
    {
        return false;
    }
    return true;
}

// size counts the ciphertext without its tag. The content of out may be used only after a true
// result.
bool AeadCipher::OpenMessage(const uint8_t* nonce, const uint8_t* aad, std::size_t aadSize, const uint8_t* cipher,
                             std::size_t size, uint8_t* out)
{
    EVP_CIPHER_CTX* ctx = ctx_.get();
    if (ctx == nullptr || direction_ != Open)
    {
        return false;
    }
    if (size <= kShortAtMost && gcm_)
    {
        return ShortOpen(nonce, aad, aadSize, cipher, size, out);
    }
    int n = 0;
    uint8_t tag[kAeadTagSize];
    std::memcpy(tag, cipher + size, kAeadTagSize);
    if (EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, nonce, 0) != 1 ||
        EVP_DecryptUpdate(ctx, nullptr, &n, aad, int(aadSize)) != 1)
    {
        return false;
    }
    std::size_t done = 0;
    while (done < size)
    {
        std::size_t part = size - done < kChunk ? size - done : kChunk;
        if (EVP_DecryptUpdate(ctx, out + done, &n, cipher + done, int(part)) != 1)
        {
            OPENSSL_cleanse(out, size);
            return false;
        }
        done += std::size_t(n);
    }
    // The expected tag has to be set before the final call, which makes the comparison and fails
    // on a mismatch. The plaintext released by the updates is then wiped.
    if (EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, int(kAeadTagSize), tag) != 1 ||
        EVP_DecryptFinal_ex(ctx, out + done, &n) != 1)
    {
        OPENSSL_cleanse(out, size);
        TakeOpenSslErrors();
        return false;
    }
    return true;
}

} // namespace secprov
