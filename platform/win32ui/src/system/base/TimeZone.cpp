// The local time zone of the process and the conversions that use it.
//
// The zone is a fixed one (Moscow, UTC+3, no daylight saving) unless a test
// sets another: the machine's zone is never read, so the texts of times
// the client shows are the same on every machine.
#include <cstring>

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
    TIME_ZONE_INFORMATION zone HESTOR_GUARDED_BY(lock) = moscow();
};

LocalZone& localZone()
{
    static LocalZone* zone = new LocalZone; // used until exit
    return *zone;
}

TIME_ZONE_INFORMATION currentZone()
{
    LocalZone& z = localZone();
    hestor::ExclusiveLock<hestor::Mutex> guard(z.lock);
    return z.zone;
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
    const TIME_ZONE_INFORMATION z = zone ? *zone : currentZone();
    const long long ticks = ticksOf(*in);
    const long long bias = biasAt(z, ticks, toLocal);
    long long result = 0;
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
    const long long bias = biasAt(currentZone(), nowTicks(), true);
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
    SetLocalTimeZone(moscow());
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
