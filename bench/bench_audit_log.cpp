// The audit log over TCP on 1,000,000 events: the count and a page of 100
// rows for one day and ten actions, through hestor and the audit module
// (client connection library, framing, encryption, the module's bound
// statement), against the same database call made directly over ODBC on
// the same machine; and an export of about 75 MB, with the server's peak
// memory (VmHWM) against the export's size.
//
// Needs the throwaway database cluster of the tests:
//   scripts/pgcluster.sh start build/bench-pg && scripts/pgcluster.sh load build/bench-pg
//   HESTOR_PG_INFO=build/bench-pg/cluster.env build/bench/bench_audit_log
//   scripts/pgcluster.sh stop build/bench-pg
// The program folder with hestor and the modules is the build's bin/; the
// client is the tests' dispatch client.
#include "DirectStatement.h"
#include "ProcMemory.h"
#include "ServerFixture.h"

#include "Domain/AlertVisitors.h"
#include "Domain/AuditCommands.h"
#include "Domain/CInfoAuditLogFilter.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace vanmoortest;

namespace
{
constexpr int kExportRows = 75;
constexpr int kExportBlob = 1000000;

CAlert TableRequest(const std::string& filter, const CAlert& params)
{
    CAlert name;
    CAlert filterName;
    CAlert filterParams;
    name << std::string("TABLENAME") << std::string("AUDIT:AUDIT_LOG_SHORT");
    filterName << std::string("FILTER") << filter;
    filterParams << std::string("FILTERPARAMS") << params;
    CAlert payload;
    payload << name << filterName << filterParams;
    return payload;
}

// One day of the seeded month and ten of its twenty actions.
Maudit::CInfoAuditLogFilter OneDay()
{
    Maudit::CInfoAuditLogFilter filter(Maudit::English);
    SYSTEMTIME from = {2024, 3, 0, 15, 0, 0, 0, 0};
    SYSTEMTIME to = {2024, 3, 0, 15, 23, 59, 59, 0};
    filter.BeginTime = from;
    filter.EndTime = to;
    filter.Actions = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11};
    filter.MinRow = 1;
    filter.MaxRow = 100;
    return filter;
}

// The same filter as the module's call texts take it.
std::string DirectArguments()
{
    std::string text = "1033, '2024-03-15T00:00:00', '2024-03-15T23:59:59', '1,2,3,4,5,6,7,8,10,11', NULL, NULL, "
                       "NULL, NULL";
    for (int i = 0; i < 20; ++i)
        text += ", NULL";
    return text;
}

// hestor with the main and the audit module on a database of 1,000,000
// events, and one client logged on with the log's right.
class Environment : public ServerFixture
{
public:
    Environment() : ServerFixture("bench")
    {
        AddUser(401, "q");
        AddLogin(401, "auditor", "pw-audit");
        database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3001, 'Auditors', 0)");
        database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3001, 7, 1)");
        database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3001, 401)");
        // Twenty actions over March 2024, the seeded ones and ten more.
        database.Exec("INSERT INTO audit.AUDIT_LOG (action_time, action, user_uid, action_parameter0, "
                      "action_parameter1, action_details) "
                      "SELECT timestamp '2024-03-01' + (i * interval '2592 milliseconds'), "
                      "(ARRAY['SRV_USER_BO_LOGON','SRV_USER_BO_LOGOUT','SRV_USER_BO_DEALLIB_OPEN',"
                      "'SRV_USER_BO_DEALLIB_CHANGE','SRV_USER_BO_DEALLIB_PACKET_CHANGE','SRV_USER_2AUTH',"
                      "'SRV_USER_LOGON','SRV_USER_LOGOUT','DB_INSERT','DB_UPDATE','DB_DELETE','DB_NEW_ADMIN',"
                      "'DB_REVOKE_ADMIN','BENCH_A','BENCH_B','BENCH_C','BENCH_D','BENCH_E','BENCH_F','BENCH_G'])"
                      "[1 + i % 20], i % 1000, '10.0.' || (i % 250) || '.1', 'value ' || i, "
                      "'details of event ' || i FROM generate_series(1, 1000000) AS i");
        // The export: about 75 MB of library texts on a day of their own.
        database.Exec("INSERT INTO audit.AUDIT_LOG (action_time, action, action_parameter0, blob) "
                      "SELECT timestamp '2024-04-02' + i * interval '1 second', 'SRV_USER_BO_DEALLIB_OPEN', 'x', "
                      "convert_to(repeat('l', " +
                      std::to_string(kExportBlob) +
                      "), 'UTF8') "
                      "FROM generate_series(1, " +
                      std::to_string(kExportRows) + ") AS i");
        database.Exec("ANALYZE audit.AUDIT_LOG");
        ServerSettings options;
        options.modules = {"libostrel.so"};
        StartServer(options);
        client = LoggedOn("vanmoor_dispatch_client", "auditor", "pw-audit");
        if (!client)
            throw std::runtime_error("the client could not log on:\n" + Logs());
        // The server takes connections before it has bound the audit module.
        while (Audit("CheckBase", CAlert()).errorFlag != 0)
            if (!server->Alive())
                throw std::runtime_error("the server ended:\n" + Logs());
        direct = std::make_unique<hestor::testdb::Connection>(database.Database().ConnectionString());
    }
    void TestBody() override {}

    WireReply Audit(const std::string& function, const CAlert& payload, const std::string& saveTo = std::string())
    {
        return WireRequest(*client, "MIVO_AUDIT", function, ++number, payload, saveTo);
    }

    // The peak resident memory of the server process, in bytes.
    long ServerPeak() const
    {
        const std::string exe = program.Path() + "/hestor";
        for (const auto& entry : std::filesystem::directory_iterator("/proc"))
        {
            std::error_code ec;
            if (std::filesystem::read_symlink(entry.path() / "exe", ec).string() != exe)
                continue;
            return static_cast<long>(benchmem::StatusBytes((entry.path() / "status").string(), "VmHWM"));
        }
        return -1;
    }

    std::string Scratch(const std::string& name) const { return folder.File(name); }

    std::unique_ptr<Child> client;
    std::unique_ptr<hestor::testdb::Connection> direct;
    int number = 1;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

void DirectQuery(benchmark::State& state, const std::string& sql)
{
    benchdirect::TimeDirect(state, Env().direct->Handle(), sql);
}

void BM_CountOverTcp(benchmark::State& state)
{
    const CAlert request = TableRequest(Maudit::CInfoAuditLogFilter::GET_LOG_COUNT_FILTER, AlertOf(OneDay()));
    for (auto _ : state)
    {
        const WireReply reply = Env().Audit("GetTable", request);
        if (reply.errorFlag != 0)
            state.SkipWithError(reply.Text().c_str());
    }
}

void BM_CountDirect(benchmark::State& state)
{
    DirectQuery(state, "SELECT rows_count FROM audit.AUDIT_SELECT_LOG_COUNT_PROC(" + DirectArguments() + ")");
}

void BM_PageOverTcp(benchmark::State& state)
{
    const CAlert request = TableRequest(Maudit::CInfoAuditLogFilter::GET_LOG_PAGE_FILTER, AlertOf(OneDay()));
    for (auto _ : state)
    {
        const WireReply reply = Env().Audit("GetTable", request);
        if (reply.errorFlag != 0)
            state.SkipWithError(reply.Text().c_str());
    }
}

void BM_PageDirect(benchmark::State& state)
{
    DirectQuery(state, "SELECT * FROM audit.AUDIT_SELECT_LOG_PROC(1, 100, " + DirectArguments() + ")");
}

void BM_Export75MB(benchmark::State& state)
{
    Maudit::CInfoAuditLogFilter filter(Maudit::English);
    SYSTEMTIME from = {2024, 4, 0, 2, 0, 0, 0, 0};
    SYSTEMTIME to = {2024, 4, 0, 2, 23, 59, 59, 0};
    filter.BeginTime = from;
    filter.EndTime = to;
    filter.Actions = {3};
    Maudit::CInfoAuditLogCommandExportToXml command("bench.xml", &filter, -1);
    const CAlert request = AlertOf(command);
    const double exportBytes = static_cast<double>(kExportRows) * kExportBlob;
    for (auto _ : state)
    {
        const WireReply reply = Env().Audit("CommandOnTable", request, Env().Scratch("export.reply"));
        if (reply.errorFlag != 0)
            state.SkipWithError(reply.Text().substr(0, 300).c_str());
    }
    state.counters["server_peak_MB"] = static_cast<double>(Env().ServerPeak()) / 1e6;
    state.counters["peak_to_export"] = static_cast<double>(Env().ServerPeak()) / exportBytes;
}

BENCHMARK(BM_CountOverTcp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageOverTcp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export75MB)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The database and the server are made before anything is measured.
    Env();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
