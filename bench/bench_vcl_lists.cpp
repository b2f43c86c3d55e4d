// The VCL surface's string lists and number texts at the sizes of the
// settings editor's libraries: tens of thousands of codes in sorted lists,
// and every number of a settings file through the float conversions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

namespace
{

// Times adds to and lookups in a sorted list, and number-to-text conversions with fixed and with
// regional settings. Codes supplies distinct texts of equal length, so for the counts used here
// their text order matches their numeric order: 0 gives CL100000 and 49999 gives CL149999.
// Shuffling uses a fixed seed, so repeated runs of one build insert in the same order.
std::vector<std::string> Codes(int count, bool ordered)
{
    std::vector<std::string> codes;
    codes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        codes.push_back("CL" + std::to_string(100000 + i));
    }
    if (!ordered)
    {
        std::mt19937 random(7);
        std::shuffle(codes.begin(), codes.end(), random);
    }
    return codes;
}

void AddToSortedList(benchmark::State& state, bool ordered)
{
    const std::vector<std::string> codes = Codes(static_cast<int>(state.range(0)), ordered);
    for (auto _ : state)
    {
        // A new list per iteration, so growth from empty and destruction are timed together with
        // the adds.
        vcl::TStringList list;
        list.SetSorted(true);
        for (const std::string& code : codes)
        {
            list.Add(code);
        }
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SortedAddShuffled(benchmark::State& state)
{
    AddToSortedList(state, false);
}
BENCHMARK(BM_SortedAddShuffled)->Arg(10000)->Arg(50000);

void BM_SortedAddInOrder(benchmark::State& state)
{
    AddToSortedList(state, true);
}
BENCHMARK(BM_SortedAddInOrder)->Arg(50000);

void BM_SortedFind(benchmark::State& state)
{
    const std::vector<std::string> codes = Codes(static_cast<int>(state.range(0)), false);
    vcl::TStringList list;
    list.SetSorted(true);
    for (const std::string& code : codes)
    {
        list.Add(code);
    }
    // The list is filled before the timed loop. The lookups walk the shuffled codes and wrap at
    // the end, so each one asks for a code that is present.
    std::size_t next = 0;
    for (auto _ : state)
    {
        int index = 0;
        benchmark::DoNotOptimize(list.Find(codes[next], index));
        next = (next + 1) % codes.size();
    }
}
BENCHMARK(BM_SortedFind)->Arg(50000);

void BM_FloatToStrAndBack(benchmark::State& state)
{
    // The separator is pinned to a point, so writing and reading back do not depend on the
    // machine's regional settings.
    const vcl::TFormatSettings point = []
    {
        vcl::TFormatSettings s = vcl::TFormatSettings::Create();
        s.DecimalSeparator = '.';
        return s;
    }();
    double value = 0.125;
    for (auto _ : state)
    {
        const std::string text = vcl::FloatToStr(value, point);
        benchmark::DoNotOptimize(vcl::StrToFloat(text, point));
        // The value moves on so that successive iterations convert different numbers: 0.125,
        // 1.495, 2.865.
        value += 1.37;
    }
}
BENCHMARK(BM_FloatToStrAndBack);

void BM_FloatToStrOnTheRegionalSettings(benchmark::State& state)
{
    double value = 0.125;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(vcl::FloatToStr(value));
        value += 1.37;
    }
}
BENCHMARK(BM_FloatToStrOnTheRegionalSettings);

} // namespace

BENCHMARK_MAIN();
