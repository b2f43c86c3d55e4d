// The client-templates page of commission templates under the presenter,
// in both builds: two templates, the first selected with its clients, its
// commission type, amounts and trading accounts, for people to look at.
#include <memory>
#include <string>
#include <tuple>

#include "FramePresenterFixture.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/lists/PartnersAndSettleCodesFrame.h"
#include "model/ClientIndex.h"
#include "model/CommissionScales.h"
#include "model/DealerEditorTypes.h"
#include "pages/templates/TemplatesPage.h"

namespace
{

using vcl::testing::Cp1251;

// Mounts the templates page on models built in memory and checks and photographs it, first for
// commission templates and then for leverage ones. Each test creates the indexes, fills the
// records, lets ShowOnPageForm mount and show the page, checks a few cells, and then opens
// sub-pages for further pictures. The last argument of MountTemplatesPage decides the kind of
// template: 0 for commission, 1 for leverage. Every run of a lambda has its own model and form, so
// nothing carries over from one build to the next. The form is reset at the end while the model it
// was mounted on still exists.
class TemplatesPagePresenterTest : public scrivel::testing::FramePresenterTest
{
};

// Covers the main view with two templates, where T1 carries the clients, account, lists and scale,
// and T2 differs in description and commission type. T1 must come up selected for the later checks
// to hold.
TEST_F(TemplatesPagePresenterTest, TheCommissionTemplatePage)
{
    InEachBuild("scrivel-commission-templates",
                [&](LANGID build, const std::string& picture)
                {
                    scrivel::TOptDealer model;
                    // Both indexes are created by hand before anything is added through them; the
                    // model's pointers are dereferenced directly below.
                    model.FastTemplateGeneral = std::make_unique<scrivel::TFastDEClientGeneral>(101);
                    model.FastTemplateComisScale = std::make_unique<scrivel::TFastDEClientComisScale>(101);
                    for (const char* code : {"T1", "T2"})
                    {
                        scrivel::TDEClient* t = scrivel::NewGeneralClient(code, false);
                        // Comparing with a std::string compares the text; two const char pointers
                        // would compare addresses instead.
                        t->TemplateDescription = code == std::string("T1") ? "Retail" : "Professional";
                        // T1 gets commission type 2 and T2 gets 4, so the combo box check further
                        // down also shows which template was loaded.
                        t->CommissionType = code == std::string("T1") ? 2 : 4;
                        t->BrokerCommission = 0.05;
                        t->TradeCommission = 12.5;
                        model.FastTemplateGeneral->Add(t);
                    }
                    // The record is looked up again by its code, as the pointer from the loop is
                    // out of scope here.
                    scrivel::ClientListOf(*model.FastTemplateGeneral->FindByCode("T1")).Add("C1");
                    scrivel::ClientListOf(*model.FastTemplateGeneral->FindByCode("T1")).Add("C2");
                    auto account = std::make_unique<scrivel::TAllowedSecurity>();
                    account->classCode = "L01-00000F00";
                    account->list = "GAZP, SBER";
                    model.FastTemplateGeneral->FindByCode("T1")->TrdAcc.push_back(std::move(account));
                    // The first element of each tuple is a pointer to a member of TDEClient, so
                    // one loop body can append to three different lists. For the first tuple,
                    // ->*list resolves to T1's Security, which therefore receives the TQBR row. A
                    // further list can be added here only if it has the same member type.
                    for (const auto& [list, code, instruments] :
                         {std::tuple{&scrivel::TDEClient::Security, "TQBR", "AFLT, GAZP, SBER"},
                          std::tuple{&scrivel::TDEClient::RestSecurity, "SPBFUT", "RIH7"},
                          std::tuple{&scrivel::TDEClient::RestrictOpen, "<ALL>", "LKOH"}})
                    {
                        auto item = std::make_unique<scrivel::TAllowedSecurity>();
                        item->classCode = code;
                        item->list = instruments;
                        (model.FastTemplateGeneral->FindByCode("T1")->*list).push_back(std::move(item));
                    }

                    // The scale is tied to the template by its code alone, so it has to be T1 here
                    // as well.
                    auto* scale = scrivel::NewCommissionScaleEntry("T1");
                    // The three steps go in by rising threshold: 0.1 from 0, 0.05 from 100000 and
                    // 0.02 from 1000000.
                    for (const auto& [from, rate] :
                         {std::pair{0.0, 0.1}, std::pair{100000.0, 0.05}, std::pair{1000000.0, 0.02}})
                    {
                        auto row = std::make_unique<scrivel::TCommissionScaleRow>();
                        row->threshold = from;
                        row->rate = rate;
                        scale->rows.push_back(std::move(row));
                    }
                    scale->settings.MinValue = 10;
                    // The scale joins the index only once its rows and minimum are complete.
                    model.FastTemplateComisScale->AddSorted(scale);

                    std::unique_ptr<vcl::TForm> form;
                    scrivel::TTemplatesPage* page = ShowOnPageForm(
                        form, build, "Шаблоны по комиссии", "Commission templates",
                        [&](vcl::TPanel* sheet) { return scrivel::MountTemplatesPage(sheet, model, 0); });

                    EXPECT_EQ(page->CurrentTemplateCode(), "T1");
                    // Commission type 2 is expected at item index 1, as the combo box counts from
                    // zero.
                    EXPECT_EQ(page->cBoxTemplateComisType->ItemIndex(), 1);
                    EXPECT_TRUE(page->strGrdTemplateComisScale->Enabled());
                    // Cell (0, 0) is the header, whose text depends on the build. The Russian
                    // literal goes through Cp1251 to match the code page of the grid's text.
                    EXPECT_EQ(page->strGrdTemplateCTA->Cells(0, 0),
                              build == scrivel::kRussian ? Cp1251("Торговые счета") : "Trading accounts");
                    // Taken before any sub-page is opened, so the picture shows the page as it
                    // first comes up.
                    Shot(form->Handle(), picture);
                    // The other list sub-pages, each as a person opens it.
                    EXPECT_EQ(page->strGrdTemplateCAS->Cells(0, 1), "TQBR");
                    // The suffix is added to the base picture name, giving five more pictures per
                    // build.
                    for (const auto& [sheet, suffix] : {std::pair{page->tsTemplateCRS, "-restricted"},
                                                        std::pair{page->tsTemplateSettleCodes, "-settle"},
                                                        std::pair{page->tsTemplatePriceLimits, "-prices"},
                                                        std::pair{page->tsTemplateSpecialClasses, "-classes"},
                                                        std::pair{page->tsTemplateComisOnClass, "-by-class"}})
                    {
                        // The helper gets the page control along with the sheet because these
                        // sheets all belong to pcTemplateSomeSecurities.
                        ShotOfSheet(*form, *page->pcTemplateSomeSecurities, sheet, std::string(picture) + suffix);
                    }
                    // The window goes first, then the model at the end of the lambda.
                    form.reset();
                });
}

// The commission frames of a commission template, each sub-page as a
// person opens it, with the template's lists filled.
TEST_F(TemplatesPagePresenterTest, TheCommissionTemplatesFrameSubPages)
{
    // T1 is the only template here, and its records are chosen so that the sub-pages have
    // something to show.
    InEachBuild("scrivel-commission-template-frames",
                [&](LANGID build, const std::string& picture)
                {
                    scrivel::TOptDealer model;
                    // Both switches are set before the page is mounted, so it is built with them
                    // already on.
                    model.SupportMultiCurrency = true;
                    model.CheckSoftRestrictions = true;
                    model.FastTemplateGeneral = std::make_unique<scrivel::TFastDEClientGeneral>(101);
                    model.FastTemplateComisScale = std::make_unique<scrivel::TFastDEClientComisScale>(101);
                    model.FastTemplateVolumeBasedComm = std::make_unique<scrivel::TFastDEClientVolumeBasedComm>(101);
                    scrivel::TDEClient* t = scrivel::NewGeneralClient("T1", false);
                    t->TemplateDescription = "Retail";
                    t->CommissionType = 1;
                    // The record is filled further through t after this call, so the code relies
                    // on the index keeping this very object and not a copy.
                    model.FastTemplateGeneral->Add(t);
                    // Builds one line for any of the three value lists below. It returns a
                    // unique_ptr, which push_back takes over directly from the temporary.
                    const auto valueLine = [](const char* classes, double value, const char* code)
                    {
                        auto line = std::make_unique<scrivel::TClassValueLine>();
                        line->classes = classes;
                        line->value = value;
                        line->code = code;
                        return line;
                    };
                    t->MinOrderQuantity.push_back(valueLine("TQBR", 10, ""));
                    t->OrderMinValue.push_back(valueLine("SPBFUT", 1000, "USD"));
                    // The order of these two matters: BR goes in first and is expected in the
                    // first row under the header, ahead of SI.
                    t->FuturesComission.push_back(valueLine("BR", 2, ""));
                    t->FuturesComission.push_back(valueLine("SI", 1.5, ""));
                    for (const char* code : {"CETS", "TQBR"})
                        t->MutableLists().CurrBoards.Add(code);
                    t->MutableLists().ClassesWithoutTSCommission.Add("TQBR");
                    t->CommissionWriteOffCurrency.WithinAvailableCurrencyBalance = true;
                    auto tag = std::make_unique<scrivel::TCodeList>();
                    tag->code = "TAG1";
                    tag->list.Add("TQBR");
                    tag->list.Add("SPBFUT");
                    t->AddMultiCurrency.push_back(std::move(tag));
                    // One allowed list and the two prohibited ones, numbered 0 and 1, receive
                    // equal entries. Each pass makes a new object, since a unique_ptr cannot sit
                    // in three lists.
                    for (scrivel::TPartnersList* list :
                         {&t->MutableDealLists().AllowedPartnersAndSettleCodes_,
                          t->GetProhibitedPartnersAndSettleCodes_(0), t->GetProhibitedPartnersAndSettleCodes_(1)})
                    {
                        auto partners = std::make_unique<scrivel::TPartnersAndSettleCodes>();
                        partners->classCode = "TQBR";
                        partners->partners.Add("MC0001");
                        list->push_back(std::move(partners));
                    }
                    auto group = std::make_unique<scrivel::TVolumeCommissionGroup>();
                    group->classes.Add("TQBR");
                    auto rate = std::make_unique<scrivel::TVolumeCommissionRow>();
                    rate->value = 0.05;
                    group->rows.push_back(std::move(rate));
                    // FindOrAdd creates the T1 entry on demand. release gives up the unique_ptr's
                    // hold, so from here on the rows list has the only pointer to the group.
                    model.FastTemplateVolumeBasedComm->FindOrAdd("T1")->rows.Add(group.release());

                    std::unique_ptr<vcl::TForm> form;
                    scrivel::TTemplatesPage* page = ShowOnPageForm(
                        form, build, "Шаблоны по комиссии", "Commission templates",
                        [&](vcl::TPanel* sheet) { return scrivel::MountTemplatesPage(sheet, model, 0); });
                    EXPECT_EQ(page->CurrentTemplateCode(), "T1");
                    EXPECT_EQ(page->frmTemplateFutComisOnBase->strGrid->Cells(0, 1), "BR");
                    // These four sheets lie one level deeper, inside the special classes sheet,
                    // and so need two page controls to be switched.
                    for (const auto& [inner, suffix] : {std::pair{page->tsTemplateBrokerQuoteBoard, "-limits"},
                                                        std::pair{page->tsTemplateMinOrderQuantity, "-quantity"},
                                                        std::pair{page->tsTemplateMinOrderVolume, "-volume"},
                                                        std::pair{page->tsTemplateCurrBoards, "-currency-positions"}})
                    {
                        // The outer sheet must be active for the inner one to be visible. Setting
                        // it on each pass keeps the step independent of what was open before.
                        page->pcTemplateSomeSecurities->SetActivePage(page->tsTemplateSpecialClasses);
                        page->pcTemplateSpecialClasses->SetActivePage(inner);
                        Pump();
                        Shot(form->Handle(), std::string(picture) + suffix);
                    }
                    // These nine sheets sit directly on the outer page control, so a single switch
                    // through ShotOfSheet is enough.
                    for (const auto& [sub, suffix] :
                         {std::pair{page->tsTemplateComisOnClass, "-by-class"},
                          std::pair{page->tsTemplateMultiCurrency, "-multicurrency"},
                          std::pair{page->tsTemplateFutComisOnBase, "-base-asset"},
                          std::pair{page->tsTemplateProhibitedPartnersByClass, "-prohibited-partners"},
                          std::pair{page->tsTemplateAllowedPartnersByClass, "-allowed-partners"},
                          std::pair{page->tsTemplateAddProhibitedPartnersByClass, "-soft-partners"},
                          std::pair{page->tsTemplateRepoCommission, "-repo"},
                          std::pair{page->tsTemplateRepoCommissionScale, "-repo-scale"},
                          std::pair{page->tsTemplateVolumeBasedCommission, "-volume-based"}})
                    {
                        ShotOfSheet(*form, *page->pcTemplateSomeSecurities, sub, std::string(picture) + suffix);
                    }
                    form.reset();
                });
}

// Covers the main view of a leverage template. The model needs no commission indexes for this,
// only one entry in TemplateMargins.
TEST_F(TemplatesPagePresenterTest, TheLeverageTemplatePage)
{
    InEachBuild("scrivel-leverage-templates",
                [&](LANGID build, const std::string& picture)
                {
                    scrivel::TOptDealer model;
                    scrivel::TDEClientMargin* margin = scrivel::NewClientMargin("M1", 0);
                    margin->MutableBaseSettings().TemplateDescription = "Qualified";
                    margin->MinMargin = 0.25;
                    margin->PrevPricePercent = 20;
                    margin->UseCorrelation = 1;
                    // This value is what the combo box check below depends on.
                    margin->GrossLimit = 1;
                    margin->LossLimit = 5;
                    margin->LossLimitUnit = "%";
                    margin->MutableClients().Add("C1");
                    // The model takes the template over once its fields are set and before the
                    // page is mounted, so the page finds it complete.
                    model.TemplateMargins.emplace_back(margin);

                    std::unique_ptr<vcl::TForm> form;
                    scrivel::TTemplatesPage* page = ShowOnPageForm(
                        form, build, "Шаблоны по плечу", "Leverage templates",
                        [&](vcl::TPanel* sheet) { return scrivel::MountTemplatesPage(sheet, model, 1); });

                    EXPECT_EQ(page->CurrentTemplateCode(), "M1");
                    // GrossLimit 1 is expected at item index 2, so the index is not the stored
                    // value itself; here it is one higher.
                    EXPECT_EQ(page->cBoxTemplateGrossLimit->ItemIndex(), 2);
                    Shot(form->Handle(), picture);
                    form.reset();
                });
}

} // namespace
