#pragma once
// Date-time texts in chosen formats and locales, locale names by Windows
// locale identifier, and a local nanosecond timestamp.
//
// Formats are those of boost.date_time's time facet (strftime flags plus
// its own, such as "%F" for fractional seconds). Locale names are system
// locale names; one the system does not provide throws the standard
// library's std::runtime_error to the caller. Every call may come from any
// thread.

#include "kerbo/FileTime.h"

#include <boost/date_time/posix_time/ptime.hpp>

#include <cstdint>
#include <ctime>
#include <string>

namespace kerbo
{

// "ru_RU.UTF8" for 1049 and so on; an identifier not in the table falls
// back to its primary language (identifier & 1023); empty when neither is
// known.
std::string GetLocaleName(std::int32_t lcid);

// time written with the given locale and format; empty texts mean the
// stream's default locale and boost's default format
// ("2024-Jan-31 09:05:03.007000").
std::string FormatPosixTime(const boost::posix_time::ptime& time, const std::string& localeName,
                            const std::string& format);

// A file time in the given format, no locale.
std::string GetAsString(const FileTime& time, const std::string& format);

// The current UTC time in the default format, in the locale of lcid (none
// for 0). An identifier with no locale is reported as a failed check and
// written without one.
std::string GetAsLocalizedString(std::int32_t lcid);

std::string GetCurrentLocalTimeAsString(const std::string& format);
std::string GetCurrentUtcTimeAsString(const std::string& format);

// Nanoseconds since 1970-01-01 00:00:00 of local standard time (UTC plus
// GetLocalTimeOffset, no daylight saving); 0 means not set.
class LocalTimestamp
{
public:
    LocalTimestamp() = default;
    explicit LocalTimestamp(std::int64_t nanoseconds) : value(nanoseconds) {}

    static LocalTimestamp Now();
    // Only a timestamp that is 0 takes the current time.
    void SetNowIfEmpty();

    // The calendar fields of the local wall time. On failure an error
    // record is written, the fields are cleared and the answer is false.
    bool ToTm(std::tm& fields) const;
    // Microseconds within the second, 0..999999.
    std::int64_t GetMicroseconds() const;
    // "YYYY-MM-DD HH:MM:SS.uuuuuu"; empty when ToTm fails.
    std::string ToString() const;

    std::int64_t value = 0;
};

} // namespace kerbo
