// The audit-log window: the events that match the administrator's filter,
// page by page. A count read gives the number of events; the window makes
// one empty row per event and fetches the events of the rows the list
// paints, at most LOG_PAGE_ROWS rows around the row painted, one page at a
// time. Every event is kept once, by its identifier; rows only point at it.
//
// From the window the administrator copies one event, opens the details
// panel beside the list and exports the whole filtered log to XML (a worker
// thread per export, see WorkTask.h). The filter pane hands it every new
// filter.
//
// Threads: the plug-in's window thread; the export threads touch nothing of
// the window but its address.
#pragma once

#include "kit/CatalogTemplate.h"
#include "LogPaging.h"
#include "PluginAuditor.h"

#include "Domain/CInfoAuditActionDef.h"
#include "Domain/CInfoAuditLog.h"
#include "Domain/CInfoAuditLogFilter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Maudit
{
class CDlgLogDetails;
class CDlgLogFilter;
class WorkTask;

// The user data of one list row: its number (1..N) and its event, null
// until the row's page has arrived.
struct LOG_ROW
{
    std::int32_t row = 0;
    CInfoAuditLogShort* record = nullptr;
};

// The message an export thread posts when it ends: wParam the window,
// lParam the task's number.
inline constexpr UINT MSG_EXPORT_FINISHED = 1133;

class CCatalogLog : public TCatalogBase<CInfoAuditLogShort, CATALOG_LOG, 107>, public ILogWindowReplies
{
public:
    using Base = TCatalogBase<CInfoAuditLogShort, CATALOG_LOG, 107>;

    enum LoadState
    {
        STATE_IDLE = 0,
        STATE_COUNTING = 1,
        STATE_DISCONNECTED = 2,
        STATE_COUNTED = 3
    };
    // Column ids of the list.
    enum Column
    {
        COLUMN_NONE = 0,
        COLUMN_ROW = 1,
        COLUMN_ID = 2,
        COLUMN_TIME = 3,
        COLUMN_ADMIN = 4,
        COLUMN_USER = 5,
        COLUMN_MESSAGE = 6
    };
    static constexpr int COLUMN_COUNT = 7;

    // Sends nothing: the filter pane's Request starts the first count.
    explicit CCatalogLog(CAuditorPluginInfo* info);
    ~CCatalogLog() override;

    // Registers the factory the plug-in's "Log" command uses.
    static void Register();

    // ---- the catalog ----
    CDlgCatalog* GetDlgEdit() override;
    using Base::GetDlgFilters;
    CDlgFilters* GetDlgFilters(int number, bool restored) override;
    CDlgFilters* GetDlgFilters() override { return m_dlgFilters; }
    void OnRowEdit(bool focus) override;
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override;
    int CompareRows(long first, long second, int column, _SORTFIELD* sort) override;
    bool Filter(const char* text, INT_PTR parameter) override;
    int GetColumnParams(_COLUMN_PARAM** columns) override;
    bool IsEnableMenuItem(int command) override;
    int ShowContextMenu(const void* row) override;
    void OnListContextMenu(int row, int column, int code) override;
    void OnExport() override;
    bool CanClose() override;
    bool ProcessMessage(MSG* message) override;
    void OnConnectionEvent(int connected) override;
    int OnCloseApp() override;
    // The window's tab closed: the status line no longer speaks of it.
    void WndTableDestroy() override;
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    void Fill() override;
    std::string GetCatalogTitle() override;

    // ---- the replies the plug-in routes here ----
    bool OnCountReply(const IRequestInfo* request, CAlert& rows) override;
    bool OnEventReply(const IRequestInfo* request, CAlert& rows, int count, const void* requestData) override;
    void OnRequestFailed(const IRequestInfo* request) override;

    // ---- what the filter pane and the details panel call ----
    // Ignored unless idle or counted. Keeps the filter; with start also
    // clears the rows, keeps the filter as the plug-in's last one and sends
    // the count.
    void ApplyLogFilter(const CInfoAuditLogFilter& filter, bool start);
    // The last dealer-library opening before the time (the caller's), or
    // null; throws the client exception on every failure.
    std::unique_ptr<CInfoAuditLog> GetDeallibOpen(const FileTime& before);

    // Copies the selected row's event to the clipboard when it is loaded;
    // failures are shown.
    void CopySelectedRow();
    // Puts one event's text on the clipboard as CF_UNICODETEXT; throws the
    // last-error exception naming the failed call.
    void CopyRowToClipboard(const IAuditLogInfo& event);
    // Starts the export of the whole filtered log (eventId -1).
    void StartExport(int eventId = -1);

    // ---- what tests and the presenter see ----
    int GetLoadState() const { return m_loadState; }
    int GetTotal() const { return m_total; }
    int PendingCount() const { return m_pendingCount; }
    bool IsPageLoading() const { return m_pageLoading; }
    const std::string& StatusText() const { return m_statusText; }
    const CInfoAuditLogFilter& GetFilter() const { return m_filter; }
    const LoadedRanges& GetLoadedRanges() const { return m_ranges; }
    const LOG_ROW* RowAt(int number) const;
    std::size_t RecordCount() const { return m_records.size(); }
    CDlgLogDetails* Details() const;
    CDlgLogFilter* FilterPane() const;
    CAuditorPluginInfo* Info() const { return m_info; }
    std::size_t RunningExports() const { return m_tasks.size(); }
    int TabNumber() const { return m_tabNumber; }

protected:
    // Sends a count or page read with the window's filter; answers the
    // request number (-1 when nothing went out).
    virtual int SendLogRead(const char* filterName);
    // Asks the administrator for the export file; empty when none.
    virtual std::string ChooseExportFile();
    // The filter pane, made on the first request for it.
    virtual CDlgLogFilter* MakeFilterPane(const CInfoAuditLogFilter& start);
    // The definitions the export writes, read on the window thread.
    virtual std::map<int, CInfoAuditActionDef> CopyActionDefs();

    void SetLoadState(int state, int request = -1);
    void ShowStatusText(const std::string& text);
    // Empties the status line when it shows this window's text.
    void ClearOwnStatusText();
    void ClearRows();
    void RequestPage(int row);
    void OnExportFinished(std::uint32_t taskNumber);
    void InterruptExports();
    const CInfoAuditLogShort* SelectedRecord() const;

    CAuditorPluginInfo* m_info;
    std::vector<LOG_ROW*> m_rows;
    std::map<int, std::unique_ptr<CInfoAuditLogShort>> m_records;
    CInfoAuditLogFilter m_filter;
    LoadedRanges m_ranges;
    int m_tabNumber = -1;
    int m_pendingCount = -1;
    int m_loadState = STATE_IDLE;
    bool m_counted = false;
    bool m_pageLoading = false;
    int m_total = 0;
    std::string m_statusText;
    std::map<std::uint32_t, std::unique_ptr<WorkTask>> m_tasks;
};
} // namespace Maudit
