// The password digest and the two password dialogs on the window model:
// the fields are filled as a person's typing fills them (each change reaches
// the dialog as EN_CHANGE), the buttons are clicked, and the message boxes
// are answered from the script.
#include "tests/DialogStepsSupport.h"
#include "common/panels/DlgChangePassword.h"
#include "references/DlgDataSource.h"
#include "users/DlgEnterChangePassword.h"
#include "users/HashPassword.h"
#include "tests/KorrinTestSupport.h"

#include "velcore/records/RecordShape.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korrin_test::dialog_steps::SetField;
using korrin_test::dialog_steps::Text;
using namespace win32ui::testing;

namespace
{
// The OK command as the Enter key gives it, whether or not the button is
// enabled.
Step PressOk()
{
    return [](HWND modal) { SendMessageA(modal, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); };
}

TEST(HashPassword, KnownDigests)
{
    struct Case
    {
        const char* password;
        const char* digest;
    } cases[] = {
        {"", "709E9F9B85EDA1A860BC3CD095563E36433E2AFA6148461FA6E6D0BB3D37C7FF"},
        {"Passw0rd", "E8FDA6049CEAD574D7D26515D1F9A8357B430767CAF2EA24D68B86BB9FCD6468"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.password);
        char out[korrin::HASHED_PASSWORD_SIZE];
        std::memset(out, 'x', sizeof out);
        ASSERT_TRUE(korrin::HashPassword(c.password, out, sizeof out));
        EXPECT_STREQ(out, c.digest);
        // The rest of the card's field is cleared.
        EXPECT_EQ(out[sizeof out - 1], '\0');
    }
}

TEST(HashPassword, TooSmallOutputIsClearedAndRefused)
{
    char out[64];
    std::memset(out, 'x', sizeof out);
    EXPECT_FALSE(korrin::HashPassword("Passw0rd", out, sizeof out));
    EXPECT_EQ(std::string(out, sizeof out), std::string(sizeof out, '\0'));
    EXPECT_FALSE(korrin::HashPassword("Passw0rd", nullptr, 127));
}

class PasswordDialogs : public korrin_test::dialog_steps::OfflinePluginTest
{
};

// ------------------------------------------------------------ dialog 253

using namespace korrin::changepassword;

TEST_F(PasswordDialogs, NewObjectAcceptsAnEmptyPassword)
{
    CDlgChangePassword dialog(m_plugin.GetPluginGlobalInfo(), true);
    bool okEnabled = false;
    const INT_PTR result =
        RunModal([&] { return dialog.DoModal(nullptr); }, {[&](HWND modal)
                                                           {
                                                               EXPECT_EQ(Text(modal), "Edit password");
                                                               EXPECT_EQ(Text(GetDlgItem(modal, kNewPassword)), "");
                                                               okEnabled = IsWindowEnabled(GetDlgItem(modal, IDOK));
                                                           },
                                                           ClickControl(IDOK)});
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetPassword(), "");
}

TEST_F(PasswordDialogs, ExistingObjectNeedsTheNewPasswordTwice)
{
    CDlgChangePassword dialog(m_plugin.GetPluginGlobalInfo(), false);
    std::vector<bool> enabled;
    const auto okState = [&](HWND modal) { enabled.push_back(IsWindowEnabled(GetDlgItem(modal, IDOK)) != FALSE); };
    const INT_PTR result =
        RunModal([&] { return dialog.DoModal(nullptr); },
                 {[&](HWND modal)
                  {
                      // The stored password shows as the placeholder, masked.
                      EXPECT_EQ(Text(GetDlgItem(modal, kNewPassword)), HIDDEN_PASSWORD_MARKER);
                      EXPECT_NE(SendDlgItemMessageA(modal, kNewPassword, EM_GETPASSWORDCHAR, 0, 0), 0);
                      EXPECT_EQ(GetPropA(GetDlgItem(modal, kConfirmPassword), "Data"), static_cast<HANDLE>(&dialog));
                  },
                  okState, SetField(kNewPassword, "s3cret"), okState, SetField(kConfirmPassword, "s3cre"), okState,
                  // A mismatch reaching OK (by Enter) keeps the dialog open, silently.
                  PressOk(), okState, SetField(kConfirmPassword, "s3cret"), okState, ClickControl(IDOK)});
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetPassword(), "s3cret");
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
}

TEST_F(PasswordDialogs, DataSourcePanelOpensTheEditPasswordDialog)
{
    CDlgDataSource::PasswordEditor editor;
    std::string password = "old";
    bool accepted = false;
    const INT_PTR ran = RunModal(
        [&]
        {
            accepted = editor.Edit(nullptr, true, password);
            return INT_PTR{0};
        },
        {[](HWND modal) { EXPECT_EQ(Text(modal), "Edit password"); }, SetField(kNewPassword, "Src0pass"),
         SetField(kConfirmPassword, "Src0pass"), ClickControl(IDOK)});
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(password, "Src0pass");

    // Cancelled, the caller's text stays.
    password = "kept";
    RunModal(
        [&]
        {
            accepted = editor.Edit(nullptr, false, password);
            return INT_PTR{0};
        },
        {EndWith(IDCANCEL)});
    EXPECT_FALSE(accepted);
    EXPECT_EQ(password, "kept");
}

// ------------------------------------------------------------ dialog 2009

using namespace korrin::enterpassword;

CInfoRsaSecurName NewLogin()
{
    CInfoRsaSecurName login(EMPTY_ROW_KEY);
    return login;
}

class EnterPassword : public PasswordDialogs
{
protected:
    // Runs the dialog over the record; taken tells which logins another
    // record holds.
    INT_PTR Run(CDlgEnterChangePassword& dialog, std::vector<Step> steps)
    {
        dialog.SetMinPasswordLength(8);
        dialog.SetLoginCheck(
            [this](int, const std::string& login)
            {
                checked.push_back(login);
                return login != "taken";
            });
        return RunModal([&] { return dialog.DoModal(nullptr); }, std::move(steps));
    }
    std::vector<std::string> checked;
};

TEST_F(EnterPassword, PasswordRules)
{
    struct Case
    {
        const char* password;
        const char* warning; // null: accepted
    } cases[] = {
        {"Abcdefg1", nullptr},
        {"A-b.c_d9e", nullptr},
        {"abcdefg1", "The password does not meet the password requirements"},
        {"ABCDEFG1", "The password does not meet the password requirements"},
        {"Abcdefgh", "The password does not meet the password requirements"},
        {"Abc defg1", "The password does not meet the password requirements"},
        {"Abcdef\xE9" "1", "The password does not meet the password requirements"},
        {"Abcde1", "The password must contain at least 8 characters"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.password);
        CDlgEnterChangePassword dialog(m_plugin.GetPluginGlobalInfo(), NewLogin());
        std::string warning;
        bool warningShown = false;
        std::vector<Step> steps{SetField(kLogin, "jdoe"), SetField(kPassword, c.password), PressOk()};
        if (c.warning != nullptr)
        {
            steps.push_back(
                [&](HWND modal)
                {
                    warning = Text(GetDlgItem(modal, kWarning));
                    warningShown = IsWindowVisible(GetDlgItem(modal, kWarning)) != FALSE;
                });
            steps.push_back(EndWith(IDCANCEL));
        }
        const INT_PTR result = Run(dialog, std::move(steps));
        if (c.warning == nullptr)
        {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(dialog.GetLogin().m_password, c.password);
            EXPECT_EQ(dialog.GetLogin().m_rsaUserName, "jdoe");
            // A new login is valid for a year.
            EXPECT_EQ(dialog.GetLogin().m_validityTerm, 365);
        }
        else
        {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_TRUE(warningShown);
            EXPECT_EQ(warning, c.warning);
        }
        EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    }
}

TEST_F(EnterPassword, SaveChecksLoginAndDays)
{
    struct Case
    {
        const char* login;
        const char* days;
        const char* caption; // null: saved
        const char* text;
        int focus;
    } cases[] = {
        {"jdoe", "365", nullptr, nullptr, 0},
        {"j.doe-2_x", "1", nullptr, nullptr, 0},
        {"jdoe", "366", "Error", "The period of validation is incorrect. The maximum of validation days can be 365.",
         kDays},
        {"jdoe", "0", "Error", "Field value must be greater than '0 '.", kDays},
        {"jdoe", "", "Error", "Field musn't be empty.", kDays},
        {"john doe", "30", "Error", "You have to use only the following characters for the login: A-Z a-z 0-9 .-_",
         kLogin},
        {"taken", "30", "Attention!", "This login is already in use, specify another login!", kLogin},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.login) + " / " + c.days);
        win32ui::ClearMessageBoxLog();
        CDlgEnterChangePassword dialog(m_plugin.GetPluginGlobalInfo(), NewLogin());
        if (c.caption != nullptr)
            ExpectMessageBox(IDOK, c.caption, c.text);
        HWND focus = nullptr;
        HWND expectedFocus = nullptr;
        std::vector<Step> steps{SetField(kLogin, c.login), SetField(kPassword, "Abcdefg1"), SetField(kDays, c.days),
                                PressOk()};
        if (c.caption != nullptr)
        {
            steps.push_back(
                [&](HWND modal)
                {
                    focus = GetFocus();
                    expectedFocus = GetDlgItem(modal, c.focus);
                });
            steps.push_back(EndWith(IDCANCEL));
        }
        const INT_PTR result = Run(dialog, std::move(steps));
        if (c.caption == nullptr)
        {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(dialog.GetLogin().m_validityTerm, std::atoi(c.days));
        }
        else
        {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(focus, expectedFocus);
            ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u);
        }
    }
}

TEST_F(EnterPassword, EmptyLoginIsRefusedBeforeThePassword)
{
    CDlgEnterChangePassword dialog(m_plugin.GetPluginGlobalInfo(), NewLogin());
    ExpectMessageBox(IDOK, "Error", "Login is wrong!");
    bool warningShown = true;
    const INT_PTR result =
        Run(dialog, {SetField(kPassword, "short"), PressOk(),
                     [&](HWND modal) { warningShown = IsWindowVisible(GetDlgItem(modal, kWarning)) != FALSE; },
                     EndWith(IDCANCEL)});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(warningShown);
    EXPECT_TRUE(checked.empty());
}

TEST_F(EnterPassword, StoredPasswordIsKeptBehindThePlaceholder)
{
    CInfoRsaSecurName stored(42);
    stored.m_rsaUserName = "jdoe";
    stored.m_validityTerm = 90;
    stored.m_flags = kFlagMustChange;
    stored.m_setTime = "05.03.2026 14:07:00";
    CDlgEnterChangePassword dialog(m_plugin.GetPluginGlobalInfo(), stored);
    std::string shown, created, type, days;
    bool saveBefore = true, saveAfter = false, mustChange = false, showEnabled = true;
    const INT_PTR result =
        Run(dialog,
            {[&](HWND modal)
             {
                 shown = Text(GetDlgItem(modal, kPassword));
                 created = Text(GetDlgItem(modal, kCreated));
                 type = Text(GetDlgItem(modal, kPasswordType));
                 days = Text(GetDlgItem(modal, kDays));
                 mustChange = IsDlgButtonChecked(modal, kMustChange) == BST_CHECKED;
                 saveBefore = IsWindowEnabled(GetDlgItem(modal, IDOK)) != FALSE;
                 showEnabled = IsWindowEnabled(GetDlgItem(modal, kShow)) != FALSE;
             },
             SetField(kDays, "120"), [&](HWND modal) { saveAfter = IsWindowEnabled(GetDlgItem(modal, IDOK)) != FALSE; },
             ClickControl(kMustChange), ClickControl(IDOK)});
    EXPECT_EQ(shown, HIDDEN_PASSWORD_MARKER);
    EXPECT_EQ(created, "05.03.2026, 14:07");
    EXPECT_EQ(type, "permanent");
    EXPECT_EQ(days, "90");
    EXPECT_TRUE(mustChange);
    EXPECT_FALSE(saveBefore);
    // The placeholder in an untouched field cannot be shown in plain text.
    EXPECT_FALSE(showEnabled);
    EXPECT_TRUE(saveAfter);
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetLogin().m_password, "");
    EXPECT_EQ(dialog.GetLogin().m_validityTerm, 120);
    EXPECT_EQ(dialog.GetLogin().m_flags & kFlagMustChange, 0);
    EXPECT_EQ(checked, (std::vector<std::string>{"jdoe"}));
}

TEST_F(EnterPassword, NewLoginWithThePlaceholderFails)
{
    CInfoRsaSecurName login = NewLogin();
    login.m_rsaUserName = "jdoe";
    CDlgEnterChangePassword dialog(m_plugin.GetPluginGlobalInfo(), login);
    bool warningShown = false;
    const INT_PTR result =
        Run(dialog, {SetField(kPassword, "x"), SetField(kPassword, HIDDEN_PASSWORD_MARKER), PressOk(),
                     [&](HWND modal) { warningShown = IsWindowVisible(GetDlgItem(modal, kWarning)) != FALSE; },
                     EndWith(IDCANCEL)});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(warningShown);
}

TEST_F(EnterPassword, DeleteLoginAsksFirst)
{
    CInfoRsaSecurName stored(42);
    stored.m_rsaUserName = "jdoe";
    for (int answer : {IDNO, IDYES})
    {
        SCOPED_TRACE(answer);
        CDlgEnterChangePassword dialog(m_plugin.GetPluginGlobalInfo(), stored);
        ExpectMessageBox(answer, "Attention!", "Do you want to remove the login?");
        std::vector<Step> steps{ClickControl(kDeleteLogin)};
        if (answer == IDNO)
            steps.push_back(EndWith(IDCANCEL));
        const INT_PTR result = Run(dialog, std::move(steps));
        EXPECT_EQ(result, answer == IDYES ? kResultDelete : IDCANCEL);
    }
}

TEST_F(EnterPassword, ShowSwitchesThePasswordCharacter)
{
    CDlgEnterChangePassword dialog(m_plugin.GetPluginGlobalInfo(), NewLogin());
    std::vector<LRESULT> characters;
    const auto character = [&](HWND modal)
    { characters.push_back(SendDlgItemMessageA(modal, kPassword, EM_GETPASSWORDCHAR, 0, 0)); };
    Run(dialog, {SetField(kPassword, "Abcdefg1"), character, ClickControl(kShow), character, ClickControl(kShow),
                 character, EndWith(IDCANCEL)});
    ASSERT_EQ(characters.size(), 3u);
    EXPECT_NE(characters[0], 0);
    EXPECT_EQ(characters[1], 0);
    EXPECT_EQ(characters[2], characters[0]);
}

TEST_F(EnterPassword, DisconnectionDisablesTheFields)
{
    CInfoRsaSecurName stored(42);
    stored.m_rsaUserName = "jdoe";
    CDlgEnterChangePassword dialog(m_plugin.GetPluginGlobalInfo(), stored);
    bool loginEnabled = true, daysEnabled = true, cancelEnabled = false;
    Run(dialog, {[&](HWND) { m_plugin.OnDisconnect(); },
                 [&](HWND modal)
                 {
                     loginEnabled = IsWindowEnabled(GetDlgItem(modal, kLogin)) != FALSE;
                     daysEnabled = IsWindowEnabled(GetDlgItem(modal, kDays)) != FALSE;
                     cancelEnabled = IsWindowEnabled(GetDlgItem(modal, IDCANCEL)) != FALSE;
                 },
                 EndWith(IDCANCEL)});
    EXPECT_FALSE(loginEnabled);
    EXPECT_FALSE(daysEnabled);
    EXPECT_TRUE(cancelEnabled);
}
} // namespace
