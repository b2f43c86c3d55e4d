// The editor window under the presenter on the option nodes whose page a
// library alone fills: the margin-lending node (clients of their own lending
// type, security weights), the leverage use node (marginal securities by
// class and by security, a barred class, exempt classes and a trading
// period) and the securities node (a few correlations and restricted
// instruments), the derivatives node and the two nodes that hint at their
// children. A screenshot of each for people to look at, its layout checked.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "EditorWindowPresenter.h"
#include "pages/clients/CreditLagPage.h"
#include "pages/clients/LeverageUsePage.h"
#include "pages/securities/ClassesPage.h"
#include "pages/securities/DerivativesPage.h"
#include "pages/securities/SecuritiesPage.h"

namespace scrivel::testing
{
namespace
{

struct NodeCase
{
    const char* name;
    const char* library;
    std::vector<const char*> classes;
    int node;
    vcl::TTabSheet* TformDealerEditor::*sheet; // the sheet the node shows
    const char* shot;
};

const NodeCase kNodeCases[] = {
    {"MarginLending",
     "[GENERAL]\r\nCreditLag=2\r\nUseGlobalLimits=1\r\nCheckMaxCredit=1\r\n"
     "[ClientLag]\r\nC1=1\r\nC2=5\r\n"
     "[SecurityWeight]\r\nSBER=0.5,0.7,,10,\r\nGAZP=1,1,100,,5\r\n",
     {},
     TCreditLagPage::kNode,
     &TformDealerEditor::tabCreditLag,
     "scrivel-credit-lag-page"},
    {"LeverageUse",
     "[GENERAL]\r\nMinMargin=15\r\n"
     "[ShortCheck]\r\nVolume=1\r\nPrevPricePercent=5\r\nLastPricePercent=3\r\n"
     "[LimitAllowedSecurity]\r\nTQBR=GAZP, LKOH, SBER\r\nEQBR=<ALL>\r\n"
     "SECURITY_SBER=TQBR, SMAL\r\n"
     "[IgnoreShortPriceCheckBoard]\r\nSMAL=\r\n"
     "[IgnoreShortPriceCheckPeriod]\r\nCLOSINGAUCTION=\r\nTRADING=\r\n",
     {"TQBR", "EQBR", "SMAL", "SPBFUT"},
     TLeverageUsePage::kNode,
     &TformDealerEditor::tabLimitAllowedSecurity,
     "scrivel-leverage-use-page"},
    {"Securities",
     "[GENERAL]\r\nUseCorrelation=1\r\n"
     "[AddCorrelation]\r\nSBER=SBERP,1,RUB,0.5,0\r\nGAZP=LKOH,0,USD,0,1.25\r\n"
     "[RestrictSecuritiesPropotionInCollateral]\r\nSBER\r\nVTBR\r\n",
     {},
     TSecuritiesPage::kNode,
     &TformDealerEditor::tabSecurs,
     "scrivel-securities-page"},
    // The nodes that only tell which of their children to pick: the hint
    // the node sets is shown whole.
    {"ClientsHint", "[GENERAL]\r\nCheckUser=1\r\n", {}, 6, &TformDealerEditor::tabNode, "scrivel-clients-hint-page"},
    {"TemplatesHint", "[GENERAL]\r\nCheckUser=1\r\n", {}, 11, &TformDealerEditor::tabNode,
     "scrivel-templates-hint-page"},
    // Its frames of another design size than the page's places: every part
    // of them inside their places.
    {"Derivatives",
     "[GENERAL]\r\nCalcVarMargin=1\r\n"
     "[ChangeFutClientCodes]\r\nFirm=SPBFUT00\r\nC1=A1\r\n",
     {"SPBFUT"},
     TDerivativesPage::kNode,
     &TformDealerEditor::tabFutClientCodes,
     "scrivel-derivatives-page"},
};

class OptionNodePresenter : public EditorWindowPresenterTest, public ::testing::WithParamInterface<NodeCase>
{
};

TEST_P(OptionNodePresenter, TheNodeShowsItsPage)
{
    const NodeCase& c = GetParam();
    EditServedW1(c.library, c.classes,
                 [&](TformDealerEditor& window, HWND modal)
                 {
                     SelectOptionShowing(window, c.node, window.*c.sheet);
                     Shot(modal, c.shot);
                 });
}

INSTANTIATE_TEST_SUITE_P(Pages, OptionNodePresenter, ::testing::ValuesIn(kNodeCases),
                         [](const ::testing::TestParamInfo<NodeCase>& info) { return std::string(info.param.name); });

class ClassesSheetsPresenter : public EditorWindowPresenterTest
{
};

// The classes page keeps many lists on the sheets of one page control with
// rows of tabs: each sheet holds its list's frame whole, its buttons within
// reach (scrolled to, where a frame is wider than the sheets), in both
// builds; the sheet of the classes with instruments in several currencies
// shows the MOEX button's caption in its two lines.
TEST_F(ClassesSheetsPresenter, EverySheetHoldsItsFrameWhole)
{
    InBothBuildsOnPage<TClassesPage>(
        "[GENERAL]\r\nCheckUser=1\r\n", {"TQBR"}, &TformDealerEditor::tabClasses,
        [&](TClassesPage& page, HWND modal, const std::string& language)
        {
            vcl::TPageControl& sheets = *page.pcClassesSomeGroup;
            for (int i = 0; i < sheets.PageCount(); ++i)
            {
                vcl::TTabSheet* sheet = sheets.Pages(i);
                sheets.SetActivePage(sheet);
                Pump();
                if (sheet == page.tsClassesWithDifferentCurrencies)
                    Shot(modal, "scrivel-classes-different-currencies-" + language);
                else if (sheet == page.tsMaxOrderQuantity)
                {
                    // Wider than its sheet, the frame scrolls into view:
                    // its securities list at the right end.
                    ExpectLayout(modal, std::string(sheet->Name().c_str()) + "-" + language);
                    SendMessageA(page.sBoxMaxOrderQuantity->Handle(), WM_HSCROLL, SB_BOTTOM, 0);
                    Pump();
                    Shot(modal, "scrivel-classes-max-order-quantity-end-" + language);
                }
                else
                    ExpectLayout(modal, std::string(sheet->Name().c_str()) + "-" + language);
            }
        });
}

} // namespace
} // namespace scrivel::testing
