// The restriction templates page: named bundles of trading restrictions
// that apply to every client a template lists. On the left the template
// list (codes and descriptions, the client list) and the template's single
// values (leverage values of the clients to include, qualified investors,
// access to complex instruments, allowed ISIN codes); on the right one
// sub-page per kind of restriction, each frame bound to the selected
// template's list ("Д.О.:" sheets to the additional "Soft_" variant).
//
// Every value is stored into the settings model when its control or panel
// is left (a check box when clicked); a value that fails its check shows
// one message, is not stored, and the focus goes back to the offending
// control. Without a selected template every control is emptied and
// disabled.
//
// Threads: the window thread only.
#pragma once

#include <memory>
#include <vector>

#include "model/DealerEditorTypes.h"
#include "model/Indexes.h"
#include "pages/LeverageListEditor.h"
#include "pages/SettingsPage.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TGridFrame;
class TClassesMemoFrame;
class TfrmPriceLimitByTime;
class TfrmOrderMaxValue;
class TfrmMaxPositionLimit;
class TfrmClassSecListWithValue;
class TfrmTableClassTwoValuesAndClass;
class TfrmRestrictionsBySettlementCurrency;
class TfrmRestrictREPOOperationsBasedOnTerm;
class TfrmRestrictMaximumOrderValueForSettlementCurrency;
class TfrmMaxSettleDateByAssetType;

class TRestrictionTemplatesPage : public TNodePage<14>
{
public:
    explicit TRestrictionTemplatesPage(vcl::TComponent* owner);
    ~TRestrictionTemplatesPage() override;

    void Bind(TOptDealer& model);
    // Rebuilds the list and selects the template (empty: the one selected).
    void RefillRestrictionTemplates(const AnsiString& code);
    void SelectRestrictionTemplateRow(const AnsiString& code);

    const AnsiString& CurrentTemplateCode() const { return currentCode_; }
    int CurrentEntryIndex() const { return currentIndex_; }
    TDEClientRestriction* CurrentTemplate() const;
    const TLeverageListEditor& LeverageEditor() const { return *leverage_; }

    // The changed flags of the list frames.
    bool RestrictionFrameChanged = false;
    bool ProhibitREPOFrameChanged = false;
    bool AddProhibitREPOFrameChanged = false;

#include "pages/PageRowsAsFields.h"
#include "pages/templates/RestrictionTemplatesPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/templates/RestrictionTemplatesPageHandlers.def"
#include "pages/PageHandlersEnd.h"

    // The embedded frames (null where the editor has no such frame).
#define RESTRICTION_LIST(frame, family, panel, side, field, index, codeLength, slash, flag)                            \
    TClassesMemoFrame* frame = nullptr;
#include "pages/templates/RestrictionTemplateLists.def"
    TfrmPriceLimitByTime* frmTRPriceLimitByTime = nullptr;
    TfrmOrderMaxValue* frmTROrderMaxValue = nullptr;
    TfrmOrderMaxValue* frmTROrderMinValue = nullptr;
    TfrmMaxPositionLimit* frmTRMaxPositionLimit = nullptr;
    TfrmClassSecListWithValue* frmTRMaxOrderQuantity = nullptr;
    TfrmClassSecListWithValue* frmTRMinOrderQuantity = nullptr;
    TfrmTableClassTwoValuesAndClass* frmTRRestOrdVolumeByAvgTurnover = nullptr;
    TfrmTableClassTwoValuesAndClass* frmTRAddRestOrdVolumeByAvgTurnover = nullptr;
    TfrmRestrictionsBySettlementCurrency* frmTemplateRestrictionsBySettlementCurrency = nullptr;
    TfrmRestrictionsBySettlementCurrency* frmTemplateAddRestrictionsBySettlementCurrency = nullptr;
    TfrmRestrictREPOOperationsBasedOnTerm* frmTemplateRestrictREPOOperationsBasedOnTerm = nullptr;
    TfrmRestrictREPOOperationsBasedOnTerm* frmAddRestrictREPOOperationsBasedOnTerm = nullptr;
    TfrmRestrictMaximumOrderValueForSettlementCurrency* frmTemplateRestrictMaximumOrderValueForSettlementCurrency =
        nullptr;
    TfrmRestrictMaximumOrderValueForSettlementCurrency* frmTemplateAddRestrictMaximumOrderValueForSettlementCurrency =
        nullptr;
    TfrmMaxSettleDateByAssetType* frmTemplateMaxSettleDateByAssetType = nullptr;

private:
    class TListBinding;

    bool HasTemplates() const;
    void ShowSelected(int row);
    void BindFrames(TDEClientRestriction* restriction);
    bool CommitTemplateCode(const AnsiString& text);

    std::unique_ptr<TFastDEClientComposite> index_;
    int currentIndex_ = -1;
    AnsiString currentCode_;
    // Set while a failed check selects the page's node again: the page
    // keeps what the check showed.
    bool refusing_ = false;
    std::unique_ptr<TLeverageListEditor> leverage_;
    std::vector<std::unique_ptr<TListBinding>> lists_;
};

// Makes the page on the sheet (owned by it, filling it), binds it to the
// model and fills it.
TRestrictionTemplatesPage* MountRestrictionTemplatesPage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
