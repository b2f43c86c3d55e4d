// The order price limits page under the presenter: the hard variant with
// rows in the class grid, the security grid and the class correspondences.
#include <memory>

#include "BuildLanguagePresenter.h"
#include "PresenterFixture.h"
#include "PriceLimitRows.h"
#include "RecordingHost.h"
#include "VclFixture.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/GridFrame.h"
#include "pages/limits/PriceLimitPage.h"
#include "resources/Texts.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "text/DealerEditorUtils.h"
#include "vcl/Forms.h"

namespace scrivel::testing
{
namespace
{

// Fills a settings model by hand, mounts the price limits page on a bare form and lets the page
// load itself from that model before any check is made. The host has its classes loaded first, and
// the test stops there if that fails. Host and model are declared ahead of the form, so both
// outlive the page that works on them.
class PriceLimitPagePresenter : public BuildLanguagePresenterTest
{
protected:
    static TPriceLimitRow Row(const char* code, double value, int middle) { return PriceLimitRow(code, value, middle); }
};

TEST_F(PriceLimitPagePresenter, TheHardVariantWithRowsInItsGrids)
{
    RegisterFrameClasses();
    RecordingHost host;
    host.AddClasses({"TQBR", "EQBR", "SMAL", "SPBFUT"});
    ASSERT_TRUE(host.RegisterAndLoadClasses());
    SetupDateFormats();

    TOptDealer model;
    model.SetDefaults();
    *model.GetPriceLimit(0) = {Row("EQBR", 15, -1), Row("TQBR", 10, 0), Row("SMAL", 20.5, 6)};
    *model.GetSecPriceLimit(0) = {Row("GAZP", 5, 1), Row("SBER", 7.5, 6)};
    model.SetSecPriceLimit_MIDDLE(0, 5);
    model.CheckPriceBoard.Add("TQBR=EQBR,SMAL");
    model.CheckPriceBoard.Add("SMAL=TQBR");
    model.MaxStopPriceLimit = 12.5;
    model.CheckBuySellForPriceLimit = true;

    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    form->SetCaption(vcl::testing::Cp1251("Цены заявок"));
    form->SetBounds(40, 40, 1210, 700);
    TPriceLimitPage* page = MountPriceLimitPage(form.get(), model);
    // The rows above went in under index 0, so the page has to be told mode 0, and told before the
    // fill.
    page->SoftModeSource = [] { return 0; };
    page->FillPriceLimitPage();
    form->Show();
    Pump();
    // The model rows hold the middle as a number (-1, 0 and 6 here); the grid must show words for
    // it.
    EXPECT_EQ(page->frmMiddlePricePriceLimit->strGrid->Cells(2, 3), vcl::testing::Cp1251("спрос/предл."));
    // The 5 given to SetSecPriceLimit_MIDDLE comes back unchanged as the index of the chosen
    // button.
    EXPECT_EQ(page->rGrpSecMiddle->ItemIndex(), 5);
    // The casts give the braced list one element type; with mixed pointer types the loop would not
    // compile.
    for (vcl::TControl* control :
         {static_cast<vcl::TControl*>(page->cBoxSecPricePrior), static_cast<vcl::TControl*>(page->pnlCheckPriceBoard),
          static_cast<vcl::TControl*>(page->cBoxDoNotUsePrevPriceOnCenterPriceAbsence)})
    {
        EXPECT_TRUE(control->Visible());
        EXPECT_LE(control->Left() + control->Width(), page->tsPriceLimit->ClientWidth()) << control->Name();
        EXPECT_LE(control->Top() + control->Height(), page->tsPriceLimit->ClientHeight()) << control->Name();
    }
    Shot(form->Handle(), "scrivel-price-limit-page");
    // The form goes while the host still lives, so that the check below also counts what is handed
    // back on its destruction.
    form.reset();
    EXPECT_TRUE(host.AllHandedBack());
}

} // namespace
} // namespace scrivel::testing
