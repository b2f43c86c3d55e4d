// The files of a report: naming and numbering under the program's folder,
// the schema-saving rule (an unchanged schema keeps its file and time, a
// failed save keeps the schema already there), plain text saving and the
// period check.
#include "velcore/reports/Reports.h"

#include "ReportTestSupport.h"

#include "windows.h"

#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using win32ui::testing::ExpectMessageBox;

namespace
{
namespace fs = std::filesystem;

// Any report will do for saving: it only prepares nothing.
using PlainReport = report_test::QuietReport;

// Every path in these tests starts at m_root, which SetUp also makes the working directory that
// PathAndName builds on, so files land in a folder where Entries() can list exactly what a save
// left behind.
class ReportFiles : public report_test::ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The report folders go into the test's own folder.
        m_root = win32ui::testing::TestFolder() + "/";
        // This is a static string shared by all PathAndName objects, so it must be set before a
        // test constructs one. It ends in a slash, as the expected paths are m_root with the sub
        // folder put straight after it.
        PathAndName::str_workingDirectory = m_root;
    }
    static void Touch(const std::string& path, const std::string& text = "x")
    {
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file when Touch returns. An existing file is cut to nothing first.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::string& path)
    {
        // Binary mode gives the bytes unchanged. A file that cannot be opened reads as an empty
        // string, not as a failure.
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static struct stat Stat(const std::string& path)
    {
        struct stat attributes
        {
        };
        // An ASSERT cannot be used in a function that returns a value. After a failure the caller
        // gets the zeroed structure.
        EXPECT_EQ(::stat(path.c_str(), &attributes), 0) << path;
        return attributes;
    }
    // Stamps exactly the second given: an offset from the file clock's now
    // would mix the fine clock with time()'s coarse one, a tick behind.
    static void SetTime(const std::string& path, std::time_t when)
    {
        // The first stamp is the access time and the second the modification time, both with no
        // nanoseconds.
        const timespec stamps[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), stamps, 0), 0) << path;
    }
    // A time earlier today (UTC) that stays on today's date.
    static std::time_t EarlierToday()
    {
        const std::time_t now = std::time(nullptr);
        // The remainder is the number of seconds since midnight UTC, and the step back is never
        // longer than that. At 12:00:00 it is 43200, so the result is 30 seconds ago; at 00:00:10
        // it is 10, so the result is midnight itself.
        return now - std::min<std::time_t>(now % 86400, 30);
    }
    // Nothing but the target is left in the folder.
    static std::vector<std::string> Entries(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted before a test
        // compares them.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_root;
};

TEST_F(ReportFiles, DataFilesTakeTheFirstFreeNumberInTheirFolder)
{
    // Kind 2 is numbered, and a start of 0 counts as 1. The constructor also turns backslashes
    // into slashes and creates the folders.
    PathAndName first("Reports\\XML\\", "Report_", 0, 2);
    EXPECT_TRUE(fs::is_directory(m_root + "Reports/XML"));
    EXPECT_EQ(first.GetPath(), m_root + "Reports/XML/");
    EXPECT_EQ(first.GetName(), "Report_1.xml");
    EXPECT_EQ(first.GetFullPath(), m_root + "Reports/XML/Report_1.xml");
    EXPECT_EQ(first.GetPrifix(), "xml");
    EXPECT_EQ(first.GetNameInUl(), 1u);

    // Numbers 1 and 2 are now both taken, so a search from the start goes past them and ends at 3.
    Touch(first.GetFullPath());
    Touch(m_root + "Reports/XML/Report_2.xml");
    PathAndName third("Reports\\XML\\", "Report_", 0, 2);
    EXPECT_EQ(third.GetName(), "Report_3.xml");
    EXPECT_EQ(third.GetNameInUl(), 3u);
    PathAndName later("Reports\\XML\\", "Report_", 7, 2);
    EXPECT_EQ(later.GetName(), "Report_7.xml") << "a free number given stays";
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 0u);
}

TEST_F(ReportFiles, EachKindHasItsExtensionAndOnlyDataKindsAreNumbered)
{
    struct Case
    {
        int kind;
        unsigned int number;
        const char* name;
        const char* extension;
        // The number GetNameInUl is to return. Kinds 0 and 1 remember it without putting it in the
        // name: 5 stays 5 under Report_.xsd, and 0 becomes 1.
        unsigned int kept;
    } cases[] = {
        {0, 5, "Report_.xsd", "xsd", 5},  {0, 0, "Report_.xsd", "xsd", 1},    {1, 2, "Report_.xsl", "xsl", 2},
        {2, 4, "Report_4.xml", "xml", 4}, {3, 0, "Report_1.html", "html", 1}, {4, 9, "Report_9.xlsx", "xlsx", 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The sub folder has no separator at its end here, yet the path still has to come out with
        // one.
        PathAndName file("Reports/XML", "Report_", c.number, c.kind);
        EXPECT_EQ(file.GetName(), c.name);
        EXPECT_EQ(file.GetPrifix(), c.extension);
        EXPECT_EQ(file.GetNameInUl(), c.kept);
        EXPECT_EQ(file.GetPath(), m_root + "Reports/XML/");
    }
}

TEST_F(ReportFiles, AnUnknownKindShowsTheExtensionError)
{
    // The kinds with an extension run from 0 to 4. Kind 9 is reported by a box without an owner,
    // and the constructor still returns, leaving an object with an empty name.
    ExpectMessageBox(IDOK, "Error", "Extension error!");
    PathAndName file("Reports\\XML\\", "Report_", 0, 9);
    EXPECT_EQ(file.GetName(), "");
    ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].caption, "Error");
    EXPECT_EQ(win32ui::MessageBoxLog()[0].owner, nullptr);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(ReportFiles, SubFoldersSplitAtBothSeparatorsAndSkipEmptyParts)
{
    // The leading separator does not make the path absolute: the parts are a, b and c, and they go
    // under the working directory.
    PathAndName file("\\a//b\\c\\", "R", 0, 0);
    EXPECT_TRUE(fs::is_directory(m_root + "a/b/c"));
    EXPECT_EQ(file.GetFullPath(), m_root + "a/b/c/R.xsd");
    PathAndName top("", "R", 0, 0);
    EXPECT_EQ(top.GetFullPath(), m_root + "R.xsd");
}

TEST_F(ReportFiles, TheWorkingDirectoryIsTheProgramsFolder)
{
    // An empty working directory is filled in by the next PathAndName, from the place of the
    // running program, and the static string keeps that value.
    PathAndName::str_workingDirectory.clear();
    PathAndName file("", "R", 0, 0);
    const std::string program = fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
    EXPECT_EQ(PathAndName::str_workingDirectory, program);
    EXPECT_EQ(file.GetPath(), program);
}

TEST_F(ReportFiles, FileExistSeesFilesAndFolders)
{
    Touch(m_root + "file");
    EXPECT_TRUE(PathAndName::FileExist((m_root + "file").c_str()));
    EXPECT_TRUE(PathAndName::FileExist(m_root.c_str()));
    EXPECT_FALSE(PathAndName::FileExist((m_root + "missing").c_str()));
    EXPECT_FALSE(PathAndName::FileExist(nullptr));
}

TEST_F(ReportFiles, AnUnchangedSchemaKeepsItsFileAndTime)
{
    PlainReport report;
    // Kind 0 has no number in its name, so each save through this object goes to the same
    // Report_.xsd and meets the file of the save before.
    PathAndName schema("Reports", "Report_", 0, 0);
    ASSERT_TRUE(report.SaveInFileXSD_XML("<schema/>", schema));
    const std::string path = schema.GetFullPath();
    EXPECT_EQ(Read(path), "<schema/>");
    // The rule holds within a day: a midnight between the file's time and
    // the save makes it the day before's file, which is replaced; the steps
    // then run again on the new day (the next midnight is a day away).
    struct stat before
    {
    };
    struct stat after
    {
    };
    // The second pass is needed only when midnight fell into the first. The checks below the loop
    // use the pair of attributes from the last pass.
    for (int day = 0; day < 2; ++day)
    {
        const std::time_t earlier = EarlierToday();
        SetTime(path, earlier);
        before = Stat(path);
        ASSERT_TRUE(report.SaveInFileXSD_XML("<schema/>", schema));
        after = Stat(path);
        // Dividing by 86400 gives the number of the UTC day. Equal numbers show that the stamp and
        // the save fell on one day, so the attributes just taken can be compared.
        if (std::time(nullptr) / 86400 == earlier / 86400)
            break;
    }
    // A file put in the old one's place would have another inode, and one rewritten in place would
    // have a new time. The two checks together rule out both.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file";
    EXPECT_EQ(after.st_mtime, before.st_mtime) << "and its time";
    EXPECT_EQ(Entries(m_root + "Reports"), std::vector<std::string>{"Report_.xsd"}) << "the temporary is gone";
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 0u);
}

TEST_F(ReportFiles, ASchemaOfOtherContentOrAnOlderDayReplacesTheFile)
{
    PlainReport report;
    PathAndName schema("Reports", "Report_", 0, 0);
    const std::string path = schema.GetFullPath();
    ASSERT_TRUE(report.SaveInFileXSD_XML("<schema a='1'/>", schema));
    // With today's date on the file, its age is no reason to replace it, and only the content can
    // decide.
    SetTime(path, EarlierToday());

    // The same size, other bytes: compared by content, not by size.
    ASSERT_TRUE(report.SaveInFileXSD_XML("<schema a='2'/>", schema));
    EXPECT_EQ(Read(path), "<schema a='2'/>");

    // Yesterday's file of the same content is replaced by today's.
    SetTime(path, std::time(nullptr) - 86400);
    const struct stat before = Stat(path);
    ASSERT_TRUE(report.SaveInFileXSD_XML("<schema a='2'/>", schema));
    const struct stat after = Stat(path);
    // A new inode shows that the file itself was exchanged and not just given a new time.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_GT(after.st_mtime, before.st_mtime);
    EXPECT_EQ(Entries(m_root + "Reports"), std::vector<std::string>{"Report_.xsd"});
}

TEST_F(ReportFiles, AFailedTemporaryWriteLeavesTheSchemaThere)
{
    PlainReport report;
    PathAndName schema("Reports", "Report_", 0, 0);
    const std::string path = schema.GetFullPath();
    ASSERT_TRUE(report.SaveInFileXSD_XML("<old/>", schema));
    // Something that is no file sits where the temporary goes.
    fs::create_directory(m_root + "Reports/temp_Report_.xsd");

    ExpectMessageBox(IDOK, "Error", "Couldn't save file. Reason: error of iostream!");
    EXPECT_FALSE(report.SaveInFileXSD_XML("<new/>", schema));
    EXPECT_EQ(Read(path), "<old/>");
    EXPECT_TRUE(fs::is_directory(m_root + "Reports/temp_Report_.xsd")) << "not ours to remove";
}

TEST_F(ReportFiles, ASchemaThatCannotBeWrittenAtAllIsReported)
{
    PlainReport report;
    PathAndName schema("Reports", "Report_", 0, 0);
    // The constructor made this folder. Taking it away afterwards leaves no place for the
    // temporary or for the schema.
    fs::remove_all(m_root + "Reports");
    ExpectMessageBox(IDOK, "Error", "Couldn't save file.");
    EXPECT_FALSE(report.SaveInFileXSD_XML("<schema/>", schema));
}

TEST_F(ReportFiles, DataIsWrittenAsItIs)
{
    PlainReport report;
    // The number is settled when the object is made. The second save therefore overwrites
    // Report_1.xml and does not move on to Report_2.xml, and no temporary stays behind.
    PathAndName data("Reports", "Report_", 0, 2);
    ASSERT_TRUE(report.SaveInFileXSD_XML("<ROOT/>", data));
    EXPECT_EQ(Read(data.GetFullPath()), "<ROOT/>");
    ASSERT_TRUE(report.SaveInFileXSD_XML("<ROOT>2</ROOT>", data));
    EXPECT_EQ(Read(data.GetFullPath()), "<ROOT>2</ROOT>");
    EXPECT_EQ(Entries(m_root + "Reports"), std::vector<std::string>{"Report_1.xml"});
}

TEST_F(ReportFiles, SaveInFileWritesTheWholeTextOrTellsWhy)
{
    const std::string path = m_root + "out.txt";
    // The old text is longer than the new one, so a write that did not cut the file first would
    // leave its tail after "new".
    Touch(path, "old text that is longer");
    EXPECT_TRUE(SaveInFile(nullptr, path.c_str(), "new"));
    EXPECT_EQ(Read(path), "new");

    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ExpectMessageBox(IDOK, "Error", "Couldn't save file. Reason: error of iostream!");
    // The missing folder is not created for the caller; the listing at the end finds out.txt
    // alone.
    EXPECT_FALSE(SaveInFile(owner, (m_root + "missing/out.txt").c_str(), "text"));
    ExpectMessageBox(IDOK, "Error", "Couldn't save file.");
    EXPECT_FALSE(SaveInFile(owner, m_root.c_str(), "text")) << "a folder is no file";
    ASSERT_EQ(win32ui::MessageBoxLog().size(), 2u);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].owner, owner);
    EXPECT_EQ(Entries(m_root), std::vector<std::string>{"out.txt"});
    DestroyWindow(owner);
}

TEST_F(ReportFiles, CheckReportPeriodWarnsWhenTheEndComesFirst)
{
    // Both dates are plain whole numbers, so comparing them by size gives their order. The same
    // day at both ends is a valid period; 1 means go on and 0 means the user was warned.
    EXPECT_EQ(CheckReportPeriod(nullptr, 20260105, 20260105), 1);
    EXPECT_EQ(CheckReportPeriod(nullptr, 20260105, 20260106), 1);
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 0u);

    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The opening words are enough for the expectation; the whole text is compared below from the
    // box log.
    ExpectMessageBox(IDOK, "Attention!", "The date period is invalid.");
    EXPECT_EQ(CheckReportPeriod(owner, 20260106, 20260105), 0);
    ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u);
    const win32ui::MessageBoxRecord box = win32ui::MessageBoxLog()[0];
    EXPECT_EQ(box.caption, "Attention!");
    EXPECT_EQ(box.text, "The date period is invalid. The start date must be less than or equal to the end date. "
                        "Correct date and try again.");
    EXPECT_EQ(box.owner, owner);
    EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    DestroyWindow(owner);
}
} // namespace
