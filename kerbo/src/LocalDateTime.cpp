#include "kerbo/LocalDateTime.h"

#include <cstdio>
#include <ostream>
#include <time.h>

namespace kerbo
{

namespace
{
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
constexpr std::int64_t kNanosPerMilli = 1'000'000;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}
} // namespace

std::time_t LocalDateTime::ToTime() const
{
    std::tm fields{};
    fields.tm_year = year;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = 0;
    return std::mktime(&fields);
}

void LocalDateTime::SetFromNanoseconds(std::int64_t nanos)
{
    // Whole seconds toward minus infinity, so that moving back from
    // 00:00:00.000 by one millisecond lands on 23:59:59.999 of the day before.
    const std::int64_t seconds = FloorDiv(nanos, kNanosPerSecond);
    const std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm fields{};
    if (!::localtime_r(&whole, &fields))
        return;
    year = static_cast<std::uint16_t>(fields.tm_year);
    month = static_cast<std::uint8_t>(fields.tm_mon + 1);
    day = static_cast<std::uint8_t>(fields.tm_mday);
    hour = static_cast<std::uint8_t>(fields.tm_hour);
    minute = static_cast<std::uint8_t>(fields.tm_min);
    second = static_cast<std::uint8_t>(fields.tm_sec);
    milliseconds = static_cast<std::int32_t>(FloorDiv(nanos, kNanosPerMilli) - seconds * 1000);
}

void LocalDateTime::Now()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    SetFromNanoseconds(static_cast<std::int64_t>(now.tv_sec) * kNanosPerSecond + now.tv_nsec);
}

int LocalDateTime::GetDayOfWeek() const
{
    LocalDateTime midnight = *this;
    midnight.hour = midnight.minute = midnight.second = 0;
    const std::time_t time = midnight.ToTime();
    std::tm fields{};
    if (!::localtime_r(&time, &fields))
        return 0;
    return fields.tm_wday;
}

double LocalDateTime::DiffSeconds(const LocalDateTime& a, const LocalDateTime& b)
{
    const std::int64_t na = static_cast<std::int64_t>(a.ToTime()) * kNanosPerSecond + a.milliseconds * kNanosPerMilli;
    const std::int64_t nb = static_cast<std::int64_t>(b.ToTime()) * kNanosPerSecond + b.milliseconds * kNanosPerMilli;
    return static_cast<double>((na - nb) / kNanosPerSecond);
}

std::int32_t LocalDateTime::DiffDays(const LocalDateTime& a, const LocalDateTime& b)
{
    const double d = DiffSeconds(a, b) / 60 / 60 / 24;
    return static_cast<std::int32_t>(d >= 0 ? d + 0.5 : d - 0.5);
}

void LocalDateTime::AddMilliseconds(std::int64_t count)
{
    const std::int64_t nanos =
        static_cast<std::int64_t>(ToTime()) * kNanosPerSecond + milliseconds * kNanosPerMilli + count * kNanosPerMilli;
    SetFromNanoseconds(nanos);
}

void LocalDateTime::SetLegacyDate(std::uint32_t value)
{
    if (value == 0)
    {
        year = 0;
        month = 0;
        day = 0;
        return;
    }
    day = static_cast<std::uint8_t>(value % 100);
    month = static_cast<std::uint8_t>(value / 100 % 100);
    year = static_cast<std::uint16_t>(value / 10000 - 1900);
}

void LocalDateTime::SetLegacyTime(std::uint32_t value)
{
    hour = static_cast<std::uint8_t>(value / 10000);
    minute = static_cast<std::uint8_t>(value / 100 % 100);
    second = static_cast<std::uint8_t>(value % 100);
}

std::uint32_t LocalDateTime::GetLegacyDate() const
{
    return (year + 1900u) * 10000u + month * 100u + day;
}

std::uint32_t LocalDateTime::GetLegacyTime() const
{
    return hour * 10000u + minute * 100u + second;
}

std::string LocalDateTime::DateToString() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%04u%02u%02u", year + 1900u, unsigned{month}, unsigned{day});
    return text;
}

std::string LocalDateTime::TimeToString() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", unsigned{hour}, unsigned{minute}, unsigned{second});
    return text;
}

std::string LocalDateTime::DateToDisplayString() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%02u.%02u.%04u", unsigned{day}, unsigned{month}, year + 1900u);
    return text;
}

std::string LocalDateTime::ToString() const
{
    char text[64];
    std::snprintf(text, sizeof text, "%s %02u%02u%02u %03d", DateToString().c_str(), unsigned{hour}, unsigned{minute},
                  unsigned{second}, milliseconds);
    return text;
}

std::ostream& operator<<(std::ostream& out, const LocalDateTime& value)
{
    return out << value.ToString();
}

} // namespace kerbo
