// The client-templates page of commission templates under the presenter,
// in both builds: two templates, the first selected with its clients, its
// commission type, amounts and trading accounts, for people to look at.
#include <memory>

#include "FramePresenterFixture.h"
#include "model/ClientIndex.h"
#include "model/DealerEditorTypes.h"
#include "pages/TemplatesPage.h"

namespace
{

using vcl::testing::Cp1251;

class TemplatesPagePresenterTest : public scrivel::testing::FramePresenterTest
{
};

TEST_F(TemplatesPagePresenterTest, TheCommissionTemplatePage)
{
    for (const auto& [build, picture] : {std::pair{scrivel::kRussian, "scrivel-commission-templates-ru"},
                                         std::pair{scrivel::kEnglish, "scrivel-commission-templates-en"}})
    {
        UseLanguage(build);
        scrivel::TOptDealer model;
        model.FastTemplateGeneral = std::make_unique<scrivel::TFastDEClientGeneral>(101);
        model.FastTemplateComisScale = std::make_unique<scrivel::TFastDEClientComisScale>(101);
        for (const char* code : {"T1", "T2"})
        {
            scrivel::TDEClient* t = scrivel::NewGeneralClient(code, false);
            t->TemplateDescription = code == std::string("T1") ? "Retail" : "Professional";
            t->CommissionType = 4;
            t->BrokerCommission = 0.05;
            t->TradeCommission = 12.5;
            model.FastTemplateGeneral->Add(t);
        }
        scrivel::ClientListOf(*model.FastTemplateGeneral->FindByCode("T1")).Add("C1");
        scrivel::ClientListOf(*model.FastTemplateGeneral->FindByCode("T1")).Add("C2");
        auto account = std::make_unique<scrivel::TAllowedSecurity>();
        account->classCode = "L01-00000F00";
        account->list = "GAZP, SBER";
        model.FastTemplateGeneral->FindByCode("T1")->TrdAcc.push_back(std::move(account));

        auto form = std::make_unique<vcl::TForm>(vcl::Application);
        form->SetCaption(build == scrivel::kRussian ? Cp1251("Шаблоны по комиссии") : "Commission templates");
        SizeForm(*form, 776, 600, 760, 580);
        auto* sheet = new vcl::TPanel(form.get());
        sheet->SetParent(form.get());
        sheet->SetBounds(0, 0, 760, 580);
        scrivel::TTemplatesPage* page = scrivel::MountTemplatesPage(sheet, model, 0);
        form->Show();
        Pump();

        EXPECT_EQ(page->CurrentTemplateCode(), "T1");
        EXPECT_EQ(page->cBoxTemplateComisType->ItemIndex(), 3);
        EXPECT_TRUE(page->edtTemplateComisOnTrade->Enabled());
        EXPECT_EQ(page->strGrdTemplateCTA->Cells(0, 0),
                  build == scrivel::kRussian ? Cp1251("Торговые счета") : "Trading accounts");
        Shot(form->Handle(), picture);
        form.reset();
    }
}

} // namespace
