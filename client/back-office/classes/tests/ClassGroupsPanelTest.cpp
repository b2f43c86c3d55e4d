// The class-group panel and the class-groups catalog on the window model:
// the plug-in started without the server exchange and connected, the shared
// classes catalog loaded with four classes in use and a disabled one, the
// groups catalog with the groups the cases need.
#include "classes/CatalogGroupClasses.h"
#include "classes/DlgGroupClasses.h"
#include "classes/DlgMivoClass.h"
#include "classes/tests/ClassRows.h"
#include "classes/tests/ClassesModel.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "kit/RowvaneControl.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"
#include "tests/RefCatTestSupport.h"

#include "Domain/AlertVisitors.h"

#include <rowvane.h>
#include <win32ui/Input.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

using refcat_test::Rows;
using win32ui::testing::AdvanceClock;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::PumpMessages;

namespace
{
// The Russian name is built from the code ("ru FUT" for FUT) and so differs from the English one,
// which lets a test tell which language a cell took. A class counts as in use with "n" in the last
// argument and as disabled with "y".
CInfoSecClassInternal Class(int id, const std::string& code, const std::string& english, const std::string& market,
                            const std::string& disabled = "n")
{
    CInfoSecClassInternal secClass;
    secClass.m_id = id;
    secClass.m_code = code;
    secClass.m_info = "ru " + code;
    secClass.m_infoEng = english;
    secClass.m_marketName = market;
    secClass.m_disabled = disabled;
    return secClass;
}

using classes_test::ClassRow;

using classes_test::Group;

// The calendar comes first and the link's own key second. Both are plain integers, so swapped
// arguments would compile without a word.
Mivo::Link LinkTo(int calendarId, int linkId)
{
    Mivo::Link link;
    link.LinkId = linkId;
    link.CalendarId = calendarId;
    return link;
}

std::string Text(HWND window)
{
    return korrin::edit::WindowText(window);
}

using Groups = classes_test::Listed<CCatalogGroupClasses>;

// Holds the catalogs and the panel under test. The panel is not made by SetUp: a test calls
// Panel() first and Show() after it, because the helpers below go through m_panel without checking
// it. Stored groups are there only if the test loads them.
class ClassGroupsModel : public classes_test::ClassesModel
{
protected:
    void SetUp() override
    {
        ClassesModel::SetUp();
        m_classes = &Make<CCatalogMivoClass>();
        LoadClasses({Class(10, "SBR", "Shares", "Exchange"), Class(11, "FUT", "Futures", "Derivatives"),
                     Class(12, "OTC", "Over the counter", "Exchange"), Class(13, "BND", "Bonds", "Debt"),
                     Class(20, "OLD", "Old", "Exchange", "y")});
        m_groups = &Make<Groups>();
    }

    void TearDown() override
    {
        // The panel was built on the groups catalog and its request record, so it goes before the
        // base class takes its share of the model down.
        m_panel.reset();
        ClassesModel::TearDown();
    }

    // A load replaces what the catalog held, so a class left out of the list is gone afterwards.
    // The assertion ends just this helper on failure; the test itself runs on.
    void LoadClasses(const std::vector<CInfoSecClassInternal>& classes)
    {
        Rows rows;
        for (const auto& c : classes)
            ClassRow(rows, c);
        ASSERT_TRUE(refcat_test::Load(*m_classes, rows));
    }

    void LoadGroups(const std::vector<Mivo::CInfoGroupClasses>& groups)
    {
        ASSERT_TRUE(refcat_test::Load(*m_groups, classes_test::GroupRows(groups)));
    }

    // Builds a fresh panel and destroys the one before it, so a reference from an earlier call
    // must not be used after this. Creation is checked with EXPECT because ASSERT can only stand
    // in a function returning void.
    CDlgGroupClasses& Panel()
    {
        korrin::wnd::ResourceHandleScope scope;
        m_panel = std::make_unique<CDlgGroupClasses>(m_groups, m_groups->GetCatalogReqInfo(), m_info);
        EXPECT_NE(m_panel->CreateDlg(host, SW_SHOW), nullptr);
        return *m_panel;
    }

    // The panel shows the record as the catalog hands it over.
    void Show(const Mivo::CInfoGroupClasses& group) { ASSERT_TRUE(m_panel->SetInfo(&group, false, false)); }

    HWND Item(int id) { return m_panel->ItemHandle(id); }
    HWND List() { return m_panel->ListWindow(); }
    std::string Label() { return Text(Item(korrin::edit::IDC_MESSAGE_LABEL)); }
    void ClickButton(int id)
    {
        // The click goes to the button's own parent, not to the panel, because Save and Cancel are
        // children of the footer window. Pumping afterwards delivers what the handler posted.
        SendMessageA(GetParent(Item(id)), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
        PumpMessages();
    }
    // The radios as a person clicks them: the check moves, then the click.
    void ChooseMode(int id)
    {
        // Sending the click notice by hand does not move the check as a real click would, so the
        // check is set first. The call clears every radio whose identifier lies between the two
        // given, then checks the chosen one.
        CheckRadioButton(m_panel->GetHwnd(), CDlgGroupClasses::IDC_ALL_CLASSES, CDlgGroupClasses::IDC_SELECTED_CLASSES,
                         id);
        ClickButton(id);
    }
    // The class codes of the data rows, in row order.
    std::vector<std::string> RowCodes()
    {
        std::vector<std::string> codes;
        HWND list = List();
        // Starts below the fixed rows so that the header does not count as a class. Rows hidden by
        // the filter are missing from the result, which is how the filter tests read it.
        for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
        {
            char buffer[64] = {};
            GetCellText(list, row, 1, buffer, sizeof buffer);
            codes.push_back(buffer);
        }
        return codes;
    }
    // Gives the keys of the ticked rows, which are class identifiers. The first call, without a
    // buffer, only asks how many there are; the second fills a vector of that size.
    std::vector<int> Checked()
    {
        std::vector<LONG_PTR> keys(static_cast<std::size_t>(GetCheckedKeys(List(), nullptr, 0)));
        GetCheckedKeys(List(), keys.data(), static_cast<int>(keys.size()));
        return std::vector<int>(keys.begin(), keys.end());
    }
    // A press on the check-mark cell of a class's row, as a person clicks.
    void ClickMark(int classId)
    {
        HWND list = List();
        // The row is found by class identifier, since its position changes with the filter. A
        // class that has no row fails here, before a cell is asked for.
        const int row = GetCurrentIndex(list, classId);
        ASSERT_GE(row, 0);
        RECT cell{};
        ASSERT_TRUE(GetItemRect(list, row, 0, &cell));
        // Clicks the middle of the cell as mouse input, so the control's own check-mark handling
        // and its notice to the panel are tested along with the result.
        win32ui::input::ClickAt(list, POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
        PumpMessages();
    }
    // Does by hand what a save check needs: copy the shown record, let the panel write its fields
    // over the copy, then compare the two. Starting from a copy keeps whatever the form does not
    // write equal on both sides. A record must have been shown before, as the pointer is
    // dereferenced at once.
    bool Changed()
    {
        const void* shown = m_groups->GetCatalogReqInfo()->GetData();
        Mivo::CInfoGroupClasses scratch = *korrin::edit::AsRecord<Mivo::CInfoGroupClasses>(shown);
        m_panel->GetInfoFromFields(static_cast<IDomain*>(&scratch));
        return m_panel->IsChanged(static_cast<const IDomain*>(&scratch), shown);
    }

    CCatalogMivoClass* m_classes = nullptr;
    Groups* m_groups = nullptr;
    std::unique_ptr<CDlgGroupClasses> m_panel;
};
} // namespace

// ------------------------------------------------------------------ panel

TEST_F(ClassGroupsModel, ANewGroupShowsSelectedModeAndNeedsAClass)
{
    LoadGroups({Group(2, "Bonds", {13})});
    CDlgGroupClasses& panel = Panel();
    // This record has an empty name and no members, just like a stored all-classes group. The key
    // -1 sets it apart, and the panel must open in selected mode.
    Show(Group(-1, "", {}));

    EXPECT_EQ(IsDlgButtonChecked(panel.GetHwnd(), CDlgGroupClasses::IDC_SELECTED_CLASSES), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(panel.GetHwnd(), CDlgGroupClasses::IDC_ALL_CLASSES), BST_UNCHECKED);
    EXPECT_EQ(Text(Item(CDlgGroupClasses::IDC_NAME)), "");
    EXPECT_TRUE(Checked().empty());
    EXPECT_EQ(Text(Item(CDlgGroupClasses::IDC_COUNT)), "Classes selected: 0");
    // The classes in use, by identifier, with their English names.
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"SBR", "FUT", "OTC", "BND"}));
    char name[64] = {};
    GetCellText(List(), GetCurrentIndex(List(), 12), 2, name, sizeof name);
    EXPECT_STREQ(name, "Over the counter");
    EXPECT_TRUE(IsWindowEnabled(Item(CDlgGroupClasses::IDC_ALL_CLASSES))) << "no group stands for all classes yet";

    // The name is filled in so that the missing class is the fault reported; with both missing,
    // the message about required fields comes first.
    SetWindowTextA(Item(CDlgGroupClasses::IDC_NAME), "G");
    EXPECT_EQ(panel.CheckInputFields(1), 0);
    EXPECT_EQ(Label(), "At least one class must be selected.");
    ASSERT_EQ(panel.Marks().size(), 1u);
    EXPECT_EQ(panel.Marks()[0]->Control(), List());

    // Ticking a mark takes the class into the set and the mark away.
    ClickMark(11);
    // The click changes the working set at once, and the error mark goes without another check
    // being run.
    EXPECT_EQ(panel.WorkingRecord().Members, (std::set<int>{11}));
    EXPECT_EQ(Text(Item(CDlgGroupClasses::IDC_COUNT)), "Classes selected: 1");
    EXPECT_TRUE(panel.Marks().empty());
    EXPECT_EQ(panel.CheckInputFields(1), 1);
}

TEST_F(ClassGroupsModel, TheNameChecks)
{
    LoadGroups({Group(2, "Bonds", {13}), Group(7, "Shares", {10})});
    // Code page 1251: "Все классы MIVO" and the same in small letters.
    const std::string russian = "\xC2\xF1\xE5 \xEA\xEB\xE0\xF1\xF1\xFB MIVO";
    // The small-letter form must be refused too, so the comparison has to fold the case of
    // Cyrillic letters and not just of ASCII ones.
    const std::string russianLower = "\xE2\xF1\xE5 \xEA\xEB\xE0\xF1\xF1\xFB mivo";
    struct Case
    {
        int key;
        std::string name;
        std::string message; // empty: passes
    };
    // Names are compared without outer blanks and without regard to case: " BONDS" in group 7
    // meets "Bonds" of group 2. Group 2 itself may be called "bonds", because a record does not
    // collide with its own key. The reserved names are refused for new and stored groups alike.
    const Case cases[] = {
        {-1, "   ", "Please complete all required fields."},
        {-1, "All MIVO classes", "Invalid name for the selected class group."},
        {-1, "  all mivo CLASSES ", "Invalid name for the selected class group."},
        {-1, russian, "Invalid name for the selected class group."},
        {7, russianLower, "Invalid name for the selected class group."},
        {-1, "bonds", "This value is already in use."},
        {7, " BONDS", "This value is already in use."},
        {2, "bonds", ""},
        {-1, "Metals", ""},
    };
    CDlgGroupClasses& panel = Panel();
    for (const Case& c : cases)
    {
        // Class 10 is always ticked, so the check on classes passes and the name alone decides.
        // The name is typed after showing, because showing fills the field from the record.
        Show(Group(c.key, "", {10}));
        SetWindowTextA(Item(CDlgGroupClasses::IDC_NAME), c.name.c_str());
        EXPECT_EQ(panel.CheckInputFields(1) != 0, c.message.empty()) << c.name;
        // One panel serves all the cases, so a passing name also has to clear the message the case
        // before it left.
        EXPECT_EQ(Label(), c.message) << c.name;
    }
}

TEST_F(ClassGroupsModel, UnderAFilterAllChecksTheShownRowsAndTheCounterCountsTheSet)
{
    CDlgGroupClasses& panel = Panel();
    Show(Group(4, "Mixed", {10, 13}));
    EXPECT_EQ(Checked(), (std::vector<int>{10, 13}));
    EXPECT_EQ(Text(Item(CDlgGroupClasses::IDC_COUNT)), "Classes selected: 2");
    EXPECT_FALSE(IsWindowEnabled(Item(CDlgGroupClasses::IDC_FILTER_CLEAR)));

    // Typing quickly refills the list once, 750 ms after the last key.
    HWND filter = Item(CDlgGroupClasses::IDC_FILTER);
    // The filter field takes the focus here so that the check after the refill can show the refill
    // does not steal it from someone still typing.
    SetFocus(filter);
    win32ui::input::Type(filter, "ex");
    PumpMessages();
    EXPECT_TRUE(IsWindowEnabled(Item(CDlgGroupClasses::IDC_FILTER_CLEAR)));
    // Counting from the first keys, the "c" comes at 500 ms and the row count is read at 1000. A
    // delay that was not restarted would have run out at 750 and left two rows by then. The
    // restarted one ends at 500 + 750 = 1250, which the last step of 250 reaches.
    AdvanceClock(500);
    win32ui::input::Type(filter, "c");
    PumpMessages();
    AdvanceClock(500);
    EXPECT_EQ(RowCodes().size(), 4u) << "the second key restarted the delay";
    AdvanceClock(250);
    // "exc" is in the market "Exchange" of SBR and OTC only.
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"SBR", "OTC"}));
    EXPECT_EQ(GetFocus(), filter);

    ClickButton(CDlgGroupClasses::IDC_CHECK_ALL);
    // Checking all adds the two shown rows, 10 and 12, to the set {10, 13}. The set and not the
    // list is the source for saving, so 13 survives without a row.
    EXPECT_EQ(panel.WorkingRecord().Members, (std::set<int>{10, 12, 13})) << "the hidden BND stays in";
    EXPECT_EQ(Text(Item(CDlgGroupClasses::IDC_COUNT)), "Classes selected: 3");
    ClickButton(CDlgGroupClasses::IDC_CHECK_NONE);
    // Unchecking works on the shown rows as well: 10 and 12 leave, the hidden 13 stays, and the
    // counter says 1 although no visible row is ticked.
    EXPECT_EQ(panel.WorkingRecord().Members, (std::set<int>{13}));
    EXPECT_EQ(Text(Item(CDlgGroupClasses::IDC_COUNT)), "Classes selected: 1");

    ClickButton(CDlgGroupClasses::IDC_FILTER_CLEAR);
    AdvanceClock(750);
    EXPECT_EQ(RowCodes().size(), 4u);
    // After the refill the ticks are put back from the working set, so BND returns with its mark.
    EXPECT_EQ(Checked(), (std::vector<int>{13}));
}

TEST_F(ClassGroupsModel, TheAllClassesGroup)
{
    // Group 5, with a key but without name and members, is the stored all-classes group. While it
    // exists, the mode is closed to every other record shown below.
    LoadGroups({Group(2, "Bonds", {13}), Group(5, "", {})});
    CDlgGroupClasses& panel = Panel();

    // Another group may not become the all-classes group.
    Show(Group(2, "Bonds", {13}));
    EXPECT_FALSE(IsWindowEnabled(Item(CDlgGroupClasses::IDC_ALL_CLASSES)));
    Show(Group(-1, "", {}));
    EXPECT_FALSE(IsWindowEnabled(Item(CDlgGroupClasses::IDC_ALL_CLASSES))) << "nor a new one";

    Show(Group(5, "", {}));
    // The group that already stands for all classes keeps the choice, otherwise it could not be
    // switched away and back.
    EXPECT_TRUE(IsWindowEnabled(Item(CDlgGroupClasses::IDC_ALL_CLASSES)));
    EXPECT_EQ(IsDlgButtonChecked(panel.GetHwnd(), CDlgGroupClasses::IDC_ALL_CLASSES), BST_CHECKED);
    EXPECT_EQ(Text(Item(CDlgGroupClasses::IDC_NAME)), "All MIVO classes");
    for (int id : {CDlgGroupClasses::IDC_NAME, CDlgGroupClasses::IDC_FILTER, CDlgGroupClasses::IDC_LIST,
                   CDlgGroupClasses::IDC_CHECK_ALL, CDlgGroupClasses::IDC_VIEW})
        EXPECT_FALSE(IsWindowEnabled(Item(id))) << id;
    EXPECT_EQ(static_cast<COLORREF>(GetProperty(List(), -1, -1, ROWVANE_P_BACKCOLOR)),
              CDlgGroupClasses::DISABLED_LIST_COLOUR);
    // The field shows a substitute text while the stored name is empty. Reading the form must not
    // take that text for a name, or merely opening the group would count as a change.
    EXPECT_FALSE(Changed());
    // It is saved with an empty name and no classes.
    Mivo::CInfoGroupClasses read = Group(5, "x", {10});
    panel.GetInfoFromFields(static_cast<IDomain*>(&read));
    EXPECT_EQ(read.GroupClassesName, "");
    EXPECT_TRUE(read.Members.empty());
    EXPECT_EQ(panel.CheckInputFields(1), 1);

    // Switching it to selected classes is a change before any class is ticked.
    ChooseMode(CDlgGroupClasses::IDC_SELECTED_CLASSES);
    EXPECT_EQ(Text(Item(CDlgGroupClasses::IDC_NAME)), "") << "the all-classes text goes";
    EXPECT_TRUE(IsWindowEnabled(Item(CDlgGroupClasses::IDC_LIST)));
    // Name and members are empty both before and after the switch, so comparing those two fields
    // would find nothing. The chosen mode has to count in the comparison.
    EXPECT_TRUE(Changed());
    EXPECT_EQ(panel.CheckInputFields(1), 0);
    // Name and classes are both missing now, and the name is the one reported: it is checked
    // first.
    EXPECT_EQ(Label(), "Please complete all required fields.");
    // And back.
    ChooseMode(CDlgGroupClasses::IDC_ALL_CLASSES);
    EXPECT_EQ(Text(Item(CDlgGroupClasses::IDC_NAME)), "All MIVO classes");
    EXPECT_FALSE(IsWindowEnabled(Item(CDlgGroupClasses::IDC_LIST)));
}

TEST_F(ClassGroupsModel, VanishedClassesLeaveTheSetWithoutAChange)
{
    CDlgGroupClasses& panel = Panel();
    Show(Group(4, "Mixed", {10, 20, 99}));
    // Both vanished classes leave the set as the record is shown, not at the time of saving, so
    // the counter and the View text agree with the ticks.
    EXPECT_EQ(panel.WorkingRecord().Members, (std::set<int>{10})) << "disabled 20 and deleted 99 go";
    EXPECT_EQ(Text(Item(CDlgGroupClasses::IDC_COUNT)), "Classes selected: 1");
    // The stored record still lists three classes and the working set has one. That difference
    // comes from the catalog and not from the user, so it must not raise a question about unsaved
    // changes.
    EXPECT_FALSE(Changed());

    // A stored group whose classes are all gone stays in selected mode and
    // cannot be saved before a class is chosen.
    Show(Group(6, "Gone", {98, 99}));
    // The cleaned set is empty here, as it is for an all-classes group. The mode therefore must
    // not be derived from the cleaned set, or saving would widen the group to every class.
    EXPECT_EQ(IsDlgButtonChecked(panel.GetHwnd(), CDlgGroupClasses::IDC_SELECTED_CLASSES), BST_CHECKED);
    EXPECT_TRUE(Checked().empty());
    EXPECT_EQ(panel.CheckInputFields(1), 0);
    EXPECT_EQ(Label(), "At least one class must be selected.");

    // A class leaving the classes catalog leaves the shown set.
    Show(Group(4, "Mixed", {10, 11}));
    LoadClasses({Class(10, "SBR", "Shares", "Exchange"), Class(12, "OTC", "Over the counter", "Exchange")});
    // The panel reads the reloaded catalog again: FUT and BND lose their rows, and 11 drops out of
    // {10, 11}.
    panel.UpdateData(1);
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"SBR", "OTC"}));
    EXPECT_EQ(panel.WorkingRecord().Members, (std::set<int>{10}));
    EXPECT_EQ(Checked(), (std::vector<int>{10}));
}

TEST_F(ClassGroupsModel, ViewListsTheCodesInIdentifierOrder)
{
    CDlgGroupClasses& panel = Panel();
    // The identifiers are given out of order, with 99 unknown. The text follows the identifiers
    // 10, 12, 13 and not the alphabet, which would put BND first.
    Show(Group(4, "Mixed", {13, 10, 12, 99}));
    EXPECT_EQ(panel.ClassCodesText(), "SBR, OTC, BND");
    std::string shown;
    std::string caption;
    // The command does not return while the modal window is open, so the second argument holds the
    // step that runs inside it. That step has to end the dialog, or the test would hang. It copies
    // the texts out because the window is gone once the call returns.
    win32ui::testing::RunModal(
        [&]()
        {
            return SendMessageA(panel.GetHwnd(), WM_COMMAND, MAKEWPARAM(CDlgGroupClasses::IDC_VIEW, BN_CLICKED),
                                reinterpret_cast<LPARAM>(Item(CDlgGroupClasses::IDC_VIEW)));
        },
        {[&](HWND modal)
         {
             caption = Text(modal);
             shown = Text(GetDlgItem(modal, CDlgShowSecClasses::IDC_TEXT));
             EndDialog(modal, IDOK);
         }});
    EXPECT_EQ(caption, "MIVO classes");
    EXPECT_EQ(shown, "SBR, OTC, BND");
}

TEST_F(ClassGroupsModel, TheFooterSitsBelowTheLinksAndActsAsThePanel)
{
    CDlgGroupClasses& panel = Panel();
    RECT main{}, links{}, footer{}, whole{};
    GetWindowRect(panel.LinksPanel().GetHwnd(), &links);
    GetWindowRect(panel.Footer().GetHwnd(), &footer);
    GetClientRect(panel.GetHwnd(), &whole);
    GetWindowRect(panel.GetHwnd(), &main);
    // Vertical dialog units are eighths of the font's base height, here 13 pixels: 406 * 13 / 8 is
    // 659 in whole numbers and 659.75 exactly. The tolerance of 1 covers either rounding.
    EXPECT_NEAR(links.top - main.top, 406 * 13 / 8, 1) << "the links panel starts below the main dialog";
    EXPECT_EQ(footer.top, links.bottom);
    // The panel's client area has to end exactly where the footer does; a shorter one would cut
    // off the buttons.
    EXPECT_EQ(whole.bottom, footer.bottom - main.top);
    EXPECT_EQ(GetParent(Item(korrin::edit::IDC_SAVE)), panel.Footer().GetHwnd());
    EXPECT_EQ(Text(Item(korrin::edit::IDC_SAVE)), "Save");
    EXPECT_EQ(Text(Item(korrin::edit::IDC_CANCEL)), "Cancel");

    // Cancel in the footer is the panel's: the shown record comes back.
    const Mivo::CInfoGroupClasses stored = Group(4, "Mixed", {10});
    Show(stored);
    SetWindowTextA(Item(CDlgGroupClasses::IDC_NAME), "Renamed");
    // The button belongs to the footer, so this passes only if the footer hands its commands on to
    // the panel.
    ClickButton(korrin::edit::IDC_CANCEL);
    EXPECT_EQ(Text(Item(CDlgGroupClasses::IDC_NAME)), "Mixed");
}

// ---------------------------------------------------------------- catalog

TEST_F(ClassGroupsModel, TheCatalogsQueries)
{
    Mivo::CInfoGroupClasses bound = Group(7, "Shares", {10, 11});
    bound.GroupLinks.Saved = {LinkTo(31, 1)};
    // Calendar 32 sits in the list of pending inserts, to show that a link not saved yet does not
    // bind a calendar.
    bound.GroupLinks.ToInsert = {LinkTo(32, 2)};
    Mivo::CInfoGroupClasses all = Group(5, "", {});
    all.GroupLinks.Saved = {LinkTo(33, 3)};
    // Group 7 is loaded before group 2, and groups 5 and 9 both look like the all-classes one. The
    // order of the answers below thus comes from the keys.
    LoadGroups({bound, Group(2, "Bonds", {11, 13}), all, Group(9, "", {})});

    std::vector<int> holding;
    for (const auto* group : m_groups->GroupsWithClass(11))
        holding.push_back(group->GroupClassesId);
    // The groups come by ascending key. The all-classes groups are left out although they cover
    // class 11 as well: the query answers from the member sets alone.
    EXPECT_EQ(holding, (std::vector<int>{2, 7}));
    EXPECT_TRUE(m_groups->GroupsWithClass(12).empty());

    EXPECT_TRUE(m_groups->IsCalendarBound(31));
    EXPECT_TRUE(m_groups->IsCalendarBound(33));
    EXPECT_FALSE(m_groups->IsCalendarBound(32)) << "only the first binding list binds";
    ASSERT_NE(m_groups->FindAllClassesGroup(), nullptr);
    // Of the two candidates, 5 and 9, the one with the lower key is returned.
    EXPECT_EQ(m_groups->FindAllClassesGroup()->GroupClassesId, 5);

    struct TypeCase
    {
        int type;
        bool answer;
    };
    for (const TypeCase& c : {TypeCase{1, true}, TypeCase{70, false}, TypeCase{71, false}, TypeCase{2, false}})
        EXPECT_EQ(m_groups->IsCatalogType(c.type), c.answer) << c.type;

    // Nothing held, nothing sent: false.
    EXPECT_FALSE(m_groups->RemoveClassFromGroups(12));
}

TEST_F(ClassGroupsModel, CellsAndOrder)
{
    // The key and the group's name; no table without a place to put it.
    _COLUMN_PARAM* columns = nullptr;
    EXPECT_EQ(m_groups->GetColumnParams(nullptr), 0);
    // Stops on any other count, because the entries are read through the returned pointer next.
    ASSERT_EQ(m_groups->GetColumnParams(&columns), 2);
    EXPECT_EQ(columns[0].textId, 0);
    EXPECT_EQ(columns[1].textId, 30102);
    EXPECT_EQ(columns[1].width, 200);

    const Mivo::CInfoGroupClasses named = Group(2, "Bonds", {13});
    const Mivo::CInfoGroupClasses all = Group(5, "", {});
    const Mivo::CInfoGroupClasses fresh = Group(-1, "New", {10});
    struct CellCase
    {
        const Mivo::CInfoGroupClasses* group;
        int column;
        unsigned size;
        std::string text;
    };
    // The all-classes group shows its substitute text, cut to "All" when the size is 4, as the
    // terminator takes one place. A group with the key -1 shows nothing even though it has a name.
    const CellCase cells[] = {
        {&named, 1, 64, "Bonds"}, {&all, 1, 64, "All MIVO classes"},
        {&all, 1, 4, "All"},      {&fresh, 1, 64, ""},
        {&named, 0, 64, ""},      {nullptr, 1, 64, ""},
    };
    for (const CellCase& c : cells)
    {
        // Filled beforehand, so the empty results show that the cell was really cleared.
        char buffer[64] = "junk";
        EXPECT_EQ(m_groups->GetCellData(c.group, c.column, buffer, c.size), 0);
        EXPECT_EQ(std::string(buffer), c.text);
    }

    const Mivo::CInfoGroupClasses low = Group(-5, "", {});
    const Mivo::CInfoGroupClasses high = Group(INT_MAX, "", {});
    auto at = [](const Mivo::CInfoGroupClasses* group) { return reinterpret_cast<long>(group); };
    EXPECT_EQ(m_groups->CompareRows(0, 0, 0, nullptr), -1);
    EXPECT_EQ(m_groups->CompareRows(0, at(&named), 0, nullptr), -1);
    EXPECT_EQ(m_groups->CompareRows(at(&named), 0, 0, nullptr), 1);
    // Keys decide, 2 before 5.
    EXPECT_LT(m_groups->CompareRows(at(&named), at(&all), 0, nullptr), 0);
    // Subtracting would overflow: INT_MAX + 5 wraps to -2147483644 and would put the higher key
    // first.
    EXPECT_GT(m_groups->CompareRows(at(&high), at(&low), 0, nullptr), 0) << "no overflow";
    // A record compared with itself gives 0, unlike two null rows, which give -1.
    EXPECT_EQ(m_groups->CompareRows(at(&all), at(&all), 0, nullptr), 0);
}

TEST_F(ClassGroupsModel, TheDeleteQuestionNamesTheAllClassesGroup)
{
    LoadGroups({Group(5, "", {})});
    ASSERT_TRUE(template_test::ShowInHost(*m_groups, host));
    m_groups->Fill();
    HWND list = m_groups->ListWindow();
    ASSERT_NE(list, nullptr);
    char cell[64] = {};
    // In the list the name stands in column 0, while GetCellData above knows it as column 1; the
    // two numberings must not be mixed up.
    GetCellText(list, GetNFixedRows(list), 0, cell, sizeof cell);
    EXPECT_STREQ(cell, "All MIVO classes");
    // The question has to use the substitute text, since the stored name is empty and would leave
    // a gap in the sentence. The answer No must keep the group, as the size check below shows.
    ExpectMessageBox(IDNO, "Attention!", "Do you really want to remove All MIVO classes?");
    m_groups->OnRowDelete(GetNFixedRows(list));
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    EXPECT_EQ(m_groups->GetObjectsMap().size(), 1u);

    // The panel is the group panel, made once.
    auto* panel = dynamic_cast<CDlgGroupClasses*>(m_groups->GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(m_groups->GetDlgEdit(), panel);
}

TEST_F(ClassGroupsModel, AReplyMergesTheBindingListsIntoTheFirst)
{
    for (const std::string function : {"UpdateTable", "InsertIntoTable"})
    {
        // No groups are loaded, so the record under key 7 comes from the reply alone, for an
        // update too. The insert carries -1 and gets 7 from the reply, which replaces the record
        // of the first round.
        Mivo::CInfoGroupClasses group = Group(function == "UpdateTable" ? 7 : -1, "Shares", {10});
        // Every list holds another calendar, so the result tells where each link went: 1 from the
        // saved list, then 2 from the updates and 3 from the inserts. Calendar 4, marked for
        // deletion, must be missing.
        group.GroupLinks.Saved = {LinkTo(1, 11)};
        group.GroupLinks.ToUpdate = {LinkTo(2, 12)};
        group.GroupLinks.ToInsert = {LinkTo(3, 13)};
        group.GroupLinks.ToDelete = {LinkTo(4, 14)};
        CDomainRequestInfo reply(70, "MIVO", function, CCatalogGroupClasses::TABLE_NAME,
                                 static_cast<const ICatalog*>(m_groups));
        reply.SetNewRowID(7);
        reply.SetData(static_cast<const IDomain*>(&group));
        m_groups->OnModifyReply(&reply);
        const auto found = m_groups->GetObjectsMap().find(7);
        // Ends the test before the next line would dereference the end iterator.
        ASSERT_NE(found, m_groups->GetObjectsMap().end()) << function;
        const Mivo::Links& links = found->second.GroupLinks;
        std::vector<int> calendars;
        for (const Mivo::Link& link : links.Saved)
            calendars.push_back(link.CalendarId);
        EXPECT_EQ(calendars, (std::vector<int>{1, 2, 3})) << function;
        EXPECT_TRUE(links.ToUpdate.empty() && links.ToInsert.empty() && links.ToDelete.empty()) << function;
    }
}

// ------------------------------------------------------- the class panel

TEST_F(ClassGroupsModel, TheClassesCatalogEditsThroughTheClassPanel)
{
    using Shown = classes_test::Listed<CCatalogMivoClass>;
    // The test owns this catalog itself because it destroys it halfway through. It is separate
    // from the classes catalog the fixture holds, and has to be added to the plug-in and removed
    // again by hand.
    auto classes = std::make_unique<Shown>(m_info, false);
    plugin.AddCatalog(classes.get());
    EXPECT_EQ(classes->GetDlgEdit(), nullptr) << "no window, no panel";
    ASSERT_TRUE(template_test::ShowInHost(*classes, host));
    Rows rows;
    ClassRow(rows, Class(10, "SBR", "Shares", "Exchange"));
    ASSERT_TRUE(refcat_test::Load(*classes, rows));
    classes->Fill();
    auto* panel = dynamic_cast<CDlgMivoClass*>(classes->GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(classes->GetDlgEdit(), panel) << "made once";

    // Editing works on the selected record, so the selection has to come first.
    classes->SetSelectedObject(&classes->GetRecords().at(10), 0);
    classes->OnRowEdit(false);
    EXPECT_EQ(panel->ItemText(CDlgMivoClass::IDC_CODE), "SBR");
    // Without the edit right the switch only tells that nothing is saved.
    ExpectMessageBox(IDOK, "Attention!");
    classes->OnRowAdd();
    EXPECT_EQ(panel->ItemText(CDlgMivoClass::IDC_CODE), "");

    // The catalog goes while its panel shows a record with the focus in a
    // field, as a closed window does: the field's last notice still reaches
    // a whole catalog.
    SetFocus(panel->Item(CDlgMivoClass::IDC_CODE));
    // The catalog leaves the plug-in before it is destroyed, so the plug-in is not left with a
    // pointer to a dead object. Pumping afterwards delivers messages still queued from the closing
    // window.
    plugin.RemoveCatalog(classes.get());
    classes.reset();
    PumpMessages();
}

TEST_F(ClassGroupsModel, TheNameColumnSpeaksTheThreadsLanguageAndTheCounterItsColour)
{
    struct Case
    {
        LCID locale;
        const char* name;
    };
    for (const Case& c : {Case{MAKELCID(1049, SORT_DEFAULT), "ru FUT"}, Case{MAKELCID(1033, SORT_DEFAULT), "Futures"}})
    {
        // The locale is set before the panel is made and filled, and every case builds a new one.
        // Locale 1049 is Russian and takes the "ru " name, 1033 is English.
        SetThreadLocale(c.locale);
        Panel();
        Show(Group(-1, "", {}));
        char name[64] = {};
        GetCellText(List(), GetCurrentIndex(List(), 11), 2, name, sizeof name);
        EXPECT_STREQ(name, c.name);
    }
    // The locale belongs to the thread and outlives the test, so it is put to English for whatever
    // runs next.
    SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));

    HDC dc = GetDC(m_panel->GetHwnd());
    // Plays the part of the counter control asking its parent for colours. The handler sets the
    // text colour in the given device context and must return a brush, so the colour is read back
    // from that context before it is released.
    const LRESULT brush = SendMessageA(m_panel->GetHwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(Item(CDlgGroupClasses::IDC_COUNT)));
    EXPECT_NE(brush, 0);
    EXPECT_EQ(GetTextColor(dc), CDlgGroupClasses::COUNT_COLOUR);
    ReleaseDC(m_panel->GetHwnd(), dc);
}
