/*
 * Converts between YYYYMMDD integers, TDate and std::tm, does calendar arithmetic, reads times of
 * day from text and computes the second part of a repo deal. Days are counted in two ways:
 * GetDaysBetweenDates goes through mktime and the local zone, Get_T365_T366 through the integer
 * arithmetic of civilDays. Text is parsed in layers: GetTimeFromString finds the keyword,
 * StrToTimeInterval cuts at the comma and StrToTime at the colon. Results in out parameters count
 * only when the call reports success, as some failures leave them partly written.
 */
#include "DateTime.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "CodeLists.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "TIniParser.h"

namespace DL
{
namespace
{
constexpr int32_t SECONDS_PER_DAY = 86400;
const int32_t MONTH_DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The month must be 1 to 12, since it indexes the table unchecked.
int32_t monthLength(int32_t year, int32_t month)
{
    return month == 2 && IsLeapYear(year) ? 29 : MONTH_DAYS[month - 1];
}

int32_t dateNumber(const TDate& date)
{
    return date.year * 10000 + date.month * 100 + date.day;
}

// Takes copies because mktime normalises the structure it is given. A part of a day left over is
// cut off.
int32_t daysBetween(std::tm a, std::tm b)
{
    const double seconds = std::difftime(std::mktime(&a), std::mktime(&b));
    return static_cast<int32_t>(std::abs(seconds) / SECONDS_PER_DAY);
}

bool todayLocal(std::tm& today)
{
    const std::time_t now = std::time(nullptr);
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &today) == nullptr)
    {
        return false;
    }
    return true;
}

// Days since the civil epoch, without any time zone.
int64_t civilDays(int64_t year, int64_t month, int64_t day)
{
    // Years are counted from March here, so that a leap day falls at the end of its year and
    // shifts no other month.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The last constant moves day 0 from 1 March of year 0 to 1 January 1970. That date has era 4
    // and doe 135080, and 584388 + 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

// Two decimal slices split at the separator; false for any other shape.
bool twoNumbers(const std::string& text, char separator, long& first, long& second)
{
    const std::vector<std::string> slices = BoardListToVector(text.c_str(), separator, false);
    if (slices.size() != 2)
    {
        return false;
    }
    // A sign fails the digit test, so the results are never negative. An empty slice passes it and
    // reads as 0.
    for (const std::string& slice : slices)
    {
        for (char c : slice)
        {
            if (!AsciiIsDigit(static_cast<unsigned char>(c)))
            {
                return false;
            }
        }
    }
    first = std::strtol(slices[0].c_str(), nullptr, 10);
    second = std::strtol(slices[1].c_str(), nullptr, 10);
    return true;
}

int32_t clampToInt(long value)
{
    return value > INT_MAX ? INT_MAX : static_cast<int32_t>(value);
}
} // namespace

// Splits by decimal places and checks nothing: 20240315 gives 2024, then 202403 - 202400 = 3, then
// 15.
TDate ConvertLongToTDate(int64_t date)
{
    TDate result;
    result.year = static_cast<int32_t>(date / 10000);
    result.month = static_cast<int32_t>(date / 100 - result.year * 100);
    result.day = static_cast<int32_t>(date % 100);
    return result;
}

int32_t CompareDates(int64_t a, int64_t b)
{
    return CompareDates(ConvertLongToTDate(a), ConvertLongToTDate(b));
}

// Only the sign of the result has a meaning, not its size: 1 March 2024 against 29 February 2024
// gives 72.
int32_t CompareDates(const TDate& a, const TDate& b)
{
    return dateNumber(a) - dateNumber(b);
}

bool IsLeapYear(int32_t year)
{
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

bool IsFEB29BetweenDates(const TDate& first, const TDate& last)
{
    if (IsLeapYear(first.year) && first.month * 100 + first.day <= 229)
    {
        return true;
    }
    if (IsLeapYear(last.year) && last.month * 100 + last.day >= 229)
    {
        return true;
    }
    const int32_t low = std::min(first.year, last.year);
    const int32_t high = std::max(first.year, last.year);
    for (int32_t year = low + 1; year < high; ++year)
    {
        if (IsLeapYear(year))
        {
            return true;
        }
    }
    return false;
}

void SwapDates(TDate& a, TDate& b)
{
    std::swap(a, b);
}

// The zeroed fields mean midnight and a tm_isdst of 0, so mktime takes the date in standard time.
// The weekday and day of the year are not filled in.
std::tm ConvertToSystemDate(const TDate& date)
{
    std::tm time{};
    time.tm_year = date.year - 1900;
    time.tm_mon = date.month - 1;
    time.tm_mday = date.day;
    return time;
}

int32_t GetDaysBetweenDates(const TDate& a, const TDate& b)
{
    return daysBetween(ConvertToSystemDate(a), ConvertToSystemDate(b));
}

int32_t GetDaysBetweenDates(const std::tm& a, const std::tm& b)
{
    return daysBetween(a, b);
}

int32_t GetDaysBetweenDates(int64_t a, int64_t b)
{
    std::tm first{};
    std::tm second{};
    if (!ConvertServerSettleDateToTm(a, first) || !ConvertServerSettleDateToTm(b, second))
    {
        return 0;
    }
    return daysBetween(first, second);
}

bool IsDefaultDate(const TDate& date)
{
    return date.day == 1 && date.month == 1 && date.year == 1970;
}

// Adds the days to the day field, then carries by whole months: 20240228 plus 2 has day 30, over
// 29, and becomes 20240301. Going back, the month steps first because the length of the earlier
// month is what gets added. A month outside 1 to 12 stops both loops, which keeps monthLength
// within its table.
int32_t IncDate(int32_t date, int32_t days)
{
    TDate d = ConvertLongToTDate(date);
    d.day += days;
    while (d.month >= 1 && d.month <= 12 && d.day > monthLength(d.year, d.month))
    {
        d.day -= monthLength(d.year, d.month);
        if (++d.month > 12)
        {
            d.month = 1;
            ++d.year;
        }
    }
    while (d.month >= 1 && d.month <= 12 && d.day <= 0)
    {
        if (--d.month < 1)
        {
            d.month = 12;
            --d.year;
        }
        d.day += monthLength(d.year, d.month);
    }
    return dateNumber(d);
}

int32_t ConvertTmToServerDate(const std::tm& time)
{
    return (time.tm_year + 1900) * 10000 + (time.tm_mon + 1) * 100 + time.tm_mday;
}

bool ConvertServerSettleDateToTm(int64_t date, std::tm& time)
{
    if (date == 0)
    {
        if (!todayLocal(time))
        {
            return false;
        }
        time.tm_sec = time.tm_min = time.tm_hour = 0;
        return true;
    }
    if (std::to_string(date).size() != 8)
    {
        return false;
    }
    const TDate d = ConvertLongToTDate(date);
    // The fields not set here, tm_isdst among them, keep the caller's values, so a structure meant
    // for mktime should come in zeroed.
    time.tm_sec = time.tm_min = time.tm_hour = 0;
    time.tm_mday = d.day;
    time.tm_mon = d.month - 1;
    time.tm_year = d.year - 1900;
    return true;
}

// Seconds since midnight, without the date and tm_sec: 09:05 gives 32700.
int64_t GetAsTime_t(const std::tm& time)
{
    return static_cast<int64_t>(time.tm_hour) * 3600 + time.tm_min * 60;
}

void ConvertTmToTime(const std::tm& time, TTime& out)
{
    out.hour = time.tm_hour;
    out.minute = time.tm_min;
}

bool IsTimeCorrect(int32_t hour, int32_t minute)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

bool IsTimeInsideTimeInterval(const TTime& time, const TTimeInterval& interval)
{
    return interval.IsTTimeInInterval(time);
}

std::string TimeIntervalToStr(const TTimeInterval& interval)
{
    static const std::string colon = ":";
    static const std::string comma = ",";
    static const std::string zero = "0";
    const auto number = [](int32_t value) { return (value <= 9 ? zero : std::string()) + IntToString(value); };
    return number(interval.from.hour) + colon + number(interval.from.minute) + comma + number(interval.to.hour) +
           colon + number(interval.to.minute);
}

int32_t StrToTime(const std::string& text, TTime& time)
{
    long hour = 0;
    long minute = 0;
    if (!twoNumbers(text, ':', hour, minute))
    {
        return MDL_INVALID_ARGUMENT;
    }
    time.hour = clampToInt(hour);
    time.minute = clampToInt(minute);
    // Tests the values as read, before clamping. Upper bounds are enough, as twoNumbers lets only
    // digits through.
    return hour > 23 || minute > 59 ? MDL_INVALID_ARGUMENT : MDL_OK;
}

bool StrToTm(const std::string& text, std::tm* time)
{
    if (text.empty())
    {
        return false;
    }
    TTime parsed;
    if (StrToTime(text, parsed) != MDL_OK)
    {
        return false;
    }
    *time = std::tm{};
    time->tm_hour = parsed.hour;
    time->tm_min = parsed.minute;
    // Day 1 with month 0 and year 70 makes the date 1 January 1970; a day of 0 would mean the last
    // day of the month before.
    time->tm_mday = 1;
    time->tm_year = 70;
    return true;
}

int32_t StrToTimeInterval(const std::string& text, TTimeInterval& interval)
{
    const std::vector<std::string> slices = BoardListToVector(text.c_str(), ',', false);
    if (slices.size() != 2)
    {
        return MDL_INVALID_ARGUMENT;
    }
    const int32_t result = StrToTime(slices[0], interval.from);
    // The end is read only after a good start, and nothing checks that it comes later.
    return result != MDL_OK ? result : StrToTime(slices[1], interval.to);
}

bool Get_T365_T366(int16_t term, int16_t& t365, int16_t& t366, bool includeToday)
{
    t365 = t366 = 0;
    std::tm today{};
    if (!todayLocal(today))
    {
        return false;
    }
    return Get_T365_T366(term, t365, t366, includeToday, today);
}

bool Get_T365_T366(int16_t term, int16_t& t365, int16_t& t366, bool includeToday, const std::tm& today)
{
    t365 = t366 = 0;
    const int32_t year = today.tm_year + 1900;
    // Today is included, so 31 December gives 1.
    const int16_t daysLeft =
        static_cast<int16_t>(civilDays(year + 1, 1, 1) - civilDays(year, today.tm_mon + 1, today.tm_mday));
    int16_t first = includeToday ? daysLeft : static_cast<int16_t>(daysLeft - 1);
    const bool forcedZero = first < 0;
    if (forcedZero)
    {
        first = 0;
    }
    const int16_t rest = static_cast<int16_t>(term - first);
    int16_t years = static_cast<int16_t>(MRoundUp(term / 365.0));
    bool grown = false;
    // A term of whole 365-day years that starts within a year reaches into one more calendar year:
    // 365 days from 10 March touch two.
    if (!forcedZero && term % 365 == 0 && first > 0)
    {
        ++years;
        grown = true;
    }
    if (!grown && rest % 365 != 0 && rest > 365 && years == static_cast<int16_t>(MRoundUp(rest / 365.0)))
    {
        ++years;
    }
    std::vector<bool> leap;
    for (int16_t k = 0; k < years; ++k)
    {
        leap.push_back(IsLeapYear(year + k));
    }
    // Asking for an index past the end appends false flags, which also moves the last index used
    // further down.
    const auto isLeap = [&leap](size_t k)
    {
        if (k >= leap.size())
        {
            leap.resize(k + 1, false);
        }
        return static_cast<bool>(leap[k]);
    };
    // The whole term fits in this year: 30 days from 10 March 2023 all go to t365.
    if (first >= term && years <= 1)
    {
        (isLeap(0) ? t366 : t365) = term;
        return true;
    }
    t366 = isLeap(0) ? first : 0;
    int16_t full = 0;
    if (rest >= 365)
    {
        for (int16_t k = 1; k <= rest / 365; ++k)
        {
            const bool leapYear = isLeap(static_cast<size_t>(k));
            if (leapYear)
            {
                t366 = static_cast<int16_t>(t366 + 366);
            }
            full = static_cast<int16_t>(full + (leapYear ? 366 : 365));
        }
    }
    // Can be negative: with a rest of 365, a leap next year and today not included, full is 366
    // and this is -1.
    const int16_t last = static_cast<int16_t>(term - first - full - (includeToday ? 1 : 0));
    if (isLeap(leap.empty() ? 0 : leap.size() - 1))
    {
        t366 = static_cast<int16_t>(t366 + last);
    }
    // Taken as the remainder, so the two parts always add up to term.
    t365 = static_cast<int16_t>(term - t366);
    return true;
}

double CalcSecondPartRepoValue(double value, const TRepoParams& params)
{
    // The rate is in percent: 1000 at 10 for 73 days on basis 1 gives 1000 * (0.1 * 73 / 365 + 1)
    // = 1020.
    const double r = params.rate / 100;
    switch (params.basis)
    {
    case 1:
        return value * (r * params.term / 365 + 1);
    case 6:
        return value * (r * params.term / 360 + 1);
    case 4:
    case 7:
    {
        int16_t t365 = 0;
        int16_t t366 = 0;
        // Basis 4 counts today and basis 7 does not. If the clock cannot be read, the whole term
        // counts as days of 365-day years.
        if (!Get_T365_T366(params.term, t365, t366, params.basis == 4))
        {
            t366 = 0;
            t365 = params.term;
        }
        return value * (r * (t366 / 366.0 + t365 / 365.0) + 1);
    }
    default:
        return 0;
    }
}

namespace Utils
{
bool GetTimeFromString(const std::string& text, TTimeInterval* interval, size_t* position)
{
    if (text.empty())
    {
        return false;
    }
    const std::string& word = TIniParser::GetIniParamCodeUp(TIniParser::ipc_TIME_);
    // The place found in the upper-cased copy is used on text itself, which relies on StrUpper
    // keeping the length. Position is set once the search has run, even if the interval behind the
    // keyword is malformed, but an empty text leaves it alone.
    const size_t at = StrUpper(text).find(word);
    if (at == std::string::npos)
    {
        *position = text.size();
        return false;
    }
    *position = at;
    return StrToTimeInterval(text.substr(at + word.size()), *interval) == MDL_OK;
}
} // namespace Utils
} // namespace DL
