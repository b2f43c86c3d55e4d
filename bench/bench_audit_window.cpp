// The audit log window of the client plug-in without a server: a count of
// 5,000,000 events (the rows made) and three random pages of at most 10,000
// rows read from scripted replies, with the resident memory the window
// holds; and the XML export of 1,000,000 scripted events with 1 KB blobs in
// pages of 100,000, with its throughput and the peak memory beside one page,
// and beside it the same bytes written with a plain buffered write.
#include "ProcMemory.h"

#include "CatalogLog.h"
#include "PluginAuditor.h"
#include "WorkTask.h"
#include "XmlIo.h"

#include "velcore/plugin/PluginModule.h"
#include "velcore/plugin/PluginTables.h"
#include "velcore/requests/DomainRequestInfo.h"

#include "Domain/AlertVisitors.h"
#include "Domain/AuditCommands.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <unistd.h>

namespace
{
class BenchAuditor : public Maudit::CPluginAuditor
{
public:
    BenchAuditor() : CPluginAuditor(Maudit::AuditorModule()) {}
    void Start()
    {
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program{};
        program.CLIENT_GetNewMenuID = []
        {
            static int next = 41000;
            return next++;
        };
        _MODULE module;
        Init(&out, &program, &module, nullptr, true);
        OnConnect();
    }
};

// The window's reads go nowhere; the bench answers them itself.
class ScriptedLog : public Maudit::CCatalogLog
{
public:
    using CCatalogLog::CCatalogLog;
    int lastFirst = 0;
    int lastLast = 0;

protected:
    int SendLogRead(const char* filterName) override
    {
        lastFirst = m_filter.MinRow;
        lastLast = m_filter.MaxRow;
        (void)filterName;
        return ++m_next;
    }

private:
    int m_next = 0;
};

void BM_LogWindowCountAndPages(benchmark::State& state)
{
    const int total = static_cast<int>(state.range(0));
    BenchAuditor plugin;
    plugin.Start();
    std::mt19937 random(7);
    long heldBytes = 0;
    for (auto _ : state)
    {
        const long before = benchmem::ResidentBytes();
        auto log = std::make_unique<ScriptedLog>(plugin.Info());
        log->ApplyLogFilter(Maudit::CInfoAuditLogFilter(), true);
        CDomainRequestInfo request(Maudit::CATALOG_LOG, "MIVO", "GetTable", Maudit::CInfoAuditLogShort::TABLE_NAME,
                                   static_cast<const ICatalog*>(log.get()));
        request.SetRequestID(log->PendingCount());
        CAlert count;
        count << total;
        CAlert countRows(count.get_data(), count.get_size());
        log->OnCountReply(&request, countRows);
        for (int page = 0; page < 3; ++page)
        {
            const int row = std::uniform_int_distribution<int>(1, total)(random);
            log->GetCellData(log->RowAt(row), Maudit::CCatalogLog::COLUMN_MESSAGE, nullptr, 0);
            CAlert written;
            int records = 0;
            for (int number = log->lastFirst; number <= log->lastLast; ++number, ++records)
            {
                Maudit::CInfoAuditLogShort event;
                event.ID = number;
                event.RowNum = number;
                event.ActionDetails = "event";
                written << AlertOf(event);
            }
            CAlert rows(written.get_data(), written.get_size());
            log->OnGetTableReply(&request, rows, records);
        }
        heldBytes = benchmem::ResidentBytes() - before;
        state.PauseTiming();
        log.reset();
        state.ResumeTiming();
    }
    state.counters["held_MB"] = static_cast<double>(heldBytes) / (1 << 20);
}
BENCHMARK(BM_LogWindowCountAndPages)->Arg(5000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Answers each export page with the page's events, 1 KB of blob each. The
// reply is made with the clock stopped: the server makes it in a process of
// its own while the client waits (bench_audit_log measures that side).
Maudit::LogTransport ScriptedExport(int total, benchmark::State& state)
{
    return [total, &state](const CAlert& sent, int, CAlert& reply)
    {
        state.PauseTiming();
        CAlert request(sent.get_data(), sent.get_size());
        std::string target;
        std::string function;
        int number = 0;
        CAlert commandAlert;
        request >> target >> function >> number >> commandAlert;
        // Each image is let go once the next holds it, as a server would,
        // so that the peak is mostly the client's.
        CAlert body;
        {
            Maudit::CInfoAuditLogCommandExportToXml command;
            CFromAlertDomainVisitor reader(&commandAlert);
            command.Accept(&reader);
            auto* page = new std::vector<Maudit::CInfoAuditLog>;
            for (int row = command.MinRow; row <= std::min(command.MaxRow, total); ++row)
            {
                Maudit::CInfoAuditLog event;
                event.ID = row;
                event.RowNum = row;
                event.ActionID = 1;
                event.Action = "SRV_USER_BO_LOGON";
                event.ActionDetails = "log-on";
                event.Parameters[0] = "p";
                event.Blob.assign(1024, 'x');
                page->push_back(std::move(event));
            }
            command.setResult(page);
            CAlert commandReply = AlertOf(command);
            command.setResult(nullptr);
            body << std::string(Maudit::CInfoAuditLogShort::TABLE_NAME) << 0 << std::string() << std::string() << -1
                 << -1 << commandReply;
        }
        CAlert whole;
        whole << target << function << number << 0 << body;
        body.clear();
        reply = CAlert(whole.get_data(), whole.get_size());
        state.ResumeTiming();
        return true;
    };
}

// The definitions the export benchmarks name their events with.
Maudit::ActionDefs ExportDefinitions()
{
    Maudit::ActionDefs definitions;
    definitions[1].Description = "Log-on";
    definitions[1].ParameterNames[0] = "Address";
    definitions[1].BlobName = "Data";
    return definitions;
}

// Forgets the peak resident memory so far, so that each benchmark reports
// its own peak.
void ResetPeakMemory()
{
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w"))
    {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

std::string ExportFileName(const char* kind)
{
    return (std::filesystem::temp_directory_path() /
            ("bench_audit_" + std::string(kind) + "_" + std::to_string(getpid()) + ".xml"))
        .string();
}

// The anchor: the bytes of the export's events, CR LF line ends included,
// written with a plain buffered write of one event's text per event.
void BM_LogExportAnchor(benchmark::State& state)
{
    const int total = static_cast<int>(state.range(0));
    const std::string file = ExportFileName("anchor");
    struct TextStream : Library::XmlIo::COutputStream
    {
        std::string text;
        std::size_t Write(const char* data, std::size_t length) override
        {
            for (std::size_t i = 0; i < length; ++i)
            {
                if (data[i] == '\n')
                    text += '\r';
                text += data[i];
            }
            return length;
        }
    } one;
    {
        Library::XmlIo::CWriter writer(one);
        Maudit::CInfoAuditLog event;
        event.ID = 500000;
        event.RowNum = 500000;
        event.ActionID = 1;
        event.Action = "SRV_USER_BO_LOGON";
        event.ActionDetails = "log-on";
        event.Parameters[0] = "p";
        event.Blob.assign(1024, 'x');
        writer.StartElement("Audit");
        one.text.clear();
        Maudit::WriteEventElement(writer, event, ExportDefinitions());
    }
    std::uintmax_t bytes = 0;
    ResetPeakMemory();
    for (auto _ : state)
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr)
        {
            state.SkipWithError("cannot open the anchor's file");
            break;
        }
        for (int number = 0; number < total; ++number)
            std::fwrite(one.text.data(), 1, one.text.size(), out);
        std::fclose(out);
        bytes = std::filesystem::file_size(file);
    }
    std::filesystem::remove(file);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["peak_MB"] = benchmem::StatusBytes("/proc/self/status", "VmHWM") / (1 << 20);
}
BENCHMARK(BM_LogExportAnchor)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LogExport(benchmark::State& state)
{
    const int total = static_cast<int>(state.range(0));
    BenchAuditor plugin;
    plugin.Start();
    const std::string file = ExportFileName("export");
    const Maudit::ActionDefs definitions = ExportDefinitions();
    std::uintmax_t bytes = 0;
    ResetPeakMemory();
    for (auto _ : state)
    {
        Maudit::WorkTask task;
        Maudit::ExportArgs args;
        args.info = plugin.Info();
        args.fileName = file;
        args.rows = total;
        args.definitions = definitions;
        args.send = ScriptedExport(total, state);
        Maudit::ExportLogToXml(task, args);
        if (task.GetStatus() != 1)
            state.SkipWithError(task.GetMessage().c_str());
        bytes = std::filesystem::file_size(file);
    }
    std::filesystem::remove(file);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["peak_MB"] = benchmem::StatusBytes("/proc/self/status", "VmHWM") / (1 << 20);
}
BENCHMARK(BM_LogExport)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

BENCHMARK_MAIN();
