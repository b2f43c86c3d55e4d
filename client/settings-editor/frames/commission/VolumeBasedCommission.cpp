/*
 * Edits a list of entries in two linked grids: the left one names each entry by its classes, the
 * right one shows the rates of the entry whose row is current on the left. Keystrokes in the rates
 * grid go straight into the record, while class text reaches its entry only after CheckClassCell
 * has passed it. The select, panel-exit and frame-exit handlers run the checks from the narrowest
 * to the widest: cell, table, whole list. Selections made by the code itself run inside
 * WhileSelecting, which the select handlers recognise by the Selecting flag and let through
 * unchecked. Leaving the frame after a change sorts the tables and joins entries whose tables are
 * equal.
 */
#include "frames/commission/VolumeBasedCommission.h"

#include <set>

#include "dialogs/Dialogs.h"
#include "frames/FrameSetHelpers.h"
#include "model/ListOrderings.h"
#include "model/RecordList.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "text/DealerEditorUtils.h"
#include "grids/FilteredKey.h"
#include "grids/GridEditing.h"
#include "text/KeyChars.h"
#include "grids/OptionControls.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// The columns of the rows grid.
enum : int { kColVolume, kColSide, kColType, kColPercent, kColFee };

AnsiString TwoDecimals(double value)
{
    return FormatFloat("0.00", value);
}

// While a cell is being edited its current text is in the inplace editor, so the editor is asked
// first and the grid cell only when no editor is open.
AnsiString CellText(const TStringGrid& grid)
{
    if (grid.EditorMode() && grid.InplaceEditor() != nullptr)
        return grid.InplaceEditor()->Text();
    return grid.Cells(grid.Col(), grid.Row());
}

// A TStringList honours dupIgnore only while it is sorted, so both settings are needed for repeats
// to drop out. Case is switched off first, so that "a" and "A" count as one class.
void MakeClassList(TStringList& list)
{
    list.SetCaseSensitive(false);
    list.SetDuplicates(dupIgnore);
    list.SetSorted(true);
}

} // namespace

// FrameOutline.h takes these two macros as its input, so they have to be defined before the
// include.
#define FRAME_CLASS TfrmVolumeBasedCommission
#define FRAME_ROWS "frames/commission/VolumeBasedCommission.def"
#include "frames/FrameOutline.h"

// The widths follow the order of the column enum, volume first and fee last. The form starts
// cleared and disabled, since no list has been shown yet.
TfrmVolumeBasedCommission::TfrmVolumeBasedCommission(TComponent* owner) : TReadOnlyListFrame(owner)
{
    LoadRows(this);
    BindControls(strGrdClasses, bBtnClassesAdd, bBtnClassesDel);
    TStringGrid& rates = *strGrdCommissionRates;
    const int widths[] = {80, 100, 130, 100, 100};
    for (int col = 0; col < 5; ++col)
        rates.SetColWidths(col, widths[col]);
    ClearForm(false);
}

// Grid rows count from 1 because row 0 is the title, so row 1 is the first entry. Callers take
// null to mean that the row has no entry, which also covers an empty or unbound list.
TVolumeCommissionGroup* TfrmVolumeBasedCommission::EntryOfRow(int row) const
{
    return RecordOnGridRow(list_, row);
}

// Looks in the table of the entry that is current on the left, so the answer changes with the left
// grid's row. Without a current entry it passes null on and the callers treat the row as having no
// rate.
TVolumeCommissionRow* TfrmVolumeBasedCommission::RateOfRow(int row) const
{
    TVolumeCommissionGroup* entry = CurrentEntry();
    return RecordOnGridRow(entry != nullptr ? &entry->rows : nullptr, row);
}

// Type 0 hides the fee without clearing it. A rate with value2 1.5 shows an empty cell under type
// 0, and "1.50" again as soon as another type is picked.
AnsiString TfrmVolumeBasedCommission::FeeText(const TVolumeCommissionRow& rate) const
{
    return rate.type == 0 ? AnsiString() : TwoDecimals(rate.value2);
}

// Looks at both combos rather than at rateCombo_ alone, so a visible one is put away whatever the
// pointer says.
void TfrmVolumeBasedCommission::HideRateCombo()
{
    for (TComboBox* combo : {CBoxSide, CBoxType})
        if (combo->Visible())
            HideComboToGrid(*combo, *strGrdCommissionRates, *this);
    rateCombo_ = nullptr;
}

// The combo goes first, because it lies over a cell of the grid that is about to be emptied. In
// read-only mode the grids can still be enabled for browsing, but the four buttons stay off.
void TfrmVolumeBasedCommission::ClearForm(bool enabled)
{
    HideRateCombo();
    EmptyGrids({strGrdClasses, strGrdCommissionRates});
    strGrdClasses->SetCells(0, 0, Text(TextId::VolumeCommTitleClasses));
    TStringGrid& rates = *strGrdCommissionRates;
    rates.SetCells(kColVolume, 0, Text(TextId::VolumeCommTitleVolume));
    rates.SetCells(kColSide, 0, Text(TextId::BoardComisTitleSide));
    rates.SetCells(kColType, 0, Text(TextId::VolumeCommTitleType));
    rates.SetCells(kColPercent, 0, Text(TextId::VolumeCommTitlePercent));
    rates.SetCells(kColFee, 0, Text(TextId::VolumeCommTitleFee));
    strGrdClasses->SetEnabled(enabled);
    rates.SetEnabled(enabled);
    for (TBitBtn* button : {bBtnClassesAdd, bBtnClassesDel, bBtnRatesAdd, bBtnRatesDel})
        button->SetEnabled(enabled && !ReadOnly);
}

void TfrmVolumeBasedCommission::Refill()
{
    const int count = StartListRefill(list_);
    // A negative count ends the refill here. Zero is a bound list without entries and is handled
    // below.
    if (count < 0)
        return;
    // An empty list gets a placeholder title, and both grids and the rate buttons are off. The
    // button that adds an entry is left as it is, since it is the way out of this state.
    if (count == 0)
    {
        strGrdClasses->SetCells(0, 0, Text(TextId::NoClasses));
        strGrdClasses->SetEnabled(false);
        strGrdCommissionRates->SetEnabled(false);
        bBtnRatesAdd->SetEnabled(false);
        bBtnRatesDel->SetEnabled(false);
        return;
    }
    TStringGrid& grid = *strGrdClasses;
    FillDataRows(grid, count,
                 [&](int i, int row)
                 { grid.SetCells(0, row, JoinedList((*list_)[static_cast<std::size_t>(i)]->classes, ", ")); });
    // The select handler ignores a move made under WhileSelecting, so the rates of row 1 have to
    // be filled by the separate call that follows.
    WhileSelecting([&] { grid.FocusCell(0, 1); });
    FillRates(1);
}

// Rebuilds the right grid from the records. A row without an entry gives a count of 0, which
// leaves the grid without rates and disabled. Every change to the number or order of rates must be
// followed by this call, because RateOfRow finds a record by its row number alone.
void TfrmVolumeBasedCommission::FillRates(int row)
{
    HideRateCombo();
    TStringGrid& grid = *strGrdCommissionRates;
    const TVolumeCommissionGroup* entry = EntryOfRow(row);
    const int count = entry != nullptr ? RecordCount(entry->rows) : 0;
    // The editor is closed before its row goes away. The fixed row is dropped as well, since a VCL
    // grid must keep more rows than it has fixed ones while the row count changes.
    WhileSelecting(
        [&]
        {
            grid.SetEditorMode(false);
            grid.SetFixedRows(0);
        });
    FillDataRows(grid, count,
                 [&](int i, int r)
                 {
                     const TVolumeCommissionRow& rate = *entry->rows[static_cast<std::size_t>(i)];
                     grid.SetCells(kColVolume, r, TwoDecimals(rate.threshold));
                     // A side the combo has no item for is shown as its number: with three items,
                     // side 7 appears as "7". The same holds for the type below, so an unknown
                     // value from the list stays visible and unchanged.
                     grid.SetCells(kColSide, r,
                                   rate.side < CBoxSide->Items().Count() ? CBoxSide->Items().Strings(rate.side)
                                                                         : IntToStr(rate.side));
                     // The code is stored with the cell beside its text, as CBoxChange also does
                     // after a pick.
                     SetCellInteger(grid, kColSide, r, rate.side);
                     grid.SetCells(kColType, r,
                                   rate.type < CBoxType->Items().Count() ? CBoxType->Items().Strings(rate.type)
                                                                         : IntToStr(rate.type));
                     SetCellInteger(grid, kColType, r, rate.type);
                     grid.SetCells(kColPercent, r, FloatToStr(rate.value));
                     grid.SetCells(kColFee, r, FeeText(rate));
                 });
    if (count > 0)
        WhileSelecting([&] { grid.FocusCell(0, 1); });
    grid.SetEnabled(count > 0);
}

// Puts the user into a cell with the editor open, mostly to correct what a check refused. It runs
// under WhileSelecting because the select handlers would otherwise check the same wrong cell again
// and refuse the move.
void TfrmVolumeBasedCommission::OpenCell(TStringGrid& grid, int col, int row)
{
    WhileSelecting(
        [&]
        {
            if (grid.CanFocus())
                grid.SetFocus();
            SelectGridCell(grid, col, row);
            UpdateGridEditOption(grid);
            grid.SetEditorMode(true);
        });
}

// Moves the left grid and refills the right one together. The select handler does nothing under
// WhileSelecting, so without the second step the old entry's rates would stay on display.
void TfrmVolumeBasedCommission::SelectEntry(int row)
{
    WhileSelecting([&] { SelectGridCell(*strGrdClasses, 0, row); });
    FillRates(row);
}

// ------------------------------------------------------------------ checks

bool TfrmVolumeBasedCommission::CheckClassCell()
{
    TVolumeCommissionGroup* entry = CurrentEntry();
    if (ReadOnly || entry == nullptr)
        return true;
    TStringGrid& grid = *strGrdClasses;
    const int row = grid.Row();
    const AnsiString text = CellText(grid);
    TStringList classes;
    MakeClassList(classes);
    for (std::size_t start = 0;;)
    {
        const std::size_t comma = text.find(',', start);
        const AnsiString item = Trim(text.substr(start, comma == AnsiString::npos ? AnsiString::npos : comma - start));
        if (!item.empty())
            classes.Add(item);
        if (comma == AnsiString::npos)
            break;
        start = comma + 1;
    }
    // Empty text, or nothing but commas and spaces, is refused, so an entry cannot be left without
    // a class.
    if (classes.Count() == 0)
    {
        ShowMessageOnce(Text(TextId::FramesNoClassList));
        return false;
    }
    for (int i = 0; i < classes.Count(); ++i)
    {
        // A class the entry holds (the file gave it) stays as read.
        const AnsiString& code = classes.Strings(i);
        if (!ClassExists(code) && !GroupExists(code) && entry->classes.IndexOf(code) < 0)
        {
            ShowMessageOnce(StringReplace(Text(TextId::FramesUnknownClassOrGroup), "%1", code, rfReplaceAll));
            return false;
        }
    }
    // Only a list that passed reaches the entry.
    if (JoinedList(entry->classes, ",") != JoinedList(classes, ","))
    {
        // The entry is rewritten only when the joined lists differ, so passing through an unedited
        // cell does not mark the data as changed.
        entry->classes.Clear();
        for (int i = 0; i < classes.Count(); ++i)
            entry->classes.Add(classes.Strings(i));
        MarkChanged();
    }
    // The normalised text goes into the open editor as well as the cell; otherwise the editor
    // would still hold what was typed.
    const AnsiString shown = JoinedList(entry->classes, ", ");
    if (grid.EditorMode() && grid.InplaceEditor() != nullptr)
        grid.InplaceEditor()->SetText(shown);
    grid.SetCells(0, row, shown);
    return true;
}

// Reads the records, not the cells, so CheckClassCell has to have stored the current cell first.
// One set serves the whole list and names are compared in upper case: "eq" in entry 1 and "EQ" in
// entry 3 clash. The user is taken to the later of the two, here row 3.
bool TfrmVolumeBasedCommission::CheckDuplicateClasses()
{
    if (ReadOnly || list_ == nullptr || list_->size() < 2)
        return true;
    std::set<AnsiString> seen;
    for (int i = 0; i < RecordCount(*list_); ++i)
    {
        const TStringList& classes = (*list_)[static_cast<std::size_t>(i)]->classes;
        for (int c = 0; c < classes.Count(); ++c)
        {
            if (seen.insert(AnsiUpperCase(classes.Strings(c))).second)
                continue;
            // The node comes first, then the focus, then the row, so that the message appears over
            // the entry it speaks of.
            SelectOwnNode();
            if (strGrdClasses->CanFocus())
                strGrdClasses->SetFocus();
            SelectEntry(i + 1);
            ShowMessageOnce(StringReplace(Text(TextId::FramesClassDuplicated), "%1", classes.Strings(c), rfReplaceAll));
            return false;
        }
    }
    return true;
}

// Checks the number in the current cell, which during a select event is still the cell being left.
// The side and type columns pass, as their values come from combos. Text that is no number, or one
// below zero, is refused with a message that ends in that text.
bool TfrmVolumeBasedCommission::CheckRateCell()
{
    TStringGrid& grid = *strGrdCommissionRates;
    const int col = grid.Col();
    const int row = grid.Row();
    if (ReadOnly || row < 1 || col == kColSide || col == kColType || RateOfRow(row) == nullptr)
        return true;
    const AnsiString text = CellText(grid);
    double value = 0;
    if (TryStrToFloat(Trim(text), value) && value >= 0)
        return true;
    ShowMessageOnce(Text(col == kColVolume ? TextId::VolumeCommBadVolume : TextId::VolumeCommBadRate) + text);
    return false;
}

// Compares each pair exactly on volume and side and ignores type and rates. For the rows (0, side
// 0), (100, side 1), (0, side 0) it answers 2, the index of the third. Callers add 1 to get the
// grid row.
int TfrmVolumeBasedCommission::FindDuplicateRate(const TOwnedList<TVolumeCommissionRow>& rates)
{
    for (std::size_t earlier = 0; earlier < rates.size(); ++earlier)
        for (std::size_t later = earlier + 1; later < rates.size(); ++later)
            if (rates[earlier]->threshold == rates[later]->threshold && rates[earlier]->side == rates[later]->side)
                return static_cast<int>(later);
    return -1;
}

// The leading word keeps an entry without rates from giving an empty value. The rows are taken in
// their present order, so the same rates in another order give a different held value.
AnsiString TfrmVolumeBasedCommission::HeldRates(const TVolumeCommissionGroup& entry)
{
    AnsiString rates = "rates";
    for (const auto& r : entry.rows)
        rates += HeldRow({FloatToStr(r->threshold), IntToStr(r->side), IntToStr(r->type), FloatToStr(r->value),
                          FloatToStr(r->value2)});
    return HeldRow({rates});
}

AnsiString TfrmVolumeBasedCommission::HeldEntries(const TOwnedList<TVolumeCommissionGroup>& list)
{
    AnsiString entries = "entries";
    for (const auto& entry : list)
        entries += HeldRow({JoinedList(entry->classes, ","), HeldRates(*entry)});
    return HeldRow({entries});
}

// Holds two things: each table under its own entry's address, and the whole list as one value.
// FrameExit asks for the first before it demands a zero-volume rate, and for the second before it
// merges. Because the address is the key, an entry must be forgotten before it is destroyed.
void TfrmVolumeBasedCommission::HoldList(THeldValues& held) const
{
    for (int i = 0; list_ != nullptr && i < RecordCount(*list_); ++i)
    {
        const TVolumeCommissionGroup* entry = (*list_)[static_cast<std::size_t>(i)].get();
        held.HoldOf(entry, HeldRates(*entry));
    }
    if (list_ != nullptr)
        held.Hold(HeldEntries(*list_));
}

// A table without rates passes. Otherwise the first row in order must be for volume 0: with side 0
// it is enough alone, with another side the second row must be for volume 0 too. So (0, side 1),
// (0, side 2) passes, while (0, side 1), (100, side 2) fails. Pointers are sorted, so the entry
// keeps its own order.
bool TfrmVolumeBasedCommission::HasZeroVolumeRate(const TVolumeCommissionGroup& entry)
{
    if (entry.rows.empty())
        return true;
    // The table in its order: by volume, then side.
    std::vector<const TVolumeCommissionRow*> sorted;
    for (const auto& rate : entry.rows)
        sorted.push_back(rate.get());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TVolumeCommissionRow* a, const TVolumeCommissionRow* b)
                     { return CompareVolumeRows(a, b) < 0; });
    if (sorted[0]->threshold != 0)
        return false;
    // Rows of equal volume are ordered by side, so a rate for side 0 would stand first. Any other
    // side here means the table has none for volume 0.
    if (sorted[0]->side == 0)
        return true;
    return sorted.size() > 1 && sorted[1]->threshold == 0;
}

// The cell is checked before the table, since a wrong number has not reached the record and
// comparing the records would miss it. A bad cell is reopened for editing, a repeated rate is only
// selected.
bool TfrmVolumeBasedCommission::CheckRates()
{
    TStringGrid& grid = *strGrdCommissionRates;
    if (!CheckRateCell())
    {
        OpenCell(grid, grid.Col(), grid.Row());
        return false;
    }
    const TVolumeCommissionGroup* entry = CurrentEntry();
    if (ReadOnly || entry == nullptr)
        return true;
    const int repeated = FindDuplicateRate(entry->rows);
    if (repeated < 0)
        return true;
    SelectOwnNode();
    if (grid.CanFocus())
        grid.SetFocus();
    WhileSelecting([&] { SelectGridCell(grid, 0, repeated + 1); });
    ShowMessageOnce(Text(TextId::VolumeCommRepeatedRate));
    return false;
}

// ------------------------------------------------------------ the entries

void TfrmVolumeBasedCommission::strGrdClassesClick(TObject*)
{
    CloseReadOnlyEditor(*strGrdClasses);
}

void TfrmVolumeBasedCommission::strGrdClassesKeyPress(TObject*, char& key)
{
    if (DropReadOnlyKey(key))
        return;
    TakeFilteredKey(key, FilterCodeListKey(key, false));
}

// The grid has not moved yet when this runs: grid.Row() and CurrentEntry() are still the entry
// being left, and row is the target. The old entry has to pass before the new rates are shown, and
// refusing the move keeps both grids on the same entry.
void TfrmVolumeBasedCommission::strGrdClassesSelectCell(TObject*, int, int row, bool& canSelect)
{
    if (row < 1 || list_ == nullptr || row > RecordCount(*list_))
    {
        canSelect = false;
        return;
    }
    if (!canSelect)
        return;
    TStringGrid& grid = *strGrdClasses;
    // Moves made by the code have been checked by their caller, and a click within the current row
    // changes no entry.
    if (Selecting || row == grid.Row())
        return;
    // Nothing can have been edited in read-only mode, so the move needs no check.
    if (ReadOnly)
    {
        FillRates(row);
        return;
    }
    if (grid.EditorMode() && !CheckClassCell())
    {
        canSelect = false;
        return;
    }
    const TVolumeCommissionGroup* entry = CurrentEntry();
    // The old entry's rates are filled again so that the grid rows match its records. A repeated
    // rate found below can then be selected by its index.
    FillRates(grid.Row());
    const int repeated = entry != nullptr ? FindDuplicateRate(entry->rows) : -1;
    if (repeated >= 0)
    {
        canSelect = false;
        TStringGrid& rates = *strGrdCommissionRates;
        if (rates.CanFocus())
            rates.SetFocus();
        WhileSelecting([&] { SelectGridCell(rates, 0, repeated + 1); });
        ShowMessageOnce(Text(TextId::VolumeCommRepeatedRate));
        return;
    }
    FillRates(row);
}

// Swallows the wheel while a message is open, so that the grid does not scroll away from the row
// the message is about.
void TfrmVolumeBasedCommission::strGrdMouseWheel(TObject*, TShiftState, TPoint, bool& handled)
{
    if (MessageOnceOpen())
        handled = true;
}

// Adds an entry only after the current one has passed, so at most one unfinished entry comes from
// this button at a time. Refill goes back to row 1, hence the explicit move to the new last row
// afterwards.
void TfrmVolumeBasedCommission::bBtnClassesAddClick(TObject*)
{
    if (list_ == nullptr || ReadOnly)
        return;
    TStringGrid& grid = *strGrdClasses;
    const int count = RecordCount(*list_);
    // A last entry that still has no classes is opened again instead of adding another.
    if (count > 0 && Trim(grid.Cells(0, count)).empty())
    {
        OpenCell(grid, 0, count);
        return;
    }
    if (!CheckClassCell())
    {
        OpenCell(grid, 0, grid.Row());
        return;
    }
    if (!CheckDuplicateClasses())
        return;
    AddRecord(*list_, std::make_unique<TVolumeCommissionGroup>());
    MarkChanged();
    Refill();
    const int last = RecordCount(*list_);
    SelectEntry(last);
    OpenCell(grid, 0, last);
}

void TfrmVolumeBasedCommission::bBtnClassesDelClick(TObject*)
{
    TStringGrid& grid = *strGrdClasses;
    const int row = grid.Row();
    if (ReadOnly || EntryOfRow(row) == nullptr)
        return;
    if (ConfirmYesNo(Text(TextId::FrameSetGroupDeleteQuestion) + grid.Cells(0, row) + ")") != IDYES)
        return;
    // An entry added later where this one stood in memory holds nothing.
    held_.Forget(EntryOfRow(row));
    // Row 1 is index 0. The entry is destroyed here, which is why its held value had to go first,
    // while its address was still that entry's.
    list_->erase(list_->begin() + (row - 1));
    RowRemoved(grid, row, RecordCount(*list_), [&](int next) { SelectEntry(next); });
}

// Reopening the cell brings the focus back into the frame, and FrameExit relies on that: it sees
// through FocusLeft that the frame has not been left.
void TfrmVolumeBasedCommission::PanelCommClassesExit(TObject*)
{
    if (ReadOnly || list_ == nullptr || CurrentEntry() == nullptr)
        return;
    if (!CheckClassCell())
        OpenCell(*strGrdClasses, 0, strGrdClasses->Row());
}

// -------------------------------------------------------------- the rates

void TfrmVolumeBasedCommission::strGrdCommissionRatesClick(TObject*)
{
    CloseReadOnlyEditor(*strGrdCommissionRates);
}

void TfrmVolumeBasedCommission::strGrdCommissionRatesDrawCell(TObject*, int col, int row, TRect rect, TGridDrawState)
{
    if (col != kColFee || row < 1)
        return;
    // The type alone decides, so a fee still kept in the record of a type 0 rate is painted over.
    const TVolumeCommissionRow* rate = RateOfRow(row);
    if (rate == nullptr || rate->type != 0)
        return;
    // No fee with a percentage of the volume alone: greyed and empty.
    TCanvas& canvas = strGrdCommissionRates->Canvas();
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(rect);
}

void TfrmVolumeBasedCommission::strGrdCommissionRatesKeyPress(TObject*, char& key)
{
    if (DropReadOnlyKey(key))
        return;
    TStringGrid& grid = *strGrdCommissionRates;
    if (grid.Row() < 1)
        return;
    const AnsiString text = CellText(grid);
    switch (grid.Col())
    {
    case kColVolume:
    case kColFee:
    {
        // The number filter needs to know where the key lands. With no editor open the key is
        // judged as if typed at the end of the cell's text.
        const TInplaceEdit* editor = grid.EditorMode() ? grid.InplaceEditor() : nullptr;
        const int caret = editor != nullptr ? editor->SelStart() : static_cast<int>(text.size());
        const int selection = editor != nullptr ? editor->SelLength() : 0;
        key = FilterNumberKey(key, text, caret, selection, 2, false, false);
        break;
    }
    case kColSide:
    case kColType:
        if (key == kEnter)
            key = '\0';
        break;
    default:
        key = FilterFloatKeyGrid(key, text);
        break;
    }
}

void TfrmVolumeBasedCommission::strGrdCommissionRatesMouseDown(TObject*, TMouseButton, TShiftState, int x, int y)
{
    TStringGrid& grid = *strGrdCommissionRates;
    int col = -1;
    int row = -1;
    // The press comes before the grid moves: only a press on the current
    // combo cell shows its combo again.
    if (rateCombo_ != nullptr || !grid.MouseToCell(x, y, col, row) || col != grid.Col() || row != grid.Row())
        return;
    // Selecting the cell again goes by way of the select handler, which is where the combo is
    // shown.
    if (col == kColSide || col == kColType)
        SelectGridCell(grid, col, row);
}

// The grid's own editing is switched off so that its editor does not open under the combo.
// placing_ is up only while the combo is being put in place, so that CBoxChange does not take the
// preset item for a pick by the user.
void TfrmVolumeBasedCommission::ShowRateCombo(TComboBox& combo, int col, int row, int itemIndex)
{
    TStringGrid& grid = *strGrdCommissionRates;
    SetGridOption(grid, goEditing, false);
    grid.SetEditorMode(false);
    rateCombo_ = &combo;
    placing_ = true;
    ShowComboInGridCell(combo, grid, col, row, itemIndex);
    placing_ = false;
}

// Decides how a cell is edited: side and type get a combo, the fee of a type 0 rate is refused,
// and other cells open the inplace editor. The rate comes from the target row, while CheckRateCell
// looks at the cell being left.
void TfrmVolumeBasedCommission::strGrdCommissionRatesSelectCell(TObject*, int col, int row, bool& canSelect)
{
    if (ReadOnly || Selecting || !canSelect)
        return;
    TStringGrid& grid = *strGrdCommissionRates;
    const TVolumeCommissionRow* rate = RateOfRow(row);
    if (list_ == nullptr || row < 1 || rate == nullptr)
    {
        canSelect = false;
        return;
    }
    if (grid.EditorMode() && !CheckRateCell())
    {
        canSelect = false;
        return;
    }
    // A combo already on this very cell is kept; only a move to another cell puts it away.
    const bool sameCell = col == grid.Col() && row == grid.Row();
    if (rateCombo_ != nullptr && !sameCell)
        HideRateCombo();
    switch (col)
    {
    case kColSide:
        ShowRateCombo(*CBoxSide, col, row, rate->side);
        return;
    case kColType:
        ShowRateCombo(*CBoxType, col, row, rate->type);
        return;
    case kColFee:
        if (rate->type == 0)
        {
            canSelect = false;
            grid.SetEditorMode(false);
            return;
        }
        break;
    default:
        break;
    }
    // A number is typed straight away.
    MoveEditorTo(grid, col, row, canSelect);
}

// Writes each edit to the record at once. Text that is not yet a number leaves the last good value
// in place, and CheckRateCell refuses the cell when the user moves on. For side and type the value
// argument is ignored and the combo's item index is the code stored.
void TfrmVolumeBasedCommission::strGrdCommissionRatesSetEditText(TObject*, int col, int row, const AnsiString& value)
{
    TVolumeCommissionRow* rate = RateOfRow(row);
    if (ReadOnly || rate == nullptr)
        return;
    TStringGrid& grid = *strGrdCommissionRates;
    double number = 0;
    switch (col)
    {
    case kColVolume:
        if (!TryStrToFloat(Trim(value), number))
            return;
        // Volume and fee are cut to two decimals, as they are shown; the percentage below keeps
        // all its digits.
        rate->threshold = TruncToDecimals(2, number);
        break;
    case kColSide:
        if (CBoxSide->ItemIndex() < 0)
            return;
        rate->side = static_cast<std::uint8_t>(CBoxSide->ItemIndex());
        break;
    case kColType:
        if (CBoxType->ItemIndex() < 0)
            return;
        rate->type = static_cast<std::uint8_t>(CBoxType->ItemIndex());
        // The type decides whether the fee is shown, so its cell is refreshed together with the
        // type.
        grid.SetCells(kColFee, row, FeeText(*rate));
        break;
    case kColPercent:
        if (!TryStrToFloat(Trim(value), number))
            return;
        rate->value = number;
        break;
    case kColFee:
        if (!TryStrToFloat(Trim(value), number))
            return;
        rate->value2 = TruncToDecimals(2, number);
        break;
    default:
        return;
    }
    MarkChanged();
}

// The new rate is appended, so after the refill its grid row equals the count. The table is put in
// order later, when the panel is left, so the row does not move while it is being filled in.
void TfrmVolumeBasedCommission::bBtnRatesAddClick(TObject*)
{
    TVolumeCommissionGroup* entry = CurrentEntry();
    if (ReadOnly || entry == nullptr || !CheckRates())
        return;
    AddRecord(entry->rows, std::make_unique<TVolumeCommissionRow>());
    MarkChanged();
    FillRates(strGrdClasses->Row());
    OpenCell(*strGrdCommissionRates, kColVolume, RecordCount(entry->rows));
}

// The question names the rate by its volume and side, which together are unique within a table
// that has passed.
void TfrmVolumeBasedCommission::bBtnRatesDelClick(TObject*)
{
    TVolumeCommissionGroup* entry = CurrentEntry();
    TStringGrid& grid = *strGrdCommissionRates;
    const int row = grid.Row();
    if (ReadOnly || entry == nullptr || RateOfRow(row) == nullptr)
        return;
    const AnsiString question = Format("%s (%s=%s, %s=%s)", Text(TextId::FrameSetDeleteItem), grid.Cells(0, 0),
                                       grid.Cells(kColVolume, row), grid.Cells(kColSide, 0), grid.Cells(kColSide, row));
    if (ConfirmYesNo(question) != IDYES)
        return;
    entry->rows.erase(entry->rows.begin() + (row - 1));
    MarkChanged();
    FillRates(strGrdClasses->Row());
    const int count = RecordCount(entry->rows);
    // The same row number stays selected unless the last row went: deleting row 3 of 3 leaves a
    // count of 2 and selects row 2, deleting row 1 selects the new row 1.
    if (count > 0)
        WhileSelecting([&] { SelectGridCell(grid, kColVolume, row <= count ? row : count); });
}

// Carries a pick to the cell and to the record. The edit handler is called directly, so the record
// is written in one place for typed and picked values alike.
void TfrmVolumeBasedCommission::CBoxChange(TObject* sender)
{
    auto* combo = dynamic_cast<TComboBox*>(sender);
    if (combo == nullptr || placing_ || !combo->Visible())
        return;
    TStringGrid& grid = *strGrdCommissionRates;
    const int col = grid.Col();
    const int row = grid.Row();
    if (row >= 1 && combo->ItemIndex() >= 0)
    {
        SetCellInteger(grid, col, row, combo->ItemIndex());
        grid.SetCells(col, row, combo->Text());
        strGrdCommissionRatesSetEditText(&grid, col, row, combo->Text());
    }
    HideComboToGrid(*combo, grid, *this);
    rateCombo_ = nullptr;
}

void TfrmVolumeBasedCommission::CBoxExit(TObject* sender)
{
    auto* combo = dynamic_cast<TComboBox*>(sender);
    if (combo == nullptr || !combo->Visible())
        return;
    // The focus has gone elsewhere already: the cell keeps the combo's
    // text and the focus stays where it went.
    TStringGrid& grid = *strGrdCommissionRates;
    if ((grid.Col() == kColSide || grid.Col() == kColType) && grid.Row() >= 1)
        grid.SetCells(grid.Col(), grid.Row(), combo->Text());
    // Plain Hide is used because HideComboToGrid would be the way back to the grid, and the user
    // has left it.
    combo->Hide();
    rateCombo_ = nullptr;
}

void TfrmVolumeBasedCommission::CBoxKeyDown(TObject* sender, WORD& key, TShiftState)
{
    auto* combo = dynamic_cast<TComboBox*>(sender);
    if (combo == nullptr)
        return;
    GridComboKeyDown(*strGrdCommissionRates, *combo, key);
    // The key may have closed the combo. The pointer has to follow, because a mouse press on the
    // cell shows the combo again only while rateCombo_ is null.
    if (!combo->Visible() && rateCombo_ == combo)
        rateCombo_ = nullptr;
}

void TfrmVolumeBasedCommission::CBoxKeyPress(TObject* sender, char& key)
{
    if (auto* combo = dynamic_cast<TComboBox*>(sender))
        GridComboKeyPress(*combo, key);
}

// Sorts the table only once it has passed. The refill has to follow the sort, since grid rows and
// record indexes must agree.
void TfrmVolumeBasedCommission::PanelCommRatesExit(TObject*)
{
    if (ReadOnly)
        return;
    HideRateCombo();
    TVolumeCommissionGroup* entry = CurrentEntry();
    if (!CheckRates() || entry == nullptr)
        return;
    SortVolumeRows(entry->rows);
    FillRates(strGrdClasses->Row());
}

// Runs the checks over the whole list and then merges. At the first failure it selects the entry
// concerned and returns, so the merge never sees a list that failed. The order matters: joining
// entries adds up their classes, which is sound only when no class occurs twice.
void TfrmVolumeBasedCommission::FrameExit(TObject*)
{
    if (ReadOnly || list_ == nullptr)
        return;
    // A panel's check that failed has taken the user back into the frame:
    // the frame is not left, and nothing is merged while a cell is wrong.
    if (!FocusLeft(*this))
        return;
    HideRateCombo();
    if (!CheckDuplicateClasses())
        return;
    for (int i = 0; i < RecordCount(*list_); ++i)
    {
        const TVolumeCommissionGroup& entry = *(*list_)[static_cast<std::size_t>(i)];
        const int repeated = FindDuplicateRate(entry.rows);
        if (repeated >= 0)
        {
            SelectOwnNode();
            SelectEntry(i + 1);
            WhileSelecting([&] { SelectGridCell(*strGrdCommissionRates, 0, repeated + 1); });
            return;
        }
        // A table the file gave an entry without a rate for the zero volume
        // stays as read in that entry until the person changes it.
        if (!HasZeroVolumeRate(entry) && !held_.HoldsOf(&entry, HeldRates(entry)))
        {
            SelectOwnNode();
            SelectEntry(i + 1);
            ShowMessageOnce(Text(TextId::VolumeCommNoZeroRate));
            if (strGrdCommissionRates->CanFocus())
                strGrdCommissionRates->SetFocus();
            return;
        }
    }
    // Entries with the same table become one entry holding all their
    // classes, once the person has changed the list: entries the file gave
    // apart with one table stay apart, in their order, as read.
    if (held_.Holds(HeldEntries(*list_)))
        return;
    // Every table is sorted before any two are compared, so the order in which rates were entered
    // does not keep equal tables apart.
    for (auto& entry : *list_)
        SortVolumeRows(entry->rows);
    bool merged = false;
    for (std::size_t i = 0; i < list_->size(); ++i)
    {
        TVolumeCommissionGroup& first = *(*list_)[i];
        // j stands still after an erase, because the next entry has moved into its place. With
        // tables X, Y, X the third entry's classes go to the first, and the list ends as X, Y. The
        // reference to the first entry stays valid, as the list holds its entries by pointer.
        for (std::size_t j = i + 1; j < list_->size();)
        {
            const TVolumeCommissionGroup& other = *(*list_)[j];
            if (!SameVolumeRows(&first.rows, &other.rows))
            {
                ++j;
                continue;
            }
            for (int c = 0; c < other.classes.Count(); ++c)
                first.classes.Add(other.classes.Strings(c));
            // Forgotten before the erase, while the address still belongs to this entry.
            held_.Forget(&other);
            list_->erase(list_->begin() + static_cast<std::ptrdiff_t>(j));
            merged = true;
        }
    }
    if (merged)
        MarkChanged();
    SortVolumeGroups(*list_);
    Refill();
}

} // namespace scrivel
