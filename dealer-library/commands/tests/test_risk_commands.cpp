// The risk, restriction and commission rows through the dispatcher on the
// real function layer: one table a family, each case a command on a library
// (a text of its own, a fixture of the hub's case table, or the library as
// the case before left it), with the change-log line of a changing command
// or the whole reply of a getter, and the refusals that log nothing.
#include "CommandFirms.h"
#include "ExecDealerAPI.h"
#include "FirmManager.h"
#include "PayloadDump.h"
#include "handlers/ChangeLine.h"

#include "ModuleInterface.h"

#include <platform_test/PlatformTest.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace
{
using command_tests::Dump;
using command_tests::Fixture;
using command_tests::Req;

constexpr int kEditor = 61;
constexpr int kReader = 62;
constexpr int kPort = 7265;

using command_tests::RowCase;

class RiskCommands : public command_tests::CommandTable
{
protected:
    RiskCommands() : CommandTable("tessary-risk", kPort, kEditor, kReader) {}
};

// ---- portfolio-risk settings

TDL_PortfolioRiskConfigSettings Kgo(double value)
{
    TDL_PortfolioRiskConfigSettings s;
    s.isKGO = true;
    s.KGO = value;
    return s;
}

// The settings text of Kgo(1.5): three empty lists among the scalars.
#define KGO_TEXT                                                                                                       \
    "0,0.000000,0,0.000000,0,0.000000,0,0.000000,1,1.500000,0,0.000000,0,0,0,0.000000,0,0,0,0.000000,0,0,0,0.000000,"  \
    "0,0.000000,0,0.000000,0,0.000000,[],[],0,0,0,0.000000,0,0.000000,[],0,0"

const char kRiskLibrary[] = "[General]\n[PortfolioRiskConfig]\nKGO=1.5\nACC1_KGO=2\n[PortfolioRiskConfig_TPL1]\n"
                            "Clients=C1\nMainAsset=BA1\n[PortfolioRiskConfig_BA1]\nPriceScanRange=10\n";

const std::vector<RowCase>& PortfolioRiskSettingsCases()
{
    static const std::vector<RowCase> cases = {
        // The global section is made by the first setter.
        {"[General]\n",
         "GetCommonSettingsFromPortfolioRiskConfigGlobal",
         Req<TDL_GetCommonSettingsFromPortfolioRiskConfigGlobal>([](auto& r) { r.firmCode = "F1"; }),
         1004,
         nullptr,
         {}},
        {nullptr,
         "SetCommonSettingsToPortfolioRiskConfigGlobal",
         Req<TDL_SetCommonSettingsToPortfolioRiskConfigGlobal>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.settings = Kgo(1.5);
             }),
         0,
         "SetCommonSettingsToPortfolioRiskConfigGlobal,\"main\",,1,(" KGO_TEXT "),",
         {}},
        {nullptr, "GetCommonSettingsFromPortfolioRiskConfigGlobal",
         Req<TDL_GetCommonSettingsFromPortfolioRiskConfigGlobal>([](auto& r) { r.firmCode = "F1"; }), 0, nullptr,
         Req<TDL_GetCommonSettingsFromPortfolioRiskConfigGlobal>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.settings = Kgo(1.5);
             })},
        {kRiskLibrary,
         "SetCommonSettingsToPortfolioRiskConfigTemplate",
         Req<TDL_SetCommonSettingsToPortfolioRiskConfigTemplate>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "TPL1";
                 r.settings = Kgo(1.5);
             }),
         0,
         "SetCommonSettingsToPortfolioRiskConfigTemplate,\"main\",TPL1,1,(" KGO_TEXT "),",
         {}},
        {kRiskLibrary,
         "SetCommonSettingsToPortfolioRiskConfigTemplate",
         Req<TDL_SetCommonSettingsToPortfolioRiskConfigTemplate>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "TPL9";
             }),
         1015,
         nullptr,
         {}},
        {kRiskLibrary,
         "SetCommonSettingsToPortfolioRiskConfigOnBaseAsset",
         Req<TDL_SetCommonSettingsToPortfolioRiskConfigOnBaseAsset>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.baseAsset = "BA1234567890X";
             }),
         1003,
         nullptr,
         {}},
        {kRiskLibrary,
         "SetIndividualSettingsToPortfolioRiskConfigGlobal",
         Req<TDL_SetIndividualSettingsToPortfolioRiskConfigGlobal>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.tradingAccount = "ACC7";
                 r.settings = Kgo(1.5);
             }),
         0,
         "SetIndividualSettingsToPortfolioRiskConfigGlobal,\"main\",,1,(" KGO_TEXT "),",
         {}},
        {nullptr, "GetIndividualSettingsFromPortfolioRiskConfigGlobal",
         Req<TDL_GetIndividualSettingsFromPortfolioRiskConfigGlobal>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.tradingAccount = "ACC7";
             }),
         0, nullptr,
         Req<TDL_GetIndividualSettingsFromPortfolioRiskConfigGlobal>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.tradingAccount = "ACC7";
                 r.settings = Kgo(1.5);
             })},
        {kRiskLibrary,
         "SetIndividualSettingsToPortfolioRiskConfigGlobal",
         Req<TDL_SetIndividualSettingsToPortfolioRiskConfigGlobal>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.tradingAccount = "ACC4567890123";
             }),
         1014,
         nullptr,
         {}},
        {kRiskLibrary,
         "SetIndividualSettingsToPortfolioRiskConfigTemplate",
         Req<TDL_SetIndividualSettingsToPortfolioRiskConfigTemplate>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "TPL1";
                 r.tradingAccount = "ACC2";
                 r.settings = Kgo(1.5);
             }),
         0,
         "SetIndividualSettingsToPortfolioRiskConfigTemplate,\"main\",(TPL1,ACC2),1,(" KGO_TEXT "),",
         {}},
        {nullptr, "GetIndividualSettingsFromPortfolioRiskConfigTemplate",
         Req<TDL_GetIndividualSettingsFromPortfolioRiskConfigTemplate>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "TPL1";
                 r.tradingAccount = "ACC2";
             }),
         0, nullptr,
         Req<TDL_GetIndividualSettingsFromPortfolioRiskConfigTemplate>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "TPL1";
                 r.tradingAccount = "ACC2";
                 r.settings = Kgo(1.5);
             })},
        // A template and a base asset of one name share one section.
        {kRiskLibrary,
         "SetIndividualSettingsToPortfolioRiskConfigOnBaseAsset",
         Req<TDL_SetIndividualSettingsToPortfolioRiskConfigOnBaseAsset>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.baseAsset = "TPL1";
                 r.tradingAccount = "ACC3";
                 r.settings = Kgo(1.5);
             }),
         0,
         "SetIndividualSettingsToPortfolioRiskConfigOnBaseAsset,\"main\",(TPL1,ACC3),1,(" KGO_TEXT "),",
         {}},
        {nullptr, "GetIndividualSettingsFromPortfolioRiskConfigTemplate",
         Req<TDL_GetIndividualSettingsFromPortfolioRiskConfigTemplate>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "TPL1";
                 r.tradingAccount = "ACC3";
             }),
         0, nullptr,
         Req<TDL_GetIndividualSettingsFromPortfolioRiskConfigTemplate>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "TPL1";
                 r.tradingAccount = "ACC3";
                 r.settings = Kgo(1.5);
             })},
        {kRiskLibrary,
         "GetIndividualSettingsFromPortfolioRiskConfigOnBaseAsset",
         Req<TDL_GetIndividualSettingsFromPortfolioRiskConfigOnBaseAsset>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.baseAsset = "BA1";
                 r.tradingAccount = "ACC1";
             }),
         1004,
         nullptr,
         {}},
        // The base asset's common settings reply under lsSettings.
        {kRiskLibrary,
         "SetCommonSettingsToPortfolioRiskConfigOnBaseAsset",
         Req<TDL_SetCommonSettingsToPortfolioRiskConfigOnBaseAsset>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.baseAsset = "BA1";
                 r.settings = Kgo(1.5);
             }),
         0,
         "SetCommonSettingsToPortfolioRiskConfigOnBaseAsset,\"main\",BA1,1,(" KGO_TEXT "),",
         {}},
        {nullptr, "GetCommonSettingsFromPortfolioRiskConfigOnBaseAsset",
         Req<TDL_GetCommonSettingsFromPortfolioRiskConfigOnBaseAsset>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.baseAsset = "BA1";
             }),
         0, nullptr,
         Req<TDL_GetCommonSettingsFromPortfolioRiskConfigOnBaseAsset>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.baseAsset = "BA1";
                 r.lsSettings = Kgo(1.5);
             })},
        {kRiskLibrary,
         "GetCommonSettingsFromPortfolioRiskConfigTemplate",
         Req<TDL_GetCommonSettingsFromPortfolioRiskConfigTemplate>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "TPL9";
             }),
         1015,
         nullptr,
         {}},
        // Identifiers appended behind the one the request carried.
        {kRiskLibrary, "GetPortfolioRiskConfigTemplatesList",
         Req<TDL_GetPortfolioRiskConfigTemplatesList>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.lsTemplates = {{"X", "Y"}};
             }),
         0, nullptr,
         Req<TDL_GetPortfolioRiskConfigTemplatesList>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.lsTemplates = {{"X", "Y"}, {"TPL1", "BA1"}};
             })},
        {"[General]\n", "GetPortfolioRiskConfigTemplatesList",
         Req<TDL_GetPortfolioRiskConfigTemplatesList>([](auto& r) { r.firmCode = "F1"; }), 0, nullptr,
         Req<TDL_GetPortfolioRiskConfigTemplatesList>([](auto& r) { r.firmCode = "F1"; })},
    };
    return cases;
}

// ---- spread order, rest-order volume, option orders

TDL_VolumeRestrictionByAvgTurnover Volume(std::vector<std::string> classes, std::vector<std::string> instruments,
                                          double rest, double alert, const char* valuation)
{
    TDL_VolumeRestrictionByAvgTurnover v;
    v.classList = std::move(classes);
    v.instrList = std::move(instruments);
    v.restPercent = rest;
    v.alertPercent = alert;
    v.valuationClass = valuation;
    return v;
}
TDL_VolumeRestriction ClassVolume(const char* classCode, double rest, double alert, const char* valuation)
{
    TDL_VolumeRestriction v;
    v.classCode = classCode;
    v.restPercent = rest;
    v.alertPercent = alert;
    v.valuationClass = valuation;
    return v;
}
TDL_RestrictOptionOrders OptionRestriction(const char* asset, int day, int month, int year, int minTerm, int maxTerm,
                                           double deviation)
{
    TDL_RestrictOptionOrders o;
    o.base_asset = asset;
    o.restrBody.day = day;
    o.restrBody.month = month;
    o.restrBody.year = year;
    o.restrBody.minTerm = minTerm;
    o.restrBody.maxTerm = maxTerm;
    o.restrBody.max_dev_strike = deviation;
    return o;
}
std::vector<unsigned char> SpreadPair(const char* first, const char* second, int number)
{
    return Req<TDL_SetSettingsToPortfolioSpreadOrder>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.lsSpreadOrderSettings = {first, second, number};
        });
}
std::vector<unsigned char> SpreadList(std::vector<TDL_BaseAssetsSpreadOrder> pairs)
{
    return Req<TDL_GetSettingsListFromPortfolioSpreadOrder>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.lsSpreadOrderSettings = pairs;
        });
}
std::vector<unsigned char> VolumesEx(int scope, std::vector<TDL_VolumeRestrictionByAvgTurnover> restrs)
{
    return Req<TDL_SetSettingToGlobalRestOrdVolumeByAvgTurnoverEx>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.settingsScope = scope;
            r.restrs = restrs;
        });
}
std::vector<unsigned char> VolumesExRead(std::vector<std::string> classes,
                                         std::vector<TDL_VolumeRestrictionByAvgTurnover> restrs)
{
    return Req<TDL_GetSettingListFromGlobalRestOrdVolumeByAvgTurnoverEx>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.lsClasses = classes;
            r.restrs = restrs;
        });
}
std::vector<unsigned char> ClassVolumes(std::vector<TDL_VolumeRestriction> restrs)
{
    return Req<TDL_SetSettingListToGlobalRestOrdVolumeByAvgTurnover>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.restrs = restrs;
        });
}
std::vector<unsigned char> ClassVolumesRead(std::vector<TDL_VolumeRestriction> restrs)
{
    return Req<TDL_GetSettingListFromGlobalRestOrdVolumeByAvgTurnover>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.restrs = restrs;
        });
}
std::vector<unsigned char> AddOption(TDL_RestrictOptionOrders restriction)
{
    return Req<TDL_AddRestrictToGlobalRestrictOptionOrders>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.restr = restriction;
        });
}
std::vector<unsigned char> OptionBody(const char* asset, const TDL_RestrictOptionOrdersBody& body)
{
    return Req<TDL_GetRestrictionGlobalRestrictOptionOrders>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.baseAsset = asset;
            r.restrBody = body;
        });
}

const std::vector<RowCase>& SpreadVolumeAndOptionOrderCases()
{
    static const std::vector<RowCase> cases = {
        {"[General]\n",
         "SetSettingsToPortfolioSpreadOrder",
         SpreadPair("BA1", "BA2", 3),
         0,
         "SetSettingsToPortfolioSpreadOrder,\"main\",,1,(BA1,BA2,3),",
         {}},
        {nullptr, "GetSettingsListFromPortfolioSpreadOrder", SpreadList({{"X", "Y", 9}}), 0, nullptr,
         SpreadList({{"X", "Y", 9}, {"BA1", "BA2", 3}})},
        // Number 0 removes the pair, and still logs.
        {nullptr,
         "SetSettingsToPortfolioSpreadOrder",
         SpreadPair("BA1", "BA2", 0),
         0,
         "SetSettingsToPortfolioSpreadOrder,\"main\",,1,(BA1,BA2,0),",
         {}},
        {nullptr, "GetSettingsListFromPortfolioSpreadOrder", SpreadList({}), 1004, nullptr, {}},
        {nullptr, "SetSettingsToPortfolioSpreadOrder", SpreadPair("BA12345678901", "BA2", 1), 1013, nullptr, {}},

        {"[General]\n",
         "SetSettingToGlobalRestOrdVolumeByAvgTurnoverEx",
         VolumesEx(0, {Volume({"TQBR", "TQTF"}, {}, 5, 3, "TQBR"), Volume({"EQBR"}, {"SBER", "GAZP"}, 10, 0, "")}),
         0,
         "SetSettingToGlobalRestOrdVolumeByAvgTurnoverEx,\"main\",((TQBR,TQTF:[])(EQBR:[SBER,GAZP])),2,((5.000000,3."
         "000000,TQBR)(10.000000,0.000000,))",
         {}},
        {nullptr, "GetSettingListFromGlobalRestOrdVolumeByAvgTurnoverEx", VolumesExRead({"EQBR"}, {}), 0, nullptr,
         VolumesExRead({"EQBR"}, {Volume({"EQBR"}, {"GAZP", "SBER"}, 10, 0, "")})},
        {nullptr,
         "SetSettingToGlobalRestOrdVolumeByAvgTurnoverEx",
         VolumesEx(1, {}),
         0,
         "SetSettingToGlobalRestOrdVolumeByAvgTurnoverEx,\"additional\",(),0,()",
         {}},
        {nullptr, "SetSettingToGlobalRestOrdVolumeByAvgTurnoverEx", VolumesEx(2, {}), 1019, nullptr, {}},
        {nullptr,
         "SetSettingToGlobalRestOrdVolumeByAvgTurnoverEx",
         VolumesEx(0, {Volume({"TQBR"}, {}, 0, 3, "")}),
         1003,
         nullptr,
         {}},
        {"orders-volume.ini",
         "SetSettingsToRestrictionTemplateRestOrdVolumeByAvgTurnover",
         Req<TDL_SetSettingsToRestrictionTemplateRestOrdVolumeByAvgTurnover>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "R";
                 r.restrs = {Volume({"B"}, {}, 5, 1, "")};
             }),
         0,
         "SetSettingsToRestrictionTemplateRestOrdVolumeByAvgTurnover,\"main\",(R(B:[])),1,((5.000000,1.000000,))",
         {}},
        {nullptr, "GetSettingListFromRestrictionTemplateRestOrdVolumeByAvgTurnover",
         Req<TDL_GetSettingListFromRestrictionTemplateRestOrdVolumeByAvgTurnover>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "R";
             }),
         0, nullptr,
         Req<TDL_GetSettingListFromRestrictionTemplateRestOrdVolumeByAvgTurnover>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "R";
                 r.restrs = {Volume({"B"}, {}, 5, 1, "")};
             })},
        {nullptr,
         "SetSettingsToRestrictionTemplateRestOrdVolumeByAvgTurnover",
         Req<TDL_SetSettingsToRestrictionTemplateRestOrdVolumeByAvgTurnover>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "NONE";
             }),
         1015,
         nullptr,
         {}},
        {"[General]\n",
         "SetSettingListToGlobalRestOrdVolumeByAvgTurnover",
         ClassVolumes({ClassVolume("TQBR", 5, 1, "EQBR"), ClassVolume("TQTF", 6, 2, "")}),
         0,
         "SetSettingListToGlobalRestOrdVolumeByAvgTurnover,\"main\",(\"TQBR\",\"TQTF\"),2,((\"5.000000\",\"1."
         "000000\",\"EQBR\"),(\"6.000000\",\"2.000000\",\"\")),",
         {}},
        {nullptr, "GetSettingListFromGlobalRestOrdVolumeByAvgTurnover", ClassVolumesRead({}), 0, nullptr,
         ClassVolumesRead({ClassVolume("TQBR", 5, 1, "EQBR"), ClassVolume("TQTF", 6, 2, "")})},
        {nullptr,
         "SetSettingListToGlobalRestOrdVolumeByAvgTurnover",
         ClassVolumes({ClassVolume("TQBR123456789", 5, 1, "")}),
         1009,
         nullptr,
         {}},

        {"[General]\n",
         "AddRestrictToGlobalRestrictOptionOrders",
         AddOption(OptionRestriction("SI", 5, 3, 2025, 10, 30, 1.5)),
         0,
         "AddRestrictToGlobalRestrictOptionOrders,\"main\",,1,\"SI=5.3.2025,1.500000,10,30\",",
         {}},
        {nullptr,
         "AddRestrictToGlobalRestrictOptionOrders",
         AddOption(OptionRestriction("SI", 1, 1, 2026, 1, 2, 1)),
         1016,
         nullptr,
         {}},
        {nullptr,
         "AddRestrictToGlobalRestrictOptionOrders",
         AddOption(OptionRestriction("RI", 32, 1, 2026, 1, 2, 1)),
         1003,
         nullptr,
         {}},
        {nullptr, "GetRestrictionGlobalRestrictOptionOrders", OptionBody("SI", {}), 0, nullptr,
         OptionBody("SI", OptionRestriction("SI", 5, 3, 2025, 10, 30, 1.5).restrBody)},
        {nullptr, "GetRestrictionGlobalRestrictOptionOrders", OptionBody("RI", {}), 1004, nullptr, {}},
        {nullptr, "GetAllRestrictionsGlobalRestrictOptionOrders",
         Req<TDL_GetAllRestrictionsGlobalRestrictOptionOrders>([](auto& r) { r.firmCode = "F1"; }), 0, nullptr,
         Req<TDL_GetAllRestrictionsGlobalRestrictOptionOrders>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.restrsList = {OptionRestriction("SI", 5, 3, 2025, 10, 30, 1.5)};
             })},
    };
    return cases;
}

// ---- security discounts, restriction lists, transfer tags

TDL_Discounts Disc(double kLong, double kShort, double dLong, double dShort, double dLongMin, double dShortMin,
                   const char* currency, bool collateral, bool shortAllowed)
{
    TDL_Discounts d;
    d.KLong = kLong;
    d.KShort = kShort;
    d.DLong = dLong;
    d.DShort = dShort;
    d.DLong_min = dLongMin;
    d.DShort_min = dShortMin;
    d.riskCurrency = currency;
    d.isCollateral = collateral;
    d.isShortPosAllowed = shortAllowed;
    return d;
}
std::vector<unsigned char> GlobalDiscounts(const char* security, const TDL_Discounts& discounts)
{
    return Req<TDL_SetSecurityDiscountsToGlobal>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.secCode = security;
            r.discounts = discounts;
        });
}
std::vector<unsigned char> GlobalDiscountsRead(const char* security, const TDL_Discounts& discounts)
{
    return Req<TDL_GetSecurityDiscountsFromGlobal>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.secCode = security;
            r.discounts = discounts;
        });
}
std::vector<unsigned char> Tags(std::vector<TDL_TranoutTag> tags)
{
    return Req<TDL_SetSettingsToTranoutTagGlobal>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.lsSettings = tags;
        });
}
std::vector<unsigned char> TagsRead(std::vector<TDL_TranoutTag> tags)
{
    return Req<TDL_GetSettingsFromTranoutTagGlobal>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.lsSettings = tags;
        });
}
std::vector<unsigned char> RestrictedRead(int scope, int side, std::vector<TDL_SecurityBySide> list)
{
    return Req<TDL_GetSecurityListFromGlobalSecurityRestricted>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.settingsScope = scope;
            r.side = side;
            r.lsSecCodes = list;
        });
}
std::vector<unsigned char> ClassTimesRead(int scope, const char* classCode,
                                          std::vector<TDL_RestrictSecurityByClass> list)
{
    return Req<TDL_GetClassSettingsListFromGlobalRestrictSecurity>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.settingsScope = scope;
            r.classCode = classCode;
            r.restrictions = list;
        });
}
std::vector<unsigned char> RepoClassesRead(int side, std::vector<TDL_ClassBySide> list)
{
    return Req<TDL_GetClassListFromRestrictionTemplateRestrictRepoByFirstPartSide>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.templateCode = "T1";
            r.side = side;
            r.lsClassCodes = list;
        });
}

const std::vector<RowCase>& SecurityDiscountAndTagCases()
{
    static const std::vector<RowCase> cases = {
        // No risk currency given (the record's start value): none passed,
        // a blank logged.
        {"[General]\n",
         "SetSecurityDiscountsToGlobal",
         GlobalDiscounts("GAZP", Disc(0.5, 0.5, 0.3, 0.4, 0, 0, "INVALID_VALUE", true, false)),
         0,
         "SetSecurityDiscountsToGlobal,\"main\",\"GAZP\",1,(\"0.500000\",\"0.500000\",\"0.300000\",\"0.400000\",\"0."
         "000000\",\"0.000000\",\" \",\"true\",\"false\"),",
         {}},
        // Without a risk currency the library keeps no flags.
        {nullptr, "GetSecurityDiscountsFromGlobal", GlobalDiscountsRead("GAZP", {}), 0, nullptr,
         GlobalDiscountsRead("GAZP", Disc(0.5, 0.5, 0.3, 0.4, 0, 0, "", false, false))},
        {nullptr,
         "SetSecurityDiscountsToGlobal",
         GlobalDiscounts("SBER", Disc(0.5, 0.5, 0.3, 0.4, 0, 0, "", false, true)),
         0,
         "SetSecurityDiscountsToGlobal,\"main\",\"SBER\",1,(\"0.500000\",\"0.500000\",\"0.300000\",\"0.400000\",\"0."
         "000000\",\"0.000000\",\"\",\"false\",\"true\"),",
         {}},
        {nullptr,
         "SetSecurityDiscountsToGlobal",
         GlobalDiscounts("LKOH", Disc(0.5, 0.5, 0.3, 0.4, 0, 0, "USD", false, false)),
         0,
         "SetSecurityDiscountsToGlobal,\"main\",\"LKOH\",1,(\"0.500000\",\"0.500000\",\"0.300000\",\"0.400000\",\"0."
         "000000\",\"0.000000\",\"USD\",\"false\",\"false\"),",
         {}},
        {nullptr, "GetSecurityDiscountsFromGlobal", GlobalDiscountsRead("LKOH", {}), 0, nullptr,
         GlobalDiscountsRead("LKOH", Disc(0.5, 0.5, 0.3, 0.4, 0, 0, "USD", false, false))},
        {nullptr,
         "SetSecurityDiscountsToGlobal",
         GlobalDiscounts("GAZP123456789", Disc(0.5, 0.5, 0.3, 0.4, 0, 0, "USD", false, false)),
         1013,
         nullptr,
         {}},
        {"templates-discounts.ini", "GetSecurityDiscountsFromGlobal", GlobalDiscountsRead("GAZP", {}), 0, nullptr,
         GlobalDiscountsRead("GAZP", Disc(0.5, 0.5, 0.3, 0.4, -1, -1, "USD", true, false))},
        {nullptr, "GetSecurityDiscountsFromGlobal", GlobalDiscountsRead("NONE", {}), 1004, nullptr, {}},
        {nullptr, "GetSecurityDiscountsFromClientSettings",
         Req<TDL_GetSecurityDiscountsFromClientSettings>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.clientCode = "C1";
                 r.secCode = "ABCD";
             }),
         0, nullptr,
         Req<TDL_GetSecurityDiscountsFromClientSettings>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.clientCode = "C1";
                 r.secCode = "ABCD";
                 r.discounts = Disc(-1, -1, 0.3, -1, -1, -1, "", false, false);
             })},
        {nullptr,
         "SetSecurityDiscountsToClientSettings",
         Req<TDL_SetSecurityDiscountsToClientSettings>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.clientCode = "C1";
                 r.limitKind = 3;
                 r.secCode = "SBER";
                 r.discounts = Disc(1, 1, 0.5, 0.5, 0, 0, "INVALID_VALUE", false, false);
             }),
         0,
         "SetSecurityDiscountsToClientSettings,\"main\",(\"C1\",\"3\",\"SBER\"),1,(\"1.000000\",\"1.000000\",\"0."
         "500000\",\"0.500000\",\"0.000000\",\"0.000000\",\" \",\"false\",\"false\"),",
         {}},
        {nullptr, "GetSecurityDiscountsFromClientSettings",
         Req<TDL_GetSecurityDiscountsFromClientSettings>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.clientCode = "C1";
                 r.limitKind = 3;
                 r.secCode = "SBER";
             }),
         0, nullptr,
         Req<TDL_GetSecurityDiscountsFromClientSettings>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.clientCode = "C1";
                 r.limitKind = 3;
                 r.secCode = "SBER";
                 r.discounts = Disc(1, 1, 0.5, 0.5, 0, 0, "", false, false);
             })},
        {nullptr,
         "SetSecurityDiscountsToMarginTemplate",
         Req<TDL_SetSecurityDiscountsToMarginTemplate>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M1";
                 r.secCode = "SBER";
                 r.discounts = Disc(1, 1, 0.5, 0.5, 0, 0, "EUR", false, true);
             }),
         0,
         "SetSecurityDiscountsToMarginTemplate,\"main\",(\"M1\",\"0\",\"SBER\"),1,(\"1.000000\",\"1.000000\",\"0."
         "500000\",\"0.500000\",\"0.000000\",\"0.000000\",\"EUR\",\"false\",\"true\"),",
         {}},
        {nullptr, "GetSecurityDiscountsFromMarginTemplate",
         Req<TDL_GetSecurityDiscountsFromMarginTemplate>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M1";
                 r.secCode = "SBER";
             }),
         0, nullptr,
         Req<TDL_GetSecurityDiscountsFromMarginTemplate>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M1";
                 r.secCode = "SBER";
                 r.discounts = Disc(1, 1, 0.5, 0.5, 0, 0, "EUR", false, true);
             })},
        {nullptr,
         "SetSecurityDiscountsToMarginTemplate",
         Req<TDL_SetSecurityDiscountsToMarginTemplate>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M9";
                 r.secCode = "SBER";
             }),
         1015,
         nullptr,
         {}},

        {"orders-market.ini", "GetSettingsFromTranoutTagGlobal", TagsRead({}), 0, nullptr,
         TagsRead({{"EMPTY", "", ""}, {"GOLD", "CETS", ""}, {"MONEY", "TQBR", "USD"}})},
        {nullptr,
         "SetSettingsToTranoutTagGlobal",
         Tags({{"A", "TQBR", ""}, {"B", "EQBR", "USD"}}),
         0,
         "SetSettingsToTranoutTagGlobal,\"main\",(\"A\",\"B\"),2,((\"TQBR\",\"\"),(\"EQBR\",\"USD\")),",
         {}},
        {nullptr, "GetSettingsFromTranoutTagGlobal", TagsRead({}), 0, nullptr,
         TagsRead({{"A", "TQBR", ""}, {"B", "EQBR", "USD"}})},
        {nullptr, "SetSettingsToTranoutTagGlobal", Tags({}), 0, "SetSettingsToTranoutTagGlobal,\"main\",(),0,(),", {}},
        {nullptr, "SetSettingsToTranoutTagGlobal", Tags({{"A", "", ""}}), 1003, nullptr, {}},

        {"restrictions-sets.ini", "GetSecurityListFromGlobalSecurityRestricted", RestrictedRead(0, 2, {{"X", 1}}), 0,
         nullptr, RestrictedRead(0, 2, {{"X", 1}, {"SBER", 2}})},
        {nullptr, "GetSecurityListFromGlobalSecurityRestricted", RestrictedRead(7, 0, {}), 1019, nullptr, {}},
        {nullptr, "GetSecurityListFromRestrictionTemplateSecurityRestricted",
         Req<TDL_GetSecurityListFromRestrictionTemplateSecurityRestricted>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 1;
                 r.templateCode = "T1";
             }),
         0, nullptr,
         Req<TDL_GetSecurityListFromRestrictionTemplateSecurityRestricted>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 1;
                 r.templateCode = "T1";
                 r.lsSecCodes = {{"GAZP", 2}};
             })},
        {"restrictions-repo.ini", "GetClassListFromRestrictionTemplateRestrictRepoByFirstPartSide",
         RepoClassesRead(3, {}), 0, nullptr, RepoClassesRead(3, {{"TQBR", 3}})},
        {nullptr,
         "GetClassListFromRestrictionTemplateRestrictRepoByFirstPartSide",
         RepoClassesRead(1, {}),
         1019,
         nullptr,
         {}},
        {"restrictions-time.ini", "GetClassSettingsListFromGlobalRestrictSecurity", ClassTimesRead(0, "CLS4", {}), 0,
         nullptr, ClassTimesRead(0, "CLS4", {{{"ACC1"}, true, 10, 0, 12, 0}})},
        {nullptr, "GetClassSettingsListFromGlobalRestrictSecurity", ClassTimesRead(1, "CLS3", {}), 1019, nullptr, {}},
    };
    return cases;
}

// ---- position limits and settle dates

TDL_MaxPositionLimit Limit(std::vector<std::string> instruments, bool isLong, long long longLimit, bool isShort,
                           long long shortLimit)
{
    TDL_MaxPositionLimit l;
    l.lsInstruments = std::move(instruments);
    l.isLongPosLimit = isLong;
    l.longPosLimit = longLimit;
    l.isShortPosLimit = isShort;
    l.shortPosLimit = shortLimit;
    return l;
}
TDL_MaxSettleDateByAssetType SettleDate(std::vector<std::string> classes, int assetType, int side, int date)
{
    TDL_MaxSettleDateByAssetType d;
    d.assetTypesAndClasses.lsClasses = std::move(classes);
    d.assetTypesAndClasses.assetType = assetType;
    d.assetTypesAndClasses.side = side;
    d.maxSettleDate = date;
    return d;
}
std::vector<unsigned char> Limits(int scope, std::vector<TDL_MaxPositionLimit> limits)
{
    return Req<TDL_SetMaxPositionLimitToGlobal>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.settingsScope = scope;
            r.lsRestrs = limits;
        });
}
std::vector<unsigned char> LimitsRead(std::vector<std::string> filter, std::vector<TDL_MaxPositionLimit> limits)
{
    return Req<TDL_GetMaxPositionLimitFromGlobal>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.lsInstruments = filter;
            r.lsRestrs = limits;
        });
}
std::vector<unsigned char> TemplateLimits(const char* templateCode, std::vector<TDL_MaxPositionLimit> limits)
{
    return Req<TDL_SetMaxPositionLimitToRestrictionTemplate>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.templateCode = templateCode;
            r.lsRestrs = limits;
        });
}
std::vector<unsigned char> SettleDates(std::vector<TDL_MaxSettleDateByAssetType> dates)
{
    return Req<TDL_SetMaxSettleDateByAssetTypeToGlobal>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.lsMaxSettleDateByAssetType = dates;
        });
}
std::vector<unsigned char> SettleDatesRead(std::vector<TDL_MaxSettleDateByAssetType> dates)
{
    return Req<TDL_GetMaxSettleDateByAssetTypeFromGlobal>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.lsMaxSettleDateByAssetType = dates;
        });
}
std::vector<unsigned char> TemplateSettleDates(const char* templateCode,
                                               std::vector<TDL_MaxSettleDateByAssetType> dates)
{
    return Req<TDL_SetMaxSettleDateByAssetTypeToRestrictionTemplate>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.templateCode = templateCode;
            r.lsMaxSettleDateByAssetType = dates;
        });
}
std::vector<unsigned char> TemplateSettleDatesRead(const char* templateCode,
                                                   std::vector<TDL_MaxSettleDateByAssetType> dates)
{
    return Req<TDL_GetMaxSettleDateByAssetTypeFromRestrictionTemplate>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.templateCode = templateCode;
            r.lsMaxSettleDateByAssetType = dates;
        });
}

const std::vector<RowCase>& PositionAndSettleDateCases()
{
    static const std::vector<RowCase> cases = {
        {"[General]\n",
         "SetMaxPositionLimitToGlobal",
         Limits(0, {Limit({"SBER", "VTBR"}, true, 100, true, 200), Limit({"GAZP"}, false, 0, true, 50)}),
         0,
         "SetMaxPositionLimitToGlobal,\"main\",((\"SBER\",\"VTBR\"),(\"GAZP\")),2,((\"true\",\"100\",\"true\",\"200\"),"
         "(\"false\",\"0\",\"true\",\"50\")),",
         {}},
        {nullptr, "GetMaxPositionLimitFromGlobal", LimitsRead({"GAZP"}, {}), 0, nullptr,
         LimitsRead({"GAZP"}, {Limit({"GAZP"}, false, 0, true, 50)})},
        {nullptr, "GetMaxPositionLimitFromGlobal", LimitsRead({}, {Limit({}, true, 1, true, 1)}), 0, nullptr,
         LimitsRead({}, {Limit({}, true, 1, true, 1), Limit({"GAZP"}, false, 0, true, 50),
                         Limit({"SBER", "VTBR"}, true, 100, true, 200)})},
        {nullptr, "SetMaxPositionLimitToGlobal", Limits(1, {}), 1019, nullptr, {}},
        {nullptr, "SetMaxPositionLimitToGlobal", Limits(0, {}), 0, "SetMaxPositionLimitToGlobal,\"main\",(),0,(),", {}},
        {"orders-min.ini",
         "SetMaxPositionLimitToRestrictionTemplate",
         TemplateLimits("R2", {Limit({"GAZP"}, false, 0, true, 50)}),
         0,
         "SetMaxPositionLimitToRestrictionTemplate,\"main\",R2:((\"GAZP\")),1,((\"false\",\"0\",\"true\",\"50\")),",
         {}},
        {nullptr, "GetMaxPositionLimitFromRestrictionTemplate",
         Req<TDL_GetMaxPositionLimitFromRestrictionTemplate>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "R2";
             }),
         0, nullptr,
         Req<TDL_GetMaxPositionLimitFromRestrictionTemplate>(
             [](auto& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "R2";
                 r.lsRestrs = {Limit({"GAZP"}, false, 0, true, 50)};
             })},
        {nullptr, "SetMaxPositionLimitToRestrictionTemplate", TemplateLimits("R234567890123", {}), 1021, nullptr, {}},

        {"restrictions-settle.ini",
         "SetMaxSettleDateByAssetTypeToGlobal",
         SettleDates({SettleDate({"TQBR", "CETS"}, 1, 3, 20250401)}),
         0,
         "SetMaxSettleDateByAssetTypeToGlobal,\"main\",,(\"F1\",<[TQBR,CETS],1,3,1,20250401:>),",
         {}},
        {nullptr, "GetMaxSettleDateByAssetTypeFromGlobal", SettleDatesRead({}), 0, nullptr,
         SettleDatesRead({SettleDate({"CETS", "TQBR"}, 1, 3, 20250401)})},
        {nullptr,
         "SetMaxSettleDateByAssetTypeToGlobal",
         SettleDates({SettleDate({"CETS"}, 0, 0, 1)}),
         1019,
         nullptr,
         {}},
        {nullptr,
         "SetMaxSettleDateByAssetTypeToGlobal",
         SettleDates({}),
         0,
         "SetMaxSettleDateByAssetTypeToGlobal,\"main\",,(\"F1\",<>),",
         {}},
        {nullptr,
         "SetMaxSettleDateByAssetTypeToRestrictionTemplate",
         TemplateSettleDates("T1", {SettleDate({"CETS"}, 0, 2, 20250501), SettleDate({"TQBR"}, 1, 1, 20250601)}),
         0,
         "SetMaxSettleDateByAssetTypeToRestrictionTemplate,\"main\",,(\"F1\",\"T1\",<[CETS],0,2,1,20250501:[TQBR],1,1,"
         "1,20250601:>),",
         {}},
        {nullptr, "GetMaxSettleDateByAssetTypeFromRestrictionTemplate", TemplateSettleDatesRead("T1", {}), 0, nullptr,
         TemplateSettleDatesRead("T1", {SettleDate({"CETS"}, 0, 2, 20250501), SettleDate({"TQBR"}, 1, 1, 20250601)})},
        {nullptr,
         "SetMaxSettleDateByAssetTypeToRestrictionTemplate",
         TemplateSettleDates("NOPE", {SettleDate({"CETS"}, 1, 3, 20250401)}),
         1015,
         nullptr,
         {}},
    };
    return cases;
}

// ---- partners and settle codes as lists

using Psc = TDL_PartnersAndSettleCodesRestrictions;

// A request of a command on the global settings (scope), a client template
// (scope and code) or a client's settings (code): the record R decides.
template <class R, class Value>
std::vector<unsigned char> PscReq(int scope, const char* code, Value value)
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            if constexpr (requires { r.settingsScope; })
                r.settingsScope = scope;
            if constexpr (requires { r.templateCode; })
                r.templateCode = code;
            if constexpr (requires { r.clientCode; })
                r.clientCode = code;
            r.lsCP = value;
        });
}

const std::vector<RowCase>& PartnerListCases()
{
    static const std::vector<RowCase> cases = {
        {"[General]\n",
         "AddCPListToGlobalAllowedPartnersAndSettleCodes",
         PscReq<TDL_AddCPListToGlobalAllowedPartnersAndSettleCodes>(0, "", Psc("C1", {}, 2, 30, {"P1", "P2"})),
         0,
         "AddCPListToGlobalAllowedPartnersAndSettleCodes,\"main\",(\"C1\";(\"P1\",\"P2\");2;30),1,(\"P1\",\"P2\"),",
         {}},
        {nullptr, "GetSettingsFromGlobalAllowedPartnersAndSettleCodes",
         PscReq<TDL_GetSettingsFromGlobalAllowedPartnersAndSettleCodes>(0, "",
                                                                        std::vector<Psc>{Psc("X", {}, 1, 0, {"Q"})}),
         0, nullptr,
         PscReq<TDL_GetSettingsFromGlobalAllowedPartnersAndSettleCodes>(
             0, "", std::vector<Psc>{Psc("X", {}, 1, 0, {"Q"}), Psc("C1", {}, 2, 30, {"P1", "P2"})})},
        // An empty CP list changes nothing and is logged all the same.
        {nullptr,
         "AddCPListToGlobalAllowedPartnersAndSettleCodes",
         PscReq<TDL_AddCPListToGlobalAllowedPartnersAndSettleCodes>(0, "", Psc("C1", {}, 2, 30, {})),
         0,
         "AddCPListToGlobalAllowedPartnersAndSettleCodes,\"main\",(\"C1\";();2;30),1,(),",
         {}},
        // The class keywords of 13 and 14 characters reach the library whole.
        {nullptr,
         "AddCPListToGlobalAllowedPartnersAndSettleCodes",
         PscReq<TDL_AddCPListToGlobalAllowedPartnersAndSettleCodes>(0, "", Psc("<ALL_REPO_CCP>", {}, 1, -1, {"P3"})),
         0,
         "AddCPListToGlobalAllowedPartnersAndSettleCodes,\"main\",(\"<ALL_REPO_CCP>\";(\"P3\");1;-1),1,(\"P3\"),",
         {}},
        {nullptr,
         "AddCPListToGlobalAllowedPartnersAndSettleCodes",
         PscReq<TDL_AddCPListToGlobalAllowedPartnersAndSettleCodes>(0, "", Psc("<ALL_NDM_CCP>", {}, 1, -1, {"P3"})),
         0,
         "AddCPListToGlobalAllowedPartnersAndSettleCodes,\"main\",(\"<ALL_NDM_CCP>\";(\"P3\");1;-1),1,(\"P3\"),",
         {}},
        {nullptr,
         "AddCPListToGlobalAllowedPartnersAndSettleCodes",
         PscReq<TDL_AddCPListToGlobalAllowedPartnersAndSettleCodes>(0, "", Psc("ABCDEFGHIJKLM", {}, 1, -1, {"P3"})),
         1009,
         nullptr,
         {}},
        {nullptr,
         "AddCPListToGlobalAllowedPartnersAndSettleCodes",
         PscReq<TDL_AddCPListToGlobalAllowedPartnersAndSettleCodes>(0, "", Psc("ABCDEFGHIJKLMNOP", {}, 1, -1, {"P3"})),
         1009,
         nullptr,
         {}},
        {nullptr,
         "AddCPListToGlobalAllowedPartnersAndSettleCodes",
         PscReq<TDL_AddCPListToGlobalAllowedPartnersAndSettleCodes>(0, "", Psc("C1", {}, 4, 30, {"P4"})),
         1003,
         nullptr,
         {}},
        {nullptr,
         "SetSettingsToGlobalAllowedPartnersAndSettleCodes",
         PscReq<TDL_SetSettingsToGlobalAllowedPartnersAndSettleCodes>(
             0, "", std::vector<Psc>{Psc("C1", {}, 2, 30, {"P1", "P2"}), Psc("C2", {}, 1, -1, {"P3"})}),
         0,
         "SetSettingsToGlobalAllowedPartnersAndSettleCodes,\"main\",((\"C1\";(\"P1\",\"P2\");2;30),(\"C2\";(\"P3\");"
         "1;-1)),1,((\"P1\",\"P2\"),,(\"P3\"),",
         {}},
        {nullptr,
         "SetSettingsToGlobalAllowedPartnersAndSettleCodes",
         PscReq<TDL_SetSettingsToGlobalAllowedPartnersAndSettleCodes>(0, "", std::vector<Psc>{}),
         0,
         "SetSettingsToGlobalAllowedPartnersAndSettleCodes,\"main\",(),1,(",
         {}},
        {nullptr, "GetSettingsFromGlobalAllowedPartnersAndSettleCodes",
         PscReq<TDL_GetSettingsFromGlobalAllowedPartnersAndSettleCodes>(0, "", std::vector<Psc>{}), 0, nullptr,
         PscReq<TDL_GetSettingsFromGlobalAllowedPartnersAndSettleCodes>(0, "", std::vector<Psc>{})},
        {nullptr,
         "SetSettingsToGlobalAllowedPartnersAndSettleCodes",
         PscReq<TDL_SetSettingsToGlobalAllowedPartnersAndSettleCodes>(1, "", std::vector<Psc>{}),
         1019,
         nullptr,
         {}},
        {nullptr,
         "GetSettingsFromGlobalAllowedPartnersAndSettleCodes",
         PscReq<TDL_GetSettingsFromGlobalAllowedPartnersAndSettleCodes>(1, "", std::vector<Psc>{}),
         1019,
         nullptr,
         {}},
        // The prohibited settings have an additional variant.
        {nullptr,
         "AddCPListToGlobalProhibitedPartnersAndSettleCodes",
         PscReq<TDL_AddCPListToGlobalProhibitedPartnersAndSettleCodes>(1, "", Psc("CLS4", {"SC1"}, 2, 10, {"CP1"})),
         0,
         "AddCPListToGlobalProhibitedPartnersAndSettleCodes,\"additional\",(\"CLS4\";(\"CP1\");2;10),1,(\"CP1\"),",
         {}},
        {nullptr, "GetSettingsFromGlobalProhibitedPartnersAndSettleCodes",
         PscReq<TDL_GetSettingsFromGlobalProhibitedPartnersAndSettleCodes>(1, "", std::vector<Psc>{}), 0, nullptr,
         PscReq<TDL_GetSettingsFromGlobalProhibitedPartnersAndSettleCodes>(
             1, "", std::vector<Psc>{Psc("CLS4", {"SC1"}, 2, 10, {"CP1"})})},
        {nullptr,
         "SetSettingsToGlobalProhibitedPartnersAndSettleCodes",
         PscReq<TDL_SetSettingsToGlobalProhibitedPartnersAndSettleCodes>(1, "", std::vector<Psc>{}),
         0,
         "SetSettingsToGlobalProhibitedPartnersAndSettleCodes,\"additional\",(),1,(",
         {}},

        {"restrictions-partners.ini", "GetSettingsFromClientTemplateProhibitedPartnersAndSettleCodes",
         PscReq<TDL_GetSettingsFromClientTemplateProhibitedPartnersAndSettleCodes>(0, "T1", std::vector<Psc>{}), 0,
         nullptr,
         PscReq<TDL_GetSettingsFromClientTemplateProhibitedPartnersAndSettleCodes>(
             0, "T1", std::vector<Psc>{Psc("CLS1", {}, 1, 0, {"CP9"})})},
        {nullptr,
         "AddCPListToClientTemplateProhibitedPartnersAndSettleCodes",
         PscReq<TDL_AddCPListToClientTemplateProhibitedPartnersAndSettleCodes>(0, "T1", Psc("CLS2", {}, 3, 5, {"CP8"})),
         0,
         "AddCPListToClientTemplateProhibitedPartnersAndSettleCodes,\"main\",(\"CLS2\";(\"CP8\");3;5),1,(\"CP8\"),",
         {}},
        {nullptr,
         "SetSettingsToClientTemplateProhibitedPartnersAndSettleCodes",
         PscReq<TDL_SetSettingsToClientTemplateProhibitedPartnersAndSettleCodes>(
             0, "T1", std::vector<Psc>{Psc("CLS3", {}, 1, -1, {"CP7"})}),
         0,
         "SetSettingsToClientTemplateProhibitedPartnersAndSettleCodes,\"main\",((\"CLS3\";(\"CP7\");1;-1)),1,((\"CP7\")"
         ",",
         {}},
        {nullptr,
         "AddCPListToClientTemplateAllowedPartnersAndSettleCodes",
         PscReq<TDL_AddCPListToClientTemplateAllowedPartnersAndSettleCodes>(0, "T1", Psc("CLS2", {}, 1, -1, {"CP6"})),
         0,
         "AddCPListToClientTemplateAllowedPartnersAndSettleCodes,\"main\",(\"CLS2\";(\"CP6\");1;-1),1,(\"CP6\"),",
         {}},
        {nullptr, "GetSettingsFromClientTemplateAllowedPartnersAndSettleCodes",
         PscReq<TDL_GetSettingsFromClientTemplateAllowedPartnersAndSettleCodes>(0, "T1", std::vector<Psc>{}), 0,
         nullptr,
         PscReq<TDL_GetSettingsFromClientTemplateAllowedPartnersAndSettleCodes>(
             0, "T1", std::vector<Psc>{Psc("CLS2", {}, 1, -1, {"CP6"})})},
        {nullptr,
         "SetSettingsToClientTemplateAllowedPartnersAndSettleCodes",
         PscReq<TDL_SetSettingsToClientTemplateAllowedPartnersAndSettleCodes>(0, "T9", std::vector<Psc>{}),
         1015,
         nullptr,
         {}},
        {nullptr,
         "AddCPListToClientSettingsAllowedPartnersAndSettleCodes",
         PscReq<TDL_AddCPListToClientSettingsAllowedPartnersAndSettleCodes>(0, "ABC",
                                                                            Psc("CLS2", {"SC1"}, 1, -1, {"CP5"})),
         0,
         "AddCPListToClientSettingsAllowedPartnersAndSettleCodes,\"main\",(\"CLS2\";(\"CP5\");1;-1),1,(\"CP5\"),",
         {}},
        {nullptr, "GetSettingsFromClientSettingsAllowedPartnersAndSettleCodes",
         PscReq<TDL_GetSettingsFromClientSettingsAllowedPartnersAndSettleCodes>(0, "ABC", std::vector<Psc>{}), 0,
         nullptr,
         PscReq<TDL_GetSettingsFromClientSettingsAllowedPartnersAndSettleCodes>(
             0, "ABC", std::vector<Psc>{Psc("CLS1", {"SC1"}, 1, -1, {"CP1"}), Psc("CLS2", {"SC1"}, 1, -1, {"CP5"})})},
        {nullptr,
         "SetSettingsToClientSettingsAllowedPartnersAndSettleCodes",
         PscReq<TDL_SetSettingsToClientSettingsAllowedPartnersAndSettleCodes>(
             0, "ABC", std::vector<Psc>{Psc("CLS9", {}, 1, -1, {"CP1"})}),
         0,
         "SetSettingsToClientSettingsAllowedPartnersAndSettleCodes,\"main\",((\"CLS9\";(\"CP1\");1;-1)),1,((\"CP1\"),",
         {}},
        {nullptr,
         "AddCPListToClientSettingsProhibitedPartnersAndSettleCodes",
         PscReq<TDL_AddCPListToClientSettingsProhibitedPartnersAndSettleCodes>(0, "NOBODY",
                                                                               Psc("CLS2", {}, 1, -1, {"P"})),
         1020,
         nullptr,
         {}},
        {nullptr,
         "SetSettingsToClientSettingsProhibitedPartnersAndSettleCodes",
         PscReq<TDL_SetSettingsToClientSettingsProhibitedPartnersAndSettleCodes>(
             0, "ABC", std::vector<Psc>{Psc("CLS1", {}, 1, -1, {"P"})}),
         0,
         "SetSettingsToClientSettingsProhibitedPartnersAndSettleCodes,\"main\",((\"CLS1\";(\"P\");1;-1)),1,((\"P\"),",
         {}},
        {nullptr, "GetSettingsFromClientSettingsProhibitedPartnersAndSettleCodes",
         PscReq<TDL_GetSettingsFromClientSettingsProhibitedPartnersAndSettleCodes>(0, "ABC", std::vector<Psc>{}), 0,
         nullptr,
         PscReq<TDL_GetSettingsFromClientSettingsProhibitedPartnersAndSettleCodes>(
             0, "ABC", std::vector<Psc>{Psc("CLS1", {}, 1, -1, {"P"})})},
    };
    return cases;
}

// ---- prohibited counterparties and REPO terms with counterparties

const char kTemplateLibrary[] = "[General]\n[clR_Restriction_Template]\nCLIENTS=C1\n";

TDL_ProhibitedCPAndSettlementCurrency Prohibited(const char* cp, const char* currency, std::vector<std::string> classes,
                                                 std::vector<std::string> instruments)
{
    TDL_ProhibitedCPAndSettlementCurrency e;
    e.cP = cp;
    e.settlementCurrency = currency;
    e.lsClassCodes = std::move(classes);
    e.lsInstrumentCodes = std::move(instruments);
    return e;
}
TDL_RestrictREPOWithCPBasedOnTerm RepoWithCP(const char* cp, const char* settlement, const char* faceValue,
                                             std::vector<std::string> classes, int maxTerm)
{
    TDL_RestrictREPOWithCPBasedOnTerm e;
    e.cP = cp;
    e.settlementCurrency = settlement;
    e.faceValueCurrency = faceValue;
    e.lsClassCodes = std::move(classes);
    e.maxTerm = maxTerm;
    return e;
}
TDL_RestrictREPOBasedOnTerm RepoTerm(const char* settlement, const char* faceValue, std::vector<std::string> classes,
                                     int maxTerm)
{
    TDL_RestrictREPOBasedOnTerm e;
    e.settlementCurrency = settlement;
    e.faceValueCurrency = faceValue;
    e.lsClassCodes = std::move(classes);
    e.maxTerm = maxTerm;
    return e;
}
// A request of a global or template command (templateCode), for one CP
// where the record has the key: the record R decides.
template <class R, class Entry>
std::vector<unsigned char> CpReq(int scope, const char* templateCode, const char* cp, std::vector<Entry> entries)
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            r.settingsScopes = scope;
            if constexpr (requires { r.templateCode; })
                r.templateCode = templateCode;
            if constexpr (requires { r.cP; })
                r.cP = cp;
            r.lsCp = entries;
        });
}
using ProhibitedEntries = std::vector<TDL_ProhibitedCPAndSettlementCurrency>;
using RepoWithCPEntries = std::vector<TDL_RestrictREPOWithCPBasedOnTerm>;
using RepoTermEntries = std::vector<TDL_RestrictREPOBasedOnTerm>;

const std::vector<RowCase>& CounterpartyAndTermCases()
{
    static const std::vector<RowCase> cases = {
        {kTemplateLibrary,
         "SetProhibitedCPAndSettlementCurrencyToGlobal",
         CpReq<TDL_SetProhibitedCPAndSettlementCurrencyToGlobal>(
             0, "", "", ProhibitedEntries{Prohibited("CP1", "USD", {"CL1", "CL2"}, {"S1"})}),
         0,
         "SetProhibitedCPAndSettlementCurrencyToGlobal,\"main\",(\"F1\",\"1\",\"CP1\",\"USD\",\"CL1\",\"CL2\",\"S1\",),"
         ",",
         {}},
        {nullptr, "GetProhibitedCPAndSettlementCurrencyFromGlobal",
         CpReq<TDL_GetProhibitedCPAndSettlementCurrencyFromGlobal>(0, "", "",
                                                                   ProhibitedEntries{Prohibited("X", "Y", {}, {})}),
         0, nullptr,
         CpReq<TDL_GetProhibitedCPAndSettlementCurrencyFromGlobal>(
             0, "", "",
             ProhibitedEntries{Prohibited("X", "Y", {}, {}), Prohibited("CP1", "USD", {"CL1", "CL2"}, {"S1"})})},
        {nullptr,
         "GetProhibitedCPAndSettlementCurrencyFromGlobal",
         CpReq<TDL_GetProhibitedCPAndSettlementCurrencyFromGlobal>(2, "", "", ProhibitedEntries{}),
         1004,
         nullptr,
         {}},
        {nullptr,
         "SetProhibitedCPAndSettlementCurrencyToGlobal",
         CpReq<TDL_SetProhibitedCPAndSettlementCurrencyToGlobal>(
             2, "", "", ProhibitedEntries{Prohibited("CP2", "EUR", {"CL3"}, {"S2", "S3"})}),
         0,
         "SetProhibitedCPAndSettlementCurrencyToGlobal,\"additional\",(\"F1\",\"1\",\"CP2\",\"EUR\",\"CL3\",\"S2\","
         "\"S3\",),,",
         {}},
        {nullptr, "GetProhibitedCPAndSettlementCurrencyFromGlobal",
         CpReq<TDL_GetProhibitedCPAndSettlementCurrencyFromGlobal>(1, "", "", ProhibitedEntries{}), 0, nullptr,
         CpReq<TDL_GetProhibitedCPAndSettlementCurrencyFromGlobal>(
             1, "", "", ProhibitedEntries{Prohibited("CP2", "EUR", {"CL3"}, {"S2", "S3"})})},
        {nullptr,
         "SetProhibitedCPAndSettlementCurrencyToGlobal",
         CpReq<TDL_SetProhibitedCPAndSettlementCurrencyToGlobal>(0, "", "", ProhibitedEntries{}),
         0,
         "SetProhibitedCPAndSettlementCurrencyToGlobal,\"main\",(\"F1\",\"0\",),,",
         {}},
        // Codes the fields cannot hold whole are refused, not cut.
        {nullptr,
         "SetProhibitedCPAndSettlementCurrencyToGlobal",
         CpReq<TDL_SetProhibitedCPAndSettlementCurrencyToGlobal>(
             0, "", "", ProhibitedEntries{Prohibited("CP34567890123", "USD", {}, {})}),
         1017,
         nullptr,
         {}},
        {nullptr,
         "SetProhibitedCPAndSettlementCurrencyToGlobal",
         CpReq<TDL_SetProhibitedCPAndSettlementCurrencyToGlobal>(
             0, "", "", ProhibitedEntries{Prohibited("CP1", "USD4567890123", {}, {})}),
         1011,
         nullptr,
         {}},
        {nullptr,
         "SetProhibitedCPAndSettlementCurrencyToRestrictionTemplate",
         CpReq<TDL_SetProhibitedCPAndSettlementCurrencyToRestrictionTemplate>(
             0, "R", "", ProhibitedEntries{Prohibited("CP1", "RUB", {"TQBR"}, {})}),
         0,
         "SetProhibitedCPAndSettlementCurrencyToRestrictionTemplate,\"main\",(\"F1\",\"R\",\"1\",\"CP1\",\"RUB\","
         "\"TQBR\",),,",
         {}},
        {nullptr, "GetProhibitedCPAndSettlementCurrencyFromRestrictionTemplate",
         CpReq<TDL_GetProhibitedCPAndSettlementCurrencyFromRestrictionTemplate>(0, "R", "", ProhibitedEntries{}), 0,
         nullptr,
         CpReq<TDL_GetProhibitedCPAndSettlementCurrencyFromRestrictionTemplate>(
             0, "R", "", ProhibitedEntries{Prohibited("CP1", "RUB", {"TQBR"}, {})})},
        {nullptr,
         "SetProhibitedCPAndSettlementCurrencyToRestrictionTemplate",
         CpReq<TDL_SetProhibitedCPAndSettlementCurrencyToRestrictionTemplate>(
             0, "NONE", "", ProhibitedEntries{Prohibited("CP1", "RUB", {"TQBR"}, {})}),
         1015,
         nullptr,
         {}},

        {kTemplateLibrary,
         "SetRestrictREPOWithCPBasedOnTermToRestrictionTemplate",
         CpReq<TDL_SetRestrictREPOWithCPBasedOnTermToRestrictionTemplate>(
             0, "R", "", RepoWithCPEntries{RepoWithCP("CP1", "USD", "USD", {"R1", "R2"}, 30)}),
         0,
         "SetRestrictREPOWithCPBasedOnTermToRestrictionTemplate,\"main\",(\"F1\",\"R\",\"1\",\"CP1\",\"USD\",\"USD\","
         "\"R1\",\"R2\",\"30\",),,",
         {}},
        {nullptr, "GetRestrictREPOWithCPBasedOnTermFromRestrictionTemplate",
         CpReq<TDL_GetRestrictREPOWithCPBasedOnTermFromRestrictionTemplate>(0, "R", "", RepoWithCPEntries{}), 0,
         nullptr,
         CpReq<TDL_GetRestrictREPOWithCPBasedOnTermFromRestrictionTemplate>(
             0, "R", "", RepoWithCPEntries{RepoWithCP("CP1", "USD", "USD", {"R1", "R2"}, 30)})},
        {nullptr,
         "SetRestrictREPOWithCPBasedOnTermToGlobal",
         CpReq<TDL_SetRestrictREPOWithCPBasedOnTermToGlobal>(
             0, "", "",
             RepoWithCPEntries{RepoWithCP("CP1", "USD", "RUB", {"R1"}, 7), RepoWithCP("CP2", "RUB", "RUB", {}, 14)}),
         0,
         "SetRestrictREPOWithCPBasedOnTermToGlobal,\"main\",(\"F1\",\"2\",\"CP1\",\"USD\",\"RUB\",\"R1\",\"CP2\","
         "\"RUB\",\"RUB\",),,",
         {}},
        {nullptr, "GetRestrictREPOWithCPBasedOnTermFromGlobal",
         CpReq<TDL_GetRestrictREPOWithCPBasedOnTermFromGlobal>(0, "", "", RepoWithCPEntries{}), 0, nullptr,
         CpReq<TDL_GetRestrictREPOWithCPBasedOnTermFromGlobal>(
             0, "", "",
             RepoWithCPEntries{RepoWithCP("CP1", "USD", "RUB", {"R1"}, 7), RepoWithCP("CP2", "RUB", "RUB", {}, 14)})},
        {nullptr,
         "SetRestrictREPOWithCPBasedOnTermToGlobal",
         CpReq<TDL_SetRestrictREPOWithCPBasedOnTermToGlobal>(
             0, "", "", RepoWithCPEntries{RepoWithCP("CP1", "USD", "RUB", {"R1234567890123"}, 7)}),
         1009,
         nullptr,
         {}},
        // One CP's entries replace only that CP's.
        {nullptr,
         "SetCPSettingsToRestrictREPOWithCPBasedOnTermGlobal",
         CpReq<TDL_SetCPSettingsToRestrictREPOWithCPBasedOnTermGlobal>(
             0, "", "CP2", RepoTermEntries{RepoTerm("EUR", "EUR", {"R3"}, 3)}),
         0,
         "SetCPSettingsToRestrictREPOWithCPBasedOnTermGlobal,\"main\",(\"F1\",\"CP2\",\"1\",\"EUR\",\"EUR\",\"R3\",),,",
         {}},
        {nullptr, "GetCPSettingsFromRestrictREPOWithCPBasedOnTermGlobal",
         CpReq<TDL_GetCPSettingsFromRestrictREPOWithCPBasedOnTermGlobal>(0, "", "CP2", RepoTermEntries{}), 0, nullptr,
         CpReq<TDL_GetCPSettingsFromRestrictREPOWithCPBasedOnTermGlobal>(
             0, "", "CP2", RepoTermEntries{RepoTerm("EUR", "EUR", {"R3"}, 3)})},
        {nullptr, "GetCPSettingsFromRestrictREPOWithCPBasedOnTermGlobal",
         CpReq<TDL_GetCPSettingsFromRestrictREPOWithCPBasedOnTermGlobal>(0, "", "CP1", RepoTermEntries{}), 0, nullptr,
         CpReq<TDL_GetCPSettingsFromRestrictREPOWithCPBasedOnTermGlobal>(
             0, "", "CP1", RepoTermEntries{RepoTerm("USD", "RUB", {"R1"}, 7)})},
        {nullptr,
         "GetCPSettingsFromRestrictREPOWithCPBasedOnTermGlobal",
         CpReq<TDL_GetCPSettingsFromRestrictREPOWithCPBasedOnTermGlobal>(0, "", "CP9", RepoTermEntries{}),
         1004,
         nullptr,
         {}},
        {nullptr,
         "SetCPSettingsToRestrictREPOWithCPBasedOnTermRestrictionTemplate",
         CpReq<TDL_SetCPSettingsToRestrictREPOWithCPBasedOnTermRestrictionTemplate>(
             1, "R", "CP5", RepoTermEntries{RepoTerm("USD", "EUR", {"R4", "R5"}, 60)}),
         0,
         "SetCPSettingsToRestrictREPOWithCPBasedOnTermRestrictionTemplate,\"additional\",(\"F1\",\"R\",\"CP5\",\"1\","
         "\"USD\",\"EUR\",\"R4\",\"R5\",\"60\",),,",
         {}},
        {nullptr, "GetCPSettingsFromRestrictREPOWithCPBasedOnTermRestrictionTemplate",
         CpReq<TDL_GetCPSettingsFromRestrictREPOWithCPBasedOnTermRestrictionTemplate>(1, "R", "CP5", RepoTermEntries{}),
         0, nullptr,
         CpReq<TDL_GetCPSettingsFromRestrictREPOWithCPBasedOnTermRestrictionTemplate>(
             1, "R", "CP5", RepoTermEntries{RepoTerm("USD", "EUR", {"R4", "R5"}, 60)})},
        {nullptr,
         "SetCPSettingsToRestrictREPOWithCPBasedOnTermRestrictionTemplate",
         CpReq<TDL_SetCPSettingsToRestrictREPOWithCPBasedOnTermRestrictionTemplate>(0, "NONE", "CP5",
                                                                                    RepoTermEntries{}),
         1015,
         nullptr,
         {}},
    };
    return cases;
}

// ---- minimum order quantities and values

TDL_MinOrderQty Qty(std::vector<std::string> classes, std::vector<std::string> instruments, long long qty)
{
    TDL_MinOrderQty e;
    e.lsClasses = std::move(classes);
    e.lsInstruments = std::move(instruments);
    e.qty = qty;
    return e;
}
TDL_MinOrderValue Value(std::vector<std::string> classes, std::vector<std::string> instruments, double value,
                        const char* currency)
{
    TDL_MinOrderValue e;
    e.lsClasses = std::move(classes);
    e.lsInstruments = std::move(instruments);
    e.value = value;
    e.currency = currency;
    return e;
}
// A request of the record R: an Add carries one entry, a Set a list, a Get
// its class filter and the entries it carries.
template <class R, class Entry>
std::vector<unsigned char> MinReq(int scope, const char* templateCode, Entry entry)
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            r.settingsScope = scope;
            if constexpr (requires { r.templateCode; })
                r.templateCode = templateCode;
            if constexpr (requires { r.restriction; })
                r.restriction = entry;
            else
                r.lsRestrictions = entry;
        });
}
template <class R, class Entries>
std::vector<unsigned char> MinRead(const char* templateCode, std::vector<std::string> classes, Entries entries)
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            if constexpr (requires { r.templateCode; })
                r.templateCode = templateCode;
            r.lsClasses = classes;
            r.lsRestrictions = entries;
        });
}
using Qtys = std::vector<TDL_MinOrderQty>;
using Values = std::vector<TDL_MinOrderValue>;

const std::vector<RowCase>& MinOrderCases()
{
    static const std::vector<RowCase> cases = {
        {kTemplateLibrary,
         "AddMinOrderQtyToGlobal",
         MinReq<TDL_AddMinOrderQtyToGlobal>(0, "", Qty({"C1", "C2"}, {}, 100)),
         0,
         "AddMinOrderQtyToGlobal,\"main\",\"100\";(\"C1\",\"C2\");(),",
         {}},
        {nullptr,
         "AddMinOrderQtyToGlobal",
         MinReq<TDL_AddMinOrderQtyToGlobal>(0, "", Qty({"C1", "C2"}, {}, 100)),
         1016,
         nullptr,
         {}},
        {nullptr,
         "AddMinOrderQtyToGlobal",
         MinReq<TDL_AddMinOrderQtyToGlobal>(1, "", Qty({"C3"}, {}, 100)),
         1019,
         nullptr,
         {}},
        {nullptr, "GetMinOrderQtyFromGlobal", MinRead<TDL_GetMinOrderQtyFromGlobal>("", {}, Qtys{}), 0, nullptr,
         MinRead<TDL_GetMinOrderQtyFromGlobal>("", {}, Qtys{Qty({"C1", "C2"}, {}, 100)})},
        {nullptr,
         "SetMinOrderQtyToGlobal",
         MinReq<TDL_SetMinOrderQtyToGlobal>(0, "", Qtys{Qty({"C1"}, {}, 10), Qty({"C2"}, {"S1"}, 20)}),
         0,
         "SetMinOrderQtyToGlobal,\"main\",(\"10\";(\"C1\");();(\"20\";(\"C2\");(\"S1\");),",
         {}},
        {nullptr, "GetMinOrderQtyFromGlobal",
         MinRead<TDL_GetMinOrderQtyFromGlobal>("", {"C1"}, Qtys{Qty({"X"}, {}, 1)}), 0, nullptr,
         MinRead<TDL_GetMinOrderQtyFromGlobal>("", {"C1"}, Qtys{Qty({"X"}, {}, 1), Qty({"C1"}, {}, 10)})},
        {nullptr,
         "SetMinOrderQtyToGlobal",
         MinReq<TDL_SetMinOrderQtyToGlobal>(0, "", Qtys{}),
         0,
         "SetMinOrderQtyToGlobal,\"main\",),",
         {}},
        {nullptr,
         "AddMinOrderQtyToRestrictionTemplate",
         MinReq<TDL_AddMinOrderQtyToRestrictionTemplate>(0, "R", Qty({"C1"}, {}, 5)),
         0,
         "AddMinOrderQtyToRestrictionTemplate,\"main\",\"5\";R:(\"C1\");(),",
         {}},
        {nullptr,
         "SetMinOrderQtyToRestrictionTemplate",
         MinReq<TDL_SetMinOrderQtyToRestrictionTemplate>(0, "R", Qtys{Qty({"C3"}, {}, 7)}),
         0,
         "SetMinOrderQtyToRestrictionTemplate,\"main\",R:(\"7\";(\"C3\");();),",
         {}},
        {nullptr, "GetMinOrderQtyFromRestrictionTemplate",
         MinRead<TDL_GetMinOrderQtyFromRestrictionTemplate>("R", {}, Qtys{}), 0, nullptr,
         MinRead<TDL_GetMinOrderQtyFromRestrictionTemplate>("R", {}, Qtys{Qty({"C3"}, {}, 7)})},
        {nullptr,
         "AddMinOrderValueToRestrictionTemplate",
         MinReq<TDL_AddMinOrderValueToRestrictionTemplate>(0, "R", Value({"C1"}, {"S1", "S2"}, 1500, "CUR")),
         0,
         "AddMinOrderValueToRestrictionTemplate,\"main\",R:\"1500.000000\";\"CUR\";(\"C1\");(\"S1\",\"S2\"),",
         {}},
        {nullptr, "GetMinOrderValueFromRestrictionTemplate",
         MinRead<TDL_GetMinOrderValueFromRestrictionTemplate>("R", {}, Values{Value({"X"}, {}, 1, "Y")}), 0, nullptr,
         MinRead<TDL_GetMinOrderValueFromRestrictionTemplate>(
             "R", {}, Values{Value({"X"}, {}, 1, "Y"), Value({"C1"}, {"S1", "S2"}, 1500, "CUR")})},
        {nullptr,
         "GetMinOrderValueFromRestrictionTemplate",
         MinRead<TDL_GetMinOrderValueFromRestrictionTemplate>("NONE", {}, Values{}),
         1015,
         nullptr,
         {}},
        {nullptr,
         "SetMinOrderValueToRestrictionTemplate",
         MinReq<TDL_SetMinOrderValueToRestrictionTemplate>(0, "R", Values{}),
         0,
         "SetMinOrderValueToRestrictionTemplate,\"main\",R:),",
         {}},
        {nullptr,
         "AddMinOrderValueToGlobal",
         MinReq<TDL_AddMinOrderValueToGlobal>(0, "", Value({"C1"}, {}, 0.5, "USD")),
         0,
         "AddMinOrderValueToGlobal,\"main\",\"0.500000\";\"USD\";(\"C1\");(),",
         {}},
        {nullptr,
         "AddMinOrderValueToGlobal",
         MinReq<TDL_AddMinOrderValueToGlobal>(0, "", Value({"C2"}, {}, 0.5, "USD4567890123")),
         1011,
         nullptr,
         {}},
        {nullptr,
         "SetMinOrderValueToGlobal",
         MinReq<TDL_SetMinOrderValueToGlobal>(0, "", Values{Value({"C1"}, {}, 2, "EUR")}),
         0,
         "SetMinOrderValueToGlobal,\"main\",(\"2.000000\";\"EUR\";(\"C1\");();),",
         {}},
        {nullptr, "GetMinOrderValueFromGlobal", MinRead<TDL_GetMinOrderValueFromGlobal>("", {}, Values{}), 0, nullptr,
         MinRead<TDL_GetMinOrderValueFromGlobal>("", {}, Values{Value({"C1"}, {}, 2, "EUR")})},
    };
    return cases;
}

// ---- volume-based commissions and commission currencies

TDL_VolumeBasedCommissionRates Rate(double volume, int side, int type, double rate1, double rate2)
{
    TDL_VolumeBasedCommissionRates rate;
    rate.volume = volume;
    rate.side = side;
    rate.commissionType = type;
    rate.rate1 = rate1;
    rate.rate2 = rate2;
    return rate;
}
TDL_ArrayStrings Classes(std::vector<std::string> codes)
{
    TDL_ArrayStrings list;
    list.arrStrings = std::move(codes);
    return list;
}
TDL_ClassListForCurrency CurrencyClasses(const char* currency, std::vector<std::string> classes)
{
    TDL_ClassListForCurrency e;
    e.currency = currency;
    e.lsClasses = std::move(classes);
    return e;
}
// A request naming its level by templateName or clientCode where the record
// R has the key.
template <class R, class Fill>
std::vector<unsigned char> LevelReq(const char* code, Fill fill)
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            if constexpr (requires { r.templateName; })
                r.templateName = code;
            if constexpr (requires { r.clientCode; })
                r.clientCode = code;
            fill(r);
        });
}
template <class R>
std::vector<unsigned char> ClassListSettings(const char* code, std::vector<std::string> classes,
                                             std::vector<TDL_VolumeBasedCommissionRates> rates)
{
    return LevelReq<R>(code,
                       [&](R& r)
                       {
                           r.lsClasses = classes;
                           r.rates = rates;
                       });
}
template <class R>
std::vector<unsigned char> ClassSettingsRead(const char* code, const char* classCode, std::vector<std::string> classes,
                                             std::vector<TDL_VolumeBasedCommissionRates> rates)
{
    return LevelReq<R>(code,
                       [&](R& r)
                       {
                           r.classCode = classCode;
                           r.lsClasses = classes;
                           r.rates = rates;
                       });
}
template <class R>
std::vector<unsigned char> ClassListsRead(const char* code, std::vector<TDL_ArrayStrings> lists)
{
    return LevelReq<R>(code, [&](R& r) { r.lsClassLists = lists; });
}
std::vector<unsigned char> Currencies(std::vector<TDL_ClassListForCurrency> list)
{
    return Req<TDL_SetCommissionSettingsCurrencyToGlobal>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.lsSettings = list;
        });
}
std::vector<unsigned char> CurrenciesRead(std::vector<TDL_ClassListForCurrency> list)
{
    return Req<TDL_GetCommissionSettingsCurrencyFromGlobal>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.lsSettings = list;
        });
}

const std::vector<RowCase>& VolumeCommissionCases()
{
    static const std::vector<RowCase> cases = {
        {"[General]\n",
         "SetClassListSettingsToGlobalVolumeBasedCommission",
         ClassListSettings<TDL_SetClassListSettingsToGlobalVolumeBasedCommission>("", {"C1"}, {}),
         0,
         "SetClassListSettingsToGlobalVolumeBasedCommission,\"main\",,([C1],[]),",
         {}},
        // A side of 4 is refused and leaves no line.
        {nullptr,
         "SetClassListSettingsToGlobalVolumeBasedCommission",
         ClassListSettings<TDL_SetClassListSettingsToGlobalVolumeBasedCommission>("", {"C2"}, {Rate(0, 4, 0, 0.1, 0)}),
         1003,
         nullptr,
         {}},
        {"commissions-volume.ini", "GetClassSettingsFromGlobalVolumeBasedCommission",
         ClassSettingsRead<TDL_GetClassSettingsFromGlobalVolumeBasedCommission>("", "TQTF", {"X"}, {}), 0, nullptr,
         ClassSettingsRead<TDL_GetClassSettingsFromGlobalVolumeBasedCommission>(
             "", "TQTF", {"X", "TQBR", "TQTF"}, {Rate(0, 1, 0, 0.1, 0), Rate(1000, 3, 1, 0.05, 10)})},
        {nullptr,
         "GetClassSettingsFromGlobalVolumeBasedCommission",
         ClassSettingsRead<TDL_GetClassSettingsFromGlobalVolumeBasedCommission>("", "EQOB", {}, {}),
         1004,
         nullptr,
         {}},
        {nullptr, "GetClassListsFromGlobalVolumeBasedCommission",
         ClassListsRead<TDL_GetClassListsFromGlobalVolumeBasedCommission>("", {}), 0, nullptr,
         ClassListsRead<TDL_GetClassListsFromGlobalVolumeBasedCommission>(
             "", {Classes({"SPBFUT"}), Classes({"TQBR", "TQTF"})})},
        {nullptr,
         "SetClassListSettingsToClientTemplateVolumeBasedCommission",
         ClassListSettings<TDL_SetClassListSettingsToClientTemplateVolumeBasedCommission>(
             "T1", {"C1", "C2"}, {Rate(0, 1, 0, 0.01, 0), Rate(1000000, 2, 1, 0.02, 5)}),
         0,
         "SetClassListSettingsToClientTemplateVolumeBasedCommission,\"main\",\"T1\",([C1,C2],[(0.000000,1,0,0.010000,"
         "0.000000),(1000000.000000,2,1,0.020000,5.000000)]),",
         {}},
        {nullptr, "GetClassSettingsFromClientTemplateVolumeBasedCommission",
         ClassSettingsRead<TDL_GetClassSettingsFromClientTemplateVolumeBasedCommission>("T1", "C2", {}, {}), 0, nullptr,
         ClassSettingsRead<TDL_GetClassSettingsFromClientTemplateVolumeBasedCommission>(
             "T1", "C2", {"C1", "C2"}, {Rate(0, 1, 0, 0.01, 0), Rate(1000000, 2, 1, 0.02, 5)})},
        {nullptr,
         "GetClassListFromClientTemplateVolumeBasedCommission",
         ClassListsRead<TDL_GetClassListFromClientTemplateVolumeBasedCommission>("T9", {}),
         1015,
         nullptr,
         {}},
        {nullptr, "GetClassListFromClientSettingsVolumeBasedCommission",
         ClassListsRead<TDL_GetClassListFromClientSettingsVolumeBasedCommission>("C2", {}), 0, nullptr,
         ClassListsRead<TDL_GetClassListFromClientSettingsVolumeBasedCommission>("C2", {})},
        {nullptr,
         "SetClassListSettingsToClientSettingsVolumeBasedCommission",
         ClassListSettings<TDL_SetClassListSettingsToClientSettingsVolumeBasedCommission>("C2", {"EQBR"},
                                                                                          {Rate(10, 3, 2, 0.5, 1)}),
         0,
         "SetClassListSettingsToClientSettingsVolumeBasedCommission,\"main\",\"C2\",([EQBR],[(10.000000,3,2,0.500000,"
         "1.000000)]),",
         {}},
        {nullptr, "GetClassListFromClientSettingsVolumeBasedCommission",
         ClassListsRead<TDL_GetClassListFromClientSettingsVolumeBasedCommission>("C2", {}), 0, nullptr,
         ClassListsRead<TDL_GetClassListFromClientSettingsVolumeBasedCommission>("C2", {Classes({"EQBR"})})},
        {nullptr, "GetClassSettingsFromClientSettingsVolumeBasedCommission",
         ClassSettingsRead<TDL_GetClassSettingsFromClientSettingsVolumeBasedCommission>("C2", "EQBR", {}, {}), 0,
         nullptr,
         ClassSettingsRead<TDL_GetClassSettingsFromClientSettingsVolumeBasedCommission>("C2", "EQBR", {"EQBR"},
                                                                                        {Rate(10, 3, 2, 0.5, 1)})},

        {"[General]\n",
         "SetCommissionSettingsCurrencyToGlobal",
         Currencies({CurrencyClasses("K1", {"C1", "C2"})}),
         0,
         "SetCommissionSettingsCurrencyToGlobal,\"main\",,(K1(C1,C2),",
         {}},
        {nullptr,
         "SetCommissionSettingsCurrencyToGlobal",
         Currencies({CurrencyClasses("K1", {"C1", "C2"}), CurrencyClasses("K2", {"C3"})}),
         0,
         "SetCommissionSettingsCurrencyToGlobal,\"main\",,(K1(C1,C2[K2(C3)]),",
         {}},
        {nullptr, "GetCommissionSettingsCurrencyFromGlobal", CurrenciesRead({}), 0, nullptr,
         CurrenciesRead({CurrencyClasses("K1", {"C1", "C2"}), CurrencyClasses("K2", {"C3"})})},
        {nullptr,
         "SetCommissionSettingsCurrencyToGlobal",
         Currencies({CurrencyClasses("K1", {"C1"}), CurrencyClasses("K2", {"C1"})}),
         1003,
         nullptr,
         {}},
        {nullptr,
         "SetCommissionSettingsCurrencyToGlobal",
         Currencies({CurrencyClasses("K1234567890123", {"C1"})}),
         1011,
         nullptr,
         {}},
        {nullptr,
         "SetCommissionSettingsCurrencyToGlobal",
         Currencies({}),
         0,
         "SetCommissionSettingsCurrencyToGlobal,\"main\",,(),",
         {}},
    };
    return cases;
}

// ---- per-class minimum orders of client templates and clients

const char kClientLibrary[] = "[General]\n[clT2_Client_Template]\nClients=C5\n[clC1]\nBrokerCommission=0.1\n";

TDL_ClassMinOrderQty ClassQty(const char* classCode, long long qty)
{
    TDL_ClassMinOrderQty e;
    e.classCode = classCode;
    e.qty = qty;
    return e;
}
TDL_ClassMinOrderValue ClassValue(const char* classCode, double value, const char* currency)
{
    TDL_ClassMinOrderValue e;
    e.classCode = classCode;
    e.value = value;
    e.currency = currency;
    return e;
}
// A request on the section named code (templateCode or clientCode, as the
// record R has it): an Add carries one entry, a Set a list, a Get its class
// filter and the entries it carries.
template <class R, class Entry>
std::vector<unsigned char> ClassMinReq(int scope, const char* code, Entry entry, const char* classCode = "")
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            r.settingsScope = scope;
            if constexpr (requires { r.templateCode; })
                r.templateCode = code;
            else
                r.clientCode = code;
            if constexpr (requires { r.restriction; })
                r.restriction = entry;
            else if constexpr (requires { r.restrictions; })
                r.restrictions = entry;
            else
            {
                r.classCode = classCode;
                r.lsRestrictions = entry;
            }
        });
}
using ClassQtys = std::vector<TDL_ClassMinOrderQty>;
using ClassValues = std::vector<TDL_ClassMinOrderValue>;

const std::vector<RowCase>& ClassMinOrderCases()
{
    static const std::vector<RowCase> cases = {
        {kClientLibrary,
         "SetMinOrderQtyToClientTemplate",
         ClassMinReq<TDL_SetMinOrderQtyToClientTemplate>(0, "T2", ClassQtys{ClassQty("C1", 10), ClassQty("C2", 5)}),
         0,
         "SetMinOrderQtyToClientTemplate,\"main\",\"T2\",(\"10\",\"C1\"),(\"5\",\"C2\"),,",
         {}},
        {nullptr, "GetMinOrderQtyFromClientTemplate",
         ClassMinReq<TDL_GetMinOrderQtyFromClientTemplate>(0, "T2", ClassQtys{ClassQty("X", 1)}), 0, nullptr,
         ClassMinReq<TDL_GetMinOrderQtyFromClientTemplate>(
             0, "T2", ClassQtys{ClassQty("X", 1), ClassQty("C1", 10), ClassQty("C2", 5)})},
        {nullptr, "GetMinOrderQtyFromClientTemplate",
         ClassMinReq<TDL_GetMinOrderQtyFromClientTemplate>(0, "T2", ClassQtys{}, "C2"), 0, nullptr,
         ClassMinReq<TDL_GetMinOrderQtyFromClientTemplate>(0, "T2", ClassQtys{ClassQty("C2", 5)}, "C2")},
        {nullptr,
         "AddMinOrderQtyToClientTemplate",
         ClassMinReq<TDL_AddMinOrderQtyToClientTemplate>(0, "T2", ClassQty("C3", 7)),
         0,
         "AddMinOrderQtyToClientTemplate,\"main\",\"T2\",(\"7\",\"C3\"),",
         {}},
        {nullptr,
         "AddMinOrderQtyToClientTemplate",
         ClassMinReq<TDL_AddMinOrderQtyToClientTemplate>(0, "T2", ClassQty("C3", 8)),
         1016,
         nullptr,
         {}},
        {nullptr,
         "AddMinOrderQtyToClientTemplate",
         ClassMinReq<TDL_AddMinOrderQtyToClientTemplate>(0, "T2", ClassQty("C1234567890123", 8)),
         1009,
         nullptr,
         {}},
        {nullptr,
         "AddMinOrderValueToClientTemplate",
         ClassMinReq<TDL_AddMinOrderValueToClientTemplate>(0, "T2", ClassValue("C1", 0.5, "USD")),
         0,
         "AddMinOrderValueToClientTemplate,\"main\",\"T2\",(\"C1\",\"0.500000\",\"USD\"),",
         {}},
        {nullptr,
         "SetMinOrderValueToClientTemplate",
         ClassMinReq<TDL_SetMinOrderValueToClientTemplate>(0, "T2", ClassValues{ClassValue("C4", 100, "EUR")}),
         0,
         "SetMinOrderValueToClientTemplate,\"main\",\"T2\",(\"C4\",\"100.000000\",\"EUR\"),,",
         {}},
        {nullptr, "GetMinOrderValueFromClientTemplate",
         ClassMinReq<TDL_GetMinOrderValueFromClientTemplate>(0, "T2", ClassValues{}), 0, nullptr,
         ClassMinReq<TDL_GetMinOrderValueFromClientTemplate>(0, "T2", ClassValues{ClassValue("C4", 100, "EUR")})},
        {nullptr,
         "SetMinOrderValueToClientTemplate",
         ClassMinReq<TDL_SetMinOrderValueToClientTemplate>(0, "T2", ClassValues{ClassValue("C4", 1, "EUR4567890123")}),
         1011,
         nullptr,
         {}},
        {nullptr,
         "AddMinOrderQtyToClientSettings",
         ClassMinReq<TDL_AddMinOrderQtyToClientSettings>(0, "C1", ClassQty("TQBR", 3)),
         0,
         "AddMinOrderQtyToClientSettings,\"main\",\"C1\",(\"3\",\"TQBR\"),",
         {}},
        {nullptr,
         "AddMinOrderQtyToClientSettings",
         ClassMinReq<TDL_AddMinOrderQtyToClientSettings>(1, "C1", ClassQty("EQBR", 3)),
         1019,
         nullptr,
         {}},
        {nullptr,
         "SetMinOrderQtyToClientSettings",
         ClassMinReq<TDL_SetMinOrderQtyToClientSettings>(0, "C1", ClassQtys{}),
         0,
         "SetMinOrderQtyToClientSettings,\"main\",\"C1\",,",
         {}},
        {nullptr, "GetMinOrderQtyFromClientSettings",
         ClassMinReq<TDL_GetMinOrderQtyFromClientSettings>(0, "C1", ClassQtys{}), 0, nullptr,
         ClassMinReq<TDL_GetMinOrderQtyFromClientSettings>(0, "C1", ClassQtys{})},
        {nullptr,
         "AddMinOrderValueToClientSettings",
         ClassMinReq<TDL_AddMinOrderValueToClientSettings>(0, "C1", ClassValue("TQBR", 1500, "RUB")),
         0,
         "AddMinOrderValueToClientSettings,\"main\",\"C1\",(\"TQBR\",\"1500.000000\",\"RUB\"),",
         {}},
        {nullptr,
         "SetMinOrderValueToClientSettings",
         ClassMinReq<TDL_SetMinOrderValueToClientSettings>(
             0, "C1", ClassValues{ClassValue("TQBR", 1500, "RUB"), ClassValue("EQBR", 2, "USD")}),
         0,
         "SetMinOrderValueToClientSettings,\"main\",\"C1\",(\"TQBR\",\"1500.000000\",\"RUB\"),(\"EQBR\",\"2.000000\","
         "\"USD\"),,",
         {}},
        {nullptr, "GetMinOrderValueFromClientSettings",
         ClassMinReq<TDL_GetMinOrderValueFromClientSettings>(0, "C1", ClassValues{}, "EQBR"), 0, nullptr,
         ClassMinReq<TDL_GetMinOrderValueFromClientSettings>(0, "C1", ClassValues{ClassValue("EQBR", 2, "USD")},
                                                             "EQBR")},
        {nullptr,
         "GetMinOrderValueFromClientSettings",
         ClassMinReq<TDL_GetMinOrderValueFromClientSettings>(0, "C9", ClassValues{}),
         1020,
         nullptr,
         {}},
    };
    return cases;
}

// ---- commission types, commissions by classes, scale restrictions

TDL_CommissionTypeAndRate TypeAndRate(int type, const char* tariffPlan, double broker, double trade, double tradeLot,
                                      double oneSec, double repoBroker)
{
    TDL_CommissionTypeAndRate e;
    e.commissionType = type;
    e.TPName = tariffPlan;
    e.brokerCommissionRate = broker;
    e.tradeCommissionRate = trade;
    e.tradeLotCommissionRate = tradeLot;
    e.oneSecCommissionRate = oneSec;
    e.repoBrokerRate = repoBroker;
    return e;
}
TDL_ClassCommissionType ClassCommission(const char* classCode, int type, double rate1, double rate2)
{
    TDL_ClassCommissionType e;
    e.classCode = classCode;
    e.BrokCommType = type;
    e.rate1 = rate1;
    e.rate2 = rate2;
    return e;
}
TDL_MinMaxTurnover Scale(double minValue, double maxValue, double minTurnover)
{
    TDL_MinMaxTurnover e;
    e.minValue = minValue;
    e.maxValue = maxValue;
    e.minTurnover = minTurnover;
    return e;
}
template <class R>
std::vector<unsigned char> SimpleRates(const char* code, const TDL_CommissionTypeAndRate& rate)
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            r.templateCode = code;
            r.commissionTypeAndRate = rate;
        });
}
template <class R, class Value>
std::vector<unsigned char> Named(const char* name, const Value& value)
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            if constexpr (requires { r.templateName; })
            {
                r.templateName = name;
                if constexpr (requires { r.commissionTypeAndRate; })
                    r.commissionTypeAndRate = value;
                else
                    r.minMaxTurnover = value;
            }
            else if constexpr (requires { r.lscommissionTypeAndRate; })
                r.lscommissionTypeAndRate = value;
            else
            {
                // The global scale travels in a record of its own shape.
                r.minMaxTurnover.minValue = value.minValue;
                r.minMaxTurnover.maxValue = value.maxValue;
                r.minMaxTurnover.minTurnover = value.minTurnover;
            }
        });
}
using ClassCommissions = std::vector<TDL_ClassCommissionType>;

const std::vector<RowCase>& CommissionTypeCases()
{
    static const std::vector<RowCase> cases = {
        {"commissions-scales.ini",
         "SetCommissionScaleRestrictionsToGlobal",
         Named<TDL_SetCommissionScaleRestrictionsToGlobal>("", Scale(100000, 5000000, 0)),
         0,
         "SetCommissionScaleRestrictionsToGlobal,\"main\",,(\"F1\",\"100000.000000\",\"5000000.000000\",\"0.000000\",)"
         ",",
         {}},
        {nullptr, "GetCommissionScaleRestrictionsFromGlobal",
         Named<TDL_GetCommissionScaleRestrictionsFromGlobal>("", Scale(-1, -1, -1)), 0, nullptr,
         Named<TDL_GetCommissionScaleRestrictionsFromGlobal>("", Scale(100000, 5000000, 0))},
        {nullptr,
         "SetCommissionScaleRestrictionsToClientSettings",
         Named<TDL_SetCommissionScaleRestrictionsToSection>("C1", Scale(100000, 5000000, 0)),
         0,
         "SetCommissionScaleRestrictionsToClientSettings,\"main\",(\"F1\",\"C1\",\"5000000.000000\",\"100000.000000\","
         "\"0.000000\",),,",
         {}},
        {nullptr, "GetCommissionScaleRestrictionsFromClientSettings",
         Named<TDL_GetCommissionScaleRestrictionsFromSection>("C1", Scale(-1, -1, -1)), 0, nullptr,
         Named<TDL_GetCommissionScaleRestrictionsFromSection>("C1", Scale(100000, 5000000, 0))},
        {nullptr,
         "SetCommissionScaleRestrictionsToClientTemplate",
         Named<TDL_SetCommissionScaleRestrictionsToSection>("T1", Scale(1, 2, 3)),
         1015,
         nullptr,
         {}},
        {nullptr,
         "GetCommissionScaleRestrictionsFromClientTemplate",
         Named<TDL_GetCommissionScaleRestrictionsFromSection>("T1", Scale(-1, -1, -1)),
         1015,
         nullptr,
         {}},
        {"general.ini",
         "SetCommissionScaleRestrictionsToGlobal",
         Named<TDL_SetCommissionScaleRestrictionsToGlobal>("", Scale(150.25, 0, 0)),
         0,
         "SetCommissionScaleRestrictionsToGlobal,\"main\",,(\"F1\",\"150.250000\",\"0.000000\",\"0.000000\",),",
         {}},

        {"commissions-rates.ini",
         "SetCommissionTypeAndSimpleRatesToClientTemplate",
         SimpleRates<TDL_SetCommissionTypeAndSimpleRatesToClientTemplate>("T3",
                                                                          TypeAndRate(1, "", 0.1, -1, -1, -1, -1)),
         0,
         "SetCommissionTypeAndSimpleRatesToClientTemplate,\"main\",(\"F1\",\"T3\",\"0.100000\",\"1\",\"-1.000000\","
         "\"-1.000000\",\"\",\"-1.000000\",\"-1.000000\",),,",
         {}},
        {nullptr, "GetCommissionTypeAndSimpleRatesFromClientTemplate",
         SimpleRates<TDL_GetCommissionTypeAndSimpleRatesFromSection>("T3", TypeAndRate(0, "", -1, -1, -1, -1, -1)), 0,
         nullptr,
         SimpleRates<TDL_GetCommissionTypeAndSimpleRatesFromSection>("T3", TypeAndRate(1, "", 0.1, -1, -1, -1, -1))},
        // A required rate missing: refused, and no line.
        {nullptr,
         "SetCommissionTypeAndSimpleRatesToClientTemplate",
         SimpleRates<TDL_SetCommissionTypeAndSimpleRatesToClientTemplate>("T3", TypeAndRate(1, "", -1, -1, -1, -1, -1)),
         1003,
         nullptr,
         {}},
        {nullptr,
         "SetCommissionTypeAndSimpleRatesToClientSettings",
         SimpleRates<TDL_SetCommissionTypeAndSimpleRatesToClientTemplate>("C4",
                                                                          TypeAndRate(2, "TP2", -1, -1, -1, -1, 0.3)),
         0,
         "SetCommissionTypeAndSimpleRatesToClientSettings,\"main\",(\"F1\",\"C4\",\"-1.000000\",\"2\",\"-1.000000\","
         "\"0.300000\",\"TP2\",\"-1.000000\",\"-1.000000\",),,",
         {}},
        {nullptr, "GetCommissionTypeAndSimpleRatesFromClientSettings",
         SimpleRates<TDL_GetCommissionTypeAndSimpleRatesFromSection>("C4", TypeAndRate(0, "", -1, -1, -1, -1, -1)), 0,
         nullptr,
         SimpleRates<TDL_GetCommissionTypeAndSimpleRatesFromSection>("C4", TypeAndRate(2, "TP2", -1, -1, -1, -1, 0.3))},
        {nullptr,
         "SetCommissionTypeAndSimpleRatesToClientSettings",
         SimpleRates<TDL_SetCommissionTypeAndSimpleRatesToClientTemplate>(
             "C4", TypeAndRate(2, "TP34567890123", -1, -1, -1, -1, -1)),
         1024,
         nullptr,
         {}},
        {nullptr, "GetCommissionByClassesFromGlobal",
         Named<TDL_GetCommissionByClassesFromGlobal>("", ClassCommissions{}), 0, nullptr,
         Named<TDL_GetCommissionByClassesFromGlobal>(
             "", ClassCommissions{ClassCommission("EQBR", 1, 10, -1), ClassCommission("SPBFUT", 6, 0.05, 150)})},
        {nullptr,
         "SetCommissionByClassesToGlobal",
         Named<TDL_SetCommissionByClassesToGlobal>("", ClassCommissions{ClassCommission("TQBR", 2, 0.05, -1)}),
         0,
         "SetCommissionByClassesToGlobal,\"main\",(\"F1\",\"TQBR\",\"2\",),,",
         {}},
        {nullptr,
         "SetCommissionByClassesToGlobal",
         Named<TDL_SetCommissionByClassesToGlobal>("", ClassCommissions{ClassCommission("TQBR", 7, 0.05, -1)}),
         1003,
         nullptr,
         {}},
        {nullptr,
         "SetCommissionByClassesToGlobal",
         Named<TDL_SetCommissionByClassesToGlobal>("", ClassCommissions{ClassCommission("TQBR123456789", 1, 1, -1)}),
         1009,
         nullptr,
         {}},
        {nullptr,
         "SetCommissionByClassesToClientSettings",
         Named<TDL_SetCommissionByClassesToSection>(
             "C2", ClassCommissions{ClassCommission("EQBR", 1, 10, -1), ClassCommission("TQBR", 3, 0.1, 50)}),
         0,
         "SetCommissionByClassesToClientSettings,\"main\",(\"F1\",\"C2\",\"EQBR\",\"1\",\"TQBR\",\"3\",),,",
         {}},
        {nullptr, "GetCommissionByClassesFromClientSettings",
         Named<TDL_GetCommissionByClassesFromSection>("C2", ClassCommissions{ClassCommission("X", 1, 1, 1)}), 0,
         nullptr,
         Named<TDL_GetCommissionByClassesFromSection>("C2", ClassCommissions{ClassCommission("X", 1, 1, 1),
                                                                             ClassCommission("EQBR", 1, 10, -1),
                                                                             ClassCommission("TQBR", 3, 0.1, 50)})},
        {nullptr,
         "SetCommissionByClassesToClientTemplate",
         Named<TDL_SetCommissionByClassesToSection>("T1", ClassCommissions{ClassCommission("EQBR", 4, 2, -1)}),
         0,
         "SetCommissionByClassesToClientTemplate,\"main\",(\"F1\",\"T1\",\"EQBR\",\"4\",),,",
         {}},
        {nullptr, "GetCommissionByClassesFromClientTemplate",
         Named<TDL_GetCommissionByClassesFromSection>("T1", ClassCommissions{}), 0, nullptr,
         Named<TDL_GetCommissionByClassesFromSection>("T1", ClassCommissions{ClassCommission("EQBR", 4, 2, -1)})},
    };
    return cases;
}

// ---- tariff plans and repo prohibited by first-part side and term

TDL_ClassGroupWithScale Group(std::vector<std::string> classes, std::vector<TDL_ScaleRate> scale)
{
    TDL_ClassGroupWithScale g;
    g.lsClassCodes = std::move(classes);
    g.scale = std::move(scale);
    return g;
}
TDL_ScaleRate Step(double volume, double rate)
{
    TDL_ScaleRate step;
    step.volume = volume;
    step.rate = rate;
    return step;
}
template <class R>
std::vector<unsigned char> Plan(const char* name, std::vector<TDL_ClassGroupWithScale> groups)
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            r.tPName = name;
            r.lsClassGroups = groups;
        });
}
TDL_ProhibitREPOByFirstPartSideAndTerm ProhibitedRepo(const char* security, int any, std::vector<int> anyTerms, int buy,
                                                      std::vector<int> buyTerms, int sell, std::vector<int> sellTerms)
{
    TDL_ProhibitREPOByFirstPartSideAndTerm e;
    e.secCode = security;
    e.TermByAny.isSideUsed = any;
    e.TermByAny.maxTerm = std::move(anyTerms);
    e.TermByBuy.isSideUsed = buy;
    e.TermByBuy.maxTerm = std::move(buyTerms);
    e.TermBySell.isSideUsed = sell;
    e.TermBySell.maxTerm = std::move(sellTerms);
    return e;
}
template <class R>
std::vector<unsigned char> ProhibitedRepoRead(int scope, std::vector<TDL_ProhibitREPOByFirstPartSideAndTerm> list)
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            if constexpr (requires { r.templateCode; })
                r.templateCode = "T1";
            r.settingsScopes = scope;
            r.lsProhibitedREPOInstruments = list;
        });
}

const std::vector<RowCase>& TariffPlanAndRepoTermCases()
{
    static const std::vector<RowCase> cases = {
        // Without the port's class codes (no class-list request yet) the
        // library refuses to store a plan: nothing is logged.
        {"commissions-rates.ini",
         "SetTPSettings",
         Plan<TDL_SetTPSettings>("TP3", {Group({"CL1", "CL2"}, {Step(0, 0.1)}), Group({"CL3"}, {Step(0, 0.2)})}),
         1003,
         nullptr,
         {}},
        {nullptr, "GetTPSettings", Plan<TDL_GetTPSettings>("TP1", {Group({"X"}, {})}), 0, nullptr,
         Plan<TDL_GetTPSettings>("TP1", {Group({"X"}, {}), Group({"TQBR", "TQTF"}, {Step(0, 0.1)})})},
        {nullptr, "GetTPSettings", Plan<TDL_GetTPSettings>("TP9", {}), 1004, nullptr, {}},
        {"restrictions-repo.ini", "GetInstrumentListFromProhibitREPOByFirstPartSideAndTermGlobal",
         ProhibitedRepoRead<TDL_GetInstrumentListFromProhibitREPOByFirstPartSideAndTermGlobal>(1, {}), 0, nullptr,
         ProhibitedRepoRead<TDL_GetInstrumentListFromProhibitREPOByFirstPartSideAndTermGlobal>(
             1, {ProhibitedRepo("SBER", 1, {30}, 0, {}, 0, {})})},
        {nullptr, "GetInstrumentListFromProhibitREPOByFirstPartSideAndTermRestrictionTemplate",
         ProhibitedRepoRead<TDL_GetInstrumentListFromProhibitREPOByFirstPartSideAndTermRestrictionTemplate>(0, {}), 0,
         nullptr,
         ProhibitedRepoRead<TDL_GetInstrumentListFromProhibitREPOByFirstPartSideAndTermRestrictionTemplate>(
             0, {ProhibitedRepo("LKOH", 0, {}, 1, {10}, 0, {})})},
    };
    return cases;
}

// ---- security weights and instrument coefficients

TDL_SecWithWeightAndRestrictions Weight(const char* security, double longCoeff, double shortCoeff,
                                        double longRestriction, double shortRestriction, double variance)
{
    TDL_SecWithWeightAndRestrictions e;
    e.secCode = security;
    e.longCoeff = longCoeff;
    e.shortCoeff = shortCoeff;
    e.longRestriction = longRestriction;
    e.shortRestriction = shortRestriction;
    e.maxVariancePerscent = variance;
    return e;
}
using command_tests::Coeff;
// A request on the place its record R names (templateCode, templateName or
// clientCode with limit kind 0), with the value under its key.
template <class R, class Value>
std::vector<unsigned char> WeightReq(const char* code, Value value)
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            if constexpr (requires { r.templateCode; })
                r.templateCode = code;
            if constexpr (requires { r.templateName; })
                r.templateName = code;
            if constexpr (requires { r.clientCode; })
                r.clientCode = code;
            if constexpr (requires { r.secWithCoeffs; })
                r.secWithCoeffs = value;
            else if constexpr (requires { r.lsSecs; })
                r.lsSecs = value;
            else if constexpr (requires { r.lsBaseAssetCommission; })
                r.lsBaseAssetCommission = value;
            else
                r.lsSec = value;
        });
}
using Weights = std::vector<TDL_SecWithWeightAndRestrictions>;
using Coeffs = std::vector<TDL_SecWithCoeffs>;

const std::vector<RowCase>& SecurityWeightCases()
{
    static const std::vector<RowCase> cases = {
        {"templates-weights.ini",
         "SetSecurityWeightToGlobal",
         WeightReq<TDL_SetSecurityWeightToGlobal>(
             "", Weights{Weight("SBER", 0.5, 1.25, 0, 0, 0), Weight("GAZP", 1, 1, 100, 0, 0)}),
         0,
         "SetSecurityWeightToGlobal,\"main\",(\"F1\",\"SBER\",\"0.500000\",\"1.250000\",\"0.000000\",\"0.000000\",\"0."
         "000000\",\"GAZP\",\"1.000000\",\"1.000000\",\"100.000000\",\"0.000000\",\"0.000000\",),,",
         {}},
        {nullptr, "GetSecurityWeightFromGlobal", WeightReq<TDL_GetSecurityWeightFromGlobal>("", Weights{}), 0, nullptr,
         WeightReq<TDL_GetSecurityWeightFromGlobal>(
             "", Weights{Weight("GAZP", 1, 1, 100, 0, 0), Weight("SBER", 0.5, 1.25, 0, 0, 0)})},
        // A code the field cannot hold whole is refused and stores nothing.
        {nullptr,
         "SetSecurityWeightToGlobal",
         WeightReq<TDL_SetSecurityWeightToGlobal>("", Weights{Weight("SBER12345678901", 0.5, 1.25, 0, 0, 0)}),
         1013,
         nullptr,
         {}},
        {nullptr,
         "SetSecurityWeightToGlobal",
         WeightReq<TDL_SetSecurityWeightToGlobal>("", Weights{Weight("SBER", 0.5, 0.5, 0, 0, 0)}),
         1003,
         nullptr,
         {}},
        {nullptr, "GetSecurityWeightFromGlobal", WeightReq<TDL_GetSecurityWeightFromGlobal>("", Weights{}), 0, nullptr,
         WeightReq<TDL_GetSecurityWeightFromGlobal>(
             "", Weights{Weight("GAZP", 1, 1, 100, 0, 0), Weight("SBER", 0.5, 1.25, 0, 0, 0)})},
        {nullptr,
         "SetInstrumentCoefficientsToGlobal",
         WeightReq<TDL_SetInstrumentCoefficientsToGlobal>("", Coeff("GAZP", 0.5, 2)),
         0,
         "SetInstrumentCoefficientsToGlobalSecurityWeight,\"main\",(\"F1\",\"GAZP\",\"0.500000\",\"2.000000\",),,",
         {}},
        {nullptr,
         "SetInstrumentListWithCoefficientsToGlobal",
         WeightReq<TDL_SetInstrumentListWithCoefficientsToGlobal>("", Coeffs{}),
         1003,
         nullptr,
         {}},
        {nullptr,
         "SetInstrumentListWithCoefficientsToGlobal",
         WeightReq<TDL_SetInstrumentListWithCoefficientsToGlobal>("", Coeffs{Coeff("SBER", 0.4, 1.5)}),
         0,
         "SetInstrumentListWithCoefficientsToGlobalSecurityWeight,\"main\",(\"F1\",\"SBER\",\"0.400000\",\"1.500000\","
         "),,",
         {}},
        {nullptr, "GetInstrumentListWithCoefficientsFromGlobal",
         WeightReq<TDL_GetInstrumentListWithCoefficientsFromGlobal>("", Coeffs{Coeff("X", 1, 1)}), 0, nullptr,
         WeightReq<TDL_GetInstrumentListWithCoefficientsFromGlobal>("",
                                                                    Coeffs{Coeff("X", 1, 1), Coeff("SBER", 0.4, 1.5)})},
        {nullptr,
         "SetSecurityWeightToMarginTemplate",
         WeightReq<TDL_SetSecurityWeightToMarginTemplate>("M1", Weights{Weight("LKOH", 1, 1, 0, 0, 0)}),
         0,
         "SetSecurityWeightToMarginTemplate,\"main\",(\"F1\",\"LKOH\",\"1.000000\",\"1.000000\",\"0.000000\",\"0."
         "000000\",\"0.000000\",),,",
         {}},
        {nullptr, "GetSecurityWeightFromMarginTemplate",
         WeightReq<TDL_GetSecurityWeightFromMarginTemplate>("M1", Weights{}), 0, nullptr,
         WeightReq<TDL_GetSecurityWeightFromMarginTemplate>("M1", Weights{Weight("LKOH", 1, 1, 0, 0, 0)})},
        {nullptr,
         "SetInstrumentCoefficientsToMarginTemplate",
         WeightReq<TDL_SetInstrumentCoefficientsToMarginTemplate>("M1", Coeff("SBER", 0.8, 1.2)),
         0,
         "SetInstrumentCoefficientsToMarginTemplateSecurityWeight,\"main\",(\"F1\",\"SBER\",\"0.800000\",\"1.200000\","
         "),,",
         {}},
        {nullptr, "GetInstrumentListWithCoefficientsFromMarginTemplate",
         WeightReq<TDL_GetInstrumentListWithCoefficientsFromMarginTemplate>("M1", Coeffs{}), 0, nullptr,
         WeightReq<TDL_GetInstrumentListWithCoefficientsFromMarginTemplate>("M1", Coeffs{Coeff("SBER", 0.8, 1.2)})},
        {nullptr,
         "SetSecurityWeightToClientSettings",
         WeightReq<TDL_SetSecurityWeightToClientSettings>("C1", Weights{Weight("SBER", 1, 1, 5, 6, 7)}),
         0,
         "SetSecurityWeightToClientSettings,\"main\",(\"F1\",\"SBER\",\"1.000000\",\"1.000000\",\"5.000000\",\"6."
         "000000\",\"7.000000\",),,",
         {}},
        {nullptr, "GetSecurityWeightFromClientSettings",
         WeightReq<TDL_GetSecurityWeightFromClientSettings>("C1", Weights{}), 0, nullptr,
         WeightReq<TDL_GetSecurityWeightFromClientSettings>("C1", Weights{Weight("SBER", 1, 1, 5, 6, 7)})},
        {nullptr,
         "SetInstrumentCoefficientsToClientSettings",
         WeightReq<TDL_SetInstrumentCoefficientsToClientSettings>("C1", Coeff("SBER", 0.9, 1.1)),
         0,
         "SetInstrumentCoefficientsToClientSettingsSecurityWeight,\"main\",(\"F1\",\"SBER\",\"0.900000\",\"1.100000\","
         "),,",
         {}},
        {nullptr, "GetInstrumentListWithCoefficientsFromClientSettings",
         WeightReq<TDL_GetInstrumentListWithCoefficientsFromClientSettings>("C1", Coeffs{}), 0, nullptr,
         WeightReq<TDL_GetInstrumentListWithCoefficientsFromClientSettings>("C1", Coeffs{Coeff("SBER", 0.9, 1.1)})},
    };
    return cases;
}

// ---- maximum values by settlement currency

TDL_RestrictMaxValueForSettlementCurrency MaxValue(const char* currency, std::vector<std::string> classes, int side,
                                                   double value)
{
    TDL_RestrictMaxValueForSettlementCurrency e;
    e.settlementCurrency = currency;
    e.lsClassCodes = std::move(classes);
    e.side = side;
    e.maxValue = value;
    return e;
}
template <class R>
std::vector<unsigned char> MaxValuesReq(int scope, const char* templateCode,
                                        std::vector<TDL_RestrictMaxValueForSettlementCurrency> entries)
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            if constexpr (requires { r.templateCode; })
                r.templateCode = templateCode;
            r.settingsScopes = scope;
            r.lsCp = entries;
        });
}

const std::vector<RowCase>& SettlementMaxValueCases()
{
    static const std::vector<RowCase> cases = {
        {kTemplateLibrary,
         "SetRestrictMaxValueForSettlementCurrencyToGlobal",
         MaxValuesReq<TDL_SetRestrictMaxValueForSettlementCurrencyToGlobal>(
             0, "", {MaxValue("USD", {"TQBR", "CETS"}, 2, 1000000)}),
         0,
         "SetRestrictMaxValueForSettlementCurrencyToGlobal,\"main\",(\"F1\",\"1\",\"USD\",\"TQBR\",\"CETS\",\"2\","
         "\"1000000.000000\",),,",
         {}},
        {nullptr, "GetRestrictMaxValueForSettlementCurrencyFromGlobal",
         MaxValuesReq<TDL_GetRestrictMaxValueForSettlementCurrencyFromGlobal>(0, "", {}), 0, nullptr,
         MaxValuesReq<TDL_GetRestrictMaxValueForSettlementCurrencyFromGlobal>(
             0, "", {MaxValue("USD", {"CETS", "TQBR"}, 2, 1000000)})},
        {nullptr,
         "SetRestrictMaxValueForSettlementCurrencyToGlobal",
         MaxValuesReq<TDL_SetRestrictMaxValueForSettlementCurrencyToGlobal>(0, "",
                                                                            {MaxValue("USD4567890123", {}, 1, 1)}),
         1011,
         nullptr,
         {}},
        {nullptr,
         "SetRestrictMaxValueForSettlementCurrencyToGlobal",
         MaxValuesReq<TDL_SetRestrictMaxValueForSettlementCurrencyToGlobal>(0, "", {}),
         0,
         "SetRestrictMaxValueForSettlementCurrencyToGlobal,\"main\",(\"F1\",\"0\",),,",
         {}},
        {nullptr,
         "GetRestrictMaxValueForSettlementCurrencyFromGlobal",
         MaxValuesReq<TDL_GetRestrictMaxValueForSettlementCurrencyFromGlobal>(0, "", {}),
         1004,
         nullptr,
         {}},
        {nullptr,
         "SetRestrictMaxValueForSettlementCurrencyToRestrictionTemplate",
         MaxValuesReq<TDL_SetRestrictMaxValueForSettlementCurrencyToRestrictionTemplate>(1, "R",
                                                                                         {MaxValue("EUR", {}, 3, 5)}),
         0,
         "SetRestrictMaxValueForSettlementCurrencyToRestrictionTemplate,\"additional\",(\"F1\",\"R\",\"1\",\"EUR\","
         "\"3\",\"5.000000\",),,",
         {}},
        {nullptr, "GetRestrictMaxValueForSettlementCurrencyFromRestrictionTemplate",
         MaxValuesReq<TDL_GetRestrictMaxValueForSettlementCurrencyFromRestrictionTemplate>(1, "R", {}), 0, nullptr,
         MaxValuesReq<TDL_GetRestrictMaxValueForSettlementCurrencyFromRestrictionTemplate>(
             1, "R", {MaxValue("EUR", {}, 3, 5)})},
        {nullptr,
         "GetRestrictMaxValueForSettlementCurrencyFromRestrictionTemplate",
         MaxValuesReq<TDL_GetRestrictMaxValueForSettlementCurrencyFromRestrictionTemplate>(0, "NONE", {}),
         1015,
         nullptr,
         {}},
    };
    return cases;
}

// ---- complex instruments, approved clients, instrument groups

TDL_ComplexInstrument Complex(const char* type, std::vector<std::string> classes, std::vector<std::string> instruments)
{
    TDL_ComplexInstrument e;
    e.complexityType = type;
    e.lsClasses = std::move(classes);
    e.lsInstruments = std::move(instruments);
    return e;
}
TDL_ClientFIApproves Approved(const char* client, std::vector<std::string> approvals)
{
    TDL_ClientFIApproves e;
    e.clientCode = client;
    e.lsApproves = std::move(approvals);
    return e;
}
TDL_GroupsOfInstrumentsAndClasses InstrumentGroup(const char* name, std::vector<std::string> classes,
                                                  std::vector<std::string> instruments)
{
    TDL_GroupsOfInstrumentsAndClasses e;
    e.groupName = name;
    e.lsClassCodes = std::move(classes);
    e.lsInstrumentCodes = std::move(instruments);
    return e;
}
std::vector<unsigned char> ComplexReq(const char* type, bool all, std::vector<TDL_ComplexInstrument> list)
{
    return Req<TDL_ComplexInstrumentsFromGlobal>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.complexityType = type;
            r.isGettingAll = all;
            r.lsComplexSecs = list;
        });
}
std::vector<unsigned char> ApprovedReq(const char* client, bool all, std::vector<TDL_ClientFIApproves> list)
{
    return Req<TDL_ComplexFIApprovedClientsFromGlobal>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.clientCode = client;
            r.isGettingAll = all;
            r.lsApproves = list;
        });
}
template <class R>
std::vector<unsigned char> GroupsReq(std::vector<TDL_GroupsOfInstrumentsAndClasses> list, const char* name = "")
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            if constexpr (requires { r.groupName; })
                r.groupName = name;
            r.lsGroups = list;
        });
}

const std::vector<RowCase>& ComplexInstrumentCases()
{
    static const std::vector<RowCase> cases = {
        {"[General]\n",
         "AddComplexInstrumentsToGlobal",
         ComplexReq("", false, {Complex("T1", {"TQBR"}, {"SBER"})}),
         0,
         "AddComplexInstrumentsToGlobal\"main\",,(\"F1\"\"T1\"\"TQBR\"\"SBER\"),",
         {}},
        {nullptr,
         "AddComplexInstrumentsToGlobal",
         ComplexReq("", false, {Complex("T1", {"EQBR"}, {"GAZP"})}),
         1016,
         nullptr,
         {}},
        {nullptr,
         "AddComplexInstrumentsToGlobal",
         ComplexReq("", false, {Complex("T234567890123", {"EQBR"}, {"GAZP"})}),
         1024,
         nullptr,
         {}},
        // An empty type reads every entry, whatever the request said.
        {nullptr, "GetComplexInstrumentsFromGlobal", ComplexReq("", false, {}), 0, nullptr,
         ComplexReq("", true, {Complex("T1", {"TQBR"}, {"SBER"})})},
        {nullptr, "GetComplexInstrumentsFromGlobal", ComplexReq("T1", true, {}), 0, nullptr,
         ComplexReq("T1", false, {Complex("T1", {"TQBR"}, {"SBER"})})},
        {nullptr,
         "SetComplexInstrumentsToGlobal",
         ComplexReq("", false, {}),
         0,
         "SetComplexInstrumentsToGlobal\"main\",,(\"F1\"),",
         {}},
        {nullptr, "GetComplexInstrumentsFromGlobal", ComplexReq("T1", false, {}), 1004, nullptr, {}},
        {nullptr,
         "AddComplexFIApprovedClientsToGlobal",
         ApprovedReq("", false, {Approved("C1", {"CAT1", "CAT2"})}),
         0,
         "AddComplexFIApprovedClientsToGlobal\"main\",,(\"F1\"\"C1\"\"CAT1\"\"CAT2\"),",
         {}},
        {nullptr,
         "AddComplexFIApprovedClientsToGlobal",
         ApprovedReq("", false, {Approved("C1234567890123", {"CAT1"})}),
         1010,
         nullptr,
         {}},
        {nullptr, "GetComplexFIApprovedClientsFromGlobal", ApprovedReq("C1", true, {}), 0, nullptr,
         ApprovedReq("C1", false, {Approved("C1", {"CAT1", "CAT2"})})},
        {nullptr,
         "SetComplexFIApprovedClientsToGlobal",
         ApprovedReq("", false, {Approved("C2", {"CAT3"})}),
         0,
         "SetComplexFIApprovedClientsToGlobal\"main\",(\"F1\"\"C2\"\"CAT3\"),",
         {}},
        {nullptr, "GetComplexFIApprovedClientsFromGlobal", ApprovedReq("", false, {}), 0, nullptr,
         ApprovedReq("", true, {Approved("C2", {"CAT3"})})},
        {nullptr,
         "AddGroupsOfInstrumentsAndClassesToGlobal",
         GroupsReq<TDL_AddGroupsOfInstrumentsAndClassesToGlobal>({InstrumentGroup("G1", {"TQBR", "TQTF"}, {"SBER"})}),
         0,
         "AddGroupsOfInstrumentsAndClassesToGlobal,\"main\",,(\"F1\",<<G1:(TQBR,TQTF,;SBER,]),",
         {}},
        // Names are compared in upper case.
        {nullptr,
         "AddGroupsOfInstrumentsAndClassesToGlobal",
         GroupsReq<TDL_AddGroupsOfInstrumentsAndClassesToGlobal>({InstrumentGroup("g1", {"EQBR"}, {"GAZP"})}),
         1016,
         nullptr,
         {}},
        {nullptr, "GetGroupsOfInstrumentsAndClassesFromGlobal",
         GroupsReq<TDL_GetGroupsOfInstrumentsAndClassesFromGlobal>({}, "<ALL>"), 0, nullptr,
         GroupsReq<TDL_GetGroupsOfInstrumentsAndClassesFromGlobal>({InstrumentGroup("G1", {"TQBR", "TQTF"}, {"SBER"})},
                                                                   "<ALL>")},
        // A name of more than 12 characters asks for the group of its first
        // 12; "<ALL>" in another case is a name like any other.
        {nullptr,
         "AddGroupsOfInstrumentsAndClassesToGlobal",
         GroupsReq<TDL_AddGroupsOfInstrumentsAndClassesToGlobal>({InstrumentGroup("TWELVELETTER", {"TQBR"}, {"GAZP"})}),
         0,
         "AddGroupsOfInstrumentsAndClassesToGlobal,\"main\",,(\"F1\",<<TWELVELETTER:(TQBR,;GAZP,]),",
         {}},
        {nullptr, "GetGroupsOfInstrumentsAndClassesFromGlobal",
         GroupsReq<TDL_GetGroupsOfInstrumentsAndClassesFromGlobal>({}, "TWELVELETTERS"), 0, nullptr,
         GroupsReq<TDL_GetGroupsOfInstrumentsAndClassesFromGlobal>(
             {InstrumentGroup("TWELVELETTER", {"TQBR"}, {"GAZP"})}, "TWELVELETTERS")},
        {nullptr,
         "GetGroupsOfInstrumentsAndClassesFromGlobal",
         GroupsReq<TDL_GetGroupsOfInstrumentsAndClassesFromGlobal>({}, "<all>"),
         1004,
         nullptr,
         {}},
        {nullptr,
         "SetGroupsOfInstrumentsAndClassesToGlobal",
         GroupsReq<TDL_SetGroupsOfInstrumentsAndClassesToGlobal>({}),
         0,
         "SetGroupsOfInstrumentsAndClassesToGlobal,\"main\",,(\"F1\",<]),",
         {}},
    };
    return cases;
}

// ---- position and repo-discount restrictions of margin templates and clients

using command_tests::Restriction;
using command_tests::Variance;
using Restrictions = std::vector<TDL_SecWithRestrictions>;
using Variances = std::vector<TDL_SecWithVariance>;

const std::vector<RowCase>& SecurityRestrictionListCases()
{
    static const std::vector<RowCase> cases = {
        {"templates-weightlists.ini", "GetInstrumentListWithPositionRestrictionFromMarginTemplate",
         WeightReq<TDL_GetInstrumentListWithPositionRestrictionFromMarginTemplate>(
             "M1", Restrictions{Restriction("X", 1, 1)}),
         0, nullptr,
         WeightReq<TDL_GetInstrumentListWithPositionRestrictionFromMarginTemplate>(
             "M1", Restrictions{Restriction("X", 1, 1), Restriction("GAZP", 10, 0)})},
        {nullptr, "GetInstrumentListWithRepoDiscountRestrictionFromMarginTemplate",
         WeightReq<TDL_GetInstrumentListWithRepoDiscountRestrictionFromMarginTemplate>("M1", Variances{}), 0, nullptr,
         WeightReq<TDL_GetInstrumentListWithRepoDiscountRestrictionFromMarginTemplate>("M1",
                                                                                       Variances{Variance("LKOH", 5)})},
        {nullptr,
         "GetInstrumentListWithPositionRestrictionFromClientSettings",
         WeightReq<TDL_GetInstrumentListWithPositionRestrictionFromClientSettings>("C1", Restrictions{}),
         1004,
         nullptr,
         {}},
        {nullptr,
         "SetSecurityWeightToClientSettings",
         WeightReq<TDL_SetSecurityWeightToClientSettings>("C1", Weights{Weight("SBER", 1, 1, 5, 6, 7)}),
         0,
         "SetSecurityWeightToClientSettings,\"main\",(\"F1\",\"SBER\",\"1.000000\",\"1.000000\",\"5.000000\",\"6."
         "000000\",\"7.000000\",),,",
         {}},
        {nullptr, "GetInstrumentListWithPositionRestrictionFromClientSettings",
         WeightReq<TDL_GetInstrumentListWithPositionRestrictionFromClientSettings>("C1", Restrictions{}), 0, nullptr,
         WeightReq<TDL_GetInstrumentListWithPositionRestrictionFromClientSettings>(
             "C1", Restrictions{Restriction("SBER", 5, 6)})},
        {nullptr, "GetInstrumentListWithRepoDiscountRestrictionFromClientSettings",
         WeightReq<TDL_GetInstrumentListWithRepoDiscountRestrictionFromClientSettings>("C1", Variances{}), 0, nullptr,
         WeightReq<TDL_GetInstrumentListWithRepoDiscountRestrictionFromClientSettings>("C1",
                                                                                       Variances{Variance("SBER", 7)})},
        {nullptr,
         "GetInstrumentListWithRepoDiscountRestrictionFromClientSettings",
         WeightReq<TDL_GetInstrumentListWithRepoDiscountRestrictionFromClientSettings>("NOBODY", Variances{}),
         1020,
         nullptr,
         {}},
    };
    return cases;
}
} // namespace

// The commands that the cases of this file run.
std::set<std::string> RiskRowCases();

// The notations these rows add to the renderer: the first item of a list
// apart from the rest, and a nested record in its own audit text, which a
// template may name only over a record that has one.
TEST(RiskLines, FirstAndRestSplitAList)
{
    TDL_SetSettingsToTranoutTagGlobal tags;
    const char text[] = "{first(lsSettings)<{nonTradeInstrument}>}{rest(lsSettings)[{nonTradeInstrument}]}";
    EXPECT_EQ(DLHandlers::RenderLine(text, tags, "X"), "");
    tags.lsSettings = {{"A", "", ""}};
    EXPECT_EQ(DLHandlers::RenderLine(text, tags, "X"), "<A>");
    tags.lsSettings = {{"A", "", ""}, {"B", "", ""}, {"C", "", ""}};
    EXPECT_EQ(DLHandlers::RenderLine(text, tags, "X"), "<A>[B][C]");
}

TEST(RiskLines, AnAuditTextOverAnotherValueIsATemplateFault)
{
    TDL_SetSettingsToTranoutTagGlobal tags;
    TDL_SetSettingsToPortfolioSpreadOrder pair;
    EXPECT_THROW(DLHandlers::RenderLine("{audit(firmCode)}", tags, "X"), std::logic_error);
    EXPECT_THROW(DLHandlers::RenderLine("{audit(lsSettings)}", tags, "X"), std::logic_error);
    EXPECT_THROW(DLHandlers::RenderLine("{audit(lsSpreadOrderSettings)}", pair, "X"), std::logic_error);
    TDL_AddRestrictToGlobalRestrictOptionOrders option;
    option.restr.base_asset = "SI";
    option.restr.restrBody = {5, 3, 2025, 10, 30, 1.5};
    EXPECT_EQ(DLHandlers::RenderLine("{audit(restr)}", option, "X"), "SI=5.3.2025,1.500000,10,30");
}

TEST_F(RiskCommands, PortfolioRiskSettings)
{
    RunCases(PortfolioRiskSettingsCases());
}

TEST_F(RiskCommands, SpreadVolumeAndOptionOrders)
{
    RunCases(SpreadVolumeAndOptionOrderCases());
}

TEST_F(RiskCommands, SecurityDiscountsRestrictionListsAndTags)
{
    RunCases(SecurityDiscountAndTagCases());
}

TEST_F(RiskCommands, PositionLimitsAndSettleDates)
{
    RunCases(PositionAndSettleDateCases());
}

TEST_F(RiskCommands, PartnerAndSettleCodeLists)
{
    RunCases(PartnerListCases());
}

TEST_F(RiskCommands, ProhibitedCounterpartiesAndRepoTerms)
{
    RunCases(CounterpartyAndTermCases());
}

TEST_F(RiskCommands, MinimumOrdersOfGlobalAndRestrictionTemplates)
{
    RunCases(MinOrderCases());
}

TEST_F(RiskCommands, VolumeCommissionsAndCurrencies)
{
    RunCases(VolumeCommissionCases());
}

TEST_F(RiskCommands, PerClassMinimumOrders)
{
    RunCases(ClassMinOrderCases());
}

TEST_F(RiskCommands, CommissionTypesClassesAndScaleRestrictions)
{
    RunCases(CommissionTypeCases());
}

TEST_F(RiskCommands, SecurityWeightsAndCoefficients)
{
    RunCases(SecurityWeightCases());
}

TEST_F(RiskCommands, PositionAndRepoDiscountRestrictionLists)
{
    RunCases(SecurityRestrictionListCases());
}

TEST_F(RiskCommands, SettlementCurrencyMaximumValues)
{
    RunCases(SettlementMaxValueCases());
}

TEST_F(RiskCommands, ComplexInstrumentsApprovedClientsAndGroups)
{
    RunCases(ComplexInstrumentCases());
}

// The group getter compares the firm; the other two read any opened library.
TEST_F(RiskCommands, InstrumentGroupGetterComparesTheFirm)
{
    Load("clients-complex.ini");
    ASSERT_EQ(Open("F1", 1, kReader), 0);
    auto groups = GroupsReq<TDL_GetGroupsOfInstrumentsAndClassesFromGlobal>({});
    EXPECT_EQ(Run("GetGroupsOfInstrumentsAndClassesFromGlobal", groups, kReader), 11);
    auto complex = ComplexReq("", false, {});
    EXPECT_EQ(Run("GetComplexInstrumentsFromGlobal", complex, kReader), 0);
}

TEST_F(RiskCommands, TariffPlansAndRepoProhibitedByFirstPartSideAndTerm)
{
    RunCases(TariffPlanAndRepoTermCases());
}

// Before any class-list request of the port the library gets an empty list
// of known classes; the tariff-plan getter compares the firm.
TEST_F(RiskCommands, TariffPlanGetterWithoutClassListAndOfAnotherFirm)
{
    Load("commissions-rates.ini");
    EXPECT_TRUE(ExecDealerAPI().ClassList(kPort).empty());
    auto plan = Plan<TDL_GetTPSettings>("TP1", {});
    ASSERT_EQ(Run("GetTPSettings", plan), 0);
    TDL_GetTPSettings read;
    ASSERT_TRUE(DLRecords::ReadPayload(read, plan));
    ASSERT_EQ(read.lsClassGroups.size(), 1u);
    EXPECT_EQ(read.lsClassGroups[0].lsClassCodes, (std::vector<std::string>{"TQBR", "TQTF"}));
    ASSERT_EQ(Open("F1", 1, kReader), 0);
    auto other = Plan<TDL_GetTPSettings>("TP1", {});
    EXPECT_EQ(Run("GetTPSettings", other, kReader), 11);
    EXPECT_EQ(other, Plan<TDL_GetTPSettings>("TP1", {}));
}

// Of these getters only the global scale restrictions compare the firm.
TEST_F(RiskCommands, GlobalScaleRestrictionsCompareTheFirm)
{
    Load("commissions-scales.ini");
    ASSERT_EQ(Open("F1", 1, kReader), 0);
    auto global = Named<TDL_GetCommissionScaleRestrictionsFromGlobal>("", Scale(-1, -1, -1));
    EXPECT_EQ(Run("GetCommissionScaleRestrictionsFromGlobal", global, kReader), 11);
    auto client = Named<TDL_GetCommissionScaleRestrictionsFromSection>("C1", Scale(-1, -1, -1));
    EXPECT_EQ(Run("GetCommissionScaleRestrictionsFromClientSettings", client, kReader), 0);
}

// The minimum-order getters read only the library held for writing: a user
// who opened it for reading gets 11 and the request back.
TEST_F(RiskCommands, MinimumOrderGettersCompareTheFirm)
{
    Load(kTemplateLibrary);
    ASSERT_EQ(Open("F1", 1, kReader), 0);
    for (const char* name : {"GetMinOrderQtyFromGlobal", "GetMinOrderValueFromGlobal"})
    {
        auto payload = MinRead<TDL_GetMinOrderQtyFromGlobal>("", {}, Qtys{});
        EXPECT_EQ(Run(name, payload, kReader), 11) << name;
        EXPECT_EQ(payload, MinRead<TDL_GetMinOrderQtyFromGlobal>("", {}, Qtys{})) << name;
    }
    auto payload = MinRead<TDL_GetMinOrderQtyFromGlobal>("", {}, Qtys{});
    EXPECT_EQ(Run("GetMinOrderQtyFromGlobal", payload), 0);
}

// The settle-date getters compare the firm, the position-limit getters do
// not: a user who opened the library only for reading gets 11 and 0.
TEST_F(RiskCommands, SettleDateGettersCompareTheFirm)
{
    Load("restrictions-settle.ini");
    ASSERT_EQ(Open("F1", 1, kReader), 0);
    auto dates = SettleDatesRead({});
    EXPECT_EQ(Run("GetMaxSettleDateByAssetTypeFromGlobal", dates, kReader), 11);
    EXPECT_EQ(dates, SettleDatesRead({}));
    auto limits = LimitsRead({}, {});
    EXPECT_EQ(Run("GetMaxPositionLimitFromGlobal", limits, kReader), 0);
    EXPECT_EQ(Run("GetMaxSettleDateByAssetTypeFromGlobal", dates), 0);
}

// The global line shows the whole settings text, lists included; a spread
// code the list cannot hold whole is refused before the call.
TEST_F(RiskCommands, PortfolioRiskSettingsWithLists)
{
    Load("[General]\n");
    auto settings = Kgo(0.5);
    settings.isVolatilityType = true;
    settings.volatilityType = 2;
    settings.interSpread = {{"RTS", {"T1", "T2", 0.25, 0.75}}};
    settings.intraSpread = {{"A", "B", 1, 2}, {"C", "D", 3, 4}};
    settings.volatilitySlope = {{1, 0.1, 0.2}};
    auto payload = Req<TDL_SetCommonSettingsToPortfolioRiskConfigGlobal>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.settings = settings;
        });
    ASSERT_EQ(Run("SetCommonSettingsToPortfolioRiskConfigGlobal", payload), 0);
    EXPECT_EQ(Lines(), "SetCommonSettingsToPortfolioRiskConfigGlobal,\"main\",,1,(0,0.000000,0,0.000000,0,0.000000,0,0."
                       "000000,1,0.500000,0,0.000000,0,0,0,0.000000,0,0,0,0.000000,0,0,0,0.000000,0,0.000000,0,0."
                       "000000,0,0.000000,[RTS,T1,T2,0.250000,0.750000],[A,B,1.000000,2.000000;C,D,3.000000,4."
                       "000000],0,0,0,0.000000,0,0.000000,[1,0.100000,0.200000],1,2),\r\n");

    auto reply = Req<TDL_GetCommonSettingsFromPortfolioRiskConfigGlobal>([](auto& r) { r.firmCode = "F1"; });
    ASSERT_EQ(Run("GetCommonSettingsFromPortfolioRiskConfigGlobal", reply), 0);
    TDL_GetCommonSettingsFromPortfolioRiskConfigGlobal read;
    ASSERT_TRUE(DLRecords::ReadPayload(read, reply));
    EXPECT_EQ(read.settings.intraSpread.size(), 2u);
    EXPECT_EQ(read.settings.volatilityType, 2);

    settings.interSpread = {{"RTS1234567890", {"T1", "T2", 0.25, 0.75}}};
    payload = Req<TDL_SetCommonSettingsToPortfolioRiskConfigGlobal>(
        [&](auto& r)
        {
            r.firmCode = "F1";
            r.settings = settings;
        });
    EXPECT_EQ(Run("SetCommonSettingsToPortfolioRiskConfigGlobal", payload), 1013);
    EXPECT_EQ(Lines(), "");
}

// A setter of another firm than the one held for writing changes nothing;
// a getter, which compares no firm, reads a library opened for reading.
TEST_F(RiskCommands, PortfolioRiskFirmChecks)
{
    Load(kRiskLibrary);
    auto payload = Req<TDL_SetCommonSettingsToPortfolioRiskConfigGlobal>(
        [](auto& r)
        {
            r.firmCode = "F2";
            r.settings = Kgo(3);
        });
    EXPECT_EQ(Run("SetCommonSettingsToPortfolioRiskConfigGlobal", payload), 11);
    ASSERT_EQ(Open("F1", 1, kReader), 0);
    auto reply = Req<TDL_GetCommonSettingsFromPortfolioRiskConfigGlobal>([](auto& r) { r.firmCode = "F1"; });
    EXPECT_EQ(Run("GetCommonSettingsFromPortfolioRiskConfigGlobal", reply, kReader), 0);
    EXPECT_EQ(reply, Req<TDL_GetCommonSettingsFromPortfolioRiskConfigGlobal>(
                         [](auto& r)
                         {
                             r.firmCode = "F1";
                             r.settings = Kgo(1.5);
                         }));
    EXPECT_EQ(Lines(), "");
}

std::set<std::string> RiskRowCases()
{
    std::set<std::string> names;
    for (const auto* family :
         {&PortfolioRiskSettingsCases(), &SpreadVolumeAndOptionOrderCases(), &SecurityDiscountAndTagCases(),
          &PositionAndSettleDateCases(), &PartnerListCases(), &CounterpartyAndTermCases(), &MinOrderCases(),
          &VolumeCommissionCases(), &ClassMinOrderCases(), &CommissionTypeCases(), &TariffPlanAndRepoTermCases(),
          &SecurityWeightCases(), &SettlementMaxValueCases(), &ComplexInstrumentCases(),
          &SecurityRestrictionListCases()})
        for (const RowCase& c : *family)
            names.insert(c.command);
    return names;
}
