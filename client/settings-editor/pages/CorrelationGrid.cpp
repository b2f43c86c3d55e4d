/*
 * Checks the grid of instrument pairs and turns its rows into records. Nothing here writes to the
 * edited model, so the caller decides what a refusal means. The functions do not call each other,
 * and each stops at its first fault.
 */
#include "pages/CorrelationGrid.h"

#include <cstdint>
#include <memory>

#include "grids/GridUtils.h"
#include "pages/PageGrids.h"
#include "vcl/SysUtils.h"

using namespace vcl;

namespace scrivel
{

namespace
{

constexpr std::size_t kCodeLength = 12;

// One past the last data row; 1 when there is none, so that loops starting at row 1 do not run.
int DataRowsEnd(const TStringGrid& grid)
{
    return HasDataRows(grid) ? grid.RowCount() : 1;
}

} // namespace

bool RepeatedCorrelationCode(const TStringGrid& grid, AnsiString& code, int& row)
{
    const int rows = DataRowsEnd(grid);
    const auto found = [&](const AnsiString& repeated, int r)
    {
        code = repeated;
        row = r;
        return true;
    };
    for (int r = 1; r < rows; ++r)
    {
        const AnsiString first = Trim(grid.Cells(0, r));
        if (first.empty())
            continue;
        const AnsiString second = Trim(grid.Cells(1, r));
        // A later row counts here only when its second instrument is filled: (A, B) followed by
        // (A, blank) passes.
        for (int i = r + 1; i < rows; ++i)
            if (!Trim(grid.Cells(1, i)).empty() && Trim(grid.Cells(0, i)) == first)
                return found(first, r);
        if (first == second)
            return found(first, r);
        // Here a later row with a blank first instrument still counts: (A, B) and (blank, B) give
        // B at row 1.
        for (int i = r + 1; !second.empty() && i < rows; ++i)
            if (Trim(grid.Cells(1, i)) == second)
                return found(second, r);
    }
    return false;
}

bool ReadCorrelationRows(const TStringGrid& grid, TOwnedList<TCorrelationItem>& taken, int& badRow)
{
    const int rows = DataRowsEnd(grid);
    for (int r = 1; r < rows; ++r)
    {
        const AnsiString first = Trim(grid.Cells(0, r));
        const AnsiString second = Trim(grid.Cells(1, r));
        // Skipped before its numbers are read, so a bad number in a half-filled row is no fault.
        if (first.empty() || second.empty())
            continue;
        auto item = std::make_unique<TCorrelationItem>();
        item->first = Cut(first, kCodeLength);
        item->second = Cut(second, kCodeLength);
        // The cell's object is the mode number itself cast to a pointer, not an address to follow.
        item->mode = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(grid.Objects(2, r)));
        item->currency = Cut(Trim(grid.Cells(3, r)), kCodeLength);
        if (!TryStrToFloat(Trim(grid.Cells(4, r)), item->discount) ||
            !TryStrToFloat(Trim(grid.Cells(5, r)), item->spread))
        {
            badRow = r;
            return false;
        }
        taken.push_back(std::move(item));
    }
    return true;
}

bool CorrelationPercentsGood(vcl::TStringGrid& grid, const std::function<void()>& backToNode)
{
    for (const int col : {4, 5})
    {
        if (!CheckGridPercentColumn(grid, col, 1e50, -1e50))
        {
            backToNode();
            if (grid.CanFocus())
                grid.SetFocus();
            grid.SetEditorMode(true);
            return false;
        }
    }
    return true;
}

} // namespace scrivel
