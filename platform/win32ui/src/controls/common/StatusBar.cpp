// The status bar: parts with a text each (the first is the window text),
// or one simple part, along the bottom of its parent; it takes its place
// when it is made and whenever it is sized, as at home.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "controls/common/CommonSupport.h"

namespace win32ui::comctl
{
namespace
{

constexpr int kMaxParts = 256;
constexpr int kBorderX = 0;
constexpr int kBorderY = 2;
constexpr int kBetween = 2;
constexpr int kTextPadY = 7; // above and below the text, with the borders

struct Part
{
    int right = -1;
    std::string text;
    WORD type = 0;
    LPARAM data = 0; // an owner-drawn part's data
    HICON icon = nullptr;
    std::string tip;
};

struct StatusBar
{
    std::vector<Part> parts{Part{}};
    Part simplePart;
    bool simple = false;
    int minHeight = 0;
    COLORREF bk = CLR_DEFAULT;
    FontSlot font;
    bool placing = false;
};

int Height(const StatusBar& sb)
{
    return std::max(sb.minHeight, sb.font.metrics.height + kTextPadY + 2 * kBorderY);
}

// Along the parent's bottom (or top with CCS_TOP), across its width.
void Place(HWND hwnd)
{
    StatusBar* sb = StateOf<StatusBar>(hwnd);
    const DWORD style = StyleOf(hwnd);
    if (sb == nullptr || sb->placing || (style & CCS_NORESIZE) != 0)
        return;
    HWND parent = GetParent(hwnd);
    if (parent == nullptr)
        return;
    sb->placing = true;
    RECT pr{};
    GetClientRect(parent, &pr);
    const int h = Height(*sb);
    const bool top = (style & CCS_BOTTOM) == CCS_TOP;
    RECT own{};
    GetWindowRect(hwnd, &own);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&own), 2);
    int x = 0;
    int y = top ? 0 : pr.bottom - h;
    int w = pr.right - pr.left;
    if ((style & CCS_NOPARENTALIGN) != 0)
    {
        x = own.left;
        y = own.top;
        w = own.right - own.left;
    }
    SetWindowPos(hwnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    if (StatusBar* now = StateOf<StatusBar>(hwnd))
        now->placing = false;
}

RECT PartRect(HWND hwnd, const StatusBar& sb, int i)
{
    const SIZE client = ClientSize(hwnd);
    if (sb.simple)
        return RECT{kBorderX, kBorderY, client.cx - kBorderX, client.cy - kBorderY};
    int left = kBorderX;
    for (int n = 0; n < i; ++n)
    {
        const int right = sb.parts[static_cast<std::size_t>(n)].right;
        left = (right < 0 ? client.cx : right) + kBetween;
    }
    const int right = sb.parts[static_cast<std::size_t>(i)].right;
    return RECT{left, kBorderY, right < 0 ? client.cx - kBorderX : right, client.cy - kBorderY};
}

Part* PartOf(StatusBar& sb, int index)
{
    if (index == SB_SIMPLEID)
        return &sb.simplePart;
    if (index < 0 || index >= static_cast<int>(sb.parts.size()))
        return nullptr;
    return &sb.parts[static_cast<std::size_t>(index)];
}

int PartAt(HWND hwnd, const StatusBar& sb, POINT pt)
{
    if (sb.simple)
        return SB_SIMPLEID;
    for (std::size_t i = 0; i < sb.parts.size(); ++i)
        if (InRect(PartRect(hwnd, sb, static_cast<int>(i)), pt))
            return static_cast<int>(i);
    return -1;
}

LRESULT Mouse(HWND hwnd, StatusBar& sb, UINT code, LPARAM lParam)
{
    NMMOUSE nm{};
    const int part = PartAt(hwnd, sb, PointArg(lParam));
    nm.dwItemSpec = static_cast<DWORD_PTR>(static_cast<INT_PTR>(part));
    nm.pt = PointArg(lParam);
    return SendNotify(hwnd, code, &nm.hdr);
}

LRESULT Handle(HWND hwnd, StatusBar& sb, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_CREATE:
    {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (cs != nullptr && cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName))
            sb.parts.front().text = cs->lpszName;
        Place(hwnd);
        return 0;
    }
    case WM_SIZE:
        Place(hwnd);
        NotifyChange(hwnd, Change::State);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_SETTEXT:
    {
        const LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        if (StatusBar* now = StateOf<StatusBar>(hwnd))
        {
            now->parts.front().text = TextArg(reinterpret_cast<const char*>(lParam));
            NotifyChange(hwnd, Change::State);
        }
        return r;
    }
    case WM_SETFONT:
        sb.font.Set(reinterpret_cast<HFONT>(wParam));
        Place(hwnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(sb.font.font);
    case SB_SETPARTS:
    {
        const int n = static_cast<int>(wParam);
        const auto* edges = reinterpret_cast<const int*>(lParam);
        if (n <= 0 || n > kMaxParts || edges == nullptr)
            return FALSE;
        sb.parts.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            sb.parts[static_cast<std::size_t>(i)].right = edges[i];
        NotifyChange(hwnd, Change::State);
        return TRUE;
    }
    case SB_GETPARTS:
    {
        auto* edges = reinterpret_cast<int*>(lParam);
        if (edges != nullptr)
            for (std::size_t i = 0; i < sb.parts.size() && i < wParam; ++i)
                edges[i] = sb.parts[i].right;
        return static_cast<LRESULT>(sb.parts.size());
    }
    case SB_SETTEXTA:
    {
        Part* part = PartOf(sb, LOBYTE(LOWORD(wParam)));
        if (part == nullptr)
            return FALSE;
        part->type = static_cast<WORD>(LOWORD(wParam) & 0xFF00);
        if ((part->type & SBT_OWNERDRAW) != 0)
        {
            part->data = lParam;
            part->text.clear();
        }
        else
            part->text = TextArg(reinterpret_cast<const char*>(lParam));
        if (part == &sb.parts.front())
            StoreWindowText(hwnd, part->text);
        NotifyChange(hwnd, Change::State);
        return TRUE;
    }
    case SB_GETTEXTA:
    case SB_GETTEXTLENGTHA:
    {
        Part* part = PartOf(sb, static_cast<int>(wParam));
        if (part == nullptr)
            return 0;
        if ((part->type & SBT_OWNERDRAW) != 0)
            return part->data;
        if (msg == SB_GETTEXTA && lParam != 0)
        {
            char* out = reinterpret_cast<char*>(lParam);
            std::memcpy(out, part->text.c_str(), part->text.size() + 1);
        }
        return MAKELONG(static_cast<WORD>(part->text.size()), part->type);
    }
    case SB_SETMINHEIGHT:
        sb.minHeight = static_cast<int>(wParam);
        Place(hwnd);
        return 0;
    case SB_SIMPLE:
    {
        const bool simple = wParam != 0;
        if (simple != sb.simple)
        {
            sb.simple = simple;
            NotifyChange(hwnd, Change::State);
            SendSimpleNotify(hwnd, SBN_SIMPLEMODECHANGE);
        }
        return 0;
    }
    case SB_ISSIMPLE:
        return sb.simple ? TRUE : FALSE;
    case SB_GETRECT:
    {
        auto* out = reinterpret_cast<RECT*>(lParam);
        const int i = static_cast<int>(wParam);
        if (out == nullptr || (!sb.simple && (i < 0 || i >= static_cast<int>(sb.parts.size()))))
            return FALSE;
        *out = PartRect(hwnd, sb, sb.simple ? 0 : i);
        return TRUE;
    }
    case SB_GETBORDERS:
    {
        auto* out = reinterpret_cast<int*>(lParam);
        if (out == nullptr)
            return FALSE;
        out[0] = kBorderX;
        out[1] = kBorderY;
        out[2] = kBetween;
        return TRUE;
    }
    case SB_SETICON:
    {
        Part* part = PartOf(sb, static_cast<int>(wParam) == -1 ? SB_SIMPLEID : static_cast<int>(wParam));
        if (part == nullptr)
            return FALSE;
        part->icon = reinterpret_cast<HICON>(lParam);
        NotifyChange(hwnd, Change::State);
        return TRUE;
    }
    case SB_GETICON:
    {
        Part* part = PartOf(sb, static_cast<int>(wParam) == -1 ? SB_SIMPLEID : static_cast<int>(wParam));
        return part != nullptr ? reinterpret_cast<LRESULT>(part->icon) : 0;
    }
    case SB_SETTIPTEXTA:
    {
        Part* part = PartOf(sb, static_cast<int>(wParam));
        if (part != nullptr)
            part->tip = TextArg(reinterpret_cast<const char*>(lParam));
        return 0;
    }
    case SB_GETTIPTEXTA:
    {
        Part* part = PartOf(sb, LOWORD(wParam));
        if (part != nullptr)
            CopyOut(part->tip, reinterpret_cast<char*>(lParam), HIWORD(wParam));
        return 0;
    }
    case SB_SETBKCOLOR:
    {
        const COLORREF old = sb.bk;
        sb.bk = static_cast<COLORREF>(lParam);
        NotifyChange(hwnd, Change::State);
        return old;
    }
    case WM_LBUTTONUP:
        Mouse(hwnd, sb, NM_CLICK, lParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        Mouse(hwnd, sb, NM_DBLCLK, lParam);
        return 0;
    case WM_RBUTTONUP:
        Mouse(hwnd, sb, NM_RCLICK, lParam);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK StatusBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunProc<StatusBar>(hwnd, msg, wParam, lParam,
                              [&](StatusBar& sb) { return Handle(hwnd, sb, msg, wParam, lParam); });
}

} // namespace win32ui::comctl

HWND CreateStatusWindowA(LONG style, LPCSTR text, HWND parent, UINT id)
{
    return CreateWindowExA(0, STATUSCLASSNAMEA, text, static_cast<DWORD>(style), -100, -100, 10, 10, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}
