// The two-factor log-on end to end: a real hestor with the real main
// database module on a seeded database of its own, the real mail transport
// delivering into a spool folder, and client processes that connect through
// the client connection library over TCP on 127.0.0.1 and speak to the
// target "2FA". Codes are read where a user would find them: the mail in the
// spool, the SMS in the table the module's SMS hook writes. Every wait is
// bounded; nothing is timed.
#include "CryptoTestSupport.h"
#include "VanmoorTestEnv.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

using namespace vanmoortest;
namespace fs = std::filesystem;

namespace
{
using Clock = std::chrono::steady_clock;
constexpr auto kWait = std::chrono::seconds(30);

int FreePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

bool CanConnect(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return connected;
}

// A child process with its standard input and output on pipes.
class Child
{
public:
    Child(const std::string& program, const std::vector<std::string>& args,
          const std::vector<std::pair<std::string, std::string>>& env, const std::string& folder)
    {
        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            if (!folder.empty() && ::chdir(folder.c_str()) != 0)
                ::_exit(126);
            for (const auto& [name, value] : env)
                ::setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~Child()
    {
        if (m_in >= 0)
            ::close(m_in);
        if (!m_exited)
        {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_out);
    }

    void Send(const std::string& line) const
    {
        const std::string text = line + "\n";
        [[maybe_unused]] const ssize_t n = ::write(m_in, text.data(), text.size());
    }
    // The first line not taken yet that begins with prefix, taken now;
    // empty when none came in time.
    std::string WaitLine(const std::string& prefix)
    {
        const auto deadline = Clock::now() + kWait;
        for (;;)
        {
            for (std::size_t i = 0; i < m_lines.size(); ++i)
                if (m_taken.count(i) == 0 && m_lines[i].rfind(prefix, 0) == 0)
                {
                    m_taken.insert(i);
                    return m_lines[i];
                }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0 || !ReadMore(static_cast<int>(left)))
                return std::string();
        }
    }
    // Sends a command and waits for its answer line.
    std::string Ask(const std::string& command, const std::string& prefix)
    {
        Send(command);
        return WaitLine(prefix);
    }
    void Drain(int milliseconds)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (Clock::now() < deadline &&
               ReadMore(static_cast<int>(
                   std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count())))
        {
        }
    }
    std::string Transcript() const
    {
        std::string text;
        for (const std::string& line : m_lines)
            text += line + "\n";
        return text + m_partial;
    }
    int Wait()
    {
        const auto deadline = Clock::now() + kWait;
        int status = 0;
        while (Clock::now() < deadline)
        {
            Drain(20);
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
            {
                m_exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return -2;
    }
    void Signal(int sig) const { ::kill(m_pid, sig); }
    bool Alive() { return !m_exited && ::waitpid(m_pid, nullptr, WNOHANG) == 0; }

private:
    bool ReadMore(int timeout)
    {
        pollfd entry{m_out, POLLIN, 0};
        if (::poll(&entry, 1, timeout) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = ::read(m_out, buffer, sizeof buffer);
        if (n <= 0)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return false;
        }
        m_partial.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = m_partial.find('\n')) != std::string::npos;)
        {
            m_lines.push_back(m_partial.substr(0, end));
            m_partial.erase(0, end + 1);
        }
        return true;
    }

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    bool m_exited = false;
    std::vector<std::string> m_lines;
    std::set<std::size_t> m_taken;
    std::string m_partial;
};

std::string TestsFolder()
{
    return crypto_test::ProgramFolder();
}
std::string BinFolder()
{
    return TestsFolder() + "/../bin";
}

// One delivered e-mail as a mail reader shows it.
struct Mail
{
    std::string to;
    std::string subject;
    std::string body;
};

// A code that is not the given one.
std::string Other(const std::string& code, int n = 0)
{
    std::string other = code;
    other[0] = static_cast<char>('0' + (code[0] - '0' + 1 + n % 9) % 10);
    return other;
}

class ServerTwoFactor : public ::testing::Test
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

    ServerTwoFactor() : database(folder, "twofactor"), keys("vanmoor-twofactor")
    {
        pki = crypto_test::MakeServerPki(keys, "server", "");
        key = crypto_test::MakeClientKey(keys, "key301", "ed25519", "");
        spool = program.Path() + "/spool";
        fs::create_directory(spool);
        Seed();
    }
    ~ServerTwoFactor() override
    {
        if (server)
        {
            server->Signal(SIGTERM);
            const int code = server->Wait();
            EXPECT_EQ(code, 0) << server->Transcript() << Logs();
        }
    }

    // An administrator (only administrators are asked for a second factor)
    // who logs on with "user<id>" and "pw<id>".
    void AddAdmin(int id)
    {
        const std::string n = std::to_string(id);
        database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, "
                      "PERSON_LAST_NAME) VALUES (" + n + ", 1, 'First" + n + "', 'Middle" + n + "', 'Last" + n + "')");
        database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES (" + n + ", " + n +
                      ", 'q', 'n', 0)");
        database.Exec("INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, PASSWORD) VALUES (" + n +
                      ", 1, 'user" + n + "', 'pw" + n + "')");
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
            database.Exec("INSERT INTO dbo.MIVO_2AUTH_PWD_DELIVERY (uid, sendmethodid, email) VALUES (" + n +
                          ", 1, '" + email + "')");
        if (!phone.empty())
            database.Exec("INSERT INTO dbo.MIVO_2AUTH_PWD_DELIVERY (uid, sendmethodid, smsphone) VALUES (" + n +
                          ", 2, '" + phone + "')");
    }

    void Seed()
    {
        database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (1, 100, 'Firm')");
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
        port = FreePort();
        const fs::path prog(program.Path());
        for (const char* file : {"hestor", "libravek.so", "libsecprov.so", "libkevra.so.3", "libmmail.so"})
            fs::copy_file(fs::path(BinFolder()) / file, prog / file);
        fs::create_directory(prog / "modules");
        fs::copy_file(fs::path(BinFolder()) / "modules" / "libvanmoor.so", prog / "modules" / "libvanmoor.so");
        program.Write("instance.ini", "[connect]\nName=Main\ncheck_tmo=30\n" + database.DbSection() +
                                          "ConcurrentLinks=4\n");
        program.Write("hestor.ini", "[Files]\nlogs=hestor.log\nerrors=hestor.err\n[General]\nDebugLevel=10\n"
                                    "[Instances]\n" + std::to_string(port) + "=instance.ini\n"
                                    "[TLS Connection Settings]\nCertificateFile=" + pki.certFile +
                                        "\nPrivateKeyFile=" + pki.keyFile + "\n[mail]\nServer=" + spool +
                                        "\nFromAddress=hestor@broker.example\n[auth]\n" + auth);
        const std::string entries = program.Write(
            "kevra.entries", "MivoAdministrator\tPassword\t*\t" + database.Database().Info().password + "\n", 0600);
        const std::string suppressions = program.Write("lsan.supp", "leak:psqlodbcw.so\nleak:psqlodbca.so\n");
        server = std::make_unique<Child>(
            prog.string() + "/hestor", std::vector<std::string>{"-debug"},
            std::vector<std::pair<std::string, std::string>>{
                {"KEVRA_ENTRIES_FILE", entries},
                {"LSAN_OPTIONS", "print_suppressions=0:suppressions=" + suppressions}},
            prog.string());
        const auto deadline = Clock::now() + kWait;
        bool up = false;
        while (!up && Clock::now() < deadline && server->Alive())
        {
            server->Drain(100);
            if (Logs().find("Loaded ") != std::string::npos && CanConnect(port))
                up = true;
        }
        ASSERT_TRUE(up) << server->Transcript() << Logs();
    }

    std::string Logs() const { return program.Read("hestor.log"); }
    bool WaitLog(const std::string& text)
    {
        const auto deadline = Clock::now() + kWait;
        while (Clock::now() < deadline)
        {
            if (Logs().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // A client logged on with the password of the user.
    std::unique_ptr<Child> LoggedOn(int user)
    {
        const std::string settings = "client-tls.ini";
        if (!fs::exists(keys.File(settings)))
            keys.Write(settings, crypto_test::SettingsText("OpenSSL_Provider", pki, key));
        auto client = std::make_unique<Child>(TestsFolder() + "/vanmoor_twofactor_client",
                                              std::vector<std::string>{keys.File(settings), "127.0.0.1",
                                                                       std::to_string(port)},
                                              std::vector<std::pair<std::string, std::string>>{}, std::string());
        const std::string n = std::to_string(user);
        const std::string connected = client->Ask("connect user" + n + " pw" + n, "connect ");
        EXPECT_EQ(connected, "connect 1 ") << client->Transcript() << Logs();
        return client;
    }
    std::string Init(Child& client)
    {
        const std::string version = ProjectVersion3();
        return client.Ask("init " + version + " " + version, "init ");
    }

    // The e-mails in the spool, as a mail reader shows them.
    std::vector<Mail> Mails() const
    {
        std::vector<Mail> mails;
        const fs::path folder = fs::path(spool) / "new";
        if (!fs::exists(folder))
            return mails;
        for (const auto& entry : fs::directory_iterator(folder))
        {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const std::string message = text.str();
            const std::size_t split = message.find("\r\n\r\n");
            if (split == std::string::npos)
                continue;
            Mail mail;
            std::istringstream headers(message.substr(0, split));
            for (std::string line; std::getline(headers, line);)
            {
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                if (line.rfind("To: ", 0) == 0)
                    mail.to = line.substr(4);
                else if (line.rfind("Subject: ", 0) == 0)
                    mail.subject = line.substr(9);
            }
            mail.body = message.substr(split + 4);
            while (!mail.body.empty() && (mail.body.back() == '\n' || mail.body.back() == '\r'))
                mail.body.pop_back();
            mails.push_back(mail);
        }
        return mails;
    }
    // The last code the module's SMS hook stored for the user.
    std::string SmsCode(int user)
    {
        return database.Query("SELECT serverpassword FROM dbo.MIVO_2AUTH_SMS WHERE uid = " + std::to_string(user) +
                              " ORDER BY ROW_ID DESC LIMIT 1");
    }

    TempFolder folder;
    TempFolder program;
    ModuleDatabase database;
    crypto_test::TempDir keys;
    crypto_test::ServerPki pki;
    crypto_test::ClientKey key;
    std::string spool;
    int port = 0;
    std::unique_ptr<Child> server;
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
    auto again = std::make_unique<Child>(TestsFolder() + "/vanmoor_twofactor_client",
                                         std::vector<std::string>{keys.File("client-tls.ini"), "127.0.0.1",
                                                                  std::to_string(port)},
                                         std::vector<std::pair<std::string, std::string>>{}, std::string());
    EXPECT_EQ(again->Ask("connect user301 pw301", "connect ").rfind("connect 0 ", 0), 0u) << again->Transcript();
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
    EXPECT_TRUE(WaitLog("User[301][" + std::to_string(port) + "]: the two-factor settings could not be read")) << Logs();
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
