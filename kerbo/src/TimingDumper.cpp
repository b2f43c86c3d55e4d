// The library's timing report and the trade/order duration statistics.

#include "kerbo/DebugStream.h"
#include "kerbo/Timing.h"

#include <cfloat>
#include <cstdio>
#include <mutex>
#include <sstream>

namespace kerbo
{

namespace
{

struct DurationSlot
{
    double min = DBL_MAX;
    double max = 0;
    double sum = 0;
    std::uint64_t count = 0;
};

constexpr const char* kSlotNames[4] = {"Fast-trade timing", "Slow-trade timing", "Fast-order timing",
                                       "Slow-order timing"};
constexpr double kFastLimit = 1'000'000;

// Guarded by StatisticsMutex().
DurationSlot g_slots[4];

std::mutex& StatisticsMutex()
{
    static std::mutex mutex;
    return mutex;
}

// "%.0f"
std::string Whole(double value)
{
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

void Update(int fastSlot, double duration)
{
    // Not a number compares neither way and counts as fast.
    const int slot = duration > kFastLimit ? fastSlot + 1 : fastSlot;
    std::lock_guard<std::mutex> guard(StatisticsMutex());
    DurationSlot& entry = g_slots[slot];
    if (duration < entry.min)
        entry.min = duration;
    if (duration > entry.max)
        entry.max = duration;
    entry.sum += duration;
    entry.count += 1;
}

void TwoDigits(std::ostream& out, unsigned value)
{
    out << static_cast<char>('0' + value / 10 % 10) << static_cast<char>('0' + value % 10);
}

} // namespace

std::string FormatTimingRecord(const TimingSnapshot& s, const LocalDateTime& loadTime)
{
    LocalDateTime startedAt = loadTime;
    // Milliseconds truncated toward zero.
    startedAt.AddMilliseconds(static_cast<std::int64_t>(s.start / 1000));
    char millis[8];
    std::snprintf(millis, sizeof millis, "%03d", static_cast<int>(startedAt.milliseconds));

    std::ostringstream body;
    body << "p<" << s.p << ">"
         << "threadId<" << s.threadId << ">"
         << "started<" << Whole(s.start) << ">"
         << "time<";
    TwoDigits(body, startedAt.hour);
    body << ':';
    TwoDigits(body, startedAt.minute);
    body << ':';
    TwoDigits(body, startedAt.second);
    body << '.' << millis << ">";
    body << "count<" << Whole(s.count) << ">"
         << "minTime<" << Whole(s.min) << ">"
         << "maxTime<" << Whole(s.max) << ">"
         << "avgTime<" << Whole(s.count != 0 ? s.total / s.count : 0) << ">"
         << "totalTime<" << Whole(s.total) << ">";
    return body.str();
}

void TimingDumper::begin()
{
    DebugStream record("rvutil timing begin", 0);
}

void TimingDumper::record(const TimingSnapshot& snapshot)
{
    DebugStream record(snapshot.name, 0);
    record << FormatTimingRecord(snapshot, timing::LoadTime());
}

void TimingDumper::end()
{
    {
        std::lock_guard<std::mutex> guard(StatisticsMutex());
        for (int i = 0; i < 4; ++i)
        {
            DurationSlot& slot = g_slots[i];
            if (slot.count != 0)
            {
                DebugStream record(kSlotNames[i], 0);
                record << "count<" << slot.count << ">"
                       << "min<" << Whole(slot.min) << ">"
                       << "max<" << Whole(slot.max) << ">"
                       << "avg<" << Whole(slot.sum / static_cast<double>(slot.count)) << ">";
            }
            slot = DurationSlot();
        }
    }
    DebugStream record("rvutil timing rv end", 0);
}

namespace timing
{

void UpdateTrade(double duration)
{
    Update(0, duration);
}

void UpdateOrder(double duration)
{
    Update(2, duration);
}

} // namespace timing

} // namespace kerbo
