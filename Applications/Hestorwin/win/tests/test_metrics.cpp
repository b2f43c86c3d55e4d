// The Windows readings and the text of the metrics indicator.
#include "MetricsIndicator.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

namespace
{

using namespace hestor::metrics;

TEST(MetricsText, ShowsGroupedMemoryAndTheLoadInPercent)
{
    struct Case
    {
        long memory;
        unsigned long cpu;
        const char* text;
    } cases[] = {
        {1234567, 1234, "Mem: 1'234'567\nCPU: 12.34"},
        {0, 0, "Mem: 0\nCPU: 0.00"},
        {999, 5, "Mem: 999\nCPU: 0.05"},
        {1000, 10000, "Mem: 1'000\nCPU: 100.00"},
        {123456, 250, "Mem: 123'456\nCPU: 2.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MetricsText(c.memory, c.cpu), c.text);
}

TEST(MetricsReadings, MemoryGrowsWithTouchedPages)
{
    const long before = GetMemUsage();
    ASSERT_GT(before, 0);
    std::vector<char> block(64 * 1024 * 1024, 1);
    const long after = GetMemUsage();
    EXPECT_GE(after - before, 32 * 1024) << before << " -> " << after;
    EXPECT_EQ(block[block.size() - 1], 1);
}

TEST(MetricsReadings, ABusyThreadShowsAsLoad)
{
    const auto userTime = []
    {
        FILETIME created{}, exited{}, kernel{}, user{};
        GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
        return (static_cast<ULONGLONG>(user.dwHighDateTime) << 32) | user.dwLowDateTime;
    };
    GetCpuUsage();
    // Busy for 200 ms of processor time, however long that takes.
    const ULONGLONG start = userTime();
    volatile unsigned long sink = 0;
    while (userTime() - start < 2000000)
        for (int i = 0; i < 1000000; ++i)
            sink = sink + static_cast<unsigned long>(i);
    const unsigned long load = GetCpuUsage();
    EXPECT_GT(load, 0u);
    EXPECT_NE(load, static_cast<unsigned long>(-1));
}

} // namespace
