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

} // namespace
