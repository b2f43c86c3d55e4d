// The user filter on a module object of this process, on a seeded database:
// every kind of condition, their intersection, the ids left out, and the
// failures that must fail the whole filter.
#include "MHDX.h"
#include "TMIVODB.h"
#include "VanmoorTestEnv.h"

#include "AlertText.h"
#include "CFilterTask/CFilterTask.h"

#include "Alert.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace vanmoortest;

namespace
{
typedef std::vector<unsigned> Ids;

// The constructor seeds the database, Start connects the module object to it, and Filter turns a
// condition text into a request and runs CFilterProcess on it; Found is the form for tests that
// expect success. Rows changed through database after Start still count, because the filter reads
// them when it runs.
class UserFilter : public ::testing::Test
{
protected:
    UserFilter() : database(folder), log(folder)
    {
        database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (1, 100, 'Firm One')");
        // 1 blocked access server, 2 beta tester, 3 disabled, 4 with
        // messages, archives, service and signature, 5 without letters, 6 a
        // trade role that reads news, 7 of 6's role group, 8 with an
        // upper-case L.
        const struct
        {
            int id;
            // mode and group are pieces of SQL, quoted here or the bare word NULL, so that an
            // empty mode and a missing one stay apart; disabled gets its quotes in the statement.
            // User 1 gives VALUES (1, 1, 'lW', 'n', 0, NULL).
            const char* mode;
            const char* disabled;
            int behavior;
            const char* group;
        } users[] = {{1, "'lW'", "n", 0, "NULL"},    {2, "'z'", "n", 0, "NULL"},  {3, "'P'", "y", 0, "NULL"},
                     {4, "'rsh$Q'", "n", 0, "NULL"}, {5, "NULL", "n", 0, "NULL"}, {6, "'n'", "n", 1, "NULL"},
                     {7, "''", "n", 0, "70"},        {8, "'L'", "n", 0, "NULL"}};
        for (const auto& user : users)
        {
            const std::string n = std::to_string(user.id);
            database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, "
                          "PERSON_LAST_NAME) VALUES (" +
                          n + ", 1, 'First" + n + "', 'Middle" + n + "', 'Last" + n + "')");
            database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR, GROUP_ID) VALUES (" +
                          n + ", " + n + ", " + user.mode + ", '" + user.disabled + "', " +
                          std::to_string(user.behavior) + ", " + user.group + ")");
        }
        // User 7 carries group 70, which leads to role 6. That is how he is found by trade role 6
        // and gets the news right from the 'n' in the mode of user 6.
        database.Exec("INSERT INTO dbo.USER_TRADEROLEGROUPS (GROUP_ID, ROLE_ID) VALUES (70, 6)");
        // ABC starts one code and ends the other, so finding both users takes a match anywhere in
        // the code.
        database.Exec("INSERT INTO dbo.USER_SECC_CLIENT (USER_ID, SECURITY_CLASS_ID, CLIENT_CODE) VALUES "
                      "(1, 1, 'ABC123'), (2, 1, 'XABC')");
        // The row of user -1 holds the value for users without a row of their own. Asking for
        // value 2 therefore finds 1, 5, 6, 7 and 8 by that row and 4 by his own, but not 2, whose
        // own value is 5.
        database.Exec("INSERT INTO dbo.USER_PLUGIN_PERMS (USER_ID, module_type, module_id, perm_id, value) VALUES "
                      "(2, 10, 20, 0, 5), (4, 10, 20, 0, 2), (-1, 10, 20, 0, 2)");
        database.Exec("UPDATE dbo.MIVO_2AUTH_PROVIDERS SET authId = 7 WHERE platformId = 1");
        // An authId of -1 refers to the platform's row, so user 2 counts under 7 and user 1 under
        // his own 3. Users without a row here are found under neither number.
        database.Exec("INSERT INTO dbo.USER_2AUTH_PROVIDERS (userId, platformId, authId) VALUES (1, 1, 3), (2, 1, -1)");
        database.Exec("UPDATE dbo.USERS SET CRYPTO_TYPE = 'openssl', END_DATE = '2030-01-01' WHERE USER_ID = 4");
        database.Exec("UPDATE dbo.USERS SET BEGIN_DATE = '2024-01-02 10:00:00' WHERE USER_ID = 2");
        // Both times are relative to the database's clock, so the case [18 10] finds the same
        // users on whatever day the tests run.
        database.Exec("INSERT INTO dbo.USER_LOGIN_INFO (USER_ID, LAST_LOGIN) VALUES (1, now()), "
                      "(2, now() - interval '30 day')");
        database.Exec("INSERT INTO dbo.USER_LINKS (LINKED_USER_ID, MASTER_USER_ID) VALUES (2, 1)");
    }

    // Must run before Filter, which uses login as its connection name. The ASSERT_ macros return
    // without a value, so this method has to stay void.
    void Start()
    {
        vanmoorINITIALIZE record(database.WriteInstance("instance.ini"), folder.Write("hestor.ini", "[General]\n"));
        ASSERT_TRUE(db.Initialize(record, 7002)) << log.Read();
        ASSERT_TRUE(db.CheckConnection(5, login, true));
    }

    // The filter over the conditions; failed tells a failed filter.
    // conditions: the nested condition alerts in the text form of the
    // tests' alerts.
    bool Filter(const std::string& conditions, Ids& users, bool& failed)
    {
        CAlert reply;
        MHDX request(&db, Operation::GetTable, reply, 5, nullptr);
        request.connectionName = login;
        request.tableName = "MIVO.USERS";
        const std::vector<alerttext::Token> tokens = alerttext::Tokenize(conditions);
        alerttext::AppendFields(tokens, 0, tokens.size(), request.data);
        // The fields have just been written; the read position goes back to the first one before
        // CFilterProcess reads them.
        request.data.set_begin();
        const bool applied = CFilterProcess(request, users, failed);
        // The request ends with this method, so its error text is kept in the fixture. When
        // CFilterProcess throws, this line is not reached and detail keeps its former value.
        detail = request.errorDetail;
        return applied;
    }
    Ids Found(const std::string& conditions)
    {
        Ids users;
        // Starts as true, so that a filter which does not set it is noticed. The checks below are
        // EXPECT_ ones because an ASSERT_ cannot leave a method that returns a value.
        bool failed = true;
        EXPECT_TRUE(Filter(conditions, users, failed));
        EXPECT_FALSE(failed) << detail;
        return users;
    }

    // Members are built in the order of declaration and destroyed in reverse: folder must stay
    // ahead of database and log, which take it in their constructors, and db goes away before all
    // three.
    TempFolder folder;
    ModuleDatabase database;
    EventsLog log;
    TMIVODB db;
    std::string login;
    std::string detail;
};

TEST_F(UserFilter, EveryKindSelectsItsUsers)
{
    Start();
    // Some lists hold more than the case's name tells. [18 10] includes 4, 5, 7 and 8, who have no
    // log-on row at all. The begin date "2024-01-02" with "=" finds user 2 although his time is
    // 10:00, so the day is what is compared. Of two begin dates the first plays no part;
    // intersected, the pair would find nobody.
    const struct
    {
        const char* name;
        const char* conditions;
        Ids expected;
    } cases[] = {
        {"client code contained", R"([1 "ABC" 2])", {1, 2}},
        {"plug-in right of his own", "[2 10 20 5]", {2}},
        {"plug-in right by default", "[2 10 20 2]", {1, 4, 5, 6, 7, 8}},
        {"trade roles", "[3 uint:1 6]", {7}},
        {"no trade roles", "[3 uint:0]", {}},
        {"search text", R"([4 "First2" short:0 short:0])", {2}},
        {"blocked, case-sensitive", "[5 short:1]", {1}},
        {"not blocked, no letters counts", "[5 short:0]", {2, 4, 5, 7, 8}},
        {"beta tester", "[6 short:1]", {2}},
        {"access server", "[7 short:1]", {1}},
        {"terminal API", "[8 short:1]", {}},
        {"messages in", "[9 short:1]", {4}},
        {"messages out", "[10 short:1]", {4}},
        {"archives", "[11 short:1]", {4}},
        {"news through the role group", "[12 short:1]", {7}},
        {"own provider", "[13 3]", {1}},
        {"platform's provider", "[13 7]", {2}},
        {"service user", "[14 short:1]", {4}},
        {"signature and crypto type", R"([15 short:1 "openssl"])", {4}},
        {"no signature", "[15 short:0]", {1, 2, 5, 7, 8}},
        {"begin date", R"([16 ">=" "2024-01-02T00:00:00"])", {2}},
        {"end date", R"([17 "<" "2031-01-01"])", {4}},
        {"both dates", R"([16 "=" "2024-01-02"] [17 "<" "2031-01-01"])", {}},
        {"the later begin date counts", R"([16 "=" "2020-01-01"] [16 "=" "2024-01-02"])", {2}},
        {"last log-on", "[18 10]", {2, 4, 5, 7, 8}},
        {"not linked under a master", "[19]", {1, 4, 5, 6, 7, 8}},
        {"left out only", "[20 uint:2 2 1]", {4, 5, 7, 8}},
        {"two conditions and left out", "[9 short:1] [19] [20 uint:1 8]", {4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Found(c.conditions), c.expected) << c.name;
}

TEST_F(UserFilter, IntersectionAndLeftOutInAnyOrder)
{
    Start();
    // Tasks finding {3, 5, 9} and {1, 5, 9, 12}: two plug-in rights.
    database.Exec("DELETE FROM dbo.USER_PLUGIN_PERMS");
    for (int id : {9, 12})
        database.Exec("INSERT INTO dbo.USERS (USER_ID, MODE, DISABLED, BEHAVIOR) VALUES (" + std::to_string(id) +
                      ", '', 'n', 0)");
    // User 3 was seeded as disabled and would otherwise be missing from the first set.
    database.Exec("UPDATE dbo.USERS SET DISABLED = 'n' WHERE USER_ID = 3");
    database.Exec("INSERT INTO dbo.USER_PLUGIN_PERMS (USER_ID, module_type, module_id, perm_id, value) VALUES "
                  "(3, 1, 1, 0, 1), (5, 1, 1, 0, 1), (9, 1, 1, 0, 1), (1, 1, 2, 0, 1), (5, 1, 2, 0, 1), "
                  "(9, 1, 2, 0, 1), (12, 1, 2, 0, 1)");
    // The two sets share 5 and 9, and leaving out 9 gives {5}. In the third check a single set
    // loses 9 and 3, which are named in falling order.
    EXPECT_EQ(Found("[2 1 1 1] [2 1 2 1] [20 uint:1 9]"), (Ids{5}));
    EXPECT_EQ(Found("[2 1 1 1] [2 1 2 1]"), (Ids{5, 9}));
    EXPECT_EQ(Found("[2 1 1 1] [20 uint:2 9 3]"), (Ids{5}));
    // More conditions than threads at once: all of them count.
    std::string many;
    // These twenty conditions all yield {3, 5, 9}; user 3 drops out of the result only if the
    // twenty-first condition counts too.
    for (int i = 0; i < 20; ++i)
        many += "[2 1 1 1] ";
    EXPECT_EQ(Found(many + "[2 1 2 1]"), (Ids{5, 9}));
}

TEST_F(UserFilter, NoConditionAppliesNoFilter)
{
    Start();
    for (const char* conditions : {"", "[0] [21] [-3]"})
    {
        // Both start with wrong values to show that the call resets them even when it returns
        // false. The return value is what tells "no filter" from "a filter that found nobody".
        Ids users{99};
        bool failed = true;
        EXPECT_FALSE(Filter(conditions, users, failed)) << conditions;
        EXPECT_FALSE(failed);
        EXPECT_TRUE(users.empty());
    }
}

TEST_F(UserFilter, BadConditionsAreRefusedBeforeAnyStatement)
{
    Start();
    // In turn: a missing last field, an operator that is not accepted, a day that does not exist,
    // a word for a date, a statement behind the date, an empty operator after a good condition,
    // and a count of 5 followed by one id.
    const char* cases[] = {
        R"([1 "ABC"])",
        R"([16 "LIKE" "2024-01-01"])",
        R"([16 ">" "2024-02-30"])",
        R"([17 "<" "yesterday"])",
        R"([17 "<" "2024-01-01'; DROP TABLE dbo.USERS; --"])",
        R"([3 uint:1 6] [16 "" "2024-01-01"])",
        "[3 uint:5 6]",
    };
    for (const char* conditions : cases)
    {
        Ids users;
        bool failed = false;
        EXPECT_ANY_THROW(Filter(conditions, users, failed)) << conditions;
    }
    // All eight seeded users are still there, so the DROP TABLE in the date text was not run.
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.USERS"), "8");
}

TEST_F(UserFilter, AFailingTaskFailsTheFilter)
{
    Start();
    database.Exec("DROP FUNCTION dbo.clientcode_filter(varchar, integer)");
    Ids users;
    bool failed = false;
    // [9 short:1] alone finds user 4. With the other task failing, users must be empty and not
    // {4}, since the failed condition might have ruled him out. The return value stays true
    // because a filter was asked for.
    EXPECT_TRUE(Filter(R"([9 short:1] [1 "ABC" 0])", users, failed));
    EXPECT_TRUE(failed);
    EXPECT_TRUE(users.empty());
    EXPECT_NE(detail.find("clientcode_filter"), std::string::npos) << detail;
}
} // namespace
