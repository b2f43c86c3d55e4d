// The memory of a large store: one administrator stores a 50 MB dealer
// library twice through hestor and the dealer-library module, and the
// server's resident memory is read from the outside (/proc of the server
// process) before the first store, at its peak over both and ten seconds
// after the second reply. A store should hold at most about three times the
// text at its peak (the text, its parsed form, its rendering; the aim is at
// most 3.5 times above the start) and give it back after its reply (the aim
// is within 1.5 times the start ten seconds later). The same for a large
// command: the list of 10,000 classes of 100 codes each (a payload of
// 27 MB) set twice and then an empty list set, so that the library holds
// what it held before, and the server's resident memory read every second
// for twenty seconds while it sits idle (printed as a series). Run it on
// the release build: the sanitizers' allocator keeps what it frees.
//
// Needs the throwaway database cluster of the tests:
//   scripts/pgcluster.sh start build/bench-pg && scripts/pgcluster.sh load build/bench-pg
//   HESTOR_PG_INFO=build/bench-pg/cluster.env build/bench/bench_tessary_save
//   scripts/pgcluster.sh stop build/bench-pg
#include "PayloadFixtures.h"
#include "ProcMemory.h"
#include "TessaryServer.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

using namespace tessarytest;

namespace
{
constexpr int kEditor = 501;
constexpr std::size_t kTextBytes = 50 * 1000 * 1000;
constexpr double kMiB = 1024.0 * 1024.0;

// A library of about the given size: sections of numbered keys.
std::string Library(std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + 64);
    for (int section = 0; text.size() < bytes; ++section)
    {
        text += "[Client_" + std::to_string(section) + "]\n";
        for (int key = 0; key < 40 && text.size() < bytes; ++key)
            text += "Key" + std::to_string(key) + "=" + std::to_string(section * 1000 + key) + "\n";
    }
    return text;
}

// The server: the child of this process whose program is hestor.
pid_t ServerPid()
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc"))
    {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        const std::size_t open = line.find('(');
        const std::size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos ||
            line.substr(open + 1, close - open - 1) != "hestor")
            continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == ::getpid())
            return static_cast<pid_t>(std::stoi(name));
    }
    return -1;
}

using benchmem::StatusBytes;

class Environment : public TessaryServer
{
public:
    Environment() : TessaryServer("bench_tessary_save")
    {
        database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3001, 'editors', 0)");
        database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3001, 2, 1), (3001, 137, 3)");
        AddUser(kEditor, "");
        AddLogin(kEditor, "editor", "pw");
        database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3001, " + std::to_string(kEditor) + ")");
        std::filesystem::create_directories(program.File("libs"));
        program.Write("libs/write.ini", "[General]\nA=1\n");
        program.Write("mivo.ini", "[dealer-library]\nWRITE=libs/write.lib\n");
        ServerSettings options;
        options.modules = {"libtessary.so"};
        options.instance = "[DealerLibraryOptions]\nMivoIni=mivo.ini\n";
        StartServer(options);
        editor = LoggedOn("editor");
        if (!editor)
            throw std::runtime_error("the editor could not log on:\n" + Logs());
        // A store of 50 MB takes longer end to end than a test's wait.
        editor->SetLineWait(std::chrono::minutes(5));
        pid = ServerPid();
        if (pid <= 0)
            throw std::runtime_error("the server process was not found");
        text = Library(kTextBytes);
        payload_bench::FillClasses(classes, classes.lsSettings);
        classes.firmCode = "WRITE";
        std::vector<unsigned char> payload;
        DLRecords::WritePayload(classes, payload);
        classesBytes = payload.size();
        KeepDrainingServer();
    }
    void TestBody() override {}

    // Holds the library and stores the text with a round mark: true when
    // both answered as they should.
    bool Store(int round, int cancel = 0)
    {
        const std::string reply = folder.File("store.reply");
        if (Call(*editor, "GetDLFile", Named("WRITE", "READONLY", 0), reply).errorFlag != 0)
            return false;
        const std::string marked = text + "[Round]\nN=" + std::to_string(round) + "\n";
        const WireReply stored = Call(*editor, "SaveDLFile", Named("WRITE", "CANCEL", cancel, &marked), reply);
        if (stored.errorFlag != 0)
            return false;
        Fields fields(stored.data);
        return fields.Int() == (cancel != 0 ? 1 : 0);
    }

    // Sets the large list of classes of the library held, or an empty one:
    // true when it answered as it should.
    bool SetClasses(bool large)
    {
        if (Open(*editor, "WRITE", 0).result != 0)
            return false;
        TDL_SetLimitAllowedSecurityByClassesToGlobal none{};
        none.firmCode = classes.firmCode;
        return Api(*editor, "SetLimitAllowedSecurityByClassesToGlobal", large ? classes : none).result == 0;
    }

    std::unique_ptr<Child> editor;
    pid_t pid = -1;
    std::string text;
    TDL_SetLimitAllowedSecurityByClassesToGlobal classes{};
    std::size_t classesBytes = 0;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

// cancel 0 stores the text; 1 sends the same request with "CANCEL" set,
// so that only its way through the server is measured.
void StoreTwice(benchmark::State& state, int cancel)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        const double before = StatusBytes(env.pid, "VmRSS");
        // The peak from here on.
        std::ofstream("/proc/" + std::to_string(env.pid) + "/clear_refs") << "5";
        bool ok = env.Store(0, cancel) && env.Store(1, cancel);
        const double peak = StatusBytes(env.pid, "VmHWM");
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double after = StatusBytes(env.pid, "VmRSS");
        const double size = static_cast<double>(env.text.size());
        state.counters["text_MiB"] = size / kMiB;
        state.counters["before_MiB"] = before / kMiB;
        state.counters["peak_MiB"] = peak / kMiB;
        state.counters["after_MiB"] = after / kMiB;
        state.counters["rise_x_text"] = (peak - before) / size;
        state.counters["after_x_before"] = after / before;
        // Also printed: a run that missed its aim shows no counters.
        std::printf(
            "text %.1f MiB: before %.1f MiB, peak %.1f MiB (rise %.2f x text), after %.1f MiB (%.2f x before)\n",
            size / kMiB, before / kMiB, peak / kMiB, (peak - before) / size, after / kMiB, after / before);
        if (!ok)
            state.SkipWithError("a store failed");
        else if (peak - before > 3.5 * size)
            state.SkipWithError("the peak rose more than 3.5 times the text");
        else if (after > 1.5 * before)
            state.SkipWithError("the memory was not given back");
    }
}
void BM_StoreTwice50MB(benchmark::State& state)
{
    StoreTwice(state, 0);
}
void BM_CancelTwice50MB(benchmark::State& state)
{
    StoreTwice(state, 1);
}
// The large command twice and the list emptied, then twenty seconds of an
// idle server: its resident memory should be back near where it started
// within seconds.
// The aim: within 1.5 times the start ten seconds after, beside the block
// the connection keeps for its next reply (as large as the last large one,
// the payload answered back, up to 32 MiB).
void BM_ClassesCommandTwice(benchmark::State& state)
{
    Environment& env = Env();
    constexpr int kIdleSeconds = 20;
    for (auto _ : state)
    {
        const double before = StatusBytes(env.pid, "VmRSS");
        std::ofstream("/proc/" + std::to_string(env.pid) + "/clear_refs") << "5";
        const bool ok = env.SetClasses(true) && env.SetClasses(true) && env.SetClasses(false);
        const double peak = StatusBytes(env.pid, "VmHWM");
        std::printf("classes (payload %.1f MiB): before %.1f MiB, peak %.1f MiB; after (s: MiB)",
                    static_cast<double>(env.classesBytes) / kMiB, before / kMiB, peak / kMiB);
        double tenth = 0;
        for (int second = 0; second <= kIdleSeconds; ++second)
        {
            if (second != 0)
                std::this_thread::sleep_for(std::chrono::seconds(1));
            const double now = StatusBytes(env.pid, "VmRSS");
            if (second == 10)
                tenth = now;
            std::printf(" %d: %.1f", second, now / kMiB);
        }
        std::printf("\n");
        state.counters["before_MiB"] = before / kMiB;
        state.counters["peak_MiB"] = peak / kMiB;
        state.counters["after10s_MiB"] = tenth / kMiB;
        if (!ok)
            state.SkipWithError("a command failed");
        else if (tenth > 1.5 * before + static_cast<double>(env.classesBytes))
            state.SkipWithError("the memory was not given back");
    }
}
BENCHMARK(BM_ClassesCommandTwice)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_CancelTwice50MB)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_StoreTwice50MB)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
