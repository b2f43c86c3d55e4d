// Number, time and atomic helpers of the base layer.

#include "TestSupport.h"

#include "kerbo/DateTimeUtils.h"
#include "kerbo/Utils.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using namespace ravek_test;
namespace pt = boost::posix_time;

// Checks the number, time and atomic helpers by calling each with fixed inputs and comparing
// results with values worked out by hand. The tests share no fixture and can run in any order, but
// inside a test the order counts: the atomic calls work on one running value, and the rounding
// calls share a flag. Clock results are checked against bounds rather than exact values, since
// time passes between the calls.
TEST(RavekUtils, AtomicOperations)
{
    // The value runs 5, 9, 10, 11, 10, 15, 0. The Fetch forms return the value before the change,
    // the others the value after it, so the last call returns 0 and leaves the unsigned value
    // wrapped to its maximum.
    std::uint64_t value = 5;
    EXPECT_EQ(kerbo::AtomicExchange(&value, 9), 5u);
    EXPECT_EQ(kerbo::AtomicIncrement(&value), 10u);
    EXPECT_EQ(kerbo::AtomicFetchIncrement(&value), 10u);
    EXPECT_EQ(kerbo::AtomicDecrement(&value), 10u);
    EXPECT_EQ(kerbo::AtomicAdd(&value, 5), 15u);
    EXPECT_EQ(kerbo::AtomicSubtract(&value, 15), 0u);
    EXPECT_EQ(kerbo::AtomicFetchDecrement(&value), 0u);
    EXPECT_EQ(value, std::numeric_limits<std::uint64_t>::max());

    // Four threads add 10000 each; an increment lost between threads would leave less than 40000.
    std::uint64_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 10000; ++i)
                    kerbo::AtomicIncrement(&counter);
            });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 40000u);
}

TEST(RavekUtils, RoundingHalfAwayFromZeroWithRangeCheck)
{
    // A refused value gives 0 as its result, so only the flag tells 3e9 or NAN from a true 0.0.
    // 2147483647.4 lies above the largest int32 yet passes, because it rounds down into range.
    const struct
    {
        double value;
        bool ok;
        std::int32_t result;
    } cases32[] = {{2.5, true, 3},
                   {-2.5, true, -3},
                   {2.4999, true, 2},
                   {3e9, false, 0},
                   {-3e9, false, 0},
                   {0.0, true, 0},
                   {2147483647.4, true, 2147483647},
                   {NAN, false, 0}};
    for (const auto& c : cases32)
    {
        bool ok = true;
        EXPECT_EQ(kerbo::RoundToInt32(&ok, c.value), c.result) << c.value;
        EXPECT_EQ(ok, c.ok) << c.value;
    }
    bool ok = true;
    // 1e19 is beyond the int64 limit of about 9.22e18.
    EXPECT_EQ(kerbo::RoundToInt64(&ok, 1e19), 0);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(kerbo::RoundToInt64(&ok, -4.5), -5);
    EXPECT_TRUE(ok);
    // 2^53 + 1 has no double of its own: the literal is already 9007199254740992 before the call.
    EXPECT_EQ(kerbo::RoundToInt64(&ok, 9007199254740993.0), 9007199254740992);
    EXPECT_TRUE(ok);
    // Success leaves the flag as the caller set it.
    ok = false;
    EXPECT_EQ(kerbo::RoundToInt32(&ok, 1.2), 1);
    EXPECT_FALSE(ok);
}

TEST(RavekUtils, DeadlineOnTheMonotonicClock)
{
    std::int64_t deadline = 0;
    const std::int64_t before = kerbo::GetSteadyMilliseconds();
    kerbo::SetDeadline(&deadline, 5000, true);
    const std::int64_t after = kerbo::GetSteadyMilliseconds();
    // The helper reads the clock somewhere between the two readings, so the deadline must lie
    // between them, each shifted by 5000.
    EXPECT_GE(deadline, before + 5000);
    EXPECT_LE(deadline, after + 5000);
    kerbo::SetDeadline(&deadline, -10, false);
    EXPECT_LE(deadline, kerbo::GetSteadyMilliseconds());
}

TEST(RavekUtils, MicrosecondsSince1970)
{
    ResetLogState();
    NoBreakScope noBreak;
    ThreadLogScope errorsLog(ravek::LogFamily::Errors);
    const pt::ptime second(boost::gregorian::date(1970, 1, 1), pt::seconds(1));
    EXPECT_EQ(kerbo::ConvertToMicrosecondsSince1970(second), 1000000);
    EXPECT_EQ(kerbo::ConvertToMicrosecondsSince1970(
                  pt::ptime(boost::gregorian::date(2024, 6, 17), pt::hours(1) + pt::microseconds(7))),
              1718586000000007);
    // Checked before the refused inputs below, which write to this same log.
    EXPECT_EQ(errorsLog.text(), "");

    // One second before the epoch is clamped to 0 and logged, not returned as -1000000.
    const pt::ptime before(boost::gregorian::date(1969, 12, 31), pt::time_duration(23, 59, 59));
    EXPECT_EQ(kerbo::ConvertToMicrosecondsSince1970(before), 0);
    EXPECT_NE(errorsLog.text().find("Expecting that value GREATER THAN or EQUAL, but it is not: source (which is "
                                    "\"1969-Dec-31 23:59:59\") < unixEpochStart (which is \"1970-Jan-01 00:00:00\")"),
              std::string::npos)
        << errorsLog.text();

    EXPECT_EQ(kerbo::ConvertToMicrosecondsSince1970(pt::ptime(pt::pos_infin)),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(kerbo::ConvertToMicrosecondsSince1970(pt::ptime(pt::not_a_date_time)),
              std::numeric_limits<std::int64_t>::max() - 1);
    EXPECT_EQ(kerbo::ConvertToMicrosecondsSince1970(pt::ptime(pt::neg_infin)), 0);
    EXPECT_NE(errorsLog.text().find("Assertion Failed: \"!source.is_special()\" in function "
                                    "ConvertToMicrosecondsSince1970"),
              std::string::npos);
    ResetLogState();
}

TEST(RavekUtils, ListsEqualWithinTheMachineEpsilon)
{
    // Doubles near 1.0 lie about 2.2e-16 apart, so the sum is exactly 1.0 again.
    EXPECT_TRUE(kerbo::IsEqual({1.0}, {1.0 + 1e-17}));
    // A tiny difference from zero still counts, so the tolerance is not a fixed absolute one.
    EXPECT_FALSE(kerbo::IsEqual({0.0}, {1e-300}));
    EXPECT_FALSE(kerbo::IsEqual({1.0}, {1.0, 2.0}));
    EXPECT_TRUE(kerbo::IsEqual({}, {}));
    EXPECT_TRUE(kerbo::IsEqual({0.0, -3.5}, {0.0, -3.5}));
    EXPECT_FALSE(kerbo::IsEqual({1.0, 2.0}, {1.0, 2.0000001}));
}

TEST(RavekUtils, SleepWaitsAtLeastItsTime)
{
    const std::int64_t before = kerbo::GetSteadyMilliseconds();
    kerbo::sleepMs(0);
    kerbo::sleepMs(-5);
    kerbo::sleepMs(20);
    // Only the lower bound is checked, since a scheduler may wake the thread late.
    EXPECT_GE(kerbo::GetSteadyMilliseconds() - before, 20);
}
