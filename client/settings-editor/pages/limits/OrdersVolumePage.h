// The order-volume page: the firm-wide maximum order value with its
// currency, the order value limits by class, the order volume as a share of
// the average daily turnover with its base period, the maximum order value
// by settlement currency and, on the second sheet, the position limits, the
// counterparty limits and the share of non-competitive bids. One frame the
// editing window places on its order-volume sheet (MountOrdersVolumePage).
//
// The sheet serves two option-tree nodes: the hard settings and their
// "Soft_" twins, chosen by the window's soft mode as each handler runs. In
// the soft mode only the turnover restriction, its base period and the
// settlement-currency restriction show; the rest always edits the hard
// settings.
//
// Every control stores into the settings model when it is left; a value
// that fails its check shows one message, is not stored (a base period
// below 1 excepted: it is stored and reported), and the user stays on it.
//
// Threads: the window thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "model/DealerEditorTypes.h"
#include "pages/SettingsPage.h"
#include "pages/VolumePageKeys.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TGridFrame;
class TfrmOrderMaxValue;
class TfrmTableClassTwoValuesAndClass;
class TfrmRestrictMaximumOrderValueForSettlementCurrency;
class TfrmMaxPositionLimit;
class TfrmTableWith3Cols;

class TOrdersVolumePage : public TNodePage<27>
{
public:
    // The page's node of the soft twins (kNode: of the hard settings).
    static constexpr int kSoftNode = 33;

    explicit TOrdersVolumePage(vcl::TComponent* owner);
    ~TOrdersVolumePage() override;

    // softMode answers the window's soft mode (0 hard, 1 soft) when asked.
    void Bind(TOptDealer& model, std::function<int()> softMode);
    // The page's loader: shows the model in the current mode.
    void FillOrdersVolumePage();
    int SoftMode() const;

#include "pages/PageRowsAsFields.h"
#include "pages/limits/OrdersVolumePage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/limits/OrdersVolumePageHandlers.def"
#include "pages/PageHandlersEnd.h"

    // The embedded frames, null where the editor has no such frame.
    TfrmOrderMaxValue* frmOrderMaxValue = nullptr;
    TfrmTableClassTwoValuesAndClass* frmRestOrdVolumeByAvgTurnover = nullptr;
    TfrmRestrictMaximumOrderValueForSettlementCurrency* frmGlobalRestrictMaximumOrderValueForSettlementCurrency =
        nullptr;
    TfrmMaxPositionLimit* frmMaxPositionLimit = nullptr;
    TfrmTableWith3Cols* frmCounterpartyLimits = nullptr;
    TfrmTableWith3Cols* frmNonCompBidShareRestriction = nullptr;

private:
    TGridFrame* FrameNamed(const std::string& name) const;
    // The node of the current mode selected again.
    void SelectModeNode();
    vcl::TTreeNode* ModeNode() const;

    std::function<int()> softMode_;
    std::map<std::string, TGridFrame*> frames_;
    TSemicolonGuards guards_;
    // The design places the soft mode moves from.
    int orderMaxValueLeft_ = 0;
    int restOrdVolumeLeft_ = 0;
};

// Makes the order-volume page on the sheet (owned by it, filling it), binds
// it to the model and the window's soft mode and fills it.
TOrdersVolumePage* MountOrdersVolumePage(vcl::TWinControl* sheet, TOptDealer& model, std::function<int()> softMode);

} // namespace scrivel
