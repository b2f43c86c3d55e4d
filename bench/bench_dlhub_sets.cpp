// The sets with dependent prices of the storage hub as the library grows,
// and the engine's questions on a client context it keeps: a set getter of
// a library with 200 sets of 100 instruments each should stay within 3
// times its cost with one such set, since it reads the one set asked for
// rather than a copy of them all; a question on a context whose records
// the hub has resolved before should cost at most a fifth of the same
// question on a fresh context.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "StorageHub.h"

namespace
{
constexpr int kInstruments = 100;

std::string Library(int64_t sets)
{
    std::string text = "[General]\nLimitKinds=0\nUseSetsForNonTemplateClients=1\nThresMarginCoeff=50\n";
    for (int64_t s = 0; s < sets; ++s)
    {
        const std::string set = std::to_string(1000 + s);
        text += "[SetOfInstruments_S" + set + "]\nBaseIndicator=B" + set + "\nThresMarginCoeff=20\n";
        for (int i = 0; i < kInstruments; ++i)
            text += "I" + set + "_" + std::to_string(i) + "=RelativeRiskRate<0.5>,DependencyTrend<1>\n";
    }
    // Clients of a margin template, so that a fresh context has a template
    // and its records to find.
    text += "[clT1_Margin_Template]\nClients=";
    for (int c = 0; c < 1000; ++c)
        text += (c == 0 ? "C" : ",C") + std::to_string(c);
    text += "\nFuturesDiscountFromCollateralAmount=1\n";
    return text;
}

DL::TStorageHub& Hub(int64_t sets)
{
    static std::map<int64_t, std::unique_ptr<DL::TStorageHub>> hubs;
    auto& hub = hubs[sets];
    if (hub == nullptr)
        hub = std::make_unique<DL::TStorageHub>(Library(sets));
    return *hub;
}

enum Getter : int64_t
{
    kCoefficient = 0,
    kMembers = 1,
};

void BM_SetGetter(benchmark::State& state)
{
    const int64_t getter = state.range(0);
    const int64_t sets = state.range(1);
    DL::TStorageHub& hub = Hub(sets);
    // A set in the middle of the library.
    const std::string name = "S" + std::to_string(1000 + sets / 2);
    for (auto _ : state)
    {
        if (getter == kCoefficient)
        {
            double coefficient = 0;
            if (hub.GetThresMarginCoeffFromSetWithDependentPricesGlobal(name.c_str(), &coefficient) != MDL_OK)
            {
                state.SkipWithError("the coefficient was not found");
                break;
            }
            benchmark::DoNotOptimize(coefficient);
        }
        else
        {
            MDL_Array<MDL_InstrumentOfDependentSet>* members = nullptr;
            if (hub.GetInstrumentListFromSetWithDependentPricesGlobal(name.c_str(), &members) != MDL_OK)
            {
                state.SkipWithError("the members were not found");
                break;
            }
            void* holder = members;
            hub.FreeMemory(&holder);
        }
    }
}

void BM_QueryOnAClientContext(benchmark::State& state)
{
    const bool reused = state.range(0) != 0;
    DL::TStorageHub& hub = Hub(1);
    const DL::TClientSettingsData blank(std::nullopt, -1, "C500", 0);
    DL::TClientSettingsData kept = blank;
    benchmark::DoNotOptimize(hub.GetEffectiveFuturesDiscountFromCollateralAmount(kept));
    for (auto _ : state)
    {
        if (reused)
        {
            benchmark::DoNotOptimize(hub.GetEffectiveFuturesDiscountFromCollateralAmount(kept));
        }
        else
        {
            DL::TClientSettingsData fresh = blank;
            benchmark::DoNotOptimize(hub.GetEffectiveFuturesDiscountFromCollateralAmount(fresh));
        }
    }
}
} // namespace

BENCHMARK(BM_SetGetter)
    ->ArgsProduct({{kCoefficient, kMembers}, {1, 200}})
    ->ArgNames({"getter", "sets"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryOnAClientContext)->Arg(0)->Arg(1)->ArgName("reused")->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
