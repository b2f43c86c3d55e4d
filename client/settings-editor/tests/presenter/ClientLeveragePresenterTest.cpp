// The client leverage page of the editor window under the presenter, in
// both languages, with the client "ABC" selected: a screenshot for people
// to look at.
#include "EditorWindowPresenter.h"
#include "PresenterFixture.h"
#include "RecordingHost.h"
#include "dialogs/ErrorsOnLoading.h"
#include "pages/clients/ClientLeveragePage.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "vcl/Controls.h"
#include "window/DealerEditor.h"

namespace scrivel::testing
{
namespace
{

class ClientLeveragePresenter : public EditorWindowPresenterTest
{
};

TEST_F(ClientLeveragePresenter, TheClientLeveragePageWithAClientSelected)
{
    // ABC has the fullest section, so that its row fills the page's detail sheets. B2, the
    // <GENERAL> entry and the template M1 with its client C9 are there as neighbours. The member
    // pointer names the tab of the window on which the page is looked for.
    InBothBuildsOnPage<TClientLeveragePage>(
        "[GENERAL]\r\nLimitKinds=0,1\r\n"
        "[ShortCheck]\r\nPrevPricePercent=5\r\nLastPricePercent=5\r\n"
        "[LimitAllowedSecurity]\r\nTQBR=SBER\r\n"
        "[clABC_margin]\r\nMinMargin=5\r\nRstrTransfer=1\r\nRstrNMBuy=0\r\n"
        "PrevPricePercent=10\r\nLossLimit=100,USD\r\nLimitKinds=0,1\r\nsectoboard_TA=SBER,GAZP\r\n"
        "[clB2_margin]\r\nMinMargin=7\r\n"
        "[cl<GENERAL>_margin]\r\nMinMargin=3\r\n"
        "[clM1_margin_template]\r\nMinMargin=9\r\nClients=C9\r\n",
        {"TQBR"}, &TformDealerEditor::tabClientLAS,
        [&](TClientLeveragePage& page, HWND modal, const std::string& language)
        {
            const std::string name = "scrivel-client-leverage-page-" + language;
            // The row is found by its code, so the test does not depend on the order of the
            // clients in the grid.
            FocusRowOf(*page.strGrdClientLimitAllow, "ABC");
            // Not fatal: with a wrong client selected the test fails, but the pictures are still
            // taken and show what was there.
            EXPECT_EQ(page.SelectedClientCode(), "ABC");
            Shot(modal, name);
            // The tag-with-memo and the discounts frames on their sheets.
            page.pcClientTags->SetActivePage(page.tsClientSecToBoard);
            // The two page controls switch independently, so one picture covers a sheet of each.
            // With the first view and the "-risk" pair below, that makes three pictures a
            // language.
            page.pcCWeight->SetActivePage(page.tsCDiscounts);
            Pump();
            Shot(modal, name + "-lists");
            page.pcClientTags->SetActivePage(page.TabClientInstrumentsWithoutCurrencyRisk);
            page.pcCWeight->SetActivePage(page.TabClientMarketRiskRate);
            Pump();
            Shot(modal, name + "-risk");
        });
}

} // namespace
} // namespace scrivel::testing
