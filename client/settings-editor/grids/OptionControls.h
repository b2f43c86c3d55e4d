// Single settings shown in small groups of controls, and the checks of
// what the user typed into them. A three-way combo has the items not set,
// yes, no; a two-way one not set and set. A check that fails shows its
// message through ShowMessage, focuses the control and answers false (or a
// position); the stored value stays as it was.
#pragma once

#include "vcl/StdCtrls.h"

namespace scrivel
{

using vcl::AnsiString;
using vcl::TComboBox;
using vcl::TEdit;

// Whether the edit still shows what its page filled it with for the value
// held (shown): a value the file gave that the person passed through is
// kept as read, not checked again. The lists' checks ask the same of the
// values a page holds (text/HeldValues.h).
bool ShowsHeld(const vcl::TCustomEdit& edit, const AnsiString& shown);
// The same for a comma list, which its page shows sorted and each item once
// (NormalizeSortedList, spaced): a list the file gave with an item twice or
// out of order is no change of the person's while the edit shows it so.
bool ShowsHeldList(const vcl::TCustomEdit& edit, const AnsiString& list);
// The list the edit (a memo) shows taken into the setting, sorted and each
// item once, a pasted ";" separating items as "," does; the setting left as
// it stands while the edit still shows it (ShowsHeldList).
void TakeShownList(const vcl::TCustomEdit& edit, AnsiString& list);

// The button a press of the left mouse button takes the focus to as a
// control's exit runs (the form's active control is already the new one),
// or none. A question the exit asks takes the release of that press, so the
// button's click is lost: an exit that asked and took its control's value
// gives the click back (Click), and the person's one click on OK accepts.
class TPressedButton
{
public:
    explicit TPressedButton(const vcl::TControl& leaving);
    // The button's click, once; nothing without a pressed button.
    void Click();

private:
    vcl::TButton* button_ = nullptr;
};

// ------------------------------------------------ three- and two-way combos

// 1 for the second item, 0 for the third, -1 otherwise.
int ComboToTriState(const TComboBox& combo);
void TriStateToCombo(TComboBox& combo, int value);
// 0, 1, or 2 (as the general setting) for any other value.
int IntToTriState(int value);
void TriStateToComboItem(TComboBox& combo, int value);
// 1 for the second item, 0 for the third, 2 otherwise.
int ComboItemToTriState(const TComboBox& combo);
void NumberToComboEdit(int number, TComboBox& combo, TEdit& edit);
// -1 for the first item or an empty edit; a text that is no whole number
// raises EConvertError.
int ComboEditToNumber(const TComboBox& combo, const TEdit& edit);
void EnableEditByCombo(const TComboBox& combo, TEdit& edit);
void ApplyComboNumberEdit(const TComboBox& combo, TEdit& edit, int limitKind);

// ------------------------------------------------------------ price types

void FillPriceTypeCombo(TComboBox& combo);
int PriceTypeComboToValue(const TComboBox& combo);
void SetPriceTypeComboIndex(TComboBox& combo, int value);
// The middle-price choices have no value 5: from item 5 on, one higher.
int ComboIndexToPriceType(int index);

// -------------------------------------------------------- optional times

void ShowOptionalTime(vcl::TRadioButton& notSet, vcl::TRadioButton& set, TEdit& edit, vcl::TDateTime time);
void EnableEditByRadio(const vcl::TRadioButton& notSet, const vcl::TRadioButton& set, TEdit& edit);
// False (after its message, the edit focused) for a text that is no time.
bool ReadOptionalTime(const vcl::TRadioButton& notSet, const vcl::TRadioButton& set, TEdit& edit,
                      vcl::TDateTime& time);

// -------------------------------------------------------- value checks

// A rate from 0 to 1, two decimals; below 0.5 only after a Yes.
bool CheckRateEdit(TEdit& edit, bool required, double& value);
// A number within the bounds (both included), or the default for an empty
// edit; decimals -1 keeps every decimal.
bool ReadRangedFloatEdit(TEdit& edit, double& value, int decimals, double fallback, double lower, double upper);
// -1 with the sorted list in text, or the 0-based position of the first bad
// value (selected in the edit); the taken values outside [ignoreFrom,
// ignoreTo] count as used.
int CheckLeverageList(TEdit& edit, const vcl::TStrings& taken, int ignoreFrom, int ignoreTo, AnsiString& text);
bool IsIsinPrefixOrCode(const AnsiString& text);
bool CheckIsinPrefixes(vcl::TMemo& memo, AnsiString& text);

// ------------------------------------------- message guard and input queue

// ShowMessage, unless a message of this guard is open already.
void ShowMessageOnce(const AnsiString& text);
// Whether a message of ShowMessageOnce is open.
bool MessageOnceOpen();
void FlushKeyboardMessages();
void FlushMouseMessages();

} // namespace scrivel
