// The transactions report's text output from a received XML part of about
// 200 MB, as the report writes it when its last piece came: the part file
// read back (ReadTransDocument) and one line per data block written to the
// text file (WriteTransText).
//
// The part is generated before the timing: 500 users with 80 transactions
// each, every transaction with a two-line text, a reply and two data blocks
// of twelve fields, so that the blocks and fields dominate the file as they
// do in the server's report. Reported beside the time: the part's size, the
// lines written, MB of XML per second and the peak resident memory the run
// added over what the process held before it (VmHWM after the peak was
// reset), the figure that says whether a part of that size fits in memory.
//
// The files go to a fresh folder under $TMPDIR (else /tmp) and are removed
// at the end.
#include "ProcMemory.h"
#include "reports/ReportTrans.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
constexpr int USERS = 500;
constexpr int TRANSACTIONS_PER_USER = 80;
constexpr int BLOCKS_PER_TRANSACTION = 2;
constexpr int FIELDS_PER_BLOCK = 12;
constexpr long LINES = static_cast<long>(USERS) * TRANSACTIONS_PER_USER * BLOCKS_PER_TRANSACTION;

std::filesystem::path Folder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::filesystem::path folder = std::filesystem::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") /
                                   ("bench-trans-text-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// Writes the part file; false when it cannot be written.
bool WritePart(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::fputs("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<ROOT_TRANS><Params/><Data>\n", file);
    int transId = 100000;
    for (int user = 1; user <= USERS; ++user)
    {
        std::fprintf(file,
                     "<UserInfo UID=\"%d\" Name1=\"Ivan%d\" Name2=\"Petrovich\" Name3=\"Sidorov%d\" OrgCode=\"%d\" "
                     "OrgName=\"Broker %d\">\n",
                     user, user, user, user % 50, user % 50);
        for (int t = 0; t < TRANSACTIONS_PER_USER; ++t, ++transId)
        {
            std::fprintf(file,
                         "<Trans TransNum=\"%d\" UID=\"%d\" TransID=\"%d\" SessionID=\"%d\" TradeDate=\"20261228\" "
                         "Status=\"3\" MivoTime=\"10:%02d:%02d\" ReplyTime=\"10:%02d:%02d\" OrderNum=\"%d\" "
                         "ClientCode=\"C%05d\">\n"
                         "<TextData>ACTION=NEW_ORDER;CLASSCODE=TQBR;SECCODE=SBER;OPERATION=B;QUANTITY=%d\n"
                         "PRICE=%d.50;ACCOUNT=L01-00000F00;CLIENT_CODE=C%05d</TextData>\n"
                         "<Reply>Order %d registered</Reply>\n",
                         t + 1, user, transId, user * 7, t / 60 % 60, t % 60, t / 60 % 60, (t + 1) % 60, transId * 3,
                         user, t % 1000 + 1, 200 + t % 100, user, transId * 3);
            for (int b = 0; b < BLOCKS_PER_TRANSACTION; ++b)
            {
                std::fprintf(file,
                             "<TransData ClassID=\"%d\" ClassCode=\"%s\" Description=\"%s\" FieldsNum=\"%d\" "
                             "Flags=\"0\">\n",
                             b + 1, b == 0 ? "TQBR" : "SPBFUT", b == 0 ? "Shares" : "Futures", FIELDS_PER_BLOCK);
                for (int f = 1; f <= FIELDS_PER_BLOCK; ++f)
                    std::fprintf(file,
                                 "<Field Number=\"%d\" Name=\"FIELD%d\" Description=\"Field number %d\" "
                                 "Size=\"16\" Type=\"1\" Flags=\"0\" DefValue=\"\" EnumCount=\"0\" EnumValues=\"\" "
                                 "Value=\"%d\" ValueEncoded=\"%d\" PreparedValue=\"%d\"/>\n",
                                 f, f, f, transId + f, transId + f, transId + f);
                std::fputs("</TransData>\n", file);
            }
            std::fputs("</Trans>\n", file);
        }
        std::fputs("</UserInfo>\n", file);
    }
    std::fputs("</Data></ROOT_TRANS>\n", file);
    return std::fclose(file) == 0;
}

long CountLines(const std::string& path)
{
    long lines = 0;
    if (std::FILE* file = std::fopen(path.c_str(), "rb"))
    {
        char buffer[65536];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            for (std::size_t i = 0; i < got; ++i)
                lines += buffer[i] == '\n' ? 1 : 0;
        std::fclose(file);
    }
    return lines;
}

void BM_TransTextFromXmlPart(benchmark::State& state)
{
    const std::filesystem::path folder = Folder();
    const std::string part = (folder / "Report_MIVO_TRANS1.xml").string();
    const std::string text = (folder / "transactions.txt").string();
    if (!WritePart(part))
    {
        state.SkipWithError("the part file cannot be written");
        std::filesystem::remove_all(folder);
        return;
    }
    const double partBytes = static_cast<double>(std::filesystem::file_size(part));
    double peak = 0;
    long lines = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::filesystem::remove(text);
        const long before = benchmem::ResidentBytes();
        benchmem::ResetPeak();
        state.ResumeTiming();

        bool done = false;
        {
            korrin::reports::TransDocument document;
            done =
                korrin::reports::ReadTransDocument(part, document) && korrin::reports::WriteTransText(text, document);
        }

        state.PauseTiming();
        if (!done)
        {
            state.SkipWithError("the part was not read or the text not written");
            break;
        }
        peak = std::max(peak, benchmem::StatusBytes("/proc/self/status", "VmHWM") - static_cast<double>(before));
        lines = CountLines(text);
        state.ResumeTiming();
    }
    if (lines != LINES && state.iterations() > 0)
        state.SkipWithError(("wrote " + std::to_string(lines) + " lines, not " + std::to_string(LINES)).c_str());
    state.counters["part_MB"] = partBytes / (1024.0 * 1024.0);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["xml_MB_per_s"] = benchmark::Counter(
        partBytes / (1024.0 * 1024.0) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_added_MB"] = peak / (1024.0 * 1024.0);
    std::filesystem::remove_all(folder);
}
} // namespace

BENCHMARK(BM_TransTextFromXmlPart)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
