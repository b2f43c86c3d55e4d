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
using namespace command_tests;

constexpr Seat kSeat{"tessary-trading-modes", 7267, 71, 72};
using TradingModeCommands = SeatedOn<kSeat, CommandFirms>;

TDL_IntTwoArrayStrings Kind(int kind, const Texts& classes, const Texts& settleCodes)
{
    return TDL_IntTwoArrayStrings{.intParam = kind, .lsClasses = classes, .lsSettleCodes = settleCodes};
}
std::vector<unsigned char> Kinds(const std::vector<TDL_IntTwoArrayStrings>& entries)
{
    return P(TDL_StringAndTwoArrayStringsToInt{.firmCode = "F1", .lsIntToStrings = entries});
}
std::vector<unsigned char> Kinds(const char* param, const std::vector<TDL_IntTwoArrayStrings>& entries)
{
    return P(TDL_TwoStringsAndTwoArrayStringsToInt{.firmCode = "F1", .strParam = param, .lsIntToStrings = entries});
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
    SetOwner(r, owner);
    if constexpr (requires { r.settingsScope; })
        r.settingsScope = scope;
    r.classCode = "CLS1";
    r.lsPartnerCodes = partners;
    r.lsSettleCodes = settleCodes;
    return P(r);
}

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
        {"GetTagForTradingModeFromGlobal", KeyedLists({}), 0, nullptr, KeyedLists({Keyed("T1", {"SM*", "TQBR"})})},
        {"SetTagForTradingModeToGlobal", KeyedLists({Keyed("T3", {"EQBR", "SMAL"}), Keyed("T4", {})}), 0,
         "SetTagForTradingModeToGlobal,main,,2,\"T3=\"\"EQBR\"\"SMAL\"\"T4=\"),"},
        // The entries the request carries come first.
        {"GetTagForTradingModeFromGlobal", KeyedLists({Keyed("X", {"Y"})}), 0, nullptr,
         KeyedLists({Keyed("X", {"Y"}), Keyed("T3", {"EQBR", "SMAL"}), Keyed("T4", {})})},
        // A tag its field cannot hold, an item no buffer holds: refused
        // before the call; a tag written twice: refused by the library.
        {"SetTagForTradingModeToGlobal", KeyedLists({Keyed("T1234", {"EQBR"})}), 1022},
        {"SetTagForTradingModeToGlobal", KeyedLists({Keyed("T5", {longItem})}), 1003},
        {"SetTagForTradingModeToGlobal", KeyedLists({Keyed("T5", {"EQBR"}), Keyed("t5", {})}), 1003},
        {"SetTagForTradingModeToGlobal", KeyedLists({Keyed("T5", {"EQ\nBR"})}), 1003},
        {"SetTagForTradingModeToGlobal", KeyedLists({Keyed("T5", {"EQBR"})}, "F2"), 11},
        {"GetTagForTradingModeFromGlobal", KeyedLists({}), 0, nullptr,
         KeyedLists({Keyed("T3", {"EQBR", "SMAL"}), Keyed("T4", {})})},

        // ---- tags of trading modes of a client and a margin template: the
        // coded tag line
        {"GetTagForTradingModeFromClientSettings", KeyedLists("C1", {}), 0, nullptr,
         KeyedLists("C1", {Keyed("T1", {"TQBR", "TQOB"})})},
        {"SetTagForTradingModeClientSettings", KeyedLists("C1", {Keyed("T2", {"SMAL", "EQBR"})}), 0,
         "SetTagForTradingModeClientSettings(\"C1\"\"T2\"\"SMAL\"\"EQBR\"),"},
        {"GetTagForTradingModeFromClientSettings", KeyedLists("C1", {}), 0, nullptr,
         KeyedLists("C1", {Keyed("T2", {"EQBR", "SMAL"})})},
        {"SetTagForTradingModeClientSettings", KeyedLists("C9", {Keyed("T2", {"SMAL"})}), 1020},
        {"SetTagForTradingModeClientSettings", KeyedLists("", {Keyed("T2", {"SMAL"})}), 1003},
        {"GetTagForTradingModeFromClientSettings", KeyedLists("C9", {}), 1020},
        {"GetTagForTradingModeFromMarginTemplate", KeyedLists("M1", {}), 1004},
        {"SetTagForTradingModeMarginTemplate", KeyedLists("M1", {Keyed("T9", {"TQBR"})}), 0,
         "SetTagForTradingModeMarginTemplate(\"M1\"\"T9\"\"TQBR\"),"},
        {"GetTagForTradingModeFromMarginTemplate", KeyedLists("M1", {}), 0, nullptr,
         KeyedLists("M1", {Keyed("T9", {"TQBR"})})},
        {"SetTagForTradingModeMarginTemplate", KeyedLists("M2", {Keyed("T9", {"TQBR"})}), 1015},

        // ---- commitment tags: the global tag line
        {"SetCommitmentTagsToGlobal", KeyedLists({Keyed("Z3", {"B1", "A1"}), Keyed("Z4", {})}), 0,
         "SetCommitmentTagsToGlobal,main,,2,\"Z3=\"\"B1\"\"A1\"\"Z4=\"),"},
        {"SetCommitmentTagsToGlobal", KeyedLists({Keyed("Z5", {"ABCDE"})}), 1022},
        {"SetCommitmentTagsToGlobal", KeyedLists({Keyed("Z12345", {"A1"})}), 1022},
        {"SetCommitmentTagsToGlobal", KeyedLists({Keyed("Z5", {"A,1"})}), 1003},
        {"SetCommitmentTagsToGlobal", KeyedLists({Keyed("Z5", {"A1"})}, "F2"), 11},
        {"GetCommitmentTagsFromGlobal", KeyedLists({}), 0, nullptr,
         KeyedLists({Keyed("Z3", {"A1", "B1"}), Keyed("Z4", {})})},
        {"SetCommitmentTagsToGlobal", KeyedLists({}), 0, "SetCommitmentTagsToGlobal,main,,0,),"},
        {"GetCommitmentTagsFromGlobal", KeyedLists({}), 1004},

        // ---- negotiated-deal classes: an empty list goes as none, which the
        // library refuses, so it cannot clear a list
        {"SetNegDealClassesToGlobal", List({"SMAL", "EQBR"}), 0, "SetNegDealClassesToGlobal,main,,2[SMAL,EQBR]"},
        {"SetNegDealClassesToGlobal", List({}), 1003},
        {"SetNegDealClassesToGlobal", List({"SMAL", "smal"}), 1003},
        {"GetNegDealClassesFromGlobal", List({}), 0, nullptr, List({"EQBR", "SMAL"})},
        {"GetNegDealClassesFromClientSettings", List("C1", {}), 0, nullptr, List("C1", {"PSOB"})},
        {"SetNegDealClassesToClientSettings", List("C1", {"TQBR"}), 0,
         "SetNegDealClassesToClientSettings(\"C1\",[TQBR]),"},
        {"SetNegDealClassesToClientSettings", List("C1", {}), 1003},
        {"SetNegDealClassesToClientSettings", List("C1", {"ABCDEFGHIJKLM"}), 1009},
        {"GetNegDealClassesFromClientSettings", List("C1", {"X"}), 0, nullptr, List("C1", {"X", "TQBR"})},
        {"GetNegDealClassesFromClientSettings", List("C9", {}), 1020},
        {"GetNegDealClassesFromMarginTemplate", List("M1", {}), 0, nullptr, List("M1", {"SMAL"})},
        {"SetNegDealClassesToMarginTemplate", List("M1", {"TQBR", "EQBR"}), 0,
         "SetNegDealClassesToMarginTemplate(\"M1\",[TQBR,EQBR]),"},
        {"GetNegDealClassesFromMarginTemplate", List("M1", {}), 0, nullptr, List("M1", {"EQBR", "TQBR"})},
        {"SetNegDealClassesToMarginTemplate", List("NONE", {"TQBR"}), 1015},
        {"GetNegDealClassesFromMarginTemplate", List("NONE", {}), 1015},

        // ---- classes with consideration of the settle currency: an empty
        // list goes as none, which the library takes as no change
        {"SetClassesWithConsiderationOfSettleCurrencyToGlobal", List({}), 0,
         "SetClassesWithConsiderationOfSettleCurrencyToGlobal,main,,0NULL"},
        {"GetClassesWithConsiderationOfSettleCurrencyFromGlobal", List({}), 0, nullptr, List({"CETS"})},
        {"SetClassesWithConsiderationOfSettleCurrencyToGlobal", List({"SPBFUT", "EQBR"}), 0,
         "SetClassesWithConsiderationOfSettleCurrencyToGlobal,main,,2[SPBFUT,EQBR]"},
        {"SetClassesWithConsiderationOfSettleCurrencyToGlobal", List({"SPBFUT", "ABCDEFGHIJKLM"}), 1009},
        {"SetClassesWithConsiderationOfSettleCurrencyToGlobal", List({"SPBFUT"}, "F2"), 11},
        {"GetClassesWithConsiderationOfSettleCurrencyFromGlobal", List({}), 0, nullptr, List({"EQBR", "SPBFUT"})},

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

} // namespace

COMMAND_STEP_TABLE(TradingModeCommands, TradingModeRowCases, EveryStepAnswersLogsAndRepliesAsItsRowSays, kLibrary,
                   Steps());

// The library the commands edited saves and reloads to what the getters
// read: the edits reached the saved text, not only the hub's members.
TEST_F(TradingModeCommands, EditedSettingsComeBackFromTheSavedLibrary)
{
    ASSERT_EQ(MDL_LoadSettingsForFirmFromText("F1", kLibrary), 0);
    auto tags = KeyedLists({Keyed("Z3", {"B1", "A1"})});
    ASSERT_EQ(Run("SetCommitmentTagsToGlobal", tags), 0);
    auto classes = List({"SPBFUT"});
    ASSERT_EQ(Run("SetClassesWithConsiderationOfSettleCurrencyToGlobal", classes), 0);
    auto kinds = Kinds({Kind(2, {"TQBR"}, {"Y5"})});
    ASSERT_EQ(Run("SetSettleCodeToLimitKindToGlobal", kinds), 0);
    Lines();

    const std::string saved = Saved();
    ASSERT_EQ(MDL_LoadSettingsForFirmFromText("F1", saved), 0);

    const Step reads[] = {
        {"GetCommitmentTagsFromGlobal", KeyedLists({}), 0, nullptr, KeyedLists({Keyed("Z3", {"A1", "B1"})})},
        {"GetClassesWithConsiderationOfSettleCurrencyFromGlobal", List({}), 0, nullptr, List({"SPBFUT"})},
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
