/*
 * Shows the code substitutions of the settings model in a four-column grid and takes the edits
 * back. FillClientSubstPage loads and sorts the grid, then holds a copy of its rows; leaving the
 * panel runs CheckRows, and ReadQuadGrid writes the grid to the model when that passes. Two flags
 * keep the handlers quiet while code acts on the controls: filling_ stops the check box clicks
 * from storing, and sorting_ stops the select-cell handler from sorting again. Both must be
 * lowered once the work is done, or later edits would be ignored.
 */
#include "pages/clients/ClientSubstPage.h"

#include "dialogs/Dialogs.h"
#include "grids/GridEditing.h"
#include "grids/GridUtils.h"
#include "grids/QuadGrid.h"
#include "host/HostServices.h"
#include "model/CodeValidators.h"
#include "pages/PageGrids.h"
#include "pages/PageMount.h"
#include "pages/SecuritiesFamily.h"
#include "resources/Texts.h"

#define PAGE_CLASS TClientSubstPage
#define PAGE_ROWS "pages/clients/ClientSubstPage.def"
#define PAGE_HANDLERS "pages/clients/ClientSubstPageHandlers.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

TClientSubstPage::TClientSubstPage(TComponent* owner) : TNodePage(owner)
{
    LoadParts();
}

bool TClientSubstPage::HasDataRows() const
{
    return strGrdClCodesChange->FixedRows() > 0 && strGrdClCodesChange->RowCount() > 1;
}

void TClientSubstPage::SetTitles()
{
    TStringGrid& grid = *strGrdClCodesChange;
    grid.SetCells(0, 0, Text(TextId::PeopleSubstExchangeCode));
    grid.SetCells(1, 0, Text(TextId::PeopleSubstExchangeAccount));
    grid.SetCells(2, 0, Text(TextId::PeopleSubstBrokerCode));
    grid.SetCells(3, 0, Text(TextId::PeopleSubstBrokerAccount));
}

void TClientSubstPage::FillClientSubstPage()
{
    if (model_ == nullptr)
        return;
    filling_ = true;
    // With sorting_ up, strGrdClCodesChangeSelectCell returns at once, so the focus set below
    // cannot start a second sort in the middle of the fill.
    sorting_ = true;
    TStringGrid& grid = *strGrdClCodesChange;
    grid.SetEditorMode(false);
    FillQuadGrid(grid, model_->ChangeClientCodes, true, 1);
    SetTitles();
    SortGridRowsByTwoCells(grid, -1);
    if (HasDataRows())
        grid.FocusCell(0, 1);
    sorting_ = false;
    heldRows_.Clear();
    // Held after the sort, so the copy is of the rows as they are shown. CheckRows compares
    // against it to tell rows left alone from edited ones.
    HoldGridRows(grid, heldRows_);
    cBoxCrossTradeRetry->SetChecked(model_->CrossTradeRetry);
    // The box shows the opposite of the model: a stored true leaves it unchecked, and its click
    // handler turns the value round again when storing.
    cBoxChangeClientCodesStrict->SetChecked(!model_->ChangeClientCodesStrict);
    cBoxCrossTradeRetry->SetEnabled(HasDataRows());
    filling_ = false;
}

void TClientSubstPage::ApplyCrossTradeRule()
{
    const bool rows = HasDataRows();
    cBoxCrossTradeRetry->SetEnabled(rows);
    // A box that is already clear raises no click, so the second branch writes false to the model
    // itself.
    if (!rows && cBoxCrossTradeRetry->Checked())
        cBoxCrossTradeRetry->SetChecked(false); // its click stores false
    else if (!rows && model_ != nullptr)
        model_->CrossTradeRetry = false;
}

bool TClientSubstPage::CheckRows()
{
    TStringGrid& grid = *strGrdClCodesChange;
    if (!HasDataRows())
        return true;
    const char delimiter = QueryCharDelimiter();
    // A substitution the file gave (a code left empty among them) stays as
    // read while its row is as the page was filled.
    const TKeptRows kept(grid, heldRows_);
    for (int r = 1; r < grid.RowCount(); ++r)
    {
        if (TKeptRows::Kept(grid, r))
            continue;
        for (int c = 0; c < 4; ++c)
        {
            // The trimmed text goes back into the cell before the check, so what passed the check
            // is what ReadQuadGrid later takes.
            const AnsiString cell = Trim(grid.Cells(c, r));
            grid.SetCells(c, r, cell);
            // Columns 1 and 3 hold accounts, 0 and 2 codes; c % 2 == 1 tells the check which of
            // the two it gets.
            const AnsiString problem = SubstitutionCodeProblem(cell, c % 2 == 1, delimiter);
            if (problem.empty())
                continue;
            ShowMessage(problem);
            // sorting_ is up here because a sort started by the focus move could carry the row
            // elsewhere and leave r pointing at another.
            sorting_ = true;
            FocusGridCell(grid, c, r);
            sorting_ = false;
            return false;
        }
    }
    sorting_ = true;
    const bool unique = CheckQuadGridDuplicates(grid, Text(TextId::PeopleSubstPairExists));
    sorting_ = false;
    return unique;
}

void TClientSubstPage::pnlClCodesChangeExit(TObject*)
{
    if (model_ == nullptr)
        return;
    if (!CheckRows())
    {
        SelectWindowNode(kNode);
        return;
    }
    ReadQuadGrid(*strGrdClCodesChange, model_->ChangeClientCodes, true);
}

void TClientSubstPage::strGrdClCodesChangeEnter(TObject*)
{
    SetGridEditable(*strGrdClCodesChange, false);
}

void TClientSubstPage::strGrdClCodesChangeKeyDown(TObject* sender, WORD& key, TShiftState shift)
{
    TStringGrid& grid = *strGrdClCodesChange;
    if (RouteEditorKeyToKeyPress(grid, key, [&](char& c) { strGrdClCodesChangeKeyPress(sender, c); }))
        return;
    if (key == VK_INSERT && (shift & (ssShift | ssCtrl | ssAlt)) == 0)
    {
        key = 0;
        bBtnClCodesChangeAdd->Click();
    }
    else if (key == VK_DELETE && shift == 0 && !(grid.EditorMode() && !Trim(EditedText(grid)).empty()))
    {
        key = 0;
        bBtnClCodesChangeDel->Click();
    }
}

void TClientSubstPage::strGrdClCodesChangeKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrdClCodesChange;
    sorting_ = true;
    GridKeyPressCommon(grid, key, {});
    sorting_ = false;
    if (grid.RowCount() <= 1)
        ApplyCrossTradeRule();
}

void TClientSubstPage::strGrdClCodesChangeSelectCell(TObject*, int col, int row, bool& canSelect)
{
    TStringGrid& grid = *strGrdClCodesChange;
    if (sorting_ || row == grid.Row() || !HasDataRows() || grid.Row() < 1)
        return;
    sorting_ = true;
    const int left = grid.Row();
    grid.SetEditorMode(false);
    // The row being left may have been edited out of order. If it was row 3 and now sorts to row
    // 1, moved is 1: the person's own selection is refused and the focus goes to row 1, in the
    // clicked column.
    const int moved = SortGridRowsByTwoCells(grid, left);
    if (moved != left)
    {
        canSelect = false;
        grid.FocusCell(col, moved);
    }
    sorting_ = false;
}

void TClientSubstPage::bBtnClCodesChangeAddClick(TObject*)
{
    if (!CheckRows())
        return;
    TStringGrid& grid = *strGrdClCodesChange;
    sorting_ = true;
    grid.SetEditorMode(false);
    const bool had = HasDataRows();
    // A grid without data goes to 2 rows, the titles and one blank; one with 4 rows goes to 5.
    grid.SetRowCount(had ? grid.RowCount() + 1 : 2);
    const int row = grid.RowCount() - 1;
    for (int c = 0; c < 4; ++c)
        grid.SetCells(c, row, "");
    SetTitles();
    ApplyCrossTradeRule();
    FocusGridCell(grid, 0, row);
    sorting_ = false;
}

void TClientSubstPage::bBtnClCodesChangeDelClick(TObject*)
{
    TStringGrid& grid = *strGrdClCodesChange;
    if (!HasDataRows() || grid.Row() < 1)
        return;
    if (ConfirmYesNo(Text(TextId::ServiceDeleteMatch)) != IDYES)
        return;
    sorting_ = true;
    grid.SetEditorMode(false);
    DeleteGridRow(grid, grid.Row());
    sorting_ = false;
    ApplyCrossTradeRule();
    SetGridEditable(grid, false);
}

void TClientSubstPage::cBoxCrossTradeRetryClick(TObject*)
{
    if (model_ != nullptr && !filling_)
        model_->CrossTradeRetry = cBoxCrossTradeRetry->Checked();
}

void TClientSubstPage::cBoxChangeClientCodesStrictClick(TObject*)
{
    if (model_ != nullptr && !filling_)
        model_->ChangeClientCodesStrict = !cBoxChangeClientCodesStrict->Checked();
}

TClientSubstPage* MountClientSubstPage(TWinControl* sheet, TOptDealer& model)
{
    return MountPage<TClientSubstPage>(sheet, &TClientSubstPage::FillClientSubstPage, model);
}

} // namespace scrivel
