// Panels and radio groups.
#pragma once

#include <memory>
#include <vector>

#include "vcl/StdCtrls.h"

namespace vcl
{

enum TPanelBevel
{
    bvNone,
    bvLowered,
    bvRaised,
    bvSpace,
};

enum TBorderStyle
{
    bsNoBorder,
    bsSingleBorder,
};

// A plain container of this library ("TPanel"), framed by its styles:
// a raised or lowered bevel is a static edge, a single border a border.
class TPanel : public TCustomControl
{
public:
    explicit TPanel(TComponent* owner);

    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel bevel);
    TBorderStyle BorderStyle() const;
    void SetBorderStyle(TBorderStyle style);

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

protected:
    bool ClicksFromMouse() const override { return true; }
    bool TakesFocusOnClick() const override { return false; }

private:
    TPanelBevel bevelOuter_ = bvRaised;
};

// A group box with one radio button per line of Items, in Columns
// columns. ItemIndex set in code fires OnClick when it changes.
class TRadioGroup : public TGroupBox
{
public:
    explicit TRadioGroup(TComponent* owner);
    ~TRadioGroup() override;

    TStrings& Items() { return *items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    // The radio button of an item (null outside the items).
    TRadioButton* Buttons(int index) const;

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;
    void SetBounds(int left, int top, int width, int height) override;

    // The items changed: the buttons are made anew.
    void ItemsChanged();

private:
    void ButtonClick(TObject* sender);
    void Arrange();

    std::unique_ptr<TStringList> items_;
    std::vector<TRadioButton*> buttons_;
    int itemIndex_ = -1;
    int columns_ = 1;
    bool updating_ = false;
};

} // namespace vcl
