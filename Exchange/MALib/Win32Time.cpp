// The Win32-style layer on Linux: calendar and clock calls.
#include "Win32Linux.h"

#include <cerrno>
#include <cstdint>
#include <ctime>

namespace
{
// Seconds between 1601-01-01 and 1970-01-01.
constexpr long long EPOCH_SECONDS = 11644473600LL;

long long ticksOf(const struct timespec& ts)
{
    return static_cast<long long>(ts.tv_sec) * 10000000LL + ts.tv_nsec / 100;
}

bool clockTicks(clockid_t clock, long long& ticks)
{
    struct timespec ts;
    if (::clock_gettime(clock, &ts) != 0)
        return false;
    ticks = ticksOf(ts);
    return true;
}
} // namespace

void Convert_SYSTEMTIME2tm(const SYSTEMTIME* st, std::tm* out, long* nanoseconds)
{
    if (st == nullptr || out == nullptr)
        return;
    *out = std::tm{};
    out->tm_year = st->wYear - 1900;
    out->tm_mon = st->wMonth - 1;
    out->tm_mday = st->wDay;
    out->tm_hour = st->wHour;
    out->tm_min = st->wMinute;
    out->tm_sec = st->wSecond;
    out->tm_wday = st->wDayOfWeek;
    out->tm_isdst = 0;
    if (nanoseconds)
        *nanoseconds = static_cast<long>(st->wMilliseconds) * 1000000L;
}

void Convert_tm2SYSTEMTIME(const std::tm* in, const long* nanoseconds, SYSTEMTIME* st)
{
    if (in == nullptr || st == nullptr)
        return;
    st->wYear = static_cast<WORD>(in->tm_year + 1900);
    st->wMonth = static_cast<WORD>(in->tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(in->tm_wday);
    st->wDay = static_cast<WORD>(in->tm_mday);
    st->wHour = static_cast<WORD>(in->tm_hour);
    st->wMinute = static_cast<WORD>(in->tm_min);
    st->wSecond = static_cast<WORD>(in->tm_sec);
    st->wMilliseconds = static_cast<WORD>(nanoseconds ? *nanoseconds / 1000000L : 0);
}

void GetTime(std::tm* out, long* nanoseconds, bool local)
{
    struct timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    if (out)
    {
        if (local)
            ::localtime_r(&ts.tv_sec, out);
        else
            ::gmtime_r(&ts.tv_sec, out);
    }
    if (nanoseconds)
        *nanoseconds = ts.tv_nsec;
}

SYSTEMTIME GetSysTime(bool local)
{
    std::tm t{};
    long ns = 0;
    GetTime(&t, &ns, local);
    SYSTEMTIME st{};
    Convert_tm2SYSTEMTIME(&t, &ns, &st);
    return st;
}

void GetLocalTime(SYSTEMTIME* out)
{
    if (out)
        *out = GetSysTime(true);
}

void GetSystemTime(SYSTEMTIME* out)
{
    if (out)
        *out = GetSysTime(false);
}

BOOL SystemTimeToFileTime(const std::tm* in, const long* nanoseconds, FILETIME* out)
{
    if (in == nullptr || out == nullptr)
        return FALSE;
    std::tm t = *in;
    const time_t seconds = ::timegm(&t);
    // Year 65535 is past what a 64-bit tick count can hold: reject rather
    // than wrap.
    const __int128 ticks =
        (static_cast<__int128>(seconds) + EPOCH_SECONDS) * 10000000 + (nanoseconds ? *nanoseconds / 100 : 0);
    if (ticks > static_cast<__int128>(~0ULL) || ticks < static_cast<__int128>(INT64_MIN))
        return FALSE;
    // Times before 1601 are kept in two's complement, as the calendar
    // record gave them.
    *out = FileTimeOfTicks(static_cast<unsigned long long>(ticks));
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* in, FILETIME* out)
{
    if (in == nullptr || out == nullptr)
        return FALSE;
    std::tm t{};
    long ns = 0;
    Convert_SYSTEMTIME2tm(in, &t, &ns);
    return SystemTimeToFileTime(&t, &ns, out);
}

BOOL FileTimeToSystemTime(const FILETIME* in, std::tm* out, long* nanoseconds)
{
    if (in == nullptr || out == nullptr)
        return FALSE;
    const unsigned long long ticks = FileTimeTicks(*in);
    const time_t seconds = static_cast<time_t>(ticks / FILETIME_TICKS_PER_SECOND) - EPOCH_SECONDS;
    std::tm t{};
    if (::gmtime_r(&seconds, &t) == nullptr)
        return FALSE;
    *out = t;
    if (nanoseconds)
        *nanoseconds = static_cast<long>(ticks % FILETIME_TICKS_PER_SECOND) * 100;
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* in, SYSTEMTIME* out)
{
    if (in == nullptr || out == nullptr)
        return FALSE;
    std::tm t{};
    long ns = 0;
    if (!FileTimeToSystemTime(in, &t, &ns))
        return FALSE;
    if (t.tm_year + 1900 > 0xFFFF) // a year the record cannot hold
        return FALSE;
    Convert_tm2SYSTEMTIME(&t, &ns, out);
    return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b)
{
    const unsigned long long x = FileTimeTicks(*a);
    const unsigned long long y = FileTimeTicks(*b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool ConvertUtcTimeToLocalTime(const SYSTEMTIME* utc, SYSTEMTIME* local)
{
    if (utc == nullptr || local == nullptr)
        return false;
    std::tm t{};
    Convert_SYSTEMTIME2tm(utc, &t, nullptr);
    const time_t seconds = ::timegm(&t);
    std::tm l{};
    if (::localtime_r(&seconds, &l) == nullptr)
        return false;
    const long ns = static_cast<long>(utc->wMilliseconds) * 1000000L;
    Convert_tm2SYSTEMTIME(&l, &ns, local);
    return true;
}

bool ConvertLocalTimeToUtcTime(const SYSTEMTIME* local, SYSTEMTIME* utc)
{
    if (local == nullptr || utc == nullptr)
        return false;
    std::tm t{};
    Convert_SYSTEMTIME2tm(local, &t, nullptr);
    // Let the zone decide whether daylight saving applies to that time;
    // a fixed "no daylight saving" would put summer times an hour off.
    t.tm_isdst = -1;
    const time_t seconds = ::mktime(&t);
    std::tm u{};
    if (::gmtime_r(&seconds, &u) == nullptr)
        return false;
    const long ns = static_cast<long>(local->wMilliseconds) * 1000000L;
    Convert_tm2SYSTEMTIME(&u, &ns, utc);
    return true;
}

void GetSystemTimeAsFileTime(LARGE_INTEGER* out)
{
    long long ticks = 0;
    if (out && clockTicks(CLOCK_REALTIME, ticks))
        out->QuadPart = ticks;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* out)
{
    long long ticks = 0;
    if (out == nullptr || !clockTicks(CLOCK_BOOTTIME, ticks))
        return FALSE;
    out->QuadPart = ticks;
    return TRUE;
}

bool GetSystemTime(LARGE_INTEGER* out, clockid_t clock)
{
    long long ticks = 0;
    if (out == nullptr || !clockTicks(clock, ticks))
        return false;
    out->QuadPart = ticks;
    return true;
}

DWORD GetTickCount()
{
    struct timespec ts;
    ::clock_gettime(CLOCK_BOOTTIME, &ts);
    const unsigned long long ms =
        static_cast<unsigned long long>(ts.tv_sec) * 1000ULL + static_cast<unsigned long long>(ts.tv_nsec) / 1000000ULL;
    return static_cast<DWORD>(ms);
}

unsigned long long GetCurrentTime()
{
    struct timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<unsigned long long>(ts.tv_sec) * 1000ULL +
           static_cast<unsigned long long>(ts.tv_nsec) / 1000000ULL;
}
