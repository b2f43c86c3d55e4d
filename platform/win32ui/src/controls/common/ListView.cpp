// The list view. Items carry a text, sub-item texts (one per column), an
// image, the caller's data and a state (selected, focused, the state image
// that check boxes are). Every change of an item's state, made by code or
// by a person, is asked of the parent (LVN_ITEMCHANGING, a non-zero answer
// keeps the old state) and told to it (LVN_ITEMCHANGED with the old and new
// states), as at home. The report view's columns are the items of a real
// "SysHeader32" child, whose notices the list forwards to its parent.
//
// Rows and columns are laid out on the fixed metrics; the other views lay
// the items out as one column of rows without a header.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "controls/common/CommonSupport.h"
#include "win32ui/winsys.h"

namespace win32ui::comctl
{
namespace
{

// Around a label's text, each side; between icons.
constexpr int kLabelPad = 6;
constexpr int kIconGap = 2;
// The size of the check boxes LVS_EX_CHECKBOXES brings.
constexpr int kCheckSize = 16;
// The buffer a text callback writes into.
constexpr int kCallbackText = 1024;
constexpr int kWheelLines = 3;

// The cell of one item in a column other than the first. While callback is set, text is empty and
// the parent is asked for it. An image of -1 means none.
struct SubItem
{
    std::string text;
    bool callback = false;
    int image = -1;
};

// One row. The text of column 0 is in the item itself; further columns are in subs, which
// InsertColumn and DeleteColumn renumber so that its keys stay column indices. Note that image
// defaults to 0 here and to -1 in a sub-item.
struct Item
{
    std::string text;
    bool callback = false;
    int image = 0;
    LPARAM param = 0;
    UINT state = 0;
    int indent = 0;
    std::map<int, SubItem> subs; // by sub-item (column) index, from 1
};

// A column's place in ListView::columns is its index; its place on screen comes from
// ListView::order. The header child holds a second copy of width and text, so changes have to
// reach both.
struct Column
{
    int fmt = LVCFMT_LEFT;
    int width = 0;
    std::string text;
    int subItem = 0;
    int image = -1;
    int minWidth = 0;
};

// The state of one list window. The order vector holds each column index once, and focused, mark
// and hot are item indices or -1. Sent notices run the parent's code, which may delete items or
// the window, so a reference or pointer to this must be fetched again with StateOf after one.
struct ListView
{
    std::vector<Item> items;
    std::vector<Column> columns;
    std::vector<int> order; // column indices, left to right
    DWORD exStyle = 0;
    HIMAGELIST normal = nullptr;
    HIMAGELIST small = nullptr;
    HIMAGELIST state = nullptr;
    // While it exists it may also be in state. The two must be released as one, or the same list
    // would be destroyed twice or used after it is gone.
    HIMAGELIST ownState = nullptr; // the check boxes' list, ours to destroy
    COLORREF bk = CLR_NONE;
    COLORREF text = CLR_DEFAULT;
    COLORREF textBk = CLR_DEFAULT;
    HWND header = nullptr;
    // Zero while no header is shown. Layout sets it, and row positions, hit tests and page size
    // start from it.
    int headerHeight = 0;
    // The index of the first visible row, while scrollX below counts pixels.
    int top = 0;
    int scrollX = 0;
    int focused = -1;
    // The fixed end of a range selected with Shift. Plain and Ctrl clicks move it, SelectRange
    // leaves it.
    int mark = -1;
    int hot = -1;
    // State bits that the parent keeps itself. ChangeState ignores them, and reading them asks the
    // parent through DispState.
    UINT callbackMask = 0;
    HWND tooltips = nullptr;
    DWORD hoverTime = HOVER_DEFAULT;
    FontSlot font;
    // The press that the next button-up reports as NM_CLICK.
    bool clickPending = false;
    int clickItem = -1;
    int clickSub = 0;
    // Set while UpdateScroll runs. Changing a scroll bar can resize the client area and send
    // WM_SIZE, which leads back to UpdateScroll.
    bool updatingScroll = false;
};

// The view is kept in the window style alone, so a change of style bits changes the view without
// touching ListView.
UINT ViewOf(HWND hwnd)
{
    return StyleOf(hwnd) & LVS_TYPEMASK;
}

// False for -1 too, so focused, mark and a failed hit can be passed as they are.
bool Valid(const ListView& lv, int i)
{
    return i >= 0 && i < static_cast<int>(lv.items.size());
}

// The same height for every row: the font height plus 4, or an image height plus 1 if that is
// more. A 13 pixel font gives 17, and so does a 16 pixel image; a 20 pixel image raises it to 21.
int ItemHeight(const ListView& lv)
{
    int h = lv.font.metrics.height + 4;
    if (lv.small != nullptr)
        h = std::max<int>(h, ImageSize(lv.small).cy + 1);
    if (lv.state != nullptr)
        h = std::max<int>(h, ImageSize(lv.state).cy + 1);
    return h;
}

int ClientHeight(HWND hwnd)
{
    return ClientSize(hwnd).cy;
}

// Counts whole rows below the header. A client height of 200 with a 20 pixel header and 17 pixel
// rows gives 180 / 17 = 10. It can be 0 in a tiny window, so the callers that scroll by it raise
// it to 1.
int PerPage(HWND hwnd, const ListView& lv)
{
    return std::max(0, (ClientHeight(hwnd) - lv.headerHeight) / ItemHeight(lv));
}

int TotalWidth(const ListView& lv)
{
    int w = 0;
    for (const Column& c : lv.columns)
        w += c.width;
    return w;
}

// The left edge in client coordinates: the widths of the columns shown before it, less the scroll
// offset. With widths 100, 50, 80, order 2, 0, 1 and scrollX 10, column 0 starts at 80 - 10 = 70.
// An index not in order gives the right end of all columns.
int ColumnLeft(const ListView& lv, int c)
{
    int x = -lv.scrollX;
    for (int index : lv.order)
    {
        if (index == c)
            return x;
        x += lv.columns[static_cast<std::size_t>(index)].width;
    }
    return x;
}

// Zero without a list, so the zone for it collapses to nothing.
int StateImageWidth(const ListView& lv)
{
    return lv.state != nullptr ? ImageSize(lv.state).cx : 0;
}

int SmallImageWidth(const ListView& lv)
{
    return lv.small != nullptr ? ImageSize(lv.small).cx : 0;
}

// The parts of one row in client coordinates, left to right. HitTest and the rectangle messages
// both use them, so what is reported matches what is hit.
struct Zones
{
    RECT row;   // every column
    RECT state; // the state image (check box)
    RECT icon;
    RECT label; // the rest of column 0
};

std::string StoredText(const ListView& lv, int i, int sub);

Zones ZonesOf(HWND hwnd, const ListView& lv, int i)
{
    const int h = ItemHeight(lv);
    // Rows are counted from top, so a row above it gets a y before the header's lower edge. With
    // top 5, a 20 pixel header and 17 pixel rows, item 7 is at 20 + 2 * 17 = 54.
    const int y = lv.headerHeight + (i - lv.top) * h;
    Zones z{};
    const Item& item = lv.items[static_cast<std::size_t>(i)];
    int x0;
    int width0;
    if (ViewOf(hwnd) == LVS_REPORT && !lv.columns.empty())
    {
        // Column 0 may have been dragged elsewhere, so the item's zones start where that column is
        // now, while the row starts at the first column in display order.
        x0 = ColumnLeft(lv, 0);
        width0 = lv.columns[0].width;
        const int first = lv.order.empty() ? 0 : lv.order.front();
        const int left = ColumnLeft(lv, first);
        z.row = RECT{left, y, left + TotalWidth(lv), y + h};
    }
    else
    {
        x0 = -lv.scrollX;
        width0 = kIconGap + StateImageWidth(lv) + SmallImageWidth(lv) + TextWidthOf(lv.font, item.text) + 2 * kLabelPad;
        z.row = RECT{x0, y, x0 + width0, y + h};
    }
    // Each indent level is one small image wide, so without a small image list the indent has no
    // effect.
    int left = x0 + kIconGap + item.indent * SmallImageWidth(lv);
    z.state = RECT{left, y, left + StateImageWidth(lv), y + h};
    left = z.state.right;
    z.icon = RECT{left, y, left + SmallImageWidth(lv), y + h};
    left = z.icon.right;
    // In a column too narrow for its images, the label becomes empty instead of turning inside
    // out.
    z.label = RECT{left, y, std::max(left, x0 + width0), y + h};
    return z;
}

// The header's place at the top of a report view.
void Layout(HWND hwnd, ListView& lv)
{
    if (lv.header == nullptr)
        return;
    const bool shown = ViewOf(hwnd) == LVS_REPORT && (StyleOf(hwnd) & LVS_NOCOLUMNHEADER) == 0;
    RECT rc{};
    GetClientRect(hwnd, &rc);
    // Starting the area at -scrollX moves the header left along with the rows when they scroll
    // sideways.
    rc.left -= lv.scrollX;
    WINDOWPOS pos{};
    HDLAYOUT layout{&rc, &pos};
    // The header doesn't move itself: HDM_LAYOUT has it fill pos with the place it wants, and the
    // call below applies it.
    SendMessageA(lv.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
    SetWindowPos(lv.header, nullptr, pos.x, pos.y, pos.cx + lv.scrollX, pos.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    // Rows move up to the top edge when the header is hidden.
    lv.headerHeight = shown ? pos.cy : 0;
}

// Keeps the last page full: with 30 items and 10 rows a page, top stays within 0 to 20. With fewer
// items than a page it is 0. Sideways scrolling exists in the report view alone; in the other
// views scrollX is forced to 0.
void ClampScroll(HWND hwnd, ListView& lv)
{
    const int count = static_cast<int>(lv.items.size());
    lv.top = std::clamp(lv.top, 0, std::max(0, count - std::max(1, PerPage(hwnd, lv))));
    const int maxX = std::max(0, TotalWidth(lv) - ClientSize(hwnd).cx);
    lv.scrollX = std::clamp(lv.scrollX, 0, ViewOf(hwnd) == LVS_REPORT ? maxX : 0);
}

// Keeps the window's scroll bars on the first visible row and the
// horizontal offset, so GetScrollPos answers as at home.
void UpdateScroll(HWND hwnd, ListView& lv)
{
    if (lv.updatingScroll || (StyleOf(hwnd) & LVS_NOSCROLL) != 0)
        return;
    lv.updatingScroll = true;
    ClampScroll(hwnd, lv);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The range ends at the last index and the page size is given too, so the bar's highest
    // position is nMax - nPage + 1. For 30 items and 10 rows that is 29 - 10 + 1 = 20, the same
    // limit ClampScroll uses.
    si.nMax = std::max(0, static_cast<int>(lv.items.size()) - 1);
    si.nPage = static_cast<UINT>(PerPage(hwnd, lv));
    si.nPos = lv.top;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    // SetScrollInfo can send messages to this window, so the state is looked up again before the
    // second bar, and the guard is cleared on what is found.
    if (ListView* now = StateOf<ListView>(hwnd))
    {
        si.nMax = std::max(0, TotalWidth(*now) - 1);
        si.nPage = static_cast<UINT>(ClientSize(hwnd).cx);
        si.nPos = now->scrollX;
        SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
        now->updatingScroll = false;
    }
}

// The usual last step after a change of items, columns, size or scroll position: it refits the
// scroll position and bars, then reports the change. Code that alters nothing but looks or item
// state calls NotifyChange directly.
void Changed(HWND hwnd)
{
    if (ListView* lv = StateOf<ListView>(hwnd))
        UpdateScroll(hwnd, *lv);
    NotifyChange(hwnd, Change::State);
}

// Returns the parent's answer, which matters for LVN_ITEMCHANGING and LVN_DELETEALLITEMS. The
// parent's handler runs before this returns and may call back into the list.
LRESULT NotifyLV(HWND hwnd, UINT code, int item, int sub, UINT newState, UINT oldState, UINT changed, LPARAM param)
{
    NMLISTVIEW nm{};
    nm.iItem = item;
    nm.iSubItem = sub;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.uChanged = changed;
    nm.lParam = param;
    return SendNotify(hwnd, code, &nm.hdr);
}

// Asks the parent for what an item keeps as a callback (LVN_GETDISPINFOA).
std::string DispText(HWND hwnd, int i, int sub)
{
    ListView* lv = StateOf<ListView>(hwnd);
    if (lv == nullptr || !Valid(*lv, i))
        return {};
    // The parent may write into this buffer or point pszText at a string of its own, so the answer
    // is read through AnsweredText with both.
    std::vector<char> buffer(kCallbackText, '\0');
    NMLVDISPINFOA di{};
    di.item.mask = LVIF_TEXT;
    di.item.iItem = i;
    di.item.iSubItem = sub;
    di.item.pszText = buffer.data();
    di.item.cchTextMax = kCallbackText;
    di.item.lParam = lv->items[static_cast<std::size_t>(i)].param;
    SendNotify(hwnd, LVN_GETDISPINFOA, &di.hdr);
    const std::string text = AnsweredText(di.item.pszText, buffer);
    // With LVIF_DI_SETITEM the parent tells the list to keep the answer. The text is stored and
    // the callback mark cleared, so the parent is not asked again for this cell.
    if ((di.item.mask & LVIF_DI_SETITEM) != 0)
    {
        // The handler may have removed the item or the window, so both are checked before storing.
        lv = StateOf<ListView>(hwnd);
        if (lv != nullptr && Valid(*lv, i))
        {
            Item& item = lv->items[static_cast<std::size_t>(i)];
            if (sub == 0)
            {
                item.text = text;
                item.callback = false;
            }
            else
            {
                item.subs[sub].text = text;
                item.subs[sub].callback = false;
            }
        }
    }
    return text;
}

// Asks the parent for an image index. The field starts as I_IMAGECALLBACK, so a parent that
// doesn't answer leaves that value as the result.
int DispImage(HWND hwnd, int i, int sub)
{
    ListView* lv = StateOf<ListView>(hwnd);
    if (lv == nullptr || !Valid(*lv, i))
        return -1;
    NMLVDISPINFOA di{};
    di.item.mask = LVIF_IMAGE;
    di.item.iItem = i;
    di.item.iSubItem = sub;
    di.item.iImage = I_IMAGECALLBACK;
    di.item.lParam = lv->items[static_cast<std::size_t>(i)].param;
    SendNotify(hwnd, LVN_GETDISPINFOA, &di.hdr);
    return di.item.iImage;
}

// Asks the parent for the state bits in mask. Bits it doesn't set stay 0, and bits outside the
// mask are cut off.
UINT DispState(HWND hwnd, int i, UINT mask)
{
    ListView* lv = StateOf<ListView>(hwnd);
    if (lv == nullptr || !Valid(*lv, i))
        return 0;
    NMLVDISPINFOA di{};
    di.item.mask = LVIF_STATE;
    di.item.iItem = i;
    di.item.stateMask = mask;
    di.item.lParam = lv->items[static_cast<std::size_t>(i)].param;
    SendNotify(hwnd, LVN_GETDISPINFOA, &di.hdr);
    return di.item.state & mask;
}

// Never calls the parent, and needs a valid i. A cell that was never set gives an empty string,
// and so does a callback cell.
std::string StoredText(const ListView& lv, int i, int sub)
{
    const Item& item = lv.items[static_cast<std::size_t>(i)];
    if (sub == 0)
        return item.text;
    auto it = item.subs.find(sub);
    return it == item.subs.end() ? std::string() : it->second.text;
}

bool IsCallback(const ListView& lv, int i, int sub)
{
    const Item& item = lv.items[static_cast<std::size_t>(i)];
    if (sub == 0)
        return item.callback;
    auto it = item.subs.find(sub);
    return it != item.subs.end() && it->second.callback;
}

// The text as shown: a callback text is asked for.
std::string TextOf(HWND hwnd, int i, int sub)
{
    ListView* lv = StateOf<ListView>(hwnd);
    if (lv == nullptr || !Valid(*lv, i))
        return {};
    // This path sends a notice, so callers of TextOf must fetch the list again afterwards. The
    // text comes back by value and stays good in any case.
    if (IsCallback(*lv, i, sub))
        return DispText(hwnd, i, sub);
    return StoredText(*lv, i, sub);
}

// One item's state becomes (state & ~mask) | (bits & mask): asked, kept,
// told. Selecting in a single-selection list and focusing take those from
// the other items (each with its own notices). False when refused.
bool ChangeState(HWND hwnd, int i, UINT bits, UINT mask)
{
    ListView* lv = StateOf<ListView>(hwnd);
    if (lv == nullptr || !Valid(*lv, i))
        return false;
    // Bits the parent keeps are left out, so a change made of nothing else ends below as no
    // change.
    mask &= ~lv->callbackMask;
    UINT old = lv->items[static_cast<std::size_t>(i)].state;
    // Bits outside the mask stay. From focused (1), bits 2 with mask 2 gives 3, focused and
    // selected; bits 2 with mask 3 gives 2, selected alone.
    UINT want = (old & ~mask) | (bits & mask);
    // Nothing to change counts as success and sends no notices.
    if (want == old)
        return true;
    // Copied now because the item may be gone by the time the last notice needs it.
    const LPARAM param = lv->items[static_cast<std::size_t>(i)].param;
    if (NotifyLV(hwnd, LVN_ITEMCHANGING, i, 0, want, old, LVIF_STATE, param) != 0)
        return false;
    lv = StateOf<ListView>(hwnd);
    if (lv == nullptr || !Valid(*lv, i))
        return false;
    // The handler may itself have changed this item, so old and new are worked out again from what
    // is stored now; otherwise its change would be overwritten.
    old = lv->items[static_cast<std::size_t>(i)].state;
    want = (old & ~mask) | (bits & mask);
    lv->items[static_cast<std::size_t>(i)].state = want;
    if ((want & LVIS_FOCUSED) != 0 && (old & LVIS_FOCUSED) == 0)
    {
        const int before = lv->focused;
        // The new focus is recorded before the old item loses its bit. The nested call then finds
        // that focused is no longer its own item and doesn't reset it to -1.
        lv->focused = i;
        if (before != i && Valid(*lv, before))
        {
            ChangeState(hwnd, before, 0, LVIS_FOCUSED);
            lv = StateOf<ListView>(hwnd);
            if (lv == nullptr)
                return false;
        }
    }
    else if ((want & LVIS_FOCUSED) == 0 && lv->focused == i)
        lv->focused = -1;
    // In a single-selection list the item is already marked when the others are cleared. Each of
    // them goes through ChangeState, so the parent is asked for each and the list is fetched again
    // after it.
    if ((want & LVIS_SELECTED) != 0 && (old & LVIS_SELECTED) == 0 && (StyleOf(hwnd) & LVS_SINGLESEL) != 0)
    {
        for (int j = 0; lv != nullptr && j < static_cast<int>(lv->items.size()); ++j)
            if (j != i && (lv->items[static_cast<std::size_t>(j)].state & LVIS_SELECTED) != 0)
            {
                ChangeState(hwnd, j, 0, LVIS_SELECTED);
                lv = StateOf<ListView>(hwnd);
            }
        if (lv == nullptr)
            return false;
    }
    NotifyChange(hwnd, Change::State);
    // Sent last, once focus and selection of the other items are settled. The answer is ignored.
    NotifyLV(hwnd, LVN_ITEMCHANGED, i, 0, want, old, LVIF_STATE, param);
    return true;
}

// Clears the selection item by item, except for one index; -1 spares none. The list is fetched
// again at each step because the parent may shorten it meanwhile. An item whose change is refused
// stays selected.
void DeselectAll(HWND hwnd, int except)
{
    for (int j = 0;; ++j)
    {
        ListView* lv = StateOf<ListView>(hwnd);
        if (lv == nullptr || j >= static_cast<int>(lv->items.size()))
            return;
        if (j != except && (lv->items[static_cast<std::size_t>(j)].state & LVIS_SELECTED) != 0)
            ChangeState(hwnd, j, 0, LVIS_SELECTED);
    }
}

// The others are deselected first, then the item gets selection and focus in one change, and it
// becomes the start for a later Shift selection.
void SelectOnly(HWND hwnd, int i)
{
    DeselectAll(hwnd, i);
    ChangeState(hwnd, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (ListView* lv = StateOf<ListView>(hwnd))
        lv->mark = i;
}

// Selects the items between both ends, in whichever order they are given, and deselects the rest:
// from 5 to 2 selects 2 to 5. Focus goes to the end the user moved to. The mark is not touched, so
// the next Shift click starts from the same item.
void SelectRange(HWND hwnd, int from, int to)
{
    const int lo = std::min(from, to);
    const int hi = std::max(from, to);
    for (int j = 0;; ++j)
    {
        ListView* lv = StateOf<ListView>(hwnd);
        if (lv == nullptr || j >= static_cast<int>(lv->items.size()))
            break;
        ChangeState(hwnd, j, (j >= lo && j <= hi) ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    ChangeState(hwnd, to, LVIS_FOCUSED, LVIS_FOCUSED);
}

// At least 2, so that toggling works, and the division in ToggleCheck has no zero divisor, when
// the state list is missing or empty.
int StateImageCount(const ListView& lv)
{
    const int n = lv.state != nullptr ? ImageCount(lv.state) : 0;
    return n > 0 ? n : 2;
}

// A person's click on the check box (or Space): the next state image, so
// two images toggle and more images cycle, as at home.
void ToggleCheck(HWND hwnd, int i)
{
    ListView* lv = StateOf<ListView>(hwnd);
    if (lv == nullptr || !Valid(*lv, i))
        return;
    // The state image number is stored in the state bits from bit 12 on, counted from 1, with 0
    // for none.
    const UINT current = (lv->items[static_cast<std::size_t>(i)].state & LVIS_STATEIMAGEMASK) >> 12;
    // With two images 1 becomes 2 and 2 becomes 1; with three, 3 goes back to 1. An item without a
    // state image gets the first.
    const UINT next = current % static_cast<UINT>(StateImageCount(*lv)) + 1;
    ChangeState(hwnd, i, INDEXTOSTATEIMAGEMASK(next), LVIS_STATEIMAGEMASK);
}

bool EnsureVisible(HWND hwnd, ListView& lv, int i, bool partialOk)
{
    if (!Valid(lv, i))
        return false;
    (void)partialOk;
    // Scrolls by the least that brings the row into view. With 10 rows a page and top at 0, item
    // 12 sets top to 3, so rows 3 to 12 show; an item above the page becomes the top row.
    const int per = std::max(1, PerPage(hwnd, lv));
    if (i < lv.top)
        lv.top = i;
    else if (i >= lv.top + per)
        lv.top = i - per + 1;
    Changed(hwnd);
    return true;
}

// Gives the index of the column under x, not its place on screen. Views without columns answer 0,
// and -1 means x is beside every column.
int SubItemAt(HWND hwnd, const ListView& lv, int x)
{
    if (ViewOf(hwnd) != LVS_REPORT)
        return 0;
    for (int index : lv.order)
    {
        const int left = ColumnLeft(lv, index);
        if (x >= left && x < left + lv.columns[static_cast<std::size_t>(index)].width)
            return index;
    }
    return -1;
}

// LVM_HITTEST / LVM_SUBITEMHITTEST on the fixed layout.
int HitTest(HWND hwnd, const ListView& lv, LVHITTESTINFO& hit, bool subItems)
{
    hit.flags = 0;
    hit.iItem = -1;
    hit.iSubItem = 0;
    const SIZE client = ClientSize(hwnd);
    const POINT pt = hit.pt;
    if (pt.y < 0)
        hit.flags |= LVHT_ABOVE;
    if (pt.y >= client.cy)
        hit.flags |= LVHT_BELOW;
    if (pt.x < 0)
        hit.flags |= LVHT_TOLEFT;
    if (pt.x >= client.cx)
        hit.flags |= LVHT_TORIGHT;
    // A point outside the client area gets its direction flags and no item. Two flags can be set
    // together at a corner.
    if (hit.flags != 0)
        return -1;
    const int h = ItemHeight(lv);
    if (pt.y < lv.headerHeight)
    {
        hit.flags = LVHT_NOWHERE;
        return -1;
    }
    // Valid once the header area is ruled out above. With top 5, a 20 pixel header and 17 pixel
    // rows, y = 60 gives 5 + 40 / 17 = 7.
    const int row = lv.top + (pt.y - lv.headerHeight) / h;
    if (!Valid(lv, row))
    {
        hit.flags = LVHT_NOWHERE;
        return -1;
    }
    const Zones z = ZonesOf(hwnd, lv, row);
    const int sub = SubItemAt(hwnd, lv, pt.x);
    // Tested from left to right, and the first match wins. Beyond the label, the rest of the row
    // counts as a hit for a sub-item test or with full-row selection, not otherwise.
    if (InRect(z.state, pt))
        hit.flags = LVHT_ONITEMSTATEICON;
    else if (InRect(z.icon, pt))
        hit.flags = LVHT_ONITEMICON;
    else if (InRect(z.label, pt) && sub <= 0)
        hit.flags = LVHT_ONITEMLABEL;
    else if (InRect(z.row, pt) && (subItems || (lv.exStyle & LVS_EX_FULLROWSELECT) != 0))
        hit.flags = LVHT_ONITEMLABEL;
    else
    {
        hit.flags = LVHT_NOWHERE;
        if (!subItems)
            return -1;
    }
    hit.iItem = (hit.flags & LVHT_ONITEM) != 0 ? row : -1;
    if (subItems)
    {
        // For a sub-item test the item follows from the row rectangle, and iSubItem names the
        // column. A point in no column reports column 0.
        hit.iItem = InRect(z.row, pt) ? row : -1;
        hit.iSubItem = std::max(0, sub);
    }
    return hit.iItem;
}

UINT KeyFlags()
{
    UINT f = 0;
    if (KeyDown(VK_MENU))
        f |= LVKF_ALT;
    if (KeyDown(VK_CONTROL))
        f |= LVKF_CONTROL;
    if (KeyDown(VK_SHIFT))
        f |= LVKF_SHIFT;
    return f;
}

// Builds the click and activate notices with the keys held now. An item of -1 is allowed, for
// clicks on empty space, and leaves lParam 0.
LRESULT NotifyActivate(HWND hwnd, UINT code, int item, int sub, POINT pt)
{
    NMITEMACTIVATE nm{};
    nm.iItem = item;
    nm.iSubItem = sub;
    nm.ptAction = pt;
    nm.uKeyFlags = KeyFlags();
    if (ListView* lv = StateOf<ListView>(hwnd); lv != nullptr && Valid(*lv, item))
        nm.lParam = lv->items[static_cast<std::size_t>(item)].param;
    return SendNotify(hwnd, code, &nm.hdr);
}

void MouseDown(HWND hwnd, POINT pt, bool right, bool doubleClick)
{
    // Taking the focus sends messages to this window and notices to the parent, so the list's
    // state is fetched after it.
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    ListView* lv = StateOf<ListView>(hwnd);
    if (lv == nullptr)
        return;
    // What is selected follows the item hit; what NM_CLICK reports is the
    // cell under the mouse, as at home.
    LVHITTESTINFO hit{};
    hit.pt = pt;
    const int item = HitTest(hwnd, *lv, hit, false);
    LVHITTESTINFO cell{};
    cell.pt = pt;
    HitTest(hwnd, *lv, cell, true);
    // Recorded before any selection changes, because those send notices and some paths return
    // early. A double click leaves it false, so the release after it doesn't report another
    // NM_CLICK.
    lv->clickPending = !doubleClick;
    lv->clickItem = cell.iItem;
    lv->clickSub = cell.iSubItem;
    const bool multi = (StyleOf(hwnd) & LVS_SINGLESEL) == 0;
    // A click on the check box changes the check and leaves selection and focus as they are.
    if (!right && item >= 0 && (lv->exStyle & LVS_EX_CHECKBOXES) != 0 && (hit.flags & LVHT_ONITEMSTATEICON) != 0)
    {
        ToggleCheck(hwnd, item);
        return;
    }
    // A click beside the items clears the selection, unless Ctrl is held to keep it.
    if (item < 0)
    {
        if (!KeyDown(VK_CONTROL))
            DeselectAll(hwnd, -1);
        return;
    }
    // A right click on an item that is already selected moves the focus alone, so a context menu
    // can apply to the whole selection.
    if (right)
    {
        if ((lv->items[static_cast<std::size_t>(item)].state & LVIS_SELECTED) == 0)
            SelectOnly(hwnd, item);
        else
            ChangeState(hwnd, item, LVIS_FOCUSED, LVIS_FOCUSED);
        return;
    }
    if (multi && KeyDown(VK_SHIFT))
    {
        // Without a valid mark the range shrinks to the clicked item.
        const int from = Valid(*lv, lv->mark) ? lv->mark : item;
        SelectRange(hwnd, from, item);
        return;
    }
    if (multi && KeyDown(VK_CONTROL))
    {
        const bool selected = (lv->items[static_cast<std::size_t>(item)].state & LVIS_SELECTED) != 0;
        // Ctrl toggles the selection of this item, gives it the focus and leaves the others alone.
        // It also becomes the new mark.
        ChangeState(hwnd, item, (selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        if (ListView* now = StateOf<ListView>(hwnd))
            now->mark = item;
        return;
    }
    SelectOnly(hwnd, item);
}

// Moves the focus by keyboard: Ctrl moves the focus alone, Shift extends the range from the mark,
// and a plain key selects the target. An index out of range, such as End on an empty list giving
// -1, does nothing.
void KeyMove(HWND hwnd, int to)
{
    ListView* lv = StateOf<ListView>(hwnd);
    if (lv == nullptr || !Valid(*lv, to))
        return;
    const bool multi = (StyleOf(hwnd) & LVS_SINGLESEL) == 0;
    if (multi && KeyDown(VK_CONTROL))
        ChangeState(hwnd, to, LVIS_FOCUSED, LVIS_FOCUSED);
    else if (multi && KeyDown(VK_SHIFT))
        SelectRange(hwnd, Valid(*lv, lv->mark) ? lv->mark : to, to);
    else
        SelectOnly(hwnd, to);
    // The notices may have changed the list, and EnsureVisible checks the index again itself.
    if (ListView* now = StateOf<ListView>(hwnd))
        EnsureVisible(hwnd, *now, to, false);
}

LRESULT KeyDownMsg(HWND hwnd, WPARAM vk, LPARAM lParam)
{
    NMLVKEYDOWN nm{};
    nm.wVKey = static_cast<WORD>(vk);
    nm.flags = 0;
    // The parent hears of the key before the list acts on it. Its answer is not used, but its
    // handler may have destroyed the window, hence the check below.
    SendNotify(hwnd, LVN_KEYDOWN, &nm.hdr);
    ListView* lv = StateOf<ListView>(hwnd);
    if (lv == nullptr)
        return 0;
    const int count = static_cast<int>(lv->items.size());
    const int from = lv->focused;
    const int per = std::max(1, PerPage(hwnd, *lv));
    switch (vk)
    {
    case VK_SPACE:
        // With check boxes Space toggles the box of the focused item; otherwise it selects the
        // item, or with Ctrl toggles its selection.
        if ((lv->exStyle & LVS_EX_CHECKBOXES) != 0 && Valid(*lv, from))
            ToggleCheck(hwnd, from);
        else if (Valid(*lv, from) && KeyDown(VK_CONTROL))
        {
            const bool selected = (lv->items[static_cast<std::size_t>(from)].state & LVIS_SELECTED) != 0;
            ChangeState(hwnd, from, selected ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        }
        else if (Valid(*lv, from))
            SelectOnly(hwnd, from);
        return 0;
    case VK_UP:
        // With no focused item, Up and Down both go to the first one. At either end the focus
        // stays put.
        KeyMove(hwnd, from < 0 ? 0 : std::max(0, from - 1));
        return 0;
    case VK_DOWN:
        KeyMove(hwnd, from < 0 ? 0 : std::min(count - 1, from + 1));
        return 0;
    case VK_HOME:
        KeyMove(hwnd, 0);
        return 0;
    case VK_END:
        KeyMove(hwnd, count - 1);
        return 0;
    case VK_PRIOR:
        KeyMove(hwnd, std::max(0, (from < 0 ? 0 : from) - per));
        return 0;
    case VK_NEXT:
        // A page is the number of whole rows shown, and the target is held within the list: from
        // item 3 of 8 with 10 rows a page it goes to item 7.
        KeyMove(hwnd, std::min(count - 1, (from < 0 ? 0 : from) + per));
        return 0;
    case VK_RETURN:
        SendSimpleNotify(hwnd, NM_RETURN);
        // NM_RETURN may have changed the focus or closed the window, so the focused item is read
        // after it.
        if (ListView* now = StateOf<ListView>(hwnd); now != nullptr && Valid(*now, now->focused))
            NotifyActivate(hwnd, LVN_ITEMACTIVATE, now->focused, 0, POINT{});
        return 0;
    case 'A':
        if (KeyDown(VK_CONTROL) && (StyleOf(hwnd) & LVS_SINGLESEL) == 0)
            for (int j = 0; j < count; ++j)
                ChangeState(hwnd, j, LVIS_SELECTED, LVIS_SELECTED);
        return 0;
    default:
        return DefWindowProcA(hwnd, WM_KEYDOWN, vk, lParam);
    }
}

// Sorts by the items' order under less, keeping focus and mark with their
// items.
template <class Less>
void SortItems(HWND hwnd, Less less)
{
    ListView* lv = StateOf<ListView>(hwnd);
    if (lv == nullptr)
        return;
    // Indices are sorted, not items. The items stay where they are while less runs, so less can
    // use the positions from before the sort.
    const std::size_t count = lv->items.size();
    std::vector<int> order(count);
    for (std::size_t n = 0; n < count; ++n)
        order[n] = static_cast<int>(n);
    MergeSort(order, less);
    lv = StateOf<ListView>(hwnd);
    if (lv == nullptr || lv->items.size() != count)
        return; // the callback changed the list under us: leave it as it is now
    std::vector<Item> sorted;
    sorted.reserve(count);
    // The mark follows its item to the new place. If the new order is 2, 0, 1, a mark on item 0
    // becomes 1.
    int mark = -1;
    for (std::size_t n = 0; n < count; ++n)
    {
        sorted.push_back(std::move(lv->items[static_cast<std::size_t>(order[n])]));
        if (order[n] == lv->mark)
            mark = static_cast<int>(n);
    }
    lv->items = std::move(sorted);
    lv->mark = mark;
    // The focus is found again from the state bits, which moved with the items. The hot item is
    // simply forgotten.
    lv->focused = -1;
    for (std::size_t n = 0; n < count; ++n)
        if ((lv->items[n].state & LVIS_FOCUSED) != 0)
            lv->focused = static_cast<int>(n);
    lv->hot = -1;
    NotifyChange(hwnd, Change::State);
}

int InsertPosition(HWND hwnd, const ListView& lv, int wanted, const Item& item)
{
    const DWORD style = StyleOf(hwnd);
    const int count = static_cast<int>(lv.items.size());
    // Without a sort style the wish is held within the list, so 99 in a list of 3 gives 3. The
    // same goes for a callback text, which is not stored here and so can't be compared.
    if ((style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) == 0 || item.callback)
        return std::clamp(wanted, 0, count);
    const bool descending = (style & LVS_SORTDESCENDING) != 0;
    // Goes before the first item that sorts strictly after it, so equal texts keep the order they
    // were added in. Ascending, "c" added to "b" and "d" gets index 1. Items with callback texts
    // are passed over.
    for (int i = 0; i < count; ++i)
    {
        const Item& other = lv.items[static_cast<std::size_t>(i)];
        if (other.callback)
            continue;
        const int c = CompareNoCase(item.text, other.text);
        if (descending ? c > 0 : c < 0)
            return i;
    }
    return count;
}

// Keeps focus, mark and hot item on their items when one is inserted (delta 1) or deleted (delta
// -1) at a position. With the focus on 4, an insertion at 4 makes it 5 and a deletion at 2 makes
// it 3. If its own item is deleted, the index becomes -1.
void ShiftIndices(ListView& lv, int at, int delta)
{
    for (int* index : {&lv.focused, &lv.mark, &lv.hot})
    {
        if (*index < 0)
            continue;
        if (delta < 0 && *index == at)
            *index = -1;
        else if (*index >= at + (delta < 0 ? 1 : 0))
            *index += delta;
    }
}

LRESULT InsertItem(HWND hwnd, ListView& lv, const LVITEMA* in)
{
    if (in == nullptr || in->iSubItem != 0 || in->iItem < 0)
        return -1;
    Item item;
    if ((in->mask & LVIF_TEXT) != 0)
    {
        // LPSTR_TEXTCALLBACKA is a marker, not a string, so it must be tested before the pointer
        // is read as text.
        item.callback = in->pszText == LPSTR_TEXTCALLBACKA;
        if (!item.callback)
            item.text = TextArg(in->pszText);
    }
    if ((in->mask & LVIF_IMAGE) != 0)
        item.image = in->iImage;
    if ((in->mask & LVIF_PARAM) != 0)
        item.param = in->lParam;
    if ((in->mask & LVIF_INDENT) != 0)
        item.indent = in->iIndent;
    UINT stateMask = (in->mask & LVIF_STATE) != 0 ? in->stateMask : 0;
    item.state = (in->mask & LVIF_STATE) != 0 ? (in->state & in->stateMask) : 0;
    // With check boxes on, a new item starts with state image 1, unchecked, unless the caller gave
    // a state image itself.
    if ((lv.exStyle & LVS_EX_CHECKBOXES) != 0 && (stateMask & LVIS_STATEIMAGEMASK) == 0)
        item.state = (item.state & ~LVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(1);
    const int at = InsertPosition(hwnd, lv, in->iItem, item);
    // Taken before the item is moved into the vector, since they are needed afterwards.
    const bool focused = (item.state & LVIS_FOCUSED) != 0;
    const bool selected = (item.state & LVIS_SELECTED) != 0;
    const LPARAM param = item.param;
    ShiftIndices(lv, at, 1);
    lv.items.insert(lv.items.begin() + at, std::move(item));
    if (focused)
    {
        // The focused index was already shifted for the insertion, so it names the right item now.
        // The old holder loses its bit directly, without notices.
        if (Valid(lv, lv.focused) && lv.focused != at)
            lv.items[static_cast<std::size_t>(lv.focused)].state &= ~LVIS_FOCUSED;
        lv.focused = at;
    }
    Changed(hwnd);
    NotifyLV(hwnd, LVN_INSERTITEM, at, 0, 0, 0, 0, param);
    // Runs last because it sends notices. In a single-selection list the new item's selection
    // replaces the older one.
    if (selected && (StyleOf(hwnd) & LVS_SINGLESEL) != 0)
        DeselectAll(hwnd, at);
    return at;
}

LRESULT DeleteItem(HWND hwnd, int i)
{
    ListView* lv = StateOf<ListView>(hwnd);
    if (lv == nullptr || !Valid(*lv, i))
        return FALSE;
    // Sent while the item is still there, so the parent can read it and release what its lParam
    // stands for. The item is checked again afterwards, because the handler might have deleted it.
    NotifyLV(hwnd, LVN_DELETEITEM, i, 0, 0, 0, 0, lv->items[static_cast<std::size_t>(i)].param);
    lv = StateOf<ListView>(hwnd);
    if (lv == nullptr || !Valid(*lv, i))
        return FALSE;
    lv->items.erase(lv->items.begin() + i);
    // Comes after the erase and before Changed, so that the code run by the report finds indices
    // that fit the shorter list.
    ShiftIndices(*lv, i, -1);
    Changed(hwnd);
    return TRUE;
}

// Empties the list at once. An empty list succeeds without any notice.
LRESULT DeleteAll(HWND hwnd)
{
    ListView* lv = StateOf<ListView>(hwnd);
    if (lv == nullptr)
        return FALSE;
    if (lv->items.empty())
        return TRUE;
    // A non-zero answer spares the parent one LVN_DELETEITEM for each item. The items are deleted
    // either way.
    const bool suppress = NotifyLV(hwnd, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0, 0) != 0;
    for (int i = static_cast<int>(StateOf<ListView>(hwnd) ? StateOf<ListView>(hwnd)->items.size() : 0) - 1;
         i >= 0 && !suppress; --i)
    {
        // The notices go from the last item to the first, with the items still in the list. If a
        // handler removes some, the indices that are no longer valid are passed over.
        lv = StateOf<ListView>(hwnd);
        if (lv == nullptr)
            return FALSE;
        if (Valid(*lv, i))
            NotifyLV(hwnd, LVN_DELETEITEM, i, 0, 0, 0, 0, lv->items[static_cast<std::size_t>(i)].param);
    }
    lv = StateOf<ListView>(hwnd);
    if (lv == nullptr)
        return FALSE;
    lv->items.clear();
    lv->focused = lv->mark = lv->hot = -1;
    lv->top = 0;
    Changed(hwnd);
    return TRUE;
}

// LVM_GETITEMA: the asked fields; callback fields are asked of the parent.
LRESULT GetItem(HWND hwnd, LVITEMA* out)
{
    ListView* lv = StateOf<ListView>(hwnd);
    if (lv == nullptr || out == nullptr || !Valid(*lv, out->iItem) || out->iSubItem < 0)
        return FALSE;
    const int i = out->iItem;
    const int sub = out->iSubItem;
    // Without columns just sub-item 0 can be read; with columns the index must be below their
    // count.
    if (sub > 0 && sub >= static_cast<int>(std::max<std::size_t>(lv->columns.size(), 1)))
        return FALSE;
    if ((out->mask & LVIF_TEXT) != 0)
    {
        const std::string text = TextOf(hwnd, i, sub);
        CopyOut(text, out->pszText, out->cchTextMax);
        // TextOf may have asked the parent, so the item is looked up again before its other fields
        // are read.
        lv = StateOf<ListView>(hwnd);
        if (lv == nullptr || !Valid(*lv, i))
            return FALSE;
    }
    const Item& item = lv->items[static_cast<std::size_t>(i)];
    if ((out->mask & LVIF_IMAGE) != 0)
    {
        int image = item.image;
        if (sub > 0)
        {
            // A cell that was never set has no image, reported as -1.
            auto it = item.subs.find(sub);
            image = it == item.subs.end() ? -1 : it->second.image;
        }
        if (image == I_IMAGECALLBACK)
            image = DispImage(hwnd, i, sub);
        out->iImage = image;
        lv = StateOf<ListView>(hwnd);
        if (lv == nullptr || !Valid(*lv, i))
            return FALSE;
    }
    // Taken anew, since asking for the image may have moved or replaced the items behind the older
    // reference.
    const Item& now = lv->items[static_cast<std::size_t>(i)];
    if (sub == 0)
    {
        if ((out->mask & LVIF_PARAM) != 0)
            out->lParam = now.param;
        if ((out->mask & LVIF_INDENT) != 0)
            out->iIndent = now.indent;
        if ((out->mask & LVIF_STATE) != 0)
        {
            // Bits kept by the list come from the item, bits in the callback mask from the parent,
            // and the two sets don't overlap. If the mask holds the selected bit, focus is read
            // here and selection is asked for.
            UINT state = now.state & out->stateMask & ~lv->callbackMask;
            if ((out->stateMask & lv->callbackMask) != 0)
                state |= DispState(hwnd, i, out->stateMask & lv->callbackMask);
            out->state = state;
        }
    }
    return TRUE;
}

// Sets the text or image of a cell, which is created on first use. The caller must have checked
// the item index. Unlike a change to the item itself, it sends the parent no LVN_ITEMCHANGING or
// LVN_ITEMCHANGED.
bool SetSubItem(HWND hwnd, ListView& lv, const LVITEMA& in)
{
    if (in.iSubItem >= static_cast<int>(lv.columns.size()))
        return false;
    SubItem& s = lv.items[static_cast<std::size_t>(in.iItem)].subs[in.iSubItem];
    if ((in.mask & LVIF_TEXT) != 0)
    {
        s.callback = in.pszText == LPSTR_TEXTCALLBACKA;
        s.text = s.callback ? std::string() : TextArg(in.pszText);
    }
    if ((in.mask & LVIF_IMAGE) != 0)
        s.image = in.iImage;
    NotifyChange(hwnd, Change::State);
    return true;
}

// LVM_SETITEMA on an item: its text, image, data and indent as one change
// (asked and told with what changed), then its state.
LRESULT SetItem(HWND hwnd, const LVITEMA* in)
{
    ListView* lv = StateOf<ListView>(hwnd);
    if (lv == nullptr || in == nullptr || !Valid(*lv, in->iItem) || in->iSubItem < 0)
        return FALSE;
    if (in->iSubItem > 0)
        return SetSubItem(hwnd, *lv, *in) ? TRUE : FALSE;
    const int i = in->iItem;
    const Item& item = lv->items[static_cast<std::size_t>(i)];
    UINT changed = 0;
    const bool callback = (in->mask & LVIF_TEXT) != 0 && in->pszText == LPSTR_TEXTCALLBACKA;
    // Just the fields that differ are counted, so setting the same values again sends no notices.
    if ((in->mask & LVIF_TEXT) != 0 && (callback != item.callback || (!callback && item.text != TextArg(in->pszText))))
        changed |= LVIF_TEXT;
    if ((in->mask & LVIF_IMAGE) != 0 && in->iImage != item.image)
        changed |= LVIF_IMAGE;
    if ((in->mask & LVIF_PARAM) != 0 && in->lParam != item.param)
        changed |= LVIF_PARAM;
    if ((in->mask & LVIF_INDENT) != 0 && in->iIndent != item.indent)
        changed |= LVIF_INDENT;
    if (changed != 0)
    {
        // Taken before the notice, after which item may no longer be a valid reference. The
        // question carries the old data, the report afterwards the new.
        const LPARAM param = (in->mask & LVIF_PARAM) != 0 ? in->lParam : item.param;
        if (NotifyLV(hwnd, LVN_ITEMCHANGING, i, 0, 0, 0, changed, item.param) != 0)
            return FALSE;
        lv = StateOf<ListView>(hwnd);
        if (lv == nullptr || !Valid(*lv, i))
            return FALSE;
        Item& target = lv->items[static_cast<std::size_t>(i)];
        if ((changed & LVIF_TEXT) != 0)
        {
            target.callback = callback;
            target.text = callback ? std::string() : TextArg(in->pszText);
        }
        if ((changed & LVIF_IMAGE) != 0)
            target.image = in->iImage;
        if ((changed & LVIF_PARAM) != 0)
            target.param = in->lParam;
        if ((changed & LVIF_INDENT) != 0)
            target.indent = in->iIndent;
        NotifyChange(hwnd, Change::State);
        NotifyLV(hwnd, LVN_ITEMCHANGED, i, 0, 0, 0, changed, param);
    }
    // The state is handled after the other fields with its own pair of notices. If the parent
    // refuses it, the result is FALSE although the fields set above stay changed.
    if ((in->mask & LVIF_STATE) != 0)
        return ChangeState(hwnd, i, in->state, in->stateMask) ? TRUE : FALSE;
    return TRUE;
}

// Finds the width that fits the widest cell of a column, asking the parent for callback texts. It
// returns 0 if the list or an item vanishes meanwhile. The caller must have checked c.
int AutoWidth(HWND hwnd, int c, bool useHeader)
{
    ListView* lv = StateOf<ListView>(hwnd);
    if (lv == nullptr)
        return 0;
    int width = 0;
    const int count = static_cast<int>(lv->items.size());
    for (int i = 0; i < count; ++i)
    {
        const std::string text = TextOf(hwnd, i, c);
        lv = StateOf<ListView>(hwnd);
        if (lv == nullptr || !Valid(*lv, i))
            return 0;
        int w = TextWidthOf(lv->font, text) + 2 * kLabelPad;
        // The cells of column 0 also need room for the state image, the small image and the
        // indent.
        if (c == 0)
            w += kIconGap + StateImageWidth(*lv) + SmallImageWidth(*lv) +
                 lv->items[static_cast<std::size_t>(i)].indent * SmallImageWidth(*lv);
        width = std::max(width, w);
    }
    if (useHeader)
    {
        width = std::max(width, TextWidthOf(lv->font, lv->columns[static_cast<std::size_t>(c)].text) + 2 * kLabelPad);
        if (!lv->order.empty() && lv->order.back() == c)
        {
            // The last column fills what is left of the client area.
            int others = 0;
            for (std::size_t n = 0; n < lv->columns.size(); ++n)
                if (static_cast<int>(n) != c)
                    others += lv->columns[n].width;
            // With a client width of 300 and 180 taken by the other columns, the last one gets at
            // least 120.
            width = std::max(width, ClientSize(hwnd).cx - others);
        }
    }
    return width;
}

LRESULT SetColumnWidth(HWND hwnd, int c, int cx)
{
    ListView* lv = StateOf<ListView>(hwnd);
    if (lv == nullptr || c < 0 || c >= static_cast<int>(lv->columns.size()))
        return FALSE;
    // The two special widths are negative, so they must be turned into real ones before the lower
    // limit is applied below.
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER)
        cx = AutoWidth(hwnd, c, cx == LVSCW_AUTOSIZE_USEHEADER);
    lv = StateOf<ListView>(hwnd);
    if (lv == nullptr || c >= static_cast<int>(lv->columns.size()))
        return FALSE;
    cx = std::max(cx, std::max(0, lv->columns[static_cast<std::size_t>(c)].minWidth));
    // The header is changed first, because it may refuse and the list's copy must then keep the
    // old width. Its notices arrive in HeaderNotice during the call, so the state is fetched
    // again.
    if (lv->header != nullptr)
    {
        HDITEMA hd{};
        hd.mask = HDI_WIDTH;
        hd.cxy = cx;
        if (!SendMessageA(lv->header, HDM_SETITEMA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&hd)))
            return FALSE;
        lv = StateOf<ListView>(hwnd);
        if (lv == nullptr || c >= static_cast<int>(lv->columns.size()))
            return FALSE;
    }
    lv->columns[static_cast<std::size_t>(c)].width = cx;
    Changed(hwnd);
    return TRUE;
}

// Turns a column into a header item. The text pointer leads into col, so col must live, unchanged,
// until the header has been sent the result.
HDITEMA HeaderItemOf(const Column& col, UINT mask)
{
    HDITEMA hd{};
    hd.mask = mask;
    hd.cxy = col.width;
    hd.pszText = const_cast<LPSTR>(col.text.c_str());
    hd.fmt = (col.fmt & LVCFMT_JUSTIFYMASK) | HDF_STRING;
    hd.iImage = col.image;
    return hd;
}

LRESULT InsertColumn(HWND hwnd, ListView& lv, int at, const LVCOLUMNA* in)
{
    if (in == nullptr || at < 0)
        return -1;
    // An index past the end appends: 99 with two columns gives 2. This is the index returned.
    const int c = std::min(at, static_cast<int>(lv.columns.size()));
    Column col;
    if ((in->mask & LVCF_FMT) != 0)
        col.fmt = in->fmt;
    if ((in->mask & LVCF_WIDTH) != 0)
        col.width = std::max(0, in->cx);
    if ((in->mask & LVCF_TEXT) != 0)
        col.text = TextArg(in->pszText);
    col.subItem = (in->mask & LVCF_SUBITEM) != 0 ? in->iSubItem : c;
    if ((in->mask & LVCF_IMAGE) != 0)
        col.image = in->iImage;
    if ((in->mask & LVCF_MINWIDTH) != 0)
        col.minWidth = in->cxMin;
    lv.columns.insert(lv.columns.begin() + c, col);
    // The column indices from c on go up by one before c itself is put in, so order keeps each
    // index once. Inserting column 1 into order 1, 0 gives 2, 0 and then 2, 1, 0.
    for (int& index : lv.order)
        if (index >= c)
            ++index;
    // Without a given place the column shows at the position equal to its index.
    const int order = (in->mask & LVCF_ORDER) != 0 ? std::clamp(in->iOrder, 0, static_cast<int>(lv.order.size())) : c;
    lv.order.insert(lv.order.begin() + std::min(order, static_cast<int>(lv.order.size())), c);
    // The sub-items from this column on move one column to the right.
    for (Item& item : lv.items)
    {
        std::map<int, SubItem> moved;
        for (auto& [index, sub] : item.subs)
            moved[index >= c ? index + 1 : index] = std::move(sub);
        item.subs = std::move(moved);
    }
    if (lv.header != nullptr)
    {
        // Sent after the list's own vectors are complete, because the header may send notices back
        // while it inserts.
        HDITEMA hd = HeaderItemOf(col, HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_ORDER);
        hd.iOrder = order;
        SendMessageA(lv.header, HDM_INSERTITEMA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&hd));
    }
    Changed(hwnd);
    return c;
}

LRESULT DeleteColumn(HWND hwnd, ListView& lv, int c)
{
    if (c < 0 || c >= static_cast<int>(lv.columns.size()))
        return FALSE;
    lv.columns.erase(lv.columns.begin() + c);
    // The index is taken out and the higher ones close the gap: deleting column 1 from order 2, 0,
    // 1 leaves 2, 0 and then 1, 0.
    lv.order.erase(std::remove(lv.order.begin(), lv.order.end(), c), lv.order.end());
    for (int& index : lv.order)
        if (index > c)
            --index;
    // The deleted column's cells are dropped and those to its right take the next lower key.
    // Deleting column 2 keeps cell 1, drops cell 2 and turns cell 3 into cell 2.
    if (c > 0)
        for (Item& item : lv.items)
        {
            std::map<int, SubItem> kept;
            for (auto& [index, sub] : item.subs)
                if (index != c)
                    kept[index > c ? index - 1 : index] = std::move(sub);
            item.subs = std::move(kept);
        }
    if (lv.header != nullptr)
        SendMessageA(lv.header, HDM_DELETEITEM, static_cast<WPARAM>(c), 0);
    Changed(hwnd);
    return TRUE;
}

LRESULT GetColumn(const ListView& lv, int c, LVCOLUMNA* out)
{
    if (out == nullptr || c < 0 || c >= static_cast<int>(lv.columns.size()))
        return FALSE;
    const Column& col = lv.columns[static_cast<std::size_t>(c)];
    if ((out->mask & LVCF_FMT) != 0)
        out->fmt = col.fmt;
    if ((out->mask & LVCF_WIDTH) != 0)
        out->cx = col.width;
    if ((out->mask & LVCF_TEXT) != 0)
        CopyOut(col.text, out->pszText, out->cchTextMax);
    if ((out->mask & LVCF_SUBITEM) != 0)
        out->iSubItem = col.subItem;
    if ((out->mask & LVCF_IMAGE) != 0)
        out->iImage = col.image;
    // Display places are not stored per column, so the place is searched for in order.
    if ((out->mask & LVCF_ORDER) != 0)
    {
        out->iOrder = 0;
        for (std::size_t n = 0; n < lv.order.size(); ++n)
            if (lv.order[n] == c)
                out->iOrder = static_cast<int>(n);
    }
    if ((out->mask & LVCF_MINWIDTH) != 0)
        out->cxMin = col.minWidth;
    return TRUE;
}

LRESULT SetColumn(HWND hwnd, ListView& lv, int c, const LVCOLUMNA* in)
{
    if (in == nullptr || c < 0 || c >= static_cast<int>(lv.columns.size()))
        return FALSE;
    Column& col = lv.columns[static_cast<std::size_t>(c)];
    // Collects which parts the header has to be told of, so that they go in one message below.
    UINT hdMask = 0;
    if ((in->mask & LVCF_FMT) != 0)
    {
        col.fmt = in->fmt;
        hdMask |= HDI_FORMAT;
    }
    if ((in->mask & LVCF_TEXT) != 0)
    {
        col.text = TextArg(in->pszText);
        hdMask |= HDI_TEXT;
    }
    if ((in->mask & LVCF_SUBITEM) != 0)
        col.subItem = in->iSubItem;
    if ((in->mask & LVCF_IMAGE) != 0)
    {
        col.image = in->iImage;
        hdMask |= HDI_IMAGE;
    }
    if ((in->mask & LVCF_MINWIDTH) != 0)
        col.minWidth = in->cxMin;
    if ((in->mask & LVCF_ORDER) != 0)
    {
        // The column is taken out before the new place is clamped, so the limit is the count of
        // the others. Moving column 0 of order 0, 1, 2 to place 2 gives 1, 2, 0.
        lv.order.erase(std::remove(lv.order.begin(), lv.order.end(), c), lv.order.end());
        lv.order.insert(lv.order.begin() + std::clamp(in->iOrder, 0, static_cast<int>(lv.order.size())), c);
        if (lv.header != nullptr)
            SendMessageA(lv.header, HDM_SETORDERARRAY, lv.order.size(), reinterpret_cast<LPARAM>(lv.order.data()));
    }
    if (hdMask != 0 && lv.header != nullptr)
    {
        // The header gets a copy of the text, which stays valid even if a notice during the call
        // changes the column.
        const std::string text = col.text;
        HDITEMA hd = HeaderItemOf(col, hdMask);
        hd.pszText = const_cast<LPSTR>(text.c_str());
        SendMessageA(lv.header, HDM_SETITEMA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&hd));
    }
    // The width comes last, so that a minimum set in the same call already applies. SetColumnWidth
    // tells the header and calls Changed itself.
    if ((in->mask & LVCF_WIDTH) != 0)
        return SetColumnWidth(hwnd, c, in->cx);
    Changed(hwnd);
    return TRUE;
}

// Finds the next item after start that has all the asked states; with none asked, the neighbour
// matches. The start item itself is not tested, and -1 begins at the end the search comes from. It
// reads the stored states and doesn't ask the parent.
LRESULT GetNextItem(const ListView& lv, int start, UINT flags)
{
    UINT need = 0;
    if ((flags & LVNI_FOCUSED) != 0)
        need |= LVIS_FOCUSED;
    if ((flags & LVNI_SELECTED) != 0)
        need |= LVIS_SELECTED;
    if ((flags & LVNI_CUT) != 0)
        need |= LVIS_CUT;
    if ((flags & LVNI_DROPHILITED) != 0)
        need |= LVIS_DROPHILITED;
    const int count = static_cast<int>(lv.items.size());
    auto matches = [&](int i) { return (lv.items[static_cast<std::size_t>(i)].state & need) == need; };
    if ((flags & (LVNI_TOLEFT | LVNI_TORIGHT)) != 0)
        return -1; // one column of rows: nothing beside an item
    if ((flags & (LVNI_ABOVE | LVNI_PREVIOUS)) != 0)
    {
        for (int i = (start < 0 ? count : start) - 1; i >= 0; --i)
            if (matches(i))
                return i;
        return -1;
    }
    for (int i = start < 0 ? 0 : start + 1; i < count; ++i)
        if (matches(i))
            return i;
    return -1;
}

LRESULT FindItem(HWND hwnd, int start, const LVFINDINFOA* find)
{
    ListView* lv = StateOf<ListView>(hwnd);
    if (lv == nullptr || find == nullptr)
        return -1;
    const int count = static_cast<int>(lv->items.size());
    const std::string wanted = TextArg(find->psz);
    const bool byParam = (find->flags & LVFI_PARAM) != 0;
    // Both flags match the start of the text, without regard to case.
    const bool partial = (find->flags & (LVFI_PARTIAL | LVFI_SUBSTRING)) != 0;
    const bool byString = (find->flags & (LVFI_STRING | LVFI_PARTIAL | LVFI_SUBSTRING)) != 0;
    if (!byParam && !byString)
        return -1;
    const int first = start < 0 ? 0 : start + 1;
    // The search order is fixed before any text is asked for. With 5 items, start 2 and wrapping
    // it is 3, 4, 0, 1, 2, so the start item comes last.
    std::vector<int> order;
    for (int i = first; i < count; ++i)
        order.push_back(i);
    if ((find->flags & LVFI_WRAP) != 0)
        for (int i = 0; i < std::min(first, count); ++i)
            order.push_back(i);
    for (int i : order)
    {
        lv = StateOf<ListView>(hwnd);
        if (lv == nullptr || !Valid(*lv, i))
            return -1;
        // A search by data looks at nothing but lParam, even if string flags are set too.
        if (byParam)
        {
            if (lv->items[static_cast<std::size_t>(i)].param == find->lParam)
                return i;
            continue;
        }
        const std::string text = TextOf(hwnd, i, 0);
        if (partial ? StartsWithNoCase(text, wanted) : CompareNoCase(text, wanted) == 0)
            return i;
    }
    return -1;
}

// Switches the check boxes on or off by putting a state image list in place or taking it away.
void EnableCheckBoxes(HWND hwnd, bool on)
{
    ListView* lv = StateOf<ListView>(hwnd);
    if (lv == nullptr)
        return;
    if (on)
    {
        if (lv->ownState == nullptr)
        {
            // Two empty slots are enough: the list gives the check box its width and height in the
            // layout and tells ToggleCheck that there are two states. Once made, it is kept for as
            // long as the check boxes stay on.
            lv->ownState = ImageList_Create(kCheckSize, kCheckSize, ILC_COLOR32 | ILC_MASK, 2, 0);
            ImageList_SetImageCount(lv->ownState, 2);
        }
        lv->state = lv->ownState;
        // Every item starts unchecked, each with its notices, as at home.
        LVITEMA item{};
        item.state = INDEXTOSTATEIMAGEMASK(1);
        item.stateMask = LVIS_STATEIMAGEMASK;
        for (int i = 0;; ++i)
        {
            lv = StateOf<ListView>(hwnd);
            if (lv == nullptr || !Valid(*lv, i))
                break;
            ChangeState(hwnd, i, item.state, item.stateMask);
        }
    }
    else
    {
        // Cleared before the list is destroyed, so that state doesn't keep a dead handle. A state
        // list set by the caller is left in place.
        if (lv->state == lv->ownState)
            lv->state = nullptr;
        if (lv->ownState != nullptr)
            ImageList_Destroy(lv->ownState);
        lv->ownState = nullptr;
    }
    Changed(hwnd);
}

// The header's notices: kept in step with the columns and forwarded to the
// parent, which may refuse the changes it is asked about.
LRESULT HeaderNotice(HWND hwnd, ListView& lv, WPARAM wParam, NMHEADERA* nm)
{
    // The notice is passed on unchanged, so to the parent it still comes from the header window.
    HWND parent = GetParent(hwnd);
    auto forward = [&]()
    { return parent != nullptr ? SendMessageA(parent, WM_NOTIFY, wParam, reinterpret_cast<LPARAM>(nm)) : 0; };
    switch (nm->hdr.code)
    {
    case HDN_ITEMCHANGEDA:
        if (nm->pitem != nullptr && (nm->pitem->mask & HDI_WIDTH) != 0 && nm->iItem >= 0 &&
            nm->iItem < static_cast<int>(lv.columns.size()))
        {
            // The list's width is updated before the parent hears of it, so a parent that reads
            // the column in its handler gets the new value.
            lv.columns[static_cast<std::size_t>(nm->iItem)].width = nm->pitem->cxy;
            Changed(hwnd);
        }
        return forward();
    case HDN_ITEMCLICKA:
    {
        // Copied before the notice is passed on, as the handler may alter it. LVN_COLUMNCLICK
        // follows just if the window survived and the header's buttons are not turned off.
        const int column = nm->iItem;
        forward();
        if ((StyleOf(hwnd) & LVS_NOSORTHEADER) == 0 && IsWindow(hwnd))
            NotifyLV(hwnd, LVN_COLUMNCLICK, -1, column, 0, 0, 0, 0);
        return 0;
    }
    case HDN_DIVIDERDBLCLICKA:
    {
        const int column = nm->iItem;
        forward();
        if (IsWindow(hwnd))
            SetColumnWidth(hwnd, column, LVSCW_AUTOSIZE);
        return 0;
    }
    default:
        // Here the parent's answer goes back to the header, which is how it can refuse a change.
        return forward();
    }
}

void Scroll(HWND hwnd, ListView& lv, int dx, int dy)
{
    if (ViewOf(hwnd) == LVS_REPORT || ViewOf(hwnd) == LVS_LIST)
    {
        // Whole rows only: dy is rounded to the nearest number of rows.
        const int h = ItemHeight(lv);
        // Half a row is added before dividing, on the size without its sign, so both directions
        // round alike. With 17 pixel rows, 25 pixels move one row, 26 move two and -26 moves two
        // back.
        const int lines = dy >= 0 ? (dy + h / 2) / h : -((-dy + h / 2) / h);
        lv.top += lines;
    }
    else
        lv.top += dy / std::max(1, ItemHeight(lv));
    lv.scrollX += dx;
    // Clamped first, because Layout places the header by scrollX and would otherwise use an offset
    // beyond the end.
    ClampScroll(hwnd, lv);
    Layout(hwnd, lv);
    Changed(hwnd);
}

// Handles both bars with one switch. Vertical positions count rows and horizontal ones pixels,
// where a line is one row height and a page is the client width.
void ScrollBarMessage(HWND hwnd, ListView& lv, bool vertical, WPARAM wParam)
{
    const int per = std::max(1, PerPage(hwnd, lv));
    const int h = ItemHeight(lv);
    const int line = vertical ? 1 : h;
    const int page = vertical ? per : std::max(1, ClientSize(hwnd).cx);
    // A reference, so the cases below write straight to the list. They may overshoot at either
    // end, for instance SB_BOTTOM with the full count, and ClampScroll brings the value back.
    int& pos = vertical ? lv.top : lv.scrollX;
    switch (LOWORD(wParam))
    {
    case SB_LINEUP:
        pos -= line;
        break;
    case SB_LINEDOWN:
        pos += line;
        break;
    case SB_PAGEUP:
        pos -= page;
        break;
    case SB_PAGEDOWN:
        pos += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        pos = static_cast<short>(HIWORD(wParam));
        break;
    case SB_TOP:
        pos = 0;
        break;
    case SB_BOTTOM:
        pos = vertical ? static_cast<int>(lv.items.size()) : TotalWidth(lv);
        break;
    default:
        return;
    }
    ClampScroll(hwnd, lv);
    Layout(hwnd, lv);
    Changed(hwnd);
}

// Returns the list that was set before, which the caller then has to look after. An unknown kind
// changes nothing and returns 0.
LRESULT SetImageList(HWND hwnd, ListView& lv, WPARAM which, HIMAGELIST himl)
{
    HIMAGELIST old = nullptr;
    switch (which)
    {
    case LVSIL_NORMAL:
        old = lv.normal;
        lv.normal = himl;
        break;
    case LVSIL_SMALL:
        old = lv.small;
        lv.small = himl;
        break;
    case LVSIL_STATE:
        old = lv.state;
        lv.state = himl;
        if (old != nullptr && old == lv.ownState && himl != old)
        {
            // The check boxes' own list goes when another takes its place.
            ImageList_Destroy(lv.ownState);
            lv.ownState = nullptr;
            // The caller must not receive a handle that was just destroyed.
            old = nullptr;
        }
        break;
    default:
        return 0;
    }
    Changed(hwnd);
    return reinterpret_cast<LRESULT>(old);
}

// One case per message. The reference lv is good on entry, but after a call that sends messages or
// notices the window may be gone, so cases that go on from there fetch the state again or copy
// what they need beforehand.
LRESULT Handle(HWND hwnd, ListView& lv, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_CREATE:
    {
        lv.bk = GetSysColor(COLOR_WINDOW);
        lv.text = GetSysColor(COLOR_WINDOWTEXT);
        const DWORD style = StyleOf(hwnd);
        // Made with no size in every view, since the view can change later; Layout then places and
        // shows or hides it. Creating a child sends messages, hence the new lookup after it.
        lv.header = CreateWindowExA(
            0, WC_HEADERA, "", WS_CHILD | HDS_HORZ | ((style & LVS_NOSORTHEADER) != 0 ? 0 : HDS_BUTTONS), 0, 0, 0, 0,
            hwnd, nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd, GWLP_HINSTANCE)), nullptr);
        if (ListView* now = StateOf<ListView>(hwnd))
        {
            Layout(hwnd, *now);
            UpdateScroll(hwnd, *now);
        }
        return 0;
    }
    case WM_DESTROY:
        // Done here, while the window can still send notices, so the parent gets its
        // LVN_DELETEITEM calls and can release its data.
        DeleteAll(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
        // The caller's image lists are destroyed with the window unless LVS_SHAREIMAGELISTS says
        // they are shared. The list made for check boxes is left out of the loop and destroyed
        // below in either case. One list set for two kinds does no harm, as the second destroy
        // finds no live handle.
        if ((StyleOf(hwnd) & LVS_SHAREIMAGELISTS) == 0)
            for (HIMAGELIST himl : {lv.normal, lv.small, lv.state})
                if (himl != nullptr && himl != lv.ownState)
                    ImageList_Destroy(himl);
        if (lv.ownState != nullptr)
            ImageList_Destroy(lv.ownState);
        lv.ownState = lv.state = lv.normal = lv.small = nullptr;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_SIZE:
        Layout(hwnd, lv);
        Changed(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_STYLECHANGED:
        // The style carries the view and whether the header shows, so the layout may differ after
        // a change.
        Layout(hwnd, lv);
        Changed(hwnd);
        return 0;
    case WM_SETFONT:
        lv.font.Set(reinterpret_cast<HFONT>(wParam));
        // The header gets the font before Layout asks for its height, so the rows start below the
        // new height.
        if (lv.header != nullptr)
            SendMessageA(lv.header, WM_SETFONT, wParam, lParam);
        if (ListView* now = StateOf<ListView>(hwnd))
            Layout(hwnd, *now);
        Changed(hwnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(lv.font.font);
    case WM_NOTIFY:
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // Just notices from the list's own header are handled here; others go to the default
        // handler.
        if (hdr != nullptr && hdr->hwndFrom == lv.header && lv.header != nullptr)
            return HeaderNotice(hwnd, lv, wParam, reinterpret_cast<NMHEADERA*>(lParam));
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        NotifyChange(hwnd, Change::State);
        SendSimpleNotify(hwnd, NM_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        NotifyChange(hwnd, Change::State);
        SendSimpleNotify(hwnd, NM_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
        MouseDown(hwnd, PointArg(lParam), false, false);
        return 0;
    case WM_LBUTTONDBLCLK:
    {
        // Selects as a single click would and records the cell hit. The state is fetched again,
        // since the notices may have closed the window.
        MouseDown(hwnd, PointArg(lParam), false, true);
        ListView* now = StateOf<ListView>(hwnd);
        if (now == nullptr)
            return 0;
        const int item = now->clickItem;
        const int sub = now->clickSub;
        NotifyActivate(hwnd, NM_DBLCLK, item, sub, PointArg(lParam));
        if (item >= 0 && IsWindow(hwnd))
            NotifyActivate(hwnd, LVN_ITEMACTIVATE, item, sub, PointArg(lParam));
        return 0;
    }
    case WM_LBUTTONUP:
        if (lv.clickPending)
        {
            // Cleared before the notice, so a handler that runs a message loop can't cause a
            // second click report. The cell is copied for the same reason: lv may be gone after
            // the first notice.
            lv.clickPending = false;
            const int item = lv.clickItem;
            const int sub = lv.clickSub;
            NotifyActivate(hwnd, NM_CLICK, item, sub, PointArg(lParam));
            if (item >= 0 && (lv.exStyle & LVS_EX_ONECLICKACTIVATE) != 0 && IsWindow(hwnd))
                NotifyActivate(hwnd, LVN_ITEMACTIVATE, item, sub, PointArg(lParam));
        }
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        MouseDown(hwnd, PointArg(lParam), true, false);
        return 0;
    case WM_RBUTTONUP:
        if (lv.clickPending)
        {
            lv.clickPending = false;
            // If the parent answers NM_RCLICK with 0, the list goes on to ask for a context menu,
            // giving the position in screen coordinates.
            if (NotifyActivate(hwnd, NM_RCLICK, lv.clickItem, lv.clickSub, PointArg(lParam)) == 0 && IsWindow(hwnd))
            {
                POINT screen = PointArg(lParam);
                ClientToScreen(hwnd, &screen);
                SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(screen.x, screen.y));
            }
        }
        return 0;
    case WM_KEYDOWN:
        return KeyDownMsg(hwnd, wParam, lParam);
    case WM_CHAR:
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        ScrollBarMessage(hwnd, lv, msg == WM_VSCROLL, wParam);
        return 0;
    case WM_MOUSEWHEEL:
    {
        // A notch is 120, positive when turned away from the user. A value of -240 is two notches
        // down and moves top forward by 2 * 3 = 6 rows.
        const int notches = static_cast<short>(HIWORD(wParam)) / 120;
        lv.top -= notches * kWheelLines;
        ClampScroll(hwnd, lv);
        Changed(hwnd);
        return 0;
    }
    case LVM_GETBKCOLOR:
        return lv.bk;
    case LVM_SETBKCOLOR:
        lv.bk = static_cast<COLORREF>(lParam);
        NotifyChange(hwnd, Change::State);
        return TRUE;
    case LVM_GETTEXTCOLOR:
        return lv.text;
    case LVM_SETTEXTCOLOR:
        lv.text = static_cast<COLORREF>(lParam);
        NotifyChange(hwnd, Change::State);
        return TRUE;
    case LVM_GETTEXTBKCOLOR:
        return lv.textBk;
    case LVM_SETTEXTBKCOLOR:
        lv.textBk = static_cast<COLORREF>(lParam);
        NotifyChange(hwnd, Change::State);
        return TRUE;
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == LVSIL_NORMAL  ? lv.normal
                                         : wParam == LVSIL_SMALL ? lv.small
                                         : wParam == LVSIL_STATE ? lv.state
                                                                 : nullptr);
    case LVM_SETIMAGELIST:
        return SetImageList(hwnd, lv, wParam, reinterpret_cast<HIMAGELIST>(lParam));
    case LVM_GETITEMCOUNT:
        return static_cast<LRESULT>(lv.items.size());
    case LVM_SETITEMCOUNT:
        // Reserves room and adds no items. The cap of 1 << 20, about a million, keeps a wild
        // number from claiming memory.
        lv.items.reserve(std::min<std::size_t>(wParam, 1u << 20));
        return TRUE;
    case LVM_GETITEMA:
        return GetItem(hwnd, reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMA:
        return SetItem(hwnd, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_INSERTITEMA:
        return InsertItem(hwnd, lv, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_DELETEITEM:
        return DeleteItem(hwnd, static_cast<int>(wParam));
    case LVM_DELETEALLITEMS:
        return DeleteAll(hwnd);
    case LVM_GETCALLBACKMASK:
        return lv.callbackMask;
    case LVM_SETCALLBACKMASK:
        lv.callbackMask = static_cast<UINT>(wParam);
        return TRUE;
    case LVM_GETNEXTITEM:
        // The start index is in wParam and may be -1; the flags are in the low word of lParam.
        return GetNextItem(lv, static_cast<int>(wParam), LOWORD(lParam));
    case LVM_FINDITEMA:
        return FindItem(hwnd, static_cast<int>(wParam), reinterpret_cast<const LVFINDINFOA*>(lParam));
    case LVM_GETITEMRECT:
    {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        const int i = static_cast<int>(wParam);
        if (rc == nullptr || !Valid(lv, i))
            return FALSE;
        const Zones z = ZonesOf(hwnd, lv, i);
        // The rectangle is both input and output: its left field says which part is wanted and is
        // overwritten by the answer.
        switch (rc->left)
        {
        case LVIR_BOUNDS:
            *rc = z.row;
            return TRUE;
        case LVIR_ICON:
            *rc = z.icon;
            return TRUE;
        case LVIR_LABEL:
            *rc = z.label;
            return TRUE;
        // Covers the icon and the label but not the check box, or the whole row with full-row
        // selection.
        case LVIR_SELECTBOUNDS:
            *rc = (lv.exStyle & LVS_EX_FULLROWSELECT) != 0
                      ? z.row
                      : RECT{z.icon.left, z.icon.top, z.label.right, z.label.bottom};
            return TRUE;
        default:
            return FALSE;
        }
    }
    case LVM_GETSUBITEMRECT:
    {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        const int i = static_cast<int>(wParam);
        if (rc == nullptr || !Valid(lv, i) || ViewOf(hwnd) != LVS_REPORT)
            return FALSE;
        // The sub-item arrives in top and the part in left, so both are read before the rectangle
        // is written.
        const int sub = rc->top;
        const int code = rc->left;
        if (sub < 0 || sub >= static_cast<int>(std::max<std::size_t>(lv.columns.size(), 1)))
            return FALSE;
        const Zones z = ZonesOf(hwnd, lv, i);
        if (sub == 0)
        {
            *rc = code == LVIR_BOUNDS ? z.row : code == LVIR_ICON ? z.icon : z.label;
            return TRUE;
        }
        const int left = ColumnLeft(lv, sub);
        const int width = lv.columns[static_cast<std::size_t>(sub)].width;
        RECT cell{left, z.row.top, left + width, z.row.bottom};
        // The icon part of a sub-item is an empty rectangle at the cell's left edge.
        if (code == LVIR_ICON)
            cell.right = cell.left;
        *rc = cell;
        return TRUE;
    }
    case LVM_GETITEMPOSITION:
    {
        auto* pt = reinterpret_cast<POINT*>(lParam);
        if (pt == nullptr || !Valid(lv, static_cast<int>(wParam)))
            return FALSE;
        const Zones z = ZonesOf(hwnd, lv, static_cast<int>(wParam));
        *pt = POINT{z.row.left, z.row.top};
        return TRUE;
    }
    case LVM_GETSTRINGWIDTHA:
        return lParam != 0 ? TextWidthOf(lv.font, TextArg(reinterpret_cast<const char*>(lParam))) : 0;
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
    {
        auto* hit = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (hit == nullptr)
            return -1;
        return HitTest(hwnd, lv, *hit, msg == LVM_SUBITEMHITTEST);
    }
    case LVM_ENSUREVISIBLE:
        return EnsureVisible(hwnd, lv, static_cast<int>(wParam), lParam != 0) ? TRUE : FALSE;
    case LVM_SCROLL:
        Scroll(hwnd, lv, static_cast<int>(wParam), static_cast<int>(lParam));
        return TRUE;
    case LVM_REDRAWITEMS:
    case LVM_UPDATE:
    case LVM_ARRANGE:
        NotifyChange(hwnd, Change::Redraw);
        return TRUE;
    case LVM_EDITLABELA:
    case LVM_GETEDITCONTROL:
        return 0;
    case LVM_GETCOLUMNA:
        return GetColumn(lv, static_cast<int>(wParam), reinterpret_cast<LVCOLUMNA*>(lParam));
    case LVM_SETCOLUMNA:
        return SetColumn(hwnd, lv, static_cast<int>(wParam), reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_INSERTCOLUMNA:
        return InsertColumn(hwnd, lv, static_cast<int>(wParam), reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_DELETECOLUMN:
        return DeleteColumn(hwnd, lv, static_cast<int>(wParam));
    case LVM_GETCOLUMNWIDTH:
    {
        const int c = static_cast<int>(wParam);
        if (c < 0 || c >= static_cast<int>(lv.columns.size()))
            return 0;
        return lv.columns[static_cast<std::size_t>(c)].width;
    }
    case LVM_SETCOLUMNWIDTH:
        // The low word is widened with its sign, so 0xFFFF arrives as -1, LVSCW_AUTOSIZE, and not
        // as 65535.
        return SetColumnWidth(hwnd, static_cast<int>(wParam), static_cast<short>(LOWORD(lParam)));
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(lv.header);
    case LVM_GETVIEWRECT:
    {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        const UINT view = ViewOf(hwnd);
        // Refused in the report and list views. For the others it is the right and bottom edge
        // reached by any row, measured from 0, 0.
        if (rc == nullptr || view == LVS_REPORT || view == LVS_LIST)
            return FALSE;
        *rc = RECT{0, 0, 0, 0};
        for (int i = 0; i < static_cast<int>(lv.items.size()); ++i)
        {
            const Zones z = ZonesOf(hwnd, lv, i);
            rc->right = std::max(rc->right, z.row.right);
            rc->bottom = std::max(rc->bottom, z.row.bottom);
        }
        return TRUE;
    }
    case LVM_GETTOPINDEX:
        return lv.top;
    case LVM_GETCOUNTPERPAGE:
        return PerPage(hwnd, lv);
    case LVM_GETORIGIN:
    {
        auto* pt = reinterpret_cast<POINT*>(lParam);
        const UINT view = ViewOf(hwnd);
        if (pt == nullptr || view == LVS_REPORT || view == LVS_LIST)
            return FALSE;
        *pt = POINT{lv.scrollX, lv.top * ItemHeight(lv)};
        return TRUE;
    }
    case LVM_SETITEMSTATE:
    {
        const auto* in = reinterpret_cast<const LVITEMA*>(lParam);
        if (in == nullptr)
            return FALSE;
        const int i = static_cast<int>(wParam);
        // An index of -1 applies the change to every item. The answer is then TRUE even if the
        // parent refused some of them.
        if (i == -1)
        {
            for (int j = 0;; ++j)
            {
                ListView* now = StateOf<ListView>(hwnd);
                if (now == nullptr || !Valid(*now, j))
                    break;
                ChangeState(hwnd, j, in->state, in->stateMask);
            }
            return TRUE;
        }
        if (!Valid(lv, i))
            return FALSE;
        return ChangeState(hwnd, i, in->state, in->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE:
    {
        const int i = static_cast<int>(wParam);
        if (!Valid(lv, i))
            return 0;
        const UINT mask = static_cast<UINT>(lParam);
        // Split as in GetItem: stored bits from the item, bits in the callback mask from the
        // parent.
        UINT state = lv.items[static_cast<std::size_t>(i)].state & mask & ~lv.callbackMask;
        if ((mask & lv.callbackMask) != 0)
            state |= DispState(hwnd, i, mask & lv.callbackMask);
        return state;
    }
    case LVM_GETITEMTEXTA:
    {
        auto* in = reinterpret_cast<LVITEMA*>(lParam);
        const int i = static_cast<int>(wParam);
        if (in == nullptr || !Valid(lv, i) || in->iSubItem < 0)
            return 0;
        const std::string text = TextOf(hwnd, i, in->iSubItem);
        return CopyOut(text, in->pszText, in->cchTextMax);
    }
    case LVM_SETITEMTEXTA:
    {
        const auto* in = reinterpret_cast<const LVITEMA*>(lParam);
        if (in == nullptr)
            return FALSE;
        // Built afresh with just the text marked as set, so stray fields in the caller's struct
        // are ignored. It then takes SetItem's path, with the same notices.
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(wParam);
        item.iSubItem = in->iSubItem;
        item.pszText = in->pszText;
        return SetItem(hwnd, &item);
    }
    case LVM_SORTITEMS:
    {
        auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
        if (compare == nullptr)
            return FALSE;
        // The items' data is copied before sorting, so the comparison still works if the caller's
        // function changes the list while it runs.
        std::vector<LPARAM> params;
        for (const Item& item : lv.items)
            params.push_back(item.param);
        const LPARAM data = static_cast<LPARAM>(wParam);
        SortItems(
            hwnd, [&](int a, int b)
            { return compare(params[static_cast<std::size_t>(a)], params[static_cast<std::size_t>(b)], data) < 0; });
        return TRUE;
    }
    case LVM_SORTITEMSEX:
    {
        auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
        if (compare == nullptr)
            return FALSE;
        const LPARAM data = static_cast<LPARAM>(wParam);
        // The indices are the items' places before the sort: the list does
        // not move until the order is known, so the callback may read items
        // by index.
        SortItems(hwnd, [&](int a, int b) { return compare(a, b, data) < 0; });
        return TRUE;
    }
    case LVM_GETSELECTEDCOUNT:
    {
        LRESULT n = 0;
        for (const Item& item : lv.items)
            if ((item.state & LVIS_SELECTED) != 0)
                ++n;
        return n;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
    {
        const DWORD old = SetMaskedStyle(lv.exStyle, wParam, lParam);
        const bool wasChecks = (old & LVS_EX_CHECKBOXES) != 0;
        const bool checks = (lv.exStyle & LVS_EX_CHECKBOXES) != 0;
        // Just a real switch of the check box style sets up or removes the state images; setting
        // it again would reset every item to unchecked.
        if (wasChecks != checks)
            EnableCheckBoxes(hwnd, checks);
        else
            Changed(hwnd);
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return lv.exStyle;
    case LVM_SETCOLUMNORDERARRAY:
    {
        if (!ReadOrderArray(wParam, lParam, lv.columns.size(), lv.order))
            return FALSE;
        // The header gets the same order, so that its titles stay above their columns.
        if (lv.header != nullptr)
            SendMessageA(lv.header, HDM_SETORDERARRAY, wParam, lParam);
        Changed(hwnd);
        return TRUE;
    }
    case LVM_GETCOLUMNORDERARRAY:
        return WriteOrderArray(lv.order, wParam, lParam);
    case LVM_SETHOTITEM:
    {
        const int old = lv.hot;
        lv.hot = static_cast<int>(wParam);
        NotifyChange(hwnd, Change::State);
        return old;
    }
    case LVM_GETHOTITEM:
        return lv.hot;
    case LVM_GETSELECTIONMARK:
        return lv.mark;
    case LVM_SETSELECTIONMARK:
    {
        const int old = lv.mark;
        // Stored as given. The places that use the mark test it with Valid first, so an index out
        // of range acts as no mark.
        lv.mark = static_cast<int>(lParam);
        return old;
    }
    case LVM_SETHOVERTIME:
    {
        const DWORD old = lv.hoverTime;
        lv.hoverTime = static_cast<DWORD>(lParam);
        return old;
    }
    case LVM_GETHOVERTIME:
        return lv.hoverTime;
    case LVM_SETTOOLTIPS:
    {
        HWND old = lv.tooltips;
        lv.tooltips = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(lv.tooltips);
    case LVM_SETVIEW:
    {
        // Tile and later views have higher numbers and are refused.
        if (wParam > LV_VIEW_LIST)
            return -1;
        const DWORD style = StyleOf(hwnd);
        // The four accepted view numbers equal the LVS_ style values, so they go into the type
        // bits unchanged. Setting the style also sends WM_STYLECHANGED, which is why the state is
        // looked up again below.
        SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>((style & ~LVS_TYPEMASK) | static_cast<DWORD>(wParam)));
        if (ListView* now = StateOf<ListView>(hwnd))
            Layout(hwnd, *now);
        Changed(hwnd);
        return 1;
    }
    case LVM_GETVIEW:
        return ViewOf(hwnd);
    case CCM_SETUNICODEFORMAT:
    case CCM_GETUNICODEFORMAT:
        // The list works with ANSI text, so it reports no Unicode format and ignores a request for
        // one.
        return FALSE;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace

// The window procedure. RunProc provides the ListView that belongs to the window, and Handle does
// the work with it.
LRESULT CALLBACK ListViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunProc<ListView>(hwnd, msg, wParam, lParam,
                             [&](ListView& lv) { return Handle(hwnd, lv, msg, wParam, lParam); });
}

} // namespace win32ui::comctl
