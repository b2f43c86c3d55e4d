// Buttons with a kind and the spin edit.
#include "vcl/Buttons.h"

#include <algorithm>

#include "VisualInternal.h"
#include "vcl/Forms.h"
#include "vcl/Spin.h"

namespace vcl
{

// Gives buttons a stock kind, and pairs an edit field with an up-down button for whole numbers.
// Choosing a kind looks up caption, modal result and default or cancel role in one table. The spin
// edit keeps its number only as the edit's text: reading parses and clamps it, writing clamps and
// formats it, and the key handler goes through both. Its limits live in the edit and are copied to
// the up-down whenever one changes or the parent is set.
TBitBtn::TBitBtn(TComponent* owner) : TButton(owner)
{
    // The class library's bit button draws its caption in as many lines
    // as the caption's line breaks make.
    internal::SetStyleBit(Handle(), BS_MULTILINE, true);
}

void TBitBtn::SetKind(TBitBtnKind kind)
{
    using internal::TextId;
    static const struct
    {
        TBitBtnKind kind;
        TextId text;
        int result;
    } kKinds[] = {
        {bkOK, TextId::ButtonOK, mrOk},
        {bkCancel, TextId::ButtonCancel, mrCancel},
        {bkHelp, TextId::ButtonHelp, mrNone},
        {bkYes, TextId::ButtonYes, mrYes},
        {bkNo, TextId::ButtonNo, mrNo},
        {bkClose, TextId::ButtonClose, mrNone},
        {bkAbort, TextId::ButtonAbort, mrAbort},
        {bkRetry, TextId::ButtonRetry, mrRetry},
        {bkIgnore, TextId::ButtonIgnore, mrIgnore},
        {bkAll, TextId::ButtonAll, mrAll},
    };
    kind_ = kind;
    // bkCustom has no row in the table, so the loop finds nothing and caption and modal result
    // stay as they were.
    for (const auto& k : kKinds)
        if (k.kind == kind)
        {
            SetCaption(internal::Text(k.text));
            SetModalResult(k.result);
            if (kind == bkOK || kind == bkYes)
                SetDefault(true);
            if (kind == bkCancel || kind == bkNo)
                SetCancel(true);
        }
}

bool TBitBtn::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "Kind")
        SetKind(static_cast<TBitBtnKind>(
            internal::EnumValue(value, {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort",
                                        "bkRetry", "bkIgnore", "bkAll"})));
    else
        return TButton::SetPropertyText(name, value);
    return true;
}

// ------------------------------------------------------------ spin edit

TSpinEdit::TSpinEdit(TComponent* owner)
    : TCustomEdit(
          owner, TCreateParams{"Edit", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, clWindow})
{
    button_ = new TUpDown(this);
    SetText("0");
}

int TSpinEdit::Clamp(int value) const
{
    // Two zero limits mean no limit at all, so 0..0 can't serve as a range.
    if (minValue_ == 0 && maxValue_ == 0)
        return value;
    // std::clamp needs its low end not above its high end. With a minimum of 5 and a maximum still
    // 0, the range becomes 5..5 and 9 gives 5.
    return std::clamp(value, minValue_, std::max(minValue_, maxValue_));
}

int TSpinEdit::Value() const
{
    // Text that is no number counts as the minimum.
    return Clamp(StrToIntDef(Trim(GetText()), minValue_));
}

void TSpinEdit::SetValue(int value)
{
    SetText(IntToStr(Clamp(value)));
}

void TSpinEdit::UpdateRange()
{
    if (minValue_ == 0 && maxValue_ == 0)
    {
        button_->SetMin(-0x7FFFFFFF);
        button_->SetMax(0x7FFFFFFF);
    }
    else
    {
        button_->SetMin(minValue_);
        button_->SetMax(maxValue_);
    }
}

void TSpinEdit::SetMinValue(int value)
{
    minValue_ = value;
    UpdateRange();
}

void TSpinEdit::SetMaxValue(int value)
{
    maxValue_ = value;
    UpdateRange();
}

void TSpinEdit::SetParent(TWinControl* parent)
{
    TCustomEdit::SetParent(parent);
    // The up-down sits beside the edit, in the same parent.
    button_->SetParent(parent);
    UpdateRange();
    button_->SetAssociate(this);
}

void TSpinEdit::SetBounds(int left, int top, int width, int height)
{
    TCustomEdit::SetBounds(left, top, width, height);
    // Setting the buddy again makes the up-down line itself up with the edit's new place and size.
    if (button_ != nullptr && button_->Handle() != nullptr)
        button_->SetAssociate(this);
}

bool TSpinEdit::DoKeyDown(WORD& key, TShiftState shift)
{
    if (!TCustomEdit::DoKeyDown(key, shift))
        return false;
    if (key == VK_UP || key == VK_DOWN)
    {
        SetValue(Value() + (key == VK_UP ? increment_ : -increment_));
        // False marks the key as used up, the same answer that stops this method when the base
        // gives it.
        return false;
    }
    return true;
}

bool TSpinEdit::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "MinValue")
        SetMinValue(StrToInt(value));
    else if (name == "MaxValue")
        SetMaxValue(StrToInt(value));
    else if (name == "Value")
        SetValue(StrToInt(value));
    else if (name == "Increment")
        SetIncrement(StrToInt(value));
    else
        return TCustomEdit::SetPropertyText(name, value);
    return true;
}

} // namespace vcl
