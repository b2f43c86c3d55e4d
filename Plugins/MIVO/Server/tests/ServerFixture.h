// What the end-to-end tests of the module share: a real hestor with the
// real module, in a program folder of its own, on a database of its own,
// started by the test and stopped after it; and client processes driven
// line by line on their standard input, that connect to it through the
// client connection library over TCP on 127.0.0.1. Every wait is bounded.
#pragma once

#include "CryptoTestSupport.h"
#include "VanmoorTestEnv.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vanmoortest
{
using Clock = std::chrono::steady_clock;
// The bound of every single wait of these tests.
constexpr auto kWait = std::chrono::seconds(30);

// A port of 127.0.0.1 that was free when asked.
int FreePort();
// A connection to 127.0.0.1:port that the caller closes, or -1.
int ConnectTo(int port);

// The folder of the test programs, and the build's program folder.
std::string TestsFolder();
std::string BinFolder();

// A child process with its standard input and output (and error) on
// pipes, its output read line by line. Killed with the object unless it
// has exited.
class Child
{
public:
    // Runs program with args, the variables of env added to the
    // environment, in folder (empty: this process's folder).
    Child(const std::string& program, const std::vector<std::string>& args,
          const std::vector<std::pair<std::string, std::string>>& env, const std::string& folder);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // One line to the standard input.
    void Send(const std::string& line) const;
    // The first line not taken yet that begins with prefix, taken now;
    // empty when none came in time.
    std::string WaitLine(const std::string& prefix);
    // Sends a command and waits for its answer line.
    std::string Ask(const std::string& command, const std::string& prefix);
    // Reads what arrives within the time.
    void Drain(int milliseconds);
    // Everything the process wrote so far.
    std::string Transcript() const;
    // The exit code; -1 for a process ended by a signal, -2 when it did
    // not end in time.
    int Wait();
    void Signal(int sig) const;
    bool Alive();

private:
    bool ReadMore(int timeout);

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    bool m_exited = false;
    std::vector<std::string> m_lines;
    std::set<std::size_t> m_taken;
    std::string m_partial;
};

// What a test adds to the server's settings.
struct ServerSettings
{
    // Files of the build's program folder copied beside hestor, besides
    // hestor's own libraries.
    std::vector<std::string> files;
    // Lines added to [General] of hestor.ini.
    std::string general;
    // Sections appended to hestor.ini.
    std::string sections;
    // Text appended to the instance's settings file.
    std::string instance;
    // A second instance on a port of its own (secondPort), bound to the
    // same database, with this text appended to its settings file.
    bool second = false;
    std::string secondInstance;
};

// A database seeded with the firm every user belongs to, the server's
// certificate and key, and a server started by StartServer and stopped
// (expected to end with 0) with the fixture.
class ServerFixture : public ::testing::Test
{
protected:
    // name: the prefix of the database's and the keys' folders.
    explicit ServerFixture(const std::string& name);
    ~ServerFixture() override;

    // A person and his user of the firm.
    void AddUser(int id, const std::string& mode, const std::string& disabled = "n");
    // A password log-on name of the user; blockedTill is an SQL expression.
    void AddLogin(int user, const std::string& name, const std::string& password,
                  const std::string& blockedTill = "NULL");

    // hestor with the module on a free port, bound to the database through
    // the password store; returns once the module is loaded and the port
    // takes connections (a failed start fails the test).
    void StartServer(const ServerSettings& settings = ServerSettings());
    std::string Logs() const;
    // Polls the server's log for the text (bounded).
    bool WaitLog(const std::string& text);
    // Polls the database until the query answers the value (bounded).
    bool WaitQuery(const std::string& sql, const std::string& value);

    // A client program of the tests folder on the settings file, connected
    // to the server's port or the one given.
    std::unique_ptr<Child> StartClient(const std::string& client, const std::string& settings,
                                       int serverPort = 0) const;
    // "connect USER PASSWORD" to a client: its answer line.
    static std::string Connect(Child& client, const std::string& user, const std::string& password);
    // "init VERSION VERSION" of this build to a client that speaks the
    // text commands: its answer line.
    static std::string Init(Child& client);

    TempFolder folder;
    TempFolder program;
    ModuleDatabase database;
    crypto_test::TempDir keys;
    crypto_test::ServerPki pki;
    int port = 0;
    int secondPort = 0;
    std::unique_ptr<Child> server;
};
} // namespace vanmoortest
