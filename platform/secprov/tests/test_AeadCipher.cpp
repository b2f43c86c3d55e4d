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

// Short messages and long ones take different roads through the cipher:
// both must give the one-shot bytes at every block boundary, on either side
// of the border between them, with and without associated data, and both
// must refuse a record whose ciphertext or tag was bent.
TEST(SecprovAeadCipher, BothRoadsGiveTheSameBytesAtEveryBoundary)
{
    const SecureBytes key = Filled(secprov::kAeadKeySize, 11);
    AeadCipher seal, open;
    ASSERT_TRUE(seal.SetKey(key, AeadCipher::Seal));
    ASSERT_TRUE(open.SetKey(key, AeadCipher::Open));
    constexpr std::size_t border = AeadCipher::kShortAtMost;
    const std::size_t sizes[] = {0,  1,   15,  16,  17,          31,         32,     33,         63,          64,  65,
                                 97, 255, 256, 257, border - 16, border - 1, border, border + 1, border + 16, 4097};
    const std::size_t aadSizes[] = {0, 8, 13, 16, 17};
    uint8_t nonceSeed = 1;
    for (std::size_t size : sizes)
    {
        for (std::size_t aadSize : aadSizes)
        {
            SCOPED_TRACE(testing::Message() << "size " << size << ", aad " << aadSize);
            const SecureBytes nonce = Filled(secprov::kAeadIvSize, nonceSeed++);
            Bytes aad(aadSize);
            for (std::size_t i = 0; i < aadSize; ++i)
            {
                aad[i] = uint8_t(i * 7 + 1);
            }
            Bytes plain(size);
            for (std::size_t i = 0; i < size; ++i)
            {
                plain[i] = uint8_t(i * 29 + size);
            }
            Bytes record(size + secprov::kAeadTagSize);
            ASSERT_TRUE(seal.SealMessage(nonce.data(), aad.data(), aadSize, plain.data(), size, record.data()));
            ASSERT_EQ(record, OneShotSeal(key, nonce.data(), aad, plain));

            Bytes back(size);
            ASSERT_TRUE(open.OpenMessage(nonce.data(), aad.data(), aadSize, record.data(), size, back.data()));
            EXPECT_EQ(back, plain);

            // Bent in the tag, in the ciphertext (when there is one), in the
            // associated data: refused, and nothing of it is left behind.
            std::vector<Bytes> bentRecords;
            bentRecords.push_back(record);
            bentRecords.back()[size + secprov::kAeadTagSize - 1] ^= 0x01;
            if (size > 0)
            {
                bentRecords.push_back(record);
                bentRecords.back()[size - 1] ^= 0x80;
            }
            for (const Bytes& bent : bentRecords)
            {
                Bytes refused(size, 0x5A);
                EXPECT_FALSE(open.OpenMessage(nonce.data(), aad.data(), aadSize, bent.data(), size, refused.data()));
                EXPECT_EQ(refused, Bytes(size, 0));
            }
            if (aadSize > 0)
            {
                Bytes otherAad = aad;
                otherAad[0] ^= 0x02;
                EXPECT_FALSE(
                    open.OpenMessage(nonce.data(), otherAad.data(), aadSize, record.data(), size, back.data()));
            }
            // The wrong nonce opens nothing either.
            const SecureBytes otherNonce = Filled(secprov::kAeadIvSize, uint8_t(nonceSeed + 100));
            EXPECT_FALSE(open.OpenMessage(otherNonce.data(), aad.data(), aadSize, record.data(), size, back.data()));
        }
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
