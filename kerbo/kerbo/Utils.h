#pragma once
// Number, time and atomic helpers of the base layer: indivisible operations
// on 64-bit counters, rounding with a range check, deadlines on the
// monotonic clock, tolerant comparison of number lists and posix times as
// microseconds since 1970.

#include <boost/date_time/posix_time/ptime.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace kerbo
{

// Sequentially consistent; any number of threads may use the same target.
std::uint64_t AtomicExchange(std::uint64_t* target, std::uint64_t value); // the previous value
std::uint64_t AtomicIncrement(std::uint64_t* target);                     // the new value
std::uint64_t AtomicFetchIncrement(std::uint64_t* target);                // the previous value
std::uint64_t AtomicDecrement(std::uint64_t* target);                     // the new value
std::uint64_t AtomicFetchDecrement(std::uint64_t* target);                // the previous value
std::uint64_t AtomicAdd(std::uint64_t* target, std::uint64_t value);      // the new value
std::uint64_t AtomicSubtract(std::uint64_t* target, std::uint64_t value); // the new value

// Rounds half away from zero. Out of the result's range (or not a number):
// *ok becomes false and the result 0; on success *ok is left alone, so the
// caller sets it to true first.
std::int32_t RoundToInt32(bool* ok, double value);
std::int64_t RoundToInt64(bool* ok, double value);

// *target = the monotonic clock in milliseconds + milliseconds, stored with
// an atomic exchange when atomically is true.
void SetDeadline(std::int64_t* target, std::int64_t milliseconds, bool atomically);

// Microseconds from 1970-01-01 00:00:00 to source, taken as it is (no zone
// conversion). A special value or a time before 1970 is reported as a
// failed check; before 1970 (and minus infinity) give 0, plus infinity
// INT64_MAX and not-a-date-time INT64_MAX - 1.
std::int64_t ConvertToMicrosecondsSince1970(const boost::posix_time::ptime& source);
// The text form of the date-time library's output operator.
std::string PosixTimeToText(const boost::posix_time::ptime& time);

// Same sizes and every pair within max(|a|, |b|) times the machine epsilon.
bool IsEqual(const std::vector<double>& lhs, const std::vector<double>& rhs);

// Sleeps milliseconds (nothing below 1); a signal does not cut it short.
void sleepMs(std::int64_t milliseconds);

} // namespace kerbo
