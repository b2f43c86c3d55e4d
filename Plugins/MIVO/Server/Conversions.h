// Conversions of the main database module between the forms in which dates,
// times, numbers and texts travel: packed dates (YYYYMMDD) and times
// (HHMMSS) of the wire, ODBC timestamps of the database, the texts of SQL
// statements, XML documents and reports. Every format here is fixed: the
// readers, writers and report builders rely on the exact shape.
//
// The functions keep no state; all may run on any thread at once.
// GetCurrentDate, GetCurrentDateTime, wc2ch and ch2wc use the process's
// local time and character-type locale.
#pragma once

#include "Win32Linux.h"

#include <sql.h>
#include <sqltypes.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// ------------------------------------------------------- numbers and texts

// "%d".
std::string IntToStrA(int value);
// "%lld".
std::string Int64ToStr(long long value);
// The value through a string stream with default formatting.
template <class T>
std::string ToStr(T value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}
// "%.*f" with that many decimals, cut at 30 characters.
std::string DoubleToStr(double value, int decimals);
// printf-style formatting, cut at 4094 characters.
std::string StringFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The leading decimal number of the text (strtol base 10), 0 when none.
int StrToInt(const std::string& text);
// The leading number of the text (strtod), 0 when none.
double StrToDouble(const std::string& text);
// Removes runs of ch in place: mode > 0 at the end only, mode 0 at the end
// and then the start, mode < 0 at the start only. Answers text.
std::string& trim(std::string& text, char ch, int mode);
// The slices between separators, empty ones included; the slice after the
// last separator is always there (an empty text gives one empty slice).
std::vector<std::string> split(const std::string& text, char separator);
// Same length and every character of left occurs in right (sets of mode
// letters: order and repetitions do not count).
bool compare_equal(const std::string& left, const std::string& right);
// The Ukrainian letters of windows-1251 (I 0xB2, i 0xB3, Ghe with upturn
// 0xA5 and 0xB4) to the module's codes 0x01-0x04, and back.
std::string ReplaceAnsi2Mivo(std::string text);
std::string ReplaceMivo2Ansi(std::string text);
// Character by character through wctob / btowc of the current locale: a
// character without a one-byte form becomes 0xFF, a byte without a wide
// form becomes WEOF. The result is as long as the input.
std::string wc2ch(std::wstring& text);
std::wstring ch2wc(std::string& text);

// The elements in order joined by separator, which is written only between
// a non-empty result so far and the next element.
template <class Container>
std::string ContainerToString(const Container& items, const std::string& separator)
{
    std::string text;
    for (const auto& item : items)
    {
        if (!text.empty())
            text += separator;
        text += item;
    }
    return text;
}

// An IPv4 address range from its text: one dotted address, or the low
// address, "-" and the high address, with or without blanks around the
// "-" (the blanks next to it are dropped, nothing else). Both ends are read
// as inet_addr reads them and held in host order, low never above high. A
// "-" as the last character throws std::out_of_range.
//
// A text that is no address cannot be told from 255.255.255.255 by
// inet_addr; an end that does not read as an address therefore makes the
// range match nothing, so that a mistyped allow-list entry never opens the
// range up to the broadcast address.
class CIpAddressesPair
{
public:
    explicit CIpAddressesPair(const std::string& text);
    // The address, read the same way, lies in low..high (both included);
    // false when the address or either end is no address.
    bool IpAddressInRange(const std::string& address) const;

    std::uint32_t GetLow() const { return m_low; }
    std::uint32_t GetHigh() const { return m_high; }
    bool IsValid() const { return m_valid; }

private:
    std::uint32_t m_low = 0;
    std::uint32_t m_high = 0;
    bool m_valid = false;
};

// ------------------------------------------------------- dates and times

// Today's local date, packed; 0 when the local time cannot be had.
int GetCurrentDate();
// "%04d-%02d-%02dT%02d:%02d:%02d" of the local time; empty when it cannot
// be had.
std::string GetCurrentDateTime();
// The packed date that many days later (or earlier), through the calendar.
int GetNextDate(unsigned int date, int days);
// Year to second of the timestamp from the packed date and time; the
// fraction is left alone. Always 1.
int DBTimeStampConverted(TIMESTAMP_STRUCT& timestamp, int date, int time);
// The packed date of the timestamp, whatever the form.
int DBTimeStampToInt(TIMESTAMP_STRUCT timestamp, unsigned int form);
// Layout 2 "YYYY-MM-DDThh:mm:ss" (an all-zero value as 1900-01-01T00:00:00),
// 5 the same with "." and the fraction when it is not 0, 3 "YYYY-MM-DD"
// (zero as 1900-01-01), 4 "hh:mm:ss", any other "DD.MM.YYYY".
std::string DBTimeStampToStr(TIMESTAMP_STRUCT timestamp, unsigned int layout);
// The calendar record of the timestamp, field by field as stored (the
// fraction's nanoseconds as milliseconds); nothing is checked.
SYSTEMTIME DBTimeStampToSystemTime(const TIMESTAMP_STRUCT& timestamp);
// As DBTimeStampToStr for that date at 00:00:00.
std::string DBDateToStr(DATE_STRUCT date, unsigned int layout);
// Layout 1 "YYYY-MM-DD", any other "DD.MM.YYYY" (UTC calendar time).
std::string FileTimeToStr(const FILETIME& time, unsigned int layout);
// "%04d-%02d-%02d" of the packed date; a negative value counts as 0.
std::string MivoDateToXML(int date);
// "%02d:%02d:%02d" of the packed time; a negative value counts as 0.
std::string MivoTimeToXML(int time);
// The date text, "T", the time text.
std::string MivoDateTimeToXML(int date, int time);
// "%04d-%02d-%02d" / "%02d:%02d:%02d" of whatever the arithmetic gives.
std::string MivoDateToSQL(int date);
std::string MivoTimeToSQL(int time);
// A date text to eight digits YYYYMMDD: layout 2 reads YYYY-MM-DD, any
// other DD.MM.YYYY. A text too short to reach a part throws
// std::out_of_range; a part cut short is taken as far as it goes.
std::string MivoDateToSql(const std::string& text, unsigned int layout);
// Layout 0 reads DD.MM.YYYY (day, month, year must be non-zero; the time is
// left alone), layout 1 YYYY-MM-DDThh:mm:ss (the fraction is left alone).
// 0 on success; -1, with "ERROR: DateTime[%s] format is incorrect." logged,
// for any other layout or a zero or missing part of layout 0.
int StrToSQLTimeStamp(const char* text, TIMESTAMP_STRUCT* timestamp, unsigned int layout);
