/*
 * Checks the sections that describe instruments, price limits, currency rates and other small
 * settings, reading each from ini text and mostly writing it back. The usual path is lines to a
 * parser, records in a list, a writer, then a comparison of the text. Parsers skip a bad line and
 * go on with the next; many such lines leave a message in Reports(), but some are dropped
 * silently, and the tests pin which. Reports() is read after each step so that messages do not
 * mix.
 */
#include "SectionFixture.h"
#include "model/InstrumentSets.h"
#include "model/SectionIo.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class InstrumentSetsTest : public SectionRoutineTest
{
};

TEST_F(InstrumentSetsTest, SetRowsReadTheirRatesAndTrends)
{
    struct Case
    {
        const char* value;
        bool read;
        double rate;
        bool trend;
        std::string report;
    };
    // A row needs both parts, in either order, with their names in exact case. The rate is cut to
    // eight decimals and not rounded: 0.123456789 gives 0.12345678, where rounding would give
    // 0.12345679. A trend of -1 is stored as true and 1 as false; 2 is refused. The message ends
    // with the name of the part that failed.
    const Case cases[] = {
        {"RelativeRiskRate<0.123456789>,DependencyTrend<-1>", true, 0.12345678, true, ""},
        {"DependencyTrend<1>, RelativeRiskRate<2>", true, 2, false, ""},
        {"RelativeRiskRate<0.5>,DependencyTrend<2>", false, 0, false,
         "Ошибка при чтении секции S1 в строке: SBER=RelativeRiskRate<0.5>,DependencyTrend<2>. Неверное значение: "
         "DependencyTrend"},
        {"RelativeRiskRate<x>,DependencyTrend<1>", false, 0, false,
         "Ошибка при чтении секции S1 в строке: SBER=RelativeRiskRate<x>,DependencyTrend<1>. Неверное значение: "
         "RelativeRiskRate"},
        {"relativeriskrate<1>,DependencyTrend<1>", false, 0, false,
         "Ошибка при чтении секции S1 в строке: SBER=relativeriskrate<1>,DependencyTrend<1>. Неверное значение: "
         "RelativeRiskRate"},
    };
    for (const Case& c : cases)
    {
        TStringList lines;
        lines.Add("BaseIndicator= IMOEX ");
        lines.Add(AnsiString("SBER=") + c.value);
        TOwnedList<TSetsOfInstruments> sets;
        // The result is true even when the SBER row is refused, so it must not be taken to mean
        // that every line was read.
        EXPECT_TRUE(ParseSetOfInstrumentsSection(lines, "S1", sets));
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0]->BaseIndicator, "IMOEX");
        // This has to stop the test on a mismatch, because the next lines index the first row.
        ASSERT_EQ(sets[0]->rows.size(), c.read ? 1u : 0u) << c.value;
        if (c.read)
        {
            EXPECT_DOUBLE_EQ(sets[0]->rows[0]->relativeRiskRate, c.rate);
            EXPECT_EQ(sets[0]->rows[0]->dependencyTrend, c.trend);
        }
        EXPECT_EQ(Reports(), Cp1251(c.report.c_str()));
    }
}

TEST_F(InstrumentSetsTest, SetsAreWrittenBackWithTheirKeysOrNotAtAll)
{
    // Section names match in any case, so three plain sets are read, and the template section is
    // not among them. Set B has no BaseIndicator: it is read but gets no section when written,
    // losing its NettingType. Set C has nothing but a BaseIndicator and is written.
    auto ini = IniOf({"[SetOfInstruments_A]", "BaseIndicator=IMOEX", "NettingType=2", "DerivativesAutoInclusion=1",
                      "ThresMarginCoeff=0.5", "VolatilityChangeScenarios=,3",
                      "SBER=RelativeRiskRate<0.123456789>,DependencyTrend<-1>", "[setofinstruments_B]", "NettingType=1",
                      "[SetOfInstruments_C]", "BaseIndicator=RTSI", "[clT1_SetOfInstruments_D_Template]",
                      "BaseIndicator=X", "GAZP=RelativeRiskRate<1>,DependencyTrend<1>"});
    TOwnedList<TSetsOfInstruments> sets;
    ReadSetsOfInstruments(sets, *ini);
    ASSERT_EQ(sets.size(), 3u);
    TFastDEClientSetsOfInstruments templates(11);
    // Template sets go to a separate index and are filed under the template code and the set name.
    // The refused call after it must leave no trace in the written text.
    EXPECT_TRUE(ReadTemplateSetOfInstruments(*ini, "clT1_SetOfInstruments_D_Template", "T1", templates, "D"));
    EXPECT_FALSE(ReadTemplateSetOfInstruments(*ini, "x", "ABCDEFGHIJKLM", templates, "D"));

    auto out = IniOf({});
    WriteSetsOfInstruments(sets, *out);
    WriteTemplateSetsOfInstruments(templates, *out);
    EXPECT_EQ(FileText(*out),
              "[clT1_SetOfInstruments_D_Template]|BaseIndicator=X|GAZP=RelativeRiskRate<1>,DependencyTrend<1>|"
              "[SetOfInstruments_A]|BaseIndicator=IMOEX|DerivativesAutoInclusion=1|NettingType=2|"
              "SBER=RelativeRiskRate<0.12345678>,DependencyTrend<-1>|ThresMarginCoeff=0.5|"
              "VolatilityChangeScenarios=,3|[SetOfInstruments_C]|BaseIndicator=RTSI");
}

TEST_F(InstrumentSetsTest, PriceLimitsKeepTheirMiddleTypes)
{
    struct Case
    {
        std::initializer_list<const char*> lines;
        std::string written;
        int defaultMiddle;
        std::string reports;
    };
    // A middle type without its own limit line still makes a row, with -1 as the limit. A "middle"
    // line without a class sets the section default, here 6, which WritePriceLimits does not
    // write. "B=x" is reported, while "=1" disappears without a message.
    const Case cases[] = {
        {{"TQBR=5", "TQBR_middle=last"}, "TQBR=5|TQBR_MIDDLE=LAST", -1, ""},
        {{"TQBS_middle=open"}, "TQBS=-1|TQBS_MIDDLE=OPEN", -1, ""},
        {{"middle=BIDOFFER", "B=x", "=1", "A=2"}, "A=2", 6, "Ошибка при чтении секции PriceLimit в строке: B=x"},
        {{"XXXX,TQBR=3"}, "TQBR=3", -1, "Неверное значение: XXXX,TQBR=3 Недопустимый класс: XXXX"},
        // What remains is kept whole, not cut to its first four characters.
        {{"TQBR,XXXX,TQBS=3"}, "TQBR,TQBS=3", -1, "Неверное значение: TQBR,XXXX,TQBS=3 Недопустимый класс: XXXX"},
        {{"XXXX=3"}, "", -1, "Неверное значение: XXXX=3 Недопустимый класс: XXXX"},
    };
    // The check rejects one code, and just that code is taken out of a class list: "XXXX,TQBR=3"
    // leaves "TQBR=3". If no class remains, as with "XXXX=3", there is no row.
    const TClassCheck check = [](const AnsiString& code) { return code != "XXXX"; };
    for (const Case& c : cases)
    {
        TStringList lines;
        for (const char* line : c.lines)
        {
            lines.Add(line);
        }
        TPriceLimitList list;
        // Stays -1 at the end unless the section has a "middle" line of its own, so -1 stands for
        // no default.
        int middle = -1;
        ParsePriceLimitSection("PriceLimit", &middle, list, &check, lines);
        EXPECT_EQ(middle, c.defaultMiddle);
        auto out = IniOf({});
        WritePriceLimits(*out, "PriceLimit", "", list);
        EXPECT_EQ(SectionText(*out, "PriceLimit"), c.written);
        EXPECT_EQ(Reports(), Cp1251(c.reports.c_str()));
    }
    EXPECT_EQ(MiddlePriceTypeCaption(4), Cp1251("закрытия"));
    // Captions follow the chosen language, so the checks from here on expect English. A number out
    // of range gives a text for "unknown" and does not fail.
    SetBuildLanguage(kEnglish);
    EXPECT_EQ(MiddlePriceTypeCaption(-1), "by default");
    EXPECT_EQ(MiddlePriceTypeCaption(9), "unknown");
    EXPECT_EQ(MiddlePriceTypeText(9), "UNKNOWN");
}

TEST_F(InstrumentSetsTest, CurrencySectionsAndClientRates)
{
    // The main currency comes from the MAIN key or from the section name, as with Currency_usd.
    // CURRENCY2 has neither and is refused. CURRENCY_RUB repeats the RUB already taken by
    // CURRENCY, so it is reported and the first one stays. Two of the four sections remain.
    auto ini = IniOf({"[CURRENCY]", "MAIN=RUB", "usd=90", "EUR=", "[CURRENCY2]", "CNY=12", "[CURRENCY_RUB]", "X=1",
                      "[Currency_usd]", "EUR=0.9"});
    TOwnedList<TCurrencyDiscontList> list;
    ReadCurrencySections(list, *ini);
    EXPECT_EQ(Reports(), Cp1251("CURRENCY2: \"Основная валюта = <нет валют>|"
                                "Повторение значения: CURRENCY_RUB Основная валюта = RUB"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->mainCurrency, "RUB");
    // The codes are put in capitals and sorted, which places EUR before USD although the file has
    // them the other way round.
    EXPECT_EQ(list[0]->rates[1]->currency, "USD");
    EXPECT_EQ(list[0]->rates[0]->rate, 1.0); // EUR= reads as 1
    EXPECT_EQ(list[1]->mainCurrency, "USD");

    TStringList keys;
    TStringList values;
    // Keys and values are parallel lists, matched by position. CURRENCY_EUR takes its main
    // currency from CURRENCY_MAIN, whereas "Currency2_USD,CNY" carries both codes itself.
    // CURRENCY2_GBP has no main currency and is reported.
    for (const auto& [key, value] : {std::pair{"CURRENCY_MAIN", "RUB"}, std::pair{"CURRENCY_EUR", "90"},
                                     std::pair{"Currency2_USD,CNY", "7"}, std::pair{"CURRENCY2_GBP", "1"}})
    {
        keys.Add(key);
        values.Add(value);
    }
    TOwnedList<TCurrencyDiscontList> client;
    ParseClientCurrencyKeys("clC1", client, keys, values);
    EXPECT_EQ(Reports(),
              Cp1251("Ошибка при чтении секции clC1 в строке: CURRENCY2_GBP=1 Основная валюта = <нет валют>"));
    auto out = IniOf({});
    WriteClientCurrencyRates("clC1", client, *out);
    // Both ways of giving a rate are written in one form, with the pair in the key:
    // CURRENCY_MAIN=RUB and CURRENCY_EUR=90 become Currency_RUB,EUR=90.
    EXPECT_EQ(SectionText(*out, "clC1"), "Currency_RUB,EUR=90|Currency_USD,CNY=7");
}

TEST_F(InstrumentSetsTest, SmallSectionsRoundTrip)
{
    // An hour of 25 is reported, but ROSN with a single time is left out without a message. Times
    // are padded when written, "1:5,2:7" becoming "01:05,02:07", and account and instrument lists
    // are sorted.
    auto ini = IniOf({"[RestrictSecurity]", "SBER=x", "GAZP_TIME_10:00,18:00=y", "LKOH_TRDACC_B2, A1=z",
                      "ROSN_TIME_10:00=skipped", "MTSS_TIME_25:00,18:00=bad", "VTBR_TIME_1:5,2:7_TRDACC_Q=w",
                      "[PositionPriceCurrency]", "FillPosPriceCurrForBonds=1", "Currency_USD_Instruments_B, A=",
                      "Currency_ABCDEFGHIJKLM_Instruments_A=", "Other=", "[DerivativesBaseAssets]", "Si=USD",
                      "[OrderPriceFor_TQBR]", "SBER=100.5", "GAZP=x", "LKOH=7"});
    TOwnedList<TAllowedSecurity> restricted;
    ReadRestrictSecurity("RestrictSecurity", restricted, *ini);
    EXPECT_EQ(Reports(), Cp1251("Ошибка при чтении секции RestrictSecurity в строке: MTSS_TIME_25:00,18:00=bad"));
    bool exceptBonds = false;
    bool bonds = false;
    TOwnedList<TDEPositionPriceCurrencyItem> items;
    // The two flags are plain bool references, and the writer takes them in another arrangement,
    // side by side. Swapping them would compile, so the written FillPosPriceCurrForBonds line is
    // what shows a mix-up.
    ReadPositionPriceCurrency(*ini, "PositionPriceCurrency", exceptBonds, items, bonds);
    EXPECT_EQ(Reports(), Cp1251("Ошибка при чтении секции PositionPriceCurrency в строке: "
                                "Currency_ABCDEFGHIJKLM_Instruments_A=|"
                                "Ошибка при чтении секции PositionPriceCurrency в строке: Other="));
    TOwnedList<TTwoStringsItem> assets;
    ReadDerivativesBaseAssets(*ini, assets);
    TOwnedList<TOrderPriceFor> prices;
    // The prefix selects the sections; the lines of one section form the rows of one record.
    ReadOrderPriceFor(prices, "OrderPriceFor_", *ini, nullptr);
    EXPECT_EQ(Reports(), Cp1251("Ошибка при чтении секции OrderPriceFor_TQBR в строке: GAZP=x"));
    ASSERT_EQ(prices.size(), 1u);
    EXPECT_EQ(prices[0]->rows.size(), 2u); // the bad line is left, the others read

    auto out = IniOf({});
    WriteRestrictSecurity("RestrictSecurity", restricted, *out);
    WritePositionPriceCurrency("PositionPriceCurrency", exceptBonds, bonds, *out, items);
    WriteDerivativesBaseAssets(*out, assets);
    EXPECT_EQ(FileText(*out), "[DerivativesBaseAssets]|Si=USD|[PositionPriceCurrency]|"
                              "Currency_USD_Instruments_A, B=|FillPosPriceCurrForBonds=1|[RestrictSecurity]|"
                              "GAZP_TIME_10:00,18:00=y|LKOH_TRDACC_A1,B2=z|SBER=x|VTBR_TIME_01:05,02:07_TRDACC_Q=w");
}

TEST_F(InstrumentSetsTest, ValueAndCodeAndTwoFloats)
{
    double value = 7;
    AnsiString code = "old";
    // A failed parse must leave both outputs alone, so the earlier 7 and "old" are still there.
    EXPECT_FALSE(ParseValueAndCode("x,USD", value, code, 12));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(code, "old");
    // The last argument is the longest code allowed: with 3, the 14 letters are cut to "ABC",
    // after the space behind the comma is dropped.
    EXPECT_TRUE(ParseValueAndCode("100.5, ABCDEFGHIJKLMN", value, code, 3));
    EXPECT_EQ(value, 100.5);
    EXPECT_EQ(code, "ABC");

    auto ini = IniOf({"[GENERAL]", "VolatilityChangeScenarios=5,x", "Two=,7"});
    double a = 0;
    double b = 0;
    // The first number in the text goes to the last argument: "5,x" puts 5 in b. A part that is
    // empty or no number takes its default, so a becomes 100, and ",7" gives 100 in b and 7 in a.
    ReadTwoFloatsKey(*ini, "GENERAL", "VolatilityChangeScenarios", 100, a, 100, b);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(a, 100);
    ReadTwoFloatsKey(*ini, "GENERAL", "Two", 100, a, 100, b);
    EXPECT_EQ(b, 100);
    EXPECT_EQ(a, 7);
}

} // namespace
} // namespace scrivel::testing
