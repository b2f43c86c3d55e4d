// Shared slices of the connection library's tests: what the callbacks were
// told, request alerts, and a fixture with keys, a settings file and a test
// server.
#pragma once

#include "Alert.h"
#include "CryptoTestSupport.h"
#include "TestServer.h"
#include "parlink/parlink.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace parlink_test
{

// Everything the received-alert and status callbacks were given.
class Recorder
{
public:
    static Recorder& Instance();
    static void OnRecived(void* data, std::int32_t size);
    static void OnStatus(std::int32_t status);

    void Reset();
    std::vector<std::string> Alerts();
    std::vector<int> Statuses();
    // Waits (up to the time) until cond holds for the recorded state.
    bool WaitFor(const std::function<bool(const std::vector<std::string>&, const std::vector<int>&)>& cond,
                 int milliseconds = 20000);
    bool WaitForStatus(int status, int milliseconds = 20000);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_alerts;
    std::vector<int> m_statuses;
};

// {target, function, number, nested data}; data may be empty (no field).
std::string MakeRequest(const std::string& target, const std::string& function, std::int32_t number,
                        const CAlert* data = nullptr);
// The first three fields of an alert's bytes.
struct Envelope
{
    std::string target;
    std::string function;
    std::int32_t number = 0;
    std::int32_t errorFlag = -1; // the fourth field when it is an integer
};
Envelope ReadEnvelope(const void* data, std::size_t size);

// The library's text in the one-byte code page, from its UTF-8 form.
std::string Cp1251(const std::string& utf8);

// The folder of the test programs (the test server program and the
// one-shot client live there).
std::string TestProgramFolder();

// The threads of a test, joined within a time. Threads still running then
// mean the connection stopped moving (a deadlock, or a wait nobody ends):
// the test fails and unblock runs, which should let them go (ending the
// connection frees senders waiting for room; removing the wait callback lets
// MA_SendRecv give up); when even that frees nothing, the program ends at
// once rather than hang until the test runner gives up on it.
class BoundedThreads
{
public:
    BoundedThreads() = default;
    // A test that stopped early: ends every wait (EndEveryWait) at once,
    // then joins.
    ~BoundedThreads();
    BoundedThreads(const BoundedThreads&) = delete;
    BoundedThreads& operator=(const BoundedThreads&) = delete;

    void Start(std::function<void()> job);
    void Join(int milliseconds = 120000, const std::function<void()>& unblock = &EndEveryWait);

    // Removes the wait callback and ends the connection.
    static void EndEveryWait();

private:
    bool AllFinished(int milliseconds);
    // Joins every thread; ends the program when they do not finish in time.
    void JoinWithin(int milliseconds);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_finished = 0;
    std::vector<std::thread> m_threads;
};

class ParlinkTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the settings file for the provider ("OpenSSL_Provider" or
    // "Mrypto32") with extra text appended; answers its path.
    std::string WriteSettings(const std::string& provider, const std::string& extra = std::string(),
                              const std::string& name = "client.ini");
    TestServerOptions ServerOptions() const;
    void StartServer(TestServerOptions options);
    void StartServer() { StartServer(ServerOptions()); }
    // MA_Init2 towards the test server, with the recording callbacks.
    int Init(const std::string& settingsPath, int language = 1033, std::uint16_t port = 0,
             const std::string& address = "127.0.0.1");
    // MA_SendRecv of a request; the reply's envelope, or number -1 on 0.
    Envelope Call(const std::string& function, std::int32_t number, int timeout = 30000, const CAlert* data = nullptr);

    crypto_test::TempDir m_dir{"parlink"};
    crypto_test::ServerPki m_pki;
    crypto_test::ClientKey m_key;
    std::string m_provider = "OpenSSL_Provider";
    std::unique_ptr<TestServer> m_server;
};

} // namespace parlink_test
