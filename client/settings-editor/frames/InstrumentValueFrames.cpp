/*
 * Runs small editable grids with a key column and value columns. Four frames share
 * TInstrumentValueFrame and differ by a table row, looked up by class name, that gives their
 * titles, column rules, delete behaviour and new-cell texts; the last frame handles its two
 * columns itself. Row 0 holds the titles or a placeholder, so record i of a list stands in row i +
 * 1. Fill writes a list into the grid and ResortTable reorders the list itself before filling
 * again. Keys pass through a column filter, while leaving a row or adding one first runs the
 * column checks.
 */
#include "frames/InstrumentValueFrames.h"

#include <algorithm>
#include <map>
#include <string>

#include "dialogs/Dialogs.h"
#include "grids/GridUtils.h"
#include "text/DealerEditorUtils.h"
#include "model/ListOrderings.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "grids/FilteredKey.h"
#include "grids/GridEditing.h"
#include "text/KeyChars.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// A value below -1e-13 is not set: an empty cell.
AnsiString ValueText(double value, bool hideNegative)
{
    // The small margin keeps a rounding error around zero from counting as unset. With
    // hideNegative, -1 gives an empty cell while 0 gives "0"; without it, -1 is shown as a number.
    return hideNegative && value < -1e-13 ? AnsiString() : FloatToStr(value);
}

AnsiString LimitText(std::int64_t value)
{
    // Zero is a limit of its own and shows as "0"; only a negative value leaves the cell empty.
    return value < 0 ? AnsiString() : IntToStr(value);
}

int NextRow(const TStringGrid& grid)
{
    // On the last row the selection stays where it is: with RowCount 4, row 2 goes to 3 and row 3
    // stays 3.
    return grid.Row() < grid.RowCount() - 1 ? grid.Row() + 1 : grid.Row();
}

// Enter in an open editor: consumed, the editor closed, one row down in the
// same column.
bool EnterMovesDown(TStringGrid& grid, char& key)
{
    // With the editor closed the key is left as it was and false tells the caller to go on
    // handling it.
    if (key != kEnter || !grid.EditorMode())
        return false;
    key = '\0';
    grid.SetEditorMode(false);
    SelectGridCell(grid, grid.Col(), NextRow(grid));
    return true;
}

// The text the typed key goes into: the open editor's.
AnsiString EditedText(const TStringGrid& grid)
{
    // The open editor may hold text that differs from the cell, so the cell is read only when
    // there is no open editor.
    if (grid.EditorMode() && grid.InplaceEditor() != nullptr)
        return grid.InplaceEditor()->Text();
    return grid.Cells(grid.Col(), grid.Row());
}

// Keeps the record shown in the selected row selected after the list was
// sorted and shown again.
template <class T, class Sort, class Show>
void ResortKeepingSelection(TStringGrid& grid, TOwnedList<T>& list, Sort sort, Show show)
{
    if (list.empty())
        return;
    const int row = grid.Row();
    // The record is remembered by address before the sort. The list holds pointers, so sorting
    // moves these and not the records, and the address still identifies the same one afterwards.
    // It is null when the title row is selected.
    const T* followed = row >= 1 && row <= static_cast<int>(list.size()) ? list[row - 1].get() : nullptr;
    sort(list);
    show();
    if (followed == nullptr)
        return;
    const int index = IndexOfRecord(list, followed);
    // A record that was in row 2 and is now list[4] gets row 5 selected. Nothing is selected anew
    // when the grid already stands on the right row.
    if (index >= 0 && index + 1 != grid.Row())
        SelectGridCell(grid, grid.Col(), index + 1);
}

} // namespace

// ---------------------------------------------------------- the rows

const TInstrumentValueMember& InstrumentValueMember(const char* className)
{
    // The fields name what each column shows; the frames fill and read
    // their records themselves.
    static const std::map<std::string, int> fields = {
        {"instrument", 0}, {"instruments", 0}, {"price", 1}, {"long", 1}, {"buy", 1},      {"tag", 1},
        {"currency", 2},   {"short", 2},       {"sell", 2},
    };
    // Built once, on the first call. It must come after fields, because the expanded rows pass
    // that map to ParseColumns.
    static const std::map<std::string, TInstrumentValueMember> members = {
#define ROW_TITLES(first, second, third)                                                                               \
    std::array<TextId, 3>                                                                                              \
    {                                                                                                                  \
        TextId::first, TextId::second, TextId::third                                                                   \
    }
#define INSTRUMENT_VALUE_MEMBER(cls, deleteKey, deleteCheckCol, deleteDefault, escapeAsksDelete, deleteQuestion,      \
                                addChecks, titles, columns)                                                            \
    {#cls,                                                                                                             \
     {{TInsertKey::Always, TDeleteKey::deleteKey, deleteCheckCol, deleteDefault},                                      \
      escapeAsksDelete,                                                                                                \
      TextId::deleteQuestion,                                                                                          \
      addChecks,                                                                                                       \
      titles,                                                                                                          \
      ParseColumns(columns, fields)}},
#include "frames/InstrumentValueColumns.def"
#undef ROW_TITLES
    };
    // A class name without a row in the table throws std::out_of_range, so a new frame of this
    // family needs its row before it can be constructed.
    return members.at(className);
}

// ---------------------------------------------------------- the family

TInstrumentValueFrame::TInstrumentValueFrame(TComponent* owner, const char* className)
    : TGridFrame(owner), member_(InstrumentValueMember(className))
{
}

void TInstrumentValueFrame::Bind()
{
    // The constructors call this after LoadRows and before the first Fill.
    BindControls(strGrid, bBtnAdd, bBtnDel, member_.keys);
    BindCaption(lblTitle);
}

AnsiString TInstrumentValueFrame::RowTitle(int col) const
{
    // col must be 0, 1 or 2, as the row holds three titles.
    return Text(member_.titles[static_cast<std::size_t>(col)]);
}

std::vector<AnsiString> TInstrumentValueFrame::Titles() const
{
    return {RowTitle(0), RowTitle(1), RowTitle(2)};
}

AnsiString TInstrumentValueFrame::Placeholder() const
{
    return Text(TextId::FramesNoInstruments);
}

bool TInstrumentValueFrame::CheckRows(bool forAdd)
{
    // Adding uses the addChecks of the class's table row; leaving a row passes -1 in its place.
    return CheckTableColumns(*strGrid, member_.columns, forAdd ? member_.addChecks : -1);
}

void TInstrumentValueFrame::PrepareRows(int count)
{
    // The editor is closed before the rows under it change. Fixed rows go to 0 first because a
    // grid needs more rows than fixed ones, and count 0 leaves a single row.
    strGrid->SetEditorMode(false);
    strGrid->SetFixedRows(0);
    strGrid->SetRowCount(count + 1);
    // Row 0 is cleared as well, hence the <=: count 3 means four rows, 0 to 3. Without this, texts
    // and objects of the list shown before would remain in cells that are not written again.
    for (int row = 0; row <= count; ++row)
        for (int col = 0; col < strGrid->ColCount(); ++col)
        {
            strGrid->SetCells(col, row, "");
            strGrid->SetObjects(col, row, nullptr);
        }
    ShowTitleRow(Titles(), count == 0 ? Placeholder() : AnsiString());
    UpdateGridEditOption(*strGrid);
}

void TInstrumentValueFrame::strGridKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrid;
    // EnterMovesDown comes last because it acts on the grid; the first two tests must get the
    // chance to end the handling before it does.
    if (SwallowedByKeyDown(key) || key == '\t' || EnterMovesDown(grid, key))
        return;
    const int row = grid.Row();
    const int col = grid.Col();
    const TTableColumn* column = ColumnAt(member_.columns, col);
    if (key == kEscape)
    {
        if (!grid.EditorMode() || row < 1)
            return;
        // A blank key marks a row that was added but not named yet, and Esc then drops the whole
        // row instead of only undoing the cell.
        if (Trim(grid.Cells(0, row)).empty())
        {
            // The key is consumed and the editor closed before the row goes, so the grid does not
            // handle Esc as well.
            key = '\0';
            grid.SetEditorMode(false);
            // Going through the button runs bBtnDelClick with its question; the other branch
            // removes the row without asking.
            if (member_.escapeAsksDelete)
                bBtnDel->Click();
            else
                WhileSelecting([&] { DeleteGridRow(grid, row); });
            return;
        }
        // On a row with its key Esc is the grid's: the cell gets back what
        // it held when the editor opened.
        return;
    }
    // What is typed on an editable data cell goes into its editor.
    if (row < 1 || (!grid.EditorMode() && (grid.Options() & goEditing) == 0))
        return;
    // Without an in-place editor the caret counts as position 0.
    const int caret = grid.InplaceEditor() != nullptr ? grid.InplaceEditor()->SelStart() : 0;
    // A column without a description takes the key unfiltered. Otherwise the filter judges the key
    // together with the text already there and the caret position, since whether a character fits
    // can depend on both.
    TakeFilteredKey(key, column == nullptr ? key : FilterColumnKey(*column, key, EditedText(grid), caret));
}

void TInstrumentValueFrame::strGridSelectCell(TObject*, int, int row, bool& canSelect)
{
    // Moving between cells of the same row is not leaving it, so unfinished values are not checked
    // yet.
    if (row == strGrid->Row())
        return;
    CheckRowLeave(canSelect, [this] { return CheckRows(false); });
}

void TInstrumentValueFrame::bBtnAddClick(TObject*)
{
    // The current row has to pass its checks first; otherwise the new row would take the selection
    // away from values that were refused.
    if (!PassesSelecting([&] { return CheckRows(true); }))
        return;
    WhileSelecting(
        [&]
        {
            strGrid->SetEditorMode(false);
            // The new row has an empty key, so its place comes from the insertion; the returned
            // row must be used below rather than an assumed last one.
            const int row = InsertGridRowSorted(*strGrid, "", 0);
            // Puts the titles back, as an empty table shows the placeholder in this row.
            ShowTitleRow(Titles(), AnsiString());
            // A column with no newCell text is left as the insertion made it.
            for (std::size_t col = 0; col < member_.columns.size(); ++col)
                if (!member_.columns[col].newCell.empty())
                    strGrid->SetCells(static_cast<int>(col), row, member_.columns[col].newCell);
            FocusGridCell(*strGrid, 0, row);
        });
}

void TInstrumentValueFrame::bBtnDelClick(TObject*)
{
    // One remaining row is the title row, so the last record is gone. When DeleteRowAsked returns
    // false, the second test and AfterLastDeleted are skipped.
    if (DeleteRowAsked(Text(member_.deleteQuestion)) && strGrid->RowCount() <= 1)
        AfterLastDeleted();
}

// The four list-filled frames publish the same controls and handlers, all
// of them the base class's.
#define INSTRUMENT_VALUE_FRAME_PUBLISHED(cls) \
    VCL_PUBLISH_BEGIN(cls)                    \
    VCL_FIELD(lblTitle)                       \
    VCL_FIELD(bBtnDel)                        \
    VCL_FIELD(bBtnAdd)                        \
    VCL_FIELD(strGrid)                        \
    VCL_HANDLER_LIST                          \
    VCL_HANDLER(strGridEnter)                 \
    VCL_HANDLER(strGridKeyDown)               \
    VCL_HANDLER(strGridKeyPress)              \
    VCL_HANDLER(strGridSelectCell)            \
    VCL_HANDLER(bBtnAddClick)                 \
    VCL_HANDLER(bBtnDelClick)                 \
    VCL_PUBLISH_END()

// ------------------------------------------------------ reference price

INSTRUMENT_VALUE_FRAME_PUBLISHED(TfrmReferencePrice)

#define FRAME_CLASS TfrmReferencePrice
#define FRAME_ROWS "frames/restrictions/ReferencePrice.def"
#define FRAME_OWN_TABLE
#include "frames/FrameOutline.h"

TfrmReferencePrice::TfrmReferencePrice(TComponent* owner) : TInstrumentValueFrame(owner, "TfrmReferencePrice")
{
    // LoadRows comes first, then Bind connects the controls, and Fill with null gives the table
    // without records.
    LoadRows(this);
    Bind();
    Fill(nullptr);
}

void TfrmReferencePrice::Fill(const TOwnedList<TReferencePrice>* list)
{
    // A price below zero means none was set and shows as an empty cell.
    FillRows(list, [&](const TReferencePrice& item) -> TRowTexts { return {item.instrument, ValueText(item.price, true), item.kind}; });
}

void TfrmReferencePrice::ResortTable(TOwnedList<TReferencePrice>& list)
{
    // The caller's list is put in the new order, not a copy, so rows and list indexes still agree
    // afterwards.
    ResortKeepingSelection(*strGrid, list, [](auto& l) { SortReferencePrices(l); }, [&] { Fill(&list); });
}

// ------------------------------------------------------ position limits

INSTRUMENT_VALUE_FRAME_PUBLISHED(TfrmMaxPositionLimit)

#define FRAME_CLASS TfrmMaxPositionLimit
#define FRAME_ROWS "frames/restrictions/MaxPositionLimit.def"
#define FRAME_OWN_TABLE
#include "frames/FrameOutline.h"

TfrmMaxPositionLimit::TfrmMaxPositionLimit(TComponent* owner) : TInstrumentValueFrame(owner, "TfrmMaxPositionLimit")
{
    LoadRows(this);
    Bind();
    Fill(nullptr);
}

void TfrmMaxPositionLimit::Fill(const TOwnedList<TMaxPositionLimit>* list)
{
    // One record can cover several instruments; they are joined into the single text of the key
    // column.
    FillRows(list, [&](const TMaxPositionLimit& item) -> TRowTexts { return {JoinStrings(item.instruments, true), LimitText(item.longLimit), LimitText(item.shortLimit)}; });
}

// ----------------------------------------------- market-to-limit percents

INSTRUMENT_VALUE_FRAME_PUBLISHED(TfrmMarketToLimitOrderPricePercent)

#define FRAME_CLASS TfrmMarketToLimitOrderPricePercent
#define FRAME_ROWS "frames/restrictions/MarketToLimitOrderPricePercent.def"
#define FRAME_OWN_TABLE
#include "frames/FrameOutline.h"

TfrmMarketToLimitOrderPricePercent::TfrmMarketToLimitOrderPricePercent(TComponent* owner)
    : TInstrumentValueFrame(owner, "TfrmMarketToLimitOrderPricePercent")
{
    LoadRows(this);
    Bind();
    // These texts start from the class's table row and can differ from it later. They are set
    // before Fill, which already writes PlaceholderText into the empty table.
    KeyTitle = RowTitle(0);
    PlaceholderText = Placeholder();
    FirstValueTitle = RowTitle(1);
    SecondValueTitle = RowTitle(2);
    Fill(nullptr);
}

std::vector<AnsiString> TfrmMarketToLimitOrderPricePercent::Titles() const
{
    // Gives the titles kept in the fields instead of those of the table row, so a changed field
    // shows up the next time the title row is drawn.
    return {KeyTitle, FirstValueTitle, SecondValueTitle};
}

void TfrmMarketToLimitOrderPricePercent::Fill(const TOwnedList<TMarketToLimitOrderPricePercent>* list)
{
    // The two flags work per column: with HideNegativeFirst set and HideNegativeSecond not, a
    // record with -1 in both shows an empty first value and a number in the second.
    FillRows(list, [&](const TMarketToLimitOrderPricePercent& item) -> TRowTexts { return {item.instrument, ValueText(item.percent1, HideNegativeFirst), ValueText(item.percent2, HideNegativeSecond)}; });
    // Written after FillRows so that this frame's own PlaceholderText is what remains in the cell.
    // A null list and an empty one are treated alike.
    if (list == nullptr || list->empty())
        strGrid->SetCells(0, 0, PlaceholderText);
}

void TfrmMarketToLimitOrderPricePercent::ResortTable(TOwnedList<TMarketToLimitOrderPricePercent>& list)
{
    ResortKeepingSelection(*strGrid, list, [](auto& l) { SortMarketToLimitPercents(l); }, [&] { Fill(&list); });
}

// --------------------------------------------------- non-trade tags

INSTRUMENT_VALUE_FRAME_PUBLISHED(TfrmTranoutTag)

#define FRAME_CLASS TfrmTranoutTag
#define FRAME_ROWS "frames/lists/TranoutTag.def"
#define FRAME_OWN_TABLE
#include "frames/FrameOutline.h"

TfrmTranoutTag::TfrmTranoutTag(TComponent* owner) : TInstrumentValueFrame(owner, "TfrmTranoutTag")
{
    LoadRows(this);
    Bind();
    // The caption and button texts are set here from the text resources, after LoadRows, so they
    // replace what the loaded form gave.
    lblTitle->SetCaption(Text(TextId::FramesTranoutTitle));
    bBtnAdd->SetCaption(Text(TextId::FramesButtonAdd));
    bBtnDel->SetCaption(Text(TextId::FramesButtonDelete));
    KeyTitle = RowTitle(0);
    PlaceholderText = Placeholder();
    FirstValueTitle = RowTitle(1);
    SecondValueTitle = RowTitle(2);
    Fill(nullptr);
}

std::vector<AnsiString> TfrmTranoutTag::Titles() const
{
    return {KeyTitle, FirstValueTitle, SecondValueTitle};
}

void TfrmTranoutTag::Fill(const TOwnedList<TTranoutTag>* list)
{
    FillRows(list, [&](const TTranoutTag& item) -> TRowTexts { return {item.code, item.tag, item.currency}; });
    if (list == nullptr || list->empty())
        strGrid->SetCells(0, 0, PlaceholderText);
}

void TfrmTranoutTag::ResortTable(TOwnedList<TTranoutTag>& list)
{
    // Orders by code alone, with a comparison that follows the locale and tells upper from lower
    // case. The selection stays with its record, not with its row number.
    ResortKeepingSelection(
        *strGrid, list,
        [](auto& l) { SortRecords(l, [](const TTranoutTag* a, const TTranoutTag* b)
                                  { return AnsiCompareStr(a->code, b->code); }); },
        [&] { Fill(&list); });
}

void TfrmTranoutTag::AfterLastDeleted()
{
    // Deleting the last row does not go through Fill, so the placeholder has to be shown here too.
    ShowTitleRow(Titles(), PlaceholderText);
}

// --------------------------------------------------- security and value

#define FRAME_CLASS TfrmTableSecurityAndValue
#define FRAME_ROWS "frames/lists/TableSecurityAndValue.def"
#include "frames/FrameOutline.h"

// Derives from TGridFrame directly, so the column rules are written out in the handlers below
// instead of coming from the table row.
TfrmTableSecurityAndValue::TfrmTableSecurityAndValue(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    BindCaption(lblCaption);
    BindControls(strGrid, bBtnAdd, bBtnDel, {TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, -1, "0"});
}

void TfrmTableSecurityAndValue::strGridKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrid;
    if (SwallowedByKeyDown(key) || key == '\t' || EnterMovesDown(grid, key))
        return;
    // Esc is the grid's: the cell gets back what it held when the editor
    // opened.
    if (key == kEscape)
        return;
    // Only the value in column 1 is filtered as a number; keys in the code column pass unchanged.
    // The title row and a grid that cannot be edited are left alone.
    if (grid.Row() >= 1 && grid.Col() == 1 && (grid.EditorMode() || (grid.Options() & goEditing) != 0))
    {
        TakeFilteredKey(key, FilterFloatKeyGrid(key, EditedText(grid)));
    }
}

void TfrmTableSecurityAndValue::strGridSelectCell(TObject*, int, int row, bool& canSelect)
{
    if (row == strGrid->Row())
        return;
    // The bounds of 1e50 either way are so wide that they hardly limit a number, negative ones
    // included.
    CheckRowLeave(canSelect, [this] { return CheckGridPercentColumn(*strGrid, 1, 1e50, -1e50); });
}

void TfrmTableSecurityAndValue::bBtnAddClick(TObject*)
{
    // Checked before the dialog opens, so no code is asked for while the current value is refused.
    if (!PassesSelecting([&] { return CheckGridPercentColumn(*strGrid, 1, 1e50, -1e50); }))
        return;
    AnsiString code;
    InputSecurityCode(Text(TextId::FramesAddingNewElement), Text(TextId::FramesNewInstrumentPrompt), "", true, code);
    // A code that is empty or only spaces ends the adding without touching the grid.
    if (Trim(code).empty())
        return;
    WhileSelecting(
        [&]
        {
            strGrid->SetEditorMode(false);
            // The trimmed code decides the place among the sorted rows and is what the cell holds:
            // " AB " is inserted as "AB".
            const int row = InsertGridRowSorted(*strGrid, Trim(code), 0);
            ShowTitleRow({Text(TextId::FramesTitleBaseAsset), Text(TextId::FramesTitleCommissionRub)}, "");
            // The code is already known, so the value starts at "0" and the focus goes to its
            // column for typing.
            strGrid->SetCells(1, row, "0");
            FocusGridCell(*strGrid, 1, row);
        });
}

void TfrmTableSecurityAndValue::bBtnDelClick(TObject*)
{
    if (!DeleteRowAsked(Text(TextId::FramesDeleteInstrument)))
        return;
    // Only the title row is left: the placeholder replaces the first title and the second is
    // emptied. The next add writes both titles again.
    if (strGrid->RowCount() <= 1)
    {
        strGrid->SetCells(0, 0, Text(TextId::FramesNoActives));
        strGrid->SetCells(1, 0, "");
    }
    else
    {
        // Records remain, so row 0 is made the fixed title row again; this is valid only because
        // there are at least two rows here.
        strGrid->SetFixedRows(1);
        strGrid->SetFixedCols(0);
    }
}

} // namespace scrivel
