// The row adders: one new row of a kind inserted into a settings grid at
// its sorted place (InsertGridRowSorted), after the checks the kind asks
// for; the grid gets its fixed title row and titles, the new row its cells,
// and the cell stated is selected with the grid focused and its editor
// open. An adder that asks for a code changes nothing when the answer is
// empty; one whose check fails changes nothing (the check has reported).
// Each answers whether it added a row.
#pragma once

#include <utility>
#include <vector>

#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

using vcl::AnsiString;

bool AddSecurityDiscountRow(vcl::TStringGrid& grid, const AnsiString& key);
bool AddKeyValueGridRow(vcl::TStringGrid& grid, const AnsiString& key, const AnsiString& keyTitle,
                        const AnsiString& valueTitle);
bool AddPriceDeviationRow(vcl::TStringGrid& grid, const AnsiString& key, bool classKey);
// A class from the host's picker; a class already listed is selected.
bool AddClassValueRow(vcl::TStringGrid& grid, const AnsiString& valueTitle, bool fixedColumn);
bool AddClassVolumeCurrencyRow(vcl::TStringGrid& grid, bool fixedColumn);
// An instrument code through the input box.
bool AddBaseAssetRow(vcl::TStringGrid& grid, const AnsiString& valueTitle);
bool AddClassCommissionRow(vcl::TStringGrid& grid, const AnsiString& classCode, vcl::TComboBox& commissionTypes);
// A currency through the input box; one already listed is told.
bool AddMultiCurrencyRow(vcl::TStringGrid& grid);
// "T0" among the limit kinds, compared by number.
bool AddLimitKindRow(vcl::TStringGrid& grid, const AnsiString& valueTitle, bool checkClasses);
bool AddLimitKindClassesSettleCodesRow(vcl::TStringGrid& grid);
bool AddFloodControlClientRow(vcl::TStringGrid& grid, const AnsiString& clientCode);

// The REPO term grid's title row, or its placeholder, with "%" beside.
void SetTermGridTitles(vcl::TStringGrid& grid);
// Base and spot assets, one pair a row; an absent or empty list leaves the
// title row alone.
void FillBaseAssetGrid(vcl::TStringGrid& grid, const std::vector<std::pair<AnsiString, AnsiString>>* pairs);

} // namespace scrivel
