// The static control: notices of SS_NOTIFY, owner drawing, images by
// style and by resource number, frames kept as style, colours.
#include "ControlTestSupport.h"
#include "win32ui/Resources.h"
#include "win32ui/testing/TestKit.h"

using namespace ctltest;

namespace
{

// The module of this program, where BasicTests.rc.def puts the icon 501,
// the bitmap 502 (3 x 2 pixels) and the dialog 600.
HINSTANCE TestModule()
{
    // The function passes its own address, so the answer is the module that holds this code and
    // not one named by hand.
    return win32ui::ModuleOf(reinterpret_cast<const void*>(&TestModule));
}

// TRUE for WM_INITDIALOG lets the system set the initial focus; FALSE leaves the other messages to
// the default dialog handling.
INT_PTR CALLBACK PlainDialog(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

class StaticTest : public ::testing::Test
{
protected:
    Parent parent;
};

TEST_F(StaticTest, ClicksAreReportedOnlyWithTheNotifyStyle)
{
    HWND quiet = parent.Make("Static", "label", SS_LEFT, 1, 0, 0, 100, 20);
    HWND loud = parent.Make("Static", "link", SS_LEFT | SS_NOTIFY, 2, 0, 30, 100, 20);
    // The clicks are sent straight to the windows, past any hit testing, so the silence of the
    // first static comes from its missing style.
    SendMessageA(quiet, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(loud, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(loud, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_EQ(parent.Codes(1), std::vector<int>{});
    // The double click adds STN_DBLCLK without another STN_CLICKED.
    EXPECT_EQ(parent.Codes(2), (std::vector<int>{STN_CLICKED, STN_DBLCLK}));
    // A static without the style lets clicks through to what is under it.
    EXPECT_EQ(SendMessageA(quiet, WM_NCHITTEST, 0, MAKELPARAM(15, 15)), HTTRANSPARENT);
    // WM_NCHITTEST takes screen coordinates, unlike the button messages above, which take client
    // ones.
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
    // The kind of a static is a number in the low style bits, not a set of flags, so it is
    // compared whole after masking.
    EXPECT_EQ(GetWindowLongA(s, GWL_STYLE) & SS_TYPEMASK, SS_RIGHT);
}

TEST_F(StaticTest, OwnerDrawnStaticAsksItsParent)
{
    HWND s = parent.Make("Static", "", SS_OWNERDRAW, 4, 0, 0, 120, 16);
    parent.Clear();
    // The parent is asked to draw before this call returns, so the event can be read right after
    // it.
    SendMessageA(s, WM_PRINTCLIENT, 0, PRF_CLIENT);
    const Event* e = parent.Last(WM_DRAWITEM);
    // The checks below dereference the event, so the test has to stop here if there is none.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->draw.CtlType, static_cast<UINT>(ODT_STATIC));
    EXPECT_EQ(e->draw.CtlID, 4u);
    EXPECT_EQ(e->draw.hwndItem, s);
    // The item of an owner-drawn static is its whole client area, 120 by 16.
    EXPECT_EQ(e->draw.rcItem.right, 120);
    EXPECT_EQ(e->draw.rcItem.bottom, 16);
    // The parent draws everything, so it is not asked for colours.
    EXPECT_EQ(parent.Last(WM_CTLCOLORSTATIC), nullptr);
}

TEST_F(StaticTest, ImagesFollowTheStyle)
{
    HWND bitmapStatic = parent.Make("Static", "", SS_BITMAP | SS_CENTERIMAGE, 5);
    HWND iconStatic = parent.Make("Static", "", SS_ICON, 6);
    // These values are no real bitmaps. The test is about which handle is kept and handed back,
    // and nothing here paints them.
    LPARAM bmp = 0x77;
    LPARAM bmp2 = 0x78;
    // STM_SETIMAGE answers with the image it replaces: 0 for the first one, then the first one
    // when the second is set.
    EXPECT_EQ(SendMessageA(bitmapStatic, STM_SETIMAGE, IMAGE_BITMAP, bmp), 0);
    EXPECT_EQ(SendMessageA(bitmapStatic, STM_SETIMAGE, IMAGE_BITMAP, bmp2), bmp);
    EXPECT_EQ(SendMessageA(bitmapStatic, STM_GETIMAGE, IMAGE_BITMAP, 0), bmp2);
    // An image of the wrong kind is refused, as at home.
    EXPECT_EQ(SendMessageA(iconStatic, STM_SETIMAGE, IMAGE_BITMAP, bmp), 0);
    // The refused bitmap must not have been stored either.
    EXPECT_EQ(SendMessageA(iconStatic, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    WPARAM icon = 0x99;
    SendMessageA(iconStatic, STM_SETICON, icon, 0);
    EXPECT_EQ(SendMessageA(iconStatic, STM_GETICON, 0, 0), static_cast<LRESULT>(icon));
    // STM_SETICON and STM_GETIMAGE with IMAGE_ICON work on the same stored handle.
    EXPECT_EQ(SendMessageA(iconStatic, STM_GETIMAGE, IMAGE_ICON, 0), static_cast<LRESULT>(icon));
}

TEST_F(StaticTest, EtchedLineAndColours)
{
    HWND line = parent.Make("Static", "", SS_ETCHEDHORZ, 7, 0, 0, 200, 1);
    EXPECT_EQ(GetWindowLongA(line, GWL_STYLE) & SS_TYPEMASK, SS_ETCHEDHORZ);
    parent.Clear();
    // Unlike an owner-drawn static, an etched line paints itself and asks its parent for colours
    // first.
    SendMessageA(line, WM_PRINTCLIENT, 0, PRF_CLIENT);
    ASSERT_NE(parent.Last(WM_CTLCOLORSTATIC), nullptr);
    EXPECT_EQ(parent.Last(WM_CTLCOLORSTATIC)->from, line);
}

TEST_F(StaticTest, ImageStaticsOfATemplateLoadTheirImagesByNumberFromTheirModule)
{
    HINSTANCE module = TestModule();
    // The dialog is modeless, so the call returns at once and the statics can be examined. The
    // test then has to destroy the dialog itself.
    HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(600), parent.Hwnd(), PlainDialog, 0);
    ASSERT_NE(dialog, nullptr);
    // LoadIconA gives a shared handle, the same one for each load of a resource, so equal handles
    // mean that the static loaded icon 501.
    HICON icon = LoadIconA(module, MAKEINTRESOURCEA(501));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 10), STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(icon));
    // The text named the image: the window keeps none.
    EXPECT_EQ(TextOf(GetDlgItem(dialog, 10)), "");

    HANDLE bitmap = reinterpret_cast<HANDLE>(SendMessageA(GetDlgItem(dialog, 11), STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    // GetObjectA answers with the number of bytes it filled in; a full BITMAP shows that the
    // handle is a real bitmap. Its 3 by 2 pixels identify it as number 502.
    ASSERT_EQ(GetObjectA(bitmap, sizeof(info), &info), static_cast<int>(sizeof(info)));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);

    // A number the module has no image for leaves the static empty.
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 12), STM_GETICON, 0, 0), 0);
    DestroyWindow(dialog);
}

TEST_F(StaticTest, ImageNamesThatAreNoNumbers)
{
    HINSTANCE module = TestModule();
    // A text loads an image when it is "#" followed by digits alone, the number fits 16 bits, and
    // the module has that number as the kind the style asks for. The very long number ends in 501
    // and must still not find icon 501.
    struct Case
    {
        const char* text;
        DWORD style;
        bool loaded;
    } cases[] = {
        {"#501", SS_ICON, true},
        {"#502", SS_BITMAP, true},
        {"#502", SS_ICON, false},   // a bitmap is no icon
        {"#501", SS_BITMAP, false}, // nor the other way round
        {"#50x1", SS_ICON, false},
        {"#", SS_ICON, false},
        {"#99999999999999999999501", SS_ICON, false}, // no 16-bit number
        {"NOTE", SS_ICON, false},                     // a name the module does not have
    };
    for (const Case& c : cases)
    {
        // The module passed here is where the static looks for its image; without a dialog
        // template there is no other source for it.
        HWND s = CreateWindowExA(0, "Static", c.text, WS_CHILD | c.style, 0, 0, 32, 32, parent.Hwnd(), nullptr, module,
                                 nullptr);
        ASSERT_NE(s, nullptr) << c.text;
        // The question must match the style. A static answers 0 for the other kind, and the cases
        // that expect no image would then pass without proving anything.
        WPARAM kind = c.style == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP;
        EXPECT_EQ(SendMessageA(s, STM_GETIMAGE, kind, 0) != 0, c.loaded) << c.text;
        DestroyWindow(s);
    }
}

// The hook procedure can't reach the fixture, so it leaves its findings in these two variables.
HICON gBoxIcon = nullptr;
bool gBoxHasIconStatic = false;

// A CBT hook hears of a window about to be activated, with its handle in wParam. That is the
// moment when the message box exists with its controls while MessageBoxA has not yet returned.
LRESULT CALLBACK ReadBoxIcon(int code, WPARAM wParam, LPARAM lParam)
{
    // The buffer holds "#32770", the class of dialog boxes, with room to spare. Longer names are
    // cut at 15 characters and can't match it.
    char cls[16] = {};
    // The box, not its owner activated again after it.
    if (code == HCBT_ACTIVATE && GetClassNameA(reinterpret_cast<HWND>(wParam), cls, sizeof(cls)) > 0 &&
        std::string(cls) == "#32770")
    {
        HWND iconStatic = GetDlgItem(reinterpret_cast<HWND>(wParam), 20);
        gBoxHasIconStatic = iconStatic != nullptr;
        gBoxIcon = reinterpret_cast<HICON>(SendMessageA(iconStatic, STM_GETICON, 0, 0));
    }
    // A non-zero answer would prevent the activation, so the decision is left to the next hook.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(StaticTest, MessageBoxesShowTheSystemIcons)
{
    struct Case
    {
        UINT type;
        LPCSTR icon;
    } cases[] = {
        {MB_ICONHAND, IDI_HAND},
        {MB_ICONQUESTION, IDI_QUESTION},
        {MB_ICONEXCLAMATION, IDI_EXCLAMATION},
        {MB_ICONASTERISK, IDI_ASTERISK},
    };
    // The hook covers this thread alone, so its procedure needs no module handle.
    HHOOK hook = SetWindowsHookExA(WH_CBT, ReadBoxIcon, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    for (const Case& c : cases)
    {
        HICON expected = LoadIconA(nullptr, c.icon);
        ASSERT_NE(expected, nullptr);
        // Both variables are reset for each case, or the findings of the box before could stand in
        // for a hook that never ran.
        gBoxIcon = nullptr;
        gBoxHasIconStatic = false;
        // The answer is arranged beforehand because MessageBoxA is modal and does not return until
        // the box is closed.
        win32ui::testing::ExpectMessageBox(IDOK);
        EXPECT_EQ(MessageBoxA(parent.Hwnd(), "text", "caption", MB_OK | c.type), IDOK);
        EXPECT_TRUE(gBoxHasIconStatic) << c.type;
        EXPECT_EQ(gBoxIcon, expected) << c.type;
    }
    // A box without an icon has no icon static.
    gBoxHasIconStatic = true;
    // The flag was set to true first, so finding it false proves that the hook saw this box and
    // looked for the static.
    win32ui::testing::ExpectMessageBox(IDOK);
    MessageBoxA(parent.Hwnd(), "text", "caption", MB_OK);
    EXPECT_FALSE(gBoxHasIconStatic);
    UnhookWindowsHookEx(hook);
}

} // namespace
