// The main of a benchmark program whose fixtures outlive the runs: the runs
// as Google Benchmark makes them (an unknown argument ends the program with
// 1), then the fixtures taken down (a server session, a peer, a folder).
#pragma once

#include <benchmark/benchmark.h>

namespace benchmain
{
template <class TearDown>
int RunThenTearDown(int argc, char** argv, TearDown tearDown)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tearDown();
    return 0;
}
} // namespace benchmain
