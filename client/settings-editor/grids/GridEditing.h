// The editing helpers of the editor's string grids, and the sizers of its
// forms. Every grid keeps row 0 as its title row, fixed while data rows
// exist; data row r shows item r - 1 of the caller's list; a grid without
// data rows has one unfixed row. Column 0 holds the row's key. The helpers
// own nothing: they work on the grid (and the combo, button or callback)
// the caller passes.
#pragma once

#include <functional>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

using vcl::AnsiString;
using vcl::TStringGrid;

// ------------------------------------------------ cells and row structure

// Clamps the cell into the grid's data area, scrolls it into view and
// selects it through the grid's selection (its OnSelectCell may refuse).
void SelectGridCell(TStringGrid& grid, int col, int row);
// Mode 0 and 1 sort by column 0 (mode 1 takes "T<n>" limit kinds by
// number), mode 2 by columns 0 and 1 joined with "_"; an equal key goes
// after the others. Answers the new row, its other cells empty.
int InsertGridRowSorted(TStringGrid& grid, const AnsiString& key, int mode);
// The locale's case-sensitive order, limit kinds by number in mode 1.
int CompareGridKeys(const AnsiString& a, const AnsiString& b, int mode);
// Removes a data row; the last one leaves the title row alone, unfixed,
// editing off, the current cell (0, 0).
void DeleteGridRow(TStringGrid& grid, int row);
void SwapGridRows(TStringGrid& grid, int a, int b);
// Data rows ascending by column 0 in byte order, objects moving along.
void SwapSortGridRows(TStringGrid& grid);

// The first four cells of a data row, for the sorts.
// A data row's texts, at least four (the compares read the first four).
struct TGridRowRecord
{
    std::vector<AnsiString> cells;
    int row = 0;
};
using TGridRowCompare = std::function<int(const TGridRowRecord& a, const TGridRowRecord& b)>;
// A stable sort of the data rows by their first four texts, every text of a
// row moving with it (objects stay); answers the row the followed one (-1
// the current row) moved to, or the last row.
int SortGridRows(TStringGrid& grid, int follow, const TGridRowCompare& compare);
int CompareRowsByNumber(const TGridRowRecord& a, const TGridRowRecord& b);
int CompareRowsByText(const TGridRowRecord& a, const TGridRowRecord& b);
int CompareRowsByTwoCells(const TGridRowRecord& a, const TGridRowRecord& b);
int CompareRowsByFourCells(const TGridRowRecord& a, const TGridRowRecord& b);
int SortGridRowsByNumber(TStringGrid& grid, int follow);
int SortGridRowsByText(TStringGrid& grid, int follow);
int SortGridRowsByTwoCells(TStringGrid& grid, int follow);
int SortGridRowsByFourCells(TStringGrid& grid, int follow);

// The widest text of the column (all of them for a negative column) plus 5.
void FitGridColumnWidths(TStringGrid& grid, int col);
// Tab-separated lines, each ended by CR LF, as Unicode and 1251 text.
void CopyGridToClipboard(TStringGrid& grid, bool selectionOnly);
// The current cell becomes the clipboard's text (at most 254 characters),
// "," and "." turned into the decimal separator when asked.
void PasteNumberFromClipboard(TStringGrid& grid, bool normaliseSeparator);

// -------------------------------------------------------------- searches

int FindInGridColumn(const TStringGrid& grid, int col, const AnsiString& text);
// The first data row whose cell (its first 250 characters hashed, the
// whole text compared) repeats an earlier one; two empty cells repeat. A
// repeat among rows a TKeptRows scope keeps (GridUtils.h) is none: the file
// gave them so and the person changed none of them.
int FindDuplicateInGridColumn(const TStringGrid& grid, int col);
int FindDuplicatePairInGrid(const TStringGrid& grid, int colA, int colB);
int FindValueInBothColumns(const TStringGrid& grid, int colA, int colB, int& outCol);
// Both columns' data cells are valid client codes (for the host's
// delimiter) and neither column repeats a value; else the reason is shown
// and the cell opened for editing.
bool CheckGridUniqueKeys(TStringGrid& grid);
// Whether a select-cell handler should sort the rows before the move.
bool CanLeaveGridRow(const TStringGrid& grid, bool canSelect, int row);
// Rows start + 1 (forward) or start - 1 up to the bound inclusive whose
// cell contains the text; -1 when none or out of the grid.
int SearchGridColumn(const TStringGrid& grid, int col, const AnsiString& text, int start, int bound,
                     bool caseSensitive, bool forward);

// --------------------------------------------------------- editing state

void SetGridEditable(TStringGrid& grid, bool readOnly);
void UpdateGridEditOption(TStringGrid& grid);
// One fixed row, the cell selected (a negative row: the last), the grid
// focused with its editor open.
void FocusGridCell(TStringGrid& grid, int col, int row);
// Sends the grid's key-press handler an Enter while a data cell is edited.
void CommitGridEdit(TStringGrid& grid, vcl::TObject* sender);

using TGridCallback = std::function<bool(TStringGrid& grid)>;
using TGridRowCallback = std::function<void(TStringGrid& grid, int row)>;
// Deletes the current data row when the may-delete callback (if any)
// agrees; the focus visits the button (if any) and comes back.
void DeleteSelectedGridRow(TStringGrid& grid, vcl::TWinControl* button, const TGridCallback& mayDelete,
                           const TGridRowCallback& beforeDelete);

// ------------------------------------------------------------- key press

// Enter closes the editor and moves to column 0 of the next row; Esc on a
// data row whose key is blank deletes the row, on any other row it passes
// to the grid, which gives the cell back the text it had when the editor
// opened. Other keys pass.
void GridKeyPressCommon(TStringGrid& grid, char& key, const TGridRowCallback& beforeDelete);
// The key-press helpers of the grid shapes of GridKeys.def.
#define SCRIVEL_GRID_KEYS(name, enter, nextRowFrom)                                                                    \
    void name(TStringGrid& grid, char& key, const TGridRowCallback& beforeDelete = {});
#include "grids/GridKeys.def"
// One column of codes: Enter moves down also with the editor closed, Esc
// on a blank code clicks the delete button, keys other than Latin letters,
// digits, Backspace and Enter are dropped.
void CodeGridKeyPress(TStringGrid& grid, vcl::TButton* deleteButton, char& key);

// ---------------------------------------------------------- combo boxes

void PlaceControlOverGridCell(TStringGrid& grid, vcl::TControl& control, int col, int row);
void ShowComboInGridCell(vcl::TComboBox& combo, TStringGrid& grid, int col, int row, int itemIndex);
void ShowComboAtGridCell(TStringGrid& grid, vcl::TComboBox& combo, int col, int row, int itemIndex);
// The cell's object as the item, one lower for a combo of tag 1 above 5.
void SetGridPriceTypeCombo(TStringGrid& grid, vcl::TComboBox& combo, int col, int row);
void ShowOpenCloseComboAtGridCell(TStringGrid& grid, vcl::TComboBox& combo, int col, int row);
void HideGridCombos(TStringGrid& grid);
void ComboChangeToGridCell(TStringGrid& grid, vcl::TComboBox& combo);
void GridComboKeyDown(TStringGrid& grid, vcl::TComboBox& combo, WORD& key);
void GridComboKeyPress(vcl::TComboBox& combo, char& key);

// ------------------------------------------------------------ form sizes

// Refreshes the controls' sizes, then the client area reaches the visible
// direct children's right and bottom edges (each at least 10) plus margin.
void FitFormToControls(vcl::TCustomForm& form, int margin, bool stretchGrids);
void RefreshControlSizes(vcl::TControl& control, bool stretchGrids);
// Scales the columns to the client width.
void StretchGridColumns(TStringGrid& grid);

} // namespace scrivel
