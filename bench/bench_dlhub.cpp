// The storage hub on generated libraries of 1,000 and 10,000 clients, each
// with a client section and a margin section, and 500 templates of each
// kind: building the hub against the settings reader alone on the same
// text, and saving the library. A load should stay within 4 times the
// reader, and load and save at 10,000 clients within 12 times those at
// 1,000.
#include <benchmark/benchmark.h>

#include <string>

#include "StorageHub.h"
#include "TIniParser.h"

namespace
{
std::string GeneratedLibrary(int clients)
{
    std::string t = "[General]\nLimitKinds=0,1,2\nThresMarginCoeff=50\nMAINMARGINCLASSES=TQBR,EQBR\n"
                    "[Commission]\nVAT=20\n[CounterpartyLimits]\nP1=1,2\n";
    for (int i = 0; i < 500; ++i)
    {
        const std::string n = std::to_string(i);
        t += "[clT" + n + "_Client_Template]\nCLIENTS=C" + n + ",C" + std::to_string(i + 500) + "\n";
        t += "[clM" + n + "_Margin_Template]\nLimitKinds=0,1\nTQBR=SBER,GAZP\nBaseDiscCoeff=0.5\n";
        t += "[clR" + n + "_Restriction_Template]\nSecurityRestricted=SBER\n";
    }
    for (int i = 0; i < clients; ++i)
    {
        const std::string n = std::to_string(i);
        t += "[clC" + n + "]\nRestrictOpenSecurity=SBER\nAllowedPartners=P1,P2\n";
        t += "[clC" + n + "_Margin]\nTQBR=SBER,GAZP,LKOH\nSBER_DISC=0.1,0.2\nUseSecurityDiscounts=1\n";
        t += "[clC" + n + "_Margin_LimitKind_1]\nEQBR=SBER\n";
    }
    return t;
}

const std::string& Library(int clients)
{
    static const std::string small = GeneratedLibrary(1000);
    static const std::string large = GeneratedLibrary(10000);
    return clients == 1000 ? small : large;
}

void BM_ReaderAlone(benchmark::State& state)
{
    const std::string& text = Library(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        TIniParser reader;
        reader.InitFromText(text, ';');
        benchmark::DoNotOptimize(reader.GetSections().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_HubLoad(benchmark::State& state)
{
    const std::string& text = Library(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        DL::TStorageHub hub(text);
        benchmark::DoNotOptimize(hub.GetThresMarginCoeff());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_HubSave(benchmark::State& state)
{
    DL::TStorageHub hub(Library(static_cast<int>(state.range(0))));
    for (auto _ : state)
    {
        std::string saved;
        hub.RenderLibrary(saved);
        benchmark::DoNotOptimize(saved);
    }
}
} // namespace

BENCHMARK(BM_ReaderAlone)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubSave)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
