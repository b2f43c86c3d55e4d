/*
 * Carries one report from request to window. The report object writes its mode into the request,
 * reads the reply into its record and then either opens a modal window on that record or tells the
 * user that nobody was found. The window keeps a pointer to the record, which therefore has to
 * outlive it. Its filling and its button handling both walk the same table of six groups, so a
 * group's set, texts and controls are tied together in one place.
 */
#include "reports/AuthorityReport.h"

#include "common/Vocabulary.h"
#include "kit/Services.h"
#include "reports/ReportFramework.h"

#include "Domain/AlertVisitors.h"

#include "Alert.h"
#include "velcore/plugin/PluginModule.h"
#include "windows.h"

#include <cstdio>
#include <cstring>

using korrin::Text;

namespace
{
constexpr unsigned TEXT_TITLE = 40564;
constexpr unsigned TEXT_SERVICE_USERS = 40522;
constexpr unsigned TEXT_USERS = 50044;
constexpr unsigned TEXT_CLOSE = 50248;
constexpr unsigned TEXT_COPY = 40509;
constexpr unsigned TEXT_MORE = 40508;
constexpr unsigned TEXT_UNSAVED = 40513;
constexpr unsigned TEXT_NOBODY_AUTHORITY = 2176;
constexpr unsigned TEXT_NOBODY_CERTIFICATE = 2177;
// What DoModal ends with for every way of closing; ShowExpiryWindow does not look at it.
constexpr int RESULT_CLOSED = 207;

const COLORREF SERVICE_COLOUR = RGB(255, 48, 48);
const COLORREF USER_COLOUR = RGB(32, 64, 128);

// The stored text serves as the printf format, so it may hold one int conversion at most: "within
// %d days" with 30 gives "within 30 days". The result is cut at 1023 characters.
std::string FormatNumber(unsigned id, int number)
{
    const std::string format = Text(id);
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format.c_str(), number);
    return buffer;
}
} // namespace

namespace korrin::reports
{
using U = Mivo::CInfoExpiredUsers;
using D = DlgAuthorityAndCertificateIds;
// Filled by position, so the order must match ExpiryGroup: the first text number is for the empty
// group's label, the second for the description that takes the days. The extern declaration in the
// header gives this const array external linkage and fixes its size at 6.
const ExpiryGroup EXPIRY_GROUPS[6] = {
    {true, &U::RightsServiceUsers, D::IDC_RIGHTS_SERVICE_NONE, 40517, D::IDC_RIGHTS_SERVICE_DESCRIPTION, 40252,
     D::IDC_RIGHTS_SERVICE_COUNT, D::IDC_RIGHTS_SERVICE_LIST, D::IDC_RIGHTS_SERVICE_MORE, D::IDC_RIGHTS_SERVICE_COPY},
    {true, &U::CertificatesServiceUsers, D::IDC_CERTIFICATES_SERVICE_NONE, 40518,
     D::IDC_CERTIFICATES_SERVICE_DESCRIPTION, 40254, D::IDC_CERTIFICATES_SERVICE_COUNT,
     D::IDC_CERTIFICATES_SERVICE_LIST, D::IDC_CERTIFICATES_SERVICE_MORE, D::IDC_CERTIFICATES_SERVICE_COPY},
    {true, &U::PasswordsServiceUsers, D::IDC_PASSWORDS_SERVICE_NONE, 40520, D::IDC_PASSWORDS_SERVICE_DESCRIPTION, 40308,
     D::IDC_PASSWORDS_SERVICE_COUNT, D::IDC_PASSWORDS_SERVICE_LIST, D::IDC_PASSWORDS_SERVICE_MORE,
     D::IDC_PASSWORDS_SERVICE_COPY},
    {false, &U::RightsUsers, D::IDC_RIGHTS_NONE, 40515, D::IDC_RIGHTS_DESCRIPTION, 40262, D::IDC_RIGHTS_COUNT,
     D::IDC_RIGHTS_LIST, D::IDC_RIGHTS_MORE, D::IDC_RIGHTS_COPY},
    {false, &U::CertificatesUsers, D::IDC_CERTIFICATES_NONE, 40516, D::IDC_CERTIFICATES_DESCRIPTION, 40253,
     D::IDC_CERTIFICATES_COUNT, D::IDC_CERTIFICATES_LIST, D::IDC_CERTIFICATES_MORE, D::IDC_CERTIFICATES_COPY},
    {false, &U::PasswordsUsers, D::IDC_PASSWORDS_NONE, 40523, D::IDC_PASSWORDS_DESCRIPTION, 40521,
     D::IDC_PASSWORDS_COUNT, D::IDC_PASSWORDS_LIST, D::IDC_PASSWORDS_MORE, D::IDC_PASSWORDS_COPY},
};

// The order and the absence of duplicates come from the set: 12, 3 and 7 give "3, 7, 12". An empty
// set gives an empty string.
std::string JoinUserIds(const std::set<int>& ids)
{
    std::string text;
    for (int id : ids)
    {
        if (!text.empty())
            text += ", ";
        text += std::to_string(id);
    }
    return text;
}

bool CopyTextToClipboard(HWND owner, const std::string& text)
{
    if (!OpenClipboard(owner))
        return false;
    // Emptying also makes the owner window the clipboard's owner. From here on each way out has to
    // close the clipboard, or other programs could not open it.
    if (!EmptyClipboard())
    {
        CloseClipboard();
        return false;
    }
    // The clipboard takes movable global memory, and CF_TEXT ends at a null character, hence the
    // extra byte.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (memory == nullptr)
    {
        CloseClipboard();
        return false;
    }
    if (void* bytes = GlobalLock(memory))
    {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
    }
    const bool handed = SetClipboardData(CF_TEXT, memory) != nullptr;
    // After a successful hand-over the memory belongs to the system and must not be freed; after a
    // refusal it is still ours.
    if (!handed)
        GlobalFree(memory);
    CloseClipboard();
    return handed;
}

// Measures the text with the label's own font and resizes the label to it. A null label answers 0,
// and text beyond 1023 characters is not measured.
int FitWindowToText(HWND label)
{
    if (label == nullptr)
        return 0;
    char text[1024] = {};
    const int length = GetWindowTextA(label, text, sizeof text);
    HDC dc = GetDC(label);
    // A fresh device context carries the system font, so the label's font must be selected or the
    // width would be wrong. A null answer means the label itself draws in the system font.
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0));
    HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
    SIZE extent{};
    GetTextExtentPoint32A(dc, text, length, &extent);
    // The label's font must not stay selected in a context that is given back.
    if (previous != nullptr)
        SelectObject(dc, previous);
    ReleaseDC(label, dc);
    RECT rect{};
    GetWindowRect(label, &rect);
    // GetWindowRect answers in screen coordinates while MoveWindow places a child in its parent's
    // client area.
    POINT origin{rect.left, rect.top};
    ScreenToClient(GetParent(label), &origin);
    MoveWindow(label, origin.x, origin.y, extent.cx, rect.bottom - rect.top, TRUE);
    return extent.cx;
}
} // namespace korrin::reports

using namespace korrin::reports;

// ------------------------------------------------- CZntAuthorityAndCertificate

CZntAuthorityAndCertificate::CZntAuthorityAndCertificate(CGlobalInfo* globalInfo, int mode, bool authorityNotice,
                                                         bool certificateNotice)
    : CReportInterface(globalInfo), m_mode(mode), m_authorityNotice(authorityNotice),
      m_certificateNotice(certificateNotice)
{
    m_info.m_reportType = 11;
}

bool CZntAuthorityAndCertificate::PrepareRequest(CAlert* parameters, unsigned int)
{
    return PrepareParams(parameters, nullptr);
}

bool CZntAuthorityAndCertificate::TakeReply(CAlert* reply)
{
    return OnReportReply(reply);
}

// Sends whether this is the automatic run as a nested alert under REPORTPARAMS. Without parameters
// just the type and name are set, and the answer is still true.
bool CZntAuthorityAndCertificate::PrepareParams(CAlert* parameters, CZntReportData*)
{
    m_info.m_reportType = 11;
    m_info.m_reportName = m_record.TableName();
    if (parameters != nullptr)
    {
        CAlert flag;
        flag << (m_mode == 1);
        *parameters << "REPORTPARAMS" << flag;
    }
    return true;
}

// Answers true when the reply carried data, even if ShowExpiryWindow then decides against a
// window; a null reply or one without data answers false.
bool CZntAuthorityAndCertificate::OnReportReply(CAlert* reply)
{
    if (reply == nullptr)
        return false;
    CAlert data;
    const int hasData = korrin::reports::ReadReplyData(*reply, data);
    CAlert recordAlert;
    // The record lies one alert deeper than the reply data. It is read before hasData is tested
    // because the message below needs CheckDays.
    data >> recordAlert;
    CFromAlertDomainVisitor reader(&recordAlert);
    m_record.Accept(&reader);
    if (hasData != 0)
    {
        ShowExpiryWindow();
        return true;
    }
    // A run on command always reports an empty result; the automatic run (mode 1) does so just
    // when the authority notice is on.
    if (m_mode != 1 || m_authorityNotice)
    {
        const std::string text =
            FormatNumber(TEXT_NOBODY_AUTHORITY, m_record.CheckDays) + "\n" + Text(TEXT_NOBODY_CERTIFICATE);
        korrin::reports::TellOverMainWindow(m_globalInfo, text, Text(TEXT_INFORMATION), MB_OK | MB_ICONINFORMATION);
    }
    return false;
}

void CZntAuthorityAndCertificate::ShowExpiryWindow()
{
    // Mode 0 opens the window whatever the record holds. In another mode one notice flag or
    // present data is enough to open it.
    if (m_mode != 0 && !m_authorityNotice && !m_certificateNotice && !m_record.DataPresent())
        return;
    // The window borrows m_record; as a local run modally it is gone before the report object can
    // be.
    CDlgAuthorityAndCertificate window(m_globalInfo, &m_record);
    window.DoModal(korrin::reports::MainWindowOf(m_globalInfo));
}

// ------------------------------------------------- CDlgAuthorityAndCertificate

CDlgAuthorityAndCertificate::CDlgAuthorityAndCertificate(CGlobalInfo* globalInfo, const Mivo::CInfoExpiredUsers* record)
    : CDlg(IDD, globalInfo), m_record(record)
{
}

CDlgAuthorityAndCertificate::~CDlgAuthorityAndCertificate() = default;

// The template's starting state is an empty group. Each group with users is switched over: its
// "none" label is hidden, and its description, count, list and buttons are shown.
int CDlgAuthorityAndCertificate::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    const int result = CDlg::OnInitDialog(wparam, lparam);
    SetWindowTextA(m_hWnd, Text(TEXT_TITLE).c_str());
    SetDlgItemTextA(IDC_SERVICE_TITLE, Text(TEXT_SERVICE_USERS));
    SetDlgItemTextA(IDC_USERS_TITLE, Text(TEXT_USERS));
    SetDlgItemTextA(IDC_UNSAVED, Text(TEXT_UNSAVED));
    SetDlgItemTextA(IDC_CLOSE, Text(TEXT_CLOSE));
    FitWindowToText(GetDlgItem(IDC_SERVICE_TITLE));
    FitWindowToText(GetDlgItem(IDC_USERS_TITLE));
    for (const ExpiryGroup& group : EXPIRY_GROUPS)
    {
        SetDlgItemTextA(group.noneLabel, Text(group.noneText));
        SetDlgItemTextA(group.copy, Text(TEXT_COPY));
        SetDlgItemTextA(group.more, Text(TEXT_MORE));
        // Without a record the captions are still set, but no group is switched over.
        if (m_record == nullptr)
            continue;
        const std::set<int>& users = m_record->*group.users;
        if (users.empty())
            continue;
        ShowWindow(GetDlgItem(group.noneLabel), SW_HIDE);
        for (int id : {group.description, group.count, group.list, group.more, group.copy})
            ShowWindow(GetDlgItem(id), SW_SHOW);
        // Service and ordinary users have separate look-ahead periods, and the description must
        // quote the one that applies to its group.
        const int days = group.service ? m_record->ServiceCheckDays : m_record->CheckDays;
        SetDlgItemTextA(group.description, FormatNumber(group.descriptionText, days));
        SetDlgItemTextA(group.count, "(" + std::to_string(users.size()) + "):");
        // The count follows the description directly, whatever its length.
        HWND description = GetDlgItem(group.description);
        // The description must have its final text before it is measured. With its left edge at 20
        // and a text 180 wide, the count moves to 200.
        const int width = FitWindowToText(description);
        RECT rect{};
        GetWindowRect(description, &rect);
        POINT origin{rect.left, rect.top};
        ScreenToClient(m_hWnd, &origin);
        HWND count = GetDlgItem(group.count);
        // The count first keeps its old width for the move and is then fitted to its own text,
        // such as "(3):".
        RECT countRect{};
        GetWindowRect(count, &countRect);
        ::MoveWindow(count, origin.x + width, origin.y, countRect.right - countRect.left, rect.bottom - rect.top, TRUE);
        FitWindowToText(count);
        ShowWindow(count, SW_SHOW);
        SetDlgItemTextA(group.list, JoinUserIds(users));
    }
    ShowWindow(GetDlgItem(IDC_UNSAVED), m_record != nullptr && m_record->HasOpenCertificates ? SW_SHOW : SW_HIDE);
    return result;
}

// Code 0 is a button click; other notifications go to the base class. Escape arrives as IDCANCEL
// and ends the dialog just as the close button does.
int CDlgAuthorityAndCertificate::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code != 0)
        return CDlg::OnCommand(id, control, code);
    if (id == IDCANCEL || id == IDC_CLOSE)
    {
        EndDialog(RESULT_CLOSED);
        return 1;
    }
    for (const ExpiryGroup& group : EXPIRY_GROUPS)
    {
        if (m_record == nullptr)
            break;
        const std::set<int>& users = m_record->*group.users;
        if (static_cast<int>(id) == group.copy)
        {
            // An empty group leaves the clipboard's present content alone, yet the click counts as
            // handled.
            if (!users.empty())
                CopyTextToClipboard(m_hWnd, JoinUserIds(users));
            return 1;
        }
        if (static_cast<int>(id) == group.more)
        {
            if (korrin::Services* plugin = korrin::TheServices())
                plugin->ShowUsersByIds(users);
            return 1;
        }
    }
    return CDlg::OnCommand(id, control, code);
}

// Service groups get their colour on description and count, ordinary groups on the count alone.
// Other controls keep the base class's colours.
LRESULT CDlgAuthorityAndCertificate::SetColorForStaticControl(HWND window, unsigned message, WPARAM dc, LPARAM control)
{
    const int id = GetDlgCtrlID(reinterpret_cast<HWND>(control));
    COLORREF colour = 0;
    bool coloured = true;
    switch (id)
    {
    case IDC_RIGHTS_SERVICE_DESCRIPTION:
    case IDC_CERTIFICATES_SERVICE_DESCRIPTION:
    case IDC_PASSWORDS_SERVICE_DESCRIPTION:
    case IDC_RIGHTS_SERVICE_COUNT:
    case IDC_CERTIFICATES_SERVICE_COUNT:
    case IDC_PASSWORDS_SERVICE_COUNT:
        colour = SERVICE_COLOUR;
        break;
    case IDC_RIGHTS_COUNT:
    case IDC_CERTIFICATES_COUNT:
    case IDC_PASSWORDS_COUNT:
        colour = USER_COLOUR;
        break;
    default:
        coloured = false;
    }
    if (!coloured)
        return CDlg::SetColorForStaticControl(window, message, dc, control);
    HDC context = reinterpret_cast<HDC>(dc);
    SetTextColor(context, colour);
    // The text is drawn without its own background, so the brush returned below shows through.
    // That is a system brush and must not be deleted.
    SetBkMode(context, TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}
