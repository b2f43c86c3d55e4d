#include "_TcpClient.h"

#include "Envelope.h"
#include "Futex.h"
#include "KeptBlocks.h"
#include "WireProtocol.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace
{
constexpr int kWaitSliceMs = 1000;
// A waiter that could not read looks again this often even when nobody
// woke it.
constexpr int kFollowerWaitMs = 20;

// The states of a waiter's wake-up word.
constexpr int kIdle = 0;
constexpr int kSleeping = 1;
constexpr int kSignalled = 2;

using parlink::Futex;

// The head of a received alert (target, function, request number), read
// as the envelope's reader reads it but with no envelope: its empty data
// alert would be a block made and freed for every reply.
struct Head
{
    std::string target;
    std::string function;
    std::int32_t requestNumber = 0;
};

// Read without counting the fields off: a counted read writes the smaller
// count into the image, which is then handed on (to the callback, to the
// waiting caller) with three fields too few in its head.
void ReadHead(CAlert& alert, Head& head)
{
    alert.get_field(&head.target);
    alert.get_field(&head.function);
    alert.get_field(&head.requestNumber);
}

bool IsServerCommand(const Head& head)
{
    return head.target == Wire::SysCmdTarget;
}

// The target and the request number of an image in its plain form (a
// count, two texts and a 32-bit integer), read in place; false for any
// other form, which the alert's own reader then reads (and refuses) as
// ever. The target points into the image.
bool PlainHead(const char* image, std::size_t size, std::string_view& target, std::int32_t& number)
{
    std::size_t at = 4;
    for (int text = 0; text < 2; ++text)
    {
        if (size < at + 5 || static_cast<unsigned char>(image[at]) != CAlert::FT_STRING)
            return false;
        std::uint32_t length = 0;
        std::memcpy(&length, image + at + 1, sizeof length);
        if (length > size - at - 5)
            return false;
        if (text == 0)
            target = std::string_view(image + at + 5, length);
        at += 5 + length;
    }
    if (size < at + 5 || static_cast<unsigned char>(image[at]) != CAlert::FT_INT)
        return false;
    std::memcpy(&number, image + at + 1, sizeof number);
    return true;
}

bool PlainRequestNumber(const char* image, std::size_t size, std::int32_t& number)
{
    std::string_view target;
    return PlainHead(image, size, target, number);
}

constexpr std::string_view kServerCommandTarget{Wire::SysCmdTarget};

// The request number the waiting caller of this thread waits for.
thread_local std::int32_t t_waitingFor = 0;
thread_local bool t_waiting = false;

// The alert the received-alert callback of this thread is running for,
// while it runs and until it is kept; null otherwise.
thread_local CAlert* t_delivering = nullptr;
} // namespace

_TcpClient::~_TcpClient()
{
    m_buffers.Clear();
    for (WaiterShard& shard : m_shards)
    {
        std::lock_guard<std::mutex> lock(shard.lock);
        for (auto& waiter : shard.waiters)
            waiter.second->Wake();
    }
}

void _TcpClient::Waiter::Wake()
{
    // Only a sleeper costs a system call; a waiter still on its way to
    // sleep finds the word signalled and does not sleep.
    if (state.exchange(kSignalled, std::memory_order_acq_rel) == kSleeping)
        Futex(state, FUTEX_WAKE_PRIVATE, 1, nullptr);
}

void _TcpClient::Waiter::Wait(unsigned milliseconds)
{
    int expected = kIdle;
    if (state.compare_exchange_strong(expected, kSleeping, std::memory_order_acq_rel))
    {
        // A wake between the exchange and the call changes the word, and
        // the call then returns at once. An early return is harmless: the
        // caller looks at what it waits for again.
        const timespec timeout{static_cast<time_t>(milliseconds / 1000),
                               static_cast<long>(milliseconds % 1000) * 1000000L};
        Futex(state, FUTEX_WAIT_PRIVATE, kSleeping, &timeout);
    }
    state.exchange(kIdle, std::memory_order_acq_rel);
}

void _TcpClient::Shutdown()
{
    TcpClient::Shutdown();
    WakeAllWaiters();
}

void _TcpClient::OnAlert(CAlert& alert, unsigned char flags)
{
    Head head;
    ReadHead(alert, head);
    const std::int32_t requestNumber = head.requestNumber;
    if (IsServerCommand(head))
    {
        // The server's own commands never reach the plug-ins.
        if (head.function == Wire::DisconnectFunction)
        {
            OnStatus(Protocol::ReadDisconnectReason(alert));
            RequestStop();
        }
        return;
    }
    alert.set_begin();
    if (flags != 0)
    {
        const bool held = IsConnectionThread();
        if (std::shared_ptr<Waiter> waiter = StoreReply(requestNumber, alert, held); waiter && held)
            t_toWake.push_back(std::move(waiter));
        return;
    }
    WakeHeld();
    MA_RECIVED_CALLBACK callback = m_recivedCallback.load();
    if (callback == nullptr)
        return;
    // The callback may keep the alert (KeepDelivered); whatever it leaves
    // goes with the alert after the call. A callback that runs another
    // delivery on this thread gets the outer one back when that ends.
    struct Delivering
    {
        CAlert* previous;
        explicit Delivering(CAlert& alert) : previous(t_delivering) { t_delivering = &alert; }
        ~Delivering() { t_delivering = previous; }
        Delivering(const Delivering&) = delete;
        Delivering& operator=(const Delivering&) = delete;
    } delivering(alert);
    callback(const_cast<char*>(alert.get_data()), static_cast<std::int32_t>(alert.get_size()));
}

bool _TcpClient::KeepDelivered(const void* data)
{
    CAlert* alert = t_delivering;
    if (alert == nullptr || data == nullptr || alert->get_data() != data)
        return false;
    // Kept once: the alert left behind holds no image, and its own
    // address is no block.
    t_delivering = nullptr;
    parlink::KeptBlocks& kept = parlink::KeptBlocks::Instance();
    // Received alerts own their images, which a move hands over as they
    // lie; one that read bytes in place would move as a copy elsewhere,
    // and its receiver, holding the old address, would not have it.
    if (const char* block = kept.Keep(std::move(*alert)); block != data)
    {
        kept.Free(block);
        return false;
    }
    return true;
}

std::shared_ptr<_TcpClient::Waiter> _TcpClient::StoreReply(std::int32_t requestNumber, CAlert& alert, bool held)
{
    std::shared_ptr<Waiter> waiter;
    {
        WaiterShard& shard = ShardOf(requestNumber);
        std::lock_guard<std::mutex> lock(shard.lock);
        auto found = shard.waiters.find(requestNumber);
        if (found == shard.waiters.end())
            return nullptr;
        waiter = found->second;
    }
    // Stored outside the lock, into the waiter: one that gives up
    // meanwhile drops it with itself. The first reply of a number is the
    // one its caller gets.
    if (waiter->claimed.exchange(true, std::memory_order_acq_rel))
        return nullptr;
    waiter->reply.alert.emplace(std::move(alert));
    waiter->replied.store(true, std::memory_order_release);
    // Woken outside the lock, which the waiter takes next.
    if (!held)
        waiter->Wake();
    return waiter;
}

bool _TcpClient::TakeReply(CAlert& alert, unsigned char flags)
{
    // The head is looked at where it lies: no texts are made of it for a
    // reply that goes to its waiter.
    std::string_view target;
    std::int32_t requestNumber = 0;
    bool serverCommand = false;
    if (PlainHead(alert.get_data(), alert.get_size(), target, requestNumber))
        serverCommand = target == kServerCommandTarget;
    else
    {
        Head head;
        ReadHead(alert, head);
        serverCommand = IsServerCommand(head);
        requestNumber = head.requestNumber;
    }
    alert.set_begin();
    // Server commands and what goes to the callback are the connection
    // thread's.
    if (flags == 0 || serverCommand)
        return false;
    // The reading caller's own reply wakes nobody: it sees it stored.
    std::shared_ptr<Waiter> waiter = StoreReply(requestNumber, alert, true);
    if (waiter && !(t_waiting && requestNumber == t_waitingFor))
        t_toWake.push_back(std::move(waiter));
    return true;
}

void _TcpClient::OnReaderLeft()
{
    // A caller alone has nobody to hand the reading to.
    if (m_waiterCount.load(std::memory_order_acquire) <= (t_waiting ? 1 : 0))
        return;
    // The oldest request still without its reply reads next.
    std::shared_ptr<Waiter> next;
    std::int32_t nextNumber = 0;
    for (WaiterShard& shard : m_shards)
    {
        std::lock_guard<std::mutex> lock(shard.lock);
        for (auto& [number, waiter] : shard.waiters)
        {
            if ((t_waiting && number == t_waitingFor) || waiter->replied.load())
                continue;
            if (!next || number < nextNumber)
            {
                next = waiter;
                nextNumber = number;
            }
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
    for (WaiterShard& shard : m_shards)
    {
        std::lock_guard<std::mutex> lock(shard.lock);
        for (auto& waiter : shard.waiters)
            waiter.second->Wake();
    }
}

void _TcpClient::RemoveWaiter(std::int32_t requestNumber)
{
    // A reply that came while the waiter was giving up goes with it: it
    // would never be collected, request numbers do not repeat. It is freed
    // after the lock is let go.
    std::shared_ptr<Waiter> gone;
    WaiterShard& shard = ShardOf(requestNumber);
    std::lock_guard<std::mutex> lock(shard.lock);
    auto found = shard.waiters.find(requestNumber);
    if (found == shard.waiters.end())
        return;
    auto place = shard.waiters.extract(found);
    gone = std::move(place.mapped());
    if (!shard.spare)
        shard.spare = std::move(place);
    m_waiterCount.fetch_sub(1, std::memory_order_acq_rel);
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
    if (!PlainRequestNumber(static_cast<const char*>(data), static_cast<std::size_t>(size), requestNumber))
    {
        CAlert request(data, static_cast<unsigned>(size));
        Head head;
        ReadHead(request, head);
        requestNumber = head.requestNumber;
    }

    auto waiter = std::make_shared<Waiter>();
    {
        WaiterShard& shard = ShardOf(requestNumber);
        std::lock_guard<std::mutex> lock(shard.lock);
        if (shard.spare)
        {
            shard.spare.key() = requestNumber;
            shard.spare.mapped() = waiter;
            auto inserted = shard.waiters.insert(std::move(shard.spare));
            if (!inserted.inserted)
            {
                inserted.node.mapped().reset();
                shard.spare = std::move(inserted.node);
                return 0;
            }
        }
        else if (!shard.waiters.emplace(requestNumber, waiter).second)
            return 0;
        m_waiterCount.fetch_add(1, std::memory_order_acq_rel);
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

    // A request that did not leave (its encryption failed, or the
    // connection closed meanwhile) fails now instead of waiting out its
    // time for a reply that cannot come.
    if (!SendRequest(data, static_cast<std::uint32_t>(size), Wire::FlagReplyAwaited) || !IsEstablished())
    {
        RemoveWaiter(requestNumber);
        return 0;
    }

    // Within each slice: read the socket when nobody else does, else wait
    // to be woken by the reply (or to read next).
    const auto arrived = [this, &waiter] { return waiter->replied.load() || !IsEstablished(); };
    const auto waitSlice = [&]
    {
        // The first turn has the whole slice: no second look at the clock.
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::milliseconds(kWaitSliceMs);
        for (bool firstTurn = true;; firstTurn = false)
        {
            if (arrived())
                return true;
            const auto at = firstTurn ? start : std::chrono::steady_clock::now();
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - at).count();
            if (left <= 0)
                return false;
            if (!ReadAsCaller(static_cast<int>(left), arrived, at))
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

    RemoveWaiter(requestNumber);
    // Once it is out of the map nobody stores into it any more; a reply
    // being stored still has claimed it but not set replied yet, and is
    // not this caller's.
    if (!IsEstablished() || !waiter->replied.load(std::memory_order_acquire))
        return 0;
    CAlert& stored = *waiter->reply.alert;
    const unsigned length = stored.get_size();
    // A caller that gave no place for the buffer gets none: nobody could
    // give it back.
    if (reply != nullptr)
        *reply = const_cast<char*>(m_buffers.Put(std::move(stored)));
    if (replySize != nullptr)
        *replySize = static_cast<std::int32_t>(length);
    return 1;
}

int _TcpClient::FreeRdata(void* reply)
{
    // Freed here, after the lookup's lock is let go.
    m_buffers.Take(reply);
    return 0;
}

bool _TcpClient::KeepRdata(void* reply)
{
    std::optional<CAlert> taken = m_buffers.Take(reply);
    if (!taken)
        return false;
    parlink::KeptBlocks::Instance().Keep(std::move(*taken));
    return true;
}
