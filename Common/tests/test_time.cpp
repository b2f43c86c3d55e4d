// The base layer's time calls, file time value and local date-time record.
// The tests run in the fixed zone RVK-3 (three hours east, no daylight saving).

#include "TestSupport.h"

#include "kerbo/DateTimeUtils.h"
#include "kerbo/FileTime.h"
#include "kerbo/LocalDateTime.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

using namespace ravek_test;
using namespace kerbo;
using ravek::LogFamily;

namespace
{

// Ticks are 100 ns units counted from 1601-01-01. This midnight is 154,527 days later, at
// 864,000,000,000 ticks a day.
constexpr std::uint64_t kJan31_2024 = 133'511'328'000'000'000ULL;
// Midnight of 10000-01-01, the first tick past the calendar's range; one tick less is still the
// last millisecond of 9999.
constexpr std::uint64_t kYear10000 = 2'650'467'744'000'000'000ULL;

// Checks nothing, so that the tests can build dates that do not exist. wDayOfWeek stays 0, which
// is why the tests that care about it carry the expected day separately.
SYSTEMTIME Calendar(unsigned y, unsigned mo, unsigned d, unsigned h = 0, unsigned mi = 0, unsigned s = 0,
                    unsigned ms = 0)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<std::uint16_t>(y);
    st.wMonth = static_cast<std::uint16_t>(mo);
    st.wDay = static_cast<std::uint16_t>(d);
    st.wHour = static_cast<std::uint16_t>(h);
    st.wMinute = static_cast<std::uint16_t>(mi);
    st.wSecond = static_cast<std::uint16_t>(s);
    st.wMilliseconds = static_cast<std::uint16_t>(ms);
    return st;
}

// Date and time are decimal digits, yyyymmdd and hhmmss, so 90503 is 09:05:03. Milliseconds have
// no place in either number and are set on their own.
LocalDateTime Local(std::uint32_t date, std::uint32_t time, std::int32_t ms = 0)
{
    LocalDateTime value;
    value.SetLegacyDate(date);
    value.SetLegacyTime(time);
    value.milliseconds = ms;
    return value;
}

class RavekTime : public ::testing::Test
{
protected:
    void SetUp() override { ResetLogState(); }
    void TearDown() override { ResetLogState(); }
};

} // namespace

TEST_F(RavekTime, CalendarToTicks)
{
    // Worked case: 09:05:03.007 is 9 * 3600 + 5 * 60 + 3 = 32,703 seconds and 7 ms, or 32,703 *
    // 10,000,000 + 70,000 ticks after midnight. The last case is 1 ms, 10,000 ticks, before year
    // 10000. February 29 of 2000 exists because 400 divides the year.
    const struct
    {
        SYSTEMTIME st;
        std::uint64_t ticks;
    } cases[] = {
        {Calendar(1601, 1, 1), 0},
        {Calendar(1970, 1, 1), 116'444'736'000'000'000ULL},
        {Calendar(2024, 1, 31), kJan31_2024},
        {Calendar(2024, 1, 31, 9, 5, 3, 7), kJan31_2024 + 32'703ULL * 10'000'000 + 70'000},
        {Calendar(2024, 2, 29), kJan31_2024 + 29ULL * 864'000'000'000},
        {Calendar(2000, 2, 29), 125'962'560'000'000'000ULL},
        // Time fields are a duration: 23:59:60 is midnight of the next day.
        {Calendar(2024, 1, 30, 23, 59, 60), kJan31_2024},
        {Calendar(2024, 1, 30, 24, 0, 0), kJan31_2024},
        {Calendar(2024, 1, 30, 23, 59, 58, 2000), kJan31_2024},
        {Calendar(9999, 12, 31, 23, 59, 59, 999), kYear10000 - 10'000},
    };
    for (const auto& c : cases)
    {
        FILETIME ft{};
        std::string text;
        ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft, text)) << c.st.wYear << "-" << c.st.wMonth << "-" << c.st.wDay;
        EXPECT_EQ(ToTicks(ft), c.ticks) << c.st.wYear << "-" << c.st.wMonth << "-" << c.st.wDay;
    }
}

TEST_F(RavekTime, CalendarChecksInTheirOrder)
{
    // The date 2024-13-32 breaks two rules and shows that the day's range is checked before the
    // month's. 1900 is no leap year, as 100 divides it and 400 does not. 1500-06-01 is a good
    // calendar date, within 1400..9999, and fails only because ticks cannot go below 1601.
    const struct
    {
        SYSTEMTIME st;
        const char* text;
    } cases[] = {
        {Calendar(2023, 2, 29), "SystemTimeToFileTime failed Day of month is not valid for year"},
        {Calendar(1900, 2, 29), "SystemTimeToFileTime failed Day of month is not valid for year"},
        {Calendar(2024, 4, 31), "SystemTimeToFileTime failed Day of month is not valid for year"},
        {Calendar(2024, 1, 0), "SystemTimeToFileTime failed Day of month value is out of range 1..31"},
        {Calendar(2024, 13, 32), "SystemTimeToFileTime failed Day of month value is out of range 1..31"},
        {Calendar(2024, 13, 1), "SystemTimeToFileTime failed Month number is out of range 1..12"},
        {Calendar(2024, 0, 1), "SystemTimeToFileTime failed Month number is out of range 1..12"},
        {Calendar(1399, 1, 1), "SystemTimeToFileTime failed Year is out of valid range: 1400..9999"},
        {Calendar(10000, 1, 1), "SystemTimeToFileTime failed Year is out of valid range: 1400..9999"},
        {Calendar(1500, 6, 1), "SystemTimeToFileTime failed Date is before 1601-01-01"},
    };
    for (const auto& c : cases)
    {
        // Marker values: a failed conversion must leave the caller's result as it was, so both
        // halves have to come back unchanged.
        FILETIME ft{0xAAAA, 0xBBBB};
        std::string text;
        EXPECT_FALSE(SystemTimeToFileTime(&c.st, &ft, text));
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(ft.dwLowDateTime, 0xAAAAu);
        EXPECT_EQ(ft.dwHighDateTime, 0xBBBBu);
    }
}

TEST_F(RavekTime, LoggingFormWritesTheFailure)
{
    // The form without a text argument has no way to hand the reason back, so it goes to the
    // errors log, with the same wording after "Error: ".
    ThreadLogScope errorsLog(LogFamily::Errors);
    const SYSTEMTIME st = Calendar(2023, 2, 29);
    FILETIME ft{};
    EXPECT_FALSE(SystemTimeToFileTime(&st, &ft));
    EXPECT_NE(errorsLog.text().find("Error: SystemTimeToFileTime failed Day of month is not valid for year\r\n"),
              std::string::npos)
        << errorsLog.text();
}

TEST_F(RavekTime, MissingArgumentsAreReported)
{
    NoBreakScope noBreak;
    ThreadLogScope errorsLog(LogFamily::Errors);
    std::string text;
    FILETIME ft{};
    SYSTEMTIME st{};
    EXPECT_FALSE(SystemTimeToFileTime(nullptr, &ft, text));
    EXPECT_EQ(text, "Invalid params");
    EXPECT_FALSE(FileTimeToSystemTimeImpl(&ft, nullptr, text));
    EXPECT_EQ(text, "Invalid params");
    // Returns nothing, so the errors log is the one place where the missing argument shows.
    GetLocalTime(nullptr);
    const std::string log = errorsLog.text();
    EXPECT_NE(log.find("Assertion Failed: \"false\" in function SystemTimeToFileTime,"), std::string::npos) << log;
    // The record names FileTimeToSystemTime although the call above is to
    // FileTimeToSystemTimeImpl; the expected text follows the record.
    EXPECT_NE(log.find("Assertion Failed: \"false\" in function FileTimeToSystemTime,"), std::string::npos) << log;
    EXPECT_NE(log.find("Assertion Failed: \"false\" in function GetLocalTime,"), std::string::npos) << log;
    (void)st;
}

TEST_F(RavekTime, TicksToCalendar)
{
    // Days of the week count from Sunday as 0: 1601-01-01 was a Monday, 1970-01-01 a Thursday. The
    // extra 9,999 ticks in the third case are just under 1 ms and must be cut, not rounded up to 8
    // ms.
    const struct
    {
        std::uint64_t ticks;
        SYSTEMTIME expected;
        unsigned dayOfWeek;
    } cases[] = {
        {0, Calendar(1601, 1, 1), 1},
        {116'444'736'000'000'000ULL, Calendar(1970, 1, 1), 4},
        {kJan31_2024 + 32'703ULL * 10'000'000 + 70'000 + 9'999, Calendar(2024, 1, 31, 9, 5, 3, 7), 3},
        {kYear10000 - 1, Calendar(9999, 12, 31, 23, 59, 59, 999), 5},
    };
    for (const auto& c : cases)
    {
        const FILETIME ft = FromTicks(c.ticks);
        SYSTEMTIME st{};
        std::string text;
        ASSERT_TRUE(FileTimeToSystemTimeImpl(&ft, &st, text)) << c.ticks;
        EXPECT_EQ(st.wYear, c.expected.wYear) << c.ticks;
        EXPECT_EQ(st.wMonth, c.expected.wMonth) << c.ticks;
        EXPECT_EQ(st.wDay, c.expected.wDay) << c.ticks;
        EXPECT_EQ(st.wHour, c.expected.wHour) << c.ticks;
        EXPECT_EQ(st.wMinute, c.expected.wMinute) << c.ticks;
        EXPECT_EQ(st.wSecond, c.expected.wSecond) << c.ticks;
        EXPECT_EQ(st.wMilliseconds, c.expected.wMilliseconds) << c.ticks;
        EXPECT_EQ(st.wDayOfWeek, c.dayOfWeek) << c.ticks;
    }
}

TEST_F(RavekTime, TicksPastYear9999Fail)
{
    const FILETIME ft = FromTicks(kYear10000);
    // Filled with 1, 2, 3 beforehand to show that a failed conversion does not touch the result.
    SYSTEMTIME st = Calendar(1, 2, 3);
    std::string text;
    EXPECT_FALSE(FileTimeToSystemTimeImpl(&ft, &st, text));
    // The two numbers are the high and low 32-bit halves of the ticks: 617110110 * 4294967296 +
    // 3519037440 gives kYear10000.
    EXPECT_EQ(text, "FileTimeToSystemTimeImpl(617110110:3519037440) failed Year is out of valid range: 1400..9999");
    EXPECT_EQ(st.wYear, 1);
    EXPECT_EQ(st.wDay, 3);
    // All 64 bits set: the largest value must fail too, not wrap round to some valid date.
    const FILETIME largest = FromTicks(~std::uint64_t{0});
    EXPECT_FALSE(FileTimeToSystemTimeImpl(&largest, &st, text));
}

TEST_F(RavekTime, LocalOffsetAndLocalTime)
{
    // Seconds to add to UTC to get local time, positive to the east: 3 * 3600.
    EXPECT_EQ(GetLocalTimeOffset(), 10'800);
    const std::int64_t before = WallSeconds();
    SYSTEMTIME st{};
    GetLocalTime(&st);
    const std::int64_t after = WallSeconds();
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    // Back from local ticks to Unix seconds: divide to whole seconds since 1601, take off the
    // 134,774 days up to 1970 (11,644,473,600 s), then the zone's three hours. The clock may move
    // on during the test, so the result is held between two readings rather than compared with
    // one.
    const std::int64_t seconds = static_cast<std::int64_t>(ToTicks(ft) / 10'000'000) - 11'644'473'600 - 10'800;
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
    const std::int64_t first = GetSteadyMilliseconds();
    EXPECT_GE(GetSteadyMilliseconds(), first);
}

TEST_F(RavekTime, FileTimeFromLegacyForms)
{
    NoBreakScope noBreak;
    FileTime value;
    // Zero date with zero time means "no value", not midnight of some day.
    value.SetFromLegacyDateTime(0, 0);
    EXPECT_FALSE(value.IsSet());
    EXPECT_TRUE(value.positive);

    {
        ThreadLogScope errorsLog(LogFamily::Errors);
        value.SetFromLegacyDateTime(20240131, 235959);
        // 23:59:59 is 86,399 seconds after midnight.
        EXPECT_EQ(value.ticks, kJan31_2024 + 86'399ULL * 10'000'000);
        EXPECT_EQ(value.GetLegacyDate(), 20240131);
        EXPECT_EQ(value.GetLegacyTime(), 235959);
        EXPECT_TRUE(value.IsDateSet());
        EXPECT_EQ(errorsLog.text(), "") << "no reports";
    }

    // The sign of the date is not part of the day: it goes to the positive flag, and the ticks are
    // those of 2024-01-31 12:00.
    value.SetFromLegacyDateTime(-20240131, 120000);
    EXPECT_FALSE(value.positive);
    EXPECT_EQ(value.ticks, kJan31_2024 + 43'200ULL * 10'000'000);

    {
        ThreadLogScope errorsLog(LogFamily::Errors);
        // A time alone makes the value set but leaves it without a date. Reading the date then
        // reports a failed check and still returns the first day of the scale, 16010101. The call
        // also turns positive back to true after the negative date above.
        value.SetFromLegacyDateTime(0, 120000);
        EXPECT_TRUE(value.positive);
        EXPECT_TRUE(value.IsSet());
        EXPECT_FALSE(value.IsDateSet());
        EXPECT_EQ(value.GetLegacyDate(), 16010101);
        EXPECT_NE(errorsLog.text().find("\"IsDateSet()\" in function GetLegacyDate"), std::string::npos)
            << errorsLog.text();
    }
}

TEST_F(RavekTime, FileTimeRejectedLegacyDatesKeepTicks)
{
    // Two layers can refuse a date: the setter's own checks and the calendar conversion. 20240230
    // has a month and a day within their plain ranges, so only the conversion objects. The other
    // dates are reported by both, so a failed check does not end the setter.
    NoBreakScope noBreak;
    const struct
    {
        std::int32_t date;
        const char* report; // null: no failed check of its own
        const char* logged;
    } cases[] = {
        {20241301, "\"month <= 12\" in function SetFromLegacyDateTime",
         "SystemTimeToFileTime failed Month number is out of range 1..12"},
        {20240230, nullptr, "SystemTimeToFileTime failed Day of month is not valid for year"},
        {20240100, "\"day >= 1\" in function SetFromLegacyDateTime",
         "SystemTimeToFileTime failed Day of month value is out of range 1..31"},
        {15000101, "\"year >= 1601\" in function SetFromLegacyDateTime",
         "SystemTimeToFileTime failed Date is before 1601-01-01"},
    };
    for (const auto& c : cases)
    {
        // Starts from a known value in each case, as a refused date must leave the old ticks in
        // place.
        FileTime value(kJan31_2024);
        ThreadLogScope errorsLog(LogFamily::Errors);
        value.SetFromLegacyDateTime(c.date, 0);
        EXPECT_EQ(value.ticks, kJan31_2024) << c.date;
        const std::string log = errorsLog.text();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        if (c.report)
            EXPECT_NE(log.find(c.report), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("Assertion Failed"), std::string::npos) << log;
    }
}

TEST_F(RavekTime, FileTimeClockAndPosixForms)
{
    using namespace std::chrono;
    // The clock's zero point stands for "not set" and does not become 1970-01-01.
    EXPECT_FALSE(FileTime::FromClockTime(system_clock::time_point{}).IsSet());
    // 99 ns is less than one tick and is cut to none, yet the value counts as set, since the clock
    // time was not zero.
    const FileTime tiny = FileTime::FromClockTime(system_clock::time_point{nanoseconds(99)});
    EXPECT_TRUE(tiny.IsSet());
    EXPECT_EQ(tiny.ticks, 116'444'736'000'000'000ULL);
    // Zero is again "not set" and gives 0 ticks, while 5 gets the distance from 1601 to 1970
    // added.
    EXPECT_EQ(FileTime::FromTicksSince1970(0).ticks, 0u);
    EXPECT_EQ(FileTime::FromTicksSince1970(5).ticks, 116'444'736'000'000'005ULL);

    const FileTime unset;
    // An unset value goes back to the clock's zero point, so the two directions agree. The posix
    // form has no such rule and shows the start of the scale, 1601.
    EXPECT_EQ(unset.ToClockTime(), system_clock::time_point{});
    EXPECT_EQ(boost::posix_time::to_simple_string(unset.ToPosixTime()), "1601-Jan-01 00:00:00");
    EXPECT_EQ(FileTime(0).ToClockTime().time_since_epoch().count(), 0);
    // The clock counts nanoseconds in 64 bits and reaches from about 1677 to 2262. Ticks outside
    // that are held at its ends instead of overflowing in the multiplication by 100.
    EXPECT_EQ(FileTime(1).ToClockTime(), system_clock::time_point::min()) << "before 1677";
    EXPECT_EQ(FileTime(~std::uint64_t{0}).ToClockTime(), system_clock::time_point::max()) << "after 2262";
    // This point is 25,567 days before 1970, the start of 1900: negative, but within the clock's
    // reach, so it must convert exactly.
    const FileTime y1700(FileTime::FromTicksSince1970(-2'208'988'800LL * 10'000'000));
    EXPECT_EQ(duration_cast<nanoseconds>(y1700.ToClockTime().time_since_epoch()).count(),
              -2'208'988'800LL * 1'000'000'000);

    // 70,010 ticks are 7 ms and 1 microsecond. The last digit is 0 on purpose: the posix form
    // holds whole microseconds, so a single odd tick would be lost on the way back.
    const std::uint64_t ticks = kJan31_2024 + 32'703ULL * 10'000'000 + 70'010;
    const FileTime value(ticks);
    const boost::posix_time::ptime posix = value.ToPosixTime();
    EXPECT_EQ(boost::posix_time::to_iso_extended_string(posix), "2024-01-31T09:05:03.007001");
    EXPECT_EQ(FileTime::FromPosixTime(posix).ticks, ticks);
    // A default ptime is "not a date-time" and has to come back as an unset value.
    EXPECT_FALSE(FileTime::FromPosixTime(boost::posix_time::ptime()).IsSet());
    EXPECT_EQ(duration_cast<nanoseconds>(value.ToClockTime().time_since_epoch()).count(),
              (static_cast<std::int64_t>(ticks) - 116'444'736'000'000'000) * 100);
}

TEST_F(RavekTime, FileTimeText)
{
    const FileTime value(kJan31_2024 + 32'703ULL * 10'000'000 + 70'000);
    std::ostringstream out;
    // Hex is set first to check two things: the date is still written in decimal, and the stream
    // keeps its own base afterwards, as 255 comes out as ff.
    out << std::hex << value << " " << FileTimeDate{value} << " " << 255;
    EXPECT_EQ(out.str(), "2024.01.31 09:05:03.007 2024.01.31 ff");
    std::wostringstream wide;
    wide << value;
    EXPECT_EQ(wide.str(), L"2024.01.31 09:05:03.007");

    NoBreakScope noBreak;
    const FileTime tooLate(kYear10000);
    std::ostringstream failed;
    try
    {
        // A value that has no calendar form makes the output operator throw instead of writing
        // some placeholder.
        failed << tooLate;
        ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_EQ(std::string(e.what()).rfind("Failed to convert FileTime format to System Time format: \"", 0), 0u)
            << e.what();
    }
}

TEST_F(RavekTime, FileTimeDuration)
{
    using std::chrono::nanoseconds;
    // Cut toward zero: -2.5 ticks become -2, where rounding down would give -3.
    EXPECT_EQ(FileTimeDuration::FromNanoseconds(nanoseconds(-250)).count(), -2);
    EXPECT_EQ(FileTimeDuration(3).ToNanoseconds(), nanoseconds(300));
    // Nanoseconds are cut to whole ticks before the comparison: 299 ns is 2 ticks and equal, 300
    // ns is 3 and greater.
    EXPECT_TRUE(FileTimeDuration(2) == nanoseconds(299));
    EXPECT_TRUE(FileTimeDuration(2) < nanoseconds(300));
    EXPECT_EQ((FileTimeDuration(10) - FileTimeDuration(4)).count(), 6);
    EXPECT_EQ(FileTimeDuration::FromSecondsAndUnits(2, 5).count(), 20'000'005);
    EXPECT_EQ(FileTimeDuration::Shift1601To1970().count(), 116'444'736'000'000'000);
    std::ostringstream out;
    out << FileTimeDuration(42);
    EXPECT_EQ(out.str(), "42");
}

TEST_F(RavekTime, LocalDateTimeLegacyFormsAndTexts)
{
    const LocalDateTime fresh;
    // A fresh record reads as day 0 of the first month of 1900, which is not a real date.
    EXPECT_EQ(fresh.GetLegacyDate(), 19000100u);
    EXPECT_EQ(fresh.DateToString(), "190000100");

    LocalDateTime value;
    value.SetLegacyDate(20240131);
    EXPECT_EQ(value.GetLegacyDate(), 20240131u);
    EXPECT_EQ(value.DateToDisplayString(), "31.01.2024");
    // Nine in the morning loses its leading zero as a number; the text forms put it back.
    value.SetLegacyTime(90503);
    EXPECT_EQ(value.TimeToString(), "09:05:03");
    EXPECT_EQ(value.GetLegacyTime(), 90503u);
    value.milliseconds = 7;
    EXPECT_EQ(value.ToString(), "20240131 090503 007");
    std::ostringstream out;
    out << value;
    EXPECT_EQ(out.str(), "20240131 090503 007");
    EXPECT_EQ(value.GetDayOfWeek(), 3);

    value.SetLegacyDate(0);
    // Not the same as a fresh record: after a zero date the month reads 00 as well, where a fresh
    // one has 01.
    EXPECT_EQ(value.GetLegacyDate(), 19000000u);
    EXPECT_EQ(value.GetLegacyTime(), 90503u) << "the time stays";
}

TEST_F(RavekTime, LocalDateTimeDifferences)
{
    // Milliseconds do not count: 12:00:01.500 less 12:00:00.000 is 1.0. Days are calendar dates
    // apart, not periods of 24 hours: from January 31 noon to February 2 midnight is 36 hours,
    // 129,600 s, yet 2 days, while 35 hours up to 23:00 on February 1 make 1.
    const struct
    {
        LocalDateTime a, b;
        double seconds;
        std::int32_t days;
    } cases[] = {
        {Local(20240131, 120001, 500), Local(20240131, 120000, 0), 1.0, 0},
        {Local(20240131, 120000, 0), Local(20240131, 120001, 500), -1.0, 0},
        {Local(20240202, 0), Local(20240131, 120000), 129'600.0, 2},
        {Local(20240201, 230000), Local(20240131, 120000), 126'000.0, 1},
        {Local(20240131, 120000), Local(20240202, 0), -129'600.0, -2},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(LocalDateTime::DiffSeconds(c.a, c.b), c.seconds) << c.a << " - " << c.b;
        EXPECT_EQ(LocalDateTime::DiffDays(c.a, c.b), c.days) << c.a << " - " << c.b;
    }
}

TEST_F(RavekTime, LocalDateTimeAddMilliseconds)
{
    // The carries and borrows run through all fields: -1 ms from midnight of March 1 lands on
    // February 29, as 2024 is a leap year. In the last case 7 + 1,500 = 1,507 ms, one second
    // carried and 507 left.
    const struct
    {
        LocalDateTime start;
        std::int64_t add;
        const char* expected;
    } cases[] = {
        {Local(20240228, 120000), 86'400'000, "20240229 120000 000"},
        {Local(20240301, 0), -1, "20240229 235959 999"},
        {Local(20231231, 235959, 999), 1, "20240101 000000 000"},
        {Local(20240131, 90503, 7), 1'500, "20240131 090504 507"},
    };
    // Taken by value, because AddMilliseconds changes the record and the table is const.
    for (auto c : cases)
    {
        c.start.AddMilliseconds(c.add);
        EXPECT_EQ(c.start.ToString(), c.expected);
    }
}

TEST_F(RavekTime, LocalDateTimeNowIsLocalWallTime)
{
    // Now reads the fine wall clock; so do the bounds.
    const std::time_t before = WallSeconds();
    LocalDateTime now;
    now.Now();
    const std::time_t after = WallSeconds();
    auto legacy = [](std::time_t t)
    {
        std::tm fields{};
        ::localtime_r(&t, &fields);
        return static_cast<std::uint32_t>((fields.tm_year + 1900) * 10000 + (fields.tm_mon + 1) * 100 + fields.tm_mday);
    };
    // Either bound will do: midnight may pass between the readings, and then the two dates differ.
    EXPECT_TRUE(now.GetLegacyDate() == legacy(before) || now.GetLegacyDate() == legacy(after));
    EXPECT_GE(now.milliseconds, 0);
    EXPECT_LT(now.milliseconds, 1000);
}
