// A small program on libravek.so for the tests that need a process and a
// program folder of their own. The first argument names the scenario:
//
//   basic    util_init with names beside the program, events and errors,
//            shutdown_logs, then one more event that no file may get
//   console  the same with console forwarding switched on
//   crash    binds its logs, installs the crash handler and divides an
//            integer by zero

#include <ravek/crash.h>
#include <ravek/events.h>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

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
    std::fprintf(stderr, "unknown scenario '%s'\n", scenario);
    return 2;
}
