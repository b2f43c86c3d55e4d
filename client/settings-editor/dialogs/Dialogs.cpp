/*
 * Runs the loading mode and the modal input boxes. A hook set at start-up turns messages into rows
 * of the load-errors window while the mode is on. The code prompts share one path: a rule built
 * from CodePrompts.def gives filter, length, starting text and cancel behaviour, RunCodePrompt
 * applies it through InputQueryIQ, and the answer lands in the caller's result string. The
 * currency and integer prompts add a loop that asks again until the answer passes or the user
 * cancels.
 */
#include "dialogs/Dialogs.h"

#include <algorithm>
#include <memory>

#include "dialogs/EditIQ.h"
#include "dialogs/ErrorsOnLoading.h"
#include "resources/Texts.h"
#include "vcl/Dialogs.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// A plain flag, not a counter: loads do not nest, and the first EndLoadingMode ends the mode
// however often it was begun.
bool loadingMode = false;

// While a file loads, a message becomes a row of the load-errors window.
bool AddLoadErrorRow(const AnsiString& text)
{
    // False hands the message back, so that it is shown in its box; true means the row has
    // replaced the box.
    if (!loadingMode)
        return false;
    TformErrorsOnLoading* window = ErrorsOnLoadingWindow();
    if (window == nullptr)
        return false;
    window->AddRow(text);
    return true;
}
// The comma expression sets the hook during this unit's static initialization; the constant's
// value itself carries nothing.
[[maybe_unused]] const bool kMessageRowHookSet = (SetMessageRowHook(&AddLoadErrorRow), true);

// ------------------------------------------------------------ code prompts

enum TPromptStart
{
    // The box opens with the fallback, which overwrites what the result held.
    cpDefault,
    // The box opens with the result as the caller left it, and the fallback is ignored.
    cpResult,
};
enum TPromptCancel
{
    // Cancelling leaves the starting text in the result. Under cpDefault that is the fallback, not
    // the caller's earlier value.
    cpKeep,
    cpEmpty,
};

// The macros below fill the fields by position, so a field added or moved here has to be matched
// in both of them.
struct TCodePromptRule
{
    // Used twice, as the edit's length and as the final cut. It must not be negative: the cast to
    // size_t in RunCodePrompt would turn it into a huge length and nothing would be cut.
    int limit;
    void (*withFlag)(char&);
    void (*withoutFlag)(char&);
    TPromptStart start;
    TPromptCancel cancelled;
};

// A table row named InputClientCode becomes the constant kInputClientCode, which the function of
// that name passes to RunCodePrompt.
#define SCRIVEL_CODE_PROMPT(name, limit, withFlag, withoutFlag, start, cancelled)                                      \
    const TCodePromptRule k##name{limit, &withFlag, &withoutFlag, start, cancelled};
// Both filter fields get the same function, so the flag given to RunCodePrompt makes no difference
// for these rows.
#define SCRIVEL_PLAIN_CODE_PROMPT(name, limit, filter, start, cancelled)                                               \
    const TCodePromptRule k##name{limit, &filter, &filter, start, cancelled};
#include "dialogs/CodePrompts.def"

// Trims and cuts the answer to the code's length; false when cancelled.
bool RunCodePrompt(const TCodePromptRule& rule, const AnsiString& caption, const AnsiString& prompt,
                   const AnsiString& fallback, bool flag, AnsiString& result)
{
    if (rule.start == cpDefault)
        result = fallback;
    const TKeyFilter filter = flag ? rule.withFlag : rule.withoutFlag;
    // On cancel InputQueryIQ does not write to the result, so it still holds the starting text
    // here.
    const bool accepted = InputQueryIQ(caption, prompt, result, filter, rule.limit);
    if (!accepted && rule.cancelled == cpEmpty)
        result.clear();
    // Runs after a cancel too, so a kept value is also trimmed and cut. Trimming comes first, so
    // that leading blanks do not use up the length: with a limit of 4, " AB CDE " gives "AB C".
    result = Trim(result).substr(0, static_cast<std::size_t>(rule.limit));
    return accepted;
}

// The refusal of a currency answer, empty for one the list takes: Latin
// capitals only, or "<ALL>" where the list reads it as a code.
AnsiString CurrencyCodeRefusal(const AnsiString& code, bool allTaken)
{
    static const AnsiString kAll = "<ALL>";
    // Tested before the letters, because the angle brackets would fail that test and bring the
    // wrong refusal text.
    if (code == kAll)
        return allTaken ? AnsiString() : Text(TextId::CurrencyAllRefused);
    // An empty code passes, since all_of is true for an empty range; an empty answer is therefore
    // accepted.
    if (std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        return AnsiString();
    return StringReplace(Text(TextId::CurrencyCodeRefused), "%1", code, rfReplaceAll);
}

} // namespace

// ------------------------------------------------------------ loading mode

void BeginLoadingMode()
{
    loadingMode = true;
    // The rows are emptied when a load begins and not when it ends, so they can still be read and
    // shown after EndLoadingMode.
    if (TformErrorsOnLoading* window = ErrorsOnLoadingWindow())
        window->ResetRows();
}

void EndLoadingMode()
{
    loadingMode = false;
}

bool LoadingMode()
{
    return loadingMode;
}

std::vector<TLoadErrorRow> LoadErrorRows()
{
    std::vector<TLoadErrorRow> rows;
    if (TformErrorsOnLoading* window = ErrorsOnLoadingWindow())
    {
        const TStringGrid& grid = *window->StringGridErrors;
        // Row 0 holds the titles. After ResetRows it is the only row, and the result is empty.
        for (int r = 1; r < grid.RowCount(); ++r)
            rows.push_back({grid.Cells(0, r), grid.Cells(1, r)});
    }
    return rows;
}

// ------------------------------------------------------------- input boxes

bool InputQueryIQ(const AnsiString& caption, const AnsiString& prompt, AnsiString& value, const TKeyFilter& filter,
                  int limit)
{
    auto form = std::make_unique<TformInputQuery>(Application);
    form->SetCaption(caption);
    form->Arrange(prompt);
    form->edtValue->SetMaxLength(limit < 0 ? 255 : limit);
    // The starting text does not pass the key filter, so characters that typing would refuse are
    // shown as they stand.
    form->edtValue->SetText(value);
    form->edtValue->KeyFilter = filter;
    form->edtValue->SelectAll();
    form->SetActiveControl(form->edtValue);
    if (form->ShowModal() != mrOk)
        return false;
    value = form->edtValue->Text();
    return true;
}

void InputClientCode(const AnsiString& caption, const AnsiString& prompt, const AnsiString& fallback, char delimiter,
                     AnsiString& result)
{
    // Set before the box opens, because the rule's filters take only the character and have no
    // parameter for a delimiter.
    SetClientCodeDelimiter(delimiter);
    RunCodePrompt(kInputClientCode, caption, prompt, fallback, true, result);
}

void InputSecurityCode(const AnsiString& caption, const AnsiString& prompt, const AnsiString& fallback,
                       bool lowerCaseAllowed, AnsiString& result)
{
    RunCodePrompt(kInputSecurityCode, caption, prompt, fallback, lowerCaseAllowed, result);
}

void InputGroupCode(const AnsiString& caption, const AnsiString& prompt, const AnsiString& fallback, bool upperCaseOnly,
                    AnsiString& result)
{
    RunCodePrompt(kInputGroupCode, caption, prompt, fallback, upperCaseOnly, result);
}

void InputCurrencyCode(const AnsiString& caption, const AnsiString& prompt, const AnsiString& fallback, bool allTaken,
                       AnsiString& result)
{
    // Saved because RunCodePrompt writes to the result even when the box is cancelled.
    const AnsiString before = result;
    // The refused text stays in the result, so a rule with cpResult opens the next box with it for
    // correction.
    while (RunCodePrompt(kInputCurrencyCode, caption, prompt, fallback, true, result))
    {
        const AnsiString refusal = CurrencyCodeRefusal(result, allTaken);
        if (refusal.empty())
            return;
        ShowMessage(refusal);
    }
    result = before;
}

// Second pass over the table: each plain row now becomes the public function that uses its
// constant from the first pass.
#define SCRIVEL_PLAIN_CODE_PROMPT(name, limit, filter, start, cancelled)                                               \
    void name(const AnsiString& caption, const AnsiString& prompt, const AnsiString& fallback, AnsiString& result)     \
    {                                                                                                                  \
        RunCodePrompt(k##name, caption, prompt, fallback, true, result);                                               \
    }
#include "dialogs/CodePrompts.def"

void InputRangedInteger(const AnsiString& caption, const AnsiString& prompt, int minimum, int maximum,
                        AnsiString& result)
{
    result.clear();
    // The pair -1 and -1 is reserved for "no range", so a range holding only the number -1 cannot
    // be asked for.
    const bool unbounded = minimum == -1 && maximum == -1;
    // Both ends are measured because a minus sign can make the minimum the longer one: -100 to 50
    // allows 4 characters. Without a range, 12 leaves room for every 32-bit integer, the longest
    // having 11.
    const int limit = unbounded ? 12
                                : static_cast<int>(std::max(IntToStr(minimum).size(), IntToStr(maximum).size()));
    for (;;)
    {
        if (!InputQueryIQ(caption, prompt, result, &FilterSignedDigitsKey, limit))
            result.clear();
        result = Trim(result);
        if (result.empty())
            return;
        int number = 0;
        bool accepted = false;
        // Fails for a lone minus sign and for a number too large for an int; the text is then
        // refused and offered again as typed.
        if (TryStrToInt(result, number))
        {
            accepted = unbounded || (number >= minimum && number <= maximum);
            // Comes before the refusal, so the message and the next box show the rewritten number
            // too: for 10 to 500, "007" is refused as "7".
            if (RussianBuild())
                result = IntToStr(number);
        }
        if (accepted)
            return;
        ShowMessage(Format("%s %s (%s %d %s %d)!", Text(TextId::RangedIntegerInvalid), result,
                           Text(TextId::RangedIntegerRange), minimum, Text(TextId::RangedIntegerTo), maximum));
    }
}

int SelectRadioChoice(const AnsiString& caption, const AnsiString& groupCaption, const AnsiString& items,
                      TCustomForm* owner)
{
    auto form = std::make_unique<TformRadioChoice>(owner != nullptr ? static_cast<TComponent*>(owner) : Application);
    form->SetCaption(caption);
    form->Arrange(groupCaption, items);
    if (form->ShowModal() != mrOk)
        return -1;
    // Arrange selects the first item, so OK without another choice answers 0.
    return form->rGrpChoice->ItemIndex();
}

} // namespace scrivel
