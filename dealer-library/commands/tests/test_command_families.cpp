// The command rows of every family through the dispatcher on the real
// function layer, over the libraries of the hub's case table: a golden case
// a row (the change-log line of a changing command, the whole reply of a
// getter, or the refusal where the library cannot take the call), one table
// a family; then the cases of the families' own rules.
#include "CommandFirms.h"
#include "ExecDealerAPI.h"
#include "FirmManager.h"
#include "PayloadDump.h"

#include "ModuleInterface.h"

#include <platform_test/PlatformTest.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace
{
using command_tests::Dump;
using command_tests::Fixture;
using command_tests::Req;

constexpr int kEditor = 51;
constexpr int kReader = 52;
constexpr int kPort = 7264;

TDL_ScaleRate Step(double volume, double rate)
{
    TDL_ScaleRate step;
    step.volume = volume;
    step.rate = rate;
    return step;
}
TDL_BaseAssetCommissionRate AssetRate(const char* code, double rate)
{
    TDL_BaseAssetCommissionRate item;
    item.baseAsse = code;
    item.rate = rate;
    return item;
}
TDL_ClientLag Lag(const char* client, int lag)
{
    TDL_ClientLag item;
    item.clientCode = client;
    item.clientLag = lag;
    return item;
}
TDL_StringsPair Pair(const char* first, const char* second)
{
    TDL_StringsPair pair;
    pair.str1 = first;
    pair.str2 = second;
    return pair;
}

using command_tests::RowCase;

// Templates and the clients placed in them.
const std::vector<RowCase>& TemplatesAndClientMembershipCases()
{
    static const std::vector<RowCase> cases = {
        {"templates-base.ini",
         "AddClientTemplate",
         Req<TDL_AddClientTemplate>(
             [](TDL_AddClientTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "GOLD";
             }),
         0,
         "AddClientTemplate,\"main\",,1,\"GOLD\",",
         {}},
        {"templates-base.ini",
         "RemoveClientTemplate",
         Req<TDL_RemoveClientTemplate>(
             [](TDL_RemoveClientTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "A";
             }),
         0,
         "RemoveClientTemplate,\"main\",\"A\",1,,",
         {}},
        {"templates-base.ini",
         "AddMarginTemplate",
         Req<TDL_AddMarginTemplate>(
             [](TDL_AddMarginTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "X";
             }),
         0,
         "AddMarginTemplate,\"main\",,1,\"X\",",
         {}},
        {"templates-base.ini",
         "RemoveMarginTemplate",
         Req<TDL_RemoveMarginTemplate>(
             [](TDL_RemoveMarginTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M1";
             }),
         0,
         "RemoveMarginTemplate,\"main\",\"M1\",1,,",
         {}},
        {"templates-base.ini",
         "AddRestrictionTemplate",
         Req<TDL_AddRestrictionTemplate>(
             [](TDL_AddRestrictionTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "Q";
             }),
         0,
         "AddRestrictionTemplate,\"main\",,1,\"Q\",",
         {}},
        {"templates-base.ini",
         "RemoveRestrictionTemplate",
         Req<TDL_RemoveRestrictionTemplate>(
             [](TDL_RemoveRestrictionTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "R";
             }),
         0,
         "RemoveRestrictionTemplate,\"main\",\"R\",1,,",
         {}},
        {"templates-base.ini",
         "AddClientToClientTemplate",
         Req<TDL_AddClientToClientTemplate>(
             [](TDL_AddClientToClientTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "A";
                 r.clientCode = "C4";
             }),
         0,
         "AddClientToClientTemplate,\"main\",\"A\",1,\"C4\",",
         {}},
        {"templates-base.ini",
         "AddClientToClientTemplate",
         Req<TDL_AddClientToClientTemplate>(
             [](TDL_AddClientToClientTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "B";
                 r.clientCode = "C1";
             }),
         1016,
         nullptr,
         {}},
        {"templates-base.ini",
         "MoveClientBetweenClientTemplates",
         Req<TDL_MoveClientBetweenClientTemplates>(
             [](TDL_MoveClientBetweenClientTemplates& r)
             {
                 r.firmCode = "F1";
                 r.fromTemplateCode = "A";
                 r.toTemplateCode = "B";
                 r.clientCode = "C1";
             }),
         0,
         "MoveClientBetweenClientTemplates,\"main\",(\"A\"->\"B\"),1,\"C1\",",
         {}},
        {"templates-base.ini",
         "MoveClientBetweenClientTemplates",
         Req<TDL_MoveClientBetweenClientTemplates>(
             [](TDL_MoveClientBetweenClientTemplates& r)
             {
                 r.firmCode = "F1";
                 r.fromTemplateCode = "A";
                 r.toTemplateCode = "NONE";
                 r.clientCode = "C1";
             }),
         1015,
         nullptr,
         {}},
        {"templates-base.ini",
         "RemoveClientFromClientTemplate",
         Req<TDL_RemoveClientFromClientTemplate>(
             [](TDL_RemoveClientFromClientTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "A";
                 r.clientCode = "C2";
             }),
         0,
         "RemoveClientFromClientTemplate,\"main\",(\"A\",\"C2\"),1,,",
         {}},
        {"templates-base.ini",
         "RemoveClientFromClientTemplate",
         Req<TDL_RemoveClientFromClientTemplate>(
             [](TDL_RemoveClientFromClientTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "A";
                 r.clientCode = "C9";
             }),
         1004,
         nullptr,
         {}},
        {"templates-base.ini",
         "AddClientToMarginTemplate",
         Req<TDL_AddClientToMarginTemplate>(
             [](TDL_AddClientToMarginTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M10";
                 r.clientCode = "C6";
             }),
         0,
         "AddClientToMarginTemplate,\"main\",\"M10\",1,\"C6\",",
         {}},
        {"templates-base.ini",
         "AddClientToMarginTemplate",
         Req<TDL_AddClientToMarginTemplate>(
             [](TDL_AddClientToMarginTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M10";
                 r.clientCode = "C5";
             }),
         1016,
         nullptr,
         {}},
        {"templates-base.ini",
         "MoveClientBetweenMarginTemplates",
         Req<TDL_MoveClientBetweenMarginTemplates>(
             [](TDL_MoveClientBetweenMarginTemplates& r)
             {
                 r.firmCode = "F1";
                 r.fromTemplateCode = "M1";
                 r.toTemplateCode = "M10";
                 r.clientCode = "C5";
             }),
         0,
         "MoveClientBetweenMarginTemplates,\"main\",(\"M1\"->\"M10\"),1,\"C5\",",
         {}},
        {"templates-base.ini",
         "RemoveClientFromMarginTemplate",
         Req<TDL_RemoveClientFromMarginTemplate>(
             [](TDL_RemoveClientFromMarginTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M1";
                 r.clientCode = "C5";
             }),
         0,
         "RemoveClientFromMarginTemplate,\"main\",(\"M1\",\"C5\"),1,,",
         {}},
        {"templates-base.ini",
         "AddClientToRestrictionTemplate",
         Req<TDL_AddClientToRestrictionTemplate>(
             [](TDL_AddClientToRestrictionTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "R";
                 r.clientCode = "C8";
             }),
         0,
         "AddClientToRestrictionTemplate,\"main\",\"R\",1,\"C8\",",
         {}},
        {"templates-base.ini",
         "AddClientToRestrictionTemplate",
         Req<TDL_AddClientToRestrictionTemplate>(
             [](TDL_AddClientToRestrictionTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "ABCDEFGHIJKLM";
                 r.clientCode = "C8";
             }),
         1021,
         nullptr,
         {}},
        {"templates-moves.ini",
         "MoveClientBetweenRestrictionTemplates",
         Req<TDL_MoveClientBetweenRestrictionTemplates>(
             [](TDL_MoveClientBetweenRestrictionTemplates& r)
             {
                 r.firmCode = "F1";
                 r.fromTemplateCode = "R";
                 r.toTemplateCode = "R2";
                 r.clientCode = "C7";
             }),
         0,
         "MoveClientBetweenRestrictionTemplates,\"main\",(\"R\"->\"R2\"),1,\"C7\",",
         {}},
        {"templates-base.ini",
         "RemoveClientFromRestrictionTemplate",
         Req<TDL_RemoveClientFromRestrictionTemplate>(
             [](TDL_RemoveClientFromRestrictionTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "R";
                 r.clientCode = "C7";
             }),
         0,
         "RemoveClientFromRestrictionTemplate,\"main\",(\"R\",\"C7\"),1,,",
         {}},
        {"templates-base.ini",
         "RemoveClientFromRestrictionTemplate",
         Req<TDL_RemoveClientFromRestrictionTemplate>(
             [](TDL_RemoveClientFromRestrictionTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "NONE";
                 r.clientCode = "C7";
             }),
         1015,
         nullptr,
         {}},
        {"clients-baseassets.ini",
         "AddBaseAssetsTemplate",
         Req<TDL_AddBaseAssetsTemplate>(
             [](TDL_AddBaseAssetsTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "T3";
             }),
         0,
         "AddBaseAssetsTemplate,\"main\",\"T3\",1,,",
         {}},
        {"clients-baseassets.ini",
         "RemoveBaseAssetsTemplate",
         Req<TDL_RemoveBaseAssetsTemplate>(
             [](TDL_RemoveBaseAssetsTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "T2";
             }),
         0,
         "RemoveBaseAssetsTemplate,\"main\",\"T2\",1,,",
         {}},
        {"clients-risk.ini",
         "RemovePortfolioRiskConfigTemplate",
         Req<TDL_RemovePortfolioRiskConfigTemplate>(
             [](TDL_RemovePortfolioRiskConfigTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "TPL2";
             }),
         0,
         "RemovePortfolioRiskConfigTemplate,\"main\",\"TPL2\",1,,",
         {}},
        {"clients-risk.ini",
         "AddPortfolioRiskConfigOnBaseAssetSection",
         Req<TDL_AddPortfolioRiskConfigOnBaseAssetSection>(
             [](TDL_AddPortfolioRiskConfigOnBaseAssetSection& r)
             {
                 r.firmCode = "F1";
                 r.baseAsset = "BA1";
             }),
         1016,
         nullptr,
         {}},
        {"clients-risk.ini",
         "RemovePortfolioRiskConfigOnBaseAssetSection",
         Req<TDL_RemovePortfolioRiskConfigOnBaseAssetSection>(
             [](TDL_RemovePortfolioRiskConfigOnBaseAssetSection& r)
             {
                 r.firmCode = "F1";
                 r.baseAsset = "BA1";
             }),
         0,
         "RemovePortfolioRiskConfigOnBaseAssetSection,\"main\",\"BA1\",1,,",
         {}},
        {"clients-baseassets.ini",
         "AddClientToBaseAssetsTemplate",
         Req<TDL_AddClientToBaseAssetsTemplate>(
             [](TDL_AddClientToBaseAssetsTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "T1";
                 r.clientCode = "C3";
             }),
         0,
         "AddClientToBaseAssetsTemplate,\"main\",\"T1\",1,(\"C3\"),",
         {}},
        {"clients-baseassets.ini",
         "MoveClientBetweenBaseAssetsTemplates",
         Req<TDL_MoveClientBetweenBaseAssetsTemplates>(
             [](TDL_MoveClientBetweenBaseAssetsTemplates& r)
             {
                 r.firmCode = "F1";
                 r.fromTemplateCode = "T1";
                 r.toTemplateCode = "T2";
                 r.clientCode = "C1";
             }),
         0,
         "MoveClientBetweenBaseAssetsTemplates,\"main\",(\"T1,T2\"),1,\"C1\",",
         {}},
        {"clients-baseassets.ini",
         "RemoveClientFromBaseAssetsTemplate",
         Req<TDL_RemoveClientFromBaseAssetsTemplate>(
             [](TDL_RemoveClientFromBaseAssetsTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "T1";
                 r.clientCode = "C9";
             }),
         1004,
         nullptr,
         {}},
        {"clients-risk.ini",
         "AddClientToPortfolioRiskConfigTemplate",
         Req<TDL_AddClientToPortfolioRiskConfigTemplate>(
             [](TDL_AddClientToPortfolioRiskConfigTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "TPL2";
                 r.clientCode = "C2";
             }),
         0,
         "AddClientToPortfolioRiskConfigTemplate,\"main\",,1,(\"TPL2\",\"C2\"),",
         {}},
        {"clients-risk.ini",
         "MoveClientBetweenPortfolioRiskConfigTemplates",
         Req<TDL_MoveClientBetweenPortfolioRiskConfigTemplates>(
             [](TDL_MoveClientBetweenPortfolioRiskConfigTemplates& r)
             {
                 r.firmCode = "F1";
                 r.fromTemplate = "TPL2";
                 r.toTemplate = "TPL1";
                 r.clientCode = "C3";
             }),
         0,
         "MoveClientBetweenPortfolioRiskConfigTemplates,\"main\",(TPL2,TPL1),1,C3,",
         {}},
        {"clients-risk.ini",
         "RemoveClientFromPortfolioRiskConfigTemplate",
         Req<TDL_RemoveClientFromPortfolioRiskConfigTemplate>(
             [](TDL_RemoveClientFromPortfolioRiskConfigTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "TPL2";
                 r.clientCode = "C3";
             }),
         0,
         "RemoveClientFromPortfolioRiskConfigTemplate,\"main\",(TPL2,C3),1,,",
         {}},
        {"clients-risk.ini",
         "SetBoardTagToPortfolioRiskConfigTemplate",
         Req<TDL_SetBoardTagToPortfolioRiskConfigTemplate>(
             [](TDL_SetBoardTagToPortfolioRiskConfigTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "TPL1";
                 r.tag = "TQBR";
             }),
         0,
         "SetBoardTagToPortfolioRiskConfigTemplate,\"main\",,1,",
         {}},
        {"clients-risk.ini",
         "SetMainAssetToPortfolioRiskConfigTemplate",
         Req<TDL_SetMainAssetToPortfolioRiskConfigTemplate>(
             [](TDL_SetMainAssetToPortfolioRiskConfigTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "TPL1";
                 r.baseAsset = "BA7";
             }),
         0,
         "SetMainAssetToPortfolioRiskConfigTemplate,\"main\",TPL1,1,BA7,",
         {}},
        {"clients-risk.ini", "GetBoardTagFromPortfolioRiskConfigTemplate",
         Req<TDL_GetBoardTagFromPortfolioRiskConfigTemplate>(
             [](TDL_GetBoardTagFromPortfolioRiskConfigTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "TPL2";
             }),
         0, nullptr,
         Req<TDL_GetBoardTagFromPortfolioRiskConfigTemplate>(
             [](TDL_GetBoardTagFromPortfolioRiskConfigTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "TPL2";
                 r.tag = "EQTV";
             })},
    };
    return cases;
}

// The change of futures client codes.
const std::vector<RowCase>& FuturesClientCodeChangesCases()
{
    static const std::vector<RowCase> cases = {
        {"clients-codes.ini",
         "AddCorrespToGlobalChangeFutClientCodes",
         Req<TDL_AddCorrespToGlobalChangeFutClientCodes>(
             [](TDL_AddCorrespToGlobalChangeFutClientCodes& r)
             {
                 r.firmCode = "F1";
                 r.firmCodeOnDerivMarket = "F1";
                 r.clientCode = "C1";
                 r.trdAcc = "A3";
             }),
         0,
         "AddCorrespToGlobalChangeFutClientCodes,\"main\",\"F1\",1,(\"C1\",\"A3\"),",
         {}},
        {"clients-codes.ini",
         "RemoveAllCorrespsFromGlobalChangeFutClientCodes",
         Req<TDL_RemoveAllCorrespsFromGlobalChangeFutClientCodes>(
             [](TDL_RemoveAllCorrespsFromGlobalChangeFutClientCodes& r)
             {
                 r.firmCode = "F1";
                 r.firmCodeOnDerivMarket = "F1";
             }),
         0,
         "RemoveAllCorrespsFromGlobalChangeFutClientCodes,\"main\",\"F1\",1,,",
         {}},
        {"clients-codes.ini",
         "RemoveCorrespFromGlobalChangeFutClientCodesByClientCode",
         Req<TDL_RemoveCorrespFromGlobalChangeFutClientCodesByClientCode>(
             [](TDL_RemoveCorrespFromGlobalChangeFutClientCodesByClientCode& r)
             {
                 r.firmCode = "F1";
                 r.firmCodeOnDerivMarket = "F1";
                 r.clientCode = "C1";
             }),
         0,
         "RemoveCorrespFromGlobalChangeFutClientCodesByClientCode,\"main\",(\"F1\",\"C1\"),1,,",
         {}},
        {"clients-codes.ini",
         "RemoveCorrespFromGlobalChangeFutClientCodesByTrdAcc",
         Req<TDL_RemoveCorrespFromGlobalChangeFutClientCodesByTrdAcc>(
             [](TDL_RemoveCorrespFromGlobalChangeFutClientCodesByTrdAcc& r)
             {
                 r.firmCode = "F1";
                 r.firmCodeOnDerivMarket = "F1";
                 r.trdAcc = "A1";
             }),
         0,
         "RemoveCorrespFromGlobalChangeFutClientCodesByTrdAcc,\"main\",(\"F1\",\"A1\"),1,,",
         {}},
        {"clients-codes.ini", "GetClientCodeGlobalChangeFutClientCodesByTrdAcc",
         Req<TDL_GetClientCodeGlobalChangeFutClientCodesByTrdAcc>(
             [](TDL_GetClientCodeGlobalChangeFutClientCodesByTrdAcc& r)
             {
                 r.firmCode = "F1";
                 r.firmCodeOnDerivMarket = "F1";
                 r.trdAcc = "A2";
             }),
         0, nullptr,
         Req<TDL_GetClientCodeGlobalChangeFutClientCodesByTrdAcc>(
             [](TDL_GetClientCodeGlobalChangeFutClientCodesByTrdAcc& r)
             {
                 r.firmCode = "F1";
                 r.firmCodeOnDerivMarket = "F1";
                 r.trdAcc = "A2";
                 r.clientCode = "C1";
             })},
        {"clients-codes.ini", "GetTrdAccGlobalChangeFutClientCodesByClientCode",
         Req<TDL_GetTrdAccGlobalChangeFutClientCodesByClientCode>(
             [](TDL_GetTrdAccGlobalChangeFutClientCodesByClientCode& r)
             {
                 r.firmCode = "F1";
                 r.firmCodeOnDerivMarket = "F1";
                 r.clientCode = "C1";
             }),
         0, nullptr,
         Req<TDL_GetTrdAccGlobalChangeFutClientCodesByClientCode>(
             [](TDL_GetTrdAccGlobalChangeFutClientCodesByClientCode& r)
             {
                 r.firmCode = "F1";
                 r.firmCodeOnDerivMarket = "F1";
                 r.clientCode = "C1";
                 r.trdAcc = "A1,A2";
             })},
        {"clients-codes.ini", "GetChangeFutClientCodesByFirmFromGlobal",
         Req<TDL_GetChangeFutClientCodesByFirmFromGlobal>(
             [](TDL_GetChangeFutClientCodesByFirmFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.futTrdacc = "F1";
             }),
         0, nullptr,
         Req<TDL_GetChangeFutClientCodesByFirmFromGlobal>(
             [](TDL_GetChangeFutClientCodesByFirmFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.futTrdacc = "F1";
                 r.lsClientCodeToTrdAcc.push_back(Pair("C1", "A1"));
                 r.lsClientCodeToTrdAcc.push_back(Pair("C2", "B1"));
             })},
    };
    return cases;
}

// Instruments without currency risk.
const std::vector<RowCase>& InstrumentsWithoutCurrencyRiskCases()
{
    static const std::vector<RowCase> cases = {
        {"clients-currency.ini",
         "AddClassToInstrumentsWithoutCurrencyRiskGlobal",
         Req<TDL_AddClassToInstrumentsWithoutCurrencyRiskGlobal>(
             [](TDL_AddClassToInstrumentsWithoutCurrencyRiskGlobal& r)
             {
                 r.firmCode = "F1";
                 r.classCode = "NEW";
             }),
         0,
         "AddClassToInstrumentsWithoutCurrencyRiskGlobal,\"main\",,(\"NEW\",),",
         {}},
        {"clients-currency.ini",
         "RemoveClassFromInstrumentsWithoutCurrencyRiskGlobal",
         Req<TDL_RemoveClassFromInstrumentsWithoutCurrencyRiskGlobal>(
             [](TDL_RemoveClassFromInstrumentsWithoutCurrencyRiskGlobal& r)
             {
                 r.firmCode = "F1";
                 r.classCode = "TQBR";
             }),
         0,
         "RemoveClassFromInstrumentsWithoutCurrencyRiskGlobal,\"main\",(\"F1\",\"TQBR\"),,",
         {}},
        {"clients-currency.ini",
         "AddInstrumentForClassToInstrumentsWithoutCurrencyRiskGlobal",
         Req<TDL_AddInstrumentForClassToInstrumentsWithoutCurrencyRiskGlobal>(
             [](TDL_AddInstrumentForClassToInstrumentsWithoutCurrencyRiskGlobal& r)
             {
                 r.firmCode = "F1";
                 r.classCode = "EQBR";
                 r.secCode = "SECX";
             }),
         0,
         "AddInstrumentForClassToInstrumentsWithoutCurrencyRiskGlobal,\"main\",,(\"EQBR\",\"SECX\"),",
         {}},
        {"clients-currency.ini",
         "RemoveInstrumentForClassFromInstrumentsWithoutCurrencyRiskGlobal",
         Req<TDL_RemoveInstrumentForClassFromInstrumentsWithoutCurrencyRiskGlobal>(
             [](TDL_RemoveInstrumentForClassFromInstrumentsWithoutCurrencyRiskGlobal& r)
             {
                 r.firmCode = "F1";
                 r.classCode = "TQBR";
                 r.secCode = "SBER";
             }),
         0,
         "RemoveInstrumentForClassFromInstrumentsWithoutCurrencyRiskGlobal,\"main\",(\"F1\",\"TQBR\",\"SBER\"),,",
         {}},
    };
    return cases;
}

// The rest order volume by average turnover.
const std::vector<RowCase>& RestOrderVolumeByTurnoverCases()
{
    static const std::vector<RowCase> cases = {
        {"orders-volume.ini",
         "SetBasePeriodToGlobalRestOrdVolumeByAvgTurnover",
         Req<TDL_SetBasePeriodToGlobalRestOrdVolumeByAvgTurnover>(
             [](TDL_SetBasePeriodToGlobalRestOrdVolumeByAvgTurnover& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 0;
                 r.basePeriod = 400;
             }),
         0,
         "SetBasePeriodToGlobalRestOrdVolumeByAvgTurnover,\"main\",,1,\"400\",",
         {}},
        {"orders-volume.ini",
         "RemoveAllSettingsFromGlobalRestOrdVolumeByAvgTurnover",
         Req<TDL_RemoveAllSettingsFromGlobalRestOrdVolumeByAvgTurnover>(
             [](TDL_RemoveAllSettingsFromGlobalRestOrdVolumeByAvgTurnover& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 0;
             }),
         0,
         "RemoveAllSettingsFromGlobalRestOrdVolumeByAvgTurnover,\"main\",\"\",1,,",
         {}},
        {"orders-volume.ini",
         "RemoveAllSettingsFromRestrictionTemplateRestOrdVolumeByAvgTurnover",
         Req<TDL_RemoveAllSettingsFromRestrictionTemplateRestOrdVolumeByAvgTurnover>(
             [](TDL_RemoveAllSettingsFromRestrictionTemplateRestOrdVolumeByAvgTurnover& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 0;
                 r.templateCode = "R";
             }),
         0,
         "RemoveAllSettingsFromRestrictionTemplateRestOrdVolumeByAvgTurnover,\"main\",\"R\",1,,",
         {}},
        {"orders-volume.ini",
         "RemoveClassSettingsFromGlobalRestOrdVolumeByAvgTurnover",
         Req<TDL_RemoveClassSettingsFromGlobalRestOrdVolumeByAvgTurnover>(
             [](TDL_RemoveClassSettingsFromGlobalRestOrdVolumeByAvgTurnover& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 0;
                 r.classCode = "TQBX";
             }),
         0,
         "RemoveClassSettingsFromGlobalRestOrdVolumeByAvgTurnover,\"main\",\"TQBX\",1,,",
         {}},
        {"orders-volume.ini",
         "AddClassSettingsToGlobalRestOrdVolumeByAvgTurnover",
         Req<TDL_AddClassSettingsToGlobalRestOrdVolumeByAvgTurnover>(
             [](TDL_AddClassSettingsToGlobalRestOrdVolumeByAvgTurnover& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 0;
                 r.classCode = "TQTF";
                 r.restPercent = 5.0;
                 r.alertPercent = 1.0;
                 r.valuationClass = "EQBR";
             }),
         0,
         "AddClassSettingsToGlobalRestOrdVolumeByAvgTurnover,\"main\",\"TQTF\",1,(\"5.000000\",\"1.000000\",\"EQBR\"),",
         {}},
        {"orders-volume.ini", "GetBasePeriodFromGlobalRestOrdVolumeByAvgTurnover",
         Req<TDL_GetBasePeriodFromGlobalRestOrdVolumeByAvgTurnover>(
             [](TDL_GetBasePeriodFromGlobalRestOrdVolumeByAvgTurnover& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 0;
             }),
         0, nullptr,
         Req<TDL_GetBasePeriodFromGlobalRestOrdVolumeByAvgTurnover>(
             [](TDL_GetBasePeriodFromGlobalRestOrdVolumeByAvgTurnover& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 0;
                 r.basePeriod = 30;
             })},
    };
    return cases;
}

// Margin flags and numbers.
const std::vector<RowCase>& MarginFlagsCases()
{
    static const std::vector<RowCase> cases = {
        {"clients-risk.ini",
         "SetUsePGOToGlobal",
         Req<TDL_SetUsePGOToGlobal>(
             [](TDL_SetUsePGOToGlobal& r)
             {
                 r.firmCode = "F1";
                 r.usePGO = 0;
             }),
         0,
         "SetUsePGOToGlobal,\"main\",,1,\"0\",",
         {}},
        {"general.ini",
         "SetSecPricePriorityToGlobal",
         Req<TDL_SetSecPricePriorityToGlobal>(
             [](TDL_SetSecPricePriorityToGlobal& r)
             {
                 r.firmCode = "F1";
                 r.secPricePrior = 0;
             }),
         0,
         "SetSecPricePriorityToGlobal,\"main\",,1,\"0\",",
         {}},
        {"general.ini",
         "SetMDPlusMinMarginCalcRateToGlobal",
         Req<TDL_SetMDPlusMinMarginCalcRateToGlobal>(
             [](TDL_SetMDPlusMinMarginCalcRateToGlobal& r)
             {
                 r.firmCode = "F1";
                 r.value = 0.456;
             }),
         0,
         "SetMDPlusMinMarginCalcRateToGlobal,\"main\",(\"F1\",\"0.456000\",),,",
         {}},
        {"templates-base.ini",
         "SetUseGroupsForNonTemplateClientsToGlobal",
         Req<TDL_SetUseSetsForNonTemplateClientsToGlobal>(
             [](TDL_SetUseSetsForNonTemplateClientsToGlobal& r)
             {
                 r.firmCode = "F1";
                 r.value = true;
             }),
         0,
         "SetUseSetsForNonTemplateClientsToGlobal,\"main\",(\"F1\",\"1\",),,",
         {}},
        {"templates-base.ini",
         "SetUseGlobalGroupsInMarginCalculationToMarginTemplate",
         Req<TDL_SetUseGlobalSetsInMarginCalculationToMarginTemplate>(
             [](TDL_SetUseGlobalSetsInMarginCalculationToMarginTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M10";
                 r.value = true;
             }),
         0,
         "SetUseGlobalSetsInMarginCalculationToMarginTemplate,\"main\",(\"F1\",\"M10\",\"1\",),,",
         {}},
        {"templates-base.ini",
         "SetHighRiskLevelClientsToMarginTemplate",
         Req<TDL_SetHighRiskLevelClientsToMarginTemplate>(
             [](TDL_SetHighRiskLevelClientsToMarginTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M1";
                 r.value = false;
             }),
         0,
         "SetHighRiskLevelClientsToMarginTemplate,\"main\",(\"F1\",\"M1\",\"0\",),,",
         {}},
        {"clients-risk.ini", "GetUsePGOFromGlobal",
         Req<TDL_GetUsePGOFromGlobal>([](TDL_GetUsePGOFromGlobal& r) { r.firmCode = "F1"; }), 0, nullptr,
         Req<TDL_GetUsePGOFromGlobal>(
             [](TDL_GetUsePGOFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.usePGO = 1;
             })},
        {"general.ini", "GetSecPricePriorityFromGlobal",
         Req<TDL_GetSecPricePriorityFromGlobal>([](TDL_GetSecPricePriorityFromGlobal& r) { r.firmCode = "F1"; }), 0,
         nullptr,
         Req<TDL_GetSecPricePriorityFromGlobal>(
             [](TDL_GetSecPricePriorityFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.secPricePrior = 1;
             })},
        {"general.ini", "GetMDPlusMinMarginCalcRateFromGlobal",
         Req<TDL_GetMDPlusMinMarginCalcRateFromGlobal>([](TDL_GetMDPlusMinMarginCalcRateFromGlobal& r)
                                                       { r.firmCode = "F1"; }),
         0, nullptr,
         Req<TDL_GetMDPlusMinMarginCalcRateFromGlobal>(
             [](TDL_GetMDPlusMinMarginCalcRateFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.value = 0.3;
             })},
        {"templates-base.ini",
         "GetUseGlobalGroupsInMarginCalculationFromMarginTemplate",
         Req<TDL_GetUseGlobalSetsInMarginCalculationFromMarginTemplate>(
             [](TDL_GetUseGlobalSetsInMarginCalculationFromMarginTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M1";
             }),
         1001,
         nullptr,
         {}},
        {"templates-base.ini", "GetHighRiskLevelClientsFromMarginTemplate",
         Req<TDL_GetHighRiskLevelClientsFromMarginTemplate>(
             [](TDL_GetHighRiskLevelClientsFromMarginTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M1";
             }),
         0, nullptr,
         Req<TDL_GetHighRiskLevelClientsFromMarginTemplate>(
             [](TDL_GetHighRiskLevelClientsFromMarginTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M1";
                 r.value = true;
             })},
    };
    return cases;
}

// Limit kinds and leverages.
const std::vector<RowCase>& LimitKindsAndLeveragesCases()
{
    static const std::vector<RowCase> cases = {
        {"templates-limitkinds.ini",
         "SetGlobalLimitKinds",
         Req<TDL_SetGlobalLimitKinds>(
             [](TDL_SetGlobalLimitKinds& r)
             {
                 r.firmCode = "F1";
                 r.lsLimitKinds = {0, 1, 3};
             }),
         0,
         "SetGlobalLimitKinds,\"main\",,1,(\"0\",\"1\",\"3\"),",
         {}},
        {"templates-limitkinds.ini",
         "SetClientSettingsLimitKinds",
         Req<TDL_SetClientSettingsLimitKinds>(
             [](TDL_SetClientSettingsLimitKinds& r)
             {
                 r.firmCode = "F1";
                 r.clientCode = "C1";
                 r.limitKind = 0;
                 r.lsLimitKinds = {5, 2, 2};
             }),
         0,
         "SetClientSettingsLimitKinds,\"main\",(\"C1\",\"0\"),1,(\"5\",\"2\",\"2\"),",
         {}},
        {"templates-limitkinds.ini",
         "SetMarginTemplateLimitKinds",
         Req<TDL_SetMarginTemplateLimitKinds>(
             [](TDL_SetMarginTemplateLimitKinds& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M1";
                 r.limitKind = 1;
                 r.lsLimitKinds = {0, 1};
             }),
         0,
         "SetMarginTemplateLimitKinds,\"main\",(\"M1\",\"1\"),1,(\"0\",\"1\"),",
         {}},
        {"templates-base.ini",
         "SetIncludeClientsWithLeverageToClientTemplate",
         Req<TDL_SetIncludeClientsWithLeverageToClientTemplate>(
             [](TDL_SetIncludeClientsWithLeverageToClientTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "B";
                 r.lsLeverages = {3.0, 1.254};
             }),
         0,
         "SetIncludeClientsWithLeverageToClientTemplate,\"main\",\"B\",2,(\"3.000000\",\"1.254000\"),",
         {}},
        {"templates-base.ini",
         "SetIncludeClientsWithLeverageToMarginTemplate",
         Req<TDL_SetIncludeClientsWithLeverageToMarginTemplate>(
             [](TDL_SetIncludeClientsWithLeverageToMarginTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M1";
                 r.lsLeverages = {4.0};
             }),
         0,
         "SetIncludeClientsWithLeverageToMarginTemplate,\"main\",\"M1\",1,(\"4.000000\"),",
         {}},
        {"templates-limitkinds.ini", "GetGlobalLimitKinds",
         Req<TDL_GetGlobalLimitKinds>([](TDL_GetGlobalLimitKinds& r) { r.firmCode = "F1"; }), 0, nullptr,
         Req<TDL_GetGlobalLimitKinds>(
             [](TDL_GetGlobalLimitKinds& r)
             {
                 r.firmCode = "F1";
                 r.lsLimitKinds = {1, 10, 2};
             })},
        {"templates-limitkinds.ini", "GetClientSettingsLimitKinds",
         Req<TDL_GetClientSettingsLimitKinds>(
             [](TDL_GetClientSettingsLimitKinds& r)
             {
                 r.firmCode = "F1";
                 r.clientCode = "C1";
                 r.limitKind = 0;
             }),
         0, nullptr,
         Req<TDL_GetClientSettingsLimitKinds>(
             [](TDL_GetClientSettingsLimitKinds& r)
             {
                 r.firmCode = "F1";
                 r.clientCode = "C1";
                 r.limitKind = 0;
                 r.lsLimitKinds = {0, 2, 5};
             })},
        {"templates-limitkinds.ini", "GetMarginTemplateLimitKinds",
         Req<TDL_GetMarginTemplateLimitKinds>(
             [](TDL_GetMarginTemplateLimitKinds& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M1";
                 r.limitKind = 0;
             }),
         0, nullptr,
         Req<TDL_GetMarginTemplateLimitKinds>(
             [](TDL_GetMarginTemplateLimitKinds& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M1";
                 r.limitKind = 0;
                 r.lsLimitKinds = {1, 2};
             })},
        {"templates-base.ini", "GetIncludeClientsWithLeverageFromClientTemplate",
         Req<TDL_GetIncludeClientsWithLeverageFromClientTemplate>(
             [](TDL_GetIncludeClientsWithLeverageFromClientTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "A";
             }),
         0, nullptr,
         Req<TDL_GetIncludeClientsWithLeverageFromClientTemplate>(
             [](TDL_GetIncludeClientsWithLeverageFromClientTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "A";
                 r.lsLeverages = {2.5};
             })},
        {"templates-base.ini",
         "GetIncludeClientsWithLeverageFromMarginTemplate",
         Req<TDL_GetIncludeClientsWithLeverageFromMarginTemplate>(
             [](TDL_GetIncludeClientsWithLeverageFromMarginTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "ABCDEFGHIJKLM";
             }),
         1021,
         nullptr,
         {}},
    };
    return cases;
}

// Removals of whole security lists.
const std::vector<RowCase>& SecurityListRemovalsCases()
{
    static const std::vector<RowCase> cases = {
        {"templates-seclists.ini",
         "RemoveLimitAllowedSecurityByClassesFromMarginTemplate",
         Req<TDL_RemoveLimitAllowedSecurityByClassesFromMarginTemplate>(
             [](TDL_RemoveLimitAllowedSecurityByClassesFromMarginTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M1";
             }),
         1004,
         nullptr,
         {}},
        {"templates-seclists.ini",
         "RemoveAssetSecuritiesByClassesFromClientSettings",
         Req<TDL_RemoveAssetSecuritiesByClassesFromClientSettings>(
             [](TDL_RemoveAssetSecuritiesByClassesFromClientSettings& r)
             {
                 r.firmCode = "F1";
                 r.clientCode = "C1";
             }),
         1004,
         nullptr,
         {}},
        {"templates-seclists.ini",
         "RemoveAssetSecuritiesByInstrumentsFromClientSettings",
         Req<TDL_RemoveAssetSecuritiesByInstrumentsFromClientSettings>(
             [](TDL_RemoveAssetSecuritiesByInstrumentsFromClientSettings& r)
             {
                 r.firmCode = "F1";
                 r.clientCode = "C1";
             }),
         0,
         "RemoveAssetSecuritiesByInstrumentsFromClientSettings, main, C1, , ",
         {}},
    };
    return cases;
}

// Allowed and restricted securities.
const std::vector<RowCase>& SecurityAllowedAndRestrictedListsCases()
{
    static const std::vector<RowCase> cases = {
        {"restrictions-sets.ini",
         "AddItemToRestrictionTemplateSecurityAllowed",
         Req<TDL_AddItemToRestrictionTemplateSecurityAllowed>(
             [](TDL_AddItemToRestrictionTemplateSecurityAllowed& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "T1";
                 r.secCode = "SBER";
                 r.classCode = "SMAL";
             }),
         0,
         "AddItemToRestrictionTemplateSecurityAllowed,\"main\",(\"T1\",\"SBER\"),1,\"SMAL\",",
         {}},
        {"restrictions-sets.ini",
         "RemoveItemFromRestrictionTemplateSecurityAllowed",
         Req<TDL_RemoveItemFromRestrictionTemplateSecurityAllowed>(
             [](TDL_RemoveItemFromRestrictionTemplateSecurityAllowed& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "T1";
                 r.secCode = "SBER";
                 r.classCode = "EQBR";
             }),
         0,
         "RemoveItemFromRestrictionTemplateSecurityAllowed,\"main\",(\"T1\",\"SBER\",\"EQBR\"),1,,",
         {}},
        {"restrictions-sets.ini",
         "RemoveAllFromSecurityAllowedRestrictionTemplate",
         Req<TDL_RemoveAllFromSecurityAllowedRestrictionTemplate>(
             [](TDL_RemoveAllFromSecurityAllowedRestrictionTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "T1";
             }),
         0,
         "RemoveAllFromSecurityAllowedRestrictionTemplate,\"main\",(\"F1\",\"T1\",),,",
         {}},
        {"restrictions-sets.ini",
         "AddClassToGlobalSecurityRestricted",
         Req<TDL_AddClassToGlobalSecurityRestricted>(
             [](TDL_AddClassToGlobalSecurityRestricted& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 0;
                 r.secCode = "SBER";
                 r.isSideExist = 0;
                 r.side = '-';
                 r.classCode = "<ALL>";
             }),
         0,
         "AddClassToGlobalSecurityRestricted,\"main\",(\"SBER\",\"-\"),1,\"<ALL>\",",
         {}},
        {"restrictions-sets.ini",
         "AddClassToRestrictionTemplateSecurityRestricted",
         Req<TDL_AddClassToRestrictionTemplateSecurityRestricted>(
             [](TDL_AddClassToRestrictionTemplateSecurityRestricted& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 0;
                 r.templateCode = "T1";
                 r.secCode = "SBER";
                 r.isSideExist = 1;
                 r.side = 'S';
                 r.classCode = "EQBR";
             }),
         0,
         "AddClassToRestrictionTemplateSecurityRestricted,\"main\",(\"T1\",\"SBER\",\"S\"),1,\"EQBR\",",
         {}},
        {"restrictions-sets.ini",
         "AddItemToGlobalSecurityRestricted",
         Req<TDL_AddItemToGlobalSecurityRestricted>(
             [](TDL_AddItemToGlobalSecurityRestricted& r)
             {
                 r.firmCode = "F1";
                 r.secCode = "GAZP";
                 r.isSideExist = 1;
                 r.side = 'S';
                 r.classCode = "EQBR";
             }),
         0,
         "AddItemToGlobalSecurityRestricted,\"main\",(\"GAZP\",\"S\"),1,\"EQBR\",",
         {}},
        {"restrictions-sets.ini",
         "AddItemToRestrictionTemplateSecurityRestricted",
         Req<TDL_AddItemToRestrictionTemplateSecurityRestricted>(
             [](TDL_AddItemToRestrictionTemplateSecurityRestricted& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "T2";
                 r.secCode = "SBER";
                 r.isSideExist = 0;
                 r.side = '-';
                 r.classCode = "EQBR";
             }),
         0,
         "AddItemToRestrictionTemplateSecurityRestricted,\"main\",(\"T2\",\"SBER\",\"-\"),1,\"EQBR\",",
         {}},
        {"restrictions-sets.ini",
         "RemoveClassFromGlobalSecurityRestricted",
         Req<TDL_RemoveClassFromGlobalSecurityRestricted>(
             [](TDL_RemoveClassFromGlobalSecurityRestricted& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 0;
                 r.secCode = "SBER";
                 r.isSideExist = 1;
                 r.side = 'B';
                 r.classCode = "<ALL>";
             }),
         0,
         "RemoveClassFromGlobalSecurityRestricted,\"main\",(\"SBER\",\"1\",\"B\",\"<ALL>\"),1,,",
         {}},
        {"restrictions-sets.ini",
         "RemoveClassFromRestrictionTemplateSecurityRestricted",
         Req<TDL_RemoveClassFromRestrictionTemplateSecurityRestricted>(
             [](TDL_RemoveClassFromRestrictionTemplateSecurityRestricted& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 1;
                 r.templateCode = "T1";
                 r.secCode = "GAZP";
                 r.isSideExist = 1;
                 r.side = 'B';
                 r.classCode = "TQBR";
             }),
         0,
         "RemoveClassFromRestrictionTemplateSecurityRestricted,\"additional\",(\"T1\",\"GAZP\",\"1\",\"B\",\"TQBR\"),1,"
         ",",
         {}},
        {"restrictions-sets.ini",
         "RemoveItemFromGlobalSecurityRestricted",
         Req<TDL_RemoveItemFromGlobalSecurityRestricted>(
             [](TDL_RemoveItemFromGlobalSecurityRestricted& r)
             {
                 r.firmCode = "F1";
                 r.secCode = "GAZP";
                 r.isSideExist = 1;
                 r.side = 'S';
                 r.classCode = "TQBR";
             }),
         0,
         "RemoveItemFromGlobalSecurityRestricted,\"main\",(\"GAZP\",\"1\",\"S\",\"TQBR\"),1,,",
         {}},
        {"restrictions-sets.ini",
         "RemoveItemFromRestrictionTemplateSecurityRestricted",
         Req<TDL_RemoveItemFromRestrictionTemplateSecurityRestricted>(
             [](TDL_RemoveItemFromRestrictionTemplateSecurityRestricted& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "T1";
                 r.secCode = "SBER";
                 r.isSideExist = 0;
                 r.side = '-';
                 r.classCode = "TQBR";
             }),
         0,
         "RemoveItemFromRestrictionTemplateSecurityRestricted,\"main\",(\"T1\",\"SBER\",\"0\",\"-\",\"TQBR\"),1,,",
         {}},
        {"restrictions-sets.ini",
         "RemoveAllFromSecurityRestrictedRestrictionTemplate",
         Req<TDL_RemoveAllFromSecurityRestrictedRestrictionTemplate>(
             [](TDL_RemoveAllFromSecurityRestrictedRestrictionTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "T1";
                 r.settingsScopes = 7;
             }),
         0,
         "RemoveAllFromSecurityRestrictedRestrictionTemplate,\"main\",(\"F1\",\"T1\",\"7\",),,",
         {}},
        {"restrictions-sets.ini",
         "RemoveAllFromSecurityRestrictedGlobal",
         Req<TDL_RemoveAllFromSecurityRestrictedGlobal>(
             [](TDL_RemoveAllFromSecurityRestrictedGlobal& r)
             {
                 r.firmCode = "F1";
                 r.settingsScopes = 0;
             }),
         0,
         "RemoveAllFromSecurityRestrictedGlobal,\"main\",(\"F1\",\"0\",),,",
         {}},
    };
    return cases;
}

// Repo restrictions by side and term.
const std::vector<RowCase>& RepoRestrictionsBySideAndTermCases()
{
    static const std::vector<RowCase> cases = {
        {"restrictions-repo.ini",
         "AddSecurityToRestrictionTemplateRestrictRepoByFirstPartSide",
         Req<TDL_AddSecurityToRestrictionTemplateRestrictRepoByFirstPartSide>(
             [](TDL_AddSecurityToRestrictionTemplateRestrictRepoByFirstPartSide& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 0;
                 r.templateCode = "T1";
                 r.classCode = "TQBR";
                 r.side = 3;
                 r.secCode = "LKOH";
             }),
         0,
         "AddSecurityToRestrictionTemplateRestrictRepoByFirstPartSide,\"main\",(\"T1\",\"TQBR\",\"3\"),1,\"LKOH\",",
         {}},
        {"restrictions-repo.ini",
         "RemoveClassFromRestrictionTemplateRestrictRepoByFirstPartSide",
         Req<TDL_RemoveClassFromRestrictionTemplateRestrictRepoByFirstPartSide>(
             [](TDL_RemoveClassFromRestrictionTemplateRestrictRepoByFirstPartSide& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 0;
                 r.templateCode = "T1";
                 r.classCode = "TQBR";
                 r.side = 0;
             }),
         0,
         "RemoveClassFromRestrictionTemplateRestrictRepoByFirstPartSide,\"main\",(\"T1\",\"TQBR\",\"0\"),1,,",
         {}},
        {"restrictions-repo.ini",
         "RemoveSecurityFromRestrictionTemplateRestrictRepoByFirstPartSide",
         Req<TDL_RemoveSecurityFromRestrictionTemplateRestrictRepoByFirstPartSide>(
             [](TDL_RemoveSecurityFromRestrictionTemplateRestrictRepoByFirstPartSide& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 0;
                 r.templateCode = "T1";
                 r.classCode = "TQBR";
                 r.side = 3;
                 r.secCode = "GAZP";
             }),
         0,
         "RemoveSecurityFromRestrictionTemplateRestrictRepoByFirstPartSide,\"main\",(\"T1\",\"TQBR\",\"3\",\"GAZP\"),1,"
         ",",
         {}},
        {"restrictions-repo.ini",
         "AddClassToGlobalProhibitRepoByFirstPartSideAndTerm",
         Req<TDL_AddClassToGlobalProhibitRepoByFirstPartSideAndTerm>(
             [](TDL_AddClassToGlobalProhibitRepoByFirstPartSideAndTerm& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 0;
                 r.secCode = "SBER";
                 r.isSideExist = 0;
                 r.side = '-';
                 r.isRepoTermExist = 0;
                 r.repoTerm = 0;
                 r.classCode = "<ALL>";
             }),
         0,
         "AddClassToGlobalProhibitRepoByFirstPartSideAndTerm,\"main\",(\"SBER\",\"-\",\"0\"),1,\"<ALL>\",",
         {}},
        {"restrictions-repo.ini",
         "AddClassToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
         Req<TDL_AddClassToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm>(
             [](TDL_AddClassToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 1;
                 r.templateCode = "T1";
                 r.secCode = "SBER";
                 r.isSideExist = 1;
                 r.side = 'S';
                 r.isRepoTermExist = 1;
                 r.repoTerm = 5;
                 r.classCode = "<ALL>";
             }),
         0,
         "AddClassToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm,\"additional\",(\"T1\",\"SBER\",\"S\",\"5\"),"
         "1,\"<ALL>\",",
         {}},
        {"empty.ini",
         "AddItemToGlobalProhibitRepoByFirstPartSideAndTerm",
         Req<TDL_AddItemToGlobalProhibitRepoByFirstPartSideAndTerm>(
             [](TDL_AddItemToGlobalProhibitRepoByFirstPartSideAndTerm& r)
             {
                 r.firmCode = "F1";
                 r.secCode = "SBER";
                 r.isSideExist = 1;
                 r.side = 'B';
                 r.isRepoTermExist = 0;
                 r.repoTerm = 0;
                 r.classCode = "TQBR";
             }),
         0,
         "AddItemToGlobalProhibitRepoByFirstPartSideAndTerm,\"main\",(\"SBER\",\"B\",\"0\"),1,\"TQBR\",",
         {}},
        {"restrictions-repo.ini",
         "AddItemToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
         Req<TDL_AddItemToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm>(
             [](TDL_AddItemToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "T2";
                 r.secCode = "SBER";
                 r.isSideExist = 0;
                 r.side = '-';
                 r.isRepoTermExist = 0;
                 r.repoTerm = 0;
                 r.classCode = "TQBR";
             }),
         0,
         "AddItemToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm,\"main\",(\"T2\",\"SBER\",\"-\",\"0\"),1,"
         "\"TQBR\",",
         {}},
        {"restrictions-repo.ini",
         "RemoveClassFromGlobalProhibitRepoByFirstPartSideAndTerm",
         Req<TDL_RemoveClassFromGlobalProhibitRepoByFirstPartSideAndTerm>(
             [](TDL_RemoveClassFromGlobalProhibitRepoByFirstPartSideAndTerm& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 1;
                 r.secCode = "SBER";
                 r.isSideExist = 0;
                 r.side = '-';
                 r.isRepoTermExist = 1;
                 r.repoTerm = 30;
                 r.classCode = "TQBR";
             }),
         0,
         "RemoveClassFromGlobalProhibitRepoByFirstPartSideAndTerm,\"additional\",(\"SBER\",\"-\",\"30\",\"TQBR\"),1,,",
         {}},
        {"restrictions-repo.ini",
         "RemoveClassFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
         Req<TDL_RemoveClassFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm>(
             [](TDL_RemoveClassFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 0;
                 r.templateCode = "T1";
                 r.secCode = "LKOH";
                 r.isSideExist = 1;
                 r.side = 'B';
                 r.isRepoTermExist = 1;
                 r.repoTerm = 10;
                 r.classCode = "EQBR";
             }),
         0,
         "RemoveClassFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm,\"main\",(\"T1\",\"LKOH\",\"B\",\"10\","
         "\"EQBR\"),1,,",
         {}},
        {"restrictions-repo.ini",
         "RemoveItemFromGlobalProhibitRepoByFirstPartSideAndTerm",
         Req<TDL_RemoveItemFromGlobalProhibitRepoByFirstPartSideAndTerm>(
             [](TDL_RemoveItemFromGlobalProhibitRepoByFirstPartSideAndTerm& r)
             {
                 r.firmCode = "F1";
                 r.secCode = "GAZP";
                 r.isSideExist = 1;
                 r.side = 'S';
                 r.isRepoTermExist = 1;
                 r.repoTerm = 7;
                 r.classCode = "<ALL>";
             }),
         0,
         "RemoveItemFromGlobalProhibitRepoByFirstPartSideAndTerm,\"main\",(\"GAZP\",\"S\",\"7\",\"<ALL>\"),1,,",
         {}},
        {"restrictions-repo.ini",
         "RemoveAllFromProhibitREPOByFirstPartSideAndTermRestrictionTemplate",
         Req<TDL_RemoveAllFromProhibitREPOByFirstPartSideAndTermRestrictionTemplate>(
             [](TDL_RemoveAllFromProhibitREPOByFirstPartSideAndTermRestrictionTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "T1";
                 r.settingsScopes = 0;
             }),
         0,
         "RemoveAllFromProhibitREPOByFirstPartSideAndTermRestrictionTemplate,\"main\",(\"F1\",\"0\",\"T1\",),,",
         {}},
        {"restrictions-repo.ini",
         "RemoveAllFromProhibitREPOByFirstPartSideAndTermGlobal",
         Req<TDL_RemoveAllFromProhibitREPOByFirstPartSideAndTermGlobal>(
             [](TDL_RemoveAllFromProhibitREPOByFirstPartSideAndTermGlobal& r)
             {
                 r.firmCode = "F1";
                 r.settingsScopes = 0;
             }),
         0,
         "RemoveAllFromProhibitREPOByFirstPartSideAndTermGlobal,\"main\",(\"F1\",\"0\",),,",
         {}},
    };
    return cases;
}

// Counterparty and settlement-currency removals, the repo broker rate.
const std::vector<RowCase>& CounterpartyRemovalsAndRepoBrokerRateCases()
{
    static const std::vector<RowCase> cases = {
        {"restrictions-counterparty.ini",
         "RemoveCPSettingsFromProhibitedCPAndSettlementCurrencyGlobal",
         Req<TDL_RemoveCPSettingsFromProhibitedCPAndSettlementCurrencyGlobal>(
             [](TDL_RemoveCPSettingsFromProhibitedCPAndSettlementCurrencyGlobal& r)
             {
                 r.firmCode = "F1";
                 r.cP = "CP2";
                 r.settingsScopes = 0;
             }),
         0,
         "RemoveCPSettingsFromProhibitedCPAndSettlementCurrencyGlobal,\"main\",(\"F1\",\"CP2\",),,",
         {}},
        {"restrictions-counterparty.ini",
         "RemoveProhibitedCPAndSettlementCurrencyFromRestrictionTemplate",
         Req<TDL_RemoveProhibitedCPAndSettlementCurrencyFromRestrictionTemplate>(
             [](TDL_RemoveProhibitedCPAndSettlementCurrencyFromRestrictionTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "T1";
                 r.settingsScopes = 0;
             }),
         0,
         "RemoveProhibitedCPAndSettlementCurrencyFromRestrictionTemplate,\"main\",(\"F1\",\"T1\",),,",
         {}},
        {"restrictions-counterparty.ini",
         "RemoveRestrictREPOWithCPBasedOnTermFromGlobal",
         Req<TDL_RemoveRestrictREPOWithCPBasedOnTermFromGlobal>(
             [](TDL_RemoveRestrictREPOWithCPBasedOnTermFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.settingsScopes = 0;
             }),
         0,
         "RemoveRestrictREPOWithCPBasedOnTermFromGlobal,\"main\",(\"F1\",),,",
         {}},
        {"restrictions-counterparty.ini",
         "RemoveCPSettingsFromRestrictREPOWithCPBasedOnTermGlobal",
         Req<TDL_RemoveCPSettingsFromRestrictREPOWithCPBasedOnTermGlobal>(
             [](TDL_RemoveCPSettingsFromRestrictREPOWithCPBasedOnTermGlobal& r)
             {
                 r.firmCode = "F1";
                 r.cP = "CP1";
                 r.settingsScopes = 0;
             }),
         0,
         "RemoveCPSettingsFromRestrictREPOWithCPBasedOnTermGlobal,\"main\",(\"F1\",\"CP1\",),,",
         {}},
        {"restrictions-counterparty.ini",
         "RemoveRestrictREPOWithCPBasedOnTermFromRestrictionTemplate",
         Req<TDL_RemoveRestrictREPOWithCPBasedOnTermFromRestrictionTemplate>(
             [](TDL_RemoveRestrictREPOWithCPBasedOnTermFromRestrictionTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "NOPE";
                 r.settingsScopes = 0;
             }),
         1015,
         nullptr,
         {}},
        {"restrictions-counterparty.ini",
         "RemoveRestrictMaxValueForSettlementCurrencyFromGlobal",
         Req<TDL_RemoveRestrictMaxValueForSettlementCurrencyFromGlobal>(
             [](TDL_RemoveRestrictMaxValueForSettlementCurrencyFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.settingsScopes = 0;
             }),
         0,
         "RemoveRestrictMaxValueForSettlementCurrencyFromGlobal,\"main\",(\"F1\",),,",
         {}},
        {"restrictions-counterparty.ini",
         "RemoveSCSettingsFromRestrictMaxValueForSettlementCurrencyRestrictionTemplate",
         Req<TDL_RemoveSCSettingsFromRestrictMaxValueForSettlementCurrencyRestrictionTemplate>(
             [](TDL_RemoveSCSettingsFromRestrictMaxValueForSettlementCurrencyRestrictionTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "T1";
                 r.settingsScopes = 0;
                 r.settlementCurrency = "EUR";
             }),
         0,
         "RemoveSCSettingsFromRestrictMaxValueForSettlementCurrencyRestrictionTemplate,\"main\",(\"F1\",\"T1\",\"EUR\","
         "),,",
         {}},
        {"commissions-rates.ini",
         "SetRepoBrokerRateToClientTemplate",
         Req<TDL_SetRepoBrokerRateToSection>(
             [](TDL_SetRepoBrokerRateToSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "T9";
                 r.repoCommissionRate = 0.5;
             }),
         1015,
         nullptr,
         {}},
        {"commissions-rates.ini",
         "SetRepoBrokerRateToClientSettings",
         Req<TDL_SetRepoBrokerRateToSection>(
             [](TDL_SetRepoBrokerRateToSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "C1";
                 r.repoCommissionRate = 0.0;
             }),
         0,
         "SetRepoBrokerRateToClientSettings,\"main\",(\"F1\",\"C1\",\"0.000000\",),,",
         {}},
        {"commissions-rates.ini", "GetRepoBrokerRateFromClientSettings",
         Req<TDL_GetRepoBrokerRateFromSection>(
             [](TDL_GetRepoBrokerRateFromSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "C1";
             }),
         0, nullptr,
         Req<TDL_GetRepoBrokerRateFromSection>(
             [](TDL_GetRepoBrokerRateFromSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "C1";
                 r.repoCommissionRate = 0.2;
             })},
    };
    return cases;
}

// Commission scales, tariff plans, volume-based commission.
const std::vector<RowCase>& CommissionScalesAndTariffPlansCases()
{
    static const std::vector<RowCase> cases = {
        {"commissions-volume.ini",
         "RemoveClassSettingsFromClientTemplateVolumeBasedCommission",
         Req<TDL_RemoveClassSettingsFromClientTemplateVolumeBasedCommission>(
             [](TDL_RemoveClassSettingsFromClientTemplateVolumeBasedCommission& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "T1";
                 r.classCode = "EQOB";
             }),
         0,
         "RemoveClassSettingsFromClientTemplateVolumeBasedCommission,\"main\",(\"F1\",\"T1\",\"EQOB\"),,",
         {}},
        {"commissions-volume.ini",
         "RemoveClassSettingsFromClientSettingsVolumeBasedCommission",
         Req<TDL_RemoveClassSettingsFromClientSettingsVolumeBasedCommission>(
             [](TDL_RemoveClassSettingsFromClientSettingsVolumeBasedCommission& r)
             {
                 r.firmCode = "F1";
                 r.clientCode = "C3";
                 r.classCode = "CETS";
             }),
         0,
         "RemoveClassSettingsFromClientSettingsVolumeBasedCommission,\"main\",(\"F1\",\"C3\",\"CETS\"),,",
         {}},
        {"commissions-volume.ini",
         "RemoveClassSettingsFromGlobalVolumeBasedCommission",
         Req<TDL_RemoveClassSettingsFromGlobalVolumeBasedCommission>(
             [](TDL_RemoveClassSettingsFromGlobalVolumeBasedCommission& r)
             {
                 r.firmCode = "F1";
                 r.classCode = "SPBFUT";
             }),
         0,
         "RemoveClassSettingsFromGlobalVolumeBasedCommission,\"main\",(\"F1\",\"SPBFUT\"),,",
         {}},
        {"commissions-rates.ini",
         "SetTPNameToClientTemplate",
         Req<TDL_SetTPNameToSection>(
             [](TDL_SetTPNameToSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "T1";
                 r.TPName = "";
             }),
         0,
         "SetTPNameToClientTemplate,\"main\",(\"F1\",\"T1\",\"\"),,",
         {}},
        {"commissions-rates.ini",
         "SetTPNameToClientSettings",
         Req<TDL_SetTPNameToSection>(
             [](TDL_SetTPNameToSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "C2";
                 r.TPName = "TP1";
             }),
         0,
         "SetTPNameToClientSettings,\"main\",(\"F1\",\"C2\",\"TP1\"),,",
         {}},
        {"commissions-scales.ini",
         "RemoveCommissionScaleFromClientSettings",
         Req<TDL_RemoveCommissionScaleFromSection>(
             [](TDL_RemoveCommissionScaleFromSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "C1";
             }),
         0,
         "RemoveCommissionScaleFromClientSettings,\"main\",(\"F1\",\"C1\",),,",
         {}},
        {"commissions-scales.ini",
         "RemoveCommissionScaleFromClientTemplate",
         Req<TDL_RemoveCommissionScaleFromSection>(
             [](TDL_RemoveCommissionScaleFromSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "T1";
             }),
         0,
         "RemoveCommissionScaleFromClientTemplate,\"main\",(\"F1\",\"T1\",),,",
         {}},
        {"commissions-scales.ini",
         "RemoveCommissionScaleFromGlobal",
         Req<TDL_RemoveCommissionScaleFromGlobal>([](TDL_RemoveCommissionScaleFromGlobal& r) { r.firmCode = "F1"; }),
         0,
         "RemoveCommissionScaleFromGlobal,\"main\",(\"F1\",),,",
         {}},
        {"commissions-scales.ini",
         "SetCommissionScaleJumpToClientSettings",
         Req<TDL_SetCommissionScaleJumpToSection>(
             [](TDL_SetCommissionScaleJumpToSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "C2";
                 r.commissionScaleJump = 1;
             }),
         0,
         "SetCommissionScaleJumpToClientSettings,\"main\",(\"F1\",\"C2\",\"1\"),,",
         {}},
        {"commissions-scales.ini",
         "SetCommissionScaleJumpToClientTemplate",
         Req<TDL_SetCommissionScaleJumpToSection>(
             [](TDL_SetCommissionScaleJumpToSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "T9";
                 r.commissionScaleJump = 1;
             }),
         1015,
         nullptr,
         {}},
        {"commissions-scales.ini",
         "SetUseCommissionScaleToGlobal",
         Req<TDL_SetUseCommissionScaleToGlobal>(
             [](TDL_SetUseCommissionScaleToGlobal& r)
             {
                 r.firmCode = "F1";
                 r.useCommissionScale = 1;
             }),
         0,
         "SetUseCommissionScaleToGlobal,\"main\",,(\"F1\",\"1\"),",
         {}},
        {"commissions-scales.ini",
         "SetCommissionScaleJumpToGlobal",
         Req<TDL_SetCommissionScaleJumpToGlobal>(
             [](TDL_SetCommissionScaleJumpToGlobal& r)
             {
                 r.firmCode = "F1";
                 r.useCommissionScaleJump = 1;
             }),
         0,
         "SetCommissionScaleJumpToGlobal,\"main\",,(\"F1\",\"1\"),",
         {}},
        {"commissions-rates.ini",
         "RemoveTPSettings",
         Req<TDL_RemoveTPSetting>(
             [](TDL_RemoveTPSetting& r)
             {
                 r.firmCode = "F1";
                 r.tPName = "TP1";
             }),
         0,
         "RemoveTPSettings,\"main\",(\"F1\",\"TP1\"),,",
         {}},
        {"commissions-rates.ini",
         "GetTPNameFromClientTemplate",
         Req<TDL_GetTPNameFromSection>(
             [](TDL_GetTPNameFromSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "T3";
             }),
         1004,
         nullptr,
         {}},
        {"commissions-rates.ini", "GetTPNameFromClientSettings",
         Req<TDL_GetTPNameFromSection>(
             [](TDL_GetTPNameFromSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "C2";
             }),
         0, nullptr,
         Req<TDL_GetTPNameFromSection>(
             [](TDL_GetTPNameFromSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "C2";
                 r.TPName = "TP2";
             })},
        {"commissions-scales.ini", "GetCommissionScaleJumpFromClientSettings",
         Req<TDL_GetCommissionScaleJumpFromSection>(
             [](TDL_GetCommissionScaleJumpFromSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "C1";
             }),
         0, nullptr,
         Req<TDL_GetCommissionScaleJumpFromSection>(
             [](TDL_GetCommissionScaleJumpFromSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "C1";
                 r.commissionScaleJump = 1;
             })},
        {"commissions-scales.ini", "GetCommissionScaleJumpFromClientTemplate",
         Req<TDL_GetCommissionScaleJumpFromSection>(
             [](TDL_GetCommissionScaleJumpFromSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "T1";
             }),
         0, nullptr,
         Req<TDL_GetCommissionScaleJumpFromSection>(
             [](TDL_GetCommissionScaleJumpFromSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "T1";
                 r.commissionScaleJump = 0;
             })},
        {"commissions-scales.ini", "GetCommissionScaleJumpFromGlobal",
         Req<TDL_GetCommissionScaleJumpFromGlobal>([](TDL_GetCommissionScaleJumpFromGlobal& r) { r.firmCode = "F1"; }),
         0, nullptr,
         Req<TDL_GetCommissionScaleJumpFromGlobal>(
             [](TDL_GetCommissionScaleJumpFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.useCommissionScaleJump = 0;
             })},
        {"commissions-scales.ini", "GetUseCommissionScaleFromGlobal",
         Req<TDL_GetUseCommissionScaleFromGlobal>([](TDL_GetUseCommissionScaleFromGlobal& r) { r.firmCode = "F1"; }), 0,
         nullptr,
         Req<TDL_GetUseCommissionScaleFromGlobal>(
             [](TDL_GetUseCommissionScaleFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.useCommissionScale = 0;
             })},
    };
    return cases;
}

// Scale steps and futures commission rates.
const std::vector<RowCase>& ScaleRatesAndFuturesCommissionCases()
{
    static const std::vector<RowCase> cases = {
        {"commissions-scales.ini",
         "SetCommissionScaleRatesToClientSettings",
         Req<TDL_SetCommissionScaleRatesToSection>(
             [](TDL_SetCommissionScaleRatesToSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "C1";
                 r.lsSacleRate.push_back(Step(0.0, 0.4));
                 r.lsSacleRate.push_back(Step(1000000.0, 0.1));
             }),
         0,
         "SetCommissionScaleRatesToClientSettings,\"main\",(\"F1\",\"C1\",\"0.000000\",\"0.400000\",\"1000000.000000\","
         "\"0.100000\",),,",
         {}},
        {"commissions-scales.ini",
         "SetCommissionScaleRatesToClientTemplate",
         Req<TDL_SetCommissionScaleRatesToSection>(
             [](TDL_SetCommissionScaleRatesToSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "T2";
                 r.lsSacleRate.push_back(Step(0.0, 0.4));
             }),
         0,
         "SetCommissionScaleRatesToClientTemplate,\"main\",(\"F1\",\"T2\",\"0.000000\",\"0.400000\",),,",
         {}},
        {"commissions-scales.ini",
         "SetCommissionScaleRatesToGlobal",
         Req<TDL_SetCommissionScaleRatesToGlobal>(
             [](TDL_SetCommissionScaleRatesToGlobal& r)
             {
                 r.firmCode = "F1";
                 r.scaleRate.push_back(Step(5e-08, 0.3));
                 r.scaleRate.push_back(Step(1000.0, 0.2));
             }),
         0,
         "SetCommissionScaleRatesToGlobal,\"main\",,(\"F1\",\"0.300000\",\"0.000000\",\"0.200000\",\"1000.000000\",),",
         {}},
        {"commissions-rates.ini",
         "SetFuturesCommissionToClientTemplate",
         Req<TDL_SetFuturesCommissionToSection>(
             [](TDL_SetFuturesCommissionToSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "T1";
             }),
         0,
         "SetFuturesCommissionToClientTemplate,\"main\",(\"F1\",\"T1\",),,",
         {}},
        {"commissions-rates.ini",
         "SetFuturesCommissionToClientSettings",
         Req<TDL_SetFuturesCommissionToSection>(
             [](TDL_SetFuturesCommissionToSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "C1";
                 r.lsBaseAssetCommission.push_back(AssetRate("RI", 3.0));
             }),
         0,
         "SetFuturesCommissionToClientSettings,\"main\",(\"F1\",\"C1\",\"RI\",\"3.000000\",),,",
         {}},
        {"commissions-rates.ini",
         "SetFuturesCommissionToGlobal",
         Req<TDL_SetFuturesCommissionToGlobal>([](TDL_SetFuturesCommissionToGlobal& r) { r.firmCode = "F1"; }),
         0,
         "SetFuturesCommissionToGlobal,\"main\",(\"F1\",),,",
         {}},
        {"commissions-scales.ini", "GetCommissionScaleRatesFromGlobal",
         Req<TDL_GetCommissionScaleRatesFromGlobal>([](TDL_GetCommissionScaleRatesFromGlobal& r)
                                                    { r.firmCode = "F1"; }),
         0, nullptr,
         Req<TDL_GetCommissionScaleRatesFromGlobal>(
             [](TDL_GetCommissionScaleRatesFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.scaleRate.push_back(Step(0.0, 0.1));
                 r.scaleRate.push_back(Step(1000.0, 0.05));
             })},
        {"commissions-scales.ini", "GetCommissionScaleRatesFromClientSettings",
         Req<TDL_GetCommissionScaleRatesFromSection>(
             [](TDL_GetCommissionScaleRatesFromSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "C1";
             }),
         0, nullptr,
         Req<TDL_GetCommissionScaleRatesFromSection>(
             [](TDL_GetCommissionScaleRatesFromSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "C1";
                 r.lsSacleRate.push_back(Step(1000.0, 0.2));
                 r.lsSacleRate.push_back(Step(200.0, 0.3));
             })},
        {"commissions-rates.ini", "GetFuturesCommissionFromGlobal",
         Req<TDL_GetFuturesCommissionFromGlobal>([](TDL_GetFuturesCommissionFromGlobal& r) { r.firmCode = "F1"; }), 0,
         nullptr,
         Req<TDL_GetFuturesCommissionFromGlobal>(
             [](TDL_GetFuturesCommissionFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.lsBaseAssetCommission.push_back(AssetRate("BR", 2.0));
                 r.lsBaseAssetCommission.push_back(AssetRate("Si", 1.5));
             })},
        {"commissions-rates.ini", "GetFuturesCommissionFromClientSettings",
         Req<TDL_GetFuturesCommissionFromSection>(
             [](TDL_GetFuturesCommissionFromSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "C1";
             }),
         0, nullptr,
         Req<TDL_GetFuturesCommissionFromSection>(
             [](TDL_GetFuturesCommissionFromSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "C1";
                 r.lsBaseAssetCommission.push_back(AssetRate("BR", 2.0));
                 r.lsBaseAssetCommission.push_back(AssetRate("Si", 1.5));
             })},
    };
    return cases;
}

// Security weights and client margin schemes.
const std::vector<RowCase>& SecurityWeightsAndMarginSchemesCases()
{
    static const std::vector<RowCase> cases = {
        {"templates-weights.ini",
         "RemoveSecurityWeightForInstrumentFromGlobal",
         Req<TDL_RemoveSecurityWeightForInstrumentFromGlobal>(
             [](TDL_RemoveSecurityWeightForInstrumentFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.secCode = "SBER";
             }),
         0,
         "RemoveSecurityWeightForInstrumentFromGlobal,\"main\",(\"F1\",\"SBER\",),,",
         {}},
        {"templates-weights.ini",
         "RemoveAllSecurityWeightFromGlobal",
         Req<TDL_RemoveAllSecurityWeightFromGlobal>([](TDL_RemoveAllSecurityWeightFromGlobal& r)
                                                    { r.firmCode = "F1"; }),
         0,
         "RemoveAllSecurityWeightFromGlobal,\"main\",(\"F1\",),,",
         {}},
        {"templates-weights.ini",
         "RemoveSecurityWeightForInstrumentFromMarginTemplate",
         Req<TDL_RemoveSecurityWeightForInstrumentFromMarginTemplate>(
             [](TDL_RemoveSecurityWeightForInstrumentFromMarginTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M1";
                 r.limitKind = 0;
                 r.secCode = "GAZP";
             }),
         0,
         "RemoveSecurityWeightForInstrumentFromMarginTemplate,\"main\",(\"F1\",\"M1\",\"0\",\"GAZP\",),,",
         {}},
        {"templates-weights.ini",
         "RemoveSecurityWeightForInstrumentFromClientSettings",
         Req<TDL_RemoveSecurityWeightForInstrumentFromClientSettings>(
             [](TDL_RemoveSecurityWeightForInstrumentFromClientSettings& r)
             {
                 r.firmCode = "F1";
                 r.clientCode = "C2";
                 r.limitKind = 0;
                 r.secCode = "GAZP";
             }),
         1020,
         nullptr,
         {}},
        {"templates-weights.ini",
         "RemoveAllSecurityWeightFromMarginTemplate",
         Req<TDL_RemoveAllSecurityWeightFromMarginTemplate>(
             [](TDL_RemoveAllSecurityWeightFromMarginTemplate& r)
             {
                 r.firmCode = "F1";
                 r.templateCode = "M1";
                 r.limitKind = 0;
             }),
         0,
         "RemoveAllSecurityWeightFromMarginTemplate,\"main\",(\"F1\",\"M1\",\"0\",),,",
         {}},
        {"templates-weights.ini",
         "RemoveAllSecurityWeightFromClientSettings",
         Req<TDL_RemoveAllSecurityWeightFromClientSettings>(
             [](TDL_RemoveAllSecurityWeightFromClientSettings& r)
             {
                 r.firmCode = "F1";
                 r.clientCode = "C1";
                 r.limitKind = 0;
             }),
         0,
         "RemoveAllSecurityWeightFromClientSettings,\"main\",(\"F1\",\"C1\",\"0\",),,",
         {}},
        {"empty.ini",
         "AddClientMarginSchemeToGlobal",
         Req<TDL_AddClientMarginSchemeToGlobal>(
             [](TDL_AddClientMarginSchemeToGlobal& r)
             {
                 r.firmCode = "F1";
                 r.clientCode = "AB*";
                 r.clientLag = 2;
             }),
         0,
         "AddClientMarginSchemeToGlobal,\"main\",(\"F1\",\"AB*\",\"2\",),,",
         {}},
        {"clients.ini",
         "RemoveClientMarginSchemeFromGlobal",
         Req<TDL_RemoveClientMarginSchemeFromGlobal>(
             [](TDL_RemoveClientMarginSchemeFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.clientCode = "AB*";
             }),
         0,
         "RemoveClientMarginSchemeFromGlobal,\"main\",(\"F1\",\"AB*\",),,",
         {}},
        {"clients.ini",
         "SetClientMarginSchemeListToGlobal",
         Req<TDL_SetClientMarginSchemeListToGlobal>(
             [](TDL_SetClientMarginSchemeListToGlobal& r)
             {
                 r.firmCode = "F1";
                 r.lsClientLags.push_back(Lag("ABC*", 2));
                 r.lsClientLags.push_back(Lag("C2", 5));
                 r.lsClientLags.push_back(Lag("C2", 1));
             }),
         0,
         "SetClientMarginSchemeListToGlobal,\"main\",(\"F1\",\"ABC*\",\"2\",\"C2\",\"5\",\"C2\",\"1\",),,",
         {}},
        {"clients.ini", "GetClientMarginSchemeListFromGlobal",
         Req<TDL_GetClientMarginSchemeListFromGlobal>([](TDL_GetClientMarginSchemeListFromGlobal& r)
                                                      { r.firmCode = "F1"; }),
         0, nullptr,
         Req<TDL_GetClientMarginSchemeListFromGlobal>(
             [](TDL_GetClientMarginSchemeListFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.lsClientLags.push_back(Lag("AB*", 4));
                 r.lsClientLags.push_back(Lag("C1", 3));
             })},
    };
    return cases;
}

// Minimum order and settle-date removals.
const std::vector<RowCase>& MinimumOrderAndSettleDateRemovalsCases()
{
    static const std::vector<RowCase> cases = {
        {"orders-min.ini",
         "RemoveMinOrderQtyFromClientTemplate",
         Req<TDL_RemoveMinOrderQtyFromClientTemplate>(
             [](TDL_RemoveMinOrderQtyFromClientTemplate& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 0;
                 r.templateCode = "T";
                 r.classCode = "TQBR";
             }),
         0,
         "RemoveMinOrderQtyFromClientTemplate,\"main\",(\"T\",\"TQBR\"),,",
         {}},
        {"orders-min.ini",
         "RemoveMinOrderValueFromClientSettings",
         Req<TDL_RemoveMinOrderValueFromClientSettings>(
             [](TDL_RemoveMinOrderValueFromClientSettings& r)
             {
                 r.firmCode = "F1";
                 r.settingsScope = 0;
                 r.clientCode = "C1";
                 r.classCode = "TQBR";
             }),
         1004,
         nullptr,
         {}},
        {"restrictions-settle.ini",
         "RemoveAllMaxSettleDateByAssetTypeFromGlobal",
         Req<TDL_OneString>([](TDL_OneString& r) { r.firmCode = "F1"; }),
         0,
         "RemoveAllMaxSettleDateByAssetTypeFromGlobal(\"F1\"),",
         {}},
        {"restrictions-settle.ini",
         "RemoveAllMaxSettleDateByAssetTypeFromRestrictionTemplate",
         Req<TDL_OneString>(
             [](TDL_OneString& r)
             {
                 r.firmCode = "F1";
                 r.strParam = "T1";
             }),
         0,
         "RemoveAllMaxSettleDateByAssetTypeFromRestrictionTemplate(\"F1\"),",
         {}},
    };
    return cases;
}

// Trade accounts, order prohibitions and sub-clients.
const std::vector<RowCase>& TradeAccountsAndSubClientsCases()
{
    static const std::vector<RowCase> cases = {
        {"empty.ini",
         "SetAdditionalSubClientDelimiterToGlobal",
         Req<TDL_SetAdditionalSubClientDelimiterToGlobal>(
             [](TDL_SetAdditionalSubClientDelimiterToGlobal& r)
             {
                 r.firmCode = "F1";
                 r.newValue = '/';
             }),
         0,
         "SetAdditionalSubClientDelimiterToGlobal,\"main\",,1,\"/\",",
         {}},
        {"orders-prohibit.ini",
         "AddTrdAccToGlobalProhibedTrdAcc",
         Req<TDL_AddTrdAccToGlobalProhibedTrdAcc>(
             [](TDL_AddTrdAccToGlobalProhibedTrdAcc& r)
             {
                 r.firmCode = "F1";
                 r.tradeAccount = "ACCOUNT12345";
             }),
         0,
         "AddTrdAccToGlobalProhibedTrdAcc,\"main\",,1,\"ACCOUNT12345\",",
         {}},
        {"orders-prohibit.ini",
         "RemoveTrdAccFromGlobalProhibedTrdAcc",
         Req<TDL_RemoveTrdAccFromGlobalProhibedTrdAcc>(
             [](TDL_RemoveTrdAccFromGlobalProhibedTrdAcc& r)
             {
                 r.firmCode = "F1";
                 r.tradeAccount = "A1";
             }),
         0,
         "RemoveTrdAccFromGlobalProhibedTrdAcc,\"main\",\"A1\",1,,",
         {}},
        {"orders-prohibit.ini",
         "AddClientToGlobalProhibitOrders",
         Req<TDL_AddClientToGlobalProhibitOrders>(
             [](TDL_AddClientToGlobalProhibitOrders& r)
             {
                 r.firmCode = "F1";
                 r.clientCode = "C3";
             }),
         0,
         "AddClientToGlobalProhibitOrders,\"main\",,1,\"C3\",",
         {}},
        {"orders-prohibit.ini",
         "RemoveClientFromGlobalProhibitOrders",
         Req<TDL_RemoveClientFromGlobalProhibitOrders>(
             [](TDL_RemoveClientFromGlobalProhibitOrders& r)
             {
                 r.firmCode = "F1";
                 r.clientCode = "C1";
             }),
         0,
         "RemoveClientFromGlobalProhibitOrders,\"main\",\"C1\",1,,",
         {}},
        {"restrictions-options.ini",
         "RemoveRestrictFromGlobalRestrictOptionOrders",
         Req<TDL_RemoveRestrictFromGlobalRestrictOptionOrders>(
             [](TDL_RemoveRestrictFromGlobalRestrictOptionOrders& r)
             {
                 r.firmCode = "F1";
                 r.baseAsset = "BR";
             }),
         0,
         "RemoveRestrictFromGlobalRestrictOptionOrders,\"main\",\"BR\",1,,",
         {}},
        {"clients-subbrokers.ini",
         "AddSubClientToGlobal",
         Req<TDL_AddSubClientToGlobal>(
             [](TDL_AddSubClientToGlobal& r)
             {
                 r.firmCode = "F1";
                 r.subBroker = "SB3";
                 r.subClient = "C5";
             }),
         0,
         "AddSubClientToGlobal,\"main\",\"SB3\",1,\"C5\",",
         {}},
        {"clients-subbrokers.ini",
         "RemoveSubBrokerFromGlobal",
         Req<TDL_RemoveSubBrokerFromGlobal>(
             [](TDL_RemoveSubBrokerFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.subBroker = "SB2";
             }),
         0,
         "RemoveSubBrokerFromGlobal,\"main\",\"SB2\",1,,",
         {}},
        {"clients-subbrokers.ini",
         "RemoveSubClientFromGlobal",
         Req<TDL_RemoveSubClientFromGlobal>(
             [](TDL_RemoveSubClientFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.subBroker = "SB1";
                 r.subClient = "C2";
             }),
         0,
         "RemoveSubClientFromGlobal,\"main\",\"SB1\",1,\"C2\",",
         {}},
        {"clients-subbrokers.ini",
         "SetSubBrokerSettingsToGlobal",
         Req<TDL_SetSubBrokerSettingsToGlobal>(
             [](TDL_SetSubBrokerSettingsToGlobal& r)
             {
                 r.firmCode = "F1";
                 r.subBroker = "SB1";
                 r.flagNotAffectedOnGlobalLimit = 1;
                 r.flagAffectedOnGlobalLimit = 0;
                 r.globalLimit = "";
             }),
         0,
         "SetSubBrokerSettingsToGlobal,\"main\",\"SB1\",1,(\"1\",\"0\",\"\"),",
         {}},
        {"clients-subbrokers.ini", "GetSubBrokerSettingsFromGlobal",
         Req<TDL_GetSubBrokerSettingsFromGlobal>(
             [](TDL_GetSubBrokerSettingsFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.subBroker = "SB1";
             }),
         0, nullptr,
         Req<TDL_GetSubBrokerSettingsFromGlobal>(
             [](TDL_GetSubBrokerSettingsFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.subBroker = "SB1";
                 r.flagNotAffectedOnGlobalLimit = 0;
                 r.flagAffectedOnGlobalLimit = 0;
                 r.globalLimit = "G1";
             })},
        {"empty.ini", "GetAdditionalSubClientDelimiterFromGlobal",
         Req<TDL_GetAdditionalSubClientDelimiterFromGlobal>([](TDL_GetAdditionalSubClientDelimiterFromGlobal& r)
                                                            { r.firmCode = "F1"; }),
         0, nullptr,
         Req<TDL_GetAdditionalSubClientDelimiterFromGlobal>(
             [](TDL_GetAdditionalSubClientDelimiterFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.value = '\0';
             })},
    };
    return cases;
}

// Requests of the generic shapes, all for F1; a getter's reply is the same
// record with its result filled in.
std::vector<unsigned char> GlobalOnly()
{
    return Req<TDL_String>([](TDL_String& r) { r.firmCode = "F1"; });
}
std::vector<unsigned char> GlobalFlag(bool value)
{
    return Req<TDL_StringAndBool>(
        [&](TDL_StringAndBool& r)
        {
            r.firmCode = "F1";
            r.boolParam1 = value;
        });
}
std::vector<unsigned char> Text(const char* text)
{
    return Req<TDL_TwoStrings>(
        [&](TDL_TwoStrings& r)
        {
            r.firmCode = "F1";
            r.strParam = text;
        });
}
std::vector<unsigned char> Texts(const char* first, const char* second)
{
    return Req<TDL_ThreeStrings>(
        [&](TDL_ThreeStrings& r)
        {
            r.firmCode = "F1";
            r.strParam1 = first;
            r.strParam2 = second;
        });
}
std::vector<unsigned char> NumberedTexts(int number, const char* classCode, const char* settleCode, const char* secCode)
{
    return Req<TDL_FourStringsAndInt>(
        [&](TDL_FourStringsAndInt& r)
        {
            r.strPara1 = "F1";
            r.intParam = number;
            r.strParam2 = classCode;
            r.strParam3 = settleCode;
            r.strParam4 = secCode;
        });
}
std::vector<unsigned char> TextAndInt(const char* text, int value)
{
    return Req<TDL_TwoStringsAndInt>(
        [&](TDL_TwoStringsAndInt& r)
        {
            r.firmCode = "F1";
            r.strParam1 = text;
            r.intParam1 = value;
        });
}
std::vector<unsigned char> TextAndFlag(const char* text, bool value)
{
    return Req<TDL_TwoStringsAndBool>(
        [&](TDL_TwoStringsAndBool& r)
        {
            r.firmCode = "F1";
            r.strParam1 = text;
            r.boolParam1 = value;
        });
}
std::vector<unsigned char> TextAndCoeffs(const char* text, double first, double second, double third)
{
    return Req<TDL_TwoStringsAndThreeDouble>(
        [&](TDL_TwoStringsAndThreeDouble& r)
        {
            r.firmCode = "F1";
            r.strParam1 = text;
            r.doubleParam1 = first;
            r.doubleParam2 = second;
            r.doubleParam3 = third;
        });
}
std::vector<unsigned char> BaseAssetPairs(std::vector<TDL_StringsPair> pairs)
{
    return Req<TDL_StringAndDerivativesBaseAssetsList>(
        [&](TDL_StringAndDerivativesBaseAssetsList& r)
        {
            r.firmCode = "F1";
            r.derivativesBaseAsset = pairs;
        });
}
std::vector<unsigned char> Leverages(const char* restrictionTemplate, std::vector<double> values)
{
    return Req<TDL_TwoStringsAndArrayOfDoubles>(
        [&](TDL_TwoStringsAndArrayOfDoubles& r)
        {
            r.firmCode = "F1";
            r.strParam = restrictionTemplate;
            r.lsDouble = values;
        });
}
std::vector<unsigned char> LeverageTemplate(double leverage, const char* found)
{
    return Req<TDL_TwoStringsAndDouble>(
        [&](TDL_TwoStringsAndDouble& r)
        {
            r.strParam1 = "F1";
            r.value = leverage;
            r.strParam2 = found;
        });
}

// The generic setters of texts, ints and flags: the line of the row's
// adapter, whatever the record's texts and numbers.
const std::vector<RowCase>& GenericTextIntAndFlagSettersCases()
{
    static const std::vector<RowCase> cases = {
        {"clients-codes.ini",
         "SetChangeClientCodesStrictToGlobal",
         GlobalFlag(true),
         0,
         "SetChangeClientCodesStrictToGlobal,main,,,\"true\"",
         {}},
        {"orders-market.ini",
         "SetClientMarketOrderToGlobal",
         GlobalFlag(false),
         0,
         "SetClientMarketOrderToGlobal,main,,,\"false\"",
         {}},
        {"commissions-currencies.ini",
         "SetMDPlusCurrencyRiskNettingToGlobal",
         GlobalFlag(false),
         0,
         "SetMDPlusCurrencyRiskNettingToGlobal,main,,,\"false\"",
         {}},
        {"empty.ini",
         "SetRestrictDerivativesToGlobal",
         GlobalFlag(false),
         0,
         "SetRestrictDerivativesToGlobal,main,,,\"false\"",
         {}},
        {"commissions-currencies.ini",
         "SetSupportMultiCurrencyToGlobal",
         GlobalFlag(false),
         0,
         "SetSupportMultiCurrencyToGlobal,main,,,\"false\"",
         {}},
        {"templates-margin.ini",
         "SetUseCorrelationBetweenSecuritiesToGlobal",
         GlobalFlag(false),
         0,
         "SetUseCorrelationBetweenSecuritiesToGlobal,main,,,\"false\"",
         {}},
        {"templates-margin.ini",
         "SetRestrictWithdrawalOfCashToGlobal",
         GlobalFlag(false),
         0,
         "SetRestrictWithdrawalOfCashToGlobal,main,,,\"false\"",
         {}},
        {"general.ini",
         "SetInformClientsAboutShortPosToGlobal",
         GlobalFlag(true),
         0,
         "SetInformClientsAboutShortPosToGlobal,main,,,\"true\"",
         {}},
        {"orders-users.ini",
         "AddInstrumentForClassWithSettleCodeToUserSettingsRestSecurities",
         NumberedTexts(5, "TQBR", "Y0", "SBER"),
         0,
         "AddInstrumentForClassWithSettleCodeToUserSettingsRestSecurities, main, 5, , TQBR, Y0, SBER",
         {}},
        {"orders-users.ini",
         "RemoveInstrumentForClassWithSettleCodeFromUserSettingsRestSecurities",
         NumberedTexts(5, "TQBR", "Y0", "LKOH"),
         0,
         "RemoveInstrumentForClassWithSettleCodeFromUserSettingsRestSecurities, main, 5, , TQBR, Y0, LKOH",
         {}},
        // The line tells only whether the number is 0: -1 clears the
        // switch and still shows true.
        {"templates-margin.ini",
         "SetRestrictCashDebtForComplexReportToClientSettings",
         TextAndInt("C1", 1),
         0,
         "SetRestrictCashDebtForComplexReportToClientSettings, main,,,\"true\"",
         {}},
        {"templates-margin.ini",
         "SetRestrictCashDebtForComplexReportToMarginTemplate",
         TextAndInt("M1", 0),
         0,
         "SetRestrictCashDebtForComplexReportToMarginTemplate, main,,,\"false\"",
         {}},
        // A value the switch cannot hold changes nothing and logs nothing.
        {"templates-margin.ini",
         "SetRestrictCashDebtForComplexReportToMarginTemplate",
         TextAndInt("M1", -2),
         1003,
         nullptr,
         {}},
        {"templates-margin.ini",
         "SetCalcNegDealToClientSettings",
         TextAndInt("C1", -1),
         0,
         "SetCalcNegDealToClientSettings, main,,,\"true\"",
         {}},
        {"templates-margin.ini",
         "SetCalcNegDealToMarginTemplate",
         TextAndInt("M1", 1),
         0,
         "SetCalcNegDealToMarginTemplate, main,,,\"true\"",
         {}},
        {"templates-margin.ini",
         "SetRestrictDerivativesToClientSettings",
         TextAndInt("C1", 1),
         0,
         "SetRestrictDerivativesToClientSettings, main,,,\"true\"",
         {}},
        {"templates-margin.ini",
         "SetRestrictDerivativesToMarginTemplate",
         TextAndInt("M1", 0),
         0,
         "SetRestrictDerivativesToMarginTemplate, main,,,\"false\"",
         {}},
        {"templates-margin.ini",
         "SetUseCorrelationBetweenSecuritiesToClientSettings",
         TextAndInt("C2", 0),
         0,
         "SetUseCorrelationBetweenSecuritiesToClientSettings, main,,,\"false\"",
         {}},
        {"templates-margin.ini",
         "SetUseCorrelationBetweenSecuritiesToMarginTemplate",
         TextAndInt("M1", 1),
         0,
         "SetUseCorrelationBetweenSecuritiesToMarginTemplate, main,,,\"true\"",
         {}},
        {"templates-margin.ini",
         "SetRestrictWithdrawalOfCashToMarginTemplate",
         TextAndInt("M1", 0),
         0,
         "SetRestrictWithdrawalOfCashToMarginTemplate, main,,,\"false\"",
         {}},
        {"templates-margin.ini",
         "SetUseDiscCoeffForCHRatesToClientSettings",
         TextAndInt("C1", 1),
         0,
         "SetUseDiscCoeffForCHRatesToClientSettings, main,,,\"true\"",
         {}},
        {"templates-margin.ini",
         "SetUseDiscCoeffForCHRatesToMarginTemplate",
         TextAndInt("M1", 0),
         0,
         "SetUseDiscCoeffForCHRatesToMarginTemplate, main,,,\"false\"",
         {}},
        {"templates-margin.ini",
         "SetInformClientsAboutShortPosToMarginTemplate",
         TextAndInt("M1", 3),
         0,
         "SetInformClientsAboutShortPosToMarginTemplate, main,,,\"true\"",
         {}},
        {"templates-margin.ini",
         "SetInformClientsAboutShortPosToClientSettings",
         TextAndInt("C2", 7),
         0,
         "SetInformClientsAboutShortPosToClientSettings, main,,,\"true\"",
         {}},
        {"templates-base.ini",
         "SetQualifiedInvestorsToRestrictionTemplate",
         TextAndFlag("R", true),
         0,
         "SetQualifiedInvestorsSignToRestrictionTemplate, main,,,\"R\",\"true\"",
         {}},
        {"templates-margin.ini",
         "SetDoNotUseGlobalDiscountsToClientSettings",
         TextAndFlag("C2", true),
         0,
         "SetDoNotUseGlobalDiscountsToClientSettings, main,,,\"C2\",\"true\"",
         {}},
        {"templates-margin.ini",
         "SetDoNotUseGlobalDiscountsToMarginTemplate",
         TextAndFlag("M1", false),
         0,
         "SetDoNotUseGlobalDiscountsToMarginTemplate, main,,,\"M1\",\"false\"",
         {}},
        {"clients-complex.ini",
         "RemoveComplexFIApprovedClientsFromGlobal",
         Text("C2"),
         0,
         "RemoveComplexFIApprovedClientsFromGlobal, C2, , ",
         {}},
        {"clients-complex.ini",
         "RemoveComplexInstrumentsFromGlobal",
         Text("c1"),
         0,
         "RemoveComplexInstrumentsFromGlobal, c1, , ",
         {}},
        {"clients-complex.ini",
         "RemoveGroupsOfInstrumentsAndClassesFromGlobal",
         Text("G1"),
         0,
         "RemoveGroupsOfInstrumentsAndClassesFromGlobal, G1, , ",
         {}},
        {"commissions-currency-settings.ini",
         "RemoveClassListForCurrencyFromClientTemplateCommissionWriteOffCurrency",
         Texts("T1", "eur"),
         0,
         "RemoveClassListForCurrencyFromClientTemplateCommissionWriteOffCurrency, T1, , eur",
         {}},
        {"templates-base.ini",
         "SetTemplateDescriptionToMarginTemplate",
         Texts("M1", "Mm"),
         0,
         "SetTemplateDescriptionToMarginTemplate, M1, , Mm",
         {}},
        {"templates-base.ini",
         "SetTemplateDescriptionToClientTemplate",
         Texts("A", "Gold, the best"),
         0,
         "SetTemplateDescriptionToClientTemplate, A, , Gold, the best",
         {}},
        {"templates-base.ini",
         "SetTemplateDescriptionToRestrictionTemplate",
         Texts("R", "Other"),
         0,
         "SetTemplateDescriptionToRestrictionTemplate, R, , Other",
         {}},
        {"templates-margin.ini",
         "RemoveBaseDiscCoeffFromGlobal",
         GlobalOnly(),
         0,
         "RemoveBaseDiscCoeffFromGlobal, main, , ,",
         {}},
        {"templates-margin.ini",
         "RemoveBaseDiscCoeffFromClientSettings",
         Text("C1"),
         0,
         "RemoveBaseDiscCoeffFromClientSettings, C1, , ",
         {}},
    };
    return cases;
}

// The generic setters of numbers, coefficient records and lists.
const std::vector<RowCase>& GenericNumberAndListSettersCases()
{
    static const std::vector<RowCase> cases = {
        {"templates-margin.ini",
         "SetBaseDiscCoeffToClientSettings",
         TextAndCoeffs("C2", 12.5, -1, 30),
         0,
         "SetBaseDiscCoeffToClientSettings,main,,,\"C2\"\"12.500000\"\"-1.000000\"\"30.000000\"",
         {}},
        {"templates-margin.ini",
         "SetBaseDiscCoeffToMarginTemplate",
         TextAndCoeffs("M1", 0.125, 2, 3),
         0,
         "SetBaseDiscCoeffToMarginTemplate,main,,,\"M1\"\"0.125000\"\"2.000000\"\"3.000000\"",
         {}},
        {"clients-baseassets.ini",
         "SetDerivativesBaseAssetsToGlobal",
         BaseAssetPairs({Pair("A1", "B1"), Pair("A1", "B2")}),
         0,
         "SetDerivativesBaseAssetsToGlobal,main,,,\"A1\"\"B1\"\"A1\"\"B2\"",
         {}},
        {"templates-base.ini",
         "SetIncludeClientsWithLeverageToRestrictionTemplate",
         Leverages("R", {1, 2.5}),
         0,
         "SetIncludeClientsWithLeverageToRestrictionTemplate(\"R\",1.000000\n2.500000\n),",
         {}},
    };
    return cases;
}

// The generic getters: the request's fields beside the result, an out
// field's earlier value replaced and a list's earlier items kept in front.
const std::vector<RowCase>& GenericGettersCases()
{
    static const std::vector<RowCase> cases = {
        {"clients-codes.ini", "GetChangeClientCodesStrictFromGlobal", GlobalFlag(true), 0, nullptr, GlobalFlag(false)},
        {"orders-market.ini", "GetClientMarketOrderFromGlobal", GlobalFlag(false), 0, nullptr, GlobalFlag(true)},
        {"commissions-currencies.ini", "GetMDPlusCurrencyRiskNettingFromGlobal", GlobalFlag(false), 0, nullptr,
         GlobalFlag(true)},
        {"empty.ini", "GetRestrictDerivativesFromGlobal", GlobalFlag(false), 0, nullptr, GlobalFlag(true)},
        {"commissions-currencies.ini", "GetSupportMultiCurrencyFromGlobal", GlobalFlag(false), 0, nullptr,
         GlobalFlag(true)},
        {"templates-margin.ini", "GetUseCorrelationBetweenSecuritiesFromGlobal", GlobalFlag(false), 0, nullptr,
         GlobalFlag(true)},
        {"templates-margin.ini", "GetRestrictWithdrawalOfCashFromGlobal", GlobalFlag(false), 0, nullptr,
         GlobalFlag(true)},
        {"general.ini", "GetInformClientsAboutShortPosFromGlobal", GlobalFlag(false), 0, nullptr, GlobalFlag(true)},
        {"templates-margin.ini", "GetCalcNegDealFromClientSettings", TextAndInt("C1", 9), 0, nullptr,
         TextAndInt("C1", 1)},
        {"templates-margin.ini", "GetRestrictDerivativesFromClientSettings", TextAndInt("C1", 9), 0, nullptr,
         TextAndInt("C1", 0)},
        {"templates-margin.ini", "GetInformClientsAboutShortPosFromMarginTemplate", TextAndInt("M1", 9), 0, nullptr,
         TextAndInt("M1", 7)},
        // A switch that is not set reads as -1.
        {"templates-margin.ini", "GetUseCorrelationBetweenSecuritiesFromMarginTemplate", TextAndInt("M1", 9), 0,
         nullptr, TextAndInt("M1", -1)},
        {"templates-margin.ini", "GetDoNotUseGlobalDiscountsFromClientSettings", TextAndFlag("C1", true), 0, nullptr,
         TextAndFlag("C1", false)},
        {"templates-margin.ini", "GetDoNotUseGlobalDiscountsFromMarginTemplate", TextAndFlag("M1", false), 0, nullptr,
         TextAndFlag("M1", true)},
        {"templates-base.ini", "GetClientTemplateNameByClientCode", Texts("C3", "OLD"), 0, nullptr, Texts("C3", "B")},
        {"templates-base.ini", "GetClientTemplateNameByLeverage", LeverageTemplate(2.5, ""), 0, nullptr,
         LeverageTemplate(2.5, "A")},
        {"templates-base.ini", "GetTemplateDescriptionFromClientTemplate", Texts("125", ""), 0, nullptr,
         Texts("125", "Profile one")},
        {"templates-base.ini", "GetTemplateDescriptionFromRestrictionTemplate", Texts("R", ""), 0, nullptr,
         Texts("R", "Restricted")},
        // A template without a description: the request comes back as sent.
        {"templates-base.ini", "GetTemplateDescriptionFromMarginTemplate", Texts("M1", "OLD"), 1004, nullptr, {}},
        {"templates-margin.ini", "GetBaseDiscCoeffFromClientSettings", TextAndCoeffs("C1", 0, 0, 0), 0, nullptr,
         TextAndCoeffs("C1", 5, 6, 7)},
        {"clients-baseassets.ini", "GetDerivativesBaseAssetsFromGlobal", BaseAssetPairs({Pair("X", "Y")}), 0, nullptr,
         BaseAssetPairs({Pair("X", "Y"), Pair("RIH5", "RTSI"), Pair("SiH5", "USD000UTSTOM")})},
    };
    return cases;
}

const std::vector<const std::vector<RowCase>*>& AllFamilies()
{
    static const std::vector<const std::vector<RowCase>*> families = {
        &TemplatesAndClientMembershipCases(),
        &FuturesClientCodeChangesCases(),
        &InstrumentsWithoutCurrencyRiskCases(),
        &RestOrderVolumeByTurnoverCases(),
        &MarginFlagsCases(),
        &LimitKindsAndLeveragesCases(),
        &SecurityListRemovalsCases(),
        &SecurityAllowedAndRestrictedListsCases(),
        &RepoRestrictionsBySideAndTermCases(),
        &CounterpartyRemovalsAndRepoBrokerRateCases(),
        &CommissionScalesAndTariffPlansCases(),
        &ScaleRatesAndFuturesCommissionCases(),
        &SecurityWeightsAndMarginSchemesCases(),
        &MinimumOrderAndSettleDateRemovalsCases(),
        &TradeAccountsAndSubClientsCases(),
        &GenericTextIntAndFlagSettersCases(),
        &GenericNumberAndListSettersCases(),
        &GenericGettersCases(),
    };
    return families;
}

class Families : public command_tests::CommandTable
{
protected:
    Families() : CommandTable("tessary-families", kPort, kEditor, kReader) {}
    // A hub call run on F1 to prepare a case.
    void Prepare(const std::string& call, const std::vector<std::string>& args)
    {
        int32_t code = -1;
        std::string out;
        ASSERT_TRUE(DL::InvokeHubCall(call, "F1", args, code, out)) << call;
        ASSERT_EQ(code, 0) << call;
    }
};
} // namespace

// Cases whose library needs a step of its own first: the hub call that
// prepares it (none when empty), then the row.
struct PreparedCase
{
    const char* fixture;
    const char* prepare;
    std::vector<std::string> args;
    RowCase row;
};

const std::vector<PreparedCase>& PreparedCases()
{
    static const std::vector<PreparedCase> cases = {
        {"commissions-scales.ini",
         "SetCommissionScaleRatesToClientTemplate",
         {"T2", "0:0.4;100:0.2"},
         {"", "GetCommissionScaleRatesFromClientTemplate",
          Req<TDL_GetCommissionScaleRatesFromSection>(
              [](TDL_GetCommissionScaleRatesFromSection& r)
              {
                  r.firmCode = "F1";
                  r.templateName = "T2";
                  r.lsSacleRate = {Step(7, 7)};
              }),
          0, nullptr,
          Req<TDL_GetCommissionScaleRatesFromSection>(
              [](TDL_GetCommissionScaleRatesFromSection& r)
              {
                  r.firmCode = "F1";
                  r.templateName = "T2";
                  r.lsSacleRate = {Step(7, 7), Step(0, 0.4), Step(100, 0.2)};
              })}},
        {"commissions-rates.ini",
         "SetFuturesCommissionToClientTemplate",
         {"T1", "RI:3"},
         {"", "GetFuturesCommissionFromClientTemplate",
          Req<TDL_GetFuturesCommissionFromSection>(
              [](TDL_GetFuturesCommissionFromSection& r)
              {
                  r.firmCode = "F1";
                  r.templateName = "T1";
              }),
          0, nullptr,
          Req<TDL_GetFuturesCommissionFromSection>(
              [](TDL_GetFuturesCommissionFromSection& r)
              {
                  r.firmCode = "F1";
                  r.templateName = "T1";
                  r.lsBaseAssetCommission = {AssetRate("RI", 3)};
              })}},
        {"commissions-rates.ini",
         "SetRepoBrokerRateToClientTemplate",
         {"T1", "0.125"},
         {"", "GetRepoBrokerRateFromClientTemplate",
          Req<TDL_GetRepoBrokerRateFromSection>(
              [](TDL_GetRepoBrokerRateFromSection& r)
              {
                  r.firmCode = "F1";
                  r.templateName = "T1";
                  r.repoCommissionRate = 9;
              }),
          0, nullptr,
          Req<TDL_GetRepoBrokerRateFromSection>(
              [](TDL_GetRepoBrokerRateFromSection& r)
              {
                  r.firmCode = "F1";
                  r.templateName = "T1";
                  r.repoCommissionRate = 0.125;
              })}},
        {"commissions-rates.ini",
         "",
         {},
         {"",
          "SetRepoBrokerRateToClientTemplate",
          Req<TDL_SetRepoBrokerRateToSection>(
              [](TDL_SetRepoBrokerRateToSection& r)
              {
                  r.firmCode = "F1";
                  r.templateName = "T1";
                  r.repoCommissionRate = 0.125;
              }),
          0,
          "SetRepoBrokerRateToClientTemplate,\"main\",(\"F1\",\"T1\",\"0.125000\",),,",
          {}}},
        {"restrictions-counterparty.ini",
         "",
         {},
         {"",
          "RemoveProhibitedCPAndSettlementCurrencyFromGlobal",
          Req<TDL_RemoveProhibitedCPAndSettlementCurrencyFromGlobal>(
              [](TDL_RemoveProhibitedCPAndSettlementCurrencyFromGlobal& r) { r.firmCode = "F1"; }),
          0,
          "RemoveProhibitedCPAndSettlementCurrencyFromGlobal,\"main\",(\"F1\",),,",
          {}}},
        {"restrictions-counterparty.ini",
         "",
         {},
         {"",
          "RemoveCPSettingsFromProhibitedCPAndSettlementCurrencyRestrictionTemplate",
          Req<TDL_RemoveCPSettingsFromProhibitedCPAndSettlementCurrencyRestrictionTemplate>(
              [](TDL_RemoveCPSettingsFromProhibitedCPAndSettlementCurrencyRestrictionTemplate& r)
              {
                  r.firmCode = "F1";
                  r.templateCode = "T1";
                  r.cP = "C1";
                  r.settingsScopes = 1;
              }),
          0,
          "RemoveCPSettingsFromProhibitedCPAndSettlementCurrencyRestrictionTemplate,\"additional\",(\"F1\",\"T1\","
          "\"C1\",),,",
          {}}},
        {"restrictions-counterparty.ini",
         "",
         {},
         {"",
          "RemoveCPSettingsFromRestrictREPOWithCPBasedOnTermRestrictionTemplate",
          Req<TDL_RemoveCPSettingsFromRestrictREPOWithCPBasedOnTermRestrictionTemplate>(
              [](TDL_RemoveCPSettingsFromRestrictREPOWithCPBasedOnTermRestrictionTemplate& r)
              {
                  r.firmCode = "F1";
                  r.cP = "C1";
                  r.templateCode = "T1";
                  r.settingsScopes = 1;
              }),
          0,
          "RemoveCPSettingsFromRestrictREPOWithCPBasedOnTermRestrictionTemplate,\"additional\",(\"F1\",\"T1\",\"C1\",),"
          ",",
          {}}},
        {"restrictions-counterparty.ini",
         "",
         {},
         {"",
          "RemoveSCSettingsFromRestrictMaxValueForSettlementCurrencyGlobal",
          Req<TDL_RemoveSCSettingsFromRestrictMaxValueForSettlementCurrencyGlobal>(
              [](TDL_RemoveSCSettingsFromRestrictMaxValueForSettlementCurrencyGlobal& r)
              {
                  r.firmCode = "F1";
                  r.settlementCurrency = "USD";
              }),
          0,
          "RemoveSCSettingsFromRestrictMaxValueForSettlementCurrencyGlobal,\"main\",(\"F1\",\"USD\",),,",
          {}}},
        {"restrictions-counterparty.ini",
         "",
         {},
         {"",
          "RemoveRestrictMaxValueForSettlementCurrencyFromRestrictionTemplate",
          Req<TDL_RemoveRestrictMaxValueForSettlementCurrencyFromRestrictionTemplate>(
              [](TDL_RemoveRestrictMaxValueForSettlementCurrencyFromRestrictionTemplate& r)
              {
                  r.firmCode = "F1";
                  r.templateCode = "T1";
              }),
          0,
          "RemoveRestrictMaxValueForSettlementCurrencyFromRestrictionTemplate,\"main\",(\"F1\",\"T1\",),,",
          {}}},
        {"orders-min.ini",
         "",
         {},
         {"",
          "RemoveMinOrderQtyFromClientSettings",
          Req<TDL_RemoveMinOrderQtyFromClientSettings>(
              [](TDL_RemoveMinOrderQtyFromClientSettings& r)
              {
                  r.firmCode = "F1";
                  r.clientCode = "C1";
                  r.classCode = "TQBR";
              }),
          0,
          "RemoveMinOrderQtyFromClientSettings,\"main\",(\"C1\",\"TQBR\"),,",
          {}}},
        // Any scope but 1 removes the main minimum; the line names it as
        // the scope word says.
        {"orders-min.ini",
         "",
         {},
         {"",
          "RemoveMinOrderQtyFromClientSettings",
          Req<TDL_RemoveMinOrderQtyFromClientSettings>(
              [](TDL_RemoveMinOrderQtyFromClientSettings& r)
              {
                  r.firmCode = "F1";
                  r.settingsScope = 2;
                  r.clientCode = "C1";
                  r.classCode = "TQBR";
              }),
          0,
          "RemoveMinOrderQtyFromClientSettings,\"additional\",(\"C1\",\"TQBR\"),,",
          {}}},
        {"orders-min.ini",
         "",
         {},
         {"",
          "RemoveMinOrderQtyFromClientSettings",
          Req<TDL_RemoveMinOrderQtyFromClientSettings>(
              [](TDL_RemoveMinOrderQtyFromClientSettings& r)
              {
                  r.firmCode = "F1";
                  r.settingsScope = 1;
                  r.clientCode = "C1";
                  r.classCode = "TQBR";
              }),
          1019,
          nullptr,
          {}}},
        {"orders-min.ini",
         "",
         {},
         {"",
          "RemoveMinOrderValueFromClientTemplate",
          Req<TDL_RemoveMinOrderValueFromClientTemplate>(
              [](TDL_RemoveMinOrderValueFromClientTemplate& r)
              {
                  r.firmCode = "F1";
                  r.templateCode = "T";
                  r.classCode = "TQBR";
              }),
          0,
          "RemoveMinOrderValueFromClientTemplate,\"main\",(\"T\",\"TQBR\"),,",
          {}}},
        {"restrictions-repo.ini",
         "AddItemToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
         {"T2", "SBER", "1", "S", "1", "7", "TQBR"},
         {"",
          "RemoveItemFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
          Req<TDL_RemoveItemFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm>(
              [](TDL_RemoveItemFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm& r)
              {
                  r.firmCode = "F1";
                  r.templateCode = "T2";
                  r.secCode = "SBER";
                  r.isSideExist = 1;
                  r.side = 'S';
                  r.isRepoTermExist = 1;
                  r.repoTerm = 7;
                  r.classCode = "TQBR";
              }),
          0,
          "RemoveItemFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm,\"main\",(\"T2\",\"SBER\",\"S\",\"7\","
          "\"TQBR\"),1,,",
          {}}},
        {"clients-risk.ini",
         "",
         {},
         {"",
          "AddPortfolioRiskConfigOnBaseAssetSection",
          Req<TDL_AddPortfolioRiskConfigOnBaseAssetSection>(
              [](TDL_AddPortfolioRiskConfigOnBaseAssetSection& r)
              {
                  r.firmCode = "F1";
                  r.baseAsset = "BA9";
              }),
          0,
          "AddPortfolioRiskConfigOnBaseAssetSection,\"main\",\"BA9\",1,,",
          {}}},
        {"clients-baseassets.ini",
         "",
         {},
         {"",
          "RemoveClientFromBaseAssetsTemplate",
          Req<TDL_RemoveClientFromBaseAssetsTemplate>(
              [](TDL_RemoveClientFromBaseAssetsTemplate& r)
              {
                  r.firmCode = "F1";
                  r.templateCode = "T1";
                  r.clientCode = "C1";
              }),
          0,
          "RemoveClientFromBaseAssetsTemplate,\"main\",\"T1\",1,(\"C1\"),",
          {}}},
        {"templates-base.ini",
         "SetUseGlobalSetsInMarginCalculationToMarginTemplate",
         {"M10", "1"},
         {"", "GetUseGlobalGroupsInMarginCalculationFromMarginTemplate",
          Req<TDL_GetUseGlobalSetsInMarginCalculationFromMarginTemplate>(
              [](TDL_GetUseGlobalSetsInMarginCalculationFromMarginTemplate& r)
              {
                  r.firmCode = "F1";
                  r.templateCode = "M10";
              }),
          0, nullptr,
          Req<TDL_GetUseGlobalSetsInMarginCalculationFromMarginTemplate>(
              [](TDL_GetUseGlobalSetsInMarginCalculationFromMarginTemplate& r)
              {
                  r.firmCode = "F1";
                  r.templateCode = "M10";
                  r.value = true;
              })}},
        {"templates-base.ini",
         "SetIncludeClientsWithLeverageToMarginTemplate",
         {"M1", "4"},
         {"", "GetIncludeClientsWithLeverageFromMarginTemplate",
          Req<TDL_GetIncludeClientsWithLeverageFromMarginTemplate>(
              [](TDL_GetIncludeClientsWithLeverageFromMarginTemplate& r)
              {
                  r.firmCode = "F1";
                  r.templateCode = "M1";
              }),
          0, nullptr,
          Req<TDL_GetIncludeClientsWithLeverageFromMarginTemplate>(
              [](TDL_GetIncludeClientsWithLeverageFromMarginTemplate& r)
              {
                  r.firmCode = "F1";
                  r.templateCode = "M1";
                  r.lsLeverages = {4};
              })}},
        {"restrictions-counterparty.ini",
         "",
         {},
         {"",
          "RemoveRestrictREPOWithCPBasedOnTermFromRestrictionTemplate",
          Req<TDL_RemoveRestrictREPOWithCPBasedOnTermFromRestrictionTemplate>(
              [](TDL_RemoveRestrictREPOWithCPBasedOnTermFromRestrictionTemplate& r)
              {
                  r.firmCode = "F1";
                  r.templateCode = "T1";
              }),
          0,
          "RemoveRestrictREPOWithCPBasedOnTermFromRestrictionTemplate,\"main\",(\"F1\",\"T1\",),,",
          {}}},
        {"commissions-scales.ini",
         "",
         {},
         {"",
          "SetCommissionScaleJumpToClientTemplate",
          Req<TDL_SetCommissionScaleJumpToSection>(
              [](TDL_SetCommissionScaleJumpToSection& r)
              {
                  r.firmCode = "F1";
                  r.templateName = "T1";
                  r.commissionScaleJump = 1;
              }),
          0,
          "SetCommissionScaleJumpToClientTemplate,\"main\",(\"F1\",\"T1\",\"1\"),,",
          {}}},
        {"commissions-rates.ini",
         "SetTPNameToClientTemplate",
         {"T1", "TP1"},
         {"", "GetTPNameFromClientTemplate",
          Req<TDL_GetTPNameFromSection>(
              [](TDL_GetTPNameFromSection& r)
              {
                  r.firmCode = "F1";
                  r.templateName = "T1";
                  r.TPName = "OLD";
              }),
          0, nullptr,
          Req<TDL_GetTPNameFromSection>(
              [](TDL_GetTPNameFromSection& r)
              {
                  r.firmCode = "F1";
                  r.templateName = "T1";
                  r.TPName = "TP1";
              })}},
        // The generic rows whose library needs the value set first.
        {"templates-margin.ini",
         "SetBaseDiscCoeffToMarginTemplate",
         {"M1", "0.125,2,3"},
         {"",
          "RemoveBaseDiscCoeffFromMarginTemplate",
          Text("M1"),
          0,
          "RemoveBaseDiscCoeffFromMarginTemplate, M1, , ",
          {}}},
        {"templates-margin.ini",
         "SetBaseDiscCoeffToMarginTemplate",
         {"M1", "0.125,2,3"},
         {"", "GetBaseDiscCoeffFromMarginTemplate", TextAndCoeffs("M1", 0, 0, 0), 0, nullptr,
          TextAndCoeffs("M1", 0.125, 2, 3)}},
        {"templates-base.ini",
         "SetTemplateDescriptionToMarginTemplate",
         {"M1", "Mm"},
         {"", "GetTemplateDescriptionFromMarginTemplate", Texts("M1", ""), 0, nullptr, Texts("M1", "Mm")}},
        {"templates-base.ini",
         "SetIncludeClientsWithLeverageToRestrictionTemplate",
         {"R", "4,1.5"},
         {"", "GetIncludeClientsWithLeverageFromRestrictionTemplate", Leverages("R", {0.5}), 0, nullptr,
          Leverages("R", {0.5, 4, 1.5})}},
        {"templates-margin.ini",
         "SetRestrictCashDebtForComplexReportToClientSettings",
         {"C1", "1"},
         {"", "GetRestrictCashDebtForComplexReportFromClientSettings", TextAndInt("C1", 9), 0, nullptr,
          TextAndInt("C1", 1)}},
        {"templates-margin.ini",
         "SetRestrictCashDebtForComplexReportToMarginTemplate",
         {"M1", "0"},
         {"", "GetRestrictCashDebtForComplexReportFromMarginTemplate", TextAndInt("M1", 9), 0, nullptr,
          TextAndInt("M1", 0)}},
        {"templates-margin.ini",
         "SetCalcNegDealToMarginTemplate",
         {"M1", "1"},
         {"", "GetCalcNegDealFromMarginTemplate", TextAndInt("M1", 9), 0, nullptr, TextAndInt("M1", 1)}},
        {"templates-margin.ini",
         "SetRestrictDerivativesToMarginTemplate",
         {"M1", "1"},
         {"", "GetRestrictDerivativesFromMarginTemplate", TextAndInt("M1", 9), 0, nullptr, TextAndInt("M1", 1)}},
        {"templates-margin.ini",
         "SetUseCorrelationBetweenSecuritiesToClientSettings",
         {"C1", "1"},
         {"", "GetUseCorrelationBetweenSecuritiesFromClientSettings", TextAndInt("C1", 9), 0, nullptr,
          TextAndInt("C1", 1)}},
        {"templates-margin.ini",
         "SetRestrictWithdrawalOfCashToMarginTemplate",
         {"M1", "1"},
         {"", "GetRestrictWithdrawalOfCashFromMarginTemplate", TextAndInt("M1", 9), 0, nullptr, TextAndInt("M1", 1)}},
        {"templates-margin.ini",
         "SetUseDiscCoeffForCHRatesToClientSettings",
         {"C1", "0"},
         {"", "GetUseDiscCoeffForCHRatesFromClientSettings", TextAndInt("C1", 9), 0, nullptr, TextAndInt("C1", 0)}},
        {"templates-margin.ini",
         "SetUseDiscCoeffForCHRatesToMarginTemplate",
         {"M1", "1"},
         {"", "GetUseDiscCoeffForCHRatesFromMarginTemplate", TextAndInt("M1", 9), 0, nullptr, TextAndInt("M1", 1)}},
        {"templates-margin.ini",
         "SetInformClientsAboutShortPosToClientSettings",
         {"C1", "5"},
         {"", "GetInformClientsAboutShortPosFromClientSettings", TextAndInt("C1", 9), 0, nullptr, TextAndInt("C1", 5)}},
    };
    return cases;
}

// The commands that the cases of this file run, for the check that every
// row has its case.
std::set<std::string> FamilyRowCases()
{
    std::set<std::string> names;
    for (const auto* family : AllFamilies())
        for (const RowCase& c : *family)
            names.insert(c.command);
    for (const PreparedCase& c : PreparedCases())
        names.insert(c.row.command);
    for (const char* name : {"AddUserSettings",
                             "RemoveUserSettings",
                             "RemoveAllRestSecuritiesFromUserSettings",
                             "SetBaseDiscCoeffToGlobal",
                             "GetBaseDiscCoeffFromGlobal",
                             "GetListOfUserSettings",
                             "RenameClientTemplate",
                             "RenameRestrictionTemplate",
                             "RemoveLimitAllowedSecurityByClassesFromMarginTemplate",
                             "RemoveLimitAllowedSecurityByClassesFromClientSettings",
                             "RemoveLimitAllowedSecurityByInstrumentsFromMarginTemplate",
                             "RemoveLimitAllowedSecurityByInstrumentsFromClientSettings",
                             "RemoveAssetSecuritiesByClassesFromMarginTemplate",
                             "RemoveAssetSecuritiesByClassesFromClientSettings",
                             "RemoveAssetSecuritiesByInstrumentsFromMarginTemplate",
                             "RemoveAssetSecuritiesByInstrumentsFromClientSettings",
                             "RemoveRestShortSecuritiesByClassesFromMarginTemplate",
                             "RemoveRestShortSecuritiesByClassesFromClientSettings",
                             "RemoveRestShortSecuritiesByInstrumentsFromMarginTemplate",
                             "RemoveRestShortSecuritiesByInstrumentsFromClientSettings"})
        names.insert(name);
    return names;
}

TEST_F(Families, TemplatesAndClientMembership)
{
    RunCases(TemplatesAndClientMembershipCases());
}

TEST_F(Families, FuturesClientCodeChanges)
{
    RunCases(FuturesClientCodeChangesCases());
}

TEST_F(Families, InstrumentsWithoutCurrencyRisk)
{
    RunCases(InstrumentsWithoutCurrencyRiskCases());
}

TEST_F(Families, RestOrderVolumeByTurnover)
{
    RunCases(RestOrderVolumeByTurnoverCases());
}

TEST_F(Families, MarginFlags)
{
    RunCases(MarginFlagsCases());
}

TEST_F(Families, LimitKindsAndLeverages)
{
    RunCases(LimitKindsAndLeveragesCases());
}

TEST_F(Families, SecurityListRemovals)
{
    RunCases(SecurityListRemovalsCases());
}

TEST_F(Families, SecurityAllowedAndRestrictedLists)
{
    RunCases(SecurityAllowedAndRestrictedListsCases());
}

TEST_F(Families, RepoRestrictionsBySideAndTerm)
{
    RunCases(RepoRestrictionsBySideAndTermCases());
}

TEST_F(Families, CounterpartyRemovalsAndRepoBrokerRate)
{
    RunCases(CounterpartyRemovalsAndRepoBrokerRateCases());
}

TEST_F(Families, CommissionScalesAndTariffPlans)
{
    RunCases(CommissionScalesAndTariffPlansCases());
}

TEST_F(Families, ScaleRatesAndFuturesCommission)
{
    RunCases(ScaleRatesAndFuturesCommissionCases());
}

TEST_F(Families, SecurityWeightsAndMarginSchemes)
{
    RunCases(SecurityWeightsAndMarginSchemesCases());
}

TEST_F(Families, MinimumOrderAndSettleDateRemovals)
{
    RunCases(MinimumOrderAndSettleDateRemovalsCases());
}

TEST_F(Families, TradeAccountsAndSubClients)
{
    RunCases(TradeAccountsAndSubClientsCases());
}

TEST_F(Families, GenericTextIntAndFlagSetters)
{
    RunCases(GenericTextIntAndFlagSettersCases());
}

TEST_F(Families, GenericNumberAndListSetters)
{
    RunCases(GenericNumberAndListSettersCases());
}

TEST_F(Families, GenericGetters)
{
    RunCases(GenericGettersCases());
}

TEST_F(Families, GoldenLinesOfTheGenericAndListRows)
{
    const struct
    {
        const char* fixture;
        const char* command;
        std::vector<unsigned char> request;
        const char* line;
    } cases[] = {
        {"templates-base.ini", "AddUserSettings",
         Req<TDL_StringAndInt>(
             [](TDL_StringAndInt& r)
             {
                 r.firmCode = "F1";
                 r.intParam1 = 5;
             }),
         "AddUserSettings, main, , 5, , "},
        {"templates-margin.ini", "SetBaseDiscCoeffToGlobal",
         Req<TDL_StringAndThreeDouble>(
             [](TDL_StringAndThreeDouble& r)
             {
                 r.firmCode = "F1";
                 r.doubleParam1 = 1;
                 r.doubleParam2 = 2;
                 r.doubleParam3 = 3;
             }),
         "SetBaseDiscCoeffToGlobal,main,,,\"1.000000\"\"2.000000\"\"3.000000\""},
        {"templates-limitkinds.ini", "SetGlobalLimitKinds",
         Req<TDL_SetGlobalLimitKinds>(
             [](TDL_SetGlobalLimitKinds& r)
             {
                 r.firmCode = "F1";
                 r.lsLimitKinds = {0, 1, 2};
             }),
         "SetGlobalLimitKinds,\"main\",,1,(\"0\",\"1\",\"2\"),"},
        {"commissions-scales.ini", "SetCommissionScaleRatesToGlobal",
         Req<TDL_SetCommissionScaleRatesToGlobal>(
             [](TDL_SetCommissionScaleRatesToGlobal& r)
             {
                 r.firmCode = "F1";
                 r.scaleRate = {Step(0, 0.1), Step(1000000, 0.05)};
             }),
         "SetCommissionScaleRatesToGlobal,\"main\",,(\"F1\",\"0.100000\",\"0.000000\",\"0.050000\",\"1000000.000000\",)"
         ","},
        {"commissions-scales.ini", "SetCommissionScaleRatesToClientSettings",
         Req<TDL_SetCommissionScaleRatesToSection>(
             [](TDL_SetCommissionScaleRatesToSection& r)
             {
                 r.firmCode = "F1";
                 r.templateName = "C1";
                 r.lsSacleRate = {Step(0, 0.1), Step(1000000, 0.05)};
             }),
         "SetCommissionScaleRatesToClientSettings,\"main\",(\"F1\",\"C1\",\"0.000000\",\"0.100000\",\"1000000.000000\","
         "\"0.050000\",),,"},
        {"clients-subbrokers.ini", "SetSubBrokerSettingsToGlobal",
         Req<TDL_SetSubBrokerSettingsToGlobal>(
             [](TDL_SetSubBrokerSettingsToGlobal& r)
             {
                 r.firmCode = "F1";
                 r.subBroker = "SB1";
                 r.flagNotAffectedOnGlobalLimit = 2;
                 r.flagAffectedOnGlobalLimit = 0;
                 r.globalLimit = "G1";
             }),
         "SetSubBrokerSettingsToGlobal,\"main\",\"SB1\",1,(\"1\",\"0\",\"G1\"),"},
        {"restrictions-counterparty.ini", "RemoveRestrictREPOWithCPBasedOnTermFromGlobal",
         Req<TDL_RemoveRestrictREPOWithCPBasedOnTermFromGlobal>(
             [](TDL_RemoveRestrictREPOWithCPBasedOnTermFromGlobal& r)
             {
                 r.firmCode = "F1";
                 r.settingsScopes = 1;
             }),
         "RemoveRestrictREPOWithCPBasedOnTermFromGlobal,\"additional\",(\"F1\",),,"},
        {"commissions-rates.ini", "SetFuturesCommissionToGlobal",
         Req<TDL_SetFuturesCommissionToGlobal>([](TDL_SetFuturesCommissionToGlobal& r) { r.firmCode = "F1"; }),
         "SetFuturesCommissionToGlobal,\"main\",(\"F1\",),,"},
        {"templates-base.ini", "RenameClientTemplate",
         Req<TDL_ThreeStrings>(
             [](TDL_ThreeStrings& r)
             {
                 r.firmCode = "F1";
                 r.strParam1 = "A";
                 r.strParam2 = "NEW";
             }),
         "RenameClientTemplate, A, , NEW"},
        {"templates-base.ini", "RenameRestrictionTemplate",
         Req<TDL_ThreeStrings>(
             [](TDL_ThreeStrings& r)
             {
                 r.firmCode = "F1";
                 r.strParam1 = "R";
                 r.strParam2 = "R2";
             }),
         "RenameRestrictionTemplate, R, , R2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.command);
        Load(c.fixture);
        auto payload = c.request;
        EXPECT_EQ(Run(c.command, payload), 0);
        EXPECT_EQ(Lines(), std::string(c.line) + "\r\n");
    }
}

// A side of value 0 stays in the line as its byte.
TEST_F(Families, AZeroSideStaysInTheLine)
{
    Load("restrictions-sets.ini");
    auto payload = Req<TDL_AddItemToGlobalSecurityRestricted>(
        [](TDL_AddItemToGlobalSecurityRestricted& r)
        {
            r.firmCode = "F1";
            r.secCode = "GAZP";
            r.classCode = "EQBR";
        });
    ASSERT_EQ(Run("AddItemToGlobalSecurityRestricted", payload), 0);
    EXPECT_EQ(Lines(),
              std::string("AddItemToGlobalSecurityRestricted,\"main\",(\"GAZP\",\"") + '\0' + "\"),1,\"EQBR\",\r\n");
}

// The removals of whole security lists, each after its list was given an
// entry: one line shape a place.
TEST_F(Families, SecurityListsAreRemovedWhole)
{
    for (const char* list : {"LimitAllowedSecurity", "AssetSecurities", "RestShortSecurities"})
        for (const char* form : {"Classes", "Instruments"})
            for (const char* place : {"MarginTemplate", "ClientSettings"})
            {
                const std::string name = std::string("Remove") + list + "By" + form + "From" + place;
                SCOPED_TRACE(name);
                const bool template_ = std::string(place) == "MarginTemplate";
                const char* target = template_ ? "M1" : "C1";
                Load("templates-seclists.ini");
                if (std::string(form) == "Classes")
                    Prepare(std::string("SetInstrListForClassTo") + place + list + "ByClasses",
                            {target, "TQBR", "SBER"});
                else
                    Prepare(std::string("SetClassListForInstrTo") + place + list + "ByInstruments",
                            {target, "SBER", "TQBR"});
                TDL_RemoveLimitAllowedSecurityByClassesFromMarginTemplate byTemplate;
                byTemplate.firmCode = "F1";
                byTemplate.templateCode = target;
                TDL_RemoveLimitAllowedSecurityByClassesFromClientSettings byClient;
                byClient.firmCode = "F1";
                byClient.clientCode = target;
                std::vector<unsigned char> payload;
                if (template_)
                    DLRecords::WritePayload(byTemplate, payload);
                else
                    DLRecords::WritePayload(byClient, payload);
                ASSERT_EQ(Run(name, payload), 0);
                EXPECT_EQ(Lines(), name + ", main, " + target + ", , \r\n");
                payload.clear();
                if (template_)
                    DLRecords::WritePayload(byTemplate, payload);
                else
                    DLRecords::WritePayload(byClient, payload);
                EXPECT_EQ(Run(name, payload), 1004) << "the list is empty now";
                EXPECT_EQ(Lines(), "");
            }
}

TEST_F(Families, ListsGoOutAndComeBackWhole)
{
    Load("orders-users.ini");
    auto users = Req<TDL_StringAndArrayOfInt>(
        [](TDL_StringAndArrayOfInt& r)
        {
            r.firmCode = "F1";
            r.lsInt = {7};
        });
    ASSERT_EQ(Run("GetListOfUserSettings", users), 0);
    EXPECT_EQ(users, Req<TDL_StringAndArrayOfInt>(
                         [](TDL_StringAndArrayOfInt& r)
                         {
                             r.firmCode = "F1";
                             r.lsInt = {7, 5, 6};
                         }))
        << "the numbers asked with stay in front";

    Load("commissions-rates.ini");
    auto rates = Req<TDL_GetFuturesCommissionFromGlobal>(
        [](TDL_GetFuturesCommissionFromGlobal& r)
        {
            r.firmCode = "F1";
            r.lsBaseAssetCommission = {AssetRate("X", 9)};
        });
    ASSERT_EQ(Run("GetFuturesCommissionFromGlobal", rates), 0);
    EXPECT_EQ(rates, Req<TDL_GetFuturesCommissionFromGlobal>(
                         [](TDL_GetFuturesCommissionFromGlobal& r)
                         {
                             r.firmCode = "F1";
                             r.lsBaseAssetCommission = {AssetRate("X", 9), AssetRate("BR", 2), AssetRate("Si", 1.5)};
                         }));
}

// A code that a field of the function layer cannot hold whole is refused
// before the call, never cut; an empty scale is refused too. Nothing is
// stored, nothing logged.
TEST_F(Families, ListsTheLibraryCannotTakeAreRefused)
{
    Load("commissions-rates.ini");
    auto rates = Req<TDL_SetFuturesCommissionToGlobal>(
        [](TDL_SetFuturesCommissionToGlobal& r)
        {
            r.firmCode = "F1";
            r.lsBaseAssetCommission = {AssetRate("MX", 1), AssetRate("ABCDEFGHIJKLMN", 2)};
        });
    const auto sent = rates;
    EXPECT_EQ(Run("SetFuturesCommissionToGlobal", rates), 1013);
    EXPECT_EQ(rates, sent);
    auto twelve = Req<TDL_SetFuturesCommissionToGlobal>(
        [](TDL_SetFuturesCommissionToGlobal& r)
        {
            r.firmCode = "F1";
            r.lsBaseAssetCommission = {AssetRate("ABCDEFGHIJKL", 2)};
        });
    EXPECT_EQ(Run("SetFuturesCommissionToGlobal", twelve), 0) << "twelve characters fit";
    EXPECT_EQ(Lines(), "SetFuturesCommissionToGlobal,\"main\",(\"F1\",\"ABCDEFGHIJKL\",\"2.000000\",),,\r\n");
    auto stored =
        Req<TDL_GetFuturesCommissionFromGlobal>([](TDL_GetFuturesCommissionFromGlobal& r) { r.firmCode = "F1"; });
    ASSERT_EQ(Run("GetFuturesCommissionFromGlobal", stored), 0);
    EXPECT_EQ(stored, Req<TDL_GetFuturesCommissionFromGlobal>(
                          [](TDL_GetFuturesCommissionFromGlobal& r)
                          {
                              r.firmCode = "F1";
                              r.lsBaseAssetCommission = {AssetRate("ABCDEFGHIJKL", 2)};
                          }));

    Load("commissions-scales.ini");
    for (const char* command : {"SetCommissionScaleRatesToClientSettings", "SetCommissionScaleRatesToClientTemplate"})
    {
        auto none = Req<TDL_SetCommissionScaleRatesToSection>(
            [](TDL_SetCommissionScaleRatesToSection& r)
            {
                r.firmCode = "F1";
                r.templateName = "C1";
            });
        EXPECT_EQ(Run(command, none), 1003) << command;
    }
    auto none =
        Req<TDL_SetCommissionScaleRatesToGlobal>([](TDL_SetCommissionScaleRatesToGlobal& r) { r.firmCode = "F1"; });
    EXPECT_EQ(Run("SetCommissionScaleRatesToGlobal", none), 1003);
    auto steps =
        Req<TDL_GetCommissionScaleRatesFromGlobal>([](TDL_GetCommissionScaleRatesFromGlobal& r) { r.firmCode = "F1"; });
    ASSERT_EQ(Run("GetCommissionScaleRatesFromGlobal", steps), 0);
    EXPECT_EQ(steps, Req<TDL_GetCommissionScaleRatesFromGlobal>(
                         [](TDL_GetCommissionScaleRatesFromGlobal& r)
                         {
                             r.firmCode = "F1";
                             r.scaleRate = {Step(0, 0.1), Step(1000, 0.05)};
                         }))
        << "the stored scale kept";

    Load("clients.ini");
    auto lags = Req<TDL_SetClientMarginSchemeListToGlobal>(
        [](TDL_SetClientMarginSchemeListToGlobal& r)
        {
            r.firmCode = "F1";
            r.lsClientLags = {Lag("C2", 1), Lag("ABCDEFGHIJKLM", 2)};
        });
    EXPECT_EQ(Run("SetClientMarginSchemeListToGlobal", lags), 1010);
    auto schemes = Req<TDL_GetClientMarginSchemeListFromGlobal>([](TDL_GetClientMarginSchemeListFromGlobal& r)
                                                                { r.firmCode = "F1"; });
    ASSERT_EQ(Run("GetClientMarginSchemeListFromGlobal", schemes), 0);
    EXPECT_EQ(schemes, Req<TDL_GetClientMarginSchemeListFromGlobal>(
                           [](TDL_GetClientMarginSchemeListFromGlobal& r)
                           {
                               r.firmCode = "F1";
                               r.lsClientLags = {Lag("AB*", 4), Lag("C1", 3)};
                           }));
    EXPECT_EQ(Lines(), "");
}

// Base assets go to the library in 13-byte fields: a longer code is
// refused whole, never cut while the line shows it whole. An empty list
// of pairs clears the list; an empty list of leverages goes as no list.
TEST_F(Families, BaseAssetsAndLeveragesTheLibraryCannotTake)
{
    Load("clients-baseassets.ini");
    const auto stored = BaseAssetPairs({Pair("RIH5", "RTSI"), Pair("SiH5", "USD000UTSTOM")});
    for (const TDL_StringsPair& pair : {Pair("ABCDEFGHIJKLMN", "B1"), Pair("A1", "ABCDEFGHIJKLM")})
    {
        auto payload = BaseAssetPairs({Pair("A1", "B1"), pair});
        const auto sent = payload;
        EXPECT_EQ(Run("SetDerivativesBaseAssetsToGlobal", payload), 1013) << pair.str1 << " " << pair.str2;
        EXPECT_EQ(payload, sent);
        auto read = BaseAssetPairs({});
        ASSERT_EQ(Run("GetDerivativesBaseAssetsFromGlobal", read), 0);
        EXPECT_EQ(read, stored) << "nothing stored";
    }
    EXPECT_EQ(Lines(), "");
    auto twelve = BaseAssetPairs({Pair("ABCDEFGHIJKL", "MNOPQRSTUVWX")});
    EXPECT_EQ(Run("SetDerivativesBaseAssetsToGlobal", twelve), 0) << "twelve characters fit";
    auto read = BaseAssetPairs({});
    ASSERT_EQ(Run("GetDerivativesBaseAssetsFromGlobal", read), 0);
    EXPECT_EQ(read, twelve);
    auto none = BaseAssetPairs({});
    EXPECT_EQ(Run("SetDerivativesBaseAssetsToGlobal", none), 0);
    EXPECT_EQ(Lines(), "SetDerivativesBaseAssetsToGlobal,main,,,\"ABCDEFGHIJKL\"\"MNOPQRSTUVWX\"\r\n"
                       "SetDerivativesBaseAssetsToGlobal,main,,,\r\n");
    auto cleared = BaseAssetPairs({});
    EXPECT_EQ(Run("GetDerivativesBaseAssetsFromGlobal", cleared), 1004) << "no pair left";
    EXPECT_EQ(cleared, none);

    Load("templates-base.ini");
    auto empty = Leverages("R", {});
    EXPECT_EQ(Run("SetIncludeClientsWithLeverageToRestrictionTemplate", empty), 1003) << "no list is no value";
    EXPECT_EQ(Lines(), "");
    auto leverages = Leverages("R", {});
    ASSERT_EQ(Run("GetIncludeClientsWithLeverageFromRestrictionTemplate", leverages), 0);
    EXPECT_EQ(leverages, Leverages("R", {})) << "none stored, none in the reply";
}

// The firm of a numbered user setting's instrument travels under
// "strPara1": a request that names it under "strParam1" names no firm.
TEST_F(Families, TheFirmKeyOfTheRowDecides)
{
    Load("orders-users.ini");
    auto misnamed = Req<TDL_ThreeStringsAndInt>(
        [](TDL_ThreeStringsAndInt& r)
        {
            r.strParam1 = "F1";
            r.intParam1 = 5;
            r.strParam2 = "TQBR";
            r.strParam3 = "Y0";
        });
    const auto sent = misnamed;
    EXPECT_EQ(Run("AddInstrumentForClassWithSettleCodeToUserSettingsRestSecurities", misnamed), 11);
    EXPECT_EQ(misnamed, sent);
    EXPECT_EQ(Lines(), "");
}

// The getters that compare the firm answer only the firm the caller holds
// for writing; the others read any library the caller opened.
TEST_F(Families, CheckingGettersAnswerOnlyTheHeldFirm)
{
    Load("templates-limitkinds.ini");
    ASSERT_EQ(Open("F1", 1, kReader), 0);
    auto kinds = Req<TDL_GetGlobalLimitKinds>([](TDL_GetGlobalLimitKinds& r) { r.firmCode = "F1"; });
    const auto asked = kinds;
    EXPECT_EQ(Run("GetGlobalLimitKinds", kinds, kReader), 11);
    EXPECT_EQ(kinds, asked);
    EXPECT_EQ(Run("GetGlobalLimitKinds", kinds), 0) << "the holder";

    Load("commissions-scales.ini");
    for (const char* command : {"GetUseCommissionScaleFromGlobal", "GetCommissionScaleJumpFromGlobal"})
    {
        auto flag =
            Req<TDL_GetUseCommissionScaleFromGlobal>([](TDL_GetUseCommissionScaleFromGlobal& r) { r.firmCode = "F1"; });
        EXPECT_EQ(Run(command, flag, kReader), 11) << command;
    }
    auto steps =
        Req<TDL_GetCommissionScaleRatesFromGlobal>([](TDL_GetCommissionScaleRatesFromGlobal& r) { r.firmCode = "F1"; });
    EXPECT_EQ(Run("GetCommissionScaleRatesFromGlobal", steps, kReader), 11);
    auto jump = Req<TDL_GetCommissionScaleJumpFromSection>(
        [](TDL_GetCommissionScaleJumpFromSection& r)
        {
            r.firmCode = "F1";
            r.templateName = "C1";
        });
    EXPECT_EQ(Run("GetCommissionScaleJumpFromClientSettings", jump, kReader), 0) << "no firm check";
}

// A char that would break the line is refused like a text that would.
TEST_F(Families, ALineBreakInACharIsRefused)
{
    Load("empty.ini");
    const auto set = [](char c)
    {
        return Req<TDL_SetAdditionalSubClientDelimiterToGlobal>(
            [c](TDL_SetAdditionalSubClientDelimiterToGlobal& r)
            {
                r.firmCode = "F1";
                r.newValue = c;
            });
    };
    auto slash = set('/');
    ASSERT_EQ(Run("SetAdditionalSubClientDelimiterToGlobal", slash), 0);
    Lines();
    for (char c : {'\n', '\r'})
    {
        auto payload = set(c);
        EXPECT_EQ(Run("SetAdditionalSubClientDelimiterToGlobal", payload), 1003);
    }
    EXPECT_EQ(Lines(), "");
    auto read = Req<TDL_GetAdditionalSubClientDelimiterFromGlobal>([](TDL_GetAdditionalSubClientDelimiterFromGlobal& r)
                                                                   { r.firmCode = "F1"; });
    ASSERT_EQ(Run("GetAdditionalSubClientDelimiterFromGlobal", read), 0);
    EXPECT_EQ(read, Req<TDL_GetAdditionalSubClientDelimiterFromGlobal>(
                        [](TDL_GetAdditionalSubClientDelimiterFromGlobal& r)
                        {
                            r.firmCode = "F1";
                            r.value = '/';
                        }))
        << "the delimiter kept";
}

TEST_F(Families, RowsOnPreparedLibraries)
{
    for (const PreparedCase& c : PreparedCases())
    {
        SCOPED_TRACE(std::string(c.row.command) + " on " + c.fixture);
        Load(c.fixture);
        if (*c.prepare != '\0')
        {
            Prepare(c.prepare, c.args);
            Lines();
        }
        RunRow(c.row);
    }
}

// A caller who holds no library for writing: the change rule answers 12
// for the commands it knows by name; a renamer reaches its row and meets
// the firm check.
TEST_F(Families, WithoutALibraryHeldForWriting)
{
    Load("templates-base.ini");
    ASSERT_EQ(Open("F1", 1, kReader), 0);
    auto rename = Req<TDL_ThreeStrings>(
        [](TDL_ThreeStrings& r)
        {
            r.firmCode = "F1";
            r.strParam1 = "A";
            r.strParam2 = "NEW";
        });
    const auto sent = rename;
    EXPECT_EQ(Run("RenameClientTemplate", rename, kReader), 11);
    EXPECT_EQ(rename, sent);
    auto add = Req<TDL_AddClientTemplate>(
        [](TDL_AddClientTemplate& r)
        {
            r.firmCode = "F1";
            r.templateCode = "GOLD";
        });
    EXPECT_EQ(Run("AddClientTemplate", add, kReader), 12);
    EXPECT_EQ(Run("AddClientToBaseAssetsTemplate", add, kReader), 12);
    EXPECT_EQ(Lines(), "");
    auto tag = Req<TDL_GetBoardTagFromPortfolioRiskConfigTemplate>(
        [](TDL_GetBoardTagFromPortfolioRiskConfigTemplate& r)
        {
            r.firmCode = "F1";
            r.templateName = "NONE";
        });
    const auto asked = tag;
    EXPECT_EQ(Run("GetBoardTagFromPortfolioRiskConfigTemplate", tag, kReader), 1015) << "read; no such template";
    EXPECT_EQ(tag, asked);
}
