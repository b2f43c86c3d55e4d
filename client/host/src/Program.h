// The client program: its main window (menu bar with the plug-ins' menus,
// a tab for each catalog and tool window, a status line), the plug-ins it
// loads and the services table it hands each of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "LogOn.h"
#include "ProgramRecords.h"
#include "Settings.h"
#include "windows.h"

namespace tarvel
{

struct FontChoice;

// Messages posted to the main window: by the connection thread (status,
// alerts) and by the program itself.
inline constexpr UINT WM_TARVEL_STATUS = WM_APP + 1;   // wParam: the connection status
inline constexpr UINT WM_TARVEL_ALERT = WM_APP + 2;    // wParam: size, lParam: a kept block the window gives back
inline constexpr UINT WM_TARVEL_UNLOAD = WM_APP + 3;   // lParam: the Plugin* to leave out
inline constexpr UINT WM_TARVEL_DROPHOST = WM_APP + 4; // wParam: a catalog host whose table went

// The connection library's callbacks of the program: both run on the
// connection thread and post what they get (WM_TARVEL_ALERT with the
// library's block of the alert, kept with MA_KeepRecived and given back
// with MA_FreeKept once delivered, or when the post or the window fails;
// WM_TARVEL_STATUS) to the window set by SetConnectionWindow; with none set
// they drop it.
ConnectionCallbacks MainWindowCallbacks();
void SetConnectionWindow(HWND frame);

// The main window's class: its name holds "Afx", as the client core looks
// for the program's main window by class and title.
inline constexpr const char* kFrameClass = "AfxFrameOrView140s";
inline constexpr const char* kViewClass = "TarvelView";
inline constexpr const char* kTableClass = "ZntWndClassTable";
// The window a catalog lives in (the program's child window for it): its
// table with the filter bar above and the edit dialog below. A plug-in
// command gets a fresh one as its window, the parent of a catalog it opens.
inline constexpr const char* kHostClass = "TarvelCatalogHost";

struct Plugin
{
    std::string name;
    HMODULE library = nullptr;
    void* handle = nullptr;
    _CLIENT2PL_FUNC table{};
    _MODULE module;
    // Handed to the plug-in's start when the settings name its server
    // module; the plug-in keeps a copy.
    CZntPluginNameInfo names;
    HMENU popup = nullptr;
    bool active = false;
    // The connection state the plug-in was last told.
    bool toldConnected = false;
};

struct Tab
{
    HWND window = nullptr; // a tool window, or a catalog's host
    std::string title;
    Plugin* owner = nullptr;
    // In a catalog's host: its table window, filter bar and edit dialog.
    HWND table = nullptr;
    HWND filters = nullptr;
    HWND edit = nullptr;
};

class Program
{
public:
    explicit Program(Settings settings);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The one program of the process (the services reach it through here);
    // null when none stands.
    static Program* Current();

    // Registers the classes and makes the main window (hidden until Show).
    bool CreateFrame();
    void Show(int command = SW_SHOW);
    HWND Frame() const { return frame_; }
    HWND View() const { return view_; }
    HWND Tabs() const { return tabs_; }
    HWND Status() const { return status_; }

    // Loads a plug-in library beside the program ("name" is libname.so in
    // folder) and starts it through its PLUGIN_Init with the services
    // table; its menu joins the main menu. A plug-in that cannot be loaded,
    // has no PLUGIN_Init, answers null or throws is shown in a message box
    // and left out: false.
    bool LoadPlugin(const std::string& folder, const std::string& name);
    // The plug-ins the settings list, loaded from folder and started as a
    // log-on starts them (PluginsConnected).
    void StartPlugins(const std::string& folder);
    // A log-on succeeded: every plug-in checks its database, hears the
    // connection, then runs its start-up step (PLUGIN_PluginRun: options,
    // module rights, saved settings) with all its neighbours loaded; the
    // menus are built for what that left. At start and after Connect...
    void PluginsConnected();
    // Ends the plug-ins, the last loaded first: tabs closed, each one's
    // PLUGIN_OnDestroy, then each library unloaded, whose own end destroys
    // its plug-in object while everything that object uses still lives.
    // Nothing of a plug-in is left to the static destructors at exit. Once
    // only; the destructor calls it too.
    void EndPlugins();
    // What the person entered at the last log-on (no password): the status
    // line names its server, Connect... offers it again.
    void SetLogOn(const LogOnData& logon);
    const LogOnData& LastLogOn() const { return logon_; }
    // File > Connect...: the log-on dialog with the last server, port and
    // user; connected, the plug-ins hear it as at start. False when the
    // person cancelled (or a connection stands already: true).
    bool ConnectAgain();
    // File > Disconnect: the connection closed, the plug-ins told, the
    // status line cleared.
    void DisconnectNow();
    const std::vector<std::unique_ptr<Plugin>>& Plugins() const { return plugins_; }
    // The connection came or went: the status line and every plug-in hear
    // (once per change).
    void OnConnection(bool connected);
    // The plug-in's menu (PLUGIN_CreateMenu) on the main menu, built anew:
    // in its place when it was there, left out when it has no item.
    void BuildMenu(Plugin* plugin);
    bool Connected() const { return connected_; }
    // Hands an alert from the server to the plug-ins, on this thread.
    void DeliverAlert(char* data, int size);
    // Gives one message to the plug-ins (their dialogs and catalogs), then
    // to a modeless top-level dialog it is for; true when one took it (the
    // loop then neither translates nor dispatches it).
    bool PreTranslate(MSG* message);

    // Tabs: a catalog or tool window shown in the view under a title.
    void AddTab(HWND window, const std::string& title, Plugin* owner);
    // A catalog's table (and its dialogs) shown: in its host's tab when its
    // parent is a host of this program, else as a tab of its own.
    void AddCatalog(const _CREATE_CATALOG& record, Plugin* owner);
    // A hidden host for a catalog a plug-in command may open; DropUnusedHost
    // destroys it again when no catalog went into it.
    HWND MakeHost();
    void DropUnusedHost(HWND host);
    bool IsHost(HWND window) const;
    int TabCount() const { return static_cast<int>(tabs_list_.size()); }
    const Tab* TabAt(int index) const;
    int ActiveTab() const;
    HWND ActiveWindow() const;
    bool ActivateTab(int index);
    bool ActivateWindow(HWND window);
    // The tab of a window: its own, or the one whose host holds it as table.
    int FindTab(HWND window) const;
    int FindTab(const std::string& title) const;
    // The tab of the catalog whose edit form this is, -1 for none.
    int FindTabOfForm(HWND form) const;
    // Every tab closed, catalogs' tables before their hosts.
    void CloseTabs();
    // Forgets the tab; its window is destroyed now, or (a host whose table
    // is being destroyed) by the caller later.
    void RemoveTab(int index, bool destroyLater = false);
    void SetTabTitle(int index, const std::string& title);
    // Gives title a " (2)", " (3)", ... when a tab has it already.
    std::string UniqueTitle(const std::string& title) const;

    // The fonts the program hands every plug-in (PLUGIN_SetFonts). The
    // options window changes the table text and column-title fonts; every
    // plug-in then gets the set anew.
    const ZNT_FONT_SETTINGS& Fonts() const { return fonts_; }
    void ApplyFonts(const FontChoice& text, const FontChoice& titles);
    // The options window (the program's fonts and the plug-ins' pages).
    INT_PTR RunOptions();

    // The services table every plug-in gets (words 0, 3, 17, 21 and 22 are
    // null: nothing calls them).
    static const _PL2CLIENT_FUNC& Services();

    // What the services do (public for the table's plain functions).
    int NewMenuId() { return nextMenuId_++; }
    void Notify(std::uintptr_t programHandle, int code, std::uintptr_t a, std::uintptr_t b);
    int DataFromNeighbor(void* asking, _DATA_FROM_NEIGHBOR kind, void** data);
    void ReportError(const char* text);
    void SetStatus(int part, const std::string& text);
    Plugin* PluginOfHandle(std::uintptr_t programHandle) const;
    Plugin* PluginOfObject(void* handle) const;
    // The active plug-in whose menu holds the command id, or null.
    Plugin* PluginOfCommand(UINT id) const;
    void Unload(Plugin* plugin);

    LRESULT FrameProc(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT ViewProc(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HostProc(HWND host, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    void Layout();
    void ShowActive();
    void LayoutHost(HWND host);
    void RegisterTableClass();
    void ShowConnectionCommands();

    Settings settings_;
    HWND frame_ = nullptr;
    HWND view_ = nullptr;
    HWND tabs_ = nullptr;
    HWND status_ = nullptr;
    std::vector<std::unique_ptr<Plugin>> plugins_;
    std::vector<Tab> tabs_list_;
    ZNT_FONT_SETTINGS fonts_;
    LogOnData logon_;
    int nextMenuId_ = 40000;
    bool connected_ = false;
};

} // namespace tarvel
