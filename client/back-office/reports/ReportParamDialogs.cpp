// The report parameter dialogs of the positions, messages, profiles,
// common-rights, period and transaction-statistics reports.
#include "reports/ReportParamDialogs.h"

#include "reports/ReportDialogs.h"

#include "common/pickers/DlgSelectUsers.h"
#include "kit/Services.h"
#include "Domain/CInfoUser.h"
#include "kit/RowvaneControl.h"
#include "kit/Text.h"
#include "common/Vocabulary.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/plugin/GlobalInfo.h"
#include "velcore/reports/Reports.h"

#include <commctrl.h>

#include <algorithm>
#include <array>

using korrin::reportparams::DayNumber;
namespace rd = korrin::reportdlg;
using korrin::reports::CheckRequiredText;

namespace korrin::reportdlg
{
// A null service object, an identifier of 0 or below and an unknown user all give false, and
// displayName is then left as it was. The callers count on this: 0 and -1 both stand for "no
// particular user" in this file.
bool UserDisplayName(int32_t user, std::string& displayName)
{
    korrin::Services* plugin = korrin::TheServices();
    const Mivo::CInfoUser* found = plugin != nullptr && user > 0 ? plugin->FindUser(user, false) : nullptr;
    if (found == nullptr)
        return false;
    displayName = found->Person.Name.GetFullName();
    return true;
}

namespace
{
// Holds the one replacement chooser that SetUserChooser writes and ChooseUser reads. It is created
// empty on first use, so until something is set the real dialog runs.
UserChooser& Chooser()
{
    static UserChooser chooser;
    return chooser;
}
} // namespace

void SetUserChooser(UserChooser chooser)
{
    // Takes effect with the next ChooseUser. An empty function tests false there, which brings the
    // dialog back.
    Chooser() = std::move(chooser);
}

// The caller's chosen and displayName change only on success: a cancelled choice or a user without
// a record returns false and leaves both alone.
bool ChooseUser(CGlobalInfo* globalInfo, HWND owner, int32_t current, int32_t& chosen, std::string& displayName)
{
    // Starts as an identifier no lookup accepts, so a chooser that returns true without setting it
    // still ends in false at the name lookup below.
    int32_t picked = -1;
    if (Chooser())
    {
        if (!Chooser()(owner, current, picked))
            return false;
    }
    else
    {
        // The user list's template and texts are the plug-in's.
        korrin::wnd::ResourceHandleScope scope;
        CDlgSelectUsers select(globalInfo, current, nullptr);
        if (select.DoModal(owner) != IDOK)
            return false;
        picked = select.GetUserId();
    }
    // Doubles as the check of the pick: an identifier the plug-in can't find is refused here,
    // before chosen is written.
    if (!UserDisplayName(picked, displayName))
        return false;
    chosen = picked;
    return true;
}
} // namespace korrin::reportdlg

namespace
{
// The dialogs' items are read and set as the family's are.
using korrin::items::Check;
using korrin::items::Checked;
using korrin::reportdlg::ItemText;


// The firm and client codes: at most 12 characters, no spaces.
void CheckCodeInput(HWND dialog, int id, unsigned code)
{
    HWND edit = GetDlgItem(dialog, id);
    CheckInputText(edit, static_cast<WORD>(code), rd::kCodeLength, &is_valid_input);
    // Read only after CheckInputText has run, so the blanks are taken out of whatever that call
    // left in the field.
    std::string text = ItemText(dialog, id);
    if (text.find(' ') == std::string::npos)
        return;
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    // Setting the text of a single-line edit raises EN_CHANGE again and so leads back into this
    // function. The text then holds no blank and the early return above ends the round. "AB 12"
    // becomes "AB12" on the first pass, and the second changes nothing.
    SetWindowTextA(edit, text.c_str());
    // Replacing the text resets the caret, so it is put behind the last character for typing to go
    // on: at 4 for "AB12".
    SendMessageA(edit, EM_SETSEL, text.size(), text.size());
}

// The user group of the positions and messages dialogs: "by all users"
// drops the chosen user, and exactly one of the two buttons is checked.
void EnableUserGroup(HWND dialog, int32_t& user)
{
    // The "all users" button alone decides the state; the other button, the field and the pick
    // button follow from it. With neither button checked the group therefore settles on "one
    // user".
    const bool all = Checked(dialog, rd::kAllUsers);
    if (all && user != -1)
    {
        // -1 is the working copies' value for "all users". Field and identifier are cleared
        // together so that the name shown can't outlive the user it belongs to.
        user = -1;
        SetDlgItemTextA(dialog, rd::kUserField, "");
    }
    Check(dialog, rd::kAllUsers, all);
    Check(dialog, rd::kOneUser, !all);
    EnableWindow(GetDlgItem(dialog, rd::kUserField), !all);
    EnableWindow(GetDlgItem(dialog, rd::kUserButton), !all);
}

// Expects the dialog already set to "all users" and user already at the caller's value for that. A
// stored user who can no longer be found then simply leaves those defaults standing.
void RestoreUser(HWND dialog, int32_t stored, int32_t& user)
{
    std::string name;
    if (!rd::UserDisplayName(stored, name))
        return;
    Check(dialog, rd::kAllUsers, false);
    Check(dialog, rd::kOneUser, true);
    user = stored;
    SetDlgItemTextA(dialog, rd::kUserField, name.c_str());
}

// The current user is passed along as the starting choice. Cancel leaves both the identifier and
// the shown name as they were.
bool PickUser(CGlobalInfo* info, HWND dialog, int32_t& user)
{
    int32_t chosen = -1;
    std::string name;
    if (!rd::ChooseUser(info, dialog, user, chosen, name))
        return false;
    user = chosen;
    SetDlgItemTextA(dialog, rd::kUserField, name.c_str());
    return true;
}

// The user group's buttons: the pick button chooses the user, the all and
// one buttons switch the group. False for another control or notice.
bool UserGroupCommand(CDlg& dialog, CGlobalInfo* info, HWND window, int32_t& user, unsigned id, unsigned code)
{
    if (code != BN_CLICKED)
        return false;
    if (id == rd::kUserButton)
    {
        // The result is not needed: a cancelled pick changes nothing, and the click counts as
        // handled either way.
        PickUser(info, window, user);
        return true;
    }
    if (id == rd::kAllUsers || id == rd::kOneUser)
    {
        // EnableControls is virtual, so this reaches the dialog's own override, which runs
        // EnableUserGroup on the buttons' new state.
        dialog.EnableControls();
        return true;
    }
    return false;
}

// The order carries meaning: a button's index plus one is the kind kept in the record, so the
// third button is kind 3. Reordering the array would change what remembered records select.
constexpr std::array<int, 4> kKindButtons = {CDlgSelectLoadLimit::IDC_KIND1, CDlgSelectLoadLimit::IDC_KIND2,
                                             CDlgSelectLoadLimit::IDC_KIND3, CDlgSelectLoadLimit::IDC_KIND4};

// Tells a filled date from a zeroed one. It doesn't check that the date exists in the calendar.
bool HasDate(const SYSTEMTIME& time)
{
    return time.wYear != 0 && time.wMonth != 0 && time.wDay != 0;
}

// The calendar date and time as one comparable number of seconds.
long long Seconds(const SYSTEMTIME& time)
{
    FILETIME file{};
    if (!SystemTimeToFileTime(&time, &file))
        return 0;
    // FILETIME counts 100-nanosecond ticks in two 32-bit halves, hence the join and the division
    // by 10,000,000. Fractions of a second are dropped: 25,000,000 ticks give 2 seconds. A date
    // that can't be converted has already returned 0.
    const unsigned long long ticks = (static_cast<unsigned long long>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
    return static_cast<long long>(ticks / 10000000ULL);
}

// The way back from Seconds. Going through FILETIME lets the calendar carry over: one second after
// 23:59:59 on 31 December comes out as 00:00:00 on 1 January, with the weekday filled in too.
SYSTEMTIME FromSeconds(long long seconds)
{
    const unsigned long long ticks = static_cast<unsigned long long>(seconds) * 10000000ULL;
    FILETIME file{static_cast<DWORD>(ticks & 0xffffffffULL), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME time{};
    FileTimeToSystemTime(&file, &time);
    time.wMilliseconds = 0;
    return time;
}
} // namespace

// ---------------------------------------------------------- positions

int CDlgSelectLoadLimit::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    const int answer = CDlg::OnInitDialog(wparam, lparam);
    // The defaults are set first, because the restoring below overwrites only what the stored
    // record really holds.
    Check(m_hWnd, rd::kAllUsers, true);
    Check(m_hWnd, IDC_KIND1, true);
    const SYSTEMTIME today = rd::Today();
    rd::SetPickerTime(m_hWnd, IDC_FROM, today);
    rd::SetPickerTime(m_hWnd, IDC_TILL, today);
    if (m_stored != nullptr && !m_stored->IsEmpty())
    {
        m_params = *m_stored;
        // The copied user is dropped and comes back only if RestoreUser finds it; otherwise the
        // working copy would keep an identifier while the dialog shows "all users".
        m_params.user = -1;
        RestoreUser(m_hWnd, m_stored->user, m_params.user);
        if (!m_stored->period.IsClear())
        {
            rd::SetPickerTime(m_hWnd, IDC_FROM, m_stored->period.m_start);
            rd::SetPickerTime(m_hWnd, IDC_TILL, m_stored->period.m_end);
        }
        SetDlgItemTextA(IDC_FIRM, m_stored->firmCode);
        SetDlgItemTextA(IDC_CLIENT, m_stored->clientCode);
        // A kind outside 1 to 4, such as the 0 that OnOK leaves when no button is checked, keeps
        // the first button from the defaults. For kind 3 the loop checks the third button and
        // clears the other three.
        if (m_stored->kind >= 1 && m_stored->kind <= 4)
            for (std::size_t i = 0; i < kKindButtons.size(); ++i)
                Check(m_hWnd, kKindButtons[i], static_cast<int>(i) + 1 == m_stored->kind);
    }
    // Must come after the buttons are set, since the enabled state is worked out from them.
    EnableControls();
    return answer;
}

int CDlgSelectLoadLimit::OnCommand(unsigned id, HWND control, unsigned code)
{
    // The user group gets the first look; a change in one of the two code fields is cleaned only
    // when the group did not take the command. The base class sees every command afterwards,
    // handled or not.
    if (!UserGroupCommand(*this, m_globalInfo, m_hWnd, m_params.user, id, code) && code == EN_CHANGE &&
        (id == IDC_FIRM || id == IDC_CLIENT))
        CheckCodeInput(m_hWnd, static_cast<int>(id), code);
    return CDlg::OnCommand(id, control, code);
}

void CDlgSelectLoadLimit::EnableControls()
{
    EnableUserGroup(m_hWnd, m_params.user);
    CDlg::EnableControls();
}

int CDlgSelectLoadLimit::OnOK()
{
    // Each refusal returns before KeepParams and the base class's OnOK, so the stored record keeps
    // its earlier values until all checks have passed.
    if (!CheckRequiredText(m_hWnd))
        return 1;
    m_params.period.m_start = rd::PickerTime(m_hWnd, IDC_FROM);
    m_params.period.m_end = rd::PickerTime(m_hWnd, IDC_TILL);
    // The days are derived from the same picker values as the period, so both forms in the record
    // describe the same dates.
    m_params.firstDay = DayNumber(m_params.period.m_start);
    m_params.lastDay = DayNumber(m_params.period.m_end);
    if (!CheckReportPeriod(m_hWnd, m_params.firstDay, m_params.lastDay))
        return 1;
    m_params.firmCode = ItemText(m_hWnd, IDC_FIRM);
    m_params.clientCode = ItemText(m_hWnd, IDC_CLIENT);
    // Stays 0 if no button is checked; otherwise the first checked one gives its index plus one.
    m_params.kind = 0;
    for (std::size_t i = 0; i < kKindButtons.size(); ++i)
        if (Checked(m_hWnd, kKindButtons[i]))
        {
            m_params.kind = static_cast<int32_t>(i) + 1;
            break;
        }
    KeepParams();
    return CDlg::OnOK();
}

// ----------------------------------------------------------- messages

void CDlgSelectMessageType::ReadRadios()
{
    // Anything but the second button of a pair counts as the first, so both values are 1 or 2
    // after this call.
    m_params.direction = Checked(m_hWnd, IDC_SENT) ? 2 : 1;
    m_params.grouping = Checked(m_hWnd, IDC_BY_MESSAGES) ? 2 : 1;
}

int CDlgSelectMessageType::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    const int answer = CDlg::OnInitDialog(wparam, lparam);
    Check(m_hWnd, rd::kAllUsers, true);
    Check(m_hWnd, IDC_RECEIVED, true);
    Check(m_hWnd, IDC_BY_USERS, true);
    const SYSTEMTIME today = rd::Today();
    rd::SetPickerTime(m_hWnd, IDC_FROM, today);
    rd::SetPickerTime(m_hWnd, IDC_TILL, today);
    if (m_stored == nullptr || m_stored->IsEmpty())
    {
        // OnOK takes the period from the working copy, not from the pickers, so without a stored
        // record the copy has to start with the dates they show.
        m_params.period.m_start = rd::PickerTime(m_hWnd, IDC_FROM);
        m_params.period.m_end = rd::PickerTime(m_hWnd, IDC_TILL);
    }
    else
    {
        m_params = *m_stored;
        m_params.user = -1;
        RestoreUser(m_hWnd, m_stored->user, m_params.user);
        // Compared with 2 on both sides, so exactly one button of each pair is checked, and a
        // value other than 1 or 2 falls to the first.
        Check(m_hWnd, IDC_RECEIVED, m_stored->direction != 2);
        Check(m_hWnd, IDC_SENT, m_stored->direction == 2);
        Check(m_hWnd, IDC_BY_USERS, m_stored->grouping != 2);
        Check(m_hWnd, IDC_BY_MESSAGES, m_stored->grouping == 2);
        if (!m_stored->period.IsClear())
        {
            rd::SetPickerTime(m_hWnd, IDC_FROM, m_stored->period.m_start);
            rd::SetPickerTime(m_hWnd, IDC_TILL, m_stored->period.m_end);
        }
    }
    // Brings the working copy in line with the buttons: a stored direction or grouping of 0
    // becomes 1 here.
    ReadRadios();
    EnableControls();
    return answer;
}

int CDlgSelectMessageType::OnCommand(unsigned id, HWND control, unsigned code)
{
    // The choice is recorded on the click because OnOK doesn't read these four buttons again.
    if (!UserGroupCommand(*this, m_globalInfo, m_hWnd, m_params.user, id, code) && code == BN_CLICKED &&
        (id == IDC_RECEIVED || id == IDC_SENT || id == IDC_BY_USERS || id == IDC_BY_MESSAGES))
        ReadRadios();
    return CDlg::OnCommand(id, control, code);
}

int CDlgSelectMessageType::OnNotify(int id, NMHDR* header)
{
    // Keeps the working copy's period in step with each change of a picker; only the end that
    // changed is read again.
    if (header != nullptr && header->code == static_cast<UINT>(DTN_DATETIMECHANGE))
    {
        if (id == IDC_FROM)
            m_params.period.m_start = rd::PickerTime(m_hWnd, IDC_FROM);
        else if (id == IDC_TILL)
            m_params.period.m_end = rd::PickerTime(m_hWnd, IDC_TILL);
    }
    return CDlg::OnNotify(id, header);
}

void CDlgSelectMessageType::EnableControls()
{
    EnableUserGroup(m_hWnd, m_params.user);
    CDlg::EnableControls();
}

int CDlgSelectMessageType::OnOK()
{
    // User, direction, grouping and period were already collected by the command and notification
    // handlers; what remains is to derive the two day numbers.
    if (!CheckRequiredText(m_hWnd))
        return 1;
    m_params.firstDay = DayNumber(m_params.period.m_start);
    m_params.lastDay = DayNumber(m_params.period.m_end);
    // Stored before the period check, so a refused period stays stored
    // (the report keeps what was last entered).
    KeepParams();
    if (!CheckReportPeriod(m_hWnd, m_params.firstDay, m_params.lastDay))
        return 1;
    return CDlg::OnOK();
}

// ----------------------------------------------------------- profiles

namespace
{
// Pairs a control with the number of the text it shows.
struct TextRow
{
    int control;
    int text;
};
// Put in by OnInitDialog through korrin::Text. A control added to the template needs a row here if
// its caption is to come from the same texts.
constexpr TextRow kProfilesTexts[] = {
    {rd::kUserGroup, 40357},
    {rd::kAllUsers, 44000},
    {rd::kOneUser, 44001},
    {CDlgSelectClientSettingsProfilesLoaded::IDC_FIRM_LABEL, 40601},
    {CDlgSelectClientSettingsProfilesLoaded::IDC_CLIENT_LABEL, 24520},
    {CDlgSelectClientSettingsProfilesLoaded::IDC_PERIOD, 44002},
    {CDlgSelectClientSettingsProfilesLoaded::IDC_FROM_LABEL, 44003},
    {CDlgSelectClientSettingsProfilesLoaded::IDC_TILL_LABEL, 44004},
    {IDOK, 50210},
    {IDCANCEL, 50189},
};
} // namespace

CDlgSelectClientSettingsProfilesLoaded::CDlgSelectClientSettingsProfilesLoaded(CGlobalInfo* globalInfo)
    : CDlg(IDD, globalInfo)
{
}

// There is no working copy in this dialog: the controls are filled from ProfilesReportStore, and
// the handlers write straight back to it.
int CDlgSelectClientSettingsProfilesLoaded::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    const int answer = CDlg::OnInitDialog(wparam, lparam);
    SetWindowTextA(m_hWnd, korrin::Text(50500).c_str());
    for (const TextRow& row : kProfilesTexts)
        ::SetDlgItemTextA(m_hWnd, row.control, korrin::Text(static_cast<unsigned>(row.text)).c_str());
    SendDlgItemMessageA(IDC_FIRM, EM_LIMITTEXT, rd::kCodeLength, 0);
    SendDlgItemMessageA(IDC_CLIENT, EM_LIMITTEXT, rd::kCodeLength, 0);
    ProfilesReportParams& store = ProfilesReportStore();
    Check(m_hWnd, rd::kAllUsers, true);
    // This store uses 0 for "all users", where the positions and messages dialogs use -1.
    if (store.user != 0)
    {
        // A throwaway target for RestoreUser, as the store already has the identifier. If the user
        // isn't found, the dialog shows "all users" and OnOK sets the stored user to 0.
        int32_t user = 0;
        RestoreUser(m_hWnd, store.user, user);
    }
    const SYSTEMTIME today = rd::Today();
    rd::SetPickerTime(m_hWnd, IDC_FROM, today);
    rd::SetPickerTime(m_hWnd, IDC_TILL, today);
    // Splits a day number of the form yyyymmdd: 20240315 gives year 2024, month 202403 % 100 = 3
    // and day 15. The time of day stays zero.
    auto dayTime = [](int32_t day)
    {
        SYSTEMTIME time{};
        time.wYear = static_cast<WORD>(day / 10000);
        time.wMonth = static_cast<WORD>(day / 100 % 100);
        time.wDay = static_cast<WORD>(day % 100);
        return time;
    };
    // Each end is restored by itself; a day of 0 means nothing is remembered, and that picker
    // keeps today.
    if (store.firstDay != 0)
        rd::SetPickerTime(m_hWnd, IDC_FROM, dayTime(store.firstDay));
    if (store.lastDay != 0)
        rd::SetPickerTime(m_hWnd, IDC_TILL, dayTime(store.lastDay));
    SetDlgItemTextA(IDC_FIRM, store.firmCode);
    SetDlgItemTextA(IDC_CLIENT, store.clientCode);
    EnableControls();
    return answer;
}

int CDlgSelectClientSettingsProfilesLoaded::OnCommand(unsigned id, HWND control, unsigned code)
{
    ProfilesReportParams& store = ProfilesReportStore();
    if (code == BN_CLICKED && id == rd::kUserButton)
    {
        // The choice goes into the store at once, Cancel or not.
        int32_t user = store.user;
        if (PickUser(m_globalInfo, m_hWnd, user))
            store.user = user;
    }
    else if (code == BN_CLICKED && id == rd::kAllUsers)
    {
        SetDlgItemTextA(rd::kUserField, "");
        store.user = 0;
        EnableControls();
    }
    else if (code == BN_CLICKED && id == rd::kOneUser)
        EnableControls();
    else if (code == EN_CHANGE && (id == IDC_FIRM || id == IDC_CLIENT))
        CheckCodeInput(m_hWnd, static_cast<int>(id), code);
    return CDlg::OnCommand(id, control, code);
}

// Only reads the "one user" button and leaves the buttons and the store alone; dropping the user
// is done in OnCommand and OnOK.
void CDlgSelectClientSettingsProfilesLoaded::EnableControls()
{
    const bool one = Checked(m_hWnd, rd::kOneUser);
    EnableItem(rd::kUserField, one);
    EnableItem(rd::kUserButton, one);
    CDlg::EnableControls();
}

int CDlgSelectClientSettingsProfilesLoaded::OnOK()
{
    if (!CheckRequiredText(m_hWnd))
        return 1;
    ProfilesReportParams& store = ProfilesReportStore();
    // The days go into the store ahead of the period check, so a refused period stays there; the
    // codes and the reset of the user follow only once it has passed.
    store.firstDay = DayNumber(rd::PickerTime(m_hWnd, IDC_FROM));
    store.lastDay = DayNumber(rd::PickerTime(m_hWnd, IDC_TILL));
    if (!CheckReportPeriod(m_hWnd, store.firstDay, store.lastDay))
        return 1;
    store.firmCode = ItemText(m_hWnd, IDC_FIRM);
    store.clientCode = ItemText(m_hWnd, IDC_CLIENT);
    if (!Checked(m_hWnd, rd::kOneUser))
        store.user = 0;
    return CDlg::OnOK();
}

// ------------------------------------------------------- common rights

std::string CDlgSelectCommonRights::TrimClientCode(const std::string& text)
{
    // Spaces, quotation marks of every kind, percent and angle brackets
    // are not part of a code; the Cyrillic code page's quotes included.
    static const unsigned char marks[] = {0x20, 0x22, 0x25, 0x27, 0x3C, 0x3E, 0x60, 0x8B,
                                          0x91, 0x92, 0x93, 0x94, 0x9B, 0xAB, 0xBB};
    std::string result = text;
    // One pass for each mark, in the order of the array, and only at the ends: a code in quotes
    // with blanks around it loses the blanks first, then the quotes. A mark between other
    // characters stays.
    for (unsigned char mark : marks)
    {
        // The cast gives bytes above 0x7F the same value they have as plain char in the string, so
        // the comparison also works where char is signed.
        const char c = static_cast<char>(mark);
        const std::size_t first = result.find_first_not_of(c);
        // Nothing but this mark is left, or the text was already empty; without this branch substr
        // would be called with npos as its start.
        if (first == std::string::npos)
        {
            result.clear();
            continue;
        }
        const std::size_t last = result.find_last_not_of(c);
        result = result.substr(first, last - first + 1);
    }
    return result;
}

int CDlgSelectCommonRights::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    const int answer = CDlg::OnInitDialog(wparam, lparam);
    for (int box : {IDC_FIRM_CLIENT, IDC_SUBADMIN})
    {
        HWND button = GetDlgItem(box);
        const LONG style = GetWindowLongA(button, GWL_STYLE);
        // The low four bits hold the button's type. They are replaced by the automatic three-state
        // type, because an ordinary check box can't show the undetermined state that the flags
        // below need.
        SetWindowLongA(button, GWL_STYLE, (style & ~0xF) | BS_AUTO3STATE);
    }
    SendDlgItemMessageA(IDC_CLIENT, EM_LIMITTEXT, rd::kCodeLength, 0);
    if (m_stored != nullptr)
        m_params = *m_stored;
    // Flag 1 is checked, 2 unchecked and any other value undetermined. OnOK holds the reverse
    // mapping, and the two must be changed together.
    auto state = [](int32_t flag) { return flag == 1 ? BST_CHECKED : flag == 2 ? BST_UNCHECKED : BST_INDETERMINATE; };
    SetDlgItemTextA(IDC_CLIENT, m_params.clientCode);
    Check(m_hWnd, IDC_EXACT, m_params.matchMode == 0);
    Check(m_hWnd, IDC_BEGINNING, m_params.matchMode == 1);
    Check(m_hWnd, IDC_MIDDLE, m_params.matchMode == 2);
    CheckDlgButton(m_hWnd, IDC_FIRM_CLIENT, state(m_params.firmClient));
    CheckDlgButton(m_hWnd, IDC_SUBADMIN, state(m_params.subadministrator));
    return answer;
}

int CDlgSelectCommonRights::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code == EN_CHANGE && id == IDC_CLIENT)
    {
        const std::string text = ItemText(m_hWnd, IDC_CLIENT);
        const std::string trimmed = TrimClientCode(text);
        // Written back only when something was taken off. Setting the text raises EN_CHANGE again,
        // so an unconditional write would keep triggering itself and move the caret to the end at
        // every key.
        if (trimmed != text)
        {
            HWND edit = GetDlgItem(IDC_CLIENT);
            SetWindowTextA(edit, trimmed.c_str());
            SendMessageA(edit, EM_SETSEL, trimmed.size(), trimmed.size());
        }
    }
    return CDlg::OnCommand(id, control, code);
}

int CDlgSelectCommonRights::OnOK()
{
    m_params.clientCode = ItemText(m_hWnd, IDC_CLIENT);
    // If none of the three buttons is checked, the mode the working copy started with stays.
    if (Checked(m_hWnd, IDC_EXACT))
        m_params.matchMode = 0;
    else if (Checked(m_hWnd, IDC_BEGINNING))
        m_params.matchMode = 1;
    else if (Checked(m_hWnd, IDC_MIDDLE))
        m_params.matchMode = 2;
    // The reverse of the mapping in OnInitDialog; the undetermined state is stored as 0.
    auto flag = [this](int id)
    {
        const UINT state = IsDlgButtonChecked(m_hWnd, id);
        return int32_t{state == BST_CHECKED ? 1 : state == BST_UNCHECKED ? 2 : 0};
    };
    m_params.firmClient = flag(IDC_FIRM_CLIENT);
    m_params.subadministrator = flag(IDC_SUBADMIN);
    KeepParams();
    return CDlg::OnOK();
}

// -------------------------------------------------------------- period

CDlgSelectDatePeriod::CDlgSelectDatePeriod(CGlobalInfo* globalInfo, PERIOD_IN_SYSTIME* stored, std::string caption)
    : CDlg(IDD, globalInfo), m_stored(stored), m_caption(std::move(caption))
{
}

int CDlgSelectDatePeriod::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    const int answer = CDlg::OnInitDialog(wparam, lparam);
    // An empty caption leaves the title of the dialog template.
    if (!m_caption.empty())
        SetWindowTextA(m_hWnd, m_caption.c_str());
    const SYSTEMTIME today = rd::Today();
    rd::SetPickerTime(m_hWnd, IDC_FROM, today);
    rd::SetPickerTime(m_hWnd, IDC_TILL, today);
    if (m_stored != nullptr)
    {
        // The two ends are tested separately, so a record with only one date filled in restores
        // that one and leaves the other at today.
        if (HasDate(m_stored->m_start))
            rd::SetPickerTime(m_hWnd, IDC_FROM, m_stored->m_start);
        if (HasDate(m_stored->m_end))
            rd::SetPickerTime(m_hWnd, IDC_TILL, m_stored->m_end);
    }
    return answer;
}

int CDlgSelectDatePeriod::OnOK()
{
    m_period.m_start = rd::PickerTime(m_hWnd, IDC_FROM);
    m_period.m_end = rd::PickerTime(m_hWnd, IDC_TILL);
    m_firstDay = DayNumber(m_period.m_start);
    m_lastDay = DayNumber(m_period.m_end);
    // A refused period returns before the stored one is touched. The members behind FirstDay,
    // LastDay and Period are already set by then, so they are to be read only after the dialog has
    // ended with OK.
    if (!CheckReportPeriod(m_hWnd, m_firstDay, m_lastDay))
        return 1;
    if (m_stored != nullptr)
        *m_stored = m_period;
    return CDlg::OnOK();
}

// ------------------------------------------------- transaction statistics

int CDlgSelectTransStatReportParam::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    const int answer = CDlg::OnInitDialog(wparam, lparam);
    const SYSTEMTIME today = rd::Today();
    rd::SetPickerTime(m_hWnd, IDC_FROM, today);
    rd::SetPickerTime(m_hWnd, IDC_TILL, today);
    if (m_stored != nullptr)
    {
        m_params = *m_stored;
        if (!m_stored->period.IsClear())
        {
            rd::SetPickerTime(m_hWnd, IDC_FROM, m_stored->period.m_start);
            rd::SetPickerTime(m_hWnd, IDC_TILL, m_stored->period.m_end);
        }
    }
    // One bit drives two opposite buttons, so exactly one of them is checked.
    const bool licensed = (m_params.flags & TransStatReportParams::OnlyLicensed) != 0;
    Check(m_hWnd, IDC_LICENSED, licensed);
    Check(m_hWnd, IDC_ALL, !licensed);
    Check(m_hWnd, IDC_GROUP_BY_USERS, (m_params.flags & TransStatReportParams::GroupByUsers) != 0);
    return answer;
}

int CDlgSelectTransStatReportParam::OnOK()
{
    const SYSTEMTIME start = rd::PickerTime(m_hWnd, IDC_FROM);
    // The end counts whole: one second on, an end equal to the start is a
    // period of its own.
    const long long endSeconds = Seconds(rd::PickerTime(m_hWnd, IDC_TILL)) + 1;
    // With start and end both at 10:00:00 the end counts as 10:00:01 and is accepted; an end of
    // 09:59:59 counts as 10:00:00, is not later than the start, and is refused with the warning.
    // Nothing has been written to the working copy yet.
    if (endSeconds <= Seconds(start))
    {
        MessageBoxA(m_hWnd, korrin::Text(50169).c_str(), korrin::Text(rd::kAttentionCaption).c_str(),
                    MB_ICONWARNING | MB_OK);
        return 1;
    }
    m_params.period.m_start = start;
    m_params.period.m_end = FromSeconds(endSeconds);
    // Built anew from the two buttons, so no other bit of the restored flags is carried over.
    m_params.flags = (Checked(m_hWnd, IDC_LICENSED) ? TransStatReportParams::OnlyLicensed : 0) |
                     (Checked(m_hWnd, IDC_GROUP_BY_USERS) ? TransStatReportParams::GroupByUsers : 0);
    KeepParams();
    return CDlg::OnOK();
}
