// Combo boxes with item data, two texts on one line, solid fills, date-time
// pickers, check boxes, list detection, and Ctrl+Tab between the panes of a
// window.
#include "velcore/dialogs/WinApiHelper.h"
#include "WindowTestSupport.h"
#include "velcore/helpers/InlineHelpers.h"

#include "CalendarSupport.h"
#include "Times.h"
#include "commctrl.h"
#include "rowvane.h"
#include "win32ui/SystemSettings.h"
#include "win32ui/testing/TestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Exercises the dialog helpers on real controls under one popup window that every test creates and
// destroys. Values go in through a helper and are read back with plain messages, or the other way
// round, so both directions are checked. Refused messages are simulated by replacing a combo box's
// window procedure, and the replacement reads its orders from a global. The picker tests change
// the time zone or the regional formats before the helper runs, since its result depends on them.
int gModule;
// The address serves as a non-null instance value of this test's own, under which its window
// classes are registered.
const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(&gModule);

class WinApiHelperTest : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        top_ = CreateWindowExA(0, "STATIC", "top", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr, kInstance,
                               nullptr);
    }
    void TearDown() override
    {
        // Destroying the popup takes its children along, so controls from Make need no clean-up
        // unless a test wants them gone earlier.
        DestroyWindow(top_);
        ModelTest::TearDown();
    }
    // The control gets no id and a fixed size of 50 by 20 at the origin. Passing another control
    // as parent builds the nested panes used further down.
    HWND Make(HWND parent, const char* cls, DWORD style)
    {
        return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 50, 20, parent, nullptr, kInstance,
                               nullptr);
    }
    HWND top_ = nullptr;
};

// ---------------------------------------------------------------- combo boxes

TEST_F(WinApiHelperTest, ComboItemsCarryTheirDataAndAreSelectedByIt)
{
    // The style has no CBS_SORT, so items stay in the order of adding and the returned indexes can
    // be predicted.
    HWND combo = Make(top_, "COMBOBOX", CBS_DROPDOWNLIST);
    EXPECT_EQ(WinApiHelper::ComboBox_AddItemWithData(combo, "one", 10), 0);
    EXPECT_EQ(WinApiHelper::ComboBox_AddItemWithData(combo, "two", -7), 1);
    EXPECT_EQ(WinApiHelper::ComboBox_AddItemWithData(combo, "again", 10), 2);
    // -1 is the answer for no selection, so an item carrying -1 could not be told apart from it.
    // The data used here avoid that value.
    EXPECT_EQ(WinApiHelper::ComboBox_GetSelectedItemData(combo), -1) << "nothing selected yet";

    // A negative number has to survive being stored in the pointer-sized item data and come back
    // as -7.
    EXPECT_EQ(WinApiHelper::ComboBox_SelectItemByData(combo, -7), 1);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(WinApiHelper::ComboBox_GetSelectedItemData(combo), -7);
    EXPECT_EQ(WinApiHelper::ComboBox_SelectItemByData(combo, 10), 0) << "the first item with the value";
    EXPECT_EQ(WinApiHelper::ComboBox_GetSelectedItemData(combo), 10);

    // A value no item carries clears the selection.
    EXPECT_EQ(WinApiHelper::ComboBox_SelectItemByData(combo, 99), -1);
    // A failed search does not keep the old choice: item 0 was selected before, and now nothing
    // is.
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(WinApiHelper::ComboBox_GetSelectedItemData(combo), -1);

    EXPECT_EQ(WinApiHelper::ComboBox_SelectItemByData(nullptr, 10), -1);
    EXPECT_EQ(WinApiHelper::ComboBox_GetSelectedItemData(nullptr), -1);
}

TEST_F(WinApiHelperTest, AComboItemCanCarryTheAddressOfAString)
{
    HWND combo = Make(top_, "COMBOBOX", CBS_DROPDOWNLIST);
    // The item stores only the address, so the strings are named locals that live longer than
    // their use in the combo box.
    const std::string first = "first";
    const std::string second = "second";
    ASSERT_EQ(WinApiHelper::ComboBox_AddItemWithData(combo, "a", first), 0);
    ASSERT_EQ(WinApiHelper::ComboBox_AddItemWithData(combo, "b", second), 1);
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    // The address comes back whole, not cut to an int.
    const auto* chosen = reinterpret_cast<const std::string*>(WinApiHelper::ComboBox_GetSelectedItemData(combo));
    ASSERT_EQ(chosen, &second);
    EXPECT_EQ(*chosen, "second");
    // Numbers never match an address cut to its low half.
    const auto lowHalf = static_cast<int>(reinterpret_cast<LONG_PTR>(&first));
    // Where the address happens to fit into an int, both values are equal and a match would be
    // right, so the check runs only when the cut really loses bits.
    if (static_cast<LONG_PTR>(lowHalf) != reinterpret_cast<LONG_PTR>(&first))
    {
        EXPECT_EQ(WinApiHelper::ComboBox_SelectItemByData(combo, lowHalf), -1);
    }
}

// A combo box that refuses what the test tells it to.
struct Refusals
{
    // While this is 0 the message goes through to the real combo box; any other value is returned
    // in its place.
    LRESULT add = 0; // answered to CB_ADDSTRING when not 0
    // When true, CB_SETITEMDATA fails although the item itself has already been added.
    bool data = false;
    // The window procedure that was replaced. It receives the messages that are not refused and is
    // put back at the end of the test.
    WNDPROC original = nullptr;
};
// A window procedure has no parameter for test data, so the orders have to lie in a global.
Refusals gRefusals;

LRESULT CALLBACK RefusingCombo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CB_ADDSTRING && gRefusals.add != 0)
        return gRefusals.add;
    if (message == CB_SETITEMDATA && gRefusals.data)
        return CB_ERR;
    // Going through CallWindowProcA keeps the combo box working, so its count and texts can still
    // be read during the refusals.
    return CallWindowProcA(gRefusals.original, hwnd, message, wParam, lParam);
}

TEST_F(WinApiHelperTest, AFailedAddLeavesTheComboAsItWas)
{
    HWND combo = Make(top_, "COMBOBOX", CBS_DROPDOWNLIST);
    // Added before the procedure is replaced, so there is an item that every failed add has to
    // leave alone.
    ASSERT_EQ(WinApiHelper::ComboBox_AddItemWithData(combo, "kept", 1), 0);
    gRefusals = Refusals{};
    gRefusals.original =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(combo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RefusingCombo)));

    struct Case
    {
        LRESULT add;
        bool data;
        int answer;
    };
    // In the third case the add succeeds and yields index 1, but its data cannot be stored. An
    // item without its data would be wrong to keep, so it is removed and the answer is -1 rather
    // than the index.
    const Case cases[] = {
        {CB_ERRSPACE, false, CB_ERRSPACE}, // the add's own answer
        {CB_ERR, false, CB_ERR},
        {0, true, -1}, // the data could not be stored: the new item goes again
    };
    for (const Case& c : cases)
    {
        gRefusals.add = c.add;
        gRefusals.data = c.data;
        EXPECT_EQ(WinApiHelper::ComboBox_AddItemWithData(combo, "new", 2), c.answer);
        // The count stays 1 after each case, and the text check below shows that the remaining
        // item is the old one and not the new.
        EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 1);
        char text[16] = {};
        SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, "kept");
    }
    // The original procedure is restored before TearDown destroys the window, so its last messages
    // go straight to the real control.
    SetWindowLongPtrA(combo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gRefusals.original));
}

// ---------------------------------------------------------------- drawing

TEST_F(WinApiHelperTest, TwoTextsSplitTheLineFromTheLeftEdge)
{
    struct Case
    {
        RECT rect;
        int first;
        int second;
        LONG split;
    };
    // The split is left + first, but no further right than right - second, which itself never goes
    // below left. With 0..100 that is min(40, 70) = 40; with 0..50 it is min(40, 20) = 20, so the
    // second text keeps its 30 and the first is cut. In the last case 30 - 30 = 0 lies left of 10,
    // so the split stays at 10.
    const Case cases[] = {
        {{0, 0, 100, 20}, 40, 30, 40},
        {{0, 0, 50, 20}, 40, 30, 20},
        // Away from 0 the parts count from the left edge.
        {{200, 5, 300, 25}, 40, 30, 240},
        {{200, 5, 250, 25}, 40, 30, 220},
        // The second never reaches past the left edge.
        {{10, 0, 30, 20}, 40, 30, 10},
    };
    for (const Case& c : cases)
    {
        RECT left{};
        RECT right{};
        WinApiHelper::SplitTwoParts(c.rect, c.first, c.second, &left, &right);
        EXPECT_EQ(left.left, c.rect.left);
        EXPECT_EQ(left.right, c.split) << c.rect.left << ".." << c.rect.right;
        EXPECT_EQ(right.left, c.split);
        EXPECT_EQ(right.right, c.rect.right);
        EXPECT_EQ(left.top, c.rect.top);
        EXPECT_EQ(right.bottom, c.rect.bottom);
    }
}

TEST_F(WinApiHelperTest, DrawTextDrawsBothTransparentlyAndRestoresTheMode)
{
    HDC dc = GetDC(top_);
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 204, 0, 0, 0, 0, "MS Sans Serif");
    HGDIOBJ old = SelectObject(dc, font);
    // Opaque is set on purpose: the drawing itself is transparent, so only a helper that restores
    // the mode gives OPAQUE back.
    SetBkMode(dc, OPAQUE);
    const RECT rect{0, 0, 50, 20};
    EXPECT_GT(WinApiHelper::DrawTextA(dc, RGB(32, 64, 128), rect, "abcd", "xyz", 0), 0);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    // Unlike the background mode, the text colour stays changed after the call.
    EXPECT_EQ(GetTextColor(dc), RGB(32, 64, 128));
    // The font has to leave the device context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(top_, dc);
}

TEST_F(WinApiHelperTest, FillRectPaintsOnlyTheRectangleInTheColour)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made from the screen's context and not from the memory one: a fresh memory
    // context holds a one-pixel monochrome bitmap, and a bitmap compatible with that would have no
    // colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 20);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT whole{0, 0, 20, 20};
    // White everywhere first, so that a pixel painted outside the small rectangle can be noticed.
    ASSERT_NE(WinApiHelper::FillRect(dc, whole, RGB(255, 255, 255)), 0);
    const RECT part{5, 5, 10, 10};
    EXPECT_NE(WinApiHelper::FillRect(dc, part, RGB(200, 10, 30)), 0);
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(200, 10, 30));
    // With edges at 5 and 10 the filled pixels are 5 to 9, so (9, 9) is the last one inside.
    EXPECT_EQ(GetPixel(dc, 9, 9), RGB(200, 10, 30));
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 255, 255)) << "right and bottom edges are outside";
    EXPECT_EQ(GetPixel(dc, 4, 5), RGB(255, 255, 255));
    // The bitmap is taken out of the context before either is deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

// ---------------------------------------------------------------- pickers

class WinApiHelperPicker : public WinApiHelperTest
{
protected:
    void SetUp() override
    {
        WinApiHelperTest::SetUp();
        // Registers the common control classes, without which the date-time picker could not be
        // created.
        InitCommonControls();
        RefreshLocaleSettings();
    }
    void TearDown() override
    {
        RefreshLocaleSettings();
        WinApiHelperTest::TearDown();
    }
    HWND MakePicker(DWORD style, const SYSTEMTIME& time)
    {
        HWND picker = Make(top_, DATETIMEPICK_CLASSA, style);
        // A failure is reported with EXPECT because the fatal ASSERT form cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time)));
        return picker;
    }
    static SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
    {
        return testtime::Calendar(year, month, day, hour, minute, second);
    }
};

TEST_F(WinApiHelperPicker, GetUTCTakesThePickersTimeAsLocalTime)
{
    struct Case
    {
        LONG bias; // minutes, UTC = local + bias
        SYSTEMTIME local;
        SYSTEMTIME utc;
    };
    // In the first case 12:00 minus 180 minutes is 9:00. The second goes back three hours from
    // 01:30:15 on 1 January into the old year. The third adds five hours to 21:00 on 28 February
    // and reaches 1 March, since 2026 is no leap year.
    const Case cases[] = {
        {-180, Time(2026, 3, 5, 12, 0, 0), Time(2026, 3, 5, 9, 0, 0)},
        // Across midnight and a year's end.
        {-180, Time(2027, 1, 1, 1, 30, 15), Time(2026, 12, 31, 22, 30, 15)},
        {300, Time(2026, 2, 28, 21, 0, 0), Time(2026, 3, 1, 2, 0, 0)},
    };
    for (const Case& c : cases)
    {
        // The zeroed structure names no switching dates, so the zone has no daylight saving and
        // the bias alone decides.
        TIME_ZONE_INFORMATION zone{};
        zone.Bias = c.bias;
        // The zone is set before GetUTC runs, as the conversion depends on it.
        win32ui::SetLocalTimeZone(zone);
        HWND picker = MakePicker(0, c.local);
        FileTime got;
        ASSERT_TRUE(WinApiHelper::GetUTC(picker, got)) << c.bias;
        EXPECT_EQ(got, FileTime(c.utc)) << got.ToDateTimeString();
        DestroyWindow(picker);
    }
}

TEST_F(WinApiHelperPicker, GetUTCWithoutAValidTimeLeavesTheResult)
{
    const FileTime before(FileTime(Time(2020, 1, 2, 3, 4, 5)));
    // Only a picker with DTS_SHOWNONE can be switched to "no time", which the next message does.
    HWND none = MakePicker(DTS_SHOWNONE, Time(2026, 3, 5, 12, 0, 0));
    ASSERT_TRUE(SendMessageA(none, DTM_SETSYSTEMTIME, GDT_NONE, 0));
    // Three ways to have no time: a picker switched to none, no window at all, and a window that
    // is no picker and does not answer its messages.
    for (HWND picker : {none, static_cast<HWND>(nullptr), top_})
    {
        FileTime got = before;
        EXPECT_FALSE(WinApiHelper::GetUTC(picker, got));
        // On failure the caller's value has to survive, so it was filled with a recognisable time
        // first.
        EXPECT_EQ(got, before);
    }
}

TEST_F(WinApiHelperPicker, TheRegionalFormatIsTheShortDateABlankAndTheTime)
{
    struct Case
    {
        const char* shortDate;
        const char* time;
        const char* shown;
    };
    // The second format covers what the first does not: no leading zeros in the date, a two-digit
    // year, and a twelve-hour clock that turns 14 into 02 with the afternoon mark.
    const Case cases[] = {
        {"dd.MM.yyyy", "H:mm:ss", "05.03.2026 14:07:09"},
        {"d/M/yy", "hh:mm tt", "5/3/26 02:07 PM"},
    };
    for (const Case& c : cases)
    {
        win32ui::SetRegionalSetting("sShortDate", c.shortDate);
        win32ui::SetRegionalSetting("sTimeFormat", c.time);
        win32ui::SetRegionalSetting("s2359", "PM");
        // All three settings have to be in place before the refresh, and the refresh before the
        // helper builds the format from them.
        RefreshLocaleSettings();
        HWND picker = MakePicker(0, Time(2026, 3, 5, 14, 7, 9));
        WinApiHelper::SetDateTimeRegionalFormat(picker);
        char shown[64] = {};
        GetWindowTextA(picker, shown, sizeof(shown));
        EXPECT_STREQ(shown, c.shown) << c.shortDate << " " << c.time;
        DestroyWindow(picker);
    }
}

// ---------------------------------------------------------------- check boxes, lists

TEST_F(WinApiHelperTest, ACheckBoxSwitchesBetweenTwoAndThreeStatesKeepingItsOtherBits)
{
    // These bits share the style word with the button type. A helper that wrote the type over the
    // whole word would lose them, so they are checked after both switches.
    const DWORD others = BS_LEFTTEXT | BS_MULTILINE | WS_TABSTOP | WS_GROUP;
    for (DWORD start :
         {static_cast<DWORD>(BS_AUTOCHECKBOX), static_cast<DWORD>(BS_CHECKBOX), static_cast<DWORD>(BS_AUTO3STATE)})
    {
        HWND box = Make(top_, "BUTTON", start | others);
        WinApiHelper::Switch3StateStyle(box, true);
        auto style = static_cast<DWORD>(GetWindowLongA(box, GWL_STYLE));
        // BS_TYPEMASK cuts out the button type, which is a number and not a set of flags, so it is
        // compared as a whole.
        EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_AUTO3STATE)) << start;
        EXPECT_EQ(style & others, others);
        EXPECT_NE(style & WS_VISIBLE, 0u);
        // A three-state box really takes the third state now.
        SendMessageA(box, BM_SETCHECK, BST_INDETERMINATE, 0);
        EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_INDETERMINATE);

        // Switching back gives the automatic two-state type for every start, including the box
        // that began as the non-automatic BS_CHECKBOX.
        WinApiHelper::Switch3StateStyle(box, false);
        style = static_cast<DWORD>(GetWindowLongA(box, GWL_STYLE));
        EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_AUTOCHECKBOX));
        EXPECT_EQ(style & others, others);
        DestroyWindow(box);
    }
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(WinApiHelperTest, OnlyAMultiListInAnyLetterCaseIsAList)
{
    // The real control comes first and shows that its own class name is accepted.
    HWND list = CreateListClientEx(kInstance, top_, 2);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(WinApiHelper::IsMultiList(list));

    struct Case
    {
        const char* className;
        bool list;
    };
    // The name has to match in full, whatever its letter case: one letter more, a shortened name
    // or another list class is not enough.
    const Case cases[] = {
        {"multilist", true},
        {"MultiListX", false},
        {"Multi", false},
        {"ListBox2", false},
    };
    for (const Case& c : cases)
    {
        // Classes of this test's own module, so they stand beside the
        // list control's global one.
        testwindows::RegisterTestClass(c.className, PlainProc, kInstance);
        HWND window = CreateWindowExA(0, c.className, "", WS_CHILD, 0, 0, 10, 10, top_, nullptr, kInstance, nullptr);
        ASSERT_NE(window, nullptr) << c.className;
        char name[32] = {};
        GetClassNameA(window, name, sizeof(name));
        // Confirms that the window carries the spelling under test and not that of the list
        // control's own class.
        ASSERT_STREQ(name, c.className);
        EXPECT_EQ(WinApiHelper::IsMultiList(window), c.list) << c.className;
        DestroyWindow(window);
        // A name that matches the list's global class stays registered: its
        // removal could meet the global class first.
        if (!c.list)
            UnregisterClassA(c.className, kInstance);
    }
    EXPECT_FALSE(WinApiHelper::IsMultiList(top_));
    EXPECT_FALSE(WinApiHelper::IsMultiList(nullptr));
}

// ---------------------------------------------------------------- panes

TEST_F(WinApiHelperTest, CtrlTabGoesFromPaneToPaneOverEmptySlots)
{
    HWND a = Make(top_, "STATIC", 0);
    HWND b = Make(top_, "STATIC", 0);
    HWND aFirst = Make(a, "EDIT", WS_TABSTOP);
    HWND aLast = Make(a, "EDIT", WS_TABSTOP);
    HWND bFirst = Make(b, "EDIT", WS_TABSTOP);
    HWND bLast = Make(b, "EDIT", WS_TABSTOP);
    // The empty slot in the middle has to be skipped in both directions.
    const HWND panes[] = {a, nullptr, b};

    // The last argument is the direction, 0 forward and 1 back. The pane changes only at its edge:
    // forward from the last tab stop, back from the first. Forward from b wraps round to a.
    EXPECT_EQ(FindNextTabPane(panes, 3, aLast, 0), b);
    EXPECT_EQ(FindNextTabPane(panes, 3, bLast, 0), a);
    EXPECT_EQ(FindNextTabPane(panes, 3, aFirst, 0), nullptr) << "ordinary tabbing inside the pane";
    EXPECT_EQ(FindNextTabPane(panes, 3, aFirst, 1), b);
    EXPECT_EQ(FindNextTabPane(panes, 3, bFirst, 1), a);

    // With a single pane there is no other to go to, so the search must not return the pane it
    // started in.
    const HWND single[] = {a};
    EXPECT_EQ(FindNextTabPane(single, 1, aLast, 0), nullptr);
    const HWND other[] = {b};
    EXPECT_EQ(FindNextTabPane(other, 1, aLast, 0), nullptr) << "a pane not in the array";
    // The popup is the parent of the panes and lies inside none of them, so there is no pane to
    // start from.
    EXPECT_EQ(FindNextTabPane(panes, 3, top_, 0), nullptr);
}

} // namespace
