// The column table of a grid frame family: each member of a family is a
// row that states its columns in order, one "field/filter/check" a column
// (and "/cell" where a new row's cell has a text), "," between:
//   field  the record's field the column shows, by the family's names;
//   filter the key filter of the column's open editor;
//   check  the column's check before Add and before the selection moves;
//   cell   the text of the column's cell in a row Add makes.
// The family's engine reads its member's row once and asks the row's
// columns; what a member does beyond its columns stays code on the
// family's hooks.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "vcl/Grids.h"
#include "vcl/SysUtils.h"

namespace scrivel
{

// The key filter of a column's open editor: the key as the filter passes
// it (NUL: refused), given the editor's text and caret.
using TColumnFilter = char (*)(char key, const vcl::AnsiString& text, int caret);
// A column's check: true when every row's cell of the column passes; a
// failure has reported itself.
using TColumnCheck = bool (*)(vcl::TStringGrid& grid, int col);

// The filter "value": a number of the frame's kind, whole numbers or
// decimals, filtered by the family (as a filter it passes every key).
char FrameNumberKey(char key, const vcl::AnsiString& text, int caret);

struct TTableColumn
{
    // The family's field, by its own enumeration.
    int field;
    // Null: every key.
    TColumnFilter filter;
    // Null: none.
    TColumnCheck check;
    vcl::AnsiString newCell;
};

// The columns of a row, the fields named by the family. An unknown name is
// a fault of the row file and throws std::out_of_range.
std::vector<TTableColumn> ParseColumns(const char* spec, const std::map<std::string, int>& fields);

// The column of the grid's current cell (null: the grid has no such
// column); the first column of a table may stand after fixed columns.
const TTableColumn* ColumnAt(const std::vector<TTableColumn>& columns, int col, int firstCol = 0);

// The key typed into an open editor of a column by its filter; text the
// editor's text, caret its caret.
char FilterColumnKey(const TTableColumn& column, char key, const vcl::AnsiString& text, int caret);

// The columns' checks in column order (the first count columns; -1 all),
// each reporting itself: false at the first that fails.
bool CheckTableColumns(vcl::TStringGrid& grid, const std::vector<TTableColumn>& columns, int count = -1);

} // namespace scrivel
