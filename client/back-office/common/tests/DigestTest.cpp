// SHA-256 against the standard's vectors and the login-password digest.
#include "common/Sha256.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace korrin;

namespace
{
// Runs SHA-256 over a table of known digests, once in a single call and once fed in pieces, then
// checks the login-password digest against fixed results and its limits on password length and
// buffer size. Hex turns a digest array into the lower-case text the table holds, so a mismatch
// prints as readable strings. The piecewise test feeds one hash object per message and ends it
// with a single Final.
std::string Hex(const std::uint8_t (&digest)[SHA256_SIZE])
{
    std::string text;
    // Two digits and the terminator. The zero padding matters: byte 10 must give "0a", or the text
    // would come out shorter than 64 characters.
    char pair[3];
    for (std::uint8_t byte : digest)
    {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

struct Vector
{
    std::string message;
    const char* digest;
};

// Padding adds one marker byte and an eight-byte length: 55 + 1 + 8 = 64 fills one block exactly,
// while 56 spills into a second.
const Vector VECTORS[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    // Lengths around the padding boundary.
    {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
};
} // namespace

TEST(KorrinSha256, StandardVectorsOneShot)
{
    for (const Vector& v : VECTORS)
    {
        std::uint8_t digest[SHA256_SIZE];
        Sha256Digest(v.message.data(), v.message.size(), digest);
        EXPECT_EQ(Hex(digest), v.digest) << "length " << v.message.size();
    }
}

TEST(KorrinSha256, StandardVectorsInPieces)
{
    for (std::size_t piece : {1u, 3u, 63u, 64u, 65u, 1000u})
        for (const Vector& v : VECTORS)
        {
            Sha256 hash;
            // The last piece is cut to what remains: 56 bytes in threes end with an update of 2 at
            // offset 54. The empty message gets no Update at all.
            for (std::size_t at = 0; at < v.message.size(); at += piece)
                hash.Update(v.message.data() + at, std::min(piece, v.message.size() - at));
            std::uint8_t digest[SHA256_SIZE];
            hash.Final(digest);
            EXPECT_EQ(Hex(digest), v.digest) << "length " << v.message.size() << " in pieces of " << piece;
        }
}

TEST(KorrinLoginDigest, KnownPasswords)
{
    struct Case
    {
        const char* password;
        const char* digest;
    };
    const Case cases[] = {
        {"abc", "AA5AD19C713A7033FD63A5AB2132151DCC64AD150CB76F2098618C2C30D64E6C"},
        {"password", "CF3041D0E2FB96FD1A4AED5452874E54C06DF35C18A5A3DE642CC04390472DAB"},
    };
    for (const Case& c : cases)
    {
        char out[80];
        // Filled with a non-zero letter, so a zero in the last byte can only come from the call.
        std::memset(out, 'x', sizeof out);
        ASSERT_TRUE(LoginPasswordDigest(c.password, out, sizeof out));
        EXPECT_STREQ(out, c.digest);
        EXPECT_EQ(out[79], '\0') << "the output is zero-filled";
    }
}

TEST(KorrinLoginDigest, OnlyTheFirst255CharactersCount)
{
    // The first two passwords differ only after character 255, and the third stops at 254, which
    // shows that character 255 still counts.
    const std::string base(255, 'p');
    char first[65];
    char second[65];
    char shorter[65];
    ASSERT_TRUE(LoginPasswordDigest((base + "tail one").c_str(), first, sizeof first));
    ASSERT_TRUE(LoginPasswordDigest((base + "other").c_str(), second, sizeof second));
    ASSERT_TRUE(LoginPasswordDigest(base.substr(0, 254).c_str(), shorter, sizeof shorter));
    EXPECT_STREQ(first, second);
    EXPECT_STRNE(first, shorter);
}

TEST(KorrinLoginDigest, TooSmallBufferIsRefused)
{
    // One byte short of the 64 digits and their terminator.
    char out[64] = {'q'};
    EXPECT_FALSE(LoginPasswordDigest("abc", out, sizeof out));
    EXPECT_EQ(out[0], 'q') << "nothing half-written";
    EXPECT_FALSE(LoginPasswordDigest("abc", nullptr, 100));
}
