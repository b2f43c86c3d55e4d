// The editor window under the presenter on the margin-lending node, with
// clients of their own lending type and security weights of a library: a
// screenshot for people to look at.
#include "EditorWindowPresenter.h"
#include "pages/clients/CreditLagPage.h"

namespace scrivel::testing
{
namespace
{

class CreditLagPresenter : public EditorWindowPresenterTest
{
};

TEST_F(CreditLagPresenter, TheMarginLendingNode)
{
    RegisterEditorWindowClass<TformDealerEditor>();
    RecordingHost host;
    host.fileFolder = win32ui::testing::TestFolder();
    host.libraries = {"W1"};
    host.libraryFiles = {{"W1", "[GENERAL]\r\nCreditLag=2\r\nUseGlobalLimits=1\r\nCheckMaxCredit=1\r\n"
                                "[ClientLag]\r\nC1=1\r\nC2=5\r\n"
                                "[SecurityWeight]\r\nSBER=0.5,0.7,,10,\r\nGAZP=1,1,100,,5\r\n"}};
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
                      window->SelectOptionNode(window->treeOptions->Items().Item(TCreditLagPage::kNode));
                      Pump();
                      EXPECT_EQ(window->pageOptions->ActivePage(), window->tabCreditLag);
                      Shot(modal, "scrivel-credit-lag-page");
                      shot = true;
                      window->bBtnCancel->Click();
                  }});
    EXPECT_TRUE(shot);
}

} // namespace
} // namespace scrivel::testing
