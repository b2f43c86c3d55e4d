// The spreadsheet writer against libxlsxwriter: one sheet of 100,000 rows by
// 10 columns (five texts, five numbers) written into a file. sxl runs as a
// file-bound workbook, its flush mode, which is set against libxlsxwriter's
// constant-memory mode; BM_idle_child is what a child that writes nothing
// holds, the floor under every peak.
//
// Each run happens in a child process so that its peak memory can be read
// on its own (wait4's maximum resident set size); the wall time of the
// child is reported as the benchmark's time. Counters:
//   rows/s      rows written per second
//   peak_MiB    peak resident memory of the writing process
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "workbook.h"

#ifdef SXL_BENCH_XLSXWRITER
#include <xlsxwriter.h>
#endif

namespace
{

constexpr int kRows = 100000;
constexpr int kColumns = 10;

// Windows-1251 (for sxl, which converts itself) and UTF-8 (for
// libxlsxwriter) forms of the same firm names: "Firm N" in Cyrillic.
const char* const kFirmsCp1251[] = {"\xD4\xE8\xF0\xEC\xE0 1", "\xD4\xE8\xF0\xEC\xE0 2", "\xD4\xE8\xF0\xEC\xE0 3",
                                    "\xD4\xE8\xF0\xEC\xE0 4", "\xD4\xE8\xF0\xEC\xE0 5"};
const char* const kFirmsUtf8[] = {"Фирма 1", "Фирма 2", "Фирма 3", "Фирма 4", "Фирма 5"};
const char* const kSides[] = {"BUY", "SELL"};
const char* const kClasses[] = {"TQBR", "SPBFUT", "CETS", "EQOB", "TQCB", "PSAU", "SMAL"};

// The text of column `c` of row `r`: a unique order number, a repeated firm,
// side and class, and a client code repeated every thousand rows.
template <class Put>
void row_texts(int r, const char* const* firms, Put put)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "ORD-%08d", r);
    put(0, buf);
    put(1, firms[r % 5]);
    put(2, kSides[r % 2]);
    put(3, kClasses[r % 7]);
    std::snprintf(buf, sizeof buf, "CL%04d", r % 1000);
    put(4, buf);
}

double price(int r)
{
    return 100.0 + (r % 997) * 0.25;
}

void write_sxl(const std::string& path)
{
    sxl::workbook book(path);
    auto sheets = book.get_worksheets();
    auto sheet = sheets.add_sheet("Data");
    for (int r = 1; r <= kRows; ++r)
    {
        const auto row = static_cast<std::uint32_t>(r);
        row_texts(r, kFirmsCp1251, [&](int c, const char* text) { sheet.set_value(row, c + 1, std::string(text)); });
        sheet.set_value(row, 6, r);
        sheet.set_value(row, 7, price(r));
        sheet.set_value(row, 8, r % 100);
        sheet.set_value(row, 9, price(r) * (r % 100));
        sheet.set_value(row, 10, -r);
    }
    if (!book.save(std::string()))
        std::_Exit(2);
}

#ifdef SXL_BENCH_XLSXWRITER
void write_xlsxwriter(const std::string& path, bool constantMemory)
{
    lxw_workbook_options options = {};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    if (!book)
        std::_Exit(2);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Data");
    for (int r = 1; r <= kRows; ++r)
    {
        const lxw_row_t row = static_cast<lxw_row_t>(r - 1);
        row_texts(r, kFirmsUtf8,
                  [&](int c, const char* text)
                  { worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c), text, nullptr); });
        worksheet_write_number(sheet, row, 5, r, nullptr);
        worksheet_write_number(sheet, row, 6, price(r), nullptr);
        worksheet_write_number(sheet, row, 7, r % 100, nullptr);
        worksheet_write_number(sheet, row, 8, price(r) * (r % 100), nullptr);
        worksheet_write_number(sheet, row, 9, -r, nullptr);
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        std::_Exit(2);
}
#endif

// Runs `write` in a child process; returns false when the child failed.
template <class Write>
bool run_child(Write write, double& seconds, double& peakMiB)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0)
    {
        write();
        std::_Exit(0);
    }
    int status = 0;
    struct rusage usage
    {
    };
    if (::wait4(pid, &status, 0, &usage) != pid)
        return false;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <class Write>
void measure(benchmark::State& state, const char* name, Write write)
{
    char templ[] = "/tmp/bench-sxl-XXXXXX";
    if (!::mkdtemp(templ))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(templ) + "/" + name + ".xlsx";
    double peak = 0;
    double total = 0;
    for (auto _ : state)
    {
        double seconds = 0, childPeak = 0;
        if (!run_child([&] { write(path); }, seconds, childPeak))
        {
            state.SkipWithError("the writer failed");
            break;
        }
        state.SetIterationTime(seconds);
        total += seconds;
        if (childPeak > peak)
            peak = childPeak;
        ::unlink(path.c_str());
    }
    ::rmdir(templ);
    // The work happens in the child, so the rate is taken from the wall time
    // measured here, not from the benchmark thread's own time.
    if (total > 0)
        state.counters["rows/s"] = static_cast<double>(kRows) * state.iterations() / total;
    state.counters["peak_MiB"] = peak;
    state.counters["cells"] = static_cast<double>(kRows) * kColumns;
}

void BM_idle_child(benchmark::State& state)
{
    measure(state, "idle", [](const std::string&) {});
}
BENCHMARK(BM_idle_child)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_sxl(benchmark::State& state)
{
    measure(state, "sxl", write_sxl);
}
BENCHMARK(BM_sxl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef SXL_BENCH_XLSXWRITER
void BM_xlsxwriter(benchmark::State& state)
{
    measure(state, "xlsxwriter", [](const std::string& path) { write_xlsxwriter(path, false); });
}
BENCHMARK(BM_xlsxwriter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_xlsxwriter_constant_memory(benchmark::State& state)
{
    measure(state, "xlsxwriter_cm", [](const std::string& path) { write_xlsxwriter(path, true); });
}
BENCHMARK(BM_xlsxwriter_constant_memory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

} // namespace

BENCHMARK_MAIN();
