// Program folder, paths, module paths, existence, folders, file contents and
// file versions.
#include "FileUtils.h"

#include "ProjectVersion.h"
#include "platform_test/PlatformTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <unistd.h>

using platform_test::TempDir;

using namespace Library::FileUtils;

namespace
{
const std::filesystem::path& selfPath()
{
    static const std::filesystem::path p = std::filesystem::canonical("/proc/self/exe");
    return p;
}
} // namespace

TEST(FileUtilsProgram, NameAndFolderOfTheProgram)
{
    EXPECT_EQ(GetFullModuleName(), selfPath().string());
    EXPECT_EQ(GetModuleName(), selfPath().filename().string());
    EXPECT_EQ(GetCurrentDirectory(), selfPath().parent_path().string());
}

// Relative paths resolve against the program's folder, whatever the current
// directory or the environment say.
TEST(FileUtilsProgram, RelativePathsResolveAgainstTheProgramFolder)
{
    TempDir dir;
    char old[MAX_PATH];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    ASSERT_TRUE(SetCurrentDirectory(dir.Path()));
    ::setenv("PWD", dir.Path().c_str(), 1);
    const std::string folder = selfPath().parent_path().string();
    EXPECT_EQ(GetFullPath("conf/a.ini"), folder + "/conf/a.ini");
    EXPECT_EQ(GetFullPath("/etc/a.ini"), "/etc/a.ini");
    EXPECT_EQ(PrepareMivoModulePath("x", true), folder + "/modules/gates/libx.so");
    EXPECT_EQ(PrepareMivoModulePath("vanmoor"), folder + "/modules/libvanmoor.so");
    EXPECT_EQ(PrepareMivoModulePath(""), "");
    EXPECT_FALSE(SetCurrentDirectory(dir.File("missing")));
    ASSERT_EQ(::chdir(old), 0);
}

TEST(FileUtilsPaths, SmallHelpers)
{
    EXPECT_TRUE(IsFullPath("/a"));
    EXPECT_FALSE(IsFullPath("a"));
    EXPECT_FALSE(IsFullPath(""));
    EXPECT_EQ(GetPlatformName("vanmoor"), "libvanmoor.so");
    EXPECT_EQ(GetFullPath("/opt/srv", "a.ini"), "/opt/srv/a.ini");
    EXPECT_EQ(GetFullPath("/opt/srv", "/etc/a.ini"), "/etc/a.ini");
    EXPECT_EQ(GetFullPath("a", "data.ini"), "a/data.ini");
    EXPECT_EQ(GetFullPath("/opt/srv", ""), "/opt/srv");
}

TEST(FileUtilsFiles, ExistenceAndFolders)
{
    TempDir dir;
    const std::string file = dir.Write("f.txt", "x");
    EXPECT_TRUE(IsFileExist(file));
    EXPECT_FALSE(IsFolderExist(file));
    EXPECT_FALSE(IsFileExist(dir.Path()));
    EXPECT_TRUE(IsFolderExist(dir.Path()));
    EXPECT_FALSE(IsFileExist(dir.File("none")));
    EXPECT_FALSE(IsFolderExist(dir.File("none")));
    EXPECT_FALSE(IsFileExist(""));

    EXPECT_TRUE(CreateDirectory(dir.Path()));       // exists already
    EXPECT_FALSE(CreateDirectory(dir.File("a/b"))); // one level only
    EXPECT_TRUE(CreateDirectory(dir.File("a")));
    EXPECT_TRUE(CreateDirectory(dir.File("a/b")));
    EXPECT_TRUE(IsFolderExist(dir.File("a/b")));
    EXPECT_FALSE(CreateDirectory(file)); // a file of that name
}

TEST(FileUtilsFiles, RelativeFolderIsMadeInTheProgramFolder)
{
    const std::string name = "malib_utils_dir_" + std::to_string(::getpid());
    const std::filesystem::path made = selfPath().parent_path() / name;
    EXPECT_FALSE(CreateDirectory(name + "/sub"));
    EXPECT_TRUE(CreateDirectory(name));
    EXPECT_TRUE(std::filesystem::is_directory(made));
    EXPECT_TRUE(IsFolderExist(name));
    std::filesystem::remove_all(made);
}

TEST(FileUtilsFiles, WholeFileContent)
{
    TempDir dir;
    const std::string bytes("a\0b\xFF\n", 5);
    const std::vector<char> content = GetFileContent(dir.Write("bin", bytes));
    EXPECT_EQ(std::string(content.begin(), content.end()), bytes);
    EXPECT_TRUE(GetFileContent(dir.Write("empty", "")).empty());
    EXPECT_TRUE(GetFileContent(dir.File("none")).empty());
    EXPECT_TRUE(GetFileContent(dir.Path()).empty());
    const std::string big(300000, 'q');
    EXPECT_EQ(GetFileContent(dir.Write("big", big)).size(), big.size());
}

// What the options change: a missing file is created only when asked; a
// folder is never replaced; an existing file keeps its mode and nothing is
// left beside it.
TEST(FileUtilsFiles, ReplaceFileContentByOptions)
{
    ReplaceOptions create;
    create.createMissing = true;
    struct Case
    {
        const char* name;
        bool makeFile;
        ReplaceOptions options;
        bool replaced;
    };
    const Case cases[] = {
        {"existing", true, {}, true},
        {"existing-create", true, create, true},
        {"missing", false, {}, false},
        {"missing-create", false, create, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = c.makeFile ? dir.Write(c.name, "old", 0640) : dir.File(c.name);
        EXPECT_EQ(ReplaceFileContent(path, "new\n", c.options), c.replaced);
        if (c.replaced)
        {
            EXPECT_EQ(platform_test::ReadFile(path), "new\n");
        }
        else
        {
            EXPECT_FALSE(platform_test::Exists(path));
        }
        if (c.makeFile)
        {
            EXPECT_EQ(platform_test::ModeOf(path), 0640u);
        }
        EXPECT_EQ(platform_test::ListFiles(dir.Path()).size(), c.makeFile || c.replaced ? 1u : 0u);
    }
    TempDir dir;
    EXPECT_FALSE(ReplaceFileContent(dir.Path(), "x", create));
    EXPECT_FALSE(ReplaceFileContent("", "x", create));
    EXPECT_TRUE(platform_test::ListFiles(dir.Path()).empty());
}

// The content staged beside the file changes nothing until it is put in
// place; dropped, it leaves nothing behind; of two staged contents the one
// put in place last stands whole; what ReplaceFileContent refuses is not
// staged.
TEST(FileUtilsFiles, StagedContentIsPutInPlaceByOneRename)
{
    TempDir dir;
    const std::string path = dir.Write("lib.ini", "old", 0640);
    {
        CStagedFileContent dropped;
        ASSERT_TRUE(dropped.Stage(path, "never"));
        EXPECT_EQ(platform_test::ReadFile(path), "old");
        EXPECT_EQ(platform_test::ListFiles(dir.Path()).size(), 2u);
    }
    EXPECT_EQ(platform_test::ListFiles(dir.Path()).size(), 1u) << "a dropped content leaves nothing";

    CStagedFileContent first;
    CStagedFileContent second;
    ASSERT_TRUE(first.Stage(path, std::string(200000, 'a')));
    ASSERT_TRUE(second.Stage(path, std::string(100000, 'b')));
    EXPECT_EQ(platform_test::ReadFile(path), "old");
    ASSERT_TRUE(second.Commit());
    ASSERT_TRUE(first.Commit());
    EXPECT_EQ(platform_test::ReadFile(path), std::string(200000, 'a'));
    EXPECT_EQ(platform_test::ModeOf(path), 0640u);
    EXPECT_FALSE(first.Commit()) << "nothing staged any more";
    EXPECT_EQ(platform_test::ListFiles(dir.Path()).size(), 1u);

    CStagedFileContent refused;
    EXPECT_FALSE(refused.Stage(dir.File("missing.ini"), "x"));
    EXPECT_FALSE(refused.Stage(dir.Path(), "x", true));
    EXPECT_FALSE(refused.Commit());
    ASSERT_TRUE(refused.Stage(dir.File("made.ini"), "new", true));
    ASSERT_TRUE(refused.Commit());
    EXPECT_EQ(platform_test::ReadFile(dir.File("made.ini")), "new");
    EXPECT_EQ(platform_test::ListFiles(dir.Path()).size(), 2u);
}

TEST(FileUtilsVersion, ReadsTheVersionSection)
{
    struct Case
    {
        const char* file;
        DWORD ms, ls;
        const char* two;
        const char* three;
        const char* four;
    };
    const Case cases[] = {
        {MALIB_FIXTURE_v1620, (16u << 16) | 2u, (0u << 16) | 1u, "16.2", "16.2.0", "16.2.0.1"},
        {MALIB_FIXTURE_v16251811, (16u << 16) | 2u, (5u << 16) | 1811u, "16.2", "16.2.5", "16.2.5.1811"},
        {MALIB_FIXTURE_v16201770, (16u << 16) | 2u, (0u << 16) | 1770u, "16.2", "16.2.0", "16.2.0.1770"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        VS_FIXEDFILEINFO info{};
        ASSERT_TRUE(GetFileVersion(c.file, info));
        EXPECT_EQ(info.dwFileVersionMS, c.ms);
        EXPECT_EQ(info.dwFileVersionLS, c.ls);
        EXPECT_EQ(GetFileVersion(c.file, VERSION_NUMBER_1), "16");
        EXPECT_EQ(GetFileVersion(c.file, VERSION_NUMBER_2), c.two);
        EXPECT_EQ(GetFileVersion(c.file, VERSION_NUMBER_3), c.three);
        EXPECT_EQ(GetFileVersion(c.file, VERSION_NUMBER_4), c.four);
        EXPECT_EQ(GetFileVersion(c.file, static_cast<VERSION_NUMBER>(0)), "");
        EXPECT_EQ(GetFileVersion(c.file, static_cast<VERSION_NUMBER>(5)), "");
    }
    VS_FIXEDFILEINFO info{};
    EXPECT_FALSE(GetFileVersion(MALIB_FIXTURE_noversion, info));
    EXPECT_EQ(GetFileVersion(MALIB_FIXTURE_noversion, VERSION_NUMBER_4), "");
    EXPECT_EQ(GetFileVersion("/nonexistent/lib.so", VERSION_NUMBER_4), "");
}

// Every binary the project builds carries the one project version.
TEST(FileUtilsVersion, ProjectBinariesCarryTheProjectVersion)
{
    const std::string four = GetFileVersion(MALIB_FIXTURE_project, VERSION_NUMBER_4);
    const std::string text = HESTOR_VERSION_TEXT;
    const std::string expected = std::count(text.begin(), text.end(), '.') == 3 ? text : text + ".1";
    EXPECT_EQ(four, expected);
}

TEST(FileUtilsVersion, Comparison)
{
    struct Case
    {
        const char* first;
        const char* second;
        bool less;
    };
    const Case cases[] = {
        {MALIB_FIXTURE_v16201770, MALIB_FIXTURE_v16251811, true},
        {MALIB_FIXTURE_v16251811, MALIB_FIXTURE_v16201770, false},
        {MALIB_FIXTURE_v16251811, MALIB_FIXTURE_v16251811, false},
        {MALIB_FIXTURE_v1620, MALIB_FIXTURE_v16201770, true}, // 16.2.0.1 < 16.2.0.1770
        {MALIB_FIXTURE_noversion, MALIB_FIXTURE_v1620, true},
        {MALIB_FIXTURE_v1620, MALIB_FIXTURE_noversion, false},
        {MALIB_FIXTURE_noversion, MALIB_FIXTURE_noversion, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckFileVersionLess(c.first, c.second), c.less) << c.first << " < " << c.second;
}
