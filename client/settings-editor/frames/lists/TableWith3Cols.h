// The self-bound frame of rows of three texts (counterparty limits, the
// non-competitive bid share restriction): every typed cell goes straight
// into its record, new rows go to the end unsorted, and the list is sorted
// when the frame is left with rows the owner's check accepts.
#pragma once

#include <functional>

#include "frames/GridFrame.h"
#include "model/SectionRecords.h"
#include "vcl/Buttons.h"

namespace scrivel
{

// Whether the grid's rows are acceptable (a rejecting check has said why).
using TThreeColsCheck = std::function<bool(vcl::TStringGrid& grid)>;

class TfrmTableWith3Cols : public TGridFrame
{
public:
    explicit TfrmTableWith3Cols(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/lists/TableWith3Cols.def"
#include "frames/RowsEnd.h"

    // The list (owned by the data model, may be null), the three column
    // titles (copied) and the owner's check (may be empty).
    void SetDataAndRefill(const TRecordLife* owner, TOwnedList<TThreeStringsStruct>* list,
                          const TThreeStringsStruct& titles, TThreeColsCheck check);
    void Refill() override;
    // A copy of the row into the sorted list, its row's second column
    // selected with the editor open.
    void AddItem(const TThreeStringsStruct& item);

private:
    bool RowsAccepted();
    // The frame's own moves: the grid's tag is 1 meanwhile.
    void OwnMove(const std::function<void()>& f);

    TOwnedList<TThreeStringsStruct>* list_ = nullptr;
    TThreeStringsStruct titles_;
    TThreeColsCheck check_;
    // The rows as bound (HoldGridRows), kept as read by the check.
    THeldValues heldRows_;
    TRecordsHeld lists_;
};

} // namespace scrivel
