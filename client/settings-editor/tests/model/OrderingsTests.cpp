/*
 * Pins the comparison functions and small value helpers behind the editor's lists. The ordering
 * tests check that a result depends on the records and not on the order they arrive in, by trying
 * permutations, swapped arguments and tied codes. The rest covers conversions, null and empty
 * arguments, resetting a scale and finding an entry common to two records. Sorting and binary
 * search rely on these orders being consistent, so a changed comparison has to keep its sign when
 * the arguments are swapped.
 */
#include <algorithm>

#include "ScrivelFixture.h"
#include "model/ListOrderings.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class OrderingsTest : public EditorTest
{
};

TEST_F(OrderingsTest, EveryPermutationOfClientCodesSortsToOneOrder)
{
    // Whole numbers come first by value, with 01 ahead of 1 where the values tie. Then comes
    // <GENERAL>, then other texts; -3 is among those and not among the numbers.
    const std::vector<AnsiString> sorted = {"0", "01", "1", "5", "12", "<GENERAL>", "-3", "A1"};
    std::vector<AnsiString> codes = sorted;
    // std::next_permutation stops at the last arrangement in this order, so starting from the
    // sorted one is what makes the loop visit all 40320 arrangements of the eight codes.
    std::sort(codes.begin(), codes.end());
    int permutations = 0;
    do
    {
        std::vector<AnsiString> result = codes;
        std::sort(result.begin(), result.end(),
                  [](const AnsiString& a, const AnsiString& b) { return CompareClientCodes(a, b) < 0; });
        ASSERT_EQ(result, sorted) << ++permutations;
    } while (std::next_permutation(codes.begin(), codes.end()));
}

TEST_F(OrderingsTest, CodeOrdersAndSectionOrder)
{
    struct Case
    {
        int (*compare)(const AnsiString&, const AnsiString&);
        AnsiString before;
        AnsiString after;
    };
    for (const Case& c : {
             // The functions differ on numbers: CompareCodesGeneralFirst puts 12 before 5 as text,
             // CompareClientCodes puts 5 before 12 by value. Section names compare the limit kind
             // by value, so 2 comes before 10.
             Case{CompareCodesGeneralFirst, "<GENERAL>", "1"},
             Case{CompareCodesGeneralFirst, "12", "5"},
             Case{CompareClientCodes, "5", "12"},
             Case{CompareClientCodes, "<GENERAL>", "ABC"},
             Case{CompareClientCodes, "5", "-3"},
             Case{CompareSectionNamesForReading, "commission", "clABC"},
             Case{CompareSectionNamesForReading, "clABC_margin", "clABC_margin_limitkind_1"},
             Case{CompareSectionNamesForReading, "clABC_margin_limitkind_1", "clABC_margin_limitkind_2"},
             Case{CompareSectionNamesForReading, "clABC_margin_limitkind_2", "clABC_margin_limitkind_10"},
         })
    {
        EXPECT_LT(c.compare(c.before, c.after), 0) << c.before << " " << c.after;
        // Asks for the opposite sign with the arguments swapped, without which a sort could not
        // rely on the function.
        EXPECT_GT(c.compare(c.after, c.before), 0) << c.after << " " << c.before;
    }
    EXPECT_EQ(CompareClientCodes("A1", "A1"), 0);
}

TEST_F(OrderingsTest, BinarySearchAnswersTheInsertionPlace)
{
    struct Case
    {
        std::vector<AnsiString> list;
        AnsiString key;
        bool found;
        int index;
    };
    const auto compare = [](const AnsiString& item, const AnsiString& key) { return CompareBytes(item, key); };
    // On a miss the index is where the key would be inserted: D goes to 2, between C and E, and Z
    // to 3, the end.
    for (const Case& c : {Case{{"A", "C", "E"}, "D", false, 2}, Case{{"A", "C", "E"}, "C", true, 1},
                          Case{{}, "A", false, 0}, Case{{"A", "C", "E"}, "Z", false, 3}})
    {
        // Starts at a value no case expects, so a search that left the index untouched on a miss
        // or an empty list would show.
        int index = 99;
        EXPECT_EQ(BinarySearchList(c.key, c.list, compare, index), c.found) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
    }
}

TEST_F(OrderingsTest, IdentityKeepsEqualRecordsDistinctWhereTheOrderSaysSo)
{
    TAllowedSecurity first;
    TAllowedSecurity second;
    first.classCode = second.classCode = "TQBR";
    first.trdAcc = second.trdAcc = "ACC";
    // The two records have equal fields but still must not compare equal, or one could be taken
    // for the other.
    EXPECT_NE(CompareAllowedSecurities(&first, &second), 0);
    EXPECT_EQ(CompareAllowedSecurities(&first, &second), -CompareAllowedSecurities(&second, &first));

    TReferencePrice a;
    TReferencePrice b;
    a.instrument = b.instrument = "SBER";
    a.price = 1;
    // Price is no part of this order: 1 against the default still compares equal.
    EXPECT_EQ(CompareReferencePrices(&a, &b), 0);

    TVolumeCommissionRow row;
    // A null row sorts before a real one, and two nulls are equal.
    EXPECT_LT(CompareVolumeRows(nullptr, &row), 0);
    EXPECT_EQ(CompareVolumeRows(nullptr, nullptr), 0);
}

TEST_F(OrderingsTest, SortedListsDoNotDependOnTheInputOrder)
{
    TOwnedList<TCodeList> list;
    for (const char* code : {"B", "A", "C", "A"})
    {
        list.push_back(std::make_unique<TCodeList>());
        list.back()->code = code;
    }
    SortByCode(list);
    EXPECT_EQ(list[0]->code + list[1]->code + list[2]->code + list[3]->code, "AABC");
    // The two A records tie on code and then stand in address order, whichever was added first.
    EXPECT_LT(list[0].get(), list[1].get());
}

TEST_F(OrderingsTest, SideCodesAndRepoValues)
{
    for (const int index : {0, 1})
    {
        // Only 0 and 1 are checked for the way there and back; larger indexes such as 2 and 7 are
        // checked one way.
        EXPECT_EQ(SideCodeToComboIndex(static_cast<std::int16_t>(ComboIndexToSideCode(index))), index);
    }
    EXPECT_EQ(ComboIndexToSideCode(2), 0);
    EXPECT_EQ(ComboIndexToSideCode(7), 3);
    EXPECT_EQ(SideLetterToCode('B'), 1);
    EXPECT_EQ(SideLetterToCode('s'), 0);

    // Either the flag or a rate other than zero is enough.
    EXPECT_TRUE(IsRepoRateSet(true, 0));
    EXPECT_FALSE(IsRepoRateSet(false, 0));
    EXPECT_TRUE(IsRepoRateSet(false, 0.01));
    EXPECT_FALSE(IsValidRepoValue("-1", false));
    EXPECT_TRUE(IsValidRepoValue("0.5", false));
    // The second argument decides only whether an empty text passes.
    EXPECT_TRUE(IsValidRepoValue("", true));
    EXPECT_FALSE(IsValidRepoValue("", false));
    // A text that is no integer compares equal to anything tried here, while 4 and 15 compare as
    // numbers; as text, 15 would come first.
    EXPECT_EQ(CompareIntegerTexts("x", "5"), 0);
    EXPECT_LT(CompareIntegerTexts("4", "15"), 0);
    EXPECT_TRUE(IsNonNegativeInt("0"));
    EXPECT_FALSE(IsNonNegativeInt("-1"));

    auto rate = NewRepoScaleRate();
    EXPECT_EQ(rate->term, -1);
    auto group = NewRepoScaleGroup();
    // Moving hands the rate to the group, so freeing the group covers it and rate must not be used
    // afterwards.
    group->rates.push_back(std::move(rate));
    FreeRepoScaleGroup(group);
    // The function clears the caller's own variable, so no pointer to the freed group is left in
    // it.
    EXPECT_EQ(group, nullptr);
}

TEST_F(OrderingsTest, SameVolumeRowsComparesSecondValuesOnlyForTypedRows)
{
    // Makes a list of one row in which only the type and the second value vary.
    const auto rows = [](std::uint8_t type, double second)
    {
        TOwnedList<TVolumeCommissionRow> list;
        list.push_back(std::make_unique<TVolumeCommissionRow>(TVolumeCommissionRow{100, 1, type, 0.5, second}));
        return list;
    };
    const auto plainA = rows(0, 1);
    const auto plainB = rows(0, 2);
    const auto typedA = rows(1, 1);
    const auto typedB = rows(1, 2);
    // With type 0 the second values 1 and 2 are ignored; with type 1 the same pair makes the rows
    // differ.
    EXPECT_TRUE(SameVolumeRows(&plainA, &plainB));
    EXPECT_FALSE(SameVolumeRows(&typedA, &typedB));
    EXPECT_TRUE(SameVolumeRows(nullptr, nullptr));
    // A null list equals only another null one here: against a list with a row it differs.
    EXPECT_FALSE(SameVolumeRows(&plainA, nullptr));
    const TOwnedList<TVolumeCommissionRow> empty;
    EXPECT_FALSE(SameVolumeRows(&plainA, &empty));
}

TEST_F(OrderingsTest, ResettingAScaleKeepsItsFlags)
{
    TClientCommissionScale scale;
    scale.settings = {1, 2, 3, 4, true, true};
    scale.rows.push_back(std::make_unique<TCommissionScaleRow>());
    ResetCommissionScaleEntry(scale);
    EXPECT_TRUE(scale.rows.empty());
    // The four numbers add up to 10 before the reset and to -4 after it, as four fields of -1 do.
    EXPECT_EQ(scale.settings.MinValue + scale.settings.MaxValue + scale.settings.MinVolume +
                  scale.settings.TradeCommission,
              -4);
    EXPECT_TRUE(scale.settings.CommissionScaleFromPrice);
    EXPECT_TRUE(scale.settings.ConsiderRepoTerm);
}

TEST_F(OrderingsTest, CommonEntriesOfRecordsWithTheSameKeys)
{
    TProhibitedCPAndSettlementCurrency a;
    TProhibitedCPAndSettlementCurrency b;
    a.first = b.first = "CP";
    a.second = b.second = "TQBR";
    for (const char* item : {"USD", "EUR", "CNY"})
    {
        a.list.Add(item);
    }
    b.list.Add("EUR");
    b.list.Add("CNY");
    // Starts with a leftover text, so the result must be written over it.
    AnsiString common = "old";
    FindCommonCPCurrencyEntry(a, b, common);
    EXPECT_EQ(common, "CNY"); // the first of a's sorted items that b holds
    b.second = "TQBS";
    FindCommonCPCurrencyEntry(a, b, common);
    // The lists still share CNY, but the keys now differ, so the earlier answer has to be cleared.
    EXPECT_EQ(common, "");

    TRestrictMaxValueForSettlementCurrency x;
    TRestrictMaxValueForSettlementCurrency y;
    x.text = y.text = "T";
    x.list.Add("USD");
    y.list.Add("USD");
    // Side belongs to the key as well: with 0 against 1 the shared USD does not count, and it is
    // found once both are 0.
    x.side = 0;
    y.side = 1;
    FindCommonMaxValueEntry(x, y, common);
    EXPECT_EQ(common, "");
    y.side = 0;
    FindCommonMaxValueEntry(x, y, common);
    EXPECT_EQ(common, "USD");
}

} // namespace
} // namespace scrivel::testing
