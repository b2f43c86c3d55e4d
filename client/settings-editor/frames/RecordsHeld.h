// What a frame held for each list it showed, kept by the record the list
// belongs to: the record's life (TRecordLife) and the list's place in it.
// A frame whose cells write through to the records may show again a list
// whose rows show what the person typed there and a check refused as the
// frame left it, so that holding them afresh would let the typed value
// through: a list shown again as its rows showed when the frame left it gets
// back what it held then. A list of another record, one made where a freed
// record stood in memory among them, is held as the frame holds a list it
// shows for the first time, and what was kept for a freed record goes at the
// frame's next binding.
//
// Threads: the window thread only.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "model/RecordLife.h"
#include "text/HeldValues.h"

namespace vcl
{
class TStringGrid;
}

namespace scrivel
{

class TRecordsHeld
{
public:
    // Before the frame fills its grid (null for a frame without one) from
    // the list of the owner (both null: none bound): what the list it shows
    // until now held, with its rows as they show, kept for that list when
    // this is another.
    void Leave(const vcl::TStringGrid* grid, const TRecordLife* owner, const void* list, const THeldValues& held);
    // The same for a frame that took the owner's watch as it was bound and
    // fills its grid later, when the owner may be gone.
    using TWatch = std::weak_ptr<const void>;
    static TWatch WatchOf(const TRecordLife* owner) { return owner != nullptr ? owner->Watch() : TWatch(); }
    void Leave(const vcl::TStringGrid* grid, const TWatch& owner, const void* list, const THeldValues& held);
    // After the fill, for another list than the one held: the values taken
    // afresh, from what was kept for it when its rows show as then, else by
    // hold. Binding the same list again, as a refused check does when it
    // shows its page, keeps what was held, so that a value the person typed
    // and the check refused is not held by the rebinding.
    template <class Hold>
    void HoldFrom(const vcl::TStringGrid* grid, THeldValues& held, Hold hold)
    {
        if (!fresh_)
            return;
        fresh_ = false;
        held.Clear();
        if (!HoldKept(grid, held))
            hold(held);
    }
    // Both steps at once, for a frame that fills what it shows before it
    // binds the list, or has no grid.
    template <class Hold>
    void Bind(const vcl::TStringGrid* grid, const TRecordLife* owner, const void* list, THeldValues& held, Hold hold)
    {
        Leave(grid, owner, list, held);
        HoldFrom(grid, held, hold);
    }

    // The lists of records still alive kept for a later showing.
    int KeptLists() const { return static_cast<int>(kept_.size()); }

private:
    // Every data row's mark and texts (HeldGridRow), in order of both.
    using TShownRows = std::vector<std::pair<const void*, AnsiString>>;
    static TShownRows ShownRows(const vcl::TStringGrid* grid);
    struct TList
    {
        TWatch owner;
        const void* list = nullptr;
        bool Is(const TList& other) const;
    };
    bool HoldKept(const vcl::TStringGrid* grid, THeldValues& held) const;
    struct TKept
    {
        TList list;
        TShownRows shown;
        THeldValues held;
    };
    std::vector<TKept> kept_;
    TList shown_;
    bool fresh_ = false;
};

} // namespace scrivel
