/*
 * Carries the quad list into a string grid and back, and looks for repeated pairs in it. Row 0 is
 * the title row: filling starts below it and reading skips it, while the duplicate check includes
 * it. The check reads the cells themselves, so it can run before ReadQuadGrid replaces the list.
 */
#include "grids/QuadGrid.h"

#include <map>
#include <vector>

#include "grids/GridEditing.h"
#include "grids/GridUtils.h"
#include "grids/Messages.h"
#include "text/LineRules.h"
#include "vcl/Grids.h"

using namespace vcl;

namespace scrivel
{

void FillQuadGrid(TStringGrid& grid, const TQuadList& list, bool trim, int fixedRows)
{
    const int rows = static_cast<int>(list.size()) + 1;
    // The grid needs fewer fixed rows than rows. Dropping them to 0 first lets the row count
    // shrink to 1 for an empty list.
    grid.SetFixedRows(0);
    grid.SetRowCount(rows);
    grid.SetFixedRows(fixedRows < rows && fixedRows >= 0 ? fixedRows : 0);
    grid.SetColCount(4);
    auto shown = [trim](const AnsiString& text) { return trim ? Trim(text) : text; };
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const int row = static_cast<int>(i) + 1;
        const TQuadStringsItem& item = list[i];
        const AnsiString cells[4] = {item.key1, item.key2, item.value1, item.value2};
        for (int c = 0; c < 4; ++c)
        {
            grid.SetCells(c, row, shown(cells[c]));
            grid.SetObjects(c, row, nullptr);
        }
    }
    SelectGridCell(grid, 0, list.empty() ? 0 : 1);
}

void ReadQuadGrid(const TStringGrid& grid, TQuadList& list, bool trim)
{
    FreeQuadList(list);
    auto cell = [&grid, trim](int c, int r) { return trim ? Trim(grid.Cells(c, r)) : grid.Cells(c, r); };
    for (int r = 1; r < grid.RowCount(); ++r)
        list.push_back({cell(0, r), cell(1, r), cell(2, r), cell(3, r)});
}

bool CheckQuadGridDuplicates(TStringGrid& grid, const AnsiString& heading)
{
    if (grid.RowCount() < 2)
        return true;
    auto pair = [&grid](int first, int r)
    {
        const AnsiString second = grid.Cells(first + 1, r);
        // "A" and "B" compare as "A,B"; with the second cell empty the pair is just "A".
        return second.empty() ? grid.Cells(first, r) : grid.Cells(first, r) + "," + second;
    };
    // The set compares as the class library's sorted lists do: the
    // locale's order, letter case ignored.
    TStringList seen;
    seen.SetSorted(true);
    TStringList repeated;
    repeated.SetSorted(false);
    int firstRow = -1;
    // A repeat among rows kept as the page filled them (the file gave them
    // so) stays as read; one a row the person changed takes part in is told.
    std::map<AnsiString, bool> onlyKept;
    for (int r = 0; r < grid.RowCount(); ++r)
    {
        const bool kept = TKeptRows::Kept(grid, r);
        for (const AnsiString& text : {pair(0, r), pair(2, r)})
        {
            int index = 0;
            // The first appearance sets the entry and later ones can only turn it false. Kept,
            // kept, changed passes the second row and tells the third. The key is in upper case to
            // match the set, which ignores case.
            bool& keptSoFar = onlyKept.try_emplace(AnsiUpperCase(text), kept).first->second;
            if (!seen.Find(text, index))
            {
                seen.Add(text);
                continue;
            }
            keptSoFar = keptSoFar && kept;
            if (keptSoFar)
                continue;
            if (firstRow < 0)
                firstRow = r;
            // The list is unsorted to keep the order of appearance, so it is searched from end to
            // end to name each repeat once.
            bool noted = false;
            for (int i = 0; i < repeated.Count() && !noted; ++i)
                noted = AnsiCompareText(repeated.Strings(i), text) == 0;
            if (!noted)
                repeated.Add(text);
        }
    }
    if (repeated.Count() == 0)
        return true;
    AnsiString message = heading;
    for (int i = 0; i < repeated.Count() && i < 10; ++i)
        message += "\r" + repeated.Strings(i);
    if (repeated.Count() > 10)
        message += "\r...";
    ShowMessage(message);
    FocusGridCell(grid, grid.FixedCols(), firstRow);
    return false;
}

} // namespace scrivel
