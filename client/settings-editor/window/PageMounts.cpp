// The pages the editor window holds, put on their sheets when the window
// is made. A page mounts its controls and frames on its sheet and gives
// the sheet its loader (TformDealerEditor::SetSheetLoader); a sheet no page
// fills yet stays empty.
#include <memory>

#include "pages/limits/AdditionalLimitsPage.h"
#include "pages/securities/AllowedRPCPage.h"
#include "pages/securities/AllowedSecurityPage.h"
#include "pages/limits/BrokerCommissionPage.h"
#include "pages/securities/ClassesPage.h"
#include "pages/clients/ClientLeveragePage.h"
#include "pages/clients/ClientSubstPage.h"
#include "pages/clients/ClientsPage.h"
#include "pages/clients/CreditLagPage.h"
#include "pages/securities/CurrenciesPage.h"
#include "pages/clients/CvalInvestorsPage.h"
#include "pages/securities/DerivativesPage.h"
#include "pages/general/GeneralPage.h"
#include "pages/clients/LeverageUsePage.h"
#include "pages/limits/LimitCorrectionPage.h"
#include "pages/limits/MinClientAssetsPage.h"
#include "pages/limits/OrdersTypePage.h"
#include "pages/limits/OrdersVolumePage.h"
#include "pages/general/OtherOptionsPage.h"
#include "pages/limits/PriceLimitPage.h"
#include "pages/templates/RestrictionTemplatesPage.h"
#include "pages/securities/SecuritiesPage.h"
#include "pages/securities/SecurityOnTrdAccPage.h"
#include "pages/clients/SubBrokersPage.h"
#include "pages/templates/TemplatesPage.h"
#include "pages/clients/UsersPage.h"
#include "window/DealerEditor.h"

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
    // What one sheet's loader remembers between showings. SetSheetLoader takes a std::function,
    // whose target must be copyable, so the record sits behind a shared_ptr: each copy of the
    // closure then sees the same page and does not mount a second one.
    struct State
    {
        // Null until the first showing with a model; nothing here deletes the page.
        Page* page = nullptr;
        // The model of the last completed showing, kept for its address: it is compared with the
        // current model and not read through.
        const TOptDealer* bound = nullptr;
    };
    auto state = std::make_shared<State>();
    // Only registers the closure; mount and refill run later, when the sheet is shown. They are
    // copied into it because the arguments end with this call, while the window is held by
    // reference since it keeps the loaders itself.
    window.SetSheetLoader(sheet,
                          [&window, sheet, state, mount, refill]
                          {
                              TOptDealer* model = window.OptDealer();
                              // Outside a session there is nothing to show: page and bound stay as
                              // they were, and the next showing inside a session goes on from
                              // them.
                              if (model == nullptr)
                              {
                                  return;
                              }
                              if (state->page == nullptr)
                              {
                                  // The first showing does not reach refill, so mount itself must
                                  // return a page that is bound to the model and filled. If mount
                                  // throws, page stays null and the next showing tries again.
                                  state->page = mount(sheet, *model);
                                  // Must follow mount, since it works on the scroll boxes the page
                                  // has just put on the sheet; it runs once per page.
                                  window.FitPageToView(*sheet);
                              }
                              else
                              {
                                  // Showings under model A, A again, then B at another address
                                  // give mount(A), refill with fresh false, then refill with fresh
                                  // true.
                                  refill(*state->page, *model, state->bound != model);
                              }
                              // Stored last, so a refill that throws leaves the old address here
                              // and the next showing still counts as fresh.
                              state->bound = model;
                          });
}


// The common case: a page bound to each new model and filled at every
// showing.
template <class Page, class Mount, class Fill>
void MountBoundPage(TformDealerEditor& window, vcl::TTabSheet* sheet, Mount mount, Fill fill)
{
    MountOnFirstShow<Page>(window, sheet, mount,
                           [fill](Page& page, TOptDealer& model, bool fresh)
                           {
                               // Bind comes before fill, which gets no model of its own and so
                               // works from the one the page was last bound to.
                               if (fresh)
                               {
                                   page.Bind(model);
                               }
                               fill(page);
                           });
}

} // namespace

// No page is built here, so this may run before there is a model. The sheet pointers are read at
// once and must already be set, while the modes and the model are read from the window at each
// showing.
void MountPages(TformDealerEditor& window)
{
    MountOnFirstShow<TGeneralPage>(
        window, window.tabGeneral,
        [](vcl::TTabSheet* sheet, TOptDealer& model) { return MountGeneralPage(sheet, model); },
        [](TGeneralPage& page, TOptDealer& model, bool fresh)
        {
            // Bind takes a set of links besides the model and the fill wants to know of a fresh
            // model, so this page cannot go through MountBoundPage.
            if (fresh)
            {
                page.Bind(model, TGeneralPageLinks{});
            }
            page.FillGeneral(fresh);
        });
    // The pages that take nothing but the model: bound to each new one and
    // filled at every showing.
#define SCRIVEL_BOUND_PAGE(Page, sheet, mount, fill)                                                                   \
    MountBoundPage<Page>(                                                                                              \
        window, window.sheet, [](vcl::TTabSheet* on, TOptDealer& model) { return mount(on, model); },                 \
        [](Page& page) { page.fill(); });
#include "window/BoundPages.def"
#undef SCRIVEL_BOUND_PAGE
    // The mode is passed as a value at each fill, so moving between the setting and its twin needs
    // no new Bind.
    MountBoundPage<TAllowedRPCPage>(
        window, window.tabAllowedRPC,
        [&window](vcl::TTabSheet* sheet, TOptDealer& model)
        { return MountAllowedRPCPage(sheet, model, window.AllowedRPCSoftMode()); },
        [&window](TAllowedRPCPage& page) { page.FillAllowedRPCPage(window.AllowedRPCSoftMode()); });
    MountBoundPage<TAllowedSecurityPage>(
        window, window.tabAllowedSecurity,
        [&window](vcl::TTabSheet* sheet, TOptDealer& model)
        { return MountAllowedSecurityPage(sheet, model, window.AllowedSecuritySoftMode()); },
        [&window](TAllowedSecurityPage& page) { page.FillAllowedSecurityPage(window.AllowedSecuritySoftMode()); });
    MountOnFirstShow<TOrdersVolumePage>(
        window, window.tabOrdersVolume,
        [&window](vcl::TTabSheet* sheet, TOptDealer& model)
        { return MountOrdersVolumePage(sheet, model, [&window] { return window.OrdersVolumeSoftMode(); }); },
        [&window](TOrdersVolumePage& page, TOptDealer& model, bool fresh)
        {
            if (fresh)
            {
                // The page gets a function instead of a number, so it reads the window's current
                // mode whenever it asks, also after a change of node without a new Bind.
                page.Bind(model, [&window] { return window.OrdersVolumeSoftMode(); });
            }
            page.FillOrdersVolumePage();
        });
    // One page for commission and leverage templates: the window's
    // template kind picks what it shows at each showing.
    MountOnFirstShow<TTemplatesPage>(
        window, window.tabClientTemplates,
        [&window](vcl::TTabSheet* sheet, TOptDealer& model)
        { return MountTemplatesPage(sheet, model, window.TemplateKind()); },
        [&window](TTemplatesPage& page, TOptDealer& model, bool fresh)
        {
            // Going from the commission node (0) to the leverage node (1) in one session leaves
            // fresh false, but Kind() is still 0, so the page is bound again for kind 1.
            if (fresh || page.Kind() != window.TemplateKind())
            {
                page.Bind(model, window.TemplateKind());
            }
            page.FillTemplatesPage("");
        });
    MountBoundPage<TPriceLimitPage>(
        window, window.tabPriceLimit,
        [&window](vcl::TTabSheet* sheet, TOptDealer& model)
        {
            TPriceLimitPage* page = MountPriceLimitPage(sheet, model);
            // Set before the fill below, so that the fill can ask for the mode. Later showings
            // only fill, as the source stays with the page.
            page->SoftModeSource = [&window] { return window.PriceLimitSoftMode(); };
            page->FillPriceLimitPage();
            return page;
        },
        [](TPriceLimitPage& page) { page.FillPriceLimitPage(); });
    // The leverage page's list follows a client deleted on the clients page.
    const auto followClients = [&window](TClientLeveragePage& page)
    {
        // Finds the clients page by type among the sheet's controls; until that page is made, the
        // loop sets nothing.
        for (int i = 0; i < window.tabClients->ControlCount(); ++i)
            if (auto* clients = dynamic_cast<TClientsPage*>(window.tabClients->Controls(i)))
                clients->RefillLeverageClients = [&page](int row) { page.RefillAfterDeletion(row); };
    };
    MountBoundPage<TClientLeveragePage>(
        window, window.tabClientLAS,
        [followClients](vcl::TTabSheet* sheet, TOptDealer& model)
        {
            TClientLeveragePage* page = MountClientLeveragePage(sheet, model);
            followClients(*page);
            return page;
        },
        [followClients](TClientLeveragePage& page)
        {
            // Repeated at each showing because the clients page may have been made since the last
            // one; setting the link again merely replaces it.
            followClients(page);
            page.FillClientLeveragePage();
        });
    MountBoundPage<TRestrictionTemplatesPage>(
        window, window.tabTemplateRestrictions,
        [](vcl::TTabSheet* sheet, TOptDealer& model) { return MountRestrictionTemplatesPage(sheet, model); },
        [](TRestrictionTemplatesPage& page) { page.RefillRestrictionTemplates(""); });
    // The margin-lending page's loader forgets the edits of two security
    // lists of the leverage use page, whichever of the two is made first.
    const auto linkLeverageUse = [&window]
    {
        TCreditLagPage* lending = nullptr;
        TLeverageUsePage* leverage = nullptr;
        for (int i = 0; i < window.tabCreditLag->ControlCount(); ++i)
            if (auto* page = dynamic_cast<TCreditLagPage*>(window.tabCreditLag->Controls(i)))
                lending = page;
        for (int i = 0; i < window.tabLimitAllowedSecurity->ControlCount(); ++i)
            if (auto* page = dynamic_cast<TLeverageUsePage*>(window.tabLimitAllowedSecurity->Controls(i)))
                leverage = page;
        // Links only when both pages exist. With leverage use opened first, its own call finds no
        // lending page and does nothing; the call from the lending page's mount then finds both.
        if (lending != nullptr && leverage != nullptr)
            lending->ClearLeverageUseMarks = [leverage] { leverage->ClearMarginalAndAssetMarks(); };
    };
    MountBoundPage<TLeverageUsePage>(
        window, window.tabLimitAllowedSecurity,
        [linkLeverageUse](vcl::TTabSheet* sheet, TOptDealer& model)
        {
            TLeverageUsePage* page = MountLeverageUsePage(sheet, model);
            // After the mount, as the search finds a page only once it is on its sheet.
            linkLeverageUse();
            return page;
        },
        [](TLeverageUsePage& page) { page.FillLeverageUsePage(); });
    MountBoundPage<TCreditLagPage>(
        window, window.tabCreditLag,
        [linkLeverageUse](vcl::TTabSheet* sheet, TOptDealer& model)
        {
            TCreditLagPage* page = MountCreditLagPage(sheet, model);
            linkLeverageUse();
            // The link did not exist while the page was being mounted, so the marks are cleared
            // here for the first showing. It is empty when the leverage use page is not made yet,
            // and calling an empty std::function throws.
            if (page->ClearLeverageUseMarks)
                page->ClearLeverageUseMarks();
            return page;
        },
        [](TCreditLagPage& page) { page.FillCreditLagPage(); });
}

} // namespace scrivel
