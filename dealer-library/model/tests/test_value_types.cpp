/*
 * Pins down the small value types of the DL namespace: case-folding map keys, side and commission
 * codes, times of day, row lists, rates, discounts and scale records. Most cases sit on a
 * boundary, such as empty text, an unknown code, a number just inside a tolerance or an interval
 * over midnight. The tests share no state, though within a test an object is often refilled to
 * show what the earlier contents leave behind.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "CodeListArg.h"
#include "EmptyValues.h"
#include "ValueTypes.h"

using namespace DL;

TEST(StringMapComparer, CaseInsensitiveOnAsciiOnly)
{
    std::map<std::string, int, StringMapComparerFunc> section;
    section["General"] = 1;
    // Hits the existing key, so the map keeps one entry and its value becomes 2.
    section["GENERAL"] = 2;
    EXPECT_EQ(section.size(), 1u);
    EXPECT_EQ(section["general"], 2);
    const StringMapComparerFunc less;
    // Once folded, "ab" is a prefix of "abc", and the shorter text sorts first.
    EXPECT_TRUE(less("AB", "abc"));
    EXPECT_FALSE(less("abc", "AB"));
    // Bytes from 0x80 compare as their unsigned value, after every ASCII byte.
    EXPECT_TRUE(less("A", "\x80"));
    EXPECT_FALSE(less("\x80", "A"));
    // A national letter is not folded: 0xE0 and 0xC0 stay two keys.
    EXPECT_TRUE(less("\xC0", "\xE0"));
}

TEST(Sides, TextsAndCodes)
{
    EXPECT_EQ(TSide("B").side, esBuy);
    EXPECT_EQ(TSide("b").side, esUndefined);
    // Empty text means both sides, but a zero character is undefined, so the two constructors are
    // not interchangeable for a missing side.
    EXPECT_EQ(TSide("").side, esBoth);
    EXPECT_EQ(TSide('\0').side, esUndefined);
    EXPECT_EQ(TSide('S').ToString(), "S");
    EXPECT_EQ(TSide("x").ToString(), "UNDEFINED");
    // The "<ALL>" token is matched with exact case.
    EXPECT_EQ(StrToEnumSide("<ALL>"), esBoth);
    EXPECT_EQ(StrToEnumSide("<all>"), esUndefined);
    EXPECT_EQ(EnumSideToStr(esBoth), "<ALL>");
    // EnumSideToStr gives empty text for an undefined side where TSide::ToString gives
    // "UNDEFINED". Since TSide reads empty text as esBoth, passing this result back through it
    // would turn undefined into both.
    EXPECT_EQ(EnumSideToStr(esUndefined), "");
    EXPECT_EQ(CharToEnumSide('S'), esSell);
    // An absent commission type falls back to fixed, while an unrecognized one becomes undefined.
    EXPECT_EQ(TCommType("").type, ectFixed);
    EXPECT_EQ(TCommType("TRADE_MIN").ToString(), "TRADE_MIN");
    EXPECT_EQ(TCommType("other").ToString(), "UNDEFINED");
    EXPECT_EQ(StrToEnumREPOCommType("REPOTRADE_SUM"), erctRepoTradeSum);
    EXPECT_EQ(StrToEnumREPOCommType("repofixed"), erctOther);
}

TEST(Sides, FunctionLayerConversions)
{
    const std::pair<MDL_OperationSide, ESide> sides[] = {
        {MDL_SIDE_ALL, esBoth}, {MDL_SIDE_BUY, esBuy}, {MDL_SIDE_SELL, esSell}};
    for (const auto& [mdl, dl] : sides)
    {
        EXPECT_EQ(EnumMDLtoDL(mdl), dl);
        EXPECT_EQ(EnumDLtoMDL(dl), mdl);
    }
    EXPECT_EQ(EnumMDLtoDL(MDL_SIDE_NONE), esUndefined);
    EXPECT_EQ(EnumDLtoMDL(esUndefined), MDL_SIDE_NONE);
    // A number outside the enumeration is mapped to undefined instead of being passed through.
    EXPECT_EQ(EnumMDLtoDL(static_cast<MDL_CommissionType>(5)), ectUndefined);
    EXPECT_EQ(EnumDLtoMDL(ectTradeMin), MDL_COMM_TRADE_MIN);
    EXPECT_EQ(static_cast<int>(EnumDLtoMDL(ectUndefined)), 3);
    EXPECT_EQ(AssetTypeToEnum("CERTIFICATE_OF_DEPOSIT"), MDL_ASSET_CERTIFICATE_OF_DEPOSIT);
    EXPECT_EQ(AssetTypeToEnum("spot"), MDL_ASSET_INVALID);
    EXPECT_EQ(EnumToAssetType(-1), "NOTSPECIFIED");
    // Only -1 has the "NOTSPECIFIED" text here; 8 yields an empty string.
    EXPECT_EQ(EnumToAssetType(8), "");
}

TEST(TimesOfDay, IntervalsIncludingMidnight)
{
    // The start is later than the end, so the interval wraps over midnight. Both ends are
    // included: 22:00 and 02:00 are inside, 21:59 and 02:01 are outside.
    TTimeInterval night{TTime(22, 0), TTime(2, 0)};
    const std::pair<TTime, bool> nightCases[] = {
        {TTime(22, 0), true}, {TTime(23, 30), true}, {TTime(0, 0), true},
        {TTime(2, 0), true},  {TTime(2, 1), false},  {TTime(21, 59), false},
    };
    for (const auto& [time, inside] : nightCases)
    {
        EXPECT_EQ(night.IsTTimeInInterval(time), inside) << time.hour << ":" << time.minute;
    }
    // Equal ends cover that single minute, not a whole day.
    TTimeInterval minute{TTime(10, 0), TTime(10, 0)};
    EXPECT_TRUE(minute.IsTTimeInInterval(TTime(10, 0)));
    EXPECT_FALSE(minute.IsTTimeInInterval(TTime(10, 1)));
    EXPECT_TRUE(TTimeInterval().IsDefValue());
    // The starts tie, so the ends decide the order.
    EXPECT_TRUE(TTimeInterval({TTime(1, 0), TTime(1, 0)}) < TTimeInterval({TTime(1, 0), TTime(1, 1)}));
}

TEST(RowLists, FillAndWrite)
{
    CodeList allFirst({"<ALL>", "tqbr"});
    CodeList allLast({"tqbr", "<ALL>"});
    TClassListWithAll classes;
    // "<ALL>" switches the list to match everything only when it is the first element; rows then
    // stay empty.
    classes.FillFromArrayStrings(&allFirst.list);
    EXPECT_TRUE(classes.isAll);
    EXPECT_TRUE(classes.rows.empty());
    // Refilling clears the earlier isAll flag. Here "<ALL>" comes second and is stored as an
    // ordinary row, while class codes are converted to upper case.
    classes.FillFromArrayStrings(&allLast.list);
    EXPECT_FALSE(classes.isAll);
    EXPECT_EQ(classes.rows, (std::set<std::string>{"<ALL>", "TQBR"}));
    TSecListWithAll securities;
    securities.FillFromArrayStrings(&allLast.list);
    // Security codes keep their case, unlike class codes.
    EXPECT_EQ(securities.rows, (std::set<std::string>{"<ALL>", "tqbr"}));

    TRowListWithAll rows;
    // Spaces around each item are trimmed, and the text comes back sorted, without them.
    rows.FillFromStr(" B , A ");
    EXPECT_EQ(rows.ToStr(), "A,B");
    rows.FillFromStr("<all>");
    EXPECT_FALSE(rows.isAll);
    EXPECT_EQ(rows.ToStr(), "<all>");
    // The leading space stops the text from being taken as the special token, yet the stored row
    // is trimmed, so a lookup of "<ALL>" still finds it.
    rows.FillFromStr(" <ALL>");
    EXPECT_FALSE(rows.isAll);
    EXPECT_TRUE(rows.IsInSettings("<ALL>"));
    rows.FillFromStr("<ALL>");
    EXPECT_EQ(rows.ToStr(), "<ALL>");
    EXPECT_TRUE(rows.IsInSettings("anything"));

    TClassToRowListWithAll byClass;
    byClass.GetList()["TQBR"].FillFromStr("SBER,GAZP");
    byClass.GetList()["EQOB"].FillFromStr("<ALL>");
    // The suffix is added to each class name, and both classes and their rows are written in
    // sorted order.
    EXPECT_EQ(byClass.ToStr("_RESTRICTOPEN"), "EQOB_RESTRICTOPEN=<ALL>\nTQBR_RESTRICTOPEN=GAZP,SBER\n");
    const TClassToRowListWithAll& constView = byClass;
    // For a missing class, const access returns a reference to the shared empty list, whereas
    // non-const access returns a null pointer that callers must check.
    EXPECT_EQ(&constView.GetElem("NONE"), &emptyRowListWithAll_);
    EXPECT_EQ(byClass.GetElem("NONE"), nullptr);
}

TEST(Rates, PerSideAndExchangeFees)
{
    TRateWithSide rate;
    rate.allRate = 0.5;
    EXPECT_DOUBLE_EQ(rate.GetEffectiveRate('B'), 0.5);
    rate.allRate = -1;
    EXPECT_DOUBLE_EQ(rate.GetEffectiveRate('B'), -1);
    // -1 marks a rate as not set. A value as close to zero as -5e-8 still counts as set, so it is
    // returned in place of allRate.
    rate.SetRate('B', -5e-8);
    EXPECT_DOUBLE_EQ(rate.GetEffectiveRate('B'), -5e-8);
    // A side other than buy or sell writes allRate, which is why doubling gives 4. The unset sell
    // rate stays at -1 and does not become -2.
    rate.SetRate('X', 2);
    const TRateWithSide doubled = rate * 2;
    EXPECT_DOUBLE_EQ(doubled.allRate, 4);
    EXPECT_DOUBLE_EQ(doubled.sellRate, -1);
    EXPECT_DOUBLE_EQ(TThreeRatesWithSide().GetEffectiveRate(1, 'S'), -1);
    // An index out of range gives -1 even though all three rates are filled.
    EXPECT_DOUBLE_EQ(TThreeRatesWithSide(rate, rate, rate).GetEffectiveRate(5, 'S'), -1);

    // Components below 0.1 are treated as zero: 0.09 passes and 0.1 does not.
    EXPECT_TRUE(TExchCommRate(0.05, 0, 0.09).IsZero());
    EXPECT_FALSE(TExchCommRate(0.1, 0, 0).IsZero());
    TExchCommValue value(5, 20, 7);
    // A limit of 0 or -1 means no cap, so only the middle value is cut, from 20 to 10.
    value.ApplyMaxValue(TExchCommValue(0, 10, -1));
    EXPECT_DOUBLE_EQ(value.values[0], 5);
    EXPECT_DOUBLE_EQ(value.values[1], 10);
    EXPECT_DOUBLE_EQ(value.values[2], 7);
    value.ApplyMinValue(TExchCommValue(6, 0, 0));
    EXPECT_DOUBLE_EQ(value.values[0], 6);

    TUserIDCommRates user{{0, 0, 0.05, 0}};
    EXPECT_FALSE(user.IsSet());
    user.values[0] = 1e-6;
    EXPECT_TRUE(user.IsSet());
    EXPECT_FALSE(user.IsTradeComm());
}

TEST(Discounts, DefaultsAndLog)
{
    EXPECT_DOUBLE_EQ(NM_Discs.DLong, 1);
    EXPECT_DOUBLE_EQ(NM_Discs.DShort, 1e50);
    EXPECT_STREQ(NM_Discs.currency, "");
    TDiscountsEx discounts(0.5, 2, 1, 1, "USDRUBTOOLONGCODE", true, false);
    // The currency is cut to 12 characters, and the log shows the cut text.
    EXPECT_STREQ(discounts.currency, "USDRUBTOOLON");
    std::ostringstream log;
    discounts.ToLog(log);
    EXPECT_EQ(log.str(), "; DLong:0.5; DShort:2; RCur:USDRUBTOOLON; bC:T; bS:F");
    TEffectiveDiscounts effective;
    EXPECT_EQ(effective.discountType, 3);
    EXPECT_DOUBLE_EQ(effective.DShort_min, -1);
    EXPECT_EQ(TSubBrokerData().flag2, 1);
    TPreTradeSettings preTrade;
    preTrade.value = 3;
    preTrade.reset();
    EXPECT_DOUBLE_EQ(preTrade.value, 0);
    EXPECT_TRUE((TClientTemplateIds{{1, 2, 3}} != TClientTemplateIds{{1, 2, 4}}));
}

TEST(ScaleRecords, Comparisons)
{
    // Fields are compared with a tolerance: a difference of 5e-8 is equal, 2e-7 is not.
    EXPECT_TRUE((MDL_ScaleCommExParams{1, 2, 3} == MDL_ScaleCommExParams{1.00000005, 2, 3}));
    EXPECT_FALSE((MDL_ScaleCommExParams{1, 2, 3} == MDL_ScaleCommExParams{1.0000002, 2, 3}));
    EXPECT_TRUE((MDL_ScaleRate{1, 5} < MDL_ScaleRate{2, 1}));
    EXPECT_TRUE((MDL_ScaleRate{2, 1} < MDL_ScaleRate{1, 5}));
    MDL_ScaleRate a[] = {{1, 2}};
    MDL_ScaleRate b[] = {{1, 2.00000001}};
    EXPECT_TRUE((MDL_ArrayOfScaleRates{1, a} == MDL_ArrayOfScaleRates{1, b}));
    EXPECT_TRUE((MDL_ArrayOfScaleRates{0, a} == MDL_ArrayOfScaleRates{0, b}));
    EXPECT_FALSE((MDL_ArrayOfScaleRates{1, a} == MDL_ArrayOfScaleRates{1, nullptr}));
    EXPECT_FALSE((MDL_ArrayOfScaleRates{1, nullptr} == MDL_ArrayOfScaleRates{1, a}));
    // The array has one element, so the counts have to be compared before any second element is
    // read.
    EXPECT_FALSE((MDL_ArrayOfScaleRates{1, a} == MDL_ArrayOfScaleRates{2, a}));
}
