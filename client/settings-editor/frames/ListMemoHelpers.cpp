/*
 * Keeps a grid whose rows stand for the records of an owned list, and the memo, radio groups and
 * edit beside it, in step with that list. Data row r shows list item r - 1 and row 0 is the title,
 * so whatever sorts or erases records must rewrite the grid and select again, following a record
 * by its pointer and not by its row. Entering a row shows its record beside the grid. A changed
 * flag held by the caller defers the refill: the next row entry, exit or check clears the flag
 * first and then refills. The checks settle pending changes before they look for unknown, repeated
 * or empty records, and end at the first failure with its row selected.
 */
#include "frames/ListMemoHelpers.h"

#include <algorithm>

#include "dialogs/ClassDialogs.h"
#include "dialogs/Dialogs.h"
#include "grids/EditorWindow.h"
#include "grids/GridEditing.h"
#include "grids/GridUtils.h"
#include "grids/OptionControls.h"
#include "host/HostServices.h"
#include "model/ClientIndex.h"
#include "model/ListOrderings.h"
#include "model/RecordList.h"
#include "model/SectionRules.h"
#include "resources/Texts.h"
#include "text/KeyChars.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// Each %1 in the text is replaced, so a text without the mark comes back as it is and the argument
// is not shown.
AnsiString WithArgument(TextId id, const AnsiString& argument)
{
    return StringReplace(Text(id), "%1", argument, rfReplaceAll);
}

// The range check is what lets callers pass a grid row as it stands: with three records, row 3
// gives item 2, while rows 0 and 4 give null. The pointer is borrowed from the list's unique_ptr:
// moving the owners about in a sort leaves it valid, erasing the record does not.
template <class T>
T* RecordOfRow(const TOwnedList<T>& list, int row)
{
    return row >= 1 && row <= static_cast<int>(list.size()) ? list[static_cast<std::size_t>(row - 1)].get() : nullptr;
}

// Looks at the grid alone. An empty list still leaves one row, the title, so a row count of 1
// means there is no data row.
bool DataRowCurrent(const TStringGrid& grid)
{
    return grid.Row() >= 1 && grid.RowCount() > 1;
}

// Row count records + 1, one fixed row while there are records.
void SizeRows(TStringGrid& grid, int records)
{
    // The cell editor is closed before the rows under it change.
    grid.SetEditorMode(false);
    // A string grid needs at least one row that is not fixed. Without records just the title row
    // is left, so it is unfixed before the count changes and fixed again once a data row stands
    // below it.
    grid.SetFixedRows(0);
    grid.SetRowCount(records + 1);
    if (records > 0)
        grid.SetFixedRows(1);
}

void SelectRow(TStringGrid& grid, int row)
{
    // The clamp lets callers ask for row 1 without testing for an empty list. With three records
    // the range is 1 to 3; with none, SizeRows leaves no fixed row and one row in all, so the
    // range is 0 to 0 and row 1 becomes 0.
    grid.FocusCell(0, std::clamp(row, grid.FixedRows(), grid.RowCount() - 1));
}

// Focus passes from the grid to the button and back, so the grid is left and entered again and
// ends up focused. A null button, or one that can't take focus, cuts this down to focusing the
// grid.
void FocusVisit(TStringGrid& grid, TWinControl* button)
{
    if (grid.CanFocus())
        grid.SetFocus();
    if (button != nullptr && button->CanFocus())
    {
        button->SetFocus();
        if (grid.CanFocus())
            grid.SetFocus();
    }
}

// The row to select after data row `deleted` was removed.
int RowAfterDeletion(int deleted, int records)
{
    // Row 0 is the sole row left once the last record is gone.
    if (records == 0)
        return 0;
    // Selects the row above the deleted one, but not the title: deleting row 5 gives 4, deleting
    // row 2 or row 1 gives 1. The result can't pass the last row, as one record fewer remains than
    // before.
    return deleted <= 2 ? 1 : deleted - 1;
}

// Sizing comes first so that the rows exist when they are filled. Neither the order of the list
// nor a wanted selection is seen to here: callers sort before this call and select a row after it.
void WriteSecurityRows(TStringGrid& grid, const TAllowedSecurityList& list)
{
    SizeRows(grid, static_cast<int>(list.size()));
    FillCodeGridRows(list, grid, false);
}

// A failed check: the row selected in column 0, the message, the grid
// focused with its editor asked to open.
bool FailAtRow(TStringGrid& grid, int row, const AnsiString& message)
{
    // A row below 1 leaves the selection where it is. The row is selected before the message, so
    // it is already marked while the person reads the text.
    if (row >= 1)
        SelectRow(grid, row);
    ShowMessage(message);
    if (grid.CanFocus())
        grid.SetFocus();
    // The editor is asked for after the focus has moved to the grid. The result is false in each
    // case, so a check can return this call directly.
    grid.SetEditorMode(true);
    return false;
}

// The memo is cleared first because the branch for kAll writes no text: the choice is then shown
// by radio item 0 and a disabled, empty memo. A list of codes puts the radio on item 1. Where the
// radio is missing or hidden, the list is shown as text whatever it holds, and enabling the memo
// is left to the caller.
void ShowListInMemo(const AnsiString& list, TClassesMemoFrame& frame)
{
    TMemo& memo = *frame.memSecurs;
    memo.Lines().Clear();
    TRadioGroup* radio = frame.rGrpSecType;
    if (radio == nullptr || !radio->Visible())
    {
        memo.SetText(NormalizeSortedList(list, true));
        return;
    }
    if (NormalizeList(list, false) == kAll)
    {
        radio->SetItemIndex(0);
        memo.SetEnabled(false);
        return;
    }
    radio->SetItemIndex(1);
    memo.SetEnabled(true);
    memo.SetText(NormalizeSortedList(list, true));
}

// 'B' selects item 1 and 'S' item 2. Any other value, such as the ' ' that AddSideTermRecord gives
// a new record, selects item 0.
void SetSideRadio(TRadioGroup& radio, std::uint8_t side)
{
    radio.SetEnabled(true);
    radio.SetItemIndex(side == 'B' ? 1 : side == 'S' ? 2 : 0);
}

// A negative term stands for no term: -1 shows as an empty edit, while 0 shows as "0".
void ShowTerm(TEdit& edit, int term)
{
    edit.SetEnabled(true);
    edit.SetText(term < 0 ? AnsiString() : IntToStr(term));
}

bool Editable(const TClassesMemoFrame& frame)
{
    return !frame.ReadOnly;
}

// What entering a row with the flag clear does after the record was shown
// (or the controls emptied).
void EnableForRow(TClassesMemoFrame& frame, bool maySelect, bool dataRow)
{
    TRadioGroup* radio = frame.rGrpSecType;
    if (radio != nullptr)
        radio->SetEnabled(Editable(frame) && dataRow);
    // Reads the radio item that the show step has just set, so this must run after it. With a
    // visible radio on item 0 there are no codes to type and the memo stays disabled even on a
    // data row.
    const bool listChosen = radio == nullptr || !radio->Visible() || radio->ItemIndex() == 1;
    frame.memSecurs->SetEnabled(Editable(frame) && maySelect && dataRow && listChosen);
}

// Compares each pair and returns the zero-based index of the later record, so the failure points
// at the repetition and not at the first entry. For codes A, B, B, A the result is 3, since the
// first A is compared with the whole rest before B is tried. Without a pair it is -1.
template <class T, class Same>
int FindRepeatedRecord(const TOwnedList<T>& list, Same same)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = i + 1; j < list.size(); ++j)
            if (same(*list[i], *list[j]))
                return static_cast<int>(j);
    return -1;
}

// A list of spaces alone counts as empty. The index is zero-based, so callers add 1 to get the
// grid row, and -1 means that no list is empty.
template <class T, class ListOf>
int FindEmptyList(const TOwnedList<T>& list, ListOf listOf)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (Trim(listOf(*list[i])).empty())
            return static_cast<int>(i);
    return -1;
}

} // namespace

// ---------------------------------------------------- sorting and refilling

void ResortSecurityGrid(TStringGrid& grid, TAllowedSecurityList& list, const TAllowedSecurity* follow)
{
    // The current row has to be turned into a record before the sort, because afterwards the same
    // row number may name another record.
    if (follow == nullptr)
        follow = RecordOfRow(list, grid.Row());
    SortAllowedSecurities(list);
    WriteSecurityRows(grid, list);
    // The followed record is looked up again by pointer: found at index 4 it is selected at row 5.
    // If nothing is followed or found, row 1 is asked for, which SelectRow turns into 0 for an
    // empty list.
    const int index = follow == nullptr ? -1 : IndexOfRecord(list, follow);
    SelectRow(grid, index >= 0 ? index + 1 : 1);
    grid.SetEditorMode(false);
}

// Shows the list in its present order without sorting it, and writes column 0 of the data rows
// only. A caller that has changed the order or the records must do so before the call.
void FillInstrumentsGrid(TStringGrid& grid, const TSideTermList& list, const TSecuritySideTermAndClassCodes* follow)
{
    SizeRows(grid, static_cast<int>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i)
        grid.SetCells(0, static_cast<int>(i) + 1, list[i]->security);
    const int index = follow == nullptr ? -1 : IndexOfRecord(list, follow);
    SelectRow(grid, index >= 0 ? index + 1 : 1);
}

// The followed pointer stays good across the sort, as the records themselves stay in place and
// their owners move.
void ResortSideTermGrid(TStringGrid& grid, TSideTermList& list, const TSecuritySideTermAndClassCodes* follow)
{
    SortSecuritySideTerm(list);
    FillInstrumentsGrid(grid, list, follow);
}

namespace
{

// The current record is remembered by pointer because erasing shifts the rows: if row 1 is blank
// and row 3 is current, the same record is selected at row 2 afterwards. Codes made up of spaces
// count as blank. The write step is passed in since each kind of list fills its grid in its own
// way.
template <class T, class CodeOf, class Write>
void DropBlankRecords(TStringGrid& grid, TOwnedList<T>& list, CodeOf codeOf, Write write)
{
    const T* current = RecordOfRow(list, grid.Row());
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::unique_ptr<T>& r) { return Trim(codeOf(*r)).empty(); }),
               list.end());
    write();
    const int index = current == nullptr ? -1 : IndexOfRecord(list, current);
    SelectRow(grid, index >= 0 ? index + 1 : 1);
}

} // namespace

// On the title row or in a grid without data rows nothing happens, so blank records are then kept
// as well. The remaining records keep their order, as there is no sort here.
void RefillCodeGridAfterEdit(TStringGrid& grid, TAllowedSecurityList& list)
{
    if (!DataRowCurrent(grid))
        return;
    DropBlankRecords(
        grid, list, [](const TAllowedSecurity& r) { return r.classCode; }, [&] { WriteSecurityRows(grid, list); });
}

// A tag whose key is blank is dropped whatever else it holds; the grid is then refilled and the
// current tag selected again.
void TagsGridExit(TStringGrid& grid, TOwnedList<TBoardTag>& list)
{
    if (!DataRowCurrent(grid))
        return;
    DropBlankRecords(
        grid, list, [](const TBoardTag& r) { return r.key; }, [&] { FillTagsGrid(list, grid, false); });
}

// Replaces the strings with column 0 of the data rows, blank cells included, and then writes the
// grid again from them. The list is created on the first call, so the caller may pass an empty
// pointer.
void GridColumnToStrings(TStringGrid& grid, std::unique_ptr<TStringList>& strings)
{
    if (!strings)
        strings = std::make_unique<TStringList>();
    strings->Clear();
    for (int row = 1; row < grid.RowCount(); ++row)
        strings->Add(grid.Cells(0, row));
    FillCodeListGrid(grid, *strings, Text(TextId::FramesTitleClasses));
}

// ------------------------------------ a client's or template's securities

namespace
{

// A null entry means there is nothing to complete, and the call does nothing.
void CompleteEntry(TDEClientCompositeItem* entry, TFastDEClientGeneral& general, TFastDEClientComisScale& scale,
                   bool useCommissionScale)
{
    if (entry != nullptr)
        CompleteCompositeEntry(*entry, general, scale, true, useCommissionScale);
}

// The record's instruments in the memo, or the memo emptied and disabled
// when there is no record.
void ShowInstrumentsOf(const TAllowedSecurity* record, TMemo& memo)
{
    memo.Lines().Clear();
    memo.SetEnabled(record != nullptr);
    if (record != nullptr)
        memo.SetText(NormalizeSortedList(record->list, true));
}

const TAllowedSecurity* CurrentSecurity(const TStringGrid& grid, const TAllowedSecurityList& list)
{
    return DataRowCurrent(grid) ? RecordOfRow(list, grid.Row()) : nullptr;
}

} // namespace

// Completes the entry, then sorts and rewrites the grid, and selects the followed record in its
// new place. With no record to follow, the one of the current row is taken, which must happen
// before the sort. Kind 1 picks the class texts for the title cell, any other kind those of
// trading accounts.
void StoreAllowedSecurity(TFastDEClientGeneral& general, TFastDEClientComisScale& scale, const TAllowedSecurity* follow,
                          TDEClientCompositeItem* entry, TStringGrid& grid, TAllowedSecurityList& list,
                          bool useCommissionScale, int kind)
{
    CompleteEntry(entry, general, scale, useCommissionScale);
    if (follow == nullptr)
        follow = RecordOfRow(list, grid.Row());
    SortAllowedSecurities(list);
    WriteSecurityRows(grid, list);
    // The title cell also tells that the list is empty, so it is set again on each store, after
    // the rows are written.
    if (list.empty())
        grid.SetCells(0, 0, Text(kind == 1 ? TextId::NoClasses : TextId::NoAccounts));
    else
        grid.SetCells(0, 0, Text(kind == 1 ? TextId::TitleClass : TextId::TitleTradingAccount));
    const int index = follow == nullptr ? -1 : IndexOfRecord(list, follow);
    SelectRow(grid, index >= 0 ? index + 1 : 1);
    grid.SetEditorMode(false);
}

void RefillAllowedSecuritiesGrid(TStringGrid& grid, TDEClientCompositeItem* entry, TAllowedSecurityList& list,
                                 TFastDEClientGeneral& general, TFastDEClientComisScale& scale, bool useCommissionScale)
{
    CompleteEntry(entry, general, scale, useCommissionScale);
    // The column and the record are noted before the refill, because sizing the rows can move the
    // selection.
    const int col = grid.Col();
    const TAllowedSecurity* current = RecordOfRow(list, grid.Row());
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const std::unique_ptr<TAllowedSecurity>& r) { return Trim(r->classCode).empty(); }),
               list.end());
    WriteSecurityRows(grid, list);
    const int index = current == nullptr ? -1 : IndexOfRecord(list, current);
    // The same clamp as in SelectRow, written out because the column is kept here instead of going
    // back to column 0. An empty list gives row 0.
    const int row = std::clamp(index >= 0 ? index + 1 : 1, grid.FixedRows(), grid.RowCount() - 1);
    grid.FocusCell(std::clamp(col, 0, grid.ColCount() - 1), row);
}

// With a change pending, the row being entered is stored and sorted, and the grid ends on that
// record's new row. Without one, the entered row's instruments are simply shown, and a refused
// selection or the title row empties and disables the memo.
void AllowedSecuritiesGridSelect(TStringGrid& grid, TMemo& memo, TDEClientCompositeItem* entry, bool& changed,
                                 TFastDEClientGeneral& general, TFastDEClientComisScale& scale, bool useCommissionScale,
                                 int row, TAllowedSecurityList& list, bool& canSelect, int kind)
{
    if (changed)
    {
        // Cleared before the store, so that a selection event raised by the refill takes the plain
        // path and does not store again.
        changed = false;
        if (const TAllowedSecurity* entered = RecordOfRow(list, row); entered != nullptr)
            StoreAllowedSecurity(general, scale, entered, entry, grid, list, useCommissionScale, kind);
        // The refill has put the selection where it belongs.
        canSelect = false;
        // The grid's own current row is read here and not the row argument, which was a position
        // before the sort.
        ShowInstrumentsOf(CurrentSecurity(grid, list), memo);
        return;
    }
    if (canSelect && row >= 1 && grid.RowCount() > 1)
        ShowInstrumentsOf(RecordOfRow(list, row), memo);
    else
        ShowInstrumentsOf(nullptr, memo);
}

void AllowedSecuritiesGridExit(TStringGrid& grid, TMemo& memo, bool& changed, TDEClientCompositeItem* entry,
                               TFastDEClientGeneral& general, TFastDEClientComisScale& scale, bool useCommissionScale,
                               TAllowedSecurityList& list, int kind)
{
    if (!changed)
        return;
    changed = false;
    // The record is found before the call sorts the list. The next line looks up the current row
    // afresh, since the record may by then stand on another row.
    StoreAllowedSecurity(general, scale, CurrentSecurity(grid, list), entry, grid, list, useCommissionScale, kind);
    ShowInstrumentsOf(CurrentSecurity(grid, list), memo);
}

// --------------------------------------------------------- adding, deleting

int AddSecurityToGridList(TAllowedSecurityList& list, TStringGrid& grid, TMemo& memo, TRadioGroup* radio,
                          bool askSecurity, bool newClass, bool repeatsAllowed)
{
    // The code comes from one of three dialogs: a typed security, a class picked from those known,
    // or a new class name or the value for all. A refused last dialog clears the code, and a blank
    // code from any of them ends the call with 0 and the list untouched.
    AnsiString code;
    if (askSecurity)
        InputClassOrSecurityCode(Text(TextId::FramesAddingNewElement), Text(TextId::FramesNewSecurityPrompt), "", code);
    else if (!newClass)
        code = SelectClassCode();
    else if (!InputNewClassCodeOrAll(code))
        code.clear();
    code = Trim(code);
    if (code.empty())
        return 0;
    // Repeats are looked for in the grid's cells without regard to case, so "abc" finds "ABC". The
    // existing row is selected in place of adding a second one.
    if (!repeatsAllowed)
    {
        for (int row = 1; row < grid.RowCount(); ++row)
        {
            if (SameText(grid.Cells(0, row), code))
            {
                SelectRow(grid, row);
                return 0;
            }
        }
    }
    auto* record = new TAllowedSecurity();
    // Only the first 20 characters are kept: a code of 23 loses its last three.
    record->classCode = code.substr(0, 20);
    // ClassesWithSecuritiesSelectRow shows side 1 as item 0 of its second radio.
    record->side = 1;
    AddRecord(list, record);
    // The new record is followed by pointer, since the sort may place it anywhere in the list.
    ResortSecurityGrid(grid, list, record);
    if (radio != nullptr)
    {
        radio->SetEnabled(true);
        radio->SetItemIndex(1);
    }
    // The memo is opened after the resort, because selecting the new row can itself change the
    // memo. It must also be enabled before it is asked for focus, as a disabled control can't take
    // it.
    memo.SetEnabled(true);
    memo.Lines().Clear();
    if (memo.CanFocus())
        memo.SetFocus();
    return 1;
}

int DeleteGridListItem(TAllowedSecurityList& list, TStringGrid& grid, TWinControl* deleteButton, THeldValues* held)
{
    const int row = grid.Row();
    // Tested before the question, so the person is not asked about a title row or a row without a
    // record.
    if (RecordOfRow(list, row) == nullptr || !DataRowCurrent(grid))
        return 0;
    if (ConfirmYesNo(Text(TextId::FramesDeleteElement)) != IDYES)
        return 0;
    // Must come before the erase, which destroys the record. Once forgotten, the same code added
    // again is checked as new: its class has to exist and its list can't be empty.
    if (held != nullptr)
        ForgetSecurityRow(*held, *list[static_cast<std::size_t>(row - 1)]);
    list.erase(list.begin() + (row - 1));
    // Deleting leaves the others in order, so the grid is rewritten without a sort. The new
    // selection is worked out from the old row number.
    WriteSecurityRows(grid, list);
    SelectRow(grid, RowAfterDeletion(row, static_cast<int>(list.size())));
    FocusVisit(grid, deleteButton);
    return 1;
}

namespace
{

// Returns null if the code is blank, with nothing added. A repeated security is let through here,
// because the same one may stand again with another side or term; the checks compare those later.
// The code is cut to 12 characters.
TSecuritySideTermAndClassCodes* AddSideTermRecord(TSideTermList& list, TStringGrid& grid)
{
    AnsiString code;
    InputClassOrSecurityCode(Text(TextId::FramesAddingNewElement), Text(TextId::FramesNewSecurityPrompt), "", code);
    code = Trim(code);
    if (code.empty())
        return nullptr;
    auto* record = new TSecuritySideTermAndClassCodes();
    record->security = code.substr(0, 12);
    // The two starting values match the emptied controls: side ' ' is radio item 0, and term -1 is
    // an empty edit.
    record->side = ' ';
    record->term = -1;
    AddRecord(list, record);
    ResortSideTermGrid(grid, list, record);
    return record;
}

// Puts the controls in the state of a record just added: a list of codes still to be typed, and
// side item 0. It runs after the grid has selected the new row, so nothing from the row before
// stays on show.
void OpenNewRecord(TRadioGroup& listRadio, TMemo& memo, TRadioGroup& sideRadio)
{
    listRadio.SetEnabled(true);
    listRadio.SetItemIndex(1);
    memo.SetEnabled(true);
    memo.Lines().Clear();
    sideRadio.SetEnabled(true);
    sideRadio.SetItemIndex(0);
    if (memo.CanFocus())
        memo.SetFocus();
}

bool DeleteSideTermRecord(TSideTermList& list, TClassesMemoFrame& frame)
{
    TStringGrid& grid = *frame.strGrdClasses;
    const int row = grid.Row();
    if (RecordOfRow(list, row) == nullptr || !DataRowCurrent(grid))
        return false;
    if (ConfirmYesNo(Text(TextId::FramesDeleteItem)) != IDYES)
        return false;
    list.erase(list.begin() + (row - 1));
    // Following no record makes the fill select row 1; the next line then moves to the neighbour
    // of the deleted row.
    FillInstrumentsGrid(grid, list, nullptr);
    SelectRow(grid, RowAfterDeletion(row, static_cast<int>(list.size())));
    FocusVisit(grid, frame.bBtnClassDel);
    return true;
}

} // namespace

// A cancelled code leaves the controls as they were. Otherwise the term is emptied too, which is
// how the new record's -1 is shown.
bool ClassesSideTermAdd(TSideTermList& list, TfrmClassesSideTermWithAllSecurs& frame)
{
    if (AddSideTermRecord(list, *frame.strGrdClasses) == nullptr)
        return false;
    OpenNewRecord(*frame.rGrpSecType, *frame.memSecurs, *frame.rGrpSide);
    frame.edtTerm->SetEnabled(true);
    frame.edtTerm->SetText("");
    return true;
}

int ClassesWithAllSecursAdd(TSideTermList& list, TStringGrid& grid, TMemo& memo, TRadioGroup& listRadio,
                            TRadioGroup& sideRadio)
{
    if (AddSideTermRecord(list, grid) == nullptr)
        return 0;
    OpenNewRecord(listRadio, memo, sideRadio);
    return 1;
}

bool ClassesSideTermDelete(TSideTermList& list, TfrmClassesSideTermWithAllSecurs& frame)
{
    return DeleteSideTermRecord(list, frame);
}

bool ClassesWithAllSecursDelete(TSideTermList& list, TClassesMemoFrame& frame)
{
    return DeleteSideTermRecord(list, frame);
}

// -------------------------------------------- entering rows and storing

namespace
{

// The shape the three row-entering routines share; show the record of the
// current row, empty the controls beside the memo, or disable them.
template <class Show, class Refill, class Disable>
void EnterRow(TClassesMemoFrame& frame, int row, bool maySelect, bool& changed, Refill refill, Show show,
              Disable disable, bool refillWithoutDataRow)
{
    TStringGrid& grid = *frame.strGrdClasses;
    TMemo& memo = *frame.memSecurs;
    if (changed)
    {
        // Cleared before the refill, which selects cells and could lead back here with the flag
        // still set.
        changed = false;
        if (!DataRowCurrent(grid) && !refillWithoutDataRow)
        {
            memo.Lines().Clear();
            return;
        }
        refill(row);
        // Enabled before the record is shown and not after, because showing a list equal to kAll
        // disables the memo again.
        memo.SetEnabled(true);
        memo.Lines().Clear();
        // Asked again because the refill can leave the grid without a current data row. The
        // controls then go off, with the radio resting on item 1.
        if (!DataRowCurrent(grid))
        {
            memo.SetEnabled(false);
            if (frame.rGrpSecType != nullptr)
            {
                frame.rGrpSecType->SetItemIndex(1);
                frame.rGrpSecType->SetEnabled(false);
            }
            disable();
            return;
        }
        // Shows the row where the refill left the selection. If row 4 was entered and its record
        // sorted to row 2, row 2 is the one to show.
        show(grid.Row());
        return;
    }
    // Without a refill the row argument counts, since the grid may still stand on the row being
    // left.
    const bool dataRow = row >= 1 && row < grid.RowCount() && grid.RowCount() > 1;
    if (maySelect && dataRow)
        show(row);
    else
    {
        memo.Lines().Clear();
        disable();
    }
    // Comes last because showing a record may have enabled the controls, and a read-only frame has
    // to have them disabled again.
    EnableForRow(frame, maySelect, dataRow);
}

} // namespace

void ClassesWithSecuritiesSelectRow(TClassesMemoFrame& frame, TAllowedSecurityList& list, int row, bool maySelect,
                                    bool& changed, TRadioGroup* secondRadio)
{
    TStringGrid& grid = *frame.strGrdClasses;
    EnterRow(
        frame, row, maySelect, changed,
        [&](int entered)
        {
            if (!DataRowCurrent(grid))
            {
                frame.memSecurs->Lines().Clear();
                return;
            }
            // The entered record is looked up before the sort and followed through it, so the
            // person ends on the record they chose even if its row changes.
            ResortSecurityGrid(grid, list, RecordOfRow(list, entered));
        },
        [&](int shown)
        {
            const TAllowedSecurity* record = RecordOfRow(list, shown);
            if (record == nullptr)
                return;
            ShowListInMemo(record->list, frame);
            if (secondRadio != nullptr)
            {
                secondRadio->SetEnabled(true);
                // Side 1 is item 0; any other side is item 1.
                secondRadio->SetItemIndex(record->side == 1 ? 0 : 1);
            }
        },
        [&]
        {
            if (secondRadio != nullptr)
                secondRadio->SetEnabled(false);
        },
        false);
}

namespace
{

// The side (and, where the frame has one, the term) of the entered row
// shown beside its instruments; both off without a row.
void SideTermSelectRow(TClassesMemoFrame& frame, TSideTermList& list, int row, bool maySelect, bool& changed,
                       TRadioGroup& sideRadio, TEdit* term)
{
    TStringGrid& grid = *frame.strGrdClasses;
    // The refill here only rewrites the rows. A side and term list is sorted when a record is
    // added or when a check settles a change, not when a row is entered.
    EnterRow(
        frame, row, maySelect, changed,
        [&](int entered) { FillInstrumentsGrid(grid, list, RecordOfRow(list, entered)); },
        [&](int shown)
        {
            const TSecuritySideTermAndClassCodes* record = RecordOfRow(list, shown);
            if (record == nullptr)
                return;
            ShowListInMemo(record->classes, frame);
            SetSideRadio(sideRadio, record->side);
            // A frame without a term edit passes null, and its records keep their term unseen.
            if (term != nullptr)
                ShowTerm(*term, record->term);
        },
        [&]
        {
            sideRadio.SetEnabled(false);
            if (term != nullptr)
            {
                term->SetText("");
                term->SetEnabled(false);
            }
        },
        false);
}

} // namespace

void ClassesSideTermSelectRow(TfrmClassesSideTermWithAllSecurs& frame, TSideTermList& list, int row, bool maySelect,
                              bool& changed)
{
    SideTermSelectRow(frame, list, row, maySelect, changed, *frame.rGrpSide, frame.edtTerm);
}

void ClassesWithAllSecursSelectRow(TClassesMemoFrame& frame, TSideTermList& list, int row, bool maySelect,
                                   bool& changed, TRadioGroup& sideRadio)
{
    SideTermSelectRow(frame, list, row, maySelect, changed, sideRadio, nullptr);
}

// Item 0 discards the memo's text, so a switch back to item 1 opens an empty memo. With no item
// chosen (-1) the memo is left as it is.
void RadioMemoEnable(TRadioGroup& radio, TMemo& memo)
{
    if (radio.ItemIndex() == 0)
    {
        memo.Lines().Clear();
        memo.SetEnabled(false);
    }
    else if (radio.ItemIndex() == 1)
        memo.SetEnabled(true);
}

void ClassesWithSecuritiesRadioClick(TClassesMemoFrame& frame, bool& changed)
{
    if (!DataRowCurrent(*frame.strGrdClasses) || frame.rGrpSecType == nullptr)
        return;
    // The click only marks the change and adjusts the memo. The record is written by the store
    // routines, and the flag makes the next row entry or check refill the grid.
    changed = true;
    RadioMemoEnable(*frame.rGrpSecType, *frame.memSecurs);
}

void ClassesSideTermRadioClick(TfrmClassesSideTermWithAllSecurs& frame, bool& changed)
{
    ClassesWithSecuritiesRadioClick(frame, changed);
}

// The text is both input and result. On item 1 it is rewritten only if the memo no longer shows
// it, so an untouched list keeps its exact spelling. Item 0 gives kAll, and no chosen item gives
// an empty text.
void RadioMemoToList(AnsiString& text, const TRadioGroup& radio, const TMemo& memo)
{
    if (radio.ItemIndex() == 0)
        text = kAll;
    else if (radio.ItemIndex() != 1)
        text.clear();
    else if (!ShowsHeldList(memo, text))
        text = NormalizeSortedList(memo.Text(), true);
}

// Tells whether the controls still show what the record holds. The radio is compared first: a
// record of codes with the radio on item 0 is a difference, and kAll with item 0 is a match
// without a look at the memo, which is empty then. With no visible radio the memo alone decides.
bool ShowsRecordList(const TClassesMemoFrame& frame, const TAllowedSecurity& record)
{
    const TRadioGroup* radio = frame.rGrpSecType;
    if (radio != nullptr && radio->Visible())
    {
        const bool all = NormalizeList(record.list, false) == kAll;
        if (radio->ItemIndex() != (all ? 0 : 1))
            return false;
        if (all)
            return true;
    }
    return ShowsHeldList(*frame.memSecurs, record.list);
}

void ClassesWithSecuritiesStoreRow(TClassesMemoFrame& frame, bool store, TAllowedSecurityList& list)
{
    // The record is that of the grid's current row, so the store has to run before the selection
    // moves on.
    TAllowedSecurity* record = RecordOfRow(list, frame.strGrdClasses->Row());
    // A row the person only passed through keeps its list as read.
    if (!store || record == nullptr || !DataRowCurrent(*frame.strGrdClasses) || ShowsRecordList(frame, *record))
        return;
    // The list as the memo shows it once stored: its codes sorted, each
    // once, joined as the file writes lists.
    if (frame.rGrpSecType != nullptr && frame.rGrpSecType->ItemIndex() == 0)
        record->list = kAll;
    else
        TakeShownList(*frame.memSecurs, record->list);
}

namespace
{

// Stores the radio's choice alone: item 0 writes kAll, any other item empties the classes. Codes
// in the memo are not read here, so they have to be stored after this call.
void StoreSideTermRadio(TClassesMemoFrame& frame, bool store, TSideTermList& list)
{
    TSecuritySideTermAndClassCodes* record = RecordOfRow(list, frame.strGrdClasses->Row());
    if (!store || record == nullptr || frame.rGrpSecType == nullptr || !DataRowCurrent(*frame.strGrdClasses))
        return;
    record->classes = frame.rGrpSecType->ItemIndex() == 0 ? AnsiString(kAll) : AnsiString();
}

} // namespace

void ClassesSideTermStoreRadio(TClassesMemoFrame& frame, bool store, TSideTermList& list)
{
    StoreSideTermRadio(frame, store, list);
}

void ClassesWithAllSecursStoreRadio(TClassesMemoFrame& frame, bool store, TSideTermList& list)
{
    StoreSideTermRadio(frame, store, list);
}

void ShowRowInstruments(int row, TMemo& memo, const TAllowedSecurityList& list)
{
    // The title row, or no row, has no instruments to show.
    if (row < 1)
    {
        memo.Lines().Clear();
        memo.SetEnabled(false);
        return;
    }
    memo.SetEnabled(true);
    if (const TAllowedSecurity* record = RecordOfRow(list, row))
        memo.SetText(NormalizeList(record->list, true));
}

// ----------------------------------------------------------------- checks

namespace
{

// A changed record first goes back into its sorted place, and its list is
// shown again.
void SettleChangedSecurities(TClassesMemoFrame& frame, TAllowedSecurityList& list, bool& changed)
{
    if (!changed)
        return;
    changed = false;
    TStringGrid& grid = *frame.strGrdClasses;
    // Following null means the record of the current row. The sort may move it, so the record is
    // read again from the new current row below.
    ResortSecurityGrid(grid, list, nullptr);
    TMemo& memo = *frame.memSecurs;
    memo.Lines().Clear();
    const TAllowedSecurity* record = RecordOfRow(list, grid.Row());
    memo.SetEnabled(record != nullptr);
    // For kAll the memo stays empty, as in ShowListInMemo.
    if (record != nullptr && NormalizeList(record->list, false) != kAll)
        memo.SetText(NormalizeSortedList(record->list, true));
}

void SettleChangedSideTerms(TClassesMemoFrame& frame, TSideTermList& list, bool& changed)
{
    if (!changed)
        return;
    changed = false;
    TStringGrid& grid = *frame.strGrdClasses;
    // Taken before the sort and used after it: the pointer still names the same record, while its
    // row may have changed.
    const TSecuritySideTermAndClassCodes* current = RecordOfRow(list, grid.Row());
    ResortSideTermGrid(grid, list, current);
    TMemo& memo = *frame.memSecurs;
    memo.Lines().Clear();
    memo.SetEnabled(current != nullptr);
    if (current != nullptr && NormalizeList(current->classes, false) != kAll)
        memo.SetText(NormalizeSortedList(current->classes, true));
}

} // namespace

// Notes two things for each record: its code, which lets a class that is not known pass the check,
// and the code with its list, which lets an empty list pass. It has to be taken while the list is
// as read, since a record noted after an edit would be excused as well.
THeldValues HeldSecurities(const TAllowedSecurityList& list)
{
    THeldValues held;
    for (const auto& record : list)
    {
        held.Hold(record->classCode);
        held.Hold(HeldRow({record->classCode, record->list}));
    }
    return held;
}

// Both notes go together; with only one dropped, a record added later under the same code would
// still be excused from one of the checks.
void ForgetSecurityRow(THeldValues& held, const TAllowedSecurity& record)
{
    held.ForgetValue(record.classCode);
    held.ForgetRow(record.classCode);
}

// Runs the checks in turn and stops at the first failure: unknown class, repeated code, empty
// list. Changes are settled first because a failure at item i is reported at row i + 1, which
// holds only while grid and list are in the same order.
bool ClassesWithSecuritiesCheck(TClassesMemoFrame& frame, TAllowedSecurityList& list, bool& changed, TTreeView* tree,
                                bool rowsAreSecurities, int nodeIndex, const THeldValues& held)
{
    SettleChangedSecurities(frame, list, changed);
    TStringGrid& grid = *frame.strGrdClasses;
    // Rows that are securities skip this test, as their codes are not class codes. A class that is
    // not known passes if it was already held.
    if (!rowsAreSecurities)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            if (!ClassExists(list[i]->classCode) && !held.Holds(list[i]->classCode))
            {
                SelectTreeNodeAt(tree, nodeIndex);
                return FailAtRow(grid, static_cast<int>(i) + 1,
                                 WithArgument(TextId::FramesClassUnknown, list[i]->classCode));
            }
        }
    }
    const int repeated = FindDuplicateInGridColumn(grid, 0);
    if (repeated >= 1)
    {
        // The tree node is selected before the row, since FailAtRow focuses the grid only if it
        // can take focus at that moment.
        SelectTreeNodeAt(tree, nodeIndex);
        return FailAtRow(grid, repeated, Text(TextId::DuplicateValue) + grid.Cells(0, repeated));
    }
    // An empty list the file gave stays as read.
    int empty = -1;
    // The condition on empty ends the loop at the first hit, so the topmost record is reported. An
    // empty list is excused only with the same code it was held under: after the code is changed,
    // it fails.
    for (std::size_t i = 0; empty < 0 && i < list.size(); ++i)
        if (Trim(list[i]->list).empty() && !held.Holds(HeldRow({list[i]->classCode, list[i]->list})))
            empty = static_cast<int>(i);
    if (empty >= 0)
    {
        SelectTreeNodeAt(tree, nodeIndex);
        return FailAtRow(
            grid, empty + 1,
            WithArgument(rowsAreSecurities ? TextId::FramesSecurityEmptyClasses : TextId::FramesClassEmptySecurities,
                         list[static_cast<std::size_t>(empty)]->classCode));
    }
    return true;
}

bool ClassesWithSecuritiesCheckSecurities(TClassesMemoFrame& frame, TAllowedSecurityList& list, bool& changed)
{
    SettleChangedSecurities(frame, list, changed);
    TStringGrid& grid = *frame.strGrdClasses;
    // Code and side together make the key, so one code may stand twice with different sides. There
    // are no held values here: an empty list fails even if it was read that way.
    const int repeated = FindRepeatedRecord(list, [](const TAllowedSecurity& a, const TAllowedSecurity& b)
                                            { return a.classCode == b.classCode && a.side == b.side; });
    if (repeated >= 0)
        return FailAtRow(grid, repeated + 1,
                         Text(TextId::DuplicateValue) + list[static_cast<std::size_t>(repeated)]->classCode);
    const int empty = FindEmptyList(list, [](const TAllowedSecurity& r) { return r.list; });
    if (empty >= 0)
        return FailAtRow(
            grid, empty + 1,
            WithArgument(TextId::FramesClassEmptySecurities, list[static_cast<std::size_t>(empty)]->classCode));
    return true;
}

namespace
{

// The caller's same decides what counts as a repetition, and everything else is shared. Changes
// are settled first, so that the index found in the list gives the right grid row.
template <class Same>
bool CheckSideTerms(TClassesMemoFrame& frame, TSideTermList& list, bool& changed, Same same, TextId emptyText)
{
    SettleChangedSideTerms(frame, list, changed);
    TStringGrid& grid = *frame.strGrdClasses;
    const int repeated = FindRepeatedRecord(list, same);
    if (repeated >= 0)
        return FailAtRow(grid, repeated + 1,
                         Text(TextId::DuplicateValue) + list[static_cast<std::size_t>(repeated)]->security);
    const int empty = FindEmptyList(list, [](const TSecuritySideTermAndClassCodes& r) { return r.classes; });
    if (empty >= 0)
        return FailAtRow(grid, empty + 1, WithArgument(emptyText, list[static_cast<std::size_t>(empty)]->security));
    return true;
}

} // namespace

bool ClassesSideTermCheck(TClassesMemoFrame& frame, TSideTermList& list, bool& changed)
{
    // The term is part of the key: one security on side 'B' with terms 5 and 10 passes, two
    // records with term 5 fail.
    return CheckSideTerms(
        frame, list, changed,
        [](const TSecuritySideTermAndClassCodes& a, const TSecuritySideTermAndClassCodes& b)
        { return a.security == b.security && a.side == b.side && a.term == b.term; },
        TextId::FramesInstrumentEmptyClasses);
}

bool ClassesWithAllSecursCheck(TClassesMemoFrame& frame, TRadioGroup&, TSideTermList& list, bool& changed)
{
    // The term is left out of the key, so two records of one security and side are a repetition
    // even if their terms differ.
    return CheckSideTerms(
        frame, list, changed,
        [](const TSecuritySideTermAndClassCodes& a, const TSecuritySideTermAndClassCodes& b)
        { return a.security == b.security && a.side == b.side; },
        TextId::FramesInstrumentNoClasses);
}

} // namespace scrivel
