#pragma once
// The timing registry behind the library's StartTiming/StopTiming calls
// (Common/src/TimingCalls.cpp), its monitor thread "TIMN" and the dumper
// that writes a report.

#include "kerbo/LocalDateTime.h"
#include "kerbo/Thread.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kerbo
{

// One timing as a report sees it. Times are microseconds since the
// library was loaded (start) or since the last report (the others).
struct TimingSnapshot
{
    char name[40]; // the first 39 characters, terminated
    std::int64_t p;
    std::int64_t threadId;
    double start;
    double count;
    double min;
    double max;
    double total;
};

namespace timing
{

// Receives one report: begin(), record() per snapshot in report order,
// end(). Called on the monitor thread only.
class Dumper
{
public:
    virtual ~Dumper() = default;
    virtual void begin() {}
    virtual void record(const TimingSnapshot& snapshot) = 0;
    virtual void end() {}
};

// The library's timing calls. A timing is its name (the first 40
// characters), p and the thread id; Start and AddCount answer 1 when they
// recorded, 0 when the name is null or timings are off.
int Start(const char* name, std::int64_t p, const std::int64_t& threadId);
int AddCount(const char* name, std::int64_t p, const std::int64_t& threadId, std::uint64_t count);
void Stop(const char* name, std::int64_t p, const std::int64_t& threadId);
// Microseconds since the library was loaded, on the monotonic clock.
double Now();
// Switches timings on and starts the monitor with the period (brought into
// range by AdjustPeriod); true when the monitor thread was started.
bool StartMonitor(std::uint32_t periodMs);
void StopMonitor();
// Durations of trades and orders: up to 1,000,000 is fast, above is slow.
void UpdateTrade(double duration);
void UpdateOrder(double duration);

// Switches recording on or off (the monitor's start and stop do this).
void SetEnabled(bool enabled);
bool IsEnabled();

// The report part of a monitor cycle: the "COUNTTIMINGS" record, the
// snapshots taken and the table pruned under the timing lock, then the
// dumper called with the snapshots sorted by p and name.
void Report(Dumper& dumper);

// The wall-clock time of the library's load, in local time.
const LocalDateTime& LoadTime();

// Periods below 1000 ms cannot be aligned to whole seconds, and periods
// above INT32_MAX do not fit the wait's arithmetic: both are brought into
// range, with a line in the events log.
std::uint32_t AdjustPeriod(std::uint32_t periodMs);

} // namespace timing

// One cycle: waits for the next wall-clock multiple of the period (in
// steps of at most 100 ms, ending early on a stop), then reports.
class MonitorThread : public Thread
{
public:
    MonitorThread(std::unique_ptr<timing::Dumper> dumper, std::uint32_t periodMs);
    ~MonitorThread() override;
    void run() override;

private:
    std::unique_ptr<timing::Dumper> dumper_;
    std::uint32_t periodMs_;
};

// The library's dumper: one debug record per snapshot between
// "rvutil timing begin" and "rvutil timing rv end", and at the end the
// trade and order statistics, which it resets.
class TimingDumper : public timing::Dumper
{
public:
    void begin() override;
    void record(const TimingSnapshot& snapshot) override;
    void end() override;
};

// The body of a snapshot's record, its start placed on the wall clock
// from loadTime.
std::string FormatTimingRecord(const TimingSnapshot& snapshot, const LocalDateTime& loadTime);

} // namespace kerbo
