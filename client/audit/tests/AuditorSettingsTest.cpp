// The plug-in's settings file: its exact form, what reads back, what a
// damaged file leaves, where the file lives, and saves that fail.
#include "AuditTestFiles.h"

#include "AuditorSettings.h"
#include "CalendarSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using audittest::ScopedEnvironment;
using audittest::FolderEntries;
using audittest::ReadFile;
using audittest::TempFolder;
using audittest::WriteFile;
using Maudit::CInfoAuditLogFilter;

namespace
{

// The line ends are part of the expected text: ReadFile opens in binary mode, so CR LF is compared
// byte for byte.
const std::string DECLARATION = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

FileTime Utc(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    return FileTime(testtime::Calendar(year, month, day, hour, minute, second));
}

// lastFilter of the first Done row: January 2024, any user, any administrator.
CAuditorSettings JanuarySettings()
{
    // Only the times are set. Both identifiers keep the -1 of a new settings object, which
    // JANUARY_RECORD expects.
    CAuditorSettings settings;
    settings.lastFilter.BeginTime = Utc(2024, 1, 2, 3, 4, 5);
    settings.lastFilter.EndTime = Utc(2024, 1, 31, 0, 0, 0);
    return settings;
}

// Indented by one tab, as it stands directly under a top-level part. Tests of the form with a root
// push it further in with Indented. Empty fields are written as self-closing elements.
const std::string JANUARY_RECORD = "\t<CInfoAuditLogFilter>\r\n"
                                   "\t\t<BeginTime>2024.01.02 03:04:05</BeginTime>\r\n"
                                   "\t\t<EndTime>2024.01.31 00:00:00</EndTime>\r\n"
                                   "\t\t<UserUid>-1</UserUid>\r\n"
                                   "\t\t<AdminUid>-1</AdminUid>\r\n"
                                   "\t\t<DbUser/>\r\n"
                                   "\t\t<SearchText/>\r\n"
                                   "\t\t<Actions/>\r\n"
                                   "\t\t<Parameters/>\r\n"
                                   "\t</CInfoAuditLogFilter>\r\n";

// A settings file whose LastFilter record holds the given children.
std::string FileWithRecord(const std::string& children)
{
    // Has no AuditorSettings root; Load takes this form too, as the test with two top-level parts
    // shows.
    return DECLARATION + "<LastFilter><CInfoAuditLogFilter>" + children + "</CInfoAuditLogFilter></LastFilter>";
}

} // namespace

// Each line of text one tab further in.
std::string Indented(const std::string& text)
{
    // For example, "a\nb\n" becomes "\ta\n\tb\n". An empty text stays empty.
    std::string out;
    for (std::size_t at = 0; at < text.size();)
    {
        const std::size_t end = text.find('\n', at);
        // A last line without a line end has to be treated apart: with end at npos, end + 1 would
        // wrap to 0 and the length would come out wrong.
        out += "\t" + text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

TEST(AuditorSettings, LastFilterWithoutTabsExactly)
{
    TempFolder folder;
    const std::string path = folder / CAuditorSettings::FILE_NAME;
    ASSERT_TRUE(JanuarySettings().Save(path));
    // One document: one root around the two parts.
    EXPECT_EQ(ReadFile(path), DECLARATION + "<AuditorSettings>\r\n\t<LastFilter>\r\n" + Indented(JANUARY_RECORD) +
                                  "\t</LastFilter>\r\n\t<Tabs/>\r\n</AuditorSettings>\r\n");
}

TEST(AuditorSettings, TheFileIsOneDocumentAStandardParserReads)
{
    TempFolder folder;
    const std::string path = folder / "settings.xml";
    CAuditorSettings settings = JanuarySettings();
    // Gives the Tabs part a child, so the parser checks more than an empty element.
    settings.tabs[1].UserUid = 11;
    ASSERT_TRUE(settings.Save(path));
    // Needs xmllint on the path. Without it the shell answers non-zero and the test fails just as
    // it does for a malformed file, because the error output is thrown away.
    const std::string check = "xmllint --noout '" + path + "' 2>/dev/null";
    EXPECT_EQ(std::system(check.c_str()), 0) << ReadFile(path);
}

TEST(AuditorSettings, AFileOfAnOlderBuildWithTwoTopLevelPartsIsStillRead)
{
    TempFolder folder;
    const std::string path = folder / "settings.xml";
    // Two elements stand side by side at the top level, which a standard XML parser rejects, but
    // Load still has to read both.
    WriteFile(path, DECLARATION + "<LastFilter>\r\n" + JANUARY_RECORD +
                        "</LastFilter>\r\n<Tabs>\r\n\t<Tab Number=\"2\">" + JANUARY_RECORD + "</Tab>\r\n</Tabs>\r\n");
    CAuditorSettings loaded;
    loaded.Load(path);
    // Compares whole filters, so the identifiers and empty fields count as well as the two times.
    EXPECT_EQ(loaded.lastFilter, JanuarySettings().lastFilter);
    ASSERT_EQ(loaded.tabs.size(), 1u);
    EXPECT_EQ(loaded.tabs.at(2).EndTime, JanuarySettings().lastFilter.EndTime);
}

TEST(AuditorSettings, TabsAscendingByNumberAndEachWithItsFilter)
{
    TempFolder folder;
    const std::string path = folder / "settings.xml";
    CAuditorSettings settings = JanuarySettings();
    // Put in out of order as 3, 1, -2; the positions compared below must come out as -2, 1, 3.
    settings.tabs[3].UserUid = 33;
    settings.tabs[1].UserUid = 11;
    settings.tabs[-2].UserUid = -22;
    ASSERT_TRUE(settings.Save(path));
    const std::string text = ReadFile(path);
    const std::size_t minusTwo = text.find("<Tab Number=\"-2\">\r\n");
    const std::size_t one = text.find("<Tab Number=\"1\">\r\n");
    const std::size_t three = text.find("<Tab Number=\"3\">\r\n");
    ASSERT_NE(minusTwo, std::string::npos) << text;
    ASSERT_NE(one, std::string::npos) << text;
    ASSERT_NE(three, std::string::npos) << text;
    EXPECT_LT(minusTwo, one);
    EXPECT_LT(one, three);
    // Checks the depth too: one tab before Tabs, two before Tab and three before the record.
    EXPECT_NE(text.find("\t<Tabs>\r\n\t\t<Tab Number=\"-2\">\r\n\t\t\t<CInfoAuditLogFilter>\r\n"), std::string::npos)
        << text;

    CAuditorSettings loaded;
    loaded.Load(path);
    ASSERT_EQ(loaded.tabs.size(), 3u);
    EXPECT_EQ(loaded.tabs.at(1).UserUid, 11);
    EXPECT_EQ(loaded.tabs.at(3).UserUid, 33);
    EXPECT_EQ(loaded.tabs.at(-2).UserUid, -22);
    // Addresses are compared, not values: GetTabFilter gives the stored filter itself, and for a
    // number without a tab, such as 2, it gives lastFilter and not a copy.
    EXPECT_EQ(&loaded.GetTabFilter(3), &loaded.tabs.at(3));
    EXPECT_EQ(&loaded.GetTabFilter(2), &loaded.lastFilter);
}

TEST(AuditorSettings, ParameterConditionsSurviveSaveAndLoad)
{
    TempFolder folder;
    const std::string path = folder / "settings.xml";
    CAuditorSettings settings = JanuarySettings();
    settings.lastFilter.Actions = {112};
    settings.lastFilter.Parameters = {{5, "x"}};
    ASSERT_TRUE(settings.Save(path));
    // Both lists appear with children here, whereas JANUARY_RECORD has them as empty elements.
    EXPECT_NE(ReadFile(path).find("\t\t\t<Actions>\r\n\t\t\t\t<Action>112</Action>\r\n\t\t\t</Actions>\r\n"
                                  "\t\t\t<Parameters>\r\n\t\t\t\t<Parameter Number=\"5\">x</Parameter>\r\n"
                                  "\t\t\t</Parameters>\r\n"),
              std::string::npos)
        << ReadFile(path);
    CAuditorSettings loaded;
    loaded.Load(path);
    EXPECT_EQ(loaded.lastFilter.Parameters, (std::map<unsigned, std::string>{{5, "x"}}));

    // Several conditions, ascending; an empty value and one that needs
    // references come back as they were.
    settings.lastFilter.Parameters = {{19, "a<b&c>"}, {2, ""}, {4294967295u, "max"}};
    // The order is by number and not by text, since as text "19" would come before "2". The
    // largest key, 4294967295, is the top of a 32-bit unsigned number and must be written without
    // a sign.
    ASSERT_TRUE(settings.Save(path));
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("<Parameter Number=\"2\"/>\r\n\t\t\t\t<Parameter Number=\"19\">a&lt;b&amp;c&gt;</Parameter>"
                        "\r\n\t\t\t\t<Parameter Number=\"4294967295\">max</Parameter>"),
              std::string::npos)
        << text;
    CAuditorSettings again;
    again.Load(path);
    // The comparison covers the empty value too: condition 2 must come back as present and empty,
    // not go missing.
    EXPECT_EQ(again.lastFilter.Parameters, settings.lastFilter.Parameters);
}

// One record to read: children goes between the record's tags, check looks at the filter after
// Load, and what names the case in a failure. Cases that leave out held start with no actions.
struct RecordCase
{
    const char* what;
    std::string children;
    std::function<void(const CInfoAuditLogFilter&)> check;
    // Actions the filter holds before the record is read.
    std::set<int> held = {};
};

// The checks of a record that gives both times, or both identifiers.
std::function<void(const CInfoAuditLogFilter&)> Times(FileTime begin, FileTime end)
{
    // Captures by value, because the returned check runs long after the parameters of this
    // function are gone.
    return [=](const CInfoAuditLogFilter& f)
    {
        EXPECT_EQ(f.BeginTime, begin);
        EXPECT_EQ(f.EndTime, end);
    };
}
std::function<void(const CInfoAuditLogFilter&)> Ids(int user, int admin)
{
    return [=](const CInfoAuditLogFilter& f)
    {
        EXPECT_EQ(f.UserUid, user);
        EXPECT_EQ(f.AdminUid, admin);
    };
}

TEST(AuditorSettings, ReadingARecord)
{
    // The expected values mix what the record gives with what the loop sets beforehand: the times
    // of May 2020 and parameter 4 "kept" show where reading must leave a field alone. A missing
    // identifier is different: it becomes 0 and does not keep its -1.
    const RecordCase cases[] = {
        {"a missing UserUid reads 0", "<AdminUid>7</AdminUid>", Ids(0, 7)},
        {"Action texts 5, 5, 2 give {2, 5}",
         "<Actions><Action>5</Action><Action>5</Action><Action>2</Action></Actions>",
         [](const CInfoAuditLogFilter& f) {
             // The repeated 5 is stored once, as the actions are a set.
             EXPECT_EQ(f.Actions, (std::set<int>{2, 5}));
         }},
        {"action names play no part, blanks and empty ones add nothing",
         "<Actions>\r\n\t<X>-3</X>\r\n\t<Action/>\r\n\t<Action>+8 and more</Action>\r\n</Actions>",
         [](const CInfoAuditLogFilter& f) {
             // The element X counts like an Action and gives -3, the empty element gives nothing,
             // and "+8 and more" is read up to the first character that is not part of the number.
             EXPECT_EQ(f.Actions, (std::set<int>{-3, 8}));
         }},
        {"identifiers read their leading number", "<UserUid> -12x</UserUid><AdminUid>none</AdminUid>", Ids(-12, 0)},
        {"identifiers beyond the range stop at its ends",
         "<UserUid>99999999999</UserUid><AdminUid>-99999999999</AdminUid>", Ids(INT_MAX, INT_MIN)},
        {"a time that does not read stays as it was",
         "<BeginTime>yesterday</BeginTime><EndTime>2024.02.30 "
         "00:00:00</EndTime>",
         Times(Utc(2020, 5, 6, 7, 8, 9), Utc(2020, 5, 7, 0, 0, 0))},
        {"no part of a time may be out of range",
         "<BeginTime>2024.01.01 24:00:00</BeginTime><EndTime>2024.13.01 "
         "00:00:00</EndTime>",
         Times(Utc(2020, 5, 6, 7, 8, 9), Utc(2020, 5, 7, 0, 0, 0))},
        {"a leap day and unpadded fields read",
         "<BeginTime>2024.02.29 23:59:59</BeginTime><EndTime>2024.3.1 "
         "0:0:0</EndTime>",
         Times(Utc(2024, 2, 29, 23, 59, 59), Utc(2024, 3, 1, 0, 0, 0))},
        {"the times of the file",
         "<BeginTime>2024.01.02 03:04:05</BeginTime><EndTime>2024.01.31 "
         "00:00:00</EndTime>",
         Times(Utc(2024, 1, 2, 3, 4, 5), Utc(2024, 1, 31, 0, 0, 0))},
        {"texts are taken with their references resolved", "<DbUser>a&amp;b</DbUser><SearchText> </SearchText>",
         [](const CInfoAuditLogFilter& f)
         {
             EXPECT_EQ(f.DbUser, "a&b");
             // A text of a single blank is kept and not trimmed to nothing.
             EXPECT_EQ(f.SearchText, " ");
         }},
        {"conditions read by Number; unnamed, negative and other elements are dropped",
         "<Parameters><Parameter Number=\"7\">a</Parameter><Parameter>b</Parameter>"
         "<Parameter Number=\"-1\">c</Parameter><Parameter Number=\"x\">d</Parameter>"
         "<Param Number=\"8\">e</Param><Parameter Number=\"9\"/><Parameter Number=\"7\">later</Parameter>"
         "<Parameter Number=\"99999999999\">f</Parameter></Parameters>",
         [](const CInfoAuditLogFilter& f) {
             // Key 4 was held before and stays. Key 7 is given twice and the later value wins; key
             // 9 is present with an empty value. The number 99999999999 is too large for the key
             // and its condition is dropped, unlike an identifier, which stops at the end of its
             // range.
             EXPECT_EQ(f.Parameters, (std::map<unsigned, std::string>{{4, "kept"}, {7, "later"}, {9, ""}}));
         }},
        {"a record without Actions or Parameters keeps the ones held",
         "<UserUid>1</UserUid>",
         [](const CInfoAuditLogFilter& f)
         {
             // Absent lists differ from absent identifiers: action 1 and parameter 4 stay as they
             // were.
             EXPECT_EQ(f.Actions, (std::set<int>{1}));
             EXPECT_EQ(f.Parameters, (std::map<unsigned, std::string>{{4, "kept"}}));
         },
         {1}},
        {"actions read are added to the ones held",
         "<Actions><Action>3</Action><Action>1</Action></Actions>",
         [](const CInfoAuditLogFilter& f) {
             // Held 1 and 9 together with read 3 and 1 give 1, 3 and 9.
             EXPECT_EQ(f.Actions, (std::set<int>{1, 3, 9}));
         },
         {1, 9}},
    };
    TempFolder folder;
    const std::string path = folder / "settings.xml";
    for (const RecordCase& c : cases)
    {
        // The same path serves every case; WriteFile truncates, so nothing of the case before is
        // left in it.
        WriteFile(path, FileWithRecord(c.children));
        // A new object for each case, because lists are added to and would otherwise carry over
        // from one case to the next.
        CAuditorSettings settings;
        settings.lastFilter.BeginTime = Utc(2020, 5, 6, 7, 8, 9);
        settings.lastFilter.EndTime = Utc(2020, 5, 7, 0, 0, 0);
        settings.lastFilter.Actions = c.held;
        settings.lastFilter.Parameters = {{4, "kept"}};
        settings.Load(path);
        // The checks share lambdas such as Times and Ids, so a failing line alone would not tell
        // which case it belongs to.
        SCOPED_TRACE(c.what);
        c.check(settings.lastFilter);
    }
}

TEST(AuditorSettings, ReadingTabs)
{
    TempFolder folder;
    const std::string path = folder / "settings.xml";
    // The percent sign is replaced by the user number. The time is unreadable on purpose, so that
    // BeginTime shows what a tab's filter started from.
    const std::string record = "<CInfoAuditLogFilter><UserUid>%</UserUid><BeginTime>bad</BeginTime>"
                               "</CInfoAuditLogFilter>";
    auto tab = [&](const std::string& start, const std::string& end, int user)
    {
        // Works on a copy, so the percent sign is there again for the next call.
        std::string r = record;
        r.replace(r.find('%'), 1, std::to_string(user));
        return start + r + end;
    };
    // The users 1 to 7 follow the order in the file, so the UserUid found after loading tells
    // which element a tab came from. Elements 2, 3 and 4 are dropped, and element 6 replaces
    // element 1 under the number 4.
    WriteFile(path, DECLARATION + "<Tabs>\r\n" + tab("<Tab Number=\"4\">", "</Tab>", 1) + "<!-- note -->" +
                        tab("<tab Number=\"5\">", "</tab>", 2) + tab("<Tab>", "</Tab>", 3) +
                        tab("<Tab Number=\"\">", "</Tab>", 4) + tab("<Tab Number=\"6\">", "</Tab>", 5) +
                        tab("<Tab Number=\"4\">", "</Tab>", 6) + tab("<Tab Number=\"12th\">", "</Tab>", 7) + "</Tabs>");
    CAuditorSettings settings;
    // Copied from this very object before loading, since the default times depend on the moment of
    // construction and a second object could differ.
    const CInfoAuditLogFilter initial = settings.lastFilter;
    settings.Load(path);
    // The later of two tabs 4 wins; "tab" and tabs without a number are not
    // read; the others are.
    ASSERT_EQ(settings.tabs.size(), 3u);
    EXPECT_EQ(settings.tabs.at(4).UserUid, 6);
    EXPECT_EQ(settings.tabs.at(6).UserUid, 5);
    // The number is taken from the leading digits, so "12th" gives tab 12.
    EXPECT_EQ(settings.tabs.at(12).UserUid, 7);
    // A tab starts from the default filter: its unreadable time is undefined.
    EXPECT_TRUE(settings.tabs.at(6).BeginTime.IsUndefined());
    // The record has no AdminUid, and a missing identifier reads 0 here as it does in lastFilter.
    EXPECT_EQ(settings.tabs.at(6).AdminUid, 0);
    // No LastFilter in the file: the first run's filter stays.
    EXPECT_EQ(settings.lastFilter, initial);
}

TEST(AuditorSettings, FilesThatDoNotReadChangeNothing)
{
    const struct
    {
        // Used in the failure messages and also as the file's name.
        const char* what;
        const char* content; // null: no file
    } cases[] = {
        {"no file", nullptr},
        {"an empty file", ""},
        {"not XML", "settings"},
        {"a leading blank",
         " <LastFilter><CInfoAuditLogFilter><UserUid>5</UserUid></CInfoAuditLogFilter></LastFilter>"},
        {"a cut-off file", "<LastFilter><CInfoAuditLogFilter><UserUid>5</UserUid>"},
        {"invalid UTF-8 after a byte-order mark",
         "\xEF\xBB\xBF<LastFilter><CInfoAuditLogFilter><UserUid>5</UserUid><DbUser>\xC0</DbUser>"
         "</CInfoAuditLogFilter></LastFilter>"},
        {"a second top-level element that does not read",
         "<LastFilter><CInfoAuditLogFilter><UserUid>5</UserUid></CInfoAuditLogFilter></LastFilter><Tabs>"},
    };
    TempFolder folder;
    for (const auto& c : cases)
    {
        // Each case has its own path, so the case without content really finds no file there.
        const std::string path = folder / (std::string(c.what) + ".xml");
        if (c.content != nullptr)
            WriteFile(path, c.content);
        CAuditorSettings settings;
        // A tab that is already there shows that a failed load does not empty the list either.
        settings.tabs[1].UserUid = 9;
        const CInfoAuditLogFilter last = settings.lastFilter;
        settings.Load(path);
        // The user 5 in several of the contents would show here if part of a file were applied.
        // The last case has a complete LastFilter before the broken Tabs, and even that must not
        // come through.
        EXPECT_EQ(settings.lastFilter, last) << c.what;
        // Must stop the test when it fails, as at(1) below would throw without the tab.
        ASSERT_EQ(settings.tabs.size(), 1u) << c.what;
        EXPECT_EQ(settings.tabs.at(1).UserUid, 9) << c.what;
    }
}

TEST(AuditorSettings, FirstRunCoversThirtyDaysUpToNow)
{
    FileTime before;
    // The clock is read before and after the construction, so the end time can be checked between
    // the two without being known exactly.
    before.CurrentTime();
    CAuditorSettings settings;
    FileTime after;
    after.CurrentTime();
    const CInfoAuditLogFilter& f = settings.lastFilter;
    EXPECT_GE(f.EndTime.ToInt64(), before.ToInt64());
    EXPECT_LE(f.EndTime.ToInt64(), after.ToInt64());
    // File times count in units of 100 nanoseconds: 30 days x 86400 seconds x 10000000 units make
    // 25920000000000.
    EXPECT_EQ(f.EndTime.ToInt64() - f.BeginTime.ToInt64(), 25920000000000L);
    EXPECT_EQ(f.UserUid, -1);
    EXPECT_EQ(f.AdminUid, -1);
    EXPECT_TRUE(settings.tabs.empty());
    // There are no tabs yet, so any number, even a negative one, falls back to lastFilter itself.
    EXPECT_EQ(&settings.GetTabFilter(0), &settings.lastFilter);
    EXPECT_EQ(&settings.GetTabFilter(-1), &settings.lastFilter);
}

TEST(AuditorSettings, EverythingStoredReadsBack)
{
    TempFolder folder;
    const std::string path = folder / "settings.xml";
    CAuditorSettings settings;
    CInfoAuditLogFilter& last = settings.lastFilter;
    // Language, MinRow and MaxRow get values other than the defaults, so that the checks at the
    // end can tell a stored field from one that was left out.
    last.Language = Maudit::English;
    last.BeginTime = Utc(2023, 12, 31, 23, 59, 59);
    // The 1234567 units are about 0.12 seconds. The file's time form ends at whole seconds, so
    // loading gives back 12:00:00.
    last.EndTime = FileTime(Utc(2024, 3, 1, 12, 0, 0).ToInt64() + 1234567); // with a fraction of a second
    last.UserUid = 42;
    last.AdminUid = 3;
    last.DbUser = "\xC8\xE2\xE0\xED"; // a Cyrillic login in the one-byte code page
    // Holds the characters XML reserves and a byte beyond ASCII, so both the references and the
    // change of encoding have to work in each direction.
    last.SearchText = "<a> & \"b\" 'c' \xFF";
    last.Actions = {-1, 0, 7, 112};
    last.Parameters = {{6, "3"}, {8, "5"}};
    last.MinRow = 10;
    last.MaxRow = 20;
    settings.tabs[7] = last;
    // Makes the tab differ from lastFilter in one field, so a load that mixed the two up would be
    // noticed.
    settings.tabs[7].DbUser = "sa";
    ASSERT_TRUE(settings.Save(path));

    CAuditorSettings loaded;
    loaded.Load(path);
    const CInfoAuditLogFilter& got = loaded.lastFilter;
    EXPECT_EQ(got.BeginTime, last.BeginTime);
    EXPECT_EQ(got.EndTime, Utc(2024, 3, 1, 12, 0, 0)); // to the second
    EXPECT_EQ(got.UserUid, 42);
    EXPECT_EQ(got.AdminUid, 3);
    EXPECT_EQ(got.DbUser, last.DbUser);
    EXPECT_EQ(got.SearchText, last.SearchText);
    EXPECT_EQ(got.Actions, last.Actions);
    EXPECT_EQ(got.Parameters, last.Parameters);
    // Not stored: these keep what the loading settings had.
    EXPECT_EQ(got.Language, Maudit::Russian);
    // The defaults 1 and -1 of the loading object, not the 10 and 20 that were set before the
    // save.
    EXPECT_EQ(got.MinRow, 1);
    EXPECT_EQ(got.MaxRow, -1);
    ASSERT_EQ(loaded.tabs.size(), 1u);
    EXPECT_EQ(loaded.tabs.at(7).DbUser, "sa");
    EXPECT_EQ(loaded.tabs.at(7).Actions, last.Actions);
    EXPECT_EQ(loaded.tabs.at(7).BeginTime, last.BeginTime);
}

TEST(AuditorSettings, FilePathFromTheEnvironment)
{
    // Keeps the value each variable had before its first Set, so the many changes below still end
    // with the original environment.
    ScopedEnvironment environment;
    const std::string tail = "/Telm Technologies/Tarvel/MAudit_2.0_settings.xml";
    // The slash at the end must not be doubled: the expected path has one between the folder and
    // the tail.
    environment.Set("XDG_DATA_HOME", "/data/home/");
    environment.Set("HOME", "/home/admin");
    EXPECT_EQ(CAuditorSettings::GetSettingsFilePath(), "/data/home" + tail);
    // An empty value counts as not set, and the path falls back to HOME. A relative one, tried
    // next, is passed over in the same way.
    environment.Set("XDG_DATA_HOME", "");
    EXPECT_EQ(CAuditorSettings::GetSettingsFilePath(), "/home/admin/.local/share" + tail);
    environment.Set("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(CAuditorSettings::GetSettingsFilePath(), "/home/admin/.local/share" + tail);
    environment.Set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(CAuditorSettings::GetSettingsFilePath(), "/home/admin/.local/share" + tail);
    // A relative HOME does not count either, and with no other place the answer is an empty path.
    environment.Set("HOME", "relative");
    EXPECT_EQ(CAuditorSettings::GetSettingsFilePath(), "");
    environment.Set("HOME", nullptr);
    EXPECT_EQ(CAuditorSettings::GetSettingsFilePath(), "");

    // No place for the file: nothing is written or read.
    CAuditorSettings settings;
    // The path is empty at this point, and Save has to report that by answering false.
    EXPECT_FALSE(settings.Save(CAuditorSettings::GetSettingsFilePath()));
    settings.Load(CAuditorSettings::GetSettingsFilePath());
    EXPECT_TRUE(settings.tabs.empty());
}

TEST(AuditorSettings, SaveCreatesItsFoldersPrivately)
{
    TempFolder home;
    ScopedEnvironment environment;
    // Without this a value from the tester's own environment would win over HOME, and the save
    // would go outside the temporary folder.
    environment.Set("XDG_DATA_HOME", nullptr);
    environment.Set("HOME", home.Path().c_str());
    const std::string path = CAuditorSettings::GetSettingsFilePath();
    ASSERT_EQ(path, home / ".local/share/Telm Technologies/Tarvel/MAudit_2.0_settings.xml");
    CAuditorSettings settings = JanuarySettings();
    settings.tabs[2].SearchText = "find";
    ASSERT_TRUE(settings.Save(path));
    // The temporary home starts out empty, so all four levels are made by Save, and each is
    // checked by itself.
    for (const char* level :
         {".local", ".local/share", ".local/share/Telm Technologies", ".local/share/Telm Technologies/Tarvel"})
    {
        struct stat st = {};
        ASSERT_EQ(::stat((home / level).c_str(), &st), 0) << level;
        // The mask drops the file type and keeps the permission and special bits; 0700 leaves
        // access to the owner alone.
        EXPECT_EQ(st.st_mode & 07777, 0700u) << level;
    }
    // The settings file must be the only entry, so a helper file left over by the save would fail
    // the test.
    EXPECT_EQ(FolderEntries(home / ".local/share/Telm Technologies/Tarvel"),
              std::vector<std::string>{"MAudit_2.0_settings.xml"});
    CAuditorSettings loaded;
    loaded.Load(path);
    EXPECT_EQ(loaded.lastFilter.BeginTime, Utc(2024, 1, 2, 3, 4, 5));
    EXPECT_EQ(loaded.tabs.at(2).SearchText, "find");
}

TEST(AuditorSettings, SaveIntoAFolderThatCannotBeWrittenLeavesTheOldFileWhole)
{
    TempFolder top;
    // The folders must be passable for the unprivileged user the save runs as.
    ASSERT_EQ(::chmod(top.Path().c_str(), 0755), 0);
    const std::string folder = top / "Tarvel";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/" + CAuditorSettings::FILE_NAME;
    ASSERT_TRUE(JanuarySettings().Save(path));
    const std::string old = ReadFile(path);
    // Done after the first save, which still needs to write into the folder. The child may run as
    // another user, who can then read the old file.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    // Without write permission on the folder no file can be created, renamed or removed in it.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

    // In a child, so that a privileged test run can give its rights up
    // first (the system's administrator may write anywhere).
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Both ways out of the child are _exit. Returning from the test would run the destructor of
    // TempFolder and remove the folder the parent still has to check.
    if (child == 0)
    {
        // The group is changed first, because after setuid the process no longer has the right to
        // change it. The status 3 keeps a failure here apart from a save that wrongly succeeds,
        // which gives 1.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        CAuditorSettings settings = JanuarySettings();
        // The content differs from the old file, so even a partial overwrite would show in the
        // comparison afterwards.
        settings.lastFilter.DbUser = "changed";
        settings.tabs[1].UserUid = 5;
        ::_exit(settings.Save(path) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status to read, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save reported success; 3: could not give up the rights";
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{CAuditorSettings::FILE_NAME});
}

TEST(AuditorSettings, SaveThatFailsWhileWritingLeavesTheOldFileWhole)
{
    TempFolder folder;
    const std::string path = folder / CAuditorSettings::FILE_NAME;
    ASSERT_TRUE(JanuarySettings().Save(path));
    const std::string old = ReadFile(path);

    // A file-size limit makes the write fail part-way, as a full disk would.
    CAuditorSettings bigger = JanuarySettings();
    // The search texts alone come to 50 x 100 = 5000 characters, well over the 1024 bytes allowed
    // below.
    for (int i = 0; i < 50; ++i)
        bigger.tabs[i].SearchText = std::string(100, 'x');
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when the limit is passed. Ignored, it lets the write
    // fail with an error that Save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays, so the process may raise the limit again
    // without special rights.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is stored and checked later, so the limit and the signal handler are back in
    // place before any assertion can leave the test or write output.
    const bool saved_ok = bigger.Save(path);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(ReadFile(path), old);
    // Checks that the part written before the limit was not left behind under another name.
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{CAuditorSettings::FILE_NAME});
}
