/*
 * Converts points in time between tick counts, calendar fields, database timestamps, text and
 * alert fields. FileTime keeps one signed tick count and turns it into calendar fields when a text
 * or a timestamp is wanted; SYSTEMTIMEEX keeps the calendar fields themselves plus a flag for no
 * time at all. Both lean on SystemTimeToFileTime and FileTimeToSystemTime to tell whether a value
 * is usable. FileTime has no such flag, so a failed assignment from calendar fields leaves it at
 * 0.
 */
#include "Times.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace
{
// The object keeps the tick count signed (times before 1601 stay
// negative).
long ticksOf(const FILETIME& ft)
{
    return static_cast<long>(FileTimeTicks(ft));
}

FILETIME fileTimeOf(long ticks)
{
    return FileTimeOfTicks(static_cast<unsigned long long>(ticks));
}

// The values printed by the format, cut to 31 characters: every text form
// of a time is at most that long.
__attribute__((format(printf, 1, 2))) std::string Printed(const char* format, ...)
{
    char buffer[32];
    va_list values;
    va_start(values, format);
    std::vsnprintf(buffer, sizeof buffer, format, values);
    va_end(values);
    return buffer;
}

bool systemTimeToTicks(const SYSTEMTIME& st, long& ticks)
{
    FILETIME ft{};
    if (!SystemTimeToFileTime(&st, &ft))
        return false;
    ticks = ticksOf(ft);
    return true;
}

// The order of the arguments must match the format: the six numbers have the same type, so a wrong
// dateFirst would print hours as days without any error.
std::string fileTimeText(const FILETIME& ft, bool dateFirst, const char* format)
{
    SYSTEMTIME st{};
    if (!FileTimeToSystemTime(&ft, &st))
        return std::string();
    char buffer[64];
    if (dateFirst)
        std::snprintf(buffer, sizeof buffer, format, st.wDay, st.wMonth, st.wYear, st.wHour, st.wMinute, st.wSecond);
    else
        std::snprintf(buffer, sizeof buffer, format, st.wHour, st.wMinute, st.wSecond, st.wDay, st.wMonth, st.wYear);
    return buffer;
}

// Serves sscanf and snprintf alike: the widths limit the digits read and pad the digits written,
// as in 2024-03-05T07:08:09. A change here alters both what is accepted and what is produced.
const char DATABASE_TIME_FORMAT[] = "%04hu-%02hu-%02huT%02hu:%02hu:%02hu";
} // namespace

// ---------------------------------------------------------------- FileTime

FileTime::FileTime() : m_ticks(0)
{
}
FileTime::FileTime(const FileTime& other) : m_ticks(other.m_ticks)
{
}
FileTime::FileTime(const FILETIME& ft) : m_ticks(ticksOf(ft))
{
}
FileTime::FileTime(const long& ticks) : m_ticks(ticks)
{
}

FileTime::FileTime(const SYSTEMTIME& st) : m_ticks(0)
{
    *this = st;
}

FileTime& FileTime::operator=(const FileTime& other)
{
    m_ticks = other.m_ticks;
    return *this;
}

FileTime& FileTime::operator=(const FILETIME& ft)
{
    m_ticks = ticksOf(ft);
    return *this;
}

FileTime& FileTime::operator=(const long& ticks)
{
    m_ticks = ticks;
    return *this;
}

FileTime& FileTime::operator=(const SYSTEMTIME& st)
{
    // 0 is also the tick count of 1601-01-01 00:00:00, so a failed conversion cannot be told from
    // that moment afterwards.
    if (!systemTimeToTicks(st, m_ticks))
        m_ticks = 0;
    return *this;
}

void FileTime::Init(const FileTime& other)
{
    m_ticks = other.m_ticks;
}

void FileTime::Init(const FILETIME& ft)
{
    m_ticks = ticksOf(ft);
}

void FileTime::Init(const long& ticks)
{
    m_ticks = ticks;
}

// Sets this object to the present UTC time and returns it. The way through SYSTEMTIME leaves whole
// milliseconds, although a tick is 100 ns.
FileTime& FileTime::CurrentTime()
{
    SYSTEMTIME now{};
    GetSystemTime(&now);
    return *this = now;
}

bool FileTime::toSystemTime(SYSTEMTIME& st) const
{
    const FILETIME ft = fileTimeOf(m_ticks);
    return FileTimeToSystemTime(&ft, &st) != FALSE;
}

void FileTime::ToDbTimeStamp(TIMESTAMP_STRUCT* out) const
{
    SYSTEMTIME st{};
    if (out == nullptr || !toSystemTime(st))
        return;
    out->year = static_cast<signed short>(st.wYear);
    out->month = st.wMonth;
    out->day = st.wDay;
    out->hour = st.wHour;
    out->minute = st.wMinute;
    out->second = st.wSecond;
    // The fraction counts billionths of a second: 250 ms become 250000000, and the largest value,
    // 999000000, fits 32 bits.
    out->fraction = static_cast<unsigned int>(st.wMilliseconds) * 1000000u;
}

bool FileTime::DbTimeToFileTime(const TIMESTAMP_STRUCT* in)
{
    SYSTEMTIME st{};
    // A null pointer leaves the fields at zero, and the conversion below decides what becomes of
    // them. The fraction is not read, so the result falls on a whole second.
    if (in)
    {
        st.wYear = static_cast<WORD>(in->year);
        st.wMonth = in->month;
        st.wDay = in->day;
        st.wHour = in->hour;
        st.wMinute = in->minute;
        st.wSecond = in->second;
    }
    if (!systemTimeToTicks(st, m_ticks))
    {
        m_ticks = 0;
        return false;
    }
    return true;
}

bool FileTime::FromString(const char* text, const char* format)
{
    if (text == nullptr || format == nullptr)
        return false;
    unsigned short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The format must store six unsigned shorts in the order year, month, day, hour, minute,
    // second; text left over after the sixth is not noticed.
    if (std::sscanf(text, format, &year, &month, &day, &hour, &minute, &second) != 6)
        return false;
    // The conversion below rolls fields over ("02.30" would become a day in
    // March): a text that names no real calendar time is refused instead.
    static const unsigned short daysIn[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month is checked before it indexes daysIn, which keeps the index within 0 to 11.
    // 29.02.2024 passes since 28 + 1 days are allowed, 29.02.2023 does not. A leap second (60) is
    // refused.
    if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1 ||
        day > daysIn[month - 1] + (month == 2 && leap ? 1 : 0) || hour > 23 || minute > 59 || second > 59)
        return false;
    SYSTEMTIME st{};
    st.wYear = year;
    st.wMonth = month;
    st.wDay = day;
    st.wHour = hour;
    st.wMinute = minute;
    st.wSecond = second;
    // A local result, so that the object keeps its old time when the conversion fails.
    long ticks = 0;
    if (!systemTimeToTicks(st, ticks))
        return false;
    m_ticks = ticks;
    return true;
}

std::string FileTime::ToString(const char* format) const
{
    SYSTEMTIME st{};
    if (format == nullptr || !toSystemTime(st))
        return std::string();
    return Printed(format, static_cast<long>(st.wYear), static_cast<long>(st.wMonth), static_cast<long>(st.wDay),
                   static_cast<long>(st.wHour), static_cast<long>(st.wMinute), static_cast<long>(st.wSecond));
}

std::string FileTime::ToDataBaseTime() const
{
    return ToString(DATABASE_TIME_FORMAT);
}

std::string FileTime::ToDateString() const
{
    SYSTEMTIME st{};
    if (!toSystemTime(st))
        return std::string();
    return Printed("%02hd.%02hd.%04hd", st.wDay, st.wMonth, st.wYear);
}

std::string FileTime::ToTimeString() const
{
    SYSTEMTIME st{};
    if (!toSystemTime(st))
        return std::string();
    return Printed("%02hd:%02hd:%02hd", st.wHour, st.wMinute, st.wSecond);
}

std::string FileTime::ToDateTimeString() const
{
    SYSTEMTIME st{};
    if (!toSystemTime(st))
        return std::string();
    return Printed("%02hd.%02hd.%04hd %02hd:%02hd:%02hd", st.wDay, st.wMonth, st.wYear, st.wHour, st.wMinute,
                   st.wSecond);
}

void FileTime::ToAlert(CAlert& alert) const
{
    // Unsigned, so that the shift brings down plain bits rather than copies of the sign; it also
    // needs a 64-bit long. A count of 4294967301 travels as low 5, high 1.
    const unsigned long u = static_cast<unsigned long>(m_ticks);
    const int low = static_cast<int>(static_cast<std::uint32_t>(u & 0xFFFFFFFFUL));
    const int high = static_cast<int>(static_cast<std::uint32_t>(u >> 32));
    CAlert inner;
    inner << low << high;
    alert << inner;
}

void FileTime::FromAlert(CAlert& alert)
{
    CAlert inner;
    alert >> inner;
    int low = 0, high = 0;
    inner >> low >> high;
    // The low half passes through uint32_t first: an int of -1 widened directly would fill the
    // upper 32 bits with ones and wipe out the high half.
    m_ticks = static_cast<long>((static_cast<unsigned long>(static_cast<std::uint32_t>(high)) << 32) |
                                static_cast<std::uint32_t>(low));
}

CAlert& operator<<(CAlert& alert, const FileTime& time)
{
    time.ToAlert(alert);
    return alert;
}

CAlert& operator>>(CAlert& alert, FileTime& time)
{
    time.FromAlert(alert);
    return alert;
}

// ------------------------------------------------------ FILETIME texts

void DataBaseTime2FileTime(const std::string& text, FILETIME* out)
{
    // An empty text leaves *out untouched, whereas a text that yields no number sets it to zero.
    if (text.empty() || out == nullptr)
        return;
    out->dwLowDateTime = 0;
    out->dwHighDateTime = 0;
    unsigned short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    const int n = std::sscanf(text.c_str(), DATABASE_TIME_FORMAT, &year, &month, &day, &hour, &minute, &second);
    // One number is enough to go on; the fields not read stay 0. "2024-03-05" gives n = 3 and
    // midnight. The calendar check of FromString() is not made here.
    if (n < 1)
        return;
    SYSTEMTIME st{};
    st.wYear = year;
    st.wMonth = month;
    st.wDay = day;
    st.wHour = hour;
    st.wMinute = minute;
    st.wSecond = second;
    SystemTimeToFileTime(&st, out);
}

std::string FileTime2DataTimeFormat(const FILETIME& ft)
{
    return fileTimeText(ft, true, "%02hu.%02hu.%04hu, %02hu:%02hu:%02hu");
}

std::string FileTime2DateTime(const FILETIME* ft)
{
    if (ft == nullptr)
        return std::string();
    return FileTime2DataBaseTime(*ft);
}

std::string FileTime2DataBaseTime(const FILETIME& ft)
{
    SYSTEMTIME st{};
    if (!FileTimeToSystemTime(&ft, &st))
        return std::string();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, DATABASE_TIME_FORMAT, st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
                  st.wSecond);
    return buffer;
}

std::string FileTime2TimeDateFormat(const FILETIME& ft)
{
    return fileTimeText(ft, false, "%02hu:%02hu:%02hu %02hu.%02hu.%04hu");
}

int Library::Utils::GetIsDstFlag()
{
    const time_t now = std::time(nullptr);
    std::tm t{};
    if (::localtime_r(&now, &t) == nullptr)
        return -1;
    return t.tm_isdst;
}

// ------------------------------------------------------------ SYSTEMTIMEEX

SYSTEMTIMEEX::SYSTEMTIMEEX() : SYSTEMTIME{}, m_empty(true)
{
}

SYSTEMTIMEEX::SYSTEMTIMEEX(const SYSTEMTIME& st) : SYSTEMTIME{}, m_empty(true)
{
    set(st);
}

SYSTEMTIMEEX& SYSTEMTIMEEX::operator=(const SYSTEMTIME& st)
{
    set(st);
    return *this;
}

SYSTEMTIMEEX::SYSTEMTIMEEX(const TIMESTAMP_STRUCT& ts) : SYSTEMTIME{}, m_empty(true)
{
    *this = ts;
}

SYSTEMTIMEEX& SYSTEMTIMEEX::operator=(const TIMESTAMP_STRUCT& ts)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(ts.year);
    st.wMonth = ts.month;
    st.wDay = ts.day;
    st.wHour = ts.hour;
    st.wMinute = ts.minute;
    st.wSecond = ts.second;
    // Billionths to milliseconds, cut and not rounded: 250999999 gives 250.
    st.wMilliseconds = static_cast<WORD>(ts.fraction / 1000000u);
    set(st);
    return *this;
}

// The conversion serves only as a test and its result is dropped: the fields are stored as given.
// A value that fails it empties the object instead of leaving the old time.
void SYSTEMTIMEEX::set(const SYSTEMTIME& st)
{
    FILETIME ft{};
    if (!SystemTimeToFileTime(&st, &ft))
    {
        clear();
        return;
    }
    static_cast<SYSTEMTIME&>(*this) = st;
    m_empty = false;
}

bool SYSTEMTIMEEX::operator==(const SYSTEMTIMEEX& other) const
{
    // wDayOfWeek is left out, because times taken from a timestamp or an alert hold 0 there.
    return m_empty == other.m_empty && wYear == other.wYear && wMonth == other.wMonth && wDay == other.wDay &&
           wHour == other.wHour && wMinute == other.wMinute && wSecond == other.wSecond &&
           wMilliseconds == other.wMilliseconds;
}

SYSTEMTIMEEX::operator tagTIMESTAMP_STRUCT const() const
{
    tagTIMESTAMP_STRUCT ts{};
    if (m_empty)
        return ts;
    ts.year = static_cast<signed short>(wYear);
    ts.month = wMonth;
    ts.day = wDay;
    ts.hour = wHour;
    ts.minute = wMinute;
    ts.second = wSecond;
    ts.fraction = static_cast<unsigned int>(wMilliseconds) * 1000000u;
    return ts;
}

SYSTEMTIMEEX::operator SYSTEMTIME const*() const
{
    // The pointer leads into this object and is valid no longer than it; null stands for no time.
    return m_empty ? nullptr : static_cast<const SYSTEMTIME*>(this);
}

void SYSTEMTIMEEX::clear()
{
    static_cast<SYSTEMTIME&>(*this) = SYSTEMTIME{};
    m_empty = true;
}

void SYSTEMTIMEEX::ClearTime()
{
    wHour = 0;
    wMinute = 0;
    wSecond = 0;
    wMilliseconds = 0;
}

bool SYSTEMTIMEEX::SetLocalTime()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    set(now);
    return m_empty;
}

std::string SYSTEMTIMEEX::toString() const
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", wYear, wMonth, wDay, wHour, wMinute,
                  wSecond, wMilliseconds);
    return buffer;
}

int SYSTEMTIMEEX::compare(const SYSTEMTIMEEX& other) const
{
    // An empty time sorts before a set one: empty against empty gives 0, empty against set -1, set
    // against empty 1.
    if (m_empty)
        return other.m_empty ? 0 : -1;
    FILETIME mine{}, theirs{};
    if (other.m_empty || !SystemTimeToFileTime(&other, &theirs))
        return 1;
    if (!SystemTimeToFileTime(this, &mine))
        return -1;
    return CompareFileTime(&mine, &theirs);
}

CAlert SYSTEMTIMEEX::toAlert() const
{
    // Seven fields without the flag. fromAlert() takes them as one nested alert, so the returned
    // alert has to be appended to another as a single field.
    CAlert alert;
    alert << wYear << wMonth << wDay << wHour << wMinute << wSecond << wMilliseconds;
    return alert;
}

void SYSTEMTIMEEX::fromAlert(CAlert& alert)
{
    CAlert inner;
    alert >> inner;
    SYSTEMTIME st{};
    inner >> st.wYear >> st.wMonth >> st.wDay >> st.wHour >> st.wMinute >> st.wSecond >> st.wMilliseconds;
    set(st);
}

void SYSTEMTIMEEX::toAlertEx(CAlert& alert) const
{
    // Appended straight to the caller's alert, not nested, with the flag last; fromAlertEx() must
    // read the eight fields in the same order.
    alert << wYear << wMonth << wDay << wHour << wMinute << wSecond << wMilliseconds << m_empty;
}

void SYSTEMTIMEEX::fromAlertEx(CAlert& alert)
{
    SYSTEMTIME st{};
    bool isEmpty = true;
    alert >> st.wYear >> st.wMonth >> st.wDay >> st.wHour >> st.wMinute >> st.wSecond >> st.wMilliseconds >> isEmpty;
    // set() is bypassed, so the fields and the flag are taken over just as they were read, without
    // the test by conversion.
    static_cast<SYSTEMTIME&>(*this) = st;
    m_empty = isEmpty;
}
