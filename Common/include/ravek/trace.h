#pragma once
// Memory, traffic and timing traces of the events library.
//
// Memory and traffic traces are switched on and tuned by "mivo.ini" in the
// process's working folder ([mem_trace]: enable, mem_limit, period;
// [traffic_trace]: enable, period), read again by every cycle of their
// monitor threads "MEMM" and "TRAF". Timings are on while the monitor
// "TIMN" runs. Every report is written to the events log.
//
// All calls may come from any thread.

#include <ravek/events.h>

#include <cstddef>
#include <cstdint>

extern "C"
{

    // Memory trace. The allocation calls work as malloc, realloc and free
    // whether tracing is on or not; while it is on they record each block with
    // its source place. file is kept by pointer: pass a text that lives as
    // long as the process (__FILE__).
    RAVEK_API void MemTraceInit();
    RAVEK_API void MemTraceShutDown();
    RAVEK_API void* memTraceMalloc(std::size_t size, const char* file, int line);
    // Size 0 releases the block and answers null; a null block is a new one.
    RAVEK_API void* memTraceRealloc(void* block, std::size_t size, const char* file, int line);
    RAVEK_API void memTraceFree(void* block, const char* file, int line);
    // Record or forget a block that was allocated some other way.
    RAVEK_API void* memTraceAddPtr(void* block, std::size_t size, const char* file, int line);
    RAVEK_API void* memTraceDelPtr(void* block);

    // Traffic trace: bytes per message kind (the low 16 bits of kind) and
    // direction, reported and reset once per period.
    RAVEK_API void TrafficTraceInit();
    RAVEK_API void TrafficTraceShutDown();
    RAVEK_API void TrafficTrace(int kind, std::uint64_t bytes, bool incoming);

    // Timings: a timing is its name (the first 40 characters), p and the
    // thread id. Start and stop answer 1 when recorded, 0 when the name is null
    // or timings are off. flag has no effect.
    RAVEK_API int StartTiming(const char* name, std::int64_t p, const std::int64_t& threadId, bool flag);
    RAVEK_API int AddTiming(const char* name, std::int64_t p, const std::int64_t& threadId, std::uint64_t count,
                            bool flag);
    RAVEK_API void StopTiming(const char* name, std::int64_t p, const std::int64_t& threadId, bool flag);
    // Microseconds since the library was loaded, on the monotonic clock.
    RAVEK_API double GetHRTimer();
    // Reports come at wall-clock multiples of the period. Periods below 1000 ms
    // are taken as 1000 ms, periods above 2147483647 ms as that; either is
    // written to the events log. True when the monitor thread was started.
    RAVEK_API bool StartMonitorTimingThread(std::uint32_t periodMs);
    RAVEK_API void StopMonitorTimingThread();

    // Durations (GetHRTimer differences) of trades and orders: up to 1,000,000
    // is fast, above is slow. Reported and reset with every timing report.
    RAVEK_API void UpdateTradeTiming(double duration);
    RAVEK_API void UpdateOrderTiming(double duration);

} // extern "C"
