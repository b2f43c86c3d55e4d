// One part of the tables of the list families (test_list_commands.cpp).
#include "list_families.h"

namespace list_families
{

// Setters with the getter that reads their list back.
const Family& CodeListFamily()
{
    // Each step gives a command name, a request, the expected code, the expected text and, for a
    // getter, the expected request after the call. The steps build on one another, so their order
    // matters. The getter appends to the caller's list: a request holding X comes back as X, P1,
    // P2, P3. The empty SetAllowedPartnersToGlobal must return 1003 and leave the stored list
    // alone, which the next getter shows by still expecting P1, P2, P3. Unknown owners fail with
    // their own codes: template NONE gives 1015, client C9 gives 1020 and user number 9 gives
    // 1026.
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
    // GetListOfClientSettings closes the table and expects just C1, the one client code whose
    // settings were written with code 0. The failed read of C9 must therefore not create an entry.
    // A new step that writes settings for another client before it also changes this expected
    // list. The empty list for EQBR with T1 is accepted with count 0, unlike the empty global
    // lists that give 1003.
    return family;
}

// Client lists of templates, sub-clients and the lists of codes of a kind.
const Family& TemplateClientListFamily()
{
    // The getters again append, so X stays ahead of C1 and C2. One bad element rejects the whole
    // request: C1 is accepted in the first step, but together with the thirteen-character
    // CLIENT0000013 it must give 1010. An empty client list is valid here, unlike in the code
    // lists: R1 is written with count 0 and read back with code 0 and no clients. The firm code
    // matters too: for GetListOfMarginTemplates F1 lists M1 while F9 gives 1002, and for GetTPList
    // F2 gives 11 while F1 gives 1004.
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
    // The lists of template codes expect one code each, T1, M1 and R1. The earlier step that named
    // template NONE failed with 1015, so it must not have added a template that
    // GetListOfClientTemplates would then report.
    return family;
}

// Keyed lists of currencies and tags; the security views are read back
// after the whole-view setters wrote them.
const Family& KeyedListFamily()
{
    // The text keeps the order of the request while the getter returns sorted data. USD with TQBR,
    // EQBR followed by an empty EUR is logged in that order, but is read back as EUR with no
    // values, then USD with EQBR, TQBR. The caller's own X entry stays in front and is not sorted
    // in. A key may have an empty list, as EUR shows. Limits are checked per key and per value:
    // key TAG55 gives 1022 where T1 passes, a value of 256 characters gives 1003, and so does an
    // empty owner code.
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
    // No step above writes commitment tags, so the last getter expects 1004 rather than an empty
    // list with code 0. Adding a setter for them earlier in the table would change that
    // expectation.
    return family;
}

// Builds the steps for three kinds of security list, each in three places, through nine
// AddViewSteps calls generated by two local macros. The request types differ for each pair of kind
// and place, so they are passed as template arguments and their names are pasted together from the
// kind and the place. The finished table is kept in a static and shared by later calls.
const Family& SecurityViewFamily()
{
    // The lambda is called on the spot, which lets ordinary statements fill the table while the
    // static itself stays const. It runs once, on the first call, and the language makes that
    // initialisation thread-safe.
    static const Family family = []
    {
        // The step list starts empty and is filled by the calls below. The macros refer to this
        // variable by its name f, so renaming it means changing VIEW_STEPS as well.
        Family f{"security views", kBase, {}};
// Pastes the four request type names and passes the kind and the place on as strings. For
// LimitAllowedSecurity and Global the first type becomes
// TDL_SetInstrListForClassToGlobalLimitAllowedSecurityByClasses and the third
// TDL_SetLimitAllowedSecurityByClassesToGlobal, so the place stands before the kind in the first
// two names and at the end in the last two. A pair whose types do not follow this pattern fails to
// compile. The expansion ends with its own semicolon, so the uses carry none.
#define VIEW_STEPS(Fam, Place, owner)                                                                                  \
    AddViewSteps<TDL_SetInstrListForClassTo##Place##Fam##ByClasses,                                                    \
                 TDL_SetClassListForInstrTo##Place##Fam##ByInstruments, TDL_Set##Fam##ByClassesTo##Place,              \
                 TDL_Set##Fam##ByInstrumentsTo##Place>(f.steps, #Fam, #Place, owner);
// Repeats one kind for each place, with the code of the owner that the place needs. Global has no
// owner and passes nullptr, MarginTemplate passes M1 and ClientSettings passes C1. VIEW_STEPS is
// expanded when VIEW_PLACES is used, not here, so it has to stay defined until the last use.
#define VIEW_PLACES(Fam)                                                                                               \
    VIEW_STEPS(Fam, Global, nullptr)                                                                                   \
    VIEW_STEPS(Fam, MarginTemplate, "M1")                                                                              \
    VIEW_STEPS(Fam, ClientSettings, "C1")
        // Three uses with three places each give nine calls, and the steps land in the table in
        // this order: all places of one kind before the next kind. A further kind takes one more
        // line here, provided its twelve request types exist. Both macros are removed afterwards
        // so that their short names do not reach the rest of the file.
        VIEW_PLACES(LimitAllowedSecurity)
        VIEW_PLACES(AssetSecurities)
        VIEW_PLACES(RestShortSecurities)
#undef VIEW_PLACES
#undef VIEW_STEPS
        return f;
    }();
    // The reference points to the static table, which lives until the program ends, so callers can
    // keep it without copying.
    return family;
}
} // namespace list_families
