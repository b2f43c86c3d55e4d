// A user's powers of attorney.
#include "common/panels/DlgDoverennost.h"

#include "common/DialogItems.h"
#include "common/catalogs/CatalogAuthorityValidity.h"
#include "kit/PickerSearch.h"
#include "common/Vocabulary.h"
#include "kit/RowvaneControl.h"
#include "kit/Services.h"

#include "velcore/helpers/Helpers.h"

#include <commctrl.h>
#include <rowvane.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>

using korrin::items::PickerTime;
using korrin::items::SetPickerTime;
using korrin::items::Today;
using korrin::pickers::DatumOf;
using korrin::pickers::EntryOf;

namespace korrin::doverennost
{
// The parts are zero-padded to fixed places, which DateOf relies on when it cuts the text by
// position: 5 March 2024 becomes "05.03.2024".
std::string DateText(const SYSTEMTIME& date)
{
    char text[24] = {};
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.wDay, date.wMonth, date.wYear);
    return text;
}

// Reads by position and leaves the separators unchecked: "05.03.2024" gives day 5, month 3 and
// year 2024, and the other fields of the structure stay zero. A part that does not start with a
// number comes out of atoi as 0.
SYSTEMTIME DateOf(const std::string& text)
{
    SYSTEMTIME date{};
    if (text.size() < 10)
        return date;
    date.wDay = static_cast<WORD>(std::atoi(text.substr(0, 2).c_str()));
    date.wMonth = static_cast<WORD>(std::atoi(text.substr(3, 2).c_str()));
    date.wYear = static_cast<WORD>(std::atoi(text.substr(6, 4).c_str()));
    return date;
}

// Both excluded values mean that no market is picked. EnableControls, MarketName and the list
// dialog's OnOK all ask here, so a new kind of unset market has to be added here.
bool IsRealMarket(int market)
{
    return market != -1 && market != kPlaceholderMarket;
}
} // namespace korrin::doverennost

namespace
{
namespace dv = korrin::doverennost;
constexpr int kAttentionCaption = 50125;
constexpr int kCodeLength = 12;
// Longest client code OnOK reads from the box; its buffer has one more byte for the terminator.
constexpr int kReadLength = 499;
constexpr int kDropDownItems = 10;

// CellText answers for these columns by number: 1 and 2 are the begin and end dates, 3 the
// market's name, 4 the client code; column 0 gets an empty text. The number of columns is repeated
// in InitResizing, so both places change together.
constexpr std::array<_COLUMN_PARAM, 5> kColumns = {{
    {0, 0, 15, 1},
    {1, 24537, 70, 8},
    {2, 24538, 70, 8},
    {3, 24502, 100, 6},
    {4, 24520, 90, 6},
}};

// The user and every row, all fields but the number, place by place: the
// record's own equality finds rows by market and code only, so an edited
// date would not count.
bool Differs(const CInfoMarketsClientsPerm& a, const CInfoMarketsClientsPerm& b)
{
    return a.m_userId != b.m_userId || a.m_clientPerms != b.m_clientPerms;
}

// Gives an empty name for an unset market, for one the services do not find, and when there are no
// services. Callers show that text as it is.
std::string MarketName(int market)
{
    CInfoMarket found;
    korrin::Services* plugin = korrin::TheServices();
    if (!dv::IsRealMarket(market) || plugin == nullptr || !plugin->FindMarket(market, &found))
        return {};
    return found.m_name;
}

void Warn(HWND dialog, int text)
{
    MessageBoxA(dialog, korrin::Text(static_cast<unsigned>(text)).c_str(), korrin::Text(kAttentionCaption).c_str(),
                MB_ICONWARNING | MB_OK);
}
} // namespace

// ------------------------------------------------------------ one period

CDlgEditClientDoverennost::CDlgEditClientDoverennost(CGlobalInfo* globalInfo, CInfoMarketsClientsPerm& list,
                                                     CMarketClientPerm& row, bool isNew)
    : CDlg(IDD, globalInfo), m_copy(row), m_row(row), m_list(list), m_new(isNew)
{
}

// A new period gets the market combo, an existing one a fixed market name, so the market can be
// chosen just while adding. Values go from m_copy into the controls; m_row is not touched here.
int CDlgEditClientDoverennost::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    CDlg::OnInitDialog(wparam, lparam);
    ShowWindow(GetDlgItem(IDC_MARKET_NAME), SW_HIDE);
    ShowWindow(GetDlgItem(IDC_MARKETS), SW_HIDE);
    if (m_new)
    {
        HWND combo = GetDlgItem(IDC_MARKETS);
        ShowWindow(combo, SW_SHOW);
        std::vector<CInfoMarket> markets;
        if (korrin::Services* plugin = korrin::TheServices())
            plugin->GetMarketsCatalog(&markets, nullptr);
        std::string remembered;
        for (const CInfoMarket& market : markets)
        {
            // The id is attached to the item as soon as it is added. In a sorted combo later
            // additions can move the item, but its data moves with it, so the market is read back
            // from the item data and not from the position.
            const LRESULT item = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(market.m_name.c_str()));
            SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), market.m_id);
            if (m_copy.m_marketId != -1 && market.m_id == m_copy.m_marketId)
                remembered = market.m_name;
        }
        const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
        // A row fresh from Add holds the placeholder, which matches no catalogue entry, so the
        // first item is picked and its id copied to m_copy. Without that copy the combo would show
        // a market while m_copy still held the placeholder and OK stayed disabled. With an empty
        // catalogue the placeholder remains.
        if (remembered.empty() && count > 0)
        {
            SendMessageA(combo, CB_SETCURSEL, 0, 0);
            m_copy.m_marketId = static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, 0, 0));
        }
        else if (!remembered.empty())
            SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(remembered.c_str()));
        SetDropDownHeight(combo, kDropDownItems);
    }
    else
    {
        ShowWindow(GetDlgItem(IDC_MARKET_NAME), SW_SHOW);
        SetDlgItemTextA(IDC_MARKET_NAME, MarketName(m_copy.m_marketId));
    }
    SetDlgItemTextA(IDC_CLIENT, m_copy.m_clientCode);
    const SYSTEMTIME today = Today();
    SetPickerTime(m_hWnd, IDC_BEGIN, m_copy.m_beginDate.empty() ? today : dv::DateOf(m_copy.m_beginDate));
    // A stored end date wins; otherwise the default comes from the authority validity catalogue.
    if (!m_copy.m_endDate.empty())
        SetPickerTime(m_hWnd, IDC_END, dv::DateOf(m_copy.m_endDate));
    else
    {
        korrin::Services* plugin = korrin::TheServices();
        CCatalogAuthorityValidity* option = plugin != nullptr ? plugin->GetAuthorityValidityCatalog(false) : nullptr;
        if (option == nullptr)
            return 0;
        const std::string& text = option->GetCurrent().m_dateEnd;
        // "YYYY-MM-DD"; with no option set the period ends today rather
        // than on a date the picker cannot show.
        SYSTEMTIME end = today;
        if (text.size() >= 10)
        {
            // Cleared first so that today's weekday and time do not remain beside the new date.
            // The parts stand in another order than DateOf expects: "2025-12-31" gives year 2025
            // from place 0, month 12 from place 5 and day 31 from place 8.
            end = SYSTEMTIME{};
            end.wYear = static_cast<WORD>(std::atoi(text.substr(0, 4).c_str()));
            end.wMonth = static_cast<WORD>(std::atoi(text.substr(5, 2).c_str()));
            end.wDay = static_cast<WORD>(std::atoi(text.substr(8, 2).c_str()));
        }
        SetPickerTime(m_hWnd, IDC_END, end);
    }
    EnableControls();
    return 1;
}

int CDlgEditClientDoverennost::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (id == IDC_MARKETS && code == CBN_SELCHANGE)
    {
        const LRESULT item = SendDlgItemMessageA(IDC_MARKETS, CB_GETCURSEL, 0, 0);
        // With nothing selected the market chosen before is kept.
        if (item != CB_ERR)
            m_copy.m_marketId = static_cast<int>(SendDlgItemMessageA(IDC_MARKETS, CB_GETITEMDATA, item, 0));
        EnableControls();
    }
    else if (id == IDC_CLIENT && code == EN_CHANGE)
    {
        HWND edit = GetDlgItem(IDC_CLIENT);
        CheckInputText(edit, static_cast<WORD>(code), kCodeLength, &is_valid_input);
        std::string text = GetDlgItemTextA(IDC_CLIENT);
        // Spaces are taken out while typing or pasting: "12 34" becomes "1234" with the caret at
        // 4. Setting the text raises EN_CHANGE again, so this method is entered a second time;
        // that pass finds no space and ends the chain.
        if (text.find(' ') != std::string::npos)
        {
            text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
            SetWindowTextA(edit, text.c_str());
            // Typing goes on at the end, not before what was typed.
            SendMessageA(edit, EM_SETSEL, text.size(), text.size());
            m_copy.m_clientCode = text;
        }
        EnableControls();
    }
    return CDlg::OnCommand(id, control, code);
}

void CDlgEditClientDoverennost::EnableControls()
{
    // A period needs a market: without one OK would store a row no server
    // reads.
    const bool unchangedNew = m_new && m_copy == m_row;
    EnableItem(IDOK, !unchangedNew && dv::IsRealMarket(m_copy.m_marketId));
    CDlg::EnableControls();
}

// Collects the controls into m_copy, checks the dates and then the duplicates, and writes m_row
// last. A failed check returns before the base OnOK, so the dialog stays open and the caller's row
// keeps its old values.
int CDlgEditClientDoverennost::OnOK()
{
    char code[kReadLength + 1] = {};
    ::GetDlgItemTextA(m_hWnd, IDC_CLIENT, code, sizeof code);
    m_copy.m_clientCode = code;
    const SYSTEMTIME begin = PickerTime(m_hWnd, IDC_BEGIN);
    const SYSTEMTIME end = PickerTime(m_hWnd, IDC_END);
    m_copy.m_beginDate = dv::DateText(begin);
    m_copy.m_endDate = dv::DateText(end);
    // Year, month and day are compared in that order and the time of day is left out. A period
    // that begins and ends on the same day passes; 01.01.2025 to 31.12.2024 fails on the year
    // although its day and month are larger.
    if (std::tie(end.wYear, end.wMonth, end.wDay) < std::tie(begin.wYear, begin.wMonth, begin.wDay))
    {
        Warn(m_hWnd, BAD_DATES_TEXT);
        return 1;
    }
    const bool sameKey = m_copy.m_marketId == m_row.m_marketId && m_copy.m_clientCode == m_row.m_clientCode;
    // m_row is itself an element of m_list, so an edit that keeps market and code would meet its
    // own row and be refused. A new row is in the list with the placeholder market, and an edited
    // row with its old pair, so neither collides with itself here.
    if (m_new || !sameKey)
        for (const CMarketClientPerm& other : m_list.m_clientPerms)
        {
            if (other.m_marketId != m_copy.m_marketId)
                continue;
            // A market may have one period without a code and further ones with different codes.
            // If market 7 has rows "" and "A1", a second "" is refused here and a second "A1" by
            // the next check, while "B2" is accepted.
            if (m_copy.m_clientCode.empty() && other.m_clientCode.empty())
            {
                Warn(m_hWnd, SAME_MARKET_TEXT);
                return 1;
            }
            if (!m_copy.m_clientCode.empty() && other.m_clientCode == m_copy.m_clientCode)
            {
                Warn(m_hWnd, SAME_CODE_TEXT);
                return 1;
            }
        }
    // m_row refers into the caller's list, so this assignment is the save.
    m_row = m_copy;
    return CDlg::OnOK();
}

// ------------------------------------------------------------ all periods

CDlgEditGeneralDoverennost::CDlgEditGeneralDoverennost(CGlobalInfo* globalInfo, CInfoMarketsPerm& markets,
                                                       CInfoMarketsClientsPerm& clients)
    : CResizableDlg(IDD, globalInfo), m_markets(markets), m_clients(clients)
{
}

CDlgEditGeneralDoverennost::~CDlgEditGeneralDoverennost() = default;

// The context is the dialog pointer handed to InitRowvane, and the datum names a place in
// m_working. Returns 0 when there is no such row or no buffer, -1 for an empty date and 1 when the
// text has been written.
int CALLBACK CDlgEditGeneralDoverennost::CellText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer,
                                                  int size, tagROWVANE_NUMBER* number)
{
    auto* self = reinterpret_cast<CDlgEditGeneralDoverennost*>(context);
    const CMarketClientPerm* row = self != nullptr ? EntryOf(self->m_working.m_clientPerms, datum) : nullptr;
    if (row == nullptr || buffer == nullptr || size <= 0)
        return 0;
    std::string text;
    switch (column)
    {
    case 1:
    case 2:
    {
        text = column == 1 ? row->m_beginDate : row->m_endDate;
        if (text.empty())
            return -1;
        // The number orders by time where the text would not: as text "01.02.2025" comes before
        // "31.01.2025". A date that converts to nothing above zero is given as -1.
        if (number != nullptr)
        {
            FILETIME time{};
            ConvertStringToFileTime(text.c_str(), &time);
            // The high half is widened to 64 bits before the shift, because shifting a 32-bit
            // value by 32 is undefined.
            const LONGLONG value =
                static_cast<LONGLONG>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
            number->asInt64 = value > 0 ? value : -1;
        }
        break;
    }
    case 3:
        text = MarketName(row->m_marketId);
        break;
    case 4:
        text = row->m_clientCode;
        break;
    default:
        break;
    }
    // One byte is kept for the terminator: a size of 10 takes at most 9 characters. Sizes of zero
    // or less were turned away above, so the subtraction cannot wrap.
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return 1;
}

// Orders by market and, within a market, by client code, whatever sort fields the list passes.
int CALLBACK CDlgEditGeneralDoverennost::CompareRows(LONG_PTR context, LONG_PTR first, LONG_PTR second, int,
                                                     const _SORTFIELD*)
{
    auto* self = reinterpret_cast<CDlgEditGeneralDoverennost*>(context);
    if (self == nullptr)
        return 0;
    const CMarketClientPerm* a = EntryOf(self->m_working.m_clientPerms, first);
    const CMarketClientPerm* b = EntryOf(self->m_working.m_clientPerms, second);
    if (a == nullptr || b == nullptr)
        return korrin::pickers::Order(a != nullptr, b != nullptr);
    // The arguments are swapped against the call above, so market ids run the opposite way to the
    // order that Order gives.
    if (a->m_marketId != b->m_marketId)
        return korrin::pickers::Order(b->m_marketId, a->m_marketId);
    const int order = a->m_clientCode.compare(b->m_clientCode);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Joins the caller's two lists into m_working: the client periods first, then each market period
// as a row without a client code. OnOK splits them again by that empty code.
int CDlgEditGeneralDoverennost::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    // Matters when there are no client periods: the copy below is then skipped and the user's id
    // has to come from whichever list has one.
    m_working.m_userId = m_clients.m_userId != -1 ? m_clients.m_userId : m_markets.m_userId;
    if (!m_clients.m_clientPerms.empty())
        m_working = m_clients;
    for (const CMarketPerm& market : m_markets.m_markets)
    {
        CMarketClientPerm row(market.m_marketId);
        row.m_id = 0;
        row.m_beginDate = market.m_beginDate;
        row.m_endDate = market.m_endDate;
        m_working.m_clientPerms.push_back(row);
    }
    // Taken after the join, so that the appended market rows do not count as a change and enable
    // OK at once.
    m_reference = m_working;
    m_list = GetDlgItem(IDC_LIST);
    if (m_list == nullptr ||
        !InitRowvane(m_globalInfo, m_list, &CellText, kColumns.data(), static_cast<int>(kColumns.size()), &CompareRows,
                     -1, reinterpret_cast<long>(this), &m_fonts))
        return 0;
    // Fill returns at once while this is false, so it is set before the first Fill and not until
    // the list has been created.
    m_listReady = true;
    Fill();
    return CResizableDlg::OnInitDialog(wparam, lparam);
}

void CDlgEditGeneralDoverennost::InitResizing()
{
    AddAnchor(IDC_LABEL, TOP_LEFT);
    AddAnchor(IDC_LIST, TOP_LEFT, BOTTOM_RIGHT);
    AddAnchor(IDOK, BOTTOM_RIGHT);
    AddAnchor(IDCANCEL, BOTTOM_RIGHT);
    for (int button : {IDC_ADD, IDC_EDIT, IDC_REMOVE, IDC_REMOVE_ALL})
        AddAnchor(button, TOP_RIGHT);
    EnableSaveRestoreList(IDC_LIST, 5, LIST_TYPE_ROWVANE);
    CResizableDlg::InitResizing();
}

std::string CDlgEditGeneralDoverennost::GetSettingsDefaultPath()
{
    return "class CDlgEditGeneralDoverennost";
}

// Rebuilds the lines from m_working. A line's datum is its place in the vector plus one, so once a
// row is erased the old data are wrong: of data 1, 2 and 3, removing the second row makes the
// third one 2. Call this after any change to the number of rows.
void CDlgEditGeneralDoverennost::Fill()
{
    if (!m_listReady)
        return;
    DelLines(m_list, 1, -1);
    for (std::size_t i = 0; i < m_working.m_clientPerms.size(); ++i)
        InsLineWithData(m_list, DatumOf(i));
    if (m_selected >= 0)
    {
        // The list shows rows in its own order, so the screen row is looked up by datum. Row 0 is
        // the heading, hence the test for more than 0.
        const int row = GetCurrentIndex(m_list, DatumOf(static_cast<std::size_t>(m_selected)));
        if (row > 0)
            SetSelection(m_list, row, TRUE);
    }
    SendMessageA(m_list, ROWVANE_MSG_REFRESH, 0, 0);
    EnableControls();
}

// The pointer leads into the vector and is valid until a row is added or removed; fetch it again
// after that.
CMarketClientPerm* CDlgEditGeneralDoverennost::SelectedRow()
{
    if (m_selected < 0 || static_cast<std::size_t>(m_selected) >= m_working.m_clientPerms.size())
        return nullptr;
    return &m_working.m_clientPerms[static_cast<std::size_t>(m_selected)];
}

// The row must be an element of m_working, since the period dialog looks for duplicates in that
// same list and writes the row on its OK.
bool CDlgEditGeneralDoverennost::EditRow(CMarketClientPerm& row, bool isNew)
{
    CDlgEditClientDoverennost dialog(m_globalInfo, m_working, row, isNew);
    return dialog.DoModal(m_hWnd) == IDOK;
}

int CDlgEditGeneralDoverennost::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code == BN_CLICKED)
    {
        switch (id)
        {
        case IDC_ADD:
        {
            CMarketClientPerm row(dv::kPlaceholderMarket);
            row.m_id = 0;
            // The row goes into the list before it is edited, because the period dialog works on
            // an element of the list. If it is cancelled, the row is still the last one and is
            // taken off again.
            m_working.m_clientPerms.push_back(row);
            m_selected = static_cast<int>(m_working.m_clientPerms.size()) - 1;
            Fill();
            if (EditRow(m_working.m_clientPerms.back(), true))
            {
                Fill();
                return 1;
            }
            m_working.m_clientPerms.pop_back();
            m_selected = -1;
            Fill();
            return 0;
        }
        case IDC_EDIT:
        {
            CMarketClientPerm* row = SelectedRow();
            if (row == nullptr || !EditRow(*row, false))
                return 0;
            Fill();
            return 1;
        }
        case IDC_REMOVE:
            if (CMarketClientPerm* row = SelectedRow())
            {
                const CMarketClientPerm removed = *row;
                auto& rows = m_working.m_clientPerms;
                // Found by market and code, the pair the period dialog refuses to duplicate.
                const auto it = std::find_if(rows.begin(), rows.end(),
                                             [&removed](const CMarketClientPerm& other) {
                                                 return other.m_marketId == removed.m_marketId &&
                                                        other.m_clientCode == removed.m_clientCode;
                                             });
                if (it != rows.end())
                    rows.erase(it);
                // The rows behind the erased one have moved up a place, so the old number would
                // now name a different period.
                m_selected = -1;
                Fill();
            }
            break;
        case IDC_REMOVE_ALL:
            // Clears the working copy; the caller's lists keep their periods until OnOK.
            m_working.m_clientPerms.clear();
            m_selected = -1;
            Fill();
            break;
        default:
            break;
        }
    }
    return CResizableDlg::OnCommand(id, control, code);
}

int CDlgEditGeneralDoverennost::OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record)
{
    const auto* notice = reinterpret_cast<const ROWVANE_NOTIFY*>(record);
    // Notices from any other list, or before this one is ready, go straight to the base class.
    if (m_listReady && RowvaneNotifyList(notice) == m_list)
    {
        switch (code)
        {
        case ROWVANE_N_DBLCLK:
            // Sent as a click on Edit so that a double click takes the same path as the button.
            // Row 0, the heading, is ignored.
            if (notice->row > 0)
                SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_EDIT, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(IDC_EDIT)));
            return CDlg::OnRowvaneNotify(dialog, code, record);
        case ROWVANE_N_SELCHANGE:
        {
            const int row = GetSelection(m_list);
            const LONG_PTR datum = row > 0 ? GetUserDataByCurrentRow(m_list, row) : ROWVANE_NO_DATA;
            // Turns the datum back into a place: datum 3 is place 2. No selection, or a datum
            // without a row, gives -1, which disables Edit and Remove.
            m_selected = EntryOf(m_working.m_clientPerms, datum) != nullptr ? static_cast<int>(datum) - 1 : -1;
            EnableControls();
            break;
        }
        case ROWVANE_N_REFILL:
            Fill();
            break;
        case ROWVANE_N_REFRESHED:
            // The selection is put back from m_selected. With none, the first line below the
            // heading is chosen; a count above 1 means there is such a line.
            if (m_selected >= 0)
            {
                const int row = GetCurrentIndex(m_list, DatumOf(static_cast<std::size_t>(m_selected)));
                if (row > 0)
                    SetSelection(m_list, row, TRUE);
            }
            else if (GetNRows(m_list) > 1)
            {
                // Told as a selection change, so that the row shown selected
                // is the one Edit and Remove act on.
                SetSelection(m_list, korrin::wnd::DefaultIndexByCurrentRow(1, m_list), FALSE);
            }
            break;
        default:
            break;
        }
    }
    return CResizableDlg::OnRowvaneNotify(dialog, code, record);
}

void CDlgEditGeneralDoverennost::EnableControls()
{
    const bool rows = !m_working.m_clientPerms.empty();
    EnableItem(IDOK, Differs(m_working, m_reference));
    EnableItem(IDC_EDIT, rows && SelectedRow() != nullptr);
    EnableItem(IDC_REMOVE, rows && SelectedRow() != nullptr);
    EnableItem(IDC_REMOVE_ALL, rows);
    CDlg::EnableControls();
}

// Rewrites both of the caller's lists from m_working; until now they were untouched, so Cancel
// needs no undoing. Market 5 with an empty code goes to the market list, market 5 with "A1" to the
// client list. Just the rows are replaced, and the lists' user ids stay.
int CDlgEditGeneralDoverennost::OnOK()
{
    m_markets.m_markets.clear();
    m_clients.m_clientPerms.clear();
    for (const CMarketClientPerm& row : m_working.m_clientPerms)
    {
        // A row still without a real market is no period at all.
        if (!dv::IsRealMarket(row.m_marketId))
            continue;
        if (row.m_clientCode.empty())
        {
            CMarketPerm market;
            market.m_marketId = row.m_marketId;
            market.m_beginDate = row.m_beginDate;
            market.m_endDate = row.m_endDate;
            m_markets.m_markets.push_back(market);
        }
        else
            m_clients.m_clientPerms.push_back(row);
    }
    return CDlg::OnOK();
}

void CDlgEditGeneralDoverennost::OnDestroy()
{
    if (m_listReady)
    {
        DestroyRowvane(m_list);
        // From here on Fill and the notification handler leave the destroyed list alone.
        m_listReady = false;
    }
    CResizableDlg::OnDestroy();
}
