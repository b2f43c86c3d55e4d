// Focus, activation, capture and enabling, per thread as at home; the key
// state the dispatched input leaves; the cursor and mouse tracking.
#include <cstring>

#include "core/Model.h"
#include "win32ui/Clock.h"

namespace win32ui::core
{

namespace
{

HWND FirstActivatableLocked(DWORD thread, HWND except)
{
    Window* desk = Find(M().desktop);
    if (desk == nullptr)
        return nullptr;
    for (HWND h : desk->children)
    {
        Window* w = Find(h);
        if (w != nullptr && h != except && w->thread == thread && !w->destroying && (w->style & WS_VISIBLE) &&
            !(w->style & WS_DISABLED) && !(w->exStyle & WS_EX_NOACTIVATE))
            return h;
    }
    return nullptr;
}

} // namespace

bool SetActiveInternal(HWND hwnd, bool mouse)
{
    auto t = CurrentThread();
    HWND old = nullptr;
    {
        Lock lock(M().mutex);
        old = t->active;
        if (hwnd == old)
            return true;
        if (hwnd != nullptr)
        {
            Window* w = Find(hwnd);
            if (w == nullptr || w->thread != t->id || !IsTopLevelLocked(w) || w->messageOnly || w->destroying)
                return false;
        }
    }
    if (hwnd != nullptr && HasHooks(WH_CBT))
    {
        CBTACTIVATESTRUCT cbt{mouse ? TRUE : FALSE, old};
        if (CallHooks(WH_CBT, HCBT_ACTIVATE, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt)) != 0)
            return false;
        if (!IsWindow(hwnd))
            return false;
    }
    {
        Lock lock(M().mutex);
        if (t->active != old)
            return t->active == hwnd;
        t->active = hwnd;
        if (hwnd != nullptr)
            M().foregroundThread = t->id;
    }
    if (old != nullptr && IsWindow(old))
    {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(hwnd));
        Notify(old, Change::Focus);
    }
    if (hwnd == nullptr)
    {
        SetFocus(nullptr);
        return true;
    }
    {
        Lock lock(M().mutex);
        if (t->active != hwnd)
            return false;
    }
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageA(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(mouse ? WA_CLICKACTIVE : WA_ACTIVE, IsIconic(hwnd) ? 1 : 0),
                 reinterpret_cast<LPARAM>(old));
    Notify(hwnd, Change::Focus);
    // The focus belongs inside the active window.
    bool moveFocus = false;
    {
        Lock lock(M().mutex);
        if (t->active == hwnd && Find(hwnd) != nullptr)
            moveFocus = t->focus == nullptr || (t->focus != hwnd && !IsDescendantLocked(hwnd, t->focus));
    }
    if (moveFocus && !IsIconic(hwnd))
        SetFocus(hwnd);
    return true;
}

void ActivateOther(HWND leaving)
{
    auto t = CurrentThread();
    HWND next = nullptr;
    {
        Lock lock(M().mutex);
        Window* w = Find(leaving);
        if (w != nullptr)
        {
            Window* o = Find(w->owner);
            if (o != nullptr && o->thread == t->id && !o->destroying && (o->style & WS_VISIBLE) &&
                !(o->style & WS_DISABLED))
                next = o->hwnd;
        }
        if (next == nullptr)
            next = FirstActivatableLocked(t->id, leaving);
    }
    SetActiveInternal(next, false);
}

} // namespace win32ui::core

using namespace win32ui::core;
using win32ui::Change;

HWND GetFocus()
{
    auto t = CurrentThread();
    Lock lock(M().mutex);
    return t->focus;
}

HWND SetFocus(HWND hwnd)
{
    auto t = CurrentThread();
    HWND top = nullptr;
    if (hwnd != nullptr)
    {
        Lock lock(M().mutex);
        Window* w = FindOrFail(hwnd);
        if (w == nullptr)
            return nullptr;
        if (w->thread != t->id)
        {
            SetLastError(5);
            return nullptr;
        }
        // A disabled or minimized window, or one inside such, cannot take
        // the focus.
        for (Window* x = w; x != nullptr; x = IsTopLevelLocked(x) ? nullptr : ParentLocked(x))
            if (x->style & (WS_DISABLED | WS_MINIMIZE))
                return nullptr;
        top = TopLevelLocked(w)->hwnd;
        if (w->messageOnly)
            top = nullptr;
    }
    if (top != nullptr && top != GetActiveWindow())
    {
        if (!SetActiveInternal(top, false))
            return nullptr;
        if (!IsWindow(hwnd))
            return nullptr;
    }
    HWND old;
    {
        Lock lock(M().mutex);
        old = t->focus;
        if (old == hwnd)
            return old;
    }
    // As at home, the thread's CBT hook hears of the move first and may
    // refuse it.
    if (hwnd != nullptr && HasHooks(WH_CBT))
    {
        if (CallHooks(WH_CBT, HCBT_SETFOCUS, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(old)) != 0)
            return nullptr;
        if (!IsWindow(hwnd))
            return nullptr;
    }
    {
        Lock lock(M().mutex);
        old = t->focus;
        if (old == hwnd)
            return old;
        t->focus = hwnd;
    }
    if (old != nullptr && IsWindow(old))
    {
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
        Notify(old, Change::Focus);
    }
    {
        Lock lock(M().mutex);
        if (t->focus != hwnd)
            return old;
    }
    if (hwnd != nullptr)
    {
        SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
        Notify(hwnd, Change::Focus);
    }
    return old;
}

HWND GetActiveWindow()
{
    auto t = CurrentThread();
    Lock lock(M().mutex);
    return t->active;
}

HWND SetActiveWindow(HWND hwnd)
{
    HWND old = GetActiveWindow();
    if (hwnd != nullptr)
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w == nullptr || w->thread != CurrentThreadId())
        {
            SetLastError(kErrorInvalidWindowHandle);
            return nullptr;
        }
        w = TopLevelLocked(w);
        hwnd = w->hwnd;
    }
    if (!SetActiveInternal(hwnd, false))
        return nullptr;
    return old;
}

HWND GetForegroundWindow()
{
    Lock lock(M().mutex);
    ThreadState* t = ThreadLocked(M().foregroundThread);
    return t != nullptr ? t->active : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    DWORD thread;
    {
        Lock lock(M().mutex);
        Window* w = FindOrFail(hwnd);
        if (w == nullptr)
            return FALSE;
        w = TopLevelLocked(w);
        hwnd = w->hwnd;
        thread = w->thread;
        M().foregroundThread = thread;
    }
    // Activation is the owner thread's business: it happens there.
    RunOnThread(
        thread,
        [hwnd]() -> LRESULT
        {
            SetActiveInternal(hwnd, false);
            return 0;
        },
        false);
    return TRUE;
}

HWND GetCapture()
{
    auto t = CurrentThread();
    Lock lock(M().mutex);
    return t->capture;
}

HWND SetCapture(HWND hwnd)
{
    auto t = CurrentThread();
    HWND old;
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w == nullptr || w->thread != t->id)
            return nullptr;
        old = t->capture;
        t->capture = hwnd;
    }
    if (old != nullptr && old != hwnd)
        SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture()
{
    auto t = CurrentThread();
    HWND old;
    {
        Lock lock(M().mutex);
        old = t->capture;
        t->capture = nullptr;
    }
    if (old != nullptr)
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    bool wasDisabled;
    bool mine;
    {
        Lock lock(M().mutex);
        Window* w = FindOrFail(hwnd);
        if (w == nullptr)
            return FALSE;
        wasDisabled = (w->style & WS_DISABLED) != 0;
        mine = w->thread == CurrentThreadId();
        if (enable && wasDisabled)
            w->style &= ~static_cast<DWORD>(WS_DISABLED);
    }
    if (enable && wasDisabled)
    {
        SendMessageA(hwnd, WM_ENABLE, TRUE, 0);
        Notify(hwnd, Change::Enabled);
    }
    else if (!enable && !wasDisabled)
    {
        SendMessageA(hwnd, WM_CANCELMODE, 0, 0);
        {
            Lock lock(M().mutex);
            if (Window* w = Find(hwnd))
                w->style |= WS_DISABLED;
        }
        if (mine)
        {
            auto t = CurrentThread();
            bool focusInside, captureInside;
            {
                Lock lock(M().mutex);
                focusInside = IsWithinLocked(hwnd, t->focus);
                captureInside = IsWithinLocked(hwnd, t->capture);
            }
            if (focusInside)
                SetFocus(nullptr);
            if (captureInside)
                ReleaseCapture();
        }
        SendMessageA(hwnd, WM_ENABLE, FALSE, 0);
        Notify(hwnd, Change::Enabled);
    }
    return wasDisabled ? TRUE : FALSE;
}

SHORT GetKeyState(int vk)
{
    auto t = CurrentThread();
    Lock lock(M().mutex);
    const BYTE b = t->keys[vk & 0xFF];
    return static_cast<SHORT>(((b & 0x80) ? 0xFF80 : 0) | (b & 0x01));
}

SHORT GetAsyncKeyState(int vk)
{
    Lock lock(M().mutex);
    return (M().asyncKeys[vk & 0xFF] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL GetKeyboardState(PBYTE state)
{
    if (state == nullptr)
        return FALSE;
    auto t = CurrentThread();
    Lock lock(M().mutex);
    std::memcpy(state, t->keys, sizeof t->keys);
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (point == nullptr)
        return FALSE;
    Lock lock(M().mutex);
    *point = M().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    Lock lock(M().mutex);
    M().cursor = POINT{x, y};
    return TRUE;
}

UINT GetDoubleClickTime()
{
    return 500;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT event)
{
    if (event == nullptr || event->cbSize != sizeof(TRACKMOUSEEVENT))
    {
        SetLastError(kErrorInvalidParameter);
        return FALSE;
    }
    auto t = CurrentThread();
    const std::uint64_t now = win32ui::GetClock().NowMs();
    Lock lock(M().mutex);
    if (event->dwFlags & TME_QUERY)
    {
        event->dwFlags = 0;
        event->hwndTrack = t->trackLeave != nullptr ? t->trackLeave : t->trackHover;
        if (t->trackLeave != nullptr)
            event->dwFlags |= TME_LEAVE;
        if (t->trackHover != nullptr)
            event->dwFlags |= TME_HOVER;
        event->dwHoverTime = t->hoverTime;
        return TRUE;
    }
    Window* w = Find(event->hwndTrack);
    if (w == nullptr || w->thread != t->id)
    {
        SetLastError(kErrorInvalidWindowHandle);
        return FALSE;
    }
    if (event->dwFlags & TME_CANCEL)
    {
        if ((event->dwFlags & TME_LEAVE) && t->trackLeave == event->hwndTrack)
            t->trackLeave = nullptr;
        if ((event->dwFlags & TME_HOVER) && t->trackHover == event->hwndTrack)
            t->trackHover = nullptr;
        return TRUE;
    }
    const bool over = t->mouseWindow == event->hwndTrack;
    if (event->dwFlags & TME_LEAVE)
    {
        if (over)
            t->trackLeave = event->hwndTrack;
        else
        {
            // Not over the window now: it hears at once that the mouse left.
            t->posted.push_back(MSG{event->hwndTrack, WM_MOUSELEAVE, 0, 0, static_cast<DWORD>(now), M().cursor});
            WakeLocked(*t);
        }
    }
    if ((event->dwFlags & TME_HOVER) && over)
    {
        t->trackHover = event->hwndTrack;
        t->hoverStart = now;
        t->hoverTime = event->dwHoverTime == HOVER_DEFAULT ? 400 : event->dwHoverTime;
        POINT p = M().cursor;
        POINT o = ClientOriginOnScreenLocked(w);
        t->hoverAnchor = POINT{p.x - o.x, p.y - o.y};
        WakeLocked(*t);
    }
    return TRUE;
}
