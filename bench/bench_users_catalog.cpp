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
//
// Then the same page as it comes through the connection library from a
// peer over loopback (its test peer), from the reply received in the
// library's block to the rows in the catalog: the program's hand-over to
// its window thread, and a synchronous reply's reading, each as it was
// (copied) and as it is (the library's block kept and handed on).
#include "BenchMain.h"
#include "ProcMemory.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "plugin/PluginMivo.h"

#include "velcore/catalog/WndTable.h"
#include "velcore/plugin/PluginModule.h"

#include "Domain/AlertVisitors.h"
#include "Protocol/RequestVocabulary.h"

#include "CryptoTestSupport.h"
#include "TestServer.h"
#include "parlink/parlink.h"

#include <rowvane.h>
#include <win32ui/Resources.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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
// The bytes taken by the threads that count (counting set), whatever the
// process's other threads take and give back meanwhile.
std::atomic<long> taken{0};
thread_local bool counting = false;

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
    if (counting)
        taken.fetch_add(size);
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

// ------------------------------------------------ the page on its way in
//
// The same page through the connection library, from a peer over loopback:
// from the moment the reply lies received in the library's block to its
// rows in the catalog, the hand-over as the program did it before (a copy
// of every alert for its window thread, and a synchronous reply's body
// copied before it is read, as its buffer would go with a reconnect) and as
// it does it now (the library's block kept, handed on and given back).
// Manual time: only that stretch of each page, measured on the threads that
// see its two ends. Counter: the heap bytes that stretch took, on the
// threads it runs on (the peer in the same process takes and gives back
// its own meanwhile), per page and over the reply's bytes.

// The peer and the connection, made once for the run by the first case.
struct Peer
{
    Peer()
    {
        const crypto_test::ServerPki pki = crypto_test::MakeServerPki(dir, "tls", "server-key-pass");
        const crypto_test::ClientKey key = crypto_test::MakeClientKey(dir, "alice", "ed25519", "client-pass-1");
        parlink_test::TestServerOptions options;
        options.settingsPath = dir.File("server.ini");
        dir.Write("server.ini", crypto_test::SettingsText("Mrypto32", pki, key));
        options.keyPassword = pki.keyPassword;
        options.users["alice"] = {"client-pass-1", 42};
        options.keys[key.keyIdHex] = {key.publicDer, 42};
        // The page a synchronous request asks for, with its number.
        options.script["GetTable"] = [this](const std::string& target, std::int32_t number, CAlert&)
        {
            CAlert body(pageBody.data(), static_cast<unsigned>(pageBody.size()));
            CAlert whole;
            whole << target << std::string(Requests::GetTable) << number << 0 << body;
            return std::string(whole.get_data(), whole.get_size());
        };
        server = std::make_unique<parlink_test::TestServer>(std::move(options));
        dir.Write("client.ini", crypto_test::SettingsText("OpenSSL_Provider", pki, key));
    }
    ~Peer() { server.reset(); }

    // Connects the library to the peer once the case's window stands: the
    // plug-in and its catalog are made offline, asking the peer nothing.
    bool Connect()
    {
        MA_InitStructure2 init;
        std::snprintf(init.szIniPath, sizeof init.szIniPath, "%s", dir.File("client.ini").c_str());
        init.nLanguage = 1033;
        std::snprintf(init.szServerAddress, sizeof init.szServerAddress, "%s", "127.0.0.1");
        init.nServerPort = server->Port();
        std::snprintf(init.szAuthName, sizeof init.szAuthName, "%s", "GVUV_JYUHIO");
        if (MA_Init2(&init) == 1 && MA_Connect("alice", "client-pass-1") == 1)
            return true;
        error = std::string("cannot connect to the peer: ") + MA_GetError();
        return false;
    }
    // Ends the connection before the case's window goes; the peer lets the
    // user in again once it has seen her go.
    void Disconnect()
    {
        MA_Destroy();
        parlink_test::TestServer::WaitFor([this] { return server->Established() == 0; }, 20000);
    }

    crypto_test::TempDir dir{"bench-users-page"};
    std::unique_ptr<parlink_test::TestServer> server;
    // The body of the page reply (its head comes with each request).
    std::string pageBody;
    std::string error;
};

// How the hand-over goes: as before, or without copies.
enum class HandOver
{
    Copied,
    Kept
};

// What the connection thread and the window thread share about one page.
struct PageOnItsWay
{
    std::atomic<HandOver> how{HandOver::Copied};
    HWND window = nullptr;
    std::chrono::steady_clock::time_point received;
    // From the reply received to the window thread holding it, summed.
    std::chrono::steady_clock::duration handedOver{};
    bool delivered = false;
    CPluginInterface* plugin = nullptr;
    _CLIENT2PL_FUNC* entries = nullptr;
} g_page;

constexpr UINT WM_BENCH_PAGE = WM_APP + 41;

// The received-alert callback: the program's two ways of handing the alert
// to its window thread.
void PageReceived(void* data, std::int32_t size)
{
    g_page.received = std::chrono::steady_clock::now();
    heap::counting = true;
    if (g_page.how.load() == HandOver::Copied)
    {
        auto* copy = new std::vector<char>(static_cast<const char*>(data), static_cast<const char*>(data) + size);
        if (!PostMessageA(g_page.window, WM_BENCH_PAGE, 0, reinterpret_cast<LPARAM>(copy)))
            delete copy;
    }
    else if (MA_KeepRecived(data) == 1 &&
             !PostMessageA(g_page.window, WM_BENCH_PAGE, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(data)))
        MA_FreeKept(data);
    heap::counting = false;
}

LRESULT CALLBACK PageWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message != WM_BENCH_PAGE)
        return DefWindowProcA(hwnd, message, wparam, lparam);
    g_page.handedOver += std::chrono::steady_clock::now() - g_page.received;
    heap::counting = true;
    if (g_page.how.load() == HandOver::Copied)
    {
        std::unique_ptr<std::vector<char>> copy(reinterpret_cast<std::vector<char>*>(lparam));
        g_page.entries->AlertRecieved(g_page.plugin, copy->data(), static_cast<int>(copy->size()));
    }
    else
    {
        g_page.entries->AlertRecieved(g_page.plugin, reinterpret_cast<char*>(lparam), static_cast<int>(wparam));
        MA_FreeKept(reinterpret_cast<void*>(lparam));
    }
    heap::counting = false;
    g_page.delivered = true;
    return 0;
}

// Made by the first case that needs it, ended by main before the process's
// statics (the window model's and the library's among them) go.
std::unique_ptr<Peer> g_peer;

// The peer, connected to; null (the case skipped) when that failed.
Peer* ConnectedPeer(benchmark::State& state)
{
    if (!g_peer)
        g_peer = std::make_unique<Peer>();
    if (!g_peer->Connect())
    {
        state.SkipWithError(g_peer->error.c_str());
        return nullptr;
    }
    return g_peer.get();
}

// The body of the page reply of the window's catalog, as UsersPageReply makes it.
std::string PageBody(Window& window)
{
    CAlert body;
    body << window.users->GetCatalogReqInfo()->GetTableName() << 1 << USERS << 0;
    CAlert rows(window.reply.data(), static_cast<unsigned>(window.reply.size()));
    body << rows;
    return std::string(body.get_data(), body.get_size());
}

// taken: the heap bytes the stretch of one page took (the hand-over, the
// reading, the store's records and the list), over all its pages.
void Report(benchmark::State& state, Window& window, double bytes, double taken)
{
    HWND list = window.users->GetTable()->GetListWnd();
    const double mib = 1024.0 * 1024.0;
    const double pages = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["rows"] = static_cast<double>(GetNRows(list) - GetNFixedRows(list));
    state.counters["reply_MiB"] = bytes / mib;
    state.counters["taken_MiB"] = taken / pages / mib;
    state.counters["taken_per_reply"] = taken / pages / bytes;
}

// The page pushed by the peer as an alert, to the catalog through a window
// of the program's thread.
void UsersPageAlert(benchmark::State& state, HandOver how)
{
    Window window;
    Peer* peer = ConnectedPeer(state);
    if (peer == nullptr)
        return;
    const IRequestInfo* request = window.users->GetCatalogReqInfo();
    CAlert whole;
    {
        const std::string page = PageBody(window);
        CAlert nested(page.data(), static_cast<unsigned>(page.size()));
        whole << window.plugin->GetDataBaseName() << std::string(Requests::GetTable) << request->GetRequestID() << 0
              << nested;
    }
    const std::string sent(whole.get_data(), whole.get_size());
    WNDCLASSA type{};
    type.lpfnWndProc = &PageWindowProc;
    type.hInstance = win32ui::ModuleOf(reinterpret_cast<const void*>(&PageWindowProc));
    type.lpszClassName = "BenchUsersPage";
    RegisterClassA(&type);
    g_page.window =
        CreateWindowExA(0, "BenchUsersPage", "", 0, 0, 0, 10, 10, nullptr, nullptr, type.hInstance, nullptr);
    g_page.plugin = static_cast<CPluginInterface*>(window.plugin.get());
    g_page.entries = &window.entries;
    g_page.how = how;
    MA_SetRecived(&PageReceived);
    const long takenBefore = heap::taken.load();
    g_page.handedOver = {};
    for (auto _ : state)
    {
        window.users->Store().Clear();
        window.plugin->RegisterAlert(request);
        g_page.delivered = false;
        peer->server->SendToAll(0, sent, true);
        MSG message;
        while (!g_page.delivered && GetMessageA(&message, nullptr, 0, 0) > 0)
            DispatchMessageA(&message);
        const auto done = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(done - g_page.received).count());
    }
    const double taken = static_cast<double>(heap::taken.load() - takenBefore);
    MA_SetRecived(nullptr);
    peer->Disconnect();
    DestroyWindow(g_page.window);
    Report(state, window, static_cast<double>(sent.size()), taken);
    // The hand-over alone: the copy (or the keeping), the post and the wake.
    state.counters["handover_ms"] = std::chrono::duration<double, std::milli>(g_page.handedOver).count() /
                                    static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_UsersPageAlertCopiedForTheWindow(benchmark::State& state)
{
    UsersPageAlert(state, HandOver::Copied);
}
BENCHMARK(BM_UsersPageAlertCopiedForTheWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_UsersPageAlertKeptForTheWindow(benchmark::State& state)
{
    UsersPageAlert(state, HandOver::Kept);
}
BENCHMARK(BM_UsersPageAlertKeptForTheWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// The page as the reply of a synchronous request: read as the plug-in base
// read it before (straight to ParseAlert, its body copied) or as it reads
// it now (kept, and read where it lies as the alert entry reads it).
void UsersPageReplyToARequest(benchmark::State& state, HandOver how)
{
    Window window;
    Peer* peer = ConnectedPeer(state);
    if (peer == nullptr)
        return;
    peer->pageBody = PageBody(window);
    const IRequestInfo* request = window.users->GetCatalogReqInfo();
    CAlert ask;
    ask << window.plugin->GetDataBaseName() << std::string(Requests::GetTable) << request->GetRequestID() << CAlert();
    double bytes = 0;
    const long takenBefore = heap::taken.load();
    for (auto _ : state)
    {
        window.users->Store().Clear();
        window.plugin->RegisterAlert(request);
        void* reply = nullptr;
        std::int32_t size = 0;
        if (MA_SendRecv(ask.get_data(), static_cast<std::int32_t>(ask.get_size()), &reply, &size, 60000) != 1)
        {
            state.SkipWithError("the peer did not answer");
            break;
        }
        const auto received = std::chrono::steady_clock::now();
        heap::counting = true;
        if (how == HandOver::Copied)
        {
            window.plugin->ParseAlert(static_cast<char*>(reply), size, nullptr);
            MA_FreeRdata(reply);
        }
        else
        {
            MA_KeepRdata(reply);
            window.entries.AlertRecieved(static_cast<CPluginInterface*>(window.plugin.get()), static_cast<char*>(reply),
                                         size);
            MA_FreeKept(reply);
        }
        heap::counting = false;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - received).count());
        bytes = size;
    }
    const double taken = static_cast<double>(heap::taken.load() - takenBefore);
    peer->Disconnect();
    Report(state, window, bytes, taken);
}

void BM_UsersPageReplyBodyCopied(benchmark::State& state)
{
    UsersPageReplyToARequest(state, HandOver::Copied);
}
BENCHMARK(BM_UsersPageReplyBodyCopied)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_UsersPageReplyKeptAndReadInPlace(benchmark::State& state)
{
    UsersPageReplyToARequest(state, HandOver::Kept);
}
BENCHMARK(BM_UsersPageReplyKeptAndReadInPlace)->UseManualTime()->Unit(benchmark::kMillisecond);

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

int main(int argc, char** argv)
{
    return benchmain::RunThenTearDown(argc, argv, [] { g_peer.reset(); });
}
