// The traffic trace: counting per kind and direction, the monitor's report
// and switching on and off. One monitor cycle at a time on the test's
// thread: a stopped monitor does not wait out its period.

#include "TestSupport.h"
#include "TrafficTrace.h"

#include <ravek/trace.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ravek_test;

namespace
{

class RavekTrafficTrace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetLogState();
        cwd_ = std::make_unique<WorkingDirScope>(dir_.path());
    }

    void TearDown() override
    {
        Settings("enable=0\n");
        Cycle();
        cwd_.reset();
        ResetLogState();
    }

    void Settings(const std::string& body) { dir_.write("mivo.ini", "[traffic_trace]\n" + body); }

    std::vector<std::string> Cycle()
    {
        WriterScope writer;
        ravek::TrafficMonitorThread monitor;
        monitor.stop();
        monitor.run();
        return RecordBodies(writer.writer());
    }

    TempDir dir_;
    std::unique_ptr<WorkingDirScope> cwd_;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(RavekTrafficTrace, ReportsThePeriodsBytesPerKind)
{
    Settings("enable=1\nperiod=1\n");
    EXPECT_EQ(Cycle(), Lines{"Traffic report:incoming<0>outgoing<0>"});

    TrafficTrace(17, 100, true);
    TrafficTrace(65553, 50, true); // the low 16 bits: kind 17
    TrafficTrace(300, 7, true);
    TrafficTrace(3, 10, false);
    TrafficTrace(9, 0, false); // counted with 0 bytes: no line
    EXPECT_EQ(Cycle(), (Lines{"Traffic report:incoming<157>outgoing<10>", "I 17 150", "I 300 7", "O 3 10"}));

    // Every report starts the next period from nothing.
    EXPECT_EQ(Cycle(), Lines{"Traffic report:incoming<0>outgoing<0>"});
}

TEST_F(RavekTrafficTrace, OffCountsNothingAndReportsOnlyAtLevelOne)
{
    Settings("enable=0\n");
    EXPECT_EQ(Cycle(), Lines{});
    EXPECT_FALSE(ravek::IsTrafficTraceEnabled());
    TrafficTrace(17, 100, true);
    DebugLevelScope level(1);
    EXPECT_EQ(Cycle(), Lines{"Traffic report:incoming<0>outgoing<0>"});
}

TEST_F(RavekTrafficTrace, SwitchingOffDropsTheCounts)
{
    Settings("enable=1\n");
    Cycle();
    TrafficTrace(5, 40, false);
    Settings("enable=0\n");
    EXPECT_EQ(Cycle(), Lines{"Traffic tracing disabled"});
    EXPECT_EQ(Cycle(), Lines{}) << "disabled is written once";
    Settings("enable=2\n"); // any number but 0 is on
    EXPECT_EQ(Cycle(), Lines{"Traffic report:incoming<0>outgoing<0>"});
}
