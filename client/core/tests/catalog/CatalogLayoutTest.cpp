// A catalog's windows laid out in their host: the filter bar over the top,
// or beside the list when shaped as a column; the list with room for five
// rows whatever the form's height; a form or filter bar taller than its
// room scrolling in a pane, its last button reachable, by the scroll bar
// and by the keyboard's focus.
#include "velcore/catalog/CatalogLayout.h"

#include <rowvane.h>
#include <rowvane/ListView.h>

#include "win32ui/testing/TestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace kit = win32ui::testing;

namespace
{

constexpr int kSaveId = 50027;

// A table window as the core's: its list fills it.
LRESULT CALLBACK TableProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SIZE)
        if (HWND list = GetWindow(hwnd, GW_CHILD))
            MoveWindow(list, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class CatalogLayoutTest : public kit::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_NE(RowvaneRegisterClass(nullptr), 0);
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &TableProc;
        wc.lpszClassName = "CatalogLayoutTable";
        RegisterClassExA(&wc);
        host = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024, 700, nullptr, nullptr,
                               nullptr, nullptr);
        filters =
            CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 1000, 230, host, nullptr, nullptr, nullptr);
        table = CreateWindowExA(0, "CatalogLayoutTable", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 300, 400, host,
                                nullptr, nullptr, nullptr);
        list = CreateWindowExA(0, ROWVANE_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 298, 398, table, nullptr, nullptr,
                               nullptr);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(SetFixed(list, 1, 0));
        ROWVANE_COLUMNTYPE type{ROWVANE_TYPE_TEXT3, 0, 1};
        ASSERT_GT(AddColumn(list, 200, &type), 0);
        for (int row = 0; row <= 40; ++row)
            ASSERT_GE(InsLineWithData(list, row), 0);
        // The user card: 740 dialog units, 1202 px, its Save at the foot.
        form = CreateWindowExA(WS_EX_CONTROLPARENT, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 690, 1202, host, nullptr,
                               nullptr, nullptr);
        save = CreateWindowExA(0, "BUTTON", "Save", WS_CHILD | WS_VISIBLE, 530, 1170, 90, 23, form,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSaveId)), nullptr, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(host);
        ModelTest::TearDown();
    }

    void Resize(int width, int height)
    {
        MoveWindow(host, 0, 0, width, height, TRUE);
        velcore::CatalogWindows windows;
        windows.filters = filters;
        windows.table = table;
        windows.form = form;
        velcore::LayOutCatalog(host, windows);
    }
    static RECT RectIn(HWND window, HWND parent)
    {
        RECT r{};
        GetWindowRect(window, &r);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    int Rows() const { return rowvane::ListReader(list).PageRows(); }
    // Replaces the filter bar with a column as the audit log's, 472 by
    // 608 px, its Request button at the foot, and makes the form as narrow
    // as the log's details panel.
    void MakeTallFilters()
    {
        DestroyWindow(filters);
        filters = CreateWindowExA(WS_EX_CONTROLPARENT, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, kColumnWidth, 608,
                                  host, nullptr, nullptr, nullptr);
        request = CreateWindowExA(0, "BUTTON", "Request", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 380, 575, 86, 23, filters,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kRequestId)), nullptr, nullptr);
        MoveWindow(form, 0, 0, kColumnWidth, 1202, TRUE);
        MoveWindow(save, 380, 1170, 86, 23, TRUE);
    }
    // The button's place in the pane that shows it, and that pane's view.
    static bool InView(HWND control)
    {
        HWND pane = GetParent(GetParent(control));
        RECT view{};
        GetClientRect(pane, &view);
        const RECT at = RectIn(control, pane);
        return at.top >= 0 && at.bottom <= view.bottom;
    }

    HWND host = nullptr;
    HWND filters = nullptr;
    HWND table = nullptr;
    HWND list = nullptr;
    HWND form = nullptr;
    HWND save = nullptr;
    HWND request = nullptr;
    static constexpr int kRequestId = 1004;
    static constexpr int kColumnWidth = 472;
};

TEST_F(CatalogLayoutTest, TheListKeepsFiveRowsAndATallFormScrollsToItsLastButton)
{
    // The program's first size, the smallest screen it is made for, a large
    // window, and one where the whole form fits under the list.
    for (const SIZE size : {SIZE{992, 647}, SIZE{1024, 700}, SIZE{1500, 900}, SIZE{1500, 1900}})
    {
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        Resize(size.cx, size.cy);
        RECT area{};
        GetClientRect(host, &area);
        const RECT bar = RectIn(filters, host);
        const RECT tableAt = RectIn(table, host);
        EXPECT_EQ(bar.top, 0);
        EXPECT_EQ(bar.bottom, 230) << "the filter bar keeps its height";
        EXPECT_EQ(tableAt.top, bar.bottom);
        EXPECT_EQ(tableAt.right, area.right);
        EXPECT_GE(Rows(), velcore::kCatalogListRows);
        HWND pane = GetParent(form);
        const RECT room = RectIn(pane, host);
        EXPECT_EQ(room.top, tableAt.bottom) << "the form's room is what the list leaves";
        EXPECT_EQ(room.bottom, area.bottom);
        RECT formRect{};
        GetWindowRect(form, &formRect);
        EXPECT_EQ(formRect.bottom - formRect.top, 1202) << "the form keeps its own height";
        const bool fits = area.bottom - bar.bottom - velcore::CatalogTableMinHeight(table) >= 1202;
        EXPECT_EQ((GetWindowLongA(pane, GWL_STYLE) & WS_VSCROLL) != 0, !fits);
        if (fits)
        {
            EXPECT_GT(Rows(), velcore::kCatalogListRows) << "the list takes the room that is left";
            continue;
        }
        // Scrolled to its end, the form shows its Save inside the pane.
        SendMessageA(pane, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
        RECT paneArea{};
        GetClientRect(pane, &paneArea);
        const RECT button = RectIn(save, pane);
        EXPECT_GE(button.top, 0);
        EXPECT_LE(button.bottom, paneArea.bottom);
        // And back at its top with the wheel.
        for (int i = 0; i < 40; ++i)
            SendMessageA(pane, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
        EXPECT_EQ(RectIn(form, pane).top, 0);
    }
}

TEST_F(CatalogLayoutTest, AHiddenFormLeavesTheListTheWholeRoom)
{
    ShowWindow(form, SW_HIDE);
    Resize(1024, 700);
    RECT area{};
    GetClientRect(host, &area);
    EXPECT_EQ(RectIn(table, host).bottom, area.bottom);
    EXPECT_EQ(GetParent(form), host) << "a form that needs no pane is left where it is";
}

TEST_F(CatalogLayoutTest, AWindowTooSmallForAllKeepsTheRowsAndSharesTheRestBetweenBarAndForm)
{
    Resize(800, 300);
    RECT area{};
    GetClientRect(host, &area);
    const int tableMin = velcore::CatalogTableMinHeight(table);
    ASSERT_LT(area.bottom - tableMin, 230) << "too small even for the bar alone";
    EXPECT_GE(Rows(), velcore::kCatalogListRows);
    HWND barPane = GetParent(filters);
    HWND formPane = GetParent(form);
    ASSERT_NE(barPane, host) << "the bar scrolls";
    ASSERT_NE(formPane, host) << "the form scrolls";
    const RECT bar = RectIn(barPane, host);
    const RECT tableAt = RectIn(table, host);
    const RECT room = RectIn(formPane, host);
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(tableAt.top, bar.bottom);
    EXPECT_EQ(room.top, tableAt.bottom);
    EXPECT_EQ(room.bottom, area.bottom);
    const int spare = area.bottom - (tableAt.bottom - tableAt.top);
    EXPECT_EQ(bar.bottom - bar.top, spare / 2) << "half of what the rows leave";
    EXPECT_GT(room.bottom - room.top, 0);
}

TEST_F(CatalogLayoutTest, AColumnOfFiltersStandsBesideTheListAndScrollsWhereTooTall)
{
    MakeTallFilters();
    for (const SIZE size : {SIZE{992, 647}, SIZE{1024, 700}, SIZE{1500, 900}})
    {
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        Resize(size.cx, size.cy);
        RECT area{};
        GetClientRect(host, &area);
        const bool scrolls = area.bottom < 608;
        HWND column = scrolls ? GetParent(filters) : filters;
        ASSERT_EQ(GetParent(column), host);
        const RECT bar = RectIn(column, host);
        EXPECT_EQ(bar.left, 0);
        EXPECT_EQ(bar.top, 0);
        EXPECT_EQ(bar.bottom, scrolls ? area.bottom : 608) << "the column is as tall as the host or itself";
        RECT barArea{};
        GetClientRect(column, &barArea);
        EXPECT_EQ(barArea.right, kColumnWidth) << "the bar keeps its own width beside the list";
        const RECT tableAt = RectIn(table, host);
        EXPECT_EQ(tableAt.left, bar.right) << "the list takes the width the bar leaves";
        EXPECT_EQ(tableAt.top, 0);
        EXPECT_EQ(tableAt.right, area.right);
        EXPECT_EQ(RectIn(GetParent(form), host).left, bar.right) << "so does the form under it";
        EXPECT_GE(Rows(), velcore::kCatalogListRows);
        EXPECT_EQ((GetWindowLongA(column, GWL_STYLE) & WS_VSCROLL) != 0, scrolls);
        if (!scrolls)
            continue;
        SendMessageA(column, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
        EXPECT_TRUE(InView(request)) << "the Request button is reached by scrolling";
        SendMessageA(column, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    }
}

TEST_F(CatalogLayoutTest, AHostTooNarrowForTheColumnKeepsTheBarOnTopAndScrollsIt)
{
    MakeTallFilters();
    Resize(800, 700);
    RECT area{};
    GetClientRect(host, &area);
    HWND pane = GetParent(filters);
    ASSERT_NE(pane, host);
    const RECT bar = RectIn(pane, host);
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(bar.right, area.right);
    EXPECT_EQ(RectIn(table, host).top, bar.bottom);
    EXPECT_GE(Rows(), velcore::kCatalogListRows) << "the list keeps its rows before the bar";
    SendMessageA(pane, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_TRUE(InView(request));
}

TEST_F(CatalogLayoutTest, TheFocusMovedOntoAControlOutOfViewScrollsItIntoView)
{
    HWND first = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 200, 20, form, nullptr,
                                 nullptr, nullptr);
    SetWindowLongA(save, GWL_STYLE, GetWindowLongA(save, GWL_STYLE) | WS_TABSTOP);
    Resize(1024, 700);
    HWND pane = GetParent(form);
    ASSERT_NE(pane, host);
    SetFocus(first);
    ASSERT_EQ(RectIn(form, pane).top, 0);
    ASSERT_FALSE(InView(save));
    // Tab, as a person presses it, from the first field to Save at the foot.
    MSG tab{};
    tab.hwnd = first;
    tab.message = WM_KEYDOWN;
    tab.wParam = VK_TAB;
    EXPECT_TRUE(IsDialogMessageA(host, &tab));
    ASSERT_EQ(GetFocus(), save);
    EXPECT_TRUE(InView(save)) << "the pane scrolled to the button that took the focus";
    RECT view{};
    GetClientRect(pane, &view);
    EXPECT_LT(RectIn(save, pane).bottom, view.bottom) << "with a little room below it";
    // Back to the field at the top: it comes into view again.
    SetFocus(first);
    EXPECT_TRUE(InView(first));
    // A control in view moves nothing.
    const RECT before = RectIn(form, pane);
    SetFocus(first);
    EXPECT_EQ(RectIn(form, pane).top, before.top);
}

TEST_F(CatalogLayoutTest, AFormThatChangesItsHeightOrIsHiddenHasTheListTakeTheRoomLeft)
{
    MoveWindow(form, 0, 0, 690, 300, TRUE);
    Resize(1024, 700);
    RECT area{};
    GetClientRect(host, &area);
    ASSERT_EQ(GetParent(form), host) << "the short form needs no pane";
    EXPECT_EQ(RectIn(table, host).bottom, area.bottom - 300);
    // The form shows a shorter page: by itself, the list grows into the room.
    SetWindowPos(form, nullptr, 0, 0, 690, 120, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(RectIn(table, host).bottom, area.bottom - 120);
    EXPECT_EQ(RectIn(form, host).top, area.bottom - 120);
    // Hidden, it leaves the list the whole height; shown, it takes its room again.
    ShowWindow(form, SW_HIDE);
    EXPECT_EQ(RectIn(table, host).bottom, area.bottom);
    ShowWindow(form, SW_SHOW);
    EXPECT_EQ(RectIn(table, host).bottom, area.bottom - 120);
    // Grown past its room, it is moved into a pane and the list keeps its rows.
    SetWindowPos(form, nullptr, 0, 0, 690, 1202, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_NE(GetParent(form), host);
    EXPECT_GE(Rows(), velcore::kCatalogListRows);
}

TEST_F(CatalogLayoutTest, FocusGivenToThePaneGoesToTheHost)
{
    Resize(1024, 700);
    HWND pane = GetParent(form);
    ASSERT_NE(pane, host);
    SetFocus(pane);
    EXPECT_EQ(GetFocus(), host);
}

} // namespace

// A form that declares the least height its controls need gives the list
// room for its roomy rows first: at its own height where the host is tall,
// between its least and its own where the host has room for both, at its
// least (the list down to its five rows) where not, and scrolling in a pane
// at its least where even that is too much.
TEST_F(CatalogLayoutTest, AFormWithALeastHeightGivesUpHeightForTheListsRows)
{
    // The form of 600 px needs 300 of them; no filter bar.
    MoveWindow(form, 0, 0, 690, 600, TRUE);
    velcore::SetFormLeastHeight(form, 300);
    DestroyWindow(filters);
    filters = nullptr;
    struct Case
    {
        int hostHeight;
        const char* expect; // "own", "between", "least", "scrolls"
    };
    // A form once in a pane stays in it: the pane's case comes last.
    for (const Case& c : {Case{1000, "own"}, Case{750, "between"}, Case{560, "least"}, Case{380, "scrolls"}})
    {
        SCOPED_TRACE(c.hostHeight);
        Resize(1200, c.hostHeight);
        RECT area{};
        GetClientRect(host, &area);
        RECT formRect{};
        GetWindowRect(form, &formRect);
        const int given = formRect.bottom - formRect.top;
        const RECT tableAt = RectIn(table, host);
        const std::string expect = c.expect;
        if (expect == "own")
        {
            EXPECT_EQ(given, 600);
            EXPECT_GT(Rows(), velcore::kCatalogRoomyRows) << "the list takes the rest";
        }
        else if (expect == "between")
        {
            EXPECT_GT(given, 300);
            EXPECT_LT(given, 600);
            EXPECT_GE(Rows(), velcore::kCatalogRoomyRows);
            EXPECT_LE(Rows(), velcore::kCatalogRoomyRows + 1) << "the form has what the roomy rows leave";
        }
        else
        {
            EXPECT_EQ(given, 300) << "never under its least";
            EXPECT_GE(Rows(), velcore::kCatalogListRows);
            EXPECT_LT(Rows(), velcore::kCatalogRoomyRows);
        }
        const bool scrolls = GetParent(form) != host;
        EXPECT_EQ(scrolls, expect == "scrolls");
        const RECT room = RectIn(scrolls ? GetParent(form) : form, host);
        EXPECT_EQ(room.top, tableAt.bottom);
        EXPECT_EQ(room.bottom, area.bottom);
    }
}
