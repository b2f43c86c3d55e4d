/*
 * Two commission editors sit on one rates grid: a flat list of rates keyed by class list, and a
 * scale where each class group owns rates keyed by term. Edits go straight from the cells into the
 * records through the set-edit handler. Checks run when a row, the rates panel or the frame is
 * left, and they reopen the failing cell. The base class reaches the records only through
 * RateOfRow, HasList, CheckRateRow and the key-cell hooks, so its handlers serve both frames. Grid
 * row n stands for record n - 1, which is why sorting or changing a list is followed by a refill
 * before rows are checked.
 */
#include "frames/commission/RepoCommissionFrames.h"

#include <algorithm>

#include "dialogs/Dialogs.h"
#include "frames/FrameSetHelpers.h"
#include "grids/GridUtils.h"
#include "model/ListOrderings.h"
#include "model/RecordList.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "host/HostServices.h"
#include "text/DealerEditorUtils.h"
#include "grids/GridEditing.h"
#include "text/KeyChars.h"
#include "grids/OptionControls.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// Below this a stored percent or amount counts as negative rather than
// merely not set.
constexpr double kNegativeBound = -5.787037037037037e-9;

// The class list check both frames share: "" when it passes, else its
// message.
AnsiString ClassListProblem(const TStringList& classes)
{
    if (classes.Count() == 0)
        return Text(TextId::FrameSetNoClassList);
    // kAll in first place ends the check, so the entries after it are not looked up. In a later
    // place it goes through ClassExists like the others.
    if (classes.Strings(0) == kAll)
        return {};
    for (int i = 0; i < classes.Count(); ++i)
        if (!ClassExists(classes.Strings(i)))
            return Text(TextId::InvalidClass) + classes.Strings(i);
    return {};
}

// Whether the list holds the class, case ignored.
bool HoldsClass(const TStringList& classes, const AnsiString& code)
{
    for (int i = 0; i < classes.Count(); ++i)
        if (SameText(classes.Strings(i), code))
            return true;
    return false;
}

// While a cell is being edited the in-place editor holds the text as typed so far. The float key
// filter has to judge a key against that text, so the cell is read only when no editor is open.
AnsiString EditorOrCellText(const TStringGrid& grid)
{
    if (grid.EditorMode() && grid.InplaceEditor() != nullptr)
        return grid.InplaceEditor()->Text();
    return grid.Cells(grid.Col(), grid.Row());
}

AnsiString ValueText(double value)
{
    AnsiString text;
    FloatToStrIfChanged(text, value, 0);
    return text;
}

// The message of a stored value that does not count as set, "" when set.
AnsiString StoredValueProblem(bool zeroAllowed, double value, int col)
{
    // The order matters: a value that counts as set leaves first. Of the rest, one such as -3 lies
    // below the bound and gets the non-negative message, while one at or above the bound is
    // reported as an empty cell under its column's title.
    if (IsRepoRateSet(zeroAllowed, value))
        return {};
    if (value < kNegativeBound)
        return Text(TextId::FrameSetOnlyNonNegative);
    return TRepoRateFrame::ColumnTitle(col) + Text(TextId::FrameSetRepoCannotBeEmpty);
}

} // namespace

// ============================================================ rate rows

TRepoRateFrame::TRepoRateFrame(TComponent* owner) : TGridFrame(owner)
{
}

void TRepoRateFrame::SizeRateColumns(int keyWidth)
{
    const int widths[] = {keyWidth, 130, 110, 100};
    for (int col = 0; col < 4; ++col)
        strGrdRates->SetColWidths(col, widths[col]);
}

// Columns 0 and 1 are never unused, and a type other than 0 or 1 uses both value columns. Type 0
// gives true for column 3 alone, type 1 for column 2 alone.
bool TRepoRateFrame::ColumnUnused(int col, int rateType)
{
    return (col == 2 && rateType == 1) || (col == 3 && rateType == 0);
}

AnsiString TRepoRateFrame::ColumnTitle(int col)
{
    switch (col)
    {
    case 1:
        return Text(TextId::FrameSetRepoRateType);
    case 2:
        return Text(TextId::FrameSetRepoPercent);
    case 3:
        return Text(TextId::FrameSetRepoPerTrade);
    default:
        return Text(TextId::FrameSetRepoTerm);
    }
}

AnsiString TRepoRateFrame::RateTypeText(int rateType) const
{
    TStrings& items = CBoxRateType->Items();
    if (rateType < 0 || rateType >= items.Count())
        return IntToStr(rateType);
    return items.Strings(rateType);
}

bool TRepoRateFrame::MovesPass() const
{
    return ReadOnly || Selecting;
}

AnsiString TRepoRateFrame::EmptyCellText(int col)
{
    return ColumnTitle(col) + Text(TextId::FrameSetRepoCannotBeEmpty);
}

// Works on the cell texts, not on the stored record, so text that could not be stored as a number
// is still seen here. Column 2 is checked before column 3 and the first failure ends the loop, so
// at most one message is shown.
int TRepoRateFrame::CheckValueCells(int row, int rateType)
{
    const TStringGrid& grid = *strGrdRates;
    for (const int col : {2, 3})
    {
        const AnsiString text = Trim(grid.Cells(col, row));
        // The unused flag goes along with the text, so the check knows when a column does not
        // apply. For type 1 that is column 2, for type 0 column 3.
        if (IsValidRepoValue(text, ColumnUnused(col, rateType)))
            continue;
        ShowMessageOnce(text.empty() ? EmptyCellText(col) : Text(TextId::InvalidValue) + text);
        return col;
    }
    return -1;
}

void TRepoRateFrame::OpenRateCell(int col, int row)
{
    OpenGridCell(*strGrdRates, col, row);
}

void TRepoRateFrame::ShowRate(int row, const TRepoRateValues& rate)
{
    TStringGrid& grid = *strGrdRates;
    grid.SetCells(1, row, RateTypeText(rate.rateType));
    // The type's number is kept with the cell beside its text. strGrdRatesSetEditText reads the
    // type back from this number, not from the displayed words, so the two must be set together.
    SetCellInteger(grid, 1, row, rate.rateType);
    grid.SetCells(2, row, ValueText(rate.value1));
    grid.SetCells(3, row, ValueText(rate.value2));
}

void TRepoRateFrame::HideRateCombo()
{
    CBoxRateType->Hide();
    // strGrdRatesMouseDown reads this flag to decide whether the combo must be brought up again,
    // so it has to change together with the control's visibility.
    ComboShown = false;
}

void TRepoRateFrame::strGrdRatesClick(TObject*)
{
    CloseReadOnlyEditor(*strGrdRates);
}

void TRepoRateFrame::strGrdRatesDrawCell(TObject*, int col, int row, TRect rect, TGridDrawState)
{
    if (row < 1)
        return;
    // Runs for every painted cell, so rows without a record must be expected here: RateOfRow gives
    // null for them and they keep their normal look.
    const TRepoRateValues* rate = RateOfRow(row);
    if (rate == nullptr || !ColumnUnused(col, rate->rateType))
        return;
    TCanvas& canvas = strGrdRates->Canvas();
    canvas.Brush().SetColor(clBtnFace);
    // The fill covers the cell's text as well. ShowRate writes both values whatever the type, so a
    // kept value in an unused column is hidden by this shading. The one-pixel inset leaves the
    // cell's border alone.
    canvas.FillRect(TRect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1));
}

void TRepoRateFrame::strGrdRatesKeyPress(TObject*, char& key)
{
    if (DropReadOnlyKey(key))
        return;
    TStringGrid& grid = *strGrdRates;
    switch (grid.Col())
    {
    case 0:
        key = FilterKeyCellKey(key);
        break;
    case 1:
        // Setting the key to zero is the VCL way to swallow it. The type cell is changed through
        // the combo, so Enter has nothing to do in the grid here.
        if (key == kEnter)
            key = '\0';
        break;
    default:
        key = FilterFloatKeyGrid(key, EditorOrCellText(grid));
        break;
    }
}

void TRepoRateFrame::strGrdRatesMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    TStringGrid& grid = *strGrdRates;
    // Covers a click on the type cell that is already current after its combo was closed: the cell
    // is selected again, since the select handler is where the combo is shown.
    if (grid.Col() == 1 && grid.Row() >= 1 && !ComboShown)
        SelectGridCell(grid, 1, grid.Row());
}

void TRepoRateFrame::strGrdRatesMouseWheel(TObject*, TShiftState, TPoint, bool& handled)
{
    // Marks the wheel as handled while a message is open, so that the grid does not move under the
    // message that speaks about one of its cells.
    if (MessageOnceOpen())
        handled = true;
}

// Decides each move in the rates grid: it first checks the row being left, then prepares the
// target cell, with the combo for the type column, a refusal for an unused column and the text
// editor for the rest. The frame's own moves and read-only mode skip all of it.
void TRepoRateFrame::strGrdRatesSelectCell(TObject*, int col, int row, bool& canSelect)
{
    if (MovesPass())
        return;
    if (row < 1 || col < 0 || !HasList())
    {
        canSelect = false;
        return;
    }
    if (!canSelect)
        return;
    TStringGrid& grid = *strGrdRates;
    // Only a change of row triggers the check, so the user can move between the cells of an
    // unfinished row. Reopening the failing cell stays on that same row and so does not start the
    // check again.
    if (row != grid.Row() && grid.Row() >= 1)
    {
        // The check runs outside the selecting flag: it is the user's move.
        const int from = grid.Row();
        const int failed = CheckRateRow(from);
        if (failed >= 0)
        {
            canSelect = false;
            OpenRateCell(failed, from);
            return;
        }
    }
    const TRepoRateValues* rate = RateOfRow(row);
    if (col == 1)
    {
        // The type is picked from the combo, so text editing is switched off for this cell and an
        // open editor is closed. The last line of the handler switches editing on again when
        // another column is entered.
        SetGridOption(grid, goEditing, false);
        grid.SetEditorMode(false);
        // A type past the end of the combo's items opens the list at item 0. With four items and a
        // stored type 7, the cell reads "7" while the combo starts at the first item; this line
        // leaves the stored type as it is.
        if (rate != nullptr)
            ShowComboOverCell(*CBoxRateType, col, row,
                              rate->rateType < CBoxRateType->Items().Count() ? rate->rateType : 0);
        return;
    }
    if (col >= 2 && rate != nullptr && ColumnUnused(col, rate->rateType))
    {
        canSelect = false;
        return;
    }
    SetGridOption(grid, goEditing, true);
}

void TRepoRateFrame::strGrdRatesSetEditText(TObject*, int col, int row, const AnsiString& value)
{
    if (ReadOnly || !HasList())
        return;
    // The null check below also protects StoreKeyCell, which indexes its list by row without a
    // test of its own. Keep this lookup ahead of the switch.
    TRepoRateValues* rate = RateOfRow(row);
    if (rate == nullptr)
        return;
    TStringGrid& grid = *strGrdRates;
    switch (col)
    {
    case 0:
        // Returns without reaching MarkChanged at the end, because StoreKeyCell marks the change
        // itself, and in the scale it does not do so for text it rejects.
        StoreKeyCell(row, value);
        return;
    case 1:
        // The value that no longer applies is only hidden: it is kept.
        rate->rateType = CellInteger(grid, 1, row);
        if (ColumnUnused(2, rate->rateType))
            grid.SetCells(2, row, "");
        if (ColumnUnused(3, rate->rateType))
            grid.SetCells(3, row, "");
        break;
    default:
    {
        // Empty text and text that is not a number are both stored as 0, while the cell keeps what
        // was typed. CheckValueCells later reads the cell, so it can name the wrong text in its
        // message instead of the stored 0.
        const AnsiString text = Trim(value);
        const double number = text.empty() ? 0 : StrToFloatDef(text, 0);
        (col == 2 ? rate->value1 : rate->value2) = number;
        break;
    }
    }
    MarkChanged();
}

void TRepoRateFrame::CBoxRateTypeChange(TObject*)
{
    ComboChosen(*CBoxRateType, CBoxRateType->ItemIndex());
    // The shading follows the new type.
    strGrdRates->Invalidate();
}

void TRepoRateFrame::CBoxRateTypeExit(TObject*)
{
    HideRateCombo();
}

void TRepoRateFrame::CBoxRateTypeKeyDown(TObject*, WORD& key, TShiftState)
{
    ComboKeyDown(*strGrdRates, *CBoxRateType, key);
}

void TRepoRateFrame::CBoxRateTypeKeyPress(TObject*, char& key)
{
    GridComboKeyPress(*CBoxRateType, key);
}

// ==================================================== rates per day

#define FRAME_CLASS TfrmRepoPerDayCommission
// FrameOutline.h takes its input from these two macros and is included once for each frame class,
// so both must be set before the include.
#define FRAME_ROWS "frames/commission/RepoPerDayCommission.def"
#include "frames/FrameOutline.h"

TfrmRepoPerDayCommission::TfrmRepoPerDayCommission(TComponent* owner) : TRepoRateFrame(owner)
{
    // Must come first: the control pointers start out null, and the calls below pass them on and
    // use the grid.
    LoadRows(this);
    BindControls(strGrdRates, bBtnAdd, bBtnDel);
    SizeRateColumns(200);
    ClearForm(false);
}

void TfrmRepoPerDayCommission::SetDataAndRefill(TRepoPerDayRateList* list, bool readOnly, TTreeNode* node)
{
    list_ = list;
    BindReadOnly(readOnly, node);
}

void TfrmRepoPerDayCommission::ClearForm(bool enabled)
{
    TStringGrid& grid = *strGrdRates;
    EmptyGrids({&grid});
    // The key column holds class lists in this frame, so its title is set here and the loop starts
    // at 1. ColumnTitle(0) would give the term title that the scale uses.
    grid.SetCells(0, 0, Text(TextId::FrameSetClasses));
    for (int col = 1; col < 4; ++col)
        grid.SetCells(col, 0, ColumnTitle(col));
    HideRateCombo();
    EnableEditing(enabled);
}

void TfrmRepoPerDayCommission::Refill()
{
    TStringGrid& grid = *strGrdRates;
    if (StartListRefill(list_) < 0)
        return;
    FillListRows(grid, *list_,
                 [&](const TRepoPerDayRate& rate, int row)
                 {
                     grid.SetCells(0, row, JoinStrings(rate.classes, true));
                     ShowRate(row, rate.rate);
                 });
    UpdateGridEditOption(grid);
}

TRepoRateValues* TfrmRepoPerDayCommission::RateOfRow(int row)
{
    // A record pointer is resolved anew on each call and not kept, since adding, deleting or
    // sorting changes which record a row stands for.
    auto* record = RecordOnGridRow(list_, row);
    return record != nullptr ? &record->rate : nullptr;
}

bool TfrmRepoPerDayCommission::HasList() const
{
    return list_ != nullptr;
}

// Takes the class list from the record but the two values from the grid row, index + 1. The grid
// must therefore show the list in its current order when this is called. An index outside the list
// passes, so a caller may hand in row 0 as -1.
int TfrmRepoPerDayCommission::CheckRate(int index)
{
    if (ReadOnly || list_ == nullptr || index < 0 || index >= RecordCount(*list_))
        return -1;
    const TRepoPerDayRate& rate = *(*list_)[static_cast<std::size_t>(index)];
    const AnsiString problem = ClassListProblem(rate.classes);
    if (!problem.empty())
    {
        ShowMessageOnce(problem);
        return 0;
    }
    return CheckValueCells(index + 1, rate.rate.rateType);
}

int TfrmRepoPerDayCommission::CheckRateRow(int row)
{
    return CheckRate(row - 1);
}

void TfrmRepoPerDayCommission::StoreKeyCell(int row, const AnsiString& value)
{
    SplitCommaEntries((*list_)[static_cast<std::size_t>(row - 1)]->classes, value);
    MarkChanged();
}

char TfrmRepoPerDayCommission::FilterKeyCellKey(char key)
{
    return FilterCodeListKey(key, true);
}

void TfrmRepoPerDayCommission::bBtnAddClick(TObject*)
{
    if (list_ == nullptr || ReadOnly)
        return;
    TStringGrid& grid = *strGrdRates;
    // The current row must pass before another is added, otherwise the refill and the jump to the
    // new row would take the user away from an unfinished one.
    const int failed = CheckRate(grid.Row() - 1);
    if (failed >= 0)
    {
        OpenRateCell(failed, grid.Row());
        return;
    }
    AddRecord(*list_, NewRepoPerDayRate());
    MarkChanged();
    Refill();
    // The new record is the last of the list and rows count from 1, so the record count is its
    // row: after adding to three records, row 4 is opened.
    OpenRateCell(0, RecordCount(*list_));
}

void TfrmRepoPerDayCommission::bBtnDelClick(TObject*)
{
    TStringGrid& grid = *strGrdRates;
    const int row = grid.Row();
    if (list_ == nullptr || ReadOnly || row < 1 || row > RecordCount(*list_))
        return;
    if (ConfirmYesNo(Text(TextId::FrameSetDeleteItem)) != IDYES)
        return;
    auto& slot = (*list_)[static_cast<std::size_t>(row - 1)];
    FreeRepoPerDayRate(slot);
    list_->erase(list_->begin() + (row - 1));
    RowRemoved(grid, row, RecordCount(*list_));
}

void TfrmRepoPerDayCommission::FrameExit(TObject*)
{
    if (ReadOnly || list_ == nullptr)
        return;
    HideRateCombo();
    // Sorting comes first and the refill second, so that record i is on row i + 1 again before
    // CheckRate(i) reads its cells and before a failing row is opened.
    SortRepoPerDayRates(*list_);
    Refill();
    const int count = RecordCount(*list_);
    for (int i = 0; i < count; ++i)
    {
        const int failed = CheckRate(i);
        if (failed >= 0)
        {
            SelectOwnNode();
            OpenRateCell(failed, i + 1);
            return;
        }
    }
    AnsiString repeated;
    // Looks for a class that occurs twice, using the texts of column 0. It runs only after every
    // row has passed its own check, so a missing or unknown class is reported before a repeated
    // one.
    const int row = FindRepeatedListEntry(*strGrdRates, 0, true, repeated);
    if (row < 0)
        return;
    SelectOwnNode();
    OpenRateCell(0, row);
    ShowMessageOnce(WithArgument(Text(TextId::FramesClassDuplicated), repeated));
}

// ============================================================ the scale

#define FRAME_CLASS TfrmRepoCommissionScaleByClasses
#define FRAME_ROWS "frames/commission/RepoCommissionScaleByClasses.def"
#include "frames/FrameOutline.h"

TfrmRepoCommissionScaleByClasses::TfrmRepoCommissionScaleByClasses(TComponent* owner) : TRepoRateFrame(owner)
{
    LoadRows(this);
    // The shared mechanics (the combo over a cell, the enabling of the
    // grid and its buttons) are the rates grid's; the groups grid is the
    // frame's own.
    BindControls(strGrdRates, bBtnRatesAdd, bBtnRatesDel);
    SizeRateColumns(90);
    ClearForm(false);
}

void TfrmRepoCommissionScaleByClasses::SetDataAndRefill(TRepoScaleGroupList* list, bool readOnly, TTreeNode* node)
{
    list_ = list;
    // An error flag left from the previous data would make the groups grid refuse to select a row,
    // and the rates of the new data would not be shown.
    RatesError = false;
    BindReadOnly(readOnly, node);
}

void TfrmRepoCommissionScaleByClasses::ClearForm(bool enabled)
{
    TStringGrid& groups = *strGrdGroups;
    TStringGrid& rates = *strGrdRates;
    EmptyGrids({&groups, &rates});
    groups.SetCells(0, 0, Text(TextId::FrameSetClasses));
    for (int col = 0; col < 4; ++col)
        rates.SetCells(col, 0, ColumnTitle(col));
    HideRateCombo();
    groups.SetEnabled(enabled);
    bBtnGroupsAdd->SetEnabled(enabled && !ReadOnly);
    bBtnGroupsDel->SetEnabled(enabled && !ReadOnly);
    EnableEditing(enabled);
}

void TfrmRepoCommissionScaleByClasses::Refill()
{
    TStringGrid& groups = *strGrdGroups;
    const int count = StartListRefill(list_);
    if (count < 0)
        return;
    // With no group there is no row to select and no rates to show, so both grids are disabled and
    // the selection step at the end is skipped.
    if (count == 0)
    {
        groups.SetEnabled(false);
        EnableEditing(false);
        return;
    }
    FillDataRows(groups, count,
                 [&](int i, int row)
                 { groups.SetCells(0, row, JoinStrings((*list_)[static_cast<std::size_t>(i)]->classes, true)); });
    UpdateGridEditOption(groups);
    // Selecting the first group is also what fills the rates grid, through strGrdGroupsSelectCell.
    // That handler refuses while RatesError is set, so the flag must be cleared before a refill.
    SelectGroupRow(1);
}

// Rebuilds the rates grid from nothing, titles included, and hides the combo, which would
// otherwise stay over a cell of the former group. A row without a group is treated like a group
// without rates: the grid is disabled and editing is switched off.
void TfrmRepoCommissionScaleByClasses::ShowGroupRates(int row)
{
    TStringGrid& grid = *strGrdRates;
    EmptyGrids({&grid});
    for (int col = 0; col < 4; ++col)
        grid.SetCells(col, 0, ColumnTitle(col));
    HideRateCombo();
    const TRepoScaleGroup* group = RecordOnGridRow(list_, row);
    const int count = group != nullptr ? RecordCount(group->rates) : 0;
    grid.SetEnabled(count > 0);
    if (count == 0)
    {
        SetGridOption(grid, goEditing, false);
        return;
    }
    FillDataRows(grid, count,
                 [&](int i, int row)
                 {
                     const TRepoScaleRate& rate = *group->rates[static_cast<std::size_t>(i)];
                     grid.SetCells(0, row, rate.term >= 0 ? IntToStr(rate.term) : AnsiString());
                     ShowRate(row, rate.rate);
                 });
    UpdateGridEditOption(grid);
}

TRepoScaleGroup* TfrmRepoCommissionScaleByClasses::CurrentGroup() const
{
    const int row = strGrdGroups->Row();
    return RecordOnGridRow(list_, row);
}

TRepoRateValues* TfrmRepoCommissionScaleByClasses::RateOfRow(int row)
{
    // Rates are always looked up in the group that is current in the groups grid. The same rates
    // row therefore gives another record as soon as the group selection moves.
    TRepoScaleGroup* group = CurrentGroup();
    auto* rate = RecordOnGridRow(group != nullptr ? &group->rates : nullptr, row);
    return rate != nullptr ? &rate->rate : nullptr;
}

bool TfrmRepoCommissionScaleByClasses::HasList() const
{
    return list_ != nullptr;
}

void TfrmRepoCommissionScaleByClasses::SelectGroupRow(int row)
{
    // The groups grid's handler shows the rates of the row it moves to.
    WhileSelecting([&] { SelectGridCell(*strGrdGroups, 0, row); });
}

void TfrmRepoCommissionScaleByClasses::OpenGroupCell(int row)
{
    OpenGridCell(*strGrdGroups, 0, row);
}

bool TfrmRepoCommissionScaleByClasses::CheckGroupClasses(int index)
{
    if (ReadOnly || Selecting || list_ == nullptr || index < 0 || index >= RecordCount(*list_))
        return true;
    const AnsiString problem = ClassListProblem((*list_)[static_cast<std::size_t>(index)]->classes);
    if (problem.empty())
        return true;
    ShowMessageOnce(problem);
    return false;
}

// Checks what the user sees in a row of the current group: first the term, and the values only
// when the term is good. CheckStoredRate is its counterpart for records and does not need the
// group to be on display.
int TfrmRepoCommissionScaleByClasses::CheckRateCells(int row)
{
    const TRepoRateValues* rate = RateOfRow(row);
    if (ReadOnly || Selecting || rate == nullptr)
        return -1;
    TStringGrid& grid = *strGrdRates;
    const AnsiString term = Trim(grid.Cells(0, row));
    int failed = -1;
    if (term.empty())
    {
        ShowMessageOnce(EmptyCellText(0));
        failed = 0;
    }
    else if (!IsNonNegativeInt(term))
    {
        ShowMessageOnce(Text(TextId::InvalidValue) + term);
        failed = 0;
    }
    else
    {
        failed = CheckValueCells(row, rate->rateType);
    }
    // The check can run when the focus is already moving elsewhere, for example as the rates panel
    // is left, so a failure brings it back to the grid.
    if (failed >= 0 && grid.CanFocus())
        grid.SetFocus();
    return failed;
}

int TfrmRepoCommissionScaleByClasses::CheckRateRow(int row)
{
    return CheckRateCells(row);
}

int TfrmRepoCommissionScaleByClasses::CheckStoredRate(int group, int index)
{
    if (ReadOnly || Selecting || list_ == nullptr || group < 0 || group >= RecordCount(*list_))
        return -1;
    const TRepoScaleGroup& owner = *(*list_)[static_cast<std::size_t>(group)];
    if (index < 0 || index >= RecordCount(owner.rates))
        return -1;
    const TRepoScaleRate& rate = *owner.rates[static_cast<std::size_t>(index)];
    int failed = -1;
    AnsiString message;
    // A negative term is shown empty, so it reads as not set.
    if (rate.term < 0)
    {
        failed = 0;
        message = EmptyCellText(0);
    }
    else if (message = StoredValueProblem(rate.rate.rateType == 1, rate.rate.value1, 2); !message.empty())
        failed = 2;
    else if (message = StoredValueProblem(rate.rate.rateType == 0, rate.rate.value2, 3); !message.empty())
        failed = 3;
    if (failed < 0)
        return -1;
    // The failing rate may belong to a group that is not on display, so its group is selected
    // first. RatesError is set only after that, because the groups grid refuses every move once it
    // is set.
    if (strGrdGroups->Row() != group + 1)
        SelectGroupRow(group + 1);
    WhileSelecting([&] { SelectGridCell(*strGrdRates, failed, index + 1); });
    ShowMessageOnce(message);
    RatesError = true;
    if (strGrdRates->CanFocus())
        strGrdRates->SetFocus();
    return failed;
}

// Called from strGrdRatesSetEditText only after RateOfRow has found the record, which is why
// neither the group nor the row is tested here.
void TfrmRepoCommissionScaleByClasses::StoreKeyCell(int row, const AnsiString& value)
{
    TRepoScaleGroup* group = CurrentGroup();
    const AnsiString text = Trim(value);
    int term = -1;
    // Text that is no integer leaves the stored term as it was, and CheckRateCells reports the
    // cell's text later. Empty text is stored as -1, the mark of a term not set, which
    // ShowGroupRates displays as an empty cell.
    if (!text.empty() && !TryStrToInt(text, term))
        return;
    group->rates[static_cast<std::size_t>(row - 1)]->term = text.empty() ? -1 : term;
    MarkChanged();
}

char TfrmRepoCommissionScaleByClasses::FilterKeyCellKey(char key)
{
    return FilterIntegerKeyMinus(key, 0, false);
}

void TfrmRepoCommissionScaleByClasses::strGrdGroupsClick(TObject*)
{
    CloseReadOnlyEditor(*strGrdGroups);
}

void TfrmRepoCommissionScaleByClasses::strGrdGroupsKeyPress(TObject*, char& key)
{
    key = ReadOnly ? '\0' : FilterCodeListKey(key, true);
}

void TfrmRepoCommissionScaleByClasses::strGrdGroupsMouseWheel(TObject*, TShiftState, TPoint, bool& handled)
{
    if (MessageOnceOpen())
        handled = true;
}

void TfrmRepoCommissionScaleByClasses::strGrdGroupsSelectCell(TObject*, int col, int row, bool& canSelect)
{
    // While the rates grid holds a reported error the group stays, even
    // for the frame's own moves: its rates are the ones to mend.
    if (row < 1 || col < 0 || list_ == nullptr || RatesError)
    {
        canSelect = false;
        return;
    }
    if (!canSelect)
        return;
    TStringGrid& grid = *strGrdGroups;
    // The group being left must have a good class list before the user may go to another row. On
    // failure its cell is reopened; that move stays on the same row, so the check does not run
    // twice.
    if (!ReadOnly && row != grid.Row() && !CheckGroupClasses(grid.Row() - 1))
    {
        canSelect = false;
        OpenGroupCell(grid.Row());
        return;
    }
    if (!ReadOnly)
        SetGridOption(grid, goEditing, true);
    // Runs on every accepted move, read-only mode included, and keeps the rates grid in step with
    // the selected group.
    ShowGroupRates(row);
}

void TfrmRepoCommissionScaleByClasses::strGrdGroupsSetEditText(TObject*, int, int row, const AnsiString& value)
{
    if (ReadOnly || list_ == nullptr || row < 1 || row > RecordCount(*list_))
        return;
    SplitCommaEntries((*list_)[static_cast<std::size_t>(row - 1)]->classes, value);
    MarkChanged();
}

void TfrmRepoCommissionScaleByClasses::bBtnGroupsAddClick(TObject*)
{
    if (list_ == nullptr || ReadOnly)
        return;
    TStringGrid& grid = *strGrdGroups;
    const int count = RecordCount(*list_);
    // Row number count is the last group. If its class cell is still empty, the button leads back
    // to it instead of adding a second blank group.
    if (count > 0 && Trim(grid.Cells(0, count)).empty())
    {
        OpenGroupCell(count);
        return;
    }
    if (count > 0)
    {
        if (!CheckGroupClasses(grid.Row() - 1))
        {
            OpenGroupCell(grid.Row());
            return;
        }
        AnsiString repeated;
        // Groups that each pass alone may still share a class, so the whole column is searched
        // before the list grows. The row found is selected and nothing is added.
        const int row = FindRepeatedListEntry(grid, 0, true, repeated);
        if (row >= 0)
        {
            SelectOwnNode();
            SelectGroupRow(row);
            ShowMessageOnce(WithArgument(Text(TextId::FramesClassDuplicated), repeated));
            return;
        }
    }
    AddRecord(*list_, NewRepoScaleGroup());
    MarkChanged();
    Refill();
    OpenGroupCell(RecordCount(*list_));
}

void TfrmRepoCommissionScaleByClasses::bBtnGroupsDelClick(TObject*)
{
    TStringGrid& grid = *strGrdGroups;
    const int row = grid.Row();
    if (list_ == nullptr || ReadOnly || row < 1 || row > RecordCount(*list_))
        return;
    if (ConfirmYesNo(Text(TextId::FrameSetGroupDeleteQuestion) + grid.Cells(grid.Col(), row) + ")") != IDYES)
        return;
    auto& slot = (*list_)[static_cast<std::size_t>(row - 1)];
    FreeRepoScaleGroup(slot);
    list_->erase(list_->begin() + (row - 1));
    // The reported error may lie in the group just deleted. The flag must be cleared before
    // RowRemoved, or the move to the next group would be refused.
    RatesError = false;
    RowRemoved(grid, row, RecordCount(*list_), [&](int next) { SelectGroupRow(next); });
}

void TfrmRepoCommissionScaleByClasses::bBtnRatesAddClick(TObject*)
{
    TRepoScaleGroup* group = CurrentGroup();
    if (group == nullptr || ReadOnly)
        return;
    TStringGrid& grid = *strGrdRates;
    const int failed = CheckRateCells(grid.Row());
    if (failed >= 0)
    {
        OpenRateCell(failed, grid.Row());
        return;
    }
    AddRecord(group->rates, NewRepoScaleRate());
    MarkChanged();
    // The new rate is not in the grid until the current group's rates are shown again, so this
    // must come before its row is opened.
    ShowGroupRates(strGrdGroups->Row());
    OpenRateCell(0, RecordCount(group->rates));
}

void TfrmRepoCommissionScaleByClasses::bBtnRatesDelClick(TObject*)
{
    TRepoScaleGroup* group = CurrentGroup();
    TStringGrid& grid = *strGrdRates;
    const int row = grid.Row();
    if (group == nullptr || ReadOnly || row < 1 || row > RecordCount(group->rates))
        return;
    if (ConfirmYesNo(Text(TextId::FrameSetDeleteItem)) != IDYES)
        return;
    group->rates.erase(group->rates.begin() + (row - 1));
    MarkChanged();
    ShowGroupRates(strGrdGroups->Row());
    const int count = RecordCount(group->rates);
    // Stays on the same row number, or on the last row if that one is gone: deleting row 3 of 3
    // selects row 2, deleting row 1 of 3 selects row 1. The flag keeps the row check out of this
    // move.
    if (count > 0)
        WhileSelecting([&] { SelectGridCell(grid, 0, std::min(row, count)); });
}

void TfrmRepoCommissionScaleByClasses::PanelRatesExit(TObject*)
{
    // Starts from no error and sets the flag again only when a check below fails. In that case the
    // groups grid holds its row, and the user cannot switch groups away from the faulty rates.
    RatesError = false;
    TRepoScaleGroup* group = CurrentGroup();
    if (ReadOnly || group == nullptr)
        return;
    SortRepoScaleRates(group->rates);
    ShowGroupRates(strGrdGroups->Row());
    const int count = RecordCount(group->rates);
    for (int row = 1; row <= count; ++row)
    {
        const int failed = CheckRateCells(row);
        if (failed >= 0)
        {
            OpenRateCell(failed, row);
            RatesError = true;
            return;
        }
    }
    AnsiString repeated;
    // Reached only when each row is good by itself. Two rows with term 7, for instance, pass the
    // row checks and are caught here.
    const int row = FindRepeatedListEntry(*strGrdRates, 0, true, repeated);
    if (row < 0)
        return;
    OpenRateCell(0, row);
    ShowMessageOnce(Text(TextId::FrameSetRepoTermDuplicated));
    RatesError = true;
}

void TfrmRepoCommissionScaleByClasses::FrameExit(TObject*)
{
    if (list_ == nullptr)
        return;
    HideRateCombo();
    SortRepoScaleGroups(*list_);
    // Must be cleared before Refill, whose selection of the first group would otherwise be
    // refused. Read-only data is sorted and shown again as well, but the checks below are skipped
    // for it.
    RatesError = false;
    Refill();
    if (ReadOnly)
        return;
    TStringGrid& groups = *strGrdGroups;
    const int count = RecordCount(*list_);
    // Brings the user back to this frame and to the faulty group. An empty message means that the
    // check has already shown its own, as CheckGroupClasses does.
    const auto failAtGroup = [&](int index, const AnsiString& message)
    {
        SelectOwnNode();
        SelectGroupRow(index + 1);
        if (!message.empty())
            ShowMessageOnce(message);
        if (groups.CanFocus())
            groups.SetFocus();
    };
    for (int g = 0; g < count; ++g)
    {
        TRepoScaleGroup& group = *(*list_)[static_cast<std::size_t>(g)];
        if (!CheckGroupClasses(g))
        {
            failAtGroup(g, "");
            return;
        }
        // Compares each class with those of the earlier groups, so a clash is reported at the
        // later one. With "A,B" in the first group and "b,C" in the second, the second is selected
        // and "b" named, since case is ignored.
        for (int c = 0; c < group.classes.Count(); ++c)
            for (int earlier = 0; earlier < g; ++earlier)
                if (HoldsClass((*list_)[static_cast<std::size_t>(earlier)]->classes, group.classes.Strings(c)))
                {
                    failAtGroup(g, WithArgument(Text(TextId::FramesClassDuplicated), group.classes.Strings(c)));
                    return;
                }
        if (group.rates.empty())
        {
            failAtGroup(g, Text(TextId::FrameSetRepoNoTerm));
            return;
        }
        // Sorted before the group is selected, because selecting fills the rates grid in list
        // order and the failing index below is turned into grid row i + 1.
        SortRepoScaleRates(group.rates);
        SelectGroupRow(g + 1);
        const int rates = RecordCount(group.rates);
        for (int i = 0; i < rates; ++i)
        {
            const int failed = CheckStoredRate(g, i);
            if (failed >= 0)
            {
                SelectOwnNode();
                OpenRateCell(failed, i + 1);
                return;
            }
        }
        // Comparing neighbours is enough only because the rates were sorted above. With terms 1,
        // 7, 7 the match is found at i = 2 and row 3, the second 7, is opened.
        for (int i = 1; i < rates; ++i)
        {
            if (group.rates[static_cast<std::size_t>(i)]->term != group.rates[static_cast<std::size_t>(i - 1)]->term)
                continue;
            SelectOwnNode();
            OpenRateCell(0, i + 1);
            ShowMessageOnce(Text(TextId::FrameSetRepoTermDuplicated));
            // Set last, after the group has been selected, so that the groups grid now stays on
            // this group until the rates panel is left.
            RatesError = true;
            return;
        }
    }
}

} // namespace scrivel
