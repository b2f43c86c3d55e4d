// One tool-tip window for a parent: classic tips attached to controls, or a
// tracking balloon that the caller moves and shows itself (the input hints
// of the back-office plug-in). The window is owned by the parent (a balloon
// by nobody) and lives as long as the parent; the object only drives it, so
// copies drive the same window. User-interface thread only.
#pragma once

#include "velcore/records/RecordShape.h"

#include "commctrl.h"
#include "windows.h"

class VELCORE_API Tooltip
{
public:
    Tooltip(HWND parent, HINSTANCE instance, bool balloon);

    // A tip over the control, whose text the control's parent gives
    // (TTN_GETDISPINFO), or the given text.
    void AddTool(HWND control);
    void AddTool(HWND control, const char* text);
    // The balloon's one tool, over the whole client area of window.
    void AddToolBaloon(HWND window, const char* text);
    void Show(HWND window);
    void Hide();
    // Beside the point, turned to the left of it or above it where the
    // bubble would leave the monitor's work area.
    void Move(POINT at);

    // The tool-tip window, null when it could not be made.
    HWND GetSafeHwnd() const { return m_hwnd; }

private:
    void Create(HWND parent);
    void CreateBaloon(HWND parent);
    bool Usable() const { return m_active && m_hwnd != nullptr; }

    HINSTANCE m_instance = nullptr;
    HWND m_hwnd = nullptr;
    bool m_active = false;
    TOOLINFOA m_tool{};
};
