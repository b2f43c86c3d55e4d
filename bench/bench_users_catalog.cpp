// The users window taking a reply of 10,000 user records (the page size the
// plug-in has before the server's options arrive): the records read into
// the user store, then the list of the one page refilled from the store.
// The plug-in runs offline on the window model; the reply is built once and
// read afresh each time, the store emptied between the runs. Reported with
// the resident memory and the process's peak; beside it the whole reply
// through the plug-in's reply entry, against one memcpy of its bytes. The
// heap bytes the process holds are counted (operator new of this program
// and its libraries), so what a page adds shows whatever the allocator
// reuses.
#include "common/catalogs/CatalogMivoUsers.h"
#include "plugin/PluginMivo.h"
#include "ProcMemory.h"

#include "velcore/PluginModule.h"
#include "velcore/WndTable.h"

#include "Domain/AlertVisitors.h"
#include "Protocol/RequestVocabulary.h"

#include <rowvane.h>
#include <win32ui/Resources.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <malloc.h>

namespace heap
{
std::atomic<long> live{0};
std::atomic<long> peak{0};

void* Take(std::size_t n, std::size_t alignment = 0)
{
    if (n == 0)
        n = 1;
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (n + alignment - 1) / alignment * alignment)
                  : std::malloc(n);
    if (p == nullptr)
        throw std::bad_alloc();
    const long size = static_cast<long>(malloc_usable_size(p));
    const long now = live.fetch_add(size) + size;
    long seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now))
    {
    }
    return p;
}

void Give(void* p) noexcept
{
    if (p == nullptr)
        return;
    live.fetch_sub(static_cast<long>(malloc_usable_size(p)));
    std::free(p);
}

// The peak from now on starts at what is held now; answers that.
long StartPeak()
{
    const long now = live.load();
    peak.store(now);
    return now;
}
} // namespace heap

void* operator new(std::size_t n)
{
    return heap::Take(n);
}
void* operator new[](std::size_t n)
{
    return heap::Take(n);
}
void* operator new(std::size_t n, std::align_val_t a)
{
    return heap::Take(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a)
{
    return heap::Take(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    try
    {
        return heap::Take(n);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept
{
    return operator new(n, tag);
}
void operator delete(void* p) noexcept
{
    heap::Give(p);
}
void operator delete[](void* p) noexcept
{
    heap::Give(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    heap::Give(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    heap::Give(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    heap::Give(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    heap::Give(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    heap::Give(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    heap::Give(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    heap::Give(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    heap::Give(p);
}

namespace
{
constexpr int USERS = 10000;

class BenchMivo : public CPluginMivo
{
public:
    using CPluginMivo::CPluginMivo;
    void SetPageSize(int size) { m_pageSize = size; }
};

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

struct Window
{
    Window()
    {
        HINSTANCE module = win32ui::ModuleOf(reinterpret_cast<const void*>(&HostProc));
        WNDCLASSA table{};
        table.lpfnWndProc = &WndProc;
        table.hInstance = module;
        table.lpszClassName = g_szWndClassNameTable;
        RegisterClassA(&table);
        WNDCLASSA frame{};
        frame.lpfnWndProc = &HostProc;
        frame.hInstance = module;
        frame.lpszClassName = "BenchUsersHost";
        RegisterClassA(&frame);
        host = CreateWindowExA(0, "BenchUsersHost", "Users", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1400, 700, nullptr,
                               nullptr, module, nullptr);

        plugin = std::make_unique<BenchMivo>(module);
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
        plugin->Init(&entries, &program, &record, nullptr, true);
        plugin->OnConnect();
        plugin->SetPageSize(USERS);
        SetThePlugin(plugin.get());

        users = std::make_unique<CCatalogMivoUsers>(plugin->GetPluginGlobalInfo(), 1);
        std::vector<int> ids;
        CAlert objects;
        for (int id = 1; id <= USERS; ++id)
        {
            Mivo::CInfoUser user(id);
            std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "Last%d", id);
            std::snprintf(user.Person.Name.FirstName, sizeof user.Person.Name.FirstName, "First%d", id);
            std::snprintf(user.Login, sizeof user.Login, "login%d", id);
            std::snprintf(user.Mode, sizeof user.Mode, "%s", id % 10 == 0 ? "ls" : "s");
            objects << AlertOf(user);
            ids.push_back(id);
        }
        CAlert rows;
        rows << std::string("USER_REQ_BY_USERID") << objects;
        reply.assign(rows.get_data(), rows.get_size());
        users->SetUserIds(ids, USERS);
        users->SetDataLoaded(true);
        _SHOW_CATALOG_PARAMS params;
        params.parent = host;
        params.title = "Users";
        users->ShowWndCatalog(&params, nullptr);
    }
    ~Window()
    {
        users.reset();
        DestroyWindow(host);
        SetThePlugin(nullptr);
    }

    std::unique_ptr<BenchMivo> plugin;
    // The plug-in's entries, as the program calls them.
    _CLIENT2PL_FUNC entries{};
    std::unique_ptr<CCatalogMivoUsers> users;
    std::string reply;
    HWND host = nullptr;
};

void BM_UsersReplyIntoStoreAndPage(benchmark::State& state)
{
    Window window;
    for (auto _ : state)
    {
        state.PauseTiming();
        window.users->Store().Clear();
        CAlert rows(window.reply.data(), static_cast<unsigned>(window.reply.size()));
        state.ResumeTiming();
        window.users->OnGetTableReply(window.users->GetCatalogReqInfo(), rows, 1);
        window.users->Fill();
    }
    HWND list = window.users->GetTable()->GetListWnd();
    state.counters["rows"] = static_cast<double>(GetNRows(list) - GetNFixedRows(list));
    state.counters["resident_MiB"] = static_cast<double>(benchmem::ResidentBytes()) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = benchmem::StatusBytes("/proc/self/status", "VmHWM") / (1024.0 * 1024.0);
}
BENCHMARK(BM_UsersReplyIntoStoreAndPage)->Unit(benchmark::kMillisecond);

// The same page as it arrives: the whole reply (its head and the body that
// holds the rows) handed to the plug-in, read into the store and shown;
// through the plug-in's alert entry as the program hands it in, or straight
// to ParseAlert as a synchronous reply is (its body then copied). Counters:
// the reply's bytes, the process's peak memory added while the page was
// taken (the store's records, the list, and what the reply cost on its
// way) and that peak over the reply's bytes, the same for the heap bytes
// held; run alone for the first page of a fresh process.
void UsersPageReply(benchmark::State& state, bool throughTheEntry)
{
    Window window;
    const IRequestInfo* request = window.users->GetCatalogReqInfo();
    CAlert body;
    body << request->GetTableName() << 1 << USERS << 0;
    {
        CAlert rows(window.reply.data(), static_cast<unsigned>(window.reply.size()));
        body << rows;
    }
    CAlert whole;
    whole << window.plugin->GetDataBaseName() << std::string(Requests::GetTable) << request->GetRequestID() << 0
          << body;
    std::vector<char> reply(whole.get_data(), whole.get_data() + whole.get_size());
    double added = 0;
    double firstAdded = -1;
    double heapAdded = 0;
    double firstHeapAdded = -1;
    for (auto _ : state)
    {
        state.PauseTiming();
        window.users->Store().Clear();
        window.plugin->RegisterAlert(request);
        benchmem::ResetPeak();
        const long before = benchmem::ResidentBytes();
        const long heapBefore = heap::StartPeak();
        state.ResumeTiming();
        if (throughTheEntry)
            window.entries.AlertRecieved(static_cast<CPluginInterface*>(window.plugin.get()), reply.data(),
                                         static_cast<int>(reply.size()));
        else
            window.plugin->ParseAlert(reply.data(), static_cast<int>(reply.size()), nullptr);
        state.PauseTiming();
        added = benchmem::StatusBytes("/proc/self/status", "VmHWM") - static_cast<double>(before);
        heapAdded = static_cast<double>(heap::peak.load() - heapBefore);
        if (firstAdded < 0)
        {
            firstAdded = added;
            firstHeapAdded = heapAdded;
        }
        state.ResumeTiming();
    }
    HWND list = window.users->GetTable()->GetListWnd();
    const double mib = 1024.0 * 1024.0;
    const double bytes = static_cast<double>(reply.size());
    state.counters["rows"] = static_cast<double>(GetNRows(list) - GetNFixedRows(list));
    state.counters["reply_MiB"] = bytes / mib;
    // The first page of a process that had none before, and a later one
    // (the allocator may then reuse what the one before gave back).
    state.counters["first_added_MiB"] = firstAdded / mib;
    state.counters["first_added_per_reply"] = firstAdded / bytes;
    state.counters["added_peak_MiB"] = added / mib;
    state.counters["added_per_reply"] = added / bytes;
    state.counters["first_heap_added_MiB"] = firstHeapAdded / mib;
    state.counters["heap_added_per_reply"] = heapAdded / bytes;
    state.counters["store_MiB"] = static_cast<double>(window.users->Store().GetHeldBytes()) / mib;
}

void BM_UsersPageReplyThroughThePlugin(benchmark::State& state)
{
    UsersPageReply(state, true);
}
BENCHMARK(BM_UsersPageReplyThroughThePlugin)->Unit(benchmark::kMillisecond);

void BM_UsersPageReplyStraightToParseAlert(benchmark::State& state)
{
    UsersPageReply(state, false);
}
BENCHMARK(BM_UsersPageReplyStraightToParseAlert)->Unit(benchmark::kMillisecond);

// The anchor: the same reply's bytes copied once into a new block.
void BM_UsersPageReplyMemcpy(benchmark::State& state)
{
    Window window;
    const std::size_t bytes = window.reply.size() + 64;
    const std::vector<char> source(bytes, 'r');
    for (auto _ : state)
    {
        std::unique_ptr<char[]> target(new char[bytes]);
        std::memcpy(target.get(), source.data(), bytes);
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
    state.counters["reply_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_UsersPageReplyMemcpy)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
