// Positions, sizes, z-order, showing and hiding, placement, coordinates and
// the update state of windows.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "core/Model.h"

namespace win32ui::core
{

namespace
{

// Size given to a minimized window: ShowWindow parks a top-level one at -32000,-32000, so its
// rectangle becomes -32000,-32000,-31840,-31972, and puts a child in the bottom left corner of its
// parent's client area.
constexpr int kIconicWidth = 160;
constexpr int kIconicHeight = 28;

// As with the other helpers ending in Locked, the caller holds M().mutex. An unknown handle counts
// as not topmost.
bool IsTopmostLocked(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w != nullptr && (w->exStyle & WS_EX_TOPMOST);
}

// Index of the first place open to a window in its parent's list, which runs from top to bottom.
// Topmost windows form a run at the front of the desktop's list, so with T1, T2, A, B an ordinary
// window may start at index 2. Children of other parents have no such run and start at 0.
std::size_t BandStartLocked(const std::vector<HWND>& list, bool topLevel, bool topmost)
{
    if (!topLevel || topmost)
        return 0;
    std::size_t i = 0;
    while (i < list.size() && IsTopmostLocked(list[i]))
        ++i;
    return i;
}

// Moves w within its parent's children; answers whether the order changed.
bool ReorderLocked(Window& w, HWND after)
{
    Window* parent = Find(w.parent);
    if (parent == nullptr)
        return false;
    auto& list = parent->children;
    // The copy serves twice: it restores the list when the reference window turns out not to be a
    // sibling, and it shows at the end whether the order really changed.
    const std::vector<HWND> before = list;
    auto it = std::find(list.begin(), list.end(), w.hwnd);
    if (it == list.end())
        return false;
    const bool topLevel = w.parent == M().desktop;
    // Taken out before the cases below compute an index, so the window is not counted in the
    // topmost run it may be leaving.
    list.erase(it);
    if (after == HWND_TOPMOST && topLevel)
    {
        w.exStyle |= WS_EX_TOPMOST;
        list.insert(list.begin(), w.hwnd);
    }
    else if (after == HWND_NOTOPMOST && topLevel)
    {
        w.exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
        list.insert(list.begin() + static_cast<long>(BandStartLocked(list, true, false)), w.hwnd);
    }
    else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST)
        list.insert(list.begin() + static_cast<long>(BandStartLocked(list, topLevel, (w.exStyle & WS_EX_TOPMOST) != 0)),
                    w.hwnd);
    else if (after == HWND_BOTTOM)
    {
        if (topLevel)
            w.exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
        list.push_back(w.hwnd);
    }
    else
    {
        auto a = std::find(list.begin(), list.end(), after);
        if (a == list.end())
        {
            // The reference window is not among the siblings. Putting the old list back undoes the
            // erase; without it the window would vanish from its parent.
            list = before;
            return false;
        }
        // An ordinary window asked to go behind a topmost one may not land inside the topmost run.
        // It goes to the start of the ordinary windows instead: X placed after T1 in T1, T2, A
        // gives T1, T2, X, A.
        const bool afterTopmost = IsTopmostLocked(after);
        if (topLevel && !afterTopmost)
        {
            // Placed among the ordinary windows, it is one of them.
            w.exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
            list.insert(a + 1, w.hwnd);
        }
        else if (topLevel && !(w.exStyle & WS_EX_TOPMOST))
            list.insert(list.begin() + static_cast<long>(BandStartLocked(list, true, false)), w.hwnd);
        else
            list.insert(a + 1, w.hwnd);
    }
    if (topLevel && (after == HWND_TOP || after == HWND_TOPMOST))
    {
        // Owned windows stay above their owner.
        std::vector<HWND> owned;
        // Collected first because the next loop edits the list that is being walked here.
        for (HWND h : list)
            if (Window* o = Find(h); o != nullptr && o->owner == w.hwnd)
                owned.push_back(h);
        for (auto r = owned.rbegin(); r != owned.rend(); ++r)
        {
            list.erase(std::find(list.begin(), list.end(), *r));
            list.insert(std::find(list.begin(), list.end(), w.hwnd), *r);
        }
    }
    return list != before;
}

// The update area is one bounding rectangle, not a region: adding 50,50,60,60 to 0,0,10,10 gives
// 0,0,60,60. A null rect stands for the whole client area. The stored rectangle counts only while
// invalid is set; otherwise the new one replaces it.
void InvalidateLocked(Window& w, const RECT* rect, bool erase)
{
    RECT r = rect != nullptr ? *rect : ClientAreaLocked(w);
    if (w.invalid)
    {
        w.update.left = std::min(w.update.left, r.left);
        w.update.top = std::min(w.update.top, r.top);
        w.update.right = std::max(w.update.right, r.right);
        w.update.bottom = std::max(w.update.bottom, r.bottom);
    }
    else
        w.update = r;
    w.invalid = true;
    // Once asked for, erasing stays pending even if a later call invalidates without it.
    w.erase = w.erase || erase;
}

// Right and bottom edges are outside, so 0,0,10,10 holds 9,9 but not 10,10, and two windows that
// touch do not both claim the shared edge.
bool Contains(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The window and all its descendants, breadth first.
std::vector<HWND> TreeLocked(HWND root)
{
    std::vector<HWND> order{root};
    // Walked by index because the vector grows inside the loop, which can invalidate iterators.
    for (std::size_t i = 0; i < order.size(); ++i)
        if (Window* w = Find(order[i]))
            order.insert(order.end(), w->children.begin(), w->children.end());
    return order;
}

// WM_PAINT for a window that has something to paint and can be seen.
void PaintIfInvalid(HWND hwnd)
{
    bool paint;
    {
        // The lock covers just this look at the state. IsWindowVisible takes the lock itself, and
        // the paint handler is free to call functions that take it too. The invalid flag is not
        // cleared here.
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        paint = w != nullptr && w->invalid;
    }
    if (paint && IsWindowVisible(hwnd))
        SendMessageA(hwnd, WM_PAINT, 0, 0);
}

void Offset(RECT& r, int dx, int dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

} // namespace

// Asks the window through WM_NCCALCSIZE where its client area lies and stores the answer. The
// window's new rect must already be in place, since it is what the handler starts from.
void RecalcClient(HWND hwnd)
{
    NCCALCSIZE_PARAMS p{};
    WINDOWPOS wp{};
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w == nullptr)
            return;
        // On entry the three rectangles are the new window, the old window and the old client
        // area. The move is already done by now, so the same rect fills the first two. On return
        // the first holds the new client area.
        p.rgrc[0] = w->rect;
        p.rgrc[1] = w->rect;
        p.rgrc[2] = w->client;
        wp = WINDOWPOS{
            hwnd,        nullptr, w->rect.left, w->rect.top, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top,
            SWP_NOZORDER};
        p.lppos = &wp;
    }
    SendMessageA(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    Lock lock(M().mutex);
    // Looked up again because the handler ran without the lock and may have destroyed the window.
    if (Window* w = Find(hwnd))
    {
        RECT r = p.rgrc[0];
        // An answer with its edges crossed becomes an empty client area, so width and height stay
        // at zero or more.
        r.right = std::max(r.right, r.left);
        r.bottom = std::max(r.bottom, r.top);
        w->client = r;
    }
}

} // namespace win32ui::core

using namespace win32ui::core;
using win32ui::Change;

// The one path by which moving, sizing, restacking, showing and hiding take effect. It settles the
// request, lets the window alter it, changes the state under the lock, then sends messages and
// notifications without the lock. Any message handler may destroy the window, so it is looked up
// again after them. The flags in wp are trimmed along the way to what really changes.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    auto t = CurrentThread();
    WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
    bool topLevel = false;
    DWORD style = 0;
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w == nullptr || hwnd == M().desktop)
        {
            SetLastError(kErrorInvalidWindowHandle);
            return FALSE;
        }
        const RECT& r = w->rect;
        if (wp.flags & SWP_NOMOVE)
        {
            // Fills in the current position, so the WM_WINDOWPOSCHANGING handler sees real numbers
            // instead of whatever the caller passed along with SWP_NOMOVE. The size gets the same
            // treatment below.
            wp.x = r.left;
            wp.y = r.top;
        }
        if (wp.flags & SWP_NOSIZE)
        {
            wp.cx = r.right - r.left;
            wp.cy = r.bottom - r.top;
        }
        const bool visible = (w->style & WS_VISIBLE) != 0;
        // Showing a visible window or hiding a hidden one is no change. Dropping the flag here
        // keeps the later steps from reporting one.
        if ((wp.flags & SWP_SHOWWINDOW) && visible)
            wp.flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
        if ((wp.flags & SWP_HIDEWINDOW) && !visible)
            wp.flags &= ~static_cast<UINT>(SWP_HIDEWINDOW);
        // A window cannot be placed behind itself, and message-only windows take no part in the
        // z-order.
        if (!(wp.flags & SWP_NOZORDER) && (insertAfter == hwnd || w->messageOnly))
            wp.flags |= SWP_NOZORDER;
        topLevel = IsTopLevelLocked(w) && !w->messageOnly;
        style = w->style;
    }
    // Size limits hold for top-level windows with a sizing frame or without WS_POPUP. Minimized
    // and maximized ones are exempt, or the small iconic size would be stretched to the minimum.
    if (!(wp.flags & SWP_NOSIZE) && topLevel && ((style & WS_THICKFRAME) || !(style & WS_POPUP)) &&
        !(style & (WS_MINIMIZE | WS_MAXIMIZE)))
    {
        MINMAXINFO mmi{};
        {
            Lock lock(M().mutex);
            DefaultMinMax(*Find(hwnd), mmi);
        }
        SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        // std::clamp needs its lower bound not to exceed the upper one, and a handler can answer
        // with a minimum above the maximum. The maximum then wins: minimum 200 and maximum 150
        // give exactly 150.
        wp.cx = std::clamp<int>(wp.cx, std::min(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x), mmi.ptMaxTrackSize.x);
        wp.cy = std::clamp<int>(wp.cy, std::min(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y), mmi.ptMaxTrackSize.y);
    }
    if (!(wp.flags & SWP_NOSENDCHANGING))
        SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    bool moved = false, sized = false, zchanged = false, shown = false, hidden = false;
    bool focusInside = false;
    HWND parentOfChild = nullptr;
    RECT clientBefore{};
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w == nullptr)
            return FALSE;
        const RECT old = w->rect;
        // Worked out after WM_WINDOWPOSCHANGING, so the handler's changes to position and size
        // count. Negative sizes become zero.
        RECT nr{wp.x, wp.y, wp.x + std::max(0, wp.cx), wp.y + std::max(0, wp.cy)};
        moved = !(wp.flags & SWP_NOMOVE) && (nr.left != old.left || nr.top != old.top);
        sized = !(wp.flags & SWP_NOSIZE) &&
                (nr.right - nr.left != old.right - old.left || nr.bottom - nr.top != old.bottom - old.top);
        // From here on the flags tell what happened rather than what was asked, and
        // WM_WINDOWPOSCHANGED passes them on in that form.
        if (!moved)
            wp.flags |= SWP_NOMOVE;
        if (!sized)
            wp.flags |= SWP_NOSIZE;
        if (!(wp.flags & SWP_NOZORDER))
        {
            zchanged = ReorderLocked(*w, wp.hwndInsertAfter);
            if (!zchanged)
                wp.flags |= SWP_NOZORDER;
        }
        if (moved || sized)
        {
            // Under SWP_NOMOVE the handler may still have written another x and y. The new size is
            // kept and anchored at the old corner; right and bottom come first because they need
            // the unmodified left and top.
            if (!moved)
            {
                nr.right = old.left + (nr.right - nr.left);
                nr.bottom = old.top + (nr.bottom - nr.top);
                nr.left = old.left;
                nr.top = old.top;
            }
            // The client area follows the corner, then grows by the change in size. With the
            // window going from 10,10,110,60 to 20,10,140,60, a client area of 14,30,106,56 first
            // becomes 24,30,116,56 and then 24,30,136,56, so the right margin stays 4.
            Offset(w->client, nr.left - old.left, nr.top - old.top);
            // Until WM_NCCALCSIZE answers, the frame keeps its thickness.
            w->client.right += (nr.right - nr.left) - (old.right - old.left);
            w->client.bottom += (nr.bottom - nr.top) - (old.bottom - old.top);
            w->client.right = std::max(w->client.right, w->client.left);
            w->client.bottom = std::max(w->client.bottom, w->client.top);
            w->rect = nr;
            // Remembers the last ordinary place for a later restore. ShowWindow sets the minimize
            // or maximize bit before it calls here, which keeps the iconic or maximized rectangle
            // from overwriting it.
            if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE)))
            {
                w->normalRect = nr;
                w->hasNormalRect = true;
            }
        }
        if (wp.flags & SWP_SHOWWINDOW)
        {
            w->style |= WS_VISIBLE;
            shown = true;
        }
        if (wp.flags & SWP_HIDEWINDOW)
        {
            w->style &= ~static_cast<DWORD>(WS_VISIBLE);
            hidden = true;
            // Noted now for the end of the function: when a child is hidden with the calling
            // thread's focus inside it, the focus goes to its parent.
            focusInside = IsWithinLocked(hwnd, t->focus);
            if (Window* p = ParentLocked(w))
                parentOfChild = p->hwnd;
        }
        if (sized || shown)
            InvalidateLocked(*w, nullptr, true);
        clientBefore = w->client;
    }
    if (sized || (wp.flags & SWP_FRAMECHANGED))
        RecalcClient(hwnd);
    // A frame change can alter the client size while the window keeps its own. A sized window is
    // already known as such from the flags, so just this case is compared with the earlier client
    // area and marked with kClientResized.
    if (!sized && (wp.flags & SWP_FRAMECHANGED))
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w != nullptr && (w->client.right - w->client.left != clientBefore.right - clientBefore.left ||
                             w->client.bottom - w->client.top != clientBefore.bottom - clientBefore.top))
            wp.flags |= kClientResized;
    }
    if (moved || sized || zchanged || shown || hidden || (wp.flags & SWP_FRAMECHANGED))
        SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    if (moved || sized)
        Notify(hwnd, Change::Geometry);
    if (zchanged)
        Notify(hwnd, Change::ZOrder);
    if (shown || hidden)
        Notify(hwnd, Change::Visibility);
    if (wp.flags & SWP_FRAMECHANGED)
        Notify(hwnd, Change::Style);

    bool mine = false;
    bool isActive = false;
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        // The handlers above may have destroyed the window. The change itself was carried out, so
        // this still counts as success.
        if (w == nullptr)
            return TRUE;
        // Activation and focus belong to a thread, so they are left alone when the window belongs
        // to another thread.
        mine = w->thread == t->id;
        isActive = t->active == hwnd;
    }
    if (!mine)
        return TRUE;
    if (topLevel)
    {
        // The test for a requested z-order change reads the caller's flags, not wp.flags, where
        // SWP_NOZORDER is added when the order stayed the same. That way BringWindowToTop still
        // activates a window that was already on top.
        if (hidden && isActive)
            ActivateOther(hwnd);
        else if (!(wp.flags & SWP_NOACTIVATE) && !hidden && (shown || zchanged || !(flags & SWP_NOZORDER)) &&
                 IsWindowVisible(hwnd))
            SetActiveInternal(hwnd, false);
    }
    else if (hidden && focusInside)
        SetFocus(parentOfChild);
    return TRUE;
}

// Leaves z-order and activation as they are.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

// Without SWP_NOACTIVATE, a visible top-level window of the calling thread is activated as well as
// raised.
BOOL BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Translates the command into a target state plus two choices, show and activate, and leaves the
// work to SetWindowPos. The result tells whether the window was visible before, not whether the
// call succeeded.
BOOL ShowWindow(HWND hwnd, int cmd)
{
    auto t = CurrentThread();
    bool wasVisible = false, topLevel = false, isMin = false, isMax = false, restoreMax = false;
    RECT normal{}, parentClient{};
    MINMAXINFO mmi{};
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w == nullptr || hwnd == M().desktop)
        {
            SetLastError(kErrorInvalidWindowHandle);
            return FALSE;
        }
        wasVisible = (w->style & WS_VISIBLE) != 0;
        topLevel = IsTopLevelLocked(w) && !w->messageOnly;
        isMin = (w->style & WS_MINIMIZE) != 0;
        isMax = (w->style & WS_MAXIMIZE) != 0;
        restoreMax = w->restoreMaximized;
        // Read before any state changes. A window with no recorded normal place is restored to
        // where it is now.
        normal = w->hasNormalRect ? w->normalRect : w->rect;
        if (Window* p = ParentLocked(w))
            parentClient = ClientAreaLocked(*p);
        DefaultMinMax(*w, mmi);
        if (!topLevel)
        {
            RECT frame{};
            NonClientMetrics(w->style, w->exStyle, false, frame);
            // A maximized child fills its parent's client area with its client area and lets the
            // frame hang outside. For a 400 by 300 parent area and a frame of 4 on each side, it
            // sits at -4,-4 and measures 408 by 308.
            mmi.ptMaxPosition = POINT{-frame.left, -frame.top};
            mmi.ptMaxSize =
                POINT{parentClient.right + frame.left + frame.right, parentClient.bottom + frame.top + frame.bottom};
        }
    }
    enum class Target
    {
        None,
        Normal,
        Minimized,
        Maximized
    };
    // None leaves size and state alone, so the command just shows the window.
    Target target = Target::None;
    bool show = true;
    bool activate = true;
    switch (cmd)
    {
    case SW_HIDE:
        show = false;
        activate = false;
        break;
    case SW_SHOWMINIMIZED:
        target = Target::Minimized;
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        target = Target::Minimized;
        activate = false;
        break;
    case SW_SHOWMAXIMIZED:
        target = Target::Maximized;
        break;
    case SW_SHOWNA:
        activate = false;
        break;
    case SW_SHOW:
        break;
    case SW_SHOWNOACTIVATE:
        activate = false;
        if (isMin || isMax)
            target = Target::Normal;
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        // A window that was maximized when it was minimized goes back to maximized, but SW_RESTORE
        // alone does this; the two other commands here go to the normal state.
        if (isMin && restoreMax && cmd == SW_RESTORE)
            target = Target::Maximized;
        else if (isMin || isMax)
            target = Target::Normal;
        break;
    default:
        SetLastError(kErrorInvalidParameter);
        return FALSE;
    }
    if (!show)
    {
        // Hiding a hidden window sends no message and returns FALSE, since it was not visible
        // before.
        if (!wasVisible)
            return FALSE;
        SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
        UINT f = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER;
        bool active;
        {
            Lock lock(M().mutex);
            active = t->active == hwnd;
        }
        if (!active)
            f |= SWP_NOACTIVATE;
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, f);
        return TRUE;
    }
    if (!wasVisible)
    {
        SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
        // The WM_SHOWWINDOW handler may have destroyed the window.
        if (!IsWindow(hwnd))
            return FALSE;
    }
    // Passed even for a window already on view; SetWindowPos drops the flag then.
    UINT flags = SWP_SHOWWINDOW;
    if (!activate || !topLevel)
        flags |= SWP_NOACTIVATE;
    if (!topLevel || !activate)
        flags |= SWP_NOZORDER;
    RECT r{};
    bool place = false;
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w == nullptr)
            return FALSE;
        switch (target)
        {
        case Target::Minimized:
            if (!isMin)
            {
                // Kept for SW_RESTORE, because the next line clears the maximize bit.
                w->restoreMaximized = isMax;
                // The style must change before SetWindowPos runs below. With the bit set,
                // SetWindowPos neither applies the size limits nor records the iconic rectangle as
                // the normal place.
                w->style = (w->style & ~static_cast<DWORD>(WS_MAXIMIZE)) | WS_MINIMIZE;
                if (topLevel)
                    r = RECT{-32000, -32000, -32000 + kIconicWidth, -32000 + kIconicHeight};
                else
                    r = RECT{0, parentClient.bottom - kIconicHeight, kIconicWidth, parentClient.bottom};
                place = true;
            }
            break;
        case Target::Maximized:
            if (!isMax)
            {
                w->style = (w->style & ~static_cast<DWORD>(WS_MINIMIZE)) | WS_MAXIMIZE;
                r = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                         mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
                place = true;
            }
            break;
        case Target::Normal:
            // With both bits gone, SetWindowPos treats the window as ordinary again: size limits
            // apply and the resulting place is recorded as normal.
            w->style &= ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE);
            w->restoreMaximized = false;
            r = normal;
            place = true;
            break;
        case Target::None:
            break;
        }
    }
    if (place)
    {
        // The state bits affect the frame, so the client area has to be worked out again even if
        // the outer size happens to stay the same.
        flags |= SWP_FRAMECHANGED;
        SetWindowPos(hwnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
        if (target == Target::Minimized)
        {
            bool focusInside;
            {
                Lock lock(M().mutex);
                focusInside = IsWithinLocked(hwnd, t->focus);
            }
            // A minimized window should not go on receiving keys, so focus on it or inside it is
            // dropped.
            if (focusInside)
                SetFocus(nullptr);
            // SW_SHOWMINIMIZED keeps the window active; the other minimizing commands pass
            // activation to another window.
            if (topLevel && cmd != SW_SHOWMINIMIZED)
            {
                bool active;
                {
                    Lock lock(M().mutex);
                    active = t->active == hwnd;
                }
                if (active)
                    ActivateOther(hwnd);
            }
        }
    }
    else
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE);
    return wasVisible ? TRUE : FALSE;
}

// A window counts as visible when it and its ancestors up to the top-level one have WS_VISIBLE.
// Being covered or off the screen makes no difference. The walk ends at the top-level window, so
// the desktop's own style is not asked.
BOOL IsWindowVisible(HWND hwnd)
{
    Lock lock(M().mutex);
    Window* w = Find(hwnd);
    if (w == nullptr)
        return FALSE;
    while (w != nullptr)
    {
        if (!(w->style & WS_VISIBLE))
            return FALSE;
        if (IsTopLevelLocked(w))
            return TRUE;
        w = ParentLocked(w);
    }
    return TRUE;
}

// Looks at the window's own style; a disabled parent does not make its children report as
// disabled.
BOOL IsWindowEnabled(HWND hwnd)
{
    Lock lock(M().mutex);
    Window* w = Find(hwnd);
    return w != nullptr && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd)
{
    Lock lock(M().mutex);
    Window* w = Find(hwnd);
    return w != nullptr && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd)
{
    Lock lock(M().mutex);
    Window* w = Find(hwnd);
    return w != nullptr && (w->style & WS_MAXIMIZE);
}

// The stored rect is relative to the parent's client area, so it is converted to screen
// coordinates on the way out.
BOOL GetWindowRect(HWND hwnd, LPRECT out)
{
    if (out == nullptr)
        return FALSE;
    Lock lock(M().mutex);
    Window* w = FindOrFail(hwnd);
    if (w == nullptr)
        return FALSE;
    *out = WindowRectOnScreenLocked(w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT out)
{
    if (out == nullptr)
        return FALSE;
    Lock lock(M().mutex);
    Window* w = FindOrFail(hwnd);
    if (w == nullptr)
        return FALSE;
    *out = ClientAreaLocked(*w);
    return TRUE;
}

namespace
{

// Moves point by the window's client origin on the screen, times sign.
BOOL ShiftByClientOrigin(HWND hwnd, LPPOINT point, int sign)
{
    if (point == nullptr)
        return FALSE;
    Lock lock(M().mutex);
    Window* w = Find(hwnd);
    if (w == nullptr)
        return FALSE;
    // With a client origin of 100,50, the client point 5,5 becomes 105,55 for sign 1, and -1 turns
    // it back.
    POINT o = ClientOriginOnScreenLocked(w);
    point->x += sign * o.x;
    point->y += sign * o.y;
    return TRUE;
}

} // namespace

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    return ShiftByClientOrigin(hwnd, point, 1);
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    return ShiftByClientOrigin(hwnd, point, -1);
}

// A null handle or the desktop stands for screen coordinates and adds no offset. Both windows are
// resolved before a point is touched, so a failed call leaves the points as they were. Origins
// 100,50 and 30,20 shift every point by 70,30, which is also the result, x in the low word.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    Lock lock(M().mutex);
    POINT a{0, 0}, b{0, 0};
    if (from != nullptr && from != M().desktop)
    {
        Window* w = FindOrFail(from);
        if (w == nullptr)
            return 0;
        a = ClientOriginOnScreenLocked(w);
    }
    if (to != nullptr && to != M().desktop)
    {
        Window* w = FindOrFail(to);
        if (w == nullptr)
            return 0;
        b = ClientOriginOnScreenLocked(w);
    }
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    if (points != nullptr)
        for (UINT i = 0; i < count; ++i)
        {
            points[i].x += dx;
            points[i].y += dy;
        }
    // A shift of 0,0 returns 0, just as a failure does. Clearing the last error lets the caller
    // tell them apart.
    SetLastError(0);
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// Grows a wanted client rectangle to the window around it. With a frame of 4 at the sides and
// bottom and 30 on top, 0,0,200,100 becomes -4,-30,204,104.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (rect == nullptr)
        return FALSE;
    RECT frame{};
    NonClientMetrics(style, exStyle, menu != FALSE, frame);
    rect->left -= frame.left;
    rect->top -= frame.top;
    rect->right += frame.right;
    rect->bottom += frame.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* out)
{
    if (out == nullptr)
        return FALSE;
    Lock lock(M().mutex);
    Window* w = FindOrFail(hwnd);
    if (w == nullptr)
        return FALSE;
    out->length = sizeof(WINDOWPLACEMENT);
    out->flags = w->restoreMaximized ? WPF_RESTORETOMAXIMIZED : 0;
    // The minimize bit is tested first. A minimized window that will come back maximized is
    // reported as minimized, with the flag above telling the rest.
    out->showCmd = (w->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                   : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                              : SW_SHOWNORMAL;
    out->ptMinPosition = w->minPos;
    out->ptMaxPosition = w->maxPos;
    // Top-level windows: workspace coordinates, which are screen
    // coordinates here (the work area starts at 0,0).
    out->rcNormalPosition = w->hasNormalRect ? w->normalRect : w->rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* in)
{
    if (in == nullptr || in->length != sizeof(WINDOWPLACEMENT))
    {
        SetLastError(kErrorInvalidParameter);
        return FALSE;
    }
    bool normalState = false;
    {
        Lock lock(M().mutex);
        Window* w = FindOrFail(hwnd);
        if (w == nullptr)
            return FALSE;
        // Stored before the ShowWindow call below, which reads it as the place to restore to.
        w->normalRect = in->rcNormalPosition;
        w->hasNormalRect = true;
        w->restoreMaximized = (in->flags & WPF_RESTORETOMAXIMIZED) != 0;
        if (in->flags & WPF_SETMINPOSITION)
            w->minPos = in->ptMinPosition;
        w->maxPos = in->ptMaxPosition;
        normalState = !(w->style & (WS_MINIMIZE | WS_MAXIMIZE));
    }
    const RECT& r = in->rcNormalPosition;
    const UINT cmd = in->showCmd;
    const bool toNormal = cmd != SW_SHOWMINIMIZED && cmd != SW_MINIMIZE && cmd != SW_SHOWMINNOACTIVE &&
                          cmd != SW_SHOWMAXIMIZED && cmd != SW_FORCEMINIMIZE;
    // ShowWindow does not move a window that is already in the normal state, so the new place is
    // applied here. A minimized or maximized window gets it from the stored normal rect when
    // ShowWindow restores it.
    if (normalState && toNormal)
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd, static_cast<int>(cmd));
    return IsWindow(hwnd);
}

// The point is in the parent's client coordinates. Direct children are tested from the top of the
// z-order down, hidden and disabled ones included. The parent itself is the answer when no child
// is hit, and null when the point lies outside its client area.
HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    Lock lock(M().mutex);
    Window* p = Find(parent);
    if (p == nullptr)
        return nullptr;
    if (point.x < 0 || point.y < 0 || point.x >= p->client.right - p->client.left ||
        point.y >= p->client.bottom - p->client.top)
        return nullptr;
    for (HWND c : p->children)
        if (Window* w = Find(c); w != nullptr && Contains(w->rect, point))
            return c;
    return parent;
}

HWND WindowFromPoint(POINT point)
{
    Lock lock(M().mutex);
    Window* desk = Find(M().desktop);
    if (desk == nullptr)
        return nullptr;
    Window* hit = nullptr;
    // The list runs from top to bottom, so the first hit is the window in front. A disabled
    // top-level window still counts here, while disabled children are passed over further down and
    // their parent is found instead.
    for (HWND h : desk->children)
    {
        Window* w = Find(h);
        if (w != nullptr && (w->style & WS_VISIBLE) && Contains(w->rect, point))
        {
            hit = w;
            break;
        }
    }
    if (hit == nullptr)
        return nullptr;
    // Down through the visible, enabled children under the point.
    for (;;)
    {
        // Child rects are relative to this window's client area, so the screen point is converted
        // again at each level: with an origin of 100,130, the point 150,150 becomes 50,20.
        POINT o = ClientOriginOnScreenLocked(hit);
        POINT local{point.x - o.x, point.y - o.y};
        Window* next = nullptr;
        for (HWND c : hit->children)
        {
            Window* w = Find(c);
            if (w != nullptr && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) && Contains(w->rect, local))
            {
                next = w;
                break;
            }
        }
        if (next == nullptr)
            return hit->hwnd;
        hit = next;
    }
}

HWND GetParent(HWND hwnd)
{
    Lock lock(M().mutex);
    Window* w = FindOrFail(hwnd);
    if (w == nullptr)
        return nullptr;
    if (w->style & WS_CHILD)
    {
        Window* p = ParentLocked(w);
        return p != nullptr ? p->hwnd : nullptr;
    }
    // A popup answers with its owner, not with the desktop it is listed under. A window with
    // neither style bit answers null, even if it has an owner.
    if (w->style & WS_POPUP)
        return w->owner;
    return nullptr;
}

HWND SetParent(HWND hwnd, HWND parent)
{
    HWND old = nullptr;
    {
        Lock lock(M().mutex);
        auto& m = M();
        Window* w = Find(hwnd);
        if (w == nullptr || hwnd == m.desktop || w->messageOnly)
        {
            SetLastError(kErrorInvalidWindowHandle);
            return nullptr;
        }
        HWND target = parent == nullptr ? m.desktop : parent;
        Window* np = FindOrFail(target);
        if (np == nullptr)
            return nullptr;
        // A window cannot become its own descendant.
        if (IsWithinLocked(hwnd, target))
        {
            SetLastError(kErrorInvalidParameter);
            return nullptr;
        }
        old = w->parent;
        if (Window* op = Find(w->parent))
            op->children.erase(std::remove(op->children.begin(), op->children.end(), hwnd), op->children.end());
        // The child lists and the parent field must change together under the lock. The window
        // goes to the front of its new siblings. Its rect keeps its numbers, which now count from
        // the new parent's client area, and its style bits stay as they are.
        w->parent = target;
        np->children.insert(np->children.begin(), hwnd);
    }
    Notify(hwnd, Change::Parent);
    return old;
}

namespace
{

// The batches BeginDeferWindowPos handed out and nobody ended yet: a handle
// that is not one of them is refused rather than followed.
struct DeferBatches
{
    std::mutex mutex;
    std::map<HDWP, std::unique_ptr<std::vector<WINDOWPOS>>> live;
};

DeferBatches& Batches()
{
    // Never deleted, so calls made while the program shuts down still find a live mutex and map.
    static DeferBatches* b = new DeferBatches;
    return *b;
}

} // namespace

HDWP BeginDeferWindowPos(int count)
{
    if (count < 0)
    {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    auto list = std::make_unique<std::vector<WINDOWPOS>>();
    // The count is just a hint, capped so that a huge number does not reserve huge memory. A batch
    // may grow past it without harm, because the handle is the address of the vector object, not
    // of its elements.
    list->reserve(static_cast<std::size_t>(std::min(count, 4096)));
    // Moving the unique_ptr into the map below leaves the vector where it is, so the handle stays
    // valid as a key.
    auto h = reinterpret_cast<HDWP>(list.get());
    DeferBatches& b = Batches();
    std::lock_guard<std::mutex> lock(b.mutex);
    b.live[h] = std::move(list);
    return h;
}

HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    // Asked before the batch mutex is taken, so that no window lookup runs while it is held.
    const bool valid = IsWindow(hwnd) != FALSE;
    DeferBatches& b = Batches();
    std::lock_guard<std::mutex> lock(b.mutex);
    auto it = b.live.find(info);
    if (it == b.live.end())
    {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    if (!valid)
    {
        // At home the whole batch is lost with the bad entry.
        b.live.erase(it);
        SetLastError(kErrorInvalidWindowHandle);
        return nullptr;
    }
    // Just records the request; nothing moves until EndDeferWindowPos.
    it->second->push_back(WINDOWPOS{hwnd, insertAfter, x, y, cx, cy, flags});
    return info;
}

BOOL EndDeferWindowPos(HDWP info)
{
    std::unique_ptr<std::vector<WINDOWPOS>> list;
    {
        DeferBatches& b = Batches();
        std::lock_guard<std::mutex> lock(b.mutex);
        auto it = b.live.find(info);
        if (it == b.live.end())
        {
            SetLastError(kErrorInvalidParameter);
            return FALSE;
        }
        // The batch leaves the map before any window is touched. The handle is spent at once, and
        // message handlers run without the batch mutex, so they can use batches of their own.
        list = std::move(it->second);
        b.live.erase(it);
    }
    BOOL ok = TRUE;
    // Requests are carried out in the order they were added. One that fails, for instance because
    // its window has since been destroyed, makes the result FALSE but does not stop the rest.
    for (const WINDOWPOS& p : *list)
        if (!SetWindowPos(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags))
            ok = FALSE;
    return ok;
}

// ---------------------------------------------------------------- update state

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    std::vector<HWND> notify;
    {
        Lock lock(M().mutex);
        if (hwnd == nullptr)
        {
            // A null handle marks every window except the desktop in full; the rect is ignored.
            for (auto& [key, w] : M().windows)
                if (w->hwnd != M().desktop)
                {
                    InvalidateLocked(*w, nullptr, erase != FALSE);
                    // A window with redrawing switched off still gathers its update area, but no
                    // notification goes out for it. The handles are collected so that Notify runs
                    // after the lock is released.
                    if (!w->noRedraw)
                        notify.push_back(w->hwnd);
                }
        }
        else
        {
            Window* w = FindOrFail(hwnd);
            if (w == nullptr)
                return FALSE;
            InvalidateLocked(*w, rect, erase != FALSE);
            if (!w->noRedraw)
                notify.push_back(hwnd);
        }
    }
    for (HWND h : notify)
        Notify(h, Change::Redraw);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    Lock lock(M().mutex);
    Window* w = Find(hwnd);
    if (w == nullptr)
        return hwnd == nullptr;
    // With a single rectangle stored, part of it cannot be taken away. Validating 0,0,100,50 out
    // of 0,0,100,100 therefore leaves the whole area pending.
    if (rect == nullptr || (rect->left <= w->update.left && rect->top <= w->update.top &&
                            rect->right >= w->update.right && rect->bottom >= w->update.bottom))
    {
        w->invalid = false;
        w->erase = false;
        w->update = RECT{};
    }
    return TRUE;
}

// Reading the update area does not validate it.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL)
{
    Lock lock(M().mutex);
    Window* w = Find(hwnd);
    if (w == nullptr)
        return FALSE;
    if (rect != nullptr)
        *rect = w->invalid ? w->update : RECT{};
    return w->invalid ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd)
{
    std::vector<HWND> order;
    {
        Lock lock(M().mutex);
        if (Find(hwnd) == nullptr)
            return FALSE;
        // A snapshot taken under the lock, parents before children. Paint handlers may change the
        // tree meanwhile, and PaintIfInvalid skips handles that no longer exist.
        order = TreeLocked(hwnd);
    }
    for (HWND h : order)
        PaintIfInvalid(h);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags)
{
    if (hwnd == nullptr)
        hwnd = GetDesktopWindow();
    std::vector<HWND> targets{hwnd};
    {
        Lock lock(M().mutex);
        if (Find(hwnd) == nullptr)
            return FALSE;
        if (flags & RDW_ALLCHILDREN)
            targets = TreeLocked(hwnd);
        for (std::size_t i = 0; i < targets.size(); ++i)
        {
            Window* w = Find(targets[i]);
            if (w == nullptr)
                continue;
            // The rect is in the coordinates of the first window, so it is used for that one
            // alone; descendants are invalidated in full.
            if (flags & RDW_INVALIDATE)
                InvalidateLocked(*w, i == 0 ? rect : nullptr, (flags & RDW_ERASE) != 0);
            // Comes after invalidating, so validation wins when both flags are given. The old
            // update rectangle may stay, since it is replaced the next time the window becomes
            // invalid.
            if (flags & RDW_VALIDATE)
            {
                w->invalid = false;
                w->erase = false;
            }
        }
    }
    if (flags & (RDW_INVALIDATE | RDW_FRAME))
        for (HWND h : targets)
            Notify(h, Change::Redraw);
    // Painting comes last, after the marking is complete and the lock is released.
    if (flags & RDW_UPDATENOW)
        for (HWND h : targets)
            PaintIfInvalid(h);
    return TRUE;
}
