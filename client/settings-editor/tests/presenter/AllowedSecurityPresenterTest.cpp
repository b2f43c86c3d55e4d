// The allowed securities page in the editor window under the presenter:
// the by-class sub-page with rows in its class grids and the by-instrument
// sub-page of the hard settings, then the additional limits page, one
// screenshot each for people to look at (the layout checked as drawn).
#include "EditorWindowPresenter.h"
#include "PresenterFixture.h"
#include "RecordingHost.h"
#include "dialogs/ErrorsOnLoading.h"
#include "pages/securities/AllowedSecurityPage.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "window/DealerEditor.h"

namespace scrivel::testing
{
namespace
{

class AllowedSecurityPresenter : public EditorWindowPresenterTest
{
};

TEST_F(AllowedSecurityPresenter, TheAllowedSecuritiesPageByClassAndByInstrument)
{
    EditServedW1("[GENERAL]\r\nAllowedISINPrefix=RU000A*, RU0001234567\r\n"
                 "AllowPosClosingForInvalidISINPrefix=1\r\n"
                 "[AllowedSecurity]\r\nTQBR=GAZP, SBER\r\nSPBFUT=<ALL>\r\n"
                 "[RestrictOpenSecurity]\r\n<ALL>=SBER\r\n"
                 "[RestrictOptionOrders]\r\nSI=31.12.2026,5,1,30\r\n"
                 "[SecurityRestricted]\r\nSBER,B=TQBR\r\nGAZP=<ALL>\r\n"
                 "[AddLimitBoards]\r\nEQ=TQBR, SMAL\r\n[AddCommonSecTrdacc]\r\nSBER,A1=SBERX\r\n",
                 {"TQBR", "EQBR", "SMAL", "SPBFUT"},
                 [&](TformDealerEditor& window, HWND modal)
                 {
                     window.SelectNode(TAllowedSecurityPage::kHardNode);
                     Pump();
                     auto* page = PageOn<TAllowedSecurityPage>(*window.tabAllowedSecurity);
                     ASSERT_NE(page, nullptr);
                     EXPECT_EQ(page->frmAllowedSecur->strGrdClasses->RowCount(), 3);
                     Shot(modal, "scrivel-allowed-securities-by-class");
                     page->pcASSecurities->SetActivePage(page->tsASSBySecurities);
                     Pump();
                     EXPECT_EQ(page->strGrdRestrictOptionOrders->Cells(0, 1), "SI");
                     Shot(modal, "scrivel-allowed-securities-by-instrument");
                     window.SelectNode(15);
                     Pump();
                     Shot(modal, "scrivel-additional-limits");
                 });
}

} // namespace
} // namespace scrivel::testing
