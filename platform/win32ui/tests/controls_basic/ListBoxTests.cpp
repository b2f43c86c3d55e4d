// The list box: items, single and multiple selection by code and by a
// person, geometry on the fixed metrics, owner-draw records.
#include <vector>

#include "ControlTestSupport.h"

using namespace ctltest;

namespace
{

// Notices are looked up by this id in parent.Count and parent.Codes, so MakeList uses it unless a
// test passes another.
constexpr int kId = 400;

class ListBoxTest : public ::testing::Test
{
protected:
    // The height is four rows of 13 pixels, which the click and geometry tests count on: a list of
    // six items has two out of view. The record is cleared after creation so that a test sees just
    // what its own steps cause.
    HWND MakeList(DWORD style, int id = kId)
    {
        HWND l = parent.Make("ListBox", "", style, id, 0, 0, 120, 13 * 4);
        parent.Clear();
        return l;
    }
    Parent parent;
};

// LB_ADDSTRING appends in a plain list, so the n-th string gets index n. With LBS_SORT each string
// goes to its sorted place instead.
void Fill(HWND l, std::initializer_list<const char*> items)
{
    for (const char* s : items)
        SendMessageA(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
}

// The count is asked first to size the buffer that LB_GETSELITEMS fills with indexes in rising
// order.
std::vector<int> SelectedItems(HWND l)
{
    int n = static_cast<int>(SendMessageA(l, LB_GETSELCOUNT, 0, 0));
    // A single-selection list answers LB_GETSELCOUNT with LB_ERR, which is -1. Without the clamp
    // the cast would turn it into a huge size; with it the result is an empty vector, the same as
    // for no selection.
    std::vector<int> out(static_cast<std::size_t>(std::max(0, n)));
    if (n > 0)
        SendMessageA(l, LB_GETSELITEMS, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(out.data()));
    return out;
}

TEST_F(ListBoxTest, ItemsAndTexts)
{
    HWND l = MakeList(LBS_NOTIFY);
    Fill(l, {"one", "two", "three"});
    EXPECT_EQ(SendMessageA(l, LB_GETCOUNT, 0, 0), 3);
    char text[16] = {};
    // The answer is the length without the terminating null, so "three" gives 5.
    EXPECT_EQ(SendMessageA(l, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_STREQ(text, "three");
    EXPECT_EQ(SendMessageA(l, LB_GETTEXTLEN, 1, 0), 3);
    EXPECT_EQ(SendMessageA(l, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(text)), LB_ERR);
    SendMessageA(l, LB_SETITEMDATA, 0, 42);
    EXPECT_EQ(SendMessageA(l, LB_GETITEMDATA, 0, 0), 42);
    // A start of -1 searches from the first item. Case is ignored, so "TWO" finds "two" at 1.
    EXPECT_EQ(SendMessageA(l, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("TWO")), 1);
    // The search starts after the given index: from 1 the first item looked at is "three" at 2,
    // although "two" at 1 also begins with "t".
    EXPECT_EQ(SendMessageA(l, LB_FINDSTRING, 1, reinterpret_cast<LPARAM>("t")), 2);
    // Deleting answers with the number of items left, 3 - 1 = 2, not with the index.
    EXPECT_EQ(SendMessageA(l, LB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(SendMessageA(l, LB_GETCOUNT, 0, 0), 2);
}

TEST_F(ListBoxTest, SingleSelection)
{
    HWND l = MakeList(LBS_NOTIFY);
    Fill(l, {"a", "b", "c"});
    EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(l, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessageA(l, LB_GETSEL, 1, 0), 1);
    EXPECT_EQ(SendMessageA(l, LB_GETSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageA(l, LB_SETCURSEL, 5, 0), LB_ERR);
    // The refused index 5 must leave the earlier choice standing.
    EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 1);
    // The selection messages of many-selection lists refuse.
    EXPECT_EQ(SendMessageA(l, LB_SETSEL, TRUE, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(l, LB_GETSELCOUNT, 0, 0), LB_ERR);
    // Selection by code sends no notice; LBN_SELCHANGE is for what a person does.
    EXPECT_EQ(parent.Count(kId, LBN_SELCHANGE), 0);

    // A click chooses, with a notice; a double click tells of itself too.
    SendMessageA(l, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 13 * 2 + 3));
    // The click was at y = 13 * 2 + 3 = 29, and 29 / 13 gives row 2.
    EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 2);
    SendMessageA(l, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 13 * 2 + 3));
    // The first click brings the focus before it changes the selection. The double click lands on
    // the item already chosen, so it adds LBN_DBLCLK but no second LBN_SELCHANGE.
    EXPECT_EQ(parent.Codes(kId), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_DBLCLK}));
    win32ui::input::PressKey(l, VK_UP);
    Pump();
    EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(parent.Count(kId, LBN_SELCHANGE), 2);
}

TEST_F(ListBoxTest, MultipleSelection)
{
    HWND l = MakeList(LBS_NOTIFY | LBS_MULTIPLESEL);
    Fill(l, {"a", "b", "c", "d"});
    // LB_SETSEL takes the on/off flag in wParam and the index in lParam, while LB_SETCURSEL takes
    // its index in wParam.
    EXPECT_EQ(SendMessageA(l, LB_SETSEL, TRUE, 1), LB_OKAY);
    EXPECT_EQ(SendMessageA(l, LB_SETSEL, TRUE, 3), LB_OKAY);
    EXPECT_EQ(SelectedItems(l), (std::vector<int>{1, 3}));
    EXPECT_EQ(SendMessageA(l, LB_SETSEL, TRUE, 9), LB_ERR);
    EXPECT_EQ(SendMessageA(l, LB_SETCURSEL, 1, 0), LB_ERR);
    int two[2] = {};
    // Two items are selected but the caller offers room for one, so one index is copied and the
    // answer is 1.
    EXPECT_EQ(SendMessageA(l, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(two)), 1);

    // A click toggles an item in a many-selection list.
    SendMessageA(l, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 3));
    SendMessageA(l, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 13 + 3));
    // The clicks fell on rows 0 and 1. Item 0 was off and goes on, item 1 was on and goes off, so
    // {1, 3} becomes {0, 3}.
    EXPECT_EQ(SelectedItems(l), (std::vector<int>{0, 3}));
    EXPECT_EQ(parent.Count(kId, LBN_SELCHANGE), 2);

    // An index of -1 applies the flag to all items at once.
    SendMessageA(l, LB_SETSEL, FALSE, -1);
    EXPECT_EQ(SendMessageA(l, LB_GETSELCOUNT, 0, 0), 0);
    SendMessageA(l, LB_SETSEL, TRUE, -1);
    EXPECT_EQ(SendMessageA(l, LB_GETSELCOUNT, 0, 0), 4);
}

TEST_F(ListBoxTest, ExtendedSelectionByClicks)
{
    HWND l = MakeList(LBS_NOTIFY | LBS_EXTENDEDSEL);
    Fill(l, {"a", "b", "c", "d"});
    // The modifier keys travel in wParam of the message itself, so no keyboard state has to be set
    // up. Item 2 is clicked at y = 29, three pixels into its row.
    auto click = [&](int item, WPARAM keys)
    { SendMessageA(l, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(5, 13 * item + 3)); };
    click(0, 0);
    EXPECT_EQ(SelectedItems(l), (std::vector<int>{0}));
    // The plain click on 0 set the anchor, and the shift click selects from there through 2.
    click(2, MK_SHIFT);
    EXPECT_EQ(SelectedItems(l), (std::vector<int>{0, 1, 2}));
    // A control click toggles its own item and leaves the others alone.
    click(1, MK_CONTROL);
    EXPECT_EQ(SelectedItems(l), (std::vector<int>{0, 2}));
    click(3, 0);
    EXPECT_EQ(SelectedItems(l), (std::vector<int>{3}));
}

TEST_F(ListBoxTest, SortedList)
{
    // The system's collation, case ignored: symbols first, then Latin, then
    // Cyrillic in alphabet order, yo (0xB8) right after ie (0xE5) although
    // its byte is smaller.
    HWND l = MakeList(LBS_SORT);
    Fill(l, {"pear", "Apple", "\xF1\xEB\xE8\xE2\xE0", "banana", "\xE6\xF3\xEA", "\xB8\xE6", "\xC5\xEB\xFC", "~tilde"});
    char text[16] = {};
    std::vector<std::string> items;
    for (int i = 0; i < 8; ++i)
    {
        SendMessageA(l, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    // Plain byte order would give another result: "~" (0x7E) would follow "pear", and 0xB8 would
    // come before 0xC5.
    EXPECT_EQ(items, (std::vector<std::string>{"~tilde", "Apple", "banana", "pear", "\xC5\xEB\xFC", "\xB8\xE6",
                                               "\xE6\xF3\xEA", "\xF1\xEB\xE8\xE2\xE0"}));
    // Finding by a prefix ignores the case of Cyrillic letters too.
    EXPECT_EQ(SendMessageA(l, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("\xA8")), 5);
}

TEST_F(ListBoxTest, GeometryOnTheFixedMetrics)
{
    HWND l = MakeList(0);
    Fill(l, {"a", "b", "c", "d", "e", "f"});
    EXPECT_EQ(SendMessageA(l, LB_GETITEMHEIGHT, 0, 0), 13);
    RECT rc{};
    // Item 2 spans 2 * 13 = 26 to 39 and is as wide as the client area.
    EXPECT_EQ(SendMessageA(l, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rc)), LB_OKAY);
    EXPECT_EQ(rc.top, 26);
    EXPECT_EQ(rc.bottom, 39);
    EXPECT_EQ(rc.right, 120);
    EXPECT_EQ(SendMessageA(l, LB_GETITEMRECT, 9, reinterpret_cast<LPARAM>(&rc)), LB_ERR);

    // The low word is the item, 30 / 13 = 2; the high word is 0 while the point is inside the
    // client area and 1 when it is outside, as x = 400 is.
    EXPECT_EQ(SendMessageA(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(4, 30)), MAKELONG(2, 0));
    EXPECT_EQ(HIWORD(SendMessageA(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(400, 30))), 1);

    // With six items and four rows, 6 - 4 = 2 is the last top index that still fills the view.
    EXPECT_EQ(SendMessageA(l, LB_SETTOPINDEX, 2, 0), LB_OKAY);
    EXPECT_EQ(SendMessageA(l, LB_GETTOPINDEX, 0, 0), 2);
    // Item rectangles are in client coordinates, so they move with scrolling: the top item begins
    // at 0, and y = 2 now hits item 2.
    SendMessageA(l, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rc));
    EXPECT_EQ(rc.top, 0);
    EXPECT_EQ(SendMessageA(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(4, 2)), MAKELONG(2, 0));
    EXPECT_EQ(SendMessageA(l, LB_SETTOPINDEX, 6, 0), LB_ERR);

    SendMessageA(l, LB_SETHORIZONTALEXTENT, 500, 0);
    EXPECT_EQ(SendMessageA(l, LB_GETHORIZONTALEXTENT, 0, 0), 500);
    EXPECT_EQ(SendMessageA(l, LB_SETITEMHEIGHT, 0, MAKELPARAM(20, 0)), LB_OKAY);
    EXPECT_EQ(SendMessageA(l, LB_GETITEMHEIGHT, 0, 0), 20);
    // A list box item can be at most 255 pixels high.
    EXPECT_EQ(SendMessageA(l, LB_SETITEMHEIGHT, 0, MAKELPARAM(300, 0)), LB_ERR);
}

TEST_F(ListBoxTest, OwnerDrawnListDrawsEachItemThroughItsParent)
{
    // LBS_HASSTRINGS makes the list keep the texts. Without it an owner-draw list would store the
    // pointers given by Fill as item data.
    HWND l = MakeList(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    Fill(l, {"x", "y"});
    SendMessageA(l, LB_SETCURSEL, 1, 0);
    parent.Clear();
    SendMessageA(l, WM_PRINTCLIENT, 0, PRF_CLIENT);
    std::vector<UINT> ids, states;
    for (const Event& e : parent.events)
        if (e.msg == WM_DRAWITEM)
        {
            ids.push_back(e.draw.itemID);
            // Other state bits, such as the focus, are masked out so that the comparison is about
            // selection alone.
            states.push_back(e.draw.itemState & ODS_SELECTED);
            EXPECT_EQ(e.draw.CtlType, static_cast<UINT>(ODT_LISTBOX));
        }
    EXPECT_EQ(ids, (std::vector<UINT>{0, 1}));
    EXPECT_EQ(states, (std::vector<UINT>{0, ODS_SELECTED}));
    EXPECT_NE(parent.Last(WM_CTLCOLORLISTBOX), nullptr);

    parent.Clear();
    SendMessageA(l, LB_RESETCONTENT, 0, 0);
    // Emptying an owner-draw list tells the parent of each item removed, here two.
    EXPECT_EQ(parent.Messages(WM_DELETEITEM).size(), 2u);
}

} // namespace
