// The derivatives client codes of a dealer library's settings file: the
// "ChangeFutClientCodes_" sections of 10 firms with 20,000 codes each, read
// into each firm's code index of 1,000,003 buckets and written back into a
// new settings file. Time per read and write, and the process's peak memory
// (an index's bucket array costs one pointer per empty bucket).
#include "ProcMemory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "model/CodeLists.h"
#include "text/MemIniFile.h"

namespace
{
constexpr int kFirms = 10;
constexpr int kCodesPerFirm = 20000;

std::unique_ptr<scrivel::TMemIniFileEx> SettingsFile()
{
    vcl::TStringList lines;
    for (int firm = 0; firm < kFirms; ++firm)
    {
        char section[64];
        std::snprintf(section, sizeof section, "[ChangeFutClientCodes_F%02d]", firm);
        lines.Add(section);
        lines.Add("Firm=F" + std::to_string(firm));
        for (int n = 0; n < kCodesPerFirm; ++n)
        {
            char line[64];
            std::snprintf(line, sizeof line, "C%02d%06d=T%02d%06d, S%06d", firm, n, firm, n, n);
            lines.Add(line);
        }
    }
    auto ini = std::make_unique<scrivel::TMemIniFileEx>("");
    ini->ParseLines(lines);
    return ini;
}

void BM_ReadAndWriteFirmCodes(benchmark::State& state)
{
    const auto ini = SettingsFile();
    benchmem::ResetPeak();
    const double before = benchmem::StatusBytes("/proc/self/status", "VmHWM");
    for (auto _ : state)
    {
        scrivel::TOwnedList<scrivel::TFutFirmEntry> firms;
        for (int firm = 0; firm < kFirms; ++firm)
        {
            char section[64];
            std::snprintf(section, sizeof section, "ChangeFutClientCodes_F%02d", firm);
            firms.push_back(scrivel::NewFutFirmEntry(section + 21));
            scrivel::ReadFutClientCodes(section, firms.back()->codes, *ini);
        }
        scrivel::TMemIniFileEx out("");
        for (const auto& firm : firms)
        {
            scrivel::WriteFutClientCodesIndex(out, "ChangeFutClientCodes_" + firm->code, firm->codes);
        }
        benchmark::DoNotOptimize(out);
    }
    state.counters["codes"] = kFirms * kCodesPerFirm;
    state.counters["peak_MiB"] = (benchmem::StatusBytes("/proc/self/status", "VmHWM") - before) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ReadAndWriteFirmCodes)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

BENCHMARK_MAIN();
