// The Windows bodies of the metrics indicator's readings and its on-screen
// form: a box with the process's memory and processor use drawn straight
// onto the screen, refreshed twice a second.
#include "MetricsIndicator.h"

#include <windows.h>

#include <psapi.h>

namespace hestor::metrics
{
namespace
{

constexpr int kBoxLeft = 0;
constexpr int kBoxTop = 30;
constexpr int kBoxWidth = 128;
constexpr int kBoxHeight = 44;
constexpr int kTextTop = 7;
constexpr DWORD kPeriodMs = 500;

// The previous readings of GetCpuUsage; only the indicator thread calls it.
ULONGLONG g_prevWall = 0;
ULONGLONG g_prevBusy = 0;

ULONGLONG Ticks(const FILETIME& time)
{
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

} // namespace

long GetMemUsage()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
        return -1;
    return static_cast<long>(counters.WorkingSetSize / 1024);
}

unsigned long GetCpuUsage()
{
    FILETIME created{}, exited{}, kernel{}, user{}, now{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return static_cast<unsigned long>(-1);
    GetSystemTimeAsFileTime(&now);
    const ULONGLONG wall = Ticks(now);
    const ULONGLONG busy = Ticks(kernel) + Ticks(user);
    if (wall == g_prevWall)
        return static_cast<unsigned long>(-1);
    // The first call measures from the process's start.
    const ULONGLONG since = g_prevWall != 0 ? g_prevWall : Ticks(created);
    const ULONGLONG span = wall > since ? wall - since : 1;
    const unsigned long result = static_cast<unsigned long>((busy - g_prevBusy) * 10000 / span);
    g_prevWall = wall;
    g_prevBusy = busy;
    return result;
}

void MetricsIndicatorGuiThreadProc()
{
    const HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    for (;;)
    {
        Sleep(kPeriodMs);
        const HDC screen = GetDC(nullptr);
        if (screen == nullptr)
            continue;
        // Drawn off screen and copied in one transfer, so the box never
        // flickers.
        const HDC memory = CreateCompatibleDC(screen);
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, kBoxWidth, kBoxHeight);
        const HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
        const HGDIOBJ oldBrush = SelectObject(memory, brush);
        const HGDIOBJ oldFont = SelectObject(memory, font);

        Rectangle(memory, 0, 0, kBoxWidth, kBoxHeight);
        SetTextColor(memory, RGB(255, 255, 255));
        SetBkColor(memory, RGB(0, 0, 0));
        const std::string text = MetricsText(GetMemUsage(), GetCpuUsage());
        RECT area{0, kTextTop, kBoxWidth, kBoxHeight};
        DrawTextA(memory, text.c_str(), static_cast<int>(text.size()), &area, DT_LEFT | DT_NOPREFIX);

        BitBlt(screen, kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight, memory, 0, 0, SRCCOPY);

        SelectObject(memory, oldFont);
        SelectObject(memory, oldBrush);
        SelectObject(memory, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }
}

} // namespace hestor::metrics
