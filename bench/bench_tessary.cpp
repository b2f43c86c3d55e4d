// Fetching a dealer library while another administrator stores one: 16
// clients fetch a 1 MB library read-only through hestor and the
// dealer-library module, alone and while one client stores a 10 MiB
// library again and again with auditing on. The store holds the module's
// lock only to swap the library in, so the fetches' p99 latency should stay
// near that of the fetches alone.
//
// Needs the throwaway database cluster of the tests:
//   scripts/pgcluster.sh start build/bench-pg && scripts/pgcluster.sh load build/bench-pg
//   HESTOR_PG_INFO=build/bench-pg/cluster.env build/bench/bench_tessary
//   scripts/pgcluster.sh stop build/bench-pg
#include "TessaryServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace tessarytest;

namespace
{
constexpr int kFetchers = 16;
// Enough fetches that their run spans a few whole stores (a store of 10 MiB
// takes seconds end to end).
constexpr int kFetchesEach = 120;
constexpr int kEditor = 501;
constexpr int kFirstReader = 601;

// A library of about the given size: sections of numbered keys.
std::string Library(std::size_t bytes, char tag)
{
    std::string text;
    text.reserve(bytes + 64);
    for (int section = 0; text.size() < bytes; ++section)
    {
        text += "[Client_" + std::to_string(section) + tag + "]\n";
        for (int key = 0; key < 40 && text.size() < bytes; ++key)
            text += "Key" + std::to_string(key) + "=" + std::to_string(section * 1000 + key) + "\n";
    }
    return text;
}

class Environment : public TessaryServer
{
public:
    Environment() : TessaryServer("bench_tessary")
    {
        database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3001, 'editors', 0), "
                      "(3002, 'readers', 0)");
        database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3001, 2, 1), (3001, 137, 3), "
                      "(3002, 2, 1), (3002, 137, 1)");
        AddOne(kEditor, "editor", 3001);
        for (int i = 0; i < kFetchers; ++i)
            AddOne(kFirstReader + i, "reader" + std::to_string(i), 3002);
        std::filesystem::create_directories(program.File("libs"));
        program.Write("libs/read.ini", Library(1000000, 'r'));
        program.Write("libs/write.ini", "[General]\nA=1\n");
        program.Write("mivo.ini", "[dealer-library]\nREAD=libs/read.lib\nWRITE=libs/write.lib\n");
        ServerSettings options;
        options.modules = {"libtessary.so"};
        options.instance = "[DealerLibraryOptions]\nMivoIni=mivo.ini\n";
        StartServer(options);
        editor = LoggedOn("editor");
        for (int i = 0; i < kFetchers; ++i)
            readers.push_back(LoggedOn("reader" + std::to_string(i)));
        if (!editor || std::find(readers.begin(), readers.end(), nullptr) != readers.end())
            throw std::runtime_error("the clients could not log on:\n" + Logs());
        big = Library(10 * 1024 * 1024, 'w');
        KeepDrainingServer();
    }
    void TestBody() override {}

    void AddOne(int user, const std::string& login, int role)
    {
        AddUser(user, "");
        AddLogin(user, login, "pw");
        database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (" + std::to_string(role) + ", " +
                      std::to_string(user) + ")");
    }

    // Latencies, in microseconds, of every read-only fetch of the 16
    // clients, each fetching kFetchesEach times.
    std::vector<double> FetchAll()
    {
        std::vector<std::vector<double>> each(kFetchers);
        std::vector<std::thread> threads;
        for (int i = 0; i < kFetchers; ++i)
            threads.emplace_back(
                [this, i, &each]
                {
                    const std::string reply = folder.File("fetch" + std::to_string(i) + ".reply");
                    for (int n = 0; n < kFetchesEach; ++n)
                    {
                        const auto start = std::chrono::steady_clock::now();
                        const WireReply answer = Call(*readers[i], "GetDLFile", Named("READ", "READONLY", 1), reply);
                        const auto took = std::chrono::steady_clock::now() - start;
                        if (answer.errorFlag != 0)
                            failed.store(true);
                        each[i].push_back(std::chrono::duration<double, std::micro>(took).count());
                    }
                });
        for (auto& thread : threads)
            thread.join();
        std::vector<double> all;
        for (const auto& one : each)
            all.insert(all.end(), one.begin(), one.end());
        std::sort(all.begin(), all.end());
        return all;
    }

    // Holds and stores the big library until told to stop; the number of
    // stores made, the time of each in storeMs. stored counts the stores
    // made so far.
    int StoreUntil(const std::atomic<bool>& stop, std::atomic<int>& stored, std::vector<double>& storeMs)
    {
        int stores = 0;
        const std::string reply = folder.File("store.reply");
        while (!stop.load())
        {
            if (Call(*editor, "GetDLFile", Named("WRITE", "READONLY", 0), reply).errorFlag != 0)
                failed.store(true);
            const std::string text = big + "[Round]\nN=" + std::to_string(stores) + "\n";
            const auto start = std::chrono::steady_clock::now();
            if (Call(*editor, "SaveDLFile", Named("WRITE", "CANCEL", 0, &text), reply).errorFlag != 0)
                failed.store(true);
            storeMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            ++stores;
            stored.store(stores);
        }
        return stores;
    }

    std::unique_ptr<Child> editor;
    std::vector<std::unique_ptr<Child>> readers;
    std::string big;
    std::atomic<bool> failed{false};
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

double Percentile(const std::vector<double>& sorted, double share)
{
    if (sorted.empty())
        return 0;
    const auto index = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

double g_aloneP99 = 0;

void BM_FetchAlone(benchmark::State& state)
{
    for (auto _ : state)
    {
        const std::vector<double> latencies = Env().FetchAll();
        g_aloneP99 = Percentile(latencies, 0.99);
        state.counters["p50_ms"] = Percentile(latencies, 0.50) / 1000;
        state.counters["p99_ms"] = g_aloneP99 / 1000;
    }
    if (Env().failed.load())
        state.SkipWithError("a request failed");
}

void BM_FetchWhileStoring10MiB(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::atomic<bool> stop{false};
        std::atomic<int> stored{0};
        std::vector<double> storeMs;
        int stores = 0;
        std::thread storing([&] { stores = Env().StoreUntil(stop, stored, storeMs); });
        // The fetches start once the stores go round steadily: the first
        // store's upload alone would leave most fetches beside no store.
        while (stored.load() == 0 && !Env().failed.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int before = stored.load();
        const std::vector<double> latencies = Env().FetchAll();
        const int during = stored.load() - before;
        stop.store(true);
        storing.join();
        const double p99 = Percentile(latencies, 0.99);
        state.counters["p50_ms"] = Percentile(latencies, 0.50) / 1000;
        state.counters["p99_ms"] = p99 / 1000;
        state.counters["stores"] = stores;
        state.counters["stores_during"] = during;
        std::sort(storeMs.begin(), storeMs.end());
        state.counters["store_p50_ms"] = Percentile(storeMs, 0.50);
        if (g_aloneP99 > 0)
            state.counters["p99_vs_alone"] = p99 / g_aloneP99;
    }
    if (Env().failed.load())
        state.SkipWithError("a request failed");
}

BENCHMARK(BM_FetchAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_FetchWhileStoring10MiB)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The database, the server and the clients are made before anything is
    // measured.
    Env();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
