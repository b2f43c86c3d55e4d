// The user card's key editors against the real server: keyed_server_test.sh
// starts hestor with user 42 (provider OpenSSL, no keys) and the server's
// OpenSSL certificate provider, and runs this with KEYED_SERVER_PHASE=card;
// elsewhere it is skipped. The Security page's own dialog set opens the
// editors: a certificate file goes through the server's enumeration into
// the certificate editor, a key file through the product key dialog into
// the product-key editor, and the card's save sends both; the script reads
// dbo.CRYPTO_PRO_KEY and dbo.RSA_KEY afterwards. With
// KEYED_SERVER_PHASE=viewer an administrator who may edit users and product
// keys but only read OpenSSL keys opens the same card: the certificate
// editor only shows, the product-key editor edits.
#include "tests/CardServerSupport.h"
#include "users/DlgEditUserKeys.h"
#include "users/DlgEditUserKeysRsa.h"
#include "keys/DlgRsaKey.h"
#include "users/DlgUser.h"
#include "users/SecurityDialogs.h"
#include "users/SecurityPage.h"

#include "ServerTestSupport.h"

#include <rowvane.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace korrin_test;
using namespace korrin::card;
using namespace korrin::keys;
using server_test::Env;
using win32ui::testing::ClickControl;
using win32ui::testing::ExpectFileDialog;
using win32ui::testing::FindControl;
using win32ui::testing::RunModal;

namespace
{
const std::vector<std::string> READS{"GetTable", "CommandOnTable", "CheckBase"};

bool Enabled(HWND dialog, int id)
{
    HWND item = FindControl(dialog, id);
    return item != nullptr && IsWindowEnabled(item) != FALSE;
}

int DataRows(HWND dialog, int listId)
{
    HWND list = FindControl(dialog, listId);
    return list == nullptr ? -1 : GetNRows(list) - GetNFixedRows(list);
}

class KeyEditorsUserServer : public CardServerTest
{
protected:
    void SetUp() override
    {
        StartCard("KEYED_SERVER_PHASE", "keyed_server_test.sh", [] { SetSecurityDialogs(nullptr); });
    }

    void ShowUser42()
    {
        ASSERT_TRUE(card->SetInfo(reinterpret_cast<const void*>(std::intptr_t{42}), false));
        DeliverUntil(
            [this]
            {
                for (int type : {TYPE_RSA_KEY, TYPE_CRYPTO_KEY, TYPE_VERBA_KEY})
                    if (!card->IsLoaded(type))
                        return false;
                return true;
            });
    }

    HWND Page() const { return card->PageWindow(PAGE_SECURITY); }
    void Click(int id)
    {
        SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(Page(), id)));
    }
};
} // namespace

TEST_F(KeyEditorsUserServer, KeysAddedInTheEditorsAreSavedWithTheCard)
{
    if (phase != "card")
        GTEST_SKIP() << "the editing administrator's phase";
    ShowUser42();
    ASSERT_EQ(card->SecurityPage().CryptoType(), 9);
    ASSERT_TRUE(card->CryptoKeys(9).empty());
    ASSERT_TRUE(card->RsaKeys().empty());

    // The certificate: the server reads the file, the editor takes it with
    // the default flags (none stored: both on).
    bool okAtStart = true, sign = false, encrypt = false;
    int rows = 0;
    ExpectFileDialog(Env("KEYED_CERT_FILE"));
    RunModal(
        [&]
        {
            Click(IDC_EDIT_SIGNATURE_KEYS);
            return 0;
        },
        {[&](HWND editor) { okAtStart = Enabled(editor, IDOK); }, ClickControl(IDC_USER_KEYS_ADD),
         [&](HWND editor)
         {
             rows = DataRows(editor, IDC_USER_KEYS_LIST);
             sign = IsDlgButtonChecked(editor, IDC_USER_KEYS_SIGN) == BST_CHECKED;
             encrypt = IsDlgButtonChecked(editor, IDC_USER_KEYS_ENCRYPT) == BST_CHECKED;
         },
         ClickControl(IDOK)});
    EXPECT_FALSE(okAtStart);
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(sign);
    EXPECT_TRUE(encrypt);
    ASSERT_EQ(card->CryptoKeys(9).size(), 1u);
    const CInfoCryptoKey& certificate = card->CryptoKeys(9).begin()->second;
    EXPECT_EQ(certificate.m_userId, 42);
    EXPECT_EQ(certificate.m_cryptoType, 9);
    EXPECT_FALSE(certificate.m_hashSum.empty());
    EXPECT_NE(certificate.m_subject.find("Petrov Owner"), std::string::npos) << certificate.m_subject;

    // The product key from its key file, through the key dialog's frame.
    ExpectFileDialog(Env("KEYED_KEY_FILE"));
    RunModal(
        [&]
        {
            Click(IDC_EDIT_RSA_KEYS);
            return 0;
        },
        {ClickControl(IDC_RSA_KEYS_ADD), ClickControl(IDC_RSA_SELECT),
         [](HWND frame)
         {
             HWND list = FindControl(frame, IDC_RSA_LIST);
             ASSERT_NE(list, nullptr);
             ASSERT_EQ(GetNRows(list), GetNFixedRows(list) + 1);
             SetSelection(list, GetNFixedRows(list), FALSE);
         },
         ClickControl(IDOK), [&](HWND editor) { rows = DataRows(editor, IDC_RSA_KEYS_LIST); }, ClickControl(IDOK)});
    EXPECT_EQ(rows, 1);
    ASSERT_EQ(card->RsaKeys().size(), 1u);
    EXPECT_EQ(card->RsaKeys().begin()->second.m_rsaKeyId, "keyed-1");
    EXPECT_TRUE(card->IsChanged(nullptr, nullptr));

    const std::size_t mark = LoggedRequests(READS).size();
    EXPECT_EQ(card->OnSave(), 1);
    const std::vector<std::string> saved = RequestsSince(
        mark,
        [](const std::vector<std::string>& since)
        {
            return std::count(since.begin(), since.end(), "InsertIntoTable CRYPTO_KEY") == 1 &&
                   std::count(since.begin(), since.end(), "InsertIntoTable RSA_KEY") == 1;
        },
        READS);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "InsertIntoTable CRYPTO_KEY"), 1)
        << ::testing::PrintToString(saved);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "InsertIntoTable RSA_KEY"), 1) << ::testing::PrintToString(saved);
    DeliverRepliesOf({"InsertIntoTable"});
}

TEST_F(KeyEditorsUserServer, WithoutTheProvidersRightTheCertificateEditorOnlyShows)
{
    if (phase != "viewer")
        GTEST_SKIP() << "the viewing administrator's phase";
    ShowUser42();
    ASSERT_EQ(card->CryptoKeys(9).size(), 1u);
    ASSERT_EQ(card->RsaKeys().size(), 1u);
    char caption[64] = {};
    GetDlgItemTextA(Page(), IDC_EDIT_SIGNATURE_KEYS, caption, sizeof caption);
    EXPECT_STREQ(caption, "View...");

    // The certificate's revocation is changed in the copy, but OK stays off.
    bool okAfterChange = true;
    RunModal(
        [&]
        {
            Click(IDC_EDIT_SIGNATURE_KEYS);
            return 0;
        },
        {ClickControl(IDC_USER_KEYS_REVOKED), [&](HWND editor) { okAfterChange = Enabled(editor, IDOK); },
         win32ui::testing::EndWith(IDCANCEL)});
    EXPECT_FALSE(okAfterChange);

    // Product keys (104) may be edited: a delete makes OK available.
    bool okAfterDelete = false;
    win32ui::testing::ExpectMessageBox(IDYES, "Attention!", "Do You really want remove MIVO key of user");
    RunModal(
        [&]
        {
            Click(IDC_EDIT_RSA_KEYS);
            return 0;
        },
        {[](HWND editor)
         {
             HWND list = FindControl(editor, IDC_RSA_KEYS_LIST);
             ASSERT_NE(list, nullptr);
             SetSelection(list, GetNFixedRows(list), FALSE);
         },
         ClickControl(IDC_RSA_KEYS_DELETE), [&](HWND editor) { okAfterDelete = Enabled(editor, IDOK); },
         win32ui::testing::EndWith(IDCANCEL)});
    EXPECT_TRUE(okAfterDelete);
    // Nothing went back to the card.
    EXPECT_EQ(card->CryptoKeys(9).begin()->second.m_disabled, "n");
    EXPECT_EQ(card->RsaKeys().size(), 1u);
    EXPECT_FALSE(card->IsChanged(nullptr, nullptr));
}
