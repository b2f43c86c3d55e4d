// Bytes per message kind and direction, reported and reset once a period.

#include "TrafficTrace.h"

#include "kerbo/DebugStream.h"
#include "kerbo/Ini.h"
#include "kerbo/Lock.h"
#include "kerbo/Utils.h"
#include "kerbo/WorkerSlot.h"

#include <ravek/events.h>
#include <ravek/trace.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace ravek
{

namespace
{

using Counts = std::map<std::uint16_t, std::uint64_t>;

constexpr std::int32_t kDefaultPeriod = 600;

std::atomic<bool> g_enabled{false};
// Elects the one TrafficTraceInit() caller that starts the monitor; g_ready then releases the
// callers that lost and are waiting.
std::atomic<bool> g_started{false};
std::atomic<bool> g_ready{false};
std::once_flag g_settingsRead;

// Both guarded by TrafficLock().
Counts g_incoming;
Counts g_outgoing;

kerbo::CS& TrafficLock()
{
    static kerbo::CS lock;
    return lock;
}

// Unlocks on scope exit, so an exception thrown while counts are updated or swapped cannot leave
// the lock held.
class LockScope
{
public:
    explicit LockScope(kerbo::CS& lock) : lock_(lock) { lock_.Lock(); }
    ~LockScope() { lock_.Unlock(); }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

private:
    kerbo::CS& lock_;
};

kerbo::WorkerSlot<TrafficMonitorThread>& MonitorSlot()
{
    static kerbo::WorkerSlot<TrafficMonitorThread> slot;
    return slot;
}

bool ReadEnable(const kerbo::Ini& ini)
{
    return ini.getInt("traffic_trace", "enable", 0) != 0;
}

std::uint64_t Sum(const Counts& counts)
{
    std::uint64_t sum = 0;
    for (const auto& [kind, bytes] : counts)
        sum += bytes;
    return sum;
}

// The casts match the variadic format exactly. Kind 7 with 1500 incoming bytes is written as "I 7
// 1500"; a kind whose total is zero gets no line.
void WriteLines(char letter, const Counts& counts)
{
    for (const auto& [kind, bytes] : counts)
        if (bytes != 0)
            event("%c %u %llu", letter, static_cast<unsigned>(kind), static_cast<unsigned long long>(bytes));
}

} // namespace

// The stop request must come before the join, or the join could last the whole period. Joining in
// this destructor keeps run() from still using the object when its base is destroyed.
TrafficMonitorThread::~TrafficMonitorThread()
{
    stop();
    join();
}

void TrafficMonitorThread::run()
{
    // Read again on each run(), so an edited setting or period takes effect without a restart.
    const kerbo::Ini ini("mivo.ini");
    const bool enable = ReadEnable(ini);
    const std::int32_t period = ini.getInt("traffic_trace", "period", kDefaultPeriod);

    Counts incoming;
    Counts outgoing;
    {
        // Swapping under the lock takes the totals and leaves empty maps for the next period. The
        // slower reporting happens after the lock is released, so threads calling TrafficTrace()
        // do not wait for it. On the change from enabled to disabled the counts are dropped first,
        // so that report shows zero sums.
        LockScope guard(TrafficLock());
        if (g_enabled.load() && !enable)
        {
            event("Traffic tracing disabled");
            g_incoming.clear();
            g_outgoing.clear();
        }
        g_enabled.store(enable);
        incoming.swap(g_incoming);
        outgoing.swap(g_outgoing);
    }

    {
        kerbo::DebugStream record("Traffic report", enable ? 0 : 1);
        record << "incoming<" << Sum(incoming) << ">"
               << "outgoing<" << Sum(outgoing) << ">";
    }
    WriteLines('I', incoming);
    WriteLines('O', outgoing);

    // Waiting in one-second steps bounds how long a stop goes unnoticed: the default of 600 is 600
    // short sleeps with a check before each.
    for (std::int32_t i = 0; i < period; ++i)
    {
        if (isStopping())
            break;
        kerbo::sleepMs(1000);
    }
}

bool IsTrafficTraceEnabled()
{
    return g_enabled.load();
}

} // namespace ravek

using namespace ravek;

extern "C"
{

    void TrafficTraceInit()
    {
        // exchange() returns the old value, so the first caller sees false and goes on. Later
        // callers spin until the first has finished, and so return only once the setting is read
        // and the start was attempted.
        if (g_started.exchange(true))
        {
            while (!g_ready.load())
                std::this_thread::yield();
            return;
        }
        std::call_once(g_settingsRead, [] { g_enabled.store(ReadEnable(kerbo::Ini("mivo.ini"))); });
        try
        {
            MonitorSlot().Install(std::make_unique<TrafficMonitorThread>(), "TRAF");
        }
        catch (const std::exception& e)
        {
            error("Failed to start the traffic trace monitor: %s", e.what());
        }
        // Set after a failed start too; otherwise the callers waiting above would spin forever.
        g_ready.store(true);
    }

    void TrafficTraceShutDown()
    {
        g_ready.store(false);
        g_started.store(false);
        MonitorSlot().Clear();
    }

    void TrafficTrace(int kind, std::uint64_t bytes, bool incoming)
    {
        if (!g_enabled.load())
            return;
        // Only the low 16 bits select the counter: kind 65543 (0x10007) is added to kind 7. The
        // enabled check above comes first, so a disabled trace costs no lock.
        const auto key = static_cast<std::uint16_t>(kind & 0xFFFF);
        LockScope guard(TrafficLock());
        (incoming ? g_incoming : g_outgoing)[key] += bytes;
    }

} // extern "C"
