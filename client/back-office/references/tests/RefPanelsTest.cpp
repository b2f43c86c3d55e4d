// The reference panels on the window model, without a server: the length
// filter of the news-agency code, the person record's 127-character parts,
// the market's free identifier when there are no firms, what counts as a
// change, the field message never reading the label as a format, and the
// row panels (news agencies, organisations) showing, reading and checking
// their records as their rows say.
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"
#include "tests/RefCatTestSupport.h"

#include "kit/RowPanel.h"
#include "references/DlgMarket.h"
#include "references/DlgPerson.h"
#include "references/tests/RefPanelSteps.h"
#include "tables/CatalogRows.h"

#include <win32ui/Input.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace refpanel_steps;

namespace
{
// Each test opens the catalog it needs and reaches the panel through GetDlgEdit(), so panel and
// catalog are tested together as the window uses them.
class RefPanels : public template_test::ProcessPluginTest
{
protected:
    RefPanels() : ProcessPluginTest(900) {}
};
} // namespace

TEST_F(RefPanels, AgencyCodeKeepsTwelveCharactersAndNameSixtyFour)
{
    auto& news = Open<CCatalogMivoNews>();
    // The panel is put on a new record before anything is typed into it.
    news.OnRowAdd();
    auto* panel = dynamic_cast<AgencyPanel*>(news.GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    // Typed key by key, as the administrator does.
    HWND code = GetDlgItem(panel->GetHwnd(), NEWS_CODE);
    // Windows sends keys to the window that has the focus, so the focus moves to a field before
    // its text is typed.
    SetFocus(code);
    win32ui::input::Type(code, "ABCDEFGHIJKLM");
    // The field is read only once the queued messages are handled; before that the text could
    // still be the one from an earlier key.
    win32ui::testing::PumpMessages();
    EXPECT_EQ(TextOf(*panel, NEWS_CODE), "ABCDEFGHIJKL") << "the thirteenth character is undone";
    HWND name = GetDlgItem(panel->GetHwnd(), NEWS_NAME);
    SetFocus(name);
    win32ui::input::Type(name, std::string(65, 'n'));
    win32ui::testing::PumpMessages();
    EXPECT_EQ(TextOf(*panel, NEWS_NAME), std::string(64, 'n'));
}

TEST_F(RefPanels, PersonKeepsAtMost127CharactersOfEachName)
{
    auto& persons = Open<CCatalogMivoPersons>();
    persons.OnRowAdd();
    auto* panel = dynamic_cast<CDlgPerson*>(persons.GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    // 200 characters are well past the limit, so a part that comes back with 127 was cut and not
    // merely short. strlen also relies on each part still ending in a zero byte after the cut.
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
    // The low two bits of a combo box's style hold its kind: 2 is CBS_DROPDOWN, with an edit
    // field, and 3 is CBS_DROPDOWNLIST, which takes no free text. Masking with 3 tells the two
    // apart, where testing the bit of CBS_DROPDOWN alone would accept both.
    EXPECT_EQ(GetWindowLongA(combo, GWL_STYLE) & 3, CBS_DROPDOWN);
    const CInfoMarket alpha = *markets.FindById(41);
    ASSERT_TRUE(panel->SetInfo(&alpha, false));
    EXPECT_EQ(TextOf(*panel, CDlgMarket::IDC_FIRM), "OWN") << "the market's own identifier as an entry";
    // The blanks before and the blank and tab after the identifier are dropped on reading, while
    // the panel's text itself is typed with them.
    Type(*panel, CDlgMarket::IDC_FIRM, "  NEW1 \t");
    // The record starts as a copy with "OWN" in it, so "NEW1" can only have come from the field.
    CInfoMarket read(alpha);
    panel->GetInfoFromFields(&read);
    EXPECT_EQ(read.m_defFirmId, "NEW1");
}

// IsChanged is given both records and the panel is shown none, so the answer rests on the two
// arguments and not on the fields.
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
        // A fresh copy of the shown record for each case: only the name and the identifier can
        // differ, so the result is theirs alone.
        CInfoMarket read(shown);
        read.m_name = c.name;
        read.m_defFirmId = c.firm;
        EXPECT_EQ(panel->IsChanged(&read, &shown), c.changed) << c.name << " " << c.firm;
    }
    // Having no record to compare counts as unchanged.
    EXPECT_FALSE(panel->IsChanged(nullptr, &shown));
}

TEST_F(RefPanels, MessageTakesTheLabelAsAnArgumentNeverAsAFormat)
{
    // Taken as a format, the label would ask for arguments nobody passed, and %n would write
    // through one of them. It has to come out letter for letter between the quotes.
    const std::string text = korrin::refpanel::FieldMessage(korrin::refpanel::TEXT_INCORRECT, "%s%n%d", 25339);
    EXPECT_EQ(text, "Value of field \"%s%n%d\" is incorrect.\nOrganization with same code already exist.");
    // The label alone is 2000 characters, so the message is cut to the buffer, less one place for
    // the closing zero byte.
    const std::string cut = korrin::refpanel::FieldMessage(korrin::refpanel::TEXT_NOT_DEFINED, std::string(2000, 'L'));
    EXPECT_EQ(cut.size(), korrin::refpanel::MESSAGE_BUFFER - 1);
}

namespace
{
using S = std::string;
using Typed = std::vector<std::pair<int, std::string>>;

// A row panel of a loaded catalog: the organisation 77 "Taken" (key 3) or
// the agency "AP" "Press", or the record being added.
struct RowPanelCase
{
    const char* what;
    bool organisations;
    // True starts from the catalog's OnRowAdd, false from the stored record shown with SetInfo.
    bool insert;
    // Control and text, typed in this order. A control not listed keeps what the panel shows: the
    // "Renamed" case types no code, so the stored 77 is what gets checked.
    Typed typed;
    // Empty: accepted.
    std::string refusal;
    // The control that must have the focus after a refusal; 0 and not read where the record is
    // accepted.
    int focus;
};

// Code 77 is taken by the loaded organisation and 78 is free. The same 77 is refused for a new
// record and accepted for the stored one, which must not collide with itself.
const RowPanelCase ROW_PANEL_CASES[] = {
    {"a new organisation without a code",
     true,
     true,
     {{ORG_CODE, ""}, {ORG_NAME, "New"}},
     "Value of field \"Organization code\" is not defined or equal space symbol(s).",
     ORG_CODE},
    {"a code of blanks",
     true,
     true,
     {{ORG_CODE, " \t "}, {ORG_NAME, "New"}},
     "Value of field \"Organization code\" is not defined or equal space symbol(s).",
     ORG_CODE},
    {"code 0",
     true,
     true,
     {{ORG_CODE, " 0 "}, {ORG_NAME, "New"}},
     "Value of field \"Organization code\" is incorrect.",
     ORG_CODE},
    {"a code another organisation has",
     true,
     true,
     {{ORG_CODE, "77"}, {ORG_NAME, "New"}},
     "Value of field \"Organization code\" is incorrect.\nOrganization with same code already exist.",
     ORG_CODE},
    {"a new organisation without a name",
     true,
     true,
     {{ORG_CODE, "78"}, {ORG_NAME, "  "}},
     "Value of field \"Organization name\" is not defined or equal space symbol(s).",
     ORG_NAME},
    {"a new organisation with code and name",
     true,
     true,
     {{ORG_CODE, "78"}, {ORG_NAME, "New"}, {ORG_ADDRESS, ""}},
     "",
     0},
    {"a stored organisation keeps its own code", true, false, {{ORG_NAME, "Renamed"}}, "", 0},
    {"a stored organisation without a name",
     true,
     false,
     {{ORG_NAME, ""}},
     "Value of field \"Organization name\" is not defined or equal space symbol(s).",
     ORG_NAME},
    {"a stored organisation's code is still checked",
     true,
     false,
     {{ORG_CODE, ""}},
     "Value of field \"Organization code\" is not defined or equal space symbol(s).",
     ORG_CODE},
    {"a new agency without a code",
     false,
     true,
     {{NEWS_CODE, "  "}, {NEWS_NAME, "Wire"}},
     "Value of field \"Agency code\" is not defined or equal space symbol(s).",
     NEWS_CODE},
    {"a new agency without a name",
     false,
     true,
     {{NEWS_CODE, "RT"}, {NEWS_NAME, ""}},
     "Value of field \"Agency name\" is not defined or equal space symbol(s).",
     NEWS_NAME},
    {"a stored agency's code is not checked", false, false, {{NEWS_CODE, ""}, {NEWS_NAME, "Wire"}}, "", 0},
    {"a stored agency without a name",
     false,
     false,
     {{NEWS_NAME, " "}},
     "Value of field \"Agency name\" is not defined or equal space symbol(s).",
     NEWS_NAME},
};

class RowPanels : public RefPanels, public ::testing::WithParamInterface<RowPanelCase>
{
protected:
    void SetUp() override
    {
        // This override hides the inherited SetUp, so it calls it first, before a catalog is
        // opened.
        RefPanels::SetUp();
        auto& orgs = Open<CCatalogMivoOrganization>();
        // Key 3 and code 77 differ on purpose of the checks: FindById takes the key, the duplicate
        // check the code, and a mix-up of the two would show.
        ASSERT_TRUE(refcat_test::Load(orgs, refcat_test::Rows().Row(3, 77, S("Taken"), S("Here"), S("t@example"))));
        auto& news = Open<CCatalogMivoNews>();
        ASSERT_TRUE(refcat_test::Load(news, refcat_test::Rows().Row(S("AP"), S("Press"))));
        // Set only after both loads succeed. A failed ASSERT above leaves SetUp early, and the
        // test framework then skips the test body, so the null pointers are not used.
        m_orgs = &orgs;
        m_news = &news;
    }
    // The case's panel showing its record.
    CDlgCatalog* Panel(const RowPanelCase& c)
    {
        // Both branches of ?: need a common type; casting one to the base lets the other convert
        // to it.
        CCatalog* catalog = c.organisations ? static_cast<CCatalog*>(m_orgs) : m_news;
        CDlgCatalog* panel = catalog->GetDlgEdit();
        if (panel == nullptr)
            return nullptr;
        // EXPECT and not ASSERT below, since ASSERT returns without a value and this method
        // returns a pointer.
        if (c.insert)
            catalog->OnRowAdd();
        else if (c.organisations)
            EXPECT_TRUE(panel->SetInfo(m_orgs->FindById(3), false));
        else
            EXPECT_TRUE(panel->SetInfo(m_news->FindById("AP"), false));
        return panel;
    }

    CCatalogMivoOrganization* m_orgs = nullptr;
    CCatalogMivoNews* m_news = nullptr;
};
} // namespace

TEST_P(RowPanels, ChecksTheTypedFieldsInRowOrder)
{
    const RowPanelCase& c = GetParam();
    CDlgCatalog* panel = Panel(c);
    ASSERT_NE(panel, nullptr);
    for (const auto& [control, text] : c.typed)
        Type(*panel, control, text);
    // Cleared after the typing, so the log read below holds only what the check itself shows.
    win32ui::ClearMessageBoxLog();
    if (!c.refusal.empty())
        win32ui::testing::ExpectMessageBox(IDOK, "Error", c.refusal);
    const int result = panel->CheckInputFields(1);
    // A copy, so log[0] stays valid when the log is cleared further down.
    const auto log = win32ui::MessageBoxLog();
    if (c.refusal.empty())
    {
        EXPECT_EQ(result, 1);
        // The streamed text is evaluated only on failure, so log[0] is not touched when the log is
        // empty.
        EXPECT_TRUE(log.empty()) << log[0].text;
        return;
    }
    EXPECT_EQ(result, 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, c.refusal);
    // The type also carries the button bits; the mask leaves the icon.
    EXPECT_EQ(log[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(GetFocus(), GetDlgItem(panel->GetHwnd(), c.focus)) << "the field at fault has the focus";
    win32ui::ClearMessageBoxLog();
    EXPECT_EQ(panel->CheckInputFields(0), 0) << "a quiet check refuses the same";
    EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << "and shows nothing";
}

// Test names may hold only letters, digits and underscores, so the index is used: Case4 is the new
// organisation without a name. A row put in the middle of the table renumbers those after it.
INSTANTIATE_TEST_SUITE_P(NewsAndOrganisations, RowPanels, ::testing::ValuesIn(ROW_PANEL_CASES),
                         [](const ::testing::TestParamInfo<RowPanelCase>& info)
                         { return "Case" + std::to_string(info.index); });

TEST_F(RefPanels, RowPanelsShowReadAndCompareTheirRecordsFields)
{
    auto& orgs = Open<CCatalogMivoOrganization>();
    ASSERT_TRUE(refcat_test::Load(orgs, refcat_test::Rows().Row(3, 77, S("Taken"), S("Here"), S("t@example"))));
    CDlgCatalog* panel = orgs.GetDlgEdit();
    ASSERT_NE(dynamic_cast<OrganisationPanel*>(panel), nullptr);
    const Mivo::CInfoOrg stored = *orgs.FindById(3);
    ASSERT_TRUE(panel->SetInfo(&stored, false));
    EXPECT_EQ(TextOf(*panel, ORG_CODE), "77");
    EXPECT_EQ(TextOf(*panel, ORG_NAME), "Taken");
    EXPECT_EQ(TextOf(*panel, ORG_ADDRESS), "Here");
    EXPECT_EQ(TextOf(*panel, ORG_EMAIL), "t@example");
    EXPECT_EQ(SendMessageA(GetDlgItem(panel->GetHwnd(), ORG_CODE), EM_GETLIMITTEXT, 0, 0), 10);

    // Read back as typed: the code from its leading digits, every text as it is.
    Type(*panel, ORG_CODE, "12abc");
    // Blanks stay in the e-mail field, unlike the market's identifier, which loses them.
    Type(*panel, ORG_EMAIL, " spaced ");
    Mivo::CInfoOrg read(stored);
    panel->GetInfoFromFields(&read);
    EXPECT_EQ(read.OrgId, 3) << "the key is no field";
    EXPECT_EQ(read.OrgCode, 12);
    EXPECT_EQ(read.OrgName, "Taken");
    EXPECT_EQ(read.OrgElAddr, " spaced ");

    // Every field counts as a change, each on its own.
    EXPECT_FALSE(panel->IsChanged(&stored, &stored));
    // The unary plus turns each lambda into a plain function pointer. Without it the four have
    // different types and the braced list has no common element type.
    for (auto change :
         {+[](Mivo::CInfoOrg& o) { o.OrgCode = 78; }, +[](Mivo::CInfoOrg& o) { o.OrgName = "taken"; },
          +[](Mivo::CInfoOrg& o) { o.OrgJurAddr = "There"; }, +[](Mivo::CInfoOrg& o) { o.OrgElAddr = ""; }})
    {
        // A new copy on each turn, so that changes do not add up. "taken" against "Taken" shows
        // that a difference in case alone is a change.
        Mivo::CInfoOrg changed(stored);
        change(changed);
        EXPECT_TRUE(panel->IsChanged(&changed, &stored));
    }

    // No record empties every field; a new organisation shows no code.
    ASSERT_TRUE(panel->SetInfo(nullptr, false));
    for (int id : {ORG_CODE, ORG_NAME, ORG_ADDRESS, ORG_EMAIL})
    {
        EXPECT_EQ(TextOf(*panel, id), "") << id;
    }
    // Fills the fields again. After the null record they are empty already, and the checks on the
    // empty record would pass even if SetInfo did nothing.
    ASSERT_TRUE(panel->SetInfo(&stored, false));
    ASSERT_TRUE(panel->SetInfo(&orgs.EmptyRecord(), false));
    EXPECT_EQ(TextOf(*panel, ORG_CODE), "");
    EXPECT_EQ(TextOf(*panel, ORG_NAME), "");

    auto& news = Open<CCatalogMivoNews>();
    ASSERT_TRUE(refcat_test::Load(news, refcat_test::Rows().Row(S("AP"), S("Press"))));
    CDlgCatalog* agency = news.GetDlgEdit();
    ASSERT_NE(dynamic_cast<AgencyPanel*>(agency), nullptr);
    const CInfoNews ap = *news.FindById("AP");
    ASSERT_TRUE(agency->SetInfo(&ap, false));
    EXPECT_EQ(TextOf(*agency, NEWS_CODE), "AP") << "a text key shows for a stored record";
    EXPECT_EQ(TextOf(*agency, NEWS_NAME), "Press");
    CInfoNews renamed(ap);
    // As with the organisation's name, only the case differs and it still counts as a change.
    renamed.m_name = "press";
    EXPECT_TRUE(agency->IsChanged(&renamed, &ap));
    EXPECT_FALSE(agency->IsChanged(&ap, &ap));
}
