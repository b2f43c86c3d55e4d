// The organisation, market, news-agency and person panels against the real
// server: refpanels_server_test.sh starts hestor on a database of the
// throwaway cluster with an organisation, markets, an agency and the firms
// F1 and F2 seeded, and runs this with REFPANELS_SERVER_PHASE=panels;
// elsewhere it is skipped. Each panel sits in its catalog's window as the
// program shows it; refused saves are message boxes under "Error", accepted
// ones go to the server and the script reads them back from PostgreSQL.
#include "tests/KorrinTestSupport.h"

#include "firms/CatalogFirms.h"
#include "kit/RowPanel.h"
#include "references/DlgMarket.h"
#include "references/DlgPerson.h"
#include "references/tests/RefPanelSteps.h"
#include "tables/CatalogRows.h"

#include "tests/CatalogServerSupport.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/DialogStepsSupport.h"
#include "ServerTestSupport.h"

#include <win32ui/Presenter.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace refpanel_steps;
using korrin_test::dialog_steps::ComboTexts;
using korrin_test::PushedAlerts;
using server_test::Env;
using win32ui::testing::ExpectMessageBox;

namespace
{
// Code page 1251: "Рынок" and the same word in capitals.
const std::string MARKET_CYRILLIC = "\xD0\xFB\xED\xEE\xEA";
const std::string MARKET_CYRILLIC_UPPER = "\xD0\xDB\xCD\xCE\xCA";

class RefPanelsServer : public korrin_test::CatalogServerTest
{
protected:
    RefPanelsServer() : CatalogServerTest("REFPANELS_SERVER_PHASE", "refpanels_server_test.sh") {}

    void SetUp() override
    {
        CatalogServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_plugin.OnConnect();
        // The panels reach the plug-in of the process, as in the program.
        m_previousPlugin = ThePlugin();
        SetThePlugin(&m_plugin);
        win32ui::ClearMessageBoxLog();
    }

    void TearDown() override
    {
        m_catalogs.Clear(m_plugin);
        SetThePlugin(m_previousPlugin);
        CatalogServerTest::TearDown();
    }

    // The catalog in a window of the host, read from the server.
    template <class Catalog>
    Catalog& Open()
    {
        Catalog& made = m_catalogs.Make<Catalog>(m_plugin, false);
        EXPECT_TRUE(template_test::ShowInHost(made, m_host));
        EXPECT_TRUE(m_info->QueryCatalog(made.GetCatalogReqInfo(), true, nullptr, 1));
        return made;
    }

    void ExpectStored(CDlgCatalog& panel, const std::string& function)
    {
        refpanel_steps::ExpectStored(m_plugin, panel, function);
    }

    CPluginMivo* m_previousPlugin = nullptr;
};
} // namespace

TEST_F(RefPanelsServer, PanelsCheckAndStore)
{
    // Organisations: code 77 "Taken" is seeded.
    auto& orgs = Open<CCatalogMivoOrganization>();
    ASSERT_NE(orgs.FindFirst(&Mivo::CInfoOrg::OrgCode, 77), nullptr);
    orgs.OnRowAdd();
    auto* org = dynamic_cast<OrganisationPanel*>(orgs.GetDlgEdit());
    ASSERT_NE(org, nullptr);
    Type(*org, ORG_NAME, "New org");
    Type(*org, ORG_CODE, "0");
    ExpectRefused(*org, "Value of field \"Organization code\" is incorrect.");
    Type(*org, ORG_CODE, "");
    ExpectRefused(*org, "Value of field \"Organization code\" is not defined or equal space symbol(s).");
    Type(*org, ORG_CODE, "77");
    ExpectRefused(*org,
                  "Value of field \"Organization code\" is incorrect.\nOrganization with same code already exist.");
    Type(*org, ORG_CODE, "78");
    ExpectStored(*org, "InsertIntoTable");
    ASSERT_NE(orgs.FindFirst(&Mivo::CInfoOrg::OrgCode, 78), nullptr);

    // Markets: 41 "Alpha" (F1), 42 "Beta" (F2), 43 "Gamma" (OLD, no firm).
    CCatalogFirms* firms = m_plugin.GetFirmsCatalog();
    ASSERT_NE(firms, nullptr);
    if (!firms->IsDataLoaded())
    {
        ASSERT_TRUE(firms->Requery(firms->GetObjectsMap()));
    }
    ASSERT_EQ(m_plugin.GetFirmsMap().size(), 2u);
    auto& markets = Open<CCatalogMivoMarket>();
    ASSERT_EQ(markets.GetRecords().size(), 3u);
    auto* market = dynamic_cast<CDlgMarket*>(markets.GetDlgEdit());
    ASSERT_NE(market, nullptr);
    HWND combo = GetDlgItem(market->GetHwnd(), CDlgMarket::IDC_FIRM);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(GetWindowLongA(combo, GWL_STYLE) & 3, CBS_DROPDOWNLIST) << "firms exist: only their codes";
    const CInfoMarket gamma = *markets.FindById(43);
    ASSERT_TRUE(market->SetInfo(&gamma, false));
    EXPECT_EQ(ComboTexts(combo), (std::vector<std::string>{"OLD", "F1", "F2"}));
    EXPECT_EQ(TextOf(*market, CDlgMarket::IDC_FIRM), "OLD");
    const CInfoMarket beta = *markets.FindById(42);
    ASSERT_TRUE(market->SetInfo(&beta, false));
    EXPECT_EQ(ComboTexts(combo), (std::vector<std::string>{"F1", "F2"})) << "the other market's own entry goes";
    EXPECT_EQ(TextOf(*market, CDlgMarket::IDC_FIRM), "F2");
    Type(*market, CDlgMarket::IDC_NAME, "ALPHA");
    ExpectRefused(*market, "Value of field \"Market name\" is incorrect.\nMarket with same name already exist.");

    // Leaving the refused rename: not saved (the box offers Yes, No and
    // Cancel with the edit right, OK without; either way nothing is sent).
    ExpectMessageBox(IDOK, "Attention!");
    markets.OnRowAdd();
    market = dynamic_cast<CDlgMarket*>(markets.GetDlgEdit());
    Type(*market, CDlgMarket::IDC_NAME, MARKET_CYRILLIC);
    ExpectRefused(*market, "Value of field \"Default TS identifier\" is not defined or equal space symbol(s).");
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    ExpectStored(*market, "InsertIntoTable");
    ASSERT_EQ(markets.GetRecords().size(), 4u);

    // Only Cyrillic case differs: another market, not the same name.
    const CInfoMarket betaAgain = *markets.FindById(42);
    ASSERT_TRUE(market->SetInfo(&betaAgain, false));
    Type(*market, CDlgMarket::IDC_NAME, MARKET_CYRILLIC_UPPER);
    ExpectStored(*market, "UpdateTable");
    EXPECT_EQ(markets.FindById(42)->m_name, MARKET_CYRILLIC_UPPER);

    // News agencies: "AP" is seeded.
    auto& news = Open<CCatalogMivoNews>();
    news.OnRowAdd();
    auto* agency = dynamic_cast<AgencyPanel*>(news.GetDlgEdit());
    ASSERT_NE(agency, nullptr);
    Type(*agency, NEWS_NAME, "Wire");
    Type(*agency, NEWS_CODE, "AP");
    ExpectRefused(*agency, "Value of field \"Agency code\" is incorrect.\nNews agency already exist.");
    Type(*agency, NEWS_CODE, "RT");
    ExpectStored(*agency, "InsertIntoTable");

    // Persons: the organisation is found by its code as it is typed.
    auto& persons = Open<CCatalogMivoPersons>();
    persons.OnRowAdd();
    auto* person = dynamic_cast<CDlgPerson*>(persons.GetDlgEdit());
    ASSERT_NE(person, nullptr);
    Type(*person, CDlgPerson::IDC_LAST_NAME, "Doe");
    Type(*person, CDlgPerson::IDC_CODE, "999");
    EXPECT_EQ(TextOf(*person, CDlgPerson::IDC_ORG_NAME), "");
    ExpectRefused(*person, "Value of field \"Organization code\" is incorrect.\nCan't find organization.");
    Type(*person, CDlgPerson::IDC_CODE, "77");
    EXPECT_EQ(TextOf(*person, CDlgPerson::IDC_ORG_NAME), "Taken");
    ExpectStored(*person, "InsertIntoTable");
}

// A stored organisation and agency changed through their row panels: a
// refused change is a message box, an accepted one an update the server
// keeps (read again from it afterwards).
TEST_F(RefPanelsServer, RowPanelsUpdateStoredRecords)
{
    struct Case
    {
        const char* what;
        bool organisations;
        std::vector<std::pair<int, std::string>> typed;
        // Empty: stored.
        std::string refusal;
    };
    const Case cases[] = {
        {"no name",
         true,
         {{ORG_NAME, " "}},
         "Value of field \"Organization name\" is not defined or equal space symbol(s)."},
        {"a code of 0",
         true,
         {{ORG_CODE, "0"}, {ORG_NAME, "Taken"}},
         "Value of field \"Organization code\" is incorrect."},
        {"its own code, the addresses",
         true,
         {{ORG_CODE, "77"}, {ORG_ADDRESS, "Main street 1"}, {ORG_EMAIL, "desk@taken.example"}},
         ""},
        {"an agency without a name",
         false,
         {{NEWS_NAME, ""}},
         "Value of field \"Agency name\" is not defined or equal space symbol(s)."},
        {"an agency renamed", false, {{NEWS_NAME, "Associated"}}, ""},
    };
    auto& orgs = Open<CCatalogMivoOrganization>();
    auto& news = Open<CCatalogMivoNews>();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CDlgCatalog* panel = c.organisations ? orgs.GetDlgEdit() : news.GetDlgEdit();
        ASSERT_NE(panel, nullptr);
        if (c.organisations)
        {
            const Mivo::CInfoOrg* taken = orgs.FindFirst(&Mivo::CInfoOrg::OrgCode, 77);
            ASSERT_NE(taken, nullptr);
            const Mivo::CInfoOrg shown(*taken);
            ASSERT_TRUE(panel->SetInfo(&shown, false));
            EXPECT_EQ(TextOf(*panel, ORG_CODE), "77");
            EXPECT_NE(GetWindowLongA(GetDlgItem(panel->GetHwnd(), ORG_CODE), GWL_STYLE) & ES_READONLY, 0)
                << "a stored organisation's code is not typed";
        }
        else
        {
            const CInfoNews* ap = news.FindById("AP");
            ASSERT_NE(ap, nullptr);
            const CInfoNews shown(*ap);
            ASSERT_TRUE(panel->SetInfo(&shown, false));
        }
        for (const auto& [control, text] : c.typed)
            Type(*panel, control, text);
        if (c.refusal.empty())
        {
            ExpectStored(*panel, "UpdateTable");
        }
        else
        {
            ExpectRefused(*panel, c.refusal);
        }
    }

    ASSERT_TRUE(m_info->QueryCatalog(orgs.GetCatalogReqInfo(), true, nullptr, 1));
    const Mivo::CInfoOrg* taken = orgs.FindFirst(&Mivo::CInfoOrg::OrgCode, 77);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->OrgName, "Taken");
    EXPECT_EQ(taken->OrgJurAddr, "Main street 1");
    EXPECT_EQ(taken->OrgElAddr, "desk@taken.example");
    ASSERT_TRUE(m_info->QueryCatalog(news.GetCatalogReqInfo(), true, nullptr, 1));
    ASSERT_NE(news.FindById("AP"), nullptr);
    EXPECT_EQ(news.FindById("AP")->m_name, "Associated");
}
