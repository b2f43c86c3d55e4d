// The export engine: rows of a catalog list written to a comma-separated
// text or to an XLSX workbook on a task of their own, page by page, while the
// window that started the export stays responsive. The task learns nothing
// of catalogs, stores or connections: it asks its page source for the rows
// of a page (identifiers and the cells already read) and writes them; the
// owner window hears of progress (PBM_SETPOS to its progress bar) and of the
// end (message MSG_EXPORT_DONE, posted in every case, also when the task
// ended by an exception) only through posted messages.
//
// Threads: ExportRunner belongs to the owner's window thread; Start,
// IsRunning and Collect are called there. Cancel may be called from any
// thread, the task's own too. The writers run on the task.
#pragma once

#include "windows.h"

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace korrin::exporting
{
// The owner window's completion message: wParam 0, lParam the result code.
inline constexpr UINT MSG_EXPORT_DONE = WM_USER + 3000;
inline constexpr int FORMAT_XLSX = 1;
inline constexpr int FORMAT_CSV = 2;
// Progress and the cancel request are looked at after every this many rows.
inline constexpr unsigned PROGRESS_STEP = 50;
// A worksheet holds its header row and at most this many data rows.
inline constexpr unsigned MAX_ROWS_PER_SHEET = 1048575;
// Cells are read into a buffer of this size, as the list control fills it.
inline constexpr int CELL_BUFFER_SIZE = 1024;

// The result codes of Start, the task and Collect.
enum ExportCode : int
{
    EXPORT_OK = 0,
    EXPORT_NOT_COLLECTED = 1,
    EXPORT_UNKNOWN_FORMAT = 2,
    EXPORT_BAD_PAGE = 4,
    EXPORT_CANCELLED = 5,
    EXPORT_NO_TASK = 6,
    EXPORT_CANT_OPEN = 7,
    EXPORT_TIMEOUT = 8,
};

// One column the owner offers.
struct ColumnDescriptor
{
    int control = 0;       // the owner's check box
    int header = 0;        // header text id; 0: no header, not offered
    bool selected = false; // to be exported
    int column = 0;        // index in the catalog list, from 0
    int type = 0;          // ListDataTypes kind
};

// Pages from 1; first may be above last (exported downwards).
struct PageRange
{
    unsigned first = 0;
    unsigned last = 0;
    bool operator==(const PageRange& other) const = default;
};

// One cell as the list gives it: the text and, for the numeric kinds, the
// value (kind 1 and 4 in integer, 7-9 in integer as well, 2 in number).
struct ExportCell
{
    std::string text;
    std::int64_t integer = 0;
    double number = 0.0;
};

// One row: its identifier and one cell per selected column, in column order.
struct ExportRow
{
    std::uint32_t id = 0;
    std::vector<ExportCell> cells;
};

// What one export writes; copied at Start, so the task never sees it change.
struct ExportJob
{
    std::vector<ColumnDescriptor> columns; // the selected ones, in list order
    std::vector<std::string> headers;      // their header texts
    std::string path;
    std::vector<PageRange> ranges;
    unsigned pageCount = 0;
    unsigned rowsPerSheet = 10000;
    bool openAfterExport = false;
};

// The rows of a page, read on the export task. May throw (the export then
// ends and Collect raises the exception on the owner's thread).
class IExportPages
{
public:
    virtual ~IExportPages() = default;
    virtual std::vector<ExportRow> ReadPage(unsigned page, const ExportJob& job) = 0;
};

// The text enclosed in the quote character, every inner one doubled.
std::string Quoted(const std::string& text, char quote);
// The CSV field of a text: enclosed in double quotes, every inner one doubled.
inline std::string QuoteCsv(const std::string& text)
{
    return Quoted(text, '"');
}
// The text with every line feed as CR LF, as the exported text files are read.
std::string WithCrLf(const std::string& text);
// Writes the bytes to path (a new file), text ones with every line feed as
// CR LF; false when the file cannot be opened or not all of it is written.
bool WriteFileBytes(const std::string& path, const std::string& bytes, bool text);
} // namespace korrin::exporting

struct ExportResult
{
    int code = korrin::exporting::EXPORT_OK;
    std::string text;
};

class ExportRunner;

// A writer. Open, then (by the writer's Export) the rows page by page.
class MivoToFile
{
public:
    explicit MivoToFile(ExportRunner* runner) : m_runner(runner) {}
    MivoToFile(const MivoToFile&) = delete;
    MivoToFile& operator=(const MivoToFile&) = delete;

    virtual ExportResult Open() = 0;
    virtual ExportResult WriteRow(const korrin::exporting::ExportRow& row) = 0;
    // Code 4 for a page outside 1 to the page count; 5 when cancelled (seen
    // after every 50th row); else the first failing row's result, or 0.
    virtual ExportResult ExportPage(unsigned page);
    virtual ~MivoToFile() = default;
    // The task's locale becomes the owner's; every page of every range in
    // order, each range stepping towards its last page.
    virtual ExportResult Export(LCID locale);

    unsigned GetCount() const { return m_count; }

protected:
    const korrin::exporting::ExportJob& Job() const;

    ExportRunner* m_runner;
    unsigned m_count = 0;
};

// Bytes as the list gives them, CR LF line ends, no byte-order mark.
class MivoToCSV : public MivoToFile
{
public:
    using MivoToFile::MivoToFile;
    ~MivoToCSV() override;

    ExportResult Open() override;
    ExportResult WriteRow(const korrin::exporting::ExportRow& row) override;
    ExportResult Export(LCID locale) override;
    ExportResult WriteHeader();

private:
    std::FILE* m_file = nullptr;
};

// Worksheets of at most rowsPerSheet data rows, each under the header row
// and titled "<first id> - <last id>"; columns keep their list position.
// Nothing reaches the disk before the final save, which only a complete
// export makes.
class MivoToMSXL : public MivoToFile
{
public:
    explicit MivoToMSXL(ExportRunner* runner);
    ~MivoToMSXL() override;

    ExportResult Open() override;
    ExportResult WriteRow(const korrin::exporting::ExportRow& row) override;
    ExportResult Export(LCID locale) override;

private:
    struct Book;
    int m_sheetFirst = 0;
    int m_lastRow = 0;
    unsigned m_sheetRow = 1;
    std::unique_ptr<Book> m_book;
};

class ExportRunner
{
public:
    // owner gets MSG_EXPORT_DONE, progress PBM_SETPOS (either may be null);
    // pages is not owned and must outlive every export.
    ExportRunner(HWND owner, HWND progress, korrin::exporting::IExportPages* pages);
    ExportRunner(const ExportRunner&) = delete;
    ExportRunner& operator=(const ExportRunner&) = delete;
    // Waits for a running task.
    ~ExportRunner();

    // 1 while an earlier result is uncollected, 2 for a format other than 1
    // and 2; otherwise the task is started with the job and 0 answered.
    // The cancel request is lowered before the task starts.
    ExportResult Start(int format, korrin::exporting::ExportJob job);
    // Raises the cancel request, whether a task runs or not.
    void Cancel();
    bool IsRunning() const { return m_task.valid(); }
    // 6 without a task, 8 when it has not ended within 30 seconds (it stays
    // valid); else its result. Raises the task's exception.
    ExportResult Collect();

    void NotifyProgress(unsigned count);
    void NotifyDone(const ExportResult& result);
    bool CancelRequested() const { return m_cancel.load(); }
    const korrin::exporting::ExportJob& Job() const { return m_job; }
    korrin::exporting::IExportPages* Pages() const { return m_pages; }
    void SetProgressBar(HWND progress) { m_progress = progress; }
    const MivoToFile* Exporter() const { return m_exporter.get(); }

private:
    HWND m_owner;
    HWND m_progress;
    korrin::exporting::IExportPages* m_pages;
    std::atomic<bool> m_cancel{false};
    korrin::exporting::ExportJob m_job;
    std::unique_ptr<MivoToFile> m_exporter;
    std::future<ExportResult> m_task;
};
