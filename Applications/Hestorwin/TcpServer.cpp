// The listener's life cycle, its poll loop and the connection records. The
// framing is in TcpServerFraming.cpp, the handshake in TcpServerCrypto.cpp,
// the request pool's work, notifications and disconnection in
// TcpServerUsers.cpp.
#include "TcpServer.h"

#include "WireProtocol.h"

#include <ravek/events.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace
{

// The listener and 63 clients.
constexpr std::size_t kMaxPollEntries = 64;
constexpr int kPollTimeoutMs = 50;
constexpr auto kListenWait = std::chrono::seconds(60);

// The pool size: [DB] ConcurrentLinks taken as an unsigned number, 4..64.
unsigned PoolSize(int setting)
{
    const unsigned value = static_cast<unsigned>(setting);
    return std::clamp(value, 4u, 64u);
}

std::string AddressText(const sockaddr_in& address)
{
    char text[INET_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text)) == nullptr)
        return std::string();
    return text;
}

} // namespace

_SOCKET_INFORMATION::~_SOCKET_INFORMATION()
{
    if (socket >= 0)
        ::close(socket);
}

TcpServer::TcpServer()
{
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_scratch.resize(Wire::ReceiveChunk);
}

TcpServer::~TcpServer()
{
    network_stop();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

bool TcpServer::init(const std::string& port, const std::string& serverName, const std::string& serverPassword,
                     const std::string& thirdCredential, int keepAliveSeconds)
{
    m_serverName = serverName;
    m_serverPassword = serverPassword;
    m_thirdCredential = thirdCredential;
    m_keepAlive = keepAliveSeconds > 0 ? keepAliveSeconds : 0;

    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(port.c_str(), &end, 10);
    if (port.empty() || errno != 0 || end == nullptr || *end != '\0' || number < 1 || number > 65535)
        return false;
    m_port = static_cast<std::uint16_t>(number);

    devent(0, "Attempt to initialize supported crypto providers for ServerName=[%s] port=[%s].", serverName.c_str(),
           port.c_str());
    m_providers = GetAvailableProviders();
    if (m_providers.empty())
    {
        devent(0, "No crypto providers available for ServerName=[%s] port=[%s]", serverName.c_str(), port.c_str());
        return false;
    }
    return network_start();
}

bool TcpServer::network_start()
{
    m_running.store(false);
    m_pool.Initialize(
        m_port, PoolSize(m_settings.poolSize),
        [this](unsigned index)
        {
            const std::string mark = "MA" + std::to_string(m_port) + "_" + std::to_string(index);
            util_init(m_settings.eventsLogFile.c_str(), m_settings.errorsLogFile.c_str(), mark.c_str(), nullptr);
        },
        [this](std::unique_ptr<CTaskWorker> task, unsigned index) { ProcessTask(std::move(task), index); },
        [this](unsigned) { PollPass(); });

    {
        hestor::ExclusiveLock<hestor::Mutex> guard(m_stateLock);
        m_controlEnded = false;
        m_stopRequested = false;
    }
    m_listening.store(false);
    m_controlThread = std::thread([this] { control(); });

    bool listening = false;
    {
        hestor::ExclusiveLock<hestor::Mutex> guard(m_stateLock);
        m_stateChanged.wait_for(m_stateLock, kListenWait,
                                [this]() HESTOR_NO_THREAD_SAFETY_ANALYSIS
                                { return m_listening.load() || m_controlEnded; });
        listening = m_listening.load() && !m_controlEnded;
    }
    m_running.store(listening);
    if (!listening)
    {
        network_stop();
        return false;
    }
    if (m_keepAlive > 0)
        m_keepAliveThread = std::thread([this] { KeepAlive(); });
    return true;
}

bool TcpServer::network_stop()
{
    m_running.store(false);
    // No pool thread starts another poll pass; one under way ends at the
    // wake below.
    m_pool.EnableIdleWork(false);
    {
        hestor::ExclusiveLock<hestor::Mutex> guard(m_stateLock);
        m_stopRequested = true;
    }
    m_stateChanged.notify_all();
    Wake();
    for (std::thread* thread : {&m_controlThread, &m_keepAliveThread})
    {
        if (!thread->joinable())
            continue;
        if (thread->get_id() == std::this_thread::get_id())
            thread->detach();
        else
            thread->join();
    }
    m_pool.Stop();
    CloseAll();
    m_listening.store(false);
    return true;
}

void TcpServer::Wake()
{
    m_wake.store(true);
    if (m_wakeFd >= 0)
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof(one));
    }
}

void TcpServer::CloseAll()
{
    std::map<int, SocketInfoPtr> records;
    std::map<int, ConnectedUser> users;
    {
        Library::Thread::Lock lock(m_lock);
        // The sockets close with their records, outside the lock.
        for (const pollfd& entry : m_poll)
            ::shutdown(entry.fd, SHUT_RDWR);
        m_poll.clear();
        for (auto& [socket, record] : m_sockets)
            record->closed.store(true);
        records.swap(m_sockets);
        users.swap(m_connectedUsers);
    }
    // Records and user keepers go outside the lock.
}

void TcpServer::control()
{
    MA::SetThreadName("control");
    util_init(m_settings.eventsLogFile.c_str(), m_settings.errorsLogFile.c_str(), "MA_TCP", nullptr);
    devent(10, "Start hestorwin");

    const auto ended = [this]
    {
        {
            hestor::ExclusiveLock<hestor::Mutex> guard(m_stateLock);
            m_controlEnded = true;
        }
        m_stateChanged.notify_all();
    };

    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0)
    {
        devent(0, "socket() failed with error %d", errno);
        ended();
        return;
    }
    const int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(m_port);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        devent(0, "bind() failed with error %d", errno);
        ::close(listener);
        ended();
        return;
    }
    if (::listen(listener, SOMAXCONN) != 0)
    {
        devent(0, "listen() failed with error %d", errno);
        ::close(listener);
        ended();
        return;
    }
    CreateSocketInformation(listener);
    {
        hestor::ExclusiveLock<hestor::Mutex> guard(m_stateLock);
        m_listening.store(true);
    }
    m_stateChanged.notify_all();

    // The poll passes are the pool's idle work: a pool thread with nothing
    // to do polls, and runs a request it reads itself, with no hand-off on
    // the way. This thread polls only while every pool thread works, so a
    // busy pool still accepts, hand-shakes, reads and closes.
    m_pool.EnableIdleWork(true);
    for (;;)
    {
        {
            hestor::ExclusiveLock<hestor::Mutex> guard(m_stateLock);
            if (m_stopRequested)
                break;
        }
        if (m_pool.TakeIdleTurn(std::chrono::milliseconds(kPollTimeoutMs)))
        {
            PollPass();
            m_pool.ReleaseIdleTurn();
        }
        {
            Library::Thread::Lock lock(m_lock);
            if (m_poll.empty())
                break;
        }
    }
    m_pool.EnableIdleWork(false);
    CloseAll();
    ended();
}

void TcpServer::PollPass()
{
    try
    {
        if (!PollSockets(m_entries))
            return;
        for (std::size_t i = 0; i < m_entries.size(); ++i)
        {
            const pollfd& entry = m_entries[i];
            SocketInfoPtr record = FindSockeInfoBySocket(entry.fd);
            if (!record)
                continue;
            bool error = record->closing.load();
            if (!error)
            {
                if ((entry.revents & POLLIN) != 0)
                {
                    if (i == 0)
                    {
                        if (!DoAccept(entry.fd))
                            devent(0, "DoAccept() failed");
                    }
                    else if (!DoRead(record))
                    {
                        DoClose(entry.fd);
                        continue;
                    }
                }
                if (i != 0 && (entry.revents & POLLOUT) != 0)
                {
                    SetPollOut(entry.fd, false);
                    Send(*record);
                }
                // A failed write marks the record; close it in this pass.
                error = record->closing.load() && i != 0;
            }
            if (error || (entry.revents & (POLLERR | POLLHUP | POLLRDHUP | POLLNVAL)) != 0)
                DoClose(entry.fd);
        }
    }
    catch (const std::exception& e)
    {
        // The pass is run again; one that failed must not end its thread.
        devent(0, "Error: poll pass failed: %s", e.what());
    }
}

bool TcpServer::PollSockets(std::vector<pollfd>& entries)
{
    {
        Library::Thread::Lock lock(m_lock);
        entries = m_poll;
    }
    for (pollfd& entry : entries)
        entry.revents = 0;
    // The wake event rides along behind the sockets: a keep-alive verdict, a
    // parked send or a stop gets the loop going at once.
    entries.push_back(pollfd{m_wakeFd, POLLIN, 0});
    int count = ::poll(entries.data(), entries.size(), kPollTimeoutMs);
    if (count < 0)
    {
        const int error = errno;
        if (error != EINTR)
            devent(0, "Poll error: (%d) %s", error, std::strerror(error));
        count = 0;
    }
    if ((entries.back().revents & POLLIN) != 0)
    {
        std::uint64_t drained = 0;
        [[maybe_unused]] const ssize_t got = ::read(m_wakeFd, &drained, sizeof(drained));
    }
    entries.pop_back();
    const bool woken = m_wake.exchange(false);
    return count > 0 || woken;
}

int TcpServer::CreateSocketInformation(int socket)
{
    Library::Thread::Lock lock(m_lock);
    m_poll.push_back(pollfd{socket, POLLIN, 0});
    auto record = std::make_shared<_SOCKET_INFORMATION>();
    record->socket = socket;
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0 && address.sin_family == AF_INET)
    {
        record->localPort = ntohs(address.sin_port);
        record->localAddress = AddressText(address);
    }
    length = sizeof(address);
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0 && address.sin_family == AF_INET)
    {
        record->remotePort = ntohs(address.sin_port);
        record->remoteAddress = AddressText(address);
    }
    GetLocalTime(&record->connectTime);
    record->twoFactor = std::make_unique<CTwoFactorService>(m_settings.mail.get(), m_settings.twoFactor.get(), this);
    m_sockets[socket] = std::move(record);
    return static_cast<int>(m_poll.size() - 1);
}

std::size_t TcpServer::FreeSocketInformation(int socket)
{
    SocketInfoPtr record;
    std::optional<ConnectedUser> leaving;
    bool closeHooks = false;
    int userId = 0;
    int port = 0;
    std::string address;
    std::size_t left = 0;
    {
        Library::Thread::Lock lock(m_lock);
        const auto found = m_sockets.find(socket);
        if (found != m_sockets.end())
        {
            // Shut down now, closed with the record: a pool thread may still
            // be sending on it.
            record = found->second;
            ::shutdown(socket, SHUT_RDWR);
            record->closed.store(true);
            if (record->handshakeDone.load() == 0)
            {
                devent(10, "Sending error while initial handshake on: (%s:%d) -> (%s:%d)",
                       record->remoteAddress.c_str(), record->remotePort, record->localAddress.c_str(),
                       record->localPort);
                record->skipCloseHooks.store(true);
            }
            if (!record->skipCloseHooks.load())
            {
                closeHooks = true;
                userId = record->userId;
                port = record->localPort;
                address = record->remoteAddress;
                if (record->cancelFlag)
                    record->cancelFlag->store(true);
                const auto user = m_connectedUsers.find(userId);
                if (user != m_connectedUsers.end())
                {
                    leaving.emplace(std::move(user->second));
                    m_connectedUsers.erase(user);
                }
            }
            m_sockets.erase(found);
        }
        const auto entry =
            std::find_if(m_poll.begin(), m_poll.end(), [socket](const pollfd& e) { return e.fd == socket; });
        if (entry != m_poll.end())
            m_poll.erase(entry);
        left = m_poll.size();
    }
    // The modules' log-out work runs without the instance lock: a module may
    // wait in its Reset for its own threads, which may be sending to the
    // port's clients through the server callbacks. Only this thread frees
    // connections and completes handshakes, so no new connection of the same
    // user can come between.
    if (closeHooks)
    {
        if (m_settings.owner != nullptr)
            m_settings.owner->CloseConnection(userId, port, address);
        DisconnectEvent::Get().Close(record->cancelFlag);
    }
    leaving.reset();
    record.reset();
    return left;
}

void TcpServer::DoClose(int socket)
{
    std::size_t entries = 0;
    {
        Library::Thread::Lock lock(m_lock);
        entries = m_poll.size();
    }
    devent(10, "Closing socket information %d [%d]", socket, static_cast<int>(entries));
    FreeSocketInformation(socket);
}

bool TcpServer::DoAccept(int listeningSocket)
{
    const int socket = ::accept4(listeningSocket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (socket < 0)
    {
        const int error = errno;
        // Another pass will see the next connection.
        if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR || error == ECONNABORTED)
            return true;
        devent(0, "accept() failed with error %d", error);
        return false;
    }
    // Replies are whole frames written at once: sending them without waiting
    // for the peer's acknowledgement of the previous one saves a delayed-ACK
    // round on every request.
    const int noDelay = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));

    if (m_settings.socketSendBuffer >= 0)
    {
        const int size = m_settings.socketSendBuffer;
        ::setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
    }
    SocketInfoPtr record;
    {
        Library::Thread::Lock lock(m_lock);
        if (m_poll.size() >= kMaxPollEntries)
        {
            devent(0, "Too many connections - closing socket...");
            ::close(socket);
            return false;
        }
        CreateSocketInformation(socket);
        record = FindSockeInfoBySocket(socket);
    }

    bool result = false;
    if (IsProviderAvailable(Wire::ProviderMrypto32))
    {
        // The server speaks first.
        result = InitMrypto(*record, Wire::ProviderMrypto32) && handshake(std::string(), record);
    }
    else
    {
        std::uint8_t payload[Wire::ProviderRefusedSize] = {1, 0, 0, 0};
        SendBuffer(payload, sizeof(payload), *record, Wire::FlagProviderRefused);
        result = !record->closing.load();
    }
    if (!result)
        FreeSocketInformation(socket);
    return result;
}

void TcpServer::SetPollOut(int socket, bool on)
{
    Library::Thread::Lock lock(m_lock);
    pollfd* entry = FindPollfdIndex(socket);
    if (entry == nullptr)
        return;
    if (on)
        entry->events |= POLLOUT;
    else
        entry->events &= static_cast<short>(~POLLOUT);
}

pollfd* TcpServer::FindPollfdIndex(int socket)
{
    for (std::size_t i = 1; i < m_poll.size(); ++i)
        if (m_poll[i].fd == socket)
            return &m_poll[i];
    return nullptr;
}

SocketInfoPtr TcpServer::FindSockeInfoBySocket(int socket) const
{
    Library::Thread::Lock lock(m_lock);
    const auto found = m_sockets.find(socket);
    return found == m_sockets.end() ? SocketInfoPtr() : found->second;
}

SocketInfoPtr TcpServer::FindSockeInfoByUserID(int userId) const
{
    if (userId == 0)
        return SocketInfoPtr();
    Library::Thread::Lock lock(m_lock);
    // A second connection of a user who is already connected carries his
    // id until it is closed; it is not his connection.
    for (const auto& [socket, record] : m_sockets)
        if (record->userId == userId && !record->skipCloseHooks.load())
            return record;
    return SocketInfoPtr();
}

std::size_t TcpServer::GetSocketCount() const
{
    Library::Thread::Lock lock(m_lock);
    return m_sockets.size();
}
