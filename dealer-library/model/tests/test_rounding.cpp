#include <gtest/gtest.h>

#include <stdexcept>

#include "Rounding.h"
#include "Tolerance.h"

using namespace DL;

TEST(Tolerance, ComparisonsAndPowers)
{
    EXPECT_TRUE(MIsEqual(1.0, 1.00000009));
    EXPECT_FALSE(MIsEqual(1.0, 1.0000001));
    EXPECT_TRUE(MIsGT(1.0000002, 1.0));
    EXPECT_FALSE(MIsGT(1.00000005, 1.0));
    EXPECT_TRUE(MIsGE(1.0, 1.00000005));
    EXPECT_TRUE(MIsLE(5.0, 5.05, 0.1));
    EXPECT_TRUE(MIsLTZero(-1e-6));
    EXPECT_FALSE(MIsLTZero(-5e-8));
    EXPECT_TRUE(MIsLEZero(5e-8));
    EXPECT_TRUE(MIsGTZero(1e-7));
    EXPECT_EQ(pow10(-10), 1e-10);
    EXPECT_EQ(pow10(12), 1e12);
    EXPECT_DOUBLE_EQ(pow10(-12), 1e-12);
    EXPECT_DOUBLE_EQ(RoundDoubleDown(1.239, 2), 1.23);
    EXPECT_DOUBLE_EQ(RoundDoubleDown(-1.239, 2), -1.23);
    EXPECT_DOUBLE_EQ(RoundDoubleUp(1.231, 2), 1.24);
    EXPECT_DOUBLE_EQ(ConvertFromScaledQty(12345, 2), 123.45);
}

TEST(Rounding, Table)
{
    struct Case
    {
        const char* what;
        double actual;
        double expected;
    };
    const Case cases[] = {
        {"MRound(2.5)", MRound(2.5), 3},
        {"MRound(-2.5)", MRound(-2.5), -3},
        {"MRound(2.4999999)", MRound(2.4999999), 3},
        {"MRound(2.4999998)", MRound(2.4999998), 2},
        {"MRound(1.235, 2)", MRound(1.235, 2), 1.24},
        {"MRoundUp(2.00000001)", MRoundUp(2.00000001), 2},
        {"MRoundUp(2.1)", MRoundUp(2.1), 3},
        {"MRoundUp(-2.1)", MRoundUp(-2.1), -3},
        {"MRoundUp(1.05, 0)", MRoundUp(1.05, 0), 1},
        {"MRoundUp(1.09, 0)", MRoundUp(1.09, 0), 1},
        {"MRoundUp(1.11, 0)", MRoundUp(1.11, 0), 2},
        {"MRoundUp(1.231, 2)", MRoundUp(1.231, 2), 1.24},
        {"MRoundUp(1.2300001, 2)", MRoundUp(1.2300001, 2), 1.23},
        {"MTrunc(2.99999995)", MTrunc(2.99999995), 3},
        {"MTrunc(-2.7)", MTrunc(-2.7), -2},
        {"MRoundDown(1.239, 2)", MRoundDown(1.239, 2), 1.23},
        {"MTruncToMultiple(17, 5)", MTruncToMultiple(17, 5), 15},
        {"MTruncToMultiple(17, 0)", MTruncToMultiple(17, 0), 17},
        {"Positive(0.00000005)", Positive(0.00000005), 0},
        {"Negative(-1)", Negative(-1), -1},
        {"Abs(-3)", Abs(-3), 3},
        {"GetPrice percent", GetPrice(95, 'B', 0x400, 1000, 2, true, 3), 95 * 1000 / 100.0 * 2 * 3},
        {"GetPrice sell", GetPrice(10, 'S', 0, 0, 2, true, 4), 5},
        {"GetPrice rate 0", GetPrice(10, 'S', 0, 0, 2, true, 0), 10},
    };
    for (const Case& c : cases)
    {
        EXPECT_DOUBLE_EQ(c.actual, c.expected) << c.what;
    }
    EXPECT_EQ(MTruncInt(2.99999995), 3);
    // Values too large to round keep their value.
    EXPECT_EQ(MRound(1e300), 1e300);
}

TEST(NumberTexts, Table)
{
    const std::pair<std::string, std::string> cases[] = {
        {DoubleToString(0.1, 13), "0.1"},
        {DoubleToString(1e20, 13), "1E+20"},
        {DoubleToString(1234.5, 13), "1234.5"},
        {DoubleToStringIfPositive(-1, 13), ""},
        {DoubleToStringWithWidth(12.5, 4, 10), "12.5"},
        {DoubleToStringWithWidth(3, 2, 10), "3"},
        {DoubleToStringWithWidth(1e50, 4, 20), "1E+50"},
        // A number in exponent form keeps its exponent; only the mantissa
        // loses trailing zeros.
        {DoubleToStringWithWidth(1.5e20, 4, 20), "1.5E+20"},
        {DoubleToStringWithWidth(1e30, 2, 20), "1E+30"},
        {DoubleToStringWithWidth(1e20, 2, -1), "100000000000000000000"},
        {IntToString(-42), "-42"},
        {BoolToString(true), "T"},
    };
    for (const auto& [actual, expected] : cases)
    {
        EXPECT_EQ(actual, expected);
    }
}

TEST(TextToNumbers, IntegersAndDoubles)
{
    int value = 5;
    EXPECT_TRUE(TextToInt("0x1A", value));
    EXPECT_EQ(value, 26);
    EXPECT_TRUE(TextToInt("42abc", value));
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(TextToInt("  -7", value));
    EXPECT_EQ(value, -7);
    EXPECT_FALSE(TextToInt("", value));
    EXPECT_FALSE(TextToInt("abc", value));
    EXPECT_FALSE(TextToInt("99999999999", value));
    EXPECT_EQ(value, -7);
    long big = 0;
    EXPECT_TRUE(TextToInt("99999999999", big));
    EXPECT_EQ(big, 99999999999L);
    EXPECT_THROW(TextToInt("zz", big), std::invalid_argument);
    EXPECT_THROW(TextToInt("999999999999999999999", big), std::out_of_range);
    EXPECT_EQ(StrToIntDef("x", 9), 9);
    EXPECT_TRUE(StrToBool("1"));
    EXPECT_THROW(StrToInt("x"), std::invalid_argument);
    EXPECT_DOUBLE_EQ(StrToDouble("  2.5xyz"), 2.5);
    EXPECT_DOUBLE_EQ(StrToDouble("abc"), 0);
    int32_t small = 0;
    ConvertFromString("12z", small);
    EXPECT_EQ(small, 12);
    long qty = 3;
    EXPECT_FALSE(Utils::GetQtyFromString("-1", qty));
    EXPECT_FALSE(Utils::GetQtyFromString(" 1", qty));
    EXPECT_TRUE(Utils::GetQtyFromString("150", qty));
    EXPECT_EQ(qty, 150);
    EXPECT_EQ(GetScaledLeverage(-0.0005), 0);
    EXPECT_EQ(GetScaledLeverage(-0.001), -1);
    EXPECT_EQ(GetScaledLeverage(1.5), 150);
    EXPECT_EQ(GetLeverageFromString("2.25"), 225);
    // Beyond 32 bits of hundredths, or no number, there is no leverage.
    EXPECT_EQ(GetLeverageFromString("7777777777777"), -1);
    EXPECT_EQ(GetScaledLeverage(21474836.46), 2147483646);
    EXPECT_EQ(GetLeverageFromString("nan"), -1);
    EXPECT_DOUBLE_EQ(ParseBaseDiscCoeffValue("0"), -1);
    EXPECT_DOUBLE_EQ(ParseBaseDiscCoeffValue("100"), 100);
    EXPECT_DOUBLE_EQ(ParseBaseDiscCoeffValue("100.1"), -1);
    EXPECT_DOUBLE_EQ(ParseBaseDiscCoeffValue(""), -1);
    EXPECT_EQ(ConvertIniNegativeMoneyToShortToEnum(2), 2);
    EXPECT_EQ(ConvertIniNegativeMoneyToShortToEnum(3), 0);
}
