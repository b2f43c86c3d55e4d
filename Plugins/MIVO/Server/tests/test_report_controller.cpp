// The registry of running report statements: keys, registration, the end
// of a report through it, and the cancellation of real statements on
// PostgreSQL when their user disconnects.
#include "ReportController.h"
#include "TMIVODB.h"
#include "VanmoorTestEnv.h"

#include "Command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using namespace vanmoortest;

namespace
{
constexpr int kPort = 7001;

// Every test starts and ends with an empty registry. The handle slots the
// tests register outlive their registrations, and hold no statement.
class ReportRegistry : public ::testing::Test
{
protected:
    ReportRegistry() { Clear(); }
    ~ReportRegistry() override { Clear(); }

    static void Clear()
    {
        for (int user : {1, 2, 4, 5, 6, 7})
        {
            ReportController::OnUserDisconnect(user, kPort);
            ReportController::OnUserDisconnect(user, kPort + 1);
        }
    }

    void* slot = nullptr;
    void* first = nullptr;
    void* second = nullptr;
};

TEST_F(ReportRegistry, KeysOrderByUserPortThenName)
{
    const ReportController numbered(7, kPort, "TRANS", 12);
    EXPECT_EQ(numbered.GetUserId(), 7);
    EXPECT_EQ(numbered.GetReportName(), "TRANS12");
    EXPECT_EQ(ReportController(1, kPort, "TRANS", 3).GetReportName(), "TRANS3");

    const std::vector<ReportKey> ordered = {{1, 7001, "A"}, {1, 7001, "AB"}, {1, 7001, "B"},
                                            {1, 7002, ""},  {2, 7001, ""},   {2, 7001, "A"}};
    for (std::size_t i = 0; i < ordered.size(); ++i)
        for (std::size_t j = 0; j < ordered.size(); ++j)
            EXPECT_EQ(ordered[i] < ordered[j], i < j) << i << " " << j;
}

TEST_F(ReportRegistry, OneEntryPerKeyUntilRemoved)
{
    ReportController export1(5, kPort, "EXPORT");
    EXPECT_FALSE(export1.CheckContinueReport());
    EXPECT_TRUE(export1.AddToReports(first));
    EXPECT_FALSE(ReportController(5, kPort, "EXPORT").AddToReports(second));
    EXPECT_TRUE(ReportController(5, kPort, "EXPORT").CheckContinueReport());
    // Another name or another user is another key.
    EXPECT_TRUE(ReportController(5, kPort, "EXPORT2").AddToReports(second));
    EXPECT_TRUE(ReportController(6, kPort, "EXPORT").AddToReports(second));
    EXPECT_EQ(ReportController::Count(), 3u);

    ReportController(5, kPort, "EXPORT").RemoveFromReports();
    EXPECT_FALSE(export1.CheckContinueReport());
    // Nothing registered: removing and cancelling do nothing.
    export1.RemoveFromReports();
    export1.CancelCommand();
    EXPECT_EQ(ReportController::Count(), 2u);
}

TEST_F(ReportRegistry, OnExitRepliesAndEndsTheEntryUnlessRefused)
{
    TempFolder folder;
    EventsLog log(folder);
    const struct
    {
        ReportController::ReportsStatus status;
        const char* text;
        bool staysRegistered;
        bool logsStop;
    } cases[] = {
        {ReportController::STOP_SERVED, "", false, false},
        {ReportController::STOPPED, "", false, true},
        {ReportController::REFUSED, "busy", true, false},
        {ReportController::QUERY_FAILED, "ODBC says no", false, false},
    };
    for (const auto& c : cases)
    {
        const std::string name = "REPORT" + std::to_string(static_cast<int>(c.status));
        ASSERT_TRUE(ReportController(7, kPort, name).AddToReports(slot));
        CAlert reply = alerttext::Parse("\"left over\" 5");
        ReportController(7, kPort, name).OnExit(reply, c.status, c.text);
        EXPECT_EQ(alerttext::Format(reply), "1: text \"" + name + "\"\n2: int 1\n3: alert [2]\n  1: int " +
                                                std::to_string(static_cast<int>(c.status)) + "\n  2: text \"" + c.text +
                                                "\"\n")
            << name;
        EXPECT_EQ(ReportController(7, kPort, name).CheckContinueReport(), c.staysRegistered) << name;
        const std::string text = log.Read();
        EXPECT_EQ(text.find("Report " + name + " is stopped, user 7") != std::string::npos, c.logsStop) << name << "\n"
                                                                                                        << text;
    }
    // A stop request while nothing runs is served all the same.
    CAlert reply;
    ReportController(7, kPort, "NOTHING").OnExit(reply, ReportController::STOP_SERVED, "");
    EXPECT_EQ(alerttext::Format(reply), "1: text \"NOTHING\"\n2: int 1\n3: alert [2]\n  1: int 1\n  2: text \"\"\n");
}

TEST_F(ReportRegistry, DisconnectForgetsEveryEntryOfTheUserOnly)
{
    for (const char* name : {"A", "B", "TRANS2"})
        ASSERT_TRUE(ReportController(5, kPort, name).AddToReports(slot));
    ASSERT_TRUE(ReportController(6, kPort, "A").AddToReports(slot));
    ASSERT_TRUE(ReportController(4, kPort, "Z").AddToReports(slot));
    ReportController::OnUserDisconnect(5, kPort);
    for (const char* name : {"A", "B", "TRANS2"})
        EXPECT_FALSE(ReportController(5, kPort, name).CheckContinueReport()) << name;
    EXPECT_TRUE(ReportController(6, kPort, "A").CheckContinueReport());
    EXPECT_TRUE(ReportController(4, kPort, "Z").CheckContinueReport());
    ReportController::OnUserDisconnect(4, kPort);
    EXPECT_EQ(ReportController::Count(), 1u);
}

TEST_F(ReportRegistry, GuardsOfOneKeyStackAndEachRemovesItsOwn)
{
    {
        ReportStatementWrapper guard(5, kPort, "TRANS", 2, first);
        EXPECT_TRUE(guard.IsRegistered());
        EXPECT_TRUE(ReportController(5, kPort, "TRANS2").CheckContinueReport());
        {
            // Two requests of one user run the same report: both
            // statements stay cancellable.
            ReportStatementWrapper same(5, kPort, "TRANS", 2, second);
            EXPECT_TRUE(same.IsRegistered());
            EXPECT_EQ(ReportController::Count(), 2u);
        }
        EXPECT_TRUE(guard.IsRegistered());
        EXPECT_EQ(ReportController::Count(), 1u);
    }
    EXPECT_FALSE(ReportController(5, kPort, "TRANS2").CheckContinueReport());

    // A disconnection takes every stacked entry of the user on that port;
    // the guards' ends then find nothing of theirs.
    {
        ReportStatementWrapper one(5, kPort, "GetTrans", first);
        ReportStatementWrapper two(5, kPort, "GetTrans", second);
        ReportStatementWrapper otherPort(5, kPort + 1, "GetTrans", first);
        ReportController::OnUserDisconnect(5, kPort);
        EXPECT_FALSE(one.IsRegistered());
        EXPECT_FALSE(two.IsRegistered());
        EXPECT_TRUE(otherPort.IsRegistered());
        ReportStatementWrapper later(5, kPort, "GetTrans", second);
        EXPECT_TRUE(later.IsRegistered());
    }
    EXPECT_EQ(ReportController::Count(), 0u);

    // An export registers alone: not beside a running statement of its key.
    ReportStatementWrapper running(5, kPort, "EXPORT_CLIENT_CODES", first);
    EXPECT_FALSE(ReportController(5, kPort, "EXPORT_CLIENT_CODES").AddToReports(second));
    EXPECT_TRUE(ReportController(5, kPort + 1, "EXPORT_CLIENT_CODES").AddToReports(second));
    ReportController(5, kPort + 1, "EXPORT_CLIENT_CODES").RemoveFromReports();
}

// Real statements on a module object of this process.
class ReportCancellation : public ReportRegistry
{
protected:
    ReportCancellation() : database(folder), log(folder)
    {
        vanmoorINITIALIZE record(database.WriteInstance("instance.ini"), folder.Write("hestor.ini", "[General]\n"));
        started = db.Initialize(record, 7001) && db.CheckConnection(5, login, true);
    }

    // Runs the statement on another thread, registered under the key
    // first; answers "cancelled", "failed" or "done" as the report would
    // tell its end.
    std::future<std::string> Run(const std::string& sql, int user, const std::string& name)
    {
        return std::async(std::launch::async,
                          [this, sql, user, name]
                          {
                              // A report's statements run on database sessions of their own.
                              std::shared_ptr<IConnector::Connection> session = db.GetConnector()->OpenSession(login);
                              CCommandDynamic command(db.GetConnector());
                              ReportController report(user, kPort, name);
                              if (!report.AddToReports(command))
                                  return std::string("refused");
                              const SQLRETURN rc = command.Open(*session, sql);
                              std::string outcome = "done";
                              if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
                                  outcome = ReportController::WasCancelled(command) ? "cancelled" : "failed";
                              report.RemoveFromReports();
                              return outcome;
                          });
    }

    // Waits (bounded) until the database runs the statement.
    bool WaitRunning(const std::string& sql)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline)
        {
            // The driver may run the statement inside a cursor of its own.
            if (database.Query("SELECT count(*) FROM pg_stat_activity WHERE state = 'active' AND query LIKE '%" + sql +
                               "%' AND pid <> pg_backend_pid()") == "1")
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    TempFolder folder;
    ModuleDatabase database;
    EventsLog log;
    TMIVODB db;
    std::string login;
    bool started = false;
};

TEST_F(ReportCancellation, ResetOfTheUserCancelsHisLongStatement)
{
    ASSERT_TRUE(started);
    const std::string sleep = "SELECT pg_sleep(60)";
    std::future<std::string> mine = Run(sleep, 5, "EXPORT");
    ASSERT_TRUE(WaitRunning(sleep)) << log.Read();
    // Another user's report and a second export of the same kind.
    std::future<std::string> refused = Run("SELECT 1", 5, "EXPORT");
    EXPECT_EQ(refused.get(), "refused");
    std::future<std::string> other = Run("SELECT 2", 6, "EXPORT");
    EXPECT_EQ(other.get(), "done");

    // The connection of user 5 closes.
    EXPECT_EQ(db.Reset(5, 7001, "127.0.0.1"), 1);
    EXPECT_EQ(mine.get(), "cancelled");
    EXPECT_FALSE(ReportController(5, kPort, "EXPORT").CheckContinueReport());
}

TEST_F(ReportCancellation, AStopRequestCancelsTheRunningExport)
{
    ASSERT_TRUE(started);
    const std::string sleep = "SELECT pg_sleep(59)";
    std::future<std::string> running = Run(sleep, 5, "EXPORT");
    ASSERT_TRUE(WaitRunning(sleep)) << log.Read();
    CAlert reply;
    ReportController(5, kPort, "EXPORT").OnExit(reply, ReportController::STOP_SERVED, "");
    EXPECT_EQ(running.get(), "cancelled");
}

TEST_F(ReportCancellation, AFailingQueryIsNotTakenForACancelledOne)
{
    ASSERT_TRUE(started);
    EXPECT_EQ(Run("SELECT 1/0", 5, "EXPORT").get(), "failed");
    EXPECT_EQ(Run("SELECT * FROM dbo.NO_SUCH_TABLE", 5, "EXPORT").get(), "failed");
    EXPECT_EQ(ReportController::Count(), 0u);
}
} // namespace
