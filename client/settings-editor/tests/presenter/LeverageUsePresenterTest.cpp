// The editor window under the presenter on the leverage use node, with
// marginal securities by class and by security, a barred class, exempt
// classes and a trading period: a screenshot for people to look at.
#include "EditorWindowPresenter.h"
#include "pages/clients/LeverageUsePage.h"

namespace scrivel::testing
{
namespace
{

class LeverageUsePresenter : public EditorWindowPresenterTest
{
};

TEST_F(LeverageUsePresenter, TheLeverageUseNode)
{
    RegisterEditorWindowClass<TformDealerEditor>();
    RecordingHost host;
    host.fileFolder = win32ui::testing::TestFolder();
    host.libraries = {"W1"};
    int id = 1;
    for (const char* code : {"TQBR", "EQBR", "SMAL", "SPBFUT"})
        host.classesEx.push_back(ClassInfoEx(id++, code, code, code));
    host.libraryFiles = {{"W1", "[GENERAL]\r\nMinMargin=15\r\n"
                                "[ShortCheck]\r\nVolume=1\r\nPrevPricePercent=5\r\nLastPricePercent=3\r\n"
                                "[LimitAllowedSecurity]\r\nTQBR=GAZP, LKOH, SBER\r\nEQBR=<ALL>\r\n"
                                "SECURITY_SBER=TQBR, SMAL\r\n"
                                "[IgnoreShortPriceCheckBoard]\r\nSMAL=\r\n"
                                "[IgnoreShortPriceCheckPeriod]\r\nCLOSINGAUCTION=\r\nTRADING=\r\n"}};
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
                      window->SelectOptionNode(window->treeOptions->Items().Item(TLeverageUsePage::kNode));
                      Pump();
                      EXPECT_EQ(window->pageOptions->ActivePage(), window->tabLimitAllowedSecurity);
                      Shot(modal, "scrivel-leverage-use-page");
                      shot = true;
                      window->bBtnCancel->Click();
                  }});
    EXPECT_TRUE(shot);
}

} // namespace
} // namespace scrivel::testing
