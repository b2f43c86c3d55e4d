// A catalog's windows laid out in their host, and the pane that scrolls an
// edit form taller than the room it is given.
#include "velcore/CatalogLayout.h"

#include "velcore/WinApiHelper.h"

#include <rowvane.h>
#include <rowvane/ListView.h>

#include <algorithm>

namespace velcore
{
namespace
{

constexpr int kLineStep = 20;
constexpr int kWheelLines = 3;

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

// Places the pane's form at the pane's scroll position, as wide as the
// pane's client area, at its own height.
void PlaceForm(HWND pane)
{
    HWND form = FormOf(pane);
    if (form == nullptr)
        return;
    RECT area{};
    GetClientRect(pane, &area);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_POS;
    GetScrollInfo(pane, SB_VERT, &si);
    MoveWindow(form, 0, -si.nPos, area.right, HeightOf(form), TRUE);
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
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_POS;
        GetScrollInfo(pane, SB_VERT, &si);
        // A notch of the wheel is 120 in the high word.
        const int notches = static_cast<short>(HIWORD(wParam)) / 120;
        ScrollTo(pane, si.nPos - notches * kWheelLines * kLineStep);
        return 0;
    }
    case WM_SIZE:
        PlaceForm(pane);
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

HWND PaneOf(HWND host, bool make)
{
    for (HWND child = GetWindow(host, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    {
        char name[64] = {};
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, kFormPaneClass) == 0)
            return child;
    }
    if (!make)
        return nullptr;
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

} // namespace

int CatalogTableMinHeight(HWND table)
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
    return around + reader.FixedRows() * reader.TitleHeight() + kCatalogListRows * reader.RowHeight() +
           GetSystemMetrics(SM_CYHSCROLL);
}

void LayOutCatalog(HWND host, const CatalogWindows& windows)
{
    if (!IsWindow(host))
        return;
    RECT area{};
    GetClientRect(host, &area);
    const int width = area.right;
    const int height = area.bottom;
    const int top = std::min(HeightOf(windows.filters), height);
    if (IsWindow(windows.filters))
        MoveWindow(windows.filters, 0, 0, width, top, TRUE);
    const int room = height - top;

    HWND pane = IsWindow(windows.form) ? PaneOf(host, false) : nullptr;
    const bool inPane = pane != nullptr && GetParent(windows.form) == pane;
    const bool formShown = IsWindow(windows.form) && (GetWindowLongA(windows.form, GWL_STYLE) & WS_VISIBLE);
    const int formHeight = formShown ? HeightOf(windows.form) : 0;
    const int tableMin = std::min(IsWindow(windows.table) ? CatalogTableMinHeight(windows.table) : 0, room);
    // The form at its own height where the list keeps its rows; else what
    // is left, and it scrolls.
    const int formRoom = std::max(0, std::min(formHeight, room - tableMin));
    const bool scrolls = formShown && formRoom < formHeight;
    if (scrolls && !inPane)
    {
        pane = PaneOf(host, true);
        if (pane != nullptr)
            SetParent(windows.form, pane);
    }
    if (pane != nullptr && GetParent(windows.form) == pane)
    {
        ShowWindow(pane, formShown ? SW_SHOW : SW_HIDE);
        ShowScrollBar(pane, SB_VERT, scrolls);
        MoveWindow(pane, 0, height - formRoom, width, formRoom, TRUE);
        RECT paneArea{};
        GetClientRect(pane, &paneArea);
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE;
        si.nMin = 0;
        si.nMax = std::max(0, formHeight - 1);
        si.nPage = static_cast<UINT>(std::max<LONG>(0, paneArea.bottom));
        SetScrollInfo(pane, SB_VERT, &si, TRUE);
        SCROLLINFO pos{};
        pos.cbSize = sizeof pos;
        pos.fMask = SIF_POS;
        GetScrollInfo(pane, SB_VERT, &pos);
        ScrollTo(pane, pos.nPos);
    }
    else if (IsWindow(windows.form) && formShown)
        MoveWindow(windows.form, 0, height - formRoom, width, formHeight, TRUE);
    if (IsWindow(windows.table))
        MoveWindow(windows.table, 0, top, width, std::max(0, room - formRoom), TRUE);
}

} // namespace velcore
