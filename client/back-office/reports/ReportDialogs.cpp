/*
 * Runs the parameter dialogs of several reports and the helpers they share. Each OnInitDialog
 * fills the controls from m_holder, and OnOK writes the choices back to it. An OnOK that refuses
 * the input returns 1 without reaching CDlg::OnOK. CDlgReportUserGroup supplies the choice between
 * all users and one user to the codewords and two-factor dialogs, with -1 in m_user standing for
 * all users.
 */
#include "reports/ReportDialogs.h"

#include "reports/ReportParamDialogs.h"

#include "common/pickers/DlgSelectUsers.h"
#include "kit/PickerSearch.h"
#include "kit/Services.h"
#include "Domain/CInfoUser.h"
#include "common/Vocabulary.h"

#include "velcore/dialogs/Validator.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/reports/Reports.h"

#include "commctrl.h"
#include "windows.h"

#include <cstdio>

using korrin::Text;
using korrin::reportdlg::PickerTime;
using korrin::reportdlg::SetPickerTime;
using namespace korrin::reports::controls;

namespace
{
constexpr unsigned TEXT_INACTIVE_USERS = 516;
constexpr unsigned TEXT_INACTIVITY = 2096;
constexpr unsigned TEXT_OK = 50210;
constexpr unsigned TEXT_CANCEL = 50189;
constexpr unsigned TEXT_NOT_DEFINED = 50148;
constexpr unsigned TEXT_ERROR = 50130;
constexpr unsigned TEXT_BAD_PERIOD = 50169;
constexpr unsigned TEXT_ATTENTION = 50125;
constexpr int MIN_DAYS = 1;
constexpr int MAX_DAYS = 366;
constexpr int CLIENT_CODE_LIMIT = 12;

std::string FormatWith(unsigned id, const char* argument)
{
    const std::string format = Text(id);
    // Large enough for a format with one %s, whose two characters give way to the argument: a
    // format of 20 and an argument of 10 make 28 characters and a terminator, within the 31 bytes
    // reserved.
    std::vector<char> buffer(format.size() + std::strlen(argument) + 1);
    std::snprintf(buffer.data(), buffer.size(), format.c_str(), argument);
    return buffer.data();
}

bool IsClear(const SYSTEMTIME& time)
{
    // Only the date counts: a time of day without a date is still clear.
    return time.wYear == 0 && time.wMonth == 0 && time.wDay == 0;
}

} // namespace

// The default period is the whole current day, 00:00:00.000 to 23:59:59.999. Both ends come from
// one reading of the clock, so they cannot fall on different days; GetSystemTime answers in UTC,
// so the day is the UTC one.
CZntReportUser2AuthData::CZntReportUser2AuthData() : CZntReportData(12)
{
    SYSTEMTIME today{};
    GetSystemTime(&today);
    SYSTEMTIME start = today;
    start.wHour = start.wMinute = start.wSecond = start.wMilliseconds = 0;
    SYSTEMTIME end = today;
    end.wHour = 23;
    end.wMinute = 59;
    end.wSecond = 59;
    end.wMilliseconds = 999;
    period.m_start = start;
    period.m_end = end;
}

namespace korrin::reports
{
bool CheckRequiredText(HWND dialog)
{
    // Eight bytes are enough, since only the first character is tested; a longer name is simply
    // cut.
    char name[8] = {};
    GetDlgItemTextA(dialog, USER_NAME, name, sizeof name);
    if (name[0] != '\0' || IsDlgButtonChecked(dialog, ONE_USER) != BST_CHECKED)
        return true;
    // The group box's caption goes into the message, so the user reads which field is wanted.
    char group[256] = {};
    GetDlgItemTextA(dialog, USER_GROUP, group, sizeof group);
    MessageBoxA(dialog, FormatWith(TEXT_NOT_DEFINED, group).c_str(), Text(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
    SetFocus(GetDlgItem(dialog, USER_NAME));
    return false;
}

// Joins the date of one picker with the clock of another: 5 March in the first and 14:30:00 in the
// second give 5 March 14:30:00. The day and time numbers go out separately, so that callers can
// compare periods without comparing SYSTEMTIME fields.
SYSTEMTIME ReadDateTimePickers(HWND dialog, int dateControl, int timeControl, int& day, int& time)
{
    SYSTEMTIME date = PickerTime(dialog, dateControl);
    const SYSTEMTIME clock = PickerTime(dialog, timeControl);
    day = DayOf(date);
    time = TimeOf(clock);
    date.wHour = clock.wHour;
    date.wMinute = clock.wMinute;
    date.wSecond = clock.wSecond;
    date.wMilliseconds = clock.wMilliseconds;
    return date;
}

bool CtlColorHighlight(HWND, HDC dc, HWND control, int controlNumber)
{
    const bool highlighted = control != nullptr && GetDlgCtrlID(control) == controlNumber;
    if (highlighted)
        SetTextColor(dc, HexToCOLORREF("0x204080"));
    // Set for every control passed in, highlighted or not, so the text's background matches the
    // dialog's face; the answer is true just for the highlighted one.
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return highlighted;
}

void SetDlgItemCount(HWND dialog, int control, unsigned number)
{
    char buffer[1024] = {};
    GetDlgItemTextA(dialog, control, buffer, sizeof buffer);
    std::string text = buffer;
    const std::size_t colon = text.rfind(':');
    // Everything after the last colon is replaced: "Chosen: 3" with 12 becomes "Chosen: 12", and
    // earlier colons stay. A caption without a colon is replaced whole, by a blank and the number.
    text = (colon == std::string::npos ? std::string() : text.substr(0, colon + 1)) + " " + std::to_string(number);
    SetDlgItemTextA(dialog, control, text.c_str());
}

// user and fullName are written only on success, so after a cancel or a failed lookup the caller
// still has its earlier choice.
bool ChooseUser(CGlobalInfo* globalInfo, HWND owner, int& user, std::string& fullName)
{
    int picked = -1;
    {
        // Declared before the picker, so it outlives it and ends with the block. The picked number
        // is copied out because the picker is gone by the lookup below.
        korrin::pickers::ResourceScope scope(korrin::PluginModule());
        CDlgSelectUsers picker(globalInfo, user, nullptr);
        if (picker.DoModal(owner) != IDOK)
            return false;
        picked = picker.GetUserId();
    }
    korrin::Services* plugin = korrin::TheServices();
    const Mivo::CInfoUser* found = plugin != nullptr ? plugin->FindUser(picked, false) : nullptr;
    if (found == nullptr)
        return false;
    user = found->UserId;
    fullName = found->Person.Name.GetFullName();
    return true;
}
} // namespace korrin::reports

using namespace korrin::reports;

// ------------------------------------------------------------- inactivity

int CDlgReportParamsInactiveUsers::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    const int result = CDlg::OnInitDialog(wparam, lparam);
    SetDlgItemInt(IDC_DAYS, static_cast<unsigned>(m_holder->days), FALSE);
    SetWindowTextA(m_hWnd, Text(TEXT_INACTIVE_USERS).c_str());
    SetDlgItemTextA(IDC_LABEL, Text(TEXT_INACTIVITY));
    SetDlgItemTextA(IDOK, Text(TEXT_OK));
    SetDlgItemTextA(IDCANCEL, Text(TEXT_CANCEL));
    // The range binds the spin arrows, not what is typed into the field, which is why OnOK checks
    // the same limits again.
    SendDlgItemMessageA(IDC_SPIN, UDM_SETRANGE32, MIN_DAYS, MAX_DAYS);
    EnableControls();
    return result;
}

void CDlgReportParamsInactiveUsers::EnableControls()
{
    BOOL translated = FALSE;
    const UINT days = GetDlgItemInt(IDC_DAYS, &translated, FALSE);
    // translated is FALSE for an empty field or one that is no number. A typed 400 still enables
    // OK and is refused later by the validator.
    EnableWindow(GetDlgItem(IDOK), translated && days != 0);
}

int CDlgReportParamsInactiveUsers::OnOK()
{
    BOOL translated = FALSE;
    m_holder->days = static_cast<int>(GetDlgItemInt(IDC_DAYS, &translated, FALSE));
    CDlgValidator validator(this, true, false);
    if (!validator.CheckIntMinMax(IDC_DAYS, Text(TEXT_INACTIVITY).c_str(), MIN_DAYS, MAX_DAYS, true))
        return 1;
    return CDlg::OnOK();
}

// ------------------------------------------------------------- stop orders

int CDlgReportStopOrderSelectPeriod::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    const int result = CDlg::OnInitDialog(wparam, lparam);
    if (!m_holder->period.IsClear())
    {
        SetPickerTime(m_hWnd, IDC_FIRST_DAY, m_holder->period.m_start);
        SetPickerTime(m_hWnd, IDC_LAST_DAY, m_holder->period.m_end);
    }
    // 8 is the short view; any other stored value opens the dialog with the full one, which OnOK
    // stores as 7.
    const bool brief = m_holder->view == 8;
    CheckDlgButton(m_hWnd, IDC_SHORT, brief ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_hWnd, IDC_FULL, brief ? BST_UNCHECKED : BST_CHECKED);
    SendDlgItemMessageA(IDC_CLIENT_CODE, EM_LIMITTEXT, CLIENT_CODE_LIMIT, 0);
    // The user is chosen again each run, whatever the holder remembers.
    m_user = -1;
    SetDlgItemTextA(USER_NAME, "");
    return result;
}

int CDlgReportStopOrderSelectPeriod::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code == BN_CLICKED && id == USER_BUTTON)
    {
        std::string name;
        if (ChooseUser(m_globalInfo, m_hWnd, m_user, name))
            SetDlgItemTextA(USER_NAME, name);
        return 1;
    }
    if (code == BN_CLICKED && (id == IDC_FULL || id == IDC_SHORT))
    {
        // Both buttons are set from the one clicked, so exactly one is checked afterwards, as OnOK
        // relies on when it reads IDC_FULL alone.
        CheckDlgButton(m_hWnd, IDC_FULL, id == IDC_FULL ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(m_hWnd, IDC_SHORT, id == IDC_SHORT ? BST_CHECKED : BST_UNCHECKED);
        return 1;
    }
    return CDlg::OnCommand(id, control, code);
}

int CDlgReportStopOrderSelectPeriod::OnOK()
{
    m_holder->user = m_user;
    m_holder->period.m_start = PickerTime(m_hWnd, IDC_FIRST_DAY);
    m_holder->period.m_end = PickerTime(m_hWnd, IDC_LAST_DAY);
    m_firstDay = DayOf(m_holder->period.m_start);
    m_lastDay = DayOf(m_holder->period.m_end);
    m_view = IsDlgButtonChecked(m_hWnd, IDC_FULL) == BST_CHECKED ? 7 : 8;
    m_holder->view = m_view;
    // An answer of 0 refuses the period and leaves the dialog open; the client code is read only
    // once the period has passed.
    if (CheckReportPeriod(m_hWnd, m_firstDay, m_lastDay) == 0)
        return 1;
    m_clientCode = GetDlgItemTextA(IDC_CLIENT_CODE);
    return CDlg::OnOK();
}

// -------------------------------------------------------------- user group

void CDlgReportUserGroup::InitUserGroup(int holderUser)
{
    // All users is the starting state, and it remains when the holder has -1 or a user that
    // FindUser no longer finds.
    CheckDlgButton(m_hWnd, ALL_USERS, BST_CHECKED);
    CheckDlgButton(m_hWnd, ONE_USER, BST_UNCHECKED);
    korrin::Services* plugin = korrin::TheServices();
    const Mivo::CInfoUser* found =
        holderUser != -1 && plugin != nullptr ? plugin->FindUser(holderUser, false) : nullptr;
    if (found != nullptr)
    {
        CheckDlgButton(m_hWnd, ALL_USERS, BST_UNCHECKED);
        CheckDlgButton(m_hWnd, ONE_USER, BST_CHECKED);
        m_user = found->UserId;
        SetDlgItemTextA(USER_NAME, found->Person.Name.GetFullName());
    }
    // Has to come after the buttons are set: it reads ALL_USERS and, if that is checked, resets
    // m_user to -1 and empties the name, which would undo a restored user.
    EnableControls();
}

int CDlgReportUserGroup::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code == BN_CLICKED && (id == ALL_USERS || id == ONE_USER))
    {
        CheckDlgButton(m_hWnd, ALL_USERS, id == ALL_USERS ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(m_hWnd, ONE_USER, id == ONE_USER ? BST_CHECKED : BST_UNCHECKED);
        // Going to all users drops the picked user, so coming back to one user starts with an
        // empty name.
        EnableControls();
        return 1;
    }
    if (code == BN_CLICKED && id == USER_BUTTON)
    {
        std::string name;
        if (ChooseUser(m_globalInfo, m_hWnd, m_user, name))
            SetDlgItemTextA(USER_NAME, name);
        return 1;
    }
    return CDlg::OnCommand(id, control, code);
}

void CDlgReportUserGroup::EnableControls()
{
    const bool all = IsDlgButtonChecked(m_hWnd, ALL_USERS) == BST_CHECKED;
    // Emptying the name is itself a change the base hands back here: only
    // a name that is there is emptied.
    if (all)
    {
        m_user = -1;
        if (GetDlgItemTextLen(USER_NAME) > 0)
            SetDlgItemTextA(USER_NAME, "");
    }
    // Exactly one of the two stays checked.
    CheckDlgButton(m_hWnd, ONE_USER, all ? BST_UNCHECKED : BST_CHECKED);
    EnableWindow(GetDlgItem(USER_NAME), !all);
    EnableWindow(GetDlgItem(USER_BUTTON), !all);
}

// --------------------------------------------------------------- codewords

int CDlgReportSelectM2AUsers::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    const int result = CDlg::OnInitDialog(wparam, lparam);
    InitUserGroup(m_holder->user);
    return result;
}

int CDlgReportSelectM2AUsers::OnOK()
{
    // With one user chosen but no name shown, m_user may still be -1, which would otherwise be
    // stored as all users.
    if (!CheckRequiredText(m_hWnd))
        return 1;
    m_holder->user = m_user;
    return CDlg::OnOK();
}

// -------------------------------------------------------------- two-factor

int CDlgReportSelectUser2Auth::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    const int result = CDlg::OnInitDialog(wparam, lparam);
    InitUserGroup(m_holder->user);
    if (!IsClear(m_holder->period.m_start))
    {
        // One stored moment feeds two pickers, the day picker taking its date and the time picker
        // its clock; OnOK joins them again.
        SetPickerTime(m_hWnd, IDC_FIRST_DAY, m_holder->period.m_start);
        SetPickerTime(m_hWnd, IDC_FIRST_TIME, m_holder->period.m_start);
        SetPickerTime(m_hWnd, IDC_LAST_DAY, m_holder->period.m_end);
        SetPickerTime(m_hWnd, IDC_LAST_TIME, m_holder->period.m_end);
    }
    return result;
}

int CDlgReportSelectUser2Auth::OnOK()
{
    if (!CheckRequiredText(m_hWnd))
        return 1;
    // Kept in locals until the period has passed the check, so a refused period leaves the
    // holder's period and user as they were.
    const SYSTEMTIME start = ReadDateTimePickers(m_hWnd, IDC_FIRST_DAY, IDC_FIRST_TIME, m_firstDay, m_firstTime);
    const SYSTEMTIME end = ReadDateTimePickers(m_hWnd, IDC_LAST_DAY, IDC_LAST_TIME, m_lastDay, m_lastTime);
    const bool daysWrong = m_lastDay < m_firstDay;
    // Times are compared only within one day: the 5th 18:00 to the 6th 09:00 passes, the 5th 18:00
    // to the 5th 09:00 is refused, and two equal moments pass.
    if (daysWrong || (m_lastDay == m_firstDay && m_lastTime < m_firstTime))
    {
        MessageBoxA(m_hWnd, Text(TEXT_BAD_PERIOD).c_str(), Text(TEXT_ATTENTION).c_str(), MB_OK | MB_ICONWARNING);
        // The focus goes to the first picker of the pair that is out of order, days or times.
        SetFocus(GetDlgItem(daysWrong ? IDC_FIRST_DAY : IDC_FIRST_TIME));
        return 1;
    }
    m_holder->user = m_user;
    m_holder->period.m_start = start;
    m_holder->period.m_end = end;
    return CDlg::OnOK();
}
