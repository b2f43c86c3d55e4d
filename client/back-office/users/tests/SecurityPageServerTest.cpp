// The user card's Security page against the real server:
// security_server_test.sh starts hestor with user 42 (addresses
// "10.0.0.1,10.0.0.2", a CryptoPro key "c1", a Verba key "V1", a product
// key "K1") and runs this with SECURITY_SERVER_PHASE=page; elsewhere it is
// skipped. The page's dialogs are answered by a stand-in that records what
// the page passed. The test fills the card, checks what the page shows and
// hands over, then saves a new login, the keys (the CryptoPro key out, an
// OpenSSL key in, the Verba key revoked) and the two-factor entries; the
// script reads the tables afterwards.
#include "tests/CardServerSupport.h"
#include "tests/SecurityPageTestSupport.h"
#include "users/DlgUser.h"
#include "users/SecurityDialogs.h"
#include "users/SecurityPage.h"
#include "common/Vocabulary.h"

#include "ServerTestSupport.h"

#include "Times.h"

#include <rowvane.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace korrin_test;
using namespace korrin::card;

namespace
{
// The reads are none of a save's.
const std::vector<std::string> READS{"GetTable", "CommandOnTable", "CheckBase"};

std::vector<std::string> LoggedModifies()
{
    return LoggedRequests(READS);
}

// The modifies logged from `from` on, once all of `wanted` are among them.
std::vector<std::string> WaitForModifies(std::size_t from, const std::vector<std::string>& wanted)
{
    return RequestsSince(
        from,
        [&wanted](const std::vector<std::string>& since)
        {
            return std::all_of(wanted.begin(), wanted.end(),
                               [&since](const std::string& one)
                               { return std::find(since.begin(), since.end(), one) != since.end(); });
        },
        READS);
}

long Count(const std::vector<std::string>& requests, const std::string& request)
{
    return std::count(requests.begin(), requests.end(), request);
}

// Answers for the page's dialogs and remembers what the page handed over.
struct StandInDialogs : ISecurityDialogs
{
    std::string addressPassed = "(not opened)";
    std::string rsaKeyPassed = "(not opened)";
    std::string signatureKeyPassed = "(not opened)";
    CInfoRsaSecurName login;
    bool loginAnswered = false;
    CInfoCryptoKey addedKey;
    bool clearKeys = false;
    bool addKey = false;
    CInfoMivo2Auth parameters;

    bool EditAddresses(HWND, CInfoAddressIP&, const char* selected) override
    {
        addressPassed = selected != nullptr ? selected : "(none)";
        return false;
    }
    int EditLogin(HWND, CInfoRsaSecurName& edited) override
    {
        if (!loginAnswered)
            return IDCANCEL;
        login.m_userId = edited.m_userId;
        login.m_kind = edited.m_kind;
        edited = login;
        return IDOK;
    }
    KeyEditResult EditCryptoKeys(HWND, int, CryptoKeyMap& keys, const CInfoCryptoKey* selected, bool) override
    {
        signatureKeyPassed = selected != nullptr ? selected->m_hashSum : "(none)";
        KeyEditResult result;
        if (clearKeys)
            keys.clear();
        if (addKey)
            keys[CryptoKeyMapKey(addedKey)] = addedKey;
        result.changed = clearKeys || addKey;
        return result;
    }
    KeyEditResult EditKAKeys(HWND, CryptoKeyMap&, const CInfoCryptoKey*, bool) override { return {}; }
    KeyEditResult EditVerbaKeys(HWND, VerbaKeyMap&, const CInfoVerbaKey*, bool) override { return {}; }
    KeyEditResult EditRsaKeys(HWND, RsaKeyMap&, const CInfoRsaKey* selected, std::string&, bool) override
    {
        rsaKeyPassed = selected != nullptr ? selected->m_rsaKeyId : "(none)";
        return {};
    }
    bool EditTwoFactorParams(HWND, const std::string&, CInfoMivo2Auth& edited, int, int) override
    {
        edited.m_email = parameters.m_email;
        return true;
    }
};

class SecurityPageServer : public CardServerTest
{
protected:
    void SetUp() override
    {
        StartCard("SECURITY_SERVER_PHASE", "security_server_test.sh", [this] { SetSecurityDialogs(&dialogs); });
    }
    void TearDown() override
    {
        SetSecurityDialogs(nullptr);
        CardServerTest::TearDown();
    }

    HWND Page() const { return card->PageWindow(PAGE_SECURITY); }
    void Click(int id) { security_test::ClickOn(Page(), id); }
    void Choose(int combo, int data)
    {
        HWND box = GetDlgItem(Page(), combo);
        const int count = static_cast<int>(SendMessageA(box, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            if (SendMessageA(box, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == data)
                SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
    }
    std::vector<int> ComboData(int combo) { return security_test::ComboItemData(GetDlgItem(Page(), combo)); }

    StandInDialogs dialogs;
};
} // namespace

TEST_F(SecurityPageServer, User42sLoginKeysAndTwoFactorAreShownAndSaved)
{
    ASSERT_TRUE(card->SetInfo(reinterpret_cast<const void*>(std::intptr_t{42}), false));
    DeliverUntil(
        [this]
        {
            for (int type : {TYPE_USER_IP, TYPE_RSA_KEY, TYPE_CRYPTO_KEY, TYPE_VERBA_KEY, TYPE_USER_2AUTH,
                             TYPE_USER_2AUTH_PROVIDERS})
                if (!card->IsLoaded(type))
                    return false;
            return !card->SecurityPage().TwoFactor().Apps().empty();
        });
    ASSERT_EQ(card->CryptoKeys(2).size(), 1u);
    ASSERT_EQ(card->CardKeys().VerbaKeys().size(), 1u);
    ASSERT_EQ(card->RsaKeys().size(), 1u);
    EXPECT_FALSE(card->IsChanged(nullptr, nullptr));

    // The provider combo: the user's CryptoPro, the enabled ones, never 3-6.
    const std::vector<int> providers = ComboData(IDC_PROVIDER);
    for (int never : {3, 4, 5, 6})
        EXPECT_EQ(std::count(providers.begin(), providers.end(), never), 0) << never;
    EXPECT_EQ(std::count(providers.begin(), providers.end(), 2), 1);
    EXPECT_EQ(card->SecurityPage().CryptoType(), 2);

    // The edit buttons pass the selected data row: the first address, the
    // product key and the signature key once their rows are selected.
    Click(IDC_EDIT_ADDRESSES);
    EXPECT_EQ(dialogs.addressPassed, "10.0.0.1");
    SetSelectionWithData(GetDlgItem(Page(), IDC_RSA_KEYS),
                         reinterpret_cast<LONG_PTR>(&card->CardKeys().RsaKeys().begin()->second), TRUE);
    Click(IDC_EDIT_RSA_KEYS);
    EXPECT_EQ(dialogs.rsaKeyPassed, "K1");
    SetSelectionWithData(GetDlgItem(Page(), IDC_SIGNATURE_KEYS),
                         reinterpret_cast<LONG_PTR>(&card->CardKeys().CryptoKeys(2).begin()->second), TRUE);
    Click(IDC_EDIT_SIGNATURE_KEYS);
    EXPECT_EQ(dialogs.signatureKeyPassed, "c1");
    EXPECT_FALSE(card->IsChanged(nullptr, nullptr));

    // A new login with its password.
    dialogs.loginAnswered = true;
    dialogs.login.m_rsaUserName = "jdoe";
    dialogs.login.m_password = "Passw0rd";
    dialogs.login.m_validityTerm = 365;
    Click(IDC_CUSTOM_LOGIN);
    EXPECT_EQ(card->WorkingLogin().m_rsaUserName, "jdoe");
    char shown[64] = {};
    GetDlgItemTextA(Page(), IDC_LOGIN_NAME, shown, sizeof shown);
    EXPECT_STREQ(shown, "jdoe");

    // The CryptoPro key out; the provider becomes OpenSSL and gets a key.
    dialogs.clearKeys = true;
    Click(IDC_EDIT_SIGNATURE_KEYS);
    dialogs.clearKeys = false;
    Choose(IDC_PROVIDER, 9);
    ASSERT_EQ(card->SecurityPage().CryptoType(), 9);
    dialogs.addKey = true;
    dialogs.addedKey.m_userId = 42;
    dialogs.addedKey.m_cryptoType = 9;
    dialogs.addedKey.m_hashSum = "o1";
    dialogs.addedKey.m_number = "N9";
    dialogs.addedKey.m_issuer = "CA";
    dialogs.addedKey.m_subject = "CN=Petrov";
    DataBaseTime2FileTime("2026-01-02T03:04:05", &dialogs.addedKey.m_beginDate);
    DataBaseTime2FileTime("2027-01-02T03:04:05", &dialogs.addedKey.m_endDate);
    Click(IDC_EDIT_SIGNATURE_KEYS);
    dialogs.addKey = false;
    // The Verba key revoked.
    card->CardKeys().VerbaKeys().begin()->second.m_disabled = "y";

    // Two-factor on, application 1 with the platform's own method: refused
    // until the user has a parameter.
    CheckDlgButton(Page(), IDC_USE_2FA, BST_CHECKED);
    Click(IDC_USE_2FA);
    SetSelectionWithData(GetDlgItem(Page(), IDC_2FA_APPS), 1, FALSE);
    CheckDlgButton(Page(), IDC_2FA_INDIVIDUAL, BST_CHECKED);
    Click(IDC_2FA_INDIVIDUAL);
    Choose(IDC_2FA_TYPE, TFA_MIVO);
    ASSERT_NE(card->SecurityPage().TwoFactor().App(1), nullptr);
    EXPECT_EQ(card->SecurityPage().TwoFactor().App(1)->Provider.AuthId, TFA_MIVO);
    win32ui::testing::ExpectMessageBox(
        IDOK, "Error",
        korrin::Text(25478) + " Additional parameters for two-factor authentication and password recovery");
    EXPECT_EQ(card->CheckInputFields(1), 0);
    dialogs.parameters.m_email = "petrov@north.example";
    Click(IDC_2FA_EDIT);
    EXPECT_EQ(card->CheckInputFields(0), 1);

    const std::size_t mark = LoggedModifies().size();
    EXPECT_EQ(card->OnSave(), 1);
    const std::vector<std::string> saved = WaitForModifies(
        mark, {"InsertIntoTable RSA_SECUR_NAME", "DeleteFromTable CRYPTO_KEY", "InsertIntoTable CRYPTO_KEY",
               "UpdateTable VERBA_KEY", "ReplaceTable MIVO.USER_2AUTH_PROVIDERS"});
    EXPECT_EQ(Count(saved, "InsertIntoTable RSA_SECUR_NAME"), 1) << ::testing::PrintToString(saved);
    EXPECT_EQ(Count(saved, "DeleteFromTable CRYPTO_KEY"), 1) << ::testing::PrintToString(saved);
    EXPECT_EQ(Count(saved, "InsertIntoTable CRYPTO_KEY"), 1) << ::testing::PrintToString(saved);
    EXPECT_EQ(Count(saved, "UpdateTable VERBA_KEY"), 1) << ::testing::PrintToString(saved);
    EXPECT_EQ(Count(saved, "ReplaceTable MIVO.USER_2AUTH_PROVIDERS"), 1) << ::testing::PrintToString(saved);
    // The script reads the tables after the program ends: the key replies
    // (the login and two-factor ones were waited for) have come.
    DeliverRepliesOf({"DeleteFromTable", "InsertIntoTable", "UpdateTable"});
}
