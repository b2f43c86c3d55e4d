/*
 * Free functions without state of their own, for texts, prompts, grid options and the keyboard
 * focus. Most stand alone; HideComboToGrid asks FocusLeft whether the person has already moved out
 * of the frame. Questions about groups go to the main window's instance, and
 * RegisterFrameSetClasses ties each frame class to a name that must match its row's spelling.
 */
#include "frames/FrameSetHelpers.h"

#include "dialogs/Dialogs.h"
#include "frames/lists/ClientCodeFrames.h"
#include "frames/lists/GroupsOfInstriments.h"
#include "frames/restrictions/MaxSettleDateByAssetType.h"
#include "frames/commission/RepoCommissionFrames.h"
#include "frames/restrictions/RestrictionFrames.h"
#include "frames/lists/SetsOfInstruments.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"

using namespace vcl;

namespace scrivel
{

AnsiString AskNewCurrencyCode()
{
    AnsiString code;
    InputCurrencyCode(Text(TextId::FramesAddingNewElement), Text(TextId::FramesNewCurrencyPrompt), "", false, code);
    // Trimming comes before the cut, so leading blanks use up none of the 12 characters; an empty
    // text passes through unchanged.
    return Trim(code).substr(0, 12);
}

bool GroupExists(const AnsiString& name)
{
    const TformDealerEdit* window = TformDealerEdit::Instance();
    // Without a main window the group counts as unknown.
    return window != nullptr && window->GroupOfInstrumentsExists(name);
}

bool FocusLeft(const TWinControl& frame)
{
    const HWND focus = GetFocus();
    // No focused window counts as not left. IsChild covers windows nested at any depth, so a cell
    // editor inside a grid still belongs to the frame.
    return focus != nullptr && focus != frame.Handle() && !IsChild(frame.Handle(), focus);
}

void HideComboToGrid(TComboBox& combo, TStringGrid& grid, const TWinControl& frame)
{
    // The focus moves while the combo is still visible; hidden first, the combo would no longer
    // hold the focus to hand over.
    if (!FocusLeft(frame) && grid.CanFocus())
        grid.SetFocus();
    combo.Hide();
}

AnsiString WithArgument(const AnsiString& text, const AnsiString& value, const char* marker)
{
    const AnsiString mark = marker;
    const std::size_t at = text.find(mark);
    if (at == AnsiString::npos)
        return text;
    AnsiString result = text;
    // The replaced text is not searched again: "%1 of %1" with the value "a" gives "a of %1", and
    // a marker inside the value stays as it is.
    result.replace(at, mark.size(), value);
    return result;
}

void SetGridOption(TStringGrid& grid, TGridOption option, bool on)
{
    const auto flag = static_cast<TGridOptions>(option);
    grid.SetOptions(on ? grid.Options() | flag : grid.Options() & ~flag);
}

void SplitCommaEntries(TStringList& entries, const AnsiString& text)
{
    entries.Clear();
    TStringList parts;
    SplitToStringList(parts, text, ",", true);
    for (int i = 0; i < parts.Count(); ++i)
    {
        const AnsiString entry = Trim(parts.Strings(i));
        // The check follows the trim, so an entry of blanks is dropped too: "a, ,b" gives "a" and
        // "b".
        if (!entry.empty())
            entries.Add(entry);
    }
}

void RegisterFrameSetClasses()
{
    RegisterComponentClass<TfrmGroupsOfInstriments>("TfrmGroupsOfInstriments");
    RegisterComponentClass<TfrmSetsOfInstruments>("TfrmSetsOfInstruments");
    RegisterComponentClass<TfrmTableFutClientCodes>("TfrmTableFutClientCodes");
    RegisterComponentClass<TfrmClientToSomeText>("TfrmClientToSomeText");
    RegisterComponentClass<TfrmRestrictionsBySettlementCurrency>("TfrmRestrictionsBySettlementCurrency");
    RegisterComponentClass<TfrmRestrictREPOOperationsBasedOnTerm>("TfrmRestrictREPOOperationsBasedOnTerm");
    RegisterComponentClass<TfrmRestrictMaximumOrderValueForSettlementCurrency>(
        "TfrmRestrictMaximumOrderValueForSettlementCurrency");
    RegisterComponentClass<TfrmMaxSettleDateByAssetType>("TfrmMaxSettleDateByAssetType");
    RegisterComponentClass<TfrmRepoPerDayCommission>("TfrmRepoPerDayCommission");
    RegisterComponentClass<TfrmRepoCommissionScaleByClasses>("TfrmRepoCommissionScaleByClasses");
}

} // namespace scrivel
