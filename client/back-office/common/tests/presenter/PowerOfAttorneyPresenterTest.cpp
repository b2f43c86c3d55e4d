// A user's powers of attorney as an administrator sees them under the
// presenter: market and client-code periods in one list, the cells' peers
// showing the model's texts, a QTest click on "Remove all" reaching the
// model as the same click, and a screenshot for people to look at.
#include "common/panels/DlgDoverennost.h"
#include "tests/presenter/CatalogPresenterSupport.h"
#include "tests/presenter/OfflinePluginSupport.h"

#include "tables/CatalogRows.h"
#include "plugin/PluginMivo.h"

#include "Alert.h"

#include <rowvane.h>

#include <QAbstractButton>
#include <QTableView>

#include <memory>
#include <string>
#include <utility>

namespace
{
// Gives the plugin a catalog of two markets, filled from a reply built by hand, so that the dialog
// can be opened without a server.
class PowerOfAttorneyPresenter : public korrin_presenter::OfflinePluginPresenter<>
{
protected:
    void SetUp() override
    {
        OfflinePluginPresenter::SetUp();
        auto* markets = new CCatalogMivoMarket(plugin_->GetPluginGlobalInfo(), false);
        CAlert rows;
        for (const auto& [id, name] : {std::pair<int, const char*>{1, "MOEX"}, {2, "SPB Exchange"}})
        {
            CAlert row;
            row << id << std::string(name) << std::string("F") + std::to_string(id);
            // Each market goes in as one nested field, so the outer alert holds two fields, one
            // for each row.
            rows << row;
        }
        // A new alert made from the bytes of the first is read from its start, as a received reply
        // would be.
        CAlert reply(rows.get_data(), rows.get_size());
        // The last argument matches the number of rows written above and has to change with them.
        ASSERT_TRUE(markets->OnGetTableReply(markets->GetCatalogReqInfo(), reply, 2));
        // The catalog joins the plugin only once its rows are in, so the dialog never meets it
        // empty.
        plugin_->AddCatalog(markets);
    }
};

TEST_F(PowerOfAttorneyPresenter, MarketAndClientCodePeriodsAndAClickOnRemoveAll)
{
    CInfoMarketsPerm markets;
    markets.m_userId = 600;
    CMarketPerm moex;
    // The id of the "MOEX" row put into the catalog in SetUp.
    moex.m_marketId = 1;
    moex.m_beginDate = "01.01.2026";
    moex.m_endDate = "31.12.2026";
    markets.m_markets.push_back(moex);
    CInfoMarketsClientsPerm clients;
    clients.m_userId = 600;
    for (const char* code : {"C1", "C22"})
    {
        CMarketClientPerm period(2);
        period.m_clientCode = code;
        period.m_beginDate = "15.02.2026";
        period.m_endDate = "15.08.2026";
        clients.m_clientPerms.push_back(period);
    }
    // The dialog takes market periods and client-code periods as two separate sets, both for user
    // 600, and shows them in one list.
    CDlgEditGeneralDoverennost dialog(plugin_->GetPluginGlobalInfo(), markets, clients);
    // DoModal returns only when the dialog closes, so the checks are passed as steps that run
    // while it is open, in the order given.
    const INT_PTR result =
        RunWithSteps([&] { return dialog.DoModal(nullptr); },
                     {[&](HWND modal)
                      {
                          HWND list = GetDlgItem(modal, CDlgEditGeneralDoverennost::IDC_LIST);
                          // One market period and two client-code periods make the three rows
                          // expected.
                          ASSERT_NO_FATAL_FAILURE(
                              korrin_presenter::ExpectPeerShowsList(PeerAs<QTableView>(list), list, 3));
                          Shot(modal, "powers-of-attorney");
                      },
                      [&](HWND modal)
                      {
                          auto* removeAll =
                              PeerAs<QAbstractButton>(GetDlgItem(modal, CDlgEditGeneralDoverennost::IDC_REMOVE_ALL));
                          ASSERT_NE(removeAll, nullptr);
                          QTest::mouseClick(removeAll, Qt::LeftButton);
                          // Lets the click on the peer travel to the model before the model's
                          // state is read.
                          Pump();
                          // The working set is checked while the dialog is still open, so the
                          // removal shows at once and does not wait for OK.
                          EXPECT_TRUE(dialog.Working().m_clientPerms.empty());
                          // After the removal the button itself goes disabled, while OK is
                          // available to confirm the emptied list.
                          EXPECT_FALSE(IsWindowEnabled(GetDlgItem(modal, CDlgEditGeneralDoverennost::IDC_REMOVE_ALL)));
                          EXPECT_TRUE(IsWindowEnabled(GetDlgItem(modal, IDOK)));
                          // The test closes the dialog itself, and with IDCANCEL, so OK is never
                          // carried out; the same value must come back from DoModal as the result.
                          EndDialog(modal, IDCANCEL);
                      }});
    EXPECT_EQ(result, IDCANCEL);
}
} // namespace
