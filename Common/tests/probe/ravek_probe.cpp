// A small program on libravek.so for the tests that need a process and a
// program folder of their own. The first argument names the scenario:
//
//   basic    util_init with names beside the program, events and errors,
//            shutdown_logs, then one more event that no file may get
//   console  the same with console forwarding switched on
//   crash    binds its logs, installs the crash handler and divides an
//            integer by zero
//   monitors starts the memory, traffic and timing monitors, waits for
//            their first reports, feeds each of them and waits until the
//            next reports show it (at most 30 seconds each), then stops
//            them; exit code 4 when a report never came

#include <ravek/crash.h>
#include <ravek/events.h>
#include <ravek/trace.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace
{

// Both read at run time, so the division is a real one.
volatile int g_dividend = 7;
volatile int g_zero = 0;

int Basic()
{
    util_init("events.log", "errors.log", "MA_M", nullptr);
    devent(0, "first line %d", 1);
    devent(0, "second line %s", "two");
    devent(50, "filtered out");
    error("x");
    for (int i = 0; i < 1000; ++i)
        devent(0, "queued %d", i);
    shutdown_logs();
    event("after shutdown");
    return 0;
}

int Console()
{
    EnableForwardLogToConsole();
    util_init("events.log", "errors.log", "MA_M", nullptr);
    event("to standard output");
    error("to standard error");
    shutdown_logs();
    return 0;
}

int Crash()
{
    util_init("events.log", "errors.log", "MA_M", nullptr);
    util_set_se_translator(&seh_translator);
    devent(0, "before the crash");
    const int result = g_dividend / g_zero;
    std::printf("not reached %d\n", result);
    return 1;
}

// Whether the events file beside the program shows every part, waiting
// for the asynchronous writer and the monitors' periods.
bool WaitForEvents(std::initializer_list<const char*> parts)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline)
    {
        std::ifstream in("events.log");
        std::ostringstream text;
        text << in.rdbuf();
        bool all = true;
        for (const char* part : parts)
            all = all && text.str().find(part) != std::string::npos;
        if (all)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int Monitors()
{
    // The working folder becomes the program's, where mivo.ini is.
    init_logs("MA_M");
    MemTraceInit();
    MemTraceInit(); // already running: no second monitor
    TrafficTraceInit();
    if (!StartMonitorTimingThread(500))
        return 3;
    // The memory monitor's first cycle switches tracing on.
    if (!WaitForEvents({"Memory report:", "Traffic report:", "COUNTTIMINGS:"}))
        return 4;

    void* first = memTraceMalloc(100, "src/file.cpp", 10);
    void* second = memTraceMalloc(100, "src/file.cpp", 10);
    memTraceFree(first, "src/file.cpp", 11);
    TrafficTrace(17, 100, true);
    TrafficTrace(17, 50, true);
    TrafficTrace(3, 10, false);
    const std::int64_t thread = 140;
    StartTiming("Parse", 2, thread, false);
    StopTiming("Parse", 2, thread, false);
    UpdateTradeTiming(500000);
    UpdateTradeTiming(1500000);
    const bool reported = WaitForEvents(
        {"100 1 file.cpp:10", "I 17 ", "O 3 ", "Parse:p<2>threadId<140>", "Fast-trade timing:", "Slow-trade timing:"});

    StopMonitorTimingThread();
    MemTraceShutDown();
    TrafficTraceShutDown();
    memTraceFree(second, "src/file.cpp", 12);
    shutdown_logs();
    return reported ? 0 : 4;
}

} // namespace

int main(int argc, char** argv)
{
    ::umask(022);
    const char* scenario = argc > 1 ? argv[1] : "";
    if (std::strcmp(scenario, "basic") == 0)
        return Basic();
    if (std::strcmp(scenario, "console") == 0)
        return Console();
    if (std::strcmp(scenario, "crash") == 0)
        return Crash();
    if (std::strcmp(scenario, "monitors") == 0)
        return Monitors();
    std::fprintf(stderr, "unknown scenario '%s'\n", scenario);
    return 2;
}
