// Number texts: the general form and pictures on the current separator,
// parsing with its errors, integer texts, rounding.
#include <cmath>
#include <limits>

#include "VclFixture.h"
#include "vcl/SysUtils.h"
#include "win32ui/SystemSettings.h"

namespace vcl::testing
{
namespace
{

using NumberTest = VclTest;

// Pairs a number with its text and serves both directions: FloatToStr turns value into text,
// StrToFloat turns text into value. The texts carry a decimal comma because those tests run on the
// settings in force at their start.
struct FloatCase
{
    double value;
    const char* text;
};

TEST_F(NumberTest, FloatToStrWritesTheGeneralFormOnTheModelsComma)
{
    // The general form keeps 15 significant digits, so 0.1 + 0.2 loses its binary tail and 2/3
    // ends in a rounded 7. Plain notation runs from 0,0001 up to 15 integer digits; 0.00001 and
    // 1e15 already take an exponent. Negative zero drops its sign.
    const FloatCase cases[] = {
        {0.1 + 0.2, "0,3"},
        {0.00001, "1E-5"},
        {0.0001, "0,0001"},
        {0.00015, "0,00015"},
        {1.5e-7, "1,5E-7"},
        {1e15, "1E15"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456789.0, "1,23456789012346E18"},
        {1e100, "1E100"},
        {-1.5, "-1,5"},
        {5.0, "5"},
        {100.0, "100"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {0.0, "0"},
        {-0.0, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const FloatCase& c : cases)
    {
        EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
    }
}

TEST_F(NumberTest, TheSeparatorFollowsTheRegionalSettingsUntilTheProgramSetsItsOwn)
{
    EXPECT_EQ(FloatToStr(0.1 + 0.2), "0,3");
    EXPECT_EQ(FloatToStr(0.1 + 0.2, PointSettings()), "0.3");

    // With no settings of the program's own in force, a regional change shows in the very next
    // conversion, both writing and reading.
    win32ui::SetRegionalSetting("sDecimal", ".");
    EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
    EXPECT_EQ(StrToFloat("2.5"), 2.5);
    EXPECT_EQ(FormatSettings().DecimalSeparator, '.');

    TFormatSettings own = TFormatSettings::Create();
    own.DecimalSeparator = ',';
    SetFormatSettings(own);
    EXPECT_EQ(FloatToStr(0.5), "0,5");
    // The regional point must not displace the comma set by the program; only ResetFormatSettings
    // below lets it through.
    win32ui::SetRegionalSetting("sDecimal", ".");
    EXPECT_EQ(FloatToStr(0.5), "0,5");

    ResetFormatSettings();
    EXPECT_EQ(FloatToStr(0.5), "0.5");

    // A number cannot do without a separator: an empty setting is the point.
    win32ui::SetRegionalSetting("sDecimal", "");
    EXPECT_EQ(FloatToStr(0.5), "0.5");
    EXPECT_EQ(TFormatSettings::Create().DecimalSeparator, '.');
}

TEST_F(NumberTest, FloatToStrReadsBackToTheSameValue)
{
    const double values[] = {0.1, 1.0 / 7, 123.456, -98765.4321, 1e-9, 3.25e21, 0.30000000000000004};
    for (const double value : values)
    {
        // Fifteen digits cannot restore every double: 0.30000000000000004 is written "0,3".
        // Rounding there costs at most 5 parts in 1e15 of the value, so a relative tolerance of
        // 1e-14 covers it.
        const double back = StrToFloat(FloatToStr(value));
        EXPECT_NEAR(back, value, std::fabs(value) * 1e-14) << FloatToStr(value);
    }
}

TEST_F(NumberTest, StrToFloatReadsNumbersOnTheSeparator)
{
    // Either side of the separator may be empty, as in "+,5" and "1,". An exponent too small for a
    // double, 1e-400, quietly gives 0, whereas 1e400 is an error in the next test.
    const FloatCase cases[] = {
        {1.5, "1,5"},      {2.5, "  2,5  "},  {-1000.0, "-1e3"}, {0.5, "+,5"},   {1.0, "1,"},
        {0.00001, "1E-5"}, {250.0, "2,5E+2"}, {0.0, "1e-400"},   {42.0, "0042"}, {-0.25, "-0,25"},
    };
    for (const FloatCase& c : cases)
    {
        EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
    }
    EXPECT_EQ(StrToFloat("1.5", PointSettings()), 1.5);
}

TEST_F(NumberTest, TextsThatAreNoNumberRaiseConvertErrorsNamingThemAndDefsAnswerTheDefault)
{
    // "1.5" fails here because the separator is a comma. The last text is split into three
    // literals since a hex escape swallows all hex digits after it: joined, the zeros would become
    // part of \xA0.
    const char* const texts[] = {"",
                                 " ",
                                 "abc",
                                 "1.5",
                                 "1,5,2",
                                 "1e",
                                 "1e+",
                                 "1 2",
                                 "1e400",
                                 "-",
                                 ",",
                                 "1,5x",
                                 "0x10",
                                 "1"
                                 "\xA0"
                                 "000"};
    for (const char* text : texts)
    {
        try
        {
            StrToFloat(text);
            // ADD_FAILURE does not throw, so the handler below is not entered and the remaining
            // texts are still tried.
            ADD_FAILURE() << "no error for '" << text << "'";
        }
        catch (const EConvertError& e)
        {
            EXPECT_NE(e.Message().find(std::string("'") + text + "'"), std::string::npos) << e.Message();
        }
        EXPECT_EQ(StrToFloatDef(text, -7.5), -7.5) << text;
        // Preset to 3 to show that a failed TryStrToFloat leaves the caller's variable untouched.
        double value = 3;
        EXPECT_FALSE(TryStrToFloat(text, value)) << text;
        EXPECT_EQ(value, 3) << text;
    }
}

struct IntCase
{
    const char* text;
    int value;
};

TEST_F(NumberTest, StrToIntReadsDecimalAndBothHexadecimalForms)
{
    // Hexadecimal may fill all 32 bits and is taken as a bit pattern, so $FFFFFFFF is -1, while
    // decimal texts must stay within the signed range.
    const IntCase cases[] = {
        {"$1F", 31},
        {"0x1F", 31},
        {"0X1f", 31},
        {"x1F", 31},
        {"-$10", -16},
        {" 42", 42},
        {"+7", 7},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"$7FFFFFFF", 2147483647},
        {"$FFFFFFFF", -1},
    };
    for (const IntCase& c : cases)
    {
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    }
    EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(StrToInt64("4294967296"), 4294967296LL);
}

TEST_F(NumberTest, IntegerTextsThatDoNotParseRaiseAndDefsAnswerTheDefault)
{
    // Refused are the first decimals beyond either end of int, a hexadecimal text of 33 bits,
    // prefixes and signs without digits, hex digits without a prefix, and a trailing blank.
    const char* const texts[] = {"",    "42 ", "2147483648", "-2147483649", "$",   "0x", "1F",
                                 "12a", "- 1", "$100000000", "1.0",         "--1", "+"};
    for (const char* text : texts)
    {
        try
        {
            StrToInt(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        }
        catch (const EConvertError& e)
        {
            EXPECT_NE(e.Message().find(std::string("'") + text + "'"), std::string::npos) << e.Message();
        }
        EXPECT_EQ(StrToIntDef(text, -9), -9) << text;
    }
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_EQ(StrToInt64Def("x", 5), 5);
}

TEST_F(NumberTest, IntToStrAndIntToHex)
{
    EXPECT_EQ(IntToStr(-42), "-42");
    // The smallest 64-bit value has no positive counterpart, so a conversion that simply negates
    // it would overflow.
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    // The second argument is a minimum width: 31 is padded to four digits, and 0xABCDE keeps its
    // five although two are asked for.
    EXPECT_EQ(IntToHex(31, 4), "001F");
    EXPECT_EQ(IntToHex(0xABCDE, 2), "ABCDE");
}

TEST_F(NumberTest, RoundTakesHalvesToTheEvenNeighbour)
{
    // A tie goes to the even side, so 2.5 gives 2 and 3.5 gives 4. The last value lies just below
    // 2^52, where doubles are still 0.5 apart, so it is a true tie.
    const struct
    {
        double value;
        std::int64_t rounded;
    } cases[] = {
        {2.5, 2},  {3.5, 4},    {-2.5, -2},  {-3.5, -4}, {0.5, 0}, {1.5, 2},
        {-0.5, 0}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7.0, 7}, {4503599627370495.5, 4503599627370496},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Round(c.value), c.rounded) << c.value;
    }
    // 1e19 is beyond the 64-bit maximum of about 9.22e18, and NaN has no integer at all; both must
    // raise and not return some number.
    EXPECT_THROW(Round(1e19), EInvalidOp);
    EXPECT_THROW(Round(std::numeric_limits<double>::quiet_NaN()), EInvalidOp);
    EXPECT_THROW(Trunc(-1e19), EInvalidOp);
}

TEST_F(NumberTest, TruncAndFracSplitTowardsZero)
{
    // Towards zero, not down: -2.7 gives -2. Frac keeps the sign, so the two parts add up to the
    // value, as in -2 + -0.75 = -2.75.
    EXPECT_EQ(Trunc(2.7), 2);
    EXPECT_EQ(Trunc(-2.7), -2);
    EXPECT_DOUBLE_EQ(Frac(2.75), 0.75);
    EXPECT_DOUBLE_EQ(Frac(-2.75), -0.75);
    EXPECT_EQ(Frac(3.0), 0.0);
}

struct PictureCase
{
    const char* picture;
    double value;
    const char* text;
};

TEST_F(NumberTest, FormatFloatFillsPicturesAndRoundsHalvesAwayFromZero)
{
    const std::string nbsp = "\xA0";
    // Unlike Round, "#0" turns 2.5 into 3. Rounding follows the decimal digits: 1.005 is stored
    // slightly below that number, yet gives "1,01". Sections split by semicolons serve positive,
    // negative and zero values; the negative one writes no minus of its own accord, and when empty
    // the first is used with a minus. A result rounded to zero loses its sign, and 99.96 carries
    // into a new digit.
    const PictureCase cases[] = {
        {"#0", 2.5, "3"},
        {"#0", -2.5, "-3"},
        {"#0", 123.49001, "123"},
        {"#0", -123.59999, "-124"},
        {"#0", 2.500005, "3"},
        {"0.00", 1.005, "1,01"},
        {"0.00", 0.285, "0,29"},
        {"0.00", -0.001, "0,00"},
        {"0.###", 1.5, "1,5"},
        {"0.###", 2.0, "2"},
        {"#.##", 0.5, ",5"},
        {"000", 7.0, "007"},
        {"#", 0.0, ""},
        {"0.00E+00", 12345.0, "1,23E+04"},
        {"0.0E-0", 0.00012, "1,2E-4"},
        {"0;(0);zero", -5.0, "(5)"},
        {"0;(0);zero", 0.0, "zero"},
        {"0;;zero", -5.0, "-5"},
        {"'x='0", 5.0, "x=5"},
        {"0 \"pcs\"", 3.0, "3 pcs"},
        {"", 1.5, "1,5"},
        {"0.0", 99.96, "100,0"},
    };
    for (const PictureCase& c : cases)
    {
        EXPECT_EQ(FormatFloat(c.picture, c.value), c.text) << c.picture << " " << c.value;
    }
    // Groups are parted by the no-break space, joined in as a string so that the digits after it
    // stay out of its hex escape; 999 below is too short for a group.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891), "1" + nbsp + "234" + nbsp + "567,89");
    EXPECT_EQ(FormatFloat("#,##0", 999.0), "999");
    EXPECT_EQ(FormatFloat("0.00", 2.5, PointSettings()), "2.50");
}

} // namespace
} // namespace vcl::testing
