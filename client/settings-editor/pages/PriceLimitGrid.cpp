/*
 * Moves price limits between a record's lists, a string grid and the centre-price combos. Filling
 * puts record i in grid row i + 1; collecting reads the rows into a list of its own and replaces
 * the caller's list once the last row has passed, then calls the reload hook. A row that fails
 * ends the collection: a tree node is selected, the message shown and the cell focused again, with
 * the grid's contents saved around the selection. The record functions map one kind number to a
 * list or a centre price, so a page must pass the same kind to all of them.
 */
#include "pages/PriceLimitGrid.h"

#include "pages/PageGrids.h"
#include <algorithm>
#include <set>
#include <vector>

#include "dialogs/Dialogs.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/GridFrame.h"
#include "grids/GridUtils.h"
#include "model/InstrumentSets.h"
#include "model/ListOrderings.h"
#include "model/SectionIo.h"
#include "pages/limits/PriceLimitPage.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "grids/GridEditing.h"
#include "grids/OptionControls.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// Columns are addressed by position. A two-column grid ends before kTypeCol, so the column count
// is compared with it before that column is used.
constexpr int kCodeCol = 0;
constexpr int kDeviationCol = 1;
constexpr int kTypeCol = 2;

// What the user typed, as the grid holds it: selecting a node refills the
// node's page, and the rows being corrected must survive that.
struct TGridSnapshot
{
    explicit TGridSnapshot(const TStringGrid& grid)
        : rows(grid.RowCount()), cols(grid.ColCount()), fixedRows(grid.FixedRows())
    {
        // Cells are stored row by row; Restore runs one index through the same nesting, so both
        // loops must keep this order.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                cells.push_back({grid.Cells(c, r), grid.Objects(c, r)});
    }
    void Restore(TStringGrid& grid) const
    {
        grid.SetEditorMode(false);
        // The fixed rows are dropped while the size changes and set again last, because a VCL grid
        // must have more rows than fixed rows.
        grid.SetFixedRows(0);
        grid.SetColCount(cols);
        grid.SetRowCount(rows);
        std::size_t i = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c, ++i)
            {
                grid.SetCells(c, r, cells[i].first);
                grid.SetObjects(c, r, cells[i].second);
            }
        grid.SetFixedRows(fixedRows);
    }

    int rows, cols, fixedRows;
    // Text and object pointer of each cell; the pointers are copied, not owned.
    std::vector<std::pair<AnsiString, TObject*>> cells;
};

void SelectFailureNode(TStringGrid& grid, int node)
{
    TformDealerEdit* window = TformDealerEdit::Instance();
    if (window == nullptr || window->treeOptions == nullptr)
        return;
    if (node < 0)
    {
        // A negative node stands for the order-price page, picked by the window's soft mode.
        node = window->PriceLimitSoftMode() == 1 ? TPriceLimitPage::kSoftNode : TPriceLimitPage::kHardNode;
    }
    TTreeNode* item = window->treeOptions->Items().Item(node);
    if (item == nullptr || MarkRefusedNode(item))
        return;
    // The snapshot has to be taken before the node is selected, since that refills the page and
    // would lose the typed rows.
    const TGridSnapshot snapshot(grid);
    window->SelectOptionNode(item);
    snapshot.Restore(grid);
}

void ShowSheet(TTabSheet* sheet)
{
    if (sheet != nullptr && sheet->PageControl() != nullptr)
        sheet->PageControl()->SetActivePage(sheet);
}

// The user back on the faulty cell, its editor open.
void BackToCell(TStringGrid& grid, int col, int row)
{
    // A grid that cannot take the focus still gets its current cell set. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp requires: one row with one
    // fixed row gives clamp(row, 1, 1).
    if (grid.CanFocus())
        PutOnBadCell(grid, col, row);
    else
        grid.FocusCell(col, std::clamp(row, grid.FixedRows(), std::max(grid.RowCount() - 1, grid.FixedRows())));
}

// The page is brought up before the message, and the cell is focused after it because the message
// box takes the focus. The result is false so that a caller can return the call itself.
bool Fail(TStringGrid& grid, const TPriceLimitCollectHooks& hooks, const AnsiString& message, int col, int row)
{
    SelectFailureNode(grid, hooks.failureNode);
    ShowMessage(message);
    BackToCell(grid, col, row);
    return false;
}

} // namespace

void FillPriceLimitGrid(TStringGrid& grid, const TPriceLimitList* list, bool classRows)
{
    const int records = list != nullptr ? static_cast<int>(list->size()) : 0;
    grid.SetEditorMode(false);
    PrepareGridRows(grid, records);
    // The title row is emptied first, so titles of an earlier list do not stay beside the text for
    // an empty one.
    for (int col = 0; col < grid.ColCount(); ++col)
    {
        grid.SetCells(col, 0, "");
        grid.SetObjects(col, 0, nullptr);
    }
    if (records == 0)
    {
        grid.SetCells(kCodeCol, 0, Text(classRows ? TextId::NoClasses : TextId::PriceLimitNoSecurities));
        return;
    }
    grid.SetCells(kCodeCol, 0, Text(classRows ? TextId::TitleClass : TextId::TitleInstrument));
    if (grid.ColCount() > kDeviationCol)
        grid.SetCells(kDeviationCol, 0, Text(TextId::FramesTitlePriceDeviation));
    const bool withType = grid.ColCount() > kTypeCol;
    if (withType)
        grid.SetCells(kTypeCol, 0, Text(TextId::FramesTitleDeviationType));
    for (int i = 0; i < records; ++i)
    {
        const TPriceLimitRow& record = (*list)[static_cast<std::size_t>(i)];
        grid.SetCells(kCodeCol, i + 1, record.code.str());
        if (grid.ColCount() > kDeviationCol)
            grid.SetCells(kDeviationCol, i + 1, NumberText(record.value));
        if (withType)
        {
            grid.SetCells(kTypeCol, i + 1, MiddlePriceTypeCaption(record.middle));
            // Collecting takes the 1 off again: kind -1 is held as 0 and read back as -1, kind 2
            // is held as 3.
            SetCellInteger(grid, kTypeCol, i + 1, record.middle + 1);
        }
    }
}

bool CollectPriceLimitGrid(TStringGrid& grid, TTabSheet* sheet, TPriceLimitList& list, bool classRows,
                           const TPriceLimitCollectHooks& hooks)
{
    if (HasDataRows(grid) && !CheckGridPercentColumn(grid, kDeviationCol, 1e50, -1e50))
    {
        // The current cell is read before the node is selected, as the refill can move it.
        const int col = grid.Col();
        const int row = grid.Row();
        SelectFailureNode(grid, hooks.failureNode);
        ShowSheet(sheet);
        BackToCell(grid, col, row);
        return false;
    }
    // Rows gather here, so a fault in a later row leaves the caller's list untouched.
    TPriceLimitList rows;
    std::set<AnsiString> seen;
    const bool withType = grid.ColCount() > kTypeCol;
    for (int r = 1; HasDataRows(grid) && r < grid.RowCount(); ++r)
    {
        // The cut comes before the duplicate test: two longer codes that agree up to the maximum
        // length count as the same code.
        const AnsiString code = Trim(grid.Cells(kCodeCol, r)).substr(0, TPriceLimitRow().code.MaxLength());
        if (code.empty())
            continue;
        if (classRows && !ClassExists(code))
            return Fail(grid, hooks, StringReplace(Text(TextId::PriceLimitCodeMissing), "%1", code, rfReplaceAll),
                        kCodeCol, r);
        TPriceLimitRow row;
        row.code = code;
        const AnsiString deviation = grid.Cells(kDeviationCol, r);
        if (!ReadNumber(deviation, row.value))
            return Fail(grid, hooks, Text(TextId::BadPercent) + deviation, kDeviationCol, r);
        // Without a kind column the row gets -1, the default kind.
        row.middle = withType ? CellInteger(grid, kTypeCol, r) - 1 : -1;
        // The later of two equal codes is reported, at its own row.
        if (!seen.insert(code).second)
            return Fail(grid, hooks, Text(TextId::DuplicateValue) + code, kCodeCol, r);
        rows.push_back(row);
    }
    SortPriceLimitPercents(rows);
    list = std::move(rows);
    // Taken before the reload, which can move the selection. Skipped blank rows can also make the
    // grid shorter: with row 5 selected and 4 rows left including the title, the clamp gives row
    // 3.
    const int selected = grid.Row();
    if (hooks.reload)
        hooks.reload();
    if (HasDataRows(grid))
        grid.FocusCell(std::max(grid.Col(), grid.FixedCols()), std::clamp(selected, 1, grid.RowCount() - 1));
    return true;
}

void AddPriceLimitRow(TfrmMiddlePrice& frame, bool classRows, vcl::TObject* sender)
{
    if (!CheckGridPercentColumn(*frame.strGrid, 1, 1e50, -1e50))
        return;
    AnsiString code;
    if (classRows)
        code = SelectClassCode();
    else
        InputClassOrSecurityCode(Text(TextId::FramesAddingNewElement), Text(TextId::ClientsNewSecurityPrompt), "",
                                 code);
    if (Trim(code).empty())
        return;
    // The key must be set before the frame's own add handler runs.
    frame.KeyToAdd = Trim(code);
    frame.bBtnAddClick(sender);
}

TPriceLimitList* RecordPriceLimitList(TDEClient* record, int kind)
{
    if (record == nullptr)
        return nullptr;
    switch (kind)
    {
    case 0:
    case 4:
        return record->GetPriceLimit(kind == 4 ? 1 : 0);
    case 1:
    case 5:
        return record->GetSecPriceLimit(kind == 5 ? 1 : 0);
    case 2:
        return &record->MutablePriceLimits().CreditPriceLimit;
    // Kind 3, and with it any number not listed above.
    default:
        return &record->MutablePriceLimits().CreditSecPriceLimit;
    }
}

// Both overloads must map the kinds alike, or a page would show one list and edit another.
const TPriceLimitList* RecordPriceLimitList(const TDEClient* record, int kind)
{
    if (record == nullptr)
        return nullptr;
    const TClientPriceLimits& limits = record->PriceLimits();
    switch (kind)
    {
    case 0:
    case 4:
        return limits.PriceLimit.At(kind == 4 ? 1 : 0);
    case 1:
    case 5:
        return limits.SecPriceLimit.At(kind == 5 ? 1 : 0);
    case 2:
        return &limits.CreditPriceLimit;
    default:
        return &limits.CreditSecPriceLimit;
    }
}

void FillMiddlePriceChoices(TComboBox& combo, bool classRows)
{
    // Leaving out the theoretical price shifts what follows it: bid/offer is item 6 for class rows
    // but item 5 for securities.
    for (const TextId id : {TextId::ClientsMiddleWeighted, TextId::ClientsMiddleLast, TextId::ClientsMiddleOpen,
                            TextId::ClientsMiddleMarket, TextId::ClientsMiddleClose, TextId::ClientsMiddleTheoretical,
                            TextId::ClientsMiddleBidOffer})
        if (id != TextId::ClientsMiddleTheoretical || classRows)
            combo.Items().Add(Text(id));
}

void ShowRecordMiddlePrice(TComboBox& combo, const TDEClient* record, int kind)
{
    if (record == nullptr)
        combo.SetItemIndex(-1);
    else if (kind == 0 || kind == 4)
        combo.SetItemIndex(record->GetPriceLimit_MIDDLE(kind == 4 ? 1 : 0, 0));
    else if (kind == 1 || kind == 5)
        SetPriceTypeComboIndex(combo, record->GetSecPriceLimit_MIDDLE(kind == 5 ? 1 : 0, 0));
    else if (kind == 2)
        combo.SetItemIndex(record->PriceLimits().CreditPriceLimit_MIDDLE);
    else
        SetPriceTypeComboIndex(combo, record->PriceLimits().CreditSecPriceLimit_MIDDLE);
}

void StoreRecordMiddlePrice(TDEClient& record, int kind, int item)
{
    if (kind == 0 || kind == 4)
        record.SetPriceLimit_MIDDLE(kind == 4 ? 1 : 0, item);
    else if (kind == 1 || kind == 5)
        record.SetSecPriceLimit_MIDDLE(kind == 5 ? 1 : 0, item);
    else if (kind == 2)
        record.MutablePriceLimits().CreditPriceLimit_MIDDLE = item;
    else
        record.MutablePriceLimits().CreditSecPriceLimit_MIDDLE = ComboIndexToPriceType(item);
}

} // namespace scrivel
