// Panels and radio groups.
#include "vcl/ExtCtrls.h"

#include <algorithm>

#include "VisualInternal.h"

namespace vcl
{
namespace
{

constexpr const char* kPanelClass = "TPanel";

TCreateParams PanelParams()
{
    RegisterLibraryClass(kPanelClass);
    return TCreateParams{kPanelClass, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_STATICEDGE | WS_EX_CONTROLPARENT,
                         clBtnFace};
}

// The radio group's items: a string list that tells its group of every
// change, so the buttons follow.
class TRadioItems : public TStringList
{
public:
    explicit TRadioItems(TRadioGroup& group) : group_(group) {}

    int Add(const AnsiString& text) override
    {
        int i = TStringList::Add(text);
        Changed();
        return i;
    }
    int AddObject(const AnsiString& text, TObject* object) override
    {
        int i = TStringList::AddObject(text, object);
        Changed();
        return i;
    }
    void Insert(int index, const AnsiString& text) override
    {
        TStringList::Insert(index, text);
        Changed();
    }
    void Delete(int index) override
    {
        TStringList::Delete(index);
        Changed();
    }
    void Clear() override
    {
        TStringList::Clear();
        Changed();
    }

protected:
    void Put(int index, const AnsiString& text) override
    {
        TStringList::Put(index, text);
        Changed();
    }
    void SetUpdateState(bool updating) override
    {
        updating_ = updating;
        if (!updating)
            Changed();
    }

private:
    void Changed()
    {
        if (!updating_)
            group_.ItemsChanged();
    }

    TRadioGroup& group_;
    bool updating_ = false;
};

} // namespace

TPanel::TPanel(TComponent* owner) : TCustomControl(owner, PanelParams())
{
}

void TPanel::SetBevelOuter(TPanelBevel bevel)
{
    bevelOuter_ = bevel;
    if (Handle() == nullptr)
        return;
    LONG ex = GetWindowLongA(Handle(), GWL_EXSTYLE) & ~static_cast<LONG>(WS_EX_STATICEDGE);
    if (bevel == bvRaised || bevel == bvLowered)
        ex |= WS_EX_STATICEDGE;
    SetWindowLongA(Handle(), GWL_EXSTYLE, ex);
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

TBorderStyle TPanel::BorderStyle() const
{
    return (GetWindowLongA(Handle(), GWL_STYLE) & WS_BORDER) ? bsSingleBorder : bsNoBorder;
}

void TPanel::SetBorderStyle(TBorderStyle style)
{
    if (Handle() == nullptr)
        return;
    LONG s = GetWindowLongA(Handle(), GWL_STYLE) & ~static_cast<LONG>(WS_BORDER);
    SetWindowLongA(Handle(), GWL_STYLE, style == bsSingleBorder ? (s | WS_BORDER) : s);
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

bool TPanel::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "BevelOuter")
        SetBevelOuter(
            static_cast<TPanelBevel>(internal::EnumValue(value, {"bvNone", "bvLowered", "bvRaised", "bvSpace"})));
    else if (name == "BorderStyle")
        SetBorderStyle(static_cast<TBorderStyle>(internal::EnumValue(value, {"bsNone", "bsSingle"})));
    else if (name == "Caption")
        SetCaption(value);
    else
        return TCustomControl::SetPropertyText(name, value);
    return true;
}

// ---------------------------------------------------------- radio group

TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner), items_(std::make_unique<TRadioItems>(*this))
{
}

TRadioGroup::~TRadioGroup()
{
    // The buttons are children: the container frees them.
    buttons_.clear();
}

TRadioButton* TRadioGroup::Buttons(int index) const
{
    if (index < 0 || index >= static_cast<int>(buttons_.size()))
        return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

void TRadioGroup::ItemsChanged()
{
    while (static_cast<int>(buttons_.size()) > items_->Count())
    {
        delete buttons_.back();
        buttons_.pop_back();
    }
    while (static_cast<int>(buttons_.size()) < items_->Count())
    {
        auto* b = new TRadioButton(this);
        b->OnClick = TNotifyEvent(this, &TRadioGroup::ButtonClick);
        b->SetParent(this);
        buttons_.push_back(b);
    }
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->SetCaption(items_->Strings(static_cast<int>(i)));
    if (itemIndex_ >= items_->Count())
        itemIndex_ = -1;
    updating_ = true;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->SetChecked(static_cast<int>(i) == itemIndex_);
    updating_ = false;
    Arrange();
}

void TRadioGroup::Arrange()
{
    if (buttons_.empty())
        return;
    const int columns = std::max(1, columns_);
    const int rows = (static_cast<int>(buttons_.size()) + columns - 1) / columns;
    const int top = 16, left = 8;
    const int width = std::max(0, (ClientWidth() - left) / columns);
    const int height = std::max(17, (ClientHeight() - top - 4) / std::max(1, rows));
    for (std::size_t i = 0; i < buttons_.size(); ++i)
    {
        const int column = static_cast<int>(i) / rows, row = static_cast<int>(i) % rows;
        buttons_[i]->SetBounds(left + column * width, top + row * height, width - 4, 17);
    }
}

void TRadioGroup::SetBounds(int left, int top, int width, int height)
{
    TGroupBox::SetBounds(left, top, width, height);
    Arrange();
}

void TRadioGroup::SetColumns(int columns)
{
    columns_ = std::max(1, columns);
    Arrange();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index < -1 || index >= items_->Count())
        index = -1;
    if (index == itemIndex_)
        return;
    itemIndex_ = index;
    updating_ = true;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->SetChecked(static_cast<int>(i) == index);
    updating_ = false;
    OnClick(this);
}

void TRadioGroup::ButtonClick(TObject* sender)
{
    if (updating_)
        return;
    auto it = std::find(buttons_.begin(), buttons_.end(), sender);
    if (it == buttons_.end())
        return;
    const int index = static_cast<int>(it - buttons_.begin());
    if (index == itemIndex_)
        return;
    itemIndex_ = index;
    OnClick(this);
}

bool TRadioGroup::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "Columns")
        SetColumns(StrToInt(value));
    else if (name == "ItemIndex")
        SetItemIndex(StrToInt(value));
    else if (name == "Items")
        internal::AddItems(*items_, value);
    else
        return TGroupBox::SetPropertyText(name, value);
    return true;
}

} // namespace vcl
