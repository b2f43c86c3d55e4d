// The administrative roles against the real server: adminroles_server_test.sh
// starts hestor and runs this with ADMINROLES_SERVER_PHASE=save; elsewhere
// it is skipped. The catalog reads its four tables, the panel makes a new
// role "Ops" with the administrator as its user, module 1 and right 150 and
// all classes, and the save goes out as the role and its three
// replacements; the script then compares the database's rows with what the
// test printed of the model. A second new "Ops" is refused by the name rule.
#include "rights/tests/RolesServerSupport.h"
#include "tests/CatalogTemplateTestSupport.h"

#include "common/catalogs/CatalogMivoUsers.h"
#include "rights/CatalogUsersRoles.h"
#include "rights/DlgUsersRoles.h"
#include "ServerTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

using namespace korrin_test;
using server_test::Env;
namespace kit = win32ui::testing;

namespace
{
// The user the script names is the one the selection gives.
class ChosenUserPanel : public CDlgUsersRoles
{
public:
    using CDlgUsersRoles::CDlgUsersRoles;
    int chosen = -1;

protected:
    bool ChooseUser(int, int& user) override
    {
        user = chosen;
        return true;
    }
};

class Roles : public CCatalogUsersRoles
{
public:
    using CCatalogUsersRoles::CCatalogUsersRoles;
    CDlgCatalog* GetDlgEdit() override
    {
        if (!ListWindow())
            return nullptr;
        if (!m_dlgEdit)
            m_dlgEdit = new ChosenUserPanel(this, m_request, m_globalInfo);
        return CCatalog::GetDlgEdit();
    }
};

class AdminRolesServer : public RolesServerTest<Roles>
{
protected:
    void SetUp() override
    {
        if (!Started("ADMINROLES_SERVER_PHASE", "adminroles_server_test.sh"))
            return;
        ASSERT_TRUE(OpenCatalog(std::set<int>{}, false));
        ASSERT_TRUE(Load());
    }

    // The panel of a new row under the name, as "Add" shows it.
    void AddRole(const char* name, ChosenUserPanel*& panel)
    {
        catalog->AddRow();
        panel = dynamic_cast<ChosenUserPanel*>(catalog->GetDlgEdit());
        ASSERT_NE(panel, nullptr);
        SetDlgItemTextA(panel->GetHwnd(), CDlgUsersRoles::IDC_NAME, name);
    }

    // The role saved with rights 1 and 150 in full on every class: its
    // three replacements go without waiting, their answers come first.
    void SaveWithFullRights(ChosenUserPanel& panel)
    {
        panel.Model().ChangePerm(1, PERMISSION_LEVEL_MODIFY, true);
        panel.Model().ChangePerm(150, PERMISSION_LEVEL_MODIFY, true);
        panel.OnCommand(CDlgUsersRoles::IDC_ALL_CLASSES, nullptr, BN_CLICKED);
        PushedAlerts::Install();
        ASSERT_EQ(panel.OnSave(), 1);
        EXPECT_EQ(DeliverReplacements(), 3);
    }
};

TEST_F(AdminRolesServer, ANewRoleIsStoredInFourTablesAndItsNameCannotBeTakenAgain)
{
    if (Stopped())
        return;
    const int admin = std::atoi(Env("ADMINROLES_ADMIN_ID").c_str());
    ASSERT_GT(admin, 0);
    ChosenUserPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(AddRole("Ops", panel));
    HWND d = panel->GetHwnd();
    panel->chosen = admin;
    panel->OnCommand(CDlgUsersRoles::IDC_ADD, nullptr, BN_CLICKED);
    ASSERT_EQ(panel->Users(), (std::set<int>{admin}));
    ASSERT_NO_FATAL_FAILURE(SaveWithFullRights(*panel));
    // What the model held, for the script to compare with the database.
    std::printf("MODEL-PERMS 1=3 150=3\n");

    // The role comes back with the reads of a new catalog.
    ASSERT_TRUE(Load());
    const CInfoUsersRole* ops = catalog->FindRoleByName("Ops");
    ASSERT_NE(ops, nullptr);
    EXPECT_EQ(ops->m_users, (std::set<int>{admin}));
    EXPECT_EQ(ops->m_classScope, -1);
    std::printf("ROLE-ID %d\n", ops->m_roleId);

    // The saved role may still be shown; the panel lets go of it unasked.
    ASSERT_TRUE(panel->SetInfo(nullptr, false));
    catalog->AddRow();
    SetDlgItemTextA(d, CDlgUsersRoles::IDC_NAME, "Ops");
    kit::ExpectMessageBox(IDOK, "Error",
                          "Value of field \"Role name\" is incorrect.\r\nUser's role with same name "
                          "aready exist.");
    EXPECT_EQ(panel->OnSave(), 0);

    // The full administrator may add roles: the question comes, and Cancel
    // keeps the new role's edits and adds no second new row.
    const int rows = GetNRows(catalog->GetTable()->GetListWnd());
    kit::ExpectMessageBox(IDCANCEL, "Attention!", "Save changes in table");
    catalog->AddRow();
    EXPECT_EQ(GetNRows(catalog->GetTable()->GetListWnd()), rows);
    char name[64] = {};
    GetDlgItemTextA(d, CDlgUsersRoles::IDC_NAME, name, sizeof name);
    EXPECT_STREQ(name, "Ops");
}

// Two holders of trading rights the script seeded (class rights of their
// own): the one added with Yes and saved loses them, the one added with Yes
// and then cancelled keeps them; the server answers CHECK_TRADE_RIGHTS.
TEST_F(AdminRolesServer, TradingRightsGoOnlyWhenTheRoleWithTheTraderIsSaved)
{
    if (Stopped())
        return;
    const int saved = std::atoi(Env("ADMINROLES_TRADER_SAVED").c_str());
    const int cancelled = std::atoi(Env("ADMINROLES_TRADER_CANCELLED").c_str());
    ASSERT_GT(saved, 0);
    ASSERT_GT(cancelled, 0);
    CPluginMivo* mivo = ThePlugin();
    ASSERT_NE(mivo, nullptr);
    ASSERT_TRUE(mivo->GetUsersCatalog(1)->RequestMissingUsers({saved, cancelled}));
    ASSERT_GT(mivo->SendUserRightsCommand("CHECK_TRADE_RIGHTS", saved), 0);
    ASSERT_GT(mivo->SendUserRightsCommand("CHECK_TRADE_RIGHTS", cancelled), 0);
    const std::string question = "Trading permissions of this user will be removed. Save changes?";

    // A new role with the first trader, saved.
    ChosenUserPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(AddRole("Traders desk", panel));
    panel->chosen = saved;
    kit::ExpectMessageBox(IDYES, "Attention!", question);
    panel->OnCommand(CDlgUsersRoles::IDC_ADD, nullptr, BN_CLICKED);
    EXPECT_EQ(kit::PendingMessageBoxAnswers(), 0u);
    ASSERT_EQ(panel->Users(), (std::set<int>{saved}));
    EXPECT_GT(mivo->SendUserRightsCommand("CHECK_TRADE_RIGHTS", saved), 0) << "nothing is reset before the save";
    ASSERT_NO_FATAL_FAILURE(SaveWithFullRights(*panel));
    EXPECT_EQ(mivo->SendUserRightsCommand("CHECK_TRADE_RIGHTS", saved), 0);

    // The second trader added with Yes, then the edits cancelled.
    ASSERT_TRUE(Load());
    ASSERT_TRUE(panel->SetInfo(nullptr, false));
    catalog->AddRow();
    SetDlgItemTextA(panel->GetHwnd(), CDlgUsersRoles::IDC_NAME, "Night desk");
    panel->chosen = cancelled;
    kit::ExpectMessageBox(IDYES, "Attention!", question);
    panel->OnCommand(CDlgUsersRoles::IDC_ADD, nullptr, BN_CLICKED);
    ASSERT_EQ(panel->Users(), (std::set<int>{cancelled}));
    panel->OnCancel();
    EXPECT_GT(mivo->SendUserRightsCommand("CHECK_TRADE_RIGHTS", cancelled), 0);
}
} // namespace
