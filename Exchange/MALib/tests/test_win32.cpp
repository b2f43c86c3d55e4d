// The Win32-style layer on Linux: last error, files, paths, modules, ELF
// sections, text conversion and calendar calls.
#include "Win32Linux.h"

#include "ProjectVersion.h"
#include "platform_test/PlatformTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using platform_test::TempDir;

namespace
{
// Sets a variable of the environment for one test and puts the old value
// back afterwards.
class EnvVar
{
public:
    // The old value is copied into m_old before the change, because the pointer from getenv may
    // stop being valid once setenv or unsetenv runs. A null value removes the variable for the
    // duration of the test.
    EnvVar(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        // Unset and empty are different states: an old value of "" gives m_had true and is put
        // back as "", while an absent variable is removed again by the destructor.
        m_had = old != nullptr;
        if (old)
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Restoring in the destructor also covers a test that a failed ASSERT leaves early. Only the
    // environment is put back here; tzset is not called.
    ~EnvVar()
    {
        if (m_had)
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

// Sets a category of the C locale for one test.
class CLocale
{
public:
    // setlocale with a null name only queries. Its result must be copied before the second call,
    // which may overwrite that storage. If the wanted locale is not installed, the second call
    // changes nothing and ok() returns false, so the test has to check it.
    CLocale(int category, const char* name) : m_category(category)
    {
        m_old = std::setlocale(category, nullptr);
        m_ok = std::setlocale(category, name) != nullptr;
    }
    ~CLocale() { std::setlocale(m_category, m_old.c_str()); }
    bool ok() const { return m_ok; }

private:
    int m_category;
    std::string m_old;
    bool m_ok;
};

// The buffer starts with a known text, so a call that returns it without writing shows up as
// "unchanged", and a refused call as "<null>".
std::string combine(const char* dir, const char* file)
{
    char out[MAX_PATH] = "unchanged";
    char* r = PathCombine(out, dir, file);
    return r ? std::string(out) : std::string("<null>");
}

// wDayOfWeek stays 0 whatever the date, so a weekday a test sees after a conversion was worked out
// from the date and not carried over.
SYSTEMTIME makeSt(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0)
{
    SYSTEMTIME st{};
    st.wYear = y;
    st.wMonth = mo;
    st.wDay = d;
    st.wHour = h;
    st.wMinute = mi;
    st.wSecond = s;
    st.wMilliseconds = ms;
    return st;
}

// The high half is widened before the shift, since shifting a 32-bit value by 32 bits is
// undefined. High 1 and low 5 give 4294967296 + 5 = 4294967301.
unsigned long long ticks(const FILETIME& ft)
{
    return (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
} // namespace

// ------------------------------------------------------------ last error

TEST(Win32LastError, FailingCallSetsCodeAndText)
{
    // The error is process-wide and keeps its value between tests, so it is reset first; otherwise
    // a leftover ENOENT could satisfy the checks below.
    SetLastError(0, "");
    HANDLE h = CreateFile("/nonexistent-folder/none", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    // The code is the plain errno value of the failed system call, and the text is what strerror
    // gives for it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
    EXPECT_EQ(GetLastErrorText(), std::strerror(ENOENT));
    EXPECT_EQ(GetDLErrorTextString(), GetLastErrorText());
    EXPECT_EQ(GetLastErrorTextString(ENOENT), std::strerror(ENOENT));
}

TEST(Win32LastError, SuccessLeavesTheErrorAlone)
{
    TempDir dir;
    // A made-up code and text are planted, so that a success path that resets or overwrites either
    // of them is noticed.
    SetLastError(77, "earlier failure");
    HANDLE h = CreateFile(dir.File("f").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_EQ(GetLastError(), 77u);
    EXPECT_EQ(GetLastErrorText(), "earlier failure");
}

// Threads that fail at the same time share the one process-wide error; a
// reader may see another thread's error, but never a torn or freed text.
TEST(Win32LastError, ConcurrentSetAndReadNeverTearTheText)
{
    // Each text repeats one letter and has its own length, so a mixture of two texts, or one cut
    // short, equals none of the four.
    const std::vector<std::string> texts = {std::string(300, 'a'), std::string(5, 'b'), std::string(1000, 'c'),
                                            std::string(40, 'd')};
    std::atomic<int> bad{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 2000; ++i)
                {
                    // The thread number shifts the sequence, so neighbouring threads store
                    // different texts at the same step: thread 3 at i = 2 takes 5 % 4 = 1, thread
                    // 4 takes 6 % 4 = 2.
                    const std::size_t k = static_cast<std::size_t>(t + i) % texts.size();
                    SetLastError(static_cast<DWORD>(k), texts[k]);
                    // The result is not compared with texts[k], because another thread may have
                    // stored its own text since the line above. Being one of the four whole texts
                    // is all that can be demanded.
                    const std::string seen = GetLastErrorText();
                    if (std::find(texts.begin(), texts.end(), seen) == texts.end())
                        ++bad;
                }
            });
    // The lambdas hold references to texts and bad, so the threads must be joined before the count
    // is read and before those locals go away.
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(bad.load(), 0);
}

// ------------------------------------------------------------------ files

TEST(Win32Files, CreateFileDispositions)
{
    TempDir dir;
    const std::string existing = dir.Write("existing", "old contents");
    const std::string missing = dir.File("missing");

    // Each row names the file, the disposition, whether the open must succeed and the size left
    // behind. "old contents" is 12 bytes, so 12 means untouched and 0 means created or truncated.
    struct Case
    {
        const char* name;
        std::string path;
        DWORD access;
        DWORD disposition;
        bool opens;
        long sizeAfter; // -1: the file must not exist
    };
    const Case cases[] = {
        {"create new on existing fails", existing, GENERIC_WRITE, CREATE_NEW, false, 12},
        {"create new on missing creates", missing, GENERIC_WRITE, CREATE_NEW, true, 0},
        {"create always truncates", existing, GENERIC_WRITE, CREATE_ALWAYS, true, 0},
        {"open existing keeps", existing, GENERIC_READ, OPEN_EXISTING, true, 12},
        {"open existing on missing fails", missing, GENERIC_READ, OPEN_EXISTING, false, -1},
        {"open always creates", missing, GENERIC_WRITE, OPEN_ALWAYS, true, 0},
        {"truncate existing truncates", existing, GENERIC_WRITE, TRUNCATE_EXISTING, true, 0},
        {"truncate existing on missing fails", missing, GENERIC_WRITE, TRUNCATE_EXISTING, false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Rows truncate, create or leave these two files, so both are put back to their starting
        // state each time. That keeps the rows independent of their order.
        dir.Write("existing", "old contents");
        std::filesystem::remove(missing);
        SetLastError(0, "");
        HANDLE h = CreateFile(c.path.c_str(), c.access, 0, nullptr, c.disposition, 0, nullptr);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        else
            EXPECT_NE(GetLastError(), 0u);
        // The size is read after the handle is closed. A row with -1 also proves that a failed
        // open did not leave an empty file behind.
        if (c.sizeAfter < 0)
            EXPECT_FALSE(std::filesystem::exists(c.path));
        else
            EXPECT_EQ(static_cast<long>(std::filesystem::file_size(c.path)), c.sizeAfter);
    }
}

TEST(Win32Files, CreateNewOnExistingSetsTheLastError)
{
    TempDir dir;
    const std::string p = dir.Write("x", "1");
    EXPECT_EQ(CreateFile(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    // The code is Linux's EEXIST, not the number Windows uses for the same failure, so callers
    // must compare with errno values.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(EEXIST));
}

TEST(Win32Files, NewFilesAreOwnerOnly)
{
    TempDir dir;
    const std::string p = dir.File("secret");
    HANDLE h = CreateFile(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    struct stat st;
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    // The mask 0077 keeps the group and other bits. Mode 0600 gives 0 and passes, while 0644 would
    // leave 0044 and fail.
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST(Win32Files, UnknownDispositionNeverWrites)
{
    TempDir dir;
    const std::string p = dir.Write("x", "keep");
    // Disposition 0 is none of the named values. The open still succeeds on an existing file, but
    // the handle must refuse writes although GENERIC_WRITE was asked for.
    HANDLE h = CreateFile(p.c_str(), GENERIC_WRITE, 0, nullptr, 0, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Starting at 99 shows that the failing WriteFile itself sets the count to 0.
    DWORD written = 99;
    EXPECT_FALSE(WriteFile(h, "zz", 2, &written, nullptr));
    EXPECT_EQ(written, 0u);
    CloseHandle(h);
    EXPECT_EQ(platform_test::ReadFile(p), "keep");
}

TEST(Win32Files, ReadWriteSeekSizeAndTruncate)
{
    TempDir dir;
    const std::string p = dir.File("data");
    HANDLE h = CreateFile(p.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "0123456789", 10, &n, nullptr));
    EXPECT_EQ(n, 10u);
    EXPECT_EQ(GetFileSize(h, nullptr), 10u);
    // Four back from the end of ten bytes is offset 6, and the return value is the new absolute
    // position.
    EXPECT_EQ(SetFilePointer(h, -4, nullptr, FILE_END), 6u);
    char buf[8] = {};
    // Eight bytes are asked for but only four remain. A short read counts as success, so callers
    // must look at n. The zero-filled buffer supplies the terminator for the string comparison.
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 4u);
    EXPECT_STREQ(buf, "6789");
    // SetEndOfFile cuts at the current position. The read above left it at 10, so without this
    // seek the file would keep all its bytes; from offset 3 it keeps "012".
    EXPECT_EQ(SetFilePointer(h, 3, nullptr, FILE_BEGIN), 3u);
    EXPECT_TRUE(SetEndOfFile(h));
    EXPECT_EQ(GetFileSize(h, nullptr), 3u);
    // A target before the start of the file is refused with EINVAL, and the failure is told by the
    // special return value rather than by FALSE.
    EXPECT_EQ(SetFilePointer(h, -10, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(EINVAL));
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(platform_test::ReadFile(p), "012");
}

TEST(Win32Files, LargeOffsetsUseTheHighHalf)
{
    TempDir dir;
    const std::string p = dir.File("sparse");
    HANDLE h = CreateFile(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The high half is both input and output. The target is 1 * 4294967296 + 16 = 4294967312; the
    // call returns the low 32 bits, 16, and writes the high 32 bits back here.
    LONG high = 1; // 4 GiB + 16
    EXPECT_EQ(SetFilePointer(h, 16, &high, FILE_BEGIN), 16u);
    EXPECT_EQ(high, 1);
    if (SetEndOfFile(h)) // a sparse file; some file systems refuse the size
    {
        // It starts at 0, so the 1 checked below must have been stored by GetFileSize. Without the
        // high half the size would read as just 16 bytes.
        DWORD sizeHigh = 0;
        EXPECT_EQ(GetFileSize(h, &sizeHigh), 16u);
        EXPECT_EQ(sizeHigh, 1u);
    }
    CloseHandle(h);
}

TEST(Win32Files, AppendBitAppends)
{
    TempDir dir;
    const std::string p = dir.Write("log", "abc");
    // FILE_APPEND_DATA alone, without GENERIC_WRITE, must be enough to write.
    HANDLE h = CreateFile(p.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The seek to the start is deliberate: each write on an append handle goes to the end of the
    // file regardless of the position. If the seek counted, the result would be "dec" instead of
    // "abcde".
    SetFilePointer(h, 0, nullptr, FILE_BEGIN);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "de", 2, &n, nullptr));
    CloseHandle(h);
    EXPECT_EQ(platform_test::ReadFile(p), "abcde");
}

TEST(Win32Files, MoveFileExReplacesOnlyWhenAsked)
{
    TempDir dir;
    const std::string a = dir.Write("a", "A");
    const std::string b = dir.Write("b", "B");
    // Without the replace flag an existing target is an error, and both files must come through
    // unchanged. Plain POSIX rename would silently overwrite the target.
    EXPECT_FALSE(MoveFileEx(a.c_str(), b.c_str(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(EEXIST));
    EXPECT_EQ(platform_test::ReadFile(b), "B");
    EXPECT_TRUE(std::filesystem::exists(a));

    EXPECT_TRUE(MoveFileEx(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(platform_test::ReadFile(b), "A");
    EXPECT_FALSE(std::filesystem::exists(a));

    const std::string c = dir.File("c");
    // With a free target name no flag is needed, so the refusal above came from the existing file
    // and not from the zero flags.
    EXPECT_TRUE(MoveFileEx(b.c_str(), c.c_str(), 0));
    EXPECT_EQ(platform_test::ReadFile(c), "A");
}

TEST(Win32Files, DeleteCreateDirectoryAndExistence)
{
    TempDir dir;
    const std::string f = dir.Write("f", "x");
    EXPECT_TRUE(PathFileExists(f.c_str()));
    EXPECT_TRUE(DeleteFile(f.c_str()));
    EXPECT_FALSE(PathFileExists(f.c_str()));
    // Deleting a second time fails with ENOENT, so the call does not treat an absent file as
    // success.
    EXPECT_FALSE(DeleteFile(f.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));

    const std::string d = dir.File("sub");
    EXPECT_TRUE(CreateDirectory(d.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectory(d.c_str(), nullptr));
    struct stat st;
    ASSERT_EQ(::stat(d.c_str(), &st), 0);
    // A new folder is open to its owner only. Mode 0700 has no group or other bits, so an ordinary
    // umask such as 022 does not change the result.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Just the last level is created: the parent "no" does not exist, so the call fails instead of
    // building the whole path.
    EXPECT_FALSE(CreateDirectory(dir.File("no/such").c_str(), nullptr));
}

TEST(Win32Files, CurrentDirectory)
{
    TempDir dir;
    char old[MAX_PATH];
    // The working directory belongs to the whole process, so it is saved before it is changed. The
    // assertion stops the test here if there would be nothing valid to go back to.
    ASSERT_TRUE(GetCurrentDirectory(sizeof old, old));
    // This call returns 0 for success and nonzero for failure, the reverse of GetCurrentDirectory
    // and most of the calls in these tests.
    EXPECT_EQ(SetCurrentDirectory(dir.Path().c_str()), 0);
    char now[MAX_PATH];
    ASSERT_TRUE(GetCurrentDirectory(sizeof now, now));
    // The system may report the directory with symbolic links resolved, so both sides are made
    // canonical before they are compared.
    EXPECT_EQ(std::filesystem::canonical(now), std::filesystem::canonical(dir.Path()));
    EXPECT_NE(SetCurrentDirectory(dir.File("missing").c_str()), 0);
    // Two bytes hold nothing longer than "/" and its zero, so the path cannot fit and the call
    // must report failure.
    char tiny[2];
    EXPECT_FALSE(GetCurrentDirectory(sizeof tiny, tiny));
    EXPECT_EQ(SetCurrentDirectory(old), 0);
}

// ------------------------------------------------------------------ paths

TEST(Win32Paths, PathCombine)
{
    // HOME is fixed so that the rows with "~" have one expected result on every machine.
    EnvVar home("HOME", "/home/op");
    struct Case
    {
        const char* dir;
        const char* file;
        const char* expected;
    };
    // An absolute or "~" name replaces the folder, and a null or empty part leaves the other one
    // alone. With both parts null the buffer is returned without being written, which combine
    // shows as "unchanged".
    const Case cases[] = {
        {"/opt/srv", "conf/a.ini", "/opt/srv/conf/a.ini"},
        {"/opt/srv/", "a.ini", "/opt/srv/a.ini"},
        {"/opt/srv", "/etc/a.ini", "/etc/a.ini"},
        {"/opt/srv", "~/certs/ca.pem", "/home/op/certs/ca.pem"},
        {"~/srv", "a.ini", "/home/op/srv/a.ini"},
        // The folder's text inside the name must not make the folder vanish.
        {"a", "data.ini", "a/data.ini"},
        {"/opt/srv", "backup/opt/srv/a.ini", "/opt/srv/backup/opt/srv/a.ini"},
        // A name already spelled with the folder in front stays as it is.
        {"conf", "conf/a.ini", "conf/a.ini"},
        {"/opt/srv", "", "/opt/srv"},
        {nullptr, "a.ini", "a.ini"},
        {"/opt/srv", nullptr, "/opt/srv"},
        {nullptr, nullptr, "unchanged"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.dir ? c.dir : "(null)") + " + " + (c.file ? c.file : "(null)"));
        EXPECT_EQ(combine(c.dir, c.file), c.expected);
    }
    EXPECT_EQ(PathCombine(nullptr, "/a", "b"), nullptr);
}

TEST(Win32Paths, PathCombineRefusesAResultThatDoesNotFit)
{
    // The name alone has MAX_PATH letters, so it would need MAX_PATH + 1 bytes with its zero, even
    // before the folder is added.
    const std::string longName(MAX_PATH, 'n');
    char out[MAX_PATH];
    EXPECT_EQ(PathCombine(out, "/opt", longName.c_str()), nullptr);
    // The buffer was not initialised, so the call itself must have emptied it. A caller that
    // ignores the null result finds an empty string and not a shortened path to some other file.
    EXPECT_STREQ(out, "");
}

TEST(Win32Paths, SmallPathHelpers)
{
    struct RemoveCase
    {
        const char* in;
        const char* out;
    };
    // The root keeps its slash, so "/a" becomes "/" and not an empty text, and a name without any
    // slash is returned whole.
    for (const RemoveCase& c : {RemoveCase{"/opt/srv/a.ini", "/opt/srv"}, RemoveCase{"/a", "/"}, RemoveCase{"/", "/"},
                                RemoveCase{"a/b", "a"}, RemoveCase{"plain", "plain"}})
    {
        // PathRemoveFileSpec edits its argument in place, so each literal is copied into a
        // writable buffer first. The longest input is 14 letters, well within 64.
        char buf[64];
        std::strcpy(buf, c.in);
        EXPECT_STREQ(PathRemoveFileSpec(buf), c.out) << c.in;
    }
    EXPECT_TRUE(PathIsRelative("a/b"));
    EXPECT_TRUE(PathIsRelative(""));
    EXPECT_FALSE(PathIsRelative("/a"));
    EXPECT_EQ(GetDirFromFullPath("/opt/srv/a.ini"), "/opt/srv");
    // Both kinds of separator are understood, so paths written on Windows can be split here too.
    // Without a separator the whole text comes back.
    EXPECT_EQ(GetDirFromFullPath("C:\\srv\\a.ini"), "C:\\srv");
    EXPECT_EQ(GetDirFromFullPath("a.ini"), "a.ini");
}

TEST(Win32Paths, TildeBecomesTheHomeFolder)
{
    {
        // HOME ends in a slash here: "~" returns it as it is, while "~/x/y" must not end up with
        // two slashes in a row. Each block has its own EnvVar, so this value is gone before the
        // next block starts.
        EnvVar home("HOME", "/home/op/");
        EXPECT_EQ(ConvertTildaToHomeDir("~"), "/home/op/");
        EXPECT_EQ(ConvertTildaToHomeDir("~/x/y"), "/home/op/x/y");
        EXPECT_EQ(ConvertTildaToHomeDir("/abs/~"), "/abs/~");
        EXPECT_EQ(ConvertTildaToHomeDir("rel"), "rel");
    }
    {
        // Without HOME the password database names the folder.
        EnvVar home("HOME", nullptr);
        const std::string fromDb = GetHomeDir();
        ASSERT_FALSE(fromDb.empty());
        EXPECT_EQ(ConvertTildaToHomeDir("~"), fromDb);
    }
}

// ---------------------------------------------------------------- modules

TEST(Win32Modules, ProgramFileComesFromTheExecutableNotTheEnvironment)
{
    // /proc/self/exe is the kernel's link to the running program, which makes it a reference
    // independent of PWD and of the way the program was started.
    const std::string real = std::filesystem::canonical("/proc/self/exe").string();
    EnvVar pwd("PWD", "/somewhere/else");
    char buf[MAX_PATH];
    const DWORD n = GetModuleFileName(nullptr, buf, sizeof buf);
    EXPECT_EQ(n, real.size());
    EXPECT_EQ(std::string(buf), real);

    char small[5];
    // Five bytes take four letters and the zero. The call cuts the path and returns the copied
    // length 4, so a result of size - 1 may mean that the path was cut.
    EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), 4u);
    EXPECT_EQ(std::string(small), real.substr(0, 4));
}

TEST(Win32Modules, LoadLookUpNameAndFree)
{
    const std::string path = std::filesystem::canonical(MALIB_FIXTURE_v1620).string();
    // GetModuleHandle only finds modules that are already loaded and does not load them, so it
    // must return null before LoadLibrary and the same handle afterwards.
    EXPECT_EQ(GetModuleHandle(path.c_str()), nullptr);

    HMODULE m = LoadLibrary(path.c_str());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GetModuleHandle(path.c_str()), m);

    // The looked-up address must be cast to the real signature of the function; calling it proves
    // that the address is usable and not merely non-null.
    auto entry = reinterpret_cast<int (*)()>(GetProcAddress(m, "malib_fixture_entry"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry(), 42);

    char buf[MAX_PATH];
    ASSERT_GT(GetModuleFileName(m, buf, sizeof buf), 0u);
    EXPECT_EQ(std::filesystem::canonical(buf).string(), path);

    // A module's own handle is its load address; both name the same file.
    HMODULE base = GetModuleLoadAddress(reinterpret_cast<const void*>(entry));
    // The load address differs in kind from the handle that LoadLibrary returned, so
    // GetModuleFileName has to recognise both.
    ASSERT_NE(base, nullptr);
    ASSERT_GT(GetModuleFileName(base, buf, sizeof buf), 0u);
    EXPECT_EQ(std::filesystem::canonical(buf).string(), path);
    // The entry address is the start of an exported function, so the lookup can name the symbol as
    // well as the module's base.
    const Dl_info info = GetModuleInfoByAddr(reinterpret_cast<const void*>(entry));
    EXPECT_EQ(info.dli_fbase, base);
    ASSERT_NE(info.dli_sname, nullptr);
    EXPECT_STREQ(info.dli_sname, "malib_fixture_entry");

    EXPECT_EQ(GetProcAddress(m, "no_such_symbol"), nullptr);
    // The error text names the symbol that was not found, so a log entry made from it is enough to
    // find the cause.
    EXPECT_NE(GetLastErrorText().find("no_such_symbol"), std::string::npos);
    EXPECT_EQ(GetProcAddress(nullptr, "x"), nullptr);
    // Freeing comes last because entry and the strings in info point into the loaded module and
    // may become invalid once it is unloaded.
    EXPECT_TRUE(FreeLibrary(m));
    EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST(Win32Modules, TheProgramsOwnAddressesNameTheProgram)
{
    char buf[MAX_PATH];
    // A static variable lies in the program's own image. A local variable would be on the stack,
    // which belongs to no module, and the lookup would have nothing to find.
    static int marker;
    HMODULE self = GetModuleLoadAddress(&marker);
    ASSERT_NE(self, nullptr);
    ASSERT_GT(GetModuleFileName(self, buf, sizeof buf), 0u);
    EXPECT_EQ(std::string(buf), std::filesystem::canonical("/proc/self/exe").string());
}

TEST(Win32Modules, FailedLoadSetsTheLoaderText)
{
    SetLastError(0, "");
    EXPECT_EQ(LoadLibrary("/nonexistent/libnothing.so"), nullptr);
    // A failed load must store the loader's own message, which names the library, and not just a
    // bare errno text.
    EXPECT_NE(GetLastErrorText().find("libnothing.so"), std::string::npos);
    EXPECT_EQ(GetDLErrorTextString(), GetLastErrorText());
}

TEST(Win32Elf, ReadsANamedSectionWhole)
{
    // The comparison covers the full text, so padding or a stray zero at the end of the section
    // would make it fail.
    EXPECT_EQ(GetELFSectionValue(MALIB_FIXTURE_v1620, ".version"), "16.2.0");
    EXPECT_EQ(GetELFSectionValue(MALIB_FIXTURE_v16251811, ".version"), "16.2.5.1811");
    EXPECT_EQ(GetELFSectionValue(MALIB_FIXTURE_project, ".version"), HESTOR_VERSION_TEXT);
    EXPECT_EQ(GetELFSectionValue(MALIB_FIXTURE_noversion, ".version"), "");
    // Exact names only: no prefix matches.
    EXPECT_EQ(GetELFSectionValue(MALIB_FIXTURE_v1620, ".vers"), "");
    EXPECT_FALSE(GetELFSectionValue(MALIB_FIXTURE_v1620, ".text").empty());
}

TEST(Win32Elf, BadFilesGiveEmptyText)
{
    TempDir dir;
    const std::string good = platform_test::ReadFile(MALIB_FIXTURE_v1620);
    // The header of a 64-bit ELF file takes 64 bytes. The patches below reach up to byte 63, so
    // this check keeps them inside the string.
    ASSERT_GT(good.size(), 64u);

    // Returns a copy of the good file with one header field overwritten, lowest byte first. Value
    // 0xFFFF with width 2 at offset 62 sets bytes 62 and 63 to 0xFF.
    auto patched = [&](std::size_t offset, std::uint64_t value, int width)
    {
        std::string bytes = good;
        for (int i = 0; i < width; ++i)
            bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    std::string notElf = good;
    // Byte 1 is the 'E' of the ELF magic, and byte 4 is the class, where 1 stands for 32-bit and 2
    // for 64-bit.
    notElf[1] = 'X';
    std::string elf32 = good;
    elf32[4] = 1;
    // The patched offsets are header fields of 64-bit ELF: 40 holds the file offset of the section
    // table, 60 the number of sections and 62 the index of the name table. A reader has to check
    // each of them against the file size or the section count before using it.
    const Case cases[] = {
        {"missing", ""},
        {"text file", "hello, world\n"},
        {"header only", good.substr(0, 64)},
        {"truncated", good.substr(0, good.size() / 2)},
        {"bad magic", notElf},
        {"32-bit class", elf32},
        {"section table past the end", patched(40, 0xFFFFFFFFFFFF0000ULL, 8)},
        {"name table index out of range", patched(62, 0xFFFF, 2)},
        {"huge section count", patched(60, 0xFFFF, 2)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The "missing" row only builds a path and writes nothing. The other rows reuse the name
        // "f", so each one replaces the bytes of the row before.
        const std::string p = std::string(c.name) == "missing" ? dir.File("none") : dir.Write("f", c.bytes);
        EXPECT_EQ(GetELFSectionValue(p, ".version"), "");
    }
    // A directory can be opened on Linux but not read as a file, so it must also end in an empty
    // text.
    EXPECT_EQ(GetELFSectionValue(dir.Path(), ".version"), "");
}

// ------------------------------------------------------------------- text

TEST(Win32Text, CaseConversionInPlace)
{
    // An array and not a pointer to a literal, because the conversion writes into the text it is
    // given and returns that same pointer.
    char text[] = "Hello, World";
    char* r = CharUpper(text);
    EXPECT_EQ(r, text);
    EXPECT_STREQ(text, "HELLO, WORLD");
    EXPECT_NE(std::strstr(CharLower(text), "hello"), nullptr);
    wchar_t wide[] = L"Abc";
    EXPECT_EQ(std::wstring(CharUpperW(wide)), L"ABC");
    EXPECT_EQ(std::wstring(CharLowerW(wide)), L"abc");
    EXPECT_EQ(CharUpper(nullptr), nullptr);
}

TEST(Win32Text, CaseConversionFollowsTheCyrillicLocale)
{
    // In the default C locale bytes above 0x7F have no case, so the letters below would stay as
    // they are. That is why a missing locale stops the test at the next line.
    CLocale loc(LC_CTYPE, "ru_RU.CP1251");
    ASSERT_TRUE(loc.ok()) << "locale ru_RU.CP1251 is missing (scripts/install-deps.sh generates it)";
    // The main letters differ by 0x20 between cases (0xEF and 0xCF), but the last one differs by
    // 0x10 (0xB8 and 0xA8). A fixed offset would get it wrong, so the locale's tables must be
    // used.
    char text[] = "\xEF\xF0\xE8\xE2\xE5\xF2 \xB8"; // "привет ё" in windows-1251
    EXPECT_STREQ(CharUpper(text), "\xCF\xD0\xC8\xC2\xC5\xD2 \xA8");
    EXPECT_STREQ(CharLower(text), "\xEF\xF0\xE8\xE2\xE5\xF2 \xB8");
}

TEST(Win32Text, CaseInsensitiveSearch)
{
    const char* text = "Server=Host1";
    // "Server=" is 7 letters long, so the match is at text + 7. The result points into the
    // searched text and keeps its original case.
    EXPECT_EQ(_stristr(text, "host"), text + 7);
    EXPECT_EQ(_stristr(text, "SERVER"), text);
    EXPECT_EQ(_stristr(text, ""), text);
    EXPECT_EQ(_stristr(text, "host2"), nullptr);
    EXPECT_EQ(_stristr("", "a"), nullptr);
    EXPECT_EQ(_stristr(static_cast<const char*>(nullptr), "a"), nullptr);
}

TEST(Win32Text, IsUtf8)
{
    struct Case
    {
        const char* text;
        bool utf8;
    };
    // The check is stricter than the encoding itself: DEL and control characters are valid UTF-8,
    // yet they are refused here, except tab, line feed and carriage return. An empty text passes,
    // while a null pointer does not.
    const Case cases[] = {
        {"", true},
        {"plain text 123", true},
        {"tab\tline\ncr\r", true},
        {"\xD0\x9F\xD1\x80\xD0\xB8", true},      // "При"
        {"\xE2\x82\xAC \xF0\x9F\x98\x80", true}, // euro sign, emoji
        {"\xC0\x80", false},                     // overlong zero
        {"\xE0\x80\xAF", false},                 // overlong slash
        {"\xED\xA0\x80", false},                 // surrogate
        {"\xF4\x90\x80\x80", false},             // above U+10FFFF
        {"\xD0", false},                         // cut short
        {"\xD0\x41", false},                     // bad continuation
        {"\x80", false},                         // lone continuation
        {"ok\x7F", false},                       // DEL
        {"\x01", false},                         // control
        {"\xEF\xF0\xE8", false},                 // windows-1251 letters
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUTF8(c.text), c.utf8) << testing::PrintToString(std::string(c.text));
    EXPECT_FALSE(IsUTF8(nullptr));
}

TEST(Win32Text, IconvKeepsTextAlreadyInTheWantedEncoding)
{
    // True asks for UTF-8 and false for windows-1251. The input's encoding is checked first, since
    // converting text that is already UTF-8 would encode it twice: 0xD0 0x9F would grow to four
    // bytes.
    EXPECT_EQ(IconvConvert("plain ASCII", true), "plain ASCII");
    EXPECT_EQ(IconvConvert("plain ASCII", false), "plain ASCII");
    EXPECT_EQ(IconvConvert("", true), "");
    EXPECT_EQ(IconvConvert("\xD0\x9F", true), "\xD0\x9F");           // already UTF-8
    EXPECT_EQ(IconvConvert("\xCF\xF0", false), "\xCF\xF0");          // already one-byte
    // Failure is reported inside the returned string and not by an exception or a flag, so callers
    // have to compare with this exact text.
    EXPECT_EQ(IconvConvert("\xE4\xB8\xAD", false), "<iconv error>"); // no such letter in windows-1251
    EXPECT_EQ(IconvConvert("\x98", true), "<iconv error>");          // undefined in windows-1251
}

// Every letter and sign of the Cyrillic code page goes to UTF-8 and back.
TEST(Win32Text, IconvRoundTripsTheWholeCyrillicRange)
{
    std::string all;
    for (int b = 0x80; b <= 0xFF; ++b)
    {
        // 0x98 has no character in windows-1251, so it cannot make the round trip.
        if (b == 0x98)
            continue;
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = IconvConvert(one, true);
        ASSERT_NE(utf8, "<iconv error>") << b;
        // A single byte from 0x80 up is not valid UTF-8, so a valid result here shows that a
        // conversion took place and the input was not simply handed back.
        ASSERT_TRUE(IsUTF8(utf8.c_str())) << b;
        EXPECT_EQ(IconvConvert(utf8, false), one) << b;
        all += one;
    }
    // The letters 0xC0-0xFF are U+0410-U+044F.
    for (int b = 0xC0; b <= 0xFF; ++b)
    {
        // Two bytes are enough for codes below 0x800. For b = 0xC0 the code is 0x410: 0x410 >> 6 =
        // 0x10 gives 0xD0, and the low six bits 0x10 give 0x90. For b = 0xFF the code is 0x44F,
        // which gives 0xD1 0x8F.
        const unsigned code = 0x410u + static_cast<unsigned>(b - 0xC0);
        const std::string expected = {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
        EXPECT_EQ(IconvConvert(std::string(1, static_cast<char>(b)), true), expected) << b;
    }
    EXPECT_EQ(IconvConvert("\xA8\xB8\xB9", true), "\xD0\x81\xD1\x91\xE2\x84\x96"); // Ё ё №
    // The 127 characters are now converted in one call. The joined text starts with 0x80, a lone
    // continuation byte, so it is not mistaken for UTF-8.
    const std::string utf8 = IconvConvert(all, true);
    EXPECT_EQ(IconvConvert(utf8, false), all);
}

TEST(Win32Text, IconvFromManyThreads)
{
    // An iconv descriptor carries conversion state and must not be used by two threads at once.
    // Sharing one without a lock could show up here as a wrong or failed round trip among the
    // 3000.
    std::atomic<int> bad{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 500; ++i)
                    if (IconvConvert(IconvConvert("\xCF\xF0\xE8\xE2\xE5\xF2", true), false) !=
                        "\xCF\xF0\xE8\xE2\xE5\xF2")
                        ++bad;
            });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(bad.load(), 0);
}

TEST(Win32Text, Itoa)
{
    struct Case
    {
        int value;
        int radix;
        const char* text;
    };
    // INT_MIN has no positive counterpart in int, so negating it directly would overflow. A radix
    // outside 2 to 36 gives an empty text.
    const Case cases[] = {
        {-255, 16, "-ff"},
        {0, 10, "0"},
        {255, 2, "11111111"},
        {35, 36, "z"},
        {INT_MAX, 10, "2147483647"},
        {INT_MIN, 10, "-2147483648"},
        {INT_MIN, 2, "-10000000000000000000000000000000"},
        {5, 1, ""},
        {5, 37, ""},
    };
    for (const Case& c : cases)
    {
        // The longest result is INT_MIN in radix 2: a minus, 32 digits and the zero, 34 bytes in
        // all. The "junk" shows that even a refused radix clears the buffer.
        char buf[40] = "junk";
        EXPECT_EQ(itoa(c.value, buf, c.radix), buf);
        EXPECT_STREQ(buf, c.text) << c.value << " radix " << c.radix;
    }
}

TEST(Win32Process, EnvironmentVariables)
{
    EXPECT_TRUE(SetEnvironmentVariable("MALIB_UTILS_TEST_VAR", "value1"));
    char buf[16] = "untouched";
    EXPECT_EQ(GetEnvironmentVariable("MALIB_UTILS_TEST_VAR", buf, sizeof buf), 6u);
    EXPECT_STREQ(buf, "value1");
    // Six bytes hold the six letters of "value1" but not its zero. The return value is 6 just as
    // in the successful call above, so a caller must treat a result that is not below the buffer
    // size as "not copied".
    char tiny[6] = "xxxxx";
    EXPECT_EQ(GetEnvironmentVariable("MALIB_UTILS_TEST_VAR", tiny, sizeof tiny), 6u);
    EXPECT_STREQ(tiny, "xxxxx"); // not copied: no room for the zero
    EXPECT_TRUE(SetEnvironmentVariable("MALIB_UTILS_TEST_VAR", "v2"));
    EXPECT_EQ(GetEnvironmentVariable("MALIB_UTILS_TEST_VAR", buf, sizeof buf), 2u);
    // A null value deletes the variable, after which reading it returns 0.
    EXPECT_TRUE(SetEnvironmentVariable("MALIB_UTILS_TEST_VAR", nullptr));
    EXPECT_EQ(GetEnvironmentVariable("MALIB_UTILS_TEST_VAR", buf, sizeof buf), 0u);
}

TEST(Win32Process, SmallCalls)
{
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(::getpid()));
    EXPECT_EQ(GetCurrentThreadId(), static_cast<unsigned long>(::pthread_self()));
    EXPECT_TRUE(IsBadReadPtr(nullptr, 4));
    int x = 0;
    EXPECT_FALSE(IsBadReadPtr(&x, 4));
    EXPECT_TRUE(IsBadCodePtr(nullptr));
    Sleep(0);
    // A negative time must return at once. Taken as an unsigned number of milliseconds it would
    // wait for weeks.
    Sleep(-5);
    Sleep(1);
    SUCCEED();
}

// ------------------------------------------------------------------- time

TEST(Win32Time, FileTimeOfKnownInstants)
{
    struct Case
    {
        SYSTEMTIME st;
        unsigned long long ticks;
    };
    // Ticks are 100 ns long and start at 1601-01-01. The years up to 1970 are 11644473600 seconds,
    // times 10000000 is 116444736000000000, and 1.5 seconds more add 15000000.
    const Case cases[] = {
        {makeSt(1601, 1, 1), 0ULL},
        {makeSt(1970, 1, 1), 116444736000000000ULL},
        {makeSt(1970, 1, 1, 0, 0, 1, 500), 116444736015000000ULL},
        {makeSt(2024, 1, 5, 9, 5, 3), 133489191030000000ULL},
    };
    for (const Case& c : cases)
    {
        FILETIME ft{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft));
        EXPECT_EQ(ticks(ft), c.ticks);
        SYSTEMTIME back{};
        // The fields are compared one by one, and the weekday is left out: makeSt puts 0 there,
        // while the conversion fills in the real day.
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(back.wYear, c.st.wYear);
        EXPECT_EQ(back.wMonth, c.st.wMonth);
        EXPECT_EQ(back.wDay, c.st.wDay);
        EXPECT_EQ(back.wHour, c.st.wHour);
        EXPECT_EQ(back.wMinute, c.st.wMinute);
        EXPECT_EQ(back.wSecond, c.st.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.st.wMilliseconds);
    }
    FILETIME ft{};
    const SYSTEMTIME friday = makeSt(2024, 1, 5);
    SystemTimeToFileTime(&friday, &ft);
    SYSTEMTIME back{};
    FileTimeToSystemTime(&ft, &back);
    // Days count from Sunday = 0, so Friday is 5, although the input had 0 in that field.
    EXPECT_EQ(back.wDayOfWeek, 5);
    EXPECT_FALSE(SystemTimeToFileTime(static_cast<const SYSTEMTIME*>(nullptr), &ft));
    EXPECT_FALSE(FileTimeToSystemTime(&ft, static_cast<SYSTEMTIME*>(nullptr)));
    // A year past what 64-bit ticks can hold is refused, not wrapped.
    const SYSTEMTIME far = makeSt(65535, 1, 1);
    // 65535 - 1601 is 63934 years of about 3.156e14 ticks each, roughly 2.02e19, which is more
    // than the 1.84e19 that 64 bits can hold.
    EXPECT_FALSE(SystemTimeToFileTime(&far, &ft));
}

TEST(Win32Time, TmFormsAndComparison)
{
    const SYSTEMTIME st = makeSt(2024, 2, 29, 23, 59, 58, 125);
    std::tm t{};
    long ns = 0;
    Convert_SYSTEMTIME2tm(&st, &t, &ns);
    // tm counts years from 1900 and months from 0, so 2024 becomes 124 and February becomes 1. The
    // milliseconds have no place in tm and travel separately as nanoseconds: 125 * 1000000.
    EXPECT_EQ(t.tm_year, 124);
    EXPECT_EQ(t.tm_mon, 1);
    EXPECT_EQ(t.tm_mday, 29);
    EXPECT_EQ(t.tm_isdst, 0);
    EXPECT_EQ(ns, 125000000L);
    SYSTEMTIME back{};
    Convert_tm2SYSTEMTIME(&t, &ns, &back);
    EXPECT_EQ(back.wYear, 2024);
    EXPECT_EQ(back.wMonth, 2);
    EXPECT_EQ(back.wMilliseconds, 125);
    Convert_SYSTEMTIME2tm(nullptr, &t, &ns); // nothing happens
    EXPECT_EQ(t.tm_year, 124);

    FILETIME a{}, b{};
    SystemTimeToFileTime(&t, &ns, &a);
    const SYSTEMTIME later = makeSt(2024, 3, 1);
    SystemTimeToFileTime(&later, &b);
    // The first time is 23:59:58.125 on 29 February and the second is midnight on 1 March, so they
    // lie 1.875 seconds apart across a leap day. The result is exactly -1, 0 or 1.
    EXPECT_EQ(CompareFileTime(&a, &b), -1);
    EXPECT_EQ(CompareFileTime(&b, &a), 1);
    EXPECT_EQ(CompareFileTime(&a, &a), 0);
    std::tm tb{};
    long nb = 0;
    ASSERT_TRUE(FileTimeToSystemTime(&a, &tb, &nb));
    EXPECT_EQ(nb, 125000000L);
    EXPECT_EQ(tb.tm_sec, 58);
}

TEST(Win32Time, UtcAndLocalInAZoneWithoutDaylightSaving)
{
    // EnvVar only changes the variable; the C library takes over the new zone when tzset is
    // called, so the call has to come after this line and before any conversion.
    EnvVar tz("TZ", "Europe/Moscow");
    ::tzset();
    const SYSTEMTIME utc = makeSt(2024, 1, 5, 22, 30, 0, 250);
    SYSTEMTIME local{};
    ASSERT_TRUE(ConvertUtcTimeToLocalTime(&utc, &local));
    // Moscow was three hours ahead of UTC in 2024, so 22:30 on the 5th becomes 01:30 on the 6th.
    // Day and weekday must move along with the hour, and the milliseconds must survive.
    EXPECT_EQ(local.wDay, 6);
    EXPECT_EQ(local.wHour, 1);
    EXPECT_EQ(local.wMilliseconds, 250);
    EXPECT_EQ(local.wDayOfWeek, 6);
    SYSTEMTIME again{};
    ASSERT_TRUE(ConvertLocalTimeToUtcTime(&local, &again));
    EXPECT_EQ(again.wDay, 5);
    EXPECT_EQ(again.wHour, 22);
    EXPECT_EQ(again.wMilliseconds, 250);
}

// Summer times convert with the summer offset, whatever season it is now.
TEST(Win32Time, LocalToUtcHonoursDaylightSaving)
{
    EnvVar tz("TZ", "Europe/Berlin");
    ::tzset();
    const SYSTEMTIME summer = makeSt(2024, 7, 1, 12, 0, 0);
    const SYSTEMTIME winter = makeSt(2024, 1, 1, 12, 0, 0);
    SYSTEMTIME utc{};
    ASSERT_TRUE(ConvertLocalTimeToUtcTime(&summer, &utc));
    // Berlin is two hours ahead in summer and one in winter, so noon becomes 10 or 11. SYSTEMTIME
    // has no daylight-saving flag, so the conversion must work the offset out from the date.
    EXPECT_EQ(utc.wHour, 10);
    ASSERT_TRUE(ConvertLocalTimeToUtcTime(&winter, &utc));
    EXPECT_EQ(utc.wHour, 11);
    SYSTEMTIME local{};
    const SYSTEMTIME utcSummer = makeSt(2024, 7, 1, 10, 0, 0);
    ASSERT_TRUE(ConvertUtcTimeToLocalTime(&utcSummer, &local));
    EXPECT_EQ(local.wHour, 12);
}

TEST(Win32Time, ClocksAgree)
{
    // The two GetCurrentTime readings enclose the FILETIME reading, so the order of these calls
    // matters. Dividing ticks by 10000 turns them into the milliseconds that GetCurrentTime
    // counts.
    const unsigned long long before = GetCurrentTime();
    LARGE_INTEGER now{};
    GetSystemTimeAsFileTime(&now);
    const unsigned long long after = GetCurrentTime();
    EXPECT_GE(static_cast<unsigned long long>(now.QuadPart) / 10000, before);
    EXPECT_LE(static_cast<unsigned long long>(now.QuadPart) / 10000, after);

    LARGE_INTEGER a{}, b{};
    ASSERT_TRUE(QueryPerformanceCounter(&a));
    ASSERT_TRUE(QueryPerformanceCounter(&b));
    // Two readings in a row may be equal on a coarse clock, so the check allows equality and only
    // rules out going backwards.
    EXPECT_LE(a.QuadPart, b.QuadPart);
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
    EXPECT_TRUE(GetSystemTime(&a, CLOCK_MONOTONIC));
    // 4242 is not a valid clock number, so the system call fails and the wrapper has to pass that
    // on.
    EXPECT_FALSE(GetSystemTime(&a, static_cast<clockid_t>(4242)));
    EXPECT_FALSE(GetSystemTime(static_cast<LARGE_INTEGER*>(nullptr), CLOCK_MONOTONIC));

    SYSTEMTIME utc = GetSysTime(false);
    EXPECT_GE(utc.wYear, 2024);
    GetSystemTime(static_cast<SYSTEMTIME*>(nullptr)); // ignored
    GetLocalTime(nullptr);
    std::tm t{};
    // Starts outside the valid range, so the checks below fail if GetTime leaves it unset.
    long ns = -1;
    GetTime(&t, &ns, false);
    EXPECT_GE(ns, 0);
    EXPECT_LT(ns, 1000000000L);
}
