// Ten log-ons in a row of the client program on one server, as a person
// starts it again and again: each iteration is one whole bin/tarvel process
// with both plug-ins, that shows its log-on
// dialog, gets the administrator's password (TARVEL_TEST_LOGON), connects,
// starts its plug-ins (their databases checked, the audit module announced,
// their start-up run) and then ends as by File > Exit
// (TARVEL_QUIT_WHEN_READY); offscreen, and on an X server of its own
// (bench/XServer.h). Each must stay within 1.5 times the first: a
// log-on never waits for the session before it. Beside the times, the
// highest peak resident memory of a log-on, and the same of the minimal Qt
// program of the start-up benchmark beside it.
//
// Needs a running hestor and a client folder: bench/tarvel_logons.sh lays
// out both on the tests' database cluster and runs this program with
//   TARVEL_BENCH_PROGRAM  the folder of tarvel, its libraries and Tarvel.ini
//   TARVEL_BENCH_PASSWORD the administrator's password file
#include <benchmark/benchmark.h>

#include "XServer.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace
{

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// This environment with no display but the run's (the X server's, or
// none: offscreen) and the settings of one log-on (none for the anchor).
std::vector<std::string> ProgramEnvironment(const std::string& password, const std::string& display)
{
    static const char* const dropped[] = {
        "DISPLAY=",           "WAYLAND_DISPLAY=",        "QT_QPA_PLATFORM=",   "TARVEL_QUIT_AT_LOGON=",
        "TARVEL_TEST_LOGON=", "TARVEL_QUIT_WHEN_READY=", "TARVEL_TEST_REPORT="};
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
    {
        const std::string entry = *e;
        if (std::none_of(std::begin(dropped), std::end(dropped),
                         [&entry](const char* name) { return entry.rfind(name, 0) == 0; }))
            env.push_back(entry);
    }
    if (display.empty())
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
    else
    {
        env.push_back("DISPLAY=" + display);
        env.emplace_back("QT_QPA_PLATFORM=xcb");
    }
    if (!password.empty())
    {
        env.emplace_back("TARVEL_TEST_LOGON=" + password);
        env.emplace_back("TARVEL_QUIT_WHEN_READY=1");
    }
    return env;
}

// Argument 0: offscreen (display empty); 1: on the X server. False, the
// run skipped, when no X server could be started.
bool RunDisplay(benchmark::State& state, std::string& display)
{
    display.clear();
    if (state.range(0) == 0)
        return true;
    display = benchx::Xvfb().Display();
    if (display.empty())
        state.SkipWithError("no X server (Xvfb) could be started");
    return !display.empty();
}

void LogOnSeries(benchmark::State& state)
{
    const std::string folder = Env("TARVEL_BENCH_PROGRAM");
    const std::string password = Env("TARVEL_BENCH_PASSWORD");
    if (folder.empty() || password.empty())
    {
        state.SkipWithError("runs under bench/tarvel_logons.sh (TARVEL_BENCH_PROGRAM, TARVEL_BENCH_PASSWORD)");
        return;
    }
    std::string display;
    if (!RunDisplay(state, display))
        return;
    const std::string program = folder + "/tarvel";
    std::vector<std::string> env = ProgramEnvironment(password, display);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string name = "tarvel";
    char* argv[] = {name.data(), nullptr};
    double first = 0;
    double slowest = 0;
    int count = 0;
    long peakKiB = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        {
            state.SkipWithError(("cannot start " + program).c_str());
            break;
        }
        int status = 0;
        // The log-on's peak resident memory (its VmHWM when it ended).
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        {
            state.SkipWithError("the program did not log on and end cleanly (see tarvel.log beside it)");
            break;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        peakKiB = std::max(peakKiB, static_cast<long>(usage.ru_maxrss));
        std::fprintf(stderr, "log-on %d: %.2f s\n", count + 1, seconds);
        if (count++ == 0)
            first = seconds;
        else
            slowest = std::max(slowest, seconds);
    }
    state.counters["first_s"] = first;
    state.counters["slowest_later_s"] = slowest;
    state.counters["slowest_to_first"] = first > 0 ? slowest / first : 0;
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}
BENCHMARK(LogOnSeries)->ArgName("x")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The anchor of the log-on's memory: the minimal Qt program of the start-up
// benchmark (bench/tarvel_anchor.cpp) to its dialog, the same ways as the
// log-ons, with its peak resident memory.
void MinimalQtToDialog(benchmark::State& state)
{
    std::string display;
    if (!RunDisplay(state, display))
        return;
    std::vector<std::string> env = ProgramEnvironment("", display);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string name = "tarvel_anchor";
    char* argv[] = {name.data(), nullptr};
    long peakKiB = 0;
    for (auto _ : state)
    {
        pid_t pid = 0;
        if (posix_spawn(&pid, TARVEL_ANCHOR_PROGRAM, nullptr, nullptr, argv, envp.data()) != 0)
        {
            state.SkipWithError("cannot start " TARVEL_ANCHOR_PROGRAM);
            break;
        }
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        {
            state.SkipWithError("the anchor did not end cleanly at its dialog");
            break;
        }
        peakKiB = std::max(peakKiB, static_cast<long>(usage.ru_maxrss));
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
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
