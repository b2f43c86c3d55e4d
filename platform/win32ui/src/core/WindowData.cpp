// What a window holds besides its place: window longs and extra bytes,
// the procedure and its subclass chain, the text and the properties.
#include <algorithm>
#include <cstring>

#include "core/Model.h"
#include "internal/MenuBar.h"
#include "win32ui/winsys.h"

using namespace win32ui::core;
using win32ui::Change;

namespace
{

// Turns both forms of property name into one string key. An atom becomes '#' and its decimal
// number, so 0x20 gives "#32"; a string is put in upper case, so "Icon" and "ICON" name the same
// property.
std::string PropKey(LPCSTR name)
{
    if (IS_INTRESOURCE(name))
    {
        std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(name));
        key.insert(key.begin(), '#');
        return key;
    }
    return ToUpperAscii(name);
}

// The caller must hold the model lock and keep it while using the iterator, which is good only
// until the property list changes.
auto PropAt(Window& w, const std::string& key)
{
    return std::find_if(w.props.begin(), w.props.end(), [&](const auto& p) { return p.first == key; });
}

// Changes a style in three steps: note the old value, let the window see and alter the new one,
// then store it and tell the window and the observers. Returns the old style, or 0 if the window
// is gone before the store.
LONG_PTR ChangeStyle(HWND hwnd, int index, DWORD value)
{
    STYLESTRUCT ss{};
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w == nullptr)
            return 0;
        ss.styleOld = index == GWL_STYLE ? w->style : w->exStyle;
        ss.styleNew = value;
    }
    // Sent without the lock, since the window's procedure runs here and may call back into the
    // model. It gets the address of ss, so what it writes to styleNew is what gets stored below.
    SendMessageA(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    {
        Lock lock(M().mutex);
        // Looked up again because the procedure may have destroyed the window; the earlier pointer
        // must not be used after the lock was released.
        Window* w = Find(hwnd);
        if (w == nullptr)
            return 0;
        if (index == GWL_STYLE)
            w->style = ss.styleNew;
        else
            w->exStyle = ss.styleNew;
    }
    SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    Notify(hwnd, Change::Style);
    return static_cast<LONG_PTR>(ss.styleOld);
}

} // namespace

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index)
{
    Lock lock(M().mutex);
    Window* w = FindOrFail(hwnd);
    if (w == nullptr)
        return 0;
    switch (index)
    {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        // One index, two meanings: a child window gives its parent, any other window its owner.
        // SetWindowLongPtrA makes the same split.
        if (w->style & WS_CHILD)
            return reinterpret_cast<LONG_PTR>(w->parent);
        return reinterpret_cast<LONG_PTR>(w->owner);
    case GWLP_ID:
        // A top-level window's id is its menu, as at home.
        if (!(w->style & WS_CHILD))
            return reinterpret_cast<LONG_PTR>(w->menu);
        return static_cast<LONG_PTR>(w->id);
    case GWLP_USERDATA:
        return w->userData;
    case GWL_STYLE:
        // Going through LONG extends the sign: where LONG_PTR has 64 bits, the style 0x80000000
        // reads as 0xFFFFFFFF80000000, which GetWindowLongA cuts back to the same 32 bits.
        return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    default:
        // Whatever index is not named above is taken as an offset into the window's extra bytes.
        return ReadExtra<LONG_PTR>(w->extra, index);
    }
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value)
{
    // Styles are handled before the lock is taken, because ChangeStyle sends messages to the
    // window. The fields below are swapped under one lock, with no message sent.
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
    {
        if (!IsWindow(hwnd))
        {
            SetLastError(kErrorInvalidWindowHandle);
            return 0;
        }
        return ChangeStyle(hwnd, index, static_cast<DWORD>(value));
    }
    // Filled in for a child window only. The other cases return from inside the switch, so the
    // code after the block runs just for a change of parent.
    HWND reparent = nullptr;
    LONG_PTR old = 0;
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w == nullptr || hwnd == M().desktop)
        {
            SetLastError(kErrorInvalidWindowHandle);
            return 0;
        }
        switch (index)
        {
        case GWLP_WNDPROC:
            // The caller keeps the old procedure and calls it with
            // CallWindowProc; putting it back undoes the subclassing.
            if (value == 0)
            {
                SetLastError(kErrorInvalidParameter);
                return 0;
            }
            return SwapField(w->proc, value);
        case GWLP_HINSTANCE:
            return SwapField(w->instance, value);
        case GWLP_ID:
            // Must match the reading side: the id of a child, the menu of any other window.
            return (w->style & WS_CHILD) ? SwapField(w->id, value) : SwapField(w->menu, value);
        case GWLP_USERDATA:
            return SwapField(w->userData, value);
        case GWLP_HWNDPARENT:
            if (w->style & WS_CHILD)
            {
                old = reinterpret_cast<LONG_PTR>(w->parent);
                reparent = reinterpret_cast<HWND>(value);
                break;
            }
            old = reinterpret_cast<LONG_PTR>(w->owner);
            {
                Window* o = Find(reinterpret_cast<HWND>(value));
                // An owner is a top-level window, so a control given as owner is replaced by the
                // window it sits in: a button inside dialog D makes D the owner. A null or unknown
                // handle leaves no owner.
                w->owner = o != nullptr ? TopLevelLocked(o)->hwnd : nullptr;
                // The second test also catches a window given one of its own children as owner,
                // since that child's top-level window is the window itself.
                if (w->owner == M().desktop || w->owner == hwnd)
                    w->owner = nullptr;
            }
            return old;
        default:
            return SwapExtra<LONG_PTR>(w->extra, index, value);
        }
    }
    // Done after the lock is released, unlike the other changes. The value returned is the parent
    // noted before the move, whatever SetParent answers.
    SetParent(hwnd, reparent);
    return old;
}

LONG GetWindowLongA(HWND hwnd, int index)
{
    // Extra bytes are read here at the width of LONG and not passed on, so that where LONG_PTR is
    // wider, values stored at offsets 0 and 4 stay apart.
    if (index >= 0)
    {
        Lock lock(M().mutex);
        Window* w = FindOrFail(hwnd);
        return w != nullptr ? ReadExtra<LONG>(w->extra, index) : 0;
    }
    return static_cast<LONG>(GetWindowLongPtrA(hwnd, index));
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value)
{
    if (index >= 0)
    {
        Lock lock(M().mutex);
        Window* w = FindOrFail(hwnd);
        return w != nullptr ? SwapExtra<LONG>(w->extra, index, value) : 0;
    }
    // Styles are widened as unsigned bits, so 0x80000000 stays 0x80000000. The other indices keep
    // their sign: an id of -1 arrives as -1.
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
    return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}

// Calls the procedure directly, with no lookup of the window and no lock held. A subclass uses it
// to pass a message on to the procedure it replaced.
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (proc == nullptr)
        return 0;
    return proc(hwnd, msg, wParam, lParam);
}

int GetDlgCtrlID(HWND hwnd)
{
    Lock lock(M().mutex);
    Window* w = Find(hwnd);
    // Only a child window has a control id; for any other window GWLP_ID means the menu, so it is
    // refused here.
    if (w == nullptr || !(w->style & WS_CHILD))
    {
        SetLastError(kErrorInvalidWindowHandle);
        return 0;
    }
    return static_cast<int>(w->id);
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    // Emptied first, so the caller has a valid empty string even when the window turns out to be
    // unknown.
    buffer[0] = '\0';
    if (!IsWindow(hwnd))
    {
        SetLastError(kErrorInvalidWindowHandle);
        return 0;
    }
    LRESULT n = SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer));
    // The count comes from the window's procedure, which may answer anything, so it is brought
    // into range before it is used as an index. With size 10, -1 becomes 0 and 10 or more becomes
    // 9, which leaves room for the ending zero.
    if (n < 0)
        n = 0;
    if (n >= size)
        n = size - 1;
    buffer[n] = '\0';
    return static_cast<int>(n);
}

int GetWindowTextLengthA(HWND hwnd)
{
    if (!IsWindow(hwnd))
    {
        SetLastError(kErrorInvalidWindowHandle);
        return 0;
    }
    // Answered by the window's procedure, so a subclass can change the length just as it can
    // change the text.
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text)
{
    if (!IsWindow(hwnd))
    {
        SetLastError(kErrorInvalidWindowHandle);
        return FALSE;
    }
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

BOOL SetPropA(HWND hwnd, LPCSTR name, HANDLE data)
{
    if (name == nullptr)
        return FALSE;
    Lock lock(M().mutex);
    Window* w = FindOrFail(hwnd);
    if (w == nullptr)
        return FALSE;
    std::string key = PropKey(name);
    // Setting a name again replaces its value, so each key is in the list at most once and
    // RemovePropA needs to erase only one entry.
    if (auto it = PropAt(*w, key); it != w->props.end())
        it->second = data;
    else
        w->props.emplace_back(std::move(key), data);
    return TRUE;
}

HANDLE GetPropA(HWND hwnd, LPCSTR name)
{
    if (name == nullptr)
        return nullptr;
    Lock lock(M().mutex);
    Window* w = Find(hwnd);
    if (w == nullptr)
        return nullptr;
    auto it = PropAt(*w, PropKey(name));
    // Null comes back both for a missing property and for one stored with a null handle; the
    // caller can't tell them apart.
    return it != w->props.end() ? it->second : nullptr;
}

HANDLE RemovePropA(HWND hwnd, LPCSTR name)
{
    if (name == nullptr)
        return nullptr;
    Lock lock(M().mutex);
    Window* w = Find(hwnd);
    if (w == nullptr)
        return nullptr;
    auto it = PropAt(*w, PropKey(name));
    if (it == w->props.end())
        return nullptr;
    // Read before the erase, which makes the iterator invalid. The handle goes back to the caller
    // and is not closed here.
    HANDLE h = it->second;
    w->props.erase(it);
    return h;
}

namespace win32ui::internal
{

HMENU GetWindowMenuBar(HWND hwnd)
{
    Lock lock(M().mutex);
    Window* w = Find(hwnd);
    if (w == nullptr || (w->style & WS_CHILD))
        return nullptr;
    return w->menu;
}

bool SetWindowMenuBar(HWND hwnd, HMENU menu)
{
    // Null is allowed and takes the bar away; any other value must be an existing menu.
    if (menu != nullptr && !IsMenu(menu))
    {
        SetLastError(1401); // ERROR_INVALID_MENU_HANDLE
        return false;
    }
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w == nullptr || hwnd == M().desktop)
        {
            SetLastError(kErrorInvalidWindowHandle);
            return false;
        }
        if (w->style & WS_CHILD)
        {
            SetLastError(1436); // ERROR_CHILD_WINDOW_MENU
            return false;
        }
        // The former menu is only replaced, neither destroyed nor returned, so a caller that still
        // needs it must fetch it first with GetWindowMenuBar.
        w->menu = menu;
    }
    // The bar takes its line off the client area (or gives it back).
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Sent after the frame was worked out again, and outside the lock, so observers that ask for
    // the client area get the new one. Notify holds this kind back while the window has redraw
    // turned off.
    Notify(hwnd, Change::State);
    return true;
}

} // namespace win32ui::internal
