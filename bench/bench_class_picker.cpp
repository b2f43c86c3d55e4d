// The security-class picker of the back-office plug-in over 20,000 classes:
// the rebuild of its list that runs 750 ms after the last key, for an empty
// search (every class listed), a text that one class in ten holds in its
// name, a text in a code that matches a single class, and a text that none
// holds. Reported per rebuild; the dialog is made once, modeless, with the
// plug-in offline and the shared classes catalog filled from a table reply.
#include "common/catalogs/CatalogMivoClass.h"
#include "classes/DlgSelectSecClass.h"
#include "plugin/PluginMivo.h"

#include "velcore/plugin/PluginModule.h"

#include <rowvane.h>
#include <win32ui/Resources.h>

#include "Alert.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace
{
constexpr int CLASSES = 20000;

// The plug-in offline with the classes, and the picker open over them.
struct Picker
{
    Picker()
    {
        plugin = std::make_unique<CPluginMivo>(win32ui::ModuleOf(reinterpret_cast<const void*>(&CLASSES)));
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
        plugin->OnConnect();
        auto* catalog = new CCatalogMivoClass(plugin->GetPluginGlobalInfo(), false);
        CAlert rows;
        for (int id = 1; id <= CLASSES; ++id)
        {
            char code[16];
            std::snprintf(code, sizeof code, "C%05d", id);
            // One class in ten is a bond class.
            const std::string name = std::string(id % 10 == 0 ? "Bonds issue " : "Shares series ") + code;
            CAlert row;
            row << id << std::string(code) << name << std::string() << (id % 7) << std::string("MOEX") << 0
                << std::string("n") << name << 1 + id % 5 << 0 << std::int64_t{0} << std::int64_t{0};
            rows << row;
        }
        CAlert reply(rows.get_data(), rows.get_size());
        catalog->OnGetTableReply(catalog->GetCatalogReqInfo(), reply, CLASSES);
        plugin->AddCatalog(catalog);
        dialog = std::make_unique<CDlgSelectSecClass>(plugin->GetPluginGlobalInfo(), -1, nullptr, nullptr);
        window = dialog->CreateDlg(nullptr, 0);
    }
    ~Picker()
    {
        dialog->DestroyWindow();
        dialog.reset();
        plugin.reset();
    }

    std::unique_ptr<CPluginMivo> plugin;
    std::unique_ptr<CDlgSelectSecClass> dialog;
    HWND window = nullptr;
};

Picker& ThePicker()
{
    static Picker picker;
    return picker;
}

void Filter(benchmark::State& state, const std::string& text)
{
    Picker& picker = ThePicker();
    if (picker.window == nullptr)
    {
        state.SkipWithError("the picker did not open");
        return;
    }
    HWND list = GetDlgItem(picker.window, CDlgSelectSecClass::IDC_LIST);
    for (auto _ : state)
        picker.dialog->Filter(text);
    state.counters["rows"] = GetNRows(list) - 1;
    state.SetItemsProcessed(state.iterations() * CLASSES);
}
} // namespace

BENCHMARK_CAPTURE(Filter, empty_search, std::string())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filter, one_in_ten_names, std::string("bonds"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filter, one_code, std::string("c01234"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Filter, no_match, std::string("zzz"))->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
