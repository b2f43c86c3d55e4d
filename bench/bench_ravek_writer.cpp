// Lines per second through libravek.so's asynchronous writer, and through
// spdlog's asynchronous logger on the same machine, each into a file of its
// own, from several logging threads. One batch logs its lines and then
// waits until the file holds every line (shutdown_logs; dropping the
// logger and its thread pool), so the rate counts the writing, not only the
// posting. Both write the same fields per line.
//
// Rates taken minutes apart say little on a machine that others share:
// both writers run fast or slow with it. So the comparisons run
// interleaved. One logging thread runs as pairs: each pair is one batch of
// each writer, right after one another (which goes first alternates); the
// run prints every pair's two rates and the worst pair's ratio. The table
// of producers runs 1, 2, 4, 8 and 16 logging threads in rounds: each round
// takes every row once, a batch of each writer per row, the process held to
// the row's cores (the first ones it may use; the writer's own thread runs
// on them too). A row's rate beside one thread's is taken per round, on the
// same cores, and the run prints the medians and the worst round.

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
#include <limits>
#include <sched.h>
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
BENCHMARK(BM_RavekAsyncWriter)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->UseRealTime()->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_SpdlogAsyncLogger)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->UseRealTime()->Unit(benchmark::kMillisecond);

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

// One writer's rates of each pair.
std::vector<double> Rates(const std::vector<Pair>& pairs, double Pair::*writer)
{
    std::vector<double> values;
    for (const Pair& pair : pairs)
        values.push_back(pair.*writer);
    return values;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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

// One batch of each writer from threads logging threads, right after one
// another.
Pair RunPair(int threads, bool ravekFirst)
{
    const double lines = kLinesPerIteration / threads * threads;
    Pair pair{};
    if (ravekFirst)
        pair.ravek = lines / RavekBatch(threads);
    pair.spdlog = lines / SpdlogBatch(threads);
    if (!ravekFirst)
        pair.ravek = lines / RavekBatch(threads);
    return pair;
}

void BM_OneThreadPairs(benchmark::State& state)
{
    const int pairs = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        g_pairs.clear();
        for (int k = 0; k < pairs; ++k)
            g_pairs.push_back(RunPair(1, k % 2 == 0));
    }
    const PairSummary summary = Summarize(g_pairs);
    state.counters["ravek_median"] = Median(Rates(g_pairs, &Pair::ravek));
    state.counters["spdlog_median"] = Median(Rates(g_pairs, &Pair::spdlog));
    state.counters["worst_ratio"] = g_pairs[summary.worst].ratio();
    state.counters["pairs_below"] = static_cast<double>(summary.below);
}
BENCHMARK(BM_OneThreadPairs)->Arg(20)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Holds the calling thread, and the threads it starts meanwhile, to the
// first cores of those the program may use; the program's own set again
// when it goes.
class CoreLimit
{
public:
    explicit CoreLimit(int cores)
    {
        if (::sched_getaffinity(0, sizeof previous_, &previous_) != 0)
            std::abort();
        cpu_set_t limited;
        CPU_ZERO(&limited);
        for (int cpu = 0; cpu < CPU_SETSIZE && cores_ < cores; ++cpu)
            if (CPU_ISSET(cpu, &previous_))
            {
                CPU_SET(cpu, &limited);
                ++cores_;
            }
        if (::sched_setaffinity(0, sizeof limited, &limited) != 0)
            std::abort();
    }
    ~CoreLimit() { ::sched_setaffinity(0, sizeof previous_, &previous_); }
    CoreLimit(const CoreLimit&) = delete;
    CoreLimit& operator=(const CoreLimit&) = delete;
    // Fewer than asked for when the program may use fewer.
    int cores() const { return cores_; }

private:
    cpu_set_t previous_;
    int cores_ = 0;
};

struct TableRow
{
    int producers;
    int cores;
};
// Every count with one thread on the same cores among the rows, for the
// rate beside one thread's.
constexpr TableRow kTableRows[] = {{1, 8}, {2, 8}, {4, 8}, {8, 8}, {1, 4}, {16, 4}};
constexpr std::size_t kTableRowCount = sizeof kTableRows / sizeof kTableRows[0];

struct RowRates
{
    int cores = 0;            // as the program could have them
    std::vector<Pair> rounds; // one pair a round
};
std::vector<RowRates> g_table; // of the last run, printed at the end

std::size_t OneThreadRow(std::size_t row)
{
    for (std::size_t k = 0; k < kTableRowCount; ++k)
        if (kTableRows[k].producers == 1 && kTableRows[k].cores == kTableRows[row].cores)
            return k;
    std::abort();
}

// Per round, the row's rate divided by another row's (by spdlog's when
// other is null).
std::vector<double> RoundRatios(const RowRates& rates, const RowRates* other)
{
    std::vector<double> ratios;
    for (std::size_t r = 0; r < rates.rounds.size(); ++r)
        ratios.push_back(rates.rounds[r].ravek / (other ? other->rounds[r].ravek : rates.rounds[r].spdlog));
    return ratios;
}

double Lowest(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

void BM_ProducerTable(benchmark::State& state)
{
    const int rounds = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        g_table.assign(kTableRowCount, RowRates{});
        for (int round = 0; round < rounds; ++round)
            for (std::size_t row = 0; row < kTableRowCount; ++row)
            {
                const CoreLimit limit(kTableRows[row].cores);
                g_table[row].cores = limit.cores();
                g_table[row].rounds.push_back(
                    RunPair(kTableRows[row].producers, (round + static_cast<int>(row)) % 2 == 0));
            }
    }
    double worstBesideSpdlog = std::numeric_limits<double>::infinity();
    for (const RowRates& rates : g_table)
        worstBesideSpdlog = std::min(worstBesideSpdlog, Lowest(RoundRatios(rates, nullptr)));
    for (std::size_t row = 0; row < kTableRowCount; ++row)
    {
        const TableRow& r = kTableRows[row];
        if (r.producers == 1)
            continue;
        const std::string name = std::to_string(r.producers) + "_on_" + std::to_string(r.cores) + "_x_one";
        state.counters[name] = Median(RoundRatios(g_table[row], &g_table[OneThreadRow(row)]));
    }
    state.counters["worst_x_spdlog"] = worstBesideSpdlog;
}
BENCHMARK(BM_ProducerTable)->Arg(7)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void PrintTable()
{
    if (g_table.empty() || g_table[0].rounds.empty())
        return;
    std::printf("\nlogging threads on cores, %d lines a batch, median of %zu interleaved rounds (lines per second);\n"
                "beside one thread: on the same cores, per round; beside spdlog: median and worst round\n",
                kLinesPerIteration, g_table[0].rounds.size());
    std::printf("%7s %5s %13s %7s %7s %13s %8s %8s\n", "threads", "cores", "libravek.so", "x one", "worst",
                "spdlog async", "x spdlog", "worst");
    for (std::size_t row = 0; row < kTableRowCount; ++row)
    {
        const RowRates& rates = g_table[row];
        const std::vector<double> besideOne = RoundRatios(rates, &g_table[OneThreadRow(row)]);
        const std::vector<double> besideSpdlog = RoundRatios(rates, nullptr);
        std::printf("%7d %5d %13.0f %7.2f %7.2f %13.0f %8.2f %8.2f\n", kTableRows[row].producers, rates.cores,
                    Median(Rates(rates.rounds, &Pair::ravek)), Median(besideOne), Lowest(besideOne),
                    Median(Rates(rates.rounds, &Pair::spdlog)), Median(besideSpdlog), Lowest(besideSpdlog));
    }
}

void PrintPairs()
{
    PrintTable();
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
