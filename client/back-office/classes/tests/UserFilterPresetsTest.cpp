// The users window's filter presets: the presets file byte for byte (the
// versions it reads, damaged files, the safe rewrite) and the panel on the
// window model over a real catalog window, with the file in a folder of
// the test's own.
#include "classes/CatalogCalendars.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "users/DlgUserFilters.h"
#include "tests/KorrinTestSupport.h"
#include "tests/DialogStepsSupport.h"

#include <win32ui/Input.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using korrin::UserFilterParams;
using namespace korrin::userfilters;
using namespace korrin_test::dialog_steps;

namespace
{
// ------------------------------------------------------------ file bytes

class Bytes
{
public:
    Bytes& I32(std::int32_t v) { return Raw(&v, 4); }
    Bytes& U64(std::uint64_t v) { return Raw(&v, 8); }
    Bytes& U8(std::uint8_t v) { return Raw(&v, 1); }
    Bytes& Str(const std::string& s)
    {
        // The length goes first, in four bytes, and no zero byte follows the text: "P1" takes 6
        // bytes and an empty text takes 4.
        I32(static_cast<std::int32_t>(s.size()));
        m_bytes += s;
        return *this;
    }
    Bytes& Op(const char* op)
    {
        char field[8] = {};
        // At most 7 characters are copied into the zeroed field of 8, so the last byte is always
        // zero. An unended field has to be written with Raw instead.
        std::strncpy(field, op, 7);
        return Raw(field, 8);
    }
    Bytes& Raw(const void* data, std::size_t size)
    {
        // The tests run on little-endian machines only, as the file is.
        m_bytes.append(static_cast<const char*>(data), size);
        return *this;
    }
    const std::string& str() const { return m_bytes; }

private:
    std::string m_bytes;
};

// The fields of version 1 after the substring, in file order (from
// version 4 on with the web access between the flags and the signature).
Bytes& VersionOneFields(Bytes& b, std::uint8_t firstFlag, int version)
{
    // The first flag is the caller's, apart from the 2s that follow, so that a test can tell
    // whether reading began at the right byte.
    b.U8(firstFlag);
    for (int i = 1; i < 8; ++i)
        b.U8(2);
    // The value 0 differs from the default of 2, so a reader that skipped this byte, or took it
    // from elsewhere, is noticed.
    if (version >= 4)
        b.U8(0);
    // These fields take 42 bytes: 1+4+1+4 for the signature and the second factor, then twice 8+8
    // for a comparison and its time. With the flags the block has 50 bytes, or 51 from version 4
    // on.
    b.U8(1).I32(9).U8(1).I32(3).Op(">=").U64(1111).Op("<").U64(2222);
    return b;
}

TEST(PresetsFile, DefaultRecordIsNinetyOneBytes)
{
    korrin::NamedUserFilters presets;
    presets["P1"] = UserFilterParams{};
    const std::string written = FormatPresets(presets, "P1");
    Bytes expected;
    // Version 9, one preset, then its name. The name of the preset in use closes the file after
    // the last record.
    expected.I32(9).I32(1).Str("P1");
    expected.Str("");
    for (int i = 0; i < 8; ++i)
        expected.U8(2);
    // The rest of the record in file order. A 2 stands for a three-state box left indeterminate;
    // the 1 after the empty client code is the default of clientCodeMode.
    expected.U8(2).U8(2).I32(0).U8(2).I32(0).Op("").U64(0).Op("").U64(0).Str("").U8(1).U8(2).I32(0).Str("").U8(0).U8(0);
    expected.Str("P1");
    // 4 + 4 for version and count, 4 + 2 for the name, 71 for the record and 4 + 2 for the name in
    // use make 91.
    EXPECT_EQ(written.size(), 91u);
    EXPECT_EQ(written, expected.str());
}

TEST(PresetsFile, EveryFieldSurvivesTheRoundTrip)
{
    UserFilterParams filter;
    filter.presetName = "Mine";
    filter.searchText = "Ivan";
    filter.searchFlag1 = 1;
    filter.searchFlag2 = 1;
    // Gives 0, 1, 2, 0, 1, 2, 0, 1, so each state of a box occurs and neighbouring flags differ; a
    // shift by one byte would show.
    for (int i = 0; i < 8; ++i)
        filter.rights[i] = static_cast<std::uint8_t>(i % 3);
    filter.pluginRights = 1;
    filter.provider = 1;
    filter.providerType = 9;
    filter.twoFactorState = 0;
    filter.twoFactorType = 4;
    std::strcpy(filter.comparison1, "<=");
    filter.time1 = 133000000000000000LL;
    std::strcpy(filter.comparison2, ">");
    filter.time2 = 134000000000000000LL;
    filter.clientCode = "AB1";
    filter.clientCodeMode = 0;
    filter.rightNine = 0;
    filter.lastLogonDays = 30;
    filter.tradeRoles = "R1, R2";
    // The second preset, all defaults, shows that a record with texts of other lengths is read
    // from its own beginning.
    korrin::NamedUserFilters presets{{"Mine", filter}, {"Another", UserFilterParams{}}};
    PresetsFile read;
    ASSERT_TRUE(ParsePresets(FormatPresets(presets, "Mine"), read));
    EXPECT_EQ(read.currentName, "Mine");
    ASSERT_EQ(read.presets.size(), 2u);
    const UserFilterParams& back = read.presets.at("Mine");
    // Compares the filters as a whole. The name and the two times are compared again below, so the
    // test does not rest on operator== covering them.
    EXPECT_EQ(back, filter);
    EXPECT_EQ(back.presetName, "Mine");
    EXPECT_EQ(back.time1, filter.time1);
    EXPECT_EQ(back.time2, filter.time2);
}

TEST(PresetsFile, OlderVersionsKeepDefaultsForWhatTheyLack)
{
    // Version 2: the substring and the eight flags, then the rest of
    // version 1.
    Bytes two;
    // No search flags are written, as version 2 does not have them; after the preset's name come
    // the substring and the common fields.
    two.I32(2).I32(1).Str("Old").Str("sub");
    VersionOneFields(two, 1, 2).Str("Old");
    PresetsFile read;
    ASSERT_TRUE(ParsePresets(two.str(), read));
    const UserFilterParams& old = read.presets.at("Old");
    EXPECT_EQ(old.searchText, "sub");
    EXPECT_EQ(old.rights[0], 1);
    EXPECT_EQ(old.provider, 1);
    EXPECT_EQ(old.providerType, 9);
    EXPECT_EQ(old.twoFactorType, 3);
    EXPECT_STREQ(old.comparison1, ">=");
    EXPECT_EQ(old.time2, 2222);
    // From here on the values are not in the file: they are the defaults of UserFilterParams,
    // which the reader must leave in place.
    EXPECT_EQ(old.pluginRights, 2);
    EXPECT_EQ(old.clientCodeMode, 1);
    EXPECT_EQ(old.rightNine, 2);
    EXPECT_EQ(old.lastLogonDays, 0);
    EXPECT_EQ(old.searchFlag1, 0);
    EXPECT_EQ(old.searchFlag2, 0);
    EXPECT_EQ(read.currentName, "Old");

    // Versions 6 and 7: the days in a 12-byte block with a null flag.
    struct Case
    {
        // Besides the version, a case gives the null flag as stored and the days expected after
        // reading. The 5 shows that a flag other than 0 or 1 also means null.
        std::int32_t version;
        std::uint8_t isNull;
        int days;
    } cases[] = {{6, 0, 30}, {6, 1, 0}, {7, 0, 45}, {7, 5, 0}};
    for (const Case& c : cases)
    {
        // Makes one number of version and flag for the failure message: version 7 with flag 5 is
        // traced as 75.
        SCOPED_TRACE(c.version * 10 + c.isNull);
        Bytes b;
        b.I32(c.version).I32(1).Str("D").Str("");
        VersionOneFields(b, 2, c.version).Str("C1").U8(0).U8(1);
        // The 12 bytes are a leading number, the days, the null flag and three bytes of filling.
        // For a null value 77 is written where the days stand, so a reader that ignores the flag
        // returns 77 instead of 0.
        b.I32(-1).I32(c.days == 0 ? 77 : c.days).U8(c.isNull).U8(0).U8(0).U8(0);
        if (c.version == 7)
            b.Str("R1");
        b.Str("D");
        PresetsFile days;
        ASSERT_TRUE(ParsePresets(b.str(), days));
        const UserFilterParams& d = days.presets.at("D");
        EXPECT_EQ(d.lastLogonDays, c.days);
        EXPECT_EQ(d.clientCode, "C1");
        EXPECT_EQ(d.clientCodeMode, 0);
        EXPECT_EQ(d.rightNine, 1);
        // Comes from the web access byte that versions from 4 on hold, not from the default, which
        // is 2.
        EXPECT_EQ(d.pluginRights, 0);
        // Trade roles begin with version 7, so a version 6 record keeps the empty default.
        EXPECT_EQ(d.tradeRoles, c.version == 7 ? "R1" : "");
        EXPECT_EQ(days.currentName, "D");
    }
}

TEST(PresetsFile, AComparisonFillingItsFieldIsCutToSevenCharacters)
{
    // Eight characters and no end in the first comparison's field: the first
    // seven are read, the next field is read from its own place, and the
    // record is written back with the field ended.
    Bytes b;
    b.I32(2).I32(1).Str("Cut").Str("");
    for (int i = 0; i < 8; ++i)
        b.U8(2);
    // Raw is used because Op would end the field. All 8 bytes belong to the comparison, and 1111
    // must still be read from the byte after them.
    b.U8(1).I32(9).U8(1).I32(3).Raw(">=>=>=>=", 8).U64(1111).Op("<").U64(2222).Str("Cut");
    PresetsFile read;
    ASSERT_TRUE(ParsePresets(b.str(), read));
    const UserFilterParams& cut = read.presets.at("Cut");
    EXPECT_STREQ(cut.comparison1, ">=>=>=>");
    EXPECT_EQ(cut.time1, 1111);
    EXPECT_STREQ(cut.comparison2, "<");
    EXPECT_EQ(cut.time2, 2222);
    const std::string written = FormatPresets(read.presets, "Cut");
    // Looks for the seven characters, their closing zero and then 1111, which is 0x0457 and so
    // begins with the bytes 57 04. The lengths are given because the texts contain zero bytes.
    EXPECT_NE(written.find(std::string(">=>=>=>\0", 8) + std::string("\x57\x04\0\0\0\0\0\0", 8)), std::string::npos);
}

TEST(PresetsFile, LaterVersionChangesNothing)
{
    Bytes ten;
    // Version 10 is one above the 9 that FormatPresets writes, and nothing behind it may be
    // interpreted.
    ten.I32(10).I32(1).Str("New");
    PresetsFile read;
    read.presets["Kept"] = UserFilterParams{};
    read.currentName = "Kept";
    // A version too new is refused with false and the caller's data stay as they were. Damage is
    // different: there the call returns true and sets the damaged flag.
    EXPECT_FALSE(ParsePresets(ten.str(), read));
    EXPECT_EQ(read.presets.count("Kept"), 1u);
    EXPECT_EQ(read.currentName, "Kept");
}

TEST(PresetsFile, DamagedLengthEndsTheRead)
{
    korrin::NamedUserFilters presets{{"P1", UserFilterParams{}}};
    std::string whole = FormatPresets(presets, "");
    // Drop the trailer and claim a second preset with a huge name.
    whole.resize(whole.size() - 4);
    // Bytes 4 to 7 are the count, now 2. With the empty trailer of 4 bytes gone, the file ends
    // right after P1's record, where the next name would begin.
    whole.replace(4, 4, std::string("\x02\x00\x00\x00", 4));
    // The length reads as 0x7FFFFFF0 with two bytes behind it. It has to be checked against what
    // is left before it is used for a position or an allocation.
    const std::string damaged = whole + std::string("\xF0\xFF\xFF\x7F", 4) + "xy";
    // The same place with a length of -1, which would turn into a huge size if it were converted
    // unchecked.
    const std::string negative = whole + std::string("\xFF\xFF\xFF\xFF", 4) + "xy";
    for (const std::string* bytes : {&damaged, &negative})
    {
        PresetsFile read;
        // Parsing must clear what an earlier read left here, since a damaged file gives no name of
        // its own.
        read.currentName = "stale";
        ASSERT_TRUE(ParsePresets(*bytes, read));
        ASSERT_EQ(read.presets.size(), 1u);
        EXPECT_EQ(read.presets.count("P1"), 1u);
        EXPECT_EQ(read.currentName, "");
        EXPECT_TRUE(read.damaged);
    }
    // A file cut inside a record leaves that record out: half a preset is
    // no preset.
    // Version and count, then per preset its name (4 + 1) and 71 bytes,
    // then the current name (4 + 1): the second preset's name begins at 84.
    const std::string wholeFile = FormatPresets({{"A", UserFilterParams{}}, {"B", UserFilterParams{}}}, "B");
    ASSERT_EQ(wholeFile.size(), 165u);
    // 86 cuts the length of B's name, 90 leaves one byte of B's record and 119 leaves thirty. At
    // 162 the record, which ends at 160, is whole and the cut falls in the length of the name in
    // use.
    for (std::size_t length : {86u, 90u, 119u, 162u})
    {
        SCOPED_TRACE(length);
        PresetsFile read;
        ASSERT_TRUE(ParsePresets(wholeFile.substr(0, length), read));
        EXPECT_TRUE(read.damaged);
        EXPECT_EQ(read.presets.count("A"), 1u);
        EXPECT_EQ(read.presets.count("B"), length == 162u ? 1u : 0u);
        EXPECT_EQ(read.currentName, "");
    }
    PresetsFile read;
    ASSERT_TRUE(ParsePresets(wholeFile, read));
    EXPECT_FALSE(read.damaged);
    EXPECT_EQ(read.presets.size(), 2u);
    EXPECT_EQ(read.currentName, "B");
    // A text ends at its first zero byte.
    Bytes zero;
    // No presets, then a name of four bytes with a zero in the middle. All four are consumed, so
    // the file ends where it should and does not count as damaged.
    zero.I32(9).I32(0).I32(4).Raw("ab\0c", 4);
    ASSERT_TRUE(ParsePresets(zero.str(), read));
    EXPECT_EQ(read.currentName, "ab");
    EXPECT_FALSE(read.damaged);
}

class PresetsFolder : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        m_folder = korrin_test::TestFolder("presets");
        // Also cleared before the test, because an interrupted run leaves its files behind and
        // several tests need the folder to be missing.
        std::filesystem::remove_all(m_folder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_folder);
        KorrinModelTest::TearDown();
    }
    std::string FileBytes(const std::filesystem::path& path) const
    {
        // Opened as binary: in text mode Windows would change line ends and stop at a Ctrl-Z, and
        // the comparison is byte for byte.
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::filesystem::path m_folder;
};

TEST_F(PresetsFolder, WriteCreatesTheFolderAndAFailedWriteKeepsTheOldFile)
{
    // Neither the presets folder nor "filters" in it exists yet; the write has to create both.
    const auto path = m_folder / "filters" / "filters.dat";
    korrin::NamedUserFilters first{{"P1", UserFilterParams{}}};
    ASSERT_TRUE(WritePresetsFile(path.string(), first, "P1"));
    EXPECT_EQ(FileBytes(path), FormatPresets(first, "P1"));
    PresetsFile read;
    ASSERT_TRUE(ReadPresetsFile(path.string(), read));
    EXPECT_EQ(read.currentName, "P1");

    // The temporary file cannot be made: the old file stays whole.
    std::filesystem::create_directories(m_folder / "filters" / "filters.dat.tmp" / "busy");
    // A directory that is not empty now has the name of the temporary file, so that file can be
    // neither opened nor put there by a simple removal.
    korrin::NamedUserFilters second{{"P2", UserFilterParams{}}};
    EXPECT_FALSE(WritePresetsFile(path.string(), second, "P2"));
    // The new content goes to the temporary file first, so a failure at that step has not touched
    // the real one.
    EXPECT_EQ(FileBytes(path), FormatPresets(first, "P1"));

    EXPECT_FALSE(ReadPresetsFile((m_folder / "missing.dat").string(), read));
}

// ------------------------------------------------------------ the panel

// A catalog window that keeps what its filter panel hands it.
class RecordingWindow : public CCatalogCalendars
{
public:
    using CCatalogCalendars::CCatalogCalendars;
    // Records the call and does not pass it on to the base class. The parameter is kept as zero or
    // not zero, which is what the tests distinguish: not zero after an answer, zero after the
    // timeout.
    bool Filter(const char* text, INT_PTR parameter) override
    {
        texts.push_back(text != nullptr ? text : "<null>");
        parameters.push_back(parameter != 0);
        return true;
    }
    void UnLockUI() override { ++unlocks; }
    std::vector<std::string> texts;
    std::vector<bool> parameters;
    int unlocks = 0;
};

class PresetsPanel : public PresetsFolder
{
protected:
    void SetUp() override
    {
        PresetsFolder::SetUp();
        m_host = template_test::CreateHost(1000);
        korrin_test::TestMivo::Launch launch;
        launch.window = m_host;
        // The plugin's folder is the test's own, so the presets path built from it never reaches
        // the real settings of the person running the tests.
        launch.folder = m_folder.string();
        m_plugin.StartAs(launch);
        // Set before the window is made, so that code which asks for the plugin through the global
        // finds this one.
        SetThePlugin(&m_plugin);
        m_window = std::make_unique<RecordingWindow>(m_plugin.GetPluginGlobalInfo(), false);
    }
    void TearDown() override
    {
        // The order matters: the panels hold a pointer to the catalog window and go first, then
        // the window is taken out of the plugin and destroyed, then its host. The global plugin
        // pointer is cleared last.
        m_panels.clear();
        m_plugin.RemoveCatalog(m_window.get());
        m_window.reset();
        DestroyWindow(m_host);
        SetThePlugin(nullptr);
        PresetsFolder::TearDown();
    }

    std::filesystem::path PresetsPath() const { return m_folder / "filters" / "filters.dat"; }

    CDlgUserFilters& Open()
    {
        auto panel = std::make_unique<CDlgUserFilters>(m_window.get(), m_plugin.GetPluginGlobalInfo());
        // The handler is set before the dialog is created, because a panel whose file names a
        // preset in use applies it while opening and that call would otherwise be missed.
        panel->SetFilterHandler([this](const UserFilterParams& filter) { handed.push_back(filter); });
        EXPECT_NE(panel->CreateDlg(m_host, SW_SHOW), nullptr);
        // The vector holds pointers, so the reference returned stays valid when another panel is
        // opened and the vector grows.
        m_panels.push_back(std::move(panel));
        return *m_panels.back();
    }

    static std::vector<std::string> Entries(CDlgUserFilters& panel)
    {
        return EntryTexts(GetDlgItem(panel.GetHwnd(), kPresetList), LB_GETCOUNT, LB_GETTEXT);
    }
    static std::string Selected(CDlgUserFilters& panel)
    {
        HWND list = GetDlgItem(panel.GetHwnd(), kPresetList);
        const auto index = SendMessageA(list, LB_GETCURSEL, 0, 0);
        if (index == LB_ERR)
            return "<none>";
        char text[256] = {};
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return text;
    }
    // A person picks the entry in the list.
    static void Pick(CDlgUserFilters& panel, int index)
    {
        HWND list = GetDlgItem(panel.GetHwnd(), kPresetList);
        // LB_SETCURSEL does not notify the parent, so the LBN_SELCHANGE that a person's choice
        // would cause is sent by hand.
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageA(panel.GetHwnd(), WM_COMMAND, MAKEWPARAM(kPresetList, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    }
    static void Click(CDlgUserFilters& panel, int id)
    {
        win32ui::input::Click(GetDlgItem(panel.GetHwnd(), id));
        // Lets messages posted by the click be handled before the caller looks at the result.
        PumpMessages();
    }
    static bool Enabled(CDlgUserFilters& panel, int id)
    {
        return IsWindowEnabled(GetDlgItem(panel.GetHwnd(), id)) != FALSE;
    }

    HWND m_host = nullptr;
    korrin_test::TestMivo m_plugin;
    std::unique_ptr<RecordingWindow> m_window;
    std::vector<std::unique_ptr<CDlgUserFilters>> m_panels;
    std::vector<UserFilterParams> handed;
};

TEST_F(PresetsPanel, WithoutAFileTheBuiltInPresetsAreListed)
{
    CDlgUserFilters& panel = Open();
    EXPECT_EQ(PresetsFilePath(), (m_folder / "filters" / "filters.dat").string());
    const auto entries = Entries(panel);
    ASSERT_EQ(entries.size(), 4u);
    // The entry for no filter comes first; the others are compared as a set below because their
    // order is not part of the check.
    EXPECT_EQ(entries[0], "");
    EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()),
              (std::set<std::string>{"", "VENDLE", "API clients place", "Expired proxy"}));
    EXPECT_EQ(Selected(panel), "");
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(entries[static_cast<std::size_t>(i)]);
        Pick(panel, i);
        // Built-in presets and the empty entry cannot be deleted.
        EXPECT_FALSE(Enabled(panel, kDelete));
    }
    Pick(panel, 0);
    EXPECT_TRUE(Enabled(panel, kApply));
    // Nothing changed since the last apply: nothing is sent, nothing saved.
    Click(panel, kApply);
    EXPECT_TRUE(handed.empty());
    // The built-in presets come from the program, so merely opening and picking them must not
    // create a file.
    EXPECT_FALSE(std::filesystem::exists(PresetsPath()));
    EXPECT_FALSE(panel.IsFilterApplied());
}

// Files under the presets' name that cannot be read whole: the presets read
// whole are offered, the person is told once which file was damaged, and the
// file is kept aside, never written over by the next save.
TEST_F(PresetsPanel, ADamagedFileIsToldOfOnceAndKeptAside)
{
    UserFilterParams a;
    a.clientCode = "A";
    UserFilterParams b;
    b.clientCode = "B";
    // Two presets with client codes of one character: the second begins at byte 86, its record at
    // 92, and the name in use takes the last 6 of 170 bytes.
    const std::string whole = FormatPresets({{"A1", a}, {"B1", b}}, "B1");
    const struct
    {
        const char* name;
        std::string bytes;
        std::vector<std::string> presets;
    } cases[] = {
        {"empty", "", {}},
        {"cut inside the second record", whole.substr(0, 120), {"A1"}},
        {"cut before the current name", whole.substr(0, whole.size() - 2), {"A1", "B1"}},
        {"binary",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                     16),
         {}},
        {"a text with a line of 1 MB", std::string(1 << 20, 'x') + "\n", {}},
        {"UTF-16", std::string("\xFF\xFE[\0A\0]\0", 8), {}},
        {"a UTF-8 byte order mark", "\xEF\xBB\xBF" + whole, {}},
    };
    // A foreign file is recognised by its first four bytes, read as the version. With the byte
    // order mark in front they are EF BB BF 09, a number far above 9, so none of the presets
    // behind it are offered.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so the name ending in .damaged is free again.
        std::filesystem::remove_all(m_folder / "filters");
        std::filesystem::create_directories(m_folder / "filters");
        std::ofstream(PresetsPath(), std::ios::binary) << c.bytes;
        const std::string aside = PresetsPath().string() + ".damaged";
        ExpectMessageBox(IDOK, "Attention!", "\"" + PresetsPath().string() + "\" is damaged");
        CDlgUserFilters& panel = Open();
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
        std::vector<std::string> offered;
        // UserPresets leaves out the built-in ones and is ordered by name, which lets it be
        // compared with the list of the case.
        for (const auto& [name, filter] : panel.UserPresets())
            offered.push_back(name);
        EXPECT_EQ(offered, c.presets);
        EXPECT_EQ(Selected(panel), "") << "a damaged file names no preset in use";
        // The file is moved and not copied: its old name is free for the next save, and its bytes
        // are unchanged under the new one.
        EXPECT_FALSE(std::filesystem::exists(PresetsPath()));
        EXPECT_EQ(FileBytes(aside), c.bytes);
        // Another panel finds nothing to tell.
        EXPECT_TRUE(Open().UserPresets().empty());
        // Closes the panels of this case before the next one clears the folder and opens its own.
        m_panels.clear();
    }
    // A second damaged file does not take the first one's place.
    std::ofstream(PresetsPath(), std::ios::binary | std::ios::trunc) << "x";
    // The .damaged file of the last case is still there, so a number is added to the name and the
    // earlier file survives.
    ExpectMessageBox(IDOK, "Attention!", ".damaged.1");
    Open();
    EXPECT_EQ(FileBytes(PresetsPath().string() + ".damaged.1"), "x");
}

TEST_F(PresetsPanel, BuiltInPresetsShowTheirConditions)
{
    CDlgUserFilters& panel = Open();
    const auto entries = Entries(panel);
    // Entries are recognised by their text and not by position, since only the place of the empty
    // one is fixed.
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        Pick(panel, static_cast<int>(i));
        HWND dialog = panel.GetHwnd();
        if (entries[i] == "VENDLE")
        {
            EXPECT_EQ(IsDlgButtonChecked(dialog, kAccessServer), BST_CHECKED);
            // The access server box and the third right are the same condition, seen once in the
            // control and once in the filter.
            EXPECT_EQ(panel.EditedFilter().rights[2], 1);
        }
        else if (entries[i] == "Expired proxy")
        {
            // Only the second comparison is set, so the expiration date can be edited while the
            // effective date, whose comparison is empty, stays disabled.
            EXPECT_STREQ(panel.EditedFilter().comparison2, "<");
            EXPECT_TRUE(Enabled(panel, kExpirationDate));
            EXPECT_FALSE(Enabled(panel, kEffectiveDate));
        }
        else if (entries[i].empty())
        {
            // For the empty entry GetInfo gives null, which stands for no filter, while the
            // controls still show the defaults.
            EXPECT_EQ(panel.GetInfo(), nullptr);
            EXPECT_EQ(IsDlgButtonChecked(dialog, kBlocked), BST_INDETERMINATE);
            EXPECT_EQ(IsDlgButtonChecked(dialog, kCodeExact), BST_CHECKED);
        }
        EXPECT_EQ(panel.CurrentPresetName(), entries[i]);
    }
}

TEST_F(PresetsPanel, ApplyingSendsSavesAndWaitsForTheServer)
{
    CDlgUserFilters& panel = Open();
    HWND blocked = GetDlgItem(panel.GetHwnd(), kBlocked);
    // A three-state box goes unchecked, checked, indeterminate... from its
    // indeterminate start, one click checks nothing: set it as a click does.
    SendMessageA(blocked, BM_SETCHECK, BST_CHECKED, 0);
    // BM_SETCHECK changes the box without telling the dialog, so the BN_CLICKED of a real click
    // has to follow.
    SendMessageA(panel.GetHwnd(), WM_COMMAND, MAKEWPARAM(kBlocked, BN_CLICKED), reinterpret_cast<LPARAM>(blocked));
    EXPECT_EQ(panel.EditedFilter().rights[0], 1);
    Click(panel, kApply);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].rights[0], 1);
    EXPECT_TRUE(panel.IsFilterApplied());
    // The first apply also writes the presets file, which did not exist when the panel was opened.
    ASSERT_TRUE(std::filesystem::exists(PresetsPath()));
    // The same filter again sends nothing.
    Click(panel, kApply);
    // Still one: the edited filter is compared with the last one applied, and an equal one is not
    // handed over again.
    EXPECT_EQ(handed.size(), 1u);

    // No answer within a minute: the filter is reset and the window freed.
    ExpectMessageBox(IDOK, "Attention!",
                     "Over the past  60 seconds no response is received from the server to filter by clients codes or "
                     "access webMIVO.\nFilter is reset for the parameters.");
    // One millisecond short of the 60 seconds nothing may happen yet; the next millisecond
    // completes them.
    AdvanceClock(59999);
    EXPECT_EQ(m_window->unlocks, 0);
    AdvanceClock(1);
    EXPECT_EQ(m_window->unlocks, 1);
    EXPECT_EQ(panel.GetInfo(), nullptr);
    EXPECT_EQ(IsDlgButtonChecked(panel.GetHwnd(), kBlocked), BST_INDETERMINATE);
    ASSERT_FALSE(m_window->parameters.empty());
    // A zero parameter tells the window that the filter is off, so it does not go on showing the
    // rows of an unanswered request.
    EXPECT_FALSE(m_window->parameters.back());
    // It fires once.
    AdvanceClock(60000);
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
}

TEST_F(PresetsPanel, TimeoutWithABuiltInPresetInUseDoesNotApplyItAgain)
{
    // Only a built-in preset in use: no saved preset, its name the file's.
    ASSERT_TRUE(WritePresetsFile(PresetsPath().string(), {}, "VENDLE"));
    // Opening finds the built-in preset by the name in the file and applies it at once, which
    // starts the wait for the server.
    CDlgUserFilters& panel = Open();
    EXPECT_EQ(Selected(panel), "VENDLE");
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].rights[2], 1);
    ExpectMessageBox(IDOK, "Attention!", "Over the past  60 seconds");
    AdvanceClock(60000);
    // Resetting must not go through the usual choice of the preset in use: that would hand VENDLE
    // over again and start the next wait, minute after minute.
    EXPECT_EQ(handed.size(), 1u);
    EXPECT_EQ(panel.GetInfo(), nullptr);
    EXPECT_EQ(Selected(panel), "");
    // No second wait starts.
    AdvanceClock(60000);
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
}

TEST_F(PresetsPanel, AnsweredFilterStopsTheWait)
{
    CDlgUserFilters& panel = Open();
    // Setting the text of an edit makes it send EN_CHANGE to the dialog by itself, so no message
    // by hand is needed, unlike for check boxes and lists.
    SetDlgItemTextA(panel.GetHwnd(), kClientCode, "AB1");
    EXPECT_EQ(panel.EditedFilter().clientCode, "AB1");
    Click(panel, kApply);
    ASSERT_EQ(handed.size(), 1u);
    // Stands for the server's answer. It ends the wait and passes a parameter other than zero to
    // the window, the opposite of the timeout.
    panel.OnFilterAnswered();
    ASSERT_FALSE(m_window->parameters.empty());
    EXPECT_TRUE(m_window->parameters.back());
    AdvanceClock(60000);
    // The full minute passes without the timeout box, so the answer really stopped the timer.
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
}

TEST_F(PresetsPanel, SavedPresetComesBackSelectedInAnotherPanel)
{
    CDlgUserFilters& panel = Open();
    SetDlgItemTextA(panel.GetHwnd(), kTradeRoles, "R1, R2");
    SetDlgItemTextA(panel.GetHwnd(), IDC_FILTER_TEXT, "ivan");
    // Save As opens a modal dialog and does not return until it is closed. The steps in the second
    // argument run inside it in turn: enter the name, then press OK.
    RunModal(
        [&]
        {
            Click(panel, kSaveAs);
            return INT_PTR{0};
        },
        {[](HWND modal) { SetDlgItemTextA(modal, korrin::filtername::kNameField, "Mine"); },
         win32ui::testing::ClickControl(IDOK)});
    EXPECT_EQ(Selected(panel), "Mine");
    EXPECT_TRUE(Enabled(panel, kDelete));
    EXPECT_EQ(panel.UserPresets().at("Mine").tradeRoles, "R1, R2");
    EXPECT_EQ(panel.UserPresets().at("Mine").searchText, "ivan");
    PresetsFile file;
    ASSERT_TRUE(ReadPresetsFile(PresetsPath().string(), file));
    // Saving also makes the new preset the one in use, and the file says so at once.
    EXPECT_EQ(file.currentName, "Mine");
    EXPECT_TRUE(HasSavedUserFilter(m_window.get(), m_plugin.GetPluginGlobalInfo()));

    // A new panel (the next start) selects it and applies it at once.
    handed.clear();
    CDlgUserFilters& next = Open();
    EXPECT_EQ(Selected(next), "Mine");
    EXPECT_EQ(next.EditedFilter().tradeRoles, "R1, R2");
    // Handed over once during opening, without a click on Apply.
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].tradeRoles, "R1, R2");
}

TEST_F(PresetsPanel, DeletingAPresetReachesEveryPanel)
{
    UserFilterParams a;
    a.clientCode = "A";
    UserFilterParams b;
    b.clientCode = "B";
    // Two saved presets but no name in use, so neither panel applies anything on opening.
    ASSERT_TRUE(WritePresetsFile(PresetsPath().string(), {{"A1", a}, {"B1", b}}, ""));
    CDlgUserFilters& panel = Open();
    CDlgUserFilters& other = Open();
    // What counts is the name of the preset in use and not whether the file holds presets: here
    // there are two, and the answer is still false.
    EXPECT_FALSE(HasSavedUserFilter(m_window.get(), m_plugin.GetPluginGlobalInfo()));
    const auto entries = Entries(panel);
    const auto at = std::find(entries.begin(), entries.end(), "A1");
    ASSERT_NE(at, entries.end());
    const int index = static_cast<int>(at - entries.begin());
    Pick(panel, index);
    EXPECT_EQ(panel.EditedFilter().clientCode, "A");
    ASSERT_TRUE(Enabled(panel, kDelete));

    // "No" keeps it.
    ExpectMessageBox(IDNO, "Removing filter", "Do you really want remove the filter \"A1\"?");
    Click(panel, kDelete);
    EXPECT_EQ(panel.UserPresets().count("A1"), 1u);

    ExpectMessageBox(IDYES, "Removing filter", "Do you really want remove the filter \"A1\"?");
    Click(panel, kDelete);
    EXPECT_EQ(panel.UserPresets().count("A1"), 0u);
    // The selection moves to the entry above the deleted one. There always is one, because the
    // empty entry holds index 0 and cannot be deleted.
    EXPECT_EQ(Selected(panel), entries[static_cast<std::size_t>(index - 1)]);
    PresetsFile file;
    // The file is read again to show that the deletion was written at once and did not take B1
    // with it.
    ASSERT_TRUE(ReadPresetsFile(PresetsPath().string(), file));
    EXPECT_EQ(file.presets.count("A1"), 0u);
    EXPECT_EQ(file.presets.count("B1"), 1u);
    // The other panel was open all along and received no input; its list has to follow the change
    // made in the first.
    const auto otherEntries = Entries(other);
    EXPECT_EQ(std::count(otherEntries.begin(), otherEntries.end(), "A1"), 0);
    EXPECT_EQ(std::count(otherEntries.begin(), otherEntries.end(), "B1"), 1);
}

TEST_F(PresetsPanel, ClearShowsNoFilterAndGivesTheListTheFocus)
{
    UserFilterParams a;
    a.clientCode = "A";
    ASSERT_TRUE(WritePresetsFile(PresetsPath().string(), {{"A1", a}}, "A1"));
    CDlgUserFilters& panel = Open();
    EXPECT_EQ(Selected(panel), "A1");
    ASSERT_EQ(handed.size(), 1u);
    Click(panel, IDC_FILTER_CLEAR);
    EXPECT_EQ(Selected(panel), "");
    EXPECT_EQ(panel.GetInfo(), nullptr);
    EXPECT_FALSE(panel.IsFilterApplied());
    ASSERT_FALSE(m_window->texts.empty());
    // The window gets an empty text, so a search typed earlier stops limiting the rows.
    EXPECT_EQ(m_window->texts.back(), "");
    PresetsFile file;
    ASSERT_TRUE(ReadPresetsFile(PresetsPath().string(), file));
    // The name in use is cleared in the file as well; otherwise the next panel would select and
    // apply A1 again.
    EXPECT_EQ(file.currentName, "");
}

TEST_F(PresetsPanel, SignatureAndComparisonsDriveTheirControls)
{
    CDlgUserFilters& panel = Open();
    HWND dialog = panel.GetHwnd();
    EXPECT_FALSE(Enabled(panel, kCryptoCombo));
    // The combo never offers providers 3 to 6.
    HWND crypto = GetDlgItem(dialog, kCryptoCombo);
    std::vector<LRESULT> types;
    // Reads the number stored with each item and not its text, since that number is what goes into
    // providerType.
    for (LRESULT i = 0; i < SendMessageA(crypto, CB_GETCOUNT, 0, 0); ++i)
        types.push_back(SendMessageA(crypto, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    EXPECT_EQ(types, (std::vector<LRESULT>{1, 2, 7, 9}));

    HWND box = GetDlgItem(dialog, kDigitalSignature);
    SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kDigitalSignature, BN_CLICKED), reinterpret_cast<LPARAM>(box));
    EXPECT_TRUE(Enabled(panel, kCryptoCombo));
    EXPECT_EQ(panel.EditedFilter().provider, 1);
    // Ticking the box also chooses a provider: type 1, the first in the list, so the condition is
    // complete without touching the combo.
    EXPECT_EQ(panel.EditedFilter().providerType, 1);

    HWND op = GetDlgItem(dialog, kEffectiveOp);
    // Index 2 is ">=" and index 0 the empty comparison. CB_SETCURSEL sends no notification, hence
    // the CBN_SELCHANGE after it.
    SendMessageA(op, CB_SETCURSEL, 2, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kEffectiveOp, CBN_SELCHANGE), reinterpret_cast<LPARAM>(op));
    EXPECT_STREQ(panel.EditedFilter().comparison1, ">=");
    EXPECT_TRUE(Enabled(panel, kEffectiveDate));
    // Choosing a comparison fills in a time straight away, so the filter never compares with an
    // unset date.
    EXPECT_NE(panel.EditedFilter().time1, 0);
    SendMessageA(op, CB_SETCURSEL, 0, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kEffectiveOp, CBN_SELCHANGE), reinterpret_cast<LPARAM>(op));
    EXPECT_STREQ(panel.EditedFilter().comparison1, "");
    EXPECT_FALSE(Enabled(panel, kEffectiveDate));

    // Days: a number, and 0 (or no number) empties the edit.
    SetDlgItemTextA(dialog, kLastLoginDays, "30");
    EXPECT_EQ(panel.EditedFilter().lastLogonDays, 30);
    SetDlgItemTextA(dialog, kLastLoginDays, "0");
    EXPECT_EQ(panel.EditedFilter().lastLogonDays, 0);
    char days[8] = {};
    // Reads the edit back: typing 0 has to clear the control itself as well as the value in the
    // filter.
    GetDlgItemTextA(dialog, kLastLoginDays, days, sizeof days);
    EXPECT_STREQ(days, "");
}
} // namespace
