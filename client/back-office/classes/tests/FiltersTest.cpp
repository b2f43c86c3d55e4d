// The filter panels of the calendars, security-classes and server-management
// catalogs over the real catalogs on the window model, and the dialog that
// names a saved user filter with its scripted message boxes.
#include "classes/CatalogCalendars.h"
#include "classes/CatalogGroupClasses.h"
#include "classes/DlgFilterCalendars.h"
#include "classes/DlgFilterMivoClass.h"
#include "classes/tests/ClassRows.h"
#include "classes/tests/ClassesModel.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "common/catalogs/CatalogVENDLE.h"
#include "tables/CatalogRows.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"
#include "tests/RefCatTestSupport.h"
#include "tests/VendleListSupport.h"
#include "users/catalog/DlgEditFilterName.h"
#include "vendles/DlgVendleFilters.h"

#include "velcore/catalog/WndTable.h"
#include "velcore/rights/MyRolePerms.h"

#include "Domain/AlertVisitors.h"
#include "tests/DialogStepsSupport.h"

#include <rowvane.h>
#include <win32ui/Input.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

using korrin_test::ListedAdministrators;
using namespace korrin_test::dialog_steps;

namespace
{
using refcat_test::Rows;

// ------------------------------------------------------------ fixtures

CInfoSecClassInternal Class(int id, const std::string& code, int marketId)
{
    // Fields not named here keep the record's defaults, so a class is enabled unless the test sets
    // m_disabled itself.
    CInfoSecClassInternal secClass;
    secClass.m_id = id;
    secClass.m_code = code;
    secClass.m_info = "info " + code;
    secClass.m_marketId = marketId;
    return secClass;
}

using classes_test::ClassRow;

// What a catalog window was asked to show: the text and the panel's record
// as the calendars catalog reads it (kind -1 for none).
struct Applied
{
    // Compared member by member, so a whole sequence of calls can be checked with one EXPECT_EQ on
    // vectors.
    std::string text;
    int kind;
    int id;
    bool operator==(const Applied&) const = default;
};

// GoogleTest prints a failed comparison through this operator, in the same form as the
// initialisers in the tests: {"SB", 1, -1}.
std::ostream& operator<<(std::ostream& out, const Applied& applied)
{
    return out << "{\"" << applied.text << "\", " << applied.kind << ", " << applied.id << "}";
}

// The calendars catalog, keeping what its filter panel hands it.
class RecordingCalendars : public CCatalogCalendars
{
public:
    using CCatalogCalendars::CCatalogCalendars;

    // The parameter is a pointer carried as an integer. Its fields are copied during the call, so
    // the log does not depend on how long the panel keeps the record. "<null>" tells a missing
    // text from an empty one. The call then goes on to the real catalog.
    bool Filter(const char* text, INT_PTR parameter) override
    {
        const auto* info = reinterpret_cast<const CalendarFilterInfo*>(parameter);
        applied.push_back(
            {text != nullptr ? text : "<null>", info != nullptr ? info->kind : -1, info != nullptr ? info->id : -1});
        return CCatalogCalendars::Filter(text, parameter);
    }

    // In call order. Tests clear it to look at the calls of a later step alone.
    std::vector<Applied> applied;
};

// The plug-in started without the server exchange, a host for the catalog
// windows and panels, and the shared catalogs the panels read, loaded.
class FiltersModel : public classes_test::ClassesModel
{
protected:
    // The classes 12 "SBR" and 14 "FUT" of market 3, 20 "OTC" of market
    // 5, 31 "NOMKT" without market and the disabled 40 "OLD".
    CCatalogMivoClass& Classes()
    {
        // Made through the fixture, so the panels find the catalog through the plug-in. The rows
        // come with 14 before 12, which lets a test see that the panel orders them itself.
        auto& classes = Make<CCatalogMivoClass>();
        Rows rows;
        ClassRow(rows, Class(14, "FUT", 3));
        ClassRow(rows, Class(12, "SBR", 3));
        ClassRow(rows, Class(20, "OTC", 5));
        ClassRow(rows, Class(31, "NOMKT", -1));
        CInfoSecClassInternal old = Class(40, "OLD", 3);
        old.m_disabled = "y";
        ClassRow(rows, old);
        // The function answers a reference, so a failed load can be reported but cannot stop the
        // test here.
        EXPECT_TRUE(refcat_test::Load(classes, rows));
        return classes;
    }

    // The groups 2 "Bonds", 5 without a name (all classes) and 7 "Shares".
    void Groups()
    {
        // Sent as 7, 2, 5, again out of order. The member sets stay empty because the panel lists
        // groups by identifier and name.
        auto& groups = Make<CCatalogGroupClasses>();
        const Rows rows = classes_test::GroupRows({classes_test::Group(7, "Shares", {}),
                                                   classes_test::Group(2, "Bonds", {}), classes_test::Group(5, "", {})});
        ASSERT_TRUE(refcat_test::Load(groups, rows));
    }

    void Markets()
    {
        // "Over the counter" is sent first, so a list that merely kept the row order would fail
        // the sorting check.
        auto& markets = Make<CCatalogMivoMarket>();
        ASSERT_TRUE(refcat_test::Load(markets, Rows()
                                                   .Row(5, std::string("Over the counter"), std::string("F5"))
                                                   .Row(3, std::string("Exchange"), std::string("F3"))));
    }
};

// ------------------------------------------------------------- helpers

std::string Text(HWND window)
{
    // Up to 255 characters and the terminator; the zeroed buffer gives an empty string when
    // nothing is copied.
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The entries of a combo box as "text=data", in their order.
std::vector<std::string> Entries(HWND combo)
{
    // Text and data go into one string, for example "FUT=14", so a single comparison checks the
    // label, the identifier behind it and the order.
    std::vector<std::string> entries;
    const auto count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        char text[256] = {};
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.push_back(std::string(text) + "=" +
                          std::to_string(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
    }
    return entries;
}

// A choice in the drop-down list as a person makes it: the entry with the
// data becomes the selection and the box tells its dialog.
void Choose(HWND dialog, int comboId, int data)
{
    HWND combo = GetDlgItem(dialog, comboId);
    const auto count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    int index = -1;
    // The search ends at the first entry with the data.
    for (int i = 0; i < count && index < 0; ++i)
        if (SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == data)
            index = i;
    // Stops before any message is sent, so a missing entry is not mistaken for a choice.
    ASSERT_GE(index, 0) << "no entry with data " << data;
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL alone does not tell the dialog; without this notice the panel would not learn
    // of the choice.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    PumpMessages();
}

void ClickOn(HWND dialog, int id)
{
    // Goes through the simulated mouse and not a hand-made WM_COMMAND, so the control handles the
    // click itself.
    win32ui::input::Click(GetDlgItem(dialog, id));
    PumpMessages();
}

// The codes of the class rows the catalog's list shows, sorted.
std::vector<std::string> ListedCodes(CCatalog& catalog)
{
    HWND list = catalog.GetTable()->GetListWnd();
    std::vector<std::string> codes;
    // Fixed rows are headings and hold no class, so the walk starts after them.
    for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
    {
        // Each row carries a pointer to its record as a property. Rows without one, and the row
        // with EMPTY_ROW_ID, are not classes and are passed over.
        const auto* secClass = reinterpret_cast<const CInfoSecClassInternal*>(GetProperty(list, row, -1, 1024));
        if (secClass != nullptr && secClass->m_id != korrin::EMPTY_ROW_ID)
            codes.push_back(secClass->m_code);
    }
    // Sorted here, so the expectations say which classes are listed and do not depend on the
    // list's own order.
    std::sort(codes.begin(), codes.end());
    return codes;
}

// A panel's window made as the catalog window makes it, destroyed with the
// test's scope.
template <class Panel>
struct Open
{
    template <class... Args>
    Open(HWND host, Args&&... args) : panel(std::forward<Args>(args)...)
    {
        // The window is made after the panel member is complete. Creation may fail and leave null,
        // which the tests that depend on it check first.
        window = panel.CreateDlg(host, 1);
        PumpMessages();
    }
    // The body of the destructor runs before the members go, so the window is destroyed while its
    // panel object still exists.
    ~Open() { panel.DestroyWindow(); }
    HWND Item(int id) const { return GetDlgItem(window, id); }

    Panel panel;
    HWND window = nullptr;
};

using namespace korrin::calendarfilter;

// --------------------------------------------------- the calendars panel

TEST_F(FiltersModel, CalendarsPanelOpensOnTheClassesWithNoneChosen)
{
    Classes();
    Groups();
    // Declared before the panel that gets its address, so at the end of the test the panel goes
    // first. The other tests with a panel keep the same order.
    RecordingCalendars calendars(m_info, false);
    Open<CDlgFilterCalendars> open(host, &calendars, m_info);
    ASSERT_NE(open.window, nullptr);

    EXPECT_EQ(IsDlgButtonChecked(open.window, kClassRadio), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(open.window, kGroupRadio), BST_UNCHECKED);
    // In identifier order, the disabled class left out.
    EXPECT_EQ(Entries(open.Item(kChoiceList)), (std::vector<std::string>{"SBR=12", "FUT=14", "OTC=20", "NOMKT=31"}));
    EXPECT_EQ(ComboSelection(open.Item(kChoiceList)), "<none>");
    const auto* info = static_cast<const CalendarFilterInfo*>(open.panel.GetInfo());
    // Kind 1 stands for classes and kind 2 for groups; an id of -1 means no choice in either.
    EXPECT_EQ(info->kind, 1);
    EXPECT_EQ(info->id, -1) << "nothing chosen keeps every calendar";
    EXPECT_TRUE(calendars.applied.empty()) << "opening filters nothing";

    // The Russian-only template speaks the administrator's language.
    EXPECT_EQ(Text(open.Item(kSubstringLabel)), "By substring");
    EXPECT_EQ(Text(open.Item(IDC_FILTER_CLEAR)), "Clear");
    EXPECT_EQ(Text(open.Item(kChoiceLabel)), "By classes");
    EXPECT_EQ(Text(open.Item(kChoiceClear)), "Clear");
    EXPECT_EQ(Text(open.Item(kClassRadio)), "Class");
    EXPECT_EQ(Text(open.Item(kGroupRadio)), "Class group");

    // The substring takes 32 characters, not the plain bar's 255.
    win32ui::input::Type(open.Item(IDC_FILTER_TEXT), std::string(40, 'A'));
    PumpMessages();
    EXPECT_EQ(Text(open.Item(IDC_FILTER_TEXT)), std::string(32, 'A'));
}

TEST_F(FiltersModel, CalendarsPanelKeepsTheLastChoiceOfEachKind)
{
    Classes();
    Groups();
    RecordingCalendars calendars(m_info, false);
    Open<CDlgFilterCalendars> open(host, &calendars, m_info);

    Choose(open.window, kChoiceList, 20);
    ClickOn(open.window, kGroupRadio);
    // Sorted by identifier. Group 5 has no name and gets the panel's own text for it.
    EXPECT_EQ(Entries(open.Item(kChoiceList)), (std::vector<std::string>{"Bonds=2", "All MIVO classes=5", "Shares=7"}));
    EXPECT_EQ(ComboSelection(open.Item(kChoiceList)), "<none>") << "no group was chosen before";
    Choose(open.window, kChoiceList, 7);
    // Each kind remembers its own choice: going back to the classes restores 20 "OTC", and the
    // groups then restore 7 "Shares".
    ClickOn(open.window, kClassRadio);
    EXPECT_EQ(ComboSelection(open.Item(kChoiceList)), "OTC");
    ClickOn(open.window, kGroupRadio);
    EXPECT_EQ(ComboSelection(open.Item(kChoiceList)), "Shares");
    EXPECT_EQ(IsDlgButtonChecked(open.window, kGroupRadio), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(open.window, kClassRadio), BST_UNCHECKED);

    // One call for each of the five actions. A switch of kind filters at once with the remembered
    // id, so the first switch to the groups sends -1, the second 7.
    EXPECT_EQ(calendars.applied, (std::vector<Applied>{{"", 1, 20}, {"", 2, -1}, {"", 2, 7}, {"", 1, 20}, {"", 2, 7}}));
}

TEST_F(FiltersModel, CalendarsPanelClearBesideTheListKeepsOrDropsTheSubstring)
{
    Classes();
    Groups();
    RecordingCalendars calendars(m_info, false);
    Open<CDlgFilterCalendars> open(host, &calendars, m_info);

    // With an empty substring the clear flag goes along: no text, no record.
    Choose(open.window, kChoiceList, 14);
    ClickOn(open.window, kChoiceClear);
    EXPECT_EQ(ComboSelection(open.Item(kChoiceList)), "<none>");
    // One call from the choice and one from the clearing. The second comes without a record, which
    // the log shows as kind and id -1.
    ASSERT_EQ(calendars.applied.size(), 2u);
    EXPECT_EQ(calendars.applied.back(), (Applied{"", -1, -1}));

    // With a substring it stays, and the record carries the empty choice.
    Choose(open.window, kChoiceList, 12);
    // Lower case on purpose: the catalog is handed "SB" while the field keeps "sb", so the
    // upper-casing concerns the filter text and not what the administrator sees.
    SetWindowTextA(open.Item(IDC_FILTER_TEXT), "sb");
    ClickOn(open.window, kChoiceClear);
    EXPECT_EQ(calendars.applied.back(), (Applied{"SB", 1, -1}));
    EXPECT_EQ(Text(open.Item(IDC_FILTER_TEXT)), "sb");
    // The cleared choice is what "Class" brings back.
    ClickOn(open.window, kGroupRadio);
    ClickOn(open.window, kClassRadio);
    EXPECT_EQ(ComboSelection(open.Item(kChoiceList)), "<none>");
}

TEST_F(FiltersModel, CalendarsPanelFollowsOnlyTheCatalogItShows)
{
    auto& classes = Classes();
    Groups();
    RecordingCalendars calendars(m_info, false);
    Open<CDlgFilterCalendars> open(host, &calendars, m_info);
    Choose(open.window, kChoiceList, 20);
    // Drops the call made by the choice, so what is logged from here on comes from the updates.
    calendars.applied.clear();

    // The classes are read again with a new one: the list takes it and
    // keeps the choice.
    Rows rows;
    ClassRow(rows, Class(20, "OTC", 5));
    ClassRow(rows, Class(16, "NEW", 3));
    ASSERT_TRUE(refcat_test::Load(classes, rows));
    // The classes catalog already holds two rows, but a notice about the groups leaves the old
    // four entries in place.
    open.panel.UpdateData(kGroupsCatalogType);
    EXPECT_TRUE(calendars.applied.empty()) << "groups are not shown";
    EXPECT_EQ(Entries(open.Item(kChoiceList)).size(), 4u);
    open.panel.UpdateData(kClassesCatalogType);
    EXPECT_EQ(Entries(open.Item(kChoiceList)), (std::vector<std::string>{"NEW=16", "OTC=20"}));
    // The entry moved from third to second place, so the choice is kept by identifier and not by
    // position.
    EXPECT_EQ(ComboSelection(open.Item(kChoiceList)), "OTC");
    ASSERT_EQ(calendars.applied.size(), 1u);
    // Refilling also filters again, with the kept choice, although the administrator did nothing.
    EXPECT_EQ(calendars.applied.back(), (Applied{"", 1, 20}));

    // While the groups are shown, only the groups' changes refill.
    ClickOn(open.window, kGroupRadio);
    calendars.applied.clear();
    open.panel.UpdateData(kClassesCatalogType);
    EXPECT_TRUE(calendars.applied.empty());
    open.panel.UpdateData(kGroupsCatalogType);
    // No group was chosen, so the refilled list passes on -1 once more.
    EXPECT_EQ(calendars.applied, (std::vector<Applied>{{"", 2, -1}}));
}

TEST_F(FiltersModel, CalendarsPanelSpeaksRussianFromTheTable)
{
    // Set before the panel is constructed, as it picks its texts by the thread's language.
    SetThreadLocale(MAKELCID(1049, SORT_DEFAULT));
    Classes();
    RecordingCalendars calendars(m_info, false);
    Open<CDlgFilterCalendars> open(host, &calendars, m_info);
    // The window text is code page 1251.
    EXPECT_EQ(Text(open.Item(kGroupRadio)), IconvConvert("Группа классов", false));
    EXPECT_EQ(Text(open.Item(kChoiceLabel)), IconvConvert("По классам", false));
}

// ------------------------------------------------------ the classes panel

TEST_F(FiltersModel, ClassesPanelListsTheMarketsAndFiltersTheCatalog)
{
    Markets();
    auto& classes = Classes();
    // Gives the catalog its list window, which ListedCodes reads.
    ASSERT_TRUE(template_test::ShowInHost(classes, host));
    Open<CDlgFilterMivoClass> open(host, &classes, m_info);
    HWND markets = open.Item(korrin::classfilter::kMarketList);
    // The fixed entries first; the markets sorted by name among them.
    EXPECT_EQ(Entries(markets),
              (std::vector<std::string>{"<Not chosen>=-2", "=-1", "Exchange=3", "Over the counter=5"}));
    EXPECT_EQ(ComboSelection(markets), "<Not chosen>");
    // With "<Not chosen>" there is no record at all, so the catalog sees null and not a record
    // with market -2.
    EXPECT_EQ(open.panel.GetInfo(), nullptr);

    struct Case
    {
        int data;
        std::vector<std::string> codes;
    };
    // The last case goes back to -2 and must list all five again. "OLD" is included: this catalog
    // lists disabled classes, which the calendars panel leaves out.
    const Case cases[] = {
        {-1, {"NOMKT"}}, {3, {"FUT", "OLD", "SBR"}}, {5, {"OTC"}}, {-2, {"FUT", "NOMKT", "OLD", "OTC", "SBR"}}};
    for (const Case& c : cases)
    {
        Choose(open.window, korrin::classfilter::kMarketList, c.data);
        EXPECT_EQ(ListedCodes(classes), c.codes) << "market entry " << c.data;
    }

    // Clear puts "<Not chosen>" back with the substring.
    Choose(open.window, korrin::classfilter::kMarketList, 5);
    ClickOn(open.window, IDC_FILTER_CLEAR);
    EXPECT_EQ(ComboSelection(markets), "<Not chosen>");
    EXPECT_EQ(ListedCodes(classes).size(), 5u);
}

TEST_F(FiltersModel, ClassesPanelTakesARecordBack)
{
    Markets();
    auto& classes = Classes();
    Open<CDlgFilterMivoClass> open(host, &classes, m_info);
    HWND markets = open.Item(korrin::classfilter::kMarketList);
    CClassFilterInfo record;
    record.marketId = 5;
    // The reverse of GetInfo: a record selects its market's entry, and null, as GetInfo gives for
    // no filter, selects "<Not chosen>".
    open.panel.SetInfo(&record);
    EXPECT_EQ(ComboSelection(markets), "Over the counter");
    const auto* info = static_cast<const CClassFilterInfo*>(open.panel.GetInfo());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->marketId, 5);
    open.panel.SetInfo(nullptr);
    EXPECT_EQ(ComboSelection(markets), "<Not chosen>");
}

// ---------------------------------------------- the server-management panel

using namespace korrin::vendlefilter;

// Administrator 100 also administers the administration server, 101 not.
CCatalogVENDLE& LoadVendle(CCatalogVENDLE& vendle)
{
    Rows rows;
    // One row joins one server with one administrator. The last cell tells whether that
    // administrator also has the administration server; it is what the panel's box filters by.
    auto pair = [&rows](int server, int admin, const std::string& name, bool mode)
    {
        rows.Row(server, std::string(), std::string(), std::string("S") + std::to_string(server), 1, admin,
                 std::string(), std::string(), name, 2, std::string("Org"), 1, static_cast<short>(mode ? 1 : 0));
    };
    pair(1, 100, "Chief", true);
    pair(2, 101, "Deputy", false);
    EXPECT_TRUE(refcat_test::Load(vendle, rows));
    return vendle;
}

TEST_F(FiltersModel, ServerManagementBoxIsLockedForAnOrdinaryAdministrator)
{
    // The box is locked according to this role, so with another role the checks below would say
    // nothing. ASSERT stops the test in that case.
    ASSERT_FALSE(MyRolePerms::Instance().IsTarvel()) << "the test needs an administrator of the access servers only";
    auto& vendle = LoadVendle(Make<CCatalogVENDLE>());
    ASSERT_TRUE(template_test::ShowInHost(vendle, host));
    Open<CDlgVendleFilters> open(host, &vendle, m_info);
    HWND box = open.Item(kAdminBox);
    EXPECT_FALSE(IsWindowEnabled(box));
    // The third state means either kind of administrator, so the locked box hides no one.
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    // This panel's record is a plain int holding the box state, not a structure as in the other
    // panels.
    EXPECT_EQ(*static_cast<const int*>(open.panel.GetInfo()), BST_INDETERMINATE);
    EXPECT_EQ(Text(box), "Tarvel Administrator");
    EXPECT_EQ(Text(open.Item(kSubstringGroup)), "By substring");
    EXPECT_EQ(Text(open.Item(kParametersGroup)), "By parameters");
    EXPECT_EQ(Text(open.Item(IDC_FILTER_CLEAR)), "Clear");

    // A click on the locked box changes nothing, now or later.
    win32ui::input::Click(box);
    PumpMessages();
    // Longer than the 750 ms pause before refiltering, so a filter wrongly started by the click
    // would have run by now.
    AdvanceClock(1000);
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_EQ(ListedAdministrators(vendle), (std::vector<int>{100, 101}));
    // The state still filters: substring typing refilters with it.
    win32ui::input::Type(open.Item(IDC_FILTER_TEXT), "dep");
    PumpMessages();
    AdvanceClock(750);
    EXPECT_EQ(ListedAdministrators(vendle), (std::vector<int>{101}));
}

// The box's own click as it reaches the panel: the new state, then the
// button's notice from the box's window.
void ClickBox(HWND panel, HWND box, int state)
{
    // BM_SETCHECK changes the state without a notice, so the notice follows by hand. No mouse
    // input is involved, which lets this work on a locked box too.
    SendMessageA(box, BM_SETCHECK, static_cast<WPARAM>(state), 0);
    SendMessageA(panel, WM_COMMAND, MAKEWPARAM(kAdminBox, BN_CLICKED), reinterpret_cast<LPARAM>(box));
    PumpMessages();
}

TEST_F(FiltersModel, ServerManagementClickRefiltersAfterThePause)
{
    auto& vendle = LoadVendle(Make<CCatalogVENDLE>());
    ASSERT_TRUE(template_test::ShowInHost(vendle, host));
    Open<CDlgVendleFilters> open(host, &vendle, m_info);
    HWND box = open.Item(kAdminBox);

    struct Case
    {
        int state;
        std::vector<int> listed;
    };
    // Checked lists 100, who has the administration server, unchecked lists 101, who has not, and
    // the third state lists both.
    const Case cases[] = {{BST_CHECKED, {100}}, {BST_UNCHECKED, {101}}, {BST_INDETERMINATE, {100, 101}}};
    // The list as it stands before each click. Until the pause ends it must stay like this.
    std::vector<int> before = ListedAdministrators(vendle);
    for (const Case& c : cases)
    {
        ClickBox(open.window, box, c.state);
        EXPECT_EQ(open.panel.GetAdminState(), c.state);
        // 749 ms is the last moment without a change, and 1 ms more completes the 750. The state
        // itself is already taken over before the pause.
        AdvanceClock(749);
        EXPECT_EQ(ListedAdministrators(vendle), before) << "state " << c.state << " before the pause ends";
        AdvanceClock(1);
        EXPECT_EQ(ListedAdministrators(vendle), c.listed) << "state " << c.state;
        before = c.listed;
    }

    // A notice under the box's id from another window is not the box's.
    SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(open.window, WM_COMMAND, MAKEWPARAM(kAdminBox, BN_CLICKED),
                 reinterpret_cast<LPARAM>(open.Item(IDC_FILTER_TEXT)));
    PumpMessages();
    EXPECT_EQ(open.panel.GetAdminState(), BST_INDETERMINATE);

    // Clear puts the box back to either at once and lists everyone.
    ClickBox(open.window, box, BST_CHECKED);
    // Lets the pause run out, so the list is down to 100 before Clear is clicked.
    AdvanceClock(750);
    ASSERT_EQ(ListedAdministrators(vendle), (std::vector<int>{100}));
    ClickOn(open.window, IDC_FILTER_CLEAR);
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_EQ(open.panel.GetAdminState(), BST_INDETERMINATE);
    // The clock is not moved after the click, so Clear must refilter without the pause that a
    // click on the box has.
    EXPECT_EQ(ListedAdministrators(vendle), (std::vector<int>{100, 101}));
}

// ------------------------------------------------------ the filter name

using namespace korrin::filtername;

// The dialog over two maps it gets by pointer: a name in the presets is refused, a name among the
// saved filters needs a confirmation.
class FilterNameModel : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        plugin.StartOffline();
        // The entries are empty, because these tests are about the names alone.
        m_presets["Active users"] = {};
        m_saved["Mine"] = {};
    }

    // Runs the dialog with the steps; answers its result.
    INT_PTR Run(CDlgEditFilterName& dialog, std::vector<win32ui::testing::Step> steps)
    {
        // Capturing the dialog by reference is fine here: the call comes back after the modal
        // dialog has ended, and the steps run while it is open.
        return RunModal([&dialog] { return dialog.DoModal(nullptr); }, std::move(steps));
    }

    static win32ui::testing::Step Name(const std::string& text)
    {
        // The text is captured by value, because the step runs long after Name has returned.
        return [text](HWND modal) { SetDlgItemTextA(modal, kNameField, text.c_str()); };
    }
    // The dialog is still open, the focus back on the name.
    static win32ui::testing::Step StillOpen()
    {
        // Placed between two steps, it shows that the previous click did not end the dialog.
        // Returning the focus lets the administrator type another name straight away.
        return [](HWND modal)
        {
            EXPECT_TRUE(IsWindowVisible(modal));
            EXPECT_EQ(GetFocus(), GetDlgItem(modal, kNameField));
        };
    }

    korrin_test::TestMivo plugin;
    korrin::NamedUserFilters m_presets;
    korrin::NamedUserFilters m_saved;
};

const char* const PRESET_TEXT =
    "Unable to save the filter with the name of preset filters.\nPlease input another name.";
const char* const OVERWRITE_TEXT =
    "Filter with the same name already exists.\nDo you want to overwrite the existing one?";

TEST_F(FilterNameModel, ProposedNameIsShownAndFocused)
{
    CDlgEditFilterName dialog(plugin.GetPluginGlobalInfo(), "Filter 1", &m_presets, &m_saved);
    std::string shown;
    HWND focus = nullptr;
    HWND field = nullptr;
    // The first step reads the window while it is open; the results are compared after it has
    // closed. OK without an edit gives back the proposed name.
    const INT_PTR result = Run(dialog, {[&](HWND modal)
                                        {
                                            field = GetDlgItem(modal, kNameField);
                                            shown = Text(field);
                                            focus = GetFocus();
                                            EXPECT_EQ(Text(modal), "Input name for new filter");
                                        },
                                        win32ui::testing::ClickControl(IDOK)});
    EXPECT_EQ(shown, "Filter 1");
    EXPECT_EQ(focus, field);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetName(), "Filter 1");
}

TEST_F(FilterNameModel, NamesAreCheckedAgainstPresetsAndSavedFilters)
{
    struct Case
    {
        const char* typed;
        // The box's answer; 0: no box is expected.
        int answer;
        const char* caption;
        const char* text;
        INT_PTR result;
        const char* name;
    };
    // Names are compared exactly: letter case and leading spaces make another name, and an empty
    // one is accepted. "No" to overwriting ends the dialog as a cancel and leaves the name
    // "proposed".
    const Case cases[] = {
        // Another letter case is another name.
        {"active users", 0, nullptr, nullptr, IDOK, "active users"},
        {"Active Users", 0, nullptr, nullptr, IDOK, "Active Users"},
        {"", 0, nullptr, nullptr, IDOK, ""},
        {"  Mine", 0, nullptr, nullptr, IDOK, "  Mine"},
        {"Mine", IDYES, "Attention!", OVERWRITE_TEXT, IDOK, "Mine"},
        {"Mine", IDNO, "Attention!", OVERWRITE_TEXT, IDCANCEL, "proposed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        // The log gathers boxes across the cases, so it is emptied before each one; otherwise the
        // count below would include earlier boxes.
        win32ui::ClearMessageBoxLog();
        CDlgEditFilterName dialog(plugin.GetPluginGlobalInfo(), "proposed", &m_presets, &m_saved);
        if (c.answer != 0)
            ExpectMessageBox(c.answer, c.caption, c.text);
        const INT_PTR result = Run(dialog, {Name(c.typed), win32ui::testing::ClickControl(IDOK)});
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialog.GetName(), c.name);
        const auto boxes = win32ui::MessageBoxLog();
        ASSERT_EQ(boxes.size(), c.answer != 0 ? 1u : 0u);
        if (c.answer != 0)
        {
            // The type combines buttons, icon and other flags, so the mask picks out the buttons.
            // Yes, No and Cancel each lead to a different result.
            EXPECT_EQ(boxes[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
        }
    }
}

TEST_F(FilterNameModel, APresetNameIsRefusedAndTheDialogStays)
{
    // Null as the proposed name is allowed.
    CDlgEditFilterName dialog(plugin.GetPluginGlobalInfo(), nullptr, &m_presets, &m_saved);
    ExpectMessageBox(IDOK, "Error", PRESET_TEXT);
    // After the refusal the same dialog takes the second name. "Active users 2" starts with a
    // preset's name and still passes, so the whole name has to match.
    const INT_PTR result = Run(dialog, {Name("Active users"), win32ui::testing::ClickControl(IDOK), StillOpen(),
                                        Name("Active users 2"), win32ui::testing::ClickControl(IDOK)});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetName(), "Active users 2");
    const auto boxes = win32ui::MessageBoxLog();
    // One box for two clicks on OK: the second name was accepted without a question.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(FilterNameModel, CancelInTheOverwriteQuestionKeepsTheDialogOpen)
{
    CDlgEditFilterName dialog(plugin.GetPluginGlobalInfo(), nullptr, &m_presets, &m_saved);
    // The answers are used in the order they are queued: Cancel for the first click on OK, Yes for
    // the second.
    ExpectMessageBox(IDCANCEL, "Attention!", OVERWRITE_TEXT);
    ExpectMessageBox(IDYES, "Attention!", OVERWRITE_TEXT);
    // The name is not typed again before the second click, so the field must have kept "Mine"
    // after Cancel, and the question comes up anew.
    const INT_PTR result = Run(dialog, {Name("Mine"), win32ui::testing::ClickControl(IDOK), StillOpen(),
                                        win32ui::testing::ClickControl(IDOK)});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetName(), "Mine");
}

TEST_F(FilterNameModel, WithoutMapsAnyNameIsTaken)
{
    // Without the maps there is nothing to compare with, so "Mine" passes and no box is expected.
    CDlgEditFilterName dialog(plugin.GetPluginGlobalInfo(), "Active users", nullptr, nullptr);
    EXPECT_EQ(Run(dialog, {Name("Mine"), win32ui::testing::ClickControl(IDOK)}), IDOK);
    EXPECT_EQ(dialog.GetName(), "Mine");
    // Cancel leaves the proposed name.
    CDlgEditFilterName cancelled(plugin.GetPluginGlobalInfo(), "Proposed", nullptr, nullptr);
    // "Other" is typed and then given up: GetName changes on acceptance, not while typing.
    EXPECT_EQ(Run(cancelled, {Name("Other"), win32ui::testing::ClickControl(IDCANCEL)}), IDCANCEL);
    EXPECT_EQ(cancelled.GetName(), "Proposed");
}
} // namespace
