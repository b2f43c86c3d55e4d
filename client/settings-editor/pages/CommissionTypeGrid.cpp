/*
 * Shows commission rates and settlement tags in string grids and reads the rates back with checks.
 * Each rate row carries two hidden things besides its text: the index of its type in the object
 * slot of column 1, and a mark naming the rate it shows. Storing uses the mark to keep untouched
 * rows exactly as they were and the index to find the type of the others. The new list replaces
 * the old one after all rows have passed. The tag routines change list, grid and memo together and
 * report it through the caller's changed flag.
 */
#include "pages/CommissionTypeGrid.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "dialogs/Dialogs.h"
#include "frames/FrameSetHelpers.h"
#include "grids/GridUtils.h"
#include "frames/PanelChecks.h"
#include "model/ClassCommissions.h"
#include "pages/PageGrids.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "text/DealerEditorUtils.h"
#include "grids/GridEditing.h"
#include "frames/RowAdders.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// A negative value means "not set" and gives an empty cell: -1 shows nothing, 0 shows 0. The small
// margin keeps a zero with a rounding error, such as -1e-14, from being blanked.
AnsiString ValueText(double value)
{
    return value > -1e-13 ? AnsiString(FloatToStr(value)) : AnsiString();
}

// The slot holds a plain number dressed as a pointer; it must never be dereferenced or freed.
int TypeIndex(const TStringGrid& grid, int row)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(grid.Objects(1, row)));
}

// Without an editor window the groups cannot be asked, so a code that is not a class counts as
// unknown.
bool KnownClassOrGroup(const AnsiString& code)
{
    if (ClassExists(code))
        return true;
    TformDealerEdit* window = TformDealerEdit::Instance();
    return window != nullptr && window->GroupOfInstrumentsExists(code);
}

// The tab comes first, since a grid on a hidden page cannot take the focus.
void ShowFault(TStringGrid& grid, TTabSheet* sheet, int col, int row)
{
    if (sheet != nullptr && sheet->PageControl() != nullptr)
        sheet->PageControl()->SetActivePage(sheet);
    FocusGridCell(grid, col, row);
}

} // namespace

void SetComisTypeGridTitles(TStringGrid& grid, int kind)
{
    grid.SetCells(0, 0, Text(TextId::BoardComisTitleClassGroup));
    grid.SetCells(1, 0, Text(TextId::ComisTypeTitleType));
    grid.SetCells(2, 0, Text(kind == 2 ? TextId::ComisTypeTitleVolumeRate : TextId::FramesTitleAmount));
    grid.SetCells(3, 0, Text(kind == 2 ? TextId::ComisTypeTitleInstructionRate : TextId::ComisTypeTitleAmount2));
}

namespace
{

// The four cells a rate's row shows, and its type's index.
std::vector<AnsiString> RateCells(const TClassCommissionRate& rate, int kind, int& index)
{
    AnsiString display;
    CommissionTypeIndex(rate.type, index, kind, display);
    // For kind 2 the columns hold the volume rate, then the instruction rate. TRADE_MAX with value
    // 5 and value2 2 therefore shows 2 in column 2 and 5 in column 3. StoreComisTypeGrid undoes
    // this swap, so the two must be changed together.
    if (kind == 2 && rate.type == "TRADE_MAX")
        return {rate.classCode, display, ValueText(rate.value2), ValueText(rate.value)};
    if (kind == 2 && rate.type == "TRADE")
        return {rate.classCode, display, "", ValueText(rate.value)};
    return {rate.classCode, display, ValueText(rate.value), ValueText(rate.value2)};
}

} // namespace

void FillComisTypeGrid(TStringGrid& grid, const TOwnedList<TClassCommissionRate>& list, int kind)
{
    PrepareGridRows(grid, static_cast<int>(list.size()));
    SetComisTypeGridTitles(grid, kind);
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const int row = static_cast<int>(i) + 1;
        int index = 0;
        const std::vector<AnsiString> cells = RateCells(*list[i], kind, index);
        for (int col = 0; col < 4; ++col)
            grid.SetCells(col, row, cells[static_cast<std::size_t>(col)]);
        grid.SetObjects(1, row, reinterpret_cast<TObject*>(static_cast<std::intptr_t>(index)));
        // The mark is the address of the list's own item, so it is good only while that item
        // lives.
        MarkGridRow(grid, row, list[i].get());
    }
}

bool StoreComisTypeGrid(TStringGrid& grid, TTabSheet* sheet, TOwnedList<TClassCommissionRate>& list, int kind)
{
    struct TagGuard
    {
        // The destructor lowers the tag on every return path, to 0 and not to its earlier value.
        TStringGrid& grid;
        explicit TagGuard(TStringGrid& g) : grid(g) { grid.SetTag(1); }
        ~TagGuard() { grid.SetTag(0); }
    } guard(grid);
    // The rates as the settings hold them, each by the row that shows it (the
    // row's mark): a row that still shows its own (a rate the file gave not
    // set among them) keeps it.
    THeldValues heldRows;
    for (const auto& rate : list)
    {
        int index = 0;
        heldRows.HoldOf(rate.get(), HeldGridRow(RateCells(*rate, kind, index)));
    }
    const TKeptRows kept(grid, heldRows);
    // False for a grid without a title row or without rows below it; the loops are then skipped
    // and the list ends up empty.
    const bool rows = grid.FixedRows() > 0 && grid.RowCount() > 1;
    if (rows && !CheckGridPercentColumn(grid, 2, 1e50, -1e50))
    {
        ShowFault(grid, sheet, 2, grid.Row());
        return false;
    }
    TOwnedList<TClassCommissionRate> read;
    for (int r = 1; rows && r < grid.RowCount(); ++r)
    {
        AnsiString code = Trim(grid.Cells(0, r));
        if (code.empty())
            continue;
        if (TKeptRows::Kept(grid, r))
        {
            // Copied, not moved: the old list still owns the original, and a later row may yet be
            // refused. This comes before the class check, so an untouched row passes even if its
            // class is no longer known.
            read.push_back(std::make_unique<TClassCommissionRate>(
                *static_cast<const TClassCommissionRate*>(GridRowMark(grid, r))));
            continue;
        }
        // Twelve characters are left in the end, and the lookup uses this shortened code.
        code = code.substr(0, 20).substr(0, 12);
        if (!KnownClassOrGroup(code))
        {
            ShowMessage(WithArgument(Text(TextId::FramesUnknownClassOrGroup), grid.Cells(0, r)));
            ShowFault(grid, sheet, 1, r);
            return false;
        }
        auto rate = std::make_unique<TClassCommissionRate>();
        rate->classCode = code;
        // The type comes from the stored index, not from the text displayed in the cell.
        CommissionTypeName(TypeIndex(grid, r), kind, rate->type);
        // Which columns hold which value, by kind and type.
        int first = 2;
        int second = -1;
        // When second stays -1, column 3 is not read and value2 keeps the value a new rate starts
        // with.
        if (kind == 1 && IsTwoValueCommissionType(rate->type))
            second = 3;
        else if (kind == 2 && rate->type == "TRADE_MAX")
        {
            first = 3;
            second = 2;
        }
        else if (kind == 2 && rate->type == "TRADE")
            first = 3;
        for (const int col : {first, second})
        {
            if (col < 0)
                continue;
            double value = -1;
            if (!ParseNumber(grid.Cells(col, r), value))
            {
                // While the option tree has the focus the message is held back, but the store
                // still fails and the cell is still shown.
                if (TformDealerEdit* window = TformDealerEdit::Instance();
                    window == nullptr || window->treeOptions == nullptr || !window->treeOptions->Focused())
                    ShowMessage(Text(TextId::BadPercent) + grid.Cells(1, r));
                ShowFault(grid, sheet, col, r);
                return false;
            }
            (col == first ? rate->value : rate->value2) = value;
        }
        read.push_back(std::move(rate));
    }
    if (rows)
    {
        // Checked on the grid after the loop, so kept rows are compared with the edited ones too.
        const int repeated = FindDuplicateInGridColumn(grid, 0);
        if (repeated > 0)
        {
            ShowMessage(Text(TextId::PageDuplicateValue) + grid.Cells(0, repeated));
            ShowFault(grid, sheet, 0, repeated);
            return false;
        }
    }
    // Each row now carries the rate taken from it, so that the marks never
    // name a rate the list let go.
    for (int r = 1, taken = 0; rows && r < grid.RowCount(); ++r)
        MarkGridRow(grid, r, Trim(grid.Cells(0, r)).empty() ? nullptr : read[static_cast<std::size_t>(taken++)].get());
    // Must follow the marking loop, which pairs grid rows with rates by position. Sorting and
    // moving shift only the owning pointers, so the marks stay valid. The grid itself keeps the
    // order in which the user sees it.
    std::stable_sort(read.begin(), read.end(),
                     [](const auto& a, const auto& b)
                     { return a->classCode != b->classCode ? a->classCode < b->classCode : a->type < b->type; });
    list = std::move(read);
    if (sheet != nullptr && sheet->PageControl() != nullptr)
        sheet->PageControl()->SetActivePage(sheet);
    return true;
}

void FillTagRows(TStringGrid& grid, const TOwnedList<TCodeList>& list)
{
    PrepareGridRows(grid, static_cast<int>(list.size()));
    grid.SetCells(0, 0, Text(list.empty() ? TextId::ComisTypeNoTags : TextId::TitleTags));
    for (std::size_t i = 0; i < list.size(); ++i)
        grid.SetCells(0, static_cast<int>(i) + 1, list[i]->code);
}

bool AddSettleTag(TOwnedList<TCodeList>& list, TStringGrid& grid, bool refill, int maxLength, bool& changed,
                  TMemo& memo)
{
    // The tag starts empty, so a prompt that leaves it so ends in InsertSettleTag returning false
    // with nothing changed.
    AnsiString tag;
    InputSettleTag(Text(TextId::FramesAddingNewElement), Text(TextId::OthersNewSettleTagPrompt), "", tag);
    return InsertSettleTag(tag, list, grid, refill, maxLength, changed, memo);
}

bool InsertSettleTag(const AnsiString& asked, TOwnedList<TCodeList>& list, TStringGrid& grid, bool refill,
                     int maxLength, bool& changed, TMemo& memo)
{
    AnsiString tag = Trim(asked);
    if (tag.empty())
        return false;
    // A maxLength of 0 or less means no limit.
    if (maxLength > 0 && static_cast<int>(tag.size()) > maxLength)
        tag = tag.substr(0, static_cast<std::size_t>(maxLength));
    auto record = std::make_unique<TCodeList>();
    record->code = tag;
    // The address is the way to find the item again after sorting has moved it.
    const TCodeList* added = record.get();
    list.push_back(std::move(record));
    // The new tag was appended last and the sort is stable, so it lands behind an existing equal
    // code.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->code < b->code; });
    if (refill)
        FillTagRows(grid, list);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == added)
            grid.FocusCell(0, static_cast<int>(i) + 1);
    // A new tag has no classes yet, so the memo is emptied and focused for the user to type them.
    memo.SetEnabled(true);
    memo.Lines().Clear();
    if (memo.CanFocus())
        memo.SetFocus();
    changed = true;
    return true;
}

bool DeleteSettleTag(TOwnedList<TCodeList>& list, TStringGrid& grid, bool& changed, TWinControl* deleteButton)
{
    const int row = grid.Row();
    if (grid.FixedRows() < 1 || row < 1 || row - 1 >= static_cast<int>(list.size()))
        return false;
    if (ConfirmYesNo(Text(TextId::OthersDeleteSettleTag)) != IDYES)
        return false;
    // Closed before the rows shift, so the open editor does not end up over another tag.
    grid.SetEditorMode(false);
    list.erase(list.begin() + (row - 1));
    FillTagRows(grid, list);
    // The row above the deleted one is selected, or the first: deleting row 5 selects row 4,
    // deleting row 1 or 2 selects row 1.
    if (!list.empty())
        grid.FocusCell(0, row <= 2 ? 1 : row - 1);
    if (deleteButton != nullptr && deleteButton->CanFocus())
        deleteButton->SetFocus();
    if (grid.CanFocus())
        grid.SetFocus();
    changed = true;
    return true;
}

void AddComisTypeRow(vcl::TStringGrid& grid, vcl::TComboBox& types,
                     const TOwnedList<TDEGroupsOfInstrumentsItem>& groups)
{
    // A bad number already in the grid has to be put right before another row is added.
    if (HasDataRows(grid) && !CheckGridPercentColumn(grid, 2, 1e50, -1e50))
        return;
    const AnsiString code = Trim(AskClassOrGroup(groups));
    if (code.empty())
        return;
    // No return lies between raising and lowering the tag; an exit added here would have to lower
    // it as well.
    grid.SetTag(1);
    AddClassCommissionRow(grid, code, types);
    SetComisTypeGridTitles(grid, 1);
    grid.SetTag(0);
}

} // namespace scrivel
