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

    void strGrdCommissionCurrencyKeyPress(vcl::TObject* sender, char& key);
    void strGrdCommissionCurrencySelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    void bBtnCommissionCurrencyAddClick(vcl::TObject* sender);
    void bBtnCommissionCurrencyDelClick(vcl::TObject* sender);
    void FrameExit(vcl::TObject* sender);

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

    void strGridKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
    void strGridKeyPress(vcl::TObject* sender, char& key);
    void strGridSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    void bBtnAddClick(vcl::TObject* sender);
    void bBtnDelClick(vcl::TObject* sender);
    void FrameExit(vcl::TObject* sender);
    void CBoxCommTypeChange(vcl::TObject* sender);
    void CBoxCommTypeExit(vcl::TObject* sender);
    void CBoxCommTypeKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
    void CBoxCommTypeKeyPress(vcl::TObject* sender, char& key);
    void strGridMouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
    void strGridMouseWheel(vcl::TObject* sender, vcl::TShiftState shift, vcl::TPoint mouse, bool& handled);
    void strGridSetEditText(vcl::TObject* sender, int col, int row, const AnsiString& text);
    void cBoxDoNotCheckForDiffSettlCurrClick(vcl::TObject* sender);
    void cBoxWithinAvailableCurrencyBalanceClick(vcl::TObject* sender);
    void cBoxAllowPositionClosingClick(vcl::TObject* sender);

private:
    TDECommissionWriteOffCurrencyItem* ItemOfRow(int row) const;
    AnsiString TypeText(int type) const;
    void ReportRow(const AnsiString& message, int col, int row);

    TCommissionWriteOffRecord* record_ = nullptr;
};

} // namespace scrivel
