/*
 * Runs two editable grids that tie currency codes to lists of classes, and each saves in its own
 * way. The first treats its grid as a draft: Refill copies the bound list in, and ApplyGrid checks
 * the rows and then replaces the list in one step. The second writes through: strGridSetEditText
 * finds the record by its row number, so grid rows and record_->items must keep the same order,
 * and Refill follows an insertion or deletion. Both edit nothing until SetDataAndRefill has bound
 * their data. Moves the code makes itself run inside WhileSelecting, so that they do not set off
 * the check of the row being left.
 */
#include "frames/commission/CommissionCurrencyFrames.h"

#include <algorithm>
#include <set>

#include "dialogs/Dialogs.h"
#include "frames/FrameSetHelpers.h"
#include "frames/PanelChecks.h"
#include "grids/GridEditing.h"
#include "grids/GridUtils.h"
#include "grids/OptionControls.h"
#include "model/ListOrderings.h"
#include "model/SectionRules.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "text/KeyChars.h"
#include "text/TextUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// The second replacement runs over the result of the first. When no second text is given, a %2 in
// the message disappears.
AnsiString Arg(TextId id, const AnsiString& first, const AnsiString& second = "")
{
    return StringReplace(StringReplace(Text(id), "%1", first, rfReplaceAll), "%2", second, rfReplaceAll);
}

// The entries of a class cell: cut at commas and line breaks, every blank
// removed, empty entries dropped.
void CellEntries(const AnsiString& cell, TStringList& entries)
{
    entries.Clear();
    AnsiString entry;
    auto flush = [&]
    {
        if (!entry.empty())
            entries.Add(entry);
        entry.clear();
    };
    // For example, "AB, C D" followed by a line break and "E" gives AB, CD and E: a blank inside
    // an entry joins its parts, it does not split them.
    for (char c : cell)
    {
        if (c == ',' || c == '\r' || c == '\n')
            flush();
        else if (c != ' ' && c != '\t')
            entry += c;
    }
    // The last entry has no separator after it, so without this call it would be lost.
    flush();
}

// The two texts are built differently: the one for classes or groups has a placeholder for the
// entry, the one for classes alone gets it appended.
AnsiString UnknownEntryMessage(const AnsiString& entry, bool groupsAllowed)
{
    return groupsAllowed ? Arg(TextId::FramesUnknownClassOrGroup, entry)
                         : Text(TextId::FramesInvalidClassCode) + entry;
}

} // namespace

// ------------------------------------------------------ commission currency

#define FRAME_CLASS TfrmCommissionCurrency
#define FRAME_ROWS "frames/commission/CommissionCurrency.def"
#include "frames/FrameOutline.h"

TfrmCommissionCurrency::TfrmCommissionCurrency(TComponent* owner) : TGridFrame(owner)
{
    // Comes first: the lines below already use the controls through the frame's fields.
    LoadRows(this);
    BindControls(strGrdCommissionCurrency, bBtnCommissionCurrencyAdd, bBtnCommissionCurrencyDel,
                 {TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, 0, ""});
    strGrdCommissionCurrency->SetColWidths(1, 300);
}

void TfrmCommissionCurrency::SetInstanceCaption(const AnsiString& caption)
{
    lblCommissionCurrencyCaption->SetCaption(caption);
}

void TfrmCommissionCurrency::SetDataAndRefill(TOwnedList<TBoardTag>* list, bool groupsAllowed, bool allAllowed,
                                              TTreeNode* node)
{
    // The list and both flags are stored before BeginBinding decides whether to refill, so they
    // are current even when the grid is left as it is. ApplyGrid and the column title read the
    // flags later.
    list_ = list;
    GroupsAllowed = groupsAllowed;
    AllAllowed = allAllowed;
    if (BeginBinding(node))
        Refill();
}

void TfrmCommissionCurrency::Refill()
{
    TStringGrid& grid = *strGrdCommissionCurrency;
    const int count = list_ == nullptr ? 0 : static_cast<int>(list_->size());
    grid.SetEditorMode(false);
    // A grid must have more rows than fixed rows. The header is therefore released before the row
    // count may drop to 1, and fixed again below only when there is data.
    grid.SetFixedRows(0);
    grid.SetRowCount(count + 1);
    grid.SetCells(0, 0, Text(TextId::FramesTitleCurrency));
    grid.SetCells(1, 0, Text(GroupsAllowed ? TextId::FramesTitleClassesAndGroups : TextId::FramesTitleClassList));
    for (int i = 0; i < count; ++i)
    {
        grid.SetCells(0, i + 1, (*list_)[static_cast<std::size_t>(i)]->key);
        grid.SetCells(1, i + 1, (*list_)[static_cast<std::size_t>(i)]->value);
    }
    if (count > 0)
        grid.SetFixedRows(1);
    EnableEditing(list_ != nullptr);
    WhileSelecting([&] { grid.FocusCell(0, grid.Row()); });
}

// Builds a separate list and touches the bound one only after the last check, so any failure
// leaves the model as it was. With no list bound it returns true, which lets callers treat
// "nothing to check" as passed.
bool TfrmCommissionCurrency::ApplyGrid()
{
    if (list_ == nullptr)
        return true;
    TStringGrid& grid = *strGrdCommissionCurrency;
    TOwnedList<TBoardTag> built;
    TStringList seen;
    // Find works only on a sorted list. This one gathers the classes of the rows already passed.
    seen.SetSorted(true);
    seen.SetDuplicates(dupIgnore);
    auto fail = [&](const AnsiString& message, int col, int row)
    {
        ReportAtCell(message, col, row);
        return false;
    };
    // The currencies as the list holds them: a class list the file gave
    // (empty, or with a class the host does not know) stays as read.
    const THeldValues held = HeldTags(*list_);
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        const AnsiString cell = grid.Cells(1, row);
        const AnsiString upper = Trim(UpperCase(cell));
        // The word for all classes is accepted in any letter case and with blanks around it, and
        // skips the two class checks. It still goes through the entries below, so a second
        // currency with the same word fails as a repeated class.
        const bool all = AllAllowed && upper == kAll;
        if (!all)
        {
            // A cell of blanks counts as empty. A newly added currency has no held row to excuse
            // it, so it must get a class before the grid can pass.
            if (upper.empty() && !held.Holds(HeldRow({grid.Cells(0, row), cell})))
                return fail(Text(TextId::FramesNoClassList), 1, row);
            const AnsiString unknown = FindUnknownClass(cell, GroupsAllowed, held, grid.Cells(0, row));
            if (!unknown.empty())
                return fail(UnknownEntryMessage(unknown, GroupsAllowed), 1, row);
        }
        TStringList entries;
        CellEntries(cell, entries);
        TStringList rowClasses;
        // Sorted and without duplicates, so a class typed twice in one cell counts once and is no
        // error. Only a class shared between rows fails: with "A,B,A" in row 1 and "B" in row 2,
        // row 1 adds A and B to the seen classes and row 2 is reported for B.
        rowClasses.SetSorted(true);
        rowClasses.SetDuplicates(dupIgnore);
        for (int i = 0; i < entries.Count(); ++i)
            rowClasses.Add(entries.Strings(i));
        for (int i = 0; i < rowClasses.Count(); ++i)
        {
            int at = 0;
            if (seen.Find(rowClasses.Strings(i), at))
                return fail(Arg(TextId::FramesClassForSeveralCurrencies, rowClasses.Strings(i)), 1, row);
        }
        for (int i = 0; i < rowClasses.Count(); ++i)
            seen.Add(rowClasses.Strings(i));
        auto tag = std::make_unique<TBoardTag>();
        tag->key = grid.Cells(0, row);
        tag->value = TakenTagClasses(held, tag->key, cell, rowClasses);
        built.push_back(std::move(tag));
    }
    // Row 0 is the header, so only a result of 1 or more names a data row. The check comes after
    // the rows, so a bad class list is reported before a repeated currency.
    if (const int repeated = FindDuplicateInGridColumn(grid, 0); repeated >= 1)
        return fail(Arg(TextId::FramesCurrencyDuplicated, grid.Cells(0, repeated)), 0, repeated);
    *list_ = std::move(built);
    // The assignment above has freed the previous records, even if nothing was edited, so no
    // pointer to a TBoardTag of this list may be kept across ApplyGrid. Sorting before Refill
    // shows the rows in the order the list now has.
    SortByFirstString(*list_);
    Refill();
    return true;
}

void TfrmCommissionCurrency::strGrdCommissionCurrencyKeyPress(TObject*, char& key)
{
    if (SwallowedByKeyDown(key))
        return;
    WhileSelecting([&] { CodeListGridKeyPress(*strGrdCommissionCurrency, key); });
}

void TfrmCommissionCurrency::strGrdCommissionCurrencySelectCell(TObject*, int col, int, bool&)
{
    TStringGrid& grid = *strGrdCommissionCurrency;
    // Only the class column can be typed in, and only when there is a row below the header. Codes
    // come from the Add dialog.
    const bool editing = col != 0 && grid.RowCount() > 1;
    grid.SetOptions(editing ? grid.Options() | goEditing : grid.Options() & ~static_cast<TGridOptions>(goEditing));
}

void TfrmCommissionCurrency::bBtnCommissionCurrencyAddClick(TObject*)
{
    // The rows already in the grid must pass first, so a currency added earlier and still without
    // classes blocks the next Add. On success the list and the grid are equal and sorted when the
    // new code is inserted.
    if (list_ == nullptr || ReadOnly || !ApplyGrid())
        return;
    const AnsiString code = AskNewCurrencyCode();
    if (code.empty())
        return;
    // A code that already has a row is not added again.
    if (SelectListedKey(code, Arg(TextId::FramesCurrencyDuplicated, code)))
        return;
    TStringGrid& grid = *strGrdCommissionCurrency;
    WhileSelecting(
        [&]
        {
            grid.SetEditorMode(false);
            // The row goes into the grid alone; the list receives it at the next ApplyGrid that
            // passes. At least one data row now exists, so the header can be fixed even if the
            // grid was empty before.
            const int row = InsertGridRowSorted(grid, code, 0);
            grid.SetFixedRows(1);
            FocusGridCell(grid, 1, row);
        });
    MarkChanged();
}

void TfrmCommissionCurrency::bBtnCommissionCurrencyDelClick(TObject*)
{
    if (list_ != nullptr && DeleteKeyRowAsked(Text(TextId::FramesDeleteCurrency), ")"))
        MarkChanged();
}

void TfrmCommissionCurrency::FrameExit(TObject*)
{
    // The result is not needed: after a failure the message has been shown, the list is unchanged
    // and the grid still holds the typed text.
    ApplyGrid();
}

// ------------------------------------------------------ write-off currency

#define FRAME_CLASS TfrmCommissionWriteOffCurrency
#define FRAME_ROWS "frames/commission/CommissionWriteOffCurrency.def"
#include "frames/FrameOutline.h"

TfrmCommissionWriteOffCurrency::TfrmCommissionWriteOffCurrency(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    BindControls(strGrid, bBtnAdd, bBtnDel, {TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, 0, ""});
    lblTitle->SetCaption(Text(TextId::FramesWriteOffTitle));
    cBoxWithinAvailableCurrencyBalance->SetCaption(Text(TextId::FramesWithinBalance));
    cBoxAllowPositionClosing->SetCaption(Text(TextId::FramesAllowPositionClosing));
    cBoxDoNotCheckForDiffSettlCurr->SetCaption(Text(TextId::FramesDoNotCheckSettlCurr));
    bBtnAdd->SetCaption(Text(TextId::FramesButtonAdd));
    bBtnDel->SetCaption(Text(TextId::FramesButtonDelete));
    // The position in the combo is the item's kind: 0 for Total, 1 for TS, 2 for Broker. TypeText
    // and strGridSetEditText rely on this order, so a new type may only go at the end.
    for (TextId id : {TextId::FramesCommTypeTotal, TextId::FramesCommTypeTS, TextId::FramesCommTypeBroker})
        CBoxCommType->Items().Add(Text(id));
    strGrid->SetColWidths(2, 240);
    // No record is bound yet, so this shows the header row alone with editing disabled.
    Refill();
}

void TfrmCommissionWriteOffCurrency::SetBounds(int left, int top, int width, int height)
{
    TGridFrame::SetBounds(left, top, width, height);
    // The frame can be given its size before its controls exist.
    if (strGrid == nullptr || bBtnAdd == nullptr || bBtnDel == nullptr)
        return;
    // The design's room under the grid: the gap, the buttons' own height and
    // the margin below them.
    constexpr int kBelowGrid = 38;
    constexpr int kButtonsGap = 8;
    // With a height of 300 and the grid's top at 40, the grid gets 300 - 40 - 38 = 222 and the
    // buttons start at 40 + 222 + 8 = 270. The grid never gets lower than three default rows, so
    // in a very low frame the buttons may end up below its edge.
    const int gridHeight = std::max(height - strGrid->Top() - kBelowGrid, 3 * strGrid->DefaultRowHeight());
    strGrid->SetHeight(gridHeight);
    bBtnAdd->SetTop(strGrid->Top() + gridHeight + kButtonsGap);
    bBtnDel->SetTop(strGrid->Top() + gridHeight + kButtonsGap);
}

void TfrmCommissionWriteOffCurrency::SetDataAndRefill(TCommissionWriteOffRecord* record, TTreeNode* node)
{
    record_ = record;
    if (BeginBinding(node))
        Refill();
}

void TfrmCommissionWriteOffCurrency::ClearForm(bool enabled)
{
    TStringGrid& grid = *strGrid;
    grid.SetEditorMode(false);
    grid.SetFixedRows(0);
    grid.SetRowCount(1);
    grid.SetCells(0, 0, Text(TextId::FramesTitleCurrency));
    grid.SetCells(1, 0, Text(TextId::FramesTitleCommissionType));
    grid.SetCells(2, 0, Text(TextId::FramesTitleClassesAndGroups));
    EnableEditing(enabled);
}

void TfrmCommissionWriteOffCurrency::Refill()
{
    // The combo floats over a cell, so it is hidden before the rows under it change.
    HideCombo(*CBoxCommType);
    if (record_ == nullptr)
    {
        ClearForm(false);
        return;
    }
    ClearForm(true);
    TStringGrid& grid = *strGrid;
    const int count = static_cast<int>(record_->items.size());
    grid.SetRowCount(count + 1);
    for (int i = 0; i < count; ++i)
    {
        const TDECommissionWriteOffCurrencyItem& item = *record_->items[static_cast<std::size_t>(i)];
        grid.SetCells(0, i + 1, item.code);
        grid.SetCells(1, i + 1, TypeText(item.kind));
        SetCellInteger(grid, 1, i + 1, item.kind);
        grid.SetCells(2, i + 1, JoinStrings(item.currencies, true));
    }
    if (count > 0)
        grid.SetFixedRows(1);
    cBoxWithinAvailableCurrencyBalance->SetChecked(record_->WithinAvailableCurrencyBalance);
    cBoxAllowPositionClosing->SetChecked(record_->AllowPositionClosing);
    cBoxDoNotCheckForDiffSettlCurr->SetChecked(record_->DoNotCheckForDiffSettlCurr);
}

// Grid row 1 is items[0]. The header, a row past the end and a grid cut down to its header give
// null, so callers must test the result.
TDECommissionWriteOffCurrencyItem* TfrmCommissionWriteOffCurrency::ItemOfRow(int row) const
{
    if (record_ == nullptr || row < 1 || row > static_cast<int>(record_->items.size()) || strGrid->RowCount() < 2)
        return nullptr;
    return record_->items[static_cast<std::size_t>(row - 1)].get();
}

AnsiString TfrmCommissionWriteOffCurrency::TypeText(int type) const
{
    // A kind outside the combo's entries, such as -1 or 3, gives an empty text instead of a bad
    // index.
    return type >= 0 && type < CBoxCommType->Items().Count() ? CBoxCommType->Items().Strings(type) : AnsiString();
}

void TfrmCommissionWriteOffCurrency::ReportRow(const AnsiString& message, int col, int row)
{
    // The page's node is selected before the message and the focus, because this report comes when
    // the frame is being left.
    SelectOwnNode();
    ShowMessageOnce(message);
    WhileSelecting(
        [&]
        {
            if (strGrid->CanFocus())
                strGrid->SetFocus();
            SelectGridCell(*strGrid, col, row);
            // Set after the cell is selected, because strGridSelectCell changes the same option as
            // the selection moves.
            strGrid->SetOptions(strGrid->Options() | goEditing);
            strGrid->SetEditorMode(true);
        });
}

// Reads the cells of the grid, not the record, and stops at the first failure: code, then empty
// class list, then unknown class. No held values are passed here, so an unknown class fails even
// if it was read from the file.
bool TfrmCommissionWriteOffCurrency::CheckCurrentRow()
{
    TStringGrid& grid = *strGrid;
    const int row = grid.Row();
    if (row < 1 || grid.RowCount() < 2)
        return true;
    auto fail = [&](const AnsiString& message, int col)
    {
        ShowMessageOnce(message);
        WhileSelecting(
            [&]
            {
                if (grid.CanFocus())
                    grid.SetFocus();
                SelectGridCell(grid, col, row);
                // Only the class cell is opened for typing at once; a missing code is just
                // selected.
                if (col == 2)
                {
                    grid.SetOptions(grid.Options() | goEditing);
                    grid.SetEditorMode(true);
                }
            });
        return false;
    };
    if (Trim(grid.Cells(0, row)).empty())
        return fail(Text(TextId::OnlyNonEmpty), 0);
    const AnsiString classes = Trim(grid.Cells(2, row));
    if (classes.empty())
        return fail(Text(TextId::FramesNoClassList), 2);
    const AnsiString unknown = FindUnknownClass(classes, true);
    if (!unknown.empty())
        return fail(UnknownEntryMessage(unknown, true), 2);
    return true;
}

void TfrmCommissionWriteOffCurrency::strGridKeyDown(TObject*, WORD& key, TShiftState shift)
{
    if (strGrid->Col() == 1 && strGrid->Row() >= 1)
    {
        // The commission type is chosen in the combo: the key shows it.
        SelectGridCell(*strGrid, 1, strGrid->Row());
        // Clearing the key keeps the grid from acting on it as well.
        key = 0;
        return;
    }
    GridKeyDown(key, shift);
}

void TfrmCommissionWriteOffCurrency::strGridKeyPress(TObject*, char& key)
{
    if (SwallowedByKeyDown(key) || strGrid->Row() < 1)
        return;
    char filtered = key;
    switch (strGrid->Col())
    {
    case 0:
        // The filter gets the text typed so far: the editor's while it is open, otherwise the
        // cell's.
        filtered = FilterCode12Key(key, strGrid->InplaceEditor() != nullptr && strGrid->EditorMode()
                                            ? strGrid->InplaceEditor()->Text()
                                            : strGrid->Cells(0, strGrid->Row()));
        break;
    case 1:
        filtered = key == '\r' ? '\0' : key;
        break;
    case 2:
        filtered = FilterCodeListKey(key, true);
        break;
    default:
        break;
    }
    // Beeps for a refused character only. Enter may be dropped too, but silently.
    if (filtered == '\0' && key != '\0' && key != '\r')
        MessageBeep(MB_OK);
    key = filtered;
}

void TfrmCommissionWriteOffCurrency::strGridSelectCell(TObject*, int col, int row, bool& canSelect)
{
    if (!canSelect)
        return;
    if (row < 1 || col < 0 || record_ == nullptr)
    {
        canSelect = false;
        return;
    }
    if (!Selecting && row != strGrid->Row() && ComboShown)
        HideCombo(*CBoxCommType);
    // During this event the grid's Row is still the row being left, and that is the row
    // CheckCurrentRow examines. Moves within a row are not checked, so a new row can be filled
    // cell by cell.
    if (!Selecting && row != strGrid->Row())
    {
        if (!PassesSelecting([&] { return CheckCurrentRow(); }))
        {
            canSelect = false;
            return;
        }
    }
    TStringGrid& grid = *strGrid;
    // The type cell is never typed in: the editor is closed, editing is switched off and the combo
    // is laid over the cell, set to the record's kind.
    if (col == 1)
    {
        grid.SetEditorMode(false);
        const TDECommissionWriteOffCurrencyItem* item = ItemOfRow(row);
        grid.SetOptions(grid.Options() & ~static_cast<TGridOptions>(goEditing));
        CBoxCommType->Hide();
        ComboShown = false;
        ShowComboOverCell(*CBoxCommType, col, row, item != nullptr ? item->kind : 0);
        return;
    }
    grid.SetOptions(grid.RowCount() > 1 ? grid.Options() | goEditing
                                        : grid.Options() & ~static_cast<TGridOptions>(goEditing));
}

void TfrmCommissionWriteOffCurrency::bBtnAddClick(TObject*)
{
    if (record_ == nullptr || ReadOnly || !CheckCurrentRow())
        return;
    const AnsiString code = AskNewCurrencyCode();
    if (code.empty())
        return;
    auto& items = record_->items;
    // Index of the first row with this code, -1 if there is none. The search for further rows
    // looks only at the neighbours after it, so it depends on the sort keeping equal codes
    // together.
    int first = -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]->code == code)
        {
            first = static_cast<int>(i);
            break;
        }
    int type = 0;
    if (first >= 0 && items[static_cast<std::size_t>(first)]->kind == 0)
    {
        type = 1;
        const auto same = [&](int at)
        { return at < static_cast<int>(items.size()) && items[static_cast<std::size_t>(at)]->code == code; };
        if (same(first + 1))
        {
            type = 2;
            if (same(first + 2))
            {
                // The code already has three rows, so nothing is added and the first of them is
                // selected; grid rows count from 1, hence first + 1.
                WhileSelecting([&] { SelectGridCell(*strGrid, 0, first + 1); });
                return;
            }
        }
    }
    auto* item = new TDECommissionWriteOffCurrencyItem();
    item->code = code;
    item->kind = type;
    // The list takes ownership here. The plain pointer stays valid through the sort and is used
    // below to find where the new item ended up.
    items.emplace_back(item);
    SortWriteOffItems(items);
    Refill();
    const int index = IndexOfRecord(items, item);
    WhileSelecting([&] { SelectGridCell(*strGrid, 0, index + 1); });
    MarkChanged();
}

void TfrmCommissionWriteOffCurrency::bBtnDelClick(TObject*)
{
    const int row = strGrid->Row();
    const TDECommissionWriteOffCurrencyItem* item = ItemOfRow(row);
    if (item == nullptr)
        return;
    // The question is built before the erase, which frees the item.
    const AnsiString question = Text(TextId::FramesDeleteCompliance) + strGrid->Cells(0, 0) + " = " + item->code +
                                ", " + strGrid->Cells(1, 0) + " = " + TypeText(item->kind) + ") ?";
    if (ConfirmYesNo(question) != IDYES)
        return;
    // ItemOfRow has already confirmed that the row lies within the items, so row - 1 is a valid
    // position.
    record_->items.erase(record_->items.begin() + (row - 1));
    Refill();
    if (strGrid->CanFocus())
        strGrid->SetFocus();
    MarkChanged();
}

void TfrmCommissionWriteOffCurrency::FrameExit(TObject*)
{
    if (record_ == nullptr)
        return;
    HideCombo(*CBoxCommType);
    // One set of classes for each kind: the same class may stand under Total for one currency and
    // under Broker for another, but not twice under one kind.
    std::set<std::string> byType[3];
    auto& items = record_->items;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        // Goes through the stored records rather than the cells, so rows the selection never
        // visited are checked as well.
        const TDECommissionWriteOffCurrencyItem& item = *items[i];
        const int row = static_cast<int>(i) + 1;
        if (Trim(item.code).empty())
            return ReportRow(Text(TextId::OnlyNonEmpty), 0, row);
        if (item.currencies.Count() == 0)
            return ReportRow(Text(TextId::FramesNoClassList), 2, row);
        const AnsiString unknown = FindUnknownClass(JoinStrings(item.currencies, false), true);
        if (!unknown.empty())
            return ReportRow(UnknownEntryMessage(unknown, true), 2, row);
        // The clamp keeps a kind from outside 0 to 2 within the array; a kind of 5, for example,
        // shares the set of kind 2.
        std::set<std::string>& seen = byType[std::clamp(item.kind, 0, 2)];
        for (int c = 0; c < item.currencies.Count(); ++c)
        {
            const AnsiString& cls = item.currencies.Strings(c);
            if (seen.count(cls) != 0)
                ReportRow(Arg(TextId::FramesClassSetForType, cls, TypeText(item.kind)), 2, row);
            seen.insert(cls);
        }
        // Each row is compared with the later ones only, so a pair is met once and the second of
        // the two is reported.
        for (std::size_t j = i + 1; j < items.size(); ++j)
            if (items[j]->code == item.code && items[j]->kind == item.kind)
                return ReportRow(Arg(TextId::FramesCurrencyTypeUnique, items[j]->code, TypeText(items[j]->kind)), 0,
                                 static_cast<int>(j) + 1);
    }
}

void TfrmCommissionWriteOffCurrency::CBoxCommTypeChange(TObject*)
{
    ComboChosen(*CBoxCommType, CBoxCommType->ItemIndex());
}

void TfrmCommissionWriteOffCurrency::CBoxCommTypeExit(TObject*)
{
    // Without this test, the text left in a hidden combo would overwrite the type cell.
    if (!CBoxCommType->Visible())
        return;
    if (strGrid->Col() == 1 && strGrid->Row() >= 1)
        strGrid->SetCells(1, strGrid->Row(), CBoxCommType->Text());
    HideCombo(*CBoxCommType);
}

void TfrmCommissionWriteOffCurrency::CBoxCommTypeKeyDown(TObject*, WORD& key, TShiftState)
{
    // While the list is closed, the arrows can leave the cell. A row change made with ComboShown
    // false skips HideCombo in strGridSelectCell.
    if ((key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN) && !CBoxCommType->DroppedDown())
        ComboShown = false;
    GridComboKeyDown(*strGrid, *CBoxCommType, key);
}

void TfrmCommissionWriteOffCurrency::CBoxCommTypeKeyPress(TObject*, char& key)
{
    GridComboKeyPress(*CBoxCommType, key);
}

void TfrmCommissionWriteOffCurrency::strGridMouseDown(TObject*, TMouseButton, TShiftState, int x, int y)
{
    // A click on the current type cell shows its combo again; a click
    // elsewhere selects that cell as usual.
    int col = -1;
    int row = -1;
    // MouseToCell fills col and row, so it must stand before the tests that read them. As the row
    // stays the same, selecting the cell again does not run the row check.
    if (strGrid->Col() == 1 && strGrid->Row() >= 1 && strGrid->MouseToCell(x, y, col, row) && col == 1 &&
        row == strGrid->Row())
        SelectGridCell(*strGrid, 1, strGrid->Row());
}

void TfrmCommissionWriteOffCurrency::strGridMouseWheel(TObject*, TShiftState, TPoint, bool& handled)
{
    // Marking the wheel as handled keeps the grid from scrolling behind an open message.
    if (MessageOnceOpen())
        handled = true;
}

void TfrmCommissionWriteOffCurrency::strGridSetEditText(TObject*, int col, int row, const AnsiString& text)
{
    TDECommissionWriteOffCurrencyItem* item = ItemOfRow(row);
    if (item == nullptr)
        return;
    switch (col)
    {
    case 0:
        // The items are not sorted again here: a new order in the middle of typing would make this
        // row number point to another record.
        item->code = Trim(text);
        break;
    case 1:
        // The kind comes from the combo's position, not from the text. With nothing chosen (-1)
        // the old kind stays.
        if (CBoxCommType->ItemIndex() >= 0)
            item->kind = CBoxCommType->ItemIndex();
        break;
    case 2:
    {
        // The list is rebuilt from the whole text on each call. "A, B," gives A, then B, then an
        // empty last piece that is dropped, so a comma just typed adds no empty class.
        item->currencies.Clear();
        for (std::size_t from = 0;;)
        {
            const std::size_t comma = text.find(',', from);
            const AnsiString piece = Trim(text.substr(from, comma == AnsiString::npos ? AnsiString::npos : comma - from));
            if (!piece.empty())
                item->currencies.Add(piece);
            if (comma == AnsiString::npos)
                break;
            from = comma + 1;
        }
        break;
    }
    default:
        break;
    }
    MarkChanged();
}

void TfrmCommissionWriteOffCurrency::cBoxDoNotCheckForDiffSettlCurrClick(TObject*)
{
    // With no record bound, a click changes only the box on the screen; Refill sets it from the
    // record once there is one.
    if (record_ != nullptr)
        record_->DoNotCheckForDiffSettlCurr = cBoxDoNotCheckForDiffSettlCurr->Checked();
}

void TfrmCommissionWriteOffCurrency::cBoxWithinAvailableCurrencyBalanceClick(TObject*)
{
    if (record_ != nullptr)
        record_->WithinAvailableCurrencyBalance = cBoxWithinAvailableCurrencyBalance->Checked();
}

void TfrmCommissionWriteOffCurrency::cBoxAllowPositionClosingClick(TObject*)
{
    if (record_ != nullptr)
        record_->AllowPositionClosing = cBoxAllowPositionClosing->Checked();
}

} // namespace scrivel
