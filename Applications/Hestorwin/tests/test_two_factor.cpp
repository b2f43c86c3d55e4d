// The two-factor slices that need no running server: the [auth] settings,
// the per-connection service on its own (no listener: nothing is blocked,
// sent by SMS or disconnected), and the mail transport with the real
// libmmail.so beside the test program, its mail read back from the spool
// as a user reads it.
#include "IniFile.h"
#include "MMailService.h"
#include "TwoFactorService.h"

#include "platform_test/MailSpool.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// A folder of its own under the system's temporary path, which lives exactly as long as the
// object. The tests use it for settings files and as the mail spool, so parallel runs don't see
// each other's files.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "twofactor-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer;
        // afterwards pattern holds the name of the folder it made.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // The overload with an error code is used because a destructor must not throw: a folder
        // that can't be removed is left behind without failing the test.
        fs::remove_all(m_path, ignored);
    }
    const fs::path& Path() const { return m_path; }
    std::string Write(const std::string& name, const std::string& text) const
    {
        const fs::path file = m_path / name;
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned. An existing file of the same name is replaced, and
        // binary mode keeps the bytes as given.
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

private:
    fs::path m_path;
};

using platform_test::Mail;
using platform_test::ReadMails;

// The settings the main database module hands over for kind 2:
// {2, {user, method, expiry, e-mail, phone, code word}}.
CAlert CodeSettings(const std::string& email, const std::string& phone)
{
    CAlert record;
    // The field order is what the service reads by, so it must stay as listed above. The user 301
    // is the one Apply passes as well.
    record << 301 << 2 << -1 << email << phone << std::string();
    CAlert settings;
    settings << CTwoFactorService::KindCode << record;
    return settings;
}

// Kind 3: {3, {user, first, middle, last name, directory login, ...}}, or
// an empty record.
CAlert DirectorySettings(const std::string* login)
{
    CAlert record;
    // A null login leaves the record empty, while a pointer to an empty string gives a full record
    // with an empty login. The service treats the two differently: status 2 for the first, 0 for
    // the second.
    if (login != nullptr)
        record << 301 << std::string("First") << std::string("Middle") << std::string("Last") << *login << 0;
    CAlert settings;
    settings << CTwoFactorService::KindDirectory << record;
    return settings;
}

// Hands settings to the service for user 301 and returns the status alone. The settings come by
// value because SetUserSettings writes its reply into the same object; here that reply is dropped
// with the copy.
int Apply(CTwoFactorService& service, CAlert settings)
{
    int status = 0;
    service.SetUserSettings(301, 7001, settings, status);
    return status;
}

// Polls the condition every 10 ms for up to 30 seconds, for changes made on the service's timer
// thread. The condition is tested before the deadline, so one that already holds returns true
// without a sleep; false means the time ran out. The steady clock keeps the limit free of changes
// to the system time.
bool WaitUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------- settings

TEST(TwoFactorIniData, ReadsAuthWithDefaultsAndRanges)
{
    TempFolder folder;
    const struct
    {
        const char* text;
        // Filled by position: attempts, requests, login timeout, block timeout, retrieve timeout,
        // transport. The order differs from that of the keys in the texts: in the last case
        // Timeout2faLogin=-7 is the third value, 0, and the absent Timeout2faBlock keeps its
        // default of 30.
        TwoFactorIniData expected;
    } cases[] = {
        {"[auth]\n", {10, 3, 180, 30, 0, 3}},
        {"[auth]\nMax2faAttempt=5\nMax2faRequest=1\nTimeout2faLogin=2\nTimeout2faBlock=600\n"
         "NewRetrieveCodeTimeOut=45\nPinCodeDefaultTransport=SMS\n",
         {5, 1, 2, 600, 45, 1}},
        // Outside 0..2147483647 reads as 0.
        {"[auth]\nMax2faAttempt=-1\nTimeout2faLogin=-7\nMax2faRequest=2147483647\n"
         "PinCodeDefaultTransport=email\n",
         {0, 2147483647, 0, 30, 0, 2}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::string file = folder.Write("server.ini", std::string("[General]\nDebugLevel=1\n") + c.text);
        // A new object for each case, so a key the text leaves out shows its default and not the
        // value of the case before.
        TwoFactorIniData data;
        data.Read(Library::Ini::CIniFile(file));
        EXPECT_EQ(data.Max2faAttempt, c.expected.Max2faAttempt);
        EXPECT_EQ(data.Max2faRequest, c.expected.Max2faRequest);
        EXPECT_EQ(data.Timeout2faLogin, c.expected.Timeout2faLogin);
        EXPECT_EQ(data.Timeout2faBlock, c.expected.Timeout2faBlock);
        EXPECT_EQ(data.NewRetrieveCodeTimeOut, c.expected.NewRetrieveCodeTimeOut);
        EXPECT_EQ(data.transport, c.expected.transport);
    }
}

TEST(TwoFactorIniData, TransportFromString)
{
    // The whole text is compared, in any letter case: 1 is SMS, 2 is e-mail, and everything else
    // means both ways, 3. So "sms " with its trailing blank gives 3, not 1.
    const std::pair<const char*, int> cases[] = {
        {"SMS", 1},  {"sms", 1}, {"Sms", 1},  {"email", 2}, {"EMAIL", 2},
        {"mail", 3}, {"", 3},    {"both", 3}, {"sms ", 3},  {"e-mail", 3},
    };
    for (const auto& [text, transport] : cases)
    {
        EXPECT_EQ(TwoFactorIniData::TransportFromString(text), transport) << '"' << text << '"';
        TwoFactorIniData data;
        data.SetDefaultTransport(text);
        EXPECT_EQ(data.transport, transport) << '"' << text << '"';
    }
}

// ---------------------------------------------------------------- codes

TEST(TwoFactorService, CodesAreFiveUniformDigits)
{
    std::set<std::string> seen;
    // Counted by place and then digit: the code 40917 adds one to counts[0][4], counts[1][0],
    // counts[2][9], counts[3][1] and counts[4][7].
    int counts[5][10] = {};
    constexpr int kCodes = 4000;
    for (int i = 0; i < kCodes; ++i)
    {
        const std::string code = CTwoFactorService::GenerateCode();
        // Fatal on purpose: a longer code would index past the five places of counts. The digit
        // check below guards the second index in the same way.
        ASSERT_EQ(code.size(), 5u);
        for (std::size_t p = 0; p < code.size(); ++p)
        {
            ASSERT_TRUE(code[p] >= '0' && code[p] <= '9') << code;
            ++counts[p][code[p] - '0'];
        }
        seen.insert(code);
    }
    // 4,000 draws from 100,000 codes: repeats are rare.
    EXPECT_GT(seen.size(), 3800u);
    // Every digit in every place, each near its share of 400 (a generous
    // band: a stuck or skewed digit falls far outside it).
    for (const auto& place : counts)
        for (int count : place)
        {
            EXPECT_GT(count, 250);
            EXPECT_LT(count, 550);
        }
}

// ---------------------------------------------------------------- settings of the user

TEST(TwoFactorService, SettingsReplyAndTransportStatus)
{
    const struct
    {
        const char* transport;
        const char* email;
        const char* phone;
        // 0 when the chosen transport has at least one address to send to, otherwise 1. With both
        // ways allowed either contact is enough; with "sms" an e-mail address alone doesn't help,
        // and the reverse holds for "email".
        int status;
    } cases[] = {
        {"", "a@b.example", "+70000000001", 0},
        {"", "a@b.example", "", 0},
        {"", "", "+70000000001", 0},
        {"", "", "", 1},
        {"sms", "a@b.example", "", 1},
        {"sms", "", "+70000000001", 0},
        {"email", "", "+70000000001", 1},
        {"email", "a@b.example", "", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.transport) + "|" + c.email + "|" + c.phone);
        TwoFactorIniData ini;
        ini.SetDefaultTransport(c.transport);
        ini.Timeout2faLogin = 120;
        ini.NewRetrieveCodeTimeOut = 15;
        CTwoFactorService service(nullptr, &ini, nullptr);
        CAlert settings = CodeSettings(c.email, c.phone);
        int status = 0;
        service.SetUserSettings(301, 7001, settings, status);
        EXPECT_EQ(status, c.status);
        int kind = 0, timeout = 0, retrieve = -1;
        // The service has replaced the settings with its reply, so reading starts again from the
        // front.
        settings.set_begin();
        settings >> kind >> timeout >> retrieve;
        EXPECT_EQ(kind, 2);
        EXPECT_EQ(timeout, 120);
        EXPECT_EQ(retrieve, 15);
        // Nothing is left after the three numbers: the reply carries kind, login timeout and
        // retrieve timeout, and neither the e-mail address nor the phone goes back with it.
        EXPECT_EQ(settings.get_fields_count(), 0u);
    }
}

TEST(TwoFactorService, KindsNoneDirectoryAndUnsupported)
{
    TwoFactorIniData ini;
    {
        CTwoFactorService service(nullptr, &ini, nullptr);
        CAlert settings;
        settings << 0;
        int status = 0;
        service.SetUserSettings(301, 7001, settings, status);
        EXPECT_EQ(status, 0);
        // Start values that differ from the expected ones, so that a field the reply lacks can't
        // pass as read.
        int kind = -1, timeout = 0, retrieve = -1;
        settings.set_begin();
        settings >> kind >> timeout >> retrieve;
        EXPECT_EQ(kind, 0);
        // The default login timeout; the reply has the same three fields even when no second
        // factor is asked for.
        EXPECT_EQ(timeout, 180);
        EXPECT_EQ(retrieve, 0);
    }
    {
        CTwoFactorService service(nullptr, &ini, nullptr);
        EXPECT_EQ(Apply(service, DirectorySettings(nullptr)), 2);
        int status = 0;
        // No directory settings: nothing verifies, not even an empty entry.
        EXPECT_FALSE(service.VerifyCode("", status));
        EXPECT_EQ(status, 4);
    }
    {
        CTwoFactorService service(nullptr, &ini, nullptr);
        const std::string login = "dir-code-17";
        EXPECT_EQ(Apply(service, DirectorySettings(&login)), 0);
        EXPECT_EQ(service.GetValidCode(), login);
        int status = 0;
        // The entry is the login without its last character: a matching beginning must not be
        // enough.
        EXPECT_FALSE(service.VerifyCode("dir-code-1", status));
        EXPECT_EQ(status, 4);
        status = 0;
        EXPECT_TRUE(service.VerifyCode(login, status));
        EXPECT_EQ(status, 0);
        // The code is the directory's: asking for one sends nothing and
        // changes nothing.
        EXPECT_TRUE(service.SendCode(status));
        EXPECT_EQ(service.GetValidCode(), login);
    }
    {
        CTwoFactorService service(nullptr, &ini, nullptr);
        const std::string empty;
        // An empty login is accepted as a setting, yet the empty entry below must still fail
        // although the two texts are equal. Otherwise a user without a directory code could pass
        // by entering nothing.
        EXPECT_EQ(Apply(service, DirectorySettings(&empty)), 0);
        int status = 0;
        EXPECT_FALSE(service.VerifyCode("", status));
    }
    for (int kind : {1, 4, -1})
    {
        CTwoFactorService service(nullptr, &ini, nullptr);
        CAlert settings;
        settings << kind;
        int status = 0;
        try
        {
            service.SetUserSettings(301, 7001, settings, status);
            // Reached only when the call didn't throw. An exception of another type isn't caught
            // here and fails the test too.
            ADD_FAILURE() << kind;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_EQ(std::string(e.what()),
                      "Authentication by this [" + std::to_string(kind) + "] type is not supported");
        }
    }
    // Checking a code before any settings were read.
    CTwoFactorService fresh(nullptr, &ini, nullptr);
    int status = 0;
    EXPECT_THROW(fresh.VerifyCode("12345", status), std::runtime_error);
}

TEST(TwoFactorService, NoCodeSentMatchesNothing)
{
    TwoFactorIniData ini;
    CTwoFactorService service(nullptr, &ini, nullptr);
    // Settings are read but SendCode isn't called, so there is an address and no code yet. Even
    // the empty entry must be refused in this state.
    Apply(service, CodeSettings("a@b.example", ""));
    for (const char* entry : {"", "00000", "12345"})
    {
        int status = 0;
        EXPECT_FALSE(service.VerifyCode(entry, status)) << entry;
        EXPECT_EQ(status, 4);
    }
}

// ---------------------------------------------------------------- with the mail transport

class TwoFactorMail : public ::testing::Test
{
protected:
    // The spool folder's path stands where the transport takes its server, which is how the sent
    // mails end up in a place the tests can read.
    TwoFactorMail() : mail(spool.Path().string(), 25, "user", "mail-secret", "hestor@broker.example") {}

    // Reads the spool anew on each call, so a vector taken earlier is a snapshot. Mails add up
    // within one test; the next test has a new fixture and an empty spool.
    std::vector<Mail> Mails() const { return ReadMails(spool.Path()); }

    // Must stay declared before mail: members are built in this order, and the constructor of mail
    // needs the finished path. The folder is also removed only after the transport is gone.
    TempFolder spool;
    MMailService mail;
};

TEST_F(TwoFactorMail, CodeByMailVerifies)
{
    TwoFactorIniData ini;
    ini.SetDefaultTransport("email");
    CTwoFactorService service(&mail, &ini, nullptr);
    EXPECT_EQ(Apply(service, CodeSettings("ivan.petrov@broker.example", "+70000000001")), 0);
    int status = 0;
    EXPECT_TRUE(service.SendCode(status));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(service.IsTimerRunning());
    const std::vector<Mail> mails = Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].to, "ivan.petrov@broker.example");
    EXPECT_EQ(mails[0].subject, "Tarvel_2FA");
    ASSERT_EQ(mails[0].body.size(), 5u);

    // The wrong entry is chosen against the real code, since 00000 is itself a possible code; in
    // that case 00001 is tried instead.
    EXPECT_FALSE(service.VerifyCode(mails[0].body == "00000" ? "00001" : "00000", status));
    EXPECT_EQ(status, 4);
    status = 0;
    EXPECT_TRUE(service.VerifyCode(mails[0].body, status));
    EXPECT_EQ(status, 0);
    // The success ends the timer quietly.
    EXPECT_TRUE(WaitUntil([&] { return !service.IsTimerRunning(); }));

    // A code asked for after the success starts a fresh timer, and the new
    // code replaces the old one.
    EXPECT_TRUE(service.SendCode(status));
    EXPECT_TRUE(service.IsTimerRunning());
    const std::vector<Mail> after = Mails();
    ASSERT_EQ(after.size(), 2u);
    // Doesn't rely on the order of the mails. If the first code was 12345 and the spool lists
    // 67890 before it, after[0] differs and is the new one. Should both draws be equal, either
    // mail gives the right text.
    const std::string second = after[0].body == mails[0].body ? after[1].body : after[0].body;
    EXPECT_EQ(service.GetValidCode(), second);
}

TEST_F(TwoFactorMail, FirstCodeGoesBySmsAloneWhenThereIsAPhone)
{
    TwoFactorIniData ini; // both ways
    CTwoFactorService service(&mail, &ini, nullptr);
    Apply(service, CodeSettings("ivan.petrov@broker.example", "+70000000001"));
    int status = 0;
    service.SendCode(status);
    // The first request counts as sent by SMS, though without a listener nothing leaves the
    // process; the mail box staying empty is what shows the choice. The second request uses mail
    // as well.
    EXPECT_TRUE(Mails().empty());
    service.SendCode(status);
    const std::vector<Mail> mails = Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].body, service.GetValidCode());

    // Without a phone every code goes by mail.
    CTwoFactorService noPhone(&mail, &ini, nullptr);
    Apply(noPhone, CodeSettings("olga@broker.example", ""));
    noPhone.SendCode(status);
    // Both services write to the same spool: one mail from the first service and one from this.
    EXPECT_EQ(Mails().size(), 2u);
}

TEST_F(TwoFactorMail, TooManyRequestsGetNoFurtherCode)
{
    TwoFactorIniData ini;
    // The limit counts repeats after the first request: with 1, two codes are mailed and the third
    // request is over it.
    ini.Max2faRequest = 1;
    CTwoFactorService service(&mail, &ini, nullptr);
    Apply(service, CodeSettings("ivan.petrov@broker.example", ""));
    int status = 0;
    EXPECT_TRUE(service.SendCode(status));
    EXPECT_TRUE(service.SendCode(status));
    ASSERT_EQ(Mails().size(), 2u);
    // Taken before the blocking request, which may void the code the service holds.
    const std::string last = service.GetValidCode();
    // The third request blocks: no mail, and no code verifies any more.
    EXPECT_TRUE(service.SendCode(status));
    // The return value and the status look like those of a normal request; the block shows only in
    // the missing mail and the refused code.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Mails().size(), 2u);
    EXPECT_FALSE(service.VerifyCode(last, status));
    EXPECT_EQ(status, 4);
}

TEST_F(TwoFactorMail, TooManyWrongCodesVoidTheCode)
{
    TwoFactorIniData ini;
    ini.Max2faAttempt = 3;
    CTwoFactorService service(&mail, &ini, nullptr);
    Apply(service, CodeSettings("ivan.petrov@broker.example", ""));
    int status = 0;
    service.SendCode(status);
    const std::string code = service.GetValidCode();
    const std::string wrong = code == "00000" ? "00001" : "00000";
    EXPECT_FALSE(service.VerifyCode(wrong, status));
    EXPECT_FALSE(service.VerifyCode(wrong, status));
    // Still open before the limit.
    status = 0;
    // A right code in between doesn't clear the count of wrong ones: two before it and one after
    // make the three of the limit.
    EXPECT_TRUE(service.VerifyCode(code, status));
    EXPECT_EQ(status, 0);
    // The third wrong one reaches the limit and blocks.
    EXPECT_FALSE(service.VerifyCode(wrong, status));
    // The same code verified a moment ago. Had the success reset the count, only one wrong entry
    // would stand here and the code would still pass.
    EXPECT_FALSE(service.VerifyCode(code, status));
}

TEST_F(TwoFactorMail, TimedOutCodeNoLongerVerifies)
{
    TwoFactorIniData ini;
    // The timer started by SendCode runs out at once, so the test needs no real waiting time.
    ini.Timeout2faLogin = 0;
    CTwoFactorService service(&mail, &ini, nullptr);
    Apply(service, CodeSettings("ivan.petrov@broker.example", ""));
    int status = 0;
    service.SendCode(status);
    // The timer may void the held code at once, so read it as the user does.
    const std::vector<Mail> mails = Mails();
    ASSERT_EQ(mails.size(), 1u);
    const std::string code = mails[0].body;
    EXPECT_EQ(code.size(), 5u);
    // The check has to come after the timer's end; made earlier, it could still meet a valid code.
    ASSERT_TRUE(WaitUntil([&] { return !service.IsTimerRunning(); }));
    EXPECT_FALSE(service.VerifyCode(code, status));
    EXPECT_EQ(status, 4);
}

TEST_F(TwoFactorMail, FailedMailLeavesTheStateAlone)
{
    // The subfolder is never created, so the transport has nowhere to put a mail. The path lies
    // inside the spool, where Mails would find a stray one.
    MMailService broken(spool.Path().string() + "/missing", 0, "", "", "hestor@broker.example");
    TwoFactorIniData ini;
    CTwoFactorService service(&broken, &ini, nullptr);
    Apply(service, CodeSettings("ivan.petrov@broker.example", ""));
    int status = 0;
    EXPECT_TRUE(service.SendCode(status));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Mails().empty());
    // The code was made all the same; another may be asked for.
    EXPECT_EQ(service.GetValidCode().size(), 5u);
    // The second request is within the default limit of 3, so it isn't refused for its number.
    EXPECT_TRUE(service.SendCode(status));
}

TEST_F(TwoFactorMail, TransportSendsAndReportsFailures)
{
    EXPECT_TRUE(mail.IsLoaded());
    EXPECT_TRUE(mail.SendMessage("a.b@broker.example", "Tarvel_2FA", "31415"));
    const std::vector<Mail> mails = Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].body, "31415");

    // The transport's reason comes back as the error text.
    try
    {
        mail.SendMessage("not an address", "Tarvel_2FA", "31415");
        ADD_FAILURE();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_FALSE(std::string(e.what()).empty());
        // The error text may end up in a log, so the account's password must not be part of it.
        EXPECT_EQ(std::string(e.what()).find("mail-secret"), std::string::npos);
    }
    EXPECT_EQ(Mails().size(), 1u);

    // Moved: one owner of the library, the source sends nothing.
    MMailService moved(std::move(mail));
    EXPECT_TRUE(moved.IsLoaded());
    // Using the moved-from object is intended: it must be left in a defined, unloaded state, where
    // a send throws instead of calling into the library.
    EXPECT_FALSE(mail.IsLoaded());
    try
    {
        mail.SendMessage("a.b@broker.example", "Tarvel_2FA", "1");
        ADD_FAILURE();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "MMLSendMsgEx not loaded");
    }
    EXPECT_TRUE(moved.SendMessage("a.b@broker.example", "Tarvel_2FA", "27182"));
    EXPECT_EQ(Mails().size(), 2u);
    // Move assignment hands the library back to the fixture's member, which was empty since the
    // move above.
    mail = std::move(moved);
    EXPECT_TRUE(mail.IsLoaded());
}

TEST_F(TwoFactorMail, LibraryLoadFailures)
{
    try
    {
        mail.LoadDll("libno-such-mail.so");
        ADD_FAILURE();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Unable to load libno-such-mail.so");
    }
    // A library without the call.
    try
    {
        // A real library that loads but lacks the send function, so the failure comes from the
        // lookup and not from the load. The path is supplied by the build.
        mail.LoadDll(HESTOR_TEST_FOREIGN_LIBRARY);
        ADD_FAILURE();
    }
    catch (const std::runtime_error& e)
    {
        // The text names mmail.dll whatever library was asked for, unlike the load error above,
        // which repeats the given name.
        EXPECT_STREQ(e.what(), "Function MMLSend_Ex3 not found in mmail.dll");
    }
    // A failed load keeps the library there was.
    EXPECT_TRUE(mail.SendMessage("a.b@broker.example", "Tarvel_2FA", "11111"));
}
