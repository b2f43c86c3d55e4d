// The combo box: items and their data, sorted order, finding, selection by
// code and by a person, the drop-down, the edit part, and a combo box
// destroyed and made again in the other style.
#include <vector>

#include "ControlTestSupport.h"

using namespace ctltest;

namespace
{

// Drives "ComboBox" windows through CB_ messages and simulated input, and checks the combo's
// answers, its text and the CBN_ notices its parent recorded against each other. Small helpers
// make a box, fill it and read its items back, and notices are looked up by the control id, which
// is this one unless a test passes another. One rule recurs: a selection set by a CB_ message is
// silent, one made by mouse or key sends CBN_SELCHANGE. The parts of a combo are reached as
// windows: the edit as child 1001, the list of a simple combo as child 1000, a dropped list as a
// top-level "ComboLBox".
constexpr int kId = 300;

// The parent outlives the combo boxes made on it, so its record can still be read after a box is
// destroyed.
class ComboTest : public ::testing::Test
{
protected:
    // The height of 200 is how far a drop-down box reaches when dropped, not its closed height.
    // The record is cleared last, so counts start after creation; a second call in a test
    // therefore also wipes the notices of the first box.
    HWND MakeCombo(DWORD style, int id = kId)
    {
        HWND c = parent.Make("ComboBox", "", style | WS_VSCROLL | WS_TABSTOP, id, 10, 10, 150, 200);
        parent.Clear();
        return c;
    }
    Parent parent;
};

// Answers the index where the item landed: the end of an unsorted list, or its sorted place with
// CBS_SORT.
int Add(HWND c, const char* text)
{
    return static_cast<int>(SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

// CB_GETLBTEXT writes a closing NUL, so the buffer is one longer than the text and is cut back
// afterwards: "two" has length 3, buffer 4, result 3. A bad index gives "<err>", which cannot be
// taken for an item with empty text.
std::string ItemText(HWND c, int i)
{
    LRESULT len = SendMessageA(c, CB_GETLBTEXTLEN, i, 0);
    if (len < 0)
        return "<err>";
    std::string s(static_cast<std::size_t>(len) + 1, '\0');
    SendMessageA(c, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<std::size_t>(len));
    return s;
}

// Reads the items in list order. One that cannot be read appears as "<err>" instead of shortening
// the result.
std::vector<std::string> Items(HWND c)
{
    std::vector<std::string> out;
    int n = static_cast<int>(SendMessageA(c, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
        out.push_back(ItemText(c, i));
    return out;
}

TEST_F(ComboTest, ItemsWithData)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST);
    EXPECT_EQ(Add(c, "one"), 0);
    EXPECT_EQ(Add(c, "two"), 1);
    EXPECT_EQ(SendMessageA(c, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zero")), 0);
    // With three items the highest valid position is 3, so 9 is refused and, as the item list
    // below shows, nothing is added.
    EXPECT_EQ(SendMessageA(c, CB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("bad")), CB_ERR);
    SendMessageA(c, CB_SETITEMDATA, 1, 1001);
    // A negative value has to keep its sign. -1 would not do as a test value, since it equals
    // CB_ERR.
    SendMessageA(c, CB_SETITEMDATA, 2, static_cast<LPARAM>(-7));
    EXPECT_EQ(SendMessageA(c, CB_GETITEMDATA, 1, 0), 1001);
    EXPECT_EQ(SendMessageA(c, CB_GETITEMDATA, 2, 0), -7);
    EXPECT_EQ(SendMessageA(c, CB_GETITEMDATA, 3, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(c, CB_SETITEMDATA, 3, 5), CB_ERR);
    EXPECT_EQ(Items(c), (std::vector<std::string>{"zero", "one", "two"}));
    EXPECT_EQ(SendMessageA(c, CB_GETLBTEXTLEN, 5, 0), CB_ERR);

    // Answers the number of items left, 3 - 1 = 2. "one" moves from index 1 to 0, and its 1001 has
    // to move along.
    EXPECT_EQ(SendMessageA(c, CB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(SendMessageA(c, CB_GETITEMDATA, 0, 0), 1001); // data follows its item
    EXPECT_EQ(SendMessageA(c, CB_DELETESTRING, 7, 0), CB_ERR);
    SendMessageA(c, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(c, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(ComboTest, SortedInsertIgnoresCaseOnCodePage1251)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST | CBS_SORT);
    // Added out of order, so that inserts have to find their place. By plain byte value "Gamma"
    // would come before "alpha2" and \xC1 before \xE0; the expected order has both pairs the other
    // way round.
    for (const char* s : {"beta", "Alpha", "\xC1\xE5\xF2\xE0", "\xE0\xEB\xFC\xF4\xE0", "alpha2", "Gamma"})
        Add(c, s);
    // Latin before Cyrillic (the system's collation); case ignored.
    EXPECT_EQ(Items(c), (std::vector<std::string>{"Alpha", "alpha2", "beta", "Gamma", "\xE0\xEB\xFC\xF4\xE0",
                                                  "\xC1\xE5\xF2\xE0"}));
    EXPECT_EQ(Add(c, "BETA"), 3); // after the equal one
    // CB_INSERTSTRING does not sort.
    EXPECT_EQ(SendMessageA(c, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zzz")), 0);
}

TEST_F(ComboTest, FindStringTable)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST);
    for (const char* s : {"Apple", "apricot", "Banana", "apple pie", "\xC0\xE1\xE2"})
        Add(c, s);
    // The search begins at the item after start, so -1 begins at the top, and it wraps to end with
    // start itself. "AP" from 1 passes "Banana" at 2 and finds "apple pie" at 3; "ap" from 3
    // passes item 4 and wraps to "Apple" at 0. CB_FINDSTRING matches the beginning of an item,
    // CB_FINDSTRINGEXACT the whole of it.
    struct Case
    {
        UINT msg;
        int start;
        const char* text;
        LRESULT found;
    } cases[] = {
        {CB_FINDSTRING, -1, "ap", 0},
        {CB_FINDSTRING, 0, "ap", 1},
        {CB_FINDSTRING, 1, "AP", 3},
        {CB_FINDSTRING, 3, "ap", 0}, // wraps
        {CB_FINDSTRING, -1, "ban", 2},
        {CB_FINDSTRING, -1, "\xE0\xC1", 4}, // Cyrillic, case ignored
        {CB_FINDSTRING, -1, "cherry", CB_ERR},
        {CB_FINDSTRINGEXACT, -1, "APPLE", 0},
        {CB_FINDSTRINGEXACT, 0, "apple", 0}, // wraps back to the start item
        {CB_FINDSTRINGEXACT, -1, "appl", CB_ERR},
        {CB_FINDSTRINGEXACT, -1, "apple pie", 3},
    };
    for (const Case& k : cases)
        EXPECT_EQ(SendMessageA(c, k.msg, static_cast<WPARAM>(k.start), reinterpret_cast<LPARAM>(k.text)), k.found)
            << k.text << " from " << k.start;

    // Searches as CB_FINDSTRING does and also selects what it finds, without a CBN_SELCHANGE.
    EXPECT_EQ(SendMessageA(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("BAN")), 2);
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 2);
    // Not found: the selection stays.
    EXPECT_EQ(SendMessageA(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("x")), CB_ERR);
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(parent.Count(kId, CBN_SELCHANGE), 0);
}

TEST_F(ComboTest, CodeSelectsSilentlyAPersonWithNotice)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST);
    for (const char* s : {"a", "b", "c"})
        Add(c, s);
    EXPECT_EQ(SendMessageA(c, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(TextOf(c), "b"); // a drop-down list's text is its item's
    EXPECT_EQ(parent.Count(kId, CBN_SELCHANGE), 0);

    SetFocus(c);
    // Moves the selection from 1 to 2, this time with the notice that CB_SETCURSEL did not send.
    win32ui::input::PressKey(c, VK_DOWN);
    Pump();
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(TextOf(c), "c");
    EXPECT_EQ(parent.Count(kId, CBN_SELCHANGE), 1);
    win32ui::input::PressKey(c, VK_DOWN); // already the last: nothing changes
    // Both keys run in the one Pump below: Down stays at 2 without a notice, Up goes to 1 with
    // one, so the total is 2 and not 3.
    win32ui::input::PressKey(c, VK_UP);
    Pump();
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(parent.Count(kId, CBN_SELCHANGE), 2);

    // -1 clears the selection and yet answers CB_ERR, the same as the refused index 8 further
    // down. The answer alone does not tell clearing from failure.
    EXPECT_EQ(SendMessageA(c, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(TextOf(c), "");
    EXPECT_EQ(SendMessageA(c, CB_SETCURSEL, 8, 0), CB_ERR);
    EXPECT_EQ(parent.Count(kId, CBN_SELCHANGE), 2);
}

TEST_F(ComboTest, DeletingTheSelectedItemClearsTheText)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST);
    for (const char* s : {"a", "b", "c"})
        Add(c, s);
    SendMessageA(c, CB_SETCURSEL, 2, 0);
    SendMessageA(c, CB_DELETESTRING, 0, 0);
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 1); // the selection follows its item
    EXPECT_EQ(TextOf(c), "c");
    // "c" now stands at index 1 and is the selected item itself, so the selection becomes none and
    // does not pass to a neighbour.
    SendMessageA(c, CB_DELETESTRING, 1, 0);
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(TextOf(c), "");
}

TEST_F(ComboTest, DropDownAndAClickInTheList)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST);
    for (const char* s : {"a", "b", "c"})
        Add(c, s);
    SetFocus(c);
    // Taking the focus sends a notice of its own, which would otherwise stand before CBN_DROPDOWN
    // in the exact list below.
    parent.Clear();
    SendMessageA(c, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_TRUE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(parent.Codes(kId), std::vector<int>{CBN_DROPDOWN});

    // The dropped list is a visible "ComboLBox" window.
    HWND list = FindWindowExA(nullptr, nullptr, "ComboLBox", nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsWindowVisible(list));
    LRESULT itemHeight = SendMessageA(c, CB_GETITEMHEIGHT, 0, 0);
    EXPECT_EQ(itemHeight, 13);
    parent.Clear();
    // y is 13 + 2 = 15. Rows are 13 high, so row 1 covers 13 to 25 and the click takes "b".
    win32ui::input::ClickAt(list, POINT{5, static_cast<LONG>(itemHeight + 2)});
    Pump();
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 1);
    // The order is part of the check: the new selection is announced first, then accepted with
    // CBN_SELENDOK, then the list closes.
    EXPECT_EQ(parent.Codes(kId), (std::vector<int>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    EXPECT_FALSE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(GetFocus(), c);

    parent.Clear();
    SendMessageA(c, CB_SHOWDROPDOWN, TRUE, 0);
    // Closing by code without a choice counts as cancelled, so CBN_SELENDCANCEL comes in place of
    // CBN_SELENDOK, with no CBN_SELCHANGE.
    SendMessageA(c, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(parent.Codes(kId), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboTest, HeightsAndTheDroppedRectangle)
{
    HWND c = MakeCombo(CBS_DROPDOWN);
    RECT rc{};
    GetWindowRect(c, &rc);
    EXPECT_EQ(rc.bottom - rc.top, 21); // the selection field, not the height asked for
    // Index -1 asks for the selection field instead of a list row: 15 against 13. The closed box
    // is 6 higher than that field.
    EXPECT_EQ(SendMessageA(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 15);
    RECT dropped{};
    SendMessageA(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.top, rc.top);
    // Measured from the top of the closed box, so the 200 passed at creation includes the
    // selection field.
    EXPECT_EQ(dropped.bottom - dropped.top, 200);
    EXPECT_EQ(dropped.right - dropped.left, 150);

    // Moving it to another height sets how far it drops, as the client
    // code's drop-down height does.
    MoveWindow(c, 10, 10, 150, 21 + 5 * 13, TRUE);
    GetWindowRect(c, &rc);
    EXPECT_EQ(rc.bottom - rc.top, 21);
    SendMessageA(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    // 21 for the closed box plus five rows of 13 makes 86, while the closed height stays 21.
    EXPECT_EQ(dropped.bottom - dropped.top, 21 + 5 * 13);

    EXPECT_EQ(SendMessageA(c, CB_GETDROPPEDWIDTH, 0, 0), 150);
    EXPECT_EQ(SendMessageA(c, CB_SETDROPPEDWIDTH, 260, 0), 260);
    EXPECT_EQ(SendMessageA(c, CB_GETDROPPEDWIDTH, 0, 0), 260);
    // The box's own width is the lower limit: 20 is less than 150, so 150 is answered.
    EXPECT_EQ(SendMessageA(c, CB_SETDROPPEDWIDTH, 20, 0), 150);
}

TEST_F(ComboTest, TheEditPartIsAnEditThatTellsTheCombo)
{
    HWND c = MakeCombo(CBS_DROPDOWN);
    for (const char* s : {"red", "green"})
        Add(c, s);
    HWND edit = GetDlgItem(c, 1001);
    ASSERT_NE(edit, nullptr);
    char cls[16] = {};
    GetClassNameA(edit, cls, sizeof(cls));
    EXPECT_STREQ(cls, "Edit");

    // Choosing by code copies the item's text into the edit without a CBN_EDITCHANGE.
    SendMessageA(c, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(TextOf(edit), "green");
    EXPECT_EQ(TextOf(c), "green");
    EXPECT_EQ(parent.Count(kId, CBN_EDITCHANGE), 0);

    SendMessageA(c, CB_LIMITTEXT, 4, 0);
    // Makes room for the typing: "green" is already longer than the limit of 4. The exact count
    // below shows that this change sends no edit notice either.
    SetWindowTextA(c, "");
    win32ui::input::Type(edit, "blue!");
    Pump();
    EXPECT_EQ(TextOf(c), "blue");
    // Of the five characters typed, "!" exceeds the limit and is refused without a notice, which
    // leaves four of each kind.
    EXPECT_EQ(parent.Count(kId, CBN_EDITCHANGE), 4);
    EXPECT_EQ(parent.Count(kId, CBN_EDITUPDATE), 4);
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), CB_ERR); // typing drops the selection
    DWORD s = 0, e = 0;
    SendMessageA(c, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    EXPECT_EQ(s, 4u);
    // The low word is the start and the high word the end; -1 as the end means up to the end of
    // the text, hence 0 to 4 below.
    EXPECT_TRUE(SendMessageA(c, CB_SETEDITSEL, 0, MAKELPARAM(0, -1)));
    SendMessageA(c, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    EXPECT_EQ(s, 0u);
    EXPECT_EQ(e, 4u);

    // A drop-down list has no edit child, so the messages about an edit selection fail. It takes
    // another id because the first box still exists.
    HWND list = MakeCombo(CBS_DROPDOWNLIST, kId + 1);
    EXPECT_EQ(GetDlgItem(list, 1001), nullptr);
    EXPECT_EQ(SendMessageA(list, CB_GETEDITSEL, 0, 0), CB_ERR);
}

TEST_F(ComboTest, FocusNoticesComeOncePerVisit)
{
    HWND c = MakeCombo(CBS_DROPDOWN);
    HWND other = parent.Make("Edit", "", 0, 9);
    SetFocus(c);
    // The combo hands the focus on to its edit. That inner move must not be reported as leaving,
    // so the whole visit gives one CBN_SETFOCUS and one CBN_KILLFOCUS.
    EXPECT_EQ(GetFocus(), GetDlgItem(c, 1001));
    SetFocus(other);
    EXPECT_EQ(parent.Codes(kId), (std::vector<int>{CBN_SETFOCUS, CBN_KILLFOCUS}));
}

// The client code rebuilds a combo box in the other style with the same id
// and items; nothing of the old one may linger.
TEST_F(ComboTest, DestroyedAndMadeAgainInTheOtherStyle)
{
    struct Item
    {
        const char* text;
        LPARAM data;
    } items[] = {{"first", 11}, {"second", 22}, {"third", 33}};
    // There and back again, so the change of style is covered in both directions.
    DWORD styles[] = {CBS_DROPDOWN, CBS_DROPDOWNLIST, CBS_DROPDOWN};
    std::string chosen = "second";
    for (DWORD style : styles)
    {
        HWND c = MakeCombo(style);
        for (const Item& it : items)
        {
            int i = Add(c, it.text);
            // Uses the index Add answered, so each value lands on its own item whatever its
            // position.
            SendMessageA(c, CB_SETITEMDATA, i, it.data);
        }
        int sel = static_cast<int>(
            SendMessageA(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(chosen.c_str())));
        SendMessageA(c, CB_SETCURSEL, sel, 0);
        EXPECT_EQ(TextOf(c), chosen);
        EXPECT_EQ(SendMessageA(c, CB_GETITEMDATA, sel, 0), 22);
        EXPECT_EQ(GetDlgItem(parent.Hwnd(), kId), c);
        EXPECT_EQ(GetDlgItem(c, 1001) != nullptr, style == CBS_DROPDOWN);
        // The low two bits hold the combo type: 1 simple, 2 drop-down, 3 drop-down list.
        EXPECT_EQ(GetWindowLongA(c, GWL_STYLE) & 3, static_cast<LONG>(style));

        // Leaves only what DestroyWindow causes in the record, so the three WM_DELETEITEM messages
        // are one for each item.
        parent.Clear();
        DestroyWindow(c);
        EXPECT_FALSE(IsWindow(c));
        // The id has to be free again before the next round makes a box with it.
        EXPECT_EQ(GetDlgItem(parent.Hwnd(), kId), nullptr);
        // Each item with data is let go, as at home.
        EXPECT_EQ(parent.Messages(WM_DELETEITEM).size(), 3u);
        // The dropped list is a top-level window and not a child, so the combo has to take it down
        // itself.
        EXPECT_EQ(FindWindowExA(nullptr, nullptr, "ComboLBox", nullptr), nullptr);
    }
}

TEST_F(ComboTest, SimpleComboShowsItsListAsAChild)
{
    HWND c = MakeCombo(CBS_SIMPLE);
    HWND list = GetDlgItem(c, 1000);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsWindowVisible(list));
    Add(c, "x");
    Add(c, "y");
    // y = 16 falls in the second row, which covers 13 to 25. The button going down is enough to
    // select, and it counts as a person's choice, with a notice.
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 13 + 3));
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(TextOf(c), "y");
    EXPECT_EQ(parent.Count(kId, CBN_SELCHANGE), 1);
    // The message is accepted but changes nothing: the list of a simple combo is permanently shown
    // and does not count as dropped.
    EXPECT_TRUE(SendMessageA(c, CB_SHOWDROPDOWN, TRUE, 0));
    EXPECT_FALSE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(ComboTest, SetTextOfADropDownListChoosesTheItem)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST);
    Add(c, "one");
    Add(c, "two");
    // The text is matched against the items with case ignored, and the box then shows the item's
    // own spelling, "two".
    EXPECT_TRUE(SetWindowTextA(c, "TWO"));
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(TextOf(c), "two");
    // No item has this text, so the call fails and the earlier selection stays.
    EXPECT_EQ(SendMessageA(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("three")), CB_ERR);
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 1);
}

} // namespace
