// A small test peer for the connection library: a TCP server on
// 127.0.0.1 that speaks the server's side of the wire protocol through the
// crypto wrapper's server role and the security-provider dispatcher. It is
// not the administration server: it knows a few users and keys, answers
// requests by function name and lets a test push notifications, keep-alives,
// disconnect notices and broken frames.
//
// Requests (target, function, request number, data), answered on a pool of
// worker threads, so replies may come in any order:
//   "Hold"    kept without a reply until ReleaseHeld;
//   "Notify"  answered, then a "TableChanged" alert goes to every client;
//   "NotifyFirst" a "TableChanged" alert with the request number as its key
//             goes to every client, then the request is answered;
//   "Big"     answered with a text of as many bytes as the data's integer;
//   a function of the options' script: answered with what its entry builds;
//   anything else: answered with {target, function, number, 0, data}.
// Replies carry the request's flags; replies over 1 MiB are compressed.
// A second connection of a user who is connected already gets the
// handshake result 2 and is closed.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class CAlert;

namespace parlink_test
{

// Builds the whole reply alert (its bytes) to a request of the function,
// from the request's target, number and data (empty when it had none).
using ScriptedAnswer = std::function<std::string(const std::string& target, std::int32_t number, CAlert& data)>;

using Bytes = std::vector<std::uint8_t>;

struct ServerUser
{
    std::string password;
    int id = 0;
};

struct ServerKey
{
    Bytes publicDer;
    int id = 0;
};

struct TestServerOptions
{
    std::string settingsPath;
    std::string keyPassword; // of the server's TLS key
    std::set<int> providers{1, 14};
    std::map<std::string, ServerUser> users;      // provider 14: name -> password, id
    std::map<std::string, ServerKey> keys;        // provider 1: key id hex -> key, id
    std::uint16_t port = 0;                       // 0: any free port
    int workers = 4;                              // 0: answered by the reader, which stops reading meanwhile
    int forcedResult = -1;                        // a handshake result byte to send instead of 0
    bool keepAliveFirst = false;                  // a keep-alive before the first handshake token
    std::function<void(int held)> onHeld;         // told the number of held requests
    std::map<std::string, ScriptedAnswer> script; // by function name, compared exactly
};

// What a client sent after its handshake, as the server decoded it.
struct Received
{
    std::uint8_t flags = 0; // the frame's flags as they came (compression bit included)
    std::string target;
    std::string function;
    std::int32_t requestNumber = 0;
    unsigned size = 0; // of the alert after inflation
};

class TestServer
{
public:
    explicit TestServer(TestServerOptions options);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::uint16_t Port() const { return m_port; }
    const TestServerOptions& Options() const { return m_options; }

    // One "TableChanged" notification of MIVO.USERS with the key to every
    // client whose handshake is done; behind an empty frame in the same
    // write when afterEmptyFrame is set.
    void NotifyAll(int key, bool afterEmptyFrame = false);
    // The disconnect notice with the reason to the user's connection, which
    // is then closed. False when the user has no connection.
    bool DisconnectUser(int userId, int reason);
    // A keep-alive frame to every connection.
    void SendKeepAliveToAll();
    // A frame as given to every connection whose handshake is done;
    // encrypted first when encrypt is set.
    void SendToAll(std::uint8_t flags, const std::string& payload, bool encrypt);
    // Bytes as they are to every connection whose handshake is done.
    void SendBytesToAll(const std::string& bytes);
    // Answers every held request.
    void ReleaseHeld();

    int Established() const;
    int KeepAliveEchoes() const;
    int HeldCount() const;
    std::vector<Received> ReceivedLog() const;
    // Every byte clients sent, in arrival order per connection.
    Bytes RawReceived() const;
    // Waits until every request read so far has been answered (or held):
    // after a round trip of the client's, nothing it sent before is still
    // with a worker. False when the time ran out first.
    bool WaitUntilAnswered(int milliseconds) const;
    // Polls cond every 10 ms until it holds or the time ran out.
    static bool WaitFor(const std::function<bool()>& cond, int milliseconds);

    class Connection;

private:
    struct Task
    {
        std::shared_ptr<Connection> connection;
        std::uint8_t flags = 0;
        std::string alert;
    };

    void AcceptLoop();
    void ReadLoop(std::shared_ptr<Connection> connection);
    void WorkerLoop();
    void Answer(Task& task);
    void Answered();
    bool Handshake(Connection& connection, std::string input, int provider, bool newContext);
    void FinishHandshake(Connection& connection);
    void Close(Connection& connection);

    TestServerOptions m_options;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptThread;
    std::vector<std::thread> m_workers;

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Connection>> m_connections;
    std::vector<std::thread> m_readers;
    std::set<int> m_connectedUsers;
    std::deque<Task> m_tasks;
    std::condition_variable m_tasksChanged;
    std::vector<Task> m_held;
    std::vector<Received> m_received;
    std::size_t m_answered = 0; // of m_received
    mutable std::condition_variable m_answeredChanged;
    Bytes m_raw;
    int m_keepAliveEchoes = 0;
};

} // namespace parlink_test
