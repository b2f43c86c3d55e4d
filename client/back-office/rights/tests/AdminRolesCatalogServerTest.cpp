// The administrative roles catalog against the real server:
// winless_server_test.sh seeds users 5001-5007, the role 5101 held by all
// seven and by 999777, whom the server does not know as a user, and the
// sub-broker role 5102, then runs this with WINLESS_SERVER_PHASE=full as the
// full administrator and with WINLESS_SERVER_PHASE=second as an
// administrator who is not one; elsewhere it is skipped. Afterwards the
// script finds 999777 still among role 5101's holders and the new role
// "Winless scope" in the four tables.
#include "rights/tests/RolesServerSupport.h"

#include <gtest/gtest.h>

#include <rowvane.h>

#include <string>

using namespace korrin_test;

namespace
{
constexpr int SEVEN = 5101;
constexpr int SUBBROKER = 5102;
constexpr int UNKNOWN_HOLDER = 999777;

class RolesCatalog : public CCatalogUsersRoles
{
public:
    explicit RolesCatalog(CGlobalInfo* info) : CCatalogUsersRoles(info, std::set<int>{}, false) {}

    // The list line of the role, -1 when none shows it.
    int LineOf(int roleId) const
    {
        HWND list = ListWindow();
        for (int line = 0; line < GetNRows(list); ++line)
            if (const auto* role = static_cast<const CInfoUsersRole*>(m_wndTable->GetObjectA(line)))
                if (role->m_roleId == roleId)
                    return line;
        return -1;
    }
    void Select(int line) { m_wndTable->SetSelectedRow(line, 1); }
    const CInfoUsersRole* Find(int roleId) const
    {
        const auto found = m_roles.find(roleId);
        return found != m_roles.end() ? &found->second : nullptr;
    }
};

class AdminRolesCatalogServer : public RolesServerTest<RolesCatalog>
{
protected:
    void SetUp() override
    {
        if (!Started("WINLESS_SERVER_PHASE", "winless_server_test.sh"))
            return;
        ASSERT_TRUE(OpenCatalog());
    }
    // Saves the role as the panel does and hands on the answers of the three
    // replacements; answers how many came.
    int Save(const CInfoUsersRole& role, bool insert)
    {
        PushedAlerts::Install();
        catalog->DlgOnSave(&role, insert);
        return DeliverReplacements();
    }
    std::string Cell(const CInfoUsersRole& role, int column)
    {
        char text[4096] = {};
        catalog->GetCellData(&role, column, text, sizeof text);
        return text;
    }
};

TEST_F(AdminRolesCatalogServer, HoldersTheServerLacksAreKeptOutOfTheTextButSaved)
{
    if (Stopped() || phase != "full")
        GTEST_SKIP() << "the full administrator's phase";
    ASSERT_TRUE(Load());
    const CInfoUsersRole* seven = catalog->Find(SEVEN);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->m_users, (std::set<int>{5001, 5002, 5003, 5004, 5005, 5006, 5007, UNKNOWN_HOLDER}));
    EXPECT_EQ(seven->m_classScope, -1);
    EXPECT_EQ(Cell(*seven, 1), "Seven holders");
    EXPECT_EQ(Cell(*seven, 2), "5001 [Petrov Ivan Ilyich], 5002 [Sidorova Anna], 5003 [Orlov Oleg], "
                               "5004 [Smirnova Maria], 5005 [Kuznetsov Pavel]...");
    EXPECT_TRUE(catalog->IsObjectInFilter(seven, "VASILIEV", nullptr)) << "the 7th holder's last name";
    EXPECT_FALSE(catalog->IsObjectInFilter(seven, "999777", nullptr)) << "an unknown holder is not named";
    const std::string all = catalog->GetUsersText(*seven, CCatalogUsersRoles::USERS_IN_SEARCH);
    EXPECT_EQ(all.find("999777"), std::string::npos);
    EXPECT_NE(all.find("5007 [Vasiliev Oleg]"), std::string::npos) << all;

    // Delete is greyed for the sub-broker role only.
    ASSERT_GE(catalog->LineOf(SUBBROKER), 0);
    catalog->Select(catalog->LineOf(SUBBROKER));
    EXPECT_FALSE(catalog->IsEnableMenuItem(CCatalogUsersRoles::COMMAND_DELETE));
    catalog->Select(catalog->LineOf(SEVEN));
    EXPECT_TRUE(catalog->IsEnableMenuItem(CCatalogUsersRoles::COMMAND_DELETE));

    // Saved under a new name: the replacement of its holders keeps 999777.
    CInfoUsersRole renamed(*seven);
    renamed.m_roleName = "Seven holders, saved";
    EXPECT_EQ(Save(renamed, false), 3);
    EXPECT_EQ(catalog->Find(SEVEN)->m_roleName, "Seven holders, saved");

    // A new role of all classes: the three replacements carry the number
    // the insert gave it.
    CInfoUsersRole added(CCatalogUsersRoles::NEW_ROLE_ID);
    added.m_roleName = "Winless scope";
    added.m_users = {5001};
    added.m_classScope = -1;
    added.m_perms.emplace(1, UserPermData(CCatalogUsersRoles::NEW_ROLE_ID, 1, 1));
    EXPECT_EQ(Save(added, true), 3);
    const CInfoUsersRole* stored = catalog->FindRoleByName("Winless scope");
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored->m_roleId, CCatalogUsersRoles::NEW_ROLE_ID);
    std::printf("NEW-ROLE-ID %d\n", stored->m_roleId);
}

TEST_F(AdminRolesCatalogServer, AnAdministratorWhoIsNotAFullOneSeesAnEmptyLoadedCatalog)
{
    if (Stopped() || phase != "second")
        GTEST_SKIP() << "the second administrator's phase";
    ASSERT_TRUE(Load());
    EXPECT_TRUE(catalog->Roles().empty());
    EXPECT_EQ(GetNRows(catalog->GetTable()->GetListWnd()) - GetNFixedRows(catalog->GetTable()->GetListWnd()), 0);
}
} // namespace
