/*
 * Drives a list view with its macros, raw messages and simulated mouse and keyboard input, then
 * checks both the control's state and the notices its parent recorded. Make must come first, since
 * the other helpers work on the handle it stores in list. Notices pile up in parent until Clear,
 * so tests clear after their set-up when they compare exact sequences. Changes turns the recorded
 * LVN_ITEMCHANGED notices into Change values that can be compared in order. Through
 * parent->answers and parent->respond a test decides what the parent replies, for instance to
 * refuse a change or to supply text.
 */
#include "CommonTestSupport.h"

namespace
{

using commontest::Pump;

// One state transition of one item. Whole vectors of these are compared, so a missing, extra or
// reordered notice fails a test.
struct Change
{
    int item;
    UINT oldState;
    UINT newState;
    bool operator==(const Change& o) const
    {
        return item == o.item && oldState == o.oldState && newState == o.newState;
    }
};

// GoogleTest finds this by argument lookup and uses it in failure messages. States are printed in
// hex because they are bit sets, and the stream is put back to decimal afterwards.
void PrintTo(const Change& c, std::ostream* os)
{
    *os << "{" << c.item << ", " << std::hex << c.oldState << "->" << c.newState << std::dec << "}";
}

class ListView : public commontest::ParentTest
{
protected:
    HWND list = nullptr;

    // Tests rely on these numbers: 3272 comes back as idFrom in the click notice, and the 300 by
    // 200 size enters the width and page calculations.
    HWND Make(DWORD style = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS)
    {
        list = parent->Make(WC_LISTVIEWA, style | WS_TABSTOP, 3272, 10, 10, 300, 200);
        return list;
    }
    // Columns must be added in order, as the control has to answer the index asked for. A failed
    // ASSERT leaves only this helper, and the test itself goes on.
    void Column(int i, const char* text, int width)
    {
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = const_cast<LPSTR>(text);
        col.cx = width;
        ASSERT_EQ(i, ListView_InsertColumn(list, i, &col));
    }
    // Answers the index the control gave the row, or -1 on failure. The const_cast is needed
    // because LVITEMA also serves for reading, but an insert does not write to the text.
    int Item(int i, const char* text, LPARAM param)
    {
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = const_cast<LPSTR>(text);
        item.lParam = param;
        return ListView_InsertItem(list, &item);
    }
    // Sub-item 0 is the row's own label. An unset cell gives an empty string, and text over 127
    // characters is cut.
    std::string Text(int i, int sub = 0)
    {
        char buffer[128] = {};
        ListView_GetItemText(list, i, sub, buffer, sizeof(buffer));
        return buffer;
    }
    // Gives the notices in the order they arrived since the last Clear. The check inside fails the
    // test if a notice reports something other than a state change.
    std::vector<Change> Changes() const
    {
        std::vector<Change> out;
        for (const commontest::Record* r : parent->Of(LVN_ITEMCHANGED))
        {
            const NMLISTVIEW nm = r->As<NMLISTVIEW>();
            EXPECT_EQ(static_cast<UINT>(LVIF_STATE), nm.uChanged);
            out.push_back(Change{nm.iItem, nm.uOldState, nm.uNewState});
        }
        return out;
    }
    // The middle of row i's check box, as a person would click it.
    POINT CheckBoxOf(int i)
    {
        // The state image sits between the row's left edge and its icon, so halfway between those
        // two edges lies inside the box.
        RECT bounds{};
        RECT icon{};
        ListView_GetItemRect(list, i, &bounds, LVIR_BOUNDS);
        ListView_GetItemRect(list, i, &icon, LVIR_ICON);
        return POINT{(bounds.left + icon.left) / 2, (bounds.top + bounds.bottom) / 2};
    }
    // Pump runs before returning, so the caller can check the outcome of the click at once.
    void Click(POINT pt)
    {
        win32ui::input::ClickAt(list, pt);
        Pump();
    }
    void Key(UINT vk)
    {
        // The list takes the focus first, since keys are meant for the focused window.
        SetFocus(list);
        win32ui::input::PressKey(list, vk);
        Pump();
    }
};

TEST_F(ListView, ColumnsAndWidthsAreKeptAndMirroredInTheHeader)
{
    Make();
    Column(0, "Type", 90);
    Column(1, "Name", 219);
    Column(2, "Available", 50);
    HWND header = ListView_GetHeader(list);
    ASSERT_NE(nullptr, header);
    char cls[32] = {};
    GetClassNameA(header, cls, sizeof(cls));
    EXPECT_STREQ(WC_HEADERA, cls);
    EXPECT_EQ(3, Header_GetItemCount(header));
    EXPECT_EQ(219, SendMessageA(list, 0x101D, 1, 0)); // LVM_GETCOLUMNWIDTH as the client sends it
    // The new width travels in the low word of lParam.
    EXPECT_TRUE(SendMessageA(list, 0x101E, 1, MAKELPARAM(150, 0)));
    EXPECT_EQ(150, ListView_GetColumnWidth(list, 1));
    HDITEMA hd{};
    hd.mask = HDI_WIDTH;
    Header_GetItem(header, 1, &hd);
    // The header has to follow a width set through the list, or the captions and cells would no
    // longer line up.
    EXPECT_EQ(150, hd.cxy);
    char text[32] = {};
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = text;
    col.cchTextMax = sizeof(text);
    ASSERT_TRUE(ListView_GetColumn(list, 2, &col));
    EXPECT_STREQ("Available", text);
    EXPECT_EQ(50, col.cx);
    // There is no column 7: reading its width answers 0 and setting it fails.
    EXPECT_EQ(0, ListView_GetColumnWidth(list, 7));
    EXPECT_FALSE(ListView_SetColumnWidth(list, 7, 10));
}

TEST_F(ListView, SubItemTextsFollowTheirColumns)
{
    Make();
    Column(0, "A", 50);
    Column(1, "B", 50);
    Column(2, "C", 50);
    ASSERT_EQ(0, Item(0, "row0", 10));
    ASSERT_EQ(1, Item(1, "row1", 11));
    ListView_SetItemText(list, 0, 1, "b0");
    ListView_SetItemText(list, 0, 2, "c0");
    ListView_SetItemText(list, 1, 2, "c1");
    EXPECT_EQ("row0", Text(0));
    EXPECT_EQ("b0", Text(0, 1));
    EXPECT_EQ("c1", Text(1, 2));
    // Row 1 never got a text for column 1, so it reads as empty and not as a neighbour's text.
    EXPECT_EQ("", Text(1, 1));
    char small[3] = {};
    // Three bytes hold two characters and the terminator, so "c0" just fits and the answer is 2.
    // The same buffer cuts "row0" to "ro" below.
    EXPECT_EQ(2, ListView_GetItemText(list, 0, 2, small, sizeof(small)));
    EXPECT_STREQ("c0", small);
    ListView_GetItemText(list, 0, 0, small, sizeof(small));
    EXPECT_STREQ("ro", small);

    ListView_DeleteColumn(list, 1); // the later sub-items move one column left
    // Without column 1, the text that was at sub-item 2 is read at sub-item 1, in both rows.
    EXPECT_EQ("c0", Text(0, 1));
    EXPECT_EQ("c1", Text(1, 1));
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = const_cast<LPSTR>("New");
    col.cx = 30;
    ListView_InsertColumn(list, 1, &col); // and one right for an inserted column
    EXPECT_EQ("", Text(0, 1));
    // The new column 1 starts out empty and pushes "c0" back from sub-item 1 to 2.
    EXPECT_EQ("c0", Text(0, 2));

    LVITEMA item{};
    item.mask = LVIF_PARAM | LVIF_TEXT;
    item.iItem = 1;
    char buffer[16] = {};
    item.pszText = buffer;
    item.cchTextMax = sizeof(buffer);
    ASSERT_TRUE(ListView_GetItem(list, &item));
    EXPECT_EQ(11, item.lParam);
    EXPECT_STREQ("row1", buffer);
    // Only rows 0 and 1 exist, so the same request fails for row 5.
    item.iItem = 5;
    EXPECT_FALSE(ListView_GetItem(list, &item));
}

TEST_F(ListView, EveryStateChangeByCodeIsAskedAndToldWithOldAndNewStates)
{
    Make();
    Column(0, "A", 100);
    Item(0, "a", 100);
    Item(1, "b", 101);
    EXPECT_TRUE(Changes().empty()); // inserting tells LVN_INSERTITEM only
    EXPECT_EQ(2, parent->Count(LVN_INSERTITEM));

    parent->Clear();
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Both bits were set by one call and are told as one change.
    EXPECT_EQ((std::vector<Change>{{0, 0, LVIS_SELECTED | LVIS_FOCUSED}}), Changes());
    EXPECT_EQ(100, parent->Last(LVN_ITEMCHANGED)->As<NMLISTVIEW>().lParam);
    // LVN_ITEMCHANGING comes first, while the change can still be refused, and LVN_ITEMCHANGED
    // follows once it is made.
    EXPECT_EQ((std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED}), parent->Codes());

    // Selecting another item of a single-selection list takes the focus and
    // the selection from the first, each change told on its own.
    parent->Clear();
    ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Row 0 loses its focus in one step and its selection in the next, and only then does row 1
    // gain both bits in a single step.
    const std::vector<Change> expected{
        {0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED},
        {0, LVIS_SELECTED, 0},
        {1, 0, LVIS_SELECTED | LVIS_FOCUSED},
    };
    EXPECT_EQ(expected, Changes());
    // Starting from -1 makes the search include row 0.
    EXPECT_EQ(1, ListView_GetNextItem(list, -1, LVNI_SELECTED));
    EXPECT_EQ(1, ListView_GetNextItem(list, -1, LVNI_FOCUSED));
    EXPECT_EQ(1u, ListView_GetSelectedCount(list));

    parent->Clear();
    ListView_SetItemState(list, 1, LVIS_SELECTED, LVIS_SELECTED); // no change: no notice
    EXPECT_TRUE(parent->Codes().empty());
}

TEST_F(ListView, ARefusedChangeKeepsTheOldState)
{
    Make();
    Column(0, "A", 100);
    Item(0, "a", 0);
    // TRUE in reply to LVN_ITEMCHANGING vetoes the change, and this reply stays in force for the
    // click further down.
    parent->answers[LVN_ITEMCHANGING] = TRUE;
    EXPECT_FALSE(ListView_SetItemState(list, 0, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(0u, ListView_GetItemState(list, 0, LVIS_SELECTED));
    EXPECT_TRUE(Changes().empty());
    // A person's click is refused the same way.
    RECT rc{};
    ListView_GetItemRect(list, 0, &rc, LVIR_LABEL);
    Click(POINT{rc.left + 5, rc.top + 5});
    EXPECT_EQ(0u, ListView_GetItemState(list, 0, LVIS_SELECTED));
    // Only the state change was refused, so the click itself is still reported.
    EXPECT_EQ(1, parent->Count(NM_CLICK));
}

TEST_F(ListView, CheckBoxesAreStateImagesToggledByCodeClickAndSpace)
{
    Make();
    Column(0, "Module", 200);
    Item(0, "first", 7);
    Item(1, "second", 8);
    parent->Clear();
    // Switching the check boxes on gives the existing rows state image 1, told row by row as a
    // change from 0.
    ListView_SetExtendedListViewStyleEx(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT,
                                        LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    // The macro shifts a one-based image index into bits 12 to 15, so unchecked is 0x1000 and
    // checked is 0x2000. Zero there means no state image.
    const UINT unchecked = INDEXTOSTATEIMAGEMASK(1);
    const UINT checked = INDEXTOSTATEIMAGEMASK(2);
    EXPECT_EQ((std::vector<Change>{{0, 0, unchecked}, {1, 0, unchecked}}), Changes());
    EXPECT_FALSE(ListView_GetCheckState(list, 0));
    EXPECT_EQ(static_cast<DWORD>(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT), ListView_GetExtendedListViewStyle(list));

    parent->Clear();
    ListView_SetCheckState(list, 0, TRUE);
    EXPECT_TRUE(ListView_GetCheckState(list, 0));
    EXPECT_EQ((std::vector<Change>{{0, unchecked, checked}}), Changes());

    // A click on the box toggles it and leaves the selection alone.
    parent->Clear();
    LVHITTESTINFO hit{};
    hit.pt = CheckBoxOf(1);
    ListView_SubItemHitTest(list, &hit);
    // The flags must be exactly this one bit, which also proves that CheckBoxOf aims at the box
    // and not at the label or icon.
    EXPECT_EQ(static_cast<UINT>(LVHT_ONITEMSTATEICON), hit.flags);
    Click(CheckBoxOf(1));
    EXPECT_EQ((std::vector<Change>{{1, unchecked, checked}}), Changes());
    EXPECT_EQ(-1, ListView_GetNextItem(list, -1, LVNI_SELECTED));
    ASSERT_EQ(1, parent->Count(NM_CLICK));
    const NMITEMACTIVATE click = parent->Last(NM_CLICK)->As<NMITEMACTIVATE>();
    EXPECT_EQ(1, click.iItem);
    EXPECT_EQ(0, click.iSubItem);
    EXPECT_EQ(3272u, click.hdr.idFrom);

    // Space toggles the focused row.
    ListView_SetItemState(list, 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    // Focusing and selecting row 0 sent notices of its own, which must not mix with those of the
    // key.
    parent->Clear();
    Key(VK_SPACE);
    // A notice carries the whole state, so the focus and selection bits appear on both sides:
    // 0x2003 becomes 0x1003. Row 0 was checked by code above, hence Space unchecks it.
    EXPECT_EQ(
        (std::vector<Change>{{0, LVIS_FOCUSED | LVIS_SELECTED | checked, LVIS_FOCUSED | LVIS_SELECTED | unchecked}}),
        Changes());
    EXPECT_EQ(1, parent->Count(LVN_KEYDOWN));
    EXPECT_EQ(VK_SPACE, parent->Last(LVN_KEYDOWN)->As<NMLVKEYDOWN>().wVKey);

    // A row added later starts unchecked, with no change told.
    parent->Clear();
    Item(2, "third", 9);
    // The new row gets its unchecked image as part of the insert, unlike the rows that were there
    // before the style was set.
    EXPECT_EQ(unchecked, ListView_GetItemState(list, 2, LVIS_STATEIMAGEMASK));
    EXPECT_TRUE(Changes().empty());
}

TEST_F(ListView, AStateImageListOfThreeCyclesOnEachClick)
{
    Make(LVS_REPORT | LVS_SINGLESEL);
    Column(0, "Permission", 200);
    ListView_SetExtendedListViewStyleEx(list, LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES,
                                        LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    HIMAGELIST states = ImageList_Create(13, 13, ILC_COLOR32, 3, 0);
    // The images need no pictures here, as only their number matters: with three of them a click
    // steps 1 to 2, 2 to 3 and 3 back to 1.
    ImageList_SetImageCount(states, 3);
    ListView_SetImageList(list, states, LVSIL_STATE);
    EXPECT_EQ(states, ListView_GetImageList(list, LVSIL_STATE));
    Item(0, "Plugin Enabled", 0);
    parent->Clear();
    // The box is clicked at the same place each time, so the three notices show one full cycle.
    for (int n = 0; n < 3; ++n)
        Click(CheckBoxOf(0));
    const std::vector<Change> expected{
        {0, INDEXTOSTATEIMAGEMASK(1), INDEXTOSTATEIMAGEMASK(2)},
        {0, INDEXTOSTATEIMAGEMASK(2), INDEXTOSTATEIMAGEMASK(3)},
        {0, INDEXTOSTATEIMAGEMASK(3), INDEXTOSTATEIMAGEMASK(1)},
    };
    EXPECT_EQ(expected, Changes());
}

TEST_F(ListView, ClicksSelectAndReportTheCell)
{
    // LVS_SINGLESEL is left out, so this list allows several selected rows. That gives the last
    // check of the test its point.
    Make(LVS_REPORT);
    Column(0, "A", 100);
    Column(1, "B", 100);
    Item(0, "a", 0);
    Item(1, "b", 0);
    Item(2, "c", 0);
    RECT cell{};
    // The cell is row 2, column 1, outside the label of column 0.
    ListView_GetSubItemRect(list, 2, 1, LVIR_BOUNDS, &cell);
    // Without full-row selection a sub-item is no place to select from, but
    // NM_CLICK still tells the cell.
    Click(POINT{cell.left + 5, cell.top + 3});
    EXPECT_EQ(-1, ListView_GetNextItem(list, -1, LVNI_SELECTED));
    NMITEMACTIVATE nm = parent->Last(NM_CLICK)->As<NMITEMACTIVATE>();
    EXPECT_EQ(2, nm.iItem);
    EXPECT_EQ(1, nm.iSubItem);

    RECT label{};
    ListView_GetItemRect(list, 2, &label, LVIR_LABEL);
    Click(POINT{label.left + 3, label.top + 3});
    EXPECT_EQ(2, ListView_GetNextItem(list, -1, LVNI_SELECTED));
    // The selection mark follows the clicked row as well.
    EXPECT_EQ(2, ListView_GetSelectionMark(list));

    win32ui::input::DoubleClickAt(list, POINT{label.left + 3, label.top + 3});
    Pump();
    EXPECT_EQ(1, parent->Count(NM_DBLCLK));
    EXPECT_EQ(2, parent->Last(NM_DBLCLK)->As<NMITEMACTIVATE>().iItem);
    // Nothing was cleared in this test, so a count of 1 also shows that the earlier single clicks
    // did not activate an item.
    EXPECT_EQ(1, parent->Count(LVN_ITEMACTIVATE));

    ListView_GetItemRect(list, 0, &label, LVIR_LABEL);
    win32ui::input::RightClickAt(list, POINT{label.left + 3, label.top + 3});
    Pump();
    EXPECT_EQ(0, parent->Last(NM_RCLICK)->As<NMITEMACTIVATE>().iItem);
    // The right click selects row 0 and drops row 2: searching on from row 0 finds no other
    // selected row.
    EXPECT_EQ(0, ListView_GetNextItem(list, -1, LVNI_SELECTED));
    EXPECT_EQ(-1, ListView_GetNextItem(list, 0, LVNI_SELECTED));
}

TEST_F(ListView, ArrowKeysMoveTheSelection)
{
    Make();
    Column(0, "A", 100);
    for (int i = 0; i < 5; ++i)
        Item(i, "x", i);
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    struct Case
    {
        UINT vk;
        int selected;
    };
    // The keys build on each other, each starting from the row the last one reached. Down on row
    // 4, the last one, stays there.
    const Case cases[] = {{VK_DOWN, 1}, {VK_DOWN, 2}, {VK_END, 4}, {VK_DOWN, 4}, {VK_UP, 3}, {VK_HOME, 0}};
    for (const Case& c : cases)
    {
        Key(c.vk);
        // Selection and focus must arrive at the same row, so both are searched for.
        EXPECT_EQ(c.selected, ListView_GetNextItem(list, -1, LVNI_SELECTED)) << c.vk;
        EXPECT_EQ(c.selected, ListView_GetNextItem(list, -1, LVNI_FOCUSED)) << c.vk;
    }
}

// A positive answer puts a after b, so the larger parameter comes first: 2 against 3 gives 1.
// Comparing instead of subtracting avoids overflow.
int CALLBACK ByParamDescending(LPARAM a, LPARAM b, LPARAM)
{
    return a < b ? 1 : (a > b ? -1 : 0);
}

// Must hold the list before ListView_SortItemsEx runs, because ByTextOfIndex reads the texts
// through it.
HWND g_sorted = nullptr;

// With ListView_SortItemsEx the first two arguments are row indexes and not the items' own
// parameters, so the texts can be fetched from the list.
int CALLBACK ByTextOfIndex(LPARAM a, LPARAM b, LPARAM)
{
    char x[32] = {};
    char y[32] = {};
    ListView_GetItemText(g_sorted, static_cast<int>(a), 0, x, sizeof(x));
    ListView_GetItemText(g_sorted, static_cast<int>(b), 0, y, sizeof(y));
    return lstrcmpA(x, y);
}

TEST_F(ListView, SortingMovesItemsWithTheirStates)
{
    Make();
    Column(0, "A", 100);
    Item(0, "b", 2);
    Item(1, "c", 3);
    Item(2, "a", 1);
    ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The parameters 2, 3, 1 are sorted to 3, 2, 1, which gives the texts c, b, a.
    ASSERT_TRUE(ListView_SortItems(list, ByParamDescending, 0));
    EXPECT_EQ("c", Text(0));
    EXPECT_EQ("b", Text(1));
    EXPECT_EQ("a", Text(2));
    // Row "c" was selected at index 1 and keeps its state at index 0. The next sort takes it to
    // index 2, again with its focus.
    EXPECT_EQ(0, ListView_GetNextItem(list, -1, LVNI_SELECTED));
    EXPECT_EQ(0, ListView_GetNextItem(list, -1, LVNI_FOCUSED));

    g_sorted = list;
    ASSERT_TRUE(ListView_SortItemsEx(list, ByTextOfIndex, 0));
    EXPECT_EQ("a", Text(0));
    EXPECT_EQ("b", Text(1));
    EXPECT_EQ("c", Text(2));
    EXPECT_EQ(2, ListView_GetNextItem(list, -1, LVNI_FOCUSED));
    // Without a comparison function the sort is refused.
    EXPECT_FALSE(ListView_SortItems(list, nullptr, 0));
}

TEST_F(ListView, FindByParamAndByText)
{
    Make();
    Column(0, "A", 100);
    Item(0, "\xcf\xf0\xe8\xe2\xe5\xf2", 40); // "Привет" in code page 1251
    Item(1, "Hello", 41);
    Item(2, "Help", 42);
    struct Case
    {
        UINT flags;
        const char* text;
        LPARAM param;
        int start;
        int found;
    };
    // A start of -1 searches from row 0. Plain LVFI_STRING needs the whole text, so "hel" finds
    // nothing, while LVFI_PARTIAL accepts a prefix. Starting after row 1, "hel" passes over
    // "Hello" and finds "Help" in row 2.
    const Case cases[] = {
        {LVFI_PARAM, nullptr, 42, -1, 2},
        {LVFI_PARAM, nullptr, 99, -1, -1},
        {LVFI_PARAM, nullptr, 40, 0, -1},            // the search starts after `start`
        {LVFI_PARAM | LVFI_WRAP, nullptr, 40, 0, 0}, // and wraps when asked
        {LVFI_STRING, "hello", 0, -1, 1},
        {LVFI_STRING, "hel", 0, -1, -1},
        {LVFI_STRING | LVFI_PARTIAL, "HEL", 0, -1, 1},
        {LVFI_STRING | LVFI_PARTIAL, "hel", 0, 1, 2},
        {LVFI_STRING, "\xef\xf0\xe8\xe2\xe5\xf2", 0, -1, 0}, // "привет": case ignored in 1251 too
    };
    for (const Case& c : cases)
    {
        LVFINDINFOA find{};
        find.flags = c.flags;
        find.psz = c.text;
        find.lParam = c.param;
        // The parameter cases have no text, and a null pointer must not be streamed into the
        // message.
        EXPECT_EQ(c.found, ListView_FindItem(list, c.start, &find)) << c.flags << " " << (c.text ? c.text : "");
    }
}

TEST_F(ListView, DeletingTellsTheParentItemByItem)
{
    Make();
    Column(0, "A", 100);
    Item(0, "a", 10);
    Item(1, "b", 11);
    Item(2, "c", 12);
    // State is put on the last row so that the delete below has to carry it to a new index.
    ListView_SetItemState(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    parent->Clear();
    EXPECT_TRUE(ListView_DeleteItem(list, 0));
    ASSERT_EQ(1, parent->Count(LVN_DELETEITEM));
    // The notice still carries the parameter of the row being deleted.
    EXPECT_EQ(10, parent->Last(LVN_DELETEITEM)->As<NMLISTVIEW>().lParam);
    EXPECT_EQ(1, ListView_GetNextItem(list, -1, LVNI_FOCUSED)); // the focus moved up with its item
    EXPECT_FALSE(ListView_DeleteItem(list, 5));

    parent->Clear();
    EXPECT_TRUE(ListView_DeleteAllItems(list));
    // The parent hears of the whole operation first, then of the two remaining rows. Although row
    // "c" is focused and selected, its removal is not told as a state change.
    EXPECT_EQ((std::vector<UINT>{LVN_DELETEALLITEMS, LVN_DELETEITEM, LVN_DELETEITEM}), parent->Codes());
    // Rows go from the last to the first, so parameter 12 is told before 11.
    EXPECT_EQ(12, parent->Of(LVN_DELETEITEM)[0]->As<NMLISTVIEW>().lParam);
    EXPECT_EQ(0, ListView_GetItemCount(list));

    Item(0, "x", 1);
    Item(1, "y", 2);
    parent->Clear();
    parent->answers[LVN_DELETEALLITEMS] = TRUE; // no notice per item, then
    ListView_DeleteAllItems(list);
    EXPECT_EQ((std::vector<UINT>{LVN_DELETEALLITEMS}), parent->Codes());
}

TEST_F(ListView, AColumnClickOnTheHeaderIsTold)
{
    Make();
    Column(0, "A", 100);
    Column(1, "B", 100);
    HWND header = ListView_GetHeader(list);
    RECT rc{};
    Header_GetItemRect(header, 1, &rc);
    // The click goes to the header window itself, in its own coordinates, at the middle of column
    // 1.
    win32ui::input::ClickAt(header, POINT{(rc.left + rc.right) / 2, 5});
    Pump();
    ASSERT_EQ(1, parent->Count(LVN_COLUMNCLICK));
    const NMLISTVIEW nm = parent->Last(LVN_COLUMNCLICK)->As<NMLISTVIEW>();
    // No row is involved, so iItem is -1 and the column number is in iSubItem.
    EXPECT_EQ(-1, nm.iItem);
    EXPECT_EQ(1, nm.iSubItem);
    EXPECT_EQ(list, nm.hdr.hwndFrom);
    ASSERT_EQ(1, parent->Count(HDN_ITEMCLICKA)); // the header's own notice is passed on
    // The forwarded notice still names the header as its sender, while LVN_COLUMNCLICK names the
    // list.
    EXPECT_EQ(header, parent->Last(HDN_ITEMCLICKA)->from);
}

TEST_F(ListView, AutoSizeOnTheFixedMetrics)
{
    Make();
    Column(0, "A", 10);
    Column(1, "Long header", 10);
    Item(0, "abcdefghij", 0);
    Item(1, "abc", 0);
    ListView_SetItemText(list, 0, 1, "xy");
    // The widest text and 6 pixels on each side.
    EXPECT_TRUE(ListView_SetColumnWidth(list, 0, LVSCW_AUTOSIZE));
    // Ten characters take 60 pixels, so 6 each. The padding adds 12, and the first column gets 2
    // more, for 74 in all.
    EXPECT_EQ(60 + 12 + 2, ListView_GetColumnWidth(list, 0));
    ListView_SetColumnWidth(list, 1, LVSCW_AUTOSIZE);
    // "xy" takes 12 pixels plus the padding, 24 in all. The header text is ignored in this mode,
    // however long it is.
    EXPECT_EQ(12 + 12, ListView_GetColumnWidth(list, 1));
    // With the header, the last column takes what is left of the width.
    ListView_SetColumnWidth(list, 1, LVSCW_AUTOSIZE_USEHEADER);
    // Column 0 already takes 74 of the 300 pixels, which leaves 226.
    EXPECT_EQ(300 - 74, ListView_GetColumnWidth(list, 1));
    ListView_SetColumnWidth(list, 0, LVSCW_AUTOSIZE_USEHEADER);
    // Column 0 is not the last one, so it does not fill the rest. Its header "A" is narrower than
    // its widest text, and the width stays 74.
    EXPECT_EQ(74, ListView_GetColumnWidth(list, 0));
}

TEST_F(ListView, RowsScrollInWholeLines)
{
    Make();
    Column(0, "A", 100);
    for (int i = 0; i < 40; ++i)
        Item(i, "row", i);
    // 13-pixel text and 4 pixels make a 17-pixel row under a 21-pixel header.
    RECT rc{};
    ListView_GetItemRect(list, 1, &rc, LVIR_BOUNDS);
    // Row 1 runs from 38 to 55, and its bounds are as wide as the only column, not the window.
    EXPECT_EQ((RECT{0, 21 + 17, 100, 21 + 34}), rc);
    // The header takes 21 of the 200 pixels, and 179 / 17 leaves ten whole rows.
    EXPECT_EQ((200 - 21) / 17, ListView_GetCountPerPage(list));
    EXPECT_EQ(0, ListView_GetTopIndex(list));
    ListView_Scroll(list, 0, 12 * 10); // 120 pixels: seven rows, to the nearest row
    EXPECT_EQ(7, ListView_GetTopIndex(list));
    // The scroll bar counts rows, not pixels.
    EXPECT_EQ(7, GetScrollPos(list, SB_VERT));
    ListView_EnsureVisible(list, 39, FALSE);
    // Row 39 becomes the last of the ten visible rows, 30 to 39.
    EXPECT_EQ(40 - 10, ListView_GetTopIndex(list));
    ListView_EnsureVisible(list, 3, FALSE);
    // Row 3 lies above the visible part, so it becomes the top row.
    EXPECT_EQ(3, ListView_GetTopIndex(list));
    POINT origin{};
    EXPECT_FALSE(ListView_GetOrigin(list, &origin)); // as at home in report view
}

TEST_F(ListView, CallbackTextsAreAskedOfTheParent)
{
    Make();
    Column(0, "A", 100);
    Column(1, "B", 100);
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    // This marker takes the place of a text and makes the control ask its parent whenever the text
    // is needed. The sub-item below uses it as well.
    item.pszText = LPSTR_TEXTCALLBACKA;
    item.lParam = 77;
    ListView_InsertItem(list, &item);
    ListView_SetItemText(list, 0, 1, LPSTR_TEXTCALLBACKA);
    // The reply is built from the parameter and column in the request. Notices other than
    // LVN_GETDISPINFOA leave handled untouched.
    parent->respond = [](NMHDR* hdr, bool& handled) -> LRESULT
    {
        if (hdr->code != LVN_GETDISPINFOA)
            return 0;
        auto* di = reinterpret_cast<NMLVDISPINFOA*>(hdr);
        const std::string text = "cell " + std::to_string(di->item.lParam) + "/" + std::to_string(di->item.iSubItem);
        // The text is copied into the buffer the control supplied, within its size. Pointing
        // pszText at the local string would leave it dangling after the return.
        lstrcpynA(di->item.pszText, text.c_str(), di->item.cchTextMax);
        handled = true;
        return 0;
    };
    EXPECT_EQ("cell 77/0", Text(0, 0));
    EXPECT_EQ("cell 77/1", Text(0, 1));
    // Two reads cause two requests, so inserting the row asked for nothing.
    EXPECT_EQ(2, parent->Count(LVN_GETDISPINFOA));
}

TEST_F(ListView, ColoursAndViews)
{
    Make();
    EXPECT_TRUE(ListView_SetBkColor(list, RGB(1, 2, 3)));
    EXPECT_EQ(RGB(1, 2, 3), ListView_GetBkColor(list));
    EXPECT_TRUE(ListView_SetTextColor(list, RGB(4, 5, 6)));
    EXPECT_EQ(RGB(4, 5, 6), ListView_GetTextColor(list));
    EXPECT_TRUE(ListView_SetTextBkColor(list, CLR_NONE));
    EXPECT_EQ(static_cast<COLORREF>(CLR_NONE), ListView_GetTextBkColor(list));
    EXPECT_EQ(static_cast<DWORD>(LV_VIEW_DETAILS), ListView_GetView(list));
    // The header belongs to the details view and must be hidden once the view changes to the list.
    EXPECT_TRUE(IsWindowVisible(ListView_GetHeader(list)));
    ListView_SetView(list, LV_VIEW_LIST);
    EXPECT_EQ(static_cast<DWORD>(LV_VIEW_LIST), ListView_GetView(list));
    EXPECT_FALSE(IsWindowVisible(ListView_GetHeader(list)));
}

TEST_F(ListView, DestroyingTheListTellsOfEveryItem)
{
    Make();
    Column(0, "A", 100);
    Item(0, "a", 1);
    Item(1, "b", 2);
    parent->Clear();
    DestroyWindow(list);
    // Destroying the window reports the rows as ListView_DeleteAllItems does, which gives the
    // parent its chance to free what the parameters refer to.
    EXPECT_EQ((std::vector<UINT>{LVN_DELETEALLITEMS, LVN_DELETEITEM, LVN_DELETEITEM}), parent->Codes());
}

} // namespace
