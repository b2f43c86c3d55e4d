#pragma once
// The library's own Win32-style time records and calls. Internal: none of
// them is exported, so they never meet the calls of the same names that the
// common base library defines.

#include <cstdint>
#include <string>

namespace kerbo
{

struct SYSTEMTIME
{
    std::uint16_t wYear;
    std::uint16_t wMonth;     // 1..12
    std::uint16_t wDayOfWeek; // 0 = Sunday; written by FileTimeToSystemTime, not read
    std::uint16_t wDay;
    std::uint16_t wHour;
    std::uint16_t wMinute;
    std::uint16_t wSecond;
    std::uint16_t wMilliseconds;
};

// 100-nanosecond ticks since 1601-01-01 00:00:00, low half first. UTC or
// local is the caller's business: the conversions do no zone arithmetic.
struct FILETIME
{
    std::uint32_t dwLowDateTime;
    std::uint32_t dwHighDateTime;
};

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = 864'000'000'000;
constexpr std::int64_t kTicks1601To1970 = 116'444'736'000'000'000;
constexpr std::int64_t kDayNumber1601 = 2'305'814; // Julian day number of 1601-01-01
constexpr std::int64_t kDayNumber1970 = 2'440'588;

inline std::uint64_t ToTicks(const FILETIME& ft)
{
    return (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

inline FILETIME FromTicks(std::uint64_t ticks)
{
    return {static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
}

// Julian day number of a proleptic Gregorian date, and back.
std::int64_t DayNumberFromDate(std::int64_t year, unsigned month, unsigned day);
void DateFromDayNumber(std::int64_t dayNumber, std::int64_t& year, unsigned& month, unsigned& day);

// Days 1..31, months 1..12 and years 1400..9999 are checked, then the day
// against the month. Hours, minutes, seconds and milliseconds are added as
// a duration. On failure *ft is unchanged and errorText says why.
bool SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft, std::string& errorText);
// As above; a failure is also written to the errors log.
bool SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft);

// On failure (a date past 9999-12-31) *st is unchanged.
bool FileTimeToSystemTimeImpl(const FILETIME* ft, SYSTEMTIME* st, std::string& errorText);
bool FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st);

// Current local time: UTC plus GetLocalTimeOffset, no daylight saving.
void GetLocalTime(SYSTEMTIME* st);

// The zone's standard offset in seconds east of Greenwich, taken once per
// process on first use.
std::int64_t GetLocalTimeOffset();

// The monotonic clock in whole milliseconds.
std::int64_t GetSteadyMilliseconds();

} // namespace kerbo
