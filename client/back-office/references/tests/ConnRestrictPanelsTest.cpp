// The connection-limit panels on the window model, inside their catalogs'
// windows over table replies: the checks of a new access-server limit and
// of an organisation limit with their messages and focus, the code look-up
// as it is typed, a renamed organisation, and what counts as a change.
#include "tests/CatalogPanelSupport.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "references/DlgConnRestrictPanels.h"
#include "tests/KorrinTestSupport.h"
#include "tests/RefCatTestSupport.h"

#include "tables/CatalogRows.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "kit/DlgEditBase.h"
#include "plugin/PluginMivo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using win32ui::testing::ExpectMessageBox;

namespace
{
using korrin::connlimit::kNewKey;

// The access-server panel with the picker's answer scripted.
class ScriptedServerPanel : public CDlgConnRestrictVENDLE
{
public:
    using CDlgConnRestrictVENDLE::CDlgConnRestrictVENDLE;
    int pick = 0;

protected:
    bool PickServer(int, int& picked) override
    {
        picked = pick;
        return pick != 0;
    }
};

using ServerLimits = template_test::CatalogWithPanel<CCatalogConnRestrictVENDLE, ScriptedServerPanel>;

// The organisations' catalog makes its own panel.
using OrgLimits = CCatalogConnRestrictOrg;

std::string TextOf(CDlgCatalog& panel, int id)
{
    return korrin::edit::WindowText(GetDlgItem(panel.GetHwnd(), id));
}

void Type(CDlgCatalog& panel, int id, const std::string& text)
{
    SetWindowTextA(GetDlgItem(panel.GetHwnd(), id), text.c_str());
    win32ui::testing::PumpMessages();
}

class ConnRestrictPanels : public template_test::ProcessPluginTest
{
protected:
    ConnRestrictPanels() : ProcessPluginTest(900) {}

    void SetUp() override
    {
        ProcessPluginTest::SetUp();
        m_info = plugin.GetPluginGlobalInfo();
        CCatalogMivoUsers* users = plugin.GetUsersCatalog(1);
        ASSERT_NE(users, nullptr);
        for (int id : {500, 501})
        {
            Mivo::CInfoUser user(id);
            std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "Gate%d", id);
            users->Store().Put(id, -1, user);
        }
        users->SetDataLoaded(true);
        auto* organizations = new CCatalogMivoOrganization(m_info, false);
        refcat_test::Rows rows;
        rows.Row(70, 5, std::string("Alpha Broker"), std::string(""), std::string(""));
        rows.Row(71, 6, std::string("Beta Bank"), std::string(""), std::string(""));
        ASSERT_TRUE(refcat_test::Load(*organizations, rows));
        plugin.AddCatalog(organizations);
    }
    // The catalog over the rows, shown, and its edit panel as a Panel (null
    // when it is none).
    template <class Catalog, class Panel>
    Catalog& Open(const refcat_test::Rows& rows, Panel*& panel)
    {
        Catalog& made = m_catalogs.Make<Catalog>(plugin, false);
        EXPECT_TRUE(refcat_test::Load(made, rows));
        EXPECT_TRUE(template_test::ShowInHost(made, host));
        panel = dynamic_cast<Panel*>(made.GetDlgEdit());
        return made;
    }
    // The stored server limit 500 (3 connections).
    ServerLimits& OpenServerLimits(ScriptedServerPanel*& panel)
    {
        return Open<ServerLimits>(
            refcat_test::Rows().Row(500, std::string(""), std::string(""), std::string("Gate500"), 3), panel);
    }
    // The stored limit of organisation 71 (code 6, 2 connections).
    OrgLimits& OpenOrgLimits(CDlgConnRestrictOrganization*& panel)
    {
        return Open<OrgLimits>(refcat_test::Rows().Row(71, 6, std::string("Beta Bank"), 2), panel);
    }

    CGlobalInfo* m_info = nullptr;
};

TEST_F(ConnRestrictPanels, ANewServerLimitNeedsAServerWithoutALimitAndANumber)
{
    ScriptedServerPanel* panel = nullptr;
    OpenServerLimits(panel);
    ASSERT_NE(panel, nullptr);
    CInfoRestrictVENDLE fresh;
    fresh.m_userId = kNewKey;
    ASSERT_TRUE(panel->SetInfo(&fresh, false));

    struct Case
    {
        const char* name;
        int pick;
        const char* limit;
        const char* text;
        int focus;
    };
    const Case cases[] = {
        {"no server", 0, "5", "Value of field \"Access Server name\" is not defined or equal space symbol(s).",
         CDlgConnRestrictVENDLE::IDC_SERVER},
        {"unknown server", 4040, "5", "Value of field \"Access Server name\" is not defined",
         CDlgConnRestrictVENDLE::IDC_SERVER},
        {"server with a limit", 500, "5",
         "Value of field \"Access Server name\" is incorrect.\nLimit on this access server already exist.",
         CDlgConnRestrictVENDLE::IDC_CHOOSE},
        {"blank limit", 501, "   ", "Value of field \"Limit of connections\" is not defined",
         CDlgConnRestrictVENDLE::IDC_LIMIT},
    };
    for (const Case& c : cases)
    {
        panel->FillFieldsByInfo(&fresh);
        panel->pick = c.pick;
        SendMessageA(panel->GetHwnd(), WM_COMMAND, MAKEWPARAM(CDlgConnRestrictVENDLE::IDC_CHOOSE, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(panel->GetHwnd(), CDlgConnRestrictVENDLE::IDC_CHOOSE)));
        Type(*panel, CDlgConnRestrictVENDLE::IDC_LIMIT, c.limit);
        ExpectMessageBox(IDOK, "Error", c.text);
        EXPECT_EQ(panel->CheckInputFields(1), 0) << c.name;
        EXPECT_EQ(GetFocus(), GetDlgItem(panel->GetHwnd(), c.focus)) << c.name;
        // Quietly, the same verdict and no box.
        EXPECT_EQ(panel->CheckInputFields(0), 0) << c.name;
    }
    panel->pick = 501;
    SendMessageA(panel->GetHwnd(), WM_COMMAND, MAKEWPARAM(CDlgConnRestrictVENDLE::IDC_CHOOSE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(panel->GetHwnd(), CDlgConnRestrictVENDLE::IDC_CHOOSE)));
    Type(*panel, CDlgConnRestrictVENDLE::IDC_LIMIT, "7");
    EXPECT_EQ(panel->CheckInputFields(1), 1);
    EXPECT_EQ(TextOf(*panel, CDlgConnRestrictVENDLE::IDC_SERVER), "Gate501");
    CInfoRestrictVENDLE read = fresh;
    panel->GetInfoFromFields(&read);
    EXPECT_EQ(read.m_userId, 501);
    EXPECT_EQ(read.m_maxConnection, 7);
    EXPECT_STREQ(read.m_name.LastName, "Gate501");
}

TEST_F(ConnRestrictPanels, AStoredLimitChangesOnlyByItsNumber)
{
    ScriptedServerPanel* panel = nullptr;
    auto& limits = OpenServerLimits(panel);
    ASSERT_NE(panel, nullptr);
    const CInfoRestrictVENDLE stored = *limits.FindById(500);
    ASSERT_TRUE(panel->SetInfo(&stored, false));
    EXPECT_FALSE(panel->IsInsertMode(&stored));
    EXPECT_EQ(TextOf(*panel, CDlgConnRestrictVENDLE::IDC_LIMIT), "3");
    EXPECT_EQ(panel->ChosenServer(), 500);
    EXPECT_EQ(panel->CheckInputFields(0), 1) << "its own server is no duplicate";
    CInfoRestrictVENDLE renamed = stored;
    std::strcpy(renamed.m_name.LastName, "Other");
    EXPECT_FALSE(panel->IsChanged(&renamed, &stored));
    renamed.m_maxConnection = 4;
    EXPECT_TRUE(panel->IsChanged(&renamed, &stored));
    EXPECT_EQ(korrin::connlimit::LeadingNumber("  -12x3"), -12);
    EXPECT_EQ(korrin::connlimit::LeadingNumber(""), 0);
}

TEST_F(ConnRestrictPanels, TheOrganisationCodeFindsItsNameAndItsLimit)
{
    CDlgConnRestrictOrganization* panel = nullptr;
    OpenOrgLimits(panel);
    ASSERT_NE(panel, nullptr);
    CInfoRestrictOrg fresh;
    fresh.m_orgId = kNewKey;
    ASSERT_TRUE(panel->SetInfo(&fresh, false));
    using Org = CDlgConnRestrictOrganization;
    Type(*panel, Org::IDC_CODE, "5");
    EXPECT_EQ(TextOf(*panel, Org::IDC_NAME), "Alpha Broker");
    Type(*panel, Org::IDC_CODE, "");
    EXPECT_EQ(TextOf(*panel, Org::IDC_NAME), "");

    struct Case
    {
        const char* code;
        const char* limit;
        const char* text; // null: accepted
    };
    const Case cases[] = {
        {"", "3", "Value of field \"Organization code\" is not defined"},
        {"99", "3", "Value of field \"Organization code\" is incorrect.\nCan't find organization."},
        {"6", "3", "Value of field \"Organization code\" is incorrect.\nLimit on this organization already exist."},
        {"5", "", "Value of field \"Limit of connections\" is not defined"},
        {"5", "3", nullptr},
    };
    for (const Case& c : cases)
    {
        Type(*panel, Org::IDC_CODE, c.code);
        Type(*panel, Org::IDC_LIMIT, c.limit);
        if (c.text != nullptr)
            ExpectMessageBox(IDOK, "Error", c.text);
        EXPECT_EQ(panel->CheckInputFields(1), c.text == nullptr ? 1 : 0) << c.code << "/" << c.limit;
    }
    CInfoRestrictOrg read = fresh;
    panel->GetInfoFromFields(&read);
    EXPECT_EQ(read.m_orgId, 70);
    EXPECT_EQ(read.m_orgCode, 5);
    EXPECT_EQ(read.m_orgName, "Alpha Broker");
    EXPECT_EQ(read.m_maxConnection, 3);
}

TEST_F(ConnRestrictPanels, AStoredOrganisationLimitFollowsARenameAndKeepsItsCode)
{
    CDlgConnRestrictOrganization* panel = nullptr;
    auto& limits = OpenOrgLimits(panel);
    ASSERT_NE(panel, nullptr);
    CInfoRestrictOrg stored = *limits.FindById(71);
    ASSERT_TRUE(panel->SetInfo(&stored, false));
    using Org = CDlgConnRestrictOrganization;
    EXPECT_EQ(TextOf(*panel, Org::IDC_CODE), "6");
    EXPECT_EQ(panel->CheckInputFields(0), 1);
    Mivo::CInfoOrg renamed(71);
    renamed.OrgCode = 6;
    renamed.OrgName = "Beta Bank Plc";
    panel->OnCatalogUpdated(4, &renamed);
    EXPECT_EQ(TextOf(*panel, Org::IDC_NAME), "Beta Bank Plc");
    CInfoRestrictOrg other = stored;
    other.m_orgName = "x";
    EXPECT_FALSE(panel->IsChanged(&other, &stored));
}
} // namespace
