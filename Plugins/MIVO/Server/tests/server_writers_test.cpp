// The writers of keys, log-on names and users' lists over TCP: a real hestor
// with the real main database module on a seeded database of its own, and
// administrators who connect through the client connection library. The
// database is checked with SQL of the test's own. Every wait is bounded.
#include "ServerFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace vanmoortest;

namespace
{
constexpr char kRefused[] = "sufficient permission to perform this operation";

class ServerWriters : public ServerFixture
{
protected:
    ServerWriters() : ServerFixture("writers")
    {
        // 401 a main administrator; 402 edits users within sub-broker 1
        // (which may not edit news rights); 403 edits users and certificates
        // of "openssl" only. 410 is the user they work on.
        database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (2, 200, 'Branch')");
        AddUser(401, "q");
        AddLogin(401, "main", "pw");
        for (int admin : {402, 403})
        {
            AddUser(admin, "");
            AddLogin(admin, admin == 402 ? "broker" : "editor", "pw");
        }
        AddUser(410, "", "n", 2);
        database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (2001, 'broker', 1), "
                      "(2002, 'editor', 0)");
        database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (2001, 1, 1), (2001, 101, 3), "
                      "(2002, 1, 1), (2002, 101, 3), (2002, 153, 3)");
        database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (2001, 402), (2002, 403)");
        database.Exec("INSERT INTO dbo.USER_NA_PERM (USER_ID, NEWS_AGENCY_CODE) VALUES (410, 'A')");
        const std::string brokers = folder.Write("subbrokers.ini", "[SubBroker_1]\nBrokerUsers=402\nOrgCodes=200\n");
        ServerSettings options;
        options.instance = "[SubBrokers]\nSubBrokerFile=" + brokers + "\n";
        StartServer(options);
    }

    // A client logged on by password and initialised in English, or null.
    std::unique_ptr<Child> Administrator(const std::string& login)
    {
        return DispatchClientInEnglish(PasswordSettings(), login, "pw", number);
    }
    WireReply Modify(Child& client, const std::string& function, const std::string& table, const std::string& rows)
    {
        return WireRequest(client, function, "[\"TABLENAME\" " + alerttext::Quote(table) + "] " + rows, ++number);
    }

    int number = 900;
};

TEST_F(ServerWriters, NewLogOnNameLogsOnWithItsCredential)
{
    auto main = Administrator("main");
    ASSERT_TRUE(main);
    WireReply reply = Modify(*main, "InsertIntoTable", "RSA_SECUR_NAME",
                             R"(["NEWROW" [["USER_ID" 410] ["KIND" 1] ["RSA_USER_NAME" "jdoe"]
                                ["PASSWORD" "Fresh-Pw7"]]])");
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    EXPECT_EQ(Fields(reply.data).Count(), 6u);
    EXPECT_NE(database.Query("SELECT PASSWORD FROM dbo.RSA_SECURID_USER_NAME WHERE USER_ID = 410"), "Fresh-Pw7");

    // Taken by another user: code 6.
    reply = Modify(*main, "InsertIntoTable", "RSA_SECUR_NAME",
                   R"(["NEWROW" [["USER_ID" 401] ["KIND" 1] ["RSA_USER_NAME" "jdoe"] ["PASSWORD" "x"]]])");
    EXPECT_EQ(reply.errorFlag, 1);
    EXPECT_EQ(reply.Text(), ErrorReply("InsertIntoTable", "RSA_SECUR_NAME", 6,
                                       "Login [jdoe] is already in use.\nContact your system administrator to use "
                                       "one login for multiple users."));

    auto user = LoggedOn("vanmoor_dispatch_client", "jdoe", "Fresh-Pw7");
    EXPECT_TRUE(user);
    auto wrong = StartClient("vanmoor_dispatch_client", PasswordSettings());
    EXPECT_EQ(Connect(*wrong, "jdoe", "Fresh-Pw8").rfind("connect 0 ", 0), 0u) << wrong->Transcript();
    EXPECT_EQ(Logs().find("Fresh-Pw7"), std::string::npos);
}

TEST_F(ServerWriters, WritersRefuseWithoutTheirRights)
{
    auto broker = Administrator("broker");
    auto editor = Administrator("editor");
    ASSERT_TRUE(broker && editor);
    const struct
    {
        Child* client;
        const char* function;
        const char* table;
        const char* rows;
    } cases[] = {
        // The sub-broker may not edit news rights.
        {broker.get(), "ReplaceTable", "USER_NA", R"(["KEYROW" [["USER_ID" 410]]] ["NEWROW" []])"},
        // No 106 for "cryptopro" certificates.
        {editor.get(), "InsertIntoTable", "CRYPTO_KEY",
         R"(["NEWROW" [["USER_ID" 410] ["CRYPTO_TYPE" "2"] ["HASH_SUM" "h"] ["BEGIN_DATE" ""] ["END_DATE" ""]]])"},
    };
    for (const auto& c : cases)
    {
        const WireReply reply = Modify(*c.client, c.function, c.table, c.rows);
        EXPECT_EQ(reply.errorFlag, 1) << c.table;
        EXPECT_EQ(reply.Text(), ErrorReply(c.function, c.table, 2, kRefused)) << c.table;
    }
    EXPECT_EQ(database.Query("SELECT string_agg(NEWS_AGENCY_CODE, ',') FROM dbo.USER_NA_PERM"), "A");
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.CRYPTO_PRO_KEY"), "0");

    // The certificate type the editor holds goes through, by number.
    const WireReply allowed = Modify(*editor, "InsertIntoTable", "CRYPTO_KEY",
                                     R"(["NEWROW" [["USER_ID" 410] ["CRYPTO_TYPE" "9"] ["HASH_SUM" "h"]
                                        ["BEGIN_DATE" ""] ["END_DATE" ""]]])");
    EXPECT_EQ(allowed.errorFlag, 0) << allowed.Text();
    EXPECT_EQ(database.Query("SELECT CRYPTO_TYPE FROM dbo.CRYPTO_PRO_KEY"), "openssl");
}
} // namespace

namespace
{
// A statement the database refuses is answered as the writer's own failure:
// error flag 0 and the modify reply of result 0 with the operation's text and
// the database's diagnostics, nothing written.
TEST_F(ServerWriters, AStatementTheDatabaseRefusesIsAnsweredAsAFailedWrite)
{
    // The main administrator edits organisations (129) and news agencies
    // (130).
    database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (2003, 'references', 0)");
    database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (2003, 1, 1), (2003, 129, 3), "
                  "(2003, 130, 3)");
    database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (2003, 401)");
    auto main = Administrator("main");
    ASSERT_TRUE(main);
    const struct
    {
        const char* function;
        const char* table;
        const char* rows;
        const char* text;
        const char* state;
    } cases[] = {
        // A code longer than its column.
        {"InsertIntoTable", "NEWS", R"(["NEWROW" [["NEWS_AGENCY_CODE" "THIRTEENCHARS"] ["NEWS_AGENCY_NAME" "n"]]])",
         "Error inserting in the table", "22001"},
        // Persons still belong to the organisation.
        {"DeleteFromTable", "MIVO.ORGANIZATIONS", R"(["KEYROW" [["ORG_ID" 2]]])", "Error deleting in the table",
         "23503"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.table);
        const WireReply reply = Modify(*main, c.function, c.table, c.rows);
        ASSERT_TRUE(reply.arrived);
        EXPECT_EQ(reply.errorFlag, 0) << reply.Text();
        Fields fields(reply.data);
        EXPECT_EQ(fields.Text(), c.table);
        EXPECT_EQ(fields.Int(), 0);
        EXPECT_EQ(fields.Text(), c.text);
        EXPECT_NE(fields.Text().find(c.state), std::string::npos) << reply.Text();
        EXPECT_EQ(fields.Int(), -1);
        EXPECT_EQ(fields.Int(), -1);
        EXPECT_TRUE(fields.AtEnd());
    }
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.NEWS_AGENCY"), "0");
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.ORGANIZATION WHERE ORG_ID = 2"), "1");

    // The same writers still answer success where the database takes the
    // statement.
    const WireReply stored = Modify(*main, "InsertIntoTable", "NEWS",
                                    R"(["NEWROW" [["NEWS_AGENCY_CODE" "TWELVECHARS1"] ["NEWS_AGENCY_NAME" "n"]]])");
    EXPECT_EQ(stored.errorFlag, 0) << stored.Text();
    Fields fields(stored.data);
    EXPECT_EQ(fields.Text(), "NEWS");
    EXPECT_EQ(fields.Int(), 1);
    EXPECT_EQ(database.Query("SELECT NEWS_AGENCY_CODE FROM dbo.NEWS_AGENCY"), "TWELVECHARS1");
}
} // namespace
