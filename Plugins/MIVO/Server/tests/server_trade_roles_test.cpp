// Trade roles over TCP: their groups and conflicts, the writers of trade
// roles, and of users' client codes, plug-in rights, class rights and tags,
// on a real hestor with the real main database module and a seeded
// database of its own. Administrators connect through the client
// connection library. The database is checked with SQL of the test's own;
// where the order of the module's calls matters, the test database logs
// them. Every wait is bounded.
#include "ModifyReply.h"
#include "ServerFixture.h"

#include "Domain/RoleConflicts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <set>
#include <string>
#include <vector>

using namespace vanmoortest;

namespace
{
constexpr char kRefused[] = "sufficient permission to perform this operation";

// The ints of a nested alert, to its end.
std::vector<int> Ints(const CAlert& alert)
{
    std::vector<int> ints;
    Fields fields(alert);
    while (!fields.AtEnd())
        ints.push_back(fields.Int());
    return ints;
}

// The record that follows the six fields of a modify reply.
template <class Record>
Record After(const WireReply& reply)
{
    CAlert data(reply.data.get_data(), reply.data.get_size());
    std::string text;
    int number = 0;
    data >> text >> number >> text >> text >> number >> number;
    Record record;
    record.FromAlert(data);
    return record;
}

class ServerTradeRoles : public ServerFixture
{
protected:
    ServerTradeRoles() : ServerFixture("traderoles")
    {
        // 401 and 404 main administrators; 402 edits users and trade roles of the
        // classes 3, 5 and 6 only; 403 holds no right the writers need.
        AddUser(401, "q");
        AddLogin(401, "main", "pw");
        AddUser(402, "");
        AddLogin(402, "limited", "pw");
        AddUser(403, "");
        AddLogin(403, "weak", "pw");
        AddUser(404, "q");
        AddLogin(404, "main2", "pw");
        // The main administrators hold the writers' rights through a role
        // of every class.
        database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (2001, 'limited', 0), "
                      "(2002, 'weak', 0), (2003, 'main', 0)");
        database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (2001, 1, 1), (2001, 101, 3), "
                      "(2001, 219, 3), (2001, 131, 3), (2002, 1, 1), (2003, 1, 1), (2003, 101, 3), (2003, 219, 3), "
                      "(2003, 131, 3)");
        database.Exec("INSERT INTO dbo.ROLE_CLASSES (ROLE_ID, SECURITY_CLASS_ID) VALUES (2001, 3), (2001, 5), "
                      "(2001, 6), (2003, -1)");
        database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (2001, 402), (2002, 403), (2003, 401), "
                      "(2003, 404)");
        // 410 and 411 (disabled) are users; 3, 5, 7 and 9 trade roles.
        AddUser(410, "");
        AddUser(411, "", "y");
        for (int role : {3, 5, 7, 9})
        {
            AddUser(role, "");
            database.Exec("UPDATE dbo.USERS SET BEHAVIOR = 1 WHERE USER_ID = " + std::to_string(role));
        }
        database.Exec("INSERT INTO dbo.SECURITY_TAGS (TAG_ID, VALUE_TYPE) VALUES (1, 'E'), (2, 'E'), (4, 'B')");
        StartServer();
    }

    std::unique_ptr<Child> Administrator(const std::string& login)
    {
        return DispatchClientInEnglish(PasswordSettings(), login, "pw", number);
    }
    WireReply Modify(Child& client, const std::string& function, const std::string& table, const std::string& rows)
    {
        return WireRequest(client, function, "[\"TABLENAME\" " + alerttext::Quote(table) + "] " + rows, ++number);
    }
    WireReply Read(Child& client, const std::string& table, const std::string& more = std::string())
    {
        return WireRequest(client, "GetTable", "[\"TABLENAME\" " + alerttext::Quote(table) + "] " + more, ++number);
    }
    // A replace request whose rows are alerts of the test's own making.
    WireReply Replace(Child& client, const std::string& table, const CAlert& key, const CAlert& rows, int request)
    {
        CAlert payload;
        payload << TextPair("TABLENAME", table) << Pair("KEYROW", key) << Pair("NEWROW", rows);
        return WireRequest(client, "ReplaceTable", payload, request);
    }
    // The class rights of a trade role on one class, as a request sends them.
    static std::string RoleRights(int role, int classId, const std::string& mode, const std::string& firm)
    {
        const std::string r = std::to_string(role);
        return "[\"KEYROW\" [[\"USER_ID\" " + r + "] [\"IS_TRADE_ROLE\" 1]]] [\"NEWROW\" [[[\"USER_ID\" " + r +
               "] [\"SECURITY_CLASS_ID\" " + std::to_string(classId) + "] [\"MODE\" " + alerttext::Quote(mode) +
               "] [\"FIRM_ID\" " + alerttext::Quote(firm) + "] [\"CLIENT_CODE\" \"\"]]]]";
    }
    void StoreRights(int holder, int classId, const std::string& mode, const std::string& firm)
    {
        const std::string values = std::to_string(holder) + ", " + std::to_string(classId);
        database.Exec("INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (" + values + ", '" +
                      mode + "')");
        database.Exec("INSERT INTO dbo.USER_SECC_FIRM (USER_ID, SECURITY_CLASS_ID, FIRM_ID, CLIENT_CODE) VALUES (" +
                      values + ", '" + firm + "', '')");
    }
    // Group 70 holds the roles 5 and 9; user 410 uses it.
    void GroupOfFiveAndNine()
    {
        database.Exec("INSERT INTO dbo.USER_TRADEROLEGROUPS (GROUP_ID, ROLE_ID) VALUES (70, 5), (70, 9)");
        database.Exec("UPDATE dbo.USERS SET GROUP_ID = 70 WHERE USER_ID = 410");
    }
    // The calls of a database function logged, in order, into
    // public.calls as one text each: the function is renamed and a
    // wrapper of the old name logs the text of its arguments and calls it.
    void LogCalls(const std::string& function, const std::string& types, const std::string& parameters,
                  const std::string& logged, const std::string& arguments)
    {
        database.Exec("CREATE TABLE IF NOT EXISTS public.calls (n serial PRIMARY KEY, call text)");
        database.Exec("GRANT ALL ON public.calls, public.calls_n_seq TO PUBLIC");
        database.Exec("ALTER FUNCTION dbo." + function + "(" + types + ") RENAME TO " + function + "_logged");
        database.Exec("CREATE FUNCTION dbo." + function + "(" + parameters +
                      ") RETURNS void LANGUAGE plpgsql AS $$ BEGIN INSERT INTO public.calls (call) VALUES (" + logged +
                      "); PERFORM dbo." + function + "_logged(" + arguments + "); END; $$");
    }
    std::string Calls() { return database.Query("SELECT string_agg(call, ' ' ORDER BY n) FROM public.calls"); }

    int number = 900;
};

TEST_F(ServerTradeRoles, UsersInRoleAndRecordedConflictsAreRead)
{
    auto main = Administrator("main");
    ASSERT_TRUE(main);
    // A role in no group is used by nobody.
    WireReply reply = Read(*main, "NUM_USERS_IN_ROLE", R"(["FILTER" "ReqType"] ["FILTERPARAMS" [1 5]])");
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    TableReply table(reply.data);
    EXPECT_EQ(table.count, 1);
    EXPECT_EQ(Ints(Fields(table.rowsAlert).Nested()), std::vector<int>{0});

    // In two groups: their users together, disabled ones included.
    database.Exec("INSERT INTO dbo.USER_TRADEROLEGROUPS (GROUP_ID, ROLE_ID) VALUES (70, 9), (71, 9), (71, 3)");
    database.Exec("UPDATE dbo.USERS SET GROUP_ID = 70 WHERE USER_ID = 410");
    database.Exec("UPDATE dbo.USERS SET GROUP_ID = 71 WHERE USER_ID = 411");
    reply = Read(*main, "NUM_USERS_IN_ROLE", R"(["FILTER" "ReqType"] ["FILTERPARAMS" [1 9]])");
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    EXPECT_EQ(Ints(Fields(TableReply(reply.data).rowsAlert).Nested()), std::vector<int>{2});

    // Another request form gets the read error, never its request back.
    for (const char* form :
         {R"(["FILTER" "reqtype"] ["FILTERPARAMS" [1 9]])", R"(["FILTER" "ReqType"] ["FILTERPARAMS" [2 9]])"})
    {
        reply = Read(*main, "NUM_USERS_IN_ROLE", form);
        EXPECT_EQ(reply.errorFlag, 1) << form;
        Fields error(reply.data);
        EXPECT_EQ(error.Text(), "GetTable") << form;
        EXPECT_EQ(error.Text(), "NUM_USERS_IN_ROLE") << form;
        EXPECT_EQ(error.Int(), 4) << form;
    }

    // The recorded pair with its conflicts as they stand: the firms and
    // the letter C differ on class 3. A pair whose roles no longer differ,
    // and one naming no enabled role, are not listed.
    StoreRights(5, 3, "C", "F1");
    StoreRights(9, 3, "", "F2");
    StoreRights(3, 3, "", "F2");
    StoreRights(410, 3, "C", "F9");
    database.Exec("INSERT INTO dbo.USER_TRADEROLESCONFLICTS (ROLE_ID, CONFLICT_ROLE_ID) VALUES (5, 9), (3, 9), "
                  "(3, 410)");
    reply = Read(*main, "CONFLICT_ROLES_INFO");
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    table = TableReply(reply.data);
    EXPECT_EQ(table.count, 1);
    EXPECT_EQ(Ints(Fields(table.rowsAlert).Nested()), (std::vector<int>{1, 5, 9, 1, 3, 2, 2, 0, 3, 0}));

    database.Exec("DELETE FROM dbo.USER_TRADEROLESCONFLICTS");
    reply = Read(*main, "CONFLICT_ROLES_INFO");
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    EXPECT_EQ(Ints(Fields(TableReply(reply.data).rowsAlert).Nested()), std::vector<int>{0});
}

TEST_F(ServerTradeRoles, RoleRightsThatBreakTheirGroupAreRefused)
{
    GroupOfFiveAndNine();
    StoreRights(5, 3, "C", "F1");
    StoreRights(9, 3, "C", "");
    database.Exec("INSERT INTO dbo.USER_TRADEROLESCONFLICTS (ROLE_ID, CONFLICT_ROLE_ID) VALUES (7, 9)");
    auto main = Administrator("main");
    ASSERT_TRUE(main);
    const struct
    {
        int classId;
        const char* mode;
        const char* firm;
        std::vector<int> conflictRoles;
        std::vector<int> uncovered;
    } refused[] = {
        // The letters differ from role 5's on class 3.
        {3, "S", "", {5}, {}},
        // Class 8: no role of the group has a firm there, nor its market.
        {8, "C", "", {}, {8}},
    };
    for (const auto& c : refused)
    {
        const WireReply reply =
            Modify(*main, "ReplaceTable", "USER_SP_SF_ST", RoleRights(9, c.classId, c.mode, c.firm));
        ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
        EXPECT_EQ(ModifyReply(reply.data).result, 0) << c.classId;
        const auto errors = After<Mivo::ErrorSaveRoleInfo>(reply);
        EXPECT_EQ(errors.GetFaildSaveRoleID(), 9);
        ASSERT_EQ(errors.GetConflictGroupColl().size(), 1u) << c.classId;
        const Mivo::GroupError& group = *errors.GetConflictGroupColl().begin();
        EXPECT_EQ(group.GroupId, 70);
        EXPECT_EQ(group.UsersCount, 1);
        EXPECT_EQ(group.UserIDs, std::vector<int>{410});
        EXPECT_EQ(std::vector<int>(group.ConflictRoleIDs.begin(), group.ConflictRoleIDs.end()), c.conflictRoles);
        EXPECT_EQ(std::vector<int>(group.UncoveredFirmIDs.begin(), group.UncoveredFirmIDs.end()), c.uncovered);
        EXPECT_EQ(errors.GetConflictRolesColl().size(), c.conflictRoles.size());
    }
    // Nothing was written, the recorded pairs included.
    EXPECT_EQ(
        database.Query("SELECT string_agg(SECURITY_CLASS_ID || MODE, ',') FROM dbo.USER_SECC_PERM WHERE USER_ID = 9"),
        "3C");
    EXPECT_EQ(database.Query("SELECT string_agg(ROLE_ID || '-' || CONFLICT_ROLE_ID, ',') FROM "
                             "dbo.USER_TRADEROLESCONFLICTS"),
              "7-9");

    // A save that keeps the group whole passes with the role's conflicts
    // outside its groups, which replace its recorded pairs.
    StoreRights(7, 3, "", "F2");
    const WireReply reply = Modify(*main, "ReplaceTable", "USER_SP_SF_ST", RoleRights(9, 3, "C", "F1"));
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    EXPECT_EQ(ModifyReply(reply.data).result, 1);
    const auto conflicts = After<Mivo::ConflictRolesInfo>(reply);
    const auto pairs = conflicts.GetConflictRolesColl(9);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ((*pairs.begin())->GetConflictRolesID(), std::make_pair(7, 9));
    EXPECT_EQ(database.Query("SELECT FIRM_ID FROM dbo.USER_SECC_FIRM WHERE USER_ID = 9"), "F1");
    EXPECT_EQ(database.Query("SELECT string_agg(ROLE_ID || '-' || CONFLICT_ROLE_ID, ',') FROM "
                             "dbo.USER_TRADEROLESCONFLICTS"),
              "7-9");
}

TEST_F(ServerTradeRoles, TwoSavesInOneGroupAtOnceCannotBothPass)
{
    // Each firm alone fits the other role's empty one; both together
    // conflict.
    GroupOfFiveAndNine();
    database.Exec("INSERT INTO dbo.MARKET (MARKET_ID, DEF_FIRM_ID) VALUES (1, 'DEF')");
    database.Exec("INSERT INTO dbo.MARKET_SECURITY_CLASS (MARKET_ID, SECURITY_CLASS_ID) VALUES (1, 3)");
    StoreRights(5, 3, "C", "");
    StoreRights(9, 3, "C", "");
    auto first = Administrator("main");
    auto second = Administrator("main2");
    ASSERT_TRUE(first && second);
    const std::string one = RoleRights(5, 3, "C", "F1");
    const std::string other = RoleRights(9, 3, "C", "F2");
    auto later = std::async(
        std::launch::async,
        [&]() { return WireRequest(*second, "ReplaceTable", "[\"TABLENAME\" \"USER_SP_SF_ST\"] " + other, 5001); });
    const WireReply a = WireRequest(*first, "ReplaceTable", "[\"TABLENAME\" \"USER_SP_SF_ST\"] " + one, 5002);
    const WireReply b = later.get();
    ASSERT_EQ(a.errorFlag, 0) << a.Text();
    ASSERT_EQ(b.errorFlag, 0) << b.Text();
    EXPECT_EQ(ModifyReply(a.data).result + ModifyReply(b.data).result, 1) << a.Text() << b.Text();
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.USER_SECC_FIRM WHERE FIRM_ID <> ''"), "1");
}

TEST_F(ServerTradeRoles, TradeRolesAreCreatedAndGivenToUsers)
{
    auto main = Administrator("main");
    ASSERT_TRUE(main);
    // A new role: its procedure's id comes back; a change keeps it.
    WireReply reply = Modify(*main, "InsertIntoTable", "ROLE_PERM", R"(["NEWROW" [-1 1 "Desk" "" true]])");
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    const int created = ModifyReply(reply.data).recordId;
    EXPECT_EQ(ModifyReply(reply.data).result, 1);
    const std::string id = std::to_string(created);
    EXPECT_EQ(database.Query("SELECT U.BEHAVIOR || '|' || U.MODE || '|' || P.PERSON_LAST_NAME || '|' || "
                             "COALESCE(P.PERSON_ADDRESS, 'null') FROM dbo.USERS AS U JOIN dbo.PERSON AS P ON "
                             "U.PERSON_ID = P.PERSON_ID WHERE U.USER_ID = " +
                             id),
              "1|n|Desk|null");
    reply = Modify(*main, "UpdateTable", "ROLE_PERM", "[\"NEWROW\" [" + id + " 1 \"Desk 2\" \"notes\" false]]");
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    EXPECT_EQ(ModifyReply(reply.data).recordId, created);
    EXPECT_EQ(database.Query("SELECT COALESCE(U.MODE, 'null') || '|' || P.PERSON_LAST_NAME || '|' || "
                             "P.PERSON_ADDRESS FROM dbo.USERS AS U JOIN dbo.PERSON AS P ON U.PERSON_ID = P.PERSON_ID "
                             "WHERE U.USER_ID = " +
                             id),
              "null|Desk 2|notes");
    // A role that does not exist cannot be changed.
    reply = Modify(*main, "UpdateTable", "ROLE_PERM", R"(["NEWROW" [4100 1 "Ghost" "" false]])");
    EXPECT_EQ(ModifyReply(reply.data).result, 0);
    EXPECT_EQ(ModifyReply(reply.data).errorText, "Error inserting in the table");

    // Roles 7, 3, 7: the list "3,7", and the change is announced.
    LogCalls("_GaSetTradeRoles", "integer, varchar", "p_user_id integer, p_role_list varchar",
             "p_user_id || ':' || p_role_list", "p_user_id, p_role_list");
    auto watcher = LoggedOn("vanmoor_logon_client", "main2", "pw");
    ASSERT_TRUE(watcher);
    ASSERT_NE(Init(*watcher).find("status=1"), std::string::npos) << watcher->Transcript();
    CAlert key;
    key << 410;
    CAlert roles;
    AppendList(roles, std::vector<int>{7, 3, 7});
    reply = Replace(*main, "TRADE_ROLES", key, roles, ++number);
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    EXPECT_EQ(ModifyReply(reply.data).result, 1);
    EXPECT_EQ(Calls(), "410:3,7");
    EXPECT_EQ(watcher->WaitLine("notice TRADE_ROLES ").rfind("notice TRADE_ROLES 2 410 ", 0), 0u)
        << watcher->Transcript();

    // A list of 4096 characters is refused before anything is written.
    std::vector<int> many;
    for (int role = 1000; role <= 1816; ++role)
        many.push_back(role);
    many.push_back(10000);
    many.push_back(10001);
    CAlert tooMany;
    AppendList(tooMany, many);
    reply = Replace(*main, "TRADE_ROLES", key, tooMany, ++number);
    EXPECT_EQ(reply.errorFlag, 1) << reply.Text();
    EXPECT_TRUE(WaitLog("ERROR: Too many roles, count[819], memory[4096], need[4096]")) << Logs();
    EXPECT_EQ(Calls(), "410:3,7");
    EXPECT_EQ(database.Query("SELECT string_agg(ROLE_ID::text, ',' ORDER BY ROLE_ID) FROM dbo.USER_TRADEROLEGROUPS "
                             "WHERE GROUP_ID = (SELECT GROUP_ID FROM dbo.USERS WHERE USER_ID = 410)"),
              "3,7");
}

TEST_F(ServerTradeRoles, ClientCodesGoInBatchesWithinTheAdministratorsClasses)
{
    LogCalls(
        "UpdateClientCodes", "integer, integer, varchar, varchar",
        "p_user_id integer, p_class_id integer, p_codes varchar, p_command varchar",
        "p_command || ':' || p_class_id || ':' || COALESCE(cardinality(string_to_array(NULLIF(p_codes, ''), ',')), "
        "0) || ':' || split_part(COALESCE(p_codes, ''), ',', 1)",
        "p_user_id, p_class_id, p_codes, p_command");
    database.Exec("INSERT INTO dbo.USER_SECC_CLIENT (USER_ID, SECURITY_CLASS_ID, CLIENT_CODE) VALUES (410, 5, 'A1'), "
                  "(410, 6, 'K1'), (410, 6, 'K2'), (410, 9, 'Z1')");
    auto main = Administrator("main");
    ASSERT_TRUE(main);
    CAlert key;
    CAlert user;
    user << std::string("USER_ID") << 410;
    key << user;

    // 2500 new codes of class 3; class 6 keeps K2 and gains K3; 9 stays
    // as it is; 5 is left out.
    std::vector<std::string> codes;
    for (int n = 2499; n >= 0; --n)
    {
        char code[16];
        std::snprintf(code, sizeof code, "C%04d", n);
        codes.push_back(code);
    }
    CAlert rows;
    CAlert classThree;
    classThree << 3;
    AppendList(classThree, codes);
    CAlert classSix;
    classSix << 6;
    AppendList(classSix, std::vector<std::string>{"K3", "K2"});
    CAlert classNine;
    classNine << 9;
    AppendList(classNine, std::vector<std::string>{"Z1"});
    rows << classThree << classSix << classNine;
    WireReply reply = Replace(*main, "USER_SC", key, rows, ++number);
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    EXPECT_EQ(ModifyReply(reply.data).result, 1);
    EXPECT_EQ(Calls(), "ADDTOBASE:3:1024:C0000 ADDTOBASE:3:1024:C1024 ADDTOBASE:3:452:C2048 REMOVEFROMBASE:6:1:K1 "
                       "ADDTOBASE:6:1:K3 REMOVEEMPTY:5:0:");
    EXPECT_EQ(database.Query("SELECT count(*) || '|' || min(CLIENT_CODE) || '|' || max(CLIENT_CODE) FROM "
                             "dbo.USER_SECC_CLIENT WHERE USER_ID = 410 AND SECURITY_CLASS_ID = 3"),
              "2500|C0000|C2499");
    EXPECT_EQ(database.Query("SELECT string_agg(SECURITY_CLASS_ID || CLIENT_CODE, ',' ORDER BY SECURITY_CLASS_ID, "
                             "CLIENT_CODE) FROM dbo.USER_SECC_CLIENT WHERE USER_ID = 410 AND SECURITY_CLASS_ID <> 3"),
              "6K2,6K3,9Z1");

    // Nothing left out of the limited administrator's reach changes: an
    // empty list empties his classes only.
    database.Exec("DELETE FROM public.calls");
    database.Exec("INSERT INTO dbo.USER_SECC_CLIENT (USER_ID, SECURITY_CLASS_ID, CLIENT_CODE) VALUES (410, 9, 'Z2')");
    auto limited = Administrator("limited");
    ASSERT_TRUE(limited);
    reply = Replace(*limited, "USER_SC", key, CAlert(), ++number);
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    EXPECT_EQ(Calls(), "REMOVEEMPTY:3:0: REMOVEEMPTY:6:0:");
    EXPECT_EQ(database.Query("SELECT string_agg(SECURITY_CLASS_ID || CLIENT_CODE, ',' ORDER BY CLIENT_CODE) FROM "
                             "dbo.USER_SECC_CLIENT WHERE USER_ID = 410"),
              "9Z1,9Z2");
}

// The stored codes are read once for the whole save: a stored code with
// trailing blanks still counts as the code, one holding chr(1) (the
// separator of the read) stays one code, and a class named twice is
// compared the second time with what the first left stored.
TEST_F(ServerTradeRoles, ClientCodesAreComparedWithWhatIsStoredAtEachClass)
{
    LogCalls("UpdateClientCodes", "integer, integer, varchar, varchar",
             "p_user_id integer, p_class_id integer, p_codes varchar, p_command varchar",
             "p_command || ':' || p_class_id || ':' || COALESCE(p_codes, '')",
             "p_user_id, p_class_id, p_codes, p_command");
    database.Exec("INSERT INTO dbo.USER_SECC_CLIENT (USER_ID, SECURITY_CLASS_ID, CLIENT_CODE) VALUES (410, 4, 'B1  '), "
                  "(410, 4, 'B2'), (410, 4, 'B' || chr(1) || '3')");
    auto main = Administrator("main");
    ASSERT_TRUE(main);
    CAlert key;
    CAlert user;
    user << std::string("USER_ID") << 410;
    key << user;
    CAlert rows;
    for (const auto& [classId, codes] :
         std::vector<std::pair<int, std::vector<std::string>>>{{4, {"B2", "B1"}}, {7, {"X1"}}, {7, {"X2", "X1", "X2"}}})
    {
        CAlert entry;
        entry << classId;
        AppendList(entry, codes);
        rows << entry;
    }
    const WireReply reply = Replace(*main, "USER_SC", key, rows, ++number);
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    EXPECT_EQ(ModifyReply(reply.data).result, 1);
    EXPECT_EQ(Calls(), "REMOVEFROMBASE:4:B\x01"
                       "3 ADDTOBASE:7:X1 ADDTOBASE:7:X2");
    EXPECT_EQ(database.Query("SELECT string_agg(SECURITY_CLASS_ID || CLIENT_CODE, ',' ORDER BY SECURITY_CLASS_ID, "
                             "CLIENT_CODE) FROM dbo.USER_SECC_CLIENT WHERE USER_ID = 410"),
              "4B1  ,4B2,7X1,7X2");
}

TEST_F(ServerTradeRoles, TagsAreMergedInOrderWithinTheAdministratorsClasses)
{
    database.Exec("CREATE TABLE public.tag_log (n serial PRIMARY KEY, entry text)");
    database.Exec("GRANT ALL ON public.tag_log, public.tag_log_n_seq TO PUBLIC");
    database.Exec("CREATE FUNCTION public.log_tags() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                  "IF TG_OP = 'DELETE' THEN INSERT INTO public.tag_log (entry) VALUES ('D' || OLD.SECURITY_CLASS_ID || "
                  "',' || OLD.TAG_ID); RETURN OLD; END IF; INSERT INTO public.tag_log (entry) VALUES (left(TG_OP, 1) "
                  "|| NEW.SECURITY_CLASS_ID || ',' || NEW.TAG_ID || ',' || NEW.VALUE); RETURN NEW; END; $$");
    database.Exec("CREATE TRIGGER log_tags AFTER INSERT OR UPDATE OR DELETE ON dbo.USER_SECC_TAGS FOR EACH ROW "
                  "EXECUTE FUNCTION public.log_tags()");
    database.Exec("INSERT INTO dbo.USER_SECC_TAGS (USER_ID, SECURITY_CLASS_ID, TAG_ID, VALUE) VALUES (410, 5, 1, 10), "
                  "(410, 5, 2, 20), (410, 9, 1, 1)");
    database.Exec("DELETE FROM public.tag_log");
    auto limited = Administrator("limited");
    ASSERT_TRUE(limited);
    WireReply reply = Modify(*limited, "ReplaceTable", "USER_ST",
                             R"(["KEYROW" [["USER_ID" 410]]] ["NEWROW" [6 [1 0] 5 [2 21] 9 [1 5]]])");
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    EXPECT_EQ(ModifyReply(reply.data).result, 1);
    EXPECT_EQ(database.Query("SELECT string_agg(entry, ' ' ORDER BY n) FROM public.tag_log"), "D5,1 U5,2,21 I6,1,0");
    EXPECT_EQ(database.Query("SELECT string_agg(SECURITY_CLASS_ID || ',' || TAG_ID || ',' || VALUE, ' ' ORDER BY "
                             "SECURITY_CLASS_ID, TAG_ID) FROM dbo.USER_SECC_TAGS WHERE USER_ID = 410"),
              "5,2,21 6,1,0 9,1,1");

    // The same tags again: nothing is written.
    database.Exec("DELETE FROM public.tag_log");
    reply =
        Modify(*limited, "ReplaceTable", "USER_ST", R"(["KEYROW" [["USER_ID" 410]]] ["NEWROW" [6 [1 0] 5 [2 21]]])");
    EXPECT_EQ(ModifyReply(reply.data).result, 1) << reply.Text();
    EXPECT_EQ(database.Query("SELECT count(*) FROM public.tag_log"), "0");

    // A trade role's tags that conflict inside its group are refused; a
    // save of its tags keeps its class conflicts recorded.
    GroupOfFiveAndNine();
    StoreRights(5, 3, "C", "F1");
    StoreRights(9, 3, "", "F1");
    StoreRights(7, 3, "C", "F1");
    database.Exec("INSERT INTO dbo.USER_SECC_TAGS (USER_ID, SECURITY_CLASS_ID, TAG_ID, VALUE) VALUES (5, 3, 1, 10)");
    auto main = Administrator("main");
    ASSERT_TRUE(main);
    reply = Modify(*main, "ReplaceTable", "USER_ST",
                   R"(["KEYROW" [["USER_ID" 7] ["IS_TRADE_ROLE" 1]]] ["NEWROW" [3 [1 11]]])");
    EXPECT_EQ(ModifyReply(reply.data).result, 1) << reply.Text();
    EXPECT_EQ(database.Query("SELECT string_agg(ROLE_ID || '-' || CONFLICT_ROLE_ID, ',' ORDER BY ROLE_ID) FROM "
                             "dbo.USER_TRADEROLESCONFLICTS"),
              "5-7,7-9");
    reply = Modify(*main, "ReplaceTable", "USER_ST",
                   R"(["KEYROW" [["USER_ID" 9] ["IS_TRADE_ROLE" 1]]] ["NEWROW" [3 [1 12]]])");
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    EXPECT_EQ(ModifyReply(reply.data).result, 0);
    EXPECT_EQ(After<Mivo::ErrorSaveRoleInfo>(reply).GetConflictGroupColl().begin()->ConflictRoleIDs, std::set<int>{5});
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.USER_SECC_TAGS WHERE USER_ID = 9"), "0");
}

TEST_F(ServerTradeRoles, ClassRightsAndPluginRightsWriteTheirDifferences)
{
    StoreRights(410, 3, "ab", "F1");
    StoreRights(410, 5, "x  ", "F5");
    StoreRights(410, 6, "y", "F6");
    StoreRights(410, 9, "z", "F9");
    auto limited = Administrator("limited");
    ASSERT_TRUE(limited);
    // Class 3: "aa" is written (its second row does not count); 5: the
    // same letters, a new firm row; 6 is dropped; 7 and 9 are out of reach.
    WireReply reply = Modify(*limited, "ReplaceTable", "USER_SP_SF_ST", R"(["KEYROW" [["USER_ID" 410]]] ["NEWROW" [
        [["USER_ID" 410] ["SECURITY_CLASS_ID" 3] ["MODE" "aa"] ["FIRM_ID" "F1'"] ["CLIENT_CODE" ""]]
        [["USER_ID" 410] ["SECURITY_CLASS_ID" 3] ["MODE" "zz"] ["FIRM_ID" "F0"] ["CLIENT_CODE" ""]]
        [["USER_ID" 410] ["SECURITY_CLASS_ID" 5] ["MODE" "x"] ["FIRM_ID" ""] ["CLIENT_CODE" "K"]]
        [["USER_ID" 410] ["SECURITY_CLASS_ID" 7] ["MODE" "q"] ["FIRM_ID" "F7"] ["CLIENT_CODE" ""]]]])");
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    EXPECT_EQ(ModifyReply(reply.data).result, 1);
    EXPECT_EQ(
        database.Query("SELECT string_agg(P.SECURITY_CLASS_ID || ':' || P.MODE || ':' || "
                       "COALESCE(F.FIRM_ID, '') || ':' || COALESCE(F.CLIENT_CODE, ''), ' ' ORDER BY "
                       "P.SECURITY_CLASS_ID) FROM dbo.USER_SECC_PERM AS P LEFT JOIN dbo.USER_SECC_FIRM AS F ON "
                       "F.USER_ID = P.USER_ID AND F.SECURITY_CLASS_ID = P.SECURITY_CLASS_ID WHERE P.USER_ID = 410"),
        "3:aa:F1': 5:x  ::K 9:z:F9:");

    // A row of another holder than the checked one: nothing is written.
    reply = Modify(*limited, "ReplaceTable", "USER_SP_SF_ST", R"(["KEYROW" [["USER_ID" 410]]] ["NEWROW" [
        [["USER_ID" 401] ["SECURITY_CLASS_ID" 3] ["MODE" "q"] ["FIRM_ID" ""] ["CLIENT_CODE" ""]]]])");
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    EXPECT_EQ(ModifyReply(reply.data).result, 0);
    EXPECT_EQ(ModifyReply(reply.data).errorText, "Error updating in the table");
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.USER_SECC_PERM WHERE USER_ID = 401"), "0");

    // Plug-in rights: a changed value, a dropped right, a new one (the
    // first row of a key counts; a missing value is 0).
    database.Exec("INSERT INTO dbo.USER_PLUGIN_PERMS (USER_ID, module_id, module_type, perm_id, value) VALUES "
                  "(410, 1, 1, 1, 5), (410, 1, 1, 2, 6)");
    auto main = Administrator("main");
    ASSERT_TRUE(main);
    reply = Modify(*main, "ReplaceTable", "USER_PP", R"(["KEYROW" [["USER_ID" 410]]] ["NEWROW" [
        [["MODULE_ID" 1] ["MODULE_TYPE" 1] ["PERM_ID" 1] ["VALUE" 7]]
        [["MODULE_ID" 1] ["MODULE_TYPE" 1] ["PERM_ID" 1] ["VALUE" 9]]
        [["MODULE_ID" 2] ["MODULE_TYPE" 0] ["PERM_ID" 3]]]])");
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    EXPECT_EQ(ModifyReply(reply.data).result, 1);
    EXPECT_EQ(database.Query("SELECT string_agg(module_id || '.' || module_type || '.' || perm_id || '=' || value, ' ' "
                             "ORDER BY module_id, perm_id) FROM dbo.USER_PLUGIN_PERMS WHERE USER_ID = 410"),
              "1.1.1=7 2.0.3=0");
}

TEST_F(ServerTradeRoles, WritersRefuseWithoutTheirRights)
{
    StoreRights(410, 3, "C", "F1");
    auto weak = Administrator("weak");
    ASSERT_TRUE(weak);
    const struct
    {
        const char* function;
        const char* table;
        const char* rows;
    } cases[] = {
        {"InsertIntoTable", "ROLE_PERM", R"(["NEWROW" [-1 1 "Desk" "" false]])"},
        {"UpdateTable", "ROLE_PERM", R"(["NEWROW" [5 1 "Desk" "" false]])"},
        {"ReplaceTable", "TRADE_ROLES", R"(["KEYROW" [410]] ["NEWROW" []])"},
        {"ReplaceTable", "USER_SC", R"(["KEYROW" [["USER_ID" 410]]] ["NEWROW" []])"},
        {"ReplaceTable", "USER_PP", R"(["KEYROW" [["USER_ID" 410]]] ["NEWROW" []])"},
        {"ReplaceTable", "USER_SP_SF_ST", R"(["KEYROW" [["USER_ID" 410]]] ["NEWROW" []])"},
        {"ReplaceTable", "USER_SP_SF_ST", R"(["KEYROW" [["USER_ID" 5] ["IS_TRADE_ROLE" 1]]] ["NEWROW" []])"},
        {"ReplaceTable", "USER_ST", R"(["KEYROW" [["USER_ID" 410]]] ["NEWROW" []])"},
    };
    for (const auto& c : cases)
    {
        const WireReply reply = Modify(*weak, c.function, c.table, c.rows);
        EXPECT_EQ(reply.errorFlag, 1) << c.table;
        EXPECT_EQ(reply.Text(), ErrorReply(c.function, c.table, 2, kRefused)) << c.table;
    }
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.USER_SECC_PERM"), "1");
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.USERS WHERE BEHAVIOR = 1"), "4");
}
} // namespace
