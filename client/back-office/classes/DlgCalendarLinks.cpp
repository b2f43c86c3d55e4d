/*
 * Runs the panel that shows, filters and edits a set of calendar links. Refill makes a row for
 * each link of Saved, ToUpdate and ToInsert that passes the filter, and the row carries the link's
 * address, through which cell text, sorting, selection and the delete cross reach the link again.
 * Adding queues a link in ToInsert, editing moves a saved one to ToUpdate, and deleting moves a
 * saved or changed one to ToDelete. Nothing is sent to the server here: the outcome stays in the
 * owner's links object.
 */
#include "classes/DlgCalendarLinks.h"
#include "classes/DeleteCross.h"

#include "kit/DlgEditBase.h"
#include "classes/DlgLink.h"
#include "common/TypedText.h"
#include "kit/Text.h"

#include "rowvane.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>

namespace
{
using korrin::edit::Text;
using korrin::LowerCase;

constexpr unsigned TEXT_FILTER_CUE = 30057;
constexpr unsigned TEXT_CLEAR = 40593;
constexpr unsigned TEXT_ADD = 30065;
constexpr unsigned TEXT_EDIT = 30066;
constexpr unsigned TEXT_ASK_CAPTION = 30089;
constexpr unsigned TEXT_ASK_REMOVE = 50190;
constexpr unsigned TEXT_BINDING = 30108;
constexpr std::size_t CELL_TEXT_LIMIT = 65535;

// An entry's place, not its first number, is the column that CellText gets: {2, 30095, 120, 6}
// stands at place 3, which is COLUMN_CALENDAR.
const _COLUMN_PARAM kLinkColumns[] = {
    {0, 0, 0, 0},      {0, 0, 30, 1},     {1, 0, 20, 6},      {2, 30095, 120, 6},
    {3, 30097, 70, 6}, {4, 30059, 70, 6}, {5, 30061, 120, 6}, {6, 30063, 120, 6},
};
constexpr int kLinkColumnCount = static_cast<int>(sizeof kLinkColumns / sizeof kLinkColumns[0]);
// Ties the header's column constants to the table: with 8 entries COLUMN_ISINS must be 7, so
// adding or removing a column stops the build until both agree.
static_assert(CDlgCalendarLinks::COLUMN_CALENDAR < kLinkColumnCount && CDlgCalendarLinks::COLUMN_ISINS == kLinkColumnCount - 1);

bool Equal(const Mivo::Link& a, const Mivo::Link& b)
{
    return a.Compare(b) == 0;
}

// The first link of list equal to link, other than except; end() when none.
Mivo::LinkList::iterator FindIn(Mivo::LinkList& list, const Mivo::Link& link, const Mivo::Link* except)
{
    // The exception goes by address and the match by value, so a link is not its own duplicate
    // while an equal one elsewhere in the list still is.
    return std::find_if(list.begin(), list.end(),
                        [&](const Mivo::Link& entry) { return &entry != except && Equal(entry, link); });
}
} // namespace

CDlgCalendarLinks::CDlgCalendarLinks(CCatalog* catalog, CGlobalInfo* globalInfo, Mivo::Links* links)
    : CDlg(IDD, globalInfo), m_catalog(catalog), m_links(links)
{
}

CDlgCalendarLinks::~CDlgCalendarLinks() = default;

// Serves both the list and the filter, so the filter matches the text the user sees.
std::string CDlgCalendarLinks::CellText(const Mivo::Link& link, int column)
{
    // The list hands its text callback the column's place in kLinkColumns.
    switch (column)
    {
    case COLUMN_CALENDAR:
        return korrin::calendars::CalendarName(link.CalendarId);
    case COLUMN_PRIORITY:
        // Priority 0 shows as an empty cell, so typing 0 in the filter does not find it by this
        // column.
        return link.LinkPriority == 0 ? std::string() : std::to_string(link.LinkPriority);
    case COLUMN_CURRENCY:
        return link.CurrencyCode.c_str();
    case COLUMN_CODES:
        return korrin::calendars::JoinCodes(link.SecCodes);
    case COLUMN_ISINS:
        return korrin::calendars::JoinCodes(link.SecIsins);
    default:
        return {};
    }
}

bool CDlgCalendarLinks::PassesFilter(const Mivo::Link& link, const std::string& filter)
{
    if (filter.empty())
        return true;
    // Relies on the column constants being consecutive, 3 to 7. One matching cell is enough: the
    // filter "eur" passes a link whose currency is EUR.
    for (int column = COLUMN_CALENDAR; column <= COLUMN_ISINS; ++column)
    {
        std::string text = CellText(link, column);
        if (text.size() > CELL_TEXT_LIMIT)
            text.resize(CELL_TEXT_LIMIT);
        if (LowerCase(text).find(filter) != std::string::npos)
            return true;
    }
    return false;
}

std::string CDlgCalendarLinks::FilterText()
{
    return LowerCase(GetDlgItemTextA(IDC_FILTER));
}

const Mivo::Link* CDlgCalendarLinks::FindEqual(const Mivo::Link& link, const Mivo::Link* except) const
{
    if (!m_links)
        return nullptr;
    // ToDelete is left out, so a link waiting to be deleted does not block adding an equal one.
    for (Mivo::LinkList* list : {&m_links->Saved, &m_links->ToUpdate, &m_links->ToInsert})
    {
        auto found = FindIn(*list, link, except);
        if (found != list->end())
            return &*found;
    }
    return nullptr;
}

void CDlgCalendarLinks::InitList()
{
    m_listWindow = GetDlgItem(IDC_LIST);
    if (!m_listWindow)
        return;
    if (!m_list.Init(m_listWindow, &ListText, kLinkColumns, kLinkColumnCount, &CompareLinks, {-1}, &m_fonts, false,
                     reinterpret_cast<long>(this)))
        return;
    // The cross sits in column 0 and gets back the cell data that Refill stores there, which is
    // the link's address.
    korrin::calendars::AddDeleteCross(m_list, 0,
                                      [this](LONG_PTR data, int)
                                      {
                                          if (data != ROWVANE_CELL_NO_DATA && data != ROWVANE_NO_DATA)
                                              DeleteLink(reinterpret_cast<Mivo::Link*>(data));
                                      });
    m_list.AddHotKey(VK_DELETE, [this]() { DeleteLink(SelectedLink()); });
    DelLines(m_listWindow, m_list.GetHeaderRow(), -1);
}

void CDlgCalendarLinks::Refill()
{
    // Both controls stay disabled while the rows are rebuilt and are set again at the end, Clear
    // only if the filter holds text.
    EnableItem(IDC_FILTER, 0);
    EnableItem(IDC_CLEAR, 0);
    if (m_listWindow)
    {
        DelLines(m_listWindow, m_list.GetHeaderRow(), -1);
        const std::string filter = FilterText();
        if (m_links)
            for (Mivo::LinkList* list : {&m_links->Saved, &m_links->ToUpdate, &m_links->ToInsert})
                for (Mivo::Link& link : *list)
                    if (PassesFilter(link, filter))
                    {
                        // The address stays good only until its list gains or loses an element,
                        // which is why such changes are followed by another Refill.
                        const LONG_PTR datum = reinterpret_cast<LONG_PTR>(&link);
                        m_list.InsertRow(datum);
                        // Repeats the address as data of the cell in column 0, because the cross
                        // hands over its cell's data rather than the row's.
                        SetPropertyWithData(m_listWindow, datum, 0, ROWVANE_P_DATA, datum);
                    }
    }
    EnableItem(IDC_FILTER, 1);
    EnableItem(IDC_CLEAR, GetDlgItemTextLen(IDC_FILTER) > 0 ? 1 : 0);
}

int CDlgCalendarLinks::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    SetDlgItemTextA(IDC_CLEAR, Text(TEXT_CLEAR));
    SetDlgItemTextA(IDC_ADD, Text(TEXT_ADD));
    SetDlgItemTextA(IDC_EDIT, Text(TEXT_EDIT));
    korrin::SetCueBanner(::GetDlgItem(m_hWnd, IDC_FILTER), Text(TEXT_FILTER_CUE));
    InitList();
    Refill();
    const bool connected = m_globalInfo != nullptr && m_globalInfo->Connected();
    // Comes after Refill, which sets the button by the filter text alone, so the connection also
    // counts here.
    EnableItem(IDC_CLEAR, connected && GetDlgItemTextLen(IDC_FILTER) > 0 ? 1 : 0);
    return CDlg::OnInitDialog(wparam, lparam);
}

int CDlgCalendarLinks::OnCommand(unsigned id, HWND control, unsigned code)
{
    const int item = static_cast<int>(id);
    if (item == IDC_ADD && code == BN_CLICKED)
        AddLink();
    else if (item == IDC_CLEAR && code == BN_CLICKED)
        SetDlgItemTextA(IDC_FILTER, "");
    else if (item == IDC_EDIT && code == BN_CLICKED)
        EditSelectedLink();
    else if (item == IDC_FILTER && code == EN_CHANGE)
    {
        // Setting a running timer again restarts its wait: with keys at 0, 300 and 600 ms the list
        // is rebuilt once, at about 1350 ms. Clear empties the box and so takes the same delayed
        // path.
        SetTimer(m_hWnd, FILTER_TIMER, FILTER_DELAY_MS, nullptr);
        EnableItem(IDC_CLEAR, GetDlgItemTextLen(IDC_FILTER) > 0 ? 1 : 0);
    }
    return CDlg::OnCommand(id, control, code);
}

int CDlgCalendarLinks::OnTimer(int id, TIMERPROC proc)
{
    if (id == FILTER_TIMER)
    {
        // A window timer repeats until it is killed, so this makes it fire once per pause in
        // typing.
        KillTimer(m_hWnd, FILTER_TIMER);
        Refill();
        // Refill disabled the box, which costs it the keyboard focus; giving it back lets the user
        // type on.
        if (HWND filter = GetDlgItem(IDC_FILTER))
            SetFocus(filter);
    }
    return CDlg::OnTimer(id, proc);
}

int CDlgCalendarLinks::OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record)
{
    const auto* notice = reinterpret_cast<const ROWVANE_NOTIFY*>(record);
    // Notices from any other list go straight to the base class.
    if (notice != nullptr && m_listWindow != nullptr && RowvaneNotifyList(notice) == m_listWindow)
    {
        if (code == ROWVANE_N_DBLCLK && notice->row > 0)
            EditSelectedLink();
        if (code == ROWVANE_N_REFILL)
        {
            Refill();
            return 1;
        }
        if (m_list.OnNotify(notice))
            return 1;
    }
    return CDlg::OnRowvaneNotify(dialog, code, record);
}

Mivo::Link* CDlgCalendarLinks::SelectedLink()
{
    if (!m_listWindow)
        return nullptr;
    const int row = GetSelection(m_listWindow);
    if (row < 0)
        return nullptr;
    // The result points into one of the owner's lists, so it must not be kept across a change to
    // them.
    const LONG_PTR datum = GetUserDataByCurrentRow(m_listWindow, row);
    return datum == ROWVANE_NO_DATA ? nullptr : reinterpret_cast<Mivo::Link*>(datum);
}

INT_PTR CDlgCalendarLinks::RunLinkDialog(const Mivo::Link& source, Mivo::Link& out)
{
    CDlgLink dialog(m_catalog, m_globalInfo, this, source);
    const INT_PTR result = dialog.DoModal(m_hWnd);
    // out is written only on OK, so callers test the result before they use it.
    if (result == IDOK)
        out = dialog.GetLink();
    return result;
}

void CDlgCalendarLinks::AddLink()
{
    if (!m_links)
        return;
    const Mivo::Link fresh;
    Mivo::Link edited;
    if (RunLinkDialog(fresh, edited) != IDOK)
        return;
    m_links->ToInsert.push_back(edited);
    // The added list may have moved: the rows are made again over it.
    Refill();
    if (m_listWindow)
        SetSelectionWithData(m_listWindow, reinterpret_cast<LONG_PTR>(&m_links->ToInsert.back()), FALSE);
}

void CDlgCalendarLinks::EditSelectedLink()
{
    Mivo::Link* link = SelectedLink();
    if (!link || !m_links)
        return;
    Mivo::Link edited;
    if (RunLinkDialog(*link, edited) != IDOK)
        return;
    // Searches by address, since the question is which list holds this very link and an equal one
    // would not answer it.
    auto stored = std::find_if(m_links->Saved.begin(), m_links->Saved.end(),
                               [link](const Mivo::Link& entry) { return &entry == link; });
    if (stored != m_links->Saved.end())
    {
        // From here link no longer points to a live element; the new values live in edited, and
        // the selection is set through the new element's address. A link already in ToUpdate or
        // ToInsert is instead overwritten in place below, so its row's address holds and redrawing
        // that row is enough.
        m_links->Saved.erase(stored);
        m_links->ToUpdate.push_back(edited);
        Refill();
        SetSelectionWithData(m_listWindow, reinterpret_cast<LONG_PTR>(&m_links->ToUpdate.back()), FALSE);
        return;
    }
    *link = edited;
    if (m_listWindow)
        UpdateLineWithData(m_listWindow, reinterpret_cast<LONG_PTR>(link));
}

bool CDlgCalendarLinks::DeleteLink(Mivo::Link* link)
{
    if (!link || !m_links)
        return false;
    const std::string question = korrin::edit::FillIn(
        Text(TEXT_ASK_REMOVE), Text(TEXT_BINDING) + " " + korrin::calendars::CalendarName(link->CalendarId));
    if (MessageBoxA(m_hWnd, question.c_str(), Text(TEXT_ASK_CAPTION).c_str(), MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    // Matching goes by value from a copy, so nothing below reads through link, which points into
    // one of these lists.
    const Mivo::Link taken = *link;
    // An added link is simply dropped, as it was only queued for insertion. A saved or changed one
    // is copied to ToDelete before it is erased: a saved link edited and then deleted goes from
    // Saved to ToUpdate to ToDelete.
    auto added = FindIn(m_links->ToInsert, taken, nullptr);
    if (added != m_links->ToInsert.end())
        m_links->ToInsert.erase(added);
    else
        for (Mivo::LinkList* list : {&m_links->Saved, &m_links->ToUpdate})
        {
            auto found = FindIn(*list, taken, nullptr);
            if (found != list->end())
            {
                m_links->ToDelete.push_back(*found);
                list->erase(found);
                break;
            }
        }
    Refill();
    return true;
}

int CALLBACK CDlgCalendarLinks::ListText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                         tagROWVANE_NUMBER*)
{
    if (context == 0 || buffer == nullptr || size <= 0)
        return 0;
    // Ending the buffer first gives a row without a link an empty cell instead of leftover text.
    buffer[0] = '\0';
    if (datum == ROWVANE_NO_DATA || datum == 0)
        return 1;
    const std::string text = CellText(*reinterpret_cast<const Mivo::Link*>(datum), column);
    // Cuts longer text to size - 1 characters and still ends it with a zero: a buffer of 8 shows
    // 7.
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text.c_str());
    return 1;
}

// The sort fields are ignored, so the order is that of Link::Compare whichever column is asked
// for. Rows without a link come first and equal each other, which also keeps null from being
// dereferenced.
int CALLBACK CDlgCalendarLinks::CompareLinks(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    const bool noFirst = first == ROWVANE_NO_DATA || first == 0;
    const bool noSecond = second == ROWVANE_NO_DATA || second == 0;
    if (noFirst || noSecond)
        return noFirst == noSecond ? 0 : (noFirst ? -1 : 1);
    return reinterpret_cast<const Mivo::Link*>(first)->Compare(*reinterpret_cast<const Mivo::Link*>(second));
}
