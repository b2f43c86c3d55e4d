// Costs of the alert: building a reply field by field, reading it back,
// compressing it and inflating it.
#include "Alert.h"
#include "ZAlert.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

// A reply of rows: each an id, a name, a price and a flag.
CAlert buildRows(int rows)
{
    CAlert a;
    for (int i = 0; i < rows; ++i)
        a << i << std::string("instrument ") + std::to_string(i % 500) << 100.25 + i << (i % 3 == 0);
    return a;
}

void BM_AlertBuild(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        CAlert a = buildRows(rows);
        benchmark::DoNotOptimize(a.get_data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_AlertBuild)->Arg(100)->Arg(10000)->Arg(200000);

void BM_AlertRead(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const CAlert source = buildRows(rows);
    for (auto _ : state)
    {
        CAlert a(source.get_data(), source.get_size());
        int id = 0;
        std::string name;
        double price = 0;
        bool flag = false;
        while (!a.empty())
            a >> id >> name >> price >> flag;
        benchmark::DoNotOptimize(price);
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetBytesProcessed(state.iterations() * source.get_size());
}
BENCHMARK(BM_AlertRead)->Arg(100)->Arg(10000)->Arg(200000);

void BM_AlertDeflate(benchmark::State& state)
{
    const CAlert source = buildRows(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        CAlert a(source.get_data(), source.get_size());
        unsigned char flags = 0;
        ZAlert::Deflate(a, flags);
        benchmark::DoNotOptimize(flags);
    }
    state.SetBytesProcessed(state.iterations() * source.get_size());
}
BENCHMARK(BM_AlertDeflate)->Arg(100)->Arg(10000)->Arg(200000);

void BM_AlertInflate(benchmark::State& state)
{
    CAlert compressed = buildRows(static_cast<int>(state.range(0)));
    const unsigned original = compressed.get_size();
    unsigned char flags = 0;
    ZAlert::Deflate(compressed, flags);
    for (auto _ : state)
    {
        CAlert a(compressed.get_data(), compressed.get_size());
        unsigned char f = flags;
        ZAlert::Inflate(a, f);
        benchmark::DoNotOptimize(a.get_data());
    }
    state.SetBytesProcessed(state.iterations() * original);
}
BENCHMARK(BM_AlertInflate)->Arg(100)->Arg(10000)->Arg(200000);

} // namespace

BENCHMARK_MAIN();
