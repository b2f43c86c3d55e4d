// Folder walking by mask, whole-file reading and file hash texts.
#include "FileWalker.h"
#include "platform_test/PlatformTest.h"

#include <gtest/gtest.h>

#include <set>

using platform_test::TempDir;

using namespace Library::FileWalk;

namespace
{
std::set<std::string> Walk(const std::string& pattern)
{
    std::set<std::string> names;
    DoWorkOnDir(pattern, [&names](const char* name) {
        names.insert(name);
        return true;
    });
    return names;
}

const char* const kEmptyHash = "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855";
} // namespace

TEST(FileWalk, MasksFindPartsOfNamesWithLiteralDots)
{
    TempDir dir;
    for (const char* name : {"a.dll", "a.dll.bak", "b.exe", ".hidden", "axb", "a.b", "xabcx", "ac"})
        dir.Write(name, "");
    std::filesystem::create_directory(dir.File("sub.dll"));

    struct Case
    {
        const char* mask;
        std::set<std::string> names;
    };
    const Case cases[] = {
        {"*", {"a.dll", "a.dll.bak", "b.exe", ".hidden", "axb", "a.b", "xabcx", "ac", "sub.dll"}},
        {"*.dll", {"a.dll", "a.dll.bak", "sub.dll"}},
        {"a.b", {"a.b"}},
        {"a?c", {"xabcx"}},
        {"^b", {"b.exe"}},
        {"[", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Walk(dir.Path() + "/" + c.mask), c.names) << "mask " << c.mask;

    // A pattern that is itself a folder takes every entry.
    EXPECT_EQ(Walk(dir.Path()).size(), 9u);
    EXPECT_TRUE(Walk(dir.File("missing") + "/*").empty());
}

TEST(FileWalk, CallbackFalseStopsTheWalk)
{
    TempDir dir;
    for (const char* name : {"1", "2", "3"})
        dir.Write(name, "");
    int calls = 0;
    DoWorkOnDir(dir.Path() + "/*", [&calls](const char*) {
        ++calls;
        return false;
    });
    EXPECT_EQ(calls, 1);
}

TEST(FileWalk, WholeFileReachesTheCallbackOnceAndOnlyForRegularFiles)
{
    TempDir dir;
    const std::string path = dir.Write("data.bin", std::string("x\0y", 3));
    std::filesystem::create_directory(dir.File("folder"));
    std::filesystem::create_symlink(path, dir.File("link"));

    int calls = 0;
    std::string seen;
    auto collect = [&](const std::uint8_t* data, std::size_t size) {
        ++calls;
        seen.assign(reinterpret_cast<const char*>(data), size);
    };
    DoWorkOnFile(path, collect);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, std::string("x\0y", 3));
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
    ASSERT_EQ(empty.size(), FILE_HASH_TEXT_SIZE);
    EXPECT_EQ(empty.substr(0, 64), kEmptyHash);
    EXPECT_EQ(empty[64], '\0');

    const std::string abc = GetFileHash(dir.Write("abc", "abc"));
    EXPECT_EQ(abc, std::string("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD") + '\0');

    EXPECT_EQ(GetFileHash(dir.Path()), "");
    EXPECT_EQ(GetFileHash(dir.File("missing")), "");
}

TEST(FileWalk, BaseDirAndFileName)
{
    struct Case
    {
        const char* path;
        const char* base;
        const char* name;
    };
    const Case cases[] = {
        {"/a/b/c.ini", "/a/b", "c.ini"},
        {"c.ini", "", "c.ini"},
        {"rel/c.ini", "rel", "c.ini"},
        {"/a/b/", "/a/b", ""},
        {"", "", ""},
        {"/c.ini", "/", "c.ini"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetBaseDir(c.path), c.base) << c.path;
        EXPECT_EQ(GetFileNameOnly(c.path), c.name) << c.path;
    }
}
