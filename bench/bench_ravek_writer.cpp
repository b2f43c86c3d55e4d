// Lines per second through libravek.so's asynchronous writer, and through
// spdlog's asynchronous logger on the same machine, each into a file of its
// own, from 1, 4 and 8 logging threads. One batch logs its lines and then
// waits until the file holds every line (shutdown_logs; dropping the
// logger and its thread pool), so the rate counts the writing, not only the
// posting. Both write the same fields per line.
//
// One logging thread also runs as pairs: each pair is one batch of each
// writer, right after one another (which goes first alternates), so the two
// meet the same state of the machine; the run prints every pair's two rates
// and the worst pair's ratio. Rates taken minutes apart say little on a
// machine that others share: both writers run fast or slow with it.

#include <ravek/events.h>

#include <benchmark/benchmark.h>

#ifdef RAVEK_BENCH_SPDLOG
#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#endif

#include "BenchMain.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int kLinesPerIteration = 100000;

// A folder of its own under the system's temporary folder, removed with
// what the benchmarks wrote when the program ends.
class BenchFolder
{
public:
    BenchFolder()
    {
        const char* base = std::getenv("TMPDIR");
        path_ = std::string(base && *base ? base : "/tmp") + "/ravek-bench-XXXXXX";
        if (!::mkdtemp(path_.data()))
            std::abort();
    }
    ~BenchFolder()
    {
        for (const char* name : {"/ravek-events.log", "/spdlog-events.log"})
            std::remove((path_ + name).c_str());
        ::rmdir(path_.c_str());
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& Folder()
{
    static const BenchFolder folder;
    return folder.path();
}

template <typename LogLine>
void RunThreads(int threads, LogLine logLine)
{
    std::vector<std::thread> workers;
    const int perThread = kLinesPerIteration / threads;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(
            [&, t]
            {
                for (int i = 0; i < perThread; ++i)
                    logLine(t, i);
            });
    for (std::thread& worker : workers)
        worker.join();
}

void Report(benchmark::State& state)
{
    const double lines = static_cast<double>(state.iterations()) * kLinesPerIteration;
    state.SetItemsProcessed(static_cast<std::int64_t>(lines));
    state.counters["lines_per_second"] = benchmark::Counter(lines, benchmark::Counter::kIsRate);
}

// One batch through libravek.so's writer; its seconds.
double RavekBatch(int threads)
{
    static const std::string file = Folder() + "/ravek-events.log";
    SetDebugLevel(0);
    const auto start = std::chrono::steady_clock::now();
    util_init(file.c_str(), nullptr, "MA_B", nullptr); // starts the writer
    RunThreads(threads, [](int, int i) { devent(0, "request %d from %s took %d ms", i, "127.0.0.1", 7); });
    shutdown_logs(); // returns when every line is in the file
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RavekAsyncWriter(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state)
        RavekBatch(threads);
    Report(state);
}
BENCHMARK(BM_RavekAsyncWriter)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

#ifdef RAVEK_BENCH_SPDLOG
// One batch through spdlog's asynchronous logger; its seconds.
double SpdlogBatch(int threads)
{
    static const std::string file = Folder() + "/spdlog-events.log";
    const auto start = std::chrono::steady_clock::now();
    auto pool = std::make_shared<spdlog::details::thread_pool>(8192, 1);
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file);
    auto logger = std::make_shared<spdlog::async_logger>("bench", sink, pool, spdlog::async_overflow_policy::block);
    logger->set_pattern("%L: %d %b %y (%a) %T.%e (%P:%t:MA_B): %v");
    RunThreads(threads, [&logger](int, int i) { logger->info("request {} from {} took {} ms", i, "127.0.0.1", 7); });
    // The pool's worker takes its stop only after every queued line.
    logger.reset();
    pool.reset();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SpdlogAsyncLogger(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state)
        SpdlogBatch(threads);
    Report(state);
}
BENCHMARK(BM_SpdlogAsyncLogger)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

struct Pair
{
    double ravek;  // lines per second
    double spdlog; // lines per second
    double ratio() const { return ravek / spdlog; }
};
std::vector<Pair> g_pairs; // of the last run, printed at the end

struct PairSummary
{
    std::size_t worst; // the index of the lowest ratio
    std::size_t below; // pairs whose ratio is below 1
};

PairSummary Summarize(const std::vector<Pair>& pairs)
{
    PairSummary summary{0, 0};
    for (std::size_t k = 0; k < pairs.size(); ++k)
    {
        if (pairs[k].ratio() < pairs[summary.worst].ratio())
            summary.worst = k;
        if (pairs[k].ratio() < 1.0)
            ++summary.below;
    }
    return summary;
}

void BM_OneThreadPairs(benchmark::State& state)
{
    const int pairs = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        g_pairs.clear();
        for (int k = 0; k < pairs; ++k)
        {
            Pair pair{};
            if (k % 2 == 0)
            {
                pair.ravek = kLinesPerIteration / RavekBatch(1);
                pair.spdlog = kLinesPerIteration / SpdlogBatch(1);
            }
            else
            {
                pair.spdlog = kLinesPerIteration / SpdlogBatch(1);
                pair.ravek = kLinesPerIteration / RavekBatch(1);
            }
            g_pairs.push_back(pair);
        }
    }
    std::vector<double> ravek;
    std::vector<double> spdlog;
    for (const Pair& pair : g_pairs)
    {
        ravek.push_back(pair.ravek);
        spdlog.push_back(pair.spdlog);
    }
    const auto median = [](std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const PairSummary summary = Summarize(g_pairs);
    state.counters["ravek_median"] = median(ravek);
    state.counters["spdlog_median"] = median(spdlog);
    state.counters["worst_ratio"] = g_pairs[summary.worst].ratio();
    state.counters["pairs_below"] = static_cast<double>(summary.below);
}
BENCHMARK(BM_OneThreadPairs)->Arg(20)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void PrintPairs()
{
    if (g_pairs.empty())
        return;
    std::printf("\none logging thread, %d lines a batch, in pairs (lines per second):\n", kLinesPerIteration);
    std::printf("%5s %14s %14s %8s\n", "pair", "libravek.so", "spdlog async", "ratio");
    for (std::size_t k = 0; k < g_pairs.size(); ++k)
        std::printf("%5zu %14.0f %14.0f %8.2f\n", k + 1, g_pairs[k].ravek, g_pairs[k].spdlog, g_pairs[k].ratio());
    const PairSummary summary = Summarize(g_pairs);
    const Pair& worst = g_pairs[summary.worst];
    std::printf("worst pair: %zu, %.0f against %.0f lines per second, ratio %.2f; below spdlog in %zu of %zu pairs\n",
                summary.worst + 1, worst.ravek, worst.spdlog, worst.ratio(), summary.below, g_pairs.size());
}
#else
void PrintPairs()
{
}
#endif

} // namespace

int main(int argc, char** argv)
{
    return benchmain::RunThenTearDown(argc, argv, PrintPairs);
}
