// The static control: notices of SS_NOTIFY, owner drawing, images by
// style, frames kept as style, colours.
#include "ControlTestSupport.h"

using namespace ctltest;

namespace
{

class StaticTest : public ::testing::Test
{
protected:
    Parent parent;
};

TEST_F(StaticTest, ClicksAreReportedOnlyWithTheNotifyStyle)
{
    HWND quiet = parent.Make("Static", "label", SS_LEFT, 1, 0, 0, 100, 20);
    HWND loud = parent.Make("Static", "link", SS_LEFT | SS_NOTIFY, 2, 0, 30, 100, 20);
    SendMessageA(quiet, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(loud, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(loud, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_EQ(parent.Codes(1), std::vector<int>{});
    EXPECT_EQ(parent.Codes(2), (std::vector<int>{STN_CLICKED, STN_DBLCLK}));
    // A static without the style lets clicks through to what is under it.
    EXPECT_EQ(SendMessageA(quiet, WM_NCHITTEST, 0, MAKELPARAM(15, 15)), HTTRANSPARENT);
    EXPECT_NE(SendMessageA(loud, WM_NCHITTEST, 0, MAKELPARAM(15, 45)), HTTRANSPARENT);

    parent.Clear();
    EnableWindow(loud, FALSE);
    EnableWindow(loud, TRUE);
    EXPECT_EQ(parent.Codes(2), (std::vector<int>{STN_DISABLE, STN_ENABLE}));
}

TEST_F(StaticTest, TextAndDialogCode)
{
    HWND s = parent.Make("Static", "Name:", SS_RIGHT, 3);
    EXPECT_EQ(TextOf(s), "Name:");
    SetWindowTextA(s, "Other:");
    EXPECT_EQ(TextOf(s), "Other:");
    EXPECT_EQ(SendMessageA(s, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    EXPECT_EQ(GetWindowLongA(s, GWL_STYLE) & SS_TYPEMASK, SS_RIGHT);
}

TEST_F(StaticTest, OwnerDrawnStaticAsksItsParent)
{
    HWND s = parent.Make("Static", "", SS_OWNERDRAW, 4, 0, 0, 120, 16);
    parent.Clear();
    SendMessageA(s, WM_PRINTCLIENT, 0, PRF_CLIENT);
    const Event* e = parent.Last(WM_DRAWITEM);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->draw.CtlType, static_cast<UINT>(ODT_STATIC));
    EXPECT_EQ(e->draw.CtlID, 4u);
    EXPECT_EQ(e->draw.hwndItem, s);
    EXPECT_EQ(e->draw.rcItem.right, 120);
    EXPECT_EQ(e->draw.rcItem.bottom, 16);
    EXPECT_EQ(parent.Last(WM_CTLCOLORSTATIC), nullptr);
}

TEST_F(StaticTest, ImagesFollowTheStyle)
{
    HWND bitmapStatic = parent.Make("Static", "", SS_BITMAP | SS_CENTERIMAGE, 5);
    HWND iconStatic = parent.Make("Static", "", SS_ICON, 6);
    LPARAM bmp = 0x77;
    LPARAM bmp2 = 0x78;
    EXPECT_EQ(SendMessageA(bitmapStatic, STM_SETIMAGE, IMAGE_BITMAP, bmp), 0);
    EXPECT_EQ(SendMessageA(bitmapStatic, STM_SETIMAGE, IMAGE_BITMAP, bmp2), bmp);
    EXPECT_EQ(SendMessageA(bitmapStatic, STM_GETIMAGE, IMAGE_BITMAP, 0), bmp2);
    // An image of the wrong kind is refused, as at home.
    EXPECT_EQ(SendMessageA(iconStatic, STM_SETIMAGE, IMAGE_BITMAP, bmp), 0);
    EXPECT_EQ(SendMessageA(iconStatic, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    WPARAM icon = 0x99;
    SendMessageA(iconStatic, STM_SETICON, icon, 0);
    EXPECT_EQ(SendMessageA(iconStatic, STM_GETICON, 0, 0), static_cast<LRESULT>(icon));
    EXPECT_EQ(SendMessageA(iconStatic, STM_GETIMAGE, IMAGE_ICON, 0), static_cast<LRESULT>(icon));
}

TEST_F(StaticTest, EtchedLineAndColours)
{
    HWND line = parent.Make("Static", "", SS_ETCHEDHORZ, 7, 0, 0, 200, 1);
    EXPECT_EQ(GetWindowLongA(line, GWL_STYLE) & SS_TYPEMASK, SS_ETCHEDHORZ);
    parent.Clear();
    SendMessageA(line, WM_PRINTCLIENT, 0, PRF_CLIENT);
    ASSERT_NE(parent.Last(WM_CTLCOLORSTATIC), nullptr);
    EXPECT_EQ(parent.Last(WM_CTLCOLORSTATIC)->from, line);
}

} // namespace
