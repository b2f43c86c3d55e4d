// The connection object the library creates: the transport of TcpClient
// plus the sorting of what arrives. Replies of requests sent with flag 1
// wake the MA_SendRecv waiting on their request number; everything else
// (replies of MA_SendAlert, notifications) goes to the received-alert
// callback; the server's disconnect notice and every status change go to
// the status callback.
//
// Ownership: reply buffers handed out by SendRecv belong to the object
// until FreeRdata or its destruction. Waiters hold a reference to the
// object for the length of their call, so the maps outlive them.
//
// Locks: the waiter lock guards the waiters, the stored replies and the
// handed-out buffers. A reply wakes only the one waiter of its request
// number; SendRecv takes the send lock and the waiter lock one at a time,
// never one inside the other.
#pragma once

#include "TcpClient.h"
#include "parlink/parlink.h"

#include <atomic>
#include <map>
#include <memory>
#include <set>

class _TcpClient : public TcpClient
{
public:
    _TcpClient() = default;
    ~_TcpClient() override;

    void OnAlert(CAlert& alert, unsigned char flags) override;
    void OnStatus(int status) override;
    // Also wakes every waiter.
    void Shutdown() override;

    void SetRecivedCallback(MA_RECIVED_CALLBACK callback) { m_recivedCallback = callback; }
    void SetStatusCallback(MA_STATUS_CALLBACK callback) { m_statusCallback = callback; }

    // MA_SendRecv and MA_FreeRdata.
    int SendRecv(const void* data, std::int32_t size, void** reply, std::int32_t* replySize, std::int32_t timeout);
    int FreeRdata(void* reply);

private:
    void WakeAllWaiters();
    // Removes the waiter and whatever reply was stored for it.
    void RemoveWaiter(std::int32_t requestNumber);

    std::atomic<MA_RECIVED_CALLBACK> m_recivedCallback{nullptr};
    std::atomic<MA_STATUS_CALLBACK> m_statusCallback{nullptr};
    Library::Thread::Mutex m_waiterLock;
    std::map<std::int32_t, Library::Thread::Event*> m_waiters;
    // A reply is copied once, into the very buffer SendRecv hands out.
    struct StoredReply
    {
        std::unique_ptr<char[]> bytes;
        unsigned size = 0;
    };
    std::map<std::int32_t, StoredReply> m_replies;
    std::set<char*> m_buffers;
};

// The process-wide wait callback of MA_SendRecv and its argument.
void GetWaitCallback(MA_WAIT_CALLBACK& callback, void*& argument);
