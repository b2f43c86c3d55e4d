// The administrative-role panel and the roles catalog on the window model,
// without a server: the name rule, the module check boxes and the classes
// page they open, the warning about modules without rights, the users of a
// sub-broker role, the trading-rights reset that waits for the save, the
// new-row rule and the text filter. What goes over the wire is tested
// against hestor (AdminRolesServerTest).
#include "tests/CatalogTemplateTestSupport.h"

#include "common/catalogs/CatalogMivoUsers.h"
#include "rights/CatalogUsersRoles.h"
#include "rights/DlgUsersRoles.h"
#include "rights/tests/UsersRolesTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <commctrl.h>
#include <rowvane.h>

#include <cstring>
#include <string>
#include <vector>

using win32ui::testing::ExpectMessageBox;

namespace
{
using rights_test::Role;

// The panel with the user choice and the two trading-rights answers of the
// server given by the test; it records the resets it sends.
class ScriptedPanel : public CDlgUsersRoles
{
public:
    using CDlgUsersRoles::CDlgUsersRoles;

    // A refusal returns before the base class runs, so the panel keeps the record it already
    // shows.
    bool SetInfo(const void* row, bool ask) override
    {
        // The answer Cancel gives at the save-or-discard question.
        if (refuse)
            return false;
        return CDlgUsersRoles::SetInfo(row, ask);
    }

    bool refuse = false;
    // The id ChooseUser hands out, and so the one the tests expect in Users(), in resets and in
    // the saved role.
    int chosen = 600;
    // With 1 the panel asks before it adds the user; with -1 the add ends without a question and
    // without the user.
    int tradeAnswer = 0;
    // With 1 the save goes on after the reset; with 0 OnSave gives 0 and no role reaches
    // DlgOnSave.
    int resetAnswer = 1;
    std::vector<int> resets;

protected:
    // Answers at once with no window of its own, so a click on IDC_ADD runs to its end inside the
    // test.
    bool ChooseUser(int, int& user) override
    {
        user = chosen;
        return true;
    }
    int CheckTradeRights(int) override { return tradeAnswer; }
    // The id is recorded before the answer is given, so a refused reset is listed as well.
    int ResetTradeRights(int userId) override
    {
        resets.push_back(userId);
        return resetAnswer;
    }
    // Ids such as 600 and 700 pass although no user record is stored for them.
    bool IsKnownUser(int) const override { return true; }
};

// The catalog with its roles given by the test and the scripted panel; a
// save is recorded instead of sent.
class Roles : public rights_test::StoredRolesCatalog
{
public:
    // The second argument is ignored: the base class gets an empty set and false whatever the
    // caller passes.
    Roles(CGlobalInfo* info, bool) : StoredRolesCatalog(info, std::set<int>{}, false) {}

    // The scripted panel is put into m_dlgEdit before the base class is asked, and only once, so
    // later calls meet the same panel and its recorded resets.
    CDlgCatalog* GetDlgEdit() override
    {
        // Nothing is created while the list window is missing; the caller gets null, which SetUp
        // checks for.
        if (!ListWindow())
            return nullptr;
        if (!m_dlgEdit)
            m_dlgEdit = new ScriptedPanel(this, m_request, m_globalInfo);
        return CCatalog::GetDlgEdit();
    }
    // The row must point to a CInfoUsersRole, as the cast does not check it. A copy is kept, so
    // the tests can read it after the panel has moved to another role. Each call appends to both
    // vectors, so their indexes match as long as they are cleared together.
    void DlgOnSave(const void* row, bool insert) override
    {
        saved.push_back(*static_cast<const CInfoUsersRole*>(row));
        savedAsNew.push_back(insert);
    }
    // Gives null both when there is no panel yet and when the panel is of another type.
    ScriptedPanel* Panel() { return dynamic_cast<ScriptedPanel*>(GetDlgEdit()); }
    // Fixed rows are not counted. -1 means that there is no list window, which keeps it apart from
    // 0, an empty list.
    int ShownRows() const
    {
        HWND list = ListWindow();
        return list ? GetNRows(list) - GetNFixedRows(list) : -1;
    }
    // The row is the list's own number with the fixed rows included, unlike the count ShownRows
    // gives.
    void Select(int row) { m_wndTable->SetSelectedRow(row, 1); }

    std::vector<CInfoUsersRole> saved;
    std::vector<bool> savedAsNew;
};

// Every test starts with an open catalog of four roles and its scripted panel. Most tests hand the
// panel a role of their own through Show; the stored roles are what names, filters and rows are
// checked against.
class AdminRolesDialog : public template_test::OneCatalogTest<template_test::HostedPluginTest, Roles>
{
protected:
    AdminRolesDialog() : OneCatalogTest(900) {}

    // The catalog has to be open before Panel() is called, because GetDlgEdit gives null without a
    // list window. "Ops" and "OPS" differ in letter case only, which the name test needs; role 4
    // has flag 1 and the holder 700, which makes it a sub-broker role.
    void SetUp() override
    {
        HostedPluginTest::SetUp();
        ASSERT_TRUE(OpenCatalog(false));
        catalog->Store({Role(1, "Ops"), Role(2, "Admins"), Role(3, "OPS"), Role(4, "Brokers", 1, {700})});
        panel = catalog->Panel();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->GetHwnd(), nullptr);
    }
    // With false the panel takes the role without asking about unsaved input, so a test can switch
    // roles in the middle. A failed assertion here leaves only this helper; the test body goes on.
    void Show(const CInfoUsersRole& role) { ASSERT_TRUE(panel->SetInfo(&role, false)); }
    void TypeName(const std::string& name)
    {
        SetDlgItemTextA(panel->GetHwnd(), CDlgUsersRoles::IDC_NAME, name.c_str());
    }
    // A control that does not exist counts as disabled.
    bool Enabled(int id) const
    {
        HWND control = panel->Control(id);
        return control != nullptr && IsWindowEnabled(control) != FALSE;
    }
    // Finds the line by the right's number kept in the item's lParam, so the result depends on
    // neither the order of the lines nor their text. -1 means that the right has no line.
    int ModuleLine(int right) const
    {
        HWND list = panel->Control(CDlgUsersRoles::IDC_MODULES);
        for (int line = 0; line < ListView_GetItemCount(list); ++line)
        {
            LVITEMA item{};
            item.mask = LVIF_PARAM;
            item.iItem = line;
            if (ListView_GetItem(list, &item) && item.lParam == right)
                return line;
        }
        return -1;
    }

    // Belongs to the catalog, which keeps it in m_dlgEdit; the fixture only borrows it and must
    // not delete it.
    ScriptedPanel* panel = nullptr;
};

// The id in shown decides how the typed name is judged: NEW_ROLE_ID stands for a role not stored
// yet, any other id for a stored role that may keep its own name.
struct NameCase
{
    const char* name;
    CInfoUsersRole shown;
    std::string typed;
    bool accepted;
};

// Letter case counts when a name is compared with other roles: "admins" passes beside "Admins". A
// stored role is first measured against its own name without regard to case, so role 1 "Ops" may
// become "OPS" even though role 3 is called that.
TEST_F(AdminRolesDialog, ARoleNameMustNotRepeatAnotherRolesExactName)
{
    const NameCase cases[] = {
        {"a new role in another letter case", Role(CCatalogUsersRoles::NEW_ROLE_ID, ""), "admins", true},
        {"a new role with an exact name", Role(CCatalogUsersRoles::NEW_ROLE_ID, ""), "Admins", false},
        {"a new role with a fresh name, blanks around", Role(CCatalogUsersRoles::NEW_ROLE_ID, ""), "  Desk ", true},
        {"an existing role keeps its own name", Role(2, "Admins"), "Admins", true},
        {"an existing role takes another's exact name", Role(2, "Admins"), "Ops", false},
        {"an existing role takes the name that is its own in another case", Role(1, "Ops"), "OPS", true},
    };
    for (const NameCase& c : cases)
    {
        Show(c.shown);
        TypeName(c.typed);
        // The answer is queued before the check runs, because the box opens inside
        // CheckInputFields and waits for it.
        if (!c.accepted)
            ExpectMessageBox(IDOK, "Error",
                             "Value of field \"Role name\" is incorrect.\r\nUser's role with same name "
                             "aready exist.");
        EXPECT_EQ(panel->CheckInputFields(1), c.accepted ? 1 : 0) << c.name;
        // An answer still pending here would mean that the expected box never opened.
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << c.name;
    }
    Show(Role(CCatalogUsersRoles::NEW_ROLE_ID, ""));
    TypeName("   ");
    ExpectMessageBox(IDOK, "Error", "Value of field \"Role name\" is not defined or equal space symbol(s).");
    EXPECT_EQ(panel->CheckInputFields(1), 0);
}

// Value 3 is access (1) and modification (2) together. Taking access away leaves right 1 in the
// map with the value 0, while right 150, a member of module 1, is erased from it.
TEST_F(AdminRolesDialog, UncheckingModuleOneDropsItsRightsAndClosesTheClassesPage)
{
    CInfoUsersRole role = Role(1, "Ops");
    role.m_perms[1] = UserPermData(1, 1, 3);
    role.m_perms[150] = UserPermData(1, 150, 3);
    Show(role);
    EXPECT_TRUE(Enabled(CDlgUsersRoles::IDC_ALL_CLASSES)) << "access to module 1 opens the classes page";
    const int line = ModuleLine(1);
    ASSERT_GE(line, 0);
    HWND modules = panel->Control(CDlgUsersRoles::IDC_MODULES);
    EXPECT_TRUE(ListView_GetCheckState(modules, line));
    // The change is made on the control, as a click would do it; the messages are pumped before
    // the model is read so that anything posted on the way has been handled.
    ListView_SetCheckState(modules, line, FALSE);
    win32ui::testing::PumpMessages();

    // The outer key is the role and the inner one the right; both are 1 here.
    const auto& rights = panel->Model().GetRights().at(1);
    EXPECT_EQ(rights.at(1).GetValue(), 0);
    EXPECT_EQ(rights.count(150), 0u);
    EXPECT_FALSE(Enabled(CDlgUsersRoles::IDC_ALL_CLASSES));
    EXPECT_FALSE(Enabled(CDlgUsersRoles::IDC_CLASSES));
    EXPECT_EQ(panel->SelectedModule(), 1);
    // A right erased from the role may still be listed for the module, but then with the value 0.
    for (const auto& entry : panel->ModuleRights())
        EXPECT_EQ(entry.second.GetValue(), 0) << entry.first;
}

// Value 1 is access alone, and the role holds no other right of module 1, so the module is named.
// The notice does not refuse the input: the check still gives 1. The name is read from UserPerm,
// so a changed module name does not break the test.
TEST_F(AdminRolesDialog, AModuleWithAccessButNoRightIsNamedAndTheSaveGoesOn)
{
    CInfoUsersRole role = Role(1, "Ops");
    role.m_perms[1] = UserPermData(1, 1, 1);
    Show(role);
    const std::string moduleName = UserPerm::GetPermNameById(1);
    ExpectMessageBox(IDOK, "Attention!",
                     "Please note that there are no any enabled permissions for listed modules: " + moduleName + ".");
    EXPECT_EQ(panel->CheckInputFields(1), 1);
}

// Bit 0 of the flags locks the three buttons while the holders stay listed. Role 2 is shown
// afterwards to prove that the lock goes with the role and does not stick to the panel.
TEST_F(AdminRolesDialog, ASubbrokerRoleShowsItsUsersButNoneCanBeChanged)
{
    Show(Role(4, "Brokers", 1, {700}));
    EXPECT_FALSE(Enabled(CDlgUsersRoles::IDC_ADD));
    EXPECT_FALSE(Enabled(CDlgUsersRoles::IDC_REMOVE));
    EXPECT_FALSE(Enabled(CDlgUsersRoles::IDC_CLEAR));
    EXPECT_EQ(panel->Users(), (std::set<int>{700}));
    Show(Role(2, "Admins"));
    EXPECT_TRUE(Enabled(CDlgUsersRoles::IDC_ADD));
}

// The steps share one panel, so each answer stays in force until it is set again. Marks are
// gathered by IDC_ADD, dropped by IDC_CLEAR and turned into resets by OnSave.
TEST_F(AdminRolesDialog, TradingRightsAreResetOnlyWhenTheRoleIsSaved)
{
    // Yes at the question adds and marks; the save resets, once.
    Show(Role(2, "Admins"));
    panel->tradeAnswer = 1;
    ExpectMessageBox(IDYES, "Attention!", "Trading permissions of this user will be removed. Save changes?");
    panel->OnCommand(CDlgUsersRoles::IDC_ADD, nullptr, BN_CLICKED);
    EXPECT_EQ(panel->Users(), (std::set<int>{600}));
    EXPECT_TRUE(panel->resets.empty()) << "nothing is reset before the save";
    EXPECT_EQ(panel->OnSave(), 1);
    EXPECT_EQ(panel->resets, (std::vector<int>{600}));
    ASSERT_EQ(catalog->saved.size(), 1u);
    EXPECT_EQ(catalog->saved[0].m_users, (std::set<int>{600}));

    // No adds nobody; an error answer of the check adds nobody either.
    panel->resets.clear();
    // Role 2 is shown afresh without users, so user 600 of the first step is gone and can be
    // offered again.
    Show(Role(2, "Admins"));
    ExpectMessageBox(IDNO, "Attention!");
    panel->OnCommand(CDlgUsersRoles::IDC_ADD, nullptr, BN_CLICKED);
    // No answer is queued for this add, since a failed check must not lead to the question.
    panel->tradeAnswer = -1;
    panel->OnCommand(CDlgUsersRoles::IDC_ADD, nullptr, BN_CLICKED);
    EXPECT_TRUE(panel->Users().empty());

    // Added, then removed again: nobody is reset.
    panel->tradeAnswer = 1;
    ExpectMessageBox(IDYES, "Attention!");
    panel->OnCommand(CDlgUsersRoles::IDC_ADD, nullptr, BN_CLICKED);
    // Clearing the users has to take the reset mark of user 600 along; otherwise a later save
    // would reset a user who is not in the role.
    panel->OnCommand(CDlgUsersRoles::IDC_CLEAR, nullptr, BN_CLICKED);
    EXPECT_TRUE(panel->MarkedForReset().empty());
    EXPECT_TRUE(panel->resets.empty());

    // A reset the server refuses stops the save; the role stays shown.
    ExpectMessageBox(IDYES, "Attention!");
    panel->OnCommand(CDlgUsersRoles::IDC_ADD, nullptr, BN_CLICKED);
    panel->resetAnswer = 0;
    // The role saved in the first step is still recorded and would hide whether this save went
    // through.
    catalog->saved.clear();
    // Resets come before the save: with the answer 0 for user 600 the panel stops and DlgOnSave is
    // not reached.
    EXPECT_EQ(panel->OnSave(), 0);
    EXPECT_TRUE(catalog->saved.empty());
    EXPECT_NE(panel->GetReqInfo()->GetData(), nullptr);
}

// Both AddRow and Filter first need the panel to let go of its record, so the same refusal stops
// either of them.
TEST_F(AdminRolesDialog, AnAddRefusedByCancelAddsNoRowAndAnEmptyFilterRefillsAll)
{
    // A record must be in the panel first, or there would be nothing for it to keep.
    catalog->Select(1);
    catalog->EditRow(false);
    ASSERT_NE(panel->GetReqInfo()->GetData(), nullptr);
    const int before = catalog->ShownRows();
    panel->refuse = true;
    catalog->AddRow();
    EXPECT_EQ(catalog->ShownRows(), before);
    EXPECT_FALSE(catalog->Filter("", 0)) << "a panel that keeps its record stops the filter";
    panel->refuse = false;

    catalog->AddRow();
    EXPECT_EQ(catalog->ShownRows(), before + 1) << "the new-row line";
    EXPECT_TRUE(panel->IsInsertMode(panel->GetReqInfo()->GetData()));

    // Without the right to add, the new role is dropped with a notice.
    ExpectMessageBox(IDOK, "Attention!");
    // The filter is given in capitals and still finds the role stored as "Admins". The four rows
    // after the empty filter are the stored roles, without the new-row line.
    EXPECT_TRUE(catalog->Filter("ADMINS", 0));
    EXPECT_EQ(catalog->ShownRows(), 1);
    EXPECT_TRUE(catalog->Filter("", 0));
    EXPECT_EQ(catalog->ShownRows(), 4);
    EXPECT_TRUE(catalog->Filter("NOTHING", 0));
    EXPECT_EQ(catalog->ShownRows(), 0);
}

// Seven holders, 700 to 706, against a cell limit of five: 700 to 704 are named and "..." stands
// for the other two. With two holders there are no dots.
TEST_F(AdminRolesDialog, TheUsersCellNamesFiveHoldersAndTheSearchFindsEveryOne)
{
    SetThePlugin(&plugin);
    CCatalogMivoUsers* users = plugin.GetUsersCatalog(1);
    ASSERT_NE(users, nullptr);
    // Empty name parts must leave no extra blanks: user 702 has a last name only and appears as
    // "702 [Sidorov]".
    const char* const names[][3] = {{"Ivanov", "Ivan", ""},    {"Petrova", "Anna", "Olegovna"}, {"Sidorov", "", ""},
                                    {"Smirnova", "Maria", ""}, {"Kuznetsov", "Pavel", ""},      {"Popova", "Olga", ""},
                                    {"Vasiliev", "Oleg", ""}};
    std::set<int> holders;
    for (int i = 0; i < 7; ++i)
    {
        Mivo::CInfoUser user(700 + i);
        std::strcpy(user.Person.Name.LastName, names[i][0]);
        std::strcpy(user.Person.Name.FirstName, names[i][1]);
        std::strcpy(user.Person.Name.MiddleName, names[i][2]);
        users->Store().Put(user.UserId, i, user);
        holders.insert(user.UserId);
    }
    // The store was filled by hand, so the loaded mark has to be set by hand too.
    users->SetDataLoaded(true);
    const CInfoUsersRole seven = Role(9, "Desk", 0, holders);
    EXPECT_EQ(catalog->GetUsersText(seven, CCatalogUsersRoles::USERS_IN_CELL),
              "700 [Ivanov Ivan], 701 [Petrova Anna Olegovna], 702 [Sidorov], 703 [Smirnova Maria], "
              "704 [Kuznetsov Pavel]...");
    EXPECT_EQ(catalog->GetUsersText(Role(10, "Two", 0, {700, 702}), CCatalogUsersRoles::USERS_IN_CELL),
              "700 [Ivanov Ivan], 702 [Sidorov]");
    // VASILIEV is user 706, the seventh holder, whom the shortened cell text does not name.
    EXPECT_TRUE(catalog->IsObjectInFilter(&seven, "VASILIEV", nullptr)) << "the search reads all holders";
    EXPECT_FALSE(catalog->IsObjectInFilter(&seven, "NOBODY", nullptr));
    // A holder the store lacks must be fetched; with no server to ask, the
    // text stays empty rather than naming some of the holders.
    EXPECT_EQ(catalog->GetUsersText(Role(11, "Gone", 0, {700, 799}), CCatalogUsersRoles::USERS_IN_CELL), "");
    // The global pointer must not outlast the plug-in, which belongs to this test.
    SetThePlugin(nullptr);
}

// The filter leaves no row to select, so EditRow gives 0 and the panel receives no record.
TEST_F(AdminRolesDialog, EditingNeedsASelectedRow)
{
    catalog->Filter("NOTHING", 0);
    EXPECT_EQ(catalog->EditRow(true), 0);
    EXPECT_EQ(panel->GetReqInfo()->GetData(), nullptr);
}
} // namespace
