// The private-profile (ini file) calls on Linux.
#include "PrivateProfile.h"
#include "platform_test/PlatformTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <vector>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform_test::TempDir;

namespace
{
std::string getString(const std::string& path, const char* section, const char* key, const char* def = "<default>",
                      DWORD size = 40000)
{
    std::vector<char> buf(size, 'x');
    lx_GetPrivateProfileString(section, key, def, buf.data(), size, path.c_str());
    return std::string(buf.data());
}

// The file's names other than the ini file itself: temporary files a writer
// must not leave behind.
std::vector<std::string> strayFiles(const TempDir& dir, const std::string& keep)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        if (e.path().filename() != keep)
            names.push_back(e.path().filename().string());
    return names;
}

std::vector<std::string> splitList(const char* buf, DWORD used)
{
    std::vector<std::string> items;
    for (DWORD i = 0; i < used;)
    {
        items.emplace_back(buf + i);
        i += static_cast<DWORD>(items.back().size()) + 1;
    }
    return items;
}
} // namespace

// --------------------------------------------------------------- readers

TEST(PrivateProfileRead, KeysOfTheFirstMatchingSection)
{
    TempDir dir;
    const std::string ini = dir.Write("a.ini", "x=[DB]\n"
                                               "; header below\n"
                                               "[db]\r\n"
                                               ";Server=old\n"
                                               " Server = host1 \r\n"
                                               "Quoted='abc'\n"
                                               "Empty=\n"
                                               "Port=12ab\n"
                                               "Neg= -7x\n"
                                               "NoDigits=abc\n"
                                               "Cut=a\rb\n"
                                               "Eq=a=b\n"
                                               "  [Next]\n"
                                               "Inner=1\n"
                                               "[DB]\n"
                                               "Later=2\n");
    struct Case
    {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"DB", "server", "host1"},
        {"db", "SERVER", "host1"},
        {"DB", ";Server", "<default>"}, // a comment is no key line
        {"DB", "Quoted", "'abc'"},      // quotes are kept
        {"DB", "Empty", ""},
        {"DB", "Eq", "a=b"},          // the key ends at the first "="
        {"DB", "Cut", "a"},           // a line ends at its last carriage return
        {"DB", "Inner", "<default>"}, // "  [Next]" ends the section
        {"Next", "Inner", "1"},
        {"DB", "Later", "<default>"}, // a second [DB] is never searched
        {"DB", "Missing", "<default>"},
        {"Nope", "Server", "<default>"},
        {"x", "", "<default>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getString(ini, c.section, c.key), c.expected) << c.section << "/" << c.key;

    struct IntCase
    {
        const char* key;
        int expected;
    };
    for (const IntCase& c :
         {IntCase{"Port", 12}, IntCase{"Empty", 0}, IntCase{"Neg", -7}, IntCase{"NoDigits", 0}, IntCase{"Missing", 99}})
        EXPECT_EQ(lx_GetPrivateProfileInt("DB", c.key, 99, ini.c_str()), c.expected) << c.key;
    EXPECT_EQ(lx_GetPrivateProfileInt("DB", "Port", 99, dir.File("missing.ini").c_str()), 99);
}

TEST(PrivateProfileRead, BufferCutsAndDefaults)
{
    TempDir dir;
    const std::string ini = dir.Write("a.ini", "[S]\nk=abcdef\n");
    EXPECT_EQ(getString(ini, "S", "k", "d", 4), "abc");
    EXPECT_EQ(getString(ini, "S", "missing", "defaultvalue", 5), "defa");
    EXPECT_EQ(getString(ini, "S", "missing", nullptr), "");
    EXPECT_EQ(getString(dir.File("none.ini"), "S", "k"), "<default>");
    EXPECT_EQ(getString(ini, "S", "k", "d", 1), "");
}

// Values are read whole, however long the line.
TEST(PrivateProfileRead, LongLinesAreNotSplit)
{
    TempDir dir;
    const std::string longValue(2500, 'v');
    const std::string ini = dir.Write("a.ini", "[S]\nLong=" + longValue + "\nAfter=1\n");
    EXPECT_EQ(getString(ini, "S", "Long"), longValue);
    EXPECT_EQ(getString(ini, "S", "After"), "1");
    // A tail that looked like a key line is never read as one.
    const std::string tricky = dir.Write("b.ini", "[S]\nLong=" + std::string(2100, 'v') + "Hidden=1\n");
    EXPECT_EQ(getString(tricky, "S", "Hidden"), "<default>");
}

TEST(PrivateProfileRead, SectionNamesAndSectionLines)
{
    TempDir dir;
    const std::string ini = dir.Write("a.ini", "[First]\n"
                                               "a=1\n"
                                               "\n"
                                               "; note\n"
                                               "b = 2\n"
                                               "[Second\n"
                                               "[Third]x]\n");
    char buf[64];
    DWORD used = lx_GetPrivateProfileSectionNames(buf, sizeof buf, ini.c_str());
    EXPECT_EQ(splitList(buf, used), (std::vector<std::string>{"First", "Second", "Third]x"}));
    EXPECT_EQ(buf[used], '\0');

    // Only what fits, with room for the list's final zero.
    char small[14];
    used = lx_GetPrivateProfileSectionNames(small, sizeof small, ini.c_str());
    EXPECT_EQ(splitList(small, used), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(small[used], '\0');

    used = lx_GetPrivateProfileSection("first", buf, sizeof buf, ini.c_str());
    EXPECT_EQ(splitList(buf, used), (std::vector<std::string>{"a=1", "; note", "b = 2"}));
    EXPECT_EQ(lx_GetPrivateProfileSection("none", buf, sizeof buf, ini.c_str()), 0u);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(lx_GetPrivateProfileSectionNames(buf, sizeof buf, dir.File("none.ini").c_str()), 0u);
}

// --------------------------------------------------------------- writers

TEST(PrivateProfileWrite, SetReplaceInsertAndAppend)
{
    struct Case
    {
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    const Case cases[] = {
        {"replace keeps the caller's key spelling", "[S]\nkey=old\n", "s", "KEY", "new", "[S]\nKEY=new\n"},
        {"last section appends at the end", "[A]\na=1\n[S]\nx=1\n", "S", "y", "2", "[A]\na=1\n[S]\nx=1\ny=2\n"},
        {"missing section appends header and line", "[A]\na=1\n", "New", "k", "v", "[A]\na=1\n[New]\nk=v\n"},
        {"missing file is created", nullptr, "S", "k", "v", "[S]\nk=v\n"},
        {"inserted before the next header", "[S]\nx=1\n\n[T]\nt=1\n", "S", "y", "2", "[S]\nx=1\n\ny=2\n[T]\nt=1\n"},
        {"comments are never keys", "[S]\n#k=1\n//k=2\n;k=3\n", "S", "k", "4", "[S]\n#k=1\n//k=2\n;k=3\nk=4\n"},
        {"lines come out trimmed with line feeds", "  [S]  \r\n  a = 1 \r\n", "S", "b", "2", "[S]\na = 1\nb=2\n"},
        {"remove a key", "[S]\na=1\nb=2\n", "S", "a", nullptr, "[S]\nb=2\n"},
        {"remove a missing key changes nothing", "[S]\na=1\n", "S", "zz", nullptr, "[S]\na=1\n"},
        {"remove a section keeps comments and empty lines", "[A]\na=1\n[S]\nx=1\n; keep\n\ny=2\n[T]\nt=1\n", "S",
         nullptr, nullptr, "[A]\na=1\n; keep\n\n[T]\nt=1\n"},
        {"remove a missing section still writes", nullptr, "S", nullptr, nullptr, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string ini = c.before ? dir.Write("a.ini", c.before) : dir.File("a.ini");
        EXPECT_TRUE(lx_WritePrivateProfileString(c.section, c.key, c.value, ini.c_str()));
        EXPECT_EQ(platform_test::ReadFile(ini), c.after);
        EXPECT_TRUE(strayFiles(dir, "a.ini").empty());
    }
}

TEST(PrivateProfileWrite, ReplaceAndRemoveSections)
{
    struct Case
    {
        const char* name;
        const char* before;
        std::vector<std::string> entries; // empty vector: a null list
        bool null;
        const char* after;
    };
    const Case cases[] = {
        {"entries first, comments kept after them",
         "[A]\na=1\n[S]\nold=1\n; note\nold2=2\n[T]\n",
         {"n1=1", "n2=2"},
         false,
         "[A]\na=1\n[S]\nn1=1\nn2=2\n; note\n[T]\n"},
        {"missing section after an empty line", "[A]\na=1\n", {"k=v"}, false, "[A]\na=1\n\n[S]\nk=v\n"},
        {"no second empty line", "[A]\na=1\n\n", {"k=v"}, false, "[A]\na=1\n\n[S]\nk=v\n"},
        {"empty file gets no empty line", "", {"k=v"}, false, "[S]\nk=v\n"},
        {"null list removes the section", "[S]\nold=1\n; note\n[T]\nt=1\n", {}, true, "; note\n[T]\nt=1\n"},
        {"empty list keeps the header", "[S]\nold=1\n[T]\n", {}, false, "[S]\n[T]\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string ini = dir.Write("a.ini", c.before);
        std::string list;
        for (const std::string& e : c.entries)
            list += e + '\0';
        list += '\0';
        EXPECT_TRUE(lx_WritePrivateProfileSection("S", c.null ? nullptr : list.c_str(), ini.c_str()));
        EXPECT_EQ(platform_test::ReadFile(ini), c.after);
    }
}

// A value of 10,000 characters (and one at the 31,999 limit of the ini
// class) goes in and comes back whole; the file's other long lines stay
// whole when it is rewritten.
TEST(PrivateProfileWrite, LongValuesRoundTripWhole)
{
    TempDir dir;
    const std::string other = "Other=" + std::string(3000, 'o');
    const std::string ini = dir.Write("a.ini", "[S]\n" + other + "\n");
    for (std::size_t length : {std::size_t(10000), std::size_t(31999)})
    {
        std::string value;
        for (std::size_t i = 0; i < length; ++i)
            value += static_cast<char>('a' + i % 26);
        ASSERT_TRUE(lx_WritePrivateProfileString("S", "Long", value.c_str(), ini.c_str()));
        EXPECT_EQ(getString(ini, "S", "Long", "", 32000), value);
    }
    EXPECT_EQ(getString(ini, "S", "Other"), std::string(3000, 'o'));
    EXPECT_NE(platform_test::ReadFile(ini).find(other + "\n"), std::string::npos);
}

TEST(PrivateProfileWrite, KeepsPermissionsAndFollowsLinks)
{
    TempDir dir;
    const std::string target = dir.Write("real.ini", "[S]\na=1\n");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const std::string link = dir.File("link.ini");
    std::filesystem::create_symlink(target, link);
    ASSERT_TRUE(lx_WritePrivateProfileString("S", "b", "2", link.c_str()));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(platform_test::ReadFile(target), "[S]\na=1\nb=2\n");
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(PrivateProfileWrite, RefusesWhatItCannotWrite)
{
    TempDir dir;
    EXPECT_FALSE(lx_WritePrivateProfileString("S", "k", "v", dir.File("no/such/folder.ini").c_str()));
    EXPECT_FALSE(lx_WritePrivateProfileString("S", "k", "v", dir.Path().c_str())); // a folder
    EXPECT_FALSE(lx_WritePrivateProfileSection("S", "k=v\0", dir.Path().c_str()));
    EXPECT_FALSE(lx_WritePrivateProfileString(nullptr, "k", "v", dir.File("a.ini").c_str()));
    EXPECT_TRUE(strayFiles(dir, "").empty());
}

namespace
{
// Runs a writer in a child process whose files may not grow past a limit
// smaller than the new file, so the write breaks off half way. With
// killOnLimit the child dies of the signal in the middle of the write;
// otherwise the write fails and the child reports the writer's answer.
int writeInLimitedChild(const std::string& ini, const std::string& value, bool killOnLimit)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        struct rlimit core = {0, 0};
        ::setrlimit(RLIMIT_CORE, &core);
        std::signal(SIGXFSZ, killOnLimit ? SIG_DFL : SIG_IGN);
        struct rlimit size = {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &size);
        const bool ok = lx_WritePrivateProfileString("S", "Big", value.c_str(), ini.c_str());
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}
} // namespace

TEST(PrivateProfileWrite, FailedWriteLeavesThePreviousFileWhole)
{
    TempDir dir;
    const std::string before = "[S]\na=1\nb=" + std::string(1000, 'b') + "\n";
    const std::string ini = dir.Write("a.ini", before);
    const int status = writeInLimitedChild(ini, std::string(20000, 'x'), false);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1); // the writer reported the failure
    EXPECT_EQ(platform_test::ReadFile(ini), before);
    EXPECT_TRUE(strayFiles(dir, "a.ini").empty());
    // The file still reads and writes normally.
    EXPECT_EQ(getString(ini, "S", "a"), "1");
    EXPECT_TRUE(lx_WritePrivateProfileString("S", "c", "3", ini.c_str()));
}

TEST(PrivateProfileWrite, WriterKilledHalfWayLeavesThePreviousFileWhole)
{
    TempDir dir;
    const std::string before = "[S]\na=1\n";
    const std::string ini = dir.Write("a.ini", before);
    const int status = writeInLimitedChild(ini, std::string(20000, 'x'), true);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(platform_test::ReadFile(ini), before);
    EXPECT_EQ(getString(ini, "S", "a"), "1");
}

namespace
{
// Runs lx_WritePrivateProfileString as the unprivileged user "nobody" in a
// child process; answers the child's exit status.
int writeAsNobody(const std::string& ini, const char* key, const char* value)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        const gid_t nogroup = 65534;
        const uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(nobody) != 0)
            ::_exit(2);
        ::_exit(lx_WritePrivateProfileString("S", key, value, ini.c_str()) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}
} // namespace

// A settings file handed to an unprivileged user in a folder that user may
// not add files to is still written.
TEST(PrivateProfileWrite, FileInAClosedFolderIsRewrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string ini = dir.Write("a.ini", "[S]\na=1\nb=" + std::string(100, 'b') + "\n");
    ASSERT_EQ(::chown(ini.c_str(), 65534, 65534), 0);
    const int status = writeAsNobody(ini, "b", "2");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(platform_test::ReadFile(ini), "[S]\na=1\nb=2\n");
    EXPECT_TRUE(strayFiles(dir, "a.ini").empty());
}

// Another user's file that the process may write keeps its owner.
TEST(PrivateProfileWrite, AnotherUsersFileKeepsItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    const std::string ini = dir.Write("a.ini", "[S]\na=1\n");
    ASSERT_EQ(::chmod(ini.c_str(), 0666), 0); // owned by root, writable by all
    const int status = writeAsNobody(ini, "c", "3");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(platform_test::ReadFile(ini), "[S]\na=1\nc=3\n");
    struct stat st;
    ASSERT_EQ(::stat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 0777, 0666u);
    EXPECT_TRUE(strayFiles(dir, "a.ini").empty());
}
