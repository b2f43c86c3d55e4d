#pragma once
// The traffic trace behind TrafficTrace* (ravek/trace.h) and its monitor
// thread "TRAF".

#include "kerbo/Thread.h"

namespace ravek
{

// One cycle reads [traffic_trace] of "mivo.ini" in the working folder,
// takes the period's counts (emptying them), writes the "Traffic report"
// record and one line per kind and direction, then waits the period (in
// one-second steps, ending early on a stop).
class TrafficMonitorThread : public kerbo::Thread
{
public:
    ~TrafficMonitorThread() override;
    void run() override;
};

bool IsTrafficTraceEnabled();

} // namespace ravek
