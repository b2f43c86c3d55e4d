#include "kerbo/FileTime.h"

#include "kerbo/Assert.h"
#include "kerbo/ProcessUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace kerbo
{

namespace
{
std::uint16_t Saturate16(std::int64_t value)
{
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(value, 0, 0xFFFF));
}
} // namespace

void FileTime::SetFromLegacyDateTime(std::int32_t date, std::int32_t time)
{
    positive = date >= 0 && time >= 0;
    const std::int64_t legacyDate = std::llabs(static_cast<long long>(date));
    const std::int64_t legacyTime = std::llabs(static_cast<long long>(time));

    std::int64_t year = 1601, month = 1, day = 1;
    if (legacyDate != 0)
    {
        year = legacyDate / 10000;
        month = legacyDate / 100 % 100;
        day = legacyDate % 100;
    }
    std::int64_t hours = 0, mins = 0, secs = 0;
    if (legacyTime != 0)
    {
        hours = legacyTime / 10000;
        mins = legacyTime / 100 % 100;
        secs = legacyTime % 100;
    }

    if (legacyDate != 0 || legacyTime != 0)
    {
        KERBO_ASSERT(day >= 1);
        if (day != 0)
            KERBO_ASSERT(day <= 31);
        KERBO_ASSERT(month >= 1);
        if (month != 0)
            KERBO_ASSERT(month <= 12);
        KERBO_ASSERT(hours <= 23);
        KERBO_ASSERT(year >= 1601);
        KERBO_ASSERT(mins <= 59);
        KERBO_ASSERT(secs <= 59);
    }

    SYSTEMTIME st{};
    st.wYear = Saturate16(year);
    st.wMonth = Saturate16(month);
    st.wDay = Saturate16(day);
    st.wHour = Saturate16(hours);
    st.wMinute = Saturate16(mins);
    st.wSecond = Saturate16(secs);
    FILETIME ft{};
    if (SystemTimeToFileTime(&st, &ft))
        ticks = ToTicks(ft);
}

std::int32_t FileTime::CalendarDate() const
{
    const FILETIME ft = FromTicks(ticks);
    SYSTEMTIME st{};
    if (!FileTimeToSystemTime(&ft, &st))
        return 0;
    return st.wYear * 10000 + st.wMonth * 100 + st.wDay;
}

bool FileTime::IsDateSet() const
{
    KERBO_ASSERT(IsSet());
    const std::int32_t date = CalendarDate();
    KERBO_ASSERT(date >= GetNullLegacyDate());
    return date != GetNullLegacyDate();
}

std::int32_t FileTime::GetLegacyDate() const
{
    KERBO_ASSERT(IsDateSet());
    return CalendarDate();
}

std::int32_t FileTime::GetLegacyTime() const
{
    KERBO_ASSERT(IsSet());
    const FILETIME ft = FromTicks(ticks);
    SYSTEMTIME st{};
    if (!FileTimeToSystemTime(&ft, &st))
        return 0;
    return st.wHour * 10000 + st.wMinute * 100 + st.wSecond;
}

FileTime FileTime::FromClockTime(std::chrono::system_clock::time_point time)
{
    const std::int64_t nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    FileTime value;
    if (nanos != 0)
        value.ticks = static_cast<std::uint64_t>(nanos / 100 + kTicks1601To1970);
    return value;
}

FileTime FileTime::FromTicksSince1970(std::int64_t count)
{
    FileTime value;
    if (count != 0)
        value.ticks = static_cast<std::uint64_t>(count + kTicks1601To1970);
    return value;
}

std::chrono::system_clock::time_point FileTime::ToClockTime() const
{
    if (!IsSet())
        return std::chrono::system_clock::time_point{};
    using Clock = std::chrono::system_clock;
    // Nanoseconds since 1970 in 64 bits reach from 1677 to 2262; values
    // outside stay at the clock's ends rather than wrap around.
    const std::int64_t since1970 = static_cast<std::int64_t>(ticks - static_cast<std::uint64_t>(kTicks1601To1970));
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 100;
    if (ticks > static_cast<std::uint64_t>(kTicks1601To1970) + static_cast<std::uint64_t>(kLimit))
        return Clock::time_point::max();
    if (ticks < static_cast<std::uint64_t>(kTicks1601To1970) && since1970 < -kLimit)
        return Clock::time_point::min();
    return Clock::time_point{std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(since1970 * 100))};
}

boost::posix_time::ptime FileTime::ToPosixTime() const
{
    using namespace boost::posix_time;
    const std::uint64_t secondOfDay = ticks / kTicksPerSecond % 86400;
    return ptime(boost::gregorian::date(1601, 1, 1)) + boost::gregorian::days(static_cast<long>(ticks / kTicksPerDay)) +
           hours(static_cast<long>(secondOfDay / 3600)) + minutes(static_cast<long>(secondOfDay / 60 % 60)) +
           seconds(static_cast<long>(secondOfDay % 60)) + microseconds(static_cast<long>(ticks % kTicksPerSecond / 10));
}

FileTime FileTime::FromPosixTime(const boost::posix_time::ptime& time)
{
    FileTime value;
    if (time.is_special())
        return value;
    const boost::gregorian::date date = time.date();
    const boost::posix_time::time_duration timeOfDay = time.time_of_day();
    SYSTEMTIME st{};
    st.wYear = static_cast<std::uint16_t>(date.year());
    st.wMonth = static_cast<std::uint16_t>(date.month());
    st.wDay = static_cast<std::uint16_t>(date.day());
    st.wHour = static_cast<std::uint16_t>(timeOfDay.hours());
    st.wMinute = static_cast<std::uint16_t>(timeOfDay.minutes());
    st.wSecond = static_cast<std::uint16_t>(timeOfDay.seconds());
    FILETIME ft{};
    if (SystemTimeToFileTime(&st, &ft))
    {
        const std::int64_t micros = timeOfDay.total_microseconds() % 1'000'000;
        value.ticks = ToTicks(ft) + static_cast<std::uint64_t>(micros * 10);
    }
    return value;
}

void FileTime::ToSystemTime(SYSTEMTIME& st) const
{
    const FILETIME ft = FromTicks(ticks);
    if (!FileTimeToSystemTime(&ft, &st))
    {
        std::ostringstream text;
        text << "Failed to convert FileTime format to System Time format: \"" << OsErrorCode(errno) << "\"";
        throw std::runtime_error(text.str());
    }
}

} // namespace kerbo
