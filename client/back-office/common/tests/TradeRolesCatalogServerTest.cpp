// The trade-roles catalog against the real server: rolescat_server_test.sh
// starts hestor on a database of the throwaway cluster with the trade roles
// Broker, Broker1, Broker2, Broker5, Dealers (17), 12, 120, a role named
// "12", two roles that conflict with 12 on class 4 and a role of a role
// group, and runs this with the server's event log in KORRIN_HESTOR_LOG;
// the requests are counted there, the deletes are checked in PostgreSQL by
// the script afterwards. Elsewhere it is skipped.
#include "tests/PanelServerSupport.h"
#include "tests/TradeRolesCatalogTestSupport.h"

#include "common/catalogs/CatalogRolePerm.h"
#include "common/panels/DlgRolePerm.h"

#include "Domain/ChangeNotification.h"

#include "velcore/rights/MyRolePerms.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace korrin_test;
using server_test::Env;
using win32ui::testing::ExpectMessageBox;

namespace
{
// The requests of the function on the table the server has logged so far.
int Logged(const std::string& function, const std::string& table)
{
    std::ifstream log(Env("KORRIN_HESTOR_LOG"));
    const std::string mark = "New Request. Function[" + function + "], TableName[" + table + "],";
    int count = 0;
    for (std::string line; std::getline(log, line);)
        if (line.find(mark) != std::string::npos)
            ++count;
    return count;
}

// The server writes its log beside its work: the count is read again until
// it reaches what is expected, or a few seconds have passed.
int LoggedAtLeast(const std::string& function, const std::string& table, int expected)
{
    int count = Logged(function, table);
    for (int look = 0; count < expected && look < 250; ++look)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        count = Logged(function, table);
    }
    return count;
}

class TradeRolesServer : public PanelServerTest
{
protected:
    void SetUp() override
    {
        if (!Started("ROLESCAT_SERVER_PHASE", "rolescat_server_test.sh"))
            return;
        if (phase != "traderoles")
            GTEST_SKIP() << "another phase";
        PushedAlerts::Install();
        MyRolePerms::Instance().RequestServer();
        info = plugin.GetPluginGlobalInfo();
        Mivo::CInfoRolePerm::m_conflictRolesInfo.Clear();
    }
    void TearDown() override
    {
        for (CCatalogRolePerm* catalog : catalogs)
        {
            plugin.RemoveCatalog(catalog);
            delete catalog;
        }
        catalogs.clear();
        PushedAlerts::Uninstall();
        Mivo::CInfoRolePerm::m_conflictRolesInfo.Clear();
        PanelServerTest::TearDown();
    }

    CCatalogRolePerm* Open()
    {
        auto* catalog = new CCatalogRolePerm(info, false);
        plugin.AddCatalog(catalog);
        catalogs.push_back(catalog);
        return catalog;
    }
    // The pushed alerts until the reply of the function came, each through
    // the plug-in as the program hands them over.
    void Deliver(const std::string& function) { PushedAlerts::DeliverTo(plugin, function); }
    static int RowOf(CCatalogRolePerm& catalog, int id)
    {
        HWND list = catalog.GetTable()->GetListWnd();
        for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
        {
            const auto* role = reinterpret_cast<const Mivo::CInfoRolePerm*>(GetUserDataByCurrentRow(list, row));
            if (role != nullptr && role->PermId == id)
                return row;
        }
        return -1;
    }

    CGlobalInfo* info = nullptr;
    std::vector<CCatalogRolePerm*> catalogs;
};

TEST_F(TradeRolesServer, TheCatalogOnTheServer)
{
    // Two windows ask for the conflicts once; its answer loads the store.
    const int conflictsBefore = Logged("GetTable", "CONFLICT_ROLES_INFO");
    CCatalogRolePerm* first = Open();
    CCatalogRolePerm* second = Open();
    EXPECT_EQ(LoggedAtLeast("GetTable", "CONFLICT_ROLES_INFO", conflictsBefore + 1), conflictsBefore + 1);
    Deliver("GetTable");
    EXPECT_TRUE(Mivo::CInfoRolePerm::m_conflictRolesInfo.IsLoaded());
    second->QueryCatalog(false);
    Deliver("GetTable");
    EXPECT_EQ(LoggedAtLeast("GetTable", "CONFLICT_ROLES_INFO", conflictsBefore + 2), conflictsBefore + 1);

    ASSERT_TRUE(template_test::ShowInHost(*first, host));
    ASSERT_TRUE(first->Requery(first->GetObjectsMap()));
    first->Fill();
    const auto& roles = first->GetObjectsMap();
    ASSERT_EQ(roles.count(17), 1u);
    EXPECT_EQ(roles.at(17).Name, "Dealers");

    // Copy names.
    EXPECT_EQ(korrin::catalog::CopyName("Broker", roles), "Broker3");
    EXPECT_EQ(korrin::catalog::CopyName("Broker1", roles), "Broker11");
    EXPECT_EQ(korrin::catalog::CopyName("Dealers", roles), "Dealers1");
    first->GetTable()->SetSelectedRow(RowOf(*first, 17), 1);
    EXPECT_TRUE(first->IsEnableMenuItem(CCatalogRolePerm::COMMAND_COPY));

    // Finding.
    std::set<int> found;
    first->FindRoles(found, "12", false, true, 2);
    EXPECT_EQ(found, (std::set<int>{12, 31}));

    // The combined rights of two roles without conflict.
    RolesPermsInfo rights;
    const auto answer = first->RequestRolesPermsInfo({12, 5}, rights);
    EXPECT_TRUE(answer.answered);
    EXPECT_TRUE(answer.noConflict);
    ASSERT_EQ(rights.perm.m_classPerms.size(), 2u);
    EXPECT_EQ(rights.perm.m_classPerms.at(4).m_perms, "C");
    EXPECT_EQ(rights.perm.m_classPerms.at(6).m_perms, "st");
    EXPECT_EQ(rights.firm.m_firms.at(4).m_firmId, "F4");
    EXPECT_EQ(rights.news.m_agencies, (std::set<std::string>{"AK"}));
    // Two conflicting roles: answered, with conflict.
    RolesPermsInfo conflicting;
    const auto conflict = first->RequestRolesPermsInfo({12, 50}, conflicting);
    EXPECT_TRUE(conflict.answered);
    EXPECT_FALSE(conflict.noConflict);
    // An empty set asks nothing.
    const int permsBefore = Logged("GetTable", "PERMS_INFO");
    RolesPermsInfo none;
    EXPECT_TRUE(first->RequestRolesPermsInfo({}, none).Accepted());
    EXPECT_EQ(Logged("GetTable", "PERMS_INFO"), permsBefore);

    // The rights panels' import asks the same question, for a user: the
    // roles of the user's group.
    korrin::rights::RolesPermsRequest hook = korrin::rights::SetRolesPermsRequest(nullptr);
    ASSERT_TRUE(static_cast<bool>(hook));
    RolesPermsInfo imported;
    EXPECT_EQ(hook({601}, imported), 0x101);
    EXPECT_EQ(imported.perm.m_classPerms.size(), 2u);
    korrin::rights::SetRolesPermsRequest(hook);

    // The users of the shown role are asked again when a user goes, not
    // when one changes.
    auto* panel = dynamic_cast<CDlgRolePerm*>(first->GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    const int countsBefore = Logged("GetTable", "NUM_USERS_IN_ROLE");
    ASSERT_TRUE(panel->SetInfo(&first->GetObjectsMap().at(12), false));
    const int countsShown = LoggedAtLeast("GetTable", "NUM_USERS_IN_ROLE", countsBefore + 1);
    EXPECT_GT(countsShown, countsBefore);
    ChangeNotification changed("MIVO", ChangeNotification::_UPDATE, "MIVO.USERS", 601, nullptr);
    CCatalogPluginBase::Hub::Instance().Notify("MIVO.USERS", &changed);
    ChangeNotification removed("MIVO", ChangeNotification::_DELETE, "MIVO.USERS", 601, nullptr);
    CCatalogPluginBase::Hub::Instance().Notify("MIVO.USERS", &removed);
    EXPECT_EQ(LoggedAtLeast("GetTable", "NUM_USERS_IN_ROLE", countsShown + 2), countsShown + 1);
    panel->SetInfo(nullptr, false);

    // Deleting role 17.
    const int row17 = RowOf(*first, 17);
    ASSERT_NE(row17, -1);
    ExpectMessageBox(IDYES, "Attention!", "Do you really want to remove this role [17] \"Dealers\"?");
    first->OnRowDelete(row17);
    Deliver("DeleteFromTable");
    EXPECT_EQ(RowOf(*first, 17), -1);
    EXPECT_EQ(first->GetObjectsMap().count(17), 0u);

    // A role of a role group stays, with the server's refusal told.
    ExpectMessageBox(IDYES, "Attention!", "[40] \"Grouped\"");
    ExpectMessageBox(IDOK, "", "Cannot delete this role because it is used in the Users dictionary.");
    first->OnRowDelete(RowOf(*first, 40));
    Deliver("DeleteFromTable");
    EXPECT_NE(RowOf(*first, 40), -1);
    EXPECT_EQ(first->GetObjectsMap().count(40), 1u);
}
} // namespace
