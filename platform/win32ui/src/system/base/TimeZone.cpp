// The local time zone of the process and the conversions that use it.
//
// The zone is the machine's (TZ, else /etc/localtime, with its daylight
// rules, through the C library) unless a test sets one: the times a person
// sees are the person's own.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>

#include "ThreadSafety.h"
#include "system/base/SystemBase.h"
#include "win32ui/SystemSettings.h"

using namespace win32ui::internal;

namespace
{

constexpr long long kTicksPerMillisecond = 10000;
constexpr long long kTicksPerMinute = 60LL * 1000 * kTicksPerMillisecond;
constexpr long long kTicksPerDay = 24LL * 60 * kTicksPerMinute;

TIME_ZONE_INFORMATION moscow()
{
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = -180;
    const char16_t standard[] = u"Russian Standard Time";
    const char16_t daylight[] = u"Russian Daylight Time";
    std::memcpy(zone.StandardName, standard, sizeof standard);
    std::memcpy(zone.DaylightName, daylight, sizeof daylight);
    return zone;
}

struct LocalZone
{
    hestor::Mutex lock;
    // None: the machine's zone.
    std::optional<TIME_ZONE_INFORMATION> zone HESTOR_GUARDED_BY(lock);
};

LocalZone& localZone()
{
    static LocalZone* zone = new LocalZone; // used until exit
    return *zone;
}

std::optional<TIME_ZONE_INFORMATION> setZone()
{
    LocalZone& z = localZone();
    hestor::ExclusiveLock<hestor::Mutex> guard(z.lock);
    return z.zone;
}

TIME_ZONE_INFORMATION machineZone();

TIME_ZONE_INFORMATION currentZone()
{
    const std::optional<TIME_ZONE_INFORMATION> zone = setZone();
    return zone ? *zone : machineZone();
}

bool isLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 of a proleptic Gregorian date.
long long daysFromCivil(long long year, unsigned month, unsigned day)
{
    year -= month <= 2;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(year - era * 400);
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Days from 1601-01-01, the FILETIME epoch.
long long daysFrom1601(int year, int month, int day)
{
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - daysFromCivil(1601, 1, 1);
}

bool validTime(const SYSTEMTIME& t)
{
    return t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
           t.wDay <= daysInMonth(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 &&
           t.wMilliseconds < 1000;
}

long long ticksOf(const SYSTEMTIME& t)
{
    return daysFrom1601(t.wYear, t.wMonth, t.wDay) * kTicksPerDay +
           ((t.wHour * 60LL + t.wMinute) * 60LL + t.wSecond) * 1000LL * kTicksPerMillisecond +
           t.wMilliseconds * kTicksPerMillisecond;
}

SYSTEMTIME timeOf(long long ticks)
{
    SYSTEMTIME out{};
    FILETIME ft = FileTimeOfTicks(static_cast<unsigned long long>(ticks));
    FileTimeToSystemTime(&ft, &out);
    return out;
}

int yearOf(long long ticks)
{
    return timeOf(ticks).wYear;
}

// The local time of a zone's change in a year, from its rule: wYear 0
// gives the wDay-th (5: the last) wDayOfWeek of the month; a rule with a
// year is a date of that year only. False when there is none that year.
bool transitionOf(const SYSTEMTIME& rule, int year, long long& ticks)
{
    if (rule.wMonth < 1 || rule.wMonth > 12)
        return false;
    int day = 0;
    if (rule.wYear != 0)
    {
        if (rule.wYear != year)
            return false;
        day = rule.wDay;
    }
    else
    {
        // Day of week of the 1st: 1970-01-01 was a Thursday (4).
        const long long first = daysFromCivil(year, rule.wMonth, 1);
        const int weekday = static_cast<int>(((first % 7) + 7 + 4) % 7);
        day = 1 + (rule.wDayOfWeek - weekday + 7) % 7 + 7 * (rule.wDay - 1);
        while (day > daysInMonth(year, rule.wMonth))
            day -= 7;
    }
    if (day < 1 || day > daysInMonth(year, rule.wMonth))
        return false;
    SYSTEMTIME at = rule;
    at.wYear = static_cast<WORD>(year);
    at.wDay = static_cast<WORD>(day);
    ticks = ticksOf(at);
    return true;
}

bool hasDaylight(const TIME_ZONE_INFORMATION& zone)
{
    return zone.StandardDate.wMonth != 0 && zone.DaylightDate.wMonth != 0;
}

// Whether an instant falls in daylight time; the instant is UTC when utc is
// set, else a local time of the zone.
bool inDaylight(const TIME_ZONE_INFORMATION& zone, long long ticks, bool utc)
{
    if (!hasDaylight(zone))
        return false;
    const int year = yearOf(utc ? ticks - zone.Bias * kTicksPerMinute : ticks);
    long long start = 0;
    long long end = 0;
    if (!transitionOf(zone.DaylightDate, year, start) || !transitionOf(zone.StandardDate, year, end))
        return false;
    if (utc)
    {
        // Daylight begins at a standard local time and ends at a daylight one.
        start += (zone.Bias + zone.StandardBias) * kTicksPerMinute;
        end += (zone.Bias + zone.DaylightBias) * kTicksPerMinute;
    }
    // A zone south of the equator has its summer across the new year.
    return start < end ? (ticks >= start && ticks < end) : (ticks >= start || ticks < end);
}

// Minutes to add to a local time for UTC at an instant of the zone.
long long biasAt(const TIME_ZONE_INFORMATION& zone, long long ticks, bool utc)
{
    if (!hasDaylight(zone))
        return zone.Bias;
    return zone.Bias + (inDaylight(zone, ticks, utc) ? zone.DaylightBias : zone.StandardBias);
}

long long nowTicks()
{
    SYSTEMTIME now{};
    GetSystemTime(&now);
    return ticksOf(now);
}

// ------------------------------------------------------ the machine's zone
// Through the C library, which reads TZ (else /etc/localtime) with the
// zone's daylight rules of every year. tzset is called first each time, as
// the reentrant calls need not look at TZ again.

constexpr long long kTicksPerSecond = 1000 * kTicksPerMillisecond;
// Ticks from 1601-01-01 to 1970-01-01.
constexpr long long kUnixEpochTicks = 11644473600LL * kTicksPerSecond;

// Seconds east of UTC at a UTC instant (ticks), and whether that is
// daylight time.
long machineOffsetAt(long long ticks, bool* daylight = nullptr)
{
    tzset();
    const time_t seconds = static_cast<time_t>((ticks - kUnixEpochTicks) / kTicksPerSecond);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return 0;
    if (daylight != nullptr)
        *daylight = local.tm_isdst > 0;
    return local.tm_gmtoff;
}

// A UTC instant as the machine's local time, or back (a local time that a
// change skips or repeats takes the offset before the change).
bool machineShift(long long ticks, bool toLocal, long long& out)
{
    long long offset = machineOffsetAt(ticks);
    if (!toLocal)
    {
        // The offset in force at the UTC instant this local time names.
        offset = machineOffsetAt(ticks - offset * kTicksPerSecond);
        offset = machineOffsetAt(ticks - offset * kTicksPerSecond);
    }
    const long long delta = (toLocal ? offset : -offset) * kTicksPerSecond;
    if (ticks + delta < 0)
        return false;
    out = ticks + delta;
    return true;
}

void copyName(char16_t* out, std::size_t size, const char* name)
{
    for (std::size_t i = 0; name != nullptr && name[i] != '\0' && i + 1 < size; ++i)
        out[i] = static_cast<unsigned char>(name[i]);
}

// The local time (as a rule of that year only) of the change at or after
// from before to: the first minute whose offset differs from from's.
SYSTEMTIME changeRule(long long from, long long to)
{
    const long before = machineOffsetAt(from);
    long long low = from;
    long long high = to;
    while (high - low > kTicksPerMinute)
    {
        const long long middle = low + (high - low) / 2 / kTicksPerMinute * kTicksPerMinute;
        if (machineOffsetAt(middle) == before)
            low = middle;
        else
            high = middle;
    }
    // Given as the local time on the clock before the change, as at home.
    SYSTEMTIME rule = timeOf(high + before * kTicksPerSecond);
    rule.wSecond = 0;
    rule.wMilliseconds = 0;
    return rule;
}

TIME_ZONE_INFORMATION machineZone()
{
    TIME_ZONE_INFORMATION zone{};
    const long long now = nowTicks();
    SYSTEMTIME today = timeOf(now);
    SYSTEMTIME first{};
    first.wYear = today.wYear;
    first.wMonth = 1;
    first.wDay = 1;
    const long long start = ticksOf(first);
    // The year's offsets, looked at day by day: the standard one is the
    // lowest, a daylight one the highest.
    long standard = machineOffsetAt(start);
    long summer = standard;
    long long daylightFrom = -1;
    long long standardFrom = -1;
    long previous = standard;
    const int days = isLeap(today.wYear) ? 366 : 365;
    for (int day = 1; day <= days; ++day)
    {
        const long long at = start + day * kTicksPerDay;
        bool daylight = false;
        const long offset = machineOffsetAt(at, &daylight);
        if (offset != previous)
        {
            if (offset > previous && daylightFrom < 0)
                daylightFrom = at - kTicksPerDay;
            else if (offset < previous && standardFrom < 0)
                standardFrom = at - kTicksPerDay;
        }
        standard = std::min(standard, offset);
        summer = std::max(summer, offset);
        previous = offset;
    }
    zone.Bias = static_cast<LONG>(-standard / 60);
    tzset();
    copyName(zone.StandardName, sizeof zone.StandardName / sizeof zone.StandardName[0], tzname[0]);
    copyName(zone.DaylightName, sizeof zone.DaylightName / sizeof zone.DaylightName[0], tzname[1]);
    if (summer != standard && daylightFrom >= 0 && standardFrom >= 0)
    {
        zone.DaylightBias = static_cast<LONG>(-(summer - standard) / 60);
        zone.DaylightDate = changeRule(daylightFrom, daylightFrom + kTicksPerDay);
        zone.StandardDate = changeRule(standardFrom, standardFrom + kTicksPerDay);
    }
    return zone;
}

constexpr long long kLastTick = 0x7FFFFFFFFFFFFFFFLL;

bool shifted(long long ticks, long long minutes, long long& out)
{
    const long long delta = minutes * kTicksPerMinute;
    if ((delta > 0 && ticks > kLastTick - delta) || ticks + delta < 0)
        return false;
    out = ticks + delta;
    return true;
}

// A UTC time as local time of a zone (toLocal), or a local time as UTC.
BOOL convertSystemTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* in, LPSYSTEMTIME out, bool toLocal)
{
    if (in == nullptr || out == nullptr || !validTime(*in))
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const long long ticks = ticksOf(*in);
    long long result = 0;
    const std::optional<TIME_ZONE_INFORMATION> set = zone ? std::optional<TIME_ZONE_INFORMATION>(*zone) : setZone();
    if (!set)
    {
        if (!machineShift(ticks, toLocal, result))
        {
            SetWin32Error(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        *out = timeOf(result);
        return TRUE;
    }
    const long long bias = biasAt(*set, ticks, toLocal);
    if (!shifted(ticks, toLocal ? -bias : bias, result))
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *out = timeOf(result);
    return TRUE;
}

// A UTC file time as local file time (toLocal), or back, with the bias the
// local zone has now, as at home.
BOOL convertFileTime(const FILETIME* in, LPFILETIME out, bool toLocal)
{
    if (in == nullptr || out == nullptr)
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::optional<TIME_ZONE_INFORMATION> set = setZone();
    const long long bias = set ? biasAt(*set, nowTicks(), true) : -machineOffsetAt(nowTicks()) / 60;
    long long result = 0;
    if (!shifted(static_cast<long long>(FileTimeTicks(*in)), toLocal ? -bias : bias, result))
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *out = FileTimeOfTicks(static_cast<unsigned long long>(result));
    return TRUE;
}

} // namespace

namespace win32ui
{

void SetLocalTimeZone(const TIME_ZONE_INFORMATION& zone)
{
    LocalZone& z = localZone();
    hestor::ExclusiveLock<hestor::Mutex> guard(z.lock);
    z.zone = zone;
}

void ResetLocalTimeZone()
{
    LocalZone& z = localZone();
    hestor::ExclusiveLock<hestor::Mutex> guard(z.lock);
    z.zone.reset();
}

TIME_ZONE_INFORMATION MoscowTimeZone()
{
    return moscow();
}

} // namespace win32ui

DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION out)
{
    if (out == nullptr)
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return TIME_ZONE_ID_INVALID;
    }
    *out = currentZone();
    if (!hasDaylight(*out))
        return TIME_ZONE_ID_UNKNOWN;
    if (!setZone())
    {
        bool daylight = false;
        machineOffsetAt(nowTicks(), &daylight);
        return daylight ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
    }
    return inDaylight(*out, nowTicks(), true) ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* utc, LPSYSTEMTIME local)
{
    return convertSystemTime(zone, utc, local, true);
}

BOOL TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* local, LPSYSTEMTIME utc)
{
    return convertSystemTime(zone, local, utc, false);
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local)
{
    return convertFileTime(utc, local, true);
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME utc)
{
    return convertFileTime(local, utc, false);
}
