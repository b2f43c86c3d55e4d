// The editor window under the presenter on the broker commission node, with
// a library of a tariff plan, two class groups and a scale: a screenshot
// for people to look at.
#include "EditorWindowPresenter.h"
#include "PresenterFixture.h"
#include "RecordingHost.h"
#include "dialogs/ErrorsOnLoading.h"
#include "pages/limits/BrokerCommissionPage.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "window/DealerEditor.h"

namespace scrivel::testing
{
namespace
{

class BrokerCommissionPresenter : public EditorWindowPresenterTest
{
};

TEST_F(BrokerCommissionPresenter, TheBrokerCommissionNode)
{
    // The default plan has scales for TQBR and EQBR, while SPBFUT is listed without a scale
    // section. A1 has one scale of its own, and so is the second entry expected in the plan combo.
    InBothBuildsEditW1("[GENERAL]\r\nTurnoverAccountingClasses=TQBR,EQBR\r\n"
                       "[CommissionScaleBoards]\r\nSPBFUT= \r\nEQBR= \r\nTQBR= \r\n"
                       "[bdEQBR_CommissionScale]\r\n0=0.2\r\n"
                       "[bdTQBR_CommissionScale]\r\n0=0.1\r\n100000=0.05\r\n1000000=0.03\r\n"
                       "MinValue=10\r\nMaxValue=5000\r\n"
                       "[CommissionScaleBoards_A1]\r\nTQBR= \r\n"
                       "[tpA1_bdTQBR_CommissionScale]\r\n0=0.15\r\n"
                       "[COMMISSION]\r\nTQBR_FIXED=0.01\r\nEQBR_TRADE_MAX=0.02, 5\r\n"
                       "[CommissionTags]\r\nBroker_B1=TQBR,EQBR\r\nBroker_B2=SPBFUT\r\n",
                       {"TQBR", "EQBR", "SPBFUT"},
                       [&](TformDealerEditor& window, HWND modal, const std::string& language)
                       {
                           // The language is part of the name, so that the pictures of one
                           // language do not replace those of the other.
                           const std::string name = "scrivel-broker-commission-" + language;
                           SelectOptionShowing(window, TBrokerCommissionPage::kNode, window.tabBrokerComis);
                           auto* page = PageOn<TBrokerCommissionPage>(*window.tabBrokerComis);
                           // A fatal assertion leaves only this lambda, which is enough to keep
                           // the lines below from using a null page.
                           ASSERT_NE(page, nullptr);
                           // The default plan and A1; two ordinary groups.
                           EXPECT_EQ(page->cBoxBCTarifPlan->Items().Count(), 2);
                           // Fatal, because the next line selects index 1, which needs two groups.
                           ASSERT_EQ(page->lbBrokerComisClassGroup->Items().Count(), 2);
                           page->lbBrokerComisClassGroup->SetItemIndex(1);
                           // Setting an index from code does not raise the click event in the VCL,
                           // so the handler's work is called directly, here for the group and
                           // below for the class. The group comes first, as the class is picked
                           // within it.
                           page->ShowClassGroup(1);
                           page->lvBrokerComisAllClasses->SetItemIndex(0);
                           page->ShowClassScaleType();
                           Pump();
                           // Four rows are the titles and the three steps 0, 100000 and 1000000 of
                           // the TQBR scale. MinValue and MaxValue add no row, and the EQBR scale,
                           // with its one step, would give fewer.
                           EXPECT_EQ(page->strGrdClassComisDetail->RowCount(), 4);
                           EXPECT_EQ(page->rGrpBrokerComisClassType->ItemIndex(), 2);
                           Shot(modal, name);
                           // The other sheets, each with the frames placed on it.
                           const char* const sheets[] = {"currency", "rates", "repo", "tags"};
                           // Starts at 1 because sheet 0 is already pictured. The names are
                           // shifted by one: sheet 1 takes sheets[0], "currency", and sheet 4
                           // takes sheets[3], "tags". A sixth sheet on the page would need a fifth
                           // name here, or the index runs past the array.
                           for (int i = 1; i < page->PageControlBrokerComis->PageCount(); ++i)
                           {
                               page->PageControlBrokerComis->SetActivePageIndex(i);
                               Pump();
                               Shot(modal, name + "-" + sheets[i - 1]);
                           }
                           page->PageControlBrokerComis->SetActivePageIndex(0);
                       });
}

} // namespace
} // namespace scrivel::testing
