// The fixed text forms of the command layer's audit lines.
#include "AuditText.h"
#include "ExecDealerAPI.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(AuditText, NumbersAsPrintfWritesThem)
{
    // The values 0.125, 0.375, 2.5 and 3.5 are exact in binary and lie halfway between two
    // results, so they show ties going to the even digit: 0.12 and 0.38, 2 and 4. The last case
    // has 26 digits before the point, which leaves room for the point and three decimals within 30
    // characters.
    const struct
    {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.5, 6, "0.500000"},
        {-1.25, 2, "-1.25"},
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {1.0, 6, "1.000000"},
        // Longer texts keep their first 30 characters.
        {1e25, 6, "10000000000000000905969664.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DoubleToStr(c.value, c.decimals), c.text) << c.value << " " << c.decimals;

    // The smallest values are written as a subtraction because 2147483648 does not fit an int, and
    // a minus sign applies only after the literal has its type.
    EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(Int64ToStr(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(Int64ToStr(1234567890123LL), "1234567890123");
}

TEST(AuditText, FlagsCharactersAndLists)
{
    const int set = 7;
    EXPECT_EQ(BoolToStr(true), "true");
    EXPECT_EQ(BoolToStr(false), "false");
    EXPECT_EQ(BoolToStr(set), "true") << "any set flag";

    EXPECT_EQ(CharToStr('B'), "B");
    // The null character gives a text of length one. The expected value is built with a count,
    // since a "\0" literal would compare as an empty string.
    EXPECT_EQ(CharToStr('\0'), std::string(1, '\0'));

    // Items are joined as they are, without quotes: the comma inside "a,b" looks like a separator,
    // and the empty item leaves two commas side by side.
    const struct
    {
        std::vector<std::string> list;
        const char* text;
    } cases[] = {
        {{}, "[]"},
        {{"SBER"}, "[SBER]"},
        {{"a,b", "", "c"}, "[a,b,,c]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vectorSTLStringsToStr(c.list), c.text);
}

TEST(AuditText, DiscountsAndOptionOrderRestrictions)
{
    // The currency is left as MdlInit sets it, and the line then shows a single space between the
    // quotes instead of an empty text.
    MDL_Discounts discounts;
    MdlInit(discounts);
    discounts.KLong = discounts.KShort = discounts.DLong = discounts.DShort = 1;
    discounts.DLong_min = discounts.DShort_min = 1;
    EXPECT_EQ(CExecDealerAPI::MDL_Discounts_To_Audit(discounts),
              R"("1.000000","1.000000","1.000000","1.000000","1.000000","1.000000"," ","false","false")");

    char currency[] = "USD";
    discounts.riskCurrency = currency;
    // Changing one number and one flag pins their places in the line: KShort is the second field
    // and isShortPosAllowed the last.
    discounts.KShort = 0.25;
    discounts.isShortPosAllowed = true;
    EXPECT_EQ(CExecDealerAPI::MDL_Discounts_To_Audit(discounts),
              R"("1.000000","0.250000","1.000000","1.000000","1.000000","1.000000","USD","false","true")");

    char asset[] = "ABC";
    MDL_RestrictOptionOrders restriction;
    MdlInit(restriction);
    restriction.base_asset = asset;
    restriction.restrBody.day = 5;
    restriction.restrBody.month = 3;
    restriction.restrBody.year = 2025;
    restriction.restrBody.max_dev_strike = 0.1;
    restriction.restrBody.minTerm = 1;
    restriction.restrBody.maxTerm = 30;
    // Day and month are written without leading zeros, the strike deviation with six decimals, and
    // the two terms as plain integers, minimum first.
    EXPECT_EQ(CExecDealerAPI::MDL_RestrictOptionOrders_To_Audit(restriction), "ABC=5.3.2025,0.100000,1,30");
}
