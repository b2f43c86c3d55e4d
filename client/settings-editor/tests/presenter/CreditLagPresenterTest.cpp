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
    EditServedW1("[GENERAL]\r\nCreditLag=2\r\nUseGlobalLimits=1\r\nCheckMaxCredit=1\r\n"
                 "[ClientLag]\r\nC1=1\r\nC2=5\r\n"
                 "[SecurityWeight]\r\nSBER=0.5,0.7,,10,\r\nGAZP=1,1,100,,5\r\n",
                 {},
                 [&](TformDealerEditor& window, HWND modal)
                 {
                     SelectOptionShowing(window, TCreditLagPage::kNode, window.tabCreditLag);
                     Shot(modal, "scrivel-credit-lag-page");
                 });
}

} // namespace
} // namespace scrivel::testing
