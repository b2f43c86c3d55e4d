// The writer and the default sinks replaced while threads log through
// them: each record reaches one writer and one sink, each thread's records
// in the order it logged them, going over to the new one for good once it
// is set; what was replaced goes once the threads that logged through it
// end; a writer started and shut down again and again leaves whole lines.
// These tests run under ThreadSanitizer too.

#include "LogFamilies.h"
#include "LogFiles.h"
#include "TestSupport.h"

#include <ravek/events.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace ravek_test;
using ravek::LogFamily;

namespace
{

constexpr int kThreads = 4;

class RavekPublishing : public FreshLogsTest
{
};

// Runs kThreads threads, each logging "thread <t> record <i>" from i = 0,
// while the calling thread calls set(k) for k = 0 .. times - 1, waiting
// after each call until the threads have logged more. Each thread logs one
// record more after the last call; returns how many each logged.
template <typename Set>
std::vector<int> LogWhile(int times, Set set)
{
    std::atomic<bool> over{false};
    std::atomic<long> progress{0};
    std::vector<int> logged(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&over, &progress, &logged, t]
            {
                util_set_mark("MA_P");
                int i = 0;
                for (bool last = false; !last; ++i)
                {
                    last = over.load();
                    devent(0, "thread %d record %d", t, i);
                    ++progress;
                }
                logged[t] = i;
            });
    for (int k = 0; k < times; ++k)
    {
        const long before = progress.load();
        set(k);
        while (progress.load() < before + kThreads)
            std::this_thread::yield();
    }
    over = true;
    for (std::thread& thread : threads)
        thread.join();
    return logged;
}

// The record numbers of each thread in a text of records, in their order;
// a line that is not such a record is counted as malformed.
struct Seen
{
    std::vector<std::vector<int>> numbers = std::vector<std::vector<int>>(kThreads);
    int malformed = 0;

    void Add(const std::string& line)
    {
        int t = -1;
        int i = -1;
        const char* body = std::strstr(line.c_str(), ":MA_P): thread ");
        if (!body || std::sscanf(body, ":MA_P): thread %d record %d", &t, &i) != 2 || t < 0 || t >= kThreads ||
            line[0] != '0')
        {
            ++malformed;
            return;
        }
        numbers[t].push_back(i);
    }
    void AddText(const std::string& text, const char* lineEnd)
    {
        std::size_t at = 0;
        for (std::size_t end; (end = text.find(lineEnd, at)) != std::string::npos; at = end + std::strlen(lineEnd))
            Add(text.substr(at, end - at));
        if (at != text.size())
            ++malformed; // a line cut short
    }
};

std::vector<int> Count(int n)
{
    std::vector<int> numbers(n);
    for (int i = 0; i < n; ++i)
        numbers[i] = i;
    return numbers;
}

} // namespace

TEST_F(RavekPublishing, ThreadsLoggingWhileTheWriterAndASinkAreReplacedLoseNothing)
{
    constexpr int kReplacements = 200;
    std::vector<std::shared_ptr<CaptureWriter>> writers{std::make_shared<CaptureWriter>()};
    std::vector<CaptureLog> sinks(1);
    ravek::SetRecordWriter(writers.back());
    ravek::SetDefaultSink(LogFamily::Events, sinks.back().log);

    const std::vector<int> logged = LogWhile(kReplacements,
                                             [&](int)
                                             {
                                                 writers.push_back(std::make_shared<CaptureWriter>());
                                                 ravek::SetRecordWriter(writers.back());
                                                 sinks.emplace_back();
                                                 ravek::SetDefaultSink(LogFamily::Events, sinks.back().log);
                                             });

    // The writers and sinks in the order they were set: a thread that went
    // over to one never posts to an earlier one again, so each thread's
    // records read 0, 1, 2, ... across them, every one exactly once; the
    // records logged after the last one was set reached it.
    Seen byWriters;
    for (const auto& writer : writers)
        for (const std::string& line : writer->lines())
            byWriters.Add(line.substr(0, line.size() - 1));
    Seen bySinks;
    for (const CaptureLog& sink : sinks)
        bySinks.AddText(sink.text(), "\r\n");
    EXPECT_EQ(byWriters.malformed, 0);
    EXPECT_EQ(bySinks.malformed, 0);
    for (int t = 0; t < kThreads; ++t)
    {
        EXPECT_EQ(byWriters.numbers[t], Count(logged[t])) << "thread " << t << " through the writers";
        EXPECT_EQ(bySinks.numbers[t], Count(logged[t])) << "thread " << t << " through the sinks";
    }
    Seen byLast;
    for (const std::string& line : writers.back()->lines())
        byLast.Add(line.substr(0, line.size() - 1));
    byLast.AddText(sinks.back().text(), "\r\n");
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(std::count(byLast.numbers[t].begin(), byLast.numbers[t].end(), logged[t] - 1), 2)
            << "thread " << t << "'s last record";

    // The threads have ended: nothing but this test holds what was replaced.
    for (std::size_t k = 0; k + 1 < writers.size(); ++k)
    {
        EXPECT_EQ(writers[k].use_count(), 1) << "writer " << k;
        EXPECT_EQ(sinks[k].log.use_count(), 1) << "sink " << k;
    }
}

TEST_F(RavekPublishing, AWriterStartedAndShutDownWhileThreadsLogLeavesWholeLinesInOrder)
{
    constexpr int kStarts = 40;
    TempDir dir;
    const std::string events = dir.file("events.log");
    LogWhile(kStarts,
             [&](int)
             {
                 util_init(events.c_str(), nullptr, "MA_M", nullptr);
                 shutdown_logs();
             });

    // Records logged while no writer ran are not written; those written are
    // whole, each thread's in its order.
    Seen seen;
    seen.AddText(dir.read("events.log"), "\n");
    EXPECT_EQ(seen.malformed, 0);
    for (int t = 0; t < kThreads; ++t)
        for (std::size_t k = 1; k < seen.numbers[t].size(); ++k)
            ASSERT_LT(seen.numbers[t][k - 1], seen.numbers[t][k]) << "thread " << t;
    EXPECT_EQ(ravek::GetRecordWriter(), nullptr);
}
