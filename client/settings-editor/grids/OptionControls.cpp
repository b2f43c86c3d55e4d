/*
 * Moves single settings between their stored values and small groups of controls, and checks typed
 * text before it replaces a stored value. The combo, radio and price-type functions come in pairs,
 * one showing a value and one reading it back, so a change to one side's item order or "not set"
 * mark must be made on the other too. The checks parse into locals and write their result once the
 * text has passed; on a fault they tell the person and put the focus back on the control. One flag
 * shared by the whole module keeps guarded messages from stacking.
 */
#include "grids/OptionControls.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "grids/GridUtils.h"
#include "grids/Messages.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "text/MivoListUtils.h"
#include "vcl/Forms.h"
#include "text/SectionText.h"
#include "windows.h"

using namespace vcl;

namespace scrivel
{

bool ShowsHeld(const vcl::TCustomEdit& edit, const AnsiString& shown)
{
    return vcl::Trim(edit.Text()) == vcl::Trim(shown);
}

bool ShowsHeldList(const vcl::TCustomEdit& edit, const AnsiString& list)
{
    return ShowsHeld(edit, NormalizeSortedList(list, true));
}

void TakeShownList(const vcl::TCustomEdit& edit, AnsiString& list)
{
    // The comparison uses the text as typed, before ";" becomes ",", so a list whose separators
    // alone were retyped counts as changed.
    if (!ShowsHeldList(edit, list))
        list = NormalizeSortedList(StringReplace(edit.Text(), ";", ",", rfReplaceAll), true);
}

TPressedButton::TPressedButton(const vcl::TControl& leaving)
{
    const vcl::TCustomForm* form = vcl::GetParentForm(&leaving);
    // A negative GetKeyState means the button is down at this moment. An active control that is
    // not a TButton casts to null, and Click then does nothing.
    if (form != nullptr && GetKeyState(VK_LBUTTON) < 0)
        button_ = dynamic_cast<vcl::TButton*>(form->ActiveControl());
}

void TPressedButton::Click()
{
    vcl::TButton* button = button_;
    // Cleared before the click runs, so a handler that leads back here finds no button and the
    // click is given once.
    button_ = nullptr;
    // Asked again now, since the button's state may have changed after the constructor noted it.
    if (button != nullptr && button->Enabled() && button->Visible())
        button->Click();
}

namespace
{

bool messageOpen = false;

// Enabled with the window colours, or greyed and on the button face.
void EnableEdit(TEdit& edit, bool enabled)
{
    SetControlEnabled(edit, enabled, true);
}

void Focus(TWinControl& control)
{
    if (control.CanFocus())
        control.SetFocus();
}

AnsiString LimitKindText(int number)
{
    return "T" + IntToStr(number);
}

// The characters after the decimal separator of a number's text.
int DecimalsOf(const AnsiString& text)
{
    // For "1.25" with "." as separator: the separator is at 1, the size is 4, so 4 - 1 - 1 = 2
    // decimals. Text without a separator has 0.
    const std::size_t at = text.find(FormatSettings().DecimalSeparator);
    return at == AnsiString::npos ? 0 : static_cast<int>(text.size() - at - 1);
}

} // namespace

// ----------------------------------------------------------- combo boxes

int ComboToTriState(const TComboBox& combo)
{
    switch (combo.ItemIndex())
    {
    case 1:
        return 1;
    case 2:
        return 0;
    default:
        return -1;
    }
}

void TriStateToCombo(TComboBox& combo, int value)
{
    // A two-way combo has no item for yes or no, so it falls back to the first item. With three
    // items, a value above 1 matches no branch and the selection stays as it was.
    if (value < 0 || combo.Items().Count() < 3)
        combo.SetItemIndex(0);
    else if (value == 1)
        combo.SetItemIndex(1);
    else if (value == 0)
        combo.SetItemIndex(2);
}

int IntToTriState(int value)
{
    return value == 0 || value == 1 ? value : 2;
}

void TriStateToComboItem(TComboBox& combo, int value)
{
    // Here 2 is the "not set" mark, where TriStateToCombo takes a negative value. On a three-item
    // combo a value outside 0 to 2 leaves the selection alone.
    if (value == 2 || combo.Items().Count() < 3)
        combo.SetItemIndex(0);
    else if (value == 0)
        combo.SetItemIndex(2);
    else if (value == 1)
        combo.SetItemIndex(1);
}

int ComboItemToTriState(const TComboBox& combo)
{
    const int state = ComboToTriState(combo);
    return state < 0 ? 2 : state;
}

void NumberToComboEdit(int number, TComboBox& combo, TEdit& edit)
{
    if (number < 0)
    {
        combo.SetItemIndex(0);
        edit.SetText("");
        return;
    }
    combo.SetItemIndex(1);
    edit.SetText(IntToStr(number));
}

int ComboEditToNumber(const TComboBox& combo, const TEdit& edit)
{
    const AnsiString text = Trim(edit.Text());
    if (combo.ItemIndex() == 0 || text.empty())
        return -1;
    return StrToInt(text);
}

void EnableEditByCombo(const TComboBox& combo, TEdit& edit)
{
    // A disabled combo greys its edit as well, even with the second item selected.
    EnableEdit(edit, combo.Enabled() && combo.ItemIndex() == 1);
}

void ApplyComboNumberEdit(const TComboBox& combo, TEdit& edit, int limitKind)
{
    switch (combo.ItemIndex())
    {
    case 0:
        edit.SetText("");
        EnableEdit(edit, false);
        break;
    case 1:
        EnableEdit(edit, true);
        // A text already there is kept, so going from the third item to the second leaves its "T"
        // text for the person to overwrite. Only an empty edit is filled: limit kind 2 gives "T2".
        if (edit.Text().empty())
            edit.SetText(LimitKindText(limitKind));
        break;
    case 2:
        edit.SetText(LimitKindText(limitKind));
        EnableEdit(edit, false);
        break;
    default:
        break;
    }
}

// ------------------------------------------------------------ price types

void FillPriceTypeCombo(TComboBox& combo)
{
    static const TextId kItems[] = {TextId::PriceTypeDefault, TextId::PriceTypeWeighted,   TextId::PriceTypeLast,
                                    TextId::PriceTypeOpen,    TextId::PriceTypeMarket,     TextId::PriceTypeClose,
                                    TextId::PriceTypeTheoretical, TextId::PriceTypeBidOffer};
    combo.Items().Clear();
    // A nonzero Tag leaves out the theoretical price, the item at position 6, and the bid/offer
    // item moves from 7 to 6. The two functions below make up for that shift.
    for (const TextId id : kItems)
        if (id != TextId::PriceTypeTheoretical || combo.Tag() == 0)
            combo.Items().Add(Text(id));
}

int PriceTypeComboToValue(const TComboBox& combo)
{
    const int index = combo.ItemIndex();
    // With Tag 1, item 5 stays 5 and item 6 becomes value 7, stepping over the item left out.
    // Without the shift the last item would be stored as the theoretical price.
    return combo.Tag() == 1 && index >= 6 ? index + 1 : index;
}

void SetPriceTypeComboIndex(TComboBox& combo, int value)
{
    combo.SetItemIndex(combo.Tag() == 1 && value > 5 ? value - 1 : value);
}

int ComboIndexToPriceType(int index)
{
    // Items 0 to 4 are their own values; item 5 gives 6 and item 6 gives 7.
    return index < 5 ? index : index + 1;
}

// --------------------------------------------------------- optional times

void ShowOptionalTime(TRadioButton& notSet, TRadioButton& set, TEdit& edit, TDateTime time)
{
    // Not set is a negative time, stored as -1. The small margin keeps 0, midnight, a set time
    // even when rounding leaves it a hair below zero.
    if (time <= -1e-13)
    {
        notSet.SetChecked(true);
        edit.SetText("");
    }
    else
    {
        set.SetChecked(true);
        edit.SetText(FormatDateTime("hh:nn", time));
    }
    // Runs after the radio buttons are set, because it reads their state to enable or to grey and
    // empty the edit.
    EnableEditByRadio(notSet, set, edit);
}

void EnableEditByRadio(const TRadioButton&, const TRadioButton& set, TEdit& edit)
{
    const bool enabled = set.Checked();
    EnableEdit(edit, enabled);
    if (!enabled)
        edit.SetText("");
}

bool ReadOptionalTime(const TRadioButton& notSet, const TRadioButton&, TEdit& edit, TDateTime& time)
{
    const AnsiString text = Trim(edit.Text());
    // An empty edit reads as not set even while the other radio button is checked, and no message
    // is shown.
    if (notSet.Checked() || text.empty())
    {
        time = -1;
        return true;
    }
    TDateTime read = 0;
    if (!TryStrToTime(text, read))
    {
        ShowMessage(Text(TextId::ClearingTimeFormat));
        Focus(edit);
        return false;
    }
    // Seconds are cut because ShowOptionalTime shows hours and minutes only; the stored time then
    // equals the shown one.
    time = TruncToMinutes(read);
    return true;
}

// ------------------------------------------------------------ value checks

bool CheckRateEdit(TEdit& edit, bool required, double& value)
{
    if (!required && Trim(edit.Text()).empty())
    {
        value = -1;
        return true;
    }
    double rate = 0;
    if (!TryStrToFloat(edit.Text(), rate) || rate < 0 || rate > 1)
    {
        ShowMessage(Text(TextId::InvalidValue) + edit.Text());
        Focus(edit);
        return false;
    }
    // The value must hold the stored rate on entry: any answer but Yes writes it back into the
    // edit, or blanks the edit when the rate is not set. Typing 0.4 over a stored 0.75 and
    // answering No shows 0.75 again.
    if (rate < 0.5 && ConfirmYesNo(Text(TextId::RateBelowHalf)) != 6)
    {
        edit.SetText(value <= -1e-13 ? AnsiString() : FloatToStr(TruncToDecimals(2, value)));
        Focus(edit);
        return false;
    }
    // Cut, not rounded: 0.678 is stored as 0.67.
    value = TruncToDecimals(2, rate);
    return true;
}

bool ReadRangedFloatEdit(TEdit& edit, double& value, int decimals, double fallback, double lower, double upper)
{
    const AnsiString text = Trim(edit.Text());
    double number = fallback;
    // An empty text skips the bounds test, so the fallback may lie outside them, as -1 does for a
    // setting whose lower bound is 0.
    if (!text.empty() && !(TryStrToFloat(text, number) && number >= lower && number <= upper))
    {
        AnsiString message = Text(TextId::RangedFloatInvalid) + text + ".";
        // A bound of 1e25 or beyond stands for no limit; the range is told only when both ends are
        // real limits.
        if (lower > -1e25 && upper < 1e25)
        {
            AnsiString range = StringReplace(Text(TextId::RangedFloatRange), "%1", FloatToStr(lower), 0);
            range = StringReplace(range, "%2", FloatToStr(upper), 0);
            message += " " + range;
            if (SameFloat(fallback, -1))
                message += Text(TextId::RangedFloatNotSet);
        }
        ShowMessage(message);
        Focus(edit);
        return false;
    }
    value = decimals >= 0 ? TruncToDecimals(decimals, number) : number;
    return true;
}

int CheckLeverageList(TEdit& edit, const TStrings& taken, int ignoreFrom, int ignoreTo, AnsiString& text)
{
    text.clear();
    std::vector<double> values;
    for (int i = 0; i < taken.Count(); ++i)
    {
        // Values at these positions do not count as used, so a list being edited does not clash
        // with its own earlier entries.
        if (i >= ignoreFrom && i <= ignoreTo)
            continue;
        double number = 0;
        if (!TryStrToFloat(Trim(taken.Strings(i)), number))
            return 1;
        values.push_back(number);
    }
    const AnsiString list = edit.Text();
    std::size_t start = 0;
    // The start may equal the size, which covers an empty last segment. For "1, 2" the segments
    // start at 0 and 2; the next start, 5, is past the size of 4 and ends the loop.
    while (start <= list.size())
    {
        std::size_t end = list.find(',', start);
        if (end == AnsiString::npos)
            end = list.size();
        const AnsiString segment = Trim(list.substr(start, end - start));
        if (!segment.empty())
        {
            double number = 0;
            TextId fault = TextId::Count;
            if (!TryStrToFloat(segment, number) || DecimalsOf(segment) > 2)
                fault = TextId::BadLeverage;
            else if (std::any_of(values.begin(), values.end(),
                                 [number](double v) { return std::fabs(v - number) < 1e-7; }))
                fault = TextId::DuplicateValue;
            if (fault != TextId::Count)
            {
                ShowMessage(Text(fault) + segment);
                Focus(edit);
                // The selection covers the raw segment with its blanks: for "1, x" it starts at 2
                // and is two characters long.
                edit.SetSelStart(static_cast<int>(start));
                edit.SetSelLength(static_cast<int>(end - start));
                return static_cast<int>(start);
            }
            values.push_back(number);
        }
        start = end + 1;
    }
    // The answer merges the taken values with the typed ones: 3 taken and "5, 2" typed give "2, 3,
    // 5".
    std::stable_sort(values.begin(), values.end(), [](double a, double b) { return a < b - 1e-7; });
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i ? ", " : "") + FloatToStr(values[i]);
    return -1;
}

bool IsIsinPrefixOrCode(const AnsiString& text)
{
    if (text.empty() || text.size() > 12)
        return false;
    // Latin letters and digits, with one "*" at most, as the last character.
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        // Plain ranges and not a locale test, so a letter of the local code page is refused. "US*"
        // passes, "U*S" does not.
        const bool latin = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!latin && !(c == '*' && i + 1 == text.size()))
            return false;
    }
    return true;
}

bool CheckIsinPrefixes(TMemo& memo, AnsiString& text)
{
    auto sortedList = []
    {
        auto list = std::make_unique<TStringListEx>();
        // A TStringList heeds its duplicates setting only while sorted; both are needed for a
        // repeated prefix to be dropped without a message.
        list->SetSorted(true);
        list->SetDuplicates(dupIgnore);
        return list;
    };
    auto items = sortedList();
    CommaTextToStrings(memo.Text(), *items, false);
    auto bad = sortedList();
    for (int i = 0; i < items->Count(); ++i)
        if (!IsIsinPrefixOrCode(items->Strings(i)))
            bad->Add(items->Strings(i));
    if (bad->Count() > 0)
    {
        ShowMessage(Text(TextId::IsinInvalid) + "\r" + StringsToCommaText(*bad, true) + "\r" +
                    Text(TextId::IsinAllowed));
        Focus(memo);
        return false;
    }
    text = StringsToCommaText(*items, true);
    // The memo is rewritten on success only; after a fault the person finds the text as typed.
    memo.SetText(text);
    return true;
}

// ------------------------------------------- message guard and input queue

void ShowMessageOnce(const AnsiString& text)
{
    if (messageOpen)
        return;
    // The destructor lowers the flag even if ShowMessage throws; otherwise no guarded message
    // would appear again. The flag matters because a message box runs its own message loop, and
    // events handled there can ask for another message.
    struct Guard
    {
        Guard() { messageOpen = true; }
        ~Guard() { messageOpen = false; }
    } guard;
    ShowMessage(text);
}

bool MessageOnceOpen()
{
    return messageOpen;
}

void FlushKeyboardMessages()
{
    MSG msg;
    // A null window means every window of the calling thread. The keys are taken off the queue and
    // dropped, so nothing typed ahead reaches the next control.
    while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
    {
    }
}

void FlushMouseMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
    {
    }
}

} // namespace scrivel
