// The button: check cycles, radio groups, clicks by mouse, key and message,
// default style and owner drawing.
#include "ControlTestSupport.h"

using namespace ctltest;

namespace
{

// Drives "Button" windows, made as children of one parent, through sent messages and simulated
// input, then compares the state the button reports with the notices the parent recorded. Every
// test has its own fixture, so windows and counts from one test do not reach the next. A simulated
// click or key is followed by Pump before its result is read, whereas a sent message has done its
// work when it returns. Notices are counted by control id, so buttons whose counts matter need ids
// of their own.
class ButtonTest : public ::testing::Test
{
protected:
    // extra is or-ed into style; it only lets a call show flags such as WS_GROUP or BS_NOTIFY
    // apart from the button type. The height is 20, so rows at y = 0, 20, 40 touch without
    // overlapping. Pass y when a test clicks one of several buttons by mouse, or they all lie at
    // the same place.
    HWND Make(DWORD style, int id, DWORD extra = 0, int y = 0)
    {
        return parent.Make("Button", "b", style | extra, id, 0, y, 80, 20);
    }
    Parent parent;
};

// Also usable on types that keep no check state: a push button answers BST_UNCHECKED.
LRESULT Check(HWND b)
{
    return SendMessageA(b, BM_GETCHECK, 0, 0);
}

TEST_F(ButtonTest, AutoThreeStateCyclesOnEveryKindOfClick)
{
    HWND b = Make(BS_AUTO3STATE, 10);
    std::vector<LRESULT> seen;
    // A click of the mouse, the space bar and BM_CLICK each move it on.
    win32ui::input::Click(b);
    Pump();
    seen.push_back(Check(b));
    SetFocus(b);
    win32ui::input::PressKey(b, VK_SPACE);
    Pump();
    seen.push_back(Check(b));
    // Sent rather than posted, so the state can be read on the next line without a Pump.
    SendMessageA(b, BM_CLICK, 0, 0);
    seen.push_back(Check(b));
    // From unchecked (0) the mouse gives 1, the space bar 2, and BM_CLICK wraps back to 0.
    EXPECT_EQ(seen, (std::vector<LRESULT>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}));
    EXPECT_EQ(parent.Count(10, BN_CLICKED), 3);
}

TEST_F(ButtonTest, CheckStatesByType)
{
    // set goes in by BM_SETCHECK, kept is what reads back, afterClick is the state after one
    // BM_CLICK. In the second row a two-state box is sent 2, keeps 1, and the click takes it to 0.
    struct Case
    {
        DWORD style;
        WPARAM set;
        LRESULT kept;
        LRESULT afterClick;
    } cases[] = {
        {BS_AUTOCHECKBOX, BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED},
        {BS_AUTOCHECKBOX, BST_INDETERMINATE, BST_CHECKED, BST_UNCHECKED}, // two states only
        {BS_CHECKBOX, BST_CHECKED, BST_CHECKED, BST_CHECKED},             // not automatic
        {BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE, BST_INDETERMINATE},
        {BS_AUTO3STATE, BST_INDETERMINATE, BST_INDETERMINATE, BST_UNCHECKED},
        {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED, BST_UNCHECKED}, // no check state
    };
    // The parent's record is not cleared between rows, so each row takes a new id to have a click
    // count of its own.
    int id = 20;
    for (const Case& c : cases)
    {
        HWND b = Make(c.style, id);
        SendMessageA(b, BM_SETCHECK, c.set, 0);
        EXPECT_EQ(Check(b), c.kept) << "style " << c.style << " set " << c.set;
        SendMessageA(b, BM_CLICK, 0, 0);
        EXPECT_EQ(Check(b), c.afterClick) << "style " << c.style << " set " << c.set;
        // The notice comes for every type, even where the click leaves the state alone: a button
        // that is not automatic leaves the change to its parent.
        EXPECT_EQ(parent.Count(id, BN_CLICKED), 1);
        DestroyWindow(b);
        ++id;
    }
}

TEST_F(ButtonTest, AutoRadioChecksItselfAndClearsItsGroupOnly)
{
    // A group runs from one WS_GROUP control up to the next in creation order, so the groups here
    // are a, b, c and d, e.
    HWND a = Make(BS_AUTORADIOBUTTON, 31, WS_GROUP, 0);
    HWND b = Make(BS_AUTORADIOBUTTON, 32, 0, 20);
    HWND c = Make(BS_AUTORADIOBUTTON, 33, 0, 40);
    HWND d = Make(BS_AUTORADIOBUTTON, 34, WS_GROUP, 60); // the next group
    HWND e = Make(BS_AUTORADIOBUTTON, 35, 0, 80);
    // a gives the click on c a check to clear; d is a check in the next group that must survive
    // it.
    SendMessageA(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(d, BM_SETCHECK, BST_CHECKED, 0);

    win32ui::input::Click(c);
    Pump();
    EXPECT_EQ(Check(a), BST_UNCHECKED);
    EXPECT_EQ(Check(b), BST_UNCHECKED);
    EXPECT_EQ(Check(c), BST_CHECKED);
    EXPECT_EQ(Check(d), BST_CHECKED);
    EXPECT_EQ(Check(e), BST_UNCHECKED);
    EXPECT_EQ(parent.Count(33, BN_CLICKED), 1);
    // The checked radio button is the one Tab enters the group at.
    EXPECT_TRUE(GetWindowLongA(c, GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowLongA(a, GWL_STYLE) & WS_TABSTOP);

    // The second group works the same way: e clears d, and the WS_GROUP on d keeps the change from
    // reaching c.
    SendMessageA(e, BM_CLICK, 0, 0);
    EXPECT_EQ(Check(d), BST_UNCHECKED);
    EXPECT_EQ(Check(c), BST_CHECKED);
}

TEST_F(ButtonTest, DisabledButtonIgnoresClicks)
{
    HWND b = Make(BS_AUTOCHECKBOX, 40);
    EnableWindow(b, FALSE);
    // Sent straight to the window, past the input routing that keeps the mouse from a disabled
    // window, so the button itself has to refuse all three messages.
    SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessageA(b, BM_CLICK, 0, 0);
    EXPECT_EQ(Check(b), BST_UNCHECKED);
    EXPECT_EQ(parent.Count(40, BN_CLICKED), 0);
}

TEST_F(ButtonTest, ReleaseOutsideIsNoClick)
{
    HWND b = Make(BS_PUSHBUTTON, 41);
    SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // x = 300 lies outside the button's width of 80, so the release ends the pushed state without
    // a BN_CLICKED.
    SendMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(300, 5));
    EXPECT_FALSE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_EQ(parent.Count(41, BN_CLICKED), 0);
}

TEST_F(ButtonTest, DialogCodesFollowTheStyle)
{
    // code is the whole answer, compared for equality, so a surplus flag fails a row just as a
    // missing one does. Dialogs use these bits to tell default push buttons and radio buttons from
    // the rest.
    struct Case
    {
        DWORD style;
        LRESULT code;
    } cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_AUTO3STATE, DLGC_BUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
        {BS_OWNERDRAW, DLGC_BUTTON},
    };
    for (const Case& c : cases)
    {
        HWND b = Make(c.style, 50);
        EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), c.code) << c.style;
        DestroyWindow(b);
    }
}

TEST_F(ButtonTest, SetStyleSwitchesTypeAndDefaultLook)
{
    HWND b = Make(BS_PUSHBUTTON, 60);
    SendMessageA(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(GetWindowLongA(b, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    SendMessageA(b, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    EXPECT_TRUE(GetWindowLongA(b, GWL_STYLE) & WS_VISIBLE); // only the type changes

    // A check box switched between two and three states at run time.
    HWND c = Make(BS_AUTOCHECKBOX, 61);
    SendMessageA(c, BM_SETSTYLE, BS_AUTO3STATE, FALSE);
    // A two-state box would turn this into BST_CHECKED, so reading BST_INDETERMINATE back proves
    // that the type has changed.
    SendMessageA(c, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(Check(c), BST_INDETERMINATE);
}

TEST_F(ButtonTest, OwnerDrawnButtonAsksItsParentToDraw)
{
    HWND b = Make(BS_OWNERDRAW, 70);
    // Drops what was recorded while the button was made, so that the request found below comes
    // from WM_PRINTCLIENT.
    parent.Clear();
    // The device context is null: only the request sent to the parent is checked, not any drawing.
    SendMessageA(b, WM_PRINTCLIENT, 0, PRF_CLIENT);
    const Event* e = parent.Last(WM_DRAWITEM);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->draw.CtlType, static_cast<UINT>(ODT_BUTTON));
    EXPECT_EQ(e->draw.CtlID, 70u);
    EXPECT_EQ(e->draw.hwndItem, b);
    EXPECT_EQ(e->draw.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(e->draw.rcItem.right, 80);

    // The pushed state set by code has to reach the owner too, as ODS_SELECTED in the next draw
    // request.
    SendMessageA(b, BM_SETSTATE, TRUE, 0);
    SendMessageA(b, WM_PRINTCLIENT, 0, PRF_CLIENT);
    EXPECT_TRUE(parent.Last(WM_DRAWITEM)->draw.itemState & ODS_SELECTED);
}

TEST_F(ButtonTest, NotifyStyleReportsFocus)
{
    HWND plain = Make(BS_PUSHBUTTON, 80);
    HWND notify = Make(BS_PUSHBUTTON, 81, BS_NOTIFY);
    // The focus enters and leaves notify once, which gives one notice of each kind. plain gets the
    // focus twice but lacks BS_NOTIFY, so it reports nothing.
    SetFocus(plain);
    SetFocus(notify);
    SetFocus(plain);
    EXPECT_EQ(parent.Count(81, BN_SETFOCUS), 1);
    EXPECT_EQ(parent.Count(81, BN_KILLFOCUS), 1);
    EXPECT_EQ(parent.Count(80, BN_SETFOCUS), 0);
    EXPECT_TRUE(SendMessageA(plain, BM_GETSTATE, 0, 0) & BST_FOCUS);
}

TEST_F(ButtonTest, ImagesAndColours)
{
    HWND b = Make(BS_PUSHBUTTON | BS_BITMAP, 90);
    HBITMAP bmp = reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(0x1234));
    // The answer is the image set before, and there is none yet.
    EXPECT_EQ(SendMessageA(b, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bmp)), 0);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageA(b, BM_GETIMAGE, IMAGE_BITMAP, 0)), bmp);
    EXPECT_EQ(SendMessageA(b, BM_GETIMAGE, IMAGE_ICON, 0), 0);

    parent.Clear();
    SendMessageA(b, WM_PRINTCLIENT, 0, PRF_CLIENT);
    // The colour message depends on the button type: a push button asks with WM_CTLCOLORBTN, a
    // check box with WM_CTLCOLORSTATIC.
    EXPECT_NE(parent.Last(WM_CTLCOLORBTN), nullptr);
    HWND box = Make(BS_AUTOCHECKBOX, 91);
    parent.Clear();
    SendMessageA(box, WM_PRINTCLIENT, 0, PRF_CLIENT);
    EXPECT_NE(parent.Last(WM_CTLCOLORSTATIC), nullptr);
}

} // namespace
