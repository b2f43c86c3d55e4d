// The pages the editor window holds, put on their sheets when the window
// is made. A page mounts its controls and frames on its sheet and gives
// the sheet its loader (TformDealerEditor::SetSheetLoader); a sheet no page
// fills yet stays empty.
#include <memory>

#include "pages/ClassesPage.h"
#include "pages/GeneralPage.h"
#include "pages/OtherOptionsPage.h"
#include "window/DealerEditor.h"
#include "pages/AllowedRPCPage.h"
#include "pages/SecurityOnTrdAccPage.h"
#include "pages/CvalInvestorsPage.h"
#include "pages/AllowedSecurityPage.h"
#include "pages/LimitCorrectionPage.h"
#include "pages/AdditionalLimitsPage.h"
#include "pages/OrdersVolumePage.h"
#include "pages/OrdersTypePage.h"
#include "pages/MinClientAssetsPage.h"
#include "pages/CurrenciesPage.h"
#include "pages/ClientSubstPage.h"
#include "pages/SubBrokersPage.h"
#include "pages/UsersPage.h"
#include "pages/TemplatesPage.h"
#include "pages/ClientsPage.h"
#include "pages/PriceLimitPage.h"
#include "pages/CreditLagPage.h"
#include "pages/DerivativesPage.h"
#include "pages/SecuritiesPage.h"

namespace scrivel
{

namespace
{

// A page is made on the first showing of its sheet, when a session's model
// is there; later showings fill it again, bound anew (fresh) when a load
// has made a new model.
template <class Page, class Mount, class Refill>
void MountOnFirstShow(TformDealerEditor& window, vcl::TTabSheet* sheet, Mount mount, Refill refill)
{
    struct State
    {
        Page* page = nullptr;
        const TOptDealer* bound = nullptr;
    };
    auto state = std::make_shared<State>();
    window.SetSheetLoader(sheet,
                          [&window, sheet, state, mount, refill]
                          {
                              TOptDealer* model = window.OptDealer();
                              if (model == nullptr)
                              {
                                  return;
                              }
                              if (state->page == nullptr)
                              {
                                  state->page = mount(sheet, *model);
                              }
                              else
                              {
                                  refill(*state->page, *model, state->bound != model);
                              }
                              state->bound = model;
                          });
}

} // namespace

void MountPages(TformDealerEditor& window)
{
    MountOnFirstShow<TGeneralPage>(
        window, window.tabGeneral,
        [](vcl::TTabSheet* sheet, TOptDealer& model) { return MountGeneralPage(sheet, model); },
        [](TGeneralPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model, TGeneralPageLinks{});
            }
            page.FillGeneral(fresh);
        });
    MountOnFirstShow<TOtherOptionsPage>(
        window, window.tabOthers,
        [](vcl::TTabSheet* sheet, TOptDealer& model) { return MountOtherOptionsPage(sheet, model); },
        [](TOtherOptionsPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model);
            }
            page.FillOthers();
        });
    MountOnFirstShow<TClassesPage>(
        window, window.tabClasses,
        [](vcl::TTabSheet* sheet, TOptDealer& model) { return MountClassesPage(sheet, model); },
        [](TClassesPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model);
            }
            page.FillClasses();
        });
    MountOnFirstShow<TAllowedRPCPage>(
        window, window.tabAllowedRPC,
        [&window](vcl::TTabSheet* sheet, TOptDealer& model)
        { return MountAllowedRPCPage(sheet, model, window.AllowedRPCSoftMode()); },
        [&window](TAllowedRPCPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model);
            }
            page.FillAllowedRPCPage(window.AllowedRPCSoftMode());
        });
    MountOnFirstShow<TSecurityOnTrdAccPage>(
        window, window.tabSecurityOnTrdAcc,
        [](vcl::TTabSheet* sheet, TOptDealer& model) { return MountSecurityOnTrdAccPage(sheet, model); },
        [](TSecurityOnTrdAccPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model);
            }
            page.FillSecurityOnTrdAccPage();
        });
    MountOnFirstShow<TCvalInvestorsPage>(
        window, window.tabCvalInvestors,
        [](vcl::TTabSheet* sheet, TOptDealer& model) { return MountCvalInvestorsPage(sheet, model); },
        [](TCvalInvestorsPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model);
            }
            page.FillCvalInvestorsPage();
        });
    MountOnFirstShow<TAllowedSecurityPage>(
        window, window.tabAllowedSecurity,
        [&window](vcl::TTabSheet* sheet, TOptDealer& model)
        { return MountAllowedSecurityPage(sheet, model, window.AllowedSecuritySoftMode()); },
        [&window](TAllowedSecurityPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model);
            }
            page.FillAllowedSecurityPage(window.AllowedSecuritySoftMode());
        });
    MountOnFirstShow<TLimitCorrectionPage>(
        window, window.tabLimitCorrection,
        [](vcl::TTabSheet* sheet, TOptDealer& model) { return MountLimitCorrectionPage(sheet, model); },
        [](TLimitCorrectionPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model);
            }
            page.FillLimitCorrectionPage();
        });
    MountOnFirstShow<TAdditionalLimitsPage>(
        window, window.tabClientAddLimit,
        [](vcl::TTabSheet* sheet, TOptDealer& model) { return MountAdditionalLimitsPage(sheet, model); },
        [](TAdditionalLimitsPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model);
            }
            page.FillAdditionalLimitsPage();
        });
    MountOnFirstShow<TOrdersVolumePage>(
        window, window.tabOrdersVolume,
        [&window](vcl::TTabSheet* sheet, TOptDealer& model)
        { return MountOrdersVolumePage(sheet, model, [&window] { return window.OrdersVolumeSoftMode(); }); },
        [&window](TOrdersVolumePage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model, [&window] { return window.OrdersVolumeSoftMode(); });
            }
            page.FillOrdersVolumePage();
        });
    MountOnFirstShow<TOrdersTypePage>(
        window, window.tabOrdersType,
        [](vcl::TTabSheet* sheet, TOptDealer& model) { return MountOrdersTypePage(sheet, model); },
        [](TOrdersTypePage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model);
            }
            page.FillOrdersTypePage();
        });
    MountOnFirstShow<TMinClientAssetsPage>(
        window, window.tabMinValueClientAssets,
        [](vcl::TTabSheet* sheet, TOptDealer& model) { return MountMinClientAssetsPage(sheet, model); },
        [](TMinClientAssetsPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model);
            }
            page.FillMinClientAssetsPage();
        });
    MountOnFirstShow<TCurrenciesPage>(
        window, window.tabCurrencies,
        [](vcl::TTabSheet* sheet, TOptDealer& model) { return MountCurrenciesPage(sheet, model); },
        [](TCurrenciesPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model);
            }
            page.FillCurrenciesPage();
        });
    MountOnFirstShow<TClientSubstPage>(
        window, window.tabClientSubst,
        [](vcl::TTabSheet* sheet, TOptDealer& model) { return MountClientSubstPage(sheet, model); },
        [](TClientSubstPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model);
            }
            page.FillClientSubstPage();
        });
    MountOnFirstShow<TSubBrokersPage>(
        window, window.tabSubBrokers,
        [](vcl::TTabSheet* sheet, TOptDealer& model) { return MountSubBrokersPage(sheet, model); },
        [](TSubBrokersPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model);
            }
            page.FillSubBrokersPage();
        });
    MountOnFirstShow<TUsersPage>(
        window, window.tabUsers,
        [](vcl::TTabSheet* sheet, TOptDealer& model) { return MountUsersPage(sheet, model); },
        [](TUsersPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model);
            }
            page.FillUsersPage();
        });
    // One page for commission and leverage templates: the window's
    // template kind picks what it shows at each showing.
    MountOnFirstShow<TTemplatesPage>(
        window, window.tabClientTemplates,
        [&window](vcl::TTabSheet* sheet, TOptDealer& model)
        { return MountTemplatesPage(sheet, model, window.TemplateKind()); },
        [&window](TTemplatesPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh || page.Kind() != window.TemplateKind())
            {
                page.Bind(model, window.TemplateKind());
            }
            page.FillTemplatesPage("");
        });
    MountOnFirstShow<TClientsPage>(
        window, window.tabClients,
        [](vcl::TTabSheet* sheet, TOptDealer& model) { return MountClientsPage(sheet, model); },
        [](TClientsPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model);
            }
            page.FillClients();
        });
    MountOnFirstShow<TPriceLimitPage>(
        window, window.tabPriceLimit,
        [&window](vcl::TTabSheet* sheet, TOptDealer& model)
        {
            TPriceLimitPage* page = MountPriceLimitPage(sheet, model);
            page->SoftModeSource = [&window] { return window.PriceLimitSoftMode(); };
            page->FillPriceLimitPage();
            return page;
        },
        [](TPriceLimitPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model);
            }
            page.FillPriceLimitPage();
        });
    MountOnFirstShow<TCreditLagPage>(
        window, window.tabCreditLag,
        [](vcl::TTabSheet* sheet, TOptDealer& model) { return MountCreditLagPage(sheet, model); },
        [](TCreditLagPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model);
            }
            page.FillCreditLagPage();
        });
    MountOnFirstShow<TDerivativesPage>(
        window, window.tabFutClientCodes,
        [](vcl::TTabSheet* sheet, TOptDealer& model) { return MountDerivativesPage(sheet, model); },
        [](TDerivativesPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model);
            }
            page.FillDerivativesPage();
        });
    MountOnFirstShow<TSecuritiesPage>(
        window, window.tabSecurs,
        [](vcl::TTabSheet* sheet, TOptDealer& model) { return MountSecuritiesPage(sheet, model); },
        [](TSecuritiesPage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                page.Bind(model);
            }
            page.FillSecuritiesPage();
        });
}

} // namespace scrivel
