/*
 * Drives a tooltip control by window messages and checks its texts, sizes, delays and
 * notifications. Each test makes a tip window, describes a tool in a TOOLINFOA, adds it with
 * TTM_ADDTOOLA and then asks the tip about that tool or makes it show. A tool is found again by
 * its hwnd and uId, so the same structure serves for adding, querying, tracking and deleting.
 * Hover tests move the mouse, pump the messages and then advance a test clock, while tracking
 * tests show the tip directly. What the tip asks or tells arrives at the parent window, which
 * records it and can answer through its respond hook.
 */
#include "CommonTestSupport.h"

namespace
{

using commontest::Pump;
using commontest::TextOf;

// Holds one button to attach tools to and the tip under test. The parent comes from the base
// fixture, so its SetUp has to run before the button is made.
class Tooltips : public commontest::ParentTest
{
protected:
    HWND control = nullptr;
    HWND tip = nullptr;

    void SetUp() override
    {
        ParentTest::SetUp();
        control = parent->Make(WC_BUTTONA, 0, 1001, 20, 20, 80, 24, "OK");
    }
    // The parent window owns the tip and so receives its notifications. A second call overwrites
    // the handle, so a test that makes several tips destroys each one first.
    HWND MakeTip(DWORD style)
    {
        tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, parent->Hwnd(), nullptr, nullptr, nullptr);
        return tip;
    }
    // Describes a tool that is a whole window: with TTF_IDISHWND the uId is the button's handle.
    // TTF_SUBCLASS lets the tip watch the button's mouse messages itself, so the hover tests relay
    // nothing.
    TOOLINFOA ControlTool(LPSTR text)
    {
        TOOLINFOA ti{};
        ti.cbSize = sizeof(ti);
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.hwnd = parent->Hwnd();
        ti.uId = reinterpret_cast<UINT_PTR>(control);
        ti.lpszText = text;
        return ti;
    }
    // Describes a tool that is an area of the parent, its client rectangle, under the plain id 0.
    // Without TTF_SUBCLASS the mouse does not reach the tip by itself; the tracking test shows it
    // by message.
    TOOLINFOA WindowTool(LPSTR text)
    {
        TOOLINFOA ti{};
        ti.cbSize = sizeof(ti);
        ti.uFlags = TTF_CENTERTIP | TTF_TRANSPARENT;
        ti.hwnd = parent->Hwnd();
        ti.uId = 0;
        ti.lpszText = text;
        GetClientRect(parent->Hwnd(), &ti.rect);
        return ti;
    }
    LRESULT Send(UINT msg, WPARAM w, const TOOLINFOA& ti)
    {
        return SendMessageA(tip, msg, w, reinterpret_cast<LPARAM>(&ti));
    }
    // Works on a copy, because the message writes through lpszText and the caller's structure must
    // keep its own pointer. The zeroed buffer makes the result empty when the tip writes nothing,
    // as for a deleted tool.
    std::string GetText(const TOOLINFOA& tool)
    {
        char buffer[80] = {};
        TOOLINFOA ti = tool;
        ti.lpszText = buffer;
        SendMessageA(tip, TTM_GETTEXTA, sizeof(buffer), reinterpret_cast<LPARAM>(&ti));
        return buffer;
    }
};

TEST_F(Tooltips, ACallbackToolAsksItsWindowForTheText)
{
    MakeTip(TTS_ALWAYSTIP);
    int asked = 0;
    parent->respond = [&](NMHDR* hdr, bool& handled) -> LRESULT
    {
        if (hdr->code != TTN_GETDISPINFOA)
            return 0;
        ++asked;
        auto* di = reinterpret_cast<NMTTDISPINFOA*>(hdr);
        lstrcpynA(di->szText, "Save the card", sizeof(di->szText));
        // Only the second answer asks to be stored. The first question therefore leaves the
        // callback in place, the second is asked and kept, and the third GetText is served without
        // asking: two questions for three reads.
        if (asked == 2)
            di->uFlags |= TTF_DI_SETITEM;
        handled = true;
        return 0;
    };
    char callback = 0;
    (void)callback;
    const TOOLINFOA ti = ControlTool(LPSTR_TEXTCALLBACKA);
    ASSERT_TRUE(Send(TTM_ADDTOOLA, 0, ti));
    EXPECT_EQ("Save the card", GetText(ti));
    ASSERT_EQ(1, parent->Count(TTN_GETDISPINFOA));
    const NMTTDISPINFOA di = parent->Last(TTN_GETDISPINFOA)->As<NMTTDISPINFOA>();
    EXPECT_EQ(tip, di.hdr.hwndFrom);
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(control), di.hdr.idFrom);
    EXPECT_EQ(TTF_IDISHWND | TTF_SUBCLASS, di.uFlags & (TTF_IDISHWND | TTF_SUBCLASS));
    // TTF_DI_SETITEM keeps the answer: no third question.
    EXPECT_EQ("Save the card", GetText(ti));
    EXPECT_EQ("Save the card", GetText(ti));
    EXPECT_EQ(2, asked);
}

TEST_F(Tooltips, TrackingShowsAndHidesByTrackActivate)
{
    MakeTip(TTS_BALLOON | TTS_NOPREFIX);
    char text[] = "Wrong value";
    const TOOLINFOA ti = WindowTool(text);
    ASSERT_TRUE(Send(TTM_ADDTOOLA, 0, ti));
    // The position is set before the tip is activated; setting it alone must not show the window.
    SendMessageA(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(300, 200));
    EXPECT_FALSE(IsWindowVisible(tip));
    Send(TTM_TRACKACTIVATE, TRUE, ti);
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ("Wrong value", TextOf(tip));
    const LRESULT size = Send(TTM_GETBUBBLESIZE, 0, ti);
    RECT rc{};
    GetWindowRect(tip, &rc);
    EXPECT_EQ(LOWORD(size), rc.right - rc.left);
    EXPECT_EQ(HIWORD(size), rc.bottom - rc.top);
    EXPECT_EQ(300 - LOWORD(size) / 2, rc.left); // TTF_CENTERTIP: centred on the point
    EXPECT_EQ(200, rc.top);
    EXPECT_EQ(1, parent->Count(TTN_SHOW));

    // A shown tip follows a new position at once, with no second TTM_TRACKACTIVATE.
    SendMessageA(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(400, 250));
    GetWindowRect(tip, &rc);
    EXPECT_EQ(250, rc.top);

    Send(TTM_TRACKACTIVATE, FALSE, ti);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ(1, parent->Count(TTN_POP));
}

TEST_F(Tooltips, BubbleSizeOnTheFixedMetrics)
{
    // One tip style, width limit and text, with the bubble size expected for them.
    struct Case
    {
        DWORD style;
        int maxWidth;
        const char* text;
        int cx;
        int cy;
    };
    // 6 pixels a character, 13 a line; a plain tip adds 3 on each side, a
    // balloon 8 and a 13-pixel stem.
    const Case cases[] = {
        {0, -1, "Hello", 30 + 6, 13 + 6},       {TTS_BALLOON, -1, "Hello", 30 + 16, 13 + 16 + 13},
        {0, -1, "&Save", 24 + 6, 13 + 6},       {TTS_NOPREFIX, -1, "&Save", 30 + 6, 13 + 6},
        {0, 40, "aaa bbb ccc", 18 + 6, 39 + 6}, {0, 300, "one\ntwo lines", 54 + 6, 26 + 6},
    };
    // "&Save" is 4 characters, 24 pixels, once the prefix is dropped, and 5 characters, 30 pixels,
    // under TTS_NOPREFIX. With a limit of 40, "aaa bbb" would need 42, so each word gets its own
    // line: 18 wide and 3 * 13 = 39 tall. The limit of 300 breaks nothing further, so the longest
    // line, "two lines", gives 9 * 6 = 54.
    for (const Case& c : cases)
    {
        MakeTip(c.style);
        // A limit of -1 means no wrapping. It is set before the size is asked, as the size depends
        // on it.
        SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, c.maxWidth);
        const TOOLINFOA ti = ControlTool(const_cast<LPSTR>(c.text));
        Send(TTM_ADDTOOLA, 0, ti);
        const LRESULT size = Send(TTM_GETBUBBLESIZE, 0, ti);
        EXPECT_EQ(c.cx, LOWORD(size)) << c.text;
        EXPECT_EQ(c.cy, HIWORD(size)) << c.text;
        DestroyWindow(tip);
    }
}

TEST_F(Tooltips, AHoverTipShowsAfterTheInitialDelayAndPopsAfterTheAutoPop)
{
    MakeTip(TTS_ALWAYSTIP);
    char text[] = "Clear the field";
    const TOOLINFOA ti = ControlTool(text);
    ASSERT_TRUE(Send(TTM_ADDTOOLA, 0, ti));
    // The automatic setting derives the other delays from one value: the initial delay is 400 and
    // the auto-pop time ten times that, 4000.
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, 400);
    EXPECT_EQ(4000, SendMessageA(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0));
    win32ui::input::MoveMouse(control, POINT{5, 5});
    // The mouse move has to be handled before the clock advances, since it is what starts the
    // delay.
    Pump();
    // 399 and then 1 millisecond pin the delay to exactly 400: still hidden just before it, shown
    // on it.
    win32ui::testing::AdvanceClock(399);
    EXPECT_FALSE(IsWindowVisible(tip));
    win32ui::testing::AdvanceClock(1);
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ("Clear the field", TextOf(tip));
    TOOLINFOA current{};
    current.cbSize = sizeof(current);
    EXPECT_TRUE(SendMessageA(tip, TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&current)));
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(control), current.uId);
    win32ui::testing::AdvanceClock(4000);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ(1, parent->Count(TTN_POP));
}

TEST_F(Tooltips, TrackingToolsNeverShowUnderTheMouseAndAbsoluteOnesSitAtThePoint)
{
    MakeTip(TTS_ALWAYSTIP);
    char text[] = "Tracked";
    TOOLINFOA ti = ControlTool(text);
    // TTF_TRACK takes the tool out of hovering, so 5000 milliseconds over the button show nothing.
    // With TTF_ABSOLUTE the tip's corner sits at the given point even though TTF_CENTERTIP is set:
    // left is 50, not 50 less half the width.
    ti.uFlags |= TTF_TRACK | TTF_ABSOLUTE | TTF_CENTERTIP;
    Send(TTM_ADDTOOLA, 0, ti);
    win32ui::input::MoveMouse(control, POINT{5, 5});
    Pump();
    win32ui::testing::AdvanceClock(5000);
    EXPECT_FALSE(IsWindowVisible(tip));
    SendMessageA(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(50, 60));
    Send(TTM_TRACKACTIVATE, TRUE, ti);
    RECT rc{};
    GetWindowRect(tip, &rc);
    EXPECT_EQ(50, rc.left);
    EXPECT_EQ(60, rc.top);
    EXPECT_TRUE(IsWindowVisible(tip));
}

TEST_F(Tooltips, InactiveTooltipsShowNothing)
{
    MakeTip(TTS_ALWAYSTIP);
    char text[] = "Hint";
    const TOOLINFOA ti = ControlTool(text);
    Send(TTM_ADDTOOLA, 0, ti);
    // Deactivating the whole tip keeps its tool but stops the hover from showing it.
    SendMessageA(tip, TTM_ACTIVATE, FALSE, 0);
    win32ui::input::MoveMouse(control, POINT{5, 5});
    Pump();
    win32ui::testing::AdvanceClock(2000);
    EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(Tooltips, ToolsAreUpdatedCountedAndDeleted)
{
    MakeTip(0);
    char first[] = "first";
    char second[] = "second";
    TOOLINFOA ti = ControlTool(first);
    Send(TTM_ADDTOOLA, 0, ti);
    TOOLINFOA other = WindowTool(second);
    Send(TTM_ADDTOOLA, 0, other);
    EXPECT_EQ(2, SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0));
    // Only the text pointer changes; hwnd and uId still name the tool added above.
    ti.lpszText = second;
    Send(TTM_UPDATETIPTEXTA, 0, ti);
    EXPECT_EQ("second", GetText(ti));
    Send(TTM_DELTOOLA, 0, ti);
    EXPECT_EQ(1, SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0));
    EXPECT_EQ("", GetText(ti));
    EXPECT_EQ(0, Send(TTM_GETBUBBLESIZE, 0, ti)); // no such tool
    TOOLINFOA tooSmall = other;
    // One byte below the smallest accepted structure size, so the tool is refused.
    tooSmall.cbSize = TTTOOLINFOA_V1_SIZE - 1;
    EXPECT_FALSE(Send(TTM_ADDTOOLA, 0, tooSmall));
    // The message returns the previous limit, which is -1 on a new tip; the new one is read back
    // below.
    EXPECT_EQ(-1, SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 300));
    EXPECT_EQ(300, SendMessageA(tip, TTM_GETMAXTIPWIDTH, 0, 0));
}

TEST_F(Tooltips, AStringTableIdIsLoadedWhenNeeded)
{
    MakeTip(0);
    // The pointer carries a resource id instead of an address, and hinst names the module whose
    // string table is searched.
    TOOLINFOA ti = ControlTool(MAKEINTRESOURCEA(59999));
    ti.hinst = GetModuleHandleA(nullptr);
    Send(TTM_ADDTOOLA, 0, ti);
    EXPECT_EQ("", GetText(ti)); // a missing id gives the empty text
    // Only the key is filled in. The tool comes back with the id itself, not a loaded string, even
    // after GetText has tried to load it.
    TOOLINFOA back{};
    back.cbSize = sizeof(back);
    back.hwnd = ti.hwnd;
    back.uId = ti.uId;
    ASSERT_TRUE(SendMessageA(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&back)));
    EXPECT_EQ(MAKEINTRESOURCEA(59999), back.lpszText);
}

} // namespace
