// The settings editor's whole-file reader on generated libraries of 100,000
// and 300,000 clients, each with its general, margin and commission-scale
// sections and two limit-kind sections, the sections in order and shuffled:
// the time of a load (the text into the in-memory file, then into the
// model) and the peak memory it reaches. A shuffled file should load within
// twice the sorted one's time, and 300,000 clients within 3.5 times
// 100,000's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ProcMemory.h"
#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"
#include "reader/ReadOptDealer.h"

namespace
{

using namespace scrivel;

std::string ClientCode(int i)
{
    return "C" + std::to_string(1000000 + i);
}

// The library's lines, one section a block; shuffled blocks when asked.
std::vector<std::string> Library(int clients, bool shuffled)
{
    std::vector<std::string> blocks;
    blocks.reserve(static_cast<std::size_t>(clients) * 5 + 1);
    blocks.push_back("[GENERAL]\nUseCommissionScale=1\nLimitKinds=0,1,2\n");
    for (int i = 0; i < clients; ++i)
    {
        const std::string code = ClientCode(i);
        blocks.push_back("[cl" + code + "]\nCommissionType=1\nBrokerCommission=0.1\nTQBR_SECURITY=SBER, GAZP\n");
        blocks.push_back("[cl" + code + "_Margin]\nRstrNMBuy=1\nMinMargin=0.25\nLimitKinds=1,2\n");
        blocks.push_back("[cl" + code + "_CommissionScale]\n100=1\n1000=0.5\nMinValue=10\n");
        blocks.push_back("[cl" + code + "_Margin_LimitKind_1]\nRstrNMBuy=0\nMinMargin=0.5\n");
        blocks.push_back("[cl" + code + "_Margin_LimitKind_2]\nRstrNMBuy=0\nMinMargin=0.75\n");
    }
    if (shuffled)
    {
        std::mt19937 random(20261229);
        std::shuffle(blocks.begin(), blocks.end(), random);
    }
    return blocks;
}

void BM_ReadOptDealer(benchmark::State& state)
{
    const int clients = static_cast<int>(state.range(0));
    const bool shuffled = state.range(1) != 0;
    vcl::TStringList lines;
    {
        std::string text;
        for (const std::string& block : Library(clients, shuffled))
        {
            text += block;
        }
        lines.SetText(text);
    }
    double peak = 0;
    for (auto _ : state)
    {
        benchmem::ResetPeak();
        auto ini = std::make_unique<TMemIniFileEx>("");
        ini->ParseLines(lines);
        auto dealer = std::make_unique<TOptDealer>();
        AnsiString limitKinds;
        const std::vector<AnsiString> rows = ReadOptDealer(*ini, *dealer, limitKinds);
        benchmark::DoNotOptimize(rows.data());
        if (dealer->ClientMargins.size() != static_cast<std::size_t>(clients))
        {
            state.SkipWithError("the clients' margins did not read");
        }
        peak = std::max(peak, benchmem::StatusBytes("/proc/self/status", "VmHWM"));
        state.PauseTiming();
        dealer.reset();
        ini.reset();
        state.ResumeTiming();
    }
    state.counters["clients"] = clients;
    state.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
}

BENCHMARK(BM_ReadOptDealer)
    ->ArgNames({"clients", "shuffled"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({300000, 0})
    ->Args({300000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

BENCHMARK_MAIN();
