// The two-factor log-on end to end: a real hestor with the real main
// database module on a seeded database of its own, the real mail transport
// delivering into a spool folder, and client processes that connect through
// the client connection library over TCP on 127.0.0.1 and speak to the
// target "2FA". Codes are read where a user would find them: the mail in the
// spool, the SMS in the table the module's SMS hook writes. Every wait is
// bounded; nothing is timed.
#include "ServerFixture.h"

#include "platform_test/MailSpool.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace vanmoortest;
namespace fs = std::filesystem;

namespace
{
using platform_test::Mail;

// A code that is not the given one.
std::string Other(const std::string& code, int n = 0)
{
    std::string other = code;
    other[0] = static_cast<char>('0' + (code[0] - '0' + 1 + n % 9) % 10);
    return other;
}

class ServerTwoFactor : public ServerFixture
{
protected:
    // Kind 2: e-mail only; e-mail and phone.
    static constexpr int kMailUser = 301;
    static constexpr int kPhoneUser = 306;
    // Kind 3 with a directory code, and without directory settings.
    static constexpr int kDirectoryUser = 303;
    static constexpr int kNoDirectoryUser = 304;
    // No second factor.
    static constexpr int kPlainUser = 305;

    ServerTwoFactor() : ServerFixture("twofactor")
    {
        key = crypto_test::MakeClientKey(keys, "key301", "ed25519", "");
        spool = program.Path() + "/spool";
        fs::create_directory(spool);
        Seed();
    }

    // An administrator (only administrators are asked for a second factor)
    // who logs on with "user<id>" and "pw<id>".
    void AddAdmin(int id)
    {
        const std::string n = std::to_string(id);
        AddUser(id, "q");
        AddLogin(id, "user" + n, "pw" + n);
    }
    // The user's provider of the administration log-on (platform 6).
    void SetKind(int id, int kind)
    {
        database.Exec("INSERT INTO dbo.USER_2AUTH_PROVIDERS (userId, platformId, authId) VALUES (" +
                      std::to_string(id) + ", 6, " + std::to_string(kind) + ")");
    }
    // Delivery addresses: 1 e-mail, 2 phone.
    void AddDelivery(int id, const std::string& email, const std::string& phone)
    {
        const std::string n = std::to_string(id);
        database.Exec("INSERT INTO dbo.MIVO_2AUTH_METHODS (uid, methid, expiredays) VALUES (" + n + ", 2, 0)");
        if (!email.empty())
            database.Exec("INSERT INTO dbo.MIVO_2AUTH_PWD_DELIVERY (uid, sendmethodid, email) VALUES (" + n + ", 1, '" +
                          email + "')");
        if (!phone.empty())
            database.Exec("INSERT INTO dbo.MIVO_2AUTH_PWD_DELIVERY (uid, sendmethodid, smsphone) VALUES (" + n +
                          ", 2, '" + phone + "')");
    }

    void Seed()
    {
        for (int id : {kMailUser, kDirectoryUser, kNoDirectoryUser, kPlainUser, kPhoneUser})
            AddAdmin(id);
        SetKind(kMailUser, 2);
        AddDelivery(kMailUser, "ivan.petrov@broker.example", "");
        SetKind(kPhoneUser, 2);
        AddDelivery(kPhoneUser, "olga@broker.example", "+7 900 000-00-06");
        SetKind(kDirectoryUser, 3);
        database.Exec("INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME) VALUES (" +
                      std::to_string(kDirectoryUser) + ", 0, 'dir-303-code')");
        SetKind(kNoDirectoryUser, 3);
    }

    // A server with [auth] given by the test and [mail] delivering into the
    // spool.
    void StartServer(const std::string& auth)
    {
        ServerSettings settings;
        settings.files = {"libmmail.so"};
        settings.sections = "[mail]\nServer=" + spool + "\nFromAddress=hestor@broker.example\n[auth]\n" + auth;
        ServerFixture::StartServer(settings);
    }

    // A client on the password settings file, not logged on yet, of the
    // first port or the one given.
    std::unique_ptr<Child> Client(int serverPort = 0)
    {
        const std::string settings = "client-tls.ini";
        if (!fs::exists(keys.File(settings)))
            keys.Write(settings, crypto_test::SettingsText("OpenSSL_Provider", pki, key));
        return StartClient("vanmoor_twofactor_client", keys.File(settings), serverPort);
    }
    // A client logged on with the password of the user.
    std::unique_ptr<Child> LoggedOn(int user, int serverPort = 0)
    {
        auto client = Client(serverPort);
        const std::string n = std::to_string(user);
        EXPECT_EQ(Connect(*client, "user" + n, "pw" + n), "connect 1 ") << client->Transcript() << Logs();
        return client;
    }

    // The e-mails in the spool, as a mail reader shows them.
    std::vector<Mail> Mails() const { return platform_test::ReadMails(spool); }
    // The last code the module's SMS hook stored for the user.
    std::string SmsCode(int user)
    {
        return database.Query("SELECT serverpassword FROM dbo.MIVO_2AUTH_SMS WHERE uid = " + std::to_string(user) +
                              " ORDER BY ROW_ID DESC LIMIT 1");
    }

    crypto_test::ClientKey key;
    std::string spool;
};

TEST_F(ServerTwoFactor, MailedCodeLetsTheUserWork)
{
    StartServer("");
    auto client = LoggedOn(kMailUser);
    // Nothing reaches a module before the second factor.
    EXPECT_EQ(Init(*client), "init flag=1 error=Two-factor authentication is required") << client->Transcript();
    EXPECT_EQ(client->Ask("call SERVICE_BASENAME CHECK_USER_BLOCK_STATUS", "reply "),
              "reply flag=1 error=Two-factor authentication is required");

    EXPECT_EQ(client->Ask("settings", "2fa "), "2fa flag=0 kind=2 timeout=180 retrieve=0 status=0")
        << client->Transcript() << Logs();
    EXPECT_EQ(client->Ask("send", "2fa "), "2fa flag=0 result=1 status=0");
    const std::vector<Mail> mails = Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].to, "ivan.petrov@broker.example");
    EXPECT_EQ(mails[0].subject, "Tarvel_2FA");
    const std::string code = mails[0].body;
    ASSERT_EQ(code.size(), 5u) << code;
    // No e-mail user gets an SMS.
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.MIVO_2AUTH_SMS"), "0");

    EXPECT_EQ(client->Ask("check " + Other(code), "2fa "), "2fa flag=0 result=0 status=4");
    EXPECT_EQ(client->Ask("check -", "2fa "), "2fa flag=0 result=0 status=4");
    EXPECT_EQ(Init(*client), "init flag=1 error=Two-factor authentication is required");
    EXPECT_EQ(client->Ask("check " + code, "2fa "), "2fa flag=0 result=1 status=0");

    // Now the module serves him.
    EXPECT_EQ(Init(*client), "init flag=0 check=1 status=1 user=301") << client->Transcript() << Logs();
    EXPECT_EQ(client->Ask("call SERVICE_BASENAME CHECK_USER_BLOCK_STATUS", "reply "), "reply flag=0");

    // Another code after the success: a fresh round that does not fail,
    // and the user keeps working.
    EXPECT_EQ(client->Ask("send", "2fa "), "2fa flag=0 result=1 status=0");
    EXPECT_EQ(Mails().size(), 2u);
    EXPECT_EQ(Init(*client), "init flag=0 check=1 status=1 user=301");

    // A user without a second factor works at once.
    auto plain = LoggedOn(kPlainUser);
    EXPECT_EQ(Init(*plain), "init flag=0 check=1 status=1 user=305") << plain->Transcript();
    EXPECT_EQ(plain->Ask("settings", "2fa "), "2fa flag=0 kind=0 timeout=180 retrieve=0 status=0");
}

TEST_F(ServerTwoFactor, EachInstanceUsesItsOwnAuthAndMail)
{
    // The server's own [auth] and [mail], and two instances with their own.
    const std::string first = program.Path() + "/spool-first";
    const std::string second = program.Path() + "/spool-second";
    fs::create_directory(first);
    fs::create_directory(second);
    ServerSettings settings;
    settings.files = {"libmmail.so"};
    settings.sections = "[mail]\nServer=" + spool + "\nFromAddress=hestor@broker.example\n[auth]\nTimeout2faLogin=50\n";
    settings.instance = "[mail]\nServer=" + first + "\nFromAddress=first@broker.example\n[auth]\nTimeout2faLogin=100\n";
    settings.second = true;
    settings.secondInstance =
        "[mail]\nServer=" + second + "\nFromAddress=second@broker.example\n[auth]\nTimeout2faLogin=200\n";
    ServerFixture::StartServer(settings);

    auto onFirst = LoggedOn(kMailUser, port);
    EXPECT_EQ(onFirst->Ask("settings", "2fa "), "2fa flag=0 kind=2 timeout=100 retrieve=0 status=0")
        << onFirst->Transcript() << Logs();
    auto onSecond = LoggedOn(kMailUser, secondPort);
    EXPECT_EQ(onSecond->Ask("settings", "2fa "), "2fa flag=0 kind=2 timeout=200 retrieve=0 status=0")
        << onSecond->Transcript() << Logs();

    // Each port's code goes out through its own transport.
    EXPECT_EQ(onSecond->Ask("send", "2fa "), "2fa flag=0 result=1 status=0");
    ASSERT_EQ(platform_test::ReadMails(second).size(), 1u) << Logs();
    EXPECT_TRUE(platform_test::ReadMails(first).empty());
    EXPECT_EQ(onFirst->Ask("send", "2fa "), "2fa flag=0 result=1 status=0");
    const std::vector<Mail> firstMails = platform_test::ReadMails(first);
    ASSERT_EQ(firstMails.size(), 1u) << Logs();
    EXPECT_EQ(firstMails[0].to, "ivan.petrov@broker.example");
    EXPECT_EQ(platform_test::ReadMails(second).size(), 1u);
    EXPECT_TRUE(Mails().empty());

    EXPECT_EQ(onFirst->Ask("check " + firstMails[0].body, "2fa "), "2fa flag=0 result=1 status=0");
    EXPECT_EQ(Init(*onFirst), "init flag=0 check=1 status=1 user=301") << onFirst->Transcript() << Logs();
}

TEST_F(ServerTwoFactor, NoChangeNoticesBeforeTheSecondFactor)
{
    constexpr int kWatcher = 307;
    AddAdmin(kWatcher);
    StartServer("");
    // Logged on, no request yet: not known whether he owes a second factor.
    auto owing = LoggedOn(kMailUser);
    auto watcher = LoggedOn(kWatcher);
    ASSERT_EQ(Init(*watcher), "init flag=0 check=1 status=1 user=307") << watcher->Transcript();
    EXPECT_EQ(watcher->WaitLine("notice MIVO.ACTIVE_USERS 1 307"), "notice MIVO.ACTIVE_USERS 1 307 127.0.0.1");
    // Known to owe one.
    EXPECT_EQ(Init(*owing), "init flag=1 error=Two-factor authentication is required");
    auto plain = LoggedOn(kPlainUser);
    ASSERT_EQ(Init(*plain), "init flag=0 check=1 status=1 user=305");
    EXPECT_EQ(watcher->WaitLine("notice MIVO.ACTIVE_USERS 1 305"), "notice MIVO.ACTIVE_USERS 1 305 127.0.0.1");

    EXPECT_EQ(owing->Ask("settings", "2fa "), "2fa flag=0 kind=2 timeout=180 retrieve=0 status=0");
    EXPECT_EQ(owing->Ask("send", "2fa "), "2fa flag=0 result=1 status=0");
    const std::vector<Mail> mails = Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(owing->Ask("check " + mails[0].body, "2fa "), "2fa flag=0 result=1 status=0");
    // Passed: the next change reaches him, and nothing before it did
    // (notices reach one connection in the order they were sent).
    plain->Send("quit");
    EXPECT_EQ(plain->Wait(), 0);
    EXPECT_EQ(owing->WaitLine("notice MIVO.ACTIVE_USERS 3 305"), "notice MIVO.ACTIVE_USERS 3 305 ")
        << owing->Transcript();
    EXPECT_EQ(owing->Transcript().find("notice MIVO.ACTIVE_USERS 1 "), std::string::npos) << owing->Transcript();
}

TEST_F(ServerTwoFactor, TenthWrongCodeBlocksAndDisconnects)
{
    StartServer("");
    auto client = LoggedOn(kMailUser);
    ASSERT_EQ(client->Ask("settings", "2fa "), "2fa flag=0 kind=2 timeout=180 retrieve=0 status=0");
    ASSERT_EQ(client->Ask("send", "2fa "), "2fa flag=0 result=1 status=0");
    const std::vector<Mail> mails = Mails();
    ASSERT_EQ(mails.size(), 1u);
    const std::string code = mails[0].body;
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(client->Ask("check " + Other(code, i), "2fa "), "2fa flag=0 result=0 status=4") << i;
    client->Send("check " + Other(code, 9));
    EXPECT_EQ(client->WaitLine("status 1024"), "status 1024") << client->Transcript() << Logs();
    EXPECT_TRUE(WaitLog("Two-factor authentication \x96 user blocked (reason code: 1024).")) << Logs();
    // The block is stored, and a new log-on is refused while it lasts.
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.RSA_SECURID_USER_NAME WHERE USER_ID = 301 AND KIND = 1 AND "
                             "BLOCKED_TILL > (now() at time zone 'utc')"),
              "1");
    client->Send("quit");
    EXPECT_EQ(client->Wait(), 0);
    // The module's log-out of the connection, before the next log-on.
    ASSERT_TRUE(WaitLog("User[301][" + std::to_string(port) + "] disconnected.")) << Logs();
    auto again = Client();
    EXPECT_EQ(Connect(*again, "user301", "pw301").rfind("connect 0 ", 0), 0u) << again->Transcript();
}

TEST_F(ServerTwoFactor, FifthCodeRequestBlocksWithoutACode)
{
    StartServer("");
    auto client = LoggedOn(kMailUser);
    ASSERT_EQ(client->Ask("settings", "2fa "), "2fa flag=0 kind=2 timeout=180 retrieve=0 status=0");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(client->Ask("send", "2fa "), "2fa flag=0 result=1 status=0") << i;
    EXPECT_EQ(Mails().size(), 4u);
    client->Send("send");
    EXPECT_EQ(client->WaitLine("status 2048"), "status 2048") << client->Transcript() << Logs();
    EXPECT_TRUE(WaitLog("Two-factor authentication \x96 user blocked (reason code: 2048).")) << Logs();
    // The blocked user got no fifth code.
    EXPECT_EQ(Mails().size(), 4u);
}

TEST_F(ServerTwoFactor, LogOnTimeoutDisconnects)
{
    // Long enough for a right code to arrive first on a loaded machine.
    StartServer("Timeout2faLogin=3\n");
    auto client = LoggedOn(kMailUser);
    ASSERT_EQ(client->Ask("settings", "2fa "), "2fa flag=0 kind=2 timeout=3 retrieve=0 status=0");
    ASSERT_EQ(client->Ask("send", "2fa "), "2fa flag=0 result=1 status=0");
    EXPECT_EQ(client->WaitLine("status 4096"), "status 4096") << client->Transcript() << Logs();
    EXPECT_TRUE(WaitLog("Two-factor authentication timeout exceeded.")) << Logs();

    // By SMS: the first code of a user with a phone goes by SMS alone, and
    // the right code stops the timer. A code asked for afterwards starts a
    // fresh timer, which closes the connection in turn.
    auto phone = LoggedOn(kPhoneUser);
    ASSERT_EQ(phone->Ask("settings", "2fa "), "2fa flag=0 kind=2 timeout=3 retrieve=0 status=0");
    ASSERT_EQ(phone->Ask("send", "2fa "), "2fa flag=0 result=1 status=0");
    const std::string code = SmsCode(kPhoneUser);
    ASSERT_EQ(code.size(), 5u) << code;
    EXPECT_EQ(database.Query("SELECT smsphone FROM dbo.MIVO_2AUTH_SMS WHERE uid = 306"), "+7 900 000-00-06");
    EXPECT_EQ(phone->Ask("check " + code, "2fa "), "2fa flag=0 result=1 status=0");
    EXPECT_EQ(Init(*phone), "init flag=0 check=1 status=1 user=306") << phone->Transcript() << Logs();
    EXPECT_EQ(phone->Ask("send", "2fa "), "2fa flag=0 result=1 status=0");
    EXPECT_EQ(phone->WaitLine("status 4096"), "status 4096") << phone->Transcript() << Logs();
    // The second code went by mail as well: beside the first user's code,
    // one mail to the phone user.
    const std::vector<Mail> mails = Mails();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].to == "olga@broker.example" ? mails[0].body : mails[1].body, SmsCode(kPhoneUser));
}

TEST_F(ServerTwoFactor, TransportsAndDirectoryCodes)
{
    StartServer("PinCodeDefaultTransport=SMS\nNewRetrieveCodeTimeOut=60\n");
    {
        // SMS only, and the user has no phone.
        auto client = LoggedOn(kMailUser);
        EXPECT_EQ(client->Ask("settings", "2fa "), "2fa flag=0 kind=2 timeout=180 retrieve=60 status=1");
        EXPECT_TRUE(WaitLog("Cannot send SMS code: user has no phone number configured.")) << Logs();
        client->Send("quit");
        EXPECT_EQ(client->Wait(), 0);
    }
    {
        auto client = LoggedOn(kDirectoryUser);
        EXPECT_EQ(client->Ask("settings", "2fa "), "2fa flag=0 kind=3 timeout=180 retrieve=60 status=0");
        EXPECT_EQ(client->Ask("send", "2fa "), "2fa flag=0 result=1 status=0");
        EXPECT_EQ(client->Ask("check dir-303-cod", "2fa "), "2fa flag=0 result=0 status=4");
        EXPECT_EQ(Init(*client), "init flag=1 error=Two-factor authentication is required");
        EXPECT_EQ(client->Ask("check dir-303-code", "2fa "), "2fa flag=0 result=1 status=0");
        EXPECT_EQ(Init(*client), "init flag=0 check=1 status=1 user=303") << client->Transcript() << Logs();
        // Neither mail nor SMS for the directory's code.
        EXPECT_TRUE(Mails().empty());
        EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.MIVO_2AUTH_SMS"), "0");
    }
    {
        auto client = LoggedOn(kNoDirectoryUser);
        EXPECT_EQ(client->Ask("settings", "2fa "), "2fa flag=0 kind=3 timeout=180 retrieve=60 status=2");
        EXPECT_TRUE(WaitLog("Two-factor authentication failed: Active Directory configuration is empty")) << Logs();
        EXPECT_EQ(client->Ask("check -", "2fa "), "2fa flag=0 result=0 status=4");
        EXPECT_EQ(Init(*client), "init flag=1 error=Two-factor authentication is required");
    }
}

TEST_F(ServerTwoFactor, UnreadableOrUnknownSettingsKeepTheUserOut)
{
    StartServer("");
    // The module cannot read the user's delivery settings.
    database.Exec("ALTER TABLE dbo.MIVO_2AUTH_METHODS RENAME TO MIVO_2AUTH_METHODS_AWAY");
    // A kind of second factor this server does not know.
    database.Exec("INSERT INTO dbo.USER_2AUTH_PROVIDERS (userId, platformId, authId) VALUES (305, 6, 7)");

    auto unreadable = LoggedOn(kMailUser);
    EXPECT_EQ(Init(*unreadable), "init flag=1 error=Two-factor authentication is required") << unreadable->Transcript();
    EXPECT_TRUE(WaitLog("User[301][" + std::to_string(port) + "]: the two-factor settings could not be read"))
        << Logs();
    EXPECT_EQ(unreadable->Ask("settings", "2fa "),
              "2fa flag=1 error=Fatal: [Failed to fetch two-factor authentication settings]");
    EXPECT_EQ(unreadable->Ask("check -", "2fa "),
              "2fa flag=1 error=Fatal: [Authentication by this [0] type is not supported]");
    EXPECT_EQ(Init(*unreadable), "init flag=1 error=Two-factor authentication is required");

    auto unknown = LoggedOn(kPlainUser);
    EXPECT_EQ(Init(*unknown), "init flag=1 error=Two-factor authentication is required") << unknown->Transcript();
    EXPECT_EQ(unknown->Ask("settings", "2fa "),
              "2fa flag=1 error=Fatal: [Authentication by this [7] type is not supported]");
    EXPECT_EQ(Init(*unknown), "init flag=1 error=Two-factor authentication is required");

    // Once the settings can be read again, the user owes his factor as
    // before: still no way round it.
    database.Exec("ALTER TABLE dbo.MIVO_2AUTH_METHODS_AWAY RENAME TO MIVO_2AUTH_METHODS");
    EXPECT_EQ(Init(*unreadable), "init flag=1 error=Two-factor authentication is required");
    EXPECT_EQ(unreadable->Ask("settings", "2fa "), "2fa flag=0 kind=2 timeout=180 retrieve=0 status=0");
}
} // namespace
