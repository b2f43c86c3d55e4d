// The settings normaliser on a synthetic library of about 4 MB: 5,000
// sections and 100,000 keys, 10,000 of them in user and limit-kind
// sections. Ordering should stay within 20 times reading plus writing.
#include <benchmark/benchmark.h>

#include <string>

#include "SettingsNormalizer.h"

namespace
{
const std::string& syntheticLibrary()
{
    static const std::string text = []
    {
        std::string t;
        const char* kinds[] = {"Commission", "clC%d_Margin_Template_LimitKind_%d", "SetOfInstruments_S%d", "cl%d",
                               "PortfolioRiskConfig_%d"};
        char name[128];
        int keysWritten = 0;
        // 1,000 user and limit-kind sections of 10 keys each.
        for (int s = 0; s < 1000; ++s)
        {
            if (s % 2 == 0)
            {
                std::snprintf(name, sizeof name, "u%d", 4999 - s);
            }
            else
            {
                std::snprintf(name, sizeof name, "clT%d_Margin_LimitKind_%d", s % 97, s % 7);
            }
            t += "[" + std::string(name) + "]\n";
            for (int k = 0; k < 10; ++k, ++keysWritten)
            {
                t += "Commission" + std::to_string(9 - k) + "=value_with_some_length_" + std::to_string(k) + "\n";
            }
        }
        // 4,000 further sections, 22.5 keys each on average.
        for (int s = 0; s < 4000; ++s)
        {
            std::snprintf(name, sizeof name, kinds[s % 5], s, s % 5);
            t += "[" + std::string(name) + "]\n";
            const int keys = s % 2 == 0 ? 22 : 23;
            for (int k = 0; k < keys && keysWritten < 100000; ++k, ++keysWritten)
            {
                t += (k % 3 == 0 ? std::to_string(1000 - k) : "RepoBroker_" + std::to_string(50 - k) + "_DISC") + "=" +
                     std::string(28, 'v') + "\n";
            }
        }
        return t;
    }();
    return text;
}

void BM_ReadWrite(benchmark::State& state)
{
    const std::string& text = syntheticLibrary();
    for (auto _ : state)
    {
        SettingsNormalizer n;
        n.ReadFrom(text);
        std::string out;
        n.WriteTo(out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_ReadNormalizeWrite(benchmark::State& state)
{
    const std::string& text = syntheticLibrary();
    for (auto _ : state)
    {
        SettingsNormalizer n;
        n.ReadFrom(text);
        n.Normalize();
        std::string out;
        n.WriteTo(out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
} // namespace

BENCHMARK(BM_ReadWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNormalizeWrite)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
