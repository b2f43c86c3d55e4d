// A user's client codes replaced over TCP ("USER_SC" through hestor and the
// main database module: client connection library, framing, encryption,
// the difference against the stored codes and the batched procedure
// calls), on 20 classes of 5,000 codes each: the request that adds them
// all against one INSERT ... SELECT of the same rows, and the request that
// changes nothing against one SELECT of them, both made directly over ODBC
// on the same machine.
//
// Needs the throwaway database cluster of the tests:
//   scripts/pgcluster.sh start build/bench-pg && scripts/pgcluster.sh load build/bench-pg
//   HESTOR_PG_INFO=build/bench-pg/cluster.env build/bench/bench_client_codes
//   scripts/pgcluster.sh stop build/bench-pg
// The program folder with hestor and the modules is the build's bin/; the
// client is the tests' dispatch client.
#include "DirectStatement.h"
#include "ServerFixture.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vanmoortest;

namespace
{
constexpr int kClasses = 20;
constexpr int kCodesPerClass = 5000;
constexpr int kUser = 410;

// The codes of one class: "K<class>-<n>", 5,000 of them.
std::vector<std::string> Codes(int classId)
{
    std::vector<std::string> codes;
    for (int n = 0; n < kCodesPerClass; ++n)
    {
        char code[16];
        std::snprintf(code, sizeof code, "K%02d-%04d", classId, n);
        codes.push_back(code);
    }
    return codes;
}

// The rows of the direct statements: the same codes as Codes.
constexpr char kRows[] = "SELECT 410, c, 'K' || lpad(c::text, 2, '0') || '-' || lpad(n::text, 4, '0') FROM "
                         "generate_series(1, 20) AS c, generate_series(0, 4999) AS n";

// hestor with the main module and one main administrator logged on.
class Environment : public ServerFixture
{
public:
    Environment() : ServerFixture("bench")
    {
        AddUser(401, "q");
        AddLogin(401, "main", "pw");
        AddUser(kUser, "");
        database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3001, 'Editors', 0)");
        database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3001, 1, 1), (3001, 101, 3)");
        database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3001, 401)");
        StartServer();
        client = LoggedOn("vanmoor_dispatch_client", "main", "pw");
        if (!client)
            throw std::runtime_error("the client could not log on:\n" + Logs());
        // A request of 100,000 codes may take longer than the tests' bound
        // of one wait; here the client and the fixture wait ten minutes.
        client->SetLineWait(std::chrono::minutes(10));
        if (client->Ask("wait 600000", "wait ") != "wait 600000")
            throw std::runtime_error("the client took no longer wait");
        direct = std::make_unique<hestor::testdb::Connection>(database.Database().ConnectionString());

        CAlert user;
        user << std::string("USER_ID") << kUser;
        CAlert key;
        key << user;
        CAlert rows;
        for (int classId = 1; classId <= kClasses; ++classId)
        {
            CAlert entry;
            entry << classId;
            AppendList(entry, Codes(classId));
            rows << entry;
        }
        request << TextPair("TABLENAME", "USER_SC") << Pair("KEYROW", key) << Pair("NEWROW", rows);
        KeepDrainingServer();
    }
    void TestBody() override {}

    void Replace(benchmark::State& state)
    {
        const WireReply reply = WireRequest(*client, "ReplaceTable", request, ++number);
        if (reply.errorFlag != 0)
            state.SkipWithError(reply.Text().substr(0, 300).c_str());
    }

    void Empty() { database.Exec("DELETE FROM dbo.USER_SECC_CLIENT WHERE USER_ID = 410"); }

    std::unique_ptr<Child> client;
    std::unique_ptr<hestor::testdb::Connection> direct;
    CAlert request;
    int number = 1;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

void BM_AddAllOverTcp(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        Env().Empty();
        state.ResumeTiming();
        Env().Replace(state);
    }
}

void BM_InsertSelectDirect(benchmark::State& state)
{
    benchdirect::TimeDirect(state, Env().direct->Handle(),
                            std::string("INSERT INTO dbo.USER_SECC_CLIENT (USER_ID, SECURITY_CLASS_ID, CLIENT_CODE) ") +
                                kRows,
                            [] { Env().Empty(); });
}

void BM_UnchangedOverTcp(benchmark::State& state)
{
    Env().Replace(state);
    for (auto _ : state)
        Env().Replace(state);
}

void BM_SelectDirect(benchmark::State& state)
{
    Env().Replace(state);
    benchdirect::TimeDirect(state, Env().direct->Handle(),
                            "SELECT SECURITY_CLASS_ID, CLIENT_CODE FROM dbo.USER_SECC_CLIENT WHERE USER_ID = 410");
}

BENCHMARK(BM_AddAllOverTcp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertSelectDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnchangedOverTcp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectDirect)->Unit(benchmark::kMillisecond);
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
