// The administrative roles catalog on the window model, without a server:
// the role request with and without its key row, the two argument errors,
// "Delete" greyed for a sub-broker role, the loading chain of an
// administrator who is not a full administrator, and the module marks that
// follow the modules other plug-ins register. The four-table chain and the
// saves run against hestor (AdminRolesCatalogServerTest).
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/ModuleCatalogsTestSupport.h"

#include "rights/CatalogUsersRoles.h"
#include "rights/tests/UsersRolesTestSupport.h"

#include "velcore/rights/MyRolePerms.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <rowvane.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using rights_test::Role;

// The catalog with rows the test gives.
class RolesCatalog : public rights_test::StoredRolesCatalog
{
public:
    // The plug-in's registered modules become the model's marks.
    explicit RolesCatalog(CGlobalInfo* info) : StoredRolesCatalog(info, false) {}

    void Select(int row) { m_wndTable->SetSelectedRow(row, 1); }
    int ShownRows() const
    {
        HWND list = ListWindow();
        return list ? GetNRows(list) - GetNFixedRows(list) : -1;
    }
    int FixedRows() const { return GetNFixedRows(ListWindow()); }
};

// The pairs of a request alert's parameters by name, read from the start.
std::vector<std::string> ParameterNames(const CAlert& alert, std::string* function)
{
    CAlert copy(alert.get_data(), alert.get_size());
    std::string database;
    int number = 0;
    CAlert parameters;
    copy >> database >> *function >> number >> parameters;
    std::vector<std::string> names;
    while (parameters.get_fields_count() > 0)
    {
        CAlert pair;
        parameters >> pair;
        std::string name;
        pair >> name;
        names.push_back(name);
    }
    return names;
}

class AdminRolesCatalog : public template_test::HostedPluginTest
{
protected:
    AdminRolesCatalog() : HostedPluginTest(900) {}

    void TearDown() override
    {
        for (RolesCatalog* catalog : catalogs)
        {
            plugin.RemoveCatalog(catalog);
            delete catalog;
        }
        HostedPluginTest::TearDown();
    }
    RolesCatalog* Open(bool show)
    {
        auto* catalog = new RolesCatalog(plugin.GetPluginGlobalInfo());
        catalogs.push_back(catalog);
        plugin.AddCatalog(catalog);
        if (show)
        {
            EXPECT_TRUE(template_test::ShowInHost(*catalog, host));
        }
        return catalog;
    }

    std::vector<RolesCatalog*> catalogs;
};

TEST_F(AdminRolesCatalog, OnlyAnUpdateOfARoleCarriesItsKeyRow)
{
    const struct
    {
        const char* function;
        std::vector<std::string> names;
    } cases[] = {
        {"InsertIntoTable", {"NEWROW", "TABLENAME"}},
        {"UpdateTable", {"NEWROW", "KEYROW", "TABLENAME"}},
    };
    const CInfoUsersRole role = Role(17, "Desk", 1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.function);
        const CAlert alert = CCatalogUsersRoles::BuildRoleAlert("MIVO", c.function, 4711, role);
        std::string function;
        EXPECT_EQ(ParameterNames(alert, &function), c.names);
        EXPECT_EQ(function, c.function);

        CAlert copy(alert.get_data(), alert.get_size());
        std::string database;
        int number = 0;
        CAlert parameters;
        copy >> database >> function >> number >> parameters;
        EXPECT_EQ(database, "MIVO");
        EXPECT_EQ(number, 4711);
        CAlert newRow;
        parameters >> newRow;
        std::string name;
        CAlert row;
        newRow >> name >> row;
        CAlert first;
        CAlert second;
        row >> first >> second;
        std::string field;
        std::string roleName;
        int flags = 0;
        first >> field >> roleName;
        EXPECT_EQ(field + "=" + roleName, "ROLE_NAME=Desk");
        second >> field >> flags;
        EXPECT_EQ(field + "=" + std::to_string(flags), "FLAGS=1");
    }
}

TEST_F(AdminRolesCatalog, ANullRoleAndAnUnknownTableAreArgumentErrors)
{
    RolesCatalog* catalog = Open(false);
    EXPECT_THROW(catalog->SendAlert(nullptr), std::runtime_error);
    const CInfoUsersRole role = Role(17, "Desk");
    try
    {
        catalog->SendAdditionalAlert("ROLES", role);
        ADD_FAILURE() << "no error for the table \"ROLES\"";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ(error.what(), "Invalid tableName parameter value in CCatalogUsersRoles::SendAdditionalAlert.");
    }
}

// Whatever the administrator's rights allow otherwise (the server test has
// a full administrator, for whom the other roles' Delete is enabled).
TEST_F(AdminRolesCatalog, DeleteIsGreyedWhileASubbrokerRoleIsSelected)
{
    RolesCatalog* catalog = Open(true);
    catalog->Store({Role(1, "Ops"), Role(2, "Sub-broker desk", 1), Role(3, "Flags without bit 0", 2)});
    ASSERT_EQ(catalog->ShownRows(), 3);
    const struct
    {
        int row;
        bool subbroker;
    } cases[] = {{0, false}, {1, true}, {2, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.row);
        catalog->Select(catalog->FixedRows() + c.row);
        const bool otherwise = catalog->CCatalog::IsEnableMenuItem(CCatalogUsersRoles::COMMAND_DELETE);
        EXPECT_EQ(catalog->IsEnableMenuItem(CCatalogUsersRoles::COMMAND_DELETE), !c.subbroker && otherwise);
        // Only "Delete" depends on the role.
        EXPECT_EQ(catalog->IsEnableMenuItem(50098), catalog->CCatalog::IsEnableMenuItem(50098));
    }
}

// The rights of the administrator are the process's: once a test has read
// them they stay read. The chain below needs rights not read yet, so it
// runs in a process of its own, started by the test after it.
constexpr const char* ALONE_MARK = "KORRIN_ROLES_ALONE";

class AdminRolesCatalogAlone : public AdminRolesCatalog
{
};

// Without the full administrator's flag the first reply ends the chain: no
// row is read, nothing more is asked, and the catalog counts as loaded.
TEST_F(AdminRolesCatalogAlone, AnAdministratorWhoIsNotAFullAdministratorSeesAnEmptyLoadedCatalog)
{
    if (std::getenv(ALONE_MARK) == nullptr)
        GTEST_SKIP() << "runs only in a process of its own";
    ASSERT_FALSE(MyRolePerms::Instance().IsInitialized()) << "the test needs rights not read yet";
    ASSERT_FALSE(MyRolePerms::Instance().IsTarvel()) << "the test needs an administrator who is not a full one";
    RolesCatalog* catalog = Open(true);
    catalog->Store({Role(9, "Left over")});
    catalog->QueryCatalog(false);
    EXPECT_FALSE(catalog->IsDataLoaded());
    CAlert rows;
    CAlert row;
    row << 1 << std::string("Ops") << 0;
    rows << row;
    CAlert reply(rows.get_data(), rows.get_size());
    CRequestInfo request(33, "MIVO", "GetTable", "ROLES", nullptr);
    EXPECT_TRUE(catalog->OnGetTableReply(&request, reply, 1));
    EXPECT_TRUE(catalog->IsDataLoaded());
    EXPECT_TRUE(catalog->Roles().empty());
    catalog->Fill();
    EXPECT_EQ(catalog->ShownRows(), 0);
}

TEST_F(AdminRolesCatalog, AnAdministratorWhoIsNotAFullAdministratorSeesAnEmptyLoadedCatalog)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    environment.emplace_back(std::string(ALONE_MARK) + "=1");
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = "korrin_tests";
    std::string filter = "--gtest_filter=AdminRolesCatalogAlone.*";
    char* argv[] = {program.data(), filter.data(), nullptr};
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the test in a process of its own failed (its output is above)";
}

TEST_F(AdminRolesCatalog, TheModuleMarksFollowTheModulesOtherPluginsRegister)
{
    plugin.RegisterModule(3);
    RolesCatalog* first = Open(false);
    EXPECT_EQ(first->Model().GetModuleMarks(), (std::set<int>{3})) << "the plug-in's modules at construction";
    RolesCatalog* second = Open(false);
    plugin.RegisterModule(7);
    EXPECT_EQ(first->Model().GetModuleMarks(), (std::set<int>{3, 7}));
    EXPECT_EQ(second->Model().GetModuleMarks(), (std::set<int>{3, 7}));

    // A closed catalog is told nothing more.
    plugin.RemoveCatalog(second);
    delete second;
    catalogs.pop_back();
    plugin.RegisterModule(8);
    EXPECT_EQ(first->Model().GetModuleMarks(), (std::set<int>{3, 7, 8}));

    first->UpdateModuleIds({1});
    EXPECT_EQ(first->Model().GetModuleMarks(), (std::set<int>{1}));
}
// On the test peer with the rights it gives: only a full administrator
// asks for the roles; the server refuses every table to any other, so his
// catalog is empty and loaded without a request and keeps no old row.
class AdminRolesCatalogOnPeer : public modcat_test::ModcatPeer
{
};

TEST_F(AdminRolesCatalogOnPeer, OnlyAFullAdministratorAsksForTheRoles)
{
    const struct
    {
        std::vector<std::string> rights;
        bool asks;
    } cases[] = {
        {{"Admin=1", "SubBroker=0", "1=1", "222=3"}, true},
        {{"Admin=0", "SubBroker=0", "NoRights=1"}, false},
        {{"Admin=0", "SubBroker=0", "1=1", "222=3"}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rights[0] + " " + c.rights.back());
        GiveRights(c.rights);
        ASSERT_TRUE(MyRolePerms::Instance().IsInitialized());
        ASSERT_EQ(MyRolePerms::Instance().IsTarvel(), c.asks);
        // The rights were a round trip: whatever the case before sent came
        // ahead of it, though a worker of the peer's may still be answering
        // it and would count it as this case's asking.
        ASSERT_TRUE(m_server->WaitUntilAnswered(30000));
        {
            std::lock_guard<std::mutex> lock(modcat_test::TablesLock());
            modcat_test::AskedTables().clear();
        }
        auto& catalog = Make<CCatalogUsersRoles>(std::set<int>{}, false);
        ASSERT_TRUE(Show(catalog));
        catalog.QueryCatalog(true);
        std::vector<std::string> asked;
        {
            std::lock_guard<std::mutex> lock(modcat_test::TablesLock());
            asked = modcat_test::AskedTables();
        }
        const bool rolesAsked = std::find(asked.begin(), asked.end(), "ROLES") != asked.end();
        EXPECT_EQ(rolesAsked, c.asks);
        if (!c.asks)
        {
            EXPECT_TRUE(asked.empty()) << "asked: " << testing::PrintToString(asked);
            EXPECT_TRUE(catalog.IsDataLoaded());
            EXPECT_TRUE(catalog.Roles().empty());
            catalog.Fill();
            HWND list = catalog.GetTable()->GetListWnd();
            EXPECT_EQ(GetNRows(list) - GetNFixedRows(list), 0);
        }
        // The case's catalog goes before the next case begins, so that it
        // asks nothing more.
        m_catalogs.Clear(*m_plugin);
    }
}
} // namespace
