/*
 * Checks how a header control sizes, orders and hit-tests its items, and which notices it sends on
 * the way. The fixture gives each test two items, 100 and 80 pixels wide, so the dividers start at
 * x 100 and 180, and then clears the records so that only the test's own notices count. Tests
 * refuse a change by putting TRUE in the parent's answers.
 */
#include "CommonTestSupport.h"

namespace
{

class Header : public commontest::ParentTest
{
protected:
    HWND header = nullptr;

    void SetUp() override
    {
        // The base must run first because it creates the parent that the header is made in.
        ParentTest::SetUp();
        header = parent->Make(WC_HEADERA, HDS_BUTTONS, 50, 0, 0, 400, 21);
        Insert(0, "One", 100);
        Insert(1, "Two", 80);
        parent->Clear();
    }
    void Insert(int i, const char* text, int width)
    {
        HDITEMA hd{};
        hd.mask = HDI_TEXT | HDI_WIDTH;
        hd.pszText = const_cast<LPSTR>(text);
        hd.cxy = width;
        // The insertion returns the new index, so items must be added in order from 0.
        ASSERT_EQ(i, Header_InsertItem(header, i, &hd));
    }
    int Width(int i)
    {
        HDITEMA hd{};
        hd.mask = HDI_WIDTH;
        Header_GetItem(header, i, &hd);
        return hd.cxy;
    }
    // The button is no longer down when WM_LBUTTONUP arrives, hence the 0. The messages are sent,
    // not posted, so no pumping is needed.
    void Mouse(UINT msg, int x) { SendMessageA(header, msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, 10)); }
};

TEST_F(Header, SetItemIsAskedAndTold)
{
    HDITEMA hd{};
    hd.mask = HDI_WIDTH;
    hd.cxy = 120;
    ASSERT_TRUE(Header_SetItem(header, 0, &hd));
    EXPECT_EQ((std::vector<UINT>{HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA}), parent->Codes());
    const NMHEADERA nm = parent->Last(HDN_ITEMCHANGEDA)->As<NMHEADERA>();
    EXPECT_EQ(0, nm.iItem);
    EXPECT_EQ(120, Width(0));
    // TRUE as the answer to the changing notice refuses the change, so the width stays 120.
    parent->answers[HDN_ITEMCHANGINGA] = TRUE;
    hd.cxy = 10;
    EXPECT_FALSE(Header_SetItem(header, 0, &hd));
    EXPECT_EQ(120, Width(0));
    RECT rc{};
    Header_GetItemRect(header, 1, &rc);
    // The second item moves with the first: it starts at 120 and ends at 120 + 80 = 200.
    EXPECT_EQ((RECT{120, 0, 200, 21}), rc);
}

TEST_F(Header, DraggingADividerTracksAndSetsTheWidth)
{
    Mouse(WM_LBUTTONDOWN, 100); // the divider after "One"
    Mouse(WM_MOUSEMOVE, 130);
    // The width comes from where the button is released, not from the last move: 140, not 130.
    Mouse(WM_LBUTTONUP, 140);
    EXPECT_EQ((std::vector<UINT>{HDN_BEGINTRACKA, HDN_TRACKA, HDN_ENDTRACKA, HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA}),
              parent->Codes());
    EXPECT_EQ(140, Width(0));

    parent->Clear();
    // TRUE here stops the drag before it starts, so the release at 170 changes nothing and sends
    // no notice.
    parent->answers[HDN_BEGINTRACKA] = TRUE;
    Mouse(WM_LBUTTONDOWN, 140);
    Mouse(WM_LBUTTONUP, 170);
    EXPECT_EQ(140, Width(0));
    EXPECT_EQ((std::vector<UINT>{HDN_BEGINTRACKA}), parent->Codes());
}

TEST_F(Header, OrderLayoutAndHitTest)
{
    // The array lists item indexes from left to right. Item 1 comes first and covers 0 to 80, so
    // item 0 covers 80 to 180.
    int order[2] = {1, 0};
    ASSERT_TRUE(Header_SetOrderArray(header, 2, order));
    RECT rc{};
    Header_GetItemRect(header, 0, &rc);
    EXPECT_EQ((RECT{80, 0, 180, 21}), rc);
    // Item 0 appears twice and item 1 is absent, so the array is refused and the earlier order
    // stays.
    int bad[2] = {0, 0};
    EXPECT_FALSE(Header_SetOrderArray(header, 2, bad));
    EXPECT_EQ(1, Header_OrderToIndex(header, 0));

    // The layout call changes its input: it fills pos with the header's place and moves area.top
    // down to 21, leaving the space below the header.
    RECT area{0, 0, 400, 300};
    WINDOWPOS pos{};
    HDLAYOUT layout{&area, &pos};
    ASSERT_TRUE(Header_Layout(header, &layout));
    EXPECT_EQ(21, pos.cy); // a 13-pixel line and 4 pixels above and below
    EXPECT_EQ(21, area.top);

    HDHITTESTINFO hit{};
    hit.pt = POINT{40, 10};
    EXPECT_EQ(1, SendMessageA(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    EXPECT_EQ(static_cast<UINT>(HHT_ONHEADER), hit.flags);
    // x 81 is inside item 0, but so close to the edge at 80 that it hits the divider of item 1, on
    // its left.
    hit.pt = POINT{81, 10};
    EXPECT_EQ(1, SendMessageA(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    EXPECT_EQ(static_cast<UINT>(HHT_ONDIVIDER), hit.flags);
}

TEST_F(Header, AListFollowsItsHeaderWhenAPersonResizes)
{
    HWND list = parent->Make(WC_LISTVIEWA, LVS_REPORT, 60, 0, 50, 300, 200);
    LVCOLUMNA col{};
    col.mask = LVCF_WIDTH | LVCF_TEXT;
    col.pszText = const_cast<LPSTR>("A");
    col.cx = 90;
    ListView_InsertColumn(list, 0, &col);
    // The header belongs to the list, so its notices go to the list first. That is how the list
    // can follow the divider from 90 to 150.
    HWND lvHeader = ListView_GetHeader(list);
    SendMessageA(lvHeader, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(90, 5));
    SendMessageA(lvHeader, WM_LBUTTONUP, 0, MAKELPARAM(150, 5));
    EXPECT_EQ(150, ListView_GetColumnWidth(list, 0));
    EXPECT_EQ(1, parent->Count(HDN_ENDTRACKA)); // passed on to the list's parent
}

} // namespace
