// The metrics indicator: its number format, its readings, and its thread in
// a running server.

#include "MetricsIndicator.h"
#include "ServerProcess.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cctype>

using namespace hestor_test;

namespace
{

// True when the text holds " Mem: <digits and '> CPU: <digits>.<two digits>".
bool HasMetricsLine(const std::string& all)
{
    for (auto at = all.find(" Mem: "); at != std::string::npos; at = all.find(" Mem: ", at + 1))
    {
        std::size_t p = at + 6;
        const std::size_t memory = p;
        while (p < all.size() && (std::isdigit(static_cast<unsigned char>(all[p])) || all[p] == '\''))
            ++p;
        if (p == memory || all.compare(p, 6, " CPU: ") != 0)
            continue;
        p += 6;
        const std::size_t cpu = p;
        while (p < all.size() && std::isdigit(static_cast<unsigned char>(all[p])))
            ++p;
        if (p > cpu && p + 2 < all.size() && all[p] == '.' && std::isdigit(static_cast<unsigned char>(all[p + 1])) &&
            std::isdigit(static_cast<unsigned char>(all[p + 2])))
            return true;
    }
    return false;
}

} // namespace

TEST(HestorMetrics, FormatGroupsThousands)
{
    const struct
    {
        long value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1'000"},
        {123456, "123'456"},
        {1234567, "1'234'567"},
        {-123, "-'123"},
        {-1, "-1"},
        {-1234, "-1'234"},
        {-123456, "-'123'456"},
        {9223372036854775807L, "9'223'372'036'854'775'807"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hestor::metrics::Format(c.value), c.text) << c.value;
}

TEST(HestorMetrics, ReadingsOfThisProcess)
{
    EXPECT_GT(hestor::metrics::GetMemUsage(), 0);
    // Burn some processor time so that at least one clock tick passes.
    volatile unsigned long sink = 0;
    hestor::metrics::GetCpuUsage();
    unsigned long usage = static_cast<unsigned long>(-1);
    for (int round = 0; round < 1000 && usage == static_cast<unsigned long>(-1); ++round)
    {
        for (int i = 0; i < 1000000; ++i)
            sink = sink + static_cast<unsigned long>(i);
        usage = hestor::metrics::GetCpuUsage();
    }
    ASSERT_NE(usage, static_cast<unsigned long>(-1));
    // One thread busy: at most a little more than one processor.
    EXPECT_LE(usage, 20000u);
}

TEST(HestorMetrics, IndicatorLogsOnlyForAPositivePeriod)
{
    const struct
    {
        const char* value;
        bool runs;
    } cases[] = {
        {"1", true}, {"", false}, {"0", false}, {"-5", false}, {"soon", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        ProgramFolder folder;
        folder.Write("hestor.ini",
                     "[General]\nDebugLevel=1\n[Instances]\n" + std::to_string(FreePort()) + "=instance.ini\n");
        folder.Write("instance.ini", "[connect]\nName=Main\n");
        ServerProcess::Options options;
        options.args = {"-debug"};
        options.env = {{"start_metrics", c.value}};
        ServerProcess process(folder, options);
        ASSERT_TRUE(process.WaitForText("test module MIVO: InitDB")) << process.AllText();
        if (c.runs)
        {
            ASSERT_TRUE(process.WaitForText(" Mem: ")) << process.AllText();
            EXPECT_TRUE(HasMetricsLine(process.AllText())) << process.AllText();
        }
        process.Signal(SIGTERM);
        EXPECT_EQ(process.WaitExit(), 0) << process.AllText();
        if (!c.runs)
        {
            EXPECT_EQ(process.AllText().find(" Mem: "), std::string::npos) << process.AllText();
        }
    }
}
