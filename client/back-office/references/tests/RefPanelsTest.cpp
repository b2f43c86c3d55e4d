// The reference panels on the window model, without a server: the length
// filter of the news-agency code, the person record's 127-character parts,
// the market's free identifier when there are no firms, what counts as a
// change, and the field message never reading the label as a format.
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"
#include "tests/RefCatTestSupport.h"

#include "tables/CatalogRows.h"
#include "references/DlgMarket.h"
#include "references/DlgNewsAgency.h"
#include "references/DlgPerson.h"

#include <win32ui/Input.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
class RefPanels : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        template_test::RegisterWindowClasses();
        m_host = template_test::CreateHost(900);
        korrin_test::TestMivo::Launch launch;
        launch.window = m_host;
        m_plugin.StartAs(launch);
        // The panels reach the plug-in of the process, as in the program.
        m_previousPlugin = ThePlugin();
        SetThePlugin(&m_plugin);
    }
    void TearDown() override
    {
        for (auto& catalog : m_catalogs)
            m_plugin.RemoveCatalog(catalog.get());
        m_catalogs.clear();
        SetThePlugin(m_previousPlugin);
        DestroyWindow(m_host);
        KorrinModelTest::TearDown();
    }
    template <class Catalog>
    Catalog& Open()
    {
        auto catalog = std::make_unique<Catalog>(m_plugin.GetPluginGlobalInfo(), false);
        Catalog& made = *catalog;
        m_plugin.AddCatalog(catalog.get());
        m_catalogs.push_back(std::unique_ptr<ICatalog>(catalog.release()));
        EXPECT_TRUE(template_test::ShowInHost(made, m_host));
        return made;
    }
    static void Type(CDlgCatalog& panel, int id, const std::string& text)
    {
        SetWindowTextA(GetDlgItem(panel.GetHwnd(), id), text.c_str());
        win32ui::testing::PumpMessages();
    }
    static std::string TextOf(CDlgCatalog& panel, int id)
    {
        return korrin::edit::WindowText(GetDlgItem(panel.GetHwnd(), id));
    }

    korrin_test::TestMivo m_plugin;
    CPluginMivo* m_previousPlugin = nullptr;
    HWND m_host = nullptr;
    std::vector<std::unique_ptr<ICatalog>> m_catalogs;
};
} // namespace

TEST_F(RefPanels, AgencyCodeKeepsTwelveCharactersAndNameSixtyFour)
{
    auto& news = Open<CCatalogMivoNews>();
    news.OnRowAdd();
    auto* panel = dynamic_cast<CDlgNewsAgency*>(news.GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    // Typed key by key, as the administrator does.
    HWND code = GetDlgItem(panel->GetHwnd(), CDlgNewsAgency::IDC_CODE);
    SetFocus(code);
    win32ui::input::Type(code, "ABCDEFGHIJKLM");
    win32ui::testing::PumpMessages();
    EXPECT_EQ(TextOf(*panel, CDlgNewsAgency::IDC_CODE), "ABCDEFGHIJKL") << "the thirteenth character is undone";
    HWND name = GetDlgItem(panel->GetHwnd(), CDlgNewsAgency::IDC_NAME);
    SetFocus(name);
    win32ui::input::Type(name, std::string(65, 'n'));
    win32ui::testing::PumpMessages();
    EXPECT_EQ(TextOf(*panel, CDlgNewsAgency::IDC_NAME), std::string(64, 'n'));
}

TEST_F(RefPanels, PersonKeepsAtMost127CharactersOfEachName)
{
    auto& persons = Open<CCatalogMivoPersons>();
    persons.OnRowAdd();
    auto* panel = dynamic_cast<CDlgPerson*>(persons.GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    for (int id : {CDlgPerson::IDC_LAST_NAME, CDlgPerson::IDC_FIRST_NAME, CDlgPerson::IDC_MIDDLE_NAME})
        Type(*panel, id, std::string(200, 'x'));
    Mivo::CInfoPerson read(korrin::EMPTY_ROW_ID);
    panel->GetInfoFromFields(&read);
    for (const char* part : {read.Name.LastName, read.Name.FirstName, read.Name.MiddleName})
        EXPECT_EQ(std::strlen(part), 127u);
    EXPECT_EQ(read.OrgId, -1) << "no organisation typed";
    EXPECT_STREQ(read.OrgName, "");
}

TEST_F(RefPanels, MarketIdentifierIsTypedFreelyWithoutFirms)
{
    auto& markets = Open<CCatalogMivoMarket>();
    ASSERT_TRUE(refcat_test::Load(markets, refcat_test::Rows().Row(41, std::string("Alpha"), std::string("OWN"))));
    auto* panel = dynamic_cast<CDlgMarket*>(markets.GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    HWND combo = GetDlgItem(panel->GetHwnd(), CDlgMarket::IDC_FIRM);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(GetWindowLongA(combo, GWL_STYLE) & 3, CBS_DROPDOWN);
    const CInfoMarket alpha = *markets.FindById(41);
    ASSERT_TRUE(panel->SetInfo(&alpha, false));
    EXPECT_EQ(TextOf(*panel, CDlgMarket::IDC_FIRM), "OWN") << "the market's own identifier as an entry";
    Type(*panel, CDlgMarket::IDC_FIRM, "  NEW1 \t");
    CInfoMarket read(alpha);
    panel->GetInfoFromFields(&read);
    EXPECT_EQ(read.m_defFirmId, "NEW1");
}

TEST_F(RefPanels, MarketChangeIgnoresIdentifierCaseNotNameCase)
{
    auto& markets = Open<CCatalogMivoMarket>();
    auto* panel = dynamic_cast<CDlgMarket*>(markets.GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    struct Case
    {
        const char* name;
        const char* firm;
        bool changed;
    };
    // Shown: "Alpha" with identifier "F\xE4" (Cyrillic small de).
    const Case cases[] = {
        {"Alpha", "F\xE4", false},
        {"Alpha", "f\xC4", false}, // Latin and Cyrillic case of the identifier
        {"ALPHA", "F\xE4", true},  // the name exactly
        {"Alpha", "F2", true},
    };
    CInfoMarket shown(41);
    shown.m_name = "Alpha";
    shown.m_defFirmId = "F\xE4";
    for (const Case& c : cases)
    {
        CInfoMarket read(shown);
        read.m_name = c.name;
        read.m_defFirmId = c.firm;
        EXPECT_EQ(panel->IsChanged(&read, &shown), c.changed) << c.name << " " << c.firm;
    }
    EXPECT_FALSE(panel->IsChanged(nullptr, &shown));
}

TEST_F(RefPanels, MessageTakesTheLabelAsAnArgumentNeverAsAFormat)
{
    const std::string text = korrin::refpanel::FieldMessage(korrin::refpanel::TEXT_INCORRECT, "%s%n%d", 25339);
    EXPECT_EQ(text, "Value of field \"%s%n%d\" is incorrect.\nOrganization with same code already exist.");
    const std::string cut = korrin::refpanel::FieldMessage(korrin::refpanel::TEXT_NOT_DEFINED, std::string(2000, 'L'));
    EXPECT_EQ(cut.size(), korrin::refpanel::MESSAGE_BUFFER - 1);
}
