// Ten log-ons in a row on one server, as a person starts the client
// program again and again: each iteration is one client process that
// connects, logs on with its password, announces its plug-in to the main
// database module ("Init") and ends, cleanly (argument 0) or killed
// (argument 1). Each log-on must stay within
// 1.5 times the first: a log-on never waits for the session before it.
//
// Needs the throwaway database cluster of the tests:
//   scripts/pgcluster.sh start build/bench-pg && scripts/pgcluster.sh load build/bench-pg
//   HESTOR_PG_INFO=build/bench-pg/cluster.env build/bench/bench_logon_series
//   scripts/pgcluster.sh stop build/bench-pg
// The program folder with hestor and the module is the build's bin/; the
// client is the tests' dispatch client.
#include "ServerFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

using namespace vanmoortest;

namespace
{
class Environment : public ServerFixture
{
public:
    Environment() : ServerFixture("bench")
    {
        AddUser(10, "q");
        AddLogin(10, "main", "pw");
        StartServer();
        KeepDrainingServer();
    }
    void TestBody() override {}

    // One client process logged on and announced, as the program does it.
    std::unique_ptr<Child> LogOn() { return DispatchClientInEnglish(PasswordSettings(), "main", "pw", number); }

    int number = 1;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

void LogOnSeries(benchmark::State& state)
{
    Environment& env = Env();
    double first = 0;
    double slowest = 0;
    int count = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<Child> client = env.LogOn();
        if (!client)
        {
            state.SkipWithError("the client could not log on");
            break;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (count++ == 0)
            first = seconds;
        else if (seconds > slowest)
            slowest = seconds;
        // The program ends cleanly (0) or is killed (1), as after a crash:
        // either way the next log-on must not wait for this session.
        if (state.range(0) == 0)
        {
            client->Send("quit");
            client->Wait();
        }
        client.reset();
    }
    state.counters["first_s"] = first;
    state.counters["slowest_later_s"] = slowest;
    state.counters["slowest_to_first"] = first > 0 ? slowest / first : 0;
}
BENCHMARK(LogOnSeries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

BENCHMARK_MAIN();
