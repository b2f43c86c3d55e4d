// The up-down control: a position in a range that its arrows move, with a
// buddy window it can sit beside and whose text it can keep (or read back)
// as the number. Every move by a person asks the parent first
// (UDN_DELTAPOS, a non-zero answer refuses it) and then tells it with
// WM_VSCROLL / WM_HSCROLL, as at home.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/common/CommonSupport.h"
#include "winnls.h"

namespace win32ui::comctl
{
namespace
{

// Auto-repeat while an arrow is held: the first repeat after this delay,
// then at the faster rate.
constexpr UINT kRepeatTimer = 1;
constexpr UINT kRepeatDelayMs = 250;
constexpr UINT kRepeatRateMs = 100;
// The width an up-down takes beside its buddy when it was made without one.
constexpr int kDefaultWidth = 16;

struct UpDown
{
    int lower = 100; // the home default range runs from 100 down to 0
    int upper = 0;
    int pos = 0;
    int base = 10;
    HWND buddy = nullptr;
    std::vector<UDACCEL> accel;
    int pressed = 0; // +1 / -1 while an arrow is held by the mouse
};

LRESULT CALLBACK BuddyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data);

// The range may run backwards, as the default 100 down to 0 does, so bounds checks go through Low
// and High (here 0 and 100) and never compare with the fields directly.
int Low(const UpDown& u)
{
    return u.lower < u.upper ? u.lower : u.upper;
}
int High(const UpDown& u)
{
    return u.lower < u.upper ? u.upper : u.lower;
}
bool InBounds(const UpDown& u, long long v)
{
    return v >= Low(u) && v <= High(u);
}
// Takes a wide value so that a position plus a step can be tested before it is narrowed; the
// result is one of the int bounds or lies between them. In a range of 0 to 100, 130 gives 100 and
// -5 gives 0.
int Clamp(const UpDown& u, long long v)
{
    return static_cast<int>(v < Low(u) ? Low(u) : (v > High(u) ? High(u) : v));
}

// A list box buddy holds the position as its selected item, not as text, so both SetBuddyInt and
// GetBuddyInt branch on this.
bool IsListBox(HWND hwnd)
{
    char name[32] = {};
    GetClassNameA(hwnd, name, sizeof(name));
    return lstrcmpiA(name, WC_LISTBOXA) == 0;
}

// The comma stands in when the locale call fails. A locale may also answer an empty separator,
// which is passed on, so callers must cope with "".
std::string ThousandSeparator()
{
    char sep[8] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, sep, sizeof(sep)) <= 0)
        return ",";
    return sep;
}

std::string FormatPos(HWND hwnd, const UpDown& u)
{
    char buf[32];
    if (u.base == 16)
    {
        snprintf(buf, sizeof(buf), "0x%04X", static_cast<unsigned>(u.pos));
        return buf;
    }
    snprintf(buf, sizeof(buf), "%d", u.pos);
    std::string digits = buf;
    if ((StyleOf(hwnd) & UDS_NOTHOUSANDS) != 0)
        return digits;
    // The sign is set aside so that it does not count as a digit: with it, -100 would have four
    // characters and come out as "-,100".
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative)
        digits.erase(0, 1);
    const std::string sep = ThousandSeparator();
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        // A separator goes before a digit when the number of digits still to write is a multiple
        // of three: 1234567 has six left at i = 1 and three at i = 4, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += sep;
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// Writes the position into the buddy (UDS_SETBUDDYINT).
void SetBuddyInt(HWND hwnd, const UpDown& u)
{
    if (u.buddy == nullptr || !IsWindow(u.buddy) || (StyleOf(hwnd) & UDS_SETBUDDYINT) == 0)
        return;
    if (IsListBox(u.buddy))
    {
        SendMessageA(u.buddy, LB_SETCURSEL, static_cast<WPARAM>(u.pos), 0);
        return;
    }
    const std::string text = FormatPos(hwnd, u);
    SetWindowTextA(u.buddy, text.c_str());
}

// Reads the position back from the buddy: false when there is no buddy or
// its text is no number of the range (the position then stays).
bool GetBuddyInt(UpDown& u)
{
    if (u.buddy == nullptr || !IsWindow(u.buddy))
        return false;
    long long value = 0;
    if (IsListBox(u.buddy))
        value = SendMessageA(u.buddy, LB_GETCURSEL, 0, 0);
    else
    {
        const int n = GetWindowTextLengthA(u.buddy);
        std::string text(static_cast<std::size_t>(n) + 1, '\0');
        GetWindowTextA(u.buddy, text.data(), n + 1);
        text.resize(static_cast<std::size_t>(n));
        const std::string sep = ThousandSeparator();
        // Searching for an empty separator would match at 0 forever and erase nothing, so the loop
        // is skipped then.
        if (!sep.empty())
            for (std::size_t at; (at = text.find(sep)) != std::string::npos;)
                text.erase(at, sep.size());
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.erase(0, 1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.pop_back();
        // strtoll reads an empty string as 0 and stops at its terminator, which the test below
        // would accept as a number.
        if (text.empty())
            return false;
        // strtoll sets errno on overflow but does not clear it on success, so an older error has
        // to be wiped first.
        errno = 0;
        char* end = nullptr;
        // Base 16 accepts the 0x prefix that FormatPos writes, so "0x00FF" reads back as 255. Text
        // left over after the number, as in "12ab", fails the *end test.
        value = std::strtoll(text.c_str(), &end, u.base == 16 ? 16 : 10);
        if (errno != 0 || end == nullptr || *end != '\0')
            return false;
    }
    // This also catches a list box without a selection: it answers LB_ERR (-1), which a range
    // starting at 0 rejects.
    if (!InBounds(u, value))
        return false;
    u.pos = static_cast<int>(value);
    return true;
}

bool Enabled(HWND hwnd, const UpDown& u)
{
    // A disabled buddy blocks the arrows as well, though the up-down itself is enabled.
    if (!IsWindowEnabled(hwnd))
        return false;
    return u.buddy == nullptr || !IsWindow(u.buddy) || IsWindowEnabled(u.buddy);
}

// One step of an arrow pressed by a person: direction +1 moves toward the
// upper end of the range, -1 toward the lower one.
void Step(HWND hwnd, int direction)
{
    UpDown* u = StateOf<UpDown>(hwnd);
    if (u == nullptr || !Enabled(hwnd, *u))
        return;
    // Text typed into the buddy since the last move becomes the starting point. If it cannot be
    // read, the step starts from the stored position.
    if ((StyleOf(hwnd) & UDS_SETBUDDYINT) != 0)
        GetBuddyInt(*u);
    int delta = u->accel.empty() ? 1 : static_cast<int>(u->accel.front().nInc);
    if (direction < 0)
        delta = -delta;
    // In a backward range the upper end is the smaller number, so the sign flips: with 100 down to
    // 0, the up arrow gives a delta of -1 and the down arrow +1.
    if (u->upper < u->lower)
        delta = -delta;

    // The parent gets the structure itself and may change iDelta, which is why the new position is
    // computed from nm.iDelta and not from delta.
    NMUPDOWN nm{};
    nm.iPos = u->pos;
    nm.iDelta = delta;
    const LRESULT refused = SendNotify(hwnd, UDN_DELTAPOS, &nm.hdr);
    // The parent may destroy the control while it handles the notification, so the state is looked
    // up again before it is used.
    u = StateOf<UpDown>(hwnd);
    if (u == nullptr)
        return;
    if (refused == 0)
    {
        // Added in 64 bits, since a position near the end of int plus a large step would overflow.
        long long next = static_cast<long long>(u->pos) + nm.iDelta;
        if (!InBounds(*u, next))
        {
            // Wrapping lands on the opposite end and drops the overshoot: in 0 to 100, a step of 5
            // from 98 goes to 0, not to 2.
            if ((StyleOf(hwnd) & UDS_WRAP) != 0)
                next = next > High(*u) ? Low(*u) : High(*u);
            else
                next = Clamp(*u, next);
        }
        if (next != u->pos)
        {
            u->pos = static_cast<int>(next);
            SetBuddyInt(hwnd, *u);
            NotifyChange(hwnd, Change::State);
        }
    }
    // Sent after a refused or unchanged step too, with the position as it stands. The message has
    // room for the low 16 bits alone, so a parent with a larger range has to ask with
    // UDM_GETPOS32.
    const UINT scroll = (StyleOf(hwnd) & UDS_HORZ) != 0 ? WM_HSCROLL : WM_VSCROLL;
    if (HWND parent = GetParent(hwnd))
        SendMessageA(parent, scroll, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(u->pos)),
                     reinterpret_cast<LPARAM>(hwnd));
}

// Closes a run of steps, on release of the mouse button or of an arrow key, so the parent can tell
// a finished change from one still repeating.
void EndScroll(HWND hwnd)
{
    UpDown* u = StateOf<UpDown>(hwnd);
    if (u == nullptr)
        return;
    const UINT scroll = (StyleOf(hwnd) & UDS_HORZ) != 0 ? WM_HSCROLL : WM_VSCROLL;
    if (HWND parent = GetParent(hwnd))
        SendMessageA(parent, scroll, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(u->pos)),
                     reinterpret_cast<LPARAM>(hwnd));
}

// Places the up-down beside its buddy (UDS_ALIGNRIGHT / UDS_ALIGNLEFT): the
// buddy gives up the up-down's width and the up-down takes its height.
void AlignToBuddy(HWND hwnd, HWND buddy)
{
    const DWORD style = StyleOf(hwnd);
    if ((style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)) == 0 || buddy == nullptr || !IsWindow(buddy))
        return;
    HWND parent = GetParent(buddy);
    RECT br{};
    GetWindowRect(buddy, &br);
    // A child is placed in its parent's client coordinates while GetWindowRect answers in screen
    // ones; the RECT is converted as two points.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&br), 2);
    RECT own{};
    GetWindowRect(hwnd, &own);
    int width = own.right - own.left;
    if (width <= 0)
        width = kDefaultWidth;
    int x;
    // With a buddy from 10 to 110 and a width of 16, left alignment puts the up-down at 10 and the
    // buddy at 26 to 110; right alignment leaves the buddy 10 to 94 and puts the up-down at 94.
    // Left wins if both styles are set.
    if ((style & UDS_ALIGNLEFT) != 0)
    {
        x = br.left;
        br.left += width;
    }
    else
    {
        br.right -= width;
        x = br.right;
    }
    SetWindowPos(buddy, nullptr, br.left, br.top, br.right - br.left, br.bottom - br.top,
                 SWP_NOACTIVATE | SWP_NOZORDER);
    SetWindowPos(hwnd, nullptr, x, br.top, width, br.bottom - br.top, SWP_NOACTIVATE | SWP_NOZORDER);
}

LRESULT SetBuddy(HWND hwnd, UpDown& u, HWND buddy)
{
    HWND old = u.buddy;
    // The up-down's handle serves as the subclass id, so this removes its own hook and no other
    // up-down's, and BuddyProc can find its up-down from the id.
    if (old != nullptr && IsWindow(old))
        RemoveWindowSubclass(old, BuddyProc, reinterpret_cast<UINT_PTR>(hwnd));
    u.buddy = (buddy != nullptr && IsWindow(buddy)) ? buddy : nullptr;
    if (u.buddy != nullptr)
    {
        // The style is read at this moment: turning on UDS_ARROWKEYS later does not hook a buddy
        // that is already set.
        if ((StyleOf(hwnd) & UDS_ARROWKEYS) != 0)
            SetWindowSubclass(u.buddy, BuddyProc, reinterpret_cast<UINT_PTR>(hwnd), 0);
        AlignToBuddy(hwnd, u.buddy);
        SetBuddyInt(hwnd, u);
    }
    NotifyChange(hwnd, Change::State);
    return reinterpret_cast<LRESULT>(old);
}

// The arrow keys typed into the buddy move the up-down (UDS_ARROWKEYS).
LRESULT CALLBACK BuddyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    HWND updown = reinterpret_cast<HWND>(id);
    // The keys are handed over instead of shared: the buddy's own procedure does not see them, so
    // an edit's caret stays where it is.
    if ((msg == WM_KEYDOWN || msg == WM_KEYUP) && (wParam == VK_UP || wParam == VK_DOWN) && IsWindow(updown))
        return SendMessageA(updown, msg, wParam, lParam);
    if (msg == WM_NCDESTROY)
    {
        // The hook must come off before the window is gone. The up-down forgets the buddy if it is
        // still this window, and the message then goes on so the buddy can finish its own cleanup.
        RemoveWindowSubclass(hwnd, BuddyProc, id);
        if (UpDown* u = IsWindow(updown) ? StateOf<UpDown>(updown) : nullptr; u != nullptr && u->buddy == hwnd)
            u->buddy = nullptr;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// +1 for the arrow at the point (the upper, or with UDS_HORZ the right
// one), -1 for the other.
int ArrowAt(HWND hwnd, POINT pt)
{
    // The client area is split in half: at a height of 20, y = 9 is the upper arrow and y = 10 the
    // lower one.
    const SIZE size = ClientSize(hwnd);
    if ((StyleOf(hwnd) & UDS_HORZ) != 0)
        return pt.x >= size.cx / 2 ? 1 : -1;
    return pt.y < size.cy / 2 ? 1 : -1;
}

LRESULT Handle(HWND hwnd, UpDown& u, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_CREATE:
        if ((StyleOf(hwnd) & UDS_AUTOBUDDY) != 0)
            SetBuddy(hwnd, u, GetWindow(hwnd, GW_HWNDPREV));
        return 0;
    case WM_NCDESTROY:
        // The buddy can outlive the up-down and must not keep a hook whose id is a dead handle.
        if (u.buddy != nullptr && IsWindow(u.buddy))
            RemoveWindowSubclass(u.buddy, BuddyProc, reinterpret_cast<UINT_PTR>(hwnd));
        KillTimer(hwnd, kRepeatTimer);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case UDM_SETRANGE:
        // The upper end travels in the low word and the lower end in the high one. The casts to
        // short keep the sign, so 0xFFFF becomes -1. The position is left as it is.
        u.upper = static_cast<short>(LOWORD(lParam));
        u.lower = static_cast<short>(HIWORD(lParam));
        NotifyChange(hwnd, Change::State);
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(static_cast<WORD>(u.upper), static_cast<WORD>(u.lower));
    case UDM_SETRANGE32:
        // The 32-bit form takes the lower end first, the reverse of the packed words of
        // UDM_SETRANGE.
        u.lower = static_cast<int>(wParam);
        u.upper = static_cast<int>(lParam);
        NotifyChange(hwnd, Change::State);
        return 0;
    case UDM_GETRANGE32:
        if (wParam != 0)
            *reinterpret_cast<int*>(wParam) = u.lower;
        if (lParam != 0)
            *reinterpret_cast<int*>(lParam) = u.upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32:
    {
        const int old = u.pos;
        const long long wanted = msg == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
        u.pos = Clamp(u, wanted);
        // Written even when the position did not change, so that other text typed into the buddy
        // is replaced.
        SetBuddyInt(hwnd, u);
        if (u.pos != old)
            NotifyChange(hwnd, Change::State);
        return msg == UDM_SETPOS ? static_cast<LRESULT>(static_cast<WORD>(old)) : old;
    }
    case UDM_GETPOS:
    {
        // Reading may move the position to what the buddy shows. A high word of 1 reports that
        // nothing could be read, which includes having no buddy; the low word then holds the
        // stored position.
        const bool ok = GetBuddyInt(u);
        return MAKELONG(static_cast<WORD>(u.pos), ok ? 0 : 1);
    }
    case UDM_GETPOS32:
    {
        const bool ok = GetBuddyInt(u);
        // The flag is an error flag: TRUE means that the buddy could not be read.
        if (lParam != 0)
            *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
        return u.pos;
    }
    case UDM_SETBUDDY:
        return SetBuddy(hwnd, u, reinterpret_cast<HWND>(wParam));
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(u.buddy);
    case UDM_SETACCEL:
    {
        // A null table is accepted with a count of 0, which empties the list and brings the step
        // back to 1.
        if (lParam == 0 && wParam != 0)
            return FALSE;
        const auto* accel = reinterpret_cast<const UDACCEL*>(lParam);
        u.accel.assign(accel, accel + wParam);
        return TRUE;
    }
    case UDM_GETACCEL:
    {
        const std::size_t n = u.accel.size();
        if (lParam != 0)
        {
            auto* out = reinterpret_cast<UDACCEL*>(lParam);
            for (std::size_t i = 0; i < n && i < wParam; ++i)
                out[i] = u.accel[i];
        }
        // Answers the full count even if fewer entries were copied, so a caller can pass a null
        // buffer to learn the size it needs.
        return static_cast<LRESULT>(n);
    }
    case UDM_SETBASE:
    {
        if (wParam != 10 && wParam != 16)
            return 0;
        const int old = u.base;
        u.base = static_cast<int>(wParam);
        // Rewrites the number in the new base at once: 255 turns into 0x00FF.
        SetBuddyInt(hwnd, u);
        return old;
    }
    case UDM_GETBASE:
        return u.base;
    case UDM_SETUNICODEFORMAT:
    case UDM_GETUNICODEFORMAT:
        return FALSE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        const int arrow = ArrowAt(hwnd, PointArg(lParam));
        // Set before the step, because the timer reads it for the direction to repeat.
        u.pressed = arrow;
        SetCapture(hwnd);
        Step(hwnd, arrow);
        // The step calls the parent, which may have destroyed the window.
        if (IsWindow(hwnd))
            SetTimer(hwnd, kRepeatTimer, kRepeatDelayMs, nullptr);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kRepeatTimer)
        {
            // A tick already queued when the button came up finds no arrow held and stops the
            // timer.
            if (u.pressed == 0)
            {
                KillTimer(hwnd, kRepeatTimer);
                return 0;
            }
            // Setting the same timer id again replaces the first, longer delay with the repeat
            // rate.
            SetTimer(hwnd, kRepeatTimer, kRepeatRateMs, nullptr);
            Step(hwnd, u.pressed);
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_LBUTTONUP:
        if (u.pressed != 0)
        {
            // Cleared before the capture is released, since ReleaseCapture sends WM_CAPTURECHANGED
            // and that case would otherwise act on the same press.
            u.pressed = 0;
            KillTimer(hwnd, kRepeatTimer);
            if (GetCapture() == hwnd)
                ReleaseCapture();
            EndScroll(hwnd);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture, so the button release will not arrive here; the repeat
        // has to end now.
        if (u.pressed != 0 && reinterpret_cast<HWND>(lParam) != hwnd)
        {
            u.pressed = 0;
            KillTimer(hwnd, kRepeatTimer);
        }
        return 0;
    case WM_KEYDOWN:
        if ((StyleOf(hwnd) & UDS_ARROWKEYS) != 0 && (wParam == VK_UP || wParam == VK_DOWN))
        {
            Step(hwnd, wParam == VK_UP ? 1 : -1);
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_KEYUP:
        if ((StyleOf(hwnd) & UDS_ARROWKEYS) != 0 && (wParam == VK_UP || wParam == VK_DOWN))
        {
            EndScroll(hwnd);
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
        // Without this a dialog would use the arrow keys to move the focus.
        return DLGC_WANTARROWS;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunProc<UpDown>(hwnd, msg, wParam, lParam, [&](UpDown& u) { return Handle(hwnd, u, msg, wParam, lParam); });
}

} // namespace win32ui::comctl

HWND CreateUpDownControl(DWORD style, int x, int y, int cx, int cy, HWND parent, int id, HINSTANCE instance, HWND buddy,
                         int upper, int lower, int pos)
{
    HWND hwnd = CreateWindowExA(0, UPDOWN_CLASSA, "", style, x, y, cx, cy, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (hwnd == nullptr)
        return nullptr;
    // The order matters: the buddy comes first so that setting the position fills its text, and
    // the range precedes the position, which is clamped to it. Against the default range, a
    // position of 500 would end as 100.
    if (buddy != nullptr)
        SendMessageA(hwnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    SendMessageA(hwnd, UDM_SETRANGE, 0, MAKELONG(static_cast<WORD>(upper), static_cast<WORD>(lower)));
    SendMessageA(hwnd, UDM_SETPOS, 0, MAKELONG(static_cast<WORD>(pos), 0));
    return hwnd;
}
