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
using namespace command_tests;

constexpr Seat kSeat{"tessary-sets", 7266, 71, 72};

using DependentPriceCommands = SeatedOn<kSeat>;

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

// ---- the sets of the global settings and their instruments

// ---- the sets of margin templates and their instruments

// The rows of dependent_price_row_cases.def, by the family whose test runs them.
void DependentPriceRows(command_tests::RowTables& rows)
{
    // The row macros of CommandFirms.h write into rows.
#include "dependent_price_row_cases.def"
}

} // namespace

// The commands that the cases of this file run.
std::set<std::string> DependentPriceRowCases();

// The tests of the families' rows, each under its own name.
const command_tests::FamilyTest kFamilyTests[] = {
    {"MarginNumbersOfTheGlobalSettingsAndTheSets", "MarginNumber"},
    {"SetsOfTheGlobalSettings", "GlobalSet"},
    {"SetsOfMarginTemplates", "TemplateSet"},
};
COMMAND_ROW_TESTS(DependentPriceCommands, command_tests::RowsOf<DependentPriceRows>, kFamilyTests);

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
    EXPECT_EQ(Run("GetGroupsWithDependentPricesListFromGlobal", sets, kSeat.reader), 1002)
        << "not opened by the reader";
    EXPECT_EQ(sets, GlobalSets({}));
    ASSERT_EQ(Open("F1", 1, kSeat.reader), 0);
    EXPECT_EQ(Run("GetGroupsWithDependentPricesListFromGlobal", sets, kSeat.reader), 0);
    EXPECT_EQ(Dump(sets), Dump(GlobalSets({Lot("S1", "IMOEX"), Lot("S2", "RTSI")}))) << "nothing was added";
    auto coeff = Number(0);
    EXPECT_EQ(Run("GetThresMarginCoeffFromGlobal", coeff, kSeat.reader), 0);
    EXPECT_EQ(coeff, Number(50));
}

std::set<std::string> DependentPriceRowCases()
{
    return command_tests::CommandsOf(command_tests::TablesOf<DependentPriceRows>());
}
