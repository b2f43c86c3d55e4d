#include "_TcpClient.h"

#include "Envelope.h"
#include "WireProtocol.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

namespace
{
constexpr int kWaitSliceMs = 1000;
// A waiter that could not read looks again this often even when nobody
// woke it.
constexpr int kFollowerWaitMs = 20;

// The request number the waiting caller of this thread waits for.
thread_local std::int32_t t_waitingFor = 0;
thread_local bool t_waiting = false;
} // namespace

_TcpClient::~_TcpClient()
{
    Library::Thread::Lock lock(m_waiterLock);
    for (char* buffer : m_buffers)
        delete[] buffer;
    m_buffers.clear();
    for (auto& waiter : m_waiters)
        waiter.second->Wake();
    m_replies.clear();
}

void _TcpClient::Waiter::Wake()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        signalled = true;
    }
    cond.notify_one();
}

void _TcpClient::Waiter::Wait(unsigned milliseconds)
{
    std::unique_lock<std::mutex> lock(mutex);
    cond.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return signalled; });
    signalled = false;
}

void _TcpClient::Shutdown()
{
    TcpClient::Shutdown();
    WakeAllWaiters();
}

void _TcpClient::OnAlert(CAlert& alert, unsigned char flags)
{
    Protocol::Envelope head;
    Protocol::ReadHead(alert, head);
    const std::int32_t requestNumber = head.requestNumber;
    if (Protocol::IsServerCommand(head))
    {
        // The server's own commands never reach the plug-ins.
        if (Protocol::IsDisconnect(head))
        {
            OnStatus(Protocol::ReadDisconnectReason(alert));
            RequestStop();
        }
        return;
    }
    alert.set_begin();
    if (flags != 0)
    {
        StoreReply(requestNumber, alert);
        return;
    }
    MA_RECIVED_CALLBACK callback = m_recivedCallback.load();
    if (callback != nullptr)
        callback(const_cast<char*>(alert.get_data()), static_cast<std::int32_t>(alert.get_size()));
}

std::shared_ptr<_TcpClient::Waiter> _TcpClient::StoreReply(std::int32_t requestNumber, const CAlert& alert, bool held)
{
    // Copied before the lock is taken: the waiters' lock is held only to
    // look the waiter up and to store the copy.
    StoredReply stored;
    stored.size = alert.get_size();
    stored.bytes.reset(new char[stored.size]);
    std::memcpy(stored.bytes.get(), alert.get_data(), stored.size);
    std::shared_ptr<Waiter> waiter;
    {
        Library::Thread::Lock lock(m_waiterLock);
        auto found = m_waiters.find(requestNumber);
        if (found == m_waiters.end())
            return nullptr;
        if (m_replies.find(requestNumber) == m_replies.end())
            m_replies.emplace(requestNumber, std::move(stored));
        found->second->replied.store(true);
        waiter = found->second;
    }
    // Woken outside the lock, which the waiter takes next.
    if (!held)
        waiter->Wake();
    return waiter;
}

bool _TcpClient::TakeReply(CAlert& alert, unsigned char flags)
{
    Protocol::Envelope head;
    Protocol::ReadHead(alert, head);
    alert.set_begin();
    // Server commands and what goes to the callback are the connection
    // thread's.
    if (flags == 0 || Protocol::IsServerCommand(head))
        return false;
    if (std::shared_ptr<Waiter> waiter = StoreReply(head.requestNumber, alert, true))
        t_toWake.push_back(std::move(waiter));
    return true;
}

void _TcpClient::OnReaderLeft()
{
    std::shared_ptr<Waiter> next;
    {
        Library::Thread::Lock lock(m_waiterLock);
        for (auto& [number, waiter] : m_waiters)
        {
            if ((t_waiting && number == t_waitingFor) || waiter->replied.load())
                continue;
            next = waiter;
            break;
        }
    }
    if (next)
        next->Wake();
}

bool _TcpClient::HoldsWakes()
{
    return !t_toWake.empty();
}

void _TcpClient::WakeHeld()
{
    for (const std::shared_ptr<Waiter>& waiter : t_toWake)
        waiter->Wake();
    t_toWake.clear();
}

void _TcpClient::OnStatus(int status)
{
    MA_STATUS_CALLBACK callback = m_statusCallback.load();
    if (callback != nullptr)
        callback(status);
    if ((status & STATUS_ESTABLISHED) == 0)
        WakeAllWaiters();
}

void _TcpClient::WakeAllWaiters()
{
    Library::Thread::Lock lock(m_waiterLock);
    for (auto& waiter : m_waiters)
        waiter.second->Wake();
}

void _TcpClient::RemoveWaiter(std::int32_t requestNumber)
{
    Library::Thread::Lock lock(m_waiterLock);
    m_waiters.erase(requestNumber);
    // A reply that came while the waiter was giving up would never be
    // collected: request numbers do not repeat.
    m_replies.erase(requestNumber);
}

int _TcpClient::SendRecv(const void* data, std::int32_t size, void** reply, std::int32_t* replySize,
                         std::int32_t timeout)
{
    if (reply != nullptr)
        *reply = nullptr;
    if (replySize != nullptr)
        *replySize = 0;
    if (!IsEstablished() || data == nullptr || size <= 0)
        return 0;

    std::int32_t requestNumber = 0;
    {
        CAlert request(data, static_cast<unsigned>(size));
        Protocol::Envelope head;
        Protocol::ReadHead(request, head);
        requestNumber = head.requestNumber;
    }

    auto waiter = std::make_shared<Waiter>();
    {
        Library::Thread::Lock lock(m_waiterLock);
        if (m_waiters.find(requestNumber) != m_waiters.end())
            return 0;
        m_waiters.emplace(requestNumber, waiter);
    }
    // Counted before the request leaves, so the connection thread leaves
    // the reply to this caller.
    struct Counted
    {
        TcpClient& client;
        explicit Counted(TcpClient& c) : client(c) { client.CallerEnters(); }
        ~Counted()
        {
            client.CallerLeaves();
            t_waiting = false;
        }
        Counted(const Counted&) = delete;
        Counted& operator=(const Counted&) = delete;
    } counted(*this);
    t_waitingFor = requestNumber;
    t_waiting = true;

    SendBuffer(data, static_cast<std::uint32_t>(size), Wire::FlagReplyAwaited);
    if (!IsEstablished())
    {
        RemoveWaiter(requestNumber);
        return 0;
    }

    // Within each slice: read the socket when nobody else does, else wait
    // to be woken by the reply (or to read next).
    const auto arrived = [this, &waiter] { return waiter->replied.load() || !IsEstablished(); };
    const auto waitSlice = [&]
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitSliceMs);
        for (;;)
        {
            if (arrived())
                return true;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            if (left <= 0)
                return false;
            if (!ReadAsCaller(static_cast<int>(left), arrived))
                waiter->Wait(static_cast<unsigned>(std::min<long long>(left, kFollowerWaitMs)));
        }
    };

    std::int64_t remaining = timeout;
    bool abandoned = false;
    while (remaining > 0)
    {
        if (waitSlice())
            break;
        MA_WAIT_CALLBACK callback = nullptr;
        void* argument = nullptr;
        GetWaitCallback(callback, argument);
        if (callback != nullptr)
        {
            if (callback(argument, false))
                continue;
            abandoned = true;
            break;
        }
        remaining -= kWaitSliceMs;
        if (remaining <= 0)
            abandoned = true;
    }
    if (abandoned)
    {
        RemoveWaiter(requestNumber);
        return 0;
    }

    MA_WAIT_CALLBACK callback = nullptr;
    void* argument = nullptr;
    GetWaitCallback(callback, argument);
    if (callback != nullptr)
        callback(argument, true);

    Library::Thread::Lock lock(m_waiterLock);
    m_waiters.erase(requestNumber);
    auto stored = m_replies.find(requestNumber);
    if (!IsEstablished() || stored == m_replies.end())
    {
        if (stored != m_replies.end())
            m_replies.erase(stored);
        return 0;
    }
    const unsigned length = stored->second.size;
    // A caller that gave no place for the buffer gets none: nobody could
    // give it back.
    if (reply != nullptr)
    {
        char* buffer = stored->second.bytes.release();
        m_buffers.insert(buffer);
        *reply = buffer;
    }
    m_replies.erase(stored);
    if (replySize != nullptr)
        *replySize = static_cast<std::int32_t>(length);
    return 1;
}

int _TcpClient::FreeRdata(void* reply)
{
    char* buffer = nullptr;
    {
        Library::Thread::Lock lock(m_waiterLock);
        auto found = m_buffers.find(static_cast<char*>(reply));
        if (found == m_buffers.end())
            return 0;
        buffer = *found;
        m_buffers.erase(found);
    }
    delete[] buffer;
    return 0;
}
