// The trade-role picker of the user card on the window model, with a
// stand-in of the card's trade-role table: roles the user holds are not
// offered, conflicting ones are grey, equal names go by identifier, the
// search finds descriptions, and a role the card refuses keeps the picker
// open.
#include "common/pickers/DlgSelectTraderRoles.h"
#include "tests/KorrinTestSupport.h"
#include "tests/DialogStepsSupport.h"

#include <rowvane.h>
#include <win32ui/Presenter.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace korrin_test::dialog_steps;

namespace
{
// The user card's trade-role table as far as the picker asks it: the roles
// the user holds, those conflicting with them, and those whose rights do
// not merge into the user's (refused with the card's error box).
class UserTradeRoles : public TradeRoleChecker
{
public:
    std::set<int> held;
    std::set<int> conflicting;
    std::set<int> refused;
    // The roles passed to CanAddRole in order, accepted or refused; the other two questions leave
    // no trace here.
    std::vector<int> asked;

    bool HasRole(int roleId) const override { return held.count(roleId) != 0; }
    bool IsConflicting(int roleId) const override { return conflicting.count(roleId) != 0; }
    // Notes the question before answering, so refused roles are recorded too. A refusal shows its
    // box over the picker, so a test that fills refused must announce that box beforehand with
    // ExpectMessageBox.
    bool CanAddRole(HWND parent, int roleId) override
    {
        asked.push_back(roleId);
        if (refused.count(roleId) == 0)
            return true;
        MessageBoxA(parent, "The role's rights conflict with the user's rights.", korrin::Text(40554).c_str(),
                    MB_OK | MB_ICONERROR);
        return false;
    }
};

// The description goes into Value, the text the search test looks in beside the name.
Mivo::CInfoRolePerm Role(int id, const std::string& name, const std::string& description)
{
    Mivo::CInfoRolePerm role(id);
    role.RoleId = id;
    role.Name = name;
    role.Value = description;
    return role;
}

constexpr int LIST = CDlgSelectTraderRoles::IDC_LIST;

// Compared as a whole, so one expected list checks order, texts and colours together.
struct Row
{
    std::string id;
    std::string name;
    COLORREF colour;
    bool operator==(const Row& other) const { return id == other.id && name == other.name && colour == other.colour; }
};

// GoogleTest finds this by its name and the type's namespace and uses it in failure messages; the
// colour is in hexadecimal, so grey reads 808080.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << "{" << row.id << ", " << row.name << ", " << std::hex << row.colour << "}";
}

// Stands for a row with no colour set. Black text has the same value, so the two cannot be told
// apart in a Row.
constexpr COLORREF PLAIN = 0;
constexpr COLORREF GREY = RGB(128, 128, 128);

// The rows shown: identifier, name and the text colour set on the row
// (0 for none).
std::vector<Row> Rows(HWND modal)
{
    HWND list = GetDlgItem(modal, LIST);
    std::vector<Row> rows;
    // Starts at 1 because row 0 is the heading.
    for (int row = 1; row < GetNRows(list); ++row)
    {
        char id[32] = {};
        char name[64] = {};
        GetCellText(list, row, 0, id, sizeof id);
        GetCellText(list, row, 1, name, sizeof name);
        // The colour is taken from the name column. It is compared with the "none" value at full
        // width first and only then narrowed to a COLORREF.
        const LONG_PTR colour = GetProperty(list, row, 1, ROWVANE_P_TEXTCOLOR);
        rows.push_back(
            {id, name, colour == static_cast<LONG_PTR>(ROWVANE_COLOR_NONE) ? PLAIN : static_cast<COLORREF>(colour)});
    }
    return rows;
}

// Finds the row by the identifier it displays, so the step does not depend on sorting or
// filtering. The identifier is captured by value, as the step runs later, inside the dialog. A
// role not on show, such as a held one, fails the test.
Step SelectRole(const std::string& id)
{
    return [id](HWND modal)
    {
        HWND list = GetDlgItem(modal, LIST);
        for (int row = 1; row < GetNRows(list); ++row)
        {
            char text[32] = {};
            GetCellText(list, row, 0, text, sizeof text);
            if (id == text)
            {
                SetSelection(list, row, FALSE);
                return;
            }
        }
        ADD_FAILURE() << "no role " << id;
    };
}

class TradeRolePicker : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        m_plugin.StartOffline();
        m_info = m_plugin.GetPluginGlobalInfo();
        // Two roles share the name Trader to test the order of equal names, and each description
        // has words of its own for the search.
        for (const Mivo::CInfoRolePerm& role :
             {Role(1, "Trader", "Trades shares"), Role(2, "Admin", "Runs the desk"), Role(3, "Trader", "Night shift"),
              Role(4, "Viewer", "Reads quotes only"), Role(5, "Broker", "Places client orders")})
            m_roles.emplace(role.PermId, role);
        // Of the five roles, 2 is left out and 4 is grey, so the full list has four rows. A test
        // that needs other sets changes them before it builds its dialog.
        m_checker.held = {2};
        m_checker.conflicting = {4};
    }

    korrin_test::TestMivo m_plugin;
    CGlobalInfo* m_info = nullptr;
    // The dialog gets pointers to the roles and the checker, so both belong to the fixture and
    // outlive it.
    CDlgSelectTraderRoles::RolesMap m_roles;
    UserTradeRoles m_checker;
};

TEST_F(TradeRolePicker, HeldRolesAreAbsentConflictingOnesGreyAndEqualNamesGoByIdentifier)
{
    CDlgSelectTraderRoles dialog(m_info, &m_roles, &m_checker);
    RunModal([&] { return dialog.DoModal(nullptr); }, {[](HWND modal)
                                                       {
                                                           char caption[64] = {};
                                                           GetWindowTextA(modal, caption, sizeof caption);
                                                           EXPECT_STREQ(caption, "User roles list");
                                                           // Sorted by name, then identifier: Trader 1 comes
                                                           // before Trader 3, and Admin is missing because role
                                                           // 2 is held.
                                                           EXPECT_EQ(Rows(modal),
                                                                     (std::vector<Row>{{"5", "Broker", PLAIN},
                                                                                       {"1", "Trader", PLAIN},
                                                                                       {"3", "Trader", PLAIN},
                                                                                       {"4", "Viewer", GREY}}));
                                                           // The first row is selected and may be chosen.
                                                           EXPECT_EQ(GetSelection(GetDlgItem(modal, LIST)), 1);
                                                           EXPECT_TRUE(IsWindowEnabled(GetDlgItem(modal, IDOK)));
                                                       },
                                                       EndWith(IDCANCEL)});
    // Cancel gives no role, although the first row was selected.
    EXPECT_EQ(dialog.GetResult(), -1);
    // CanAddRole is kept for the moment of choosing; filling the list, greying a row and selecting
    // one do not call it.
    EXPECT_TRUE(m_checker.asked.empty());
}

TEST_F(TradeRolePicker, ARefusedRoleKeepsThePickerOpenAndAnAcceptedOneIsTheResult)
{
    // Role 4 is also the conflicting one: a grey row can still be selected and confirmed, and it
    // is the card's answer that stops it.
    m_checker.refused = {4};
    CDlgSelectTraderRoles dialog(m_info, &m_roles, &m_checker);
    // Announced before the dialog runs, because the box appears inside the modal loop.
    ExpectMessageBox(IDOK, "Error adding role");
    const INT_PTR result =
        RunModal([&] { return dialog.DoModal(nullptr); }, {SelectRole("4"), ClickControl(IDOK),
                                                           [](HWND modal)
                                                           {
                                                               // Still open, with the same selection.
                                                               EXPECT_TRUE(IsWindowVisible(modal));
                                                               char id[32] = {};
                                                               HWND list = GetDlgItem(modal, LIST);
                                                               GetCellText(list, GetSelection(list), 0, id, sizeof id);
                                                               EXPECT_STREQ(id, "4");
                                                           },
                                                           SelectRole("3"), ClickControl(IDOK)});
    // The second OK ends the dialog, so the steps need no closing one.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetResult(), 3);
    // One question for each press of OK, and the refusal of 4 does not affect the later 3.
    EXPECT_EQ(m_checker.asked, (std::vector<int>{4, 3}));
}

TEST_F(TradeRolePicker, PartOfADescriptionInLowerCaseFindsTheRoleAndClearShowsAllAgain)
{
    CDlgSelectTraderRoles dialog(m_info, &m_roles, &m_checker);
    // The filter waits 750 ms after typing: at 749 all four rows are still there, and one
    // millisecond later only the match is left. Clear needs no such wait, so the rows are counted
    // right after it.
    RunModal([&] { return dialog.DoModal(nullptr); },
             {TypeInto(CDlgSelectTraderRoles::IDC_SEARCH, "night"), [](HWND) { AdvanceClock(749); },
              [](HWND modal) { EXPECT_EQ(Rows(modal).size(), 4u); }, [](HWND) { AdvanceClock(1); },
              [](HWND modal) {
                  // "night" matches "Night shift" whatever the case; the other Trader has the same
                  // name but not the word.
                  EXPECT_EQ(Rows(modal), (std::vector<Row>{{"3", "Trader", PLAIN}}));
              },
              // A held role is not found by its text either.
              ClickControl(CDlgSelectTraderRoles::IDC_CLEAR), TypeInto(CDlgSelectTraderRoles::IDC_SEARCH, "desk"),
              [](HWND) { AdvanceClock(750); },
              [](HWND modal)
              {
                  // "desk" occurs only in the description of role 2, which is held, so nothing is
                  // left to show or select.
                  EXPECT_TRUE(Rows(modal).empty());
                  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(modal, IDOK)));
              },
              ClickControl(CDlgSelectTraderRoles::IDC_CLEAR), [](HWND modal) { EXPECT_EQ(Rows(modal).size(), 4u); },
              EndWith(IDCANCEL)});
}

TEST_F(TradeRolePicker, AUserWithEveryRoleSeesAnEmptyListAndCannotSelect)
{
    // Replaces the fixture's set before the dialog is built, so no role is left to offer.
    m_checker.held = {1, 2, 3, 4, 5};
    CDlgSelectTraderRoles dialog(m_info, &m_roles, &m_checker);
    const INT_PTR result = RunModal([&] { return dialog.DoModal(nullptr); },
                                    {[](HWND modal)
                                     {
                                         EXPECT_TRUE(Rows(modal).empty());
                                         EXPECT_FALSE(IsWindowEnabled(GetDlgItem(modal, IDOK)));
                                     },
                                     // Enter past the disabled button: no role, nothing asked.
                                     [](HWND modal) { SendMessageA(modal, WM_COMMAND, IDOK, 0); }});
    // OK without a selection still ends the dialog with IDOK, so a caller has to look at GetResult
    // for -1 before using the role.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetResult(), -1);
    EXPECT_TRUE(m_checker.asked.empty());
}

TEST_F(TradeRolePicker, TheResourceModuleIsThePlugInsWhileThePickerLives)
{
    // Kept to put back at the end, since the resource handle is shared by the whole program and
    // later tests rely on it.
    const HINSTANCE original = AfxGetResourceHandle();
    int other = 0;
    // The address of a local variable serves as a handle that differs from any real module's. It
    // is only compared, and no resource may be loaded while it is set.
    const auto before = reinterpret_cast<HINSTANCE>(&other);
    AfxSetResourceHandle(before);
    {
        // The inner block ends the dialog's life before the next check. Building it is enough to
        // switch the module; it is not shown.
        CDlgSelectTraderRoles dialog(m_info, &m_roles, &m_checker);
        EXPECT_EQ(AfxGetResourceHandle(), korrin::PluginModule());
    }
    // Expects the made-up handle, which proves that the dialog puts back what it found and not
    // some fixed module. EXPECT lets the test go on after a failure, so the real handle is
    // restored in either case.
    EXPECT_EQ(AfxGetResourceHandle(), before);
    AfxSetResourceHandle(original);
}
} // namespace
