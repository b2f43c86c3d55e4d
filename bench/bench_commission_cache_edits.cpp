// A client's commission asked of the storage hub after 0, 1,000 and 10,000
// edits of General, each edit followed by one question on a context of its
// own (as the engine asks): every edit lets the hub's commission cache go,
// and the question after it reads a new one. The question's time and the
// memory the edits left in use (grown_MiB, the allocator's bytes in use
// after the edits less those before them) should stay flat across the
// three; resident_MiB is the process's, the freed blocks given back.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>

#include <optional>
#include <string>
#include <vector>

#include "Memory.h"
#include "ProcMemory.h"
#include "StorageHub.h"
#include "TIniSettingCacheClientComm.h"

namespace
{
// Commission rows of the library and of 200 clients.
std::string Library()
{
    std::string t = "[General]\nUseCommissionScale=0\n[Commission]\nBroker=0.3\nTQBR_TRADE=0.01\n";
    for (int i = 0; i < 200; ++i)
        t += "[clC" + std::to_string(i) + "]\nCommissionType=3\nTQBR_TRADE=0.0" + std::to_string(i % 89) + "\n";
    return t;
}

const std::vector<std::string> kGroups = {"TQBR"};

double Ask(DL::TStorageHub& hub)
{
    DL::TClientSettingsData context = hub.GetClientSettingsData("C7", 1, std::nullopt, 0);
    return hub.ClientCommSettings(context, "C7", "TQBR", kGroups, false)->m_tradeCommission;
}

constexpr double kMiB = 1024.0 * 1024.0;

// The bytes the allocator has handed out and not had back: jemalloc's
// count where the program runs on it (as the server does), else glibc's.
double InUseMiB()
{
    using Mallctl = int (*)(const char*, void*, std::size_t*, void*, std::size_t);
    static const auto mallctl = reinterpret_cast<Mallctl>(::dlsym(RTLD_DEFAULT, "mallctl"));
    if (mallctl == nullptr)
        return static_cast<double>(mallinfo2().uordblks) / kMiB;
    uint64_t epoch = 1;
    std::size_t size = sizeof(epoch);
    mallctl("epoch", &epoch, &size, &epoch, size);
    std::size_t allocated = 0;
    size = sizeof(allocated);
    if (mallctl("stats.allocated", &allocated, &size, nullptr, 0) != 0)
        return 0;
    return static_cast<double>(allocated) / kMiB;
}

double ResidentMiB()
{
    DL::GiveBackFreedMemory();
    return static_cast<double>(benchmem::ResidentBytes()) / kMiB;
}

void QueryAfterEdits(benchmark::State& state)
{
    DL::TStorageHub hub{Library()};
    Ask(hub);
    const double start = InUseMiB();
    for (int64_t edit = 0; edit < state.range(0); ++edit)
    {
        if (hub.SetCommissionScaleJumpToGlobal(edit % 2 == 0) != MDL_OK)
            state.SkipWithError("General was not edited");
        Ask(hub);
    }
    const double grown = InUseMiB() - start;
    for (auto _ : state)
        benchmark::DoNotOptimize(Ask(hub));
    state.counters["grown_MiB"] = grown;
    state.counters["resident_MiB"] = ResidentMiB();
}
} // namespace

BENCHMARK(QueryAfterEdits)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
