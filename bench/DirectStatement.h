// The anchors' side of the database benchmarks: a statement run straight
// through ODBC on a connection of its own, every row it returns fetched,
// nothing of the project in between. A statement that fails throws (or
// ends the benchmark with an error), so that an anchor never times a
// failure as if it were the work.
#pragma once

#include "HestorTestDb.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace benchdirect
{
class DirectStatement
{
public:
    explicit DirectStatement(SQLHDBC connection)
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &m_statement)))
            throw std::runtime_error("no statement handle: " + hestor::testdb::DiagText(SQL_HANDLE_DBC, connection));
    }
    ~DirectStatement() { SQLFreeHandle(SQL_HANDLE_STMT, m_statement); }
    DirectStatement(const DirectStatement&) = delete;
    DirectStatement& operator=(const DirectStatement&) = delete;

    // Runs sql and fetches every row; the number of rows, 0 for a statement
    // that returns none.
    long long Run(const std::string& sql)
    {
        const SQLRETURN rc =
            SQLExecDirect(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
            Fail(sql);
        SQLSMALLINT columns = 0;
        SQLNumResultCols(m_statement, &columns);
        long long rows = 0;
        if (columns > 0)
        {
            SQLRETURN fetched = SQL_SUCCESS;
            while (SQL_SUCCEEDED(fetched = SQLFetch(m_statement)))
                ++rows;
            if (fetched != SQL_NO_DATA)
                Fail(sql);
        }
        SQLFreeStmt(m_statement, SQL_CLOSE);
        return rows;
    }

private:
    [[noreturn]] void Fail(const std::string& sql)
    {
        const std::string why = hestor::testdb::DiagText(SQL_HANDLE_STMT, m_statement);
        SQLFreeStmt(m_statement, SQL_CLOSE);
        throw std::runtime_error("direct statement failed: " + sql.substr(0, 200) + "\n" + why);
    }

    SQLHSTMT m_statement = SQL_NULL_HSTMT;
};

// The benchmark loop of one direct statement; before, when given, runs
// untimed ahead of each round. A failure ends the benchmark with its text.
inline void TimeDirect(benchmark::State& state, SQLHDBC connection, const std::string& sql,
                       const std::function<void()>& before = {})
{
    DirectStatement statement(connection);
    try
    {
        for (auto _ : state)
        {
            if (before)
            {
                state.PauseTiming();
                before();
                state.ResumeTiming();
            }
            benchmark::DoNotOptimize(statement.Run(sql));
        }
    }
    catch (const std::exception& failure)
    {
        state.SkipWithError(failure.what());
    }
}
} // namespace benchdirect
