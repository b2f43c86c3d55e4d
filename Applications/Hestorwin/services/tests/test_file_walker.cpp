// Whole-file reading and file hash texts.
#include "FileWalker.h"
#include "Sha256.h"
#include "platform_test/PlatformTest.h"

#include <gtest/gtest.h>

using platform_test::TempDir;

using namespace Library::FileWalk;

namespace
{
// Just the 64 digits; the tests check the zero character after them separately.
const char* const kEmptyHash = "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855";
} // namespace

TEST(FileWalk, WholeFileReachesTheCallbackOnceAndOnlyForRegularFiles)
{
    TempDir dir;
    // The length is given because a plain literal would end at the zero, and the callback must
    // receive all three bytes.
    const std::string path = dir.Write("data.bin", std::string("x\0y", 3));
    std::filesystem::create_directory(dir.File("folder"));
    std::filesystem::create_symlink(path, dir.File("link"));

    int calls = 0;
    std::string seen;
    // Overwrites seen on each call, so the counter is what reveals a file delivered in several
    // pieces.
    auto collect = [&](const std::uint8_t* data, std::size_t size)
    {
        ++calls;
        seen.assign(reinterpret_cast<const char*>(data), size);
    };
    DoWorkOnFile(path, collect);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, std::string("x\0y", 3));
    // A link to a regular file counts as one. The folder, the missing file and the empty path
    // below leave the count at 2 and must not throw.
    DoWorkOnFile(dir.File("link"), collect);
    EXPECT_EQ(calls, 2);
    DoWorkOnFile(dir.File("folder"), collect);
    DoWorkOnFile(dir.File("missing"), collect);
    DoWorkOnFile("", collect);
    EXPECT_EQ(calls, 2);
}

TEST(FileWalk, FileHashIs64UpperCaseDigitsAndAZeroCharacter)
{
    TempDir dir;
    const std::string empty = GetFileHash(dir.Write("x.dll", ""));
    // Stops the test here on a shorter text, since empty[64] is read below.
    ASSERT_EQ(empty.size(), FILE_HASH_TEXT_SIZE);
    EXPECT_EQ(empty.substr(0, 64), kEmptyHash);
    EXPECT_EQ(empty[64], '\0');

    const std::string abc = GetFileHash(dir.Write("abc", "abc"));
    EXPECT_EQ(abc, std::string("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD") + '\0');

    // What can't be hashed gives an empty text without the zero character, so callers can tell it
    // by its size.
    EXPECT_EQ(GetFileHash(dir.Path()), "");
    EXPECT_EQ(GetFileHash(dir.File("missing")), "");
}

TEST(FileWalk, FileHashOfAFileOfSeveralReadBlocksIsTheHashOfItsWholeContent)
{
    // Longer than two read blocks and not a multiple of the hash's block.
    std::string content((5u << 19) + 13, '\0');
    // A fixed xorshift sequence fills 5 * 524288 + 13 = 2621453 bytes. It is the same on each run,
    // and its blocks differ, so a block skipped, repeated or swapped would change the hash.
    std::uint32_t x = 2463534242u;
    for (char& c : content)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    TempDir dir;
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    // The expected value hashes the content from memory in one call, independent of how the file
    // is read.
    sha256_hash(reinterpret_cast<const std::uint8_t*>(content.data()), content.size(), digest);
    std::string expected;
    for (std::uint8_t byte : digest)
    {
        static const char kDigits[] = "0123456789ABCDEF";
        expected += kDigits[byte >> 4];
        expected += kDigits[byte & 15];
    }
    EXPECT_EQ(GetFileHash(dir.Write("large.bin", content)), expected + '\0');
}
