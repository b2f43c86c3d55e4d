// The library's exported timing calls (ravek/trace.h) on the base layer's
// timing registry (kerbo/Timing.h).
#include "kerbo/Timing.h"

#include <ravek/trace.h>

// C linkage exports these functions under their plain, unmangled names, so none of them can be
// overloaded by parameter types.
extern "C"
{

    // The unnamed last flag is ignored here and in the next two calls. The registry's int goes
    // back to the caller unchanged.
    int StartTiming(const char* name, std::int64_t p, const std::int64_t& threadId, bool)
    {
        return kerbo::timing::Start(name, p, threadId);
    }

    int AddTiming(const char* name, std::int64_t p, const std::int64_t& threadId, std::uint64_t count, bool)
    {
        return kerbo::timing::AddCount(name, p, threadId, count);
    }

    void StopTiming(const char* name, std::int64_t p, const std::int64_t& threadId, bool)
    {
        kerbo::timing::Stop(name, p, threadId);
    }

    // Returns the registry's own clock reading as a double, with no scaling or offset added here.
    double GetHRTimer()
    {
        return kerbo::timing::Now();
    }

    bool StartMonitorTimingThread(std::uint32_t periodMs)
    {
        return kerbo::timing::StartMonitor(periodMs);
    }

    void StopMonitorTimingThread()
    {
        kerbo::timing::StopMonitor();
    }

    void UpdateTradeTiming(double duration)
    {
        kerbo::timing::UpdateTrade(duration);
    }

    void UpdateOrderTiming(double duration)
    {
        kerbo::timing::UpdateOrder(duration);
    }

} // extern "C"
