// The commands of the tags of trading modes, the negotiated-deal classes,
// the settle codes of limit kinds, the commitment tags, the classes with
// consideration of the settle currency, the securities restricted in
// collateral and the item getters of the soft-prohibited partners, through
// the dispatcher on the real function layer: one table run step by step on
// one library, so that a setter's line and the getter that reads its list
// back check each other.
#include "CommandFirms.h"
#include "ExecDealerAPI.h"
#include "FirmManager.h"
#include "PayloadDump.h"

#include "ModuleInterface.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// The commands whose cases this file runs, for the check that every row
// has its case.
std::set<std::string> TradingModeRowCases();

namespace
{
using command_tests::Dump;
using command_tests::Req;

constexpr int kEditor = 71;
constexpr int kReader = 72;
constexpr int kPort = 7267;

using Texts = std::vector<std::string>;

using command_tests::P;

std::vector<unsigned char> Codes(const Texts& items, const char* firm = "F1")
{
    TDL_StringAndArray r;
    r.firmCode = firm;
    r.lsStrings = items;
    return P(r);
}
std::vector<unsigned char> Codes(const char* param, const Texts& items)
{
    TDL_TwoStringsAndArray r;
    r.firmCode = "F1";
    r.strParam = param;
    r.lsStrings = items;
    return P(r);
}

TDL_StringListToString Tag(const char* tag, const Texts& items)
{
    TDL_StringListToString e;
    e.str = tag;
    e.lsStrings = items;
    return e;
}
std::vector<unsigned char> Tags(const std::vector<TDL_StringListToString>& entries, const char* firm = "F1")
{
    TDL_StringAndArrayStringListToString r;
    r.firmCode = firm;
    r.lsStringToArrayStrings = entries;
    return P(r);
}
std::vector<unsigned char> Tags(const char* param, const std::vector<TDL_StringListToString>& entries)
{
    TDL_TwoStringsAndArrayStringListToString r;
    r.firmCode = "F1";
    r.strParam1 = param;
    r.lsStringToArrayStrings = entries;
    return P(r);
}

TDL_IntTwoArrayStrings Kind(int kind, const Texts& classes, const Texts& settleCodes)
{
    TDL_IntTwoArrayStrings e;
    e.intParam = kind;
    e.lsClasses = classes;
    e.lsSettleCodes = settleCodes;
    return e;
}
std::vector<unsigned char> Kinds(const std::vector<TDL_IntTwoArrayStrings>& entries)
{
    TDL_StringAndTwoArrayStringsToInt r;
    r.firmCode = "F1";
    r.lsIntToStrings = entries;
    return P(r);
}
std::vector<unsigned char> Kinds(const char* param, const std::vector<TDL_IntTwoArrayStrings>& entries)
{
    TDL_TwoStringsAndTwoArrayStringsToInt r;
    r.firmCode = "F1";
    r.strParam = param;
    r.lsIntToStrings = entries;
    return P(r);
}

template <class R>
std::vector<unsigned char> Securities(const Texts& codes)
{
    R r;
    r.firmCode = "F1";
    r.secCodes = codes;
    return P(r);
}

// An item request of a partners getter: the owner's code (none for the
// global settings), the class, the lists as carried or as replied.
template <class R>
std::vector<unsigned char> Item(const char* owner, const Texts& partners = {}, const Texts& settleCodes = {},
                                int scope = -1)
{
    R r;
    r.firmCode = "F1";
    if constexpr (requires { r.clientCode; })
        r.clientCode = owner;
    if constexpr (requires { r.templateCode; })
        r.templateCode = owner;
    if constexpr (requires { r.settingsScope; })
        r.settingsScope = scope;
    r.classCode = "CLS1";
    r.lsPartnerCodes = partners;
    r.lsSettleCodes = settleCodes;
    return P(r);
}

using command_tests::Step;

const char kLibrary[] = "[General]\n"
                        "LimitKinds=0,1,2\n"
                        "[SettleCodeToLimitKind]\n"
                        "1,TQBR,EQBR=Y0,Y1\n"
                        "[BoardTag]\n"
                        "T1=TQBR,SM*\n"
                        "[NegDealClasses]\n"
                        "TQBR=\n"
                        "[ClassesWithTradeCurrency]\n"
                        "CETS=\n"
                        "[AddZadolgBoards]\n"
                        "Z1=B1\n"
                        "[RestrictSecuritiesPropotionInCollateral]\n"
                        "SBER=\n"
                        "[ProhibitedPartnersAndSettleCodes]\n"
                        "CLS1,S1=P1\n"
                        "[Soft_ProhibitedPartnersAndSettleCodes]\n"
                        "CLS1,S9=P9\n"
                        "[clC1]\n"
                        "ProhibitedPartnersAndSettleCodes_CLS1,S2=P2\n"
                        "Soft_ProhibitedPartnersAndSettleCodes_CLS1,S8=P8\n"
                        "[clC1_Margin]\n"
                        "SettleCodeToLimitKind_2,TQOB=Y2\n"
                        "T1_TAG=TQBR,TQOB\n"
                        "NegDealClasses=PSOB\n"
                        "[clM1_Margin_Template]\n"
                        "Clients=C2\n"
                        "SettleCodeToLimitKind_1,TQBR=Y0\n"
                        "NegDealClasses=SMAL\n"
                        "[clT1_Client_Template]\n"
                        "Clients=C3\n"
                        "Soft_ProhibitedPartnersAndSettleCodes_CLS1,S7=P7\n";

const std::vector<Step>& Steps()
{
    using GetItemGlobal = TDL_GetItemFromGlobalProhibitedPartnersAndSettleCodes;
    using GetItemClient = TDL_GetItemFromClientSettingsProhibitedPartnersAndSettleCodes;
    using GetItemTemplate = TDL_GetItemFromClientTemplateProhibitedPartnersAndSettleCodes;
    using GetListedGlobal = TDL_GetPartnerAndSettleCodeListFromGlobalProhibitedPartnersAndSettleCodes;
    using GetListedClient = TDL_GetPartnerAndSettleCodeListFromClientSettingsProhibitedPartnersAndSettleCodes;
    using SetRestricted = TDL_SetGlobalRestrictSecuritiesProportionInCollateral;
    using GetRestricted = TDL_GetGlobalRestrictSecuritiesProportionInCollateral;
    const std::string longItem(256, 'A');
    static const std::vector<Step> steps = {
        // ---- tags of trading modes, global: the tag entry run, no separators
        {"GetTagForTradingModeFromGlobal", Tags({}), 0, nullptr, Tags({Tag("T1", {"SM*", "TQBR"})})},
        {"SetTagForTradingModeToGlobal", Tags({Tag("T3", {"EQBR", "SMAL"}), Tag("T4", {})}), 0,
         "SetTagForTradingModeToGlobal,main,,2,\"T3=\"\"EQBR\"\"SMAL\"\"T4=\"),"},
        // The entries the request carries come first.
        {"GetTagForTradingModeFromGlobal", Tags({Tag("X", {"Y"})}), 0, nullptr,
         Tags({Tag("X", {"Y"}), Tag("T3", {"EQBR", "SMAL"}), Tag("T4", {})})},
        // A tag its field cannot hold, an item no buffer holds: refused
        // before the call; a tag written twice: refused by the library.
        {"SetTagForTradingModeToGlobal", Tags({Tag("T1234", {"EQBR"})}), 1022},
        {"SetTagForTradingModeToGlobal", Tags({Tag("T5", {longItem})}), 1003},
        {"SetTagForTradingModeToGlobal", Tags({Tag("T5", {"EQBR"}), Tag("t5", {})}), 1003},
        {"SetTagForTradingModeToGlobal", Tags({Tag("T5", {"EQ\nBR"})}), 1003},
        {"SetTagForTradingModeToGlobal", Tags({Tag("T5", {"EQBR"})}, "F2"), 11},
        {"GetTagForTradingModeFromGlobal", Tags({}), 0, nullptr, Tags({Tag("T3", {"EQBR", "SMAL"}), Tag("T4", {})})},

        // ---- tags of trading modes of a client and a margin template: the
        // coded tag line
        {"GetTagForTradingModeFromClientSettings", Tags("C1", {}), 0, nullptr,
         Tags("C1", {Tag("T1", {"TQBR", "TQOB"})})},
        {"SetTagForTradingModeClientSettings", Tags("C1", {Tag("T2", {"SMAL", "EQBR"})}), 0,
         "SetTagForTradingModeClientSettings(\"C1\"\"T2\"\"SMAL\"\"EQBR\"),"},
        {"GetTagForTradingModeFromClientSettings", Tags("C1", {}), 0, nullptr,
         Tags("C1", {Tag("T2", {"EQBR", "SMAL"})})},
        {"SetTagForTradingModeClientSettings", Tags("C9", {Tag("T2", {"SMAL"})}), 1020},
        {"SetTagForTradingModeClientSettings", Tags("", {Tag("T2", {"SMAL"})}), 1003},
        {"GetTagForTradingModeFromClientSettings", Tags("C9", {}), 1020},
        {"GetTagForTradingModeFromMarginTemplate", Tags("M1", {}), 1004},
        {"SetTagForTradingModeMarginTemplate", Tags("M1", {Tag("T9", {"TQBR"})}), 0,
         "SetTagForTradingModeMarginTemplate(\"M1\"\"T9\"\"TQBR\"),"},
        {"GetTagForTradingModeFromMarginTemplate", Tags("M1", {}), 0, nullptr, Tags("M1", {Tag("T9", {"TQBR"})})},
        {"SetTagForTradingModeMarginTemplate", Tags("M2", {Tag("T9", {"TQBR"})}), 1015},

        // ---- commitment tags: the global tag line
        {"SetCommitmentTagsToGlobal", Tags({Tag("Z3", {"B1", "A1"}), Tag("Z4", {})}), 0,
         "SetCommitmentTagsToGlobal,main,,2,\"Z3=\"\"B1\"\"A1\"\"Z4=\"),"},
        {"SetCommitmentTagsToGlobal", Tags({Tag("Z5", {"ABCDE"})}), 1022},
        {"SetCommitmentTagsToGlobal", Tags({Tag("Z12345", {"A1"})}), 1022},
        {"SetCommitmentTagsToGlobal", Tags({Tag("Z5", {"A,1"})}), 1003},
        {"SetCommitmentTagsToGlobal", Tags({Tag("Z5", {"A1"})}, "F2"), 11},
        {"GetCommitmentTagsFromGlobal", Tags({}), 0, nullptr, Tags({Tag("Z3", {"A1", "B1"}), Tag("Z4", {})})},
        {"SetCommitmentTagsToGlobal", Tags({}), 0, "SetCommitmentTagsToGlobal,main,,0,),"},
        {"GetCommitmentTagsFromGlobal", Tags({}), 1004},

        // ---- negotiated-deal classes: an empty list goes as none, which the
        // library refuses, so it cannot clear a list
        {"SetNegDealClassesToGlobal", Codes({"SMAL", "EQBR"}), 0, "SetNegDealClassesToGlobal,main,,2[SMAL,EQBR]"},
        {"SetNegDealClassesToGlobal", Codes({}), 1003},
        {"SetNegDealClassesToGlobal", Codes({"SMAL", "smal"}), 1003},
        {"GetNegDealClassesFromGlobal", Codes({}), 0, nullptr, Codes({"EQBR", "SMAL"})},
        {"GetNegDealClassesFromClientSettings", Codes("C1", {}), 0, nullptr, Codes("C1", {"PSOB"})},
        {"SetNegDealClassesToClientSettings", Codes("C1", {"TQBR"}), 0,
         "SetNegDealClassesToClientSettings(\"C1\",[TQBR]),"},
        {"SetNegDealClassesToClientSettings", Codes("C1", {}), 1003},
        {"SetNegDealClassesToClientSettings", Codes("C1", {"ABCDEFGHIJKLM"}), 1009},
        {"GetNegDealClassesFromClientSettings", Codes("C1", {"X"}), 0, nullptr, Codes("C1", {"X", "TQBR"})},
        {"GetNegDealClassesFromClientSettings", Codes("C9", {}), 1020},
        {"GetNegDealClassesFromMarginTemplate", Codes("M1", {}), 0, nullptr, Codes("M1", {"SMAL"})},
        {"SetNegDealClassesToMarginTemplate", Codes("M1", {"TQBR", "EQBR"}), 0,
         "SetNegDealClassesToMarginTemplate(\"M1\",[TQBR,EQBR]),"},
        {"GetNegDealClassesFromMarginTemplate", Codes("M1", {}), 0, nullptr, Codes("M1", {"EQBR", "TQBR"})},
        {"SetNegDealClassesToMarginTemplate", Codes("NONE", {"TQBR"}), 1015},
        {"GetNegDealClassesFromMarginTemplate", Codes("NONE", {}), 1015},

        // ---- classes with consideration of the settle currency: an empty
        // list goes as none, which the library takes as no change
        {"SetClassesWithConsiderationOfSettleCurrencyToGlobal", Codes({}), 0,
         "SetClassesWithConsiderationOfSettleCurrencyToGlobal,main,,0NULL"},
        {"GetClassesWithConsiderationOfSettleCurrencyFromGlobal", Codes({}), 0, nullptr, Codes({"CETS"})},
        {"SetClassesWithConsiderationOfSettleCurrencyToGlobal", Codes({"SPBFUT", "EQBR"}), 0,
         "SetClassesWithConsiderationOfSettleCurrencyToGlobal,main,,2[SPBFUT,EQBR]"},
        {"SetClassesWithConsiderationOfSettleCurrencyToGlobal", Codes({"SPBFUT", "ABCDEFGHIJKLM"}), 1009},
        {"SetClassesWithConsiderationOfSettleCurrencyToGlobal", Codes({"SPBFUT"}, "F2"), 11},
        {"GetClassesWithConsiderationOfSettleCurrencyFromGlobal", Codes({}), 0, nullptr, Codes({"EQBR", "SPBFUT"})},

        // ---- settle codes of limit kinds: quoted codes back to back, the
        // classes before the settle codes
        {"GetSettleCodeToLimitKindFromGlobal", Kinds({}), 0, nullptr, Kinds({Kind(1, {"TQBR", "EQBR"}, {"Y0", "Y1"})})},
        {"SetSettleCodeToLimitKindToGlobal", Kinds({Kind(2, {"TQBR"}, {"Y5"}), Kind(0, {"EQ", "FX"}, {})}), 0,
         "SetSettleCodeToLimitKindToGlobal(\"2\"\"TQBR\"\"Y5\"\"0\"\"EQ\"\"FX\"),"},
        // Codes their 13-byte buffers cannot hold are refused before the
        // call, never cut.
        {"SetSettleCodeToLimitKindToGlobal", Kinds({Kind(1, {"ABCDEFGHIJKLM"}, {"Y0"})}), 1009},
        {"SetSettleCodeToLimitKindToGlobal", Kinds({Kind(1, {"TQBR"}, {"ABCDEFGHIJKLM"})}), 1018},
        {"SetSettleCodeToLimitKindToGlobal", Kinds({Kind(1, {"TQBR"}, {}), Kind(1, {"tqbr"}, {})}), 1003},
        {"GetSettleCodeToLimitKindFromGlobal", Kinds({}), 0, nullptr,
         Kinds({Kind(0, {"EQ", "FX"}, {}), Kind(2, {"TQBR"}, {"Y5"})})},
        {"GetSettleCodeToLimitKindFromClientSettings", Kinds("C1", {}), 0, nullptr,
         Kinds("C1", {Kind(2, {"TQOB"}, {"Y2"})})},
        {"SetSettleCodeToLimitKindToClientSettings", Kinds("C1", {Kind(1, {"TQBR"}, {"Y7"})}), 0,
         "SetSettleCodeToLimitKindToClientSettings(\"1\"\"TQBR\"\"Y7\"),"},
        {"GetSettleCodeToLimitKindFromClientSettings", Kinds("C1", {}), 0, nullptr,
         Kinds("C1", {Kind(1, {"TQBR"}, {"Y7"})})},
        {"SetSettleCodeToLimitKindToClientSettings", Kinds("C9", {Kind(1, {"TQBR"}, {"Y7"})}), 1020},
        {"GetSettleCodeToLimitKindFromMarginTemplate", Kinds("M1", {}), 0, nullptr,
         Kinds("M1", {Kind(1, {"TQBR"}, {"Y0"})})},
        {"SetSettleCodeToLimitKindToMarginTemplate", Kinds("M1", {}), 0, "SetSettleCodeToLimitKindToMarginTemplate(),"},
        {"GetSettleCodeToLimitKindFromMarginTemplate", Kinds("M1", {}), 1004},
        {"SetSettleCodeToLimitKindToMarginTemplate", Kinds("M2", {Kind(1, {"TQBR"}, {"Y7"})}), 1015},

        // ---- securities restricted in collateral: the count, then the codes
        // quoted in parentheses
        {"GetGlobalRestrictSecuritiesProportionInCollateral", Securities<GetRestricted>({}), 0, nullptr,
         Securities<GetRestricted>({"SBER"})},
        {"SetGlobalRestrictSecuritiesProportionInCollateral", Securities<SetRestricted>({"GAZP", "LKOH"}), 0,
         "SetGlobalRestrictSecuritiesProportionInCollateral,\"main\",,2,(\"GAZP\",\"LKOH\"),"},
        {"SetGlobalRestrictSecuritiesProportionInCollateral", Securities<SetRestricted>({"GAZP", "ABCDEFGHIJKLM"}),
         1013},
        {"SetGlobalRestrictSecuritiesProportionInCollateral", Securities<SetRestricted>({"GAZP", ""}), 1003},
        {"GetGlobalRestrictSecuritiesProportionInCollateral", Securities<GetRestricted>({"X"}), 0, nullptr,
         Securities<GetRestricted>({"X", "GAZP", "LKOH"})},
        {"SetGlobalRestrictSecuritiesProportionInCollateral", Securities<SetRestricted>({}), 0,
         "SetGlobalRestrictSecuritiesProportionInCollateral,\"main\",,0,(),"},
        {"GetGlobalRestrictSecuritiesProportionInCollateral", Securities<GetRestricted>({}), 0, nullptr,
         Securities<GetRestricted>({})},

        // ---- the item getters of the prohibited partners read the soft
        // lists; the listed getters read the main list with scope 0
        {"GetItemFromGlobalProhibitedPartnersAndSettleCodes", Item<GetItemGlobal>(""), 0, nullptr,
         Item<GetItemGlobal>("", {"P9"}, {"S9"})},
        {"GetPartnerAndSettleCodeListFromGlobalProhibitedPartnersAndSettleCodes", Item<GetListedGlobal>("", {}, {}, 0),
         0, nullptr, Item<GetListedGlobal>("", {"P1"}, {"S1"}, 0)},
        {"GetItemFromClientSettingsProhibitedPartnersAndSettleCodes", Item<GetItemClient>("C1"), 0, nullptr,
         Item<GetItemClient>("C1", {"P8"}, {"S8"})},
        {"GetPartnerAndSettleCodeListFromClientSettingsProhibitedPartnersAndSettleCodes",
         Item<GetListedClient>("C1", {}, {}, 0), 0, nullptr, Item<GetListedClient>("C1", {"P2"}, {"S2"}, 0)},
        {"GetItemFromClientTemplateProhibitedPartnersAndSettleCodes", Item<GetItemTemplate>("T1"), 0, nullptr,
         Item<GetItemTemplate>("T1", {"P7"}, {"S7"})},
        {"GetItemFromClientTemplateProhibitedPartnersAndSettleCodes", Item<GetItemTemplate>("T9"), 1015},
    };
    return steps;
}

class TradingModeCommands : public command_tests::CommandFirms
{
protected:
    TradingModeCommands() : CommandFirms("tessary-trading-modes", kPort, kEditor, kReader) {}
};
} // namespace

std::set<std::string> TradingModeRowCases()
{
    std::set<std::string> names;
    for (const Step& s : Steps())
        names.insert(s.command);
    return names;
}

TEST_F(TradingModeCommands, EveryStepAnswersLogsAndRepliesAsItsRowSays)
{
    Load(kLibrary);
    RunSteps(Steps());
}

// The library the commands edited saves and reloads to what the getters
// read: the edits reached the saved text, not only the hub's members.
TEST_F(TradingModeCommands, EditedSettingsComeBackFromTheSavedLibrary)
{
    ASSERT_EQ(MDL_LoadSettingsForFirmFromText("F1", kLibrary), 0);
    auto tags = Tags({Tag("Z3", {"B1", "A1"})});
    ASSERT_EQ(Run("SetCommitmentTagsToGlobal", tags), 0);
    auto classes = Codes({"SPBFUT"});
    ASSERT_EQ(Run("SetClassesWithConsiderationOfSettleCurrencyToGlobal", classes), 0);
    auto kinds = Kinds({Kind(2, {"TQBR"}, {"Y5"})});
    ASSERT_EQ(Run("SetSettleCodeToLimitKindToGlobal", kinds), 0);
    Lines();

    const std::string saved = Saved();
    ASSERT_EQ(MDL_LoadSettingsForFirmFromText("F1", saved), 0);

    const Step reads[] = {
        {"GetCommitmentTagsFromGlobal", Tags({}), 0, nullptr, Tags({Tag("Z3", {"A1", "B1"})})},
        {"GetClassesWithConsiderationOfSettleCurrencyFromGlobal", Codes({}), 0, nullptr, Codes({"SPBFUT"})},
        {"GetSettleCodeToLimitKindFromGlobal", Kinds({}), 0, nullptr, Kinds({Kind(2, {"TQBR"}, {"Y5"})})},
    };
    for (const Step& s : reads)
    {
        SCOPED_TRACE(s.command);
        auto payload = s.request;
        ASSERT_EQ(Run(s.command, payload), s.code);
        EXPECT_EQ(Dump(payload), Dump(s.reply));
    }
}
