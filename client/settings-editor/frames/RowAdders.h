// The row adders: one new row of a kind inserted into a settings grid at
// its sorted place (InsertGridRowSorted), after the checks the kind asks
// for; the grid gets its fixed title row and titles, the new row its cells,
// and the cell stated is selected with the grid focused and its editor
// open. An adder that asks for a code changes nothing when the answer is
// empty; one whose check fails changes nothing (the check has reported).
// Each answers whether it added a row. The kinds are the rows of
// RowAdders.def on one engine.
#pragma once

#include <utility>
#include <vector>

#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

using vcl::AnsiString;

// The kinds: AddSecurityDiscountRow(grid, key), AddKeyValueGridRow(grid,
// key, keyTitle, valueTitle), AddPriceDeviationRow(grid, key, classKey),
// AddClassValueRow(grid, valueTitle, fixedColumn) (a class from the host's
// picker; one already listed is selected), AddClassVolumeCurrencyRow(grid,
// fixedColumn), AddBaseAssetRow(grid, valueTitle) (an instrument code
// through the input box), AddClassCommissionRow(grid, classCode,
// commissionTypes), AddMultiCurrencyRow(grid) (a currency through the
// input box; one already listed is told), AddLimitKindRow(grid, valueTitle,
// checkClasses) ("T0" among the limit kinds, compared by number),
// AddLimitKindClassesSettleCodesRow(grid), AddFloodControlClientRow(grid,
// clientCode).
#define ROW_ADDER(function, parameters, ...) bool function(vcl::TStringGrid& grid ROW_ADDER_PARAMETERS parameters);
#define ROW_ADDER_PARAMETERS(...) __VA_OPT__(, ) __VA_ARGS__
#include "frames/RowAdders.def"
#undef ROW_ADDER_PARAMETERS

// The REPO term grid's title row, or its placeholder, with "%" beside.
void SetTermGridTitles(vcl::TStringGrid& grid);
// Base and spot assets, one pair a row; an absent or empty list leaves the
// title row alone.
void FillBaseAssetGrid(vcl::TStringGrid& grid, const std::vector<std::pair<AnsiString, AnsiString>>* pairs);

} // namespace scrivel
