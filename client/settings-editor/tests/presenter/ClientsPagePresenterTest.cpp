// The clients page of the editor window under the presenter, in both
// languages, with the client "ABC" selected: a screenshot for people to
// look at.
#include "EditorWindowPresenter.h"
#include "PresenterFixture.h"
#include "RecordingHost.h"
#include "dialogs/ErrorsOnLoading.h"
#include "pages/clients/ClientsPage.h"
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

class ClientsPagePresenter : public EditorWindowPresenterTest
{
};

TEST_F(ClientsPagePresenter, TheClientsPageWithAClientSelected)
{
    // ABC carries entries for many of the sub-pages pictured below, and B2 is a second row to tell
    // it from. The class code is part of the key, before the name in TQBR_SECURITY and after it in
    // PriceLimit_TQBR; the longest keys also hold a term and a rate type. The volume-based scale
    // has a section of its own beside the UseVolumeBasedCommission switch in the client's section.
    // TQBR is also the one class handed to the host, so a new class in these keys belongs in that
    // list too.
    InBothBuildsOnPage<TClientsPage>(
        "[GENERAL]\r\nCheckClient=1\r\n"
        "[clABC]\r\nCommissionType=1\r\nBrokerCommission=0.05\r\nRepoBroker=0.1\r\n"
        "TQBR_SECURITY=SBER, GAZP\r\nAllowedPartners=MC1,MC2\r\n"
        "TransferBoard=TQBR\r\nCurrBoards=TQBR\r\n"
        "TQBR_TRADE_MAX=1, 2\r\nPriceLimit_TQBR=10\r\nMinOrderQuantity_TQBR=10\r\n"
        "AllowedPartnersAndSettleCodes_TQBR=P1\r\nCommissionWriteOffCurrency_USD=TQBR\r\n"
        "RepoPerDayCommission_Classes_TQBR_RateType_REPOFIXED=1.5,\r\n"
        "RepoScale_Classes_TQBR_RepoTerm_7_RateType_REPOTRADE=1,2\r\n"
        "UseVolumeBasedCommission=1\r\n"
        "[clABC_VolumeBasedCommission_TQBR]\r\n0=0.3\r\nClasses=TQBR\r\n"
        "[clB2]\r\nCommissionType=3\r\nTradeCommission=10\r\n",
        {"TQBR"}, &TformDealerEditor::tabClients,
        [&](TClientsPage& page, HWND modal, const std::string& language)
        {
            const std::string name = "scrivel-clients-page-" + language;
            // Selected before the first picture, because the sub-pages show the data of the
            // current client.
            FocusRowOf(*page.strGrdClients, "ABC");
            EXPECT_EQ(page.CurrentClientCode(), "ABC");
            Shot(modal, name);
            // The list sub-pages, each with the room its frames need.
            for (const auto& [sheet, suffix] :
                 {std::pair{page.tsClientRepo, "-repo"}, std::pair{page.tsClientSpecialBoards, "-classes"},
                  std::pair{page.tsClientMultiCurrency, "-currency"}, std::pair{page.tsClientRestSec, "-restricted"},
                  std::pair{page.tsClientTrdAcc, "-accounts"}, std::pair{page.tsClientPriceLimits, "-prices"},
                  std::pair{page.tsClientComisOnClass, "-by-class"},
                  std::pair{page.tsClientAllowedPartnersByClass, "-allowed-partners"},
                  std::pair{page.tsClientProhibitedPartnersByClass, "-prohibited-partners"},
                  std::pair{page.tsClientTransferBoards, "-withdrawal"}, std::pair{page.tsClientMinOrder, "-min-order"},
                  std::pair{page.tsClientCurrBoards, "-currency-positions"},
                  std::pair{page.tsClientWriteOffCurrency, "-write-off"},
                  std::pair{page.tsClientRepoCommission, "-repo-commission"},
                  std::pair{page.tsClientRepoCommissionScale, "-repo-scale"},
                  std::pair{page.tsClientFutComisOnBase, "-base-asset"},
                  std::pair{page.tsClientVolumeBasedCommission, "-volume-based"}})
            {
                // The client stays selected while the sheets change, so the pictures all belong to
                // ABC. Each of the 17 pairs adds its suffix to the name, as in "-repo" after the
                // language; with the first view that is 18 pictures a language. A new sheet needs
                // a suffix not yet used, or its picture takes the name of another.
                page.pcClientSomeSecurities->SetActivePage(sheet);
                Pump();
                // Taken after Pump, so that the messages raised by the switch are handled before
                // the picture.
                Shot(modal, name + suffix);
            }
        });
}

} // namespace
} // namespace scrivel::testing
