// Lines per second through libravek.so's asynchronous writer, and through
// spdlog's asynchronous logger on the same machine, each into a file of its
// own, from 1, 4 and 8 logging threads. One iteration logs a batch and then
// waits until the file holds every line (shutdown_logs; dropping the
// logger and its thread pool), so the rate counts the writing, not only the
// posting. Both write the same fields per line.

#include <ravek/events.h>

#include <benchmark/benchmark.h>

#ifdef RAVEK_BENCH_SPDLOG
#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#endif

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

void BM_RavekAsyncWriter(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    const std::string file = Folder() + "/ravek-events.log";
    SetDebugLevel(0);
    for (auto _ : state)
    {
        util_init(file.c_str(), nullptr, "MA_B", nullptr); // starts the writer
        RunThreads(threads, [](int, int i) { devent(0, "request %d from %s took %d ms", i, "127.0.0.1", 7); });
        shutdown_logs(); // returns when every line is in the file
    }
    Report(state);
}
BENCHMARK(BM_RavekAsyncWriter)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

#ifdef RAVEK_BENCH_SPDLOG
void BM_SpdlogAsyncLogger(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    const std::string file = Folder() + "/spdlog-events.log";
    for (auto _ : state)
    {
        auto pool = std::make_shared<spdlog::details::thread_pool>(8192, 1);
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file);
        auto logger = std::make_shared<spdlog::async_logger>("bench", sink, pool, spdlog::async_overflow_policy::block);
        logger->set_pattern("%L: %d %b %y (%a) %T.%e (%P:%t:MA_B): %v");
        RunThreads(threads,
                   [&logger](int, int i) { logger->info("request {} from {} took {} ms", i, "127.0.0.1", 7); });
        // The pool's worker takes its stop only after every queued line.
        logger.reset();
        pool.reset();
    }
    Report(state);
}
BENCHMARK(BM_SpdlogAsyncLogger)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
