/*
 * Runs number formatting, number parsing and case folding with the process in a Russian
 * single-byte locale and expects the results of the C locale. The fixture switches the
 * process-wide locale before each test and puts the previous one back afterwards, so that tests
 * run later in the same process keep theirs.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "CodeLists.h"
#include "Rounding.h"
#include "StorageTypes.h"
#include "StringUtils.h"
#include "ValueTypes.h"

using namespace DL;

namespace
{
// The process runs in a Russian single-byte locale, where the C library
// would write and read a decimal comma and fold Cyrillic letters.
class RussianLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Copied into a string before the next setlocale call, which may overwrite the buffer
        // behind the returned pointer. TearDown needs it even when the test is skipped.
        m_previous = std::setlocale(LC_ALL, nullptr);
        if (std::setlocale(LC_ALL, "ru_RU.CP1251") == nullptr)
        {
            GTEST_SKIP() << "locale ru_RU.CP1251 is not generated (scripts/install-deps.sh makes it)";
        }
    }
    void TearDown() override { std::setlocale(LC_ALL, m_previous.c_str()); }

    std::string m_previous;
};
} // namespace

TEST_F(RussianLocale, NumbersStayInTheCLocale)
{
    // Shows that the decimal comma is in force, without which the checks below would prove
    // nothing.
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    EXPECT_EQ(DoubleToString(0.5, 13), "0.5");
    EXPECT_EQ(DoubleToStringWithWidth(12.5, 4, 10), "12.5");
    EXPECT_DOUBLE_EQ(StrToDouble("2.75"), 2.75);
    EXPECT_DOUBLE_EQ(ParseBaseDiscCoeffValue("99.5"), 99.5);
    EXPECT_EQ(GetLeverageFromString("1.5"), 150);
    EXPECT_EQ(GetSecurityCoefFromParamString("2.5,,5"), (std::vector<double>{2.5, 1, -1, -1, -1, 5}));
    EXPECT_DOUBLE_EQ(StringListToDiscountVector("0.5,1.25,0.75").DLong, 0.75);
    EXPECT_EQ(StringListToDoubleVector("0.5,1.5"), (std::vector<double>{0.5, 1.5}));
    EXPECT_DOUBLE_EQ(MRoundUp(1.231, 2), 1.24);
    EXPECT_DOUBLE_EQ(MRound(2.4999999), 3);
    TSettingsSection section;
    section["TQBR"] = "40.5";
    TNonCompBidRestrData data;
    data.Init(section);
    EXPECT_DOUBLE_EQ(data.GetSecShareVal("TQBR", "X"), 40.5);
}

TEST_F(RussianLocale, CaseFoldingStaysAscii)
{
    EXPECT_EQ(StrUpper("abc\xE0\xFF"), "ABC\xE0\xFF");
    const StringMapComparerFunc less;
    // In CP1251 these bytes are the capital and small form of one letter, so a locale-aware fold
    // would make them equal.
    EXPECT_TRUE(less("\xC0", "\xE0"));
    EXPECT_FALSE(less("general", "GENERAL"));
    EXPECT_EQ(stristr("\xE0\xE1", "\xC0"), nullptr);
}
