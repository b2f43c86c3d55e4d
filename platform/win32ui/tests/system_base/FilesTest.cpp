// Files beyond the base library: searches by pattern, attributes, copies
// and moves, temporary files, full paths, the current folder and the
// environment.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "windows.h"

namespace
{

using win32ui::testing_support::TempFolder;

// Runs the file functions against a real temporary folder and checks their effects through
// streams, POSIX calls or the functions' own attribute queries. The fixture fills a folder before
// each of its tests with small files that contain their own names, so contents show which file a
// copy or move came from. Searches go through one helper that collects the names in the order
// found. Tests that change the current folder or an environment variable change it for the whole
// process and set it back or unset it at the end.
void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as empty, so a missing file fails the comparison with its
// expected text.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// GoogleTest builds a new fixture object for each test, so one test may delete or rename files
// without disturbing the next.
class FilesTest : public ::testing::Test
{
protected:
    // The names differ in case, extension and leading dot to give the patterns something to tell
    // apart. The contents equal the name, which makes "a.txt" 5 bytes long.
    void SetUp() override
    {
        ASSERT_FALSE(folder_.path().empty());
        for (const char* name : {"a.txt", "B.TXT", "c.dat", "noext", ".hidden1"})
            writeFile(folder_ / name, name);
        ::mkdir((folder_ / "sub").c_str(), 0700);
    }

    // Returns an empty list both for no match and for a folder that does not exist. The difference
    // is in the last error, which SearchRecordsAndHandles checks.
    std::vector<std::string> find(const std::string& pattern)
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data{};
        HANDLE search = FindFirstFileA(pattern.c_str(), &data);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        // FindFirstFileA has already filled in the first record, so it is stored before the next
        // one is asked for.
        do
            names.push_back(data.cFileName);
        while (FindNextFileA(search, &data));
        EXPECT_TRUE(FindClose(search));
        return names;
    }

    TempFolder folder_;
};

TEST_F(FilesTest, SearchesByPattern)
{
    using Names = std::vector<std::string>;
    // The order counts, because whole vectors are compared. It ignores case: by byte value "B.TXT"
    // would come before "a.txt".
    const Names everything = {".", "..", ".hidden1", "a.txt", "B.TXT", "c.dat", "noext", "sub"};
    struct Case
    {
        const char* pattern;
        Names names;
    };
    // "*.*" also finds names without a dot, such as "noext" and "sub", and "?.DAT" finds "c.dat"
    // whatever the case.
    const Case cases[] = {
        {"*", everything},    {"*.*", everything}, {"*.txt", {"a.txt", "B.TXT"}},
        {"?.DAT", {"c.dat"}}, {"no*", {"noext"}},  {"*e*", {".hidden1", "noext"}},
        {"sub", {"sub"}},     {"*.xyz", {}},       {"missing", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find(folder_ / c.pattern), c.names) << c.pattern;
    // Windows separators find the same.
    std::string windows = folder_ / "*.txt";
    // Changes just the last separator, the one between the folder and the pattern.
    windows[windows.rfind('/')] = '\\';
    EXPECT_EQ(find(windows), (Names{"a.txt", "B.TXT"}));
}

TEST_F(FilesTest, SearchRecordsAndHandles)
{
    WIN32_FIND_DATAA data{};
    HANDLE search = FindFirstFileA((folder_ / "a.txt").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_NE(FileTimeTicks(data.ftLastWriteTime), 0u);
    // A name without wildcards gives a single record. ERROR_NO_MORE_FILES then marks the ordinary
    // end of the search.
    EXPECT_FALSE(FindNextFileA(search, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    // The base library's CloseHandle takes it for no descriptor.
    EXPECT_FALSE(CloseHandle(search));
    EXPECT_TRUE(FindClose(search));
    EXPECT_FALSE(FindClose(search));

    search = FindFirstFileA((folder_ / "sub").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    FindClose(search);

    // A missing folder and an existing folder without a match both return the invalid handle, but
    // with different errors.
    EXPECT_EQ(FindFirstFileA((folder_ / "nowhere/*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(FindFirstFileA((folder_ / "*.xyz").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FilesTest, AttributesAndTheReadOnlyBit)
{
    const std::string file = folder_ / "a.txt";
    EXPECT_EQ(GetFileAttributesA(file.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesA((folder_ / "sub").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesA((folder_ / "none").c_str()), INVALID_FILE_ATTRIBUTES);

    ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesA(file.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    // On POSIX, unlinking depends on the rights to the folder, not on the file's own mode. The
    // refusal therefore has to come from DeleteFileA looking at the read-only bit.
    EXPECT_FALSE(DeleteFileA(file.c_str())); // as at home
    ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesA(file.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileA(file.c_str()));
    EXPECT_FALSE(DeleteFileA(file.c_str()));
    EXPECT_FALSE(DeleteFileA((folder_ / "sub").c_str()));
    EXPECT_FALSE(SetFileAttributesA((folder_ / "none").c_str(), FILE_ATTRIBUTE_NORMAL));
}

TEST_F(FilesTest, TemporaryFilesAreUniqueAndMade)
{
    std::set<std::string> names;
    // Only the first three letters of the prefix "diff" are used.
    const std::string stem = folder_.path() + "/dif";
    for (int i = 0; i < 3; ++i)
    {
        char name[MAX_PATH];
        const UINT number = GetTempFileNameA(folder_.path().c_str(), "diff", 0, name);
        ASSERT_NE(number, 0u);
        const std::string text = name;
        // Four hex digits and ".tmp" make the 8 characters after the stem.
        ASSERT_EQ(text.size(), stem.size() + 8) << text;
        EXPECT_EQ(text.substr(0, stem.size()), stem);
        EXPECT_EQ(text.substr(stem.size() + 4), ".tmp");
        const std::string digits = text.substr(stem.size(), 4);
        EXPECT_EQ(digits.find_first_not_of("0123456789ABCDEF"), std::string::npos) << text;
        EXPECT_EQ(std::stoul(digits, nullptr, 16), number);
        EXPECT_EQ(GetFileAttributesA(name), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL)); // made, empty
        // The files made in earlier rounds stay in the folder, so each call has to come up with a
        // new name.
        EXPECT_TRUE(names.insert(text).second);
    }
    char name[MAX_PATH];
    // A number other than 0 is used as given and no file is made. The name takes its low 16 bits,
    // so 0x1234A gives "234A", while the return value is the whole number. The slash at the end of
    // the folder is not doubled.
    EXPECT_EQ(GetTempFileNameA((folder_.path() + "/").c_str(), "x", 0x1234A, name), 0x1234Au);
    EXPECT_EQ(std::string(name), folder_.path() + "/x234A.tmp");
    EXPECT_EQ(GetFileAttributesA(name), INVALID_FILE_ATTRIBUTES); // only named
    // A prefix with a path in it is refused, so the name cannot lead out of the folder.
    EXPECT_EQ(GetTempFileNameA(folder_.path().c_str(), "../", 0, name), 0u);
    EXPECT_EQ(GetTempFileNameA((folder_ / "none").c_str(), "x", 0, name), 0u);
}

TEST_F(FilesTest, TheTemporaryFolderEndsInASeparator)
{
    const char* old = std::getenv("TMPDIR");
    // Copied before setenv runs, since that call may invalidate the pointer from getenv.
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", folder_.path().c_str(), 1);
    char buffer[MAX_PATH];
    const DWORD n = GetTempPathA(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer), folder_.path() + "/");
    EXPECT_EQ(n, folder_.path().size() + 1);
    // The size needed is the path, the added separator and the NUL, hence + 2. On success the NUL
    // is not counted, hence + 1 above.
    EXPECT_EQ(GetTempPathA(3, buffer), folder_.path().size() + 2); // the size needed
    if (old)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST_F(FilesTest, CopiesAndMoves)
{
    const std::string source = folder_ / "c.dat";
    const std::string copy = folder_ / "copy.dat";
    // A time far in the past, so that a copy stamped with the current time would be noticed.
    const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    ASSERT_TRUE(CopyFileA(source.c_str(), copy.c_str(), TRUE));
    EXPECT_EQ(readFile(copy), "c.dat");
    struct stat st;
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000); // the last write time comes along
    // TRUE forbids replacing an existing target, and the old contents must survive the refusal.
    EXPECT_FALSE(CopyFileA((folder_ / "a.txt").c_str(), copy.c_str(), TRUE));
    EXPECT_EQ(readFile(copy), "c.dat");
    ASSERT_TRUE(CopyFileA((folder_ / "a.txt").c_str(), copy.c_str(), FALSE));
    EXPECT_EQ(readFile(copy), "a.txt");
    ASSERT_TRUE(SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_READONLY));
    // Permission to overwrite does not extend to a read-only target.
    EXPECT_FALSE(CopyFileA(source.c_str(), copy.c_str(), FALSE));
    EXPECT_FALSE(CopyFileA((folder_ / "none").c_str(), (folder_ / "new").c_str(), FALSE));
    EXPECT_FALSE(CopyFileA((folder_ / "sub").c_str(), (folder_ / "new").c_str(), FALSE));
    // No half copies or temporary files are left.
    EXPECT_EQ(GetFileAttributesA((folder_ / "new").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(std::vector<std::string>(),
              [&]
              {
                  std::vector<std::string> stray;
                  WIN32_FIND_DATAA data{};
                  // Looks for names with exactly six characters after a dot, the form of a mkstemp
                  // suffix. The fixture's ".hidden1" has seven and does not match.
                  HANDLE search = FindFirstFileA((folder_ / "*.??????").c_str(), &data);
                  if (search != INVALID_HANDLE_VALUE)
                  {
                      do
                          stray.push_back(data.cFileName);
                      while (FindNextFileA(search, &data));
                      FindClose(search);
                  }
                  return stray;
              }());

    // A move does not replace an existing target: "noext" keeps its own text and the source stays
    // for the next move.
    EXPECT_FALSE(MoveFileA(source.c_str(), (folder_ / "noext").c_str()));
    EXPECT_EQ(readFile(folder_ / "noext"), "noext");
    ASSERT_TRUE(MoveFileA(source.c_str(), (folder_ / "moved.dat").c_str()));
    EXPECT_EQ(GetFileAttributesA(source.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(readFile(folder_ / "moved.dat"), "c.dat");
    ASSERT_TRUE(MoveFileA((folder_ / "sub").c_str(), (folder_ / "sub2").c_str()));
}

TEST_F(FilesTest, FoldersAndFullPaths)
{
    const std::string made = folder_ / "made";
    EXPECT_TRUE(CreateDirectoryA(made.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(made.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA((folder_ / "none/deeper").c_str(), nullptr));
    writeFile(made + "/f", "x");
    // A folder that still holds a file is not removed. It goes once the file has been unlinked.
    EXPECT_FALSE(RemoveDirectoryA(made.c_str()));
    ::unlink((made + "/f").c_str());
    EXPECT_TRUE(RemoveDirectoryA(made.c_str()));
    EXPECT_FALSE(RemoveDirectoryA((folder_ / "a.txt").c_str()));

    // The current folder belongs to the process, so it is kept here and set again at the end of
    // the test.
    char saved[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(sizeof saved, saved), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.path().c_str()));
    char buffer[MAX_PATH];
    EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), folder_.path().size());
    EXPECT_EQ(std::string(buffer), folder_.path());
    // When the buffer is too small the result is the size needed, with the NUL. When it fits, the
    // NUL is left out.
    EXPECT_EQ(GetCurrentDirectoryA(2, buffer), folder_.path().size() + 1);

    char* part = nullptr;
    const std::string expected = folder_.path() + "/sub/c.txt";
    // "x\.." cancels out and "." is dropped, which leaves "sub/c.txt" below the current folder.
    // That file does not exist, so the path is worked out from the text alone.
    EXPECT_EQ(GetFullPathNameA("sub\\x\\..\\.\\c.txt", sizeof buffer, buffer, &part), expected.size());
    EXPECT_EQ(std::string(buffer), expected);
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part, "c.txt");
    // The trailing separator is kept, so "/sub/" adds 5 characters. No file name follows it, and
    // part becomes null.
    EXPECT_EQ(GetFullPathNameA("sub/", sizeof buffer, buffer, &part), folder_.path().size() + 5);
    EXPECT_EQ(part, nullptr);
    // A ".." at the root stays at the root: "/a/../../b" ends as "/b", 2 characters.
    EXPECT_EQ(GetFullPathNameA("/a/../../b", sizeof buffer, buffer, nullptr), 2u);
    EXPECT_STREQ(buffer, "/b");
    // Here the 5 stands for "/sub" and the NUL, as the buffer of 4 is too small.
    EXPECT_EQ(GetFullPathNameA("sub", 4, buffer, nullptr), folder_.path().size() + 5);

    EXPECT_FALSE(SetCurrentDirectoryA((folder_ / "none").c_str()));
    ASSERT_TRUE(SetCurrentDirectoryA(saved));
}

TEST_F(FilesTest, TheTimesOfAnOpenFile)
{
    HANDLE file = CreateFile((folder_ / "a.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    struct stat st;
    ASSERT_EQ(::stat((folder_ / "a.txt").c_str(), &st), 0);
    FILETIME written{};
    ASSERT_TRUE(GetFileTime(file, nullptr, nullptr, &written));
    // Ticks are 100 nanoseconds long, so seconds count 10000000 each and nanoseconds are divided
    // by 100. The constant moves the start from 1970 to the earlier FILETIME origin.
    EXPECT_EQ(FileTimeTicks(written), static_cast<unsigned long long>(st.st_mtim.tv_sec) * 10000000ULL +
                                          st.st_mtim.tv_nsec / 100 + FILETIME_UNIX_EPOCH);
    CloseHandle(file);
    EXPECT_FALSE(GetFileTime(INVALID_HANDLE_VALUE, nullptr, nullptr, &written));
}

TEST(EnvironmentTest, VariablesAreExpanded)
{
    ::setenv("WIN32UI_TEST_VAR", "value", 1);
    ::unsetenv("WIN32UI_TEST_UNSET");
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // An unknown name stays as written, and its closing percent sign may open the next name. In
    // the last row "%WIN32UI_TEST_UNSET" is copied and the second sign then starts
    // WIN32UI_TEST_VAR, giving "value". In the same way the sign in "100% " does not use up the
    // one after it.
    const Case cases[] = {
        {"a %WIN32UI_TEST_VAR% b", "a value b"},
        {"%WIN32UI_TEST_UNSET%/x", "%WIN32UI_TEST_UNSET%/x"},
        {"100% %WIN32UI_TEST_VAR%", "100% value"},
        {"%%", "%%"},
        {"tail %", "tail %"},
        {"%WIN32UI_TEST_UNSET%WIN32UI_TEST_VAR%", "%WIN32UI_TEST_UNSETvalue"},
    };
    for (const Case& c : cases)
    {
        char out[128];
        // The count includes the NUL: "a value b" has 9 characters and returns 10.
        EXPECT_EQ(ExpandEnvironmentStringsA(c.text, out, sizeof out), std::strlen(c.expected) + 1) << c.text;
        EXPECT_STREQ(out, c.expected);
    }
    char small[4] = "xyz";
    // "value" needs 5 characters and the NUL, so 6 is returned. The buffer of 4 keeps its old
    // text.
    EXPECT_EQ(ExpandEnvironmentStringsA("%WIN32UI_TEST_VAR%", small, sizeof small), 6u);
    EXPECT_STREQ(small, "xyz");
    ::unsetenv("WIN32UI_TEST_VAR");
}

} // namespace
