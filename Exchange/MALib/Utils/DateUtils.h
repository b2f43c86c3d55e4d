// Dates as integers YYYYMMDD (year * 10000 + month * 100 + day) and times of
// day as integers HHMMSS (hour * 10000 + minute * 100 + second): conversions
// to and from SYSTEMTIME, the ODBC date, time and timestamp records, texts,
// seconds and the calendar.
//
// Calendar arithmetic on dates alone is exact calendar arithmetic (the
// result never depends on the time zone). The functions that take a time of
// day work in the local time zone of the process and let the zone's rules
// decide about daylight saving for the moment they are given.
//
// All functions are safe to call from any thread.
#pragma once

#include "Win32Linux.h"

#include <string>

namespace Library
{
namespace Utils
{
// Order of the parts of a date text: day, month, year; year, month, day;
// month, day, year. Day and month have two digits, the year four.
enum DateFormat
{
    DATE_FORMAT_DMY = 0,
    DATE_FORMAT_YMD = 1,
    DATE_FORMAT_MDY = 2,
};

// Hour, minute and second with two digits each, or the hour without a
// leading zero.
enum TimeFormat
{
    TIME_FORMAT_HH = 0,
    TIME_FORMAT_H = 1,
};

// ------------------------------------- integers, records and seconds

// Year, month and day from the date; nothing for a null record.
void ConvertIntDateToSysTime(int date, SYSTEMTIME* out);
// The current UTC time, then hour, minute and second from the time.
void ConvertIntTimeToSysTime(int time, SYSTEMTIME* out);
int ConvertSysTimeToIntDate(const SYSTEMTIME* in);
int ConvertSysTimeToIntTime(SYSTEMTIME* in);
int ConvertDbTimeStampToMivoDate(tagTIMESTAMP_STRUCT in);
int ConvertDBDateToMivoDate(tagDATE_STRUCT in);
// That day at 00:00:00, fraction 0.
tagTIMESTAMP_STRUCT ConvertMivoDateToDbTimeStamp(int date);
tagDATE_STRUCT ConvertMivoDateToDBDate(int date);
int ConvertDbTimeToMivoTime(tagTIME_STRUCT in);
tagTIME_STRUCT ConvertMivoTimeToDbTime(int time);
int ConvertMivoTimeToSeconds(int time);
int ConvertSystemTimeToSeconds(const SYSTEMTIME& in);
// Hour, minute and second from the seconds; other fields untouched.
void ConvertSecondsToSystemTime(int seconds, SYSTEMTIME& out);
// Today's local date.
int GetCurrentMivoDate();
// Rata Die day number: 0001-01-01 of the proleptic Gregorian calendar is 1.
int RataDieDay(int year, int month, int day);
// Seconds since 1970-01-01 UTC, rounded half up.
long long ConvertFILETIMEToUnixTime(FILETIME in);

// ------------------------------------------------- calendar arithmetic

int IncDate(int date, int days);
int DecDate(int date, int days);
// Steps a day at a time, counting only Monday to Friday; the date of the
// last counted day (the date itself for 0 days).
int IncDateWithoutWeekends(int date, int days);
// 0 Sunday to 6 Saturday.
int DateToDayOfWeek(int date);
// Whole days between the dates, whichever is first.
int GetDaysBetweenDates(int a, int b);
int GetDaysOfYear(int year);
// The local time of day reached when seconds are added to date and time.
int IncTime(int date, int time, int seconds);
// True when date2 time2 lies more than seconds after date1 time1.
bool IsTimeElapsed(int date1, int time1, int date2, int time2, int seconds);
// Adds a shift written as a signed HHMMSS number; answers the new time, the
// new date goes to newDate.
int AddTimeShift(int date, int time, int shift, int& newDate);
int AddTimeShift(int date, int time, int shift);
// The same, updating both arguments; answers the time.
int ConvertTimeWithShift(int& date, int& time, int shift);

// -------------------------------------------- SYSTEMTIME arithmetic (UTC)

// The record moved by the seconds; unchanged when a conversion fails.
SYSTEMTIME OffsetSystemTime(const SYSTEMTIME& in, long long seconds);
// b - a in 100-nanosecond ticks when b is later, else 0.
unsigned long long DifferenceBetweenSystemtimes(const SYSTEMTIME& a, const SYSTEMTIME& b);
bool ConvertUtcTimeToLocalTime(const SYSTEMTIME* utc, SYSTEMTIME* local);
bool ConvertLocalTimeToUtcTime(const SYSTEMTIME* local, SYSTEMTIME* utc);

// ---------------------------------------------------------------- texts

// "%04d%c%02d%c%02d" of year, month, day.
std::string ConvertDateToString(const SYSTEMTIME* in, char separator);
// The date in the format's order; empty for another format.
std::string MivoDateToString(int date, char separator, int format);
// "%02d:%02d:%02d" (format 0) or "%d:%02d:%02d" (format 1); empty for
// another format.
std::string ConvertTimeToString(const SYSTEMTIME* in, int format);
// The same for an integer time; empty for -1.
std::string ConvertIntTimeToString(int time, int format);
// As ConvertTimeToString with the given separator.
std::string MivoTimeToString(int time, char separator, int format);
// Year, month and day read from the end of "Y<sep>M<sep>D"; true when both
// separators exist and all three are non-zero.
bool ConvertStringToDate(const char* text, SYSTEMTIME* out, char separator);
// Hour, minute and second read the same way from "H:M:S"; true when both
// colons exist.
bool ConvertStringToTime(const char* text, SYSTEMTIME* out);
// Day, month and year from the non-empty slices between separators; missing
// slices give 0.
void ParseStringDateToSysTime(const std::string& text, SYSTEMTIME* out, char separator);
// Hour, minute and second the same way, between colons.
void ParseStringToSysTime(const std::string& text, SYSTEMTIME* out);
int ConvertStringToIntTime(const std::string& text);
// "%Y-%m-%dT%H:%M:%S"; day of week and milliseconds are left alone.
bool ConvertDateTimeStringToSystemTime(const std::string& text, SYSTEMTIME& out);
} // namespace Utils
} // namespace Library
