// What a presenter needs of a "TStringGrid" window to draw it: sizes,
// fixed rows and columns, widths and heights, the visible range, texts,
// the current cell and selection, and the steps OnDrawCell drew. The grid
// tells the presenter of every change with win32ui::NotifyChange(grid,
// Change::State); the presenter then reads it here. No Qt in here.
//
// Everything runs on the grid's thread.
#pragma once

#include <string>
#include <vector>

#include "vcl/Graphics.h"
#include "windows.h"

namespace vcl
{

class TStringGrid;

// A read view of one grid, valid for the call it is made in. Valid() is
// false for a window that is no live grid; every read then answers nothing.
class GridReader
{
public:
    explicit GridReader(HWND grid);

    bool Valid() const { return grid_ != nullptr; }
    int RowCount() const;
    int ColCount() const;
    int FixedRows() const;
    int FixedCols() const;
    int ColWidth(int col) const;
    int RowHeight(int row) const;
    int GridLineWidth() const;
    int TopRow() const;
    int LeftCol() const;
    int VisibleRowCount() const;
    int VisibleColCount() const;
    std::string CellText(int col, int row) const;
    // The cell's rectangle in the grid's client area (empty when hidden).
    TRect CellRect(int col, int row) const;
    int Row() const;
    int Col() const;
    bool RowSelect() const;
    bool EditorMode() const;
    // The cell drawn now: the default steps and what OnDrawCell drew.
    std::vector<TDrawStep> CellSteps(int col, int row) const;

private:
    TStringGrid* grid_ = nullptr;
};

} // namespace vcl
