// Dispatch over TCP: a real hestor with the real main database module on a
// seeded database of its own, and clients that connect through the client
// connection library (one client process each) on 127.0.0.1. The replies
// to unknown functions and tables come in the language the user's Init
// asked for, Russian before any Init; "GetOptions" answers the options of
// the section asked for. Every wait is bounded.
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
#include <thread>

using namespace vanmoortest;
namespace fs = std::filesystem;

namespace
{
using Clock = std::chrono::steady_clock;
constexpr auto kWait = std::chrono::seconds(30);

// windows-1251 texts of the replies.
const char kUnknownRequestRu[] = "\xCD\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xFB\xE9 \xF2\xE8\xEF \xE7\xE0\xEF\xF0\xEE\xF1\xE0";
const char kUnknownCatalogRu[] = "\xC7\xE0\xEF\xF0\xEE\xF8\xE5\xED \xED\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xFB\xE9 "
                                 "\xF2\xE8\xEF \xF1\xEF\xF0\xE0\xE2\xEE\xF7\xED\xE8\xEA\xE0";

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

// A child process with its standard input and output on pipes, read line
// by line.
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
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void Send(const std::string& line) const
    {
        const std::string text = line + "\n";
        [[maybe_unused]] const ssize_t n = ::write(m_in, text.data(), text.size());
    }
    // The next line that begins with prefix; empty when none came in time.
    std::string WaitLine(const std::string& prefix)
    {
        const auto deadline = Clock::now() + kWait;
        for (;;)
        {
            while (m_next < m_lines.size())
            {
                const std::string& line = m_lines[m_next++];
                if (line.rfind(prefix, 0) == 0)
                    return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0 || !ReadMore(static_cast<int>(left)))
                return std::string();
        }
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
        char buffer[65536];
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
    std::size_t m_next = 0;
    std::string m_partial;
};

std::string ToHex(const CAlert& alert)
{
    static const char digits[] = "0123456789ABCDEF";
    const auto* bytes = reinterpret_cast<const unsigned char*>(alert.get_data());
    std::string text;
    for (unsigned i = 0; i < alert.get_size(); ++i)
    {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

std::string FromHex(const std::string& text)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// A reply as it came over the wire: the envelope and the module's data.
struct WireReply
{
    bool arrived = false;
    std::string target;
    std::string function;
    int number = 0;
    int errorFlag = -1;
    CAlert data;
    std::string Text() const { return alerttext::Format(data); }
};

std::string ErrorReply(const std::string& function, const std::string& table, int code, const std::string& text)
{
    return "1: text " + alerttext::Quote(function) + "\n2: text " + alerttext::Quote(table) + "\n3: int " +
           std::to_string(code) + "\n4: text " + alerttext::Quote(text) + "\n";
}

class ServerDispatch : public ::testing::Test
{
protected:
    ServerDispatch() : database(folder, "dispatch"), keys("vanmoor-dispatch")
    {
        pki = crypto_test::MakeServerPki(keys, "server", "");
        key = crypto_test::MakeClientKey(keys, "key", "ed25519", "");
        settings = keys.File("client.ini");
        keys.Write("client.ini", crypto_test::SettingsText("OpenSSL_Provider", pki, key));
        database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (1, 100, 'Firm')");
        AddUser(301, "q", "admin", "pw-admin");
        AddUser(302, "", "clerk", "pw-clerk");
        AddUser(303, "", "", "");
        AddUser(304, "", "", "");
        StartServer();
    }
    ~ServerDispatch() override
    {
        if (server)
        {
            server->Signal(SIGTERM);
            EXPECT_EQ(server->Wait(), 0) << server->Transcript() << Logs();
        }
    }

    void AddUser(int id, const std::string& mode, const std::string& login, const std::string& password)
    {
        const std::string n = std::to_string(id);
        database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, "
                      "PERSON_LAST_NAME) VALUES (" + n + ", 1, 'First" + n + "', 'Middle" + n + "', 'Last" + n + "')");
        database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES (" + n + ", " + n +
                      ", '" + mode + "', 'n', 0)");
        if (!login.empty())
            database.Exec("INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, PASSWORD) VALUES (" +
                          n + ", 1, '" + login + "', '" + password + "')");
    }

    void StartServer()
    {
        port = FreePort();
        const fs::path prog(program.Path());
        const std::string bin = crypto_test::ProgramFolder() + "/../bin";
        for (const char* file : {"hestor", "libravek.so", "libsecprov.so", "libkevra.so.3"})
            fs::copy_file(fs::path(bin) / file, prog / file);
        fs::create_directory(prog / "modules");
        fs::copy_file(fs::path(bin) / "modules" / "libvanmoor.so", prog / "modules" / "libvanmoor.so");
        // Four users in the index: above the threshold of two sections,
        // below the one of the third.
        program.Write("instance.ini", "[connect]\nName=Main\ncheck_tmo=30\n" + database.DbSection() +
                                          "ConcurrentLinks=4\n[MivoOptions]\nPageSize=2\nUsersCountThreshold=3\n"
                                          "Title=Main desk\n[Wide]\nPageSize=10\nUsersCountThreshold=3\n"
                                          "[Small]\nPageSize=2\nUsersCountThreshold=100\nClientCodeDelimiter=\n");
        program.Write("hestor.ini", "[Files]\nlogs=hestor.log\nerrors=hestor.err\n[General]\nDebugLevel=10\n"
                                    "[Instances]\n" + std::to_string(port) + "=instance.ini\n"
                                    "[TLS Connection Settings]\nCertificateFile=" + pki.certFile +
                                        "\nPrivateKeyFile=" + pki.keyFile + "\n");
        const std::string entries = program.Write(
            "kevra.entries", "MivoAdministrator\tPassword\t*\t" + database.Database().Info().password + "\n", 0600);
        // The ODBC driver's own leaks are not the server's.
        const std::string suppressions = program.Write("lsan.supp", "leak:psqlodbcw.so\nleak:psqlodbca.so\n");
        server = std::make_unique<Child>(
            prog.string() + "/hestor", std::vector<std::string>{"-debug"},
            std::vector<std::pair<std::string, std::string>>{
                {"KEVRA_ENTRIES_FILE", entries},
                {"LSAN_OPTIONS", "print_suppressions=0:suppressions=" + suppressions}},
            prog.string());
        // Listening, and the main module bound to the port.
        const auto deadline = Clock::now() + kWait;
        bool up = false;
        while (!up && Clock::now() < deadline && server->Alive())
        {
            server->Drain(100);
            up = Logs().find("Loaded ") != std::string::npos && CanConnect(port);
        }
        ASSERT_TRUE(up) << server->Transcript() << Logs();
    }

    std::string Logs() const { return program.Read("hestor.log"); }

    // A client logged on with the password, or null after a failure.
    std::unique_ptr<Child> LoggedOn(const std::string& user, const std::string& password)
    {
        auto client = std::make_unique<Child>(
            crypto_test::ProgramFolder() + "/vanmoor_dispatch_client",
            std::vector<std::string>{settings, "127.0.0.1", std::to_string(port)},
            std::vector<std::pair<std::string, std::string>>{}, std::string());
        client->Send("connect " + user + " " + password);
        const std::string line = client->WaitLine("connect ");
        EXPECT_EQ(line, "connect 1 ") << client->Transcript() << Logs();
        return line == "connect 1 " ? std::move(client) : nullptr;
    }

    // One request of the client to the main module; payload in the text
    // form of the alert tests.
    WireReply Request(Child& client, const std::string& function, const std::string& payload)
    {
        CAlert request;
        request << std::string("MIVO") << function << ++number << alerttext::Parse(payload);
        client.Send("send " + ToHex(request));
        const std::string line = client.WaitLine("reply ");
        WireReply reply;
        if (line.rfind("reply ", 0) != 0 || line == "reply none" || line == "reply bad")
            return reply;
        const std::string bytes = FromHex(line.substr(6));
        CAlert answer(bytes.data(), static_cast<unsigned>(bytes.size()));
        answer >> reply.target >> reply.function >> reply.number >> reply.errorFlag >> reply.data;
        reply.arrived = true;
        return reply;
    }

    // The client's Init in the language; the version check and status.
    std::string Init(Child& client, int language)
    {
        const std::string version = ProjectVersion3();
        const WireReply reply = Request(client, "Init",
                                        alerttext::Quote(version) + " " + std::to_string(language) +
                                            " [[\"korrin\" " + alerttext::Quote(version) + " \"test\"]]");
        Fields fields(reply.data);
        const int check = fields.Int();
        const int status = fields.Int();
        return std::to_string(reply.errorFlag) + " " + std::to_string(check) + " " + std::to_string(status);
    }

    TempFolder folder;
    TempFolder program;
    ModuleDatabase database;
    crypto_test::TempDir keys;
    crypto_test::ServerPki pki;
    crypto_test::ClientKey key;
    std::string settings;
    int port = 0;
    int number = 500;
    std::unique_ptr<Child> server;
};

TEST_F(ServerDispatch, UnknownFunctionsAndTablesInTheUsersLanguage)
{
    auto admin = LoggedOn("admin", "pw-admin");
    ASSERT_TRUE(admin);
    // No Init yet: the user has no language, and is answered in Russian.
    WireReply reply = Request(*admin, "Nope", "");
    ASSERT_TRUE(reply.arrived) << admin->Transcript();
    EXPECT_EQ(reply.Text(), ErrorReply("Nope", "", 8, kUnknownRequestRu));

    auto clerk = LoggedOn("clerk", "pw-clerk");
    ASSERT_TRUE(clerk);
    EXPECT_EQ(Init(*admin, 1033), "0 1 1");
    EXPECT_EQ(Init(*clerk, 1049), "0 1 1");

    const struct
    {
        Child* client;
        const char* function;
        const char* payload;
        std::string expected;
    } cases[] = {
        {admin.get(), "Nope", "", ErrorReply("Nope", "", 8, "Unknown type of request")},
        {admin.get(), "ReplaceTable", R"(["TABLENAME" "MARKETS"])",
         ErrorReply("ReplaceTable", "MARKETS", 1005, "Requested catalog type is unknown")},
        {admin.get(), "gettable", R"(["TABLENAME" "markets"])",
         ErrorReply("GetTable", "markets", 1005, "Requested catalog type is unknown")},
        {clerk.get(), "Nope", "", ErrorReply("Nope", "", 8, kUnknownRequestRu)},
        {clerk.get(), "ReplaceTable", R"(["TABLENAME" "MARKETS"])",
         ErrorReply("ReplaceTable", "MARKETS", 1005, kUnknownCatalogRu)},
    };
    for (const auto& c : cases)
    {
        const int sent = number + 1;
        reply = Request(*c.client, c.function, c.payload);
        ASSERT_TRUE(reply.arrived) << c.function << "\n" << c.client->Transcript();
        // The envelope comes back as it went, marked as an error.
        EXPECT_EQ(reply.target, "MIVO");
        EXPECT_EQ(reply.function, c.function);
        EXPECT_EQ(reply.number, sent);
        EXPECT_EQ(reply.errorFlag, 1) << c.function;
        EXPECT_EQ(reply.Text(), c.expected) << c.function;
    }

    // The language lives as long as the connection: a new one of the
    // same user starts in Russian again.
    admin->Send("quit");
    EXPECT_EQ(admin->Wait(), 0);
    // Wait for the log-out before the same user connects again.
    const auto deadline = Clock::now() + kWait;
    while (Clock::now() < deadline && database.Query("SELECT count(*) FROM audit.AUDIT_LOG WHERE action = "
                                                     "'SRV_USER_BO_LOGOUT' AND user_uid = 301") != "1")
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto again = LoggedOn("admin", "pw-admin");
    ASSERT_TRUE(again);
    EXPECT_EQ(Request(*again, "Nope", "").Text(), ErrorReply("Nope", "", 8, kUnknownRequestRu));
}

TEST_F(ServerDispatch, GetOptionsAnswersTheSectionWithThePageSizeRule)
{
    auto admin = LoggedOn("admin", "pw-admin");
    ASSERT_TRUE(admin);
    auto clerk = LoggedOn("clerk", "pw-clerk");
    ASSERT_TRUE(clerk);
    // Four users in the index. Above the threshold the page size is the
    // setting, at most the threshold; at or below it, the threshold.
    const struct
    {
        Child* client;
        const char* section;
        const char* pageSize;
        const char* delimiter;
        const char* title;
        bool admin;
    } cases[] = {
        {admin.get(), "MivoOptions", "2", ",", "Main desk", true},
        {clerk.get(), "MivoOptions", "2", ",", "Main desk", false},
        {clerk.get(), "Wide", "3", ",", "", false},
        {clerk.get(), "Small", "100", ",", "", false},
        {clerk.get(), "NoSuchSection", "10000", ",", "", false},
    };
    for (const auto& c : cases)
    {
        const WireReply reply = Request(*c.client, "GetOptions", alerttext::Quote(c.section));
        ASSERT_TRUE(reply.arrived) << c.section;
        EXPECT_EQ(reply.errorFlag, 0) << c.section << "\n" << reply.Text();
        Fields fields(reply.data);
        EXPECT_EQ(fields.Text(), c.section);
        const auto pairs = Pairs(fields.Nested());
        ASSERT_EQ(pairs.count("PageSize"), 1u) << reply.Text();
        EXPECT_EQ(pairs.find("PageSize")->second, c.pageSize) << c.section;
        EXPECT_EQ(pairs.find("ClientCodeDelimiter")->second, c.delimiter) << c.section;
        EXPECT_EQ(pairs.find("VLKVersion")->second, "2") << c.section;
        EXPECT_EQ(pairs.find("Title")->second, c.title) << c.section;
        EXPECT_EQ(pairs.count("Admin"), c.admin ? 1u : 0u) << c.section;
    }
}
} // namespace
