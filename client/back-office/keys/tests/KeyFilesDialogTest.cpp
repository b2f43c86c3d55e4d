// The product key panel (dialog 152) on the window model with real key
// files: the file's public keys listed after the key shown, a file's key
// whose identifier the server holds refused, the bit bound, and the record
// read back. The catalog is stood in by the identifiers it says the server
// holds.
#include "tests/KeyPanelsTestSupport.h"

#include "kit/CatalogTemplate.h"
#include "keys/DlgRsaKey.h"
#include "keys/DlgVerbaKey.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/requests/RequestInfo.h"

#include <win32ui/Presenter.h>
#include <win32ui/SystemSettings.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace
{
using namespace korrin::keys;

// The base receives the address of m_empty before that member is constructed, so the base
// constructor may keep the pointer but must not read through it.
class RsaCatalog : public CListlessCatalog<19>, public IRsaKeyCatalog
{
public:
    explicit RsaCatalog(CGlobalInfo* info) : CListlessCatalog<19>(info, &m_empty, "RSA_KEY", false, nullptr) {}
    bool HasRsaKeyId(const std::string& keyId) const override { return onServer.count(keyId) != 0; }
    // Accepts a table reply without reading it, so the identifiers change only when a test changes
    // them.
    bool OnGetTableReply(const IRequestInfo*, CAlert&, int) override { return true; }
    // Public so that a test can alter what the server holds while the panel is open.
    std::set<std::string> onServer{"taken"};

private:
    CInfoRsaKey m_empty;
};

class KeyFilesPanel : public key_panels_test::KeyPanelTest<CDlgRsaKey, CInfoRsaKey>
{
protected:
    KeyFilesPanel() : KeyPanelTest("rsakeys") {}

    // Person 900 is set here so that a test can recognise it in the record read back from the
    // panel.
    Mivo::CInfoUser User() const override
    {
        Mivo::CInfoUser user = key_panels_test::Ivanov();
        user.Person.PersonId = 900;
        return user;
    }
    void SetUp() override
    {
        KeyPanelTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it must be tested
        // here before the plug-in is used.
        if (HasFatalFailure())
            return;
        m_catalog = std::make_unique<RsaCatalog>(m_plugin.GetPluginGlobalInfo());
    }
    void TearDown() override
    {
        // The panel was given a plain pointer to the catalog, so it has to be closed before the
        // catalog is destroyed.
        ClosePanel();
        m_catalog.reset();
        KeyPanelTest::TearDown();
    }
    HWND Open(const CInfoRsaKey& record)
    {
        return Show(new CDlgRsaKey(m_catalog.get(), &m_request, m_plugin.GetPluginGlobalInfo()), record);
    }
    // Each call overwrites the same keys.txk, so an earlier file is gone after the next call.
    // Binary mode keeps the line ends as written, and the temporary stream is closed at the end of
    // its statement, so the text is on disk before the path is returned.
    std::string File(const std::string& text)
    {
        const std::string path = (m_folder / "keys.txk").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    std::unique_ptr<RsaCatalog> m_catalog;
};

TEST_F(KeyFilesPanel, AFileKeyTheServerHoldsIsRefused)
{
    CInfoRsaKey fresh(kNewRsaKeyNumber);
    HWND d = Open(fresh);
    ASSERT_NE(d, nullptr);
    SetDlgItemTextA(d, IDC_RSA_USER_ID, "600");
    ASSERT_TRUE(m_panel->TakeKeyFile(File("[Key A]\nKEYID=taken\nBITS=128\nKEY=XYZ\n")));
    // A new key's list starts without a selection.
    EXPECT_EQ(m_panel->SelectedEntry(), nullptr);
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "\"Available keys\" is not selected.");
    EXPECT_EQ(m_panel->CheckInputFields(1), 0);

    HWND list = GetDlgItem(d, IDC_RSA_LIST);
    // Fixed rows come first in the table, so their count is the index of the first key row.
    SetSelection(list, GetNFixedRows(list), FALSE);
    ASSERT_NE(m_panel->SelectedEntry(), nullptr);
    EXPECT_EQ(Text(d, IDC_RSA_KEY_ID), "taken");
    win32ui::testing::ExpectMessageBox(IDOK, "Error",
                                       "Value of field \"Available keys\" is incorrect.\nThe dublicate of this key "
                                       "is found");
    EXPECT_EQ(m_panel->CheckInputFields(1), 0);

    // Nothing but the server's set changes here, so the same selection now passing shows that the
    // identifier alone caused the refusal.
    m_catalog->onServer.clear();
    EXPECT_EQ(m_panel->CheckInputFields(1), 1);
    CInfoRsaKey read = fresh;
    m_panel->GetInfoFromFields(&read);
    EXPECT_EQ(read.m_userId, 600);
    // The person was typed nowhere: 900 comes from the user record behind number 600.
    EXPECT_EQ(read.m_personId, 900);
    EXPECT_EQ(read.m_rsaKeyId, "taken");
    EXPECT_EQ(read.m_rsaKey, "XYZ");
    EXPECT_EQ(read.m_keyBits, 128);
    EXPECT_EQ(read.m_keyDisabled, "n");
}

TEST_F(KeyFilesPanel, AStoredKeyIsListedLastAfterTheFilesKeys)
{
    CInfoRsaKey stored(17);
    stored.m_userId = 600;
    stored.m_personId = 900;
    stored.m_rsaKeyId = "own";
    stored.m_keyBits = 128;
    std::snprintf(stored.m_person.LastName, sizeof stored.m_person.LastName, "Ivanov");
    HWND d = Open(stored);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, IDC_RSA_KEY_ID), "own");
    // A stored key keeps its user and its entry: the number is read-only and the select button
    // disabled. An owner can be picked only through the owner change, which is not ticked yet.
    EXPECT_NE(GetWindowLongA(GetDlgItem(d, IDC_RSA_USER_ID), GWL_STYLE) & ES_READONLY, 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_RSA_SELECT)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_RSA_CHANGE_OWNER)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_RSA_NEW_OWNER_PICK)));

    ASSERT_TRUE(m_panel->TakeKeyFile(File("[F1]\nKEYID=f1\nBITS=64\nKEY=A\n[F2]\nKEYID=f2\nBITS=64\nKEY=B\n")));
    HWND list = GetDlgItem(d, IDC_RSA_LIST);
    // Two keys from the file and the stored one make three rows.
    EXPECT_EQ(GetNRows(list) - GetNFixedRows(list), 3);
    const RsaKeyEntry* selected = m_panel->SelectedEntry();
    ASSERT_NE(selected, nullptr);
    // Taking a file must not move the selection off the stored key, or a save would act on a key
    // from the file.
    EXPECT_EQ(selected->key.m_rsaKeyId, "own");
    EXPECT_EQ(selected->name, "Ivanov");
    EXPECT_EQ(m_panel->CheckInputFields(1), 1);

    // A file with an empty section leaves the list as it was and says which
    // file and line.
    const std::string refused = File("[F3]\nKEYID=f3\nBITS=64\nKEY=C\n\n[Empty]\n");
    win32ui::testing::ExpectMessageBox(
        IDOK, "Error", "The key file \"" + refused + "\" cannot be read: the key that begins on line 6 has no values.");
    EXPECT_FALSE(m_panel->TakeKeyFile(refused));
    // F3 itself is well formed, yet the count stays at 3 and not 4: a file is taken whole or not
    // at all.
    EXPECT_EQ(GetNRows(list) - GetNFixedRows(list), 3);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}

TEST_F(KeyFilesPanel, AKeyAboveTheBoundShowsTheBitBox)
{
    HWND d = Open(CInfoRsaKey(kNewRsaKeyNumber));
    ASSERT_NE(d, nullptr);
    SetDlgItemTextA(d, IDC_RSA_USER_ID, "600");
    // Reading the file accepts 257 bits; the bound is applied when the fields are checked.
    ASSERT_TRUE(m_panel->TakeKeyFile(File("[Big]\nKEYID=big\nBITS=257\nKEY=XYZ\n")));
    HWND list = GetDlgItem(d, IDC_RSA_LIST);
    SetSelection(list, GetNFixedRows(list), FALSE);
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Length of Mivo keys more than 256 bits is not supported!");
    // The argument 0 asks for a check without messages, and the bit box must appear all the same.
    EXPECT_EQ(m_panel->CheckInputFields(0), 0);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}

TEST_F(KeyFilesPanel, CreatedIsShownInLocalTime)
{
    FILETIME epoch{};
    ASSERT_TRUE(UnixSecondsToFileTime(0, epoch));
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = 0;
    win32ui::SetLocalTimeZone(zone);
    const std::string utc = CreatedText(epoch);
    // Windows defines UTC as local time plus Bias in minutes, so local time is 00:00 + 180 minutes
    // = 03:00.
    zone.Bias = -180; // three hours east of UTC
    win32ui::SetLocalTimeZone(zone);
    const std::string east = CreatedText(epoch);
    // The zone is put back before the expectations, and the only assertion that can leave the test
    // early stands before the zone is first set.
    win32ui::ResetLocalTimeZone();
    EXPECT_NE(utc.find("00:00:00"), std::string::npos) << utc;
    EXPECT_NE(east.find("03:00:00"), std::string::npos) << east;
    // An all-zero FILETIME stands for no time here and gives an empty text, not the year 1601.
    EXPECT_EQ(CreatedText(FILETIME{}), "");
}
} // namespace
