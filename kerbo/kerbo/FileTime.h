#pragma once
// kerbo::FileTime: the base layer's point in time, FILETIME ticks with the
// legacy integer forms of the trading platform (dates as YYYYMMDD, times as
// HHMMSS), clock time points, boost.date_time times and text.

#include "kerbo/DateTimeUtils.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <chrono>
#include <compare>
#include <cstdint>
#include <ios>
#include <ostream>

namespace kerbo
{

// A signed count of 100-nanosecond units.
class FileTimeDuration
{
public:
    constexpr FileTimeDuration() = default;
    constexpr explicit FileTimeDuration(std::int64_t units) : units_(units) {}

    // Nanoseconds divided by 100, truncated toward zero.
    static constexpr FileTimeDuration FromNanoseconds(std::chrono::nanoseconds ns)
    {
        return FileTimeDuration(ns.count() / 100);
    }
    static constexpr FileTimeDuration FromSecondsAndUnits(std::int64_t seconds, std::int64_t units)
    {
        return FileTimeDuration(seconds * kTicksPerSecond + units);
    }
    // Ticks since 1601 minus this shift are ticks since 1970.
    static constexpr FileTimeDuration Shift1601To1970() { return FileTimeDuration(kTicks1601To1970); }

    constexpr std::int64_t count() const { return units_; }
    constexpr std::chrono::nanoseconds ToNanoseconds() const { return std::chrono::nanoseconds(units_ * 100); }

    constexpr friend bool operator==(FileTimeDuration, FileTimeDuration) = default;
    constexpr friend auto operator<=>(FileTimeDuration, FileTimeDuration) = default;
    // Against nanoseconds: the nanosecond side is cut to units first.
    constexpr friend bool operator==(FileTimeDuration a, std::chrono::nanoseconds b) { return a == FromNanoseconds(b); }
    constexpr friend auto operator<=>(FileTimeDuration a, std::chrono::nanoseconds b)
    {
        return a <=> FromNanoseconds(b);
    }
    constexpr friend FileTimeDuration operator-(FileTimeDuration a, FileTimeDuration b)
    {
        return FileTimeDuration(a.units_ - b.units_);
    }
    constexpr friend FileTimeDuration operator+(FileTimeDuration a, FileTimeDuration b)
    {
        return FileTimeDuration(a.units_ + b.units_);
    }

    template <typename Ch, typename Tr>
    friend std::basic_ostream<Ch, Tr>& operator<<(std::basic_ostream<Ch, Tr>& out, FileTimeDuration d)
    {
        return out << d.units_;
    }

private:
    std::int64_t units_ = 0;
};

class FileTime
{
public:
    // 100-nanosecond ticks since 1601-01-01 00:00:00; 0 means not set.
    std::uint64_t ticks = 0;
    // False only after SetFromLegacyDateTime with a negative date or time.
    bool positive = true;

    FileTime() = default;
    explicit FileTime(std::uint64_t ticks_) : ticks(ticks_) {}

    static constexpr std::int32_t GetNullLegacyDate() { return 16010101; }

    bool IsSet() const { return ticks != 0; }

    // A date of 0 is 1601-01-01, a time of 0 midnight. Out-of-range parts
    // are reported; a date the calendar refuses keeps the previous ticks.
    void SetFromLegacyDateTime(std::int32_t date, std::int32_t time);

    bool IsDateSet() const;
    std::int32_t GetLegacyDate() const; // 16010101 for an unset value
    std::int32_t GetLegacyTime() const;

    // 0 (the clock's epoch) gives an unset value.
    static FileTime FromClockTime(std::chrono::system_clock::time_point time);
    static FileTime FromTicksSince1970(std::int64_t count);
    // Before 1970 negative; an unset value gives the epoch. Times the
    // clock cannot hold (before 1677, after 2262) give its min() or max().
    std::chrono::system_clock::time_point ToClockTime() const;

    // An unset value gives 1601-01-01 00:00:00 (never not-a-date-time).
    boost::posix_time::ptime ToPosixTime() const;
    // Not-a-date-time (and the infinities) give an unset value.
    static FileTime FromPosixTime(const boost::posix_time::ptime& time);

    // Throws std::runtime_error when the ticks lie past 9999-12-31.
    void ToSystemTime(SYSTEMTIME& st) const;

    friend bool operator==(const FileTime& a, const FileTime& b) { return a.ticks == b.ticks; }
    friend auto operator<=>(const FileTime& a, const FileTime& b) { return a.ticks <=> b.ticks; }

private:
    std::int32_t CalendarDate() const;
};

// The date part alone in text output: out << FileTimeDate{value}.
struct FileTimeDate
{
    const FileTime& value;
};

namespace detail
{
template <typename Ch, typename Tr>
void WriteTwoDigits(std::basic_ostream<Ch, Tr>& out, unsigned value, char separator)
{
    out << static_cast<Ch>(separator);
    out.width(2);
    out << value;
}
} // namespace detail

// YYYY.MM.DD HH:MM:SS.mmm; throws like ToSystemTime. The stream's format
// state is the same afterwards.
template <typename Ch, typename Tr>
std::basic_ostream<Ch, Tr>& operator<<(std::basic_ostream<Ch, Tr>& out, const FileTime& value)
{
    SYSTEMTIME st{};
    value.ToSystemTime(st);
    const std::ios_base::fmtflags flags = out.flags();
    const Ch fill = out.fill();
    out.flags(std::ios_base::dec | std::ios_base::right);
    out.fill(static_cast<Ch>('0'));
    out << st.wYear;
    detail::WriteTwoDigits(out, st.wMonth, '.');
    detail::WriteTwoDigits(out, st.wDay, '.');
    detail::WriteTwoDigits(out, st.wHour, ' ');
    detail::WriteTwoDigits(out, st.wMinute, ':');
    detail::WriteTwoDigits(out, st.wSecond, ':');
    out << static_cast<Ch>('.');
    out.width(3);
    out << st.wMilliseconds;
    out.fill(fill);
    out.flags(flags);
    return out;
}

// YYYY.MM.DD
template <typename Ch, typename Tr>
std::basic_ostream<Ch, Tr>& operator<<(std::basic_ostream<Ch, Tr>& out, const FileTimeDate& date)
{
    SYSTEMTIME st{};
    date.value.ToSystemTime(st);
    const std::ios_base::fmtflags flags = out.flags();
    const Ch fill = out.fill();
    out.flags(std::ios_base::dec | std::ios_base::right);
    out.fill(static_cast<Ch>('0'));
    out << st.wYear;
    detail::WriteTwoDigits(out, st.wMonth, '.');
    detail::WriteTwoDigits(out, st.wDay, '.');
    out.fill(fill);
    out.flags(flags);
    return out;
}

} // namespace kerbo
