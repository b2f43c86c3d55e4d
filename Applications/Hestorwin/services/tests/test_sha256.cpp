// SHA-256 against the published test vectors, fed whole and in slices, and
// the processor-instruction path against the portable one.
#include "FileWalker.h"
#include "Sha256.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{
// High half of the byte first, so 0xBA becomes "ba". The digits are lower case to match the
// vectors below, unlike the upper-case texts of FileWalk.
std::string Hex(const std::uint8_t* digest)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < SHA256_DIGEST_SIZE; ++i)
    {
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 15];
    }
    return text;
}

std::string HashOf(const std::string& message)
{
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_hash(reinterpret_cast<const std::uint8_t*>(message.data()), message.size(), digest);
    return Hex(digest);
}

// A message and its expected digest as 64 lower-case digits.
struct Vector
{
    std::string message;
    const char* digest;
};

const std::vector<Vector>& Vectors()
{
    // Built once on first use, so the million-character message is not made again for each test.
    // Padding adds one byte and an 8-byte length: 55 + 1 + 8 = 64 just fills a block, 56 bytes
    // need a second one, and 64 bytes leave a block of padding alone.
    static const std::vector<Vector> vectors = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
         "nopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // Lengths around the padding boundary: 55, 56 and 64 bytes.
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    };
    return vectors;
}
} // namespace

TEST(Sha256, StandardVectorsInOneCall)
{
    for (const Vector& v : Vectors())
        EXPECT_EQ(HashOf(v.message), v.digest) << "length " << v.message.size();
}

TEST(Sha256, SlicesOfAnySizeGiveTheSameDigestAndTheStateStartsAnew)
{
    sha256_t ctx;
    // Called once for all messages and slice sizes; from then on the loop depends on sha256_final
    // to prepare the state.
    sha256_init(&ctx);
    // Sizes just below, at and above the 64-byte block, so data is held over between calls in
    // different amounts.
    const std::size_t slices[] = {1, 3, 63, 64, 65, 127, 1000};
    for (const Vector& v : Vectors())
    {
        for (std::size_t slice : slices)
        {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(v.message.data());
            // The last slice is cut to what is left: 56 bytes in slices of 3 end with one of 2.
            // The empty message makes no update call, so its digest comes from the fresh state
            // alone.
            for (std::size_t done = 0; done < v.message.size(); done += slice)
                sha256_update(&ctx, bytes + done, std::min(slice, v.message.size() - done));
            std::uint8_t digest[SHA256_DIGEST_SIZE];
            // final resets the state: the next message reuses it as it is.
            sha256_final(&ctx, digest);
            EXPECT_EQ(Hex(digest), v.digest) << "length " << v.message.size() << " slice " << slice;
        }
    }
}

// Random hash words through random blocks: the block function under test
// ends on the same words as our portable code.
static void ExpectAgreesWithPortableCode(void (*function)(std::uint32_t*, const std::uint8_t*, std::size_t))
{
    // A fixed seed repeats the same data on each run, so a failure can be reproduced.
    std::mt19937 random(12345);
    std::vector<std::uint8_t> data(64 * 40);
    for (auto& byte : data)
        byte = static_cast<std::uint8_t>(random());
    // Zero blocks must leave the hash words as they were; 40 blocks use up all 2560 bytes of data.
    for (std::size_t blocks : {0u, 1u, 2u, 7u, 40u})
    {
        std::uint32_t portable[8], other[8];
        // Both sides start from the same random words instead of the standard initial ones, so the
        // functions are compared on arbitrary states.
        for (int i = 0; i < 8; ++i)
            portable[i] = other[i] = static_cast<std::uint32_t>(random());
        // The words are updated in place, which is why each function has its own copy.
        sha256_detail::ProcessBlocksPortable(portable, data.data(), blocks);
        function(other, data.data(), blocks);
        EXPECT_EQ(std::vector<std::uint32_t>(portable, portable + 8), std::vector<std::uint32_t>(other, other + 8))
            << blocks << " blocks";
    }
}

TEST(Sha256, OpenSslBlocksAgreeWithPortableCode)
{
    ExpectAgreesWithPortableCode(&sha256_detail::ProcessBlocksOpenSsl);
}

TEST(Sha256, ProcessorInstructionsAgreeWithPortableCode)
{
    // Executing these instructions on a processor without them would end the whole test program,
    // so the test is skipped.
    if (!sha256_detail::HaveShaInstructions())
        GTEST_SKIP() << "this processor has no SHA instructions";
    ExpectAgreesWithPortableCode(&sha256_detail::ProcessBlocksSha);
}

TEST(Sha256, HashTextOfATextStopsAtItsFirstZeroAndHasNoZeroAfterIt)
{
    const std::string hash = Library::FileWalk::GetHashInSHA256("abc");
    // Only the 64 digits, unlike GetFileHash, whose text has a zero character as its 65th.
    EXPECT_EQ(hash, "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    EXPECT_EQ(hash.size(), 64u);
    // The length 7 carries the inner zero into the string; the same hash as for "abc" shows that
    // "def" was not hashed.
    EXPECT_EQ(Library::FileWalk::GetHashInSHA256(std::string("abc\0def", 7)), hash);
    EXPECT_EQ(Library::FileWalk::GetHashInSHA256(""),
              "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
}
