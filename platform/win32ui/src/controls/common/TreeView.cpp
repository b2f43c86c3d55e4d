// The tree view: items in a hierarchy, each with a text (or one asked of
// the parent, TVN_GETDISPINFOA), images, the caller's data and a state.
// Selecting and expanding ask the parent first (TVN_SELCHANGING,
// TVN_ITEMEXPANDING: a non-zero answer refuses) and tell it afterwards;
// every deleted item is told (TVN_DELETEITEM), as at home. Rows are laid
// out on the fixed metrics in display order, one row per visible item.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/common/CommonSupport.h"

namespace win32ui::comctl
{
namespace
{

// Pixels each level shifts to the right until TVM_SETINDENT sets another width.
constexpr int kDefaultIndent = 19;
// Added on both sides of the text, so ZonesOf makes a label 4 pixels wider than its text.
constexpr int kLabelPad = 2;
constexpr int kCheckSize = 16;
constexpr int kChildrenAuto = INT_MIN; // cChildren never set: from the item's children
// Length of the buffer lent to the parent for one TVN_GETDISPINFOA text, its terminator included.
constexpr int kCallbackText = 1024;

// One item, or the hidden root that holds the top items. Nodes point to each other with plain
// pointers; Tree::nodes owns all but the root, so a Node* is good only until its item is deleted.
// Code that calls out to the parent keeps the handle instead and looks the node up again.
struct Node
{
    HTREEITEM handle = nullptr;
    Node* parent = nullptr; // the tree's root node for top items
    // Display order, not owned. A node has to leave this list before Erase frees it.
    std::vector<Node*> children;
    std::string text;
    // The text is the parent's: TextOf asks for it each time, until an answer with TVIF_DI_SETITEM
    // stores it and clears this flag.
    bool callback = false;
    int image = 0;
    int selectedImage = 0;
    // kChildrenAuto, I_CHILDRENCALLBACK (ask the parent) or the caller's own number. HasChildren
    // settles which applies, so an item can count as having children while the list above is still
    // empty.
    int childrenFlag = kChildrenAuto;
    // The TVIS_ bits. Bits 12 to 15 hold the state image index, which the check boxes use as 1 for
    // unchecked and 2 for checked.
    UINT state = 0;
    LPARAM param = 0;
    int integral = 1;
};

// Everything one control keeps. Top items hold the address of root as their parent, so a Tree with
// items in it must stay where it is in memory. The three Node pointers are either null or point
// into nodes; Erase clears them when their item goes.
struct Tree
{
    // Has a null handle and is not in nodes, so Find cannot return it and TVM_GETCOUNT does not
    // count it. Its own parent is null, which is how the upward walks know where to stop.
    Node root;
    std::unordered_map<HTREEITEM, std::unique_ptr<Node>> nodes;
    // The one selected item. TVIS_SELECTED is set on this node and no other, so the two have to
    // change together, as Select does.
    Node* caret = nullptr;
    Node* drop = nullptr;
    Node* insertMark = nullptr;
    int top = 0; // the first visible row
    int indent = kDefaultIndent;
    int itemHeight = -1; // -1: from the font
    // The caller's list: TVM_SETIMAGELIST hands the old one back, and the control does not destroy
    // it.
    HIMAGELIST normal = nullptr;
    HIMAGELIST state = nullptr;
    // The list EnableCheckBoxes makes for TVS_CHECKBOXES. It is the one image list the control
    // owns, and while the boxes are in use, state normally points to it too.
    HIMAGELIST ownState = nullptr;
    COLORREF bk = CLR_NONE;
    COLORREF text = CLR_NONE;
    COLORREF line = CLR_DEFAULT;
    COLORREF insertMarkColor = CLR_DEFAULT;
    HWND tooltips = nullptr;
    UINT scrollTime = 200;
    DWORD exStyle = 0;
    FontSlot font;
    // True while UpdateScroll runs, to stop it from entering itself through WM_SIZE.
    bool updatingScroll = false;
};

// Item handles are numbers of our own, never reused while the process runs.
std::atomic<std::uintptr_t> g_nextHandle{0x100000};

// Null for a null handle, for TVI_ROOT and for an item already deleted. Handles are not reused, so
// an old handle finds nothing rather than some newer item; this is what makes looking up again
// after a notification work.
Node* Find(Tree& t, HTREEITEM h)
{
    if (h == nullptr)
        return nullptr;
    auto it = t.nodes.find(h);
    return it == t.nodes.end() ? nullptr : it->second.get();
}

// The two ways a caller names the top level. Find knows neither, so code that accepts a parent
// handle has to test this first.
bool IsRootHandle(HTREEITEM h)
{
    return h == nullptr || h == TVI_ROOT;
}

// Row height in pixels: the height set by the caller, else the font height plus 3, raised to the
// taller of the image lists. A font of 13 gives 16; with 32 pixel images it becomes 32. Hit
// testing and VisibleCount divide by it, so it has to stay above zero.
int Height(const Tree& t)
{
    if (t.itemHeight > 0)
        return t.itemHeight;
    int h = t.font.metrics.height + 3;
    if (t.normal != nullptr)
        h = std::max<int>(h, ImageSize(t.normal).cy);
    if (t.state != nullptr)
        h = std::max<int>(h, ImageSize(t.state).cy);
    return h;
}

// Counts the ancestors below the hidden root: 0 for a top item, 1 for its child. The second test
// in the loop leaves the root out.
int Depth(const Node* n)
{
    int d = 0;
    for (const Node* p = n->parent; p != nullptr && p->parent != nullptr; p = p->parent)
        ++d;
    return d;
}

// The hidden root is skipped because it has no TVIS_EXPANDED bit; testing it would make every item
// look hidden.
bool AncestorsExpanded(const Node* n)
{
    for (const Node* p = n->parent; p != nullptr && p->parent != nullptr; p = p->parent)
        if ((p->state & TVIS_EXPANDED) == 0)
            return false;
    return true;
}

// An item counts as within itself, so DeleteItem also catches the case where the caret is the very
// item being deleted.
bool IsWithin(const Node* n, const Node* ancestor)
{
    for (const Node* p = n; p != nullptr; p = p->parent)
        if (p == ancestor)
            return true;
    return false;
}

// Parent first, then its subtree if expanded. With A expanded over B and C, followed by D, the
// rows are A, B, C, D; with A collapsed they are A, D.
void Visible(const Node& parent, std::vector<Node*>& out)
{
    for (Node* child : parent.children)
    {
        out.push_back(child);
        if ((child->state & TVIS_EXPANDED) != 0)
            Visible(*child, out);
    }
}

// Built afresh from the expanded bits on each call, so there is no cached row list to keep in
// step. The pointers are good only until the tree changes.
std::vector<Node*> VisibleRows(Tree& t)
{
    std::vector<Node*> rows;
    Visible(t.root, rows);
    return rows;
}

// The index counts from the first row of the tree, not from the scrolled top. It is -1 when a
// collapsed ancestor hides the item; that test comes first and spares building the row list.
int RowOf(Tree& t, const Node* n)
{
    if (!AncestorsExpanded(n))
        return -1;
    const std::vector<Node*> rows = VisibleRows(t);
    auto it = std::find(rows.begin(), rows.end(), n);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

// Whole rows only: a client height of 100 with rows of 16 gives 6. It can be 0 in a very low
// window, so code that pages or scrolls by it raises it to at least 1.
int VisibleCount(HWND hwnd, const Tree& t)
{
    return std::max(0, ClientSize(hwnd).cy / Height(t));
}

// Carries the handle, state and data but no text. A null node gives an empty entry, whose mask
// NotifyTree then clears to show that the side is unused.
void Fill(TVITEMA& item, const Node* n)
{
    item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    item.hItem = n != nullptr ? n->handle : nullptr;
    item.state = n != nullptr ? n->state : 0;
    item.stateMask = 0xFFFF;
    item.lParam = n != nullptr ? n->param : 0;
}

// Returns the parent's answer, which counts for the two asking codes. The parent may insert,
// delete or even destroy the window before this returns, so callers must fetch the Tree and look
// up their nodes again afterwards.
LRESULT NotifyTree(HWND hwnd, UINT code, UINT action, const Node* oldItem, const Node* newItem)
{
    NMTREEVIEWA nm{};
    nm.action = action;
    Fill(nm.itemOld, oldItem);
    Fill(nm.itemNew, newItem);
    if (oldItem == nullptr)
        nm.itemOld.mask = 0;
    if (newItem == nullptr)
        nm.itemNew.mask = 0;
    return SendNotify(hwnd, code, &nm.hdr);
}

// Brings top back into range and then sets the scroll bar from it. With 10 rows and 4 in view, top
// can be at most 6; with 3 rows and none fitting, at most 2. A tree with TVS_NOSCROLL is left
// alone.
void UpdateScroll(HWND hwnd, Tree& t)
{
    if (t.updatingScroll || (StyleOf(hwnd) & TVS_NOSCROLL) != 0)
        return;
    // SetScrollInfo can show or hide the bar, which resizes the client area and sends WM_SIZE;
    // that leads through Changed back to here. The flag ends the circle.
    t.updatingScroll = true;
    const int rows = static_cast<int>(VisibleRows(t).size());
    const int per = VisibleCount(hwnd, t);
    t.top = std::clamp(t.top, 0, std::max(0, rows - std::max(1, per)));
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // nMax is the last row's index, not the count, as scroll ranges include both ends.
    si.nMax = std::max(0, rows - 1);
    si.nPage = static_cast<UINT>(per);
    si.nPos = t.top;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    // The Tree is fetched again since the call above may have run other handlers.
    if (Tree* now = StateOf<Tree>(hwnd))
        now->updatingScroll = false;
}

// To be called after anything that alters the rows, their height or top. Changes that only affect
// how a row looks can call NotifyChange alone, since the scroll range stays the same.
void Changed(HWND hwnd)
{
    if (Tree* t = StateOf<Tree>(hwnd))
        UpdateScroll(hwnd, *t);
    NotifyChange(hwnd, Change::State);
}

// Asks the parent for the text of a callback item. Takes a handle, because the node may be gone
// when the answer comes; the text is still returned then.
std::string DispText(HWND hwnd, HTREEITEM h)
{
    Tree* t = StateOf<Tree>(hwnd);
    Node* n = t != nullptr ? Find(*t, h) : nullptr;
    if (n == nullptr)
        return {};
    std::vector<char> buffer(kCallbackText, '\0');
    NMTVDISPINFOA di{};
    di.item.mask = TVIF_TEXT;
    di.item.hItem = h;
    di.item.state = n->state;
    di.item.lParam = n->param;
    di.item.pszText = buffer.data();
    di.item.cchTextMax = kCallbackText;
    SendNotify(hwnd, TVN_GETDISPINFOA, &di.hdr);
    // The parent may fill the buffer or point pszText at a string of its own, so both go into
    // reading the answer. It is copied before anything else can change that string.
    const std::string text = AnsweredText(di.item.pszText, buffer);
    // The parent asks for the answer to be kept: from here on the item has a plain text and TextOf
    // stops asking.
    if ((di.item.mask & TVIF_DI_SETITEM) != 0)
    {
        t = StateOf<Tree>(hwnd);
        if (Node* now = t != nullptr ? Find(*t, h) : nullptr)
        {
            now->text = text;
            now->callback = false;
        }
    }
    return text;
}

// The mask must be exactly one of the three flags below, as the switch compares the whole value; a
// combination would give 0. Unlike the text, the answer is not stored, so a callback image or
// child count is asked for each time it is needed.
int DispInt(HWND hwnd, HTREEITEM h, UINT mask)
{
    Tree* t = StateOf<Tree>(hwnd);
    Node* n = t != nullptr ? Find(*t, h) : nullptr;
    if (n == nullptr)
        return 0;
    NMTVDISPINFOA di{};
    di.item.mask = mask;
    di.item.hItem = h;
    di.item.state = n->state;
    di.item.lParam = n->param;
    SendNotify(hwnd, TVN_GETDISPINFOA, &di.hdr);
    switch (mask)
    {
    case TVIF_IMAGE:
        return di.item.iImage;
    case TVIF_SELECTEDIMAGE:
        return di.item.iSelectedImage;
    case TVIF_CHILDREN:
        return di.item.cChildren;
    default:
        return 0;
    }
}

std::string TextOf(HWND hwnd, Node* n)
{
    return n->callback ? DispText(hwnd, n->handle) : n->text;
}

// For I_CHILDRENCALLBACK this sends a notification, so the caller has to look n up again before
// using it further. A positive number from the caller wins over the real list, which lets an item
// show a button before its children are inserted.
bool HasChildren(HWND hwnd, Node* n)
{
    if (n->childrenFlag == kChildrenAuto)
        return !n->children.empty();
    if (n->childrenFlag == I_CHILDRENCALLBACK)
        return DispInt(hwnd, n->handle, TVIF_CHILDREN) > 0;
    return n->childrenFlag > 0;
}

// The parts of one row in client coordinates, from left to right. A part that does not apply has
// no width, so it takes no space and the next one starts at the same x.
struct Zones
{
    RECT row;
    RECT button;
    RECT state;
    RECT icon;
    RECT label;
};

// With buttons and lines at the root, an indent of 19, 16 pixel state images and 16 pixel icons, a
// top item has its button at 0 to 19, the state image to 35, the icon to 51 and the label from
// there. Row 5 with top at 2 and a height of 16 starts at y 48.
Zones ZonesOf(HWND hwnd, Tree& t, Node* n, int row)
{
    const DWORD style = StyleOf(hwnd);
    const int h = Height(t);
    const int y = (row - t.top) * h;
    int level = Depth(n);
    // Lines or buttons at the root need a column of their own, so all items move one level to the
    // right.
    if ((style & TVS_LINESATROOT) != 0 && (style & (TVS_HASLINES | TVS_HASBUTTONS)) != 0)
        ++level;
    Zones z{};
    z.row = RECT{0, y, ClientSize(hwnd).cx, y + h};
    int x = level * t.indent;
    // At level 0 there is no column to the left for a button, so it gets an empty rectangle at x.
    z.button = level > 0 ? RECT{x - t.indent, y, x, y + h} : RECT{x, y, x, y + h};
    const int stateW = t.state != nullptr ? ImageSize(t.state).cx : 0;
    z.state = RECT{x, y, x + stateW, y + h};
    x += stateW;
    const int iconW = t.normal != nullptr ? ImageSize(t.normal).cx : 0;
    z.icon = RECT{x, y, x + iconW, y + h};
    x += iconW;
    Tree* now = StateOf<Tree>(hwnd);
    const std::string text = now != nullptr ? TextOf(hwnd, n) : std::string();
    z.label = RECT{x, y, x + TextWidthOf(t.font, text) + 2 * kLabelPad, y + h};
    return z;
}

// Fills in the flags and the item for a point. Outside the client area the flags can combine, such
// as TVHT_ABOVE with TVHT_TOLEFT, and there is no item. Inside, one flag is set, taken from the
// row's zones.
HTREEITEM HitTest(HWND hwnd, Tree& t, TVHITTESTINFO& hit)
{
    const SIZE client = ClientSize(hwnd);
    const POINT pt = hit.pt;
    hit.flags = 0;
    hit.hItem = nullptr;
    if (pt.y < 0)
        hit.flags |= TVHT_ABOVE;
    if (pt.y >= client.cy)
        hit.flags |= TVHT_BELOW;
    if (pt.x < 0)
        hit.flags |= TVHT_TOLEFT;
    if (pt.x >= client.cx)
        hit.flags |= TVHT_TORIGHT;
    if (hit.flags != 0)
        return nullptr;
    const std::vector<Node*> rows = VisibleRows(t);
    // With top at 2, rows of 16 and y at 50, the row is 2 + 3 = 5.
    const int row = t.top + pt.y / Height(t);
    if (row < 0 || row >= static_cast<int>(rows.size()))
    {
        hit.flags = TVHT_NOWHERE;
        return nullptr;
    }
    Node* n = rows[static_cast<std::size_t>(row)];
    // Measuring a callback label asks the parent, who may delete the item meanwhile. The handle is
    // kept so the item can be looked up again; if it has gone, the point counts as nowhere.
    const HTREEITEM handle = n->handle;
    const Zones z = ZonesOf(hwnd, t, n, row);
    Tree* now = StateOf<Tree>(hwnd);
    n = now != nullptr ? Find(*now, handle) : nullptr;
    if (n == nullptr)
    {
        hit.flags = TVHT_NOWHERE;
        return nullptr;
    }
    // The zones are tested from left to right, so what remains at the end lies to the right of the
    // label. A button column without a button counts as indent.
    if (pt.x < z.button.left)
        hit.flags = TVHT_ONITEMINDENT;
    else if (pt.x < z.button.right)
        hit.flags =
            (StyleOf(hwnd) & TVS_HASBUTTONS) != 0 && HasChildren(hwnd, n) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    else if (InRect(z.state, pt))
        hit.flags = TVHT_ONITEMSTATEICON;
    else if (InRect(z.icon, pt))
        hit.flags = TVHT_ONITEMICON;
    else if (InRect(z.label, pt))
        hit.flags = TVHT_ONITEMLABEL;
    else
        hit.flags = TVHT_ONITEMRIGHT;
    hit.hItem = handle;
    return handle;
}

// Declared ahead because the functions call in a circle: EnsureVisible expands the parents, and
// Expand can move the caret, for which Select calls EnsureVisible.
bool Expand(HWND hwnd, HTREEITEM h, UINT code, bool byUser);

// Makes an item's row visible: its parents expanded, the rows scrolled.
// True when it only scrolled.
bool EnsureVisible(HWND hwnd, HTREEITEM h)
{
    Tree* t = StateOf<Tree>(hwnd);
    Node* n = t != nullptr ? Find(*t, h) : nullptr;
    if (n == nullptr)
        return false;
    std::vector<HTREEITEM> parents;
    for (Node* p = n->parent; p != nullptr && p->parent != nullptr; p = p->parent)
        if ((p->state & TVIS_EXPANDED) == 0)
            parents.push_back(p->handle);
    // The parents were gathered from the inside out and are expanded from the outside in. Each one
    // may ask the parent window, which can refuse or change the tree, so handles are kept and the
    // item is looked up again after the loop.
    for (auto it = parents.rbegin(); it != parents.rend(); ++it)
        Expand(hwnd, *it, TVE_EXPAND, false);
    t = StateOf<Tree>(hwnd);
    n = t != nullptr ? Find(*t, h) : nullptr;
    if (n == nullptr)
        return false;
    const int row = RowOf(*t, n);
    // Still hidden, as when an expansion was refused.
    if (row < 0)
        return false;
    const int per = std::max(1, VisibleCount(hwnd, *t));
    bool scrolled = false;
    if (row < t->top)
    {
        t->top = row;
        scrolled = true;
    }
    else if (row >= t->top + per)
    {
        // Scrolls just far enough to make the row the last whole one: with 5 rows in view and top
        // at 0, row 7 sets top to 3, which shows rows 3 to 7.
        t->top = row - per + 1;
        scrolled = true;
    }
    Changed(hwnd);
    return scrolled && parents.empty();
}

// The caret moves to h (null: nothing selected): asked, done, told.
bool Select(HWND hwnd, HTREEITEM h, UINT action)
{
    Tree* t = StateOf<Tree>(hwnd);
    if (t == nullptr)
        return false;
    Node* n = Find(*t, h);
    if (h != nullptr && n == nullptr)
        return false;
    Node* old = t->caret;
    // Selecting the current caret again succeeds without any notification.
    if (n == old)
        return true;
    // The old item may be deleted while the parent is being asked, so its handle is kept and the
    // pointer looked up again below.
    const HTREEITEM oldHandle = old != nullptr ? old->handle : nullptr;
    if (NotifyTree(hwnd, TVN_SELCHANGINGA, action, old, n) != 0)
        return false;
    t = StateOf<Tree>(hwnd);
    if (t == nullptr)
        return false;
    n = Find(*t, h);
    if (h != nullptr && n == nullptr)
        return false;
    old = Find(*t, oldHandle);
    // Uses the caret as it is now, not old: the parent may have moved it while answering, and the
    // bit has to come off the item that really has it.
    if (t->caret != nullptr)
        t->caret->state &= ~TVIS_SELECTED;
    t->caret = n;
    if (n != nullptr)
        n->state |= TVIS_SELECTED;
    if (n != nullptr)
    {
        // Runs after the caret is set and may expand parents, which notifies again. Both items are
        // therefore looked up once more before the parent is told.
        EnsureVisible(hwnd, h);
        t = StateOf<Tree>(hwnd);
        if (t == nullptr)
            return false;
        n = Find(*t, h);
        old = Find(*t, oldHandle);
    }
    Changed(hwnd);
    NotifyTree(hwnd, TVN_SELCHANGEDA, action, old, n);
    return true;
}

// Declared ahead for Expand, which removes the children on TVE_COLLAPSERESET.
void RemoveSubtree(HWND hwnd, HTREEITEM h);

// Expands or collapses: a person's change always asks and tells; one by
// message does so only until the item has been expanded once, as at home.
bool Expand(HWND hwnd, HTREEITEM h, UINT code, bool byUser)
{
    Tree* t = StateOf<Tree>(hwnd);
    Node* n = t != nullptr ? Find(*t, h) : nullptr;
    if (n == nullptr)
        return false;
    const UINT action = code & TVE_ACTIONMASK;
    bool expand;
    if (action == TVE_EXPAND)
        expand = true;
    else if (action == TVE_COLLAPSE)
        expand = false;
    else if (action == TVE_TOGGLE)
        expand = (n->state & TVIS_EXPANDED) == 0;
    else
        return false;
    const bool expanded = (n->state & TVIS_EXPANDED) != 0;
    // Nothing to do if the item is already in the wanted state, except for TVE_COLLAPSERESET,
    // which also has to drop the children of an item that is already collapsed.
    if (expand == expanded && (code & TVE_COLLAPSERESET) == 0)
        return false;
    if (expand && !HasChildren(hwnd, n))
        return false;
    // HasChildren may have asked the parent, so the item is looked up again.
    t = StateOf<Tree>(hwnd);
    n = t != nullptr ? Find(*t, h) : nullptr;
    if (n == nullptr)
        return false;
    const UINT notice = expand ? TVE_EXPAND : TVE_COLLAPSE;
    // Worked out before the state changes: the first expansion sets TVIS_EXPANDEDONCE, and testing
    // it later would lose the second notice, TVN_ITEMEXPANDEDA.
    const bool notify = byUser || (n->state & TVIS_EXPANDEDONCE) == 0;
    if (notify)
    {
        // The parent can insert the children while answering this, as the row list is only built
        // afterwards.
        if (NotifyTree(hwnd, TVN_ITEMEXPANDINGA, notice, nullptr, n) != 0)
            return false;
        t = StateOf<Tree>(hwnd);
        n = t != nullptr ? Find(*t, h) : nullptr;
        if (n == nullptr)
            return false;
    }
    if (expand)
        n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else
    {
        n->state &= ~TVIS_EXPANDED;
        if ((code & TVE_COLLAPSERESET) != 0)
        {
            // The item now counts as not yet expanded, so the next expansion by message asks the
            // parent again and the children can be inserted anew.
            n->state &= ~TVIS_EXPANDEDONCE;
            // RemoveSubtree takes entries out of n->children, so the loop runs over a copy of the
            // handles.
            std::vector<HTREEITEM> children;
            for (Node* child : n->children)
                children.push_back(child->handle);
            for (HTREEITEM child : children)
                RemoveSubtree(hwnd, child);
        }
    }
    Changed(hwnd);
    if (notify)
    {
        t = StateOf<Tree>(hwnd);
        n = t != nullptr ? Find(*t, h) : nullptr;
        if (n != nullptr)
            NotifyTree(hwnd, TVN_ITEMEXPANDEDA, notice, nullptr, n);
    }
    // A collapsed caret moves up to the collapsed item.
    t = StateOf<Tree>(hwnd);
    n = t != nullptr ? Find(*t, h) : nullptr;
    // Collapsing hides the rows below, and a caret there would have no row. Select asks the parent
    // as usual, so the move can be refused. After TVE_COLLAPSERESET a caret among the children is
    // already null and nothing moves.
    if (!expand && n != nullptr && t->caret != nullptr && t->caret != n && IsWithin(t->caret, n))
        Select(hwnd, h, TVC_UNKNOWN);
    return true;
}

// Children before their parent: for A with B and C, where B holds D, the order is D, B, C, A. The
// parent window thus hears of an item while the ones above it still exist.
void Collect(const Node* n, std::vector<HTREEITEM>& out)
{
    for (const Node* child : n->children)
        Collect(child, out);
    out.push_back(n->handle);
}

// Frees n and all below it. The caller must already have taken n out of its parent's children, or
// that list would keep a pointer to freed memory.
void Erase(Tree& t, Node* n)
{
    for (Node* child : n->children)
        Erase(t, child);
    n->children.clear();
    // These three pointers do not own the node, so they are cleared before it is freed.
    if (t.caret == n)
        t.caret = nullptr;
    if (t.drop == n)
        t.drop = nullptr;
    if (t.insertMark == n)
        t.insertMark = nullptr;
    t.nodes.erase(n->handle);
}

// Tells the parent about every item of the subtree (children first), then
// takes it out of the tree.
void RemoveSubtree(HWND hwnd, HTREEITEM h)
{
    Tree* t = StateOf<Tree>(hwnd);
    Node* n = t != nullptr ? Find(*t, h) : nullptr;
    if (n == nullptr)
        return;
    std::vector<HTREEITEM> order;
    // The handles are listed before the first notification, since the parent may delete items
    // while being told. One that has gone by its turn is skipped.
    Collect(n, order);
    for (HTREEITEM item : order)
    {
        t = StateOf<Tree>(hwnd);
        Node* gone = t != nullptr ? Find(*t, item) : nullptr;
        if (gone == nullptr)
            continue;
        NMTREEVIEWA nm{};
        nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
        nm.itemOld.hItem = item;
        nm.itemOld.lParam = gone->param;
        SendNotify(hwnd, TVN_DELETEITEMA, &nm.hdr);
    }
    t = StateOf<Tree>(hwnd);
    n = t != nullptr ? Find(*t, h) : nullptr;
    if (n == nullptr)
        return;
    // The subtree is cut off from its parent first and freed afterwards. Changed is not called
    // here, so a caller removing many items updates the scroll bar once at the end.
    Node* parent = n->parent;
    parent->children.erase(std::remove(parent->children.begin(), parent->children.end(), n), parent->children.end());
    Erase(*t, n);
}

// Null and TVI_ROOT both empty the whole tree. WM_DESTROY uses this to have each remaining item
// reported. For a single item, the new selection is chosen beforehand, while its neighbours can
// still be found.
LRESULT DeleteItem(HWND hwnd, HTREEITEM h)
{
    Tree* t = StateOf<Tree>(hwnd);
    if (t == nullptr)
        return FALSE;
    if (IsRootHandle(h))
    {
        std::vector<HTREEITEM> top;
        for (Node* child : t->root.children)
            top.push_back(child->handle);
        for (HTREEITEM item : top)
            RemoveSubtree(hwnd, item);
        if (Tree* now = StateOf<Tree>(hwnd))
        {
            now->caret = nullptr;
            now->top = 0;
        }
        Changed(hwnd);
        return TRUE;
    }
    Node* n = Find(*t, h);
    if (n == nullptr)
        return FALSE;
    // Where the selection goes when it is deleted: the next sibling, else
    // the parent, else the previous sibling.
    HTREEITEM next = nullptr;
    // With siblings A, B, C under P: deleting B picks C and deleting C picks P. If they are top
    // items, deleting C picks B, since the hidden root cannot be selected.
    if (t->caret != nullptr && IsWithin(t->caret, n))
    {
        const auto& siblings = n->parent->children;
        auto it = std::find(siblings.begin(), siblings.end(), n);
        if (it + 1 != siblings.end())
            next = (*(it + 1))->handle;
        else if (n->parent->parent != nullptr)
            next = n->parent->handle;
        else if (it != siblings.begin())
            next = (*(it - 1))->handle;
    }
    RemoveSubtree(hwnd, h);
    t = StateOf<Tree>(hwnd);
    if (t == nullptr)
        return TRUE;
    Changed(hwnd);
    // Erase has cleared the caret. If it is set again by now, the parent chose a selection while
    // being told, and that one stays.
    if (t->caret == nullptr && next != nullptr && Find(*t, next) != nullptr)
        Select(hwnd, next, TVC_UNKNOWN);
    return TRUE;
}

// Takes over only the fields named in the mask, for both inserting and changing an item. ex is
// given only with TVIF_INTEGRAL, because a caller without that flag may have passed the shorter
// structure, which has no iIntegral.
void CopyIn(HWND hwnd, Node& n, const TVITEMA& in, bool inserting, const TVITEMEXA* ex)
{
    if ((in.mask & TVIF_TEXT) != 0)
    {
        n.callback = in.pszText == LPSTR_TEXTCALLBACKA;
        n.text = n.callback ? std::string() : TextArg(in.pszText);
    }
    if ((in.mask & TVIF_IMAGE) != 0)
        n.image = in.iImage;
    if ((in.mask & TVIF_SELECTEDIMAGE) != 0)
        n.selectedImage = in.iSelectedImage;
    if ((in.mask & TVIF_PARAM) != 0)
        n.param = in.lParam;
    if ((in.mask & TVIF_CHILDREN) != 0)
        n.childrenFlag = in.cChildren;
    if ((in.mask & TVIF_INTEGRAL) != 0 && ex != nullptr)
        n.integral = std::max(1, ex->iIntegral);
    if ((in.mask & TVIF_STATE) != 0)
    {
        // The caret is the control's: TVIS_SELECTED follows it.
        const UINT mask = in.stateMask & ~TVIS_SELECTED;
        // Bits outside the mask keep their value. A state of 0x22 (expanded and selected) set to 0
        // with the mask 0xFFFF becomes 0x02: the expanded bit goes and the selected one stays.
        n.state = (n.state & ~mask) | (in.state & mask);
    }
    // With check boxes a new item starts out unchecked, unless the caller gave it a state image.
    if (inserting && (StyleOf(hwnd) & TVS_CHECKBOXES) != 0 && (n.state & TVIS_STATEIMAGEMASK) == 0)
        n.state |= INDEXTOSTATEIMAGEMASK(1);
}

// Returns the new handle, or 0 when there is no such parent. The node is filled in completely
// before it joins the tree, and Changed runs once it is in both its parent's list and nodes.
LRESULT InsertItem(HWND hwnd, Tree& t, const TVINSERTSTRUCTA* ins)
{
    if (ins == nullptr)
        return 0;
    Node* parent = IsRootHandle(ins->hParent) ? &t.root : Find(t, ins->hParent);
    if (parent == nullptr)
        return 0;
    auto node = std::make_unique<Node>();
    node->handle = reinterpret_cast<HTREEITEM>(g_nextHandle.fetch_add(1));
    node->parent = parent;
    CopyIn(hwnd, *node, ins->item, true, (ins->item.mask & TVIF_INTEGRAL) != 0 ? &ins->itemex : nullptr);
    Node* n = node.get();
    auto& siblings = parent->children;
    const HTREEITEM after = ins->hInsertAfter;
    std::size_t at = siblings.size();
    if (after == TVI_FIRST)
        at = 0;
    else if (after == TVI_SORT)
    {
        // The new item goes before the first sibling with a greater text: "Banana" between "apple"
        // and "cherry" gets position 1. Equal texts put it after the ones already there. Callback
        // siblings are passed over without asking for their text, and a callback item itself is
        // appended.
        if (!n->callback)
        {
            at = 0;
            while (at < siblings.size() && (siblings[at]->callback || CompareNoCase(siblings[at]->text, n->text) <= 0))
                ++at;
        }
    }
    else if (after != TVI_LAST && after != nullptr)
    {
        // After a sibling; one that is no child of the parent appends.
        for (std::size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i]->handle == after)
                at = i + 1;
    }
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), n);
    const HTREEITEM handle = n->handle;
    // Ownership moves into the map; the node keeps its address, so the pointer already placed
    // among the siblings stays good.
    t.nodes.emplace(handle, std::move(node));
    Changed(hwnd);
    return reinterpret_cast<LRESULT>(handle);
}

// Fills in what the mask asks for. Text, images and child count may come from the parent; the
// plain fields are read last, after a final lookup. FALSE means the item is unknown or was deleted
// along the way, when some fields may already be filled.
LRESULT GetItem(HWND hwnd, TVITEMA* out)
{
    Tree* t = StateOf<Tree>(hwnd);
    Node* n = (t != nullptr && out != nullptr) ? Find(*t, out->hItem) : nullptr;
    if (n == nullptr)
        return FALSE;
    const HTREEITEM h = out->hItem;
    if ((out->mask & TVIF_TEXT) != 0)
        CopyOut(TextOf(hwnd, n), out->pszText, out->cchTextMax);
    t = StateOf<Tree>(hwnd);
    n = t != nullptr ? Find(*t, h) : nullptr;
    if (n == nullptr)
        return FALSE;
    if ((out->mask & TVIF_IMAGE) != 0)
        out->iImage = n->image == I_IMAGECALLBACK ? DispInt(hwnd, h, TVIF_IMAGE) : n->image;
    if ((out->mask & TVIF_SELECTEDIMAGE) != 0)
        out->iSelectedImage =
            n->selectedImage == I_IMAGECALLBACK ? DispInt(hwnd, h, TVIF_SELECTEDIMAGE) : n->selectedImage;
    if ((out->mask & TVIF_CHILDREN) != 0)
        out->cChildren =
            n->childrenFlag == kChildrenAuto
                ? (n->children.empty() ? 0 : 1)
                : (n->childrenFlag == I_CHILDRENCALLBACK ? DispInt(hwnd, h, TVIF_CHILDREN) : n->childrenFlag);
    t = StateOf<Tree>(hwnd);
    n = t != nullptr ? Find(*t, h) : nullptr;
    if (n == nullptr)
        return FALSE;
    if ((out->mask & TVIF_PARAM) != 0)
        out->lParam = n->param;
    if ((out->mask & TVIF_STATE) != 0)
        out->state = n->state & out->stateMask;
    // The flag is the caller's word that the structure is the longer one; without it, writing here
    // would go past its end.
    if ((out->mask & TVIF_INTEGRAL) != 0)
        reinterpret_cast<TVITEMEXA*>(out)->iIntegral = n->integral;
    return TRUE;
}

// The list to work on for a parent handle, the top level included. Null for an unknown item, which
// is not the same as an empty list.
std::vector<Node*>* ChildrenOf(Tree& t, HTREEITEM h)
{
    if (IsRootHandle(h))
        return &t.root.children;
    Node* n = Find(t, h);
    return n != nullptr ? &n->children : nullptr;
}

// Sorts the children of h by less over their handles; the order is
// worked out before anything moves.
template <class Less>
bool SortChildren(HWND hwnd, HTREEITEM h, Less less)
{
    Tree* t = StateOf<Tree>(hwnd);
    std::vector<Node*>* children = t != nullptr ? ChildrenOf(*t, h) : nullptr;
    if (children == nullptr)
        return false;
    std::vector<HTREEITEM> order;
    for (Node* child : *children)
        order.push_back(child->handle);
    // less may run the caller's code, which can change the tree. Handles are sorted for that
    // reason, and the list is fetched again afterwards.
    MergeSort(order, less);
    t = StateOf<Tree>(hwnd);
    children = t != nullptr ? ChildrenOf(*t, h) : nullptr;
    // The same size here, and each handle found among the children below, together mean that the
    // new order holds exactly the current children, so no item is lost or doubled.
    if (children == nullptr || children->size() != order.size())
        return false;
    std::vector<Node*> sorted;
    for (HTREEITEM item : order)
    {
        Node* n = Find(*t, item);
        if (n == nullptr || std::find(children->begin(), children->end(), n) == children->end())
            return false; // the callback changed the tree: leave it as it is now
        sorted.push_back(n);
    }
    *children = sorted;
    Changed(hwnd);
    return true;
}

// Sorts by text without regard to case. All texts are fetched first, so each callback item is
// asked once and no notification is sent while comparing.
bool SortByText(HWND hwnd, HTREEITEM h, bool recurse)
{
    Tree* t = StateOf<Tree>(hwnd);
    std::vector<Node*>* children = t != nullptr ? ChildrenOf(*t, h) : nullptr;
    if (children == nullptr)
        return false;
    std::unordered_map<HTREEITEM, std::string> texts;
    std::vector<HTREEITEM> handles;
    for (Node* child : *children)
        handles.push_back(child->handle);
    for (HTREEITEM item : handles)
    {
        t = StateOf<Tree>(hwnd);
        Node* n = t != nullptr ? Find(*t, item) : nullptr;
        if (n != nullptr)
            texts[item] = TextOf(hwnd, n);
    }
    const bool ok =
        SortChildren(hwnd, h, [&](HTREEITEM a, HTREEITEM b) { return CompareNoCase(texts[a], texts[b]) < 0; });
    // Deeper levels are sorted only if this one was. Their results are not passed up: the return
    // value speaks for this level alone.
    if (ok && recurse)
        for (HTREEITEM item : handles)
            SortByText(hwnd, item, true);
    return ok;
}

void ToggleCheck(HWND hwnd, HTREEITEM h)
{
    Tree* t = StateOf<Tree>(hwnd);
    Node* n = t != nullptr ? Find(*t, h) : nullptr;
    if (n == nullptr)
        return;
    // Unchecked and checked trade places; other state images stay.
    const UINT current = (n->state & TVIS_STATEIMAGEMASK) >> 12;
    // 1 becomes 2, and 2 or 0 becomes 1: a state of 0x1020 turns into 0x2020, with the expanded
    // bit kept. An index of 3 or more is written back unchanged.
    const UINT next = current == 1 ? 2 : (current == 2 || current == 0 ? 1 : current);
    n->state = (n->state & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(next);
    NotifyChange(hwnd, Change::State);
}

// Switches the state images of TVS_CHECKBOXES on or off, at creation and whenever the style
// changes. Index 0 means no image, so three images cover none, unchecked and checked. ZonesOf then
// leaves 16 pixels for the box.
void EnableCheckBoxes(HWND hwnd, Tree& t, bool on)
{
    if (on)
    {
        if (t.ownState == nullptr)
        {
            t.ownState = ImageList_Create(kCheckSize, kCheckSize, ILC_COLOR32 | ILC_MASK, 3, 0);
            ImageList_SetImageCount(t.ownState, 3);
        }
        t.state = t.ownState;
        // Items that already have a state image keep it, so check marks last when the style is
        // taken off and put on again.
        for (auto& [handle, node] : t.nodes)
            if ((node->state & TVIS_STATEIMAGEMASK) == 0)
                node->state |= INDEXTOSTATEIMAGEMASK(1);
    }
    else if (t.ownState != nullptr)
    {
        // A list the caller has set in the meantime is not ours and stays in use. The pointer is
        // cleared before the list is destroyed.
        if (t.state == t.ownState)
            t.state = nullptr;
        ImageList_Destroy(t.ownState);
        t.ownState = nullptr;
    }
    Changed(hwnd);
}

// Works in two steps: first the codes that need no item, or accept the root, then those that need
// an existing one. Nothing is sent to the parent, so the node pointers stay good throughout.
HTREEITEM NextItem(Tree& t, UINT code, HTREEITEM h)
{
    auto handle = [](const Node* n) { return n != nullptr ? n->handle : nullptr; };
    Node* n = Find(t, h);
    switch (code)
    {
    case TVGN_ROOT:
        return t.root.children.empty() ? nullptr : t.root.children.front()->handle;
    case TVGN_CARET:
        return handle(t.caret);
    case TVGN_DROPHILITE:
        return handle(t.drop);
    case TVGN_FIRSTVISIBLE:
    {
        const std::vector<Node*> rows = VisibleRows(t);
        return t.top < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(t.top)]->handle : nullptr;
    }
    // The last row of the expanded tree, even if it is scrolled out of view.
    case TVGN_LASTVISIBLE:
    {
        const std::vector<Node*> rows = VisibleRows(t);
        return rows.empty() ? nullptr : rows.back()->handle;
    }
    case TVGN_CHILD:
    {
        const std::vector<Node*>* children = IsRootHandle(h) ? &t.root.children : (n ? &n->children : nullptr);
        return children != nullptr && !children->empty() ? children->front()->handle : nullptr;
    }
    default:
        break;
    }
    if (n == nullptr)
        return nullptr;
    switch (code)
    {
    case TVGN_NEXT:
    case TVGN_PREVIOUS:
    {
        const auto& siblings = n->parent->children;
        // A node is in its parent's list for as long as it exists, so this search finds it and it
        // + 1 is valid.
        auto it = std::find(siblings.begin(), siblings.end(), n);
        if (code == TVGN_NEXT)
            return it + 1 != siblings.end() ? (*(it + 1))->handle : nullptr;
        return it != siblings.begin() ? (*(it - 1))->handle : nullptr;
    }
    case TVGN_PARENT:
        // The hidden root is not given away: a top item has no parent to report.
        return n->parent != &t.root ? n->parent->handle : nullptr;
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE:
    {
        // Goes by the rows of the expanded tree, whatever the scroll position. An item under a
        // collapsed parent has no row and gives null.
        const std::vector<Node*> rows = VisibleRows(t);
        auto it = std::find(rows.begin(), rows.end(), n);
        if (it == rows.end())
            return nullptr;
        if (code == TVGN_NEXTVISIBLE)
            return it + 1 != rows.end() ? (*(it + 1))->handle : nullptr;
        return it != rows.begin() ? (*(it - 1))->handle : nullptr;
    }
    case TVGN_NEXTSELECTED:
        return nullptr;
    default:
        return nullptr;
    }
}

// For the * key. Each item is expanded as a person's action, so the parent is asked every time.
// The children are visited even if one expansion was refused, and the handles are copied because
// each call can change the tree.
void ExpandAll(HWND hwnd, HTREEITEM h)
{
    Expand(hwnd, h, TVE_EXPAND, true);
    Tree* t = StateOf<Tree>(hwnd);
    Node* n = t != nullptr ? Find(*t, h) : nullptr;
    if (n == nullptr)
        return;
    std::vector<HTREEITEM> children;
    for (Node* child : n->children)
        children.push_back(child->handle);
    for (HTREEITEM child : children)
        ExpandAll(hwnd, child);
}

// The parent hears of the key first; the tree is read only after that, since the parent may have
// changed it. The row list is used to pick a target before Select runs, not after it.
LRESULT KeyDownMsg(HWND hwnd, WPARAM vk, LPARAM lParam)
{
    NMTVKEYDOWN nm{};
    nm.wVKey = static_cast<WORD>(vk);
    SendNotify(hwnd, TVN_KEYDOWN, &nm.hdr);
    Tree* t = StateOf<Tree>(hwnd);
    if (t == nullptr)
        return 0;
    const std::vector<Node*> rows = VisibleRows(*t);
    if (rows.empty())
        return 0;
    Node* caret = t->caret;
    const HTREEITEM h = caret != nullptr ? caret->handle : nullptr;
    // -1 with no caret, and also when the caret lies under a collapsed parent. Up and Down then
    // start at the first row.
    int row = caret != nullptr ? RowOf(*t, caret) : -1;
    // Clamps the target to the rows there are. With 10 rows, 5 in view and the caret on row 3,
    // Page Up aims at -2 and gets 0, while Page Down gets 8. Up on the first row selects it again,
    // which changes nothing.
    auto rowHandle = [&](int r)
    { return rows[static_cast<std::size_t>(std::clamp(r, 0, static_cast<int>(rows.size()) - 1))]->handle; };
    const int per = std::max(1, VisibleCount(hwnd, *t));
    switch (vk)
    {
    case VK_UP:
        Select(hwnd, rowHandle(row < 0 ? 0 : row - 1), TVC_BYKEYBOARD);
        return 0;
    case VK_DOWN:
        Select(hwnd, rowHandle(row < 0 ? 0 : row + 1), TVC_BYKEYBOARD);
        return 0;
    case VK_HOME:
        Select(hwnd, rowHandle(0), TVC_BYKEYBOARD);
        return 0;
    case VK_END:
        Select(hwnd, rowHandle(static_cast<int>(rows.size()) - 1), TVC_BYKEYBOARD);
        return 0;
    case VK_PRIOR:
        Select(hwnd, rowHandle(row - per), TVC_BYKEYBOARD);
        return 0;
    case VK_NEXT:
        Select(hwnd, rowHandle(row + per), TVC_BYKEYBOARD);
        return 0;
    case VK_LEFT:
    case VK_BACK:
        if (caret == nullptr)
            return 0;
        // Left collapses an expanded item first and goes to the parent on the next press.
        // Backspace goes to the parent at once.
        if (vk == VK_LEFT && (caret->state & TVIS_EXPANDED) != 0)
            Expand(hwnd, h, TVE_COLLAPSE, true);
        else if (caret->parent != &t->root)
            Select(hwnd, caret->parent->handle, TVC_BYKEYBOARD);
        return 0;
    case VK_RIGHT:
        if (caret == nullptr || !HasChildren(hwnd, caret))
            return 0;
        // Right expands first; on an expanded item it goes to the first child. The list is tested
        // again because the item may only claim to have children.
        if ((caret->state & TVIS_EXPANDED) == 0)
            Expand(hwnd, h, TVE_EXPAND, true);
        else if (Tree* now = StateOf<Tree>(hwnd);
                 now != nullptr && Find(*now, h) != nullptr && !Find(*now, h)->children.empty())
            Select(hwnd, Find(*now, h)->children.front()->handle, TVC_BYKEYBOARD);
        return 0;
    case VK_ADD:
        if (caret != nullptr)
            Expand(hwnd, h, TVE_EXPAND, true);
        return 0;
    case VK_SUBTRACT:
        if (caret != nullptr)
            Expand(hwnd, h, TVE_COLLAPSE, true);
        return 0;
    case VK_MULTIPLY:
        if (caret != nullptr)
            ExpandAll(hwnd, h);
        return 0;
    case VK_SPACE:
        if (caret != nullptr && (StyleOf(hwnd) & TVS_CHECKBOXES) != 0)
            ToggleCheck(hwnd, h);
        return 0;
    case VK_RETURN:
        SendSimpleNotify(hwnd, NM_RETURN);
        return 0;
    default:
        return DefWindowProcA(hwnd, WM_KEYDOWN, vk, lParam);
    }
}

// Works out what was hit before telling the parent, so the action fits what was under the pointer
// at the press. A non-zero answer to the click stops the action, but the tree still takes the
// focus.
void LeftButton(HWND hwnd, POINT pt, bool doubleClick)
{
    Tree* t = StateOf<Tree>(hwnd);
    if (t == nullptr)
        return;
    TVHITTESTINFO hit{};
    hit.pt = pt;
    const HTREEITEM h = HitTest(hwnd, *t, hit);
    if (SendSimpleNotify(hwnd, doubleClick ? NM_DBLCLK : NM_CLICK) != 0 || !IsWindow(hwnd))
    {
        if (IsWindow(hwnd))
            SetFocus(hwnd);
        return;
    }
    t = StateOf<Tree>(hwnd);
    if (t == nullptr || h == nullptr || Find(*t, h) == nullptr)
    {
        if (IsWindow(hwnd))
            SetFocus(hwnd);
        return;
    }
    const bool fullRow = (StyleOf(hwnd) & TVS_FULLROWSELECT) != 0;
    if ((hit.flags & TVHT_ONITEMBUTTON) != 0)
        Expand(hwnd, h, TVE_TOGGLE, true);
    else if ((hit.flags & TVHT_ONITEMSTATEICON) != 0)
    {
        if ((StyleOf(hwnd) & TVS_CHECKBOXES) != 0)
            ToggleCheck(hwnd, h);
    }
    else if ((hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL)) != 0 ||
             (fullRow && (hit.flags & (TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT)) != 0))
    {
        if (doubleClick)
            Expand(hwnd, h, TVE_TOGGLE, true);
        else
            Select(hwnd, h, TVC_BYMOUSE);
    }
    if (IsWindow(hwnd))
        SetFocus(hwnd);
}

// The message table. t is good on entry, but a case that calls out to the parent has to fetch the
// Tree again before going on, as TVGN_FIRSTVISIBLE does below.
LRESULT Handle(HWND hwnd, Tree& t, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_CREATE:
        if ((StyleOf(hwnd) & TVS_CHECKBOXES) != 0)
            EnableCheckBoxes(hwnd, t, true);
        return 0;
    case WM_STYLECHANGED:
        // Only a real change of TVS_CHECKBOXES makes or drops the image list. Changed follows for
        // any style, as others also affect the layout or scrolling.
        if (wParam == static_cast<WPARAM>(GWL_STYLE) && lParam != 0)
        {
            const auto* ss = reinterpret_cast<const STYLESTRUCT*>(lParam);
            const bool was = (ss->styleOld & TVS_CHECKBOXES) != 0;
            const bool now = (ss->styleNew & TVS_CHECKBOXES) != 0;
            if (was != now)
                EnableCheckBoxes(hwnd, t, now);
        }
        Changed(hwnd);
        return 0;
    case WM_DESTROY:
        // The items are deleted here rather than in WM_NCDESTROY, so the parent gets each
        // TVN_DELETEITEM and can free the data it attached.
        DeleteItem(hwnd, TVI_ROOT);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
        if (t.ownState != nullptr)
            ImageList_Destroy(t.ownState);
        t.ownState = nullptr;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_SIZE:
        Changed(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_SETFONT:
        t.font.Set(reinterpret_cast<HFONT>(wParam));
        Changed(hwnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(t.font.font);
    case WM_GETDLGCODE:
        // Keeps the arrow keys and characters for the tree when it sits in a dialog, which would
        // otherwise use them to move between controls.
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
        LeftButton(hwnd, PointArg(lParam), false);
        return 0;
    case WM_LBUTTONDBLCLK:
        LeftButton(hwnd, PointArg(lParam), true);
        return 0;
    case WM_LBUTTONUP:
        return 0;
    case WM_RBUTTONDOWN:
    {
        // A non-zero answer to NM_RCLICK suppresses the context menu. WM_CONTEXTMENU takes screen
        // coordinates, hence the conversion.
        if (SendSimpleNotify(hwnd, NM_RCLICK) == 0 && IsWindow(hwnd))
        {
            POINT screen = PointArg(lParam);
            ClientToScreen(hwnd, &screen);
            SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(screen.x, screen.y));
        }
        return 0;
    }
    case WM_RBUTTONUP:
        return 0; // NM_RCLICK and the context menu came with the press
    case WM_KEYDOWN:
        return KeyDownMsg(hwnd, wParam, lParam);
    case WM_CHAR:
        return 0;
    case WM_VSCROLL:
    {
        const int rows = static_cast<int>(VisibleRows(t).size());
        const int per = std::max(1, VisibleCount(hwnd, t));
        // The cases move top without minding its range; in a tree without TVS_NOSCROLL, Changed
        // then clamps it. With 20 rows and 6 in view, SB_BOTTOM sets 20 and ends at 14.
        switch (LOWORD(wParam))
        {
        case SB_LINEUP:
            --t.top;
            break;
        case SB_LINEDOWN:
            ++t.top;
            break;
        case SB_PAGEUP:
            t.top -= per;
            break;
        case SB_PAGEDOWN:
            t.top += per;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            t.top = static_cast<short>(HIWORD(wParam));
            break;
        case SB_TOP:
            t.top = 0;
            break;
        case SB_BOTTOM:
            t.top = rows;
            break;
        default:
            return 0;
        }
        Changed(hwnd);
        return 0;
    }
    case WM_MOUSEWHEEL:
    {
        // Three rows a notch while rows lie out of view; a tree that shows
        // them all passes the turn on.
        if (static_cast<int>(VisibleRows(t).size()) <= VisibleCount(hwnd, t))
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        // The wheel amount is signed, and turning away from the user is positive, so top goes
        // down. The division comes first, so only whole notches count.
        t.top -= static_cast<short>(HIWORD(wParam)) / controls::kWheelDelta * controls::kWheelRows;
        Changed(hwnd);
        return 0;
    }
    case TVM_INSERTITEMA:
        return InsertItem(hwnd, t, reinterpret_cast<const TVINSERTSTRUCTA*>(lParam));
    case TVM_DELETEITEM:
        return DeleteItem(hwnd, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_EXPAND:
        return Expand(hwnd, reinterpret_cast<HTREEITEM>(lParam), static_cast<UINT>(wParam), false) ? TRUE : FALSE;
    case TVM_GETITEMRECT:
    {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        if (rc == nullptr)
            return FALSE;
        HTREEITEM h = nullptr;
        // The caller passes the item's handle in the first bytes of the rectangle that receives
        // the answer, so it has to be read out before anything is written there. For an unknown or
        // hidden item the rectangle is left as it was.
        std::memcpy(&h, rc, sizeof(h));
        Node* n = Find(t, h);
        if (n == nullptr)
            return FALSE;
        const int row = RowOf(t, n);
        if (row < 0)
            return FALSE;
        const Zones z = ZonesOf(hwnd, t, n, row);
        *rc = wParam != 0 ? z.label : z.row;
        return TRUE;
    }
    case TVM_GETCOUNT:
        return static_cast<LRESULT>(t.nodes.size());
    case TVM_GETINDENT:
        return t.indent;
    case TVM_SETINDENT:
        // A negative indent would run the levels to the left, so it is raised to 0.
        t.indent = std::max(0, static_cast<int>(wParam));
        Changed(hwnd);
        return 0;
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == TVSIL_NORMAL ? t.normal : wParam == TVSIL_STATE ? t.state : nullptr);
    case TVM_SETIMAGELIST:
    {
        HIMAGELIST himl = reinterpret_cast<HIMAGELIST>(lParam);
        HIMAGELIST old = nullptr;
        if (wParam == TVSIL_NORMAL)
        {
            old = t.normal;
            t.normal = himl;
        }
        else if (wParam == TVSIL_STATE)
        {
            old = t.state;
            t.state = himl;
        }
        else
            return 0;
        Changed(hwnd);
        return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(NextItem(t, static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_SELECTITEM:
    {
        // The extra flag is taken off so that the code compares equal to the plain TVGN_ values
        // below.
        const UINT code = static_cast<UINT>(wParam) & ~TVSI_NOSINGLEEXPAND;
        HTREEITEM h = reinterpret_cast<HTREEITEM>(lParam);
        if (h != nullptr && Find(t, h) == nullptr)
            return FALSE;
        if (code == TVGN_CARET)
            return Select(hwnd, h, TVC_UNKNOWN) ? TRUE : FALSE;
        if (code == TVGN_DROPHILITE)
        {
            // The highlight bit moves along with t.drop. A null h just takes the highlight away.
            if (t.drop != nullptr)
                t.drop->state &= ~TVIS_DROPHILITED;
            t.drop = Find(t, h);
            if (t.drop != nullptr)
                t.drop->state |= TVIS_DROPHILITED;
            NotifyChange(hwnd, Change::State);
            return TRUE;
        }
        if (code == TVGN_FIRSTVISIBLE)
        {
            if (h == nullptr)
                return FALSE;
            // Expands the parents, so that the item has a row at all; then that row is made the
            // top one. Near the end the clamp wins: with 20 rows and 6 in view, row 18 leaves top
            // at 14.
            EnsureVisible(hwnd, h);
            Tree* now = StateOf<Tree>(hwnd);
            Node* n = now != nullptr ? Find(*now, h) : nullptr;
            if (n == nullptr)
                return FALSE;
            now->top = std::max(0, RowOf(*now, n));
            Changed(hwnd);
            return TRUE;
        }
        return FALSE;
    }
    case TVM_GETITEMA:
        return GetItem(hwnd, reinterpret_cast<TVITEMA*>(lParam));
    case TVM_SETITEMA:
    {
        const auto* in = reinterpret_cast<const TVITEMA*>(lParam);
        Node* n = in != nullptr ? Find(t, in->hItem) : nullptr;
        if (n == nullptr)
            return FALSE;
        // The state can set or clear TVIS_EXPANDED directly, without asking the parent, so the
        // rows may change and Changed has to follow.
        CopyIn(hwnd, *n, *in, false,
               (in->mask & TVIF_INTEGRAL) != 0 ? reinterpret_cast<const TVITEMEXA*>(in) : nullptr);
        Changed(hwnd);
        return TRUE;
    }
    case TVM_GETITEMSTATE:
    {
        Node* n = Find(t, reinterpret_cast<HTREEITEM>(wParam));
        return n != nullptr ? static_cast<LRESULT>(n->state & static_cast<UINT>(lParam)) : 0;
    }
    case TVM_EDITLABELA:
    case TVM_GETEDITCONTROL:
    case TVM_ENDEDITLABELNOW:
    case TVM_CREATEDRAGIMAGE:
    case TVM_GETISEARCHSTRINGA:
        return 0;
    case TVM_GETVISIBLECOUNT:
        return VisibleCount(hwnd, t);
    case TVM_HITTEST:
    {
        auto* hit = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (hit == nullptr)
            return 0;
        return reinterpret_cast<LRESULT>(HitTest(hwnd, t, *hit));
    }
    case TVM_SORTCHILDREN:
        return SortByText(hwnd, reinterpret_cast<HTREEITEM>(lParam), wParam != 0) ? TRUE : FALSE;
    case TVM_SORTCHILDRENCB:
    {
        const auto* sort = reinterpret_cast<const TVSORTCB*>(lParam);
        if (sort == nullptr || sort->lpfnCompare == nullptr)
            return FALSE;
        // The caller compares the items' data, not the items. The values are copied up front, so
        // the comparison touches no node even if the callback deletes some.
        std::unordered_map<HTREEITEM, LPARAM> params;
        for (auto& [handle, node] : t.nodes)
            params[handle] = node->param;
        const PFNTVCOMPARE compare = sort->lpfnCompare;
        const LPARAM data = sort->lParam;
        return SortChildren(hwnd, sort->hParent,
                            [&](HTREEITEM a, HTREEITEM b) { return compare(params[a], params[b], data) < 0; })
                   ? TRUE
                   : FALSE;
    }
    case TVM_ENSUREVISIBLE:
        return EnsureVisible(hwnd, reinterpret_cast<HTREEITEM>(lParam)) ? TRUE : FALSE;
    case TVM_SETTOOLTIPS:
    {
        HWND old = t.tooltips;
        // Only kept and handed back; the code here does not use the window.
        t.tooltips = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(t.tooltips);
    case TVM_SETINSERTMARK:
        t.insertMark = Find(t, reinterpret_cast<HTREEITEM>(lParam));
        NotifyChange(hwnd, Change::State);
        return TRUE;
    case TVM_SETITEMHEIGHT:
    {
        // Taken before the change, since the old height in pixels is the return value, also when
        // it came from the font.
        const int old = Height(t);
        int h = static_cast<short>(LOWORD(wParam));
        if (h == -1)
            t.itemHeight = -1;
        else if (h > 0)
        {
            // Heights are rounded down to even unless TVS_NONEVENHEIGHT is set: 17 becomes 16. A
            // height of 1 is left alone, as rounding would make it 0. Zero and negative values
            // other than -1 change nothing.
            if ((StyleOf(hwnd) & TVS_NONEVENHEIGHT) == 0 && h > 1)
                h &= ~1;
            t.itemHeight = h;
        }
        Changed(hwnd);
        return old;
    }
    case TVM_GETITEMHEIGHT:
        return Height(t);
    case TVM_SETBKCOLOR:
    case TVM_SETTEXTCOLOR:
    case TVM_SETLINECOLOR:
    case TVM_SETINSERTMARKCOLOR:
    {
        // The four messages differ only in the colour they set, so a reference picks the field and
        // the rest is shared. Row sizes do not depend on colours, so a repaint notice is enough.
        COLORREF& slot = msg == TVM_SETBKCOLOR     ? t.bk
                         : msg == TVM_SETTEXTCOLOR ? t.text
                         : msg == TVM_SETLINECOLOR ? t.line
                                                   : t.insertMarkColor;
        const COLORREF old = slot;
        slot = static_cast<COLORREF>(lParam);
        NotifyChange(hwnd, Change::State);
        return old;
    }
    case TVM_GETBKCOLOR:
        return t.bk;
    case TVM_GETTEXTCOLOR:
        return t.text;
    case TVM_GETLINECOLOR:
        return t.line;
    case TVM_GETINSERTMARKCOLOR:
        return t.insertMarkColor;
    case TVM_SETSCROLLTIME:
    {
        const UINT old = t.scrollTime;
        t.scrollTime = static_cast<UINT>(wParam);
        return old;
    }
    case TVM_GETSCROLLTIME:
        return t.scrollTime;
    case TVM_SETEXTENDEDSTYLE:
    {
        SetMaskedStyle(t.exStyle, wParam, lParam);
        return 0; // S_OK
    }
    case TVM_GETEXTENDEDSTYLE:
        return t.exStyle;
    case CCM_SETUNICODEFORMAT:
    case CCM_GETUNICODEFORMAT:
        return FALSE;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace

// The window procedure: RunProc supplies the Tree that belongs to hwnd, and the lambda passes it
// on to Handle with the message.
LRESULT CALLBACK TreeViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunProc<Tree>(hwnd, msg, wParam, lParam, [&](Tree& t) { return Handle(hwnd, t, msg, wParam, lParam); });
}

} // namespace win32ui::comctl
