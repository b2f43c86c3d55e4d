// The list box, and the list of a combo box ("ComboLBox"), which is the
// same list speaking for its combo box: its owner-draw records carry the
// combo box and its clicks are the combo box's to act on.
#include <algorithm>
#include <cstring>
#include <vector>

#include "controls/basic/ControlSupport.h"

namespace win32ui::controls
{
namespace
{

// One row. The selected flag travels with the item when rows are inserted or deleted, unlike the
// indexes in ListBoxState, which have to be shifted by hand.
struct Item
{
    std::string text;
    // In an owner-drawn list without strings this is the item itself, taken from lParam when it is
    // added; otherwise it starts at 0 and is set by LB_SETITEMDATA.
    ULONG_PTR data = 0;
    bool selected = false;
    UINT height = 0; // LBS_OWNERDRAWVARIABLE only
};

// Everything a list window remembers between messages. Single-selection lists use cursel and lists
// of many selections use Item::selected; IsMultiSel decides which one is read. The indexes cursel
// and anchor are -1 for none, while caret is 0 even in an empty list.
struct ListBoxState
{
    std::vector<Item> items;
    int cursel = -1; // single selection
    int caret = 0;   // the item with the focus rectangle
    int anchor = -1; // where an extended selection started
    int top = 0;
    UINT itemHeight = 13;
    // Set once the height came from the owner or from LB_SETITEMHEIGHT; from then on WM_SETFONT
    // leaves it alone.
    bool itemHeightSet = false;
    int horizontalExtent = 0;
    bool vscroll = false; // made with WS_VSCROLL
    FontSlot font;
    HWND combo = nullptr; // a combo box's list: the combo box
    bool focused = false;
    bool destroying = false; // its items are being let go on WM_DESTROY
};

// A measured height is clamped to this limit, while LB_SETITEMHEIGHT refuses a greater one.
constexpr UINT kMaxItemHeight = 255;

// Also the test for survival: a message sent to the owner can destroy the list, so code that sends
// one compares State(hwnd) with the address of its state before it touches the state again.
ListBoxState* State(HWND hwnd)
{
    return StateOf<ListBoxState>(hwnd);
}

bool IsOwnerDraw(DWORD style)
{
    return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

// A list that is not owner-drawn has strings whatever its LBS_HASSTRINGS bit says; the bit counts
// only together with an owner-draw style.
bool HasStrings(HWND hwnd)
{
    DWORD style = StyleOf(hwnd);
    return !IsOwnerDraw(style) || (style & LBS_HASSTRINGS);
}

bool IsMultiSel(HWND hwnd)
{
    return (StyleOf(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

int Count(const ListBoxState& s)
{
    return static_cast<int>(s.items.size());
}

bool ValidIndex(const ListBoxState& s, long long i)
{
    return i >= 0 && i < Count(s);
}

// Who the owner-draw records and colour requests go to, and what they name.
struct Owner
{
    HWND window;
    UINT ctlType;
    UINT ctlId;
    HWND item;
};

// A combo box's list names the combo box in its records and sends them to the combo box's parent,
// so that the program sees one control with one id. A plain list names itself.
Owner OwnerOf(HWND hwnd, const ListBoxState& s)
{
    if (s.combo)
        return Owner{GetParent(s.combo), ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(s.combo)), s.combo};
    return Owner{GetParent(hwnd), ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), hwnd};
}

// LBN_* to the parent of a list box with LBS_NOTIFY.
void Notify(HWND hwnd, int code)
{
    // A combo box's list sends no LBN_* codes.
    ListBoxState* s = State(hwnd);
    if (!s || s->combo)
        return;
    if (StyleOf(hwnd) & LBS_NOTIFY)
        NotifyParent(hwnd, code);
}

// Whole rows of the list-wide itemHeight that fit: a client height of 100 with rows of 13 gives 7.
// The result is at least 1, so paging still moves in a window too small for a row.
int VisibleRows(HWND hwnd, const ListBoxState& s)
{
    SIZE size = ClientSize(hwnd);
    return std::max(1, static_cast<int>(size.cy) / static_cast<int>(std::max<UINT>(1, s.itemHeight)));
}

UINT HeightOf(HWND hwnd, const ListBoxState& s, int index)
{
    if ((StyleOf(hwnd) & LBS_OWNERDRAWVARIABLE) && ValidIndex(s, index))
        return s.items[static_cast<std::size_t>(index)].height;
    return s.itemHeight;
}

// Hands the scroll range to the window in rows, not pixels. nMax is the last index, so 20 items
// give 0 to 19, and nPage is the number of rows in view.
void UpdateScrollBar(HWND hwnd, ListBoxState& s)
{
    if (!s.vscroll)
        return;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (StyleOf(hwnd) & LBS_DISABLENOSCROLL)
        si.fMask |= SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = std::max(0, Count(s) - 1);
    si.nPage = static_cast<UINT>(VisibleRows(hwnd, s));
    si.nPos = s.top;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

// The closing step of a change to the items, the selection or the scroll position: it refreshes
// the scroll bar and then reports the new state. While WM_DESTROY empties the list it does
// nothing, so the window being torn down is neither scrolled nor reported.
void Changed(HWND hwnd, ListBoxState& s)
{
    if (s.destroying)
        return;
    UpdateScrollBar(hwnd, s);
    NotifyChange(hwnd, Change::State);
}

// Moves top by the least that shows the item. With top 0 and 5 rows, index 7 gives top 3, and rows
// 3 to 7 are in view. It only changes the field; the caller has to call Changed.
void ScrollIntoView(HWND hwnd, ListBoxState& s, int index)
{
    if (!ValidIndex(s, index))
        return;
    int rows = VisibleRows(hwnd, s);
    if (index < s.top)
        s.top = index;
    else if (index >= s.top + rows)
        s.top = index - rows + 1;
}

// Asks the owner for a height with WM_MEASUREITEM. For LBS_OWNERDRAWVARIABLE with a valid index
// the answer belongs to that item; otherwise it becomes the height of the whole list. OnCreate
// passes -1 for the latter, which the owner sees as item 0 with no data.
void MeasureItem(HWND hwnd, ListBoxState& s, int index)
{
    DWORD style = StyleOf(hwnd);
    Owner owner = OwnerOf(hwnd, s);
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = owner.ctlType;
    mis.CtlID = owner.ctlId;
    mis.itemID = index < 0 ? 0 : static_cast<UINT>(index);
    mis.itemWidth = static_cast<UINT>(ClientSize(hwnd).cx);
    // The present height goes in as the default, so an owner that does not answer leaves it as it
    // was.
    mis.itemHeight = s.itemHeight;
    mis.itemData = ValidIndex(s, index) ? s.items[static_cast<std::size_t>(index)].data : 0;
    if (owner.window)
        SendMessageA(owner.window, WM_MEASUREITEM, owner.ctlId, reinterpret_cast<LPARAM>(&mis));
    // The state is fetched again because the owner's handler may have destroyed the window or
    // removed the item; the index is checked again below for the same reason.
    ListBoxState* now = State(hwnd);
    if (!now)
        return;
    UINT height = std::min(kMaxItemHeight, std::max<UINT>(1, mis.itemHeight));
    if ((style & LBS_OWNERDRAWVARIABLE) && ValidIndex(*now, index))
        now->items[static_cast<std::size_t>(index)].height = height;
    else
    {
        now->itemHeight = height;
        now->itemHeightSet = true;
    }
}

// Tells the owner that an item is about to go, while the item is still in the list. A list that is
// not owner-drawn sends this only for items whose data is not 0. The caller must pass a valid
// index and check State afterwards.
void SendDeleteItem(HWND hwnd, ListBoxState& s, int index)
{
    const Item& item = s.items[static_cast<std::size_t>(index)];
    if (!IsOwnerDraw(StyleOf(hwnd)) && item.data == 0)
        return;
    Owner owner = OwnerOf(hwnd, s);
    DELETEITEMSTRUCT dis{};
    dis.CtlType = owner.ctlType;
    dis.CtlID = owner.ctlId;
    dis.itemID = static_cast<UINT>(index);
    dis.hwndItem = owner.item;
    dis.itemData = item.data;
    if (owner.window)
        SendMessageA(owner.window, WM_DELETEITEM, owner.ctlId, reinterpret_cast<LPARAM>(&dis));
}

// Where a sorted list puts a new item: after the items it does not sort
// before. Owner-drawn lists without strings ask the owner (WM_COMPAREITEM).
int SortedPosition(HWND hwnd, ListBoxState& s, const Item& item)
{
    bool strings = HasStrings(hwnd);
    Owner owner = OwnerOf(hwnd, s);
    // A binary search over [lo, hi). Adding "c" to a, c, c, e tries index 2, finds it equal and
    // sets lo to 3, then tries "e" and sets hi to 3: the new item goes in at 3, behind its equals.
    int lo = 0, hi = Count(s);
    while (lo < hi)
    {
        int mid = (lo + hi) / 2;
        int cmp;
        if (strings)
        {
            cmp = CompareNoCase1251(item.text, s.items[static_cast<std::size_t>(mid)].text);
        }
        else
        {
            COMPAREITEMSTRUCT cis{};
            cis.CtlType = owner.ctlType;
            cis.CtlID = owner.ctlId;
            cis.hwndItem = owner.item;
            // The new item is not in the list yet, so it has no index to give.
            cis.itemID1 = static_cast<UINT>(-1);
            cis.itemData1 = item.data;
            cis.itemID2 = static_cast<UINT>(mid);
            cis.itemData2 = s.items[static_cast<std::size_t>(mid)].data;
            cis.dwLocaleId = GetUserDefaultLCID();
            cmp = owner.window ? static_cast<int>(SendMessageA(owner.window, WM_COMPAREITEM, owner.ctlId,
                                                               reinterpret_cast<LPARAM>(&cis)))
                               : 0;
            // The owner may have emptied or destroyed the list meanwhile.
            if (State(hwnd) != &s || hi > Count(s))
                return std::min(lo, Count(s));
        }
        if (cmp < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Reads lParam as text or as bare item data, depending on HasStrings. The part not filled in keeps
// its default.
Item ItemFrom(HWND hwnd, LPARAM lParam)
{
    Item item;
    if (HasStrings(hwnd))
        item.text = TextArg(lParam);
    else
        item.data = static_cast<ULONG_PTR>(lParam);
    return item;
}

// Puts the item in and moves the indexes at or behind it up by one, so they go on naming the same
// items: with cursel 2, an insertion at 1 makes it 3. The index must lie between 0 and Count.
LRESULT InsertAt(HWND hwnd, ListBoxState& s, int index, Item item)
{
    item.height = s.itemHeight;
    s.items.insert(s.items.begin() + index, std::move(item));
    if (s.cursel >= index)
        ++s.cursel;
    if (s.anchor >= index)
        ++s.anchor;
    // In a list that was empty the caret is already 0 and now names the new item; moving it would
    // put it past the end.
    if (s.caret >= index && Count(s) > 1)
        ++s.caret;
    if (StyleOf(hwnd) & LBS_OWNERDRAWVARIABLE)
    {
        // Measured only once the item is in the list, since MeasureItem reads the item's data and
        // stores the height through its index.
        MeasureItem(hwnd, s, index);
        if (State(hwnd) != &s)
            return index;
    }
    Changed(hwnd, s);
    return index;
}

LRESULT AddString(HWND hwnd, ListBoxState& s, LPARAM lParam)
{
    Item item = ItemFrom(hwnd, lParam);
    int index = Count(s);
    if (StyleOf(hwnd) & LBS_SORT)
    {
        // The search may send WM_COMPAREITEM, so the state is checked before anything is inserted.
        index = SortedPosition(hwnd, s, item);
        if (State(hwnd) != &s)
            return LB_ERR;
    }
    return InsertAt(hwnd, s, index, std::move(item));
}

LRESULT InsertString(HWND hwnd, ListBoxState& s, WPARAM wParam, LPARAM lParam)
{
    // The position is taken as given, even with LBS_SORT; only LB_ADDSTRING sorts. An index of -1
    // appends, and one equal to Count is accepted as well.
    int index = IntArg(wParam);
    if (index == -1)
        index = Count(s);
    if (index < 0 || index > Count(s))
        return LB_ERR;
    return InsertAt(hwnd, s, index, ItemFrom(hwnd, lParam));
}

// Sends WM_DELETEITEM first and erases afterwards, so the owner can still query the item in its
// handler. Returns the number of items left.
LRESULT DeleteString(HWND hwnd, ListBoxState& s, WPARAM wParam)
{
    int index = IntArg(wParam);
    if (!ValidIndex(s, index))
        return LB_ERR;
    SendDeleteItem(hwnd, s, index);
    ListBoxState* now = State(hwnd);
    // The handler may have destroyed the list or shortened it, so both the state and the index are
    // checked again before erasing.
    if (now != &s || !ValidIndex(s, index))
        return LB_ERR;
    s.items.erase(s.items.begin() + index);
    // Deleting the selected item leaves no selection; a selection behind it moves down by one. The
    // anchor follows the same rule.
    if (s.cursel == index)
        s.cursel = -1;
    else if (s.cursel > index)
        --s.cursel;
    if (s.anchor == index)
        s.anchor = -1;
    else if (s.anchor > index)
        --s.anchor;
    // The caret has no "none" value, so it moves to a neighbour. With 3 items and the caret on 2,
    // deleting item 2 puts it on 1; deleting the only item leaves it at 0.
    if (s.caret > index || s.caret >= Count(s))
        s.caret = std::max(0, s.caret - 1);
    s.top = std::min(s.top, std::max(0, Count(s) - 1));
    Changed(hwnd, s);
    return Count(s);
}

void ResetContent(HWND hwnd, ListBoxState& s)
{
    // Each item is told goodbye before the list empties, as at home.
    for (int i = 0; i < Count(s); ++i)
    {
        SendDeleteItem(hwnd, s, i);
        if (State(hwnd) != &s)
            return;
    }
    // Reached only when the state outlived all the owner's handlers. Count is read afresh on each
    // turn above, so a handler that removes items does not send the loop past the end.
    s.items.clear();
    s.cursel = -1;
    s.anchor = -1;
    s.caret = 0;
    s.top = 0;
    Changed(hwnd, s);
}

LRESULT GetText(HWND hwnd, ListBoxState& s, WPARAM wParam, LPARAM lParam)
{
    int index = IntArg(wParam);
    if (!ValidIndex(s, index))
        return LB_ERR;
    const Item& item = s.items[static_cast<std::size_t>(index)];
    char* out = reinterpret_cast<char*>(lParam);
    // Without strings the caller gets the item data as raw bytes, and the return value is its
    // size; a null buffer then just asks for that size.
    if (!HasStrings(hwnd))
    {
        if (out)
            std::memcpy(out, &item.data, sizeof(item.data));
        return sizeof(item.data);
    }
    if (!out)
        return LB_ERR;
    // The home message has no buffer size: the caller sizes it with
    // LB_GETTEXTLEN.
    std::memcpy(out, item.text.c_str(), item.text.size() + 1);
    return static_cast<LRESULT>(item.text.size());
}

LRESULT GetTextLen(HWND hwnd, ListBoxState& s, WPARAM wParam)
{
    int index = IntArg(wParam);
    if (!ValidIndex(s, index))
        return LB_ERR;
    if (!HasStrings(hwnd))
        return sizeof(ULONG_PTR);
    return static_cast<LRESULT>(s.items[static_cast<std::size_t>(index)].text.size());
}

// The first item after start (wrapping round to start itself) whose text
// begins with (or, exact, equals) the text, case ignored; an owner-drawn
// list without strings compares item data.
LRESULT Find(HWND hwnd, ListBoxState& s, WPARAM wParam, LPARAM lParam, bool exact)
{
    // With 4 items and a start of 2 the order is 3, 0, 1, 2, so the start item is tried last. A
    // start of -1, or one out of range, gives 0, 1, 2, 3.
    int count = Count(s);
    if (count == 0)
        return LB_ERR;
    int start = IntArg(wParam);
    if (start < -1 || start >= count)
        start = -1;
    bool strings = HasStrings(hwnd);
    std::string text = strings ? TextArg(lParam) : std::string();
    for (int n = 1; n <= count; ++n)
    {
        int i = (start + n) % count;
        const Item& item = s.items[static_cast<std::size_t>(i)];
        bool match = strings ? (exact ? CompareNoCase1251(item.text, text) == 0 : StartsWithNoCase1251(item.text, text))
                             : item.data == static_cast<ULONG_PTR>(lParam);
        if (match)
            return i;
    }
    return LB_ERR;
}

// Does not report the change: callers follow it with Changed.
void SetCaret(HWND hwnd, ListBoxState& s, int index)
{
    s.caret = index;
    ScrollIntoView(hwnd, s, index);
}

// Selection made by the program: the view follows, but no LBN_SELCHANGE is sent. That notice comes
// from Choose, for a person's own choice.
LRESULT SetCurSel(HWND hwnd, ListBoxState& s, WPARAM wParam)
{
    if (IsMultiSel(hwnd))
        return LB_ERR;
    int index = IntArg(wParam);
    if (index == -1)
    {
        s.cursel = -1;
        Changed(hwnd, s);
        // As at home: clearing the selection answers LB_ERR too.
        return LB_ERR;
    }
    if (!ValidIndex(s, index))
        return LB_ERR;
    s.cursel = index;
    SetCaret(hwnd, s, index);
    Changed(hwnd, s);
    return index;
}

LRESULT SetSel(HWND hwnd, ListBoxState& s, WPARAM wParam, LPARAM lParam)
{
    if (!IsMultiSel(hwnd))
        return LB_ERR;
    int index = IntArg(lParam);
    bool select = wParam != 0;
    // An index of -1 selects or clears every item. The caret and the anchor stay where they are in
    // either case.
    if (index == -1)
    {
        for (Item& item : s.items)
            item.selected = select;
    }
    else if (ValidIndex(s, index))
    {
        s.items[static_cast<std::size_t>(index)].selected = select;
    }
    else
    {
        return LB_ERR;
    }
    Changed(hwnd, s);
    return LB_OKAY;
}

LRESULT GetSel(HWND hwnd, ListBoxState& s, WPARAM wParam)
{
    int index = IntArg(wParam);
    if (!ValidIndex(s, index))
        return LB_ERR;
    if (IsMultiSel(hwnd))
        return s.items[static_cast<std::size_t>(index)].selected ? 1 : 0;
    return s.cursel == index ? 1 : 0;
}

LRESULT GetSelItems(HWND hwnd, ListBoxState& s, WPARAM wParam, LPARAM lParam)
{
    int* out = reinterpret_cast<int*>(lParam);
    if (!IsMultiSel(hwnd) || !out)
        return LB_ERR;
    int max = IntArg(wParam);
    int n = 0;
    // Stops at the caller's limit, so the buffer needs room for wParam indexes only. They come out
    // in ascending order.
    for (int i = 0; i < Count(s) && n < max; ++i)
    {
        if (s.items[static_cast<std::size_t>(i)].selected)
            out[n++] = i;
    }
    return n;
}

LRESULT GetItemRect(HWND hwnd, ListBoxState& s, WPARAM wParam, LPARAM lParam)
{
    int index = IntArg(wParam);
    RECT* out = reinterpret_cast<RECT*>(lParam);
    // Index 0 is accepted for an empty list and gives a rectangle of the default row height.
    if (!out || (!ValidIndex(s, index) && !(index == 0 && Count(s) == 0)))
        return LB_ERR;
    // The distance from the top row, summed over the heights in between. With rows of 13 and top
    // 2, item 4 starts at 26 and item 0 at -26, above the client area.
    int y = 0;
    if (index >= s.top)
        for (int i = s.top; i < index; ++i)
            y += static_cast<int>(HeightOf(hwnd, s, i));
    else
        for (int i = index; i < s.top; ++i)
            y -= static_cast<int>(HeightOf(hwnd, s, i));
    SIZE size = ClientSize(hwnd);
    out->left = 0;
    out->right = std::max<LONG>(size.cx, s.horizontalExtent);
    out->top = y;
    out->bottom = y + static_cast<int>(HeightOf(hwnd, s, index));
    return LB_OKAY;
}

// The nearest item to a client point; -1 for an empty list.
int ItemAt(HWND hwnd, ListBoxState& s, int y)
{
    if (Count(s) == 0)
        return -1;
    int index = s.top;
    // A point above the client area counts as the top row, and one below the last item as the last
    // item, so in a list with items a click always finds one.
    if (y < 0)
        return s.top;
    int bottom = 0;
    for (; index < Count(s); ++index)
    {
        bottom += static_cast<int>(HeightOf(hwnd, s, index));
        if (y < bottom)
            return index;
    }
    return Count(s) - 1;
}

LRESULT ItemFromPoint(HWND hwnd, ListBoxState& s, LPARAM lParam)
{
    int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    SIZE size = ClientSize(hwnd);
    bool outside = x < 0 || y < 0 || x >= size.cx || y >= size.cy;
    int index = ItemAt(hwnd, s, y);
    // The high word is 1 for a point outside; an empty list answers item 0, outside.
    if (index < 0)
        return MAKELRESULT(0, 1);
    return MAKELRESULT(static_cast<WORD>(index), outside ? 1 : 0);
}

LRESULT SetItemHeight(HWND hwnd, ListBoxState& s, WPARAM wParam, LPARAM lParam)
{
    UINT height = LOWORD(lParam);
    if (height == 0 || height > kMaxItemHeight)
        return LB_ERR;
    if (StyleOf(hwnd) & LBS_OWNERDRAWVARIABLE)
    {
        // With variable heights wParam picks the item and must be valid; otherwise wParam is
        // ignored and the height holds for all rows.
        int index = IntArg(wParam);
        if (!ValidIndex(s, index))
            return LB_ERR;
        s.items[static_cast<std::size_t>(index)].height = height;
    }
    else
    {
        s.itemHeight = height;
        s.itemHeightSet = true;
    }
    Changed(hwnd, s);
    return LB_OKAY;
}

// ----------------------------------------------------------------- input
// A person chose item index (click or key) with the keys held.
void Choose(HWND hwnd, ListBoxState& s, int index, bool shift, bool control, bool toggle)
{
    // The styles are tested in order: LBS_NOSEL moves only the caret, LBS_MULTIPLESEL flips single
    // items, LBS_EXTENDEDSEL works with ranges, and anything else selects one item. The index must
    // be valid. A click passes toggle as true, an arrow key as false.
    DWORD style = StyleOf(hwnd);
    if (style & LBS_NOSEL)
    {
        SetCaret(hwnd, s, index);
        Changed(hwnd, s);
        return;
    }
    bool changed = false;
    if (style & LBS_MULTIPLESEL)
    {
        if (toggle)
        {
            Item& item = s.items[static_cast<std::size_t>(index)];
            item.selected = !item.selected;
            changed = true;
        }
    }
    else if (style & LBS_EXTENDEDSEL)
    {
        // Shift selects from the anchor to the item in either direction: anchor 4 and item 2 give
        // 2 to 4. Control keeps what was selected outside the range. The anchor stays put, so the
        // next Shift choice stretches or shrinks the same range. Without an anchor the choice
        // falls through to the branches below, which set one.
        if (shift && s.anchor >= 0)
        {
            int lo = std::min(s.anchor, index), hi = std::max(s.anchor, index);
            for (int i = 0; i < Count(s); ++i)
            {
                bool want = (i >= lo && i <= hi) || (control && s.items[static_cast<std::size_t>(i)].selected);
                changed |= s.items[static_cast<std::size_t>(i)].selected != want;
                s.items[static_cast<std::size_t>(i)].selected = want;
            }
        }
        else if (control)
        {
            Item& item = s.items[static_cast<std::size_t>(index)];
            if (toggle)
            {
                item.selected = !item.selected;
                changed = true;
            }
            s.anchor = index;
        }
        else
        {
            // A plain choice leaves just this item selected. The flag becomes true only if some
            // item really changed, so choosing the sole selected item again sends no notice.
            for (int i = 0; i < Count(s); ++i)
            {
                bool want = i == index;
                changed |= s.items[static_cast<std::size_t>(i)].selected != want;
                s.items[static_cast<std::size_t>(i)].selected = want;
            }
            s.anchor = index;
        }
    }
    else
    {
        changed = s.cursel != index;
        s.cursel = index;
    }
    // The notice goes last, when the caret, the scroll position and the selection are final: the
    // parent may query the list from its handler, or destroy it, and the state is not touched
    // afterwards.
    SetCaret(hwnd, s, index);
    Changed(hwnd, s);
    if (changed)
        Notify(hwnd, LBN_SELCHANGE);
}

void OnKeyDown(HWND hwnd, ListBoxState& s, WPARAM vk)
{
    int count = Count(s);
    if (count == 0)
        return;
    bool multiple = (StyleOf(hwnd) & LBS_MULTIPLESEL) != 0;
    // Lists of many selections move from the caret, a single-selection list from its selected
    // item, with -1 when there is none.
    int from = multiple || IsMultiSel(hwnd) ? s.caret : (s.cursel < 0 ? -1 : s.cursel);
    if (vk == VK_SPACE)
    {
        // Space is the keyboard's way to flip the item under the caret in an LBS_MULTIPLESEL list,
        // whose arrow keys select nothing.
        if (multiple && ValidIndex(s, s.caret))
            Choose(hwnd, s, s.caret, false, false, true);
        return;
    }
    int to = 0;
    if (!ListKeyTarget(vk, from, VisibleRows(hwnd, s), count, to))
        return;
    if (multiple)
    {
        // A list of many selections moves only its focus with the arrows.
        SetCaret(hwnd, s, to);
        Changed(hwnd, s);
        return;
    }
    // A key that leads back to the selected item changes nothing in a single-selection list. An
    // extended list goes on, since the same key may still reduce several selected items to one.
    if (to == from && !IsMultiSel(hwnd))
        return;
    Choose(hwnd, s, to, KeyDown(VK_SHIFT), false, false);
}

void OnButtonDown(HWND hwnd, ListBoxState& s, WPARAM keys, LPARAM lParam, bool doubleClick)
{
    if (!IsWindowEnabled(hwnd))
        return;
    // A click in a combo box's list is handed over with its index and leaves this list's own
    // selection and focus alone.
    if (s.combo)
    {
        int index = ItemAt(hwnd, s, GET_Y_LPARAM(lParam));
        if (index >= 0)
            ComboPickItem(s.combo, index);
        return;
    }
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    // Taking the focus sends LBN_SETFOCUS to the parent, whose handler may destroy the list.
    ListBoxState* now = State(hwnd);
    if (now != &s)
        return;
    int index = ItemAt(hwnd, s, GET_Y_LPARAM(lParam));
    if (index < 0)
        return;
    Choose(hwnd, s, index, (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, true);
    // Choose has notified the parent by now, so the state is checked before the second notice. A
    // double click also acts as a click first and can send LBN_SELCHANGE before LBN_DBLCLK.
    if (doubleClick && State(hwnd) == &s)
        Notify(hwnd, LBN_DBLCLK);
}

LRESULT OnScroll(HWND hwnd, ListBoxState& s, WPARAM wParam)
{
    int page = VisibleRows(hwnd, s);
    // The greatest top that still fills the view: 20 items with 7 rows in view give 13. The moves
    // below may overshoot, because the clamp after the switch brings them back into 0 to last.
    int last = std::max(0, Count(s) - page);
    int top = s.top;
    switch (LOWORD(wParam))
    {
    case SB_LINEUP:
        --top;
        break;
    case SB_LINEDOWN:
        ++top;
        break;
    case SB_PAGEUP:
        top -= page;
        break;
    case SB_PAGEDOWN:
        top += page;
        break;
    case SB_TOP:
        top = 0;
        break;
    case SB_BOTTOM:
        top = last;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        top = HIWORD(wParam);
        break;
    default:
        return 0;
    }
    top = std::clamp(top, 0, last);
    if (top != s.top)
    {
        s.top = top;
        Changed(hwnd, s);
    }
    return 0;
}

// Lets the owner set colours, then has it draw the rows in view one by one. A list that is not
// owner-drawn stops after the colour request.
void Paint(HWND hwnd, ListBoxState& s, UINT msg, WPARAM wParam)
{
    PaintScope paint(hwnd, msg, wParam);
    Owner owner = OwnerOf(hwnd, s);
    if (owner.window)
        SendMessageA(owner.window, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(paint.Dc()),
                     reinterpret_cast<LPARAM>(hwnd));
    if (!IsOwnerDraw(StyleOf(hwnd)) || State(hwnd) != &s)
        return;
    SIZE size = ClientSize(hwnd);
    int y = 0;
    bool multi = IsMultiSel(hwnd);
    bool enabled = IsWindowEnabled(hwnd);
    // Draws from top until the client area is full, including a row cut off at the bottom. In a
    // window without height exactly one row is drawn. Count is read again on each turn because the
    // owner's handler may remove items.
    for (int i = s.top; i < Count(s) && (y < size.cy || size.cy == 0); ++i)
    {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = owner.ctlType;
        dis.CtlID = owner.ctlId;
        dis.itemID = static_cast<UINT>(i);
        dis.itemAction = ODA_DRAWENTIRE;
        bool selected = multi ? s.items[static_cast<std::size_t>(i)].selected : s.cursel == i;
        dis.itemState =
            (selected ? ODS_SELECTED : 0) | (s.focused && s.caret == i ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = owner.item;
        dis.hDC = paint.Dc();
        int h = static_cast<int>(HeightOf(hwnd, s, i));
        dis.rcItem = RECT{0, y, size.cx, y + h};
        dis.itemData = s.items[static_cast<std::size_t>(i)].data;
        SendDrawItem(owner.window, dis);
        // Each draw request runs the owner's code, so the state is checked before the next row
        // reads it.
        if (State(hwnd) != &s)
            return;
        y += h;
        if (size.cy == 0)
            break;
    }
}

void OnCreate(HWND hwnd, ListBoxState& s, const CREATESTRUCTA* cs)
{
    DWORD style = cs ? static_cast<DWORD>(cs->style) : StyleOf(hwnd);
    s.vscroll = (style & WS_VSCROLL) != 0;
    // The font's height is the starting value, and also the default offered to the owner by the
    // measurement below. With LBS_OWNERDRAWVARIABLE nothing is measured here; each item is
    // measured when it is inserted.
    s.itemHeight = static_cast<UINT>(s.font.metrics.height);
    if (style & LBS_OWNERDRAWFIXED)
        MeasureItem(hwnd, s, -1);
}

LRESULT ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool comboList)
{
    // The state lives from WM_NCCREATE to WM_NCDESTROY; messages outside that span get the default
    // handling. A combo box passes its own window as the creation parameter, and the stored combo
    // handle is what later tells the two kinds of list apart.
    if (msg == WM_NCCREATE)
    {
        ListBoxState* s = CreateState<ListBoxState>(hwnd);
        const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (comboList && cs)
            s->combo = reinterpret_cast<HWND>(cs->lpCreateParams);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ListBoxState* s = State(hwnd);
    if (!s)
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    switch (msg)
    {
    case WM_CREATE:
        OnCreate(hwnd, *s, reinterpret_cast<const CREATESTRUCTA*>(lParam));
        return 0;
    case WM_DESTROY:
        // Set before the list is emptied: the owner still gets its WM_DELETEITEM messages, but
        // Changed stays quiet. The state itself is freed later, on WM_NCDESTROY.
        s->destroying = true;
        ResetContent(hwnd, *s);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
        DestroyState<ListBoxState>(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
        // Keeps the arrow keys for the list in a dialog, where they would otherwise move the focus
        // to another control.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        s->font.Set(reinterpret_cast<HFONT>(wParam));
        // Rows follow the font only while nobody has set a height. Owner-drawn rows keep what
        // their owner measured.
        if (!s->itemHeightSet && !IsOwnerDraw(StyleOf(hwnd)))
            s->itemHeight = static_cast<UINT>(s->font.metrics.height);
        Changed(hwnd, *s);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font.font);
    case WM_SETFOCUS:
        if (s->combo)
        {
            // The combo box keeps the focus while its list is open.
            SetFocus(s->combo);
            return 0;
        }
        s->focused = true;
        NotifyChange(hwnd, Change::State);
        Notify(hwnd, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        NotifyChange(hwnd, Change::State);
        Notify(hwnd, LBN_KILLFOCUS);
        return 0;
    case WM_MOUSEACTIVATE:
        // Clicking the open list must not activate its window and so take activation from the one
        // being worked in.
        if (s->combo)
            return MA_NOACTIVATE;
        break;
    case WM_LBUTTONDOWN:
        OnButtonDown(hwnd, *s, wParam, lParam, false);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnButtonDown(hwnd, *s, wParam, lParam, true);
        return 0;
    case WM_KEYDOWN:
        if (IsWindowEnabled(hwnd))
            OnKeyDown(hwnd, *s, wParam);
        return 0;
    case WM_VSCROLL:
        return OnScroll(hwnd, *s, wParam);
    case WM_MOUSEWHEEL:
    {
        // Three rows a notch while there are rows out of view; a list that
        // shows them all passes the turn on.
        const int last = std::max(0, Count(*s) - VisibleRows(hwnd, *s));
        if (last == 0)
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        // The cast to short keeps the sign: a turn towards the user is negative and raises top, a
        // turn away lowers it.
        const int notches = static_cast<short>(HIWORD(wParam)) / kWheelDelta;
        const int top = std::clamp(s->top - notches * kWheelRows, 0, last);
        if (top != s->top)
        {
            s->top = top;
            Changed(hwnd, *s);
        }
        return 0;
    }
    case WM_SIZE:
        // A new height changes how many rows fit, and with that the page size of the scroll bar.
        UpdateScrollBar(hwnd, *s);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_PAINT:
    case WM_PRINTCLIENT:
        Paint(hwnd, *s, msg, wParam);
        return 0;

    case LB_ADDSTRING:
        return AddString(hwnd, *s, lParam);
    case LB_INSERTSTRING:
        return InsertString(hwnd, *s, wParam, lParam);
    case LB_DELETESTRING:
        return DeleteString(hwnd, *s, wParam);
    case LB_RESETCONTENT:
        ResetContent(hwnd, *s);
        return LB_OKAY;
    case LB_GETCOUNT:
        return Count(*s);
    case LB_GETTEXT:
        return GetText(hwnd, *s, wParam, lParam);
    case LB_GETTEXTLEN:
        return GetTextLen(hwnd, *s, wParam);
    case LB_GETCURSEL:
        // A list of many selections has no single current one and answers with its caret.
        if (IsMultiSel(hwnd))
            return s->caret;
        return s->cursel < 0 ? LB_ERR : s->cursel;
    case LB_SETCURSEL:
        return SetCurSel(hwnd, *s, wParam);
    case LB_GETSEL:
        return GetSel(hwnd, *s, wParam);
    case LB_SETSEL:
        return SetSel(hwnd, *s, wParam, lParam);
    case LB_GETSELCOUNT:
        if (!IsMultiSel(hwnd))
            return LB_ERR;
        return std::count_if(s->items.begin(), s->items.end(), [](const Item& i) { return i.selected; });
    case LB_GETSELITEMS:
        return GetSelItems(hwnd, *s, wParam, lParam);
    case LB_GETITEMDATA:
    {
        int index = IntArg(wParam);
        if (!ValidIndex(*s, index))
            return LB_ERR;
        return static_cast<LRESULT>(s->items[static_cast<std::size_t>(index)].data);
    }
    case LB_SETITEMDATA:
    {
        int index = IntArg(wParam);
        if (!ValidIndex(*s, index))
            return LB_ERR;
        s->items[static_cast<std::size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
        return LB_OKAY;
    }
    case LB_FINDSTRING:
        return Find(hwnd, *s, wParam, lParam, false);
    case LB_FINDSTRINGEXACT:
        return Find(hwnd, *s, wParam, lParam, true);
    case LB_SELECTSTRING:
    {
        LRESULT found = Find(hwnd, *s, wParam, lParam, false);
        if (found == LB_ERR)
            return LB_ERR;
        int index = static_cast<int>(found);
        // Adds the match to the selection in a list of many selections, leaving the others
        // selected; a single-selection list moves its selection to the match.
        if (IsMultiSel(hwnd))
            s->items[static_cast<std::size_t>(index)].selected = true;
        else
            s->cursel = index;
        SetCaret(hwnd, *s, index);
        Changed(hwnd, *s);
        return index;
    }
    case LB_SETTOPINDEX:
    {
        int index = IntArg(wParam);
        // Index 0 is also accepted while the list is empty, in line with a top of 0 there.
        if (!ValidIndex(*s, index) && !(index == 0 && Count(*s) == 0))
            return LB_ERR;
        s->top = index;
        Changed(hwnd, *s);
        return LB_OKAY;
    }
    case LB_GETTOPINDEX:
        return s->top;
    case LB_GETITEMHEIGHT:
    {
        int index = IntArg(wParam);
        // The index matters only with variable heights; other lists answer the common height for
        // any index.
        if ((StyleOf(hwnd) & LBS_OWNERDRAWVARIABLE) && !ValidIndex(*s, index))
            return LB_ERR;
        return static_cast<LRESULT>(HeightOf(hwnd, *s, index));
    }
    case LB_SETITEMHEIGHT:
        return SetItemHeight(hwnd, *s, wParam, lParam);
    case LB_GETITEMRECT:
        return GetItemRect(hwnd, *s, wParam, lParam);
    case LB_ITEMFROMPOINT:
        return ItemFromPoint(hwnd, *s, lParam);
    case LB_SETHORIZONTALEXTENT:
        s->horizontalExtent = IntArg(wParam);
        NotifyChange(hwnd, Change::State);
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return s->horizontalExtent;
    case LB_SETCARETINDEX:
    {
        int index = IntArg(wParam);
        if (!ValidIndex(*s, index))
            return LB_ERR;
        SetCaret(hwnd, *s, index);
        Changed(hwnd, *s);
        return LB_OKAY;
    }
    case LB_GETCARETINDEX:
        return s->caret;
    case LB_SETANCHORINDEX:
    {
        int index = IntArg(wParam);
        if (!ValidIndex(*s, index))
            return LB_ERR;
        s->anchor = index;
        return LB_OKAY;
    }
    case LB_GETANCHORINDEX:
        return s->anchor;
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

// Both window procedures share ListProc. The last argument is read only at WM_NCCREATE, where it
// decides whether the creation parameter is taken as a combo box.
LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ListProc(hwnd, msg, wParam, lParam, false);
}

LRESULT CALLBACK ComboLBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ListProc(hwnd, msg, wParam, lParam, true);
}

} // namespace win32ui::controls
