// The pages the editor window holds, put on their sheets when the window
// is made. A page mounts its controls and frames on its sheet and gives
// the sheet its loader (TformDealerEditor::SetSheetLoader); a sheet no page
// fills yet stays empty.
#include "pages/GeneralPage.h"
#include "window/DealerEditor.h"

namespace scrivel
{

void MountPages(TformDealerEditor& window)
{
    // The general page is made on the first showing of its sheet, when a
    // session's model is there, and bound again whenever a load has made
    // a new model.
    struct GeneralSheet
    {
        TGeneralPage* page = nullptr;
        const TOptDealer* bound = nullptr;
    };
    auto sheet = std::make_shared<GeneralSheet>();
    window.SetSheetLoader(window.tabGeneral,
                          [&window, sheet]
                          {
                              TOptDealer* model = window.OptDealer();
                              if (model == nullptr)
                              {
                                  return;
                              }
                              if (sheet->page == nullptr)
                              {
                                  sheet->page = MountGeneralPage(window.tabGeneral, *model);
                              }
                              else if (sheet->bound != model)
                              {
                                  sheet->page->Bind(*model, TGeneralPageLinks{});
                                  sheet->page->FillGeneral(true);
                              }
                              else
                              {
                                  sheet->page->FillGeneral(false);
                              }
                              sheet->bound = model;
                          });
}

} // namespace scrivel
