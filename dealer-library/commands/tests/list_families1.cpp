// One part of the tables of the list families (test_list_commands.cpp).
#include "list_families.h"

namespace list_families
{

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
} // namespace list_families
