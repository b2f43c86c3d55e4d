// The commissions that depend on the class (or group of instruments) of a
// trade:
// - TFrameClassGroupSideValue, self-bound: rows of a class or group, a side
//   and a percentage (the exchange's board commissions), each edit stored
//   in its record at once, checked when the frame is left;
// - TfrmComisTypeOnClass, host-bound: the main window fills, adds, deletes
//   and reads back its rows; the frame gives the commission-type combo over
//   the type column, the checks on moving the selection and the keys.
#pragma once

#include "frames/GridFrame.h"
#include "model/DealerEditorTypes.h"
#include "text/HeldValues.h"
#include "vcl/Buttons.h"

namespace scrivel
{

class TFrameClassGroupSideValue : public TGridFrame
{
public:
    explicit TFrameClassGroupSideValue(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/commission/ClassGroupSideValue.def"
#include "frames/RowsEnd.h"

    // The bound list (kept sorted by code, then side) and the groups of
    // instruments Add may offer; refilled unless the skip-refill flag was
    // set.
    void SetDataAndRefill(const TRecordLife* owner, TOwnedList<TBoardComisEx>* list,
                          const TOwnedList<TDEGroupsOfInstrumentsItem>* groups);
    void Refill() override;
    void ClearForm(bool enabled) override;
    // The exit check: the 1-based row of the first failure (reported), 0
    // when every row passes.
    int CheckRows();

private:
    TBoardComisEx* RecordOfRow(int row) const;
    AnsiString SideText(int side) const;
    void HideSide();
    static AnsiString HeldRecord(const TBoardComisEx& r);

    TOwnedList<TBoardComisEx>* list_ = nullptr;
    const TOwnedList<TDEGroupsOfInstrumentsItem>* groups_ = nullptr;
    // The classes and the rows of the list as bound (HeldRecord), each by
    // its record.
    THeldValues held_;
    TRecordsHeld lists_;
};

class TfrmComisTypeOnClass : public TGridFrame
{
public:
    explicit TfrmComisTypeOnClass(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/commission/ComisTypeOnClass.def"
#include "frames/RowsEnd.h"

    // The caption, and the commission types of the instance of this name
    // (rows of ComisTypeOnClassItems.def).
    void SetInstanceCaption(const AnsiString& caption) override;
    // The grid takes the Tag: with a Tag other than 0 every move passes
    // (the main window sets it while it moves the selection itself). The
    // voice-trade instance (Tag 1) has wider columns for its longer types.
    void SetInstanceTag(int tag) override;
};

} // namespace scrivel
