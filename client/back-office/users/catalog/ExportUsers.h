// The users export dialog (259) over the users catalog: which users (the
// catalog's filter or all), which pages, which columns, the file (its
// extension picks XLSX or CSV), rows per worksheet and whether the workbook
// opens afterwards. The export runs on the engine's task (TableExport.h);
// the task asks the dialog for each page by a posted message and waits, and
// the dialog's window thread loads the page's users and reads their cells,
// so the task itself never touches the catalog, the store or the connection.
//
// User-interface thread only, but for the task's page requests.
#pragma once

#include "users/catalog/ExportUsersIds.h"
#include "common/export/HelpStaticControl.h"
#include "common/export/TableExport.h"

#include "velcore/dialogs/Dlg.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCatalogMivoUsers;

namespace korrin::exporting
{
// The window's ids by their short names.
using enum ExportUsersIds::Dialog;
using enum ExportUsersIds::Control;

// One box per data column of the users list, from FIRST_COLUMN_BOX on.
inline constexpr int COLUMN_COUNT = 15;
// The task's page request: lParam a PageRequest* the dialog answers.
inline constexpr UINT MSG_READ_PAGE = WM_APP + 0x2D1;

enum PageMode : int
{
    PAGES_ALL = 1,
    PAGES_CURRENT = 2,
    PAGES_LISTED = 3,
};

enum ExportState : int
{
    STATE_IDLE = 0,
    STATE_RUNNING = 1,
    STATE_FAILED_OFFLINE = 2,
    STATE_CANCELLING = 3,
};

// The values of the last export started, and the defaults.
struct UsersExportParams
{
    bool useFilter = true;
    int pageMode = PAGES_CURRENT;
    std::vector<PageRange> ranges;
    std::vector<ColumnDescriptor> columns;
    std::string path;
    unsigned rowsPerSheet = 10000;
    bool openAfterExport = true;
};

// The page list as typed: blanks ignored, items "n", "a-b", "-b", "a-" or
// empty (all pages) joined by commas. False for a list that is not one, or
// when no range is left once ends above the page count are brought back to
// it (an item wholly above it is dropped).
bool ParsePageList(const std::string& text, unsigned pageCount, std::vector<PageRange>& ranges);
// "3, 1-2": a single page as its number, a range as its two ends.
std::string FormatPageList(const std::vector<PageRange>& ranges);
unsigned PageCountOf(unsigned total, unsigned pageSize);
// The rows an export of that choice writes: every user, the current page's
// rows, or the listed ranges' rows (counted page by page, the last page
// holding what is left).
unsigned RowsToExport(int mode, unsigned total, unsigned pageSize, unsigned currentPage,
                      const std::vector<PageRange>& ranges);

// What the dialog needs of the users catalog; window thread only.
class IUsersExportSource
{
public:
    struct ListColumn
    {
        int header = 0; // header text id
        int type = 0;   // ListDataTypes kind
    };
    virtual ~IUsersExportSource() = default;
    // The catalog's filter differs from the empty one.
    virtual bool FilterApplied() = 0;
    // The data columns in list order (without the list's fixed leading
    // column); ReadCell's column counts them from 0.
    virtual std::vector<ListColumn> ListColumns() = 0;
    // Users in the catalog's filtered list.
    virtual unsigned FilteredTotal() = 0;
    // Users the server counts without a filter (a synchronous search).
    virtual unsigned ServerTotal() = 0;
    virtual unsigned PageSize() = 0;
    virtual unsigned FirstIndex() = 0;
    virtual void RestoreFirstIndex(unsigned index) = 0;
    // The identifiers of page p, their users loaded; throws
    // std::runtime_error("Invalid user index!") when they cannot be had.
    virtual std::vector<std::uint32_t> PageIds(bool useFilter, unsigned page) = 0;
    // The cell of a user in a list column, as the list shows it.
    virtual void ReadCell(std::uint32_t id, int column, int type, ExportCell& cell) = 0;
    virtual bool Connected() = 0;
};

// The users catalog as the export's source.
std::unique_ptr<IUsersExportSource> MakeCatalogSource(CCatalogMivoUsers* catalog, CGlobalInfo* globalInfo);
} // namespace korrin::exporting

class ExportUsers : public CDlg
{
public:
    // Registers with the plug-in for connection events; reads the source's
    // columns, filter and pager position.
    ExportUsers(CGlobalInfo* globalInfo, CCatalogMivoUsers* catalog);
    ExportUsers(CGlobalInfo* globalInfo, std::unique_ptr<korrin::exporting::IUsersExportSource> source);
    ~ExportUsers() override;

    void EndDialog(unsigned result) override;
    void OnConnectionEvent(int connected) override;
    int OnCancel() override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    INT_PTR WinProcDlg(HWND window, unsigned message, WPARAM wparam, LPARAM lparam) override;

    int GetState() const { return m_state; }
    int GetFormat() const { return m_format; }
    unsigned GetTotalUsers() const { return m_totalUsers; }
    unsigned GetPageCount() const;
    const korrin::exporting::UsersExportParams& GetParams() const { return m_params; }
    // The rows the current choice would export.
    unsigned CurrentRowsToExport();

private:
    class DialogPages;

    void Construct();
    void CountUsers();
    void ShowPageCount();
    void ShowWorksheetCount();
    void ApplyFormatControls();
    void SetState(int state);
    void EnableAll();
    void ChooseFile();
    void StartExport();
    void AskCancel();
    void OnExportDone();
    void AnswerPage(LPARAM request);
    int ReadPageMode();
    bool ReadRanges(std::vector<korrin::exporting::PageRange>& ranges);
    void ShowError(unsigned text);
    std::string Text(unsigned id) const;

    std::unique_ptr<korrin::exporting::IUsersExportSource> m_source;
    unsigned m_savedFirstIndex = 0;
    korrin::exporting::UsersExportParams m_params;
    bool m_filterApplied = false;
    CHelpStaticControl m_filterHelp;
    CHelpStaticControl m_pagesHelp;
    unsigned m_totalUsers = 0;
    int m_format = 0;
    int m_state = korrin::exporting::STATE_IDLE;
    bool m_closing = false;
    bool m_inClose = false;
    std::unique_ptr<DialogPages> m_pages;
    std::unique_ptr<ExportRunner> m_runner;
};
