// The frames keyed by a client code:
// - TfrmTableFutClientCodes: the derivatives client codes of a firm code
//   with their trading accounts. The map can be very large, so the frame
//   shows at most 50 rows chosen by a filter, holds them in its own hash
//   list (which does not own them) and refills after an edit only when the
//   row is left;
// - TfrmClientToSomeText: client codes with one text each (the
//   complex-instrument types a client may trade), normalised when the
//   frame is left.
#pragma once

#include <memory>
#include <vector>

#include "frames/GridFrame.h"
#include "model/Indexes.h"
#include "text/LineRules.h"
#include "vcl/Buttons.h"

namespace scrivel
{

class TfrmTableFutClientCodes : public TGridFrame
{
public:
    explicit TfrmTableFutClientCodes(vcl::TComponent* owner);
    ~TfrmTableFutClientCodes() override;
    static const vcl::PublishedTable& Published();

    static constexpr int kWindowRows = 50;

#include "frames/FrameRowsAsFields.h"
#include "frames/lists/TableFutClientCodes.def"
#include "frames/RowsEnd.h"

    void SetDataAndRefill(const TRecordLife* owner, TFastDEClientFutTrdAcc* list, vcl::TTreeNode* node, bool* changed);
    void ClearForm(bool enabled) override;
    void Refill() override { Refill(false); }
    // exact: only codes equal to the filter, else the filter anywhere in a
    // code or an account; letter case ignored.
    void Refill(bool exact);
    bool CheckCurrentRow();
    bool CheckNoRepeatedCodes();
    // The records on display, in grid order.
    const TFastDEClientFutTrdAcc& Display() const { return *display_; }
    bool PendingRefill() const { return pending_; }

private:
    TRTSClientCode* RowRecord(int row) const;
    void SetFilter(const AnsiString& text);
    void OpenCell(int col, int row);
    int FindRow(int col, const AnsiString& text) const;
    void RebuildDisplay(const std::vector<TRTSClientCode*>& rows);

    TFastDEClientFutTrdAcc* list_ = nullptr;
    // The codes bound with an account the check refuses, as read.
    THeldValues held_;
    TRecordsHeld lists_;
    std::unique_ptr<TFastDEClientFutTrdAcc> display_;
    bool pending_ = false;
    bool settingFilter_ = false;
};

using TClientToStringList = std::vector<TClientToString>;

class TfrmClientToSomeText : public TGridFrame
{
public:
    explicit TfrmClientToSomeText(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/lists/ClientToSomeText.def"
#include "frames/RowsEnd.h"

    void SetDataAndRefill(const TRecordLife* owner, TClientToStringList* list, const AnsiString& title);
    void ClearForm(bool enabled) override;
    void Refill() override;

private:
    void OpenCell(int col, int row);
    void SortByCode();

    TClientToStringList* list_ = nullptr;
    // The entries of the list as bound, and each record (HeldRow of its
    // code and text).
    THeldValues held_;
    TRecordsHeld lists_;
    AnsiString title_;
};

} // namespace scrivel
