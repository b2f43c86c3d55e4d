// Integer dates (YYYYMMDD) and times (HHMMSS): records, calendar, texts.
#include "Utils/DateUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

using namespace Library::Utils;

namespace
{
// Runs a test in the named time zone and puts the old one back.
class TimeZone
{
public:
    // The environment and the zone data belong to the whole process, so no other thread should be
    // working with local time while such an object exists.
    explicit TimeZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        // An unset TZ and an empty one are different states, so the empty string in m_old cannot
        // tell them apart.
        m_had = old != nullptr;
        if (old)
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Being a destructor, this also runs when a failed ASSERT leaves the test early. tzset is
    // needed after the change because localtime_r is not obliged to look at TZ again.
    ~TimeZone()
    {
        if (m_had)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string m_old;
    bool m_had = false;
};

// Weekday and milliseconds stay 0. A weekday seen in a later result was therefore computed by the
// function under test.
SYSTEMTIME st(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0)
{
    SYSTEMTIME r{};
    r.wYear = y;
    r.wMonth = mo;
    r.wDay = d;
    r.wHour = h;
    r.wMinute = mi;
    r.wSecond = s;
    return r;
}
} // namespace

TEST(DateConvert, IntegersRecordsAndSeconds)
{
    SYSTEMTIME r{};
    // Set beforehand to show that the date conversion writes the date fields only.
    r.wHour = 7;
    ConvertIntDateToSysTime(20240531, &r);
    EXPECT_EQ(r.wYear, 2024);
    EXPECT_EQ(r.wMonth, 5);
    EXPECT_EQ(r.wDay, 31);
    EXPECT_EQ(r.wHour, 7); // untouched
    // A null record is accepted and the call does nothing.
    ConvertIntDateToSysTime(20240531, nullptr);
    EXPECT_EQ(ConvertSysTimeToIntDate(&r), 20240531);

    SYSTEMTIME t = st(2024, 1, 1, 9, 5, 3);
    // The integer is hour * 10000 + minute * 100 + second, so 9:05:03 gives 90503. A leading zero
    // of the hour is lost, and the number has five digits.
    EXPECT_EQ(ConvertSysTimeToIntTime(&t), 90503);
    // The digits have to be split before counting: 93005 is 9:30:05, which is 34205 seconds.
    EXPECT_EQ(ConvertMivoTimeToSeconds(93005), 9 * 3600 + 30 * 60 + 5);
    EXPECT_EQ(ConvertSystemTimeToSeconds(t), 9 * 3600 + 5 * 60 + 3);
    SYSTEMTIME s{};
    s.wYear = 1999;
    // 11045 seconds are split into 3, 4 and 5. The date fields stay as they were, which the year
    // 1999 shows.
    ConvertSecondsToSystemTime(3 * 3600 + 4 * 60 + 5, s);
    EXPECT_EQ(s.wHour, 3);
    EXPECT_EQ(s.wMinute, 4);
    EXPECT_EQ(s.wSecond, 5);
    EXPECT_EQ(s.wYear, 1999);

    // Unlike the conversion from seconds, this one also writes the date.
    SYSTEMTIME now{};
    ConvertIntTimeToSysTime(235958, &now);
    EXPECT_EQ(now.wHour, 23);
    EXPECT_EQ(now.wMinute, 59);
    EXPECT_EQ(now.wSecond, 58);
    EXPECT_GE(now.wYear, 2024); // the date is today's
}

TEST(DateConvert, OdbcRecords)
{
    tagTIMESTAMP_STRUCT ts = ConvertMivoDateToDbTimeStamp(20240229);
    EXPECT_EQ(ts.year, 2024);
    EXPECT_EQ(ts.month, 2);
    EXPECT_EQ(ts.day, 29);
    EXPECT_EQ(ts.hour, 0);
    EXPECT_EQ(ts.fraction, 0u);
    // The way back to an integer date drops the time of day, so the hour must not influence the
    // result.
    ts.hour = 13;
    EXPECT_EQ(ConvertDbTimeStampToMivoDate(ts), 20240229);
    tagDATE_STRUCT d = ConvertMivoDateToDBDate(19991231);
    EXPECT_EQ(ConvertDBDateToMivoDate(d), 19991231);
    tagTIME_STRUCT t = ConvertMivoTimeToDbTime(93005);
    EXPECT_EQ(t.hour, 9);
    EXPECT_EQ(t.minute, 30);
    EXPECT_EQ(t.second, 5);
    EXPECT_EQ(ConvertDbTimeToMivoTime(t), 93005);
}

// Day 1 is 1 January of year 1, which makes 1 January 1970 day 719163. The difference of two such
// numbers is a count of days: 28 February to 1 March 2024 gives 2 because of the leap day.
TEST(DateConvert, RataDieAndUnixTime)
{
    EXPECT_EQ(RataDieDay(1, 1, 1), 1);
    EXPECT_EQ(RataDieDay(1, 1, 2), 2);
    EXPECT_EQ(RataDieDay(1970, 1, 1), 719163);
    EXPECT_EQ(RataDieDay(2024, 3, 1) - RataDieDay(2024, 2, 28), 2);

    // A FILETIME counts steps of 100 nanoseconds, 10000000 to the second. The extra ticks show
    // rounding to the nearest second: 4999999 still rounds down, and exactly half a second,
    // 5000000, rounds up.
    const unsigned long long base = FILETIME_UNIX_EPOCH + 1704445503ULL * 10000000ULL;
    struct Case
    {
        unsigned long long extraTicks;
        long long seconds;
    };
    for (const Case& c : {Case{0, 1704445503LL}, Case{4000000, 1704445503LL}, Case{4999999, 1704445503LL},
                          Case{5000000, 1704445504LL}, Case{9999999, 1704445504LL}})
    {
        const unsigned long long ticks = base + c.extraTicks;
        // The 64-bit count is split into its lower and upper 32 bits, as FILETIME stores them.
        FILETIME ft{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
        EXPECT_EQ(ConvertFILETIMEToUnixTime(ft), c.seconds) << c.extraTicks;
    }
}

TEST(DateCalendar, DateArithmetic)
{
    struct Case
    {
        // One number of days is tried in both directions. From 1 March 2024, 366 days forward
        // reach 2 March 2025, as no leap day lies between, while 366 days back cross 29 February
        // and reach 1 March 2023.
        int date, days, inc, dec;
    };
    const Case cases[] = {
        {20240228, 1, 20240229, 20240227},   {20240229, 1, 20240301, 20240228}, {20231231, 1, 20240101, 20231230},
        {20240301, 366, 20250302, 20230301}, {20240115, 0, 20240115, 20240115},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IncDate(c.date, c.days), c.inc) << c.date;
        EXPECT_EQ(DecDate(c.date, c.days), c.dec) << c.date;
    }
    EXPECT_EQ(GetDaysBetweenDates(20240301, 20240201), 29);
    // The order of the two dates does not matter, and the result is never negative here.
    EXPECT_EQ(GetDaysBetweenDates(20240201, 20240301), 29);
    EXPECT_EQ(GetDaysBetweenDates(20240101, 20240101), 0);
    EXPECT_EQ(GetDaysOfYear(2024), 366);
    EXPECT_EQ(GetDaysOfYear(2023), 365);
    // A year divisible by 100 is a leap year only if 400 divides it as well, so 1900 has 365 days
    // and 2000 has 366.
    EXPECT_EQ(GetDaysOfYear(1900), 365);
    EXPECT_EQ(GetDaysOfYear(2000), 366);
}

// Date arithmetic is calendar arithmetic: a zone that moves its clocks, or
// moved its standard offset, changes nothing.
TEST(DateCalendar, DateArithmeticIgnoresTheZone)
{
    for (const char* zone : {"UTC", "Europe/Moscow", "Europe/Berlin", "America/New_York", "Pacific/Apia"})
    {
        TimeZone tz(zone);
        EXPECT_EQ(IncDate(20240330, 2), 20240401) << zone;
        EXPECT_EQ(DecDate(20241028, 2), 20241026) << zone;
        // Moscow set its standard time back by one hour in October 2014. Adding 365 * 24 hours to
        // local midnight would end at 23:00 on 31 December, one day short.
        EXPECT_EQ(IncDate(20140101, 365), 20150101) << zone;
        EXPECT_EQ(GetDaysBetweenDates(20140101, 20150101), 365) << zone;
        // Apia left out 30 December 2011 when it crossed the date line. The calendar count still
        // includes that day, so two days after the 29th is the 31st.
        EXPECT_EQ(IncDate(20111229, 2), 20111231) << zone;
    }
}

// A shift counts only Monday to Friday, in both directions. A shift of 0 returns the date
// unchanged even at a weekend.
TEST(DateCalendar, WorkingDaysAndWeekdays)
{
    struct Case
    {
        int date, days, expected;
    };
    const Case cases[] = {
        {20240105, 1, 20240108},  // Friday + 1 = Monday
        {20240106, 0, 20240106},  // Saturday + 0 = that Saturday
        {20240106, 1, 20240108},  // Saturday + 1 = Monday
        {20240101, 5, 20240108},  // Monday + 5 = next Monday
        {20240108, -1, 20240105}, // Monday - 1 = Friday
    };
    for (const Case& c : cases)
        EXPECT_EQ(IncDateWithoutWeekends(c.date, c.days), c.expected) << c.date << " + " << c.days;

    // Weekdays run from 0 for Sunday to 6 for Saturday, as in SYSTEMTIME.
    EXPECT_EQ(DateToDayOfWeek(20240105), 5);
    EXPECT_EQ(DateToDayOfWeek(20240107), 0);
    EXPECT_EQ(DateToDayOfWeek(20240106), 6);
    EXPECT_EQ(DateToDayOfWeek(16010101), 1);
}

TEST(DateCalendar, TimeShifts)
{
    TimeZone tz("Europe/Moscow");
    int date = 0;
    // The shift is written as HHMMSS, not as seconds: 10000 is one hour. 23:30 plus one hour is
    // 00:30, returned as 3000, and the new date comes back through the last argument.
    EXPECT_EQ(AddTimeShift(20240101, 233000, 10000, date), 3000);
    EXPECT_EQ(date, 20240102);
    EXPECT_EQ(AddTimeShift(20240101, 3000, -10000, date), 233000);
    EXPECT_EQ(date, 20231231);
    EXPECT_EQ(AddTimeShift(20240101, 120000, -13000), 103000); // -01:30
    EXPECT_EQ(AddTimeShift(20240101, 120000, 5), 120005);

    int d = 20240229, t = 235959;
    // Date and time are changed in place, and the new time is returned as well. Midnight is the
    // integer 0, which is a valid time and no sign of failure.
    EXPECT_EQ(ConvertTimeWithShift(d, t, 1), 0);
    EXPECT_EQ(d, 20240301);
    EXPECT_EQ(t, 0);

    // IncTime takes its shift in seconds, so -3600 is one hour back. The result holds just the
    // time, and a change of date is not reported.
    EXPECT_EQ(IncTime(20240101, 235959, 2), 1);
    EXPECT_EQ(IncTime(20240101, 100000, -3600), 90000);
    // The limit itself does not count as elapsed; the second time must lie beyond the start plus
    // the given seconds. From 23:59:59 with 1 second the limit is 0:00:00 of the next day, and
    // 0:00:01 is the first time that passes.
    EXPECT_FALSE(IsTimeElapsed(20240101, 100000, 20240101, 100000, 0));
    EXPECT_TRUE(IsTimeElapsed(20240101, 100000, 20240101, 100001, 0));
    EXPECT_FALSE(IsTimeElapsed(20240101, 235959, 20240102, 0, 1));
    EXPECT_TRUE(IsTimeElapsed(20240101, 235959, 20240102, 1, 1));
}

// A time of day in winter stays that time of day whatever season it is when
// the call runs, and a shift over the clock change counts real seconds.
TEST(DateCalendar, TimesOfDayAcrossDaylightSaving)
{
    TimeZone tz("Europe/Berlin");
    EXPECT_EQ(IncTime(20240115, 120000, 0), 120000);
    EXPECT_EQ(IncTime(20240715, 120000, 0), 120000);
    // 2024-03-31 02:00 the clocks went to 03:00.
    EXPECT_EQ(IncTime(20240331, 13000, 3600), 33000);
    int date = 0;
    EXPECT_EQ(AddTimeShift(20241027, 10000, 20000, date), 20000); // 01:00 + 2 h with the hour given back
    EXPECT_EQ(date, 20241027);
    EXPECT_FALSE(IsTimeElapsed(20240331, 10000, 20240331, 40000, 7200)); // only 2 real hours
}

TEST(DateSystemTime, OffsetAndDifference)
{
    const SYSTEMTIME a = st(2024, 2, 28, 23, 0, 0);
    // The offset is in seconds and is carried into the date: 28 February 23:00 plus two hours is
    // 01:00 on the 29th, a Thursday. The weekday is computed anew, since a holds 0 there.
    const SYSTEMTIME b = OffsetSystemTime(a, 2 * 3600);
    EXPECT_EQ(b.wMonth, 2);
    EXPECT_EQ(b.wDay, 29);
    EXPECT_EQ(b.wHour, 1);
    EXPECT_EQ(b.wDayOfWeek, 4);
    const SYSTEMTIME c = OffsetSystemTime(a, -24 * 3600);
    EXPECT_EQ(c.wDay, 27);
    // The result is the second time minus the first in steps of 100 nanoseconds. With the later
    // time first it is 0, whereas a plain unsigned subtraction would wrap to a huge number.
    EXPECT_EQ(DifferenceBetweenSystemtimes(a, b), 2ULL * 3600 * 10000000);
    EXPECT_EQ(DifferenceBetweenSystemtimes(b, a), 0ULL);
    EXPECT_EQ(DifferenceBetweenSystemtimes(a, a), 0ULL);

    // Moscow is three hours ahead of UTC on this date, so 23:00 on the 28th becomes 02:00 on the
    // 29th.
    TimeZone tz("Europe/Moscow");
    SYSTEMTIME local{};
    ASSERT_TRUE(Library::Utils::ConvertUtcTimeToLocalTime(&a, &local));
    EXPECT_EQ(local.wDay, 29);
    EXPECT_EQ(local.wHour, 2);
}

TEST(DateText, DatesAndTimes)
{
    const SYSTEMTIME r = st(2024, 5, 31, 9, 30, 5);
    EXPECT_EQ(ConvertDateToString(&r, '-'), "2024-05-31");
    EXPECT_EQ(ConvertDateToString(nullptr, '-'), "");

    struct DateCase
    {
        // 0 puts the day first, 1 the year and 2 the month. Any other number tried here, below or
        // above that range, gives an empty text.
        int format;
        const char* text;
    };
    for (const DateCase& c : {DateCase{0, "31.05.2024"}, DateCase{1, "2024.05.31"}, DateCase{2, "05.31.2024"},
                              DateCase{3, ""}, DateCase{-1, ""}})
        EXPECT_EQ(MivoDateToString(20240531, '.', c.format), c.text) << c.format;
    // The year is filled up to four digits: 5010203 is year 501, month 2, day 3.
    EXPECT_EQ(MivoDateToString(5010203, '/', DATE_FORMAT_YMD), "0501/02/03");

    EXPECT_EQ(ConvertTimeToString(&r, TIME_FORMAT_HH), "09:30:05");
    // This format drops the leading zero of the hour only; minutes and seconds keep two digits.
    EXPECT_EQ(ConvertTimeToString(&r, TIME_FORMAT_H), "9:30:05");
    EXPECT_EQ(ConvertTimeToString(&r, 2), "");
    EXPECT_EQ(ConvertIntTimeToString(93005, 0), "09:30:05");
    // A negative time has no text, while 0 is midnight and does have one.
    EXPECT_EQ(ConvertIntTimeToString(-1, 0), "");
    EXPECT_EQ(ConvertIntTimeToString(0, 1), "0:00:00");
    EXPECT_EQ(MivoTimeToString(93005, ':', 1), "9:30:05");
    EXPECT_EQ(MivoTimeToString(93005, '-', 0), "09-30-05");
    EXPECT_EQ(MivoTimeToString(93005, '-', 9), "");
}

TEST(DateText, ReadingDates)
{
    struct Case
    {
        const char* text;
        char separator;
        bool ok;
        // The fields are checked after a failure too. A missing part leaves the record at zero,
        // but a month of 0 is refused after all three fields were written, so a caller must not
        // expect an untouched record when the result is false.
        int y, m, d;
    };
    const Case cases[] = {
        {"2024-05-31", '-', true, 2024, 5, 31},  {"2024.5.1", '.', true, 2024, 5, 1}, {"2024-05", '-', false, 0, 0, 0},
        {"2024-00-31", '-', false, 2024, 0, 31}, {"", '-', false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SYSTEMTIME r{};
        EXPECT_EQ(ConvertStringToDate(c.text, &r, c.separator), c.ok) << c.text;
        EXPECT_EQ(r.wYear, c.y) << c.text;
        EXPECT_EQ(r.wMonth, c.m) << c.text;
        EXPECT_EQ(r.wDay, c.d) << c.text;
    }
    SYSTEMTIME r{};
    EXPECT_FALSE(ConvertStringToDate(nullptr, &r, '-'));
    // The 150 digits fill all the characters that are read, so no separator is ever reached.
    const std::string longText = std::string(150, '1') + "-05-31";
    EXPECT_FALSE(ConvertStringToDate(longText.c_str(), &r, '-')); // only the first 99 characters count

    EXPECT_TRUE(ConvertStringToTime("09:30:05", &r));
    EXPECT_EQ(r.wHour, 9);
    EXPECT_EQ(r.wMinute, 30);
    EXPECT_EQ(r.wSecond, 5);
    EXPECT_FALSE(ConvertStringToTime("09:30", &r));

    SYSTEMTIME p{};
    // Empty parts are skipped, so the doubled point does not shift the month. The order is day,
    // month, year.
    ParseStringDateToSysTime("31..05.2024", &p, '.');
    EXPECT_EQ(p.wDay, 31);
    EXPECT_EQ(p.wMonth, 5);
    EXPECT_EQ(p.wYear, 2024);
    // Missing parts are written as 0, which overwrites the month and year left in p by the call
    // before.
    ParseStringDateToSysTime("7", &p, '.');
    EXPECT_EQ(p.wDay, 7);
    EXPECT_EQ(p.wMonth, 0);
    EXPECT_EQ(p.wYear, 0);
    ParseStringDateToSysTime("1.2.3", nullptr, '.');

    ParseStringToSysTime("9:5", &p);
    EXPECT_EQ(p.wHour, 9);
    EXPECT_EQ(p.wMinute, 5);
    EXPECT_EQ(p.wSecond, 0);
    EXPECT_EQ(ConvertStringToIntTime("23:59:58"), 235958);
    // The empty part is skipped here as well, so the 5 counts as minutes: 7:05:00 gives 70500.
    EXPECT_EQ(ConvertStringToIntTime("7::5"), 70500);

    SYSTEMTIME full{};
    // The text carries neither milliseconds nor a weekday, so both fields have to keep what the
    // caller put there.
    full.wMilliseconds = 123;
    full.wDayOfWeek = 3;
    EXPECT_TRUE(ConvertDateTimeStringToSystemTime("2024-01-05T09:05:03", full));
    EXPECT_EQ(full.wYear, 2024);
    EXPECT_EQ(full.wDay, 5);
    EXPECT_EQ(full.wSecond, 3);
    EXPECT_EQ(full.wMilliseconds, 123);
    EXPECT_EQ(full.wDayOfWeek, 3);
    EXPECT_FALSE(ConvertDateTimeStringToSystemTime("05.01.2024", full));
}

TEST(DateConvert, CurrentDateIsTheLocalDate)
{
    TimeZone tz("Pacific/Kiritimati"); // UTC+14: differs from UTC most of the day
    // The bounds read the fine wall clock GetCurrentMivoDate reads: time()
    // may read the kernel's coarse clock, a tick behind.
    const auto wallSeconds = [] { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); };
    // The call is enclosed between two readings of the clock. Midnight may pass in between, so the
    // date of either reading is accepted below.
    const time_t before = wallSeconds();
    const int today = GetCurrentMivoDate();
    const time_t after = wallSeconds();
    auto dateOf = [](time_t t)
    {
        std::tm l{};
        ::localtime_r(&t, &l);
        // tm_year counts from 1900 and tm_mon from 0, hence the two corrections before the digits
        // are put together.
        return (l.tm_year + 1900) * 10000 + (l.tm_mon + 1) * 100 + l.tm_mday;
    };
    EXPECT_TRUE(today == dateOf(before) || today == dateOf(after));
}
