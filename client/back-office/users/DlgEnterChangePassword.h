// "Authentication by login and password" (dialog 2009): a user's login of
// authentication by login and password with its password, validity and
// must-change flag. It edits a working copy of the login record and
// compares it with the record it was opened with. User-interface thread
// only.
#pragma once

#include "users/DlgEnterChangePasswordIds.h"
#include "velcore/dialogs/Dlg.h"
#include "velcore/records/KeyRecords.h"

#include <functional>
#include <string>

namespace korrin::enterpassword
{
// The window's ids by their short names.
using enum DlgEnterChangePasswordIds::Dialog;
using enum DlgEnterChangePasswordIds::Control;

// What the dialog answers when the login is to be removed.
constexpr INT_PTR kResultDelete = 8;
constexpr int kTextLimit = 127;
constexpr int kDaysLimit = 3;
constexpr int kMaxValidityDays = 365;
// The days of a new login.
constexpr int kNewLoginDays = 365;
// Bits of the login record's flags.
constexpr int kFlagMustChange = 1;
constexpr int kFlagTemporary = 2;

constexpr COLORREF kInvalidBackground = RGB(255, 204, 204);
constexpr COLORREF kWarningText = RGB(255, 48, 48);
} // namespace korrin::enterpassword

namespace korrin
{
// Characters a login or a password may hold: Latin letters, digits, '-',
// '.' and '_'.
bool IsLoginCharacter(char c);
// The rule a new password must meet: allowed characters only, at least one
// digit, one upper-case and one lower-case Latin letter, and minLength
// characters. On failure error is the reason's text.
bool PasswordMeetsRules(const std::string& password, int minLength, std::string& error);
} // namespace korrin

class CDlgEnterChangePassword : public CDlg
{
public:
    // Whether no other record uses the login (the server is asked).
    using LoginCheck = std::function<bool(int recordId, const std::string& login)>;

    CDlgEnterChangePassword(CGlobalInfo* globalInfo, const CInfoRsaSecurName& login);
    ~CDlgEnterChangePassword() override;
    CDlgEnterChangePassword(const CDlgEnterChangePassword&) = delete;
    CDlgEnterChangePassword& operator=(const CDlgEnterChangePassword&) = delete;

    // For tests and callers with a check of their own; the default asks the
    // plug-in.
    void SetLoginCheck(LoginCheck check) { m_loginCheck = std::move(check); }
    void SetMinPasswordLength(int length) { m_minPasswordLength = length; }

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void EnableControls() override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnOK() override;
    void OnConnectionEvent(int connected) override;
    LRESULT SetColorForEditControl(HWND window, unsigned message, WPARAM dc, LPARAM control) override;
    LRESULT SetColorForStaticControl(HWND window, unsigned message, WPARAM dc, LPARAM control) override;

    // After IDOK: the edited record (its password empty when the stored
    // one is kept).
    const CInfoRsaSecurName& GetLogin() const { return m_login; }
    const std::string& ErrorText() const { return m_error; }
    bool IsUntouched() const { return m_untouched; }

private:
    bool CheckPassword();
    void ShowWarning(bool show);
    void ShowTimes();
    void ErrorBox(unsigned text, int focus, unsigned caption, UINT icon);

    CInfoRsaSecurName m_login;
    CInfoRsaSecurName m_original;
    LoginCheck m_loginCheck;
    int m_minPasswordLength = 8;
    SYSTEMTIME m_start{};
    bool m_untouched = true;
    std::string m_error;
    WPARAM m_passwordChar = 0;
    HFONT m_requirementsFont = nullptr;
    HBRUSH m_invalidBrush = nullptr;
};
