// Writers of log-on names ("RSA_SECUR_NAME") through the real module file,
// and the stored form of kind-1 credentials.
#include "LogOnFixture.h"
#include "ModifyReply.h"

#include "CredentialHash.h"

using namespace vanmoortest;

namespace
{
TEST(CredentialHash, StoredFormMatchesTheCredentialOnly)
{
    const std::string stored = CredentialHash::Make("S3cret|x");
    ASSERT_TRUE(CredentialHash::IsHashed(stored)) << stored;
    EXPECT_EQ(stored.find("S3cret"), std::string::npos);
    EXPECT_LT(stored.size(), 1024u);
    // A fresh salt each time.
    EXPECT_NE(CredentialHash::Make("S3cret|x"), stored);

    const struct
    {
        std::string credential;
        std::string stored;
        bool matches;
    } cases[] = {
        {"S3cret|x", stored, true},
        // Letter case does not count, as for credentials in the clear.
        {"s3CRET|X", stored, true},
        {"S3cret|y", stored, false},
        {"", stored, false},
        // Broken stored forms match nothing.
        {"S3cret|x", stored.substr(0, stored.size() - 2), false},
        {"S3cret|x", "|pbkdf2-sha256|0|00|00", false},
        {"S3cret|x", "|pbkdf2-sha256|99999999999|AA|AA", false},
        {"S3cret|x", "|pbkdf2-sha256|", false},
        // A clear text is no stored form.
        {"S3cret|x", "S3cret|x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CredentialHash::Matches(c.credential, c.stored), c.matches) << c.credential << " " << c.stored;
}

class LoginNameWriters : public LogOnPort
{
protected:
    // Administrator 1 (English texts) acts; users 5 to 7 get log-on names.
    // Administrator 50 belongs to a sub-broker.
    void SetUp() override
    {
        AddUser(1, "q");
        database.GrantRights(1, {{1, 1}, {101, 3}, {113, 3}});
        AddUser(50);
        database.GrantRights(50, {{1, 1}, {101, 3}, {113, 3}});
        database.Exec("UPDATE dbo.ROLES SET FLAGS = 1 WHERE ROLE_ID = 9050");
        for (int id = 5; id <= 7; ++id)
            AddUser(id);
        const std::string brokers = folder.Write("subbrokers.ini", "[SubBroker_1]\nBrokerUsers=50\nOrgCodes=100\n");
        Start("[SubBrokers]\nSubBrokerFile=" + brokers + "\n");
        ASSERT_EQ(InitOutcome(Call(kPort, 1, "Init", InitRequest(1033))).first, 1);
    }

    Reply Modify(const std::string& function, const std::string& rows, int user = 1)
    {
        return Call(kPort, user, function, "[\"TABLENAME\" \"RSA_SECUR_NAME\"] " + rows);
    }
    static std::string NewRow(int user, int kind, const std::string& name, const std::string& password)
    {
        return "[\"NEWROW\" [[\"USER_ID\" " + std::to_string(user) + "] [\"KIND\" " + std::to_string(kind) +
               "] [\"RSA_USER_NAME\" " + alerttext::Quote(name) + "] [\"PASSWORD\" " + alerttext::Quote(password) +
               "] [\"FLAGS\" 2] [\"VALIDITY_TERM\" 30] [\"VALIDITY_MINS\" 15]]]";
    }
    std::string Row(int user, int kind)
    {
        return Query("SELECT RSA_USER_NAME || '/' || FLAGS || '/' || VALIDITY_TERM || '/' || VALIDITY_MINS || '/' || "
                     "coalesce(to_char(SET_TIME, 'YYYY'), '') FROM dbo.RSA_SECURID_USER_NAME WHERE USER_ID = " +
                     std::to_string(user) + " AND KIND = " + std::to_string(kind));
    }
    std::string Password(int user, int kind)
    {
        return Query("SELECT PASSWORD FROM dbo.RSA_SECURID_USER_NAME WHERE USER_ID = " + std::to_string(user) +
                     " AND KIND = " + std::to_string(kind));
    }
};

TEST_F(LoginNameWriters, InsertKeysTheCredentialAndTheUserLogsOnWithIt)
{
    ModifyReply added(Modify("InsertIntoTable", NewRow(5, 1, "jdoe", "Pa55-word")));
    ASSERT_EQ(added.result, 1) << added.errorDetail;
    EXPECT_TRUE(added.atEnd);
    EXPECT_EQ(Row(5, 1).substr(0, 15), "jdoe/2/30/15/20");
    const std::string stored = Password(5, 1);
    EXPECT_NE(stored, "Pa55-word");
    EXPECT_TRUE(CredentialHash::IsHashed(stored)) << stored;

    // The log shows the mask, never the credential.
    const std::string logged = log.Read();
    EXPECT_NE(logged.find("RSA_USER_NAME[jdoe],PASSWORD[********]"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("Pa55-word"), std::string::npos);

    EXPECT_EQ(CheckLogin(1, "jdoe", "pa55-WORD"), std::make_pair(1, 5));
    EXPECT_EQ(CheckLogin(1, "jdoe", "other|Pa55-word"), std::make_pair(1, 5));
    EXPECT_EQ(CheckLogin(1, "jdoe", "Pa55-wor"), std::make_pair(0, -1));

    // A credential stored in the clear before still lets its user in.
    AddLogin(6, 1, "legacy", "Old-Pw");
    EXPECT_EQ(CheckLogin(1, "legacy", "old-pw"), std::make_pair(1, 6));
}

TEST_F(LoginNameWriters, NameTakenForItsKindIsRefused)
{
    AddLogin(6, 1, "jdoe", "x");
    const std::string taken = "1: text \"InsertIntoTable\"\n2: text \"RSA_SECUR_NAME\"\n3: int 6\n4: text \"Login "
                              "[jdoe] is already in use.\\nContact your system administrator to use one login for "
                              "multiple users.\"\n";
    Reply refused = Modify("InsertIntoTable", NewRow(5, 1, "jdoe", "pw"));
    EXPECT_EQ(refused.result, 0);
    EXPECT_EQ(refused.Text(), taken);
    // The same user's own row counts as well on insert.
    refused = Modify("InsertIntoTable", NewRow(6, 1, "jdoe", "pw"));
    EXPECT_EQ(refused.result, 0);

    // Another kind is another name space.
    EXPECT_EQ(ModifyReply(Modify("InsertIntoTable", NewRow(5, 0, "jdoe", ""))).result, 1);

    // Update: only other users' rows count.
    AddLogin(7, 1, "seven", "x");
    const std::string key = R"(["KEYROW" [["USER_ID" 7] ["KIND" 1]]] )";
    refused = Modify("UpdateTable", key + NewRow(0, 0, "jdoe", ""));
    EXPECT_EQ(refused.result, 0);
    EXPECT_NE(refused.Text().find("3: int 6\n"), std::string::npos) << refused.Text();
    EXPECT_EQ(Row(7, 1).substr(0, 6), "seven/");
    EXPECT_EQ(ModifyReply(Modify("UpdateTable", key + NewRow(0, 0, "seven", ""))).result, 1);

    // No name is no name: empty names are never checked, and an inserted
    // row without one gets the far date.
    database.Exec("INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND) VALUES (6, 2)");
    EXPECT_EQ(ModifyReply(Modify("InsertIntoTable", NewRow(5, 2, "", ""))).result, 1);
    EXPECT_EQ(Row(5, 2), "/2/30/15/7777");
}

TEST_F(LoginNameWriters, UpdateByKind)
{
    AddLogin(5, 1, "five", "Old", "now() + interval '1 hour'");
    database.Exec("UPDATE dbo.RSA_SECURID_USER_NAME SET FLAGS = 4, SET_TIME = '2001-01-01'");
    AddLogin(5, 0, "zero");
    database.Exec("INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, PASSWORD, SET_TIME) VALUES "
                  "(5, 2, 'two', 'kept', '2001-01-01')");

    // Kind 1: the update's reply, then the lock reset's; the block is gone.
    Reply reply =
        Modify("UpdateTable", R"(["KEYROW" [["USER_ID" 5] ["KIND" 1]]] )" + NewRow(0, 0, "five", "Zq9-Secret"));
    ModifyReply first(reply);
    EXPECT_EQ(first.result, 1) << first.errorDetail;
    Fields& rest = first.rest;
    EXPECT_EQ(rest.Text(), "RSA_SECUR_NAME");
    EXPECT_EQ(rest.Int(), 1);
    rest.Text();
    rest.Text();
    EXPECT_EQ(rest.Int(), -1);
    EXPECT_EQ(rest.Int(), -1);
    EXPECT_TRUE(rest.AtEnd());
    EXPECT_EQ(Query("SELECT (BLOCKED_TILL IS NULL) || '/' || FLAGS || '/' || to_char(SET_TIME, 'YYYY') FROM "
                    "dbo.RSA_SECURID_USER_NAME WHERE USER_ID = 5 AND KIND = 1"),
              "true/2/" + Query("SELECT to_char(now() at time zone 'utc', 'YYYY')"));
    EXPECT_EQ(CheckLogin(1, "five", "zq9-secret"), std::make_pair(1, 5));

    // Kind 0 changes the name alone.
    ModifyReply zero(Modify("UpdateTable", R"(["KEYROW" [["USER_ID" 5] ["KIND" 0]]] )" + NewRow(0, 0, "zero2", "p")));
    EXPECT_EQ(zero.result, 1);
    EXPECT_TRUE(zero.atEnd);
    EXPECT_EQ(Row(5, 0), "zero2/0/0/0/");

    // Another kind without a credential keeps credential and time; with one
    // it is stored as sent (another system checks it).
    Modify("UpdateTable", R"(["KEYROW" [["USER_ID" 5] ["KIND" 2]]] )" + NewRow(0, 0, "two", ""));
    EXPECT_EQ(Password(5, 2) + " " + Row(5, 2), "kept two/2/30/15/2001");
    Modify("UpdateTable", R"(["KEYROW" [["USER_ID" 5] ["KIND" 2]]] )" + NewRow(0, 0, "two", "otp-seed"));
    EXPECT_EQ(Password(5, 2), "otp-seed");

    EXPECT_EQ(log.Read().find("Zq9-Secret"), std::string::npos);

    EXPECT_EQ(ModifyReply(Modify("DeleteFromTable", R"(["KEYROW" [["USER_ID" 5] ["KIND" 2]]])")).result, 1);
    EXPECT_EQ(Row(5, 2), "<none>");
}

// The lock reset takes at most 128 characters of the name: a name of 200
// clears the lock of the login named by its first 128, whatever the update
// before it answered (no name column holds 200 characters).
TEST_F(LoginNameWriters, TheLockResetTakesTheFirst128CharactersOfTheName)
{
    const std::string first = std::string(100, 'a') + std::string(28, 'b');
    AddLogin(7, 1, first, "pw", "now() + interval '1 hour'");
    AddLogin(6, 1, "six", "pw", "now() + interval '1 hour'");
    database.Exec("UPDATE dbo.RSA_SECURID_USER_NAME SET FLAGS = 6 WHERE USER_ID IN (6, 7)");

    ModifyReply update(Modify("UpdateTable", R"(["KEYROW" [["USER_ID" 6] ["KIND" 1]]] )" +
                                                 NewRow(0, 0, first + std::string(72, 'c'), "")));
    EXPECT_EQ(update.result, 0);
    Fields& reset = update.rest;
    EXPECT_EQ(reset.Text(), "RSA_SECUR_NAME");
    EXPECT_EQ(reset.Int(), 1) << "the reset ran";
    const std::string lock = "SELECT (BLOCKED_TILL IS NULL) || '/' || FLAGS FROM dbo.RSA_SECURID_USER_NAME WHERE "
                             "KIND = 1 AND USER_ID = ";
    EXPECT_EQ(Query(lock + "7"), "true/2") << "the login of the first 128 characters";
    EXPECT_EQ(Query(lock + "6"), "false/6");
    EXPECT_EQ(Row(6, 1).rfind("six/", 0), 0u);
}

TEST_F(LoginNameWriters, SubBrokerAdministratorIsRefused)
{
    for (const std::string function : {"InsertIntoTable", "UpdateTable", "DeleteFromTable"})
    {
        const Reply refused =
            Modify(function, R"(["KEYROW" [["USER_ID" 5] ["KIND" 0]]] )" + NewRow(5, 0, "broker", ""), 50);
        EXPECT_EQ(refused.result, 0) << function;
        Fields fields(refused.data);
        EXPECT_EQ(fields.Text(), function);
        fields.Text();
        EXPECT_EQ(fields.Int(), 2) << function;
    }
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.RSA_SECURID_USER_NAME"), "0");
}
} // namespace
