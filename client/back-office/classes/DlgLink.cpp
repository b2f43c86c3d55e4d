/*
 * Edits a working copy of one calendar link in a modal window and lets OK through only once that
 * copy is complete and distinct. The free functions turn comma-typed text into a code set and
 * back, and find a bad code's place in the text again. The controls are filled from m_link once;
 * afterwards the code lists flow back into it on a delayed timer, for the counts, and CheckLink
 * reads the whole form on OK. The timer's result is provisional, since CheckLink parses the text
 * again.
 */
#include "classes/DlgLink.h"

#include "common/TypedText.h"
#include "classes/CatalogCalendars.h"
#include "classes/DlgCalendarLinks.h"
#include "kit/Services.h"

#include <commctrl.h>

#include <cstdio>

namespace
{
using korrin::edit::Text;
using korrin::LowerCase;

constexpr unsigned TEXT_CAPTION = 30067;
constexpr unsigned TEXT_CALENDAR = 30095;
constexpr unsigned TEXT_PARAMETERS = 30096;
constexpr unsigned TEXT_PRIORITY = 30098;
constexpr unsigned TEXT_CURRENCY = 30073;
constexpr unsigned TEXT_CODES = 30062;
constexpr unsigned TEXT_ISINS = 30064;
constexpr unsigned TEXT_COUNT = 30074;
constexpr unsigned TEXT_OK = 30076;
constexpr unsigned TEXT_CANCEL = 40625;
constexpr unsigned TEXT_RANGE = 30099;
constexpr unsigned TEXT_TOO_LONG = 30079;
constexpr unsigned TEXT_REPEAT = 30080;
constexpr unsigned TEXT_DUPLICATE = 30083;
constexpr unsigned TEXT_NO_CALENDAR = 40431;

// FailingPartOffset skips the same four characters when it turns a raw part into a position. If
// the two sets differed, the selection in the edit would start at the wrong character.
std::string Trim(const std::string& text)
{
    return korrin::TrimmedOf(text, " \t\r\n");
}

// A text with two %d filled in; the format is our own string table's.
std::string WithNumbers(unsigned id, int first, int second)
{
    const std::string format = Text(id);
    std::string out;
    int used = 0;
    for (std::size_t i = 0; i < format.size(); ++i)
    {
        // Only the first two places are filled and a third %d stays as it stands. A text with a
        // single place takes just the first number, which is why the too-long message can pass 0
        // as the second.
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd' && used < 2)
        {
            out += std::to_string(used == 0 ? first : second);
            ++used;
            ++i;
        }
        else
            out += format[i];
    }
    return out;
}
} // namespace

namespace korrin::calendars
{
// With "AB, ab,,CD" the parts are AB, ab and CD: count is 3, the failure is Repeat with failing
// part "ab", and codes ends up holding two entries. Parsing goes on after a failure, so the count
// stays right for the label.
CodeListParse ParseCodeList(const std::string& text, Mivo::SecColl& codes)
{
    CodeListParse parse;
    codes.Codes.clear();
    std::size_t start = 0;
    // The test is <= because a start equal to the size is still a valid, empty last part. Empty
    // text therefore runs one round, finds nothing and gives a count of 0.
    while (start <= text.size())
    {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string part = Trim(text.substr(start, comma - start));
        start = comma + 1;
        if (part.empty())
            continue;
        ++parse.count;
        CodeListParse::Failure failure = CodeListParse::Failure::None;
        // A part over the limit is never inserted, so a second copy of it is again TooLong and not
        // a Repeat.
        if (part.size() > CODE_LIMIT)
            failure = CodeListParse::Failure::TooLong;
        else if (!codes.Codes.insert(MA::CIBasicString<char>(part.c_str())).second)
            failure = CodeListParse::Failure::Repeat;
        if (failure != CodeListParse::Failure::None && parse.failure == CodeListParse::Failure::None)
        {
            parse.failure = failure;
            parse.failingPart = part;
        }
    }
    return parse;
}

// The parse keeps the failing part but not its position, so the text is walked a second time with
// the same splitting. For "AB, ab" the second match is the raw part " ab" at 3; its first
// non-blank is 1 further on, so the result is 4.
std::size_t FailingPartOffset(const std::string& text, const CodeListParse& parse)
{
    if (parse.failure == CodeListParse::Failure::None)
        return std::string::npos;
    const std::string wanted = LowerCase(parse.failingPart);
    int seen = 0;
    const int occurrence = parse.failure == CodeListParse::Failure::Repeat ? 2 : 1;
    std::size_t start = 0;
    while (start <= text.size())
    {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string raw = text.substr(start, comma - start);
        // The wanted part is never empty, because ParseCodeList skips empty parts, so a match has
        // a non-blank character for the search to find.
        if (LowerCase(Trim(raw)) == wanted && ++seen == occurrence)
            return start + raw.find_first_not_of(" \t\r\n");
        start = comma + 1;
    }
    return std::string::npos;
}

// The codes come in the order of the set, not as the user typed them. The result can be given to
// ParseCodeList again, which trims the blank after each comma.
std::string JoinCodes(const Mivo::SecColl& codes)
{
    std::string out;
    for (const auto& code : codes.Codes)
    {
        if (!out.empty())
            out += ", ";
        out += code.c_str();
    }
    return out;
}

// The error text is also returned when the shared catalog itself cannot be had, not only for an
// identifier it lacks.
std::string CalendarName(int calendarId)
{
    if (auto* calendars = korrin::SharedCatalogOf<CCatalogCalendars>(korrin::TheServices()))
    {
        auto found = calendars->GetObjectsMap().find(calendarId);
        if (found != calendars->GetObjectsMap().end())
            return found->second.CalendarName;
    }
    return Text(TEXT_NO_CALENDAR);
}
} // namespace korrin::calendars

// The link is copied into m_link, but m_source keeps the address of the caller's object. That
// object must stay where it is while the dialog is open, because CheckLink hands the address to
// the owner's duplicate search.
CDlgLink::CDlgLink(CCatalog* catalog, CGlobalInfo* globalInfo, CDlgCalendarLinks* owner, const Mivo::Link& link)
    : TDlgEditBaseEx<Mivo::CInfoCalendar>(catalog, nullptr, IDD, globalInfo), m_owner(owner), m_source(&link),
      m_link(link)
{
}

CDlgLink::~CDlgLink()
{
    // The brush is made on first use in SetColorForStaticControl and belongs to the dialog;
    // Windows does not free a brush returned for a colour message.
    if (m_countBrush)
        DeleteObject(m_countBrush);
}

int CDlgLink::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    LoadTexts();
    SetMessageLabel(ItemHandle(korrin::edit::IDC_MESSAGE_LABEL));
    ClearInvalidFields();
    // The calendars must be in the combo before DataToControls runs, as that looks for the link's
    // calendar among the entries.
    FillCalendars();
    // Three digits are needed for 100 but also let 999 in, so CheckLink still tests the range.
    SendItemMessage(IDC_PRIORITY, EM_LIMITTEXT, 3, 0);
    SendItemMessage(IDC_PRIORITY_SPIN, UDM_SETRANGE32, 0, PRIORITY_MAX);
    if (HWND spin = ItemHandle(IDC_PRIORITY_SPIN))
        SendMessageA(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(ItemHandle(IDC_PRIORITY)), 0);
    SendItemMessage(IDC_CURRENCY, EM_LIMITTEXT, korrin::calendars::CODE_LIMIT, 0);
    DataToControls();
    return CDlg::OnInitDialog(wparam, lparam);
}

void CDlgLink::LoadTexts()
{
    SetWindowTextA(m_hWnd, Text(TEXT_CAPTION).c_str());
    SetItemText(IDC_CALENDAR_LABEL, Text(TEXT_CALENDAR));
    SetItemText(IDC_PARAMETERS, Text(TEXT_PARAMETERS));
    SetItemText(IDC_PRIORITY_LABEL, WithNumbers(TEXT_PRIORITY, 0, PRIORITY_MAX));
    SetItemText(IDC_CURRENCY_LABEL, Text(TEXT_CURRENCY));
    SetItemText(IDC_CODES_LABEL, Text(TEXT_CODES));
    SetItemText(IDC_ISINS_LABEL, Text(TEXT_ISINS));
    SetItemText(IDOK, Text(TEXT_OK));
    SetItemText(IDCANCEL, Text(TEXT_CANCEL));
}

// The item data carries the calendar's identifier, so reading a selection does not depend on the
// order in which the combo keeps its names. Without the catalog the list stays empty and OK then
// asks for a calendar.
void CDlgLink::FillCalendars()
{
    SendItemMessage(IDC_CALENDAR, CB_RESETCONTENT, 0, 0);
    auto* calendars = korrin::SharedCatalogOf<CCatalogCalendars>(korrin::TheServices());
    if (!calendars)
        return;
    for (const auto& entry : calendars->GetObjectsMap())
    {
        const LRESULT index =
            SendItemMessage(IDC_CALENDAR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.second.CalendarName.c_str()));
        if (index >= 0)
            SendItemMessage(IDC_CALENDAR, CB_SETITEMDATA, static_cast<WPARAM>(index), entry.second.CalendarId);
    }
}

void CDlgLink::ShowCount(int labelId, int count)
{
    SetItemText(labelId, Text(TEXT_COUNT) + ": " + std::to_string(count));
}

void CDlgLink::DataToControls()
{
    const LRESULT count = SendItemMessage(IDC_CALENDAR, CB_GETCOUNT, 0, 0);
    // The selection is cleared first, so a calendar that is no longer in the list leaves the combo
    // empty instead of showing another one.
    SendItemMessage(IDC_CALENDAR, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    for (LRESULT i = 0; i < count; ++i)
        if (SendItemMessage(IDC_CALENDAR, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == m_link.CalendarId)
        {
            SendItemMessage(IDC_CALENDAR, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            break;
        }
    SetItemInt(IDC_PRIORITY, static_cast<unsigned short>(m_link.LinkPriority), false);
    SetItemText(IDC_CURRENCY, std::string(m_link.CurrencyCode.c_str()));
    SetItemText(IDC_CODES, korrin::calendars::JoinCodes(m_link.SecCodes));
    SetItemText(IDC_ISINS, korrin::calendars::JoinCodes(m_link.SecIsins));
    ShowCount(IDC_CODES_COUNT, static_cast<int>(m_link.SecCodes.Codes.size()));
    ShowCount(IDC_ISINS_COUNT, static_cast<int>(m_link.SecIsins.Codes.size()));
}

int CDlgLink::OnCommand(unsigned id, HWND control, unsigned code)
{
    const int item = static_cast<int>(id);
    if ((item == IDC_CALENDAR && code == CBN_SELCHANGE) ||
        ((item == IDC_PRIORITY || item == IDC_CURRENCY) && code == EN_CHANGE))
        ClearInvalidFields();
    if ((item == IDC_CODES || item == IDC_ISINS) && code == EN_CHANGE)
    {
        ClearInvalidFields();
        // Setting a timer again under the same identifier restarts it. The count is thus refreshed
        // once, 750 ms after the last keystroke, and not on each one.
        SetTimer(m_hWnd, static_cast<UINT_PTR>(item), COUNT_DELAY_MS, nullptr);
    }
    if (item == IDOK || item == IDCANCEL)
        return CDlg::OnCommand(id, control, code);
    return CDlgCatalog::OnCommand(id, control, code);
}

int CDlgLink::OnTimer(int id, TIMERPROC proc)
{
    if (id == IDC_CODES || id == IDC_ISINS)
    {
        // A window timer repeats until it is killed, so it is stopped here to fire once per pause
        // in typing.
        KillTimer(m_hWnd, static_cast<UINT_PTR>(id));
        Mivo::SecColl& codes = id == IDC_CODES ? m_link.SecCodes : m_link.SecIsins;
        // This overwrites the working link's set even when a part fails; the failure is not
        // reported until OK.
        const auto parse = korrin::calendars::ParseCodeList(ItemText(id), codes);
        ShowCount(id == IDC_CODES ? IDC_CODES_COUNT : IDC_ISINS_COUNT, parse.count);
    }
    return CDlg::OnTimer(id, proc);
}

bool CDlgLink::CheckCodes(int editId, int labelId, Mivo::SecColl& codes)
{
    const std::string text = ItemText(editId);
    const auto parse = korrin::calendars::ParseCodeList(text, codes);
    if (parse.failure == korrin::calendars::CodeListParse::Failure::None)
        return true;
    const std::string message = parse.failure == korrin::calendars::CodeListParse::Failure::TooLong
                                    ? WithNumbers(TEXT_TOO_LONG, static_cast<int>(korrin::calendars::CODE_LIMIT), 0)
                                    : Text(TEXT_REPEAT);
    AddInvalidField(ItemHandle(labelId), ItemHandle(editId), message);
    ShowFirstMessage();
    const std::size_t offset = korrin::calendars::FailingPartOffset(text, parse);
    if (offset != std::string::npos)
        if (HWND edit = ItemHandle(editId))
        {
            // The selection covers the trimmed part only, without the blanks or comma around it.
            SendMessageA(edit, EM_SETSEL, offset, offset + parse.failingPart.size());
            SendMessageA(edit, EM_SCROLLCARET, 0, 0);
        }
    return false;
}

// Each value is stored in m_link as soon as its own check passes, so after a refusal the working
// link may be partly updated. The duplicate search comes last because it needs the complete link.
bool CDlgLink::CheckLink()
{
    ClearInvalidFields();
    const LRESULT selection = SendItemMessage(IDC_CALENDAR, CB_GETCURSEL, 0, 0);
    if (selection < 0)
    {
        MarkInvalid(IDC_CALENDAR, IDC_CALENDAR, korrin::edit::TEXT_REQUIRED);
        ShowFirstMessage();
        return false;
    }
    m_link.CalendarId =
        static_cast<int>(SendItemMessage(IDC_CALENDAR, CB_GETITEMDATA, static_cast<WPARAM>(selection), 0));

    BOOL read = FALSE;
    // An empty priority counts as 0.
    const unsigned priority = ItemTextLength(IDC_PRIORITY) == 0 ? 0u : GetItemInt(IDC_PRIORITY, &read, false);
    if (priority > static_cast<unsigned>(PRIORITY_MAX))
    {
        AddInvalidField(ItemHandle(IDC_PRIORITY), ItemHandle(IDC_PRIORITY), WithNumbers(TEXT_RANGE, 0, PRIORITY_MAX));
        ShowFirstMessage();
        return false;
    }
    m_link.LinkPriority = static_cast<short>(priority);

    if (!CheckCodes(IDC_CODES, IDC_CODES_LABEL, m_link.SecCodes))
        return false;
    if (!CheckCodes(IDC_ISINS, IDC_ISINS_LABEL, m_link.SecIsins))
        return false;

    m_link.CurrencyCode = MA::CIBasicString<char>(Trim(ItemText(IDC_CURRENCY)).c_str());

    // m_source is passed so that an edited link is not found equal to its own entry in the owner's
    // lists.
    if (m_owner != nullptr && m_owner->FindEqual(m_link, m_source) != nullptr)
    {
        const std::string message =
            korrin::edit::FillIn(Text(TEXT_DUPLICATE), korrin::calendars::CalendarName(m_link.CalendarId));
        for (int id : {IDC_CURRENCY, IDC_CODES, IDC_ISINS})
            AddInvalidField(ItemHandle(id), nullptr, message);
        ShowFirstMessage();
        return false;
    }
    return true;
}

int CDlgLink::OnOK()
{
    // Returning without the base call keeps the dialog open with the marks in place.
    if (!CheckLink())
        return 1;
    return CDlg::OnOK();
}

LRESULT CDlgLink::SetColorForStaticControl(HWND window, unsigned message, WPARAM dc, LPARAM control)
{
    const HWND label = reinterpret_cast<HWND>(control);
    // The null test matters: a count label missing from the template would also give a null handle
    // and compare equal.
    if (label != nullptr && (label == ItemHandle(IDC_CODES_COUNT) || label == ItemHandle(IDC_ISINS_COUNT)))
    {
        HDC context = reinterpret_cast<HDC>(dc);
        SetTextColor(context, COUNT_COLOUR);
        // The text is drawn without a background of its own so that the returned brush shows
        // behind it.
        SetBkMode(context, TRANSPARENT);
        if (!m_countBrush)
            m_countBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(m_countBrush);
    }
    return TDlgEditBaseEx<Mivo::CInfoCalendar>::SetColorForStaticControl(window, message, dc, control);
}
