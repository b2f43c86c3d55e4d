// The users window opened on a running hestor with 100,001 users, the
// plug-in talking to it through the connection library over TCP on
// loopback: the catalog made (its first page of identifiers and their
// records asked for and read into the store) and its window shown, as the
// menu command does. Two cases: the page size the plug-in has before the
// server's options arrive (10,000) and after them (the server's).
//
// Beside the wall time of an opening, the processor time of the three
// processes in it (this one, hestor, and the PostgreSQL cluster's
// processes), and the wall time over that processor time: what of the
// opening is waiting; and the slowest opening of a run.
//
// Needs a running hestor on a seeded database: bench/users_catalog_server.sh
// lays both out on the tests' database cluster and runs this program with
//   VELCORE_SERVER_PORT, _SETTINGS, _LOGIN, _PASSWORD_FILE  the connection
//   USERS_BENCH_SERVER_PID    hestor's process
//   USERS_BENCH_PG_PID        the cluster's postmaster
#include "BenchMain.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "plugin/PluginMivo.h"

#include "velcore/catalog/WndTable.h"
#include "velcore/plugin/PluginModule.h"

#include "ScriptLogOn.h"
#include "parlink/parlink.h"

#include <rowvane.h>
#include <win32ui/Resources.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
constexpr int PAGE_BEFORE_OPTIONS = 10000;

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Processor seconds (user and system, all threads) of a process from its
// /proc stat line; its parent's identifier through parent.
double ProcessSeconds(long pid, long* parent = nullptr)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line))
        return 0;
    // The name in parentheses may hold spaces: the fields follow its end.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(close + 2));
    std::string state;
    long ppid = 0;
    fields >> state >> ppid;
    std::string skipped;
    for (int i = 0; i < 9; ++i)
        fields >> skipped;
    double user = 0;
    double system = 0;
    fields >> user >> system;
    if (parent != nullptr)
        *parent = ppid;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The postmaster and every process it started (its back ends among them).
double ClusterSeconds(long postmaster)
{
    double total = ProcessSeconds(postmaster);
    if (DIR* proc = opendir("/proc"))
    {
        while (dirent* entry = readdir(proc))
        {
            char* end = nullptr;
            const long pid = std::strtol(entry->d_name, &end, 10);
            if (end == entry->d_name || *end != '\0' || pid == postmaster)
                continue;
            long parent = 0;
            const double seconds = ProcessSeconds(pid, &parent);
            if (parent == postmaster)
                total += seconds;
        }
        closedir(proc);
    }
    return total;
}

double SelfSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Seconds
{
    double self = 0;
    double server = 0;
    double cluster = 0;
};

Seconds Now(long server, long postmaster)
{
    return {SelfSeconds(), ProcessSeconds(server), ClusterSeconds(postmaster)};
}

class BenchMivo : public CPluginMivo
{
public:
    using CPluginMivo::CPluginMivo;
    void SetPageSize(int size) { m_pageSize = size; }
};

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_MDIGETACTIVE)
        return reinterpret_cast<LRESULT>(hwnd);
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

// The connection, the host window and the plug-in started as the program
// starts it, once for the whole run.
struct Session
{
    Session()
    {
        if (std::string why; !server_test::LogOnAsTheScriptsLogin(why))
        {
            error = "cannot log on: " + why;
            return;
        }
        connected = true;
        HINSTANCE module = win32ui::ModuleOf(reinterpret_cast<const void*>(&HostProc));
        WNDCLASSA table{};
        table.lpfnWndProc = &WndProc;
        table.hInstance = module;
        table.lpszClassName = g_szWndClassNameTable;
        RegisterClassA(&table);
        WNDCLASSA frame{};
        frame.lpfnWndProc = &HostProc;
        frame.hInstance = module;
        frame.lpszClassName = "BenchUsersServerHost";
        RegisterClassA(&frame);
        host = CreateWindowExA(0, "BenchUsersServerHost", "Users", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1400, 700,
                               nullptr, nullptr, module, nullptr);
        plugin = std::make_unique<BenchMivo>(module);
        names.SetInternalDBName("MIVO");
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program{};
        program.CLIENT_Notify = [](std::uintptr_t, int, std::uintptr_t, std::uintptr_t, std::uintptr_t) {};
        program.CLIENT_GetNewMenuID = []
        {
            static int next = 41000;
            return next++;
        };
        _MODULE record;
        record.programHandle = 12;
        record.firstWindow = host;
        record.secondWindow = host;
        plugin->Init(&out, &program, &record, &names, true);
        plugin->OnConnect();
        SetThePlugin(plugin.get());
        plugin->GetOptions();
        serverPageSize = plugin->GetPageSize();
    }
    ~Session()
    {
        plugin.reset();
        if (host != nullptr)
            DestroyWindow(host);
        SetThePlugin(nullptr);
        if (connected)
            MA_Destroy();
    }

    bool connected = false;
    std::string error;
    CZntPluginNameInfo names;
    std::unique_ptr<BenchMivo> plugin;
    int serverPageSize = 0;
    HWND host = nullptr;
};

// Made by the first run, ended by main before the process's statics (the
// window model's among them) go.
std::unique_ptr<Session> g_session;

Session& TheSession()
{
    if (!g_session)
        g_session = std::make_unique<Session>();
    return *g_session;
}

// Argument: 0, the page size before the server's options; 1, the server's.
void BM_OpenUsersCatalogOnServer(benchmark::State& state)
{
    const long server = std::atol(Env("USERS_BENCH_SERVER_PID").c_str());
    const long postmaster = std::atol(Env("USERS_BENCH_PG_PID").c_str());
    if (server <= 0 || postmaster <= 0 || Env("VELCORE_SERVER_PORT").empty())
    {
        state.SkipWithError("runs under bench/users_catalog_server.sh");
        return;
    }
    Session& session = TheSession();
    if (!session.connected)
    {
        state.SkipWithError(session.error.c_str());
        return;
    }
    const int pageSize = state.range(0) == 0 ? PAGE_BEFORE_OPTIONS : session.serverPageSize;
    session.plugin->SetPageSize(pageSize);
    double wall = 0;
    double slowest = 0;
    Seconds spent;
    int rows = 0;
    int total = 0;
    for (auto _ : state)
    {
        const Seconds before = Now(server, postmaster);
        const auto start = std::chrono::steady_clock::now();
        CCatalogMivoUsers* users = session.plugin->GetUsersCatalog(0);
        _SHOW_CATALOG_PARAMS params;
        params.parent = session.host;
        params.title = "Users";
        if (users == nullptr || !users->ShowWndCatalog(&params, nullptr))
        {
            state.SkipWithError("the users window did not open");
            break;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "page %d: opened in %.3f s\n", pageSize, seconds);
        const Seconds after = Now(server, postmaster);
        state.SetIterationTime(seconds);
        wall += seconds;
        slowest = std::max(slowest, seconds);
        spent.self += after.self - before.self;
        spent.server += after.server - before.server;
        spent.cluster += after.cluster - before.cluster;
        HWND list = users->GetTable()->GetListWnd();
        rows = GetNRows(list) - GetNFixedRows(list);
        total = users->GetTotal();
        session.plugin->RemoveCatalog(users);
        delete users;
    }
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double cpu = spent.self + spent.server + spent.cluster;
    state.counters["page"] = pageSize;
    state.counters["rows"] = rows;
    state.counters["total"] = total;
    state.counters["wall_ms"] = wall / iterations * 1e3;
    state.counters["slowest_ms"] = slowest * 1e3;
    state.counters["cpu_client_ms"] = spent.self / iterations * 1e3;
    state.counters["cpu_hestor_ms"] = spent.server / iterations * 1e3;
    state.counters["cpu_pg_ms"] = spent.cluster / iterations * 1e3;
    state.counters["cpu_ms"] = cpu / iterations * 1e3;
    state.counters["wall_per_cpu"] = cpu > 0 ? wall / cpu : 0;
}
BENCHMARK(BM_OpenUsersCatalogOnServer)
    ->ArgName("server_page")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return benchmain::RunThenTearDown(argc, argv, [] { g_session.reset(); });
}
