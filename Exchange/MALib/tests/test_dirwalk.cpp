// Walking one folder by a name mask, and splitting paths.
#include "DirWalk.h"
#include "platform_test/PlatformTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using platform_test::TempDir;

using namespace Library::FileWalk;

namespace
{
std::set<std::string> Walk(const std::string& pattern)
{
    std::set<std::string> names;
    DoWorkOnDir(pattern,
                [&names](const char* name)
                {
                    names.insert(name);
                    return true;
                });
    return names;
}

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
    DoWorkOnDir(dir.Path() + "/*",
                [&calls](const char*)
                {
                    ++calls;
                    return false;
                });
    EXPECT_EQ(calls, 1);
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
        {"/a/b/c.ini", "/a/b", "c.ini"}, {"c.ini", "", "c.ini"}, {"rel/c.ini", "rel", "c.ini"},
        {"/a/b/", "/a/b", ""},           {"", "", ""},           {"/c.ini", "/", "c.ini"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetBaseDir(c.path), c.base) << c.path;
        EXPECT_EQ(GetFileNameOnly(c.path), c.name) << c.path;
    }
}
