// The shell's path calls on paths written with either separator.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "shlwapi.h"

namespace
{

// Runs the path calls through tables of input and expected text, then through single calls whose
// return value or failure matters. Lookups return a pointer into the caller's string, while the
// editing calls rewrite a MAX_PATH buffer, so each step there starts from what the last one left.
// Combining normalises separators to '/' and folds dot segments. The last test needs a real
// folder, which TempFolder creates and removes.
struct PathCase
{
    const char* path;
    const char* expected;
};

TEST(ShellTest, ExtensionAndFileName)
{
    const PathCase extensions[] = {
        {"file.txt", ".txt"},    {"C:\\dir.d\\file", ""},  {"x/y.tar.gz", ".gz"}, {"a.b c", ""},
        {"my file.xml", ".xml"}, {".profile", ".profile"}, {"noext", ""},         {"dir/", ""},
    };
    for (const PathCase& c : extensions)
    {
        const char* at = PathFindExtensionA(c.path);
        EXPECT_STREQ(at, c.expected) << c.path;
        // The result points into the argument and is no copy. With no extension it is the address
        // of the terminator, so at may equal path plus its length.
        EXPECT_TRUE(at >= c.path && at <= c.path + std::strlen(c.path)) << c.path;
    }
    const PathCase names[] = {
        {"C:\\dir\\file.txt", "file.txt"}, {"/a/b/", "b/"}, {"name", "name"}, {"a\\b", "b"}, {"a//b", "b"},
    };
    for (const PathCase& c : names)
        EXPECT_STREQ(PathFindFileNameA(c.path), c.expected) << c.path;
}

TEST(ShellTest, EditingPathsInPlace)
{
    char path[MAX_PATH] = "dir\\file.txt";
    PathRemoveExtensionA(path);
    EXPECT_STREQ(path, "dir\\file");
    EXPECT_TRUE(PathRenameExtensionA(path, ".dat"));
    EXPECT_STREQ(path, "dir\\file.dat");
    EXPECT_TRUE(PathRenameExtensionA(path, ".xml"));
    EXPECT_STREQ(path, "dir\\file.xml");

    std::strcpy(path, "folder");
    // The return value is the address of the terminator: "folder/" has seven characters, hence
    // path + 7, and a second call adds nothing.
    EXPECT_EQ(PathAddBackslashA(path), path + 7);
    EXPECT_STREQ(path, "folder/");
    EXPECT_EQ(PathAddBackslashA(path), path + 7);
    std::strcpy(path, "folder\\");
    PathAddBackslashA(path);
    EXPECT_STREQ(path, "folder\\");

    // The address returned is that of the removed separator, index 6. With none left to remove, it
    // is that of the last character, index 5.
    EXPECT_EQ(PathRemoveBackslashA(path), path + 6);
    EXPECT_STREQ(path, "folder");
    EXPECT_EQ(PathRemoveBackslashA(path), path + 5);
    std::strcpy(path, "/");
    PathRemoveBackslashA(path);
    EXPECT_STREQ(path, "/");

    std::strcpy(path, "a\\b\\c.txt");
    PathStripPathA(path);
    EXPECT_STREQ(path, "c.txt");
}

struct Combined
{
    const char* folder;
    const char* file;
    const char* expected;
};

TEST(ShellTest, CombiningAndAppending)
{
    const Combined cases[] = {
        {"/base", "x\\y.txt", "/base/x/y.txt"},
        {"/base/", "y.txt", "/base/y.txt"},
        {"/base", "/abs/f", "/abs/f"},
        {"/a/b", "..\\c", "/a/c"},
        {"/a/b", "./c/../d", "/a/b/d"},
        {"rel\\dir", "f", "rel/dir/f"},
        {nullptr, "only", "only"},
        {"dir", nullptr, "dir"},
        {"/", "..", "/"},
    };
    for (const Combined& c : cases)
    {
        char out[MAX_PATH];
        EXPECT_EQ(PathCombineA(out, c.folder, c.file), out) << (c.folder ? c.folder : "null");
        EXPECT_STREQ(out, c.expected) << (c.folder ? c.folder : "null") << " + " << (c.file ? c.file : "null");
    }
    // Starting from "x" shows that a failed combine empties the buffer.
    char out[MAX_PATH] = "x";
    EXPECT_EQ(PathCombineA(out, nullptr, nullptr), nullptr);
    EXPECT_STREQ(out, "");
    // MAX_PATH characters leave no room for the terminator.
    const std::string huge(MAX_PATH, 'h');
    EXPECT_EQ(PathCombineA(out, "/base", huge.c_str()), nullptr);

    char path[MAX_PATH] = "a/b";
    EXPECT_TRUE(PathAppendA(path, "c"));
    EXPECT_STREQ(path, "a/b/c");
    std::strcpy(path, "a\\b\\");
    // A leading separator does not restart at the root here, unlike in PathCombineA, where
    // "/abs/f" replaces the folder.
    EXPECT_TRUE(PathAppendA(path, "\\c"));
    EXPECT_STREQ(path, "a/b/c");
    std::strcpy(path, "a\\b");
    EXPECT_TRUE(PathAppendA(path, "..\\c"));
    EXPECT_STREQ(path, "a/c");
    // A failed append leaves the path as it was.
    EXPECT_FALSE(PathAppendA(path, huge.c_str()));
    EXPECT_STREQ(path, "a/c");
}

TEST(ShellTest, WhatTheFileSystemHolds)
{
    win32ui::testing_support::TempFolder folder;
    std::string windows = folder.path();
    EXPECT_TRUE(PathFileExistsA(windows.c_str()));
    // Success is the attribute bit itself, not TRUE, so the exact value is compared.
    EXPECT_EQ(PathIsDirectoryA(windows.c_str()), static_cast<BOOL>(FILE_ATTRIBUTE_DIRECTORY));
    const std::string file = folder / "f.txt";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    std::string backslashed = folder.path() + "\\f.txt";
    EXPECT_TRUE(PathFileExistsA(backslashed.c_str()));
    EXPECT_FALSE(PathIsDirectoryA(file.c_str()));
    EXPECT_FALSE(PathFileExistsA((folder / "none").c_str()));
    EXPECT_FALSE(PathFileExistsA(nullptr));
}

} // namespace
