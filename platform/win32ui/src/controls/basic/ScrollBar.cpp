// Scroll bars: the scroll-bar control (SB_CTL, SBM_* messages) and a
// window's own bars (SB_HORZ / SB_VERT of a window with WS_HSCROLL /
// WS_VSCROLL), whose state this file keeps in a side table by handle, since
// they belong to windows of every class. The table forgets a window when it
// is destroyed.
#include <algorithm>
#include <limits>
#include <map>
#include <mutex>

#include "controls/basic/ControlSupport.h"
#include "win32ui/Input.h"

namespace win32ui::controls
{
namespace
{

// State of one bar, used both by the control and by a window's own bars. After Clamp, pos lies
// within the range less the page, and trackPos equals pos until a drag moves it.
struct Bar
{
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    UINT arrows = ESB_ENABLE_BOTH;
    // Lets Apply re-enable the arrows once the bar can scroll again. An explicit change of the
    // arrows clears it, so that choice is not undone later.
    bool autoDisabled = false; // disabled by SIF_DISABLENOSCROLL
};

struct WindowBars
{
    Bar horz;
    Bar vert;
};

// A window's bars start with the range 0-100, as at home.
WindowBars DefaultWindowBars()
{
    WindowBars b;
    b.horz.max = 100;
    b.vert.max = 100;
    return b;
}

std::mutex gBarsLock;
std::map<HWND, WindowBars> gBars; // guarded by gBarsLock

// Windows reuses handles, so without this erase a new window could inherit the bars of a destroyed
// one. Erasing a handle that has no entry does nothing.
class BarsObserver final : public IWindowObserver
{
public:
    void OnWindowChange(HWND hwnd, Change what) override
    {
        if (what != Change::Destroyed)
            return;
        std::lock_guard<std::mutex> lock(gBarsLock);
        gBars.erase(hwnd);
    }
};

// Accepts SCROLLINFO with or without its last member, nTrackPos. Fill checks the size again before
// it writes that member.
bool ValidInfoSize(UINT size)
{
    return size == sizeof(SCROLLINFO) || size == sizeof(SCROLLINFO) - sizeof(int);
}

// A page covering the whole range leaves nothing to scroll. For the range 0-100, a page of 100
// still scrolls and 101 does not.
bool Scrollable(const Bar& b)
{
    return b.min < b.max && static_cast<long long>(b.page) <= static_cast<long long>(b.max) - b.min;
}

// The home rules: the page fits the range, the position fits the range
// less the page.
void Clamp(Bar& b)
{
    // Worked out in 64 bits, because max - min + 1 can overflow an int. The range 0-100 has a span
    // of 101, the largest page it allows.
    long long span = static_cast<long long>(b.max) - b.min + 1;
    if (span <= 0)
        b.page = 0;
    else if (static_cast<long long>(b.page) > span)
        b.page = static_cast<UINT>(span);
    // The last position is the one where the page ends at max: range 0-100 with page 10 gives 91.
    // A page of 0 lets the position reach max itself.
    long long hi = static_cast<long long>(b.max) - (b.page ? static_cast<long long>(b.page) - 1 : 0);
    hi = std::max<long long>(hi, b.min);
    b.pos = static_cast<int>(std::clamp<long long>(b.pos, b.min, hi));
    // Drops any drag position, so a scroll handler has to read nTrackPos before it sets the bar.
    b.trackPos = b.pos;
}

// What the caller needs after the bar is updated: the clamped position, whether the call touched
// range or page, and whether the bar can now scroll.
struct ApplyResult
{
    int pos = 0;
    bool rangeOrPage = false;
    bool scrollable = false;
};

// Merges the fields named in fMask, then clamps, then judges whether the bar scrolls. The order
// matters, since a new range can shrink the page and move the position even when neither was
// passed. For example, page 20 with a new range 0-10 becomes page 11, which still counts as not
// scrollable.
ApplyResult Apply(Bar& b, const SCROLLINFO& si)
{
    ApplyResult r;
    if (si.fMask & SIF_RANGE)
    {
        // A range that ends before it starts is refused; the rest applies.
        if (si.nMin <= si.nMax)
        {
            b.min = si.nMin;
            b.max = si.nMax;
        }
        // Set even when the range was refused, so the arrows and the bar's visibility are judged
        // again from the old range.
        r.rangeOrPage = true;
    }
    if (si.fMask & SIF_PAGE)
    {
        b.page = si.nPage;
        r.rangeOrPage = true;
    }
    if (si.fMask & SIF_POS)
        b.pos = si.nPos;
    Clamp(b);
    r.scrollable = Scrollable(b);
    // A change of position alone never touches the arrows.
    if (r.rangeOrPage)
    {
        if (!r.scrollable && (si.fMask & SIF_DISABLENOSCROLL))
        {
            b.arrows = ESB_DISABLE_BOTH;
            b.autoDisabled = true;
        }
        else if (r.scrollable && b.autoDisabled)
        {
            b.arrows = ESB_ENABLE_BOTH;
            b.autoDisabled = false;
        }
    }
    r.pos = b.pos;
    return r;
}

// Writes only the fields the caller asked for and leaves the rest of the structure as it was.
// Fails when fMask names none of them.
bool Fill(const Bar& b, SCROLLINFO& si)
{
    if (!(si.fMask & SIF_ALL))
        return false;
    if (si.fMask & SIF_RANGE)
    {
        si.nMin = b.min;
        si.nMax = b.max;
    }
    if (si.fMask & SIF_PAGE)
        si.nPage = b.page;
    if (si.fMask & SIF_POS)
        si.nPos = b.pos;
    if ((si.fMask & SIF_TRACKPOS) && si.cbSize == sizeof(SCROLLINFO))
        si.nTrackPos = b.trackPos;
    return true;
}

DWORD StyleBit(int bar)
{
    return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
}

// Shows or hides a window's own bars by their style bits; the frame is
// recomputed so the client area gives or takes their room.
void SetBarsShown(HWND hwnd, DWORD bits, bool show)
{
    DWORD style = StyleOf(hwnd);
    DWORD wanted = show ? (style | bits) : (style & ~bits);
    // Skips the frame recomputation, and the messages it sends, when the bits are already as
    // wanted.
    if (wanted == style)
        return;
    SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(wanted));
    // Windows applies a changed frame style only after SWP_FRAMECHANGED; the other flags keep
    // size, place, order and activation as they are.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// A window's bar, read or changed under the table's lock.
template <class F>
auto WithWindowBar(HWND hwnd, int bar, F f)
{
    // The mutex is not recursive and is held while f runs, so f must not send messages or call
    // back into functions that take this lock.
    std::lock_guard<std::mutex> lock(gBarsLock);
    auto it = gBars.find(hwnd);
    // The first use creates an entry for both bars, even when f only reads. Getters therefore call
    // HasWindowBar first.
    if (it == gBars.end())
        it = gBars.emplace(hwnd, DefaultWindowBars()).first;
    return f(bar == SB_HORZ ? it->second.horz : it->second.vert);
}

// True when the window has the style bit, or when the table has an entry for it. An entry covers
// both bars, so a hidden bar can still be read.
bool HasWindowBar(HWND hwnd, int bar)
{
    if (StyleOf(hwnd) & StyleBit(bar))
        return true;
    std::lock_guard<std::mutex> lock(gBarsLock);
    return gBars.count(hwnd) != 0;
}

// Updates the bar under the lock, but changes the style and notifies after the lock is released,
// because SetWindowPos sends messages whose handlers may call the scroll functions again. Returns
// the clamped position, not the one requested.
int SetWindowBarInfo(HWND hwnd, int bar, const SCROLLINFO& si)
{
    ApplyResult r = WithWindowBar(hwnd, bar, [&](Bar& b) { return Apply(b, si); });
    // Without SIF_DISABLENOSCROLL, a new range or page shows the bar if it can scroll and hides it
    // if not: a range of 0-0 hides it. With the flag, the bar may be shown here but is never
    // hidden.
    if (r.rangeOrPage && !(si.fMask & SIF_DISABLENOSCROLL))
        SetBarsShown(hwnd, StyleBit(bar), r.scrollable);
    else if (r.rangeOrPage && r.scrollable)
        SetBarsShown(hwnd, StyleBit(bar), true);
    NotifyChange(hwnd, Change::State);
    return r.pos;
}

// ------------------------------------------------------ the control
struct ScrollBarState
{
    Bar bar;
};

// Same update as for a window's bar, except that the control is never shown or hidden by it. A
// null pointer or wrong size gives 0, which is also a valid position.
LRESULT ControlSetInfo(HWND hwnd, ScrollBarState& s, const SCROLLINFO* si)
{
    if (!si || !ValidInfoSize(si->cbSize))
        return 0;
    int pos = Apply(s.bar, *si).pos;
    NotifyChange(hwnd, Change::State);
    return pos;
}

// Only tells the parent; the control's own position stays put until the parent sets it. The
// control's handle in lParam lets the parent tell it from its own bars, for which lParam is 0.
void SendScroll(HWND hwnd, int code)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    UINT msg = (StyleOf(hwnd) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessageA(parent, msg, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(hwnd));
}

} // namespace

void InstallScrollBarObserver()
{
    // Static, so the pointer handed over stays valid after this function returns.
    static BarsObserver observer;
    AddWindowObserver(&observer);
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE)
    {
        CreateState<ScrollBarState>(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ScrollBarState* s = StateOf<ScrollBarState>(hwnd);
    // Messages such as WM_GETMINMAXINFO can arrive before WM_NCCREATE has made the state, so they
    // get default handling.
    if (!s)
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    switch (msg)
    {
    case WM_NCDESTROY:
        DestroyState<ScrollBarState>(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
        // Keeps a dialog from using the arrow keys to move the focus, so they reach WM_KEYDOWN
        // below.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
    {
        if (!IsWindowEnabled(hwnd))
            return 0;
        int code;
        switch (wParam)
        {
        // Vertical and horizontal keys share a code because the SB_ values are equal in pairs,
        // such as SB_LINEUP and SB_LINELEFT.
        case VK_UP:
        case VK_LEFT:
            code = SB_LINEUP;
            break;
        case VK_DOWN:
        case VK_RIGHT:
            code = SB_LINEDOWN;
            break;
        case VK_PRIOR:
            code = SB_PAGEUP;
            break;
        case VK_NEXT:
            code = SB_PAGEDOWN;
            break;
        case VK_HOME:
            code = SB_TOP;
            break;
        case VK_END:
            code = SB_BOTTOM;
            break;
        default:
            return 0;
        }
        SendScroll(hwnd, code);
        // The parent's handler may have destroyed the control during the first message.
        if (IsWindow(hwnd))
            SendScroll(hwnd, SB_ENDSCROLL);
        return 0;
    }
    case WM_PAINT:
    case WM_PRINTCLIENT:
    {
        PaintScope paint(hwnd, msg, wParam);
        RequestColors(hwnd, WM_CTLCOLORSCROLLBAR, paint.Dc());
        return 0;
    }
    case SBM_SETPOS:
    {
        // Saved first, because this message returns the previous position while ControlSetInfo
        // returns the new one.
        int old = s->bar.pos;
        SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, IntArg(wParam), 0};
        ControlSetInfo(hwnd, *s, &si);
        return old;
    }
    case SBM_GETPOS:
        return s->bar.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
    {
        // The new range may clamp the position, so the old one is read beforehand.
        int old = s->bar.pos;
        int lo = IntArg(wParam), hi = IntArg(lParam);
        if (lo > hi)
            return 0;
        SCROLLINFO si{sizeof(si), SIF_RANGE, lo, hi, 0, 0, 0};
        ControlSetInfo(hwnd, *s, &si);
        return old;
    }
    case SBM_GETRANGE:
        // Either pointer may be null, and that end of the range is then left out.
        if (LPINT lo = reinterpret_cast<LPINT>(wParam))
            *lo = s->bar.min;
        if (LPINT hi = reinterpret_cast<LPINT>(lParam))
            *hi = s->bar.max;
        return 0;
    case SBM_SETSCROLLINFO:
        return ControlSetInfo(hwnd, *s, reinterpret_cast<const SCROLLINFO*>(lParam));
    case SBM_GETSCROLLINFO:
    {
        SCROLLINFO* si = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!si || !ValidInfoSize(si->cbSize))
            return FALSE;
        return Fill(s->bar, *si) ? TRUE : FALSE;
    }
    case SBM_ENABLE_ARROWS:
    {
        // Keeps only the two arrow bits, so stray bits cannot make an unchanged state look
        // changed.
        UINT arrows = static_cast<UINT>(wParam) & ESB_DISABLE_BOTH;
        if (arrows == s->bar.arrows)
            return FALSE;
        s->bar.arrows = arrows;
        s->bar.autoDisabled = false;
        NotifyChange(hwnd, Change::State);
        return TRUE;
    }
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace win32ui::controls

using namespace win32ui::controls;
using win32ui::Change;
using win32ui::NotifyChange;

// A control's state lives with its window and is reached by message, while SB_HORZ and SB_VERT go
// to the table. The result is the position after clamping: 100 requested with range 0-100 and page
// 10 returns 91.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL /*redraw*/)
{
    if (!IsWindow(hwnd) || !info || !ValidInfoSize(info->cbSize))
        return 0;
    if (bar == SB_CTL)
        return static_cast<int>(SendMessageA(hwnd, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(info)));
    if (bar != SB_HORZ && bar != SB_VERT)
        return 0;
    return SetWindowBarInfo(hwnd, bar, *info);
}

// For a window's own bars, the HasWindowBar check keeps a query from creating a table entry for a
// window that has no bars.
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info)
{
    if (!IsWindow(hwnd) || !info || !ValidInfoSize(info->cbSize))
        return FALSE;
    if (bar == SB_CTL)
        return SendMessageA(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
    if ((bar != SB_HORZ && bar != SB_VERT) || !HasWindowBar(hwnd, bar))
        return FALSE;
    return WithWindowBar(hwnd, bar, [&](Bar& b) { return Fill(b, *info); }) ? TRUE : FALSE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    if (!IsWindow(hwnd))
        return 0;
    // Widened through INT_PTR so that a negative position keeps its sign in the unsigned WPARAM.
    if (bar == SB_CTL)
        return static_cast<int>(SendMessageA(hwnd, SBM_SETPOS, static_cast<WPARAM>(static_cast<INT_PTR>(pos)), redraw));
    if (bar != SB_HORZ && bar != SB_VERT)
        return 0;
    // Read before the update, since SetWindowBarInfo returns the new position.
    int old = WithWindowBar(hwnd, bar, [](Bar& b) { return b.pos; });
    SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, pos, 0};
    SetWindowBarInfo(hwnd, bar, si);
    return old;
}

// Returns 0 for a bad handle or a missing bar as well as for a bar at position 0; GetScrollInfo
// tells these cases apart.
int GetScrollPos(HWND hwnd, int bar)
{
    if (!IsWindow(hwnd))
        return 0;
    if (bar == SB_CTL)
        return static_cast<int>(SendMessageA(hwnd, SBM_GETPOS, 0, 0));
    if ((bar != SB_HORZ && bar != SB_VERT) || !HasWindowBar(hwnd, bar))
        return 0;
    return WithWindowBar(hwnd, bar, [](Bar& b) { return b.pos; });
}

// Refuses a range whose width exceeds the largest LONG: 0 to 2147483647 passes, -1 to 2147483647
// does not. The subtraction is done in 64 bits so that it cannot overflow itself.
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    if (!IsWindow(hwnd) || minPos > maxPos ||
        static_cast<long long>(maxPos) - minPos > std::numeric_limits<LONG>::max())
        return FALSE;
    if (bar == SB_CTL)
    {
        SendMessageA(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE,
                     static_cast<WPARAM>(static_cast<INT_PTR>(minPos)), maxPos);
        return TRUE;
    }
    if (bar != SB_HORZ && bar != SB_VERT)
        return FALSE;
    // No SIF_DISABLENOSCROLL here, so setting a range also shows or hides the window's bar.
    SCROLLINFO si{sizeof(si), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    SetWindowBarInfo(hwnd, bar, si);
    return TRUE;
}

// Both pointers are required, unlike with SBM_GETRANGE. A window without the bar gets 0 and 0
// along with FALSE, while a bad handle or null pointer leaves the outputs untouched.
BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos)
{
    if (!IsWindow(hwnd) || !minPos || !maxPos)
        return FALSE;
    if (bar == SB_CTL)
    {
        SendMessageA(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos), reinterpret_cast<LPARAM>(maxPos));
        return TRUE;
    }
    if ((bar != SB_HORZ && bar != SB_VERT) || !HasWindowBar(hwnd, bar))
    {
        *minPos = *maxPos = 0;
        return FALSE;
    }
    WithWindowBar(hwnd, bar,
                  [&](Bar& b)
                  {
                      *minPos = b.min;
                      *maxPos = b.max;
                      return 0;
                  });
    return TRUE;
}

// For SB_CTL the control window itself is shown or hidden. For a window's own bars the style bits
// change and a table entry is made if there was none, so HasWindowBar still finds the bars after
// they are hidden.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    if (!IsWindow(hwnd))
        return FALSE;
    switch (bar)
    {
    case SB_CTL:
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return TRUE;
    case SB_HORZ:
        SetBarsShown(hwnd, WS_HSCROLL, show != FALSE);
        break;
    case SB_VERT:
        SetBarsShown(hwnd, WS_VSCROLL, show != FALSE);
        break;
    case SB_BOTH:
        SetBarsShown(hwnd, WS_HSCROLL | WS_VSCROLL, show != FALSE);
        break;
    default:
        return FALSE;
    }
    // A bar once shown keeps its state while hidden.
    WithWindowBar(hwnd, SB_VERT, [](Bar&) { return 0; });
    NotifyChange(hwnd, Change::State);
    return TRUE;
}

// Returns TRUE only if the arrows of at least one named bar really changed, so repeating a call
// gives FALSE and sends no notification.
BOOL EnableScrollBar(HWND hwnd, UINT bars, UINT arrows)
{
    if (!IsWindow(hwnd))
        return FALSE;
    arrows &= ESB_DISABLE_BOTH;
    if (bars == SB_CTL)
        return SendMessageA(hwnd, SBM_ENABLE_ARROWS, arrows, 0) ? TRUE : FALSE;
    if (bars != SB_HORZ && bars != SB_VERT && bars != SB_BOTH)
        return FALSE;
    auto change = [arrows](Bar& b)
    {
        bool changed = b.arrows != arrows;
        b.arrows = arrows;
        // Cleared even when the arrows stay the same, so a state set here is not lifted by a later
        // range or page change.
        b.autoDisabled = false;
        return changed;
    };
    bool changed = false;
    // Each bar is changed under its own lock, and the notification waits until both are done.
    if (bars == SB_HORZ || bars == SB_BOTH)
        changed |= WithWindowBar(hwnd, SB_HORZ, change);
    if (bars == SB_VERT || bars == SB_BOTH)
        changed |= WithWindowBar(hwnd, SB_VERT, change);
    if (changed)
        NotifyChange(hwnd, Change::State);
    return changed ? TRUE : FALSE;
}

// Records the thumb position and sends the scroll messages; pos itself does not move unless the
// window's handler sets it.
void win32ui::input::DragThumb(HWND hwnd, int bar, int pos, bool letGo)
{
    if (!IsWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT))
        return;
    // The drag loop says where the thumb is; the window's own rules (its
    // rows, its width) bound what it does with it.
    WithWindowBar(hwnd, bar, [pos](Bar& b) { b.trackPos = pos; });
    const UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    // The message has only 16 bits for the position: 70000 arrives as 4464. A handler gets the
    // full value from GetScrollInfo with SIF_TRACKPOS.
    const WORD low = static_cast<WORD>(pos & 0xFFFF);
    if (!letGo)
    {
        SendMessageA(hwnd, msg, MAKEWPARAM(SB_THUMBTRACK, low), 0);
        return;
    }
    SendMessageA(hwnd, msg, MAKEWPARAM(SB_THUMBPOSITION, low), 0);
    // The SB_THUMBPOSITION handler may have destroyed the window.
    if (IsWindow(hwnd))
        SendMessageA(hwnd, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}
