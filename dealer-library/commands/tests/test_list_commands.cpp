// The list commands through the dispatcher on the real function layer: one
// table a family, run step by step on one library, so that a setter's line
// and the getter that reads its list back check each other; then the
// families' own refusals.
#include "CommandFirms.h"
#include "ExecDealerAPI.h"
#include "FirmManager.h"
#include "PayloadDump.h"

#include "ModuleInterface.h"

#include <platform_test/PlatformTest.h>

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <sstream>

// The commands whose cases this file runs, for the check that every row
// has its case.
std::set<std::string> ListRowCases();

namespace
{
using namespace command_tests;

constexpr Seat kSeat{"tessary-lists", 7265, 61, 62};
using ListCommands = SeatedOn<kSeat, CommandFirms>;

// The code lists of this file beside the shared ones: a code list after two
// parameters, for firm F1.
using command_tests::List;
std::vector<unsigned char> List(const char* param1, const char* param2, const Texts& items)
{
    return P(TDL_ThreeStringsAndArray{.firmCode = "F1", .strParam1 = param1, .strParam2 = param2, .lsStrings = items});
}
std::vector<unsigned char> UserList(int number, const char* classCode, const char* settleCode, const Texts& items,
                                    const char* firm = "F1")
{
    return P(TDL_ThreeStringsAndIntAndArrayStrings{
        .strParam1 = firm, .intParam = number, .strParam2 = classCode, .strParam3 = settleCode, .lsStrings = items});
}
TDL_StringToArrayStrings CodeWith(const char* code, const Texts& codes)
{
    return TDL_StringToArrayStrings{.strCode = code, .lsStrings = codes};
}

const char kBase[] = "[General]\n"
                     "[clT1_Client_Template]\nClients=C1\n"
                     "[clM1_Margin_Template]\nClients=C2\n"
                     "[clR1_Restriction_Template]\nClients=C3\n"
                     "[clC1]\nPriceLimit_TQBR=5\n"
                     "[clC1_Margin]\nBaseDiscCoeff=0.5\n"
                     "[u5]\nCOMMISSION=1\n";

// Setters with the getter that reads their list back.
const Family& CodeListFamily()
{
    static const Family family = {
        "code lists",
        kBase,
        {
            {"SetAllowedPartnersToGlobal", List({"P1", "P2", "P3"}), 0, "SetAllowedPartnersToGlobal,main,,3[P1,P2,P3]"},
            {"GetAllowedPartnersFromGlobal", List({"X"}), 0, nullptr, List({"X", "P1", "P2", "P3"})},
            {"SetAllowedPartnersToGlobal", List({}), 1003},
            {"GetAllowedPartnersFromGlobal", List({}), 0, nullptr, List({"P1", "P2", "P3"})},
            {"SetProhibitedPartnersToGlobal", List({"P4"}), 0, "SetProhibitedPartnersToGlobal,main,,1[P4]"},
            {"GetProhibitedPartnersFromGlobal", List({}), 0, nullptr, List({"P4"})},
            {"SetClassesWithoutCalculationAndControlLimitsToGlobal", List({"EQBR", "TQBR"}), 0,
             "SetClassesWithoutCalculationAndControlLimitsToGlobal,main,,2[EQBR,TQBR]"},
            {"GetClassesWithoutCalculationAndControlLimitsFromGlobal", List({}), 0, nullptr, List({"EQBR", "TQBR"})},
            {"SetCheckinglimitsExceptForClientsToGlobal", List({"C1", "C2"}), 0,
             "SetCheckinglimitsExceptForClientsToGlobal,main,,2[C1,C2]"},
            {"GetIgnoreCheckinglimitsExceptForClientsFromGlobal", List({}), 0, nullptr, List({"C1", "C2"})},
            {"SetTransferBoardToGlobal", List({"B1"}), 0, "SetTransferBoardToGlobal,main,,1[B1]"},
            {"GetTransferBoardFromGlobal", List({}), 0, nullptr, List({"B1"})},
            {"SetClientCvalListToGlobal", List({"A", "B"}), 0, "SetClientCvalListToGlobal([A,B]),"},
            {"GetClientCvalListFromGlobal", List({}), 0, nullptr, List({"A", "B"})},
            {"SetComplexInstrumentsTypeWithoutRestrictionsToGlobal", List({"1", "2"}), 0,
             "SetComplexInstrumentsTypeWithoutRestrictionsToGlobal([1,2]),"},
            {"GetComplexInstrumentsTypeWithoutRestrictionsFromGlobal", List({}), 0, nullptr, List({"1", "2"})},
            {"SetAllowedISINPrefixToGlobal", List({"RU"}), 0, "SetAllowedISINPrefixToGlobal([RU]),"},
            {"GetAllowedISINPrefixFromGlobal", List({}), 0, nullptr, List({"RU"})},
            {"SetClientCvalListToGlobal", List({}), 1003},

            {"SetAllowedPartnersToClientTemplate", List("T1", {"P1"}), 0,
             "SetAllowedPartnersToClientTemplate(\"T1\",[P1]),"},
            {"GetAllowedPartnersFromClientTemplate", List("T1", {}), 0, nullptr, List("T1", {"P1"})},
            {"GetAllowedPartnersFromClientTemplate", List("NONE", {}), 1015},
            {"SetProhibitedPartnersToClientTemplate", List("T1", {"P2"}), 0,
             "SetProhibitedPartnersToClientTemplate(\"T1\",[P2]),"},
            {"GetProhibitedPartnersFromClientTemplate", List("T1", {}), 0, nullptr, List("T1", {"P2"})},
            {"SetAllowedPartnersToClientSettings", List("C1", {"P3"}), 0,
             "SetAllowedPartnersToClientSettings(\"C1\",[P3]),"},
            {"GetAllowedPartnersFromClientSettings", List("C1", {}), 0, nullptr, List("C1", {"P3"})},
            {"GetAllowedPartnersFromClientSettings", List("C9", {}), 1020},
            {"SetProhibitedPartnersToClientSettings", List("C1", {"P4"}), 0,
             "SetProhibitedPartnersToClientSettings(\"C1\",[P4]),"},
            {"GetProhibitedPartnersFromClientSettings", List("C1", {}), 0, nullptr, List("C1", {"P4"})},
            {"SetClassesWithoutCalculationAndControlLimitsToClientSettings", List("C1", {"TQBR"}), 0,
             "SetClassesWithoutCalculationAndControlLimitsToClientSettings(\"C1\",[TQBR]),"},
            {"GetClassesWithoutCalculationAndControlLimitsFromClientSettings", List("C1", {}), 0, nullptr,
             List("C1", {"TQBR"})},
            {"SetClassesWithoutCalculationAndControlLimitsToClientTemplate", List("T1", {"EQBR"}), 0,
             "SetClassesWithoutCalculationAndControlLimitsToClientTemplate(\"T1\",[EQBR]),"},
            {"GetClassesWithoutCalculationAndControlLimitsFromClientTemplate", List("T1", {}), 0, nullptr,
             List("T1", {"EQBR"})},
            {"SetTransferBoardToClientTemplate", List("T1", {"B2"}), 0,
             "SetTransferBoardToClientTemplate(\"T1\",[B2]),"},
            {"GetTransferBoardFromClientTemplate", List("T1", {}), 0, nullptr, List("T1", {"B2"})},
            {"SetTransferBoardToClientSettings", List("C1", {"B3"}), 0,
             "SetTransferBoardToClientSettings(\"C1\",[B3]),"},
            {"GetTransferBoardFromClientSettings", List("C1", {}), 0, nullptr, List("C1", {"B3"})},
            {"SetAccessToComplexInstrumentsToRestrictionTemplate", List("R1", {"1"}), 0,
             "SetAccessToComplexInstrumentsToRestrictionTemplate(\"R1\",[1]),"},
            {"GetAccessToComplexInstrumentsFromRestrictionTemplate", List("R1", {}), 0, nullptr, List("R1", {"1"})},
            {"SetInstrumentListForClassToRestrictOpenSecurityGlobal", List("TQBR", {"GAZP", "SBER"}), 0,
             "SetInstrumentListForClassToRestrictOpenSecurityGlobal(\"TQBR\",[GAZP,SBER]),"},
            {"GetInstrumentListForClassFromRestrictOpenSecurityGlobal", List("TQBR", {}), 0, nullptr,
             List("TQBR", {"GAZP", "SBER"})},
            {"GetClassListFromRestrictOpenSecurityGlobal", List({}), 0, nullptr, List({"TQBR"})},
            {"SetAllowedPartnersToClientTemplate", List("T1", {}), 1003},

            {"SetInstrumentListForClassToRestrictOpenSecurityClientTemplate", List("T1", "C1", {"S1", "S2"}), 0,
             "SetInstrumentListForClassToRestrictOpenSecurityClientTemplate, T1, 1, C1, [S1,S2]"},
            {"GetInstrumentListForClassFromRestrictOpenSecurityClientTemplate", List("T1", "C1", {}), 0, nullptr,
             List("T1", "C1", {"S1", "S2"})},
            {"GetClassListFromRestrictOpenSecurityClientTemplate", List("T1", {}), 0, nullptr, List("T1", {"C1"})},
            {"SetInstrumentListForClassToRestrictOpenSecurityClientSettings", List("C1", "TQBR", {"S3"}), 0,
             "SetInstrumentListForClassToRestrictOpenSecurityClientSettings, C1, 1, TQBR, [S3]"},
            {"GetInstrumentListForClassFromRestrictOpenSecurityClientSettings", List("C1", "TQBR", {}), 0, nullptr,
             List("C1", "TQBR", {"S3"})},
            {"GetClassListFromRestrictOpenSecurityClientSettings", List("C1", {}), 0, nullptr, List("C1", {"TQBR"})},
            {"SetClassListForCurrencyToClientTemplateCommissionWriteOffCurrency", List("T1", "USD", {"TQBR"}), 0,
             "SetClassListForCurrencyToClientTemplateCommissionWriteOffCurrency, T1, 1, USD, [TQBR]"},
            {"GetClassListForCurrencyFromClientTemplateCommissionWriteOffCurrency", List("T1", "USD", {}), 0, nullptr,
             List("T1", "USD", {"TQBR"})},

            {"SetInstrListForClassWithSettleCodeToUserSettingsRestSecurities", UserList(5, "TQBR", "T0", {"S1", "S2"}),
             0, "SetInstrListForClassWithSettleCodeToUserSettingsRestSecurities, main, 5, 2, S1, S2, "},
            {"GetInstrListForClassWithSettleCodeFromUserSettingsRestSecurities", UserList(5, "TQBR", "T0", {}), 0,
             nullptr, UserList(5, "TQBR", "T0", {"S1", "S2"})},
            {"GetClassWithSettleCodeListFromUserSettingsRestSecurities",
             P(TDL_StringWithIntAndArrayOfStringToArrayString{.firmCode = "F1", .intParam1 = 5}), 0, nullptr,
             P(TDL_StringWithIntAndArrayOfStringToArrayString{
                 .firmCode = "F1", .intParam1 = 5, .stringToArrayStrings = {CodeWith("TQBR", {"T0"})}})},
            {"GetClassWithSettleCodeListFromUserSettingsRestSecurities",
             P(TDL_StringWithIntAndArrayOfStringToArrayString{.firmCode = "F1", .intParam1 = 9}), 1026},
            {"SetInstrListForClassWithSettleCodeToUserSettingsRestSecurities", UserList(5, "EQBR", "T1", {}), 0,
             "SetInstrListForClassWithSettleCodeToUserSettingsRestSecurities, main, 5, 0, "},
            {"SetInstrListForClassWithSettleCodeToUserSettingsRestSecurities", UserList(5, "TQBR", "T0", {"S1"}, "F2"),
             11},
            {"GetListOfClientSettings", List({}), 0, nullptr, List({"C1"})},
        }};
    return family;
}

// Client lists of templates, sub-clients and the lists of codes of a kind.
const Family& TemplateClientListFamily()
{
    static const Family family = {
        "template client lists",
        kBase,
        {
            {"SetClientsListOfClientTemplate",
             P(TDL_SetClientsListOfClientTemplate{
                 .firmCode = "F1", .templateCode = "T1", .lsClientCodes = {"C1", "C2"}}),
             0, "SetClientsListOfClientTemplate,\"main\",\"T1\",2,(\"C1\",\"C2\"),"},
            {"GetClientsListOfClientTemplate",
             P(TDL_GetClientsListOfClientTemplate{.firmCode = "F1", .templateCode = "T1", .lsClientCodes = {"X"}}), 0,
             nullptr,
             P(TDL_GetClientsListOfClientTemplate{
                 .firmCode = "F1", .templateCode = "T1", .lsClientCodes = {"X", "C1", "C2"}})},
            {"SetClientsListOfClientTemplate",
             P(TDL_SetClientsListOfClientTemplate{
                 .firmCode = "F1", .templateCode = "T1", .lsClientCodes = {"C1", "CLIENT0000013"}}),
             1010},
            {"SetClientsListOfClientTemplate",
             P(TDL_SetClientsListOfClientTemplate{.firmCode = "F1", .templateCode = "NONE", .lsClientCodes = {"C1"}}),
             1015},
            {"SetClientsListOfMarginTemplate",
             P(TDL_SetClientsListOfMarginTemplate{.firmCode = "F1", .templateCode = "M1", .lsClientCodes = {"C5"}}), 0,
             "SetClientsListOfMarginTemplate,\"main\",\"M1\",1,(\"C5\"),"},
            {"GetClientsListOfMarginTemplate",
             P(TDL_GetClientsListOfMarginTemplate{.firmCode = "F1", .templateCode = "M1"}), 0, nullptr,
             P(TDL_GetClientsListOfMarginTemplate{.firmCode = "F1", .templateCode = "M1", .lsClientCodes = {"C5"}})},
            {"SetClientsListOfRestrictionTemplate",
             P(TDL_SetClientsListOfRestrictionTemplate{.firmCode = "F1", .templateCode = "R1"}), 0,
             "SetClientsListOfRestrictionTemplate,\"main\",\"R1\",0,(),"},
            {"GetClientsListOfRestrictionTemplate",
             P(TDL_GetClientsListOfRestrictionTemplate{.firmCode = "F1", .templateCode = "R1"}), 0, nullptr,
             P(TDL_GetClientsListOfRestrictionTemplate{.firmCode = "F1", .templateCode = "R1"})},
            {"SetSubClientListToGlobal",
             P(TDL_SetSubClientListToGlobal{.firmCode = "F1", .subBroker = "SB", .subClients = {"S1", "S2"}}), 0,
             "SetSubClientListToGlobal,\"main\",\"SB\",2,(\"S1\",\"S2\"),"},
            {"GetSubClientListFromGlobal", P(TDL_GetSubClientListFromGlobal{.firmCode = "F1", .subBroker = "SB"}), 0,
             nullptr,
             P(TDL_GetSubClientListFromGlobal{.firmCode = "F1", .subBroker = "SB", .subClientList = {"S1", "S2"}})},
            {"GetSubBrokerListFromGlobal", P(TDL_GetSubBrokerListFromGlobal{.firmCode = "F1"}), 0, nullptr,
             P(TDL_GetSubBrokerListFromGlobal{.firmCode = "F1", .subBrokers = {"SB"}})},
            {"GetListOfClientTemplates", P(TDL_GetListOfClientTemplates{.firmCode = "F1"}), 0, nullptr,
             P(TDL_GetListOfClientTemplates{.firmCode = "F1", .lsClientTemplateCodes = {"T1"}})},
            {"GetListOfMarginTemplates", P(TDL_GetListOfMarginTemplates{.firmCode = "F1"}), 0, nullptr,
             P(TDL_GetListOfMarginTemplates{.firmCode = "F1", .lsMarginTemplateCodes = {"M1"}})},
            {"GetListOfRestrictionTemplates", P(TDL_GetListOfRestrictionTemplates{.firmCode = "F1"}), 0, nullptr,
             P(TDL_GetListOfRestrictionTemplates{.firmCode = "F1", .lsTemplateCodes = {"R1"}})},
            {"GetListOfMarginTemplates", P(TDL_GetListOfMarginTemplates{.firmCode = "F9"}), 1002},
            {"GetListOfFirmsGlobalChangeFutClientCodes",
             P(TDL_GetListOfFirmsGlobalChangeFutClientCodes{.firmCode = "F1"}), 0, nullptr,
             P(TDL_GetListOfFirmsGlobalChangeFutClientCodes{.firmCode = "F1"})},
            {"GetChangeFutClientCodesByFirmFromGlobalEx",
             P(TDL_GetChangeFutClientCodesByFirmFromGlobalEx{.firmCode = "F1", .firmCodeOnDerivMarket = "D1"}), 1004},
            {"GetTPList", P(TDL_GetTPList{.firmCode = "F2"}), 11},
            {"GetTPList", P(TDL_GetTPList{.firmCode = "F1"}), 1004},
        }};
    return family;
}

// Keyed lists of currencies and tags; the security views are read back
// after the whole-view setters wrote them.
const Family& KeyedListFamily()
{
    static const Family family = {
        "keyed lists",
        kBase,
        {
            {"SetCurrencyCommissionCalculationToGlobal", KeyedLists({Keyed("USD", {"TQBR", "EQBR"}), Keyed("EUR", {})}),
             0, "SetCurrencyCommissionCalculationToGlobal,main,2,\"USD\"\"TQBR\"\"EQBR\"\"EUR\"),"},
            {"GetCurrencyCommissionCalculationFromGlobal", KeyedLists({Keyed("X", {"Y"})}), 0, nullptr,
             KeyedLists({Keyed("X", {"Y"}), Keyed("EUR", {}), Keyed("USD", {"EQBR", "TQBR"})})},
            {"SetAddMultiCurrencyToGlobal", KeyedLists({Keyed("T1", {"EUR", "USD"})}), 0,
             "SetAddMultiCurrencyToGlobal,main,,1,\"T1=\"\"EUR\"\"USD\"),"},
            {"GetAddMultiCurrencyFromGlobal", KeyedLists({}), 0, nullptr, KeyedLists({Keyed("T1", {"EUR", "USD"})})},
            {"SetAddMultiCurrencyToGlobal", KeyedLists({Keyed("TAG55", {"USD"})}), 1022},
            {"SetAddMultiCurrencyToGlobal", KeyedLists({Keyed("T1", {std::string(256, 'U')})}), 1003},
            {"SetAddMultiCurrencyToClientSettings", KeyedLists("C1", {Keyed("T2", {"EUR"})}), 0,
             "SetAddMultiCurrencyToClientSettings(\"C1\"\"T2\"\"EUR\"),"},
            {"GetAddMultiCurrencyFromClientSettings", KeyedLists("C1", {}), 0, nullptr,
             KeyedLists("C1", {Keyed("T2", {"EUR"})})},
            {"SetAddMultiCurrencyToClientTemplate", KeyedLists("T1", {Keyed("T3", {"CNY"})}), 0,
             "SetAddMultiCurrencyToClientTemplate(\"T1\"\"T3\"\"CNY\"),"},
            {"GetAddMultiCurrencyFromClientTemplate", KeyedLists("T1", {}), 0, nullptr,
             KeyedLists("T1", {Keyed("T3", {"CNY"})})},
            {"SetAddMultiCurrencyToClientTemplate", KeyedLists("", {Keyed("T3", {"CNY"})}), 1003},
            {"GetCommitmentTagsFromGlobal", KeyedLists({}), 1004},
        }};
    return family;
}

// The steps of one list family in one place: an entry by class and an entry
// by instrument, each read back by the code-list getters, then both whole
// views, each read back whole. The function layer keeps codes sorted.
template <class ByClass, class ByInstrument, class ClassView, class InstrumentView>
void AddViewSteps(std::vector<Step>& steps, const std::string& family, const std::string& place, const char* owner)
{
    const std::string ownerText = owner == nullptr ? std::string() : owner;
    const bool global = owner == nullptr;
    auto names = [&](const char* head, const char* view) { return head + place + family + view; };
    static std::deque<std::string> keep;
    auto name = [&](const std::string& text) -> const char*
    {
        keep.push_back(text);
        return keep.back().c_str();
    };
    auto codes = [&](const char* code, const Texts& items)
    {
        if (global)
            return List(code, items);
        return List(owner, code, items);
    };
    auto codeList = [&](const Texts& items) { return global ? List(items) : List(owner, items); };
    auto view = [&](const std::vector<TDL_StringListToString>& entries)
    { return global ? KeyedLists(entries) : KeyedLists(owner, entries); };

    const std::string byClass = names("SetInstrListForClassTo", "ByClasses");
    steps.push_back({name(byClass),
                     Req<ByClass>(
                         [&](auto& r)
                         {
                             r.firmCode = "F1";
                             SetOwner(r, ownerText);
                             r.classCode = "TQBR";
                             r.lsInstruments = {"SBER", "GAZP"};
                         }),
                     0, name(byClass + ", main, " + ownerText + ", 1, TQBR=SBER, GAZP")});
    steps.push_back({name(names("GetInstrListForClassFrom", "ByClasses")), codes("TQBR", {}), 0, nullptr,
                     codes("TQBR", {"GAZP", "SBER"})});
    steps.push_back({name(names("GetClassListFrom", "ByClasses")), codeList({}), 0, nullptr, codeList({"TQBR"})});

    const std::string byInstrument = names("SetClassListForInstrTo", "ByInstruments");
    steps.push_back({name(byInstrument),
                     Req<ByInstrument>(
                         [&](auto& r)
                         {
                             r.firmCode = "F1";
                             SetOwner(r, ownerText);
                             r.secCode = "SBER";
                             r.lsClasses = {"TQBR", "SMAL"};
                         }),
                     0, name(byInstrument + ", main, " + ownerText + ", 1, SBER=TQBR, SMAL")});
    steps.push_back({name(names("GetClassListForInstrFrom", "ByInstruments")), codes("SBER", {}), 0, nullptr,
                     codes("SBER", {"SMAL", "TQBR"})});
    steps.push_back(
        {name(names("GetInstrListFrom", "ByInstruments")), codeList({"X"}), 0, nullptr, codeList({"X", "SBER"})});

    const std::string classView = "Set" + family + "ByClassesTo" + place;
    steps.push_back({name(classView),
                     Req<ClassView>(
                         [&](auto& r)
                         {
                             r.firmCode = "F1";
                             SetOwner(r, ownerText);
                             r.lsSettings = {CodeWith("CLS1", {"SEC2", "SEC1"}), CodeWith("CLS2", {})};
                         }),
                     0, name(classView + ", main, " + ownerText + ", 2, CLS1=SEC2, SEC1, CLS2=")});
    steps.push_back({name("Get" + family + "ByClassesFrom" + place), view({}), 0, nullptr,
                     view({Keyed("CLS1", {"SEC1", "SEC2"}), Keyed("CLS2", {})})});
    const std::string instrumentView = "Set" + family + "ByInstrumentsTo" + place;
    steps.push_back({name(instrumentView),
                     Req<InstrumentView>(
                         [&](auto& r)
                         {
                             r.firmCode = "F1";
                             SetOwner(r, ownerText);
                             r.lsSettings = {CodeWith("SEC1", {"CLS1"})};
                         }),
                     0, name(instrumentView + ", main, " + ownerText + ", 1, SEC1=CLS1")});
    steps.push_back(
        {name("Get" + family + "ByInstrumentsFrom" + place), view({}), 0, nullptr, view({Keyed("SEC1", {"CLS1"})})});
    // A code its record field cannot hold whole never reaches the library.
    steps.push_back({name(classView),
                     Req<ClassView>(
                         [&](auto& r)
                         {
                             r.firmCode = "F1";
                             SetOwner(r, ownerText);
                             r.lsSettings = {CodeWith("CLS1", {"SEC1"}), CodeWith("CLASS00000013", {})};
                         }),
                     1009});
    steps.push_back({name(instrumentView),
                     Req<InstrumentView>(
                         [&](auto& r)
                         {
                             r.firmCode = "F1";
                             SetOwner(r, ownerText);
                             r.lsSettings = {CodeWith("SECURITY00013", {"CLS1"})};
                         }),
                     1013});
    steps.push_back(
        {name("Get" + family + "ByInstrumentsFrom" + place), view({}), 0, nullptr, view({Keyed("SEC1", {"CLS1"})})});
}

const Family& SecurityViewFamily()
{
    static const Family family = []
    {
        Family f{"security views", kBase, {}};
#define VIEW_STEPS(Fam, Place, owner)                                                                                  \
    AddViewSteps<TDL_SetInstrListForClassTo##Place##Fam##ByClasses,                                                    \
                 TDL_SetClassListForInstrTo##Place##Fam##ByInstruments, TDL_Set##Fam##ByClassesTo##Place,              \
                 TDL_Set##Fam##ByInstrumentsTo##Place>(f.steps, #Fam, #Place, owner);
#define VIEW_PLACES(Fam)                                                                                               \
    VIEW_STEPS(Fam, Global, nullptr)                                                                                   \
    VIEW_STEPS(Fam, MarginTemplate, "M1")                                                                              \
    VIEW_STEPS(Fam, ClientSettings, "C1")
        VIEW_PLACES(LimitAllowedSecurity)
        VIEW_PLACES(AssetSecurities)
        VIEW_PLACES(RestShortSecurities)
#undef VIEW_PLACES
#undef VIEW_STEPS
        return f;
    }();
    return family;
}

// Prohibited trade accounts and orders, and instruments of trade accounts.
const Family& TradeAccountFamily()
{
    static const Family family = []
    {
        Family f{"trade accounts", kBase, {}};
        f.steps = {
            {"SetGlobalProhibedTrdAcc", P(TDL_SetGlobalProhibedTrdAcc{.firmCode = "F1", .tradeAccounts = {"A2", "A1"}}),
             0, "SetGlobalProhibedTrdAcc,\"main\",,2,(\"A2\",\"A1\"),"},
            {"GetGlobalProhibedTrdAcc", P(TDL_GetGlobalProhibedTrdAcc{.firmCode = "F1"}), 0, nullptr,
             P(TDL_GetGlobalProhibedTrdAcc{.firmCode = "F1", .tradeAccounts = {"A1", "A2"}})},
            {"SetGlobalProhibedTrdAcc",
             P(TDL_SetGlobalProhibedTrdAcc{.firmCode = "F1", .tradeAccounts = {"A3", "ACCOUNT000013"}}), 1014},
            {"SetGlobalProhibitOrders", P(TDL_SetGlobalProhibitOrders{.firmCode = "F1", .clientCodes = {"C1"}}), 0,
             "SetGlobalProhibitOrders,\"main\",,1,(\"C1\"),"},
            {"GetGlobalProhibitOrders", P(TDL_GetGlobalProhibitOrders{.firmCode = "F1"}), 0, nullptr,
             P(TDL_GetGlobalProhibitOrders{.firmCode = "F1", .clientCodes = {"C1"}})},
            {"SetGlobalProhibitOrders",
             P(TDL_SetGlobalProhibitOrders{.firmCode = "F1", .clientCodes = {"CLIENT0000013"}}), 1010},
            {"SetGlobalProhibedTrdAcc", P(TDL_SetGlobalProhibedTrdAcc{.firmCode = "F1"}), 0,
             "SetGlobalProhibedTrdAcc,\"main\",,0,(),"},
        };
        for (const std::string kind : {"Prohibited", "Allowed"})
        {
            static std::deque<std::string> keep;
            auto name = [&](const std::string& text) { return keep.emplace_back(text).c_str(); };
            const std::string setter = "SetInstrListForTradeAccToSec" + kind + "TrdAccsGlobal";
            f.steps.push_back({name(setter),
                               P(TDL_SetInstrListForTradeAccToSecProhibitedTrdAccsGlobal{
                                   .firmCode = "F1", .tradeAccount = "ACC1", .lsInstruments = {"GAZP", "SBER"}}),
                               0, name(setter + ",\"main\",\"ACC1\",2,(\"GAZP\",\"SBER\"),")});
            f.steps.push_back(
                {name(setter),
                 P(TDL_SetInstrListForTradeAccToSecProhibitedTrdAccsGlobal{
                     .firmCode = "F1", .settingsScope = 1, .tradeAccount = "ACC1", .lsInstruments = {"SBER"}}),
                 1019});
            f.steps.push_back({name("GetListOfInstrumentsForTrdAccFromSec" + kind + "TrdAccsGlobal"),
                               P(TDL_GetListOfInstrumentsForTrdAccFromSecAllowedTrdAccsGlobal{.firmCode = "F1",
                                                                                              .tradeAccount = "ACC1"}),
                               0, nullptr,
                               P(TDL_GetListOfInstrumentsForTrdAccFromSecAllowedTrdAccsGlobal{
                                   .firmCode = "F1", .tradeAccount = "ACC1", .lsInstruments = {"GAZP", "SBER"}})});
            f.steps.push_back({name("GetListOfInstrumentsForTrdAccFromSec" + kind + "TrdAccsGlobal"),
                               P(TDL_GetListOfInstrumentsForTrdAccFromSecAllowedTrdAccsGlobal{.firmCode = "F1",
                                                                                              .tradeAccount = "ACC9"}),
                               1004});
            f.steps.push_back(
                {name("GetListOfTradeAccsForInstrFromSec" + kind + "TrdAccsGlobal"),
                 P(TDL_GetListOfTradeAccsForInstrFromSecAllowedTrdAccsGlobal{.firmCode = "F1", .instrument = "GAZP"}),
                 0, nullptr,
                 P(TDL_GetListOfTradeAccsForInstrFromSecAllowedTrdAccsGlobal{
                     .firmCode = "F1", .instrument = "GAZP", .lsTradeAccounts = {"ACC1"}})});
            f.steps.push_back(
                {name("GetListOfTradeAccsFromSec" + kind + "TrdAccsGlobal"),
                 P(TDL_GetListOfTradeAccsFromSecAllowedTrdAccsGlobal{.firmCode = "F1"}), 0, nullptr,
                 P(TDL_GetListOfTradeAccsFromSecAllowedTrdAccsGlobal{.firmCode = "F1", .lsTradeAccounts = {"ACC1"}})});
            f.steps.push_back({name("GetListOfInstrumentsFromSec" + kind + "TrdAccsGlobal"),
                               P(TDL_GetListOfInstrumentsFromSecAllowedTrdAccsGlobal{.firmCode = "F1"}), 0, nullptr,
                               P(TDL_GetListOfInstrumentsFromSecAllowedTrdAccsGlobal{
                                   .firmCode = "F1", .lsInstruments = {"GAZP", "SBER"}})});
        }
        return f;
    }();
    return family;
}

TDL_IntToArrayString Kind(int kind, const Texts& codes)
{
    return TDL_IntToArrayString{.intParam = kind, .lsStrings = codes};
}
TDL_PairOfStringPairs Replacement(const char* client, const char* newClient, const char* account,
                                  const char* newAccount)
{
    TDL_PairOfStringPairs e;
    e.pair1.str1 = client;
    e.pair1.str2 = newClient;
    e.pair2.str1 = account;
    e.pair2.str2 = newAccount;
    return e;
}
TDL_StringAndDouble Currency(const char* code, double discount)
{
    return TDL_StringAndDouble{.str = code, .value = discount};
}
TDL_TwoStringsAndArrayStrings Rest(const char* classCode, const char* settleCode, const Texts& securities)
{
    return TDL_TwoStringsAndArrayStrings{.strParam1 = classCode, .strParam2 = settleCode, .lsStrings = securities};
}

const char kCurrencyRisk[] = "[InstrumentsWithoutCurrencyRisk]\nTQBR=SBER\n"
                             "[clM1_Margin_Template]\nInstrumentsWithoutCurrencyRisk_TQBR=SBER\n"
                             "[clC1_Margin]\nInstrumentsWithoutCurrencyRisk_TQBR=SBER\n"
                             "[clT1_Client_Template]\nClients=C1\nInstrumentsWithoutCurrencyRisk_TQBR=SBER\n"
                             "[clC1]\nInstrumentsWithoutCurrencyRisk_TQBR=SBER\n";

const char kLimitKinds[] = "[General]\nLimitKinds=10,2,1\n"
                           "[clT1_Client_Template]\nClients=C1\n"
                           "[clM1_Margin_Template]\nClients=C2\nLimitKinds=1,2\n"
                           "[clC1]\nPriceLimit_TQBR=5\n"
                           "[clC1_Margin]\nLimitKinds=0,2,5\n"
                           "[u5]\nCOMMISSION=1\n";

// Limit kinds of classes and securities, code pairs, currency replacement
// and rest securities of user settings.
const Family& LimitKindFamily()
{
    static const Family family = []
    {
        Family f{"limit kinds and pairs", kLimitKinds, {}};
        auto global = [](const std::vector<TDL_IntToArrayString>& kinds)
        { return P(TDL_StringIntToArrayString{.firmCode = "F1", .lsIntToString = kinds}); };
        auto placed = [](const char* place, const std::vector<TDL_IntToArrayString>& kinds)
        { return P(TDL_TwoStringsAndArrayStringToInt{.firmCode = "F1", .strParam = place, .lsIntToString = kinds}); };
        for (const std::string what : {"Class", "Security"})
        {
            static std::deque<std::string> keep;
            auto name = [&](const std::string& text) { return keep.emplace_back(text).c_str(); };
            const std::string setter = "Set" + what + "ToLimitKindToGlobal";
            f.steps.push_back({name(setter), global({Kind(2, {"B", "A"}), Kind(0, {"C"})}), 0,
                               name(setter + "(\"2\"\"B\"\"A\"\"0\"\"C\"),")});
            f.steps.push_back({name("Get" + what + "ToLimitKindFromGlobal"), global({Kind(9, {"X"})}), 0, nullptr,
                               global({Kind(9, {"X"}), Kind(0, {"C"}), Kind(2, {"B", "A"})})});
            f.steps.push_back({name(setter), global({Kind(1, {"A"}), Kind(1, {"B"})}), 1003});
            for (const std::string place : {"ClientSettings", "MarginTemplate"})
            {
                const char* owner = place == "ClientSettings" ? "C1" : "M1";
                const std::string placedSetter = "Set" + what + "ToLimitKindTo" + place;
                f.steps.push_back(
                    {name(placedSetter), placed(owner, {Kind(0, {"Q"})}), 0, name(placedSetter + "(\"0\"\"Q\"),")});
                f.steps.push_back({name("Get" + what + "ToLimitKindFrom" + place), placed(owner, {}), 0, nullptr,
                                   placed(owner, {Kind(0, {"Q"})})});
            }
        }

        auto pairs = [](const std::vector<TDL_PairOfStringPairs>& entries)
        { return P(TDL_StringAndArrayStringPairs{.firmCode = "F1", .lsStrings = entries}); };
        f.steps.push_back(
            {"SetReplacingCustomerCodesForClientsToGlobal",
             pairs({Replacement("C2", "N2", "A2", "B2"), Replacement("C1", "N1", "A1", "B1")}), 0,
             "SetReplacingCustomerCodesForClientsToGlobal,main,,2,\"C2\"\"N2\"\"A2\"\"B2\"\"C1\"\"N1\"\"A1\"\""
             "B1\"),"});
        f.steps.push_back({"GetReplacingCustomerCodesForClientsGlobal", pairs({}), 0, nullptr,
                           pairs({Replacement("C1", "N1", "A1", "B1"), Replacement("C2", "N2", "A2", "B2")})});
        // Entries are checked in order, the client codes of an entry first.
        f.steps.push_back({"SetReplacingCustomerCodesForClientsToGlobal",
                           pairs({Replacement("C1", "N1", "A1", "B1"), Replacement("C2", "N2", "ACCOUNT000013", "B2"),
                                  Replacement("CLIENT0000013", "N3", "A3", "B3")}),
                           1014});
        f.steps.push_back({"SetReplacingCustomerCodesForClientsToGlobal",
                           pairs({Replacement("C1", "CLIENT0000013", "ACCOUNT000013", "B1")}), 1010});
        f.steps.push_back({"GetReplacingCustomerCodesForClientsGlobal", pairs({}), 0, nullptr,
                           pairs({Replacement("C1", "N1", "A1", "B1"), Replacement("C2", "N2", "A2", "B2")})});

        auto currencies = [](const char* main, const std::vector<TDL_StringAndDouble>& entries) {
            return P(
                TDL_TwoStringsAndArrayOfDoubleToString{.firmCode = "F1", .strParam1 = main, .lsDoubleToStr = entries});
        };
        auto templated = [](const char* main, const std::vector<TDL_StringAndDouble>& entries)
        {
            return P(TDL_ThreeStringsAndArrayOfDoubleToString{
                .firmCode = "F1", .strParam1 = "T1", .strParam2 = main, .lsDoubleToStr = entries});
        };
        f.steps.push_back({"SetCurrencyReplacementToGlobal",
                           currencies("USD", {Currency("EUR", 0.5), Currency("CNY", -1)}), 0,
                           "SetCurrencyReplacementToGlobal,main,,2,EUR=0.500000;CNY=-1.000000;),"});
        f.steps.push_back({"GetCurrencyReplacementFromGlobal", currencies("USD", {}), 0, nullptr,
                           currencies("USD", {Currency("CNY", -1), Currency("EUR", 0.5)})});
        f.steps.push_back({"SetCurrencyReplacementToGlobal", currencies("USD", {Currency("CURRENCY00013", 1)}), 1011});
        f.steps.push_back({"SetCurrencyReplacementToClientTemplate",
                           templated("USD", {Currency("EUR", 0.25), Currency("CNY", 2)}), 0,
                           "SetCurrencyReplacementToClientTemplate, T1, 2, USD, EUR=0.250000, USD, CNY=2.000000"});
        f.steps.push_back({"GetMainCurrCodeListFromClientTemplateCurrencyReplacement", List("T1", {}), 0, nullptr,
                           List("T1", {"USD"})});
        f.steps.push_back({"GetCurrencyReplacementFromClientTemplate", templated("USD", {}), 0, nullptr,
                           templated("USD", {Currency("CNY", 2), Currency("EUR", 0.25)})});

        f.steps.push_back({"AddRestSecuritiesToUserSettings",
                           P(TDL_StringAndIntAndTwoStringsAndArrayStrings{
                               .strParam = "F1", .intParam = 5, .settings = Rest("TQBR", "T0", {"SBER", "GAZP"})}),
                           0, "AddRestSecuritiesToUserSettings, main, 5, , TQBR, T0, SBER, GAZP, "});
        f.steps.push_back({"AddRestSecuritiesToUserSettings",
                           P(TDL_StringAndIntAndTwoStringsAndArrayStrings{
                               .strParam = "F1", .intParam = 5, .settings = Rest("TQBR", "T0", {"LKOH"})}),
                           1016});
        auto rest = [](const std::vector<TDL_StringToStringWithArrayStrings>& classes)
        {
            return P(TDL_StringWithIntAndArrayOfStringToStringToArrayString{
                .firmCode = "F1", .intParam1 = 5, .stringToStringWithArrayStrings = classes});
        };
        auto restClass = [](const char* classCode, const std::vector<TDL_StringToArrayStrings>& settles)
        { return TDL_StringToStringWithArrayStrings{.strParam1 = classCode, .stringToArrayStrings = settles}; };
        f.steps.push_back({"GetRestSecuritiesFromUserSettings", rest({}), 0, nullptr,
                           rest({restClass("TQBR", {CodeWith("T0", {"GAZP", "SBER"})})})});
        f.steps.push_back({"SetArrayRestSecuritiesToUserSettings",
                           P(TDL_StringAndIntAndArrayOfTwoStringsAndArrayStrings{
                               .strParam = "F1",
                               .intParam = 5,
                               .lsSettings = {Rest("EQBR", "", {"A"}), Rest("TQBR", "T1", {"B", "C"})}}),
                           0, "SetArrayRestSecuritiesToUserSettings, main, 5, 2, EQBR, , A, ; TQBR, T1, B, C, ; "});
        f.steps.push_back(
            {"GetRestSecuritiesFromUserSettings", rest({}), 0, nullptr,
             rest({restClass("EQBR", {CodeWith("", {"A"})}), restClass("TQBR", {CodeWith("T1", {"B", "C"})})})});
        f.steps.push_back({"SetArrayRestSecuritiesToUserSettings",
                           P(TDL_StringAndIntAndArrayOfTwoStringsAndArrayStrings{.strParam = "F2", .intParam = 5}),
                           11});
        return f;
    }();
    return family;
}

// Allowed and prohibited partners and settle codes, in every owner.
template <class Item, class Listed, class Remove, class GetCP, class GetItem, class GetListed>
void AddPartnerSteps(std::vector<Step>& steps, const std::string& owner, const char* code, const std::string& kind)
{
    static std::deque<std::string> keep;
    auto name = [&](const std::string& text) { return keep.emplace_back(text).c_str(); };
    const std::string ownerCode = code == nullptr ? std::string() : code;
    const std::string target = code == nullptr ? "\"CLS\"," : "(\"" + ownerCode + "\",\"CLS\"),";
    auto fill = [&](auto& r)
    {
        r.firmCode = "F1";
        SetOwner(r, ownerCode);
        r.classCode = "CLS";
    };
    auto item = [&](const Texts& partners, const Texts& settles)
    {
        return Req<GetItem>(
            [&](auto& r)
            {
                fill(r);
                r.lsPartnerCodes = partners;
                r.lsSettleCodes = settles;
            });
    };
    // An empty list goes as null: the line shows null, and both empty is
    // refused.
    const std::string setItem = "SetItemTo" + owner + kind + "PartnersAndSettleCodes";
    steps.push_back({name(setItem),
                     Req<Item>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.lsPartnerCodes = {"P1", "P2"};
                         }),
                     0, name(setItem + ",\"main\"," + target + "(0,0),(\"P1,P2\",\"null),")});
    steps.push_back({name(setItem), Req<Item>([&](auto& r) { fill(r); }), 1003});
    steps.push_back({name(setItem),
                     Req<Item>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.lsPartnerCodes = {"P1", "P2"};
                             r.lsSettleCodes = {"S1"};
                         }),
                     0, name(setItem + ",\"main\"," + target + "(0,0),(\"P1,P2\",\"S1),")});
    const std::string getItem = "GetItemFrom" + owner + kind + "PartnersAndSettleCodes";
    if (kind == "Allowed")
        steps.push_back({name(getItem), item({}, {}), 0, nullptr, item({"P1", "P2"}, {"S1"})});
    // A request that carries items in a reply list gives null for it, which
    // the function layer refuses.
    steps.push_back({name(getItem), item({"X"}, {}), 1003});
    steps.push_back({name(getItem), item({}, {"X"}), 1003});
    if constexpr (!std::is_void_v<Listed>)
    {
        const std::string setListed = "SetPartnerAndSettleCodeListTo" + owner + "ProhibitedPartnersAndSettleCodes";
        const std::string getListed = "GetPartnerAndSettleCodeListFrom" + owner + "ProhibitedPartnersAndSettleCodes";
        auto listed = [&](int scope, const Texts& partners, const Texts& settles)
        {
            return Req<GetListed>(
                [&](auto& r)
                {
                    fill(r);
                    r.settingsScope = scope;
                    r.lsPartnerCodes = partners;
                    r.lsSettleCodes = settles;
                });
        };
        steps.push_back({name(getListed), listed(0, {}, {}), 0, nullptr, listed(0, {"P1", "P2"}, {"S1"})});
        if (owner != "ClientSettings")
        {
            steps.push_back({name(setListed),
                             Req<Listed>(
                                 [&](auto& r)
                                 {
                                     fill(r);
                                     r.settingsScope = 1;
                                     r.lsPartnerCodes = {"P9"};
                                 }),
                             0, name(setListed + ",\"additional\"," + target + "(0,0),(\"P9\",\"null),")});
            steps.push_back({name(getListed), listed(1, {}, {}), 0, nullptr, listed(1, {"P9"}, {})});
        }
        else
            steps.push_back({name(setListed),
                             Req<Listed>(
                                 [&](auto& r)
                                 {
                                     fill(r);
                                     r.settingsScope = 1;
                                     r.lsPartnerCodes = {"P9"};
                                 }),
                             1019});
        steps.push_back({name(setListed),
                         Req<Listed>(
                             [&](auto& r)
                             {
                                 fill(r);
                                 r.settingsScope = 2;
                                 r.lsSettleCodes = {"S1"};
                             }),
                         1019});
    }
    const std::string getCP = "GetCPListFrom" + owner + kind + "PartnersAndSettleCodes";
    auto cp = [&](long long term, const Texts& found)
    {
        return Req<GetCP>(
            [&](auto& r)
            {
                fill(r);
                r.lsSettleCodes = {"S1"};
                r.operationSide = 1;
                r.maxTerm = term;
                r.lsCP = found;
            });
    };
    steps.push_back({name(getCP), cp(-1, {"X"}), 0, nullptr, cp(-1, {"X", "P1", "P2"})});
    // A term the call's int cannot hold is refused, not cut.
    steps.push_back({name(getCP), cp(4294967295LL, {}), 1003});
    const std::string remove = "RemoveCPListFrom" + owner + kind + "PartnersAndSettleCodes";
    auto removal = [&]
    {
        return Req<Remove>(
            [&](auto& r)
            {
                fill(r);
                r.lsSettleCodes = {"S1"};
                r.operationSide = 1;
                r.maxTerm = -1;
            });
    };
    steps.push_back({name(remove), removal(), 0, name(remove + ",\"main\",(\"CLS\";(\"S1\");1;-1),1,,")});
    steps.push_back({name(remove), removal(), 1004});
}

const Family& PartnerFamily()
{
    static const Family family = []
    {
        Family f{"partners and settle codes", kBase, {}};
#define PARTNER_STEPS(Owner, code, Kind, Listed, GetListed)                                                            \
    AddPartnerSteps<TDL_SetItemTo##Owner##Kind##PartnersAndSettleCodes, Listed,                                        \
                    TDL_RemoveCPListFrom##Owner##Kind##PartnersAndSettleCodes,                                         \
                    TDL_GetCPListFrom##Owner##Kind##PartnersAndSettleCodes,                                            \
                    TDL_GetItemFrom##Owner##Kind##PartnersAndSettleCodes, GetListed>(f.steps, #Owner, code, #Kind);
#define PARTNER_OWNER(Owner, code)                                                                                     \
    PARTNER_STEPS(Owner, code, Allowed, void, void)                                                                    \
    PARTNER_STEPS(Owner, code, Prohibited, TDL_SetPartnerAndSettleCodeListTo##Owner##ProhibitedPartnersAndSettleCodes, \
                  TDL_GetPartnerAndSettleCodeListFrom##Owner##ProhibitedPartnersAndSettleCodes)
        PARTNER_OWNER(Global, nullptr)
        PARTNER_OWNER(ClientSettings, "C1")
        PARTNER_OWNER(ClientTemplate, "T1")
#undef PARTNER_OWNER
#undef PARTNER_STEPS
        return f;
    }();
    return family;
}

// The restricted securities of a client template or of client settings.
template <class Set, class Classes, class Instruments>
void AddRestrictedSteps(std::vector<Step>& steps, const std::string& place, const std::string& owner)
{
    static std::deque<std::string> keep;
    auto name = [&](const std::string& text) { return keep.emplace_back(text).c_str(); };
    auto fill = [&](auto& r)
    {
        r.firmCode = "F1";
        SetOwner(r, owner);
    };
    const std::string setter = "SetInstrListForClassTo" + place + "RestrictedSecurity";
    steps.push_back({name(setter),
                     Req<Set>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.classCode = "TQBR";
                             r.lsInstruments = {"SBER"};
                         }),
                     0, name(setter + ",\"main\",(\"" + owner + "\",\"TQBR\"),1,(\"SBER\"),")});
    steps.push_back({name("GetListOfClassesFrom" + place + "RestrictedSecurity"),
                     Req<Classes>([&](auto& r) { fill(r); }), 0, nullptr,
                     Req<Classes>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.lsClasses = {"TQBR"};
                         })});
    steps.push_back({name("GetListOfInstrumentsForClassFrom" + place + "RestrictedSecurity"),
                     Req<Instruments>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.classCode = "TQBR";
                         }),
                     0, nullptr,
                     Req<Instruments>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.classCode = "TQBR";
                             r.lsInstruments = {"SBER"};
                         })});
    steps.push_back({name(setter),
                     Req<Set>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.classCode = "TQBR";
                         }),
                     0, name(setter + ",\"main\",(\"" + owner + "\",\"TQBR\"),0,(),")});
    steps.push_back({name("GetListOfInstrumentsForClassFrom" + place + "RestrictedSecurity"),
                     Req<Instruments>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.classCode = "TQBR";
                         }),
                     1004});
}

// Security restrictions and repo prohibitions by side and term.
const Family& RestrictionFamily()
{
    static const Family family = []
    {
        Family f{"security restrictions", kBase, {}};
        auto period = [](auto& r)
        {
            r.firmCode = "F1";
            r.classCode = "TQBR";
            r.lsTradeAccounts = {"ACC1"};
        };
        f.steps.push_back({"AddSecurityListToGlobalRestrictSecurity",
                           Req<TDL_AddSecurityListToGlobalRestrictSecurity>(
                               [&](auto& r)
                               {
                                   period(r);
                                   r.lsSecurityCodes = {"SBER"};
                               }),
                           0, "AddSecurityListToGlobalRestrictSecurity,\"main\",,1,\"TQBR\","});
        f.steps.push_back({"SetSecurityListToGlobalRestrictSecurity",
                           Req<TDL_SetSecurityListToGlobalRestrictSecurity>(
                               [&](auto& r)
                               {
                                   period(r);
                                   r.fromTimeHours = 25;
                                   r.tillTimeMinutes = 70;
                                   r.lsSecurityCodes = {"SBER", "GAZP"};
                               }),
                           0, "SetSecurityListToGlobalRestrictSecurity,\"main\",\"TQBR\",1,,"});
        f.steps.push_back({"SetSecurityListToGlobalRestrictSecurity",
                           Req<TDL_SetSecurityListToGlobalRestrictSecurity>(
                               [&](auto& r)
                               {
                                   period(r);
                                   r.isPeriodExists = true;
                                   r.fromTimeHours = 25;
                                   r.lsSecurityCodes = {"SBER"};
                               }),
                           1003});
        f.steps.push_back({"GetSecurityListFromGlobalRestrictSecurity",
                           Req<TDL_GetSecurityListFromGlobalRestrictSecurity>([&](auto& r) { period(r); }), 0, nullptr,
                           Req<TDL_GetSecurityListFromGlobalRestrictSecurity>(
                               [&](auto& r)
                               {
                                   period(r);
                                   r.lsSecurityCodes = {"GAZP", "SBER"};
                               })});
        f.steps.push_back({"GetClassListFromGlobalRestrictSecurity",
                           P(TDL_GetClassListFromGlobalRestrictSecurity{.firmCode = "F1"}), 0, nullptr,
                           P(TDL_GetClassListFromGlobalRestrictSecurity{.firmCode = "F1", .lsClassCodes = {"TQBR"}})});
        f.steps.push_back({"RemoveSecurityListFromGlobalRestrictSecurity",
                           Req<TDL_RemoveSecurityListFromGlobalRestrictSecurity>(
                               [&](auto& r)
                               {
                                   period(r);
                                   r.lsSecurityCodes = {"GAZP"};
                               }),
                           0, "RemoveSecurityListFromGlobalRestrictSecurity,\"main\",\"TQBR\",1,,"});
        f.steps.push_back({"RemoveSecurityListFromGlobalRestrictSecurity",
                           Req<TDL_RemoveSecurityListFromGlobalRestrictSecurity>(
                               [&](auto& r)
                               {
                                   period(r);
                                   r.settingsScope = 1;
                                   r.lsSecurityCodes = {"GAZP"};
                               }),
                           1019});

        f.steps.push_back(
            {"SetClassListToGlobalSecurityRestricted",
             P(TDL_SetClassListToGlobalSecurityRestricted{.firmCode = "F1",
                                                          .settingsScope = 1,
                                                          .secCode = "SBER",
                                                          .isSideExist = 1,
                                                          .side = 'S',
                                                          .lsClassCodes = {"TQBR", "SMAL"}}),
             0, "SetClassListToGlobalSecurityRestricted,\"additional\",(\"SBER\",\"S\"),2,(\"TQBR\",\"SMAL\"),"});
        f.steps.push_back({"GetClassListFromGlobalSecurityRestricted",
                           P(TDL_GetClassListFromGlobalSecurityRestricted{
                               .firmCode = "F1", .settingsScope = 1, .secCode = "SBER", .isSideExist = 1, .side = 'S'}),
                           0, nullptr,
                           P(TDL_GetClassListFromGlobalSecurityRestricted{.firmCode = "F1",
                                                                          .settingsScope = 1,
                                                                          .secCode = "SBER",
                                                                          .isSideExist = 1,
                                                                          .side = 'S',
                                                                          .lsClassCodes = {"SMAL", "TQBR"}})});
        f.steps.push_back(
            {"SetClassListToRestrictionTemplateSecurityRestricted",
             P(TDL_SetClassListToRestrictionTemplateSecurityRestricted{
                 .firmCode = "F1", .templateCode = "R1", .secCode = "GAZP", .side = 'B', .lsClassCodes = {"<ALL>"}}),
             0,
             "SetClassListToRestrictionTemplateSecurityRestricted,\"main\",(\"R1\",\"GAZP\",\"B\"),1,(\"<"
             "ALL>\"),"});
        f.steps.push_back({"GetClassListFromRestrictionTemplateSecurityRestricted",
                           P(TDL_GetClassListFromRestrictionTemplateSecurityRestricted{
                               .firmCode = "F1", .templateCode = "R1", .secCode = "GAZP"}),
                           0, nullptr,
                           P(TDL_GetClassListFromRestrictionTemplateSecurityRestricted{
                               .firmCode = "F1", .templateCode = "R1", .secCode = "GAZP", .lsClassCodes = {"<ALL>"}})});
        // No side character: the NUL stays in the line.
        f.steps.push_back(
            {"SetItemToGlobalSecurityRestricted",
             P(TDL_SetItemToGlobalSecurityRestricted{.firmCode = "F1", .secCode = "LKOH", .lsClassCodes = {"TQBR"}}), 0,
             std::string("SetItemToGlobalSecurityRestricted,\"main\",(\"LKOH\",\"") + '\0' + "\"),1,(\"TQBR\"),"});
        f.steps.push_back({"GetItemFromGlobalSecurityRestricted",
                           P(TDL_GetItemFromGlobalSecurityRestricted{.firmCode = "F1", .secCode = "LKOH"}), 0, nullptr,
                           P(TDL_GetItemFromGlobalSecurityRestricted{
                               .firmCode = "F1", .secCode = "LKOH", .lsClassCodes = {"TQBR"}})});
        f.steps.push_back(
            {"SetItemToRestrictionTemplateSecurityRestricted",
             P(TDL_SetItemToRestrictionTemplateSecurityRestricted{.firmCode = "F1",
                                                                  .templateCode = "R1",
                                                                  .secCode = "LKOH",
                                                                  .isSideExist = 1,
                                                                  .side = 'B',
                                                                  .lsClassCodes = {"EQBR"}}),
             0, "SetItemToRestrictionTemplateSecurityRestricted,\"main\",(\"R1\",\"LKOH\",\"B\"),1,(\"EQBR\"),"});
        f.steps.push_back(
            {"SetItemToRestrictionTemplateSecurityRestricted",
             P(TDL_SetItemToRestrictionTemplateSecurityRestricted{
                 .firmCode = "F1", .templateCode = "R1", .secCode = "LKOH", .isSideExist = 1, .side = 'B'}),
             1003});
        f.steps.push_back(
            {"GetItemFromRestrictionTemplateSecurityRestricted",
             P(TDL_GetItemFromRestrictionTemplateSecurityRestricted{
                 .firmCode = "F1", .templateCode = "R1", .secCode = "LKOH", .isSideExist = 1, .side = 'B'}),
             0, nullptr,
             P(TDL_GetItemFromRestrictionTemplateSecurityRestricted{.firmCode = "F1",
                                                                    .templateCode = "R1",
                                                                    .secCode = "LKOH",
                                                                    .isSideExist = 1,
                                                                    .side = 'B',
                                                                    .lsClassCodes = {"EQBR"}})});

        f.steps.push_back({"SetItemToRestrictionTemplateSecurityAllowed",
                           P(TDL_SetItemToRestrictionTemplateSecurityAllowed{
                               .firmCode = "F1", .templateCode = "R1", .secCode = "SBER", .lsClassCodes = {"TQBR"}}),
                           0, "SetItemToRestrictionTemplateSecurityAllowed,\"main\",(\"R1\",\"SBER\"),1,(\"TQBR\"),"});
        f.steps.push_back({"GetItemFromRestrictionTemplateSecurityAllowed",
                           P(TDL_GetItemFromRestrictionTemplateSecurityAllowed{
                               .firmCode = "F1", .templateCode = "R1", .secCode = "SBER"}),
                           0, nullptr,
                           P(TDL_GetItemFromRestrictionTemplateSecurityAllowed{
                               .firmCode = "F1", .templateCode = "R1", .secCode = "SBER", .lsClassCodes = {"TQBR"}})});
        f.steps.push_back(
            {"GetInstrumentListFromSecurityAllowedRestrictionTemplate",
             P(TDL_GetInstrumentListFromSecurityAllowedRestrictionTemplate{.firmCode = "F1", .templateCode = "R1"}), 0,
             nullptr,
             P(TDL_GetInstrumentListFromSecurityAllowedRestrictionTemplate{
                 .firmCode = "F1", .templateCode = "R1", .lsInstruments = {"SBER"}})});
        f.steps.push_back(
            {"GetInstrumentListFromSecurityAllowedRestrictionTemplate",
             P(TDL_GetInstrumentListFromSecurityAllowedRestrictionTemplate{.firmCode = "F2", .templateCode = "R1"}),
             11});
        f.steps.push_back({"RemoveInstrumentListFromSecurityAllowedRestrictionTemplate",
                           P(TDL_RemoveInstrumentListFromSecurityAllowedRestrictionTemplate{
                               .firmCode = "F1", .templateCode = "R1", .lsInstruments = {"SBER"}}),
                           0,
                           "RemoveInstrumentListFromSecurityAllowedRestrictionTemplate,\"main\",(\"F1\",\"R1\",),,"});
        f.steps.push_back({"RemoveInstrumentListFromSecurityAllowedRestrictionTemplate",
                           P(TDL_RemoveInstrumentListFromSecurityAllowedRestrictionTemplate{
                               .firmCode = "F1", .templateCode = "R1", .lsInstruments = {"SBER"}}),
                           1004});

        AddRestrictedSteps<TDL_SetInstrListForClassToClientTemplateRestrictedSecurity,
                           TDL_GetListOfClassesFromClientTemplateRestrictedSecurity,
                           TDL_GetListOfInstrumentsForClassFromClientTemplateRestrictedSecurity>(
            f.steps, "ClientTemplate", "T1");
        AddRestrictedSteps<TDL_SetInstrListForClassToClientSettingsRestrictedSecurity,
                           TDL_GetListOfClassesFromClientSettingsRestrictedSecurity,
                           TDL_GetListOfInstrumentsForClassFromClientSettingsRestrictedSecurity>(
            f.steps, "ClientSettings", "C1");
        f.steps.push_back(
            {"SetItemToGlobalProhibitRepoByFirstPartSideAndTerm",
             P(TDL_SetItemToGlobalProhibitRepoByFirstPartSideAndTerm{.firmCode = "F1",
                                                                     .secCode = "SBER",
                                                                     .isSideExist = 1,
                                                                     .side = 'B',
                                                                     .isRepoTermExist = 1,
                                                                     .repoTerm = 7,
                                                                     .lsClassCodes = {"TQBR"}}),
             0, "SetItemToGlobalProhibitRepoByFirstPartSideAndTerm,\"main\",(\"SBER\",\"B\",\"7\"),1,(\"TQBR\"),"});
        f.steps.push_back({"GetItemFromGlobalProhibitRepoByFirstPartSideAndTerm",
                           P(TDL_GetItemFromGlobalProhibitRepoByFirstPartSideAndTerm{.firmCode = "F1",
                                                                                     .secCode = "SBER",
                                                                                     .isSideExist = 1,
                                                                                     .side = 'B',
                                                                                     .isRepoTermExist = 1,
                                                                                     .repoTerm = 7}),
                           0, nullptr,
                           P(TDL_GetItemFromGlobalProhibitRepoByFirstPartSideAndTerm{.firmCode = "F1",
                                                                                     .secCode = "SBER",
                                                                                     .isSideExist = 1,
                                                                                     .side = 'B',
                                                                                     .isRepoTermExist = 1,
                                                                                     .repoTerm = 7,
                                                                                     .lsClassCodes = {"TQBR"}})});
        f.steps.push_back(
            {"SetItemToGlobalProhibitRepoByFirstPartSideAndTerm",
             P(TDL_SetItemToGlobalProhibitRepoByFirstPartSideAndTerm{
                 .firmCode = "F1", .secCode = "SBER", .isRepoTermExist = 1, .repoTerm = -1, .lsClassCodes = {"TQBR"}}),
             1003});
        f.steps.push_back(
            {"SetItemToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
             P(TDL_SetItemToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm{.firmCode = "F1",
                                                                                  .templateCode = "R1",
                                                                                  .secCode = "SBER",
                                                                                  .side = 'X',
                                                                                  .repoTerm = -5,
                                                                                  .lsClassCodes = {"TQBR"}}),
             0,
             "SetItemToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm,\"main\",(\"R1\",\"SBER\",\"X\","
             "\"-5\"),1,(\"TQBR\"),"});
        f.steps.push_back({"GetItemFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
                           P(TDL_GetItemFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm{
                               .firmCode = "F1", .templateCode = "R1", .secCode = "SBER"}),
                           0, nullptr,
                           P(TDL_GetItemFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm{
                               .firmCode = "F1", .templateCode = "R1", .secCode = "SBER", .lsClassCodes = {"TQBR"}})});
        f.steps.push_back(
            {"SetClassListToGlobalProhibitRepoByFirstPartSideAndTerm",
             P(TDL_SetClassListToGlobalProhibitRepoByFirstPartSideAndTerm{.firmCode = "F1",
                                                                          .settingsScope = 1,
                                                                          .secCode = "GAZP",
                                                                          .isRepoTermExist = 1,
                                                                          .repoTerm = 0,
                                                                          .lsClassCodes = {"EQBR"}}),
             0,
             std::string("SetClassListToGlobalProhibitRepoByFirstPartSideAndTerm,\"additional\",(\"GAZP\",\"") + '\0' +
                 "\",\"0\"),1,(\"EQBR\"),"});
        f.steps.push_back(
            {"GetClassListFromGlobalProhibitRepoByFirstPartSideAndTerm",
             P(TDL_GetClassListFromGlobalProhibitRepoByFirstPartSideAndTerm{
                 .firmCode = "F1", .settingsScope = 1, .secCode = "GAZP", .isRepoTermExist = 1, .repoTerm = 0}),
             0, nullptr,
             P(TDL_GetClassListFromGlobalProhibitRepoByFirstPartSideAndTerm{.firmCode = "F1",
                                                                            .settingsScope = 1,
                                                                            .secCode = "GAZP",
                                                                            .isRepoTermExist = 1,
                                                                            .repoTerm = 0,
                                                                            .lsClassCodes = {"EQBR"}})});
        f.steps.push_back(
            {"SetClassListToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
             P(TDL_SetClassListToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm{.firmCode = "F1",
                                                                                       .settingsScope = 1,
                                                                                       .templateCode = "R1",
                                                                                       .secCode = "GAZP",
                                                                                       .isSideExist = 1,
                                                                                       .side = 'S',
                                                                                       .lsClassCodes = {"EQBR"}}),
             0,
             "SetClassListToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm,\"additional\",(\"R1\","
             "\"GAZP\",\"S\",\"0\"),1,(\"EQBR\"),"});
        f.steps.push_back(
            {"GetClassListFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
             P(TDL_GetClassListFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm{.firmCode = "F1",
                                                                                         .settingsScope = 1,
                                                                                         .templateCode = "R1",
                                                                                         .secCode = "GAZP",
                                                                                         .isSideExist = 1,
                                                                                         .side = 'S'}),
             0, nullptr,
             P(TDL_GetClassListFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm{.firmCode = "F1",
                                                                                         .settingsScope = 1,
                                                                                         .templateCode = "R1",
                                                                                         .secCode = "GAZP",
                                                                                         .isSideExist = 1,
                                                                                         .side = 'S',
                                                                                         .lsClassCodes = {"EQBR"}})});
        f.steps.push_back(
            {"SetSecurityListToRestrictionTemplateRestrictRepoByFirstPartSide",
             P(TDL_SetSecurityListToRestrictionTemplateRestrictRepoByFirstPartSide{
                 .firmCode = "F1", .templateCode = "R1", .classCode = "TQBR", .side = 3, .lsSecurityCodes = {"SBER"}}),
             0,
             "SetSecurityListToRestrictionTemplateRestrictRepoByFirstPartSide,\"main\",(\"R1\",\"TQBR\",\"3\"),"
             "1,(\"SBER\"),"});
        f.steps.push_back(
            {"SetSecurityListToRestrictionTemplateRestrictRepoByFirstPartSide",
             P(TDL_SetSecurityListToRestrictionTemplateRestrictRepoByFirstPartSide{
                 .firmCode = "F1", .templateCode = "R1", .classCode = "TQBR", .side = 1, .lsSecurityCodes = {"SBER"}}),
             1003});
        f.steps.push_back(
            {"GetSecurityListFromRestrictionTemplateRestrictRepoByFirstPartSide",
             P(TDL_GetSecurityListFromRestrictionTemplateRestrictRepoByFirstPartSide{
                 .firmCode = "F1", .templateCode = "R1", .classCode = "TQBR", .side = 3}),
             0, nullptr,
             P(TDL_GetSecurityListFromRestrictionTemplateRestrictRepoByFirstPartSide{.firmCode = "F1",
                                                                                     .templateCode = "R1",
                                                                                     .classCode = "TQBR",
                                                                                     .side = 3,
                                                                                     .lsSecurityCodes = {"SBER"}})});
        return f;
    }();
    return family;
}

// Rest-order volume entries and the removals of position, order-size and
// settle-date settings.
const Family& RemovalFamily()
{
    static const Family family = []
    {
        Family f{"removals", kBase, {}};
        auto volume = [](auto& r)
        {
            r.firmCode = "F1";
            r.classList = {"TQBR", "EQBR"};
            r.instrList = {"SBER"};
            r.restPercent = 50;
            r.alertPercent = 150;
        };
        f.steps = {
            {"AddSettingsToGlobalRestOrdVolumeByAvgTurnover",
             Req<TDL_AddSettingsToGlobalRestOrdVolumeByAvgTurnover>([&](auto& r) { volume(r); }), 0,
             "AddSettingsToGlobalRestOrdVolumeByAvgTurnover,\"main\",(TQBR,EQBR:[SBER]),1,(\"50.000000\",\"150."
             "000000\","
             "\"\"),"},
            {"AddSettingsToGlobalRestOrdVolumeByAvgTurnover",
             Req<TDL_AddSettingsToGlobalRestOrdVolumeByAvgTurnover>([&](auto& r) { volume(r); }), 1016},
            {"RemoveSettingsFromGlobalRestOrdVolumeByAvgTurnover",
             P(TDL_RemoveSettingsFromGlobalRestOrdVolumeByAvgTurnover{
                 .firmCode = "F1", .classList = {"TQBR", "EQBR"}, .instrList = {"SBER"}}),
             0, "RemoveSettingsFromGlobalRestOrdVolumeByAvgTurnover,\"main\",(TQBR,EQBR:[SBER]),1,,"},
            {"RemoveSettingsFromGlobalRestOrdVolumeByAvgTurnover",
             P(TDL_RemoveSettingsFromGlobalRestOrdVolumeByAvgTurnover{
                 .firmCode = "F1", .classList = {"TQBR", "EQBR"}, .instrList = {"SBER"}}),
             1004},
            {"AddSettingsToRestrictionTemplateRestOrdVolumeByAvgTurnover",
             Req<TDL_AddSettingsToRestrictionTemplateRestOrdVolumeByAvgTurnover>(
                 [&](auto& r)
                 {
                     volume(r);
                     r.settingsScope = 1;
                     r.templateCode = "R1";
                     r.valuationClass = "TQBR";
                 }),
             0,
             "AddSettingsToRestrictionTemplateRestOrdVolumeByAvgTurnover,\"additional\",(R1(TQBR,EQBR:[SBER])),1,(\"50."
             "000000\",\"150.000000\",\"TQBR\"),"},
            {"RemoveSettingsFromRestrictionTemplateRestOrdVolumeByAvgTurnover",
             P(TDL_RemoveSettingsFromRestrictionTemplateRestOrdVolumeByAvgTurnover{.firmCode = "F1",
                                                                                   .templateCode = "R1",
                                                                                   .settingsScope = 1,
                                                                                   .classList = {"TQBR", "EQBR"},
                                                                                   .instrList = {"SBER"}}),
             0,
             "RemoveSettingsFromRestrictionTemplateRestOrdVolumeByAvgTurnover,\"additional\",(R1(TQBR,EQBR:[SBER])),1,"
             ","},
            {"AddSettingsToGlobalRestOrdVolumeByAvgTurnover",
             Req<TDL_AddSettingsToGlobalRestOrdVolumeByAvgTurnover>(
                 [&](auto& r)
                 {
                     volume(r);
                     r.classList = {};
                 }),
             1003},
            {"RemoveMaxPositionLimitFromGlobal",
             P(TDL_RemoveMaxPositionLimitFromGlobal{.firmCode = "F1", .lsInstruments = {"SBER"}}), 1004},
            {"RemoveMaxPositionLimitFromGlobal",
             P(TDL_RemoveMaxPositionLimitFromGlobal{.firmCode = "F1", .settingsScope = 1, .lsInstruments = {"SBER"}}),
             1019},
            {"RemoveMaxPositionLimitFromRestrictionTemplate",
             P(TDL_RemoveMaxPositionLimitFromRestrictionTemplate{
                 .firmCode = "F1", .templateCode = "", .lsInstruments = {"SBER"}}),
             1003},
            {"RemoveMinOrderQtyFromGlobal", P(TDL_RemoveMinOrderQtyFromGlobal{.firmCode = "F1", .settingsScope = 1}),
             1019},
            {"RemoveMinOrderValueFromGlobal",
             P(TDL_RemoveMinOrderValueFromGlobal{.firmCode = "F1", .lsClasses = {"TQBR"}}), 1004},
            {"RemoveMinOrderQtyFromRestrictionTemplate",
             P(TDL_RemoveMinOrderQtyFromRestrictionTemplate{.firmCode = "F1", .templateCode = "NONE"}), 1015},
            {"RemoveMinOrderValueFromRestrictionTemplate",
             P(TDL_RemoveMinOrderValueFromRestrictionTemplate{
                 .firmCode = "F1", .templateCode = "R1", .lsClasses = {"TQBR"}}),
             1004},
            {"RemoveMaxSettleDateByAssetTypeFromGlobal",
             P(TDL_StringArrayStringsAndTwoInt{
                 .firmCode = "F1", .lsStrings = {"TQBR"}, .intValue1 = 1, .intValue2 = 2}),
             1004},
            {"RemoveMaxSettleDateByAssetTypeFromRestrictionTemplate",
             P(TDL_TwoStringArrayStringsAndTwoInt{.firmCode = "F1", .lsStrings = {"TQBR"}}), 1003},
        };
        return f;
    }();
    return family;
}

// The commission classes, currency-risk exemptions and discount lists.
const Family& CommissionClassFamily()
{
    static const Family family = []
    {
        Family f{"commission classes", kBase, {}};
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

// The instruments without currency risk in one place: read, replaced for a
// class, read again.
template <class Classes, class Instruments, class Set>
void AddCurrencyRiskSteps(std::vector<Step>& steps, const std::string& place, const std::string& owner,
                          const std::string& lineHead)
{
    static std::deque<std::string> keep;
    auto name = [&](const std::string& text) { return keep.emplace_back(text).c_str(); };
    auto fill = [&](auto& r)
    {
        r.firmCode = "F1";
        SetOwner(r, owner);
    };
    const std::string W = "InstrumentsWithoutCurrencyRisk" + place;
    steps.push_back({name("GetClassListFrom" + W), Req<Classes>([&](auto& r) { fill(r); }), 0, nullptr,
                     Req<Classes>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.lsClasses = {"TQBR"};
                         })});
    auto instruments = [&](const Texts& codes)
    {
        return Req<Instruments>(
            [&](auto& r)
            {
                fill(r);
                r.classCode = "TQBR";
                r.lsInstruments = codes;
            });
    };
    steps.push_back({name("GetInstrumentListForClassFrom" + W), instruments({}), 0, nullptr, instruments({"SBER"})});
    const std::string setter = "SetInstrumentListForClassTo" + W;
    steps.push_back({name(setter),
                     Req<Set>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.classCode = "TQBR";
                             r.lsInstruments = {"GAZP", "LKOH"};
                         }),
                     0, name(setter + ",\"main\",,(" + lineHead + "\"TQBR\",[GAZP,LKOH]),")});
    steps.push_back(
        {name("GetInstrumentListForClassFrom" + W), instruments({}), 0, nullptr, instruments({"GAZP", "LKOH"})});
    steps.push_back({name("GetInstrumentListForClassFrom" + W),
                     Req<Instruments>(
                         [&](auto& r)
                         {
                             fill(r);
                             r.firmCode = "F2";
                             r.classCode = "TQBR";
                         }),
                     11});
}

const Family& CurrencyRiskFamily()
{
    static const Family family = []
    {
        Family f{"currency risk", kCurrencyRisk, {}};
        AddCurrencyRiskSteps<TDL_GetClassListFromInstrumentsWithoutCurrencyRiskGlobal,
                             TDL_GetInstrumentListForClassFromInstrumentsWithoutCurrencyRiskGlobal,
                             TDL_SetInstrumentListForClassToInstrumentsWithoutCurrencyRiskGlobal>(f.steps, "Global", "",
                                                                                                  "");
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

TDL_AdditionalSpotActive SpotOf(const char* code, double ratio)
{
    return TDL_AdditionalSpotActive{.spotCode = code, .lotRatio = ratio};
}

const char kBaseAssets[] = "[BaseAssets]\nBA1=S1,0.5\n"
                           "[BaseAssets_Template_T1]\nClients=C2,C1\nBA1=S1,1\n"
                           "[RestrictOptionOrders]\n";

// Spot lists of base assets and the base-assets templates.
const Family& BaseAssetFamily()
{
    static const Family family = []
    {
        Family f{"base assets", kBaseAssets, {}};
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
        auto codes = [](const Texts& items) {
            return P(TDL_GetClientsListFromBaseAssetsTemplate{
                .firmCode = "F1", .templateCode = "T1", .lsClientCodes = items});
        };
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

TDL_PriceLimit Limit(const char* code, int type, double deviation)
{
    return TDL_PriceLimit{.activeCode = code, .priceType = type, .deviationPercent = deviation};
}

// A price-limit list in one place: written, read back, and left as it was
// by the requests the library cannot take whole.
template <class Set, class Get>
void AddPriceLimitSteps(std::vector<Step>& steps, const std::string& kind, const std::string& place,
                        const std::string& owner)
{
    static std::deque<std::string> keep;
    auto name = [&](const std::string& text) { return keep.emplace_back(text).c_str(); };
    const std::string setter = "SetSettingListTo" + place + kind;
    const std::string getter = "GetSettingListFrom" + place + kind;
    const std::string target = owner.empty() ? "," : "\"" + owner + "\",";
    auto set = [&](int scope, const std::vector<TDL_PriceLimit>& limits)
    {
        return Req<Set>(
            [&](auto& r)
            {
                r.firmCode = "F1";
                r.settingsScope = scope;
                SetOwner(r, owner);
                r.priceLimitList = limits;
            });
    };
    auto get = [&](const std::vector<TDL_PriceLimit>& limits)
    {
        return Req<Get>(
            [&](auto& r)
            {
                r.firmCode = "F1";
                SetOwner(r, owner);
                r.priceLimitList = limits;
            });
    };
    steps.push_back(
        {name(setter), set(0, {Limit("CLS2", 7, 2.5), Limit("CLS1", 1, 0.1234567)}), 0,
         name(setter + ",\"main\"," + target + "2,((\"CLS2\",\"7\",\"2.500000\")(\"CLS1\",\"1\",\"0.123457\")),")});
    steps.push_back({name(getter), get({Limit("X", 0, 1)}), 0, nullptr,
                     get({Limit("X", 0, 1), Limit("CLS1", 1, 0.1234567), Limit("CLS2", 7, 2.5)})});
    // Entries the library would leave out are refused: nothing changes.
    steps.push_back({name(setter), set(0, {Limit("CLS3", 8, 1)}), 1003});
    steps.push_back({name(setter), set(0, {Limit("CLS3", 1, -1)}), 1003});
    steps.push_back({name(setter), set(0, {Limit("CLASS00000013", 1, 1)}), 1013});
    steps.push_back({name(setter), set(2, {}), 1019});
    steps.push_back({name(getter), get({}), 0, nullptr, get({Limit("CLS1", 1, 0.1234567), Limit("CLS2", 7, 2.5)})});
    if (place == "ClientSettings")
        steps.push_back({name(setter), set(1, {}), 1019});
    else
        steps.push_back({name(setter), set(1, {}), 0, name(setter + ",\"additional\"," + target + "0,(),")});
    steps.push_back({name(setter), set(0, {}), 0, name(setter + ",\"main\"," + target + "0,(),")});
    steps.push_back({name(getter), get({}), 0, nullptr, get({})});
}

const Family& PriceLimitFamily()
{
    static const Family family = []
    {
        Family f{"price limits", kBase, {}};
#define PRICE_LIMIT_STEPS(Kind, Place, owner)                                                                          \
    AddPriceLimitSteps<TDL_SetSettingListTo##Place##Kind, TDL_GetSettingListFrom##Place##Kind>(f.steps, #Kind, #Place, \
                                                                                               owner);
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

TDL_SpreadTier TierOf(const char* name, int term)
{
    return TDL_SpreadTier{.tierName = name, .tierTerm = term};
}

const char kPortfolioRisk[] = "[PortfolioRiskConfig]\nKGO=1.5\nACC1_KGO=2\n"
                              "[PortfolioRiskConfig_TPL1]\nClients=C1,C2\nMainAsset=BA1\nAddBaseAssets=BA3,BA2\n"
                              "[PortfolioRiskConfig_BA1]\nPriceScanRange=10\n";

// The portfolio risk configuration: its lists, tiers, main settings and
// new templates.
const Family& PortfolioRiskFamily()
{
    static const Family family = []
    {
        Family f{"portfolio risk", kPortfolioRisk, {}};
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
        auto getMain = [](const TDL_MainSettingsOfPortfolioRiskConfigGlobal& m)
        { return P(TDL_GetMainSettingsFromPortfolioRiskConfigGlobal{.firmCode = "F1", .settings = m}); };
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

TDL_RestrictMaxValue MaxValueOf(const Texts& classes, int side, double value)
{
    return TDL_RestrictMaxValue{.lsClassCodes = classes, .side = side, .maxValue = value};
}
TDL_ProhibitedSettlementCurrency ProhibitedOf(const char* currency, const Texts& classes, const Texts& instruments)
{
    return TDL_ProhibitedSettlementCurrency{
        .settlementCurrency = currency, .lsClassCodes = classes, .lsInstrumentCodes = instruments};
}

// The settings of one settlement currency and of one counterparty, in the
// global settings and in a restriction template.
const Family& SettlementCurrencyFamily()
{
    static const Family family = []
    {
        Family f{"settlement currencies", kBase, {}};
        auto sc = [](const char* templateCode, int scope, const std::vector<TDL_RestrictMaxValue>& items)
        {
            return TDL_GetSCSettingsFromRestrictMaxValueForSettlementCurrencyRestrictionTemplate{
                .firmCode = "F1",
                .templateCode = templateCode,
                .settlementCurrency = "USD",
                .settingsScopes = scope,
                .lsCp = items};
        };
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

} // namespace

std::set<std::string> ListRowCases()
{
    return command_tests::CommandsOf(
        {&CodeListFamily(), &TemplateClientListFamily(), &KeyedListFamily(), &SecurityViewFamily(),
         &TradeAccountFamily(), &LimitKindFamily(), &PartnerFamily(), &RestrictionFamily(), &RemovalFamily(),
         &CommissionClassFamily(), &CurrencyRiskFamily(), &BaseAssetFamily(), &StoredCodeListFamily(),
         &PriceLimitFamily(), &PortfolioRiskFamily(), &SettlementCurrencyFamily()});
}

TEST_F(ListCommands, CodeLists)
{
    RunFamily(CodeListFamily());
}

TEST_F(ListCommands, TemplateClientLists)
{
    RunFamily(TemplateClientListFamily());
}

TEST_F(ListCommands, KeyedLists)
{
    RunFamily(KeyedListFamily());
}

TEST_F(ListCommands, SecurityViews)
{
    RunFamily(SecurityViewFamily());
}

TEST_F(ListCommands, TradeAccounts)
{
    RunFamily(TradeAccountFamily());
}

TEST_F(ListCommands, LimitKindsPairsCurrenciesAndRestSecurities)
{
    RunFamily(LimitKindFamily());
}

TEST_F(ListCommands, PartnersAndSettleCodes)
{
    RunFamily(PartnerFamily());
}

TEST_F(ListCommands, SecurityRestrictionsAndRepoProhibitions)
{
    RunFamily(RestrictionFamily());
}

TEST_F(ListCommands, RemovalsAndRestOrderVolume)
{
    RunFamily(RemovalFamily());
}

TEST_F(ListCommands, CommissionClassesCurrencyRiskAndDiscounts)
{
    RunFamily(CommissionClassFamily());
}

TEST_F(ListCommands, InstrumentsWithoutCurrencyRisk)
{
    RunFamily(CurrencyRiskFamily());
}

TEST_F(ListCommands, BaseAssets)
{
    RunFamily(BaseAssetFamily());
}

TEST_F(ListCommands, StoredCodeLists)
{
    RunFamily(StoredCodeListFamily());
}

TEST_F(ListCommands, PriceLimits)
{
    RunFamily(PriceLimitFamily());
}

TEST_F(ListCommands, PortfolioRiskConfiguration)
{
    RunFamily(PortfolioRiskFamily());
}

TEST_F(ListCommands, SettlementCurrencyAndCounterpartySettings)
{
    RunFamily(SettlementCurrencyFamily());
}

// A side sent without its character stays in its line as a zero byte, and
// neither that line nor the next one is cut where the lines are joined.
TEST_F(ListCommands, AMissingSideStaysWholeInTheJoinedLines)
{
    Load(kBase);
    auto restriction =
        P(TDL_SetItemToGlobalSecurityRestricted{.firmCode = "F1", .secCode = "SBER", .lsClassCodes = {"TQBR"}});
    ASSERT_EQ(Run("SetItemToGlobalSecurityRestricted", restriction), 0);
    auto repo = P(TDL_SetItemToGlobalProhibitRepoByFirstPartSideAndTerm{
        .firmCode = "F1", .secCode = "GAZP", .repoTerm = 3, .lsClassCodes = {"EQBR"}});
    ASSERT_EQ(Run("SetItemToGlobalProhibitRepoByFirstPartSideAndTerm", repo), 0);
    auto partners = List({"P1"});
    ASSERT_EQ(Run("SetAllowedPartnersToGlobal", partners), 0);
    const std::string expected = std::string("SetItemToGlobalSecurityRestricted,\"main\",(\"SBER\",\"") + '\0' +
                                 "\"),1,(\"TQBR\"),\r\n"
                                 "SetItemToGlobalProhibitRepoByFirstPartSideAndTerm,\"main\",(\"GAZP\",\"" +
                                 '\0' + "\",\"3\"),1,(\"EQBR\"),\r\n" + "SetAllowedPartnersToGlobal,main,,1[P1]\r\n";
    EXPECT_EQ(Lines(), expected);
}

// The whole-view and one-entry lines of a named margin template.
TEST_F(ListCommands, OneEntryLineOfAMarginTemplate)
{
    Load("[General]\n[clTPL1_Margin_Template]\nClients=C1\n");
    auto entry = P(TDL_SetInstrListForClassToMarginTemplateLimitAllowedSecurityByClasses{
        .firmCode = "F1", .templateCode = "TPL1", .classCode = "CLS1", .lsInstruments = {"SEC1", "SEC2"}});
    ASSERT_EQ(Run("SetInstrListForClassToMarginTemplateLimitAllowedSecurityByClasses", entry), 0);
    EXPECT_EQ(Lines(),
              "SetInstrListForClassToMarginTemplateLimitAllowedSecurityByClasses, main, TPL1, 1, CLS1=SEC1, SEC2\r\n");
    auto view = P(TDL_SetAssetSecuritiesByClassesToGlobal{
        .firmCode = "F1", .lsSettings = {CodeWith("CLS1", {"SEC1", "SEC2"}), CodeWith("CLS2", {})}});
    ASSERT_EQ(Run("SetAssetSecuritiesByClassesToGlobal", view), 0);
    EXPECT_EQ(Lines(), "SetAssetSecuritiesByClassesToGlobal, main, , 2, CLS1=SEC1, SEC2, CLS2=\r\n");
}
