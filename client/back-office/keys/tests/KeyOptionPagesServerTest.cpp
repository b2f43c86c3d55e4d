// The key option pages, the logins' row dialog and the key panels against
// the real server: keyopts_server_test.sh starts hestor on a database of the
// throwaway cluster with users of its own and both power-of-attorney rules
// in its instance file, runs these one phase at a time
// (KEYOPTS_SERVER_PHASE) and checks PostgreSQL and the instance file between
// the phases. Elsewhere they are skipped.
#include "tests/CatalogServerSupport.h"

#include "common/catalogs/CatalogAuthorityValidity.h"
#include "keys/CatalogCryptoKeys.h"
#include "keys/CatalogRsaKey.h"
#include "keys/CatalogRsaSecurNameMivoModuleKind.h"
#include "keys/CatalogVerbaKey.h"
#include "common/keys/DlgCryptoKey.h"
#include "keys/DlgRsaKey.h"
#include "keys/DlgRsaSecurName.h"
#include "keys/DlgVerbaKey.h"
#include "keys/KeyOptionPages.h"
#include "keys/KeyPanels.h"
#include "tests/ModuleCatalogsTestSupport.h"

#include "velcore/rights/MyRolePerms.h"

#include <rowvane.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using korrin_test::PushedAlerts;
using namespace korrin::keys;

namespace
{
// The phases build on one another through the database: a login or key added in one phase is the
// row that the later edit and delete phases look up, so they cannot run alone or in another order.
class KeyOptsServer : public korrin_test::CatalogServerTest
{
protected:
    KeyOptsServer() : CatalogServerTest("KEYOPTS_SERVER_PHASE", "keyopts_server_test.sh") {}

    void SetUp() override
    {
        CatalogServerTest::SetUp();
        // A skip or a fatal failure in the base SetUp only ends that function; without this test
        // the plug-in and the panel makers would be installed for a test that does not run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The current plug-in must be read before it is replaced, because TearDown puts it back.
        m_previous = ThePlugin();
        SetThePlugin(&m_plugin);
        RegisterKeyPanels();
        RegisterOptionPages();
        MyRolePerms::Instance().RequestServer();
    }
    void TearDown() override
    {
        // The phase variable is tested and not IsSkipped, because a test that skips in its own
        // body has been through the whole SetUp and still needs it undone.
        if (!server_test::Env(m_phaseVariable).empty())
        {
            // The page windows go first, while the plug-in and the makers they came from are still
            // in place. IsWindow passes over a window that has already been destroyed.
            for (DLGSETTINGS_PARAMS& page : m_pages)
                if (page.window != nullptr && IsWindow(page.window))
                    DestroyWindow(page.window);
            // The makers are set through free functions, not held by the fixture, so they would
            // outlast it unless cleared.
            for (int dialog : {korrin::keycats::DIALOG_COMMON_CRYPTO_KEY, korrin::keycats::DIALOG_KA_KEY,
                               korrin::keycats::DIALOG_RSA_KEY, korrin::keycats::DIALOG_VERBA_KEY,
                               korrin::keycats::DIALOG_RSA_SECUR_NAME})
                korrin::keycats::SetPanelMaker(dialog, nullptr);
            korrin::SetSettingsPageMaker(nullptr);
            SetThePlugin(m_previous);
        }
        CatalogServerTest::TearDown();
        // Stands outside the branch, so the shared logins are emptied after a skipped test as
        // well.
        korrin::LoginsStorage().Reset();
    }

    // Hands the pushed replies to the plug-in until one of that function
    // came; answers whether it came.
    bool DeliverUntil(const std::string& function) { return PushedAlerts::Delivered(m_plugin, function); }
    // The text of the first box goes into the failure, so an unexpected message can be read from
    // the test's output.
    void ExpectNoBox()
    {
        EXPECT_TRUE(win32ui::MessageBoxLog().empty())
            << (win32ui::MessageBoxLog().empty() ? std::string() : win32ui::MessageBoxLog().front().text);
    }
    // The user fetched into the plug-in's user store.
    void Known(int user) { ASSERT_NE(m_plugin.FindUser(user, true), nullptr) << user; }
    static std::string Text(HWND dialog, int id)
    {
        // The zeroed buffer gives an empty string for a control that has no text; a text longer
        // than 511 characters is cut.
        char text[512] = {};
        GetDlgItemTextA(dialog, id, text, sizeof text);
        return text;
    }
    // Finds the page by a control it contains and not by its position, then fills it as the
    // settings host would. Returns null when no page has that control. m_pages keeps just the
    // latest set of pages, so one call per test lets TearDown find all the windows.
    HWND AuthorityPage()
    {
        DLGSETTINGS_PARAMS* pages = nullptr;
        unsigned count = 0;
        EXPECT_EQ(m_plugin.GetDlgSettingsParams(m_host, &pages, &count), 1);
        // Copied into the fixture because TearDown needs the window handles after this function
        // has returned.
        m_pages.assign(pages, pages + count);
        for (const DLGSETTINGS_PARAMS& page : m_pages)
            if (GetDlgItem(page.window, IDC_AUTHORITY_DATE) != nullptr)
            {
                page.fill(page.window, page.value);
                return page.window;
            }
        return nullptr;
    }
    // The stream is closed at the end of its statement, before the file is made read-only. Writing
    // the same name again could then fail, so use a different name for each file.
    std::string KeyFile(const std::string& name, const std::string& text)
    {
        const std::string path = server_test::Env("KEYOPTS_WORK") + "/" + name;
        std::ofstream(path) << text;
        // Key files are opened for reading only.
        std::filesystem::permissions(path, std::filesystem::perms::owner_read);
        return path;
    }

    CPluginMivo* m_previous = nullptr;
    std::vector<DLGSETTINGS_PARAMS> m_pages;
};
} // namespace

// The instance file holds the certificate rule at two years: the page shows
// it, an unchanged save sends nothing and the change to minus thirty days is
// written (the script then reads the instance file).
TEST_F(KeyOptsServer, ThePageWritesOnlyAChange)
{
    if (!Phase("pages-write"))
        GTEST_SKIP();
    HWND page = AuthorityPage();
    ASSERT_NE(page, nullptr) << "the administrator may read right 150";
    EXPECT_EQ(IsDlgButtonChecked(page, IDC_CERT_RULE), BST_CHECKED);
    EXPECT_EQ(Text(page, IDC_CERT_PERIOD), "2");
    EXPECT_EQ(IsDlgButtonChecked(page, IDC_CERT_IN_YEARS), BST_CHECKED);
    SaveAuthorityPage(page, 0);
    // A click makes the button notify its page as a user's click does; CheckDlgButton would change
    // the mark alone.
    SendMessageA(GetDlgItem(page, IDC_CERT_IN_DAYS), BM_CLICK, 0, 0);
    SetDlgItemTextA(page, IDC_CERT_PERIOD, "-30");
    // The check comes before the save, and it must let a negative period through.
    ASSERT_TRUE(CheckAuthorityPage(TRUE, page, 0));
    SaveAuthorityPage(page, 0);
    // The save only sends the command; the test has to hand over the reply itself before it looks
    // for message boxes.
    EXPECT_TRUE(DeliverUntil("CommandOnTable"));
    ExpectNoBox();
}

// Another client reads what the first one wrote.
TEST_F(KeyOptsServer, AnotherClientReadsTheWrittenRule)
{
    if (!Phase("pages-read"))
        GTEST_SKIP();
    CCatalogAuthorityValidity* settings = m_plugin.GetAuthorityValidityCatalog(false);
    ASSERT_NE(settings, nullptr);
    const DATE_INFO& rule = settings->GetCurrent().m_onCert;
    // The values the write phase left: the rule on, counted in days and not years, minus thirty.
    // They are compared in the catalog first and then on the page, which separates a fault in
    // reading from one in showing.
    EXPECT_EQ(rule.m_on, 1);
    EXPECT_EQ(rule.m_inYears, 0);
    EXPECT_EQ(rule.m_count, -30);
    HWND page = AuthorityPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Text(page, IDC_CERT_PERIOD), "-30");
    EXPECT_EQ(IsDlgButtonChecked(page, IDC_CERT_IN_DAYS), BST_CHECKED);
}

// A login for user 5002 through the row dialog: "Use UID" makes it "5002".
TEST_F(KeyOptsServer, ALoginIsAddedThroughTheRowDialog)
{
    if (!Phase("login-add"))
        GTEST_SKIP();
    // The user has to be in the store before the number is entered, since the dialog takes the
    // name from there.
    Known(5002);
    auto& catalog = Loaded<CCatalogRsaSecurNameMivoModuleKind>();
    auto* dialog = dynamic_cast<CDlgRsaSecurName*>(catalog.GetDlgEdit());
    ASSERT_NE(dialog, nullptr);
    catalog.OnRowAdd();
    HWND window = dialog->GetHwnd();
    SetDlgItemTextA(window, IDC_LOGIN_USER_ID, "5002");
    // Setting the text by code moves no focus, so the notification that makes the dialog look up
    // the user is sent by hand.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_LOGIN_USER_ID, EN_KILLFOCUS),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, IDC_LOGIN_USER_ID)));
    EXPECT_EQ(Text(window, IDC_LOGIN_USER_NAME), "Sidorova Anna");
    SendMessageA(GetDlgItem(window, IDC_LOGIN_USE_UID), BM_CLICK, 0, 0);
    EXPECT_EQ(Text(window, IDC_LOGIN), "5002");
    ASSERT_EQ(dialog->OnSave(), 1);
    EXPECT_TRUE(DeliverUntil("InsertIntoTable"));
    ExpectNoBox();
    // Looked up only after the insert reply was delivered.
    EXPECT_NE(CCatalogRsaSecurNameMivoModuleKind::GetLoginByIndex(5002), nullptr);
}

// The stored login changed, then a second login for the same user refused.
TEST_F(KeyOptsServer, ALoginIsChangedAndASecondOneRefused)
{
    if (!Phase("login-edit"))
        GTEST_SKIP();
    Known(5002);
    auto& catalog = Loaded<CCatalogRsaSecurNameMivoModuleKind>();
    auto* dialog = dynamic_cast<CDlgRsaSecurName*>(catalog.GetDlgEdit());
    ASSERT_NE(dialog, nullptr);
    // The table selects by the address of a row object, so the row that the login-add phase stored
    // must be found first.
    catalog.GetTable()->SetSelectedObject(CCatalogRsaSecurNameMivoModuleKind::RowOfIndex(5002), 1);
    catalog.OnRowEdit(false);
    HWND window = dialog->GetHwnd();
    // The login was stored as "5002" under "Use UID", so the box opens ticked; the click clears it
    // before a login of its own is typed.
    EXPECT_EQ(IsDlgButtonChecked(window, IDC_LOGIN_USE_UID), BST_CHECKED);
    SendMessageA(GetDlgItem(window, IDC_LOGIN_USE_UID), BM_CLICK, 0, 0);
    SetDlgItemTextA(window, IDC_LOGIN, "anna.desk");
    ASSERT_EQ(dialog->OnSave(), 1);
    EXPECT_TRUE(DeliverUntil("UpdateTable"));
    ExpectNoBox();

    // The dialog and its window are used again for the new row, so the handle taken for the edit
    // still serves.
    catalog.OnRowAdd();
    SetDlgItemTextA(window, IDC_LOGIN_USER_ID, "5002");
    SetDlgItemTextA(window, IDC_LOGIN, "again");
    // The expected answer has to be queued before OnSave, which shows the box. A return of 0 means
    // nothing was saved, so no reply is awaited.
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "\"Logins for another authorization system\"");
    EXPECT_EQ(dialog->OnSave(), 0);
}

TEST_F(KeyOptsServer, ALoginIsDeleted)
{
    if (!Phase("login-delete"))
        GTEST_SKIP();
    auto& catalog = Loaded<CCatalogRsaSecurNameMivoModuleKind>();
    catalog.GetTable()->SetSelectedObject(CCatalogRsaSecurNameMivoModuleKind::RowOfIndex(5002), 1);
    // IDYES answers the question asked before the deletion; any other answer would leave no reply
    // to wait for.
    win32ui::testing::ExpectMessageBox(IDYES, "Attention!", "in another system?");
    catalog.OnRowDelete();
    EXPECT_TRUE(DeliverUntil("DeleteFromTable"));
    EXPECT_EQ(CCatalogRsaSecurNameMivoModuleKind::GetLoginByIndex(5002), nullptr);
}

// A Verba key read from a read-only key file holding "  K1 rest".
TEST_F(KeyOptsServer, AVerbaKeyIsAddedFromAReadOnlyFile)
{
    if (!Phase("verba-add"))
        GTEST_SKIP();
    Known(5003);
    auto& catalog = Loaded<CCatalogVerbaKey>();
    auto* panel = dynamic_cast<CDlgVerbaKey*>(catalog.GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    catalog.OnRowAdd();
    SetDlgItemTextA(panel->GetHwnd(), IDC_VERBA_USER_ID, "5003");
    ASSERT_TRUE(panel->TakeKeyFile(KeyFile("orlov.key", "  K1 rest of the key\n")));
    // The identifier is the first word of the file: the leading blanks are dropped and "rest of
    // the key" is left out.
    EXPECT_EQ(Text(panel->GetHwnd(), IDC_VERBA_KEY_ID), "K1");
    ASSERT_EQ(panel->OnSave(), 1);
    EXPECT_TRUE(DeliverUntil("InsertIntoTable"));
    ExpectNoBox();
}

TEST_F(KeyOptsServer, AVerbaKeyIsRevoked)
{
    if (!Phase("verba-edit"))
        GTEST_SKIP();
    auto& catalog = Loaded<CCatalogVerbaKey>();
    // Found by user and key text together, as the verba-add phase stored it.
    const CInfoVerbaKey* key = catalog.FindByKeyText(5003, "K1");
    ASSERT_NE(key, nullptr);
    catalog.GetTable()->SetSelectedObject(key, 1);
    catalog.OnRowEdit(false);
    auto* panel = dynamic_cast<CDlgVerbaKey*>(catalog.GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    // Setting the mark without a click is enough here, as it only has to be in place when OnSave
    // reads the fields.
    CheckDlgButton(panel->GetHwnd(), IDC_VERBA_REVOKED, BST_CHECKED);
    ASSERT_EQ(panel->OnSave(), 1);
    EXPECT_TRUE(DeliverUntil("UpdateTable"));
    ExpectNoBox();
}

TEST_F(KeyOptsServer, AVerbaKeyIsDeleted)
{
    if (!Phase("verba-delete"))
        GTEST_SKIP();
    auto& catalog = Loaded<CCatalogVerbaKey>();
    const CInfoVerbaKey* key = catalog.FindByKeyText(5003, "K1");
    ASSERT_NE(key, nullptr);
    catalog.GetTable()->SetSelectedObject(key, 1);
    win32ui::testing::ExpectMessageBox(IDYES, "Attention!");
    catalog.OnRowDelete();
    EXPECT_TRUE(DeliverUntil("DeleteFromTable"));
    // The key is searched for again instead of reading through the earlier pointer, which may no
    // longer be valid once the row is deleted.
    EXPECT_EQ(catalog.FindByKeyText(5003, "K1"), nullptr);
}

// A KA key typed into its panel lands in dbo.CRYPTO_PRO_KEY with the hash the
// panel made.
TEST_F(KeyOptsServer, AKaKeyIsAddedThroughItsPanel)
{
    if (!Phase("ka-add"))
        GTEST_SKIP();
    Known(5004);
    auto& catalog = Loaded<CCatalogCryptoKeysKA>();
    auto* panel = dynamic_cast<CDlgCryptoKeyKA*>(catalog.GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    catalog.OnRowAdd();
    HWND window = panel->GetHwnd();
    SetDlgItemTextA(window, IDC_KEY_USER_ID, "5004");
    // Fills the name and organisation directly, in place of the focus change that would follow a
    // typed number.
    FillUserFieldsFromId(window, IDC_KEY_USER_ID, IDC_KEY_FULL_NAME, IDC_KEY_ORG_ID, IDC_KEY_ORG_NAME);
    SetDlgItemTextA(window, IDC_KEY_OWNER, "EF");
    SetDlgItemTextA(window, IDC_KEY_NUMBER, "007");
    SetDlgItemTextA(window, IDC_KEY_AUTHORITY, "77");
    CheckDlgButton(window, IDC_KEY_SIGN, BST_CHECKED);
    ASSERT_EQ(panel->OnSave(), 1);
    EXPECT_TRUE(DeliverUntil("InsertIntoTable"));
    ExpectNoBox();
    // Rebuilds the record from the values typed above, the owner as subject and the authority as
    // issuer, and hashes it. The sign mark ticked in the panel is not set on this record, so the
    // hashes agree only if that mark has no part in them.
    CInfoCryptoKey expected(5004);
    expected.m_cryptoType = CRYPTO_TYPE_KA;
    expected.m_subject = "EF";
    expected.m_number = "007";
    expected.m_issuer = "77";
    std::string error;
    const std::string hash = MakeHashSumm(&expected, &error);
    EXPECT_NE(catalog.FindByHashSum(5004, hash), nullptr) << "the key under the panel's hash " << hash;
    // Left in the work folder, where the hash outlives the test process.
    std::ofstream(server_test::Env("KEYOPTS_WORK") + "/ka.hash") << hash;
}

TEST_F(KeyOptsServer, AKaKeyIsMadeAnEncryptionKey)
{
    if (!Phase("ka-edit"))
        GTEST_SKIP();
    auto& catalog = Loaded<CCatalogCryptoKeysKA>();
    // Exactly one key is expected, which also makes it valid to dereference begin() below.
    ASSERT_EQ(catalog.GetKeys().size(), 1u);
    // Dereferencing the iterator and taking the address gives the stored object itself; the table
    // needs that and not a copy.
    const CInfoCryptoKey* key = &*catalog.GetKeys().begin();
    catalog.GetTable()->SetSelectedObject(key, 1);
    catalog.OnRowEdit(false);
    auto* panel = dynamic_cast<CDlgCryptoKeyKA*>(catalog.GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    CheckDlgButton(panel->GetHwnd(), IDC_KEY_ENCRYPT, BST_CHECKED);
    ASSERT_EQ(panel->OnSave(), 1);
    EXPECT_TRUE(DeliverUntil("UpdateTable"));
    ExpectNoBox();
}

TEST_F(KeyOptsServer, AKaKeyIsDeleted)
{
    if (!Phase("ka-delete"))
        GTEST_SKIP();
    auto& catalog = Loaded<CCatalogCryptoKeysKA>();
    ASSERT_EQ(catalog.GetKeys().size(), 1u);
    catalog.GetTable()->SetSelectedObject(&*catalog.GetKeys().begin(), 1);
    win32ui::testing::ExpectMessageBox(IDYES, "Attention!");
    catalog.OnRowDelete();
    EXPECT_TRUE(DeliverUntil("DeleteFromTable"));
    // Since the catalog held one key before, an empty one means that this key was removed.
    EXPECT_TRUE(catalog.GetKeys().empty());
}

// A product key chosen from a read-only key file.
TEST_F(KeyOptsServer, AProductKeyIsAddedFromAKeyFile)
{
    if (!Phase("rsa-add"))
        GTEST_SKIP();
    Known(5005);
    auto& catalog = Loaded<CCatalogRsaKey>();
    auto* panel = dynamic_cast<CDlgRsaKey*>(catalog.GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    catalog.OnRowAdd();
    HWND window = panel->GetHwnd();
    SetDlgItemTextA(window, IDC_RSA_USER_ID, "5005");
    ASSERT_TRUE(panel->TakeKeyFile(KeyFile("pavel.txk", "[Key A]\nKEYID=PK-OPTS\nBITS=128\nKEY=XYZ\nTIME=0\n")));
    HWND list = GetDlgItem(window, IDC_RSA_LIST);
    // A new key has no entry selected until a row is chosen; the index is that of the first row
    // below the fixed ones.
    SetSelection(list, GetNFixedRows(list), FALSE);
    ASSERT_NE(panel->SelectedEntry(), nullptr);
    ASSERT_EQ(panel->OnSave(), 1);
    EXPECT_TRUE(DeliverUntil("InsertIntoTable"));
    ExpectNoBox();
    // PK-OPTS is the KEYID from the file, and the later phases find the key by it.
    EXPECT_NE(catalog.FindByKeyId("PK-OPTS"), nullptr);
}

TEST_F(KeyOptsServer, AProductKeyIsRevoked)
{
    if (!Phase("rsa-edit"))
        GTEST_SKIP();
    auto& catalog = Loaded<CCatalogRsaKey>();
    const CInfoRsaKey* key = catalog.FindByKeyId("PK-OPTS");
    ASSERT_NE(key, nullptr);
    catalog.GetTable()->SetSelectedObject(key, 1);
    catalog.OnRowEdit(false);
    auto* panel = dynamic_cast<CDlgRsaKey*>(catalog.GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    // No file is taken and no row is chosen here, yet the save needs an entry, so the stored key
    // has to supply it.
    ASSERT_NE(panel->SelectedEntry(), nullptr) << "a stored key is its own entry";
    CheckDlgButton(panel->GetHwnd(), IDC_RSA_REVOKED, BST_CHECKED);
    ASSERT_EQ(panel->OnSave(), 1);
    EXPECT_TRUE(DeliverUntil("UpdateTable"));
    ExpectNoBox();
}

TEST_F(KeyOptsServer, AProductKeyIsDeleted)
{
    if (!Phase("rsa-delete"))
        GTEST_SKIP();
    auto& catalog = Loaded<CCatalogRsaKey>();
    const CInfoRsaKey* key = catalog.FindByKeyId("PK-OPTS");
    ASSERT_NE(key, nullptr);
    catalog.GetTable()->SetSelectedObject(key, 1);
    win32ui::testing::ExpectMessageBox(IDYES, "Attention!");
    catalog.OnRowDelete();
    EXPECT_TRUE(DeliverUntil("DeleteFromTable"));
    // A new search by identifier, because the pointer found earlier belongs to the row that was
    // deleted.
    EXPECT_EQ(catalog.FindByKeyId("PK-OPTS"), nullptr);
}
