#include "ServerFixture.h"

#include "TestPorts.h"

#include "Utils/StringUtils.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace vanmoortest
{
int FreePort()
{
    return hestor_testing::ClaimFreePort();
}

int ConnectTo(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        ::close(s);
        return -1;
    }
    return s;
}

std::string TestsFolder()
{
    return crypto_test::ProgramFolder();
}

std::string BinFolder()
{
    return TestsFolder() + "/../bin";
}

// ------------------------------------------------------------- requests

namespace
{
std::string ToHex(const CAlert& alert)
{
    return Library::Utils::BytesToHex(alert.get_data(), alert.get_size());
}

std::string FromHex(const std::string& text)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}
} // namespace

std::string WireReply::Text() const
{
    return alerttext::Format(data);
}

WireReply WireRequest(Child& client, const std::string& target, const std::string& function, int number,
                      const CAlert& payload, const std::string& saveTo)
{
    CAlert request;
    request << target << function << number << payload;
    WireReply reply;
    std::string bytes;
    if (saveTo.empty())
    {
        client.Send("send " + ToHex(request));
        const std::string line = client.WaitLine("reply ");
        if (line.rfind("reply ", 0) != 0 || line == "reply none" || line == "reply bad")
            return reply;
        bytes = FromHex(line.substr(6));
    }
    else
    {
        client.Send("save " + saveTo + " " + ToHex(request));
        if (client.WaitLine("saved ") != "saved " + saveTo)
            return reply;
        std::ifstream in(saveTo, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        bytes = content.str();
    }
    CAlert answer(bytes.data(), static_cast<unsigned>(bytes.size()));
    answer >> reply.target >> reply.function >> reply.number >> reply.errorFlag >> reply.data;
    reply.arrived = true;
    return reply;
}

WireReply WireRequest(Child& client, const std::string& function, const std::string& payload, int number)
{
    return WireRequest(client, "MIVO", function, number, alerttext::Parse(payload));
}

WireReply WireRequest(Child& client, const std::string& function, const CAlert& payload, int number)
{
    return WireRequest(client, "MIVO", function, number, payload);
}

// ------------------------------------------------------------------ Child

Child::Child(const std::string& program, const std::vector<std::string>& args,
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

Child::~Child()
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

void Child::Send(const std::string& line) const
{
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t n = ::write(m_in, text.data(), text.size());
}

std::string Child::WaitLine(const std::string& prefix)
{
    const auto deadline = Clock::now() + m_lineWait;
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

std::string Child::Ask(const std::string& command, const std::string& prefix)
{
    Send(command);
    return WaitLine(prefix);
}

void Child::Drain(int milliseconds)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < deadline &&
           ReadMore(static_cast<int>(
               std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count())))
    {
    }
}

std::string Child::Transcript() const
{
    std::string text;
    for (const std::string& line : m_lines)
        text += line + "\n";
    return text + m_partial;
}

int Child::Wait()
{
    const auto deadline = Clock::now() + kWait;
    while (!m_exited && Clock::now() < deadline)
    {
        Drain(20);
        Reap();
    }
    if (!m_exited)
        return -2;
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

void Child::Signal(int sig) const
{
    // A child already waited for has no process left: its number may be
    // another program's by now.
    if (!m_exited)
        ::kill(m_pid, sig);
}

bool Child::Alive()
{
    Reap();
    return !m_exited;
}

void Child::Reap()
{
    if (!m_exited && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid)
        m_exited = true;
}

bool Child::ReadMore(int timeout)
{
    pollfd entry{m_out, POLLIN, 0};
    if (::poll(&entry, 1, timeout) <= 0)
        return false;
    // Replies of the dispatch client come as long hex lines.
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

// ---------------------------------------------------------- ServerFixture

ServerFixture::ServerFixture(const std::string& name) : database(folder, name), keys("vanmoor-" + name)
{
    pki = crypto_test::MakeServerPki(keys, "server", "");
    database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (1, 100, 'Firm')");
}

ServerFixture::~ServerFixture()
{
    if (m_draining.joinable())
    {
        m_stopDraining.store(true);
        m_draining.join();
    }
    if (server)
    {
        server->Signal(SIGTERM);
        const int code = server->Wait();
        EXPECT_EQ(code, 0) << server->Transcript() << Logs();
    }
}

void ServerFixture::KeepDrainingServer()
{
    if (!server || m_draining.joinable())
        return;
    m_draining = std::thread(
        [this]
        {
            while (!m_stopDraining.load())
                server->Drain(100);
        });
}

void ServerFixture::AddUser(int id, const std::string& mode, const std::string& disabled, int org)
{
    const std::string n = std::to_string(id);
    database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, "
                  "PERSON_LAST_NAME) VALUES (" +
                  n + ", " + std::to_string(org) + ", 'First" + n + "', 'Middle" + n + "', 'Last" + n + "')");
    database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES (" + n + ", " + n +
                  ", '" + mode + "', '" + disabled + "', 0)");
}

void ServerFixture::AddLogin(int user, const std::string& name, const std::string& password,
                             const std::string& blockedTill)
{
    database.Exec("INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, PASSWORD, BLOCKED_TILL) "
                  "VALUES (" +
                  std::to_string(user) + ", 1, '" + name + "', '" + password + "', " + blockedTill + ")");
}

void ServerFixture::StartServer(const ServerSettings& settings)
{
    port = FreePort();
    const fs::path prog(program.Path());
    std::vector<std::string> files = {"hestor", "libravek.so", "libsecprov.so", "libkevra.so.3"};
    files.insert(files.end(), settings.files.begin(), settings.files.end());
    for (const std::string& file : files)
        fs::copy_file(fs::path(BinFolder()) / file, prog / file);
    fs::create_directory(prog / "modules");
    fs::copy_file(fs::path(BinFolder()) / "modules" / "libvanmoor.so", prog / "modules" / "libvanmoor.so");
    for (const std::string& module : settings.modules)
        fs::copy_file(fs::path(BinFolder()) / "modules" / module, prog / "modules" / module);
    program.Write("instance.ini", "[connect]\nName=Main\ncheck_tmo=30\n" + database.DbSection() +
                                      "ConcurrentLinks=4\n" + settings.instance);
    if (settings.second)
        program.Write("second.ini", "[connect]\nName=Second\ncheck_tmo=30\n" + database.DbSection() +
                                        "ConcurrentLinks=4\n" + settings.secondInstance);
    const std::string entries = program.Write(
        "kevra.entries", "MivoAdministrator\tPassword\t*\t" + database.Database().Info().password + "\n", 0600);
    // The ODBC driver's own leaks are not the server's.
    const std::string suppressions = program.Write("lsan.supp", "leak:psqlodbcw.so\nleak:psqlodbca.so\n");
    if (settings.prepare)
        settings.prepare(prog.string());
    // A free port can be taken by another test between the pick and the
    // server's bind: the server then stops at once, and a fresh port is
    // tried.
    constexpr int kAttempts = 5;
    bool up = false;
    for (int attempt = 0; attempt < kAttempts && !up; ++attempt)
    {
        if (attempt > 0)
        {
            server->Wait();
            server.reset();
            // The refused attempt's logs would otherwise answer for this one.
            fs::remove(prog / "hestor.log");
            fs::remove(prog / "hestor.err");
            port = FreePort();
        }
        std::string instances = std::to_string(port) + "=instance.ini\n";
        if (settings.second)
        {
            do
                secondPort = FreePort();
            while (secondPort == port);
            instances += std::to_string(secondPort) + "=second.ini\n";
        }
        program.Write("hestor.ini", "[Files]\nlogs=hestor.log\nerrors=hestor.err\n[General]\nDebugLevel=10\n" +
                                        settings.general + "[Instances]\n" + instances +
                                        "[TLS Connection Settings]\nCertificateFile=" + pki.certFile +
                                        "\nPrivateKeyFile=" + pki.keyFile + "\n" + settings.sections);
        server = std::make_unique<Child>(
            prog.string() + "/hestor", std::vector<std::string>{"-debug"},
            std::vector<std::pair<std::string, std::string>>{
                {"KEVRA_ENTRIES_FILE", entries}, {"LSAN_OPTIONS", "print_suppressions=0:suppressions=" + suppressions}},
            prog.string());
        // Listening, and the main module bound to the port.
        const auto deadline = Clock::now() + kWait;
        bool taken = false;
        while (!up && !taken && Clock::now() < deadline && server->Alive())
        {
            server->Drain(100);
            const std::string logs = Logs();
            taken = logs.find("bind() failed with error 98") != std::string::npos;
            // The main module bound to every port.
            if (taken || CountOf(logs, "Loaded ") < (settings.second ? 2 : 1))
                continue;
            const int s = ConnectTo(port);
            const int t = settings.second ? ConnectTo(secondPort) : -1;
            if (s >= 0 && (!settings.second || t >= 0))
                up = true;
            if (s >= 0)
                ::close(s);
            if (t >= 0)
                ::close(t);
        }
        if (!taken)
            break;
    }
    ASSERT_TRUE(up) << server->Transcript() << Logs();
}

std::string ServerFixture::Logs() const
{
    return program.Read("hestor.log");
}

bool ServerFixture::WaitLog(const std::string& text)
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

bool ServerFixture::WaitQuery(const std::string& sql, const std::string& value)
{
    const auto deadline = Clock::now() + kWait;
    while (Clock::now() < deadline)
    {
        if (database.Query(sql) == value)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::unique_ptr<Child> ServerFixture::StartClient(const std::string& client, const std::string& settings,
                                                  int serverPort) const
{
    return std::make_unique<Child>(
        TestsFolder() + "/" + client,
        std::vector<std::string>{settings, "127.0.0.1", std::to_string(serverPort != 0 ? serverPort : port)},
        std::vector<std::pair<std::string, std::string>>{}, std::string());
}

const std::string& ServerFixture::PasswordSettings()
{
    if (m_passwordSettings.empty())
    {
        m_passwordKey = crypto_test::MakeClientKey(keys, "key", "ed25519", "");
        m_passwordSettings = keys.File("client.ini");
        keys.Write("client.ini", crypto_test::SettingsText("OpenSSL_Provider", pki, m_passwordKey));
    }
    return m_passwordSettings;
}

std::unique_ptr<Child> ServerFixture::LoggedOn(const std::string& client, const std::string& user,
                                               const std::string& password)
{
    return LoggedOn(client, PasswordSettings(), user, password);
}

std::unique_ptr<Child> ServerFixture::LoggedOn(const std::string& client, const std::string& settings,
                                               const std::string& user, const std::string& password)
{
    auto child = StartClient(client, settings);
    const std::string line = Connect(*child, user, password);
    EXPECT_EQ(line, "connect 1 ") << user << "\n" << child->Transcript() << Logs();
    return line == "connect 1 " ? std::move(child) : nullptr;
}

std::unique_ptr<Child> ServerFixture::DispatchClientInEnglish(const std::string& settings, const std::string& user,
                                                              const std::string& password, int& number)
{
    auto client = LoggedOn("vanmoor_dispatch_client", settings, user, password);
    if (!client)
        return nullptr;
    const std::string version = ProjectVersion3();
    const WireReply init = WireRequest(
        *client, "Init", alerttext::Quote(version) + " 1033 [[\"korrin\" " + alerttext::Quote(version) + " \"test\"]]",
        ++number);
    EXPECT_EQ(init.errorFlag, 0) << user << "\n" << init.Text();
    return client;
}

std::string ServerFixture::Connect(Child& client, const std::string& user, const std::string& password)
{
    return client.Ask("connect " + user + " " + password, "connect ");
}

std::string ServerFixture::Init(Child& client)
{
    const std::string version = ProjectVersion3();
    return client.Ask("init " + version + " " + version, "init ");
}
} // namespace vanmoortest
