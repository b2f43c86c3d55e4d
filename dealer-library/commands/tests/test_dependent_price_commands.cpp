// The rows of the sets with dependent prices through the dispatcher on the
// real function layer: the margin numbers of the global settings and of the
// sets, the sets of the global settings and of margin templates with their
// instruments, and their removals. Each case is a command on a library (a
// text of its own, a fixture of the hub's case table, or the library as the
// case before left it) with the change-log line of a changing command or the
// whole reply of a getter; a refusal logs nothing and leaves the request.
#include "CommandFirms.h"
#include "handlers/Converters.h"

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{
using command_tests::Dump;
using command_tests::Fixture;

constexpr int kEditor = 71;
constexpr int kReader = 72;
constexpr int kPort = 7266;

using command_tests::P;

using command_tests::RowCase;

class DependentPriceCommands : public command_tests::CommandTable
{
protected:
    DependentPriceCommands() : CommandTable("tessary-sets", kPort, kEditor, kReader) {}
};

// ---- requests

TDL_Set Lot(const std::string& name, const std::string& baseAsset)
{
    return TDL_Set{.name = name, .baseAsset = baseAsset};
}

TDL_Instrument Instrument(const std::string& name, double risk, int trend)
{
    return TDL_Instrument{.name = name, .risk = risk, .trend = trend};
}

using Instruments = std::vector<TDL_Instrument>;
using Lots = std::vector<TDL_Set>;

std::vector<unsigned char> GlobalSet(const TDL_Set& lot, const std::string& firm = "F1")
{
    return P(TDL_AddSetWithDependentPricesToGlobal{.firmCode = firm, .lot = lot});
}
std::vector<unsigned char> TemplateSet(const std::string& tpl, const TDL_Set& lot)
{
    return P(TDL_AddSetWithDependentPricesToMarginTemplate{.firmCode = "F1", .templateCode = tpl, .lot = lot});
}
std::vector<unsigned char> GlobalSets(const Lots& sets)
{
    return P(TDL_GetSetWithDependentPricesListFromGlobal{.firmCode = "F1", .lsSets = sets});
}
std::vector<unsigned char> TemplateSets(const std::string& tpl, const Lots& sets)
{
    return P(
        TDL_GetSetWithDependentPricesListFromMarginTemplate{.firmCode = "F1", .templateCode = tpl, .lsLots = sets});
}
std::vector<unsigned char> GlobalInstrument(const std::string& set, const TDL_Instrument& instrument)
{
    return P(
        TDL_AddInstrumentToSetWithDependentPricesGlobal{.firmCode = "F1", .setCode = set, .instrument = instrument});
}
std::vector<unsigned char> TemplateInstrument(const std::string& tpl, const std::string& set,
                                              const TDL_Instrument& instrument)
{
    return P(TDL_AddInstrumentToSetWithDependentPricesMarginTemplate{
        .firmCode = "F1", .templateCode = tpl, .lotCode = set, .instrument = instrument});
}
std::vector<unsigned char> GlobalList(const std::string& set, const Instruments& list)
{
    return P(
        TDL_SetInstrumentListToSetWithDependentPricesGlobal{.firmCode = "F1", .lotCode = set, .lsInstruments = list});
}
std::vector<unsigned char> TemplateList(const std::string& tpl, const std::string& set, const Instruments& list)
{
    return P(TDL_SetInstrumentListToSetWithDependentPricesMarginTemplate{
        .firmCode = "F1", .templateCode = tpl, .lotCode = set, .lsInstruments = list});
}
std::vector<unsigned char> GlobalRead(const std::string& set, const Instruments& list)
{
    return P(
        TDL_GetInstrumentListFromSetWithDependentPricesGlobal{.firmCode = "F1", .setCode = set, .lsInstruments = list});
}
std::vector<unsigned char> TemplateRead(const std::string& tpl, const std::string& set, const Instruments& list)
{
    return P(TDL_GetInstrumentListFromSetWithDependentMarginTemplate{
        .firmCode = "F1", .templateCode = tpl, .lotCode = set, .lsInstruments = list});
}

// The generic shapes of the margin numbers.
std::vector<unsigned char> Number(double value, const std::string& firm = "F1")
{
    return P(TDL_StringAndDouble{.str = firm, .value = value});
}
std::vector<unsigned char> SetNumber(const std::string& set, double value)
{
    return P(TDL_TwoStringAndDouble{.doubleParam1 = value, .firmCode = "F1", .strParam1 = set});
}
std::vector<unsigned char> TemplateNumber(const std::string& set, const std::string& tpl, double value)
{
    return P(TDL_ThreeStringsAndDouble{.doubleParam1 = value, .strParam1 = set, .strParam2 = tpl, .firmCode = "F1"});
}
std::vector<unsigned char> Scenarios(const std::string& set, double first, double second)
{
    return P(
        TDL_TwoStringsAndTwoDouble{.doubleParam1 = first, .doubleParam2 = second, .strParam1 = set, .firmCode = "F1"});
}
std::vector<unsigned char> TemplateScenarios(const std::string& set, const std::string& tpl, double first,
                                             double second)
{
    return P(TDL_ThreeStringsAndTwoDouble{
        .doubleParam1 = first, .doubleParam2 = second, .strParam1 = set, .strParam2 = tpl, .firmCode = "F1"});
}
std::vector<unsigned char> Inclusion(const std::string& set, bool value)
{
    return P(TDL_TwoStringsAndBool{.firmCode = "F1", .strParam1 = set, .boolParam1 = value});
}
std::vector<unsigned char> TemplateInclusion(const std::string& set, const std::string& tpl, bool value)
{
    return P(TDL_ThreeStringsAndBool{.strParam1 = set, .boolParam1 = value, .strParam2 = tpl, .firmCode = "F1"});
}

const std::string kLongName(256, 'N');

// ---- the margin numbers of the global settings and of the sets

const std::vector<RowCase>& MarginNumberCases()
{
    static const std::vector<RowCase> cases = {
        {"sets-global.ini", "GetThresMarginCoeffFromGlobal", Number(0), 0, nullptr, Number(50)},
        {nullptr,
         "SetThresMarginCoeffToGlobal",
         Number(20.5),
         0,
         "SetThresMarginCoeffToGlobal,main,,,\"20.500000\"",
         {}},
        {nullptr, "GetThresMarginCoeffFromGlobal", Number(0), 0, nullptr, Number(20.5)},
        // Below the least coefficient: refused, the stored one stays.
        {nullptr, "SetThresMarginCoeffToGlobal", Number(9.5), 1003, nullptr, {}},
        {nullptr, "GetThresMarginCoeffFromGlobal", Number(0), 0, nullptr, Number(20.5)},
        {nullptr, "GetVolatilityChangeScenariosFromGlobal", Scenarios("", 0, 0), 0, nullptr, Scenarios("", 100, 30)},
        // The global setter loads strParam1 but neither passes nor logs it.
        {nullptr,
         "SetVolatilityChangeScenariosToGlobal",
         Scenarios("X", 50, 60),
         0,
         "SetVolatilityChangeScenariosToGlobal,main,,,\"50.000000\"\"60.000000\"",
         {}},
        {nullptr, "GetVolatilityChangeScenariosFromGlobal", Scenarios("", 0, 0), 0, nullptr, Scenarios("", 50, 60)},
        {nullptr,
         "RemoveVolatilityChangeScenariosFromGlobal",
         P(TDL_String{.firmCode = "F1"}),
         0,
         "RemoveVolatilityChangeScenariosFromGlobal, main, , ,",
         {}},
        {nullptr, "GetVolatilityChangeScenariosFromGlobal", Scenarios("", 0, 0), 1004, nullptr, {}},

        // Sets of the global settings.
        {"sets-global.ini",
         "SetThresMarginCoeffToSetWithDependentPricesGlobal",
         SetNumber("S2", 12.5),
         0,
         "SetThresMarginCoeffToSetWithDependentPricesGlobal,main,\"S2\",,\"12.500000\"",
         {}},
        {nullptr, "GetThresMarginCoeffFromSetWithDependentPricesGlobal", SetNumber("S2", 0), 0, nullptr,
         SetNumber("S2", 12.5)},
        {nullptr, "SetThresMarginCoeffToSetWithDependentPricesGlobal", SetNumber("S9", 20), 1004, nullptr, {}},
        {nullptr, "GetThresMarginCoeffFromSetWithDependentPricesGlobal", SetNumber("S9", 0), 1004, nullptr, {}},
        {nullptr, "GetVolatilityChangeScenariosFromSetWithDependentPricesGlobal", Scenarios("S1", 0, 0), 0, nullptr,
         Scenarios("S1", -1, 25)},
        {nullptr,
         "SetVolatilityChangeScenariosToSetWithDependentPricesGlobal",
         Scenarios("S2", 0.1, 0.2),
         0,
         "SetVolatilityChangeScenariosToSetWithDependentPricesGlobal,main,\"S2, \"\"0.100000\"\"0.200000\"",
         {}},
        {nullptr, "GetVolatilityChangeScenariosFromSetWithDependentPricesGlobal", Scenarios("S2", 0, 0), 0, nullptr,
         Scenarios("S2", 0.1, 0.2)},
        {nullptr,
         "RemoveVolatilityChangeScenariosFromSetWithDependentPricesGlobal",
         P(TDL_TwoStrings{.firmCode = "F1", .strParam = "S1"}),
         0,
         "RemoveVolatilityChangeScenariosFromSetWithDependentPricesGlobal, S1, , ",
         {}},
        {nullptr,
         "RemoveVolatilityChangeScenariosFromSetWithDependentPricesGlobal",
         P(TDL_TwoStrings{.firmCode = "F1", .strParam = "S1"}),
         1004,
         nullptr,
         {}},
        {nullptr,
         "SetDerivativesAutoInclusionToSetWithDependentPricesGlobal",
         Inclusion("S2", true),
         0,
         "SetDerivativesAutoInclusionToSetWithDependentPricesGlobal, main,,,\"S2\",\"true\"",
         {}},
        {nullptr, "GetDerivativesAutoInclusionFromSetWithDependentPricesGlobal", Inclusion("S2", false), 0, nullptr,
         Inclusion("S2", true)},
        {nullptr,
         "GetDerivativesAutoInclusionFromSetWithDependentPricesGlobal",
         Inclusion("S9", false),
         1004,
         nullptr,
         {}},

        // Sets of a margin template: the set in strParam1, the template in
        // strParam2.
        {"sets-template.ini", "GetThresMarginCoeffFromSetWithDependentPricesMarginTemplate",
         TemplateNumber("TS", "T1", 0), 0, nullptr, TemplateNumber("TS", "T1", 12.5)},
        {nullptr,
         "SetThresMarginCoeffToSetWithDependentPricesMarginTemplate",
         TemplateNumber("TS", "T1", 30),
         0,
         "SetThresMarginCoeffToSetWithDependentPricesMarginTemplate,main,\"T1\",\"TS\", ,\"30.000000\"",
         {}},
        {nullptr, "GetThresMarginCoeffFromSetWithDependentPricesMarginTemplate", TemplateNumber("TS", "T1", 0), 0,
         nullptr, TemplateNumber("TS", "T1", 30)},
        {nullptr,
         "SetThresMarginCoeffToSetWithDependentPricesMarginTemplate",
         TemplateNumber("TS", "T2", 30),
         1004,
         nullptr,
         {}},
        {nullptr,
         "SetVolatilityChangeScenariosToSetWithDependentPricesMarginTemplate",
         TemplateScenarios("TS", "T1", 10, 20),
         0,
         "SetVolatilityChangeScenariosToSetWithDependentPricesMarginTemplate,main,\"T1,\"\"TS,,\"\"10.000000,\"\"20."
         "000000\"",
         {}},
        {nullptr, "GetVolatilityChangeScenariosFromSetWithDependentPricesMarginTemplate",
         TemplateScenarios("TS", "T1", 0, 0), 0, nullptr, TemplateScenarios("TS", "T1", 10, 20)},
        {nullptr,
         "SetVolatilityChangeScenariosToSetWithDependentPricesMarginTemplate",
         TemplateScenarios("TS", "T9", 10, 20),
         1015,
         nullptr,
         {}},
        // The removal names the template first.
        {nullptr,
         "RemoveVolatilityChangeScenariosFromSetWithDependentPricesMarginTemplate",
         P(TDL_ThreeStrings{.firmCode = "F1", .strParam1 = "T1", .strParam2 = "TS"}),
         0,
         "RemoveVolatilityChangeScenariosFromSetWithDependentPricesMarginTemplate, T1, , TS",
         {}},
        {nullptr,
         "GetVolatilityChangeScenariosFromSetWithDependentPricesMarginTemplate",
         TemplateScenarios("TS", "T1", 0, 0),
         1004,
         nullptr,
         {}},
        // The set in strParam1 and the template in strParam2 reach the
        // function layer's template and set arguments.
        {nullptr,
         "SetDerivativesAutoInclusionToSetWithDependentPricesMarginTemplate",
         TemplateInclusion("TS", "T1", true),
         0,
         "SetDerivativesAutoInclusionToSetWithDependentPricesMarginTemplate, main,\"TS\",\"T1\",,\"true\"",
         {}},
        {nullptr, "GetDerivativesAutoInclusionFromSetWithDependentPricesMarginTemplate",
         TemplateInclusion("TS", "T1", false), 0, nullptr, TemplateInclusion("TS", "T1", true)},
        {nullptr,
         "SetDerivativesAutoInclusionToSetWithDependentPricesMarginTemplate",
         TemplateInclusion("TS", "T2", true),
         1004,
         nullptr,
         {}},
        {nullptr,
         "GetDerivativesAutoInclusionFromSetWithDependentPricesMarginTemplate",
         TemplateInclusion("TS", "T2", false),
         1004,
         nullptr,
         {}},
    };
    return cases;
}

// ---- the sets of the global settings and their instruments

const std::vector<RowCase>& GlobalSetCases()
{
    static const std::vector<RowCase> cases = {
        {"[General]\n", "GetGroupsWithDependentPricesListFromGlobal", GlobalSets({}), 1004, nullptr, {}},
        {"sets-global.ini", "GetGroupsWithDependentPricesListFromGlobal", GlobalSets({}), 0, nullptr,
         GlobalSets({Lot("S1", "IMOEX"), Lot("S2", "RTSI")})},
        {nullptr,
         "AddGroupWithDependentPricesToGlobal",
         GlobalSet(Lot("S3", "ALRS")),
         0,
         "AddGroupWithDependentPricesToGlobal,\"main\",(\"F1\",\"S3\",\"ALRS\",),,",
         {}},
        // Logged only when the call took the change.
        {nullptr, "AddGroupWithDependentPricesToGlobal", GlobalSet(Lot("S3", "ALRS")), 1016, nullptr, {}},
        {nullptr,
         "SetGroupWithDependentPricesToGlobal",
         GlobalSet(Lot("S4", "MTSS")),
         0,
         "SetGroupWithDependentPricesToGlobal, main, , , S4, MTSS, ",
         {}},
        // Names and codes are refused whole, never cut.
        {nullptr, "AddGroupWithDependentPricesToGlobal", GlobalSet(Lot(kLongName, "LKOH")), 1024, nullptr, {}},
        {nullptr, "SetGroupWithDependentPricesToGlobal", GlobalSet(Lot(kLongName, "LKOH")), 1024, nullptr, {}},
        {nullptr, "AddGroupWithDependentPricesToGlobal", GlobalSet(Lot("S5", "ABCDEFGHIJKLM")), 1013, nullptr, {}},
        {nullptr, "SetGroupWithDependentPricesToGlobal", GlobalSet(Lot("S5", "ABCDEFGHIJKLM")), 1013, nullptr, {}},
        {nullptr, "GetGroupsWithDependentPricesListFromGlobal", GlobalSets({Lot("X", "Y")}), 0, nullptr,
         GlobalSets({Lot("X", "Y"), Lot("S1", "IMOEX"), Lot("S2", "RTSI"), Lot("S3", "ALRS"), Lot("S4", "MTSS")})},

        {nullptr,
         "AddInstrumentToGroupWithDependentPricesGlobal",
         GlobalInstrument("S1", Instrument("SBER", 0.5, -1)),
         0,
         "AddInstrumentToGroupWithDependentPricesGlobal,\"main\",(\"F1\",\"S1\",\"SBER\",\"-1\",\"0.500000\",),,",
         {}},
        {nullptr,
         "AddInstrumentToGroupWithDependentPricesGlobal",
         GlobalInstrument("S1", Instrument("SBER", 0.5, -1)),
         1016,
         nullptr,
         {}},
        {nullptr,
         "AddInstrumentToGroupWithDependentPricesGlobal",
         GlobalInstrument("S1", Instrument("ABCDEFGHIJKLM", 0.5, 1)),
         1013,
         nullptr,
         {}},
        {nullptr,
         "AddInstrumentToGroupWithDependentPricesGlobal",
         GlobalInstrument("S1", Instrument("VTBR", 0.5, 0)),
         1003,
         nullptr,
         {}},
        {nullptr,
         "SetInstrumentToGroupWithDependentPricesGlobal",
         GlobalInstrument("S1", Instrument("GAZP", 0.3, -1)),
         0,
         "SetInstrumentToGroupWithDependentPricesGlobal, main, , S1, GAZP, 0.300000, -1",
         {}},
        {nullptr,
         "SetInstrumentToGroupWithDependentPricesGlobal",
         GlobalInstrument("S1", Instrument("ABCDEFGHIJKLM", 0.3, -1)),
         1013,
         nullptr,
         {}},
        // The request's items come first, then the library's.
        {nullptr, "GetInstrumentListFromGroupWithDependentPricesGlobal", GlobalRead("S1", {Instrument("X", 1, 1)}), 0,
         nullptr,
         GlobalRead("S1", {Instrument("X", 1, 1), Instrument("GAZP", 0.3, -1), Instrument("LKOH", 0.25, -1),
                           Instrument("SBER", 0.5, -1)})},
        {nullptr, "GetInstrumentListFromGroupWithDependentPricesGlobal", GlobalRead("S2", {}), 1004, nullptr, {}},

        {nullptr,
         "RemoveInstrumentFromGroupWithDependentPricesGlobal",
         P(TDL_RemoveInstrumentFromSetWithDependentPricesGlobal{.firmCode = "F1", .lotCode = "S1", .secCode = "LKOH"}),
         0,
         "RemoveInstrumentFromSetWithDependentPricesGlobal,\"main\",(\"F1\",\"S1\",\"LKOH\",),,",
         {}},
        {nullptr,
         "RemoveInstrumentFromGroupWithDependentPricesGlobal",
         P(TDL_RemoveInstrumentFromSetWithDependentPricesGlobal{.firmCode = "F1", .lotCode = "S1", .secCode = "LKOH"}),
         1004,
         nullptr,
         {}},
        {nullptr, "GetInstrumentListFromGroupWithDependentPricesGlobal", GlobalRead("S1", {}), 0, nullptr,
         GlobalRead("S1", {Instrument("GAZP", 0.3, -1), Instrument("SBER", 0.5, -1)})},

        {nullptr,
         "SetInstrumentListToGroupWithDependentPricesGlobal",
         GlobalList("S1", {Instrument("VTBR", 0.25, 1), Instrument("SBER", 0.75, -1)}),
         0,
         "SetInstrumentListToSetWithDependentPricesGlobal,\"main\",(\"F1\",\"S1\",\"VTBR\",\"0.250000\",\"1\","
         "\"SBER\",\"0.750000\",\"-1\",),,",
         {}},
        // One item the library cannot take refuses the whole list.
        {nullptr,
         "SetInstrumentListToGroupWithDependentPricesGlobal",
         GlobalList("S1", {Instrument("LKOH", 0.5, 1), Instrument("ABCDEFGHIJKLM", 0.5, 1)}),
         1013,
         nullptr,
         {}},
        {nullptr,
         "SetInstrumentListToGroupWithDependentPricesGlobal",
         GlobalList("S1", {Instrument("LKOH", 0.5, 1), Instrument("ROSN", 1.5, 1)}),
         1003,
         nullptr,
         {}},
        {nullptr, "GetInstrumentListFromGroupWithDependentPricesGlobal", GlobalRead("S1", {}), 0, nullptr,
         GlobalRead("S1", {Instrument("SBER", 0.75, -1), Instrument("VTBR", 0.25, 1)})},
        // An empty list leaves the set with its base asset and no instrument.
        {nullptr,
         "SetInstrumentListToGroupWithDependentPricesGlobal",
         GlobalList("S1", {}),
         0,
         "SetInstrumentListToSetWithDependentPricesGlobal,\"main\",(\"F1\",\"S1\",),,",
         {}},
        {nullptr, "GetInstrumentListFromGroupWithDependentPricesGlobal", GlobalRead("S1", {}), 1004, nullptr, {}},

        {nullptr,
         "RemoveGroupWithDependentPricesFromGlobal",
         P(TDL_RemoveSetWithDependentPricesFromGlobal{.firmCode = "F1", .lotCode = "S2"}),
         0,
         "RemoveGroupWithDependentPricesFromGlobal,\"main\",(\"F1\",\"S2\",),,",
         {}},
        {nullptr,
         "RemoveGroupWithDependentPricesFromGlobal",
         P(TDL_RemoveSetWithDependentPricesFromGlobal{.firmCode = "F1", .lotCode = "S2"}),
         1004,
         nullptr,
         {}},
        {nullptr, "GetGroupsWithDependentPricesListFromGlobal", GlobalSets({}), 0, nullptr,
         GlobalSets({Lot("S1", "IMOEX"), Lot("S3", "ALRS"), Lot("S4", "MTSS")})},
    };
    return cases;
}

// ---- the sets of margin templates and their instruments

const std::vector<RowCase>& TemplateSetCases()
{
    static const std::vector<RowCase> cases = {
        {"sets-template.ini", "GetGroupsWithDependentPricesListFromMarginTemplate", TemplateSets("T1", {}), 0, nullptr,
         TemplateSets("T1", {Lot("TS", "SI")})},
        {nullptr, "GetGroupsWithDependentPricesListFromMarginTemplate", TemplateSets("T2", {}), 1004, nullptr, {}},
        {nullptr, "GetGroupsWithDependentPricesListFromMarginTemplate", TemplateSets("T9", {}), 1015, nullptr, {}},
        {nullptr,
         "AddGroupWithDependentPricesToMarginTemplate",
         TemplateSet("T2", Lot("S5", "SBER")),
         0,
         "AddSetWithDependentPricesToMarginTemplate,\"main\",(\"F1\",\"T2\",\"S5\",\"SBER\",),,",
         {}},
        {nullptr,
         "AddGroupWithDependentPricesToMarginTemplate",
         TemplateSet("T2", Lot("S5", "SBER")),
         1016,
         nullptr,
         {}},
        // The adding setter refuses a long name as the others do.
        {nullptr,
         "AddGroupWithDependentPricesToMarginTemplate",
         TemplateSet("T2", Lot(kLongName, "LKOH")),
         1024,
         nullptr,
         {}},
        {nullptr,
         "AddGroupWithDependentPricesToMarginTemplate",
         TemplateSet("T2", Lot("S6", "ABCDEFGHIJKLM")),
         1013,
         nullptr,
         {}},
        {nullptr,
         "SetGroupWithDependentPricesToMarginTemplate",
         TemplateSet("T2", Lot(kLongName, "LKOH")),
         1024,
         nullptr,
         {}},
        {nullptr, "GetGroupsWithDependentPricesListFromMarginTemplate", TemplateSets("T2", {}), 0, nullptr,
         TemplateSets("T2", {Lot("S5", "SBER")})},

        {nullptr,
         "AddInstrumentToGroupWithDependentPricesMarginTemplate",
         TemplateInstrument("T1", "TS", Instrument("EUR", 0.5, 1)),
         0,
         "AddInstrumentToSetWithDependentPricesMarginTemplate,\"main\",(\"F1\",\"T1\",\"TS\",\"EUR\",\"0.500000\","
         "\"1\",),,",
         {}},
        {nullptr,
         "AddInstrumentToGroupWithDependentPricesMarginTemplate",
         TemplateInstrument("T1", "TS", Instrument("EUR", 0.5, 1)),
         1016,
         nullptr,
         {}},
        {nullptr,
         "AddInstrumentToGroupWithDependentPricesMarginTemplate",
         TemplateInstrument("T9", "TS", Instrument("GBP", 0.5, 1)),
         1015,
         nullptr,
         {}},
        {nullptr,
         "SetInstrumentToGroupWithDependentPricesMarginTemplate",
         TemplateInstrument("T1", "TS", Instrument("USD", 0.5, -1)),
         0,
         "SetInstrumentToSetWithDependentPricesMarginTemplate, main, , T1, TS, USD, 0.500000, -1",
         {}},
        {nullptr,
         "SetInstrumentToGroupWithDependentPricesMarginTemplate",
         TemplateInstrument("T1", "TS", Instrument("ABCDEFGHIJKLM", 0.5, -1)),
         1013,
         nullptr,
         {}},
        {nullptr, "GetInstrumentListFromGroupWithDependentMarginTemplate", TemplateRead("T1", "TS", {}), 0, nullptr,
         TemplateRead("T1", "TS", {Instrument("EUR", 0.5, 1), Instrument("USD", 0.5, -1)})},
        {nullptr,
         "GetInstrumentListFromGroupWithDependentMarginTemplate",
         TemplateRead("T9", "TS", {}),
         1015,
         nullptr,
         {}},

        {nullptr,
         "SetInstrumentListToGroupWithDependentPricesMarginTemplate",
         TemplateList("T1", "TS", {Instrument("GBP", 0.25, -1), Instrument("CHF", 1, 1)}),
         0,
         "SetInstrumentListToSetWithDependentPricesMarginTemplate,\"main\",(\"F1\",\"T1\",\"TS\",\"GBP\",\"-1\",\"0."
         "250000\",\"CHF\",\"1\",\"1.000000\",),,",
         {}},
        {nullptr,
         "SetInstrumentListToGroupWithDependentPricesMarginTemplate",
         TemplateList("T1", "TS", {Instrument("ABCDEFGHIJKLM", 0.25, -1)}),
         1013,
         nullptr,
         {}},
        {nullptr, "GetInstrumentListFromGroupWithDependentMarginTemplate", TemplateRead("T1", "TS", {}), 0, nullptr,
         TemplateRead("T1", "TS", {Instrument("CHF", 1, 1), Instrument("GBP", 0.25, -1)})},
        {nullptr,
         "RemoveInstrumentFromGroupWithDependentPricesMarginTemplate",
         P(TDL_RemoveInstrumentFromSetWithDependentPricesMarginTemplate{
             .firmCode = "F1", .templateCode = "T1", .lotCode = "TS", .secCode = "GBP"}),
         0,
         "RemoveInstrumentFromSetWithDependentPricesMarginTemplate,\"main\",(\"F1\",\"T1\",\"TS\",\"GBP\",),,",
         {}},
        {nullptr,
         "RemoveInstrumentFromGroupWithDependentPricesMarginTemplate",
         P(TDL_RemoveInstrumentFromSetWithDependentPricesMarginTemplate{
             .firmCode = "F1", .templateCode = "T1", .lotCode = "TS", .secCode = "GBP"}),
         1004,
         nullptr,
         {}},

        // Re-creating the set drops its instruments.
        {nullptr,
         "SetGroupWithDependentPricesToMarginTemplate",
         TemplateSet("T1", Lot("TS", "EUR")),
         0,
         "SetGroupWithDependentPricesToMarginTemplate, main, , T1, TS, EUR",
         {}},
        {nullptr,
         "GetInstrumentListFromGroupWithDependentMarginTemplate",
         TemplateRead("T1", "TS", {}),
         1004,
         nullptr,
         {}},
        {nullptr,
         "RemoveGroupWithDependentPricesFromMarginTemplate",
         P(TDL_RemoveSetWithDependentPricesFromMarginTemplate{.firmCode = "F1", .templateCode = "T1", .lotCode = "TS"}),
         0,
         "RemoveSetWithDependentPricesFromMarginTemplate,\"main\",(\"F1\",\"T1\",\"TS\",),,",
         {}},
        {nullptr,
         "RemoveGroupWithDependentPricesFromMarginTemplate",
         P(TDL_RemoveSetWithDependentPricesFromMarginTemplate{.firmCode = "F1", .templateCode = "T9", .lotCode = "TS"}),
         1015,
         nullptr,
         {}},
        {nullptr, "GetGroupsWithDependentPricesListFromMarginTemplate", TemplateSets("T1", {}), 1004, nullptr, {}},
    };
    return cases;
}
} // namespace

// The commands that the cases of this file run.
std::set<std::string> DependentPriceRowCases();

TEST_F(DependentPriceCommands, MarginNumbersOfTheGlobalSettingsAndTheSets)
{
    RunCases(MarginNumberCases());
}

TEST_F(DependentPriceCommands, SetsOfTheGlobalSettings)
{
    RunCases(GlobalSetCases());
}

TEST_F(DependentPriceCommands, SetsOfMarginTemplates)
{
    RunCases(TemplateSetCases());
}

// What the edits leave is what the library saves and reads back.
TEST_F(DependentPriceCommands, EditsReachTheSavedLibrary)
{
    Load("[General]\n[clT1_Margin_Template]\nClients=C1\n");
    auto add = TemplateSet("T1", Lot("TS", "SI"));
    ASSERT_EQ(Run("AddGroupWithDependentPricesToMarginTemplate", add), 0);
    auto list = TemplateList("T1", "TS", {Instrument("USD", 0.75, -1)});
    ASSERT_EQ(Run("SetInstrumentListToGroupWithDependentPricesMarginTemplate", list), 0);
    auto coeff = TemplateNumber("TS", "T1", 40);
    ASSERT_EQ(Run("SetThresMarginCoeffToSetWithDependentPricesMarginTemplate", coeff), 0);
    Lines();

    std::string text;
    ASSERT_EQ(MDL_SaveSettingsToMemory("F1", DLHandlers::Out(text, std::string("F1"))), 0);
    for (const char* held : {"[clT1_SetOfInstruments_TS_Template]", "BaseIndicator=SI",
                             "USD=RelativeRiskRate<0.75>,DependencyTrend<-1>", "ThresMarginCoeff=40"})
        EXPECT_NE(text.find(held), std::string::npos) << held << " in\n" << text;
    ASSERT_EQ(MDL_LoadSettingsForFirmFromText("F1", text), 0);
    auto read = TemplateRead("T1", "TS", {});
    ASSERT_EQ(Run("GetInstrumentListFromGroupWithDependentMarginTemplate", read), 0);
    EXPECT_EQ(Dump(read), Dump(TemplateRead("T1", "TS", {Instrument("USD", 0.75, -1)})));
}

// A setter answers 11 for a firm other than the one held for writing and
// 1003 for a text with a line break; the getters compare no firm and serve
// a library the caller opened for reading, and only such a one.
TEST_F(DependentPriceCommands, FirmChecksAndDamagedTexts)
{
    Load("sets-global.ini");
    for (const auto& [command, request, code] : std::vector<std::tuple<const char*, std::vector<unsigned char>, int>>{
             {"AddGroupWithDependentPricesToGlobal", GlobalSet(Lot("S3", "ALRS"), "F2"), 11},
             {"SetThresMarginCoeffToGlobal", Number(20, "F2"), 11},
             {"AddGroupWithDependentPricesToGlobal", GlobalSet(Lot("S3\nX", "ALRS")), 1003},
             {"SetInstrumentToGroupWithDependentPricesGlobal", GlobalInstrument("S1", Instrument("SB\rR", 0.5, 1)),
              1003},
             {"SetInstrumentListToGroupWithDependentPricesGlobal", GlobalList("S1", {Instrument("A\nB", 0.5, 1)}),
              1003},
         })
    {
        auto payload = request;
        EXPECT_EQ(Run(command, payload), code) << command;
        EXPECT_EQ(payload, request) << command;
        EXPECT_EQ(Lines(), "") << command;
    }
    auto sets = GlobalSets({});
    EXPECT_EQ(Run("GetGroupsWithDependentPricesListFromGlobal", sets, kReader), 1002) << "not opened by the reader";
    EXPECT_EQ(sets, GlobalSets({}));
    ASSERT_EQ(Open("F1", 1, kReader), 0);
    EXPECT_EQ(Run("GetGroupsWithDependentPricesListFromGlobal", sets, kReader), 0);
    EXPECT_EQ(Dump(sets), Dump(GlobalSets({Lot("S1", "IMOEX"), Lot("S2", "RTSI")}))) << "nothing was added";
    auto coeff = Number(0);
    EXPECT_EQ(Run("GetThresMarginCoeffFromGlobal", coeff, kReader), 0);
    EXPECT_EQ(coeff, Number(50));
}

std::set<std::string> DependentPriceRowCases()
{
    std::set<std::string> names;
    for (const auto* family : {&MarginNumberCases(), &GlobalSetCases(), &TemplateSetCases()})
        for (const RowCase& c : *family)
            names.insert(c.command);
    return names;
}
