/*
 * Sends progress bar messages to a real control and checks the answers, which for the setters are
 * mostly the previous values. A fresh bar is made before each test, so the defaults hold at its
 * start, but steps within a test build on each other. The marquee state is read through
 * win32ui::comctl::GetProgressMarquee.
 */
#include "CommonTestSupport.h"

namespace
{

class Progress : public commontest::ParentTest
{
protected:
    HWND bar = nullptr;
    void SetUp() override
    {
        // The base set-up must come first, as the next line already uses parent.
        ParentTest::SetUp();
        bar = parent->Make(PROGRESS_CLASSA, 0, 10001);
        ASSERT_NE(nullptr, bar);
    }
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(bar, msg, w, l); }
};

TEST_F(Progress, DefaultsAndRanges)
{
    EXPECT_EQ(0, Send(PBM_GETPOS));
    // TRUE asks for the low limit and FALSE for the high one.
    EXPECT_EQ(0, Send(PBM_GETRANGE, TRUE));
    EXPECT_EQ(100, Send(PBM_GETRANGE, FALSE));
    EXPECT_EQ(MAKELONG(0, 100), Send(PBM_SETRANGE, 0, MAKELPARAM(10, 20)));
    // Position 0 lies below the new range of 10 to 20 and is raised to 10.
    EXPECT_EQ(10, Send(PBM_GETPOS)); // the position is kept in the new range
    // The old range comes back packed in two words. The new high limit, 100000, would not fit in
    // one, hence the 32-bit message.
    EXPECT_EQ(MAKELONG(10, 20), Send(PBM_SETRANGE32, 0, 100000));
    PBRANGE range{};
    EXPECT_EQ(100000, Send(PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range)));
    EXPECT_EQ(0, range.iLow);
    EXPECT_EQ(100000, range.iHigh);
}

TEST_F(Progress, PositionMovesAreClampedAndAnswerThePreviousPosition)
{
    struct Case
    {
        UINT msg;
        WPARAM w;
        LRESULT answer;
        int pos;
    };
    // All cases run on one bar with the range 0 to 100. Setting 500 stops at 100, and -5 from 0
    // stays at 0. PBM_SETSTEP answers the old step, 10. The last step goes from 100 to 125 and
    // ends at 25.
    const Case cases[] = {
        {PBM_SETPOS, 40, 0, 40},
        {PBM_DELTAPOS, 30, 40, 70},
        {PBM_SETPOS, 500, 70, 100},
        {PBM_SETPOS, 0, 100, 0},
        {PBM_DELTAPOS, static_cast<WPARAM>(-5), 0, 0},
        {PBM_SETSTEP, 25, 10, 0},
        {PBM_STEPIT, 0, 0, 25},
        {PBM_STEPIT, 0, 25, 50},
        {PBM_STEPIT, 0, 50, 75},
        {PBM_STEPIT, 0, 75, 100},
        {PBM_STEPIT, 0, 100, 25}, // past the end it starts over
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.answer, Send(c.msg, c.w)) << c.msg << " " << c.w;
        EXPECT_EQ(c.pos, Send(PBM_GETPOS)) << c.msg << " " << c.w;
    }
    EXPECT_EQ(25, Send(PBM_GETSTEP));
}

TEST_F(Progress, MarqueeKeepsOnOffAndPeriod)
{
    SetWindowLongA(bar, GWL_STYLE, GetWindowLongA(bar, GWL_STYLE) | PBS_MARQUEE);
    // Starts as true so that the later false must have come from the call.
    bool on = true;
    UINT period = 0;
    ASSERT_TRUE(win32ui::comctl::GetProgressMarquee(bar, &on, &period));
    EXPECT_FALSE(on);
    EXPECT_TRUE(Send(PBM_SETMARQUEE, TRUE, 10));
    ASSERT_TRUE(win32ui::comctl::GetProgressMarquee(bar, &on, &period));
    EXPECT_TRUE(on);
    EXPECT_EQ(10u, period);
    Send(PBM_SETMARQUEE, TRUE, 0);
    win32ui::comctl::GetProgressMarquee(bar, &on, &period);
    EXPECT_EQ(30u, period); // the default period
    Send(PBM_SETMARQUEE, FALSE, 0);
    win32ui::comctl::GetProgressMarquee(bar, &on, &period);
    EXPECT_FALSE(on);
    // The parent window is no progress bar, so the query fails.
    EXPECT_FALSE(win32ui::comctl::GetProgressMarquee(parent->Hwnd(), &on, &period));
}

TEST_F(Progress, ColoursAndState)
{
    EXPECT_EQ(static_cast<LRESULT>(CLR_DEFAULT), Send(PBM_SETBARCOLOR, 0, RGB(1, 2, 3)));
    EXPECT_EQ(static_cast<LRESULT>(RGB(1, 2, 3)), Send(PBM_GETBARCOLOR));
    EXPECT_EQ(PBST_NORMAL, Send(PBM_SETSTATE, PBST_ERROR));
    EXPECT_EQ(PBST_ERROR, Send(PBM_GETSTATE));
    EXPECT_EQ(PBST_ERROR, Send(PBM_SETSTATE, 9)); // not a state: kept
    EXPECT_EQ(PBST_ERROR, Send(PBM_GETSTATE));
}

} // namespace
