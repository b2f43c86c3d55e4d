// The asynchronous writer: what it writes for each scheme, what it drops,
// the drain at stop, a line of an idle writer written without a stop, and
// no lost or reordered line under many posting threads, in a steady stream
// or in runs with pauses between them.

#include "LinesInOrder.h"
#include "LogFamilies.h"
#include "LogFiles.h"
#include "MsgDiag.h"
#include "Syslog.h"
#include "TestSupport.h"
#include "TextMatch.h"

#include <ravek/events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace ravek_test;
using ravek::CSyslog;

namespace
{

class RavekSyslog : public FreshLogsTest
{
};

std::unique_ptr<CMsgDiagRecord> Line(const char* text, TMsgDiagKindType kind = mdkInfo)
{
    auto message = std::make_unique<CMsgDiagRecord>(kind, 1);
    message->AddParam(text);
    return message;
}

// Waits until the file holds expected whole, for at most a generous while:
// the writer writes on its own thread, at a moment of its own.
bool FileReaches(const TempDir& dir, const std::string& name, const std::string& expected)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;)
    {
        if (dir.read(name) == expected)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Line i of thread t, without its newline.
using LineOf = ravek_test::LinesInOrder::LineOf;

std::string NumberedLine(int t, int i)
{
    return std::to_string(t) + " " + std::to_string(i);
}

// How many lines of each thread t < threads text holds, each thread's lines
// 0 .. count-1 once and in order, as lineOf makes them; checks that it
// holds nothing else and ends with a whole line.
std::vector<int> CountLinesInOrder(const std::string& text, int threads, LineOf lineOf = NumberedLine)
{
    ravek_test::LinesInOrder lines(threads, lineOf);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.Visit(line);
    EXPECT_EQ(lines.Malformed(), 0u);
    EXPECT_TRUE(text.empty() || text.back() == '\n');
    return lines.Counts();
}

// Checks that text holds lines 0 .. lines-1 of every thread t < threads,
// once and in each thread's order, and nothing else.
void ExpectEveryLineInOrder(const std::string& text, int threads, int lines, LineOf lineOf = NumberedLine)
{
    const std::vector<int> counts = CountLinesInOrder(text, threads, lineOf);
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(counts[static_cast<std::size_t>(t)], lines) << "thread " << t;
}

} // namespace

TEST_F(RavekSyslog, SchemeOneWritesThePostedLinesUnchanged)
{
    TempDir dir;
    {
        CSyslog writer(dir.file("s.log"), 1);
        writer.Post(Line("first line\n"));
        writer.Post(Line("a second, longer line than thirty-one bytes\n"));
    }
    EXPECT_EQ(dir.read("s.log"), "first line\na second, longer line than thirty-one bytes\n");
}

TEST_F(RavekSyslog, SchemeZeroPrefixesTimeAndPrintsThreeParameters)
{
    TempDir dir;
    {
        CSyslog writer(dir.file("s.log"), 0);
        auto message = std::make_unique<CMsgDiagRecord>(CMsgDiagRecord::MakeInfo(1));
        message->AddParam(std::int32_t{5});
        message->AddParam('x');
        message->AddParam("the text");
        writer.Post(std::move(message));
    }
    const std::string text = dir.read("s.log");
    EXPECT_TRUE(Matches(text, "\n[0-9]{2}\\.[0-9]{2}\\.[ 0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} <5x the text"))
        << text;
}

TEST_F(RavekSyslog, MessagesThatDoNotFitAreDropped)
{
    TempDir dir;
    {
        CSyslog writer(dir.file("s.log"), 1);
        auto two = Line("two parameters ");
        two->AddParam("second\n");
        writer.Post(std::move(two));
        writer.Post(std::make_unique<CMsgDiagRecord>(CMsgDiagRecord::MakeInfo(1)));
        writer.Post(Line("debug\n", mdkDebug));
        writer.Post(Line("unknown kind\n", mdkUnknown));
        writer.Post(Line("error kind\n", mdkError));
        writer.Post(Line("warning kind\n", mdkWarning));
        writer.Post(nullptr);
    }
    EXPECT_EQ(dir.read("s.log"), "error kind\nwarning kind\n");
}

TEST_F(RavekSyslog, EverythingPostedBeforeTheStopIsWrittenNothingAfter)
{
    TempDir dir;
    CSyslog writer(dir.file("s.log"), 1);
    std::string expected;
    for (int i = 0; i < 500; ++i)
    {
        const std::string line = "line " + std::to_string(i) + "\n";
        writer.Post(Line(line.c_str()));
        expected += line;
    }
    writer.Stop();
    EXPECT_EQ(dir.read("s.log"), expected);
    writer.Post(Line("too late\n"));
    writer.Stop();
    EXPECT_EQ(dir.read("s.log"), expected);
}

// The two ways a line reaches the writer: as a message, always under the
// queue's lock, and as a line, mostly without it.
struct PostWay
{
    const char* name;
    void (*post)(CSyslog& writer, const char* text);
};
const PostWay kPostWays[] = {
    {"as a message", [](CSyslog& writer, const char* text) { writer.Post(Line(text)); }},
    {"as a line", [](CSyslog& writer, const char* text) { writer.PostLine(text, std::strlen(text)); }},
};

TEST_F(RavekSyslog, LineOfAnIdleWriterIsWrittenWithoutAStop)
{
    for (const PostWay& way : kPostWays)
    {
        SCOPED_TRACE(way.name);
        TempDir dir;
        CSyslog writer(dir.file("s.log"), 1);
        // The first line reaches a worker asleep since its start; the second
        // one posted at once, while the worker may be writing the first or
        // waiting for more; the third after a pause long enough for it to
        // have gone back to sleep.
        way.post(writer, "first\n");
        way.post(writer, "second\n");
        EXPECT_TRUE(FileReaches(dir, "s.log", "first\nsecond\n"));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        way.post(writer, "third\n");
        EXPECT_TRUE(FileReaches(dir, "s.log", "first\nsecond\nthird\n"));
    }
}

// Threads post numbered lines, in runs of a given length with a pause after
// each run (none: one steady stream); the writer is stopped (or destroyed)
// right after the last post. Pauses around the worker's wait for more lines
// bring posts to a worker that is writing, waiting for more, or asleep.
struct PostingCase
{
    const char* name;
    int threads;
    int lines;
    int run;
    int pauseMicros;
    bool destroy; // the destructor stops the writer instead of Stop
};

class RavekSyslogPosting : public RavekSyslog, public ::testing::WithParamInterface<PostingCase>
{
};

TEST_P(RavekSyslogPosting, EveryLineIsWrittenInEachThreadsOrder)
{
    const PostingCase& c = GetParam();
    TempDir dir;
    {
        CSyslog writer(dir.file("s.log"), 1);
        std::vector<std::thread> threads;
        for (int t = 0; t < c.threads; ++t)
            threads.emplace_back(
                [&writer, &c, t]
                {
                    char text[32];
                    for (int i = 0; i < c.lines; ++i)
                    {
                        std::snprintf(text, sizeof text, "%d %d\n", t, i);
                        writer.Post(Line(text));
                        if (c.pauseMicros > 0 && (i + 1) % c.run == 0)
                            std::this_thread::sleep_for(std::chrono::microseconds(c.pauseMicros));
                    }
                });
        for (std::thread& thread : threads)
            thread.join();
        if (!c.destroy)
            writer.Stop();
    }
    ExpectEveryLineInOrder(dir.read("s.log"), c.threads, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Runs, RavekSyslogPosting,
                         ::testing::Values(PostingCase{"OneThreadSteady", 1, 50000, 0, 0, false},
                                           PostingCase{"OneThreadShortRunsShortPauses", 1, 3000, 3, 50, false},
                                           PostingCase{"OneThreadRunsPausedPastTheWait", 1, 400, 40, 2000, true},
                                           PostingCase{"SixteenThreadsSteady", 16, 5000, 0, 0, true},
                                           PostingCase{"EightThreadsInRuns", 8, 2000, 25, 300, false}),
                         [](const ::testing::TestParamInfo<PostingCase>& info) { return info.param.name; });

TEST_F(RavekSyslog, WriterAppendsToAnExistingFile)
{
    TempDir dir;
    dir.write("s.log", "kept\n");
    {
        CSyslog writer(dir.file("s.log"), 1);
        writer.Post(Line("added\n"));
    }
    EXPECT_EQ(dir.read("s.log"), "kept\nadded\n");
}

TEST_F(RavekSyslog, FileThatCannotBeOpenedFailsTheConstructor)
{
    TempDir dir;
    try
    {
        CSyslog writer(dir.file("missing/s.log"), 1);
        FAIL() << "constructed";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Failed to init logger.");
    }
}

TEST_F(RavekSyslog, WriteNowBypassesTheQueue)
{
    TempDir dir;
    CSyslog writer(dir.file("s.log"), 1);
    writer.WriteNow("direct");
    const std::string text = dir.read("s.log");
    EXPECT_TRUE(Matches(
        text, "\n[0-9]{2}\\.[0-9]{2}\\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} <tid=-?[0-9]{5,}> direct"))
        << text;
}

TEST_F(RavekSyslog, EightThreadsLoseNoLine)
{
    constexpr int kThreads = 8;
    constexpr int kLines = 100000;
    TempDir dir;
    const std::string events = dir.file("events.log");
    util_init(events.c_str(), nullptr, "MA_M", nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [t]
            {
                util_set_mark("MA_T");
                for (int i = 0; i < kLines; ++i)
                    devent(0, "thread %d line %d", t, i);
            });
    for (std::thread& thread : threads)
        thread.join();
    shutdown_logs();

    // Every line once, each thread's lines in the order it wrote them.
    std::vector<int> next(kThreads, 0);
    std::size_t lines = 0;
    std::size_t malformed = 0;
    FILE* file = std::fopen(events.c_str(), "r");
    ASSERT_NE(file, nullptr);
    char line[4096];
    while (std::fgets(line, sizeof line, file))
    {
        const char* body = std::strstr(line, ":MA_T): thread ");
        int t = -1;
        int i = -1;
        if (!body || std::sscanf(body, ":MA_T): thread %d line %d", &t, &i) != 2 || t < 0 || t >= kThreads ||
            line[0] != '0' || line[std::strlen(line) - 1] != '\n')
        {
            ++malformed;
            continue;
        }
        if (i == next[t])
            ++next[t];
        ++lines;
    }
    std::fclose(file);
    EXPECT_EQ(malformed, 0u);
    EXPECT_EQ(lines, static_cast<std::size_t>(kThreads) * kLines);
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(next[t], kLines) << "thread " << t;
}

TEST_F(RavekSyslog, LinesOfVariedLengthsFromManyThreadsComeOutWholeInEachThreadsOrder)
{
    constexpr int kThreads = 8;
    constexpr int kLines = 3000;
    TempDir dir;
    {
        CSyslog writer(dir.file("s.log"), 1);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back(
                [&writer, t]
                {
                    for (int i = 0; i < kLines; ++i)
                    {
                        const std::string line = ravek_test::VariedLine(t, i) + "\n";
                        writer.PostLine(line.data(), line.size());
                    }
                });
        for (std::thread& thread : threads)
            thread.join();
        writer.Stop();
    }
    ExpectEveryLineInOrder(dir.read("s.log"), kThreads, kLines, ravek_test::VariedLine);
}

TEST_F(RavekSyslog, PostsRacingTheStopAreWrittenUpToItAndNoneAfter)
{
    // Threads post until they learn that the stop returned, and then once
    // more. What each posted before the stop began is written; what
    // follows in the file is whole and in order; nothing comes after the
    // stop returned.
    constexpr int kThreads = 8;
    constexpr int kBeforeTheStop = 200;
    TempDir dir;
    CSyslog writer(dir.file("s.log"), 1);
    std::vector<std::atomic<int>> posted(kThreads);
    std::atomic<bool> stopped{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0;; ++i)
                {
                    if (stopped.load(std::memory_order_acquire))
                    {
                        const std::string late = NumberedLine(t, -1) + "\n";
                        writer.PostLine(late.data(), late.size());
                        return;
                    }
                    const std::string line = NumberedLine(t, i) + "\n";
                    writer.PostLine(line.data(), line.size());
                    posted[static_cast<std::size_t>(t)].store(i + 1, std::memory_order_release);
                }
            });
    std::vector<int> before(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
    {
        while (posted[static_cast<std::size_t>(t)].load(std::memory_order_acquire) < kBeforeTheStop)
            std::this_thread::yield();
        before[static_cast<std::size_t>(t)] = posted[static_cast<std::size_t>(t)].load(std::memory_order_acquire);
    }
    writer.Stop();
    const std::string atTheStop = dir.read("s.log");
    stopped.store(true, std::memory_order_release);
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(dir.read("s.log"), atTheStop);
    const std::vector<int> counts = CountLinesInOrder(atTheStop, kThreads);
    for (int t = 0; t < kThreads; ++t)
        EXPECT_GE(counts[static_cast<std::size_t>(t)], before[static_cast<std::size_t>(t)]) << "thread " << t;
}
