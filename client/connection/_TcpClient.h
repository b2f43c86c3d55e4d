// The connection object the library creates: the transport of TcpClient
// plus the sorting of what arrives. Replies of requests sent with flag 1
// wake the MA_SendRecv waiting on their request number; everything else
// (replies of MA_SendAlert, notifications) goes to the received-alert
// callback; the server's disconnect notice and every status change go to
// the status callback.
//
// Ownership: reply buffers handed out by SendRecv belong to the object
// until FreeRdata or its destruction, unless their caller keeps one
// (KeepRdata): it then belongs to the process's kept blocks, as an alert
// does that the received-alert callback keeps while it runs
// (KeepDelivered). Waiters hold a reference to the object for the length
// of their call, so the maps outlive them.
//
// A caller waiting alone in SendRecv reads the socket itself while nobody
// else does (see TcpClient): its own reply then costs no thread switch, and
// the replies it reads for others wake their waiters. When it gives the
// reading up it wakes one waiter still without its reply, which reads
// next. While two or more wait, the connection thread reads for all of
// them and wakes the waiters of each read together.
//
// Locks: the waiters are kept in shards by request number, each map with
// a lock of its own that guards it and nothing else, so callers coming and
// going at once seldom meet on one; a reply is stored in its waiter outside
// it (the first reply of a number claims the place), and the handed-out
// buffers have shards and locks of their own. A reply wakes only the one
// waiter of its request number; SendRecv takes the send lock and a waiter
// lock one at a time, never one inside the other, and never two waiter
// locks at once.
#pragma once

#include "AlertsByAddress.h"
#include "TcpClient.h"
#include "parlink/parlink.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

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
    // MA_KeepRdata: the reply buffer handed out and not given back yet goes
    // to the kept blocks, where it lies. False for any other pointer.
    bool KeepRdata(void* reply);
    // MA_KeepRecived: the alert the received-alert callback is running for
    // on this thread goes to the kept blocks, where it lies, when data is
    // its image. False for any other pointer, outside the callback, and
    // for an alert kept already.
    static bool KeepDelivered(const void* data);

protected:
    bool TakeReply(CAlert& alert, unsigned char flags) override;
    void OnReaderLeft() override;
    bool HoldsWakes() override;
    void WakeHeld() override;

private:
    // A reply is the alert as it was read, taken over without a copy: its
    // bytes are the very buffer SendRecv hands out. Made only when the
    // reply comes (an empty alert has a block of its own).
    struct StoredReply
    {
        std::optional<CAlert> alert;
    };
    // One SendRecv waiting: woken by its reply, by its turn to read and by
    // the end of the connection. The wake-up is one word: a waker makes a
    // system call only when the waiter sleeps, and a waiter sleeps only
    // when nobody has woken it since its last wait.
    struct Waiter
    {
        std::atomic<int> state{0};        // Idle, Sleeping or Signalled
        std::atomic<bool> claimed{false}; // the first reply of its number is being stored
        std::atomic<bool> replied{false}; // its reply is stored
        StoredReply reply;                // written by the claimer, read once replied
        void Wake();
        // Until woken or the time has passed; takes the wake-up.
        void Wait(unsigned milliseconds);
    };
    // Stores the reply for its waiter and wakes it (held: answers the
    // waiter to wake later instead); a reply nobody waits for any more is
    // dropped. Takes the waiter lock only to look the waiter up.
    // The alert is taken over when it is stored.
    std::shared_ptr<Waiter> StoreReply(std::int32_t requestNumber, CAlert& alert, bool held = false);
    void WakeAllWaiters();
    // Removes the waiter (and so whatever reply was stored for it).
    void RemoveWaiter(std::int32_t requestNumber);

    std::atomic<MA_RECIVED_CALLBACK> m_recivedCallback{nullptr};
    std::atomic<MA_STATUS_CALLBACK> m_statusCallback{nullptr};
    struct alignas(64) WaiterShard
    {
        std::mutex lock;
        std::map<std::int32_t, std::shared_ptr<Waiter>> waiters;
        // The place of the last waiter removed, for the next one: a caller
        // sending one request after another costs no place made and freed.
        std::map<std::int32_t, std::shared_ptr<Waiter>>::node_type spare;
    };
    static constexpr std::size_t kWaiterShards = 16;
    WaiterShard& ShardOf(std::int32_t requestNumber)
    {
        return m_shards[static_cast<std::uint32_t>(requestNumber) % kWaiterShards];
    }
    std::array<WaiterShard, kWaiterShards> m_shards;
    // The waiters in all shards, changed under a shard's lock.
    std::atomic<int> m_waiterCount{0};
    // The waiters whose replies this thread stored, to be woken together
    // (WakeHeld): by a caller reading once it hands the read on, by the
    // connection thread once the read that brought them is done.
    static inline thread_local std::vector<std::shared_ptr<Waiter>> t_toWake;
    // The buffers handed out and not given back yet, in shards by address
    // with a lock each: giving one back never waits for the waiters'
    // lookups, and callers handing theirs in and back at once seldom meet.
    parlink::AlertsByAddress m_buffers;
};

// The process-wide wait callback of MA_SendRecv and its argument.
void GetWaitCallback(MA_WAIT_CALLBACK& callback, void*& argument);
