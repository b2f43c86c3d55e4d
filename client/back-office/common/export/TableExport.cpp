/*
 * Writes table rows to a file on a background task. ExportRunner keeps the job, creates the writer
 * for the format and runs its Export through std::async. The base Export walks the page ranges,
 * ExportPage fetches each page from the page source, and the virtual WriteRow puts the rows into
 * the format; the two writers wrap this walk with their own opening and closing. The task reads
 * the job through the runner, so the job is replaced only while no task is held. Each started
 * export must be collected before the next can start.
 */
#include "common/export/TableExport.h"

#include "velcore/helpers/ListHelpers.h"

#include "commctrl.h"
#include "shellapi.h"
#include "workbook.h"
#include "worksheet.h"
#include "worksheets.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <optional>

using namespace korrin::exporting;

namespace korrin::exporting
{
// With a double quote, a"b becomes "a""b".
std::string Quoted(const std::string& text, char quote)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += quote;
    for (char c : text)
    {
        if (c == quote)
            out += quote;
        out += c;
    }
    out += quote;
    return out;
}

// Expects bare line feeds: a CR is put before each one without a look at the character in front of
// it.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text)
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes, bool text)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const std::string out = text ? WithCrLf(bytes) : bytes;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, as buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && written;
}
} // namespace korrin::exporting

namespace
{
std::string SheetTitle(int first, int last)
{
    // Enough for two numbers of 11 characters, the separator and the NUL, 26 in all.
    char title[32];
    std::snprintf(title, sizeof title, "%d - %d", first, last);
    return title;
}

bool IsTextKind(int type)
{
    return type == LDT_TEXT || type == LDT_TEXT2 || type == LDT_TEXT3;
}
} // namespace

// ------------------------------------------------------------------ base

const ExportJob& MivoToFile::Job() const
{
    return m_runner->Job();
}

// Pages arrive whole, and rows go out one at a time until one fails.
ExportResult MivoToFile::ExportPage(unsigned page)
{
    const ExportJob& job = Job();
    if (page == 0 || page > job.pageCount)
        return {EXPORT_BAD_PAGE, {}};
    const std::vector<ExportRow> rows = m_runner->Pages()->ReadPage(page, job);
    for (const ExportRow& row : rows)
    {
        ExportResult written = WriteRow(row);
        if (written.code != EXPORT_OK)
            return written;
        ++m_count;
        // The count runs on across pages and ranges, so 120 rows are checked after 50 and 100. An
        // export of fewer than 50 rows never looks at the cancel request.
        if (m_count % PROGRESS_STEP == 0)
        {
            if (m_runner->CancelRequested())
                return {EXPORT_CANCELLED, {}};
            m_runner->NotifyProgress(m_count);
        }
    }
    return {};
}

ExportResult MivoToFile::Export(LCID locale)
{
    // The locale belongs to a thread; the task would otherwise read and format pages under its own
    // instead of the owner's.
    SetThreadLocale(locale);
    m_count = 0;
    for (const PageRange& range : Job().ranges)
    {
        unsigned page = range.first;
        for (;;)
        {
            ExportResult result = ExportPage(page);
            if (result.code != EXPORT_OK)
                return result;
            // Tested before stepping, so both ends are included and a single page runs once: 3 to
            // 1 gives 3, 2, 1. Stepping only after a page has succeeded also means that page 0
            // ends the export instead of wrapping round.
            if (page == range.last)
                break;
            page = range.first < range.last ? page + 1 : page - 1;
        }
    }
    return {};
}

// ------------------------------------------------------------------- CSV

MivoToCSV::~MivoToCSV()
{
    // Still open only when Export was left by an exception, such as one from the page source.
    if (m_file != nullptr)
        std::fclose(m_file);
}

ExportResult MivoToCSV::Open()
{
    // Binary: the line ends are written as they are meant.
    m_file = std::fopen(Job().path.c_str(), "wb");
    if (m_file == nullptr)
        return {EXPORT_CANT_OPEN, {}};
    return {};
}

ExportResult MivoToCSV::WriteHeader()
{
    std::string line;
    const ExportJob& job = Job();
    for (std::size_t i = 0; i < job.columns.size(); ++i)
    {
        if (i != 0)
            line += ',';
        // A missing header becomes an empty quoted field, so the header keeps as many fields as
        // the rows.
        line += QuoteCsv(i < job.headers.size() ? job.headers[i] : std::string());
    }
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), m_file);
    return {};
}

ExportResult MivoToCSV::WriteRow(const ExportRow& row)
{
    std::string line;
    const ExportJob& job = Job();
    for (std::size_t i = 0; i < job.columns.size(); ++i)
    {
        if (i != 0)
            line += ',';
        static const ExportCell empty;
        // A row shorter than the column list is filled up: 0 in the integer columns, an empty
        // quoted field in the others.
        const ExportCell& cell = i < row.cells.size() ? row.cells[i] : empty;
        const int type = job.columns[i].type;
        // Only these two kinds are written bare. Doubles go out as the list's own text in quotes,
        // so a decimal comma does not split the field.
        if (type == LDT_INT32)
            line += std::to_string(static_cast<std::int32_t>(cell.integer));
        else if (type == LDT_INT64)
            line += std::to_string(cell.integer);
        else
            line += QuoteCsv(cell.text);
    }
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), m_file);
    return {};
}

ExportResult MivoToCSV::Export(LCID locale)
{
    ExportResult result = Open();
    if (result.code != EXPORT_OK)
        return result;
    WriteHeader();
    result = MivoToFile::Export(locale);
    // Closed whatever the result; a cancelled or failed export leaves the rows written so far in
    // the file.
    std::fclose(m_file);
    m_file = nullptr;
    return result;
}

// ------------------------------------------------------------------ XLSX

struct MivoToMSXL::Book
{
    // The sheets come from the workbook, so workbook must stay declared before them. The optional
    // sheet is the one being filled; empty means that the next row has to start one.
    explicit Book(const std::string& path) : workbook(path), sheets(workbook.get_worksheets()) {}
    sxl::workbook workbook;
    sxl::worksheets sheets;
    std::optional<sxl::worksheet> sheet;
};

// The writer takes the program's texts in the one-byte code page and
// converts them itself; the path is the file system's as the owner gave it.
MivoToMSXL::MivoToMSXL(ExportRunner* runner) : MivoToFile(runner), m_book(std::make_unique<Book>(Job().path))
{
}

// Defined here because destroying the unique_ptr needs the complete Book.
MivoToMSXL::~MivoToMSXL() = default;

ExportResult MivoToMSXL::Open()
{
    return {};
}

ExportResult MivoToMSXL::WriteRow(const ExportRow& row)
{
    const ExportJob& job = Job();
    const int id = static_cast<int>(row.id);
    // Sheets start with a row in hand, so neither an export without rows nor one ending on a full
    // sheet leaves an empty one behind.
    if (!m_book->sheet)
    {
        m_sheetFirst = id;
        m_book->sheet = m_book->sheets.add_sheet(std::string());
        m_book->sheet->SetFrozenRows(1);
        // List columns count from 0 and sheet columns from 1. Columns that were not selected leave
        // gaps.
        for (std::size_t i = 0; i < job.columns.size(); ++i)
            m_book->sheet->set_value(m_sheetRow, static_cast<std::uint32_t>(job.columns[i].column + 1),
                                     i < job.headers.size() ? job.headers[i] : std::string());
        ++m_sheetRow;
    }
    sxl::worksheet& sheet = *m_book->sheet;
    for (std::size_t i = 0; i < job.columns.size() && i < row.cells.size(); ++i)
    {
        const auto column = static_cast<std::uint32_t>(job.columns[i].column + 1);
        const ExportCell& cell = row.cells[i];
        switch (job.columns[i].type)
        {
        case LDT_INT32:
            sheet.set_value(m_sheetRow, column, static_cast<int>(static_cast<std::int32_t>(cell.integer)));
            break;
        case LDT_INT64:
            // The integer cell holds 32 bits; a wider value stays whole as a number.
            if (cell.integer >= std::numeric_limits<int>::min() && cell.integer <= std::numeric_limits<int>::max())
                sheet.set_value(m_sheetRow, column, static_cast<int>(cell.integer));
            else
                sheet.set_value(m_sheetRow, column, static_cast<double>(cell.integer));
            break;
        case LDT_DOUBLE:
            sheet.set_value(m_sheetRow, column, cell.number);
            break;
        // These kinds carry an integer too, but the sheet gets the text as the list shows it.
        case LDT_INT64_A:
        case LDT_INT64_B:
        case LDT_INT64_C:
            sheet.set_value(m_sheetRow, column, cell.text);
            break;
        // A kind not known here leaves its cell blank.
        default:
            if (IsTextKind(job.columns[i].type))
                sheet.set_value(m_sheetRow, column, cell.text);
            break;
        }
    }
    // The row number includes the header: with rowsPerSheet 2, data goes to rows 2 and 3, and row
    // 3 closes the sheet.
    if (m_sheetRow > job.rowsPerSheet)
    {
        sheet.set_title(SheetTitle(m_sheetFirst, id));
        m_book->sheet.reset();
        m_sheetRow = 1;
    }
    else
    {
        ++m_sheetRow;
    }
    // Kept for Export, which needs the last identifier to title a sheet that did not fill up.
    m_lastRow = id;
    return {};
}

ExportResult MivoToMSXL::Export(LCID locale)
{
    ExportResult result = Open();
    if (result.code == EXPORT_OK)
        result = MivoToFile::Export(locale);
    if (result.code != EXPORT_OK)
    {
        m_book->workbook.discard();
        return result;
    }
    // Full sheets were titled and released in WriteRow; only a partly filled last one is still
    // open.
    if (m_book->sheet)
    {
        m_book->sheet->set_title(SheetTitle(m_sheetFirst, m_lastRow));
        m_book->sheet.reset();
    }
    m_book->workbook.save(std::string());
    if (Job().openAfterExport)
    {
        // The system's opener starts on its own (no shell sees the path);
        // its answer is not looked at, as the save's is not.
        ShellExecuteA(nullptr, "open", Job().path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
    return result;
}

// ---------------------------------------------------------------- runner

ExportRunner::ExportRunner(HWND owner, HWND progress, IExportPages* pages)
    : m_owner(owner), m_progress(progress), m_pages(pages)
{
}

// The task uses this object and its writer, so both must outlive it. The cancel request shortens
// the wait, though the task sees it only at its next check.
ExportRunner::~ExportRunner()
{
    if (m_task.valid())
    {
        m_cancel.store(true);
        m_task.wait();
    }
}

ExportResult ExportRunner::Start(int format, ExportJob job)
{
    if (m_task.valid())
        return {EXPORT_NOT_COLLECTED, {}};
    if (format != FORMAT_XLSX && format != FORMAT_CSV)
        return {EXPORT_UNKNOWN_FORMAT, {}};
    // Both refusals come before this, so they change nothing. The old writer goes before the job
    // it reads is replaced, and the new one is made afterwards because the XLSX writer takes its
    // path from the job.
    m_exporter.reset();
    m_job = std::move(job);
    if (format == FORMAT_XLSX)
        m_exporter = std::make_unique<MivoToMSXL>(this);
    else
        m_exporter = std::make_unique<MivoToCSV>(this);
    // Lowered before the task exists; doing it later could wipe out a request meant for this
    // export.
    m_cancel.store(false);
    // Read here, on the owner's thread; inside the task it would be the task's own.
    const LCID locale = GetThreadLocale();
    MivoToFile* exporter = m_exporter.get();
    m_task = std::async(std::launch::async,
                        [this, exporter, locale]
                        {
                            // The owner hears of every end, an exception's too:
                            // Collect then raises it on the owner's thread.
                            try
                            {
                                ExportResult result = exporter->Export(locale);
                                // Posted before the future is ready, so a Collect made on this
                                // message may still wait briefly.
                                NotifyDone(result);
                                return result;
                            }
                            catch (...)
                            {
                                // -1 is none of the export codes and marks an end by exception.
                                NotifyDone({-1, {}});
                                throw;
                            }
                        });
    return {};
}

void ExportRunner::Cancel()
{
    // Raised whatever the task's state: a request made on the task's own
    // thread (a page source's) may come before Start has stored the task,
    // and m_task is the owner's alone. Start lowers it for the next export.
    m_cancel.store(true);
}

ExportResult ExportRunner::Collect()
{
    if (!m_task.valid())
        return {EXPORT_NO_TASK, {}};
    if (m_task.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
        return {EXPORT_TIMEOUT, {}};
    // Taking the result, or its exception, empties the future, and only then does Start accept
    // another export. After a timeout the future stays and Collect can be called again.
    return m_task.get();
}

void ExportRunner::NotifyProgress(unsigned count)
{
    // Posted, not sent: a sent message would make the task wait for the owner, which may itself be
    // waiting for the task in Collect or the destructor.
    if (m_progress != nullptr)
        PostMessageA(m_progress, PBM_SETPOS, count, 0);
}

void ExportRunner::NotifyDone(const ExportResult& result)
{
    // Only the code fits in the message; the result's text is to be had from Collect.
    if (m_owner != nullptr)
        PostMessageA(m_owner, korrin::exporting::MSG_EXPORT_DONE, 0, result.code);
}
