// The client program's start: bin/tarvel run until its log-on dialog is
// shown and drawn (TARVEL_QUIT_AT_LOGON=1 then cancels it, as a person
// would, and the program ends), beside its anchor, a minimal Qt Widgets
// program showing a dialog of the same make (bench/tarvel_anchor.cpp). Each
// iteration is one whole process: loading the program and its libraries,
// starting Qt, making the windows, and ending. Both run under Qt's
// offscreen platform and on an X server (an Xvfb of its own on the first
// display without a lock file, 1600x1000 in 24 bits, started once and
// stopped by its process id at the end); beside the time, each run's peak
// resident memory. Meant for the release build;
// run with --benchmark_enable_random_interleaving=true and repetitions so
// the program and its anchor take turns on a loaded machine.
#include <benchmark/benchmark.h>

#include "XServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace
{

// This process's environment without any display, plus the run's settings.
std::vector<std::string> ProgramEnvironment(bool onX, const std::string& display)
{
    static const char* const dropped[] = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "TARVEL_QUIT_AT_LOGON="};
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
    {
        const std::string entry = *e;
        if (std::none_of(std::begin(dropped), std::end(dropped),
                         [&entry](const char* name) { return entry.rfind(name, 0) == 0; }))
            env.push_back(entry);
    }
    if (onX)
    {
        env.push_back("DISPLAY=" + display);
        env.emplace_back("QT_QPA_PLATFORM=xcb");
    }
    else
    {
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
    }
    env.emplace_back("TARVEL_QUIT_AT_LOGON=1");
    return env;
}

// Argument 0: offscreen; 1: on the X server.
void RunToDialog(benchmark::State& state, const std::string& program, const char* name)
{
    const bool onX = state.range(0) != 0;
    std::string display;
    if (onX)
    {
        display = benchx::Xvfb().Display();
        if (display.empty())
        {
            state.SkipWithError("no X server (Xvfb) could be started");
            return;
        }
    }
    std::vector<std::string> env = ProgramEnvironment(onX, display);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = name;
    char* argv[] = {arg0.data(), nullptr};
    long peakKiB = 0;
    for (auto _ : state)
    {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        {
            state.SkipWithError(("cannot start " + program).c_str());
            break;
        }
        int status = 0;
        // The child's peak resident memory (its VmHWM when it ended).
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        {
            state.SkipWithError("the program did not end cleanly at its dialog");
            break;
        }
        peakKiB += usage.ru_maxrss;
    }
    state.counters["peak_MiB"] =
        benchmark::Counter(static_cast<double>(peakKiB) / 1024.0, benchmark::Counter::kAvgIterations);
}

void StartToLogOn(benchmark::State& state)
{
    RunToDialog(state, TARVEL_PROGRAM, "tarvel");
}
BENCHMARK(StartToLogOn)->ArgName("x")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The anchor: the minimal Qt program to its dialog, the same ways.
void MinimalQtToDialog(benchmark::State& state)
{
    RunToDialog(state, TARVEL_ANCHOR_PROGRAM, "tarvel_anchor");
}
BENCHMARK(MinimalQtToDialog)
    ->ArgName("x")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

} // namespace

BENCHMARK_MAIN();
