// The list helpers: setting up rowvane lists from column tables, their
// callback record, fonts and styles, the certificate list, and column widths
// kept in the application profile.
#include "velcore/helpers/ListHelpers.h"
#include "velcore/crypto/Crypto.h"
#include "velcore/plugin/PluginDescriptors.h"

#include <afxwin.h>
#include <rowvane.h>

#include "win32ui/SystemState.h"
#include "win32ui/testing/TestKit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace kit = win32ui::testing;

namespace
{

// Sets up list controls from small column tables and reads the outcome back from the controls as
// counts, widths, cell texts and properties. The fixture owns a parent window and one list in it,
// while the callbacks write predictable text that shows which context and column number reached
// them. Lists set up through InitRowvane are released with DestroyRowvane while their window still
// exists. The later tests add an application object with its own settings file, so that widths can
// go from the list to the profile and back.
constexpr int kNameCaption = 59102;   // "Name" (ListHelpers.rc.def)
constexpr int kAmountCaption = 59103; // "Amount"

// The buffer starts zeroed, so a cell for which nothing is written reads as an empty string. Texts
// are cut at 255 characters.
std::string Cell(HWND list, int row, int column)
{
    char text[256] = {};
    GetCellText(list, row, column, text, sizeof(text));
    return text;
}

// Writes "<context>:<column>" so that a test sees both arrive.
int CALLBACK ContextColumnText(LONG_PTR context, int, LONG_PTR, int column, char* buffer, int size, ROWVANE_NUMBER*)
{
    // Context 42 and column 1 give "42:1". The size limits the write, so a short buffer cuts the
    // text instead of being overrun.
    std::snprintf(buffer, static_cast<std::size_t>(size), "%ld:%d", static_cast<long>(context), column);
    return 1;
}

// Orders rows by their data alone and ignores column and sort fields. Comparing instead of
// subtracting avoids a difference that does not fit the int result.
int CALLBACK ByDatum(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const SORTFIELD*)
{
    return first < second ? -1 : (first > second ? 1 : 0);
}

class ListHelpersTest : public kit::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The expected captions are English, so the thread's locale is fixed before any list loads
        // them.
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(nullptr, parent);
        list = MakeList(parent, 1001);
        ASSERT_NE(nullptr, list);
    }
    void TearDown() override
    {
        // Some tests raise the DPI to 144, so it is put back to 96 for the tests that follow.
        win32ui::SetDpi(96);
        // Child windows go with their parent, so this also removes the list and any others a test
        // made with MakeList.
        DestroyWindow(parent);
        ModelTest::TearDown();
    }

    static HWND MakeList(HWND owner, int id)
    {
        return CreateWindowExA(0, ROWVANE_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 500, 300, owner,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }

    HWND parent = nullptr;
    HWND list = nullptr;
};

// Each element gives the caller's column number, the caption's string id, the width at 96 DPI and
// the data type. InitRowvane takes the first element as the row header and not as a column, while
// InitStaticRowvane makes a column of every element.
const _COLUMN_PARAM kColumns[] = {
    {0, 0, 30, LDT_INT32},
    {1, kNameCaption, 100, LDT_TEXT3},
    {2, kAmountCaption, 60, LDT_DOUBLE},
};

TEST(ListHelpers, TextTypes)
{
    // The range reaches past the known types on both sides, so unknown values have to answer 0.
    // The result has to be exactly 1 for a text type, not merely non-zero.
    for (int type = -1; type <= 10; ++type)
        EXPECT_EQ(type == 3 || type == 5 || type == 6 ? 1 : 0, IsText(type)) << type;
}

TEST_F(ListHelpersTest, OneElementGivesATitleRowAndNoColumns)
{
    // The single element is the row header, so no column is left, but the title row is still made.
    EXPECT_EQ(1, InitRowvane(list, &ContextColumnText, kColumns, 1, &ByDatum, -1, 7, nullptr));
    EXPECT_EQ(1, GetNRows(list));
    EXPECT_EQ(0, GetNColumns(list));
    EXPECT_EQ(1, GetNFixedRows(list));
    DestroyRowvane(list);
}

TEST_F(ListHelpersTest, ColumnsAfterTheHeaderWithCaptionsAndTheCallersColumnNumbers)
{
    // Widths are scaled during setup, so the DPI has to be changed before InitRowvane runs. The
    // second column's 60 becomes 60 * 144 / 96 = 90.
    win32ui::SetDpi(144);
    ASSERT_EQ(1, InitRowvane(list, &ContextColumnText, kColumns, 3, &ByDatum, -1, 42, nullptr));
    EXPECT_EQ(2, GetNColumns(list));
    EXPECT_EQ(150, GetColumnWidth(list, 0)); // 100 at 96 DPI
    EXPECT_EQ(90, GetColumnWidth(list, 1));
    EXPECT_EQ("Name", Cell(list, 0, 0));
    EXPECT_EQ("Amount", Cell(list, 0, 1));
    ASSERT_GE(InsLineWithData(list, 0x20), 0);
    // The list's column 0 reaches the callback as 1, the number in the table, along with the
    // context 42 given at setup.
    EXPECT_EQ("42:1", Cell(list, 1, 0));
    EXPECT_EQ("42:2", Cell(list, 1, 1));
    // The callback record hangs on the window as a property. It is what carries the caller's
    // callback, context and column numbers from setup to drawing.
    EXPECT_NE(nullptr, GetPropA(list, PROXYCALLBACK_PROP));

    // Without its record the list's cells stay empty.
    DestroyRowvane(list);
    // Releasing takes the record away but leaves the window alive, so a cell asked for its text
    // afterwards must not reach the old record.
    EXPECT_EQ(nullptr, GetPropA(list, PROXYCALLBACK_PROP));
    EXPECT_EQ("", Cell(list, 1, 0));
    EXPECT_TRUE(IsWindow(list));
}

TEST_F(ListHelpersTest, EveryFormSetsUpTheSameList)
{
    struct Case
    {
        const char* name;
        std::function<int(HWND)> init;
    };
    const std::vector<int> marked{-1, 2};
    const bool suspend = false;
    // The four overloads differ in how marked columns are passed, as one number or a vector, and
    // in a leading pointer that may be null. Each case hides that difference behind the same call.
    const Case cases[] = {
        {"vector", [&](HWND l)
         { return InitRowvane(l, &ContextColumnText, kColumns, 3, &ByDatum, marked, 5, nullptr, suspend, 0); }},
        {"one marked", [](HWND l) { return InitRowvane(l, &ContextColumnText, kColumns, 3, &ByDatum, 2, 5, nullptr); }},
        {"info and vector",
         [&](HWND l) {
             return InitRowvane(nullptr, l, &ContextColumnText, kColumns, 3, &ByDatum, marked, 5, nullptr, suspend, 1);
         }},
        {"info and one marked",
         [](HWND l) { return InitRowvane(nullptr, l, &ContextColumnText, kColumns, 3, &ByDatum, -1, 5, nullptr, 1); }},
    };
    int id = 2000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every form gets a list of its own, so no record or column is left over from the form
        // before.
        HWND other = MakeList(parent, ++id);
        ASSERT_EQ(1, c.init(other));
        EXPECT_EQ(2, GetNColumns(other));
        // The default order is the caller's comparison: data 9 before 30.
        InsLineWithData(other, 30);
        // Inserted after 30, the 9 still has to land in row 1, which shows that the comparison is
        // active without a click on a title.
        InsLineWithData(other, 9);
        EXPECT_EQ(9, GetProperty(other, 1, -1, ROWVANE_P_DATA));
        EXPECT_EQ("5:2", Cell(other, 2, 1));
        // Set up twice, the list keeps one record (no leak).
        ASSERT_EQ(1, c.init(other));
        DestroyRowvane(other);
    }
}

TEST_F(ListHelpersTest, AColumnNarrowerThanItsCaptionIsWidenedAndAHiddenOneStaysHidden)
{
    // "Amount" needs 6 * 6 = 36 pixels, another 36 / 8 = 4 in whole pixels and 10 for the margins,
    // so its 10 grows to 50. Width 0 means hidden, not too narrow, and must not be widened to fit
    // the caption.
    const _COLUMN_PARAM narrow[] = {
        {0, 0, 30, LDT_INT32},
        {1, kNameCaption, 0, LDT_TEXT3},
        {2, kAmountCaption, 10, LDT_DOUBLE},
        {3, kNameCaption, 100, LDT_TEXT3},
    };
    ASSERT_EQ(1, InitRowvane(list, &ContextColumnText, narrow, 4, &ByDatum, -1, 0, nullptr));
    EXPECT_EQ(0, GetColumnWidth(list, 0));
    // "Amount" at 6 px a letter, an eighth more, and the title's margins.
    EXPECT_EQ(36 + 4 + 10, GetColumnWidth(list, 1));
    EXPECT_EQ(100, GetColumnWidth(list, 2)) << "a column wide enough keeps its width";
    DestroyRowvane(list);
}

TEST_F(ListHelpersTest, OneColumnListHasNoTitleRowAndOneEmptyLine)
{
    // The 99 does not show up in the cell text: the caller's callback is called directly here, so
    // its first argument is not a context from a record.
    ASSERT_EQ(1, InitRowvaneWithOneColumn(list, &ContextColumnText, &ByDatum, 99, 120, nullptr));
    EXPECT_EQ(0, GetNFixedRows(list));
    EXPECT_EQ(1, GetNColumns(list));
    EXPECT_EQ(120, GetColumnWidth(list, 0));
    // Row 0 is an ordinary line here because there is no title row, so its existence is checked
    // before its cell is read.
    ASSERT_EQ(1, GetNRows(list));
    EXPECT_EQ("0:0", Cell(list, 0, 0)); // the caller's callback itself, no context
}

TEST_F(ListHelpersTest, StaticListUsesEveryElementAsAColumn)
{
    // A raised DPI makes it visible that this setup leaves widths alone: the first stays 30
    // instead of becoming 45.
    win32ui::SetDpi(144);
    ASSERT_EQ(1, InitStaticRowvane(list, kColumns, 3, nullptr));
    EXPECT_EQ(3, GetNColumns(list));
    EXPECT_EQ(30, GetColumnWidth(list, 0)); // not scaled
    EXPECT_EQ("", Cell(list, 0, 0));
    // Element 1 lies in column 1 because the first element takes column 0, unlike with
    // InitRowvane.
    EXPECT_EQ("Name", Cell(list, 0, 1));
    EXPECT_EQ(1, GetNRows(list));
    EXPECT_EQ(0x200u, GetStyle(list, -1, 1) & 0x200u);
    EXPECT_EQ(0x508u, GetStyle(list, -1, 2) & 0x788u);
    // No callback is passed to this form, so no record is attached and there is nothing to
    // release.
    EXPECT_EQ(nullptr, GetPropA(list, PROXYCALLBACK_PROP));
}

TEST_F(ListHelpersTest, RefusedCallsFail)
{
    // One negative width refuses the whole table, although the first element is valid.
    const _COLUMN_PARAM negative[] = {{0, 0, 30, LDT_INT32}, {1, 0, -5, LDT_TEXT3}};
    EXPECT_EQ(0, InitRowvane(list, &ContextColumnText, negative, 2, &ByDatum, -1, 0, nullptr));
    // A window of another class has to be recognised by each setup form, which then answers 0.
    HWND notAList = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    EXPECT_EQ(0, InitRowvane(notAList, &ContextColumnText, kColumns, 3, &ByDatum, -1, 0, nullptr));
    EXPECT_EQ(0, InitStaticRowvane(notAList, kColumns, 3, nullptr));
    EXPECT_EQ(0, InitRowvaneWithOneColumn(notAList, &ContextColumnText, &ByDatum, 0, 10, nullptr));
    // Releasing has to cope with windows that never got a record: one that is no list at all and
    // one whose setup was refused.
    DestroyRowvane(notAList);
    DestroyRowvane(list);
}

TEST_F(ListHelpersTest, FontsGoToCellsRowHeadersAndTitleRow)
{
    ZNT_FONT_SETTINGS fonts;
    LOGFONTA face{};
    face.lfHeight = -20;
    std::strcpy(face.lfFaceName, "Tahoma");
    HFONT made = CreateFontIndirectA(&face);
    // Different heights, -20 here and -11 below, keep the title font distinct from the text and
    // row header fonts.
    fonts.FontColHeaders(made);
    face.lfHeight = -11;
    fonts.FontTextData(CreateFontIndirectA(&face));
    fonts.FontRowHeaders(CreateFontIndirectA(&face));
    // From here on the test reads its handles back from the settings object and no longer uses
    // this one.
    DeleteObject(made);

    ASSERT_EQ(1, InitRowvane(list, &ContextColumnText, kColumns, 3, &ByDatum, -1, 0, &fonts));
    InsLineWithData(list, 1);
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(fonts.FontTextData()), GetProperty(list, 1, 1, ROWVANE_P_FONT));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(fonts.FontColHeaders()), GetProperty(list, 0, 1, ROWVANE_P_FONT));

    // The last argument asks for the row headers too, so column 0 of a data row gets its own font,
    // while the check above looked at column 1.
    SetRowvaneFontSettings(list, &fonts, true);
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(fonts.FontRowHeaders()), GetProperty(list, 1, 0, ROWVANE_P_FONT));
    SetRowvaneFontSettings(list, nullptr, true); // nothing without fonts
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(fonts.FontRowHeaders()), GetProperty(list, 1, 0, ROWVANE_P_FONT));
    DestroyRowvane(list);
}

TEST(ListHelpers, RowNumberText)
{
    char buffer[8] = {};
    // The text comes from the row alone: column 3 is passed and has no effect.
    EXPECT_EQ(1, RowNumberTextCallback(0, 17, 0, 3, buffer, sizeof(buffer), nullptr));
    EXPECT_STREQ("17", buffer);
    // Three bytes hold two digits and the terminator, so 12345 is cut to "12" and the call still
    // answers 1.
    char small[3] = {};
    EXPECT_EQ(1, RowNumberTextCallback(0, 12345, 0, 0, small, sizeof(small), nullptr));
    EXPECT_STREQ("12", small);
}

TEST_F(ListHelpersTest, CertificateListShowsKeyRecordsByUserIdDescending)
{
    ASSERT_EQ(1, InitListMryptoKeys(list, nullptr, nullptr));
    EXPECT_EQ(8, GetNColumns(list));
    EXPECT_EQ("Certificate number", Cell(list, 0, 0));
    EXPECT_EQ("Expiration date", Cell(list, 0, 7));
    // Rows hold the address of their record, not a copy, so both records must outlive the rows'
    // use of them. DestroyRowvane at the end of the test cuts the list off before the records go
    // out of scope.
    CInfoCryptoKey low;
    low.m_userId = 1;
    low.m_number = "0001";
    low.m_email = "low@example.org";
    CInfoCryptoKey high;
    high.m_userId = 2;
    high.m_number = "0002";
    InsLineWithData(list, reinterpret_cast<LONG_PTR>(&low));
    InsLineWithData(list, reinterpret_cast<LONG_PTR>(&high));
    // The higher user id was inserted last but stands first, so the order comes from sorting and
    // not from insertion.
    EXPECT_EQ("0002", Cell(list, 1, 0));
    EXPECT_EQ("0001", Cell(list, 2, 0));
    EXPECT_EQ("low@example.org", Cell(list, 2, 5));
    EXPECT_EQ("", Cell(list, 2, 6)); // no effective date
    DestroyRowvane(list);
}

// A dialog keeping the widths of its list 1001 under the path "Dlg".
class ListStateDialog : public MivoListState
{
public:
    explicit ListStateDialog(HWND window) : m_window(window) {}
    // The list controls are looked up by id among the children of this window.
    HWND GetResizableWnd() override { return m_window; }
    // The path becomes the front part of the profile section, as in
    // "Dlg\ListControl_1001_ColumnWidth".
    std::string GetSettingsDefaultPath() override { return "Dlg"; }
    // Gives the tests the number of registered lists, which the base class keeps in its inherited
    // member.
    std::size_t Entries() const { return m_lists.size(); }

private:
    HWND m_window;
};

class ListStateTest : public ListHelpersTest
{
protected:
    void SetUp() override
    {
        ListHelpersTest::SetUp();
        app = new CWinApp("ListStateTest");
        app->SetCurrentHandles();
        // The profile name is heap memory owned by the application object, which frees it on
        // destruction. The old string therefore has to be freed before it is replaced, and the new
        // one must come from strdup, not from the std::string.
        std::free(const_cast<char*>(app->m_pszProfileName));
        ini = kit::TestFolder() + "/ListStateTest.ini";
        app->m_pszProfileName = strdup(ini.c_str());
        const ROWVANE_COLUMNTYPE text{ROWVANE_TYPE_TEXT3, 0, 1};
        // The middle column is hidden with width 0, which lets the tests see how saving treats
        // such a width.
        for (int width : {40, 0, 75})
            ASSERT_NE(0, AddColumn(list, width, &text));
    }
    void TearDown() override
    {
        // The application object goes first, while the fixture's base is still set up.
        delete app;
        ListHelpersTest::TearDown();
    }

    std::string IniText() const
    {
        std::ifstream in(ini);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CWinApp* app = nullptr;
    std::string ini;
};

TEST_F(ListStateTest, WidthsLieInTheControlsSectionAndZeroWidthsAreNotKept)
{
    ListStateDialog dialog(parent);
    dialog.EnableSaveRestoreList(1001, 3, LIST_TYPE_ROWVANE);
    dialog.SaveListControls(dialog.GetSettingsDefaultPath());
    const char* section = "Dlg\\ListControl_1001_ColumnWidth";
    // The -7 is a default that no stored width can equal, so it tells a missing entry from a saved
    // one. GetProfileInt returns an unsigned value, hence the cast in the next check.
    EXPECT_EQ(40u, app->GetProfileInt(section, "0", -7));
    EXPECT_EQ(static_cast<UINT>(-7), app->GetProfileInt(section, "1", -7));
    EXPECT_EQ(75u, app->GetProfileInt(section, "2", -7));
    EXPECT_NE(std::string::npos, IniText().find("[Dlg\\ListControl_1001_ColumnWidth]")) << IniText();

    // The next run: widths come back; the zero one stays as created.
    ASSERT_TRUE(SetColumnWidth(list, 0, 11));
    ASSERT_TRUE(SetColumnWidth(list, 1, 22));
    ASSERT_TRUE(SetColumnWidth(list, 2, 33));
    // A second object stands in for the next run: it shares nothing with the first but the
    // profile. The list has to be registered again before loading.
    ListStateDialog next(parent);
    next.EnableSaveRestoreList(1001, 3, LIST_TYPE_ROWVANE);
    next.LoadListControls("Dlg");
    EXPECT_EQ(40, GetColumnWidth(list, 0));
    EXPECT_EQ(22, GetColumnWidth(list, 1));
    EXPECT_EQ(75, GetColumnWidth(list, 2));
}

TEST_F(ListStateTest, OnlyListTypesZeroAndOneAreAdded)
{
    ListStateDialog dialog(parent);
    // The casts make values outside the two list types. They are ignored, so the save below has no
    // list to write and leaves the profile without an entry.
    dialog.EnableSaveRestoreList(1001, 3, static_cast<ListType>(2));
    dialog.EnableSaveRestoreList(1001, 3, static_cast<ListType>(-1));
    EXPECT_EQ(0u, dialog.Entries());
    dialog.SaveListControls("Dlg");
    EXPECT_EQ(static_cast<UINT>(-7), app->GetProfileInt("Dlg\\ListControl_1001_ColumnWidth", "0", -7));

    dialog.EnableSaveRestoreList(1001, 3, LIST_TYPE_LISTVIEW);
    dialog.EnableSaveRestoreList(1002, 1, LIST_TYPE_ROWVANE);
    EXPECT_EQ(2u, dialog.Entries());
    // The copy brings its registered lists along, so it can save without registering them again.
    ListStateDialog copy(dialog);
    EXPECT_EQ(2u, copy.Entries());
    // A control the dialog does not have is skipped.
    copy.SaveListControls("Dlg");
    EXPECT_EQ(static_cast<UINT>(-7), app->GetProfileInt("Dlg\\ListControl_1002_ColumnWidth", "0", -7));
}

} // namespace
