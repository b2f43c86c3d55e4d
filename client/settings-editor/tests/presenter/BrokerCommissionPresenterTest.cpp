// The editor window under the presenter on the broker commission node, with
// a library of a tariff plan, two class groups and a scale: a screenshot
// for people to look at.
#include "EditorWindowPresenter.h"
#include "PresenterFixture.h"
#include "RecordingHost.h"
#include "dialogs/ErrorsOnLoading.h"
#include "pages/limits/BrokerCommissionPage.h"
#include "resources/Texts.h"
#include "shell/EditorWindow.h"
#include "window/DealerEditor.h"

namespace scrivel::testing
{
namespace
{

class BrokerCommissionPresenter : public EditorWindowPresenterTest
{
};

TBrokerCommissionPage* PageOn(vcl::TWinControl& sheet)
{
    for (int i = 0; i < sheet.ControlCount(); ++i)
        if (auto* page = dynamic_cast<TBrokerCommissionPage*>(sheet.Controls(i)))
            return page;
    return nullptr;
}

TEST_F(BrokerCommissionPresenter, TheBrokerCommissionNode)
{
    RegisterEditorWindowClass<TformDealerEditor>();
    for (const auto& [build, picture] : {std::pair{kRussian, "scrivel-broker-commission-ru"},
                                         std::pair{kEnglish, "scrivel-broker-commission-en"}})
    {
        const std::string name = picture;
        SetBuildLanguage(build);
        vcl::SetTextLanguage(build);
        RecordingHost host;
        int id = 1;
        for (const char* code : {"TQBR", "EQBR", "SPBFUT"})
            host.classesEx.push_back(ClassInfoEx(id++, code, code, code));
        host.fileFolder = win32ui::testing::TestFolder();
        host.libraries = {"W1"};
        host.libraryFiles = {{"W1", "[GENERAL]\r\nTurnoverAccountingClasses=TQBR,EQBR\r\n"
                                    "[CommissionScaleBoards]\r\nSPBFUT= \r\nEQBR= \r\nTQBR= \r\n"
                                    "[bdEQBR_CommissionScale]\r\n0=0.2\r\n"
                                    "[bdTQBR_CommissionScale]\r\n0=0.1\r\n100000=0.05\r\n1000000=0.03\r\n"
                                    "MinValue=10\r\nMaxValue=5000\r\n"
                                    "[CommissionScaleBoards_A1]\r\nTQBR= \r\n"
                                    "[tpA1_bdTQBR_CommissionScale]\r\n0=0.15\r\n"
                                    "[COMMISSION]\r\nTQBR_FIXED=0.01\r\nEQBR_TRADE_MAX=0.02, 5\r\n"
                                    "[CommissionTags]\r\nBroker_B1=TQBR,EQBR\r\nBroker_B2=SPBFUT\r\n"}};
        AnsiString path;
        bool held = false;
        auto* window = OpenW1(host, path, held);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(held);
        bool shot = false;
        RunWithSteps([&] { return window->EditLibrary(path, "W1", 0, held, false) ? 1 : 0; },
                     {[&](HWND modal)
                      {
                          Pump();
                          window->SelectOptionNode(window->treeOptions->Items().Item(TBrokerCommissionPage::kNode));
                          Pump();
                          EXPECT_EQ(window->pageOptions->ActivePage(), window->tabBrokerComis);
                          TBrokerCommissionPage* page = PageOn(*window->tabBrokerComis);
                          ASSERT_NE(page, nullptr);
                          // The default plan and A1; two ordinary groups.
                          EXPECT_EQ(page->cBoxBCTarifPlan->Items().Count(), 2);
                          ASSERT_EQ(page->lbBrokerComisClassGroup->Items().Count(), 2);
                          page->lbBrokerComisClassGroup->SetItemIndex(1);
                          page->ShowClassGroup(1);
                          page->lvBrokerComisAllClasses->SetItemIndex(0);
                          page->ShowClassScaleType();
                          Pump();
                          EXPECT_EQ(page->strGrdClassComisDetail->RowCount(), 4);
                          EXPECT_EQ(page->rGrpBrokerComisClassType->ItemIndex(), 2);
                          Shot(modal, name);
                          // The other sheets, each with the frames placed on it.
                          const char* const sheets[] = {"currency", "rates", "repo", "tags"};
                          for (int i = 1; i < page->PageControlBrokerComis->PageCount(); ++i)
                          {
                              page->PageControlBrokerComis->SetActivePageIndex(i);
                              Pump();
                              Shot(modal, name + "-" + sheets[i - 1]);
                          }
                          page->PageControlBrokerComis->SetActivePageIndex(0);
                          shot = true;
                          window->bBtnCancel->Click();
                      }});
        EXPECT_TRUE(shot);
        DestroyEditorWindow();
        delete ErrorsOnLoadingWindow();
        EXPECT_TRUE(host.AllHandedBack());
    }
}

} // namespace
} // namespace scrivel::testing
