// The risk, restriction and commission rows through the dispatcher on the
// real function layer: one table a family, each case a command on a library
// (a text of its own, a fixture of the hub's case table, or the library as
// the case before left it), with the change-log line of a changing command
// or the whole reply of a getter, and the refusals that log nothing.
#include "risk_rows.h"

namespace
{
// The rows of risk_row_cases.def, by the family whose test runs them, part
// by part in the file's order.
void RiskRows(command_tests::RowTables& rows)
{
    RiskRowsPart<1>(rows);
    RiskRowsPart<2>(rows);
    RiskRowsPart<3>(rows);
    RiskRowsPart<4>(rows);
}

} // namespace

// The commands that the cases of this file run.
std::set<std::string> RiskRowCases();

// The notations these rows add to the renderer: the first item of a list
// apart from the rest, and a nested record in its own audit text, which a
// template may name only over a record that has one.
TEST(RiskLines, FirstAndRestSplitAList)
{
    TDL_SetSettingsToTranoutTagGlobal tags;
    const char text[] = "{first(lsSettings)<{nonTradeInstrument}>}{rest(lsSettings)[{nonTradeInstrument}]}";
    EXPECT_EQ(DLHandlers::RenderLine(text, tags, "X"), "");
    tags.lsSettings = {{"A", "", ""}};
    EXPECT_EQ(DLHandlers::RenderLine(text, tags, "X"), "<A>");
    tags.lsSettings = {{"A", "", ""}, {"B", "", ""}, {"C", "", ""}};
    EXPECT_EQ(DLHandlers::RenderLine(text, tags, "X"), "<A>[B][C]");
}

TEST(RiskLines, AnAuditTextOverAnotherValueIsATemplateFault)
{
    TDL_SetSettingsToTranoutTagGlobal tags;
    TDL_SetSettingsToPortfolioSpreadOrder pair;
    EXPECT_THROW(DLHandlers::RenderLine("{audit(firmCode)}", tags, "X"), std::logic_error);
    EXPECT_THROW(DLHandlers::RenderLine("{audit(lsSettings)}", tags, "X"), std::logic_error);
    EXPECT_THROW(DLHandlers::RenderLine("{audit(lsSpreadOrderSettings)}", pair, "X"), std::logic_error);
    TDL_AddRestrictToGlobalRestrictOptionOrders option;
    option.restr.base_asset = "SI";
    option.restr.restrBody = {5, 3, 2025, 10, 30, 1.5};
    EXPECT_EQ(DLHandlers::RenderLine("{audit(restr)}", option, "X"), "SI=5.3.2025,1.500000,10,30");
}

// The tests of the families' rows, each under its own name.
const command_tests::FamilyTest kFamilyTests[] = {
    {"PortfolioRiskSettings", "PortfolioRiskSettings"},
    {"SpreadVolumeAndOptionOrders", "SpreadVolumeAndOptionOrder"},
    {"SecurityDiscountsRestrictionListsAndTags", "SecurityDiscountAndTag"},
    {"PositionLimitsAndSettleDates", "PositionAndSettleDate"},
    {"PartnerAndSettleCodeLists", "PartnerList"},
    {"ProhibitedCounterpartiesAndRepoTerms", "CounterpartyAndTerm"},
    {"MinimumOrdersOfGlobalAndRestrictionTemplates", "MinOrder"},
    {"VolumeCommissionsAndCurrencies", "VolumeCommission"},
    {"PerClassMinimumOrders", "ClassMinOrder"},
    {"CommissionTypesClassesAndScaleRestrictions", "CommissionType"},
    {"SecurityWeightsAndCoefficients", "SecurityWeight"},
    {"PositionAndRepoDiscountRestrictionLists", "SecurityRestrictionList"},
    {"SettlementCurrencyMaximumValues", "SettlementMaxValue"},
    {"ComplexInstrumentsApprovedClientsAndGroups", "ComplexInstrument"},
    {"TariffPlansAndRepoProhibitedByFirstPartSideAndTerm", "TariffPlanAndRepoTerm"},
};
COMMAND_ROW_TESTS(RiskCommands, command_tests::RowsOf<RiskRows>, kFamilyTests);

// The group getter compares the firm; the other two read any opened library.
TEST_F(RiskCommands, InstrumentGroupGetterComparesTheFirm)
{
    Load("clients-complex.ini");
    ASSERT_EQ(Open("F1", 1, kSeat.reader), 0);
    auto groups = GroupsReq<TDL_GetGroupsOfInstrumentsAndClassesFromGlobal>({});
    EXPECT_EQ(Run("GetGroupsOfInstrumentsAndClassesFromGlobal", groups, kSeat.reader), 11);
    auto complex = ComplexReq("", false, {});
    EXPECT_EQ(Run("GetComplexInstrumentsFromGlobal", complex, kSeat.reader), 0);
}

// Before any class-list request of the port the library gets an empty list
// of known classes; the tariff-plan getter compares the firm.
TEST_F(RiskCommands, TariffPlanGetterWithoutClassListAndOfAnotherFirm)
{
    Load("commissions-rates.ini");
    EXPECT_TRUE(ExecDealerAPI().ClassList(kSeat.port).empty());
    auto plan = Plan<TDL_GetTPSettings>("TP1", {});
    ASSERT_EQ(Run("GetTPSettings", plan), 0);
    TDL_GetTPSettings read;
    ASSERT_TRUE(DLRecords::ReadPayload(read, plan));
    ASSERT_EQ(read.lsClassGroups.size(), 1u);
    EXPECT_EQ(read.lsClassGroups[0].lsClassCodes, (std::vector<std::string>{"TQBR", "TQTF"}));
    ASSERT_EQ(Open("F1", 1, kSeat.reader), 0);
    auto other = Plan<TDL_GetTPSettings>("TP1", {});
    EXPECT_EQ(Run("GetTPSettings", other, kSeat.reader), 11);
    EXPECT_EQ(other, Plan<TDL_GetTPSettings>("TP1", {}));
}

// Of these getters only the global scale restrictions compare the firm.
TEST_F(RiskCommands, GlobalScaleRestrictionsCompareTheFirm)
{
    Load("commissions-scales.ini");
    ASSERT_EQ(Open("F1", 1, kSeat.reader), 0);
    auto global = Named<TDL_GetCommissionScaleRestrictionsFromGlobal>("", Scale(-1, -1, -1));
    EXPECT_EQ(Run("GetCommissionScaleRestrictionsFromGlobal", global, kSeat.reader), 11);
    auto client = Named<TDL_GetCommissionScaleRestrictionsFromSection>("C1", Scale(-1, -1, -1));
    EXPECT_EQ(Run("GetCommissionScaleRestrictionsFromClientSettings", client, kSeat.reader), 0);
}

// The minimum-order getters read only the library held for writing: a user
// who opened it for reading gets 11 and the request back.
TEST_F(RiskCommands, MinimumOrderGettersCompareTheFirm)
{
    Load(kTemplateLibrary);
    ASSERT_EQ(Open("F1", 1, kSeat.reader), 0);
    for (const char* name : {"GetMinOrderQtyFromGlobal", "GetMinOrderValueFromGlobal"})
    {
        auto payload = MinRead<TDL_GetMinOrderQtyFromGlobal>("", {}, Qtys{});
        EXPECT_EQ(Run(name, payload, kSeat.reader), 11) << name;
        EXPECT_EQ(payload, MinRead<TDL_GetMinOrderQtyFromGlobal>("", {}, Qtys{})) << name;
    }
    auto payload = MinRead<TDL_GetMinOrderQtyFromGlobal>("", {}, Qtys{});
    EXPECT_EQ(Run("GetMinOrderQtyFromGlobal", payload), 0);
}

// The settle-date getters compare the firm, the position-limit getters do
// not: a user who opened the library only for reading gets 11 and 0.
TEST_F(RiskCommands, SettleDateGettersCompareTheFirm)
{
    Load("restrictions-settle.ini");
    ASSERT_EQ(Open("F1", 1, kSeat.reader), 0);
    auto dates = SettleDatesRead({});
    EXPECT_EQ(Run("GetMaxSettleDateByAssetTypeFromGlobal", dates, kSeat.reader), 11);
    EXPECT_EQ(dates, SettleDatesRead({}));
    auto limits = LimitsRead({}, {});
    EXPECT_EQ(Run("GetMaxPositionLimitFromGlobal", limits, kSeat.reader), 0);
    EXPECT_EQ(Run("GetMaxSettleDateByAssetTypeFromGlobal", dates), 0);
}

// The global line shows the whole settings text, lists included; a spread
// code the list cannot hold whole is refused before the call.
TEST_F(RiskCommands, PortfolioRiskSettingsWithLists)
{
    Load("[General]\n");
    auto settings = Kgo(0.5);
    settings.isVolatilityType = true;
    settings.volatilityType = 2;
    settings.interSpread = {{"RTS", {"T1", "T2", 0.25, 0.75}}};
    settings.intraSpread = {{"A", "B", 1, 2}, {"C", "D", 3, 4}};
    settings.volatilitySlope = {{1, 0.1, 0.2}};
    auto payload = P(TDL_SetCommonSettingsToPortfolioRiskConfigGlobal{.firmCode = "F1", .settings = settings});
    ASSERT_EQ(Run("SetCommonSettingsToPortfolioRiskConfigGlobal", payload), 0);
    EXPECT_EQ(Lines(), "SetCommonSettingsToPortfolioRiskConfigGlobal,\"main\",,1,(0,0.000000,0,0.000000,0,0.000000,0,0."
                       "000000,1,0.500000,0,0.000000,0,0,0,0.000000,0,0,0,0.000000,0,0,0,0.000000,0,0.000000,0,0."
                       "000000,0,0.000000,[RTS,T1,T2,0.250000,0.750000],[A,B,1.000000,2.000000;C,D,3.000000,4."
                       "000000],0,0,0,0.000000,0,0.000000,[1,0.100000,0.200000],1,2),\r\n");

    auto reply = P(TDL_GetCommonSettingsFromPortfolioRiskConfigGlobal{.firmCode = "F1"});
    ASSERT_EQ(Run("GetCommonSettingsFromPortfolioRiskConfigGlobal", reply), 0);
    TDL_GetCommonSettingsFromPortfolioRiskConfigGlobal read;
    ASSERT_TRUE(DLRecords::ReadPayload(read, reply));
    EXPECT_EQ(read.settings.intraSpread.size(), 2u);
    EXPECT_EQ(read.settings.volatilityType, 2);

    settings.interSpread = {{"RTS1234567890", {"T1", "T2", 0.25, 0.75}}};
    payload = P(TDL_SetCommonSettingsToPortfolioRiskConfigGlobal{.firmCode = "F1", .settings = settings});
    EXPECT_EQ(Run("SetCommonSettingsToPortfolioRiskConfigGlobal", payload), 1013);
    EXPECT_EQ(Lines(), "");
}

// A setter of another firm than the one held for writing changes nothing;
// a getter, which compares no firm, reads a library opened for reading.
TEST_F(RiskCommands, PortfolioRiskFirmChecks)
{
    Load(kRiskLibrary);
    auto payload = P(TDL_SetCommonSettingsToPortfolioRiskConfigGlobal{.firmCode = "F2", .settings = Kgo(3)});
    EXPECT_EQ(Run("SetCommonSettingsToPortfolioRiskConfigGlobal", payload), 11);
    ASSERT_EQ(Open("F1", 1, kSeat.reader), 0);
    auto reply = P(TDL_GetCommonSettingsFromPortfolioRiskConfigGlobal{.firmCode = "F1"});
    EXPECT_EQ(Run("GetCommonSettingsFromPortfolioRiskConfigGlobal", reply, kSeat.reader), 0);
    EXPECT_EQ(reply, P(TDL_GetCommonSettingsFromPortfolioRiskConfigGlobal{.firmCode = "F1", .settings = Kgo(1.5)}));
    EXPECT_EQ(Lines(), "");
}

std::set<std::string> RiskRowCases()
{
    return command_tests::CommandsOf(command_tests::TablesOf<RiskRows>());
}
