// The progress bar: a position in a range, stepped or moved by code, or a
// marquee the presenter animates at the period kept here.
#include "controls/common/CommonSupport.h"

#include <climits>

namespace win32ui::comctl
{
namespace
{

// The marquee period when PBM_SETMARQUEE names none, as at home.
constexpr UINT kDefaultMarqueeMs = 30;

struct Progress
{
    int low = 0;
    int high = 100;
    int pos = 0;
    int step = 10;
    bool marquee = false;
    UINT marqueeMs = kDefaultMarqueeMs;
    COLORREF barColor = CLR_DEFAULT;
    COLORREF bkColor = CLR_DEFAULT;
    int state = PBST_NORMAL;
};

int Clamp(const Progress& p, int v)
{
    const int lo = p.low < p.high ? p.low : p.high;
    const int hi = p.low < p.high ? p.high : p.low;
    return v < lo ? lo : (v > hi ? hi : v);
}

// Moves to v (kept in the range) and answers the previous position.
LRESULT MoveTo(HWND hwnd, Progress& p, long long v)
{
    const int old = p.pos;
    if (v > INT_MAX)
        v = INT_MAX;
    if (v < INT_MIN)
        v = INT_MIN;
    p.pos = Clamp(p, static_cast<int>(v));
    if (p.pos != old)
        NotifyChange(hwnd, Change::State);
    return old;
}

LRESULT SetRange(HWND hwnd, Progress& p, int low, int high)
{
    const LRESULT old = MAKELONG(p.low, p.high);
    if (p.low == low && p.high == high)
        return old;
    p.low = low;
    p.high = high;
    p.pos = Clamp(p, p.pos);
    NotifyChange(hwnd, Change::State);
    return old;
}

LRESULT Handle(HWND hwnd, Progress& p, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case PBM_SETRANGE:
        return SetRange(hwnd, p, LOWORD(lParam), HIWORD(lParam));
    case PBM_SETRANGE32:
        return SetRange(hwnd, p, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
        if (lParam != 0)
        {
            auto* range = reinterpret_cast<PBRANGE*>(lParam);
            range->iLow = p.low;
            range->iHigh = p.high;
        }
        return wParam != 0 ? p.low : p.high;
    case PBM_SETPOS:
        return MoveTo(hwnd, p, static_cast<int>(wParam));
    case PBM_GETPOS:
        return p.pos;
    case PBM_DELTAPOS:
        return MoveTo(hwnd, p, static_cast<long long>(p.pos) + static_cast<int>(wParam));
    case PBM_SETSTEP:
    {
        const int old = p.step;
        p.step = static_cast<int>(wParam);
        return old;
    }
    case PBM_GETSTEP:
        return p.step;
    case PBM_STEPIT:
    {
        // Past the end the bar starts over from the other end, as at home.
        const int old = p.pos;
        long long v = static_cast<long long>(p.pos) + p.step;
        const long long span = static_cast<long long>(p.high) - p.low;
        if (span != 0)
        {
            if (v > p.high)
                v = (v - p.low) % span + p.low;
            if (v < p.low)
                v = (v - p.high) % span + p.high;
        }
        MoveTo(hwnd, p, v);
        return old;
    }
    case PBM_SETMARQUEE:
        p.marquee = wParam != 0;
        p.marqueeMs = lParam != 0 ? static_cast<UINT>(lParam) : kDefaultMarqueeMs;
        NotifyChange(hwnd, Change::State);
        return TRUE;
    case PBM_SETBARCOLOR:
    {
        const COLORREF old = p.barColor;
        p.barColor = static_cast<COLORREF>(lParam);
        NotifyChange(hwnd, Change::State);
        return old;
    }
    case PBM_GETBARCOLOR:
        return p.barColor;
    case PBM_SETBKCOLOR:
    {
        const COLORREF old = p.bkColor;
        p.bkColor = static_cast<COLORREF>(lParam);
        NotifyChange(hwnd, Change::State);
        return old;
    }
    case PBM_GETBKCOLOR:
        return p.bkColor;
    case PBM_SETSTATE:
    {
        const int old = p.state;
        if (wParam == PBST_NORMAL || wParam == PBST_ERROR || wParam == PBST_PAUSED)
        {
            p.state = static_cast<int>(wParam);
            NotifyChange(hwnd, Change::State);
        }
        return old;
    }
    case PBM_GETSTATE:
        return p.state;
    case WM_GETDLGCODE:
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK ProgressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunProc<Progress>(hwnd, msg, wParam, lParam,
                             [&](Progress& p) { return Handle(hwnd, p, msg, wParam, lParam); });
}

bool GetProgressMarquee(HWND progress, bool* on, UINT* periodMs)
{
    char name[32] = {};
    if (GetClassNameA(progress, name, sizeof(name)) == 0 || lstrcmpiA(name, PROGRESS_CLASSA) != 0)
        return false;
    const Progress* p = StateOf<Progress>(progress);
    if (p == nullptr)
        return false;
    if (on != nullptr)
        *on = p->marquee;
    if (periodMs != nullptr)
        *periodMs = p->marqueeMs;
    return true;
}

} // namespace win32ui::comctl
