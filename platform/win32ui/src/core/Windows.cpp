// Making and destroying windows, with the messages and their order as at
// home.
#include <algorithm>

#include "core/Bridge.h"
#include "core/Model.h"

namespace win32ui::core
{

namespace
{

// Where an overlapped window asked for CW_USEDEFAULT goes: fixed, so that
// tests see the same rectangles on every machine.
constexpr int kDefaultX = 26;
constexpr int kDefaultY = 26;
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;

// The front of the list is the top of the stack. With topmost T1 and T2 ahead of A and B, a normal
// window N gives T1, T2, N, A, B, and a topmost one goes in front of T1. The caller holds the
// model's lock.
void InsertTopLevelLocked(Window& desk, Window& w)
{
    // Topmost windows stay ahead of the others; a new window goes to the
    // top of its band.
    auto& list = desk.children;
    auto it = list.begin();
    if (!(w.exStyle & WS_EX_TOPMOST))
        while (it != list.end())
        {
            Window* o = Find(*it);
            if (o == nullptr || !(o->exStyle & WS_EX_TOPMOST))
                break;
            ++it;
        }
    list.insert(it, w.hwnd);
}

// Does nothing for a window without WS_CHILD, so DestroyWindow can call it for whatever it does
// not count as top-level.
void SendParentNotify(HWND hwnd, UINT event)
{
    // Each ancestor hears about its own child, up to the first window that
    // asked not to tell.
    for (;;)
    {
        HWND parent = nullptr;
        UINT_PTR id = 0;
        {
            // Held only while reading. The send below runs a window procedure that may destroy
            // windows, so each round looks the handle up afresh instead of keeping a Window
            // pointer.
            Lock lock(M().mutex);
            Window* w = Find(hwnd);
            if (w == nullptr || !(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY))
                return;
            Window* p = ParentLocked(w);
            if (p == nullptr)
                return;
            parent = p->hwnd;
            id = w->id;
        }
        SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(event, id), reinterpret_cast<LPARAM>(hwnd));
        hwnd = parent;
    }
}

// Sends WM_DESTROY to the window, then to its children, parent first.
void SendDestroyMessages(HWND hwnd)
{
    auto t = CurrentThread();
    HWND newFocus = nullptr;
    bool moveFocus = false;
    bool releaseCapture = false;
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w == nullptr)
            return;
        // What has to move is decided here under the lock and done after it is released, because
        // changing focus or capture can run window procedures.
        if (IsWithinLocked(hwnd, t->focus))
        {
            moveFocus = true;
            Window* p = ParentLocked(w);
            newFocus = p != nullptr ? p->hwnd : nullptr;
        }
        if (IsWithinLocked(hwnd, t->capture))
            releaseCapture = true;
    }
    if (moveFocus)
        SetFocus(newFocus);
    if (releaseCapture)
        ReleaseCapture();
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        // The children are read only after WM_DESTROY was handled, so the ones the handler removed
        // or added are accounted for. The copy stays valid while their own handlers change the
        // list.
        Lock lock(M().mutex);
        if (Window* w = Find(hwnd))
            children = w->children;
    }
    for (HWND c : children)
        SendDestroyMessages(c);
}

// Takes a window out of the registry: out of its parent's list, its class's
// count, the owners and thread slots naming it and the queues it has
// messages in.
void ForgetWindowLocked(HWND hwnd)
{
    auto& m = M();
    auto it = m.windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    if (it == m.windows.end())
        return;
    // Holds the Window until this function returns, even though the registry gives up its
    // reference at the erase below.
    std::shared_ptr<Window> w = it->second;
    if (w->messageOnly)
        m.messageOnly.erase(std::remove(m.messageOnly.begin(), m.messageOnly.end(), hwnd), m.messageOnly.end());
    else if (Window* p = Find(w->parent))
        p->children.erase(std::remove(p->children.begin(), p->children.end(), hwnd), p->children.end());
    for (auto& [key, o] : m.windows)
        if (o->owner == hwnd)
            o->owner = nullptr;
    // Balances the increment in CreateWindowExA. Refused, abandoned and destroyed windows all come
    // through here, so the count drops once for each.
    w->cls->windows--;
    m.windows.erase(it);
    for (auto& [id, t] : m.threads)
    {
        // Every thread is cleared, not just the window's own, so no slot keeps a handle that no
        // longer resolves.
        for (HWND ThreadState::*slot : {&ThreadState::focus, &ThreadState::active, &ThreadState::capture,
                                        &ThreadState::mouseWindow, &ThreadState::trackLeave, &ThreadState::trackHover})
            if ((*t).*slot == hwnd)
                (*t).*slot = nullptr;
        // Messages still queued for the handle find nobody: drop them now.
        t->posted.erase(
            std::remove_if(t->posted.begin(), t->posted.end(), [&](const MSG& msg) { return msg.hwnd == hwnd; }),
            t->posted.end());
    }
}

// Sends WM_NCDESTROY, children first, and lets the handles go.
void FreeWindow(HWND hwnd)
{
    // A copy, since each child's FreeWindow ends by erasing that child from this window's list.
    std::vector<HWND> children;
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w == nullptr)
            return;
        children = w->children;
    }
    for (HWND c : children)
        FreeWindow(c);
    Notify(hwnd, Change::Destroyed);
    // The handle still resolves here, so the procedure can reach its window for the last time.
    // Forgetting it has to stay the final step.
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    DialogDestroyed(hwnd);
    KillTimersOf(hwnd);
    HMENU menu = nullptr;
    {
        Lock lock(M().mutex);
        // Read after WM_NCDESTROY, so a menu changed by that handler is the one destroyed. A child
        // has no menu here: CreateWindowExA stored that argument as its id.
        if (Window* w = Find(hwnd); w != nullptr && !(w->style & WS_CHILD))
            menu = w->menu;
    }
    gdi::DestroyWindowMenu(menu);
    Lock lock(M().mutex);
    ForgetWindowLocked(hwnd);
}

} // namespace

void DefaultMinMax(const Window& w, MINMAXINFO& mmi)
{
    RECT frame{};
    // The menu flag can be false because it only adds to the top, and just the left and bottom
    // thicknesses are used.
    NonClientMetrics(w.style, w.exStyle, false, frame);
    int bx = frame.left;
    int by = frame.bottom;
    // Maximized, a window covers the work area with its frame beyond it.
    const RECT work = GetWorkArea();
    const RECT screen = GetScreen();
    // With a work area of 1000 by 700 at the origin and a frame of 4, this gives 1008 by 708
    // placed at -4, -4, so the client sides meet the edges of the work area.
    mmi.ptMaxSize = POINT{work.right - work.left + 2 * bx, work.bottom - work.top + 2 * by};
    mmi.ptMaxPosition = POINT{work.left - bx, work.top - by};
    mmi.ptMinTrackSize = POINT{136, 39};
    mmi.ptMaxTrackSize = POINT{screen.right - screen.left + 2 * bx + 12, screen.bottom - screen.top + 2 * by + 12};
}

int BorderThickness(DWORD style, DWORD exStyle)
{
    // WS_CAPTION contains WS_DLGFRAME, so a captioned window gets the thick value even without
    // WS_THICKFRAME.
    if ((style & (WS_THICKFRAME | WS_DLGFRAME)) || (exStyle & WS_EX_DLGMODALFRAME))
        return 4;
    return (style & WS_BORDER) ? 1 : 0;
}

void NonClientMetrics(DWORD style, DWORD exStyle, bool menu, RECT& frame)
{
    const int b = BorderThickness(style, exStyle);
    frame = RECT{b, b, b, b};
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. The comparison asks for both, or a plain
    // border would be given a caption's height.
    if ((style & WS_CAPTION) == WS_CAPTION)
        frame.top += kCaptionHeight;
    if (menu)
        frame.top += kMenuBarHeight;
    // The two edges add up. A thick frame with WS_EX_CLIENTEDGE gives 4 + 2 = 6 on each side, and
    // with WS_EX_STATICEDGE as well 7, before caption and menu bar are added to the top.
    int edge = 0;
    if (exStyle & WS_EX_CLIENTEDGE)
        edge += 2;
    if (exStyle & WS_EX_STATICEDGE)
        edge += 1;
    frame.left += edge;
    frame.top += edge;
    frame.right += edge;
    frame.bottom += edge;
}

} // namespace win32ui::core

using namespace win32ui::core;
using win32ui::Change;

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param)
{
    EnsureSystemClasses();
    auto t = CurrentThread();
    HWND hwnd = nullptr;
    const bool child = (style & WS_CHILD) != 0;
    // The style as the caller passed it. It decides at the end how the window is shown, after the
    // stored style has had those bits removed.
    const DWORD initialStyle = style;
    CREATESTRUCTA cs{};
    {
        Lock lock(M().mutex);
        auto& m = M();
        auto cls = FindClassLocked(className, instance);
        if (!cls)
        {
            SetLastError(1407); // ERROR_CANNOT_FIND_WND_CLASS
            return nullptr;
        }
        Window* parentWindow = nullptr;
        bool messageOnly = false;
        HWND owner = nullptr;
        // Tested before the child case, so HWND_MESSAGE is never looked up as a window.
        if (parent == HWND_MESSAGE)
            messageOnly = true;
        else if (child)
        {
            parentWindow = Find(parent);
            if (parentWindow == nullptr)
            {
                SetLastError(parent == nullptr ? 1406 : 1400); // ERROR_TLW_WITH_WSCHILD
                return nullptr;
            }
        }
        else if (parent != nullptr)
        {
            Window* o = FindOrFail(parent);
            if (o == nullptr)
                return nullptr;
            // A top-level window is owned by a top-level window.
            o = TopLevelLocked(o);
            // An owner given as a child control is replaced by the top-level window around it. The
            // desktop does not count as an owner.
            owner = o->hwnd == m.desktop ? nullptr : o->hwnd;
        }
        // WS_OVERLAPPED is zero, so a window that is neither child nor popup is overlapped and
        // gets a caption even if the caller asked for no style at all.
        if (!child && !(style & WS_POPUP))
            style |= WS_CAPTION | WS_CLIPSIBLINGS;
        if (!child && !(style & WS_POPUP) && !messageOnly)
        {
            // A default x decides y too: x = CW_USEDEFAULT with y = 5 gives 26, 26. Width and
            // height work the same way.
            if (x == CW_USEDEFAULT)
            {
                x = kDefaultX;
                y = kDefaultY;
            }
            if (width == CW_USEDEFAULT)
            {
                width = kDefaultWidth;
                height = kDefaultHeight;
            }
        }
        // Children, popups and message-only windows have no default place and get zeros. For an
        // overlapped window this only catches a y or height left at the default beside an explicit
        // x or width.
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (y == CW_USEDEFAULT)
            y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
        if (height == CW_USEDEFAULT)
            height = 0;

        auto w = std::make_shared<Window>();
        w->hwnd = reinterpret_cast<HWND>(m.nextHandle);
        m.nextHandle += 4;
        w->cls = cls;
        // The window starts hidden and restored whatever was asked, so its creation messages run
        // before it is shown. The structure passed to the procedure still carries the requested
        // bits.
        w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
        w->exStyle = exStyle;
        w->id = child ? reinterpret_cast<UINT_PTR>(menuOrId) : 0;
        w->menu = child ? nullptr : menuOrId;
        w->proc = cls->proc;
        w->instance = instance;
        w->extra.assign(static_cast<std::size_t>(cls->wndExtraBytes), 0);
        w->thread = t->id;
        w->owner = owner;
        w->messageOnly = messageOnly;
        w->parent = messageOnly ? nullptr : (parentWindow != nullptr ? parentWindow->hwnd : m.desktop);
        cls->windows++;
        hwnd = w->hwnd;
        // Registered before any hook or message runs, so the handle already works inside them.
        // From here on, each failure has to take the window out again.
        m.windows[reinterpret_cast<std::uintptr_t>(hwnd)] = w;
        if (messageOnly)
            m.messageOnly.push_back(hwnd);
        else if (parentWindow != nullptr)
            parentWindow->children.push_back(hwnd); // creation order is tab order
        else
            InsertTopLevelLocked(*Find(m.desktop), *w);

        cs.lpCreateParams = param;
        cs.hInstance = instance;
        cs.hMenu = menuOrId;
        cs.hwndParent = messageOnly ? HWND_MESSAGE : (child ? parent : owner);
        cs.x = x;
        cs.y = y;
        cs.cx = width;
        cs.cy = height;
        cs.style = static_cast<LONG>(style);
        cs.lpszName = windowName;
        cs.lpszClass = className;
        cs.dwExStyle = exStyle;
    }

    // Hooks and window procedures may destroy the window while it is being made. This is asked
    // after such calls, before the window is used again.
    auto gone = [&] { return !IsWindow(hwnd); };
    auto abandon = [&]
    {
        FreeWindow(hwnd);
        return static_cast<HWND>(nullptr);
    };

    if (HasHooks(WH_CBT))
    {
        // The hook gets the same structure that later supplies size and position, so what it
        // changes there takes effect.
        CBT_CREATEWNDA cbt{&cs, HWND_TOP};
        if (CallHooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt)) != 0)
        {
            // Refused before it heard anything: it goes without a message.
            Lock lock(M().mutex);
            ForgetWindowLocked(hwnd);
            return nullptr;
        }
        if (gone())
            return nullptr;
    }

    if (!child && (!(cs.style & WS_POPUP) || (cs.style & WS_THICKFRAME)))
    {
        MINMAXINFO mmi{};
        {
            Lock lock(M().mutex);
            DefaultMinMax(*Find(hwnd), mmi);
        }
        SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        if (gone())
            return nullptr;
        // The maximum is applied first, so the minimum wins if the procedure's answers conflict.
        // With the defaults, a request for 50 by 20 becomes 136 by 39.
        cs.cx = std::min<int>(cs.cx, mmi.ptMaxTrackSize.x);
        cs.cy = std::min<int>(cs.cy, mmi.ptMaxTrackSize.y);
        if (cs.style & WS_THICKFRAME || !(cs.style & WS_POPUP))
        {
            cs.cx = std::max<int>(cs.cx, mmi.ptMinTrackSize.x);
            cs.cy = std::max<int>(cs.cy, mmi.ptMinTrackSize.y);
        }
    }
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w == nullptr)
            return nullptr;
        // Negative sizes become empty ones. The client area equals the whole window until
        // WM_NCCALCSIZE has been answered.
        w->rect = RECT{cs.x, cs.y, cs.x + std::max(0, cs.cx), cs.y + std::max(0, cs.cy)};
        w->client = w->rect;
        w->normalRect = w->rect;
        w->hasNormalRect = true;
    }

    if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)))
    {
        if (gone())
            return nullptr;
        // The procedure may have made its state before refusing.
        return abandon();
    }
    if (gone())
        return nullptr;
    {
        RECT r;
        {
            Lock lock(M().mutex);
            r = Find(hwnd)->rect;
        }
        SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
        Lock lock(M().mutex);
        if (Window* w = Find(hwnd))
        {
            // A frame larger than the window would turn the rectangle inside out. Taking 4 from
            // both sides of 10..15 leaves 14..11, which is stored as the empty 14..14.
            r.right = std::max(r.right, r.left);
            r.bottom = std::max(r.bottom, r.top);
            w->client = r;
        }
    }
    if (gone())
        return nullptr;
    if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1)
    {
        DestroyWindow(hwnd);
        // Set after the destruction, whose handlers may have changed the last error themselves.
        SetLastError(kErrorInvalidWindowHandle);
        return nullptr;
    }
    if (gone())
        return nullptr;
    RECT client;
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        w->created = true;
        client = w->client;
    }
    Notify(hwnd, Change::Created);
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
    if (gone())
        return nullptr;
    if (child)
    {
        SendParentNotify(hwnd, WM_CREATE);
        if (gone())
            return nullptr;
    }
    if (initialStyle & WS_VISIBLE)
    {
        // WS_MAXIMIZE wins when both state bits were given.
        int cmd = SW_SHOW;
        if (initialStyle & WS_MAXIMIZE)
            cmd = SW_SHOWMAXIMIZED;
        else if (initialStyle & WS_MINIMIZE)
            cmd = SW_SHOWMINIMIZED;
        ShowWindow(hwnd, cmd);
    }
    else if (initialStyle & (WS_MAXIMIZE | WS_MINIMIZE))
    {
        // A hidden window keeps the state for when it is shown.
        Lock lock(M().mutex);
        if (Window* w = Find(hwnd))
            w->style |= initialStyle & (WS_MAXIMIZE | WS_MINIMIZE);
    }
    if (gone())
        return nullptr;
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd)
{
    auto t = CurrentThread();
    bool topLevel = false;
    bool visible = false;
    std::vector<HWND> owned;
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w == nullptr || hwnd == M().desktop)
        {
            SetLastError(kErrorInvalidWindowHandle);
            return FALSE;
        }
        if (w->thread != t->id)
        {
            SetLastError(5); // ERROR_ACCESS_DENIED
            return FALSE;
        }
        if (w->destroying)
            return FALSE;
    }
    // Called without the lock, since a hook may itself destroy windows. That is why the handle and
    // its flag are checked again below.
    if (HasHooks(WH_CBT) && CallHooks(WH_CBT, HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hwnd), 0) != 0)
        return FALSE;
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w == nullptr || w->destroying)
            return FALSE;
        w->destroying = true;
        // The whole tree goes; nothing in it may start its own destruction.
        std::vector<Window*> stack{w};
        while (!stack.empty())
        {
            Window* x = stack.back();
            stack.pop_back();
            x->destroying = true;
            for (HWND c : x->children)
                if (Window* cw = Find(c))
                    stack.push_back(cw);
        }
        // A message-only window is not treated as top-level here: there is nothing to hide and no
        // activation to hand on.
        topLevel = IsTopLevelLocked(w) && !w->messageOnly;
        visible = (w->style & WS_VISIBLE) != 0;
        // Owned windows already being destroyed are left to the call that is handling them.
        for (auto& [key, o] : M().windows)
            if (o->owner == hwnd && !o->destroying)
                owned.push_back(o->hwnd);
    }
    if (!topLevel)
        SendParentNotify(hwnd, WM_DESTROY);
    if (topLevel)
    {
        bool wasActive = false;
        {
            Lock lock(M().mutex);
            // Noted before the window is hidden, as the messages of hiding it could change which
            // window is active.
            wasActive = t->active == hwnd;
        }
        if (visible)
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (wasActive)
            ActivateOther(hwnd);
    }
    for (HWND o : owned)
    {
        bool mine = false;
        {
            Lock lock(M().mutex);
            Window* ow = Find(o);
            // A window of another thread cannot be destroyed from here, as the thread check above
            // would refuse it, so it only loses its owner and lives on.
            mine = ow != nullptr && ow->thread == t->id;
            if (ow != nullptr && !mine)
                ow->owner = nullptr;
        }
        if (mine)
            DestroyWindow(o);
    }
    // Two passes over the tree. For P with children A and B, WM_DESTROY goes to P, A, B while all
    // the handles are still registered, then WM_NCDESTROY goes to A, B, P.
    SendDestroyMessages(hwnd);
    FreeWindow(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    if (hwnd == nullptr)
        return FALSE;
    Lock lock(M().mutex);
    // A window under destruction still counts as one until ForgetWindowLocked has removed it.
    return Find(hwnd) != nullptr;
}
