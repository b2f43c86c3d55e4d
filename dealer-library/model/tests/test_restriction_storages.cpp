#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "RestrictionLines.h"
#include "RestrictionStorages.h"

using namespace DL;

namespace
{
template <class Storage, class... Flags>
Storage reread(const Storage& storage, Flags... flags)
{
    auto [back, accepted] = ReadWrittenLines(storage, flags...);
    EXPECT_TRUE(accepted);
    return std::move(back);
}

// One line to read: whether the storage takes it.
struct LineCase
{
    const char* key;
    const char* value;
    bool accepted;
};

template <class Storage>
void ExpectLines(Storage& storage, std::initializer_list<LineCase> cases)
{
    for (const LineCase& c : cases)
    {
        EXPECT_EQ(storage.ParseSettingString(c.key, c.value), c.accepted) << c.key;
    }
}

// The lines read as the cases say, and what is taken writes lines that
// read back to the same settings.
template <class Storage, class... Flags>
void ExpectLinesReadBack(std::initializer_list<LineCase> cases, Flags... flags)
{
    Storage storage;
    ExpectLines(storage, cases);
    EXPECT_EQ(reread(storage, flags...).GetConstRestriction(), storage.GetConstRestriction());
}
} // namespace

TEST(RestrictionStorages, ProhibitedCounterpartyLines)
{
    TProhibitedCPAndSettlementCurrencyStorage s;
    ExpectLines(s, {
                       {"CP_X_SettlementCurrency_USD_ClassList_CLS1", "", true},
                       {"cp_<ALL>_settlementcurrency_EUR_classlist_C2, C3", "I1,I2", true},
                       {"CP_X_ClassList_A_SettlementCurrency_USD", "", false},
                       {"CP_  _SettlementCurrency_USD_ClassList_A", "", false},
                       {"CP_X_SettlementCurrency_ _ClassList_A", "", false},
                       {"CP_X_SettlementCurrency_USD_ClassList_", "", false},
                       {"CP_SettlementCurrency_USD_ClassList_A", "", false},
                   });
    EXPECT_EQ(s.GetConstRestriction().size(), 2u);
    EXPECT_TRUE(s.CheckRestriction("X", "USD", "CLS1", "ANY"));
    EXPECT_FALSE(s.CheckRestriction("X", "EUR", "CLS1", "ANY"));
    EXPECT_TRUE(s.CheckRestriction("Anyone", "EUR", "C3", "I2"));
    EXPECT_FALSE(s.CheckRestriction("Anyone", "EUR", "C3", "I9"));
    EXPECT_FALSE(s.CheckRestriction("", "USD", "CLS1", "ANY"));

    // A change is checked at once.
    s.SetRestriction({{"Y", "RUB", {"Z"}, {}}});
    EXPECT_TRUE(s.CheckRestriction("Y", "RUB", "Z", "Q"));
    EXPECT_FALSE(s.CheckRestriction("X", "USD", "CLS1", "ANY"));
    s.ParseSettingString("CP_X_SettlementCurrency_USD_ClassList_A,B", "I");
    EXPECT_EQ(reread(s, false, false).GetConstRestriction(), s.GetConstRestriction());
    EXPECT_EQ(reread(s, true, true).GetConstRestriction(), s.GetConstRestriction());
}

TEST(RestrictionStorages, RepoTermLines)
{
    TRestrictREPOWithCPBasedOnTermStorage s;
    const std::string key = "CP_P_SettlementCurrency_USD_FaceValueCurrency_EUR_ClassList_C";
    EXPECT_FALSE(s.ParseSettingString(key, "40000"));
    EXPECT_FALSE(s.ParseSettingString(key, "x"));
    EXPECT_FALSE(s.ParseSettingString(key, "99999999999"));
    EXPECT_FALSE(s.ParseSettingString(key, "-1"));
    EXPECT_TRUE(s.ParseSettingString(key, "10"));
    EXPECT_TRUE(s.ParseSettingString(key, " 20days"));
    int16_t max = 0;
    EXPECT_TRUE(s.CheckRestriction("P", "USD", "EUR", "C", 21, &max));
    EXPECT_EQ(max, 20);
    EXPECT_FALSE(s.CheckRestriction("P", "USD", "EUR", "C", 20, &max));
    EXPECT_FALSE(s.CheckRestriction("P", "USD", "EUR", "C", 21, nullptr));
    EXPECT_TRUE(s.ParseSettingString("CP_<ALL>_SettlementCurrency_<ALL>_FaceValueCurrency_<ALL>_ClassList_<ALL>", ""));
    EXPECT_TRUE(s.CheckRestriction("Q", "X", "Y", "Z", 0, &max));
    EXPECT_EQ(max, -1);
    EXPECT_EQ(reread(s, true, false).GetConstRestriction(), s.GetConstRestriction());
}

TEST(RestrictionStorages, MaxValueLines)
{
    TRestrictMaxValueForSettlementCurrencyStorage s;
    EXPECT_FALSE(s.ParseSettingString("SettlementCurrency_USD_ClassList_C_Side_b", "5"));
    EXPECT_FALSE(s.ParseSettingString("SettlementCurrency_USD_ClassList_C_Side_B", "-5"));
    EXPECT_FALSE(s.ParseSettingString("SettlementCurrency_USD_ClassList__Side_B", "5"));
    EXPECT_TRUE(s.ParseSettingString("SettlementCurrency_USD_ClassList_C_Side_<ALL>", "100"));
    EXPECT_TRUE(s.ParseSettingString("SettlementCurrency_EUR_ClassList_C_Side_S", "word"));
    double max = 0;
    EXPECT_TRUE(s.CheckRestriction("USD", "C", esBuy, 150, &max));
    EXPECT_DOUBLE_EQ(max, 100);
    EXPECT_FALSE(s.CheckRestriction("USD", "C", esSell, 100, &max));
    EXPECT_FALSE(s.CheckRestriction("GBP", "C", esSell, 1000, &max));
    EXPECT_FALSE(s.CheckRestriction("USD", "C", esUndefined, 1000, &max));
    // A value that is no number reads as a maximum of 0, which is written
    // as 0 and reads back as 0, not as none.
    // The EUR setting, whose key is written before USD's.
    ASSERT_EQ(s.GetConstRestriction().size(), 2u);
    EXPECT_EQ(s.GetConstRestriction()[0].currency, "EUR");
    EXPECT_EQ(s.GetConstRestriction()[0].maxValue, 0);
    EXPECT_EQ(reread(s, false, false).GetConstRestriction(), s.GetConstRestriction());
}

TEST(RestrictionStorages, SettleDateLines)
{
    TMaxSettleDateByAssetTypeAndClassListStorage s;
    ExpectLines(s, {
                       {"ClassList_C_AssetType_NOSUCH", "5", false},
                       {"ClassList_C_AssetType_SPOT_Side_X", "5", false},
                       {"ClassList_C_AssetType_SPOT", "0", false},
                       {"ClassList_C_Side_B_AssetType_SPOT", "5", false},
                       {"ClassList_C_AssetType_SPOT_Side_Buy", "20240101", true},
                       {"ClassList_C_AssetType_SPOT_Side_B", "20250101", true},
                       {"ClassList_D_AssetType_ NOTSPECIFIED ", "20230101", true},
                   });
    MDL_AssetType asset = MDL_ASSET_SWAP;
    ESide side = esBuy;
    int32_t date = 20240601;
    EXPECT_FALSE(s.CheckRestriction("C", asset, side, date));
    asset = MDL_ASSET_SPOT;
    EXPECT_TRUE(s.CheckRestriction("C", asset, side, date));
    EXPECT_EQ(date, 20240101);
    asset = MDL_ASSET_FORWARD;
    side = esSell;
    date = 20230101;
    EXPECT_TRUE(s.CheckRestriction("D", asset, side, date));
    EXPECT_EQ(asset, MDL_ASSET_NOTSPECIFIED);
    EXPECT_EQ(side, esBoth);
    EXPECT_EQ(reread(s, true).GetConstRestriction(), s.GetConstRestriction());
}

TEST(RestrictionStorages, ALineWhoseWrittenKeyReadsOtherwiseIsRefused)
{
    // The parts of a key are trimmed: a code that blanks kept apart from a
    // marker runs into it once written, and the written line would read as
    // another one or none. Such a line is refused as it is read; blanks
    // around ordinary codes are not. What is taken reads back the same.
    ExpectLinesReadBack<TProhibitedCPAndSettlementCurrencyStorage>(
        {
            {"CP_X_SettlementCurrency_\fCLASSLIST_ClassList_A", "", false},
            {"CP_X_SettlementCurrency_X_CLASSLIST\f_ClassList_A", "", false},
            {"CP_ X _SettlementCurrency_ USD _ClassList_A", "", true},
        },
        false, false);
    ExpectLinesReadBack<TRestrictREPOWithCPBasedOnTermStorage>(
        {
            {"CP_P_SettlementCurrency_USD_FaceValueCurrency_\fCLASSLIST_ClassList_C", "1", false},
            {"CP_P_SettlementCurrency_\fFACEVALUECURRENCY_FaceValueCurrency_EUR_ClassList_C", "1", false},
            {"CP_P_SettlementCurrency_ USD _FaceValueCurrency_ EUR _ClassList_C", "1", true},
        },
        false, false);
    ExpectLinesReadBack<TRestrictMaxValueForSettlementCurrencyStorage>(
        {
            {"SettlementCurrency_X_CLASSLIST\f_ClassList_A_Side_B", "5", false},
            {"SettlementCurrency_ USD _ClassList_A_Side_B", "5", true},
        },
        false, false);
    ExpectLinesReadBack<TMaxSettleDateByAssetTypeAndClassListStorage>(
        {
            {"ClassList_ X _AssetType_SPOT", "20240101", true},
        },
        false);
}

namespace
{
// Lines read in the order given, and the written keys the storage then
// holds, in its order.
struct OrderCase
{
    std::vector<LineCase> lines;
    std::vector<std::string> keys;
};

template <class Storage>
std::vector<std::string> WrittenKeys(const Storage& storage)
{
    std::vector<std::string> keys;
    for (const auto& entry : storage.GetConstRestriction())
        keys.push_back(storage.WrittenKey(entry));
    return keys;
}

// Each case read line by line, and its settings set at once in the reverse
// order: both stand in the order of the keys they are written under, the
// order in which the reader hands back a section's keys (ASCII letters
// alike in either case), whatever the order or spelling of the lines.
template <class Storage>
void ExpectOrder(std::initializer_list<OrderCase> cases)
{
    for (const OrderCase& c : cases)
    {
        SCOPED_TRACE(c.lines.front().key);
        Storage read;
        for (const LineCase& line : c.lines)
            ASSERT_TRUE(read.ParseSettingString(line.key, line.value)) << line.key;
        EXPECT_EQ(WrittenKeys(read), c.keys);
        auto reversed = read.GetConstRestriction();
        std::reverse(reversed.begin(), reversed.end());
        Storage set;
        set.SetRestriction(reversed);
        EXPECT_EQ(WrittenKeys(set), c.keys);
    }
}
} // namespace

TEST(RestrictionStorages, SettingsStandInTheOrderOfTheirWrittenKeys)
{
    ExpectOrder<TProhibitedCPAndSettlementCurrencyStorage>({
        {{{"CP_CP2_SettlementCurrency_EUR_ClassList_EQBR", "", true},
          {"CP_CP1_SettlementCurrency_USD_ClassList_TQBR,AAA", "SBER", true},
          {"CP_CP1_SettlementCurrency_USD_ClassList_EQBR", "", true},
          {"CP_ CP9_SettlementCurrency_EUR_ClassList_EQBR", "", true}},
         {"CP_CP1_SettlementCurrency_USD_ClassList_AAA,TQBR", "CP_CP1_SettlementCurrency_USD_ClassList_EQBR",
          "CP_CP2_SettlementCurrency_EUR_ClassList_EQBR", "CP_CP9_SettlementCurrency_EUR_ClassList_EQBR"}},
        // A lower-case letter goes before "_" as its capital does.
        {{{"CP_A__SettlementCurrency_EUR_ClassList_EQBR", "", true},
          {"CP_ab_SettlementCurrency_EUR_ClassList_EQBR", "", true}},
         {"CP_ab_SettlementCurrency_EUR_ClassList_EQBR", "CP_A__SettlementCurrency_EUR_ClassList_EQBR"}},
    });
    ExpectOrder<TRestrictREPOWithCPBasedOnTermStorage>({
        {{{"CP_CP2_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQRP", "14", true},
          {"cp_CP1_settlementcurrency_USD_facevaluecurrency_USD_classlist_EQRP", "7", true},
          {"CP_CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQRP", "30", true}},
         {"CP_CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQRP",
          "CP_CP1_SettlementCurrency_USD_FaceValueCurrency_USD_ClassList_EQRP",
          "CP_CP2_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQRP"}},
    });
    ExpectOrder<TRestrictMaxValueForSettlementCurrencyStorage>({
        {{{"SettlementCurrency_USD_ClassList_TQBR_Side_B", "1000", true},
          {"SettlementCurrency_EUR_ClassList_TQBR_Side_S", "10", true},
          {"SettlementCurrency_EUR_ClassList_TQBR_Side_<ALL>", "20", true}},
         {"SettlementCurrency_EUR_ClassList_TQBR_Side_<ALL>", "SettlementCurrency_EUR_ClassList_TQBR_Side_S",
          "SettlementCurrency_USD_ClassList_TQBR_Side_B"}},
    });
    ExpectOrder<TMaxSettleDateByAssetTypeAndClassListStorage>({
        {{{"ClassList_TQBR_AssetType_SPOT_Side_B", "20250401", true},
          {"ClassList_CETS_AssetType_SPOT", "20250501", true},
          {"ClassList_<ALL>_AssetType_NOTSPECIFIED", "20251231", true}},
         {"ClassList_<ALL>_AssetType_NOTSPECIFIED", "ClassList_CETS_AssetType_SPOT",
          "ClassList_TQBR_AssetType_SPOT_Side_B"}},
    });
}

TEST(RestrictionStorages, OverlappingSettingsAnswerAlikeWhateverTheOrderTheyCameIn)
{
    // Two terms for the same counterparty, currencies and class: the check
    // takes the one the stored text would give it, read or set either way.
    const std::vector<TRestrictREPOWithCPBasedOnTerm> terms = {{"CP1", "SUR", "SUR", {"EQRP"}, 30},
                                                               {"CP1", "SUR", "SUR", {"EQRP", "AAA"}, 14}};
    for (const bool reversed : {false, true})
    {
        SCOPED_TRACE(reversed);
        auto given = terms;
        if (reversed)
            std::reverse(given.begin(), given.end());
        TRestrictREPOWithCPBasedOnTermStorage set;
        set.SetRestriction(given);
        TRestrictREPOWithCPBasedOnTermStorage read;
        for (const TRestrictREPOWithCPBasedOnTerm& term : given)
            ASSERT_TRUE(read.ParseSettingString(read.WrittenKey(term), std::to_string(term.maxTerm)));
        for (const auto* storage : {&set, &read})
        {
            int16_t max = 0;
            EXPECT_TRUE(storage->CheckRestriction("CP1", "SUR", "SUR", "EQRP", 40, &max));
            EXPECT_EQ(max, 30);
        }
    }
}

namespace
{
// The lines a storage writes, read as the reader hands a section over: in
// its order of keys, the first line of a key kept.
template <class Storage>
Storage ReadInTheReadersOrder(const std::string& text)
{
    std::map<std::string, std::string, StringMapComparerFunc> rows;
    for (size_t from = 0; from < text.size();)
    {
        const size_t end = text.find('\n', from);
        const std::string line = text.substr(from, end - from);
        const size_t eq = line.find('=');
        rows.emplace(line.substr(0, eq), line.substr(eq + 1));
        from = end + 1;
    }
    Storage back;
    for (const auto& [key, value] : rows)
        EXPECT_TRUE(back.ParseSettingString(key, value)) << key;
    return back;
}

// Every setting of the storage goes out on a line of its own, the lines
// read back to the same settings in the same order, and the settings read
// back write the same text.
template <class Storage, class... Flags>
void ExpectEachWrittenApart(const Storage& storage, Flags... flags)
{
    std::string text;
    storage.MakeSettingsString(&text, flags...);
    SCOPED_TRACE(text);
    const Storage back = ReadInTheReadersOrder<Storage>(text);
    EXPECT_EQ(back.GetConstRestriction(), storage.GetConstRestriction());
    std::string again;
    back.MakeSettingsString(&again, flags...);
    EXPECT_EQ(again, text);
}

struct KeyAndValue
{
    const char* key;
    const char* value;
};

// The storage of each case's lines, written apart.
template <class Storage, class... Flags>
void ExpectLinesWrittenApart(std::initializer_list<std::vector<KeyAndValue>> cases, Flags... flags)
{
    for (const std::vector<KeyAndValue>& lines : cases)
    {
        Storage storage;
        for (const KeyAndValue& line : lines)
            ASSERT_TRUE(storage.ParseSettingString(line.key, line.value)) << line.key;
        ExpectEachWrittenApart(storage, flags...);
    }
}
} // namespace

// Settings held apart whose written keys are one key to the reader: read
// from keys that differ by blanks around a code or by the order of the
// classes, or set with codes that differ only in case. Written under one
// key, all but one would be lost at the next load.
TEST(RestrictionStorages, SettingsOfOneWrittenKeyKeepALineEach)
{
    ExpectLinesWrittenApart<TProhibitedCPAndSettlementCurrencyStorage>(
        {
            {{"CP_CP1_SettlementCurrency_USD_ClassList_TQBR", "SBER"},
             {"CP_CP1_SettlementCurrency_USD_ClassList_ TQBR", "GAZP"}},
            {{"CP_CP1_SettlementCurrency_USD_ClassList_TQBR,EQBR", "SBER"},
             {"CP_CP1_SettlementCurrency_USD_ClassList_EQBR,TQBR", "GAZP"}},
            {{"CP_CP1_SettlementCurrency_USD_ClassList_TQBR", "SBER"},
             {"CP_CP1_SettlementCurrency_USD_ClassList_ TQBR", "GAZP"},
             {"CP_CP1 _SettlementCurrency_USD_ClassList_TQBR", "LKOH"}},
            // A code that begins below the blank goes after the blanks.
            {{"CP_\x01P_SettlementCurrency_USD_ClassList_TQBR", "SBER"},
             {"CP_\x01P_SettlementCurrency_USD_ClassList_ TQBR", "GAZP"}},
        },
        false, false);
    ExpectLinesWrittenApart<TRestrictREPOWithCPBasedOnTermStorage>(
        {
            {{"CP_CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQRP", "30"},
             {"CP_CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_ EQRP", "7"}},
        },
        false, false);
    ExpectLinesWrittenApart<TRestrictMaxValueForSettlementCurrencyStorage>(
        {
            {{"SettlementCurrency_USD_ClassList_TQBR_Side_B", "1000"},
             {"SettlementCurrency_USD _ClassList_TQBR_Side_B", "50"}},
        },
        false, false);
    ExpectLinesWrittenApart<TMaxSettleDateByAssetTypeAndClassListStorage>(
        {
            {{"ClassList_CETS,TQBR_AssetType_SPOT", "20250101"}, {"ClassList_TQBR,CETS_AssetType_SPOT", "20250301"}},
        },
        false);

    TProhibitedCPAndSettlementCurrencyStorage set;
    set.SetRestriction({{"cp1", "USD", {"TQBR"}, {"SBER"}}, {"CP1", "USD", {"TQBR"}, {"GAZP"}}});
    ExpectEachWrittenApart(set, false, false);
    // Settings of keys of their own keep them.
    std::string text;
    TProhibitedCPAndSettlementCurrencyStorage plain;
    plain.SetRestriction({{"CP1", "USD", {"TQBR"}, {"SBER"}}, {"CP2", "USD", {"TQBR"}, {"GAZP"}}});
    plain.MakeSettingsString(&text, false, false);
    EXPECT_EQ(text,
              "CP_CP1_SettlementCurrency_USD_ClassList_TQBR=SBER\nCP_CP2_SettlementCurrency_USD_ClassList_TQBR=GAZP\n");
}
