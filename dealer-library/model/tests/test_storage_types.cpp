/*
 * Builds small settings storages by hand, through their parse calls or from ini text, and checks
 * the lookups made on them. The common path is fill first, then query: parse calls turn keys and
 * lists into stored entries, and the queries show which entry wins when several fit. Much of the
 * weight lies on edge input such as empty codes, a null class, prefixes, unknown codes and keys
 * written in another case. Tests share no objects, but inside a test the order of lines counts,
 * because later expectations rest on what was stored before.
 */
#include <gtest/gtest.h>

#include "FakeHub.h"
#include "StorageTypes.h"
#include "TIniParser.h"

using namespace DL;

TEST(CodeListWithPrefixes, ParseMatchAndWrite)
{
    // A lone star is dropped rather than kept as an empty prefix; as a prefix it would match any
    // code, even the empty one.
    TFastStrAndPrefixList star;
    star.ParseStrWithSeparators("*", ",");
    EXPECT_TRUE(star.GetData().empty());
    EXPECT_FALSE(star.IsStrInList("A"));
    EXPECT_FALSE(star.IsStrInList(""));
    TFastStrAndPrefixList list;
    // Spaces around items are trimmed and a trailing star makes an item a prefix. Written back,
    // exact codes come first and prefixes after them, both sorted, so the input order is lost.
    list.ParseStrWithSeparators("B, A, P2*, AB*", ",");
    // The prefix itself counts as a match: AB* takes both AB and ABC.
    EXPECT_TRUE(list.IsStrInList("AB"));
    EXPECT_TRUE(list.IsStrInList("ABC"));
    EXPECT_FALSE(list.IsStrInList("X"));
    EXPECT_TRUE(list.IsStrInList("A"));
    EXPECT_EQ(list.AsString(), "A,B,AB*,P2*");
    TFastStrAndPrefixList prefixesOnly;
    prefixesOnly.ParseStrWithSeparators("P1*,P2*", ",");
    EXPECT_EQ(prefixesOnly.AsString(), "P1*,P2*");
}

TEST(TagLists, PrefixedKeys)
{
    TTagToStrListStorage tags;
    std::string tag = "none";
    // A key without the prefix must leave both the storage and the caller's tag as they were.
    tags.ParseSettingsString({"Other_X", "A"}, "TAG_", tag);
    EXPECT_TRUE(tags.IsEmpty());
    EXPECT_EQ(tag, "none");
    // The prefix is found in any letter case, but the rest of the key is kept as written: tag_Eq
    // gives Eq, and a later lookup of EQ fails.
    tags.ParseSettingsString({"tag_Eq", "TQBR,SM*"}, "TAG_", tag);
    EXPECT_EQ(tag, "Eq");
    EXPECT_TRUE(tags.IsInSettings("Eq", "SMAL"));
    EXPECT_FALSE(tags.IsInSettings("EQ", "TQBR"));
    // A tag that is already stored keeps its first list; adding under the same tag does not extend
    // it.
    tags.AddToStorage("Eq", {"NEW"});
    EXPECT_FALSE(tags.IsInSettings("Eq", "NEW"));
    TFastStringList codes;
    // Codes are cut to 3 characters before they enter the set, so ABCD and ABCE merge into ABC,
    // while the shorter X stays whole.
    codes.ParseString("ABCD, ABCE ,X", 3, ",");
    EXPECT_EQ(codes.GetOrderedList(), (std::set<std::string>{"ABC", "X"}));
}

TEST(InstrumentGroups, PriorityAndLists)
{
    TGroupOfInstrumentsAndClassesStorage storage;
    auto& exact = storage.GetGroups()["EXACT"];
    exact.classes.FillFromStr("TQBR");
    exact.securities.FillFromStr("SBER");
    auto& anySec = storage.GetGroups()["ANYSEC"];
    anySec.classes.FillFromStr("TQBR");
    anySec.securities.FillFromStr("<ALL>");
    // Both groups cover SBER; the one naming the security beats the one open to <ALL>.
    EXPECT_STREQ(storage.GetEffectiveGroup("TQBR", "SBER"), "EXACT");
    EXPECT_STREQ(storage.GetEffectiveGroup("TQBR", "GAZP"), "ANYSEC");
    // The list runs from the most specific group down to the class code itself, so a class without
    // groups still gives one item.
    EXPECT_EQ(storage.GetGroupsList("TQBR", "SBER"), "EXACT,ANYSEC,TQBR");
    EXPECT_EQ(storage.GetGroupsList("EQOB", "SBER"), "EQOB");
    // With no group found, this form answers with an empty string, while the form taking
    // commissions falls back to the class code.
    EXPECT_STREQ(storage.GetEffectiveGroup("EQOB", "SBER"), "");
    TBoardComm boardComm;
    EXPECT_EQ(storage.GetEffectiveGroup("EQOB", "SBER", boardComm, nullptr), "EQOB");
    // Only groups that have a commission compete here: EXACT fits better but has none, so ANYSEC
    // wins until the volume-based settings below name EXACT.
    boardComm.tradeLot["ANYSEC"] = 0.1;
    EXPECT_EQ(storage.GetEffectiveGroup("TQBR", "SBER", boardComm, nullptr), "ANYSEC");
    std::set<TVolumeBasedCommission> settings = {TVolumeBasedCommission({"EXACT"})};
    EXPECT_EQ(storage.GetEffectiveGroup("TQBR", "SBER", boardComm, &settings), "EXACT");
    EXPECT_EQ(TGroupOfInstrumentsAndClassesStorage::GetSettingsPriority(true, true), 3u);
}

TEST(WriteOffCurrency, FirstCurrencyHoldingTheClass)
{
    TCommissionWriteOffCurrency currencies;
    currencies.tsCurrencies["USD"] = {"CETS"};
    currencies.tsCurrencies["EUR"] = {"CETS", "TQBR"};
    currencies.allowPositionClosing = true;
    std::string currency;
    // CETS stands under both currencies. The answer follows key order, EUR before USD, not the
    // order of insertion.
    EXPECT_TRUE(currencies.GetTSCommissionWriteOffCurrency("CETS", currency));
    EXPECT_EQ(currency, "EUR");
    // Broker currencies are held apart from the trading system's, and none were filled in.
    EXPECT_FALSE(currencies.GetBrokerCommissionWriteOffCurrency("CETS", currency));
    TCommWriteOffCurrencyFlags flags{true, true, false, false, true};
    currencies.GetFlags(flags);
    EXPECT_TRUE(flags.flag1);
    EXPECT_TRUE(flags.allowPositionClosing);
    EXPECT_FALSE(flags.doNotCheckForDiffSettlCurr);
}

TEST(PositionPriceCurrency, KeysAndLookups)
{
    FakeHub hub;
    TPositionPriceCurrencyStorage storage;
    EXPECT_EQ(storage.GetPositionPriceCurrency("TQBR"), "");
    // The key carries both the currency and the classes; the value stays empty. <ALL> serves
    // classes without a line of their own, which is how CETS gets USD below.
    storage.ParceIniLine(&hub, "Currency_USD_Instruments_<ALL>", "");
    // Key words match in any case, spaces around the currency are trimmed, and RUB is stored as
    // SUR.
    storage.ParceIniLine(&hub, "currency_ RUB _instruments_TQBR, EQOB", "");
    // A 13-character currency is ignored, as is the next key, which lacks the _Instruments_ part.
    // Had either been taken, CETS would no longer answer USD.
    storage.ParceIniLine(&hub, "Currency_ABCDEFGHIJKLM_Instruments_CETS", "");
    storage.ParceIniLine(&hub, "Currency_EUR_CETS", "");
    storage.ParceIniLine(&hub, "FillPosPriceCurrForBonds", "1");
    EXPECT_EQ(storage.GetPositionPriceCurrency("TQBR"), "SUR");
    EXPECT_EQ(storage.GetPositionPriceCurrency("EQOB"), "SUR");
    EXPECT_EQ(storage.GetPositionPriceCurrency("CETS"), "USD");
    EXPECT_TRUE(storage.IsFillForBonds());
    storage.Clear();
    EXPECT_EQ(storage.GetPositionPriceCurrency("TQBR"), "");
    EXPECT_FALSE(storage.IsFillForBonds());
}

TEST(BidShares, SectionLines)
{
    TSettingsSection section;
    section["excludedtrdaccs"] = "L01*,ACC1";
    section["TQBR"] = "40";
    // The first code is the class and the rest are securities: SBER and GAZP get 20, while LKOH
    // falls back to the class's own 40.
    section["TQBR,SBER,GAZP"] = "20";
    // A share of 100 means no limit, so EQOB has a line and yet counts as unrestricted.
    section["EQOB"] = "100";
    TNonCompBidRestrData data;
    data.Init(section);
    EXPECT_DOUBLE_EQ(data.GetSecShareVal("TQBR", "LKOH"), 40);
    EXPECT_DOUBLE_EQ(data.GetSecShareVal("TQBR", "SBER"), 20);
    EXPECT_DOUBLE_EQ(data.GetSecShareVal("EQOB", "X"), 100);
    // An empty security or a null class gives the full 100 rather than the class share.
    EXPECT_DOUBLE_EQ(data.GetSecShareVal("TQBR", ""), 100);
    EXPECT_DOUBLE_EQ(data.GetSecShareVal(nullptr, "SBER"), 100);
    EXPECT_TRUE(data.IsAnyRestrOnClass("TQBR"));
    EXPECT_FALSE(data.IsAnyRestrOnClass("EQOB"));
    EXPECT_TRUE(data.IsTrdAccInExList("L01X"));
    EXPECT_FALSE(data.IsTrdAccInExList(""));
    EXPECT_EQ(data.GetDefaultClassShareCode(), "<ALL>");
}

// The excluded accounts' own line is no share, in a section read from a text
// as in one built by hand.
TEST(BidShares, TheExcludedAccountsLineIsNoShare)
{
    TIniParser reader;
    reader.InitFromText("[NonCompBidShareRestriction]\nTQBR=40\nExcludedTrdAccs=L01*,ACC1\n", ';');
    TSettingsSection built;
    built["TQBR"] = "40";
    built["ExcludedTrdAccs"] = "L01*,ACC1";
    // The first pointer refers into the reader, which therefore has to outlive the loop.
    const TSettingsSection* const sections[] = {&reader.FindIniSectionRef("NonCompBidShareRestriction"), &built};
    for (const TSettingsSection* section : sections)
    {
        TNonCompBidRestrData data;
        data.Init(*section);
        // A count of one shows that the accounts line was not stored as a class with a share.
        EXPECT_EQ(data.GetRestrictions().size(), 1u);
        EXPECT_EQ(data.GetRestrictions().count("TQBR"), 1u);
        EXPECT_FALSE(data.IsAnyRestrOnClass("ExcludedTrdAccs"));
        EXPECT_TRUE(data.IsTrdAccInExList("ACC1"));
    }
}

TEST(CurrencyRiskExemptions, AllClassesAndPerClass)
{
    TInstrumentsWithoutCurrencyRisk exempt;
    EXPECT_TRUE(exempt.IsEmpty());
    exempt.allClasses = true;
    exempt.allClassesSecurities = {"ONE"};
    // An empty set exempts the whole class: CETS passes for OTHER, while TQBR, with no entry, does
    // not.
    exempt.securitiesByClass["CETS"] = {};
    EXPECT_TRUE(exempt.IsInSettings("X", "ONE"));
    EXPECT_TRUE(exempt.IsInSettings("CETS", "OTHER"));
    EXPECT_FALSE(exempt.IsInSettings("TQBR", "OTHER"));
}

namespace
{
struct MarginSettings
{
    bool forAll = false;
    int value = 0;
};
// The storage template reaches the flag through this overload, found by argument type, so it has
// to stay in the namespace of MarginSettings.
bool IsForAllLimitKinds(const MarginSettings& settings)
{
    return settings.forAll;
}
} // namespace

TEST(MarginByLimitKind, KindZeroForAll)
{
    TEffectiveMarginStorage<MarginSettings> storage;
    EXPECT_EQ(storage.GetEffectiveLK(2), 2);
    storage[2].value = 7;
    EXPECT_EQ(storage.find(2)->second.value, 7);
    // Once kind 0 is marked for all, lookups of other kinds are redirected to it: find(2) now
    // gives the 0 of kind 0 instead of its own 7.
    storage[0].forAll = true;
    EXPECT_EQ(storage.GetEffectiveLK(2), 0);
    EXPECT_EQ(storage.find(2)->second.value, 0);
}

TEST(TariffsAndDiscounts, Defaults)
{
    TSecurityDiscounts discounts;
    EXPECT_TRUE(discounts.IsEmpty());
    discounts.flag2 = true;
    EXPECT_FALSE(discounts.IsEmpty());
    TSecurityDiscountsExParams params;
    EXPECT_FALSE(params.IsCoeffSet());
    params.KThird = 1e-7;
    EXPECT_TRUE(params.IsCoeffSet());
    // Order goes by the second number, with a tolerance: 10 and 10.2 differ, 10 and 10.05 do not,
    // and the first number is not used to break the tie.
    EXPECT_TRUE(TScaleRate(1, 10) < TScaleRate(1, 10.2));
    EXPECT_FALSE(TScaleRate(1, 10) < TScaleRate(9, 10.05));
    TExchCommValue out(0, 0, 0);
    const TExchCommRate rates(0.1, 0.2, 0.3);
    // Above the tariff's limit its own percentage applies once: 5 exceeds 0, so 3% of 100 gives 3.
    // Up to and including the limit, the passed rate is multiplied by the count: 0.1% of 100 times
    // 30 gives 3. At 31 the tariff's 1% gives 1.
    ABondsTariff(0, TExchCommRate(1, 2, 3)).CalcBondsCommValue(100, 5, rates, out);
    EXPECT_DOUBLE_EQ(out.values[2], 3);
    ABondsTariff(30, TExchCommRate(1, 2, 3)).CalcBondsCommValue(100, 30, rates, out);
    EXPECT_DOUBLE_EQ(out.values[0], 3);
    ABondsTariff(30, TExchCommRate(1, 2, 3)).CalcBondsCommValue(100, 31, rates, out);
    EXPECT_DOUBLE_EQ(out.values[0], 1);
    const std::pair<int32_t, int32_t> repo[] = {{0, 1}, {1, 3}, {2, 4}, {3, 9}, {4, 0}, {7, 0}};
    for (const auto& [code, base] : repo)
    {
        EXPECT_EQ(TREPOCommTypeEnum(code).ToBaseCommType(), base);
    }
    // The byte 0xFF has to read as -1, not 255, and like other unknown codes it maps to base type
    // 0.
    EXPECT_EQ(TREPOCommTypeEnum(static_cast<signed char>(0xFF)).ToBaseCommType(), 0);
    EXPECT_EQ(TREPOCommTypeEnum(static_cast<signed char>(0xFF)).code, -1);
}
