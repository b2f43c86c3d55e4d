// The asynchronous writer: what it writes for each scheme, what it drops,
// the drain at stop, and no lost line under many posting threads.

#include "LogFamilies.h"
#include "LogFiles.h"
#include "MsgDiag.h"
#include "Syslog.h"
#include "TestSupport.h"
#include "TextMatch.h"

#include <ravek/events.h>

#include <gtest/gtest.h>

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

class RavekSyslog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetLogState();
        ravek::ResetLogFamilies();
    }
    void TearDown() override
    {
        ResetLogState();
        ravek::ResetLogFamilies();
    }
};

std::unique_ptr<CMsgDiagRecord> Line(const char* text, TMsgDiagKindType kind = mdkInfo)
{
    auto message = std::make_unique<CMsgDiagRecord>(kind, 1);
    message->AddParam(text);
    return message;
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
