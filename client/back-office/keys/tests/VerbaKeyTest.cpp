// The Verba key panel (dialog 219) on the window model: a read-only key file
// giving its first word as the key identifier of the user typed, the save
// check naming the field that is missing, and the record read back.
#include "tests/KeyPanelsTestSupport.h"

#include "keys/DlgVerbaKey.h"
#include "common/keys/KeyPanelChecks.h"

#include "velcore/requests/RequestInfo.h"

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

class VerbaKeyPanel : public key_panels_test::KeyPanelTest<CDlgVerbaKey, CInfoVerbaKey>
{
protected:
    VerbaKeyPanel() : KeyPanelTest("verba") {}

    Mivo::CInfoUser User() const override
    {
        Mivo::CInfoUser user = key_panels_test::Ivanov();
        // The number has no field that the tests type into, so finding 7 in the record later shows
        // that it came from the user.
        user.Person.OrgCode = 7;
        return user;
    }
    HWND Open(const CInfoVerbaKey& record)
    {
        return Show(new CDlgVerbaKey(nullptr, &m_request, m_plugin.GetPluginGlobalInfo()), record);
    }
    std::string ReadOnlyFile(const std::string& text)
    {
        const std::string path = (m_folder / "user.key").string();
        // The stream is a temporary and is closed at the end of this statement, so the text is on
        // file before the permissions change. Replacing them leaves only the owner's right to
        // read, and a second call within one test would therefore find the file not writable.
        std::ofstream(path, std::ios::binary) << text;
        std::filesystem::permissions(path, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
        return path;
    }
};

TEST_F(VerbaKeyPanel, AReadOnlyKeyFileGivesTheKeyOfTheUserTyped)
{
    HWND d = Open(CInfoVerbaKey(kNewKeyUserId));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, IDC_VERBA_USER_ID), "");
    // Setting the text is enough for the panel to look up the user; the name is there without any
    // further step.
    SetDlgItemTextA(d, IDC_VERBA_USER_ID, "600");
    EXPECT_EQ(Text(d, IDC_VERBA_FULL_NAME), "Ivanov");

    // Leading blanks are skipped and the word ends at the next one, so "  K1 rest" gives "K1".
    ASSERT_TRUE(m_panel->TakeKeyFile(ReadOnlyFile("  K1 rest\n")));
    EXPECT_EQ(Text(d, IDC_VERBA_KEY_ID), "K1");
    EXPECT_EQ(m_panel->CheckInputFields(1), 1);

    // The fields are read into a copy, which leaves the request's own record as it was.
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
    // The argument 0 gives the same refusal without a box, so no answer is queued for it.
    EXPECT_EQ(m_panel->CheckInputFields(0), 0);
    // An empty key file: the key identifier, shown even without messages.
    ASSERT_TRUE(m_panel->TakeKeyFile(ReadOnlyFile(" \n")));
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "\"Key identifier\"");
    EXPECT_EQ(m_panel->CheckInputFields(0), 0);
    // Nothing left over means that each of the three expected boxes was shown.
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
    // The user of a stored key is fixed: the number can be read but not typed over, and the button
    // for choosing another is disabled.
    EXPECT_NE(GetWindowLongA(GetDlgItem(d, IDC_VERBA_USER_ID), GWL_STYLE) & ES_READONLY, 0);
    // The stored identifier satisfies the check, with no key file taken.
    EXPECT_EQ(m_panel->CheckInputFields(1), 1);
}

TEST_F(VerbaKeyPanel, WithoutARecordNoKeyFileIsTaken)
{
    // The panel is created directly and not through Open, which would supply a record. The file
    // itself is a good one, so the refusal is due to the absent record.
    m_panel = new CDlgVerbaKey(nullptr, &m_request, m_plugin.GetPluginGlobalInfo());
    ASSERT_NE(m_panel->CreateDlg(m_host, SW_SHOW), nullptr);
    EXPECT_FALSE(m_panel->TakeKeyFile(ReadOnlyFile("K1")));
}
} // namespace
