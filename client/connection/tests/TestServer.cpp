/*
 * Runs a small administration server on the loopback address for the client tests: it carries out
 * the handshake, decrypts and logs incoming alerts, and answers them with an echo, a scripted
 * reply or one of a few special behaviours chosen by the function name. One thread accepts, and
 * each connection has a reader thread that drives its handshake and requests. With workers
 * configured, the reader queues tasks for them; otherwise it answers by itself. m_mutex guards the
 * tables shared by these threads, while each connection's writeMutex keeps its outgoing frames
 * whole and in order. Sends to clients are made without m_mutex, since they can block.
 */
#include "TestServer.h"

#include "Alert.h"
#include "Domain/ChangeNotification.h"
#include "Envelope.h"
#include "FrameCodec.h"
#include "Mryptovala.h"
#include "WireProtocol.h"
#include "ZAlert.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace parlink_test
{

namespace
{

// The password callback is a plain function that ignores its context, so the password lives here
// for the whole process. The server constructed last sets it.
std::mutex g_keyPasswordMutex;
std::string g_keyPassword;

// Answers 0 and writes nothing without a settings file name or room for the text; a password
// longer than the room is cut, with its ending null kept.
int KeyPassword(CPD_CONTEXT, const char* settingsFile, char* out, std::uint32_t outSize, void*)
{
    if (settingsFile == nullptr || outSize == 0)
        return 0;
    std::lock_guard<std::mutex> lock(g_keyPasswordMutex);
    std::snprintf(out, outSize, "%s", g_keyPassword.c_str());
    return 1;
}

bool SendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size())
    {
        // send may take only part of the bytes, so the loop goes on from where it stopped. Without
        // MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE and end the test
        // program.
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

using Protocol::FrameBytes;

// Lowest byte first, whatever the machine's own order: 0x0102 becomes the bytes 02 01 00 00.
std::string Le32(std::uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

} // namespace

// One client's socket with its crypto state. It is shared by the server's list, its reader thread,
// queued or held tasks and the senders' snapshots, and the socket closes when the last of them
// lets go. It is also the owner passed to mrypto_init, from which Validator finds its way back to
// the user tables.
class TestServer::Connection : public mivo::HandShake
{
public:
    Connection(TestServer* owner, int socketFd) : server(owner), fd(socketFd) {}
    // The socket lives as long as anyone may still write to it or shut it
    // down, so its number cannot be reused under them.
    ~Connection() override { close(fd); }

    mivo::PasswordRecord password() override { return {"test-server", "server-secret", "", ""}; }
    CPD_PasswordCallback GetPasswordCallback() override { return &KeyPassword; }

    bool Send(std::uint8_t flags, const void* payload, std::uint32_t length)
    {
        std::lock_guard<std::mutex> lock(writeMutex);
        if (closed || finished)
            return false;
        // A failed send may have left part of a frame on the wire, so nothing more may follow it:
        // closed stays set and later sends are refused.
        if (!SendAll(fd, FrameBytes(flags, payload, length)))
            closed = true;
        return !closed;
    }

    // Encrypts and sends under one lock, so ciphertexts leave in order.
    bool SendEncrypted(std::uint8_t flags, const void* data, std::uint32_t length,
                       const std::string& prefix = std::string())
    {
        std::lock_guard<std::mutex> lock(writeMutex);
        if (closed || finished || !crypto)
            return false;
        mivo::Mryptovala::Buffer cipher;
        // A failed encryption sends nothing and leaves the connection open, unlike a failed send.
        if (!crypto->encrypt(data, length, cipher, nullptr))
            return false;
        // The prefix and the frame go out under the same lock, so no other frame can come between
        // them.
        bool ok = SendAll(fd, prefix + FrameBytes(flags, cipher.data, cipher.length));
        crypto->free(cipher);
        if (!ok)
            closed = true;
        return ok;
    }

    // Ends the server's sending side; the client sees the end and closes,
    // and the reader then lets the connection go. Taken without the write
    // lock: a sender blocked on a peer that reads nothing holds that lock,
    // and only the shutdown lets its send fail.
    void Finish()
    {
        // exchange lets only the first caller shut the socket down. Only the sending side ends, so
        // the reader can still receive until the client closes.
        if (!finished.exchange(true))
            shutdown(fd, SHUT_WR);
    }

    TestServer* server;
    const int fd;
    std::unique_ptr<mivo::Mryptovala> crypto;
    // Set once the client is accepted. It is atomic because the senders to all clients test it
    // without m_mutex.
    std::atomic<bool> done{false};
    // True while userId stands in m_connectedUsers on behalf of this connection; read and changed
    // under m_mutex.
    bool registered = false;
    int userId = 0;
    std::mutex writeMutex;
    bool closed = false; // a send failed (under writeMutex)
    std::atomic<bool> finished{false};
};

namespace
{

// The connection whose handshake step runs on this thread: the key
// retriever of provider 1 is process-wide and learns it from here.
thread_local TestServer::Connection* t_handshaking = nullptr;

} // namespace

// The callbacks reach the server's tables through the connection.
static const TestServerOptions* OptionsOf(TestServer::Connection* connection)
{
    return &connection->server->Options();
}

// Finds the user of a key by the key's text id and hands back the public key. An unknown id, or a
// call outside a handshake step, is refused. The user id is also stored in the connection, where
// FinishHandshake needs it for its check of double logins.
static bool KeyRetriever(const char*, const char* keyText, const unsigned char*, int& userId, int&, int& secret,
                         int& bits, std::string& key)
{
    TestServer::Connection* connection = t_handshaking;
    if (connection == nullptr || keyText == nullptr)
        return false;
    const TestServerOptions* options = OptionsOf(connection);
    auto found = options->keys.find(keyText);
    if (found == options->keys.end())
        return false;
    userId = found->second.id;
    secret = 0;
    bits = 0;
    key.assign(found->second.publicDer.begin(), found->second.publicDer.end());
    connection->userId = userId;
    return true;
}

// Checks name and password of a logon record against the configured users. A record of another
// size or a foreign owner is refused before anything in it is read. On a wrong name or password it
// writes -1 into the record's status and the same error text for both cases; on success it leaves
// the record as it is.
static int Validator(CPD_CONTEXT, void* user, void* record, std::uint32_t size, char* err, std::uint32_t errSize)
{
    auto* connection = dynamic_cast<TestServer::Connection*>(mivo::Mryptovala::GetOwner(user));
    if (connection == nullptr || record == nullptr || size != CPD_LOGON_RECORD_SIZE)
        return 0;
    auto* bytes = static_cast<std::uint8_t*>(record);
    // The fields have a fixed size and may be filled to the last byte without an ending null, so
    // strnlen bounds the read.
    std::string name(reinterpret_cast<char*>(bytes + CPD_LOGON_USER_OFFSET),
                     strnlen(reinterpret_cast<char*>(bytes + CPD_LOGON_USER_OFFSET), CPD_LOGON_USER_SIZE));
    std::string password(reinterpret_cast<char*>(bytes + CPD_LOGON_PASSWORD_OFFSET),
                         strnlen(reinterpret_cast<char*>(bytes + CPD_LOGON_PASSWORD_OFFSET), CPD_LOGON_PASSWORD_SIZE));
    const TestServerOptions* options = OptionsOf(connection);
    auto found = options->users.find(name);
    if (found == options->users.end() || found->second.password != password)
    {
        std::int32_t refused = -1;
        std::memcpy(bytes + CPD_LOGON_STATUS_OFFSET, &refused, sizeof refused);
        std::snprintf(err, errSize, "User not found");
        return 0;
    }
    connection->userId = found->second.id;
    return 1;
}

TestServer::TestServer(TestServerOptions options) : m_options(std::move(options))
{
    {
        std::lock_guard<std::mutex> lock(g_keyPasswordMutex);
        // Set before the accept thread starts, so that the first handshake already finds it.
        g_keyPassword = m_options.keyPassword;
    }
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    // Lets a new server take a port again while connections of an earlier one linger in TIME_WAIT.
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(m_options.port);
    socklen_t length = sizeof address;
    // With port 0 the system picks a free port at bind, and getsockname writes it into address,
    // from which m_port is read.
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, 16) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        // The destructor does not run when the constructor throws, so the socket is closed here.
        if (m_listener >= 0)
            close(m_listener);
        throw std::runtime_error("test server cannot listen");
    }
    m_port = ntohs(address.sin_port);
    // With zero workers no thread is started and each reader answers its own requests.
    for (int i = 0; i < m_options.workers; ++i)
        m_workers.emplace_back([this] { WorkerLoop(); });
    m_acceptThread = std::thread([this] { AcceptLoop(); });
}

TestServer::~TestServer()
{
    {
        // Set under the lock: a worker between its check and its wait
        // would otherwise miss the wake-up and never end.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_tasksChanged.notify_all();
    // The accept thread ends first: after that no connection or reader can be added, and the
    // listener can be closed without a poll still using it.
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    close(m_listener);
    std::vector<std::thread> readers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& connection : m_connections)
            connection->Finish();
        // The readers are taken out under the lock but joined outside it: each one locks m_mutex
        // on its way out, so joining with the lock held would deadlock.
        readers.swap(m_readers);
    }
    for (std::thread& reader : readers)
        reader.join();
    for (std::thread& worker : m_workers)
        worker.join();
}

void TestServer::AcceptLoop()
{
    while (!m_stop)
    {
        pollfd p{m_listener, POLLIN, 0};
        // Waits in slices of 100 ms, so that m_stop is noticed without a client connecting.
        if (poll(&p, 1, 100) <= 0)
            continue;
        int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        auto connection = std::make_shared<Connection>(this, fd);
        std::lock_guard<std::mutex> lock(m_mutex);
        // Listed before its reader starts, so the reader finds the entry to remove when it ends.
        m_connections.push_back(connection);
        m_readers.emplace_back([this, connection] { ReadLoop(connection); });
    }
}

// Feeds one token of the client into the handshake. False means failure and leaves it to the
// caller to end the connection; true means either done or waiting for the client's next token, and
// connection.done tells which. With newContext a fresh crypto object replaces the previous one.
bool TestServer::Handshake(Connection& connection, std::string input, int provider, bool newContext)
{
    if (newContext)
    {
        connection.crypto = std::make_unique<mivo::Mryptovala>(m_options.settingsPath, 9);
        if (!connection.crypto->mrypto_init(provider, mivo::Mryptovala::Server, &connection).empty())
            return false;
        // Provider Mrypto32 identifies the user by key through the process-wide retriever; any
        // other provider goes by name and password through the validator of this one crypto
        // object.
        if (provider == Wire::ProviderMrypto32)
            mivo::setM32KeyRetriever(&KeyRetriever);
        else
            connection.crypto->SetValidator(&Validator);
    }
    for (;;)
    {
        std::string output, error;
        t_handshaking = &connection;
        unsigned bits = connection.crypto->handShakeDone(input.data(), static_cast<std::uint32_t>(input.size()),
                                                         nullptr, 0, output, error);
        t_handshaking = nullptr;
        if (bits & mivo::Mryptovala::HS_ERROR)
            return false;
        // Sent before HS_DONE is looked at, so a last token reaches the client ahead of the result
        // byte.
        if (bits & mivo::Mryptovala::HS_OUTPUT)
            connection.Send(0, output.data(), static_cast<std::uint32_t>(output.size()));
        if (bits & mivo::Mryptovala::HS_DONE)
        {
            FinishHandshake(connection);
            return true;
        }
        // The token is used up. Unless the step asks for more from the client, the next round runs
        // with empty input.
        input.clear();
        if (bits & mivo::Mryptovala::HS_CONTINUE)
            return true;
    }
}

// Decides the result byte of a completed handshake. A double login wins over forcedResult: a
// second connection of user 42 is told it is already connected even when the options force another
// value.
void TestServer::FinishHandshake(Connection& connection)
{
    std::uint8_t result = Wire::HandshakeSucceeded;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_connectedUsers.count(connection.userId) != 0)
            result = Wire::HandshakeAlreadyConnected;
        else if (m_options.forcedResult >= 0)
            result = static_cast<std::uint8_t>(m_options.forcedResult);
        if (result == Wire::HandshakeSucceeded)
        {
            // Checked and inserted under one hold of the lock, so two connections of the same user
            // cannot both be accepted.
            m_connectedUsers.insert(connection.userId);
            connection.registered = true;
            connection.done = true;
        }
    }
    // The result goes out before Finish, which would make Send refuse it.
    connection.Send(0, &result, 1);
    if (result != Wire::HandshakeSucceeded)
        connection.Finish();
}

// Serves one connection from the first token to its removal. Received bytes are cut into frames;
// until done is set a frame is a handshake token, afterwards an encrypted alert that is decrypted,
// logged and then queued or answered.
void TestServer::ReadLoop(std::shared_ptr<Connection> connection)
{
    if (m_options.keepAliveFirst)
        connection->Send(0, Wire::KeepAlivePayload, Wire::KeepAliveSize);
    // The server speaks first: provider 1's first token, or its refusal.
    if (m_options.providers.count(Wire::ProviderMrypto32) != 0)
    {
        if (!Handshake(*connection, std::string(), Wire::ProviderMrypto32, true))
            connection->Finish();
    }
    else
    {
        // The refusal carries the provider's number in four bytes. The connection stays open here,
        // so the client can still start with another provider.
        std::string refused = Le32(Wire::ProviderMrypto32);
        connection->Send(Wire::FlagProviderRefused, refused.data(), 4);
    }

    Protocol::FrameReader reader;
    std::vector<char> chunk(Wire::ReceiveChunk);
    bool reading = true;
    while (reading && !m_stop)
    {
        pollfd p{connection->fd, POLLIN, 0};
        int n = poll(&p, 1, 100);
        if (n <= 0)
            continue;
        ssize_t got = recv(connection->fd, chunk.data(), chunk.size(), 0);
        // Zero means the client has closed, a negative value an error; both end the reading.
        if (got <= 0)
            break;
        // A chunk may hold part of a frame or several frames, so it is collected first and the
        // inner loop then takes out each complete one.
        reader.Append(chunk.data(), static_cast<unsigned long>(got));
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_raw.insert(m_raw.end(), chunk.data(), chunk.data() + got);
        }
        for (;;)
        {
            Protocol::Frame frame;
            // The size limit is worked out anew for each frame, because a handshake finished by
            // one frame changes it for the next, even within the same chunk.
            const Protocol::FrameReader::Status status = reader.Next(Wire::MaxFrame(connection->done), frame);
            if (status == Protocol::FrameReader::TooLarge)
            {
                reading = false;
                break;
            }
            if (status == Protocol::FrameReader::NeedMore)
                break;
            std::uint8_t flags = frame.flags;
            const std::uint32_t length = frame.length;
            std::string payload(frame.payload, length);
            if (length == 0)
                continue;
            // An echo is recognised by its length alone, before or after the handshake, and goes
            // no further.
            if (length == Wire::KeepAliveSize)
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_keepAliveEchoes;
                continue;
            }
            if (!connection->done)
            {
                // A provider tag in front of the token names the provider and is cut off; a token
                // without a tag belongs to ProviderMrypto32.
                int provider = Wire::ProviderOfTag(payload.data(), payload.size());
                if (provider != 0)
                    payload.erase(0, Wire::szProvNameLen);
                else
                    provider = Wire::ProviderMrypto32;
                bool ok;
                // The running handshake goes on with the same provider. Another one that is
                // offered gets a new context, first stepped with empty input and then given the
                // token. One not offered is refused and, unlike at the start of the connection,
                // the connection is ended.
                if (connection->crypto && connection->crypto->GetProviderId() == provider)
                    ok = Handshake(*connection, payload, provider, false);
                else if (m_options.providers.count(provider) == 0)
                {
                    std::string refused = Le32(static_cast<std::uint32_t>(provider));
                    connection->Send(Wire::FlagProviderRefused, refused.data(), 4);
                    ok = false;
                }
                else
                    ok = Handshake(*connection, std::string(), provider, true) &&
                         Handshake(*connection, payload, provider, false);
                if (!ok)
                    connection->Finish();
                continue;
            }
            mivo::Mryptovala::Buffer plain;
            if (!connection->crypto->decrypt(payload.data(), length, plain, nullptr))
                continue; // dropped, as the server drops a frame it cannot decrypt
            CAlert alert(plain.data, plain.length);
            connection->crypto->free(plain);
            Received received;
            // Taken before inflating: the log keeps the flags as the frame brought them, while its
            // size is that of the inflated alert.
            received.flags = flags;
            try
            {
                if (flags & Wire::FlagCompressed)
                    ZAlert::Inflate(alert, flags);
                received.size = alert.get_size();
                Protocol::Envelope head;
                Protocol::ReadHead(alert, head);
                received.target = head.target;
                received.function = head.function;
                received.requestNumber = head.requestNumber;
                alert.set_begin();
            }
            catch (const std::exception&)
            {
                // An alert that cannot be inflated or lacks a readable head is neither logged nor
                // answered, and the connection goes on.
                continue;
            }
            Task task{connection, flags, std::string(alert.get_data(), alert.get_size())};
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Logged before it is queued or answered, so m_answered cannot run ahead of
                // m_received and WaitUntilAnswered can compare the two.
                m_received.push_back(received);
                if (m_options.workers > 0)
                {
                    m_tasks.push_back(std::move(task));
                    m_tasksChanged.notify_one();
                    continue;
                }
            }
            // No workers: answered here, and the next request is not read
            // before the reply is out, like a server that stops reading
            // while its output is blocked.
            Answer(task);
            Answered();
        }
    }
    connection->Finish();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the connection that entered the id may remove it. One refused as a double login carries
    // the same userId, and its end must not free the place of the accepted one.
    if (connection->registered)
        m_connectedUsers.erase(connection->userId);
    connection->registered = false;
    // Senders that still hold this connection in a snapshot skip it from now on.
    connection->done = false;
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
    {
        if (*it == connection)
        {
            m_connections.erase(it);
            break;
        }
    }
}

void TestServer::WorkerLoop()
{
    for (;;)
    {
        Task task;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_tasksChanged.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
            // Stopping comes before the queue: tasks still waiting are dropped unanswered.
            if (m_stop)
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        // Runs without the lock: Answer may take m_mutex itself and may block on a client that
        // does not read. With several workers, replies can leave in another order than their
        // requests came.
        Answer(task);
        Answered();
    }
}

// Counts each request whose Answer has returned, whether it was replied to, held or dropped.
void TestServer::Answered()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_answered;
    m_answeredChanged.notify_all();
}

bool TestServer::WaitUntilAnswered(int milliseconds) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Also true when nothing has been received yet (0 of 0), so a test has to know that its
    // request arrived. With 3 received and 2 answered it waits; a held request counts as answered.
    return m_answeredChanged.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                      [this] { return m_answered == m_received.size(); });
}

// Builds the reply to one request: a scripted one if the function has a script, otherwise target,
// function, number and 0, followed by the request's data if there was any. A request with an
// unreadable head or data gets no reply.
void TestServer::Answer(Task& task)
{
    CAlert alert(task.alert.data(), static_cast<unsigned>(task.alert.size()));
    Protocol::Envelope head;
    const std::string& target = head.target;
    const std::string& function = head.function;
    const std::int32_t& requestNumber = head.requestNumber;
    CAlert data;
    bool hasData = false;
    try
    {
        Protocol::ReadHead(alert, head);
        if (alert.get_fields_count() > 0 && alert.get_field_type() == CAlert::FT_ALERT)
        {
            alert >> data;
            hasData = true;
        }
    }
    catch (const std::exception&)
    {
        return;
    }
    if (function == "Hold")
    {
        int held;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_held.push_back(std::move(task));
            held = static_cast<int>(m_held.size());
        }
        // Called after the lock is released, so the callback may itself use the server, for
        // example ReleaseHeld. The number it gets includes the request just held.
        if (m_options.onHeld)
            m_options.onHeld(held);
        return;
    }
    // NotifyFirst sends the notification ahead of the reply, Notify after it, so tests can have
    // both orders on the requester's connection.
    if (function == "NotifyFirst")
        NotifyAll(requestNumber);
    CAlert reply;
    auto scripted = m_options.script.find(function);
    if (scripted != m_options.script.end())
    {
        const std::string bytes = scripted->second(target, requestNumber, data);
        reply = CAlert(bytes.data(), static_cast<unsigned>(bytes.size()));
    }
    else
    {
        reply << target << function << requestNumber << 0;
        if (function == "Big")
        {
            // The data names the length: {5} gives a nested alert with "bbbbb". Missing data, zero
            // or a negative number gives an empty text.
            int size = 0;
            if (hasData)
                data >> size;
            CAlert big;
            big << std::string(static_cast<std::size_t>(size > 0 ? size : 0), 'b');
            reply << big;
        }
        else if (hasData)
            reply << data;
    }
    // The reply starts from the request's own flags, by which the client tells replies to waiting
    // requests from other alerts.
    unsigned char flags = task.flags;
    // Only a reply larger than CompressAbove is deflated; one of exactly that size goes out as it
    // is.
    if (reply.get_size() > Wire::CompressAbove)
        ZAlert::Deflate(reply, flags);
    task.connection->SendEncrypted(flags, reply.get_data(), reply.get_size());
    if (function == "Notify")
        NotifyAll(requestNumber);
}

// Sends a change notification with this key to each established client, including the one whose
// request caused it. afterEmptyFrame puts a frame of length 0 directly in front of it.
void TestServer::NotifyAll(int key, bool afterEmptyFrame)
{
    std::string prefix = afterEmptyFrame ? FrameBytes(0, "", 0) : std::string();
    ChangeNotification notification("MIVO", ChangeNotification::_UPDATE, "MIVO.USERS", key, nullptr);
    CAlert alert = notification.ConvertTo();
    std::vector<std::shared_ptr<Connection>> connections;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Copied so that the sending below runs without m_mutex: a client that does not read would
        // otherwise stop the whole server. The copied pointers keep the connections alive
        // meanwhile.
        connections = m_connections;
    }
    for (auto& connection : connections)
        if (connection->done)
            connection->SendEncrypted(0, alert.get_data(), alert.get_size(), prefix);
}

bool TestServer::DisconnectUser(int userId, int reason)
{
    std::shared_ptr<Connection> target;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& connection : m_connections)
            if (connection->done && connection->registered && connection->userId == userId)
                target = connection;
    }
    if (!target)
        return false;
    CAlert alert;
    Protocol::WriteDisconnect(alert, reason);
    // The notice has to precede Finish, after which SendEncrypted refuses to send. False is
    // answered only when no established connection of the user was found, not when the send fails.
    target->SendEncrypted(0, alert.get_data(), alert.get_size());
    target->Finish();
    return true;
}

void TestServer::SendKeepAliveToAll()
{
    std::vector<std::shared_ptr<Connection>> connections;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        connections = m_connections;
    }
    // Goes out unencrypted, and also to connections still in their handshake.
    for (auto& connection : connections)
        connection->Send(0, Wire::KeepAlivePayload, Wire::KeepAliveSize);
}

void TestServer::SendToAll(std::uint8_t flags, const std::string& payload, bool encrypt)
{
    std::vector<std::shared_ptr<Connection>> connections;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        connections = m_connections;
    }
    for (auto& connection : connections)
    {
        if (!connection->done)
            continue;
        // Unencrypted payloads are framed as well; only SendBytesToAll leaves the framing to the
        // caller.
        if (encrypt)
            connection->SendEncrypted(flags, payload.data(), static_cast<std::uint32_t>(payload.size()));
        else
            connection->Send(flags, payload.data(), static_cast<std::uint32_t>(payload.size()));
    }
}

void TestServer::SendBytesToAll(const std::string& bytes)
{
    std::vector<std::shared_ptr<Connection>> connections;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        connections = m_connections;
    }
    for (auto& connection : connections)
    {
        // Bytes sent without Connection::Send need its lock taken here, or they could land in the
        // middle of another thread's frame.
        std::lock_guard<std::mutex> lock(connection->writeMutex);
        if (connection->done && !connection->closed && !connection->finished)
            SendAll(connection->fd, bytes);
    }
}

void TestServer::ReleaseHeld()
{
    std::vector<Task> held;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapped out, so each held request is answered once and one held from now on waits for
        // the next call.
        held.swap(m_held);
    }
    for (Task& task : held)
    {
        // Answered as an ordinary request of the same number.
        CAlert alert(task.alert.data(), static_cast<unsigned>(task.alert.size()));
        Protocol::Envelope head;
        // Needs no catch for a bad head: Answer read the same bytes successfully before holding
        // them. Data of the request is not echoed.
        Protocol::ReadHead(alert, head);
        CAlert reply;
        reply << head.target << head.function << head.requestNumber << 0;
        task.connection->SendEncrypted(task.flags, reply.get_data(), reply.get_size());
    }
}

int TestServer::Established() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int count = 0;
    // A connection counts from its acceptance until its reader has ended, so a client that has
    // just closed may still be included for a moment.
    for (auto& connection : m_connections)
        count += connection->done && connection->registered ? 1 : 0;
    return count;
}

int TestServer::KeepAliveEchoes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_keepAliveEchoes;
}

int TestServer::HeldCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_held.size());
}

std::vector<Received> TestServer::ReceivedLog() const
{
    // Answers a copy, so a test can look through it while further requests arrive.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

Bytes TestServer::RawReceived() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_raw;
}

// Polls every 10 ms and holds no lock while cond runs, so cond may call Established, HeldCount and
// the like. cond is tested at least once, even with a time of 0.
bool TestServer::WaitFor(const std::function<bool()>& cond, int milliseconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!cond())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace parlink_test
