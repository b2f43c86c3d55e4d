// The pages the editor window holds, put on their sheets when the window
// is made. A page mounts its controls and frames on its sheet and gives
// the sheet its loader (TformDealerEditor::SetSheetLoader); a sheet no page
// fills yet stays empty.
#include <memory>

#include "pages/ClassesPage.h"
#include "pages/GeneralPage.h"
#include "pages/OtherOptionsPage.h"
#include "window/DealerEditor.h"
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
