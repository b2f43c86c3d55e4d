// The commands over the settings only templates carry, through the
// dispatcher on the real function layer: one table run step by step on one
// library, so that a setter's line and the getter that reads its value back
// check each other; refusals on a library that takes the call.
#include "CommandFirms.h"
#include "ExecDealerAPI.h"
#include "FirmManager.h"
#include "PayloadDump.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// The commands whose cases this file runs, for the check that every row
// has its case.
std::set<std::string> TemplateScopedRowCases();

namespace
{
using namespace command_tests;

constexpr Seat kSeat{"tessary-templatescoped", 7275, 71, 72};
using TemplateScopedCommands = SeatedOn<kSeat, CommandFirms>;

std::vector<unsigned char> Two(const char* param, const char* firm = "F1")
{
    return P(TDL_TwoStrings{.firmCode = firm, .strParam = param});
}
std::vector<unsigned char> Three(const char* param1, const std::string& param2, const char* firm = "F1")
{
    return P(TDL_ThreeStrings{.firmCode = firm, .strParam1 = param1, .strParam2 = param2});
}
std::vector<unsigned char> Flag(const char* param, bool value)
{
    return P(TDL_TwoStringsAndBool{.firmCode = "F1", .strParam1 = param, .boolParam1 = value});
}
std::vector<unsigned char> Number(const char* param, int value)
{
    return P(TDL_TwoStringsAndInt{.firmCode = "F1", .strParam1 = param, .intParam1 = value});
}

const char kLibrary[] = "[General]\nLimitKinds=0\n"
                        "[clT1_Client_Template]\nClients=C1\nLinkedUserTemplate=T2\n"
                        "Currency_USD,EUR=0.100000\nCurrency_RUB,USD=0.300000\n"
                        "CommissionWriteOffCurrency_USD=TQBR\n"
                        "[clT2_Client_Template]\nClients=C2\n"
                        "[clM1_Margin_Template]\nClients=C3\n"
                        "[clR1_Restriction_Template]\nClients=C4\nAllowedISINPrefix=RU\n";

const std::vector<Step>& Steps()
{
    static const std::vector<Step> steps = {
        // Linked user template.
        {"GetLinkedUserTemplateFromClientTemplate", Three("T1", ""), 0, nullptr, Three("T1", "T2")},
        {"SetLinkedUserTemplateToClientTemplate", Three("T2", "T1"), 0,
         "SetLinkedUserTemplateToClientTemplate, T2, , T1"},
        {"GetLinkedUserTemplateFromClientTemplate", Three("T2", "old"), 0, nullptr, Three("T2", "T1")},
        {"SetLinkedUserTemplateToClientTemplate", Three("T2", "T9"), 1015},
        {"SetLinkedUserTemplateToClientTemplate", Three("T2", "T1", "F2"), 11},
        {"SetLinkedUserTemplateToClientTemplate", Three("T2", "T1\r\nX"), 1003},
        {"RemoveLinkedUserTemplateFromClientTemplate", Two("T2"), 0,
         "RemoveLinkedUserTemplateFromClientTemplate, T2, , "},
        {"RemoveLinkedUserTemplateFromClientTemplate", Two("T2"), 1004},
        {"GetLinkedUserTemplateFromClientTemplate", Three("T2", ""), 1004},
        // User-template flag.
        {"GetUserTemplateFromClientTemplate", Flag("T1", true), 0, nullptr, Flag("T1", false)},
        {"SetUserTemplateToClientTemplate", Flag("T1", true), 0,
         "SetUserTemplateToClientTemplate, main,,,\"T1\",\"true\""},
        {"GetUserTemplateFromClientTemplate", Flag("T1", false), 0, nullptr, Flag("T1", true)},
        {"SetUserTemplateToClientTemplate", Flag("ABCDEFGHIJKLM", true), 1021},
        // Currency replacements.
        {"RemoveCurrencyReplacementByMainCurrCodeFromClientTemplate", Three("T1", "USD"), 0,
         "RemoveCurrencyReplacementByMainCurrCodeFromClientTemplate, T1, , USD"},
        {"RemoveCurrencyReplacementByMainCurrCodeFromClientTemplate", Three("T1", "USD"), 1004},
        {"RemoveCurrencyReplacementByMainCurrCodeFromClientTemplate", Three("T1", "ABCDEFGHIJKLM"), 1011},
        {"RemoveCurrencyReplacementFromClientTemplate", Two("T1"), 0,
         "RemoveCurrencyReplacementFromClientTemplate, T1, , "},
        {"RemoveCurrencyReplacementFromClientTemplate", Two("T1"), 1004},
        {"RemoveCurrencyReplacementFromClientTemplate", Two("T9"), 1015},
        // Commission write-off currencies.
        {"GetCommissionWriteOffCurrencyFromClientTemplate", KeyedLists("T1", {Keyed("X", {"Y"})}), 0, nullptr,
         KeyedLists("T1", {Keyed("X", {"Y"}), Keyed("USD", {"TQBR"})})},
        {"SetCommissionWriteOffCurrencyToClientTemplate",
         KeyedLists("T1", {Keyed("USD", {"TQBR", "CETS"}), Keyed("EUR", {"SPBFUT"})}), 0,
         "SetCommissionWriteOffCurrencyToClientTemplate, main, T1, 2, USD=TQBR, CETS, EUR=SPBFUT"},
        {"GetCommissionWriteOffCurrencyFromClientTemplate", KeyedLists("T1", {}), 0, nullptr,
         KeyedLists("T1", {Keyed("EUR", {"SPBFUT"}), Keyed("USD", {"CETS", "TQBR"})})},
        // A currency its field cannot hold is refused before the call, a
        // class code by the call; either way the lists stay.
        {"SetCommissionWriteOffCurrencyToClientTemplate", KeyedLists("T1", {Keyed("CURRENCY00013", {"TQBR"})}), 1011},
        {"SetCommissionWriteOffCurrencyToClientTemplate",
         KeyedLists("T1", {Keyed("USD", {"TQBR"}), Keyed("EUR", {"CLASS00000013"})}), 1009},
        {"SetCommissionWriteOffCurrencyToClientTemplate", KeyedLists("T1", {Keyed("USD", {"TQBR"})}, "F2"), 11},
        {"GetCommissionWriteOffCurrencyFromClientTemplate", KeyedLists("T1", {}), 0, nullptr,
         KeyedLists("T1", {Keyed("EUR", {"SPBFUT"}), Keyed("USD", {"CETS", "TQBR"})})},
        {"SetCommissionWriteOffCurrencyToClientTemplate", KeyedLists("T1", {}), 0,
         "SetCommissionWriteOffCurrencyToClientTemplate, main, T1, 0, "},
        {"GetCommissionWriteOffCurrencyFromClientTemplate", KeyedLists("T1", {}), 1004},
        {"SetCommissionWriteOffCurrencyToClientTemplate", KeyedLists("T1", {Keyed("USD", {"TQBR"})}), 0,
         "SetCommissionWriteOffCurrencyToClientTemplate, main, T1, 1, USD=TQBR"},
        {"RemoveCommissionWriteOffCurrencyFromClientTemplate", Two("T1"), 0,
         "RemoveCommissionWriteOffCurrencyFromClientTemplate, T1, , "},
        {"RemoveCommissionWriteOffCurrencyFromClientTemplate", Two("T1"), 1004},
        // MD+ default netting type of a margin template.
        {"GetMDPlusDefaultNettingTypeFromMarginTemplate", Number("M1", 5), 0, nullptr, Number("M1", -1)},
        {"SetMDPlusDefaultNettingTypeToMarginTemplate", Number("M1", 0), 0,
         "SetMDPlusDefaultNettingTypeToMarginTemplate, main,,,\"false\""},
        {"GetMDPlusDefaultNettingTypeFromMarginTemplate", Number("M1", 5), 0, nullptr, Number("M1", 0)},
        {"SetMDPlusDefaultNettingTypeToMarginTemplate", Number("M1", 2), 1003},
        {"SetMDPlusDefaultNettingTypeToMarginTemplate", Number("M9", 1), 1015},
        {"GetMDPlusDefaultNettingTypeFromMarginTemplate", Number("M1", 5), 0, nullptr, Number("M1", 0)},
        // Allowed ISIN prefixes of a restriction template.
        {"AddAllowedISINPrefixToRestrictionTemplate", Three("R1", "XS"), 0,
         "AddAllowedISINPrefixToRestrictionTemplate, R1, , XS"},
        {"AddAllowedISINPrefixToRestrictionTemplate", Three("R1", "XS"), 1016},
        {"AddAllowedISINPrefixToRestrictionTemplate", Three("R9", "XS"), 1015},
        {"RemoveAllowedISINPrefixFromRestrictionTemplate", Three("R1", "RU"), 0,
         "RemoveAllowedISINPrefixFromRestrictionTemplate, R1, , RU"},
        {"RemoveAllowedISINPrefixFromRestrictionTemplate", Three("R1", "RU"), 1004},
        {"GetAllowedISINPrefixFromRestrictionTemplate", List("R1", {}), 0, nullptr, List("R1", {"XS"})},
        {"SetAllowedISINPrefixToRestrictionTemplate", List("R1", {"US", "GB"}), 0,
         "SetAllowedISINPrefixToRestrictionTemplate(\"R1\",[US,GB]),"},
        {"GetAllowedISINPrefixFromRestrictionTemplate", List("R1", {}), 0, nullptr, List("R1", {"GB", "US"})},
        // An empty list reaches the call as none, which it refuses.
        {"SetAllowedISINPrefixToRestrictionTemplate", List("R1", {}), 1003},
        {"SetAllowedISINPrefixToRestrictionTemplate", List("R1", {"SECURITY00013"}), 1013},
        {"SetAllowedISINPrefixToRestrictionTemplate", List("R1", {"XS"}, "F2"), 11},
        {"GetAllowedISINPrefixFromRestrictionTemplate", List("R1", {}), 0, nullptr, List("R1", {"GB", "US"})},
    };
    return steps;
}

} // namespace

COMMAND_STEP_TABLE(TemplateScopedCommands, TemplateScopedRowCases, EveryStepInOrderOnOneLibrary, kLibrary, Steps());

// A reader that has not opened the library gets 1002 from a getter; the
// edits of the table reach the saved library text.
TEST_F(TemplateScopedCommands, TheEditsReachTheSavedLibrary)
{
    ASSERT_EQ(MDL_LoadSettingsForFirmFromText("F1", kLibrary), 0);
    auto get = Three("T1", "");
    EXPECT_EQ(Run("GetLinkedUserTemplateFromClientTemplate", get, kSeat.reader), 1002);
    EXPECT_EQ(get, Three("T1", ""));
    for (const char* command : {"SetLinkedUserTemplateToClientTemplate", "AddAllowedISINPrefixToRestrictionTemplate"})
    {
        auto payload =
            std::string(command) == "AddAllowedISINPrefixToRestrictionTemplate" ? Three("R1", "XS") : Three("T2", "T1");
        ASSERT_EQ(Run(command, payload), 0) << command;
    }
    auto netting = Number("M1", 1);
    ASSERT_EQ(Run("SetMDPlusDefaultNettingTypeToMarginTemplate", netting), 0);
    const std::string saved = Saved();
    for (const char* line : {"[clT2_Client_Template]\r\nClients=C2\r\nLinkedUserTemplate=T1\r\n",
                             "AllowedISINPrefix=RU,XS\r\n", "MDPlusDefaultNettingType=1\r\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
    Lines();
}
