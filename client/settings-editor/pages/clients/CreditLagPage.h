// The margin-lending page: the default lending type of clients and the
// library-wide switches and values of margin lending, the daily loss limit
// and the lending types of single clients. One frame the editing window
// places on its margin-lending sheet (MountCreditLagPage).
//
// The check boxes and choices write through when clicked or changed, the
// edits when left (a value that fails its check shows its message, keeps
// the focus and is not stored); the client grid and the security weights
// reach the model when their panel is left and every row reads.
//
// Threads: the window thread only.
#pragma once

#include <functional>

#include "model/DealerEditorTypes.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TFrameDiscountsTypeByClasses;
class TTFrameSecurityDiscounts;
class TfrmTableSecurityAndValue;

class TCreditLagPage : public vcl::TFrame
{
public:
    // The page's node of the option tree.
    static constexpr int kNode = 22;

    explicit TCreditLagPage(vcl::TComponent* owner);
    ~TCreditLagPage() override;
    static const vcl::PublishedTable& Published();

    void Bind(TOptDealer& model);
    // The page's loader: every control from the model.
    void FillCreditLagPage();
    // Set by a change of the client lending types, cleared by the loader.
    bool ClientLagChanged = false;
    // The weights and discounts lists the page's grids edit: the library's
    // own while the page is filled, none before.
    TOwnedList<TSecurityWeight>* ClientWeightsRef = nullptr;
    TOwnedList<TSecurityDiscounts>* ClientDiscountsRef = nullptr;
    // Run last by the loader: the leverage use page, once made, forgets
    // the edits of its marginal and collateral lists.
    std::function<void()> ClearLeverageUseMarks;

#include "pages/PageRowsAsFields.h"
#include "pages/clients/CreditLagPage.def"
#include "pages/PageRowsEnd.h"
    // The embedded frames, null where the editor has no such frame.
    TTFrameSecurityDiscounts* frmSecurityDiscountsGlobal = nullptr;
    TFrameDiscountsTypeByClasses* frmMarketRiskRate = nullptr;
    TfrmTableSecurityAndValue* frmCreditLagFutPrices = nullptr;

    void CreditSwitchClick(vcl::TObject* sender);
    void cBoxCreditLagDefaultChange(vcl::TObject* sender);
    void rGrpGLCheckingModeClick(vcl::TObject* sender);
    void cBoxGrossLimitChange(vcl::TObject* sender);
    void cBoxMDPlusDefaultNettingTypeChange(vcl::TObject* sender);
    void cBoxNegativeMoneyToShortChange(vcl::TObject* sender);
    void edtNegativeMoneyToShortTagsChange(vcl::TObject* sender);
    void CodeListKeyPress(vcl::TObject* sender, char& key);
    void CurrencyKeyPress(vcl::TObject* sender, char& key);
    void FloatKeyPress(vcl::TObject* sender, char& key);
    void EdtBaseCurrencyExit(vcl::TObject* sender);
    void edtPropClientLimitCurrencyChange(vcl::TObject* sender);
    void edtPropClientLimitBoardKeyPress(vcl::TObject* sender, char& key);
    void edtPropClientLimitBoardChange(vcl::TObject* sender);
    void edtClassesWithIgnoreRstrTransferChange(vcl::TObject* sender);
    void edtRestrNoneMarginBuyChange(vcl::TObject* sender);
    void edtMaxSecurityAssetPercentExit(vcl::TObject* sender);
    void edtUseDiscountsTypeKeyPress(vcl::TObject* sender, char& key);
    void edtUseDiscountsTypeExit(vcl::TObject* sender);
    void MinDiscRateExit(vcl::TObject* sender);
    void edtMDPlusMinimumMarginCalculationRateKeyPress(vcl::TObject* sender, char& key);
    void edtMDPlusMinimumMarginCalculationRateExit(vcl::TObject* sender);
    void RangedEditExit(vcl::TObject* sender);
    void edtLossLimitValueKeyPress(vcl::TObject* sender, char& key);
    void cBoxLossLimitStyleChange(vcl::TObject* sender);
    void pnlLossLimitExit(vcl::TObject* sender);
    void strGrdClientLagEnter(vcl::TObject* sender);
    void strGrdClientLagKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
    void strGrdClientLagKeyPress(vcl::TObject* sender, char& key);
    void strGrdClientLagSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    void cBoxCreditLagClientTypeChange(vcl::TObject* sender);
    void bBtnClientLagAddClick(vcl::TObject* sender);
    void bBtnClientLagDelClick(vcl::TObject* sender);
    void pnlClientLagExit(vcl::TObject* sender);
    void strGrdSecurityWeightEnter(vcl::TObject* sender);
    void strGrdSecurityWeightKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
    void strGrdSecurityWeightKeyPress(vcl::TObject* sender, char& key);
    void bBtnSecurityWeightAddClick(vcl::TObject* sender);
    void bBtnSecurityWeightDelClick(vcl::TObject* sender);
    void pnlSecurityWeightExit(vcl::TObject* sender);
    void frmCreditLagFutPricesKeyPress(vcl::TObject* sender, char& key);
    void frmCreditLagFutPricesAddClick(vcl::TObject* sender);
    void frmCreditLagFutPricesDelClick(vcl::TObject* sender);
    void frmCreditLagFutPricesExit(vcl::TObject* sender);

    // cBoxProhibitShortIfNullOpenBal enabled while either maximum-credit
    // box is checked.
    void EnableProhibitShortIfNullOpenBal();

private:
    void ApplyEffects();
    // The correlation panel of the securities page, when that page is made,
    // follows the library's correlation switch.
    void EnableLibraryCorrelation(bool enabled);
    void FillClientLagGrid();
    void FillFutPricesGrid();
    void SetFutPriceTitles();
    void SelectOwnNode();
    // After a refused value: the page's node selected again, the focus on
    // the edit.
    void KeepOn(vcl::TEdit& edit);
    // After refused rows: the cell selected with its editor open.
    void BackToCell(vcl::TStringGrid& grid, int col, int row);
    // Whether the control of the last refusal still has the focus: the
    // page is not filled over what is being corrected.
    bool Correcting() const;
    void ShowNumber(vcl::TEdit& edit, double value, bool emptyBelowZero);

    TOptDealer* model_ = nullptr;
    bool filling_ = false;
    bool skipFill_ = false;
    bool comboShown_ = false;
    vcl::TWinControl* refused_ = nullptr;
};

// Makes the margin-lending page on the sheet (owned by it, filling it),
// binds it to the model and fills it.
TCreditLagPage* MountCreditLagPage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
