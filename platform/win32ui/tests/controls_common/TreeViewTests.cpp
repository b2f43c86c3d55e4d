/*
 * Drives a tree view control by its messages and by simulated mouse and keyboard input, then
 * checks the tree and the notifications its parent received. Each test makes the tree first, adds
 * items whose lParam values identify them later, acts, and compares the recorded codes in order.
 * The parent's answers table refuses a change by returning TRUE, and its respond hook supplies
 * texts or looks at the tree during a notification. Records pile up from the moment the tree is
 * made, so a test clears them before the step it wants to examine. Input is posted through the
 * helpers and pumped before the result is read.
 */
#include "CommonTestSupport.h"

namespace
{

using commontest::Parent;
using commontest::Pump;

// Keeps the handle of the tree under test. The tree does not exist until a test calls Make,
// because the styles differ between tests, and the helpers below all need it.
class TreeView : public commontest::ParentTest
{
protected:
    HWND tree = nullptr;

    HWND Make(DWORD style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS)
    {
        tree = parent->Make(WC_TREEVIEWA, style | WS_TABSTOP, 2000, 10, 10, 300, 200);
        return tree;
    }
    // Inserts an item with a text and a number, by default as the last child. The result is the
    // new handle, or null when the parent handle is not an item of this tree.
    HTREEITEM Add(HTREEITEM under, const char* text, LPARAM param, HTREEITEM after = TVI_LAST)
    {
        TVINSERTSTRUCTA ins{};
        ins.hParent = under;
        ins.hInsertAfter = after;
        ins.item.mask = TVIF_TEXT | TVIF_PARAM;
        ins.item.pszText = const_cast<LPSTR>(text);
        ins.item.lParam = param;
        return TreeView_InsertItem(tree, &ins);
    }
    // Asks the tree for the text, so for a callback item this makes the tree question its parent.
    // The zeroed buffer gives an empty string if the tree fills in nothing.
    std::string Text(HTREEITEM item)
    {
        char buffer[64] = {};
        TVITEMA tvi{};
        tvi.mask = TVIF_TEXT;
        tvi.hItem = item;
        tvi.pszText = buffer;
        tvi.cchTextMax = sizeof(buffer);
        TreeView_GetItem(tree, &tvi);
        return buffer;
    }
    // Walks the direct children in sibling order, without going into grandchildren. TVI_ROOT lists
    // the top-level items.
    std::vector<std::string> Children(HTREEITEM under)
    {
        std::vector<std::string> out;
        for (HTREEITEM h = TreeView_GetChild(tree, under); h != nullptr; h = TreeView_GetNextSibling(tree, h))
            out.push_back(Text(h));
        return out;
    }
    // A point 2 pixels inside the label's left edge and halfway down its row, for clicks and hit
    // tests. The item must be visible: under a collapsed parent it has no rectangle and the check
    // here fails.
    POINT LabelOf(HTREEITEM item)
    {
        RECT rc{};
        EXPECT_TRUE(TreeView_GetItemRect(tree, item, &rc, TRUE));
        return POINT{rc.left + 2, (rc.top + rc.bottom) / 2};
    }
};

TEST_F(TreeView, InsertPlacesItemsAndWalksThem)
{
    Make();
    HTREEITEM b = Add(TVI_ROOT, "b", 2);
    HTREEITEM a = Add(TVI_ROOT, "a", 1, TVI_FIRST);
    Add(TVI_ROOT, "c", 3, b);
    // The sorted insert finds its place among the existing a, b, c: after "b" and before "c".
    Add(TVI_ROOT, "bb", 4, TVI_SORT);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "bb", "c"}), Children(TVI_ROOT));
    HTREEITEM child = Add(a, "child", 10);
    ASSERT_NE(nullptr, child);
    EXPECT_EQ(a, TreeView_GetParent(tree, child));
    // A top-level item reports a null parent, not TVI_ROOT.
    EXPECT_EQ(nullptr, TreeView_GetParent(tree, a));
    EXPECT_EQ(a, TreeView_GetRoot(tree));
    EXPECT_EQ(child, TreeView_GetChild(tree, a));
    EXPECT_EQ(b, TreeView_GetNextSibling(tree, a));
    EXPECT_EQ(a, TreeView_GetPrevSibling(tree, b));
    EXPECT_EQ(5u, TreeView_GetCount(tree));
    EXPECT_EQ(nullptr, Add(reinterpret_cast<HTREEITEM>(0x1234), "orphan", 0)); // no such parent
    TVITEMA tvi{};
    tvi.mask = TVIF_PARAM | TVIF_CHILDREN | TVIF_STATE;
    tvi.stateMask = 0xFFFF;
    tvi.hItem = a;
    ASSERT_TRUE(TreeView_GetItem(tree, &tvi));
    EXPECT_EQ(1, tvi.lParam);
    EXPECT_EQ(1, tvi.cChildren);
    EXPECT_EQ(0u, tvi.state & TVIS_EXPANDED); // adding a child does not expand
    // A handle the tree never gave out is refused, not followed as a pointer.
    tvi.hItem = reinterpret_cast<HTREEITEM>(0x77);
    EXPECT_FALSE(TreeView_GetItem(tree, &tvi));
}

TEST_F(TreeView, SelectingIsAskedThenToldAndCanBeRefused)
{
    Make();
    HTREEITEM a = Add(TVI_ROOT, "a", 1);
    HTREEITEM b = Add(TVI_ROOT, "b", 2);
    // Selecting by message asks first and tells afterwards, and the action is TVC_UNKNOWN since
    // neither mouse nor keyboard caused it. Nothing was selected before, so the old item is null.
    ASSERT_TRUE(TreeView_SelectItem(tree, a));
    EXPECT_EQ((std::vector<UINT>{TVN_SELCHANGINGA, TVN_SELCHANGEDA}), parent->Codes());
    NMTREEVIEWA nm = parent->Last(TVN_SELCHANGEDA)->As<NMTREEVIEWA>();
    EXPECT_EQ(static_cast<UINT>(TVC_UNKNOWN), nm.action);
    EXPECT_EQ(nullptr, nm.itemOld.hItem);
    EXPECT_EQ(a, nm.itemNew.hItem);
    EXPECT_EQ(1, nm.itemNew.lParam);
    EXPECT_EQ(static_cast<UINT>(TVIS_SELECTED), TreeView_GetItemState(tree, a, TVIS_SELECTED));

    parent->Clear();
    // TRUE in answer to the question refuses the change: the call fails, "a" stays selected and no
    // TVN_SELCHANGEDA follows. The question still names both the old and the proposed item.
    parent->answers[TVN_SELCHANGINGA] = TRUE;
    EXPECT_FALSE(TreeView_SelectItem(tree, b));
    EXPECT_EQ(a, TreeView_GetSelection(tree));
    EXPECT_EQ((std::vector<UINT>{TVN_SELCHANGINGA}), parent->Codes());
    nm = parent->Last(TVN_SELCHANGINGA)->As<NMTREEVIEWA>();
    EXPECT_EQ(a, nm.itemOld.hItem);
    EXPECT_EQ(b, nm.itemNew.hItem);

    // The refusal must go, or it would also block later changes.
    parent->answers.clear();
    parent->Clear();
    EXPECT_TRUE(TreeView_SelectItem(tree, a)); // already selected: nothing to tell
    EXPECT_TRUE(parent->Codes().empty());
}

TEST_F(TreeView, ExpandingByMessageIsToldUntilTheItemWasExpandedOnce)
{
    Make();
    HTREEITEM a = Add(TVI_ROOT, "a", 1);
    Add(a, "a1", 11);
    HTREEITEM leaf = Add(TVI_ROOT, "leaf", 2);

    // A refused expansion does not count as the first one, so the next TVE_EXPAND asks and tells
    // again.
    parent->answers[TVN_ITEMEXPANDINGA] = TRUE;
    EXPECT_FALSE(TreeView_Expand(tree, a, TVE_EXPAND));
    EXPECT_EQ(0u, TreeView_GetItemState(tree, a, TVIS_EXPANDED));
    EXPECT_EQ((std::vector<UINT>{TVN_ITEMEXPANDINGA}), parent->Codes());

    parent->answers.clear();
    parent->Clear();
    EXPECT_TRUE(TreeView_Expand(tree, a, TVE_EXPAND));
    EXPECT_EQ((std::vector<UINT>{TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA}), parent->Codes());
    const NMTREEVIEWA nm = parent->Last(TVN_ITEMEXPANDEDA)->As<NMTREEVIEWA>();
    EXPECT_EQ(static_cast<UINT>(TVE_EXPAND), nm.action);
    EXPECT_EQ(a, nm.itemNew.hItem);
    // TVIS_EXPANDEDONCE stays set when the item is collapsed, and it is what silences the later
    // messages.
    EXPECT_EQ(static_cast<UINT>(TVIS_EXPANDED | TVIS_EXPANDEDONCE),
              TreeView_GetItemState(tree, a, TVIS_EXPANDED | TVIS_EXPANDEDONCE));

    parent->Clear();
    EXPECT_TRUE(TreeView_Expand(tree, a, TVE_COLLAPSE));
    // The item was just collapsed, so the toggle expands it again.
    EXPECT_TRUE(TreeView_Expand(tree, a, TVE_TOGGLE));
    EXPECT_TRUE(parent->Codes().empty());                  // expanded once: messages tell nothing more
    EXPECT_FALSE(TreeView_Expand(tree, leaf, TVE_EXPAND)); // nothing to expand

    // A person's expanding is always told.
    TreeView_Expand(tree, a, TVE_COLLAPSE);
    parent->Clear();
    // The key acts on the selected item, so "a" is selected and the tree focused first. The second
    // Clear drops the notifications of those two steps, leaving the key press and the expansion it
    // causes.
    TreeView_SelectItem(tree, a);
    SetFocus(tree);
    parent->Clear();
    win32ui::input::PressKey(tree, VK_RIGHT);
    Pump();
    EXPECT_EQ((std::vector<UINT>{TVN_KEYDOWN, TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA}), parent->Codes());
}

TEST_F(TreeView, SelectingAHiddenItemExpandsItsParents)
{
    Make();
    HTREEITEM a = Add(TVI_ROOT, "a", 1);
    HTREEITEM a1 = Add(a, "a1", 11);
    HTREEITEM a11 = Add(a1, "a11", 111);
    RECT rc{};
    EXPECT_FALSE(TreeView_GetItemRect(tree, a11, &rc, TRUE)); // not visible yet
    // The item lies two levels down, so both "a" and "a1" have to open, which gives two
    // TVN_ITEMEXPANDEDA.
    ASSERT_TRUE(TreeView_SelectItem(tree, a11));
    EXPECT_EQ(static_cast<UINT>(TVIS_EXPANDED), TreeView_GetItemState(tree, a, TVIS_EXPANDED));
    EXPECT_EQ(static_cast<UINT>(TVIS_EXPANDED), TreeView_GetItemState(tree, a1, TVIS_EXPANDED));
    EXPECT_EQ(2, parent->Count(TVN_ITEMEXPANDEDA));
    EXPECT_TRUE(TreeView_GetItemRect(tree, a11, &rc, TRUE));
    // Collapsing above the selection moves it up to the collapsed item.
    parent->Clear();
    TreeView_Expand(tree, a, TVE_COLLAPSE);
    EXPECT_EQ(a, TreeView_GetSelection(tree));
    EXPECT_EQ(1, parent->Count(TVN_SELCHANGEDA));
}

TEST_F(TreeView, DeletingTellsOfEveryItemChildrenFirst)
{
    Make();
    HTREEITEM a = Add(TVI_ROOT, "a", 1);
    HTREEITEM a1 = Add(a, "a1", 11);
    Add(a1, "a11", 111);
    Add(a, "a2", 12);
    HTREEITEM b = Add(TVI_ROOT, "b", 2);
    // The selection is put inside the branch about to be deleted, to see where it goes.
    TreeView_SelectItem(tree, a1);
    parent->Clear();
    ASSERT_TRUE(TreeView_DeleteItem(tree, a));
    std::vector<LPARAM> deleted;
    // The lParam in itemOld tells which item each notification is about. Children come before
    // their parent and siblings in order: a11 (111), a1 (11), a2 (12), then a itself (1).
    for (const commontest::Record* r : parent->Of(TVN_DELETEITEMA))
        deleted.push_back(r->As<NMTREEVIEWA>().itemOld.lParam);
    EXPECT_EQ((std::vector<LPARAM>{111, 11, 12, 1}), deleted);
    // The selection went with them: the next sibling takes it.
    EXPECT_EQ(b, TreeView_GetSelection(tree));
    const NMTREEVIEWA nm = parent->Last(TVN_SELCHANGEDA)->As<NMTREEVIEWA>();
    // The old item is already gone when the change is told, so no handle is given for it.
    EXPECT_EQ(nullptr, nm.itemOld.hItem);
    EXPECT_EQ(b, nm.itemNew.hItem);
    EXPECT_EQ(1u, TreeView_GetCount(tree));
    EXPECT_FALSE(TreeView_DeleteItem(tree, a)); // gone already

    Add(b, "b1", 21);
    parent->Clear();
    ASSERT_TRUE(TreeView_DeleteAllItems(tree));
    // One notification each for "b" and its child "b1".
    EXPECT_EQ(2, parent->Count(TVN_DELETEITEMA));
    EXPECT_EQ(0u, TreeView_GetCount(tree));
    EXPECT_EQ(nullptr, TreeView_GetSelection(tree));
}

TEST_F(TreeView, ClicksAndKeysSayHowTheSelectionChanged)
{
    Make();
    HTREEITEM a = Add(TVI_ROOT, "alpha", 1);
    HTREEITEM b = Add(TVI_ROOT, "beta", 2);
    win32ui::input::ClickAt(tree, LabelOf(b));
    Pump();
    EXPECT_EQ(b, TreeView_GetSelection(tree));
    // The order is part of the check: the click is told before the selection changes, and the
    // focus comes last.
    EXPECT_EQ((std::vector<UINT>{NM_CLICK, TVN_SELCHANGINGA, TVN_SELCHANGEDA, NM_SETFOCUS}), parent->Codes());
    EXPECT_EQ(static_cast<UINT>(TVC_BYMOUSE), parent->Last(TVN_SELCHANGEDA)->As<NMTREEVIEWA>().action);

    parent->Clear();
    // The selection stands on "beta", the second row, so Up moves it to "alpha".
    win32ui::input::PressKey(tree, VK_UP);
    Pump();
    EXPECT_EQ(a, TreeView_GetSelection(tree));
    EXPECT_EQ(VK_UP, parent->Last(TVN_KEYDOWN)->As<NMTVKEYDOWN>().wVKey);
    EXPECT_EQ(static_cast<UINT>(TVC_BYKEYBOARD), parent->Last(TVN_SELCHANGEDA)->As<NMTREEVIEWA>().action);

    parent->Clear();
    win32ui::input::RightClickAt(tree, LabelOf(b));
    Pump();
    EXPECT_EQ(1, parent->Count(NM_RCLICK));
    win32ui::input::DoubleClickAt(tree, LabelOf(b));
    Pump();
    EXPECT_EQ(1, parent->Count(NM_DBLCLK));

    TVHITTESTINFO hit{};
    hit.pt = LabelOf(a);
    EXPECT_EQ(a, TreeView_HitTest(tree, &hit));
    EXPECT_EQ(static_cast<UINT>(TVHT_ONITEMLABEL), hit.flags);
    // Two rows of 16 pixels end at 32, so y = 190 is inside the control but below every item.
    hit.pt = POINT{5, 190};
    EXPECT_EQ(nullptr, TreeView_HitTest(tree, &hit));
    EXPECT_EQ(static_cast<UINT>(TVHT_NOWHERE), hit.flags);
}

TEST_F(TreeView, CheckBoxesToggleByClickAndSpace)
{
    Make(TVS_CHECKBOXES | TVS_HASBUTTONS);
    HTREEITEM a = Add(TVI_ROOT, "a", 1);
    EXPECT_EQ(0u, TreeView_GetCheckState(tree, a)); // new items are unchecked
    ASSERT_NE(nullptr, TreeView_GetImageList(tree, TVSIL_STATE));
    TVHITTESTINFO hit{};
    RECT label{};
    TreeView_GetItemRect(tree, a, &label, TRUE);
    // The check box stands just left of the label. The hit test confirms that the point is on it
    // before the click relies on it.
    hit.pt = POINT{label.left - 8, (label.top + label.bottom) / 2};
    TreeView_HitTest(tree, &hit);
    ASSERT_EQ(static_cast<UINT>(TVHT_ONITEMSTATEICON), hit.flags);

    // NM_CLICK comes first and still sees the old state, as at home.
    UINT seenAtClick = 99;
    // The hook runs while the tree is still handling the click, so it reads the state of that
    // moment. The starting value 99 is no check state, so a missing NM_CLICK would show up as a
    // failure.
    parent->respond = [&](NMHDR* hdr, bool&) -> LRESULT
    {
        if (hdr->code == NM_CLICK)
            seenAtClick = TreeView_GetCheckState(tree, a);
        return 0;
    };
    win32ui::input::ClickAt(tree, hit.pt);
    Pump();
    EXPECT_EQ(0u, seenAtClick);
    EXPECT_EQ(1u, TreeView_GetCheckState(tree, a));
    EXPECT_EQ(0, parent->Count(TVN_SELCHANGEDA)); // the box is no place to select from

    // Space toggles the selected item, and the click on the box selected nothing, so the item is
    // selected here.
    TreeView_SelectItem(tree, a);
    win32ui::input::PressKey(tree, VK_SPACE);
    Pump();
    EXPECT_EQ(0u, TreeView_GetCheckState(tree, a));
    TreeView_SetCheckState(tree, a, TRUE);
    EXPECT_EQ(1u, TreeView_GetCheckState(tree, a));
}

// A positive result puts the first argument after the second, so the larger lParam comes first;
// equal values give 0.
int CALLBACK ByParamDescending(LPARAM a, LPARAM b, LPARAM)
{
    return a < b ? 1 : (a > b ? -1 : 0);
}

TEST_F(TreeView, SortingChildren)
{
    Make();
    HTREEITEM top = Add(TVI_ROOT, "top", 0);
    Add(top, "\xe1\xe5\xf2\xe0", 2); // "бета"
    Add(top, "Alpha", 3);
    Add(top, "\xc0\xeb\xfc\xf4\xe0", 1); // "Альфа"
    Add(top, "alpha", 4);
    // Sorts by text. "Alpha" was added before "alpha" and the two compare equal, so they must stay
    // in that order.
    ASSERT_TRUE(TreeView_SortChildren(tree, top, FALSE));
    // Case ignored, Latin before Cyrillic; equal texts keep their order.
    EXPECT_EQ((std::vector<std::string>{"Alpha", "alpha", "\xc0\xeb\xfc\xf4\xe0", "\xe1\xe5\xf2\xe0"}), Children(top));
    // Sorts by the lParam values instead, giving 4, 3, 2, 1 whatever the texts are.
    TVSORTCB sort{top, ByParamDescending, 0};
    ASSERT_TRUE(TreeView_SortChildrenCB(tree, &sort, FALSE));
    EXPECT_EQ((std::vector<std::string>{"alpha", "Alpha", "\xe1\xe5\xf2\xe0", "\xc0\xeb\xfc\xf4\xe0"}), Children(top));
}

TEST_F(TreeView, CallbackTextsAreAskedOfTheParent)
{
    Make();
    TVINSERTSTRUCTA ins{};
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    // No text is stored with the item; the tree asks its parent each time it needs one.
    ins.item.pszText = LPSTR_TEXTCALLBACKA;
    ins.item.lParam = 42;
    HTREEITEM item = TreeView_InsertItem(tree, &ins);
    parent->respond = [](NMHDR* hdr, bool& handled) -> LRESULT
    {
        if (hdr->code != TVN_GETDISPINFOA)
            return 0;
        auto* di = reinterpret_cast<NMTVDISPINFOA*>(hdr);
        // The request brings the item's lParam along, here 42, which is enough to build "node 42".
        // The text is copied into the buffer given with the request and cut to cchTextMax.
        if ((di->item.mask & TVIF_TEXT) != 0)
            lstrcpynA(di->item.pszText, ("node " + std::to_string(di->item.lParam)).c_str(), di->item.cchTextMax);
        handled = true;
        return 0;
    };
    EXPECT_EQ("node 42", Text(item));
    // At least one question is required, not exactly one, as the tree may ask again for other
    // reasons such as painting.
    ASSERT_GE(parent->Count(TVN_GETDISPINFOA), 1);
    EXPECT_EQ(item, parent->Last(TVN_GETDISPINFOA)->As<NMTVDISPINFOA>().item.hItem);
}

TEST_F(TreeView, RowsOnTheFixedMetrics)
{
    Make();
    HTREEITEM a = Add(TVI_ROOT, "abc", 1);
    HTREEITEM a1 = Add(a, "x", 2);
    // The child has to be visible, or its rectangle could not be read below.
    TreeView_Expand(tree, a, TVE_EXPAND);
    EXPECT_EQ(16, TreeView_GetItemHeight(tree)); // 13-pixel text and 3
    RECT rc{};
    // Lines at the root indent by one step of 19 pixels; the label is the
    // text and 2 pixels on each side.
    ASSERT_TRUE(TreeView_GetItemRect(tree, a, &rc, TRUE));
    // "abc" is 3 * 6 = 18 pixels and the margins add 4, so the label runs from 19 to 41.
    EXPECT_EQ((RECT{19, 0, 19 + 18 + 4, 16}), rc);
    ASSERT_TRUE(TreeView_GetItemRect(tree, a1, &rc, TRUE));
    // One level deeper means a second step of 19, so the label starts at 38, and the second row
    // runs from 16 to 32.
    EXPECT_EQ((RECT{38, 16, 38 + 6 + 4, 32}), rc);
    // FALSE asks for the whole row, which spans the control's full width of 300 wherever the label
    // starts.
    ASSERT_TRUE(TreeView_GetItemRect(tree, a1, &rc, FALSE));
    EXPECT_EQ((RECT{0, 16, 300, 32}), rc);
    // 200 / 16 gives 12 whole rows that fit; the count is about the room, not the two items
    // present.
    EXPECT_EQ(200u / 16u, TreeView_GetVisibleCount(tree));
    EXPECT_EQ(a, TreeView_GetFirstVisible(tree));
    EXPECT_EQ(a1, TreeView_GetNextVisible(tree, a));
    EXPECT_EQ(a1, TreeView_GetLastVisible(tree));
}

TEST_F(TreeView, DestroyingTheTreeTellsOfEveryItem)
{
    Make();
    HTREEITEM a = Add(TVI_ROOT, "a", 1);
    Add(a, "b", 2);
    parent->Clear();
    // No item is deleted by hand: the tree reports both while it is being destroyed, so a parent
    // that frees data on TVN_DELETEITEMA gets its chance here too.
    DestroyWindow(tree);
    EXPECT_EQ(2, parent->Count(TVN_DELETEITEMA));
}

} // namespace
