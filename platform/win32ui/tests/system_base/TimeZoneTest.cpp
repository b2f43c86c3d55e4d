// The local time zone: the machine's by default (under two zones), Moscow's
// fixed bias as the tests pin it, a test's zone, a zone with daylight
// saving handed to the conversions, and bad times.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "win32ui/SystemSettings.h"
#include "windows.h"

namespace
{

// Checks conversions between UTC and local time against written-out calendar times, and the zone
// description that goes with them. The local zone is state shared by the whole process, so two
// fixtures manage it: one pins a fixed zone, the other lets the TZ variable decide and restores it
// afterwards. A null zone argument selects this local zone; a zone passed in is used instead. The
// helpers build a SYSTEMTIME without range checks and turn one into text, so that a single
// comparison covers all its fields.
SYSTEMTIME at(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0)
{
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    t.wMilliseconds = static_cast<WORD>(ms);
    return t;
}

// The weekday is part of the text, so callers must settle it before comparing two times. Eight
// 16-bit fields of at most five digits and ten fixed characters make 50, which fits the buffer for
// any value, including times that are not valid.
std::string text(const SYSTEMTIME& t)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02u %02u:%02u:%02u.%03u dow%u", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek);
    return buffer;
}

// Moscow pinned, as the window model's tests pin it.
class TimeZoneTest : public ::testing::Test
{
protected:
    void SetUp() override { win32ui::SetLocalTimeZone(win32ui::MoscowTimeZone()); }
    void TearDown() override { win32ui::ResetLocalTimeZone(); }
};

TEST_F(TimeZoneTest, MoscowIsUtcPlusThreeWithoutDaylightSaving)
{
    TIME_ZONE_INFORMATION zone{};
    EXPECT_EQ(GetTimeZoneInformation(&zone), static_cast<DWORD>(TIME_ZONE_ID_UNKNOWN));
    // The bias is in minutes and is what must be added to local time to get UTC, so three hours
    // ahead is -180.
    EXPECT_EQ(zone.Bias, -180);
    // A month of 0 in the two dates means that the zone has no changeover.
    EXPECT_EQ(zone.StandardDate.wMonth, 0);
    EXPECT_EQ(zone.DaylightDate.wMonth, 0);
    EXPECT_EQ(std::u16string(zone.StandardName), u"Russian Standard Time");
}

// The machine's zone, by default: TZ as a person's desktop sets it (else
// /etc/localtime), with its daylight rules. Two zones, each its own TZ.
class MachineTimeZoneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        // The value is copied because a later setenv may invalidate the pointer from getenv. An
        // empty optional records that TZ was not set, which differs from set but empty.
        saved_ = tz != nullptr ? std::optional<std::string>(tz) : std::nullopt;
        // Drops any pinned zone, since otherwise the TZ values set by the tests would have no
        // effect.
        win32ui::ResetLocalTimeZone();
    }
    void TearDown() override
    {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        // Makes the C library read the restored TZ, so that the last case's rules do not stay in
        // force for later tests.
        tzset();
    }
    std::optional<std::string> saved_;
};

// The two March rows lie a minute apart: 06:59 UTC is 01:59 standard time, and 07:00 UTC is
// already 03:00 daylight time. No row uses a local time that is skipped or occurs twice, so each
// one can also be converted back.
TEST_F(MachineTimeZoneTest, ConversionsFollowTheMachinesZoneAndItsDaylightRules)
{
    struct Case
    {
        const char* tz;
        SYSTEMTIME utc;
        SYSTEMTIME local;
    };
    // New York: UTC-5, daylight (UTC-4) from the second Sunday of March to
    // the first Sunday of November; Vladivostok: UTC+10 all year.
    const Case cases[] = {
        {"EST5EDT,M3.2.0,M11.1.0", at(2024, 1, 15, 12, 0), at(2024, 1, 15, 7, 0)},
        {"EST5EDT,M3.2.0,M11.1.0", at(2024, 7, 1, 12, 0), at(2024, 7, 1, 8, 0)},
        {"EST5EDT,M3.2.0,M11.1.0", at(2024, 3, 10, 6, 59), at(2024, 3, 10, 1, 59)},
        {"EST5EDT,M3.2.0,M11.1.0", at(2024, 3, 10, 7, 0), at(2024, 3, 10, 3, 0)},
        {"<+10>-10", at(2024, 12, 31, 20, 30), at(2025, 1, 1, 6, 30)},
        {"<+10>-10", at(2024, 7, 1, 0, 0), at(2024, 7, 1, 10, 0)},
    };
    for (const Case& c : cases)
    {
        // Nothing is reset after this, so the conversions must take up the changed TZ by
        // themselves.
        setenv("TZ", c.tz, 1);
        SYSTEMTIME local{};
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &c.utc, &local)) << c.tz << " " << text(c.utc);
        SYSTEMTIME expected = c.local;
        // The table's times carry weekday 0, as at() does not compute it. Taking over the result's
        // weekday keeps it out of this comparison.
        expected.wDayOfWeek = local.wDayOfWeek;
        EXPECT_EQ(text(local), text(expected)) << c.tz;
        SYSTEMTIME back{};
        ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &c.local, &back));
        expected = c.utc;
        expected.wDayOfWeek = back.wDayOfWeek;
        EXPECT_EQ(text(back), text(expected)) << c.tz;
    }
}

TEST_F(MachineTimeZoneTest, TheZoneInformationIsTheMachinesThisYear)
{
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    TIME_ZONE_INFORMATION zone{};
    const DWORD id = GetTimeZoneInformation(&zone);
    // Which of the two it is depends on the day the test runs.
    EXPECT_TRUE(id == TIME_ZONE_ID_STANDARD || id == TIME_ZONE_ID_DAYLIGHT) << id;
    EXPECT_EQ(zone.Bias, 300);
    // Added to the bias: 300 - 60 = 240 minutes, which is UTC-4.
    EXPECT_EQ(zone.DaylightBias, -60);
    EXPECT_EQ(zone.DaylightDate.wMonth, 3);
    EXPECT_EQ(zone.DaylightDate.wHour, 2) << "daylight begins at 02:00 standard time";
    EXPECT_EQ(zone.StandardDate.wMonth, 11);
    EXPECT_EQ(zone.StandardDate.wHour, 2) << "and ends at 02:00 daylight time";
    EXPECT_EQ(std::u16string(zone.StandardName), u"EST");
    EXPECT_EQ(std::u16string(zone.DaylightName), u"EDT");
    // A zone's rules of this year agree with the conversions.
    SYSTEMTIME now{};
    GetSystemTime(&now);
    SYSTEMTIME byRules{};
    SYSTEMTIME byMachine{};
    // The zone structure holds changeover dates for one year only, so the comparison uses the
    // current time.
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(&zone, &now, &byRules));
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &now, &byMachine));
    EXPECT_EQ(text(byRules), text(byMachine));

    // TZ counts offsets westwards, so -10 means ten hours ahead of UTC and gives a bias of -600.
    setenv("TZ", "<+10>-10", 1);
    EXPECT_EQ(GetTimeZoneInformation(&zone), static_cast<DWORD>(TIME_ZONE_ID_UNKNOWN));
    EXPECT_EQ(zone.Bias, -600);
    // The structure is reused and held month 3 before, so 0 shows that the call cleared the old
    // rule.
    EXPECT_EQ(zone.DaylightDate.wMonth, 0);
    // The file times move by the zone's offset.
    FILETIME utcFile{};
    const SYSTEMTIME noon = at(2024, 6, 1, 12, 0);
    ASSERT_TRUE(SystemTimeToFileTime(&noon, &utcFile));
    FILETIME localFile{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&utcFile, &localFile));
    EXPECT_EQ(FileTimeTicks(localFile) - FileTimeTicks(utcFile), 10ULL * 3600 * FILETIME_TICKS_PER_SECOND);
}

// One instant in both readings, so each row serves both directions.
struct Conversion
{
    SYSTEMTIME local;
    SYSTEMTIME utc;
};

TEST_F(TimeZoneTest, TheFixedBiasBothWays)
{
    // The rows carry the three hours across a year's end and a leap day: 02:59 on 1 March 2024 is
    // 23:59 on 29 February in UTC. Seconds and milliseconds pass through unchanged.
    const Conversion cases[] = {
        {at(2024, 3, 5, 12, 30, 15, 250), at(2024, 3, 5, 9, 30, 15, 250)},
        {at(2024, 1, 1, 1, 0), at(2023, 12, 31, 22, 0)},
        {at(2024, 3, 1, 2, 59, 59, 999), at(2024, 2, 29, 23, 59, 59, 999)},
        {at(2024, 7, 15, 3, 0), at(2024, 7, 15, 0, 0)}, // summer: still +3
    };
    for (const Conversion& c : cases)
    {
        SYSTEMTIME utc{};
        ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &c.local, &utc)) << text(c.local);
        SYSTEMTIME expected = c.utc;
        expected.wDayOfWeek = utc.wDayOfWeek;
        EXPECT_EQ(text(utc), text(expected));
        SYSTEMTIME local{};
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &c.utc, &local));
        expected = c.local;
        expected.wDayOfWeek = local.wDayOfWeek;
        EXPECT_EQ(text(local), text(expected));
    }
    // The day of the week is the converted day's: 2024-01-01 was a Monday.
    SYSTEMTIME local{};
    // 21:00 plus three hours is midnight on 1 January. The input's weekday is 0, so the Monday
    // must come from the conversion.
    const SYSTEMTIME newYear = at(2023, 12, 31, 21, 0);
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &newYear, &local));
    EXPECT_EQ(local.wDayOfWeek, 1);

    FILETIME utcFile{};
    const SYSTEMTIME noon = at(2024, 6, 1, 12, 0);
    ASSERT_TRUE(SystemTimeToFileTime(&noon, &utcFile));
    FILETIME localFile{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&utcFile, &localFile));
    EXPECT_EQ(FileTimeTicks(localFile) - FileTimeTicks(utcFile), 3ULL * 3600 * FILETIME_TICKS_PER_SECOND);
    FILETIME back{};
    ASSERT_TRUE(LocalFileTimeToFileTime(&localFile, &back));
    EXPECT_EQ(FileTimeTicks(back), FileTimeTicks(utcFile));
}

TEST_F(TimeZoneTest, ATestSetsTheZone)
{
    // Zeroed changeover dates make this a zone without daylight saving, so only the bias counts.
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = 300; // UTC-5
    win32ui::SetLocalTimeZone(zone);
    TIME_ZONE_INFORMATION now{};
    EXPECT_EQ(GetTimeZoneInformation(&now), static_cast<DWORD>(TIME_ZONE_ID_UNKNOWN));
    EXPECT_EQ(now.Bias, 300);
    // 22:00 plus 300 minutes is 03:00 on the next day, the 6th.
    const SYSTEMTIME local = at(2024, 3, 5, 22, 0);
    SYSTEMTIME utc{};
    ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc));
    EXPECT_EQ(utc.wDay, 6);
    EXPECT_EQ(utc.wHour, 3);
    // A second call replaces the zone set before it, with no reset in between.
    win32ui::SetLocalTimeZone(win32ui::MoscowTimeZone());
    ASSERT_TRUE(GetTimeZoneInformation(&now) == TIME_ZONE_ID_UNKNOWN && now.Bias == -180);
}

TEST_F(TimeZoneTest, AZoneWithDaylightSavingFollowsItsDates)
{
    // Daylight from the last Sunday of March, 01:00 standard time, to the
    // last Sunday of October, 02:00 daylight time; one hour ahead.
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = 0;
    zone.DaylightBias = -60;
    // Year 0 makes this a yearly rule and not a date: the day field then counts weeks, 5 meaning
    // the last one in the month, and the weekday says which day of that week.
    zone.DaylightDate = at(0, 3, 5, 1, 0);
    zone.DaylightDate.wDayOfWeek = 0;
    // Given in daylight time, so 02:00 here is 01:00 UTC.
    zone.StandardDate = at(0, 10, 5, 2, 0);
    zone.StandardDate.wDayOfWeek = 0;
    struct Case
    {
        SYSTEMTIME utc;
        int localDay;
        int localHour;
        int localMinute;
    };
    // In October 00:59 UTC is 01:59 and a minute later the clock shows 01:00 again. The local hour
    // from 01:00 therefore occurs twice, and those rows have no single way back to UTC.
    const Case cases[] = {
        {at(2024, 1, 15, 12, 0), 15, 12, 0}, {at(2024, 7, 1, 12, 0), 1, 13, 0},
        {at(2024, 3, 31, 0, 59), 31, 0, 59}, // 2024-03-31 is the last Sunday
        {at(2024, 3, 31, 1, 0), 31, 2, 0},   {at(2024, 10, 27, 0, 59), 27, 1, 59},
        {at(2024, 10, 27, 1, 0), 27, 1, 0},
    };
    for (const Case& c : cases)
    {
        SYSTEMTIME local{};
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(&zone, &c.utc, &local)) << text(c.utc);
        EXPECT_EQ(local.wDay, c.localDay) << text(c.utc);
        EXPECT_EQ(local.wHour, c.localHour) << text(c.utc);
        EXPECT_EQ(local.wMinute, c.localMinute) << text(c.utc);
    }
    // The daylight bias of -60 applies in July, so 13:00 local is 12:00 UTC.
    const SYSTEMTIME summer = at(2024, 7, 1, 13, 0);
    SYSTEMTIME utc{};
    ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(&zone, &summer, &utc));
    EXPECT_EQ(utc.wHour, 12);

    win32ui::SetLocalTimeZone(zone);
    TIME_ZONE_INFORMATION now{};
    const DWORD id = GetTimeZoneInformation(&now);
    EXPECT_TRUE(id == TIME_ZONE_ID_STANDARD || id == TIME_ZONE_ID_DAYLIGHT);
}

TEST_F(TimeZoneTest, TimesThatAreNoCalendarTimesAreRefused)
{
    // Each time breaks one rule: month 13, 29 February in a common year, hour 24, a year before
    // 1601, where FILETIME begins, and 1000 milliseconds.
    const SYSTEMTIME bad[] = {at(2024, 13, 1, 0, 0), at(2023, 2, 29, 0, 0), at(2024, 1, 1, 24, 0),
                              at(1600, 12, 31, 0, 0), at(2024, 1, 1, 0, 0, 0, 1000)};
    for (const SYSTEMTIME& t : bad)
    {
        SYSTEMTIME out{};
        EXPECT_FALSE(TzSpecificLocalTimeToSystemTime(nullptr, &t, &out)) << text(t);
        EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(nullptr, &t, &out)) << text(t);
    }
    SYSTEMTIME out{};
    EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(nullptr, nullptr, &out));
    // Before 1601 once the bias is applied.
    const SYSTEMTIME first = at(1601, 1, 1, 1, 0);
    EXPECT_FALSE(TzSpecificLocalTimeToSystemTime(nullptr, &first, &out));
}

} // namespace
