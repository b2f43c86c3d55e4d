// The connection-limit panels (118, 119) in their catalogs' windows against
// the real server that import_server_test.sh started: organisations 5
// "Alpha Broker" and 6 "Beta Bank" (6 with a limit of 2) are seeded. Refused
// saves are message boxes under "Error" and send nothing; accepted ones go
// to the server and the script reads dbo.ORG_CONNECTION back. Outside the
// script the tests are skipped.
#include "kit/DlgEditBase.h"
#include "references/DlgConnRestrictPanels.h"
#include "references/tests/RefPanelSteps.h"
#include "tables/CatalogRows.h"
#include "tests/ImportServerSupport.h"

#include <win32ui/Presenter.h>
#include <win32ui/testing/TestKit.h>

#include <memory>
#include <string>
#include <vector>

using namespace refpanel_steps;
using korrin_test::PushedAlerts;
using win32ui::testing::ExpectMessageBox;

namespace
{
class ConnLimitsServer : public korrin_test::ImportServerTest
{
protected:
    void TearDown() override
    {
        catalogs.Clear(plugin);
        ImportServerTest::TearDown();
    }

    // The catalog in a window of the host, read from the server.
    template <class Catalog>
    Catalog& Open()
    {
        Catalog& made = catalogs.Make<Catalog>(plugin, false);
        EXPECT_TRUE(template_test::ShowInHost(made, host));
        EXPECT_TRUE(plugin.GetPluginGlobalInfo()->QueryCatalog(made.GetCatalogReqInfo(), true, nullptr, 1));
        return made;
    }

    void ExpectStored(CDlgCatalog& panel, const std::string& function)
    {
        refpanel_steps::ExpectStored(plugin, panel, function);
    }

    template_test::PluginCatalogs catalogs;
};
} // namespace

TEST_F(ConnLimitsServer, AnOrganisationLimitIsCheckedAndStored)
{
    if (Stopped())
        return;
    auto& limits = Open<CCatalogConnRestrictOrg>();
    ASSERT_EQ(limits.GetRecords().size(), 1u) << "the seeded limit of organisation 6";
    limits.OnRowAdd();
    auto* panel = dynamic_cast<CDlgConnRestrictOrganization*>(limits.GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    using Org = CDlgConnRestrictOrganization;
    Type(*panel, Org::IDC_LIMIT, "3");
    Type(*panel, Org::IDC_CODE, "99");
    ExpectRefused(*panel, "Value of field \"Organization code\" is incorrect.\nCan't find organization.");
    Type(*panel, Org::IDC_CODE, "6");
    ExpectRefused(*panel,
                  "Value of field \"Organization code\" is incorrect.\nLimit on this organization already exist.");
    Type(*panel, Org::IDC_CODE, "5");
    EXPECT_EQ(korrin::edit::WindowText(GetDlgItem(panel->GetHwnd(), Org::IDC_NAME)), "Alpha Broker");
    ExpectStored(*panel, "InsertIntoTable");
    EXPECT_EQ(limits.GetRecords().size(), 2u);
}

TEST_F(ConnLimitsServer, AStoredOrganisationLimitChangesByItsNumber)
{
    if (Stopped())
        return;
    auto& limits = Open<CCatalogConnRestrictOrg>();
    const CInfoRestrictOrg* stored = nullptr;
    for (const auto& [key, record] : limits.GetRecords())
        if (record.m_orgCode == 6)
            stored = &record;
    ASSERT_NE(stored, nullptr);
    const CInfoRestrictOrg beta = *stored;
    auto* panel = dynamic_cast<CDlgConnRestrictOrganization*>(limits.GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->SetInfo(&beta, false));
    using Org = CDlgConnRestrictOrganization;
    EXPECT_NE(GetWindowLongA(GetDlgItem(panel->GetHwnd(), Org::IDC_CODE), GWL_STYLE) & ES_READONLY, 0)
        << "the organisation is fixed";
    Type(*panel, Org::IDC_LIMIT, "9");
    ExpectStored(*panel, "UpdateTable");
}

TEST_F(ConnLimitsServer, AServerLimitNeedsItsServer)
{
    if (Stopped())
        return;
    auto& limits = Open<CCatalogConnRestrictVENDLE>();
    limits.OnRowAdd();
    auto* panel = dynamic_cast<CDlgConnRestrictVENDLE*>(limits.GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    Type(*panel, CDlgConnRestrictVENDLE::IDC_LIMIT, "3");
    ExpectRefused(*panel, "Value of field \"Access Server name\" is not defined or equal space symbol(s).");
}
