#include "kerbo/Utils.h"

#include "kerbo/Assert.h"
#include "kerbo/DateTimeUtils.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <sstream>
#include <time.h>

namespace kerbo
{

std::uint64_t AtomicExchange(std::uint64_t* target, std::uint64_t value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

std::uint64_t AtomicIncrement(std::uint64_t* target)
{
    return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST);
}

std::uint64_t AtomicFetchIncrement(std::uint64_t* target)
{
    return __atomic_fetch_add(target, 1, __ATOMIC_SEQ_CST);
}

std::uint64_t AtomicDecrement(std::uint64_t* target)
{
    return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST);
}

std::uint64_t AtomicFetchDecrement(std::uint64_t* target)
{
    return __atomic_fetch_sub(target, 1, __ATOMIC_SEQ_CST);
}

std::uint64_t AtomicAdd(std::uint64_t* target, std::uint64_t value)
{
    return __atomic_add_fetch(target, value, __ATOMIC_SEQ_CST);
}

std::uint64_t AtomicSubtract(std::uint64_t* target, std::uint64_t value)
{
    return __atomic_sub_fetch(target, value, __ATOMIC_SEQ_CST);
}

namespace
{

// The value rounded half away from zero, still as a double.
double RoundHalfAway(double value)
{
    return std::trunc(value >= 0 ? value + 0.5 : value - 0.5);
}

} // namespace

std::int32_t RoundToInt32(bool* ok, double value)
{
    const double rounded = RoundHalfAway(value);
    if (!(rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::max())))
    {
        if (ok)
            *ok = false;
        return 0;
    }
    return static_cast<std::int32_t>(rounded);
}

std::int64_t RoundToInt64(bool* ok, double value)
{
    const double rounded = RoundHalfAway(value);
    // 2^63 is the first double above the range; -2^63 itself still fits.
    constexpr double kLimit = 9223372036854775808.0;
    if (!(rounded >= -kLimit && rounded < kLimit))
    {
        if (ok)
            *ok = false;
        return 0;
    }
    return static_cast<std::int64_t>(rounded);
}

void SetDeadline(std::int64_t* target, std::int64_t milliseconds, bool atomically)
{
    const std::int64_t deadline = GetSteadyMilliseconds() + milliseconds;
    if (atomically)
        __atomic_exchange_n(target, deadline, __ATOMIC_SEQ_CST);
    else
        *target = deadline;
}

std::string PosixTimeToText(const boost::posix_time::ptime& time)
{
    std::ostringstream text;
    text << time;
    return text.str();
}

std::int64_t ConvertToMicrosecondsSince1970(const boost::posix_time::ptime& source)
{
    if (source.is_special())
        mivo::AssertFailImpl("!source.is_special()", "ConvertToMicrosecondsSince1970", __FILE__, __LINE__);
    const boost::posix_time::ptime unixEpochStart(boost::gregorian::date(1970, 1, 1));
    if (source < unixEpochStart)
    {
        mivo::AssertCompareFailImpl(PosixTimeToText(source).c_str(), PosixTimeToText(unixEpochStart).c_str(),
                                    "value GREATER THAN or EQUAL", "<", "source", "unixEpochStart",
                                    "ConvertToMicrosecondsSince1970", __FILE__, __LINE__);
        return 0;
    }
    if (source.is_pos_infinity())
        return std::numeric_limits<std::int64_t>::max();
    if (source.is_not_a_date_time())
        return std::numeric_limits<std::int64_t>::max() - 1;
    return (source - unixEpochStart).total_microseconds();
}

bool IsEqual(const std::vector<double>& lhs, const std::vector<double>& rhs)
{
    if (lhs.size() != rhs.size())
        return false;
    for (std::size_t i = 0; i < lhs.size(); ++i)
    {
        const double a = lhs[i];
        const double b = rhs[i];
        if (!(std::fabs(a - b) <= std::max(std::fabs(a), std::fabs(b)) * std::numeric_limits<double>::epsilon()))
            return false;
    }
    return true;
}

void sleepMs(std::int64_t milliseconds)
{
    if (milliseconds < 1)
        return;
    timespec wanted{static_cast<time_t>(milliseconds / 1000), static_cast<long>((milliseconds % 1000) * 1000000)};
    timespec left{};
    while (::nanosleep(&wanted, &left) == -1 && errno == EINTR)
        wanted = left;
}

} // namespace kerbo
