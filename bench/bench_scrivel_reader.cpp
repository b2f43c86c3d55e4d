// The settings editor's whole-file reader on generated libraries of 100,000
// and 300,000 clients, each with its general, margin and commission-scale
// sections and two limit-kind sections, the sections in order and shuffled
// (300,000 clients are about 100 MB of text):
// - the read alone: the text into the in-memory file, then into the model;
// - the opening as a person waits for it: the file read from disk into the
//   model, the load-errors window of its rows drawn and answered, and the
//   editing window's first page drawn (Qt's offscreen platform), then the
//   editing cancelled;
// - the anchor, in the same run: the dealer-library module's own settings
//   reader over the same text.
// Each reports the peak memory of the process (peak_MiB) and that peak as a
// multiple of the text (peak_x_text). Goals: 300,000 clients open within
// 3 s and 10 times the text, the shuffled file within 1.5 times the sorted
// one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "ProcMemory.h"
#include "ScrivelBenchHost.h"
#include "TIniParser.h"
#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"
#include "reader/ReadOptDealer.h"

#ifdef SCRIVEL_BENCH_PRESENTER
#include "dialogs/ErrorsOnLoading.h"
#include "qtpresenter/Presenter.h"
#include "vcl/Forms.h"
#include "win32ui/Presenter.h"
#include "window/DealerEditor.h"
#endif

namespace
{

using namespace scrivel;

std::string ClientCode(int i)
{
    return "C" + std::to_string(1000000 + i);
}

std::map<std::pair<int, bool>, std::string>& Libraries()
{
    static std::map<std::pair<int, bool>, std::string> made;
    return made;
}

// The library's text, one section a block; shuffled blocks when asked.
// Only the shape being measured is kept: the texts of the others would
// count in its peak.
const std::string& Library(int clients, bool shuffled)
{
    auto& made = Libraries();
    std::erase_if(made, [&](const auto& shape) { return shape.first != std::pair(clients, shuffled); });
    std::string& text = made[{clients, shuffled}];
    if (!text.empty())
    {
        return text;
    }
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
    for (const std::string& block : blocks)
    {
        text += block;
    }
    return text;
}

// The allocator keeps the pages of freed blocks resident: what an earlier
// run or shape freed would count in the next one's peak, which would then
// be no opening's. Handed back before the peak is reset: jemalloc's purge
// of every arena when the program runs with it, else glibc's trim of its
// arenas (the client's allocator; it keeps freed pages for good).
extern "C" int mallctl(const char*, void*, std::size_t*, void*, std::size_t) __attribute__((weak));

void ResetPeak()
{
    if (mallctl != nullptr)
    {
        mallctl("arena.4096.purge", nullptr, nullptr, nullptr, 0);
    }
#ifdef __GLIBC__
    else
    {
        malloc_trim(0);
    }
#endif
    benchmem::ResetPeak();
}

void ReportMemory(benchmark::State& state, int clients, double peak, std::size_t textBytes)
{
    state.counters["clients"] = clients;
    state.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
    state.counters["peak_x_text"] = peak / static_cast<double>(textBytes);
    state.counters["text_MB"] = static_cast<double>(textBytes) / 1e6;
}

// The text into the in-memory file, then into the model.
void BM_ReadOptDealer(benchmark::State& state)
{
    const int clients = static_cast<int>(state.range(0));
    const std::string& text = Library(clients, state.range(1) != 0);
    double peak = 0;
    for (auto _ : state)
    {
        ResetPeak();
        auto ini = std::make_unique<TMemIniFileEx>("");
        ini->ParseText(text);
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
    ReportMemory(state, clients, peak, text.size());
}

// The anchor: the dealer-library module's reader of the same text.
void BM_Anchor_ModuleReader(benchmark::State& state)
{
    const int clients = static_cast<int>(state.range(0));
    const std::string& text = Library(clients, state.range(1) != 0);
    double peak = 0;
    for (auto _ : state)
    {
        ResetPeak();
        auto reader = std::make_unique<TIniParser>();
        reader->InitFromText(std::string_view(text), ';');
        benchmark::DoNotOptimize(reader->GetSections().size());
        peak = std::max(peak, benchmem::StatusBytes("/proc/self/status", "VmHWM"));
        state.PauseTiming();
        reader.reset();
        state.ResumeTiming();
    }
    // The module keeps its copy of a large text for its next read: held
    // on, it would count in the editor's peaks measured after this one.
    DL::DropKeptTextCopy();
    ReportMemory(state, clients, peak, text.size());
}

#ifdef SCRIVEL_BENCH_PRESENTER

// The library written to a file of its own, as the host hands it over.
std::string LibraryFile(int clients, bool shuffled)
{
    const std::string path = "/tmp/bench_scrivel_reader_" + std::to_string(::getpid()) + "_" + std::to_string(clients) +
                             (shuffled ? "s" : "o") + ".ini";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << Library(clients, shuffled);
    return path;
}

// The opening as the chooser does it, up to the first page drawn: the file
// into the model, the load-errors window drawn and answered OK, the editing
// window's first page drawn; then the editing is cancelled (not timed).
void BM_OpenLibraryFirstPageDrawn(benchmark::State& state)
{
    const int clients = static_cast<int>(state.range(0));
    const bool shuffled = state.range(1) != 0;
    const std::string path = LibraryFile(clients, shuffled);
    const std::size_t textBytes = Library(clients, shuffled).size();
    // The editor has the file alone, not the text it was made from.
    Libraries().clear();
    scrivel_bench::RegisterHost<'/'>();
    double peak = 0;
    for (auto _ : state)
    {
        ResetPeak();
        auto* errors = new TformErrorsOnLoading(vcl::Application);
        auto* window = new TformDealerEditor(vcl::Application);
        window->cBoxLibrary->Items().Add("BENCH");
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        Clock::time_point drawn{};
        int errorRows = 0;
        win32ui::SetModalIdleHandler(
            [&](HWND modal)
            {
                qtpresenter::Sync();
                if (modal == errors->Handle())
                {
                    errorRows = errors->StringGridErrors->RowCount() - 1;
                    errors->bBtnClose->Click();
                    return true;
                }
                if (drawn == Clock::time_point{})
                {
                    drawn = Clock::now();
                }
                window->bBtnCancel->Click();
                return true;
            });
        window->EditLibrary(path, "BENCH", 0, false, true);
        win32ui::SetModalIdleHandler({});
        peak = std::max(peak, benchmem::StatusBytes("/proc/self/status", "VmHWM"));
        if (drawn == Clock::time_point{})
        {
            state.SkipWithError("the editing window was never drawn");
            drawn = Clock::now();
        }
        state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
        state.counters["error_rows"] = errorRows;
        delete window;
        delete errors;
    }
    std::remove(path.c_str());
    ReportMemory(state, clients, peak, textBytes);
}

#endif

void Shapes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"clients", "shuffled"})
        ->Args({100000, 0})
        ->Args({100000, 1})
        ->Args({300000, 0})
        ->Args({300000, 1})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
}

BENCHMARK(BM_Anchor_ModuleReader)->Apply(Shapes);
BENCHMARK(BM_ReadOptDealer)->Apply(Shapes);
#ifdef SCRIVEL_BENCH_PRESENTER
BENCHMARK(BM_OpenLibraryFirstPageDrawn)->Apply(Shapes)->UseManualTime();
#endif

} // namespace

int main(int argc, char** argv)
{
#ifdef SCRIVEL_BENCH_PRESENTER
    // No display: the offscreen platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qtpresenter::Options options;
    options.systemDialogs = false;
    if (!qtpresenter::Start(options))
    {
        std::fprintf(stderr, "the presenter did not start\n");
        return 1;
    }
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#ifdef SCRIVEL_BENCH_PRESENTER
    qtpresenter::Stop();
#endif
    return 0;
}
