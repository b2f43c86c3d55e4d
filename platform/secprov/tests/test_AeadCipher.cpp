// The session cipher of the key-proof provider: keyed once, one nonce per
// message. Every record must be byte for byte what a cipher keyed afresh
// for that message gives, whatever came before it on the same object
// (other nonces, a refused record), or the peer could not read it.
#include "Crypto.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <vector>

using secprov::AeadCipher;
using secprov::SecureBytes;

namespace
{

using Bytes = std::vector<uint8_t>;

// AES-256-GCM of one message with a context made and keyed for it alone.
Bytes OneShotSeal(const SecureBytes& key, const uint8_t* nonce, const Bytes& aad, const Bytes& plain)
{
    Bytes out(plain.size() + secprov::kAeadTagSize);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    bool ok =
        ctx != nullptr && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, int(secprov::kAeadIvSize), nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx, nullptr, nullptr, key.data(), nonce) == 1 &&
        EVP_EncryptUpdate(ctx, nullptr, &n, aad.data(), int(aad.size())) == 1 &&
        EVP_EncryptUpdate(ctx, out.data(), &n, plain.data(), int(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx, out.data() + n, &n) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, int(secprov::kAeadTagSize), out.data() + plain.size()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok ? out : Bytes();
}

SecureBytes Filled(std::size_t size, uint8_t seed)
{
    SecureBytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
    {
        bytes[i] = uint8_t(seed + i * 13);
    }
    return bytes;
}

TEST(SecprovAeadCipher, EveryMessageMatchesACipherKeyedForItAlone)
{
    const SecureBytes key = Filled(secprov::kAeadKeySize, 7);
    AeadCipher seal, open;
    ASSERT_TRUE(seal.SetKey(key, AeadCipher::Seal));
    ASSERT_TRUE(open.SetKey(key, AeadCipher::Open));

    struct Case
    {
        uint8_t nonceSeed;
        std::size_t size;
        bool tamper; // the receiver first gets this record with one bit flipped
    };
    // Repeated and skipped nonces, empty and large bodies, and refused
    // records between good ones: none of it may leak into the next message.
    const Case cases[] = {{1, 1, false},  {2, 64, false}, {3, 0, false},    {9, 70001, true},
                          {4, 64, false}, {4, 65, true},  {200, 16, false}, {5, 1048577, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.nonceSeed));
        SecureBytes nonce = Filled(secprov::kAeadIvSize, c.nonceSeed);
        Bytes aad(8, c.nonceSeed);
        Bytes plain(c.size);
        for (std::size_t i = 0; i < plain.size(); ++i)
        {
            plain[i] = uint8_t(i * 31 + c.nonceSeed);
        }
        Bytes record(plain.size() + secprov::kAeadTagSize);
        ASSERT_TRUE(seal.SealMessage(nonce.data(), aad.data(), aad.size(), plain.data(), plain.size(), record.data()));
        EXPECT_EQ(record, OneShotSeal(key, nonce.data(), aad, plain));

        Bytes back(plain.size());
        if (c.tamper)
        {
            Bytes bent = record;
            bent[bent.size() / 2] ^= 0x10;
            EXPECT_FALSE(
                open.OpenMessage(nonce.data(), aad.data(), aad.size(), bent.data(), plain.size(), back.data()));
            EXPECT_EQ(back, Bytes(plain.size(), 0)); // nothing of a forged record is left behind
        }
        ASSERT_TRUE(open.OpenMessage(nonce.data(), aad.data(), aad.size(), record.data(), plain.size(), back.data()));
        EXPECT_EQ(back, plain);
    }
}

TEST(SecprovAeadCipher, WrongUseIsRefusedNotCrashed)
{
    const SecureBytes key = Filled(secprov::kAeadKeySize, 3);
    const SecureBytes nonce = Filled(secprov::kAeadIvSize, 1);
    uint8_t plain[4] = {1, 2, 3, 4};
    uint8_t out[4 + secprov::kAeadTagSize] = {};

    AeadCipher unkeyed;
    EXPECT_FALSE(unkeyed.Keyed());
    EXPECT_FALSE(unkeyed.SealMessage(nonce.data(), nullptr, 0, plain, sizeof plain, out));

    AeadCipher shortKey;
    EXPECT_FALSE(shortKey.SetKey(Filled(16, 1), AeadCipher::Seal));
    EXPECT_FALSE(shortKey.Keyed());

    // A cipher keyed for one direction does not run the other.
    AeadCipher seal;
    ASSERT_TRUE(seal.SetKey(key, AeadCipher::Seal));
    ASSERT_TRUE(seal.SealMessage(nonce.data(), nullptr, 0, plain, sizeof plain, out));
    uint8_t back[4] = {};
    EXPECT_FALSE(seal.OpenMessage(nonce.data(), nullptr, 0, out, sizeof plain, back));
}

} // namespace
