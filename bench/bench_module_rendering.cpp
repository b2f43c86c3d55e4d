// The dealer-library module's text of a library beside its load of the
// same text: a plain library of 50 MB and one of 500,000 client sections,
// each loaded as a firm's library, rendered from the loaded library (what
// a table store and the full settings hand out), and stored whole (read,
// built, rendered and put in order, as a library text sent to the server
// is). The rendering should take at most twice the load, and the load's
// and the store's peaks should rise at most three times the text above
// where they started (peak_x_text). Run it on the release build, which
// allocates as the server does.
#include "FirmManager.h"
#include "ProcMemory.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace
{
const char kFirm[] = "BENCH";

// Sections of numbered keys, about 50 MB.
const std::string& PlainLibrary()
{
    static const std::string text = []
    {
        constexpr std::size_t bytes = 50 * 1000 * 1000;
        std::string t;
        t.reserve(bytes + 64);
        for (int section = 0; t.size() < bytes; ++section)
        {
            t += "[Client_" + std::to_string(section) + "]\n";
            for (int key = 0; key < 40 && t.size() < bytes; ++key)
                t += "Key" + std::to_string(key) + "=" + std::to_string(section * 1000 + key) + "\n";
        }
        return t;
    }();
    return text;
}

// 500,000 clients with commission, margin and order settings of their own.
const std::string& ClientLibrary()
{
    static const std::string text = []
    {
        std::string t = "[General]\nUseCommissionScale=1\n[CommissionScale]\n0=0.1\n1000000=0.05\n";
        for (int i = 0; i < 500000; ++i)
        {
            const std::string client = "C" + std::to_string(i);
            t += "[cl" + client + "]\nCommissionType=" + std::to_string(1 + i % 3) + "\nBroker=0." +
                 std::to_string(i % 997) + "\nTradeCommission=0.0" + std::to_string(i % 89) +
                 "\nRestrictOpenSecurity=SBER,GAZP\n";
        }
        return t;
    }();
    return text;
}

void Counters(benchmark::State& state, const std::string& text, double start)
{
    const double peak = benchmem::StatusBytes("/proc/self/status", "VmHWM");
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["peak_x_text"] = (peak - start) / static_cast<double>(text.size());
}

// The peak from here on.
double ResetPeak()
{
    MDL_GiveBackFreedMemory();
    std::ofstream("/proc/self/clear_refs") << "5";
    return benchmem::StatusBytes("/proc/self/status", "VmRSS");
}

void Load(benchmark::State& state, const std::string& (*library)())
{
    const std::string& text = library();
    double start = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        start = ResetPeak();
        state.ResumeTiming();
        if (MDL_LoadSettingsForFirmFromText(kFirm, text) != MDL_OK)
            state.SkipWithError("the library did not load");
        state.PauseTiming();
        Counters(state, text, start);
        MDL_FinishWorkWithFirm(kFirm);
        state.ResumeTiming();
    }
}

void Render(benchmark::State& state, const std::string& (*library)())
{
    const std::string& text = library();
    if (MDL_LoadSettingsForFirmFromText(kFirm, text) != MDL_OK)
        state.SkipWithError("the library did not load");
    double start = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        start = ResetPeak();
        state.ResumeTiming();
        char* rendered = nullptr;
        if (MDL_SaveSettingsToMemory(kFirm, &rendered) != MDL_OK)
            state.SkipWithError("the library did not render");
        void* holder = rendered;
        MDL_FreeMemory(kFirm, &holder);
        state.PauseTiming();
        Counters(state, text, start);
        state.ResumeTiming();
    }
    MDL_FinishWorkWithFirm(kFirm);
}

void Store(benchmark::State& state, const std::string& (*library)())
{
    const std::string& text = library();
    double start = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::string copy = text;
        start = ResetPeak();
        state.ResumeTiming();
        if (MDL_NormaliseSettingsText(copy) != MDL_OK)
            state.SkipWithError("the library was not stored");
        state.PauseTiming();
        Counters(state, text, start);
        state.ResumeTiming();
    }
}

} // namespace

// The library is made at the first run that needs it, outside the timing.
BENCHMARK_CAPTURE(Load, 50MB, PlainLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Render, 50MB, PlainLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Store, 50MB, PlainLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Load, 500000Clients, ClientLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Render, 500000Clients, ClientLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Store, 500000Clients, ClientLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
