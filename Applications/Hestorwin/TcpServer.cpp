// The listener's life cycle, its socket events and the connection records. The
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
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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

// A pool thread busy for this long with one job (a request, a
// handshake step, a close) lends its set to the idle threads. Measured by
// the coarse clock, whose tick may be 4 ms: a set is lent after two ticks,
// so never for a job of less than one.
constexpr std::uint64_t kLendAfterMs = 5;
// How an established connection waits in the home sets.
constexpr std::uint32_t kHomeEvents = EPOLLIN | EPOLLET | EPOLLEXCLUSIVE;
// Set in a thread's work stamp while its set is lent.
constexpr std::uint64_t kLentFlag = std::uint64_t(1) << 63;

// Milliseconds of the coarse monotonic clock, never 0: read without a
// system call, it is cheap enough for every event a thread takes.
std::uint64_t CoarseMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000 + 1;
}

// An event's data: the socket in the low half, its record's serial in the
// high half. Serial 0 marks the listener's own descriptors (the wake and
// stop events, the set of parked sends); records count from 1.
std::uint64_t EventData(int socket, std::uint32_t serial)
{
    return (static_cast<std::uint64_t>(serial) << 32) | static_cast<std::uint32_t>(socket);
}
int EventSocket(std::uint64_t data)
{
    return static_cast<int>(static_cast<std::uint32_t>(data));
}
std::uint32_t EventSerial(std::uint64_t data)
{
    return static_cast<std::uint32_t>(data >> 32);
}

bool EpollControl(int set, int operation, int socket, std::uint32_t events, std::uint64_t data)
{
    epoll_event event{};
    event.events = events;
    event.data.u64 = data;
    return ::epoll_ctl(set, operation, socket, &event) == 0;
}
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
    m_stopFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_outEpoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_spareSet = ::epoll_create1(EPOLL_CLOEXEC);
    if (m_epoll >= 0)
    {
        // The wake event and the parked sends are taken by one thread at a
        // time; the stop event stays signalled and wakes every waiter.
        if (m_wakeFd >= 0)
            EpollControl(m_epoll, EPOLL_CTL_ADD, m_wakeFd, EPOLLIN | EPOLLONESHOT, EventData(m_wakeFd, 0));
        if (m_stopFd >= 0)
            EpollControl(m_epoll, EPOLL_CTL_ADD, m_stopFd, EPOLLIN, EventData(m_stopFd, 0));
        if (m_outEpoll >= 0)
            EpollControl(m_epoll, EPOLL_CTL_ADD, m_outEpoll, EPOLLIN | EPOLLONESHOT, EventData(m_outEpoll, 0));
    }
}

TcpServer::~TcpServer()
{
    network_stop();
    CloseHomeSets();
    for (int fd : {m_spareSet, m_outEpoll, m_epoll, m_stopFd, m_wakeFd})
        if (fd >= 0)
            ::close(fd);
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
    if (m_epoll < 0 || m_outEpoll < 0 || m_spareSet < 0 || m_wakeFd < 0 || m_stopFd < 0)
    {
        devent(0, "epoll_create1() or eventfd() failed");
        return false;
    }
    // A stop of an earlier run left the stop event signalled.
    std::uint64_t drained = 0;
    [[maybe_unused]] const ssize_t got = ::read(m_stopFd, &drained, sizeof(drained));
    const unsigned poolSize = PoolSize(m_settings.poolSize);
    if (!MakeHomeSets(poolSize + 1))
    {
        devent(0, "epoll_create1() failed");
        return false;
    }
    m_pool.Initialize(
        m_port, poolSize,
        [this](unsigned index)
        {
            const std::string mark = "MA" + std::to_string(m_port) + "_" + std::to_string(index);
            util_init(m_settings.eventsLogFile.c_str(), m_settings.errorsLogFile.c_str(), mark.c_str(), nullptr);
        },
        [this](std::unique_ptr<CTaskWorker> task, unsigned index)
        {
            StampQueuedWork(index);
            ProcessTask(std::move(task), index);
        },
        [this](unsigned index) { EventPass(index, kPollTimeoutMs); }, poolSize,
        [this](std::size_t count) { return KickIdleThreads(count); });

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
    // No pool thread waits for another socket event; a wait under way
    // ends at the stop event below.
    m_pool.EnableIdleWork(false);
    {
        hestor::ExclusiveLock<hestor::Mutex> guard(m_stateLock);
        m_stopRequested = true;
    }
    m_stateChanged.notify_all();
    Wake();
    if (m_stopFd >= 0)
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_stopFd, &one, sizeof(one));
    }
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
    // A thread that ended in a long request left its set lent.
    TakeBackAllSets();
    // The held slots let their records go; nothing more is sent.
    for (std::size_t i = 0; i < m_lendSets.size(); ++i)
        TakeHeld(i);
    CloseAll();
    m_listening.store(false);
    return true;
}

void TcpServer::Wake()
{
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
        for (int socket : m_order)
            ::shutdown(socket, SHUT_RDWR);
        m_order.clear();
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
    m_listenSocket = listener;
    const SocketInfoPtr listening = CreateSocketInformation(listener);
    Arm(*listening, true);
    {
        hestor::ExclusiveLock<hestor::Mutex> guard(m_stateLock);
        m_listening.store(true);
    }
    m_stateChanged.notify_all();

    // The socket events are the pool's idle work: every pool thread with
    // nothing to do waits for one, and runs a request it reads itself, with
    // no hand-off on the way. This thread waits only while every pool
    // thread works, so a busy pool still accepts, hand-shakes, reads and
    // closes. Between its waits it lends the sets of threads that are busy
    // for long, so that their connections are served by the idle ones.
    m_pool.EnableIdleWork(true);
    for (;;)
    {
        {
            hestor::ExclusiveLock<hestor::Mutex> guard(m_stateLock);
            if (m_stopRequested)
                break;
        }
        const int waitMs = LendBusySets();
        if (m_pool.TakeIdleTurn(std::chrono::milliseconds(waitMs)))
        {
            EventPass(m_homeSets.size() - 1, waitMs);
            m_pool.ReleaseIdleTurn();
        }
        {
            Library::Thread::Lock lock(m_lock);
            if (m_order.empty())
                break;
        }
    }
    m_pool.EnableIdleWork(false);
    CloseAll();
    ended();
}

bool TcpServer::MakeHomeSets(std::size_t count)
{
    if (m_homeSets.size() == count)
        return true;
    CloseHomeSets();
    for (std::size_t i = 0; i < count; ++i)
    {
        const int set = ::epoll_create1(EPOLL_CLOEXEC);
        if (set < 0)
        {
            CloseHomeSets();
            return false;
        }
        m_homeSets.push_back(set);
        // Every waiting thread sees the shared set's and the spare set's
        // events; their one-shot members give each of them to one thread.
        if (!EpollControl(set, EPOLL_CTL_ADD, m_epoll, EPOLLIN, EventData(m_epoll, 0)) ||
            !EpollControl(set, EPOLL_CTL_ADD, m_spareSet, EPOLLIN, EventData(m_spareSet, 0)))
        {
            CloseHomeSets();
            return false;
        }
    }
    // The control thread has no lendable set and no call-back event: it
    // runs no requests.
    for (std::size_t i = 0; i + 1 < count; ++i)
    {
        const int set = ::epoll_create1(EPOLL_CLOEXEC);
        if (set < 0)
        {
            CloseHomeSets();
            return false;
        }
        m_lendSets.push_back(set);
        const int kick = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (kick < 0)
        {
            CloseHomeSets();
            return false;
        }
        m_kickFds.push_back(kick);
        if (!EpollControl(m_homeSets[i], EPOLL_CTL_ADD, kick, EPOLLIN, EventData(kick, 0)))
        {
            CloseHomeSets();
            return false;
        }
    }
    m_stamps = std::make_unique<WorkStamp[]>(m_lendSets.size());
    m_held = std::make_unique<HeldSlot[]>(m_lendSets.size());
    return true;
}

void TcpServer::CloseHomeSets()
{
    for (int set : m_homeSets)
        ::close(set);
    m_homeSets.clear();
    for (int set : m_lendSets)
        ::close(set);
    m_lendSets.clear();
    for (int kick : m_kickFds)
        ::close(kick);
    m_kickFds.clear();
    m_stamps.reset();
    m_held.reset();
}

std::size_t TcpServer::KickIdleThreads(std::size_t count)
{
    // A stamp of 0 marks a thread waiting for an event (or about to): the
    // requests a reader queued beyond the waiting pool threads go to those.
    // One that takes an event meanwhile finds the call-back at its next wait
    // and returns from it once for nothing.
    const std::uint64_t one = 1;
    std::size_t asked = 0;
    const std::size_t threads = m_kickFds.size();
    const std::size_t first = m_nextKick.fetch_add(1, std::memory_order_relaxed);
    for (std::size_t n = 0; n < threads && count > 0; ++n)
    {
        const std::size_t i = (first + n) % threads;
        if (m_stamps[i].word.load(std::memory_order_relaxed) != 0)
            continue;
        [[maybe_unused]] const ssize_t written = ::write(m_kickFds[i], &one, sizeof(one));
        --count;
        ++asked;
    }
    return asked;
}

void TcpServer::StampQueuedWork(std::size_t set)
{
    // A request taken from the queue by a thread whose last wait ended
    // without an event would leave its stamp at 0, and a long one would
    // then never lend the thread's set. Only the thread itself changes a
    // stamp of 0 (the monitor flags busy ones only), so the test and the
    // store need no exchange.
    if (set >= m_lendSets.size())
        return;
    std::atomic<std::uint64_t>& word = m_stamps[set].word;
    if (word.load(std::memory_order_relaxed) == 0)
        word.store(CoarseMs(), std::memory_order_relaxed);
}

int TcpServer::LendBusySets()
{
    const std::uint64_t now = CoarseMs();
    std::uint64_t wait = kPollTimeoutMs;
    bool longJob = false;
    for (std::size_t i = 0; i < m_lendSets.size(); ++i)
    {
        std::uint64_t word = m_stamps[i].word.load(std::memory_order_relaxed);
        if (word == 0)
            continue;
        if ((word & kLentFlag) != 0)
        {
            longJob = true;
            SendHeld(i);
            continue;
        }
        // The stamp may be a tick later than this thread's reading.
        const std::uint64_t busy = now > word ? now - word : 0;
        if (busy < kLendAfterMs)
        {
            // Looked at again when it would be due.
            wait = std::min(wait, kLendAfterMs - busy);
            continue;
        }
        longJob = true;
        // Replies the thread held back for the request it runs now go.
        SendHeld(i);
        // The flag and the joining under one lock: a thread whose work ends
        // in between finds the flag and waits for the join to take the set
        // back. A thread that ended first has changed its stamp, and the
        // exchange fails.
        hestor::ExclusiveLock<hestor::Mutex> lock(m_lendLock);
        if (m_stamps[i].word.compare_exchange_strong(word, word | kLentFlag) &&
            !EpollControl(m_spareSet, EPOLL_CTL_ADD, m_lendSets[i], EPOLLIN | EPOLLONESHOT, i))
        {
            const int error = errno;
            devent(0, "Cannot lend the set of a busy thread: (%d) %s", error, std::strerror(error));
        }
    }
    if (longJob)
    {
        // The requests a thread read and left for itself to run next wait
        // behind its long one: idle threads are called back for them, and
        // looked for again soon while it lasts.
        m_pool.CallBackForQueued();
        wait = std::min(wait, kLendAfterMs);
    }
    return static_cast<int>(std::max<std::uint64_t>(wait, 1));
}

void TcpServer::TakeBackSet(std::size_t set)
{
    hestor::ExclusiveLock<hestor::Mutex> lock(m_lendLock);
    ::epoll_ctl(m_spareSet, EPOLL_CTL_DEL, m_lendSets[set], nullptr);
}

void TcpServer::TakeBackAllSets()
{
    hestor::ExclusiveLock<hestor::Mutex> lock(m_lendLock);
    for (std::size_t i = 0; i < m_lendSets.size(); ++i)
    {
        m_stamps[i].word.store(0);
        ::epoll_ctl(m_spareSet, EPOLL_CTL_DEL, m_lendSets[i], nullptr);
    }
}

int TcpServer::TakeLentEvent(epoll_event& event)
{
    epoll_event lent{};
    if (::epoll_wait(m_spareSet, &lent, 1, 0) <= 0)
        return 0;
    const std::size_t owner = static_cast<std::size_t>(lent.data.u64);
    if (owner >= m_lendSets.size())
        return 0;
    const int count = ::epoll_wait(m_lendSets[owner], &event, 1, 0);
    // Armed again once its event is taken, so the next one goes to another
    // thread; a set taken back meanwhile has left the spare set, and a set
    // lent again is armed anyway.
    EpollControl(m_spareSet, EPOLL_CTL_MOD, m_lendSets[owner], EPOLLIN | EPOLLONESHOT, owner);
    return count;
}

void TcpServer::EventPass(std::size_t set, int waitMs)
{
    // A pool thread's work since its last event has ended; a set lent
    // meanwhile comes back before the thread watches it again.
    const bool pooled = set < m_lendSets.size();
    if (pooled && (m_stamps[set].word.exchange(0) & kLentFlag) != 0)
        TakeBackSet(set);
    // Nothing runs here for the connection this thread held replies of.
    if (pooled)
        SendHeld(set);
    try
    {
        epoll_event event{};
        int count = ::epoll_wait(m_homeSets[set], &event, 1, waitMs);
        if (count > 0 && pooled)
            m_stamps[set].word.store(CoarseMs(), std::memory_order_relaxed);
        // The shared set or the spare set is ready: its event, unless
        // another thread took it.
        if (count > 0 && EventSerial(event.data.u64) == 0 && EventSocket(event.data.u64) == m_epoll)
            count = ::epoll_wait(m_epoll, &event, 1, 0);
        else if (count > 0 && EventSerial(event.data.u64) == 0 && EventSocket(event.data.u64) == m_spareSet)
            count = TakeLentEvent(event);
        if (count < 0)
        {
            const int error = errno;
            if (error != EINTR)
                devent(0, "Poll error: (%d) %s", error, std::strerror(error));
            return;
        }
        if (count == 0)
            return;
        const int socket = EventSocket(event.data.u64);
        const std::uint32_t serial = EventSerial(event.data.u64);
        if (serial == 0)
        {
            if (socket == m_stopFd)
                return;
            if (pooled && socket == m_kickFds[set])
            {
                // Called back for requests another thread's read queued: the
                // pool runs them as this pass returns.
                std::uint64_t drained = 0;
                [[maybe_unused]] const ssize_t got = ::read(socket, &drained, sizeof(drained));
                return;
            }
            if (socket == m_outEpoll)
                SendParked();
            else if (socket == m_wakeFd)
                CloseMarked();
            return;
        }
        SocketInfoPtr record = EventRecord(socket, serial);
        // An event of a record that has gone (or of an earlier one of the
        // same socket number) concerns nobody.
        if (!record)
            return;
        if (socket == m_listenSocket)
        {
            {
                hestor::ExclusiveLock<hestor::Mutex> lock(m_eventLock);
                if ((event.events & EPOLLIN) != 0 && !DoAccept(socket))
                    devent(0, "DoAccept() failed");
            }
            Arm(*record, false);
            return;
        }
        ServeConnection(record, event.events);
    }
    catch (const std::exception& e)
    {
        // The pass is run again; one that failed must not end its thread.
        devent(0, "Error: poll pass failed: %s", e.what());
    }
}

SocketInfoPtr TcpServer::EventRecord(int socket, std::uint32_t serial) const
{
    // The records of the connections whose events this thread took last,
    // one place per socket number modulo the size. A connection's events
    // mostly reach the threads that served it before, which so find its
    // record without the instance lock that every thread's lookups share.
    // A record is in the table exactly while it is not marked closed, so a
    // live one that is not closed is what the table would give.
    struct Seen
    {
        const TcpServer* server = nullptr;
        int socket = -1;
        std::uint32_t serial = 0;
        std::weak_ptr<_SOCKET_INFORMATION> record;
    };
    thread_local std::array<Seen, kMaxPollEntries> seen;
    Seen& place = seen[static_cast<unsigned>(socket) % seen.size()];
    if (place.server == this && place.socket == socket && place.serial == serial)
    {
        SocketInfoPtr record = place.record.lock();
        if (record && !record->closed.load())
            return record;
    }
    SocketInfoPtr record = FindSockeInfoBySocket(socket);
    if (!record || record->serial != serial)
        return SocketInfoPtr();
    place.server = this;
    place.socket = socket;
    place.serial = serial;
    place.record = record;
    return record;
}

void TcpServer::ServeConnection(const SocketInfoPtr& record, std::uint32_t events)
{
    const bool hungUp = (events & (EPOLLERR | EPOLLHUP)) != 0;
    if (record->handshakeDone.load() == 0)
    {
        // A handshake step, with the accepts and the closes.
        hestor::ExclusiveLock<hestor::Mutex> lock(m_eventLock);
        bool close = record->closing.load();
        if (!close && (events & EPOLLIN) != 0)
        {
            hestor::ExclusiveLock<hestor::Mutex> reading(record->readLock);
            bool filled = false;
            close = !DoRead(record, filled);
        }
        // A failed write marks the record; close it now.
        if (close || record->closing.load() || hungUp)
        {
            CloseRecord(record);
            return;
        }
    }
    else
    {
        ReadEstablished(record, events);
        return;
    }
    Arm(*record, false);
}

void TcpServer::ReadEstablished(const SocketInfoPtr& record, std::uint32_t events)
{
    // Another thread reads the socket: it reads again for this event too.
    if (record->readRequests.fetch_add(1) != 0)
        return;
    const bool hungUp = (events & (EPOLLERR | EPOLLHUP)) != 0;
    int answered = 1;
    for (;;)
    {
        bool close = record->closing.load();
        {
            hestor::ExclusiveLock<hestor::Mutex> reading(record->readLock);
            // Edge-triggered: read until a read leaves the buffer unfilled;
            // what comes after it is a new event.
            bool filled = true;
            while (!close && filled)
                close = !DoRead(record, filled);
        }
        if (close || record->closing.load() || hungUp)
        {
            // The count stays up: nobody reads a closing connection again.
            DoClose(record);
            return;
        }
        // Events that came during the reads are answered by another pass.
        answered = record->readRequests.fetch_sub(answered) - answered;
        if (answered == 0)
            return;
    }
}

void TcpServer::SendParked()
{
    epoll_event events[kMaxPollEntries];
    const int count = ::epoll_wait(m_outEpoll, events, static_cast<int>(kMaxPollEntries), 0);
    // Armed again first: a send parked while these are sent is not missed.
    EpollControl(m_epoll, EPOLL_CTL_MOD, m_outEpoll, EPOLLIN | EPOLLONESHOT, EventData(m_outEpoll, 0));
    for (int i = 0; i < count; ++i)
    {
        const SocketInfoPtr record = FindSockeInfoBySocket(EventSocket(events[i].data.u64));
        if (record && record->serial == EventSerial(events[i].data.u64))
            Send(*record);
    }
}

void TcpServer::CloseMarked()
{
    std::uint64_t drained = 0;
    [[maybe_unused]] const ssize_t got = ::read(m_wakeFd, &drained, sizeof(drained));
    // Armed again before the records are looked at: a record marked later
    // wakes the next pass.
    EpollControl(m_epoll, EPOLL_CTL_MOD, m_wakeFd, EPOLLIN | EPOLLONESHOT, EventData(m_wakeFd, 0));
    std::vector<SocketInfoPtr> marked;
    for (SocketInfoPtr& record : ConnectionRecords())
        if (record->closing.load())
            marked.push_back(std::move(record));
    for (const SocketInfoPtr& record : marked)
        DoClose(record);
}

void TcpServer::Arm(_SOCKET_INFORMATION& record, bool add)
{
    if (record.handshakeDone.load() != 0)
    {
        if (record.inHomeSets.exchange(true))
            return;
        // Its own home first, then the next thread's, then its home's
        // lendable set: the first waiting thread in this order takes each
        // event, and the sets before it keep it queued (a thread that
        // comes back to its set reads once more for nothing). Two threads
        // serve a connection, so a short request on one holds it up for
        // no one; behind two long ones it waits for the lent set. Added
        // edge-triggered, so data that came meanwhile is an event at once.
        //
        // The only established connection leaves the next thread out:
        // nothing but its own requests keeps its home thread busy, and
        // that thread, reading what came meanwhile each time it is back,
        // serves a stream of them faster alone than beside a second
        // thread woken for every few, meeting it on the connection's
        // locks. Behind a long request its lent set stands in. It joins
        // the next thread's set as the next connection comes.
        ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, record.socket, nullptr);
        const std::size_t pool = m_lendSets.size();
        const std::size_t home = m_nextHome.fetch_add(1) % pool;
        record.home.store(home);
        const std::uint64_t data = EventData(record.socket, record.serial);
        EpollControl(m_homeSets[home], EPOLL_CTL_ADD, record.socket, kHomeEvents, data);
        if (!JoinedAlone(record))
            EpollControl(m_homeSets[(home + 1) % pool], EPOLL_CTL_ADD, record.socket, kHomeEvents, data);
        EpollControl(m_lendSets[home], EPOLL_CTL_ADD, record.socket, kHomeEvents, data);
        return;
    }
    // A record that has left the table (its socket shut down) may no
    // longer be in the set; nothing to arm then.
    EpollControl(m_epoll, add ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, record.socket, EPOLLIN | EPOLLONESHOT,
                 EventData(record.socket, record.serial));
}

bool TcpServer::JoinedAlone(const _SOCKET_INFORMATION& record)
{
    // Let go after the lock: a record is never destroyed under it.
    SocketInfoPtr before;
    Library::Thread::Lock lock(m_lock);
    // Under the instance lock, as the close takes a socket out of its sets:
    // the connection that was alone is either still in the table, and
    // joins the set here, or gone, and is left alone.
    before = m_alone.lock();
    m_alone.reset();
    if (before && before.get() != &record)
    {
        const auto found = m_sockets.find(before->socket);
        if (found != m_sockets.end() && found->second == before)
            EpollControl(m_homeSets[(before->home.load() + 1) % m_lendSets.size()], EPOLL_CTL_ADD, before->socket,
                         kHomeEvents, EventData(before->socket, before->serial));
    }
    for (const auto& entry : m_sockets)
        if (entry.second.get() != &record && entry.second->inHomeSets.load())
            return false;
    const auto self = m_sockets.find(record.socket);
    if (self == m_sockets.end() || self->second.get() != &record)
        return false;
    m_alone = self->second;
    return true;
}

void TcpServer::ParkSend(const _SOCKET_INFORMATION& record)
{
    const std::uint64_t data = EventData(record.socket, record.serial);
    constexpr std::uint32_t events = EPOLLOUT | EPOLLONESHOT;
    if (EpollControl(m_outEpoll, EPOLL_CTL_MOD, record.socket, events, data))
        return;
    if (errno == ENOENT && !EpollControl(m_outEpoll, EPOLL_CTL_ADD, record.socket, events, data) && errno == EEXIST)
        EpollControl(m_outEpoll, EPOLL_CTL_MOD, record.socket, events, data);
}

SocketInfoPtr TcpServer::CreateSocketInformation(int socket)
{
    Library::Thread::Lock lock(m_lock);
    m_order.push_back(socket);
    auto record = std::make_shared<_SOCKET_INFORMATION>();
    record->socket = socket;
    if (++m_nextSerial == 0)
        m_nextSerial = 1;
    record->serial = m_nextSerial;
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
    m_sockets[socket] = record;
    return record;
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
            ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, socket, nullptr);
            ::epoll_ctl(m_outEpoll, EPOLL_CTL_DEL, socket, nullptr);
            if (record->inHomeSets.load())
            {
                const std::size_t home = record->home.load();
                for (int set : {m_homeSets[home], m_homeSets[(home + 1) % m_lendSets.size()], m_lendSets[home]})
                    ::epoll_ctl(set, EPOLL_CTL_DEL, socket, nullptr);
            }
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
        const auto entry = std::find(m_order.begin(), m_order.end(), socket);
        if (entry != m_order.end())
            m_order.erase(entry);
        left = m_order.size();
    }
    // The modules' log-out work runs without the instance lock: a module may
    // wait in its Reset for its own threads, which may be sending to the
    // port's clients through the server callbacks. The caller holds the
    // event lock, under which alone connections are freed and handshakes
    // completed, so no new connection of the same user can come between.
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

void TcpServer::DoClose(const SocketInfoPtr& record)
{
    hestor::ExclusiveLock<hestor::Mutex> lock(m_eventLock);
    CloseRecord(record);
}

void TcpServer::CloseRecord(const SocketInfoPtr& record)
{
    std::size_t entries = 0;
    {
        Library::Thread::Lock lock(m_lock);
        // Two threads may find the record to be closed (its read and the
        // wake pass); the second finds it gone.
        const auto found = m_sockets.find(record->socket);
        if (found == m_sockets.end() || found->second != record)
            return;
        entries = m_order.size();
    }
    devent(10, "Closing socket information %d [%d]", record->socket, static_cast<int>(entries));
    FreeSocketInformation(record->socket);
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
        if (m_order.size() >= kMaxPollEntries)
        {
            devent(0, "Too many connections - closing socket...");
            ::close(socket);
            return false;
        }
        record = CreateSocketInformation(socket);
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
    else
        Arm(*record, true); // its reads are events from now on
    return result;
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
