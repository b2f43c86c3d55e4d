// The file update service over a real program folder: the list of release
// files with hash texts and deletions, and fetching files from it.
#include "FileUpdateService.h"
#include "platform_test/PlatformTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using platform_test::TempDir;

using namespace hestor::services;

namespace
{
using Entry = std::vector<std::string>;

// SHA-256 of empty input as 64 digits, plus the zero character that ends a listed hash text. The
// appended zero counts towards the length, so this string has 65 characters and would not equal
// the bare digits.
const std::string kEmptyHash = std::string("E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855") + '\0';

// Every test uses its own user ids: the service's lists live for the whole
// process.
int NextUser()
{
    // Atomic, so two callers can't get the same id, and an id is not handed out twice in one
    // process.
    static std::atomic<int> next{1000};
    return next++;
}

// Unpacks a list answer into plain strings: each outer field is a nested CAlert, and each of its
// fields is one text of the entry. Both loops end because get_fields_count drops as fields are
// read, so it counts what is still unread.
std::vector<Entry> Entries(CAlert& data)
{
    // Reading must start at the first field, wherever the service left the position.
    data.set_begin();
    std::vector<Entry> entries;
    while (data.get_fields_count() != 0)
    {
        CAlert nested;
        data >> nested;
        Entry entry;
        while (nested.get_fields_count() != 0)
        {
            std::string text;
            nested >> text;
            entry.push_back(text);
        }
        entries.push_back(entry);
    }
    return entries;
}

// Known content that lets a test tell an answer that replaced the request from one that left it
// alone.
CAlert Marker()
{
    CAlert data;
    data << std::string("request data");
    return data;
}

bool IsMarker(CAlert& data)
{
    // Rewinds first, since the field count covers only what is still to be read. A list answer
    // could also hold a single field, so the text is compared too.
    data.set_begin();
    if (data.get_fields_count() != 1)
        return false;
    std::string text;
    data >> text;
    return text == "request data";
}

// Result of one fetch. A refusal also has empty content, so a test that expects a refusal must
// check failed and not the content.
struct Fetch
{
    bool failed;
    std::string content;
};

class FileUpdateTest : public ::testing::Test
{
protected:
    // Gives each test a new user and a settings file whose PathRelease is relative to the folder
    // of that file. The release folder itself does not exist until a test writes into it.
    FileUpdateTest() : m_user(NextUser()) { WriteIni("[General]\r\nPathRelease=frontend/release/\r\n"); }

    // Always writes the same file name, so a second call replaces the settings for the following
    // requests of the test.
    void WriteIni(const std::string& text) { m_ini = m_dir.Write("hestor.ini", text); }
    std::string Release(const std::string& name, const std::string& content)
    {
        return m_dir.Write("frontend/release/" + name, content);
    }
    std::string ReleasePath(const std::string& name) const { return m_dir.File("frontend/release/" + name); }

    // Asks for the list as this test's user. The call has a side effect the tests rely on: the
    // service remembers what it sent for this user and port, and Get succeeds only for those
    // names. Use it only where something is offered; otherwise the marker stays in the data, and
    // it is not a list of entries.
    std::vector<Entry> List(int port = 7001)
    {
        CAlert data = Marker();
        EXPECT_EQ(SrvGetFilesDesc(data, m_ini, port, m_user), 0);
        return Entries(data);
    }

    // Fetches one file by the name given in the list. A true result from the service is a refusal,
    // and then the raw bytes of the request must be as they were.
    Fetch Get(const std::string& path, int port = 7001)
    {
        CAlert data;
        data << path;
        // Copied with its size, because the packed data may contain zero bytes.
        const std::string before(data.get_data(), data.get_size());
        // After writing, the position has to go back so that the service reads the path as the
        // first field.
        data.set_begin();
        const bool failed = SrvGetFileContent(data, m_ini, port, m_user);
        if (failed)
        {
            EXPECT_EQ(std::string(data.get_data(), data.get_size()), before) << "a refusal leaves the data";
            return {true, std::string()};
        }
        // On success the path has been replaced by one field with the file's bytes.
        data.set_begin();
        EXPECT_EQ(data.get_fields_count(), 1u);
        std::vector<unsigned char> bytes;
        data >> bytes;
        return {false, std::string(bytes.begin(), bytes.end())};
    }

    TempDir m_dir;
    std::string m_ini;
    int m_user;
};
} // namespace

TEST_F(FileUpdateTest, DeletionsComeFirstThenFilesWithTheirHashText)
{
    // Written before the deletions list, so the order checked below does not come from the order
    // of creation.
    Release("x.dll", "");
    Release(".deletes.txt", "old.dll");
    const std::vector<Entry> entries = List();
    ASSERT_EQ(entries.size(), 2u);
    // A deletion has two texts, an addition three: the kind, the name and the hash text. The
    // deletions list itself is not offered as a file.
    EXPECT_EQ(entries[0], (Entry{"FILES_DEL", "old.dll"}));
    EXPECT_EQ(entries[1], (Entry{"FILES_ADD", "x.dll", kEmptyHash}));
    EXPECT_EQ(entries[1][2].size(), 65u);
}

TEST_F(FileUpdateTest, SubfolderFilesAreListedAndFetchedButNothingOutsideTheFolder)
{
    Release("sub/b.dll", "bee");
    Release("a.exe", "ay");
    // A deletions list in a subfolder is an ordinary file there.
    Release("sub/.deletes.txt", "keep.dll");
    const std::vector<Entry> entries = List();
    // Names are relative to the release folder, use forward slashes and come sorted, although
    // sub/b.dll was written first.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0][1], "a.exe");
    EXPECT_EQ(entries[1][1], "sub/.deletes.txt");
    EXPECT_EQ(entries[2][1], "sub/b.dll");

    EXPECT_EQ(Get("sub/b.dll").content, "bee");
    EXPECT_FALSE(Get("sub/b.dll").failed);
    EXPECT_EQ(Get("a.exe").content, "ay");

    // A path has to match a listed name exactly. "sub/../a.exe" and "./a.exe" lead to a file that
    // is listed, but not under that spelling, and "sub" is a folder, which is not listed itself.
    for (const char* path :
         {"../hestor.ini", "../../hestor.ini", "sub/../a.exe", "/etc/passwd", "", "missing.dll", "sub", "./a.exe"})
        EXPECT_TRUE(Get(path).failed) << path;
}

TEST_F(FileUpdateTest, LinksLeavingTheReleaseFolderAreNeitherListedNorFetched)
{
    Release("in.dll", "in");
    const std::string secret = m_dir.Write("secret.txt", "secret");
    std::filesystem::create_symlink(secret, ReleasePath("out.dll"));
    // A folder link to the parent of the release folder's parent: followed, it would offer
    // secret.txt as up/secret.txt.
    std::filesystem::create_symlink(m_dir.Path(), ReleasePath("up"));
    std::filesystem::create_symlink(ReleasePath("in.dll"), ReleasePath("alias.dll"));
    std::filesystem::create_directories(ReleasePath("loop"));
    // Points back to the release folder, so a walk that followed it would meet the same files
    // again under loop/back/.
    std::filesystem::create_symlink(ReleasePath(""), ReleasePath("loop/back"));

    std::set<std::string> names;
    for (const Entry& entry : List())
        names.insert(entry[1]);
    // alias.dll stays because its target is inside the folder; being a link is not what excludes a
    // file.
    EXPECT_EQ(names, (std::set<std::string>{"alias.dll", "in.dll"}));
    EXPECT_EQ(Get("alias.dll").content, "in");
    EXPECT_TRUE(Get("out.dll").failed);
    EXPECT_TRUE(Get("up/secret.txt").failed);

    // A listed file swapped for a link out of the folder is refused.
    std::filesystem::remove(ReleasePath("in.dll"));
    std::filesystem::create_symlink(secret, ReleasePath("in.dll"));
    EXPECT_TRUE(Get("in.dll").failed);
}

TEST_F(FileUpdateTest, DeletionsListThroughALinkOutOfTheFolderIsNotRead)
{
    const std::string outside = m_dir.Write("outside.txt", "leaked");
    // The link is made before any Release call, so its folder has to be created here.
    std::filesystem::create_directories(ReleasePath(""));
    std::filesystem::create_symlink(outside, ReleasePath(".deletes.txt"));
    Release("x.dll", "");
    const std::vector<Entry> entries = List();
    // A single entry, the file: neither the text "leaked" nor the link itself shows up.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0][0], "FILES_ADD");
}

TEST_F(FileUpdateTest, DeletionsListLineEndsAndSettingsNames)
{
    // Differs from the fixture's settings in three ways: LF line ends, no slash after the folder,
    // and a list name in other letter case than the remove.lst written below.
    WriteIni("[General]\nPathRelease=frontend/release\nFileDeletes=Remove.LST\n");
    // Four spellings of the same two names. Blank lines give no entry, and spaces and tabs
    // separate names just as line ends do.
    const std::vector<std::string> lists = {
        "a.dll\r\nb.dll\r\n\r\n\r\n",
        "a.dll\nb.dll\n\n",
        "a.dll\r\n\r\nb.dll",
        "  a.dll\tb.dll  ",
    };
    for (const std::string& list : lists)
    {
        Release("remove.lst", list);
        // The comparison is with exactly two entries, so the renamed list file must not appear as
        // a release file either.
        std::vector<Entry> entries = List();
        EXPECT_EQ(entries, (std::vector<Entry>{{"FILES_DEL", "a.dll"}, {"FILES_DEL", "b.dll"}})) << list;
    }
    // A name longer than 1023 characters is no name.
    Release("remove.lst", std::string(1024, 'n') + "\n" + std::string(1023, 'm') + "\n");
    // The 1024-character name is dropped whole, not cut to 1023, and the name after it is still
    // read.
    const std::vector<Entry> entries = List();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0][1], std::string(1023, 'm'));
}

TEST_F(FileUpdateTest, ANameTakenOutOfTheDeletionsListIsNoLongerSent)
{
    Release(".deletes.txt", "old.dll\ngone.dll\n");
    // Both lines of the list; each later List call must read the file anew and not add to what was
    // sent before.
    EXPECT_EQ(List().size(), 2u);
    Release(".deletes.txt", "old.dll\n");
    EXPECT_EQ(List(), (std::vector<Entry>{{"FILES_DEL", "old.dll"}}));
    std::filesystem::remove(ReleasePath(".deletes.txt"));
    Release("x.dll", "");
    // Only x.dll is left: with the list file gone, old.dll must not linger from the previous
    // answer.
    EXPECT_EQ(List().size(), 1u);
}

TEST_F(FileUpdateTest, NothingToListLeavesTheRequestDataAsItCame)
{
    // No release folder at all.
    CAlert data = Marker();
    // Having nothing to offer is still a success: the result is 0, and only the untouched marker
    // shows that no list was made.
    EXPECT_EQ(SrvGetFilesDesc(data, m_ini, 7001, m_user), 0);
    EXPECT_TRUE(IsMarker(data));

    // An empty PathRelease offers nothing, even with files beside the ini.
    WriteIni("[General]\nPathRelease=\n");
    m_dir.Write("program.bin", "p");
    CAlert again = Marker();
    EXPECT_EQ(SrvGetFilesDesc(again, m_ini, 7001, m_user), 0);
    EXPECT_TRUE(IsMarker(again));
    EXPECT_TRUE(Get("program.bin").failed);
}

TEST_F(FileUpdateTest, OnlyFilesOfTheLastListSentToThisUserOnThisPortCanBeFetched)
{
    Release("a.dll", "A");
    Release("empty.dll", "");
    // This user id is new, so the service has no list for it, although the file exists.
    EXPECT_TRUE(Get("a.dll").failed) << "no list asked for yet";
    List();
    EXPECT_EQ(Get("a.dll").content, "A");
    EXPECT_TRUE(Get("a.dll", 7002).failed) << "another port";
    EXPECT_TRUE(Get("empty.dll").failed) << "an empty file is not sent";

    Release("late.dll", "L");
    EXPECT_TRUE(Get("late.dll").failed) << "added after the list was sent";
    // The new list replaces the remembered one, which makes late.dll available.
    List();
    EXPECT_EQ(Get("late.dll").content, "L");

    // The default settings: no [General] at all.
    WriteIni("");
    // a.dll, empty.dll and late.dll: an empty settings file leads to the same folder that the
    // fixture names. An empty file is listed even though its fetch is refused.
    EXPECT_EQ(List().size(), 3u);
    EXPECT_EQ(Get("late.dll").content, "L");
}

TEST_F(FileUpdateTest, ARequestWithoutATextIsAProtocolError)
{
    Release("a.dll", "A");
    // Sent first so that the request fails for its content and not for want of a list.
    List();
    CAlert data;
    // A number where the service expects the path as text.
    data << 5;
    data.set_begin();
    EXPECT_THROW(SrvGetFileContent(data, m_ini, 7001, m_user), CAlertException);
}
