// The dump folder's tree: copies, links and removal.
#include "DumpTree.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace hestordump;
using dumptest::TempDir;
namespace fs = std::filesystem;

namespace
{

mode_t mode_of(const std::string& path)
{
    struct stat st
    {
    };
    lstat(path.c_str(), &st);
    return st.st_mode;
}

void add(_so_link_list* list, const std::string& path, const std::string& name)
{
    so_link_entry& e = list->entries[list->count++];
    std::strncpy(e.path, path.c_str(), sizeof e.path - 1);
    std::strncpy(e.name, name.c_str(), sizeof e.name - 1);
}

} // namespace

TEST(DumpTree, CopiesLandUnderTheirAbsolutePath)
{
    TempDir dir;
    mode_t old = umask(022);
    std::string root = dir / "root";
    mkdir(root.c_str(), 0750);
    std::string src_dir = dir / "a/b/c";
    fs::create_directories(src_dir);
    std::string src = src_dir + "/libdeep.so.1";
    dumptest::write_file(src, "library bytes");
    // One level of the path exists already.
    ASSERT_TRUE(io_make_tree(-1, root.c_str(), dir.path().c_str()));
    ASSERT_TRUE(io_copy_file(-1, src.c_str(), root.c_str()));
    std::string copy = root + src;
    EXPECT_EQ(dumptest::read_file(copy), "library bytes");
    EXPECT_EQ(mode_of(copy) & 07777, 0600u);
    EXPECT_EQ(mode_of(root + dir.path() + "/a/b") & 07777, 0750u);
    EXPECT_TRUE(S_ISDIR(mode_of(root + src_dir)));
    // An empty file copies as an empty file.
    dumptest::write_file(dir / "empty", "");
    EXPECT_TRUE(io_copy_file(-1, (dir / "empty").c_str(), root.c_str()));
    EXPECT_TRUE(dumptest::exists(root + dir.path() + "/empty"));
    EXPECT_FALSE(io_copy_file(-1, (dir / "missing").c_str(), root.c_str()));
    EXPECT_FALSE(io_copy_file(-1, src.c_str(), ""));
    EXPECT_FALSE(io_make_tree(-1, nullptr, "x"));
    EXPECT_TRUE(io_make_tree(-1, root.c_str(), ""));
    umask(old);
}

TEST(DumpTree, TargetsFollowEveryLink)
{
    TempDir dir;
    dumptest::write_file(dir / "real.so.1.2", "x");
    symlink("real.so.1.2", (dir / "real.so.1").c_str()); // relative, same folder
    mkdir((dir / "sub").c_str(), 0700);
    symlink("../real.so.1", (dir / "sub/alias.so").c_str()); // relative, climbs
    char out[256];
    ASSERT_TRUE(io_get_target(-1, (dir / "sub/alias.so").c_str(), out, sizeof out));
    EXPECT_EQ(std::string(out), dir / "real.so.1.2");
    ASSERT_TRUE(io_get_target(-1, (dir / "real.so.1.2").c_str(), out, sizeof out));
    EXPECT_EQ(std::string(out), dir / "real.so.1.2");
    EXPECT_FALSE(io_get_target(-1, (dir / "nothing").c_str(), out, sizeof out));
    // A loop ends.
    symlink("loop-b", (dir / "loop-a").c_str());
    symlink("loop-a", (dir / "loop-b").c_str());
    EXPECT_FALSE(io_get_target(-1, (dir / "loop-a").c_str(), out, sizeof out));
}

TEST(DumpTree, LoaderNamesBecomeRelativeLinksToTheCopies)
{
    TempDir dir;
    std::string root = dir / "root";
    mkdir(root.c_str(), 0750);
    std::string real = dir / "real/lib/libx.so.1";
    fs::create_directories(dir / "real/lib");
    dumptest::write_file(real, "the library");
    fs::create_directories(dir / "alias");
    symlink("../real/lib/libx.so.1", (dir / "alias/libx.so").c_str());
    fs::create_directories(dir / "other");
    dumptest::write_file(dir / "other/libx.so.1", "another file of that name");
    ASSERT_TRUE(io_copy_file(-1, real.c_str(), root.c_str()));

    _so_link_list loaded{}, elf{};
    add(&loaded, dir / "alias/libx.so", "");
    add(&loaded, real, "");
    add(&loaded, dir / "other/libx.so.1", "");
    add(&loaded, dir / "alias/unknown.so", "");
    add(&elf, real, "libx.so.1");
    ASSERT_TRUE(io_put_symlinks(-1, root.c_str(), &loaded, &elf));

    // The link name resolves inside the tree to the copy.
    std::string link = root + dir.path() + "/alias/libx.so";
    ASSERT_TRUE(S_ISLNK(mode_of(link)));
    EXPECT_EQ(fs::canonical(link).string(), fs::canonical(root + real).string());
    char text[256] = {};
    ASSERT_GT(readlink(link.c_str(), text, sizeof text - 1), 0);
    EXPECT_EQ(std::string(text).substr(0, 3), "../");
    // The real file with its own copy stays a plain file.
    EXPECT_TRUE(S_ISREG(mode_of(root + real)));
    // A real file without a copy gets a link to the copy of that name.
    std::string other = root + dir.path() + "/other/libx.so.1";
    ASSERT_TRUE(S_ISLNK(mode_of(other)));
    EXPECT_EQ(fs::canonical(other).string(), fs::canonical(root + real).string());
    EXPECT_FALSE(dumptest::exists(root + dir.path() + "/alias/unknown.so"));
    EXPECT_FALSE(io_put_symlinks(-1, root.c_str(), nullptr, &elf));
}

TEST(DumpTree, ALinkNamedAfterTheProgram)
{
    TempDir dir;
    std::string root = dir / "root";
    mkdir(root.c_str(), 0750);
    std::string program = dir / "bin/server";
    fs::create_directories(dir / "bin");
    dumptest::write_file(program, "program");
    ASSERT_TRUE(io_copy_file(-1, program.c_str(), root.c_str()));
    _so_link_list elf{};
    add(&elf, program, "server");
    ASSERT_TRUE(io_make_link_target_bin(-1, root.c_str(), &elf));
    char text[256] = {};
    ASSERT_GT(readlink((root + "/server").c_str(), text, sizeof text - 1), 0);
    EXPECT_EQ(std::string(text), "." + program);
    EXPECT_EQ(dumptest::read_file(root + "/server"), "program");
    EXPECT_FALSE(io_make_link_target_bin(-1, "", &elf));
    _so_link_list none{};
    EXPECT_FALSE(io_make_link_target_bin(-1, root.c_str(), &none));
}

TEST(DumpTree, RemovalTakesLinksNotTheirTargets)
{
    TempDir dir;
    std::string outside = dir / "outside.txt";
    dumptest::write_file(outside, "keep me");
    std::string tree = dir / "probe.core.dump";
    fs::create_directories(tree + "/usr/lib/deep");
    dumptest::write_file(tree + "/usr/lib/deep/lib.so", "x");
    dumptest::write_file(tree + "/probe.core", "core");
    symlink(outside.c_str(), (tree + "/to-outside").c_str());
    symlink("/", (tree + "/to-root").c_str());
    ASSERT_TRUE(remove_directory(-1, tree.c_str()));
    EXPECT_FALSE(dumptest::exists(tree));
    EXPECT_EQ(dumptest::read_file(outside), "keep me");
    EXPECT_FALSE(remove_directory(-1, tree.c_str()));
    EXPECT_FALSE(remove_directory(-1, ""));
}
