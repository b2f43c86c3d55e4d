// The tools the plug-in opens over the host window, as its tests find them.
#pragma once

#include <windows.h>

#include <set>
#include <string>

namespace korrin_test
{
// The dialogs the host owns or holds: a tool opens as one of them.
inline std::set<HWND> ToolDialogs(HWND host)
{
    std::set<HWND> found;
    const auto collect = [](HWND window, LPARAM list) -> BOOL
    {
        reinterpret_cast<std::set<HWND>*>(list)->insert(window);
        return TRUE;
    };
    EnumThreadWindows(GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(&found));
    EnumChildWindows(host, collect, reinterpret_cast<LPARAM>(&found));
    std::set<HWND> tools;
    for (HWND window : found)
    {
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        const HWND owner = GetParent(window) != nullptr ? GetParent(window) : GetWindow(window, GW_OWNER);
        if (std::string(name) == "#32770" && owner == host)
            tools.insert(window);
    }
    return tools;
}

// The one tool that was not among those before (nullptr for none); before
// becomes the tools there are now.
inline HWND NewToolDialog(HWND host, std::set<HWND>& before)
{
    const std::set<HWND> now = ToolDialogs(host);
    HWND opened = nullptr;
    for (HWND window : now)
        if (before.count(window) == 0)
            opened = window;
    before = now;
    return opened;
}
} // namespace korrin_test
