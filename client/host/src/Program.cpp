#include "Program.h"

#include "velcore/catalog/CatalogLayout.h"
#include "velcore/catalog/WndTable.h"

#include <afxwin.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <vector>

#include "LogOn.h"
#include "Options.h"
#include "TarvelIds.h"
#include "Texts.h"
#include "Win32Linux.h"
#include "parlink/parlink.h"

namespace tarvel
{

namespace
{
std::atomic<HWND> g_connectionWindow{nullptr};

void PostReceived(void* data, std::int32_t size)
{
    HWND frame = g_connectionWindow.load();
    if (frame == nullptr || data == nullptr || size <= 0)
        return;
    // The library's own block goes to the window as it is: kept here, it
    // stays until the window has delivered it (a page of records is not
    // copied on its way). The library keeps every alert its callback is
    // handed.
    if (MA_KeepRecived(data) == 0)
        return;
    if (!PostMessageA(frame, WM_TARVEL_ALERT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(data)))
        MA_FreeKept(data);
}

void PostStatus(std::int32_t status)
{
    if (HWND frame = g_connectionWindow.load())
        PostMessageA(frame, WM_TARVEL_STATUS, static_cast<WPARAM>(status), 0);
}
} // namespace

ConnectionCallbacks MainWindowCallbacks()
{
    return ConnectionCallbacks{&PostReceived, &PostStatus};
}

void SetConnectionWindow(HWND frame)
{
    g_connectionWindow.store(frame);
}
namespace
{

Program* g_program = nullptr;

constexpr int kTabHeight = 24;
constexpr int kStatusHeight = 22;

// ------------------------------------------------- the services, word by word

void ServiceOnCheckBase(void*, int firstStatus, int secondStatus)
{
    if (Program* p = Program::Current())
        p->SetStatus(1, Text(firstStatus == 1 && secondStatus == 1 ? IDS_DATABASE_CHECKED : IDS_DATABASE_CHECK_FAILED));
}

long ServiceCreateCatalog(void* handle, _CREATE_CATALOG* record)
{
    Program* p = Program::Current();
    if (p == nullptr || record == nullptr || !IsWindow(record->table))
        return -1;
    p->AddCatalog(*record, p->PluginOfObject(handle));
    return 0;
}

void ServiceSetPreviewInfo(_PREVIEW_ROW_INFO*, int)
{
    // The program shows no preview pane.
}

int ServiceGetNewMenuId()
{
    Program* p = Program::Current();
    return p != nullptr ? p->NewMenuId() : 0;
}

void ServiceAddMenuItem(_PLUGIN_ITEM_PARAMS*)
{
    // The base appends the item to the menu the program gave it; the
    // program routes WM_COMMAND by the ids it handed out.
}

int ServiceRelay10(WPARAM, LPARAM, const void*)
{
    return 0;
}

void ServiceOnChildClosed(WPARAM wparam, LPARAM lparam, const void* data)
{
    Program* p = Program::Current();
    if (p == nullptr)
        return;
    // The closing table window comes in one of the three words.
    for (HWND candidate : {reinterpret_cast<HWND>(const_cast<void*>(data)), reinterpret_cast<HWND>(lparam),
                           reinterpret_cast<HWND>(wparam)})
        if (int index = p->FindTab(candidate); index >= 0)
        {
            // A table going away inside its host: the host goes after it,
            // once the table's own destruction is over.
            const Tab* tab = p->TabAt(index);
            const bool inHost = tab->table == candidate && tab->window != candidate;
            if (inHost)
                PostMessageA(p->Frame(), WM_TARVEL_DROPHOST, reinterpret_cast<WPARAM>(tab->window), 0);
            p->RemoveTab(index, inHost);
            return;
        }
}

void ServiceSetFocusToolbar(_TOOLBAR_TYPE, HINSTANCE, HWND, _MSG_ON_SET_FOCUS*)
{
    // The program has no toolbars of its own to switch.
}

int ServiceOnNotify(WPARAM, LPARAM)
{
    return 0;
}

int ServiceRelay13(WPARAM, LPARAM, const void*)
{
    return 0;
}

long ServiceShowTool(void* plugin, _PLUGIN_ITEM_PARAMS* tool)
{
    Program* p = Program::Current();
    if (p == nullptr || tool == nullptr)
        return 0;
    auto window = reinterpret_cast<HWND>(tool->id);
    if (!IsWindow(window))
        return 0;
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    p->AddTab(window, title[0] != '\0' ? title : tool->text, p->PluginOfObject(plugin));
    return 1;
}

void ServiceMakeUniqueTitle(char* title, int size)
{
    Program* p = Program::Current();
    if (p == nullptr || title == nullptr || size <= 0)
        return;
    const std::string unique = p->UniqueTitle(title);
    std::snprintf(title, static_cast<std::size_t>(size) + 1, "%s", unique.c_str());
}

void ServiceNotify(std::uintptr_t programHandle, int code, std::uintptr_t a, std::uintptr_t b, std::uintptr_t)
{
    if (Program* p = Program::Current())
        p->Notify(programHandle, code, a, b);
}

int ServiceGetDataFromNeighbor(void* plugin, _DATA_FROM_NEIGHBOR kind, void** data)
{
    Program* p = Program::Current();
    return p != nullptr ? p->DataFromNeighbor(plugin, kind, data) : 0;
}

void ServiceReportError(void*, int, const char* text)
{
    if (Program* p = Program::Current())
        p->ReportError(text);
}

void ServiceSetStatusText(const char* text)
{
    // The last part of the status line; the first two tell the connection
    // and the database check.
    if (Program* p = Program::Current())
        p->SetStatus(2, text != nullptr ? text : "");
}

void ServiceSetWindowTitle(HWND window, const std::string& title)
{
    if (!IsWindow(window))
        return;
    SetWindowTextA(window, title.c_str());
    // A catalog's edit form names the catalog's tab ("Edit (News agencies)").
    Program* p = Program::Current();
    if (p == nullptr)
        return;
    if (int index = p->FindTab(window); index >= 0)
        p->SetTabTitle(index, title);
    else if (int form = p->FindTabOfForm(window); form >= 0)
        p->SetTabTitle(form, title);
}

bool ServiceChangeActiveTab(const char* title, int)
{
    Program* p = Program::Current();
    if (p == nullptr || title == nullptr)
        return false;
    return p->ActivateTab(p->FindTab(std::string(title)));
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Until CreateWindowEx returned, the frame is not the program's yet.
    Program* p = Program::Current();
    if (p == nullptr || p->Frame() != hwnd)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    return p->FrameProc(msg, wParam, lParam);
}

LRESULT CALLBACK ViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Program* p = Program::Current();
    if (p == nullptr || p->View() != hwnd)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    return p->ViewProc(msg, wParam, lParam);
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Program* p = Program::Current();
    if (p == nullptr)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    return p->HostProc(hwnd, msg, wParam, lParam);
}

} // namespace

// ------------------------------------------------------------- the program

Program::Program(Settings settings) : settings_(std::move(settings))
{
    g_program = this;
    // Until a person chooses others, every font is the platform's own.
    auto gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
#define TARVEL_DEFAULT_FONT(type, name, def, eq, stem) fonts_.stem(gui);
    VEL_ZNT_FONT_SETTINGS_FIELDS(TARVEL_DEFAULT_FONT)
#undef TARVEL_DEFAULT_FONT
}

void Program::ApplyFonts(const FontChoice& text, const FontChoice& titles)
{
    // The set keeps fonts of its own, made from the ones given.
    HFONT textFont = MakeFont(text);
    HFONT titleFont = MakeFont(titles);
    fonts_.FontTextData(textFont);
    fonts_.FontColHeaders(titleFont);
    DeleteObject(textFont);
    DeleteObject(titleFont);
    for (auto& p : plugins_)
        if (p->active && p->table.SetFonts != nullptr)
        {
            try
            {
                p->table.SetFonts(p->handle, &fonts_, 0);
            }
            catch (const std::exception& e)
            {
                ReportError(e.what());
            }
        }
}

INT_PTR Program::RunOptions()
{
    return RunOptionsDialog(frame_, *this);
}

Program::~Program()
{
    EndPlugins();
    if (IsWindow(frame_))
        DestroyWindow(frame_);
    if (g_program == this)
        g_program = nullptr;
}

Program* Program::Current()
{
    return g_program;
}

const _PL2CLIENT_FUNC& Program::Services()
{
    static const _PL2CLIENT_FUNC table = []
    {
        _PL2CLIENT_FUNC t{};
        t.CLIENT_OnCheckBase = &ServiceOnCheckBase;
        t.CLIENT_CreateCatalog = &ServiceCreateCatalog;
        t.CLIENT_SetPreviewInfo = &ServiceSetPreviewInfo;
        t.CLIENT_GetNewMenuID = &ServiceGetNewMenuId;
        t.CLIENT_AddMenuItem = &ServiceAddMenuItem;
        t.CLIENT_Relay10 = &ServiceRelay10;
        t.CLIENT_OnChildClosed = &ServiceOnChildClosed;
        t.CLIENT_SetFocusToolbar = &ServiceSetFocusToolbar;
        t.CLIENT_OnNotify = &ServiceOnNotify;
        t.CLIENT_Relay13 = &ServiceRelay13;
        t.CLIENT_ShowTool = &ServiceShowTool;
        t.CLIENT_MakeUniqueTitle = &ServiceMakeUniqueTitle;
        t.CLIENT_Notify = &ServiceNotify;
        t.CLIENT_GetDataFromNeighbor = &ServiceGetDataFromNeighbor;
        t.CLIENT_ReportError = &ServiceReportError;
        t.CLIENT_SetWindowTitle = &ServiceSetWindowTitle;
        t.CLIENT_SetStatusText = &ServiceSetStatusText;
        t.CLIENT_ChangeActiveTab = &ServiceChangeActiveTab;
        return t;
    }();
    return table;
}

bool Program::CreateFrame()
{
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    // The program's window classes: the frame, its view and the hosts of
    // the plug-ins' windows. Registered already when a second program
    // starts in one process.
    const struct
    {
        const char* name;
        WNDPROC proc;
        INT_PTR background;
    } classes[] = {
        {kFrameClass, &tarvel::FrameProc, COLOR_BTNFACE},
        {kViewClass, &tarvel::ViewProc, COLOR_APPWORKSPACE},
        {kHostClass, &tarvel::HostProc, COLOR_BTNFACE},
    };
    for (const auto& c : classes)
    {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = c.proc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(c.background + 1);
        wc.lpszClassName = c.name;
        RegisterClassExA(&wc);
    }
    RegisterTableClass();
    HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCEA(IDR_MAINMENU));
    // 1000 x 680 at (80, 60) where the screen has room; on a smaller one the
    // frame is moved and shrunk into the work area, so that its borders and
    // title bar buttons stay within reach.
    RECT area{0, 0, 1080, 740};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    const int width = std::min(1000, static_cast<int>(area.right - area.left));
    const int height = std::min(680, static_cast<int>(area.bottom - area.top));
    const int left = area.left + std::clamp(static_cast<int>(area.right - area.left) - width, 0, 80);
    const int top = area.top + std::clamp(static_cast<int>(area.bottom - area.top) - height, 0, 60);
    frame_ = CreateWindowExA(0, kFrameClass, "Tarvel", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, left, top, width, height,
                             nullptr, menu, nullptr, nullptr);
    if (frame_ == nullptr)
        return false;
    auto child = [this](const char* cls, DWORD style, DWORD ex, int id)
    {
        return CreateWindowExA(ex, cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, frame_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    };
    tabs_ = child(WC_TABCONTROLA, WS_CLIPSIBLINGS, 0, IDC_TABS);
    view_ = child(kViewClass, WS_CLIPCHILDREN, WS_EX_CLIENTEDGE, IDC_VIEW);
    status_ = child(STATUSCLASSNAMEA, 0, 0, IDC_STATUS);
    int parts[] = {420, 640, -1};
    SendMessageA(status_, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
    SetStatus(0, Text(IDS_NOT_CONNECTED));
    ShowConnectionCommands();
    Layout();
    return tabs_ != nullptr && view_ != nullptr && status_ != nullptr;
}

void Program::ShowConnectionCommands()
{
    // Connect... while disconnected, Disconnect while connected.
    HMENU bar = frame_ != nullptr ? GetMenu(frame_) : nullptr;
    if (bar == nullptr)
        return;
    EnableMenuItem(bar, ID_FILE_CONNECT, MF_BYCOMMAND | (connected_ ? MF_GRAYED : MF_ENABLED));
    EnableMenuItem(bar, ID_FILE_DISCONNECT, MF_BYCOMMAND | (connected_ ? MF_ENABLED : MF_GRAYED));
    DrawMenuBar(frame_);
}

void Program::RegisterTableClass()
{
    // The catalogs' table windows are of the client core's class; its
    // procedure is the core's exported WndProc.
    WNDCLASSEXA tc{};
    tc.cbSize = sizeof tc;
    tc.lpfnWndProc = &::WndProc;
    tc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    tc.lpszClassName = kTableClass;
    RegisterClassExA(&tc);
}

void Program::Show(int command)
{
    ShowWindow(frame_, command);
    UpdateWindow(frame_);
}

void Program::Layout()
{
    if (frame_ == nullptr || tabs_ == nullptr)
        return;
    RECT rc{};
    GetClientRect(frame_, &rc);
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    MoveWindow(tabs_, 0, 0, width, kTabHeight, TRUE);
    MoveWindow(view_, 0, kTabHeight, width, std::max(0, height - kTabHeight - kStatusHeight), TRUE);
    MoveWindow(status_, 0, std::max(0, height - kStatusHeight), width, kStatusHeight, TRUE);
    ShowActive();
}

void Program::ShowActive()
{
    const HWND active = ActiveWindow();
    RECT area{};
    GetClientRect(view_, &area);
    for (const Tab& t : tabs_list_)
    {
        if (!IsWindow(t.window))
            continue;
        if (t.window == active)
        {
            if (GetParent(t.window) == view_)
                MoveWindow(t.window, 0, 0, area.right, area.bottom, TRUE);
            ShowWindow(t.window, SW_SHOW);
        }
        else
            ShowWindow(t.window, SW_HIDE);
    }
}

// ------------------------------------------------------------------ plug-ins

bool Program::LoadPlugin(const std::string& folder, const std::string& name)
{
    auto plugin = std::make_unique<Plugin>();
    auto fail = [this, &name, &plugin](const std::string& why)
    {
        const std::string text = Text(IDS_PLUGIN_LEFT_OUT, name, why);
        MessageBoxA(frame_, text.c_str(), "Tarvel", MB_OK | MB_ICONEXCLAMATION);
        // A library left out ends its application object now, not at exit.
        if (plugin->library != nullptr)
            AfxFreeLibrary(static_cast<HINSTANCE>(plugin->library));
        return false;
    };
    const std::string path = folder + "/lib" + name + ".so";
    plugin->name = name;
    // Through the class library's loader: the plug-in library's
    // application object starts now and ends when EndPlugins unloads it.
    plugin->library = AfxLoadLibrary(path.c_str());
    if (plugin->library == nullptr)
        return fail(Text(IDS_PLUGIN_NO_LIBRARY, path));
    // Its code stays mapped to the end of the process, unloaded or not: the
    // window classes and registrations it handed to the window model and the
    // client core name that code, and the model keeps classes to the end.
    if (void* pinned = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
        dlclose(pinned);
    auto init = GetProcAddressAs<PLUGIN_INIT_PROC>(plugin->library, "PLUGIN_Init");
    if (init == nullptr)
        return fail(Text(IDS_PLUGIN_NO_INIT));
    _MODULE& m = plugin->module;
    m.programHandle = reinterpret_cast<std::uintptr_t>(plugin.get());
    m.firstWindow = view_;
    m.secondWindow = frame_;
    std::snprintf(m.exeName, sizeof m.exeName, "%s", "tarvel");
    std::snprintf(m.paths[0], sizeof m.paths[0], "%s", folder.c_str());
    std::snprintf(m.paths[1], sizeof m.paths[1], "%s", settings_.iniPath.c_str());
    CZntPluginNameInfo* names = nullptr;
    auto database = settings_.pluginDatabases.find(name);
    if (database != settings_.pluginDatabases.end())
    {
        plugin->names.SetPluginFileName("lib" + name + ".so");
        plugin->names.SetFullPluginFileName(path);
        plugin->names.SetDBName(database->second);
        plugin->names.SetInternalDBName(database->second);
        names = &plugin->names;
    }
    void* handle = nullptr;
    try
    {
        handle = init(&plugin->table, &Services(), &plugin->module, names);
    }
    catch (const std::exception& e)
    {
        return fail(e.what());
    }
    catch (...)
    {
        return fail(Text(IDS_PLUGIN_START_FAILED));
    }
    if (handle == nullptr)
        return fail(Text(IDS_PLUGIN_NOT_STARTED));
    if (plugin->table.size < sizeof(std::uintptr_t) * CLIENT2PL_EXPORTED_WORDS)
        return fail(Text(IDS_PLUGIN_SHORT_TABLE));
    plugin->handle = handle;
    plugin->active = true;
    Plugin* raw = plugin.get();
    plugins_.push_back(std::move(plugin));
    // Its menu joins the main menu under the title it gives.
    BuildMenu(raw);
    return true;
}

void Program::StartPlugins(const std::string& folder)
{
    for (const std::string& name : settings_.plugins)
        LoadPlugin(folder, name);
    PluginsConnected();
}

void Program::PluginsConnected()
{
    for (auto& p : plugins_)
        if (p->active && p->table.CheckDataBase != nullptr)
            p->table.CheckDataBase(p->handle);
    OnConnection(true);
    // The start-up step comes once every plug-in is loaded and connected:
    // a plug-in takes its rights from a neighbour there (the audit plug-in
    // from the back office) and asks the server for its options.
    for (auto& p : plugins_)
        if (p->active && p->table.PluginRun != nullptr)
            p->table.PluginRun(p->handle);
    for (auto& p : plugins_)
        BuildMenu(p.get());
}

void Program::EndPlugins()
{
    CloseTabs();
    for (auto it = plugins_.rbegin(); it != plugins_.rend(); ++it)
        Unload(it->get());
    for (auto it = plugins_.rbegin(); it != plugins_.rend(); ++it)
    {
        Plugin& p = **it;
        if (p.library == nullptr)
            continue;
        // The library's application object ends first (its plug-in object
        // and all it holds go there), then the library is let go (its code
        // stays mapped, see LoadPlugin).
        AfxFreeLibrary(static_cast<HINSTANCE>(p.library));
        p.library = nullptr;
        p.handle = nullptr;
    }
}

void Program::SetLogOn(const LogOnData& logon)
{
    logon_ = logon;
    logon_.password.clear();
}

bool Program::ConnectAgain()
{
    if (connected_)
        return true;
    LogOnData logon = logon_;
    if (logon.server.empty() && logon.port == 0 && logon.user.empty())
    {
        logon.server = settings_.address;
        logon.port = settings_.port;
        logon.user = settings_.user;
    }
    if (!LogOnAndConnect(frame_, settings_, logon, MainWindowCallbacks()))
        return false;
    SetLogOn(logon);
    PluginsConnected();
    return true;
}

void Program::DisconnectNow()
{
    Disconnect();
    // The connection's own notice may come later or (closed by us) not at
    // all: the plug-ins and the status line hear of it now.
    OnConnection(false);
}

void Program::BuildMenu(Plugin* plugin)
{
    if (plugin == nullptr || !plugin->active || plugin->table.CreateMenu == nullptr || frame_ == nullptr)
        return;
    HMENU popup = CreatePopupMenu();
    char title[128] = {};
    try
    {
        plugin->table.CreateMenu(plugin->handle, popup, title, sizeof title - 1);
    }
    catch (const std::exception& e)
    {
        ReportError(e.what());
    }
    HMENU bar = GetMenu(frame_);
    // Before the program's Window menu, after the plug-ins before it; a
    // menu built again keeps its place.
    int at = std::max(0, GetMenuItemCount(bar) - 1);
    if (plugin->popup != nullptr)
    {
        for (int i = GetMenuItemCount(bar) - 1; i >= 0; --i)
            if (GetSubMenu(bar, i) == plugin->popup)
            {
                RemoveMenu(bar, static_cast<UINT>(i), MF_BYPOSITION);
                at = i;
            }
        DestroyMenu(plugin->popup);
        plugin->popup = nullptr;
    }
    if (GetMenuItemCount(popup) > 0)
    {
        InsertMenuA(bar, static_cast<UINT>(at), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
                    title[0] != '\0' ? title : plugin->name.c_str());
        plugin->popup = popup;
    }
    else
        DestroyMenu(popup);
    DrawMenuBar(frame_);
}

void Program::OnConnection(bool connected)
{
    if (connected != connected_)
    {
        const std::string& server = logon_.server.empty() ? settings_.address : logon_.server;
        SetStatus(0, connected ? Text(IDS_CONNECTED_TO, server) : Text(IDS_NOT_CONNECTED));
        if (!connected)
        {
            // What the plug-ins said of the connection that went.
            SetStatus(1, "");
            SetStatus(2, "");
        }
    }
    connected_ = connected;
    ShowConnectionCommands();
    // Each plug-in hears every change once, also one loaded after the
    // connection's first notice came (the notice may arrive while the log-on
    // dialog still runs, before any plug-in is there).
    bool told = false;
    for (auto& p : plugins_)
        if (p->active && p->toldConnected != connected)
        {
            p->toldConnected = connected;
            told = true;
            if (p->table.EventNotify != nullptr)
                p->table.EventNotify(p->handle, connected ? EVENT_NOTIFY_CONNECT : EVENT_NOTIFY_DISCONNECT, 0, 0, 0);
        }
    if (!told)
        return;
    // A plug-in of the client core offers its menu items only while it is
    // connected: the menus are built again for the new state.
    for (auto& p : plugins_)
        BuildMenu(p.get());
}

void Program::DeliverAlert(char* data, int size)
{
    for (auto& p : plugins_)
        if (p->active && p->table.AlertRecieved != nullptr)
            p->table.AlertRecieved(p->handle, data, size);
}

bool Program::PreTranslate(MSG* message)
{
    for (auto& p : plugins_)
        if (p->active && p->table.DlgProcessMessage != nullptr && p->table.DlgProcessMessage(p->handle, message) > 0)
            return true;
    // A modeless dialog of its own window (the catalogs' find dialog) gets
    // its keys as a dialog: Tab, Enter, Escape.
    if (message == nullptr || message->hwnd == nullptr)
        return false;
    HWND root = GetAncestor(message->hwnd, GA_ROOT);
    char name[16] = {};
    if (root == nullptr || root == frame_ || GetClassNameA(root, name, sizeof name) == 0 ||
        std::string(name) != "#32770")
        return false;
    return IsDialogMessageA(root, message) != FALSE;
}

Plugin* Program::PluginOfHandle(std::uintptr_t programHandle) const
{
    for (auto& p : plugins_)
        if (reinterpret_cast<std::uintptr_t>(p.get()) == programHandle)
            return p.get();
    return nullptr;
}

Plugin* Program::PluginOfCommand(UINT id) const
{
    for (auto& p : plugins_)
        if (p->active && p->popup != nullptr && GetMenuState(p->popup, id, MF_BYCOMMAND) != static_cast<UINT>(-1))
            return p.get();
    return nullptr;
}

Plugin* Program::PluginOfObject(void* handle) const
{
    for (auto& p : plugins_)
        if (p->handle == handle && handle != nullptr)
            return p.get();
    return nullptr;
}

void Program::Notify(std::uintptr_t programHandle, int code, std::uintptr_t a, std::uintptr_t b)
{
    Plugin* plugin = PluginOfHandle(programHandle);
    switch (code)
    {
    case CLIENT_NOTIFY_DISCONNECT:
        // The plug-in asks the program to disconnect (maybe from inside its
        // start): the connection's notice tells the plug-ins later.
        Disconnect();
        break;
    case CLIENT_NOTIFY_UNLOAD:
        // To be left out: after the call that asked returned.
        if (plugin != nullptr)
            PostMessageA(frame_, WM_TARVEL_UNLOAD, 0, reinterpret_cast<LPARAM>(plugin));
        break;
    case CLIENT_NOTIFY_MENU_ITEM_STATE:
        EnableMenuItem(GetMenu(frame_), static_cast<UINT>(a), MF_BYCOMMAND | (b != 0 ? MF_ENABLED : MF_GRAYED));
        DrawMenuBar(frame_);
        break;
    default:
        // The options, the user and the rights: states the program does not
        // show.
        break;
    }
}

void Program::Unload(Plugin* plugin)
{
    if (plugin == nullptr || !plugin->active)
        return;
    plugin->active = false;
    for (int i = TabCount() - 1; i >= 0; --i)
        if (tabs_list_[static_cast<std::size_t>(i)].owner == plugin)
            RemoveTab(i);
    if (plugin->popup != nullptr)
    {
        HMENU bar = GetMenu(frame_);
        for (int i = GetMenuItemCount(bar) - 1; i >= 0; --i)
            if (GetSubMenu(bar, i) == plugin->popup)
                RemoveMenu(bar, static_cast<UINT>(i), MF_BYPOSITION);
        DestroyMenu(plugin->popup);
        plugin->popup = nullptr;
        DrawMenuBar(frame_);
    }
    if (plugin->table.OnDestroy != nullptr)
        plugin->table.OnDestroy(plugin->handle);
    // The library stays loaded: its objects may still be referenced from
    // windows and timers of this process.
}

int Program::DataFromNeighbor(void* asking, _DATA_FROM_NEIGHBOR kind, void** data)
{
    for (auto& p : plugins_)
        if (p->active && p->handle != asking && p->table.GetInternalData != nullptr)
            if (const long r = p->table.GetInternalData(p->handle, kind, data); r != 0)
                return static_cast<int>(r);
    return 0;
}

void Program::ReportError(const char* text)
{
    MessageBoxA(frame_, text != nullptr ? text : "", "Tarvel", MB_OK | MB_ICONERROR);
}

void Program::SetStatus(int part, const std::string& text)
{
    if (status_ != nullptr)
        SendMessageA(status_, SB_SETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.c_str()));
}

// -------------------------------------------------------------------- tabs

HWND Program::MakeHost()
{
    if (view_ == nullptr)
        return nullptr;
    return CreateWindowExA(0, kHostClass, "", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 10, 10, view_, nullptr, nullptr,
                           nullptr);
}

bool Program::IsHost(HWND window) const
{
    char name[64] = {};
    return window != nullptr && GetParent(window) == view_ && GetClassNameA(window, name, sizeof name) > 0 &&
           std::string(name) == kHostClass;
}

void Program::DropUnusedHost(HWND host)
{
    if (IsWindow(host) && IsHost(host) && FindTab(host) < 0)
        DestroyWindow(host);
}

void Program::AddCatalog(const _CREATE_CATALOG& record, Plugin* owner)
{
    const HWND host = GetParent(record.table);
    if (!IsHost(host))
    {
        AddTab(record.table, record.text, owner);
        return;
    }
    if (int existing = FindTab(host); existing >= 0)
    {
        ActivateTab(existing);
        return;
    }
    // The dialogs the catalog made for its table sit beside it in the host.
    auto adopt = [host](HWND dialog)
    {
        if (!IsWindow(dialog) || !(GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD))
            return static_cast<HWND>(nullptr);
        if (GetParent(dialog) != host)
            SetParent(dialog, host);
        ShowWindow(dialog, SW_SHOW);
        return dialog;
    };
    AddTab(host, record.text, owner);
    Tab& tab = tabs_list_.back();
    tab.table = record.table;
    tab.filters = adopt(record.filters);
    tab.edit = adopt(record.editDialog);
    ShowWindow(record.table, SW_SHOW);
    LayoutHost(host);
}

void Program::LayoutHost(HWND host)
{
    const int index = FindTab(host);
    if (index < 0)
        return;
    const Tab& tab = tabs_list_[static_cast<std::size_t>(index)];
    velcore::CatalogWindows windows;
    windows.filters = tab.filters;
    windows.table = tab.table;
    windows.form = tab.edit;
    velcore::LayOutCatalog(host, windows);
}

void Program::AddTab(HWND window, const std::string& title, Plugin* owner)
{
    if (!IsWindow(window))
        return;
    if (int existing = FindTab(window); existing >= 0)
    {
        ActivateTab(existing);
        return;
    }
    if ((GetWindowLongA(window, GWL_STYLE) & WS_CHILD) && GetParent(window) != view_)
        SetParent(window, view_);
    tabs_list_.push_back(Tab{window, title, owner});
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(tabs_list_.back().title.c_str());
    const int index = TabCount() - 1;
    TabCtrl_InsertItem(tabs_, index, &item);
    ActivateTab(index);
}

const Tab* Program::TabAt(int index) const
{
    return index >= 0 && index < TabCount() ? &tabs_list_[static_cast<std::size_t>(index)] : nullptr;
}

int Program::ActiveTab() const
{
    return tabs_ != nullptr ? TabCtrl_GetCurSel(tabs_) : -1;
}

HWND Program::ActiveWindow() const
{
    const Tab* t = TabAt(ActiveTab());
    return t != nullptr ? t->window : nullptr;
}

bool Program::ActivateTab(int index)
{
    if (TabAt(index) == nullptr)
        return false;
    TabCtrl_SetCurSel(tabs_, index);
    ShowActive();
    SetFocus(tabs_list_[static_cast<std::size_t>(index)].window);
    return true;
}

bool Program::ActivateWindow(HWND window)
{
    return ActivateTab(FindTab(window));
}

int Program::FindTab(HWND window) const
{
    if (window == nullptr)
        return -1;
    for (int i = 0; i < TabCount(); ++i)
        if (tabs_list_[static_cast<std::size_t>(i)].window == window ||
            tabs_list_[static_cast<std::size_t>(i)].table == window)
            return i;
    return -1;
}

int Program::FindTabOfForm(HWND form) const
{
    if (form == nullptr)
        return -1;
    for (int i = 0; i < TabCount(); ++i)
        if (tabs_list_[static_cast<std::size_t>(i)].edit == form)
            return i;
    return -1;
}

void Program::CloseTabs()
{
    // Each catalog's table goes before its host: the table's end destroys
    // the catalog's dialogs beside it, which the window model would not let
    // go early once the host's own destruction had begun.
    while (TabCount() > 0)
    {
        const Tab& last = tabs_list_.back();
        if (last.table != nullptr && last.table != last.window && IsWindow(last.table))
            DestroyWindow(last.table);
        if (TabCount() > 0)
            RemoveTab(TabCount() - 1);
    }
}

int Program::FindTab(const std::string& title) const
{
    for (int i = 0; i < TabCount(); ++i)
        if (tabs_list_[static_cast<std::size_t>(i)].title == title)
            return i;
    return -1;
}

void Program::RemoveTab(int index, bool destroyLater)
{
    if (TabAt(index) == nullptr)
        return;
    const HWND window = tabs_list_[static_cast<std::size_t>(index)].window;
    const HWND table = tabs_list_[static_cast<std::size_t>(index)].table;
    tabs_list_.erase(tabs_list_.begin() + index);
    TabCtrl_DeleteItem(tabs_, index);
    if (TabCount() > 0)
        TabCtrl_SetCurSel(tabs_, std::min(index, TabCount() - 1));
    if (IsWindow(window) && !destroyLater)
    {
        // A catalog's table before its host (see CloseTabs).
        if (table != nullptr && table != window && IsWindow(table))
            DestroyWindow(table);
        if (IsWindow(window))
            DestroyWindow(window);
    }
    ShowActive();
}

void Program::SetTabTitle(int index, const std::string& title)
{
    if (TabAt(index) == nullptr)
        return;
    Tab& t = tabs_list_[static_cast<std::size_t>(index)];
    t.title = title;
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(t.title.c_str());
    TabCtrl_SetItem(tabs_, index, &item);
}

std::string Program::UniqueTitle(const std::string& title) const
{
    if (FindTab(title) < 0)
        return title;
    for (int n = 2;; ++n)
    {
        const std::string candidate = title + " (" + std::to_string(n) + ")";
        if (FindTab(candidate) < 0)
            return candidate;
    }
}

// ---------------------------------------------------------------- windows

LRESULT Program::FrameProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_SIZE:
        Layout();
        return 0;
    case WM_NOTIFY:
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr != nullptr && hdr->hwndFrom == tabs_ && hdr->code == TCN_SELCHANGE)
        {
            ShowActive();
            if (HWND active = ActiveWindow())
                SetFocus(active);
        }
        return 0;
    }
    case WM_COMMAND:
    {
        const UINT id = LOWORD(wParam);
        switch (id)
        {
        case ID_FILE_EXIT:
            PostMessageA(frame_, WM_CLOSE, 0, 0);
            return 0;
        case ID_FILE_DISCONNECT:
            DisconnectNow();
            return 0;
        case ID_FILE_CONNECT:
            ConnectAgain();
            return 0;
        case ID_WINDOW_CLOSE:
            RemoveTab(ActiveTab());
            return 0;
        case ID_FILE_OPTIONS:
            RunOptions();
            return 0;
        default:
            break;
        }
        // A plug-in's command goes to the plug-in whose menu holds it, and
        // to no other: a plug-in that answered for ids not its own would
        // take its neighbours' commands. Its window is a fresh catalog host,
        // the parent of a catalog the command opens; unused, it goes again.
        if (id >= ID_PLUGIN_FIRST)
            if (Plugin* owner = PluginOfCommand(id); owner != nullptr && owner->table.OnCommand != nullptr)
            {
                const HWND host = MakeHost();
                const HWND window = host != nullptr ? host : frame_;
                owner->table.OnCommand(owner->handle, window, id, reinterpret_cast<HWND>(lParam), HIWORD(wParam));
                DropUnusedHost(host);
            }
        return 0;
    }
    case WM_MDIRESTORE:
        ActivateWindow(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_TARVEL_STATUS:
        // 1 is an accepted connection; a refusal, the server's notice of a
        // disconnect (its reason code, odd or even) and a close are not.
        OnConnection(static_cast<std::int32_t>(wParam) == 1);
        return 0;
    case WM_TARVEL_ALERT:
    {
        // Given back however the delivery ends.
        struct GiveBack
        {
            void* block;
            ~GiveBack() { MA_FreeKept(block); }
        } given{reinterpret_cast<void*>(lParam)};
        if (given.block != nullptr)
            DeliverAlert(static_cast<char*>(given.block), static_cast<int>(wParam));
        return 0;
    }
    case WM_TARVEL_UNLOAD:
        Unload(reinterpret_cast<Plugin*>(lParam));
        return 0;
    case WM_TARVEL_DROPHOST:
        DropUnusedHost(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_CLOSE:
        for (auto& p : plugins_)
            if (p->active && p->table.OnCloseApp != nullptr)
                p->table.OnCloseApp(p->handle);
        CloseTabs();
        DestroyWindow(frame_);
        return 0;
    case WM_DESTROY:
        // The last loaded first.
        for (auto it = plugins_.rbegin(); it != plugins_.rend(); ++it)
            Unload(it->get());
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
    {
        // Alerts posted to the window and not yet delivered hold kept
        // blocks that would go with the queue.
        MSG pending;
        while (PeekMessageA(&pending, frame_, WM_TARVEL_ALERT, WM_TARVEL_ALERT, PM_REMOVE))
            MA_FreeKept(reinterpret_cast<void*>(pending.lParam));
        // The default handling still wants the window that goes.
        const HWND gone = frame_;
        frame_ = view_ = tabs_ = status_ = nullptr;
        return DefWindowProcA(gone, msg, wParam, lParam);
    }
    default:
        break;
    }
    return DefWindowProcA(frame_, msg, wParam, lParam);
}

LRESULT Program::ViewProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_MDIGETACTIVE:
        // The catalogs act on messages only for the active child: the
        // active tab's window, never maximised.
        if (lParam != 0)
            *reinterpret_cast<BOOL*>(lParam) = FALSE;
        return reinterpret_cast<LRESULT>(ActiveWindow());
    case WM_SIZE:
        ShowActive();
        return 0;
    default:
        return DefWindowProcA(view_, msg, wParam, lParam);
    }
}

LRESULT Program::HostProc(HWND host, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_SIZE:
        LayoutHost(host);
        return 0;
    case WM_SHOWWINDOW:
        if (wParam)
            LayoutHost(host);
        return 0;
    case WM_SETFOCUS:
        // The focus goes on to the catalog's table (and so to its list).
        if (int index = FindTab(host); index >= 0)
            if (HWND table = tabs_list_[static_cast<std::size_t>(index)].table; IsWindow(table))
                SetFocus(table);
        return 0;
    default:
        return DefWindowProcA(host, msg, wParam, lParam);
    }
}

} // namespace tarvel
