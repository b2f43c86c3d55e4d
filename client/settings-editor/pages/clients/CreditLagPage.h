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
#include "pages/SettingsPage.h"
#include "text/HeldValues.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TCreditLagPage : public TNodePage<22>
{
public:
    explicit TCreditLagPage(vcl::TComponent* owner);
    ~TCreditLagPage() override;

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
#include "pages/PageHandlersAsMembers.h"
#include "pages/clients/CreditLagPageHandlers.def"
#include "pages/PageHandlersEnd.h"
    // The embedded frames, null where the editor has no such frame.
#include "pages/PageFramesAsFields.h"
#include "pages/clients/CreditLagPageFrames.def"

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
    // After a refused value: the page's node selected again, the focus on
    // the edit.
    void KeepOn(vcl::TEdit& edit);
    // After refused rows: the cell selected with its editor open.
    void BackToCell(vcl::TStringGrid& grid, int col, int row);
    // Whether the control of the last refusal still has the focus: the
    // page is not filled over what is being corrected.
    bool Correcting() const;
    // A number as the page shows it: empty below zero when asked.
    static vcl::AnsiString NumberShown(double value, bool emptyBelowZero);
    void ShowNumber(vcl::TEdit& edit, double value, bool emptyBelowZero);

    bool comboShown_ = false;
    // The client lags' rows as the page filled them.
    THeldValues heldLagRows_;
    vcl::TWinControl* refused_ = nullptr;
};

// Makes the margin-lending page on the sheet (owned by it, filling it),
// binds it to the model and fills it.
TCreditLagPage* MountCreditLagPage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
