// Every row of the record definition files: its manifest against the record
// tables as the commands define them, and a round trip of a request built
// from that manifest through the row's reader and writer.
#include "PayloadTestSupport.h"
#include "RecordRegistry.h"
#include "RecordTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace payload_test;
using namespace DLRecords;
using namespace record_test;

namespace
{

// Record -> flags (R read, W written, E element only) and its fields in
// declaration order as key:kind, list and section fields with their element.
const std::map<std::string, std::string>& ExpectedRows()
{
    // Each value is one line of text in the form Manifest produces: the flags first, then a space
    // and key:kind for each field, with the element name in angle brackets where there is one.
    // Long manifests are split into adjacent literals that the language joins with nothing in
    // between, so a piece that continues has to end in a space. Without it
    // "lsPartnerCodes:text_list " and "lsSettleCodes:text_list" would run together and the
    // comparison would fail. A new record needs its row here as well as its definition, or the
    // first test below reports it.
    static const std::map<std::string, std::string> rows = {
        // element shapes
        {"TDL_StringsPair", "E str1:text str2:text"},
        {"TDL_PairOfStringPairs", "E pair1:section<TDL_StringsPair> pair2:section<TDL_StringsPair>"},
        {"TDL_StringToArrayStrings", "E strCode:text lsStrings:text_list"},
        {"TDL_StringListToString", "E str:text lsStrings:text_list"},
        {"TDL_IntToArrayString", "E intParam:int lsStrings:text_list"},
        {"TDL_IntTwoArrayStrings", "E intParam:int lsClasses:text_list lsSettleCodes:text_list"},
        {"TDL_StringAndDouble", "RW str:text value:double"},
        {"TDL_TwoStringsAndArrayStrings", "E strParam1:text strParam2:text lsStrings:text_list"},
        {"TDL_StringToStringWithArrayStrings", "E strParam1:text stringToArrayStrings:list<TDL_StringToArrayStrings>"},
        // texts and single numbers
        {"TDL_String", "R firmCode:text"},
        {"TDL_OneString", "R firmCode:text strParam:text"},
        {"TDL_TwoStrings", "RW firmCode:text strParam:text"},
        {"TDL_ThreeStrings", "RW firmCode:text strParam1:text strParam2:text"},
        {"TDL_StringAndInt", "R firmCode:text intParam1:int"},
        {"TDL_TwoStringsAndInt", "RW firmCode:text strParam1:text intParam1:int"},
        {"TDL_ThreeStringsAndInt", "R strParam1:text intParam1:int strParam2:text strParam3:text"},
        {"TDL_FourStringsAndInt", "R strPara1:text intParam:int strParam2:text strParam3:text strParam4:text"},
        {"TDL_StringAndBool", "RW firmCode:text boolParam1:bool"},
        {"TDL_TwoStringsAndBool", "RW firmCode:text strParam1:text boolParam1:bool"},
        {"TDL_ThreeStringsAndBool", "RW strParam1:text boolParam1:bool strParam2:text firmCode:text"},
        {"TDL_TwoStringsAndDouble", "RW strParam1:text strParam2:text value:double"},
        {"TDL_TwoStringAndDouble", "RW doubleParam1:double firmCode:text strParam1:text"},
        {"TDL_ThreeStringsAndDouble", "RW doubleParam1:double strParam1:text strParam2:text firmCode:text"},
        {"TDL_StringAndThreeDouble", "RW doubleParam1:double doubleParam2:double doubleParam3:double firmCode:text"},
        {"TDL_TwoStringsAndThreeDouble",
         "RW doubleParam1:double doubleParam2:double doubleParam3:double strParam1:text firmCode:text"},
        {"TDL_TwoStringsAndTwoDouble", "RW doubleParam1:double doubleParam2:double strParam1:text firmCode:text"},
        {"TDL_ThreeStringsAndTwoDouble",
         "RW doubleParam1:double doubleParam2:double strParam1:text strParam2:text firmCode:text"},
        // plain lists
        {"TDL_StringAndArray", "RW firmCode:text lsStrings:text_list"},
        {"TDL_TwoStringsAndArray", "RW firmCode:text strParam:text lsStrings:text_list"},
        {"TDL_ThreeStringsAndArray", "RW firmCode:text strParam1:text strParam2:text lsStrings:text_list"},
        {"TDL_ThreeStringsAndIntAndArrayStrings",
         "RW strParam1:text intParam:int strParam2:text strParam3:text lsStrings:text_list"},
        {"TDL_StringArrayStringsAndTwoInt", "R firmCode:text lsStrings:text_list intValue1:int intValue2:int"},
        {"TDL_TwoStringArrayStringsAndTwoInt",
         "R firmCode:text strParam1:text lsStrings:text_list intValue1:int intValue2:int"},
        {"TDL_StringAndArrayOfInt", "RW firmCode:text lsInt:int_list"},
        {"TDL_TwoStringsAndArrayOfDoubles", "RW firmCode:text strParam:text lsDouble:double_list"},
        // lists of element records and nested sections
        {"TDL_StringAndArrayStringListToString",
         "RW firmCode:text lsStringToArrayStrings:list<TDL_StringListToString>"},
        {"TDL_TwoStringsAndArrayStringListToString",
         "RW firmCode:text strParam1:text lsStringToArrayStrings:list<TDL_StringListToString>"},
        {"TDL_StringIntToArrayString", "RW firmCode:text lsIntToString:list<TDL_IntToArrayString>"},
        {"TDL_TwoStringsAndArrayStringToInt",
         "RW firmCode:text strParam:text lsIntToString:list<TDL_IntToArrayString>"},
        {"TDL_StringAndTwoArrayStringsToInt", "RW firmCode:text lsIntToStrings:list<TDL_IntTwoArrayStrings>"},
        {"TDL_TwoStringsAndTwoArrayStringsToInt",
         "RW firmCode:text strParam:text lsIntToStrings:list<TDL_IntTwoArrayStrings>"},
        {"TDL_TwoStringsAndArrayOfDoubleToString",
         "RW firmCode:text strParam1:text lsDoubleToStr:list<TDL_StringAndDouble>"},
        {"TDL_ThreeStringsAndArrayOfDoubleToString",
         "RW firmCode:text strParam1:text strParam2:text lsDoubleToStr:list<TDL_StringAndDouble>"},
        {"TDL_StringAndArrayStringPairs", "RW firmCode:text lsStrings:list<TDL_PairOfStringPairs>"},
        {"TDL_StringWithIntAndArrayOfStringToArrayString",
         "RW firmCode:text intParam1:int stringToArrayStrings:list<TDL_StringToArrayStrings>"},
        {"TDL_StringWithIntAndArrayOfStringToStringToArrayString",
         "RW firmCode:text intParam1:int stringToStringWithArrayStrings:list<TDL_StringToStringWithArrayStrings>"},
        {"TDL_StringAndIntAndTwoStringsAndArrayStrings",
         "R strParam:text intParam:int settings:section<TDL_TwoStringsAndArrayStrings>"},
        {"TDL_StringAndIntAndArrayOfTwoStringsAndArrayStrings",
         "RW strParam:text intParam:int lsSettings:list<TDL_TwoStringsAndArrayStrings>"},
        {"TDL_StringAndIntAndArrayOfStringToString", "RW strParam:text intParam:int lsSettings:list<TDL_StringsPair>"},
        // file commands and client-settings restricted securities
        {"TDL_DLOpenFile", "R firmCode:text nMode:int"},
        {"TDL_DLUpdateFile", "R firmCode:text"},
        {"TDL_DLCloseFile", "R firmCode:text"},
        {"TDL_DLGetFirmList", "RW lsFirmList:text_list"},
        {"TDL_AddInstrForClassToClientSettingsRestrictedSecurity",
         "R firmCode:text settingsScope:int clientCode:text classCode:text instrument:text"},
        {"TDL_RemoveInstrForClassFromClientSettingsRestrictedSecurity",
         "R firmCode:text settingsScope:int clientCode:text classCode:text instrument:text"},
        {"TDL_SetInstrListForClassToClientSettingsRestrictedSecurity",
         "R firmCode:text settingsScope:int clientCode:text classCode:text lsInstruments:text_list"},
        {"TDL_GetListOfClassesFromClientSettingsRestrictedSecurity",
         "RW firmCode:text settingsScope:int clientCode:text lsClasses:text_list"},
        {"TDL_GetListOfInstrumentsForClassFromClientSettingsRestrictedSecurity",
         "RW firmCode:text settingsScope:int clientCode:text classCode:text lsInstruments:text_list"},
        // PartnerRecords
        {"TDL_PartnersAndSettleCodesRestrictions",
         "E classCode:text lsSettleCodes:text_list operationSide:int maxTerm:int64 lsCP:text_list"},
        {"TDL_AddItemToGlobalAllowedPartnersAndSettleCodes",
         "R firmCode:text classCode:text partnerCode:text settleCode:text"},
        {"TDL_AddItemToClientSettingsAllowedPartnersAndSettleCodes",
         "R firmCode:text clientCode:text classCode:text partnerCode:text settleCode:text"},
        {"TDL_AddItemToClientTemplateAllowedPartnersAndSettleCodes",
         "R firmCode:text templateCode:text classCode:text partnerCode:text settleCode:text"},
        {"TDL_AddItemToGlobalProhibitedPartnersAndSettleCodes",
         "R firmCode:text classCode:text partnerCode:text settleCode:text"},
        {"TDL_AddItemToClientSettingsProhibitedPartnersAndSettleCodes",
         "R firmCode:text clientCode:text classCode:text partnerCode:text settleCode:text"},
        {"TDL_AddItemToClientTemplateProhibitedPartnersAndSettleCodes",
         "R firmCode:text templateCode:text classCode:text partnerCode:text settleCode:text"},
        {"TDL_RemoveItemFromGlobalAllowedPartnersAndSettleCodes",
         "R firmCode:text classCode:text partnerCode:text settleCode:text"},
        {"TDL_RemoveItemFromClientSettingsAllowedPartnersAndSettleCodes",
         "R firmCode:text clientCode:text classCode:text partnerCode:text settleCode:text"},
        {"TDL_RemoveItemFromClientTemplateAllowedPartnersAndSettleCodes",
         "R firmCode:text templateCode:text classCode:text partnerCode:text settleCode:text"},
        {"TDL_RemoveItemFromGlobalProhibitedPartnersAndSettleCodes",
         "R firmCode:text classCode:text partnerCode:text settleCode:text"},
        {"TDL_RemoveItemFromClientSettingsProhibitedPartnersAndSettleCodes",
         "R firmCode:text clientCode:text classCode:text partnerCode:text settleCode:text"},
        {"TDL_RemoveItemFromClientTemplateProhibitedPartnersAndSettleCodes",
         "R firmCode:text templateCode:text classCode:text partnerCode:text settleCode:text"},
        {"TDL_SetItemToGlobalAllowedPartnersAndSettleCodes",
         "R firmCode:text classCode:text lsPartnerCodes:text_list lsSettleCodes:text_list"},
        {"TDL_SetItemToClientSettingsAllowedPartnersAndSettleCodes",
         "R firmCode:text clientCode:text classCode:text lsPartnerCodes:text_list lsSettleCodes:text_list"},
        {"TDL_SetItemToClientTemplateAllowedPartnersAndSettleCodes",
         "R firmCode:text templateCode:text classCode:text lsPartnerCodes:text_list lsSettleCodes:text_list"},
        {"TDL_SetItemToGlobalProhibitedPartnersAndSettleCodes",
         "R firmCode:text classCode:text lsPartnerCodes:text_list lsSettleCodes:text_list"},
        {"TDL_SetItemToClientSettingsProhibitedPartnersAndSettleCodes",
         "R firmCode:text clientCode:text classCode:text lsPartnerCodes:text_list lsSettleCodes:text_list"},
        {"TDL_SetItemToClientTemplateProhibitedPartnersAndSettleCodes",
         "R firmCode:text templateCode:text classCode:text lsPartnerCodes:text_list lsSettleCodes:text_list"},
        {"TDL_GetItemFromGlobalAllowedPartnersAndSettleCodes",
         "RW firmCode:text classCode:text lsPartnerCodes:text_list lsSettleCodes:text_list"},
        {"TDL_GetItemFromClientSettingsAllowedPartnersAndSettleCodes",
         "RW firmCode:text clientCode:text classCode:text lsPartnerCodes:text_list lsSettleCodes:text_list"},
        {"TDL_GetItemFromClientTemplateAllowedPartnersAndSettleCodes",
         "RW firmCode:text templateCode:text classCode:text lsPartnerCodes:text_list lsSettleCodes:text_list"},
        {"TDL_GetItemFromGlobalProhibitedPartnersAndSettleCodes",
         "RW firmCode:text classCode:text lsPartnerCodes:text_list lsSettleCodes:text_list"},
        {"TDL_GetItemFromClientSettingsProhibitedPartnersAndSettleCodes",
         "RW firmCode:text clientCode:text classCode:text lsPartnerCodes:text_list lsSettleCodes:text_list"},
        {"TDL_GetItemFromClientTemplateProhibitedPartnersAndSettleCodes",
         "RW firmCode:text templateCode:text classCode:text lsPartnerCodes:text_list lsSettleCodes:text_list"},
        {"TDL_AddPartnerAndSettleCodeToGlobalProhibitedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int classCode:text partnerCode:text settleCode:text"},
        {"TDL_AddPartnerAndSettleCodeToClientSettingsProhibitedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int clientCode:text classCode:text partnerCode:text settleCode:text"},
        {"TDL_AddPartnerAndSettleCodeToClientTemplateProhibitedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int templateCode:text classCode:text partnerCode:text settleCode:text"},
        {"TDL_RemovePartnerAndSettleCodeFromGlobalProhibitedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int classCode:text partnerCode:text settleCode:text"},
        {"TDL_RemovePartnerAndSettleCodeFromClientSettingsProhibitedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int clientCode:text classCode:text partnerCode:text settleCode:text"},
        {"TDL_RemovePartnerAndSettleCodeFromClientTemplateProhibitedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int templateCode:text classCode:text partnerCode:text settleCode:text"},
        {"TDL_SetPartnerAndSettleCodeListToGlobalProhibitedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int classCode:text lsPartnerCodes:text_list lsSettleCodes:text_list"},
        {"TDL_SetPartnerAndSettleCodeListToClientSettingsProhibitedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int clientCode:text classCode:text lsPartnerCodes:text_list "
         "lsSettleCodes:text_list"},
        {"TDL_SetPartnerAndSettleCodeListToClientTemplateProhibitedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int templateCode:text classCode:text lsPartnerCodes:text_list "
         "lsSettleCodes:text_list"},
        {"TDL_GetPartnerAndSettleCodeListFromGlobalProhibitedPartnersAndSettleCodes",
         "RW firmCode:text settingsScope:int classCode:text lsPartnerCodes:text_list lsSettleCodes:text_list"},
        {"TDL_GetPartnerAndSettleCodeListFromClientSettingsProhibitedPartnersAndSettleCodes",
         "RW firmCode:text settingsScope:int clientCode:text classCode:text lsPartnerCodes:text_list "
         "lsSettleCodes:text_list"},
        {"TDL_GetPartnerAndSettleCodeListFromClientTemplateProhibitedPartnersAndSettleCodes",
         "RW firmCode:text settingsScope:int templateCode:text classCode:text lsPartnerCodes:text_list "
         "lsSettleCodes:text_list"},
        {"TDL_AddCPListToGlobalAllowedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int lsCP:section<TDL_PartnersAndSettleCodesRestrictions>"},
        {"TDL_AddCPListToClientSettingsAllowedPartnersAndSettleCodes",
         "R firmCode:text clientCode:text lsCP:section<TDL_PartnersAndSettleCodesRestrictions>"},
        {"TDL_AddCPListToClientTemplateAllowedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int templateCode:text "
         "lsCP:section<TDL_PartnersAndSettleCodesRestrictions>"},
        {"TDL_AddCPListToGlobalProhibitedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int lsCP:section<TDL_PartnersAndSettleCodesRestrictions>"},
        {"TDL_AddCPListToClientSettingsProhibitedPartnersAndSettleCodes",
         "R firmCode:text clientCode:text lsCP:section<TDL_PartnersAndSettleCodesRestrictions>"},
        {"TDL_AddCPListToClientTemplateProhibitedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int templateCode:text "
         "lsCP:section<TDL_PartnersAndSettleCodesRestrictions>"},
        {"TDL_GetCPListFromGlobalAllowedPartnersAndSettleCodes",
         "RW firmCode:text settingsScope:int classCode:text lsSettleCodes:text_list operationSide:int "
         "maxTerm:int64 lsCP:text_list"},
        {"TDL_GetCPListFromClientSettingsAllowedPartnersAndSettleCodes",
         "RW firmCode:text clientCode:text classCode:text lsSettleCodes:text_list operationSide:int "
         "maxTerm:int64 lsCP:text_list"},
        {"TDL_GetCPListFromClientTemplateAllowedPartnersAndSettleCodes",
         "RW firmCode:text settingsScope:int templateCode:text classCode:text lsSettleCodes:text_list "
         "operationSide:int maxTerm:int64 lsCP:text_list"},
        {"TDL_GetCPListFromGlobalProhibitedPartnersAndSettleCodes",
         "RW firmCode:text settingsScope:int classCode:text lsSettleCodes:text_list operationSide:int "
         "maxTerm:int64 lsCP:text_list"},
        {"TDL_GetCPListFromClientSettingsProhibitedPartnersAndSettleCodes",
         "RW firmCode:text clientCode:text classCode:text lsSettleCodes:text_list operationSide:int "
         "maxTerm:int64 lsCP:text_list"},
        {"TDL_GetCPListFromClientTemplateProhibitedPartnersAndSettleCodes",
         "RW firmCode:text settingsScope:int templateCode:text classCode:text lsSettleCodes:text_list "
         "operationSide:int maxTerm:int64 lsCP:text_list"},
        {"TDL_RemoveCPListFromGlobalAllowedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int classCode:text lsSettleCodes:text_list operationSide:int "
         "maxTerm:int64"},
        {"TDL_RemoveCPListFromClientSettingsAllowedPartnersAndSettleCodes",
         "R firmCode:text clientCode:text classCode:text lsSettleCodes:text_list operationSide:int "
         "maxTerm:int64"},
        {"TDL_RemoveCPListFromClientTemplateAllowedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int templateCode:text classCode:text lsSettleCodes:text_list "
         "operationSide:int maxTerm:int64"},
        {"TDL_RemoveCPListFromGlobalProhibitedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int classCode:text lsSettleCodes:text_list operationSide:int "
         "maxTerm:int64"},
        {"TDL_RemoveCPListFromClientSettingsProhibitedPartnersAndSettleCodes",
         "R firmCode:text clientCode:text classCode:text lsSettleCodes:text_list operationSide:int "
         "maxTerm:int64"},
        {"TDL_RemoveCPListFromClientTemplateProhibitedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int templateCode:text classCode:text lsSettleCodes:text_list "
         "operationSide:int maxTerm:int64"},
        {"TDL_SetSettingsToGlobalAllowedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int lsCP:list<TDL_PartnersAndSettleCodesRestrictions>"},
        {"TDL_SetSettingsToClientSettingsAllowedPartnersAndSettleCodes",
         "R firmCode:text clientCode:text lsCP:list<TDL_PartnersAndSettleCodesRestrictions>"},
        {"TDL_SetSettingsToClientTemplateAllowedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int templateCode:text "
         "lsCP:list<TDL_PartnersAndSettleCodesRestrictions>"},
        {"TDL_SetSettingsToGlobalProhibitedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int lsCP:list<TDL_PartnersAndSettleCodesRestrictions>"},
        {"TDL_SetSettingsToClientSettingsProhibitedPartnersAndSettleCodes",
         "R firmCode:text clientCode:text lsCP:list<TDL_PartnersAndSettleCodesRestrictions>"},
        {"TDL_SetSettingsToClientTemplateProhibitedPartnersAndSettleCodes",
         "R firmCode:text settingsScope:int templateCode:text "
         "lsCP:list<TDL_PartnersAndSettleCodesRestrictions>"},
        {"TDL_GetSettingsFromGlobalAllowedPartnersAndSettleCodes",
         "RW firmCode:text settingsScope:int lsCP:list<TDL_PartnersAndSettleCodesRestrictions>"},
        {"TDL_GetSettingsFromClientSettingsAllowedPartnersAndSettleCodes",
         "RW firmCode:text clientCode:text lsCP:list<TDL_PartnersAndSettleCodesRestrictions>"},
        {"TDL_GetSettingsFromClientTemplateAllowedPartnersAndSettleCodes",
         "RW firmCode:text settingsScope:int templateCode:text "
         "lsCP:list<TDL_PartnersAndSettleCodesRestrictions>"},
        {"TDL_GetSettingsFromGlobalProhibitedPartnersAndSettleCodes",
         "RW firmCode:text settingsScope:int lsCP:list<TDL_PartnersAndSettleCodesRestrictions>"},
        {"TDL_GetSettingsFromClientSettingsProhibitedPartnersAndSettleCodes",
         "RW firmCode:text clientCode:text lsCP:list<TDL_PartnersAndSettleCodesRestrictions>"},
        {"TDL_GetSettingsFromClientTemplateProhibitedPartnersAndSettleCodes",
         "RW firmCode:text settingsScope:int templateCode:text "
         "lsCP:list<TDL_PartnersAndSettleCodesRestrictions>"},
        // SecurityRestrictionRecords
        {"TDL_SecurityBySide", "E secCode:text side:int"},
        {"TDL_ClassBySide", "E classCode:text side:int"},
        {"TDL_RestrictSecurityByClass",
         "E lsTradeAccounts:text_list isPeriodExists:bool FromTimeHours:int FromTimeMinutes:int "
         "TillTimeHours:int TillTimeMinutes:int"},
        {"TDL_AddClassToGlobalSecurityRestricted",
         "R firmCode:text settingsScope:int secCode:text isSideExist:int side:char classCode:text"},
        {"TDL_AddClassToRestrictionTemplateSecurityRestricted",
         "R firmCode:text settingsScope:int templateCode:text secCode:text isSideExist:int side:char "
         "classCode:text"},
        {"TDL_RemoveClassFromGlobalSecurityRestricted",
         "R firmCode:text settingsScope:int secCode:text isSideExist:int side:char classCode:text"},
        {"TDL_RemoveClassFromRestrictionTemplateSecurityRestricted",
         "R firmCode:text settingsScope:int templateCode:text secCode:text isSideExist:int side:char "
         "classCode:text"},
        {"TDL_SetClassListToGlobalSecurityRestricted",
         "R firmCode:text settingsScope:int secCode:text isSideExist:int side:char lsClassCodes:text_list"},
        {"TDL_SetClassListToRestrictionTemplateSecurityRestricted",
         "R firmCode:text settingsScope:int templateCode:text secCode:text isSideExist:int side:char "
         "lsClassCodes:text_list"},
        {"TDL_GetClassListFromGlobalSecurityRestricted",
         "RW firmCode:text settingsScope:int secCode:text isSideExist:int side:char lsClassCodes:text_list"},
        {"TDL_GetClassListFromRestrictionTemplateSecurityRestricted",
         "RW firmCode:text settingsScope:int templateCode:text secCode:text isSideExist:int side:char "
         "lsClassCodes:text_list"},
        {"TDL_AddItemToGlobalSecurityRestricted",
         "R firmCode:text secCode:text isSideExist:int side:char classCode:text"},
        {"TDL_AddItemToRestrictionTemplateSecurityRestricted",
         "R firmCode:text templateCode:text secCode:text isSideExist:int side:char classCode:text"},
        {"TDL_RemoveItemFromGlobalSecurityRestricted",
         "R firmCode:text secCode:text isSideExist:int side:char classCode:text"},
        {"TDL_RemoveItemFromRestrictionTemplateSecurityRestricted",
         "R firmCode:text templateCode:text secCode:text isSideExist:int side:char classCode:text"},
        {"TDL_SetItemToGlobalSecurityRestricted",
         "R firmCode:text secCode:text isSideExist:int side:char lsClassCodes:text_list"},
        {"TDL_SetItemToRestrictionTemplateSecurityRestricted",
         "R firmCode:text templateCode:text secCode:text isSideExist:int side:char lsClassCodes:text_list"},
        {"TDL_GetItemFromGlobalSecurityRestricted",
         "RW firmCode:text secCode:text isSideExist:int side:char lsClassCodes:text_list"},
        {"TDL_GetItemFromRestrictionTemplateSecurityRestricted",
         "RW firmCode:text templateCode:text secCode:text isSideExist:int side:char lsClassCodes:text_list"},
        {"TDL_GetSecurityListFromGlobalSecurityRestricted",
         "RW firmCode:text settingsScope:int side:int lsSecCodes:list<TDL_SecurityBySide>"},
        {"TDL_GetSecurityListFromRestrictionTemplateSecurityRestricted",
         "RW firmCode:text settingsScope:int templateCode:text side:int lsSecCodes:list<TDL_SecurityBySide>"},
        {"TDL_RemoveAllFromSecurityRestrictedGlobal", "R firmCode:text settingsScopes:int"},
        {"TDL_RemoveAllFromSecurityRestrictedRestrictionTemplate",
         "R firmCode:text templateCode:text settingsScopes:int"},
        {"TDL_AddItemToRestrictionTemplateSecurityAllowed",
         "R firmCode:text templateCode:text secCode:text classCode:text"},
        {"TDL_RemoveItemFromRestrictionTemplateSecurityAllowed",
         "R firmCode:text templateCode:text secCode:text classCode:text"},
        {"TDL_SetItemToRestrictionTemplateSecurityAllowed",
         "R firmCode:text templateCode:text secCode:text lsClassCodes:text_list"},
        {"TDL_GetItemFromRestrictionTemplateSecurityAllowed",
         "RW firmCode:text templateCode:text secCode:text lsClassCodes:text_list"},
        {"TDL_GetInstrumentListFromSecurityAllowedRestrictionTemplate",
         "RW firmCode:text templateCode:text lsInstruments:text_list"},
        {"TDL_RemoveInstrumentListFromSecurityAllowedRestrictionTemplate",
         "R firmCode:text templateCode:text lsInstruments:text_list"},
        {"TDL_RemoveAllFromSecurityAllowedRestrictionTemplate", "R firmCode:text templateCode:text"},
        {"TDL_GetClassListFromGlobalRestrictSecurity", "RW firmCode:text settingsScope:int lsClassCodes:text_list"},
        {"TDL_AddSecurityListToGlobalRestrictSecurity",
         "R firmCode:text settingsScope:int classCode:text lsTradeAccounts:text_list isPeriodExists:bool "
         "fromTimeHours:int fromTimeMinutes:int tillTimeHours:int tillTimeMinutes:int "
         "lsSecurityCodes:text_list"},
        {"TDL_RemoveSecurityListFromGlobalRestrictSecurity",
         "R firmCode:text settingsScope:int classCode:text lsTradeAccounts:text_list isPeriodExists:bool "
         "fromTimeHours:int fromTimeMinutes:int tillTimeHours:int tillTimeMinutes:int "
         "lsSecurityCodes:text_list"},
        {"TDL_SetSecurityListToGlobalRestrictSecurity",
         "R firmCode:text settingsScope:int classCode:text lsTradeAccounts:text_list isPeriodExists:bool "
         "fromTimeHours:int fromTimeMinutes:int tillTimeHours:int tillTimeMinutes:int "
         "lsSecurityCodes:text_list"},
        {"TDL_GetSecurityListFromGlobalRestrictSecurity",
         "RW firmCode:text settingsScope:int classCode:text lsTradeAccounts:text_list isPeriodExists:bool "
         "fromTimeHours:int fromTimeMinutes:int tillTimeHours:int tillTimeMinutes:int "
         "lsSecurityCodes:text_list"},
        {"TDL_GetClassSettingsListFromGlobalRestrictSecurity",
         "RW firmCode:text settingsScope:int classCode:text restrictions:list<TDL_RestrictSecurityByClass>"},
        // TradeRestrictionRecords
        {"TDL_RestrictOptionOrdersBody", "E day:int month:int year:int minTerm:int maxTerm:int max_dev_strike:double"},
        {"TDL_RestrictOptionOrders", "E base_asset:text restrBody:section<TDL_RestrictOptionOrdersBody>"},
        {"TDL_MaxPositionLimit",
         "E lsInstruments:text_list isLongPosLimit:bool longPosLimit:int64 isShortPosLimit:bool "
         "shortPosLimit:int64"},
        {"TDL_TranoutTag", "E nonTradeInstrument:text classCode:text currency:text"},
        {"TDL_AddTrdAccToGlobalProhibedTrdAcc", "R firmCode:text tradeAccount:text"},
        {"TDL_RemoveTrdAccFromGlobalProhibedTrdAcc", "R firmCode:text tradeAccount:text"},
        {"TDL_SetGlobalProhibedTrdAcc", "R firmCode:text tradeAccounts:text_list"},
        {"TDL_GetGlobalProhibedTrdAcc", "RW firmCode:text tradeAccounts:text_list"},
        {"TDL_AddClientToGlobalProhibitOrders", "R firmCode:text clientCode:text"},
        {"TDL_RemoveClientFromGlobalProhibitOrders", "R firmCode:text clientCode:text"},
        {"TDL_SetGlobalProhibitOrders", "R firmCode:text clientCodes:text_list"},
        {"TDL_GetGlobalProhibitOrders", "RW firmCode:text clientCodes:text_list"},
        {"TDL_AddSecurityToGlobalRestrictSecuritiesProportionInCollateral", "R firmCode:text secCode:text"},
        {"TDL_RemoveSecurityFromGlobalRestrictSecuritiesProportionInCollateral", "R firmCode:text secCode:text"},
        {"TDL_SetGlobalRestrictSecuritiesProportionInCollateral", "R firmCode:text secCodes:text_list"},
        {"TDL_GetGlobalRestrictSecuritiesProportionInCollateral", "RW firmCode:text secCodes:text_list"},
        {"TDL_AddInstrForTradeAccToSecProhibitedTrdAccsGlobal",
         "R firmCode:text settingsScope:int tradeAccount:text instrument:text"},
        {"TDL_RemoveInstrForTradeAccFromSecProhibitedTrdAccsGlobal",
         "R firmCode:text settingsScope:int tradeAccount:text instrument:text"},
        {"TDL_SetInstrListForTradeAccToSecProhibitedTrdAccsGlobal",
         "R firmCode:text settingsScope:int tradeAccount:text lsInstruments:text_list"},
        {"TDL_GetListOfTradeAccsFromSecProhibitedTrdAccsGlobal",
         "RW firmCode:text settingsScope:int lsTradeAccounts:text_list"},
        {"TDL_GetListOfInstrumentsFromSecProhibitedTrdAccsGlobal",
         "RW firmCode:text settingsScope:int lsInstruments:text_list"},
        {"TDL_GetListOfInstrumentsForTrdAccFromSecProhibitedTrdAccsGlobal",
         "RW firmCode:text settingsScope:int tradeAccount:text lsInstruments:text_list"},
        {"TDL_GetListOfTradeAccsForInstrFromSecProhibitedTrdAccsGlobal",
         "RW firmCode:text settingsScope:int instrument:text lsTradeAccounts:text_list"},
        {"TDL_AddInstrForTradeAccToSecAllowedTrdAccsGlobal",
         "R firmCode:text settingsScope:int tradeAccount:text instrument:text"},
        {"TDL_RemoveInstrForTradeAccFromSecAllowedTrdAccsGlobal",
         "R firmCode:text settingsScope:int tradeAccount:text instrument:text"},
        {"TDL_SetInstrListForTradeAccToSecAllowedTrdAccsGlobal",
         "R firmCode:text settingsScope:int tradeAccount:text lsInstruments:text_list"},
        {"TDL_GetListOfTradeAccsFromSecAllowedTrdAccsGlobal",
         "RW firmCode:text settingsScope:int lsTradeAccounts:text_list"},
        {"TDL_GetListOfInstrumentsFromSecAllowedTrdAccsGlobal",
         "RW firmCode:text settingsScope:int lsInstruments:text_list"},
        {"TDL_GetListOfInstrumentsForTrdAccFromSecAllowedTrdAccsGlobal",
         "RW firmCode:text settingsScope:int tradeAccount:text lsInstruments:text_list"},
        {"TDL_GetListOfTradeAccsForInstrFromSecAllowedTrdAccsGlobal",
         "RW firmCode:text settingsScope:int instrument:text lsTradeAccounts:text_list"},
        {"TDL_AddRestrictToGlobalRestrictOptionOrders", "R firmCode:text restr:section<TDL_RestrictOptionOrders>"},
        {"TDL_RemoveRestrictFromGlobalRestrictOptionOrders", "R firmCode:text baseAsset:text"},
        {"TDL_GetRestrictionGlobalRestrictOptionOrders",
         "RW firmCode:text baseAsset:text restrBody:section<TDL_RestrictOptionOrdersBody>"},
        {"TDL_GetAllRestrictionsGlobalRestrictOptionOrders",
         "RW firmCode:text restrsList:list<TDL_RestrictOptionOrders>"},
        {"TDL_GetBaseAssetsGlobalRestrictOptionOrders", "RW firmCode:text baseAssets:text_list"},
        {"TDL_SetMaxPositionLimitToGlobal", "R firmCode:text settingsScope:int lsRestrs:list<TDL_MaxPositionLimit>"},
        {"TDL_SetMaxPositionLimitToRestrictionTemplate",
         "R firmCode:text settingsScope:int templateCode:text lsRestrs:list<TDL_MaxPositionLimit>"},
        {"TDL_GetMaxPositionLimitFromGlobal",
         "RW firmCode:text settingsScope:int lsInstruments:text_list lsRestrs:list<TDL_MaxPositionLimit>"},
        {"TDL_GetMaxPositionLimitFromRestrictionTemplate",
         "RW firmCode:text settingsScope:int templateCode:text lsInstruments:text_list "
         "lsRestrs:list<TDL_MaxPositionLimit>"},
        {"TDL_RemoveMaxPositionLimitFromGlobal", "R firmCode:text settingsScope:int lsInstruments:text_list"},
        {"TDL_RemoveMaxPositionLimitFromRestrictionTemplate",
         "R firmCode:text settingsScope:int templateCode:text lsInstruments:text_list"},
        {"TDL_SetSettingsToTranoutTagGlobal", "R firmCode:text lsSettings:list<TDL_TranoutTag>"},
        {"TDL_GetSettingsFromTranoutTagGlobal", "RW firmCode:text lsSettings:list<TDL_TranoutTag>"},
        // InstrumentSetRecords
        {"TDL_Set", "E name:text baseAsset:text"},
        {"TDL_GroupsOfInstrumentsAndClasses", "E groupName:text lsClassCodes:text_list lsInstrumentCodes:text_list"},
        {"TDL_SetLimitAllowedSecurityByClassesToGlobal", "R firmCode:text lsSettings:list<TDL_StringToArrayStrings>"},
        {"TDL_SetLimitAllowedSecurityByInstrumentsToGlobal",
         "R firmCode:text lsSettings:list<TDL_StringToArrayStrings>"},
        {"TDL_RemoveLimitAllowedSecurityByClassesFromGlobal", "R firmCode:text"},
        {"TDL_RemoveLimitAllowedSecurityByInstrumentsFromGlobal", "R firmCode:text"},
        {"TDL_SetInstrListForClassToGlobalLimitAllowedSecurityByClasses",
         "R firmCode:text classCode:text lsInstruments:text_list"},
        {"TDL_SetClassListForInstrToGlobalLimitAllowedSecurityByInstruments",
         "R firmCode:text secCode:text lsClasses:text_list"},
        {"TDL_SetLimitAllowedSecurityByClassesToMarginTemplate",
         "R firmCode:text templateCode:text lsSettings:list<TDL_StringToArrayStrings>"},
        {"TDL_SetLimitAllowedSecurityByInstrumentsToMarginTemplate",
         "R firmCode:text templateCode:text lsSettings:list<TDL_StringToArrayStrings>"},
        {"TDL_RemoveLimitAllowedSecurityByClassesFromMarginTemplate", "R firmCode:text templateCode:text"},
        {"TDL_RemoveLimitAllowedSecurityByInstrumentsFromMarginTemplate", "R firmCode:text templateCode:text"},
        {"TDL_SetInstrListForClassToMarginTemplateLimitAllowedSecurityByClasses",
         "R firmCode:text templateCode:text classCode:text lsInstruments:text_list"},
        {"TDL_SetClassListForInstrToMarginTemplateLimitAllowedSecurityByInstruments",
         "R firmCode:text templateCode:text secCode:text lsClasses:text_list"},
        {"TDL_SetLimitAllowedSecurityByClassesToClientSettings",
         "R firmCode:text clientCode:text lsSettings:list<TDL_StringToArrayStrings>"},
        {"TDL_SetLimitAllowedSecurityByInstrumentsToClientSettings",
         "R firmCode:text clientCode:text lsSettings:list<TDL_StringToArrayStrings>"},
        {"TDL_RemoveLimitAllowedSecurityByClassesFromClientSettings", "R firmCode:text clientCode:text"},
        {"TDL_RemoveLimitAllowedSecurityByInstrumentsFromClientSettings", "R firmCode:text clientCode:text"},
        {"TDL_SetInstrListForClassToClientSettingsLimitAllowedSecurityByClasses",
         "R firmCode:text clientCode:text classCode:text lsInstruments:text_list"},
        {"TDL_SetClassListForInstrToClientSettingsLimitAllowedSecurityByInstruments",
         "R firmCode:text clientCode:text secCode:text lsClasses:text_list"},
        {"TDL_SetAssetSecuritiesByClassesToGlobal", "R firmCode:text lsSettings:list<TDL_StringToArrayStrings>"},
        {"TDL_SetAssetSecuritiesByInstrumentsToGlobal", "R firmCode:text lsSettings:list<TDL_StringToArrayStrings>"},
        {"TDL_RemoveAssetSecuritiesByClassesFromGlobal", "R firmCode:text"},
        {"TDL_RemoveAssetSecuritiesByInstrumentsFromGlobal", "R firmCode:text"},
        {"TDL_SetInstrListForClassToGlobalAssetSecuritiesByClasses",
         "R firmCode:text classCode:text lsInstruments:text_list"},
        {"TDL_SetClassListForInstrToGlobalAssetSecuritiesByInstruments",
         "R firmCode:text secCode:text lsClasses:text_list"},
        {"TDL_SetAssetSecuritiesByClassesToMarginTemplate",
         "R firmCode:text templateCode:text lsSettings:list<TDL_StringToArrayStrings>"},
        {"TDL_SetAssetSecuritiesByInstrumentsToMarginTemplate",
         "R firmCode:text templateCode:text lsSettings:list<TDL_StringToArrayStrings>"},
        {"TDL_RemoveAssetSecuritiesByClassesFromMarginTemplate", "R firmCode:text templateCode:text"},
        {"TDL_RemoveAssetSecuritiesByInstrumentsFromMarginTemplate", "R firmCode:text templateCode:text"},
        {"TDL_SetInstrListForClassToMarginTemplateAssetSecuritiesByClasses",
         "R firmCode:text templateCode:text classCode:text lsInstruments:text_list"},
        {"TDL_SetClassListForInstrToMarginTemplateAssetSecuritiesByInstruments",
         "R firmCode:text templateCode:text secCode:text lsClasses:text_list"},
        {"TDL_SetAssetSecuritiesByClassesToClientSettings",
         "R firmCode:text clientCode:text lsSettings:list<TDL_StringToArrayStrings>"},
        {"TDL_SetAssetSecuritiesByInstrumentsToClientSettings",
         "R firmCode:text clientCode:text lsSettings:list<TDL_StringToArrayStrings>"},
        {"TDL_RemoveAssetSecuritiesByClassesFromClientSettings", "R firmCode:text clientCode:text"},
        {"TDL_RemoveAssetSecuritiesByInstrumentsFromClientSettings", "R firmCode:text clientCode:text"},
        {"TDL_SetInstrListForClassToClientSettingsAssetSecuritiesByClasses",
         "R firmCode:text clientCode:text classCode:text lsInstruments:text_list"},
        {"TDL_SetClassListForInstrToClientSettingsAssetSecuritiesByInstruments",
         "R firmCode:text clientCode:text secCode:text lsClasses:text_list"},
        {"TDL_SetRestShortSecuritiesByClassesToGlobal", "R firmCode:text lsSettings:list<TDL_StringToArrayStrings>"},
        {"TDL_SetRestShortSecuritiesByInstrumentsToGlobal",
         "R firmCode:text lsSettings:list<TDL_StringToArrayStrings>"},
        {"TDL_RemoveRestShortSecuritiesByClassesFromGlobal", "R firmCode:text"},
        {"TDL_RemoveRestShortSecuritiesByInstrumentsFromGlobal", "R firmCode:text"},
        {"TDL_SetInstrListForClassToGlobalRestShortSecuritiesByClasses",
         "R firmCode:text classCode:text lsInstruments:text_list"},
        {"TDL_SetClassListForInstrToGlobalRestShortSecuritiesByInstruments",
         "R firmCode:text secCode:text lsClasses:text_list"},
        {"TDL_SetRestShortSecuritiesByClassesToMarginTemplate",
         "R firmCode:text templateCode:text lsSettings:list<TDL_StringToArrayStrings>"},
        {"TDL_SetRestShortSecuritiesByInstrumentsToMarginTemplate",
         "R firmCode:text templateCode:text lsSettings:list<TDL_StringToArrayStrings>"},
        {"TDL_RemoveRestShortSecuritiesByClassesFromMarginTemplate", "R firmCode:text templateCode:text"},
        {"TDL_RemoveRestShortSecuritiesByInstrumentsFromMarginTemplate", "R firmCode:text templateCode:text"},
        {"TDL_SetInstrListForClassToMarginTemplateRestShortSecuritiesByClasses",
         "R firmCode:text templateCode:text classCode:text lsInstruments:text_list"},
        {"TDL_SetClassListForInstrToMarginTemplateRestShortSecuritiesByInstruments",
         "R firmCode:text templateCode:text secCode:text lsClasses:text_list"},
        {"TDL_SetRestShortSecuritiesByClassesToClientSettings",
         "R firmCode:text clientCode:text lsSettings:list<TDL_StringToArrayStrings>"},
        {"TDL_SetRestShortSecuritiesByInstrumentsToClientSettings",
         "R firmCode:text clientCode:text lsSettings:list<TDL_StringToArrayStrings>"},
        {"TDL_RemoveRestShortSecuritiesByClassesFromClientSettings", "R firmCode:text clientCode:text"},
        {"TDL_RemoveRestShortSecuritiesByInstrumentsFromClientSettings", "R firmCode:text clientCode:text"},
        {"TDL_SetInstrListForClassToClientSettingsRestShortSecuritiesByClasses",
         "R firmCode:text clientCode:text classCode:text lsInstruments:text_list"},
        {"TDL_SetClassListForInstrToClientSettingsRestShortSecuritiesByInstruments",
         "R firmCode:text clientCode:text secCode:text lsClasses:text_list"},
        {"TDL_AddClassToInstrumentsWithoutCurrencyRiskGlobal", "R firmCode:text classCode:text"},
        {"TDL_RemoveClassFromInstrumentsWithoutCurrencyRiskGlobal", "R firmCode:text classCode:text"},
        {"TDL_AddInstrumentForClassToInstrumentsWithoutCurrencyRiskGlobal",
         "R firmCode:text classCode:text secCode:text"},
        {"TDL_RemoveInstrumentForClassFromInstrumentsWithoutCurrencyRiskGlobal",
         "R firmCode:text classCode:text secCode:text"},
        {"TDL_SetInstrumentListForClassToInstrumentsWithoutCurrencyRiskGlobal",
         "R firmCode:text classCode:text lsInstruments:text_list"},
        {"TDL_GetClassListFromInstrumentsWithoutCurrencyRiskGlobal", "RW firmCode:text lsClasses:text_list"},
        {"TDL_GetInstrumentListForClassFromInstrumentsWithoutCurrencyRiskGlobal",
         "RW firmCode:text classCode:text lsInstruments:text_list"},
        {"TDL_AddClassToInstrumentsWithoutCurrencyRiskClientTemplate",
         "R firmCode:text templateCode:text classCode:text"},
        {"TDL_RemoveClassFromInstrumentsWithoutCurrencyRiskClientTemplate",
         "R firmCode:text templateCode:text classCode:text"},
        {"TDL_AddInstrumentForClassToInstrumentsWithoutCurrencyRiskClientTemplate",
         "R firmCode:text templateCode:text classCode:text secCode:text"},
        {"TDL_RemoveInstrumentForClassFromInstrumentsWithoutCurrencyRiskClientTemplate",
         "R firmCode:text templateCode:text classCode:text secCode:text"},
        {"TDL_SetInstrumentListForClassToInstrumentsWithoutCurrencyRiskClientTemplate",
         "R firmCode:text templateCode:text classCode:text lsInstruments:text_list"},
        {"TDL_GetClassListFromInstrumentsWithoutCurrencyRiskClientTemplate",
         "RW firmCode:text templateCode:text lsClasses:text_list"},
        {"TDL_GetInstrumentListForClassFromInstrumentsWithoutCurrencyRiskClientTemplate",
         "RW firmCode:text templateCode:text classCode:text lsInstruments:text_list"},
        {"TDL_AddClassToInstrumentsWithoutCurrencyRiskClientSettings",
         "R firmCode:text clientCode:text classCode:text"},
        {"TDL_RemoveClassFromInstrumentsWithoutCurrencyRiskClientSettings",
         "R firmCode:text clientCode:text classCode:text"},
        {"TDL_AddInstrumentForClassToInstrumentsWithoutCurrencyRiskClientSettings",
         "R firmCode:text clientCode:text classCode:text secCode:text"},
        {"TDL_RemoveInstrumentForClassFromInstrumentsWithoutCurrencyRiskClientSettings",
         "R firmCode:text clientCode:text classCode:text secCode:text"},
        {"TDL_SetInstrumentListForClassToInstrumentsWithoutCurrencyRiskClientSettings",
         "R firmCode:text clientCode:text classCode:text lsInstruments:text_list"},
        {"TDL_GetClassListFromInstrumentsWithoutCurrencyRiskClientSettings",
         "RW firmCode:text clientCode:text lsClasses:text_list"},
        {"TDL_GetInstrumentListForClassFromInstrumentsWithoutCurrencyRiskClientSettings",
         "RW firmCode:text clientCode:text classCode:text lsInstruments:text_list"},
        {"TDL_RemoveSetWithDependentPricesFromGlobal", "R firmCode:text lotCode:text"},
        {"TDL_RemoveInstrumentFromSetWithDependentPricesGlobal", "R firmCode:text lotCode:text secCode:text"},
        {"TDL_RemoveSetWithDependentPricesFromMarginTemplate", "R firmCode:text templateCode:text lotCode:text"},
        {"TDL_RemoveInstrumentFromSetWithDependentPricesMarginTemplate",
         "R firmCode:text templateCode:text lotCode:text secCode:text"},
        {"TDL_SetClassesWithPriceExportForMarketOrdersToGlobal", "R firmCode:text lsClasses:text_list"},
        {"TDL_GetClassesWithPriceExportForMarketOrdersFromGlobal", "RW firmCode:text lsClasses:text_list"},
        // SubBrokerRecords
        {"TDL_GetSubBrokerListFromGlobal", "RW firmCode:text subBrokers:text_list"},
        {"TDL_RemoveSubBrokerFromGlobal", "R firmCode:text subBroker:text"},
        {"TDL_AddSubClientToGlobal", "R firmCode:text subBroker:text subClient:text"},
        {"TDL_RemoveSubClientFromGlobal", "R firmCode:text subBroker:text subClient:text"},
        {"TDL_SetSubClientListToGlobal", "R firmCode:text subBroker:text subClients:text_list"},
        {"TDL_GetSubClientListFromGlobal", "RW firmCode:text subBroker:text subClientList:text_list"},
        {"TDL_SetSubBrokerSettingsToGlobal",
         "R firmCode:text subBroker:text flagNotAffectedOnGlobalLimit:int flagAffectedOnGlobalLimit:int "
         "globalLimit:text"},
        {"TDL_GetSubBrokerSettingsFromGlobal",
         "RW firmCode:text subBroker:text flagNotAffectedOnGlobalLimit:int flagAffectedOnGlobalLimit:int "
         "globalLimit:text"},
        {"TDL_SetAdditionalSubClientDelimiterToGlobal", "R firmCode:text newValue:char"},
        {"TDL_GetAdditionalSubClientDelimiterFromGlobal", "RW firmCode:text value:char"},
        {"TDL_GetListOfFirmsGlobalChangeFutClientCodes", "RW firmCode:text lsFirmCodesOnDerivMarket:text_list"},
        {"TDL_AddCorrespToGlobalChangeFutClientCodes",
         "R firmCode:text firmCodeOnDerivMarket:text clientCode:text trdAcc:text"},
        {"TDL_RemoveAllCorrespsFromGlobalChangeFutClientCodes", "R firmCode:text firmCodeOnDerivMarket:text"},
        {"TDL_RemoveCorrespFromGlobalChangeFutClientCodesByClientCode",
         "R firmCode:text firmCodeOnDerivMarket:text clientCode:text"},
        {"TDL_RemoveCorrespFromGlobalChangeFutClientCodesByTrdAcc",
         "R firmCode:text firmCodeOnDerivMarket:text trdAcc:text"},
        {"TDL_GetClientCodeGlobalChangeFutClientCodesByTrdAcc",
         "RW firmCode:text firmCodeOnDerivMarket:text trdAcc:text clientCode:text"},
        {"TDL_GetTrdAccGlobalChangeFutClientCodesByClientCode",
         "RW firmCode:text firmCodeOnDerivMarket:text clientCode:text trdAcc:text"},
        {"TDL_GetChangeFutClientCodesByFirmFromGlobal",
         "RW firmCode:text futTrdacc:text lsClientCodeToTrdAcc:list<TDL_StringsPair>"},
        {"TDL_GetChangeFutClientCodesByFirmFromGlobalEx",
         "RW firmCode:text firmCodeOnDerivMarket:text lsClientCodeToTrdAccList:list<TDL_StringToArrayStrings>"},
        // PortfolioRiskRecords
        {"TDL_PortfolioRiskConfigTemplateIdentifier", "E templateCode:text mainAsset:text"},
        {"TDL_MainSettingsOfPortfolioRiskConfigGlobal",
         "E boardTag:text currency:text isLimitKind:bool limitKind:int "
         "optionLiquidationValueByTheoreticalPrice:int isPortfolioValueMode:bool portfolioValueMode:int "
         "useFullPortfolioValue:int"},
        {"TDL_SpreadTier", "E tierName:text tierTerm:int"},
        {"TDL_BaseAssetsSpreadOrder", "E firstBaseAsset:text secondBaseAsset:text seqNumber:int"},
        {"TDL_AdditionalSpotActive", "E spotCode:text lotRatio:double"},
        {"TDL_AddPortfolioRiskConfigTemplate",
         "R firmCode:text templateId:section<TDL_PortfolioRiskConfigTemplateIdentifier>"},
        {"TDL_RemovePortfolioRiskConfigTemplate", "R firmCode:text templateName:text"},
        {"TDL_GetPortfolioRiskConfigTemplatesList",
         "RW firmCode:text lsTemplates:list<TDL_PortfolioRiskConfigTemplateIdentifier>"},
        {"TDL_AddClientToPortfolioRiskConfigTemplate", "R firmCode:text templateName:text clientCode:text"},
        {"TDL_RemoveClientFromPortfolioRiskConfigTemplate", "R firmCode:text templateName:text clientCode:text"},
        {"TDL_MoveClientBetweenPortfolioRiskConfigTemplates",
         "R firmCode:text fromTemplate:text toTemplate:text clientCode:text"},
        {"TDL_SetClientsListOfPortfolioRiskConfigTemplate",
         "R firmCode:text templateName:text lsClientCodes:text_list"},
        {"TDL_GetClientsListFromPortfolioRiskConfigTemplate",
         "RW firmCode:text templateName:text lsClientCodes:text_list"},
        {"TDL_SetBoardTagToPortfolioRiskConfigTemplate", "R firmCode:text templateName:text tag:text"},
        {"TDL_GetBoardTagFromPortfolioRiskConfigTemplate", "RW firmCode:text templateName:text tag:text"},
        {"TDL_SetMainAssetToPortfolioRiskConfigTemplate", "R firmCode:text templateName:text baseAsset:text"},
        {"TDL_SetAdditionalBaseAssetsListToPortfolioRiskConfigTemplate",
         "R firmCode:text templateName:text lsAdditionalBaseAssets:text_list"},
        {"TDL_GetAdditionalBaseAssetsListFromPortfolioRiskConfigTemplate",
         "RW firmCode:text templateName:text lsAdditionalBaseAssets:text_list"},
        {"TDL_GetTrdAccListFromPortfolioRiskConfigTemplate", "RW firmCode:text templateName:text lsTrdAccs:text_list"},
        {"TDL_SetSpreadTiersToPortfolioRiskConfigTemplate",
         "R firmCode:text templateName:text lsTiers:list<TDL_SpreadTier>"},
        {"TDL_GetSpreadTiersFromPortfolioRiskConfigTemplate",
         "RW firmCode:text templateName:text lsTiers:list<TDL_SpreadTier>"},
        {"TDL_SetMainSettingsToPortfolioRiskConfigGlobal",
         "R firmCode:text settings:section<TDL_MainSettingsOfPortfolioRiskConfigGlobal>"},
        {"TDL_GetMainSettingsFromPortfolioRiskConfigGlobal",
         "RW firmCode:text settings:section<TDL_MainSettingsOfPortfolioRiskConfigGlobal>"},
        {"TDL_GetTrdAccListFromPortfolioRiskConfigGlobal", "RW firmCode:text lsTrdAccs:text_list"},
        {"TDL_SetSpreadTiersToPortfolioRiskConfigGlobal", "R firmCode:text lsTiers:list<TDL_SpreadTier>"},
        {"TDL_GetSpreadTiersFromPortfolioRiskConfigGlobal", "RW firmCode:text lsTiers:list<TDL_SpreadTier>"},
        {"TDL_AddPortfolioRiskConfigOnBaseAssetSection", "R firmCode:text baseAsset:text"},
        {"TDL_RemovePortfolioRiskConfigOnBaseAssetSection", "R firmCode:text baseAsset:text"},
        {"TDL_GetBaseAssetsListWithPortfolioRiskConfigOnBaseAssetSection", "RW firmCode:text lsBaseAssets:text_list"},
        {"TDL_SetAdditionalBaseAssetsListToPortfolioRiskConfigOnBaseAsset",
         "R firmCode:text baseAsset:text lsAdditionalBaseAssets:text_list"},
        {"TDL_GetAdditionalBaseAssetsListFromPortfolioRiskConfigOnBaseAsset",
         "RW firmCode:text baseAsset:text lsAdditionalBaseAssets:text_list"},
        {"TDL_GetTrdAccListFromPortfolioRiskConfigOnBaseAsset", "RW firmCode:text baseAsset:text lsTrdAccs:text_list"},
        {"TDL_SetSpreadTiersToPortfolioRiskConfigOnBaseAsset",
         "R firmCode:text baseAsset:text lsTiers:list<TDL_SpreadTier>"},
        {"TDL_GetSpreadTiersFromPortfolioRiskConfigOnBaseAsset",
         "RW firmCode:text baseAsset:text lsTiers:list<TDL_SpreadTier>"},
        {"TDL_SetSettingsToPortfolioSpreadOrder",
         "R firmCode:text lsSpreadOrderSettings:section<TDL_BaseAssetsSpreadOrder>"},
        {"TDL_GetSettingsListFromPortfolioSpreadOrder",
         "RW firmCode:text lsSpreadOrderSettings:list<TDL_BaseAssetsSpreadOrder>"},
        // BaseAssetRecords
        {"TDL_AddBaseAssetsTemplate", "R firmCode:text templateCode:text"},
        {"TDL_RemoveBaseAssetsTemplate", "R firmCode:text templateCode:text"},
        {"TDL_GetListOfBaseAssetsTemplates", "RW firmCode:text lsBaseAssetsTemplateCodes:text_list"},
        {"TDL_AddClientToBaseAssetsTemplate", "R firmCode:text templateCode:text clientCode:text"},
        {"TDL_RemoveClientFromBaseAssetsTemplate", "R firmCode:text templateCode:text clientCode:text"},
        {"TDL_MoveClientBetweenBaseAssetsTemplates",
         "R firmCode:text fromTemplateCode:text toTemplateCode:text clientCode:text"},
        {"TDL_SetClientsListOfBaseAssetsTemplate", "R firmCode:text templateCode:text lsClientCodes:text_list"},
        {"TDL_GetClientsListFromBaseAssetsTemplate", "RW firmCode:text templateCode:text lsClientCodes:text_list"},
        {"TDL_GetBaseAssetsListFromBaseAssetsGlobal", "RW firmCode:text lsBaseAssets:text_list"},
        {"TDL_GetBaseAssetsListFromBaseAssetsTemplate", "RW firmCode:text templateCode:text lsBaseAssets:text_list"},
        {"TDL_SetSettingsToBaseAssetsGlobal",
         "R firmCode:text baseAsset:text lsSpotCodes:list<TDL_AdditionalSpotActive>"},
        {"TDL_GetSpotListForBaseAssetFromBaseAssetsGlobal",
         "RW firmCode:text baseAsset:text lsSpotCodes:list<TDL_AdditionalSpotActive>"},
        {"TDL_SetSettingsToBaseAssetsTemplate",
         "R firmCode:text templateCode:text baseAsset:text lsSpotCodes:list<TDL_AdditionalSpotActive>"},
        {"TDL_GetSpotListForBaseAssetFromBaseAssetsTemplate",
         "RW firmCode:text templateCode:text baseAsset:text lsSpotCodes:list<TDL_AdditionalSpotActive>"},
        {"TDL_StringAndDerivativesBaseAssetsList", "RW firmCode:text derivativesBaseAsset:list<TDL_StringsPair>"},
        // MarginRecords
        {"TDL_Discounts", "E KLong:double KShort:double DLong:double DShort:double DLong_min:double DShort_min:double "
                          "riskCurrency:text isCollateral:bool isShortPosAllowed:bool"},
        {"TDL_ClientLag", "E clientCode:text clientLag:int"},
        {"TDL_SetSecurityDiscountsToGlobal", "R firmCode:text secCode:text discounts:section<TDL_Discounts>"},
        {"TDL_SetSecurityDiscountsToMarginTemplate",
         "R firmCode:text templateCode:text limitKind:int secCode:text discounts:section<TDL_Discounts>"},
        {"TDL_SetSecurityDiscountsToClientSettings",
         "R firmCode:text clientCode:text limitKind:int secCode:text discounts:section<TDL_Discounts>"},
        {"TDL_GetSecurityDiscountsFromGlobal", "RW firmCode:text secCode:text discounts:section<TDL_Discounts>"},
        {"TDL_GetSecurityDiscountsFromMarginTemplate",
         "RW firmCode:text secCode:text templateCode:text limitKind:int discounts:section<TDL_Discounts>"},
        {"TDL_GetSecurityDiscountsFromClientSettings",
         "RW firmCode:text secCode:text clientCode:text limitKind:int discounts:section<TDL_Discounts>"},
        {"TDL_RemoveSecurityDiscountsFromGlobal", "R firmCode:text secCode:text"},
        {"TDL_RemoveSecurityDiscountsFromMarginTemplate",
         "R firmCode:text templateCode:text limitKind:int secCode:text"},
        {"TDL_RemoveSecurityDiscountsFromClientSettings", "R firmCode:text clientCode:text limitKind:int secCode:text"},
        {"TDL_GetInstrumentListFromGlobalSecurityDiscounts", "RW firmCode:text lsInstruments:text_list"},
        {"TDL_GetInstrumentListFromMarginTemplateSecurityDiscounts",
         "RW firmCode:text templateCode:text limitKind:int lsInstruments:text_list"},
        {"TDL_GetInstrumentListFromClientSettingsSecurityDiscounts",
         "RW firmCode:text clientCode:text limitKind:int lsInstruments:text_list"},
        {"TDL_GetUseDiscountsTypeFromGlobal", "RW firmCode:text useDiscountsType:int"},
        {"TDL_GetUseDiscountsTypeFromMarginTemplate",
         "RW firmCode:text templateCode:text limitKind:int useDiscountsType:int"},
        {"TDL_GetUseDiscountsTypeFromClientSettings",
         "RW firmCode:text clientCode:text limitKind:int useDiscountsType:int"},
        {"TDL_SetUseDiscountsTypeToGlobal", "R firmCode:text useDiscountsType:int"},
        {"TDL_SetUseDiscountsTypeToMarginTemplate",
         "R firmCode:text templateCode:text limitKind:int useDiscountsType:int"},
        {"TDL_SetUseDiscountsTypeToClientSettings",
         "R firmCode:text clientCode:text limitKind:int useDiscountsType:int"},
        {"TDL_GetUseSecurityDiscountsFromGlobal", "RW firmCode:text useSecurityDiscounts:int"},
        {"TDL_GetUseSecurityDiscountsFromMarginTemplate",
         "RW firmCode:text templateCode:text limitKind:int useSecurityDiscounts:int"},
        {"TDL_GetUseSecurityDiscountsFromClientSettings",
         "RW firmCode:text clientCode:text limitKind:int useSecurityDiscounts:int"},
        {"TDL_SetUseSecurityDiscountsToGlobal", "R firmCode:text useSecurityDiscounts:int"},
        {"TDL_SetUseSecurityDiscountsToMarginTemplate",
         "R firmCode:text templateCode:text limitKind:int useSecurityDiscounts:int"},
        {"TDL_SetUseSecurityDiscountsToClientSettings",
         "R firmCode:text clientCode:text limitKind:int useSecurityDiscounts:int"},
        {"TDL_GetUseCHSecurityDiscountsFromGlobal", "RW firmCode:text useCHSecurityDiscounts:int"},
        {"TDL_GetUseCHSecurityDiscountsFromMarginTemplate",
         "RW firmCode:text templateCode:text limitKind:int useCHSecurityDiscounts:int"},
        {"TDL_GetUseCHSecurityDiscountsFromClientSettings",
         "RW firmCode:text clientCode:text limitKind:int useCHSecurityDiscounts:int"},
        {"TDL_SetUseCHSecurityDiscountsToGlobal", "R firmCode:text useCHSecurityDiscounts:int"},
        {"TDL_SetUseCHSecurityDiscountsToMarginTemplate",
         "R firmCode:text templateCode:text limitKind:int useCHSecurityDiscounts:int"},
        {"TDL_SetUseCHSecurityDiscountsToClientSettings",
         "R firmCode:text clientCode:text limitKind:int useCHSecurityDiscounts:int"},
        {"TDL_GetUsePGOFromGlobal", "RW firmCode:text usePGO:int"},
        {"TDL_GetUsePGOFromMarginTemplate", "RW firmCode:text templateCode:text usePGO:int"},
        {"TDL_GetUsePGOFromClientSettings", "RW firmCode:text clientCode:text usePGO:int"},
        {"TDL_SetUsePGOToGlobal", "R firmCode:text usePGO:int"},
        {"TDL_SetUsePGOToMarginTemplate", "R firmCode:text templateCode:text usePGO:int"},
        {"TDL_SetUsePGOToClientSettings", "R firmCode:text clientCode:text usePGO:int"},
        {"TDL_GetUseSetsForNonTemplateClientsFromGlobal", "RW firmCode:text value:bool"},
        {"TDL_SetUseSetsForNonTemplateClientsToGlobal", "R firmCode:text value:bool"},
        {"TDL_GetUseGlobalSetsInMarginCalculationFromMarginTemplate", "RW firmCode:text templateCode:text value:bool"},
        {"TDL_SetUseGlobalSetsInMarginCalculationToMarginTemplate", "R firmCode:text templateCode:text value:bool"},
        {"TDL_GetFuturesDiscountFromCollateralAmountFromGlobal", "RW firmCode:text value:bool"},
        {"TDL_SetFuturesDiscountFromCollateralAmountToGlobal", "R firmCode:text value:bool"},
        {"TDL_GetFuturesDiscountFromCollateralAmountFromMarginTemplate",
         "RW firmCode:text tempateCode:text value:bool"},
        {"TDL_SetFuturesDiscountFromCollateralAmountToMarginTemplate", "R firmCode:text tempateCode:text value:bool"},
        {"TDL_GetHighRiskLevelClientsFromMarginTemplate", "RW firmCode:text templateCode:text value:bool"},
        {"TDL_SetHighRiskLevelClientsToMarginTemplate", "R firmCode:text templateCode:text value:bool"},
        {"TDL_GetMDPlusMinMarginCalcRateFromGlobal", "RW firmCode:text value:double"},
        {"TDL_SetMDPlusMinMarginCalcRateToGlobal", "R firmCode:text value:double"},
        {"TDL_GetIncludeClientsWithLeverageFromClientTemplate",
         "RW firmCode:text templateCode:text lsLeverages:double_list"},
        {"TDL_SetIncludeClientsWithLeverageToClientTemplate",
         "R firmCode:text templateCode:text lsLeverages:double_list"},
        {"TDL_GetIncludeClientsWithLeverageFromMarginTemplate",
         "RW firmCode:text templateCode:text lsLeverages:double_list"},
        {"TDL_SetIncludeClientsWithLeverageToMarginTemplate",
         "R firmCode:text templateCode:text lsLeverages:double_list"},
        {"TDL_GetGlobalLimitKinds", "RW firmCode:text lsLimitKinds:int_list"},
        {"TDL_GetMarginTemplateLimitKinds", "RW firmCode:text templateCode:text limitKind:int lsLimitKinds:int_list"},
        {"TDL_GetClientSettingsLimitKinds", "RW firmCode:text clientCode:text limitKind:int lsLimitKinds:int_list"},
        {"TDL_SetGlobalLimitKinds", "R firmCode:text lsLimitKinds:int_list"},
        {"TDL_SetMarginTemplateLimitKinds", "R firmCode:text templateCode:text limitKind:int lsLimitKinds:int_list"},
        {"TDL_SetClientSettingsLimitKinds", "R firmCode:text clientCode:text limitKind:int lsLimitKinds:int_list"},
        {"TDL_RemoveSecurityWeightForInstrumentFromGlobal", "R firmCode:text secCode:text"},
        {"TDL_RemoveSecurityWeightForInstrumentFromMarginTemplate",
         "R firmCode:text templateCode:text limitKind:int secCode:text"},
        {"TDL_RemoveSecurityWeightForInstrumentFromClientSettings",
         "R firmCode:text clientCode:text limitKind:int secCode:text"},
        {"TDL_RemoveAllSecurityWeightFromGlobal", "R firmCode:text"},
        {"TDL_RemoveAllSecurityWeightFromMarginTemplate", "R firmCode:text templateCode:text limitKind:int"},
        {"TDL_RemoveAllSecurityWeightFromClientSettings", "R firmCode:text clientCode:text limitKind:int"},
        {"TDL_AddClientMarginSchemeToGlobal", "R firmCode:text clientCode:text clientLag:int"},
        {"TDL_RemoveClientMarginSchemeFromGlobal", "R firmCode:text clientCode:text"},
        {"TDL_GetClientMarginSchemeListFromGlobal", "RW firmCode:text lsClientLags:list<TDL_ClientLag>"},
        {"TDL_SetClientMarginSchemeListToGlobal", "R firmCode:text lsClientLags:list<TDL_ClientLag>"},
        // CommissionRecords
        {"TDL_ScaleRate", "E volume:double rate:double"},
        {"TDL_BaseAssetCommissionRate", "E baseAsse:text rate:double"},
        {"TDL_GetUseCommissionScaleFromGlobal", "RW firmCode:text useCommissionScale:int"},
        {"TDL_SetUseCommissionScaleToGlobal", "R firmCode:text useCommissionScale:int"},
        {"TDL_GetCommissionScaleJumpFromGlobal", "RW firmCode:text useCommissionScaleJump:int"},
        {"TDL_SetCommissionScaleJumpToGlobal", "R firmCode:text useCommissionScaleJump:int"},
        {"TDL_GetCommissionScaleJumpFromSection", "RW firmCode:text templateName:text commissionScaleJump:int"},
        {"TDL_SetCommissionScaleJumpToSection", "R firmCode:text templateName:text commissionScaleJump:int"},
        {"TDL_GetCommissionScaleRatesFromGlobal", "RW firmCode:text scaleRate:list<TDL_ScaleRate>"},
        {"TDL_SetCommissionScaleRatesToGlobal", "R firmCode:text scaleRate:list<TDL_ScaleRate>"},
        {"TDL_GetCommissionScaleRatesFromSection",
         "RW firmCode:text templateName:text lsSacleRate:list<TDL_ScaleRate>"},
        {"TDL_SetCommissionScaleRatesToSection", "R firmCode:text templateName:text lsSacleRate:list<TDL_ScaleRate>"},
        {"TDL_RemoveCommissionScaleFromGlobal", "R firmCode:text"},
        {"TDL_RemoveCommissionScaleFromSection", "R firmCode:text templateName:text"},
        {"TDL_GetFuturesCommissionFromGlobal",
         "RW firmCode:text lsBaseAssetCommission:list<TDL_BaseAssetCommissionRate>"},
        {"TDL_SetFuturesCommissionToGlobal", "R firmCode:text lsBaseAssetCommission:list<TDL_BaseAssetCommissionRate>"},
        {"TDL_GetFuturesCommissionFromSection",
         "RW firmCode:text templateName:text lsBaseAssetCommission:list<TDL_BaseAssetCommissionRate>"},
        {"TDL_SetFuturesCommissionToSection",
         "R firmCode:text templateName:text lsBaseAssetCommission:list<TDL_BaseAssetCommissionRate>"},
        {"TDL_AddClassToGlobalVolumeBasedCommission", "R firmCode:text lsClasses:text_list classCode:text"},
        {"TDL_AddClassToClientTemplateVolumeBasedCommission",
         "R firmCode:text templateName:text lsClasses:text_list classCode:text"},
        {"TDL_AddClassToClientSettingsVolumeBasedCommission",
         "R firmCode:text clientCode:text lsClasses:text_list classCode:text"},
        {"TDL_RemoveClassSettingsFromGlobalVolumeBasedCommission", "R firmCode:text classCode:text"},
        {"TDL_RemoveClassSettingsFromClientTemplateVolumeBasedCommission",
         "R firmCode:text templateName:text classCode:text"},
        {"TDL_RemoveClassSettingsFromClientSettingsVolumeBasedCommission",
         "R firmCode:text clientCode:text classCode:text"},
        {"TDL_GetTPNameFromSection", "RW firmCode:text templateName:text TPName:text"},
        {"TDL_SetTPNameToSection", "R firmCode:text templateName:text TPName:text"},
        {"TDL_GetTPList", "RW firmCode:text lsTarifPlans:text_list"},
        {"TDL_RemoveTPSetting", "R firmCode:text tPName:text"},
        // PriceLimitRecords
        {"TDL_PriceLimit", "E activeCode:text priceType:int deviationPercent:double"},
        {"TDL_AddClassSettingsToGlobalPriceLimit",
         "R firmCode:text settingsScope:int classCode:text deviationPercent:double priceType:int"},
        {"TDL_AddClassSettingsToClientSettingsPriceLimit",
         "R firmCode:text settingsScope:int clientCode:text classCode:text deviationPercent:double "
         "priceType:int"},
        {"TDL_AddClassSettingsToClientTemplatePriceLimit",
         "R firmCode:text settingsScope:int templateCode:text classCode:text deviationPercent:double "
         "priceType:int"},
        {"TDL_RemoveClassSettingsFromGlobalPriceLimit", "R firmCode:text settingsScope:int classCode:text"},
        {"TDL_RemoveClassSettingsFromClientSettingsPriceLimit",
         "R firmCode:text settingsScope:int clientCode:text classCode:text"},
        {"TDL_RemoveClassSettingsFromClientTemplatePriceLimit",
         "R firmCode:text settingsScope:int templateCode:text classCode:text"},
        {"TDL_SetMiddlePriceToGlobalPriceLimit", "R firmCode:text settingsScope:int priceType:int"},
        {"TDL_SetMiddlePriceToClientSettingsPriceLimit",
         "R firmCode:text settingsScope:int clientCode:text priceType:int"},
        {"TDL_SetMiddlePriceToClientTemplatePriceLimit",
         "R firmCode:text settingsScope:int templateCode:text priceType:int"},
        {"TDL_GetMiddlePriceFromGlobalPriceLimit", "RW firmCode:text settingsScope:int priceType:int"},
        {"TDL_GetMiddlePriceFromClientSettingsPriceLimit",
         "RW firmCode:text settingsScope:int clientCode:text priceType:int"},
        {"TDL_GetMiddlePriceFromClientTemplatePriceLimit",
         "RW firmCode:text settingsScope:int templateCode:text priceType:int"},
        {"TDL_SetSettingListToGlobalPriceLimit",
         "R firmCode:text settingsScope:int priceLimitList:list<TDL_PriceLimit>"},
        {"TDL_SetSettingListToClientSettingsPriceLimit",
         "R firmCode:text settingsScope:int clientCode:text priceLimitList:list<TDL_PriceLimit>"},
        {"TDL_SetSettingListToClientTemplatePriceLimit",
         "R firmCode:text settingsScope:int templateCode:text priceLimitList:list<TDL_PriceLimit>"},
        {"TDL_GetSettingListFromGlobalPriceLimit",
         "RW firmCode:text settingsScope:int priceLimitList:list<TDL_PriceLimit>"},
        {"TDL_GetSettingListFromClientSettingsPriceLimit",
         "RW firmCode:text settingsScope:int clientCode:text priceLimitList:list<TDL_PriceLimit>"},
        {"TDL_GetSettingListFromClientTemplatePriceLimit",
         "RW firmCode:text settingsScope:int templateCode:text priceLimitList:list<TDL_PriceLimit>"},
        {"TDL_AddSecuritySettingsToGlobalSecPriceLimit",
         "R firmCode:text settingsScope:int secCode:text deviationPercent:double priceType:int"},
        {"TDL_AddSecuritySettingsToClientSettingsSecPriceLimit",
         "R firmCode:text settingsScope:int clientCode:text secCode:text deviationPercent:double priceType:int"},
        {"TDL_AddSecuritySettingsToClientTemplateSecPriceLimit",
         "R firmCode:text settingsScope:int templateCode:text secCode:text deviationPercent:double "
         "priceType:int"},
        {"TDL_RemoveSecuritySettingsFromGlobalSecPriceLimit", "R firmCode:text settingsScope:int secCode:text"},
        {"TDL_RemoveSecuritySettingsFromClientSettingsSecPriceLimit",
         "R firmCode:text settingsScope:int clientCode:text secCode:text"},
        {"TDL_RemoveSecuritySettingsFromClientTemplateSecPriceLimit",
         "R firmCode:text settingsScope:int templateCode:text secCode:text"},
        {"TDL_SetMiddlePriceToGlobalSecPriceLimit", "R firmCode:text settingsScope:int priceType:int"},
        {"TDL_SetMiddlePriceToClientSettingsSecPriceLimit",
         "R firmCode:text settingsScope:int clientCode:text priceType:int"},
        {"TDL_SetMiddlePriceToClientTemplateSecPriceLimit",
         "R firmCode:text settingsScope:int templateCode:text priceType:int"},
        {"TDL_GetMiddlePriceFromGlobalSecPriceLimit", "RW firmCode:text settingsScope:int priceType:int"},
        {"TDL_GetMiddlePriceFromClientSettingsSecPriceLimit",
         "RW firmCode:text settingsScope:int clientCode:text priceType:int"},
        {"TDL_GetMiddlePriceFromClientTemplateSecPriceLimit",
         "RW firmCode:text settingsScope:int templateCode:text priceType:int"},
        {"TDL_SetSettingListToGlobalSecPriceLimit",
         "R firmCode:text settingsScope:int priceLimitList:list<TDL_PriceLimit>"},
        {"TDL_SetSettingListToClientSettingsSecPriceLimit",
         "R firmCode:text settingsScope:int clientCode:text priceLimitList:list<TDL_PriceLimit>"},
        {"TDL_SetSettingListToClientTemplateSecPriceLimit",
         "R firmCode:text settingsScope:int templateCode:text priceLimitList:list<TDL_PriceLimit>"},
        {"TDL_GetSettingListFromGlobalSecPriceLimit",
         "RW firmCode:text settingsScope:int priceLimitList:list<TDL_PriceLimit>"},
        {"TDL_GetSettingListFromClientSettingsSecPriceLimit",
         "RW firmCode:text settingsScope:int clientCode:text priceLimitList:list<TDL_PriceLimit>"},
        {"TDL_GetSettingListFromClientTemplateSecPriceLimit",
         "RW firmCode:text settingsScope:int templateCode:text priceLimitList:list<TDL_PriceLimit>"},
        {"TDL_SetSecPricePriorityToGlobal", "R firmCode:text secPricePrior:int"},
        {"TDL_GetSecPricePriorityFromGlobal", "RW firmCode:text secPricePrior:int"},
        // RepoRecords
        {"TDL_AddClassToGlobalProhibitRepoByFirstPartSideAndTerm",
         "R firmCode:text settingsScope:int secCode:text isSideExist:int side:char isRepoTermExist:int "
         "repoTerm:int classCode:text"},
        {"TDL_AddClassToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
         "R firmCode:text settingsScope:int templateCode:text secCode:text isSideExist:int side:char "
         "isRepoTermExist:int repoTerm:int classCode:text"},
        {"TDL_RemoveClassFromGlobalProhibitRepoByFirstPartSideAndTerm",
         "R firmCode:text settingsScope:int secCode:text isSideExist:int side:char isRepoTermExist:int "
         "repoTerm:int classCode:text"},
        {"TDL_RemoveClassFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
         "R firmCode:text settingsScope:int templateCode:text secCode:text isSideExist:int side:char "
         "isRepoTermExist:int repoTerm:int classCode:text"},
        {"TDL_SetClassListToGlobalProhibitRepoByFirstPartSideAndTerm",
         "R firmCode:text settingsScope:int secCode:text isSideExist:int side:char isRepoTermExist:int "
         "repoTerm:int lsClassCodes:text_list"},
        {"TDL_SetClassListToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
         "R firmCode:text settingsScope:int templateCode:text secCode:text isSideExist:int side:char "
         "isRepoTermExist:int repoTerm:int lsClassCodes:text_list"},
        {"TDL_GetClassListFromGlobalProhibitRepoByFirstPartSideAndTerm",
         "RW firmCode:text settingsScope:int secCode:text isSideExist:int side:char isRepoTermExist:int "
         "repoTerm:int lsClassCodes:text_list"},
        {"TDL_GetClassListFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
         "RW firmCode:text settingsScope:int templateCode:text secCode:text isSideExist:int side:char "
         "isRepoTermExist:int repoTerm:int lsClassCodes:text_list"},
        {"TDL_AddItemToGlobalProhibitRepoByFirstPartSideAndTerm",
         "R firmCode:text secCode:text isSideExist:int side:char isRepoTermExist:int repoTerm:int "
         "classCode:text"},
        {"TDL_AddItemToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
         "R firmCode:text templateCode:text secCode:text isSideExist:int side:char isRepoTermExist:int "
         "repoTerm:int classCode:text"},
        {"TDL_RemoveItemFromGlobalProhibitRepoByFirstPartSideAndTerm",
         "R firmCode:text secCode:text isSideExist:int side:char isRepoTermExist:int repoTerm:int "
         "classCode:text"},
        {"TDL_RemoveItemFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
         "R firmCode:text templateCode:text secCode:text isSideExist:int side:char isRepoTermExist:int "
         "repoTerm:int classCode:text"},
        {"TDL_SetItemToGlobalProhibitRepoByFirstPartSideAndTerm",
         "R firmCode:text secCode:text isSideExist:int side:char isRepoTermExist:int repoTerm:int "
         "lsClassCodes:text_list"},
        {"TDL_SetItemToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
         "R firmCode:text templateCode:text secCode:text isSideExist:int side:char isRepoTermExist:int "
         "repoTerm:int lsClassCodes:text_list"},
        {"TDL_GetItemFromGlobalProhibitRepoByFirstPartSideAndTerm",
         "RW firmCode:text secCode:text isSideExist:int side:char isRepoTermExist:int repoTerm:int "
         "lsClassCodes:text_list"},
        {"TDL_GetItemFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
         "RW firmCode:text templateCode:text secCode:text isSideExist:int side:char isRepoTermExist:int "
         "repoTerm:int lsClassCodes:text_list"},
        {"TDL_RemoveAllFromProhibitREPOByFirstPartSideAndTermGlobal", "R firmCode:text settingsScopes:int"},
        {"TDL_RemoveAllFromProhibitREPOByFirstPartSideAndTermRestrictionTemplate",
         "R firmCode:text templateCode:text settingsScopes:int"},
        {"TDL_AddSecurityToRestrictionTemplateRestrictRepoByFirstPartSide",
         "R firmCode:text settingsScope:int templateCode:text classCode:text side:int secCode:text"},
        {"TDL_RemoveSecurityFromRestrictionTemplateRestrictRepoByFirstPartSide",
         "R firmCode:text settingsScope:int templateCode:text classCode:text side:int secCode:text"},
        {"TDL_SetSecurityListToRestrictionTemplateRestrictRepoByFirstPartSide",
         "R firmCode:text settingsScope:int templateCode:text classCode:text side:int "
         "lsSecurityCodes:text_list"},
        {"TDL_GetSecurityListFromRestrictionTemplateRestrictRepoByFirstPartSide",
         "RW firmCode:text settingsScope:int templateCode:text classCode:text side:int "
         "lsSecurityCodes:text_list"},
        {"TDL_RemoveClassFromRestrictionTemplateRestrictRepoByFirstPartSide",
         "R firmCode:text settingsScope:int templateCode:text classCode:text side:int"},
        {"TDL_GetClassListFromRestrictionTemplateRestrictRepoByFirstPartSide",
         "RW firmCode:text settingsScope:int templateCode:text side:int lsClassCodes:list<TDL_ClassBySide>"},
        {"TDL_RemoveRestrictREPOWithCPBasedOnTermFromGlobal", "R firmCode:text settingsScopes:int"},
        {"TDL_RemoveRestrictREPOWithCPBasedOnTermFromRestrictionTemplate",
         "R firmCode:text templateCode:text settingsScopes:int"},
        {"TDL_RemoveCPSettingsFromRestrictREPOWithCPBasedOnTermGlobal", "R firmCode:text cP:text settingsScopes:int"},
        {"TDL_RemoveCPSettingsFromRestrictREPOWithCPBasedOnTermRestrictionTemplate",
         "R firmCode:text cP:text templateCode:text settingsScopes:int"},
        {"TDL_SetRepoBrokerRateToSection", "R firmCode:text templateName:text repoCommissionRate:double"},
        {"TDL_GetRepoBrokerRateFromSection", "RW firmCode:text templateName:text repoCommissionRate:double"},
        // SettlementCurrencyRecords
        {"TDL_ProhibitedSettlementCurrency",
         "E settlementCurrency:text lsClassCodes:text_list lsInstrumentCodes:text_list"},
        {"TDL_RestrictMaxValue", "E lsClassCodes:text_list side:int maxValue:double"},
        {"TDL_RemoveProhibitedCPAndSettlementCurrencyFromGlobal", "R firmCode:text settingsScopes:int"},
        {"TDL_RemoveProhibitedCPAndSettlementCurrencyFromRestrictionTemplate",
         "R firmCode:text templateCode:text settingsScopes:int"},
        {"TDL_RemoveCPSettingsFromProhibitedCPAndSettlementCurrencyGlobal",
         "R firmCode:text cP:text settingsScopes:int"},
        {"TDL_RemoveCPSettingsFromProhibitedCPAndSettlementCurrencyRestrictionTemplate",
         "R firmCode:text templateCode:text cP:text settingsScopes:int"},
        {"TDL_SetCPSettingsToProhibitedCPAndSettlementCurrencyGlobal",
         "R firmCode:text cP:text settingsScopes:int lsCp:list<TDL_ProhibitedSettlementCurrency>"},
        {"TDL_SetCPSettingsToProhibitedCPAndSettlementCurrencyRestrictionTemplate",
         "R firmCode:text templateCode:text cP:text settingsScopes:int "
         "lsCp:list<TDL_ProhibitedSettlementCurrency>"},
        {"TDL_GetCPSettingsFromProhibitedCPAndSettlementCurrencyGlobal",
         "RW firmCode:text cP:text settingsScopes:int lsCp:list<TDL_ProhibitedSettlementCurrency>"},
        {"TDL_GetCPSettingsFromProhibitedCPAndSettlementCurrencyRestrictionTemplate",
         "RW firmCode:text templateCode:text cP:text settingsScopes:int "
         "lsCp:list<TDL_ProhibitedSettlementCurrency>"},
        {"TDL_RemoveRestrictMaxValueForSettlementCurrencyFromGlobal", "R firmCode:text settingsScopes:int"},
        {"TDL_RemoveRestrictMaxValueForSettlementCurrencyFromRestrictionTemplate",
         "R firmCode:text templateCode:text settingsScopes:int"},
        {"TDL_RemoveSCSettingsFromRestrictMaxValueForSettlementCurrencyGlobal",
         "R firmCode:text settlementCurrency:text settingsScopes:int"},
        {"TDL_RemoveSCSettingsFromRestrictMaxValueForSettlementCurrencyRestrictionTemplate",
         "R firmCode:text templateCode:text settlementCurrency:text settingsScopes:int"},
        {"TDL_SetSCSettingsToRestrictMaxValueForSettlementCurrencyGlobal",
         "R firmCode:text settlementCurrency:text settingsScopes:int lsCp:list<TDL_RestrictMaxValue>"},
        {"TDL_SetSCSettingsToRestrictMaxValueForSettlementCurrencyRestrictionTemplate",
         "R firmCode:text templateCode:text settlementCurrency:text settingsScopes:int "
         "lsCp:list<TDL_RestrictMaxValue>"},
        {"TDL_GetSCSettingsFromRestrictMaxValueForSettlementCurrencyGlobal",
         "RW firmCode:text settingsScopes:int settlementCurrency:text lsCp:list<TDL_RestrictMaxValue>"},
        {"TDL_GetSCSettingsFromRestrictMaxValueForSettlementCurrencyRestrictionTemplate",
         "RW firmCode:text templateCode:text settlementCurrency:text settingsScopes:int "
         "lsCp:list<TDL_RestrictMaxValue>"},
        // VolumeRecords
        {"TDL_VolumeRestriction", "E classCode:text restPercent:double alertPercent:double valuationClass:text"},
        {"TDL_VolumeRestrictionByAvgTurnover",
         "E classList:text_list instrList:text_list restPercent:double alertPercent:double valuationClass:text"},
        {"TDL_RemoveMinOrderQtyFromGlobal",
         "R firmCode:text settingsScope:int lsClasses:text_list lsInstruments:text_list"},
        {"TDL_RemoveMinOrderValueFromGlobal",
         "R firmCode:text settingsScope:int lsClasses:text_list lsInstruments:text_list"},
        {"TDL_RemoveMinOrderQtyFromRestrictionTemplate",
         "R firmCode:text settingsScope:int templateCode:text lsClasses:text_list lsInstruments:text_list"},
        {"TDL_RemoveMinOrderValueFromRestrictionTemplate",
         "R firmCode:text settingsScope:int templateCode:text lsClasses:text_list lsInstruments:text_list"},
        {"TDL_RemoveMinOrderQtyFromClientTemplate",
         "R firmCode:text settingsScope:int templateCode:text classCode:text"},
        {"TDL_RemoveMinOrderValueFromClientTemplate",
         "R firmCode:text settingsScope:int templateCode:text classCode:text"},
        {"TDL_RemoveMinOrderQtyFromClientSettings", "R firmCode:text settingsScope:int clientCode:text classCode:text"},
        {"TDL_RemoveMinOrderValueFromClientSettings",
         "R firmCode:text settingsScope:int clientCode:text classCode:text"},
        {"TDL_SetBasePeriodToGlobalRestOrdVolumeByAvgTurnover", "R firmCode:text settingsScope:int basePeriod:int"},
        {"TDL_GetBasePeriodFromGlobalRestOrdVolumeByAvgTurnover", "RW firmCode:text settingsScope:int basePeriod:int"},
        {"TDL_AddClassSettingsToGlobalRestOrdVolumeByAvgTurnover",
         "R firmCode:text settingsScope:int classCode:text restPercent:double alertPercent:double "
         "valuationClass:text"},
        {"TDL_RemoveClassSettingsFromGlobalRestOrdVolumeByAvgTurnover",
         "R firmCode:text settingsScope:int classCode:text"},
        {"TDL_AddSettingsToGlobalRestOrdVolumeByAvgTurnover",
         "R firmCode:text settingsScope:int classList:text_list instrList:text_list restPercent:double "
         "alertPercent:double valuationClass:text"},
        {"TDL_AddSettingsToRestrictionTemplateRestOrdVolumeByAvgTurnover",
         "R firmCode:text settingsScope:int templateCode:text classList:text_list instrList:text_list "
         "restPercent:double alertPercent:double valuationClass:text"},
        {"TDL_RemoveSettingsFromGlobalRestOrdVolumeByAvgTurnover",
         "R firmCode:text settingsScope:int classList:text_list instrList:text_list"},
        {"TDL_RemoveSettingsFromRestrictionTemplateRestOrdVolumeByAvgTurnover",
         "R firmCode:text templateCode:text settingsScope:int classList:text_list instrList:text_list"},
        {"TDL_RemoveAllSettingsFromGlobalRestOrdVolumeByAvgTurnover", "R firmCode:text settingsScope:int"},
        {"TDL_RemoveAllSettingsFromRestrictionTemplateRestOrdVolumeByAvgTurnover",
         "R firmCode:text templateCode:text settingsScope:int"},
        {"TDL_SetSettingListToGlobalRestOrdVolumeByAvgTurnover",
         "R firmCode:text settingsScope:int restrs:list<TDL_VolumeRestriction>"},
        {"TDL_GetSettingListFromGlobalRestOrdVolumeByAvgTurnover",
         "RW firmCode:text settingsScope:int restrs:list<TDL_VolumeRestriction>"},
        {"TDL_SetSettingToGlobalRestOrdVolumeByAvgTurnoverEx",
         "R firmCode:text settingsScope:int restrs:list<TDL_VolumeRestrictionByAvgTurnover>"},
        {"TDL_SetSettingsToRestrictionTemplateRestOrdVolumeByAvgTurnover",
         "R firmCode:text templateCode:text settingsScope:int restrs:list<TDL_VolumeRestrictionByAvgTurnover>"},
        {"TDL_GetSettingListFromGlobalRestOrdVolumeByAvgTurnoverEx",
         "RW firmCode:text settingsScope:int lsClasses:text_list lsInstruments:text_list "
         "restrs:list<TDL_VolumeRestrictionByAvgTurnover>"},
        {"TDL_GetSettingListFromRestrictionTemplateRestOrdVolumeByAvgTurnover",
         "RW firmCode:text templateCode:text settingsScope:int lsClasses:text_list lsInstruments:text_list "
         "restrs:list<TDL_VolumeRestrictionByAvgTurnover>"},
        // TemplateRecords
        {"TDL_AddClientTemplate", "R firmCode:text templateCode:text"},
        {"TDL_AddMarginTemplate", "R firmCode:text templateCode:text"},
        {"TDL_AddRestrictionTemplate", "R firmCode:text templateCode:text"},
        {"TDL_RemoveClientTemplate", "R firmCode:text templateCode:text"},
        {"TDL_RemoveMarginTemplate", "R firmCode:text templateCode:text"},
        {"TDL_RemoveRestrictionTemplate", "R firmCode:text templateCode:text"},
        {"TDL_AddClientToClientTemplate", "R firmCode:text templateCode:text clientCode:text"},
        {"TDL_AddClientToMarginTemplate", "R firmCode:text templateCode:text clientCode:text"},
        {"TDL_AddClientToRestrictionTemplate", "R firmCode:text templateCode:text clientCode:text"},
        {"TDL_RemoveClientFromClientTemplate", "R firmCode:text templateCode:text clientCode:text"},
        {"TDL_RemoveClientFromMarginTemplate", "R firmCode:text templateCode:text clientCode:text"},
        {"TDL_RemoveClientFromRestrictionTemplate", "R firmCode:text templateCode:text clientCode:text"},
        {"TDL_MoveClientBetweenClientTemplates",
         "R firmCode:text fromTemplateCode:text toTemplateCode:text clientCode:text"},
        {"TDL_MoveClientBetweenMarginTemplates",
         "R firmCode:text fromTemplateCode:text toTemplateCode:text clientCode:text"},
        {"TDL_MoveClientBetweenRestrictionTemplates",
         "R firmCode:text fromTemplateCode:text toTemplateCode:text clientCode:text"},
        {"TDL_SetClientsListOfClientTemplate", "R firmCode:text templateCode:text lsClientCodes:text_list"},
        {"TDL_SetClientsListOfMarginTemplate", "R firmCode:text templateCode:text lsClientCodes:text_list"},
        {"TDL_SetClientsListOfRestrictionTemplate", "R firmCode:text templateCode:text lsClientCodes:text_list"},
        {"TDL_GetClientsListOfClientTemplate", "RW firmCode:text templateCode:text lsClientCodes:text_list"},
        {"TDL_GetClientsListOfMarginTemplate", "RW firmCode:text templateCode:text lsClientCodes:text_list"},
        {"TDL_GetClientsListOfRestrictionTemplate", "RW firmCode:text templateCode:text lsClientCodes:text_list"},
        {"TDL_GetListOfClientTemplates", "RW firmCode:text lsClientTemplateCodes:text_list"},
        {"TDL_GetListOfMarginTemplates", "RW firmCode:text lsMarginTemplateCodes:text_list"},
        {"TDL_GetListOfRestrictionTemplates", "RW firmCode:text lsTemplateCodes:text_list"},
        {"TDL_AddInstrForClassToClientTemplateRestrictedSecurity",
         "R firmCode:text settingsScope:int templateCode:text classCode:text instrument:text"},
        {"TDL_RemoveInstrForClassFromClientTemplateRestrictedSecurity",
         "R firmCode:text settingsScope:int templateCode:text classCode:text instrument:text"},
        {"TDL_SetInstrListForClassToClientTemplateRestrictedSecurity",
         "R firmCode:text settingsScope:int templateCode:text classCode:text lsInstruments:text_list"},
        {"TDL_GetListOfClassesFromClientTemplateRestrictedSecurity",
         "RW firmCode:text settingsScope:int templateCode:text lsClasses:text_list"},
        {"TDL_GetListOfInstrumentsForClassFromClientTemplateRestrictedSecurity",
         "RW firmCode:text settingsScope:int templateCode:text classCode:text lsInstruments:text_list"},
        // MinOrderRecords
        {"TDL_MinOrderQty", "E lsClasses:text_list lsInstruments:text_list qty:int64"},
        {"TDL_MinOrderValue", "E lsClasses:text_list lsInstruments:text_list value:double currency:text"},
        {"TDL_ClassMinOrderQty", "E classCode:text qty:int64"},
        {"TDL_ClassMinOrderValue", "E classCode:text value:double currency:text"},
        {"TDL_AddMinOrderQtyToGlobal", "R firmCode:text settingsScope:int restriction:section<TDL_MinOrderQty>"},
        {"TDL_AddMinOrderQtyToRestrictionTemplate",
         "R firmCode:text settingsScope:int templateCode:text restriction:section<TDL_MinOrderQty>"},
        {"TDL_SetMinOrderQtyToGlobal", "R firmCode:text settingsScope:int lsRestrictions:list<TDL_MinOrderQty>"},
        {"TDL_SetMinOrderQtyToRestrictionTemplate",
         "R firmCode:text settingsScope:int templateCode:text lsRestrictions:list<TDL_MinOrderQty>"},
        {"TDL_GetMinOrderQtyFromGlobal",
         "RW firmCode:text settingsScope:int lsClasses:text_list lsInstruments:text_list "
         "lsRestrictions:list<TDL_MinOrderQty>"},
        {"TDL_GetMinOrderQtyFromRestrictionTemplate",
         "RW firmCode:text settingsScope:int templateCode:text lsClasses:text_list lsInstruments:text_list "
         "lsRestrictions:list<TDL_MinOrderQty>"},
        {"TDL_AddMinOrderValueToGlobal", "R firmCode:text settingsScope:int restriction:section<TDL_MinOrderValue>"},
        {"TDL_AddMinOrderValueToRestrictionTemplate",
         "R firmCode:text settingsScope:int templateCode:text restriction:section<TDL_MinOrderValue>"},
        {"TDL_SetMinOrderValueToGlobal", "R firmCode:text settingsScope:int lsRestrictions:list<TDL_MinOrderValue>"},
        {"TDL_SetMinOrderValueToRestrictionTemplate",
         "R firmCode:text settingsScope:int templateCode:text lsRestrictions:list<TDL_MinOrderValue>"},
        {"TDL_GetMinOrderValueFromGlobal",
         "RW firmCode:text settingsScope:int lsClasses:text_list lsInstruments:text_list "
         "lsRestrictions:list<TDL_MinOrderValue>"},
        {"TDL_GetMinOrderValueFromRestrictionTemplate",
         "RW firmCode:text settingsScope:int templateCode:text lsClasses:text_list lsInstruments:text_list "
         "lsRestrictions:list<TDL_MinOrderValue>"},
        {"TDL_AddMinOrderQtyToClientTemplate",
         "R firmCode:text settingsScope:int templateCode:text restriction:section<TDL_ClassMinOrderQty>"},
        {"TDL_AddMinOrderQtyToClientSettings",
         "R firmCode:text settingsScope:int clientCode:text restriction:section<TDL_ClassMinOrderQty>"},
        {"TDL_SetMinOrderQtyToClientTemplate",
         "R firmCode:text settingsScope:int templateCode:text restrictions:list<TDL_ClassMinOrderQty>"},
        {"TDL_SetMinOrderQtyToClientSettings",
         "R firmCode:text settingsScope:int clientCode:text restrictions:list<TDL_ClassMinOrderQty>"},
        {"TDL_GetMinOrderQtyFromClientTemplate", "RW firmCode:text settingsScope:int templateCode:text classCode:text "
                                                 "lsRestrictions:list<TDL_ClassMinOrderQty>"},
        {"TDL_GetMinOrderQtyFromClientSettings", "RW firmCode:text settingsScope:int clientCode:text classCode:text "
                                                 "lsRestrictions:list<TDL_ClassMinOrderQty>"},
        {"TDL_AddMinOrderValueToClientTemplate",
         "R firmCode:text settingsScope:int templateCode:text restriction:section<TDL_ClassMinOrderValue>"},
        {"TDL_AddMinOrderValueToClientSettings",
         "R firmCode:text settingsScope:int clientCode:text restriction:section<TDL_ClassMinOrderValue>"},
        {"TDL_SetMinOrderValueToClientTemplate",
         "R firmCode:text settingsScope:int templateCode:text restrictions:list<TDL_ClassMinOrderValue>"},
        {"TDL_SetMinOrderValueToClientSettings",
         "R firmCode:text settingsScope:int clientCode:text restrictions:list<TDL_ClassMinOrderValue>"},
        {"TDL_GetMinOrderValueFromClientTemplate",
         "RW firmCode:text settingsScope:int templateCode:text classCode:text "
         "lsRestrictions:list<TDL_ClassMinOrderValue>"},
        {"TDL_GetMinOrderValueFromClientSettings", "RW firmCode:text settingsScope:int clientCode:text classCode:text "
                                                   "lsRestrictions:list<TDL_ClassMinOrderValue>"},
        // VolumeCommissionRecords
        {"TDL_ArrayStrings", "E arrStrings:text_list"},
        {"TDL_VolumeBasedCommissionRates", "E volume:double side:int commissionType:int rate1:double rate2:double"},
        {"TDL_ClassListForCurrency", "E currency:text lsClasses:text_list"},
        {"TDL_GetClassListsFromGlobalVolumeBasedCommission", "RW firmCode:text lsClassLists:list<TDL_ArrayStrings>"},
        {"TDL_GetClassListFromClientTemplateVolumeBasedCommission",
         "RW firmCode:text templateName:text lsClassLists:list<TDL_ArrayStrings>"},
        {"TDL_GetClassListFromClientSettingsVolumeBasedCommission",
         "RW firmCode:text clientCode:text lsClassLists:list<TDL_ArrayStrings>"},
        {"TDL_GetClassSettingsFromGlobalVolumeBasedCommission",
         "RW firmCode:text classCode:text lsClasses:text_list rates:list<TDL_VolumeBasedCommissionRates>"},
        {"TDL_GetClassSettingsFromClientTemplateVolumeBasedCommission",
         "RW firmCode:text templateName:text classCode:text lsClasses:text_list "
         "rates:list<TDL_VolumeBasedCommissionRates>"},
        {"TDL_GetClassSettingsFromClientSettingsVolumeBasedCommission",
         "RW firmCode:text clientCode:text classCode:text lsClasses:text_list "
         "rates:list<TDL_VolumeBasedCommissionRates>"},
        {"TDL_SetClassListSettingsToGlobalVolumeBasedCommission",
         "R firmCode:text lsClasses:text_list rates:list<TDL_VolumeBasedCommissionRates>"},
        {"TDL_SetClassListSettingsToClientTemplateVolumeBasedCommission",
         "R firmCode:text templateName:text lsClasses:text_list rates:list<TDL_VolumeBasedCommissionRates>"},
        {"TDL_SetClassListSettingsToClientSettingsVolumeBasedCommission",
         "R firmCode:text clientCode:text lsClasses:text_list rates:list<TDL_VolumeBasedCommissionRates>"},
        {"TDL_GetCommissionSettingsCurrencyFromGlobal", "RW firmCode:text lsSettings:list<TDL_ClassListForCurrency>"},
        {"TDL_SetCommissionSettingsCurrencyToGlobal", "R firmCode:text lsSettings:list<TDL_ClassListForCurrency>"},
        // DependentPriceRecords
        {"TDL_Instrument", "E name:text risk:double trend:int"},
        {"TDL_AddSetWithDependentPricesToGlobal", "R firmCode:text lot:section<TDL_Set>"},
        {"TDL_AddSetWithDependentPricesToMarginTemplate", "R firmCode:text templateCode:text lot:section<TDL_Set>"},
        {"TDL_GetSetWithDependentPricesListFromGlobal", "RW firmCode:text lsSets:list<TDL_Set>"},
        {"TDL_GetSetWithDependentPricesListFromMarginTemplate",
         "RW firmCode:text templateCode:text lsLots:list<TDL_Set>"},
        {"TDL_AddInstrumentToSetWithDependentPricesGlobal",
         "R firmCode:text setCode:text instrument:section<TDL_Instrument>"},
        {"TDL_AddInstrumentToSetWithDependentPricesMarginTemplate",
         "R firmCode:text templateCode:text lotCode:text instrument:section<TDL_Instrument>"},
        {"TDL_SetInstrumentListToSetWithDependentPricesGlobal",
         "R firmCode:text lotCode:text lsInstruments:list<TDL_Instrument>"},
        {"TDL_SetInstrumentListToSetWithDependentPricesMarginTemplate",
         "R firmCode:text templateCode:text lotCode:text lsInstruments:list<TDL_Instrument>"},
        {"TDL_GetInstrumentListFromSetWithDependentPricesGlobal",
         "RW firmCode:text setCode:text lsInstruments:list<TDL_Instrument>"},
        {"TDL_GetInstrumentListFromSetWithDependentMarginTemplate",
         "RW firmCode:text templateCode:text lotCode:text lsInstruments:list<TDL_Instrument>"},
        // CommissionTypeRecords
        {"TDL_CommissionTypeAndRate",
         "E commissionType:int TPName:text brokerCommissionRate:double tradeCommissionRate:double "
         "tradeLotCommissionRate:double oneSecCommissionRate:double repoBrokerRate:double"},
        {"TDL_ClassCommissionType", "E classCode:text BrokCommType:int rate1:double rate2:double"},
        {"TDL_MinMaxTurnover", "E minValue:double maxValue:double minTurnover:double"},
        {"TDL_SetCommissionTypeAndSimpleRatesToClientTemplate",
         "R firmCode:text templateCode:text commissionTypeAndRate:section<TDL_CommissionTypeAndRate>"},
        {"TDL_GetCommissionTypeAndSimpleRatesFromSection",
         "RW firmCode:text templateCode:text commissionTypeAndRate:section<TDL_CommissionTypeAndRate>"},
        {"TDL_SetCommissionByClassesToSection",
         "R firmCode:text templateName:text commissionTypeAndRate:list<TDL_ClassCommissionType>"},
        {"TDL_GetCommissionByClassesFromSection",
         "RW firmCode:text templateName:text commissionTypeAndRate:list<TDL_ClassCommissionType>"},
        {"TDL_SetCommissionByClassesToGlobal", "R firmCode:text lscommissionTypeAndRate:list<TDL_ClassCommissionType>"},
        {"TDL_GetCommissionByClassesFromGlobal",
         "RW firmCode:text lscommissionTypeAndRate:list<TDL_ClassCommissionType>"},
        {"TDL_SetCommissionScaleRestrictionsToSection",
         "R firmCode:text templateName:text minMaxTurnover:section<TDL_MinMaxTurnover>"},
        {"TDL_GetCommissionScaleRestrictionsFromSection",
         "RW firmCode:text templateName:text minMaxTurnover:section<TDL_MinMaxTurnover>"},
        // SecurityWeightRecords
        {"TDL_SecWithWeightAndRestrictions",
         "E secCode:text longCoeff:double shortCoeff:double longRestriction:double shortRestriction:double "
         "maxVariancePerscent:double"},
        {"TDL_SecWithCoeffs", "E secCode:text longCoeff:double shortCoeff:double"},
        {"TDL_SecWithRestrictions", "E secCode:text longRestriction:double shortRestriction:double"},
        {"TDL_SecWithVariance", "E secCode:text maxVariancePerscent:double"},
        {"TDL_SetSecurityWeightToGlobal", "R firmCode:text lsSec:list<TDL_SecWithWeightAndRestrictions>"},
        {"TDL_SetSecurityWeightToMarginTemplate",
         "R firmCode:text templateCode:text limitKind:int lsSec:list<TDL_SecWithWeightAndRestrictions>"},
        {"TDL_SetSecurityWeightToClientSettings",
         "R firmCode:text clientCode:text limitKind:int lsSec:list<TDL_SecWithWeightAndRestrictions>"},
        {"TDL_GetSecurityWeightFromGlobal", "RW firmCode:text lsSecs:list<TDL_SecWithWeightAndRestrictions>"},
        {"TDL_GetSecurityWeightFromMarginTemplate", "RW firmCode:text templateName:text limitKind:int "
                                                    "lsBaseAssetCommission:list<TDL_SecWithWeightAndRestrictions>"},
        {"TDL_GetSecurityWeightFromClientSettings",
         "RW firmCode:text clientCode:text limitKind:int lsSec:list<TDL_SecWithWeightAndRestrictions>"},
        {"TDL_SetInstrumentListWithCoefficientsToGlobal", "R firmCode:text lsSec:list<TDL_SecWithCoeffs>"},
        {"TDL_SetInstrumentListWithCoefficientsToMarginTemplate",
         "R firmCode:text templateCode:text limitKind:int lsSec:list<TDL_SecWithCoeffs>"},
        {"TDL_SetInstrumentListWithCoefficientsToClientSettings",
         "R firmCode:text clientCode:text limitKind:int lsSec:list<TDL_SecWithCoeffs>"},
        {"TDL_GetInstrumentListWithCoefficientsFromGlobal", "RW firmCode:text lsSec:list<TDL_SecWithCoeffs>"},
        {"TDL_GetInstrumentListWithCoefficientsFromMarginTemplate",
         "RW firmCode:text templateCode:text limitKind:int lsSec:list<TDL_SecWithCoeffs>"},
        {"TDL_GetInstrumentListWithCoefficientsFromClientSettings",
         "RW firmCode:text clientCode:text limitKind:int lsSec:list<TDL_SecWithCoeffs>"},
        {"TDL_SetInstrumentCoefficientsToGlobal", "R firmCode:text secWithCoeffs:section<TDL_SecWithCoeffs>"},
        {"TDL_SetInstrumentCoefficientsToMarginTemplate",
         "R firmCode:text templateCode:text limitKind:int secWithCoeffs:section<TDL_SecWithCoeffs>"},
        {"TDL_SetInstrumentCoefficientsToClientSettings",
         "R firmCode:text clientCode:text limitKind:int secWithCoeffs:section<TDL_SecWithCoeffs>"},
        {"TDL_SetInstrumentListWithPositionRestrictionToGlobal", "R firmCode:text lsSec:list<TDL_SecWithRestrictions>"},
        {"TDL_SetInstrumentListWithPositionRestrictionToMarginTemplate",
         "R firmCode:text templateCode:text limitKind:int lsSec:list<TDL_SecWithRestrictions>"},
        {"TDL_SetInstrumentListWithPositionRestrictionToClientSettings",
         "R firmCode:text clientCode:text limitKind:int lsSec:list<TDL_SecWithRestrictions>"},
        {"TDL_GetInstrumentListWithPositionRestrictionFromGlobal",
         "RW firmCode:text lsSec:list<TDL_SecWithRestrictions>"},
        {"TDL_GetInstrumentListWithPositionRestrictionFromMarginTemplate",
         "RW firmCode:text templateCode:text limitKind:int lsSec:list<TDL_SecWithRestrictions>"},
        {"TDL_GetInstrumentListWithPositionRestrictionFromClientSettings",
         "RW firmCode:text clientCode:text limitKind:int lsSec:list<TDL_SecWithRestrictions>"},
        {"TDL_SetInstrumentPositionRestrictionToGlobal", "R firmCode:text sec:section<TDL_SecWithRestrictions>"},
        {"TDL_SetInstrumentPositionRestrictionToMarginTemplate",
         "R firmCode:text templateCode:text limitKind:int sec:section<TDL_SecWithRestrictions>"},
        {"TDL_SetInstrumentPositionRestrictionToClientSettings",
         "R firmCode:text clientCode:text limitKind:int sec:section<TDL_SecWithRestrictions>"},
        {"TDL_SetInstrumentListWithRepoDiscountRestrictionToGlobal", "R firmCode:text lsSec:list<TDL_SecWithVariance>"},
        {"TDL_SetInstrumentListWithRepoDiscountRestrictionToMarginTemplate",
         "R firmCode:text templateCode:text limitKind:int lsSec:list<TDL_SecWithVariance>"},
        {"TDL_SetInstrumentListWithRepoDiscountRestrictionToClientSettings",
         "R firmCode:text clientCode:text limitKind:int lsSec:list<TDL_SecWithVariance>"},
        {"TDL_GetInstrumentListWithRepoDiscountRestrictionFromGlobal",
         "RW firmCode:text lsSec:list<TDL_SecWithVariance>"},
        {"TDL_GetInstrumentListWithRepoDiscountRestrictionFromMarginTemplate",
         "RW firmCode:text templateCode:text limitKind:int lsSec:list<TDL_SecWithVariance>"},
        {"TDL_GetInstrumentListWithRepoDiscountRestrictionFromClientSettings",
         "RW firmCode:text clientCode:text limitKind:int lsSec:list<TDL_SecWithVariance>"},
        {"TDL_SetInstrumentRepoDiscountRestrictionToGlobal", "R firmCode:text sec:section<TDL_SecWithVariance>"},
        {"TDL_SetInstrumentRepoDiscountRestrictionToMarginTemplate",
         "R firmCode:text templateCode:text limitKind:int sec:section<TDL_SecWithVariance>"},
        {"TDL_SetInstrumentRepoDiscountRestrictionToClientSettings",
         "R firmCode:text clientCode:text limitKind:int sec:section<TDL_SecWithVariance>"},
        // CounterpartyRecords
        {"TDL_ProhibitedCPAndSettlementCurrency",
         "E cP:text settlementCurrency:text lsClassCodes:text_list lsInstrumentCodes:text_list"},
        {"TDL_RestrictREPOWithCPBasedOnTerm",
         "E cP:text settlementCurrency:text faceValueCurrency:text lsClassCodes:text_list maxTerm:int"},
        {"TDL_RestrictREPOBasedOnTerm",
         "E settlementCurrency:text faceValueCurrency:text lsClassCodes:text_list maxTerm:int"},
        {"TDL_SetProhibitedCPAndSettlementCurrencyToGlobal",
         "R firmCode:text settingsScopes:int lsCp:list<TDL_ProhibitedCPAndSettlementCurrency>"},
        {"TDL_SetProhibitedCPAndSettlementCurrencyToRestrictionTemplate",
         "R firmCode:text templateCode:text settingsScopes:int "
         "lsCp:list<TDL_ProhibitedCPAndSettlementCurrency>"},
        {"TDL_GetProhibitedCPAndSettlementCurrencyFromGlobal",
         "RW firmCode:text settingsScopes:int lsCp:list<TDL_ProhibitedCPAndSettlementCurrency>"},
        {"TDL_GetProhibitedCPAndSettlementCurrencyFromRestrictionTemplate",
         "RW firmCode:text templateCode:text settingsScopes:int "
         "lsCp:list<TDL_ProhibitedCPAndSettlementCurrency>"},
        {"TDL_SetRestrictREPOWithCPBasedOnTermToGlobal",
         "R firmCode:text settingsScopes:int lsCp:list<TDL_RestrictREPOWithCPBasedOnTerm>"},
        {"TDL_SetRestrictREPOWithCPBasedOnTermToRestrictionTemplate",
         "R firmCode:text templateCode:text settingsScopes:int lsCp:list<TDL_RestrictREPOWithCPBasedOnTerm>"},
        {"TDL_GetRestrictREPOWithCPBasedOnTermFromGlobal",
         "RW firmCode:text settingsScopes:int lsCp:list<TDL_RestrictREPOWithCPBasedOnTerm>"},
        {"TDL_GetRestrictREPOWithCPBasedOnTermFromRestrictionTemplate",
         "RW firmCode:text templateCode:text settingsScopes:int lsCp:list<TDL_RestrictREPOWithCPBasedOnTerm>"},
        {"TDL_SetCPSettingsToRestrictREPOWithCPBasedOnTermGlobal",
         "R firmCode:text cP:text settingsScopes:int lsCp:list<TDL_RestrictREPOBasedOnTerm>"},
        {"TDL_SetCPSettingsToRestrictREPOWithCPBasedOnTermRestrictionTemplate",
         "R firmCode:text cP:text templateCode:text settingsScopes:int lsCp:list<TDL_RestrictREPOBasedOnTerm>"},
        {"TDL_GetCPSettingsFromRestrictREPOWithCPBasedOnTermGlobal",
         "RW firmCode:text cP:text settingsScopes:int lsCp:list<TDL_RestrictREPOBasedOnTerm>"},
        {"TDL_GetCPSettingsFromRestrictREPOWithCPBasedOnTermRestrictionTemplate",
         "RW firmCode:text cP:text templateCode:text settingsScopes:int lsCp:list<TDL_RestrictREPOBasedOnTerm>"},
        // MaxValueRecords
        {"TDL_RestrictMaxValueForSettlementCurrency",
         "E settlementCurrency:text lsClassCodes:text_list side:int maxValue:double"},
        {"TDL_ScaleCommExParams", "E minValue:double maxValue:double minTurnover:double"},
        {"TDL_REPOBySideToTerm", "E isSideUsed:int maxTerm:int_list"},
        {"TDL_ProhibitREPOByFirstPartSideAndTerm",
         "E secCode:text TermByAny:section<TDL_REPOBySideToTerm> TermByBuy:section<TDL_REPOBySideToTerm> "
         "TermBySell:section<TDL_REPOBySideToTerm>"},
        {"TDL_SetRestrictMaxValueForSettlementCurrencyToGlobal",
         "R firmCode:text settingsScopes:int lsCp:list<TDL_RestrictMaxValueForSettlementCurrency>"},
        {"TDL_GetRestrictMaxValueForSettlementCurrencyFromGlobal",
         "RW firmCode:text settingsScopes:int lsCp:list<TDL_RestrictMaxValueForSettlementCurrency>"},
        {"TDL_SetRestrictMaxValueForSettlementCurrencyToRestrictionTemplate",
         "R firmCode:text templateCode:text settingsScopes:int "
         "lsCp:list<TDL_RestrictMaxValueForSettlementCurrency>"},
        {"TDL_GetRestrictMaxValueForSettlementCurrencyFromRestrictionTemplate",
         "RW firmCode:text templateCode:text settingsScopes:int "
         "lsCp:list<TDL_RestrictMaxValueForSettlementCurrency>"},
        {"TDL_SetCommissionScaleRestrictionsToGlobal", "R firmCode:text minMaxTurnover:section<TDL_ScaleCommExParams>"},
        {"TDL_GetCommissionScaleRestrictionsFromGlobal",
         "RW firmCode:text minMaxTurnover:section<TDL_ScaleCommExParams>"},
        {"TDL_GetInstrumentListFromProhibitREPOByFirstPartSideAndTermGlobal",
         "RW firmCode:text settingsScopes:int "
         "lsProhibitedREPOInstruments:list<TDL_ProhibitREPOByFirstPartSideAndTerm>"},
        {"TDL_GetInstrumentListFromProhibitREPOByFirstPartSideAndTermRestrictionTemplate",
         "RW firmCode:text templateCode:text settingsScopes:int "
         "lsProhibitedREPOInstruments:list<TDL_ProhibitREPOByFirstPartSideAndTerm>"},
        // TariffPlanRecords
        {"TDL_ClassGroupWithScale",
         "E lsClassCodes:text_list scaleParams:section<TDL_ScaleCommExParams> scale:list<TDL_ScaleRate>"},
        {"TDL_ClientFIApproves", "E clientCode:text lsApproves:text_list"},
        {"TDL_ComplexInstrument", "E complexityType:text lsClasses:text_list lsInstruments:text_list"},
        {"TDL_GetTPSettings", "RW firmCode:text tPName:text lsClassGroups:list<TDL_ClassGroupWithScale>"},
        {"TDL_SetTPSettings", "R firmCode:text tPName:text lsClassGroups:list<TDL_ClassGroupWithScale>"},
        {"TDL_ComplexFIApprovedClientsFromGlobal",
         "RW firmCode:text clientCode:text isGettingAll:bool lsApproves:list<TDL_ClientFIApproves>"},
        {"TDL_ComplexInstrumentsFromGlobal",
         "RW firmCode:text complexityType:text isGettingAll:bool lsComplexSecs:list<TDL_ComplexInstrument>"},
        {"TDL_AddGroupsOfInstrumentsAndClassesToGlobal",
         "R firmCode:text lsGroups:list<TDL_GroupsOfInstrumentsAndClasses>"},
        {"TDL_SetGroupsOfInstrumentsAndClassesToGlobal",
         "R firmCode:text lsGroups:list<TDL_GroupsOfInstrumentsAndClasses>"},
        {"TDL_GetGroupsOfInstrumentsAndClassesFromGlobal",
         "RW firmCode:text groupName:text lsGroups:list<TDL_GroupsOfInstrumentsAndClasses>"},
        // PortfolioSettingsRecords
        {"TDL_SpreadRatio", "E firstTier:text secondTier:text longRate:double shortRate:double"},
        {"TDL_InterSpread", "E baseAsset:text spreadRatio:section<TDL_SpreadRatio>"},
        {"TDL_VolatilitySlope", "E optionType:int strikeDeviation:double volatilityRatio:double"},
        {"TDL_PortfolioRiskConfigSettings",
         "E isBoundaryImpliedRisk:bool boundaryImpliedRisk:double isBoundaryPriceChange:bool "
         "boundaryPriceChange:double isExpMatDateTerm:bool expMatDateTerm:double isFuturesLiquidityFactor:bool "
         "futuresLiquidityFactor:double isKGO:bool KGO:double isMinShortOptionsIM:bool "
         "minShortOptionsIM:double isOptionDeltaType:bool optionDeltaType:int isOrderKGO:bool orderKGO:double "
         "isOrderLimitationMode:bool orderLimitationMode:int isPriceScanRange:bool priceScanRange:double "
         "isPriceScanRangeType:bool priceScanRangeType:int isRestrictMaxVolatility:bool "
         "restrictMaxVolatility:double isRiskFreeRate:bool riskFreeRate:double isSpotVarMarginNeg:bool "
         "spotVarMarginNeg:double isSpotVarMarginPos:bool spotVarMarginPos:double "
         "interSpread:list<TDL_InterSpread> intraSpread:list<TDL_SpreadRatio> isUseSpotNetting:bool "
         "useSpotNetting:int isVolatility:bool volatility:double isVolatilityChange:bool "
         "volatilityChange:double volatilitySlope:list<TDL_VolatilitySlope> isVolatilityType:bool "
         "volatilityType:int"},
        {"TDL_SetCommonSettingsToPortfolioRiskConfigGlobal",
         "R firmCode:text settings:section<TDL_PortfolioRiskConfigSettings>"},
        {"TDL_GetCommonSettingsFromPortfolioRiskConfigGlobal",
         "RW firmCode:text settings:section<TDL_PortfolioRiskConfigSettings>"},
        {"TDL_SetCommonSettingsToPortfolioRiskConfigTemplate",
         "R firmCode:text templateName:text settings:section<TDL_PortfolioRiskConfigSettings>"},
        {"TDL_GetCommonSettingsFromPortfolioRiskConfigTemplate",
         "RW firmCode:text templateName:text settings:section<TDL_PortfolioRiskConfigSettings>"},
        {"TDL_SetCommonSettingsToPortfolioRiskConfigOnBaseAsset",
         "R firmCode:text baseAsset:text settings:section<TDL_PortfolioRiskConfigSettings>"},
        {"TDL_GetCommonSettingsFromPortfolioRiskConfigOnBaseAsset",
         "RW firmCode:text baseAsset:text lsSettings:section<TDL_PortfolioRiskConfigSettings>"},
        {"TDL_SetIndividualSettingsToPortfolioRiskConfigGlobal",
         "R firmCode:text tradingAccount:text settings:section<TDL_PortfolioRiskConfigSettings>"},
        {"TDL_GetIndividualSettingsFromPortfolioRiskConfigGlobal",
         "RW firmCode:text tradingAccount:text settings:section<TDL_PortfolioRiskConfigSettings>"},
        {"TDL_SetIndividualSettingsToPortfolioRiskConfigTemplate",
         "R firmCode:text templateName:text tradingAccount:text "
         "settings:section<TDL_PortfolioRiskConfigSettings>"},
        {"TDL_GetIndividualSettingsFromPortfolioRiskConfigTemplate",
         "RW firmCode:text templateName:text tradingAccount:text "
         "settings:section<TDL_PortfolioRiskConfigSettings>"},
        {"TDL_SetIndividualSettingsToPortfolioRiskConfigOnBaseAsset",
         "R firmCode:text baseAsset:text tradingAccount:text settings:section<TDL_PortfolioRiskConfigSettings>"},
        {"TDL_GetIndividualSettingsFromPortfolioRiskConfigOnBaseAsset",
         "RW firmCode:text baseAsset:text tradingAccount:text "
         "settings:section<TDL_PortfolioRiskConfigSettings>"},
        // MaxSettleDateRecords
        {"TDL_ByAssetTypeAndClasses", "E lsClasses:text_list assetType:int side:int"},
        {"TDL_MaxSettleDateByAssetType", "E assetTypesAndClasses:section<TDL_ByAssetTypeAndClasses> maxSettleDate:int"},
        {"TDL_SetMaxSettleDateByAssetTypeToGlobal",
         "R firmCode:text lsMaxSettleDateByAssetType:list<TDL_MaxSettleDateByAssetType>"},
        {"TDL_GetMaxSettleDateByAssetTypeFromGlobal",
         "RW firmCode:text lsMaxSettleDateByAssetType:list<TDL_MaxSettleDateByAssetType>"},
        {"TDL_SetMaxSettleDateByAssetTypeToRestrictionTemplate",
         "R firmCode:text templateCode:text lsMaxSettleDateByAssetType:list<TDL_MaxSettleDateByAssetType>"},
        {"TDL_GetMaxSettleDateByAssetTypeFromRestrictionTemplate",
         "RW firmCode:text templateCode:text lsMaxSettleDateByAssetType:list<TDL_MaxSettleDateByAssetType>"},
    };
    // The map is built on the first call and the same object is returned by reference every time
    // after. The lookup below depends on that: it compares the result of find from one call with
    // end() from another, which is only valid when both come from one map. Returning by value
    // would break it. Since the keys are unique in a std::map, a name typed twice in the table
    // keeps just one of its entries.
    return rows;
}

// Turns a registry entry into the same one-line text the table above holds, so a whole record
// definition is compared with a single string equality and a mismatch prints both sides in full.
// For TDL_StringAndArray the result is "RW firmCode:text lsStrings:text_list". The table's wording
// and this function have to change together: another separator or bracket here makes every
// affected row differ.
std::string Manifest(const RecordInfo& info)
{
    // Flags equal to zero mean the record has neither reader nor writer, which is written as "E".
    // Otherwise the letters are put together bit by bit, R always before W, so a record with both
    // bits gives "RW" and one with only the read bit gives "R". The first operand is wrapped in
    // std::string because two plain literals can't be joined with +.
    std::string text = info.flags == 0
                           ? "E"
                           : std::string(info.flags & kRecordRead ? "R" : "") + (info.flags & kRecordWrite ? "W" : "");
    // Fields are taken in the order the registry entry holds them, and that order is part of what
    // is checked. TDL_SetSecurityDiscountsToMarginTemplate has templateCode, limitKind, secCode,
    // while TDL_GetSecurityDiscountsFromMarginTemplate has secCode, templateCode, limitKind.
    // Sorting here would hide a swap of two fields.
    for (const FieldInfo& field : info.fields)
    {
        // The kind is written next to the key because the key alone doesn't settle the type. The
        // key maxTerm, for example, is int64 in TDL_PartnersAndSettleCodesRestrictions, int in
        // TDL_RestrictREPOBasedOnTerm and int_list in TDL_REPOBySideToTerm. The leading space
        // belongs to the field, so the text has no trailing space to trim.
        text += std::string(" ") + field.key + ":" + FieldKindName(field.kind);
        // A field without an element record has a null element, and joining a null pointer to a
        // std::string is undefined, so the test has to come before the append. The key lsCP shows
        // the cases: it is a plain text_list in the GetCPList records, a section with an element
        // in the AddCPList records and a list with an element in the SetSettings records.
        if (field.element != nullptr)
        {
            // Gives, for instance, "section<TDL_StringsPair>" after the key pair1. Only the name
            // of the element is written, not its fields; those are checked by the element's own
            // row. The element doesn't have to be an "E" record: TDL_StringAndDouble is "RW" and
            // is also the element of lsDoubleToStr.
            text += std::string("<") + field.element + ">";
        }
    }
    // A record without fields would come out as its flags alone, with nothing after them.
    return text;
}

// Compares the registry and the table in both directions. The first loop goes through the registry
// and finds rows that are defined twice, absent from the table, different from it or not reachable
// by name. The second loop goes through the table and finds names the registry lacks. Either loop
// alone would let one side grow without the other. The checks don't stop at the first failure, so
// one run lists every row that is off.
TEST(RecordRegistry, EveryRowMatchesItsRecordTableAndEveryTableRowIsDefined)
{
    // Collects the registry names during the first loop. It serves twice: a failed insert shows a
    // name defined more than once, and the finished set answers the second loop's question whether
    // a table row is defined. The second loop therefore has to come after the first has run to its
    // end.
    std::set<std::string> seen;
    // The entry is bound by reference, not copied. The address check further down compares &info
    // with the pointer from FindRecord, and the address of a loop copy would never match.
    for (const RecordInfo& info : Registry())
    {
        // insert returns a pair whose second member is false when the name is already in the set.
        // The insert happens inside the expectation, so this line has a side effect the second
        // loop needs: dropping it as a mere check would make every table row look undefined.
        EXPECT_TRUE(seen.insert(info.name).second) << "defined twice: " << info.name;
        // Looks up the expected manifest with find and not with operator[], which the const map
        // doesn't offer and which would otherwise add an empty row for an unknown name.
        auto expected = ExpectedRows().find(info.name);
        // A name that is in the registry but not in the table is an error in its own right. It is
        // handled before the iterator is used, since end() may not be dereferenced.
        if (expected == ExpectedRows().end())
        {
            // The message carries the name and the manifest as the registry defines it, which is
            // the text a table row for this record has to hold once it has been compared with the
            // record's intended fields. The failure is recorded without leaving the test, so
            // several new records are reported in one run.
            ADD_FAILURE() << "a row without a test case: " << info.name << " " << Manifest(info);
            // Goes on to the next record because the comparison below would read through end().
            // The name is already in the set at this point, and the lookup check is left out for
            // this record too.
            continue;
        }
        // The comparison is exact: flags, field order, kinds, element names and the spelling and
        // case of each key. TDL_RestrictSecurityByClass has FromTimeHours where
        // TDL_AddSecurityListToGlobalRestrictSecurity has fromTimeHours, and both settingsScope
        // and settingsScopes occur. Keys such as baseAsse or lsSacleRate have to stay as they are
        // in the table as long as the definitions have them, since tidying one side alone fails
        // here.
        EXPECT_EQ(expected->second, Manifest(info)) << info.name;
        // The lookup by name has to return the registry's own entry, at the same address, and not
        // merely an equal one. It also shows up a name defined twice from another side: one lookup
        // gives one pointer, so at most one of the two entries can match it.
        EXPECT_EQ(&info, FindRecord(info.name));
    }
    // The opposite direction of the loop above. A definition that was deleted or renamed leaves no
    // trace in the registry, so going through the registry can't reveal it; only the table still
    // knows the name. With both loops passing, the two sets of names are equal.
    for (const auto& [name, manifest] : ExpectedRows())
    {
        // A renamed record fails twice, once above under its new name as a row without a test case
        // and once here under its old one. Only presence is looked at, because the manifest of
        // each defined row has been compared already.
        EXPECT_TRUE(seen.count(name)) << "not defined: " << name;
    }
    // An unknown name gives a null pointer. The loop above can't show this, since it asks for
    // existing names only. The name used here has to stay out of the registry for the check to
    // mean anything.
    EXPECT_EQ(nullptr, FindRecord("TDL_NoSuchRecord"));
}

// Makes the packed bytes of a filled request for any record, led by its registry entry and not by
// handwritten sample data. A record added to the registry is therefore covered by the tests below
// with no request of its own. Each call starts from an empty storage and the same number, and the
// tests call it several times where they need the same request again.
Bytes Request(const RecordInfo& info)
{
    // A new storage for each request, so the packed bytes hold the fields of this one record and
    // nothing from a record handled before.
    Storage storage;
    // The start number handed to Build. It is 0 for every request made here; the test that starts
    // a record over builds its second request from 1000 to get one that is told apart from this
    // one.
    int n = 0;
    // The null section means the fields are placed at the root of the storage, the same place the
    // tests name when they call Map with a null section.
    Build(storage, nullptr, info, n);
    // Returns the packed bytes and not the storage, because the readers under test take a payload.
    // The storage ends with this function.
    return Pack(storage);
}

// Takes every record through the full path: manifest to request, request to record, record back to
// bytes, and for records with a writer the written reply to a second record. The flags decide what
// is expected, so the test also fails when a record reads or writes without the flag that says so.
// As the request comes from the manifest and the reading from the record's own map, a key present
// in one and not in the other shows as a difference in bytes.
TEST(RecordRegistry, EveryRecordRoundTripsARequestBuiltFromItsManifest)
{
    // All records share one test body, and an ASSERT that fails inside the loop leaves the whole
    // test: the records after it aren't looked at in that run. The EXPECT checks let the loop go
    // on.
    for (const RecordInfo& info : Registry())
    {
        // Adds the record's name to each failure message until the end of this pass. Without it a
        // failure would show only the line, which is the same for every record.
        SCOPED_TRACE(info.name);
        // The reference copy, kept const. Everything that is read or written below works on a copy
        // of it, so the later comparisons are against the bytes as they were built.
        const Bytes request = Request(info);
        // The entry creates its own record type, and from here on the test sees only the common
        // interface: Read, Write, Map and Equals. The record starts at its start values, so what
        // it holds later came from the request.
        auto record = info.make();
        // A record with the read flag is filled through its reader, which is the path a real
        // request takes. The others are filled through their map in the other branch. Both
        // branches have to end with the record holding the whole request, since the checks after
        // them are shared.
        if (info.flags & kRecordRead)
        {
            // A modifiable copy for the reader. Handing over the const reference bytes isn't
            // possible where a changeable payload is wanted, and the copy lets the line after the
            // read see whether it was changed.
            Bytes payload = request;
            // The reader reports success for a request that carries every field of the manifest.
            // Whether the values arrived is not shown by this result but by the comparison with
            // Echo after the branch.
            EXPECT_TRUE(record->Read(payload));
            // The test that starts records over relies on this rule: there one payload is read by
            // two records in turn, which only works when the first read leaves it alone.
            EXPECT_EQ(request, payload) << "a reader leaves the payload as it came";
        }
        else
        {
            // An element only travels inside another record; its map reads
            // it from any section, here the root.
            Storage storage;
            // Load has to report more than zero, otherwise the storage is empty and mapping from
            // it would prove nothing. It is an ASSERT because the steps after it would then fail
            // for a reason that has nothing to do with the record.
            ASSERT_LT(0u, Load(storage, request));
            // With these arguments the map fills the record's fields from the root of the storage.
            // This replaces the reader for records that have none, and the Echo check below proves
            // it took every key. It has to come before the refused read that follows, which is
            // then tried on a filled record.
            record->Map(storage, nullptr, false);
            // A copy again, for the same reason as in the other branch: the request itself stays
            // the reference for the checks below.
            Bytes payload = request;
            // Without the read flag the reader has to refuse even a request that fits the record's
            // fields exactly. The record is already filled at this point, so a refusal that
            // cleared or changed its fields would show in the comparison right after the branch.
            EXPECT_FALSE(record->Read(payload));
        }
        // Every key of the manifest was taken, with its bytes.
        EXPECT_EQ(ToHex(request), ToHex(Echo(*record)));

        // The reply starts as the request twice over, so it isn't empty and is longer than what a
        // writer should leave. With a request of 40 bytes the reply starts at 80. A writer that
        // appended would end at 120, and one that overwrote only the front would stay at 80; the
        // right result is 40. A start with one copy of the request would let a writer that does
        // nothing pass.
        Bytes reply = Cat({request, request});
        // The write flag decides which outcome is right: the reply replaced by the record's bytes,
        // or a refusal that leaves the reply's length alone. Read-only records and element records
        // both take the second branch.
        if (info.flags & kRecordWrite)
        {
            // An ASSERT, since after a refused write the reply would still hold the doubled
            // request and the checks below would report differences that only follow from this
            // one.
            ASSERT_TRUE(record->Write(reply));
            // Record and request have to agree byte for byte, so the writer keeps the order of the
            // keys as well as their values, and adds none. The bytes are compared as hex text,
            // which makes the place of a difference readable in the failure message.
            EXPECT_EQ(ToHex(request), ToHex(reply)) << "the writer writes exactly the reader's keys";
            // A second, new record reads the reply. Reading into the first one would prove less:
            // it already holds the values, so a field missing from the reply could go unnoticed.
            auto again = info.make();
            // Closes the circle: what the writer produced is accepted by the reader of the same
            // record. The line assumes that a record with the write flag can also read, which
            // holds for the rows of the table, where W appears only together with R.
            EXPECT_TRUE(again->Read(reply));
            // Compares the fields and not the bytes. It also puts Equals to work on two filled
            // records that were made apart from each other, where the tests further down lean on
            // it for records at their start values.
            EXPECT_TRUE(again->Equals(*record));
        }
        else
        {
            // Records flagged "R" and "E" end up here. The call has to come back with false even
            // though the record is filled and would have something to write.
            EXPECT_FALSE(record->Write(reply));
            // The check is on the length: a request of 40 bytes has to leave a reply of 80. The
            // doubled start is what makes this telling, since a reply replaced by the record's own
            // bytes would have 40 and an emptied one 0.
            EXPECT_EQ(2 * request.size(), reply.size()) << "no writer: the payload stays";
        }
    }
}

// The writer packs the record without building a storage; its bytes are
// those of the fields stored into a storage and packed, for records at their
// start values (empty lists write nothing, nested sections are still made)
// as well as for the filled ones of the round trip above.
TEST(RecordRegistry, EveryWriterAtStartValuesWritesWhatItsFieldsStoredAndPackedGive)
{
    // Goes through the registry without looking at the flags first; which records take part is
    // decided by the answer of Write below.
    for (const RecordInfo& info : Registry())
    {
        // Names the record in the failure message, since a difference between two hex texts
        // doesn't say which record produced them.
        SCOPED_TRACE(info.name);
        // The record is used as it was made, with nothing read or mapped into it. This is the case
        // the round trip leaves out, because there every field has been filled before the writer
        // runs.
        auto record = info.make();
        // Some bytes that are already in the payload before the write. The comparison at the end
        // covers the whole payload, so a writer that appended after them or left them in front
        // would fail. An empty start would hide both.
        Bytes payload = Hex("01 02 03");
        // The call is the step under test and the filter at once. On true the payload now holds
        // the written bytes, and on false the record has no writer and there is nothing to
        // compare.
        if (!record->Write(payload))
        {
            // Skipping by result is enough here because the round trip holds each answer of Write
            // against the record's write flag. A writer that wrongly refuses a filled record is
            // reported there.
            continue;
        }
        // Both sides are computed from the same untouched record: one by the writer directly, the
        // other by way of a storage. If a field kind were written differently at its start value,
        // for example an empty list that left a key behind, the two hex texts would part at that
        // field.
        EXPECT_EQ(ToHex(Echo(*record)), ToHex(payload));
    }
}

// A read that fails must not leave a half-filled record. For every record with a reader and every
// payload below, the read has to return false and the record has to equal one that was never read
// into. The caller of a failed read can then count on start values and not on whatever fields came
// before the point of failure.
TEST(RecordRegistry, UnreadablePayloadsLeaveEveryRecordAtItsStartValues)
{
    // One empty payload and four short ones of 9 to 12 bytes. They are used for all records with a
    // reader, so each has to be unreadable whatever keys the record has. A payload added here that
    // some record could read would fail for that record. The last one appears again as the final
    // request in the test that starts records over.
    const std::vector<Bytes> payloads = {
        {},
        Hex("A2 49 4D F3 D9 1E 9F 88 01"),
        Hex("A2 49 4D F3 D9 1E 9F 87 01 01 00"),
        Hex("A2 49 4D F3 D9 1E 9F 88 02 01 00"),
        Hex("00 01 02 03 04 05 06 07 08 09 0A 0B"),
    };
    // Each record is tried with each payload, so the number of reads is the number of readable
    // records times the number of payloads.
    for (const RecordInfo& info : Registry())
    {
        // The parentheses matter: without them the ! would apply to flags alone, and the & would
        // then test a value of 0 or 1 in place of the flag.
        if (!(info.flags & kRecordRead))
        {
            // Records without a reader refuse every payload, as the round trip shows with a good
            // request. Trying bad ones on them would pass without saying anything.
            continue;
        }
        // Placed after the skip, so the trace covers just the checks of records that are really
        // read. It names the record but not the payload, as the inner loop adds no trace of its
        // own.
        SCOPED_TRACE(info.name);
        // The measure for start values, made once per record and never read into. Being const, it
        // is shared by the checks of all payloads without one of them changing it.
        const auto fresh = info.make();
        // The loop variable is a copy on purpose of use: the list is const, while the reader is
        // handed a payload it could change. A reference to the list's element couldn't be passed
        // in its place.
        for (Bytes payload : payloads)
        {
            // A new record for each payload. If one were kept across the loop, fields set by one
            // payload would be blamed on the next, and a later success in clearing them could
            // cover up the earlier failure.
            auto record = info.make();
            // False is the only sign of failure the test accepts; the empty payload counts as
            // unreadable too, and not as a request with all fields absent.
            EXPECT_FALSE(record->Read(payload));
            // The returned false alone isn't enough. A reader that had stored a few fields before
            // giving up would return false as well, and only this comparison with the untouched
            // record would show it.
            EXPECT_TRUE(record->Equals(*fresh));
        }
    }
}

// A record kept from one request and started over reads the next as a fresh
// record does: a field the next request lacks is at its start value, not at
// the value of the request before, and a list holds what the next request
// carries, however many elements the record held.
TEST(RecordRegistry, EveryRecordStartedOverReadsTheNextRequestAsAFreshOne)
{
    // Runs the whole series of requests for each readable record, with one kept record per
    // registry entry. Nothing is carried from one entry to the next.
    for (const RecordInfo& info : Registry())
    {
        // Starting over matters for records that read requests, so the records that only travel as
        // elements are left out.
        if (!(info.flags & kRecordRead))
        {
            // The elements are still covered indirectly: they are filled and started over as parts
            // of the records that hold them in lists and sections.
            continue;
        }
        // The outer of two traces. Together with the index added in the inner loop, a failure
        // names both the record and the step of the series.
        SCOPED_TRACE(info.name);
        // A second storage next to the one Request makes for itself, because this request is built
        // from another start number and so can't come from that function.
        Storage other;
        // Request starts at 0, this one at 1000, so that the two requests differ in their values.
        // Were they the same, values left over from the first would be equal to those of the
        // second and the comparison would miss them.
        int n = 1000;
        // Same record and same root section as in Request, so both requests have the same keys and
        // both are readable by the record.
        Build(other, nullptr, info, n);
        // Five payloads in an order that matters. First the plain request, then an empty payload
        // that carries no field at all, then the request built from 1000, then the plain one
        // again, and last a payload that can't be read. Every change of state is met this way:
        // filled to start values, start values to filled, filled to other values, and filled to a
        // failed read.
        const std::vector<Bytes> requests = {Request(info), {}, Pack(other), Request(info),
                                             Hex("00 01 02 03 04 05 06 07 08 09 0A 0B")};
        // Made once, before the loop, and used for all five requests. Moving this line into the
        // loop would make the kept record as fresh as the one it is compared with, and the test
        // would no longer check anything.
        auto kept = info.make();
        // Counts by index and not by element, because the position is what the trace below shows.
        for (std::size_t i = 0; i < requests.size(); ++i)
        {
            // Tells the steps apart in a failure message. The plain request is in the series
            // twice, at 0 and at 3, and a failure at 3 alone points to something left over from
            // the request at 2.
            SCOPED_TRACE(i);
            // One copy serves both reads of this step. The fresh record reads it first and the
            // kept one afterwards, which is sound because a reader leaves its payload as it came,
            // as the round trip checks.
            Bytes payload = requests[i];
            // The comparison record of this step, new each time, so it can't carry anything over.
            // What it holds after its read defines the right result for the kept one.
            auto fresh = info.make();
            // The result is stored and not stated as true or false for each step, since the series
            // mixes readable and unreadable payloads. The kept record only has to give the same
            // answer as the fresh one.
            const bool whole = fresh->Read(payload);
            // Has to come before the read: it is what puts the fields of the request before back
            // to their start values. At step 1 the payload is empty, so a kept record that skipped
            // this could still show the values of step 0. At step 0 it is called on a record just
            // made, so starting over has to be harmless there too.
            kept->Restart();
            // The same answer as the fresh record gave, for the unreadable payloads as well. An
            // earlier good request must not make a later bad one look as if it had been read.
            EXPECT_EQ(whole, kept->Read(payload));
            // Checked after failed reads too. At steps 1 and 4 the fresh record is still at its
            // start values, so the kept one has to be back there as well, although it held a full
            // request a step before. For lists it means neither extra elements at the end nor old
            // values inside the elements that are used again.
            EXPECT_TRUE(kept->Equals(*fresh));
        }
    }
}

// The sink gets the very bytes the writer makes, exactly as many as the
// packed size says, for records at their start values and filled ones.
TEST(RecordRegistry, EveryRecordPackedThroughASinkGivesTheWritersBytes)
{
    // Joins everything the packing hands over into one run of bytes, so that the result can be
    // compared as if it had been written in one piece. It takes any number of calls of any length
    // and never refuses one.
    struct Collect final : PayloadSink
    {
        // The bytes in the order of the calls. They stay readable after packing, when the sink is
        // asked for their number and content.
        Bytes bytes;
        // Appends a copy of the range that starts at the pointer and is length bytes long. As the
        // copy is made within the call, the sink holds no pointer into the packer's memory
        // afterwards and the packer may use that memory again. A length of zero adds nothing.
        void Take(const unsigned char* at, std::size_t length) override { bytes.insert(bytes.end(), at, at + length); }
    };
    // All records take part, whatever their flags. Packing through a sink is not tied to the write
    // flag, so "R" and "E" records are packed here too, though their Write refuses.
    for (const RecordInfo& info : Registry())
    {
        // One trace for both passes of the inner loop; it doesn't say whether the record was
        // filled.
        SCOPED_TRACE(info.name);
        // Made outside the inner loop and used by both passes: the first packs it as made, the
        // second fills the same record and packs it again. The start values therefore have to be
        // the first pass.
        auto record = info.make();
        // Two passes, 0 for start values and 1 for filled. The packing and the checks are written
        // once and apply to both states. Packing must not change the record, or the second pass
        // would begin from something else than start values.
        for (int filled = 0; filled < 2; ++filled)
        {
            // Only the second pass fills the record; in the first one the body is skipped and the
            // record goes to the packing as it was made.
            if (filled != 0)
            {
                // Needed for the length of the mapping only; it is gone before the record is
                // packed, so the packing works on the record's own fields.
                Storage storage;
                // A zero here would mean the request couldn't be loaded. The second pass would
                // then pack start values once more and pass without testing a filled record, so
                // the test stops instead.
                ASSERT_LT(0u, Load(storage, Request(info)));
                // Fills through the map and not through the reader, because this way works for
                // every record. Read would refuse the ones without the read flag and leave them
                // empty.
                record->Map(storage, nullptr, false);
            }
            // A new sink in each pass, so the bytes of the first pass don't sit in front of those
            // of the second.
            Collect sink;
            // Drives the sink: the record decides how its bytes are cut into calls, and Take joins
            // them. How many calls there are is of no matter here; the test after this one looks
            // at that.
            record->Pack(sink);
            // The announced size is worked out apart from the packing, so the two could drift
            // apart when a field kind changes in one and not in the other. One byte too many or
            // too few fails here, even if the content up to that point is right.
            EXPECT_EQ(record->PackedSize(), sink.bytes.size());
            // Compared with Echo and not with the result of Write, since many records have no
            // writer to ask. For those that have one, the tests above show that Write and Echo
            // give the same bytes, which carries the result over to the writer.
            EXPECT_EQ(ToHex(Echo(*record)), ToHex(sink.bytes));
        }
    }
}

// A list longer than the sink's window goes over in windows that join up to
// the writer's bytes.
TEST(RecordRegistry, AListLongerThanTheWindowIsPackedInPiecesThatJoinUp)
{
    // The collecting sink again, this time with a count of the calls. The test needs the count to
    // know that the payload really was handed over in several pieces.
    struct Collect final : PayloadSink
    {
        // All windows joined in the order they arrived. Bytes lost or doubled at the border
        // between two windows change the length or the content seen at the end.
        Bytes bytes;
        // Starts at zero and counts the calls of Take, whatever their length.
        int windows = 0;
        // Called once for each window. The range is valid for this call as far as the sink is
        // concerned; it takes its copy at once and keeps no pointer.
        void Take(const unsigned char* at, std::size_t length) override
        {
            // Added at the end, so the order of the calls is the order of the bytes. Windows
            // handed over out of order would give the right length but the wrong content.
            bytes.insert(bytes.end(), at, at + length);
            // Counted for each call, after the bytes have been taken; the check at the end asks
            // for more than one.
            ++windows;
        }
    };
    // The plain struct is used here without its registry entry, since the test has to put its own
    // elements into the list. The empty braces give every field a defined start value. Its fields
    // are firmCode and lsStrings, as its row in the table says.
    TDL_StringAndArray record{};
    // A short field in front of the long list, so the list's content doesn't begin at the very
    // start of the first window.
    record.firmCode = "MC0001";
    // Long texts fall on i = 7, 5007, 10007 and 15007, made of the letters h, p, x and f: 5007 %
    // 26 is 15, which counted from a is p. Different letters make a mix-up of two long texts
    // visible. The other 19996 texts run from SEC0 to SEC19999 and are 4 to 8 characters long, so
    // window borders fall at many different places in the elements. Together the list holds 280000
    // characters in long texts and 148863 in short ones.
    for (int i = 0; i < 20000; ++i)
    {
        // A few texts longer than the window itself among many short ones.
        record.lsStrings.push_back(i % 5000 == 7 ? std::string(70000, static_cast<char>('a' + i % 26))
                                                 : "SEC" + std::to_string(i));
    }
    // Made after the record is complete, and used for one packing only, so its count and its bytes
    // belong to that packing.
    Collect sink;
    // Packs by struct and layout, without a record object from the registry. The layout tells the
    // packer which fields lie where in the struct, so it has to be the layout of the very type the
    // pointer points to; the pointer itself doesn't say.
    PackPayload(&record, LayoutOf<TDL_StringAndArray>(), sink);
    // At least two windows are required. If the packer handed over everything in a single call,
    // the comparisons below would still pass, but nothing would have been shown about the borders
    // between windows. The exact number is left open, so the window's size may change as long as
    // this payload exceeds it.
    EXPECT_LT(1, sink.windows);
    // The size computed from the fields has to equal the number of bytes that arrived, here for a
    // payload of more than 428000 bytes. Bytes dropped or sent twice when a window is full would
    // show in the count.
    EXPECT_EQ(PayloadSize(&record, LayoutOf<TDL_StringAndArray>()), sink.bytes.size());
    // The joined windows against the bytes of the record written in the ordinary way. The size
    // check before it can't see bytes that are in the wrong place, for instance a part of a long
    // text handed over after what follows it; this one does. The containers are compared directly,
    // with no hex text made of several hundred thousand bytes.
    EXPECT_EQ(Written(record), sink.bytes);
}

} // namespace
