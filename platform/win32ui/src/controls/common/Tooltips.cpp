// The tooltip control: tools (a window, or a rectangle of one) with a text,
// given as it stands, as a string-table id or asked of the tool's window
// when needed (TTN_GETDISPINFOA). A tip shows after the mouse rested on a
// tool (relayed by TTF_SUBCLASS or TTM_RELAYEVENT) and hides after the
// auto-pop delay; a tracking tip shows and hides by TTM_TRACKACTIVATE and
// moves by TTM_TRACKPOSITION. Showing is the tooltip window's visible flag,
// its window text is the text shown, and its size is the bubble's on the
// fixed metrics.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "controls/common/CommonSupport.h"

namespace win32ui::comctl
{
namespace
{

constexpr UINT kInitialTimer = 1;
constexpr UINT kAutoPopTimer = 2;
// Around the text of a plain tip: the margin inside the border, the border.
constexpr int kTipPad = 3;
// Around the text of a balloon, and the stem below it that points at the
// tool.
constexpr int kBalloonPad = 8;
constexpr int kBalloonStem = 13;
// A hover tip shows this far below the cursor (the cursor's own height).
constexpr int kCursorHeight = 20;
// The buffer TTM_GETTEXTA assumes when the caller names no size, as the
// older layouts did.
constexpr int kLegacyTextSize = 80;

struct Tool
{
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE hinst = nullptr;
    bool callback = false;
    UINT resourceId = 0; // text from the string table of hinst when not 0
    std::string text;
    LPARAM lParam = 0;
};

struct Tooltip
{
    std::vector<Tool> tools;
    bool active = true;
    int maxWidth = -1;
    int initialMs = -1; // -1: from the double-click time
    int autoPopMs = -1;
    int reshowMs = -1;
    RECT margin{};
    COLORREF bkColor = RGB(255, 255, 225);
    COLORREF textColor = RGB(0, 0, 0);
    std::string title;
    UINT titleIcon = 0;
    FontSlot font;
    // The hover tip: the tool waiting for its initial delay, the one shown.
    int pending = -1;
    int shown = -1;
    POINT cursor{};
    // The tracking tip.
    bool tracking = false;
    int trackTool = -1;
    POINT trackPos{};
};

int DelayOf(const Tooltip& t, int which)
{
    const int base = static_cast<int>(GetDoubleClickTime());
    switch (which)
    {
    case TTDT_INITIAL:
        return t.initialMs >= 0 ? t.initialMs : base;
    case TTDT_AUTOPOP:
        return t.autoPopMs >= 0 ? t.autoPopMs : base * 10;
    case TTDT_RESHOW:
        return t.reshowMs >= 0 ? t.reshowMs : base / 5;
    default:
        return 0;
    }
}

int FindTool(const Tooltip& t, HWND hwnd, UINT_PTR id)
{
    for (std::size_t i = 0; i < t.tools.size(); ++i)
        if (t.tools[i].hwnd == hwnd && t.tools[i].id == id)
            return static_cast<int>(i);
    return -1;
}

int FindTool(const Tooltip& t, const TOOLINFOA* ti)
{
    if (ti == nullptr || ti->cbSize < TTTOOLINFOA_V1_SIZE)
        return -1;
    return FindTool(t, ti->hwnd, ti->uId);
}

// The window a tool's mouse messages arrive at.
HWND TargetOf(const Tool& tool)
{
    return (tool.flags & TTF_IDISHWND) != 0 ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
}

void SetText(Tool& tool, HINSTANCE hinst, LPSTR text)
{
    tool.callback = false;
    tool.resourceId = 0;
    tool.text.clear();
    if (text == LPSTR_TEXTCALLBACKA)
        tool.callback = true;
    else if (text != nullptr && IS_INTRESOURCE(text))
        tool.resourceId = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text));
    else if (text != nullptr)
        tool.text = text;
    tool.hinst = hinst;
}

void CopyIn(Tool& tool, const TOOLINFOA& ti)
{
    tool.flags = ti.uFlags;
    tool.hwnd = ti.hwnd;
    tool.id = ti.uId;
    tool.rect = ti.rect;
    SetText(tool, ti.hinst, ti.lpszText);
    tool.lParam = ti.cbSize >= TTTOOLINFOA_V2_SIZE ? ti.lParam : 0;
}

void CopyOutInfo(const Tool& tool, TOOLINFOA& ti)
{
    ti.uFlags = tool.flags;
    ti.hwnd = tool.hwnd;
    ti.uId = tool.id;
    ti.rect = tool.rect;
    ti.hinst = tool.hinst;
    if (tool.callback)
        ti.lpszText = LPSTR_TEXTCALLBACKA;
    else if (tool.resourceId != 0)
        ti.lpszText = MAKEINTRESOURCEA(tool.resourceId);
    else if (ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACKA && !IS_INTRESOURCE(ti.lpszText))
        CopyOut(tool.text, ti.lpszText, kLegacyTextSize);
    if (ti.cbSize >= TTTOOLINFOA_V2_SIZE)
        ti.lParam = tool.lParam;
}

std::string LoadText(HINSTANCE hinst, UINT id)
{
    char buf[1024] = {};
    const int n = LoadStringA(hinst, id, buf, sizeof(buf));
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// The text of tool i; a callback tool asks its window. The tooltip may be
// gone when the answer comes: the caller checks its state again.
std::string TextOf(HWND hwnd, int i)
{
    Tooltip* t = StateOf<Tooltip>(hwnd);
    if (t == nullptr || i < 0 || i >= static_cast<int>(t->tools.size()))
        return {};
    const Tool tool = t->tools[static_cast<std::size_t>(i)];
    if (tool.resourceId != 0)
        return LoadText(tool.hinst, tool.resourceId);
    if (!tool.callback)
        return tool.text;
    NMTTDISPINFOA di{};
    di.hdr.hwndFrom = hwnd;
    di.hdr.idFrom = tool.id;
    di.hdr.code = TTN_GETDISPINFOA;
    di.lpszText = di.szText;
    di.uFlags = tool.flags;
    di.lParam = tool.lParam;
    if (tool.hwnd != nullptr)
        SendMessageA(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&di));
    std::string text;
    if (di.lpszText == LPSTR_TEXTCALLBACKA || di.lpszText == nullptr)
        text.clear();
    else if (IS_INTRESOURCE(di.lpszText))
        text = di.hinst != nullptr ? LoadText(di.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(di.lpszText)))
                                   : std::string();
    else if (di.lpszText == di.szText)
        text.assign(di.szText, strnlen(di.szText, sizeof(di.szText)));
    else
        text = di.lpszText;
    if ((di.uFlags & TTF_DI_SETITEM) != 0)
    {
        t = StateOf<Tooltip>(hwnd);
        if (t != nullptr)
        {
            const int j = FindTool(*t, tool.hwnd, tool.id);
            if (j >= 0)
            {
                t->tools[static_cast<std::size_t>(j)].callback = false;
                t->tools[static_cast<std::size_t>(j)].text = text;
            }
        }
    }
    return text;
}

// The text as drawn: without TTS_NOPREFIX an ampersand marks the next
// character and a doubled one stands for itself.
std::string Displayed(HWND hwnd, const std::string& text)
{
    if ((StyleOf(hwnd) & TTS_NOPREFIX) != 0)
        return text;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '&')
        {
            if (i + 1 < text.size() && text[i + 1] == '&')
            {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

// The lines of the text: one unless a maximum width is set, which breaks at
// line ends and wraps at spaces.
std::vector<std::string> LinesOf(const Tooltip& t, const std::string& text)
{
    std::vector<std::string> lines;
    if (t.maxWidth < 0)
    {
        lines.push_back(text);
        return lines;
    }
    const int perLine = std::max(1, t.maxWidth / std::max(1, t.font.metrics.aveCharWidth));
    std::size_t start = 0;
    while (start <= text.size())
    {
        std::size_t end = text.find('\n', start);
        std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!para.empty() && para.back() == '\r')
            para.pop_back();
        while (static_cast<int>(para.size()) > perLine)
        {
            std::size_t cut = para.rfind(' ', static_cast<std::size_t>(perLine));
            if (cut == std::string::npos || cut == 0)
                cut = static_cast<std::size_t>(perLine);
            lines.push_back(para.substr(0, cut));
            para.erase(0, para[cut] == ' ' ? cut + 1 : cut);
        }
        lines.push_back(para);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

SIZE BubbleSize(HWND hwnd, const Tooltip& t, const std::string& text)
{
    const std::vector<std::string> lines = LinesOf(t, Displayed(hwnd, text));
    int width = 0;
    for (const auto& line : lines)
        width = std::max(width, TextWidthOf(t.font, line));
    int height = static_cast<int>(lines.size()) * t.font.metrics.height;
    if (!t.title.empty())
    {
        width = std::max(width, TextWidthOf(t.font, t.title));
        height += t.font.metrics.height + 2;
    }
    width += t.margin.left + t.margin.right;
    height += t.margin.top + t.margin.bottom;
    if ((StyleOf(hwnd) & TTS_BALLOON) != 0)
        return SIZE{width + 2 * kBalloonPad, height + 2 * kBalloonPad + kBalloonStem};
    return SIZE{width + 2 * kTipPad, height + 2 * kTipPad};
}

LRESULT NotifyTool(HWND hwnd, const Tool& tool, UINT code)
{
    NMHDR hdr{hwnd, tool.id, code};
    if (tool.hwnd == nullptr)
        return 0;
    return SendMessageA(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&hdr));
}

// Shows tool i's tip with its top-left corner at `at` (screen): the window
// text becomes the tip's text and the window the bubble's size. False when
// the text is empty (nothing shows, as at home).
bool ShowTip(HWND hwnd, int i, POINT at, bool centre)
{
    const std::string text = TextOf(hwnd, i);
    Tooltip* t = StateOf<Tooltip>(hwnd);
    if (t == nullptr || i < 0 || i >= static_cast<int>(t->tools.size()) || text.empty())
        return false;
    const SIZE size = BubbleSize(hwnd, *t, text);
    if (centre)
        at.x -= size.cx / 2;
    StoreWindowText(hwnd, text);
    const Tool tool = t->tools[static_cast<std::size_t>(i)];
    // The tip is placed before TTN_SHOW: a receiver may move it (and then
    // answers non-zero).
    SetWindowPos(hwnd, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE);
    NotifyTool(hwnd, tool, TTN_SHOW);
    if (IsWindow(hwnd))
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    return IsWindow(hwnd);
}

void HideWindowOf(HWND hwnd, int tool)
{
    Tooltip* t = StateOf<Tooltip>(hwnd);
    if (t == nullptr)
        return;
    ShowWindow(hwnd, SW_HIDE);
    if (tool >= 0 && tool < static_cast<int>(t->tools.size()))
        NotifyTool(hwnd, t->tools[static_cast<std::size_t>(tool)], TTN_POP);
}

void HideHover(HWND hwnd)
{
    Tooltip* t = StateOf<Tooltip>(hwnd);
    if (t == nullptr)
        return;
    KillTimer(hwnd, kInitialTimer);
    KillTimer(hwnd, kAutoPopTimer);
    t->pending = -1;
    const int shown = t->shown;
    t->shown = -1;
    if (shown >= 0 && !t->tracking)
        HideWindowOf(hwnd, shown);
}

void HideTrack(HWND hwnd)
{
    Tooltip* t = StateOf<Tooltip>(hwnd);
    if (t == nullptr || !t->tracking)
        return;
    const int tool = t->trackTool;
    t->tracking = false;
    t->trackTool = -1;
    HideWindowOf(hwnd, tool);
}

POINT TrackCorner(const Tooltip& t)
{
    return t.trackPos;
}

void ShowTrack(HWND hwnd)
{
    Tooltip* t = StateOf<Tooltip>(hwnd);
    if (t == nullptr || !t->tracking || t->trackTool < 0)
        return;
    const Tool& tool = t->tools[static_cast<std::size_t>(t->trackTool)];
    // TTF_ABSOLUTE puts the corner at the point itself; otherwise a centred
    // tip is centred on it.
    const bool centre = (tool.flags & TTF_CENTERTIP) != 0 && (tool.flags & TTF_ABSOLUTE) == 0;
    ShowTip(hwnd, t->trackTool, TrackCorner(*t), centre);
}

// The tool under a point of a window's client area. Tracking tools
// (TTF_TRACK) show only when told to, never under the mouse.
int ToolAt(const Tooltip& t, HWND hwnd, POINT pt)
{
    for (std::size_t i = 0; i < t.tools.size(); ++i)
    {
        const Tool& tool = t.tools[i];
        if ((tool.flags & TTF_TRACK) != 0)
            continue;
        if ((tool.flags & TTF_IDISHWND) != 0)
        {
            if (reinterpret_cast<HWND>(tool.id) == hwnd)
                return static_cast<int>(i);
        }
        else if (tool.hwnd == hwnd && InRect(tool.rect, pt))
            return static_cast<int>(i);
    }
    return -1;
}

bool MayShow(HWND hwnd, HWND target)
{
    Tooltip* t = StateOf<Tooltip>(hwnd);
    if (t == nullptr || !t->active)
        return false;
    if ((StyleOf(hwnd) & TTS_ALWAYSTIP) != 0)
        return true;
    HWND active = GetActiveWindow();
    return active != nullptr && active == GetAncestor(target, GA_ROOT);
}

void Relay(HWND hwnd, const MSG& m)
{
    Tooltip* t = StateOf<Tooltip>(hwnd);
    if (t == nullptr)
        return;
    switch (m.message)
    {
    case WM_MOUSEMOVE:
    {
        const POINT pt = PointArg(m.lParam);
        const int tool = MayShow(hwnd, m.hwnd) ? ToolAt(*t, m.hwnd, pt) : -1;
        POINT screen = pt;
        ClientToScreen(m.hwnd, &screen);
        t->cursor = screen;
        if (tool < 0)
        {
            HideHover(hwnd);
            return;
        }
        if (tool == t->shown || tool == t->pending)
            return;
        const bool wasShowing = t->shown >= 0;
        HideHover(hwnd);
        t = StateOf<Tooltip>(hwnd);
        if (t == nullptr)
            return;
        t->pending = tool;
        SetTimer(hwnd, kInitialTimer, static_cast<UINT>(DelayOf(*t, wasShowing ? TTDT_RESHOW : TTDT_INITIAL)), nullptr);
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSELEAVE:
        HideHover(hwnd);
        return;
    default:
        return;
    }
}

void ShowPending(HWND hwnd)
{
    KillTimer(hwnd, kInitialTimer);
    Tooltip* t = StateOf<Tooltip>(hwnd);
    if (t == nullptr || t->pending < 0)
        return;
    const int i = t->pending;
    t->pending = -1;
    if (t->tracking)
        return; // a tracking tip owns the window
    const Tool tool = t->tools[static_cast<std::size_t>(i)];
    POINT at{t->cursor.x, t->cursor.y + kCursorHeight};
    bool centre = false;
    if ((tool.flags & TTF_CENTERTIP) != 0)
    {
        RECT rc{};
        if ((tool.flags & TTF_IDISHWND) != 0)
            GetWindowRect(reinterpret_cast<HWND>(tool.id), &rc);
        else
        {
            rc = tool.rect;
            MapWindowPoints(tool.hwnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
        }
        at = POINT{(rc.left + rc.right) / 2, rc.bottom};
        centre = true;
    }
    if (!ShowTip(hwnd, i, at, centre))
        return;
    t = StateOf<Tooltip>(hwnd);
    if (t == nullptr)
        return;
    t->shown = i;
    SetTimer(hwnd, kAutoPopTimer, static_cast<UINT>(DelayOf(*t, TTDT_AUTOPOP)), nullptr);
}

// The mouse messages of a TTF_SUBCLASS tool's window, relayed.
LRESULT CALLBACK ToolWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    HWND tooltip = reinterpret_cast<HWND>(id);
    switch (msg)
    {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSELEAVE:
        if (IsWindow(tooltip))
        {
            MSG m{hwnd, msg, wParam, lParam, 0, {}};
            SendMessageA(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, ToolWindowProc, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

void Unsubclass(HWND hwnd, const Tooltip& t, const Tool& gone)
{
    if ((gone.flags & TTF_SUBCLASS) == 0)
        return;
    const HWND target = TargetOf(gone);
    for (const Tool& other : t.tools)
        if ((other.flags & TTF_SUBCLASS) != 0 && TargetOf(other) == target)
            return;
    if (IsWindow(target))
        RemoveWindowSubclass(target, ToolWindowProc, reinterpret_cast<UINT_PTR>(hwnd));
}

// Keeps the shown and tracked indices right when tool i goes.
void ForgetIndex(int& index, int i)
{
    if (index == i)
        index = -1;
    else if (index > i)
        --index;
}

void Refresh(HWND hwnd, int i)
{
    Tooltip* t = StateOf<Tooltip>(hwnd);
    if (t == nullptr)
        return;
    if (t->tracking && t->trackTool == i)
        ShowTrack(hwnd);
    else if (t->shown == i && !t->tracking)
    {
        RECT rc{};
        GetWindowRect(hwnd, &rc);
        ShowTip(hwnd, i, POINT{rc.left, rc.top}, false);
    }
}

LRESULT Handle(HWND hwnd, Tooltip& t, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_NCDESTROY:
    {
        const std::vector<Tool> tools = t.tools;
        t.tools.clear();
        for (const Tool& tool : tools)
            if ((tool.flags & TTF_SUBCLASS) != 0 && IsWindow(TargetOf(tool)))
                RemoveWindowSubclass(TargetOf(tool), ToolWindowProc, reinterpret_cast<UINT_PTR>(hwnd));
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_SETFONT:
        t.font.Set(reinterpret_cast<HFONT>(wParam));
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(t.font.font);
    case WM_TIMER:
        if (wParam == kInitialTimer)
            ShowPending(hwnd);
        else if (wParam == kAutoPopTimer)
            HideHover(hwnd);
        else
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        return 0;
    case WM_NCHITTEST:
    {
        // A transparent tip lets the mouse through to what is under it.
        const int showing = t.tracking ? t.trackTool : t.shown;
        if (showing >= 0 && (t.tools[static_cast<std::size_t>(showing)].flags & TTF_TRANSPARENT) != 0)
            return HTTRANSPARENT;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case TTM_ACTIVATE:
        t.active = wParam != 0;
        if (!t.active)
        {
            HideHover(hwnd);
            HideTrack(hwnd);
        }
        return 0;
    case TTM_ADDTOOLA:
    {
        const auto* ti = reinterpret_cast<const TOOLINFOA*>(lParam);
        if (ti == nullptr || ti->cbSize < TTTOOLINFOA_V1_SIZE)
            return FALSE;
        Tool tool;
        CopyIn(tool, *ti);
        t.tools.push_back(tool);
        if ((tool.flags & TTF_SUBCLASS) != 0 && IsWindow(TargetOf(tool)))
            SetWindowSubclass(TargetOf(tool), ToolWindowProc, reinterpret_cast<UINT_PTR>(hwnd), 0);
        return TRUE;
    }
    case TTM_DELTOOLA:
    {
        const int i = FindTool(t, reinterpret_cast<const TOOLINFOA*>(lParam));
        if (i < 0)
            return 0;
        if (t.shown == i)
            HideHover(hwnd);
        if (t.tracking && t.trackTool == i)
            HideTrack(hwnd);
        Tooltip* now = StateOf<Tooltip>(hwnd);
        if (now == nullptr)
            return 0;
        const int j = FindTool(*now, reinterpret_cast<const TOOLINFOA*>(lParam));
        if (j < 0)
            return 0;
        const Tool gone = now->tools[static_cast<std::size_t>(j)];
        now->tools.erase(now->tools.begin() + j);
        ForgetIndex(now->shown, j);
        ForgetIndex(now->pending, j);
        ForgetIndex(now->trackTool, j);
        Unsubclass(hwnd, *now, gone);
        return 0;
    }
    case TTM_NEWTOOLRECTA:
    {
        const auto* ti = reinterpret_cast<const TOOLINFOA*>(lParam);
        const int i = FindTool(t, ti);
        if (i >= 0)
            t.tools[static_cast<std::size_t>(i)].rect = ti->rect;
        return 0;
    }
    case TTM_RELAYEVENT:
        if (lParam != 0)
            Relay(hwnd, *reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_GETTOOLINFOA:
    {
        auto* ti = reinterpret_cast<TOOLINFOA*>(lParam);
        const int i = FindTool(t, ti);
        if (i < 0)
            return FALSE;
        CopyOutInfo(t.tools[static_cast<std::size_t>(i)], *ti);
        return TRUE;
    }
    case TTM_SETTOOLINFOA:
    {
        const auto* ti = reinterpret_cast<const TOOLINFOA*>(lParam);
        const int i = FindTool(t, ti);
        if (i < 0)
            return 0;
        CopyIn(t.tools[static_cast<std::size_t>(i)], *ti);
        Refresh(hwnd, i);
        return 0;
    }
    case TTM_HITTESTA:
    {
        auto* hit = reinterpret_cast<TTHITTESTINFOA*>(lParam);
        if (hit == nullptr)
            return FALSE;
        const int i = ToolAt(t, hit->hwnd, hit->pt);
        if (i < 0)
            return FALSE;
        if (hit->ti.cbSize >= TTTOOLINFOA_V1_SIZE)
            CopyOutInfo(t.tools[static_cast<std::size_t>(i)], hit->ti);
        return TRUE;
    }
    case TTM_GETTEXTA:
    {
        auto* ti = reinterpret_cast<TOOLINFOA*>(lParam);
        const int i = FindTool(t, ti);
        if (i < 0 || ti->lpszText == nullptr || ti->lpszText == LPSTR_TEXTCALLBACKA || IS_INTRESOURCE(ti->lpszText))
            return 0;
        const int size = wParam != 0 ? static_cast<int>(wParam) : kLegacyTextSize;
        char* buffer = ti->lpszText;
        const std::string text = TextOf(hwnd, i);
        return CopyOut(text, buffer, size);
    }
    case TTM_UPDATETIPTEXTA:
    {
        const auto* ti = reinterpret_cast<const TOOLINFOA*>(lParam);
        const int i = FindTool(t, ti);
        if (i < 0)
            return 0;
        SetText(t.tools[static_cast<std::size_t>(i)], ti->hinst, ti->lpszText);
        Refresh(hwnd, i);
        return 0;
    }
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(t.tools.size());
    case TTM_ENUMTOOLSA:
    {
        auto* ti = reinterpret_cast<TOOLINFOA*>(lParam);
        if (ti == nullptr || ti->cbSize < TTTOOLINFOA_V1_SIZE || wParam >= t.tools.size())
            return FALSE;
        CopyOutInfo(t.tools[wParam], *ti);
        return TRUE;
    }
    case TTM_GETCURRENTTOOLA:
    {
        const int i = t.tracking ? t.trackTool : t.shown;
        if (i < 0)
            return FALSE;
        auto* ti = reinterpret_cast<TOOLINFOA*>(lParam);
        if (ti != nullptr && ti->cbSize >= TTTOOLINFOA_V1_SIZE)
            CopyOutInfo(t.tools[static_cast<std::size_t>(i)], *ti);
        return TRUE;
    }
    case TTM_WINDOWFROMPOINT:
        return lParam != 0 ? reinterpret_cast<LRESULT>(WindowFromPoint(*reinterpret_cast<const POINT*>(lParam))) : 0;
    case TTM_TRACKACTIVATE:
    {
        if (wParam == 0)
        {
            HideTrack(hwnd);
            return 0;
        }
        const int i = FindTool(t, reinterpret_cast<const TOOLINFOA*>(lParam));
        if (i < 0)
            return 0;
        if (t.tracking && t.trackTool == i)
            return 0;
        HideHover(hwnd);
        HideTrack(hwnd);
        Tooltip* now = StateOf<Tooltip>(hwnd);
        if (now == nullptr)
            return 0;
        const int j = FindTool(*now, reinterpret_cast<const TOOLINFOA*>(lParam));
        if (j < 0)
            return 0;
        now->tracking = true;
        now->trackTool = j;
        ShowTrack(hwnd);
        return 0;
    }
    case TTM_TRACKPOSITION:
        t.trackPos = PointArg(lParam);
        if (t.tracking)
            ShowTrack(hwnd);
        return 0;
    case TTM_SETTIPBKCOLOR:
        t.bkColor = static_cast<COLORREF>(wParam);
        NotifyChange(hwnd, Change::State);
        return 0;
    case TTM_SETTIPTEXTCOLOR:
        t.textColor = static_cast<COLORREF>(wParam);
        NotifyChange(hwnd, Change::State);
        return 0;
    case TTM_GETTIPBKCOLOR:
        return t.bkColor;
    case TTM_GETTIPTEXTCOLOR:
        return t.textColor;
    case TTM_SETDELAYTIME:
    {
        const int ms = static_cast<short>(LOWORD(lParam));
        switch (wParam)
        {
        case TTDT_AUTOMATIC:
            if (ms < 0)
                t.initialMs = t.autoPopMs = t.reshowMs = -1;
            else
            {
                t.initialMs = ms;
                t.autoPopMs = ms * 10;
                t.reshowMs = ms / 5;
            }
            break;
        case TTDT_INITIAL:
            t.initialMs = ms < 0 ? -1 : ms;
            break;
        case TTDT_AUTOPOP:
            t.autoPopMs = ms < 0 ? -1 : ms;
            break;
        case TTDT_RESHOW:
            t.reshowMs = ms < 0 ? -1 : ms;
            break;
        default:
            break;
        }
        return 0;
    }
    case TTM_GETDELAYTIME:
        return DelayOf(t, static_cast<int>(wParam));
    case TTM_SETMAXTIPWIDTH:
    {
        const int old = t.maxWidth;
        t.maxWidth = static_cast<int>(lParam);
        return old;
    }
    case TTM_GETMAXTIPWIDTH:
        return t.maxWidth;
    case TTM_SETMARGIN:
        if (lParam != 0)
            t.margin = *reinterpret_cast<const RECT*>(lParam);
        return 0;
    case TTM_GETMARGIN:
        if (lParam != 0)
            *reinterpret_cast<RECT*>(lParam) = t.margin;
        return 0;
    case TTM_POP:
        HideHover(hwnd);
        return 0;
    case TTM_UPDATE:
        NotifyChange(hwnd, Change::Redraw);
        return 0;
    case TTM_GETBUBBLESIZE:
    {
        const int i = FindTool(t, reinterpret_cast<const TOOLINFOA*>(lParam));
        if (i < 0)
            return 0;
        const std::string text = TextOf(hwnd, i);
        Tooltip* now = StateOf<Tooltip>(hwnd);
        if (now == nullptr)
            return 0;
        const SIZE size = BubbleSize(hwnd, *now, text);
        return MAKELONG(size.cx, size.cy);
    }
    case TTM_ADJUSTRECT:
    {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        if (rc == nullptr)
            return FALSE;
        const bool balloon = (StyleOf(hwnd) & TTS_BALLOON) != 0;
        const int pad = balloon ? kBalloonPad : kTipPad;
        const int sign = wParam != 0 ? 1 : -1;
        rc->left -= sign * (pad + t.margin.left);
        rc->top -= sign * (pad + t.margin.top);
        rc->right += sign * (pad + t.margin.right);
        rc->bottom += sign * (pad + t.margin.bottom + (balloon ? kBalloonStem : 0));
        return TRUE;
    }
    case TTM_SETTITLEA:
        t.titleIcon = static_cast<UINT>(wParam);
        t.title = TextArg(reinterpret_cast<const char*>(lParam));
        NotifyChange(hwnd, Change::State);
        return TRUE;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK TooltipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunProc<Tooltip>(hwnd, msg, wParam, lParam,
                            [&](Tooltip& t) { return Handle(hwnd, t, msg, wParam, lParam); });
}

} // namespace win32ui::comctl
