// Server dates (YYYYMMDD integers), times of day and time intervals as the
// settings carry them, day counts and the value of the second part of a
// repo deal. Functions reading the clock say so; everything else is pure.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "ValueTypes.h"

namespace DL
{
struct TRepoParams
{
    double rate = 0;
    int32_t basis = 0;
    int16_t term = 0;
};

TDate ConvertLongToTDate(int64_t date);
int32_t CompareDates(int64_t a, int64_t b);
int32_t CompareDates(const TDate& a, const TDate& b);
bool IsLeapYear(int32_t year);
bool IsFEB29BetweenDates(const TDate& first, const TDate& last);
void SwapDates(TDate& a, TDate& b);
std::tm ConvertToSystemDate(const TDate& date);
// Whole days between two dates in either order.
int32_t GetDaysBetweenDates(const TDate& a, const TDate& b);
int32_t GetDaysBetweenDates(const std::tm& a, const std::tm& b);
// 0 when either date is not an 8-digit server date (0 means today).
int32_t GetDaysBetweenDates(int64_t a, int64_t b);
bool IsDefaultDate(const TDate& date);
int32_t IncDate(int32_t date, int32_t days);
int32_t ConvertTmToServerDate(const std::tm& time);
// 0 reads today's local date from the clock.
bool ConvertServerSettleDateToTm(int64_t date, std::tm& time);

int64_t GetAsTime_t(const std::tm& time);
void ConvertTmToTime(const std::tm& time, TTime& out);
bool IsTimeCorrect(int32_t hour, int32_t minute);
bool IsTimeInsideTimeInterval(const TTime& time, const TTimeInterval& interval);
// "09:05,18:00"
std::string TimeIntervalToStr(const TTimeInterval& interval);
// 0, or 3 for a wrong shape (time unchanged) or a value out of range (time
// written).
int32_t StrToTime(const std::string& text, TTime& time);
bool StrToTm(const std::string& text, std::tm* time);
int32_t StrToTimeInterval(const std::string& text, TTimeInterval& interval);

// Splits a term starting today into days of 365-day and 366-day years;
// reads the clock. The form with today takes the local date given.
bool Get_T365_T366(int16_t term, int16_t& t365, int16_t& t366, bool includeToday);
bool Get_T365_T366(int16_t term, int16_t& t365, int16_t& t366, bool includeToday, const std::tm& today);
// The second-part value for the bases 1, 4, 6 and 7; 0 for any other.
double CalcSecondPartRepoValue(double value, const TRepoParams& params);

namespace Utils
{
// The interval after the "_TIME_" keyword of a key.
bool GetTimeFromString(const std::string& text, TTimeInterval* interval, size_t* position);
} // namespace Utils
} // namespace DL
