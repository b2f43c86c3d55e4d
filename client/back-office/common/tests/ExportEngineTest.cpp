// The export engine on its real task: rows handed out by a page source of
// the test, written to real CSV and XLSX files in the test's folder, the
// owner told through posted messages to a real window.
#include "common/export/TableExport.h"
#include "tests/ExportTestSupport.h"

#include "velcore/helpers/ListHelpers.h"

#include "commctrl.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>

using namespace korrin::exporting;
using export_test::FileBytes;
using export_test::PostedLog;
using export_test::PumpUntil;

namespace
{
// Pages of rowsPerPage rows; row ids run on from firstId. Each cell is made
// by the cell function from the row id and the column's list index.
class TestPages : public IExportPages
{
public:
    // The page is noted before onPage runs, so a page whose hook throws still counts as read. The
    // hook is called outside the lock, because it may block for a long time and Read must stay
    // usable meanwhile.
    std::vector<ExportRow> ReadPage(unsigned page, const ExportJob& job) override
    {
        {
            std::lock_guard lock(m_mutex);
            pagesRead.push_back(page);
        }
        if (onPage)
            onPage(page);
        std::vector<ExportRow> rows;
        // Pages count from 1, so the default lastPage of 0 matches none of them and they all get
        // rowsPerPage rows.
        const unsigned count = page == lastPage && lastPageRows != 0 ? lastPageRows : rowsPerPage;
        for (unsigned i = 0; i < count; ++i)
        {
            ExportRow row;
            // With 30 rows a page and firstId 1, page 5 starts at 1 + 4 * 30 = 121 and ends at
            // 150.
            row.id = firstId + (page - 1) * rowsPerPage + i;
            // Cells follow the order of the job's columns, but each is made from the column's list
            // index: a job with columns 0 and 2 gets "r1c0" and "r1c2" in its first row.
            for (const ColumnDescriptor& column : job.columns)
                row.cells.push_back(cell(row.id, column.column));
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // Returns a copy taken under the lock, since the task's thread appends to the list while an
    // export runs.
    std::vector<unsigned> Read()
    {
        std::lock_guard lock(m_mutex);
        return pagesRead;
    }

    unsigned rowsPerPage = 10;
    unsigned lastPage = 0;
    unsigned lastPageRows = 0;
    std::uint32_t firstId = 1;
    // Fills both the number and the text, so the same source serves numeric and text columns
    // without the test saying which.
    std::function<ExportCell(std::uint32_t id, int column)> cell = [](std::uint32_t id, int column)
    {
        ExportCell c;
        c.integer = id;
        c.text = "r" + std::to_string(id) + "c" + std::to_string(column);
        return c;
    };
    // Called on the task's thread and not guarded by the mutex, so it may be changed only while no
    // export is running.
    std::function<void(unsigned page)> onPage;
    std::vector<unsigned> pagesRead;

private:
    std::mutex m_mutex;
};

// Fixture that joins the page source, a recording window and a scratch folder. Run creates the
// runner on first use and keeps it, so later exports of a test go through the same object. Tests
// that need Start and Collect apart create the runner themselves.
class ExportEngine : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        m_folder = korrin_test::TestFolder("export-engine");
        std::filesystem::create_directories(m_folder);
        m_owner = export_test::RecordingWindow();
    }
    void TearDown() override
    {
        // The runner was given the window's handle, so it is dropped before the window is
        // destroyed and before the folder it writes to is removed.
        m_runner.reset();
        DestroyWindow(m_owner);
        std::filesystem::remove_all(m_folder);
        KorrinModelTest::TearDown();
    }

    std::string Path(const std::string& name) const { return (m_folder / name).string(); }

    ExportJob Job(const std::string& name, std::vector<ColumnDescriptor> columns, unsigned pages)
    {
        ExportJob job;
        job.path = Path(name);
        job.columns = std::move(columns);
        // Reads job.columns, as the parameter has been moved from by now. Headers carry the list
        // index: column 2 is headed "H2" even when it is the second one in the job.
        for (const ColumnDescriptor& column : job.columns)
            job.headers.push_back("H" + std::to_string(column.column));
        job.pageCount = pages;
        job.ranges = {{1, pages}};
        return job;
    }

    // Starts, runs whileRunning (if any) on the owner's thread, waits for
    // the completion message and collects.
    ExportResult Run(int format, ExportJob job, const std::function<void()>& whileRunning = {})
    {
        if (!m_runner)
            m_runner = std::make_unique<ExportRunner>(m_owner, m_owner, &m_pages);
        const ExportResult started = m_runner->Start(format, std::move(job));
        EXPECT_EQ(started.code, EXPORT_OK);
        if (whileRunning)
            whileRunning();
        // The completion message is posted, so it is seen only while this thread pumps its
        // messages. Collect comes after it and takes the result.
        EXPECT_TRUE(PumpUntil([] { return Done() != nullptr; }));
        return m_runner->Collect();
    }

    // Finds the first completion message in the log, or null if there is none yet. Run does not
    // empty the log, so a test clears it before another export; otherwise the wait would end at
    // once on the old message. The pointer must not be kept across a change of the log.
    static const export_test::Posted* Done()
    {
        for (const export_test::Posted& posted : PostedLog())
            if (posted.message == MSG_EXPORT_DONE)
                return &posted;
        return nullptr;
    }

    static std::vector<LPARAM> ProgressPositions()
    {
        std::vector<LPARAM> positions;
        // PBM_SETPOS carries the new position in wparam.
        for (const export_test::Posted& posted : PostedLog())
            if (posted.message == PBM_SETPOS)
                positions.push_back(static_cast<LPARAM>(posted.wparam));
        return positions;
    }

    std::filesystem::path m_folder;
    HWND m_owner = nullptr;
    TestPages m_pages;
    std::unique_ptr<ExportRunner> m_runner;
};

ColumnDescriptor Column(int index, int type)
{
    return {4012 + index, 100 + index, true, index, type};
}
} // namespace

TEST(ExportCsv, QuotesDoubleEveryInnerQuote)
{
    // The field is as long as the text plus one more for each inner quote plus the outer two: a
    // text of two quotes becomes six, and an empty text still becomes a pair.
    const struct
    {
        const char* text;
        const char* field;
    } cases[] = {{"", "\"\""}, {"plain", "\"plain\""}, {"a\"b", "\"a\"\"b\""}, {"\"\"", "\"\"\"\"\"\""}};
    for (const auto& c : cases)
        EXPECT_EQ(QuoteCsv(c.text), c.field) << c.text;
}

TEST_F(ExportEngine, CsvWritesTheKindsOfTheColumns)
{
    m_pages.rowsPerPage = 1;
    // Each column gets only the member its type is written from. Column 2 is given a text and
    // comes out quoted, and column 3 holds 5000000000, which does not fit in 32 bits.
    m_pages.cell = [](std::uint32_t, int column)
    {
        ExportCell c;
        if (column == 0)
            c.integer = 42;
        if (column == 1)
            c.text = "a\"b";
        if (column == 2)
            c.text = "x\"y";
        if (column == 3)
            c.integer = 5000000000LL;
        if (column == 4)
            c.text = "1.5";
        return c;
    };
    ExportJob job = Job("kinds.csv",
                        {Column(0, LDT_INT32), Column(1, LDT_TEXT), Column(2, LDT_INT64_A), Column(3, LDT_INT64),
                         Column(4, LDT_DOUBLE)},
                        1);
    // The headers are quoted whatever the column's type, and the quote inside the last one is
    // doubled just as in a cell.
    job.headers = {"User ID", "Name", "Time", "Big", "Rate\"x"};
    const ExportResult result = Run(FORMAT_CSV, job);
    EXPECT_EQ(result.code, EXPORT_OK);
    EXPECT_EQ(FileBytes(Path("kinds.csv")), "\"User ID\",\"Name\",\"Time\",\"Big\",\"Rate\"\"x\"\r\n"
                                            "42,\"a\"\"b\",\"x\"\"y\",5000000000,\"1.5\"\r\n");
    ASSERT_NE(Done(), nullptr);
    EXPECT_EQ(Done()->lparam, EXPORT_OK);
}

TEST_F(ExportEngine, CancelIsSeenAtTheNextFiftiethRow)
{
    // 30 rows a page: rows 121-150 are page 5, asked for once 120 rows are
    // written; the request is raised while the task reads it, either by the
    // page source on the task's own thread or by the owner on its thread
    // while the task waits in the page.
    m_pages.rowsPerPage = 30;
    // Guards the three flags below, which the owner's thread and the task's thread share.
    std::mutex mutex;
    std::condition_variable changed;
    bool atPage = false;
    bool cancelled = false;
    bool ownerCancels = false;
    m_pages.onPage = [&](unsigned page)
    {
        if (page != 5)
            return;
        // Read without the lock: it is set before the task starts and stays unchanged while the
        // task runs.
        if (!ownerCancels)
        {
            m_runner->Cancel();
            return;
        }
        std::unique_lock lock(mutex);
        atPage = true;
        changed.notify_all();
        // Waiting releases the mutex, which lets the owner in to raise the request. The time limit
        // turns a lost handshake into a failed check instead of a hang.
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return cancelled; }));
    };
    const auto cancelFromTheOwner = [&]
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return atPage; }));
        // Raised before the flag is set and the task is woken, so the task cannot leave page 5
        // until the request stands.
        m_runner->Cancel();
        cancelled = true;
        changed.notify_all();
    };
    for (const bool fromTheOwner : {false, true})
        for (int format : {FORMAT_CSV, FORMAT_XLSX})
        {
            SCOPED_TRACE(std::string(fromTheOwner ? "owner's thread " : "task's thread ") + std::to_string(format));
            // Drops the previous run's completion message and positions, which would otherwise end
            // the wait early and spoil the progress check.
            PostedLog().clear();
            {
                std::lock_guard lock(mutex);
                ownerCancels = fromTheOwner;
                // A flag left set by the previous run would let the next task pass the page
                // without waiting for the owner.
                atPage = cancelled = false;
            }
            const std::string name = format == FORMAT_CSV ? "cancel.csv" : "cancel.xlsx";
            const ExportResult result = Run(format, Job(name, {Column(0, LDT_INT32)}, 10),
                                            fromTheOwner ? std::function<void()>(cancelFromTheOwner) : nullptr);
            EXPECT_EQ(result.code, EXPORT_CANCELLED);
            ASSERT_NE(m_runner->Exporter(), nullptr);
            // The request arrives after row 120, rows 121 to 149 go by without a look at it, and
            // the check at row 150 ends the export at half of its 300 rows.
            EXPECT_EQ(m_runner->Exporter()->GetCount(), 150u);
            // A cancelled CSV keeps the rows written so far, while a cancelled workbook leaves no
            // file.
            if (format == FORMAT_CSV)
                EXPECT_EQ(export_test::CountOf(FileBytes(Path(name)), "\r\n"), 151u); // the header and 150 rows
            else
                EXPECT_FALSE(export_test::FileExists(Path(name)));
            // Progress comes every 50 rows until the cancel is seen.
            EXPECT_EQ(ProgressPositions(), (std::vector<LPARAM>{50, 100}));
        }

    // A request raised with no task running, or left from the export it
    // ended, does not cancel the next one: Start lowers it.
    m_pages.onPage = nullptr;
    m_runner->Cancel();
    PostedLog().clear();
    EXPECT_EQ(Run(FORMAT_CSV, Job("whole.csv", {Column(0, LDT_INT32)}, 10)).code, EXPORT_OK);
    // All 10 pages of 30 rows, so the earlier request had no effect.
    EXPECT_EQ(m_runner->Exporter()->GetCount(), 300u);
}

TEST_F(ExportEngine, WorksheetsHoldTheirRowsUnderTheHeaderAndAreTitledByIds)
{
    m_pages.rowsPerPage = 7;
    m_pages.firstId = 11;
    ExportJob job = Job("sheets.xlsx", {Column(0, LDT_INT32), Column(1, LDT_TEXT)}, 1);
    // Seven rows with ids 11 to 17 split into sheets of 3, 3 and 1. The titles are built from the
    // first and last row id, so the one-row sheet is "17 - 17".
    job.rowsPerSheet = 3;
    job.openAfterExport = true;
    ASSERT_EQ(Run(FORMAT_XLSX, job).code, EXPORT_OK);
    const std::string workbook = export_test::ZipEntry(Path("sheets.xlsx"), "xl/workbook.xml");
    EXPECT_EQ(export_test::AttributeValues(workbook, "name"),
              (std::vector<std::string>{"11 - 13", "14 - 16", "17 - 17"}));
    // Each sheet: the header row and its data rows.
    const std::string first = export_test::ZipEntry(Path("sheets.xlsx"), "xl/worksheets/sheet1.xml");
    // Three data rows under the header end at row 4. The quotes close right around the number, so
    // a cell reference such as "A4" does not match.
    EXPECT_NE(first.find("r=\"4\""), std::string::npos);
    EXPECT_EQ(first.find("r=\"5\""), std::string::npos);
    // One data row under the header, so the sheet stops at row 2.
    const std::string last = export_test::ZipEntry(Path("sheets.xlsx"), "xl/worksheets/sheet3.xml");
    EXPECT_NE(last.find("r=\"2\""), std::string::npos);
    EXPECT_EQ(last.find("r=\"3\""), std::string::npos);
    // The finished workbook went to the system's opener, with its path.
    const auto launches = win32ui::testing::ShellLaunches();
    // Asserted before the first element is read.
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].second, Path("sheets.xlsx"));
}

TEST_F(ExportEngine, UnselectedColumnsAreLeftOutOfCsvAndLeaveXlsxColumnsEmpty)
{
    m_pages.rowsPerPage = 1;
    // The job holds the selected columns only: list indexes 0 and 2.
    ASSERT_EQ(Run(FORMAT_CSV, Job("two.csv", {Column(0, LDT_TEXT), Column(2, LDT_TEXT)}, 1)).code, EXPORT_OK);
    EXPECT_EQ(FileBytes(Path("two.csv")), "\"H0\",\"H2\"\r\n\"r1c0\",\"r1c2\"\r\n");

    PostedLog().clear();
    ASSERT_EQ(Run(FORMAT_XLSX, Job("two.xlsx", {Column(0, LDT_TEXT), Column(2, LDT_TEXT)}, 1)).code, EXPORT_OK);
    // Cells are placed by list index, not by position in the job: index 0 goes to A and index 2 to
    // C, with no B cell written. In the CSV above the two fields simply stand side by side.
    const std::string sheet = export_test::ZipEntry(Path("two.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("r = \"A2\""), std::string::npos);
    EXPECT_NE(sheet.find("r = \"C2\""), std::string::npos);
    EXPECT_EQ(sheet.find("r = \"B2\""), std::string::npos);
    EXPECT_TRUE(win32ui::testing::ShellLaunches().empty());
}

TEST_F(ExportEngine, PagesAreExportedInRangeOrder)
{
    m_pages.rowsPerPage = 1;
    ExportJob job = Job("order.csv", {Column(0, LDT_INT32)}, 8);
    // With one row a page, the row id equals the page number. A range whose first page is the
    // larger runs downwards, and overlapping ranges are not merged, so page 3 is exported twice.
    job.ranges = {{7, 5}, {2, 3}, {3, 3}};
    ASSERT_EQ(Run(FORMAT_CSV, job).code, EXPORT_OK);
    EXPECT_EQ(m_pages.Read(), (std::vector<unsigned>{7, 6, 5, 2, 3, 3}));
    EXPECT_EQ(FileBytes(Path("order.csv")), "\"H0\"\r\n7\r\n6\r\n5\r\n2\r\n3\r\n3\r\n");
}

TEST_F(ExportEngine, FailuresEndTheExportWithTheirCode)
{
    // A page outside the page count.
    ExportJob job = Job("bad.csv", {Column(0, LDT_INT32)}, 3);
    // Pages 2 and 3 are read before page 4 is refused, so the range is checked page by page and
    // not up front. The page source is never asked for page 4.
    job.ranges = {{2, 4}};
    EXPECT_EQ(Run(FORMAT_CSV, job).code, EXPORT_BAD_PAGE);
    EXPECT_EQ(m_pages.Read(), (std::vector<unsigned>{2, 3}));

    // A CSV file that cannot be opened: the owner is told as for any end.
    PostedLog().clear();
    ExportJob unwritable = Job("none.csv", {Column(0, LDT_INT32)}, 1);
    unwritable.path = Path("missing-folder/none.csv");
    EXPECT_EQ(Run(FORMAT_CSV, unwritable).code, EXPORT_CANT_OPEN);
    ASSERT_NE(Done(), nullptr);
    EXPECT_EQ(Done()->lparam, EXPORT_CANT_OPEN);

    // A workbook whose export fails is not written.
    PostedLog().clear();
    ExportJob book = Job("bad.xlsx", {Column(0, LDT_INT32)}, 3);
    // Page 0 lies below the first page and is refused like one above the count.
    book.ranges = {{0, 1}};
    EXPECT_EQ(Run(FORMAT_XLSX, book).code, EXPORT_BAD_PAGE);
    EXPECT_FALSE(export_test::FileExists(Path("bad.xlsx")));
}

TEST_F(ExportEngine, AnExceptionOnTheTaskIsToldAndRaisedByCollect)
{
    // Thrown on the task's thread, where the test could not catch it; the runner has to carry it
    // over to Collect.
    m_pages.onPage = [](unsigned page)
    {
        if (page == 2)
            throw std::runtime_error("Invalid user index!");
    };
    m_runner = std::make_unique<ExportRunner>(m_owner, m_owner, &m_pages);
    ASSERT_EQ(m_runner->Start(FORMAT_CSV, Job("thrown.csv", {Column(0, LDT_INT32)}, 3)).code, EXPORT_OK);
    // The completion message is posted even when the task ends by an exception; without it the
    // owner would never know to collect.
    ASSERT_TRUE(PumpUntil([] { return Done() != nullptr; }));
    try
    {
        m_runner->Collect();
        // Reached only if Collect returns normally.
        ADD_FAILURE() << "Collect did not raise the task's exception";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Invalid user index!");
    }
    // Collected: the runner takes the next export.
    EXPECT_FALSE(m_runner->IsRunning());
    // Raising the exception used up the result, so a second Collect finds nothing.
    EXPECT_EQ(m_runner->Collect().code, EXPORT_NO_TASK);
}

TEST_F(ExportEngine, StartRefusesWhileAResultIsUncollectedAndUnknownFormats)
{
    m_runner = std::make_unique<ExportRunner>(m_owner, m_owner, &m_pages);
    // A refused format starts no task, so the next Start is accepted without a Collect in between.
    EXPECT_EQ(m_runner->Start(3, Job("x.csv", {Column(0, LDT_INT32)}, 1)).code, EXPORT_UNKNOWN_FORMAT);
    EXPECT_FALSE(m_runner->IsRunning());
    ASSERT_EQ(m_runner->Start(FORMAT_CSV, Job("first.csv", {Column(0, LDT_INT32)}, 1)).code, EXPORT_OK);
    // Refused whether or not the first task has already finished, since its result is still
    // uncollected; the check therefore does not depend on timing.
    EXPECT_EQ(m_runner->Start(FORMAT_CSV, Job("second.csv", {Column(0, LDT_INT32)}, 1)).code, EXPORT_NOT_COLLECTED);
    ASSERT_TRUE(PumpUntil([] { return Done() != nullptr; }));
    EXPECT_EQ(m_runner->Collect().code, EXPORT_OK);
    EXPECT_TRUE(export_test::FileExists(Path("first.csv")));
    EXPECT_FALSE(export_test::FileExists(Path("second.csv")));
}
