// The users export's engine writing 200,000 generated users (20 pages of
// 10,007 rows; five columns: the identifier, three names and a 64-bit time)
// to a CSV file and to a workbook, as the users export dialog starts it: the
// runner's task asks for each page and writes it while this thread waits.
// The pages are built before the timing; the task gets a copy of each, as
// the window thread hands it over.
//
// Reported beside the time: rows per second, the file's size and the peak
// resident memory the export added over what the process held before it
// (VmHWM after the peak was reset). A third run cancels the CSV export when
// the third page is asked for and reports how many rows were still written
// after the cancel (the task looks at the request after every 50th row, so
// at most 50).
//
// The files go to a fresh folder under $TMPDIR (else /tmp) and are removed
// after each run.
#include "ProcMemory.h"
#include "common/export/TableExport.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace
{
using namespace korrin::exporting;

constexpr unsigned PAGE_ROWS = 10007;
constexpr unsigned PAGES = 20;
constexpr unsigned ROWS = PAGE_ROWS * PAGES;
constexpr unsigned CANCEL_PAGE = 3;

std::vector<ExportRow> BuildPage(unsigned page)
{
    std::vector<ExportRow> rows;
    rows.reserve(PAGE_ROWS);
    for (unsigned i = 0; i < PAGE_ROWS; ++i)
    {
        const std::uint32_t id = (page - 1) * PAGE_ROWS + i + 1;
        ExportRow row;
        row.id = id;
        row.cells.push_back({std::to_string(id), id, 0.0});
        row.cells.push_back({"Lastname" + std::to_string(id % 9973), 0, 0.0});
        row.cells.push_back({"Firstname \"" + std::to_string(id % 331) + "\"", 0, 0.0});
        row.cells.push_back({"login_" + std::to_string(id), 0, 0.0});
        const std::int64_t time = 133000000000000000LL + static_cast<std::int64_t>(id) * 10000000LL;
        row.cells.push_back({std::to_string(time), time, 0.0});
        rows.push_back(std::move(row));
    }
    return rows;
}

const std::vector<std::vector<ExportRow>>& Pages()
{
    static const std::vector<std::vector<ExportRow>> pages = []
    {
        std::vector<std::vector<ExportRow>> built;
        for (unsigned page = 1; page <= PAGES; ++page)
            built.push_back(BuildPage(page));
        return built;
    }();
    return pages;
}

// The window thread's side: a copy of the page, and, when asked to, a halt
// at the cancel page until this thread has called Cancel.
class GeneratedPages : public IExportPages
{
public:
    std::vector<ExportRow> ReadPage(unsigned page, const ExportJob&) override
    {
        if (cancelAt_ != 0 && page == cancelAt_)
        {
            std::unique_lock<std::mutex> lock(mutex_);
            reached_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return cancelled_; });
        }
        return Pages().at(page - 1);
    }
    void CancelAt(unsigned page)
    {
        cancelAt_ = page;
        reached_ = false;
        cancelled_ = false;
    }
    void WaitForCancelPage()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return reached_; });
    }
    void Cancelled()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cancelled_ = true;
        changed_.notify_all();
    }

private:
    unsigned cancelAt_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool cancelled_ = false;
};

std::filesystem::path Folder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::filesystem::path folder = std::filesystem::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") /
                                   ("bench-users-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

ExportJob Job(const std::string& path)
{
    ExportJob job;
    for (int i = 0; i < 5; ++i)
        job.columns.push_back({4012 + i, 1, true, i, i == 0 ? 1 : i == 4 ? 4 : 3});
    job.headers = {"User ID", "Last name", "First name", "Login", "Effective"};
    job.path = path;
    job.ranges = {{1, PAGES}};
    job.pageCount = PAGES;
    job.rowsPerSheet = 100000;
    return job;
}

ExportResult RunToEnd(ExportRunner& runner)
{
    for (;;)
    {
        ExportResult result = runner.Collect();
        if (result.code != EXPORT_TIMEOUT)
            return result;
    }
}

void Export(benchmark::State& state, int format)
{
    Pages();
    const std::filesystem::path folder = Folder();
    const std::string path = (folder / (format == FORMAT_CSV ? "users.csv" : "users.xlsx")).string();
    GeneratedPages pages;
    double peak = 0;
    std::uintmax_t size = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::filesystem::remove(path);
        const long before = benchmem::ResidentBytes();
        benchmem::ResetPeak();
        state.ResumeTiming();

        ExportRunner runner(nullptr, nullptr, &pages);
        ExportResult result = runner.Start(format, Job(path));
        if (result.code == EXPORT_OK)
            result = RunToEnd(runner);

        state.PauseTiming();
        if (result.code != EXPORT_OK || runner.Exporter()->GetCount() != ROWS)
        {
            state.SkipWithError(("export ended with code " + std::to_string(result.code)).c_str());
            break;
        }
        peak = std::max(peak, benchmem::StatusBytes("/proc/self/status", "VmHWM") - static_cast<double>(before));
        size = std::filesystem::file_size(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * ROWS);
    state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(ROWS) * state.iterations(),
                                                      benchmark::Counter::kIsRate);
    state.counters["peak_added_MB"] = peak / (1024.0 * 1024.0);
    state.counters["file_MB"] = static_cast<double>(size) / (1024.0 * 1024.0);
    std::filesystem::remove_all(folder);
}

void BM_UsersExportCsv(benchmark::State& state) { Export(state, FORMAT_CSV); }
void BM_UsersExportXlsx(benchmark::State& state) { Export(state, FORMAT_XLSX); }

void BM_UsersExportCancel(benchmark::State& state)
{
    Pages();
    const std::filesystem::path folder = Folder();
    const std::string path = (folder / "cancelled.csv").string();
    GeneratedPages pages;
    unsigned after = 0;
    for (auto _ : state)
    {
        std::filesystem::remove(path);
        pages.CancelAt(CANCEL_PAGE);
        ExportRunner runner(nullptr, nullptr, &pages);
        ExportResult result = runner.Start(FORMAT_CSV, Job(path));
        if (result.code != EXPORT_OK)
        {
            state.SkipWithError("the export did not start");
            break;
        }
        pages.WaitForCancelPage();
        runner.Cancel();
        pages.Cancelled();
        result = RunToEnd(runner);
        const unsigned written = runner.Exporter()->GetCount();
        const unsigned atCancel = (CANCEL_PAGE - 1) * PAGE_ROWS;
        if (result.code != EXPORT_CANCELLED || written < atCancel)
        {
            state.SkipWithError(("cancelled export ended with code " + std::to_string(result.code)).c_str());
            break;
        }
        after = std::max(after, written - atCancel);
    }
    state.counters["rows_after_cancel"] = after;
    std::filesystem::remove_all(folder);
}
} // namespace

BENCHMARK(BM_UsersExportCsv)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UsersExportXlsx)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UsersExportCancel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
