#include "kerbo/DateTimeUtils.h"

#include "kerbo/Assert.h"
#include "kerbo/EventSink.h"
#include "kerbo/ProcessUtils.h"

#include <cerrno>
#include <ctime>
#include <sstream>
#include <stdexcept>
#include <time.h>

namespace kerbo
{

std::int64_t DayNumberFromDate(std::int64_t year, unsigned month, unsigned day)
{
    const std::int64_t a = (14 - static_cast<std::int64_t>(month)) / 12;
    const std::int64_t y = year + 4800 - a;
    const std::int64_t m = static_cast<std::int64_t>(month) + 12 * a - 3;
    return static_cast<std::int64_t>(day) + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

void DateFromDayNumber(std::int64_t dayNumber, std::int64_t& year, unsigned& month, unsigned& day)
{
    const std::int64_t a = dayNumber + 32044;
    const std::int64_t b = (4 * a + 3) / 146097;
    const std::int64_t c = a - 146097 * b / 4;
    const std::int64_t d = (4 * c + 3) / 1461;
    const std::int64_t e = c - 1461 * d / 4;
    const std::int64_t m = (5 * e + 2) / 153;
    day = static_cast<unsigned>(e - (153 * m + 2) / 5 + 1);
    month = static_cast<unsigned>(m + 3 - 12 * (m / 10));
    year = 100 * b + d - 4800 + m / 10;
}

namespace
{

bool IsLeapYear(unsigned year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned DaysInMonth(unsigned year, unsigned month)
{
    switch (month)
    {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return IsLeapYear(year) ? 29 : 28;
    default:
        return 31;
    }
}

// The calendar checks in their fixed order; null when the date is valid.
const char* CheckDate(unsigned year, unsigned month, unsigned day)
{
    if (day < 1 || day > 31)
        return "Day of month value is out of range 1..31";
    if (month < 1 || month > 12)
        return "Month number is out of range 1..12";
    if (year < 1400 || year > 9999)
        return "Year is out of valid range: 1400..9999";
    if (day > DaysInMonth(year, month))
        return "Day of month is not valid for year";
    return nullptr;
}

} // namespace

bool SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft, std::string& errorText)
{
    if (!st || !ft)
    {
        KERBO_ASSERT(false);
        errorText = "Invalid params";
        return false;
    }
    try
    {
        if (const char* failed = CheckDate(st->wYear, st->wMonth, st->wDay))
        {
            errorText = std::string("SystemTimeToFileTime failed ") + failed;
            return false;
        }
        const std::int64_t days = DayNumberFromDate(st->wYear, st->wMonth, st->wDay) - kDayNumber1970;
        const std::int64_t seconds =
            days * 86400 + std::int64_t{st->wHour} * 3600 + std::int64_t{st->wMinute} * 60 + std::int64_t{st->wSecond};
        const std::int64_t ticks =
            seconds * kTicksPerSecond + std::int64_t{st->wMilliseconds} * 10'000 + kTicks1601To1970;
        // Dates from 1400 pass the calendar checks but have no tick count:
        // refuse them rather than store a wrapped-around value.
        if (ticks < 0)
        {
            errorText = "SystemTimeToFileTime failed Date is before 1601-01-01";
            return false;
        }
        *ft = FromTicks(static_cast<std::uint64_t>(ticks));
        return true;
    }
    catch (...)
    {
        errorText = "SystemTimeToFileTime failed. Unexpected exception.";
        return false;
    }
}

bool SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft)
{
    std::string errorText;
    if (SystemTimeToFileTime(st, ft, errorText))
        return true;
    kerbo::events::Error("%s", errorText.c_str());
    return false;
}

bool FileTimeToSystemTimeImpl(const FILETIME* ft, SYSTEMTIME* st, std::string& errorText)
{
    if (!ft || !st)
    {
        mivo::AssertFailImpl("false", "FileTimeToSystemTime", __FILE__, __LINE__);
        errorText = "Invalid params";
        return false;
    }
    const std::string head = "FileTimeToSystemTimeImpl(" + std::to_string(ft->dwHighDateTime) + ":" +
                             std::to_string(ft->dwLowDateTime) + ")";
    try
    {
        const std::uint64_t ticks = ToTicks(*ft);
        const std::int64_t dayNumber = static_cast<std::int64_t>(ticks / kTicksPerDay) + kDayNumber1601;
        std::int64_t year = 0;
        unsigned month = 0;
        unsigned day = 0;
        DateFromDayNumber(dayNumber, year, month, day);
        if (year > 9999)
        {
            errorText = head + " failed Year is out of valid range: 1400..9999";
            return false;
        }
        const std::uint64_t secondOfDay = (ticks / kTicksPerSecond) % 86400;
        SYSTEMTIME result{};
        result.wYear = static_cast<std::uint16_t>(year);
        result.wMonth = static_cast<std::uint16_t>(month);
        result.wDay = static_cast<std::uint16_t>(day);
        result.wDayOfWeek = static_cast<std::uint16_t>((dayNumber + 1) % 7);
        result.wHour = static_cast<std::uint16_t>(secondOfDay / 3600);
        result.wMinute = static_cast<std::uint16_t>(secondOfDay / 60 % 60);
        result.wSecond = static_cast<std::uint16_t>(secondOfDay % 60);
        result.wMilliseconds = static_cast<std::uint16_t>(ticks % kTicksPerSecond / 10'000);
        *st = result;
        return true;
    }
    catch (...)
    {
        errorText = head + " failed. Unknown error. ";
        return false;
    }
}

bool FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st)
{
    std::string errorText;
    if (FileTimeToSystemTimeImpl(ft, st, errorText))
        return true;
    kerbo::events::Error("%s", errorText.c_str());
    return false;
}

void GetLocalTime(SYSTEMTIME* st)
{
    if (!st)
    {
        KERBO_ASSERT(false);
        return;
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t nanos = static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    const std::int64_t ticks = nanos / 100 + kTicks1601To1970 + GetLocalTimeOffset() * kTicksPerSecond;
    const FILETIME ft = FromTicks(static_cast<std::uint64_t>(ticks));
    if (!FileTimeToSystemTime(&ft, st))
    {
        std::ostringstream text;
        text << "Failed to convert FileTime format to System Time format: \"" << OsErrorCode(errno) << "\"";
        throw std::runtime_error(text.str());
    }
}

namespace
{
std::int64_t ComputeLocalTimeOffset()
{
    const std::time_t now = std::time(nullptr);
    std::tm fields{};
    if (!::gmtime_r(&now, &fields))
        return 0;
    fields.tm_isdst = 0;
    const std::time_t asLocal = std::mktime(&fields);
    if (asLocal == static_cast<std::time_t>(-1))
        return 0;
    return static_cast<std::int64_t>(now - asLocal);
}
} // namespace

std::int64_t GetLocalTimeOffset()
{
    static const std::int64_t offset = ComputeLocalTimeOffset();
    return offset;
}

std::int64_t GetSteadyMilliseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec) / 1'000'000;
}

} // namespace kerbo
