// The editor's loading mode and input boxes. While a settings file loads
// (the loading mode), ShowMessage adds a numbered row to the load-errors
// window instead of its box, so that all bad settings are seen at once;
// the messages, questions and key filters themselves are the grids' own
// (grids/Messages.h, grids/KeyFilters.h), included here for every dialog.
// Codes are asked in input boxes whose key filter drops a refused key with
// a beep; the answer is trimmed and cut to the code's length.
#pragma once

#include <vector>

#include "grids/KeyFilters.h"
#include "grids/Messages.h"
#include "vcl/SysUtils.h"

namespace vcl
{
class TCustomForm;
}

namespace scrivel
{

using vcl::AnsiString;

// ---------------------------------------------------------- loading mode

// The loading mode: started by the settings reader, which empties the
// load-errors window's list to its title row; ended when the load is done.
// In it ShowMessage adds a row to the window (and shows its box when no
// window exists).
void BeginLoadingMode();
void EndLoadingMode();
bool LoadingMode();

struct TLoadErrorRow
{
    AnsiString number; // "1", "2", ... in the order of the messages
    AnsiString text;   // the message, each carriage return shown as a blank
};
// The rows of the load-errors window (empty without one).
std::vector<TLoadErrorRow> LoadErrorRows();

// ------------------------------------------------------------ input boxes

// A dialog with the prompt, an edit (the filter on its keys, the limit its
// length, 255 for a negative limit) and OK and Cancel; true on OK, with the
// value the edit's text. Cancel leaves the value as it was.
bool InputQueryIQ(const AnsiString& caption, const AnsiString& prompt, AnsiString& value, const TKeyFilter& filter,
                  int limit);

void InputClientCode(const AnsiString& caption, const AnsiString& prompt, const AnsiString& fallback, char delimiter,
                     AnsiString& result);
void InputSecurityCode(const AnsiString& caption, const AnsiString& prompt, const AnsiString& fallback,
                       bool lowerCaseAllowed, AnsiString& result);
void InputGroupCode(const AnsiString& caption, const AnsiString& prompt, const AnsiString& fallback, bool upperCaseOnly,
                    AnsiString& result);
// A currency code in Latin letters, in capitals; "<ALL>" (typed in any case)
// only where the list takes it as a code (allTaken). Any other answer is
// refused with a box and asked for again as typed: nothing typed becomes
// another code. Cancelled: the result as it was.
void InputCurrencyCode(const AnsiString& caption, const AnsiString& prompt, const AnsiString& fallback, bool allTaken,
                       AnsiString& result);
// The prompts without a flag, one per row of CodePrompts.def.
#define SCRIVEL_PLAIN_CODE_PROMPT(name, limit, filter, start, cancelled)                                               \
    void name(const AnsiString& caption, const AnsiString& prompt, const AnsiString& fallback, AnsiString& result);
#include "dialogs/CodePrompts.def"

// Asks until the answer is empty, cancelled (empty) or an integer within
// [minimum, maximum] (any integer when both are -1). The Russian build
// gives the number written back ("007" is "7"), the English one the text
// as typed.
void InputRangedInteger(const AnsiString& caption, const AnsiString& prompt, int minimum, int maximum,
                        AnsiString& result);

// The index of the item chosen among the items (cut at carriage returns),
// -1 when cancelled.
int SelectRadioChoice(const AnsiString& caption, const AnsiString& groupCaption, const AnsiString& items,
                      vcl::TCustomForm* owner);

} // namespace scrivel
