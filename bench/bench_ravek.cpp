// Cost of composing log records, and of records below the debug level.

#include <ravek/events.h>

#include <benchmark/benchmark.h>

#include <string>

namespace
{

void BM_DeventFilteredOut(benchmark::State& state)
{
    // The record asks for level 100 and the level is 0, so the loop times a call whose record is
    // dropped.
    SetDebugLevel(0);
    for (auto _ : state)
        devent(100, "request %d from %s took %d ms", 42, "127.0.0.1", 7);
}
BENCHMARK(BM_DeventFilteredOut);

void BM_DeventComposed(benchmark::State& state)
{
    SetDebugLevel(100);
    util_set_mark("MA7001");
    for (auto _ : state)
        devent(100, "request %d from %s took %d ms", 42, "127.0.0.1", 7);
    // The level outlives this function, so it goes back to 0 for whatever runs next.
    SetDebugLevel(0);
}
BENCHMARK(BM_DeventComposed);

void BM_EventLongText(benchmark::State& state)
{
    const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    util_set_mark("MA_M");
    for (auto _ : state)
        event("%s", text.c_str());
    // Counts the text alone, 1024 bytes a pass for Arg(1024), without anything event adds around
    // it.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventLongText)->Arg(64)->Arg(1024)->Arg(3000);

void BM_ErrorComposed(benchmark::State& state)
{
    util_set_mark("MA_M");
    for (auto _ : state)
        error("cannot open %s", "/var/lib/hestor/data.txt");
}
BENCHMARK(BM_ErrorComposed);

} // namespace

BENCHMARK_MAIN();
