// The one monitor, the DPI, the system metrics and the system parameters.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

#include "system/gdi/GdiObjects.h"
#include "system/gdi/Screen.h"
#include "win32ui/SystemState.h"

using namespace win32ui::gdi;

namespace
{

// The one DPI shared by every window and by the system metrics. It is atomic because SetDpi may
// run on one thread while another reads it, with no lock here.
std::atomic<UINT> g_dpi{USER_DEFAULT_SCREEN_DPI};

// The monitor's handle: a fixed number no other handle takes (handles are
// handed out from 0x10000 up).
HMONITOR const kMonitor = reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(0x1001));

// Right and bottom are exclusive, so rectangles that merely touch do not overlap: for 0..100 and
// 100..200 the test is 100 < 100, which fails.
bool Overlaps(const RECT& a, const RECT& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

RECT Intersection(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// The monitor of an area; an empty one still lies at its corner.
HMONITOR ForArea(RECT r, DWORD flags)
{
    // Overlaps can never hold for an empty or inverted side, so each is widened to one pixel
    // first. A zero-size window at (10, 10) is looked up as 10..11 both ways.
    if (r.right <= r.left)
        r.right = r.left + 1;
    if (r.bottom <= r.top)
        r.bottom = r.top + 1;
    if (Overlaps(r, ScreenRect()))
        return kMonitor;
    // Off the screen, the nearest and the primary monitor are the same one, so only
    // MONITOR_DEFAULTTONULL makes a difference.
    return flags == MONITOR_DEFAULTTONULL ? nullptr : kMonitor;
}

// Each row of SystemMetrics.def expands into a case that returns its value and says through
// followsDpi whether the caller must scale it. An index with no row yields 0, unscaled.
int MetricAt96(int index, bool& followsDpi)
{
    // The rows expand inside this function and SCREEN_METRIC pastes its area argument as written,
    // so these local names are what a row can refer to.
    const RECT screen = ScreenRect(), work = WorkAreaRect();
    switch (index)
    {
#define SYSTEM_METRIC(idx, value, dpi)                                                                                 \
    case idx:                                                                                                          \
        followsDpi = dpi;                                                                                              \
        return value;
// These sizes come from the screen's rectangles in real pixels, so they are never scaled; more is
// a fixed amount added to the side.
#define SCREEN_METRIC(idx, area, side, more)                                                                           \
    case idx:                                                                                                          \
        followsDpi = false;                                                                                            \
        return (area.side) + (more);
#include "system/ui/SystemMetrics.def"
#undef SCREEN_METRIC
#undef SYSTEM_METRIC
    default:
        followsDpi = false;
        return 0;
    }
}

LOGFONTA GuiFont()
{
    return DefaultGuiLogFont();
}

} // namespace

namespace win32ui
{

void SetDpi(UINT dpi)
{
    // Zero means back to the default, so the stored DPI is never 0 and scaled metrics do not
    // collapse to 0.
    g_dpi = dpi == 0 ? USER_DEFAULT_SCREEN_DPI : dpi;
}

UINT GetDpi()
{
    return g_dpi;
}

} // namespace win32ui

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags)
{
    RECT r{};
    // A handle without a rectangle is answered like a window lying off the screen.
    if (!GetWindowRect(hwnd, &r))
        return flags == MONITOR_DEFAULTTONULL ? nullptr : kMonitor;
    return ForArea(r, flags);
}

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags)
{
    // A null rectangle yields null whatever the flags say.
    return rect ? ForArea(*rect, flags) : nullptr;
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags)
{
    // The point becomes the one pixel it names, so a point with x equal to the screen's right edge
    // is already outside.
    return ForArea(RECT{point.x, point.y, point.x + 1, point.y + 1}, flags);
}

BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info)
{
    if (monitor != kMonitor || !info)
        return FALSE;
    // The caller sets cbSize beforehand, and it decides which of the two records is filled. Other
    // sizes are refused before anything is written.
    if (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXA))
        return FALSE;
    info->rcMonitor = ScreenRect();
    info->rcWork = WorkAreaRect();
    info->dwFlags = MONITORINFOF_PRIMARY;
    if (info->cbSize == sizeof(MONITORINFOEXA))
    {
        // The cast relies on cbSize having announced the longer record; with the short one,
        // szDevice would lie past the caller's memory.
        auto* ex = reinterpret_cast<LPMONITORINFOEXA>(info);
        std::memset(ex->szDevice, 0, sizeof(ex->szDevice));
        std::strcpy(ex->szDevice, "\\\\.\\DISPLAY1");
    }
    return TRUE;
}

BOOL EnumDisplayMonitors(HDC hdc, LPCRECT clip, MONITORENUMPROC proc, LPARAM data)
{
    if (!proc)
        return FALSE;
    RECT r = ScreenRect();
    if (hdc)
    {
        // The part of the monitor the context's clip shows.
        RECT box{};
        if (GetClipBox(hdc, &box) == ERROR)
            return FALSE;
        // The result may be inverted if the clip box misses the screen; the emptiness test below
        // catches that after both cuts.
        r = Intersection(r, box);
    }
    if (clip)
        r = Intersection(r, *clip);
    // Nothing visible still counts as success, only without a call to proc.
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    proc(kMonitor, hdc, &r, data);
    return TRUE;
}

UINT GetDpiForWindow(HWND hwnd)
{
    // A handle that is no window gives 0, a value SetDpi never stores.
    return IsWindow(hwnd) ? g_dpi.load() : 0;
}

UINT GetDpiForSystem()
{
    return g_dpi;
}

int GetSystemMetricsForDpi(int index, UINT dpi)
{
    bool follows = false;
    int value = MetricAt96(index, follows);
    // MulDiv rounds to the nearest whole number: 17 at 144 DPI is 17 * 144 / 96 = 25.5, giving 26.
    return follows ? MulDiv(value, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI) : value;
}

int GetSystemMetrics(int index)
{
    return GetSystemMetricsForDpi(index, g_dpi);
}

BOOL SystemParametersInfoA(UINT action, UINT param, LPVOID data, UINT)
{
    switch (action)
    {
    case SPI_GETWORKAREA:
        if (!data)
            return FALSE;
        *static_cast<RECT*>(data) = WorkAreaRect();
        return TRUE;
    case SPI_GETNONCLIENTMETRICS:
    {
        auto* m = static_cast<NONCLIENTMETRICSA*>(data);
        // The record with or without its last member, as older code passes.
        UINT full = sizeof(NONCLIENTMETRICSA);
        UINT old = static_cast<UINT>(offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth));
        // param may be 0 or must repeat cbSize, and cbSize must be one of the two known sizes,
        // since it bounds the clearing below.
        if (!m || (m->cbSize != full && m->cbSize != old) || (param != 0 && param != m->cbSize))
            return FALSE;
        // The size is kept aside because memset wipes cbSize too. Only that many bytes are
        // cleared, so a shorter record is not overrun.
        UINT size = m->cbSize;
        std::memset(m, 0, size);
        m->cbSize = size;
        m->iBorderWidth = 1;
        m->iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
        m->iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
        m->iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
        // The caption metric counts one line more than the caption height in this record, so a
        // metric of 23 is reported as 22. The small caption below follows the same rule.
        m->iCaptionHeight = GetSystemMetrics(SM_CYCAPTION) - 1;
        m->lfCaptionFont = GuiFont();
        m->iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
        m->iSmCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION) - 1;
        m->lfSmCaptionFont = GuiFont();
        m->iMenuWidth = GetSystemMetrics(SM_CXMENUSIZE);
        m->iMenuHeight = GetSystemMetrics(SM_CYMENUSIZE);
        m->lfMenuFont = GuiFont();
        m->lfStatusFont = GuiFont();
        m->lfMessageFont = GuiFont();
        // The shorter record ends just before this member, so it is written only for the full
        // size.
        if (size == full)
            m->iPaddedBorderWidth = GetSystemMetrics(SM_CXPADDEDBORDER);
        return TRUE;
    }
    case SPI_GETICONTITLELOGFONT:
        if (!data || (param != 0 && param != sizeof(LOGFONTA)))
            return FALSE;
        *static_cast<LOGFONTA*>(data) = GuiFont();
        return TRUE;
    case SPI_GETBORDER:
        if (!data)
            return FALSE;
        *static_cast<int*>(data) = 1;
        return TRUE;
    case SPI_GETWHEELSCROLLLINES:
        if (!data)
            return FALSE;
        *static_cast<UINT*>(data) = 3;
        return TRUE;
    case SPI_GETMENUSHOWDELAY:
        if (!data)
            return FALSE;
        *static_cast<DWORD*>(data) = 400;
        return TRUE;
    // These switches share one BOOL answer: all are on except SPI_GETKEYBOARDCUES.
    case SPI_GETKEYBOARDCUES:
    case SPI_GETFLATMENU:
    case SPI_GETDROPSHADOW:
    case SPI_GETFONTSMOOTHING:
    case SPI_GETCLIENTAREAANIMATION:
        if (!data)
            return FALSE;
        *static_cast<BOOL*>(data) = action == SPI_GETFLATMENU || action == SPI_GETDROPSHADOW ||
                                            action == SPI_GETFONTSMOOTHING || action == SPI_GETCLIENTAREAANIMATION
                                        ? TRUE
                                        : FALSE;
        return TRUE;
    default:
        return FALSE;
    }
}
