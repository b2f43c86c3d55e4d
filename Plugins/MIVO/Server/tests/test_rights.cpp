// The administrator and trader checks, their resets, the removal of trade
// roles, the permission-copy check and the sub-broker's users, on a module
// object of this process; and the client-code rules of a sub-broker.
#include "MHDX.h"
#include "TMIVODB.h"
#include "VanmoorTestEnv.h"

#include "Command.h"

#include <gtest/gtest.h>

using namespace vanmoortest;

namespace
{
class VanmoorRights : public ::testing::Test
{
protected:
    VanmoorRights() : database(folder), log(folder)
    {
        database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE) VALUES (1, 100), (2, 200)");
        for (int id = 1; id <= 8; ++id)
        {
            const std::string n = std::to_string(id);
            database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID) VALUES (" + n + ", " + (id <= 6 ? "1" : "2") +
                          ")");
            database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE) VALUES (" + n + ", " + n + ", '" +
                          (id == 1 ? "q" : "") + "')");
        }
        vanmoorINITIALIZE record(database.WriteInstance("instance.ini"), folder.Write("hestor.ini", "[General]\n"));
        initialized = db.Initialize(record, 7401);
    }

    // A request context on the default login.
    struct Request
    {
        explicit Request(TMIVODB& db, int user) : context(&db, Operation::CommandOnTable, alert, user, nullptr)
        {
            db.CheckConnection(user, context.connectionName, true);
        }
        CAlert alert;
        MHDX context;
    };

    TempFolder folder;
    ModuleDatabase database;
    EventsLog log;
    TMIVODB db;
    bool initialized = false;
};

TEST_F(VanmoorRights, ChecksAndResets)
{
    ASSERT_TRUE(initialized);
    database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (2000, 'admins', 1)");
    database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (2000, 2)");
    database.Exec("INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (3, 5, 'C')");
    Request request(db, 1);
    EXPECT_EQ(db.IsUserAdmin(request.context, 1), 1);
    EXPECT_EQ(db.IsUserAdmin(request.context, 2), 1);
    EXPECT_EQ(db.IsUserAdmin(request.context, 3), 0);
    EXPECT_EQ(db.IsUserTrader(request.context, 3), 1);
    EXPECT_EQ(db.IsUserTrader(request.context, 4), 0);
    EXPECT_EQ(static_cast<short>(request.context.sqlResult), 0);

    EXPECT_TRUE(db.ResetAdminPerms(request.context, 1));
    EXPECT_TRUE(db.ResetAdminPerms(request.context, 2));
    EXPECT_EQ(db.IsUserAdmin(request.context, 1), 0);
    EXPECT_EQ(db.IsUserAdmin(request.context, 2), 0);
    EXPECT_TRUE(db.ResetTradePerms(request.context, 3));
    EXPECT_EQ(db.IsUserTrader(request.context, 3), 0);

    // A missing procedure: -1, the code and the connector's error say why.
    database.Exec("DROP FUNCTION dbo.db_is_user_trader");
    EXPECT_EQ(db.IsUserTrader(request.context, 3), -1);
    EXPECT_NE(static_cast<short>(request.context.sqlResult), 0);
    EXPECT_NE(db.GetConnector()->GetError().find("db_is_user_trader"), std::string::npos)
        << db.GetConnector()->GetError();
    database.Exec("DROP FUNCTION dbo.db_reset_user_admin_perms");
    EXPECT_FALSE(db.ResetAdminPerms(request.context, 2));
}

TEST_F(VanmoorRights, TradeRolesAndPermissionCopy)
{
    ASSERT_TRUE(initialized);
    database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (2001, 'a', 1), (2002, 'b', 1), "
                  "(2003, 'all', 1)");
    database.Exec("INSERT INTO dbo.ROLE_CLASSES (ROLE_ID, SECURITY_CLASS_ID) VALUES (2001, 10), (2002, 20), "
                  "(2003, -1)");
    database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (2001, 101, 1), (2002, 101, 2), "
                  "(2003, 101, 4)");
    database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (2001, 2), (2002, 2), (2001, 3), (2003, 3), "
                  "(2003, 4), (2002, 4)");
    std::string login;
    ASSERT_TRUE(db.CheckConnection(1, login, true));
    std::shared_ptr<IConnector::Connection> session = db.GetConnector()->OpenSession(login);
    ASSERT_TRUE(session && !session->IsEmpty());

    const struct
    {
        int user;
        int first;
        int second;
        bool allowed;
    } cases[] = {
        {2, 10, 0, true},                      // values 1 | 2, class of a role
        {2, 20, 10, true},                     // both classes listed
        {2, 10, 30, false},                    // the second class is listed by no role
        {2, 30, 0, false},  {3, 10, 0, false}, // values 1 | 4: no copy right
        {4, 55, 66, true},                     // -1 covers every class; 4 | 2
        {5, 10, 0, false},                     // no roles
    };
    for (const auto& c : cases)
        EXPECT_EQ(db.CheckUserPermForClassCopy(c.user, *session, c.first, c.second), c.allowed)
            << c.user << " " << c.first << " " << c.second;

    // Removing trade roles leaves the user without a group.
    database.Exec("INSERT INTO dbo.USER_TRADEROLEGROUPS (GROUP_ID, ROLE_ID) VALUES (900, 7)");
    database.Exec("UPDATE dbo.USERS SET BEHAVIOR = 1 WHERE USER_ID = 7");
    database.Exec("UPDATE dbo.USERS SET GROUP_ID = 900 WHERE USER_ID = 5");
    EXPECT_EQ(db.DeleteUserRoles(*session, 5), 0);
    EXPECT_EQ(database.Query("SELECT COALESCE(GROUP_ID::text, 'none') FROM dbo.USERS WHERE USER_ID = 5"), "none");
}

TEST_F(VanmoorRights, SubBrokerUsers)
{
    ASSERT_TRUE(initialized);
    // Users 2-6 belong to organisation code 100, 7 and 8 to 200.
    database.Exec("INSERT INTO dbo.USER_SECC_CLIENT (USER_ID, SECURITY_CLASS_ID, CLIENT_CODE) VALUES "
                  "(3, 10, 'X1'), (4, 10, 'AB/7'), (5, 10, 'OUT'), (6, 10, 'IN'), (2, 30, 'Z')");
    database.Exec("INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (3, 10, 't'), "
                  "(4, 10, 'tC'), (5, 10, ''), (6, 10, '')");
    tagSETTING::tagSubBroker record;
    record.OrgCodes = {100};
    record.BrokerCodes = {"AB/"};
    record.ClientCodes = {"IN"};
    std::string login;
    ASSERT_TRUE(db.CheckConnection(1, login, true));

    std::set<int> users;
    db.FillSubBrokerUserID(1, login, record, users);
    // 1 and 2 have no client codes of their own that matter (user 1 none,
    // user 2 a code outside with an empty mode); 3 has mode t; 4 tC keeps;
    // 5 a code outside; 6 a code inside without C.
    EXPECT_EQ(users, (std::set<int>{1, 2, 4, 5}));

    // An administrator whose first role class is -2: every user with a
    // client-code row goes.
    database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (2010, 'r', 1)");
    database.Exec("INSERT INTO dbo.ROLE_CLASSES (ROLE_ID, SECURITY_CLASS_ID) VALUES (2010, -2)");
    database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (2010, 8)");
    users.clear();
    db.FillSubBrokerUserID(8, login, record, users);
    EXPECT_EQ(users, (std::set<int>{1}));
}

TEST(VanmoorSubBroker, ClientCodesOfASubBroker)
{
    tagSETTING::tagSubBroker record;
    record.BrokerCodes = {"AB/", "ABC"};
    record.ClientCodes = {"EXACT"};
    record.ClientRanges = {"ABC/100-ABC/199", "Q_10-Q_20", "NOHYPHEN"};
    const struct
    {
        const char* code;
        bool belongs;
    } cases[] = {
        {"AB", true},      {"ABC123", true},   {"ABC", true},     {"AX", false},
        {"EXACT", true},   {"exact", false},   {"ABC/150", true}, {"ABC/1500", true},
        {"ABC_150", true}, {"XYZ/150", false}, {"ABC/200", true}, {"Q_15", true},
        {"Q_25", false},   {"Q_1x", false},    {"/15", false},    {"Q_", false},
    };
    // "ABC..." codes belong through the broker code already; the ranges are
    // tried without broker codes below.
    for (const auto& c : cases)
        EXPECT_EQ(TMIVODB::ClientCodeOfSubBroker(c.code, record), c.belongs) << c.code;

    tagSETTING::tagSubBroker ranges;
    ranges.ClientRanges = {"ABC/100-ABC/199"};
    const struct
    {
        const char* code;
        bool belongs;
    } byRange[] = {{"ABC/150", true},  {"ABC/1500", true}, {"ABC_150", false},
                   {"XYZ/150", false}, {"ABC/200", false}, {"ABC/099", false}};
    for (const auto& c : byRange)
        EXPECT_EQ(TMIVODB::ClientCodeOfSubBroker(c.code, ranges), c.belongs) << c.code;
}
} // namespace
