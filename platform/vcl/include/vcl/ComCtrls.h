// The common controls: tree views ("SysTreeView32"), page controls
// ("SysTabControl32" with sheets of this library), list views
// ("SysListView32", report style), date-time pickers
// ("SysDateTimePick32") and up-downs ("msctls_updown32").
#pragma once

#include <memory>
#include <vector>

#include "vcl/Controls.h"

namespace vcl
{

class TTreeView;
class TTreeNodes;

// ------------------------------------------------------------ tree view

class TTreeNode : public TPersistent
{
public:
    TTreeNode(TTreeNodes& owner, HTREEITEM item);

    AnsiString Text() const;
    void SetText(const AnsiString& text);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int index);
    void* Data() const { return data_; }
    void SetData(void* data) { data_ = data; }
    TTreeNode* Parent() const;
    int Count() const;
    TTreeNode* Item(int index) const;
    // The node's place in the whole tree, depth first from 0.
    int AbsoluteIndex() const;
    int Level() const;
    bool Expanded() const;
    void SetExpanded(bool expanded);
    void Expand(bool recurse);
    void Collapse(bool recurse);
    bool Selected() const;
    void SetSelected(bool selected);
    bool HasChildren() const { return Count() > 0; }
    HTREEITEM ItemId() const { return item_; }
    TTreeView& TreeView() const;

private:
    TTreeNodes& owner_;
    HTREEITEM item_;
    int imageIndex_ = -1;
    int selectedIndex_ = -1;
    void* data_ = nullptr;
};

class TTreeNodes
{
public:
    explicit TTreeNodes(TTreeView& tree) : tree_(tree) {}
    ~TTreeNodes();
    TTreeNodes(const TTreeNodes&) = delete;
    TTreeNodes& operator=(const TTreeNodes&) = delete;

    int Count() const { return static_cast<int>(nodes_.size()); }
    // The node at an absolute index (depth first), or null.
    TTreeNode* Item(int absoluteIndex) const;
    TTreeNode* GetFirstNode() const { return Item(0); }
    // A last child of parent (a root node for null).
    TTreeNode* AddChild(TTreeNode* parent, const AnsiString& text);
    TTreeNode* AddChildObject(TTreeNode* parent, const AnsiString& text, void* data);
    // A last sibling of sibling (a root node for null).
    TTreeNode* Add(TTreeNode* sibling, const AnsiString& text);
    TTreeNode* AddObject(TTreeNode* sibling, const AnsiString& text, void* data);
    void Delete(TTreeNode* node);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    TTreeNode* FromItem(HTREEITEM item) const;
    TTreeView& Owner() const { return tree_; }

private:
    std::vector<HTREEITEM> Order() const;

    TTreeView& tree_;
    std::vector<std::unique_ptr<TTreeNode>> nodes_;
};

using TTVChangedEvent = Delegate<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = Delegate<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;

// A tree view. OnChange follows a change of the selected node by
// ChangeDelay milliseconds (0: at once), on a timer of the model's clock:
// a selection that changes again within the delay fires once. A click's
// OnClick comes after the click has selected its node.
class TTreeView : public TWinControl
{
public:
    explicit TTreeView(TComponent* owner);
    ~TTreeView() override;

    TTreeNodes& Items() { return *items_; }
    TTreeNode* Selected() const;
    void SetSelected(TTreeNode* node);
    int ChangeDelay() const { return changeDelay_; }
    void SetChangeDelay(int ms) { changeDelay_ = ms; }
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    bool RowSelect() const;
    void SetRowSelect(bool rowSelect);
    bool HideSelection() const;
    void SetHideSelection(bool hide);
    void SetShowLines(bool show);
    void SetShowRoot(bool show);
    void SetShowButtons(bool show);
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    void FullExpand();
    void FullCollapse();

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT Notify(NMHDR* header) override;
    bool DoubleClicksFromNotice() const override { return true; }

private:
    std::unique_ptr<TTreeNodes> items_;
    int changeDelay_ = 0;
    TImageList* images_ = nullptr;
    bool inMouseDown_ = false;
    bool clickPending_ = false;
};

// ---------------------------------------------------------- page control

class TPageControl;

// A page of a page control ("TTabSheet"); a sheet whose tab is hidden
// has no tab item, so a control of hidden tabs shows none.
class TTabSheet : public TCustomControl
{
public:
    explicit TTabSheet(TComponent* owner);
    ~TTabSheet() override;

    TPageControl* PageControl() const { return pageControl_; }
    void SetPageControl(TPageControl* control);
    void SetParent(TWinControl* parent) override;
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool visible);
    // The sheet's place among its control's pages.
    int PageIndex() const;
    // Its tab's place among the shown tabs, -1 without a tab.
    int TabIndex() const;
    void SetText(const AnsiString& text) override;

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

protected:
    bool TakesFocusOnClick() const override { return false; }

private:
    friend class TPageControl;
    TPageControl* pageControl_ = nullptr;
    bool tabVisible_ = true;
};

class TPageControl : public TWinControl
{
public:
    explicit TPageControl(TComponent* owner);
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const { return active_; }
    // Shows the page (no OnChange: that is for a person's choice).
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    // The shown tabs, as the tab control holds them.
    int TabCount() const;
    // Tabs that do not fit in one row go on in more rows, the pages below
    // them ("MultiLine" in a definition row).
    bool MultiLine() const;
    void SetMultiLine(bool multiLine);

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

    TNotifyEvent OnChange;
    Delegate<void(TObject* Sender, bool& AllowChange)> OnChanging;

    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    void UpdateTabs();

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT Notify(NMHDR* header) override;
    bool TakesFocusOnClick() const override { return true; }

private:
    void PlacePages();

    std::vector<TTabSheet*> pages_;
    TTabSheet* active_ = nullptr;
};

// ------------------------------------------------------------ list view

class TListView;

class TListItem
{
public:
    TListItem(TListView& owner) : owner_(owner) {}
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& caption);
    // The texts of the columns after the first.
    std::vector<AnsiString>& SubItems() { return subItems_; }
    void SetSubItem(int index, const AnsiString& text);
    void* Data() const { return data_; }
    void SetData(void* data) { data_ = data; }
    int Index() const;
    bool Selected() const;
    void SetSelected(bool selected);

private:
    friend class TListView;
    TListView& owner_;
    AnsiString caption_;
    std::vector<AnsiString> subItems_;
    void* data_ = nullptr;
};

class TListView : public TWinControl
{
public:
    explicit TListView(TComponent* owner);
    ~TListView() override;

    void AddColumn(const AnsiString& caption, int width);
    int ColumnCount() const { return columns_; }
    TListItem* AddItem(const AnsiString& caption, void* data = nullptr);
    int Count() const { return static_cast<int>(items_.size()); }
    TListItem* Items(int index) const;
    void Delete(int index);
    void Clear();
    int ItemIndex() const;
    void SetItemIndex(int index);
    TListItem* Selected() const;
    bool RowSelect() const;
    void SetRowSelect(bool rowSelect);
    // Writes an item's texts to the window again.
    void UpdateItem(const TListItem& item);

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

    Delegate<void(TObject* Sender, TListItem* Item, bool Selected)> OnSelectItem;

protected:
    LRESULT Notify(NMHDR* header) override;
    bool DoubleClicksFromNotice() const override { return true; }

private:
    std::vector<std::unique_ptr<TListItem>> items_;
    int columns_ = 0;
};

// ------------------------------------------------- date-time and up-down

enum TDateTimeKind
{
    dtkDate,
    dtkTime,
};

class TDateTimePicker : public TWinControl
{
public:
    explicit TDateTimePicker(TComponent* owner);

    TDateTime DateTime() const;
    // Fires OnChange when the value changes.
    void SetDateTime(TDateTime value);
    TDateTime Date() const;
    void SetDate(TDateTime date);
    TDateTime Time() const;
    void SetTime(TDateTime time);
    TDateTimeKind Kind() const;
    void SetKind(TDateTimeKind kind);

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

    TNotifyEvent OnChange;

protected:
    LRESULT Notify(NMHDR* header) override;
};

class TUpDown : public TWinControl
{
public:
    explicit TUpDown(TComponent* owner);

    int Position() const;
    void SetPosition(int position);
    int Min() const;
    void SetMin(int min);
    int Max() const;
    void SetMax(int max);
    TWinControl* Associate() const { return associate_; }
    void SetAssociate(TWinControl* control);

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

    TNotifyEvent OnChangingPosition;
    // While OnChangingPosition runs: the step the arrow asks for (positive
    // for up or right), the position not yet changed.
    int ChangingDelta() const { return changingDelta_; }

protected:
    LRESULT Notify(NMHDR* header) override;

private:
    TWinControl* associate_ = nullptr;
    int changingDelta_ = 0;
};

} // namespace vcl
