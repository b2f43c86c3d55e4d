// The two-part key and value lists of the settings file shown in a
// four-column string grid: filling it, reading it back and the check that
// no pair repeats.
#pragma once

#include "text/LineRules.h"
#include "vcl/Grids.h"

namespace scrivel
{

// Four columns, item i in row i + 1 (trimmed when asked); the fixed rows
// asked for when the grid has room for them, else none; the first data
// cell (or (0, 0)) selected.
void FillQuadGrid(vcl::TStringGrid& grid, const TQuadList& list, bool trim, int fixedRows);
void ReadQuadGrid(const vcl::TStringGrid& grid, TQuadList& list, bool trim);
// The key pairs and value pairs of every row (the title row too) must all
// differ, a key pair from a value pair as well; repeats are shown under the
// heading (the first 10) and the first repeating row is opened for editing.
// A repeat among rows a TKeptRows scope keeps (GridUtils.h) passes.
bool CheckQuadGridDuplicates(vcl::TStringGrid& grid, const AnsiString& heading);

} // namespace scrivel
