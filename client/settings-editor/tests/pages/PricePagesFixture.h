// The order price limits and margin-lending pages mounted on the prices
// fixture's form: the page made on the first mount, and every mount binding
// it to the model anew, filling it and bringing its sheet to the front, as
// the window's sheet loader does after a load.
#pragma once

#include <memory>

#include "PricesFixture.h"
#include "pages/clients/CreditLagPage.h"
#include "pages/limits/PriceLimitPage.h"
#include "win32ui/testing/TestKit.h"

namespace scrivel::testing
{

class PriceLimitTest : public PricesTest
{
protected:
    // The page in the soft mode given (0: the hard limits).
    TPriceLimitPage& Mount(int softMode = 0)
    {
        soft = softMode;
        if (page == nullptr)
        {
            page = MountPriceLimitPage(form->tsPrices, *model);
            page->SoftModeSource = [this] { return soft; };
        }
        page->Bind(*model);
        page->FillPriceLimitPage();
        form->pcPages->SetActivePage(form->tsPrices);
        if (limitsSheetShown)
            page->pcPriceLimit->SetActivePage(page->tsPriceLimit);
        win32ui::testing::PumpMessages();
        return *page;
    }

    // Whether a mount shows the price limits' own sheet of the page too.
    bool limitsSheetShown = false;
    int soft = 0;
    // Goes with the form.
    TPriceLimitPage* page = nullptr;
};

class CreditLagTest : public PricesTest
{
protected:
    TCreditLagPage& Mount()
    {
        if (page == nullptr)
            page = MountCreditLagPage(form->tsLending, *model);
        page->Bind(*model);
        page->FillCreditLagPage();
        form->pcPages->SetActivePage(form->tsLending);
        if (weightsSheetShown)
            page->pcCLWeights->SetActivePage(page->tsCLWeights);
        win32ui::testing::PumpMessages();
        return *page;
    }
    // A futures limiting price of the model, then the page mounted with
    // the prices' sheet in front.
    TCreditLagPage& MountWithFuturesPrice(const char* code, double value)
    {
        auto price = std::make_unique<TClassValue>();
        price->code = code;
        price->value = value;
        model->FutRiskLimitingPrice.push_back(std::move(price));
        Mount();
        page->pcCLWeights->SetActivePage(page->tsCLFutPrices);
        return *page;
    }

    // Whether a mount shows the security weights' sheet of the page too.
    bool weightsSheetShown = false;
    // Goes with the form.
    TCreditLagPage* page = nullptr;
};

} // namespace scrivel::testing
