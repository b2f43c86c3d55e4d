// The timing registry and its monitor.

#include "kerbo/Timing.h"

#include "kerbo/Assert.h"
#include "kerbo/DebugStream.h"
#include "kerbo/EventSink.h"
#include "kerbo/Utils.h"
#include "kerbo/WorkerSlot.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <time.h>
#include <vector>

namespace kerbo
{

namespace
{

constexpr std::size_t kBuckets = 1009;
constexpr std::size_t kNameField = 44;
constexpr std::size_t kNameKept = 40;
constexpr std::uint32_t kMinPeriodMs = 1000;
constexpr std::uint32_t kMaxPeriodMs = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());

std::int64_t MonotonicNanos()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

LocalDateTime LocalNow()
{
    LocalDateTime now;
    now.Now();
    return now;
}

// Both taken when the library is loaded.
const std::int64_t g_loadInstant = MonotonicNanos();
const LocalDateTime g_loadTime = LocalNow();

double NowMicroseconds()
{
    return static_cast<double>((MonotonicNanos() - g_loadInstant) / 1000);
}

struct TimingKey
{
    std::int64_t p = 0;
    std::int64_t threadId = 0;
    std::uint64_t hash = 0;
    char name[kNameField] = {};
};

struct TimingEntry
{
    TimingKey key;
    double start = 0;
    double min = 0;
    double max = 0;
    double total = 0;
    double count = 0;
    bool running = false;
};

using Bucket = std::vector<TimingEntry>;

std::atomic<bool> g_enabled{false};

// The table and the counter, guarded by TimingMutex().
std::vector<Bucket> g_table(kBuckets);
std::uint32_t g_counter = 0; // read as signed 32 bits

std::mutex& TimingMutex()
{
    static std::mutex mutex;
    return mutex;
}

WorkerSlot<MonitorThread>& MonitorSlot()
{
    static WorkerSlot<MonitorThread> slot;
    return slot;
}

TimingKey MakeKey(const char* name, std::int64_t p, std::int64_t threadId)
{
    TimingKey key;
    key.p = p;
    key.threadId = threadId;
    std::memcpy(key.name, name, ::strnlen(name, kNameKept));
    std::uint64_t h = 0;
    for (std::size_t at = 0; at < kNameField; at += 4)
    {
        const std::uint32_t bits = static_cast<std::uint32_t>(static_cast<unsigned char>(key.name[at])) |
                                   static_cast<std::uint32_t>(static_cast<unsigned char>(key.name[at + 1])) << 8 |
                                   static_cast<std::uint32_t>(static_cast<unsigned char>(key.name[at + 2])) << 16 |
                                   static_cast<std::uint32_t>(static_cast<unsigned char>(key.name[at + 3])) << 24;
        const auto word = static_cast<std::int32_t>(bits);
        h = h * 31 + static_cast<std::uint64_t>(static_cast<std::int64_t>(word));
    }
    h = (h * 31 + static_cast<std::uint64_t>(p)) * 31 + static_cast<std::uint64_t>(threadId);
    key.hash = h;
    return key;
}

TimingEntry& FindOrAddLocked(const TimingKey& key)
{
    Bucket& bucket = g_table[key.hash % kBuckets];
    for (TimingEntry& entry : bucket)
        if (entry.key.hash == key.hash && std::memcmp(entry.key.name, key.name, kNameField) == 0)
            return entry;
    bucket.emplace_back();
    bucket.back().key = key;
    return bucket.back();
}

int Add(const char* name, std::int64_t p, const std::int64_t& threadId, std::uint64_t count)
{
    if (!name || !g_enabled.load())
        return 0;
    if (count == 0)
        mivo::AssertCompareFailImpl("0", "1", "value GREATER THAN or EQUAL", "<", "count", "1", "add",
                                    "../kerbo/src/timing", 226);
    const TimingKey key = MakeKey(name, p, threadId);
    std::lock_guard<std::mutex> guard(TimingMutex());
    g_counter += static_cast<std::uint32_t>(count);
    TimingEntry& entry = FindOrAddLocked(key);
    entry.running = true;
    entry.start = NowMicroseconds();
    return 1;
}

TimingSnapshot Snapshot(const TimingEntry& entry)
{
    TimingSnapshot snapshot{};
    std::memcpy(snapshot.name, entry.key.name, ::strnlen(entry.key.name, sizeof snapshot.name - 1));
    snapshot.p = entry.key.p;
    snapshot.threadId = entry.key.threadId;
    snapshot.start = entry.start;
    snapshot.count = entry.count;
    snapshot.min = entry.min;
    snapshot.max = entry.max;
    snapshot.total = entry.total;
    return snapshot;
}

} // namespace

namespace timing
{

void SetEnabled(bool enabled)
{
    g_enabled.store(enabled);
}

bool IsEnabled()
{
    return g_enabled.load();
}

const LocalDateTime& LoadTime()
{
    return g_loadTime;
}

std::uint32_t AdjustPeriod(std::uint32_t periodMs)
{
    if (periodMs < kMinPeriodMs)
    {
        events::Warning("Timing monitor period %u ms is below %u ms; %u ms is used.", periodMs, kMinPeriodMs,
                        kMinPeriodMs);
        return kMinPeriodMs;
    }
    if (periodMs > kMaxPeriodMs)
    {
        events::Warning("Timing monitor period %u ms is above %u ms; %u ms is used.", periodMs, kMaxPeriodMs,
                        kMaxPeriodMs);
        return kMaxPeriodMs;
    }
    return periodMs;
}

void Report(Dumper& dumper)
{
    std::vector<TimingSnapshot> kept;
    {
        std::lock_guard<std::mutex> guard(TimingMutex());
        {
            DebugStream record("COUNTTIMINGS", 0);
            record << "Timings=" << static_cast<std::int32_t>(g_counter);
        }
        g_counter = 0;
        for (Bucket& bucket : g_table)
        {
            for (TimingEntry& entry : bucket)
            {
                const TimingSnapshot snapshot = Snapshot(entry);
                entry.min = entry.max = entry.total = entry.count = 0;
                if (snapshot.count > 0 || entry.running)
                    kept.push_back(snapshot);
            }
            bucket.erase(
                std::remove_if(bucket.begin(), bucket.end(), [](const TimingEntry& entry) { return !entry.running; }),
                bucket.end());
        }
    }
    std::sort(kept.begin(), kept.end(),
              [](const TimingSnapshot& a, const TimingSnapshot& b)
              {
                  if (a.p != b.p)
                      return a.p < b.p;
                  return std::strcmp(a.name, b.name) < 0;
              });
    dumper.begin();
    for (const TimingSnapshot& snapshot : kept)
        dumper.record(snapshot);
    dumper.end();
}

} // namespace timing

MonitorThread::MonitorThread(std::unique_ptr<timing::Dumper> dumper, std::uint32_t periodMs)
    : dumper_(std::move(dumper)), periodMs_(timing::AdjustPeriod(periodMs))
{
}

MonitorThread::~MonitorThread()
{
    stop();
    join();
}

void MonitorThread::run()
{
    // Reports fall on wall-clock multiples of the period: the wait ends at
    // the next one (or, right on it, a whole period later).
    const auto period = static_cast<std::int64_t>(periodMs_);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t seconds = now.tv_sec;
    const std::int64_t millis = now.tv_nsec / 1'000'000;
    const std::int64_t remaining = period - ((seconds % (period / 1000)) * 1000 + millis);
    std::int64_t step = 0;
    std::int64_t limit = 0;
    if (remaining > 0)
    {
        step = std::min<std::int64_t>(remaining, 100);
        limit = remaining;
    }
    else
    {
        step = std::min<std::int64_t>(period, 100);
        limit = period;
    }
    std::int64_t waited = 0;
    do
    {
        if (isStopping())
            break;
        waited += step;
        sleepMs(step);
    } while (waited <= limit);

    if (dumper_)
        timing::Report(*dumper_);
}

namespace timing
{

int Start(const char* name, std::int64_t p, const std::int64_t& threadId)
{
    return Add(name, p, threadId, 1);
}

int AddCount(const char* name, std::int64_t p, const std::int64_t& threadId, std::uint64_t count)
{
    return Add(name, p, threadId, count);
}

void Stop(const char* name, std::int64_t p, const std::int64_t& threadId)
{
    if (!name || !g_enabled.load())
        return;
    const double now = NowMicroseconds();
    const TimingKey key = MakeKey(name, p, threadId);
    std::lock_guard<std::mutex> guard(TimingMutex());
    TimingEntry& entry = FindOrAddLocked(key);
    entry.running = false;
    const double elapsed = now - entry.start;
    entry.count += 1;
    entry.total += elapsed;
    if (std::llround(entry.count) == 1 || elapsed < entry.min)
        entry.min = elapsed;
    if (elapsed > entry.max)
        entry.max = elapsed;
}

double Now()
{
    return NowMicroseconds();
}

bool StartMonitor(std::uint32_t periodMs)
{
    g_enabled.store(true);
    try
    {
        return MonitorSlot().Install(std::make_unique<MonitorThread>(std::make_unique<TimingDumper>(), periodMs),
                                     "TIMN");
    }
    catch (const std::exception& e)
    {
        // Without a monitor nothing would ever report or prune the table.
        g_enabled.store(false);
        events::Error("Failed to start the timing monitor: %s", e.what());
        return false;
    }
}

void StopMonitor()
{
    g_enabled.store(false);
    MonitorSlot().Clear();
}

} // namespace timing

} // namespace kerbo
