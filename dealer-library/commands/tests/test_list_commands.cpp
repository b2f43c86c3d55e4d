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
using command_tests::Dump;
using command_tests::Fixture;
using command_tests::Req;

constexpr int kEditor = 61;
constexpr int kReader = 62;
constexpr int kPort = 7265;

using command_tests::Keyed;
using command_tests::KeyedLists;
using command_tests::List;
using command_tests::Texts;

using command_tests::Family;
using command_tests::P;
using command_tests::Step;

// A code list after two parameters, for firm F1.
std::vector<unsigned char> List(const char* param1, const char* param2, const Texts& items)
{
    TDL_ThreeStringsAndArray r;
    r.firmCode = "F1";
    r.strParam1 = param1;
    r.strParam2 = param2;
    r.lsStrings = items;
    return P(r);
}
std::vector<unsigned char> UserList(int number, const char* classCode, const char* settleCode, const Texts& items,
                                    const char* firm = "F1")
{
    TDL_ThreeStringsAndIntAndArrayStrings r;
    r.strParam1 = firm;
    r.intParam = number;
    r.strParam2 = classCode;
    r.strParam3 = settleCode;
    r.lsStrings = items;
    return P(r);
}
TDL_StringToArrayStrings CodeWith(const char* code, const Texts& codes)
{
    TDL_StringToArrayStrings e;
    e.strCode = code;
    e.lsStrings = codes;
    return e;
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
             Req<TDL_StringWithIntAndArrayOfStringToArrayString>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.intParam1 = 5;
                 }),
             0, nullptr,
             Req<TDL_StringWithIntAndArrayOfStringToArrayString>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.intParam1 = 5;
                     r.stringToArrayStrings = {CodeWith("TQBR", {"T0"})};
                 })},
            {"GetClassWithSettleCodeListFromUserSettingsRestSecurities",
             Req<TDL_StringWithIntAndArrayOfStringToArrayString>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.intParam1 = 9;
                 }),
             1026},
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
             Req<TDL_SetClientsListOfClientTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "T1";
                     r.lsClientCodes = {"C1", "C2"};
                 }),
             0, "SetClientsListOfClientTemplate,\"main\",\"T1\",2,(\"C1\",\"C2\"),"},
            {"GetClientsListOfClientTemplate",
             Req<TDL_GetClientsListOfClientTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "T1";
                     r.lsClientCodes = {"X"};
                 }),
             0, nullptr,
             Req<TDL_GetClientsListOfClientTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "T1";
                     r.lsClientCodes = {"X", "C1", "C2"};
                 })},
            {"SetClientsListOfClientTemplate",
             Req<TDL_SetClientsListOfClientTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "T1";
                     r.lsClientCodes = {"C1", "CLIENT0000013"};
                 }),
             1010},
            {"SetClientsListOfClientTemplate",
             Req<TDL_SetClientsListOfClientTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "NONE";
                     r.lsClientCodes = {"C1"};
                 }),
             1015},
            {"SetClientsListOfMarginTemplate",
             Req<TDL_SetClientsListOfMarginTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "M1";
                     r.lsClientCodes = {"C5"};
                 }),
             0, "SetClientsListOfMarginTemplate,\"main\",\"M1\",1,(\"C5\"),"},
            {"GetClientsListOfMarginTemplate",
             Req<TDL_GetClientsListOfMarginTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "M1";
                 }),
             0, nullptr,
             Req<TDL_GetClientsListOfMarginTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "M1";
                     r.lsClientCodes = {"C5"};
                 })},
            {"SetClientsListOfRestrictionTemplate",
             Req<TDL_SetClientsListOfRestrictionTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "R1";
                 }),
             0, "SetClientsListOfRestrictionTemplate,\"main\",\"R1\",0,(),"},
            {"GetClientsListOfRestrictionTemplate",
             Req<TDL_GetClientsListOfRestrictionTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "R1";
                 }),
             0, nullptr,
             Req<TDL_GetClientsListOfRestrictionTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "R1";
                 })},
            {"SetSubClientListToGlobal",
             Req<TDL_SetSubClientListToGlobal>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.subBroker = "SB";
                     r.subClients = {"S1", "S2"};
                 }),
             0, "SetSubClientListToGlobal,\"main\",\"SB\",2,(\"S1\",\"S2\"),"},
            {"GetSubClientListFromGlobal",
             Req<TDL_GetSubClientListFromGlobal>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.subBroker = "SB";
                 }),
             0, nullptr,
             Req<TDL_GetSubClientListFromGlobal>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.subBroker = "SB";
                     r.subClientList = {"S1", "S2"};
                 })},
            {"GetSubBrokerListFromGlobal", Req<TDL_GetSubBrokerListFromGlobal>([](auto& r) { r.firmCode = "F1"; }), 0,
             nullptr,
             Req<TDL_GetSubBrokerListFromGlobal>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.subBrokers = {"SB"};
                 })},
            {"GetListOfClientTemplates", Req<TDL_GetListOfClientTemplates>([](auto& r) { r.firmCode = "F1"; }), 0,
             nullptr,
             Req<TDL_GetListOfClientTemplates>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.lsClientTemplateCodes = {"T1"};
                 })},
            {"GetListOfMarginTemplates", Req<TDL_GetListOfMarginTemplates>([](auto& r) { r.firmCode = "F1"; }), 0,
             nullptr,
             Req<TDL_GetListOfMarginTemplates>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.lsMarginTemplateCodes = {"M1"};
                 })},
            {"GetListOfRestrictionTemplates",
             Req<TDL_GetListOfRestrictionTemplates>([](auto& r) { r.firmCode = "F1"; }), 0, nullptr,
             Req<TDL_GetListOfRestrictionTemplates>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.lsTemplateCodes = {"R1"};
                 })},
            {"GetListOfMarginTemplates", Req<TDL_GetListOfMarginTemplates>([](auto& r) { r.firmCode = "F9"; }), 1002},
            {"GetListOfFirmsGlobalChangeFutClientCodes",
             Req<TDL_GetListOfFirmsGlobalChangeFutClientCodes>([](auto& r) { r.firmCode = "F1"; }), 0, nullptr,
             Req<TDL_GetListOfFirmsGlobalChangeFutClientCodes>([](auto& r) { r.firmCode = "F1"; })},
            {"GetChangeFutClientCodesByFirmFromGlobalEx",
             Req<TDL_GetChangeFutClientCodesByFirmFromGlobalEx>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.firmCodeOnDerivMarket = "D1";
                 }),
             1004},
            {"GetTPList", Req<TDL_GetTPList>([](auto& r) { r.firmCode = "F2"; }), 11},
            {"GetTPList", Req<TDL_GetTPList>([](auto& r) { r.firmCode = "F1"; }), 1004},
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

// The owner field of a security-view request: a margin template, a client,
// or none for the global settings.
template <class R>
void SetOwner(R& r, const std::string& owner)
{
    if constexpr (requires { r.templateCode; })
        r.templateCode = owner;
    else if constexpr (requires { r.clientCode; })
        r.clientCode = owner;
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
            {"SetGlobalProhibedTrdAcc",
             Req<TDL_SetGlobalProhibedTrdAcc>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.tradeAccounts = {"A2", "A1"};
                 }),
             0, "SetGlobalProhibedTrdAcc,\"main\",,2,(\"A2\",\"A1\"),"},
            {"GetGlobalProhibedTrdAcc", Req<TDL_GetGlobalProhibedTrdAcc>([](auto& r) { r.firmCode = "F1"; }), 0,
             nullptr,
             Req<TDL_GetGlobalProhibedTrdAcc>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.tradeAccounts = {"A1", "A2"};
                 })},
            {"SetGlobalProhibedTrdAcc",
             Req<TDL_SetGlobalProhibedTrdAcc>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.tradeAccounts = {"A3", "ACCOUNT000013"};
                 }),
             1014},
            {"SetGlobalProhibitOrders",
             Req<TDL_SetGlobalProhibitOrders>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.clientCodes = {"C1"};
                 }),
             0, "SetGlobalProhibitOrders,\"main\",,1,(\"C1\"),"},
            {"GetGlobalProhibitOrders", Req<TDL_GetGlobalProhibitOrders>([](auto& r) { r.firmCode = "F1"; }), 0,
             nullptr,
             Req<TDL_GetGlobalProhibitOrders>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.clientCodes = {"C1"};
                 })},
            {"SetGlobalProhibitOrders",
             Req<TDL_SetGlobalProhibitOrders>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.clientCodes = {"CLIENT0000013"};
                 }),
             1010},
            {"SetGlobalProhibedTrdAcc", Req<TDL_SetGlobalProhibedTrdAcc>([](auto& r) { r.firmCode = "F1"; }), 0,
             "SetGlobalProhibedTrdAcc,\"main\",,0,(),"},
        };
        for (const std::string kind : {"Prohibited", "Allowed"})
        {
            static std::deque<std::string> keep;
            auto name = [&](const std::string& text) { return keep.emplace_back(text).c_str(); };
            const std::string setter = "SetInstrListForTradeAccToSec" + kind + "TrdAccsGlobal";
            f.steps.push_back({name(setter),
                               Req<TDL_SetInstrListForTradeAccToSecProhibitedTrdAccsGlobal>(
                                   [](auto& r)
                                   {
                                       r.firmCode = "F1";
                                       r.tradeAccount = "ACC1";
                                       r.lsInstruments = {"GAZP", "SBER"};
                                   }),
                               0, name(setter + ",\"main\",\"ACC1\",2,(\"GAZP\",\"SBER\"),")});
            f.steps.push_back({name(setter),
                               Req<TDL_SetInstrListForTradeAccToSecProhibitedTrdAccsGlobal>(
                                   [](auto& r)
                                   {
                                       r.firmCode = "F1";
                                       r.settingsScope = 1;
                                       r.tradeAccount = "ACC1";
                                       r.lsInstruments = {"SBER"};
                                   }),
                               1019});
            f.steps.push_back({name("GetListOfInstrumentsForTrdAccFromSec" + kind + "TrdAccsGlobal"),
                               Req<TDL_GetListOfInstrumentsForTrdAccFromSecAllowedTrdAccsGlobal>(
                                   [](auto& r)
                                   {
                                       r.firmCode = "F1";
                                       r.tradeAccount = "ACC1";
                                   }),
                               0, nullptr,
                               Req<TDL_GetListOfInstrumentsForTrdAccFromSecAllowedTrdAccsGlobal>(
                                   [](auto& r)
                                   {
                                       r.firmCode = "F1";
                                       r.tradeAccount = "ACC1";
                                       r.lsInstruments = {"GAZP", "SBER"};
                                   })});
            f.steps.push_back({name("GetListOfInstrumentsForTrdAccFromSec" + kind + "TrdAccsGlobal"),
                               Req<TDL_GetListOfInstrumentsForTrdAccFromSecAllowedTrdAccsGlobal>(
                                   [](auto& r)
                                   {
                                       r.firmCode = "F1";
                                       r.tradeAccount = "ACC9";
                                   }),
                               1004});
            f.steps.push_back({name("GetListOfTradeAccsForInstrFromSec" + kind + "TrdAccsGlobal"),
                               Req<TDL_GetListOfTradeAccsForInstrFromSecAllowedTrdAccsGlobal>(
                                   [](auto& r)
                                   {
                                       r.firmCode = "F1";
                                       r.instrument = "GAZP";
                                   }),
                               0, nullptr,
                               Req<TDL_GetListOfTradeAccsForInstrFromSecAllowedTrdAccsGlobal>(
                                   [](auto& r)
                                   {
                                       r.firmCode = "F1";
                                       r.instrument = "GAZP";
                                       r.lsTradeAccounts = {"ACC1"};
                                   })});
            f.steps.push_back(
                {name("GetListOfTradeAccsFromSec" + kind + "TrdAccsGlobal"),
                 Req<TDL_GetListOfTradeAccsFromSecAllowedTrdAccsGlobal>([](auto& r) { r.firmCode = "F1"; }), 0, nullptr,
                 Req<TDL_GetListOfTradeAccsFromSecAllowedTrdAccsGlobal>(
                     [](auto& r)
                     {
                         r.firmCode = "F1";
                         r.lsTradeAccounts = {"ACC1"};
                     })});
            f.steps.push_back(
                {name("GetListOfInstrumentsFromSec" + kind + "TrdAccsGlobal"),
                 Req<TDL_GetListOfInstrumentsFromSecAllowedTrdAccsGlobal>([](auto& r) { r.firmCode = "F1"; }), 0,
                 nullptr,
                 Req<TDL_GetListOfInstrumentsFromSecAllowedTrdAccsGlobal>(
                     [](auto& r)
                     {
                         r.firmCode = "F1";
                         r.lsInstruments = {"GAZP", "SBER"};
                     })});
        }
        return f;
    }();
    return family;
}

TDL_IntToArrayString Kind(int kind, const Texts& codes)
{
    TDL_IntToArrayString e;
    e.intParam = kind;
    e.lsStrings = codes;
    return e;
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
    TDL_StringAndDouble e;
    e.str = code;
    e.value = discount;
    return e;
}
TDL_TwoStringsAndArrayStrings Rest(const char* classCode, const char* settleCode, const Texts& securities)
{
    TDL_TwoStringsAndArrayStrings e;
    e.strParam1 = classCode;
    e.strParam2 = settleCode;
    e.lsStrings = securities;
    return e;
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
        {
            TDL_StringIntToArrayString r;
            r.firmCode = "F1";
            r.lsIntToString = kinds;
            return P(r);
        };
        auto placed = [](const char* place, const std::vector<TDL_IntToArrayString>& kinds)
        {
            TDL_TwoStringsAndArrayStringToInt r;
            r.firmCode = "F1";
            r.strParam = place;
            r.lsIntToString = kinds;
            return P(r);
        };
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
        {
            TDL_StringAndArrayStringPairs r;
            r.firmCode = "F1";
            r.lsStrings = entries;
            return P(r);
        };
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

        auto currencies = [](const char* main, const std::vector<TDL_StringAndDouble>& entries)
        {
            TDL_TwoStringsAndArrayOfDoubleToString r;
            r.firmCode = "F1";
            r.strParam1 = main;
            r.lsDoubleToStr = entries;
            return P(r);
        };
        auto templated = [](const char* main, const std::vector<TDL_StringAndDouble>& entries)
        {
            TDL_ThreeStringsAndArrayOfDoubleToString r;
            r.firmCode = "F1";
            r.strParam1 = "T1";
            r.strParam2 = main;
            r.lsDoubleToStr = entries;
            return P(r);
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
                           Req<TDL_StringAndIntAndTwoStringsAndArrayStrings>(
                               [](auto& r)
                               {
                                   r.strParam = "F1";
                                   r.intParam = 5;
                                   r.settings = Rest("TQBR", "T0", {"SBER", "GAZP"});
                               }),
                           0, "AddRestSecuritiesToUserSettings, main, 5, , TQBR, T0, SBER, GAZP, "});
        f.steps.push_back({"AddRestSecuritiesToUserSettings",
                           Req<TDL_StringAndIntAndTwoStringsAndArrayStrings>(
                               [](auto& r)
                               {
                                   r.strParam = "F1";
                                   r.intParam = 5;
                                   r.settings = Rest("TQBR", "T0", {"LKOH"});
                               }),
                           1016});
        auto rest = [](const std::vector<TDL_StringToStringWithArrayStrings>& classes)
        {
            TDL_StringWithIntAndArrayOfStringToStringToArrayString r;
            r.firmCode = "F1";
            r.intParam1 = 5;
            r.stringToStringWithArrayStrings = classes;
            return P(r);
        };
        auto restClass = [](const char* classCode, const std::vector<TDL_StringToArrayStrings>& settles)
        {
            TDL_StringToStringWithArrayStrings e;
            e.strParam1 = classCode;
            e.stringToArrayStrings = settles;
            return e;
        };
        f.steps.push_back({"GetRestSecuritiesFromUserSettings", rest({}), 0, nullptr,
                           rest({restClass("TQBR", {CodeWith("T0", {"GAZP", "SBER"})})})});
        f.steps.push_back({"SetArrayRestSecuritiesToUserSettings",
                           Req<TDL_StringAndIntAndArrayOfTwoStringsAndArrayStrings>(
                               [](auto& r)
                               {
                                   r.strParam = "F1";
                                   r.intParam = 5;
                                   r.lsSettings = {Rest("EQBR", "", {"A"}), Rest("TQBR", "T1", {"B", "C"})};
                               }),
                           0, "SetArrayRestSecuritiesToUserSettings, main, 5, 2, EQBR, , A, ; TQBR, T1, B, C, ; "});
        f.steps.push_back(
            {"GetRestSecuritiesFromUserSettings", rest({}), 0, nullptr,
             rest({restClass("EQBR", {CodeWith("", {"A"})}), restClass("TQBR", {CodeWith("T1", {"B", "C"})})})});
        f.steps.push_back({"SetArrayRestSecuritiesToUserSettings",
                           Req<TDL_StringAndIntAndArrayOfTwoStringsAndArrayStrings>(
                               [](auto& r)
                               {
                                   r.strParam = "F2";
                                   r.intParam = 5;
                               }),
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
                           Req<TDL_GetClassListFromGlobalRestrictSecurity>([](auto& r) { r.firmCode = "F1"; }), 0,
                           nullptr,
                           Req<TDL_GetClassListFromGlobalRestrictSecurity>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.lsClassCodes = {"TQBR"};
                               })});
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
             Req<TDL_SetClassListToGlobalSecurityRestricted>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.settingsScope = 1;
                     r.secCode = "SBER";
                     r.isSideExist = 1;
                     r.side = 'S';
                     r.lsClassCodes = {"TQBR", "SMAL"};
                 }),
             0, "SetClassListToGlobalSecurityRestricted,\"additional\",(\"SBER\",\"S\"),2,(\"TQBR\",\"SMAL\"),"});
        f.steps.push_back({"GetClassListFromGlobalSecurityRestricted",
                           Req<TDL_GetClassListFromGlobalSecurityRestricted>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.settingsScope = 1;
                                   r.secCode = "SBER";
                                   r.isSideExist = 1;
                                   r.side = 'S';
                               }),
                           0, nullptr,
                           Req<TDL_GetClassListFromGlobalSecurityRestricted>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.settingsScope = 1;
                                   r.secCode = "SBER";
                                   r.isSideExist = 1;
                                   r.side = 'S';
                                   r.lsClassCodes = {"SMAL", "TQBR"};
                               })});
        f.steps.push_back({"SetClassListToRestrictionTemplateSecurityRestricted",
                           Req<TDL_SetClassListToRestrictionTemplateSecurityRestricted>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.templateCode = "R1";
                                   r.secCode = "GAZP";
                                   r.side = 'B';
                                   r.lsClassCodes = {"<ALL>"};
                               }),
                           0,
                           "SetClassListToRestrictionTemplateSecurityRestricted,\"main\",(\"R1\",\"GAZP\",\"B\"),1,(\"<"
                           "ALL>\"),"});
        f.steps.push_back({"GetClassListFromRestrictionTemplateSecurityRestricted",
                           Req<TDL_GetClassListFromRestrictionTemplateSecurityRestricted>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.templateCode = "R1";
                                   r.secCode = "GAZP";
                               }),
                           0, nullptr,
                           Req<TDL_GetClassListFromRestrictionTemplateSecurityRestricted>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.templateCode = "R1";
                                   r.secCode = "GAZP";
                                   r.lsClassCodes = {"<ALL>"};
                               })});
        // No side character: the NUL stays in the line.
        f.steps.push_back(
            {"SetItemToGlobalSecurityRestricted",
             Req<TDL_SetItemToGlobalSecurityRestricted>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.secCode = "LKOH";
                     r.lsClassCodes = {"TQBR"};
                 }),
             0, std::string("SetItemToGlobalSecurityRestricted,\"main\",(\"LKOH\",\"") + '\0' + "\"),1,(\"TQBR\"),"});
        f.steps.push_back({"GetItemFromGlobalSecurityRestricted",
                           Req<TDL_GetItemFromGlobalSecurityRestricted>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.secCode = "LKOH";
                               }),
                           0, nullptr,
                           Req<TDL_GetItemFromGlobalSecurityRestricted>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.secCode = "LKOH";
                                   r.lsClassCodes = {"TQBR"};
                               })});
        f.steps.push_back(
            {"SetItemToRestrictionTemplateSecurityRestricted",
             Req<TDL_SetItemToRestrictionTemplateSecurityRestricted>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "R1";
                     r.secCode = "LKOH";
                     r.isSideExist = 1;
                     r.side = 'B';
                     r.lsClassCodes = {"EQBR"};
                 }),
             0, "SetItemToRestrictionTemplateSecurityRestricted,\"main\",(\"R1\",\"LKOH\",\"B\"),1,(\"EQBR\"),"});
        f.steps.push_back({"SetItemToRestrictionTemplateSecurityRestricted",
                           Req<TDL_SetItemToRestrictionTemplateSecurityRestricted>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.templateCode = "R1";
                                   r.secCode = "LKOH";
                                   r.isSideExist = 1;
                                   r.side = 'B';
                               }),
                           1003});
        f.steps.push_back({"GetItemFromRestrictionTemplateSecurityRestricted",
                           Req<TDL_GetItemFromRestrictionTemplateSecurityRestricted>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.templateCode = "R1";
                                   r.secCode = "LKOH";
                                   r.isSideExist = 1;
                                   r.side = 'B';
                               }),
                           0, nullptr,
                           Req<TDL_GetItemFromRestrictionTemplateSecurityRestricted>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.templateCode = "R1";
                                   r.secCode = "LKOH";
                                   r.isSideExist = 1;
                                   r.side = 'B';
                                   r.lsClassCodes = {"EQBR"};
                               })});

        f.steps.push_back({"SetItemToRestrictionTemplateSecurityAllowed",
                           Req<TDL_SetItemToRestrictionTemplateSecurityAllowed>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.templateCode = "R1";
                                   r.secCode = "SBER";
                                   r.lsClassCodes = {"TQBR"};
                               }),
                           0, "SetItemToRestrictionTemplateSecurityAllowed,\"main\",(\"R1\",\"SBER\"),1,(\"TQBR\"),"});
        f.steps.push_back({"GetItemFromRestrictionTemplateSecurityAllowed",
                           Req<TDL_GetItemFromRestrictionTemplateSecurityAllowed>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.templateCode = "R1";
                                   r.secCode = "SBER";
                               }),
                           0, nullptr,
                           Req<TDL_GetItemFromRestrictionTemplateSecurityAllowed>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.templateCode = "R1";
                                   r.secCode = "SBER";
                                   r.lsClassCodes = {"TQBR"};
                               })});
        f.steps.push_back({"GetInstrumentListFromSecurityAllowedRestrictionTemplate",
                           Req<TDL_GetInstrumentListFromSecurityAllowedRestrictionTemplate>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.templateCode = "R1";
                               }),
                           0, nullptr,
                           Req<TDL_GetInstrumentListFromSecurityAllowedRestrictionTemplate>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.templateCode = "R1";
                                   r.lsInstruments = {"SBER"};
                               })});
        f.steps.push_back({"GetInstrumentListFromSecurityAllowedRestrictionTemplate",
                           Req<TDL_GetInstrumentListFromSecurityAllowedRestrictionTemplate>(
                               [](auto& r)
                               {
                                   r.firmCode = "F2";
                                   r.templateCode = "R1";
                               }),
                           11});
        f.steps.push_back({"RemoveInstrumentListFromSecurityAllowedRestrictionTemplate",
                           Req<TDL_RemoveInstrumentListFromSecurityAllowedRestrictionTemplate>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.templateCode = "R1";
                                   r.lsInstruments = {"SBER"};
                               }),
                           0,
                           "RemoveInstrumentListFromSecurityAllowedRestrictionTemplate,\"main\",(\"F1\",\"R1\",),,"});
        f.steps.push_back({"RemoveInstrumentListFromSecurityAllowedRestrictionTemplate",
                           Req<TDL_RemoveInstrumentListFromSecurityAllowedRestrictionTemplate>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.templateCode = "R1";
                                   r.lsInstruments = {"SBER"};
                               }),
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
             Req<TDL_SetItemToGlobalProhibitRepoByFirstPartSideAndTerm>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.secCode = "SBER";
                     r.isSideExist = 1;
                     r.side = 'B';
                     r.isRepoTermExist = 1;
                     r.repoTerm = 7;
                     r.lsClassCodes = {"TQBR"};
                 }),
             0, "SetItemToGlobalProhibitRepoByFirstPartSideAndTerm,\"main\",(\"SBER\",\"B\",\"7\"),1,(\"TQBR\"),"});
        f.steps.push_back({"GetItemFromGlobalProhibitRepoByFirstPartSideAndTerm",
                           Req<TDL_GetItemFromGlobalProhibitRepoByFirstPartSideAndTerm>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.secCode = "SBER";
                                   r.isSideExist = 1;
                                   r.side = 'B';
                                   r.isRepoTermExist = 1;
                                   r.repoTerm = 7;
                               }),
                           0, nullptr,
                           Req<TDL_GetItemFromGlobalProhibitRepoByFirstPartSideAndTerm>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.secCode = "SBER";
                                   r.isSideExist = 1;
                                   r.side = 'B';
                                   r.isRepoTermExist = 1;
                                   r.repoTerm = 7;
                                   r.lsClassCodes = {"TQBR"};
                               })});
        f.steps.push_back({"SetItemToGlobalProhibitRepoByFirstPartSideAndTerm",
                           Req<TDL_SetItemToGlobalProhibitRepoByFirstPartSideAndTerm>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.secCode = "SBER";
                                   r.isRepoTermExist = 1;
                                   r.repoTerm = -1;
                                   r.lsClassCodes = {"TQBR"};
                               }),
                           1003});
        f.steps.push_back(
            {"SetItemToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
             Req<TDL_SetItemToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "R1";
                     r.secCode = "SBER";
                     r.side = 'X';
                     r.repoTerm = -5;
                     r.lsClassCodes = {"TQBR"};
                 }),
             0,
             "SetItemToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm,\"main\",(\"R1\",\"SBER\",\"X\","
             "\"-5\"),1,(\"TQBR\"),"});
        f.steps.push_back({"GetItemFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
                           Req<TDL_GetItemFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.templateCode = "R1";
                                   r.secCode = "SBER";
                               }),
                           0, nullptr,
                           Req<TDL_GetItemFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.templateCode = "R1";
                                   r.secCode = "SBER";
                                   r.lsClassCodes = {"TQBR"};
                               })});
        f.steps.push_back(
            {"SetClassListToGlobalProhibitRepoByFirstPartSideAndTerm",
             Req<TDL_SetClassListToGlobalProhibitRepoByFirstPartSideAndTerm>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.settingsScope = 1;
                     r.secCode = "GAZP";
                     r.isRepoTermExist = 1;
                     r.repoTerm = 0;
                     r.lsClassCodes = {"EQBR"};
                 }),
             0,
             std::string("SetClassListToGlobalProhibitRepoByFirstPartSideAndTerm,\"additional\",(\"GAZP\",\"") + '\0' +
                 "\",\"0\"),1,(\"EQBR\"),"});
        f.steps.push_back({"GetClassListFromGlobalProhibitRepoByFirstPartSideAndTerm",
                           Req<TDL_GetClassListFromGlobalProhibitRepoByFirstPartSideAndTerm>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.settingsScope = 1;
                                   r.secCode = "GAZP";
                                   r.isRepoTermExist = 1;
                                   r.repoTerm = 0;
                               }),
                           0, nullptr,
                           Req<TDL_GetClassListFromGlobalProhibitRepoByFirstPartSideAndTerm>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.settingsScope = 1;
                                   r.secCode = "GAZP";
                                   r.isRepoTermExist = 1;
                                   r.repoTerm = 0;
                                   r.lsClassCodes = {"EQBR"};
                               })});
        f.steps.push_back({"SetClassListToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
                           Req<TDL_SetClassListToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.settingsScope = 1;
                                   r.templateCode = "R1";
                                   r.secCode = "GAZP";
                                   r.isSideExist = 1;
                                   r.side = 'S';
                                   r.lsClassCodes = {"EQBR"};
                               }),
                           0,
                           "SetClassListToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm,\"additional\",(\"R1\","
                           "\"GAZP\",\"S\",\"0\"),1,(\"EQBR\"),"});
        f.steps.push_back({"GetClassListFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
                           Req<TDL_GetClassListFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.settingsScope = 1;
                                   r.templateCode = "R1";
                                   r.secCode = "GAZP";
                                   r.isSideExist = 1;
                                   r.side = 'S';
                               }),
                           0, nullptr,
                           Req<TDL_GetClassListFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.settingsScope = 1;
                                   r.templateCode = "R1";
                                   r.secCode = "GAZP";
                                   r.isSideExist = 1;
                                   r.side = 'S';
                                   r.lsClassCodes = {"EQBR"};
                               })});
        f.steps.push_back(
            {"SetSecurityListToRestrictionTemplateRestrictRepoByFirstPartSide",
             Req<TDL_SetSecurityListToRestrictionTemplateRestrictRepoByFirstPartSide>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "R1";
                     r.classCode = "TQBR";
                     r.side = 3;
                     r.lsSecurityCodes = {"SBER"};
                 }),
             0,
             "SetSecurityListToRestrictionTemplateRestrictRepoByFirstPartSide,\"main\",(\"R1\",\"TQBR\",\"3\"),"
             "1,(\"SBER\"),"});
        f.steps.push_back({"SetSecurityListToRestrictionTemplateRestrictRepoByFirstPartSide",
                           Req<TDL_SetSecurityListToRestrictionTemplateRestrictRepoByFirstPartSide>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.templateCode = "R1";
                                   r.classCode = "TQBR";
                                   r.side = 1;
                                   r.lsSecurityCodes = {"SBER"};
                               }),
                           1003});
        f.steps.push_back({"GetSecurityListFromRestrictionTemplateRestrictRepoByFirstPartSide",
                           Req<TDL_GetSecurityListFromRestrictionTemplateRestrictRepoByFirstPartSide>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.templateCode = "R1";
                                   r.classCode = "TQBR";
                                   r.side = 3;
                               }),
                           0, nullptr,
                           Req<TDL_GetSecurityListFromRestrictionTemplateRestrictRepoByFirstPartSide>(
                               [](auto& r)
                               {
                                   r.firmCode = "F1";
                                   r.templateCode = "R1";
                                   r.classCode = "TQBR";
                                   r.side = 3;
                                   r.lsSecurityCodes = {"SBER"};
                               })});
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
             Req<TDL_RemoveSettingsFromGlobalRestOrdVolumeByAvgTurnover>(
                 [&](auto& r)
                 {
                     r.firmCode = "F1";
                     r.classList = {"TQBR", "EQBR"};
                     r.instrList = {"SBER"};
                 }),
             0, "RemoveSettingsFromGlobalRestOrdVolumeByAvgTurnover,\"main\",(TQBR,EQBR:[SBER]),1,,"},
            {"RemoveSettingsFromGlobalRestOrdVolumeByAvgTurnover",
             Req<TDL_RemoveSettingsFromGlobalRestOrdVolumeByAvgTurnover>(
                 [&](auto& r)
                 {
                     r.firmCode = "F1";
                     r.classList = {"TQBR", "EQBR"};
                     r.instrList = {"SBER"};
                 }),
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
             Req<TDL_RemoveSettingsFromRestrictionTemplateRestOrdVolumeByAvgTurnover>(
                 [&](auto& r)
                 {
                     r.firmCode = "F1";
                     r.settingsScope = 1;
                     r.templateCode = "R1";
                     r.classList = {"TQBR", "EQBR"};
                     r.instrList = {"SBER"};
                 }),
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
             Req<TDL_RemoveMaxPositionLimitFromGlobal>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.lsInstruments = {"SBER"};
                 }),
             1004},
            {"RemoveMaxPositionLimitFromGlobal",
             Req<TDL_RemoveMaxPositionLimitFromGlobal>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.settingsScope = 1;
                     r.lsInstruments = {"SBER"};
                 }),
             1019},
            {"RemoveMaxPositionLimitFromRestrictionTemplate",
             Req<TDL_RemoveMaxPositionLimitFromRestrictionTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "";
                     r.lsInstruments = {"SBER"};
                 }),
             1003},
            {"RemoveMinOrderQtyFromGlobal",
             Req<TDL_RemoveMinOrderQtyFromGlobal>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.settingsScope = 1;
                 }),
             1019},
            {"RemoveMinOrderValueFromGlobal",
             Req<TDL_RemoveMinOrderValueFromGlobal>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.lsClasses = {"TQBR"};
                 }),
             1004},
            {"RemoveMinOrderQtyFromRestrictionTemplate",
             Req<TDL_RemoveMinOrderQtyFromRestrictionTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "NONE";
                 }),
             1015},
            {"RemoveMinOrderValueFromRestrictionTemplate",
             Req<TDL_RemoveMinOrderValueFromRestrictionTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "R1";
                     r.lsClasses = {"TQBR"};
                 }),
             1004},
            {"RemoveMaxSettleDateByAssetTypeFromGlobal",
             Req<TDL_StringArrayStringsAndTwoInt>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.lsStrings = {"TQBR"};
                     r.intValue1 = 1;
                     r.intValue2 = 2;
                 }),
             1004},
            {"RemoveMaxSettleDateByAssetTypeFromRestrictionTemplate",
             Req<TDL_TwoStringArrayStringsAndTwoInt>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.lsStrings = {"TQBR"};
                 }),
             1003},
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
             Req<TDL_SetClassesWithPriceExportForMarketOrdersToGlobal>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.lsClasses = {"TQBR", "EQBR"};
                 }),
             0, "SetClassesWithPriceExportForMarketOrdersToGlobal,\"main\",,(TQBR,EQBR),"},
            {"GetClassesWithPriceExportForMarketOrdersFromGlobal",
             Req<TDL_GetClassesWithPriceExportForMarketOrdersFromGlobal>([](auto& r) { r.firmCode = "F1"; }), 0,
             nullptr,
             Req<TDL_GetClassesWithPriceExportForMarketOrdersFromGlobal>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.lsClasses = {"EQBR", "TQBR"};
                 })},
            {"GetClassesWithPriceExportForMarketOrdersFromGlobal",
             Req<TDL_GetClassesWithPriceExportForMarketOrdersFromGlobal>([](auto& r) { r.firmCode = "F2"; }), 11},
            {"AddClassToGlobalVolumeBasedCommission",
             Req<TDL_AddClassToGlobalVolumeBasedCommission>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.classCode = "TQBR";
                 }),
             0, "AddClassToGlobalVolumeBasedCommission,\"main\",,(\"TQBR\",[]),"},
            {"AddClassToGlobalVolumeBasedCommission",
             Req<TDL_AddClassToGlobalVolumeBasedCommission>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.classCode = "TQBR";
                 }),
             1016},
            {"AddClassToGlobalVolumeBasedCommission",
             Req<TDL_AddClassToGlobalVolumeBasedCommission>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.classCode = "EQBR";
                     r.lsClasses = {"TQBR"};
                 }),
             0, "AddClassToGlobalVolumeBasedCommission,\"main\",,(\"EQBR\",[TQBR]),"},
            {"AddClassToClientTemplateVolumeBasedCommission",
             Req<TDL_AddClassToClientTemplateVolumeBasedCommission>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateName = "T1";
                     r.classCode = "TQBR";
                 }),
             0, "AddClassToClientTemplateVolumeBasedCommission,\"main\",\"T1\",(\"TQBR\",[]),"},
            {"AddClassToClientSettingsVolumeBasedCommission",
             Req<TDL_AddClassToClientSettingsVolumeBasedCommission>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.clientCode = "C1";
                     r.classCode = "TQBR";
                 }),
             0, "AddClassToClientSettingsVolumeBasedCommission,\"main\",\"C1\",(\"TQBR\",[]),"},
            {"GetInstrumentListFromGlobalSecurityDiscounts",
             Req<TDL_GetInstrumentListFromGlobalSecurityDiscounts>([](auto& r) { r.firmCode = "F1"; }), 0, nullptr,
             Req<TDL_GetInstrumentListFromGlobalSecurityDiscounts>([](auto& r) { r.firmCode = "F1"; })},
            {"GetInstrumentListFromMarginTemplateSecurityDiscounts",
             Req<TDL_GetInstrumentListFromMarginTemplateSecurityDiscounts>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "NONE";
                 }),
             1015},
            {"GetInstrumentListFromClientSettingsSecurityDiscounts",
             Req<TDL_GetInstrumentListFromClientSettingsSecurityDiscounts>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.clientCode = "C9";
                     r.limitKind = 2;
                 }),
             1020},
            {"GetClassListFromInstrumentsWithoutCurrencyRiskGlobal",
             Req<TDL_GetClassListFromInstrumentsWithoutCurrencyRiskGlobal>([](auto& r) { r.firmCode = "F1"; }), 1004},
            {"SetInstrumentListForClassToInstrumentsWithoutCurrencyRiskGlobal",
             Req<TDL_SetInstrumentListForClassToInstrumentsWithoutCurrencyRiskGlobal>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.classCode = "TQBR";
                     r.lsInstruments = {"SBER"};
                 }),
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
    TDL_AdditionalSpotActive spot;
    spot.spotCode = code;
    spot.lotRatio = ratio;
    return spot;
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
            return Req<TDL_GetSpotListForBaseAssetFromBaseAssetsGlobal>(
                [&](auto& r)
                {
                    r.firmCode = "F1";
                    r.baseAsset = asset;
                    r.lsSpotCodes = spots;
                });
        };
        auto templated = [](const char* asset, const std::vector<TDL_AdditionalSpotActive>& spots)
        {
            return Req<TDL_GetSpotListForBaseAssetFromBaseAssetsTemplate>(
                [&](auto& r)
                {
                    r.firmCode = "F1";
                    r.templateCode = "T1";
                    r.baseAsset = asset;
                    r.lsSpotCodes = spots;
                });
        };
        auto codes = [](const Texts& items)
        {
            return Req<TDL_GetClientsListFromBaseAssetsTemplate>(
                [&](auto& r)
                {
                    r.firmCode = "F1";
                    r.templateCode = "T1";
                    r.lsClientCodes = items;
                });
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
            {"GetBaseAssetsListFromBaseAssetsGlobal",
             Req<TDL_GetBaseAssetsListFromBaseAssetsGlobal>([](auto& r) { r.firmCode = "F1"; }), 0, nullptr,
             Req<TDL_GetBaseAssetsListFromBaseAssetsGlobal>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.lsBaseAssets = {"BA1", "SI"};
                 })},
            {"SetSettingsToBaseAssetsTemplate", templated("SI", {SpotOf("SiH5", 2), SpotOf("SiU5", 0.25)}), 0,
             "SetSettingsToBaseAssetsTemplate,\"main\",(T1,SI),2,((SiH5,2.000000),(SiU5,0.250000)),"},
            {"GetSpotListForBaseAssetFromBaseAssetsTemplate", templated("SI", {}), 0, nullptr,
             templated("SI", {SpotOf("SiH5", 2), SpotOf("SiU5", 0.25)})},
            {"SetSettingsToBaseAssetsTemplate", templated("SI", {}), 0,
             "SetSettingsToBaseAssetsTemplate,\"main\",(T1,SI),0,(),"},
            {"GetSpotListForBaseAssetFromBaseAssetsTemplate", templated("SI", {}), 1004},
            {"GetBaseAssetsListFromBaseAssetsTemplate",
             Req<TDL_GetBaseAssetsListFromBaseAssetsTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "T1";
                 }),
             0, nullptr,
             Req<TDL_GetBaseAssetsListFromBaseAssetsTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "T1";
                     r.lsBaseAssets = {"BA1"};
                 })},
            {"GetClientsListFromBaseAssetsTemplate", codes({}), 0, nullptr, codes({"C2", "C1"})},
            {"SetClientsListOfBaseAssetsTemplate",
             Req<TDL_SetClientsListOfBaseAssetsTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "T1";
                     r.lsClientCodes = {"C4", "C5"};
                 }),
             0, "SetClientsListOfBaseAssetsTemplate,\"main\",T1,2,(C4,C5),"},
            {"GetClientsListFromBaseAssetsTemplate", codes({}), 0, nullptr, codes({"C4", "C5"})},
            {"SetClientsListOfBaseAssetsTemplate",
             Req<TDL_SetClientsListOfBaseAssetsTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateCode = "T1";
                 }),
             0, "SetClientsListOfBaseAssetsTemplate,\"main\",T1,0,(),"},
            {"GetClientsListFromBaseAssetsTemplate", codes({}), 1004},
            {"GetListOfBaseAssetsTemplates", Req<TDL_GetListOfBaseAssetsTemplates>([](auto& r) { r.firmCode = "F1"; }),
             0, nullptr,
             Req<TDL_GetListOfBaseAssetsTemplates>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.lsBaseAssetsTemplateCodes = {"T1"};
                 })},
            {"GetBaseAssetsGlobalRestrictOptionOrders",
             Req<TDL_GetBaseAssetsGlobalRestrictOptionOrders>([](auto& r) { r.firmCode = "F1"; }), 0, nullptr,
             Req<TDL_GetBaseAssetsGlobalRestrictOptionOrders>([](auto& r) { r.firmCode = "F1"; })},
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
    TDL_PriceLimit limit;
    limit.activeCode = code;
    limit.priceType = type;
    limit.deviationPercent = deviation;
    return limit;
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
    TDL_SpreadTier tier;
    tier.tierName = name;
    tier.tierTerm = term;
    return tier;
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
        {
            return Req<TDL_GetSpreadTiersFromPortfolioRiskConfigGlobal>(
                [&](auto& r)
                {
                    r.firmCode = "F1";
                    r.lsTiers = tiers;
                });
        };
        auto tiersOf = [](const char* templateName, const std::vector<TDL_SpreadTier>& tiers)
        {
            return Req<TDL_GetSpreadTiersFromPortfolioRiskConfigTemplate>(
                [&](auto& r)
                {
                    r.firmCode = "F1";
                    r.templateName = templateName;
                    r.lsTiers = tiers;
                });
        };
        auto tiersOn = [](const char* asset, const std::vector<TDL_SpreadTier>& tiers)
        {
            return Req<TDL_GetSpreadTiersFromPortfolioRiskConfigOnBaseAsset>(
                [&](auto& r)
                {
                    r.firmCode = "F1";
                    r.baseAsset = asset;
                    r.lsTiers = tiers;
                });
        };
        auto assetsOf = [](const char* templateName, const Texts& assets)
        {
            return Req<TDL_GetAdditionalBaseAssetsListFromPortfolioRiskConfigTemplate>(
                [&](auto& r)
                {
                    r.firmCode = "F1";
                    r.templateName = templateName;
                    r.lsAdditionalBaseAssets = assets;
                });
        };
        auto assetsOn = [](const char* asset, const Texts& assets)
        {
            return Req<TDL_GetAdditionalBaseAssetsListFromPortfolioRiskConfigOnBaseAsset>(
                [&](auto& r)
                {
                    r.firmCode = "F1";
                    r.baseAsset = asset;
                    r.lsAdditionalBaseAssets = assets;
                });
        };
        auto clientsOf = [](const char* templateName, const Texts& clients)
        {
            return Req<TDL_GetClientsListFromPortfolioRiskConfigTemplate>(
                [&](auto& r)
                {
                    r.firmCode = "F1";
                    r.templateName = templateName;
                    r.lsClientCodes = clients;
                });
        };
        auto main = [](const char* tag, const char* currency, bool isKind, int kind, int liquidation, bool isMode,
                       int mode, int full)
        {
            TDL_MainSettingsOfPortfolioRiskConfigGlobal m;
            m.boardTag = tag;
            m.currency = currency;
            m.isLimitKind = isKind;
            m.limitKind = kind;
            m.optionLiquidationValueByTheoreticalPrice = liquidation;
            m.isPortfolioValueMode = isMode;
            m.portfolioValueMode = mode;
            m.useFullPortfolioValue = full;
            return m;
        };
        auto setMain = [](const TDL_MainSettingsOfPortfolioRiskConfigGlobal& m)
        {
            return Req<TDL_SetMainSettingsToPortfolioRiskConfigGlobal>(
                [&](auto& r)
                {
                    r.firmCode = "F1";
                    r.settings = m;
                });
        };
        auto getMain = [](const TDL_MainSettingsOfPortfolioRiskConfigGlobal& m)
        {
            return Req<TDL_GetMainSettingsFromPortfolioRiskConfigGlobal>(
                [&](auto& r)
                {
                    r.firmCode = "F1";
                    r.settings = m;
                });
        };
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
             Req<TDL_SetMainSettingsToPortfolioRiskConfigGlobal>([](auto& r) { r.firmCode = "F1"; }), 0,
             "SetMainSettingsToPortfolioRiskConfigGlobal,\"main\",,1,(,,0,0,0,0,0,0)"},
            {"GetMainSettingsFromPortfolioRiskConfigGlobal", getMain({}), 0, nullptr,
             getMain(main("TAG1", "USD", false, -1, 0, false, 0, 0))},

            {"SetSpreadTiersToPortfolioRiskConfigTemplate",
             Req<TDL_SetSpreadTiersToPortfolioRiskConfigTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateName = "TPL1";
                     r.lsTiers = {TierOf("T1", 30), TierOf("T2", 90)};
                 }),
             0, "SetSpreadTiersToPortfolioRiskConfigTemplate,\"main\",TPL1,2,((T1,30),(T2,90)),"},
            {"GetSpreadTiersFromPortfolioRiskConfigTemplate", tiersOf("TPL1", {TierOf("X", 1)}), 0, nullptr,
             tiersOf("TPL1", {TierOf("X", 1), TierOf("T1", 30), TierOf("T2", 90)})},
            {"SetSpreadTiersToPortfolioRiskConfigGlobal",
             Req<TDL_SetSpreadTiersToPortfolioRiskConfigGlobal>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.lsTiers = {TierOf("T9", 5)};
                 }),
             0, "SetSpreadTiersToPortfolioRiskConfigGlobal,\"main\",,1,((T9,5)),"},
            {"GetSpreadTiersFromPortfolioRiskConfigGlobal", tiersGlobal({}), 0, nullptr,
             tiersGlobal({TierOf("T9", 5)})},
            // A tier name its field cannot hold is refused; nothing changes.
            {"SetSpreadTiersToPortfolioRiskConfigGlobal",
             Req<TDL_SetSpreadTiersToPortfolioRiskConfigGlobal>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.lsTiers = {TierOf("TIER000000013", 5)};
                 }),
             1003},
            {"GetSpreadTiersFromPortfolioRiskConfigGlobal", tiersGlobal({}), 0, nullptr,
             tiersGlobal({TierOf("T9", 5)})},
            {"SetSpreadTiersToPortfolioRiskConfigOnBaseAsset",
             Req<TDL_SetSpreadTiersToPortfolioRiskConfigOnBaseAsset>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.baseAsset = "BA1";
                     r.lsTiers = {TierOf("T3", 7)};
                 }),
             0, "SetSpreadTiersToPortfolioRiskConfigOnBaseAsset,\"main\",BA1,1,((T3,7)),"},
            {"GetSpreadTiersFromPortfolioRiskConfigOnBaseAsset", tiersOn("BA1", {}), 0, nullptr,
             tiersOn("BA1", {TierOf("T3", 7)})},
            {"GetSpreadTiersFromPortfolioRiskConfigOnBaseAsset", tiersOn("BA12345678901", {}), 1003},

            {"GetAdditionalBaseAssetsListFromPortfolioRiskConfigTemplate", assetsOf("TPL1", {}), 0, nullptr,
             assetsOf("TPL1", {"BA3", "BA2"})},
            {"SetAdditionalBaseAssetsListToPortfolioRiskConfigTemplate",
             Req<TDL_SetAdditionalBaseAssetsListToPortfolioRiskConfigTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateName = "TPL1";
                     r.lsAdditionalBaseAssets = {"BA4", "BA5"};
                 }),
             0, "SetAdditionalBaseAssetsListToPortfolioRiskConfigTemplate,\"main\",TPL1,2,(BA4,BA5),"},
            {"GetAdditionalBaseAssetsListFromPortfolioRiskConfigTemplate", assetsOf("TPL1", {}), 0, nullptr,
             assetsOf("TPL1", {"BA4", "BA5"})},
            {"SetAdditionalBaseAssetsListToPortfolioRiskConfigOnBaseAsset",
             Req<TDL_SetAdditionalBaseAssetsListToPortfolioRiskConfigOnBaseAsset>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.baseAsset = "BA1";
                     r.lsAdditionalBaseAssets = {"BA6"};
                 }),
             0, "SetAdditionalBaseAssetsListToPortfolioRiskConfigOnBaseAsset,\"main\",BA1,1,(BA6),"},
            {"GetAdditionalBaseAssetsListFromPortfolioRiskConfigOnBaseAsset", assetsOn("BA1", {}), 0, nullptr,
             assetsOn("BA1", {"BA6"})},
            {"GetClientsListFromPortfolioRiskConfigTemplate", clientsOf("TPL1", {"X"}), 0, nullptr,
             clientsOf("TPL1", {"X", "C1", "C2"})},
            {"SetClientsListOfPortfolioRiskConfigTemplate",
             Req<TDL_SetClientsListOfPortfolioRiskConfigTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateName = "TPL1";
                 }),
             0, "SetClientsListOfPortfolioRiskConfigTemplate,\"main\",TPL1,0,(),"},
            {"AddPortfolioRiskConfigTemplate", add("TPL2", "BA2"), 0,
             "AddPortfolioRiskConfigTemplate,\"main\",,1,(\"TPL2\",\"BA2\"),"},
            {"AddPortfolioRiskConfigTemplate", add("TPL2", "BA2"), 1016},
            {"AddPortfolioRiskConfigTemplate", add("TPL3", "BASEASSET0013"), 1013},
            {"GetTrdAccListFromPortfolioRiskConfigGlobal",
             Req<TDL_GetTrdAccListFromPortfolioRiskConfigGlobal>([](auto& r) { r.firmCode = "F1"; }), 0, nullptr,
             Req<TDL_GetTrdAccListFromPortfolioRiskConfigGlobal>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.lsTrdAccs = {"ACC1"};
                 })},
            {"GetTrdAccListFromPortfolioRiskConfigTemplate",
             Req<TDL_GetTrdAccListFromPortfolioRiskConfigTemplate>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.templateName = "NONE";
                 }),
             1015},
            {"GetTrdAccListFromPortfolioRiskConfigOnBaseAsset",
             Req<TDL_GetTrdAccListFromPortfolioRiskConfigOnBaseAsset>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.baseAsset = "BA1";
                 }),
             0, nullptr,
             Req<TDL_GetTrdAccListFromPortfolioRiskConfigOnBaseAsset>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.baseAsset = "BA1";
                 })},
            {"GetBaseAssetsListWithPortfolioRiskConfigOnBaseAssetSection",
             Req<TDL_GetBaseAssetsListWithPortfolioRiskConfigOnBaseAssetSection>([](auto& r) { r.firmCode = "F1"; }), 0,
             nullptr,
             Req<TDL_GetBaseAssetsListWithPortfolioRiskConfigOnBaseAssetSection>(
                 [](auto& r)
                 {
                     r.firmCode = "F1";
                     r.lsBaseAssets = {"BA1"};
                 })},
        };
        return f;
    }();
    return family;
}

TDL_RestrictMaxValue MaxValueOf(const Texts& classes, int side, double value)
{
    TDL_RestrictMaxValue e;
    e.lsClassCodes = classes;
    e.side = side;
    e.maxValue = value;
    return e;
}
TDL_ProhibitedSettlementCurrency ProhibitedOf(const char* currency, const Texts& classes, const Texts& instruments)
{
    TDL_ProhibitedSettlementCurrency e;
    e.settlementCurrency = currency;
    e.lsClassCodes = classes;
    e.lsInstrumentCodes = instruments;
    return e;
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
            TDL_GetSCSettingsFromRestrictMaxValueForSettlementCurrencyRestrictionTemplate r;
            r.firmCode = "F1";
            r.templateCode = templateCode;
            r.settlementCurrency = "USD";
            r.settingsScopes = scope;
            r.lsCp = items;
            return r;
        };
        auto scGlobal = [](int scope, const std::vector<TDL_RestrictMaxValue>& items)
        {
            TDL_GetSCSettingsFromRestrictMaxValueForSettlementCurrencyGlobal r;
            r.firmCode = "F1";
            r.settlementCurrency = "USD";
            r.settingsScopes = scope;
            r.lsCp = items;
            return P(r);
        };
        auto cp = [](const char* templateCode, int scope, const std::vector<TDL_ProhibitedSettlementCurrency>& items)
        {
            TDL_GetCPSettingsFromProhibitedCPAndSettlementCurrencyRestrictionTemplate r;
            r.firmCode = "F1";
            r.templateCode = templateCode;
            r.cP = "CP01";
            r.settingsScopes = scope;
            r.lsCp = items;
            return r;
        };
        auto cpGlobal = [](int scope, const std::vector<TDL_ProhibitedSettlementCurrency>& items)
        {
            TDL_GetCPSettingsFromProhibitedCPAndSettlementCurrencyGlobal r;
            r.firmCode = "F1";
            r.cP = "CP01";
            r.settingsScopes = scope;
            r.lsCp = items;
            return P(r);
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

const std::vector<const Family*>& Families()
{
    static const std::vector<const Family*> families = {
        &CodeListFamily(),       &TemplateClientListFamily(), &KeyedListFamily(),     &SecurityViewFamily(),
        &TradeAccountFamily(),   &LimitKindFamily(),          &PartnerFamily(),       &RestrictionFamily(),
        &RemovalFamily(),        &CommissionClassFamily(),    &CurrencyRiskFamily(),  &BaseAssetFamily(),
        &StoredCodeListFamily(), &PriceLimitFamily(),         &PortfolioRiskFamily(), &SettlementCurrencyFamily()};
    return families;
}

class ListCommands : public command_tests::CommandFirms
{
protected:
    ListCommands() : CommandFirms("tessary-lists", kPort, kEditor, kReader) {}
};
} // namespace

std::set<std::string> ListRowCases()
{
    std::set<std::string> names;
    for (const Family* family : Families())
        for (const Step& s : family->steps)
            names.insert(s.command);
    return names;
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
    auto restriction = Req<TDL_SetItemToGlobalSecurityRestricted>(
        [](auto& r)
        {
            r.firmCode = "F1";
            r.secCode = "SBER";
            r.lsClassCodes = {"TQBR"};
        });
    ASSERT_EQ(Run("SetItemToGlobalSecurityRestricted", restriction), 0);
    auto repo = Req<TDL_SetItemToGlobalProhibitRepoByFirstPartSideAndTerm>(
        [](auto& r)
        {
            r.firmCode = "F1";
            r.secCode = "GAZP";
            r.repoTerm = 3;
            r.lsClassCodes = {"EQBR"};
        });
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
    auto entry = Req<TDL_SetInstrListForClassToMarginTemplateLimitAllowedSecurityByClasses>(
        [](auto& r)
        {
            r.firmCode = "F1";
            r.templateCode = "TPL1";
            r.classCode = "CLS1";
            r.lsInstruments = {"SEC1", "SEC2"};
        });
    ASSERT_EQ(Run("SetInstrListForClassToMarginTemplateLimitAllowedSecurityByClasses", entry), 0);
    EXPECT_EQ(Lines(),
              "SetInstrListForClassToMarginTemplateLimitAllowedSecurityByClasses, main, TPL1, 1, CLS1=SEC1, SEC2\r\n");
    auto view = Req<TDL_SetAssetSecuritiesByClassesToGlobal>(
        [](auto& r)
        {
            r.firmCode = "F1";
            r.lsSettings = {CodeWith("CLS1", {"SEC1", "SEC2"}), CodeWith("CLS2", {})};
        });
    ASSERT_EQ(Run("SetAssetSecuritiesByClassesToGlobal", view), 0);
    EXPECT_EQ(Lines(), "SetAssetSecuritiesByClassesToGlobal, main, , 2, CLS1=SEC1, SEC2, CLS2=\r\n");
}
