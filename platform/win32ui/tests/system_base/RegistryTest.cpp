// The registry of our own: values of every type, the size and short-buffer
// answers, enumeration order, names in any case, the file shared with
// other processes, a damaged file and a write that fails.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "win32ui/SystemSettings.h"
#include "windows.h"

namespace
{

using win32ui::testing_support::TempFolder;

// Bytes are taken as they are, since the tests compare whole files. A file that cannot be opened
// reads as an empty string, so the comparison in the test fails instead of this helper.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The old contents are replaced whole, and the stream closes on return, so the next registry call
// meets the finished file.
void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

bool exists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

// readdir gives names in no fixed order, so they are sorted to be comparable with a list. A folder
// that cannot be opened gives an empty list.
std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str()))
    {
        while (const dirent* e = ::readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets a registry of its own in a fresh temporary folder. Tests write through create()
// and set(), call reopen() where the answer must come from the file and not from memory, and read
// back with query(). TearDown turns the registry away from the folder before the members that own
// the folders are destroyed.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works without its
        // folder.
        ASSERT_FALSE(folder_.path().empty());
        win32ui::SetRegistryDirectory(folder_.path());
    }
    void TearDown() override { win32ui::SetRegistryDirectory(std::string()); }

    // Makes the registry read its files again, as a new process would.
    void reopen()
    {
        // Opening a key while the other folder is set makes the registry work from there, so that
        // on the way back it has to read the first folder's files afresh.
        win32ui::SetRegistryDirectory(other_.path());
        HKEY probe = nullptr;
        RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &probe);
        // The other folder need not hold "Software", so the open may fail and leave probe null;
        // neither answer matters here.
        RegCloseKey(probe);
        win32ui::SetRegistryDirectory(folder_.path());
    }

    // Keys missing along the path are created as well. The caller owns the handle and closes it;
    // after a failure the test is marked failed and goes on with whatever the call left in key.
    HKEY create(HKEY root, const char* path)
    {
        HKEY key = nullptr;
        DWORD disposition = 0;
        EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                  &disposition),
                  ERROR_SUCCESS)
            << path;
        return key;
    }

    // The size passed is exactly that of data, so nothing is added to a text: callers append the
    // '\0' themselves when the stored value is to have one.
    LONG set(HKEY key, const char* name, DWORD type, const std::string& data)
    {
        return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                              static_cast<DWORD>(data.size()));
    }

    // The value's type and bytes, or the error.
    LONG query(HKEY key, const char* name, DWORD& type, std::string& data)
    {
        // The first call asks only for the size, the second fetches the bytes. For an empty value
        // data() is still not null, so the second call is a real read with a buffer of size 0. The
        // last resize keeps data as long as the call says.
        DWORD size = 0;
        LONG answer = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
        if (answer != ERROR_SUCCESS)
            return answer;
        data.assign(size, '\0');
        answer = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
        data.resize(size);
        return answer;
    }

    // Keys under HKEY_CURRENT_USER are kept here; the machine's keys have a file of their own.
    std::string userFile() const { return folder_ / "registry-user.dat"; }

    TempFolder folder_;
    // Used only by reopen(), as a place to look away to.
    TempFolder other_;
};

// data is the raw stored form, including any closing NULs.
struct TypedValue
{
    const char* name;
    DWORD type;
    std::string data;
};

// The bytes stand in the machine's memory order, as a caller passing the address of a DWORD would
// give them: on a little-endian machine 0x12345678 becomes 78 56 34 12.
std::string dword(DWORD v)
{
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

std::string qword(unsigned long long v)
{
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

const std::vector<TypedValue>& everyType()
{
    // Texts with a NUL inside need an explicit length, or they would end at the first one. "Bytes"
    // holds a line break, a percent sign, a backslash and a blank, which a line-based file with
    // percent escapes must encode to keep. The empty name is the key's default value, and type
    // 0x7F, not one of the defined types, must come back unchanged.
    static const std::vector<TypedValue> values = {
        {"Text", REG_SZ, std::string("\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5 1251", 14) + '\0'},
        {"Expandable", REG_EXPAND_SZ, std::string("%TEMP%\\list") + '\0'},
        {"Number", REG_DWORD, dword(0x12345678u)},
        {"Big", REG_QWORD, qword(0x0123456789ABCDEFULL)},
        {"Bytes", REG_BINARY, std::string("\x00\x01\n\r%\\ \xFF", 8)},
        {"Lines", REG_MULTI_SZ, std::string("one\0\xE4\xE2\xE0\0\0", 9)},
        {"Empty", REG_BINARY, std::string()},
        {"", REG_SZ, std::string("default") + '\0'},
        {"Odd type", 0x7F, std::string("raw")},
    };
    return values;
}

TEST_F(RegistryTest, EveryValueTypeRoundTripsThroughTheFile)
{
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Hestor\\Test");
    for (const TypedValue& v : everyType())
        ASSERT_EQ(set(key, v.name, v.type, v.data), ERROR_SUCCESS) << v.name;
    RegCloseKey(key);
    // Without this the loop below could be answered from memory and would say nothing about the
    // file.
    reopen();

    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Hestor\\Test", 0, KEY_READ, &key), ERROR_SUCCESS);
    for (const TypedValue& v : everyType())
    {
        DWORD type = 0;
        std::string data;
        ASSERT_EQ(query(key, v.name, type, data), ERROR_SUCCESS) << v.name;
        EXPECT_EQ(type, v.type) << v.name;
        EXPECT_EQ(data, v.data) << v.name;
    }
    RegCloseKey(key);
}

TEST_F(RegistryTest, SizeQueryShortBufferAndMissingValue)
{
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Hestor\\Sizes");
    // Six letters and the NUL make the 7 that each row of the table expects as the size going out.
    ASSERT_EQ(set(key, "Name", REG_SZ, std::string("abcdef") + '\0'), ERROR_SUCCESS);

    struct Case
    {
        const char* what;
        bool withBuffer;
        DWORD sizeIn;
        LONG answer;
        DWORD sizeOut;
        std::string bytes;
    };
    // The size going out is the size needed, also when the buffer is too short, so a caller can
    // allocate and try again. Without a buffer the size going in has no effect: 3 still answers
    // success and 7. With one, 6 is a byte short and 7 fits.
    const Case cases[] = {
        {"size query", false, 0, ERROR_SUCCESS, 7, ""},
        {"size query ignores size in", false, 3, ERROR_SUCCESS, 7, ""},
        {"short buffer", true, 6, ERROR_MORE_DATA, 7, ""},
        {"empty buffer", true, 0, ERROR_MORE_DATA, 7, ""},
        {"exact buffer", true, 7, ERROR_SUCCESS, 7, std::string("abcdef") + '\0'},
        {"large buffer", true, 64, ERROR_SUCCESS, 7, std::string("abcdef") + '\0'},
    };
    for (const Case& c : cases)
    {
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        DWORD size = c.sizeIn;
        DWORD type = 0;
        EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, &type,
                                   c.withBuffer ? reinterpret_cast<BYTE*>(buffer) : nullptr, &size),
                  c.answer)
            << c.what;
        EXPECT_EQ(size, c.sizeOut) << c.what;
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << c.what;
        // Rows with no bytes to expect check only the answer, the size and the type.
        if (!c.bytes.empty())
        {
            EXPECT_EQ(std::string(buffer, size), c.bytes) << c.what;
        }
    }
    DWORD size = 10;
    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    // With no outputs at all the call merely tells whether the value exists.
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    char buffer[8];
    // A buffer without a size is refused, as the call cannot know how much it may write.
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), nullptr),
              ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(RegistryTest, EnumerationOrderAndFirstSpelling)
{
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Hestor\\Order");
    for (const char* name : {"beta", "Alpha", "gamma", "ALPHA", "\xC1\xF3\xEA\xE2\xE0"})
        RegCloseKey(create(key, name));
    for (const char* name : {"z", "a", "M"})
        ASSERT_EQ(set(key, name, REG_DWORD, dword(1)), ERROR_SUCCESS);
    ASSERT_EQ(set(key, "A", REG_DWORD, dword(2)), ERROR_SUCCESS); // replaces "a" in its place

    std::vector<std::string> keys;
    for (DWORD i = 0;; ++i)
    {
        char name[256];
        // The size is the capacity with the NUL going in and the length without it coming out, so
        // it is set again for each key. Left at 4 after "beta", it would be too small for "gamma".
        DWORD size = sizeof name;
        const LONG answer = RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (answer == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(answer, ERROR_SUCCESS);
        EXPECT_EQ(size, std::strlen(name));
        keys.push_back(name);
    }
    // Four keys come from five creations, because "ALPHA" opened the existing "Alpha" and left its
    // spelling alone. The listing is sorted: "beta" was created first and comes second.
    EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "beta", "gamma", "\xC1\xF3\xEA\xE2\xE0"}));

    std::vector<std::string> values;
    for (DWORD i = 0;; ++i)
    {
        char name[256];
        DWORD size = sizeof name;
        DWORD type = 0;
        DWORD data = 0;
        DWORD dataSize = sizeof data;
        const LONG answer =
            RegEnumValueA(key, i, name, &size, nullptr, &type, reinterpret_cast<BYTE*>(&data), &dataSize);
        if (answer == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(answer, ERROR_SUCCESS);
        values.push_back(std::string(name) + "=" + std::to_string(data));
    }
    // Values are not sorted but stay in the order they were first set. Setting "A" changed the
    // data of "a" to 2 and kept both its place and its name.
    EXPECT_EQ(values, (std::vector<std::string>{"z=1", "a=2", "M=1"}));

    char small[3];
    DWORD size = sizeof small;
    // "Alpha" needs six bytes with its NUL and the buffer has three.
    EXPECT_EQ(RegEnumKeyExA(key, 0, small, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    DWORD subKeys = 0, maxSubKey = 0, valueCount = 0, maxName = 0, maxData = 0;
    ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &valueCount, &maxName,
                               &maxData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 4u);
    // Lengths of names are counted without the NUL: "Alpha", "gamma" and the Cyrillic name have 5
    // letters each. The longest data, below, is counted in bytes, 4 for a DWORD.
    EXPECT_EQ(maxSubKey, 5u);
    EXPECT_EQ(valueCount, 3u);
    EXPECT_EQ(maxName, 1u);
    EXPECT_EQ(maxData, 4u);
    RegCloseKey(key);
}

TEST_F(RegistryTest, NamesMatchInAnyCaseIncludingCyrillic)
{
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Hestor\\\xCA\xEB\xFE\xF7"); // "Ключ"
    DWORD disposition = 0;
    HKEY again = nullptr;
    // The last part is the same word with the case of each letter changed. In code page 1251 these
    // letters differ by 0x20 between the cases (CA and EA, FE and DE), so folding only A to Z
    // would create a second key.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\hestor\\\xEA\xEB\xDE\xD7", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &again, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    ASSERT_EQ(set(key, "Name", REG_SZ, std::string("x") + '\0'), ERROR_SUCCESS);
    DWORD type = 0;
    std::string data;
    // The value was set through the other handle and under another spelling, so both handles must
    // stand for one key.
    EXPECT_EQ(query(again, "NAME", type, data), ERROR_SUCCESS);
    RegCloseKey(again);
    RegCloseKey(key);

    HKEY parent = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\HESTOR", 0, KEY_READ, &parent), ERROR_SUCCESS);
    char name[64];
    DWORD size = sizeof name;
    ASSERT_EQ(RegEnumKeyExA(parent, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "\xCA\xEB\xFE\xF7"); // the first spelling
    RegCloseKey(parent);
}

TEST_F(RegistryTest, CreateTellsNewFromExisting)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\A\\B\\C", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    // The disposition speaks of the last key of the path, whose parents were missing too and were
    // made on the way.
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\A\\B\\C", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);
}

TEST_F(RegistryTest, RefusalsAnswerTheirWin32Codes)
{
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Hestor\\Rights");
    RegCloseKey(key);

    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Hestor\\Rights", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    // Rights belong to the handle and are fixed when it is opened, so a KEY_READ handle cannot
    // write, though the same key could be opened with more.
    EXPECT_EQ(set(readOnly, "x", REG_DWORD, dword(1)), ERROR_ACCESS_DENIED);
    // "x" was never stored, yet the answer is about access: the rights are checked before the
    // value is looked for.
    EXPECT_EQ(RegDeleteValueA(readOnly, "x"), ERROR_ACCESS_DENIED);

    // The made-up start value shows that a failed open sets the handle to null and does not leave
    // it as it was.
    HKEY missing = reinterpret_cast<HKEY>(0x1234);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Nothing\\Here", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "\\Software", 0, KEY_READ, &missing), ERROR_BAD_PATHNAME);
    // A name of 256 characters is one more than the 255 a key name may have.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, (std::string("Software\\") + std::string(256, 'k')).c_str(), 0, KEY_READ,
                            &missing),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(reinterpret_cast<HKEY>(0x77), "x", nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
    // Data that is null with a size of 4 is found wrong before the rights are looked at, or this
    // read-only handle would answer ERROR_ACCESS_DENIED.
    EXPECT_EQ(RegSetValueExA(readOnly, "x", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(readOnly), ERROR_SUCCESS);
    // A closed handle is known to be closed; a second close is answered with an error.
    EXPECT_EQ(RegCloseKey(readOnly), ERROR_INVALID_HANDLE);
    // The predefined roots are not opened by a caller, and closing one simply succeeds.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);

    HKEY classes = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Anything", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &classes, nullptr),
              ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, DeletingKeysAndValues)
{
    HKEY parent = create(HKEY_CURRENT_USER, "Software\\Hestor\\Tree");
    HKEY child = create(parent, "Child");
    RegCloseKey(create(child, "Grandchild"));
    ASSERT_EQ(set(child, "v", REG_DWORD, dword(5)), ERROR_SUCCESS);

    EXPECT_EQ(RegDeleteKeyA(parent, "Child"), ERROR_ACCESS_DENIED); // it has a subkey
    // The path is taken from parent, two levels down. The grandchild has to go first, since a key
    // with subkeys is not deleted.
    EXPECT_EQ(RegDeleteKeyA(parent, "Child\\Grandchild"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(parent, "Child\\Grandchild"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueA(child, "v"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(child, "v"), ERROR_FILE_NOT_FOUND);
    // The key is deleted while child is still an open handle to it, which sets up the next two
    // checks.
    EXPECT_EQ(RegDeleteKeyA(parent, "child"), ERROR_SUCCESS);
    // The handle names a key that is gone.
    EXPECT_EQ(set(child, "v", REG_DWORD, dword(5)), ERROR_KEY_DELETED);
    // The handle itself stays valid, so the answer is not ERROR_INVALID_HANDLE, and it still has
    // to be closed.
    EXPECT_EQ(RegQueryValueExA(child, "v", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    RegCloseKey(child);
    RegCloseKey(parent);
}

TEST_F(RegistryTest, ListLayoutBlobUnderTheSectionPathIsByteExact)
{
    std::string blob;
    // 4133 bytes, not a round number. As 131 is odd, each run of 256 bytes goes through all byte
    // values, and i / 256 shifts each run by one: byte 0 is 0 and byte 256 is 1. A run lost or put
    // in the wrong place would therefore show.
    for (int i = 0; i < 4096 + 37; ++i)
        blob += static_cast<char>((i * 131 + i / 256) & 0xFF);
    const char* path = "Software\\Telm\\Tarvel\\Workspace\\MIVO\\TableSettings\\TableSettingsData_3_CDlgNewsAgencies";
    HKEY key = create(HKEY_CURRENT_USER, path);
    ASSERT_EQ(set(key, "PluginType", REG_DWORD, dword(3)), ERROR_SUCCESS);
    // The length is stored beside the data, and the reading half below uses it to size its buffer
    // before it asks for "Data".
    ASSERT_EQ(set(key, "szData", REG_DWORD, dword(static_cast<DWORD>(blob.size()))), ERROR_SUCCESS);
    ASSERT_EQ(set(key, "Data", REG_BINARY, blob), ERROR_SUCCESS);
    RegCloseKey(key);
    reopen();

    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD length = 0;
    DWORD size = sizeof length;
    ASSERT_EQ(RegQueryValueExA(key, "szData", nullptr, nullptr, reinterpret_cast<BYTE*>(&length), &size),
              ERROR_SUCCESS);
    std::string back(length, '\0');
    size = length;
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueExA(key, "Data", nullptr, &type, reinterpret_cast<BYTE*>(back.data()), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(size, blob.size());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing thousands of bytes.
    EXPECT_TRUE(back == blob);
    RegCloseKey(key);
}

TEST_F(RegistryTest, TheFileHoldsTheDocumentedFormat)
{
    HKEY key = create(HKEY_CURRENT_USER, "Software\\My App");
    ASSERT_EQ(set(key, "Name 1", REG_SZ, std::string("a%b") + '\0'), ERROR_SUCCESS);
    ASSERT_EQ(set(key, "", REG_BINARY, std::string()), ERROR_SUCCESS);
    RegCloseKey(key);
    // The times of the key lines change from run to run; the rest is fixed.
    std::istringstream lines(readFile(userFile()));
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind("K ", 0) == 0)
        {
            // The search starts behind "K ", so it finds the blank after the time. "K 123
            // \Software" has it at position 5; the digits are the three characters before it, and
            // the line becomes "K T \Software".
            const std::size_t blank = line.find(' ', 2);
            ASSERT_NE(blank, std::string::npos);
            ASSERT_EQ(line.substr(2, blank - 2).find_first_not_of("0123456789"), std::string::npos) << line;
            line = "K T" + line.substr(blank);
        }
        got.push_back(line);
    }
    // Parents come before their subkeys, each on its own line, and a blank in a name is written
    // %20. A value line has the type, a colon with the name, and the data in hexadecimal: "a%b"
    // and its NUL give 61 25 62 00. An empty name leaves the colon alone and empty data is written
    // as "-".
    const std::vector<std::string> expected = {
        "hestor-registry 1",      "K T \\",  "K T \\Software", "K T \\Software\\My%20App",
        "V 1 :Name%201 61256200", "V 3 : -",
    };
    // The one line more is the trailer, of which only the form is checked: "E " and eight
    // upper-case hexadecimal digits, 10 characters in all.
    ASSERT_EQ(got.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end() - 1), expected);
    const std::string& trailer = got.back();
    EXPECT_EQ(trailer.size(), 10u);
    EXPECT_EQ(trailer.substr(0, 2), "E ");
    EXPECT_EQ(trailer.find_first_not_of("0123456789ABCDEF", 2), std::string::npos) << trailer;
}

TEST_F(RegistryTest, TheMachineHiveHasItsOwnFileAndNoDotNetKey)
{
    HKEY key = nullptr;
    // The reports' .NET check reads "not installed".
    EXPECT_EQ(
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full", 0, KEY_READ, &key),
        ERROR_FILE_NOT_FOUND);
    key = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Hestor");
    ASSERT_EQ(set(key, "x", REG_DWORD, dword(1)), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_TRUE(exists(folder_ / "registry-machine.dat"));
    // The same path under the other root is not found, so the two hives do not share keys.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Hestor", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

// Runs body in a child process; answers its exit code.
template <class Body>
int inChild(Body body)
{
    const pid_t pid = ::fork();
    // _exit ends the child without running destructors or exit handlers, so the test's objects and
    // its temporary folders are left to the parent.
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // 100 marks a child that did not exit by itself, for instance one ended by a signal, and is
    // apart from the codes the body uses.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST_F(RegistryTest, AnotherProcessSeesWhatOneWrote)
{
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Hestor\\Shared");
    ASSERT_EQ(set(key, "fromParent", REG_DWORD, dword(11)), ERROR_SUCCESS);

    // A failed expectation in the child would not reach the parent's results, so the body answers
    // by code: 1 when the parent's value cannot be read, 2 when its own cannot be written. It
    // works through the handle it inherited by the fork.
    const int child = inChild(
        [&]
        {
            DWORD type = 0;
            std::string data;
            if (query(key, "fromParent", type, data) != ERROR_SUCCESS || data != dword(11))
                return 1;
            return set(key, "fromChild", REG_DWORD, dword(22)) == ERROR_SUCCESS ? 0 : 2;
        });
    ASSERT_EQ(child, 0);

    // This process read the file before the child changed it.
    DWORD type = 0;
    std::string data;
    // The handle was opened before the change, so the registry must notice that the file is newer
    // than what it has in memory.
    ASSERT_EQ(query(key, "fromChild", type, data), ERROR_SUCCESS);
    EXPECT_EQ(data, dword(22));
    RegCloseKey(key);
}

TEST_F(RegistryTest, WritersInTwoProcessesLoseNothing)
{
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Hestor\\Busy");
    constexpr int kValues = 25;
    std::vector<pid_t> children;
    // Both children are started before either is waited for, so that their writes can overlap.
    for (int writer = 0; writer < 2; ++writer)
    {
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            for (int i = 0; i < kValues; ++i)
            {
                // Names run from w0_0 to w1_24 and no two writers share one. A writer that saved
                // an old picture of the file over the other's work would lower the count below.
                std::string name(1, 'w');
                name += std::to_string(writer);
                name += '_';
                name += std::to_string(i);
                if (set(key, name.c_str(), REG_DWORD, dword(static_cast<DWORD>(i))) != ERROR_SUCCESS)
                    ::_exit(1);
            }
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children)
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    DWORD count = 0;
    ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    // Two writers with 25 values each make 50, counted by the parent through a handle older than
    // all of them.
    EXPECT_EQ(count, 2u * kValues);
    RegCloseKey(key);
}

TEST_F(RegistryTest, ADamagedFileIsKeptAsideAndReadAsEmpty)
{
    // make gets the whole, good file and answers the contents to put in its place.
    struct Damage
    {
        const char* what;
        std::string (*make)(const std::string& whole);
    };
    const Damage damages[] = {
        {"a byte changed",
         [](const std::string& s)
         {
             std::string d = s;
             // One bit is flipped in the middle and the size stays the same, so only a check of
             // the contents can notice.
             d[d.size() / 2] ^= 0x20;
             return d;
         }},
        {"cut short", [](const std::string& s) { return s.substr(0, s.size() - 5); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"not ours",
         [](const std::string&)
         {
             // The literal is split because the E of "ELF" would otherwise be read as one more
             // digit of \x7F. The length 10 is given because of the NULs.
             return std::string("\x7F"
                                "ELF\x02\x01\x01\0\0\0",
                                10);
         }},
        {"lines without a sum", [](const std::string& s) { return s.substr(0, s.rfind("E ")); }},
    };
    for (const Damage& damage : damages)
    {
        HKEY key = create(HKEY_CURRENT_USER, "Software\\Hestor\\Fragile");
        ASSERT_EQ(set(key, "v", REG_DWORD, dword(7)), ERROR_SUCCESS);
        const std::string broken = damage.make(readFile(userFile()));
        // The file is replaced while key is still open, so the registry has to find the damage on
        // a call through an existing handle.
        writeFile(userFile(), broken);
        ::unlink((userFile() + ".bad").c_str());

        // The damaged file counts as empty, so the key behind the open handle no longer exists.
        EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED) << damage.what;
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND) << damage.what;
        EXPECT_FALSE(exists(userFile())) << damage.what;
        // Any .bad file from the round before was removed above, so this one belongs to the
        // present damage. Its bytes must be kept exactly as they were found.
        EXPECT_EQ(readFile(userFile() + ".bad"), broken) << damage.what;

        // Writing starts a new, whole file.
        key = create(HKEY_CURRENT_USER, "Software\\Hestor\\Fragile");
        ASSERT_EQ(set(key, "v", REG_DWORD, dword(8)), ERROR_SUCCESS) << damage.what;
        RegCloseKey(key);
        reopen();
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Hestor\\Fragile", 0, KEY_READ, &key), ERROR_SUCCESS);
        DWORD type = 0;
        std::string data;
        EXPECT_EQ(query(key, "v", type, data), ERROR_SUCCESS) << damage.what;
        EXPECT_EQ(data, dword(8)) << damage.what;
        RegCloseKey(key);
        ::unlink(userFile().c_str());
        // With the file removed, reading again makes the next round start from an empty registry
        // and not from what is still in memory.
        reopen();
    }
}

TEST_F(RegistryTest, AWriteThatFailsLeavesTheOldFileWhole)
{
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Hestor\\Kept");
    ASSERT_EQ(set(key, "old", REG_DWORD, dword(1)), ERROR_SUCCESS);
    const std::string before = readFile(userFile());

    // Files of this process may not grow past a few bytes more than the old
    // one: the new file cannot be written whole.
    struct sigaction ignore
    {
    };
    struct sigaction previous
    {
    };
    // By default SIGXFSZ ends the process when a file grows past its limit. Ignored, it lets the
    // write fail with an error the registry can answer.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    rlimit oldLimit{};
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    // Only the soft limit is lowered, so the old one can be restored afterwards. 16 bytes of room
    // cannot take a value of 8192.
    small.rlim_cur = before.size() + 16;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The limit holds for the whole process, so it covers just this call and is lifted before any
    // check runs, as those may write output themselves.
    const LONG answer = set(key, "new", REG_BINARY, std::string(8192, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    ::sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(answer, ERROR_WRITE_FAULT);
    EXPECT_EQ(readFile(userFile()), before);
    // Besides the old file only the lock file is left, so a half-written new file must not stay
    // behind.
    EXPECT_EQ(entriesOf(folder_.path()), (std::vector<std::string>{"registry-user.dat", "registry-user.dat.lock"}));
    // The failed value must be gone from memory as well, or this process would see something the
    // file does not hold.
    EXPECT_EQ(RegQueryValueExA(key, "new", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, "old", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);
}

} // namespace
