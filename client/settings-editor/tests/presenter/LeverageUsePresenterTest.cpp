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
    EditServedW1("[GENERAL]\r\nMinMargin=15\r\n"
                 "[ShortCheck]\r\nVolume=1\r\nPrevPricePercent=5\r\nLastPricePercent=3\r\n"
                 "[LimitAllowedSecurity]\r\nTQBR=GAZP, LKOH, SBER\r\nEQBR=<ALL>\r\n"
                 "SECURITY_SBER=TQBR, SMAL\r\n"
                 "[IgnoreShortPriceCheckBoard]\r\nSMAL=\r\n"
                 "[IgnoreShortPriceCheckPeriod]\r\nCLOSINGAUCTION=\r\nTRADING=\r\n",
                 {"TQBR", "EQBR", "SMAL", "SPBFUT"},
                 [&](TformDealerEditor& window, HWND modal)
                 {
                     SelectOptionShowing(window, TLeverageUsePage::kNode, window.tabLimitAllowedSecurity);
                     Shot(modal, "scrivel-leverage-use-page");
                 });
}

} // namespace
} // namespace scrivel::testing
