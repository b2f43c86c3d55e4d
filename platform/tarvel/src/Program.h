// The client program: its main window (menu bar with the plug-ins' menus,
// a tab for each catalog and tool window, a status line), the plug-ins it
// loads and the services table it hands each of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ProgramRecords.h"
#include "Settings.h"
#include "windows.h"

namespace tarvel
{

// Messages the connection thread posts to the main window.
inline constexpr UINT WM_TARVEL_STATUS = WM_APP + 1; // wParam: the connection status
inline constexpr UINT WM_TARVEL_ALERT = WM_APP + 2;  // lParam: a std::vector<char>* the window frees
inline constexpr UINT WM_TARVEL_UNLOAD = WM_APP + 3; // lParam: the Plugin* to leave out

// The main window's class: its name holds "Afx", as the client core looks
// for the program's main window by class and title.
inline constexpr const char* kFrameClass = "AfxFrameOrView140s";
inline constexpr const char* kViewClass = "TarvelView";
inline constexpr const char* kTableClass = "ZntWndClassTable";

struct Plugin
{
    std::string name;
    HMODULE library = nullptr;
    void* handle = nullptr;
    _CLIENT2PL_FUNC table{};
    _MODULE module;
    HMENU popup = nullptr;
    bool active = false;
};

struct Tab
{
    HWND window = nullptr;
    std::string title;
    Plugin* owner = nullptr;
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
    const std::vector<std::unique_ptr<Plugin>>& Plugins() const { return plugins_; }
    // The connection came or went: the status line and every plug-in hear
    // (once per change).
    void OnConnection(bool connected);
    bool Connected() const { return connected_; }
    // Hands an alert from the server to the plug-ins, on this thread.
    void DeliverAlert(char* data, int size);
    // Gives one message to the plug-ins' modeless dialogs; true when one
    // took it (the loop then neither translates nor dispatches it).
    bool PreTranslate(MSG* message);

    // Tabs: a catalog or tool window shown in the view under a title.
    void AddTab(HWND window, const std::string& title, Plugin* owner);
    int TabCount() const { return static_cast<int>(tabs_list_.size()); }
    const Tab* TabAt(int index) const;
    int ActiveTab() const;
    HWND ActiveWindow() const;
    bool ActivateTab(int index);
    bool ActivateWindow(HWND window);
    int FindTab(HWND window) const;
    int FindTab(const std::string& title) const;
    void RemoveTab(int index);
    void SetTabTitle(int index, const std::string& title);
    // Gives title a " (2)", " (3)", ... when a tab has it already.
    std::string UniqueTitle(const std::string& title) const;

    // The services table every plug-in gets (words 0, 3, 17, 19, 21 and 22
    // are null: nothing calls them).
    static const _PL2CLIENT_FUNC& Services();

    // What the services do (public for the table's plain functions).
    int NewMenuId() { return nextMenuId_++; }
    void Notify(std::uintptr_t programHandle, int code, std::uintptr_t a, std::uintptr_t b);
    int DataFromNeighbor(void* asking, _DATA_FROM_NEIGHBOR kind, void** data);
    void ReportError(const char* text);
    void SetStatus(int part, const std::string& text);
    Plugin* PluginOfHandle(std::uintptr_t programHandle) const;
    Plugin* PluginOfObject(void* handle) const;
    void Unload(Plugin* plugin);

    LRESULT FrameProc(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT ViewProc(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    void Layout();
    void ShowActive();
    void RegisterTableClass();

    Settings settings_;
    HWND frame_ = nullptr;
    HWND view_ = nullptr;
    HWND tabs_ = nullptr;
    HWND status_ = nullptr;
    std::vector<std::unique_ptr<Plugin>> plugins_;
    std::vector<Tab> tabs_list_;
    int nextMenuId_ = 40000;
    bool connected_ = false;
};

} // namespace tarvel
