/*
 * Checks constants, default values, name rules, section name matching and the keyword tables that
 * the settings code relies on. Much of it fixes literal counts and numeric codes, so adding or
 * moving a table entry means changing the expectations here as well. The later tests look keywords
 * up by number, compare the normal and upper-case tables, and then call the table builders with
 * deliberately incomplete rows to check their error texts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EmptyValues.h"
#include "EngineConstants.h"
#include "IniSettingCache.h"
#include "MDepoCount.h"
#include "TIniParser.h"
#include "TemplateRules.h"
#include "ValueTypes.h"

using namespace DL;

TEST(EngineConstants, NameChecks)
{
    // These two strings sit on either side of the length limit. They are named variables because
    // the table below keeps only pointers into them.
    const std::string allowed255(255, 'a');
    const std::string allowed256(256, 'a');
    // The result tells the reasons apart: 24 for too long, 3 for an empty, null or forbidden name.
    // An underscore is forbidden here, as is a byte outside ASCII.
    const struct
    {
        const char* name;
        int32_t expected;
    } setNames[] = {
        {allowed255.c_str(), 0},
        {allowed256.c_str(), 24},
        {"", 3},
        {nullptr, 3},
        {"a_b", 3},
        {"a b", 3},
        {"a\xE0", 3},
        {"Gold9", 0},
    };
    for (const auto& c : setNames)
    {
        // The name may be null, so the message swaps in a word before streaming it.
        EXPECT_EQ(IsSetNameValid(c.name), c.expected) << (c.name ? c.name : "null");
    }
    // Twelve characters pass and thirteen give 13, not the 24 used for set names. Signs such as
    // '.', '/' and '<' are allowed here, but a comma is not.
    const struct
    {
        const char* code;
        int32_t expected;
    } codes[] = {
        {"ABCDEFGHIJKL", 0}, {"ABCDEFGHIJKLM", 13}, {"SU26.B/1-X", 0}, {"<ALL>", 0}, {"A,B", 3}, {"", 3},
    };
    for (const auto& c : codes)
    {
        EXPECT_EQ(IsSecNameValid(c.code), c.expected) << c.code;
    }
    EXPECT_EQ(allowedSymbForSetName.size(), 62u);
    EXPECT_EQ(allowedSymbForSecurity.size(), 68u);
}

TEST(EngineConstants, ClassListsAndTexts)
{
    EXPECT_EQ(classesWithTSCommConversionInSUR.size(), 20u);
    EXPECT_EQ(classWithMinTSCommConvertedFromSUR.size(), 6u);
    EXPECT_TRUE(IsClassWithTSCommConvertedInSUR("PSEU"));
    // Class codes are compared with case.
    EXPECT_FALSE(IsClassWithTSCommConvertedInSUR("pseu"));
    EXPECT_TRUE(IsClassWithMinTSCommConvertedFromSUR("OCBY"));
    EXPECT_EQ(undefined, "UNDEFINED");
    EXPECT_EQ(defSUR, "SUR");
    EXPECT_EQ(DLConst::EMPTY_CLIENT_INI_CODE, "<EMPTY>");
    EXPECT_TRUE(EMPTY_STRING.empty());
    // Only the first part has a special word for empty; the others leave their bare prefix. Each
    // part keeps its own prefix, so a value cannot move from one part to another and still give
    // the same key.
    EXPECT_EQ(TIniCacheItemID::CombineItemId("", "", "", ""), "cc<EMPTY>_bn_tn_sn");
    EXPECT_EQ(TIniCacheItemID::CombineItemId("C1", "B", "T", "S"), "ccC1_bnB_tnT_snS");
    EXPECT_EQ(RiskParamNames[0], "PRICESCANRANGETYPE");
    // Reading the last entry through the count ties the constant to the table, so an entry added
    // without raising the count shows up here.
    EXPECT_EQ(RiskParamNames[RISK_PARAM_COUNT - 1], "ACCOUNTFUTPRICES");
    EXPECT_TRUE(MDPLUS::ZERO_CUR.CURmax == 0.0 && MDPLUS::ZERO_CUR.CURmin == 0.0);
    EXPECT_TRUE(emptySgSet.empty() && emptyVolumeBasedCommissionSettings.empty());
    EXPECT_TRUE(std::isfinite(NM_Discs.DShort));
    EXPECT_EQ(MDepoCount_ZERO.asDouble(), 0.0);
}

TEST(EngineConstants, TypedDefaults)
{
    EXPECT_EQ(BTMarginType().value, 1u);
    // Read from the type itself, without creating an object, while the other defaults are checked
    // on a newly built one.
    EXPECT_EQ(BTNettingType::defaultValue, 0u);
    EXPECT_FALSE(BTDerivativesAutoInclusion().value);
    EXPECT_DOUBLE_EQ(BTMinMarginCalcRate().value, 0.5);
    EXPECT_DOUBLE_EQ(BTRellativeRisk().value, 1.0);
    EXPECT_DOUBLE_EQ(BTThresMarginCoeff().value, -1.0);
    EXPECT_DOUBLE_EQ(BTLeverage().value, -1.0);
    EXPECT_EQ(BTClient().value, "");
    EXPECT_EQ(BTInstrument().value, "NONE");
    EXPECT_EQ(BTBaseCurrency().value, "RUB");
    EXPECT_EQ(BTBoardNone().value, "NONE");
}

TEST(EngineConstants, RiskIdentifiers)
{
    // A null riskId means that the call must fail. The name has to be the whole ending after an
    // underscore, so "R1_ORDERKGO" does not match "KGO". What comes before is the identifier,
    // underscores included: "A_B_KGO" gives "A_B". An empty identifier is refused.
    const struct
    {
        const char* key;
        const char* name;
        const char* riskId;
    } cases[] = {
        {"R1_VOLATILITY", "VOLATILITY", "R1"},
        {"r1_volatility", "VOLATILITY", "r1"},
        {"VOLATILITY", "VOLATILITY", nullptr},
        {"_VOLATILITY", "VOLATILITY", nullptr},
        {"A_B_KGO", "KGO", "A_B"},
        {"R1_ORDERKGO", "ORDERKGO", "R1"},
        {"R1_ORDERKGO", "KGO", nullptr},
    };
    for (const auto& c : cases)
    {
        std::string riskId = "unchanged";
        EXPECT_EQ(GetRiskIdFromKey(c.key, c.name, riskId), c.riskId != nullptr) << c.key << " " << c.name;
        // The identifier is compared only after success; its content after a failed call is not
        // checked.
        if (c.riskId != nullptr)
        {
            EXPECT_EQ(riskId, c.riskId);
        }
    }
}

TEST(TemplateRules, SectionNames)
{
    using P = TemplateSectionParams;
    // Fixed words match in either case, but the owner keeps its own spelling. The final template
    // ending decides: in "clA_SetOfInstruments_B_Margin_Template" all text between the prefix and
    // that ending is the owner. An empty owner or set name makes the section an ordinary one.
    const struct
    {
        const char* name;
        TemplateSectionName kind;
        P params;
    } cases[] = {
        {"clA_Margin_Template", tsnMarginTemplate, P{{tspOwnerName, "A"}}},
        {"CLa_MARGIN_TEMPLATE", tsnMarginTemplate, P{{tspOwnerName, "a"}}},
        {"clA_Margin_Template_LimitKind_2", tsnMarginTemplate, P{{tspOwnerName, "A"}}},
        {"clA_Margin_Template_B_Margin_Template", tsnMarginTemplate, P{{tspOwnerName, "A_Margin_Template_B"}}},
        {"SetOfInstruments_Gold", tsnSetOfInstruments, P{{tspSetName, "Gold"}}},
        {"clT1_SetOfInstruments_Gold_Template", tsnSetOfInstrumentsTemplate,
         P{{tspOwnerName, "T1"}, {tspSetName, "Gold"}}},
        {"clA_SetOfInstruments_B_Margin_Template", tsnMarginTemplate, P{{tspOwnerName, "A_SetOfInstruments_B"}}},
        {"cl_Margin_Template", tsnNotTemplate, P{}},
        {"SetOfInstruments_", tsnNotTemplate, P{}},
        {"", tsnNotTemplate, P{}},
        {"General", tsnNotTemplate, P{}},
    };
    for (const auto& c : cases)
    {
        // The old entry must disappear even when the name is not a template, so callers may reuse
        // one map.
        TemplateSectionParams params{{tspFixedWord, "stale"}};
        EXPECT_EQ(Parser::IsSectionTemplate(c.name, params), c.kind) << c.name;
        EXPECT_EQ(params, c.params) << c.name;
    }
    EXPECT_EQ(allTemplateRules.size(), 3u);
    // Rules and their parts are addressed by position, so reordering them breaks these checks.
    EXPECT_TRUE(allTemplateRules[2].parts[3].isFixedWord);
    EXPECT_EQ(allTemplateRules[0].parts[0].prefix, "cl");
}

TEST(IniKeywords, TablesAndLookups)
{
    // The plain and upper-case lookups share one numbering, so the same code must give both
    // spellings of a word.
    EXPECT_EQ(TIniParser::GetIniSectCode(static_cast<EIniSectCodeNum>(22)), "ClientCval");
    EXPECT_EQ(TIniParser::GetIniSectCodeUp(static_cast<EIniSectCodeNum>(22)), "CLIENTCVAL");
    EXPECT_EQ(TIniParser::GetIniSectCodeUp(iscclGENERAL_Margin), "CL<GENERAL>_MARGIN");
    EXPECT_EQ(TIniParser::GetIniParamCodeUp(static_cast<TIniParser::EIniParamCodeNum>(123)), "1SECCOMMISSION");
    EXPECT_EQ(TIniParser::GetIniParamCode(TIniParser::ipc_INTERVAL_), "_INTERVAL_");
    EXPECT_EQ(TIniParser::GetIniParamCode(static_cast<TIniParser::EIniParamCodeNum>(71)), "ExcludedTrdAccs");
    EXPECT_EQ(TIniParser::GetIniParamCodeUp(TIniParser::ipc_Side_), "_SIDE_");
    EXPECT_EQ(TIniParser::GetPartIniSectCode(TIniParser::pisc_SetOfInstruments_), "_SetOfInstruments_");
    EXPECT_EQ(TIniParser::GetPartIniParamCodeUp(TIniParser::pipcDefaultTP), "DEFAULTTP");
    // The "none" code gives empty text instead of a keyword.
    EXPECT_EQ(TIniParser::GetIniSectCode(iscNone), "");
    EXPECT_EQ(TIniParser::GetPriceType("LAST"), MDL_PRICE_LAST);
    // This lookup respects case, unlike the price word in GetDeviationMiddleReject, which accepts
    // "bidoffer".
    EXPECT_EQ(TIniParser::GetPriceType("last"), MDL_PRICE_NONE);
    EXPECT_EQ(TIniParser::GetPriceType(""), MDL_PRICE_NONE);
    EXPECT_EQ(TIniParser::GetPriceTypeString(MDL_PRICE_BIDOFFER), "BIDOFFER");
    // There are 8 price types, so code 8 is the first one past the end and must yield empty text.
    EXPECT_EQ(TIniParser::GetPriceTypeString(static_cast<MDL_PriceType>(8)), "");
    EXPECT_EQ(TIniParser::GetPriceTypeString(MDL_PRICE_NONE), "");
    EXPECT_FALSE(TIniParser::IsPriceType(static_cast<MDL_PriceType>(8)));
    // The returned text is an error report, so empty means success. The lookups above already work
    // by now, so this also covers a call on tables in use.
    EXPECT_EQ(TIniParser::SetIniSectionCodes(), "");
    EXPECT_EQ(TIniParser::SetPriceTypes(), "");

    const std::pair<size_t, size_t> sizes[] = {
        {TIniParser::SECT_CODE_COUNT, 114},     {TIniParser::PARAM_CODE_COUNT, 205},
        {TIniParser::PART_SECT_CODE_COUNT, 21}, {TIniParser::PART_PARAM_CODE_COUNT, 7},
        {TIniParser::PRICE_TYPE_COUNT, 8},
    };
    for (const auto& [actual, expected] : sizes)
    {
        EXPECT_EQ(actual, expected);
    }
    // Walks every number below the count, so a hole in the table is reported with its code. The
    // limits repeat the sizes checked above and must change with them.
    for (int32_t code = 0; code < 114; ++code)
    {
        EXPECT_FALSE(TIniParser::GetIniSectCode(static_cast<EIniSectCodeNum>(code)).empty()) << code;
    }
    for (int32_t code = 0; code < 205; ++code)
    {
        EXPECT_FALSE(TIniParser::GetIniParamCode(static_cast<TIniParser::EIniParamCodeNum>(code)).empty()) << code;
    }
    const auto& groups = TIniParser::GetSupParamAndSectCodes();
    ASSERT_EQ(groups.size(), 9u);
    const std::pair<size_t, size_t> groupSizes[] = {{1, 25}, {2, 32}, {4, 19}, {5, 23}};
    for (const auto& [group, count] : groupSizes)
    {
        EXPECT_EQ(groups[group].size(), count) << group;
    }
    EXPECT_EQ(groups[1][0].paramCode, 34);
    EXPECT_EQ(groups[1][0].matchKind, TIniParser::gpmPrefix);
    EXPECT_EQ(groups[1][0].sectCode, 11);
    // 205 equals the number of parameter keywords, one past the last valid code, so this row names
    // no parameter. The section code 114 below is the same case for sections.
    EXPECT_EQ(groups[2][0].paramCode, 205);
    EXPECT_EQ(groups[2][0].sectCode, 19);
    EXPECT_EQ(groups[4][1].sectCode, 114);
    EXPECT_EQ(groups[5][22].paramCode, 28);
}

TEST(IniKeywords, TemplateSuffixes)
{
    // Starts from a value that neither successful call produces, so the first change is visible.
    TIniParser::EPartIniSectCodeNum part = TIniParser::pisccl;
    EXPECT_EQ(TIniParser::GetPartIniSectCodeNum__XXX_Template(&part, ettMarginTemplate), 0);
    EXPECT_EQ(part, TIniParser::pisc_Margin_Template);
    EXPECT_EQ(TIniParser::GetPartIniSectCodeNum__XXX_Template(&part, ettCommissionScaleTemplate), 0);
    EXPECT_EQ(part, TIniParser::pisc_CommissionScale_Template);
    // Kinds without a template return 4 and leave the output as the last successful call set it.
    for (int kind : {0, 5})
    {
        EXPECT_EQ(TIniParser::GetPartIniSectCodeNum__XXX_Template(&part, static_cast<ETemplateType>(kind)), 4);
        EXPECT_EQ(part, TIniParser::pisc_CommissionScale_Template);
    }
}

TEST(IniKeywords, BuilderErrorTexts)
{
    // Numbers 1 and 3 are absent from a table of four, and exactly these are reported. The
    // upper-case twin stays empty after such a failure.
    const TIniParser::KeywordRow gappy[] = {{0, "A"}, {2, "C"}};
    std::vector<std::string> table;
    std::vector<std::string> twin;
    EXPECT_EQ(TIniParser::BuildKeywordTable(gappy, 4, "Not filled ini-section codes with numbers: ", table, twin),
              "Not filled ini-section codes with numbers: 1, 3.");
    EXPECT_TRUE(twin.empty());
    // A table that holds entries is not built again.
    EXPECT_EQ(TIniParser::BuildKeywordTable(gappy, 4, "x", table, twin), "");
    std::vector<std::string> full;
    // With a count of 1 the row numbered 2 lies outside the table and is skipped, so only "A"
    // remains and nothing is missing.
    EXPECT_EQ(TIniParser::BuildKeywordTable(gappy, 1, "x", full, twin), "");
    EXPECT_EQ(twin, std::vector<std::string>{"A"});

    // "LAST" stands under both 2 and 3, so four rows give only three distinct texts for the
    // reverse map. Numbers 4, 6 and 7 are listed as missing; 0 has no row either but is not
    // reported.
    const TIniParser::KeywordRow prices[] = {{1, "WAPRICE"}, {2, "LAST"}, {3, "LAST"}, {5, "PREVPRICE"}};
    std::vector<std::string> toText;
    std::map<std::string, MDL_PriceType> toCode;
    EXPECT_EQ(TIniParser::BuildPriceTypes(prices, toText, toCode),
              "Not filled \"Price Type -> Price Type Id\".\nNot filled \"Price Types\" with numbers: 4, 6, 7.");
}
