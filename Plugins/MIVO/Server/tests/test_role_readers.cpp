// Readers of roles and of a user's card on a module object of this process:
// the sub-brokers' role only where sub-brokers exist, class scopes with
// their markers, trade roles, a user's role group, the administrators'
// ids, dates of market rights and plug-in rights by module kind.
#include "MHDX.h"
#include "TMIVODB.h"
#include "VanmoorTestEnv.h"

#include <gtest/gtest.h>

#include <string>

using namespace vanmoortest;

namespace
{
class VanmoorRoleReaders : public ::testing::Test
{
protected:
    VanmoorRoleReaders() : database(folder), log(folder)
    {
        database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE) VALUES (1, 100)");
        database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_LAST_NAME, PERSON_ADDRESS) VALUES "
                      "(1, 1, 'Main', NULL), (2, 1, 'User', NULL), (3, 1, 'Member', NULL), (5, 1, 'Upper', NULL), "
                      "(40, 1, 'Desk', 'addr'), (41, 1, 'Quiet', NULL), (42, 1, 'Gone', NULL)");
        database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR, GROUP_ID) VALUES "
                      "(1, 1, 'q', 'n', 0, NULL), (2, 2, '', 'n', 0, 7), (3, 3, '', 'n', 0, NULL), "
                      "(5, 5, 'Q', 'n', 0, NULL), (40, 40, 'xn', 'n', 1, NULL), (41, 41, NULL, 'n', 1, NULL), "
                      "(42, 42, 'n', 'y', 1, NULL)");
        database.Exec("INSERT INTO dbo.USER_TRADEROLEGROUPS (GROUP_ID, ROLE_ID) VALUES (7, 41), (7, 40)");
        database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (2000, 'desk', 0)");
        database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (2000, 3)");
        database.Exec("INSERT INTO dbo.VENDLE_ADMIN (VENDLE_ID, ADMIN_ID) VALUES (0, 3), (0, 4)");
        database.Exec("INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO, DISABLED) VALUES "
                      "(5, 'C5', 'five', 'n'), (6, 'C6', 'six', 'y')");
        database.Exec("INSERT INTO dbo.ROLE_CLASSES (ROLE_ID, SECURITY_CLASS_ID) VALUES (2000, -1), (2000, 5), "
                      "(2000, 6)");
        database.Exec("INSERT INTO dbo.USER_MARKET_PERM (USER_ID, MARKET_ID, BEGIN_DATE, END_DATE) VALUES "
                      "(2, 10, '2024-03-04 05:06:07', NULL)");
        database.Exec("INSERT INTO dbo.PLUGINS_INFO (module_type, module_id, module_kind) VALUES (1, 1, 0), (1, 2, 1), "
                      "(1, 3, 2)");
        database.Exec("INSERT INTO dbo.USER_PLUGIN_PERMS (USER_ID, module_type, module_id, perm_id, value) VALUES "
                      "(2, 1, 1, 11, 1), (2, 1, 2, 12, 2), (2, 1, 3, 13, 3), (2, 1, 4, 14, 4)");
        // The main administrator sees client modules only. 8 and 9 hold
        // rights without being administrators (no user row): 9 may read
        // the keys, 8 may not.
        database.GrantRights(1, {{131, 1}});
        database.GrantRights(8, {{1, 1}, {101, 3}});
        database.GrantRights(9, {{1, 1}, {104, 1}});
        database.Exec("INSERT INTO dbo.RSA_KEY (PERSON_ID, RSA_KEY_ID, KEY_SECRET, KEY_BITS, KEY_TIME, RSA_KEY, "
                      "KEY_DISABLED) VALUES (2, 'k2', 'n', 256, '2024-05-06 07:08:09', 'A1B2C3', 'n')");
        vanmoorINITIALIZE record(database.WriteInstance("instance.ini"), folder.Write("hestor.ini", "[General]\n"));
        initialized = db.Initialize(record, 7431);
    }

    // The whole reply of a "GetTable" by the main administrator (or the
    // user given).
    std::string Read(const std::string& payload, int user = 1)
    {
        CAlert alert = alerttext::Parse(payload);
        alert.set_begin();
        EXPECT_EQ(db.GetTable(alert, user), 1) << alerttext::Format(alert) << log.Read();
        return alerttext::Format(alert);
    }

    TempFolder folder;
    ModuleDatabase database;
    EventsLog log;
    TMIVODB db;
    bool initialized = false;
};

TEST_F(VanmoorRoleReaders, RolesClassesAndTradeRoles)
{
    ASSERT_TRUE(initialized) << log.Read();
    // Without sub-brokers their role is not listed (1000, 2000 and the
    // three roles of the fixture's own are).
    const std::string roles = Read(R"(["TABLENAME" "ROLES"])");
    EXPECT_NE(roles.find("text \"desk\""), std::string::npos) << roles;
    EXPECT_NE(roles.find("int 1000"), std::string::npos) << roles;
    EXPECT_EQ(roles.find("int 1001"), std::string::npos) << roles;
    EXPECT_NE(roles.find("3: int 5\n"), std::string::npos) << roles;

    // The markers come without texts; a disabled class is left out.
    const std::string classes = Read(R"(["TABLENAME" "ROLE_CLASSES"])");
    EXPECT_NE(classes.find("    1: int 2000\n    2: int -1\n    3: text \"\"\n    4: text \"\"\n"), std::string::npos)
        << classes;
    EXPECT_NE(classes.find("    2: int 5\n    3: text \"C5\"\n    4: text \"five\"\n"), std::string::npos) << classes;
    EXPECT_EQ(classes.find("C6"), std::string::npos) << classes;

    // Trade roles: enabled ones; one by "ReqType" 4 with its news flag.
    EXPECT_NE(Read(R"(["TABLENAME" "ROLE_PERM"])").find("3: int 2\n"), std::string::npos);
    const std::string one = Read(R"(["TABLENAME" "ROLE_PERM"] ["FILTER" "ReqType"] ["FILTERPARAMS" [4 40]])");
    EXPECT_NE(one.find("3: int 1\n"), std::string::npos) << one;
    EXPECT_NE(one.find("text \"Desk\""), std::string::npos) << one;
    EXPECT_NE(one.find("text \"addr\""), std::string::npos) << one;
    EXPECT_NE(one.find("    5: short 1\n"), std::string::npos) << one;
    EXPECT_NE(Read(R"(["TABLENAME" "ROLE_PERM"] ["FILTER" "ReqType"] ["FILTERPARAMS" [4 42]])").find("3: int 0\n"),
              std::string::npos);

    // A user's role group, as one list; none without a user.
    for (const char* payload :
         {R"(["TABLENAME" "TRADE_ROLES"] ["FILTERPARAMS" [["USER_ID" 2]]])", R"(["TABLENAME" "TRADE_ROLES"])"})
    {
        CAlert alert = alerttext::Parse(payload);
        alert.set_begin();
        ASSERT_EQ(db.GetTable(alert, 1), 1);
        Fields fields(alert);
        fields.Text();
        fields.Int();
        EXPECT_EQ(fields.Int(), 0);
        fields.Int();
        Fields list(fields.Nested());
        const unsigned count = list.UInt();
        std::string ids;
        for (unsigned i = 0; i < count; ++i)
            ids += std::to_string(list.Int()) + " ";
        EXPECT_EQ(ids, std::string(payload).find("USER_ID") != std::string::npos ? "40 41 " : "") << payload;
    }
}

TEST_F(VanmoorRoleReaders, KeyTextOnlyForThoseWhoMaySeeTheKeys)
{
    ASSERT_TRUE(initialized) << log.Read();
    const struct
    {
        int user;
        bool shown;
    } cases[] = {{1, true}, {9, true}, {8, false}};
    for (const auto& c : cases)
    {
        const std::string keys = Read(R"(["TABLENAME" "RSA_KEY"])", c.user);
        EXPECT_NE(keys.find("text \"k2\""), std::string::npos) << c.user << "\n" << keys;
        EXPECT_EQ(keys.find("text \"A1B2C3\"") != std::string::npos, c.shown) << c.user << "\n" << keys;
    }
}

TEST_F(VanmoorRoleReaders, AdministratorsIdsAndUserCardRows)
{
    ASSERT_TRUE(initialized) << log.Read();
    // Main administrators (lower-case q only), role members (8 and 9 of
    // the fixture too) and vendle administrators, each once, in order.
    CAlert alert = alerttext::Parse(R"(["TABLENAME" "MIVO.ACTIVE_USERS"] ["FILTER" "GET_ROLE_USERS"])");
    alert.set_begin();
    MHDX request(&db, Operation::GetTable, alert, 1, nullptr);
    ASSERT_TRUE(db.CheckConnection(1, request.connectionName, true));
    ASSERT_TRUE(db.GetRoleUsers(request));
    EXPECT_EQ(request.rowCount, 1);
    Fields list(request.rows);
    const unsigned count = list.UInt();
    std::string ids;
    for (unsigned i = 0; i < count; ++i)
        ids += std::to_string(list.Int()) + " ";
    EXPECT_EQ(ids, "1 3 4 8 9 ");

    // Dates of market rights as day, month, year; none as zeros.
    const std::string markets = Read(R"(["TABLENAME" "USER_MP"] ["FILTER" "USER"] ["FILTERPARAMS" [["USER_ID" 2]]])");
    EXPECT_NE(markets.find("    3: text \"04.03.2024\"\n    4: text \"00.00.0000\"\n"), std::string::npos) << markets;

    // Plug-in rights: client modules (kind 0, a module missing from the
    // catalog counts as one) for an administrator who holds 131 only.
    const std::string plugins = Read(R"(["TABLENAME" "USER_PP"] ["FILTER" "USER"] ["FILTERPARAMS" [["USER_ID" 2]]])");
    EXPECT_NE(plugins.find("3: int 2\n"), std::string::npos) << plugins;
    EXPECT_NE(plugins.find("int 11\n"), std::string::npos) << plugins;
    EXPECT_NE(plugins.find("int 14\n"), std::string::npos) << plugins;
    EXPECT_EQ(plugins.find("int 12\n"), std::string::npos) << plugins;
    EXPECT_EQ(plugins.find("int 13\n"), std::string::npos) << plugins;
}
} // namespace
