/*
 * Applies the shared rules of a grid that pairs a tag with its class list, without keeping state
 * of its own: the caller owns the grid, the held values and the checking flag. Adding and deleting
 * work on the grid's rows, and what is typed into the classes is tested when a move leaves the
 * row.
 */
#include "pages/SettleTagGrid.h"

#include "dialogs/Dialogs.h"
#include "grids/GridUtils.h"
#include "pages/PageGrids.h"
#include "pages/PageKeys.h"
#include "resources/Texts.h"
#include "host/HostServices.h"
#include "grids/GridEditing.h"
#include "frames/RowAdders.h"

using namespace vcl;

namespace scrivel
{

bool TakeSettleTagKey(TStringGrid& grid, char& key)
{
    if (key == kEnter)
    {
        // With no editor open the key stays as it was but still counts as taken, so the caller's
        // own key rules are skipped.
        if (!grid.EditorMode())
            return true;
        key = 0;
        grid.SetEditorMode(false);
        if (grid.Col() == 0)
            grid.FocusCell(1, grid.Row());
        else if (grid.Row() + 1 < grid.RowCount())
            grid.FocusCell(0, grid.Row() + 1);
        return true;
    }
    if (key == kEscape)
    {
        if (!grid.EditorMode() || !DataRowCurrent(grid))
            return true;
        // Esc on a cell other than an emptied tag is the grid's: the cell
        // gets back what it held when the editor opened.
        if (grid.Col() == 0 && Trim(EditedText(grid)).empty())
        {
            key = 0;
            grid.SetEditorMode(false);
            DeleteGridRow(grid, grid.Row());
        }
        return true;
    }
    return false;
}

void CheckSettleTagMove(TStringGrid& grid, const THeldValues& held, bool& checking, bool& canSelect)
{
    if (!canSelect || checking || !HasDataRows(grid))
        return;
    // The check may select the bad cell, which raises this move event again; the flag lets that
    // inner move pass.
    checking = true;
    canSelect = CheckGridClassColumnByRow(grid, 1, true, false,
                                          [&held](const AnsiString& key, const AnsiString& code)
                                          { return ClassExists(code) || held.HoldsItemOf(key, code); });
    checking = false;
}

void AskSettleTagRow(TStringGrid& grid)
{
    AnsiString tag;
    InputSettleTag(Text(TextId::FramesAddingNewElement), Text(TextId::OthersNewSettleTagPrompt), "", tag);
    tag = Trim(tag);
    if (tag.empty())
        return;
    AddKeyValueGridRow(grid, tag, Text(TextId::FramesTitleSettleTag), Text(TextId::FramesTitleClassList));
}

void DeleteSettleTagRow(TStringGrid& grid)
{
    if (!DataRowCurrent(grid) || ConfirmYesNo(Text(TextId::OthersDeleteSettleTag)) != IDYES)
        return;
    // Closed before the row goes, so that no editor stays open over a row being removed.
    grid.SetEditorMode(false);
    DeleteGridRow(grid, grid.Row());
}

} // namespace scrivel
