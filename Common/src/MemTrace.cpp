// The memory trace: blocks recorded by source place while tracing is on,
// and the monitor that reports them.

#include "MemTrace.h"

#include "kerbo/DebugStream.h"
#include "kerbo/Ini.h"
#include "kerbo/Utils.h"
#include "kerbo/WorkerSlot.h"

#include <ravek/events.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace ravek
{

namespace
{

// Both bucket counts are only moduli for the hashes below. No entry stores its bucket number, so a
// count can change without touching anything else.
constexpr std::size_t kLocationBuckets = 211;
// The bucket array alone is large: with a 24-byte vector, 5,000,011 buckets take 120,000,264 bytes
// before any record is stored. PointerTableSpaceLocked counts that too, so under the default limit
// of 200,000,000 about 80 million bytes are left for records.
constexpr std::size_t kPointerBuckets = 5'000'011;
constexpr std::uint32_t kDefaultMemLimit = 200'000'000;
constexpr std::int32_t kDefaultPeriod = 60;

// The file text is the caller's, kept by pointer.
struct Location
{
    const char* file;
    std::uint32_t line;
};

struct IndexEntry
{
    const char* file;
    std::uint32_t line;
    std::uint32_t number;
};

// Location numbers are 32 bits wide: a record takes the same room as with
// 16 bits, and no count of source places can make a number wrap.
struct PointerRecord
{
    std::uint64_t address;
    std::uint64_t size;
    // Index into Tables::locations, which only grows while the tables exist, so a stored number
    // stays valid until FreeTablesLocked drops both together.
    std::uint32_t location;
};

using PointerBucket = std::vector<PointerRecord>;

struct Tables
{
    std::vector<Location> locations;
    std::vector<std::vector<IndexEntry>> index;
    std::vector<PointerBucket> pointers;
};

// Changed only under TraceMutex(), but read without it as a quick test by the allocation calls.
// RecordLocked and ForgetLocked read it again under the lock, because the first answer may be
// stale by then.
std::atomic<bool> g_enabled{false};
std::atomic<bool> g_started{false};
std::atomic<bool> g_ready{false};
std::atomic<std::int32_t> g_mallocCalls{0};
std::atomic<std::int32_t> g_freeCalls{0};
std::atomic<std::int32_t> g_reallocCalls{0};

// Guarded by TraceMutex(); null until the first block is recorded.
Tables* g_tables = nullptr;

// Built on first use, so an allocation made while other static objects are still being constructed
// finds a working mutex. It is not recursive: a function whose name ends in Locked expects it held
// and must not call back into the memTrace functions.
std::mutex& TraceMutex()
{
    static std::mutex mutex;
    return mutex;
}

kerbo::WorkerSlot<MemMonitorThread>& MonitorSlot()
{
    static kerbo::WorkerSlot<MemMonitorThread> slot;
    return slot;
}

// h = h * 31 + byte, bytes taken as signed.
void Fold(std::uint64_t& h, std::int8_t byte)
{
    // Sign extension makes byte 0xFF add -1, and the unsigned arithmetic wraps modulo 2^64. "ab"
    // folds to 97 * 31 + 98 = 3105.
    h = h * 31 + static_cast<std::uint64_t>(static_cast<std::int64_t>(byte));
}

std::size_t LocationBucket(const char* file, std::uint32_t line)
{
    std::uint64_t h = 0;
    for (const char* c = file; c && *c; ++c)
        Fold(h, static_cast<std::int8_t>(*c));
    for (int i = 0; i < 4; ++i)
        Fold(h, static_cast<std::int8_t>((line >> (8 * i)) & 0xFF));
    return static_cast<std::size_t>(h % kLocationBuckets);
}

std::size_t AddressBucket(std::uint64_t address)
{
    std::uint64_t h = 0;
    for (int i = 0; i < 8; ++i)
        Fold(h, static_cast<std::int8_t>((address >> (8 * i)) & 0xFF));
    return static_cast<std::size_t>(h % kPointerBuckets);
}

bool SameFile(const char* a, const char* b)
{
    // Also makes two null names equal, so blocks recorded without a file share one place per line
    // number.
    if (a == b)
        return true;
    return a && b && std::strcmp(a, b) == 0;
}

Tables& TablesLocked()
{
    if (!g_tables)
    {
        g_tables = new Tables;
        g_tables->index.resize(kLocationBuckets);
        g_tables->pointers.resize(kPointerBuckets);
    }
    return *g_tables;
}

void FreeTablesLocked()
{
    delete g_tables;
    g_tables = nullptr;
}

// A place's number is its position in locations: the first place gets 0, the next 1. The size must
// therefore be read before the push_back. The file pointer is stored as it came and read again by
// the report, so the text must outlive the tables.
std::uint32_t LocationNumberLocked(Tables& tables, const char* file, std::uint32_t line)
{
    std::vector<IndexEntry>& bucket = tables.index[LocationBucket(file, line)];
    for (const IndexEntry& entry : bucket)
        if (entry.line == line && SameFile(entry.file, file))
            return entry.number;
    const auto number = static_cast<std::uint32_t>(tables.locations.size());
    tables.locations.push_back({file, line});
    bucket.push_back({file, line, number});
    return number;
}

void RecordLocked(const void* block, std::size_t size, const char* file, int line)
{
    if (!g_enabled.load())
        return;
    Tables& tables = TablesLocked();
    const std::uint32_t location = LocationNumberLocked(tables, file, static_cast<std::uint32_t>(line));
    const auto address = reinterpret_cast<std::uint64_t>(block);
    PointerBucket& bucket = tables.pointers[AddressBucket(address)];
    for (PointerRecord& record : bucket)
    {
        // An address already in the table is overwritten and not added twice. This happens when
        // realloc resizes in place, or when memTraceAddPtr names a block that memTraceMalloc has
        // recorded.
        if (record.address == address)
        {
            record.size = size;
            record.location = location;
            return;
        }
    }
    bucket.push_back({address, size, location});
}

// An address that is not in the table is no error: the block may predate tracing, or its record
// may have gone in DiscardRecordsLocked.
void ForgetLocked(std::uint64_t address)
{
    if (!g_enabled.load() || !g_tables)
        return;
    PointerBucket& bucket = g_tables->pointers[AddressBucket(address)];
    bucket.erase(std::remove_if(bucket.begin(), bucket.end(),
                                [address](const PointerRecord& record) { return record.address == address; }),
                 bucket.end());
}

// What the pointer table holds in reserve, not only in use.
std::uint64_t PointerTableSpaceLocked()
{
    if (!g_tables)
        return 0;
    const std::vector<PointerBucket>& pointers = g_tables->pointers;
    std::uint64_t space = pointers.capacity() * sizeof(PointerBucket);
    for (const PointerBucket& bucket : pointers)
        space += bucket.capacity() * sizeof(PointerRecord);
    return space;
}

// Swapping with an empty vector gives the memory back, while clear() would keep the capacity that
// PointerTableSpaceLocked counts. The bucket array and the places stay.
void DiscardRecordsLocked()
{
    if (!g_tables)
        return;
    for (PointerBucket& bucket : g_tables->pointers)
        PointerBucket().swap(bucket);
}

// Carries its own place number because run() sorts these entries, after which their position no
// longer tells the place.
struct PlaceStatistics
{
    std::uint64_t total = 0;
    std::uint32_t location = 0;
    std::uint32_t count = 0;
};

const char* WithoutFolders(const char* file)
{
    if (!file)
        return "";
    const char* name = file;
    for (const char* c = file; *c; ++c)
        if (*c == '/' || *c == '\\')
            name = c + 1;
    return name;
}

} // namespace

// Stops and joins here, while the derived object still exists, because the thread runs this
// class's run().
MemMonitorThread::~MemMonitorThread()
{
    stop();
    join();
}

// The settings are read anew on each call, so an edited file takes effect at the next cycle
// without a restart.
void MemMonitorThread::run()
{
    const kerbo::Ini ini("mivo.ini");
    const bool enable = ini.getBool("mem_trace", "enable", false);
    // The cast turns a negative setting into a very high limit: -1 becomes 4,294,967,295. Zero
    // switches the check off, and the report then shows a space of 0.
    const auto memLimit =
        static_cast<std::uint32_t>(ini.getInt("mem_trace", "mem_limit", static_cast<std::int32_t>(kDefaultMemLimit)));
    const std::int32_t period = ini.getInt("mem_trace", "period", kDefaultPeriod);

    std::uint64_t space = 0;
    bool switchedOff = false;
    bool limitExceeded = false;
    std::vector<Location> locations;
    std::vector<PlaceStatistics> statistics;
    // The records are written once the trace mutex is released: whatever
    // the logging allocates through the memory functions must not find it
    // held.
    {
        std::lock_guard<std::mutex> guard(TraceMutex());
        // The tables go together with the switch. Frees made while tracing is off are not looked
        // up, so kept records would later describe blocks that no longer exist.
        if (g_enabled.load() && !enable)
        {
            switchedOff = true;
            FreeTablesLocked();
        }
        g_enabled.store(enable);
        // Totals are gathered before the limit check below, so the cycle that discards the records
        // still reports what they held. Copying the places lets the report run without the lock.
        if (enable && g_tables)
        {
            locations = g_tables->locations;
            statistics.resize(locations.size());
            for (std::size_t i = 0; i < statistics.size(); ++i)
                statistics[i].location = static_cast<std::uint32_t>(i);
            for (const PointerBucket& bucket : g_tables->pointers)
            {
                for (const PointerRecord& record : bucket)
                {
                    PlaceStatistics& entry = statistics[record.location];
                    entry.total += record.size;
                    entry.count += 1;
                }
            }
        }
        if (enable && memLimit != 0)
        {
            space = PointerTableSpaceLocked();
            if (space > memLimit)
            {
                limitExceeded = true;
                // space keeps the value measured before the discard, and that is what both records
                // show.
                DiscardRecordsLocked();
            }
        }
    }

    if (switchedOff)
        event("Memory tracing disabled");
    if (limitExceeded)
    {
        kerbo::DebugStream record("Trace mem limit exceeded", 0);
        record << "space<" << space << ">"
               << "memLimit<" << memLimit << ">";
    }
    {
        const MemTraceCounts counts = GetMemTraceCounts();
        kerbo::DebugStream record("Memory report", 0);
        record << "space<" << space << ">"
               << "memLimit<" << memLimit << ">"
               << "memCountMalloc<" << counts.mallocCalls << ">"
               << "memCountFree<" << counts.freeCalls << ">"
               << "memCountRealloc<" << counts.reallocCalls << ">";
    }

    std::sort(statistics.begin(), statistics.end(),
              [](const PlaceStatistics& a, const PlaceStatistics& b) { return a.total > b.total; });
    for (const PlaceStatistics& entry : statistics)
    {
        // Places outlive their blocks, so one whose blocks are all freed still has an entry here,
        // with a count of zero.
        if (entry.count == 0)
            continue;
        const Location& place = locations[entry.location];
        event("%llu %u %s:%u", static_cast<unsigned long long>(entry.total), entry.count, WithoutFolders(place.file),
              place.line);
    }

    // A period of zero or less skips the wait altogether.
    for (std::int32_t i = 0; i < period; ++i)
    {
        if (isStopping())
            break;
        kerbo::sleepMs(1000);
    }
}

// Three separate loads, so calls running meanwhile may show in one counter and not yet in another.
// The counters wrap from 2,147,483,647 to the lowest negative value.
MemTraceCounts GetMemTraceCounts()
{
    return {g_mallocCalls.load(), g_freeCalls.load(), g_reallocCalls.load()};
}

bool IsMemTraceEnabled()
{
    return g_enabled.load();
}

bool MemTracePointerTableExists()
{
    std::lock_guard<std::mutex> guard(TraceMutex());
    return g_tables != nullptr;
}

} // namespace ravek

using namespace ravek;

extern "C"
{

    void MemTraceInit()
    {
        // The exchange lets one caller start the monitor. The others wait for g_ready, so they do
        // not return before that attempt has ended.
        if (g_started.exchange(true))
        {
            while (!g_ready.load())
                std::this_thread::yield();
            return;
        }
        try
        {
            MonitorSlot().Install(std::make_unique<MemMonitorThread>(), "MEMM");
        }
        catch (const std::exception& e)
        {
            error("Failed to start the memory trace monitor: %s", e.what());
        }
        // Set after a logged failure as well, otherwise the waiting callers would spin forever.
        // g_started stays true, so there is no second attempt until MemTraceShutDown.
        g_ready.store(true);
    }

    void MemTraceShutDown()
    {
        // g_ready must fall before g_started. In the other order a new MemTraceInit could set
        // g_ready in between, and clearing it afterwards would leave later callers waiting.
        g_ready.store(false);
        g_started.store(false);
        MonitorSlot().Clear();
    }

    void* memTraceMalloc(std::size_t size, const char* file, int line)
    {
        g_mallocCalls.fetch_add(1);
        if (!g_enabled.load())
            return std::malloc(size);
        // The heap call and the table update share one lock. Otherwise an address released by one
        // thread could be handed out and recorded by another before the first had removed its old
        // record.
        std::lock_guard<std::mutex> guard(TraceMutex());
        void* block = std::malloc(size);
        if (block)
            RecordLocked(block, size, file, line);
        return block;
    }

    void memTraceFree(void* block, const char*, int)
    {
        g_freeCalls.fetch_add(1);
        if (!g_enabled.load())
        {
            std::free(block);
            return;
        }
        if (!block)
            return;
        std::lock_guard<std::mutex> guard(TraceMutex());
        ForgetLocked(reinterpret_cast<std::uint64_t>(block));
        std::free(block);
    }

    // With tracing off, each call counts as a realloc. With tracing on, a call that really frees
    // or allocates is passed on and counted as a free or a malloc, and null with size 0 is not
    // counted.
    void* memTraceRealloc(void* block, std::size_t size, const char* file, int line)
    {
        if (!g_enabled.load())
        {
            g_reallocCalls.fetch_add(1);
            // realloc(block, 0) may hand out a fresh minimal block; the memory
            // functions promise null and a released block.
            if (size == 0)
            {
                std::free(block);
                return nullptr;
            }
            return std::realloc(block, size);
        }
        // These hand-overs come before the lock below, since memTraceFree and memTraceMalloc take
        // the same mutex themselves.
        if (block && size == 0)
        {
            memTraceFree(block, file, line);
            return nullptr;
        }
        if (!block && size != 0)
            return memTraceMalloc(size, file, line);
        if (!block)
            return nullptr;
        g_reallocCalls.fetch_add(1);
        const auto oldAddress = reinterpret_cast<std::uint64_t>(block);
        std::lock_guard<std::mutex> guard(TraceMutex());
        void* moved = std::realloc(block, size);
        if (moved && reinterpret_cast<std::uint64_t>(moved) != oldAddress)
            ForgetLocked(oldAddress);
        // A failed realloc leaves the old block alive and recorded.
        if (moved)
            RecordLocked(moved, size, file, line);
        return moved;
    }

    // Records a block obtained elsewhere, with no heap call and no counter. It returns the block,
    // so the call can wrap an expression.
    void* memTraceAddPtr(void* block, std::size_t size, const char* file, int line)
    {
        std::lock_guard<std::mutex> guard(TraceMutex());
        RecordLocked(block, size, file, line);
        return block;
    }

    void* memTraceDelPtr(void* block)
    {
        std::lock_guard<std::mutex> guard(TraceMutex());
        ForgetLocked(reinterpret_cast<std::uint64_t>(block));
        return block;
    }

} // extern "C"
