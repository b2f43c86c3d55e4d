/*
 * Checks the exact results of helpers that cut delimited settings text into sets, vectors,
 * discount records and quantity maps, and of helpers that replace currency codes. Most tests feed
 * literal text straight to a helper and compare the whole result, so trimming, empty items,
 * duplicates and defaults are all part of the contract. Several reuse one output across calls,
 * which makes the order of calls matter: a later expectation may depend on what an earlier call
 * left behind. The currency tests also pass either a fake hub or null to separate built-in
 * replacement from group lookup.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "CodeLists.h"
#include "FakeHub.h"
#include "StorageTypes.h"
#include "Tolerance.h"

using namespace DL;

TEST(RowsWithDelimiters, SplitAndJoin)
{
    // An empty item counts in the middle but not at the end: "A,,B" keeps "", while "A," gives
    // just "A" and blank text gives nothing. Blanks around an item are trimmed, those inside "A B"
    // stay.
    const struct
    {
        const char* text;
        std::set<std::string> expected;
    } cases[] = {
        {" A , B ,A", {"A", "B"}}, {"A,,B", {"A", "", "B"}}, {"A,", {"A"}}, {"   ", {}}, {"", {}},
        {"A B,C", {"A B", "C"}},
    };
    for (const auto& c : cases)
    {
        // The old entry must vanish, which proves that the helper replaces the contents instead of
        // adding to them.
        std::set<std::string> rows = {"stale"};
        ParseRowWithDelimsToListRows(&rows, c.text, ",");
        EXPECT_EQ(rows, c.expected) << c.text;
    }
    std::unordered_set<std::string> hashed;
    // The delimiter is matched as a whole string. If each ';' cut by itself, the empty middle item
    // would make three rows instead of two.
    ParseRowWithDelimsToListRows(&hashed, "X;;Y", ";;");
    EXPECT_EQ(hashed.size(), 2u);
    // A null output must simply be tolerated, so returning is the whole check. The cast supplies
    // the container type that a bare nullptr lacks.
    ParseRowWithDelimsToListRows(static_cast<std::set<std::string>*>(nullptr), "A", ",");
    std::string out = "stale";
    const std::vector<std::string> none;
    // An empty range still has to overwrite the old text.
    GetRowWithDelimsFromListRows(out, none.begin(), none.end(), ",");
    EXPECT_EQ(out, "");
    const std::vector<std::string> three = {"a", "b", "c"};
    GetRowWithDelimsFromListRows(out, three.begin(), three.end(), "; ");
    EXPECT_EQ(out, "a; b; c");
}

TEST(BoardLists, Splitting)
{
    // The last flag drops empty items; trimming happens either way, as " Y" shows.
    EXPECT_EQ(BoardListToVector("X, Y,,Z", ',', false), (std::vector<std::string>{"X", "Y", "", "Z"}));
    EXPECT_EQ(BoardListToVector("X, Y,,Z", ',', true), (std::vector<std::string>{"X", "Y", "Z"}));
    // Duplicates go, but the order of first appearance stays, unlike in a set.
    EXPECT_EQ(BoardListToVectorWithoutDuplicates("X,Y,X", false, ','), (std::vector<std::string>{"X", "Y"}));
    // Here each character of ",|" is a delimiter of its own, in contrast to the ";;" string of the
    // row parser.
    EXPECT_EQ(BoardListToVector("a|b,c", ",|", false), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(BoardListToVector(nullptr, ',', false).empty());
    // The second argument replaces only an empty item. Text that is not a number, such as "x",
    // becomes 0 instead.
    EXPECT_EQ(StringListToInt64Vector("5,,x,7", -1), (std::vector<int64_t>{5, -1, 0, 7}));
    EXPECT_EQ(StringListToIntVector("1,2", 0), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(StringListToDoubleVector("0.5,,2"), (std::vector<double>{0.5, 0, 2}));
    // The result is rebuilt sorted and without duplicates: removing Y from "Z,X,Y,X" leaves X and
    // Z.
    EXPECT_EQ(RemoveFromStringList("Z,X,Y,X", "Y"), "X,Z");
    EXPECT_EQ(RemoveFromStringList("", "Y"), "");
    EXPECT_EQ(RemoveFromStringList("Y", "Y"), "");
    // Sorting and joining happen even when nothing matches. The empty item sorts first, hence the
    // leading comma.
    EXPECT_EQ(RemoveFromStringList("B,,A", "Q"), ",A,B");
}

TEST(CompoundValues, SecurityCoefficients)
{
    // An empty item fills the list up to five entries from the defaults 1, 1, -1, -1, -1. For
    // "2,,5" that turns {2} into {2, 1, -1, -1, -1}, and the 5 is then appended as a sixth entry.
    // Without an empty item nothing is filled, so "-3.5" gives one entry, with its sign dropped.
    const struct
    {
        const char* text;
        std::vector<double> expected;
    } cases[] = {
        {"2,,5", {2, 1, -1, -1, -1, 5}}, {"", {1, 1, -1, -1, -1}}, {"2,", {2, 1, -1, -1, -1}}, {"-3.5", {3.5}},
        {"1,2,3,4,5,", {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(GetSecurityCoefFromParamString(c.text), c.expected) << c.text;
    }
}

TEST(CompoundValues, DiscountLines)
{
    // Commas and '|' separate alike, and fields are taken by position. The empty fifth field reads
    // as -1, and text after the ninth field has no effect.
    const TSecurityDiscounts d = StringListToDiscountVector("1.5,2|0.5,3,,4,USD,1,0,ignored");
    EXPECT_DOUBLE_EQ(d.KLong, 1.5);
    EXPECT_DOUBLE_EQ(d.KShort, 2);
    EXPECT_DOUBLE_EQ(d.DLong, 0.5);
    EXPECT_DOUBLE_EQ(d.DShort, 3);
    EXPECT_DOUBLE_EQ(d.DLong_min, -1);
    EXPECT_DOUBLE_EQ(d.DShort_min, 4);
    EXPECT_EQ(d.currency, "USD");
    EXPECT_TRUE(d.flag1);
    EXPECT_FALSE(d.flag2);
    // Rejected fields fall back to -1, be they negative, not numeric or too large. The limit
    // depends on the field: 1.5 was accepted as KLong above but is refused as DLong here.
    const TSecurityDiscounts outOfRange = StringListToDiscountVector("-1,abc,1.5");
    EXPECT_DOUBLE_EQ(outOfRange.KLong, -1);
    EXPECT_DOUBLE_EQ(outOfRange.KShort, -1);
    EXPECT_DOUBLE_EQ(outOfRange.DLong, -1);
    EXPECT_TRUE(outOfRange.IsEmpty());
}

TEST(CompoundValues, DeviationFromMiddle)
{
    TDeviationMiddleReject limit;
    EXPECT_FALSE(Utils::GetDeviationMiddleReject("", limit));
    // With only the number given, the price type defaults to 2 and the flag to false.
    ASSERT_TRUE(Utils::GetDeviationMiddleReject("5", limit));
    EXPECT_DOUBLE_EQ(limit.deviation, 5);
    EXPECT_EQ(limit.priceType, 2u);
    EXPECT_FALSE(limit.flag);
    // An empty number becomes -1 without failing the call, and the price word is recognised in
    // lower case.
    ASSERT_TRUE(Utils::GetDeviationMiddleReject(",bidoffer,1", limit));
    EXPECT_DOUBLE_EQ(limit.deviation, -1);
    EXPECT_EQ(limit.priceType, 7u);
    EXPECT_TRUE(limit.flag);
    // An unknown price word also counts as success; only the price type 0 reveals it.
    ASSERT_TRUE(Utils::GetDeviationMiddleReject("1,nonsense", limit));
    EXPECT_EQ(limit.priceType, 0u);
}

TEST(ClassAndSecurityKeys, Splitting)
{
    std::set<std::string> classes;
    std::set<std::string> securities;
    EXPECT_TRUE(Utils::GetClassListAndSecListFromString("TQBR,EQOB_INSTR_SBER", &classes, &securities, false));
    EXPECT_EQ(classes.size(), 2u);
    EXPECT_EQ(securities, std::set<std::string>{"SBER"});
    // Emptied by hand, so the next check shows that <ALL> succeeds without adding names; it says
    // nothing about erasing old ones.
    classes.clear();
    securities.clear();
    EXPECT_TRUE(Utils::GetClassListAndSecListFromString("<ALL>", &classes, &securities, false));
    EXPECT_TRUE(classes.empty() && securities.empty());
    // A key with no class before the marker fails, and its security must not leak into the output.
    EXPECT_FALSE(Utils::GetClassListAndSecListFromString("_INSTR_SBER", &classes, &securities, false));
    EXPECT_TRUE(securities.empty());
    EXPECT_TRUE(Utils::GetSecListFromString("<all>", &securities, true));
    EXPECT_TRUE(securities.empty());
    int32_t interval = 0;
    size_t position = 0;
    // The position marks where the class part ends: the full length, 4, without a marker, and the
    // start of the marker otherwise. The marker matches in lower case, and reading the number
    // stops at the 'x'.
    EXPECT_FALSE(Utils::GetIntervalFromString("TQBR", &interval, &position));
    EXPECT_EQ(position, 4u);
    EXPECT_TRUE(Utils::GetIntervalFromString("TQBR_interval_15x", &interval, &position));
    EXPECT_EQ(interval, 15);
    EXPECT_EQ(position, 4u);
    EXPECT_EQ(Utils::FindStringsIntersection({"A", "B", "C"}, {"B", "C", "D"}), (std::vector<std::string>{"B", "C"}));
}

TEST(QuantitySettings, PlainKeys)
{
    // All calls feed one record, and the first quantity for a pair wins: SBER stays 10 despite the
    // later 20. A negative quantity is stored as -1, and a key without a class stores nothing.
    TQtyToClassListAndSecList record;
    Utils::ParseQtyToClassListAndSecList(record, "TQBR_INSTR_SBER,GAZP", "10");
    Utils::ParseQtyToClassListAndSecList(record, "TQBR_INSTR_SBER", "20");
    Utils::ParseQtyToClassListAndSecList(record, "EQOB", "-5");
    Utils::ParseQtyToClassListAndSecList(record, "<ALL>_INSTR_LKOH", "7");
    Utils::ParseQtyToClassListAndSecList(record, "<ALL>", "3");
    Utils::ParseQtyToClassListAndSecList(record, "_INSTR_X", "4");
    EXPECT_EQ(record.qtyByClassAndSec.size(), 2u);
    EXPECT_EQ((record.qtyByClassAndSec[{"TQBR", "SBER"}]), 10);
    EXPECT_EQ(record.qtyByClass["EQOB"], -1);
    EXPECT_EQ(record.qtyBySec["LKOH"], 7);
    EXPECT_TRUE(record.all);
    EXPECT_EQ(record.qtyForAll, 3);
    // Uses count because a subscript would insert the key it looks for.
    EXPECT_EQ(record.qtyBySec.count("X"), 0u);
}

TEST(QuantitySettings, KeysWithIntervals)
{
    TQtyToClassListAndSecListAndInterval record;
    // With this at 0, the key naming interval 0 lands in the plain class map, while 5 and 9 go to
    // the interval lists as pairs of interval and quantity.
    record.interval = 0;
    Utils::ParseQtyToClassListAndSecListAndInterval(record, "TQBR_INTERVAL_0", "10");
    Utils::ParseQtyToClassListAndSecListAndInterval(record, "TQBR_INTERVAL_5", "11");
    Utils::ParseQtyToClassListAndSecListAndInterval(record, "TQBR_INTERVAL_9", "12");
    Utils::ParseQtyToClassListAndSecListAndInterval(record, "<ALL>_INTERVAL_5", "13");
    Utils::ParseQtyToClassListAndSecListAndInterval(record, "TQBR_INSTR_SBER_INTERVAL_5", "14");
    EXPECT_EQ(record.qtyByClass["TQBR"], 10);
    EXPECT_EQ(record.intervalsByClass["TQBR"], (TIntervalAndQtyList{{5, 11}, {9, 12}}));
    EXPECT_TRUE(record.allWithIntervals);
    EXPECT_EQ(record.intervalsForAll, (TIntervalAndQtyList{{5, 13}}));
    EXPECT_EQ(record.intervalsByClassAndSec["TQBR"]["SBER"], (TIntervalAndQtyList{{5, 14}}));
}

TEST(Currencies, Substitution)
{
    FakeHub hub;
    hub.groups["USD"] = "USDMAIN";
    hub.groups["SUR"] = "RUBMAIN";
    char code[13] = "RUB";
    // Without a hub only the rouble spelling is unified. The next call starts from the "SUR" left
    // here and finds its group in the hub.
    ReplaceToDefaultCurrOpCurrencyIfNeeded(nullptr, code);
    EXPECT_STREQ(code, "SUR");
    ReplaceToDefaultCurrOpCurrencyIfNeeded(&hub, code);
    EXPECT_STREQ(code, "RUBMAIN");
    // Codes are cut to 12 characters, which is what the 13-byte buffers hold beside the
    // terminator.
    std::string longCode = "ABCDEFGHIJKLMNOP";
    ReplaceToDefaultCurrOpCurrencyIfNeeded(nullptr, longCode);
    EXPECT_EQ(longCode, "ABCDEFGHIJKL");
    char empty[13] = "";
    ReplaceToDefaultCurrOpCurrencyIfNeeded(&hub, empty);
    EXPECT_STREQ(empty, "");

    const struct
    {
        const char* security;
        const char* quote;
    } quotes[] = {
        {"USD000UTSTOM", "SUR"}, {"EUR/USD", "USDMAIN"}, {"EURRUB_TOM", "SUR"}, {"CNY_KZT", "KZT"}, {"AB", ""}};
    for (const auto& q : quotes)
    {
        char currency[13] = "stale";
        // Rows expecting "SUR" run without a hub, since the hub would turn it into "RUBMAIN". KZT
        // has no group and passes through, and "AB" is too short to have a quote part, so the old
        // text is cleared.
        FillQuoteCurrencyForCurrOp(q.quote == std::string("SUR") ? nullptr : &hub, q.security, currency);
        EXPECT_STREQ(currency, q.quote) << q.security;
    }
    char base[13];
    FillBaseCurrencyForCurrOp(&hub, "USD000UTSTOM", base);
    EXPECT_STREQ(base, "USDMAIN");
    // A name shorter than three letters is used whole as the base, although the same kind of name
    // gives an empty quote.
    FillBaseCurrencyForCurrOp(nullptr, "RU", base);
    EXPECT_STREQ(base, "RU");
    EXPECT_EQ(GetMainMultiCurrForCurr(&hub, "RUR"), "RUBMAIN");
    EXPECT_EQ(GetMainMultiCurrForCurr(nullptr, "EUR"), "EUR");
    EXPECT_EQ(GetMainMultiCurrency(&hub, "USD"), "USDMAIN");
    EXPECT_EQ(ReplaceRubRurToDefaultRubles("RUR"), "SUR");
    EXPECT_EQ(ReplaceRubRurToDefaultRubles("rub"), "rub");
}

TEST(StringLists, FromFunctionLayerLists)
{
    char a[] = "B";
    char b[] = "A";
    char c[] = "B";
    char tooLong[] = "ABCDEFGHIJKLMN";
    char* items[] = {a, b, c, tooLong};
    // Four items leave two: the repeated "B" collapses in the set and the 14-letter code is
    // dropped.
    MDL_Array<char*> list{4, items};
    std::set<std::string> set;
    ConvertAndCleanStringList(&list, set, ecstClassCode);
    EXPECT_EQ(set, (std::set<std::string>{"A", "B"}));
    std::string text;
    MDL_Array<char*> three{3, items};
    ConvertArrayStringsToString(&three, text);
    EXPECT_EQ(text, "A,B");
    std::map<std::string, std::set<std::string>> map;
    ParseInMapStrToRowList(map, "K", "x, y");
    // The first row stored under a key wins, so "z" is ignored; an empty key adds no entry at all.
    ParseInMapStrToRowList(map, "K", "z");
    ParseInMapStrToRowList(map, "", "z");
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map["K"], (std::set<std::string>{"x", "y"}));
    std::vector<int64_t> indexes;
    AddIndexToListIfValid(indexes, -1);
    AddIndexToListIfValid(indexes, 4);
    EXPECT_EQ(indexes, std::vector<int64_t>{4});
}
