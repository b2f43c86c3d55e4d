// A plug-in for the program's tests, built twice: the good one adds a menu
// item that opens a catalog tab (a list of news agencies), hears the
// connection events and alerts, and answers its neighbours; the throwing
// one fails its start with an exception, as a plug-in refused by the server
// does.
#include <commctrl.h>

#include <cstring>
#include <stdexcept>

#include "ProgramRecords.h"

#ifdef TARVEL_TEST_PLUGIN_THROWING

// The build flag picks which of two functions of this same exported name is compiled, so both
// builds are loaded and started the same way.
extern "C" __attribute__((visibility("default"))) void* PLUGIN_Init(_CLIENT2PL_FUNC*, const _PL2CLIENT_FUNC*, _MODULE*,
                                                                    CZntPluginNameInfo*)
{
    throw std::runtime_error("Plugin initialization error: access is not granted");
}

#else

namespace
{

// One instance serves the whole library: PLUGIN_Init fills it, the callbacks update it and the
// exported test functions read it.
struct State
{
    _PL2CLIENT_FUNC services{};
    _MODULE module;
    int menuId = 0;
    int connects = 0;
    int disconnects = 0;
    int alerts = 0;
    int lastAlertSize = 0;
    HWND catalog = nullptr;
};
State g_state;
// Only its address matters: PLUGIN_Init answers it, and each callback compares the handle it gets
// with it and answers 0 on a mismatch.
char g_object = 0; // the plug-in handle

long CreateMenu(void* handle, HMENU menu, char* title, int size)
{
    if (handle != &g_object)
        return 0;
    // The id comes from the program, so it has to be kept here for OnCommand to recognise the item
    // later.
    g_state.menuId = g_state.services.CLIENT_GetNewMenuID();
    AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(g_state.menuId), "&News agencies");
    std::strncpy(title, "&Reference", static_cast<std::size_t>(size));
    return 1;
}

long OnCommand(void* handle, HWND, unsigned id, HWND, unsigned)
{
    if (handle != &g_object || static_cast<int>(id) != g_state.menuId)
        return 0;
    // The list starts as a child of the program's first window, without WS_VISIBLE, so it stays
    // hidden until something shows it.
    HWND list = CreateWindowExA(0, WC_LISTVIEWA, "News agencies", WS_CHILD | LVS_REPORT, 0, 0, 100, 100,
                                g_state.module.firstWindow, nullptr, nullptr, nullptr);
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = 200;
    col.pszText = const_cast<char*>("Name");
    // A report-style list shows its rows under columns, so without this one the items below would
    // not appear.
    ListView_InsertColumn(list, 0, &col);
    const char* rows[] = {"Agency One", "Agency Two", "Agency Three"};
    for (int i = 0; i < 3; ++i)
    {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = const_cast<char*>(rows[i]);
        ListView_InsertItem(list, &item);
    }
    // Kept before the service is called, so TestPluginCatalog answers this window even when the
    // catalog is refused.
    g_state.catalog = list;
    _CREATE_CATALOG record;
    record.text = "News agencies";
    record.table = list;
    // The service's 0 becomes 1 (command handled); any other answer becomes 0.
    return g_state.services.CLIENT_CreateCatalog(handle, &record) == 0 ? 1 : 0;
}

long EventNotify(void* handle, _EVENT_NOTIFY_ID id, long, long, long)
{
    if (handle != &g_object)
        return 0;
    if (id == EVENT_NOTIFY_CONNECT)
        ++g_state.connects;
    if (id == EVENT_NOTIFY_DISCONNECT)
        ++g_state.disconnects;
    return 1;
}

long AlertRecieved(void* handle, char*, int length)
{
    if (handle != &g_object)
        return 0;
    ++g_state.alerts;
    // Overwritten, not summed: alerts of 10 and then 4 leave a count of 2 and a size of 4.
    g_state.lastAlertSize = length;
    return 1;
}

long GetInternalData(void* handle, _DATA_FROM_NEIGHBOR kind, void** data)
{
    // Static, because the caller gets a bare pointer that must outlive this call.
    static char answer[] = "from the test plug-in";
    if (handle != &g_object || kind != 3 || data == nullptr)
        return 0;
    *data = answer;
    return 1;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void* PLUGIN_Init(_CLIENT2PL_FUNC* out,
                                                                    const _PL2CLIENT_FUNC* services, _MODULE* module,
                                                                    CZntPluginNameInfo*)
{
    // Starting again in the same process resets the counters, the menu id and the catalog window.
    g_state = State{};
    // Both records are copied, so the callbacks do not depend on the caller's structures after
    // this returns.
    g_state.services = *services;
    g_state.module = *module;
    _CLIENT2PL_FUNC table{};
    table.size = sizeof table;
    table.CreateMenu = &CreateMenu;
    table.OnCommand = &OnCommand;
    table.EventNotify = &EventNotify;
    table.AlertRecieved = &AlertRecieved;
    table.GetInternalData = &GetInternalData;
    *out = table;
    return &g_object;
}

// What the tests read back: connects, disconnects, alerts, the last
// alert's size, by index; the catalog window; the module record.
extern "C" __attribute__((visibility("default"))) int TestPluginCount(int which)
{
    // For example, 3 gives the last alert's size, while 4 or -1 gives -1, which cannot be mistaken
    // for a count of zero.
    const int counts[] = {g_state.connects, g_state.disconnects, g_state.alerts, g_state.lastAlertSize};
    return which >= 0 && which < 4 ? counts[which] : -1;
}

extern "C" __attribute__((visibility("default"))) HWND TestPluginCatalog()
{
    return g_state.catalog;
}

// Points at the plug-in's own copy, which the next PLUGIN_Init overwrites.
extern "C" __attribute__((visibility("default"))) const _MODULE* TestPluginModule()
{
    return &g_state.module;
}

#endif
