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

#include "Alert.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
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
    // The bound of WaitLine from now on (kWait until set); benchmarks that
    // send requests running longer than the tests' bound set it.
    void SetLineWait(std::chrono::milliseconds wait) { m_lineWait = wait; }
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
    // Takes the exit status of a child that has ended, without waiting.
    void Reap();

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    bool m_exited = false;
    // The exit status, once waited for.
    int m_status = 0;
    std::vector<std::string> m_lines;
    std::set<std::size_t> m_taken;
    std::string m_partial;
    std::chrono::milliseconds m_lineWait = kWait;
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
    // Further modules of the build's modules/ folder copied beside the main
    // database module.
    std::vector<std::string> modules;
    // Called with the program folder once it is filled, before the server
    // starts.
    std::function<void(const std::string& programFolder)> prepare;
    // A second instance on a port of its own (secondPort), bound to the
    // same database, with this text appended to its settings file.
    bool second = false;
    std::string secondInstance;
};

// A reply as it came over the wire: the envelope and the module's data.
struct WireReply
{
    bool arrived = false;
    std::string target;
    std::string function;
    int number = 0;
    int errorFlag = -1;
    CAlert data;
    std::string Text() const;
};

// A {key, value} parameter of a request.
inline CAlert Pair(const std::string& key, const CAlert& value)
{
    CAlert pair;
    pair << key << value;
    return pair;
}
inline CAlert TextPair(const std::string& key, const std::string& value)
{
    CAlert pair;
    pair << key << value;
    return pair;
}

// A counted list: the count and the values, together one field.
template <class T>
void AppendList(CAlert& alert, const std::vector<T>& values)
{
    const unsigned count = static_cast<unsigned>(values.size());
    alert.set_field(&count);
    for (const T& value : values)
        alert.set_field(&value);
    alert.set_fields_count(alert.get_fields_count() + 1);
}

// The text form (alerttext::Format) of a common error reply.
inline std::string ErrorReply(const std::string& function, const std::string& table, int code, const std::string& text)
{
    return "1: text " + alerttext::Quote(function) + "\n2: text " + alerttext::Quote(table) + "\n3: int " +
           std::to_string(code) + "\n4: text " + alerttext::Quote(text) + "\n";
}

// One request {target, function, number, payload} through a client process
// that speaks "send HEX" (vanmoor_dispatch_client); an empty reply when
// none came in time. With saveTo the client writes the reply into that
// file instead of its output, for replies too large for a line.
WireReply WireRequest(Child& client, const std::string& target, const std::string& function, int number,
                      const CAlert& payload, const std::string& saveTo = std::string());
// The same to the main module ("MIVO"), the payload in the text form of the
// alert tests or as an alert.
WireReply WireRequest(Child& client, const std::string& function, const std::string& payload, int number);
WireReply WireRequest(Child& client, const std::string& function, const CAlert& payload, int number);

// A database seeded with the firm every user belongs to, the server's
// certificate and key, and a server started by StartServer and stopped
// (expected to end with 0) with the fixture.
class ServerFixture : public ::testing::Test
{
protected:
    // name: the prefix of the database's and the keys' folders.
    explicit ServerFixture(const std::string& name);
    ~ServerFixture() override;

    // A person and his user of the firm (organisation 1 unless said).
    void AddUser(int id, const std::string& mode, const std::string& disabled = "n", int org = 1);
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
    // The settings file of a client that logs on by password over the
    // stand-in provider ("OpenSSL_Provider"), made on first use.
    const std::string& PasswordSettings();
    // The client program started on those settings and logged on as user;
    // null, with the failure recorded, when the log-on fails.
    std::unique_ptr<Child> LoggedOn(const std::string& client, const std::string& user, const std::string& password);
    // The same on a settings file of the test's own.
    std::unique_ptr<Child> LoggedOn(const std::string& client, const std::string& settings, const std::string& user,
                                    const std::string& password);
    // The dispatch client (vanmoor_dispatch_client) logged on with the
    // password on settings and initialised in English with request number
    // ++number; null, with the failure recorded, when either fails.
    std::unique_ptr<Child> DispatchClientInEnglish(const std::string& settings, const std::string& user,
                                                   const std::string& password, int& number);
    // Reads the server's output from a thread of its own until the fixture
    // ends, for programs that send many requests and read no log: the
    // server logs every request and would wait on a full pipe. The server's
    // output is not read otherwise from then on.
    void KeepDrainingServer();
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

private:
    crypto_test::ClientKey m_passwordKey;
    std::string m_passwordSettings;
    std::atomic<bool> m_stopDraining{false};
    std::thread m_draining;
};
} // namespace vanmoortest
