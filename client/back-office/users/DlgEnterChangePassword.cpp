/*
 * Takes a login, its password, its validity in days and its must-change flag from first display to
 * a checked result. OnInitDialog fills the controls, OnCommand copies changes into m_login as they
 * happen, and OnOK reads the controls again and closes the dialog once its checks pass.
 * m_untouched separates a password the dialog put into the field from one the user typed.
 * CheckPassword relies on it and serves the focus handler, the field's colouring and OnOK alike,
 * leaving the reason of a failure in m_error.
 */
#include "users/DlgEnterChangePassword.h"

#include "common/Vocabulary.h"
#include "kit/Services.h"
#include "users/catalog/UserCardHelpers.h"

#include "velcore/plugin/PluginZNT.h"
#include "velcore/records/RecordShape.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace korrin::enterpassword;

namespace
{
constexpr unsigned kTextRequirements = 44005;
constexpr unsigned kTextPermanent = 531;
constexpr unsigned kTextTemporary = 532;
constexpr unsigned kTextExpire = 535;
constexpr unsigned kTextRemoveLogin = 2107;
constexpr unsigned kTextPasswordRules = 40306;
constexpr unsigned kTextPasswordLength = 40307;
constexpr unsigned kTextLoginCharacters = 25506;
constexpr unsigned kTextLoginInUse = 2114;
constexpr unsigned kTextFieldEmpty = 50166;
constexpr unsigned kTextTooManyDays = 2094;
constexpr unsigned kTextNotPositive = 50165;
constexpr unsigned kTextLoginWrong = 2083;
constexpr unsigned kCaptionAttention = 50125;
constexpr unsigned kCaptionError = 50130;

// The vocabulary text itself is the format string, so a text used here may hold one int conversion
// and no other. Results longer than 1023 characters are cut.
std::string Format(unsigned textId, int value)
{
    char text[1024] = {};
    std::snprintf(text, sizeof text, korrin::Text(textId).c_str(), value);
    return text;
}

// Converts without a time zone shift, so local ticks give local time.
SYSTEMTIME FromTicks(std::int64_t ticks)
{
    const FILETIME file = korrin::TicksFileTime(ticks);
    SYSTEMTIME time{};
    FileTimeToSystemTime(&file, &time);
    return time;
}

// The password time as the server sends it: a date with a time, either
// "dd.mm.yyyy hh:mm[:ss]" or "yyyy-mm-dd hh:mm[:ss]".
bool ParseSetTime(const std::string& text, SYSTEMTIME& out)
{
    unsigned short a = 0, b = 0, c = 0, hour = 0, minute = 0;
    SYSTEMTIME time{};
    // The count of 5 decides the format. "2024-03-05 10:20" stops after the first number here,
    // because a dot is expected, and is then read by the second pattern. Seconds in the text are
    // ignored.
    if (std::sscanf(text.c_str(), "%hu.%hu.%hu %hu:%hu", &a, &b, &c, &hour, &minute) == 5)
    {
        time.wDay = a;
        time.wMonth = b;
        // The year is taken as written; a two-digit one is not expanded.
        time.wYear = c;
    }
    else if (std::sscanf(text.c_str(), "%hu-%hu-%hu%*[ T]%hu:%hu", &a, &b, &c, &hour, &minute) == 5)
    {
        time.wYear = a;
        time.wMonth = b;
        time.wDay = c;
    }
    else
        return false;
    time.wHour = hour;
    time.wMinute = minute;
    FILETIME check{};
    // The ranges catch plain nonsense, and the conversion catches dates that do not exist, such as
    // 31.02. The caller's value is written after both, so a failure leaves it alone.
    if (time.wMonth < 1 || time.wMonth > 12 || time.wDay < 1 || time.wDay > 31 || hour > 23 || minute > 59 ||
        !SystemTimeToFileTime(&time, &check))
        return false;
    out = time;
    return true;
}

// The characters are overwritten before clear(), which by itself resets the length and leaves the
// old contents in the buffer.
void Wipe(std::string& text)
{
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}
} // namespace

namespace korrin
{
// Spelled out as ranges, so the answer does not depend on the locale, as isalnum would. Accented
// letters and spaces are refused.
bool IsLoginCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_';
}

// The order decides which reason is reported: a forbidden character first, then a missing kind of
// character, then the length. With minLength 8, "Abc1" has all three kinds and fails with the
// length text, while "abc1" fails with the rules text.
bool PasswordMeetsRules(const std::string& password, int minLength, std::string& error)
{
    bool digit = false;
    bool upper = false;
    bool lower = false;
    for (char c : password)
    {
        if (!IsLoginCharacter(c))
        {
            error = Text(kTextPasswordRules);
            return false;
        }
        digit = digit || (c >= '0' && c <= '9');
        upper = upper || (c >= 'A' && c <= 'Z');
        lower = lower || (c >= 'a' && c <= 'z');
    }
    if (!digit || !upper || !lower)
    {
        error = Text(kTextPasswordRules);
        return false;
    }
    if (static_cast<int>(password.size()) < minLength)
    {
        error = Format(kTextPasswordLength, minLength);
        return false;
    }
    // Success empties the text, so a reason from an earlier attempt does not linger.
    error.clear();
    return true;
}
} // namespace korrin

// Both copies start equal. The default term below goes into m_login alone, so m_original keeps
// what the caller passed.
CDlgEnterChangePassword::CDlgEnterChangePassword(CGlobalInfo* globalInfo, const CInfoRsaSecurName& login)
    : CDlg(kDialogId, globalInfo), m_login(login), m_original(login)
{
    if (m_login.m_rsaUserName.empty())
        m_login.m_validityTerm = kNewLoginDays;
    // Without services the minimum length keeps its initial value and no connection events are
    // requested.
    if (korrin::Services* plugin = korrin::TheServices())
    {
        m_minPasswordLength = plugin->GetMinPasswordLength();
        // Connection events reach the dialog while it is open.
        plugin->PluginBase().AddDialog(this, -1);
    }
    // The services are looked up at each call rather than captured. If there are none the answer
    // is false, and OnOK treats the login as in use.
    m_loginCheck = [](int recordId, const std::string& name)
    {
        korrin::Services* plugin = korrin::TheServices();
        return plugin != nullptr && plugin->GetRsaSecurName(recordId, nullptr, name.c_str());
    };
}

// Takes back the registration made in the constructor, so the plug-in does not keep a pointer to a
// destroyed dialog. The font and the brush are created on demand and may be null here.
CDlgEnterChangePassword::~CDlgEnterChangePassword()
{
    if (korrin::Services* plugin = korrin::TheServices())
        plugin->PluginBase().DeleteDialog(this);
    if (m_requirementsFont != nullptr)
        DeleteObject(m_requirementsFont);
    if (m_invalidBrush != nullptr)
        DeleteObject(m_invalidBrush);
    Wipe(m_login.m_password);
    Wipe(m_original.m_password);
}

int CDlgEnterChangePassword::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    CDlg::OnInitDialog(wparam, lparam);
    // Kept so that kShow can bring back the same masking character after showing plain text.
    m_passwordChar = static_cast<WPARAM>(SendDlgItemMessageA(kPassword, EM_GETPASSWORDCHAR, 0, 0));
    // Set before the fields are filled, because filling them sends EN_CHANGE and the handler in
    // OnCommand reads it.
    m_untouched = true;

    SetDlgItemTextA(kRequirements, Format(kTextRequirements, m_minPasswordLength));
    if (HFONT font = reinterpret_cast<HFONT>(SendMessageA(m_hWnd, WM_GETFONT, 0, 0)))
    {
        LOGFONTA shape{};
        if (GetObjectA(font, sizeof shape, &shape) != 0)
        {
            // The requirements read larger than the dialog's text; a font
            // of no stated height is the 8-point one.
            const LONG height = shape.lfHeight != 0 ? shape.lfHeight : -11;
            // A negative height gives the character height and a positive one the cell height, so
            // growing means moving away from zero: -11 becomes -13, and 13 becomes 15.
            shape.lfHeight = height < 0 ? height - 2 : height + 2;
            m_requirementsFont = CreateFontIndirectA(&shape);
            if (m_requirementsFont != nullptr)
                SendDlgItemMessageA(kRequirements, WM_SETFONT, reinterpret_cast<WPARAM>(m_requirementsFont), TRUE);
        }
    }
    // These limits apply to typing; text set by the program is not shortened by them.
    SendDlgItemMessageA(kLogin, EM_LIMITTEXT, kTextLimit, 0);
    SendDlgItemMessageA(kPassword, EM_LIMITTEXT, kTextLimit, 0);
    SendDlgItemMessageA(kDays, EM_LIMITTEXT, kDaysLimit, 0);

    SetDlgItemTextA(kLogin, m_login.m_rsaUserName);
    // A new login starts with an empty field. For an existing one whose password is not known
    // here, the marker stands in the field to show that one is stored.
    if (m_login.m_rsaUserName.empty())
        SetDlgItemTextA(kPassword, "");
    else
        SetDlgItemTextA(kPassword,
                        m_login.m_password.empty() ? std::string(HIDDEN_PASSWORD_MARKER) : m_login.m_password);
    SetDlgItemCheck(kMustChange, (m_login.m_flags & kFlagMustChange) != 0 ? BST_CHECKED : BST_UNCHECKED);
    ShowWarning(false);

    // A missing or unreadable set time counts as now, so the validity is reckoned from the moment
    // of opening.
    if (!ParseSetTime(m_login.m_setTime, m_start))
        GetLocalTime(&m_start);
    ShowTimes();
    EnableItem(kShow, m_login.m_password.empty());
    EnableControls();
    return 1;
}

// Shows the start, the type and the expiry. It reads m_start and m_login, so both must be set
// before the call.
void CDlgEnterChangePassword::ShowTimes()
{
    char text[256] = {};
    std::snprintf(text, sizeof text, "%02hu.%02hu.%04hu, %02hu:%02hu", m_start.wDay, m_start.wMonth, m_start.wYear,
                  m_start.wHour, m_start.wMinute);
    SetDlgItemTextA(kCreated, text);

    const bool temporary = (m_login.m_flags & kFlagTemporary) != 0;
    SetDlgItemTextA(kPasswordType, korrin::Text(temporary ? kTextTemporary : kTextPermanent));
    constexpr std::int64_t kTicksPerMinute = 600000000LL;
    // The length is in minutes in either case: a temporary password has its own count, a permanent
    // one turns days into minutes, so 2 days give 2880. The 64-bit type is needed for the product
    // with the ticks per minute.
    const std::int64_t length =
        temporary ? std::int64_t{m_login.m_validityMins} : std::int64_t{m_login.m_validityTerm} * 24 * 60;
    const std::int64_t expiryTicks = korrin::SystemTimeTicks(m_start) + length * kTicksPerMinute;
    const SYSTEMTIME expiry = FromTicks(expiryTicks);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Both times are local wall-clock values, so their difference needs no conversion. A password
    // already expired shows zero left.
    std::int64_t left = (expiryTicks - korrin::SystemTimeTicks(now)) / kTicksPerMinute;
    if (left < 0)
        left = 0;
    char date[32] = {};
    std::snprintf(date, sizeof date, "%02hu.%02hu.%04hu", expiry.wDay, expiry.wMonth, expiry.wYear);
    // The remaining minutes are split into days, hours and minutes: 1565 gives 1, 2 and 5. The
    // vocabulary text must take a string and five ints in this order.
    std::snprintf(text, sizeof text, korrin::Text(kTextExpire).c_str(), date, expiry.wHour, expiry.wMinute,
                  static_cast<int>(left / (24 * 60)), static_cast<int>(left / 60 % 24), static_cast<int>(left % 60));
    SetDlgItemTextA(kExpire, text);
    SetDlgItemTextA(kDays, std::to_string(m_login.m_validityTerm));
}

void CDlgEnterChangePassword::ShowWarning(bool show)
{
    if (HWND warning = GetDlgItem(kWarning))
        ShowWindow(warning, show ? SW_SHOW : SW_HIDE);
}

// Judges the field's present text, not m_login. The rules apply only to a password the user typed;
// a shown one, or the marker of a saved record, passes as it is and leaves m_error unchanged.
bool CDlgEnterChangePassword::CheckPassword()
{
    std::string shown = GetDlgItemTextA(kPassword);
    // An empty field fails even untouched: a new login opens with one, and
    // its password must be given before it is saved.
    if (shown.empty())
    {
        m_error = korrin::Text(kTextPasswordRules);
        return false;
    }
    if (m_untouched)
    {
        Wipe(shown);
        return true;
    }
    const bool placeholder = shown == HIDDEN_PASSWORD_MARKER;
    if (placeholder)
    {
        Wipe(shown);
        // The marker means "keep the stored password", which a record without a row of its own
        // does not have.
        if (m_login.m_userId == EMPTY_ROW_KEY)
        {
            m_error = korrin::Text(kTextPasswordRules);
            return false;
        }
        return true;
    }
    const bool passed = korrin::PasswordMeetsRules(shown, m_minPasswordLength, m_error);
    Wipe(shown);
    return passed;
}

// OK needs both texts and a difference from the opening record. kShow stays disabled while the
// field holds text the user did not type, so a password already in the record or the marker cannot
// be revealed.
void CDlgEnterChangePassword::EnableControls()
{
    const bool loginGiven = GetDlgItemTextLen(kLogin) > 0;
    const bool passwordGiven = GetDlgItemTextLen(kPassword) > 0;
    EnableItem(IDOK, loginGiven && passwordGiven && m_login != m_original);
    EnableItem(kShow, !(passwordGiven && m_untouched));
}

void CDlgEnterChangePassword::ErrorBox(unsigned text, int focus, unsigned caption, UINT icon)
{
    // The focus moves after the box is closed, since the box takes it while open.
    MessageBoxA(m_hWnd, korrin::Text(text).c_str(), korrin::Text(caption).c_str(), MB_OK | icon);
    if (HWND field = GetDlgItem(focus))
        SetFocus(field);
}

int CDlgEnterChangePassword::OnCommand(unsigned id, HWND control, unsigned code)
{
    switch (id)
    {
    case kLogin:
        if (code == EN_CHANGE)
            m_login.m_rsaUserName = GetDlgItemTextA(kLogin);
        break;
    case kDays:
        // Text without a number gives 0 here; OnOK reads the field again and refuses it.
        if (code == EN_CHANGE)
            m_login.m_validityTerm = std::atoi(GetDlgItemTextA(kDays).c_str());
        break;
    case kPassword:
        if (code == EN_CHANGE)
        {
            std::string shown = GetDlgItemTextA(kPassword);
            Wipe(m_login.m_password);
            // The marker is never stored as a password. An empty m_password therefore stands for
            // "no new password given".
            if (shown != HIDDEN_PASSWORD_MARKER)
                m_login.m_password = shown;
            Wipe(shown);
            // Filling the field in OnInitDialog also arrives here, but brings the marker or the
            // original password, so the flag holds. The first differing character typed clears it
            // for good.
            if (m_untouched && !m_login.m_password.empty() && m_login.m_password != m_original.m_password)
                m_untouched = false;
        }
        else if (code == EN_SETFOCUS && m_untouched)
            SetDlgItemTextA(kPassword, "");
        else if (code == EN_KILLFOCUS)
        {
            const bool passed = CheckPassword();
            // Typing sets the modify flag and SetDlgItemTextA resets it, so passing through the
            // field does not change the warning's text, though it may still show or hide it.
            if (SendDlgItemMessageA(kPassword, EM_GETMODIFY, 0, 0) != 0)
                SetDlgItemTextA(kWarning, m_error);
            ShowWarning(!passed);
            if (HWND field = GetDlgItem(kPassword))
                InvalidateRect(field, nullptr, TRUE);
        }
        break;
    case kMustChange:
        if (code == BN_CLICKED)
        {
            if (IsDlgButtonChecked(kMustChange) == BST_CHECKED)
                m_login.m_flags |= kFlagMustChange;
            else
                m_login.m_flags &= ~kFlagMustChange;
        }
        break;
    case kShow:
        if (code == BN_CLICKED)
        {
            const bool plain = IsDlgButtonChecked(kShow) == BST_CHECKED;
            SendDlgItemMessageA(kPassword, EM_SETPASSWORDCHAR, plain ? 0 : m_passwordChar, 0);
            if (HWND field = GetDlgItem(kPassword))
                InvalidateRect(field, nullptr, TRUE);
        }
        break;
    case kDeleteLogin:
        // Not the base's: its button 8 closes a dialog without asking.
        if (code == BN_CLICKED)
        {
            if (MessageBoxA(m_hWnd, korrin::Text(kTextRemoveLogin).c_str(), korrin::Text(kCaptionAttention).c_str(),
                            MB_YESNO | MB_ICONWARNING) == IDYES)
            {
                // The caller tells removal from saving by this result. Nothing typed is checked on
                // this way out.
                EndDialog(static_cast<unsigned>(kResultDelete));
                return 1;
            }
            EnableControls();
            return 0;
        }
        break;
    default:
        break;
    }
    return CDlg::OnCommand(id, control, code);
}

int CDlgEnterChangePassword::OnOK()
{
    // Read again from the control, so the checks below judge what is on screen. A refusal returns
    // 1 without EndDialog, which leaves the dialog open for correction.
    m_login.m_rsaUserName = GetDlgItemTextA(kLogin);
    const std::string& login = m_login.m_rsaUserName;
    // The empty login is refused before the password is looked at.
    if (login.empty())
    {
        ErrorBox(kTextLoginWrong, kLogin, kCaptionError, MB_ICONERROR);
        return 1;
    }
    if (!std::all_of(login.begin(), login.end(), korrin::IsLoginCharacter))
    {
        ErrorBox(kTextLoginCharacters, kLogin, kCaptionError, MB_ICONERROR);
        return 1;
    }
    // Asked after the local checks, so a malformed login causes no query. An empty function skips
    // the check; the record's id goes along with the name.
    if (m_loginCheck && !m_loginCheck(m_login.m_userId, login))
    {
        ErrorBox(kTextLoginInUse, kLogin, kCaptionAttention, MB_ICONINFORMATION);
        return 1;
    }
    if (!CheckPassword())
    {
        SetDlgItemTextA(kWarning, m_error);
        ShowWarning(true);
        return 1;
    }
    std::string shown = GetDlgItemTextA(kPassword);
    Wipe(m_login.m_password);
    // With the marker still in the field the password stays empty, which tells the caller to keep
    // the stored one.
    if (shown != HIDDEN_PASSWORD_MARKER)
        m_login.m_password = shown;
    Wipe(shown);
    if (IsDlgButtonChecked(kMustChange) == BST_CHECKED)
        m_login.m_flags |= kFlagMustChange;
    else
        m_login.m_flags &= ~kFlagMustChange;

    const std::string daysText = GetDlgItemTextA(kDays);
    if (daysText.empty())
    {
        ErrorBox(kTextFieldEmpty, kDays, kCaptionError, MB_ICONERROR);
        return 1;
    }
    // Text that is no number gives 0 and is refused below as not positive. With three digits
    // allowed, 365 passes and 366 to 999 are too many.
    const long days = std::strtol(daysText.c_str(), nullptr, 10);
    if (days > kMaxValidityDays)
    {
        // ErrorBox takes a plain text id; this message needs the limit put into it, so the box is
        // shown and the focus set by hand.
        MessageBoxA(m_hWnd, Format(kTextTooManyDays, kMaxValidityDays).c_str(), korrin::Text(kCaptionError).c_str(),
                    MB_OK | MB_ICONERROR);
        if (HWND field = GetDlgItem(kDays))
            SetFocus(field);
        return 1;
    }
    if (days <= 0)
    {
        ErrorBox(kTextNotPositive, kDays, kCaptionError, MB_ICONERROR);
        return 1;
    }
    m_login.m_validityTerm = static_cast<int>(days);
    EndDialog(IDOK);
    return 1;
}

void CDlgEnterChangePassword::OnConnectionEvent(int connected)
{
    CDlg::OnConnectionEvent(connected);
    // The registration lasts from constructor to destructor, longer than the window, so an event
    // can arrive when there are no controls.
    if (m_hWnd == nullptr)
        return;
    const int ids[] = {kLogin, kDeleteLogin, kPassword, kShow, IDOK, kCreated, kExpire, kDays, kMustChange};
    for (int id : ids)
        EnableItem(id, connected != 0);
}

LRESULT CDlgEnterChangePassword::SetColorForEditControl(HWND, unsigned, WPARAM dc, LPARAM control)
{
    HWND field = reinterpret_cast<HWND>(control);
    // A zero answer leaves the colours alone. The field is not marked while it has the focus, so a
    // half-typed password does not turn it red.
    if (field == nullptr || field != GetDlgItem(kPassword) || GetFocus() == field)
        return 0;
    if (CheckPassword())
        return 0;
    // Made once and reused. The brush has to outlive this call because the caller paints with it,
    // so the destructor deletes it.
    if (m_invalidBrush == nullptr)
        m_invalidBrush = CreateSolidBrush(kInvalidBackground);
    SetBkColor(reinterpret_cast<HDC>(dc), kInvalidBackground);
    return reinterpret_cast<LRESULT>(m_invalidBrush);
}

LRESULT CDlgEnterChangePassword::SetColorForStaticControl(HWND, unsigned, WPARAM dc, LPARAM control)
{
    if (reinterpret_cast<HWND>(control) != GetDlgItem(kWarning))
        return 0;
    SetTextColor(reinterpret_cast<HDC>(dc), kWarningText);
    SetBkMode(reinterpret_cast<HDC>(dc), TRANSPARENT);
    // A system brush belongs to Windows and must not be deleted, unlike m_invalidBrush.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}
