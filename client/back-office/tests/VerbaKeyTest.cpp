// The Verba key panel (dialog 219) on the window model: a read-only key file
// giving its first word as the key identifier of the user typed, the save
// check naming the field that is missing, and the record read back.
#include "CatalogTemplateTestSupport.h"
#include "KorrinTestSupport.h"

#include "CatalogMivoUsers.h"
#include "DlgVerbaKey.h"
#include "KeyPanelChecks.h"

#include "velcore/RequestInfo.h"

#include <win32ui/Presenter.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
using namespace korrin::keys;

// Drives a CDlgVerbaKey through its control texts and through the record behind it. VerbaRequest
// holds that record by value and is given to the panel when it is constructed; Open creates the
// window first, then stores the record and fills the fields from the request's copy. Before a
// panel exists, the fixture puts user 600 into the plug-in's users catalog, so a typed 600 can be
// turned into a surname and an organization code. The tests then compare texts, check results and
// expected message boxes.
class VerbaRequest : public CRequestInfoCommon
{
public:
    VerbaRequest() : CRequestInfoCommon(static_cast<_CATALOG_TYPE>(18), "", "", "VERBA_KEY", nullptr) {}
    // Null means that no record is set. Otherwise the pointer leads into this request, so a later
    // SetData changes what it shows.
    void* GetData() const override { return m_has ? const_cast<CInfoVerbaKey*>(&m_key) : nullptr; }
    bool SetData(const void* record) override
    {
        // A null record only drops the flag: m_key keeps its old contents, which GetData no longer
        // hands out.
        m_has = record != nullptr;
        if (m_has)
            m_key = *static_cast<const CInfoVerbaKey*>(record);
        return true;
    }
    IRequestInfo* CreateCopy() const override { return new VerbaRequest(*this); }

private:
    CInfoVerbaKey m_key;
    bool m_has = false;
};

class ConnectedMivo : public korrin_test::TestMivo
{
public:
    void SetConnected(bool connected) { m_connected = connected ? 1 : 0; }
};

class VerbaKeyPanel : public korrin_test::KorrinModelTest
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
        m_plugin.SetConnected(true);
        // Kept for TearDown to put back, since m_plugin dies with the fixture and must not stay
        // the current plug-in.
        m_previous = ThePlugin();
        SetThePlugin(&m_plugin);
        CCatalogMivoUsers* users = m_plugin.GetUsersCatalog(1);
        ASSERT_NE(users, nullptr);
        Mivo::CInfoUser user(600);
        std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "Ivanov");
        user.Person.OrgCode = 7;
        users->Store().Put(600, -1, user);
        // Marks the catalog as loaded although its one user was put in by hand.
        users->SetDataLoaded(true);
        m_folder = korrin_test::TestFolder("verba");
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        // Null when a test stopped before making a panel. The panel goes before the host window it
        // was created in.
        if (m_panel)
        {
            m_panel->DestroyWindow();
            delete m_panel;
        }
        SetThePlugin(m_previous);
        DestroyWindow(m_host);
        std::filesystem::remove_all(m_folder);
        KorrinModelTest::TearDown();
    }
    // Call once per test: m_panel remembers one panel, and TearDown deletes that one.
    HWND Open(const CInfoVerbaKey& record)
    {
        m_panel = new CDlgVerbaKey(nullptr, &m_request, m_plugin.GetPluginGlobalInfo());
        HWND window = m_panel->CreateDlg(m_host, SW_SHOW);
        m_request.SetData(&record);
        m_panel->FillFieldsByInfo(m_request.GetData());
        return window;
    }
    std::string ReadOnlyFile(const std::string& text)
    {
        const std::string path = (m_folder / "user.key").string();
        // The temporary stream closes at the end of this statement, so the text is written before
        // the permissions drop to owner read. The name is fixed, so a second call in a test would
        // meet a read-only file.
        std::ofstream(path, std::ios::binary) << text;
        std::filesystem::permissions(path, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
        return path;
    }
    static std::string Text(HWND dialog, int id)
    {
        char text[256] = {};
        GetDlgItemTextA(dialog, id, text, sizeof text);
        return text;
    }

    ConnectedMivo m_plugin;
    CPluginMivo* m_previous = nullptr;
    HWND m_host = nullptr;
    VerbaRequest m_request;
    CDlgVerbaKey* m_panel = nullptr;
    std::filesystem::path m_folder;
};

TEST_F(VerbaKeyPanel, AReadOnlyKeyFileGivesTheKeyOfTheUserTyped)
{
    HWND d = Open(CInfoVerbaKey(kNewKeyUserId));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, IDC_VERBA_USER_ID), "");
    SetDlgItemTextA(d, IDC_VERBA_USER_ID, "600");
    EXPECT_EQ(Text(d, IDC_VERBA_FULL_NAME), "Ivanov");

    // The two leading blanks are skipped and the identifier ends at the next blank, leaving "K1".
    ASSERT_TRUE(m_panel->TakeKeyFile(ReadOnlyFile("  K1 rest\n")));
    EXPECT_EQ(Text(d, IDC_VERBA_KEY_ID), "K1");
    EXPECT_EQ(m_panel->CheckInputFields(1), 1);

    // Starts as a copy of the request's record; the organization code 7 expected below is the one
    // SetUp gave user 600.
    CInfoVerbaKey read = *static_cast<const CInfoVerbaKey*>(m_request.GetData());
    m_panel->GetInfoFromFields(&read);
    EXPECT_EQ(read.m_userId, 600);
    EXPECT_EQ(read.m_verbaKeyId, "K1");
    EXPECT_EQ(read.m_orgCode, 7);
    EXPECT_EQ(read.m_disabled, "n");
}

TEST_F(VerbaKeyPanel, TheSaveCheckNamesWhatIsMissing)
{
    HWND d = Open(CInfoVerbaKey(kNewKeyUserId));
    ASSERT_NE(d, nullptr);
    // No user yet.
    win32ui::testing::ExpectMessageBox(IDOK, "Error",
                                       "Value of field \"User\" is not defined or equal space symbol(s).");
    EXPECT_EQ(m_panel->CheckInputFields(1), 0);
    // A user, no key chosen: the "Available keys" group.
    SetDlgItemTextA(d, IDC_VERBA_USER_ID, "600");
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "\"Available keys\"");
    EXPECT_EQ(m_panel->CheckInputFields(1), 0);
    // No box is queued for this call: with 0 the missing key still fails the check, but silently.
    EXPECT_EQ(m_panel->CheckInputFields(0), 0);
    // An empty key file: the key identifier, shown even without messages.
    ASSERT_TRUE(m_panel->TakeKeyFile(ReadOnlyFile(" \n")));
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "\"Key identifier\"");
    EXPECT_EQ(m_panel->CheckInputFields(0), 0);
    // Zero left means that the three boxes queued above were all shown.
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}

TEST_F(VerbaKeyPanel, AStoredKeyIsListedAndKeepsItsUser)
{
    CInfoVerbaKey stored(600);
    stored.m_verbaKeyId = "K9";
    stored.m_disabled = "y";
    HWND d = Open(stored);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, IDC_VERBA_USER_ID), "600");
    EXPECT_EQ(Text(d, IDC_VERBA_KEY_ID), "K9");
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_VERBA_REVOKED), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_VERBA_USER_PICK)));
    EXPECT_NE(GetWindowLongA(GetDlgItem(d, IDC_VERBA_USER_ID), GWL_STYLE) & ES_READONLY, 0);
    // Passes without a key file, as the stored identifier K9 is enough.
    EXPECT_EQ(m_panel->CheckInputFields(1), 1);
}

TEST_F(VerbaKeyPanel, WithoutARecordNoKeyFileIsTaken)
{
    // Built without Open, so the request still has no record and GetData gives null.
    m_panel = new CDlgVerbaKey(nullptr, &m_request, m_plugin.GetPluginGlobalInfo());
    ASSERT_NE(m_panel->CreateDlg(m_host, SW_SHOW), nullptr);
    EXPECT_FALSE(m_panel->TakeKeyFile(ReadOnlyFile("K1")));
}
} // namespace
