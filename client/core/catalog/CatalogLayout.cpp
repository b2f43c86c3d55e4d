// A catalog's windows laid out in their host, and the pane that scrolls an
// edit form or a filter bar taller than the room it is given.
#include "velcore/catalog/CatalogLayout.h"

#include "velcore/dialogs/WinApiHelper.h"

#include <commctrl.h>
#include <rowvane.h>
#include <rowvane/ListView.h>

#include <algorithm>
#include <map>

namespace velcore
{
namespace
{

constexpr int kLineStep = 20;
constexpr int kWheelLines = 3;
// The room kept between a control brought into view and the pane's edge.
constexpr int kFocusMargin = 4;
constexpr const char* kOwnWidthProperty = "VelcoreOwnWidth";
constexpr const char* kLeastHeightProperty = "VelcoreLeastHeight";
constexpr const char* kOwnHeightProperty = "VelcoreOwnHeight";

// The focus hook of the thread, set while the thread has a pane.
thread_local HHOOK t_focusHook = nullptr;
thread_local int t_panes = 0;

// What each host's last layout placed: its windows, and the height and
// visibility of its filter bar and form then. A bar or form that changes
// either by itself (a form showing a taller page, a form hidden) has its
// host laid out again.
struct Laid
{
    CatalogWindows windows;
    int filtersHeight = 0;
    int formHeight = 0;
    bool formShown = false;
};
thread_local std::map<HWND, Laid> t_laid;
// Set while a layout runs: what it moves itself is no change to answer.
thread_local bool t_layingOut = false;
constexpr UINT_PTR kWatchId = 0x7e1a;

LRESULT CALLBACK FollowFocus(int code, WPARAM wParam, LPARAM lParam);

HWND ListOf(HWND table)
{
    for (HWND child = GetWindow(table, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (WinApiHelper::IsMultiList(child))
            return child;
    return nullptr;
}

int HeightOf(HWND window)
{
    RECT rc{};
    return IsWindow(window) && GetWindowRect(window, &rc) ? static_cast<int>(rc.bottom - rc.top) : 0;
}

HWND FormOf(HWND pane)
{
    return GetWindow(pane, GW_CHILD);
}

// Where the pane's vertical scroll stands now.
int ScrollPos(HWND pane)
{
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_POS;
    GetScrollInfo(pane, SB_VERT, &si);
    return si.nPos;
}

// Places the pane's form at the pane's scroll position, as wide as the
// pane's client area, at its own height.
void PlaceForm(HWND pane)
{
    HWND form = FormOf(pane);
    if (form == nullptr)
        return;
    RECT area{};
    GetClientRect(pane, &area);
    MoveWindow(form, 0, -ScrollPos(pane), area.right, HeightOf(form), TRUE);
}

void ScrollTo(HWND pane, int position)
{
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(pane, SB_VERT, &si);
    const int last = std::max(0, si.nMax - si.nMin + 1 - static_cast<int>(si.nPage));
    si.fMask = SIF_POS;
    si.nPos = std::clamp(position, 0, last);
    SetScrollInfo(pane, SB_VERT, &si, TRUE);
    PlaceForm(pane);
}

LRESULT CALLBACK PaneProc(HWND pane, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_VSCROLL:
    {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(pane, SB_VERT, &si);
        int position = si.nPos;
        switch (LOWORD(wParam))
        {
        case SB_LINEUP:
            position -= kLineStep;
            break;
        case SB_LINEDOWN:
            position += kLineStep;
            break;
        case SB_PAGEUP:
            position -= static_cast<int>(si.nPage);
            break;
        case SB_PAGEDOWN:
            position += static_cast<int>(si.nPage);
            break;
        case SB_TOP:
            position = 0;
            break;
        case SB_BOTTOM:
            position = si.nMax;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            position = si.nTrackPos;
            break;
        default:
            break;
        }
        ScrollTo(pane, position);
        return 0;
    }
    case WM_MOUSEWHEEL:
    {
        // A notch of the wheel is 120 in the high word.
        const int notches = static_cast<short>(HIWORD(wParam)) / 120;
        ScrollTo(pane, ScrollPos(pane) - notches * kWheelLines * kLineStep);
        return 0;
    }
    case WM_SIZE:
        PlaceForm(pane);
        return 0;
    case WM_CREATE:
        if (t_panes++ == 0)
            t_focusHook = SetWindowsHookExA(WH_CBT, &FollowFocus, nullptr, GetCurrentThreadId());
        return 0;
    case WM_NCDESTROY:
        if (--t_panes == 0 && t_focusHook != nullptr)
        {
            UnhookWindowsHookEx(t_focusHook);
            t_focusHook = nullptr;
        }
        return DefWindowProcA(pane, msg, wParam, lParam);
    case WM_SETFOCUS:
        // Focus given to the pane is the host's to place, as before the
        // form was moved in here.
        if (HWND host = GetParent(pane))
            SetFocus(host);
        return 0;
    case WM_COMMAND:
    case WM_NOTIFY:
        // What the form tells its parent goes on to the host, as before it
        // was moved in here.
        if (HWND host = GetParent(pane))
            return SendMessageA(host, msg, wParam, lParam);
        return 0;
    default:
        return DefWindowProcA(pane, msg, wParam, lParam);
    }
}

bool IsPane(HWND window)
{
    char name[64] = {};
    return window != nullptr && GetClassNameA(window, name, sizeof name) > 0 && lstrcmpiA(name, kFormPaneClass) == 0;
}

// The pane of the host that scrolls window, or null.
HWND PaneHolding(HWND host, HWND window)
{
    HWND parent = GetParent(window);
    return parent != nullptr && GetParent(parent) == host && IsPane(parent) ? parent : nullptr;
}

HWND MakePane(HWND host)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExA(nullptr, kFormPaneClass, &wc))
    {
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &PaneProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kFormPaneClass;
        RegisterClassExA(&wc);
    }
    return CreateWindowExA(WS_EX_CONTROLPARENT, kFormPaneClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 10,
                           10, host, nullptr, nullptr, nullptr);
}

// Scrolls the pane so that window, somewhere inside what the pane scrolls,
// is in view: its top where it is taller than the view.
void ShowInPane(HWND pane, HWND window)
{
    RECT at{};
    GetWindowRect(window, &at);
    MapWindowPoints(nullptr, pane, reinterpret_cast<POINT*>(&at), 2);
    RECT area{};
    GetClientRect(pane, &area);
    const int position = ScrollPos(pane);
    if (at.top < 0 || at.bottom - at.top > area.bottom)
        ScrollTo(pane, position + static_cast<int>(at.top) - kFocusMargin);
    else if (at.bottom > area.bottom)
        ScrollTo(pane, position + static_cast<int>(at.bottom - area.bottom) + kFocusMargin);
}

// The panes a window about to take the focus lies in bring it into view,
// the innermost first; what a pane scrolls as a whole is not moved for
// taking the focus itself.
LRESULT CALLBACK FollowFocus(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_SETFOCUS)
    {
        HWND focus = reinterpret_cast<HWND>(wParam);
        for (HWND w = focus; w != nullptr && (GetWindowLongA(w, GWL_STYLE) & WS_CHILD); w = GetParent(w))
        {
            HWND parent = GetParent(w);
            if (IsPane(parent) && w != focus)
                ShowInPane(parent, focus);
        }
    }
    return CallNextHookEx(t_focusHook, code, wParam, lParam);
}

// What the host shows of a window: the rectangle it is given and the
// window's own height. A window taller than its room goes into a pane of
// the host's that scrolls it (made on the first need; a window once in a
// pane stays in it); else it is placed at its own height.
void Place(HWND host, HWND window, const RECT& room, int height, bool shown)
{
    HWND pane = PaneHolding(host, window);
    const int roomHeight = static_cast<int>(room.bottom - room.top);
    const bool scrolls = shown && roomHeight < height;
    if (scrolls && pane == nullptr)
    {
        pane = MakePane(host);
        if (pane != nullptr)
            SetParent(window, pane);
    }
    if (pane == nullptr)
    {
        if (shown)
            MoveWindow(window, room.left, room.top, room.right - room.left, height, TRUE);
        return;
    }
    ShowWindow(pane, shown ? SW_SHOW : SW_HIDE);
    ShowScrollBar(pane, SB_VERT, scrolls);
    MoveWindow(pane, room.left, room.top, room.right - room.left, roomHeight, TRUE);
    RECT paneArea{};
    GetClientRect(pane, &paneArea);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    si.nMax = std::max(0, height - 1);
    si.nPage = static_cast<UINT>(std::max<LONG>(0, paneArea.bottom));
    SetScrollInfo(pane, SB_VERT, &si, TRUE);
    SCROLLINFO pos{};
    pos.cbSize = sizeof pos;
    pos.fMask = SIF_POS;
    GetScrollInfo(pane, SB_VERT, &pos);
    ScrollTo(pane, pos.nPos);
}

bool Shown(HWND window)
{
    return IsWindow(window) && (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE);
}

// The width a window had when the host first laid it out (the host
// stretches it to its own width after): a column of filters keeps its own
// beside the list, and the form under the list needs its own.
int OwnWidth(HWND window)
{
    if (HANDLE known = GetPropA(window, kOwnWidthProperty))
        return static_cast<int>(reinterpret_cast<INT_PTR>(known));
    RECT rc{};
    GetWindowRect(window, &rc);
    const int width = std::max<int>(1, rc.right - rc.left);
    SetPropA(window, kOwnWidthProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(width)));
    return width;
}

int IntProperty(HWND window, const char* name)
{
    return IsWindow(window) ? static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(window, name))) : 0;
}

// The height the table needs for its list to show rows whole rows.
int TableHeightFor(HWND table, int rows)
{
    HWND list = ListOf(table);
    if (list == nullptr)
        return 0;
    rowvane::ListReader reader(list);
    if (!reader.Valid())
        return 0;
    RECT listClient{};
    GetClientRect(list, &listClient);
    // What the table and the list keep around the rows: borders, captions,
    // and a horizontal scroll bar for columns wider than the list.
    const int around = HeightOf(table) - static_cast<int>(listClient.bottom - listClient.top);
    return around + reader.FixedRows() * reader.TitleHeight() + rows * reader.RowHeight() +
           GetSystemMetrics(SM_CYHSCROLL);
}

LRESULT CALLBACK WatchProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR host)
{
    const LRESULT result = DefSubclassProc(window, msg, wParam, lParam);
    if (msg == WM_NCDESTROY)
        RemoveWindowSubclass(window, &WatchProc, kWatchId);
    else if (msg == WM_WINDOWPOSCHANGED && !t_layingOut)
    {
        const auto laid = t_laid.find(reinterpret_cast<HWND>(host));
        if (laid != t_laid.end() && IsWindow(laid->first))
        {
            const Laid& was = laid->second;
            const bool formShown = Shown(was.windows.form);
            if (HeightOf(was.windows.filters) != was.filtersHeight || formShown != was.formShown ||
                (formShown && HeightOf(was.windows.form) != was.formHeight))
            {
                const CatalogWindows windows = was.windows;
                LayOutCatalog(laid->first, windows);
            }
        }
    }
    return result;
}

void Watch(HWND host, HWND window)
{
    if (IsWindow(window))
        SetWindowSubclass(window, &WatchProc, kWatchId, reinterpret_cast<DWORD_PTR>(host));
}

} // namespace

void SetFormLeastHeight(HWND form, int height)
{
    if (!IsWindow(form))
        return;
    const int own = HeightOf(form);
    SetPropA(form, kOwnHeightProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(own)));
    SetPropA(form, kLeastHeightProperty,
             reinterpret_cast<HANDLE>(static_cast<INT_PTR>(std::clamp(height, 1, std::max(1, own)))));
}

int CatalogTableMinHeight(HWND table)
{
    return TableHeightFor(table, kCatalogListRows);
}

void LayOutCatalog(HWND host, const CatalogWindows& windows)
{
    if (!IsWindow(host) || t_layingOut)
        return;
    for (auto it = t_laid.begin(); it != t_laid.end();)
        it = IsWindow(it->first) ? std::next(it) : t_laid.erase(it);
    t_layingOut = true;
    RECT area{};
    GetClientRect(host, &area);
    const int width = area.right;
    const int height = area.bottom;
    const bool hasFilters = IsWindow(windows.filters);
    const int filtersHeight = hasFilters ? HeightOf(windows.filters) : 0;
    const int filtersWidth = hasFilters ? OwnWidth(windows.filters) : 0;
    const bool formShown = Shown(windows.form);
    // A form with a least height is given between that and its own; any
    // other keeps the height it has.
    const int formLeast = formShown ? IntProperty(windows.form, kLeastHeightProperty) : 0;
    const int formHeight =
        formShown ? (formLeast > 0 ? IntProperty(windows.form, kOwnHeightProperty) : HeightOf(windows.form)) : 0;
    const int formNeed = formLeast > 0 ? formLeast : formHeight;
    const int tableMin = std::min(IsWindow(windows.table) ? CatalogTableMinHeight(windows.table) : 0, height);

    // A filter bar shaped as a column (taller than wide) stands beside the
    // list at the left, as tall as the host, where the host leaves the list
    // at least the column's width and the form its own; any other bar goes
    // over the top, in the room the list's rows leave, and scrolls where
    // that is too little.
    const int scrollBar = GetSystemMetrics(SM_CXVSCROLL);
    const bool columnShaped = hasFilters && filtersHeight > filtersWidth;
    const int column = filtersWidth + (filtersHeight > height ? scrollBar : 0);
    const int formWidth = columnShaped && formShown ? OwnWidth(windows.form) + scrollBar : 0;
    const bool beside = columnShaped && width - column >= std::max(column, formWidth);
    int left = 0;
    int top = 0;
    if (beside)
    {
        left = column;
        Place(host, windows.filters, RECT{0, 0, left, height}, filtersHeight, true);
    }
    else if (hasFilters)
    {
        // What the list's rows leave goes to the bar and the form; where it
        // is too little for both, the bar keeps at least half of it, so
        // that each can still be scrolled through.
        const int spare = std::max(0, height - tableMin);
        top = std::min(filtersHeight, std::max(spare / 2, spare - formNeed));
        Place(host, windows.filters, RECT{0, 0, width, top}, filtersHeight, true);
    }
    const int room = height - top;

    // The form at its own height where the list keeps its rows; else what
    // is left, and it scrolls.
    int formGiven = formHeight;
    if (formLeast > 0)
    {
        // The list keeps its roomy rows where the host has room for them
        // and the form's least; the form has the rest up to its own height.
        const int roomy = IsWindow(windows.table) ? TableHeightFor(windows.table, kCatalogRoomyRows) : 0;
        formGiven = std::clamp(room - roomy, formLeast, std::max(formLeast, formHeight));
        RECT at{};
        GetWindowRect(windows.form, &at);
        if (at.bottom - at.top != formGiven)
            SetWindowPos(windows.form, nullptr, 0, 0, at.right - at.left, formGiven,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const int formRoom = std::max(0, std::min(formGiven, room - tableMin));
    if (IsWindow(windows.form))
        Place(host, windows.form, RECT{left, height - formRoom, width, height}, formGiven, formShown);
    if (IsWindow(windows.table))
        MoveWindow(windows.table, left, top, width - left, std::max(0, room - formRoom), TRUE);
    t_layingOut = false;

    Laid& laid = t_laid[host];
    laid.windows = windows;
    laid.filtersHeight = filtersHeight;
    laid.formHeight = HeightOf(windows.form);
    laid.formShown = formShown;
    Watch(host, windows.filters);
    Watch(host, windows.form);
}

} // namespace velcore
