/*
 * Shows the audit log as a list whose rows exist before their events are fetched. ApplyLogFilter
 * asks for a count, OnCountReply makes that many empty rows, painting an empty row calls
 * RequestPage, and OnGetTableReply attaches the records that arrive. SetLoadState ties the load
 * state to the status text and to the filter pane. The list points to rows and rows point to
 * records, so ClearRows has to take them down together and in order. Exports run as separate
 * tasks, which report their end by a window message.
 */
#include "CatalogLog.h"

#include "CatalogActionDef.h"
#include "DlgLogDetails.h"
#include "DlgLogFilter.h"
#include "LogTextIds.h"
#include "WorkTask.h"

#include "velcore/dialogs/WinApiHelper.h"
#include "velcore/export/ExportToFile.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/helpers/TarvelException.h"
#include "velcore/plugin/PluginTables.h"
#include "velcore/requests/DomainRequestInfo.h"

#include "Domain/AuditCommands.h"

#include <afx.h>
#include <rowvane.h>
#include <winnls.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

using Library::Utils::CLastErrorException;
using Library::Utils::CTarvelException;

namespace Maudit
{
namespace
{
// One table for all log windows. GetColumnParams hands out its address as a non-const pointer, so
// a change made through one window shows in the others.
_COLUMN_PARAM g_columns[CCatalogLog::COLUMN_COUNT] = {
    {CCatalogLog::COLUMN_NONE, 0, 0, 1},
    {CCatalogLog::COLUMN_ROW, static_cast<int>(TEXT_COLUMN_NUMBER), 80, 1},
    {CCatalogLog::COLUMN_ID, static_cast<int>(TEXT_COLUMN_ID), 80, 1},
    {CCatalogLog::COLUMN_TIME, static_cast<int>(TEXT_COLUMN_TIME), 130, 9},
    {CCatalogLog::COLUMN_ADMIN, static_cast<int>(TEXT_COLUMN_ADMIN), 90, 1},
    {CCatalogLog::COLUMN_USER, static_cast<int>(TEXT_COLUMN_USER), 80, 1},
    {CCatalogLog::COLUMN_MESSAGE, static_cast<int>(TEXT_COLUMN_MESSAGE), 1000, 3},
};

// Loaded once per process, in the language of the thread that built the
// first window.
const std::string& LoadingText()
{
    static const std::string text = AuditorText(TEXT_LOADING);
    return text;
}

// Copies what fits and terminates it: "12345" in a buffer of 4 becomes "123". The test for size 0
// also keeps size - 1 from wrapping round to a huge length.
void PutCell(char* buffer, unsigned size, const std::string& text)
{
    if (buffer == nullptr || size == 0)
        return;
    const std::size_t length = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// The loaded text itself is the format, so each translation has to keep exactly one int
// conversion. A result over 511 characters is cut.
std::string Formatted(unsigned id, int value)
{
    char text[512];
    std::snprintf(text, sizeof text, AuditorText(id).c_str(), value);
    return text;
}

CCatalog* MakeLogWindow(CAuditorPluginInfo* info)
{
    return new CCatalogLog(info);
}

// The clipboard is closed on every way out.
class ClipboardScope
{
public:
    explicit ClipboardScope(HWND owner)
    {
        // A throw here leaves the object unconstructed, so its destructor does not run and a
        // clipboard that was not opened is not closed.
        if (!OpenClipboard(owner))
            throw CLastErrorException("OpenClipboard");
    }
    ~ClipboardScope() { CloseClipboard(); }
    ClipboardScope(const ClipboardScope&) = delete;
    ClipboardScope& operator=(const ClipboardScope&) = delete;
};
} // namespace

void CCatalogLog::Register()
{
    CPluginAuditor::SetLogWindowFactory(&MakeLogWindow);
}

CCatalogLog::CCatalogLog(CAuditorPluginInfo* info) : Base(info, CATALOG_LOG, nullptr, false, true), m_info(info)
{
    LoadingText();
}

// Running exports are cancelled and waited for before their task objects are freed. Rows go last,
// because ClearRows still reaches the details pane and the list.
CCatalogLog::~CCatalogLog()
{
    ClearOwnStatusText();
    InterruptExports();
    m_tasks.clear();
    ClearRows();
}

// Row numbers start at 1, so row 1 is m_rows[0]. Zero, negative numbers and numbers past the end
// give null.
const LOG_ROW* CCatalogLog::RowAt(int number) const
{
    if (number < 1 || number > static_cast<int>(m_rows.size()))
        return nullptr;
    return m_rows[static_cast<std::size_t>(number - 1)];
}

CDlgLogDetails* CCatalogLog::Details() const
{
    return dynamic_cast<CDlgLogDetails*>(m_dlgEdit);
}

CDlgLogFilter* CCatalogLog::FilterPane() const
{
    return dynamic_cast<CDlgLogFilter*>(m_dlgFilters);
}

std::string CCatalogLog::GetCatalogTitle()
{
    return AuditorText(TEXT_LOG_TITLE);
}

// ------------------------------------------------------------ dialogs

CDlgCatalog* CCatalogLog::GetDlgEdit()
{
    if (!ListWindow())
        return nullptr;
    // Made at the first call that finds a list window and reused afterwards, while m_dlgEdit stays
    // set.
    if (!m_dlgEdit)
        m_dlgEdit = new CDlgLogDetails(this, m_request, m_info);
    return CCatalog::GetDlgEdit();
}

// Builds the pane once and picks its starting filter. A restored window takes the filter saved
// under its tab number; if none is saved, or the window is new, it takes the last filter searched
// with. Without a plug-in object the filter stays at its defaults. The tab number is kept because
// OnCloseApp saves under it.
CDlgFilters* CCatalogLog::GetDlgFilters(int number, bool restored)
{
    if (!ListWindow())
        return nullptr;
    if (!m_dlgFilters)
    {
        m_tabNumber = number;
        CInfoAuditLogFilter start;
        bool found = false;
        if (CPluginAuditor* plugin = AuditorOf(m_info))
        {
            const CAuditorSettings& settings = plugin->Settings();
            const auto tab = settings.tabs.find(number);
            if (restored && tab != settings.tabs.end())
            {
                start = tab->second;
                found = true;
            }
            if (!found)
                start = settings.lastFilter;
        }
        m_dlgFilters = MakeFilterPane(start);
    }
    return CCatalog::GetDlgFilters();
}

CDlgLogFilter* CCatalogLog::MakeFilterPane(const CInfoAuditLogFilter& start)
{
    return new CDlgLogFilter(this, m_info, start);
}

// A selected row that is not fetched yet passes a null record, like no selection at all. Focus
// moves only if the caller asked for it and SetInfo returned true.
void CCatalogLog::OnRowEdit(bool focus)
{
    CDlgLogDetails* details = dynamic_cast<CDlgLogDetails*>(GetDlgEdit());
    if (details == nullptr)
        return;
    const CInfoAuditLogShort* record = SelectedRecord();
    if (details->SetInfo(korrin::edit::Untyped(record), false) && focus)
        if (HWND parent = GetParent(details->GetHwnd()))
            SetFocus(parent);
}

// Null has two meanings here: nothing is selected, or the selected row still waits for its page.
const CInfoAuditLogShort* CCatalogLog::SelectedRecord() const
{
    const auto* row = static_cast<const LOG_ROW*>(SelectedObject());
    return row != nullptr ? row->record : nullptr;
}

// ------------------------------------------------------------ the list

double CCatalogLog::GetCellData(const void* row, int columnId, char* buffer, unsigned size)
{
    // Cleared first, so that each early return below leaves a blank cell instead of old text.
    korrin::catalog::ClearCell(buffer, size);
    const auto* logRow = static_cast<const LOG_ROW*>(row);
    if (logRow == nullptr)
        return 0;
    const CInfoAuditLogShort* record = logRow->record;
    if (columnId == COLUMN_ROW)
    {
        PutCell(buffer, size, std::to_string(logRow->row));
        return logRow->row;
    }
    if (columnId == COLUMN_ID)
    {
        // The id column returns before the page request further down, so it is the other columns
        // of an empty row that cause the fetch.
        if (record == nullptr)
        {
            PutCell(buffer, size, LoadingText());
            return -1;
        }
        PutCell(buffer, size, std::to_string(record->GetID()));
        return record->GetID();
    }
    if (record == nullptr)
    {
        // Painting a cell of a row not yet fetched asks for its page.
        if (columnId != COLUMN_NONE)
            RequestPage(logRow->row);
        return 0;
    }
    switch (columnId)
    {
    case COLUMN_TIME:
    {
        std::string text;
        long ticks = 0;
        // A time that cannot be converted leaves the cell blank and returns -1 in place of the
        // ticks.
        if (!FormatLocalTime(record->GetActionTime(), text, ticks))
            return -1;
        PutCell(buffer, size, text);
        return static_cast<double>(ticks);
    }
    case COLUMN_ADMIN:
        // A uid of -1 leaves the cell blank. The user column follows the same rule.
        if (record->GetAdminUid() != -1)
            PutCell(buffer, size, std::to_string(record->GetAdminUid()));
        return 0;
    case COLUMN_USER:
        if (record->GetUserUid() != -1)
            PutCell(buffer, size, std::to_string(record->GetUserUid()));
        return 0;
    case COLUMN_MESSAGE:
        PutCell(buffer, size, record->GetActionDetails());
        return 0;
    default:
        return 0;
    }
}

// The two longs carry LOG_ROW pointers. Row numbers start at 1, so the subtraction cannot
// overflow: rows 3 and 7 give -4.
int CCatalogLog::CompareRows(long first, long second, int, _SORTFIELD*)
{
    const auto* a = reinterpret_cast<const LOG_ROW*>(first);
    const auto* b = reinterpret_cast<const LOG_ROW*>(second);
    if (a == nullptr || b == nullptr)
        return 1;
    // Our list sorts ascending by this answer: row 1 on top, as the server
    // numbered the events.
    return a->row - b->row;
}

bool CCatalogLog::Filter(const char*, INT_PTR)
{
    // Only the filter pane's Request searches.
    return false;
}

int CCatalogLog::GetColumnParams(_COLUMN_PARAM** columns)
{
    if (columns != nullptr)
        *columns = g_columns;
    return COLUMN_COUNT;
}

void CCatalogLog::Fill()
{
    // The rows are made by the count reply, never from a map.
}

bool CCatalogLog::IsEnableMenuItem(int command)
{
    switch (command)
    {
    case static_cast<int>(TEXT_COPY):
        return SelectedRecord() != nullptr;
    // Export needs a connection and at least one row, so it stays disabled until a count reply has
    // brought a total above zero.
    case CATALOG_COMMAND_EXPORT:
        return m_info != nullptr && m_info->Connected() != 0 && !m_rows.empty();
    // The log is read-only in this window, so these commands are refused here without asking the
    // base class.
    case CATALOG_COMMAND_ADD:
    case CATALOG_COMMAND_EDIT:
    case CATALOG_COMMAND_DELETE:
        return false;
    default:
        return CCatalog::IsEnableMenuItem(command);
    }
}

int CCatalogLog::ShowContextMenu(const void*)
{
    HWND list = ListWindow();
    if (!list)
        return 0;
    // The resource handle is shared MFC state. It is switched to this module while the menu is
    // built and shown, and put back before returning so that later code finds its own resources.
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(AuditorModule());
    HMENU menu = CreatePopupMenu();
    int command = 0;
    if (menu)
    {
        // The 0 in the middle of the list stands for the separator.
        for (unsigned id : {TEXT_COPY, 0u, TEXT_EXPORT_TABLE})
        {
            if (id == 0)
            {
                AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
                continue;
            }
            const UINT state = IsEnableMenuItem(static_cast<int>(id)) ? MF_ENABLED : (MF_DISABLED | MF_GRAYED);
            AppendMenuA(menu, MF_STRING | state, id, AuditorText(id).c_str());
        }
        command = velcore::TrackMenuAtCursor(menu, list);
    }
    AfxSetResourceHandle(previous);
    return command;
}

void CCatalogLog::OnListContextMenu(int row, int, int code)
{
    if (code != 2 || !m_wndTable)
        return;
    // The clicked row becomes the selected one before the menu opens, because both the enabling of
    // Copy and CopySelectedRow work on the selection, not on the row passed in.
    const void* object = m_wndTable->GetObjectA(row);
    if (object && object != SelectedObject())
        m_wndTable->SetSelectedObject(object, 0);
    switch (ShowContextMenu(object))
    {
    case static_cast<int>(TEXT_COPY):
        CopySelectedRow();
        break;
    case CATALOG_COMMAND_EXPORT:
        StartExport(-1);
        break;
    default:
        break;
    }
}

// ------------------------------------------------------------ requests

int CCatalogLog::SendLogRead(const char* filterName)
{
    if (m_info == nullptr)
        return -1;
    // The result is the request number. Callers take a negative one to mean that nothing was sent
    // and no reply will come.
    return m_info->QueryLogRows(Sender(), m_filter, filterName);
}

// Does nothing while a count is running or the connection is down. With start false the filter is
// just stored. With start true the old rows go, the filter is remembered as the last one used, and
// a new count is requested.
void CCatalogLog::ApplyLogFilter(const CInfoAuditLogFilter& filter, bool start)
{
    if (m_loadState != STATE_IDLE && m_loadState != STATE_COUNTED)
        return;
    m_filter = filter;
    if (!start)
        return;
    ClearRows();
    if (CPluginAuditor* plugin = AuditorOf(m_info))
        plugin->Settings().lastFilter = m_filter;
    const int request = SendLogRead(CInfoAuditLogFilter::GET_LOG_COUNT_FILTER);
    if (request < 0)
    {
        // Nothing went out (no connection): nothing to wait for.
        SetLoadState(STATE_IDLE);
        return;
    }
    // The request number is kept so that OnCountReply and OnRequestFailed can tell this count from
    // an earlier one.
    SetLoadState(STATE_COUNTING, request);
}

void CCatalogLog::RequestPage(int row)
{
    // One page is in flight at a time. A repaint calls this for many cells, and all but the first
    // call end here; rows that are still empty ask again when the reply repaints the list.
    if (m_pageLoading)
        return;
    const auto [first, last] = m_ranges.PageFor(row, m_total);
    // A range that ends before it starts means there is nothing to fetch for this row.
    if (last < first)
        return;
    // Set before sending and taken back if nothing went out. Left set, it would stop later paints
    // from asking for any page.
    m_pageLoading = true;
    m_filter.MinRow = first;
    m_filter.MaxRow = last;
    if (SendLogRead(CInfoAuditLogFilter::GET_LOG_PAGE_FILTER) < 0)
        m_pageLoading = false;
}

bool CCatalogLog::OnCountReply(const IRequestInfo* request, CAlert& rows)
{
    // False tells the caller that the reply belongs to another window. True means it was dealt
    // with here, even where it is ignored.
    if (request == nullptr || request->GetFrom() != Sender())
        return false;
    // The answer to a superseded count, or one that comes after a disconnect, is swallowed so that
    // it cannot build rows for the wrong filter.
    if (m_loadState != STATE_COUNTING || request->GetRequestID() != m_pendingCount)
        return true;
    // Beyond the size of the array, the limit of INT_MAX - 1 protects the loop below: its counter
    // ends at total + 1, which must still fit in an int.
    int total = 0;
    rows >> total;
    // The rows array must hold one pointer per event; a total the server
    // cannot mean is refused rather than allocated.
    if (total < 0 || static_cast<unsigned long long>(total) > m_rows.max_size() || total > INT_MAX - 1)
    {
        SetLoadState(STATE_IDLE);
        throw CTarvelException("The number of events " + std::to_string(total) + " cannot be shown");
    }
    try
    {
        // With the space reserved, push_back does not allocate, so a row just made by new cannot
        // be lost between its creation and its storing. If a later new fails, ClearRows frees
        // those already stored.
        m_rows.reserve(static_cast<std::size_t>(total));
        for (int i = 1; i <= total; ++i)
            m_rows.push_back(new LOG_ROW{i, nullptr});
    }
    catch (const std::bad_alloc&)
    {
        ClearRows();
        SetLoadState(STATE_IDLE);
        throw CTarvelException("The number of events " + std::to_string(total) + " cannot be shown");
    }
    // Must be set before SetLoadState(STATE_COUNTED), which puts this number into the status text.
    m_total = total;
    if (HWND list = ListWindow())
    {
        // Each list line keeps the address of its LOG_ROW, so the rows must outlive the lines.
        RedrawLock lock(list);
        // The list appends: row 1 goes in first.
        for (LOG_ROW* row : m_rows)
            InsLineWithData(list, reinterpret_cast<LONG_PTR>(row));
        ScrollIn(list, 1);
    }
    SetDataLoaded(true);
    SetLoadState(STATE_COUNTED);
    return true;
}

// Places records by the row number each one carries, not by its position in the reply. Rows
// outside the list are skipped, for example when the list was cleared after the page was
// requested.
bool CCatalogLog::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count)
{
    if (request == nullptr || request->GetFrom() != Sender())
        return false;
    int first = 0;
    for (int i = 0; i < count; ++i)
    {
        auto record = std::make_unique<CInfoAuditLogShort>();
        CAlert row;
        rows >> row;
        CFromAlertDomainVisitor reader(&row);
        record->Accept(&reader);
        const int number = record->GetRowNum();
        // The first nonzero row number in the reply becomes the start of the loaded range.
        if (first == 0 && number != 0)
            first = number;
        if (number < 1 || number > static_cast<int>(m_rows.size()))
            continue;
        const int id = record->GetID();
        // An id already held is skipped. Replacing its record would free an object that a row
        // still points to.
        if (m_records.count(id) != 0)
            continue;
        // m_records owns the record and the row just borrows it. The plain pointer is taken before
        // the move, which leaves the unique_ptr empty.
        CInfoAuditLogShort* kept = record.get();
        m_records.emplace(id, std::move(record));
        m_rows[static_cast<std::size_t>(number - 1)]->record = kept;
    }
    // The reply counts as one unbroken run, cut at the total: first 201 with 100 records and a
    // total of 250 marks 201 to 250. An empty reply leaves first at 0 and marks nothing.
    const int last = std::min(m_total, first + count - 1);
    if (first > 0 && last >= first)
        m_ranges.Add(first, last);
    SetDataLoaded(true);
    // Has to come before the repaint below. UpdateWindow paints at once, and a visible row that is
    // still empty can then ask for the next page; with the flag set that call would be refused.
    m_pageLoading = false;
    if (HWND list = ListWindow())
    {
        InvalidateRect(list, nullptr, FALSE);
        UpdateWindow(list);
        // The first row is selected quietly; the panel beside it shows the
        // selected event all the same, or a person would see a row selected
        // and an empty panel, and a click on that row changes nothing.
        if (SelectedObject() == nullptr)
            SelectRow(1);
        if (SelectedObject() != nullptr)
            OnRowEdit(false);
    }
    return true;
}

// Takes exactly one event, and only if the details pane sent the request. Anything else returns
// false and leaves the data unread.
bool CCatalogLog::OnEventReply(const IRequestInfo* request, CAlert& rows, int count, const void* requestData)
{
    CDlgLogDetails* details = Details();
    if (details == nullptr || request == nullptr || request->GetFrom() != details->Sender() || count != 1)
        return false;
    CInfoAuditLog event;
    CAlert row;
    rows >> row;
    CFromAlertDomainVisitor reader(&row);
    event.Accept(&reader);
    // The untyped pointer is first turned back into IDomain, as dynamic_cast cannot start from
    // void. Whoever stores the request data must therefore have stored an IDomain pointer. The
    // filter's kind then decides whether the event is the following entry or the full one.
    const auto* filter = dynamic_cast<const CInfoAuditLogByIdFilter*>(static_cast<const IDomain*>(requestData));
    if (filter != nullptr && filter->ByPrevEventId)
        details->SetFollowingEntry(event);
    else
        details->OnFullEntry(event);
    return true;
}

void CCatalogLog::OnRequestFailed(const IRequestInfo* request)
{
    if (request == nullptr)
        return;
    std::string filter;
    request->GetKey(KEY_FILTER, filter);
    // A failed count matters only while it is the awaited one; the failure of an older count must
    // not end the wait for the newer.
    if (filter == CInfoAuditLogFilter::GET_LOG_COUNT_FILTER && request->GetRequestID() == m_pendingCount)
        SetLoadState(STATE_IDLE);
    else if (filter == CInfoAuditLogFilter::GET_LOG_PAGE_FILTER)
        // The next painted row asks again.
        m_pageLoading = false;
    else if (Details() != nullptr && request->GetFrom() == Details()->Sender())
        Details()->OnRequestFailed();
}

// Runs the command under a reply timeout and takes ownership of the event it gives up. The pointer
// starts as null, so the caller should be ready for an empty result.
std::unique_ptr<CInfoAuditLog> CCatalogLog::GetDeallibOpen(const FileTime& before)
{
    CCommandGetDeallibOpen command(before);
    CDomainRequestInfo request(CATALOG_LOG, m_info != nullptr ? m_info->GetDataBaseName() : std::string(),
                               FUNCTION_COMMAND, CInfoAuditLogShort::TABLE_NAME, Sender());
    RunLogCommand(m_info, ConnectionTransport(), request, command, DEALLIB_REPLY_TIMEOUT_MS);
    CInfoAuditLog* result = nullptr;
    command.EjectResult(&result);
    return std::unique_ptr<CInfoAuditLog>(result);
}

// ------------------------------------------------------------ state

void CCatalogLog::SetLoadState(int state, int request)
{
    m_loadState = state;
    m_pendingCount = state == STATE_COUNTING ? request : -1;
    switch (state)
    {
    case STATE_IDLE:
        ShowStatusText(std::string());
        break;
    case STATE_COUNTING:
        m_counted = false;
        ShowStatusText(AuditorText(TEXT_COUNTING));
        break;
    // A lost connection also drops the rows and the page in flight, since the reply that would
    // reset m_pageLoading may not come.
    case STATE_DISCONNECTED:
        m_counted = false;
        m_pageLoading = false;
        ClearRows();
        ShowStatusText(std::string());
        break;
    case STATE_COUNTED:
        m_counted = true;
        ShowStatusText(Formatted(TEXT_FOUND_EVENTS, m_total));
        break;
    default:
        break;
    }
    if (CDlgLogFilter* pane = FilterPane())
    {
        // The same two states in which ApplyLogFilter accepts a filter. If one list changes the
        // other must follow, or the pane would offer a search that is silently ignored.
        pane->SetRequestAllowed(state == STATE_IDLE || state == STATE_COUNTED);
        pane->EnableControls();
    }
}

void CCatalogLog::WndTableDestroy()
{
    // The object itself lives on until the plug-in ends; its text must not
    // outlive its window.
    ClearOwnStatusText();
    Base::WndTableDestroy();
}

void CCatalogLog::ClearOwnStatusText()
{
    // A window that shows no text of its own leaves the line alone.
    if (!m_statusText.empty())
        ShowStatusText(std::string());
}

// Shows "title: text", or clears the line when the text is empty. The string is remembered even if
// there is no program to show it, and ClearOwnStatusText relies on that to know whether this
// window has text on the line.
void CCatalogLog::ShowStatusText(const std::string& text)
{
    std::string title = GetCurrentTitle();
    // A window not shown yet has no title of its own.
    if (title.empty())
        title = GetCatalogTitle();
    m_statusText = text.empty() ? std::string() : title + ": " + text;
    if (m_info == nullptr || m_info->GetPluginInfo() == nullptr)
        return;
    const _PL2CLIENT_FUNC program = m_info->GetPluginInfo()->GetPlugin2ClientAPI();
    if (program.CLIENT_SetStatusText != nullptr)
        program.CLIENT_SetStatusText(m_statusText.c_str());
}

// The order follows who points to whom: the details pane lets go of its record and the list of its
// lines, then the rows are deleted, and then the records they pointed to. Clearing the ranges lets
// the same row numbers be fetched again.
void CCatalogLog::ClearRows()
{
    if (CDlgLogDetails* details = Details())
        details->SetInfo(nullptr, false);
    if (HWND list = ListWindow())
        DelLines(list, 1, -1);
    for (LOG_ROW* row : m_rows)
        delete row;
    m_rows.clear();
    m_total = 0;
    m_records.clear();
    m_ranges.Clear();
}

void CCatalogLog::OnConnectionEvent(int connected)
{
    if (!connected)
        SetLoadState(STATE_DISCONNECTED);
    else
    {
        // After a disconnect m_counted is false, so the window comes back idle and empty. A
        // connect event with no disconnect before it keeps a counted list, but it ends a count
        // still under way.
        SetLoadState(m_counted ? STATE_COUNTED : STATE_IDLE);
        // A page request still open at this point is given up, and the repaint makes the empty
        // visible rows ask again.
        if (m_pageLoading)
        {
            m_pageLoading = false;
            if (HWND list = ListWindow())
                InvalidateRect(list, nullptr, FALSE);
        }
    }
    CCatalog::OnConnectionEvent(connected);
}

int CCatalogLog::OnCloseApp()
{
    // GetDlgFilters reads this entry back when the tab is restored under the same number.
    if (CPluginAuditor* plugin = AuditorOf(m_info))
        plugin->Settings().tabs[m_tabNumber] = m_filter;
    return 1;
}

// ------------------------------------------------------------ clipboard

void CCatalogLog::CopySelectedRow()
{
    const CInfoAuditLogShort* record = SelectedRecord();
    if (record == nullptr)
        return;
    // CopyRowToClipboard reports its failures by throwing. They are turned into a message here, so
    // they do not escape into the menu handling.
    try
    {
        CopyRowToClipboard(*record);
    }
    catch (const std::exception& error)
    {
        if (m_info != nullptr)
            m_info->ProcessPluginError(error.what(), HWnd());
    }
}

void CCatalogLog::CopyRowToClipboard(const IAuditLogInfo& event)
{
    const std::string text = FormatRowText(event);
    // The first call only measures. Empty text gives a length of 0, the second call is skipped,
    // and an empty string goes to the clipboard.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(std::max(length, 0)), u'\0');
    if (length > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                            reinterpret_cast<LPWSTR>(wide.data()), length);
    // Opened after the text is ready, so a failure in formatting or converting leaves the
    // clipboard's old contents in place.
    ClipboardScope clipboard(GetWndTable());
    if (!EmptyClipboard())
        throw CLastErrorException("EmptyClipboard");
    // Two bytes per UTF-16 unit and two for the terminator: 5 units need 12 bytes. The clipboard
    // requires movable memory.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, wide.size() * 2 + 2);
    if (memory == nullptr)
        throw CLastErrorException("GlobalAlloc");
    auto* target = static_cast<char16_t*>(GlobalLock(memory));
    if (target == nullptr)
    {
        GlobalFree(memory);
        throw CLastErrorException("GlobalLock");
    }
    std::memcpy(target, wide.data(), wide.size() * 2);
    target[wide.size()] = u'\0';
    GlobalUnlock(memory);
    // On success the system owns the memory and it must not be freed here. On failure it is still
    // ours.
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
    {
        GlobalFree(memory);
        throw CLastErrorException("SetClipboardData");
    }
}

// ------------------------------------------------------------ export

std::map<int, CInfoAuditActionDef> CCatalogLog::CopyActionDefs()
{
    std::map<int, CInfoAuditActionDef> copy;
    CCatalogActionDef* catalog = ActionDefsOf(m_info);
    if (catalog == nullptr)
        return copy;
    CInfoAuditActionDef probe;
    // A lookup loads the definitions while they are not loaded.
    catalog->GetObjectById(-1, probe);
    for (const auto& [key, definition] : catalog->GetObjectsMap())
        copy.emplace(key, definition);
    return copy;
}

// An empty result covers a cancelled dialog, a refused overwrite and an old file that could not be
// removed. StartExport stops on each of them.
std::string CCatalogLog::ChooseExportFile()
{
    HWND owner = HWnd();
    std::string folder;
    CCommonPathes::GetStringByType(PATH_AUDIT_EXPORT, folder);
    // A fixed one-byte Cyrillic text whatever the language: "All files".
    std::string filter = "XML (*.xml)|*.xml|\xc2\xf1\xe5 \xf4\xe0\xe9\xeb\xfb (*.*)|*.*||";
    // The Windows file dialog expects the filter parts separated by zero characters and the list
    // closed by two of them, which the final pair of bars supplies.
    for (char& c : filter)
        if (c == '|')
            c = '\0';
    char path[MAX_PATH + 1] = {};
    int filterIndex = 1;
    if (!BrowseFile(owner, AuditorText(TEXT_CHOOSE_FILE).c_str(), filter.c_str(), folder.c_str(), path, MAX_PATH,
                    &filterIndex, true))
        return {};
    const std::string chosen = path;
    // The folder is remembered as soon as a file is chosen, even if the overwrite is then refused.
    const std::size_t cut = chosen.find_last_of("\\/");
    if (cut != std::string::npos)
        CCommonPathes::SetStringByType(PATH_AUDIT_EXPORT, chosen.substr(0, cut));
    std::error_code error;
    if (std::filesystem::exists(chosen, error))
    {
        char question[MAX_PATH + 512];
        std::snprintf(question, sizeof question, AuditorText(TEXT_FILE_EXISTS).c_str(), chosen.c_str());
        if (MessageBoxA(owner, question, AuditorText(TEXT_EXPORT).c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return {};
        // The old file is removed now, so one that is locked is reported before any export starts.
        if (!std::filesystem::remove(chosen, error))
        {
            MessageBoxA(owner, AuditorText(TEXT_CANNOT_REWRITE).c_str(), AuditorText(TEXT_EXPORT).c_str(),
                        MB_OK | MB_ICONWARNING);
            return {};
        }
    }
    return chosen;
}

void CCatalogLog::StartExport(int eventId)
{
    HWND owner = HWnd();
    // One export per window. Once the user agrees, the running one is stopped before the file
    // dialog opens, so cancelling that dialog does not bring it back.
    if (!m_tasks.empty())
    {
        if (MessageBoxA(owner, AuditorText(TEXT_EXPORT_REPLACE_RUNNING).c_str(), AuditorText(TEXT_EXPORT).c_str(),
                        MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
        InterruptExports();
        m_tasks.clear();
    }
    const std::string fileName = ChooseExportFile();
    if (fileName.empty())
        return;
    ExportArgs args;
    args.info = m_info;
    args.window = Sender();
    args.fileName = fileName;
    args.filter = m_filter;
    args.eventId = eventId;
    args.rows = m_total;
    args.definitions = CopyActionDefs();
    args.notify = GetWndTable();
    args.send = ConnectionTransport();
    auto task = std::make_unique<WorkTask>();
    // The plain pointer is taken before the move into m_tasks. The task is stored before it
    // starts, so that its finish message finds it there.
    WorkTask* started = task.get();
    m_tasks.emplace(task->Number(), std::move(task));
    started->Start(std::move(args));
}

void CCatalogLog::OnExport()
{
    StartExport(-1);
}

// All tasks are told to stop before the first wait, so they wind down side by side and not one
// after another.
void CCatalogLog::InterruptExports()
{
    for (auto& [number, task] : m_tasks)
        task->Cancel();
    for (auto& [number, task] : m_tasks)
        task->Wait();
}

bool CCatalogLog::CanClose()
{
    if (m_tasks.empty())
        return true;
    if (MessageBoxA(HWnd(), AuditorText(TEXT_EXPORT_INTERRUPT).c_str(), AuditorText(TEXT_EXPORT).c_str(),
                    MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    // The stopped tasks stay in m_tasks; the destructor or a finish message that is still queued
    // removes them.
    InterruptExports();
    return true;
}

bool CCatalogLog::ProcessMessage(MSG* message)
{
    // wParam names the window that started the export and lParam the task. A message meant for
    // another log window goes on to the base class.
    if (message != nullptr && message->message == MSG_EXPORT_FINISHED &&
        reinterpret_cast<const void*>(message->wParam) == Sender())
    {
        OnExportFinished(static_cast<std::uint32_t>(message->lParam));
        return true;
    }
    return CCatalog::ProcessMessage(message);
}

void CCatalogLog::OnExportFinished(std::uint32_t taskNumber)
{
    const auto found = m_tasks.find(taskNumber);
    // The number may be unknown if StartExport dropped the task while its message was still in the
    // queue.
    if (found == m_tasks.end())
        return;
    // Taken out of the map before the message box opens. The box runs its own message loop, and a
    // StartExport or CanClose called from it would otherwise ask about an export that has ended.
    // Wait comes before the status and message are read, so both are final.
    std::unique_ptr<WorkTask> task = std::move(found->second);
    m_tasks.erase(found);
    task->Wait();
    const UINT icon = task->GetStatus() == 1 ? MB_ICONINFORMATION : MB_ICONERROR;
    MessageBoxA(HWnd(), task->GetMessage().c_str(), AuditorText(TEXT_EXPORT).c_str(), MB_OK | icon);
}
} // namespace Maudit
