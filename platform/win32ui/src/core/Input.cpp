// Simulated input: the messages a person's keys and clicks make, posted to
// the input queue of the window's thread, where they are taken as real
// input is (focus, capture, activation, key state).
#include "win32ui/Input.h"

#include <cctype>
#include <cstring>

#include "core/Model.h"
#include "win32ui/Clock.h"

using namespace win32ui::core;

namespace
{

// The modifiers Stroke holds down around one key. Type sets only shift, PressKey can set all
// three.
struct Modifiers
{
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// Packs lParam as keyboard messages carry it: repeat count 1 in the low word, the scan code in
// bits 16 to 23, Alt in bit 29, and for a release bits 30 and 31 (was down, now goes up). Scan
// 0x41 released without Alt gives 0xC0410001.
LPARAM KeyLParam(UINT scan, bool up, bool alt)
{
    DWORD v = 1u | ((scan & 0xFFu) << 16);
    if (alt)
        v |= 1u << 29;
    if (up)
        v |= (1u << 30) | (1u << 31);
    return static_cast<LPARAM>(v);
}

DWORD ThreadOf(HWND hwnd)
{
    Lock lock(M().mutex);
    Window* w = Find(hwnd);
    return w != nullptr ? w->thread : 0;
}

// The window stays null here; PostInput fills it in. The point is the cursor at the moment of the
// call, so a caller that moves the cursor has to store it first.
MSG Message(UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m{};
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = static_cast<DWORD>(win32ui::GetClock().NowMs());
    Lock lock(M().mutex);
    m.pt = M().cursor;
    return m;
}

// Changes the key at once, while the message is still queued. The thread's own key table follows
// later, when the message is taken (UpdateKeyStateLocked).
void SetAsync(UINT vk, bool down)
{
    Lock lock(M().mutex);
    if (down)
        M().asyncKeys[vk & 0xFF] |= 0x80;
    else
        M().asyncKeys[vk & 0xFF] &= static_cast<BYTE>(~0x80);
}

void Key(HWND target, bool follow, UINT vk, UINT scan, bool up, bool alt)
{
    // Alt itself is a system key even with alt false: Stroke releases it that way, which gives
    // WM_SYSKEYUP with bit 29 clear.
    const UINT msg = alt || vk == VK_MENU ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
    SetAsync(vk, !up);
    PostInput(target, Message(msg, vk, KeyLParam(scan, up, alt)), follow);
}

// Modifiers go down before the key and up after it in reverse order, so the key is taken while
// they are held. Shift+A makes four messages: Shift down, A down, A up, Shift up.
void Stroke(HWND target, bool follow, UINT vk, UINT scan, Modifiers mods)
{
    if (mods.control)
        Key(target, follow, VK_CONTROL, VK_CONTROL, false, false);
    if (mods.shift)
        Key(target, follow, VK_SHIFT, VK_SHIFT, false, mods.alt);
    if (mods.alt)
        Key(target, follow, VK_MENU, VK_MENU, false, true);
    Key(target, follow, vk, scan, false, mods.alt);
    Key(target, follow, vk, scan, true, mods.alt);
    if (mods.alt)
        Key(target, follow, VK_MENU, VK_MENU, true, false);
    if (mods.shift)
        Key(target, follow, VK_SHIFT, VK_SHIFT, true, false);
    if (mods.control)
        Key(target, follow, VK_CONTROL, VK_CONTROL, true, false);
}

// The key a character is typed with on the US layout; VK_PACKET carries
// the rest (Cyrillic and the like) in its scan code, as typed-in
// characters arrive at home.
void KeyOfChar(unsigned char c, UINT& vk, bool& shift)
{
    shift = false;
    if (c >= 'a' && c <= 'z')
    {
        vk = static_cast<UINT>(std::toupper(c));
        return;
    }
    if (c >= 'A' && c <= 'Z')
    {
        vk = c;
        shift = true;
        return;
    }
    switch (c)
    {
    // Each of the two line-end characters is an Enter of its own.
    case '\r':
    case '\n':
        vk = VK_RETURN;
        return;
    case '\t':
        vk = VK_TAB;
        return;
    case '\b':
        vk = VK_BACK;
        return;
    case 0x1B:
        vk = VK_ESCAPE;
        return;
    default:
        break;
    }
    // A failed lookup leaves shift as set above, false, and Type then sends the character itself
    // as the scan code.
    if (!LayoutKeyOfChar(static_cast<char>(c), vk, shift))
        vk = VK_PACKET;
}

POINT CenterOf(HWND hwnd)
{
    RECT r{};
    GetClientRect(hwnd, &r);
    return POINT{(r.right - r.left) / 2, (r.bottom - r.top) / 2};
}

void Mouse(HWND hwnd, UINT message, WPARAM keys, POINT client)
{
    POINT screen = client;
    ClientToScreen(hwnd, &screen);
    {
        // Stored before Message runs, since Message copies the cursor into the message's point.
        Lock lock(M().mutex);
        M().cursor = screen;
    }
    PostInput(hwnd, Message(message, keys, MAKELPARAM(client.x, client.y)), false);
}

// The MK_ flags of what is held now, from the async table. A caller reads them before pressing its
// own button and adds that button's flag itself.
WPARAM HeldKeys()
{
    WPARAM k = 0;
    Lock lock(M().mutex);
    if (M().asyncKeys[VK_SHIFT] & 0x80)
        k |= MK_SHIFT;
    if (M().asyncKeys[VK_CONTROL] & 0x80)
        k |= MK_CONTROL;
    if (M().asyncKeys[VK_LBUTTON] & 0x80)
        k |= MK_LBUTTON;
    return k;
}

// Moves the pointer there first, then presses and releases. The release carries the flags read
// before the press, so it doesn't name its own button.
void Button(HWND hwnd, POINT client, UINT down, UINT up, WPARAM flag, UINT vk, bool twice)
{
    if (!IsWindow(hwnd))
        return;
    const WPARAM held = HeldKeys();
    Mouse(hwnd, WM_MOUSEMOVE, held, client);
    SetAsync(vk, true);
    Mouse(hwnd, down, held | flag, client);
    SetAsync(vk, false);
    Mouse(hwnd, up, held, client);
    if (twice)
    {
        const bool dbl = (GetClassLongA(hwnd, GCL_STYLE) & CS_DBLCLKS) != 0;
        SetAsync(vk, true);
        // Each double-click message is two above its button-down one: WM_LBUTTONDOWN 0x201,
        // WM_LBUTTONDBLCLK 0x203. A class without CS_DBLCLKS gets a second plain press.
        Mouse(hwnd, dbl ? down + 2 : down, held | flag, client);
        SetAsync(vk, false);
        Mouse(hwnd, up, held, client);
    }
}

} // namespace

namespace win32ui::input
{

void PressKey(HWND hwnd, UINT vk, bool shift, bool control, bool alt)
{
    HWND target = hwnd;
    bool follow = true;
    if (hwnd != nullptr)
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w == nullptr)
            return;
        ThreadState* t = ThreadLocked(w->thread);
        HWND focus = t != nullptr ? t->focus : nullptr;
        // Focus elsewhere: the key goes to hwnd itself.
        follow = IsWithinLocked(hwnd, focus);
    }
    else
    {
        // Without a window the key goes to the calling thread's focus window, or else its active
        // one.
        target = GetFocus() != nullptr ? GetFocus() : GetActiveWindow();
        if (target == nullptr)
            return;
    }
    Stroke(target, follow, vk, vk, Modifiers{shift, control, alt});
}

void Type(HWND hwnd, const std::string& text)
{
    if (!IsWindow(hwnd))
        return;
    // Focus belongs to the window's thread, so it is set there, and waited for: the keys queued
    // below go to whatever has the focus when they are taken.
    RunOnThread(
        ThreadOf(hwnd),
        [hwnd]() -> LRESULT
        {
            SetFocus(hwnd);
            return 0;
        },
        true);
    for (char ch : text)
    {
        // Through unsigned char, so that a character above 0x7F does not become a negative number.
        const auto c = static_cast<unsigned char>(ch);
        UINT vk = 0;
        bool shift = false;
        KeyOfChar(c, vk, shift);
        Stroke(hwnd, true, vk, vk == VK_PACKET ? c : vk, Modifiers{shift, false, false});
    }
}

void Click(HWND hwnd)
{
    ClickAt(hwnd, CenterOf(hwnd));
}

void ClickAt(HWND hwnd, POINT client)
{
    Button(hwnd, client, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, VK_LBUTTON, false);
}

void RightClickAt(HWND hwnd, POINT client)
{
    Button(hwnd, client, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, VK_RBUTTON, false);
}

void DoubleClickAt(HWND hwnd, POINT client)
{
    Button(hwnd, client, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, VK_LBUTTON, true);
}

// Leaves the button down in the async table until ReleaseAt, so MoveMouse calls in between report
// MK_LBUTTON, as in a drag.
void PressAt(HWND hwnd, POINT client)
{
    if (!IsWindow(hwnd))
        return;
    const WPARAM held = HeldKeys();
    Mouse(hwnd, WM_MOUSEMOVE, held, client);
    SetAsync(VK_LBUTTON, true);
    Mouse(hwnd, WM_LBUTTONDOWN, held | MK_LBUTTON, client);
}

void ReleaseAt(HWND hwnd, POINT client)
{
    // Cleared before the window check: a window that went during the drag must not leave the
    // button held.
    SetAsync(VK_LBUTTON, false);
    if (!IsWindow(hwnd))
        return;
    Mouse(hwnd, WM_LBUTTONUP, HeldKeys(), client);
}

void MoveMouse(HWND hwnd, POINT client)
{
    if (!IsWindow(hwnd))
        return;
    Mouse(hwnd, WM_MOUSEMOVE, HeldKeys(), client);
}

void TurnWheel(HWND hwnd, POINT client, int delta)
{
    if (!IsWindow(hwnd))
        return;
    POINT screen = client;
    ClientToScreen(hwnd, &screen);
    {
        Lock lock(M().mutex);
        M().cursor = screen;
    }
    // The turn sits in the high word and the keys in the low one: a delta of -120 is 0xFF88 there.
    // The point is in screen coordinates, unlike that of the other mouse messages.
    const WPARAM keys = HeldKeys() | MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta)));
    PostInput(hwnd, Message(WM_MOUSEWHEEL, keys, MAKELPARAM(screen.x, screen.y)), false);
}

} // namespace win32ui::input
