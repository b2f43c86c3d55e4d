// A catalog's windows laid out in their host: the filter bar over the top,
// the list with room for five rows whatever the form's height, and a form
// taller than its room scrolling in a pane, its last button reachable.
#include "velcore/CatalogLayout.h"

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
    // The list is the table's first child. Following WM_SIZE keeps its height, and so the page
    // rows the tests count, in step with the height the layout gives the table.
    if (msg == WM_SIZE)
        if (HWND list = GetWindow(hwnd, GW_CHILD))
            MoveWindow(list, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Builds a host with a filter bar, a table holding a list, and a tall form. Each test sets its
// conditions, calls Resize to run the layout, then measures the windows.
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
        // The result is not checked: when an earlier test in the same process has registered the
        // class, this call fails and the first registration stays in use.
        RegisterClassExA(&wc);
        host = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024, 700, nullptr, nullptr,
                               nullptr, nullptr);
        filters = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 1000, 230, host, nullptr, nullptr,
                                  nullptr);
        table = CreateWindowExA(0, "CatalogLayoutTable", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 300, 400, host,
                                nullptr, nullptr, nullptr);
        list = CreateWindowExA(0, ROWVANE_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 298, 398, table, nullptr, nullptr,
                               nullptr);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(SetFixed(list, 1, 0));
        ROWVANE_COLUMNTYPE type{ROWVANE_TYPE_TEXT3, 0, 1};
        ASSERT_GT(AddColumn(list, 200, &type), 0);
        // Both ends count, so this inserts 41 lines, far more than the five the layout has to keep
        // visible.
        for (int row = 0; row <= 40; ++row)
            ASSERT_GE(InsLineWithData(list, row), 0);
        // The user card: 740 dialog units, 1202 px, its Save at the foot.
        form = CreateWindowExA(WS_EX_CONTROLPARENT, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 690, 1202, host,
                               nullptr, nullptr, nullptr);
        // The button ends at 1170 + 23 = 1193, just above the form's lower edge at 1202, so it
        // comes into view only near the end of the scroll range.
        save = CreateWindowExA(0, "BUTTON", "Save", WS_CHILD | WS_VISIBLE, 530, 1170, 90, 23, form,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSaveId)), nullptr, nullptr);
    }
    void TearDown() override
    {
        // Windows destroys child windows along with their parent, so the host is the only one to
        // destroy here.
        DestroyWindow(host);
        ModelTest::TearDown();
    }

    void Resize(int width, int height)
    {
        // This is the outer size, frame and caption included. The client area is smaller, which is
        // why the tests read it back instead of using these numbers.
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
        // Converts both corners from screen coordinates to the parent's client area, so rectangles
        // of windows at different depths can be compared.
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    int Rows() const { return rowvane::ListReader(list).PageRows(); }

    HWND host = nullptr;
    HWND filters = nullptr;
    HWND table = nullptr;
    HWND list = nullptr;
    HWND form = nullptr;
    HWND save = nullptr;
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
        // The layout may give the form a new parent, so the pane is asked for after each Resize
        // and not kept from the last size.
        HWND pane = GetParent(form);
        const RECT room = RectIn(pane, host);
        EXPECT_EQ(room.top, tableAt.bottom) << "the form's room is what the list leaves";
        EXPECT_EQ(room.bottom, area.bottom);
        RECT formRect{};
        GetWindowRect(form, &formRect);
        EXPECT_EQ(formRect.bottom - formRect.top, 1202) << "the form keeps its own height";
        // The form fits if the client height less 230 for the bar and the table's minimum is at
        // least 1202. A height of 900 leaves under 670, so it must scroll; only the 1900 window
        // has a chance to fit.
        const bool fits = area.bottom - bar.bottom - velcore::CatalogTableMinHeight(table) >= 1202;
        // The window style carries WS_VSCROLL only while the scroll bar is shown, so it has to be
        // the opposite of fits.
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
        // Both edges are checked, because a pane scrolled too far would push the button out above
        // the top.
        EXPECT_GE(button.top, 0);
        EXPECT_LE(button.bottom, paneArea.bottom);
        // And back at its top with the wheel.
        for (int i = 0; i < 40; ++i)
            SendMessageA(pane, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
        // The exact 0 shows that upward notches stop at the form's top and do not move it further
        // down.
        EXPECT_EQ(RectIn(form, pane).top, 0);
    }
}

TEST_F(CatalogLayoutTest, AHiddenFormLeavesTheListTheWholeRoom)
{
    // The form has to be hidden before Resize, since the layout runs in there and reads the
    // visibility at that time.
    ShowWindow(form, SW_HIDE);
    Resize(1024, 700);
    RECT area{};
    GetClientRect(host, &area);
    EXPECT_EQ(RectIn(table, host).bottom, area.bottom);
    EXPECT_EQ(GetParent(form), host) << "a form that needs no pane is left where it is";
}

TEST_F(CatalogLayoutTest, AWindowTooSmallForFiveRowsGivesTheListAllItHas)
{
    // After the 230 px bar fewer than 70 px remain of the outer height, too little for five rows.
    Resize(800, 300);
    RECT area{};
    GetClientRect(host, &area);
    EXPECT_EQ(RectIn(table, host).bottom, area.bottom);
    RECT pane{};
    GetWindowRect(GetParent(form), &pane);
    // The form still sits in a pane here, unlike a hidden form, but the pane has shrunk to
    // nothing.
    EXPECT_EQ(pane.bottom - pane.top, 0) << "no room is left for the form";
}

} // namespace
