// The questions the server asks while a client connects, through the real
// module file: the login check of every kind, the key of the key-based
// handshake, the block status and the block service, the two-factor
// settings and the SMS code record.
#include "LogOnFixture.h"

#include <cstdlib>
#include <system_error>

using namespace vanmoortest;

namespace
{
const std::string kKeyId = "0123456789ABCDEF";
const std::string kKeyHex = "302A300506032B6570032100AABBCCDDEEFF";

TEST_F(LogOnPort, LoginCheck_PasswordLoginsAndWhoIsRefused)
{
    AddUser(10);
    AddLogin(10, 1, "alice", "Secret");
    AddUser(11, "qlz"); // blocked by its mode letters
    AddLogin(11, 1, "blocked", "pw");
    AddUser(12, "", "y"); // disabled user
    AddLogin(12, 1, "gone", "pw");
    AddUser(13, "", "n", "y"); // disabled person
    AddLogin(13, 1, "noperson", "pw");
    AddUser(14, "L"); // a capital L is another letter
    AddLogin(14, 1, "capital", "pw");
    AddUser(15);
    AddLogin(15, 1, "o''hara", "pw"); // o'hara
    AddUser(16);
    AddLogin(16, 1, "empty", "");
    AddUser(17);
    AddLogin(17, 0, "elsewhere");
    AddUser(18);
    AddLogin(18, 1, "later", "pw", "(now() at time zone 'utc') + interval '1 hour'");
    AddUser(19);
    AddLogin(19, 1, "earlier", "pw", "(now() at time zone 'utc') - interval '1 hour'");
    database.Exec("UPDATE dbo.USERS SET MODE = NULL WHERE USER_ID = 19");
    Start();

    const struct
    {
        int kind;
        const char* login;
        const char* password;
        int result;
        int user;
    } cases[] = {
        {6, "alice", "Secret", 1, 10},
        // One of the items, in other letter case, is enough.
        {6, "alice", "first|sECRET|third", 1, 10},
        {6, "alice", "wrong", 0, -1},
        {6, "alice", "", 0, -1},
        {6, "alice", "Secret ", 0, -1},
        {6, "ALICE", "Secret", 0, -1},
        {6, "blocked", "pw", 0, -1},
        {6, "gone", "pw", 0, -1},
        {6, "noperson", "pw", 0, -1},
        {6, "capital", "pw", 1, 14},
        {6, "o'hara", "pw", 1, 15},
        {6, "o''hara", "pw", 0, -1},
        // An empty stored credential matches nothing, the empty one included.
        {6, "empty", "", 0, -1},
        {6, "empty", "|", 0, -1},
        // A kind-0 login is no password login.
        {6, "elsewhere", "", 0, -1},
        {6, "nobody", "pw", 0, -1},
        // Blocked until a time to come; a block that has passed holds nothing.
        {6, "later", "pw", 0, -1},
        {6, "earlier", "pw", 1, 19},
        // Kind 3: a provider that authenticated the peer itself; the
        // enabled kind-0 login is enough.
        {3, "elsewhere", "", 1, 17},
        {3, "alice", "Secret", 0, -1},
    };
    for (const auto& c : cases)
    {
        const auto [result, user] = CheckLogin(c.kind, c.login, c.password);
        EXPECT_EQ(result, c.result) << c.kind << " " << c.login << " " << c.password;
        EXPECT_EQ(user, c.user) << c.kind << " " << c.login << " " << c.password;
    }

    // A name that fills the server's buffer names nobody.
    char longName[128];
    std::fill(std::begin(longName), std::end(longName), 'a');
    int user = 0;
    EXPECT_EQ(hooks.checkLogin(kPort, 6, longName, "pw", 2, &user), 0);
    EXPECT_EQ(user, -1);

    // An unknown port answers 0 and leaves the id at -1.
    EXPECT_EQ(CheckLogin(6, "alice", "Secret", kPort + 1), std::make_pair(0, -1));

    // No credential reaches the log.
    EXPECT_EQ(log.Read().find("Secret"), std::string::npos);
}

TEST_F(LogOnPort, LoginCheck_DirectoryServiceKinds)
{
    AddUser(20);
    AddLogin(20, 0, "DOMAIN\\carol");
    AddUser(21);
    AddLogin(21, 1, "dave", "pw");
    Start();
    const std::string calls = folder.File("ad.calls");
    ::setenv("AD_TEST_CALLS", calls.c_str(), 1);

    ::setenv("AD_TEST_ACCEPT", "DOMAIN\\carol:dirpass", 1);
    EXPECT_EQ(CheckLogin(8, "DOMAIN\\carol", "dirpass"), std::make_pair(1, 20));
    EXPECT_EQ(CheckLogin(9, "DOMAIN\\carol", "dirpass"), std::make_pair(1, 20));
    // Refused by the directory service.
    EXPECT_EQ(CheckLogin(8, "DOMAIN\\carol", "wrong"), std::make_pair(0, -1));
    // Accepted there, but without an enabled kind-0 login here.
    ::setenv("AD_TEST_ACCEPT", "dave:pw", 1);
    EXPECT_EQ(CheckLogin(8, "dave", "pw"), std::make_pair(0, -1));

    // The provider was started once, with the [auth] values.
    const std::string recorded = folder.Read("ad.calls");
    EXPECT_EQ(CountOf(recorded, "init DC=test|TEST\n"), 1) << recorded;
    EXPECT_EQ(CountOf(recorded, "login 8 DOMAIN\\carol\n"), 2) << recorded;
    EXPECT_EQ(CountOf(recorded, "login 9 DOMAIN\\carol\n"), 1) << recorded;
    const std::string text = log.Read();
    EXPECT_NE(text.find("AD Login user: (DOMAIN\\carol) failed: invalid credentials"), std::string::npos) << text;
    EXPECT_EQ(text.find("dirpass"), std::string::npos) << text;
    ::unsetenv("AD_TEST_ACCEPT");
    ::unsetenv("AD_TEST_CALLS");
}

TEST_F(LogOnPort, LoginCheck_ProviderThatFailsToStart)
{
    AddUser(20);
    AddLogin(20, 0, "carol");
    AddLogin(20, 1, "carol1", "pw");
    Start();
    ::setenv("AD_TEST_INIT_FAIL", "1", 1);
    // Raised every time it is tried; the other kinds are not affected.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        try
        {
            CheckLogin(9, "carol", "x");
            FAIL() << "no error";
        }
        catch (const std::system_error& e)
        {
            EXPECT_EQ(e.code().value(), ModuleResult::DatabaseLost);
            EXPECT_EQ(std::string(e.what()).rfind("Unable to load AD/Kerberos provider library.", 0), 0u) << e.what();
        }
    }
    EXPECT_EQ(CheckLogin(3, "carol", ""), std::make_pair(1, 20));
    EXPECT_EQ(CheckLogin(6, "carol1", "pw"), std::make_pair(1, 20));
    EXPECT_EQ(CountOf(log.Read(), "AD INIT ERROR: no domain controller"), 2);
    ::unsetenv("AD_TEST_INIT_FAIL");
}

TEST_F(LogOnPort, KeyData_TheKeyOfAnIdentifier)
{
    AddUser(30);
    AddKey(30, kKeyId, kKeyHex);
    AddUser(31);
    AddKey(31, "1111111111111111", "AA", "y");
    AddUser(32, "l");
    AddKey(32, "2222222222222222", "BB");
    AddUser(33);
    AddKey(33, "3333333333333333", "CC");
    AddLogin(33, 1, "", "", "(now() at time zone 'utc') + interval '1 hour'");
    Start();

    int keyId = -5;
    int user = -5;
    std::string id = kKeyId;
    std::string secret = "?";
    int bits = -5;
    TIMESTAMP_STRUCT time{};
    std::string key = "?";
    std::string disabled = "?";
    ASSERT_EQ(hooks.keyData(&keyId, &user, id, secret, &bits, &time, key, disabled, kPort), 1);
    EXPECT_GT(keyId, 0);
    EXPECT_EQ(user, 30);
    EXPECT_EQ(id, kKeyId);
    EXPECT_EQ(secret, "n");
    EXPECT_EQ(bits, 256);
    EXPECT_EQ(time.year, 2024);
    EXPECT_EQ(time.month, 5);
    EXPECT_EQ(time.second, 9);
    EXPECT_EQ(key, kKeyHex);
    EXPECT_EQ(disabled, "n");

    // A disabled key is found, and says so.
    id = "1111111111111111";
    ASSERT_EQ(hooks.keyData(&keyId, &user, id, secret, &bits, &time, key, disabled, kPort), 1);
    EXPECT_EQ(user, 31);
    EXPECT_EQ(disabled, "y");

    // Unknown identifiers, blocked users (mode or block service), other
    // ports: nothing found and nothing touched.
    for (const std::string& unknown :
         {std::string("FFFFFFFFFFFFFFFF"), std::string("2222222222222222"), std::string("3333333333333333"),
          std::string("0123456789ABCDEF0"), std::string("0123456789abcdef")})
    {
        int k = -5;
        int u = -5;
        std::string text = unknown;
        std::string s = "?";
        int b = -5;
        std::string kk = "?";
        std::string d = "?";
        EXPECT_EQ(hooks.keyData(&k, &u, text, s, &b, nullptr, kk, d, kPort), 0) << unknown;
        EXPECT_EQ(k, -5);
        EXPECT_EQ(u, -5);
        EXPECT_EQ(text, unknown);
        EXPECT_EQ(kk, "?");
    }
    EXPECT_EQ(hooks.keyData(&keyId, &user, id, secret, &bits, &time, key, disabled, kPort + 1), 0);
}

TEST_F(LogOnPort, Block_StatusAndTheBlockService)
{
    AddUser(40);
    AddLogin(40, 1, "erin", "pw");
    AddUser(41);
    AddUser(42);
    AddLogin(42, 1, "nulltime", "pw");
    AddUser(43);
    AddLogin(43, 1, "future", "pw", "(now() at time zone 'utc') + interval '1 minute'");
    AddUser(44);
    AddLogin(44, 1, "past", "pw", "(now() at time zone 'utc') - interval '1 minute'");
    Start();

    auto status = [&](int user)
    {
        CAlert reply;
        reply << std::string("old");
        const int result = hooks.blockStatus(user, kPort, &reply);
        EXPECT_EQ(result, 0) << user;
        Fields fields(reply);
        const int blocked = fields.Int();
        EXPECT_TRUE(fields.AtEnd());
        return blocked;
    };
    EXPECT_EQ(status(41), 0); // no kind-1 row
    EXPECT_EQ(status(42), 0); // no block time
    EXPECT_EQ(status(43), 1);
    EXPECT_EQ(status(44), 0);
    CAlert untouched;
    EXPECT_EQ(hooks.blockStatus(43, kPort + 1, &untouched), 0);
    EXPECT_TRUE(untouched.empty());

    // Blocking for five minutes stops the next log-on at once.
    EXPECT_EQ(CheckLogin(6, "erin", "pw"), std::make_pair(1, 40));
    hooks.setBlock(40, kPort, 300);
    EXPECT_EQ(status(40), 1);
    EXPECT_EQ(Query("SELECT FLAGS FROM dbo.RSA_SECURID_USER_NAME WHERE USER_ID = 40 AND KIND = 1"), "4");
    EXPECT_EQ(CheckLogin(6, "erin", "pw"), std::make_pair(0, -1));
    // 0 seconds lifts it.
    hooks.setBlock(40, kPort, 0);
    EXPECT_EQ(status(40), 0);
    EXPECT_EQ(Query("SELECT BLOCKED_TILL FROM dbo.RSA_SECURID_USER_NAME WHERE USER_ID = 40 AND KIND = 1"), "");
    EXPECT_EQ(CheckLogin(6, "erin", "pw"), std::make_pair(1, 40));

    // A user without a kind-1 row gets one.
    hooks.setBlock(41, kPort, 0);
    EXPECT_EQ(Query("SELECT FLAGS || '|' || COALESCE(BLOCKED_TILL::text, 'null') FROM dbo.RSA_SECURID_USER_NAME "
                    "WHERE USER_ID = 41 AND KIND = 1"),
              "4|null");
    hooks.setBlock(41, kPort, 60);
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.RSA_SECURID_USER_NAME WHERE USER_ID = 41"), "1");
    // One minute from now, whole seconds.
    EXPECT_EQ(Query("SELECT (BLOCKED_TILL > (now() at time zone 'utc') AND "
                    "date_part('milliseconds', BLOCKED_TILL)::int % 1000 = 0)::int FROM "
                    "dbo.RSA_SECURID_USER_NAME WHERE USER_ID = 41"),
              "1");
    EXPECT_EQ(status(41), 1);
    const std::string text = log.Read();
    EXPECT_NE(text.find("User [42] is not blocked"), std::string::npos) << text;
    EXPECT_NE(text.find("User [43] is blocked"), std::string::npos) << text;
}

TEST_F(LogOnPort, TwoFactor_SettingsOfTheLogOn)
{
    AddUser(50);      // no administrator
    AddUser(51, "q"); // provider 5
    AddUser(52, "q"); // provider 2 with settings
    AddUser(53, "q"); // provider 3 without a kind-0 login
    AddUser(54, "q"); // provider 3 with one
    AddUser(55, "q"); // the platform's provider (-1): none
    database.Exec("INSERT INTO dbo.USER_2AUTH_PROVIDERS (userId, platformId, authId) VALUES (50, 6, 2), (51, 6, 5), "
                  "(51, 1, 3), (52, 6, 2), (53, 6, 3), (54, 6, 3), (55, 6, -1)");
    database.Exec("INSERT INTO dbo.MIVO_2AUTH_METHODS (uid, methid, expiredays) VALUES (52, 7, NULL)");
    database.Exec("INSERT INTO dbo.MIVO_2AUTH_PWD_DELIVERY (uid, sendmethodid, email, smsphone, codeword) VALUES "
                  "(52, 1, 'a@b.c', '', ''), (52, 3, '', '', 'word'), (52, 4, 'x', 'x', 'x')");
    AddLogin(54, 0, "radius54");
    Start();

    auto settings = [&](int user)
    {
        CAlert reply;
        EXPECT_EQ(hooks.twoFactor(user, kPort, &reply), 1) << user;
        return alerttext::Format(reply);
    };
    EXPECT_EQ(settings(50), "1: int 0\n");
    EXPECT_EQ(settings(51), "1: int 5\n");
    EXPECT_EQ(settings(55), "1: int 0\n");
    EXPECT_EQ(settings(52), "1: int 2\n2: alert [6]\n  1: int 52\n  2: int 7\n  3: int -1\n  4: text \"a@b.c\"\n"
                            "  5: text \"\"\n  6: text \"word\"\n");
    EXPECT_EQ(settings(53), "1: int 3\n2: alert [0]\n");
    const std::string radius = settings(54);
    EXPECT_EQ(radius.rfind("1: int 3\n2: alert [16]\n  1: int 54\n  2: text \"First54\"\n", 0), 0u) << radius;
    EXPECT_NE(radius.find("text \"radius54\""), std::string::npos) << radius;
    CAlert none;
    EXPECT_EQ(hooks.twoFactor(51, kPort + 1, &none), 0);
}

TEST_F(LogOnPort, TwoFactor_AnUnreadableProviderListIsAFailureNotNoFactor)
{
    AddUser(56, "q");
    database.Exec("INSERT INTO dbo.USER_2AUTH_PROVIDERS (userId, platformId, authId) VALUES (56, 6, 2)");
    Start();
    database.Exec("ALTER TABLE dbo.USER_2AUTH_PROVIDERS RENAME TO USER_2AUTH_PROVIDERS_GONE");
    CAlert reply;
    EXPECT_EQ(hooks.twoFactor(56, kPort, &reply), 0);
    database.Exec("ALTER TABLE dbo.USER_2AUTH_PROVIDERS_GONE RENAME TO USER_2AUTH_PROVIDERS");
    CAlert again;
    EXPECT_EQ(hooks.twoFactor(56, kPort, &again), 1);
}

TEST_F(LogOnPort, Sms_TheCodeIsRecorded)
{
    AddUser(60);
    Start("");
    CAlert request;
    const std::string phone = "+7 900 000 00 00 and a lot more text than a phone has";
    request << phone << std::string("123456");
    EXPECT_EQ(hooks.sendSms(60, kPort, &request), 1);
    // The phone is cut to 41 characters.
    EXPECT_EQ(Query("SELECT smsphone || '|' || serverpassword || '|' || uid FROM dbo.MIVO_2AUTH_SMS"),
              phone.substr(0, 41) + "|123456|60");
    // The server's time zone is 0 here: the time is UTC.
    EXPECT_EQ(Query("SELECT (abs(extract(epoch from (generated - (now() at time zone 'utc')))) < 3600)::int FROM "
                    "dbo.MIVO_2AUTH_SMS"),
              "1");
    CAlert noCode;
    noCode << std::string("+1") << std::string();
    EXPECT_EQ(hooks.sendSms(60, kPort, &noCode), 1);
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.MIVO_2AUTH_SMS WHERE serverpassword IS NULL"), "1");
    EXPECT_EQ(log.Read().find("123456"), std::string::npos);
}
} // namespace
