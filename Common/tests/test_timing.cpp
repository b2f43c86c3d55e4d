// Timings: the registry, its report, the library's dumper with the trade
// and order statistics, and the monitor's period. Reports are made on the
// test's thread, not on a wall-clock boundary.

#include "TestSupport.h"
#include "TextMatch.h"

#include "kerbo/Timing.h"

#include <ravek/trace.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace ravek_test;

namespace
{

// Keeps the order of the calls and a copy of each snapshot, so that a test can look at them after
// the report is over.
class CollectingDumper : public kerbo::timing::Dumper
{
public:
    void begin() override { calls.push_back("begin"); }
    void record(const kerbo::TimingSnapshot& snapshot) override
    {
        calls.push_back("record");
        snapshots.push_back(snapshot);
    }
    void end() override { calls.push_back("end"); }

    std::vector<std::string> calls;
    std::vector<kerbo::TimingSnapshot> snapshots;
};

class RavekTiming : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetLogState();
        kerbo::timing::SetEnabled(true);
        Report(); // whatever an earlier test left
    }
    void TearDown() override
    {
        Report();
        kerbo::timing::SetEnabled(false);
        ResetLogState();
    }

    // One report into a collecting dumper; the records go to writer.
    CollectingDumper Report()
    {
        // Lives for this one report, so lastBodies holds its records and nothing logged earlier by
        // the test.
        WriterScope scope;
        CollectingDumper dumper;
        kerbo::timing::Report(dumper);
        lastBodies = RecordBodies(scope.writer());
        return dumper;
    }

    std::vector<std::string> lastBodies;
};

// The thread id is an argument of the timing calls, so one test thread can make timings for
// several ids.
const std::int64_t kThread = 140;

using Lines = std::vector<std::string>;

} // namespace

TEST_F(RavekTiming, StartAndStopMakeOneSample)
{
    // The result is 1 for a recorded start and 0 for an ignored one.
    ASSERT_EQ(StartTiming("Parse", 2, kThread, false), 1);
    StopTiming("Parse", 2, kThread, false);
    const CollectingDumper dumper = Report();
    EXPECT_EQ(lastBodies, Lines{"COUNTTIMINGS:Timings=1"});
    EXPECT_EQ(dumper.calls, (Lines{"begin", "record", "end"}));
    ASSERT_EQ(dumper.snapshots.size(), 1u);
    const kerbo::TimingSnapshot& s = dumper.snapshots[0];
    EXPECT_STREQ(s.name, "Parse");
    EXPECT_EQ(s.p, 2);
    EXPECT_EQ(s.threadId, kThread);
    EXPECT_EQ(s.count, 1);
    EXPECT_GE(s.min, 0);
    // With a single sample the smallest, the largest and the sum are the same number.
    EXPECT_EQ(s.min, s.max);
    EXPECT_EQ(s.total, s.max);

    // Stopped timings leave the table with the report.
    const CollectingDumper next = Report();
    EXPECT_EQ(next.calls, (Lines{"begin", "end"}));
    EXPECT_EQ(lastBodies, Lines{"COUNTTIMINGS:Timings=0"});
}

TEST_F(RavekTiming, RunningTimingsStayWithStatisticsReset)
{
    StartTiming("Open", 1, kThread, false);
    StartTiming("Twice", 1, kThread, false);
    StopTiming("Twice", 1, kThread, false);
    // "Twice" now has one finished sample and a run in progress. The sample shows in the first
    // report, and the run keeps the timing in the table for the second.
    StartTiming("Twice", 1, kThread, false); // running again
    CollectingDumper first = Report();
    ASSERT_EQ(first.snapshots.size(), 2u);
    EXPECT_STREQ(first.snapshots[0].name, "Open");
    EXPECT_EQ(first.snapshots[0].count, 0);
    EXPECT_STREQ(first.snapshots[1].name, "Twice");
    EXPECT_EQ(first.snapshots[1].count, 1);
    // Kept to compare with the next report: the reset clears the statistics, not the moment at
    // which a running timing began.
    const double started = first.snapshots[0].start;

    CollectingDumper second = Report();
    ASSERT_EQ(second.snapshots.size(), 2u);
    EXPECT_EQ(second.snapshots[0].count, 0);
    EXPECT_EQ(second.snapshots[0].start, started);
    EXPECT_EQ(second.snapshots[1].count, 0) << "statistics start again after a report";
    EXPECT_EQ(second.snapshots[1].total, 0);
    // Stopped timings go with the next report, the one in TearDown; left running, these two would
    // stay for the tests that follow.
    StopTiming("Open", 1, kThread, false);
    StopTiming("Twice", 1, kThread, false);
}

TEST_F(RavekTiming, ReportOrderIsPThenName)
{
    // p is compared as a number, so -1 comes first. Names are compared by character code, which
    // puts "B" before "a".
    for (const auto& [name, p] :
         std::vector<std::pair<const char*, std::int64_t>>{{"b", 5}, {"z", -1}, {"a", 5}, {"B", 5}})
    {
        StartTiming(name, p, kThread, false);
        StopTiming(name, p, kThread, false);
    }
    const CollectingDumper dumper = Report();
    ASSERT_EQ(dumper.snapshots.size(), 4u);
    Lines order;
    for (const kerbo::TimingSnapshot& s : dumper.snapshots)
        order.push_back(std::to_string(s.p) + s.name);
    EXPECT_EQ(order, (Lines{"-1z", "5B", "5a", "5b"}));
}

TEST_F(RavekTiming, NamesAreCutAndCompareOnTheirFirstFortyCharacters)
{
    const std::string forty(40, 'n');
    // The two names differ only after character 40, so the stop finds the timing that the start
    // made. The snapshot then shows 39 characters, one fewer than take part in the comparison.
    StartTiming((forty + "first").c_str(), 0, kThread, false);
    StopTiming((forty + "second").c_str(), 0, kThread, false);
    const CollectingDumper dumper = Report();
    ASSERT_EQ(dumper.snapshots.size(), 1u) << "one timing, not two";
    EXPECT_EQ(dumper.snapshots[0].count, 1);
    EXPECT_EQ(std::string(dumper.snapshots[0].name), std::string(39, 'n'));

    // p and the thread take part in the identity.
    StartTiming("Same", 1, kThread, false);
    StartTiming("Same", 2, kThread, false);
    StartTiming("Same", 1, kThread + 1, false);
    // Reported while all three are still running, so none has a sample yet; what matters is that
    // they are three entries.
    EXPECT_EQ(Report().snapshots.size(), 3u);
    StopTiming("Same", 1, kThread, false);
    StopTiming("Same", 2, kThread, false);
    StopTiming("Same", 1, kThread + 1, false);
}

TEST_F(RavekTiming, CountsOfAddTiming)
{
    NoBreakScope noBreak;
    EXPECT_EQ(AddTiming("Batch", 0, kThread, 3, false), 1);
    StopTiming("Batch", 0, kThread, false);
    Report();
    // The record adds up counts, not entries: one timing begun with a count of 3 and stopped once
    // gives 3.
    EXPECT_EQ(lastBodies, Lines{"COUNTTIMINGS:Timings=3"});

    // A count of 0 is a broken rule of the caller's: reported, then recorded.
    WriterScope scope;
    EXPECT_EQ(AddTiming("Batch", 0, kThread, 0, false), 1);
    const Lines reported = RecordBodies(scope.writer());
    ASSERT_EQ(reported.size(), 1u);
    // The pattern includes the line number of the check in the library's source, so moving that
    // check means changing the number here.
    EXPECT_TRUE(Contains(reported[0],
                         "Error: Assertion Failed: Expecting that value GREATER THAN or EQUAL, but it is not: "
                         "count \\(which is \"0\"\\) < 1 \\(which is \"1\"\\) in function add, file "
                         "\\.\\./kerbo/src/timing, line 226\\.$"))
        << reported[0];
    StopTiming("Batch", 0, kThread, false);
}

TEST_F(RavekTiming, NothingIsRecordedWhileOffOrWithoutAName)
{
    // A missing name is refused quietly on start, and the matching stop has nothing to find.
    EXPECT_EQ(StartTiming(nullptr, 0, kThread, false), 0);
    StopTiming(nullptr, 0, kThread, false);
    kerbo::timing::SetEnabled(false);
    EXPECT_EQ(StartTiming("Off", 0, kThread, false), 0);
    StopTiming("Off", 0, kThread, false);
    kerbo::timing::SetEnabled(true);
    EXPECT_EQ(Report().snapshots.size(), 0u);
    EXPECT_EQ(lastBodies, Lines{"COUNTTIMINGS:Timings=0"});
}

TEST_F(RavekTiming, HighResolutionTimerCountsWholeMicroseconds)
{
    const double first = GetHRTimer();
    const double second = GetHRTimer();
    EXPECT_GE(first, 0);
    EXPECT_GE(second, first);
    // Equal to its own floor means no fraction: the timer returns a double, but in whole
    // microseconds.
    EXPECT_EQ(second, std::floor(second));
}

TEST_F(RavekTiming, RecordFormat)
{
    kerbo::LocalDateTime loaded;
    loaded.SetLegacyDate(20240131);
    loaded.SetLegacyTime(91500);
    loaded.milliseconds = 0;
    kerbo::TimingSnapshot s{};
    std::snprintf(s.name, sizeof s.name, "%s", "Parse");
    s.p = 2;
    s.threadId = 140;
    s.start = 5'000'000;
    s.count = 4;
    s.min = 10;
    s.max = 40;
    s.total = 100;
    // The time is the load time plus the start in microseconds: 09:15:00 and 5,000,000 give
    // 09:15:05.000. The average is 100 / 4.
    EXPECT_EQ(kerbo::FormatTimingRecord(s, loaded),
              "p<2>threadId<140>started<5000000>time<09:15:05.000>count<4>minTime<10>maxTime<40>avgTime<25>"
              "totalTime<100>");

    // A running timing's first report: no samples, no average; fractions
    // of a millisecond are cut.
    s.p = -3;
    // 3,601,234,567.6 microseconds are one hour and 1.2345676 s. The "started" number is rounded,
    // to ...568, while the time is cut to .234.
    s.start = 3'601'234'567.6;
    // With no samples the average has to be written as 0, not divided by the count.
    s.count = 0;
    s.min = s.max = s.total = 0;
    EXPECT_EQ(kerbo::FormatTimingRecord(s, loaded),
              "p<-3>threadId<140>started<3601234568>time<10:15:01.234>count<0>minTime<0>maxTime<0>avgTime<0>"
              "totalTime<0>");
}

TEST_F(RavekTiming, TimingDumperWritesTheReport)
{
    StartTiming("Parse", 2, kThread, false);
    StopTiming("Parse", 2, kThread, false);
    UpdateTradeTiming(500'000);
    UpdateTradeTiming(1'500'000);
    UpdateOrderTiming(1'000'000); // exactly the limit: fast
    // NaN is not greater than the limit, so it counts as fast. It leaves min and max alone but
    // spoils the sum, hence the average of nan; its sign in print can vary, and the pattern allows
    // both.
    UpdateOrderTiming(std::numeric_limits<double>::quiet_NaN());

    WriterScope scope;
    kerbo::TimingDumper dumper;
    kerbo::timing::Report(dumper);
    const Lines bodies = RecordBodies(scope.writer());
    // No order was slow, and a group without samples gets no line: the fast orders are followed
    // directly by the closing record.
    ASSERT_EQ(bodies.size(), 7u);
    EXPECT_EQ(bodies[0], "COUNTTIMINGS:Timings=1");
    EXPECT_EQ(bodies[1], "rvutil timing begin:");
    EXPECT_TRUE(Matches(bodies[2], "Parse:p<2>threadId<140>started<[0-9]+>time<[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}>"
                                   "count<1>minTime<[0-9]+>maxTime<[0-9]+>avgTime<[0-9]+>totalTime<[0-9]+>"))
        << bodies[2];
    EXPECT_EQ(bodies[3], "Fast-trade timing:count<1>min<500000>max<500000>avg<500000>");
    EXPECT_EQ(bodies[4], "Slow-trade timing:count<1>min<1500000>max<1500000>avg<1500000>");
    EXPECT_TRUE(Matches(bodies[5], "Fast-order timing:count<2>min<1000000>max<1000000>avg<-?nan>")) << bodies[5];
    EXPECT_EQ(bodies[6], "rvutil timing rv end:");

    // The statistics went with the report; an empty report is still framed.
    WriterScope again;
    kerbo::timing::Report(dumper);
    EXPECT_EQ(RecordBodies(again.writer()),
              (Lines{"COUNTTIMINGS:Timings=0", "rvutil timing begin:", "rvutil timing rv end:"}));
}

TEST_F(RavekTiming, PeriodsOutOfRangeAreBroughtIn)
{
    struct Case
    {
        std::uint32_t given;
        std::uint32_t used;
        bool reported;
    };
    // Both ends, 1000 and 2147483647 (the largest signed 32-bit number), are allowed and pass
    // without a report. The values one step outside them are moved to the nearer end.
    const Case cases[] = {
        {0, 1000, true},
        {999, 1000, true},
        {1000, 1000, false},
        {60000, 60000, false},
        {2147483647u, 2147483647u, false},
        {2147483648u, 2147483647u, true},
        {4294967295u, 2147483647u, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.given);
        // A new scope for each case, so that the line count below covers a single call.
        WriterScope scope;
        EXPECT_EQ(kerbo::timing::AdjustPeriod(c.given), c.used);
        const Lines lines = scope.writer().lines();
        EXPECT_EQ(lines.size(), c.reported ? 1u : 0u);
        // A wrong line count above does not end the test, so the empty list is ruled out here
        // before its first line is read.
        if (c.reported && !lines.empty())
        {
            EXPECT_TRUE(Contains(lines[0], "Timing monitor period " + std::to_string(c.given) +
                                               " ms is (below|above) "
                                               "[0-9]+ ms; " +
                                               std::to_string(c.used) + " ms is used\\."))
                << lines[0];
        }
    }
}
