/*
 * Exercises the up-down control beside a number-only edit and checks its position, the edit's text
 * and what the parent window is told. The fixture makes the edit first and each test then makes
 * the spin, because UDS_AUTOBUDDY takes the window before it as the buddy. Messages go straight to
 * the spin through Send, while clicks and key presses are pumped before anything is checked. The
 * parent's records show which notifications and scroll messages arrived, and its answers decide
 * how UDN_DELTAPOS is answered.
 */
#include "CommonTestSupport.h"

#include "winnls.h"

namespace
{

using commontest::Pump;
using commontest::TextOf;

class UpDown : public commontest::ParentTest
{
protected:
    HWND edit = nullptr;
    HWND spin = nullptr;

    void SetUp() override
    {
        ParentTest::SetUp();
        edit = parent->Make(WC_EDITA, ES_NUMBER, 3838, 10, 10, 100, 20);
    }
    HWND MakeSpin(DWORD style)
    {
        // The edit spans 10 to 110, so a spin made at 200 stands clear of it; if it ends up
        // touching the edit, its align style moved it there.
        spin = parent->Make(UPDOWN_CLASSA, style, 3839, 200, 10, 16, 20);
        return spin;
    }
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(spin, msg, w, l); }
    void ClickArrow(bool upper)
    {
        // The spin is 16 wide and 20 high: y 2 falls in the upper half, y 17 in the lower.
        win32ui::input::ClickAt(spin, POINT{8, upper ? 2 : 17});
        Pump();
    }
    std::vector<std::pair<UINT, WORD>> Scrolls() const
    {
        std::vector<std::pair<UINT, WORD>> out;
        for (const auto& r : parent->records)
            if (r.msg == WM_VSCROLL)
                out.emplace_back(r.code, r.pos);
        return out;
    }
};

TEST_F(UpDown, BuddyIntFollowsThePositionAndAClickAsksFirst)
{
    MakeSpin(UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS);
    EXPECT_EQ(edit, reinterpret_cast<HWND>(Send(UDM_GETBUDDY)));
    // The low word is the upper bound and the high word the lower one, so this sets 1 to 366.
    Send(UDM_SETRANGE, 0, MAKELPARAM(366, 1));
    int lower = 0;
    int upper = 0;
    Send(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(1, lower);
    EXPECT_EQ(366, upper);
    Send(UDM_SETPOS32, 0, 30);
    EXPECT_EQ("30", TextOf(edit));
    // Drops what the setup sent, so that the count of 1 below belongs to the click alone.
    parent->Clear();

    ClickArrow(true);
    EXPECT_EQ(31, Send(UDM_GETPOS32));
    EXPECT_EQ("31", TextOf(edit));
    ASSERT_EQ(1, parent->Count(UDN_DELTAPOS));
    const NMUPDOWN nm = parent->Last(UDN_DELTAPOS)->As<NMUPDOWN>();
    // The notification precedes the change: iPos is still 30, and iDelta of 1 leads to the 31 seen
    // above.
    EXPECT_EQ(30, nm.iPos);
    EXPECT_EQ(1, nm.iDelta);
    EXPECT_EQ(3839u, parent->Last(UDN_DELTAPOS)->id);
    const std::vector<std::pair<UINT, WORD>> expected{{SB_THUMBPOSITION, 31}, {SB_ENDSCROLL, 31}};
    EXPECT_EQ(expected, Scrolls());

    ClickArrow(false);
    EXPECT_EQ("30", TextOf(edit));
}

TEST_F(UpDown, ANonZeroAnswerRefusesTheStep)
{
    MakeSpin(UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS);
    Send(UDM_SETRANGE32, 0, 100);
    Send(UDM_SETPOS32, 0, 5);
    parent->answers[UDN_DELTAPOS] = 1;
    ClickArrow(true);
    EXPECT_EQ(5, Send(UDM_GETPOS32));
    EXPECT_EQ("5", TextOf(edit));
    EXPECT_EQ(1, parent->Count(UDN_DELTAPOS));
    // The parent hears of the (refused) press all the same, as at home.
    ASSERT_FALSE(Scrolls().empty());
    EXPECT_EQ(5, Scrolls().front().second);
}

TEST_F(UpDown, StepsAtTheEndsWrapOrStop)
{
    struct Case
    {
        DWORD style;
        int pos;
        bool upper;
        int expected;
    };
    // Without UDS_WRAP a step past 3 or below 0 leaves the position where it is; with it, 3 goes
    // up to 0 and 0 goes down to 3. The last row is a plain step inside the range.
    const Case cases[] = {
        {0, 3, true, 3}, {0, 0, false, 0}, {UDS_WRAP, 3, true, 0}, {UDS_WRAP, 0, false, 3}, {0, 1, true, 2},
    };
    for (const Case& c : cases)
    {
        MakeSpin(c.style);
        Send(UDM_SETRANGE32, 0, 3);
        Send(UDM_SETPOS32, 0, c.pos);
        ClickArrow(c.upper);
        EXPECT_EQ(c.expected, Send(UDM_GETPOS32)) << c.style << " " << c.pos << " " << c.upper;
        // The parent and the edit outlive the loop, so each spin goes before the next is made with
        // the same id and place.
        DestroyWindow(spin);
    }
}

TEST_F(UpDown, TheDefaultRangeRunsDownwardSoTheUpperArrowDecreases)
{
    MakeSpin(0);
    // UDM_GETRANGE has the upper bound in the low word, so the default is upper 0 and lower 100.
    // The upper arrow steps towards the upper bound, hence 50 to 49; two lower clicks then give
    // 51.
    EXPECT_EQ(MAKELONG(0, 100), Send(UDM_GETRANGE));
    Send(UDM_SETPOS, 0, MAKELPARAM(50, 0));
    ClickArrow(true);
    EXPECT_EQ(49, Send(UDM_GETPOS32));
    EXPECT_EQ(-1, parent->Last(UDN_DELTAPOS)->As<NMUPDOWN>().iDelta);
    ClickArrow(false);
    ClickArrow(false);
    EXPECT_EQ(51, Send(UDM_GETPOS32));
}

TEST_F(UpDown, AlignRightTakesItsWidthFromTheBuddy)
{
    MakeSpin(UDS_AUTOBUDDY | UDS_ALIGNRIGHT);
    RECT er{};
    RECT sr{};
    GetWindowRect(edit, &er);
    GetWindowRect(spin, &sr);
    // A RECT is mapped as two points, from screen to parent client coordinates, so the results
    // compare with the positions given at creation.
    MapWindowPoints(nullptr, parent->Hwnd(), reinterpret_cast<POINT*>(&er), 2);
    MapWindowPoints(nullptr, parent->Hwnd(), reinterpret_cast<POINT*>(&sr), 2);
    // The edit gives up the spin's 16 pixels: 110 - 16 = 94, where the spin now starts.
    EXPECT_EQ((RECT{10, 10, 94, 30}), er);
    EXPECT_EQ((RECT{94, 10, 110, 30}), sr);
}

TEST_F(UpDown, GetPosReadsTheBuddyAndReportsWhatItCannotRead)
{
    MakeSpin(UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS);
    Send(UDM_SETRANGE32, 0, 100);
    Send(UDM_SETPOS32, 0, 5);
    struct Case
    {
        const char* text;
        int pos;
        bool error;
    };
    // The order of the rows matters: " 12 " is the last text that can be read, so the rows after
    // it report 12 with an error. "500" is a number but lies outside 0 to 100.
    const Case cases[] = {{"77", 77, false}, {" 12 ", 12, false}, {"abc", 12, true}, {"500", 12, true}, {"", 12, true}};
    for (const Case& c : cases)
    {
        SetWindowTextA(edit, c.text);
        const LRESULT r = Send(UDM_GETPOS);
        EXPECT_EQ(c.pos, static_cast<short>(LOWORD(r))) << c.text;
        EXPECT_EQ(c.error, HIWORD(r) != 0) << c.text;
        BOOL error = FALSE;
        EXPECT_EQ(c.pos, Send(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error))) << c.text;
        EXPECT_EQ(c.error, error != FALSE) << c.text;
    }
    Send(UDM_SETBUDDY, 0, 0);
    EXPECT_NE(0, HIWORD(Send(UDM_GETPOS))); // no buddy: an error, as at home
}

TEST_F(UpDown, ThousandsAreSeparatedUnlessAskedNotTo)
{
    char sep[8] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, sep, sizeof(sep));
    MakeSpin(UDS_SETBUDDYINT | UDS_AUTOBUDDY);
    Send(UDM_SETRANGE32, 0, 2147483647);
    Send(UDM_SETPOS32, 0, 1234567);
    EXPECT_EQ(std::string("1") + sep + "234" + sep + "567", TextOf(edit));
    EXPECT_EQ(1234567, Send(UDM_GETPOS32)); // read back through the separators
    DestroyWindow(spin);
    // Without UDS_AUTOBUDDY the buddy has to be set by message, and before the position, or the
    // edit would not receive the number.
    MakeSpin(UDS_SETBUDDYINT | UDS_NOTHOUSANDS);
    Send(UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    Send(UDM_SETRANGE32, 0, 2147483647);
    Send(UDM_SETPOS32, 0, 2147483647);
    EXPECT_EQ("2147483647", TextOf(edit));
}

TEST_F(UpDown, ArrowKeysInTheBuddyStep)
{
    MakeSpin(UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS);
    Send(UDM_SETRANGE32, 0, 10);
    Send(UDM_SETPOS32, 0, 4);
    SetFocus(edit);
    win32ui::input::PressKey(edit, VK_UP);
    Pump();
    EXPECT_EQ(5, Send(UDM_GETPOS32));
    win32ui::input::PressKey(edit, VK_DOWN);
    win32ui::input::PressKey(edit, VK_DOWN);
    Pump();
    EXPECT_EQ("3", TextOf(edit));
}

TEST_F(UpDown, SetPosKeepsToTheRange)
{
    MakeSpin(0);
    Send(UDM_SETRANGE32, 10, 20);
    // UDM_SETPOS32 returns the previous position: 0 at first, then 20, to which 50 was cut.
    EXPECT_EQ(0, Send(UDM_SETPOS32, 0, 50));
    EXPECT_EQ(20, Send(UDM_GETPOS32));
    EXPECT_EQ(20, Send(UDM_SETPOS32, 0, -50));
    EXPECT_EQ(10, Send(UDM_GETPOS32));
}

} // namespace
