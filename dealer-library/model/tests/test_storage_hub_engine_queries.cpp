// The hub's answers to the engine on the margin bodies of a client context,
// over a real library text: the MD+ rate falling back from the limit kind
// to the base body and to the General value, the MD+ flags and netting
// type, the main margin classes of a template against the firm's, board
// tags, the leverage of a client template and the cache upkeep calls.
#include <gtest/gtest.h>

#include <string>

#include "BoardTariffs.h"
#include "StorageHub.h"
#include "TIniSettingCacheMargin.h"

namespace
{
using DL::TClientSettingsData;
using DL::TStorageHub;

const char kLibrary[] = "[General]\n"
                        "LimitKinds=0,1,2\n"
                        "MDPlusMinMarginCalcRate=0.3\n"
                        "MDPlusDefaultNettingType=1\n"
                        "MainMarginClasses=TQBR,EQBR\n"
                        "AddMainMarginClasses=SPBX,TQBR\n"
                        "[clM1_Margin_Template]\n"
                        "Clients=C1\n"
                        "LimitKinds=0,1,2\n"
                        "MDPlusMinMarginCalcRate=0.4\n"
                        "MDPlusDiffCurrAssetsInSets=1\n"
                        "MainMarginClasses=TQOB,TQCB\n"
                        "RstrDerivatives=1\n"
                        "CheckForAllLimitKinds=1\n"
                        "IncludeClientsWithLeverage=3\n"
                        "TQBR_ASSET=SBER\n"
                        "BONDS_TAG=TQOB,TQCB\n"
                        "[clM1_Margin_Template_LimitKind_1]\n"
                        "Clients=C1\n"
                        "MDPlusMinMarginCalcRate=0.2\n"
                        "[clM1_Margin_Template_LimitKind_2]\n"
                        "Clients=C1\n"
                        "MDPlusMinMarginCalcRate=-1\n"
                        "[clM2_Margin_Template]\n"
                        "Clients=C2\n"
                        "MDPlusMinMarginCalcRate=-1\n"
                        "RstrDerivatives=0\n"
                        "[ChangeFutClientCodes_F1]\n"
                        "C1=A1\n"
                        "[AddMarketMarginalZadolg]\n"
                        "TQBR=T1,5,X,extra\n"
                        "[TranoutTag]\n"
                        "MONEY=TQBR,USD\n"
                        "[ADDCOMMONSECTRDACC]\n"
                        "SBERP,ACC1=SBER\n"
                        "GAZP,ACC2=GAZ\n";

TClientSettingsData Context(TStorageHub& hub, const char* client, int limitKind = 0)
{
    return hub.GetClientSettingsData(client, -1, std::nullopt, limitKind);
}

TEST(StorageHubEngineQueries, MinMarginRateFallsBackFromTheLimitKindToTheBaseBodyAndTheGeneralValue)
{
    TStorageHub hub(std::string{kLibrary});
    struct Case
    {
        const char* client;
        int limitKind;
        double rate;
    };
    const Case cases[] = {
        {"C1", 0, 0.4}, // the base body's own rate
        {"C1", 1, 0.2}, // the limit kind's own rate
        {"C1", 2, 0.3}, // -1 in a limit kind's section reads as the General value
        {"C1", 7, 0.4}, // no body of that kind: the base body's
        {"C2", 0, 0.3}, // -1 in the base body: the General value
        {"C2", 1, 0.3},
    };
    for (const Case& c : cases)
    {
        TClientSettingsData context = Context(hub, c.client);
        EXPECT_DOUBLE_EQ(hub.GetEffectiveMDPlusMinMarginCalcRate(context, c.limitKind), c.rate)
            << c.client << " limit kind " << c.limitKind;
    }
}

TEST(StorageHubEngineQueries, AnUnsetLimitKindRateFallsBackToTheBaseBody)
{
    TStorageHub hub(std::string{kLibrary});
    TClientSettingsData context = Context(hub, "C1");
    DL::TClientMarginRestrictions* record = hub.GetPClientMarginRestrictions(context);
    ASSERT_NE(record, nullptr);
    const auto kind1 = record->find(1);
    const auto base = record->find(0);
    ASSERT_TRUE(kind1 != record->end() && base != record->end() && kind1 != base);
    // A body that holds -1 does not set the rate: the base body's counts,
    // and with the base body unset too, the General value.
    kind1->second.m_mdPlusMinMarginCalcRate = -1;
    EXPECT_DOUBLE_EQ(hub.GetEffectiveMDPlusMinMarginCalcRate(context, 1), 0.4);
    base->second.m_mdPlusMinMarginCalcRate = -1;
    EXPECT_DOUBLE_EQ(hub.GetEffectiveMDPlusMinMarginCalcRate(context, 1), 0.3);
}

TEST(StorageHubEngineQueries, MdPlusFlagsAndNettingTypeComeFromTheBaseBody)
{
    TStorageHub hub(std::string{kLibrary});
    TClientSettingsData inTemplate = Context(hub, "C1", 1);
    TClientSettingsData other = Context(hub, "C2");
    EXPECT_TRUE(hub.IsMDPlusDiffCurrAssetsInSets(inTemplate));
    EXPECT_FALSE(hub.IsMDPlusDiffCurrAssetsInSets(other));
    // The General "1" reads as type 2; a base body without its own type
    // gives the General one.
    EXPECT_EQ(hub.GetMDPlusDefaultNettingType(other), 2);
    EXPECT_EQ(hub.GetMDPlusDefaultNettingType(other), hub.GetMDPlusDefaultNettingType());
}

TEST(StorageHubEngineQueries, BodyFlagsOfTheContext)
{
    TStorageHub hub(std::string{kLibrary});
    TClientSettingsData c1 = Context(hub, "C1");
    TClientSettingsData c2 = Context(hub, "C2");
    EXPECT_TRUE(hub.IsRstrDerivatives(c1));
    EXPECT_TRUE(hub.CheckForAllLimitKinds(c1));
    EXPECT_TRUE(hub.IsAnySecurityAsseted(c1));
    EXPECT_FALSE(hub.IsRstrDerivatives(c2));
    EXPECT_FALSE(hub.CheckForAllLimitKinds(c2));
    EXPECT_FALSE(hub.IsAnySecurityAsseted(c2));
}

TEST(StorageHubEngineQueries, MainMarginClassesOfATemplateOrOfTheFirm)
{
    TStorageHub hub(std::string{kLibrary});
    TClientSettingsData c1 = Context(hub, "C1");
    TClientSettingsData c2 = Context(hub, "C2");
    unsigned long count = 0;

    EXPECT_TRUE(hub.IsMainMarginClassesSetInTemplate(c1));
    EXPECT_EQ(hub.MainMarginClasses(c1, count), "TQOB,TQCB");
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(hub.GetMainWithAddMainMarginClasses(c1, count), "TQOB|TQCB");
    EXPECT_EQ(count, 2u);

    // The firm's main and additional classes, a repeated one once.
    EXPECT_FALSE(hub.IsMainMarginClassesSetInTemplate(c2));
    EXPECT_EQ(hub.MainMarginClasses(c2, count), "TQBR,EQBR");
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(hub.GetMainWithAddMainMarginClasses(c2, count), "TQBR|EQBR|SPBX|");
    EXPECT_EQ(count, 3u);
}

TEST(StorageHubEngineQueries, MainMarginClassesWithoutAnyTemplateSettingThemAreTheFirms)
{
    TStorageHub hub(std::string{"[General]\nMainMarginClasses=TQBR\n[clM1_Margin_Template]\nClients=C1\n"});
    TClientSettingsData c1 = Context(hub, "C1");
    unsigned long count = 0;
    EXPECT_FALSE(hub.IsMainMarginClassesSetInTemplate(c1));
    EXPECT_EQ(hub.MainMarginClasses(c1, count), "TQBR");
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(hub.GetMainWithAddMainMarginClasses(c1, count), "TQBR|");
}

TEST(StorageHubEngineQueries, BoardTagsOfTheContextOrOfTheGlobalBody)
{
    TStorageHub hub(std::string{kLibrary});
    TClientSettingsData c1 = Context(hub, "C1");
    const DL::TNamedCodeSets* tags = hub.GetBoardTag(&c1);
    ASSERT_NE(tags, nullptr);
    ASSERT_EQ(tags->count("BONDS"), 1u);
    EXPECT_EQ(tags->at("BONDS"), (std::set<std::string>{"TQCB", "TQOB"}));
    const DL::TNamedCodeSets* global = hub.GetBoardTag(nullptr);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->count("BONDS"), 0u);
}

TEST(StorageHubEngineQueries, ClientTemplateLeverage)
{
    TStorageHub hub(std::string{kLibrary});
    EXPECT_DOUBLE_EQ(hub.GetClientTemplateLeverage("C1", 0, 1.5), 1.5);
    EXPECT_DOUBLE_EQ(hub.GetClientTemplateLeverage("C1", 0, -1), 3);
    // A kind without a body of its own: the base body's.
    EXPECT_DOUBLE_EQ(hub.GetClientTemplateLeverage("C1", 9, -1), 3);
    EXPECT_DOUBLE_EQ(hub.GetClientTemplateLeverage(nullptr, 0, -1), hub.GetClientTemplateLeverage("", 0, -1));
}

TEST(StorageHubEngineQueries, FirmWideLists)
{
    TStorageHub hub(std::string{kLibrary});
    EXPECT_TRUE(hub.IsEDPSectionsExists());
    EXPECT_TRUE(hub.IsBoardInRepoLengthDiscountClasses("GCNM"));
    EXPECT_FALSE(hub.IsBoardInRepoLengthDiscountClasses("gcnm"));
    EXPECT_FALSE(hub.IsBoardInRepoLengthDiscountClasses(nullptr));

    TStorageHub plain(std::string{"[General]\nLimitKinds=0\n"});
    EXPECT_FALSE(plain.IsEDPSectionsExists());
}

TEST(StorageHubEngineQueries, ResettingTheSecurityParamsCacheDropsWhatWasCached)
{
    TStorageHub hub(std::string{kLibrary});
    TClientSettingsData c1 = Context(hub, "C1");
    DL::TSecurityMarginParams params{};
    DL::TSecurityMarginParams read{};
    // The first question validates the cache; what is added then is found.
    EXPECT_FALSE(hub.GetCachedSecurityParams(c1, "SBER", "TQBR", read));
    hub.AddSecurityParamsInCache(c1, "SBER", "TQBR", params);
    EXPECT_TRUE(hub.GetCachedSecurityParams(c1, "SBER", "TQBR", read));

    hub.ResetValidStatusOfSecurityParamsCache();
    EXPECT_FALSE(hub.GetCachedSecurityParams(c1, "SBER", "TQBR", read));
    hub.AddSecurityParamsInCache(c1, "SBER", "TQBR", params);
    EXPECT_TRUE(hub.GetCachedSecurityParams(c1, "SBER", "TQBR", read));

    // A second reset after a question invalidates again.
    hub.ResetValidStatusOfSecurityParamsCache();
    EXPECT_FALSE(hub.GetCachedSecurityParams(c1, "SBER", "TQBR", read));
}

TEST(StorageHubEngineQueries, ClearingTheMainMarginClassIdsBuildsThemAnew)
{
    TStorageHub hub(std::string{kLibrary});
    TClientSettingsData c2 = Context(hub, "C2");
    int count = 0;
    const std::unordered_map<std::string, int> first{{"TQBR", 1}, {"EQBR", 2}, {"SPBX", 3}};
    const std::vector<int> before = hub.GetMainMarginClassesIDs(c2, first, count);
    const std::unordered_map<std::string, int> second{{"TQBR", 11}, {"EQBR", 12}, {"SPBX", 13}};
    // Without clearing, the identifiers built first stay.
    EXPECT_EQ(hub.GetMainMarginClassesIDs(c2, second, count), before);
    hub.ClearMainMarginInClassIDsCache();
    const std::vector<int> after = hub.GetMainMarginClassesIDs(c2, second, count);
    EXPECT_NE(after, before);
    EXPECT_FALSE(after.empty());
}
TEST(StorageHubEngineQueries, ZadolgBoardIsAnItemOfTheList)
{
    struct Case
    {
        const char* code;
        const char* list;
        bool matched;
    };
    const Case cases[] = {
        {"TQBR", "  TQBR,SMAL  ", true}, // blanks around the list are trimmed
        {"SMAL", "TQBR, SMAL", false},   // a blank inside the list is part of the item
        {"SMAL", "TQBR,SMAL", true},     {"TQB", "TQBR", false},   {"TQBR", "", false},
        {"TQBR", "   ", false},          {"TQBR", nullptr, false}, {nullptr, "TQBR", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TStorageHub::IsZadolgBoardMatched(c.code, c.list), c.matched)
            << (c.code == nullptr ? "(null)" : c.code) << " in " << (c.list == nullptr ? "(null)" : c.list);
}

TEST(StorageHubEngineQueries, MarketMarginalZadolgAndTranoutTags)
{
    TStorageHub hub(std::string{kLibrary});
    const DL::TAddMarketMarginalZadolg* entry = hub.GetAddMarketMarginalZadolg("TQBR");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->items[0], "T1");
    EXPECT_EQ(entry->items[2], "X");
    EXPECT_EQ(hub.GetAddMarketMarginalZadolg("tqbr"), nullptr);
    EXPECT_EQ(hub.GetAddMarketMarginalZadolg(nullptr), nullptr);

    const std::vector<DL::TTranoutTag>* tags = hub.GetTranoutTag();
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(tags, &hub.GetTranoutTags());
    EXPECT_EQ(tags->size(), 1u);
}
TEST(StorageHubEngineQueries, CommonMainSecurityOfAMember)
{
    TStorageHub hub(std::string{kLibrary});
    struct Case
    {
        const char* security;
        const char* account;
        const char* common;
    };
    const Case cases[] = {
        {"SBERP", "ACC1", "SBER"},  {"SBERP", nullptr, "SBER"}, {"GAZP", "ACC2", "GAZ"},
        {"SBERP", "ACC2", nullptr}, {"sberp", "ACC1", nullptr}, {nullptr, "ACC1", nullptr},
    };
    for (const Case& c : cases)
    {
        const char* common = hub.GetAddCommonMainSec(c.security, c.account);
        EXPECT_EQ(common == nullptr ? std::string("(null)") : std::string(common),
                  c.common == nullptr ? std::string("(null)") : std::string(c.common))
            << (c.security == nullptr ? "(null)" : c.security);
    }
    TStorageHub plain(std::string{"[General]\nLimitKinds=0\n"});
    EXPECT_EQ(plain.GetAddCommonMainSec("SBERP", nullptr), nullptr);
}

TEST(StorageHubEngineQueries, BoardTariffOfAnUnknownBoard)
{
    TStorageHub hub(std::string{kLibrary});
    const std::size_t size = hub.BoardTariffs().Size();
    DL::ABoardTariff* fallbackless = hub.BoardTariff("NOSUCHBOARD", nullptr);
    ASSERT_NE(fallbackless, nullptr);
    // Without a fallback the default tariff, and nothing is stored.
    EXPECT_EQ(hub.BoardTariff("NOSUCHBOARD", nullptr), fallbackless);
    EXPECT_EQ(hub.BoardTariff("DEFAULT", nullptr), fallbackless);
    EXPECT_EQ(hub.BoardTariffs().Size(), size);
    // With one, a clone the table keeps under the board.
    DL::ABoardTariff* cloned = hub.BoardTariff("NEWBOARD", "TQBR");
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, hub.BoardTariff("TQBR", nullptr));
    EXPECT_EQ(hub.BoardTariff("NEWBOARD", nullptr), cloned);
    EXPECT_EQ(hub.BoardTariffs().Size(), size + 1);
}
TEST(StorageHubEngineQueries, GroupsOfAnInstrument)
{
    TStorageHub hub(std::string{"[ComplexInstruments]\n"
                                "C1_CLASSES_TQBR=<ALL>\n"
                                "C2_CLASSES_<ALL>=SBER\n"
                                "[GroupsOfInstrumentsAndClasses]\n"
                                "G1_CLASSES_TQBR=SBER\n"
                                "G0_CLASSES_<ALL>=<ALL>\n"});
    EXPECT_STREQ(hub.GetInstrumentComplexity("TQBR", "GAZP"), "C1");
    EXPECT_STREQ(hub.GetInstrumentComplexity("EQBR", "SBER"), "C2");
    EXPECT_STREQ(hub.GetInstrumentComplexity("EQBR", "GAZP"), "");
    EXPECT_STREQ(hub.GetInstrumentComplexity(nullptr, nullptr), hub.GetInstrumentComplexity("", ""));

    EXPECT_EQ(hub.GetGroupOfInstrumentsAndClasses("TQBR", "SBER"), "G1,G0,TQBR");
    EXPECT_EQ(hub.GetGroupOfInstrumentsAndClasses("EQBR", "GAZP"), "G0,EQBR");
    EXPECT_EQ(hub.GetListOfInstrumentsAndClasses("TQBR", "SBER"), hub.GetGroupOfInstrumentsAndClasses("TQBR", "SBER"));
    EXPECT_EQ(hub.GetGroupOfInstrumentsAndClasses(nullptr, nullptr), hub.GetGroupOfInstrumentsAndClasses("", ""));
}
TEST(StorageHubEngineQueries, PersonalFloodControlSettingsLeaveOutTheCommonKey)
{
    TStorageHub hub(std::string{"[PreTrade_7]\n"
                                "FLOODCONTROL,C1,1,2,3=1\n"
                                "FLOODCONTROL,*,4,5,6=1\n"
                                "[PreTrade_8]\n"
                                "FLOODCONTROL,*,4,5,6=1\n"});
    std::vector<std::pair<std::string, DL::TFloodControlSettings>> list{{"stale", {}}};
    ASSERT_TRUE(hub.GetFloodControlPersonalClientDataList(7, list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].first, "C1");
    EXPECT_EQ(list[0].second.values[1], 2);
    // Only the common key, or no section: false and an empty list.
    EXPECT_FALSE(hub.GetFloodControlPersonalClientDataList(8, list));
    EXPECT_TRUE(list.empty());
    list.emplace_back("stale", DL::TFloodControlSettings{});
    EXPECT_FALSE(hub.GetFloodControlPersonalClientDataList(9, list));
    EXPECT_TRUE(list.empty());

    const auto& clients = hub.GetPreTradeClientsList();
    EXPECT_EQ(&clients, &hub.GetPreTradeClients());
    EXPECT_EQ(clients.count("C1"), 1u);
}
TEST(StorageHubEngineQueries, AlertPercentOfAClass)
{
    TStorageHub hub(std::string{"[RestOrdVolumeByAvgTurnover]\n"
                                "TQBR=5,3,TQBR\n"
                                "EQBR=5\n"
                                "TQTF_INSTR_SBER=10,2,\n"});
    EXPECT_TRUE(hub.IsAlertPercentSet("TQBR"));
    EXPECT_TRUE(hub.IsAlertPercentSet("TQTF"));
    EXPECT_FALSE(hub.IsAlertPercentSet("EQBR"));
    EXPECT_FALSE(hub.IsAlertPercentSet("SPBX"));
    EXPECT_FALSE(hub.IsAlertPercentSet(""));
    TStorageHub plain(std::string{"[General]\nLimitKinds=0\n"});
    EXPECT_FALSE(plain.IsAlertPercentSet("TQBR"));
}
} // namespace
