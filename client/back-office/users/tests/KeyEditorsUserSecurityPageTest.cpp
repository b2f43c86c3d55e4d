// The user card's Security page with the plug-in's own dialog set: its key
// buttons open the key editors over the card's keys (read-only for an
// administrator without the rights), the provider combo follows the
// provider switches, and application 1 of a server-management administrator
// keeps the platform's own two-factor method.
#include "tests/RefCatTestSupport.h"
#include "users/SecurityDialogs.h"
#include "tests/SecurityPageTestSupport.h"

#include "common/catalogs/CatalogVENDLE.h"
#include "users/DlgEditUserKeys.h"
#include "users/DlgEditUserKeysRsa.h"

#include <rowvane.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace korrin::card;
using namespace korrin::keys;
using win32ui::testing::EndWith;
using win32ui::testing::FindControl;
using win32ui::testing::RunModal;

namespace
{
class KeyEditorsUserPage : public security_test::OfflineCard<korrin_test::KorrinModelTest>
{
protected:
    void SetUp() override { OpenSecurityPage(nullptr); }
    void TearDown() override
    {
        CloseCard();
        KorrinModelTest::TearDown();
    }

    // The texts of a list's first column below its title row.
    static std::vector<std::string> FirstColumn(HWND list)
    {
        std::vector<std::string> texts;
        for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
        {
            char text[128] = {};
            GetCellText(list, row, 0, text, sizeof text);
            texts.push_back(text);
        }
        return texts;
    }

    // What a key editor opened from the page shows: its caption, the first
    // column of its list and whether its OK button is on.
    struct EditorSeen
    {
        std::string caption;
        std::vector<std::string> rows;
        bool ok = true;
    };
    static win32ui::testing::Step See(EditorSeen& seen, int list)
    {
        return [&seen, list](HWND editor)
        {
            char text[128] = {};
            GetWindowTextA(editor, text, sizeof text);
            seen.caption = text;
            seen.rows = FirstColumn(FindControl(editor, list));
            seen.ok = IsWindowEnabled(FindControl(editor, IDOK)) != FALSE;
        };
    }
    // The page's key button clicked, then the steps in the editor it opens.
    void OpenEditor(int button, std::vector<win32ui::testing::Step> steps)
    {
        RunModal(
            [&]
            {
                Click(button);
                return 0;
            },
            std::move(steps));
    }

    std::vector<int> ProviderItems()
    {
        HWND box = GetDlgItem(Page(), IDC_PROVIDER);
        SendMessageA(box, CB_RESETCONTENT, 0, 0);
        card->SecurityPage().FillProviderCombo();
        return ComboData(IDC_PROVIDER);
    }

    // User 42 administers one access server (or no server at all).
    void MakeServerAdministrator(int perms)
    {
        CCatalogVENDLE* vendle = plugin->GetVendleCatalog();
        ASSERT_NE(vendle, nullptr);
        refcat_test::Rows rows;
        rows.Row(5, std::string(), std::string(), std::string("S5"), 1, 42, std::string(), std::string(),
                 std::string("Petrov"), 2, std::string("North Broker"), perms, static_cast<short>(0));
        ASSERT_TRUE(refcat_test::Load(*vendle, rows));
    }

    void SelectApplication(int application)
    {
        HWND apps = GetDlgItem(Page(), IDC_2FA_APPS);
        EnableWindow(apps, TRUE);
        ASSERT_TRUE(SetSelectionWithData(apps, application, FALSE));
        win32ui::testing::PumpMessages();
    }

    bool PageEnabled(int id) { return IsWindowEnabled(GetDlgItem(Page(), id)) != FALSE; }
};

TEST_F(KeyEditorsUserPage, TheSignatureKeysButtonOpensTheCertificateEditorOverTheCardsKeys)
{
    EditorSeen seen;
    // Without the rights to edit 101 and the provider's keys the editor
    // only shows them, a click on "revoked" too.
    OpenEditor(IDC_EDIT_SIGNATURE_KEYS,
               {See(seen, IDC_USER_KEYS_LIST), win32ui::testing::ClickControl(IDC_USER_KEYS_REVOKED),
                [&](HWND editor) { seen.ok = seen.ok || IsWindowEnabled(FindControl(editor, IDOK)) != FALSE; },
                EndWith(IDCANCEL)});
    EXPECT_EQ(seen.caption, "Electronic signature keys");
    EXPECT_EQ(seen.rows, (std::vector<std::string>{"0A1B"}));
    EXPECT_FALSE(seen.ok);
    // Cancel leaves the card's keys as loaded.
    ASSERT_EQ(card->CryptoKeys(2).size(), 1u);
    EXPECT_EQ(card->CryptoKeys(2).begin()->second.m_disabled, "n");
    EXPECT_FALSE(card->IsChanged(nullptr, nullptr));
}

TEST_F(KeyEditorsUserPage, TheProductKeysButtonOpensTheProductKeyEditor)
{
    EditorSeen seen;
    OpenEditor(IDC_EDIT_RSA_KEYS, {See(seen, IDC_RSA_KEYS_LIST), EndWith(IDCANCEL)});
    EXPECT_EQ(seen.caption, "MIVO keys");
    EXPECT_EQ(seen.rows, (std::vector<std::string>{"K1", "K2"}));
    EXPECT_FALSE(seen.ok);
    EXPECT_EQ(card->RsaKeys().size(), 2u);
}

TEST_F(KeyEditorsUserPage, CspSspiIsOfferedOnlyWhenSwitchedOn)
{
    struct Case
    {
        const char* settings;
        bool offered;
    };
    const Case cases[] = {
        {"[MIVO]\nCSP SSPI=0\n", false},
        {"[MIVO]\nCSP SSPI=1\n", true},
    };
    for (const Case& c : cases)
    {
        const std::string file = win32ui::testing::TestFolder() + "/switches.ini";
        std::ofstream(file, std::ios::trunc) << c.settings;
        plugin->LoadProviderSwitches(file);
        const std::vector<int> items = ProviderItems();
        EXPECT_EQ(std::count(items.begin(), items.end(), 7), c.offered ? 1 : 0) << c.settings;
        // The user's own CryptoPro stays whatever the switch of another says.
        EXPECT_EQ(std::count(items.begin(), items.end(), 2), 1) << c.settings;
    }
}

TEST_F(KeyEditorsUserPage, ApplicationOneOfAServerAdministratorKeepsThePlatformsMethod)
{
    struct Case
    {
        int perms; // of user 42 on server 5; bit 2: administration
        int application;
        int typeAfterSwitchingOn;
        bool typeOpenAfterIndividual;
    };
    const Case cases[] = {
        {2, 1, TFA_MIVO, false}, // the server administrator's trading terminal
        {1, 1, -1, true},        // a server user without administration
        {2, 3, -1, true},        // another application of the administrator
    };
    for (const Case& c : cases)
    {
        CloseCard();
        OpenCard(Petrov());
        ASSERT_FALSE(HasFatalFailure());
        MakeServerAdministrator(c.perms);
        FeedSecurityTables();
        card->SelectPage(PAGE_SECURITY);
        SelectApplication(c.application);
        ASSERT_EQ(card->SecurityPage().SelectedApplication(), c.application);

        CheckDlgButton(Page(), IDC_USE_2FA, BST_CHECKED);
        Click(IDC_USE_2FA);
        ASSERT_NE(card->SecurityPage().TwoFactor().App(c.application), nullptr);
        EXPECT_EQ(card->SecurityPage().TwoFactor().App(c.application)->Provider.AuthId, c.typeAfterSwitchingOn)
            << c.perms << " " << c.application;

        if (c.typeOpenAfterIndividual)
        {
            CheckDlgButton(Page(), IDC_2FA_INDIVIDUAL, BST_CHECKED);
            Click(IDC_2FA_INDIVIDUAL);
        }
        EXPECT_EQ(PageEnabled(IDC_2FA_TYPE), c.typeOpenAfterIndividual) << c.perms << " " << c.application;
        if (!c.typeOpenAfterIndividual)
        {
            // Neither the method nor the scenario can be changed.
            EXPECT_FALSE(PageEnabled(IDC_2FA_SCENARIO));
            EXPECT_FALSE(PageEnabled(IDC_2FA_INDIVIDUAL));
        }
    }
}
} // namespace
