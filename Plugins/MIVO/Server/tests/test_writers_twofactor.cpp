// Writers of users' two-factor settings ("USER_2AUTH") and of the
// two-factor providers per platform and per user, through the real module
// file on a database of their own.
#include "LogOnFixture.h"
#include "ModifyReply.h"

#include "TextResources.h"

using namespace vanmoortest;

namespace
{
// A message of the module in Russian, the language of a user the module
// has not heard from.
std::string Message(int id)
{
    return LoadResourseString(id, 1049, false);
}

class TwoFactorWriters : public LogOnPort
{
protected:
    // Administrator 1 acts; users 5 to 8 are the ones configured.
    void SetUp() override
    {
        AddUser(1, "q");
        database.GrantRights(1, {{1, 1}, {101, 3}, {152, 3}});
        for (int id = 5; id <= 8; ++id)
            AddUser(id);
    }

    Reply Modify(const std::string& function, const std::string& payload, int user = 1)
    {
        return Call(kPort, user, function, payload);
    }
    Reply Settings(const std::string& function, const std::string& rows, int user = 1)
    {
        return Modify(function, "[\"TABLENAME\" \"USER_2AUTH\"] " + rows, user);
    }

    // The user's delivery rows, "kind:email/smsphone/codeword" in row order.
    std::string Deliveries(int user)
    {
        return Query("SELECT coalesce(string_agg(sendmethodid || ':' || email || '/' || smsphone || '/' || codeword, "
                     "' ' ORDER BY ROW_ID), '') FROM dbo.MIVO_2AUTH_PWD_DELIVERY WHERE uid = " +
                     std::to_string(user));
    }
    // The user's method row, "methid/expiredays" ("null" for none).
    std::string Method(int user)
    {
        return Query("SELECT methid || '/' || coalesce(expiredays::text, 'null') FROM dbo.MIVO_2AUTH_METHODS "
                     "WHERE uid = " +
                     std::to_string(user));
    }
    // The user's provider rows, "platform:authId/authScenario" by platform.
    std::string UserProviders(int user)
    {
        return Query("SELECT coalesce(string_agg(platformId || ':' || authId || '/' || authScenario, ' ' ORDER BY "
                     "platformId), '') FROM dbo.USER_2AUTH_PROVIDERS WHERE userId = " +
                     std::to_string(user));
    }
    std::string Platforms()
    {
        return Query("SELECT string_agg(platformId || ':' || authId || '/' || authScenario || '/' || "
                     "coalesce(descriptionEng, '') || '/' || priority, ' ' ORDER BY platformId) "
                     "FROM dbo.MIVO_2AUTH_PROVIDERS");
    }
    // Makes statements on table fail whose column equals value: the
    // database refuses them, as it would refuse a broken row.
    void RefuseWhen(const std::string& table, const std::string& column, int value)
    {
        const std::string name = "refuse_" + column;
        database.Exec("CREATE FUNCTION dbo." + name +
                      "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused by test'; END; $$");
        database.Exec("CREATE TRIGGER " + name + " BEFORE INSERT OR UPDATE ON " + table + " FOR EACH ROW WHEN (NEW." +
                      column + " = " + std::to_string(value) + ") EXECUTE FUNCTION dbo." + name + "()");
    }
};

// ---------------------------------------------------------- USER_2AUTH

TEST_F(TwoFactorWriters, TwoFactor_InsertAddsAddressesAndMethod)
{
    // User 7 has addresses already but no method.
    database.Exec("INSERT INTO dbo.MIVO_2AUTH_PWD_DELIVERY (uid, sendmethodid, email) VALUES (7, 1, 'old@x')");
    Start();

    const std::string longMail = std::string(190, 'm') + "@example.org"; // 202 characters
    const struct
    {
        int user;
        std::string row;
        std::string deliveries;
        std::string method;
    } cases[] = {
        {5, R"(["USER_ID" 5] ["METHID" 2] ["EXPIREDAYS" -1] ["EMAIL" "o'neil@x"] ["SMSPHONE" "+70001112233"]
               ["CODEWORD" "secret-word"] ["UNKNOWN" 1])",
         "1:o'neil@x// 2:/+70001112233/ 3://secret-word", "2/null"},
        // Nothing wanted but the method; no expiry given is 0.
        {6, R"(["USER_ID" 6] ["METHID" 1] ["EMAIL" ""])", "", "1/0"},
        // Longer texts are cut to their columns; rows the user has stay.
        {7,
         R"(["USER_ID" 7] ["METHID" 3] ["EXPIREDAYS" 30] ["EMAIL" ")" + longMail + R"("] ["SMSPHONE" ")" +
             std::string(45, '7') + R"("] ["CODEWORD" ")" + std::string(25, 'c') + R"("])",
         "1:old@x// 1:" + longMail.substr(0, 200) + "// 2:/" + std::string(40, '7') + "/ 3://" + std::string(20, 'c'),
         "3/30"},
    };
    for (const auto& c : cases)
    {
        const Reply reply = Settings("InsertIntoTable", "[\"NEWROW\" [" + c.row + "]]");
        EXPECT_EQ(reply.result, 1) << reply.Text();
        const ModifyReply answer(reply);
        EXPECT_EQ(answer.table, "USER_2AUTH");
        EXPECT_EQ(answer.result, 1);
        EXPECT_EQ(answer.errorText, "");
        EXPECT_EQ(answer.errorDetail, "");
        EXPECT_EQ(answer.extra, -1);
        EXPECT_EQ(answer.recordId, -1);
        EXPECT_TRUE(answer.atEnd);
        EXPECT_TRUE(reply.changes.empty());
        EXPECT_EQ(Deliveries(c.user), c.deliveries) << c.user;
        EXPECT_EQ(Method(c.user), c.method) << c.user;
    }

    // The triggers saw the acting administrator.
    EXPECT_EQ(Query("SELECT string_agg(DISTINCT admin_uid::text, ',') FROM audit.AUDIT_LOG WHERE action_parameter0 "
                    "IN ('dbo.mivo_2auth_methods', 'dbo.mivo_2auth_pwd_delivery')"),
              "1");
    // The parameters are logged, the code word never.
    const std::string events = log.Read();
    EXPECT_NE(events.find("Parameters:USER_ID[5],METHID[2],EXPIREDAYS[-1],EMAIL[o'neil@x],SMSPHONE[+70001112233]"),
              std::string::npos)
        << events;
    EXPECT_EQ(events.find("secret-word"), std::string::npos);
}

TEST_F(TwoFactorWriters, TwoFactor_InsertFailureKeepsNothing)
{
    database.Exec("INSERT INTO dbo.MIVO_2AUTH_METHODS (uid, methid, expiredays) VALUES (5, 1, 10)");
    Start();
    // The user has a method already: the method row cannot be added, and
    // the addresses added before it go with it.
    const Reply reply =
        Settings("InsertIntoTable", R"(["NEWROW" [["USER_ID" 5] ["METHID" 2] ["EMAIL" "a@x"] ["CODEWORD" "cw"]]])");
    EXPECT_EQ(reply.result, 1) << "the writer answers its own failure";
    const ModifyReply answer(reply);
    EXPECT_EQ(answer.table, "USER_2AUTH");
    EXPECT_EQ(answer.result, 0);
    EXPECT_EQ(answer.errorText, Message(103));
    EXPECT_NE(answer.errorDetail.find("23505"), std::string::npos) << answer.errorDetail;
    EXPECT_EQ(answer.recordId, -1);
    EXPECT_TRUE(reply.changes.empty());
    EXPECT_EQ(Deliveries(5), "");
    EXPECT_EQ(Method(5), "1/10");
    EXPECT_EQ(Query("SELECT count(*) FROM audit.AUDIT_LOG WHERE action_parameter0 = 'dbo.mivo_2auth_pwd_delivery'"),
              "0");
}

TEST_F(TwoFactorWriters, TwoFactor_UpdateBringsAddressesToTheRequest)
{
    database.Exec("INSERT INTO dbo.MIVO_2AUTH_METHODS (uid, methid, expiredays) VALUES (5, 1, 10)");
    database.Exec("INSERT INTO dbo.MIVO_2AUTH_PWD_DELIVERY (uid, sendmethodid, email, smsphone, codeword) VALUES "
                  "(5, 1, 'old@x', '', ''), (5, 2, '', '+7000', ''), (5, 4, 'other', 'kind', 'kept'), "
                  "(6, 2, '', '+7666', '')");
    Start();
    const std::string emailRow = Query("SELECT ROW_ID FROM dbo.MIVO_2AUTH_PWD_DELIVERY WHERE uid = 5 AND "
                                       "sendmethodid = 1");

    // A changed e-mail (in place), no SMS phone (removed), a new code word
    // (added); rows of other kinds and users stay.
    Reply reply = Settings("UpdateTable", R"(["KEYROW" [["USER_ID" 5]]]
        ["NEWROW" [["METHID" 3] ["EXPIREDAYS" -1] ["EMAIL" "new@x"] ["SMSPHONE" ""] ["CODEWORD" "word"]]])");
    EXPECT_EQ(reply.result, 1) << reply.Text();
    ModifyReply answer(reply);
    EXPECT_EQ(answer.result, 1);
    EXPECT_EQ(answer.errorText, "");
    EXPECT_EQ(answer.recordId, -1);
    EXPECT_TRUE(reply.changes.empty());
    EXPECT_EQ(Deliveries(5), "1:new@x// 4:other/kind/kept 3://word");
    EXPECT_EQ(Query("SELECT ROW_ID FROM dbo.MIVO_2AUTH_PWD_DELIVERY WHERE uid = 5 AND sendmethodid = 1"), emailRow);
    EXPECT_EQ(Method(5), "3/null");
    EXPECT_EQ(Deliveries(6), "2:/+7666/");

    // A user without any settings gets a method row and his addresses; long
    // texts are cut as on insert.
    reply = Settings("UpdateTable", R"(["KEYROW" [["USER_ID" 7]]]
        ["NEWROW" [["METHID" 2] ["EXPIREDAYS" 5] ["SMSPHONE" ")" +
                                        std::string(50, '1') + R"("]]])");
    EXPECT_EQ(reply.result, 1) << reply.Text();
    EXPECT_EQ(Deliveries(7), "2:/" + std::string(40, '1') + "/");
    EXPECT_EQ(Method(7), "2/5");

    // The changes name the administrator who made them.
    EXPECT_EQ(Query("SELECT string_agg(action || ':' || admin_uid, ',' ORDER BY id) FROM audit.AUDIT_LOG WHERE "
                    "action_parameter0 = 'dbo.mivo_2auth_methods'"),
              "DB_UPDATE:1,DB_INSERT:1");
    EXPECT_EQ(log.Read().find("word]"), std::string::npos);
}

TEST_F(TwoFactorWriters, TwoFactor_UpdateFailureKeepsNothing)
{
    database.Exec("INSERT INTO dbo.MIVO_2AUTH_METHODS (uid, methid, expiredays) VALUES (5, 1, 10)");
    database.Exec("INSERT INTO dbo.MIVO_2AUTH_PWD_DELIVERY (uid, sendmethodid, email) VALUES (5, 1, 'old@x')");
    RefuseWhen("dbo.MIVO_2AUTH_METHODS", "methid", 666);
    Start();

    // The addresses change before the method step fails: all of it goes.
    const Reply reply = Settings("UpdateTable", R"(["KEYROW" [["USER_ID" 5]]]
        ["NEWROW" [["METHID" 666] ["EMAIL" ""] ["SMSPHONE" "+7111"]]])");
    EXPECT_EQ(reply.result, 1) << "the writer answers its own failure";
    const ModifyReply answer(reply);
    EXPECT_EQ(answer.result, 0);
    EXPECT_EQ(answer.errorText, Message(104));
    EXPECT_NE(answer.errorDetail.find("refused by test"), std::string::npos) << answer.errorDetail;
    EXPECT_TRUE(reply.changes.empty());
    EXPECT_EQ(Deliveries(5), "1:old@x//");
    EXPECT_EQ(Method(5), "1/10");
}

TEST_F(TwoFactorWriters, TwoFactor_DeleteRemovesTheUsersSettings)
{
    database.Exec("INSERT INTO dbo.MIVO_2AUTH_METHODS (uid, methid, expiredays) VALUES (5, 1, 10), (6, 2, NULL)");
    database.Exec("INSERT INTO dbo.MIVO_2AUTH_PWD_DELIVERY (uid, sendmethodid, email, smsphone) VALUES "
                  "(5, 1, 'a@x', ''), (5, 2, '', '+7'), (6, 1, 'b@x', '')");
    Start();

    for (int user : {5, 8}) // user 8 has no settings: nothing to do is no failure
    {
        const Reply reply = Settings("DeleteFromTable", "[\"KEYROW\" [[\"USER_ID\" " + std::to_string(user) + "]]]");
        EXPECT_EQ(reply.result, 1) << reply.Text();
        const ModifyReply answer(reply);
        EXPECT_EQ(answer.table, "USER_2AUTH");
        EXPECT_EQ(answer.result, 1);
        EXPECT_EQ(answer.recordId, -1);
        EXPECT_TRUE(reply.changes.empty());
    }
    EXPECT_EQ(Deliveries(5), "");
    EXPECT_EQ(Method(5), "<none>");
    EXPECT_EQ(Deliveries(6), "1:b@x//");
    EXPECT_EQ(Method(6), "2/null");
    EXPECT_EQ(Query("SELECT count(*) FROM audit.AUDIT_LOG WHERE action = 'DB_DELETE' AND admin_uid = 1"), "3");
}

// ------------------------------------------------------------- providers

TEST_F(TwoFactorWriters, TwoFactor_PlatformProvidersChangeTheirFollowers)
{
    database.Exec("INSERT INTO dbo.USER_2AUTH_PROVIDERS (userId, platformId, authId, authScenario) VALUES "
                  "(5, 6, -1, 0), (6, 6, 3, 7), (5, 1, -1, 9), (6, 1, 2, 9)");
    Start();

    // Platform 6 gets another provider; platform 1 differs only in its
    // texts and priority (which are not written); platform 99 is unknown.
    // The second record of platform 6 is ignored.
    const Reply reply = Modify("ReplaceTable", R"(["TABLENAME" "MIVO.MIVO_2AUTH_PROVIDERS"]
        ["NEWROW" [[99 1 1 "new" "New" 0] [6 2 4 "x" "Changed" 5] [1 0 0 "" "Other" 7] [6 8 8 "" "" 0]]])");
    EXPECT_EQ(reply.result, 1) << reply.Text();
    const ModifyReply answer(reply);
    EXPECT_EQ(answer.table, "MIVO.MIVO_2AUTH_PROVIDERS");
    EXPECT_EQ(answer.result, 1);
    EXPECT_EQ(answer.errorText, "");
    EXPECT_EQ(answer.recordId, -1);
    EXPECT_TRUE(reply.changes.empty());

    EXPECT_EQ(Platforms(), "1:0/0/Trading terminal/0 6:2/4/Administration/0");
    // Followers (authId -1) take the platform's scenario, also where only
    // the texts differed; users with a provider of their own keep theirs.
    EXPECT_EQ(UserProviders(5), "1:-1/0 6:-1/4");
    EXPECT_EQ(UserProviders(6), "1:2/9 6:3/7");
    EXPECT_EQ(Query("SELECT admin_uid FROM audit.AUDIT_LOG WHERE action = 'DB_UPDATE' AND action_parameter0 = "
                    "'dbo.mivo_2auth_providers'"),
              "1");

    // A list that repeats what is stored changes nothing; so does an empty
    // one.
    for (const char* rows : {"[6 2 4 \"\\xC0\\xE4\\xEC\\xE8\\xED\\xE8\\xF1\\xF2\\xF0\\xE8\\xF0\\xEE\\xE2\\xE0\\xED"
                             "\\xE8\\xE5\" \"Administration\" 0]",
                             ""})
    {
        const Reply again = Modify(
            "ReplaceTable", std::string("[\"TABLENAME\" \"MIVO.MIVO_2AUTH_PROVIDERS\"] [\"NEWROW\" [") + rows + "]]");
        EXPECT_EQ(again.result, 1) << again.Text();
    }
    EXPECT_EQ(Platforms(), "1:0/0/Trading terminal/0 6:2/4/Administration/0");
    EXPECT_EQ(Query("SELECT count(*) FROM audit.AUDIT_LOG WHERE action_parameter0 = 'dbo.mivo_2auth_providers'"), "1");
}

TEST_F(TwoFactorWriters, TwoFactor_PlatformProvidersRefusedOrFailedKeepNothing)
{
    folder.Write("subbrokers.ini", "[SubBroker_1]\nBrokerUsers=3\nOrgCodes=100\n");
    AddUser(3);
    database.Exec("INSERT INTO dbo.USER_2AUTH_PROVIDERS (userId, platformId, authId, authScenario) VALUES "
                  "(5, 6, -1, 0)");
    RefuseWhen("dbo.USER_2AUTH_PROVIDERS", "authScenario", 666);
    Start("[SubBrokers]\nSubBrokerFile=" + folder.File("subbrokers.ini") + "\n");
    const std::string request = R"(["TABLENAME" "MIVO.MIVO_2AUTH_PROVIDERS"] ["NEWROW" [[6 2 666 "" "" 0]]])";

    // A sub-broker's administrator may not change the platforms.
    Reply reply = Modify("ReplaceTable", request, 3);
    EXPECT_EQ(reply.result, 0);
    Fields refusal(reply.data);
    EXPECT_EQ(refusal.Text(), "ReplaceTable");
    EXPECT_EQ(refusal.Text(), "MIVO.MIVO_2AUTH_PROVIDERS");
    EXPECT_EQ(refusal.Int(), 2);
    EXPECT_EQ(refusal.Text(), Message(109));
    EXPECT_TRUE(refusal.AtEnd());

    // The platform row is written, then its followers cannot be: neither
    // stays.
    reply = Modify("ReplaceTable", request);
    EXPECT_EQ(reply.result, 1) << "the writer answers its own failure";
    const ModifyReply answer(reply);
    EXPECT_EQ(answer.result, 0);
    EXPECT_EQ(answer.errorText, Message(104));
    EXPECT_NE(answer.errorDetail.find("refused by test"), std::string::npos) << answer.errorDetail;
    EXPECT_TRUE(reply.changes.empty());
    EXPECT_EQ(Platforms(), "1:0/0/Trading terminal/0 6:0/0/Administration/0");
    EXPECT_EQ(UserProviders(5), "6:-1/0");
}

TEST_F(TwoFactorWriters, TwoFactor_UserProvidersFollowTheList)
{
    database.Exec("INSERT INTO dbo.USER_2AUTH_PROVIDERS (userId, platformId, authId, authScenario) VALUES "
                  "(5, 1, -1, 0), (5, 6, 2, 1), (5, 9, 4, 0), (8, 1, 3, 3)");
    Start();
    auto replace = [&](const std::string& rows)
    { return Modify("ReplaceTable", "[\"TABLENAME\" \"MIVO.USER_2AUTH_PROVIDERS\"] [\"NEWROW\" [" + rows + "]]"); };

    // Platform 6 changes, 9 goes, 7 comes (its second record is ignored),
    // 1 stays; user 8's record is added beside his own rows.
    Reply reply = replace(R"([5 6 3 2 "" "" 0] [8 6 5 5 "" "" 0] [5 7 1 1 "" "" 0] [5 1 -1 0 "" "" 0]
                             [5 7 9 9 "" "" 0])");
    EXPECT_EQ(reply.result, 1) << reply.Text();
    const ModifyReply answer(reply);
    EXPECT_EQ(answer.table, "MIVO.USER_2AUTH_PROVIDERS");
    EXPECT_EQ(answer.result, 1);
    EXPECT_EQ(answer.errorText, "");
    EXPECT_EQ(answer.recordId, -1);
    EXPECT_TRUE(reply.changes.empty());
    EXPECT_EQ(UserProviders(5), "1:-1/0 6:3/2 7:1/1");
    EXPECT_EQ(UserProviders(8), "1:3/3 6:5/5");
    EXPECT_EQ(Query("SELECT string_agg(action || ':' || action_parameter1 || ':' || admin_uid, ',' ORDER BY id) "
                    "FROM audit.AUDIT_LOG WHERE action_parameter0 = 'dbo.user_2auth_providers'"),
              "DB_UPDATE:5,6:1,DB_DELETE:5,9:1,DB_INSERT:5,7:1,DB_INSERT:8,6:1");

    // A record cut short is a broken request: it leaves as an error before
    // anything is written.
    EXPECT_THROW(replace(R"([5 6 7 7 "" "" 0] [5 1])"), CAlertException);
    EXPECT_EQ(UserProviders(5), "1:-1/0 6:3/2 7:1/1");

    // An empty list names no user and clears nobody's list.
    reply = replace("");
    EXPECT_EQ(reply.result, 1) << reply.Text();
    EXPECT_EQ(UserProviders(5), "1:-1/0 6:3/2 7:1/1");

    // A row of another user that exists already cannot be added: the
    // request's changes of user 5 go with it.
    reply = replace(R"([5 6 4 4 "" "" 0] [8 1 1 1 "" "" 0])");
    EXPECT_EQ(reply.result, 1) << "the writer answers its own failure";
    const ModifyReply failed(reply);
    EXPECT_EQ(failed.result, 0);
    EXPECT_EQ(failed.errorText, Message(104));
    EXPECT_NE(failed.errorDetail.find("23505"), std::string::npos) << failed.errorDetail;
    EXPECT_EQ(UserProviders(5), "1:-1/0 6:3/2 7:1/1");
    EXPECT_EQ(UserProviders(8), "1:3/3 6:5/5");
}
} // namespace
