// Scroll bars: a window's own bars through the SCROLLINFO calls, and the
// scroll-bar control.
#include "ControlTestSupport.h"

using namespace ctltest;

namespace
{

class ScrollTest : public ::testing::Test
{
protected:
    Parent parent;
};

// The values are stored whatever the mask says; fMask decides which of them a call looks at.
// Info(SIF_POS, 0, 0, 0, 95) therefore changes the position and leaves range and page as they
// were.
SCROLLINFO Info(UINT mask, int min = 0, int max = 0, UINT page = 0, int pos = 0)
{
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = mask;
    si.nMin = min;
    si.nMax = max;
    si.nPage = page;
    si.nPos = pos;
    return si;
}

// A failed read is recorded as a test failure but does not stop the test; the caller then gets the
// zeros from Info.
SCROLLINFO Read(HWND hwnd, int bar)
{
    SCROLLINFO si = Info(SIF_ALL);
    EXPECT_TRUE(GetScrollInfo(hwnd, bar, &si));
    return si;
}

TEST_F(ScrollTest, WindowBarRoundTripWithTheHomeClamps)
{
    HWND w = parent.Make("Static", "", WS_VSCROLL, 1, 0, 0, 100, 100);
    SCROLLINFO fresh = Read(w, SB_VERT);
    EXPECT_EQ(fresh.nMin, 0);
    EXPECT_EQ(fresh.nMax, 100);

    // The cases run in order on one window, each starting from what the one before left, so they
    // can't be reordered. The last position is max - page + 1: 99 - 10 + 1 = 90 for the request
    // 95. Range 10 to 20 has 11 lines, which cuts the page from 100 to 11 and leaves 20 - 11 + 1 =
    // 10 as the sole position.
    struct Case
    {
        SCROLLINFO set;
        int min, max;
        UINT page;
        int pos;
    } cases[] = {
        {Info(SIF_ALL, 0, 99, 10, 50), 0, 99, 10, 50},
        {Info(SIF_POS, 0, 0, 0, 95), 0, 99, 10, 90}, // the page's last line is the last
        {Info(SIF_POS, 0, 0, 0, -4), 0, 99, 10, 0},
        {Info(SIF_PAGE, 0, 0, 500, 0), 0, 99, 100, 0}, // the page fits the range
        {Info(SIF_RANGE | SIF_POS, 10, 20, 0, 15), 10, 20, 11, 10},
        {Info(SIF_RANGE, 30, 20, 0, 0), 10, 20, 11, 10}, // an upside-down range is refused
    };
    for (const Case& c : cases)
    {
        // The answer is the position after clamping, not the one asked for.
        int pos = SetScrollInfo(w, SB_VERT, &c.set, TRUE);
        SCROLLINFO got = Read(w, SB_VERT);
        EXPECT_EQ(pos, c.pos);
        EXPECT_EQ(got.nMin, c.min);
        EXPECT_EQ(got.nMax, c.max);
        EXPECT_EQ(got.nPage, c.page);
        EXPECT_EQ(got.nPos, c.pos);
        // With no drag going on, the track position equals the position.
        EXPECT_EQ(got.nTrackPos, c.pos);
    }
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 10);
}

TEST_F(ScrollTest, NothingToScrollHidesTheBarUnlessAskedToDisableIt)
{
    HWND w = parent.Make("Static", "", WS_VSCROLL | WS_HSCROLL, 1, 0, 0, 100, 100);
    SCROLLINFO all = Info(SIF_RANGE | SIF_PAGE, 0, 9, 10);
    SetScrollInfo(w, SB_VERT, &all, TRUE);
    EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);
    SCROLLINFO more = Info(SIF_RANGE | SIF_PAGE, 0, 30, 10);
    SetScrollInfo(w, SB_VERT, &more, TRUE);
    EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);

    // The same full page with SIF_DISABLENOSCROLL keeps the bar in place.
    SCROLLINFO keep = Info(SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 9, 10);
    SetScrollInfo(w, SB_HORZ, &keep, TRUE);
    EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_HSCROLL);

    EXPECT_TRUE(SetScrollRange(w, SB_VERT, 0, 0, TRUE));
    EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);
    // ShowScrollBar works on visibility alone: the bar returns although the range is still 0 to 0.
    EXPECT_TRUE(ShowScrollBar(w, SB_VERT, TRUE));
    EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);
    RECT rc{};
    GetClientRect(w, &rc);
    EXPECT_LT(rc.right, 100); // the bar takes its room
}

TEST_F(ScrollTest, PositionAndRangeCalls)
{
    HWND w = parent.Make("Static", "", WS_HSCROLL, 1, 0, 0, 100, 100);
    EXPECT_TRUE(SetScrollRange(w, SB_HORZ, 0, 50, TRUE));
    // SetScrollPos answers with the previous position: 0 here, 20 in the next call. That next call
    // asks for 70 and is held at 50, the end of a range without a page.
    EXPECT_EQ(SetScrollPos(w, SB_HORZ, 20, TRUE), 0);
    EXPECT_EQ(SetScrollPos(w, SB_HORZ, 70, TRUE), 20);
    EXPECT_EQ(GetScrollPos(w, SB_HORZ), 50);
    // Starting at -1 shows that the call really wrote both ends, since 0 is an expected value.
    int lo = -1, hi = -1;
    EXPECT_TRUE(GetScrollRange(w, SB_HORZ, &lo, &hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 50);
    EXPECT_FALSE(SetScrollRange(w, SB_HORZ, 5, 1, TRUE));
    // The answer says whether anything changed, so the same request made twice succeeds once.
    EXPECT_TRUE(EnableScrollBar(w, SB_HORZ, ESB_DISABLE_BOTH));
    EXPECT_FALSE(EnableScrollBar(w, SB_HORZ, ESB_DISABLE_BOTH)); // already so
}

TEST_F(ScrollTest, BadArgumentsGetTheFailureAnswer)
{
    HWND plain = parent.Make("Static", "", 0, 1);
    SCROLLINFO si = Info(SIF_ALL);
    EXPECT_FALSE(GetScrollInfo(plain, SB_VERT, &si)); // no bar
    // 7 is none of the SB_ bar constants.
    EXPECT_FALSE(GetScrollInfo(plain, 7, &si));
    EXPECT_FALSE(GetScrollInfo(plain, SB_VERT, nullptr));
    SCROLLINFO badSize = si;
    // The size tells which form of SCROLLINFO the caller has; 3 fits none, so the call is refused
    // with 0.
    badSize.cbSize = 3;
    EXPECT_EQ(SetScrollInfo(plain, SB_VERT, &badSize, TRUE), 0);
    EXPECT_EQ(GetScrollPos(nullptr, SB_VERT), 0);
    EXPECT_FALSE(ShowScrollBar(nullptr, SB_VERT, TRUE));
}

TEST_F(ScrollTest, AFreshWindowDoesNotInheritAGoneWindowsBar)
{
    HWND w = parent.Make("Static", "", WS_VSCROLL, 1, 0, 0, 100, 100);
    SCROLLINFO si = Info(SIF_ALL, 0, 500, 50, 300);
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    DestroyWindow(w);
    // The handle is used after its window is gone on purpose: the answer must be 0, not the 300
    // set before.
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 0);
    // Window handles can be reused, so the new window may get the old value. It must still start
    // from the fresh range 0 to 100 at position 0.
    HWND again = parent.Make("Static", "", WS_VSCROLL, 1, 0, 0, 100, 100);
    SCROLLINFO got = Read(again, SB_VERT);
    EXPECT_EQ(got.nMax, 100);
    EXPECT_EQ(got.nPos, 0);
}

// What a window heard of a thumb drag: the request, the message's 16 bits
// and the bar's track position read while it was handled.
struct Heard
{
    WORD code;
    // The message has room for 16 bits only: 100000 arrives as 100000 - 65536 = 34464, and 70000
    // as 4464.
    WORD low;
    int track;
    bool operator==(const Heard&) const = default;
};
// A window procedure is a plain function without access to the fixture, so what it hears is kept
// here. The test clears it before each part.
std::vector<Heard> gHeard;
WNDPROC gBefore = nullptr;

// The track position is read inside the handler, while the drag is in progress, and the message
// then goes on to the procedure that was there before.
LRESULT CALLBACK HearingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_VSCROLL)
    {
        SCROLLINFO si = Info(SIF_TRACKPOS);
        GetScrollInfo(hwnd, SB_VERT, &si);
        gHeard.push_back({LOWORD(wParam), HIWORD(wParam), si.nTrackPos});
    }
    return CallWindowProcA(gBefore, hwnd, msg, wParam, lParam);
}

TEST_F(ScrollTest, ADraggedThumbsWholePositionIsTheBarsTrackPosition)
{
    HWND w = parent.Make("Static", "", WS_VSCROLL, 1, 0, 0, 100, 100);
    gHeard.clear();
    // The call returns the procedure it replaces, which HearingProc needs in order to pass
    // messages on.
    gBefore = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HearingProc)));
    // With false the thumb is still held and a tracking notice is all that comes. The next call
    // with true lets go, which gives the final position and then SB_ENDSCROLL.
    win32ui::input::DragThumb(w, SB_VERT, 100000, false);
    win32ui::input::DragThumb(w, SB_VERT, 70000, true);
    const std::vector<Heard> expected = {
        {SB_THUMBTRACK, 100000 & 0xFFFF, 100000},
        {SB_THUMBPOSITION, 70000 & 0xFFFF, 70000},
        {SB_ENDSCROLL, 0, 70000},
    };
    EXPECT_EQ(gHeard, expected);
    // Only a window's own two bars are dragged this way; a gone window is
    // passed over.
    gHeard.clear();
    win32ui::input::DragThumb(w, SB_CTL, 5, false);
    win32ui::input::DragThumb(w, SB_BOTH, 5, true);
    win32ui::input::DragThumb(nullptr, SB_VERT, 5, true);
    EXPECT_TRUE(gHeard.empty());
    SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gBefore));
}

TEST_F(ScrollTest, ScrollBarControl)
{
    HWND sb = parent.Make("ScrollBar", "", SBS_VERT, 5, 0, 0, 17, 100);
    int lo = -1, hi = -1;
    // SBM_GETRANGE writes through the two pointers. A fresh control has the range 0 to 0, unlike a
    // window's own bar with 0 to 100.
    SendMessageA(sb, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);
    SendMessageA(sb, SBM_SETRANGE, 0, 10);
    EXPECT_EQ(SendMessageA(sb, SBM_SETPOS, 4, TRUE), 0);
    EXPECT_EQ(SendMessageA(sb, SBM_GETPOS, 0, 0), 4);
    SCROLLINFO si = Info(SIF_PAGE | SIF_POS, 0, 0, 5, 9);
    // With SB_CTL the handle is the control itself. Range 0 to 10 with page 5 ends at 10 - 5 + 1 =
    // 6, so the request 9 becomes 6.
    EXPECT_EQ(SetScrollInfo(sb, SB_CTL, &si, TRUE), 6);
    SCROLLINFO got = Read(sb, SB_CTL);
    EXPECT_EQ(got.nPage, 5u);
    EXPECT_EQ(got.nPos, 6);
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 6);

    parent.Clear();
    SetFocus(sb);
    win32ui::input::PressKey(sb, VK_DOWN);
    Pump();
    // This stops the test when no message came, because the next line dereferences the result.
    ASSERT_NE(parent.Last(WM_VSCROLL), nullptr);
    EXPECT_EQ(parent.Last(WM_VSCROLL)->from, sb);
}

TEST_F(ScrollTest, AMultiLineEditKeepsItsBarInStep)
{
    HWND e = parent.Make("Edit", "", ES_MULTILINE | WS_VSCROLL, 6, 0, 0, 100, 13 * 3);
    SetWindowTextA(e, "1\r\n2\r\n3\r\n4\r\n5\r\n6");
    // Five lines of three characters, the digit and its line break, make 15; the last digit makes
    // 16.
    SendMessageA(e, EM_SETSEL, 16, 16); // the end of the last line
    SendMessageA(e, EM_SCROLLCARET, 0, 0);
    SCROLLINFO got = Read(e, SB_VERT);
    // The bar counts lines: six lines give a maximum of 5, three visible rows give the page, and 5
    // - 3 + 1 = 3 is the last first line.
    EXPECT_EQ(got.nMax, 5);
    EXPECT_EQ(got.nPage, 3u);
    EXPECT_EQ(got.nPos, 3);
    EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    // A window's own bar sends its messages to the window itself, so this is what a person's
    // scroll to the top delivers. Text and bar must both follow.
    SendMessageA(e, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_EQ(GetScrollPos(e, SB_VERT), 0);
}

} // namespace
