// The leverage template's list sheets under the presenter: a template with
// weights, board tags, instruments by tag, a correlation, T0 classes, a set
// of instruments and portfolio classes, each sheet opened as a person opens
// it, for people to look at.
#include <memory>
#include <string>

#include "FramePresenterFixture.h"
#include "model/ClientIndex.h"
#include "model/DealerEditorTypes.h"
#include "model/Indexes.h"
#include "pages/templates/TemplatesOtherPage.h"
#include "pages/templates/TemplatesPage.h"

namespace
{

using vcl::testing::Cp1251;

// Fills one leverage template in memory, mounts the templates page on it and photographs its list
// sheets one after another. FillTemplate writes the records into a model, and the test hands that
// model to the page, so the page's grids can be checked against known values. The whole cycle runs
// afresh for each build, with a new model and a new form. The order matters: the model is filled
// before the page is mounted, and the form is destroyed while the model is still alive.
class TemplatesOtherPresenterTest : public scrivel::testing::FramePresenterTest
{
};

// Puts template M1 into the model with sample records for many of its lists, leaving the others as
// NewClientMargin made them. The checks in the test below rely on the first weight being SBER and
// the first board tag being EQTV.
void FillTemplate(scrivel::TOptDealer& model)
{
    scrivel::TDEClientMargin* margin = scrivel::NewClientMargin("M1", 0);
    margin->MutableBaseSettings().TemplateDescription = "Qualified";
    margin->UseCorrelation = 1;
    margin->UseCommonTrdAcc = 1;
    margin->MutableClients().Add("C1");
    auto weight = std::make_unique<scrivel::TSecurityWeight>();
    weight->code = "SBER";
    weight->longWeight = 0.5;
    weight->shortWeight = 0.7;
    margin->MutableLists().weights.push_back(std::move(weight));
    auto tag = std::make_unique<scrivel::TBoardTag>();
    tag->key = "EQTV";
    tag->value = "TQBR,SPBFUT";
    margin->MutableLists().tags.push_back(std::move(tag));
    // TA and TB each get their own list object holding the same two codes, so SBER and GAZP both
    // appear under two tags.
    for (const char* code : {"TA", "TB"})
    {
        auto list = std::make_unique<scrivel::TCodeList>();
        list->code = code;
        list->list.Add("SBER");
        list->list.Add("GAZP");
        margin->MutableLists().secToBoard.push_back(std::move(list));
    }
    auto accounts = std::make_unique<scrivel::TCodeList>();
    accounts->code = "ACC1";
    accounts->list.Add("L01-00000F00");
    margin->MutableLists().addCommonTrdAcc.push_back(std::move(accounts));
    auto correlation = std::make_unique<scrivel::TCorrelationItem>();
    correlation->first = "SBER";
    correlation->second = "SBERP";
    correlation->mode = 1;
    correlation->currency = "SUR";
    correlation->discount = 0.2;
    correlation->spread = 0.1;
    margin->MutableLists().correlations.push_back(std::move(correlation));
    margin->MutableLists().ClassesWithT0WritingOff.Add("TQBR");
    margin->MutableLists().NegRepoSecPartAccountClasses.Add("EQRP");
    margin->MutableLists().AddLockedBoardsClasses.Add("SPBFUT");
    margin->MutableBaseSettings().MainMarginClasses = "TQBR,SPBFUT";
    // The filled template passes to the model here; the bare pointer is not used again in this
    // function.
    model.TemplateMargins.emplace_back(margin);
    // The index has to exist before the FindOrAdd call below goes through it.
    model.FastTemplateSetsOfInstruments = std::make_unique<scrivel::TFastDEClientSetsOfInstruments>(101);
    auto* set = new scrivel::TSetsOfInstruments;
    set->name = "S1";
    set->BaseIndicator = "SBER";
    auto row = std::make_unique<scrivel::TSetsOfInstrumentsSettings>();
    row->instrument = "SBERP";
    row->relativeRiskRate = 0.5;
    set->rows.push_back(std::move(row));
    // The set is filed under M1, the same code as the margin template, which is what ties the two
    // together. The rows list takes vcl::TObject pointers, hence the cast.
    model.FastTemplateSetsOfInstruments->FindOrAdd("M1")->rows.Add(static_cast<vcl::TObject*>(set));
}

TEST_F(TemplatesOtherPresenterTest, TheLeverageTemplatesListSheets)
{
    InEachBuild("scrivel-leverage-template-sheets",
                [&](LANGID build, const std::string& picture)
                {
                    // Declared before the form, so that the model is destroyed after it on every
                    // way out of the lambda, including the early return of a failed ASSERT.
                    scrivel::TOptDealer model;
                    FillTemplate(model);
                    std::unique_ptr<vcl::TForm> form;
                    // The final argument 1 selects the leverage templates; the commission page
                    // tests mount the same page with 0.
                    scrivel::TTemplatesPage* page = ShowOnPageForm(
                        form, build, "Шаблоны по плечу", "Leverage templates",
                        [&](vcl::TPanel* sheet) { return scrivel::MountTemplatesPage(sheet, model, 1); });

                    // The only template in the model must be the current one. This is an ASSERT
                    // because the checks and pictures that follow make sense only with M1
                    // selected; a failure leaves this build's lambda, not the whole test.
                    ASSERT_EQ(page->CurrentTemplateCode(), "M1");
                    scrivel::TTemplatesOtherPage& other = *page->TemplateOther;
                    EXPECT_TRUE(other.Visible());
                    // Cells takes the column first and then the row, so (0, 1) is the first column
                    // just below the header.
                    EXPECT_EQ(other.strGrdTemplateSW->Cells(0, 1), "SBER");
                    EXPECT_EQ(other.strGrdTemplateBoardTag->Cells(0, 1), "EQTV");
                    EXPECT_TRUE(other.pnlTemplateAddCorrelation->Enabled());
                    Shot(form->Handle(), picture);
                    // Each sheet is paired with the suffix that is added to the base picture name,
                    // so the suffixes must stay distinct or one picture would share its name with
                    // another.
                    const std::pair<vcl::TTabSheet*, const char*> sheets[] = {
                        {other.tsTemplateSecurityDiscounts, "-discounts"},
                        {other.tsTemplateMarketRiskRate, "-market-risk"},
                        {other.tsTemplateBoardTag, "-board-tags"},
                        {other.tsTemplateSecToBoard, "-tags-by-code"},
                        {other.tsTemplateAddCorrelation, "-correlation"},
                        {other.tsTemplateAddCommonTrdAcc, "-common-accounts"},
                        {other.tsTemplateClassToLimitKind, "-classes-to-kinds"},
                        {other.tsTemplateSecurityToLimitKind, "-securities-to-kinds"},
                        {other.tsTemplateSettleCodeToLimitKind, "-settle-codes-to-kinds"},
                        {other.tsTemplateClassesWithT0WritingOff, "-t0"},
                        {other.tsTemplateSetsOfInstruments, "-sets"},
                        {other.tsTemplateInstrumentsWithoutCurrencyRisk, "-no-currency-risk"},
                        {other.tsNegRepoSecPartAccountClassesTemplate, "-repo"},
                        {other.tabMainMarginClassesTemplate, "-valuation"},
                        {other.tabTemplateClassesWithAccDebtTags, "-debt-tags"},
                    };
                    // The Russian build goes through all fifteen sheets, while the English one
                    // skips to -correlation and -sets. With the picture taken before the loop,
                    // that makes sixteen shots against three.
                    for (const auto& [tab, suffix] : sheets)
                    {
                        // The English build's pictures of the sheets whose texts differ most.
                        if (build == scrivel::kEnglish && tab != other.tsTemplateAddCorrelation &&
                            tab != other.tsTemplateSetsOfInstruments)
                            continue;
                        // The sheet is switched first and the messages are pumped next, so that
                        // the new sheet has had its chance to lay out and paint before the shot.
                        other.pcTemplateOther->SetActivePage(tab);
                        Pump();
                        Shot(form->Handle(), std::string(picture) + suffix);
                    }
                    // Takes the window down before the model goes out of scope, since the page was
                    // mounted on that model by reference.
                    form.reset();
                });
}

} // namespace
