#include "CommonTestSupport.h"

namespace
{

using commontest::Parent;
using commontest::Pump;

class Tab : public win32ui::testing::ModelTest
{
protected:
    std::unique_ptr<Parent> parent;
    HWND tab = nullptr;

    void Make(bool dialog, DWORD style = 0)
    {
        parent = std::make_unique<Parent>(dialog);
        tab = parent->Make(WC_TABCONTROLA, style | WS_TABSTOP, 2230, 10, 10, 400, 200);
    }
    int Insert(int at, const char* text, LPARAM data)
    {
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<LPSTR>(text);
        item.lParam = data;
        return static_cast<int>(
            SendMessageA(tab, TCM_INSERTITEMA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item)));
    }
    int Cur() { return static_cast<int>(SendMessageA(tab, TCM_GETCURSEL, 0, 0)); }
    RECT Rect(int i)
    {
        RECT rc{};
        SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc));
        return rc;
    }
    void ClickTab(int i)
    {
        const RECT rc = Rect(i);
        win32ui::input::ClickAt(tab, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        Pump();
    }
};

TEST_F(Tab, ItemsKeepTheirTextAndDataAndTheFirstIsSelected)
{
    Make(false);
    EXPECT_EQ(-1, Cur());
    EXPECT_EQ(0, Insert(0, "Common", 185));
    EXPECT_EQ(0, Cur());
    EXPECT_EQ(1, Insert(5, "Security", 505)); // past the end: appended
    EXPECT_EQ(0, Insert(0, "First", 1));      // before the selection, which moves along
    EXPECT_EQ(1, Cur());
    EXPECT_EQ(3, TabCtrl_GetItemCount(tab));
    char text[100] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    ASSERT_TRUE(TabCtrl_GetItem(tab, 2, &item));
    EXPECT_STREQ("Security", text);
    EXPECT_EQ(505, item.lParam);
    item.cchTextMax = 4;
    TabCtrl_GetItem(tab, 2, &item);
    EXPECT_STREQ("Sec", text); // cut to the buffer
    EXPECT_FALSE(TabCtrl_GetItem(tab, 3, &item));
    EXPECT_EQ(-1, Insert(-1, "x", 0));
    EXPECT_EQ(0, parent->Count(TCN_SELCHANGE));
}

TEST_F(Tab, SetCurSelTellsNobody)
{
    Make(false);
    Insert(0, "A", 0);
    Insert(1, "B", 0);
    Insert(2, "C", 0);
    EXPECT_EQ(0, TabCtrl_SetCurSel(tab, 2));
    EXPECT_EQ(2, Cur());
    EXPECT_EQ(2, TabCtrl_GetCurFocus(tab));
    EXPECT_EQ(-1, TabCtrl_SetCurSel(tab, 3));
    EXPECT_EQ(2, Cur());
    EXPECT_TRUE(parent->Codes().empty());
}

TEST_F(Tab, APersonsChoiceIsAskedAndCanBeRefused)
{
    // A window answers from its procedure, a dialog through DWLP_MSGRESULT.
    for (bool dialog : {false, true})
    {
        Make(dialog);
        Insert(0, "Users", 3630);
        Insert(1, "Modules", 3631);
        ClickTab(1);
        EXPECT_EQ(1, Cur()) << dialog;
        EXPECT_EQ((std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}), parent->Codes()) << dialog;
        EXPECT_EQ(2230u, parent->Last(TCN_SELCHANGE)->id);

        parent->Clear();
        parent->answers[TCN_SELCHANGING] = TRUE;
        ClickTab(0);
        EXPECT_EQ(1, Cur()) << dialog;
        EXPECT_EQ(1, parent->Count(TCN_SELCHANGING)) << dialog;
        EXPECT_EQ(0, parent->Count(TCN_SELCHANGE)) << dialog;
        DestroyWindow(parent->Hwnd());
    }
}

TEST_F(Tab, KeysMoveTheSelection)
{
    Make(false);
    Insert(0, "A", 0);
    Insert(1, "B", 0);
    Insert(2, "C", 0);
    SetFocus(tab);
    struct Case
    {
        UINT vk;
        bool shift;
        bool control;
        int cur;
    };
    const Case cases[] = {
        {VK_RIGHT, false, false, 1}, {VK_RIGHT, false, false, 2}, {VK_RIGHT, false, false, 2}, {VK_TAB, false, true, 0},
        {VK_TAB, true, true, 2},     {VK_LEFT, false, false, 1},  {VK_HOME, false, false, 0},
    };
    for (const Case& c : cases)
    {
        win32ui::input::PressKey(tab, c.vk, c.shift, c.control);
        Pump();
        EXPECT_EQ(c.cur, Cur()) << c.vk << " " << c.shift << c.control;
    }
    EXPECT_EQ(6, parent->Count(TCN_SELCHANGE));
    // Every key press is told first, the Shift and Control keys included.
    EXPECT_EQ(10, parent->Count(TCN_KEYDOWN));
}

TEST_F(Tab, CtrlTabInADialogReachesTheTabControl)
{
    Make(true);
    Insert(0, "A", 0);
    Insert(1, "B", 0);
    HWND edit = parent->Make(WC_EDITA, WS_TABSTOP, 3000, 10, 250, 100, 20);
    SetFocus(tab);
    win32ui::input::PressKey(tab, VK_TAB, false, true);
    Pump();
    EXPECT_EQ(1, Cur());
    EXPECT_EQ(tab, GetFocus());
    win32ui::input::PressKey(tab, VK_TAB); // a plain Tab moves on in the dialog
    Pump();
    EXPECT_EQ(1, Cur());
    EXPECT_EQ(edit, GetFocus());
}

TEST_F(Tab, DeletingMovesTheSelection)
{
    Make(false);
    Insert(0, "A", 0);
    Insert(1, "B", 0);
    Insert(2, "C", 0);
    TabCtrl_SetCurSel(tab, 2);
    EXPECT_TRUE(TabCtrl_DeleteItem(tab, 0));
    EXPECT_EQ(1, Cur());
    EXPECT_TRUE(TabCtrl_DeleteItem(tab, 1)); // the selected one: nothing is selected
    EXPECT_EQ(-1, Cur());
    EXPECT_FALSE(TabCtrl_DeleteItem(tab, 5));
    EXPECT_TRUE(TabCtrl_DeleteAllItems(tab));
    EXPECT_EQ(0, TabCtrl_GetItemCount(tab));
    EXPECT_TRUE(parent->Codes().empty());
}

TEST_F(Tab, RectanglesOnTheFixedMetrics)
{
    Make(false);
    Insert(0, "Ab", 0);
    Insert(1, "Cdef", 0);
    // Text width plus 6 pixels on each side; 13 + 2 * 3 + 2 pixels tall.
    EXPECT_EQ((RECT{2, 2, 26, 23}), Rect(0));
    EXPECT_EQ((RECT{26, 2, 62, 23}), Rect(1));
    TCHITTESTINFO hit{{30, 10}, 0};
    EXPECT_EQ(1, TabCtrl_HitTest(tab, &hit));
    EXPECT_EQ(static_cast<UINT>(TCHT_ONITEMLABEL), hit.flags);
    hit.pt = POINT{300, 100};
    EXPECT_EQ(-1, TabCtrl_HitTest(tab, &hit));
    EXPECT_EQ(static_cast<UINT>(TCHT_NOWHERE), hit.flags);

    RECT rc{0, 0, 400, 200};
    TabCtrl_AdjustRect(tab, FALSE, &rc);
    EXPECT_EQ((RECT{2, 25, 398, 198}), rc);
    TabCtrl_AdjustRect(tab, TRUE, &rc);
    EXPECT_EQ((RECT{0, 0, 400, 200}), rc);
}

TEST_F(Tab, ItemSizeSetsFixedWidthTabs)
{
    Make(false, TCS_FIXEDWIDTH);
    Insert(0, "Class features", 0);
    Insert(1, "Calendars", 1);
    TabCtrl_SetItemSize(tab, 120, 20);
    EXPECT_EQ((RECT{2, 2, 122, 22}), Rect(0));
    EXPECT_EQ((RECT{122, 2, 242, 22}), Rect(1));
    EXPECT_EQ(MAKELONG(120, 20), TabCtrl_SetItemSize(tab, 100, 18));
}

// A one-line strip wider than the control: the up-down among its children.
HWND ArrowsOf(HWND tab)
{
    for (HWND c = GetWindow(tab, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    {
        char name[32] = {};
        GetClassNameA(c, name, sizeof(name));
        if (lstrcmpiA(name, UPDOWN_CLASSA) == 0)
            return c;
    }
    return nullptr;
}

bool ArrowsShown(HWND tab)
{
    HWND arrows = ArrowsOf(tab);
    return arrows != nullptr && IsWindowVisible(arrows);
}

// Ten tabs of 48 pixels ("Tab 00" and so on: 6 characters of 6 pixels and
// 6 on each side) in a control 400 wide: the strip overflows.
class TabStrip : public Tab
{
protected:
    void MakeStrip(DWORD style = 0, int count = 10)
    {
        Make(false, style);
        for (int i = 0; i < count; ++i)
        {
            char text[16];
            snprintf(text, sizeof(text), "Tab %02d", i);
            Insert(i, text, i);
        }
    }
    int HitAt(POINT pt)
    {
        TCHITTESTINFO hit{pt, 0};
        return TabCtrl_HitTest(tab, &hit);
    }
    int HitInside(int i)
    {
        const RECT rc = Rect(i);
        return HitAt(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }
    // The left edge of the arrows, in the tab control's client coordinates.
    int ArrowsLeft()
    {
        RECT rc{};
        GetWindowRect(ArrowsOf(tab), &rc);
        POINT at{rc.left, rc.top};
        ScreenToClient(tab, &at);
        return at.x;
    }
    void ClickArrow(bool right)
    {
        HWND arrows = ArrowsOf(tab);
        RECT rc{};
        GetClientRect(arrows, &rc);
        win32ui::input::ClickAt(arrows, POINT{right ? rc.right * 3 / 4 : rc.right / 4, rc.bottom / 2});
        Pump();
    }
};

TEST_F(TabStrip, ATabStripThatFitsHasNoArrows)
{
    MakeStrip(0, 8); // 2 + 384 pixels up to 398
    EXPECT_FALSE(ArrowsShown(tab));
    EXPECT_EQ(2, Rect(0).left);
    Insert(8, "Tab 08", 8); // 434 > 398: now it overflows
    EXPECT_TRUE(ArrowsShown(tab));
    TabCtrl_DeleteItem(tab, 8);
    EXPECT_FALSE(ArrowsShown(tab));
}

TEST_F(TabStrip, AnOverflowingStripHasArrowsThatMoveTheFirstTabShown)
{
    MakeStrip();
    ASSERT_TRUE(ArrowsShown(tab));
    // The arrows stand at the strip's right end, inside the row of tabs.
    RECT client{};
    GetClientRect(tab, &client);
    RECT arrows{};
    GetClientRect(ArrowsOf(tab), &arrows);
    EXPECT_EQ(client.right, ArrowsLeft() + arrows.right);
    EXPECT_LE(arrows.bottom, Rect(0).bottom - Rect(0).top);
    EXPECT_EQ(2, Rect(0).left);
    EXPECT_EQ(1, HitInside(1));
    // No tab is hit under the arrows, though the eighth tab's rectangle reaches there.
    EXPECT_EQ(-1, HitAt(POINT{ArrowsLeft() + 2, 10}));
    // They take no control id a dialog's own controls may have (IDOK's 1).
    EXPECT_EQ(nullptr, win32ui::testing::FindControl(parent->Hwnd(), IDOK));

    ClickArrow(true);
    EXPECT_EQ(2, Rect(1).left) << "the second tab is first shown";
    EXPECT_EQ(-46, Rect(0).left);
    EXPECT_EQ(1, HitAt(POINT{5, 10}));
    EXPECT_EQ(-1, HitAt(POINT{Rect(0).left + 5, 10}));
    EXPECT_EQ(0, Cur()) << "the arrows scroll, they do not select";
    EXPECT_EQ(0, parent->Count(TCN_SELCHANGE));

    ClickArrow(false);
    EXPECT_EQ(2, Rect(0).left);
    ClickArrow(false); // at the start: stays
    EXPECT_EQ(2, Rect(0).left);

    // The right arrow stops once the last tab is shown whole: the 366
    // pixels before the arrows take tabs 3 to 9 (2 + 336), not 2 to 9.
    for (int i = 0; i < 12; ++i)
        ClickArrow(true);
    EXPECT_EQ(2, Rect(3).left);
    EXPECT_LE(Rect(9).right, ArrowsLeft());
}

TEST_F(TabStrip, ASelectedTabIsBroughtIntoView)
{
    MakeStrip();
    // By code: the last tab is brought in whole, and found where it is shown.
    TabCtrl_SetCurSel(tab, 9);
    EXPECT_LE(Rect(9).right, ArrowsLeft());
    EXPECT_GE(Rect(9).left, 2);
    EXPECT_EQ(9, HitInside(9));
    // A tab before the first shown becomes the first.
    TabCtrl_SetCurSel(tab, 2);
    EXPECT_EQ(2, Rect(2).left);
    EXPECT_EQ(2, HitInside(2));
    // A click on the tab cut by the arrows selects it and shows it whole.
    const int cut = HitAt(POINT{ArrowsLeft() - 3, 10});
    ASSERT_GT(cut, 2);
    ASSERT_GT(Rect(cut).right, ArrowsLeft());
    win32ui::input::ClickAt(tab, POINT{ArrowsLeft() - 3, 10});
    Pump();
    EXPECT_EQ(cut, Cur());
    EXPECT_LE(Rect(cut).right, ArrowsLeft());
    // Ctrl+Tab from the last wraps to the first, which comes back into view.
    TabCtrl_SetCurSel(tab, 9);
    SetFocus(tab);
    win32ui::input::PressKey(tab, VK_TAB, false, true);
    Pump();
    EXPECT_EQ(0, Cur());
    EXPECT_EQ(2, Rect(0).left);
}

TEST_F(TabStrip, WideningOrEmptyingTheStripScrollsItBack)
{
    MakeStrip();
    TabCtrl_SetCurSel(tab, 9);
    ASSERT_LT(Rect(0).left, 0);
    // Wider, with room for every tab: no arrows, nothing scrolled; so too
    // when it is widened hidden, as in a dialog being made.
    ShowWindow(parent->Hwnd(), SW_HIDE);
    SetWindowPos(tab, nullptr, 0, 0, 700, 200, SWP_NOMOVE | SWP_NOZORDER);
    ShowWindow(parent->Hwnd(), SW_SHOW);
    EXPECT_FALSE(ArrowsShown(tab));
    EXPECT_EQ(2, Rect(0).left);
    SetWindowPos(tab, nullptr, 0, 0, 400, 200, SWP_NOMOVE | SWP_NOZORDER);
    TabCtrl_SetCurSel(tab, 9);
    // The last tabs deleted: the first shown stays within the range left.
    for (int i = 9; i >= 4; --i)
        TabCtrl_DeleteItem(tab, i);
    EXPECT_FALSE(ArrowsShown(tab));
    EXPECT_EQ(2, Rect(0).left);
    TabCtrl_DeleteAllItems(tab);
    EXPECT_FALSE(ArrowsShown(tab));
}

TEST_F(TabStrip, AMultiLineStripWrapsAndHasNoArrows)
{
    MakeStrip(TCS_MULTILINE);
    EXPECT_FALSE(ArrowsShown(tab));
    EXPECT_EQ(2, TabCtrl_GetRowCount(tab));
    TabCtrl_SetCurSel(tab, 9);
    EXPECT_EQ(2, Rect(8).left); // the ninth tab opens the second row
    EXPECT_EQ(9, HitInside(9));
}

} // namespace
