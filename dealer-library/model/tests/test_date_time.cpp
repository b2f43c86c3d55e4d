/*
 * Checks the date, time and repo helpers against fixed values. Dates travel as yyyymmdd integers,
 * TDate or std::tm, and times as "hh:mm" texts read into TTime and TTimeInterval. The text readers
 * return a code, 0 for success and 3 for a bad text, and fill a record that the caller passes in,
 * so the tests look at both. The repo cases feed a day count and a basis into the value of the
 * second part.
 */
#include <gtest/gtest.h>

#include "DateTime.h"

using namespace DL;

namespace
{
// std::tm counts years from 1900 and months from 0, so 2024, 2, 29 is stored as 124, 1, 29. The
// weekday and the day of the year stay 0.
std::tm localDate(int year, int month, int day)
{
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    return date;
}
} // namespace

TEST(Dates, StepsAndLeapYears)
{
    // 20240315 less 45 days crosses two month ends: 15 days back is 29 February, 29 more is 31
    // January, and the last one gives 20240130.
    const struct
    {
        int32_t date;
        int32_t days;
        int32_t expected;
    } steps[] = {
        {20240228, 1, 20240229},   {20230228, 1, 20230301},   {20240101, -1, 20231231},
        {20231231, 366, 20241231}, {20240315, -45, 20240130}, {20241130, 31, 20241231},
    };
    for (const auto& s : steps)
    {
        EXPECT_EQ(IncDate(s.date, s.days), s.expected) << s.date << " " << s.days;
    }
    for (int year : {2000, 2024})
    {
        EXPECT_TRUE(IsLeapYear(year));
    }
    for (int year : {1900, 2023})
    {
        EXPECT_FALSE(IsLeapYear(year));
    }
    // The distance has no sign: both argument orders give the 29 days of February 2024.
    EXPECT_EQ(GetDaysBetweenDates(int64_t{20240301}, int64_t{20240201}), 29);
    EXPECT_EQ(GetDaysBetweenDates(int64_t{20240201}, int64_t{20240301}), 29);
    EXPECT_EQ(GetDaysBetweenDates(int64_t{0}, int64_t{0}), 0);
    // A seven-digit number is no date and also gives 0, so 0 does not prove that two dates are
    // equal.
    EXPECT_EQ(GetDaysBetweenDates(int64_t{2024031}, int64_t{20240301}), 0);
    const TDate a = ConvertLongToTDate(20240315);
    EXPECT_EQ(a.day, 15);
    EXPECT_EQ(a.month, 3);
    EXPECT_EQ(a.year, 2024);
    EXPECT_LT(CompareDates(int64_t{20240101}, int64_t{20240102}), 0);
    EXPECT_TRUE(IsDefaultDate(TDate()));
    // The first range holds 29 February 2024, the second starts one day after it.
    EXPECT_TRUE(IsFEB29BetweenDates(ConvertLongToTDate(20230301), ConvertLongToTDate(20250101)));
    EXPECT_FALSE(IsFEB29BetweenDates(ConvertLongToTDate(20240301), ConvertLongToTDate(20250101)));
    std::tm today{};
    ASSERT_TRUE(ConvertServerSettleDateToTm(0, today));
    // A settle date of 0 is accepted, and only the hour is checked.
    EXPECT_EQ(today.tm_hour, 0);
    EXPECT_EQ(ConvertTmToServerDate(localDate(2024, 2, 29)), 20240229);
}

TEST(Times, TextsAndIntervals)
{
    const TTimeInterval interval{TTime(9, 5), TTime(18, 0)};
    EXPECT_EQ(TimeIntervalToStr(interval), "09:05,18:00");
    TTimeInterval back;
    EXPECT_EQ(StrToTimeInterval("09:05,18:00", back), 0);
    EXPECT_EQ(back.from.hour, 9);
    EXPECT_EQ(back.to.minute, 0);
    EXPECT_EQ(StrToTimeInterval("24:00,18:00", back), 3);
    EXPECT_EQ(StrToTimeInterval("09:00", back), 3);
    TTime time(1, 1);
    EXPECT_EQ(StrToTime("7:5", time), 0);
    EXPECT_EQ(time.hour, 7);
    EXPECT_EQ(time.minute, 5);
    EXPECT_EQ(StrToTime("7a:5", time), 3);
    EXPECT_EQ(time.hour, 7);
    EXPECT_EQ(StrToTime("25:00", time), 3);
    // The hour is written before its range is checked: "25:00" fails with 3 and still leaves 25,
    // while "7a:5" above left the former 7.
    EXPECT_EQ(time.hour, 25);
    EXPECT_EQ(StrToTime(":", time), 0);
    std::tm parsed{};
    EXPECT_TRUE(StrToTm("10:30", &parsed));
    // A text with a time alone gets the date 1 January 1970, and tm_year counts from 1900.
    EXPECT_EQ(parsed.tm_year, 70);
    EXPECT_EQ(parsed.tm_mday, 1);
    EXPECT_FALSE(StrToTm("", &parsed));
    TTimeInterval keyInterval;
    size_t position = 0;
    EXPECT_TRUE(Utils::GetTimeFromString("TQBR_time_10:00,12:00", &keyInterval, &position));
    // The position is where the "_time_" mark starts, right after the four letters of TQBR.
    EXPECT_EQ(position, 4u);
    EXPECT_EQ(keyInterval.to.hour, 12);
    EXPECT_FALSE(Utils::GetTimeFromString("TQBR", &keyInterval, &position));
    EXPECT_EQ(position, 4u);
    EXPECT_TRUE(IsTimeCorrect(23, 59));
    EXPECT_FALSE(IsTimeCorrect(24, 0));
}

TEST(Repo, DaySplitAndSecondPart)
{
    int16_t t365 = -1;
    int16_t t366 = -1;
    // All 10 days count as 365-day ones although they run into leap year 2024.
    ASSERT_TRUE(Get_T365_T366(10, t365, t366, true, localDate(2023, 12, 31)));
    EXPECT_EQ(t366, 0);
    EXPECT_EQ(t365, 10);
    ASSERT_TRUE(Get_T365_T366(30, t365, t366, true, localDate(2024, 3, 1)));
    EXPECT_EQ(t366, 30);
    EXPECT_EQ(t365, 0);
    ASSERT_TRUE(Get_T365_T366(10, t365, t366, false, localDate(2023, 6, 1)));
    // Only the sum is fixed here, not how the days are split.
    EXPECT_EQ(t365 + t366, 10);
    // With 10 percent over 36 days, basis 6 gives 1000 * (1 + 0.1 * 36 / 360) = 1010, basis 1
    // divides by 365, and basis 3 yields 0.
    const struct
    {
        int32_t basis;
        double expected;
    } cases[] = {{6, 1010}, {1, 1000 * (0.1 * 36 / 365 + 1)}, {3, 0}};
    for (const auto& c : cases)
    {
        TRepoParams params;
        params.rate = 10;
        params.basis = c.basis;
        params.term = 36;
        EXPECT_DOUBLE_EQ(CalcSecondPartRepoValue(1000, params), c.expected) << c.basis;
    }
    TRepoParams actual;
    actual.rate = 10;
    actual.basis = 7;
    actual.term = 36;
    const double value = CalcSecondPartRepoValue(1000, actual);
    // The bounds admit both year lengths: 365 days give about 1009.863 and 366 about 1009.836.
    EXPECT_GT(value, 1009.8);
    EXPECT_LT(value, 1010);
}
