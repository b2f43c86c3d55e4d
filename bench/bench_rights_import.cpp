// The rights import's work before anything is sent: reading an import file
// of 200,000 client codes (2,000 users in four classes, 100 codes each:
// 8,000 records of 25 codes), checking every user, class and code, and
// cutting the read entries into the requests the import sends (batches of
// 10,000 codes, as a file of more than 10,000 codes asks), with the
// parameters of each request built around its data.
//
// The catalogs' answers come from a small table, as a plug-in whose users
// and classes are already loaded gives them. Reported beside the time:
// codes per second, the requests and their bytes, and the peak resident
// memory the run added over what the process held before it (VmHWM after
// the peak was reset).
//
// The file goes to a fresh folder under $TMPDIR (else /tmp) and is removed
// at the end.
#include "BenchMain.h"
#include "ProcMemory.h"
#include "rights/RightsImport.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
using namespace korrin::rightsimport;

constexpr int USERS = 2000;
constexpr int CLASSES = 4;
constexpr int CODES_PER_RECORD = 25;
constexpr int CODES = USERS * CLASSES * CODES_PER_RECORD;

class LoadedCatalogs : public ImportLookups
{
public:
    bool HasClasses() override { return true; }
    bool LoadUsers(const std::vector<int>&) override { return true; }
    bool UserKnown(int userId) override { return userId > 0 && userId <= 100000; }
    int ClassIdByCode(const std::string& code) override
    {
        return code.size() == 4 && code.compare(0, 3, "CLS") == 0 ? 100 + (code[3] - '0') : -1;
    }
    bool NewsAgencyKnown(const std::string&) override { return true; }
};

std::filesystem::path Folder()
{
    const char* tmp = std::getenv("TMPDIR");
    return std::filesystem::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") /
           ("bench-rights-import-" + std::to_string(::getpid()));
}

const std::string& ImportFile()
{
    static const std::string path = []
    {
        std::filesystem::create_directories(Folder());
        const std::string file = (Folder() / "codes.txt").string();
        std::ofstream out(file, std::ios::binary);
        out << "; 200,000 client codes\n[ADD]\n";
        for (int user = 1; user <= USERS; ++user)
            for (int cls = 1; cls <= CLASSES; ++cls)
            {
                out << user << "_CLS" << cls << '=';
                for (int i = 0; i < CODES_PER_RECORD; ++i)
                    out << (i > 0 ? ", " : "") << 'U' << user << 'K' << cls << 'C' << i;
                out << '\n';
            }
        return file;
    }();
    return path;
}

double AddedPeakMegabytes(double before)
{
    return (benchmem::StatusBytes("/proc/self/status", "VmHWM") - before) / 1e6;
}

void BM_ReadAndCheck(benchmark::State& state)
{
    const std::string& path = ImportFile();
    LoadedCatalogs catalogs;
    benchmem::ResetPeak();
    const double before = benchmem::StatusBytes("/proc/self/status", "VmRSS");
    for (auto _ : state)
    {
        ImportData data;
        ImportError error;
        if (!ReadImportFile(ImportKind::ClientCodes, path, catalogs, data, error) || data.totalCount != CODES)
        {
            state.SkipWithError(("the file did not read: " + error.text).c_str());
            break;
        }
        benchmark::DoNotOptimize(data.addList.size());
    }
    state.counters["codes_per_s"] =
        benchmark::Counter(static_cast<double>(CODES), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_added_MB"] = AddedPeakMegabytes(before);
}
BENCHMARK(BM_ReadAndCheck)->Unit(benchmark::kMillisecond);

void BM_ReadCheckAndBatch(benchmark::State& state)
{
    const std::string& path = ImportFile();
    LoadedCatalogs catalogs;
    benchmem::ResetPeak();
    const double before = benchmem::StatusBytes("/proc/self/status", "VmRSS");
    int requests = 0;
    double bytes = 0;
    for (auto _ : state)
    {
        ImportData data;
        ImportError error;
        if (!ReadImportFile(ImportKind::ClientCodes, path, catalogs, data, error))
        {
            state.SkipWithError(("the file did not read: " + error.text).c_str());
            break;
        }
        requests = 0;
        bytes = 0;
        bool first = true;
        while (!data.Empty())
        {
            CAlert batch;
            WriteBatch(ImportKind::ClientCodes, data, 0, first, batch);
            const CAlert params = MakeImportParams(COMMAND_CLIENT_CODES, batch, data.Empty(), false);
            bytes += params.get_size();
            ++requests;
            first = false;
        }
    }
    state.counters["codes_per_s"] =
        benchmark::Counter(static_cast<double>(CODES), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["requests"] = requests;
    state.counters["request_MB"] = bytes / 1e6;
    state.counters["peak_added_MB"] = AddedPeakMegabytes(before);
}
BENCHMARK(BM_ReadCheckAndBatch)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return benchmain::RunThenTearDown(argc, argv,
                                      []
                                      {
                                          std::error_code ignored;
                                          std::filesystem::remove_all(Folder(), ignored);
                                      });
}
