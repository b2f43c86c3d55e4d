// What a window keeps beside the window manager's registry: its system
// menu, its region and its layered attributes. All of it goes with the
// window. The menu bar is the window manager's own (internal/MenuBar.h).
#include <mutex>
#include <unordered_map>

#include "internal/MenuBar.h"
#include "system/gdi/GdiObjects.h"
#include "system/gdi/RegionMath.h"
#include "win32ui/Presenter.h"
#include "win32ui/SystemState.h"

using namespace win32ui::gdi;

namespace
{

struct Layered
{
    COLORREF key = 0;
    BYTE alpha = 255;
    DWORD flags = 0;
};

struct Extras
{
    HMENU systemMenu = nullptr;
    HRGN region = nullptr;
    bool layeredSet = false;
    Layered layered;
};

struct Windows : win32ui::IWindowObserver
{
    std::mutex mutex;
    std::unordered_map<HWND, Extras> extras;
    std::once_flag observing;

    void OnWindowChange(HWND hwnd, win32ui::Change what) override
    {
        if (what != win32ui::Change::Destroyed)
            return;
        Extras gone;
        {
            std::lock_guard lock(mutex);
            auto it = extras.find(hwnd);
            if (it == extras.end())
                return;
            gone = it->second;
            extras.erase(it);
        }
        // A window's system menu and region are destroyed with it, as at
        // home (its menu bar the window manager destroys).
        if (gone.systemMenu)
            DestroyMenu(gone.systemMenu);
        if (gone.region)
        {
            auto lock = Lock();
            Erase(gone.region);
        }
    }

    // The entry of a live window, made on first use; the lock is held.
    Extras& For(HWND hwnd)
    {
        std::call_once(observing, [this] { win32ui::AddWindowObserver(this); });
        return extras[hwnd];
    }
};

Windows& TheWindows()
{
    static Windows* w = new Windows;
    return *w;
}

bool IsChildWindow(HWND hwnd)
{
    return (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & WS_CHILD) != 0;
}

HMENU MakeSystemMenu()
{
    HMENU m = CreatePopupMenu();
    AppendMenuA(m, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenuA(m, MF_STRING, SC_MOVE, "&Move");
    AppendMenuA(m, MF_STRING, SC_SIZE, "&Size");
    AppendMenuA(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenuA(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    return m;
}

// The bar of a top-level window, null when the menu on it was destroyed.
HMENU LiveMenuBar(HWND hwnd)
{
    HMENU menu = win32ui::internal::GetWindowMenuBar(hwnd);
    return menu && IsMenu(menu) ? menu : nullptr;
}

} // namespace

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    return win32ui::internal::SetWindowMenuBar(hwnd, menu) ? TRUE : FALSE;
}

HMENU GetMenu(HWND hwnd)
{
    if (!IsWindow(hwnd))
        return nullptr;
    // A child window's "menu" is its id, as at home.
    if (IsChildWindow(hwnd))
        return reinterpret_cast<HMENU>(GetWindowLongPtrA(hwnd, GWLP_ID));
    return LiveMenuBar(hwnd);
}

BOOL DrawMenuBar(HWND hwnd)
{
    // The bar put back as it is: its line is measured again and the
    // presenter told, which is what a changed bar needs. A child window has
    // no bar and fails.
    return win32ui::internal::SetWindowMenuBar(hwnd, LiveMenuBar(hwnd)) ? TRUE : FALSE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    if (!IsWindow(hwnd))
        return nullptr;
    HMENU old = nullptr;
    HMENU menu = nullptr;
    {
        auto& w = TheWindows();
        std::lock_guard lock(w.mutex);
        Extras& e = w.For(hwnd);
        if (revert)
        {
            old = e.systemMenu;
            e.systemMenu = nullptr;
        }
        else
            menu = e.systemMenu;
    }
    if (revert)
    {
        if (old)
            DestroyMenu(old);
        return nullptr;
    }
    if (menu && IsMenu(menu))
        return menu;
    menu = MakeSystemMenu();
    auto& w = TheWindows();
    std::lock_guard lock(w.mutex);
    w.For(hwnd).systemMenu = menu;
    return menu;
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL)
{
    if (!IsWindow(hwnd))
        return 0;
    HRGN old = nullptr;
    {
        auto lock = Lock();
        if (region)
        {
            auto r = FindAs<RegionObject>(region, Kind::Region);
            if (!r || r->ownedByWindow)
                return 0;
            r->ownedByWindow = true;
        }
        auto& w = TheWindows();
        std::lock_guard wl(w.mutex);
        Extras& e = w.For(hwnd);
        old = e.region;
        e.region = region;
        if (old && old != region)
            Erase(old);
    }
    win32ui::NotifyChange(hwnd, win32ui::Change::Geometry);
    return 1;
}

namespace
{

std::shared_ptr<RegionObject> RegionOfWindow(HWND hwnd)
{
    HRGN handle = nullptr;
    {
        auto& w = TheWindows();
        std::lock_guard lock(w.mutex);
        auto it = w.extras.find(hwnd);
        if (it == w.extras.end())
            return nullptr;
        handle = it->second.region;
    }
    return handle ? FindAs<RegionObject>(handle, Kind::Region) : nullptr;
}

} // namespace

int GetWindowRgn(HWND hwnd, HRGN region)
{
    auto lock = Lock();
    auto own = RegionOfWindow(hwnd);
    auto dest = FindAs<RegionObject>(region, Kind::Region);
    if (!own || !dest)
        return ERROR;
    dest->rects = own->rects;
    return win32ui::gdi::RegionKind(dest->rects);
}

int GetWindowRgnBox(HWND hwnd, LPRECT out)
{
    if (!out)
        return ERROR;
    auto lock = Lock();
    auto own = RegionOfWindow(hwnd);
    if (!own)
        return ERROR;
    *out = win32ui::gdi::Bounds(own->rects);
    return win32ui::gdi::RegionKind(own->rects);
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags)
{
    if (!IsWindow(hwnd) || !(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)) & WS_EX_LAYERED))
        return FALSE;
    {
        auto& w = TheWindows();
        std::lock_guard lock(w.mutex);
        Extras& e = w.For(hwnd);
        e.layeredSet = true;
        e.layered = Layered{key, alpha, flags & (LWA_COLORKEY | LWA_ALPHA)};
    }
    win32ui::NotifyChange(hwnd, win32ui::Change::Redraw);
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags)
{
    if (!IsWindow(hwnd))
        return FALSE;
    auto& w = TheWindows();
    std::lock_guard lock(w.mutex);
    auto it = w.extras.find(hwnd);
    if (it == w.extras.end() || !it->second.layeredSet)
        return FALSE;
    const Layered& l = it->second.layered;
    if (key)
        *key = l.key;
    if (alpha)
        *alpha = l.alpha;
    if (flags)
        *flags = l.flags;
    return TRUE;
}

namespace win32ui
{

bool GetWindowRegionRects(HWND hwnd, std::vector<RECT>& rects)
{
    auto lock = Lock();
    auto own = RegionOfWindow(hwnd);
    if (!own)
        return false;
    rects = own->rects;
    return true;
}

} // namespace win32ui
