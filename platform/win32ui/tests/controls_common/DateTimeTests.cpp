/*
 * Drives a date and time picker by messages, keys and clicks, and checks its text, its value and
 * the notices its parent gets. The fixture keeps the picker in dtp, so Make has to run before the
 * helpers that set, read or press keys. One rule runs through the tests: a value set by code sends
 * no DTN_DATETIMECHANGE, while a change made by key, click or calendar does.
 */
#include "CommonTestSupport.h"

namespace
{

using commontest::Date;
using commontest::Pump;
using commontest::TextOf;

class DateTime : public commontest::ParentTest
{
protected:
    HWND dtp = nullptr;

    // A null format leaves the picker's own format in place. The 120 by 20 size matters, because
    // the tests click at fixed points inside it.
    HWND Make(DWORD style, const char* format = "dd.MM.yyyy")
    {
        dtp = parent->Make(DATETIMEPICK_CLASSA, style | WS_TABSTOP, 2198, 10, 10, 120, 20);
        if (format != nullptr)
            SendMessageA(dtp, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(format));
        return dtp;
    }
    BOOL Set(DWORD flag, const SYSTEMTIME& st)
    {
        return static_cast<BOOL>(SendMessageA(dtp, DTM_SETSYSTEMTIME, flag, reinterpret_cast<LPARAM>(&st)));
    }
    // Returns the GDT_ state, not a success flag. GDT_VALID is 0, so the result must be compared
    // and not tested for truth.
    DWORD Get(SYSTEMTIME& st)
    {
        return static_cast<DWORD>(SendMessageA(dtp, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)));
    }
    // Keys act on the focused field, so the picker takes the focus first; pumping lets the key
    // take effect before the caller checks.
    void Key(UINT vk)
    {
        SetFocus(dtp);
        win32ui::input::PressKey(dtp, vk);
        Pump();
    }
};

TEST_F(DateTime, TheTextIsTheDateInThePictureFormat)
{
    struct Case
    {
        const char* format;
        const char* text;
    };
    // Text in single quotes is copied as it is and a doubled quote gives one quote character,
    // inside quoted text (o'clock) or outside it (2024'03). Single letters such as d, M and H drop
    // the leading zero that dd, MM and HH keep.
    const Case cases[] = {
        {"dd.MM.yyyy HH:mm:ss", "05.03.2024 07:08:09"},
        {"d/M/yy", "5/3/24"},
        {"'Date: 'dd' of 'MM", "Date: 05 of 03"},
        {"H 'o''clock'", "7 o'clock"},
        {"yyyy''MM", "2024'03"},
        {"hh:mm tt", "07:08 AM"},
        {"ddd d MMM", "Tue 5 Mar"},
    };
    // The value is set once, before any format. The loop changes only the format, so each text
    // comes from the same stored date.
    Make(0, nullptr);
    ASSERT_TRUE(Set(GDT_VALID, Date(2024, 3, 5, 7, 8, 9)));
    for (const Case& c : cases)
    {
        EXPECT_TRUE(SendMessageA(dtp, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(c.format)));
        EXPECT_EQ(c.text, TextOf(dtp)) << c.format;
    }
}

TEST_F(DateTime, CodeSetsAndGetsWithoutNotices)
{
    // DTS_SHOWNONE is what allows the GDT_NONE state used below.
    Make(DTS_SHOWNONE);
    ASSERT_TRUE(Set(GDT_VALID, Date(2023, 12, 31)));
    SYSTEMTIME st{};
    EXPECT_EQ(static_cast<DWORD>(GDT_VALID), Get(st));
    EXPECT_EQ(2023, st.wYear);
    EXPECT_EQ(12, st.wMonth);
    EXPECT_EQ(31, st.wDay);
    EXPECT_EQ(0, st.wDayOfWeek); // a Sunday, worked out by the picker

    // The no-date state round trip.
    EXPECT_TRUE(Set(GDT_NONE, SYSTEMTIME{}));
    EXPECT_EQ(static_cast<DWORD>(GDT_NONE), Get(st));
    EXPECT_EQ("31.12.2023", TextOf(dtp)); // the text keeps the last date
    ASSERT_TRUE(Set(GDT_VALID, Date(2024, 1, 2)));
    EXPECT_EQ(static_cast<DWORD>(GDT_VALID), Get(st));
    EXPECT_EQ(2, st.wDay);
    // Covers all three successful calls to Set, including the one to no date and the one back.
    EXPECT_EQ(0, parent->Count(DTN_DATETIMECHANGE));
    // With no structure to fill in, the picker answers GDT_ERROR.
    EXPECT_EQ(static_cast<DWORD>(GDT_ERROR), static_cast<DWORD>(SendMessageA(dtp, DTM_GETSYSTEMTIME, 0, 0)));
}

TEST_F(DateTime, NoDateNeedsShowNoneAndBadDatesAreRefused)
{
    Make(0);
    // 2024 is a leap year, so this day exists; the same day in 2023 heads the refused list.
    ASSERT_TRUE(Set(GDT_VALID, Date(2024, 2, 29)));
    EXPECT_FALSE(Set(GDT_NONE, SYSTEMTIME{}));
    // Each entry breaks one rule: 29 February in a common year, month 13, day 0, a year that is
    // too early, and hour 24.
    const SYSTEMTIME bad[] = {Date(2023, 2, 29), Date(2024, 13, 1), Date(2024, 1, 0), Date(1500, 1, 1),
                              Date(2024, 1, 1, 24, 0, 0)};
    for (const SYSTEMTIME& st : bad)
        EXPECT_FALSE(Set(GDT_VALID, st)) << st.wYear << "-" << st.wMonth << "-" << st.wDay << " " << st.wHour;
    // The refused calls must leave the earlier value untouched.
    SYSTEMTIME st{};
    EXPECT_EQ(static_cast<DWORD>(GDT_VALID), Get(st));
    EXPECT_EQ(29, st.wDay);
}

TEST_F(DateTime, ArrowKeysChangeTheFocusedFieldAndTellTheParent)
{
    Make(0);
    ASSERT_TRUE(Set(GDT_VALID, Date(2024, 1, 31)));
    struct Case
    {
        UINT vk;
        const char* text;
        bool notice;
    };
    // Each row starts from the result of the one before, so their order matters. Moving between
    // fields changes nothing and sends no notice. A shortened day is not restored: 31 becomes 29
    // in February 2024, then 28 in 2023, and stays 28 when VK_HOME takes the month to January.
    const Case cases[] = {
        {VK_UP, "01.01.2024", true},                                      // the day wraps within the month
        {VK_DOWN, "31.01.2024", true},   {VK_RIGHT, "31.01.2024", false}, // to the month field
        {VK_UP, "29.02.2024", true},                                      // the day follows the shorter month
        {VK_RIGHT, "29.02.2024", false}, {VK_DOWN, "28.02.2023", true},
        {VK_LEFT, "28.02.2023", false},  {VK_HOME, "28.01.2023", true},
    };
    for (const Case& c : cases)
    {
        parent->Clear();
        Key(c.vk);
        EXPECT_EQ(c.text, TextOf(dtp)) << c.vk;
        ASSERT_EQ(c.notice ? 1 : 0, parent->Count(DTN_DATETIMECHANGE)) << c.vk;
        if (c.notice)
        {
            const NMDATETIMECHANGE nm = parent->Last(DTN_DATETIMECHANGE)->As<NMDATETIMECHANGE>();
            EXPECT_EQ(static_cast<DWORD>(GDT_VALID), nm.dwFlags);
            SYSTEMTIME st{};
            // The date inside the notice must match what the picker reports afterwards.
            Get(st);
            EXPECT_EQ(st.wDay, nm.st.wDay);
            EXPECT_EQ(st.wMonth, nm.st.wMonth);
            EXPECT_EQ(st.wYear, nm.st.wYear);
            EXPECT_EQ(2198u, parent->Last(DTN_DATETIMECHANGE)->id);
        }
    }
}

TEST_F(DateTime, DigitsTypedIntoAField)
{
    Make(0);
    ASSERT_TRUE(Set(GDT_VALID, Date(2024, 1, 10)));
    SetFocus(dtp);
    // No arrow key is needed first, because the focus starts in the day field, the first one of
    // the format.
    win32ui::input::Type(dtp, "25");
    Pump();
    EXPECT_EQ("25.01.2024", TextOf(dtp));
    // Each digit takes effect at once: the day is 2 after the first and 25 after the second, so
    // the parent hears of a value the user is still typing.
    EXPECT_EQ(2, parent->Count(DTN_DATETIMECHANGE)); // "2" then "25"
}

TEST_F(DateTime, TheCheckBoxTogglesTheDateByKeyAndByClick)
{
    Make(DTS_SHOWNONE);
    ASSERT_TRUE(Set(GDT_VALID, Date(2024, 5, 6)));
    // With DTS_SHOWNONE the focus starts on the check box, so the space bar toggles it.
    Key(VK_SPACE);
    SYSTEMTIME st{};
    EXPECT_EQ(static_cast<DWORD>(GDT_NONE), Get(st));
    ASSERT_EQ(1, parent->Count(DTN_DATETIMECHANGE));
    EXPECT_EQ(static_cast<DWORD>(GDT_NONE), parent->Last(DTN_DATETIMECHANGE)->As<NMDATETIMECHANGE>().dwFlags);

    // x 5 falls on the check box at the left edge.
    win32ui::input::ClickAt(dtp, POINT{5, 10});
    Pump();
    EXPECT_EQ(static_cast<DWORD>(GDT_VALID), Get(st));
    ASSERT_EQ(2, parent->Count(DTN_DATETIMECHANGE));
    const NMDATETIMECHANGE nm = parent->Last(DTN_DATETIMECHANGE)->As<NMDATETIMECHANGE>();
    EXPECT_EQ(static_cast<DWORD>(GDT_VALID), nm.dwFlags);
    // Checking the box again brings back the 6th, the date held before it was cleared.
    EXPECT_EQ(6, nm.st.wDay);

    // Editing a picker with no date gives it one.
    Key(VK_SPACE);
    // The space has just cleared the date again. VK_UP checks the box and steps the kept day from
    // 6 to 7.
    Key(VK_UP);
    EXPECT_EQ(static_cast<DWORD>(GDT_VALID), Get(st));
    EXPECT_EQ(7, st.wDay);
}

TEST_F(DateTime, TheRangeBoundsCodeAndKeys)
{
    Make(0);
    // Index 0 is the minimum and index 1 the maximum; the flags say which of the two are used.
    SYSTEMTIME range[2] = {Date(2024, 1, 1), Date(2024, 1, 31)};
    ASSERT_TRUE(SendMessageA(dtp, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)));
    SYSTEMTIME back[2] = {};
    // The result tells which limits are set, here both.
    EXPECT_EQ(GDTR_MIN | GDTR_MAX, SendMessageA(dtp, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(back)));
    EXPECT_EQ(31, back[1].wDay);
    // One day past the maximum: a value set by code is refused, not moved to the limit.
    EXPECT_FALSE(Set(GDT_VALID, Date(2024, 2, 1)));
    ASSERT_TRUE(Set(GDT_VALID, Date(2024, 1, 31)));
    Key(VK_RIGHT);
    Key(VK_UP); // February is past the end: the value stays at the maximum
    EXPECT_EQ("31.01.2024", TextOf(dtp));
    // A key that leaves the value as it was sends no change notice.
    EXPECT_EQ(0, parent->Count(DTN_DATETIMECHANGE));
}

TEST_F(DateTime, TheDropDownIsAStateWithItsNotices)
{
    Make(0);
    EXPECT_EQ(0, SendMessageA(dtp, DTM_GETMONTHCAL, 0, 0));
    // x 112 is on the drop-down button at the right end of the 120-pixel picker. The same click
    // opens the calendar and then closes it.
    win32ui::input::ClickAt(dtp, POINT{112, 10});
    Pump();
    EXPECT_EQ(1, parent->Count(DTN_DROPDOWN));
    EXPECT_TRUE(win32ui::comctl::IsDateTimeDropped(dtp));
    win32ui::input::ClickAt(dtp, POINT{112, 10});
    Pump();
    EXPECT_EQ(1, parent->Count(DTN_CLOSEUP));
    EXPECT_FALSE(win32ui::comctl::IsDateTimeDropped(dtp));

    // A date chosen in the presenter's calendar is a person's change.
    win32ui::input::PressKey(dtp, VK_DOWN, false, false, true);
    Pump();
    ASSERT_TRUE(win32ui::comctl::IsDateTimeDropped(dtp));
    parent->Clear();
    ASSERT_TRUE(win32ui::comctl::ChooseDate(dtp, Date(2025, 6, 7)));
    // The change is told before the close, so code that handles DTN_CLOSEUP can already read the
    // new date.
    EXPECT_EQ((std::vector<UINT>{DTN_DATETIMECHANGE, DTN_CLOSEUP}), parent->Codes());
    EXPECT_EQ("07.06.2025", TextOf(dtp));
    // 30 February does not exist, and the window in the next call is not a picker; both give
    // false.
    EXPECT_FALSE(win32ui::comctl::ChooseDate(dtp, Date(2025, 2, 30)));
    EXPECT_FALSE(win32ui::comctl::ChooseDate(parent->Hwnd(), Date(2025, 6, 7)));
}

TEST_F(DateTime, ATimePickerStepsWithItsUpDown)
{
    Make(DTS_TIMEFORMAT, "HH:mm:ss");
    ASSERT_TRUE(Set(GDT_VALID, Date(2024, 1, 1, 23, 59, 0)));
    // In this style the right end holds an up-down, not a drop-down button. y 3 is in the upper
    // half of the 20 pixels, so the click steps up, and it acts on the hour, the first field.
    win32ui::input::ClickAt(dtp, POINT{112, 3});
    Pump();
    EXPECT_EQ("00:59:00", TextOf(dtp)); // the hour wraps; the date stays
    SYSTEMTIME st{};
    Get(st);
    // 23 goes to 00 without a carry into the day.
    EXPECT_EQ(1, st.wDay);
    EXPECT_EQ(0, parent->Count(DTN_DROPDOWN));
    EXPECT_EQ(1, parent->Count(DTN_DATETIMECHANGE));
}

} // namespace
