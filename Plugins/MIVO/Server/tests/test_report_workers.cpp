// The report worker tasks: the plain worker's hand-over, its failure and
// its end; the select tasks on sessions of their own with their thread
// names and running-task marks in the module's events log.
#include "SelectThreadWrapper.h"
#include "TMIVODB.h"
#include "VanmoorTestEnv.h"
#include "WorkingThreadWrapper.h"

#include "Command.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>

#include <chrono>
#include <deque>
#include <dirent.h>
#include <future>
#include <stdexcept>
#include <system_error>

using namespace vanmoortest;
using Library::Thread::WorkingThreadWrapper;

namespace
{
// A bound on every wait of these tests, so that a hang fails, not a timing.
constexpr auto kBound = std::chrono::seconds(60);

int ThreadCount()
{
    int n = 0;
    if (DIR* dir = ::opendir("/proc/self/task"))
    {
        while (const dirent* entry = ::readdir(dir))
            n += entry->d_name[0] != '.';
        ::closedir(dir);
    }
    return n;
}

std::string ThreadName()
{
    char name[32] = {};
    ::prctl(PR_GET_NAME, name, 0, 0, 0);
    return name;
}
} // namespace

TEST(ReportWorkers, AnEmptyJobStartsNoThreadAndNeverWaits)
{
    const int before = ThreadCount();
    {
        WorkingThreadWrapper<int, bool> worker{std::function<bool(int&)>()};
        EXPECT_EQ(ThreadCount(), before);
        int input = 3;
        worker.SetData(input, true);
        EXPECT_FALSE(worker.GetData());
    }
    EXPECT_EQ(ThreadCount(), before);
}

TEST(ReportWorkers, JobsRunOnlyWhenArmedAndHandBackTheirResult)
{
    int runs = 0;
    WorkingThreadWrapper<int, std::deque<int>> worker(
        [&runs](int& n)
        {
            ++runs;
            return std::deque<int>(static_cast<std::size_t>(n), n);
        });
    // Before any job: the value-initialised result, at once.
    EXPECT_TRUE(worker.GetData().empty());
    int two = 2;
    worker.SetData(two, false);
    EXPECT_TRUE(worker.GetData().empty());
    EXPECT_EQ(runs, 0);
    worker.SetData(two, true);
    EXPECT_EQ(worker.GetData(), (std::deque<int>{2, 2}));
    int three = 3;
    worker.SetData(three, true);
    EXPECT_EQ(worker.GetData(), (std::deque<int>{3, 3, 3}));
    // Rebinding without a start keeps the last result.
    worker.SetData(two, false);
    EXPECT_EQ(worker.GetData().size(), 3u);
    EXPECT_EQ(runs, 2);
}

TEST(ReportWorkers, GetDataAndTheDestructorWaitForTheRunningJob)
{
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool finished = false;
    auto worker = std::make_unique<WorkingThreadWrapper<int, int>>(
        [&](int& n)
        {
            started.set_value();
            if (released.wait_for(kBound) != std::future_status::ready)
                throw std::runtime_error("never released");
            finished = true;
            return n + 1;
        });
    int input = 41;
    worker->SetData(input, true);
    ASSERT_EQ(started.get_future().wait_for(kBound), std::future_status::ready);
    auto result = std::async(std::launch::async, [&] { return worker->GetData(); });
    release.set_value();
    ASSERT_EQ(result.wait_for(kBound), std::future_status::ready);
    EXPECT_EQ(result.get(), 42);

    // Destroyed while its job runs: the job finishes first.
    std::promise<void> started2;
    std::promise<void> release2;
    std::shared_future<void> released2 = release2.get_future().share();
    bool finished2 = false;
    auto second = std::make_unique<WorkingThreadWrapper<int, int>>(
        [&](int& n)
        {
            started2.set_value();
            released2.wait_for(kBound);
            finished2 = true;
            return n;
        });
    second->SetData(input, true);
    ASSERT_EQ(started2.get_future().wait_for(kBound), std::future_status::ready);
    auto destroyed = std::async(std::launch::async, [&] { second.reset(); });
    release2.set_value();
    ASSERT_EQ(destroyed.wait_for(kBound), std::future_status::ready);
    EXPECT_TRUE(finished2);
    EXPECT_TRUE(finished);
}

TEST(ReportWorkers, AFailedJobFailsEveryLaterCallAndTheEndReturns)
{
    auto worker = std::make_unique<WorkingThreadWrapper<int, bool>>(
        [](int& n) -> bool
        {
            if (n < 0)
                throw std::runtime_error("User has been disconnected");
            return true;
        });
    int good = 1;
    worker->SetData(good, true);
    EXPECT_TRUE(worker->GetData());
    int bad = -1;
    worker->SetData(bad, true);
    for (int call = 0; call < 2; ++call)
    {
        try
        {
            worker->GetData();
            ADD_FAILURE() << "no failure at call " << call;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ(e.what(), "User has been disconnected");
        }
    }
    // Arming a failed task answers its failure instead of waiting forever.
    EXPECT_THROW(worker->SetData(good, true), std::runtime_error);
    auto destroyed = std::async(std::launch::async, [&] { worker.reset(); });
    EXPECT_EQ(destroyed.wait_for(kBound), std::future_status::ready);
}

class ReportSelectTasks : public ::testing::Test
{
protected:
    ReportSelectTasks() : database(folder), log(folder, 250)
    {
        vanmoorINITIALIZE record(database.WriteInstance("instance.ini"), folder.Write("hestor.ini", "[General]\n"));
        initialized = db.Initialize(record, 7452);
        connectionName = database.Database().Info().user;
        eventsLog = folder.File("events.log");
        errorsLog = folder.File("errors.log");
    }

    TempFolder folder;
    ModuleDatabase database;
    EventsLog log;
    TMIVODB db;
    bool initialized = false;
    std::string connectionName;
    std::string eventsLog;
    std::string errorsLog;
};

// What one select job saw: its thread's name and its session's answer.
struct SeenByJob
{
    std::string threadName;
    int backend = 0;
};

TEST_F(ReportSelectTasks, TasksRunOnOwnSessionsWithNamesAndMarks)
{
    ASSERT_TRUE(initialized);
    IConnector* connector = db.GetConnector();
    std::promise<void> firstStarted;
    std::promise<void> releaseFirst;
    std::shared_future<void> firstReleased = releaseFirst.get_future().share();

    const auto backendOf = [connector](IConnector::Session& session)
    {
        CCommandDynamic command(connector);
        int pid = 0;
        if (!command.QueryFailed(command.Open(session.GetConnection(), "SELECT pg_backend_pid()"), "test", __LINE__) &&
            command.MoveNext())
            command.GetValue(pid, 1);
        return pid;
    };
    SelectThreadWrapper<std::deque<SeenByJob>> first(connector, connectionName, 1, "GetTrans", eventsLog, errorsLog,
                                                     [&](IConnector::Session& session)
                                                     {
                                                         SeenByJob seen{ThreadName(), backendOf(session)};
                                                         firstStarted.set_value();
                                                         firstReleased.wait_for(kBound);
                                                         return std::deque<SeenByJob>{seen};
                                                     });
    SelectThreadWrapper<std::deque<SeenByJob>> second(
        connector, connectionName, 2, "GetTransFieldDesc", eventsLog, errorsLog,
        [&](IConnector::Session& session) {
            return std::deque<SeenByJob>{{ThreadName(), backendOf(session)}};
        });
    EXPECT_FALSE(first.Session().IsEmpty());
    EXPECT_TRUE(first.GetData().empty());

    first.SetData(first.Session(), true);
    ASSERT_EQ(firstStarted.get_future().wait_for(kBound), std::future_status::ready);
    // Task 2 starts while task 1 runs, and ends before it.
    second.SetData(second.Session(), true);
    const std::deque<SeenByJob> seconds = second.GetData();
    releaseFirst.set_value();
    const std::deque<SeenByJob> firsts = first.GetData();

    ASSERT_EQ(firsts.size(), 1u);
    ASSERT_EQ(seconds.size(), 1u);
    EXPECT_EQ(firsts[0].threadName, "GetTrans");
    EXPECT_EQ(seconds[0].threadName, "GetTransFieldDe");
    EXPECT_NE(firsts[0].backend, 0);
    EXPECT_NE(seconds[0].backend, 0);
    EXPECT_NE(firsts[0].backend, seconds[0].backend);

    const std::string text = log.Read();
    const std::size_t start1 = text.find("1 GetTrans Start 1\n");
    const std::size_t start2 = text.find("2 GetTransFieldDesc Start 12\n");
    const std::size_t finish2 = text.find("2 GetTransFieldDesc Finish 1\n");
    const std::size_t finish1 = text.find("1 GetTrans Finish \n");
    EXPECT_NE(start1, std::string::npos) << text;
    EXPECT_NE(start2, std::string::npos) << text;
    EXPECT_NE(finish2, std::string::npos) << text;
    EXPECT_NE(finish1, std::string::npos) << text;

    // Task 2 again, now alone; then task 1 starts and finishes while task 2
    // is still marked as running.
    std::promise<void> secondStarted;
    std::promise<void> releaseSecond;
    std::shared_future<void> secondReleased = releaseSecond.get_future().share();
    SelectThreadWrapper<int> third(connector, connectionName, 2, "GetTransFieldDesc", eventsLog, errorsLog,
                                   [&](IConnector::Session&)
                                   {
                                       secondStarted.set_value();
                                       secondReleased.wait_for(kBound);
                                       return 2;
                                   });
    SelectThreadWrapper<int> fourth(connector, connectionName, 1, "GetTrans", eventsLog, errorsLog,
                                    [](IConnector::Session&) { return 1; });
    third.SetData(third.Session(), true);
    ASSERT_EQ(secondStarted.get_future().wait_for(kBound), std::future_status::ready);
    fourth.SetData(fourth.Session(), true);
    EXPECT_EQ(fourth.GetData(), 1);
    releaseSecond.set_value();
    EXPECT_EQ(third.GetData(), 2);
    const std::string again = log.Read();
    EXPECT_NE(again.find("1 GetTrans Start 12\n"), std::string::npos) << again;
    EXPECT_NE(again.find("1 GetTrans Finish 2\n"), std::string::npos) << again;
}

TEST_F(ReportSelectTasks, AFailedSelectJobFinishesItsRecordWhenTheTaskGoes)
{
    ASSERT_TRUE(initialized);
    {
        SelectThreadWrapper<int> task(db.GetConnector(), connectionName, 5, "GetRespondTrans", eventsLog, errorsLog,
                                      [](IConnector::Session&) -> int { throw std::runtime_error("broken"); });
        task.SetData(task.Session(), true);
        EXPECT_THROW(task.GetData(), std::runtime_error);
        EXPECT_THROW(task.GetData(), std::runtime_error);
    }
    const std::string text = log.Read();
    EXPECT_NE(text.find("5 GetRespondTrans Start 5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("5 GetRespondTrans Finish \n"), std::string::npos) << text;
    std::lock_guard<std::mutex> lock(IOLog::m_mutex);
    EXPECT_TRUE(IOLog::m_active.empty());
}

// A task whose session cannot be opened is not made: the report ends with
// the connector's error instead of going on without the task's rows.
TEST_F(ReportSelectTasks, ATaskWithoutASessionIsNotMade)
{
    ASSERT_TRUE(initialized);
    const std::string unknown = "no-such-connection";
    try
    {
        SelectThreadWrapper<int> task(db.GetConnector(), unknown, 3, "GetTransData", eventsLog, errorsLog,
                                      [](IConnector::Session&) { return 1; });
        ADD_FAILURE() << "a task on an unknown connection was made";
    }
    catch (const std::system_error& error)
    {
        EXPECT_TRUE(IsDatabaseLost(error)) << error.what();
    }
    std::lock_guard<std::mutex> lock(IOLog::m_mutex);
    EXPECT_TRUE(IOLog::m_active.empty());
}
