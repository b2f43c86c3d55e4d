// The order-types page: the clients who may place iceberg orders and
// closing-auction orders (each list a black or a white list), and the
// classes and instruments in which clients may place market buy orders.
// One frame the editing window places on its order-types sheet
// (MountOrdersTypePage).
//
// The list flags are stored when their radio buttons are clicked, the
// client lists when their memo is left, the market-buy rows as they are
// edited; leaving the market-buy frame reports a repeated class.
//
// Threads: the window thread only.
#pragma once

#include <memory>

#include "model/DealerEditorTypes.h"
#include "pages/SecuritiesFamily.h"
#include "pages/SettingsPage.h"
#include "pages/VolumePageKeys.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace scrivel
{

class TOrdersTypePage : public TNodePage<28>
{
public:
    explicit TOrdersTypePage(vcl::TComponent* owner);
    ~TOrdersTypePage() override;

    void Bind(TOptDealer& model);
    // The page's loader: shows the model.
    void FillOrdersTypePage();

#include "pages/PageRowsAsFields.h"
#include "pages/limits/OrdersTypePage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/limits/OrdersTypePageHandlers.def"
#include "pages/PageHandlersEnd.h"
#include "pages/PageFramesAsFields.h"
#include "pages/limits/OrdersTypePageFrames.def"
    // The handlers of the market-buy frame (null without the frame).
    TSecuritiesFamilyBinding* ClientBuyMarketOrderInstruments() const { return marketBuy_.get(); }

private:
    std::unique_ptr<TSecuritiesFamilyBinding> marketBuy_;
    TSemicolonGuards guards_;
};

TOrdersTypePage* MountOrdersTypePage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
