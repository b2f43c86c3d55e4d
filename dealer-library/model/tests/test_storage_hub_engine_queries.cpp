// The hub's answers to the engine on the margin bodies of a client context,
// over a real library text: the MD+ rate falling back from the limit kind
// to the base body and to the General value, the MD+ flags and netting
// type, the main margin classes of a template against the firm's, board
// tags, the leverage of a client template and the cache upkeep calls.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "BoardTariffs.h"
#include "HubSaved.h"
#include "StorageHub.h"
#include "TIniSettingCache.h"
#include "TIniSettingCacheMargin.h"

namespace
{
using DL::TClientSettingsData;
using DL::TStorageHub;

// Client C1 belongs to template M1, which has a base body and bodies for limit kinds 1 and 2; C2
// belongs to M2, which sets almost nothing and so shows the firm's values. The numbers differ on
// purpose by level: 0.3 in General, 0.4 in the base body, 0.2 for kind 1. Changing one breaks the
// expectations that tell the levels apart.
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

// Builds the client context that most hub queries take. The limit kind defaults to 0, the base
// body; tests that pass a kind to the query itself can leave it out here.
TClientSettingsData Context(TStorageHub& hub, const char* client, int limitKind = 0)
{
    return hub.GetClientSettingsData(client, -1, std::nullopt, limitKind);
}

// The context is built for kind 0 in each row, and the kind under test goes to the getter. The
// fallback is therefore the getter's work and not a result of how the context was made.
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

// Covers a state the library text does not produce, since a -1 in a limit kind's section is
// already read as the General value, 0.3. The body is therefore changed in memory after loading.
TEST(StorageHubEngineQueries, AnUnsetLimitKindRateFallsBackToTheBaseBody)
{
    TStorageHub hub(std::string{kLibrary});
    TClientSettingsData context = Context(hub, "C1");
    // The pointer leads to the bodies the hub itself reads, so the writes below change the answers
    // of the next calls on the same context.
    DL::TClientMarginRestrictions* record = hub.GetPClientMarginRestrictions(context);
    ASSERT_NE(record, nullptr);
    const auto kind1 = record->find(1);
    const auto base = record->find(0);
    // Both bodies must exist and be different entries before they are written to: dereferencing
    // end() is undefined, and one shared entry would make the two steps below the same step.
    ASSERT_TRUE(kind1 != record->end() && base != record->end() && kind1 != base);
    // A body that holds -1 does not set the rate: the base body's counts,
    // and with the base body unset too, the General value.
    kind1->second.m_mdPlusMinMarginCalcRate = -1;
    // Kind 1 held 0.2 and now holds -1, so the base body's 0.4 is the answer. After the next write
    // the base body is unset too, and the result drops to General's 0.3.
    EXPECT_DOUBLE_EQ(hub.GetEffectiveMDPlusMinMarginCalcRate(context, 1), 0.4);
    base->second.m_mdPlusMinMarginCalcRate = -1;
    EXPECT_DOUBLE_EQ(hub.GetEffectiveMDPlusMinMarginCalcRate(context, 1), 0.3);
}

TEST(StorageHubEngineQueries, MdPlusFlagsAndNettingTypeComeFromTheBaseBody)
{
    TStorageHub hub(std::string{kLibrary});
    // The context is made for kind 1, whose section has no MDPlusDiffCurrAssetsInSets line. The
    // flag still reads true, because the base body of M1 sets it to 1.
    TClientSettingsData inTemplate = Context(hub, "C1", 1);
    TClientSettingsData other = Context(hub, "C2");
    EXPECT_TRUE(hub.IsMDPlusDiffCurrAssetsInSets(inTemplate));
    EXPECT_FALSE(hub.IsMDPlusDiffCurrAssetsInSets(other));
    // The General "1" reads as type 2; a base body without its own type
    // gives the General one.
    EXPECT_EQ(hub.GetMDPlusDefaultNettingType(other), 2);
    // The overload without a context gives the firm's type. M2 names no netting type, so both
    // calls have to agree.
    EXPECT_EQ(hub.GetMDPlusDefaultNettingType(other), hub.GetMDPlusDefaultNettingType());
}

// C1's template sets both flags to 1 and has a TQBR_ASSET line, which makes the asset question
// true. C2's template writes RstrDerivatives=0 and leaves the other two out, so an explicit zero
// and an absent line both read as false.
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

// The two list getters differ in form: one returns the comma-separated text as configured, the
// other joins with a bar. For the firm's lists the joined form ends in a bar, for a template's it
// does not, so callers that split it must accept both.
TEST(StorageHubEngineQueries, MainMarginClassesOfATemplateOrOfTheFirm)
{
    TStorageHub hub(std::string{kLibrary});
    TClientSettingsData c1 = Context(hub, "C1");
    TClientSettingsData c2 = Context(hub, "C2");
    unsigned long count = 0;

    EXPECT_TRUE(hub.IsMainMarginClassesSetInTemplate(c1));
    // The count comes back through the reference argument and is overwritten by each call that is
    // checked here.
    EXPECT_EQ(hub.MainMarginClasses(c1, count), "TQOB,TQCB");
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(hub.GetMainWithAddMainMarginClasses(c1, count), "TQOB|TQCB");
    EXPECT_EQ(count, 2u);

    // The firm's main and additional classes, a repeated one once.
    EXPECT_FALSE(hub.IsMainMarginClassesSetInTemplate(c2));
    EXPECT_EQ(hub.MainMarginClasses(c2, count), "TQBR,EQBR");
    // The count is 3 although the returned text names two classes: it also covers the additional
    // ones. TQBR and EQBR plus SPBX make three, and the TQBR repeated in AddMainMarginClasses is
    // not counted again.
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(hub.GetMainWithAddMainMarginClasses(c2, count), "TQBR|EQBR|SPBX|");
    EXPECT_EQ(count, 3u);
}

// Here the template exists and lists C1 but has no MainMarginClasses line, so belonging to a
// template is not enough to replace the firm's classes. The single class still gets its closing
// bar in the joined form.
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

// The key BONDS_TAG is stored under BONDS, without the suffix, and its classes form a sorted set,
// so the order in the text does not matter. A null context asks for the global body, which does
// not see the template's tag.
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

// The third argument decides the source: 1.5 is returned as given, while -1 lets the template's
// IncludeClientsWithLeverage=3 answer. A null client code is treated like an empty one.
TEST(StorageHubEngineQueries, ClientTemplateLeverage)
{
    TStorageHub hub(std::string{kLibrary});
    EXPECT_DOUBLE_EQ(hub.GetClientTemplateLeverage("C1", 0, 1.5), 1.5);
    EXPECT_DOUBLE_EQ(hub.GetClientTemplateLeverage("C1", 0, -1), 3);
    // A kind without a body of its own: the base body's.
    EXPECT_DOUBLE_EQ(hub.GetClientTemplateLeverage("C1", 9, -1), 3);
    EXPECT_DOUBLE_EQ(hub.GetClientTemplateLeverage(nullptr, 0, -1), hub.GetClientTemplateLeverage("", 0, -1));
}

// GCNM does not occur in the library text, so its membership does not come from there. The
// comparison respects case, and a null board is simply not in the list. The second hub, with
// General alone, shows the negative answer for the EDP sections.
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

// The order of calls matters: a lookup has to come before an add, because the first lookup after a
// reset is the one that makes the cache valid. The params are left at their defaults, since only
// hit or miss is checked.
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

    // A reset makes the entry added above unreachable. The miss on the next line also makes the
    // cache valid again, so the entry added after it is found.
    hub.ResetValidStatusOfSecurityParamsCache();
    EXPECT_FALSE(hub.GetCachedSecurityParams(c1, "SBER", "TQBR", read));
    hub.AddSecurityParamsInCache(c1, "SBER", "TQBR", params);
    EXPECT_TRUE(hub.GetCachedSecurityParams(c1, "SBER", "TQBR", read));

    // A second reset after a question invalidates again.
    hub.ResetValidStatusOfSecurityParamsCache();
    EXPECT_FALSE(hub.GetCachedSecurityParams(c1, "SBER", "TQBR", read));
}

// The identifiers are built from the map passed on the first call and then kept, so a caller whose
// class numbering changes has to clear the cache before asking again.
TEST(StorageHubEngineQueries, ClearingTheMainMarginClassIdsBuildsThemAnew)
{
    TStorageHub hub(std::string{kLibrary});
    TClientSettingsData c2 = Context(hub, "C2");
    int count = 0;
    const std::unordered_map<std::string, int> first{{"TQBR", 1}, {"EQBR", 2}, {"SPBX", 3}};
    const std::vector<int> before = hub.GetMainMarginClassesIDs(c2, first, count);
    // The same three classes with different numbers: a result built from this map cannot equal the
    // first one, so equality proves that the stored list was returned.
    const std::unordered_map<std::string, int> second{{"TQBR", 11}, {"EQBR", 12}, {"SPBX", 13}};
    // Without clearing, the identifiers built first stay.
    EXPECT_EQ(hub.GetMainMarginClassesIDs(c2, second, count), before);
    hub.ClearMainMarginInClassIDsCache();
    const std::vector<int> after = hub.GetMainMarginClassesIDs(c2, second, count);
    // Both checks are needed, as an empty list would also differ from the first one.
    EXPECT_NE(after, before);
    EXPECT_FALSE(after.empty());
}
// The function is static and needs no hub. It compares whole items: TQB does not match TQBR
// although it is a prefix. An empty, blank or null list matches nothing, and neither does a null
// code.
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
    // Null pointers are replaced in the message because streaming a null char pointer is
    // undefined.
    for (const Case& c : cases)
        EXPECT_EQ(TStorageHub::IsZadolgBoardMatched(c.code, c.list), c.matched)
            << (c.code == nullptr ? "(null)" : c.code) << " in " << (c.list == nullptr ? "(null)" : c.list);
}

// The line TQBR=T1,5,X,extra is split by position, so T1 is item 0 and X is item 2. Boards are
// looked up with their case respected, and an unknown or null board gives a null pointer that
// callers must test.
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
    // Both accessors give the same vector and not a copy, so the pointer is valid only as long as
    // the hub.
    EXPECT_EQ(tags, &hub.GetTranoutTags());
    EXPECT_EQ(tags->size(), 1u);
}
// A key such as SBERP,ACC1 ties a member security to an account. With an account given both parts
// must match, so SBERP with ACC2 finds nothing; with a null account the security alone is enough.
// Lower-case codes do not match.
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
        // Both sides are turned into strings because EXPECT_EQ on two char pointers would compare
        // addresses, and a std::string cannot be built from null.
        EXPECT_EQ(common == nullptr ? std::string("(null)") : std::string(common),
                  c.common == nullptr ? std::string("(null)") : std::string(c.common))
            << (c.security == nullptr ? "(null)" : c.security);
    }
    TStorageHub plain(std::string{"[General]\nLimitKinds=0\n"});
    EXPECT_EQ(plain.GetAddCommonMainSec("SBERP", nullptr), nullptr);
}

// Shows that a lookup can change the table: with a fallback board an unknown board is added,
// without one the table stays as it was.
TEST(StorageHubEngineQueries, BoardTariffOfAnUnknownBoard)
{
    TStorageHub hub(std::string{kLibrary});
    // Taken before the first lookup, so that an entry added by any of the calls below would show
    // in the later size checks.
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
    // The new entry is a separate object from the tariff of its fallback board, so changing one
    // does not change the other through a shared pointer.
    EXPECT_NE(cloned, hub.BoardTariff("TQBR", nullptr));
    EXPECT_EQ(hub.BoardTariff("NEWBOARD", nullptr), cloned);
    // The table grows by one in total: NEWBOARD is stored once, and asking for it again returns
    // the stored clone.
    EXPECT_EQ(hub.BoardTariffs().Size(), size + 1);
}
// In these sections <ALL> stands for any class in the key and any instrument in the value. TQBR
// with GAZP matches C1 by class, EQBR with SBER matches C2 by instrument, and EQBR with GAZP
// matches neither, which gives an empty string and not null.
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

    // The result lists the matching groups and then the class code itself. G1 and G0 both match
    // SBER on TQBR, giving G1,G0,TQBR; for GAZP on EQBR only G0 applies. G1 stands before G0, so
    // the list is not sorted by name.
    EXPECT_EQ(hub.GetGroupOfInstrumentsAndClasses("TQBR", "SBER"), "G1,G0,TQBR");
    EXPECT_EQ(hub.GetGroupOfInstrumentsAndClasses("EQBR", "GAZP"), "G0,EQBR");
    EXPECT_EQ(hub.GetListOfInstrumentsAndClasses("TQBR", "SBER"), hub.GetGroupOfInstrumentsAndClasses("TQBR", "SBER"));
    EXPECT_EQ(hub.GetGroupOfInstrumentsAndClasses(nullptr, nullptr), hub.GetGroupOfInstrumentsAndClasses("", ""));
}
// Section PreTrade_7 has a line for C1 and one for the common key, the asterisk; only C1's is
// returned. Section 8 has just the common line and section 9 does not exist, and both answer
// false.
TEST(StorageHubEngineQueries, PersonalFloodControlSettingsLeaveOutTheCommonKey)
{
    TStorageHub hub(std::string{"[PreTrade_7]\n"
                                "FLOODCONTROL,C1,1,2,3=1\n"
                                "FLOODCONTROL,*,4,5,6=1\n"
                                "[PreTrade_8]\n"
                                "FLOODCONTROL,*,4,5,6=1\n"});
    // The list starts with a stale entry to prove that the call replaces the contents and does not
    // append to them. The same is done again before the call that finds no section.
    std::vector<std::pair<std::string, DL::TFloodControlSettings>> list{{"stale", {}}};
    ASSERT_TRUE(hub.GetFloodControlPersonalClientDataList(7, list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].first, "C1");
    // The line FLOODCONTROL,C1,1,2,3 keeps its numbers in order after the client code, so the
    // value at index 1 is 2.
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
// A class counts as set when its line carries more than the first number: TQBR=5,3,TQBR does,
// EQBR=5 does not. TQTF has no line of its own and counts through its TQTF_INSTR_SBER line.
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

// ---- Flood control by instrument, reference prices and money tags ----

const char kTagsLibrary[] = "[General]\n"
                            "CheckClient=1\n"
                            "LimitKinds=0,1\n"
                            "[BoardTag]\n"
                            "GLOB=TQBR,EQBR\n"
                            "[SecToBoard]\n"
                            "GSEC=SBER\n"
                            "[clM1_Margin_Template]\n"
                            "Clients=C1\n"
                            "LimitKinds=0,1\n"
                            "OWN_TAG=TQBR\n"
                            "EMPTY_TAG=\n"
                            "SECTOBOARD_OSEC=GAZP\n"
                            "[clM1_Margin_Template_LimitKind_1]\n"
                            "Clients=C1\n"
                            "KIND_TAG=SPBX\n"
                            "[clM2_Margin_Template]\n"
                            "Clients=C2\n"
                            "LimitKinds=0\n"
                            "[FloodControlByInstrument]\n"
                            "TQBR=10\n"
                            "TQBR_INTERVAL_5=3\n"
                            "TQBR_INTERVAL_9=4\n"
                            "TQBR_INSTR_SBER=7\n"
                            "<ALL>=100\n"
                            "EQBR=abc\n"
                            "SPBX_INTERVAL_1=4\n"
                            "_INSTR_GAZP=5\n"
                            "[u7]\n"
                            "FloodControlByInstrument_TQBR=20\n"
                            "[u8]\n"
                            "COMMISSION=1\n"
                            "[PriceLimitByTime]\n"
                            "ReferencePrice_SBER=250.5,last\n"
                            "ReferencePrice_GAZP=\n"
                            "ReferencePrice_LKOH=abc\n"
                            "referenceprice_VTBR=12,bid,extra\n"
                            "ReferencePrice_=5\n"
                            "TQBR=5\n";

// Builds the context for the same limit kind as the question, so the two cannot disagree. The tag
// is copied into a string while the context still exists, and null becomes a readable text that
// the tables can expect.
std::string MoneyTag(TStorageHub& hub, const char* client, const char* classCode, const char* secCode, int limitKind)
{
    TClientSettingsData context = Context(hub, client, limitKind);
    const char* tag = hub.GetMoneyTags(context, classCode, secCode, limitKind);
    return tag == nullptr ? "(null)" : tag;
}

// Shared by the test on the loaded library and the one on the reloaded text, so both are held to
// the same values. It returns void because the ASSERT macros need that; a failed one leaves this
// helper but not the calling test.
void ExpectGlobalFloodControl(const DL::TQtyToClassListAndSecListAndInterval& flood)
{
    // The line <ALL>=100 sets the quantity for all classes together with its flag. No <ALL> line
    // names an interval, so the flag for intervals stays false.
    EXPECT_EQ(flood.interval, 1);
    EXPECT_TRUE(flood.allWithoutInterval);
    EXPECT_EQ(flood.qtyForAll, 100);
    EXPECT_FALSE(flood.allWithIntervals);
    // An interval of 1 is the record's own, so it counts as none; a
    // quantity that is not a plain number reads -1; a key naming no class
    // leaves the record as it was.
    EXPECT_EQ(flood.qtyByClass, (std::map<std::string, int64_t>{{"EQBR", -1}, {"SPBX", 4}, {"TQBR", 10}}));
    // The line _INSTR_GAZP=5 has an instrument but no class, and it must not end up here as a
    // quantity by security alone.
    EXPECT_TRUE(flood.qtyBySec.empty());
    EXPECT_EQ(flood.qtyByClassAndSec, (std::map<std::pair<std::string, std::string>, int64_t>{{{"TQBR", "SBER"}, 7}}));
    // Checked before at(), which would throw for a missing class.
    ASSERT_EQ(flood.intervalsByClass.count("TQBR"), 1u);
    EXPECT_EQ(flood.intervalsByClass.at("TQBR"), (DL::TIntervalAndQtyList{{5, 3}, {9, 4}}));
    // Only TQBR has real intervals, 5 with quantity 3 and 9 with quantity 4. SPBX_INTERVAL_1 was
    // taken as a plain quantity, so SPBX must not appear here.
    EXPECT_EQ(flood.intervalsByClass.size(), 1u);
}

TEST(StorageHubEngineQueries, FloodControlByInstrumentOfTheFirmAndOfAUser)
{
    TStorageHub hub(std::string{kTagsLibrary});
    const DL::TQtyToClassListAndSecListAndInterval* flood = hub.GetFloodControlByInstrumentGlobal();
    ASSERT_NE(flood, nullptr);
    ExpectGlobalFloodControl(*flood);

    // In a user's section the key carries the prefix FloodControlByInstrument_, and what follows
    // it is read like a key of the firm's section: TQBR=20 for user 7. The firm's own TQBR=10 is
    // not mixed in.
    const DL::TQtyToClassListAndSecListAndInterval* user = hub.GetFloodControlByInstrumentUId(7);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->qtyByClass, (std::map<std::string, int64_t>{{"TQBR", 20}}));
    // The pointer leads into the hub's own user record, so it must not be freed or kept longer
    // than the hub.
    EXPECT_EQ(user, &hub.GetUserInfo(7)->floodControlByInstrument);
    // A user section without such lines has empty settings; a user without
    // a section has none.
    ASSERT_NE(hub.GetFloodControlByInstrumentUId(8), nullptr);
    EXPECT_TRUE(hub.GetFloodControlByInstrumentUId(8)->qtyByClass.empty());
    EXPECT_EQ(hub.GetFloodControlByInstrumentUId(9), nullptr);

    // Without the section the firm's settings are empty, with their interval.
    TStorageHub plain(std::string{"[General]\nLimitKinds=0\n"});
    // Callers can rely on a record for the firm even without the section, but for a user they have
    // to test the pointer, as the last check here shows.
    ASSERT_NE(plain.GetFloodControlByInstrumentGlobal(), nullptr);
    EXPECT_EQ(plain.GetFloodControlByInstrumentGlobal()->interval, 1);
    EXPECT_FALSE(plain.GetFloodControlByInstrumentGlobal()->allWithoutInterval);
    EXPECT_TRUE(plain.GetFloodControlByInstrumentGlobal()->qtyByClass.empty());
    EXPECT_EQ(plain.GetFloodControlByInstrumentUId(7), nullptr);
}

// The parser is static and adds one key and value to a record owned by the caller, so several
// lines build up in the same target.
TEST(StorageHubEngineQueries, FloodControlLinesParseIntoTheTargetGiven)
{
    DL::TQtyToClassListAndSecListAndInterval target;
    // Given before parsing, with the value the hub's own firm record has, because an interval in a
    // key is judged against it.
    target.interval = 1;
    // One key may name several instruments: this line stores quantity 2 for both SBER and GAZP on
    // TQBR. The next line offers 3 for SBER again and changes nothing.
    TStorageHub::ParseFloodControlByInstrument(&target, "TQBR_INSTR_SBER,GAZP", "2");
    TStorageHub::ParseFloodControlByInstrument(&target, "TQBR_INSTR_SBER", "3");
    // An empty key adds nothing, and a null target on the next line is accepted without effect.
    TStorageHub::ParseFloodControlByInstrument(&target, "", "3");
    TStorageHub::ParseFloodControlByInstrument(nullptr, "TQBR", "3");
    // The first quantity of a pair stays.
    EXPECT_EQ(target.qtyByClassAndSec,
              (std::map<std::pair<std::string, std::string>, int64_t>{{{"TQBR", "GAZP"}, 2}, {{"TQBR", "SBER"}, 2}}));
    EXPECT_TRUE(target.qtyByClass.empty());
}

// The prefix of the key is matched in any case, so referenceprice_VTBR counts. Of its value
// 12,bid,extra the first two fields are kept and the third is dropped.
TEST(StorageHubEngineQueries, ReferencePricesOfTheGlobalPriceLimitsByTime)
{
    TStorageHub hub(std::string{kTagsLibrary});
    const auto* prices = hub.GetReferencePriceGlobal();
    ASSERT_NE(prices, nullptr);
    using TPrices = std::map<std::string, std::pair<double, std::string>>;
    // A price that does not read is 0, a line without one -1; the kind is
    // kept in upper case; a key without a security is left out, and the
    // price limits of the section are no reference prices.
    EXPECT_EQ(*prices,
              (TPrices{{"GAZP", {-1, ""}}, {"LKOH", {0, ""}}, {"SBER", {250.5, "LAST"}}, {"VTBR", {12, "BID"}}}));
    // The prices live in the global restrictions body, and the getter gives that same map and not
    // a copy.
    EXPECT_EQ(prices, &hub.RestrictionsCache().GetGlobalSettings()->m_referencePrice);

    TStorageHub plain(std::string{"[General]\nLimitKinds=0\n"});
    ASSERT_NE(plain.GetReferencePriceGlobal(), nullptr);
    EXPECT_TRUE(plain.GetReferencePriceGlobal()->empty());
}

// The rows follow the order of the search: a security tag of the client, the global security tag,
// a class tag of the client, the global class tag. TQBR with SBER therefore gives GSEC although
// C1's template tags TQBR as OWN.
TEST(StorageHubEngineQueries, MoneyTagsOfAClientContext)
{
    TStorageHub hub(std::string{kTagsLibrary});
    struct Case
    {
        const char* client;
        const char* classCode;
        const char* secCode;
        int limitKind;
        const char* tag;
    };
    const Case cases[] = {
        // The client's security tag, then the global one, before any class tag.
        {"C1", "TQBR", "GAZP", 0, "OSEC"},
        {"C1", "TQBR", "SBER", 0, "GSEC"},
        // Codes are compared in upper case.
        {"C1", "tqbr", "gazp", 0, "OSEC"},
        // Class tags: the client's, then the global one.
        {"C1", "TQBR", "LKOH", 0, "OWN"},
        {"C1", "EQBR", "LKOH", 0, "GLOB"},
        // A limit kind's body lists its own classes; its empty security
        // list reads the base body's.
        {"C1", "SPBX", "LKOH", 1, "KIND"},
        {"C1", "SPBX", "GAZP", 1, "OSEC"},
        {"C1", "SPBX", "LKOH", 0, "(null)"},
        // A kind without a body of its own reads the base body.
        {"C1", "TQBR", "LKOH", 5, "OWN"},
        // A client whose template lists no tags gets the global ones.
        {"C2", "TQBR", "GAZP", 0, "GLOB"},
        {"C2", "TQBR", "SBER", 0, "GSEC"},
        {"C9", "EQBR", "LKOH", 0, "GLOB"},
        // Nothing lists either code, or a code is missing.
        {"C1", "SMAL", "LKOH", 0, "(null)"},
        {"C1", "", "SBER", 0, "(null)"},
        {"C1", "TQBR", "", 0, "(null)"},
        {"C1", nullptr, "SBER", 0, "(null)"},
        {"C1", "TQBR", nullptr, 0, "(null)"},
    };
    for (const Case& c : cases)
    {
        // Either code may be null in the last rows, and adding a null char pointer to a
        // std::string is undefined, so a word is put in its place.
        SCOPED_TRACE(std::string(c.client) + " " + (c.classCode ? c.classCode : "null") + " " +
                     (c.secCode ? c.secCode : "null") + " " + std::to_string(c.limitKind));
        EXPECT_EQ(MoneyTag(hub, c.client, c.classCode, c.secCode, c.limitKind), c.tag);
    }
}

// Both settings are changed on a live hub, which checks that tags are worked out from the current
// state and not from the one at loading.
TEST(StorageHubEngineQueries, MoneyTagsFollowTheClientCheckAndTheGlobalTags)
{
    TStorageHub hub(std::string{kTagsLibrary});
    // Without the client check only the global body counts.
    ASSERT_EQ(hub.SetCheckClientRestrictionsToGlobal(false), MDL_OK);
    // With the check off, C1 loses OSEC and OWN and falls to GLOB, which lists TQBR. SPBX on the
    // next line is tagged only in C1's body for kind 1, so nothing is left for it.
    EXPECT_EQ(MoneyTag(hub, "C1", "TQBR", "GAZP", 0), "GLOB");
    EXPECT_EQ(MoneyTag(hub, "C1", "SPBX", "LKOH", 1), "(null)");
    ASSERT_EQ(hub.SetCheckClientRestrictionsToGlobal(true), MDL_OK);
    // Switching the check back on brings the client's tag back, so switching it off hides the
    // template's tags but does not delete them.
    EXPECT_EQ(MoneyTag(hub, "C1", "TQBR", "GAZP", 0), "OSEC");

    // New global tags are the ones asked next.
    MDL_StringListToTag record{};
    // Four bytes, so the terminating zero is copied along with the three letters.
    std::memcpy(record.tag, "NEW", 4);
    const char* classes[] = {"SMAL"};
    // The record wants mutable char pointers, hence the cast. The array and the record are locals
    // of this test and stay alive through the checks that follow.
    record.list = MDL_Array<char*>{1, const_cast<char**>(classes)};
    MDL_Array<MDL_StringListToTag> tags{1, &record};
    ASSERT_EQ(hub.SetTagForTradingModeToGlobal(&tags), MDL_OK);
    EXPECT_EQ(MoneyTag(hub, "C2", "SMAL", "LKOH", 0), "NEW");
    // Setting the tags replaces the whole list: GLOB, which covered EQBR, is gone and not merged
    // with NEW.
    EXPECT_EQ(MoneyTag(hub, "C2", "EQBR", "LKOH", 0), "(null)");
}

// Starts from the loaded library, saves it and compares a hub read from that text with the first
// one.
TEST(StorageHubEngineQueries, FloodControlReferencePricesAndMoneyTagsSurviveSaveAndReload)
{
    TStorageHub hub(std::string{kTagsLibrary});
    const std::string saved = Saved(hub);
    TStorageHub reloaded(saved);
    // The second save is compared with the first and not with the library text above, so what is
    // required is a stable form: reading a saved text and saving again changes nothing.
    EXPECT_EQ(Saved(reloaded), saved);
    ExpectGlobalFloodControl(*reloaded.GetFloodControlByInstrumentGlobal());
    // Asserted because the pointer is dereferenced next, and a user whose section was lost in the
    // save would give null.
    ASSERT_NE(reloaded.GetFloodControlByInstrumentUId(7), nullptr);
    EXPECT_EQ(reloaded.GetFloodControlByInstrumentUId(7)->qtyByClass,
              hub.GetFloodControlByInstrumentUId(7)->qtyByClass);
    EXPECT_EQ(reloaded.GetFloodControlByInstrumentUId(9), nullptr);
    // Compares the maps themselves; comparing the pointers would fail, as each hub owns its own
    // map.
    EXPECT_EQ(*reloaded.GetReferencePriceGlobal(), *hub.GetReferencePriceGlobal());
    // The tuples deduce their strings as char pointers, so the entries share one type and can
    // stand in one braced list. They cover a security tag of the client, a global one, and class
    // tags from the base body, a limit kind's body and the global body.
    for (const auto& [client, classCode, secCode, limitKind] :
         {std::tuple{"C1", "TQBR", "GAZP", 0}, std::tuple{"C1", "TQBR", "SBER", 0}, std::tuple{"C1", "TQBR", "LKOH", 0},
          std::tuple{"C1", "SPBX", "LKOH", 1}, std::tuple{"C2", "EQBR", "LKOH", 0}})
    {
        SCOPED_TRACE(std::string(client) + " " + classCode + " " + secCode);
        EXPECT_EQ(MoneyTag(reloaded, client, classCode, secCode, limitKind),
                  MoneyTag(hub, client, classCode, secCode, limitKind));
    }
}
} // namespace
