/*
 * Remembers, for each list a frame has shown, the values held for it and its rows as they looked,
 * so that going back to an unchanged list restores them. Leave has to run while the grid still
 * shows the old list, and HoldKept is asked after the refill. Both find an entry through
 * TList::Is, and shown_ names the list now bound.
 */
#include "frames/RecordsHeld.h"

#include <algorithm>

#include "grids/GridUtils.h"
#include "vcl/Grids.h"

namespace scrivel
{

bool TRecordsHeld::TList::Is(const TList& other) const
{
    if (list != other.list)
        return false;
    // Two unbound lists are equal whatever their owners, so binding nothing twice is no change.
    if (list == nullptr)
        return true;
    // A freed record is no record a list can be shown for again; a watch
    // keeps its token's block, so that a live record's is never a freed one's.
    return !owner.expired() && !owner.owner_before(other.owner) && !other.owner.owner_before(owner);
}

void TRecordsHeld::Leave(const vcl::TStringGrid* grid, const TRecordLife* owner, const void* list,
                         const THeldValues& held)
{
    Leave(grid, WatchOf(list != nullptr ? owner : nullptr), list, held);
}

void TRecordsHeld::Leave(const vcl::TStringGrid* grid, const TWatch& owner, const void* list, const THeldValues& held)
{
    const TList next{list != nullptr ? owner : TWatch(), list};
    if (next.Is(shown_))
        return;
    kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [](const TKept& k) { return k.list.owner.expired(); }),
                kept_.end());
    // An owner already gone leaves nothing to keep, as its list can never match again.
    if (grid != nullptr && shown_.list != nullptr && !shown_.owner.expired())
    {
        const auto same = std::find_if(kept_.begin(), kept_.end(), [&](const TKept& k) { return k.list.Is(shown_); });
        TKept left{shown_, ShownRows(grid), held};
        if (same != kept_.end())
            *same = std::move(left);
        else
            kept_.push_back(std::move(left));
    }
    // Reached only for a different list, so a rebinding leaves fresh_ alone and HoldFrom then
    // returns early.
    shown_ = next;
    fresh_ = true;
}

bool TRecordsHeld::HoldKept(const vcl::TStringGrid* grid, THeldValues& held) const
{
    if (grid == nullptr || shown_.list == nullptr)
        return false;
    const auto kept = std::find_if(kept_.begin(), kept_.end(), [&](const TKept& k) { return k.list.Is(shown_); });
    if (kept == kept_.end() || kept->shown != ShownRows(grid))
        return false;
    held.HoldAll(kept->held);
    return true;
}

TRecordsHeld::TShownRows TRecordsHeld::ShownRows(const vcl::TStringGrid* grid)
{
    TShownRows rows;
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        rows.emplace_back(GridRowMark(*grid, row), HeldGridRow(*grid, row));
    // Sorting makes the comparison in HoldKept ignore row order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace scrivel
