/*
 * Checks how client commission settings are read from settings text and which record applies to a
 * request. Library feeds the text to a cache backed by VbcHub, whose volume-based settings the
 * tests fill by owner. ParseSettingsFromSection gives the record of one section, GetGlobalRecord
 * that of the library, and GetIniSetting picks between them by client code, leverage or template
 * identifier. Records and volume-based sets are handed out by pointer, so many checks compare
 * addresses to tell where a result came from. The text helpers turn rates into one string that a
 * table of cases can hold.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EmptyValues.h"
#include "FakeHub.h"
#include "IniText.h"
#include "StorageHub.h"
#include "TIniSettingCacheClientComm.h"

using DL::TCacheOfClientSettings;
using DL::TClientCommSettings;
using DL::TVolumeBasedCommission;

namespace
{
using TVbcSet = std::set<TVolumeBasedCommission>;

// A hub that keeps volume-based commission settings by owner.
class VbcHub : public FakeHub
{
public:
    // Returns a pointer into the members below, or null for an owner without settings. The name is
    // ignored for the global kind, and a kind other than global or client searches the templates.
    // Entries of a std::map stay in place when others are added, so a test can compare addresses
    // later.
    const TVbcSet* FindVolumeBasedCommissionSettings(DL::ESettingsType kind, const std::string& name) const override
    {
        if (kind == DL::estsGlobal)
        {
            return &global;
        }
        const auto& stores = kind == DL::estsClient ? clients : templates;
        const auto it = stores.find(name);
        return it == stores.end() ? nullptr : &it->second;
    }

    TVbcSet global;
    std::map<std::string, TVbcSet> clients;
    std::map<std::string, TVbcSet> templates;
};

// This operator and the next have to stand before mapText. Its << on a rate finds them by ordinary
// lookup from the template's definition; argument-dependent lookup would search DL and std, not
// this namespace.
std::ostream& operator<<(std::ostream& out, const DL::TCommFixedTrade& pair)
{
    return out << pair.trade << "/" << pair.fixed;
}

std::ostream& operator<<(std::ostream& out, const DL::TCommShareTrade& pair)
{
    return out << pair.trade << "/" << pair.oneSec;
}

// Prints a map as name{code=rate;}, for instance fixed{SHR=3;}, and an empty map as nothing, so
// that an expected string names only the maps that were filled.
template <class Map>
std::string mapText(const char* name, const Map& map)
{
    if (map.empty())
    {
        return std::string();
    }
    std::ostringstream text;
    text << name << "{";
    for (const auto& [code, rate] : map)
    {
        text << code << "=" << rate << ";";
    }
    text << "}";
    return text.str();
}

// The class rates, REPO terms and minimum quantities of a record, the
// empty ones left out.
std::string ratesText(const TClientCommSettings& record)
{
    const DL::TBoardComm& rates = record.m_boardComm;
    // Going through a std::map prints the terms in ascending order whatever their order in the
    // record; emplace would keep the first rate if a term came twice.
    std::map<int32_t, double> terms;
    for (const DL::TREPOScalePair& pair : record.m_repoBrokerByTerm)
    {
        terms.emplace(pair.term, pair.rate);
    }
    return mapText("fixed", rates.fixed) + mapText("trade", rates.trade) + mapText("tradeMax", rates.tradeMax) +
           mapText("oneSec", rates.oneSec) + mapText("tradeLot", rates.tradeLot) +
           mapText("tradeMax1Sec", rates.tradeMaxOneSec) + mapText("repo", terms) +
           mapText("minQty", record.m_minOrderQuantities);
}

std::string entriesText(const TVolumeBasedCommission& setting)
{
    std::ostringstream text;
    // Sides and types print as numbers: 0 for both sides, 1 for B, 2 for S; 0 for fixed, 1 for
    // trade max, 2 for trade min. A volume of 1000000 shows as 1e+06, the stream's default form.
    for (const DL::VolumeAndSideToTypeAndRate& entry : setting.GetAllSettings())
    {
        text << entry.volume << "/" << entry.side << "/" << entry.typeAndRate.commType << "/" << entry.typeAndRate.rate
             << "/" << entry.typeAndRate.value << ";";
    }
    return text.str();
}

struct Library
{
    explicit Library(const std::string& text) : reader(fromText(text)), cache(reader.get(), &hub) {}

    const TClientCommSettings& section(const std::string& name) { return *cache.ParseSettingsFromSection(name); }

    // The cache is given pointers to the hub and the reader, so both are declared before it: they
    // are built first and destroyed last.
    VbcHub hub;
    std::unique_ptr<TIniParser> reader;
    TCacheOfClientSettings cache;
};

struct KeyCase
{
    const char* lines;
    const char* rates;
    bool hasClassCommissions;
};

TEST(ClientCommSettings, KeysOfASection)
{
    // Type 2 adds no "DEFAULT" row, so only what the lines give shows.
    const KeyCase cases[] = {
        {"SHR_TRADE_MAX=0.1,50", "tradeMax{SHR=10/50;}", true},
        {"SHR_TRADE_MAX=0.1", "", false},
        {"SHR_TRADE_MAX=0.1,50,7", "", false},
        {"SHR_TRADE_MAX= 0.1 , 50 ", "tradeMax{SHR=10/50;}", true},
        {"X_TRADE_MAX_1SEC=1,2", "tradeMax1Sec{X=100/200;}", true},
        // Not two items: the suffix does not match and "_1SEC" takes the key.
        {"X_TRADE_MAX_1SEC=1", "oneSec{X_TRADE_MAX=100;}", true},
        {"shr_fixed=3", "fixed{SHR=3;}", true},
        {"SHR_TRADE=0.05", "trade{SHR=5;}", true},
        {"SHR_TRADELOT=2", "tradeLot{SHR=200;}", true},
        {"SHR_1SEC=0.3", "oneSec{SHR=30;}", true},
        {"SHR_FIXED=abc", "fixed{SHR=0;}", true},
        {"MINORDERQUANTITY_SHR=", "minQty{SHR=-1;}", false},
        {"MinOrderQuantity_shr=15", "minQty{SHR=15;}", false},
        {"REPOBROKER_07=0.02\nREPOBROKER_7=0.01", "repo{7=0.02;}", false},
        {"RepoBroker_30=0.1\nRepoBroker_1=0.2", "repo{1=0.2;30=0.1;}", false},
        {"TradeCommission=0.1\nTRADE_FIXED=4", "fixed{TRADE=4;}trade{DEFAULT=10;}", true},
        {"TradeLotCommission=1\n1SecCommission=0.5", "oneSec{DEFAULT=50;}tradeLot{DEFAULT=100;}", false},
        {"UnknownKey=5\nSHR_PERCENT=1", "", false},
    };
    // Percent rates come out times 100, the fixed part of a pair doesn't: 0.1,50 in SHR_TRADE_MAX
    // gives 10/50, while X_TRADE_MAX_1SEC holds two percents and 1,2 gives 100/200. REPOBROKER_07
    // and REPOBROKER_7 are the same term, so the first one's 0.02 stays.
    for (const KeyCase& c : cases)
    {
        Library library(std::string("[clC1]\nCommissionType=2\n") + c.lines + "\n");
        const TClientCommSettings& record = library.section("CLC1");
        EXPECT_EQ(ratesText(record), c.rates) << c.lines;
        // A class rate such as TRADE_FIXED=4 raises this flag. TradeLotCommission fills only a
        // DEFAULT row and leaves it down, as do minimum quantities and REPO terms.
        EXPECT_EQ(record.m_hasClassCommissions, c.hasClassCommissions) << c.lines;
        EXPECT_EQ(record.m_commissionType, 2) << c.lines;
    }
}

struct TypeCase
{
    const char* global;
    const char* lines;
    int32_t type;
    bool flag;
    const char* rates;
};

TEST(ClientCommSettings, TypeDefaultRowsAndFlag)
{
    // The types shown other than 2 make sure of a DEFAULT row in their own map. Type 4 pairs the
    // trade and broker commissions, so 0.1 and 5 give 10/5; type 7 pairs trade and one-second, so
    // 0.1 and 0.2 give 10/20. A DEFAULT_TRADE_MAX written in the section stays as it is. Without
    // CommissionType the type is 1, or 2 when UseCommissionScale=1.
    const TypeCase cases[] = {
        {"", "CommissionType=3", 3, true, "trade{DEFAULT=0;}"},
        {"", "CommissionType=5", 5, true, "oneSec{DEFAULT=0;}"},
        {"", "CommissionType=6\nTradeLotCommission=0.2", 6, true, "tradeLot{DEFAULT=20;}"},
        {"[Commission]\nBroker=0.7\n", "TPName=P1", 1, false, "fixed{DEFAULT=0.7;}"},
        {"", "TPName=P1", 1, false, "fixed{DEFAULT=0.5;}"},
        {"", "BrokerCommission=0.2", 1, true, "fixed{DEFAULT=0.2;}"},
        {"", "BrokerCommission=0", 1, false, "fixed{DEFAULT=0;}"},
        // The key sorts before DEFAULT_FIXED and the first value stays.
        {"", "DEFAULT_FIXED=0.9\nBrokerCommission=0.2", 1, true, "fixed{DEFAULT=0.2;}"},
        {"[Commission]\nBroker=0.7\n", "CommissionType=1", 1, true, "fixed{DEFAULT=0.7;}"},
        {"", "CommissionType=4\nTradeCommission=0.1\nBrokerCommission=5", 4, true,
         "fixed{DEFAULT=5;}trade{DEFAULT=10;}tradeMax{DEFAULT=10/5;}"},
        {"", "CommissionType=4\nDEFAULT_TRADE_MAX=1,2", 4, true, "tradeMax{DEFAULT=100/2;}"},
        {"", "CommissionType=7\nTradeCommission=0.1\n1SecCommission=0.2", 7, true,
         "trade{DEFAULT=10;}oneSec{DEFAULT=20;}tradeMax1Sec{DEFAULT=10/20;}"},
        {"", "CommissionType=7", 7, true, "tradeMax1Sec{DEFAULT=0/0;}"},
        {"[General]\nUseCommissionScale=1\n", "TPName=P1", 2, false, ""},
        {"[General]\nUseCommissionScale=1\n", "SHR_FIXED=1", 2, true, "fixed{SHR=1;}"},
        {"", "CommissionType=1\nRepoBroker=0.1", 1, false, "fixed{DEFAULT=0.5;}"},
        {"", "CommissionType=1\nRepoBroker=0.1\nSHR_FIXED=1", 1, true, "fixed{DEFAULT=0.5;SHR=1;}"},
        {"", "CommissionType=3\nREPOBROKER_7=0.1", 3, false, "trade{DEFAULT=0;}repo{7=0.1;}"},
    };
    for (const TypeCase& c : cases)
    {
        Library library(std::string(c.global) + "[clC1]\n" + c.lines + "\n");
        const TClientCommSettings& record = library.section("CLC1");
        EXPECT_EQ(record.m_commissionType, c.type) << c.lines;
        // A REPO rate without a class rate clears the flag: CommissionType=1 alone sets it,
        // RepoBroker=0.1 beside it clears it, and SHR_FIXED=1 added to both sets it again. A
        // broker commission of 0 with nothing else doesn't set it either.
        EXPECT_EQ(record.m_commissionFlag, c.flag) << c.lines;
        // Type 1 takes its DEFAULT fixed rate from BrokerCommission, else from Broker in
        // [Commission], else 0.5.
        EXPECT_EQ(ratesText(record), c.rates) << c.lines;
    }
}

TEST(ClientCommSettings, ValuesReadByName)
{
    Library library("[General]\nCommissionScaleJump=1\n"
                    "[clC1]\nTPName=Plan1\nBrokerCommission=0.3\nRepoBroker=0.4\nTradeCommission=0.05\n"
                    "1SecCommission=2\nTradeLotCommission=3\nIgnoreUserCommission=1\n"
                    "RoundScaleCommissionOnDayValue=1\nCommissionScaleJump=0\n"
                    "RepoPerDayCommission_Classes_R1_RateType_RepoFixed=0.5,\n"
                    "[clC2]\nCommissionScaleJump=1\n[clC3]\nCommissionScaleJump=5\n[clC4]\nCommissionScaleJump=\n");
    const TClientCommSettings& c1 = library.section("clc1");
    EXPECT_EQ(c1.m_tpName, "Plan1");
    EXPECT_DOUBLE_EQ(c1.m_brokerCommission, 0.3);
    EXPECT_DOUBLE_EQ(c1.m_repoBrokerCommission, 0.4);
    // The trade, one-second and lot commissions are stored times 100, so 0.05 becomes 5; the
    // broker and REPO ones above stay as written.
    EXPECT_DOUBLE_EQ(c1.m_tradeCommission, 5);
    EXPECT_DOUBLE_EQ(c1.m_oneSecCommission, 200);
    EXPECT_DOUBLE_EQ(c1.m_tradeLotCommission, 300);
    EXPECT_TRUE(c1.m_ignoreUserCommission);
    EXPECT_TRUE(c1.m_roundScaleCommissionOnDayValue);
    // The section's own 0 overrides the 1 in [General]. In clC3 below a 5 counts as off too and
    // doesn't fall back on the library's flag.
    EXPECT_FALSE(c1.m_commScaleJump);
    EXPECT_FALSE(c1.m_repoBrokerCommissionInherited);
    EXPECT_FALSE(c1.m_tpScaleSectionExists);
    DL::TRepoCommRates rates;
    ASSERT_EQ(c1.m_repoPerDayCommission.GetCommissionRates("R1", &rates), 1);
    EXPECT_DOUBLE_EQ(rates.m_first, 0.5);
    EXPECT_TRUE(library.section("CLC2").m_commScaleJump);
    EXPECT_FALSE(library.section("CLC3").m_commScaleJump);
    // Written without a value: the library's flag.
    EXPECT_TRUE(library.section("CLC4").m_commScaleJump);

    // A section that does not exist gives the defaults; asked again, the
    // same record whatever the case of the name.
    const TClientCommSettings& missing = library.section("CLNONE");
    // With no section the values are the library's: type 1, the built-in 0.5 because [Commission]
    // is absent, and the jump flag from [General].
    EXPECT_EQ(missing.m_commissionType, 1);
    EXPECT_FALSE(missing.m_commissionFlag);
    EXPECT_TRUE(missing.m_commScaleJump);
    EXPECT_EQ(ratesText(missing), "fixed{DEFAULT=0.5;}");
    EXPECT_EQ(&library.section("clNone"), &missing);
    EXPECT_EQ(library.cache.GetParsedSections().count("CLNONE"), 1u);
}

TEST(ClientCommSettings, GlobalRecord)
{
    Library plain("[General]\nRoundScaleCommissionOnDayValue=1\n"
                  "[Commission]\nBroker=0.25\nRepoBroker=0.1\nSHR_FIXED=1\nBrokerCommission=3\n"
                  "MinOrderQuantity_SHR=5\nREPOBROKER_3=0.3\nRepoScale_Classes_R1_RepoTerm_7_RateType_RepoFixed=2,\n");
    const TClientCommSettings* global = plain.cache.GetGlobalRecord();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->m_commissionType, 1);
    // Taken from Broker; the BrokerCommission=3 in the same section isn't used, though a client
    // section reads that key.
    EXPECT_DOUBLE_EQ(global->m_brokerCommission, 0.25);
    EXPECT_DOUBLE_EQ(global->m_repoBrokerCommission, 0.1);
    EXPECT_TRUE(global->m_roundScaleCommissionOnDayValue);
    EXPECT_FALSE(global->m_commScaleJump);
    EXPECT_FALSE(global->m_commissionFlag);
    EXPECT_TRUE(global->m_hasClassCommissions);
    // The named section keys other than the REPO terms are not read here.
    EXPECT_EQ(ratesText(*global), "fixed{SHR=1;}repo{3=0.3;}");
    DL::TRepoCommRates rates;
    EXPECT_EQ(global->m_repoScaleCommission.GetCommissionScaleRates("R1", 7, &rates), 1);
    EXPECT_EQ(global->m_volumeBasedCommission, &plain.hub.global);

    Library scale("[General]\nUseCommissionScale=1\nCommissionScaleJump=1\n[Commission]\nBroker=0.25\n");
    EXPECT_EQ(scale.cache.GetGlobalRecord()->m_commissionType, 2);
    EXPECT_DOUBLE_EQ(scale.cache.GetGlobalRecord()->m_brokerCommission, 0);
    EXPECT_TRUE(scale.cache.GetGlobalRecord()->m_commScaleJump);
    // Changes the global record that already exists, and also the default for sections parsed
    // afterwards, which CLANY shows as it has no section of its own.
    scale.cache.SetCommScaleJump(false);
    EXPECT_FALSE(scale.cache.GetGlobalRecord()->m_commScaleJump);
    EXPECT_FALSE(scale.section("CLANY").m_commScaleJump);

    Library empty("");
    EXPECT_EQ(empty.cache.GetGlobalRecord()->m_commissionType, 1);
    EXPECT_DOUBLE_EQ(empty.cache.GetGlobalRecord()->m_brokerCommission, 0.5);
}

TEST(ClientCommSettings, RecordThatAppliesToAClient)
{
    Library library("[Commission]\nBroker=0.1\n"
                    "[cl100_Client_Template]\nTemplateDescription=d\nIncludeClientsWithLeverage=2\nClients=L1\n"
                    "CommissionType=3\n"
                    "[clT2_Client_Template]\nClients=K1, K2\nCommissionType=5\n"
                    "[clC1]\nCommissionType=6\n[clK2]\nCommissionType=7\n"
                    "[clAB*]\nCommissionType=4\n[cl*]\nCommissionType=2\n");
    // Indexing creates an empty set for each owner, and its address is all the cases need. K2 and
    // XY get none, so the shared empty set is expected for them.
    library.hub.clients["C1"];
    library.hub.clients["AB*"];
    library.hub.templates["100"];
    library.hub.templates["T2"];
    struct Case
    {
        DL::TIniCacheItemID request;
        // Each section has its own CommissionType, so the type tells which one supplied the
        // record: 6 is C1, 7 is K2, 5 is T2, 3 the leverage template, 4 clAB*, 2 cl*, and 1 the
        // library's.
        int32_t type;
        const TVbcSet* setting;
    };
    const Case cases[] = {
        {DL::TIniCacheItemID("C1", -1.0), 6, &library.hub.clients["C1"]},
        // By leverage before the client's own section.
        {DL::TIniCacheItemID("C1", 2.0), 3, &library.hub.templates["100"]},
        {DL::TIniCacheItemID("L1", 2.001), 3, &library.hub.templates["100"]},
        // By template identifier: only that template, else the library's.
        {DL::TIniCacheItemID("C1", uint16_t{100}), 3, &library.hub.templates["100"]},
        {DL::TIniCacheItemID("C1", uint16_t{7}), 1, &library.hub.global},
        {DL::TIniCacheItemID("C1", uint16_t{0}), 1, &library.hub.global},
        // The client's own section before the template that lists it.
        {DL::TIniCacheItemID("K2", -1.0), 7, &DL::emptyVolumeBasedCommissionSettings},
        {DL::TIniCacheItemID("K1", -1.0), 5, &library.hub.templates["T2"]},
        // The longest client-code prefix.
        {DL::TIniCacheItemID("AB12", -1.0), 4, &library.hub.clients["AB*"]},
        {DL::TIniCacheItemID("XY", -1.0), 2, &DL::emptyVolumeBasedCommissionSettings},
    };
    // A leverage request needs no listing: C1 isn't among the template's Clients and still gets it
    // at 2.0, and 2.001 is close enough to 2. With -1.0 no template's leverage matches, so the
    // client code decides.
    for (const Case& c : cases)
    {
        const TClientCommSettings* record = library.cache.GetIniSetting(c.request);
        ASSERT_NE(record, nullptr) << c.request.ClientCode();
        EXPECT_EQ(record->m_commissionType, c.type) << c.request.ClientCode() << " " << c.request.Leverage();
        EXPECT_EQ(record->m_volumeBasedCommission, c.setting) << c.request.ClientCode();
    }
    // Kept under the request's key only for the client's own sections.
    const auto& kept = library.cache.GetCache();
    EXPECT_EQ(kept.count(DL::TIniCacheItemID("C1", -1.0).ItemID()), 1u);
    // Kept under AB12, the code asked for, though the section found is clAB*.
    EXPECT_EQ(kept.count(DL::TIniCacheItemID("AB12", -1.0).ItemID()), 1u);
    EXPECT_EQ(kept.count(DL::TIniCacheItemID("K1", -1.0).ItemID()), 0u);
    EXPECT_EQ(kept.count(DL::TIniCacheItemID("C1", 2.0).ItemID()), 0u);
    // A template's section is parsed once and shared.
    EXPECT_EQ(library.cache.GetIniSetting(DL::TIniCacheItemID("K1", -1.0)),
              library.cache.ParseSettingsFromSection("CLT2_CLIENT_TEMPLATE"));
    EXPECT_EQ(library.cache.GetIniSetting(DL::TIniCacheItemID("C1", uint16_t{100})),
              library.cache.GetIniSetting(DL::TIniCacheItemID("L1", 2.0)));
    EXPECT_EQ(library.cache.GetIniSetting(DL::TIniCacheItemID("C1", uint16_t{7})), library.cache.GetGlobalRecord());
}

TEST(ClientCommSettings, EffectiveVolumeBasedCommission)
{
    Library library("");
    library.hub.clients["C1"];
    library.hub.templates["T1"];
    DL::TCacheOfClientSettings& cache = library.cache;
    EXPECT_EQ(cache.GetEffectiveVolumeBasedCommission(DL::estsGlobal, ""), &library.hub.global);
    EXPECT_EQ(cache.GetEffectiveVolumeBasedCommission(DL::estsClient, "C1"), &library.hub.clients["C1"]);
    EXPECT_EQ(cache.GetEffectiveVolumeBasedCommission(DL::estsTemplate, "T1"), &library.hub.templates["T1"]);
    const TVbcSet* empty = &DL::emptyVolumeBasedCommissionSettings;
    // T1 exists only among the templates, so asked for as a client it has no settings. The cache
    // answers with the shared empty set where the hub gives null.
    EXPECT_EQ(cache.GetEffectiveVolumeBasedCommission(DL::estsClient, "T1"), empty);
    EXPECT_EQ(cache.GetEffectiveVolumeBasedCommission(DL::estsClient, ""), empty);
    EXPECT_EQ(cache.GetEffectiveVolumeBasedCommission(DL::estsTemplate, ""), empty);
    EXPECT_EQ(cache.GetEffectiveVolumeBasedCommission(static_cast<DL::ESettingsType>(3), "C1"), empty);

    auto reader = fromText("");
    TCacheOfClientSettings withoutHub(reader.get(), nullptr);
    EXPECT_EQ(withoutHub.GetEffectiveVolumeBasedCommission(DL::estsGlobal, ""), empty);
}

TEST(ClientCommSettings, VolumeBasedCommissionEntries)
{
    struct Case
    {
        const char* key;
        const char* value;
        const char* entries;
    };
    const Case cases[] = {
        {"1000000_SIDE_B_TYPE_FIXED", "0.1,5", "1e+06/1/0/0.1/5;"},
        {"1000", "0.2", "1000/0/0/0.2/0;"},
        {"500_side_s_type_trade_max", "1,2", "500/2/1/1/2;"},
        {"500_TYPE_TRADE_MIN", "1", "500/0/2/1/0;"},
        {"_TYPE_FIXED", "3", "0/0/0/3/0;"},
        {"10_SIDE_S", "1", "10/2/0/1/0;"},
        {"0_SIDE_X_TYPE_FIXED", "1", ""},
        {"0_SIDE_BS_TYPE_FIXED", "1", ""},
        {"0_TYPE_PERCENT", "1", ""},
        // The side mark comes after the type mark: no side, and the type
        // runs to the end.
        {"10_TYPE_FIXED_SIDE_B", "1", ""},
        {"10_TYPE_TRADE_MAX_SIDE_", "1", ""},
        {"-5", "1", ""},
        {"5", "-1", ""},
        {"5", "1,-2", ""},
        {"nan", "1", ""},
        {"inf", "1", ""},
        {"5", "nan", ""},
        {"Classes", "1", ""},
    };
    // A key is a volume, then an optional side and type: 500_side_s_type_trade_max reads as
    // 500/2/1, in either letter case. A missing part counts as 0, so _TYPE_FIXED has volume 0, and
    // a single value leaves the second at 0. Unknown marks, negative numbers, nan and an infinite
    // volume drop the entry.
    for (const Case& c : cases)
    {
        TVolumeBasedCommission setting({"A"});
        DL::TSettingsSection section{{c.key, c.value}};
        TCacheOfClientSettings::ParseSectionVolumeBasedCommission(section, &setting);
        EXPECT_EQ(entriesText(setting), c.entries) << c.key << "=" << c.value;
        EXPECT_EQ(setting.GetClasses(), std::set<std::string>{"A"}) << c.key;
    }

    // A side already given for a volume keeps its first entry.
    TVolumeBasedCommission setting({"A"});
    const DL::TSettingsSection section{{"100_SIDE_B", "1"}, {"100_SIDE_B_TYPE_TRADE_MAX", "2,3"}, {"100", "4"}};
    // A rate for both sides doesn't clash with one for B: side 0 and side 1 are kept apart, while
    // the TRADE_MAX key repeats volume 100 with side B and is dropped.
    TCacheOfClientSettings::ParseSectionVolumeBasedCommission(section, &setting);
    EXPECT_EQ(entriesText(setting), "100/0/0/4/0;100/1/0/1/0;");
    TCacheOfClientSettings::ParseSectionVolumeBasedCommission(section, nullptr);
}

TEST(ClientCommSettings, StorageHubKeepsTheSettingsByOwner)
{
    // The section name gives the owner: no prefix is the library, clC1_ the client C1, and clT1_
    // with the _Template ending the template T1.
    DL::TStorageHub hub(std::string("[General]\n"
                                    "[VolumeBasedCommission_A]\nClasses=A\n100=1\n"
                                    "[clC1_VolumeBasedCommission_B]\nClasses=B\n100=2\n"
                                    "[clT1_VolumeBasedCommission_C_Template]\nClasses=C\n100=3\n"));
    const DL::IHubServices& services = hub;
    const TVbcSet* global = services.FindVolumeBasedCommissionSettings(DL::estsGlobal, "");
    ASSERT_NE(global, nullptr);
    ASSERT_EQ(global->size(), 1u);
    // The hub reads its sections with the cache's entry rules: a key that
    // is only a volume is both sides at a fixed rate.
    EXPECT_EQ(entriesText(*global->begin()), "100/0/0/1/0;");
    const TVbcSet* client = services.FindVolumeBasedCommissionSettings(DL::estsClient, "C1");
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->begin()->GetFirstClass(), "B");
    const TVbcSet* templ = services.FindVolumeBasedCommissionSettings(DL::estsTemplate, "T1");
    ASSERT_NE(templ, nullptr);
    EXPECT_EQ(templ->begin()->GetFirstClass(), "C");
    // Clients and templates are kept apart, so a name known as one isn't found as the other, and
    // the hub answers null.
    EXPECT_EQ(services.FindVolumeBasedCommissionSettings(DL::estsClient, "T1"), nullptr);
    EXPECT_EQ(services.FindVolumeBasedCommissionSettings(DL::estsTemplate, "C1"), nullptr);
    EXPECT_EQ(services.FindVolumeBasedCommissionSettings(static_cast<DL::ESettingsType>(5), "C1"), nullptr);
}

TEST(ClientCommSettings, GroupWithRateInEveryMap)
{
    TClientCommSettings record;
    // Each group has a rate in just one of the pair maps, so a lookup that skipped either map
    // would miss it.
    record.m_boardComm.tradeMax["G1"] = {1, 2};
    record.m_boardComm.tradeMaxOneSec["G2"] = {1, 2};
    EXPECT_STREQ(record.m_boardComm.GetGroupWithRate("G1"), "G1");
    EXPECT_STREQ(record.m_boardComm.GetGroupWithRate("G2"), "G2");
    EXPECT_EQ(record.m_boardComm.GetGroupWithRate("G3"), nullptr);
}
} // namespace
