// A plug-in for the program's tests, built three times: the good one adds a
// menu item that opens a catalog tab (a list of news agencies), hears the
// connection events and alerts, and answers its neighbours; the throwing
// one fails its start with an exception, as a plug-in refused by the server
// does; the greedy one answers every command it is offered as its own.
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "ProgramRecords.h"

#ifdef TARVEL_TEST_PLUGIN_THROWING

extern "C" __attribute__((visibility("default"))) void* PLUGIN_Init(_CLIENT2PL_FUNC*, const _PL2CLIENT_FUNC*, _MODULE*,
                                                                    CZntPluginNameInfo*)
{
    throw std::runtime_error("Plugin initialization error: access is not granted");
}

#elif defined(TARVEL_TEST_PLUGIN_GREEDY)

// A plug-in that answers every command it is offered, its own or not.
namespace
{
_PL2CLIENT_FUNC g_services{};
char g_greedy = 0; // the plug-in handle
int g_greedyCommands = 0;

long GreedyCreateMenu(void*, HMENU menu, char* title, int size)
{
    AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(g_services.CLIENT_GetNewMenuID()), "&Everything");
    std::strncpy(title, "&Greedy", static_cast<std::size_t>(size));
    return 1;
}

long GreedyOnCommand(void*, HWND, unsigned, HWND, unsigned)
{
    ++g_greedyCommands;
    return 1;
}
} // namespace

extern "C" __attribute__((visibility("default"))) void* PLUGIN_Init(_CLIENT2PL_FUNC* out,
                                                                    const _PL2CLIENT_FUNC* services, _MODULE*,
                                                                    CZntPluginNameInfo*)
{
    g_services = *services;
    g_greedyCommands = 0;
    _CLIENT2PL_FUNC table{};
    table.size = sizeof table;
    table.CreateMenu = &GreedyCreateMenu;
    table.OnCommand = &GreedyOnCommand;
    *out = table;
    return &g_greedy;
}

extern "C" __attribute__((visibility("default"))) int TestPluginGreedyCommands()
{
    return g_greedyCommands;
}

#else

namespace
{

struct State
{
    _PL2CLIENT_FUNC services{};
    _MODULE module;
    int menuId = 0;
    int connects = 0;
    int disconnects = 0;
    int alerts = 0;
    int lastAlertSize = 0;
    // Where the last alert was handed in, and its bytes as they were then.
    const char* lastAlertData = nullptr;
    std::string lastAlertBytes;
    HWND catalog = nullptr;
    // The server module the program's name record named; none without one.
    bool named = false;
    std::string database;
    // The start-up calls in the order they came: "check", "connect",
    // "disconnect", "run", a blank after each.
    std::string calls;
};
State g_state;
char g_object = 0; // the plug-in handle

long CreateMenu(void* handle, HMENU menu, char* title, int size)
{
    if (handle != &g_object)
        return 0;
    g_state.menuId = g_state.services.CLIENT_GetNewMenuID();
    AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(g_state.menuId), "&News agencies");
    std::strncpy(title, "&Reference", static_cast<std::size_t>(size));
    return 1;
}

long OnCommand(void* handle, HWND, unsigned id, HWND, unsigned)
{
    if (handle != &g_object || static_cast<int>(id) != g_state.menuId)
        return 0;
    HWND list = CreateWindowExA(0, WC_LISTVIEWA, "News agencies", WS_CHILD | LVS_REPORT, 0, 0, 100, 100,
                                g_state.module.firstWindow, nullptr, nullptr, nullptr);
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = 200;
    col.pszText = const_cast<char*>("Name");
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
    g_state.catalog = list;
    _CREATE_CATALOG record;
    record.text = "News agencies";
    record.table = list;
    return g_state.services.CLIENT_CreateCatalog(handle, &record) == 0 ? 1 : 0;
}

long EventNotify(void* handle, _EVENT_NOTIFY_ID id, long, long, long)
{
    if (handle != &g_object)
        return 0;
    if (id == EVENT_NOTIFY_CONNECT)
    {
        ++g_state.connects;
        g_state.calls += "connect ";
    }
    if (id == EVENT_NOTIFY_DISCONNECT)
    {
        ++g_state.disconnects;
        g_state.calls += "disconnect ";
    }
    return 1;
}

long CheckDataBase(void* handle)
{
    if (handle != &g_object)
        return -1;
    g_state.calls += "check ";
    return 1;
}

long PluginRun(void* handle)
{
    if (handle != &g_object)
        return -1;
    g_state.calls += "run ";
    return 1;
}

long AlertRecieved(void* handle, char* data, int length)
{
    if (handle != &g_object)
        return 0;
    ++g_state.alerts;
    g_state.lastAlertSize = length;
    g_state.lastAlertData = data;
    g_state.lastAlertBytes.assign(data, data != nullptr && length > 0 ? static_cast<std::size_t>(length) : 0);
    return 1;
}

long GetInternalData(void* handle, _DATA_FROM_NEIGHBOR kind, void** data)
{
    static char answer[] = "from the test plug-in";
    if (handle != &g_object || kind != 3 || data == nullptr)
        return 0;
    *data = answer;
    return 1;
}

// Its two option pages, each a child window with one edit; the second
// refuses the first check it is asked. What the program called is logged as
// "fill 1", "refresh 2", "check 2 1" (the page, whether messages are shown),
// "save 1", one entry a line.
constexpr int kPageEdit = 100;
int g_pagesAnswer = 1; // what GetDlgSettingsParams answers
int g_refusals = 1;    // checks of page 2 still refused
std::string g_pageLog;
DLGSETTINGS_PARAMS g_pages[2];
std::string g_saved[2];

void LogPage(const char* what, LPARAM page, int extra = -1)
{
    g_pageLog += std::string(what) + " " + std::to_string(page);
    if (extra >= 0)
        g_pageLog += " " + std::to_string(extra);
    g_pageLog += "\n";
}

void FillPage(HWND window, LPARAM value)
{
    LogPage("fill", value);
    SetDlgItemTextA(window, kPageEdit, g_saved[value - 1].c_str());
}

void RefreshPage(HWND, LPARAM value)
{
    LogPage("refresh", value);
}

BOOL CheckPage(BOOL showMessages, HWND window, LPARAM value)
{
    LogPage("check", value, showMessages);
    if (value == 2 && g_refusals > 0)
    {
        --g_refusals;
        if (showMessages)
            MessageBoxA(GetParent(window), "The limit is not given.", "Limits", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}

void SavePage(HWND window, LPARAM value)
{
    LogPage("save", value);
    char text[64] = {};
    GetDlgItemTextA(window, kPageEdit, text, sizeof text);
    g_saved[value - 1] = text;
}

// The text font the program handed last, as "face points".
std::string g_textFont;

long SetFonts(void* handle, ZNT_FONT_SETTINGS* fonts, int)
{
    if (handle != &g_object || fonts == nullptr)
        return 0;
    LOGFONTA lf{};
    if (GetObjectA(fonts->FontTextData(), sizeof lf, &lf) != static_cast<int>(sizeof lf))
        return 0;
    const int pixels = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    g_textFont = std::string(lf.lfFaceName) + " " + std::to_string((pixels * 72 + 48) / 96);
    return 1;
}

long GetDlgSettingsParams(void* handle, HWND parent, DLGSETTINGS_PARAMS** pages, unsigned* count)
{
    if (handle != &g_object || pages == nullptr || count == nullptr || g_pagesAnswer <= 0)
        return g_pagesAnswer;
    if (g_pagesAnswer == 2)
        throw std::runtime_error("The option pages cannot be built");
    const char* titles[] = {"News sources", "Limits"};
    for (int i = 0; i < 2; ++i)
    {
        DLGSETTINGS_PARAMS& page = g_pages[i];
        page = DLGSETTINGS_PARAMS{};
        page.flags = -65536;
        std::snprintf(page.title, sizeof page.title, "%s", titles[i]);
        page.value = i + 1;
        page.window = CreateWindowExA(WS_EX_CONTROLPARENT, "Static", "", WS_CHILD, 0, 0, 200, 100, parent, nullptr,
                                      nullptr, nullptr);
        CreateWindowExA(0, "Static", titles[i], WS_CHILD | WS_VISIBLE, 8, 8, 120, 14, page.window, nullptr, nullptr,
                        nullptr);
        CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 8, 28, 160,
                        20, page.window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPageEdit)), nullptr, nullptr);
        page.fill = &FillPage;
        page.refresh = &RefreshPage;
        page.check = &CheckPage;
        page.save = &SavePage;
    }
    // 3: the first page has lost its window.
    if (g_pagesAnswer == 3)
    {
        DestroyWindow(g_pages[0].window);
        g_pages[0].window = nullptr;
    }
    *pages = g_pages;
    *count = 2;
    return 1;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void* PLUGIN_Init(_CLIENT2PL_FUNC* out,
                                                                    const _PL2CLIENT_FUNC* services, _MODULE* module,
                                                                    CZntPluginNameInfo* names)
{
    g_state = State{};
    g_state.services = *services;
    g_state.module = *module;
    g_state.named = names != nullptr;
    if (names != nullptr)
        g_state.database = names->GetInternalDBName();
    _CLIENT2PL_FUNC table{};
    table.size = sizeof table;
    table.CreateMenu = &CreateMenu;
    table.OnCommand = &OnCommand;
    table.EventNotify = &EventNotify;
    table.CheckDataBase = &CheckDataBase;
    table.PluginRun = &PluginRun;
    table.AlertRecieved = &AlertRecieved;
    table.GetInternalData = &GetInternalData;
    table.GetDlgSettingsParams = &GetDlgSettingsParams;
    table.SetFonts = &SetFonts;
    g_textFont.clear();
    g_pagesAnswer = 1;
    g_refusals = 1;
    g_pageLog.clear();
    g_saved[0] = "Wire";
    g_saved[1] = "10";
    *out = table;
    return &g_object;
}

// What the tests read back: connects, disconnects, alerts, the last
// alert's size, by index; the catalog window; the module record.
extern "C" __attribute__((visibility("default"))) int TestPluginCount(int which)
{
    const int counts[] = {g_state.connects, g_state.disconnects, g_state.alerts, g_state.lastAlertSize};
    return which >= 0 && which < 4 ? counts[which] : -1;
}

// The last alert: where it was handed in (the return) and its bytes then.
extern "C" __attribute__((visibility("default"))) const void* TestPluginLastAlert(const std::string** bytes)
{
    if (bytes != nullptr)
        *bytes = &g_state.lastAlertBytes;
    return g_state.lastAlertData;
}

extern "C" __attribute__((visibility("default"))) const char* TestPluginCalls()
{
    return g_state.calls.c_str();
}

extern "C" __attribute__((visibility("default"))) const char* TestPluginDatabase()
{
    return g_state.named ? g_state.database.c_str() : nullptr;
}

extern "C" __attribute__((visibility("default"))) HWND TestPluginCatalog()
{
    return g_state.catalog;
}

extern "C" __attribute__((visibility("default"))) const _MODULE* TestPluginModule()
{
    return &g_state.module;
}

// The option pages: what GetDlgSettingsParams answers from now on (1 two
// pages, 0 or less a failure, 2 an exception, 3 the first page without its
// window), the log of their callbacks (emptied by the
// read) and what page 1 or 2 saved last.
extern "C" __attribute__((visibility("default"))) void TestPluginSetPagesAnswer(int answer)
{
    g_pagesAnswer = answer;
}

extern "C" __attribute__((visibility("default"))) const char* TestPluginTakePageLog()
{
    static std::string taken;
    taken = g_pageLog;
    g_pageLog.clear();
    return taken.c_str();
}

extern "C" __attribute__((visibility("default"))) const char* TestPluginTextFont()
{
    return g_textFont.c_str();
}

extern "C" __attribute__((visibility("default"))) const char* TestPluginSaved(int page)
{
    return page == 1 || page == 2 ? g_saved[page - 1].c_str() : "";
}

#endif
