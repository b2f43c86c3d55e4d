// The currencies that may replace a main currency of a money position,
// each with its discount: the main currencies on the left, the replacements
// of the selected one on the right. A replacement currency stands under one
// main currency only. The grids are written back into the bound list
// whenever the check passes: on leaving the frame, on a click into either
// grid and on every move of the main grid's selection.
#pragma once

#include "frames/GridFrame.h"
#include "model/DealerEditorTypes.h"
#include "model/SectionRecords.h"
#include "vcl/Buttons.h"

namespace scrivel
{

using TCurrencyDiscontLists = TOwnedList<TCurrencyDiscontList>;

class TfrmAddMultiCurrency : public TGridFrame
{
public:
    explicit TfrmAddMultiCurrency(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/AddMultiCurrencyFrame.def"
#include "frames/RowsEnd.h"

    // The bound list, set by the main window before FillCurrencyDiscontsMain
    // (null while no owner is selected).
    TCurrencyDiscontLists* CurrencyList = nullptr;

    void FillCurrencyDiscontsMain();
    void FillCurrencyDiscontsAdditional();
    // Brings the user back to the page of the instance: the option tree
    // focused and the page's node selected, with no check on the way.
    void RestoreTreeFocus();
    // Searches every main currency's replacements, in order, for the exact
    // code; with skip, the position given on entry is passed over. False,
    // with -1 in both, when not found.
    bool FindReplacementCurrency(const AnsiString& code, bool skip, int& replacement, int& main) const;
    int IndexOfMainCurrency(const AnsiString& code) const;
    // The instance's Tag: the option-tree node of the page that holds it.
    void SetInstanceTag(int tag) override;

    // Flags, as the check leaves them.
    bool Checked() const { return checked_; }
    bool CheckPassed() const { return checkPassed_; }

private:
    AnsiString ShownMainCurrency() const;
    // Runs the main grid's selection handler for the row and, when it lets
    // the move go, selects the row.
    void SelectMainRow(int row);
    void ShowReplacementsOf(int index);
    void FailAt(vcl::TStringGrid& grid, int col, int row, const AnsiString& message);
    bool CheckNow();
    bool KeyDownToKeyPress(vcl::TStringGrid& grid, WORD& key);

    TOwnedList<TCurrencyDiscont>* shown_ = nullptr;
    int shownIndex_ = -1;
    int treeNode_ = 17;
    bool restoring_ = false;
    bool checkPassed_ = false;
    bool checked_ = false;
    bool swallowed_ = false;
};

} // namespace scrivel
