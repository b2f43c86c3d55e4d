// A page turn of the navigation bar over 1,000,000 user identifiers, as the
// user selection dialog makes it: the ">" command, the owner's callback that
// hands the search a copy of the identifier list, then the refill of the
// owner's list with the page's identifiers (GetPageIds) and the bar's
// redraw. Page sizes 100 and 10,000 (the plug-in's page size before the
// server's options arrive). The bar and the list live on the window model,
// the plug-in offline; the bar's template is the plug-in's own resource,
// linked into the program.
#include "common/pickers/DlgPaginator.h"
#include "plugin/PluginMivo.h"

#include "velcore/plugin/PluginModule.h"

#include <rowvane.h>
#include <win32ui/Resources.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t USERS = 1000000;

class BenchMivo : public CPluginMivo
{
public:
    using CPluginMivo::CPluginMivo;
    void SetPageSize(int size) { m_pageSize = size; }
};

struct Owner
{
    explicit Owner(int pageSize)
    {
        plugin = std::make_unique<BenchMivo>(win32ui::ModuleOf(reinterpret_cast<const void*>(&USERS)));
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program{};
        program.CLIENT_Notify = [](std::uintptr_t, int, std::uintptr_t, std::uintptr_t, std::uintptr_t) {};
        program.CLIENT_GetNewMenuID = []
        {
            static int next = 41000;
            return next++;
        };
        _MODULE module;
        module.programHandle = 12;
        plugin->Init(&out, &program, &module, nullptr, true);
        plugin->SetPageSize(pageSize);
        SetThePlugin(plugin.get());

        ids.resize(USERS);
        for (int32_t i = 0; i < USERS; ++i)
            ids[i] = i + 1;
        total = USERS;
        thread = static_cast<DWORD>(GetCurrentThreadId());
        host = CreateWindowExA(0, WC_STATICA, "host", WS_POPUP | WS_VISIBLE, 0, 0, 900, 500, nullptr, nullptr, nullptr,
                               nullptr);
        list = CreateListClientEx(nullptr, host, 2);
        const ROWVANE_COLUMNTYPE number{ROWVANE_TYPE_INT32, 0, 0};
        AddColumn(list, 60, &number);
        bar = std::make_unique<CDlgPaginator>(plugin->GetPluginGlobalInfo(), &ids, &total, &thread,
                                              [this](int32_t) { searched = ids; });
        bar->Attach(list, true);
    }
    ~Owner()
    {
        bar.reset();
        DestroyWindow(host);
        SetThePlugin(nullptr);
    }

    // The refill the dialog makes once the search is done.
    void Refill()
    {
        DelLines(list, 0, -1);
        for (int32_t id : bar->GetPageIds())
            InsLineWithData(list, id);
    }

    std::unique_ptr<BenchMivo> plugin;
    std::vector<int32_t> ids;
    std::vector<int32_t> searched;
    int32_t total = 0;
    DWORD thread = 0;
    HWND host = nullptr;
    HWND list = nullptr;
    std::unique_ptr<CDlgPaginator> bar;
};

void BM_PageTurn(benchmark::State& state)
{
    Owner owner(static_cast<int>(state.range(0)));
    const int32_t last = static_cast<int32_t>(owner.bar->GetPageCount()) - 1;
    for (auto _ : state)
    {
        if (owner.bar->GetPage() >= last)
            owner.bar->SetFirstIndex(0);
        SendMessageA(owner.bar->GetHwnd(), WM_COMMAND, MAKEWPARAM(korrin::paginator::kNextButton, BN_CLICKED), 0);
        owner.Refill();
        benchmark::DoNotOptimize(owner.searched.data());
    }
    state.counters["rows"] = static_cast<double>(GetNRows(owner.list));
}
BENCHMARK(BM_PageTurn)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The slice alone, without the owner's copy and refill.
void BM_PageIds(benchmark::State& state)
{
    Owner owner(static_cast<int>(state.range(0)));
    uint32_t first = 0;
    for (auto _ : state)
    {
        owner.bar->SetFirstIndex(first);
        benchmark::DoNotOptimize(owner.bar->GetPageIds());
        first = (first + static_cast<uint32_t>(state.range(0))) % USERS;
    }
}
BENCHMARK(BM_PageIds)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
