// Program location, paths next to the program, data files and backups, and
// the single file-system operations.

#include "TestSupport.h"

#include "kerbo/FileSystem.h"
#include "kerbo/LocalDateTime.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ravek_test;
using namespace kerbo;

namespace
{

// Checks path composition, backup handling and single file operations, mostly in a fresh temporary
// folder, which some tests also make the working directory because settings and backups are found
// relative to it. SetModified gives a file a chosen time, so tests on age need no waiting. It sets
// access and modification time alike. Its ASSERT leaves only this helper, so the calling test goes
// on after a failure.
void SetModified(const std::string& path, std::time_t seconds, long nanos = 0)
{
    const timespec times[2] = {{seconds, nanos}, {seconds, nanos}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

} // namespace

// A leading run of dots before a slash picks the folder: one dot is the program's own, and each
// further dot goes one level up, so ".../a.log" from /opt/app/bin gives /opt/a.log. Only the first
// run is resolved; in "../../x" the second ".." stays in the result. A dot without a slash after
// it, as in ".hidden", is part of a plain name. Six dots ask for more levels than the path has,
// which fails.
TEST(RavekFileSystem, ProgramRelativePaths)
{
    const std::string program = "/opt/app/bin/server";
    const std::string tooLong(600, 'x');
    const struct
    {
        const char* name;
        int rc;
        const char* path;
    } cases[] = {
        {"/var/log/a.log", 0, "/var/log/a.log"},
        {"", 0, ""},
        {"./a.log", 0, "/opt/app/bin/a.log"},
        {"../a.log", 0, "/opt/app/a.log"},
        {".../a.log", 0, "/opt/a.log"},
        {"../../x", 0, "/opt/app/../x"},
        {"events.log", 0, "/opt/app/bin/events.log"},
        {"stats/netevent.log", 0, "/opt/app/bin/stats/netevent.log"},
        {".hidden", 0, "/opt/app/bin/.hidden"},
        {"....../x", 1, ""},
        {tooLong.c_str(), 1, ""},
    };
    for (const auto& c : cases)
    {
        char out[kProgramRelativePathSize];
        // Filling the buffer with 'Z' shows that failing calls store a terminator too: without one
        // the comparison with "" could not hold.
        std::memset(out, 'Z', sizeof out);
        EXPECT_EQ(ComposeProgramRelativePath(program, out, c.name), c.rc) << c.name;
        EXPECT_STREQ(out, c.path) << c.name;
    }
    char out[kProgramRelativePathSize];
    EXPECT_EQ(ComposeProgramRelativePath(program, out, nullptr), 0);
    EXPECT_STREQ(out, "");
    // A relative name cannot be resolved without a program path, whereas an absolute one never
    // needs it.
    EXPECT_EQ(ComposeProgramRelativePath("", out, "x.log"), 1);
    EXPECT_EQ(ComposeProgramRelativePath("", out, "/abs.log"), 0);
    EXPECT_STREQ(out, "/abs.log");
}

TEST(RavekFileSystem, ProgramLocation)
{
    char link[4096];
    const ssize_t length = ::readlink("/proc/self/exe", link, sizeof link);
    ASSERT_GT(length, 0);
    // readlink does not terminate what it stores, so the length has to be passed on.
    const std::string program(link, static_cast<std::size_t>(length));
    EXPECT_EQ(GetProgramPath(), program);
    EXPECT_EQ(GetProgramFolder(), program.substr(0, program.rfind('/')));
    EXPECT_EQ(GetModuleLocation(nullptr), program);

    char out[kProgramRelativePathSize];
    ASSERT_EQ(MakeProgramRelativePath(out, "stats/netevent.log"), 0);
    EXPECT_EQ(std::string(out), GetProgramFolder() + "/stats/netevent.log");

    TempDir dir;
    WorkingDirScope cwd(dir.path());
    // A null name gives the handle of the main program. For this handle the expected location is
    // the working directory plus the program's file name, not the folder the program really lies
    // in; that is why the working directory is moved first.
    void* self = ::dlopen(nullptr, RTLD_NOW);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(GetModuleLocation(self),
              boost::filesystem::current_path().string() + "/" + program.substr(program.rfind('/') + 1));
    ::dlclose(self);
}

TEST(RavekFileSystem, DataFilesFolderAndBackupNames)
{
    TempDir dir;
    WorkingDirScope cwd(dir.path());
    // With no settings file the data folder is the current one. Each rewrite of mivo.ini below
    // shows in the next call, section and key match in any case, and a slash is added only where
    // the folder name lacks one.
    EXPECT_EQ(GetDataFilesPath("backup/"), "./backup/");
    dir.write("mivo.ini", "[Files]\nDataFilesFolderName = data\n");
    EXPECT_EQ(GetDataFilesPath("backup/"), "data/backup/");
    dir.write("mivo.ini", "[files]\ndatafilesfoldername=/srv/data/\n");
    EXPECT_EQ(GetDataFilesPath("x.txt"), "/srv/data/x.txt");

    // The date is taken before and after the call, and either is accepted, so the test holds when
    // midnight falls in between.
    LocalDateTime today;
    today.Now();
    const std::string name = GetBackupFileName("limits.txt");
    LocalDateTime after;
    after.Now();
    EXPECT_TRUE(name == "/srv/data/backup/limits.txt." + std::to_string(today.GetLegacyDate()) + ".bak" ||
                name == "/srv/data/backup/limits.txt." + std::to_string(after.GetLegacyDate()) + ".bak")
        << name;
}

TEST(RavekFileSystem, PurgeBackupsKeepsNewest)
{
    TempDir dir;
    WorkingDirScope cwd(dir.path());
    EXPECT_THROW(PurgeBackups("limits.txt", 3), boost::filesystem::filesystem_error) << "no backup folder";

    // Creates the backup folder and, within it, a folder whose name starts like a backup of
    // limits.txt. It must outlive the purge, since only files are to be removed.
    ASSERT_TRUE(CreateFolders("backup/LIMITS.TXT.folder", nullptr));
    for (int day = 1; day <= 5; ++day)
    {
        const std::string file = "backup/limits.txt.2024010" + std::to_string(day) + ".bak";
        dir.write(file, "x");
        // The files are one day (86,400 seconds) apart, so the order by time is the same as the
        // order by name.
        SetModified(dir.file(file), 1'700'000'000 + day * 86'400);
    }
    dir.write("backup/other.txt.20240101.bak", "x");
    // Older than all the others, so it would be the first to go if the purge did not look at
    // names.
    SetModified(dir.file("backup/other.txt.20240101.bak"), 1'000'000'000);

    PurgeBackups("Limits.TXT", 3);
    for (int day = 1; day <= 5; ++day)
    {
        // Keeping 3 of 5 leaves days 3, 4 and 5. The name was passed in another case than the
        // files have, so matching ignores case.
        const bool kept = day >= 3;
        EXPECT_EQ(boost::filesystem::exists(dir.file("backup/limits.txt.2024010" + std::to_string(day) + ".bak")), kept)
            << day;
    }
    EXPECT_TRUE(boost::filesystem::is_directory(dir.file("backup/LIMITS.TXT.folder")));
    EXPECT_TRUE(boost::filesystem::exists(dir.file("backup/other.txt.20240101.bak")));

    // A count of 0 keeps none of this file's backups and still spares those of other files.
    PurgeBackups("limits.txt", 0);
    EXPECT_FALSE(boost::filesystem::exists(dir.file("backup/limits.txt.20240105.bak")));
    EXPECT_TRUE(boost::filesystem::exists(dir.file("backup/other.txt.20240101.bak")));
}

TEST(RavekFileSystem, RemoveRenameCopy)
{
    TempDir dir;
    int error = -1;
    EXPECT_FALSE(RemoveFile(dir.file("missing").c_str(), &error));
    // A missing file gives false with error 0, which lets a caller tell "nothing to remove" from a
    // real failure such as the folder below.
    EXPECT_EQ(error, 0);
    dir.write("a", "A");
    EXPECT_TRUE(RemoveFile(dir.file("a").c_str(), &error));
    EXPECT_FALSE(boost::filesystem::exists(dir.file("a")));
    ASSERT_TRUE(CreateFolder(dir.file("sub").c_str(), nullptr));
    EXPECT_FALSE(RemoveFile(dir.file("sub").c_str(), &error));
    EXPECT_NE(error, 0);

    dir.write("b", "B");
    EXPECT_TRUE(RenameFile(dir.file("b").c_str(), dir.file("c").c_str(), &error));
    EXPECT_EQ(dir.read("c"), "B");
    // The first rename moved "b" away, so the same source is now missing.
    EXPECT_FALSE(RenameFile(dir.file("b").c_str(), dir.file("d").c_str(), &error));
    EXPECT_EQ(error, ENOENT);

    EXPECT_TRUE(CopyFile(dir.file("c").c_str(), dir.file("e").c_str(), &error));
    EXPECT_EQ(dir.read("e"), "B");
    dir.write("f", "F");
    // Copying never replaces an existing target: the call fails with EEXIST and the target keeps
    // its content.
    EXPECT_FALSE(CopyFile(dir.file("c").c_str(), dir.file("f").c_str(), &error));
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(dir.read("f"), "F");
}

TEST(RavekFileSystem, Folders)
{
    TempDir dir;
    std::string text = "unchanged";
    EXPECT_TRUE(CreateFolder(dir.file("one").c_str(), &text));
    EXPECT_TRUE(CreateFolder(dir.file("one").c_str(), &text)) << "an existing folder is fine";
    // The text is written only on failure, so two successful calls leave it as it was.
    EXPECT_EQ(text, "unchanged");
    // CreateFolder makes a single level and fails when parents are missing; CreateFolders makes
    // the whole chain.
    EXPECT_FALSE(CreateFolder(dir.file("x/y/z").c_str(), &text));
    EXPECT_NE(text, "unchanged");
    EXPECT_TRUE(CreateFolders(dir.file("x/y/z").c_str(), nullptr));
    EXPECT_TRUE(boost::filesystem::is_directory(dir.file("x/y/z")));
    dir.write("plain", "p");
    // An existing folder is accepted, but a plain file of that name is not.
    EXPECT_FALSE(CreateFolder(dir.file("plain").c_str(), nullptr));

    dir.write("x/y/file", "f");
    EXPECT_FALSE(RemoveAll(nullptr));
    // Removing what does not exist counts as success, while a null path is refused.
    EXPECT_TRUE(RemoveAll(dir.file("nothing").c_str()));
    EXPECT_TRUE(RecreateFolder(dir.file("x").c_str()));
    EXPECT_TRUE(boost::filesystem::is_directory(dir.file("x")));
    // The folder held y/z and y/file before, so being empty shows that it was removed and made
    // again.
    EXPECT_TRUE(boost::filesystem::is_empty(dir.file("x")));
    EXPECT_TRUE(RemoveAll(dir.file("x").c_str()));
    EXPECT_FALSE(boost::filesystem::exists(dir.file("x")));
}

TEST(RavekFileSystem, LastWriteTimeHostAndMainName)
{
    TempDir dir;
    dir.write("t", "t");
    // 2024-01-31 09:05:03.007 UTC
    SetModified(dir.file("t"), 1'706'691'903, 7'000'100);
    std::error_code error;
    const FileTime written = GetLastWriteTime(dir.file("t"), error);
    EXPECT_FALSE(error);
    // Ticks are 100 ns long and count from 1601. The first term is midnight of 31 January 2024,
    // 32,703 is 9 * 3600 + 5 * 60 + 3 seconds, and 7,000,100 ns make 70,001 ticks; the odd last
    // tick shows that nothing is rounded to milliseconds.
    EXPECT_EQ(written.ticks, 133'511'328'000'000'000ULL + 32'703ULL * 10'000'000 + 70'001);

    const FileTime missing = GetLastWriteTime(dir.file("none"), error);
    EXPECT_FALSE(missing.IsSet());
    EXPECT_EQ(error.value(), ENOENT);

    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host), 0);
    std::error_code hostError;
    // The expected name is cut to 63 characters, so a longer host name is compared by its start.
    EXPECT_EQ(GetHostName(&hostError), std::string(host).substr(0, 63));
    EXPECT_FALSE(hostError);
    EXPECT_STREQ(GetMainName(), "MAIN");
}
