/*
 * Runs the validators for codes, accounts, currencies, instruments and dates through a table that
 * pairs each call with its result and the expected message, then checks the display texts. A
 * validator returns false and reports one message, that of the first rule broken, in the current
 * build language.
 */
#include <functional>

#include "SectionFixture.h"
#include "model/CodeValidators.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class CodeValidatorsTest : public SectionRoutineTest
{
};

TEST_F(CodeValidatorsTest, CodesAccountsCurrenciesInstrumentsAndDates)
{
    struct Case
    {
        std::function<bool()> check;
        bool valid;
        const char* message; // UTF-8, the first failing rule's
    };
    // The order of rules matters: "ABCDEF GHIJKL" has 13 characters and a space, and it is the
    // length that gets reported. Twelve characters still pass. A separator of 0 switches the
    // separator rule off, so "A;B" is then valid, and ", ," counts as empty because it holds no
    // account.
    const Case cases[] = {
        {[] { return CheckClientCode("ABCDEFGHIJKL", ';'); }, true, ""},
        {[] { return CheckClientCode("ABCDEF GHIJKL", ';'); }, false,
         "Код клиента не должен быть длиннее 12-ти символов"},
        {[] { return CheckClientCode("", ';'); }, false, "Код клиента не может быть пустым"},
        {[] { return CheckClientCode("A;B", ';'); }, false, "Код клиента не должен содержать разделителей"},
        {[] { return CheckClientCode("A;B", 0); }, true, ""},
        {[] { return CheckClientCode("A B", ';'); }, false, "Код клиента не должен содержать пробелы"},
        {[] { return CheckTrdAccList(", ,", true, true, 0); }, false, "Торговый счет не может быть пустым"},
        {[] { return CheckTrdAccList("B2, A1 B", true, true, 0); }, false, "Торговый счет не должен содержать пробелы"},
        {[] { return CheckTrdAccList("B2, A1", true, true, 0); }, true, ""},
        {[] { return CheckTrdAccList("", false, false, 0); }, true, ""},
        {[] { return CheckTrdAccList("", true, false, 0); }, false, "Торговый счет не может быть пустым"},
        {[] { return CheckCurrencyCode("US D"); }, false, "Код валюты не должен содержать пробелы"},
        {[] { return CheckInstrumentCode("ABCDEFGHIJKLM"); }, false,
         "Код инструмента не должен быть длиннее 12-ти символов"},
        {[] { return CheckDateText("", true); }, true, ""},
        {[] { return CheckDateText("", false); }, false, "Дата должна быть указана"},
        {[] { return CheckDateText("31.02.2024", true); }, false, "Недопустимая дата"},
        {[] { return CheckDateText("29.02.2024", false); }, true, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.check(), c.valid) << c.message;
        // Asked for valid input too, where the expected text is empty: a check that passes must
        // report nothing.
        EXPECT_EQ(Reports(), Cp1251(c.message));
    }
    // Has to come after the table, whose messages are the Russian ones.
    SetBuildLanguage(kEnglish);
    EXPECT_FALSE(CheckClientCode("", 0));
    EXPECT_EQ(Reports(), "Client code cannot be empty");
}

TEST_F(CodeValidatorsTest, DisplayTexts)
{
    EXPECT_EQ(CreditTypeName(1.6), Cp1251("По плечу"));
    EXPECT_EQ(CreditTypeName(6), "FX");
    EXPECT_EQ(CreditTypeName(0), "?");
    EXPECT_EQ(QuantityUnitCaption(true), Cp1251("в штуках"));
    EXPECT_EQ(ControlModeCaption(false), Cp1251("Не контролировать"));
    // The number is rounded to a whole one and then grouped by threes. The minus sign is not
    // counted as a digit, so -999 gets no space.
    EXPECT_EQ(FloatToStrGrouped(1234567.6), "1 234 568");
    EXPECT_EQ(FloatToStrGrouped(-999), "-999");
    EXPECT_EQ(FloatToStrGrouped(0), "0");
    SetBuildLanguage(kEnglish);
    EXPECT_EQ(CreditTypeName(5), "MD+");
}

} // namespace
} // namespace scrivel::testing
