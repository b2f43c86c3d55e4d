#include "Utils/DateUtils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace Library
{
namespace Utils
{
namespace
{
int yearOf(int date)
{
    return date / 10000;
}
int monthOf(int date)
{
    return (date / 100) % 100;
}
int dayOf(int date)
{
    return date % 100;
}
int makeDate(int year, int month, int day)
{
    return year * 10000 + month * 100 + day;
}
int makeTime(int hour, int minute, int second)
{
    return hour * 10000 + minute * 100 + second;
}

// Midnight UTC of the date as seconds: calendar arithmetic on dates never
// meets a time zone change this way.
time_t utcMidnight(int date)
{
    std::tm t{};
    t.tm_year = yearOf(date) - 1900;
    t.tm_mon = monthOf(date) - 1;
    t.tm_mday = dayOf(date);
    return ::timegm(&t);
}

int dateOfUtc(time_t seconds)
{
    std::tm t{};
    ::gmtime_r(&seconds, &t);
    return makeDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

// Local date and time as seconds; the zone decides about daylight saving
// for that moment.
time_t localSeconds(int date, int time)
{
    std::tm t{};
    t.tm_year = yearOf(date) - 1900;
    t.tm_mon = monthOf(date) - 1;
    t.tm_mday = dayOf(date);
    t.tm_hour = time / 10000;
    t.tm_min = (time / 100) % 100;
    t.tm_sec = time % 100;
    t.tm_isdst = -1;
    return ::mktime(&t);
}

void localDateTime(time_t seconds, int& date, int& time)
{
    std::tm t{};
    ::localtime_r(&seconds, &t);
    date = makeDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    time = makeTime(t.tm_hour, t.tm_min, t.tm_sec);
}

// A shift written as a signed HHMMSS number, in seconds.
int shiftSeconds(int shift)
{
    return (shift / 10000) * 3600 + ((shift / 100) % 100) * 60 + shift % 100;
}

// Reads "A<sep>B<sep>C" from the end: C after the last separator, B after
// the one before, A from the start (at most the first 99 characters).
bool readThreeFromEnd(const char* text, char separator, long& a, long& b, long& c)
{
    if (text == nullptr)
        return false;
    char buffer[100] = {};
    std::strncpy(buffer, text, sizeof buffer - 1);
    char* last = std::strrchr(buffer, separator);
    if (last == nullptr)
        return false;
    *last = '\0';
    char* previous = std::strrchr(buffer, separator);
    if (previous == nullptr)
        return false;
    c = std::strtol(last + 1, nullptr, 10);
    b = std::strtol(previous + 1, nullptr, 10);
    a = std::strtol(buffer, nullptr, 10);
    return true;
}

// The non-empty slices between separators, read as numbers.
std::vector<long> numberSlices(const std::string& text, char separator)
{
    std::vector<long> numbers;
    std::size_t pos = 0;
    while (pos <= text.size())
    {
        std::size_t end = text.find(separator, pos);
        if (end == std::string::npos)
            end = text.size();
        if (end > pos)
            numbers.push_back(std::strtol(text.substr(pos, end - pos).c_str(), nullptr, 10));
        pos = end + 1;
    }
    return numbers;
}

std::string formatTime(int hour, int minute, int second, char separator, int format)
{
    char buffer[64];
    if (format == TIME_FORMAT_HH)
        std::snprintf(buffer, sizeof buffer, "%02d%c%02d%c%02d", hour, separator, minute, separator, second);
    else if (format == TIME_FORMAT_H)
        std::snprintf(buffer, sizeof buffer, "%d%c%02d%c%02d", hour, separator, minute, separator, second);
    else
        return std::string();
    return buffer;
}
} // namespace

void ConvertIntDateToSysTime(int date, SYSTEMTIME* out)
{
    if (out == nullptr)
        return;
    out->wYear = static_cast<WORD>(yearOf(date));
    out->wMonth = static_cast<WORD>(monthOf(date));
    out->wDay = static_cast<WORD>(dayOf(date));
}

void ConvertIntTimeToSysTime(int time, SYSTEMTIME* out)
{
    if (out == nullptr)
        return;
    ::GetSystemTime(out);
    out->wHour = static_cast<WORD>((time / 10000) % 100);
    out->wMinute = static_cast<WORD>((time / 100) % 100);
    out->wSecond = static_cast<WORD>(time % 100);
}

int ConvertSysTimeToIntDate(const SYSTEMTIME* in)
{
    return in ? makeDate(in->wYear, in->wMonth, in->wDay) : 0;
}

int ConvertSysTimeToIntTime(SYSTEMTIME* in)
{
    if (in == nullptr)
        return 0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", in->wHour, in->wMinute, in->wSecond);
    std::string digits;
    for (const char* p = buffer; *p; ++p)
        if (*p != ':')
            digits += *p;
    return static_cast<int>(std::strtol(digits.c_str(), nullptr, 10));
}

int ConvertDbTimeStampToMivoDate(tagTIMESTAMP_STRUCT in)
{
    return makeDate(in.year, in.month, in.day);
}

int ConvertDBDateToMivoDate(tagDATE_STRUCT in)
{
    return makeDate(in.year, in.month, in.day);
}

tagTIMESTAMP_STRUCT ConvertMivoDateToDbTimeStamp(int date)
{
    tagTIMESTAMP_STRUCT ts{};
    ts.year = static_cast<signed short>(yearOf(date));
    ts.month = static_cast<unsigned short>(monthOf(date));
    ts.day = static_cast<unsigned short>(dayOf(date));
    return ts;
}

tagDATE_STRUCT ConvertMivoDateToDBDate(int date)
{
    tagDATE_STRUCT d{};
    d.year = static_cast<signed short>(yearOf(date));
    d.month = static_cast<unsigned short>(monthOf(date));
    d.day = static_cast<unsigned short>(dayOf(date));
    return d;
}

int ConvertDbTimeToMivoTime(tagTIME_STRUCT in)
{
    return makeTime(in.hour, in.minute, in.second);
}

tagTIME_STRUCT ConvertMivoTimeToDbTime(int time)
{
    tagTIME_STRUCT t{};
    t.hour = static_cast<unsigned short>(time / 10000);
    t.minute = static_cast<unsigned short>((time / 100) % 100);
    t.second = static_cast<unsigned short>(time % 100);
    return t;
}

int ConvertMivoTimeToSeconds(int time)
{
    return (time / 10000) * 3600 + ((time / 100) % 100) * 60 + time % 100;
}

int ConvertSystemTimeToSeconds(const SYSTEMTIME& in)
{
    return in.wHour * 3600 + in.wMinute * 60 + in.wSecond;
}

void ConvertSecondsToSystemTime(int seconds, SYSTEMTIME& out)
{
    out.wHour = static_cast<WORD>(seconds / 3600);
    out.wMinute = static_cast<WORD>((seconds % 3600) / 60);
    out.wSecond = static_cast<WORD>(seconds % 60);
}

int GetCurrentMivoDate()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return makeDate(now.wYear, now.wMonth, now.wDay);
}

int RataDieDay(int year, int month, int day)
{
    if (month < 3)
    {
        --year;
        month += 12;
    }
    return day + (153 * month - 457) / 5 + 365 * year + year / 4 - year / 100 + year / 400 - 306;
}

long long ConvertFILETIMEToUnixTime(FILETIME in)
{
    const long long ticks = static_cast<long long>(FileTimeTicks(in) - FILETIME_UNIX_EPOCH);
    const long long ticksPerSecond = static_cast<long long>(FILETIME_TICKS_PER_SECOND);
    long long seconds = ticks / ticksPerSecond;
    if (ticks % ticksPerSecond >= ticksPerSecond / 2)
        ++seconds;
    return seconds;
}

int IncDate(int date, int days)
{
    return dateOfUtc(utcMidnight(date) + static_cast<time_t>(days) * 86400);
}

int DecDate(int date, int days)
{
    return dateOfUtc(utcMidnight(date) - static_cast<time_t>(days) * 86400);
}

int IncDateWithoutWeekends(int date, int days)
{
    const int step = days < 0 ? -1 : 1;
    int left = days < 0 ? -days : days;
    time_t t = utcMidnight(date);
    int result = date;
    while (left > 0)
    {
        t += step * 86400;
        std::tm tm{};
        ::gmtime_r(&t, &tm);
        if (tm.tm_wday != 0 && tm.tm_wday != 6)
        {
            --left;
            result = makeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
        }
    }
    return result;
}

int DateToDayOfWeek(int date)
{
    SYSTEMTIME st{};
    ConvertIntDateToSysTime(date, &st);
    FILETIME ft{};
    if (!::SystemTimeToFileTime(&st, &ft) || !::FileTimeToSystemTime(&ft, &st))
        return 0;
    return st.wDayOfWeek;
}

int GetDaysBetweenDates(int a, int b)
{
    const int days = RataDieDay(yearOf(b), monthOf(b), dayOf(b)) - RataDieDay(yearOf(a), monthOf(a), dayOf(a));
    return days < 0 ? -days : days;
}

int GetDaysOfYear(int year)
{
    return GetDaysBetweenDates(makeDate(year, 1, 1), makeDate(year, 12, 31)) + 1;
}

int IncTime(int date, int time, int seconds)
{
    int d = 0, t = 0;
    localDateTime(localSeconds(date, time) + seconds, d, t);
    return t;
}

bool IsTimeElapsed(int date1, int time1, int date2, int time2, int seconds)
{
    return static_cast<long long>(localSeconds(date2, time2)) - static_cast<long long>(localSeconds(date1, time1)) >
           seconds;
}

int AddTimeShift(int date, int time, int shift, int& newDate)
{
    int t = 0;
    localDateTime(localSeconds(date, time) + shiftSeconds(shift), newDate, t);
    return t;
}

int AddTimeShift(int date, int time, int shift)
{
    int newDate = 0;
    return AddTimeShift(date, time, shift, newDate);
}

int ConvertTimeWithShift(int& date, int& time, int shift)
{
    int newDate = 0;
    time = AddTimeShift(date, time, shift, newDate);
    date = newDate;
    return time;
}

SYSTEMTIME OffsetSystemTime(const SYSTEMTIME& in, long long seconds)
{
    FILETIME ft{};
    if (!::SystemTimeToFileTime(&in, &ft))
        return in;
    const unsigned long long ticks =
        FileTimeTicks(ft) + static_cast<unsigned long long>(seconds) * FILETIME_TICKS_PER_SECOND;
    const FILETIME moved = FileTimeOfTicks(ticks);
    SYSTEMTIME out{};
    if (!::FileTimeToSystemTime(&moved, &out))
        return in;
    return out;
}

unsigned long long DifferenceBetweenSystemtimes(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    FILETIME fa{}, fb{};
    if (!::SystemTimeToFileTime(&a, &fa) || !::SystemTimeToFileTime(&b, &fb))
        return 0;
    if (::CompareFileTime(&fb, &fa) <= 0)
        return 0;
    return FileTimeTicks(fb) - FileTimeTicks(fa);
}

bool ConvertUtcTimeToLocalTime(const SYSTEMTIME* utc, SYSTEMTIME* local)
{
    return ::ConvertUtcTimeToLocalTime(utc, local);
}

bool ConvertLocalTimeToUtcTime(const SYSTEMTIME* local, SYSTEMTIME* utc)
{
    return ::ConvertLocalTimeToUtcTime(local, utc);
}

std::string ConvertDateToString(const SYSTEMTIME* in, char separator)
{
    if (in == nullptr)
        return std::string();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d%c%02d%c%02d", in->wYear, separator, in->wMonth, separator, in->wDay);
    return buffer;
}

std::string MivoDateToString(int date, char separator, int format)
{
    const int y = yearOf(date), m = monthOf(date), d = dayOf(date);
    char buffer[64];
    switch (format)
    {
    case DATE_FORMAT_DMY:
        std::snprintf(buffer, sizeof buffer, "%02d%c%02d%c%04d", d, separator, m, separator, y);
        break;
    case DATE_FORMAT_YMD:
        std::snprintf(buffer, sizeof buffer, "%04d%c%02d%c%02d", y, separator, m, separator, d);
        break;
    case DATE_FORMAT_MDY:
        std::snprintf(buffer, sizeof buffer, "%02d%c%02d%c%04d", m, separator, d, separator, y);
        break;
    default:
        return std::string();
    }
    return buffer;
}

std::string ConvertTimeToString(const SYSTEMTIME* in, int format)
{
    if (in == nullptr)
        return std::string();
    return formatTime(in->wHour, in->wMinute, in->wSecond, ':', format);
}

std::string ConvertIntTimeToString(int time, int format)
{
    if (time == -1)
        return std::string();
    return formatTime(time / 10000, (time / 100) % 100, time % 100, ':', format);
}

std::string MivoTimeToString(int time, char separator, int format)
{
    return formatTime(time / 10000, (time / 100) % 100, time % 100, separator, format);
}

bool ConvertStringToDate(const char* text, SYSTEMTIME* out, char separator)
{
    long year = 0, month = 0, day = 0;
    if (out == nullptr || !readThreeFromEnd(text, separator, year, month, day))
        return false;
    out->wYear = static_cast<WORD>(year);
    out->wMonth = static_cast<WORD>(month);
    out->wDay = static_cast<WORD>(day);
    return year != 0 && month != 0 && day != 0;
}

bool ConvertStringToTime(const char* text, SYSTEMTIME* out)
{
    long hour = 0, minute = 0, second = 0;
    if (out == nullptr || !readThreeFromEnd(text, ':', hour, minute, second))
        return false;
    out->wHour = static_cast<WORD>(hour);
    out->wMinute = static_cast<WORD>(minute);
    out->wSecond = static_cast<WORD>(second);
    return true;
}

void ParseStringDateToSysTime(const std::string& text, SYSTEMTIME* out, char separator)
{
    if (out == nullptr)
        return;
    const std::vector<long> n = numberSlices(text, separator);
    out->wDay = static_cast<WORD>(n.size() > 0 ? n[0] : 0);
    out->wMonth = static_cast<WORD>(n.size() > 1 ? n[1] : 0);
    out->wYear = static_cast<WORD>(n.size() > 2 ? n[2] : 0);
}

void ParseStringToSysTime(const std::string& text, SYSTEMTIME* out)
{
    if (out == nullptr)
        return;
    const std::vector<long> n = numberSlices(text, ':');
    out->wHour = static_cast<WORD>(n.size() > 0 ? n[0] : 0);
    out->wMinute = static_cast<WORD>(n.size() > 1 ? n[1] : 0);
    out->wSecond = static_cast<WORD>(n.size() > 2 ? n[2] : 0);
}

int ConvertStringToIntTime(const std::string& text)
{
    SYSTEMTIME st{};
    ParseStringToSysTime(text, &st);
    return ConvertSysTimeToIntTime(&st);
}

bool ConvertDateTimeStringToSystemTime(const std::string& text, SYSTEMTIME& out)
{
    std::tm t{};
    if (::strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S", &t) == nullptr)
        return false;
    out.wYear = static_cast<WORD>(t.tm_year + 1900);
    out.wMonth = static_cast<WORD>(t.tm_mon + 1);
    out.wDay = static_cast<WORD>(t.tm_mday);
    out.wHour = static_cast<WORD>(t.tm_hour);
    out.wMinute = static_cast<WORD>(t.tm_min);
    out.wSecond = static_cast<WORD>(t.tm_sec);
    return true;
}
} // namespace Utils
} // namespace Library
