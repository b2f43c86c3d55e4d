// The KA key panel (dialog 3609) and the certificate key panel (dialog 124)
// on the window model: what a record shows, which fields a stored key keeps
// read-only, the save check's boxes as the administrator sees them, and the
// record read back with its real hash sum. The panels' catalog is stood in by
// a request object holding the record and a list of the catalog's keys.
#include "tests/KeyPanelsTestSupport.h"

#include "common/keys/DlgCryptoKey.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/requests/RequestInfo.h"

#include <win32ui/Presenter.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>

namespace
{
using namespace korrin::keys;

constexpr int USER = 600;

CInfoCryptoKey StoredKa(const char* serial, const char* device, const char* region)
{
    CInfoCryptoKey key(USER);
    key.m_cryptoType = CRYPTO_TYPE_KA;
    key.m_subject = serial;
    key.m_number = device;
    key.m_issuer = region;
    key.m_sign = "y";
    std::snprintf(key.m_owner.LastName, sizeof key.m_owner.LastName, "Ivanov");
    std::snprintf(key.m_owner.FirstName, sizeof key.m_owner.FirstName, "Ivan");
    key.m_orgCode = 7;
    key.m_orgName = "Alpha Broker";
    std::string error;
    key.m_hashSum = MakeHashSumm(&key, &error);
    return key;
}

class KeyPanels : public key_panels_test::KeyPanelTest<CDlgCryptoKey, CInfoCryptoKey>
{
protected:
    KeyPanels() : KeyPanelTest("keypanels") {}

    Mivo::CInfoUser User() const override
    {
        return key_panels_test::IvanovOfAlphaBroker();
    }
    HWND OpenKa(const CInfoCryptoKey& record)
    {
        return Show(new CDlgCryptoKeyKA(nullptr, &m_request, m_plugin.GetPluginGlobalInfo()), record);
    }
    static bool ReadOnly(HWND dialog, int id)
    {
        return (GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & ES_READONLY) != 0;
    }
};

TEST_F(KeyPanels, AStoredKaKeyShowsItsFieldsAndKeepsItsUser)
{
    HWND d = OpenKa(StoredKa("A1", "007", "77"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, IDC_KEY_OWNER_LABEL), "Serial number");
    EXPECT_EQ(Text(d, IDC_KEY_USER_ID), "600");
    EXPECT_EQ(Text(d, IDC_KEY_FULL_NAME), "Ivanov Ivan");
    EXPECT_EQ(Text(d, IDC_KEY_ORG_ID), "7");
    EXPECT_EQ(Text(d, IDC_KEY_ORG_NAME), "Alpha Broker");
    EXPECT_EQ(Text(d, IDC_KEY_OWNER), "A1");
    EXPECT_EQ(Text(d, IDC_KEY_NUMBER), "007");
    EXPECT_EQ(Text(d, IDC_KEY_AUTHORITY), "77");
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_KEY_SIGN), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_KEY_ENCRYPT), BST_UNCHECKED);
    // The user of a stored key cannot be changed.
    EXPECT_TRUE(ReadOnly(d, IDC_KEY_USER_ID));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_KEY_USER_PICK)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_KEY_VALID_FROM_LABEL)));
    // The key's own fields are the KA panel's to edit, connected.
    EXPECT_FALSE(ReadOnly(d, IDC_KEY_OWNER));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_KEY_SIGN)));
}

TEST_F(KeyPanels, ANewKaKeyLetsTheUserBeChosen)
{
    CInfoCryptoKey fresh(kNewKeyUserId);
    fresh.m_cryptoType = CRYPTO_TYPE_KA;
    HWND d = OpenKa(fresh);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(ReadOnly(d, IDC_KEY_USER_ID));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_KEY_USER_PICK)));

    // Typing a known user and leaving the field fills his name.
    SetDlgItemTextA(d, IDC_KEY_USER_ID, "600");
    m_panel->OnCommand(IDC_KEY_USER_ID, GetDlgItem(d, IDC_KEY_USER_ID), EN_KILLFOCUS);
    EXPECT_EQ(Text(d, IDC_KEY_FULL_NAME), "Ivanov");
    EXPECT_EQ(Text(d, IDC_KEY_ORG_NAME), "Alpha Broker");
    SetDlgItemTextA(d, IDC_KEY_USER_ID, "999");
    m_panel->OnCommand(IDC_KEY_USER_ID, GetDlgItem(d, IDC_KEY_USER_ID), EN_KILLFOCUS);
    EXPECT_EQ(Text(d, IDC_KEY_FULL_NAME), "");
    EXPECT_EQ(Text(d, IDC_KEY_USER_ID), "999");
}

TEST_F(KeyPanels, TheSaveCheckShowsItsBoxAndMovesTheFocus)
{
    HWND d = OpenKa(StoredKa("A1", "7", "77"));
    ASSERT_NE(d, nullptr);
    SetDlgItemTextA(d, IDC_KEY_NUMBER, "000");
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Value of field \"Device number\" is incorrect.");
    EXPECT_EQ(m_panel->CheckInputFields(1), 0);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_KEY_NUMBER));

    SetDlgItemTextA(d, IDC_KEY_NUMBER, "007");
    SetDlgItemTextA(d, IDC_KEY_AUTHORITY, "0");
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Value of field \"Region\" is incorrect.");
    EXPECT_EQ(m_panel->CheckInputFields(1), 0);

    SetDlgItemTextA(d, IDC_KEY_AUTHORITY, "77");
    CheckDlgButton(d, IDC_KEY_SIGN, BST_UNCHECKED);
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Not defined sphere of application for key.");
    EXPECT_EQ(m_panel->CheckInputFields(1), 0);

    CheckDlgButton(d, IDC_KEY_ENCRYPT, BST_CHECKED);
    EXPECT_EQ(m_panel->CheckInputFields(1), 1);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}

TEST_F(KeyPanels, ANewKeyWithoutUserIsRefusedNamingTheUserLabel)
{
    CInfoCryptoKey fresh(kNewKeyUserId);
    fresh.m_cryptoType = CRYPTO_TYPE_KA;
    HWND d = OpenKa(fresh);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, IDC_KEY_USER_ID), "");
    SetDlgItemTextA(d, IDC_KEY_USER_ID, "   ");
    win32ui::testing::ExpectMessageBox(IDOK, "Error",
                                       "Value of field \"User\" is not defined or equal space symbol(s).");
    EXPECT_EQ(m_panel->CheckInputFields(1), 0);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_KEY_USER_ID));
}

TEST_F(KeyPanels, TheRecordReadBackCarriesTheUserFlagsAndHash)
{
    HWND d = OpenKa(StoredKa("A1", "7", "77"));
    ASSERT_NE(d, nullptr);
    SetDlgItemTextA(d, IDC_KEY_OWNER, "B2");
    CheckDlgButton(d, IDC_KEY_ENCRYPT, BST_CHECKED);
    CheckDlgButton(d, IDC_KEY_REVOKED, BST_CHECKED);
    CInfoCryptoKey read = StoredKa("A1", "7", "77");
    m_panel->GetInfoFromFields(&read);
    EXPECT_EQ(read.m_userId, USER);
    EXPECT_EQ(read.m_orgCode, 7);
    EXPECT_EQ(read.m_orgName, "Alpha Broker");
    EXPECT_EQ(read.m_subject, "B2");
    EXPECT_EQ(read.m_cipher, "y");
    EXPECT_EQ(read.m_sign, "y");
    EXPECT_EQ(read.m_disabled, "y");
    CInfoCryptoKey expected = StoredKa("B2", "7", "77");
    EXPECT_EQ(read.m_hashSum, expected.m_hashSum);
    EXPECT_TRUE(m_panel->IsChanged(&read, m_request.GetData()));
    EXPECT_FALSE(m_panel->IsChanged(m_request.GetData(), m_request.GetData()));
}

TEST_F(KeyPanels, AssignDatesShowDateAloneAtMidnightAndNothingForTheEmptyDate)
{
    using korrin_test::FileTimeAt;
    EXPECT_EQ(AssignDateText(FILETIME{}), "");
    EXPECT_EQ(AssignDateText(FileTimeAt(1900, 1, 1, 0, 0, 0)), "");
    EXPECT_EQ(AssignDateText(FileTimeAt(2026, 3, 4, 0, 0, 0)), "04.03.2026");
    EXPECT_EQ(AssignDateText(FileTimeAt(2026, 3, 4, 5, 6, 7)), "04.03.2026, 05:06:07");
}
} // namespace
