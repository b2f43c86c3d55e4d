// The converters between payload records and the function layer's lists.
// The payload records here carry the fields under the names the converters
// read, as the command records do.
#include "RecordConverters.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The tests fill these records with braces, so the order of the fields counts: {twelve, 2, 1.5}
// sets the code, the price type and the deviation in turn.
struct PriceLimit
{
    std::string activeCode;
    int priceType = 0;
    double deviationPercent = 0;
};
struct CodeAndValue
{
    std::string classCode;
    double value = 0;
    std::string currency;
};
struct Tranout
{
    std::string classCode, currency, nonTradeInstrument;
};
struct ClassesForCurrency
{
    std::string currency;
    std::vector<std::string> lsClasses;
};
// Used both alone, in intraSpread, and nested after a base asset, in InterSpread.
struct SpreadRatio
{
    std::string firstTier, secondTier;
    double longRate = 0, shortRate = 0;
};
struct InterSpread
{
    std::string baseAsset;
    SpreadRatio spreadRatio;
};
struct Slope
{
    int optionType = 0;
    double strikeDeviation = 0, volatilityRatio = 0;
};
struct RiskSettings
{
// Each entry of the included list becomes a flag and a value. The kind is pasted onto
// RiskSettings_, so an entry of kind DOUBLE declares a double through the alias below. The key and
// older arguments are ignored here.
#define RISK_SCALAR(key, value, flag, kind, older)                                                                     \
    bool flag = false;                                                                                                 \
    RiskSettings_##kind value = 0;
    using RiskSettings_DOUBLE = double;
    using RiskSettings_INT = int32_t;
#include "PortfolioRiskKeys.def"
#undef RISK_SCALAR
    std::vector<InterSpread> interSpread;
    std::vector<SpreadRatio> intraSpread;
    std::vector<Slope> volatilitySlope;
};
// Stands in for the target of copyMDLtoTDL_REPOBySideToTerm, which writes the side flag as an int
// and the terms into a vector.
struct RepoTerm
{
    int isSideUsed = 0;
    std::vector<int> maxTerm;
};
} // namespace

TEST(RecordConverters, StringListsGetBuffersOfTheirOwn)
{
    MDL_Array<char*> list;
    ASSERT_EQ(New_MDL_ArrayStrings(list, TextList{"SBER", ""}), MDL_OK);
    ASSERT_EQ(list.count, 2u);
    EXPECT_STREQ(list.items[0], "SBER");
    EXPECT_STREQ(list.items[1], "");
    // Each list that New_ fills is given back through the Free_ of the same element type, the
    // empty one included.
    Free_MDL_ArrayStrings(list);

    MDL_Array<char*> empty;
    ASSERT_EQ(New_MDL_ArrayStrings(empty, TextList{}), MDL_OK);
    EXPECT_EQ(empty.count, 0u);
    EXPECT_NE(empty.items, nullptr) << "a zero-length block, not null";
    Free_MDL_ArrayStrings(empty);

    MDL_Array<int> numbers;
    ASSERT_EQ(New_MDL_ArrayIntNumbers(numbers, {3, -1}), MDL_OK);
    EXPECT_EQ(numbers.items[1], -1);
    Free_MDL_ArrayIntNumbers(numbers);
}

TEST(RecordConverters, TextsThatDoNotFitTheirFieldAreRefused)
{
    // Twelve characters is the longest code that fits these fields and thirteen the shortest that
    // does not, so the pair pins the limit from both sides.
    const std::string twelve(12, 'C');
    const std::string thirteen(13, 'C');

    MDL_Array<MDL_PriceLimit> limits;
    ASSERT_EQ(New_MDL_ArrayPriceLimit(limits, std::vector<PriceLimit>{{twelve, 2, 1.5}}), MDL_OK);
    EXPECT_EQ(std::string(limits.items[0].activeCode), twelve);
    EXPECT_EQ(limits.items[0].priceType, 2);
    Free_MDL_ArrayPriceLimit(limits);

    const struct
    {
        const char* name;
        // Runs one conversion and returns its result code; the loop at the end calls it, so
        // nothing is converted while the table is built.
        std::function<int32_t()> convert;
        int32_t code;
    } cases[] = {
        {"security",
         [&]
         {
             MDL_Array<MDL_PriceLimit> list;
             // The first record fits and the second does not, so the refusal comes after one good
             // element. The count must still be zero: the caller gets no partly filled list.
             const int32_t code = New_MDL_ArrayPriceLimit(list, std::vector<PriceLimit>{{"A", 1, 1}, {thirteen, 1, 1}});
             EXPECT_EQ(list.count, 0u);
             return code;
         },
         MDL_SECURITY_CODE_TOO_LONG},
        {"class",
         [&]
         {
             MDL_Array<MDL_ClassMinOrderValue> list;
             // Only the class is too long here, and in the next case only the currency, so the
             // code returned tells which field was refused.
             return New_MDL_ArrayClassMinOrderValue(list, std::vector<CodeAndValue>{{thirteen, 1, "SUR"}});
         },
         MDL_CLASS_CODE_TOO_LONG},
        {"currency",
         [&]
         {
             MDL_Array<MDL_ClassMinOrderValue> list;
             return New_MDL_ArrayClassMinOrderValue(list, std::vector<CodeAndValue>{{"TQBR", 1, thirteen}});
         },
         MDL_CURRENCY_CODE_TOO_LONG},
        {"tranout",
         [&]
         {
             MDL_Array<MDL_TranoutTag> list;
             // The third field, nonTradeInstrument, is the long one, and it is reported with the
             // security code's error.
             return New_MDL_ArrayTranoutTag(list, std::vector<Tranout>{{"TQBR", "SUR", thirteen}});
         },
         MDL_SECURITY_CODE_TOO_LONG},
        {"wide currency fits",
         [&]
         {
             MDL_Array<MDL_ClassListForCurrency> list;
             // The currency field of this record is wider: 254 characters fit and 255, in the next
             // case, do not.
             const int32_t code = New_MDL_ArrayClassListForCurrency(
                 list, std::vector<ClassesForCurrency>{{std::string(254, 'U'), {"TQBR"}}});
             Free_MDL_ArrayClassListForCurrency(list);
             return code;
         },
         MDL_OK},
        {"wide currency too long",
         [&]
         {
             MDL_Array<MDL_ClassListForCurrency> list;
             // The first record, with a class list of its own, is already valid when the second is
             // refused.
             return New_MDL_ArrayClassListForCurrency(
                 list, std::vector<ClassesForCurrency>{{"SUR", {"A"}}, {std::string(255, 'U'), {"TQBR"}}});
         },
         MDL_CURRENCY_CODE_TOO_LONG},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.convert(), c.code) << c.name;
}

TEST(RecordConverters, PortfolioRiskSettings)
{
    RiskSettings zero;
    // Pins the whole layout for default settings: flags and integers are bare, doubles have six
    // decimals, and a list without items is written as [].
    EXPECT_EQ(store_PortfolioRiskConfigSettings(&zero),
              "0,0.000000,0,0.000000,0,0.000000,0,0.000000,0,0.000000,0,0.000000,0,0,0,0.000000,0,0,0,0.000000,0,0,"
              "0,0.000000,0,0.000000,0,0.000000,0,0.000000,[],[],0,0,0,0.000000,0,0.000000,[],0,0");

    RiskSettings settings;
    settings.isKGO = true;
    settings.KGO = 0.5;
    settings.isVolatilityType = true;
    settings.volatilityType = 2;
    settings.interSpread = {{"RTS", {"T1", "T2", 0.25, 0.75}}};
    settings.intraSpread = {{"A", "B", 1, 2}, {"C", "D", 3, 4}};
    settings.volatilitySlope = {{1, 0.1, 0.2}};
    const std::string line = store_PortfolioRiskConfigSettings(&settings);
    EXPECT_NE(line.find(",1,0.500000,"), std::string::npos) << line;
    // Items of a list are parted by semicolons and their fields by commas. The nested spread ratio
    // is written flat after its base asset, so RTS is followed directly by T1.
    EXPECT_NE(line.find("[RTS,T1,T2,0.250000,0.750000],[A,B,1.000000,2.000000;C,D,3.000000,4.000000],"),
              std::string::npos)
        << line;
    // The volatility type's flag and value, 1 and 2, come after the slope list.
    EXPECT_NE(line.find(",[1,0.100000,0.200000],1,2"), std::string::npos) << line;

    MDL_PortfolioRiskConfigSettings record;
    MdlInit(record);
    ASSERT_EQ(get_PortfolioRiskConfigSettings(&record, &settings), MDL_OK);
    EXPECT_TRUE(record.isKGO);
    EXPECT_EQ(record.intraSpread.count, 2u);
    EXPECT_STREQ(record.interSpread.items[0].spreadRatio.secondTier, "T2");
    RiskSettings back;
    set_PortfolioRiskConfigSettings(&back, &record);
    // The round trip is compared as text, so a field that the line holds and either conversion
    // drops shows up here.
    EXPECT_EQ(store_PortfolioRiskConfigSettings(&back), line);
    Free_PortfolioRiskConfigSettings(record);

    // Only the second tier of the second spread grows to thirteen characters, so the refusal comes
    // from deep inside a nested list.
    settings.intraSpread[1].secondTier = std::string(13, 'X');
    MDL_PortfolioRiskConfigSettings refused;
    MdlInit(refused);
    EXPECT_EQ(get_PortfolioRiskConfigSettings(&refused, &settings), MDL_SECURITY_CODE_TOO_LONG);
    // The record is freed after the refusal too, so a failed conversion has to leave it in a state
    // that the free function accepts.
    Free_PortfolioRiskConfigSettings(refused);

    MDL_PortfolioRiskConfigSettings none;
    MdlInit(none);
    RiskSettings empty;
    set_PortfolioRiskConfigSettings(&empty, &none);
    EXPECT_TRUE(empty.interSpread.empty() && empty.intraSpread.empty() && empty.volatilitySlope.empty());
}

TEST(RecordConverters, RepoTermRules)
{
    RepoTerm target;
    // A value already present tells appending from replacing: it must survive both copies below.
    target.maxTerm = {9};
    MDL_REPOBySideToTerm source{true, nullptr};
    copyMDLtoTDL_REPOBySideToTerm(source, target);
    EXPECT_EQ(target.isSideUsed, 1);
    EXPECT_EQ(target.maxTerm, std::vector<int>{9}) << "an absent list changes nothing";

    int terms[] = {7, 30};
    // The list borrows the local array, so it is not handed to a Free_ function.
    MDL_Array<int> list{2, terms};
    source = {false, &list};
    copyMDLtoTDL_REPOBySideToTerm(source, target);
    EXPECT_EQ(target.isSideUsed, 0);
    // The terms 7 and 30 are added after the 9, while the side flag is overwritten from 1 to 0.
    EXPECT_EQ(target.maxTerm, (std::vector<int>{9, 7, 30}));
}
