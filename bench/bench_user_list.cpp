// The user list over TCP on 100,000 users: the first page of a two-word
// search over all columns (the filter runs), the same page again (from the
// search cache), against the filter's statement run directly over ODBC;
// and "EXCHANGE_ALL" for 1,000 users and 50 organisations against one
// INSERT ... SELECT ... WHERE NOT EXISTS run directly.
//
// Needs the throwaway database cluster of the tests:
//   scripts/pgcluster.sh start build/bench-pg && scripts/pgcluster.sh load build/bench-pg
//   HESTOR_PG_INFO=build/bench-pg/cluster.env build/bench/bench_user_list
//   scripts/pgcluster.sh stop build/bench-pg
// The program folder with hestor and the module is the build's bin/; the
// client is the tests' dispatch client.
#include "DirectStatement.h"
#include "ServerFixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

using namespace vanmoortest;

namespace
{
constexpr int kUsers = 100000;
constexpr int kExchangeUsers = 1000;
constexpr int kOrganisations = 50;

// The filter's statement of a two-word all-columns search, as the module
// runs it on PostgreSQL.
std::string SearchStatement(const std::string& first, const std::string& second)
{
    std::string sql = "SELECT U.USER_ID FROM dbo.USERS AS U JOIN dbo.PERSON as P ON U.PERSON_ID = P.PERSON_ID "
                      "JOIN dbo.ORGANIZATION as O ON P.ORG_ID = O.ORG_ID LEFT JOIN dbo.RSA_SECURID_USER_NAME as R ON "
                      "U.USER_ID = R.USER_ID LEFT JOIN dbo.USER_EXTRA_INFO as E ON U.USER_ID = E.USER_ID LEFT JOIN "
                      "dbo.USER_LOGIN_INFO as L ON U.USER_ID = L.USER_ID WHERE U.DISABLED = 'n' AND (BEHAVIOR = 0 "
                      "or BEHAVIOR IS NULL)";
    for (const std::string& term : {first, second})
    {
        const std::string like = " ILIKE '%" + term + "%' ESCAPE '\\' COLLATE dbo.cyrillic_general_cs_as ";
        sql += " AND ( P.PERSON_FIRST_NAME" + like + " OR P.PERSON_MIDDLE_NAME" + like + " OR P.PERSON_LAST_NAME" +
               like + " OR  TO_CHAR(U.BEGIN_DATE, 'DD.MM.YYYY') " + like + " OR  TO_CHAR(U.END_DATE, 'DD.MM.YYYY') " +
               like + " OR O.ORG_CODE::text" + like + " OR O.ORG_NAME" + like + " OR R.RSA_USER_NAME" + like +
               " OR E.INFO" + like + " OR L.LAST_IP" + like + " OR  TO_CHAR(L.LAST_LOGIN, 'DD.MM.YYYY') " + like + " )";
    }
    return sql;
}

class Environment : public ServerFixture
{
public:
    Environment() : ServerFixture("bench")
    {
        AddUser(10, "q");
        AddLogin(10, "main", "pw");
        // The exchange needs the right to edit clients, which a main
        // administrator holds through a role.
        database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (2001, 'clients', 0)");
        database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (2001, 1, 1), (2001, 102, 3)");
        database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (2001, 10)");
        database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, "
                      "PERSON_LAST_NAME) SELECT g, 1, 'Name' || (g % 977), 'Mid' || (g % 89), 'Family' || (g % 1013) "
                      "FROM generate_series(1000, " +
                      std::to_string(1000 + kUsers - 1) + ") AS g");
        database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) SELECT g, g, 's', 'n', 0 "
                      "FROM generate_series(1000, " +
                      std::to_string(1000 + kUsers - 1) + ") AS g");
        database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) SELECT g, g, 'Org' || g FROM "
                      "generate_series(2, " +
                      std::to_string(kOrganisations) + ") AS g");
        database.Exec("ANALYZE");
        StartServer();
        client = LoggedOn("vanmoor_dispatch_client", "main", "pw");
        if (!client)
            throw std::runtime_error("the client could not log on:\n" + Logs());
        direct = std::make_unique<hestor::testdb::Connection>(database.Database().ConnectionString());
        // Every request adds log lines: the server must never wait on a
        // full output pipe.
        KeepDrainingServer();
    }
    void TestBody() override {}

    WireReply Request(const std::string& function, const std::string& payload)
    {
        return WireRequest(*client, function, payload, ++number);
    }
    WireReply Search(const std::string& text)
    {
        return Request("GetTable", "[\"TABLENAME\" \"MIVO.USERS\"] [\"FILTER\" \"USER_REQUEST_PARAMS\"] "
                                   "[\"FILTERPARAMS\" [[\"USER_FIND_BY_FILTER\" -1 0 100 " +
                                       alerttext::Quote(text) + " 0 1]]]");
    }
    // Only the exchange's users stay enabled (the administrator and 999
    // others), so that it pairs 1,000 users with 50 organisations.
    void KeepExchangeUsers()
    {
        database.Exec("UPDATE dbo.USERS SET DISABLED = 'y' WHERE USER_ID >= " +
                      std::to_string(1000 + kExchangeUsers - 1));
    }
    void Exec(const std::string& sql) { database.Exec(sql); }

    std::unique_ptr<Child> client;
    std::unique_ptr<hestor::testdb::Connection> direct;
    int number = 1;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

void Direct(benchmark::State& state, const std::string& sql, const std::string& before = std::string())
{
    benchdirect::TimeDirect(
        state, Env().direct->Handle(), sql,
        before.empty() ? std::function<void()>() : [&before] { Env().Exec(before); });
}

// Two texts with the same words, so that every page is a new search.
void BM_FirstSearchPage(benchmark::State& state)
{
    int round = 0;
    for (auto _ : state)
    {
        const WireReply reply = Env().Search(++round % 2 == 0 ? "Name17 Family3" : "Family3 Name17");
        if (reply.errorFlag != 0)
            state.SkipWithError(reply.Text().c_str());
    }
}

void BM_RepeatedSearchPage(benchmark::State& state)
{
    Env().Search("Name17 Family3");
    for (auto _ : state)
    {
        const WireReply reply = Env().Search("Name17 Family3");
        if (reply.errorFlag != 0)
            state.SkipWithError(reply.Text().c_str());
    }
}

void BM_SearchStatementDirect(benchmark::State& state)
{
    Direct(state, SearchStatement("Name17", "Family3"));
}

void BM_ExchangeAll(benchmark::State& state)
{
    Env().KeepExchangeUsers();
    for (auto _ : state)
    {
        state.PauseTiming();
        Env().Exec("DELETE FROM dbo.CLIENTS_OF");
        state.ResumeTiming();
        const WireReply reply = Env().Request("CommandOnTable", "[\"TABLENAME\" \"CLIENTS_OF\"] "
                                                                "[\"COMMAND\" \"EXCHANGE_ALL\"]");
        if (reply.errorFlag != 0)
            state.SkipWithError(reply.Text().c_str());
    }
}

void BM_ExchangeAllDirect(benchmark::State& state)
{
    Env().KeepExchangeUsers();
    Direct(state,
           "INSERT INTO dbo.CLIENTS_OF (CLIENT, TRADER_ORG) SELECT U.USER_ID, O.ORG_ID FROM dbo.USERS AS U CROSS JOIN "
           "dbo.ORGANIZATION AS O WHERE U.DISABLED = 'n' AND NOT EXISTS (SELECT 1 FROM dbo.CLIENTS_OF AS C WHERE "
           "C.CLIENT = U.USER_ID AND C.TRADER_ORG = O.ORG_ID)",
           "DELETE FROM dbo.CLIENTS_OF");
}

BENCHMARK(BM_FirstSearchPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatedSearchPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchStatementDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExchangeAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExchangeAllDirect)->Unit(benchmark::kMillisecond);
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
