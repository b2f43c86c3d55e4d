// The tab control: items with a text, an image and the caller's data, one
// selected. A person's choice (a click, the arrow keys, Ctrl+Tab) asks the
// parent first (TCN_SELCHANGING; a non-zero answer keeps the selection) and
// then tells it (TCN_SELCHANGE); TCM_SETCURSEL from code tells nobody.
// Tab rectangles are laid out on the fixed metrics.
//
// A one-line strip whose tabs are wider than the control scrolls, as at
// home: a horizontal up-down (a child of the control) stands at the strip's
// right end, its position is the first tab shown, its arrows move that tab
// (WM_HSCROLL back to the control), and every rectangle is shifted by the
// tabs before it; the selected tab, however chosen, is brought into view.
// A multi-line strip wraps instead and never scrolls.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/common/CommonSupport.h"
#include "win32ui/winsys.h"

namespace win32ui::comctl
{
namespace
{

// The frame around the display area and the space before the first tab.
constexpr int kFrame = 2;
constexpr int kTabsLeft = 2;
constexpr int kTabsTop = 2;

struct TabItem
{
    std::string text;
    int image = -1;
    LPARAM param = 0;
    DWORD state = 0;
};

struct Tabs
{
    std::vector<TabItem> items;
    int cur = -1;
    int focus = -1;
    HIMAGELIST images = nullptr;
    int fixedWidth = 0; // TCM_SETITEMSIZE
    int fixedHeight = 0;
    int padX = 6;
    int padY = 3;
    int minWidth = -1;
    HWND tooltips = nullptr;
    DWORD exStyle = 0;
    FontSlot font;
    int first = 0;         // the first tab shown on a one-line strip
    HWND arrows = nullptr; // the strip's up-down, made when first needed
};

int TabHeight(const Tabs& t)
{
    if (t.fixedHeight > 0)
        return t.fixedHeight;
    int h = t.font.metrics.height;
    if (t.images != nullptr)
        h = std::max<int>(h, ImageSize(t.images).cy);
    return h + 2 * t.padY + 2;
}

int TabWidth(HWND hwnd, const Tabs& t, const TabItem& item)
{
    const DWORD style = StyleOf(hwnd);
    int w;
    if ((style & (TCS_FIXEDWIDTH | TCS_OWNERDRAWFIXED)) != 0 && t.fixedWidth > 0)
        w = t.fixedWidth;
    else
    {
        w = TextWidthOf(t.font, item.text) + 2 * t.padX;
        if (item.image >= 0 && t.images != nullptr)
            w += ImageSize(t.images).cx + t.padX;
    }
    if (t.minWidth >= 0)
        w = std::max(w, t.minWidth);
    return w;
}

bool OneLine(HWND hwnd)
{
    return (StyleOf(hwnd) & TCS_MULTILINE) == 0;
}

SIZE ArrowsSize(const Tabs& t)
{
    return SIZE{2 * GetSystemMetrics(SM_CXHSCROLL), std::min(GetSystemMetrics(SM_CYHSCROLL), TabHeight(t))};
}

// How a one-line strip fits: whether it needs the arrows, the right edge
// its tabs are shown up to, and the last tab that may be the first shown
// (the one from which the rest fit, so the arrows stop there).
struct Strip
{
    bool arrows = false;
    int room = 0;
    int lastFirst = 0;
};

Strip StripOf(HWND hwnd, const Tabs& t)
{
    Strip s;
    const SIZE client = ClientSize(hwnd);
    s.room = client.cx - kTabsLeft;
    if (!OneLine(hwnd) || t.items.empty())
        return s;
    std::vector<int> widths;
    int total = 0;
    for (const TabItem& item : t.items)
    {
        widths.push_back(TabWidth(hwnd, t, item));
        total += widths.back();
    }
    if (kTabsLeft + total <= s.room)
        return s;
    s.arrows = true;
    s.room = client.cx - ArrowsSize(t).cx;
    const int n = static_cast<int>(widths.size());
    s.lastFirst = n - 1;
    int tail = widths.back();
    for (int k = n - 2; k >= 0 && kTabsLeft + tail + widths[k] <= s.room; --k)
    {
        tail += widths[k];
        s.lastFirst = k;
    }
    return s;
}

// Every tab's rectangle in client coordinates, and the number of rows.
std::vector<RECT> Layout(HWND hwnd, const Tabs& t, int* rowsOut)
{
    const DWORD style = StyleOf(hwnd);
    const SIZE client = ClientSize(hwnd);
    const int h = TabHeight(t);
    std::vector<RECT> rects;
    // A scrolled strip starts its first shown tab where the first one would
    // stand; the tabs before it lie off to the left.
    int x = kTabsLeft;
    if ((style & TCS_MULTILINE) == 0)
        for (int i = 0; i < t.first && i < static_cast<int>(t.items.size()); ++i)
            x -= TabWidth(hwnd, t, t.items[i]);
    int row = 0;
    for (const TabItem& item : t.items)
    {
        const int w = TabWidth(hwnd, t, item);
        if ((style & TCS_MULTILINE) != 0 && x > kTabsLeft && x + w > client.cx - kTabsLeft)
        {
            x = kTabsLeft;
            ++row;
        }
        RECT rc{x, kTabsTop + row * h, x + w, kTabsTop + (row + 1) * h};
        if ((style & TCS_BOTTOM) != 0)
        {
            rc.top = client.cy - kTabsTop - (row + 1) * h;
            rc.bottom = rc.top + h;
        }
        rects.push_back(rc);
        x += w;
    }
    if (rowsOut != nullptr)
        *rowsOut = t.items.empty() ? 0 : row + 1;
    return rects;
}

// Places the arrows for the strip as it now fits: shown at its right end
// with the range of first tabs when it overflows, hidden when it does not;
// the first tab shown stays inside that range.
void SyncArrows(HWND hwnd)
{
    Tabs* t = StateOf<Tabs>(hwnd);
    if (t == nullptr)
        return;
    const Strip s = StripOf(hwnd, *t);
    const int first = s.arrows ? std::clamp(t->first, 0, s.lastFirst) : 0;
    if (first != t->first)
    {
        t->first = first;
        NotifyChange(hwnd, Change::State);
    }
    if (!s.arrows)
    {
        // By its own style: the control itself may be hidden yet.
        if (t->arrows != nullptr && IsWindow(t->arrows) && (StyleOf(t->arrows) & WS_VISIBLE) != 0)
            ShowWindow(t->arrows, SW_HIDE);
        return;
    }
    if (t->arrows == nullptr || !IsWindow(t->arrows))
    {
        // No control id: the arrows are the control's own part, and an id
        // (even IDOK's 1) would be found by whoever looks for a dialog's
        // control among all its descendants.
        HWND made = CreateWindowExA(WS_EX_NOPARENTNOTIFY, UPDOWN_CLASSA, "", WS_CHILD | UDS_HORZ, 0, 0, 0, 0, hwnd,
                                    nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd, GWLP_HINSTANCE)),
                                    nullptr);
        t = StateOf<Tabs>(hwnd);
        if (t == nullptr || made == nullptr)
            return;
        t->arrows = made;
    }
    const SIZE client = ClientSize(hwnd);
    const SIZE size = ArrowsSize(*t);
    const int h = TabHeight(*t);
    const int rowTop = (StyleOf(hwnd) & TCS_BOTTOM) != 0 ? client.cy - kTabsTop - h : kTabsTop;
    HWND arrows = t->arrows;
    SendMessageA(arrows, UDM_SETRANGE32, 0, s.lastFirst);
    SendMessageA(arrows, UDM_SETPOS32, 0, first);
    SetWindowPos(arrows, HWND_TOP, client.cx - size.cx, rowTop + (h - size.cy) / 2, size.cx, size.cy,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Scrolls a one-line strip so that tab i is shown whole (as much of it as
// the room takes, when it is wider than the room).
void BringIntoView(HWND hwnd, int i)
{
    Tabs* t = StateOf<Tabs>(hwnd);
    if (t == nullptr || i < 0 || i >= static_cast<int>(t->items.size()))
        return;
    const Strip s = StripOf(hwnd, *t);
    if (!s.arrows)
        return;
    int first = std::clamp(t->first, 0, s.lastFirst);
    if (i < first)
        first = i;
    else
    {
        auto rightOf = [&](int from)
        {
            int x = kTabsLeft;
            for (int k = from; k <= i; ++k)
                x += TabWidth(hwnd, *t, t->items[k]);
            return x;
        };
        while (first < i && first < s.lastFirst && rightOf(first) > s.room)
            ++first;
    }
    if (first != t->first)
    {
        t->first = first;
        NotifyChange(hwnd, Change::State);
    }
    SyncArrows(hwnd);
}

int HitTest(HWND hwnd, const Tabs& t, POINT pt, UINT* flags)
{
    const std::vector<RECT> rects = Layout(hwnd, t, nullptr);
    // Under the arrows, and left of a scrolled strip, no tab is shown.
    const Strip s = StripOf(hwnd, t);
    const bool hidden = s.arrows && (pt.x < 0 || pt.x >= s.room);
    for (std::size_t i = 0; i < rects.size() && !hidden; ++i)
        if (InRect(rects[i], pt))
        {
            if (flags != nullptr)
            {
                *flags = TCHT_ONITEMLABEL;
                if (t.items[i].image >= 0 && t.images != nullptr &&
                    pt.x < rects[i].left + t.padX + ImageSize(t.images).cx)
                    *flags = TCHT_ONITEMICON;
            }
            return static_cast<int>(i);
        }
    if (flags != nullptr)
        *flags = TCHT_NOWHERE;
    return -1;
}

// A person chose tab i: asked, then told.
void UserSelect(HWND hwnd, int i)
{
    Tabs* t = StateOf<Tabs>(hwnd);
    if (t == nullptr || i < 0 || i >= static_cast<int>(t->items.size()) || i == t->cur)
        return;
    if (SendSimpleNotify(hwnd, TCN_SELCHANGING) != 0)
        return;
    t = StateOf<Tabs>(hwnd);
    if (t == nullptr || i >= static_cast<int>(t->items.size()))
        return;
    t->cur = i;
    t->focus = i;
    NotifyChange(hwnd, Change::State);
    BringIntoView(hwnd, i);
    SendSimpleNotify(hwnd, TCN_SELCHANGE);
}

void UserFocus(HWND hwnd, int i)
{
    Tabs* t = StateOf<Tabs>(hwnd);
    if (t == nullptr || i < 0 || i >= static_cast<int>(t->items.size()))
        return;
    if ((StyleOf(hwnd) & TCS_BUTTONS) == 0)
    {
        UserSelect(hwnd, i);
        return;
    }
    if (t->focus == i)
        return;
    t->focus = i;
    NotifyChange(hwnd, Change::State);
    BringIntoView(hwnd, i);
    SendSimpleNotify(hwnd, TCN_FOCUSCHANGE);
}

void CopyItemOut(const TabItem& item, TCITEMA& out)
{
    if ((out.mask & TCIF_TEXT) != 0)
        CopyOut(item.text, out.pszText, out.cchTextMax);
    if ((out.mask & TCIF_IMAGE) != 0)
        out.iImage = item.image;
    if ((out.mask & TCIF_PARAM) != 0)
        out.lParam = item.param;
    if ((out.mask & TCIF_STATE) != 0)
        out.dwState = item.state & out.dwStateMask;
}

void CopyItemIn(TabItem& item, const TCITEMA& in)
{
    if ((in.mask & TCIF_TEXT) != 0)
        item.text = in.pszText == LPSTR_TEXTCALLBACKA ? std::string() : TextArg(in.pszText);
    if ((in.mask & TCIF_IMAGE) != 0)
        item.image = in.iImage;
    if ((in.mask & TCIF_PARAM) != 0)
        item.param = in.lParam;
    if ((in.mask & TCIF_STATE) != 0)
        item.state = (item.state & ~in.dwStateMask) | (in.dwState & in.dwStateMask);
}

bool Valid(const Tabs& t, WPARAM i)
{
    return static_cast<int>(i) >= 0 && static_cast<int>(i) < static_cast<int>(t.items.size());
}

LRESULT Key(HWND hwnd, WPARAM vk, LPARAM lParam)
{
    NMTCKEYDOWN nm{};
    nm.wVKey = static_cast<WORD>(vk);
    nm.flags = HIWORD(lParam);
    SendNotify(hwnd, TCN_KEYDOWN, &nm.hdr);
    Tabs* now = StateOf<Tabs>(hwnd);
    if (now == nullptr || now->items.empty())
        return 0;
    const int count = static_cast<int>(now->items.size());
    const bool ctrl = KeyDown(VK_CONTROL);
    const bool vertical = (StyleOf(hwnd) & TCS_VERTICAL) != 0;
    const int from = now->focus >= 0 ? now->focus : now->cur;
    switch (vk)
    {
    case VK_TAB:
    case VK_NEXT:
    case VK_PRIOR:
        if (ctrl)
        {
            const bool back = vk == VK_PRIOR || (vk == VK_TAB && KeyDown(VK_SHIFT));
            const int start = now->cur >= 0 ? now->cur : 0;
            UserSelect(hwnd, ((start + (back ? -1 : 1)) % count + count) % count);
        }
        return 0;
    case VK_LEFT:
    case VK_UP:
        if ((vk == VK_LEFT) != vertical)
            UserFocus(hwnd, std::max(0, from - 1));
        return 0;
    case VK_RIGHT:
    case VK_DOWN:
        if ((vk == VK_RIGHT) != vertical)
            UserFocus(hwnd, std::min(count - 1, from + 1));
        return 0;
    case VK_HOME:
        UserFocus(hwnd, 0);
        return 0;
    case VK_END:
        UserFocus(hwnd, count - 1);
        return 0;
    case VK_SPACE:
    case VK_RETURN:
        if ((StyleOf(hwnd) & TCS_BUTTONS) != 0)
            UserSelect(hwnd, from);
        return 0;
    default:
        return DefWindowProcA(hwnd, WM_KEYDOWN, vk, lParam);
    }
}

LRESULT Handle(HWND hwnd, Tabs& t, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(t.items.size());
    case TCM_INSERTITEMA:
    {
        const auto* in = reinterpret_cast<const TCITEMA*>(lParam);
        const int at = static_cast<int>(wParam);
        if (in == nullptr || at < 0)
            return -1;
        const int i = std::min(at, static_cast<int>(t.items.size()));
        TabItem item;
        CopyItemIn(item, *in);
        t.items.insert(t.items.begin() + i, item);
        if (t.items.size() == 1)
        {
            // The first tab is the selected one, as at home.
            t.cur = 0;
            t.focus = 0;
        }
        else
        {
            if (t.cur >= i)
                ++t.cur;
            if (t.focus >= i)
                ++t.focus;
        }
        NotifyChange(hwnd, Change::State);
        return i;
    }
    case TCM_DELETEITEM:
    {
        if (!Valid(t, wParam))
            return FALSE;
        const int i = static_cast<int>(wParam);
        t.items.erase(t.items.begin() + i);
        if (t.cur == i)
            t.cur = -1;
        else if (t.cur > i)
            --t.cur;
        if (t.focus == i)
            t.focus = -1;
        else if (t.focus > i)
            --t.focus;
        NotifyChange(hwnd, Change::State);
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        t.items.clear();
        t.cur = -1;
        t.focus = -1;
        NotifyChange(hwnd, Change::State);
        return TRUE;
    case TCM_GETITEMA:
    {
        auto* out = reinterpret_cast<TCITEMA*>(lParam);
        if (out == nullptr || !Valid(t, wParam))
            return FALSE;
        CopyItemOut(t.items[wParam], *out);
        return TRUE;
    }
    case TCM_SETITEMA:
    {
        const auto* in = reinterpret_cast<const TCITEMA*>(lParam);
        if (in == nullptr || !Valid(t, wParam))
            return FALSE;
        CopyItemIn(t.items[wParam], *in);
        NotifyChange(hwnd, Change::State);
        return TRUE;
    }
    case TCM_GETCURSEL:
        return t.cur;
    case TCM_SETCURSEL:
    {
        const int i = static_cast<int>(wParam);
        if (i < -1 || i >= static_cast<int>(t.items.size()))
            return -1;
        const int old = t.cur;
        if (i != old)
        {
            t.cur = i;
            t.focus = i;
            NotifyChange(hwnd, Change::State);
        }
        BringIntoView(hwnd, i);
        return old;
    }
    case TCM_GETCURFOCUS:
        return t.focus;
    case TCM_SETCURFOCUS:
    {
        const int i = static_cast<int>(wParam);
        if (i < 0)
        {
            t.focus = -1;
            if (t.cur != -1)
            {
                t.cur = -1;
                NotifyChange(hwnd, Change::State);
                SendSimpleNotify(hwnd, TCN_SELCHANGE);
            }
            return 0;
        }
        UserFocus(hwnd, i);
        return 0;
    }
    case TCM_GETITEMRECT:
    {
        auto* out = reinterpret_cast<RECT*>(lParam);
        if (out == nullptr || !Valid(t, wParam))
            return FALSE;
        *out = Layout(hwnd, t, nullptr)[wParam];
        return TRUE;
    }
    case TCM_ADJUSTRECT:
    {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        if (rc == nullptr)
            return 0;
        int rows = 0;
        Layout(hwnd, t, &rows);
        const int tabs = kTabsTop + std::max(1, rows) * TabHeight(t);
        const bool bottom = (StyleOf(hwnd) & TCS_BOTTOM) != 0;
        const int sign = wParam != 0 ? -1 : 1;
        rc->left += sign * kFrame;
        rc->right -= sign * kFrame;
        rc->top += sign * (kFrame + (bottom ? 0 : tabs));
        rc->bottom -= sign * (kFrame + (bottom ? tabs : 0));
        return 0;
    }
    case TCM_HITTEST:
    {
        auto* hit = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (hit == nullptr)
            return -1;
        return HitTest(hwnd, t, hit->pt, &hit->flags);
    }
    case TCM_SETITEMSIZE:
    {
        const LRESULT old = MAKELONG(t.fixedWidth, t.fixedHeight > 0 ? t.fixedHeight : TabHeight(t));
        t.fixedWidth = static_cast<short>(LOWORD(lParam));
        t.fixedHeight = static_cast<short>(HIWORD(lParam));
        NotifyChange(hwnd, Change::State);
        return old;
    }
    case TCM_SETPADDING:
        t.padX = static_cast<short>(LOWORD(lParam));
        t.padY = static_cast<short>(HIWORD(lParam));
        NotifyChange(hwnd, Change::State);
        return 0;
    case TCM_GETROWCOUNT:
    {
        int rows = 0;
        Layout(hwnd, t, &rows);
        return rows;
    }
    case TCM_SETMINTABWIDTH:
    {
        const int old = t.minWidth;
        t.minWidth = static_cast<int>(lParam);
        return old;
    }
    case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(t.images);
    case TCM_SETIMAGELIST:
    {
        HIMAGELIST old = t.images;
        t.images = reinterpret_cast<HIMAGELIST>(lParam);
        NotifyChange(hwnd, Change::State);
        return reinterpret_cast<LRESULT>(old);
    }
    case TCM_REMOVEIMAGE:
    {
        const int image = static_cast<int>(wParam);
        if (t.images != nullptr)
            ImageList_Remove(t.images, image);
        for (TabItem& item : t.items)
        {
            if (item.image == image)
                item.image = -1;
            else if (item.image > image)
                --item.image;
        }
        NotifyChange(hwnd, Change::State);
        return 0;
    }
    case TCM_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(t.tooltips);
    case TCM_SETTOOLTIPS:
        t.tooltips = reinterpret_cast<HWND>(wParam);
        return 0;
    case TCM_DESELECTALL:
        for (std::size_t i = 0; i < t.items.size(); ++i)
            if (wParam == 0 || static_cast<int>(i) != t.focus)
                t.items[i].state &= ~TCIS_BUTTONPRESSED;
        NotifyChange(hwnd, Change::State);
        return 0;
    case TCM_HIGHLIGHTITEM:
    {
        if (!Valid(t, wParam))
            return FALSE;
        DWORD& state = t.items[wParam].state;
        state = LOWORD(lParam) != 0 ? (state | TCIS_HIGHLIGHTED) : (state & ~TCIS_HIGHLIGHTED);
        NotifyChange(hwnd, Change::State);
        return TRUE;
    }
    case TCM_SETEXTENDEDSTYLE:
        return SetMaskedStyle(t.exStyle, wParam, lParam);
    case TCM_GETEXTENDEDSTYLE:
        return t.exStyle;
    case TCM_SETITEMEXTRA:
        return FALSE;
    case WM_SETFONT:
        t.font.Set(reinterpret_cast<HFONT>(wParam));
        NotifyChange(hwnd, Change::State);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(t.font.font);
    case WM_GETDLGCODE:
    {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        const auto* m = reinterpret_cast<const MSG*>(lParam);
        if (m != nullptr && m->message == WM_KEYDOWN && m->wParam == VK_TAB && KeyDown(VK_CONTROL))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_LBUTTONDOWN:
    {
        const int i = HitTest(hwnd, t, PointArg(lParam), nullptr);
        if (i < 0)
            return 0;
        if ((StyleOf(hwnd) & TCS_FOCUSNEVER) == 0)
            SetFocus(hwnd);
        UserSelect(hwnd, i);
        return 0;
    }
    case WM_LBUTTONUP:
        SendSimpleNotify(hwnd, NM_CLICK);
        return 0;
    case WM_RBUTTONUP:
        if (SendSimpleNotify(hwnd, NM_RCLICK) == 0 && IsWindow(hwnd))
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        return 0;
    case WM_KEYDOWN:
        return Key(hwnd, wParam, lParam);
    case WM_SIZE:
        NotifyChange(hwnd, Change::State);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_HSCROLL:
        // The arrows moved: their position is the first tab shown.
        if (reinterpret_cast<HWND>(lParam) == t.arrows && t.arrows != nullptr && LOWORD(wParam) == SB_THUMBPOSITION)
        {
            const int first = std::max(0, static_cast<int>(static_cast<short>(HIWORD(wParam))));
            if (first != t.first)
            {
                t.first = first;
                NotifyChange(hwnd, Change::State);
            }
        }
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// The messages after which the strip may fit otherwise: its arrows are
// placed anew.
bool ChangesTheStrip(UINT msg)
{
    switch (msg)
    {
    case TCM_INSERTITEMA:
    case TCM_DELETEITEM:
    case TCM_DELETEALLITEMS:
    case TCM_SETITEMA:
    case TCM_SETITEMSIZE:
    case TCM_SETPADDING:
    case TCM_SETMINTABWIDTH:
    case TCM_SETIMAGELIST:
    case TCM_REMOVEIMAGE:
    case WM_SETFONT:
    case WM_SIZE:
    case WM_STYLECHANGED:
    case WM_HSCROLL:
        return true;
    default:
        return false;
    }
}

} // namespace

LRESULT CALLBACK TabProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const LRESULT r =
        RunProc<Tabs>(hwnd, msg, wParam, lParam, [&](Tabs& t) { return Handle(hwnd, t, msg, wParam, lParam); });
    if (ChangesTheStrip(msg))
        SyncArrows(hwnd);
    return r;
}

} // namespace win32ui::comctl
