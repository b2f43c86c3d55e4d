// The tool-tip wrapper: classic tips on controls, or a tracking balloon.
#include "velcore/dialogs/Tooltip.h"

namespace
{

using MonitorFromWindowFn = HMONITOR (*)(HWND, DWORD);
using GetMonitorInfoFn = BOOL (*)(HMONITOR, LPMONITORINFO);

// The work area of the monitor nearest to window; false when none can be
// read at all.
bool WorkArea(HWND window, RECT& area)
{
    // Taken by name at each call, so that a system without them still shows
    // the tip within the virtual screen.
    HMODULE user32 = GetModuleHandleA("USER32.dll");
    auto monitorFromWindow = user32 != nullptr
                                 ? reinterpret_cast<MonitorFromWindowFn>(GetProcAddress(user32, "MonitorFromWindow"))
                                 : nullptr;
    auto getMonitorInfo =
        user32 != nullptr ? reinterpret_cast<GetMonitorInfoFn>(GetProcAddress(user32, "GetMonitorInfoA")) : nullptr;
    // Both functions are needed, so the lack of either one leads to the fallback.
    if (monitorFromWindow == nullptr || getMonitorInfo == nullptr)
    {
        area = RECT{0, 0, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
        return true;
    }
    MONITORINFO info{};
    // GetMonitorInfo fails unless the size is filled in first.
    info.cbSize = sizeof(info);
    if (getMonitorInfo(monitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info))
    {
        area = info.rcWork;
        return true;
    }
    // Second choice is the work area of the primary monitor, and the last one the whole desktop
    // window.
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0))
        return true;
    return GetClientRect(GetDesktopWindow(), &area) != FALSE;
}

} // namespace

Tooltip::Tooltip(HWND parent, HINSTANCE instance, bool balloon) : m_instance(instance), m_active(true)
{
    // The size tells the tool-tip control which layout of the structure it gets. AddTool relies on
    // this value, while AddToolBaloon clears the structure and sets it again.
    m_tool.cbSize = sizeof(m_tool);
    if (balloon)
        CreateBaloon(parent);
    else
        Create(parent);
}

void Tooltip::Create(HWND parent)
{
    m_hwnd = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, m_instance, nullptr);
}

void Tooltip::CreateBaloon(HWND /*parent*/)
{
    // TTS_NOPREFIX keeps ampersands in the text as they are. The balloon is made without an owner
    // window.
    m_hwnd =
        CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_BALLOON | TTS_NOPREFIX, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, m_instance, nullptr);
}

void Tooltip::AddTool(HWND control)
{
    // With the callback value the tool-tip control asks the tool's window, here the control's
    // parent, for the text when it needs it, so the parent must answer that notification.
    AddTool(control, LPSTR_TEXTCALLBACKA);
}

void Tooltip::AddTool(HWND control, const char* text)
{
    // The tool is identified by the control's own handle, and the tool-tip control subclasses it
    // to see the mouse, so no messages have to be relayed. m_tool is reused for each control and
    // afterwards describes the last one added.
    m_tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    m_tool.hwnd = GetParent(control);
    m_tool.uId = reinterpret_cast<UINT_PTR>(control);
    m_tool.lpszText = const_cast<LPSTR>(text);
    GetClientRect(m_tool.hwnd, &m_tool.rect);
    SendMessageA(m_hwnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&m_tool));
}

void Tooltip::AddToolBaloon(HWND window, const char* text)
{
    m_tool = TOOLINFOA{};
    m_tool.cbSize = sizeof(m_tool);
    m_tool.uFlags = TTF_CENTERTIP | TTF_TRANSPARENT;
    m_tool.hinst = m_instance;
    m_tool.hwnd = window;
    // The pair of window and id 0 identifies the tool. Show, Hide and Move pass the same m_tool,
    // so they act on the tool described last.
    m_tool.uId = 0;
    m_tool.lpszText = const_cast<LPSTR>(text);
    GetClientRect(window, &m_tool.rect);
    SendMessageA(m_hwnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&m_tool));
}

void Tooltip::Show(HWND /*window*/)
{
    if (Usable())
        SendMessageA(m_hwnd, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&m_tool));
}

void Tooltip::Hide()
{
    if (Usable())
        SendMessageA(m_hwnd, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_tool));
}

// The point is in screen coordinates, like the work area it is compared with.
void Tooltip::Move(POINT at)
{
    if (!Usable())
        return;
    int dx = 10;
    int dy = -20;
    const LRESULT size = SendMessageA(m_hwnd, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&m_tool));
    // A size of 0 skips the fitting, and the tip keeps its default offset of 10 right and 20 up.
    if (size != 0)
    {
        const int width = LOWORD(size);
        const int height = HIWORD(size);
        RECT area{};
        if (WorkArea(m_tool.hwnd, area))
        {
            // Past the right edge the tip flips to the left of the point. With the edge at 1920, x
            // at 1850 and a width of 200, 2060 is too far, so dx becomes -210 and the tip spans
            // 1640 to 1840.
            if (area.right < at.x + dx + width)
                dx = -width - 10;
            // Near the bottom the tip is raised to end 20 below the point. With the edge at 1040,
            // y at 1010 and a height of 60, 1050 is too low, so dy becomes -40 and the tip spans
            // 970 to 1030.
            if (area.bottom < at.y + dy + height)
                dy = 20 - height;
        }
    }
    SendMessageA(m_hwnd, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x + dx, at.y + dy));
}
