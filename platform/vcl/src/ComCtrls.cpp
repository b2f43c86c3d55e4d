// Tree views, page controls, list views, date-time pickers and up-downs.
#include "vcl/ComCtrls.h"

#include <algorithm>

#include "VisualInternal.h"

namespace vcl
{
namespace
{

// Wraps common controls of Windows: tree, tabs, list, date picker and up-down. The wrappers talk
// to their controls mostly through one helper that does nothing without a window. Tree, tab and
// list wrappers also keep records beside the control, which must match the control's own items, so
// inserts and deletes change both sides. What the control reports comes in through Notify and
// WndProc and becomes events, some held back until the control has settled. The SetPropertyText
// methods set the same properties from text.
constexpr UINT_PTR kChangeTimer = 0x7C01;
constexpr const char* kTabSheetClass = "TTabSheet";

LRESULT Send(HWND h, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
{
    // Without a window the answer is 0, so a getter asked too early gets a null item or a cleared
    // flag instead of a failed call.
    return h != nullptr ? SendMessageA(h, msg, wParam, lParam) : 0;
}

using internal::HasStyle;
using internal::SetStyleBit;

} // namespace

// ------------------------------------------------------------ tree node

TTreeNode::TTreeNode(TTreeNodes& owner, HTREEITEM item) : owner_(owner), item_(item)
{
}

TTreeView& TTreeNode::TreeView() const
{
    return owner_.Owner();
}

AnsiString TTreeNode::Text() const
{
    // Room for 1023 bytes and the closing zero; longer text comes back cut. Zeroed first, so that
    // without a window the result is an empty string.
    char buffer[1024] = {};
    TVITEMA tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item_;
    tv.pszText = buffer;
    tv.cchTextMax = sizeof buffer;
    Send(TreeView().Handle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    return buffer;
}

void TTreeNode::SetText(const AnsiString& text)
{
    TVITEMA tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item_;
    tv.pszText = const_cast<char*>(text.c_str());
    Send(TreeView().Handle(), TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
}

void TTreeNode::SetImageIndex(int index)
{
    imageIndex_ = index;
    TVITEMA tv{};
    tv.mask = TVIF_IMAGE;
    tv.hItem = item_;
    tv.iImage = index;
    Send(TreeView().Handle(), TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    // As in the class library, a node without its own selected picture
    // shows the same one when selected.
    if (selectedIndex_ < 0)
    {
        tv.mask = TVIF_SELECTEDIMAGE;
        tv.iSelectedImage = index;
        Send(TreeView().Handle(), TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    }
}

void TTreeNode::SetSelectedIndex(int index)
{
    selectedIndex_ = index;
    TVITEMA tv{};
    tv.mask = TVIF_SELECTEDIMAGE;
    tv.hItem = item_;
    tv.iSelectedImage = index;
    Send(TreeView().Handle(), TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
}

TTreeNode* TTreeNode::Parent() const
{
    auto parent = reinterpret_cast<HTREEITEM>(
        Send(TreeView().Handle(), TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item_)));
    return parent != nullptr ? owner_.FromItem(parent) : nullptr;
}

int TTreeNode::Count() const
{
    int n = 0;
    for (auto c = reinterpret_cast<HTREEITEM>(
             Send(TreeView().Handle(), TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item_)));
         c != nullptr; c = reinterpret_cast<HTREEITEM>(
                           Send(TreeView().Handle(), TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(c))))
        ++n;
    return n;
}

// Takes an index among the direct children, not the one over the whole tree that TTreeNodes::Item
// takes. Null comes back for an index without a child.
TTreeNode* TTreeNode::Item(int index) const
{
    int n = 0;
    for (auto c = reinterpret_cast<HTREEITEM>(
             Send(TreeView().Handle(), TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item_)));
         c != nullptr; c = reinterpret_cast<HTREEITEM>(
                           Send(TreeView().Handle(), TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(c))))
        if (n++ == index)
            return owner_.FromItem(c);
    return nullptr;
}

// Each owner_.Item(i) lists the whole tree again, so on a large tree this costs far more than a
// plain lookup.
int TTreeNode::AbsoluteIndex() const
{
    for (int i = 0; i < owner_.Count(); ++i)
        if (owner_.Item(i) == this)
            return i;
    return -1;
}

int TTreeNode::Level() const
{
    int level = 0;
    for (TTreeNode* p = Parent(); p != nullptr; p = p->Parent())
        ++level;
    return level;
}

bool TTreeNode::Expanded() const
{
    // The reply can carry state bits that weren't asked for, so the result is masked again.
    return (Send(TreeView().Handle(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item_), TVIS_EXPANDED) &
            TVIS_EXPANDED) != 0;
}

void TTreeNode::SetExpanded(bool expanded)
{
    Send(TreeView().Handle(), TVM_EXPAND, expanded ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(item_));
}

void TTreeNode::Expand(bool recurse)
{
    SetExpanded(true);
    if (recurse)
        for (int i = 0; i < Count(); ++i)
            Item(i)->Expand(true);
}

void TTreeNode::Collapse(bool recurse)
{
    SetExpanded(false);
    if (recurse)
        for (int i = 0; i < Count(); ++i)
            Item(i)->Collapse(true);
}

bool TTreeNode::Selected() const
{
    return TreeView().Selected() == this;
}

// Clearing works only on the node that is selected now; called on another node, it leaves the
// current selection alone.
void TTreeNode::SetSelected(bool selected)
{
    if (selected)
        TreeView().SetSelected(this);
    else if (Selected())
        TreeView().SetSelected(nullptr);
}

// ----------------------------------------------------------- tree nodes

TTreeNodes::~TTreeNodes() = default;

// Asks the control for its items from top to bottom, whatever their order in nodes_. Pending is a
// stack, so siblings go in reversed and the first comes out first. With R1 holding A and B, and R2
// beside it, the stack starts as R2, R1 and the order is R1, A, B, R2.
std::vector<HTREEITEM> TTreeNodes::Order() const
{
    std::vector<HTREEITEM> order;
    HWND h = tree_.Handle();
    if (h == nullptr)
        return order;
    // Depth first, each node before its children.
    std::vector<HTREEITEM> pending;
    for (auto r = reinterpret_cast<HTREEITEM>(Send(h, TVM_GETNEXTITEM, TVGN_ROOT, 0)); r != nullptr;
         r = reinterpret_cast<HTREEITEM>(Send(h, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(r))))
        pending.push_back(r);
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty())
    {
        HTREEITEM item = pending.back();
        pending.pop_back();
        order.push_back(item);
        std::vector<HTREEITEM> children;
        for (auto c = reinterpret_cast<HTREEITEM>(Send(h, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
             c != nullptr;
             c = reinterpret_cast<HTREEITEM>(Send(h, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(c))))
            children.push_back(c);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return order;
}

// Counts from top to bottom over all levels, collapsed branches included. nodes_ is in order of
// creation and can't be indexed for this.
TTreeNode* TTreeNodes::Item(int absoluteIndex) const
{
    std::vector<HTREEITEM> order = Order();
    if (absoluteIndex < 0 || absoluteIndex >= static_cast<int>(order.size()))
        return nullptr;
    return FromItem(order[static_cast<std::size_t>(absoluteIndex)]);
}

TTreeNode* TTreeNodes::FromItem(HTREEITEM item) const
{
    for (const auto& n : nodes_)
        if (n->ItemId() == item)
            return n.get();
    return nullptr;
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const AnsiString& text, void* data)
{
    TVINSERTSTRUCTA ins{};
    ins.hParent = parent != nullptr ? parent->ItemId() : TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = const_cast<char*>(text.c_str());
    auto item = reinterpret_cast<HTREEITEM>(Send(tree_.Handle(), TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
    // Without a window or after a refused insert no record is made, so a record stands only for an
    // item the control has accepted.
    if (item == nullptr)
        return nullptr;
    // Records sit behind unique_ptr, so node pointers given out stay valid while the vector grows.
    nodes_.push_back(std::make_unique<TTreeNode>(*this, item));
    TTreeNode* node = nodes_.back().get();
    node->SetData(data);
    return node;
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const AnsiString& text)
{
    return AddChildObject(parent, text, nullptr);
}

// The sibling only names the parent: the new node goes last among that parent's children, not next
// to the sibling. A null sibling adds at the top level.
TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const AnsiString& text, void* data)
{
    return AddChildObject(sibling != nullptr ? sibling->Parent() : nullptr, text, data);
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const AnsiString& text)
{
    return AddObject(sibling, text, nullptr);
}

// The control removes the node with its whole branch. What it still holds is then listed, and each
// record missing from that list is destroyed, so pointers to the node and its descendants end
// here.
void TTreeNodes::Delete(TTreeNode* node)
{
    if (node == nullptr)
        return;
    Send(tree_.Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(node->ItemId()));
    std::vector<HTREEITEM> order = Order();
    std::erase_if(nodes_, [&](const std::unique_ptr<TTreeNode>& n)
                  { return std::find(order.begin(), order.end(), n->ItemId()) == order.end(); });
}

void TTreeNodes::Clear()
{
    Send(tree_.Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    nodes_.clear();
}

// Turns drawing off while many nodes change. No count is kept, so the first EndUpdate turns it on
// again even after two BeginUpdate calls.
void TTreeNodes::BeginUpdate()
{
    Send(tree_.Handle(), WM_SETREDRAW, FALSE, 0);
}

void TTreeNodes::EndUpdate()
{
    Send(tree_.Handle(), WM_SETREDRAW, TRUE, 0);
}

// ------------------------------------------------------------ tree view

TTreeView::TTreeView(TComponent* owner)
    : TWinControl(owner, TCreateParams{"SysTreeView32",
                                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS |
                                           TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_EDITLABELS,
                                       WS_EX_CLIENTEDGE, clWindow}),
      items_(std::make_unique<TTreeNodes>(*this))
{
}

TTreeView::~TTreeView()
{
    if (Handle() != nullptr)
        KillTimer(Handle(), kChangeTimer);
}

TTreeNode* TTreeView::Selected() const
{
    auto item = reinterpret_cast<HTREEITEM>(Send(Handle(), TVM_GETNEXTITEM, TVGN_CARET, 0));
    return item != nullptr ? items_->FromItem(item) : nullptr;
}

void TTreeView::SetSelected(TTreeNode* node)
{
    Send(Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node != nullptr ? node->ItemId() : nullptr));
}

bool TTreeView::ReadOnly() const
{
    // The style says that labels may be edited, so the property is its opposite.
    return !HasStyle(Handle(), TVS_EDITLABELS);
}

void TTreeView::SetReadOnly(bool readOnly)
{
    SetStyleBit(Handle(), TVS_EDITLABELS, !readOnly);
}

bool TTreeView::RowSelect() const
{
    return HasStyle(Handle(), TVS_FULLROWSELECT);
}

void TTreeView::SetRowSelect(bool rowSelect)
{
    SetStyleBit(Handle(), TVS_FULLROWSELECT, rowSelect);
}

bool TTreeView::HideSelection() const
{
    return !HasStyle(Handle(), TVS_SHOWSELALWAYS);
}

void TTreeView::SetHideSelection(bool hide)
{
    SetStyleBit(Handle(), TVS_SHOWSELALWAYS, !hide);
}

void TTreeView::SetShowLines(bool show)
{
    SetStyleBit(Handle(), TVS_HASLINES, show);
}

void TTreeView::SetShowRoot(bool show)
{
    SetStyleBit(Handle(), TVS_LINESATROOT, show);
}

void TTreeView::SetShowButtons(bool show)
{
    SetStyleBit(Handle(), TVS_HASBUTTONS, show);
}

void TTreeView::SetImages(TImageList* images)
{
    // The destructor doesn't free the list, and a tree view control leaves its image list alone
    // too, so the list must stay alive as long as it is set here.
    images_ = images;
    Send(Handle(), TVM_SETIMAGELIST, TVSIL_NORMAL,
         reinterpret_cast<LPARAM>(images != nullptr ? images->Handle() : nullptr));
}

void TTreeView::FullExpand()
{
    for (int i = 0; i < items_->Count(); ++i)
        items_->Item(i)->SetExpanded(true);
}

void TTreeView::FullCollapse()
{
    for (int i = 0; i < items_->Count(); ++i)
        items_->Item(i)->SetExpanded(false);
}

LRESULT TTreeView::Notify(NMHDR* header)
{
    switch (header->code)
    {
    case TVN_SELCHANGINGA:
    {
        auto* nm = reinterpret_cast<NMTREEVIEWA*>(header);
        // allow starts true, so a selection goes through unless a handler clears it; a result of 1
        // makes the control keep the old one.
        bool allow = true;
        OnChanging(this, items_->FromItem(nm->itemNew.hItem), allow);
        return allow ? 0 : 1;
    }
    case TVN_SELCHANGEDA:
        // With a delay of 200, three selections 50 milliseconds apart give a single OnChange, 200
        // after the last. Without a delay each one is reported at once.
        if (changeDelay_ > 0)
        {
            // One change for a burst of selections: the timer starts again.
            KillTimer(Handle(), kChangeTimer);
            SetTimer(Handle(), kChangeTimer, static_cast<UINT>(changeDelay_), nullptr);
        }
        else
        {
            OnChange(this, Selected());
        }
        return 0;
    case NM_CLICK:
        // Only noted while WndProc is passing on the button press, which raises the click
        // afterwards.
        if (inMouseDown_)
            clickPending_ = true;
        else
            OnClick(this);
        return 0;
    case NM_DBLCLK:
        OnDblClick(this);
        return 0;
    default:
        return 0;
    }
}

LRESULT TTreeView::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER && wParam == kChangeTimer)
    {
        // A window timer repeats until killed; stopping it before the event also keeps it quiet if
        // the handler runs a message loop.
        KillTimer(Handle(), kChangeTimer);
        OnChange(this, Selected());
        return 0;
    }
    if (msg == WM_LBUTTONDOWN)
    {
        // The control tells of the click before it selects the clicked
        // node; OnClick comes after, when Selected is that node.
        auto alive = AliveToken();
        // A press can arrive while another is still being handled; just the outermost one clears
        // the flag and raises the click.
        const bool outer = !inMouseDown_;
        inMouseDown_ = true;
        clickPending_ = false;
        const LRESULT result = TWinControl::WndProc(msg, wParam, lParam);
        // A handler run inside the base call may have destroyed the view. From then on no member
        // may be touched, so the local result is returned at once.
        if (!*alive)
            return result;
        if (outer)
        {
            inMouseDown_ = false;
            if (clickPending_)
            {
                // Cleared before the event, and nothing after the event uses the object, so the
                // handler may destroy the view.
                clickPending_ = false;
                OnClick(this);
            }
        }
        return result;
    }
    return TWinControl::WndProc(msg, wParam, lParam);
}

bool TTreeView::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "ChangeDelay")
        SetChangeDelay(StrToInt(value));
    else if (name == "ReadOnly")
        SetReadOnly(internal::BoolValue(value));
    else if (name == "RowSelect")
        SetRowSelect(internal::BoolValue(value));
    else if (name == "HideSelection")
        SetHideSelection(internal::BoolValue(value));
    else if (name == "ShowLines")
        SetShowLines(internal::BoolValue(value));
    else if (name == "ShowRoot")
        SetShowRoot(internal::BoolValue(value));
    else if (name == "ShowButtons")
        SetShowButtons(internal::BoolValue(value));
    else if (name == "Images")
    {
        // The list is found by name among the owner's components, so it has to exist before this
        // property is set; otherwise an error is raised.
        auto* images = Owner() != nullptr ? dynamic_cast<TImageList*>(Owner()->FindComponent(value)) : nullptr;
        if (images == nullptr)
            throw EConvertError("no image list '" + value + "'");
        SetImages(images);
    }
    else
        return TWinControl::SetPropertyText(name, value);
    return true;
}

// ------------------------------------------------------------ tab sheet

TTabSheet::TTabSheet(TComponent* owner)
    : TCustomControl(
          owner,
          []
          {
              // Runs while the base's argument is being built, so the class is registered before
              // the base gets to create a window of it.
              RegisterLibraryClass(kTabSheetClass);
              return TCreateParams{kTabSheetClass, WS_CHILD | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, clBtnFace};
          }())
{
}

TTabSheet::~TTabSheet()
{
    // Takes the page out of the control's list, which would otherwise keep a pointer to a
    // destroyed sheet.
    if (pageControl_ != nullptr)
        pageControl_->RemovePage(this);
}

// Giving a sheet a page control as parent makes it a page there; another parent, or null, first
// takes it out of its present control.
void TTabSheet::SetParent(TWinControl* parent)
{
    if (auto* pages = dynamic_cast<TPageControl*>(parent))
        SetPageControl(pages);
    else
    {
        if (pageControl_ != nullptr)
            pageControl_->RemovePage(this);
        pageControl_ = nullptr;
        TCustomControl::SetParent(parent);
    }
}

void TTabSheet::SetPageControl(TPageControl* control)
{
    if (control == pageControl_)
        return;
    if (pageControl_ != nullptr)
        pageControl_->RemovePage(this);
    // Link and parent are set before InsertPage, because the tab update there asks the sheet for
    // its TabIndex, which needs pageControl_.
    pageControl_ = control;
    // Calls the base directly: the sheet's own SetParent would come back here, find the control
    // already set and return without parenting.
    TCustomControl::SetParent(control);
    if (control != nullptr)
        control->InsertPage(this);
}

void TTabSheet::SetTabVisible(bool visible)
{
    if (visible == tabVisible_)
        return;
    tabVisible_ = visible;
    if (pageControl_ != nullptr)
        pageControl_->UpdateTabs();
}

int TTabSheet::PageIndex() const
{
    if (pageControl_ == nullptr)
        return -1;
    for (int i = 0; i < pageControl_->PageCount(); ++i)
        if (pageControl_->Pages(i) == this)
            return i;
    return -1;
}

// Index among the tabs shown, not among the pages. With pages A, B and C and B's tab hidden, C has
// page index 2 but tab index 1, and B has -1.
int TTabSheet::TabIndex() const
{
    if (pageControl_ == nullptr || !tabVisible_)
        return -1;
    int n = 0;
    for (int i = 0; i < pageControl_->PageCount(); ++i)
    {
        TTabSheet* p = pageControl_->Pages(i);
        if (p == this)
            return n;
        if (p->TabVisible())
            ++n;
    }
    return -1;
}

void TTabSheet::SetText(const AnsiString& text)
{
    TCustomControl::SetText(text);
    if (pageControl_ != nullptr)
        pageControl_->UpdateTabs();
}

bool TTabSheet::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "TabVisible")
        SetTabVisible(internal::BoolValue(value));
    else
        return TCustomControl::SetPropertyText(name, value);
    return true;
}

// --------------------------------------------------------- page control

TPageControl::TPageControl(TComponent* owner)
    : TWinControl(owner, TCreateParams{"SysTabControl32", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN,
                                       WS_EX_CONTROLPARENT, clBtnFace})
{
}

TPageControl::~TPageControl()
{
    // Sheets destroyed after the control must not call RemovePage on it, so their link is cut
    // here.
    for (TTabSheet* p : pages_)
        p->pageControl_ = nullptr;
    pages_.clear();
    active_ = nullptr;
}

// Null for an index out of range, so SetActivePageIndex(-1) ends up as SetActivePage(nullptr) and
// hides the pages.
TTabSheet* TPageControl::Pages(int index) const
{
    if (index < 0 || index >= PageCount())
        return nullptr;
    return pages_[static_cast<std::size_t>(index)];
}

void TPageControl::InsertPage(TTabSheet* page)
{
    if (std::find(pages_.begin(), pages_.end(), page) != pages_.end())
        return;
    pages_.push_back(page);
    if (active_ == nullptr)
        active_ = page;
    UpdateTabs();
    // Runs with the page that was active before, or with the first one added, so that a further
    // page starts hidden behind it.
    SetActivePage(active_);
}

void TPageControl::RemovePage(TTabSheet* page)
{
    std::erase(pages_, page);
    // If the active page goes, the first remaining one takes over. The erase comes first, so the
    // removed page can't be picked again.
    if (active_ == page)
        active_ = pages_.empty() ? nullptr : pages_.front();
    UpdateTabs();
    if (active_ != nullptr)
        SetActivePage(active_);
}

int TPageControl::TabCount() const
{
    return static_cast<int>(Send(Handle(), TCM_GETITEMCOUNT));
}

// Rebuilds the tabs from pages_ instead of patching them. n counts only pages with a visible tab,
// the same count TabIndex makes, so both give the same numbers.
void TPageControl::UpdateTabs()
{
    if (Handle() == nullptr)
        return;
    Send(Handle(), TCM_DELETEALLITEMS);
    int n = 0;
    for (TTabSheet* p : pages_)
    {
        if (!p->TabVisible())
            continue;
        AnsiString text = p->GetText();
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        Send(Handle(), TCM_INSERTITEMA, static_cast<WPARAM>(n++), reinterpret_cast<LPARAM>(&item));
    }
    // Deleting the tabs also dropped the selection, so it is set again. TCM_SETCURSEL sends no
    // change notification, so OnChange isn't raised.
    if (active_ != nullptr && active_->TabIndex() >= 0)
        Send(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(active_->TabIndex()));
    PlacePages();
}

void TPageControl::PlacePages()
{
    if (Handle() == nullptr)
        return;
    RECT r{};
    GetClientRect(Handle(), &r);
    // TCM_ADJUSTRECT with FALSE shrinks the client area to the part the tabs leave free. With no
    // tabs to measure, a margin of 4 is used.
    if (TabCount() > 0)
        Send(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    else
    {
        r.left += 4;
        r.top += 4;
        r.right -= 4;
        r.bottom -= 4;
    }
    // Hidden pages are sized too, so they fit when shown. The max keeps sizes from going negative:
    // a client width of 6 without tabs runs from 4 to 2, that is -2, and becomes 0.
    for (TTabSheet* p : pages_)
        p->SetBounds(r.left, r.top, std::max(0L, static_cast<long>(r.right - r.left)),
                     std::max(0L, static_cast<long>(r.bottom - r.top)));
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    // A sheet that isn't a page here is ignored. Null is accepted and leaves no page visible.
    if (page != nullptr && std::find(pages_.begin(), pages_.end(), page) == pages_.end())
        return;
    active_ = page;
    for (TTabSheet* p : pages_)
        p->SetVisible(p == page);
    // A page whose tab is hidden can be active; then the tab selection stays as it was.
    if (page != nullptr && page->TabIndex() >= 0)
        Send(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(page->TabIndex()));
    PlacePages();
}

int TPageControl::ActivePageIndex() const
{
    return active_ != nullptr ? active_->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int index)
{
    SetActivePage(Pages(index));
}

LRESULT TPageControl::Notify(NMHDR* header)
{
    switch (header->code)
    {
    case TCN_SELCHANGING:
    {
        bool allow = true;
        OnChanging(this, allow);
        return allow ? 0 : 1;
    }
    case TCN_SELCHANGE:
    {
        // The control has already moved its own selection and reports a tab number, so the page is
        // looked up by TabIndex, which skips pages without a tab. It becomes active before
        // OnChange, so handlers see the new page.
        const int tab = static_cast<int>(Send(Handle(), TCM_GETCURSEL));
        for (TTabSheet* p : pages_)
            if (p->TabIndex() == tab)
            {
                SetActivePage(p);
                break;
            }
        OnChange(this);
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT TPageControl::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SIZE)
    {
        // The base goes first so that the control lays its tabs out for the new size; PlacePages
        // then measures what is left.
        LRESULT r = TWinControl::WndProc(msg, wParam, lParam);
        PlacePages();
        return r;
    }
    return TWinControl::WndProc(msg, wParam, lParam);
}

bool TPageControl::MultiLine() const
{
    return Handle() != nullptr && (GetWindowLongA(Handle(), GWL_STYLE) & TCS_MULTILINE) != 0;
}

void TPageControl::SetMultiLine(bool multiLine)
{
    if (Handle() == nullptr)
        return;
    const LONG style = GetWindowLongA(Handle(), GWL_STYLE);
    SetWindowLongA(Handle(), GWL_STYLE, multiLine ? style | TCS_MULTILINE : style & ~TCS_MULTILINE);
    // More or fewer rows of tabs take a different height, so the page area is measured again.
    PlacePages();
}

bool TPageControl::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "MultiLine")
        SetMultiLine(internal::BoolValue(value));
    else if (name == "ActivePage")
    {
        auto* page = Owner() != nullptr ? dynamic_cast<TTabSheet*>(Owner()->FindComponent(value)) : nullptr;
        if (page == nullptr)
            throw EConvertError("no tab sheet '" + value + "'");
        SetActivePage(page);
    }
    else
        return TWinControl::SetPropertyText(name, value);
    return true;
}

// ------------------------------------------------------------ list view

void TListItem::SetCaption(const AnsiString& caption)
{
    caption_ = caption;
    owner_.UpdateItem(*this);
}

void TListItem::SetSubItem(int index, const AnsiString& text)
{
    if (index < 0)
        return;
    // Fills skipped places with empty texts: setting index 2 on a new item gives two empty ones
    // before it, and the text shows in the fourth column.
    if (static_cast<std::size_t>(index) >= subItems_.size())
        subItems_.resize(static_cast<std::size_t>(index) + 1);
    subItems_[static_cast<std::size_t>(index)] = text;
    owner_.UpdateItem(*this);
}

int TListItem::Index() const
{
    for (int i = 0; i < owner_.Count(); ++i)
        if (owner_.Items(i) == this)
            return i;
    return -1;
}

bool TListItem::Selected() const
{
    return (Send(owner_.Handle(), LVM_GETITEMSTATE, static_cast<WPARAM>(Index()), LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

void TListItem::SetSelected(bool selected)
{
    LVITEMA item{};
    // The mask limits the change to these two bits. Focus moves along with the selection, so the
    // keyboard goes on from that row.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = selected ? (LVIS_SELECTED | LVIS_FOCUSED) : 0;
    Send(owner_.Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(Index()), reinterpret_cast<LPARAM>(&item));
}

TListView::TListView(TComponent* owner)
    : TWinControl(owner,
                  TCreateParams{"SysListView32",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
                                WS_EX_CLIENTEDGE, clWindow})
{
}

TListView::~TListView() = default;

void TListView::AddColumn(const AnsiString& caption, int width)
{
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<char*>(caption.c_str());
    column.cx = width;
    Send(Handle(), LVM_INSERTCOLUMNA, static_cast<WPARAM>(columns_++), reinterpret_cast<LPARAM>(&column));
}

TListItem* TListView::AddItem(const AnsiString& caption, void* data)
{
    items_.push_back(std::make_unique<TListItem>(*this));
    TListItem* item = items_.back().get();
    // Set directly, not through SetCaption, which would try to write to a row that isn't there
    // yet.
    item->caption_ = caption;
    item->data_ = data;
    LVITEMA lv{};
    lv.mask = LVIF_TEXT;
    // The record is already in items_, so its index is the count less one. Records and rows have
    // to stay in the same order, as one index is used for both.
    lv.iItem = Count() - 1;
    lv.pszText = const_cast<char*>(caption.c_str());
    Send(Handle(), LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&lv));
    return item;
}

void TListView::UpdateItem(const TListItem& item)
{
    const int index = item.Index();
    if (index < 0)
        return;
    LVITEMA lv{};
    lv.iSubItem = 0;
    lv.pszText = const_cast<char*>(item.caption_.c_str());
    Send(Handle(), LVM_SETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&lv));
    for (std::size_t i = 0; i < item.subItems_.size(); ++i)
    {
        // Column 0 holds the caption, so subitem i goes to column i + 1.
        lv.iSubItem = static_cast<int>(i) + 1;
        lv.pszText = const_cast<char*>(item.subItems_[i].c_str());
        Send(Handle(), LVM_SETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&lv));
    }
}

TListItem* TListView::Items(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[static_cast<std::size_t>(index)].get();
}

void TListView::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Row and record go together, or each later index would point to the wrong item.
    Send(Handle(), LVM_DELETEITEM, static_cast<WPARAM>(index));
    items_.erase(items_.begin() + index);
}

void TListView::Clear()
{
    Send(Handle(), LVM_DELETEALLITEMS);
    items_.clear();
}

int TListView::ItemIndex() const
{
    // Starting at -1 searches from the first row; with no selection the result is -1, which Items
    // turns into null for Selected.
    return static_cast<int>(Send(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void TListView::SetItemIndex(int index)
{
    if (TListItem* item = Items(index))
        item->SetSelected(true);
}

TListItem* TListView::Selected() const
{
    return Items(ItemIndex());
}

bool TListView::RowSelect() const
{
    return (Send(Handle(), LVM_GETEXTENDEDLISTVIEWSTYLE) & LVS_EX_FULLROWSELECT) != 0;
}

void TListView::SetRowSelect(bool rowSelect)
{
    Send(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, rowSelect ? LVS_EX_FULLROWSELECT : 0);
}

LRESULT TListView::Notify(NMHDR* header)
{
    if (header->code == LVN_ITEMCHANGED)
    {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
        // The message also comes for other state changes such as focus, so only a flip of the
        // selected bit counts. Going from row 1 to row 2 raises the event twice, once for each
        // row.
        if ((nm->uChanged & LVIF_STATE) && ((nm->uOldState ^ nm->uNewState) & LVIS_SELECTED))
            OnSelectItem(this, Items(nm->iItem), (nm->uNewState & LVIS_SELECTED) != 0);
    }
    else if (header->code == NM_CLICK)
        OnClick(this);
    else if (header->code == NM_DBLCLK)
        OnDblClick(this);
    return 0;
}

bool TListView::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "RowSelect")
        SetRowSelect(internal::BoolValue(value));
    else if (name == "Columns")
    {
        // "Caption:width|Caption:width"
        for (const AnsiString& column : internal::SplitItems(value))
        {
            // The last colon divides, so a caption may hold colons: From:To:80 gives the caption
            // From:To and the width 80. Without a colon the width is 64.
            const std::size_t colon = column.rfind(':');
            if (colon == AnsiString::npos)
                AddColumn(column, 64);
            else
                AddColumn(column.substr(0, colon), StrToInt(column.substr(colon + 1)));
        }
    }
    else
        return TWinControl::SetPropertyText(name, value);
    return true;
}

// ------------------------------------------------------ date-time picker

TDateTimePicker::TDateTimePicker(TComponent* owner)
    : TWinControl(owner, TCreateParams{"SysDateTimePick32", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, clWindow})
{
}

TDateTime TDateTimePicker::DateTime() const
{
    SYSTEMTIME st{};
    // An answer other than GDT_VALID means there is no date to read, and 0 stands for that.
    if (Send(Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) != GDT_VALID)
        return 0;
    return EncodeDate(st.wYear, st.wMonth, st.wDay) + EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
}

void TDateTimePicker::SetDateTime(TDateTime value)
{
    // Setting the present value does nothing, so a handler that writes the same value back doesn't
    // raise OnChange again.
    if (value == DateTime())
        return;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDate(value, y, mo, d);
    DecodeTime(value, h, mi, s, ms);
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(mo);
    st.wDay = static_cast<WORD>(d);
    // SYSTEMTIME counts weekdays from Sunday as 0, so the number from DayOfWeek goes down by one.
    st.wDayOfWeek = static_cast<WORD>(DayOfWeek(value) - 1);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    st.wMilliseconds = static_cast<WORD>(ms);
    Send(Handle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    OnChange(this);
}

TDateTime TDateTimePicker::Date() const
{
    return static_cast<double>(Trunc(DateTime()));
}

void TDateTimePicker::SetDate(TDateTime date)
{
    // Keeps the time of day: 45000.25 with the new date 45010.9 becomes 45010.25.
    SetDateTime(static_cast<double>(Trunc(date)) + Frac(DateTime()));
}

TDateTime TDateTimePicker::Time() const
{
    return Frac(DateTime());
}

void TDateTimePicker::SetTime(TDateTime time)
{
    // Keeps the date and takes just the fraction: 45000.25 with the time 0.5 becomes 45000.5.
    SetDateTime(Date() + Frac(time));
}

TDateTimeKind TDateTimePicker::Kind() const
{
    return HasStyle(Handle(), DTS_TIMEFORMAT) ? dtkTime : dtkDate;
}

void TDateTimePicker::SetKind(TDateTimeKind kind)
{
    SetStyleBit(Handle(), DTS_TIMEFORMAT, kind == dtkTime);
}

LRESULT TDateTimePicker::Notify(NMHDR* header)
{
    if (header->code == DTN_DATETIMECHANGE)
        OnChange(this);
    return 0;
}

bool TDateTimePicker::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "Kind")
        SetKind(static_cast<TDateTimeKind>(internal::EnumValue(value, {"dtkDate", "dtkTime"})));
    else
        return TWinControl::SetPropertyText(name, value);
    return true;
}

// -------------------------------------------------------------- up-down

TUpDown::TUpDown(TComponent* owner)
    : TWinControl(owner, TCreateParams{"msctls_updown32",
                                       WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS |
                                           UDS_NOTHOUSANDS,
                                       0, clBtnFace})
{
    // The control itself starts with a minimum of 100 and a maximum of 0, which makes the up arrow
    // count down.
    Send(Handle(), UDM_SETRANGE32, 0, 100);
}

int TUpDown::Position() const
{
    return static_cast<int>(Send(Handle(), UDM_GETPOS32, 0, 0));
}

void TUpDown::SetPosition(int position)
{
    Send(Handle(), UDM_SETPOS32, 0, position);
}

int TUpDown::Min() const
{
    int min = 0, max = 0;
    Send(Handle(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&min), reinterpret_cast<LPARAM>(&max));
    return min;
}

int TUpDown::Max() const
{
    int min = 0, max = 0;
    Send(Handle(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&min), reinterpret_cast<LPARAM>(&max));
    return max;
}

void TUpDown::SetMin(int min)
{
    // The message sets both ends at once, so the other end is read back and sent along unchanged.
    Send(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(min), Max());
}

void TUpDown::SetMax(int max)
{
    Send(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(Min()), max);
}

void TUpDown::SetAssociate(TWinControl* control)
{
    associate_ = control;
    // The message carries the buddy's window handle, so the buddy needs its window first. The
    // up-down then places itself at the buddy's right edge; null detaches it.
    Send(Handle(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(control != nullptr ? control->Handle() : nullptr));
}

LRESULT TUpDown::Notify(NMHDR* header)
{
    if (header->code == UDN_DELTAPOS)
    {
        // Stored before the event so that the handler can tell the direction and size of the step;
        // the result 0 lets the step go ahead.
        changingDelta_ = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
        OnChangingPosition(this);
    }
    return 0;
}

bool TUpDown::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "Min")
        SetMin(StrToInt(value));
    else if (name == "Max")
        SetMax(StrToInt(value));
    else if (name == "Position")
        SetPosition(StrToInt(value));
    else
        return TWinControl::SetPropertyText(name, value);
    return true;
}

} // namespace vcl
