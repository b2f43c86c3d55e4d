// The storage hub over real library texts and files: the firm-wide
// parameters and their defaults, the global sections the constructor reads,
// the binding check of the dispatch tables, the General section's accessors
// and the library writer with its save-load-save identity.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "Errors.h"
#include "HubSaved.h"
#include "StorageHub.h"
#include "TIniSettingCache.h"
#include "TIniSettingCacheTariffPlans.h"

namespace
{
using DL::TStorageHub;

} // namespace

// The hub is built from an empty text, so the values come from the built-in defaults. The last
// check ties this to the writer: a library left at its defaults saves as an empty text, so
// defaults are not spelled out on saving.
TEST(StorageHub, AnEmptyLibraryHoldsTheDefaults)
{
    // The braces matter: with std::string() in round brackets this line would declare a function,
    // not a hub.
    TStorageHub hub(std::string{});
    // The count with the first and last entry pins a long built-in list without repeating it. A
    // class added in the middle breaks only the count, so the number has to change together with
    // the list.
    EXPECT_EQ(hub.GetMinTSCommClasses().size(), 287u);
    EXPECT_EQ(hub.GetMinTSCommClasses().front(), "AUBB");
    EXPECT_EQ(hub.GetMinTSCommClasses().back(), "TQUD");
    EXPECT_EQ(hub.GetMainMarginClasses().size(), 72u);
    // Ten characters cover two four-letter codes and both commas, so the check also shows that the
    // second code ends there.
    EXPECT_EQ(hub.GetMainMarginClassesText().substr(0, 10), "EQBR,EQNS,");
    EXPECT_EQ(hub.GetRepoLengthDiscountClasses().size(), 11u);
    EXPECT_EQ(hub.GetMainCurrency(), "SUR");
    EXPECT_EQ(hub.GetRublesEquivalents(), (std::set<std::string>{"SUR", "RUR", "RUB"}));
    EXPECT_DOUBLE_EQ(hub.GetThresMarginCoeff(), 100.0);
    EXPECT_TRUE(hub.LimitsInLots());
    EXPECT_TRUE(hub.InvertCCPOperation());
    EXPECT_TRUE(hub.IsCalcDerivativesPosPrice());
    EXPECT_TRUE(hub.IsMDPlusCurrRiskNetting());
    EXPECT_FALSE(hub.DoUsePGO());
    EXPECT_EQ(hub.GetMDPlusDefaultNettingType(), 1);
    EXPECT_EQ(hub.GetMDPlusAssetDebugLevelLimit(), 50);
    EXPECT_EQ(hub.ClientCval(), 1);
    EXPECT_EQ(hub.GetBuySellRepoTSCommClassesText(), "RPMA,RPMO");
    EXPECT_EQ(hub.CreditLag("ANY"), 1);
    // A missing section gives a null pointer, not an empty list, so callers have to test the
    // pointer before they use it.
    EXPECT_EQ(hub.GetCounterpartyLimits(), nullptr);
    EXPECT_EQ(Saved(hub), "");
}

// Each row builds its own hub from its own text, so a value set by one row cannot reach the next.
TEST(StorageHub, GeneralParametersFollowTheirReadingRules)
{
    struct Case
    {
        const char* text;
        // A function per row lets the rows check different getters while they share one loop.
        std::function<void(const TStorageHub&)> check;
    };
    // The first rows show how numbers are limited: a coefficient of 5 is raised to 10 while 10 and
    // 250 stay, and a netting type of 7 comes down to 2 while 0 goes up to 1. Switches left empty
    // keep their defaults, so "limitsinlots=" stays on and "USEPGO=" stays off. Section and key
    // names match in any letter case.
    const Case cases[] = {
        {"[General]\nThresMarginCoeff=5\n",
         [](const TStorageHub& h) { EXPECT_DOUBLE_EQ(h.GetThresMarginCoeff(), 10); }},
        {"[General]\nThresMarginCoeff=10\n",
         [](const TStorageHub& h) { EXPECT_DOUBLE_EQ(h.GetThresMarginCoeff(), 10); }},
        {"[General]\nThresMarginCoeff=250\n",
         [](const TStorageHub& h) { EXPECT_DOUBLE_EQ(h.GetThresMarginCoeff(), 250); }},
        {"[General]\nMDPlusDefaultNettingType=7\n",
         [](const TStorageHub& h) { EXPECT_EQ(h.GetMDPlusDefaultNettingType(), 2); }},
        {"[General]\nMDPlusDefaultNettingType=0\n",
         [](const TStorageHub& h) { EXPECT_EQ(h.GetMDPlusDefaultNettingType(), 1); }},
        {"[General]\nBaseDiscCoeff=0.5\n",
         [](const TStorageHub& h)
         {
             // The single item 0.5 fills only the first coefficient. The two items that are not
             // given read as -1, which marks them as not set; the save test below sees them
             // written as empty items, "0.5,,".
             EXPECT_DOUBLE_EQ(h.GetSecurityDiscountsExParams().KLong, 0.5);
             EXPECT_DOUBLE_EQ(h.GetSecurityDiscountsExParams().KShort, -1);
             EXPECT_DOUBLE_EQ(h.GetSecurityDiscountsExParams().KThird, -1);
         }},
        {"[General]\nLimitsInLots=0\n", [](const TStorageHub& h) { EXPECT_FALSE(h.LimitsInLots()); }},
        {"[general]\nlimitsinlots=\n", [](const TStorageHub& h) { EXPECT_TRUE(h.LimitsInLots()); }},
        {"[General]\nUSEPGO=\n", [](const TStorageHub& h) { EXPECT_FALSE(h.DoUsePGO()); }},
        {"[General]\nUSEPGO=abc\n", [](const TStorageHub& h) { EXPECT_FALSE(h.DoUsePGO()); }},
        {"[General]\nMINTSCOMMCLASSES=\n", [](const TStorageHub& h) { EXPECT_TRUE(h.GetMinTSCommClasses().empty()); }},
        {"[General]\nMINTSCOMMCLASSES= TQBR ,,EQBR \n",
         [](const TStorageHub& h) {
             // Spaces are trimmed, the empty item between the two commas is dropped and the
             // written order is kept. The row above shows that an empty value means an empty list,
             // not the built-in one.
             EXPECT_EQ(h.GetMinTSCommClasses(), (std::vector<std::string>{"TQBR", "EQBR"}));
         }},
        {"[General]\nMAINMARGINCLASSES= B,A,,B \nADDMAINMARGINCLASSES=C,A\n",
         [](const TStorageHub& h)
         {
             // The text form holds the first key alone, in written order and without the repeat: "
             // B,A,,B " becomes "B,A". The set below also takes in the ADD key, so C appears there
             // but not in the text.
             EXPECT_EQ(h.GetMainMarginClassesText(), "B,A");
             EXPECT_EQ(h.GetMainMarginClasses(), (std::set<std::string>{"A", "B", "C"}));
         }},
        {"[General]\nDETAILEDDEBUGLOG=1,70\n",
         [](const TStorageHub& h)
         {
             // The first item switches the log on and the second replaces the limit. The next row
             // leaves the second item out and keeps the default of 50.
             EXPECT_TRUE(h.IsDetailedDebugLog());
             EXPECT_EQ(h.GetMDPlusAssetDebugLevelLimit(), 70);
         }},
        {"[General]\nDETAILEDDEBUGLOG=1\n",
         [](const TStorageHub& h)
         {
             EXPECT_TRUE(h.IsDetailedDebugLog());
             EXPECT_EQ(h.GetMDPlusAssetDebugLevelLimit(), 50);
         }},
        {"[General]\nMULTICURRINSTRCLASSES=<ALL>\n",
         [](const TStorageHub& h) { EXPECT_TRUE(h.GetClassesWithMultiCurrInstruments().isAll); }},
        {"[General]\nMULTICURRINSTRCLASSES=<all>\n",
         [](const TStorageHub& h)
         {
             // For this key the marker counts only in upper case. "<all>" is kept as an ordinary
             // row, although the [Commission] key below takes the lower-case marker as well.
             EXPECT_FALSE(h.GetClassesWithMultiCurrInstruments().isAll);
             EXPECT_EQ(h.GetClassesWithMultiCurrInstruments().rows, (std::set<std::string>{"<all>"}));
         }},
        {"[Commission]\nINCLUDEACCRUEDINT= <all>,TQBR\n",
         [](const TStorageHub& h) { EXPECT_TRUE(h.GetIncludeAccruedIntClasses().isAll); }},
        {"[Commission]\nINCLUDEACCRUEDINT=1\n",
         [](const TStorageHub& h) { EXPECT_TRUE(h.GetIncludeAccruedIntClasses().isAll); }},
        {"[Commission]\nINCLUDEACCRUEDINT=tqbr,eqbr\n",
         [](const TStorageHub& h)
         {
             // This key folds class codes to upper case, and its set orders them. The two rows
             // above show that both "<all>" in a list and a plain 1 mean all classes.
             EXPECT_FALSE(h.GetIncludeAccruedIntClasses().isAll);
             EXPECT_EQ(h.GetIncludeAccruedIntClasses().rows, (std::set<std::string>{"EQBR", "TQBR"}));
         }},
        {"[General]\nCREDITLAG=3\n[CLIENTLAG]\n*=5\nAB*=2\nC1=4\nDEFAULT=9\n",
         [](const TStorageHub& h)
         {
             // C1 has a line of its own and ABX falls under the prefix line "AB*". ZZ fits neither
             // and gets the 3 of the General section, not the 5 of the "*" line.
             EXPECT_EQ(h.CreditLag("C1"), 4);
             EXPECT_EQ(h.CreditLag("ABX"), 2);
             EXPECT_EQ(h.CreditLag("ZZ"), 3) << "DEFAULT keeps the General lag";
         }},
        {"[SubstitutableCurrencies]\nSUR= RUB2 , ,RUB3\nUSD=USD1\n",
         [](const TStorageHub& h)
         {
             // The items of the SUR line join the rouble equivalents, with the blank item between
             // the commas dropped. USD1 belongs to another key, so it resolves to USD and is no
             // rouble equivalent.
             EXPECT_EQ(h.GetMainCurrency(), "SUR");
             EXPECT_TRUE(h.IsRublesEquivalent("RUB2"));
             EXPECT_TRUE(h.IsRublesEquivalent("RUB3"));
             EXPECT_FALSE(h.IsRublesEquivalent("USD1"));
             EXPECT_STREQ(h.GetMainSubstituteCurrency("USD1"), "USD");
             // An empty code has no main currency, and the answer is a null pointer, not an empty
             // string.
             EXPECT_EQ(h.GetMainSubstituteCurrency(""), nullptr);
         }},
        {"[SubstitutableCurrencies]\nRUBX=SUR,RUBY\n",
         [](const TStorageHub& h)
         {
             // When SUR stands among the items, the key on its left becomes the main currency. The
             // other items of that line then count as rouble equivalents too.
             EXPECT_EQ(h.GetMainCurrency(), "RUBX");
             EXPECT_TRUE(h.IsRublesEquivalent("RUBY"));
         }},
    };
    for (const Case& c : cases)
    {
        // A failure inside a lambda reports the line of the lambda, so the trace adds the library
        // text that was being checked.
        SCOPED_TRACE(c.text);
        const TStorageHub hub{std::string(c.text)};
        c.check(hub);
    }
}

// One library text feeds all the checks below. The sections do not share one set of rules for
// letter case, item counts and the "<all>" marker, so each is checked against its own.
TEST(StorageHub, GlobalSectionsReadByTheConstructor)
{
    const TStorageHub hub(std::string("[CounterpartyLimits]\nA=1,2\nB=1\nC=1,2,3\nD=,x\n"
                                      "[TRANOUTTAG]\nT=C1,USD,C2\n"
                                      "[RESTSHORTSECURITIES]\ntqbr=<all>\nSECURITY_s1=TQBR,EQBR\n"
                                      "[LIMITALLOWEDSECURITY]\ntqbr=<all>\n"
                                      "[ADDCOMMONSECTRDACC]\nONEITEM=S1\nTA1,SEC1=S1\nTA2,SEC2=S1\nTA3,SEC3=S2\n"
                                      "[MarketToLimitOrderPricePercent]\n<ALL>=1,-2\nTQBR=abc,5\nEQBR=3\n"
                                      "[CLASSESWITHOUTLIMITKINDS]\nZZ=\nAA=\n"
                                      "[REPLACEABLEINSTRUMENTS]\nMAIN1=R1,R2\nMAIN2=R2\n"));
    ASSERT_NE(hub.GetCounterpartyLimits(), nullptr);
    const auto& limits = *hub.GetCounterpartyLimits();
    // Only lines with exactly two items become limits: B has one item and C has three, so A and D
    // remain.
    ASSERT_EQ(limits.size(), 2u);
    EXPECT_EQ(limits[0].key + limits[0].first + limits[0].second, "A12");
    // The bars make the empty first item visible. "D=,x" does count as two items, the first of
    // them empty.
    EXPECT_EQ(limits[1].key + "|" + limits[1].first + "|" + limits[1].second, "D||x");

    const auto& tags = hub.GetTranoutTags();
    // The items are read in pairs of code and currency. "C1,USD,C2" gives C1 with USD, and then
    // C2, which has no currency of its own and gets SUR.
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].code + tags[0].currency, "C1USD");
    EXPECT_EQ(tags[1].code + tags[1].currency, "C2SUR");

    const auto& restShort = hub.GetRestShortSecuritiesByClasses();
    // This section folds the class code to upper case and understands "<all>".
    ASSERT_EQ(restShort.count("TQBR"), 1u);
    EXPECT_TRUE(restShort.at("TQBR").m_all);
    const auto& allowed = hub.GetLimitAllowedSecurityByClasses();
    // Here the class code stays as written and "<all>" is stored as if it were a security. A
    // lookup with "TQBR" would miss this entry, so the two tables cannot share one lookup rule.
    ASSERT_EQ(allowed.count("tqbr"), 1u);
    EXPECT_FALSE(allowed.at("tqbr").m_all);
    EXPECT_EQ(allowed.at("tqbr").m_securities, (std::vector<std::string>{"<all>"}));

    // A key of one item names no trade account and is skipped.
    const auto& entries = hub.GetAddCommonSecTrdAccRecs();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->m_first + entries[0]->m_second, "TA1SEC1");
    ASSERT_NE(entries[0]->m_common, nullptr);
    // Entries that name the same common security share one record. The record reached from TA1
    // lists two entries, TA1 and TA2, while TA3 belongs to the record of S2.
    EXPECT_EQ(entries[0]->m_common->m_entries.size(), 2u);
    EXPECT_EQ(entries[2]->m_common->m_mainSecurity, "S2");

    DL::TMarketToLimitOrderPricePercent all;
    ASSERT_TRUE(hub.GetMarketToLimitDefault(&all));
    EXPECT_DOUBLE_EQ(all.first, 1);
    // The negative -2 reads as -1, the same mark that the checks below find for a text that is no
    // number and for a missing item.
    EXPECT_DOUBLE_EQ(all.second, -1);
    const auto& byClass = hub.GetMarketToLimitOrderPricePercent();
    EXPECT_DOUBLE_EQ(byClass.at("TQBR").first, -1) << "no number";
    EXPECT_DOUBLE_EQ(byClass.at("TQBR").second, 5);
    EXPECT_DOUBLE_EQ(byClass.at("EQBR").second, -1) << "missing";

    // The codes are the keys of the section; their values are empty and still the class is found.
    EXPECT_TRUE(hub.IsClassWithoutLimitKinds("AA"));
    EXPECT_FALSE(hub.IsClassWithoutLimitKinds("BB"));
    // R2 is listed under both MAIN1 and MAIN2. The map runs from the replaceable instrument to its
    // main one and holds one main for each, here that of the later line.
    EXPECT_EQ(hub.GetReplaceableInstruments().at("R2"), "MAIN2");
}

// The check is run first on the complete tables and then on tables with one binding taken out,
// which shows that it passes the first and names the section missing from the second.
TEST(StorageHub, EveryBindingIsCheckedAndAMissingOneIsReported)
{
    std::set<DL::EIniSectCodeNum> withoutRenderer;
    // The tables are a local object, so the erase below does not touch the hubs of other tests.
    TStorageHub::TDispatchTables tables = TStorageHub::BuildDispatchTables();
    EXPECT_NO_THROW(TStorageHub::CheckDispatchTables(tables, withoutRenderer));
    // Sections without a renderer are collected in the set instead of being raised as errors. The
    // counts here have to move together with the tables when a section is added or removed.
    EXPECT_EQ(withoutRenderer.size(), 7u);
    EXPECT_EQ(tables.global.size(), 40u);
    EXPECT_EQ(tables.clientTemplate.size(), 19u);
    EXPECT_EQ(tables.marginTemplate.size(), 20u);
    EXPECT_EQ(tables.restrictionTemplate.size(), 17u);
    EXPECT_EQ(tables.parse.size(), 36u);

    tables.global.erase(DL::iscGeneral);
    try
    {
        TStorageHub::CheckDispatchTables(tables, withoutRenderer);
        // By default FAIL leaves the test function without throwing, so the handler below sees
        // only what the check itself throws.
        FAIL() << "no error";
    }
    catch (const CErrors& errors)
    {
        // The count is asserted before the first error is read, because dereferencing the begin of
        // an empty list would be undefined.
        ASSERT_EQ(std::distance(errors.GetListErrorsBegin(), errors.GetListErrorsEnd()), 1);
        EXPECT_EQ(*errors.GetListErrorsBegin(), "Not mapped settingToStr-function for Global-section \"General\".\n");
    }
}

// The second argument says what the first one is: 1 is a path and 2 is the text itself. An
// unreadable path, an unknown kind and a null text all end in CErrors, so no hub comes out of
// them.
TEST(StorageHub, SourcesThatCannotBeReadThrow)
{
    EXPECT_THROW(TStorageHub("/no/such/dir/library.ini", 1), CErrors);
    EXPECT_THROW(TStorageHub("[General]\n", 7), CErrors);
    EXPECT_THROW(TStorageHub(nullptr, 2), CErrors);

    // The process id keeps test runs that go on at the same time from sharing one file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("hub_source_" + std::to_string(::getpid()) + ".ini");
    {
        // The inner block closes the file, and so flushes it, before the hub reads it. Binary mode
        // keeps the line ends exactly as written here.
        std::ofstream file(path, std::ios::binary);
        file << "[General]\r\nThresMarginCoeff=50\r\n";
    }
    TStorageHub fromFile(path.c_str(), 1);
    // The file can go at once because the constructor has already read it; the value checked below
    // comes from the hub's own memory.
    std::filesystem::remove(path);
    EXPECT_DOUBLE_EQ(fromFile.GetThresMarginCoeff(), 50);
    TStorageHub fromText("[General]\nThresMarginCoeff=60\n", 2);
    EXPECT_DOUBLE_EQ(fromText.GetThresMarginCoeff(), 60);
    // A text the caller keeps is read where it stands.
    const std::string kept = "[General]\nThresMarginCoeff=70\n";
    TStorageHub fromKept(kept);
    EXPECT_DOUBLE_EQ(fromKept.GetThresMarginCoeff(), 70);
}

// Follows General from the text through the renderer and the saved library, then through setters
// that succeed and setters that refuse.
TEST(StorageHub, GeneralIsWrittenFromTheRegistryTheStoredKeysAndTheMembers)
{
    TStorageHub hub(std::string("[General]\nzeta=1\nAlpha=2\nThresMarginCoeff=100\nUseDiscountsType=3\n"
                                "AcceptClosePeriodOrders=1\nCheckClient=5\nVolatilityChangeScenarios=,90\n"));
    // The writer: the registry's and the stored lines by upper-case key,
    // then the members' lines; the saved library puts them in order.
    std::string rendered;
    hub.SettingToStrGlobalSettings(nullptr, &rendered, DL::iscGeneral);
    // ThresMarginCoeff=100 equals the default and leaves no line, and UseDiscountsType and
    // AcceptClosePeriodOrders leave none either. CheckClient=5 is written as 1, since only its
    // being on is kept. Alpha comes before zeta, and the member lines follow after both.
    EXPECT_EQ(rendered, "[General]\nAlpha=2\nzeta=1\nCheckClient=1\nVolatilityChangeScenarios=,90\n");
    // The same lines in a saved library are ordered over the whole section, so zeta moves from
    // second place to last.
    EXPECT_EQ(SavedSection(hub, "General"), "Alpha=2\nCheckClient=1\nVolatilityChangeScenarios=,90\nzeta=1\n");

    EXPECT_EQ(hub.SetAcceptClosePeriodOrdersToGlobal(false), MDL_OK);
    // The flag starts as true so that the false below can only come from the getter.
    bool flag = true;
    EXPECT_EQ(hub.GetAcceptClosePeriodOrdersFromGlobal(&flag), MDL_OK);
    EXPECT_FALSE(flag);
    EXPECT_EQ(hub.GetAcceptClosePeriodOrdersFromGlobal(nullptr), MDL_INVALID_ARGUMENT);
    // A switch set to 0 gets a line, whereas the 1 loaded at the start left none in the text
    // rendered above.
    EXPECT_NE(SavedSection(hub, "General").find("AcceptClosePeriodOrders=0\n"), std::string::npos);

    // Guarded by "InformClientsAboutShortPos", which is off.
    const std::string before = Saved(hub);
    // A refused setter must leave no trace, so the whole saved text is compared and not just the
    // one key. The value 2 below is refused for being out of range, while 1 is accepted.
    EXPECT_EQ(hub.SetConsiderRiskLevelForShortPosInformingToGlobal(true), MDL_NOT_ALLOWED);
    EXPECT_EQ(hub.SetSecPricePriorityToGlobal(2), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(Saved(hub), before);
    EXPECT_EQ(hub.SetSecPricePriorityToGlobal(1), MDL_OK);
    int priority = 0;
    EXPECT_EQ(hub.GetSecPricePriorityFromGlobal(&priority), MDL_OK);
    EXPECT_EQ(priority, 1);
}

// Reading is lenient and setting is strict: a stored rate out of range is replaced when it is
// read, but a setter given such a rate refuses it.
TEST(StorageHub, TheMinMarginRateIsKeptAsTextAndARefusedRateLeavesIt)
{
    struct Case
    {
        const char* stored;
        double read;
    };
    // Digits after the second are cut off, not rounded: 0.257 reads 0.25, where rounding would
    // give 0.26. Values outside the range, 1.2 and -0.5, read as 0.5.
    const Case cases[] = {{"0.257", 0.25}, {"1.2", 0.5}, {"-0.5", 0.5}, {"0.3", 0.3}};
    for (const Case& c : cases)
    {
        TStorageHub hub(std::string("[General]\nMDPlusMinMarginCalcRate=") + c.stored + "\n");
        double rate = 0;
        EXPECT_EQ(hub.GetMDPlusMinMarginCalcRateFromGlobal(&rate), MDL_OK);
        EXPECT_DOUBLE_EQ(rate, c.read) << c.stored;
    }
    TStorageHub hub(std::string("[General]\nMDPlusMinMarginCalcRate=0.3\n"));
    const std::string before = Saved(hub);
    // The value 2 is not turned into 0.5, as a stored one would be. The call fails, and both the
    // saved text and the rate read back stay as they were.
    EXPECT_EQ(hub.SetMDPlusMinMarginCalcRateToGlobal(2), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(Saved(hub), before);
    double rate = 0;
    EXPECT_EQ(hub.GetMDPlusMinMarginCalcRateFromGlobal(&rate), MDL_OK);
    EXPECT_DOUBLE_EQ(rate, 0.3);
    EXPECT_EQ(hub.SetMDPlusMinMarginCalcRateToGlobal(0.456), MDL_OK);
    EXPECT_EQ(hub.GetMDPlusMinMarginCalcRateFromGlobal(&rate), MDL_OK);
    // Cut off in the same way as a stored rate: 0.456 reads back as 0.45.
    EXPECT_DOUBLE_EQ(rate, 0.45);

    TStorageHub none(std::string{});
    // A missing key is reported as not found; the 0.5 that stands in for a bad value is not used
    // here.
    EXPECT_EQ(none.GetMDPlusMinMarginCalcRateFromGlobal(&rate), MDL_NOT_FOUND);
}

// The first save may differ from the text that was loaded. The identity holds from the first saved
// text on, and that is why a second hub is built from it.
TEST(StorageHub, ALibrarySavesReloadsAndSavesToTheSameBytes)
{
    // The sections stand out of their saving order on purpose, and some values, such as the
    // coefficient of 5, change when they are read. This way the first save has something to put in
    // order.
    const std::string fixture = "[u5]\nCOMMISSION=1\n"
                                "[NonCompBidShareRestriction]\nX,S1,S2=30\nX=25\n"
                                "[clT_Margin_Template]\nLimitKinds=0,1\nTQBR=SBER\n"
                                "[clT_Client_Template]\nCLIENTS=C1,C2\n"
                                "[clC1]\nRestrictOpenSecurity=SBER\n"
                                "[clC1_Margin]\nBaseDiscCoeff=0.5\n"
                                "[General]\nThresMarginCoeff=5\nLimitsInLots=0\nUnknownKey=v\nSecPricePrior=1\n"
                                "[ClientCval]\nC1=1\n"
                                "[Commission]\nVAT=20\n"
                                "[SubstitutableCurrencies]\nSUR=RUB2\n"
                                "[PreTrade_7]\nFLOODCONTROL,C1,1,2,3=1\n";
    TStorageHub first(fixture);
    const std::string saved = Saved(first);
    EXPECT_NE(saved.find("[NonCompBidShareRestriction]\r\nX=25\r\nX,S1,S2=30\r\n\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("ThresMarginCoeff=10\r\n"), std::string::npos) << saved;
    // A key the hub does not know is carried through a save, so a library keeps settings that this
    // code does not interpret.
    EXPECT_NE(saved.find("UnknownKey=v\r\n"), std::string::npos) << saved;
    // The two coefficients that were not given come out as empty items. Reading them back gives
    // "not set" again, which the identity below relies on.
    EXPECT_NE(saved.find("[clC1_Margin]\r\nBaseDiscCoeff=0.5,,\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[ClientCval]\r\nC1=2\r\n"), std::string::npos) << "the General sign is off" << saved;

    TStorageHub second(saved);
    // Sections, keys, values and line ends all have to settle in one pass for this to hold. A
    // renderer that writes something its reader takes differently shows up here.
    EXPECT_EQ(Saved(second), saved);
    EXPECT_DOUBLE_EQ(second.GetThresMarginCoeff(), 10);
    EXPECT_FALSE(second.LimitsInLots());

    char* handed = nullptr;
    ASSERT_EQ(second.SaveSettingsToMemory(&handed), MDL_OK);
    EXPECT_EQ(std::string(handed), saved);
    // FreeMemory takes the address of a void pointer, and char** does not convert to void**, so
    // the pointer goes through a holder. The buffer belongs to the caller until this call.
    void* holder = handed;
    EXPECT_EQ(second.FreeMemory(&holder), MDL_OK);
    EXPECT_EQ(second.SaveSettingsToMemory(nullptr), MDL_INVALID_ARGUMENT);
}

// Ordering two user sections needs both numbers, and 99999999999 does not fit. The section u5 is
// needed for this: next to sections of other types the number would not have to be read.
TEST(StorageHub, ATextThatCannotBeOrderedIsNotHandedOut)
{
    TStorageHub hub(std::string("[u99999999999]\nA=1\n[u5]\nB=2\n"));
    char* handed = nullptr;
    EXPECT_EQ(hub.SaveSettingsToMemory(&handed), MDL_NOT_COMPLETED);
    // The pointer stays null on failure, so the caller has nothing to free.
    EXPECT_EQ(handed, nullptr);
}

// The code is checked before any search: null and empty are invalid arguments, twelve characters
// pass and thirteen are too long. Only then can a section be reported as missing.
TEST(StorageHub, BodyLookupsCheckTheCodeThenFindTheSection)
{
    TStorageHub hub(std::string("[clABCDEFGHIJKL_Margin]\nTQBR=SBER\n[clM1_Margin_Template]\nTQBR=SBER\n"
                                "[clABCDEFGHIJKL]\nRestrictOpenSecurity=SBER\n[clT1_Client_Template]\nCLIENTS=C1\n"));
    struct Case
    {
        const char* code;
        bool isTemplate;
        // Margin and security settings are kept in separate sections, so one code can have one and
        // lack the other: M1 exists only as a margin template and T1 only as a client template.
        // Hence two expected results in a row.
        int32_t margin;
        int32_t security;
    };
    const Case cases[] = {
        {nullptr, false, MDL_INVALID_ARGUMENT, MDL_INVALID_ARGUMENT},
        {"", true, MDL_INVALID_ARGUMENT, MDL_INVALID_ARGUMENT},
        {"ABCDEFGHIJKL", false, MDL_OK, MDL_OK},
        {"ABCDEFGHIJKLM", false, MDL_CLIENT_CODE_TOO_LONG, MDL_CLIENT_CODE_TOO_LONG},
        {"ABCDEFGHIJKLM", true, MDL_TEMPLATE_CODE_TOO_LONG, MDL_TEMPLATE_CODE_TOO_LONG},
        {"NOPE", false, MDL_CLIENT_SECTION_MISSING, MDL_CLIENT_SECTION_MISSING},
        {"NOPE", true, MDL_TEMPLATE_MISSING, MDL_TEMPLATE_MISSING},
        {"M1", true, MDL_OK, MDL_TEMPLATE_MISSING},
        {"T1", true, MDL_TEMPLATE_MISSING, MDL_OK},
    };
    for (const Case& c : cases)
    {
        // The null code is replaced by a word first, because building a std::string from a null
        // pointer is undefined.
        SCOPED_TRACE(std::string(c.code == nullptr ? "(null)" : c.code) + (c.isTemplate ? " template" : " client"));
        DL::TClientMarginRestrictions* settings = nullptr;
        EXPECT_EQ(hub.GetMarginSettingsByCode(c.code, c.isTemplate, settings), c.margin);
        // The pointer starts as null and is set exactly when the call succeeds. The same rule is
        // checked for the body and for the security restrictions below.
        EXPECT_EQ(settings != nullptr, c.margin == MDL_OK);
        DL::TClientMarginRestrictionsBody* untouched = nullptr;
        DL::TClientMarginRestrictionsBody* body = untouched;
        EXPECT_EQ(hub.GetMarginTemplateSettings(c.code, c.isTemplate, body), c.margin);
        EXPECT_EQ(body != nullptr, c.margin == MDL_OK);
        DL::TClientSecurityRestrictions* restrictions = nullptr;
        EXPECT_EQ(hub.GetClientTemplateSettings(c.code, c.isTemplate, restrictions), c.security);
        EXPECT_EQ(restrictions != nullptr, c.security == MDL_OK);
    }
}

// Two contexts are equal when their client, leverage-like number, template ids and last argument
// agree. Each check below changes one of these and leaves the rest alone.
TEST(StorageHub, ClientContextsCompareWithoutTheirResolvedSettings)
{
    const TStorageHub hub{std::string()};
    const DL::TClientTemplateIds ids{{1, 2, 3}};
    const DL::TClientSettingsData context = hub.GetClientSettingsData("C1", 2.004, std::nullopt, 0);
    // A difference of 0.004 in the second argument still counts as equal, while 0.02 in the next
    // line does not. Callers cannot use this comparison to notice very small changes.
    EXPECT_TRUE(context == hub.GetClientSettingsData("C1", 2.0, std::nullopt, 0));
    EXPECT_FALSE(context == hub.GetClientSettingsData("C1", 2.02, std::nullopt, 0));
    EXPECT_FALSE(context == hub.GetClientSettingsData("C2", 2.0, std::nullopt, 0));
    EXPECT_FALSE(context == hub.GetClientSettingsData("C1", 2.0, std::nullopt, 1));
    // Ids that are absent differ from ids that are given. The next line compares two contexts with
    // the same ids and finds them equal.
    EXPECT_FALSE(context == hub.GetClientSettingsData("C1", 2.0, ids, 0));
    EXPECT_TRUE(hub.GetClientSettingsData("C1", 2.0, ids, 0) == hub.GetClientSettingsData("C1", 2.0, ids, 0));
    const DL::TClientSettingsData unnamed = hub.GetClientSettingsData(nullptr, 1, std::nullopt, 0);
    // A null client code is stored as an empty string, so the field can be read without a check
    // for null.
    EXPECT_EQ(unnamed.clientCode, "");
    EXPECT_EQ(unnamed.marginRestrictions, nullptr);
}

// The lists are written from sets and not from the original lines: codes come out sorted and once
// each, and the values after the equals sign are not kept, so "B=x" and "B=" become one "B=".
TEST(StorageHub, CodeListsAreWrittenBackFromTheirSets)
{
    struct Case
    {
        const char* text;
        const char* section;
        const char* written;
    };
    // In [ClientCval] the written value depends on the General sign and not on the value read:
    // with the sign at 2 the clients are written with 1, and with the default sign of 1 they are
    // written with 2. An [IgnoreChecks] list without clients leaves no section at all.
    const Case cases[] = {
        {"[NegDealClasses]\nB=x\nA=\nB=\n", "NegDealClasses", "A=\nB=\n"},
        {"[TransferBoard]\nTQBR=1\n", "TransferBoard", "TQBR=\n"},
        {"[General]\nClientCval=2\n[ClientCval]\nC2=5\nC1=2\n", "ClientCval", "C1=1\nC2=1\n"},
        {"[ClientCval]\nC1=1\n", "ClientCval", "C1=2\n"},
        {"[IgnoreChecks]\nClients= C2 ,C1\n", "IgnoreChecks", "Clients=C1,C2\n"},
        {"[IgnoreChecks]\nClients=\n", "IgnoreChecks", ""},
    };
    for (const Case& c : cases)
    {
        TStorageHub hub{std::string(c.text)};
        EXPECT_EQ(SavedSection(hub, c.section), c.written) << c.text;
        // Loading the written form and saving it again must change nothing, whatever shape the
        // first text had.
        TStorageHub again{Saved(hub)};
        EXPECT_EQ(Saved(again), Saved(hub)) << c.text;
    }

    TStorageHub hub(std::string("[TransferBoard]\nABCDEFGHIJKLMN=\nB=\n[ClientCval]\nC1=1\n"));
    MDL_Array<char*>* codes = nullptr;
    ASSERT_EQ(hub.GetTransferBoardFromGlobal(&codes), MDL_OK);
    ASSERT_EQ(codes->count, 2u);
    // The code of fourteen letters is cut to twelve in the array that is handed out.
    EXPECT_STREQ(codes->items[0], "ABCDEFGHIJKL");
    EXPECT_STREQ(codes->items[1], "B");
    void* holder = codes;
    // One call releases the array; the items are not freed one by one here.
    EXPECT_EQ(hub.FreeMemory(&holder), MDL_OK);
    EXPECT_EQ(hub.GetTransferBoardFromGlobal(nullptr), MDL_INVALID_ARGUMENT);
    // An absent section answers "not found". This differs from the emptied client list below,
    // which answers OK with a count of zero.
    EXPECT_EQ(hub.GetNegDealClassesFromGlobal(&codes), MDL_NOT_FOUND);
    EXPECT_EQ(hub.GetIgnoreCheckinglimitsExceptForClientsFromGlobal(&codes), MDL_NOT_FOUND);

    // Switching the valuation sign on empties the client list.
    EXPECT_EQ(hub.SetClientCvalSignToGlobal(true), MDL_OK);
    // Reset to null so that the check below proves that the getter filled the pointer.
    codes = nullptr;
    ASSERT_EQ(hub.GetClientCvalListFromGlobal(&codes), MDL_OK);
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(codes->count, 0u);
    EXPECT_EQ(SavedSection(hub, "ClientCval"), "");
    // With the list empty, the sign is the only thing left to save, and it is written because it
    // differs from the default of 1.
    EXPECT_EQ(SavedSection(hub, "General"), "ClientCval=2\n");
}

TEST(StorageHub, ClassKindsAndLookupsOverTheConstructorsLists)
{
    // The argument is a 64-bit mask of class kinds, and one bit can satisfy several predicates:
    // bit 12 is both a repo and an ORCB class. The constant has to be uint64_t, since shifting a
    // plain int by 33 would be undefined.
    EXPECT_TRUE(TStorageHub::IsRepoClass(uint64_t{1} << 12));
    EXPECT_FALSE(TStorageHub::IsRepoCcpClass(uint64_t{1} << 12));
    EXPECT_TRUE(TStorageHub::IsOrcbClass(uint64_t{1} << 12));
    EXPECT_TRUE(TStorageHub::IsRpcCcpClass(uint64_t{1} << 33));
    EXPECT_FALSE(TStorageHub::IsRpcClass(uint64_t{1} << 33));

    TStorageHub hub(std::string("[General]\nSPOTCLASSES=CETS\nCLASSESWITHOUTPARTEXEC=TQBR\n"
                                "[REPLACEABLEINSTRUMENTS]\nMAIN=R1\n"
                                "[MarketToLimitOrderPricePercent]\nTQBR=1,2\n"));
    EXPECT_TRUE(hub.IsInSpotClasses("CETS"));
    EXPECT_FALSE(hub.IsInSpotClasses(nullptr));
    EXPECT_TRUE(hub.IsClassWithoutPartExec("TQBR"));
    EXPECT_EQ(hub.GetMainInstrumetnByReplaceableInstruments("R1"), "MAIN");
    // An instrument without a main one is returned as it is, so callers can use the result without
    // asking whether a replacement exists.
    EXPECT_EQ(hub.GetMainInstrumetnByReplaceableInstruments("R2"), "R2");

    DL::TMarketToLimitOrderPricePercent percent;
    EXPECT_FALSE(hub.GetMarketToLimitOrderPricePercent(nullptr, percent));
    ASSERT_TRUE(hub.GetMarketToLimitOrderPricePercent("TQBR", percent));
    EXPECT_DOUBLE_EQ(percent.second, 2);
    ASSERT_TRUE(hub.GetMarketToLimitOrderPricePercent("EQBR", percent)) << "no default: true with nothing";
    // The section exists but has neither a line for this class nor a common one. The call still
    // returns true, with -1 as the mark for no value, so callers have to look at the values too.
    EXPECT_DOUBLE_EQ(percent.first, -1);
    TStorageHub none{std::string()};
    // Without the section the call returns false, even though the class is the same one that was
    // found in the other hub.
    EXPECT_FALSE(none.GetMarketToLimitOrderPricePercent("TQBR", percent));

    // Zero-filled, so the fields that are not set below have defined values and the copied codes
    // are terminated.
    MDL_SecWithWeightAndRestrictions weights[2] = {};
    std::strcpy(weights[0].secCode, "SBER");
    weights[0].longCoeff = 1;
    weights[0].shortCoeff = 1;
    std::strcpy(weights[1].secCode, "GAZP");
    weights[1].longCoeff = 1;
    weights[1].shortCoeff = 0.5;
    const MDL_Array<MDL_SecWithWeightAndRestrictions> in{2, weights};
    MDL_Array<MDL_SecWithCoeffs>* out = nullptr;
    ASSERT_EQ(hub.GetInstrumentListWithCoefficientsFromInstrumentListWithWeightAndRestrictions(&in, &out), MDL_OK);
    // SBER has both coefficients at 1 and is left out. GAZP stays because its short coefficient is
    // 0.5.
    ASSERT_EQ(out->count, 1u);
    EXPECT_STREQ(out->items[0].secCode, "GAZP");
    EXPECT_DOUBLE_EQ(out->items[0].shortCoeff, 0.5);
    void* holder = out;
    EXPECT_EQ(hub.FreeMemory(&holder), MDL_OK);
    EXPECT_EQ(hub.GetInstrumentListWithCoefficientsFromInstrumentListWithWeightAndRestrictions(&in, nullptr),
              MDL_INVALID_ARGUMENT);
    // The count of 1 limits the same array to SBER. Nothing is left after the filter, and the
    // answer is "not found" instead of an empty array.
    const MDL_Array<MDL_SecWithWeightAndRestrictions> ones{1, weights};
    EXPECT_EQ(hub.GetInstrumentListWithCoefficientsFromInstrumentListWithWeightAndRestrictions(&ones, &out),
              MDL_NOT_FOUND);
}

// One library names tags in many sections and in several key forms. The indexes built from it
// overlap but differ in which sections they cover and in letter case, so they are checked one by
// one.
TEST(StorageHub, TagsLimitKindsAndTariffPlansAreIndexedFromEverySection)
{
    const TStorageHub hub(
        std::string("[General]\nLimitKinds=0,1\nNegativeMoneyToShort=1,NT1,NT2\n"
                    "[BoardTag]\nT1=TQBR,EQBR*\n"
                    "[CommissionTags]\nBroker_C1=X1,X2\nOther=Y\n"
                    "[AddLimitBoards]\nL1=B1,B2\n"
                    "[SpecialTradingAccounts]\nNonMarginTrdAcc_S1=A1\n"
                    "[AddZadolgBoards]\nZ1=ZB1, ZB2\nusetotalbalance=1\n"
                    "[REPOLimitBoards]\nRK=RV\n"
                    "[AddCommonTrdacc]\nAC=TA1\n"
                    "[TRANOUTTAG]\nTT=TC1,USD\n"
                    "[clT_Margin_Template]\nLimitKinds=0,2\nMainMarginClasses=TQBR\nMt_TAG=TQBR,SMAL\n"
                    "SECTOBOARD_sb=SBER\nSBER_DISC=1\nUseCommonTrdAcc=1\nAddCommonTrdAcc_CT=x\n"
                    "[clC1_Margin]\nLimitKinds=0,1\nGAZP_DISC=2\n"
                    "[clC1]\nAddMultiCurrency_MC=USD\n"
                    "[SecurityDiscounts]\nLKOH=1\n"
                    "[CommissionScaleBoards_TP1]\nTQBR,SMAL=\n"
                    "[tpTP1_bdTQBR_CommissionScale]\n0=0.05\n"
                    "[bdEQBR_CommissionScale]\n0=0.01\n"
                    "[xbdY_CommissionScale]\n0=0.02\n"));
    const DL::TTagToStrListStorage* boardTags = hub.GetTagStorage(DL::iscBoardTag);
    ASSERT_NE(boardTags, nullptr);
    EXPECT_TRUE(boardTags->IsInSettings("T1", "TQBR"));
    // A section that is no tag list has no storage, and the answer is null.
    EXPECT_EQ(hub.GetTagStorage(DL::iscGeneral), nullptr);
    // The part after "Broker_" is the tag. "Other=Y" has no such prefix, so neither Other nor Y is
    // counted.
    EXPECT_EQ(hub.GetBrokerCommissionTags(), (std::set<std::string>{"C1"}));
    EXPECT_EQ(hub.GetAllTagsBySettings(),
              (std::set<std::string>{"AC", "B1", "B2", "C1", "L1", "S1", "T1", "X1", "X2"}));
    // This index folds the tag to lower case and leaves out the pattern "EQBR*", keeping only the
    // plain class code.
    EXPECT_EQ(hub.GetTagListsBySection().at("BoardTag").at("t1"), (std::set<std::string>{"TQBR"}));
    // The space after the comma is trimmed, so " ZB2" is found as "ZB2". The line
    // "usetotalbalance" in the same section is a switch and not a tag, as the next check shows.
    EXPECT_EQ(hub.GetAddZadolgBoards().at("Z1"), (std::set<std::string>{"ZB1", "ZB2"}));
    EXPECT_TRUE(hub.IsAssessTotalDebtByMarket());

    // Tags named anywhere; the first item of "NegativeMoneyToShort" is its
    // mode, not a tag. The default portfolio-risk configuration names the
    // board tag "EQTV".
    const std::set<std::string> expected = {"AC", "CT", "EQTV", "MC",  "MT", "NT1", "NT2",
                                            "RK", "RV", "SB",   "TC1", "Z1", "ZB1", "ZB2"};
    EXPECT_EQ(hub.GetAllTags(), expected);
    // The outer key is the template's code and the inner key is the tag as written, "Mt", while
    // the set of all tags holds it as "MT".
    EXPECT_EQ(hub.GetTagBoards().at("T").at("Mt"), (std::set<std::string>{"SMAL", "TQBR"}));
    // A tag from a "SECTOBOARD_" key is listed without boards, since its value names securities.
    EXPECT_TRUE(hub.GetTagBoards().at("T").at("SB").empty());
    // Collected from the template, the client's section and [SecurityDiscounts] together.
    EXPECT_EQ(hub.GetAllSecsWithDiscs(), (std::set<std::string>{"GAZP", "LKOH", "SBER"}));

    // The union of the three lists in ascending order: 0,1 from General, 0,2 from the template and
    // 0,1 from the client.
    EXPECT_EQ(hub.GetAllFirmLimitKinds(), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(hub.IsTxLimitKindEqualForAllTemplates());
    EXPECT_TRUE(hub.IsSpecialLimitKindsListSetInTemplates());
    EXPECT_TRUE(hub.IsAnyMainMarginClassesSetInTemplates());

    // A scale section of a plan gives its board; a name with "bd" but no
    // "_bd" names no board and is passed over.
    EXPECT_EQ(hub.TariffPlans().GetAllPlanesNames(), (std::vector<std::string>{"TP1"}));
    // The scale section that names the plan TP1 gives TP1 its board. The one without a plan goes
    // to "DefaultTP", which makes two plans here, although the list of plan names above has only
    // TP1.
    EXPECT_NE(hub.TariffPlansWithCommRates().GetClassSettingsByPlane("TP1", "TQBR"), nullptr);
    EXPECT_NE(hub.TariffPlansWithCommRates().GetClassSettingsByPlane("DefaultTP", "EQBR"), nullptr);
    EXPECT_EQ(hub.TariffPlansWithCommRates().GetPlans().size(), 2u);
}

// Two questions are kept apart: whether the templates agree with each other and whether any of
// them departs from the General list. The kinds themselves are the union of the lists.
TEST(StorageHub, LimitKindsOfTemplatesAgainstTheGeneralOnes)
{
    struct Case
    {
        const char* text;
        std::vector<int> kinds;
        bool equalForAll;
        bool special;
    };
    // In the third row a single template has 1,2 against 0,2 in General: it agrees with itself, so
    // the first flag is true, but it counts as special. In the last row an empty list in a
    // template is special too, although it adds no kind.
    const Case cases[] = {
        {"", {}, true, false},
        {"[General]\nLimitKinds=0,2\n[clT_Margin_Template]\nLimitKinds=0,2\n", {0, 2}, true, false},
        {"[General]\nLimitKinds=0,2\n[clT_Margin_Template]\nLimitKinds=1,2\n", {0, 1, 2}, true, true},
        // Sections are read in name order: the template's list ends above
        // the largest kind the client's section gave.
        {"[General]\nLimitKinds=0,2\n[clA_Margin]\nLimitKinds=0,2\n[clB_Margin_Template]\nLimitKinds=0,3\n",
         {0, 2, 3},
         false,
         true},
        {"[clT_Margin_Template]\nLimitKinds=\n", {}, true, true},
    };
    for (const Case& c : cases)
    {
        const TStorageHub hub{std::string(c.text)};
        EXPECT_EQ(hub.GetAllFirmLimitKinds(), c.kinds) << c.text;
        EXPECT_EQ(hub.IsTxLimitKindEqualForAllTemplates(), c.equalForAll) << c.text;
        EXPECT_EQ(hub.IsSpecialLimitKindsListSetInTemplates(), c.special) << c.text;
        EXPECT_FALSE(hub.IsAnyMainMarginClassesSetInTemplates()) << c.text;
    }
}

TEST(StorageHub, NegativeMoneyToShortFollowsTheBodyThatApplies)
{
    const TStorageHub hub(std::string("[General]\nNegativeMoneyToShort=1,TQBR\n"
                                      "[clC1_Margin]\nNegativeMoneyToShort=2,SPBFUT,TQTF\n"
                                      "[clC2_Margin]\nNegativeMoneyToShort=2\n"));
    struct Case
    {
        const char* client;
        const char* classCode;
        int32_t mode;
    };
    // C1 has a record of its own, so for TQBR it answers 0 even though the global record lists
    // that class: the two records are not merged. A null class code skips the class check and
    // gives the mode itself.
    const Case cases[] = {
        {"C1", "SPBFUT", 2}, {"C1", "TQTF", 2}, {"C1", "TQBR", 0},
        {"C1", nullptr, 2},  {"C2", "TQBR", 2}, {"C2", "EQOB", 2},  // one item: no class list
        {"C9", "TQBR", 1},   {"C9", "TQTF", 0}, {"C9", nullptr, 1}, // the global record
    };
    for (const Case& c : cases)
    {
        const DL::TClientSettingsData context = hub.GetClientSettingsData(c.client, 1.0, std::nullopt, 0);
        EXPECT_EQ(hub.NegativeMoneyToShort(context, c.classCode), c.mode)
            << c.client << " " << (c.classCode == nullptr ? "null" : c.classCode);
        // The resolved record and body are kept in the context.
        EXPECT_NE(context.marginRestrictions, nullptr);
        // Asking for the body again returns the pointer the context already holds.
        EXPECT_EQ(hub.GetPClientMarginRestrictionsBody(context), context.marginBody);
    }
}

TEST(StorageHub, GroupsOfInstrumentsAndClassesAreReadByName)
{
    const TStorageHub hub(std::string("[GroupsOfInstrumentsAndClasses]\ngroup1_classes_cls1=sec1\n"
                                      "GROUP1_CLASSES_CLS2=SEC2\nALL_CLASSES_<ALL>=<ALL>\n"
                                      "EMPTY1_CLASSES_=S\nEMPTY2_CLASSES_C=\nNOMARK=S\n"));
    const auto& groups = hub.GetGroupsOfInstrumentsAndClasses().GetGroups();
    // Only GROUP1 and ALL are complete. EMPTY1 has no classes, EMPTY2 has no securities and NOMARK
    // lacks the "_CLASSES_" part, so these three are dropped.
    ASSERT_EQ(groups.size(), 2u);
    // The first line of a name in key order wins; instruments keep case.
    const auto& group1 = groups.at("GROUP1");
    // The group name and the class codes are folded to upper case, so both spellings of the group
    // meet under GROUP1.
    EXPECT_EQ(group1.classes.rows, (std::set<std::string>{"CLS1"}));
    EXPECT_EQ(group1.securities.rows, (std::set<std::string>{"sec1"}));
    EXPECT_TRUE(groups.at("ALL").classes.isAll);
    EXPECT_TRUE(groups.at("ALL").securities.isAll);
    // The two kinds of groups are separate tables; this section does not fill the one for complex
    // instruments.
    EXPECT_TRUE(hub.GetComplexInstruments().GetGroups().empty());
}

// The light load replaces a fixed part of the settings as a whole and leaves the rest. The saved
// text has to follow, so old entries must vanish from it and not only from the getters.
TEST(StorageHub, TheLightLoadTakesOverItsSettingsAndTheSavedTextAgrees)
{
    TStorageHub hub(std::string("[General]\nClientCval=2\nComplexInstrumentsAccessControl=1\nLimitsInLots=0\n"
                                "[ClientCval]\nOLD=1\n"
                                "[ComplexInstruments]\nOLDCAT_CLASSES_TQBR=SBER\n"
                                "[clR1_Restriction_Template]\nQualifiedInvestors=1\n"
                                "[clC1]\nRestrictOpenSecurity=SBER\n"));
    // The hub is captured by reference, so the lambda sees its state at each call, both before and
    // after the light load.
    const auto accessControl = [&hub]
    {
        bool on = false;
        EXPECT_EQ(hub.GetComplexInstrumentsAccessControlFromGlobal(&on), MDL_OK);
        return on;
    };
    EXPECT_EQ(hub.InitLite(nullptr), MDL_INVALID_ARGUMENT);
    // A refused load has changed nothing: the switch from the first text is still on.
    EXPECT_TRUE(accessControl());

    ASSERT_EQ(hub.InitLite("[General]\nComplexInstrumentsTypesWithoutRestrictions=b,a\nLimitsInLots=1\n"
                           "[ClientCval]\nNEW=1\n"
                           "[ComplexInstruments]\ncat1_classes_cls1,cls2=sec1\n"
                           "[clR2_Restriction_Template]\nQualifiedInvestors=1\n"),
              MDL_OK);
    // The new text does not mention the switch, and it goes back to off. Within its part the light
    // load does not keep old values for missing keys, and ClientCval likewise returns to its
    // default of 1.
    EXPECT_FALSE(accessControl());
    EXPECT_EQ(hub.ClientCval(), 1);
    // The list is replaced, not merged, so OLD is gone.
    EXPECT_EQ(hub.GetClientCvals(), (std::set<std::string>{"NEW"}));
    // The set is folded to upper case and sorted, while the saved text below keeps the value as it
    // was given, "b,a".
    EXPECT_EQ(hub.GetComplexInstrumentsTypesWithoutRestrictions(), (std::set<std::string>{"A", "B"}));
    const auto& categories = hub.GetComplexInstruments().GetGroups();
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories.at("CAT1").classes.rows, (std::set<std::string>{"CLS1", "CLS2"}));
    EXPECT_TRUE(hub.RestrictionsCache().IsTemplateExist("R2"));
    EXPECT_FALSE(hub.RestrictionsCache().IsTemplateExist("R1"));
    // Settings outside the light load stay.
    EXPECT_FALSE(hub.LimitsInLots());

    const std::string saved = Saved(hub);
    // The categories are written from the table the light load filled.
    EXPECT_NE(saved.find("[ComplexInstruments]\r\nCAT1_Classes_CLS1,CLS2=sec1\r\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("OLDCAT"), std::string::npos) << saved;
    // The switch is off again and leaves no line behind, although the first text had set it.
    EXPECT_EQ(saved.find("ComplexInstrumentsAccessControl"), std::string::npos) << saved;
    EXPECT_NE(saved.find("ComplexInstrumentsTypesWithoutRestrictions=b,a\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[clR2_Restriction_Template]"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("[clR1_Restriction_Template]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[clC1]"), std::string::npos) << saved;

    // The saved text alone must bring back the same state, including what came in through the
    // light load.
    TStorageHub reloaded(saved);
    EXPECT_EQ(Saved(reloaded), saved);
    EXPECT_EQ(reloaded.GetClientCvals(), hub.GetClientCvals());
    EXPECT_EQ(reloaded.GetComplexInstrumentsTypesWithoutRestrictions(),
              hub.GetComplexInstrumentsTypesWithoutRestrictions());
    EXPECT_EQ(reloaded.GetComplexInstruments().GetGroups().count("CAT1"), 1u);
}

// The form of the key decides what a line is: flood control lines and lines of four items go to
// different tables, and lines of other forms are passed over.
TEST(StorageHub, PreTradeSectionsAreReadByKind)
{
    const TStorageHub hub(std::string("[PreTrade_7]\nFLOODCONTROL,C1,5,10,60=0\nFLOODCONTROL,C2,5,10,60=1\n"
                                      "FloodControl,C3,5,10,60=1\nFLOODCONTROL,C6,1=1\n"
                                      "C4,TXT,2.5,CODE1234567890=1\nC5,T,1,X=0\nA,B,C=1\n"
                                      "[PreTrade_x]\nC7,T,1,X=1\n"));
    const auto& flood = hub.GetFloodControlSettings().at(7);
    // C3 is left out because its keyword is not in upper case, and C6 because its key lacks the
    // remaining numbers.
    ASSERT_EQ(flood.size(), 2u);
    // A line switched off with "=0" is still stored, with its first value set to 0: 5,10,60
    // becomes 0,10,60. C2 is switched on and keeps its 5.
    EXPECT_EQ(std::vector<int32_t>(flood.at("C1").values, flood.at("C1").values + 3),
              (std::vector<int32_t>{0, 10, 60}));
    EXPECT_EQ(std::vector<int32_t>(flood.at("C2").values, flood.at("C2").values + 3),
              (std::vector<int32_t>{5, 10, 60}));

    std::vector<std::pair<std::string, DL::TPreTradeSettings>> list;
    ASSERT_TRUE(hub.GetPreTradeSettingsList(7, list));
    // Only C4 and C5 have four items in their keys. The key "A,B,C" has three and is skipped.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].first, "C4");
    EXPECT_EQ(list[0].second.text, "TXT");
    EXPECT_DOUBLE_EQ(list[0].second.value, 2.5);
    // The code is cut to twelve characters.
    EXPECT_STREQ(list[0].second.code, "CODE12345678");
    EXPECT_TRUE(list[0].second.enabled);
    EXPECT_FALSE(list[1].second.enabled);
    // A kind that is no number is kind 0.
    ASSERT_TRUE(hub.GetPreTradeSettingsList(0, list));
    EXPECT_EQ(list[0].first, "C7");
    EXPECT_FALSE(hub.GetPreTradeSettingsList(9, list));
    // The list still held the entries of kind 0, so this shows that a failed call empties it.
    EXPECT_TRUE(list.empty());

    std::set<std::string> clients;
    for (const auto& [code, data] : hub.GetPreTradeClients())
        clients.insert(data.subBroker);
    // Clients come from both tables. C3 and C6 are absent, because their lines were not accepted.
    EXPECT_EQ(clients, (std::set<std::string>{"C1", "C2", "C4", "C5", "C7"}));
    // Of these lines only those of the settings list name tags; the flood control clients C1 and
    // C2 do not appear.
    EXPECT_EQ(hub.GetAllTags(), (std::set<std::string>{"C4", "C5", "C7", "EQTV"}));
}

// The firm comes from the section name after the underscore, or from the FIRM key when the section
// has no suffix. Clients and trade accounts are indexed separately for each firm.
TEST(StorageHub, FuturesClientCodesAreReadPerFirm)
{
    const TStorageHub hub(std::string("[ChangeFutClientCodes]\nFIRM=F2\nC8=E1\n"
                                      "[ChangeFutClientCodes_F1]\nC1=A1, A2\nC2=TOOLONGACCOUNT1\nFIRM=X\nC3=\n"
                                      "[ChangeFutClientCodes_F2]\nC1=B1\n"
                                      "[ChangeFutClientCodes_F3]\nC1=G1,A1\n"
                                      "[ChangeFutClientCodesX]\nC1=H1\n"
                                      "[ChangeFutClientCodes_F1234567890123]\nC1=J1\n"));
    const auto& clients = hub.GetChangeFutClientCodesByFirm();
    const auto& accounts = hub.GetChangeFutClientCodesByTrdAcc();
    // Firms F1, F2 and F3 remain. A suffix without an underscore names no firm, and the firm code
    // of fourteen characters is not taken.
    EXPECT_EQ(clients.size(), 3u);
    // The account text is kept as written. C2 is dropped with its overlong account, C3 has no
    // account, and the FIRM line is not read as a client.
    EXPECT_EQ(clients.at("F1"), (DL::TStorageHub::TFutClientCodes{{"C1", "A1, A2"}}));
    // C1 is listed by F3 as well: the firm that listed it first is marked
    // too.
    EXPECT_EQ(accounts.at("F1").at("A2"), std::make_pair(std::string("C1"), true));
    EXPECT_EQ(accounts.at("F1").size(), 2u);
    // The second section of a firm adds nothing.
    EXPECT_EQ(clients.at("F2"), (DL::TStorageHub::TFutClientCodes{{"C8", "E1"}}));
    // A client another firm lists too is marked where it is read second.
    EXPECT_EQ(accounts.at("F3").at("G1"), std::make_pair(std::string("C1"), true));
    EXPECT_TRUE(hub.IsFirmWithEDP("F3"));
    // In a section that has a suffix, "FIRM=X" names no firm.
    EXPECT_FALSE(hub.IsFirmWithEDP("X"));

    const TStorageHub noFirm(std::string("[ChangeFutClientCodes]\nC1=A1\n"));
    // Without a suffix and without a FIRM key there is no firm to file the clients under, so the
    // section gives nothing.
    EXPECT_TRUE(noFirm.GetChangeFutClientCodesByFirm().empty());
}

TEST(StorageHub, ExemptTradeAccountsAndAdditionalCurrenciesNameTags)
{
    TStorageHub hub(std::string("[IGNORETRDACC]\nTA1=S1, S2\nTA2=\n"
                                "[AddMultiCurrency]\nmc1=usd, eur\n"));
    // TA2 has no securities and gets no entry or tag, yet its line is still there in the saved
    // text checked below.
    EXPECT_EQ(hub.GetIgnoreTrdAcc().size(), 1u);
    EXPECT_EQ(hub.GetIgnoreTrdAcc().at("TA1"), (std::set<std::string>{"S1", "S2"}));
    ASSERT_EQ(hub.GetAddMultiCurrency().size(), 1u);
    // The tag and the currencies are folded to upper case in the index only; the saved line keeps
    // "mc1=usd, eur".
    EXPECT_EQ(hub.GetAddMultiCurrency().at("MC1"), (std::set<std::string>{"EUR", "USD"}));
    EXPECT_EQ(hub.GetAllTags(), (std::set<std::string>{"EQTV", "MC1", "TA1"}));

    // The sections are written back as they were read.
    const std::string saved = Saved(hub);
    EXPECT_NE(saved.find("[IGNORETRDACC]\r\nTA1=S1, S2\r\nTA2=\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("mc1=usd, eur\r\n"), std::string::npos) << saved;
}

// A section with a "Clients" line acts as a template, one with another suffix stands for a base
// asset, and the bare name is the global section. The role decides where the base asset comes from
// and how the links are made.
TEST(StorageHub, PortfolioRiskSectionsTakePartByRoleAndLinkTheirAssets)
{
    const TStorageHub hub(std::string("[PortfolioRiskConfig]\nBOARDTAG=GTAG\nLIMITKIND=2\nACC1_KGO=3\n"
                                      "[PortfolioRiskConfig_SI]\nKGO=0\n"
                                      "[PortfolioRiskConfig_ABCDEFGHIJKLMNOP]\nX=1\n"
                                      "[PortfolioRiskConfig_]\nX=1\n"
                                      "[PortfolioRiskConfig_Empty]\nClients=\n"
                                      "[PortfolioRiskConfig_T1]\nClients=C1,PR*\nMainSec=SEC1\nMainAsset=MA1\n"
                                      "AddBaseAssets=AB1\nBOARDTAG=TTAG\n"
                                      "[PortfolioRiskConfig_T2]\nClients=C2\nA_B_VOLATILITY=5\nORDERKGO=2\n"
                                      "[PortfolioRiskConfig_Z1]\nMainSec=ZS\nMainAsset=MA1\n"
                                      "[PortfolioRiskConfig_Z2]\nMainSec=ZS2\nMainAsset=MA1\nCURRENCY=USD\n"));
    const auto& configs = hub.GetPortRiskConfigs();
    std::set<std::string> names;
    for (const auto& [name, config] : configs)
        names.insert(name);
    // Two sections take no part: the one whose suffix is empty and the one whose client list is
    // empty.
    EXPECT_EQ(names,
              (std::set<std::string>{"PortfolioRiskConfig", "PortfolioRiskConfig_ABCDEFGHIJKLMNOP",
                                     "PortfolioRiskConfig_SI", "PortfolioRiskConfig_T1", "PortfolioRiskConfig_T2",
                                     "PortfolioRiskConfig_Z1", "PortfolioRiskConfig_Z2"}));
    // The return type is written out so that the lambda returns a reference; otherwise each call
    // would copy the configuration.
    const auto common = [&configs](const char* name) -> const DL::TRiskConfig& { return configs.at(name).common; };
    EXPECT_STREQ(common("PortfolioRiskConfig_SI").baseAsset, "SI");
    // The suffix is cut to twelve characters in the base asset, while the map keeps the full
    // section name as its key.
    EXPECT_STREQ(common("PortfolioRiskConfig_ABCDEFGHIJKLMNOP").baseAsset, "ABCDEFGHIJKL");
    // A template takes its base asset from "MainSec" and not from its suffix. T2 has no such line,
    // so its base asset is empty.
    EXPECT_STREQ(common("PortfolioRiskConfig_T1").baseAsset, "SEC1");
    EXPECT_STREQ(common("PortfolioRiskConfig_T2").baseAsset, "");
    EXPECT_DOUBLE_EQ(common("PortfolioRiskConfig_SI").kgo, 1) << "a zero KGO reads 1";
    EXPECT_DOUBLE_EQ(common("PortfolioRiskConfig_T2").orderKgo, 2);
    // Board tag: the section's, else the global section's; the limit kind
    // always the global one; the currency the section's or the main one.
    EXPECT_STREQ(common("PortfolioRiskConfig_SI").boardTag, "GTAG");
    EXPECT_STREQ(common("PortfolioRiskConfig_T1").boardTag, "TTAG");
    EXPECT_EQ(common("PortfolioRiskConfig_T1").limitKind, 2);
    EXPECT_STREQ(common("PortfolioRiskConfig_Z1").currency, "SUR");
    EXPECT_STREQ(common("PortfolioRiskConfig_Z2").currency, "USD");
    EXPECT_EQ(common("PortfolioRiskConfig_T1").mainSec, std::make_pair(std::string("SEC1"), std::string()));

    // Trade accounts that override a section.
    const DL::TPortRiskConfig& global = configs.at("PortfolioRiskConfig");
    // The key "ACC1_KGO" is an account followed by a parameter name, and it creates a
    // configuration for that account.
    ASSERT_EQ(global.byTradeAccount.count("ACC1"), 1u);
    EXPECT_DOUBLE_EQ(global.byTradeAccount.at("ACC1").kgo, 3);
    EXPECT_DOUBLE_EQ(global.byTradeAccount.at("ACC1").orderKgo, 3) << "the account's own KGO";
    EXPECT_STREQ(global.byTradeAccount.at("ACC1").boardTag, "GTAG");
    // The account is all that stands before the parameter name, so it may contain an underscore
    // itself: "A_B_VOLATILITY" belongs to A_B.
    EXPECT_DOUBLE_EQ(configs.at("PortfolioRiskConfig_T2").byTradeAccount.at("A_B").volatility, 5);

    // Links: by client and prefix from the template, for every client from
    // the first base-asset section in name order.
    const auto& links = hub.GetChildToParentBaseAssets();
    const DL::TChBaToPtBa& ma1 = links.at("MA1");
    // "Clients=C1,PR*" is split by form: C1 is filed as an exact code and PR, without its star, as
    // a prefix.
    EXPECT_EQ(ma1.mainByClient, (std::map<std::string, std::string>{{"C1", "SEC1"}}));
    EXPECT_EQ(ma1.mainByClientPrefix.at("PR"), "SEC1");
    // Z1 and Z2 both name MA1 as their main asset. Z1 comes first in name order, so its ZS is
    // kept.
    EXPECT_EQ(ma1.mainForAll, "ZS");
    EXPECT_EQ(links.at("AB1").additionalByClient.at("C1"), "SEC1");
    EXPECT_EQ(links.at("AB1").additionalByClientPrefix.at("PR"), "SEC1");

    // EQTV is absent because the global section gives its own board tag, which replaces the
    // default.
    EXPECT_EQ(hub.GetAllTags(), (std::set<std::string>{"GTAG", "TTAG"}));
}

// Section E sets nothing the checks look at and so shows the defaults. Section F overrides some of
// them, and its account ACC1 overrides one more.
TEST(StorageHub, PortfolioRiskParametersTheirDefaultsAndTheirOverrides)
{
    const TStorageHub hub(
        std::string("[PortfolioRiskConfig_E]\nX=1\n"
                    "[PortfolioRiskConfig_F]\nSPREADTIERS=X,1,A,2\nSPREAD_A_X=50\nSPREAD_SPT_FUT=40\n"
                    "VOLATILITYSLOPE_LONG_CALL=5,1.2,-5,0.8\nVOLATILITYSLOPE_SHORT_CALL=1,2,3\n"
                    "KGO=1\nORDERKGO=3\nACC1_VOLATILITY=50\nPRICESCANRANGETYPE=1\nPRICESCANRANGE=7\n"));
    const DL::TRiskConfig& empty = hub.GetPortRiskConfigs().at("PortfolioRiskConfig_E").common;
    EXPECT_EQ(empty.priceScanRangeType, 0);
    // The scan range sits in one of two fields, chosen by its type, and the other one holds -1.
    // Type 0 fills the second field here; section F has type 1 and fills the first with 7.
    EXPECT_DOUBLE_EQ(empty.priceScanRange, -1);
    EXPECT_DOUBLE_EQ(empty.priceScanRangeOfType0, 100);
    EXPECT_DOUBLE_EQ(empty.volatility, 100);
    EXPECT_DOUBLE_EQ(empty.kgo, 1);
    EXPECT_DOUBLE_EQ(empty.orderKgo, 1);
    EXPECT_DOUBLE_EQ(empty.boundaryImpliedRisk, 35);
    EXPECT_DOUBLE_EQ(empty.boundaryPriceChange, 200);
    EXPECT_DOUBLE_EQ(empty.restrictMaxVolatility, -1);
    EXPECT_TRUE(empty.portfolioValueModeBit0 && empty.portfolioValueModeBit1);
    EXPECT_EQ(empty.spreadTiers, (std::map<std::string, int32_t>{{"T1", 90}, {"T2", 180}, {"T3", 1000}}));
    // Three tiers give six pairs when each is also paired with itself, and SPT, FUT and OPT add
    // three more, which makes nine.
    ASSERT_EQ(empty.spreadLines.size(), 9u);
    for (const DL::TSpreadLine& line : empty.spreadLines)
    {
        EXPECT_DOUBLE_EQ(line.m_firstRate, 100);
        EXPECT_EQ(line.m_number, -1);
        EXPECT_EQ(line.m_baseAsset, "E");
    }
    EXPECT_EQ(empty.volatilitySlopes.size(), 4u);
    EXPECT_STREQ(empty.boardTag, "EQTV");
    EXPECT_STREQ(empty.currency, "SUR");

    const DL::TPortRiskConfig& f = hub.GetPortRiskConfigs().at("PortfolioRiskConfig_F");
    std::vector<std::string> legs;
    for (const DL::TSpreadLine& line : f.common.spreadLines)
        legs.push_back(line.m_firstLeg + "-" + line.m_secondLeg + "=" + std::to_string(int(line.m_firstRate)));
    // Lines given in the section come first, and the missing pairs follow with the rate 100. Two
    // tiers give three pairs, and the three among SPT, FUT and OPT bring the total to six.
    EXPECT_EQ(legs,
              (std::vector<std::string>{"A-X=50", "SPT-FUT=40", "A-A=100", "X-X=100", "SPT-OPT=100", "FUT-OPT=100"}));
    const auto& slopes = f.common.volatilitySlopes;
    ASSERT_EQ(slopes.at(0).size(), 2u);
    // The list is read in pairs and sorted by the first number, so "5,1.2,-5,0.8" starts with -5
    // and 0.8.
    EXPECT_DOUBLE_EQ(slopes.at(0)[0].first, -5);
    EXPECT_DOUBLE_EQ(slopes.at(0)[0].second, 0.8);
    EXPECT_TRUE(slopes.at(1).empty()) << "an odd list";
    EXPECT_DOUBLE_EQ(f.common.priceScanRange, 7);
    EXPECT_DOUBLE_EQ(f.common.priceScanRangeOfType0, -1);

    // The account repeats the section where it says nothing; its order KGO
    // follows its own KGO, and its default lines the section's rates.
    const DL::TRiskConfig& account = f.byTradeAccount.at("ACC1");
    EXPECT_DOUBLE_EQ(account.volatility, 50);
    EXPECT_DOUBLE_EQ(f.common.orderKgo, 3);
    // The account does not inherit the section's order KGO of 3. It takes its own KGO, which is
    // the section's 1.
    EXPECT_DOUBLE_EQ(account.orderKgo, 1);
    EXPECT_DOUBLE_EQ(account.priceScanRange, 7);
    EXPECT_EQ(account.volatilitySlopes.at(0).size(), 2u);
    ASSERT_EQ(account.spreadLines.size(), 6u);
    // The order of the account's lines is left open, so the pair is searched for. Its rate must be
    // the section's 40 and not the default of 100.
    for (const DL::TSpreadLine& line : account.spreadLines)
    {
        if (line.m_firstLeg == "SPT" && line.m_secondLeg == "FUT")
        {
            EXPECT_DOUBLE_EQ(line.m_firstRate, 40);
        }
    }
}

// The key holds an optional account, an optional other base asset and two legs. The value holds
// one or two rates and an optional number.
TEST(StorageHub, SpreadLineKeysAndValues)
{
    struct Case
    {
        const char* prefix;
        const char* key;
        const char* value;
        bool parses;
        const char* text; // other asset, legs, rates and number
    };
    // Without another base asset the section's own, B, is used. Round brackets let an asset
    // contain an underscore, as in "(A_B)". A single rate of 5 counts for both rates, and a
    // missing number reads -1. With an account prefix the key must start with that account, in any
    // letter case.
    const Case cases[] = {
        {"", "SPREAD_T1_T2", "5", true, "B T1 T2 5 5 -1"},
        {"", "spread_(A_B)_fut_OPT", "3,4,2", true, "A_B FUT OPT 3 4 2"},
        {"", "SPREAD_SI_T1_T2", "3,4", true, "SI T1 T2 3 4 -1"},
        {"acc1", "ACC1_SPREAD_T1_T2", "7", true, "B T1 T2 7 7 -1"},
        {"acc1", "SPREAD_T1_T2", "7", false, ""},
        {"", "SPREAD_T1", "5", false, ""},
        {"", "SPREAD_T1_T2_", "5", false, ""},
        {"", "SPREAD_A_B_C_D", "5", false, ""},
        {"", "SPREAD_T1_T2", "1,2,3,4", false, ""},
        {"", "KGO", "1", false, ""},
    };
    for (const Case& c : cases)
    {
        DL::TSpreadLine line;
        // The line is read only after a successful parse, so nothing is claimed about its contents
        // when the key or value is refused.
        ASSERT_EQ(TStorageHub::ParseSpreadLine(c.prefix, "B", c.key, c.value, line), c.parses) << c.key;
        if (!c.parses)
            continue;
        std::ostringstream text;
        // Joining the fields into one text lets a row state six expected values at once; the
        // stream prints whole rates without decimals.
        text << line.m_otherBaseAsset << " " << line.m_firstLeg << " " << line.m_secondLeg << " " << line.m_firstRate
             << " " << line.m_secondRate << " " << line.m_number;
        EXPECT_EQ(text.str(), c.text) << c.key;
        EXPECT_EQ(line.m_baseAsset, "B");
    }
}

TEST(StorageHub, SpotListsOfBaseAssetsAndTheSpreadOrder)
{
    const TStorageHub hub(std::string("[BaseAssets]\nSI=USDRUB,1000,EURRUB\n"
                                      "[BaseAssets_Template_A]\nCLIENTS=C1,C2\nRI=RTS,10\n"
                                      "[BaseAssets_Template_B]\nCLIENTS=C2\nBR=BRENT,5\n"
                                      "[BaseAssetsX]\nGD=GOLD\n"
                                      "[PORTFOLIOSPREADORDER]\nSI,RI=2\nBR,GD=1\nONE=0\nA,B,C=3\nX,Y=z\n"));
    const auto& spots = hub.GetSpotParams();
    const auto& global = spots.at("DEFAULT");
    // A number after an instrument is its ratio. In "USDRUB,1000,EURRUB" the last instrument has
    // none and gets 1.
    ASSERT_EQ(global.size(), 2u);
    EXPECT_DOUBLE_EQ(global.at("USDRUB").lotRatio, 1000);
    EXPECT_DOUBLE_EQ(global.at("EURRUB").lotRatio, 1);
    EXPECT_EQ(global.at("EURRUB").baseAsset, "SI");
    // "BaseAssetsX" counts as global too, and the first one in name order
    // keeps "DEFAULT"; a client of two templates keeps the first.
    EXPECT_EQ(global.count("GOLD"), 0u);
    // C2 stands in both templates. Template A comes first in name order, so C2 has RTS and not
    // BRENT.
    EXPECT_EQ(spots.at("C2").count("RTS"), 1u);
    EXPECT_EQ(spots.at("C2").count("BRENT"), 0u);

    std::vector<std::string> order;
    for (const DL::TPortfolioSpread& spread : hub.PortfolioSpreadOrder())
        order.push_back(spread.firstBaseAsset + "," + spread.secondBaseAsset + "=" + std::to_string(spread.seqNumber));
    // The order follows the number and not the text. "X,Y=z" has no readable number, counts as 0
    // and comes first. Keys with one or three items, ONE and "A,B,C", name no pair and are left
    // out.
    EXPECT_EQ(order, (std::vector<std::string>{"X,Y=0", "BR,GD=1", "SI,RI=2"}));
}
