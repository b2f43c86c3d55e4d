#include "pages/PageGrids.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dialogs/Dialogs.h"
#include "grids/GridUtils.h"
#include "model/SectionIo.h"
#include "pages/PageKeys.h"
#include "pages/SecuritiesFamily.h"
#include "resources/Texts.h"
#include "grids/GridEditing.h"
#include "vcl/SysUtils.h"

namespace scrivel
{

namespace
{
} // namespace

bool HasDataRows(const vcl::TStringGrid& grid)
{
    return grid.FixedRows() > 0 && grid.RowCount() > 1;
}

bool DataRowCurrent(const vcl::TStringGrid& grid)
{
    return HasDataRows(grid) && grid.Row() >= 1;
}

bool TakeRowKey(vcl::TStringGrid& grid, char& key, vcl::TButton& del)
{
    if (key == kEnter)
    {
        if (grid.EditorMode())
            grid.SetEditorMode(false);
        if (grid.Row() + 1 < grid.RowCount())
            grid.SetRow(grid.Row() + 1);
        key = 0;
        return true;
    }
    if (key == kEscape)
    {
        if (DataRowCurrent(grid) && grid.EditorMode() && grid.InplaceEditor() != nullptr &&
            vcl::Trim(grid.InplaceEditor()->Text()).empty())
        {
            key = 0;
            del.Click();
        }
        return true;
    }
    return false;
}

void ReselectCurrentCell(vcl::TStringGrid& grid)
{
    bool canSelect = true;
    if (grid.OnSelectCell)
        grid.OnSelectCell(&grid, grid.Col(), grid.Row(), canSelect);
}

bool ScaleGridGood(vcl::TStringGrid& grid)
{
    const int tag = grid.Tag();
    grid.SetTag(1);
    const bool good = CheckGridPercentColumn(grid, 1, 1e50, -1e50) && CheckGridAmountColumn(grid, 0);
    grid.SetTag(tag);
    return good;
}

vcl::AnsiString EditedText(const vcl::TStringGrid& grid)
{
    return grid.EditorMode() && grid.InplaceEditor() != nullptr ? grid.InplaceEditor()->Text()
                                                                : grid.Cells(grid.Col(), grid.Row());
}

void SetDataRows(vcl::TStringGrid& grid, int count)
{
    if (count == 0)
    {
        grid.SetFixedRows(0);
        grid.SetRowCount(1);
        return;
    }
    grid.SetRowCount(count + 1);
    grid.SetFixedRows(1);
}

void ClickInsertDeleteKey(WORD& key, vcl::TButton& add, vcl::TButton& del)
{
    if (key == VK_INSERT)
    {
        key = 0;
        add.Click();
    }
    else if (key == VK_DELETE)
    {
        key = 0;
        del.Click();
    }
}

void TakeInsertDeleteKey(vcl::TStringGrid& grid, WORD& key, vcl::TButton& add, vcl::TButton& del)
{
    if (key == VK_DELETE && grid.EditorMode() && !vcl::Trim(grid.Cells(0, grid.Row())).empty())
        return;
    ClickInsertDeleteKey(key, add, del);
}

void TakeInsertDeleteKeyWhileTyping(vcl::TStringGrid& grid, WORD& key, vcl::TButton& add, vcl::TButton& del)
{
    if (key == VK_DELETE && grid.EditorMode() && !vcl::Trim(EditedText(grid)).empty())
        return;
    ClickInsertDeleteKey(key, add, del);
}

void TakeEditedGridKeyDown(vcl::TStringGrid& grid, WORD& key, vcl::TButton& add, vcl::TButton& del,
                           const std::function<void(char&)>& keyPress)
{
    if (!RouteEditorKeyToKeyPress(grid, key, keyPress))
        TakeInsertDeleteKey(grid, key, add, del);
}

void TakeEditedGridKeyDownWhileTyping(vcl::TStringGrid& grid, WORD& key, vcl::TButton& add, vcl::TButton& del,
                                      const std::function<void(char&)>& keyPress)
{
    if (!RouteEditorKeyToKeyPress(grid, key, keyPress))
        TakeInsertDeleteKeyWhileTyping(grid, key, add, del);
}

bool DeleteCurrentRowAsked(vcl::TStringGrid& grid, const vcl::AnsiString& question)
{
    if (ConfirmYesNo(question) != IDYES)
        return false;
    grid.SetEditorMode(false);
    DeleteGridRow(grid, grid.Row());
    return true;
}

void DeleteCurrentRowByButton(vcl::TStringGrid& grid, vcl::TWinControl& del, const vcl::AnsiString& question)
{
    if (!DataRowCurrent(grid) || !DeleteCurrentRowAsked(grid, question))
        return;
    if (del.CanFocus())
        del.SetFocus();
    if (grid.CanFocus())
        grid.SetFocus();
}

vcl::AnsiString AskNewSecurityCode(const vcl::AnsiString& prompt)
{
    vcl::AnsiString code;
    InputClassOrSecurityCode(Text(TextId::FramesAddingNewElement), prompt, "", code);
    return vcl::Trim(code);
}

void MoveToNextScaleCell(vcl::TStringGrid& grid)
{
    grid.SetEditorMode(false);
    if (grid.Col() == 0)
        grid.FocusCell(1, grid.Row());
    else
        grid.FocusCell(0, std::min(grid.Row() + 1, grid.RowCount() - 1));
}

void AppendScaleRow(vcl::TStringGrid& grid)
{
    const int row = HasDataRows(grid) ? grid.RowCount() : 1;
    grid.SetRowCount(row + 1);
    grid.SetFixedRows(1);
    grid.SetCells(0, row, "");
    grid.SetCells(1, row, "0");
    grid.SetTag(1);
    FocusGridCell(grid, 0, row);
    grid.SetTag(0);
}

vcl::AnsiString Cut(const vcl::AnsiString& text, std::size_t length)
{
    return text.size() > length ? text.substr(0, length) : text;
}

bool EditNumber(const vcl::TEdit& edit, double notSet, double& value)
{
    const vcl::AnsiString text = vcl::Trim(edit.Text());
    if (text.empty())
    {
        value = notSet;
        return true;
    }
    return vcl::TryStrToFloat(text, value);
}

vcl::AnsiString ShownUnlessNotSet(double value)
{
    return std::fabs(value + 1) < 1e-13 ? vcl::AnsiString() : NumberText(value);
}

bool ParseNumber(const vcl::AnsiString& text, double& value)
{
    vcl::AnsiString t = vcl::Trim(text);
    std::replace(t.begin(), t.end(), ',', '.');
    if (t.empty())
        return false;
    char* end = nullptr;
    const double parsed = std::strtod(t.c_str(), &end);
    if (end == nullptr || *end != 0)
        return false;
    value = parsed;
    return true;
}

void SelectGridRow(vcl::TStringGrid& grid, int row)
{
    if (grid.Row() != row)
    {
        grid.FocusCell(0, row);
        return;
    }
    bool canSelect = true;
    if (grid.OnSelectCell)
        grid.OnSelectCell(&grid, 0, row, canSelect);
}

void ScaleGridSelectCell(vcl::TStringGrid& grid, int col, int row, bool& canSelect, TScaleFollow follow)
{
    if (grid.Tag() != 0 || !HasDataRows(grid))
        return;
    if (!ScaleGridGood(grid))
    {
        canSelect = false;
        return;
    }
    const int left = grid.Row();
    const bool leaving = row != left || (col == 0 && grid.Col() == 1 && left == grid.RowCount() - 1);
    const int followed = follow == TScaleFollow::RowLeft ? left : row;
    if (!leaving || (follow == TScaleFollow::RowAsked && row < 1))
        return;
    grid.SetTag(1);
    const int moved = SortGridRowsByNumber(grid, followed);
    if (moved != followed && followed >= 1)
    {
        canSelect = false;
        grid.FocusCell(col, moved);
    }
    grid.SetTag(0);
}

} // namespace scrivel
