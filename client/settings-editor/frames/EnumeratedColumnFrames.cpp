/*
 * Runs the grids in which one column is picked from a combo laid over the cell, and the
 * count-and-flag form at the end. TComboColumnFrame holds the shared path: a click or a move shows
 * the combo at the item for the cell's integer, and the combo's change or exit hands the chosen
 * item back as a value. A class derived from it binds its grid, combo and column in its
 * constructor, after LoadRows, and supplies RowsPass, which decides whether a row may be left.
 * TfrmAddCorrelation follows the same course with handlers of its own. ComboShown gates both
 * directions, so a combo already up is not shown again and a hidden one writes nothing.
 */
#include "frames/EnumeratedColumnFrames.h"

#include "dialogs/Dialogs.h"
#include "grids/GridUtils.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "grids/FilteredKey.h"
#include "grids/GridEditing.h"
#include "text/KeyChars.h"
#include "frames/RowAdders.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// During a grid's select event Row() is still the row being left, so a move within one row
// compares equal and starts no row check.
bool LeavesRow(const TStringGrid& grid, int row)
{
    return row != grid.Row();
}

} // namespace

// ------------------------------------------------- a column of combo items

TComboColumnFrame::TComboColumnFrame(TComponent* owner) : TGridFrame(owner)
{
}

// Keeps the addresses of the grid and the combo, so both must outlive the frame's use of them. The
// event handlers dereference them without a null check: a derived constructor has to call this
// before the grid can raise an event.
void TComboColumnFrame::BindComboColumn(TStringGrid& grid, TComboBox& combo, int col, TGridKeyPress keyPress)
{
    comboGrid_ = &grid;
    combo_ = &combo;
    comboCol_ = col;
    keyPress_ = keyPress;
}

void TComboColumnFrame::ShowColumnCombo(int col, int row)
{
    // Row 0 is the header, and a row past the end can hold no value. The focus test keeps the
    // combo away when the selection moves in a grid the user is not in.
    if (ComboShown || col != comboCol_ || row < 1 || row >= comboGrid_->RowCount() || !GridHasFocus())
        return;
    ShowComboOverCell(*combo_, col, row, ItemOfValue(CellInteger(*comboGrid_, col, row)));
}

void TComboColumnFrame::strGridClick(TObject*)
{
    // Serves a click on the cell that is already current. When the move itself has just shown the
    // combo, ComboShown turns this second call into nothing.
    ShowColumnCombo(comboGrid_->Col(), comboGrid_->Row());
}

void TComboColumnFrame::strGridKeyPress(TObject*, char& key)
{
    if (SwallowedByKeyDown(key))
        return;
    // The empty braces are an empty beforeDelete: the key rule gets no callback to run ahead of a
    // row it deletes.
    WhileSelecting([&] { keyPress_(*comboGrid_, key, {}); });
}

void TComboColumnFrame::strGridSelectCell(TObject*, int col, int row, bool& canSelect)
{
    // The check of the row being left comes first, since it may set canSelect to false; the combo
    // must not open over a cell the grid will not move to.
    if (LeavesRow(*comboGrid_, row))
        CheckRowLeave(canSelect, [this] { return RowsPass(); });
    if (canSelect)
        ShowColumnCombo(col, row);
}

void TComboColumnFrame::ColumnComboChange(TObject*)
{
    if (ComboShown)
        ComboChosen(*combo_, ValueOfItem(combo_->ItemIndex()));
}

void TComboColumnFrame::ColumnComboExit(TObject*)
{
    if (ComboShown)
        ComboLeft(*combo_, ValueOfItem(combo_->ItemIndex()));
}

// ------------------------------------------------------------ price limits

int PriceTypeItemOfValue(int value, int comboTag)
{
    // With Tag 1 the theoretical price is missing from the items, so what follows it stands one
    // place lower: value 7 is item 6. With other tags value and item are equal.
    return comboTag == 1 && value > 5 ? value - 1 : value;
}

int PriceTypeValueOfItem(int item, int comboTag)
{
    // The way back for Tag 1: item 6 gives value 7, while items 0 to 5 are their own values.
    // Change it together with PriceTypeItemOfValue and the item order in FillPriceTypes.
    return comboTag == 1 && item >= 6 ? item + 1 : item;
}

// Both macros are input to the include below and must be defined before it. The same row file is
// included in the class body in the header, so an edit to it reaches the declaration as well as
// this place.
#define FRAME_CLASS TfrmMiddlePrice
#define FRAME_ROWS "frames/restrictions/MiddlePrice.def"
#include "frames/FrameOutline.h"

TfrmMiddlePrice::TfrmMiddlePrice(TComponent* owner) : TComboColumnFrame(owner)
{
    // LoadRows has to come first, because the lines after it use the frame's controls.
    LoadRows(this);
    BindCaption(lblTitle);
    BindComboColumn(*strGrid, *cBoxPriceType, 2, ValueGridKeyPress);
    BindControls(strGrid, bBtnAdd, bBtnDel, {TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, 1, "0"});
    ClassKeys = true;
    FillPriceTypes();
}

void TfrmMiddlePrice::SetInstanceTag(int tag)
{
    // The Tag is set before the refill because FillPriceTypes reads it from the combo, as do
    // ItemOfValue and ValueOfItem. Tag 1 also turns ClassKeys off, which bBtnAddClick passes on
    // with the new row.
    cBoxPriceType->SetTag(tag);
    ClassKeys = tag != 1;
    FillPriceTypes();
}

void TfrmMiddlePrice::FillPriceTypes()
{
    TStrings& items = cBoxPriceType->Items();
    items.Clear();
    // The order is the stored format: an item's index is the value written to the cell, apart from
    // the shift for Tag 1. Inserting or moving an entry would change the meaning of values already
    // stored.
    for (TextId id : {TextId::PriceTypeDefault, TextId::PriceTypeWeighted, TextId::PriceTypeLast, TextId::PriceTypeOpen,
                      TextId::PriceTypeMarket, TextId::PriceTypeClose, TextId::PriceTypeTheoretical,
                      TextId::PriceTypeBidOffer})
    {
        if (cBoxPriceType->Tag() == 1 && id == TextId::PriceTypeTheoretical)
            continue;
        items.Add(Text(id));
    }
}

int TfrmMiddlePrice::ItemOfValue(int value) const
{
    return PriceTypeItemOfValue(value, cBoxPriceType->Tag());
}

int TfrmMiddlePrice::ValueOfItem(int item) const
{
    return PriceTypeValueOfItem(item, cBoxPriceType->Tag());
}

bool TfrmMiddlePrice::RowsPass()
{
    // The limits of plus and minus 1e50 leave practically the whole number range open, so the
    // check is about the cell being a number.
    return CheckGridPercentColumn(*strGrid, 1, 1e50, -1e50);
}

void TfrmMiddlePrice::bBtnAddClick(TObject*)
{
    // KeyToAdd must be set before each click. It is cleared after the row is added, so a further
    // click without a new key does nothing.
    if (Trim(KeyToAdd).empty() || ReadOnly)
        return;
    WhileSelecting(
        [&]
        {
            // The open editor is closed before the rows change, so that it does not stay open over
            // a cell of another row.
            strGrid->SetEditorMode(false);
            AddPriceDeviationRow(*strGrid, KeyToAdd, ClassKeys);
        });
    KeyToAdd.clear();
}

void TfrmMiddlePrice::bBtnDelClick(TObject*)
{
    WhileSelecting([&] { DeleteSelectedGridRow(*strGrid, bBtnDel, {}, {}); });
}

// ------------------------------------------------------------ correlations

#define FRAME_CLASS TfrmAddCorrelation
#define FRAME_ROWS "frames/lists/AddCorrelation.def"
#include "frames/FrameOutline.h"

TfrmAddCorrelation::TfrmAddCorrelation(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    BindControls(strGrdAddCorrelation, bBtnAddCorrelationAdd, bBtnAddCorrelationDel);
}

void TfrmAddCorrelation::strGrdAddCorrelationKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrdAddCorrelation;
    if (SwallowedByKeyDown(key))
        return;
    const int col = grid.Col();
    const int row = grid.Row();
    // Enter in an open editor walks the cells: one to the right, and from the last column to
    // column 0 of the next row. In the last row it returns to column 0 of that same row and adds
    // none. With 4 rows, Enter in the last column of row 2 goes to row 3, and in row 3 stays
    // there.
    if (key == kEnter && grid.EditorMode())
    {
        key = '\0';
        grid.SetEditorMode(false);
        WhileSelecting(
            [&]
            {
                if (col < grid.ColCount() - 1)
                    SelectGridCell(grid, col + 1, row);
                else
                    SelectGridCell(grid, 0, row < grid.RowCount() - 1 ? row + 1 : row);
            });
        return;
    }
    if (key == kEscape && grid.EditorMode() && row >= 1)
    {
        // Esc on a row with its key is the grid's: the cell gets back what
        // it held when the editor opened.
        if (Trim(grid.Cells(0, row)).empty())
        {
            key = '\0';
            grid.SetEditorMode(false);
            WhileSelecting([&] { DeleteGridRow(grid, row); });
        }
        return;
    }
    if (row < 1)
        return;
    // The program is chosen in the combo only.
    if (col == 2)
        TakeFilteredKey(key, '\0');
    else if (col == 4 || col == 5)
        TakeFilteredKey(key, FilterFloatKeyGrid(key, grid.EditorMode() && grid.InplaceEditor() != nullptr
                                                ? grid.InplaceEditor()->Text()
                                                : grid.Cells(col, row)));
}

void TfrmAddCorrelation::strGrdAddCorrelationSelectCell(TObject*, int col, int row, bool& canSelect)
{
    TStringGrid& grid = *strGrdAddCorrelation;
    // Columns 4 and 5 are checked in turn, and the && stops at the first failure, so one bad row
    // does not report twice.
    if (LeavesRow(grid, row))
        CheckRowLeave(canSelect,
                      [&] { return CheckGridPercentColumn(grid, 4, 1e50, -1e50) && CheckGridPercentColumn(grid, 5, 1e50, -1e50); });
    if (!canSelect || row < 1)
        return;
    if (col == 2)
    {
        // In-place editing is switched off for the combo's column so that no text editor opens
        // beneath the combo; moving to another column of a data row switches it on again.
        grid.SetOptions(grid.Options() & ~static_cast<TGridOptions>(goEditing));
        // Item 0 stands for the value 1 and item 1 for 0, hence the "1 - ItemIndex" in the two
        // combo handlers. A cell holding 1 shows item 0, and keeping that item gives 1 - 0 = 1
        // again.
        ShowComboOverCell(*cBoxAddCorrEdit, col, row, CellInteger(grid, col, row) == 1 ? 0 : 1);
    }
    else
        grid.SetOptions(grid.Options() | goEditing);
}

void TfrmAddCorrelation::cBoxAddCorrEditChange(TObject*)
{
    if (!ComboShown)
        return;
    ComboChosen(*cBoxAddCorrEdit, 1 - cBoxAddCorrEdit->ItemIndex());
}

void TfrmAddCorrelation::cBoxAddCorrEditExit(TObject*)
{
    // A program the file gave other than 0 and 1 shows as CLOSE: passed
    // through, it stays as read.
    if (ComboShown && cBoxAddCorrEdit->Visible())
        ComboLeft(*cBoxAddCorrEdit, 1 - cBoxAddCorrEdit->ItemIndex());
}

void TfrmAddCorrelation::bBtnAddCorrelationAddClick(TObject*)
{
    if (ReadOnly)
        return;
    TStringGrid& grid = *strGrdAddCorrelation;
    WhileSelecting(
        [&]
        {
            grid.SetEditorMode(false);
            // The old row count is the index of the new last row. The header is fixed after the
            // grid has grown, when there is a row below it.
            const int row = grid.RowCount();
            grid.SetRowCount(row + 1);
            grid.SetFixedRows(1);
            SetCorrelationTitles(grid);
            for (int col = 0; col < grid.ColCount(); ++col)
            {
                // Text and object are both reset, so nothing held earlier at this index shows up
                // in the new row. Columns from 3 on start at "0", the others empty.
                grid.SetCells(col, row, col >= 3 ? "0" : "");
                grid.SetObjects(col, row, nullptr);
            }
            // Text and integer have to agree: the text is what the cell displays, the integer is
            // what picks the combo's item. Both come after the loop, which resets the whole row.
            grid.SetCells(2, row, "OPEN");
            SetCellInteger(grid, 2, row, 1);
            FocusGridCell(grid, 0, row);
        });
    MarkChanged();
}

void TfrmAddCorrelation::bBtnAddCorrelationDelClick(TObject*)
{
    TStringGrid& grid = *strGrdAddCorrelation;
    if (grid.Row() < 1 || grid.RowCount() < 2)
        return;
    // The frame counts as changed only when DeleteRowAsked returns true.
    if (DeleteRowAsked(Text(TextId::FramesDeleteCorrelation)))
        MarkChanged();
}

// --------------------------------------------------- flood control by client

#define FRAME_CLASS TfrmFloodControlOnClients
#define FRAME_ROWS "frames/restrictions/FloodControlOnClients.def"
#include "frames/FrameOutline.h"

TfrmFloodControlOnClients::TfrmFloodControlOnClients(TComponent* owner) : TComboColumnFrame(owner)
{
    LoadRows(this);
    BindComboColumn(*strGrid, *cBoxProgramType, 4, IntegerColumnsGridKeyPress);
    BindControls(strGrid, bBtnAdd, bBtnDel, {TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, 0, ""});
    cBoxProgramType->Items().Clear();
    // ItemOfValue and ValueOfItem are not overridden here, so the index is the stored value: 0 for
    // the first item, 1 for the second. The order must stay.
    cBoxProgramType->Items().Add(Text(TextId::FramesNotControl));
    cBoxProgramType->Items().Add(Text(TextId::FramesControl));
}

bool TfrmFloodControlOnClients::RowsPass()
{
    return CheckGridTextColumn(*strGrid, 0, 12, true) && CheckGridAmountColumn(*strGrid, 1) &&
           CheckGridAmountColumn(*strGrid, 2) && CheckGridAmountColumn(*strGrid, 3);
}

void TfrmFloodControlOnClients::bBtnAddClick(TObject*)
{
    if (ReadOnly)
        return;
    AnsiString code;
    InputClientCode(Text(TextId::FramesAddingNewElement), Text(TextId::FramesNewClientPrompt), "",
                    ClientCodeDelimiter(), code);
    code = Trim(code);
    // However the dialog ended, a code that is blank after trimming adds no row and leaves the
    // frame unmarked.
    if (code.empty())
        return;
    WhileSelecting(
        [&]
        {
            strGrid->SetEditorMode(false);
            AddFloodControlClientRow(*strGrid, code);
        });
    MarkChanged();
}

void TfrmFloodControlOnClients::bBtnDelClick(TObject*)
{
    WhileSelecting([&] { DeleteSelectedGridRow(*strGrid, bBtnDel, {}, {}); });
    MarkChanged();
}

// --------------------------------------------------------------- pre-trade

#define FRAME_CLASS TfrmPreTrade
#define FRAME_ROWS "frames/restrictions/PreTrade.def"
#include "frames/FrameOutline.h"

TfrmPreTrade::TfrmPreTrade(TComponent* owner) : TComboColumnFrame(owner)
{
    LoadRows(this);
    BindCaption(lblTitle);
    BindComboColumn(*strGrid, *cBoxPriceType, 4, PreTradeGridKeyPress);
    BindControls(strGrid, bBtnAdd, bBtnDel, {TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, 1, "0"});
}

bool TfrmPreTrade::RowsPass()
{
    // The columns are checked from left to right and the first failure ends it, so the user gets
    // one message at a time.
    return CheckGridTextColumn(*strGrid, 0, 12, false) && CheckGridTextColumn(*strGrid, 1, 4, false) &&
           CheckGridAmountColumn(*strGrid, 2) && CheckGridTextColumn(*strGrid, 3, 12, false);
}

// ---------------------------------------------------- flood-control record

#define FRAME_CLASS TfrmFloodControlOrders
#define FRAME_ROWS "frames/restrictions/FloodControlOrders.def"
#include "frames/FrameOutline.h"

TfrmFloodControlOrders::TfrmFloodControlOrders(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    BindCaption(grpFloodControl);
    cBoxEnabled->SetItemIndex(0);
}

void TfrmFloodControlOrders::SetData(const TFloodControl& record)
{
    // A negative count shows as an empty field, which covers both markers GetData can return, -1
    // and -2.
    edtCount->SetText(record.count < 0 ? AnsiString() : IntToStr(record.count));
    cBoxEnabled->SetItemIndex(record.on ? 1 : 0);
}

void TfrmFloodControlOrders::GetData(TFloodControl& record) const
{
    const AnsiString text = Trim(edtCount->Text());
    // Cleared first so that both early returns leave the flag off, whatever the combo says. "12"
    // with item 1 gives count 12 and on; an empty field gives -1 and off; "1x" gives -2 and off.
    record.on = false;
    if (text.empty())
    {
        record.count = -1;
        return;
    }
    int count = 0;
    if (!TryStrToInt(text, count))
    {
        record.count = -2;
        return;
    }
    record.count = count;
    record.on = cBoxEnabled->ItemIndex() == 1;
}

void TfrmFloodControlOrders::edtCountKeyPress(TObject*, char& key)
{
    // Through unsigned char, a letter above 0x7F does not turn negative and pass as a control key.
    // Codes below 0x20, such as Backspace and Ctrl+V, must get through; pasted text therefore
    // skips this filter and is judged in GetData.
    const auto c = static_cast<unsigned char>(key);
    if ((key >= '0' && key <= '9') || c < 0x20)
        return;
    TakeFilteredKey(key, '\0');
}

} // namespace scrivel
