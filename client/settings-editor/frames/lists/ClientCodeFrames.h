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
#include "utils/LineRules.h"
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

    void SetDataAndRefill(TFastDEClientFutTrdAcc* list, vcl::TTreeNode* node, bool* changed);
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

    void edtCCFilterChange(vcl::TObject* sender);
    void edtCCFilterEnter(vcl::TObject* sender);
    void edtCCFilterKeyPress(vcl::TObject* sender, char& key);
    void strGrdClientCodesSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    void strGrdClientCodesSetEditText(vcl::TObject* sender, int col, int row, const AnsiString& value);
    void bBtnClientCodeAddClick(vcl::TObject* sender);
    void bBtnClientCodeDelClick(vcl::TObject* sender);
    void FrameExit(vcl::TObject* sender);

private:
    TRTSClientCode* RowRecord(int row) const;
    void SetFilter(const AnsiString& text);
    void OpenCell(int col, int row);
    int FindRow(int col, const AnsiString& text) const;
    void RebuildDisplay(const std::vector<TRTSClientCode*>& rows);

    TFastDEClientFutTrdAcc* list_ = nullptr;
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

    void SetDataAndRefill(TClientToStringList* list, const AnsiString& title);
    void ClearForm(bool enabled) override;
    void Refill() override;

    void strGrdClientsKeyPress(vcl::TObject* sender, char& key);
    void strGrdClientsSetEditText(vcl::TObject* sender, int col, int row, const AnsiString& value);
    void bBtnAddClick(vcl::TObject* sender);
    void bBtnDelClick(vcl::TObject* sender);
    void FrameExit(vcl::TObject* sender);

private:
    void OpenCell(int col, int row);
    void SortByCode();

    TClientToStringList* list_ = nullptr;
    AnsiString title_;
};

} // namespace scrivel
