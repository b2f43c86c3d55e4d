#include "_TcpClient.h"

#include "Envelope.h"
#include "WireProtocol.h"

#include <cstring>
#include <memory>
#include <string>

namespace
{
constexpr int kWaitSliceMs = 1000;
}

_TcpClient::~_TcpClient()
{
    Library::Thread::Lock lock(m_waiterLock);
    for (char* buffer : m_buffers)
        delete[] buffer;
    m_buffers.clear();
    for (auto& waiter : m_waiters)
        waiter.second->set();
    m_replies.clear();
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
        Library::Thread::Lock lock(m_waiterLock);
        auto waiter = m_waiters.find(requestNumber);
        // A reply nobody waits for any more is dropped.
        if (waiter == m_waiters.end())
            return;
        if (m_replies.find(requestNumber) == m_replies.end())
        {
            StoredReply stored;
            stored.size = alert.get_size();
            stored.bytes.reset(new char[stored.size]);
            std::memcpy(stored.bytes.get(), alert.get_data(), stored.size);
            m_replies.emplace(requestNumber, std::move(stored));
        }
        waiter->second->set();
        return;
    }
    MA_RECIVED_CALLBACK callback = m_recivedCallback.load();
    if (callback != nullptr)
        callback(const_cast<char*>(alert.get_data()), static_cast<std::int32_t>(alert.get_size()));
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
        waiter.second->set();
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

    auto event = std::make_unique<Library::Thread::Event>(false);
    {
        Library::Thread::Lock lock(m_waiterLock);
        if (m_waiters.find(requestNumber) != m_waiters.end())
            return 0;
        m_waiters.emplace(requestNumber, event.get());
    }

    SendBuffer(data, static_cast<std::uint32_t>(size), Wire::FlagReplyAwaited);
    if (!IsEstablished())
    {
        RemoveWaiter(requestNumber);
        return 0;
    }

    std::int64_t remaining = timeout;
    bool abandoned = false;
    while (remaining > 0)
    {
        if (event->wait(kWaitSliceMs))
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
    Library::Thread::Lock lock(m_waiterLock);
    auto found = m_buffers.find(static_cast<char*>(reply));
    if (found != m_buffers.end())
    {
        delete[] * found;
        m_buffers.erase(found);
    }
    return 0;
}
