// The settings writer on libraries of 10,000, 100,000 and 300,000 clients: each
// client with its general settings, a list of allowed securities, a base
// margin record and a limit-kind record that differs from it, a credit lag;
// 1,000 templates of 50 clients each. WriteOptDealer into an empty file
// object, then UpdateFile to a temporary file; the peak resident memory of
// a run beside its time. 300,000 clients should take at most 3.5 times as
// long as 100,000. The save of a library read from its file beside it: the
// library unchanged (the writer's text is the file's) and with one setting
// changed (the file is read once more to give back its lines as read).
// The save of a library whose settle-date restrictions the file spells
// otherwise than the writer (a blank after each comma of the classes), 1,000
// to 8,000 lines, another setting changed: each of those lines goes back as
// the file has it; a doubling of the lines should at most double the time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "ProcMemory.h"
#include "model/ClientIndex.h"
#include "model/DealerEditorTypes.h"
#include "reader/ReadOptDealer.h"
#include "text/MemIniFile.h"
#include "writer/LinesAsRead.h"
#include "writer/WriteOptDealer.h"

namespace
{

using namespace scrivel;

std::string ClientCode(int i)
{
    return "CL" + std::to_string(1000000 + i);
}

std::unique_ptr<TOptDealer> NewLibrary(int clients)
{
    auto dealer = std::make_unique<TOptDealer>();
    dealer->SetDefaults();
    dealer->LimitKinds = "0,1";
    const auto buckets = static_cast<std::uint32_t>(clients);
    dealer->FastClientGeneral = std::make_unique<TFastDEClientGeneral>(buckets);
    dealer->FastTemplateGeneral = std::make_unique<TFastDEClientGeneral>(4096);
    dealer->FastClientMarginLimitKind = std::make_unique<TFastDEClientMarginLimitKind>(buckets);
    // Codes in the order the reader gives them: the file's.
    for (int i = 0; i < clients; ++i)
    {
        const std::string code = ClientCode(i);
        TDEClient* client = NewGeneralClient(code, false);
        client->CommissionType = 4;
        client->BrokerCommission = 0.05 + i % 7 * 0.01;
        client->TradeCommission = 1.5;
        auto security = std::make_unique<TAllowedSecurity>();
        security->classCode = "TQBR";
        security->list = "SBER, GAZP, LKOH";
        client->Security.push_back(std::move(security));
        dealer->FastClientGeneral->Add(client);

        TDEClientMargin* margin = NewClientMargin(code, 0);
        margin->MinMargin = 0.3;
        margin->LimitKinds = "0,1";
        dealer->ClientMargins.emplace_back(margin);
        TDEClientMargin* kind = NewClientMargin(code, 1);
        kind->MinMargin = 0.4;
        dealer->FastClientMarginLimitKind->FindOrAdd(code, 1)->rows.Add(kind);

        auto lag = std::make_unique<TClientValue>();
        lag->code = code;
        lag->value = 2;
        dealer->ClientLag.push_back(std::move(lag));
    }
    for (int t = 0; t < 1000; ++t)
    {
        TDEClient* templ = NewGeneralClient("T" + std::to_string(t), false);
        for (int c = 0; c < 50; ++c)
        {
            ClientListOf(*templ).Add(ClientCode((t * 50 + c) % clients));
        }
        dealer->FastTemplateGeneral->Add(templ);
    }
    return dealer;
}

void BM_WriteOptDealer(benchmark::State& state)
{
    const auto dealer = NewLibrary(static_cast<int>(state.range(0)));
    const std::string path = "/tmp/bench_scrivel_writer." + std::to_string(getpid()) + ".ini";
    const vcl::TStringList classes;
    double peak = 0;
    for (auto _ : state)
    {
        // As the save step does: the old file goes first, the object starts
        // empty.
        std::remove(path.c_str());
        benchmem::ResetPeak();
        TMemIniFileEx file(path);
        WriteOptDealer(file, *dealer, classes);
        file.UpdateFile();
        peak = benchmem::StatusBytes("/proc/self/status", "VmHWM");
    }
    std::remove(path.c_str());
    state.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
}

BENCHMARK(BM_WriteOptDealer)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SaveOverLibrary(benchmark::State& state)
{
    const auto dealer = NewLibrary(static_cast<int>(state.range(0)));
    const std::string path = "/tmp/bench_scrivel_save." + std::to_string(getpid()) + ".ini";
    const vcl::TStringList classes;
    std::string fileText;
    {
        TMemIniFileEx file("");
        WriteOptDealer(file, *dealer, classes);
        vcl::TStringList lines;
        file.BuildLines(lines);
        fileText = lines.Text();
    }
    if (state.range(1) != 0)
    {
        dealer->CheckUser = !dealer->CheckUser;
    }
    double peak = 0;
    for (auto _ : state)
    {
        std::remove(path.c_str());
        benchmem::ResetPeak();
        TMemIniFileEx file(path);
        WriteOptDealerOverFile(file, *dealer, classes, fileText);
        file.UpdateFile();
        peak = benchmem::StatusBytes("/proc/self/status", "VmHWM");
    }
    std::remove(path.c_str());
    state.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
    state.counters["text_MiB"] = static_cast<double>(fileText.size()) / (1024.0 * 1024.0);
}

BENCHMARK(BM_SaveOverLibrary)
    ->ArgsProduct({{100000, 300000}, {0, 1}})
    ->ArgNames({"clients", "changed"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_SaveOverRestrictionLines(benchmark::State& state)
{
    std::string fileText = "[GENERAL]\n[MaxSettleDateByAssetType]\n";
    for (int i = 0; i < state.range(0); ++i)
    {
        fileText +=
            "ClassList_C" + std::to_string(100000 + i) + ", TQBR_AssetType_SWAP=" + std::to_string(i % 90 + 1) + "\n";
    }
    TOptDealer dealer;
    {
        TMemIniFileEx file("");
        file.ParseText(fileText);
        AnsiString limitKinds;
        static_cast<void>(ReadOptDealer(file, dealer, limitKinds));
    }
    dealer.CheckUser = !dealer.CheckUser;
    const vcl::TStringList classes;
    std::size_t lines = 0;
    for (auto _ : state)
    {
        TMemIniFileEx written("");
        WriteOptDealerOverFile(written, dealer, classes, fileText);
        vcl::TStringList section;
        written.ReadSectionValues("MaxSettleDateByAssetType", section);
        lines = static_cast<std::size_t>(section.Count());
    }
    state.counters["lines"] = static_cast<double>(lines);
}

BENCHMARK(BM_SaveOverRestrictionLines)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
