// One part of the tables of the list families (test_list_commands.cpp).
#include "list_families.h"

namespace list_families
{

// The commission classes, currency-risk exemptions and discount lists.
const Family& CommissionClassFamily()
{
    // The lambda runs once, on the first call, and the finished table stays alive until the
    // program ends, so the returned reference can be kept. The lambda gives room to create the
    // family first and fill its steps afterwards while the static itself stays const. The other
    // builders here that need helper lambdas, macros or templates follow the same pattern.
    static const Family family = []
    {
        // The second member is the library text the family starts from, and the steps then build
        // on it in order. With kBase the two currency-risk calls at the end of the table expect
        // 1004, while the family below starts from kCurrencyRisk to exercise the same requests, so
        // changing the base text here changes those results.
        Family f{"commission classes", kBase, {}};
        // A row holds the command name, the request, the expected result code, then the expected
        // command text or nullptr, and for getters the expected answer. Order matters, because a
        // row sees what earlier rows stored: the first add of TQBR expects 0 and the identical
        // second one expects 1016. The list is set as TQBR, EQBR but read back as EQBR, TQBR, so
        // the expected answer must not simply copy the request. In the third add, lsClasses holds
        // TQBR and classCode EQBR, which gives ("EQBR",[TQBR]) in the text.
        f.steps = {
            {"SetClassesWithPriceExportForMarketOrdersToGlobal",
             P(TDL_SetClassesWithPriceExportForMarketOrdersToGlobal{.firmCode = "F1", .lsClasses = {"TQBR", "EQBR"}}),
             0, "SetClassesWithPriceExportForMarketOrdersToGlobal,\"main\",,(TQBR,EQBR),"},
            {"GetClassesWithPriceExportForMarketOrdersFromGlobal",
             P(TDL_GetClassesWithPriceExportForMarketOrdersFromGlobal{.firmCode = "F1"}), 0, nullptr,
             P(TDL_GetClassesWithPriceExportForMarketOrdersFromGlobal{.firmCode = "F1",
                                                                      .lsClasses = {"EQBR", "TQBR"}})},
            {"GetClassesWithPriceExportForMarketOrdersFromGlobal",
             P(TDL_GetClassesWithPriceExportForMarketOrdersFromGlobal{.firmCode = "F2"}), 11},
            {"AddClassToGlobalVolumeBasedCommission",
             P(TDL_AddClassToGlobalVolumeBasedCommission{.firmCode = "F1", .classCode = "TQBR"}), 0,
             "AddClassToGlobalVolumeBasedCommission,\"main\",,(\"TQBR\",[]),"},
            {"AddClassToGlobalVolumeBasedCommission",
             P(TDL_AddClassToGlobalVolumeBasedCommission{.firmCode = "F1", .classCode = "TQBR"}), 1016},
            {"AddClassToGlobalVolumeBasedCommission",
             P(TDL_AddClassToGlobalVolumeBasedCommission{.firmCode = "F1", .lsClasses = {"TQBR"}, .classCode = "EQBR"}),
             0, "AddClassToGlobalVolumeBasedCommission,\"main\",,(\"EQBR\",[TQBR]),"},
            {"AddClassToClientTemplateVolumeBasedCommission",
             P(TDL_AddClassToClientTemplateVolumeBasedCommission{
                 .firmCode = "F1", .templateName = "T1", .classCode = "TQBR"}),
             0, "AddClassToClientTemplateVolumeBasedCommission,\"main\",\"T1\",(\"TQBR\",[]),"},
            {"AddClassToClientSettingsVolumeBasedCommission",
             P(TDL_AddClassToClientSettingsVolumeBasedCommission{
                 .firmCode = "F1", .clientCode = "C1", .classCode = "TQBR"}),
             0, "AddClassToClientSettingsVolumeBasedCommission,\"main\",\"C1\",(\"TQBR\",[]),"},
            {"GetInstrumentListFromGlobalSecurityDiscounts",
             P(TDL_GetInstrumentListFromGlobalSecurityDiscounts{.firmCode = "F1"}), 0, nullptr,
             P(TDL_GetInstrumentListFromGlobalSecurityDiscounts{.firmCode = "F1"})},
            {"GetInstrumentListFromMarginTemplateSecurityDiscounts",
             P(TDL_GetInstrumentListFromMarginTemplateSecurityDiscounts{.firmCode = "F1", .templateCode = "NONE"}),
             1015},
            {"GetInstrumentListFromClientSettingsSecurityDiscounts",
             P(TDL_GetInstrumentListFromClientSettingsSecurityDiscounts{
                 .firmCode = "F1", .clientCode = "C9", .limitKind = 2}),
             1020},
            {"GetClassListFromInstrumentsWithoutCurrencyRiskGlobal",
             P(TDL_GetClassListFromInstrumentsWithoutCurrencyRiskGlobal{.firmCode = "F1"}), 1004},
            {"SetInstrumentListForClassToInstrumentsWithoutCurrencyRiskGlobal",
             P(TDL_SetInstrumentListForClassToInstrumentsWithoutCurrencyRiskGlobal{
                 .firmCode = "F1", .classCode = "TQBR", .lsInstruments = {"SBER"}}),
             1004},
        };
        return f;
    }();
    return family;
}

// Runs one shared set of currency-risk steps against three places: the global settings, a client
// template and the client settings. The rows come from AddCurrencyRiskSteps, so a change to that
// helper changes the expectations for the three places at once.
const Family& CurrencyRiskFamily()
{
    static const Family family = []
    {
        Family f{"currency risk", kCurrencyRisk, {}};
        // The three type arguments go in a fixed order: the class-list getter, the instrument-list
        // getter, then the setter. The string after f.steps repeats the ending of those type
        // names, here Global, and has to change together with them. Rows are appended to f.steps,
        // so the order of these calls is the order of the steps.
        AddCurrencyRiskSteps<TDL_GetClassListFromInstrumentsWithoutCurrencyRiskGlobal,
                             TDL_GetInstrumentListForClassFromInstrumentsWithoutCurrencyRiskGlobal,
                             TDL_SetInstrumentListForClassToInstrumentsWithoutCurrencyRiskGlobal>(f.steps, "Global", "",
                                                                                                  "");
        // The owner code appears twice, once plain as M1 and once inside the quoted fragment after
        // the firm F1. Both have to name the same template, and the ClientSettings call below
        // keeps the same pairing with C1.
        AddCurrencyRiskSteps<TDL_GetClassListFromInstrumentsWithoutCurrencyRiskClientTemplate,
                             TDL_GetInstrumentListForClassFromInstrumentsWithoutCurrencyRiskClientTemplate,
                             TDL_SetInstrumentListForClassToInstrumentsWithoutCurrencyRiskClientTemplate>(
            f.steps, "ClientTemplate", "M1", "\"F1\",\"M1\",");
        AddCurrencyRiskSteps<TDL_GetClassListFromInstrumentsWithoutCurrencyRiskClientSettings,
                             TDL_GetInstrumentListForClassFromInstrumentsWithoutCurrencyRiskClientSettings,
                             TDL_SetInstrumentListForClassToInstrumentsWithoutCurrencyRiskClientSettings>(
            f.steps, "ClientSettings", "C1", "\"F1\",\"C1\",");
        return f;
    }();
    return family;
}

// Spot lists of base assets and the base-assets templates.
const Family& BaseAssetFamily()
{
    // Global rows come first, then those of template T1, and finally the listings that look at
    // what the earlier rows left behind. A new row that stores or clears a base asset also alters
    // the expected answers of the listings after it.
    static const Family family = []
    {
        Family f{"base assets", kBaseAssets, {}};
        // Builds the request of the setter rows as well as the request and expected answer of the
        // getter rows, since the table hands the same structure to both commands. For a setter
        // lsSpotCodes is the list to store; for a getter it is the list as it stands before or
        // after the call.
        auto global = [](const char* asset, const std::vector<TDL_AdditionalSpotActive>& spots)
        {
            return P(TDL_GetSpotListForBaseAssetFromBaseAssetsGlobal{
                .firmCode = "F1", .baseAsset = asset, .lsSpotCodes = spots});
        };
        auto templated = [](const char* asset, const std::vector<TDL_AdditionalSpotActive>& spots)
        {
            return P(TDL_GetSpotListForBaseAssetFromBaseAssetsTemplate{
                .firmCode = "F1", .templateCode = "T1", .baseAsset = asset, .lsSpotCodes = spots});
        };
        // Used on both sides of the client-list getter, so codes({}) is the request and
        // codes({"C4", "C5"}) the answer. The first read returns C2, C1 from the starting text,
        // before any row has set a client.
        auto codes = [](const Texts& items) {
            return P(TDL_GetClientsListFromBaseAssetsTemplate{
                .firmCode = "F1", .templateCode = "T1", .lsClientCodes = items});
        };
        // Getters append to the list they are given: a request holding X with 7 comes back as X,
        // SiH5, SiM5. The two refused sets, one with a 13-character spot code and one with a
        // coefficient of 0, leave SI in place, as the asset listing BA1, SI shows. Setting an
        // empty list succeeds and removes the entry: after the empty set for T1 the spot getter
        // expects 1004 and the template's assets are down to BA1. Clearing the clients likewise
        // leads to 1004, yet T1 itself is still listed as a template.
        f.steps = {
            {"SetSettingsToBaseAssetsGlobal", global("SI", {SpotOf("SiH5", 1), SpotOf("SiM5", 0.5)}), 0,
             "SetSettingsToBaseAssetsGlobal,\"main\",SI,2,\"((\"SiH5\",\"1.000000\")(\"SiM5\",\"0.500000\")),"},
            {"GetSpotListForBaseAssetFromBaseAssetsGlobal", global("SI", {SpotOf("X", 7)}), 0, nullptr,
             global("SI", {SpotOf("X", 7), SpotOf("SiH5", 1), SpotOf("SiM5", 0.5)})},
            {"GetSpotListForBaseAssetFromBaseAssetsGlobal", global("NONE", {}), 1004},
            // A spot code its field cannot hold whole is refused, not cut.
            {"SetSettingsToBaseAssetsGlobal", global("SI", {SpotOf("SPOT000000013", 1)}), 1013},
            {"SetSettingsToBaseAssetsGlobal", global("SI", {SpotOf("SiH5", 0)}), 1003},
            {"GetBaseAssetsListFromBaseAssetsGlobal", P(TDL_GetBaseAssetsListFromBaseAssetsGlobal{.firmCode = "F1"}), 0,
             nullptr, P(TDL_GetBaseAssetsListFromBaseAssetsGlobal{.firmCode = "F1", .lsBaseAssets = {"BA1", "SI"}})},
            {"SetSettingsToBaseAssetsTemplate", templated("SI", {SpotOf("SiH5", 2), SpotOf("SiU5", 0.25)}), 0,
             "SetSettingsToBaseAssetsTemplate,\"main\",(T1,SI),2,((SiH5,2.000000),(SiU5,0.250000)),"},
            {"GetSpotListForBaseAssetFromBaseAssetsTemplate", templated("SI", {}), 0, nullptr,
             templated("SI", {SpotOf("SiH5", 2), SpotOf("SiU5", 0.25)})},
            {"SetSettingsToBaseAssetsTemplate", templated("SI", {}), 0,
             "SetSettingsToBaseAssetsTemplate,\"main\",(T1,SI),0,(),"},
            {"GetSpotListForBaseAssetFromBaseAssetsTemplate", templated("SI", {}), 1004},
            {"GetBaseAssetsListFromBaseAssetsTemplate",
             P(TDL_GetBaseAssetsListFromBaseAssetsTemplate{.firmCode = "F1", .templateCode = "T1"}), 0, nullptr,
             P(TDL_GetBaseAssetsListFromBaseAssetsTemplate{
                 .firmCode = "F1", .templateCode = "T1", .lsBaseAssets = {"BA1"}})},
            {"GetClientsListFromBaseAssetsTemplate", codes({}), 0, nullptr, codes({"C2", "C1"})},
            {"SetClientsListOfBaseAssetsTemplate",
             P(TDL_SetClientsListOfBaseAssetsTemplate{
                 .firmCode = "F1", .templateCode = "T1", .lsClientCodes = {"C4", "C5"}}),
             0, "SetClientsListOfBaseAssetsTemplate,\"main\",T1,2,(C4,C5),"},
            {"GetClientsListFromBaseAssetsTemplate", codes({}), 0, nullptr, codes({"C4", "C5"})},
            {"SetClientsListOfBaseAssetsTemplate",
             P(TDL_SetClientsListOfBaseAssetsTemplate{.firmCode = "F1", .templateCode = "T1"}), 0,
             "SetClientsListOfBaseAssetsTemplate,\"main\",T1,0,(),"},
            {"GetClientsListFromBaseAssetsTemplate", codes({}), 1004},
            {"GetListOfBaseAssetsTemplates", P(TDL_GetListOfBaseAssetsTemplates{.firmCode = "F1"}), 0, nullptr,
             P(TDL_GetListOfBaseAssetsTemplates{.firmCode = "F1", .lsBaseAssetsTemplateCodes = {"T1"}})},
            {"GetBaseAssetsGlobalRestrictOptionOrders",
             P(TDL_GetBaseAssetsGlobalRestrictOptionOrders{.firmCode = "F1"}), 0, nullptr,
             P(TDL_GetBaseAssetsGlobalRestrictOptionOrders{.firmCode = "F1"})},
        };
        return f;
    }();
    return family;
}

// Code-list getters over lists a library text holds.
const Family& StoredCodeListFamily()
{
    // No setter runs here, so the expected answers depend on the literal text alone. TQBR stands
    // before EQBR in it, but the answer puts EQBR first, after the X already in the request. For
    // the restriction template the value RU000 is returned rather than the key AllowedISINPrefix.
    // The last getter finds no matching section in this text and expects 1004.
    static const Family family = {
        "stored code lists",
        "[General]\n[NegDealClasses]\nTQBR=\nEQBR=\n"
        "[clR1_Restriction_Template]\nAllowedISINPrefix=RU000\n",
        {
            {"GetNegDealClassesFromGlobal", List({"X"}), 0, nullptr, List({"X", "EQBR", "TQBR"})},
            {"GetAllowedISINPrefixFromRestrictionTemplate", List("R1", {}), 0, nullptr, List("R1", {"RU000"})},
            {"GetClassesWithConsiderationOfSettleCurrencyFromGlobal", List({}), 1004},
        }};
    return family;
}

// Covers two kinds of price limit in three places, six combinations in all, with the rows of each
// combination produced by AddPriceLimitSteps.
const Family& PriceLimitFamily()
{
    static const Family family = []
    {
        Family f{"price limits", kBase, {}};
// Pastes Place and Kind into the setter and getter type names and also passes both words on as
// strings. For example, PriceLimit with ClientSettings gives
// TDL_SetSettingListToClientSettingsPriceLimit and TDL_GetSettingListFromClientSettingsPriceLimit,
// plus "PriceLimit" and "ClientSettings". Type names and strings therefore cannot drift apart. The
// macro relies on a local named f and carries its own semicolon, which is why the uses below have
// none; it is undefined again before the lambda returns.
#define PRICE_LIMIT_STEPS(Kind, Place, owner)                                                                          \
    AddPriceLimitSteps<TDL_SetSettingListTo##Place##Kind, TDL_GetSettingListFrom##Place##Kind>(f.steps, #Kind, #Place, \
                                                                                               owner);
        // The third argument is the owner code: C1 goes with ClientSettings and T1 with
        // ClientTemplate, for both kinds. Rows are added in the order of these lines.
        PRICE_LIMIT_STEPS(PriceLimit, Global, "")
        PRICE_LIMIT_STEPS(PriceLimit, ClientSettings, "C1")
        PRICE_LIMIT_STEPS(PriceLimit, ClientTemplate, "T1")
        PRICE_LIMIT_STEPS(SecPriceLimit, Global, "")
        PRICE_LIMIT_STEPS(SecPriceLimit, ClientSettings, "C1")
        PRICE_LIMIT_STEPS(SecPriceLimit, ClientTemplate, "T1")
#undef PRICE_LIMIT_STEPS
        return f;
    }();
    return family;
}

// The portfolio risk configuration: its lists, tiers, main settings and
// new templates.
const Family& PortfolioRiskFamily()
{
    // The steps run in groups: main settings, spread tiers, additional base assets, clients, new
    // templates and trading accounts. They share one state, so a group can rely on what the
    // starting text holds, such as template TPL1 and the section of base asset BA1, and on what
    // earlier rows changed.
    static const Family family = []
    {
        Family f{"portfolio risk", kPortfolioRisk, {}};
        // This helper and the ones for templates, base assets and clients build a getter structure
        // with its list filled in, so that request and expected answer differ just in that list.
        // The endings mark the key: Of takes a template or its name, On takes a base asset.
        auto tiersGlobal = [](const std::vector<TDL_SpreadTier>& tiers)
        { return P(TDL_GetSpreadTiersFromPortfolioRiskConfigGlobal{.firmCode = "F1", .lsTiers = tiers}); };
        auto tiersOf = [](const char* templateName, const std::vector<TDL_SpreadTier>& tiers)
        {
            return P(TDL_GetSpreadTiersFromPortfolioRiskConfigTemplate{
                .firmCode = "F1", .templateName = templateName, .lsTiers = tiers});
        };
        auto tiersOn = [](const char* asset, const std::vector<TDL_SpreadTier>& tiers)
        {
            return P(TDL_GetSpreadTiersFromPortfolioRiskConfigOnBaseAsset{
                .firmCode = "F1", .baseAsset = asset, .lsTiers = tiers});
        };
        auto assetsOf = [](const char* templateName, const Texts& assets)
        {
            return P(TDL_GetAdditionalBaseAssetsListFromPortfolioRiskConfigTemplate{
                .firmCode = "F1", .templateName = templateName, .lsAdditionalBaseAssets = assets});
        };
        auto assetsOn = [](const char* asset, const Texts& assets)
        {
            return P(TDL_GetAdditionalBaseAssetsListFromPortfolioRiskConfigOnBaseAsset{
                .firmCode = "F1", .baseAsset = asset, .lsAdditionalBaseAssets = assets});
        };
        auto clientsOf = [](const char* templateName, const Texts& clients)
        {
            return P(TDL_GetClientsListFromPortfolioRiskConfigTemplate{
                .firmCode = "F1", .templateName = templateName, .lsClientCodes = clients});
        };
        // The parameters follow the order in which the values appear in the command text.
        // main("TAG1", "USD", true, 2, 1, false, 0, 0) is expected as (TAG1,USD,1,2,1,0,0,0), with
        // the flags written as 1 or 0. The neighbouring bool and int parameters convert into each
        // other silently, so a swapped pair would still compile in a call.
        auto main = [](const char* tag, const char* currency, bool isKind, int kind, int liquidation, bool isMode,
                       int mode, int full)
        {
            return TDL_MainSettingsOfPortfolioRiskConfigGlobal{.boardTag = tag,
                                                               .currency = currency,
                                                               .isLimitKind = isKind,
                                                               .limitKind = kind,
                                                               .optionLiquidationValueByTheoreticalPrice = liquidation,
                                                               .isPortfolioValueMode = isMode,
                                                               .portfolioValueMode = mode,
                                                               .useFullPortfolioValue = full};
        };
        auto setMain = [](const TDL_MainSettingsOfPortfolioRiskConfigGlobal& m)
        { return P(TDL_SetMainSettingsToPortfolioRiskConfigGlobal{.firmCode = "F1", .settings = m}); };
        // Unlike the list getters, this one replaces what the request holds. The first read passes
        // X, Y and nines and expects none of them back, which shows that each field gets
        // overwritten.
        auto getMain = [](const TDL_MainSettingsOfPortfolioRiskConfigGlobal& m)
        { return P(TDL_GetMainSettingsFromPortfolioRiskConfigGlobal{.firmCode = "F1", .settings = m}); };
        // Fills the request through a callback because the code and main asset sit in the nested
        // templateId. The inner lambda captures both parameters by reference, so it may be used
        // just while add itself is running.
        auto add = [](const char* code, const char* asset)
        {
            return Req<TDL_AddPortfolioRiskConfigTemplate>(
                [&](auto& r)
                {
                    r.firmCode = "F1";
                    r.templateId.templateCode = code;
                    r.templateId.mainAsset = asset;
                });
        };
        // Sending default main settings produces (,,0,0,0,0,0,0), but the read that follows still
        // expects TAG1 and USD, with a limit kind of -1: the blank tag and currency leave the
        // stored ones alone, while the unset kind does not come back as 0 or as the earlier 2.
        // List setters replace instead of merging, so TPL1 goes from BA3, BA2 to BA4, BA5.
        // Refusals can hit getters too, as the 13-character asset BA12345678901 expects 1003.
        // Adding TPL2 twice expects 0 and then 1016.
        f.steps = {

            {"SetMainSettingsToPortfolioRiskConfigGlobal", setMain(main("TAG1", "USD", true, 2, 1, false, 0, 0)), 0,
             "SetMainSettingsToPortfolioRiskConfigGlobal,\"main\",,1,(TAG1,USD,1,2,1,0,0,0)"},
            {"GetMainSettingsFromPortfolioRiskConfigGlobal", getMain(main("X", "Y", false, 9, 9, true, 9, 9)), 0,
             nullptr, getMain(main("TAG1", "USD", true, 2, 1, false, 0, 0))},
            {"SetMainSettingsToPortfolioRiskConfigGlobal", setMain(main("TAG55", "USD", true, 2, 1, false, 0, 0)),
             1022},
            {"SetMainSettingsToPortfolioRiskConfigGlobal",
             setMain(main("TAG1", "CURRENCY00013", true, 2, 1, false, 0, 0)), 1011},
            {"SetMainSettingsToPortfolioRiskConfigGlobal",
             P(TDL_SetMainSettingsToPortfolioRiskConfigGlobal{.firmCode = "F1"}), 0,
             "SetMainSettingsToPortfolioRiskConfigGlobal,\"main\",,1,(,,0,0,0,0,0,0)"},
            {"GetMainSettingsFromPortfolioRiskConfigGlobal", getMain({}), 0, nullptr,
             getMain(main("TAG1", "USD", false, -1, 0, false, 0, 0))},

            {"SetSpreadTiersToPortfolioRiskConfigTemplate",
             P(TDL_SetSpreadTiersToPortfolioRiskConfigTemplate{
                 .firmCode = "F1", .templateName = "TPL1", .lsTiers = {TierOf("T1", 30), TierOf("T2", 90)}}),
             0, "SetSpreadTiersToPortfolioRiskConfigTemplate,\"main\",TPL1,2,((T1,30),(T2,90)),"},
            {"GetSpreadTiersFromPortfolioRiskConfigTemplate", tiersOf("TPL1", {TierOf("X", 1)}), 0, nullptr,
             tiersOf("TPL1", {TierOf("X", 1), TierOf("T1", 30), TierOf("T2", 90)})},
            {"SetSpreadTiersToPortfolioRiskConfigGlobal",
             P(TDL_SetSpreadTiersToPortfolioRiskConfigGlobal{.firmCode = "F1", .lsTiers = {TierOf("T9", 5)}}), 0,
             "SetSpreadTiersToPortfolioRiskConfigGlobal,\"main\",,1,((T9,5)),"},
            {"GetSpreadTiersFromPortfolioRiskConfigGlobal", tiersGlobal({}), 0, nullptr,
             tiersGlobal({TierOf("T9", 5)})},
            // A tier name its field cannot hold is refused; nothing changes.
            {"SetSpreadTiersToPortfolioRiskConfigGlobal",
             P(TDL_SetSpreadTiersToPortfolioRiskConfigGlobal{.firmCode = "F1",
                                                             .lsTiers = {TierOf("TIER000000013", 5)}}),
             1003},
            {"GetSpreadTiersFromPortfolioRiskConfigGlobal", tiersGlobal({}), 0, nullptr,
             tiersGlobal({TierOf("T9", 5)})},
            {"SetSpreadTiersToPortfolioRiskConfigOnBaseAsset",
             P(TDL_SetSpreadTiersToPortfolioRiskConfigOnBaseAsset{
                 .firmCode = "F1", .baseAsset = "BA1", .lsTiers = {TierOf("T3", 7)}}),
             0, "SetSpreadTiersToPortfolioRiskConfigOnBaseAsset,\"main\",BA1,1,((T3,7)),"},
            {"GetSpreadTiersFromPortfolioRiskConfigOnBaseAsset", tiersOn("BA1", {}), 0, nullptr,
             tiersOn("BA1", {TierOf("T3", 7)})},
            {"GetSpreadTiersFromPortfolioRiskConfigOnBaseAsset", tiersOn("BA12345678901", {}), 1003},

            {"GetAdditionalBaseAssetsListFromPortfolioRiskConfigTemplate", assetsOf("TPL1", {}), 0, nullptr,
             assetsOf("TPL1", {"BA3", "BA2"})},
            {"SetAdditionalBaseAssetsListToPortfolioRiskConfigTemplate",
             P(TDL_SetAdditionalBaseAssetsListToPortfolioRiskConfigTemplate{
                 .firmCode = "F1", .templateName = "TPL1", .lsAdditionalBaseAssets = {"BA4", "BA5"}}),
             0, "SetAdditionalBaseAssetsListToPortfolioRiskConfigTemplate,\"main\",TPL1,2,(BA4,BA5),"},
            {"GetAdditionalBaseAssetsListFromPortfolioRiskConfigTemplate", assetsOf("TPL1", {}), 0, nullptr,
             assetsOf("TPL1", {"BA4", "BA5"})},
            {"SetAdditionalBaseAssetsListToPortfolioRiskConfigOnBaseAsset",
             P(TDL_SetAdditionalBaseAssetsListToPortfolioRiskConfigOnBaseAsset{
                 .firmCode = "F1", .baseAsset = "BA1", .lsAdditionalBaseAssets = {"BA6"}}),
             0, "SetAdditionalBaseAssetsListToPortfolioRiskConfigOnBaseAsset,\"main\",BA1,1,(BA6),"},
            {"GetAdditionalBaseAssetsListFromPortfolioRiskConfigOnBaseAsset", assetsOn("BA1", {}), 0, nullptr,
             assetsOn("BA1", {"BA6"})},
            {"GetClientsListFromPortfolioRiskConfigTemplate", clientsOf("TPL1", {"X"}), 0, nullptr,
             clientsOf("TPL1", {"X", "C1", "C2"})},
            {"SetClientsListOfPortfolioRiskConfigTemplate",
             P(TDL_SetClientsListOfPortfolioRiskConfigTemplate{.firmCode = "F1", .templateName = "TPL1"}), 0,
             "SetClientsListOfPortfolioRiskConfigTemplate,\"main\",TPL1,0,(),"},
            {"AddPortfolioRiskConfigTemplate", add("TPL2", "BA2"), 0,
             "AddPortfolioRiskConfigTemplate,\"main\",,1,(\"TPL2\",\"BA2\"),"},
            {"AddPortfolioRiskConfigTemplate", add("TPL2", "BA2"), 1016},
            {"AddPortfolioRiskConfigTemplate", add("TPL3", "BASEASSET0013"), 1013},
            {"GetTrdAccListFromPortfolioRiskConfigGlobal",
             P(TDL_GetTrdAccListFromPortfolioRiskConfigGlobal{.firmCode = "F1"}), 0, nullptr,
             P(TDL_GetTrdAccListFromPortfolioRiskConfigGlobal{.firmCode = "F1", .lsTrdAccs = {"ACC1"}})},
            {"GetTrdAccListFromPortfolioRiskConfigTemplate",
             P(TDL_GetTrdAccListFromPortfolioRiskConfigTemplate{.firmCode = "F1", .templateName = "NONE"}), 1015},
            {"GetTrdAccListFromPortfolioRiskConfigOnBaseAsset",
             P(TDL_GetTrdAccListFromPortfolioRiskConfigOnBaseAsset{.firmCode = "F1", .baseAsset = "BA1"}), 0, nullptr,
             P(TDL_GetTrdAccListFromPortfolioRiskConfigOnBaseAsset{.firmCode = "F1", .baseAsset = "BA1"})},
            {"GetBaseAssetsListWithPortfolioRiskConfigOnBaseAssetSection",
             P(TDL_GetBaseAssetsListWithPortfolioRiskConfigOnBaseAssetSection{.firmCode = "F1"}), 0, nullptr,
             P(TDL_GetBaseAssetsListWithPortfolioRiskConfigOnBaseAssetSection{.firmCode = "F1",
                                                                              .lsBaseAssets = {"BA1"}})},
        };
        return f;
    }();
    return family;
}

// The settings of one settlement currency and of one counterparty, in the
// global settings and in a restriction template.
const Family& SettlementCurrencyFamily()
{
    // Each successful set is followed by a read that expects the same entries back, and the last
    // read comes after three refused sets to prove that the earlier EUR entry survived them. Rows
    // inserted between a set and its read would break that pairing.
    static const Family family = []
    {
        Family f{"settlement currencies", kBase, {}};
        // Returns the bare structure, so the rows wrap it in P themselves, whereas scGlobal below
        // wraps its result already. The cp and cpGlobal pair differs in the same way.
        auto sc = [](const char* templateCode, int scope, const std::vector<TDL_RestrictMaxValue>& items)
        {
            return TDL_GetSCSettingsFromRestrictMaxValueForSettlementCurrencyRestrictionTemplate{
                .firmCode = "F1",
                .templateCode = templateCode,
                .settlementCurrency = "USD",
                .settingsScopes = scope,
                .lsCp = items};
        };
        // The scope comes before the currency here but after it in the template structure above.
        // Designated initializers must follow the declaration order of the members, so the two
        // lists cannot be aligned to look alike.
        auto scGlobal = [](int scope, const std::vector<TDL_RestrictMaxValue>& items)
        {
            return P(TDL_GetSCSettingsFromRestrictMaxValueForSettlementCurrencyGlobal{
                .firmCode = "F1", .settingsScopes = scope, .settlementCurrency = "USD", .lsCp = items});
        };
        auto cp = [](const char* templateCode, int scope, const std::vector<TDL_ProhibitedSettlementCurrency>& items)
        {
            return TDL_GetCPSettingsFromProhibitedCPAndSettlementCurrencyRestrictionTemplate{
                .firmCode = "F1", .templateCode = templateCode, .cP = "CP01", .settingsScopes = scope, .lsCp = items};
        };
        auto cpGlobal = [](int scope, const std::vector<TDL_ProhibitedSettlementCurrency>& items)
        {
            return P(TDL_GetCPSettingsFromProhibitedCPAndSettlementCurrencyGlobal{
                .firmCode = "F1", .cP = "CP01", .settingsScopes = scope, .lsCp = items});
        };
        // The quoted number ahead of the entries is their count, not the scope: one entry gives
        // "1" under scope 0 and also under scope 1 for CP01, while the two entries for R1 give
        // "2". An entry is written flat, its classes first and then the kind and value, so
        // MaxValueOf({}, 3, 2) adds just "3","2.000000". The scope is missing from the text but
        // still selects what is stored: after a set under scope 0, reading scope 1 expects 1004.
        // Global commands go out as "main", those for a restriction template as "additional".
        f.steps = {
            {"SetSCSettingsToRestrictMaxValueForSettlementCurrencyGlobal",
             scGlobal(0, {MaxValueOf({"CLS1", "CLS2"}, 2, 1000)}), 0,
             "SetSCSettingsToRestrictMaxValueForSettlementCurrencyGlobal,\"main\",(\"F1\",\"USD\",\"1\",\"CLS1\","
             "\"CLS2\","
             "\"2\",\"1000.000000\",),,"},
            {"GetSCSettingsFromRestrictMaxValueForSettlementCurrencyGlobal", scGlobal(0, {}), 0, nullptr,
             scGlobal(0, {MaxValueOf({"CLS1", "CLS2"}, 2, 1000)})},
            {"GetSCSettingsFromRestrictMaxValueForSettlementCurrencyGlobal", scGlobal(1, {}), 1004},
            {"SetSCSettingsToRestrictMaxValueForSettlementCurrencyRestrictionTemplate",
             P(sc("R1", 1, {MaxValueOf({"CLS1"}, 1, 0.5), MaxValueOf({}, 3, 2)})), 0,
             "SetSCSettingsToRestrictMaxValueForSettlementCurrencyRestrictionTemplate,\"additional\",(\"F1\",\"R1\","
             "\"USD\",\"2\",\"CLS1\",\"1\",\"0.500000\",\"3\",\"2.000000\",),,"},
            {"GetSCSettingsFromRestrictMaxValueForSettlementCurrencyRestrictionTemplate", P(sc("R1", 1, {})), 0,
             nullptr, P(sc("R1", 1, {MaxValueOf({"CLS1"}, 1, 0.5), MaxValueOf({}, 3, 2)}))},
            {"SetSCSettingsToRestrictMaxValueForSettlementCurrencyRestrictionTemplate", P(sc("NONE", 0, {})), 1015},
            {"SetCPSettingsToProhibitedCPAndSettlementCurrencyRestrictionTemplate",
             P(cp("R1", 1, {ProhibitedOf("USD", {"CLS1"}, {"SEC1", "SEC2"})})), 0,
             "SetCPSettingsToProhibitedCPAndSettlementCurrencyRestrictionTemplate,\"additional\",(\"F1\",\"R1\","
             "\"CP01\","
             "\"1\",\"USD\",\"CLS1\",\"SEC1\",\"SEC2\",),,"},
            {"GetCPSettingsFromProhibitedCPAndSettlementCurrencyRestrictionTemplate", P(cp("R1", 1, {})), 0, nullptr,
             P(cp("R1", 1, {ProhibitedOf("USD", {"CLS1"}, {"SEC1", "SEC2"})}))},
            {"SetCPSettingsToProhibitedCPAndSettlementCurrencyGlobal", cpGlobal(0, {ProhibitedOf("EUR", {}, {"SEC1"})}),
             0,
             "SetCPSettingsToProhibitedCPAndSettlementCurrencyGlobal,\"main\",(\"F1\",\"CP01\",\"1\",\"EUR\",\"SEC1\",)"
             ",,"},
            {"GetCPSettingsFromProhibitedCPAndSettlementCurrencyGlobal", cpGlobal(0, {}), 0, nullptr,
             cpGlobal(0, {ProhibitedOf("EUR", {}, {"SEC1"})})},
            // Codes their fields cannot hold whole are refused before the call.
            {"SetCPSettingsToProhibitedCPAndSettlementCurrencyGlobal",
             cpGlobal(0, {ProhibitedOf("CURRENCY00013", {}, {"SEC1"})}), 1011},
            {"SetCPSettingsToProhibitedCPAndSettlementCurrencyGlobal",
             cpGlobal(0, {ProhibitedOf("USD", {"CLASS00000013"}, {})}), 1009},
            {"SetCPSettingsToProhibitedCPAndSettlementCurrencyGlobal",
             cpGlobal(0, {ProhibitedOf("USD", {}, {"SECURITY00013"})}), 1013},
            {"GetCPSettingsFromProhibitedCPAndSettlementCurrencyGlobal", cpGlobal(0, {}), 0, nullptr,
             cpGlobal(0, {ProhibitedOf("EUR", {}, {"SEC1"})})},
        };
        return f;
    }();
    return family;
}
} // namespace list_families
