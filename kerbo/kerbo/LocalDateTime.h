#pragma once
// kerbo::LocalDateTime: a compact broken-down local date and time with
// milliseconds, with the legacy integer forms (YYYYMMDD, HHMMSS), differences
// and four fixed texts.

#include <cstdint>
#include <ctime>
#include <iosfwd>
#include <string>

namespace kerbo
{

class LocalDateTime
{
public:
    std::uint16_t year = 0; // years since 1900
    std::uint8_t month = 0; // 1..12
    std::uint8_t day = 100; // day of month; 100 in a record never filled
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0; // up to 60
    std::int32_t milliseconds = 0;

    // Fills the record with the current local time.
    void Now();

    // 0 = Sunday ... 6 = Saturday.
    int GetDayOfWeek() const;

    // a - b in whole seconds (milliseconds count only as far as they make
    // whole seconds), and in days rounded half away from zero.
    static double DiffSeconds(const LocalDateTime& a, const LocalDateTime& b);
    static std::int32_t DiffDays(const LocalDateTime& a, const LocalDateTime& b);

    void AddMilliseconds(std::int64_t count);

    // Set only the date or only the time fields; 0 clears the date fields.
    void SetLegacyDate(std::uint32_t yyyymmdd);
    void SetLegacyTime(std::uint32_t hhmmss);
    std::uint32_t GetLegacyDate() const;
    std::uint32_t GetLegacyTime() const;

    std::string DateToString() const;        // YYYYMMDD
    std::string TimeToString() const;        // HH:MM:SS
    std::string DateToDisplayString() const; // DD.MM.YYYY
    std::string ToString() const;            // YYYYMMDD HHMMSS mmm

private:
    // The record's fields read as local standard time, in seconds since 1970.
    std::time_t ToTime() const;
    void SetFromNanoseconds(std::int64_t nanos);
};

std::ostream& operator<<(std::ostream& out, const LocalDateTime& value);

} // namespace kerbo
