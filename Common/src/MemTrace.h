#pragma once
// The memory trace behind the exported memTrace* calls (ravek/trace.h),
// through which the library's memory functions reach the heap, and its
// monitor thread "MEMM".

#include "kerbo/Thread.h"

#include <ravek/trace.h>

#include <cstdint>

namespace ravek
{

// One cycle reads [mem_trace] of "mivo.ini" in the working folder,
// switches tracing on or off, checks the memory limit, writes the
// "Memory report" record and one line per source place with live blocks,
// then waits the period (in one-second steps, ending early on a stop).
class MemMonitorThread : public kerbo::Thread
{
public:
    ~MemMonitorThread() override;
    void run() override;
};

struct MemTraceCounts
{
    std::int32_t mallocCalls;
    std::int32_t freeCalls;
    std::int32_t reallocCalls;
};

// The call counters, never reset.
MemTraceCounts GetMemTraceCounts();
bool IsMemTraceEnabled();
// Whether the pointer table exists (it is made by the first block recorded
// while tracing is on and goes when tracing is switched off).
bool MemTracePointerTableExists();

} // namespace ravek
