// Administrators' rights over TCP: a real hestor with the real main database
// module on a seeded database of its own, and administrators who connect
// through the client connection library. Their own merged rights, the
// merged rights of trade roles, the sub-tables of a user's card within the
// administrator's scope, the role writers, and the server's own check of
// every request against the rights the module merged. The database is
// checked with SQL of the test's own. Every wait is bounded.
#include "ServerFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace vanmoortest;

namespace
{
constexpr char kRefused[] = "sufficient permission to perform this operation";

// The texts of a rows alert, one per field (the own-rights texts).
std::vector<std::string> Texts(const CAlert& rows)
{
    std::vector<std::string> texts;
    Fields fields(rows);
    while (!fields.AtEnd())
        texts.push_back(fields.Text());
    return texts;
}

class ServerRights : public ServerFixture
{
protected:
    ServerRights() : ServerFixture("rights")
    {
        key = crypto_test::MakeClientKey(keys, "key", "ed25519", "");
        settings = keys.File("client.ini");
        keys.Write("client.ini", crypto_test::SettingsText("OpenSSL_Provider", pki, key));
        database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (2, 200, 'Branch')");
        // 401 a main administrator; 402 in two roles; 403 without any
        // right; 404 a sub-broker's administrator; 406 only in a role of
        // kind 1 (no user set of the module); 407 edits users and
        // two-factor settings; 408 only reads them.
        const struct
        {
            int id;
            const char* mode;
            const char* login;
        } admins[] = {{401, "q", "main"}, {402, "", "roles"},  {403, "", "nobody"}, {404, "", "broker"},
                      {406, "", "zero"},  {407, "", "editor"}, {408, "", "reader"}};
        for (const auto& admin : admins)
        {
            AddUser(admin.id, admin.mode);
            AddLogin(admin.id, admin.login, "pw");
        }
        // Users whose cards are read: 410 of the sub-broker's
        // organisation, 411 of another one.
        AddUser(410, "", "n", 2);
        AddUser(411, "", "n", 1);
        database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (2001, 'r1', 0), (2002, 'r2', 0), "
                      "(2003, 'r3', 1), (2004, 'editors', 0), (2005, 'readers', 0)");
        database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (2001, 1, 1), (2001, 7, 1), "
                      "(2001, 101, 1), (2002, 7, 3), (2003, 1, 1), (2003, 101, 3), (2004, 1, 1), (2004, 101, 3), "
                      "(2004, 152, 3), (2005, 1, 1), (2005, 101, 1), (2005, 152, 1)");
        database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (2001, 402), (2002, 402), (2003, 406), "
                      "(2004, 407), (2005, 408)");
        // The sub-brokers' role may administer every class.
        database.Exec("INSERT INTO dbo.ROLE_CLASSES (ROLE_ID, SECURITY_CLASS_ID) VALUES (2004, -1), (2005, 10), "
                      "(1001, -1)");
        const std::string brokers = folder.Write("subbrokers.ini", "[SubBroker_1]\nBrokerUsers=404\nOrgCodes=200\n");
        ServerSettings options;
        options.instance = "[SubBrokers]\nSubBrokerFile=" + brokers + "\n";
        StartServer(options);
    }

    // A client logged on and initialised in English, or null.
    std::unique_ptr<Child> LoggedOn(const std::string& login)
    {
        return DispatchClientInEnglish(settings, login, "pw", number);
    }

    WireReply Request(Child& client, const std::string& function, const std::string& payload)
    {
        return WireRequest(client, function, payload, ++number);
    }
    WireReply Read(Child& client, const std::string& table, const std::string& more = std::string())
    {
        return Request(client, "GetTable", "[\"TABLENAME\" " + alerttext::Quote(table) + "] " + more);
    }
    // The result of a modify reply; -1 for any other reply.
    static int ModifyResult(const WireReply& reply)
    {
        Fields fields(reply.data);
        fields.Text();
        return reply.data.get_fields_count() == 6 ? fields.Int() : -1;
    }

    std::string Query(const std::string& sql) { return database.Query(sql); }

    crypto_test::ClientKey key;
    std::string settings;
    int number = 700;
};

TEST_F(ServerRights, OwnRightsAreMergedOverTheRoles)
{
    const struct
    {
        const char* login;
        std::vector<std::string> texts;
    } cases[] = {
        // Permission 7 from roles with 1 and 3: the larger value.
        {"roles", {"Admin=1", "SubBroker=0", "1=1", "7=3", "101=1"}},
        {"nobody", {"Admin=0", "SubBroker=0", "NoRights=1"}},
        {"main", {"Admin=1", "SubBroker=0"}},
        {"broker", {"Admin=1", "SubBroker=1"}},
    };
    for (const auto& c : cases)
    {
        auto client = LoggedOn(c.login);
        ASSERT_TRUE(client);
        const WireReply reply = Read(*client, "MY_ROLE");
        ASSERT_TRUE(reply.arrived) << c.login;
        EXPECT_EQ(reply.errorFlag, 0) << c.login << "\n" << reply.Text();
        const TableReply table(reply.data);
        EXPECT_EQ(Texts(table.rowsAlert), c.texts) << c.login;
        EXPECT_EQ(table.count, static_cast<int>(c.texts.size())) << c.login;
    }
}

TEST_F(ServerRights, UserWithoutRightsIsRefusedButMayLogOnAndAskHisRights)
{
    database.Exec("INSERT INTO dbo.USER_IP_ADDRESS (USER_ID, IP_ADDRESS) VALUES (410, '10.0.0.1')");
    auto nobody = LoggedOn("nobody");
    ASSERT_TRUE(nobody);
    WireReply reply = Read(*nobody, "USER_IP");
    EXPECT_EQ(reply.errorFlag, 1);
    EXPECT_EQ(reply.Text(), ErrorReply("GetTable", "USER_IP", 2, kRefused));
    reply = Read(*nobody, "MY_ROLE");
    EXPECT_EQ(reply.errorFlag, 0) << reply.Text();
    // Unknown tables keep their answer.
    reply = Read(*nobody, "NO_SUCH_TABLE");
    EXPECT_EQ(reply.Text(), ErrorReply("GetTable", "NO_SUCH_TABLE", 1005, "Requested catalog type is unknown"));

    auto main = LoggedOn("main");
    ASSERT_TRUE(main);
    reply = Read(*main, "USER_IP");
    EXPECT_EQ(reply.errorFlag, 0) << reply.Text();
    EXPECT_EQ(TableReply(reply.data).count, 1);
}

TEST_F(ServerRights, MergedRightsOfTradeRoles)
{
    // Classes 1 and 3 of type 1, class 2 of type 11; tag 10 a bit mask,
    // tag 20 a plain value; trade roles 501 to 506.
    database.Exec("INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, TYPE) VALUES (1, 'C1', 1), "
                  "(2, 'C2', 11), (3, 'C3', 1)");
    database.Exec("INSERT INTO dbo.SECURITY_TAGS (TAG_ID, VALUE_TYPE) VALUES (10, 'B'), (20, 'E')");
    for (int role = 501; role <= 506; ++role)
    {
        const std::string n = std::to_string(role);
        database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_LAST_NAME) VALUES (" + n + ", 1, 'role" + n +
                      "')");
        database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, BEHAVIOR) VALUES (" + n + ", " + n +
                      ", 'n', 1)");
    }
    database.Exec("INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (501, 1, 'Cc'), "
                  "(501, 2, 'Cc'), (502, 1, 'C'), (502, 2, 'C'), (503, 1, 'CS'), (504, 3, ''), (505, 3, ''), "
                  "(506, 3, '')");
    database.Exec("INSERT INTO dbo.USER_SECC_FIRM (USER_ID, SECURITY_CLASS_ID, FIRM_ID) VALUES (505, 3, 'F1'), "
                  "(506, 3, 'F2')");
    database.Exec("INSERT INTO dbo.USER_SECC_TAGS (USER_ID, SECURITY_CLASS_ID, TAG_ID, VALUE) VALUES "
                  "(504, 3, 10, 1), (504, 3, 20, 3), (505, 3, 10, 4), (505, 3, 20, 3)");
    auto main = LoggedOn("main");
    ASSERT_TRUE(main);

    const struct
    {
        std::vector<int> roles;
        // The class rights as text ("class letters firm tag value ..."),
        // empty for a conflict.
        std::vector<std::string> classes;
    } cases[] = {
        {{501, 502}, {"1 C ", "2 Cc "}},
        {{502, 503}, {}},
        {{504, 505}, {"3  F1 10 5 20 3"}},
        {{505, 506}, {}},
    };
    for (const auto& c : cases)
    {
        CAlert payload;
        CAlert tableName;
        tableName << std::string("TABLENAME") << std::string("PERMS_INFO");
        CAlert filter;
        filter << std::string("FILTER") << std::string("TRADE_ROLES_IDS");
        CAlert entry;
        entry << std::string("TRADE_ROLES_IDS");
        AppendList(entry, c.roles);
        CAlert params;
        params << entry;
        CAlert paramsField;
        paramsField << std::string("FILTERPARAMS") << params;
        payload << tableName << filter << paramsField;
        const WireReply reply = WireRequest(*main, "GetTable", payload, ++number);
        ASSERT_EQ(reply.errorFlag, 0) << reply.Text() << Logs();
        const TableReply table(reply.data);
        EXPECT_EQ(table.count, 1);
        Fields rows(table.rowsAlert);
        Fields answer(rows.Nested());
        if (c.classes.empty())
        {
            EXPECT_EQ(answer.Text(), "CONFLICT_EXISTS") << c.roles[0];
            EXPECT_TRUE(answer.AtEnd());
            continue;
        }
        EXPECT_EQ(answer.Text(), "USER_SP_SF_ST");
        Fields classes(answer.Nested());
        ASSERT_EQ(classes.Int(), static_cast<int>(c.classes.size()));
        for (const std::string& expected : c.classes)
        {
            Fields one(classes.Nested());
            std::string text = std::to_string(one.Int());
            text += " " + one.Text();
            text += " " + one.Text();
            while (!one.AtEnd())
                text += " " + std::to_string(one.Int());
            EXPECT_EQ(text, expected);
        }
        EXPECT_EQ(answer.Text(), "USER_NA");
        Fields news(answer.Nested());
        EXPECT_TRUE(news.Bool());
    }
    // The log is written by its own thread, so the line may follow the reply.
    EXPECT_TRUE(WaitLog("Difference in permission \"Subadministrator\"")) << Logs();

    // A request that names no roles: the read error, with no detail.
    const WireReply reply = Read(*main, "PERMS_INFO", "[\"FILTER\" \"TRADE_ROLES_IDS\"]");
    EXPECT_EQ(reply.Text(), ErrorReply("GetTable", "PERMS_INFO", 4, "Error reading table PERMS_INFO. Error[]"));
}

TEST_F(ServerRights, UserSubTablesWithinTheAdministratorsScope)
{
    database.Exec("INSERT INTO dbo.SECURITY_TAGS (TAG_ID, VALUE_TYPE) VALUES (1, 'E'), (2, 'E')");
    database.Exec("INSERT INTO dbo.USER_SECC_CLIENT (USER_ID, SECURITY_CLASS_ID, CLIENT_CODE) VALUES (410, 7, 'A1'), "
                  "(410, 7, ' A1 '), (410, 9, ''), (411, 8, 'B1')");
    database.Exec("INSERT INTO dbo.USER_SECC_TAGS (USER_ID, SECURITY_CLASS_ID, TAG_ID, VALUE) VALUES "
                  "(410, 5, 1, 11), (410, 5, 2, 12), (410, 6, 1, 13), (411, 5, 1, 14)");
    database.Exec("INSERT INTO dbo.USER_IP_ADDRESS (USER_ID, IP_ADDRESS) VALUES (410, '10.0.0.1'), "
                  "(411, '10.0.0.2')");
    auto main = LoggedOn("main");
    ASSERT_TRUE(main);
    const std::string user410 = "[\"FILTER\" \"USER\"] [\"FILTERPARAMS\" [[\"USER_ID\" 410]]]";
    const std::string user411 = "[\"FILTER\" \"USER\"] [\"FILTERPARAMS\" [[\"USER_ID\" 411]]]";

    // Client codes: one row of class 7 with the code once, trimmed; the
    // empty code of class 9 gives no row.
    TableReply codes(Read(*main, "USER_SC", user410).data);
    ASSERT_EQ(codes.count, 1);
    {
        Fields rows(codes.rowsAlert);
        const CAlert row = rows.Nested();
        EXPECT_EQ(row.get_fields_count(), 2u);
        Fields fields(row);
        EXPECT_EQ(fields.Int(), 7);
        EXPECT_EQ(fields.UInt(), 1u);
        EXPECT_EQ(fields.Text(), "A1");
        EXPECT_TRUE(fields.AtEnd());
        EXPECT_TRUE(rows.AtEnd());
    }
    // Tags: per class its id and the pairs of tag and value.
    TableReply tags(Read(*main, "USER_ST", user410).data);
    EXPECT_EQ(tags.count, 2);
    EXPECT_EQ(tags.rows, "1: int 5\n2: alert [4]\n  1: int 1\n  2: int 11\n  3: int 2\n  4: int 12\n"
                         "3: int 6\n4: alert [2]\n  1: int 1\n  2: int 13\n");

    // The plain sub-tables carry the user in every row: the reader checks
    // the user's visibility first and must not lose the column doing so.
    database.Exec("INSERT INTO dbo.USER_MARKET_CLIENT_PERM (USER_ID, MARKET_ID, CLIENT_CODE, BEGIN_DATE, END_DATE) "
                  "VALUES (410, 3, 'MC1 ', '2026-01-02', '2026-03-04')");
    {
        TableReply addresses(Read(*main, "USER_IP", user410).data);
        ASSERT_EQ(addresses.count, 1);
        Fields rows(addresses.rowsAlert);
        Fields row(rows.Nested());
        EXPECT_EQ(row.Int(), 410);
        EXPECT_EQ(row.Text(), "10.0.0.1");
    }
    {
        TableReply authorities(Read(*main, "USER_MCP", user410).data);
        ASSERT_EQ(authorities.count, 1);
        Fields rows(authorities.rowsAlert);
        Fields row(rows.Nested());
        EXPECT_EQ(row.Int(), 410);
        EXPECT_EQ(row.Int(), 3);
        EXPECT_EQ(row.Text(), "MC1");
        EXPECT_EQ(row.Text(), "02.01.2026");
        EXPECT_EQ(row.Text(), "04.03.2026");
    }

    // The sub-broker's administrator sees only the users of his
    // organisation.
    auto broker = LoggedOn("broker");
    ASSERT_TRUE(broker);
    const struct
    {
        const char* table;
        std::string filter;
        int mainRows;
        int brokerRows;
    } cases[] = {
        {"USER_SC", "", 2, 1},
        {"USER_ST", user411, 1, 0},
        {"USER_IP", "", 2, 1},
        {"USER_IP", user411, 1, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(TableReply(Read(*main, c.table, c.filter).data).count, c.mainRows) << c.table << c.filter;
        const WireReply reply = Read(*broker, c.table, c.filter);
        EXPECT_EQ(reply.errorFlag, 0) << reply.Text();
        EXPECT_EQ(TableReply(reply.data).count, c.brokerRows) << c.table << c.filter;
    }
}

TEST_F(ServerRights, RoleWritersAreForMainAdministratorsOnly)
{
    const std::string requests[][2] = {
        {"InsertIntoTable", R"(["TABLENAME" "ROLES"] ["NEWROW" [["ROLE_NAME" "new"] ["FLAGS" 0]]])"},
        {"UpdateTable", R"(["TABLENAME" "ROLES"] ["KEYROW" [["ROLE_ID" 2001]]] ["NEWROW" [["ROLE_NAME" "x"]]])"},
        {"DeleteFromTable", R"(["TABLENAME" "ROLES"] ["KEYROW" [["ROLE_ID" 2001]]])"},
        {"ReplaceTable", R"(["TABLENAME" "ROLE_PERMS"] ["KEYROW" [["ROLE_ID" 2001]]] ["NEWROW" []])"},
        {"ReplaceTable", R"(["TABLENAME" "USER_ROLES"] ["KEYROW" [["ROLE_ID" 2001]]] ["NEWROW" []])"},
        {"ReplaceTable", R"(["TABLENAME" "ROLE_CLASSES"] ["KEYROW" [["ROLE_ID" 2001]]] ["NEWROW" []])"},
    };
    const std::string everything =
        "SELECT (SELECT string_agg(ROLE_ID || ROLE_NAME, ',' ORDER BY ROLE_ID) FROM dbo.ROLES) || '/' || "
        "(SELECT string_agg(ROLE_ID || ':' || PERM_ID || '=' || VALUE, ',' ORDER BY ROLE_ID, PERM_ID) FROM "
        "dbo.ROLE_PERMS) || '/' || (SELECT string_agg(ROLE_ID || ':' || USER_ID, ',' ORDER BY ROLE_ID, USER_ID) "
        "FROM dbo.USER_ROLES) || '/' || (SELECT count(*) FROM dbo.ROLE_CLASSES)";
    const std::string before = Query(everything);
    // Kinds 2 (a role's member), 0 and 3 (a sub-broker's administrator).
    for (const char* login : {"roles", "zero", "broker"})
    {
        auto client = LoggedOn(login);
        ASSERT_TRUE(client);
        for (const auto& request : requests)
        {
            const WireReply reply = Request(*client, request[0], request[1]);
            Fields fields(reply.data);
            fields.Text();
            fields.Text();
            EXPECT_EQ(fields.Int(), 2) << login << " " << request[0] << "\n" << reply.Text();
        }
    }
    EXPECT_EQ(Query(everything), before);

    // A main administrator: the stored pairs again write nothing.
    auto main = LoggedOn("main");
    ASSERT_TRUE(main);
    const std::string versions = "SELECT string_agg(xmin::text, ',' ORDER BY PERM_ID) FROM dbo.ROLE_PERMS WHERE "
                                 "ROLE_ID = 2001";
    const std::string stored = Query(versions);
    WireReply reply =
        Request(*main, "ReplaceTable",
                R"(["TABLENAME" "ROLE_PERMS"] ["KEYROW" [["ROLE_ID" 2001]]] ["NEWROW" [)"
                R"([["PERM_ID" 101] ["VALUE" 1]] [["PERM_ID" 7] ["VALUE" 1]] [["PERM_ID" 1] ["VALUE" 1]]]])");
    EXPECT_EQ(ModifyResult(reply), 1) << reply.Text();
    EXPECT_EQ(Query(versions), stored);

    // Insert, rename with an apostrophe, new permissions, delete.
    reply = Request(*main, "InsertIntoTable", R"(["TABLENAME" "ROLES"] ["NEWROW" [["ROLE_NAME" "desk"] ["FLAGS" 0]]])");
    ASSERT_EQ(ModifyResult(reply), 1) << reply.Text();
    const std::string id = Query("SELECT ROLE_ID FROM dbo.ROLES WHERE ROLE_NAME = 'desk'");
    Fields inserted(reply.data);
    inserted.Text();
    inserted.Int();
    inserted.Text();
    inserted.Text();
    inserted.Int();
    EXPECT_EQ(std::to_string(inserted.Int()), id);
    reply = Request(*main, "UpdateTable",
                    "[\"TABLENAME\" \"ROLES\"] [\"KEYROW\" [[\"ROLE_ID\" " + id +
                        "]]] [\"NEWROW\" [[\"ROLE_NAME\" \"O'Neil desk'); DROP TABLE dbo.ROLES; --\"]]]");
    EXPECT_EQ(ModifyResult(reply), 1) << reply.Text();
    EXPECT_EQ(Query("SELECT ROLE_NAME || '/' || FLAGS FROM dbo.ROLES WHERE ROLE_ID = " + id),
              "O'Neil desk'); DROP TABLE dbo.ROLES; --/0");
    reply = Request(*main, "ReplaceTable",
                    "[\"TABLENAME\" \"ROLE_PERMS\"] [\"KEYROW\" [[\"ROLE_ID\" " + id +
                        "]]] [\"NEWROW\" [[[\"PERM_ID\" 5] [\"VALUE\" 2]] [[\"PERM_ID\" 5] [\"VALUE\" 3]] "
                        "[[\"PERM_ID\" 6]]]]");
    EXPECT_EQ(ModifyResult(reply), 1) << reply.Text();
    EXPECT_EQ(Query("SELECT string_agg(PERM_ID || '=' || VALUE, ',' ORDER BY PERM_ID) FROM dbo.ROLE_PERMS WHERE "
                    "ROLE_ID = " +
                    id),
              "5=2,6=0");
    reply = Request(*main, "DeleteFromTable", "[\"TABLENAME\" \"ROLES\"] [\"KEYROW\" [[\"ROLE_ID\" " + id + "]]]");
    EXPECT_EQ(ModifyResult(reply), 1) << reply.Text();
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.ROLE_PERMS WHERE ROLE_ID = " + id) + "/" +
                  Query("SELECT count(*) FROM dbo.ROLES WHERE ROLE_ID = " + id),
              "0/0");
}

TEST_F(ServerRights, ModifyingRequestsNeedTheirRight)
{
    // 408 holds the rights at the read level only, 407 at the edit level.
    database.Exec("INSERT INTO dbo.MIVO_2AUTH_METHODS (uid, methid, expiredays) VALUES (410, 1, 5)");
    const struct
    {
        const char* function;
        const char* payload;
        const char* check;
    } cases[] = {
        {"UpdateTable", R"(["TABLENAME" "USER_2AUTH"] ["KEYROW" [["USER_ID" 410]]] ["NEWROW" [["METHID" 2]]])",
         "SELECT string_agg(uid || ':' || methid, ',') FROM dbo.MIVO_2AUTH_METHODS"},
        {"DeleteFromTable", R"(["TABLENAME" "USER_2AUTH"] ["KEYROW" [["USER_ID" 410]]])",
         "SELECT count(*) FROM dbo.MIVO_2AUTH_METHODS"},
        {"ReplaceTable", R"(["TABLENAME" "PARENTS"] ["KEYROW" [410]] ["NEWROW" [411 false]])",
         "SELECT count(*) FROM dbo.USER_LINKS"},
        {"ReplaceTable",
         R"(["TABLENAME" "MIVO.MIVO_2AUTH_PROVIDERS"] ["NEWROW" [[1 2 0 "d" "e" 0] [6 0 0 "a" "b" 0]]])",
         "SELECT string_agg(platformId || ':' || authId, ',' ORDER BY platformId) FROM dbo.MIVO_2AUTH_PROVIDERS"},
    };
    auto reader = LoggedOn("reader");
    auto editor = LoggedOn("editor");
    ASSERT_TRUE(reader && editor);
    for (const auto& c : cases)
    {
        const std::string before = Query(c.check);
        WireReply reply = Request(*reader, c.function, c.payload);
        EXPECT_EQ(reply.errorFlag, 1) << c.payload;
        Fields refused(reply.data);
        refused.Text();
        refused.Text();
        EXPECT_EQ(refused.Int(), 2) << c.payload << "\n" << reply.Text();
        EXPECT_EQ(refused.Text(), kRefused) << c.payload;
        EXPECT_EQ(Query(c.check), before) << c.payload;

        reply = Request(*editor, c.function, c.payload);
        EXPECT_EQ(ModifyResult(reply), 1) << c.payload << "\n" << reply.Text() << Logs();
        EXPECT_NE(Query(c.check), before) << c.payload;
    }
}

TEST_F(ServerRights, RemovedAdministratorIsRefusedAtHisNextRequest)
{
    auto editor = LoggedOn("editor");
    auto main = LoggedOn("main");
    ASSERT_TRUE(editor && main);
    const char* link = R"(["TABLENAME" "PARENTS"] ["KEYROW" [410]] ["NEWROW" [411 false]])";
    EXPECT_EQ(ModifyResult(Request(*editor, "ReplaceTable", link)), 1);
    // The main administrator empties the editors' role; the editor never
    // asks for his own rights again.
    const WireReply removed =
        Request(*main, "ReplaceTable", R"(["TABLENAME" "USER_ROLES"] ["KEYROW" [["ROLE_ID" 2004]]] ["NEWROW" []])");
    ASSERT_EQ(ModifyResult(removed), 1) << removed.Text();
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.USER_ROLES WHERE ROLE_ID = 2004"), "0");
    const WireReply reply = Request(*editor, "ReplaceTable", link);
    EXPECT_EQ(reply.Text(), ErrorReply("ReplaceTable", "PARENTS", 2, kRefused));
}

TEST_F(ServerRights, RolledBackClassScopeChangeLeavesTheCommittedScope)
{
    database.Exec("INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (410, 10, 'a'), "
                  "(410, 11, 'b'), (410, 12, 'c')");
    // Class 666 cannot be stored: the replace that adds it fails after it
    // has added class 11.
    database.Exec("CREATE FUNCTION dbo.refuse_666() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                  "RAISE EXCEPTION 'class 666 refused'; END; $$");
    database.Exec("CREATE TRIGGER refuse_666 BEFORE INSERT ON dbo.ROLE_CLASSES FOR EACH ROW WHEN "
                  "(NEW.SECURITY_CLASS_ID = 666) EXECUTE FUNCTION dbo.refuse_666()");
    auto reader = LoggedOn("reader");
    auto main = LoggedOn("main");
    ASSERT_TRUE(reader && main);
    const std::string user410 = "[\"FILTER\" \"USER\"] [\"FILTERPARAMS\" [[\"USER_ID\" 410]]]";
    const auto classes = [&]()
    {
        const TableReply table(Read(*reader, "USER_SP", user410).data);
        std::string seen;
        Fields rows(table.rowsAlert);
        while (!rows.AtEnd())
        {
            Fields row(rows.Nested());
            EXPECT_EQ(row.Int(), 410) << "the user column of a USER_SP row";
            seen += std::to_string(row.Int());
            seen += row.Text();
        }
        return seen;
    };
    EXPECT_EQ(classes(), "10a");

    WireReply reply = Request(*main, "ReplaceTable",
                              R"(["TABLENAME" "ROLE_CLASSES"] ["KEYROW" [["ROLE_ID" 2005]]] )"
                              R"(["NEWROW" [["SECURITY_CLASS_ID" 11] ["SECURITY_CLASS_ID" 666]]])");
    EXPECT_EQ(ModifyResult(reply), 0) << reply.Text();
    EXPECT_NE(reply.Text().find("class 666 refused"), std::string::npos) << reply.Text();
    EXPECT_EQ(Query("SELECT string_agg(SECURITY_CLASS_ID::text, ',') FROM dbo.ROLE_CLASSES WHERE ROLE_ID = 2005"),
              "10");
    EXPECT_EQ(classes(), "10a");

    reply = Request(*main, "ReplaceTable",
                    R"(["TABLENAME" "ROLE_CLASSES"] ["KEYROW" [["ROLE_ID" 2005]]] )"
                    R"(["NEWROW" [["SECURITY_CLASS_ID" 11] ["SECURITY_CLASS_ID" 12]]])");
    EXPECT_EQ(ModifyResult(reply), 1) << reply.Text();
    EXPECT_EQ(classes(), "11b12c");
}
} // namespace
