// The string grid: a window of this library ("TStringGrid") that a
// presenter paints from its read view (vcl/GridView.h).
//
// Rows and columns count from 0, the fixed ones first. Selecting a cell,
// by mouse, key or code (Row, Col, FocusCell), asks OnSelectCell first;
// the handler may refuse (CanSelect = false keeps the current cell) and
// may select another cell itself, which asks OnSelectCell again for that
// cell and wins. With goEditing, a character typed on the grid (or F2, or
// Enter) opens the in-place editor, a child "Edit" window over the cell:
// every change of its text stores the cell and runs OnSetEditText; Esc
// takes the text back, Enter or leaving the cell closes it. The editor's
// keys reach the grid's OnKeyPress and OnKeyDown first, as the grid's own.
//
// OnDrawCell runs when the cell is drawn (a presenter painting it, or a
// test reading its steps): what it draws on Canvas is kept as drawing
// steps of that cell; with DefaultDrawing the grid first fills the cell
// and writes its text.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "vcl/StdCtrls.h"

namespace vcl
{

class TStringGrid;

// A grid asked for a shape it cannot take (as many fixed rows as rows).
VCL_DECLARE_EXCEPTION(EInvalidGridOperation, Exception)

enum TGridOption
{
    goFixedVertLine = 1 << 0,
    goFixedHorzLine = 1 << 1,
    goVertLine = 1 << 2,
    goHorzLine = 1 << 3,
    goRangeSelect = 1 << 4,
    goDrawFocusSelected = 1 << 5,
    goRowSizing = 1 << 6,
    goColSizing = 1 << 7,
    goRowMoving = 1 << 8,
    goColMoving = 1 << 9,
    goEditing = 1 << 10,
    goTabs = 1 << 11,
    goRowSelect = 1 << 12,
    goAlwaysShowEditor = 1 << 13,
    goThumbTracking = 1 << 14,
};
using TGridOptions = unsigned;

enum TGridDrawStateFlag
{
    gdSelected = 1,
    gdFocused = 2,
    gdFixed = 4,
};
using TGridDrawState = unsigned;

struct TGridRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

using TSelectCellEvent = Delegate<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TSetEditEvent = Delegate<void(TObject* Sender, int ACol, int ARow, const AnsiString& Value)>;
using TGetEditEvent = Delegate<void(TObject* Sender, int ACol, int ARow, AnsiString& Value)>;
using TDrawCellEvent = Delegate<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;

// The grid's in-place editor: an "Edit" child over the current cell.
class TInplaceEdit : public TCustomEdit
{
public:
    explicit TInplaceEdit(TStringGrid& grid);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool DoKeyDown(WORD& key, TShiftState shift) override;
    bool DoKeyPress(char& key) override;
    void Change() override;

private:
    TStringGrid& grid_;
};

class TStringGrid : public TCustomControl
{
public:
    explicit TStringGrid(TComponent* owner);
    ~TStringGrid() override;

    int RowCount() const { return rowCount_; }
    void SetRowCount(int count);
    int ColCount() const { return colCount_; }
    void SetColCount(int count);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int count);

    AnsiString Cells(int col, int row) const;
    void SetCells(int col, int row, const AnsiString& text);
    TObject* Objects(int col, int row) const;
    void SetObjects(int col, int row, TObject* object);
    // The texts of one row or column.
    std::vector<AnsiString> RowTexts(int row) const;
    // The cells of a column from a row down take the texts in their order,
    // moved in, with one change told for them all: a list of 300,000 rows
    // is filled without a pass through the grid per cell. The row count
    // stays as it is.
    void SetColumnCells(int col, int fromRow, std::vector<AnsiString> texts);
    // The width of the column's widest text in the rows there are, in the
    // canvas's font (0 when every text is empty), all measured on one
    // device context.
    int WidestColumnText(int col, TCanvas& canvas) const;

    int Row() const { return row_; }
    int Col() const { return col_; }
    // Through OnSelectCell; a refused cell leaves the current one.
    void SetRow(int row) { FocusCell(col_, row); }
    void SetCol(int col) { FocusCell(col, row_); }
    // Selects the cell (asking OnSelectCell); true when it became current.
    bool FocusCell(int col, int row);
    TGridRect Selection() const;

    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options);
    bool EditorMode() const;
    void SetEditorMode(bool on);
    TInplaceEdit* InplaceEditor() const { return editor_; }

    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int height);
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int width);

    // The cell's rectangle in the client area; empty for a cell not shown.
    TRect CellRect(int col, int row) const;
    // The cell under a client point; false outside the cells.
    bool MouseToCell(int x, int y, int& col, int& row) const;
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int col);
    // Rows below the fixed rows that fit whole in the client area.
    int VisibleRowCount() const;
    int VisibleColCount() const;

    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool value) { defaultDrawing_ = value; }
    TCanvas& Canvas() { return canvas_; }
    // The drawing steps of one cell, drawing it now (OnDrawCell runs).
    std::vector<TDrawStep> DrawCell(int col, int row);

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

    TSelectCellEvent OnSelectCell;
    TSetEditEvent OnSetEditText;
    TGetEditEvent OnGetEditText;
    TDrawCellEvent OnDrawCell;
    TNotifyEvent OnTopLeftChanged;

    // The editor's text changed (a keystroke or code).
    void EditorChanged(const AnsiString& text);
    // A key the editor passes to the grid first; false when it was taken.
    bool EditorKeyDown(WORD& key, TShiftState shift);
    bool EditorKeyPress(char& key);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool ClicksFromMouse() const override { return true; }

private:
    void Changed();
    void ScrollIntoView(int col, int row);
    void MoveBy(int dcol, int drow);
    void ShowEditor(const AnsiString* initial);
    void HideEditor();
    void PlaceEditor();
    void UpdateScrollBars();
    void OnScroll(int bar, WORD code);
    int ColLeft(int col) const;
    int RowTop(int row) const;

    int rowCount_ = 5;
    int colCount_ = 5;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int topRow_ = 1;
    int leftCol_ = 1;
    TGridOptions options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 1;
    std::map<int, int> colWidths_;
    std::map<int, int> rowHeights_;
    struct Cell
    {
        AnsiString text;
        TObject* object = nullptr;
    };
    // The cell of a place, null when none was ever set there.
    const Cell* FindCell(int col, int row) const;
    // The cell of a place, made empty when none was set there yet.
    Cell& CellAt(int col, int row);
    // Cells by column, each column's rows from 0 up to the last one set: a
    // list of 300,000 codes is set and read without a tree walk per cell.
    // A cell at a negative place is kept apart.
    std::vector<std::vector<Cell>> columns_;
    std::map<std::pair<int, int>, Cell> outside_;
    TInplaceEdit* editor_ = nullptr;
    bool editorShown_ = false;
    AnsiString editorOriginal_;
    bool defaultDrawing_ = true;
    TCanvas canvas_;
    unsigned selectSerial_ = 0;
    bool placingEditor_ = false;
};

} // namespace vcl
