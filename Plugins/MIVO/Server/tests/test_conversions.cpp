// Conversions between packed dates and times, database timestamps, texts,
// and the text helpers of the module.
#include "Conversions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>

namespace
{
// Builds a timestamp without any check, so tests can make impossible ones such as month 0. The
// fraction is stored as given.
TIMESTAMP_STRUCT Stamp(int year, int month, int day, int hour, int minute, int second, unsigned fraction)
{
    TIMESTAMP_STRUCT ts{};
    ts.year = static_cast<SQLSMALLINT>(year);
    ts.month = static_cast<SQLUSMALLINT>(month);
    ts.day = static_cast<SQLUSMALLINT>(day);
    ts.hour = static_cast<SQLUSMALLINT>(hour);
    ts.minute = static_cast<SQLUSMALLINT>(minute);
    ts.second = static_cast<SQLUSMALLINT>(second);
    ts.fraction = fraction;
    return ts;
}

TEST(VanmoorConversions, PackedDatesAndTimesAsXmlAndSql)
{
    // Zero and negative dates give the same all-zero text, and a negative time gives midnight.
    EXPECT_EQ(MivoDateToXML(0), "0000-00-00");
    EXPECT_EQ(MivoDateToXML(-5), "0000-00-00");
    EXPECT_EQ(MivoDateToXML(20240229), "2024-02-29");
    EXPECT_EQ(MivoTimeToXML(-1), "00:00:00");
    // The packed time 93005 has lost its leading zero: it splits into 9, 30 and 05, and the hour
    // is padded again.
    EXPECT_EQ(MivoDateTimeToXML(20240102, 93005), "2024-01-02T09:30:05");
    EXPECT_EQ(MivoDateToSQL(20240506), "2024-05-06");
    EXPECT_EQ(MivoTimeToSQL(235959), "23:59:59");
}

TEST(VanmoorConversions, TimestampLayouts)
{
    // Layout 2 is date and time, 3 the date, 4 the time, and 5 adds the fraction unless it is 0.
    // The fraction is printed as a plain number: 120 gives .120 and 7 gives .7. Other layouts,
    // such as 0 and 9, fall back to day.month.year.
    struct Case
    {
        TIMESTAMP_STRUCT ts;
        unsigned layout;
        const char* expected;
    };
    // An all-zero timestamp becomes 1900-01-01 in the layouts that start with the year, but stays
    // 00.00.0000 in the dotted one.
    const TIMESTAMP_STRUCT zero{};
    const TIMESTAMP_STRUCT sample = Stamp(2024, 1, 2, 3, 4, 5, 120);
    const Case cases[] = {
        {zero, 2, "1900-01-01T00:00:00"},
        {zero, 5, "1900-01-01T00:00:00"},
        {zero, 3, "1900-01-01"},
        {zero, 4, "00:00:00"},
        {zero, 1, "00.00.0000"},
        {sample, 2, "2024-01-02T03:04:05"},
        {sample, 5, "2024-01-02T03:04:05.120"},
        {Stamp(2024, 1, 2, 3, 4, 5, 0), 5, "2024-01-02T03:04:05"},
        {Stamp(2024, 1, 2, 3, 4, 5, 7), 5, "2024-01-02T03:04:05.7"},
        {sample, 3, "2024-01-02"},
        {sample, 4, "03:04:05"},
        {sample, 0, "02.01.2024"},
        {sample, 9, "02.01.2024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DBTimeStampToStr(c.ts, c.layout), c.expected) << "layout " << c.layout;
    // A date has no time of day, so the layout with a time shows midnight.
    DATE_STRUCT date{2024, 5, 6};
    EXPECT_EQ(DBDateToStr(date, 2), "2024-05-06T00:00:00");
    EXPECT_EQ(DBTimeStampToInt(sample, 1), 20240102);
    // Only date and time are replaced; the fraction 77 set beforehand survives and shows in the
    // text.
    TIMESTAMP_STRUCT ts = Stamp(0, 0, 0, 0, 0, 0, 77);
    EXPECT_EQ(DBTimeStampConverted(ts, 20240506, 101112), 1);
    EXPECT_EQ(DBTimeStampToStr(ts, 5), "2024-05-06T10:11:12.77");
}

TEST(VanmoorConversions, TimestampToCalendarRecord)
{
    // The fraction counts nanoseconds; the record keeps whole milliseconds.
    const SYSTEMTIME time = DBTimeStampToSystemTime(Stamp(2024, 12, 31, 23, 59, 58, 987654321));
    EXPECT_EQ(time.wYear, 2024);
    EXPECT_EQ(time.wMonth, 12);
    EXPECT_EQ(time.wDay, 31);
    EXPECT_EQ(time.wHour, 23);
    EXPECT_EQ(time.wMinute, 59);
    EXPECT_EQ(time.wSecond, 58);
    // Cut, not rounded: 987654321 divided by 1000000 is 987, where rounding would give 988.
    EXPECT_EQ(time.wMilliseconds, 987);
    // The weekday is not worked out. This day is a Tuesday, which would be 2, so callers must not
    // rely on the field.
    EXPECT_EQ(time.wDayOfWeek, 0);
}

TEST(VanmoorConversions, NextDateCrossesMonthsYearsAndLeapDays)
{
    // 2024 is a leap year and 2023 is not, so the same step from 28 February ends on the 29th here
    // and on 1 March below.
    EXPECT_EQ(GetNextDate(20240228, 1), 20240229);
    EXPECT_EQ(GetNextDate(20240301, -1), 20240229);
    EXPECT_EQ(GetNextDate(20231231, 1), 20240101);
    EXPECT_EQ(GetNextDate(20230228, 1), 20230301);
    EXPECT_EQ(GetNextDate(20240115, 0), 20240115);
    // The span contains 29 February 2024, so 366 days lead to the same day of the next year.
    EXPECT_EQ(GetNextDate(20240115, 366), 20250115);
}

TEST(VanmoorConversions, DateTextsToSqlDigits)
{
    EXPECT_EQ(MivoDateToSql("2024-05-06", 2), "20240506");
    EXPECT_EQ(MivoDateToSql("06.05.2024", 1), "20240506");
    // The parts are taken by position. A text that ends before the month throws, whereas one that
    // is a single character short passes and gives only seven digits.
    EXPECT_THROW(MivoDateToSql("2024", 2), std::out_of_range);
    EXPECT_EQ(MivoDateToSql("2024-05-0", 2), "2024050");

    // The time and fraction set here show which fields each call changes: format 0 replaces the
    // date alone.
    TIMESTAMP_STRUCT ts = Stamp(1, 1, 1, 7, 8, 9, 5);
    EXPECT_EQ(StrToSQLTimeStamp("06.05.2024", &ts, 0), 0);
    EXPECT_EQ(DBTimeStampToStr(ts, 5), "2024-05-06T07:08:09.5");
    // Day 0, a missing year and an unknown format are each refused with -1. The layout 2 text
    // below shows that date and time are still those of the last good call.
    EXPECT_EQ(StrToSQLTimeStamp("00.05.2024", &ts, 0), -1);
    EXPECT_EQ(StrToSQLTimeStamp("06.05", &ts, 0), -1);
    EXPECT_EQ(StrToSQLTimeStamp("06.05.2024", &ts, 7), -1);
    EXPECT_EQ(DBTimeStampToStr(ts, 2), "2024-05-06T07:08:09");
    // Format 1 replaces date and time, but the fraction 5 stays from before.
    EXPECT_EQ(StrToSQLTimeStamp("2023-12-31T23:58:57", &ts, 1), 0);
    EXPECT_EQ(DBTimeStampToStr(ts, 5), "2023-12-31T23:58:57.5");
}

TEST(VanmoorConversions, NumbersToTextAndBack)
{
    EXPECT_EQ(IntToStrA(-42), "-42");
    EXPECT_EQ(Int64ToStr(1234567890123LL), "1234567890123");
    EXPECT_EQ(ToStr<unsigned long>(4000000000UL), "4000000000");
    EXPECT_EQ(DoubleToStr(3.14159, 2), "3.14");
    // Written out in full this number has 41 digits before the point; the text is cut at 30
    // characters.
    EXPECT_EQ(DoubleToStr(1e40, 2).size(), 30u);
    EXPECT_EQ(StringFormat("%s-%d", "a", 7), "a-7");
    // Formatted texts are cut at 4094 characters without an error.
    EXPECT_EQ(StringFormat("%s", std::string(5000, 'x').c_str()).size(), 4094u);
    // Reading stops at the first character that is no digit, and a text without a leading number
    // gives 0, which cannot be told from a real 0.
    EXPECT_EQ(StrToInt("12abc"), 12);
    EXPECT_EQ(StrToInt("abc"), 0);
    EXPECT_EQ(StrToInt(" -7"), -7);
    EXPECT_DOUBLE_EQ(StrToDouble("2.5x"), 2.5);
}

TEST(VanmoorConversions, TrimSplitAndLetterSets)
{
    // One string for each call, so no result depends on an earlier trim. Mode 1 trims the right
    // end, -1 the left and 0 both.
    std::string a = "xxabcxx", b = "xxabcxx", c = "xxabcxx", d = "xxxx";
    EXPECT_EQ(trim(a, 'x', 1), "xxabc");
    EXPECT_EQ(trim(b, 'x', 0), "abc");
    EXPECT_EQ(trim(c, 'x', -1), "abcxx");
    EXPECT_EQ(trim(d, 'x', 0), "");

    // Empty pieces are kept, so there is always one piece more than there are separators, even for
    // an empty text.
    EXPECT_EQ(split("a||b", '|'), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(split("", '|'), (std::vector<std::string>{""}));
    EXPECT_EQ(split("a|", '|'), (std::vector<std::string>{"a", ""}));

    EXPECT_TRUE(compare_equal("ab", "ba"));
    // The lengths must agree and the same letters must occur, but how often each occurs does not
    // matter: aab equals abb.
    EXPECT_TRUE(compare_equal("aab", "abb"));
    EXPECT_FALSE(compare_equal("ab", "abc"));
    EXPECT_FALSE(compare_equal("ab", "cd"));
}

TEST(VanmoorConversions, UkrainianLettersAndTheModuleCodes)
{
    // Four bytes above 0x7F are mapped to the codes 1 to 4; the blank and the x stay, and the way
    // back restores the text.
    const std::string ansi = "\xB2\xB3\xA5\xB4 x\xB2";
    const std::string mivo = ReplaceAnsi2Mivo(ansi);
    EXPECT_EQ(mivo, std::string("\x01\x02\x03\x04 x\x01"));
    EXPECT_EQ(ReplaceMivo2Ansi(mivo), ansi);
    // High bytes outside the mapping pass both ways unchanged.
    const std::string plain = "plain \xC0\xE1\xE2 text";
    EXPECT_EQ(ReplaceMivo2Ansi(ReplaceAnsi2Mivo(plain)), plain);
}

TEST(VanmoorConversions, WideAndOneByteTextsKeepTheirLength)
{
    // Sets the locale for the whole process, so the result does not depend on the machine. The C
    // locale has no byte for the third character; 0xFF takes its place and the length stays 3.
    std::setlocale(LC_CTYPE, "C");
    std::wstring wide = L"ab\u0416";
    const std::string narrow = wc2ch(wide);
    ASSERT_EQ(narrow.size(), 3u);
    EXPECT_EQ(narrow.substr(0, 2), "ab");
    EXPECT_EQ(static_cast<unsigned char>(narrow[2]), 0xFFu);
    std::string bytes = "ok";
    EXPECT_EQ(ch2wc(bytes), L"ok");
}

TEST(VanmoorConversions, AddressRanges)
{
    // The ends are given high to low, and the range still holds both of them and what lies
    // between.
    const CIpAddressesPair range("10.0.0.9 - 10.0.0.1");
    EXPECT_TRUE(range.IpAddressInRange("10.0.0.5"));
    EXPECT_TRUE(range.IpAddressInRange("10.0.0.1"));
    EXPECT_TRUE(range.IpAddressInRange("10.0.0.9"));
    EXPECT_FALSE(range.IpAddressInRange("10.0.0.10"));
    EXPECT_TRUE(CIpAddressesPair("192.168.1.5").IpAddressInRange("192.168.1.5"));
    EXPECT_FALSE(CIpAddressesPair("192.168.1.5").IpAddressInRange("192.168.1.6"));
    // Slices are not trimmed: the reader of dotted text refuses a leading
    // blank, so such a slice matches nothing.
    EXPECT_FALSE(CIpAddressesPair(" 10.0.0.2").IpAddressInRange("10.0.0.2"));
    // Without blanks around the hyphen the range means the same; it never
    // loses a character of either end (which would widen 10.0.0.12-10.0.0.19
    // to 0.0.0.19 - 10.0.0.1).
    const struct
    {
        const char* range;
        const char* address;
        bool inside;
    } written[] = {
        {"10.0.0.1-10.0.0.9", "10.0.0.5", true},
        {"10.0.0.1-10.0.0.9", "10.0.0.10", false},
        {"10.0.0.12-10.0.0.19", "10.0.0.15", true},
        {"10.0.0.12-10.0.0.19", "10.0.0.1", false},
        {"10.0.0.12-10.0.0.19", "0.0.0.20", false},
        {"10.0.0.12-10.0.0.19", "10.0.0.20", false},
        {"10.0.0.1 -10.0.0.9", "10.0.0.9", true},
        {"10.0.0.1-  10.0.0.9", "10.0.0.1", true},
        {"10.0.0.1 - 10.0.0.9 - 10.0.0.20", "10.0.0.15", false},
    };
    for (const auto& w : written)
        EXPECT_EQ(CIpAddressesPair(w.range).IpAddressInRange(w.address), w.inside) << w.range << " " << w.address;
    // Texts that are no address match nothing, not even each other.
    EXPECT_FALSE(CIpAddressesPair("garbage").IpAddressInRange("garbage"));
    // This address has the same bits as INADDR_NONE, the error value of inet_addr, so an
    // unreadable text must not be taken for it.
    EXPECT_FALSE(CIpAddressesPair("garbage").IpAddressInRange("255.255.255.255"));
    // One unreadable end spoils the whole range; it does not leave it open above 10.0.0.1.
    EXPECT_FALSE(CIpAddressesPair("10.0.0.1 - nonsense").IpAddressInRange("10.0.0.200"));
    // With nothing after the hyphen the constructor throws, unlike the unreadable texts above,
    // which give a range that matches nothing.
    EXPECT_THROW(CIpAddressesPair("10.0.0.1 -"), std::out_of_range);
}

TEST(VanmoorConversions, ContainerToStringSkipsTheLeadingSeparator)
{
    // An empty first element brings no separator, so the text does not begin with a comma.
    EXPECT_EQ(ContainerToString(std::vector<std::string>{"", "x", "y"}, ", "), "x, y");
    EXPECT_EQ(ContainerToString(std::vector<std::string>{}, ", "), "");
}
} // namespace
