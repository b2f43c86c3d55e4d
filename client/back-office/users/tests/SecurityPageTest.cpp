// The user card's Security page on the window model: the card of user 42
// offline, its sub-table replies handed over as they arrive, the page's
// buttons clicked and its dialogs answered by a stand-in.
#include "users/SecurityDialogs.h"
#include "tests/SecurityPageTestSupport.h"
#include "tests/UsersCatalogTestSupport.h"

#include "velcore/helpers/ListHelpers.h"
#include "velcore/rights/MyRolePerms.h"

#include <rowvane.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace korrin::card;

namespace
{
// Three of the dialogs write down what the page passed, one text per call; the login, KA, Verba
// and two-factor dialogs answer without leaving a trace, so a test cannot tell from this record
// whether they were opened.
struct StandInDialogs : ISecurityDialogs
{
    // Texts in the order of the calls, so one comparison checks both what was passed and when. A
    // null selection is recorded as "(none)", which keeps it apart from a dialog that was not
    // opened at all, since that adds no entry.
    std::vector<std::string> opened;
    bool EditAddresses(HWND, CInfoAddressIP&, const char* selected) override
    {
        opened.push_back(std::string("addresses ") + (selected != nullptr ? selected : "(none)"));
        return false;
    }
    int EditLogin(HWND, CInfoRsaSecurName&) override { return IDCANCEL; }
    KeyEditResult EditCryptoKeys(HWND, int provider, CryptoKeyMap&, const CInfoCryptoKey* selected, bool) override
    {
        // The provider number goes into the text as well: provider 2 with the key "c1" selected
        // gives "keys 2 c1".
        opened.push_back("keys " + std::to_string(provider) + " " +
                         (selected != nullptr ? selected->m_hashSum : "(none)"));
        return {};
    }
    KeyEditResult EditKAKeys(HWND, CryptoKeyMap&, const CInfoCryptoKey*, bool) override { return {}; }
    KeyEditResult EditVerbaKeys(HWND, VerbaKeyMap&, const CInfoVerbaKey*, bool) override { return {}; }
    KeyEditResult EditRsaKeys(HWND, RsaKeyMap&, const CInfoRsaKey* selected, std::string&, bool) override
    {
        opened.push_back(std::string("product keys ") + (selected != nullptr ? selected->m_rsaKeyId : "(none)"));
        return {};
    }
    bool EditTwoFactorParams(HWND, const std::string&, CInfoMivo2Auth&, int, int) override { return false; }
};

class SecurityPage : public security_test::OfflineCard<korrin_test::KorrinModelTest>
{
protected:
    void SetUp() override { OpenSecurityPage(&dialogs); }
    void TearDown() override
    {
        // The card goes first, while the dialogs it may use are still installed. The pointer to
        // them is then dropped, because the member it points to is destroyed with the fixture and
        // the next test must not find it.
        CloseCard();
        SetSecurityDialogs(nullptr);
        KorrinModelTest::TearDown();
    }

    // The first row of a list that carries a record, as a person would pick
    // it (a header row carries none).
    void SelectFirstDataRow(int id)
    {
        HWND list = Usable(id);
        // Looks at rows 0 to 3 and no further, so a list whose first record stands lower counts as
        // having none. Both ROWVANE_NO_DATA and a zero datum mean a row without a record.
        for (int row = 0; row < 4; ++row)
            if (const LONG_PTR datum = GetUserDataByCurrentRow(list, row); datum != ROWVANE_NO_DATA && datum != 0)
            {
                EXPECT_TRUE(SetSelection(list, row, TRUE));
                return;
            }
        // This marks the test as failed but does not stop it; the caller goes on to its click with
        // whatever selection the list has.
        ADD_FAILURE() << "no data row in list " << id;
    }

    // The card is offline, so its pages are disabled; a disabled list takes
    // no selection, as it would take no click of a person's.
    HWND Usable(int id)
    {
        HWND list = GetDlgItem(Page(), id);
        EnableWindow(list, TRUE);
        return list;
    }

    StandInDialogs dialogs;
};

// A login record with a fixed moment and address, so that the result and the error code are all
// that differ between cases. The result is passed twice, as the number 1 or 0 and as the flag, and
// the two must agree.
LastLoginInfo LastLogin(bool success, int error)
{
    const SYSTEMTIME time = users_test::Moment(2026, 3, 5, 9, 30);
    return LastLoginInfo(time, false, "10.0.0.9", "10.0.0.9", success ? 1 : 0, false, error, success);
}

TEST(SecurityPageTexts, LastLoginLine)
{
    // Locale 1033 is US English; the texts compared below are the English ones.
    SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
    Mivo::CInfoUser user(42);
    EXPECT_EQ(LastLoginText(user), "Last login data is missing.");
    // A user with the id -1 gets an empty line, not the "missing" text that user 42 gets before
    // any login is set.
    EXPECT_EQ(LastLoginText(Mivo::CInfoUser(-1)), "");
    user.LastLogin = LastLogin(true, 0);
    // The time is taken from the record's own text instead of being spelled out here, so the test
    // does not depend on how it is formatted. It must not be empty, or the comparisons below would
    // say nothing about it.
    const std::string at = user.LastLogin.GetStrLastLogin();
    ASSERT_FALSE(at.empty());
    EXPECT_EQ(LastLoginText(user), "Last login at " + at + " from 10.0.0.9.");
    user.LastLogin = LastLogin(false, 10);
    EXPECT_EQ(LastLoginText(user), "ATTENTION! Login failed. Login at " + at +
                                       " from 10.0.0.9.\nError (10): User with the specified login and password is "
                                       "not found.");
    // A code without a text ends with the code, the colon and the stop.
    user.LastLogin = LastLogin(false, 99);
    const std::string text = LastLoginText(user);
    // Compares what follows the line break. Without a break, find gives npos, and npos + 1 wraps
    // to 0, so the whole text is compared and the mismatch shows.
    EXPECT_EQ(text.substr(text.find('\n') + 1), "Error (99): .") << text;
}

TEST(SecurityPageTexts, ProviderKeyWordsAndBlocking)
{
    SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
    // The key word must match exactly: other capitals or a trailing blank give 0, the same number
    // the combo uses for "No".
    EXPECT_EQ(CryptoTypeByKeyWord("cryptopro"), 2);
    EXPECT_EQ(CryptoTypeByKeyWord("CryptoPro"), 0);
    EXPECT_EQ(CryptoTypeByKeyWord("cryptopro "), 0);
    for (int type : {0, 8, -1, 10})
        EXPECT_EQ(GetCryptoProviderKey(type), "") << type;
    EXPECT_EQ(GetCryptoProviderKey(9), "openssl");

    CInfoRsaSecurName login;
    // Starts as true so that the check below proves the call itself clears it.
    bool blocked = true;
    EXPECT_EQ(BlockingText(login, blocked), "no");
    EXPECT_FALSE(blocked);
    // Blocked until the middle of next year, but only a login kind that
    // blocks counts. Mid-year, so that no local zone shows another year
    // than the one the server keeps, whatever day the test runs on.
    SYSTEMTIME now{};
    GetSystemTime(&now);
    login.m_blockedUntil = now;
    // Month and day are replaced along with the year, because today's day may not exist in the
    // target month: from 31 January, changing the month alone would give 31 June.
    login.m_blockedUntil.wYear = static_cast<WORD>(now.wYear + 1);
    login.m_blockedUntil.wMonth = 6;
    login.m_blockedUntil.wDay = 15;
    login.m_blockedUntil.wDayOfWeek = 0;
    // The date alone does not block. With the same date, the answer changes once the flags are set
    // to 4 below.
    EXPECT_EQ(BlockingText(login, blocked), "no");
    login.m_flags = 4;
    const std::string text = BlockingText(login, blocked);
    EXPECT_TRUE(blocked);
    EXPECT_NE(text.find(std::to_string(now.wYear + 1)), std::string::npos) << text;
}

TEST_F(SecurityPage, TheProviderComboNeverOffersTypesThreeToSix)
{
    const std::vector<int> offered = ComboData(IDC_PROVIDER);
    for (int never : {3, 4, 5, 6})
        EXPECT_EQ(std::count(offered.begin(), offered.end(), never), 0) << never;
    // The user's own provider and "No".
    EXPECT_EQ(std::count(offered.begin(), offered.end(), 2), 1);
    EXPECT_EQ(offered.back(), 0);
    EXPECT_EQ(card->SecurityPage().CryptoType(), 2);
    EXPECT_TRUE(card->SecurityPage().Signature().required);
    EXPECT_FALSE(card->IsChanged(nullptr, nullptr));

    // A KA user keeps KA out of the combo all the same.
    card->EditedRecord()->CryptoType[0] = '\0';
    std::snprintf(card->EditedRecord()->CryptoType, sizeof card->EditedRecord()->CryptoType, "%s", "KA");
    // The page has to be filled again after the record is edited directly; until then the combo
    // still holds the entries built for the former provider.
    card->SecurityPage().FillSignatureSettings();
    const std::vector<int> forKa = ComboData(IDC_PROVIDER);
    EXPECT_EQ(std::count(forKa.begin(), forKa.end(), 5), 0);
}

TEST_F(SecurityPage, TheEditButtonsPassTheSelectedDataRow)
{
    // The address list selects its first row when filled.
    Click(IDC_EDIT_ADDRESSES);
    SelectFirstDataRow(IDC_RSA_KEYS);
    Click(IDC_EDIT_RSA_KEYS);
    SelectFirstDataRow(IDC_SIGNATURE_KEYS);
    Click(IDC_EDIT_SIGNATURE_KEYS);
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"addresses 10.0.0.1", "product keys K1", "keys 2 c1"}));
}

TEST_F(SecurityPage, KeyListTexts)
{
    const auto context = reinterpret_cast<LONG_PTR>(&card->SecurityPage());
    const CInfoCryptoKey& key = card->CryptoKeys(2).begin()->second;
    // Calls a list's text callback the way the list would, with the page as context and the
    // record's address as datum. The buffer starts zeroed, so a callback that writes nothing reads
    // as an empty text.
    auto cell = [&](auto callback, LONG_PTR datum, int column)
    {
        char buffer[128] = {};
        callback(context, 0, datum, column, buffer, sizeof buffer, nullptr);
        return std::string(buffer);
    };
    const auto datum = reinterpret_cast<LONG_PTR>(&key);
    EXPECT_EQ(cell(&CSecurityPage::SignatureKeyText, datum, 1), "0A1B");
    EXPECT_EQ(cell(&CSecurityPage::SignatureKeyText, datum, 2), "05.01.2026");
    EXPECT_EQ(cell(&CSecurityPage::SignatureKeyText, datum, 3), "No");
    const CInfoRsaKey& k1 = card->RsaKeys().at("K1");
    const auto rsa = reinterpret_cast<LONG_PTR>(&k1);
    EXPECT_EQ(cell(&CSecurityPage::RsaKeyText, rsa, 1), "K1");
    EXPECT_EQ(cell(&CSecurityPage::RsaKeyText, rsa, 2), "05.03.2026");
    EXPECT_EQ(cell(&CSecurityPage::RsaKeyText, rsa, 3), "Yes");
}

TEST_F(SecurityPage, AnAccessBoxClickedBackIntoTheThirdStateRestoresTheLoadedValue)
{
    CInfoMivoModule web;
    web.m_moduleId = ACCESS_WEB_MODULE.first;
    web.m_moduleType = ACCESS_WEB_MODULE.second;
    web.m_userId = -1;
    web.m_value = 0;
    // What the server held: the user follows the default.
    const_cast<korrin::ModulesSet&>(card->LoadedAccessModules()).insert(web);
    // The same record goes into the loaded and the working set, so the card starts without a
    // difference and the third state has a loaded value to return to.
    card->WorkingAccessModules().insert(web);
    card->SecurityPage().FillApplicationAccess();
    ASSERT_EQ(IsDlgButtonChecked(Page(), IDC_ACCESS_WEB), static_cast<UINT>(BST_INDETERMINATE));
    // The user id and value now held for the web module. The pair {0, -99} stands for no such
    // module and equals none of the expected steps.
    auto working = [this]
    {
        for (const CInfoMivoModule& module : card->WorkingAccessModules())
            if (module.m_moduleId == ACCESS_WEB_MODULE.first)
                return std::pair{module.m_userId, module.m_value};
        return std::pair{0, -99};
    };
    // Ticking or clearing the box makes the value user 42's own, 1 or 0; the third state brings
    // back the loaded pair, -1 and 0.
    const std::pair<UINT, std::pair<int, int>> steps[] = {
        {BST_CHECKED, {42, 1}}, {BST_UNCHECKED, {42, 0}}, {BST_INDETERMINATE, {-1, 0}}};
    for (const auto& [state, expected] : steps)
    {
        // CheckDlgButton sets the state without sending BN_CLICKED, so the click has to follow for
        // the page to take the new state over.
        CheckDlgButton(Page(), IDC_ACCESS_WEB, state);
        Click(IDC_ACCESS_WEB);
        EXPECT_EQ(working(), expected) << state;
    }
    // After the full round the working set equals the loaded one again, so the steps in between
    // leave nothing to save.
    EXPECT_FALSE(card->IsChanged(nullptr, nullptr));
}

TEST_F(SecurityPage, AFollowingApplicationShowsItsProvidersSettings)
{
    ASSERT_TRUE(SetSelectionWithData(Usable(IDC_2FA_APPS), 1, FALSE));
    win32ui::testing::PumpMessages();
    ASSERT_EQ(card->SecurityPage().SelectedApplication(), 1);
    EXPECT_EQ(ItemText(IDC_2FA_APP_NAME), "Trading terminal");
    EXPECT_EQ(ItemText(IDC_2FA_TYPE), "MIVO");
    EXPECT_EQ(ItemText(IDC_2FA_SCENARIO), "Authentication for logging in");
    // While the application follows its provider, the type and scenario are shown but cannot be
    // edited; the individual box, still clear here, is what opens the type combo in the next test.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Page(), IDC_2FA_TYPE)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Page(), IDC_2FA_SCENARIO)));
    EXPECT_EQ(IsDlgButtonChecked(Page(), IDC_2FA_INDIVIDUAL), static_cast<UINT>(BST_UNCHECKED));
}

TEST_F(SecurityPage, TwoFactorOnWithoutParametersStopsTheSave)
{
    ASSERT_TRUE(SetSelectionWithData(Usable(IDC_2FA_APPS), 1, FALSE));
    CheckDlgButton(Page(), IDC_USE_2FA, BST_CHECKED);
    Click(IDC_USE_2FA);
    EXPECT_EQ(card->EditedRecord()->Provider2FAId, 1);
    // Following the provider needs no parameters of the user's own.
    EXPECT_EQ(card->CheckInputFields(0), 1);
    // Individual settings with the platform's own method do.
    CheckDlgButton(Page(), IDC_2FA_INDIVIDUAL, BST_CHECKED);
    Click(IDC_2FA_INDIVIDUAL);
    HWND type = GetDlgItem(Page(), IDC_2FA_TYPE);
    ASSERT_TRUE(IsWindowEnabled(type));
    for (int i = 0; i < static_cast<int>(SendMessageA(type, CB_GETCOUNT, 0, 0)); ++i)
        if (SendMessageA(type, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == TFA_MIVO)
            SendMessageA(type, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the page is told by hand; otherwise the application
    // would keep its former method.
    SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(IDC_2FA_TYPE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(type));
    ASSERT_EQ(card->SecurityPage().TwoFactor().App(1)->Provider.AuthId, TFA_MIVO);
    // The answer must be queued before the check that raises the box.
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Additional parameters for two-factor authentication");
    EXPECT_EQ(card->CheckInputFields(1), 0);
    // The refused check also leaves the card on the page where the missing entry belongs.
    EXPECT_EQ(card->ShownPage(), PAGE_SECURITY);
    // One parameter is enough: the phone alone, with no address for mail, lets the next check
    // pass.
    card->WorkingMivo2Auth().m_smsPhone = "+7 900";
    EXPECT_EQ(card->CheckInputFields(0), 1);
    // The phone was written straight into the working record and not through the dialog, so the
    // text that lists the parameters is refreshed here.
    card->SecurityPage().UpdateTwoFactorParamsText();
    EXPECT_EQ(ItemText(IDC_2FA_PARAMS), "phone number");
}

TEST_F(SecurityPage, TheDaysEditKeepsAtMost365)
{
    ASSERT_TRUE(SetSelectionWithData(Usable(IDC_2FA_APPS), 1, FALSE));
    HWND days = GetDlgItem(Page(), IDC_2FA_DAYS);
    // Each typed text with what the edit must then show and the days the record must hold. "400"
    // is cut to 365 in both places; an empty text and a lone "-" both leave the edit empty and
    // store -1, which keeps "no number" apart from zero days.
    const std::pair<const char*, std::pair<const char*, int>> typed[] = {
        {"30", {"30", 30}}, {"400", {"365", 365}}, {"", {"", -1}}, {"-", {"", -1}}};
    for (const auto& [text, expected] : typed)
    {
        SetWindowTextA(days, text);
        SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(IDC_2FA_DAYS, EN_CHANGE), reinterpret_cast<LPARAM>(days));
        EXPECT_EQ(ItemText(IDC_2FA_DAYS), expected.first) << text;
        EXPECT_EQ(card->WorkingMivo2Auth().m_expireDays, expected.second) << text;
    }
}
} // namespace
