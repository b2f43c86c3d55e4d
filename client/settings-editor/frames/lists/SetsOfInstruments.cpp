/*
 * Shows sets of instruments in one grid and the composition of the selected set in a second, and
 * writes edits back into the list the frame is bound to. Refill draws the sets, ShowSetDetails
 * draws one of them, and the select, exit and edit handlers check or store what was typed. Grid
 * row r stands for record r - 1 because row 0 holds titles, so sorting, adding and erasing are
 * followed by a redraw. Three flags steer the handlers: Selecting marks moves made by code,
 * showing_ marks controls being filled, and ComboShown with dependencyShown_ tell which drop-down
 * lies over a cell.
 */
#include "frames/lists/SetsOfInstruments.h"

#include <set>

#include "dialogs/Dialogs.h"
#include "frames/FrameSetHelpers.h"
#include "model/RecordList.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "grids/GridEditing.h"
#include "text/KeyChars.h"
#include "grids/OptionControls.h"

using namespace vcl;

namespace scrivel
{
namespace
{

constexpr int kNameLength = 255;
constexpr int kCodeLength = 12;
constexpr int kRateDecimals = 8;

// Instrument codes and base indicators: the instrument characters, Latin
// letters of either case.
bool IsInstrumentText(const AnsiString& text, int maximumLength)
{
    // The length is compared before the characters, so with a maximum of 12 a 13-letter text fails
    // without a scan. Empty text fails too, which makes a base indicator or an instrument code
    // mandatory wherever this check runs.
    if (text.empty() || static_cast<int>(text.size()) > maximumLength)
        return false;
    // Lower-case letters pass by the range test. Any other character is looked up in
    // InstrumentSet() as a one-character string.
    for (const char c : text)
        if (!(c >= 'a' && c <= 'z') && !TextInCharSet(AnsiString(1, c), InstrumentSet(), 1, 1))
            return false;
    return true;
}

// A space becomes '\0', which drops the key. Other keys are left to the shared instrument filter.
char FilterCodeCellKey(char key)
{
    if (key == ' ')
        return '\0';
    return FilterInstrumentKey(key, true, false, false);
}

// Backspace and Enter always; another key only below the length.
char LimitLength(char key, const AnsiString& text, int maximumLength)
{
    if (key == kBackspace || key == kEnter || key == '\0')
        return key;
    // At a maximum of 12, a key typed after 11 characters passes and one typed after 12 turns into
    // '\0'.
    return static_cast<int>(text.size()) >= maximumLength ? '\0' : key;
}

// While a cell is being edited the editor's text is the one that counts for length and number
// checks. Otherwise the text of the current cell is used.
AnsiString EditorText(const TStringGrid& grid)
{
    if (grid.EditorMode() && grid.InplaceEditor() != nullptr)
        return grid.InplaceEditor()->Text();
    return grid.Cells(grid.Col(), grid.Row());
}

} // namespace

// Both macros have to be defined before the include below them. The rows file is the same one the
// header expands into the class's fields, so a control is declared in one place for both.
#define FRAME_CLASS TfrmSetsOfInstruments
#define FRAME_ROWS "frames/lists/SetsOfInstruments.def"
#include "frames/FrameOutline.h"

// The frame starts empty and disabled. ClearForm is virtual, but called from a constructor it runs
// this class's version, not that of a derived class.
TfrmSetsOfInstruments::TfrmSetsOfInstruments(TComponent* owner) : TReadOnlyListFrame(owner)
{
    LoadRows(this);
    BindControls(strGrdSets, bBtnSetsAdd, bBtnSetsDel);
    // The rate's title is the longest.
    strGrdInstruments->SetColWidths(0, 96);
    strGrdInstruments->SetColWidths(1, 172);
    strGrdInstruments->SetColWidths(2, 106);
    // The same 106 as column 2, so the drop-down is as wide as the dependency cell it lies over.
    CBoxDependency->SetWidth(106);
    ClearForm(false);
}

// Brings the frame back to titles without data. The drop-downs are hidden together with their
// flags, because a flag left true would keep the select handlers from opening the list again.
void TfrmSetsOfInstruments::ClearForm(bool enabled)
{
    frmSetsOfInstrumentsCaption->SetCaption(Text(TextId::FrameSetSetsCaption));
    EmptyGrids({strGrdSets, strGrdInstruments});
    strGrdSets->SetCells(0, 0, Text(TextId::FrameSetSetsName));
    strGrdSets->SetCells(1, 0, Text(TextId::FrameSetSetsBaseIndicator));
    strGrdSets->SetCells(2, 0, Text(TextId::FrameSetSetsNetting));
    strGrdInstruments->SetCells(0, 0, Text(TextId::FrameSetSetsInstrument));
    strGrdInstruments->SetCells(1, 0, Text(TextId::FrameSetSetsRate));
    strGrdInstruments->SetCells(2, 0, Text(TextId::FrameSetSetsDependency));
    CBoxNettingType->Hide();
    CBoxDependency->Hide();
    ComboShown = false;
    dependencyShown_ = false;
    // Editable() is false while showing_ is set, so handlers that run because of the clearing
    // below store nothing into a set.
    showing_ = true;
    for (TEdit* edit : {edtThresMarginCoeff, edtVolUpScenarios, edtVolDownScenarios})
        edit->SetText("");
    cBoxDerivativesAutoInclusion->SetChecked(false);
    showing_ = false;
    for (TControl* control :
         {static_cast<TControl*>(strGrdSets), static_cast<TControl*>(strGrdInstruments),
          static_cast<TControl*>(cBoxDerivativesAutoInclusion), static_cast<TControl*>(gBoxVolatilityChangeScenarios),
          static_cast<TControl*>(edtThresMarginCoeff)})
        control->SetEnabled(enabled);
    // The buttons need both conditions: an enabled form that is read-only still keeps them off.
    for (TBitBtn* button : {bBtnSetsAdd, bBtnSetsDel, bBtnInstrumentsAdd, bBtnInstrumentsDel})
        button->SetEnabled(enabled && !ReadOnly);
}

void TfrmSetsOfInstruments::Refill()
{
    // A negative count ends the refill here, with the controls as they are. Zero goes on and
    // disables them below.
    const int count = StartListRefill(list_);
    if (count < 0)
        return;
    const bool any = count > 0;
    for (TControl* control :
         {static_cast<TControl*>(edtThresMarginCoeff), static_cast<TControl*>(gBoxVolatilityChangeScenarios),
          static_cast<TControl*>(cBoxDerivativesAutoInclusion)})
        control->SetEnabled(any);
    if (!any)
    {
        strGrdSets->SetEnabled(false);
        strGrdInstruments->SetEnabled(false);
        bBtnInstrumentsAdd->SetEnabled(false);
        bBtnInstrumentsDel->SetEnabled(false);
        return;
    }
    TStringGrid& grid = *strGrdSets;
    // The rows are rebuilt under WhileSelecting, so the select handler takes its short branch for
    // Selecting and skips the checks meant for a user leaving a cell.
    WhileSelecting(
        [&]
        {
            // One row more than there are sets, for the titles. The row count is set before the
            // fixed rows because a VCL grid must have more rows than fixed rows.
            grid.SetRowCount(count + 1);
            grid.SetFixedRows(1);
            for (int i = 0; i < count; ++i)
            {
                const TSetsOfInstruments& set = *(*list_)[static_cast<std::size_t>(i)];
                grid.SetCells(0, i + 1, set.name);
                grid.SetCells(1, i + 1, set.BaseIndicator);
                grid.SetCells(2, i + 1, NettingText(set.NettingType));
                // The number is kept beside the cell's text. strGrdSetsSetEditText reads it back
                // with CellInteger, so a type without an item text survives as well.
                SetCellInteger(grid, 2, i + 1, set.NettingType);
            }
            grid.FocusCell(0, 1);
        });
    // Called outright because the select handler shows details during Selecting only if the row
    // differs from the current one, and row 1 may already be current.
    ShowSetDetails(1);
}

// With three items, 0 to 2 give the item texts, while 3 gives "3" and -1 gives "-1".
AnsiString TfrmSetsOfInstruments::NettingText(int value) const
{
    // A stored type without an item shows its number and is kept.
    if (value < 0 || value >= CBoxNettingType->Items().Count())
        return IntToStr(value);
    return CBoxNettingType->Items().Strings(value);
}

// Turns the grid row into a record: row 1 is index 0, and the title row gives -1 and so null. The
// list keeps ownership, and the pointer is no longer valid once that set is erased.
TSetsOfInstruments* TfrmSetsOfInstruments::CurrentSet() const
{
    const int index = strGrdSets->Row() - 1;
    if (list_ == nullptr || index < 0 || index >= RecordCount(*list_))
        return nullptr;
    return (*list_)[static_cast<std::size_t>(index)].get();
}

// Handlers that store values ask this first. The showing_ part separates a value the user entered
// from one that ShowSetDetails or ClearForm has just put into a control.
bool TfrmSetsOfInstruments::Editable() const
{
    return list_ != nullptr && !ReadOnly && !showing_;
}

void TfrmSetsOfInstruments::ShowSetDetails(int row)
{
    const TSetsOfInstruments* shown = RecordOnGridRow(list_, row);
    // A row without a set leaves the controls with what they showed before.
    if (shown == nullptr)
        return;
    const TSetsOfInstruments& set = *shown;
    // Held until all controls are filled, so that filling them is not stored back or marked as a
    // change.
    showing_ = true;
    edtThresMarginCoeff->SetText(FloatToStrOrEmpty(set.ThresMarginCoeff));
    edtVolUpScenarios->SetText(FloatToStrOrEmpty(set.VolatilityChangeScenarios1));
    edtVolDownScenarios->SetText(FloatToStrOrEmpty(set.VolatilityChangeScenarios2));
    cBoxDerivativesAutoInclusion->SetChecked(set.DerivativesAutoInclusion);
    TStringGrid& grid = *strGrdInstruments;
    const int count = RecordCount(set.rows);
    WhileSelecting(
        [&]
        {
            // The editor is closed before the rows are replaced, since it belongs to a cell of the
            // set shown before.
            grid.SetEditorMode(false);
            grid.SetRowCount(count + 1);
            // A set without instruments leaves one row in the grid, and that row cannot be fixed
            // as well.
            grid.SetFixedRows(count > 0 ? 1 : 0);
            for (int i = 0; i < count; ++i)
            {
                const TSetsOfInstrumentsSettings& item = *set.rows[static_cast<std::size_t>(i)];
                grid.SetCells(0, i + 1, item.instrument);
                // Digits past the eighth decimal are cut, not rounded: 0.123456789 is shown as
                // 0.12345678. strGrdInstrumentsSetEditText cuts in the same way before storing.
                grid.SetCells(1, i + 1, FloatToStr(TruncToDecimals(kRateDecimals, item.relativeRiskRate)));
                const int dependency = item.dependencyTrend ? 1 : 0;
                grid.SetCells(2, i + 1, CBoxDependency->Items().Strings(dependency));
                // Stores 0 or 1 under the text. strGrdInstrumentsSetEditText takes 1 as a true
                // dependencyTrend.
                SetCellInteger(grid, 2, i + 1, dependency);
            }
            if (count > 0)
                grid.FocusCell(0, 1);
        });
    // With no rows there is nothing to select, so the grid is off, yet the add button below stays
    // available for the first instrument.
    grid.SetEnabled(count > 0);
    bBtnInstrumentsAdd->SetEnabled(!ReadOnly);
    bBtnInstrumentsDel->SetEnabled(!ReadOnly);
    showing_ = false;
}

void TfrmSetsOfInstruments::OpenCell(TStringGrid& grid, int col, int row)
{
    OpenGridCell(grid, col, row);
}

// Writes the current name or base indicator cell into its set. False means that the text was
// refused, a message was shown and the set kept its old value; the caller then reopens the cell.
// Read-only mode and no current set count as success, so they never hold the user in a cell.
bool TfrmSetsOfInstruments::StoreSetCell()
{
    TSetsOfInstruments* set = CurrentSet();
    if (ReadOnly || set == nullptr)
        return true;
    TStringGrid& grid = *strGrdSets;
    const int col = grid.Col();
    const int row = grid.Row();
    // The netting column is stored by strGrdSetsSetEditText, so there is nothing to check here.
    if (col > 1)
        return true;
    const AnsiString text = Trim(grid.Cells(col, row));
    const bool valid =
        col == 0 ? TextInCharSet(text, AlphaNumericSet(), kNameLength, 1) : IsInstrumentText(text, kCodeLength);
    if (!valid)
    {
        ShowMessageOnce(Text(TextId::InvalidValue) + grid.Cells(col, row));
        return false;
    }
    // Column 0 is the name and column 1 the base indicator. Comparing first keeps a mere visit to
    // the cell from marking the document as changed.
    AnsiString& field = col == 0 ? set->name : set->BaseIndicator;
    if (field != text)
    {
        field = text;
        MarkChanged();
    }
    return true;
}

bool TfrmSetsOfInstruments::CheckSetNamesUnique()
{
    if (ReadOnly || list_ == nullptr || list_->size() < 2)
        return true;
    std::set<AnsiString> seen;
    for (int i = 0; i < RecordCount(*list_); ++i)
    {
        const AnsiString& name = (*list_)[static_cast<std::size_t>(i)]->name;
        // Names are compared in upper case, so "Alpha" in row 1 and "ALPHA" in row 3 collide. The
        // insert fails at the later one, and that row is reported.
        if (seen.insert(AnsiUpperCase(name)).second)
            continue;
        ReportAtCell(Text(TextId::FrameSetSetsDuplicateName) + name, 0, i + 1, true);
        return false;
    }
    return true;
}

// Checks the current cell without storing anything. Column 2 passes because its value comes from
// the drop-down, and the title row passes because it holds no data.
bool TfrmSetsOfInstruments::CheckInstrumentCell()
{
    TStringGrid& grid = *strGrdInstruments;
    const int col = grid.Col();
    const int row = grid.Row();
    if (ReadOnly || row < 1 || col >= 2 || row >= grid.RowCount())
        return true;
    const AnsiString text = Trim(grid.Cells(col, row));
    if (col == 0)
    {
        if (text.empty())
        {
            ShowMessageOnce(Text(TextId::OnlyNonEmpty));
            return false;
        }
        if (!IsInstrumentText(text, kCodeLength))
        {
            ShowMessageOnce(Text(TextId::InvalidValue) + text);
            return false;
        }
        return true;
    }
    double rate = 0;
    // Both ends are allowed: 0 and 1 pass, while 1.5, -0.1 and text that is not a number are
    // refused.
    if (!TryStrToFloat(text, rate) || rate < 0 || rate > 1)
    {
        ShowMessageOnce(Text(TextId::FrameSetSetsBadRate) + grid.Cells(col, row));
        return false;
    }
    return true;
}

// For the codes A, B, B, A the scan stops at index 2, the first entry that repeats an earlier one.
// Codes are compared exactly, so case matters. A list of none or one never enters the inner loop
// and gives -1.
int TfrmSetsOfInstruments::FindRepeatedInstrument(const TOwnedList<TSetsOfInstrumentsSettings>& rows)
{
    for (std::size_t later = 1; later < rows.size(); ++later)
        for (std::size_t earlier = 0; earlier < later; ++earlier)
            if (rows[earlier]->instrument == rows[later]->instrument)
                return static_cast<int>(later);
    return -1;
}

void TfrmSetsOfInstruments::ReportInstrument(const AnsiString& message, int col, int row)
{
    SelectOwnNode();
    ShowMessageOnce(message);
    OpenCell(*strGrdInstruments, col, row);
}

// Checks the cell being edited first, then the whole set for repeated codes. On failure the cell
// at fault is open for editing again, so callers just return.
bool TfrmSetsOfInstruments::CheckSetInstruments()
{
    TStringGrid& grid = *strGrdInstruments;
    // CheckInstrumentCell has already shown its message, so the cell is only reopened here.
    if (!CheckInstrumentCell())
    {
        OpenCell(grid, grid.Col(), grid.Row());
        return false;
    }
    const TSetsOfInstruments* set = CurrentSet();
    if (ReadOnly || set == nullptr)
        return true;
    const int later = FindRepeatedInstrument(set->rows);
    if (later < 0)
        return true;
    // An index of 2 is grid row 3, one lower on the screen because of the titles.
    ReportInstrument(Text(TextId::DuplicateValue) + set->rows[static_cast<std::size_t>(later)]->instrument, 0,
                     later + 1);
    return false;
}

// ------------------------------------------------------------ the sets grid

void TfrmSetsOfInstruments::strGrdSetsClick(TObject*)
{
    TStringGrid& grid = *strGrdSets;
    if (grid.Col() != 2)
    {
        if (ComboShown)
        {
            CBoxNettingType->Hide();
            ComboShown = false;
        }
    }
    else
    {
        // Column 2 is chosen from a list, so typing into the cell is switched off for it.
        SetGridOption(grid, goEditing, false);
    }
    grid.SetEditorMode(false);
}

void TfrmSetsOfInstruments::strGrdSetsKeyPress(TObject*, char& key)
{
    if (DropReadOnlyKey(key))
        return;
    TStringGrid& grid = *strGrdSets;
    const int col = grid.Col();
    // The titles and the netting column take no typed text, so their keys are left as they came.
    if (grid.Row() < 1 || col > 1)
        return;
    // The key is filtered first and then held to the length of its column: 12 for the base
    // indicator, 255 for the name.
    const char filtered = col == 1 ? FilterCodeCellKey(key) : FilterAlphaNumKey(key);
    key = LimitLength(filtered, EditorText(grid), col == 1 ? kCodeLength : kNameLength);
}

// Decides whether the selection may move. The cell being left is stored first, then its row is
// checked for a base indicator, and then the new cell is prepared. Setting canSelect to false
// keeps the user where the error is.
void TfrmSetsOfInstruments::strGrdSetsSelectCell(TObject*, int col, int row, bool& canSelect)
{
    if (row < 1 || col < 0 || list_ == nullptr)
    {
        canSelect = false;
        return;
    }
    if (!canSelect)
        return;
    // A move made by code skips the checks. The details still follow the row when it changes.
    if (Selecting)
    {
        if (row != strGrdSets->Row())
            ShowSetDetails(row);
        return;
    }
    TStringGrid& grid = *strGrdSets;
    if (grid.EditorMode() && !StoreSetCell())
    {
        canSelect = false;
        OpenCell(grid, grid.Col(), grid.Row());
        return;
    }
    const int from = grid.Row();
    // Tested on a change of row, so the user can go from the name to the empty base indicator of
    // the same new set. The record is read after StoreSetCell above, so it already holds the text
    // just typed.
    if (from != row && from >= 1 && from <= RecordCount(*list_) &&
        Trim((*list_)[static_cast<std::size_t>(from - 1)]->BaseIndicator).empty())
    {
        canSelect = false;
        ShowMessageOnce(Text(TextId::OnlyNonEmpty));
        OpenCell(grid, 1, from);
        return;
    }
    if (col <= 1)
    {
        if (!ReadOnly)
            UpdateGridEditOption(grid);
    }
    else
    {
        if (ComboShown)
        {
            canSelect = false;
            return;
        }
        SetGridOption(grid, goEditing, false);
        grid.SetEditorMode(false);
        strGrdInstruments->SetEditorMode(false);
        if (!ReadOnly)
            ShowComboOverCell(*CBoxNettingType, col, row, (*list_)[static_cast<std::size_t>(row - 1)]->NettingType);
    }
    // A move within the row keeps the composition grid as it is, since it still shows the same
    // set.
    if (row != from)
        ShowSetDetails(row);
}

void TfrmSetsOfInstruments::strGrdSetsSetEditText(TObject*, int col, int row, const AnsiString&)
{
    // Names and base indicators are turned away here because StoreSetCell writes them after its
    // check.
    if (!Editable() || col != 2 || row < 1 || row > RecordCount(*list_))
        return;
    TSetsOfInstruments& set = *(*list_)[static_cast<std::size_t>(row - 1)];
    // The number behind the cell is stored, not the text passed to the handler.
    const int value = CellInteger(*strGrdSets, 2, row);
    if (set.NettingType != value)
    {
        set.NettingType = value;
        MarkChanged();
    }
}

// The sets already there have to pass before another is added: the last one needs a name, the
// current cell must store, names must be unique, and a set left at its name needs a base
// indicator. Each failure but the repeated name, which CheckSetNamesUnique reports itself, opens
// the cell to fill in.
void TfrmSetsOfInstruments::bBtnSetsAddClick(TObject*)
{
    if (list_ == nullptr || ReadOnly)
        return;
    TStringGrid& grid = *strGrdSets;
    const int count = RecordCount(*list_);
    if (count > 0)
    {
        if (Trim(grid.Cells(0, count)).empty())
        {
            OpenCell(grid, 0, count);
            return;
        }
        if (!StoreSetCell())
        {
            OpenCell(grid, grid.Col(), grid.Row());
            return;
        }
        if (!CheckSetNamesUnique())
            return;
        const TSetsOfInstruments* set = CurrentSet();
        if (grid.Col() == 0 && set != nullptr && Trim(set->BaseIndicator).empty())
        {
            ShowMessageOnce(Text(TextId::OnlyNonEmpty));
            OpenCell(grid, 1, grid.Row());
            return;
        }
    }
    auto set = std::make_unique<TSetsOfInstruments>();
    AddRecord(*list_, std::move(set));
    MarkChanged();
    Refill();
    // Refill ends on the first set, so the new one at the end is opened and its details shown
    // explicitly.
    const int last = RecordCount(*list_);
    OpenCell(grid, 0, last);
    ShowSetDetails(last);
}

void TfrmSetsOfInstruments::bBtnSetsDelClick(TObject*)
{
    const TSetsOfInstruments* set = CurrentSet();
    if (ReadOnly || set == nullptr)
        return;
    // The row is taken before the erase, because Refill moves the selection to the first set.
    const int row = strGrdSets->Row();
    if (ConfirmYesNo(Text(TextId::FrameSetGroupDeleteQuestion) + set->name + ")") != IDYES)
        return;
    // Frees the set, so the pointer named set must not be used below this line.
    list_->erase(list_->begin() + (row - 1));
    MarkChanged();
    Refill();
    const int count = RecordCount(*list_);
    if (count == 0)
        return;
    // Stays on the same row, or on the new last one: deleting row 3 of 3 selects row 2, deleting
    // row 1 of 3 selects row 1.
    const int target = row <= count ? row : count;
    WhileSelecting([&] { SelectGridCell(*strGrdSets, 0, target); });
    ShowSetDetails(target);
}

void TfrmSetsOfInstruments::CBoxNettingTypeChange(TObject*)
{
    ComboChosen(*CBoxNettingType, CBoxNettingType->ItemIndex());
}

void TfrmSetsOfInstruments::CBoxNettingTypeExit(TObject*)
{
    if (!CBoxNettingType->Visible())
        return;
    CBoxNettingType->Hide();
    ComboShown = false;
}

void TfrmSetsOfInstruments::CBoxNettingTypeKeyDown(TObject*, WORD& key, TShiftState)
{
    ComboKeyDown(*strGrdSets, *CBoxNettingType, key);
}

void TfrmSetsOfInstruments::CBoxNettingTypeKeyPress(TObject*, char& key)
{
    GridComboKeyPress(*CBoxNettingType, key);
}

void TfrmSetsOfInstruments::PanelSetsExit(TObject*)
{
    const TSetsOfInstruments* set = CurrentSet();
    if (ReadOnly || set == nullptr)
        return;
    TStringGrid& grid = *strGrdSets;
    if (!StoreSetCell())
    {
        OpenCell(grid, grid.Col(), grid.Row());
        return;
    }
    // In column 1 an empty base indicator has already been refused by StoreSetCell, so this asks
    // for it when the user leaves from the name.
    if (grid.Col() == 0 && Trim(set->BaseIndicator).empty())
    {
        ShowMessageOnce(Text(TextId::OnlyNonEmpty));
        OpenCell(grid, 1, grid.Row());
    }
}

// ----------------------------------------------------- the composition grid

void TfrmSetsOfInstruments::strGrdInstrumentsClick(TObject*)
{
    TStringGrid& grid = *strGrdInstruments;
    if (grid.Col() != 2 && dependencyShown_)
    {
        CBoxDependency->Hide();
        dependencyShown_ = false;
    }
    if (ReadOnly)
        grid.SetEditorMode(false);
}

void TfrmSetsOfInstruments::strGrdInstrumentsKeyPress(TObject*, char& key)
{
    if (DropReadOnlyKey(key))
        return;
    TStringGrid& grid = *strGrdInstruments;
    if (grid.Row() < 1)
        return;
    const AnsiString text = EditorText(grid);
    switch (grid.Col())
    {
    case 0:
        key = LimitLength(FilterCodeCellKey(key), text, kNameLength);
        break;
    case 1:
    {
        const TInplaceEdit* editor = grid.EditorMode() ? grid.InplaceEditor() : nullptr;
        // Without an open editor the key is judged as if typed at the end of the cell's text with
        // nothing selected.
        const int caret = editor != nullptr ? editor->SelStart() : static_cast<int>(text.size());
        const int selection = editor != nullptr ? editor->SelLength() : 0;
        key = FilterNumberKey(key, text, caret, selection, kRateDecimals, false, false);
        break;
    }
    default:
        // Enter is swallowed in the dependency column, while other keys pass unchanged.
        if (key == kEnter)
            key = '\0';
        break;
    }
}

void TfrmSetsOfInstruments::strGrdInstrumentsMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    TStringGrid& grid = *strGrdInstruments;
    // Pressing on a dependency cell that is already current opens its list too, by running the
    // select handler directly. Its verdict in canSelect is not needed here.
    if (grid.Col() == 2 && grid.Row() >= 1 && !dependencyShown_)
    {
        bool canSelect = true;
        strGrdInstrumentsSelectCell(&grid, 2, grid.Row(), canSelect);
    }
}

// A turn of the wheel while a check's message is up would move the row
// under the message; it is dropped until the message is closed.
void TfrmSetsOfInstruments::strGrdSetsMouseWheel(TObject*, TShiftState, TPoint, bool& handled)
{
    if (MessageOnceOpen())
        handled = true;
}

void TfrmSetsOfInstruments::strGrdInstrumentsMouseWheel(TObject*, TShiftState, TPoint, bool& handled)
{
    if (MessageOnceOpen())
        handled = true;
}

void TfrmSetsOfInstruments::strGrdInstrumentsSelectCell(TObject*, int col, int row, bool& canSelect)
{
    if (ReadOnly || Selecting || !canSelect)
        return;
    TStringGrid& grid = *strGrdInstruments;
    if (list_ == nullptr || row < 1)
        return;
    // Runs before the new cell is prepared, so a bad code or rate is reopened and the move
    // refused.
    if (grid.EditorMode() && !CheckInstrumentCell())
    {
        canSelect = false;
        OpenCell(grid, grid.Col(), grid.Row());
        return;
    }
    if (col <= 1)
    {
        UpdateGridEditOption(grid);
        return;
    }
    const TSetsOfInstruments* set = CurrentSet();
    if (set == nullptr || row > RecordCount(set->rows) || dependencyShown_)
        return;
    SetGridOption(grid, goEditing, false);
    grid.SetEditorMode(false);
    // Set before the list is shown: if showing it raised another selection, the test above would
    // return instead of opening the list twice.
    dependencyShown_ = true;
    ShowComboInGridCell(*CBoxDependency, grid, col, row,
                        set->rows[static_cast<std::size_t>(row - 1)]->dependencyTrend ? 1 : 0);
}

// Stores an edited cell at once, including a code that is not valid yet. CheckInstrumentCell
// judges it when the cell or the panel is left.
void TfrmSetsOfInstruments::strGrdInstrumentsSetEditText(TObject*, int col, int row, const AnsiString& value)
{
    TSetsOfInstruments* set = CurrentSet();
    if (!Editable() || set == nullptr || row < 1 || row > RecordCount(set->rows))
        return;
    TSetsOfInstrumentsSettings& item = *set->rows[static_cast<std::size_t>(row - 1)];
    switch (col)
    {
    case 0:
        item.instrument = Trim(value);
        break;
    case 1:
    {
        double rate = 0;
        // Text that is not a number, such as a half-typed one, leaves the last stored rate in
        // place and marks no change.
        if (!TryStrToFloat(Trim(value), rate))
            return;
        item.relativeRiskRate = TruncToDecimals(kRateDecimals, rate);
        break;
    }
    default:
        // Reads the number behind the cell, so that number has to be set before this handler is
        // called.
        item.dependencyTrend = CellInteger(*strGrdInstruments, 2, row) == 1;
        break;
    }
    MarkChanged();
}

void TfrmSetsOfInstruments::bBtnInstrumentsAddClick(TObject*)
{
    TSetsOfInstruments* set = CurrentSet();
    if (ReadOnly || set == nullptr || !CheckSetInstruments())
        return;
    auto item = std::make_unique<TSetsOfInstrumentsSettings>();
    // A new instrument starts with a valid rate of 1, leaving its empty code as the cell to fill
    // in.
    item->relativeRiskRate = 1;
    AddRecord(set->rows, std::move(item));
    MarkChanged();
    // The grid must be redrawn before OpenCell: with two instruments before, row 3 exists only
    // after this call.
    ShowSetDetails(strGrdSets->Row());
    OpenCell(*strGrdInstruments, 0, RecordCount(set->rows));
}

void TfrmSetsOfInstruments::bBtnInstrumentsDelClick(TObject*)
{
    TSetsOfInstruments* set = CurrentSet();
    TStringGrid& grid = *strGrdInstruments;
    const int row = grid.Row();
    if (ReadOnly || set == nullptr || row < 1 || row > RecordCount(set->rows))
        return;
    // Copied because the question needs the code while the entry is about to be erased.
    const AnsiString code = set->rows[static_cast<std::size_t>(row - 1)]->instrument;
    if (ConfirmYesNo(Text(TextId::FrameSetGroupDeleteQuestion) + code + ")") != IDYES)
        return;
    set->rows.erase(set->rows.begin() + (row - 1));
    MarkChanged();
    ShowSetDetails(strGrdSets->Row());
    const int count = RecordCount(set->rows);
    if (count > 0)
        WhileSelecting([&] { SelectGridCell(grid, 0, row <= count ? row : count); });
}

void TfrmSetsOfInstruments::CBoxDependencyChange(TObject*)
{
    TStringGrid& grid = *strGrdInstruments;
    const int row = grid.Row();
    const int index = CBoxDependency->ItemIndex();
    if (row >= 1 && index >= 0)
    {
        // The number goes in first, then the text, and then the handler stores the value from that
        // number. In another order the old dependency would be stored.
        SetCellInteger(grid, 2, row, index);
        grid.SetCells(2, row, CBoxDependency->Text());
        strGrdInstrumentsSetEditText(&grid, 2, row, CBoxDependency->Text());
    }
    CBoxDependency->Hide();
    dependencyShown_ = false;
    if (grid.CanFocus())
        grid.SetFocus();
}

void TfrmSetsOfInstruments::CBoxDependencyExit(TObject*)
{
    CBoxDependency->Hide();
    dependencyShown_ = false;
}

void TfrmSetsOfInstruments::CBoxDependencyKeyDown(TObject*, WORD& key, TShiftState)
{
    GridComboKeyDown(*strGrdInstruments, *CBoxDependency, key);
    // The shared key handling may have hidden the list, so the flag is taken from what is visible
    // now.
    dependencyShown_ = CBoxDependency->Visible();
}

void TfrmSetsOfInstruments::CBoxDependencyKeyPress(TObject*, char& key)
{
    GridComboKeyPress(*CBoxDependency, key);
}

// Sorting waits until the panel is left, so rows do not jump while codes are typed, and it is
// skipped if a check fails. CompareStr goes by character code, which puts "B" before "a".
void TfrmSetsOfInstruments::PanelInstrumentsExit(TObject*)
{
    TSetsOfInstruments* set = CurrentSet();
    if (ReadOnly || set == nullptr || !CheckSetInstruments())
        return;
    SortRecords(set->rows, [](const TSetsOfInstrumentsSettings* a, const TSetsOfInstrumentsSettings* b)
                { return CompareStr(a->instrument, b->instrument); });
    // Rows are matched to instruments by position, so the grid must be redrawn after the sort or
    // edits would reach the wrong entry.
    ShowSetDetails(strGrdSets->Row());
}

// ------------------------------------------------------ set-level controls

void TfrmSetsOfInstruments::cBoxDerivativesAutoInclusionClick(TObject*)
{
    TSetsOfInstruments* set = CurrentSet();
    if (!Editable() || set == nullptr)
        return;
    set->DerivativesAutoInclusion = cBoxDerivativesAutoInclusion->Checked();
    MarkChanged();
}

// Serves the three number edits, with the member pointer naming the field to fill. Text that
// ReadRangedFloatEdit refuses leaves the field as it was, and an equal value is not marked as a
// change.
void TfrmSetsOfInstruments::StoreEdit(TEdit& edit, double lower, double upper, double TSetsOfInstruments::*field)
{
    TSetsOfInstruments* set = CurrentSet();
    if (!Editable() || set == nullptr)
        return;
    double value = set->*field;
    if (!ReadRangedFloatEdit(edit, value, -1, -1, lower, upper))
        return;
    if (value != set->*field)
    {
        set->*field = value;
        MarkChanged();
    }
}

void TfrmSetsOfInstruments::FilterEditKey(TEdit& edit, char& key)
{
    if (!Editable() || CurrentSet() == nullptr)
        return;
    key = CheckFloatKey(key, edit.Text());
}

void TfrmSetsOfInstruments::edtThresMarginCoeffExit(TObject*)
{
    StoreEdit(*edtThresMarginCoeff, 10, 100, &TSetsOfInstruments::ThresMarginCoeff);
}

void TfrmSetsOfInstruments::edtThresMarginCoeffKeyPress(TObject*, char& key)
{
    FilterEditKey(*edtThresMarginCoeff, key);
}

void TfrmSetsOfInstruments::edtVolUpScenariosExit(TObject*)
{
    StoreEdit(*edtVolUpScenarios, 0, 1000, &TSetsOfInstruments::VolatilityChangeScenarios1);
}

void TfrmSetsOfInstruments::edtVolUpScenariosKeyPress(TObject*, char& key)
{
    FilterEditKey(*edtVolUpScenarios, key);
}

void TfrmSetsOfInstruments::edtVolDownScenariosExit(TObject*)
{
    StoreEdit(*edtVolDownScenarios, 0, 100, &TSetsOfInstruments::VolatilityChangeScenarios2);
}

void TfrmSetsOfInstruments::edtVolDownScenariosKeyPress(TObject*, char& key)
{
    FilterEditKey(*edtVolDownScenarios, key);
}

// Sorts the sets by name once the names are unique, then finds the selected set again. Its name is
// remembered instead of its row, because the sort moves it: a set added in row 3 as "A" ends up in
// row 1.
void TfrmSetsOfInstruments::FrameExit(TObject*)
{
    if (ReadOnly || list_ == nullptr || !CheckSetNamesUnique())
        return;
    const TSetsOfInstruments* current = CurrentSet();
    const AnsiString name = current != nullptr ? current->name : AnsiString();
    SortRecords(*list_,
                [](const TSetsOfInstruments* a, const TSetsOfInstruments* b) { return CompareStr(a->name, b->name); });
    // Redraws in the new order and goes to the first set, which the loop below corrects.
    Refill();
    for (int i = 0; i < RecordCount(*list_); ++i)
        if ((*list_)[static_cast<std::size_t>(i)]->name == name)
        {
            WhileSelecting([&] { SelectGridCell(*strGrdSets, 0, i + 1); });
            ShowSetDetails(i + 1);
            break;
        }
}

} // namespace scrivel
