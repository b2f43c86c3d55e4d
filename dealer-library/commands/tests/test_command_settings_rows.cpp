// The command rows of the partners and settle codes, the price limits, the
// discounts, and the rows that joined the other families and the generic
// adapters once their function-layer calls existed: through the dispatcher
// on the real function layer over the libraries of the hub's case table, a
// golden case a row (the exact change-log line and the unchanged payload of
// a changing command, the whole reply of a getter), refusals beside them.
#include "CommandFirms.h"
#include "ExecDealerAPI.h"
#include "FirmManager.h"
#include "PayloadDump.h"

#include "ModuleInterface.h"

#include <platform_test/PlatformTest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace
{
using command_tests::Dump;
using command_tests::Fixture;
using command_tests::Req;

constexpr int kEditor = 61;
constexpr int kPort = 7265;

// Sets a record's field by its wire key from its text: "K=V;K=V". Every
// record starts with firmCode F1 where it has one; a key the record lacks
// fails the case.
void SetField(void* record, const DLRecords::RecordLayout& layout, const std::string& key, const std::string& value)
{
    for (const DLRecords::FieldSlot& slot : layout.fields)
    {
        if (key != slot.key)
            continue;
        char* field = static_cast<char*>(record) + slot.offset;
        switch (slot.ops->kind)
        {
        case DLRecords::FieldKind::Text:
            *reinterpret_cast<std::string*>(field) = value;
            return;
        case DLRecords::FieldKind::Int:
            *reinterpret_cast<int*>(field) = std::atoi(value.c_str());
            return;
        case DLRecords::FieldKind::Double:
            *reinterpret_cast<double*>(field) = std::atof(value.c_str());
            return;
        case DLRecords::FieldKind::Bool:
            *reinterpret_cast<bool*>(field) = value == "1";
            return;
        default:
            ADD_FAILURE() << key << " is not a field these cases set";
            return;
        }
    }
    ADD_FAILURE() << "the record has no field " << key;
}

template <class R>
std::vector<unsigned char> Rec(const std::string& fields)
{
    R record{};
    const auto& layout = DLRecords::LayoutOf<R>();
    for (const DLRecords::FieldSlot& slot : layout.fields)
        if (std::string(slot.key) == "firmCode")
            SetField(&record, layout, "firmCode", "F1");
    std::istringstream in(fields);
    std::string item;
    while (std::getline(in, item, ';'))
    {
        if (item.empty())
            continue;
        const auto eq = item.find('=');
        SetField(&record, layout, item.substr(0, eq), eq == std::string::npos ? std::string() : item.substr(eq + 1));
    }
    std::vector<unsigned char> payload;
    DLRecords::WritePayload(record, payload);
    return payload;
}

// One row's case: the library, a hub call that prepares it (none when
// empty, arguments split at spaces), the request, the answer, and the line
// logged (a changing command) or the whole reply (a getter); for a change,
// lines the saved library holds afterwards where the case shows which
// place or value the call reached. A refused request logs nothing, leaves
// the request bytes and the library as they were.
struct RowCase
{
    const char* fixture;
    const char* prepare;
    const char* args;
    const char* command;
    std::vector<unsigned char> request;
    int code;
    const char* line;
    std::vector<unsigned char> reply;
    const char* holds = nullptr;
};

const std::vector<RowCase>& PartnersAndSettleCodesCases()
{
    static const char* const kLib = "restrictions-partners.ini";
    static const std::vector<RowCase> cases = {
        {kLib,
         "",
         "",
         "AddItemToGlobalAllowedPartnersAndSettleCodes",
         Rec<TDL_AddItemToGlobalAllowedPartnersAndSettleCodes>("classCode=CLS2;partnerCode=P2;settleCode=X2"),
         0,
         "AddItemToGlobalAllowedPartnersAndSettleCodes,\"main\",,1,(\"CLS2\",\"P2\",\"X2\"),",
         {}},
        // Neither a partner nor a settle code: the library refuses, nothing is logged.
        {kLib,
         "",
         "",
         "AddItemToGlobalAllowedPartnersAndSettleCodes",
         Rec<TDL_AddItemToGlobalAllowedPartnersAndSettleCodes>("classCode=CLS2"),
         1003,
         nullptr,
         {}},
        // A class code too long for the library is refused whole, not cut.
        {kLib,
         "",
         "",
         "AddItemToGlobalAllowedPartnersAndSettleCodes",
         Rec<TDL_AddItemToGlobalAllowedPartnersAndSettleCodes>("classCode=ABCDEFGHIJKLM;partnerCode=P1"),
         1009,
         nullptr,
         {}},
        {kLib,
         "",
         "",
         "AddItemToClientSettingsAllowedPartnersAndSettleCodes",
         Rec<TDL_AddItemToClientSettingsAllowedPartnersAndSettleCodes>("clientCode=ABC;classCode=CLS2;partnerCode=P1"),
         0,
         "AddItemToClientSettingsAllowedPartnersAndSettleCodes,\"main\",,1,(\"ABC\",\"CLS2\",\"P1\",\"null\"),",
         {},
         "AllowedPartnersAndSettleCodes_CLS1,SC1=CP1\r\nAllowedPartnersAndSettleCodes_CLS2=P1\r\n\r\n"},
        {kLib,
         "",
         "",
         "AddItemToClientSettingsAllowedPartnersAndSettleCodes",
         Rec<TDL_AddItemToClientSettingsAllowedPartnersAndSettleCodes>("clientCode=NOPE;classCode=CLS2;partnerCode=P1"),
         1020,
         nullptr,
         {}},
        {kLib,
         "",
         "",
         "AddItemToClientTemplateAllowedPartnersAndSettleCodes",
         Rec<TDL_AddItemToClientTemplateAllowedPartnersAndSettleCodes>("templateCode=T1;classCode=CLS2;settleCode=S1"),
         0,
         "AddItemToClientTemplateAllowedPartnersAndSettleCodes,\"main\",,1,(\"T1\",\"CLS2\",\"null\",\"S1\"),",
         {}},
        {kLib,
         "",
         "",
         "RemoveItemFromGlobalAllowedPartnersAndSettleCodes",
         Rec<TDL_RemoveItemFromGlobalAllowedPartnersAndSettleCodes>("classCode=CLS2;partnerCode=P1"),
         0,
         "RemoveItemFromGlobalAllowedPartnersAndSettleCodes,\"main\",(\"CLS2\",\"P1\",\"null\"),1,,",
         {}},
        {kLib,
         "",
         "",
         "RemoveItemFromGlobalAllowedPartnersAndSettleCodes",
         Rec<TDL_RemoveItemFromGlobalAllowedPartnersAndSettleCodes>("classCode=CLS2;partnerCode=P9"),
         1004,
         nullptr,
         {}},
        {kLib,
         "AddItemToClientSettingsAllowedPartnersAndSettleCodes",
         "ABC CLS2 P1 null",
         "RemoveItemFromClientSettingsAllowedPartnersAndSettleCodes",
         Rec<TDL_RemoveItemFromClientSettingsAllowedPartnersAndSettleCodes>(
             "clientCode=ABC;classCode=CLS2;partnerCode=P1"),
         0,
         "RemoveItemFromClientSettingsAllowedPartnersAndSettleCodes,\"main\",(\"ABC\",\"CLS2\",\"P1\",\"null\"),1,,",
         {}},
        {kLib,
         "AddItemToClientTemplateAllowedPartnersAndSettleCodes",
         "T1 CLS2 P1 S1",
         "RemoveItemFromClientTemplateAllowedPartnersAndSettleCodes",
         Rec<TDL_RemoveItemFromClientTemplateAllowedPartnersAndSettleCodes>(
             "templateCode=T1;classCode=CLS2;partnerCode=P1;settleCode=S1"),
         0,
         "RemoveItemFromClientTemplateAllowedPartnersAndSettleCodes,\"main\",(\"T1\",\"CLS2\",\"P1\",\"S1\"),1,,",
         {}},
        {kLib,
         "",
         "",
         "AddItemToGlobalProhibitedPartnersAndSettleCodes",
         Rec<TDL_AddItemToGlobalProhibitedPartnersAndSettleCodes>("classCode=CLS2;partnerCode=P1"),
         0,
         "AddItemToGlobalProhibitedPartnersAndSettleCodes,\"main\",\"CLS2\",1,(\"P1\",\"null\"),",
         {}},
        {kLib,
         "",
         "",
         "AddItemToClientSettingsProhibitedPartnersAndSettleCodes",
         Rec<TDL_AddItemToClientSettingsProhibitedPartnersAndSettleCodes>(
             "clientCode=ABC;classCode=CLS2;partnerCode=P1;settleCode=S1"),
         0,
         "AddItemToClientSettingsProhibitedPartnersAndSettleCodes,\"main\",(\"ABC\",\"CLS2\"),1,(\"P1\",\"S1\"),",
         {},
         "ProhibitedPartnersAndSettleCodes_CLS2,S1=P1\r\n"},
        {kLib,
         "",
         "",
         "AddItemToClientTemplateProhibitedPartnersAndSettleCodes",
         Rec<TDL_AddItemToClientTemplateProhibitedPartnersAndSettleCodes>(
             "templateCode=T1;classCode=CLS2;partnerCode=P1"),
         0,
         "AddItemToClientTemplateProhibitedPartnersAndSettleCodes,\"main\",(\"T1\",\"CLS2\"),1,(\"P1\",\"null\"),",
         {}},
        {kLib,
         "",
         "",
         "AddItemToClientTemplateProhibitedPartnersAndSettleCodes",
         Rec<TDL_AddItemToClientTemplateProhibitedPartnersAndSettleCodes>(
             "templateCode=NOPE;classCode=CLS2;partnerCode=P1"),
         1015,
         nullptr,
         {}},
        {kLib,
         "AddItemToGlobalProhibitedPartnersAndSettleCodes",
         "CLS2 P1 null",
         "RemoveItemFromGlobalProhibitedPartnersAndSettleCodes",
         Rec<TDL_RemoveItemFromGlobalProhibitedPartnersAndSettleCodes>("classCode=CLS2;partnerCode=P1"),
         0,
         "RemoveItemFromGlobalProhibitedPartnersAndSettleCodes,\"main\",(\"CLS2\",\"P1\",\"null\"),1,,",
         {}},
        {kLib,
         "AddItemToClientSettingsProhibitedPartnersAndSettleCodes",
         "ABC CLS2 null S1",
         "RemoveItemFromClientSettingsProhibitedPartnersAndSettleCodes",
         Rec<TDL_RemoveItemFromClientSettingsProhibitedPartnersAndSettleCodes>(
             "clientCode=ABC;classCode=CLS2;settleCode=S1"),
         0,
         "RemoveItemFromClientSettingsProhibitedPartnersAndSettleCodes,\"main\",(\"ABC\",\"CLS2\",\"null\",\"S1\"),1,,",
         {}},
        {kLib,
         "AddItemToClientTemplateProhibitedPartnersAndSettleCodes",
         "T1 CLS2 P1 null",
         "RemoveItemFromClientTemplateProhibitedPartnersAndSettleCodes",
         Rec<TDL_RemoveItemFromClientTemplateProhibitedPartnersAndSettleCodes>(
             "templateCode=T1;classCode=CLS2;partnerCode=P1"),
         0,
         "RemoveItemFromClientTemplateProhibitedPartnersAndSettleCodes,\"main\",(\"T1\",\"CLS2\",\"P1\",\"null\"),1,,",
         {}},
        // The null partner goes to the library as a null pointer and stands in
        // the line as the word null.
        {kLib,
         "",
         "",
         "AddPartnerAndSettleCodeToGlobalProhibitedPartnersAndSettleCodes",
         Rec<TDL_AddPartnerAndSettleCodeToGlobalProhibitedPartnersAndSettleCodes>(
             "settingsScope=1;classCode=K1;settleCode=S1"),
         0,
         "AddPartnerAndSettleCodeToGlobalProhibitedPartnersAndSettleCodes,\"additional\",\"K1\",1,(\"null\",\"S1\"),",
         {},
         "[Soft_ProhibitedPartnersAndSettleCodes]\r\nK1,S1=<ALL>\r\n"},
        {kLib,
         "",
         "",
         "AddPartnerAndSettleCodeToGlobalProhibitedPartnersAndSettleCodes",
         Rec<TDL_AddPartnerAndSettleCodeToGlobalProhibitedPartnersAndSettleCodes>("classCode=CLS2;partnerCode=P1"),
         0,
         "AddPartnerAndSettleCodeToGlobalProhibitedPartnersAndSettleCodes,\"main\",\"CLS2\",1,(\"P1\",\"null\"),",
         {}},
        {kLib,
         "",
         "",
         "AddPartnerAndSettleCodeToGlobalProhibitedPartnersAndSettleCodes",
         Rec<TDL_AddPartnerAndSettleCodeToGlobalProhibitedPartnersAndSettleCodes>(
             "settingsScope=2;classCode=CLS2;partnerCode=P1"),
         1019,
         nullptr,
         {}},
        {kLib,
         "",
         "",
         "AddPartnerAndSettleCodeToClientSettingsProhibitedPartnersAndSettleCodes",
         Rec<TDL_AddPartnerAndSettleCodeToClientSettingsProhibitedPartnersAndSettleCodes>(
             "clientCode=ABC;classCode=CLS2;partnerCode=P1"),
         0,
         "AddPartnerAndSettleCodeToClientSettingsProhibitedPartnersAndSettleCodes,\"main\",(\"ABC\",\"CLS2\"),1,("
         "\"P1\","
         "\"null\"),",
         {}},
        // Client settings have the main prohibited list only.
        {kLib,
         "",
         "",
         "AddPartnerAndSettleCodeToClientSettingsProhibitedPartnersAndSettleCodes",
         Rec<TDL_AddPartnerAndSettleCodeToClientSettingsProhibitedPartnersAndSettleCodes>(
             "settingsScope=1;clientCode=ABC;classCode=CLS2;partnerCode=P1"),
         1019,
         nullptr,
         {}},
        {kLib,
         "",
         "",
         "AddPartnerAndSettleCodeToClientTemplateProhibitedPartnersAndSettleCodes",
         Rec<TDL_AddPartnerAndSettleCodeToClientTemplateProhibitedPartnersAndSettleCodes>(
             "settingsScope=1;templateCode=T1;classCode=CLS2;partnerCode=P1;settleCode=S1"),
         0,
         "AddPartnerAndSettleCodeToClientTemplateProhibitedPartnersAndSettleCodes,\"additional\",(\"T1\",\"CLS2\"),1,("
         "\"P1\",\"S1\"),",
         {},
         "Soft_ProhibitedPartnersAndSettleCodes_CLS2,S1=P1\r\n"},
        {kLib,
         "AddPartnerAndSettleCodeToGlobalProhibitedPartnersAndSettleCodes",
         "1 CLS2 P1 null",
         "RemovePartnerAndSettleCodeFromGlobalProhibitedPartnersAndSettleCodes",
         Rec<TDL_RemovePartnerAndSettleCodeFromGlobalProhibitedPartnersAndSettleCodes>(
             "settingsScope=1;classCode=CLS2;partnerCode=P1"),
         0,
         "RemovePartnerAndSettleCodeFromGlobalProhibitedPartnersAndSettleCodes,\"additional\",(\"CLS2\",\"P1\","
         "\"null\"),1,,",
         {}},
        {kLib,
         "AddItemToClientSettingsProhibitedPartnersAndSettleCodes",
         "ABC CLS2 P1 null",
         "RemovePartnerAndSettleCodeFromClientSettingsProhibitedPartnersAndSettleCodes",
         Rec<TDL_RemovePartnerAndSettleCodeFromClientSettingsProhibitedPartnersAndSettleCodes>(
             "clientCode=ABC;classCode=CLS2;partnerCode=P1"),
         0,
         "RemovePartnerAndSettleCodeFromClientSettingsProhibitedPartnersAndSettleCodes,\"main\",(\"ABC\",\"CLS2\","
         "\"P1\",\"null\"),1,,",
         {}},
        {kLib,
         "AddPartnerAndSettleCodeToClientTemplateProhibitedPartnersAndSettleCodes",
         "1 T1 CLS2 P1 null",
         "RemovePartnerAndSettleCodeFromClientTemplateProhibitedPartnersAndSettleCodes",
         Rec<TDL_RemovePartnerAndSettleCodeFromClientTemplateProhibitedPartnersAndSettleCodes>(
             "settingsScope=1;templateCode=T1;classCode=CLS2;partnerCode=P1"),
         0,
         "RemovePartnerAndSettleCodeFromClientTemplateProhibitedPartnersAndSettleCodes,\"additional\",(\"T1\",\"CLS2\","
         "\"P1\",\"null\"),1,,",
         {}},
    };
    return cases;
}

const std::vector<RowCase>& PriceLimitsCases()
{
    static const char* const kLib = "commissions-prices.ini";
    static const std::vector<RowCase> cases = {
        {kLib,
         "",
         "",
         "AddClassSettingsToGlobalPriceLimit",
         Rec<TDL_AddClassSettingsToGlobalPriceLimit>("classCode=EQBR;deviationPercent=2.5;priceType=3"),
         0,
         "AddClassSettingsToGlobalPriceLimit,\"main\",\"EQBR\",1,(\"2.500000\",\"3\"),",
         {}},
        {kLib,
         "",
         "",
         "AddClassSettingsToGlobalPriceLimit",
         Rec<TDL_AddClassSettingsToGlobalPriceLimit>("settingsScope=1;classCode=K1;deviationPercent=2.5;priceType=3"),
         0,
         "AddClassSettingsToGlobalPriceLimit,\"additional\",\"K1\",1,(\"2.500000\",\"3\"),",
         {},
         "[Soft_PriceLimit]\r\nK1=2.5\r\nK1_MIDDLE=OPEN\r\n"},
        {kLib,
         "",
         "",
         "AddClassSettingsToGlobalPriceLimit",
         Rec<TDL_AddClassSettingsToGlobalPriceLimit>("classCode=TQBR;deviationPercent=3"),
         1016,
         nullptr,
         {}},
        {kLib,
         "",
         "",
         "AddClassSettingsToGlobalPriceLimit",
         Rec<TDL_AddClassSettingsToGlobalPriceLimit>("classCode=EQBR;priceType=8"),
         1003,
         nullptr,
         {}},
        {kLib,
         "",
         "",
         "AddClassSettingsToGlobalPriceLimit",
         Rec<TDL_AddClassSettingsToGlobalPriceLimit>("classCode=EQBR;priceType=-1"),
         1003,
         nullptr,
         {}},
        {kLib,
         "",
         "",
         "AddClassSettingsToClientSettingsPriceLimit",
         Rec<TDL_AddClassSettingsToClientSettingsPriceLimit>("clientCode=C1;classCode=EQBR;deviationPercent=2"),
         0,
         "AddClassSettingsToClientSettingsPriceLimit,\"main\",\"EQBR\",1,(\"C1\",\"2.000000\",\"0\"),",
         {}},
        {kLib,
         "",
         "",
         "AddClassSettingsToClientSettingsPriceLimit",
         Rec<TDL_AddClassSettingsToClientSettingsPriceLimit>(
             "settingsScope=1;clientCode=C1;classCode=EQBR;deviationPercent=2"),
         1019,
         nullptr,
         {}},
        {kLib,
         "",
         "",
         "AddClassSettingsToClientTemplatePriceLimit",
         Rec<TDL_AddClassSettingsToClientTemplatePriceLimit>(
             "settingsScope=1;templateCode=T1;classCode=TQBR;deviationPercent=1.25;priceType=2"),
         0,
         "AddClassSettingsToClientTemplatePriceLimit,\"additional\",\"TQBR\",1,(\"T1\",\"1.250000\",\"2\"),",
         {},
         "Soft_PriceLimit_TQBR=1.25\r\nSoft_PriceLimit_TQBR_MIDDLE=LAST\r\n"},
        {kLib,
         "",
         "",
         "AddSecuritySettingsToGlobalSecPriceLimit",
         Rec<TDL_AddSecuritySettingsToGlobalSecPriceLimit>("secCode=GAZP;deviationPercent=1;priceType=4"),
         0,
         "AddSecuritySettingsToGlobalSecPriceLimit,\"main\",\"GAZP\",1,(\"1.000000\",\"4\"),",
         {}},
        {kLib,
         "",
         "",
         "AddSecuritySettingsToClientSettingsSecPriceLimit",
         Rec<TDL_AddSecuritySettingsToClientSettingsSecPriceLimit>(
             "clientCode=C1;secCode=SBER;deviationPercent=2;priceType=1"),
         0,
         "AddSecuritySettingsToClientSettingsSecPriceLimit,\"main\",\"SBER\",1,(\"C1\",\"2.000000\",\"1\"),",
         {},
         "SecPriceLimit_SBER=2\r\nSecPriceLimit_SBER_MIDDLE=WAPRICE\r\n"},
        {kLib,
         "",
         "",
         "AddSecuritySettingsToClientTemplateSecPriceLimit",
         Rec<TDL_AddSecuritySettingsToClientTemplateSecPriceLimit>(
             "settingsScope=1;templateCode=T1;secCode=SBER;deviationPercent=1;priceType=3"),
         0,
         "AddSecuritySettingsToClientTemplateSecPriceLimit,\"additional\",\"SBER\",1,(\"T1\",\"1.000000\",\"3\"),",
         {}},
        {kLib,
         "",
         "",
         "RemoveClassSettingsFromGlobalPriceLimit",
         Rec<TDL_RemoveClassSettingsFromGlobalPriceLimit>("classCode=TQBR"),
         0,
         "RemoveClassSettingsFromGlobalPriceLimit,\"main\",\"TQBR\",1,,",
         {}},
        {kLib,
         "",
         "",
         "RemoveClassSettingsFromGlobalPriceLimit",
         Rec<TDL_RemoveClassSettingsFromGlobalPriceLimit>("classCode=EQBR"),
         1004,
         nullptr,
         {}},
        {kLib,
         "",
         "",
         "RemoveClassSettingsFromClientSettingsPriceLimit",
         Rec<TDL_RemoveClassSettingsFromClientSettingsPriceLimit>("clientCode=C1;classCode=TQBR"),
         0,
         "RemoveClassSettingsFromClientSettingsPriceLimit,\"main\",(\"TQBR\",\"C1\"),1,,",
         {}},
        {kLib,
         "",
         "",
         "RemoveClassSettingsFromClientTemplatePriceLimit",
         Rec<TDL_RemoveClassSettingsFromClientTemplatePriceLimit>("settingsScope=1;templateCode=T1;classCode=EQBR"),
         0,
         "RemoveClassSettingsFromClientTemplatePriceLimit,\"additional\",(\"EQBR\",\"T1\"),1,,",
         {}},
        {kLib,
         "",
         "",
         "RemoveSecuritySettingsFromGlobalSecPriceLimit",
         Rec<TDL_RemoveSecuritySettingsFromGlobalSecPriceLimit>("secCode=SBER"),
         0,
         "RemoveSecuritySettingsFromGlobalSecPriceLimit,\"main\",\"SBER\",1,,",
         {}},
        {kLib,
         "",
         "",
         "RemoveSecuritySettingsFromClientSettingsSecPriceLimit",
         Rec<TDL_RemoveSecuritySettingsFromClientSettingsSecPriceLimit>("clientCode=C1;secCode=GAZP"),
         0,
         "RemoveSecuritySettingsFromClientSettingsSecPriceLimit,\"main\",(\"GAZP\",\"C1\"),1,,",
         {}},
        {kLib,
         "AddSecuritySettingsToClientTemplateSecPriceLimit",
         "0 T1 S1 1 3",
         "RemoveSecuritySettingsFromClientTemplateSecPriceLimit",
         Rec<TDL_RemoveSecuritySettingsFromClientTemplateSecPriceLimit>("templateCode=T1;secCode=S1"),
         0,
         "RemoveSecuritySettingsFromClientTemplateSecPriceLimit,\"main\",(\"S1\",\"T1\"),1,,",
         {}},
        {kLib,
         "",
         "",
         "SetMiddlePriceToGlobalPriceLimit",
         Rec<TDL_SetMiddlePriceToGlobalPriceLimit>("priceType=2"),
         0,
         "SetMiddlePriceToGlobalPriceLimit,\"main\",,1,\"2\",",
         {}},
        {kLib,
         "",
         "",
         "SetMiddlePriceToGlobalPriceLimit",
         Rec<TDL_SetMiddlePriceToGlobalPriceLimit>("priceType=8"),
         1003,
         nullptr,
         {}},
        {kLib,
         "",
         "",
         "SetMiddlePriceToClientSettingsPriceLimit",
         Rec<TDL_SetMiddlePriceToClientSettingsPriceLimit>("clientCode=C1;priceType=1"),
         0,
         "SetMiddlePriceToClientSettingsPriceLimit,\"main\",\"C1\",1,\"1\",",
         {}},
        {kLib,
         "",
         "",
         "SetMiddlePriceToClientTemplatePriceLimit",
         Rec<TDL_SetMiddlePriceToClientTemplatePriceLimit>("settingsScope=1;templateCode=T1;priceType=4"),
         0,
         "SetMiddlePriceToClientTemplatePriceLimit,\"additional\",\"T1\",1,\"4\",",
         {}},
        {kLib,
         "",
         "",
         "SetMiddlePriceToGlobalSecPriceLimit",
         Rec<TDL_SetMiddlePriceToGlobalSecPriceLimit>("settingsScope=1;priceType=6"),
         0,
         "SetMiddlePriceToGlobalSecPriceLimit,\"additional\",,1,\"6\",",
         {},
         "[Soft_SecPriceLimit]\r\nMIDDLE=THEORPRICE\r\n"},
        {kLib,
         "",
         "",
         "SetMiddlePriceToClientSettingsSecPriceLimit",
         Rec<TDL_SetMiddlePriceToClientSettingsSecPriceLimit>("clientCode=C1;priceType=5"),
         0,
         "SetMiddlePriceToClientSettingsSecPriceLimit,\"main\",\"C1\",1,\"5\",",
         {}},
        {kLib,
         "",
         "",
         "SetMiddlePriceToClientTemplateSecPriceLimit",
         Rec<TDL_SetMiddlePriceToClientTemplateSecPriceLimit>("settingsScope=1;templateCode=T1;priceType=7"),
         0,
         "SetMiddlePriceToClientTemplateSecPriceLimit,\"additional\",\"T1\",1,\"7\",",
         {}},
        {kLib,
         "",
         "",
         "SetMiddlePriceToClientTemplateSecPriceLimit",
         Rec<TDL_SetMiddlePriceToClientTemplateSecPriceLimit>("templateCode=T9;priceType=7"),
         1015,
         nullptr,
         {}},
        // The getters: the request's fields beside the price type, the
        // request's own value of it replaced.
        {kLib, "", "", "GetMiddlePriceFromGlobalPriceLimit", Rec<TDL_GetMiddlePriceFromGlobalPriceLimit>("priceType=6"),
         0, nullptr, Rec<TDL_GetMiddlePriceFromGlobalPriceLimit>("priceType=1")},
        {kLib,
         "",
         "",
         "GetMiddlePriceFromGlobalPriceLimit",
         Rec<TDL_GetMiddlePriceFromGlobalPriceLimit>("settingsScope=2"),
         1019,
         nullptr,
         {}},
        {kLib, "SetMiddlePriceToClientSettingsPriceLimit", "0 C1 5", "GetMiddlePriceFromClientSettingsPriceLimit",
         Rec<TDL_GetMiddlePriceFromClientSettingsPriceLimit>("clientCode=C1"), 0, nullptr,
         Rec<TDL_GetMiddlePriceFromClientSettingsPriceLimit>("clientCode=C1;priceType=5")},
        {kLib, "SetMiddlePriceToClientTemplatePriceLimit", "1 T1 3", "GetMiddlePriceFromClientTemplatePriceLimit",
         Rec<TDL_GetMiddlePriceFromClientTemplatePriceLimit>("settingsScope=1;templateCode=T1"), 0, nullptr,
         Rec<TDL_GetMiddlePriceFromClientTemplatePriceLimit>("settingsScope=1;templateCode=T1;priceType=3")},
        {kLib,
         "",
         "",
         "GetMiddlePriceFromClientTemplatePriceLimit",
         Rec<TDL_GetMiddlePriceFromClientTemplatePriceLimit>("settingsScope=1;templateCode=T9"),
         1015,
         nullptr,
         {}},
        {kLib, "SetMiddlePriceToGlobalSecPriceLimit", "0 2", "GetMiddlePriceFromGlobalSecPriceLimit",
         Rec<TDL_GetMiddlePriceFromGlobalSecPriceLimit>(""), 0, nullptr,
         Rec<TDL_GetMiddlePriceFromGlobalSecPriceLimit>("priceType=2")},
        {kLib, "SetMiddlePriceToClientSettingsSecPriceLimit", "0 C1 4", "GetMiddlePriceFromClientSettingsSecPriceLimit",
         Rec<TDL_GetMiddlePriceFromClientSettingsSecPriceLimit>("clientCode=C1"), 0, nullptr,
         Rec<TDL_GetMiddlePriceFromClientSettingsSecPriceLimit>("clientCode=C1;priceType=4")},
        {kLib, "SetMiddlePriceToClientTemplateSecPriceLimit", "1 T1 7", "GetMiddlePriceFromClientTemplateSecPriceLimit",
         Rec<TDL_GetMiddlePriceFromClientTemplateSecPriceLimit>("settingsScope=1;templateCode=T1"), 0, nullptr,
         Rec<TDL_GetMiddlePriceFromClientTemplateSecPriceLimit>("settingsScope=1;templateCode=T1;priceType=7")},
    };
    return cases;
}

const std::vector<RowCase>& DiscountsCases()
{
    static const char* const kLib = "templates-discounts.ini";
    static const std::vector<RowCase> cases = {
        {kLib,
         "",
         "",
         "RemoveSecurityDiscountsFromGlobal",
         Rec<TDL_RemoveSecurityDiscountsFromGlobal>("secCode=GAZP"),
         0,
         "RemoveSecurityDiscountsFromGlobal,\"main\",(\"GAZP\"),1,,",
         {}},
        {kLib,
         "",
         "",
         "RemoveSecurityDiscountsFromClientSettings",
         Rec<TDL_RemoveSecurityDiscountsFromClientSettings>("clientCode=C1;secCode=AB*"),
         0,
         "RemoveSecurityDiscountsFromClientSettings,\"main\",(\"C1\",\"0\",\"AB*\"),1,,",
         {}},
        {kLib,
         "",
         "",
         "RemoveSecurityDiscountsFromClientSettings",
         Rec<TDL_RemoveSecurityDiscountsFromClientSettings>("clientCode=C1;secCode=NONE"),
         1004,
         nullptr,
         {}},
        {kLib,
         "",
         "",
         "RemoveSecurityDiscountsFromClientSettings",
         Rec<TDL_RemoveSecurityDiscountsFromClientSettings>("clientCode=NOBODY;secCode=SBER"),
         1020,
         nullptr,
         {}},
        {kLib,
         "SetSecurityDiscountsToMarginTemplate",
         "M1 3 SBER* -1,-1,0.2,-1,-1,-1",
         "RemoveSecurityDiscountsFromMarginTemplate",
         Rec<TDL_RemoveSecurityDiscountsFromMarginTemplate>("templateCode=M1;limitKind=3;secCode=SBER*"),
         0,
         "RemoveSecurityDiscountsFromMarginTemplate,\"main\",(\"M1\",\"3\",\"SBER*\"),1,,",
         {}},
        {kLib,
         "",
         "",
         "SetUseDiscountsTypeToGlobal",
         Rec<TDL_SetUseDiscountsTypeToGlobal>("useDiscountsType=5"),
         0,
         "SetUseDiscountsTypeToGlobal,\"main\",,1,\"5\",",
         {}},
        {kLib,
         "",
         "",
         "SetUseDiscountsTypeToGlobal",
         Rec<TDL_SetUseDiscountsTypeToGlobal>("useDiscountsType=-2"),
         1003,
         nullptr,
         {}},
        {kLib,
         "",
         "",
         "SetUseDiscountsTypeToClientSettings",
         Rec<TDL_SetUseDiscountsTypeToClientSettings>("clientCode=C1;useDiscountsType=7"),
         0,
         "SetUseDiscountsTypeToClientSettings,\"main\",(\"C1\",\"0\"),1,\"7\",",
         {}},
        {kLib,
         "",
         "",
         "SetUseDiscountsTypeToMarginTemplate",
         Rec<TDL_SetUseDiscountsTypeToMarginTemplate>("templateCode=M1;limitKind=3;useDiscountsType=4"),
         0,
         "SetUseDiscountsTypeToMarginTemplate,\"main\",(\"M1\",\"3\"),1,\"4\",",
         {}},
        {kLib,
         "",
         "",
         "SetUseCHSecurityDiscountsToGlobal",
         Rec<TDL_SetUseCHSecurityDiscountsToGlobal>("useCHSecurityDiscounts=1"),
         0,
         "SetUseCHSecurityDiscountsToGlobal,\"main\",,1,\"1\",",
         {}},
        {kLib,
         "",
         "",
         "SetUseCHSecurityDiscountsToGlobal",
         Rec<TDL_SetUseCHSecurityDiscountsToGlobal>("useCHSecurityDiscounts=5"),
         1003,
         nullptr,
         {}},
        {kLib,
         "",
         "",
         "SetUseCHSecurityDiscountsToClientSettings",
         Rec<TDL_SetUseCHSecurityDiscountsToClientSettings>("clientCode=C1;limitKind=3;useCHSecurityDiscounts=0"),
         0,
         "SetUseCHSecurityDiscountsToClientSettings,\"main\",(\"C1\",\"3\"),1,\"0\",",
         {}},
        {kLib,
         "",
         "",
         "SetUseCHSecurityDiscountsToMarginTemplate",
         Rec<TDL_SetUseCHSecurityDiscountsToMarginTemplate>("templateCode=M1;useCHSecurityDiscounts=1"),
         0,
         "SetUseCHSecurityDiscountsToMarginTemplate,\"main\",(\"M1\",\"0\"),1,\"1\",",
         {}},
        {kLib,
         "",
         "",
         "SetUseSecurityDiscountsToGlobal",
         Rec<TDL_SetUseSecurityDiscountsToGlobal>("useSecurityDiscounts=0"),
         0,
         "SetUseSecurityDiscountsToGlobal,\"main\",,1,\"0\",",
         {}},
        {kLib,
         "",
         "",
         "SetUseSecurityDiscountsToClientSettings",
         Rec<TDL_SetUseSecurityDiscountsToClientSettings>("clientCode=C1;useSecurityDiscounts=1"),
         0,
         "SetUseSecurityDiscountsToClientSettings,\"main\",(\"C1\",\"0\"),1,\"1\",",
         {}},
        {kLib,
         "",
         "",
         "SetUseSecurityDiscountsToMarginTemplate",
         Rec<TDL_SetUseSecurityDiscountsToMarginTemplate>("templateCode=M1;useSecurityDiscounts=0"),
         0,
         "SetUseSecurityDiscountsToMarginTemplate,\"main\",(\"M1\",\"0\"),1,\"0\",",
         {}},
        {kLib,
         "",
         "",
         "SetUseSecurityDiscountsToMarginTemplate",
         Rec<TDL_SetUseSecurityDiscountsToMarginTemplate>("templateCode=M9;useSecurityDiscounts=1"),
         1015,
         nullptr,
         {}},
        {kLib,
         "",
         "",
         "SetFuturesDiscountFromCollateralAmountToGlobal",
         Rec<TDL_SetFuturesDiscountFromCollateralAmountToGlobal>("value=1"),
         0,
         "SetFuturesDiscountFromCollateralAmountToGlobal,\"main\",(\"F1\",\"1\",),,",
         {}},
        {kLib,
         "",
         "",
         "SetFuturesDiscountFromCollateralAmountToMarginTemplate",
         Rec<TDL_SetFuturesDiscountFromCollateralAmountToMarginTemplate>("tempateCode=M2"),
         0,
         "SetFuturesDiscountFromCollateralAmountToMarginTemplate,\"main\",(\"F1\",\"M2\",\"0\",),,",
         {}},
        // No template under the record's own key: the library refuses, and
        // the refused change leaves no line.
        {kLib,
         "",
         "",
         "SetFuturesDiscountFromCollateralAmountToMarginTemplate",
         Rec<TDL_SetFuturesDiscountFromCollateralAmountToMarginTemplate>("value=1"),
         1003,
         nullptr,
         {}},
        {kLib, "", "", "GetUseDiscountsTypeFromGlobal", Rec<TDL_GetUseDiscountsTypeFromGlobal>("useDiscountsType=9"), 0,
         nullptr, Rec<TDL_GetUseDiscountsTypeFromGlobal>("useDiscountsType=3")},
        {kLib, "SetUseDiscountsTypeToClientSettings", "C1 3 4", "GetUseDiscountsTypeFromClientSettings",
         Rec<TDL_GetUseDiscountsTypeFromClientSettings>("clientCode=C1;limitKind=3"), 0, nullptr,
         Rec<TDL_GetUseDiscountsTypeFromClientSettings>("clientCode=C1;limitKind=3;useDiscountsType=4")},
        {kLib, "", "", "GetUseDiscountsTypeFromMarginTemplate",
         Rec<TDL_GetUseDiscountsTypeFromMarginTemplate>("templateCode=M1"), 0, nullptr,
         Rec<TDL_GetUseDiscountsTypeFromMarginTemplate>("templateCode=M1;useDiscountsType=2")},
        {kLib,
         "",
         "",
         "GetUseDiscountsTypeFromMarginTemplate",
         Rec<TDL_GetUseDiscountsTypeFromMarginTemplate>("templateCode=M9"),
         1015,
         nullptr,
         {}},
        {kLib, "", "", "GetUseCHSecurityDiscountsFromGlobal",
         Rec<TDL_GetUseCHSecurityDiscountsFromGlobal>("useCHSecurityDiscounts=9"), 0, nullptr,
         Rec<TDL_GetUseCHSecurityDiscountsFromGlobal>("useCHSecurityDiscounts=0")},
        {kLib, "", "", "GetUseCHSecurityDiscountsFromClientSettings",
         Rec<TDL_GetUseCHSecurityDiscountsFromClientSettings>("clientCode=C1;limitKind=3"), 0, nullptr,
         Rec<TDL_GetUseCHSecurityDiscountsFromClientSettings>("clientCode=C1;limitKind=3;useCHSecurityDiscounts=1")},
        {kLib, "SetUseCHSecurityDiscountsToMarginTemplate", "M1 0 1", "GetUseCHSecurityDiscountsFromMarginTemplate",
         Rec<TDL_GetUseCHSecurityDiscountsFromMarginTemplate>("templateCode=M1"), 0, nullptr,
         Rec<TDL_GetUseCHSecurityDiscountsFromMarginTemplate>("templateCode=M1;useCHSecurityDiscounts=1")},
        {kLib, "", "", "GetUseSecurityDiscountsFromGlobal",
         Rec<TDL_GetUseSecurityDiscountsFromGlobal>("useSecurityDiscounts=9"), 0, nullptr,
         Rec<TDL_GetUseSecurityDiscountsFromGlobal>("useSecurityDiscounts=1")},
        {kLib, "", "", "GetUseSecurityDiscountsFromClientSettings",
         Rec<TDL_GetUseSecurityDiscountsFromClientSettings>("clientCode=C1;useSecurityDiscounts=9"), 0, nullptr,
         Rec<TDL_GetUseSecurityDiscountsFromClientSettings>("clientCode=C1;useSecurityDiscounts=0")},
        {kLib, "SetUseSecurityDiscountsToMarginTemplate", "M1 3 1", "GetUseSecurityDiscountsFromMarginTemplate",
         Rec<TDL_GetUseSecurityDiscountsFromMarginTemplate>("templateCode=M1;limitKind=3"), 0, nullptr,
         Rec<TDL_GetUseSecurityDiscountsFromMarginTemplate>("templateCode=M1;limitKind=3;useSecurityDiscounts=1")},
        {kLib, "", "", "GetFuturesDiscountFromCollateralAmountFromGlobal",
         Rec<TDL_GetFuturesDiscountFromCollateralAmountFromGlobal>("value=1"), 0, nullptr,
         Rec<TDL_GetFuturesDiscountFromCollateralAmountFromGlobal>("")},
        {kLib, "", "", "GetFuturesDiscountFromCollateralAmountFromMarginTemplate",
         Rec<TDL_GetFuturesDiscountFromCollateralAmountFromMarginTemplate>("tempateCode=M1"), 0, nullptr,
         Rec<TDL_GetFuturesDiscountFromCollateralAmountFromMarginTemplate>("tempateCode=M1;value=1")},
    };
    return cases;
}

// The rows that joined the families of templates, currency risk, margin
// flags, restricted securities and trade accounts.
const std::vector<RowCase>& JoinedFamilyRowsCases()
{
    static const std::vector<RowCase> cases = {
        // The target code stands without quotes.
        {"clients-pgo.ini",
         "",
         "",
         "SetUsePGOToClientSettings",
         Rec<TDL_SetUsePGOToClientSettings>("clientCode=C1;usePGO=1"),
         0,
         "SetUsePGOToClientSettings,\"main\",C1,1,\"1\",",
         {}},
        {"clients-pgo.ini",
         "",
         "",
         "SetUsePGOToMarginTemplate",
         Rec<TDL_SetUsePGOToMarginTemplate>("templateCode=M1;usePGO=0"),
         0,
         "SetUsePGOToMarginTemplate,\"main\",M1,1,\"0\",",
         {}},
        {"clients-pgo.ini",
         "",
         "",
         "SetUsePGOToMarginTemplate",
         Rec<TDL_SetUsePGOToMarginTemplate>("templateCode=M1;usePGO=2"),
         1003,
         nullptr,
         {}},
        {"clients-pgo.ini", "SetUsePGOToClientSettings", "C1 1", "GetUsePGOFromClientSettings",
         Rec<TDL_GetUsePGOFromClientSettings>("clientCode=C1"), 0, nullptr,
         Rec<TDL_GetUsePGOFromClientSettings>("clientCode=C1;usePGO=1")},
        {"clients-pgo.ini", "", "", "GetUsePGOFromMarginTemplate",
         Rec<TDL_GetUsePGOFromMarginTemplate>("templateCode=M1;usePGO=7"), 0, nullptr,
         Rec<TDL_GetUsePGOFromMarginTemplate>("templateCode=M1;usePGO=1")},
        {"clients-pgo.ini",
         "",
         "",
         "GetUsePGOFromMarginTemplate",
         Rec<TDL_GetUsePGOFromMarginTemplate>("templateCode=M9"),
         1015,
         nullptr,
         {}},

        {"clients-currency.ini",
         "",
         "",
         "AddClassToInstrumentsWithoutCurrencyRiskClientTemplate",
         Rec<TDL_AddClassToInstrumentsWithoutCurrencyRiskClientTemplate>("templateCode=M1;classCode=NEW"),
         0,
         "AddClassToInstrumentsWithoutCurrencyRiskClientTemplate,\"main\",,(\"F1\",\"M1\",\"NEW\",),",
         {}},
        {"clients-currency.ini",
         "",
         "",
         "AddClassToInstrumentsWithoutCurrencyRiskClientTemplate",
         Rec<TDL_AddClassToInstrumentsWithoutCurrencyRiskClientTemplate>("templateCode=M9;classCode=NEW"),
         1015,
         nullptr,
         {}},
        {"clients-currency.ini",
         "",
         "",
         "RemoveClassFromInstrumentsWithoutCurrencyRiskClientTemplate",
         Rec<TDL_RemoveClassFromInstrumentsWithoutCurrencyRiskClientTemplate>("templateCode=M1;classCode=TQBR"),
         0,
         "RemoveClassFromInstrumentsWithoutCurrencyRiskClientTemplate,\"main\",(\"F1\",\"M1\",\"TQBR\"),,",
         {}},
        {"clients-currency.ini",
         "",
         "",
         "AddInstrumentForClassToInstrumentsWithoutCurrencyRiskClientTemplate",
         Rec<TDL_AddInstrumentForClassToInstrumentsWithoutCurrencyRiskClientTemplate>(
             "templateCode=M1;classCode=TQBR;secCode=AFLT"),
         0,
         "AddInstrumentForClassToInstrumentsWithoutCurrencyRiskClientTemplate,\"main\",,(\"F1\",\"M1\",\"TQBR\","
         "\"AFLT\"),",
         {}},
        {"clients-currency.ini",
         "",
         "",
         "RemoveInstrumentForClassFromInstrumentsWithoutCurrencyRiskClientTemplate",
         Rec<TDL_RemoveInstrumentForClassFromInstrumentsWithoutCurrencyRiskClientTemplate>(
             "templateCode=M1;classCode=TQBR;secCode=SBER"),
         0,
         "RemoveInstrumentForClassFromInstrumentsWithoutCurrencyRiskClientTemplate,\"main\",(\"F1\",\"M1\",\"TQBR\","
         "\"SBER\"),,",
         {}},
        {"clients-currency.ini",
         "",
         "",
         "AddClassToInstrumentsWithoutCurrencyRiskClientSettings",
         Rec<TDL_AddClassToInstrumentsWithoutCurrencyRiskClientSettings>("clientCode=C1;classCode=NEW"),
         0,
         "AddClassToInstrumentsWithoutCurrencyRiskClientSettings,\"main\",,(\"F1\",\"C1\",\"NEW\",),",
         {}},
        {"clients-currency.ini",
         "",
         "",
         "AddClassToInstrumentsWithoutCurrencyRiskClientSettings",
         Rec<TDL_AddClassToInstrumentsWithoutCurrencyRiskClientSettings>("clientCode=C9;classCode=NEW"),
         1020,
         nullptr,
         {}},
        {"clients-currency.ini",
         "",
         "",
         "RemoveClassFromInstrumentsWithoutCurrencyRiskClientSettings",
         Rec<TDL_RemoveClassFromInstrumentsWithoutCurrencyRiskClientSettings>("clientCode=C1;classCode=EQBR"),
         0,
         "RemoveClassFromInstrumentsWithoutCurrencyRiskClientSettings,\"main\",(\"F1\",\"C1\",\"EQBR\"),,",
         {}},
        {"clients-currency.ini",
         "",
         "",
         "AddInstrumentForClassToInstrumentsWithoutCurrencyRiskClientSettings",
         Rec<TDL_AddInstrumentForClassToInstrumentsWithoutCurrencyRiskClientSettings>(
             "clientCode=C1;classCode=<ALL>;secCode=SBER"),
         0,
         "AddInstrumentForClassToInstrumentsWithoutCurrencyRiskClientSettings,\"main\",,(\"F1\",\"C1\",\"<ALL>\","
         "\"SBER\"),",
         {}},
        {"clients-currency.ini",
         "",
         "",
         "RemoveInstrumentForClassFromInstrumentsWithoutCurrencyRiskClientSettings",
         Rec<TDL_RemoveInstrumentForClassFromInstrumentsWithoutCurrencyRiskClientSettings>(
             "clientCode=C1;classCode=EQBR;secCode=FXUS"),
         0,
         "RemoveInstrumentForClassFromInstrumentsWithoutCurrencyRiskClientSettings,\"main\",(\"F1\",\"C1\",\"EQBR\","
         "\"FXUS\"),,",
         {}},

        {"restrictions-client.ini",
         "",
         "",
         "AddInstrForClassToClientSettingsRestrictedSecurity",
         Rec<TDL_AddInstrForClassToClientSettingsRestrictedSecurity>("clientCode=ABC;classCode=TQBR;instrument=LKOH"),
         0,
         "AddInstrForClassToClientSettingsRestrictedSecurity,\"main\",(\"ABC\",\"TQBR\"),1,\"LKOH\",",
         {}},
        {"restrictions-client.ini",
         "",
         "",
         "AddInstrForClassToClientSettingsRestrictedSecurity",
         Rec<TDL_AddInstrForClassToClientSettingsRestrictedSecurity>(
             "settingsScope=1;clientCode=ABC;classCode=TQBR;instrument=LKOH"),
         1019,
         nullptr,
         {}},
        {"restrictions-client.ini",
         "",
         "",
         "AddInstrForClassToClientSettingsRestrictedSecurity",
         Rec<TDL_AddInstrForClassToClientSettingsRestrictedSecurity>(
             "clientCode=ABC;classCode=TQBR;instrument=ABCDEFGHIJKLM"),
         1013,
         nullptr,
         {}},
        {"restrictions-client.ini",
         "",
         "",
         "AddInstrForClassToClientTemplateRestrictedSecurity",
         Rec<TDL_AddInstrForClassToClientTemplateRestrictedSecurity>("templateCode=T1;classCode=SPBX;instrument=GOOG"),
         0,
         "AddInstrForClassToClientTemplateRestrictedSecurity,\"main\",(\"T1\",\"SPBX\"),1,\"GOOG\",",
         {},
         "SPBX_RESTSECURITY=AAPL,GOOG,MSFT\r\n"},
        {"restrictions-client.ini",
         "",
         "",
         "RemoveInstrForClassFromClientTemplateRestrictedSecurity",
         Rec<TDL_RemoveInstrForClassFromClientTemplateRestrictedSecurity>(
             "templateCode=T1;classCode=SPBX;instrument=MSFT"),
         0,
         "RemoveInstrForClassFromClientTemplateRestrictedSecurity,\"main\",(\"T1\",\"SPBX\",\"MSFT\"),1,,",
         {}},
        {"restrictions-client.ini",
         "",
         "",
         "RemoveInstrForClassFromClientSettingsRestrictedSecurity",
         Rec<TDL_RemoveInstrForClassFromClientSettingsRestrictedSecurity>(
             "clientCode=ABC;classCode=TQBR;instrument=SBER"),
         0,
         "RemoveInstrForClassFromClientSettingsRestrictedSecurity,\"main\",(\"ABC\",\"TQBR\",\"SBER\"),1,,",
         {}},
        {"restrictions-client.ini",
         "",
         "",
         "RemoveInstrForClassFromClientSettingsRestrictedSecurity",
         Rec<TDL_RemoveInstrForClassFromClientSettingsRestrictedSecurity>(
             "clientCode=ABC;classCode=TQBR;instrument=LKOH"),
         1004,
         nullptr,
         {}},

        {"orders-trdacc.ini",
         "",
         "",
         "AddInstrForTradeAccToSecAllowedTrdAccsGlobal",
         Rec<TDL_AddInstrForTradeAccToSecAllowedTrdAccsGlobal>("tradeAccount=TB01;instrument=AFLT"),
         0,
         "AddInstrForTradeAccToSecAllowedTrdAccsGlobal,\"main\",\"TB01\",1,\"AFLT\",",
         {},
         "TB01=AFLT,GAZP,LKOH\r\n"},
        {"orders-trdacc.ini",
         "",
         "",
         "AddInstrForTradeAccToSecAllowedTrdAccsGlobal",
         Rec<TDL_AddInstrForTradeAccToSecAllowedTrdAccsGlobal>("settingsScope=1;tradeAccount=TB01;instrument=AFLT"),
         1019,
         nullptr,
         {}},
        {"orders-trdacc.ini",
         "",
         "",
         "AddInstrForTradeAccToSecAllowedTrdAccsGlobal",
         Rec<TDL_AddInstrForTradeAccToSecAllowedTrdAccsGlobal>("tradeAccount=ABCDEFGHIJKLM;instrument=SBER"),
         1014,
         nullptr,
         {}},
        {"orders-trdacc.ini",
         "",
         "",
         "RemoveInstrForTradeAccFromSecAllowedTrdAccsGlobal",
         Rec<TDL_RemoveInstrForTradeAccFromSecAllowedTrdAccsGlobal>("tradeAccount=TB01;instrument=GAZP"),
         0,
         "RemoveInstrForTradeAccFromSecAllowedTrdAccsGlobal,\"main\",(\"TB01\",\"GAZP\"),1,,",
         {}},
        {"orders-trdacc.ini",
         "",
         "",
         "AddInstrForTradeAccToSecProhibitedTrdAccsGlobal",
         Rec<TDL_AddInstrForTradeAccToSecProhibitedTrdAccsGlobal>("tradeAccount=TC01;instrument=SBER"),
         0,
         "AddInstrForTradeAccToSecProhibitedTrdAccsGlobal,\"main\",\"TC01\",1,\"SBER\",",
         {}},
        {"orders-trdacc.ini",
         "",
         "",
         "RemoveInstrForTradeAccFromSecProhibitedTrdAccsGlobal",
         Rec<TDL_RemoveInstrForTradeAccFromSecProhibitedTrdAccsGlobal>("tradeAccount=*;instrument=VTBR"),
         0,
         "RemoveInstrForTradeAccFromSecProhibitedTrdAccsGlobal,\"main\",(\"*\",\"VTBR\"),1,,",
         {}},

        {"restrictions-globals.ini",
         "",
         "",
         "AddSecurityToGlobalRestrictSecuritiesProportionInCollateral",
         Rec<TDL_AddSecurityToGlobalRestrictSecuritiesProportionInCollateral>("secCode=GAZP"),
         0,
         "AddSecurityToGlobalRestrictSecuritiesProportionInCollateral,\"main\",,1,\"GAZP\",",
         {},
         "[RestrictSecuritiesPropotionInCollateral]\r\nABCDEFGHIJKLM=\r\nGAZP=\r\nSBER=\r\n\r\n"},
        {"restrictions-globals.ini",
         "",
         "",
         "AddSecurityToGlobalRestrictSecuritiesProportionInCollateral",
         Rec<TDL_AddSecurityToGlobalRestrictSecuritiesProportionInCollateral>("secCode=SBER"),
         1016,
         nullptr,
         {}},
        {"restrictions-globals.ini",
         "",
         "",
         "AddSecurityToGlobalRestrictSecuritiesProportionInCollateral",
         Rec<TDL_AddSecurityToGlobalRestrictSecuritiesProportionInCollateral>("secCode=ABCDEFGHIJKLM"),
         1013,
         nullptr,
         {}},
        {"restrictions-globals.ini",
         "",
         "",
         "AddSecurityToGlobalRestrictSecuritiesProportionInCollateral",
         Rec<TDL_AddSecurityToGlobalRestrictSecuritiesProportionInCollateral>(""),
         1003,
         nullptr,
         {}},
        // The entry added before reaches the removal.
        {"restrictions-globals.ini",
         "AddSecurityToGlobalRestrictSecuritiesProportionInCollateral",
         "GAZP",
         "RemoveSecurityFromGlobalRestrictSecuritiesProportionInCollateral",
         Rec<TDL_RemoveSecurityFromGlobalRestrictSecuritiesProportionInCollateral>("secCode=SBER"),
         0,
         "RemoveSecurityFromGlobalRestrictSecuritiesProportionInCollateral,\"main\",\"SBER\",1,,",
         {},
         "[RestrictSecuritiesPropotionInCollateral]\r\nABCDEFGHIJKLM=\r\nGAZP=\r\n\r\n"},
        {"restrictions-globals.ini",
         "",
         "",
         "RemoveSecurityFromGlobalRestrictSecuritiesProportionInCollateral",
         Rec<TDL_RemoveSecurityFromGlobalRestrictSecuritiesProportionInCollateral>("secCode=GAZP"),
         1004,
         nullptr,
         {}},
        {"restrictions-globals.ini",
         "",
         "",
         "RemoveSecurityFromGlobalRestrictSecuritiesProportionInCollateral",
         Rec<TDL_RemoveSecurityFromGlobalRestrictSecuritiesProportionInCollateral>("secCode=ABCDEFGHIJKLM"),
         1013,
         nullptr,
         {}},
    };
    return cases;
}

// The rows that joined the generic adapters.
const std::vector<RowCase>& JoinedGenericRowsCases()
{
    static const std::vector<RowCase> cases = {
        {"clients-complex.ini",
         "",
         "",
         "RemoveComplexInstrumentsTypeWithoutRestrictionsFromGlobal",
         Rec<TDL_String>(""),
         0,
         "RemoveComplexInstrumentsTypeWithoutRestrictionsFromGlobal, main, , ,",
         {}},
        {"restrictions-client.ini",
         "",
         "",
         "RemoveClassFromRestrictOpenSecurityGlobal",
         Rec<TDL_TwoStrings>("strParam=TQBR"),
         0,
         "RemoveClassFromRestrictOpenSecurityGlobal, TQBR, , ",
         {}},
        {"clients.ini",
         "",
         "",
         "AddClientCvalByClientCodeToGlobal",
         Rec<TDL_TwoStrings>("strParam=C0"),
         0,
         "AddClientCvalByClientCodeToGlobal, C0, , ",
         {}},
        {"clients.ini",
         "",
         "",
         "AddClientCvalByClientCodeToGlobal",
         Rec<TDL_TwoStrings>("strParam=C1"),
         1016,
         nullptr,
         {}},
        {"clients.ini",
         "",
         "",
         "AddClientCvalByClientCodeToGlobal",
         Rec<TDL_TwoStrings>("strParam=ABCDEFGHIJKLM"),
         1010,
         nullptr,
         {}},
        {"clients.ini",
         "",
         "",
         "RemoveClientCvalByClientCodeFromGlobal",
         Rec<TDL_TwoStrings>("strParam=C1"),
         0,
         "RemoveClientCvalByClientCodeFromGlobal, C1, , ",
         {}},
        {"restrictions-partnerlists.ini",
         "",
         "",
         "AddAllowedISINPrefixToGlobal",
         Rec<TDL_TwoStrings>("strParam=DE"),
         0,
         "AddAllowedISINPrefixToGlobal, DE, , ",
         {}},
        {"restrictions-partnerlists.ini",
         "",
         "",
         "RemoveAllowedISINPrefixFromGlobal",
         Rec<TDL_TwoStrings>("strParam=RU"),
         0,
         "RemoveAllowedISINPrefixFromGlobal, RU, , ",
         {}},
        {"restrictions-partnerlists.ini",
         "",
         "",
         "RemoveAllowedISINPrefixFromGlobal",
         Rec<TDL_TwoStrings>("strParam=DE"),
         1004,
         nullptr,
         {}},
        {"restrictions-client.ini",
         "SetInstrumentListForClassToRestrictOpenSecurityClientTemplate",
         "T1 TQBR SBER",
         "RemoveClassFromRestrictOpenSecurityClientTemplate",
         Rec<TDL_ThreeStrings>("strParam1=T1;strParam2=TQBR"),
         0,
         "RemoveClassFromRestrictOpenSecurityClientTemplate, T1, , TQBR",
         {}},
        {"restrictions-client.ini",
         "",
         "",
         "RemoveClassFromRestrictOpenSecurityClientSettings",
         Rec<TDL_ThreeStrings>("strParam1=ABC;strParam2=EQBR"),
         0,
         "RemoveClassFromRestrictOpenSecurityClientSettings, ABC, , EQBR",
         {}},
        // The firm code stands under strParam1 in this record.
        {"orders-users.ini",
         "",
         "",
         "RemoveRestSecuritiesByClassWithSettleCodeFromUserSettings",
         Rec<TDL_ThreeStringsAndInt>("strParam1=F1;intParam1=5;strParam2=TQBR;strParam3=Y0"),
         0,
         "RemoveRestSecuritiesByClassWithSettleCodeFromUserSettings, main, , 5, , ",
         {}},
        {"orders-users.ini",
         "",
         "",
         "RemoveRestSecuritiesByClassWithSettleCodeFromUserSettings",
         Rec<TDL_ThreeStringsAndInt>("strParam1=F1;intParam1=7;strParam2=TQBR"),
         1026,
         nullptr,
         {}},
        {"templates-discounts.ini",
         "",
         "",
         "SetUseDiscCoeffForCHRatesToGlobal",
         Rec<TDL_StringAndBool>("boolParam1=1"),
         0,
         "SetUseDiscCoeffForCHRatesToGlobal,main,,,\"true\"",
         {}},
        {"templates-discounts.ini",
         "",
         "",
         "SetUseMarginalSignsFromDiscSettingsToGlobal",
         Rec<TDL_StringAndBool>("boolParam1=1"),
         0,
         "SetUseMarginalSignsFromDiscSettingsToGlobal,main,,,\"true\"",
         {}},
        {"clients.ini", "", "", "GetClientCvalByClientCodeFromGlobal", Rec<TDL_TwoStringsAndBool>("strParam1=C1"), 0,
         nullptr, Rec<TDL_TwoStringsAndBool>("strParam1=C1;boolParam1=1")},
        {"clients.ini", "", "", "GetClientCvalByClientCodeFromGlobal",
         Rec<TDL_TwoStringsAndBool>("strParam1=C7;boolParam1=1"), 0, nullptr,
         Rec<TDL_TwoStringsAndBool>("strParam1=C7")},
        {"templates-discounts.ini", "SetUseDiscCoeffForCHRatesToGlobal", "1", "GetUseDiscCoeffForCHRatesFromGlobal",
         Rec<TDL_StringAndBool>(""), 0, nullptr, Rec<TDL_StringAndBool>("boolParam1=1")},
        {"templates-discounts.ini", "", "", "GetUseMarginalSignsFromDiscSettingsFromGlobal",
         Rec<TDL_StringAndBool>("boolParam1=1"), 0, nullptr, Rec<TDL_StringAndBool>("")},
        // The manager's right belongs to the prohibited clients: without them
        // it is refused and nothing is logged.
        {"orders-manager.ini",
         "",
         "",
         "SetManagerCanClosePosToGlobal",
         Rec<TDL_StringAndBool>("boolParam1=1"),
         0,
         "SetManagerCanClosePosToGlobal,main,,,\"true\"",
         {},
         "[ProhibitOrders]\r\nClients=C1\r\nManagerCanClosePos=1\r\n"},
        {"orders-prohibit.ini",
         "",
         "",
         "SetManagerCanClosePosToGlobal",
         Rec<TDL_StringAndBool>(""),
         0,
         "SetManagerCanClosePosToGlobal,main,,,\"false\"",
         {}},
        {"orders-ignore.ini",
         "",
         "",
         "SetManagerCanClosePosToGlobal",
         Rec<TDL_StringAndBool>("boolParam1=1"),
         1004,
         nullptr,
         {}},
        {"orders-prohibit.ini", "", "", "GetManagerCanClosePosFromGlobal", Rec<TDL_StringAndBool>(""), 0, nullptr,
         Rec<TDL_StringAndBool>("boolParam1=1")},
        {"orders-manager.ini", "", "", "GetManagerCanClosePosFromGlobal", Rec<TDL_StringAndBool>("boolParam1=1"), 0,
         nullptr, Rec<TDL_StringAndBool>("")},
        // The debt switch lands in the commitment tags' section.
        {"empty.ini",
         "",
         "",
         "SetAssessTotalDebtByMarketToGlobal",
         Rec<TDL_StringAndBool>("boolParam1=1"),
         0,
         "SetAssessTotalDebtByMarketToGlobal,main,,,\"true\"",
         {},
         "[AddZadolgBoards]\r\nUseTotalBalance=1\r\n"},
        {"orders-tags.ini",
         "",
         "",
         "SetAssessTotalDebtByMarketToGlobal",
         Rec<TDL_StringAndBool>(""),
         0,
         "SetAssessTotalDebtByMarketToGlobal,main,,,\"false\"",
         {},
         "[AddZadolgBoards]\r\nZ1=B1,B2\r\nZ2=A1\r\n"},
        {"orders-tags.ini", "", "", "GetAssessTotalDebtByMarketFromGlobal", Rec<TDL_StringAndBool>(""), 0, nullptr,
         Rec<TDL_StringAndBool>("boolParam1=1")},
        {"orders-debt.ini", "", "", "GetAssessTotalDebtByMarketFromGlobal", Rec<TDL_StringAndBool>("boolParam1=1"), 0,
         nullptr, Rec<TDL_StringAndBool>("")},
        {"clients-complex.ini",
         "",
         "",
         "RemoveAllGroupsOfInstrumentsAndClassesFromGlobal",
         Rec<TDL_String>(""),
         0,
         "RemoveAllGroupsOfInstrumentsAndClassesFromGlobal, main, , ,",
         {}},
        // The command keeps its name; its handler bears the word Sign.
        {"clients-qualified.ini", "", "", "GetQualifiedInvestorsFromRestrictionTemplate",
         Rec<TDL_TwoStringsAndBool>("strParam1=Q"), 0, nullptr, Rec<TDL_TwoStringsAndBool>("strParam1=Q;boolParam1=1")},
        {"clients-qualified.ini", "", "", "GetQualifiedInvestorsFromRestrictionTemplate",
         Rec<TDL_TwoStringsAndBool>("strParam1=E;boolParam1=1"), 0, nullptr, Rec<TDL_TwoStringsAndBool>("strParam1=E")},
        {"clients-qualified.ini",
         "",
         "",
         "GetQualifiedInvestorsFromRestrictionTemplate",
         Rec<TDL_TwoStringsAndBool>("strParam1=X"),
         1015,
         nullptr,
         {}},
        {"clients-qualified.ini",
         "",
         "",
         "GetQualifiedInvestorsFromRestrictionTemplate",
         Rec<TDL_TwoStringsAndBool>(""),
         1003,
         nullptr,
         {}},
    };
    return cases;
}

// The margin flag rows that joined once their function-layer calls existed.
const std::vector<RowCase>& JoinedMarginFlagRowsCases()
{
    static const std::vector<RowCase> cases = {
        {"templates-usesets.ini", "", "", "GetUseGroupsForNonTemplateClientsFromGlobal",
         Rec<TDL_GetUseSetsForNonTemplateClientsFromGlobal>(""), 0, nullptr,
         Rec<TDL_GetUseSetsForNonTemplateClientsFromGlobal>("value=1")},
        {"templates-base.ini", "", "", "GetUseGroupsForNonTemplateClientsFromGlobal",
         Rec<TDL_GetUseSetsForNonTemplateClientsFromGlobal>("value=1"), 0, nullptr,
         Rec<TDL_GetUseSetsForNonTemplateClientsFromGlobal>("")},
        // What the getter reads follows the setter's command.
        {"templates-base.ini", "SetUseSetsForNonTemplateClientsToGlobal", "1",
         "GetUseGroupsForNonTemplateClientsFromGlobal", Rec<TDL_GetUseSetsForNonTemplateClientsFromGlobal>(""), 0,
         nullptr, Rec<TDL_GetUseSetsForNonTemplateClientsFromGlobal>("value=1")},
        // A value the setter never writes is no answer; the request comes back
        // as it was.
        {"templates-usesets-hand.ini",
         "",
         "",
         "GetUseGroupsForNonTemplateClientsFromGlobal",
         Rec<TDL_GetUseSetsForNonTemplateClientsFromGlobal>("value=1"),
         1001,
         nullptr,
         {}},
        {"empty.ini",
         "",
         "",
         "GetUseGroupsForNonTemplateClientsFromGlobal",
         Rec<TDL_GetUseSetsForNonTemplateClientsFromGlobal>(""),
         1004,
         nullptr,
         {}},
    };
    return cases;
}

const std::vector<const std::vector<RowCase>*>& AllFamilies()
{
    static const std::vector<const std::vector<RowCase>*> families = {
        &PartnersAndSettleCodesCases(), &PriceLimitsCases(),       &DiscountsCases(),
        &JoinedFamilyRowsCases(),       &JoinedGenericRowsCases(), &JoinedMarginFlagRowsCases(),
    };
    return families;
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

class SettingsRows : public command_tests::CommandFirms
{
protected:
    SettingsRows() : CommandFirms("tessary-settings-rows", kPort, kEditor) {}
    void RunCases(const std::vector<RowCase>& cases)
    {
        for (const RowCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.command) + " on " + c.fixture);
            Load(c.fixture);
            if (*c.prepare != '\0')
            {
                int32_t code = -1;
                std::string out;
                ASSERT_TRUE(DL::InvokeHubCall(c.prepare, "F1", Words(c.args), code, out)) << c.prepare;
                ASSERT_EQ(code, 0) << c.prepare;
                Lines();
            }
            const std::string before = Saved();
            RunRow(c, &before);
            if (c.line != nullptr)
            {
                const std::string after = Saved();
                EXPECT_NE(after, before) << "the change reached the library";
                if (c.holds != nullptr)
                {
                    EXPECT_NE(after.find(c.holds), std::string::npos) << after;
                }
            }
        }
    }
};
} // namespace

// The commands that the cases of this file run, for the check that every
// row has its case.
std::set<std::string> SettingsRowCases()
{
    std::set<std::string> names;
    for (const auto* family : AllFamilies())
        for (const RowCase& c : *family)
            names.insert(c.command);
    return names;
}

TEST_F(SettingsRows, PartnersAndSettleCodes)
{
    RunCases(PartnersAndSettleCodesCases());
}

TEST_F(SettingsRows, PriceLimits)
{
    RunCases(PriceLimitsCases());
}

TEST_F(SettingsRows, Discounts)
{
    RunCases(DiscountsCases());
}

TEST_F(SettingsRows, JoinedFamilyRows)
{
    RunCases(JoinedFamilyRowsCases());
}

TEST_F(SettingsRows, JoinedGenericRows)
{
    RunCases(JoinedGenericRowsCases());
}

TEST_F(SettingsRows, JoinedMarginFlagRows)
{
    RunCases(JoinedMarginFlagRowsCases());
}

// A changing row whose firm is not the session's, or whose text holds a
// line break, calls nothing: the library keeps its item and no line is
// logged.
TEST_F(SettingsRows, RefusedBeforeTheCall)
{
    ASSERT_EQ(MDL_LoadSettingsForFirmFromText("F1", Fixture("restrictions-partners.ini")), 0);
    ASSERT_EQ(MDL_LoadSettingsForFirmFromText("F2", Fixture("restrictions-partners.ini")), 0);
    Lines();
    const std::string before = Saved();
    const struct
    {
        const char* command;
        std::vector<unsigned char> request;
        int code;
    } cases[] = {
        {"RemoveItemFromGlobalAllowedPartnersAndSettleCodes",
         Rec<TDL_RemoveItemFromGlobalAllowedPartnersAndSettleCodes>("firmCode=F2;classCode=CLS2;partnerCode=P1"), 11},
        {"RemoveItemFromGlobalAllowedPartnersAndSettleCodes",
         Rec<TDL_RemoveItemFromGlobalAllowedPartnersAndSettleCodes>("classCode=CLS2;partnerCode=P1\r\nX"), 1003},
        {"AddClassSettingsToGlobalPriceLimit", Rec<TDL_AddClassSettingsToGlobalPriceLimit>("classCode=EQ\nBR"), 1003},
        {"SetUseDiscountsTypeToGlobal", Rec<TDL_SetUseDiscountsTypeToGlobal>("firmCode=F2;useDiscountsType=1"), 11},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.command);
        auto payload = c.request;
        EXPECT_EQ(Run(c.command, payload), c.code);
        EXPECT_EQ(payload, c.request);
    }
    EXPECT_EQ(Lines(), "");
    EXPECT_EQ(ExecDealerAPI().m_DEALLIB_PACKET_CHANGE_map_To_Str("F2"), "");
    EXPECT_EQ(Saved(), before);
}
