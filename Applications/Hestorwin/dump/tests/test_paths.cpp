// Textual path joining and splitting.
#include "PathSplit.h"
#include "Runtime.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace hestordump;

namespace
{

struct NormalizeCase
{
    const char* base;
    const char* path;
    const char* expected; // nullptr: the call fails
};

const NormalizeCase kNormalize[] = {
    {"/base/dir", "rel/x", "/base/dir/rel/x"},
    {"/base/dir", "./x", "/base/dir/x"},
    {"/base/dir", "a//b", "/base/dir/a/b"},
    {"/base/dir", "a/./b", "/base/dir/a/b"},
    {"/base/dir", "../x", "/base/x"},
    {"/base/dir", "a/../b", "/base/dir/b"},
    {"/base/dir", "a/b/", "/base/dir/a/b/"},
    {"/base/dir", "/abs/x", "/abs/x"},
    {"/base/dir", "  /abs/x", "/abs/x"},
    {"/base/dir/", "x", "/base/dir/x"},
    {"dumpname/", "core", "dumpname/core"},
    {"/base/dir", "a /b", "/base/dir/a/b"},
    {"/base/dir", "a  /b", "/base/dir/a /b"},
    {"/base/dir", "x/ y", "/base/dir/x/y"},
    {"/base/dir", "a b", "/base/dir/a b"},
    {"/a/b/c", "../../x", "/a/x"},
    {"/base", "../x", "/x"},
    {"/base", "/a/..", "/"},
    {"/base", "/a/../..", nullptr},
    {"/base/dir", ".hidden", "/base/dir/.hidden"},
    {"/base/dir", "lib..so", "/base/dir/lib..so"},
    {"/base/dir", "a/.", "/base/dir/a/"},
    {"/base/dir", "a/b/..", "/base/dir/a/"},
};

} // namespace

TEST(DumpPaths, NormalizeTable)
{
    for (const auto& c : kNormalize)
    {
        char out[256];
        bool ok = normalize_path(c.base, c.path, out, sizeof out);
        if (!c.expected)
        {
            EXPECT_FALSE(ok) << c.base << " + " << c.path;
            continue;
        }
        ASSERT_TRUE(ok) << c.base << " + " << c.path;
        EXPECT_STREQ(out, c.expected) << c.base << " + " << c.path;
    }
}

TEST(DumpPaths, NormalizeNeedsRoomForTheTerminator)
{
    // "/base/dir/abc" has 13 characters.
    char out[14];
    EXPECT_TRUE(normalize_path("/base/dir", "abc", out, 14));
    EXPECT_STREQ(out, "/base/dir/abc");
    EXPECT_FALSE(normalize_path("/base/dir", "abc", out, 13));
    EXPECT_FALSE(normalize_path(nullptr, "abc", out, 14));
    EXPECT_FALSE(normalize_path("/b", nullptr, out, 14));
    EXPECT_FALSE(normalize_path("/b", "abc", nullptr, 14));
    EXPECT_FALSE(normalize_path("/b", "abc", out, 0));
}

TEST(DumpPaths, NormalizeAgainstTheWorkingDirectory)
{
    char cwd[512];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    char out[512];
    ASSERT_TRUE(normalize_path("sub/../file", out, sizeof out));
    std::string expected = std::string(cwd) + (std::string(cwd) == "/" ? "" : "/") + "file";
    EXPECT_EQ(out, expected);
}

// A working directory or a link target longer than the buffer is an error:
// cut short it would name another folder.
TEST(DumpPaths, LongWorkingDirectoryAndLinkTarget)
{
    dumptest::TempDir dir;
    const std::string level1 = dir / std::string(200, 'a');
    const std::string level2 = level1 + "/" + std::string(200, 'b');
    const std::string level3 = level2 + "/" + std::string(200, 'c');
    for (const std::string* d : {&level1, &level2, &level3})
        ASSERT_EQ(mkdir(d->c_str(), 0700), 0);
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);

    char out[1024];
    ASSERT_EQ(chdir(level2.c_str()), 0);
    const bool fits = normalize_path("file", out, sizeof out);
    const std::string fitting = out;
    ASSERT_EQ(chdir(level3.c_str()), 0);
    const bool too_long = normalize_path("file", out, sizeof out);
    const bool absolute = normalize_path("/abs/../x", out, sizeof out);
    const std::string absolute_out = out;
    ASSERT_EQ(chdir(saved), 0);

    EXPECT_TRUE(fits);
    EXPECT_EQ(fitting, level2 + "/file");
    EXPECT_FALSE(too_long);
    EXPECT_TRUE(absolute);
    EXPECT_EQ(absolute_out, "/x");

    const std::string link = dir / "link";
    ASSERT_EQ(symlink(level3.c_str(), link.c_str()), 0);
    char small[256];
    errno = 0;
    EXPECT_EQ(read_link(AT_FDCWD, link.c_str(), small, sizeof small), -1);
    EXPECT_EQ(errno, ENAMETOOLONG);
    char large[1024];
    EXPECT_EQ(read_link(AT_FDCWD, link.c_str(), large, sizeof large), (long)level3.size());
    EXPECT_EQ(std::string(large), level3);
}

TEST(DumpPaths, SplitTable)
{
    struct Case
    {
        const char* path;
        const char* dir;
        const char* name;
    };
    const Case cases[] = {
        {"/opt/srv/core", "/opt/srv", "core"}, {"a/b/", "a", "b/"}, {"/core", "", ""}, {"core", "", ""},
        {"/tmp/x.dump  ", "/tmp", "x.dump  "},
    };
    for (const auto& c : cases)
    {
        s_path_split parts;
        std::memset(&parts, 'z', sizeof parts);
        split_path(c.path, &parts);
        EXPECT_STREQ(parts.dir, c.dir) << c.path;
        EXPECT_STREQ(parts.name, c.name) << c.path;
    }
    split_path(nullptr, nullptr);
}
