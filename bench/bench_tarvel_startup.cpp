// The client program's start: bin/tarvel run under Qt's offscreen platform
// until its log-on dialog is shown and drawn (TARVEL_QUIT_AT_LOGON=1 then
// cancels it, as a person would, and the program ends). Each iteration is one
// whole process: loading the program and its libraries, starting Qt, making
// the main window and the log-on dialog, and ending. Meant for the release
// build; the mark to beat is 2 s a start.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace
{

// The program's environment: this one with no display of any kind and the
// two settings the run needs.
std::vector<std::string> ProgramEnvironment()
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
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    env.emplace_back("TARVEL_QUIT_AT_LOGON=1");
    return env;
}

void StartToLogOn(benchmark::State& state)
{
    const std::string program = TARVEL_PROGRAM;
    std::vector<std::string> env = ProgramEnvironment();
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string name = "tarvel";
    char* argv[] = {name.data(), nullptr};
    for (auto _ : state)
    {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        {
            state.SkipWithError(("cannot start " + program).c_str());
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        {
            state.SkipWithError("the program did not end cleanly at its log-on dialog");
            break;
        }
    }
}
BENCHMARK(StartToLogOn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

BENCHMARK_MAIN();
