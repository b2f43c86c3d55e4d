#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "IniText.h"
#include "RestrictionLines.h"
#include "RestrictionStorages.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"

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

namespace
{
// Lines of every spelling a storage meets: keys that differ only by case,
// blanks or the order of their classes (one written key), "<ALL>" codes,
// values that do not read and keys whose written form reads otherwise,
// in an order of their own, several times over.
std::vector<std::pair<std::string, std::string>> MixedLines(const std::vector<std::string>& keys,
                                                            const std::vector<std::string>& values)
{
    std::vector<std::pair<std::string, std::string>> lines;
    uint32_t state = 7;
    for (int i = 0; i < 400; ++i)
    {
        state = state * 1103515245u + 12345u;
        const std::string& key = keys[(state >> 8) % keys.size()];
        const std::string& value = values[(state >> 20) % values.size()];
        lines.emplace_back(key, value);
    }
    return lines;
}

std::string Answers(const TProhibitedCPAndSettlementCurrencyStorage& s)
{
    std::string out;
    for (const char* cp : {"CP1", "cp1", "CP2", "X", "<ALL>"})
        for (const char* currency : {"USD", "EUR", "<ALL>"})
            for (const char* cls : {"TQBR", "EQBR", "AAA", "<ALL>"})
                for (const char* instrument : {"SBER", "GAZP", "ANY", "<ALL>"})
                    out += s.CheckRestriction(cp, currency, cls, instrument) ? '1' : '0';
    return out;
}

std::string Answers(const TRestrictREPOWithCPBasedOnTermStorage& s)
{
    std::string out;
    for (const char* cp : {"CP1", "CP2", "X"})
        for (const char* currency : {"SUR", "USD", "<ALL>"})
            for (const char* cls : {"EQRP", "AAA", "<ALL>"})
                for (const int16_t term : {0, 7, 8, 14, 30, 31, 400})
                {
                    int16_t max = -2;
                    out += s.CheckRestriction(cp, currency, currency, cls, term, &max) ? '1' : '0';
                    out += std::to_string(max) + ",";
                }
    return out;
}

std::string Answers(const TRestrictMaxValueForSettlementCurrencyStorage& s)
{
    std::string out;
    for (const char* currency : {"USD", "EUR", "GBP"})
        for (const char* cls : {"TQBR", "EQBR", "AAA"})
            for (const ESide side : {esBoth, esBuy, esSell})
                for (const double value : {0.0, 10.0, 50.0, 999.0, 1001.0, 1e9})
                {
                    double max = -2;
                    out += s.CheckRestriction(currency, cls, side, value, &max) ? '1' : '0';
                    out += std::to_string(max) + ",";
                }
    return out;
}

std::string Answers(const TMaxSettleDateByAssetTypeAndClassListStorage& s)
{
    std::string out;
    for (const char* cls : {"TQBR", "CETS", "AAA"})
        for (const MDL_AssetType asset : {MDL_ASSET_NOTSPECIFIED, MDL_ASSET_SPOT, MDL_ASSET_SWAP})
            for (const ESide given : {esBoth, esBuy, esSell})
                for (const int32_t at : {20240101, 20250401, 20251231, 20300101})
                {
                    MDL_AssetType type = asset;
                    ESide side = given;
                    int32_t date = at;
                    out += s.CheckRestriction(cls, type, side, date) ? '1' : '0';
                    out += std::to_string(type) + std::to_string(side) + std::to_string(date) + ",";
                }
    return out;
}

// The lines read as a section is, every line held and put in place at
// once, against one line at a time put in place and indexed: the same
// lines taken, the same settings in the same order, the same answers.
template <class Storage>
void ExpectOnePassReadsAsLineByLine(const std::vector<std::string>& keys, const std::vector<std::string>& values)
{
    const auto lines = MixedLines(keys, values);
    Storage lineByLine;
    Storage onePass;
    size_t taken = 0;
    for (const auto& [key, value] : lines)
    {
        const bool one = lineByLine.ParseSettingString(key, value);
        EXPECT_EQ(onePass.ReadSettingString(key, value), one) << key << "=" << value;
        taken += one ? 1 : 0;
    }
    onePass.RebuildSettingsIndex();
    ASSERT_GT(taken, lines.size() / 3);
    ASSERT_LT(taken, lines.size());
    EXPECT_EQ(WrittenKeys(onePass), WrittenKeys(lineByLine));
    EXPECT_EQ(onePass.GetConstRestriction(), lineByLine.GetConstRestriction());
    EXPECT_EQ(Answers(onePass), Answers(lineByLine));

    // Lines read into a storage that holds settings already go after the
    // settings of their key, as one line at a time would.
    for (const auto& [key, value] : lines)
    {
        lineByLine.ParseSettingString(key, value);
        onePass.ReadSettingString(key, value);
    }
    onePass.RebuildSettingsIndex();
    EXPECT_EQ(onePass.GetConstRestriction(), lineByLine.GetConstRestriction());
    EXPECT_EQ(Answers(onePass), Answers(lineByLine));
}
} // namespace

namespace
{
// Keys and values of each storage's lines; the keys a settings text cannot
// hold (a form feed) only in the lists read directly.
struct MixedCase
{
    std::vector<std::string> keys;
    std::vector<std::string> values;
    std::vector<std::string> rawKeys;
};

const MixedCase kProhibited = {
    {"CP_CP1_SettlementCurrency_USD_ClassList_TQBR", "cp_CP1_settlementcurrency_USD_classlist_TQBR",
     "CP_CP1_SettlementCurrency_USD_ClassList_ TQBR", "CP_CP1_SettlementCurrency_USD_ClassList_TQBR,EQBR",
     "CP_CP1_SettlementCurrency_USD_ClassList_EQBR,TQBR", "CP_cp1_SettlementCurrency_USD_ClassList_AAA",
     "CP_CP2_SettlementCurrency_EUR_ClassList_EQBR", "CP_<ALL>_SettlementCurrency_EUR_ClassList_<ALL>",
     "CP_X_SettlementCurrency_<ALL>_ClassList_AAA", "CP_X_SettlementCurrency_USD_ClassList_"},
    {"", "SBER", "GAZP", "SBER,GAZP", "<ALL>"},
    {"CP_X_SettlementCurrency_\fCLASSLIST_ClassList_A"}};
const MixedCase kRepoTerms = {{"CP_CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQRP",
                               "CP_CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_ EQRP",
                               "cp_CP1_settlementcurrency_SUR_facevaluecurrency_SUR_classlist_EQRP,AAA",
                               "CP_CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_AAA,EQRP",
                               "CP_CP2_SettlementCurrency_USD_FaceValueCurrency_USD_ClassList_EQRP",
                               "CP_<ALL>_SettlementCurrency_<ALL>_FaceValueCurrency_<ALL>_ClassList_<ALL>"},
                              {"30", "7", "14", "", "x", "-1", " 20days"},
                              {"CP_P_SettlementCurrency_USD_FaceValueCurrency_\fCLASSLIST_ClassList_C"}};
const MixedCase kMaxValues = {
    {"SettlementCurrency_USD_ClassList_TQBR_Side_B", "settlementcurrency_USD_classlist_TQBR_side_B",
     "SettlementCurrency_USD_ClassList_ TQBR_Side_B", "SettlementCurrency_USD_ClassList_TQBR,EQBR_Side_<ALL>",
     "SettlementCurrency_USD_ClassList_EQBR,TQBR_Side_<ALL>", "SettlementCurrency_EUR_ClassList_<ALL>_Side_S",
     "SettlementCurrency_USD_ClassList_C_Side_b"},
    {"1000", "50", "0", "", "-5", "word"},
    {"SettlementCurrency_X_CLASSLIST\f_ClassList_A_Side_B"}};
const MixedCase kSettleDates = {{"ClassList_TQBR_AssetType_SPOT_Side_B", "classlist_TQBR_assettype_SPOT_side_B",
                                 "ClassList_ TQBR_AssetType_SPOT_Side_B", "ClassList_TQBR,CETS_AssetType_SPOT",
                                 "ClassList_CETS,TQBR_AssetType_SPOT", "ClassList_<ALL>_AssetType_NOTSPECIFIED",
                                 "ClassList_CETS_AssetType_SWAP_Side_S", "ClassList_C_AssetType_NOSUCH"},
                                {"20250401", "20250101", "20251231", "", "0"},
                                {"ClassList_\fX_AssetType_SPOT"}};

std::vector<std::string> AllKeys(const MixedCase& c)
{
    std::vector<std::string> keys = c.keys;
    keys.insert(keys.end(), c.rawKeys.begin(), c.rawKeys.end());
    return keys;
}

// The storage of a section read one line at a time, over the entries the
// reader holds, in its order; a template's lines less their parameter.
template <class Storage>
Storage ReadLineByLine(const DL::TSettingsSection& section, const std::string& parameter)
{
    Storage storage;
    const std::string prefix = DL::StrUpper(parameter);
    for (const auto& [key, value] : section)
    {
        const std::string name(key);
        if (DL::StrUpper(name).compare(0, prefix.size(), prefix) == 0)
            storage.ParseSettingString(name.substr(prefix.size()), std::string(value));
    }
    return storage;
}

// A library holding the lines firm-wide and in a restriction template: the
// cache's storages hold and answer as those read one line at a time.
template <class Storage>
void ExpectCacheReadsAsLineByLine(const MixedCase& c, const std::string& section, const std::string& parameter,
                                  Storage DL::TRestrictions::*member)
{
    SCOPED_TRACE(section);
    std::string text = "[" + section + "]\n";
    std::string inTemplate = "[clT_Restriction_Template]\nClients=C1\n";
    for (const auto& [key, value] : MixedLines(c.keys, c.values))
    {
        text += key + "=" + value + "\n";
        inTemplate += parameter + key + "=" + value + "\n";
    }
    auto reader = fromText(text + inTemplate);
    DL::TCacheOfRestrictions cache(reader.get());
    const Storage global = ReadLineByLine<Storage>(reader->FindIniSectionRef(section), "");
    const Storage own = ReadLineByLine<Storage>(reader->FindIniSectionRef("clT_Restriction_Template"), parameter);
    ASSERT_GT(global.GetConstRestriction().size(), 2u);
    ASSERT_EQ(own.GetConstRestriction(), global.GetConstRestriction());
    const Storage& loaded = cache.GetGlobalSettings()->*member;
    EXPECT_EQ(loaded.GetConstRestriction(), global.GetConstRestriction());
    EXPECT_EQ(Answers(loaded), Answers(global));
    const Storage& loadedOwn = cache.GetTemplateSettings("T")->*member;
    EXPECT_EQ(loadedOwn.GetConstRestriction(), own.GetConstRestriction());
    EXPECT_EQ(Answers(loadedOwn), Answers(own));
}
} // namespace

TEST(RestrictionStorages, ASectionReadInOnePassHoldsAndAnswersAsReadLineByLine)
{
    ExpectOnePassReadsAsLineByLine<TProhibitedCPAndSettlementCurrencyStorage>(AllKeys(kProhibited), kProhibited.values);
    ExpectOnePassReadsAsLineByLine<TRestrictREPOWithCPBasedOnTermStorage>(AllKeys(kRepoTerms), kRepoTerms.values);
    ExpectOnePassReadsAsLineByLine<TRestrictMaxValueForSettlementCurrencyStorage>(AllKeys(kMaxValues),
                                                                                  kMaxValues.values);
    ExpectOnePassReadsAsLineByLine<TMaxSettleDateByAssetTypeAndClassListStorage>(AllKeys(kSettleDates),
                                                                                 kSettleDates.values);
}

TEST(RestrictionStorages, ALibraryLoadedHoldsAndAnswersAsItsLinesReadOneByOne)
{
    using R = DL::TRestrictions;
    ExpectCacheReadsAsLineByLine(kProhibited, "ProhibitedCPAndSettlementCurrency", "ProhibitedCPAndSettlementCurrency_",
                                 &R::m_prohibitedCPAndSettlementCurrency);
    ExpectCacheReadsAsLineByLine(kProhibited, "Soft_ProhibitedCPAndSettlementCurrency",
                                 "Soft_ProhibitedCPAndSettlementCurrency_",
                                 &R::m_softProhibitedCPAndSettlementCurrency);
    ExpectCacheReadsAsLineByLine(kRepoTerms, "RestrictREPOWithCPBasedOnTerm", "RestrictREPOWithCPBasedOnTerm_",
                                 &R::m_restrictREPOWithCPBasedOnTerm);
    ExpectCacheReadsAsLineByLine(kMaxValues, "RestrictMaxValueForSettlementCurrency",
                                 "RestrictMaxValueForSettlementCurrency_", &R::m_restrictMaxValueForSettlementCurrency);
    ExpectCacheReadsAsLineByLine(kSettleDates, "MaxSettleDateByAssetType", "MaxSettleDateByAssetType_",
                                 &R::m_maxSettleDateByAssetType);
}
