/*
 * Edits a switch and a grid of client codes with one value each. The switch goes to the model on
 * its click, while adding and deleting rows change the grid alone. Leaving the panel checks the
 * rows, gathers them in a separate list and moves that list into the model whole, so a refusal
 * half way leaves no partial result. The grid is then filled again from the sorted model.
 */
#include "pages/limits/MinClientAssetsPage.h"

#include "pages/PageGrids.h"
#include <memory>

#include "dialogs/Dialogs.h"
#include "grids/GridUtils.h"
#include "model/ListOrderings.h"
#include "model/RecordList.h"
#include "model/SectionIo.h"
#include "pages/PageMount.h"
#include "pages/SecuritiesFamily.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "grids/GridEditing.h"
#include "windows.h"

#define PAGE_CLASS TMinClientAssetsPage
#define PAGE_ROWS "pages/limits/MinClientAssetsPage.def"
#define PAGE_HANDLERS "pages/limits/MinClientAssetsPageHandlers.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

constexpr int kCodeCol = 0;
constexpr int kValueCol = 1;

// True when Shift, Alt or Ctrl is held, alone or together with the others.
bool Modified(TShiftState shift)
{
    return (shift & (ssShift | ssAlt | ssCtrl)) != 0;
}

// Puts the code in place of the first %1 only; a pattern without one comes back unchanged. With
// the code A7, "Client %1 exists" becomes "Client A7 exists".
AnsiString WithCode(const AnsiString& pattern, const AnsiString& code)
{
    AnsiString text = pattern;
    const std::size_t at = text.find("%1");
    if (at != AnsiString::npos)
        text.replace(at, 2, code);
    return text;
}

} // namespace

TMinClientAssetsPage::TMinClientAssetsPage(TComponent* owner) : TNodePage(owner)
{
    LoadParts();
    guards_.Guard(*strGrdMinClientAssets);
}

void TMinClientAssetsPage::FillMinClientAssetsPage()
{
    // While skipRefill_ is set the grid keeps what the user typed; a fill would replace it with
    // the model's rows.
    if (model_ == nullptr || skipRefill_)
        return;
    cBoxCheckMinClientAssets->SetChecked(model_->CheckMinClientAssets);
    SetControlEnabled(*pnlMinClientAssets, model_->CheckMinClientAssets, true);
    FillMinClientAssetsGrid(*strGrdMinClientAssets, model_->MinClientAssets);
}

void TMinClientAssetsPage::cBoxCheckMinClientAssetsClick(TObject*)
{
    if (model_ == nullptr)
        return;
    model_->CheckMinClientAssets = cBoxCheckMinClientAssets->Checked();
    SetControlEnabled(*pnlMinClientAssets, model_->CheckMinClientAssets, true);
}

void TMinClientAssetsPage::strGrdMinClientAssetsEnter(TObject*)
{
    SetGridEditable(*strGrdMinClientAssets, false);
}

void TMinClientAssetsPage::strGrdMinClientAssetsKeyDown(TObject* sender, WORD& key, TShiftState shift)
{
    TStringGrid& grid = *strGrdMinClientAssets;
    // A key routed this way goes through the page's own key-press handler, so it meets the same
    // rules as a typed character, and nothing below sees it.
    if (RouteEditorKeyToKeyPress(grid, key, [&](char& c) { strGrdMinClientAssetsKeyPress(sender, c); }))
        return;
    // Insert and Delete act on rows only when pressed alone; combinations such as Shift+Insert
    // stop here.
    if (Modified(shift))
        return;
    TakeInsertDeleteKeyWhileTyping(grid, key, *bBtnMinClientAssetsAdd, *bBtnMinClientAssetsDel);
}

void TMinClientAssetsPage::strGrdMinClientAssetsKeyPress(TObject*, char& key)
{
    GridKeyPressCommon(*strGrdMinClientAssets, key, {});
}

void TMinClientAssetsPage::strGrdMinClientAssetsSelectCell(TObject*, int col, int row, bool& canSelect)
{
    TStringGrid& grid = *strGrdMinClientAssets;
    // The row being left is checked before the sort, since sorting would move a bad row away from
    // where the user edited it.
    if (!CanLeaveGridRow(grid, canSelect, row))
        return;
    // Sorting can shift the row the user is heading for, and the result is its new index. If row 3
    // becomes row 2, the selection of row 3 is cancelled and the same column of row 2 gets the
    // focus instead.
    const int moved = SortGridRowsByText(grid, row);
    if (moved == row)
        return;
    canSelect = false;
    grid.FocusCell(col, moved);
}

void TMinClientAssetsPage::bBtnMinClientAssetsAddClick(TObject*)
{
    TStringGrid& grid = *strGrdMinClientAssets;
    const char delimiter = QueryCharDelimiter();
    // The rows already there must pass first, so no new row is added beside a bad one.
    if (!CheckMinClientAssetsGrid(grid, delimiter))
        return;
    AnsiString code;
    InputClientCode(Text(TextId::FramesAddingNewElement), Text(TextId::FramesNewClientPrompt), "", delimiter, code);
    code = Trim(code);
    // An empty code, whether left blank or made of spaces only, adds nothing.
    if (code.empty())
        return;
    // Row 0 holds the titles, so only a match from row 1 on counts as an existing client.
    if (grid.FixedRows() > 0 && FindInGridColumn(grid, kCodeCol, code) >= 1)
    {
        ShowMessage(WithCode(Text(TextId::FrameSetClientExists), code));
        return;
    }
    const int row = InsertGridRowSorted(grid, code, 0);
    // The new row starts with a value that reads as a number, so it passes the exit check even if
    // the user types nothing.
    grid.SetCells(kValueCol, row, "0");
    SetGridTitles(grid, {Text(TextId::TitleClientCodes), Text(TextId::TitleValue)});
    FocusGridCell(grid, kValueCol, row);
}

void TMinClientAssetsPage::bBtnMinClientAssetsDelClick(TObject*)
{
    TStringGrid& grid = *strGrdMinClientAssets;
    if (grid.FixedRows() == 0)
        return;
    DeleteSelectedGridRow(grid, bBtnMinClientAssetsDel,
                          [](TStringGrid&) { return ConfirmYesNo(Text(TextId::ServiceDeleteMatch)) == IDYES; }, {});
    SetGridEditable(grid, false);
}

void TMinClientAssetsPage::pnlMinClientAssetsExit(TObject*)
{
    if (model_ == nullptr)
        return;
    TStringGrid& grid = *strGrdMinClientAssets;
    // Without fixed rows the grid counts as empty: the loop and the duplicate search are skipped,
    // and an empty list replaces the model's.
    const bool rows = grid.FixedRows() > 0;
    // Each refusal: its message on the cell, the page's node selected again
    // and the cell opened once more; the model as it was.
    const int badValue = FirstFailingRow(grid, kValueCol, false,
                                         [](const AnsiString& text)
                                         {
                                             double value = 0;
                                             // Both ends of the range are allowed: 1e50 passes and
                                             // 1e51 is refused, as is text that does not read as a
                                             // number.
                                             return ReadNumber(text, value) && value >= -1e50 && value <= 1e50;
                                         });
    if (badValue >= 1)
    {
        SelectOwnNode();
        ShowMessage(Text(TextId::BadPercent) + grid.Cells(kValueCol, badValue));
        PutOnBadCell(grid, kValueCol, badValue);
        return;
    }
    TOwnedList<TMinClientAssets> taken;
    for (int r = 1; rows && r < grid.RowCount(); ++r)
    {
        const AnsiString code = Trim(grid.Cells(kCodeCol, r));
        if (code.empty())
            continue;
        auto record = std::make_unique<TMinClientAssets>();
        // A longer code is cut, so one of 23 characters loses its last three.
        record->code = code.substr(0, 20);
        if (!ReadNumber(Trim(grid.Cells(kValueCol, r)), record->value))
        {
            SelectOwnNode();
            ShowMessage(Text(TextId::VolumeBadLimitValue) + grid.Cells(kValueCol, r));
            PutOnBadCell(grid, kValueCol, r);
            return;
        }
        AddRecord(taken, std::move(record));
    }
    const int repeated = rows ? FindDuplicateInGridColumn(grid, kCodeCol) : -1;
    if (repeated >= 1)
    {
        SelectOwnNode();
        ShowMessage(Text(TextId::DuplicateValue) + grid.Cells(kCodeCol, repeated));
        PutOnBadCell(grid, kValueCol, repeated);
        return;
    }
    // The list is moved in only after the last check, then sorted before the grid is filled, so
    // the grid shows the rows in the model's order.
    model_->MinClientAssets = std::move(taken);
    SortMinClientAssets(model_->MinClientAssets);
    FillMinClientAssetsGrid(grid, model_->MinClientAssets);
}

TMinClientAssetsPage* MountMinClientAssetsPage(TWinControl* sheet, TOptDealer& model)
{
    return MountPage<TMinClientAssetsPage>(sheet, &TMinClientAssetsPage::FillMinClientAssetsPage, model);
}

} // namespace scrivel
