// Rounding, powers of ten, number texts, scaled 64-bit integers and the
// texts of integer dates, times and time shifts.
#include "Utils/Numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <limits>

using namespace Library::Utils;

namespace
{
// Sets the numeric locale for one test; the texts' decimal separator
// follows it.
class NumericLocale
{
public:
    explicit NumericLocale(const char* name)
    {
        m_old = std::setlocale(LC_NUMERIC, nullptr);
        m_ok = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~NumericLocale() { std::setlocale(LC_NUMERIC, m_old.c_str()); }
    bool ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok;
};
} // namespace

TEST(NumbersRounding, FloorRoundAndScale)
{
    EXPECT_EQ(Floor(2.9999999999), 3);
    EXPECT_EQ(Floor(2.99), 2);
    EXPECT_EQ(Floor(-0.5), -1);
    EXPECT_EQ(Round(2.5), 3);
    EXPECT_EQ(Round(-2.5), -2);
    EXPECT_EQ(Round(2.4999), 2);
    EXPECT_DOUBLE_EQ(FloorToScale(1.005, 2), 1.0);
    EXPECT_DOUBLE_EQ(FloorToScale(1.0051, 2), 1.01);
    EXPECT_EQ(FloorToIntInScale(1.005, 2), 101);
    // Values beyond the int range are held at its ends.
    EXPECT_EQ(Floor(1e20), INT_MAX);
    EXPECT_EQ(Round(-1e20), INT_MIN);
    EXPECT_EQ(Floor(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(NumbersRounding, ScaleAndPowers)
{
    struct Case
    {
        double x;
        int scale;
    };
    for (const Case& c : {Case{12.25, 2}, Case{7, 0}, Case{12345.678901, 6}, Case{0.1, 1}, Case{-1.5, 1}, Case{0, 0}})
        EXPECT_EQ(GetScale(c.x), c.scale) << c.x;
    // The search always ends, even where no decimal can show.
    EXPECT_EQ(GetScale(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(GetScale(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(GetScale(1e-300), 0); // within the tolerance of 0

    EXPECT_DOUBLE_EQ(Pow10(3), 1000.0);
    EXPECT_DOUBLE_EQ(Pow10(-2), 0.01);
    EXPECT_DOUBLE_EQ(Pow10(0), 1.0);
    EXPECT_DOUBLE_EQ(Pow10(15), 1e15);
    EXPECT_DOUBLE_EQ(Pow10(20), 1e20);
    EXPECT_TRUE(std::isinf(Pow10(400)));
    EXPECT_EQ(PowOf10(0), 1L);
    EXPECT_EQ(PowOf10(18), 1000000000000000000L);
    EXPECT_EQ(PowOf10(19), LONG_MAX);
}

TEST(NumbersText, NumbersToText)
{
    EXPECT_EQ(Convert(-42), "-42");
    EXPECT_EQ(Convert(42u), "42");
    EXPECT_EQ(Convert(-9000000000L), "-9000000000");
    EXPECT_EQ(Convert(1.25, 1), "1.2"); // binary 1.25 rounds to even
    EXPECT_EQ(Convert(2.5, 3), "2.500");
    EXPECT_EQ(ConvertDoubleToString(12.5), "12.5000000000000");
    EXPECT_EQ(ConvertDoubleToString(0.5), "0.50000000000000");
    EXPECT_EQ(Convert(12.5, true), "12.5");
    EXPECT_EQ(Convert(12.5, false), "12.5000000000000");

    struct Case
    {
        double value;
        int precision;
        const char* text;
    };
    for (const Case& c : {Case{12.5, 3, "12.5"}, Case{12.0, 2, "12"}, Case{100.0, 0, "100"}, Case{-0.25, 4, "-0.25"},
                          Case{1e30, 0, "1000000000000000019884624838656"}})
        EXPECT_EQ(DoubleToStr(c.value, c.precision, false), c.text) << c.value;
    EXPECT_EQ(DoubleToStr(12.0, 2, true), "12.00");
    EXPECT_EQ(DoubleToStrEx(123.456, 4, true), "123.46");  // 4 - 3 + 1 = 2 decimals
    EXPECT_EQ(DoubleToStrEx(-12.5, 4, true), "-12.50");    // 4 - 3 + 1 = 2
    EXPECT_EQ(DoubleToStrEx(-0.5, 2, true), "-0.50");      // integer part "0"
    EXPECT_EQ(DoubleToStrEx(123456.0, 3, true), "123456"); // no negative precision
    EXPECT_EQ(PrepareDoubleToString(10.5, 3, "0.", TRIM_RIGHT), "10.5");
    EXPECT_EQ(PrepareDoubleToString(10.0, 2, "0.", TRIM_RIGHT), "10");
    EXPECT_EQ(PrepareDoubleToString(-5.0, 1, "-", TRIM_LEFT), "5.0");

    struct Tail
    {
        const char* in;
        const char* out;
    };
    for (const Tail& t :
         {Tail{"1000", "1000"}, Tail{"10.500", "10.5"}, Tail{"10.000", "10"}, Tail{"10,50", "10,5"}, Tail{"", ""}})
    {
        std::string s = t.in;
        CutOffZeroTail(s);
        EXPECT_EQ(s, t.out) << t.in;
    }
}

TEST(NumbersText, ScaledIntegersToText)
{
    struct Case
    {
        long value;
        unsigned scale;
        bool keepZeros;
        const char* text;
    };
    const Case cases[] = {
        {12345, 3, true, "12.345"},
        {-5, 2, true, "-0.05"},
        {-12345, 2, true, "-123.45"},
        {5000000000L, 2, true, "50000000.00"},
        {1200, 3, false, "1.2"},
        {1000, 3, false, "1"},
        {0, 2, true, "0.00"},
        {0, 2, false, "0"},
        {42, 0, true, "42"},
        {-42, 0, false, "-42"},
        {LONG_MIN, 2, true, "-92233720368547758.08"},
        {LONG_MAX, 19, true, "0.9223372036854775807"},
        {5, 25, false, "0.0000000000000000000000005"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertScaledInt64ToStr(c.value, c.scale, c.keepZeros), c.text) << c.value << " at " << c.scale;
}

TEST(NumbersText, SeparatorFollowsTheLocale)
{
    NumericLocale loc("ru_RU.UTF-8");
    ASSERT_TRUE(loc.ok()) << "locale ru_RU.UTF-8 is missing";
    EXPECT_EQ(ConvertScaledInt64ToStr(12345, 3, true), "12,345");
    EXPECT_EQ(ConvertScaledInt64ToStr(1200, 3, false), "1,2");
    std::string text = "1.5";
    double v = 0;
    ASSERT_TRUE(StrToDouble(text, v));
    EXPECT_EQ(text, "1,5");
    EXPECT_DOUBLE_EQ(v, 1.5);
}

TEST(NumbersParse, TextToNumbers)
{
    struct Case
    {
        const char* text;
        int value;
    };
    for (const Case& c :
         {Case{"42abc", 42}, Case{"  -7", -7}, Case{"abc", -1}, Case{"99999999999", -1}, Case{"", -1}, Case{"+3", 3}})
        EXPECT_EQ(Convert(std::string(c.text)), c.value) << c.text;

    NumericLocale loc("C");
    std::string text = "1,5";
    double v = 0;
    EXPECT_TRUE(StrToDouble(text, v));
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_EQ(text, "1.5");
    std::string none = "x";
    v = 9;
    EXPECT_FALSE(StrToDouble(none, v));
    std::string empty;
    v = 9;
    EXPECT_FALSE(StrToDouble(empty, v));
    EXPECT_DOUBLE_EQ(v, 9);
    std::string plain = "2.25xyz";
    EXPECT_DOUBLE_EQ(StrToDouble(plain), 2.25);
    std::string bad = "q";
    EXPECT_DOUBLE_EQ(StrToDouble(bad), 0);
}

TEST(NumbersParse, ScaledIntegersFromText)
{
    struct Case
    {
        const char* text;
        bool ok;
        long value;
        unsigned scale;
    };
    const Case cases[] = {
        {"12,5", true, 125, 1},  {"12.345", true, 12345, 3},
        {"-0.05", true, -5, 2},  {"7", true, 7, 0},
        {"1.000.5", true, 1, 1}, // only the last separator is removed
        {"abc", false, 0, 0},    {"99999999999999999999", false, 0, 0},
    };
    for (const Case& c : cases)
    {
        long value = 77;
        unsigned scale = 77;
        EXPECT_EQ(ConvertStrToScaledInt64(c.text, value, scale), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(scale, c.scale) << c.text;
    }
    long value = 77;
    unsigned scale = 77;
    EXPECT_FALSE(ConvertStrToScaledInt64("", value, scale));
    EXPECT_EQ(value, 77);
    EXPECT_EQ(scale, 77u);

    struct ByScale
    {
        const char* text;
        unsigned scale;
        bool ok;
        long value;
    };
    const ByScale byScale[] = {
        {"12.345", 2, true, 1234},
        {"-12.345", 2, true, -1234},
        {"7", 3, true, 7000},
        {"1.5", 1, true, 15},
        {"0.000000000000000000001", 0, true, 0},
        {"x", 2, false, 0},
        {"9223372036854775807", 1, false, 0}, // would not fit at scale 1
        {"0", 30, true, 0},
    };
    for (const ByScale& c : byScale)
    {
        long v = 77;
        EXPECT_EQ(ConvertStrToInt64ByScale(c.text, c.scale, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(ConvertStrToInt64ByScale(c.text, c.scale), c.value) << c.text;
    }
}

TEST(NumbersDates, DatesTimesAndShifts)
{
    EXPECT_EQ(ConvertDateToString(20240105u), "05.01.2024");
    EXPECT_EQ(ConvertDateToString(5010203u), "03.02.0501");
    EXPECT_EQ(ConvertTimeToString(90503u), "09:05:03");
    EXPECT_EQ(ConvertTimeToString(0u), "00:00:00");
    EXPECT_EQ(ConvertTimeShiftToString(-13000, false), "-01:30");
    EXPECT_EQ(ConvertTimeShiftToString(-13005, true), "-01:30:05");
    EXPECT_EQ(ConvertTimeShiftToString(20000, true), "02:00:00");
    EXPECT_EQ(ConvertTimeShiftToString(-5, true), "-00:00:05");
    EXPECT_EQ(Convert(2u, 93000u), "2-09:30:00");

    unsigned days = 99, time = 99;
    ParseTime("2-09:30:00", days, time);
    EXPECT_EQ(days, 2u);
    EXPECT_EQ(time, 93000u);
    days = 99;
    ParseTime("10:15", days, time);
    EXPECT_EQ(days, 99u); // no days given
    EXPECT_EQ(time, 101500u);
    ParseTime("", days, time);
    EXPECT_EQ(time, 0u);
}
