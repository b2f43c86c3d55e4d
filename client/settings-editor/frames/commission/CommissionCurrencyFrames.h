// The self-bound frames of the currency that the commissions of classes
// are counted or written off in. The commission-currency grid rebuilds its
// bound list from the grid when it is left or Add is pressed, and only when
// the whole grid passes (ApplyGrid); the write-off frame stores every edit
// into its record at once and reports on leaving.
#pragma once

#include "frames/GridFrame.h"
#include "model/SectionRecords.h"
#include "vcl/Buttons.h"

namespace scrivel
{

class TfrmCommissionCurrency : public TGridFrame
{
public:
    explicit TfrmCommissionCurrency(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/commission/CommissionCurrency.def"
#include "frames/RowsEnd.h"

    // The model's list (the frame replaces what it holds), the variants and
    // the page's node.
    void SetDataAndRefill(TOwnedList<TBoardTag>* list, bool groupsAllowed, bool allAllowed, vcl::TTreeNode* node);
    void Refill() override;
    // Checks every row and, when all pass, puts the rows into the bound
    // list; false (the list unchanged) after the first failure's report.
    bool ApplyGrid();

    void SetInstanceCaption(const AnsiString& caption) override;

private:
    TOwnedList<TBoardTag>* list_ = nullptr;
};

class TfrmCommissionWriteOffCurrency : public TGridFrame
{
public:
    explicit TfrmCommissionWriteOffCurrency(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/commission/CommissionWriteOffCurrency.def"
#include "frames/RowsEnd.h"

    // The grid takes the height the frame is given, the buttons stay under
    // it: a sheet lower than the design still shows them.
    void SetBounds(int left, int top, int width, int height) override;
    void SetDataAndRefill(TCommissionWriteOffRecord* record, vcl::TTreeNode* node);
    void ClearForm(bool enabled) override;
    void Refill() override;
    // The selected row: a currency, and known classes or groups; true when
    // it passes or no data row is selected.
    bool CheckCurrentRow();
    TCommissionWriteOffRecord* Record() const { return record_; }

private:
    TDECommissionWriteOffCurrencyItem* ItemOfRow(int row) const;
    AnsiString TypeText(int type) const;
    void ReportRow(const AnsiString& message, int col, int row);

    TCommissionWriteOffRecord* record_ = nullptr;
};

} // namespace scrivel
