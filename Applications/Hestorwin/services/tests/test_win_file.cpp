// The file object on real files.
#include "WinFile.h"
#include "platform_test/PlatformTest.h"

#include <gtest/gtest.h>

#include <cstring>

using platform_test::TempDir;

using Library::WinFile::CFile;

TEST(CFile, MissingFileOpenedAsExistingIsInvalidAndEveryOperationRefuses)
{
    TempDir dir;
    CFile file(dir.File("missing.bin"), GENERIC_READ, OPEN_EXISTING, false);
    EXPECT_FALSE(file.IsValid());
    EXPECT_EQ(file.Size(), 0u);
    EXPECT_TRUE(file.Read().empty());
    EXPECT_EQ(file.Read(4u).size(), 0u);
    EXPECT_FALSE(file.Write("abc", 3));
    EXPECT_FALSE(file.SeekBegin());
    EXPECT_FALSE(file.SeekEnd());
    EXPECT_FALSE(file.Seek(FILE_BEGIN, 0, 0));
    EXPECT_FALSE(file.Clear());
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing.bin")));
}

TEST(CFile, ReadsWholeFileAndExactCounts)
{
    TempDir dir;
    const std::string path = dir.Write("six.bin", std::string("ab\0def", 6));
    CFile file(path, GENERIC_READ, OPEN_EXISTING, false);
    ASSERT_TRUE(file.IsValid());
    EXPECT_EQ(file.Size(), 6u);
    const std::vector<std::uint8_t> all = file.Read();
    EXPECT_EQ(std::string(all.begin(), all.end()), std::string("ab\0def", 6));

    // Reading more than there is: false, with the bytes that were there.
    ASSERT_TRUE(file.SeekBegin());
    char buffer[10] = {};
    EXPECT_FALSE(file.Read(buffer, 10));
    EXPECT_EQ(std::string(buffer, 6), std::string("ab\0def", 6));

    ASSERT_TRUE(file.Seek(FILE_BEGIN, 2, 0));
    Library::TBuffer part = file.Read(3u);
    ASSERT_EQ(part.size(), 3u);
    EXPECT_EQ(std::string(part.data(), 3), std::string("\0de", 3));
    EXPECT_EQ(file.Read(2u).size(), 0u) << "only one byte was left";
    EXPECT_TRUE(file.Read(buffer, 0));
}

TEST(CFile, AppendModeStartsAtTheEndSoAWholeReadGivesNothing)
{
    TempDir dir;
    const std::string path = dir.Write("a.txt", "hello");
    CFile file(path, GENERIC_WRITE, OPEN_EXISTING, true);
    ASSERT_TRUE(file.IsValid());
    EXPECT_TRUE(file.Read().empty());
    EXPECT_TRUE(file.Write(" world", 6));
    file.Close();
    EXPECT_FALSE(file.IsValid());
    EXPECT_EQ(platform_test::ReadFile(path), "hello world");
}

TEST(CFile, WritesCreatesTruncatesAndClears)
{
    TempDir dir;
    const std::string path = dir.Write("w.txt", "old content");
    {
        CFile file(path, GENERIC_WRITE, CREATE_ALWAYS, false);
        ASSERT_TRUE(file.IsValid());
        EXPECT_EQ(file.Size(), 0u);
        Library::TBuffer empty;
        EXPECT_TRUE(file.Write(empty));
        Library::TBuffer data("new", 3);
        EXPECT_TRUE(file.Write(data));
        EXPECT_EQ(file.Size(), 3u);
    }
    EXPECT_EQ(platform_test::ReadFile(path), "new");
    {
        CFile file(path, GENERIC_WRITE, OPEN_EXISTING, false);
        ASSERT_TRUE(file.SeekEnd());
        EXPECT_TRUE(file.Write("er", 2));
        ASSERT_TRUE(file.Seek(FILE_CURRENT, -5, 0));
        EXPECT_TRUE(file.Write("N", 1));
    }
    EXPECT_EQ(platform_test::ReadFile(path), "Newer");
    {
        CFile file(path, GENERIC_WRITE, OPEN_EXISTING, false);
        EXPECT_TRUE(file.Clear());
        EXPECT_EQ(file.Size(), 0u);
    }
    EXPECT_EQ(platform_test::ReadFile(path), "");
}

TEST(CFile, DeleteRemovesTheFileAndInvalidatesTheObject)
{
    TempDir dir;
    const std::string path = dir.Write("d.txt", "x");
    CFile file(path, GENERIC_READ, OPEN_EXISTING, false);
    ASSERT_TRUE(file.IsValid());
    EXPECT_TRUE(file.Delete());
    EXPECT_FALSE(file.IsValid());
    EXPECT_FALSE(std::filesystem::exists(path));
    // A second delete fails and changes nothing.
    EXPECT_FALSE(file.Delete());
    EXPECT_FALSE(CFile::Delete(path));
    dir.Write("e.txt", "y");
    EXPECT_TRUE(CFile::Delete(dir.File("e.txt")));
}
