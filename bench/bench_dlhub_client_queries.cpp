// The partners-and-settle-codes admission of a deal over a library whose
// global allowed and prohibited settings hold N class items each (10 and
// 1,000): the admission of a deal listed in the middle should stay within
// 10 times its cost with 10 items, since it looks its class up rather than
// walking or copying the settings.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "StorageHub.h"

namespace
{
std::string Code(const char* prefix, int64_t i)
{
    return prefix + std::to_string(i);
}

std::string Library(int64_t items)
{
    std::string t = "[AllowedPartnersAndSettleCodes]\n";
    for (int64_t i = 0; i < items; ++i)
        t += Code("C", i) + ",SC1_TERM_30=" + Code("P", i) + "\n";
    t += "[ProhibitedPartnersAndSettleCodes]\n";
    for (int64_t i = 0; i < items; ++i)
        t += Code("C", i) + "=<ALL>\n";
    return t;
}

DL::TStorageHub& Hub(int64_t items)
{
    static std::map<int64_t, std::unique_ptr<DL::TStorageHub>> hubs;
    auto& hub = hubs[items];
    if (hub == nullptr)
        hub = std::make_unique<DL::TStorageHub>(Library(items));
    return *hub;
}

void BM_CheckPartnersAndSettleCodes(benchmark::State& state)
{
    DL::TStorageHub& hub = Hub(state.range(0));
    DL::TClientSettingsData context(std::nullopt, 0, "C9", 0);
    const std::string classCode = Code("C", state.range(0) / 2);
    const std::string partner = Code("P", state.range(0) / 2);
    // Both answers must be reached, or the lookups are not measured.
    if (!hub.CheckPartnersAndSettleCodes(context, classCode.c_str(), partner.c_str(), 'B', 7, "SC1", 0x80) ||
        hub.CheckPartnersAndSettleCodes(context, classCode.c_str(), "OTHER", 'B', 7, "SC1", 0x80))
        state.SkipWithError("the deal is not decided by its items");
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(
            hub.CheckPartnersAndSettleCodes(context, classCode.c_str(), partner.c_str(), 'B', 7, "SC1", 0x80));
        benchmark::DoNotOptimize(
            hub.CheckPartnersAndSettleCodes(context, classCode.c_str(), "OTHER", 'B', 7, "SC1", 0x80));
    }
}
} // namespace

BENCHMARK(BM_CheckPartnersAndSettleCodes)->Arg(10)->Arg(1000);
BENCHMARK_MAIN();
