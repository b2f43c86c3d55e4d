// The table export of the client core (libvelcore.so): a table window whose
// list holds 100,000 and 1,000,000 rows of 10 columns (kinds 1, 2 and 6 in
// turn), every cell computed by the catalog when the export asks for it, is
// written to a CSV file and to a workbook, as the Export command writes them
// (temporary file, rename, the closing message box answered at once).
//
// Reported beside the time: the rows per second, the file's size, and the
// resident memory the export added at its peak over what the process held
// before it (sampled every millisecond from /proc/self/statm) — for the CSV
// it must stay the same at both row counts, the workbook's grows with the
// cells the writer keeps until it saves. The list itself (one datum a row,
// and its row views) is built before the timing and is not counted.
//
// The files go to a fresh folder under $TMPDIR (else /tmp) and are removed
// after each run.
#include "BenchMain.h"
#include <benchmark/benchmark.h>

#include "ExportSupport.h"
#include "ProcMemory.h"

#include "velcore/catalog/WndTable.h"
#include "velcore/export/ExportToFile.h"

#include "win32ui/Presenter.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using exporttest::Cell;
using exporttest::TestCatalogWindow;

constexpr int kColumns = 10;

using benchmem::ResidentBytes;

// The highest resident size seen while it lives.
class PeakSampler
{
public:
    PeakSampler() : m_peak(ResidentBytes()), m_thread([this] { Run(); }) {}
    ~PeakSampler() { Stop(); }
    long Stop()
    {
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
        return m_peak;
    }

private:
    void Run()
    {
        while (m_running)
        {
            const long now = ResidentBytes();
            if (now > m_peak)
                m_peak = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::atomic<bool> m_running{true};
    long m_peak;
    std::thread m_thread;
};

// The writer with its file and format given instead of chosen.
class ChosenExport : public CDlgExportToFile
{
public:
    ChosenExport(CWndTable* table, HWND parent, const std::string& name, int format) : CDlgExportToFile(table)
    {
        m_parent = parent;
        m_fileName = name;
        m_format = format;
    }
};

// One window holding the table of the row count last asked for.
class Fixture
{
public:
    Fixture()
    {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = WndProc;
        wc.lpszClassName = g_szWndClassNameTable;
        RegisterClassExA(&wc);
        m_host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                 nullptr, nullptr, nullptr);
        // The closing message box of every run is answered at once.
        win32ui::SetModalIdleHandler(
            [](HWND modal)
            {
                if (!win32ui::IsMessageBoxWindow(modal))
                    return false;
                EndDialog(modal, IDOK);
                return true;
            });
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/bench_export.XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
            m_folder = pattern + "/";
    }
    ~Fixture()
    {
        m_catalog.reset();
        DestroyWindow(m_host);
        win32ui::SetModalIdleHandler(nullptr);
        std::error_code ignored;
        if (!m_folder.empty())
            fs::remove_all(m_folder, ignored);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    TestCatalogWindow& Table(int rows)
    {
        if (m_catalog == nullptr || m_rows != rows)
        {
            m_catalog.reset();
            std::vector<std::pair<std::string, int>> columns;
            for (int j = 0; j < kColumns; ++j)
                columns.emplace_back("Column " + std::to_string(j + 1), kKinds[j % 3]);
            m_catalog = std::make_unique<TestCatalogWindow>(m_host, columns);
            m_catalog->AddComputedRows(rows, &MakeCell);
            // The list builds its row views (two pointers a row) at the first
            // question after a fill: that is the list's memory, not the
            // export's, so it is made before the measurement.
            GetNRows(m_catalog->List());
            m_rows = rows;
        }
        return *m_catalog;
    }
    const std::string& Folder() const { return m_folder; }
    HWND Host() const { return m_host; }

private:
    static constexpr int kKinds[3] = {LDT_INT32, LDT_DOUBLE, LDT_TEXT3};

    // Cells as the plug-ins' tables hold them: a number, a price and a name.
    static Cell MakeCell(long row, int column)
    {
        char text[64];
        switch (kKinds[column % 3])
        {
        case LDT_INT32:
        {
            const long value = (row * 7919 + column) % 2000003 - 1000000;
            std::snprintf(text, sizeof(text), "%ld", value);
            return Cell{text, static_cast<double>(value)};
        }
        case LDT_DOUBLE:
        {
            const double value = static_cast<double>(row % 100000) / 100.0 + column;
            std::snprintf(text, sizeof(text), "%.2f", value);
            return Cell{text, value};
        }
        default:
            std::snprintf(text, sizeof(text), "Client \"%ld\" account %d", row, column);
            return Cell{text, 0};
        }
    }

    HWND m_host = nullptr;
    std::string m_folder;
    std::unique_ptr<TestCatalogWindow> m_catalog;
    int m_rows = -1;
};

// Made at the first run and taken down before the program ends, while the
// window model still stands.
std::unique_ptr<Fixture> gFixture;

void BM_ExportTable(benchmark::State& state, int format, const char* extension)
{
    if (gFixture == nullptr)
        gFixture = std::make_unique<Fixture>();
    Fixture& fixture = *gFixture;
    if (fixture.Folder().empty())
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const int rows = static_cast<int>(state.range(0));
    TestCatalogWindow& table = fixture.Table(rows);
    const std::string name = fixture.Folder() + "table" + extension;
    long added = 0;
    std::uintmax_t size = 0;
    bool written = true;
    for (auto _ : state)
    {
        const long before = ResidentBytes();
        PeakSampler sampler;
        ChosenExport exporter(table.Table(), fixture.Host(), name, format);
        written = exporter.SaveFile() && written;
        added = std::max(added, sampler.Stop() - before);

        state.PauseTiming();
        std::error_code ignored;
        size = fs::file_size(name, ignored);
        fs::remove(name, ignored);
        state.ResumeTiming();
    }
    if (!written)
        state.SkipWithError("the export failed");
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["cells"] = static_cast<double>(rows) * kColumns;
    state.counters["file_MB"] = static_cast<double>(size) / 1e6;
    state.counters["peak_added_MB"] = static_cast<double>(added) / 1e6;
}

} // namespace

// Both formats at one row count before the table is rebuilt for the next.
BENCHMARK_CAPTURE(BM_ExportTable, csv, CDlgExportToFile::FORMAT_CSV, ".csv")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ExportTable, xlsx, CDlgExportToFile::FORMAT_XLSX, ".xlsx")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ExportTable, csv, CDlgExportToFile::FORMAT_CSV, ".csv")
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ExportTable, xlsx, CDlgExportToFile::FORMAT_XLSX, ".xlsx")
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv)
{
    return benchmain::RunThenTearDown(argc, argv, [] { gFixture.reset(); });
}
