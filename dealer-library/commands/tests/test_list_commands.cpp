// The list commands through the dispatcher on the real function layer: one
// table a family, run step by step on one library, so that a setter's line
// and the getter that reads its list back check each other; then the
// families' own refusals.
#include "list_families.h"

using namespace list_families;

std::set<std::string> ListRowCases()
{
    return command_tests::CommandsOf(
        {&CodeListFamily(), &TemplateClientListFamily(), &KeyedListFamily(), &SecurityViewFamily(),
         &TradeAccountFamily(), &LimitKindFamily(), &PartnerFamily(), &RestrictionFamily(), &RemovalFamily(),
         &CommissionClassFamily(), &CurrencyRiskFamily(), &BaseAssetFamily(), &StoredCodeListFamily(),
         &PriceLimitFamily(), &PortfolioRiskFamily(), &SettlementCurrencyFamily()});
}

TEST_F(ListCommands, CodeLists)
{
    RunFamily(CodeListFamily());
}

TEST_F(ListCommands, TemplateClientLists)
{
    RunFamily(TemplateClientListFamily());
}

TEST_F(ListCommands, KeyedLists)
{
    RunFamily(KeyedListFamily());
}

TEST_F(ListCommands, SecurityViews)
{
    RunFamily(SecurityViewFamily());
}

TEST_F(ListCommands, TradeAccounts)
{
    RunFamily(TradeAccountFamily());
}

TEST_F(ListCommands, LimitKindsPairsCurrenciesAndRestSecurities)
{
    RunFamily(LimitKindFamily());
}

TEST_F(ListCommands, PartnersAndSettleCodes)
{
    RunFamily(PartnerFamily());
}

TEST_F(ListCommands, SecurityRestrictionsAndRepoProhibitions)
{
    RunFamily(RestrictionFamily());
}

TEST_F(ListCommands, RemovalsAndRestOrderVolume)
{
    RunFamily(RemovalFamily());
}

TEST_F(ListCommands, CommissionClassesCurrencyRiskAndDiscounts)
{
    RunFamily(CommissionClassFamily());
}

TEST_F(ListCommands, InstrumentsWithoutCurrencyRisk)
{
    RunFamily(CurrencyRiskFamily());
}

TEST_F(ListCommands, BaseAssets)
{
    RunFamily(BaseAssetFamily());
}

TEST_F(ListCommands, StoredCodeLists)
{
    RunFamily(StoredCodeListFamily());
}

TEST_F(ListCommands, PriceLimits)
{
    RunFamily(PriceLimitFamily());
}

TEST_F(ListCommands, PortfolioRiskConfiguration)
{
    RunFamily(PortfolioRiskFamily());
}

TEST_F(ListCommands, SettlementCurrencyAndCounterpartySettings)
{
    RunFamily(SettlementCurrencyFamily());
}

// A side sent without its character stays in its line as a zero byte, and
// neither that line nor the next one is cut where the lines are joined.
TEST_F(ListCommands, AMissingSideStaysWholeInTheJoinedLines)
{
    Load(kBase);
    auto restriction =
        P(TDL_SetItemToGlobalSecurityRestricted{.firmCode = "F1", .secCode = "SBER", .lsClassCodes = {"TQBR"}});
    ASSERT_EQ(Run("SetItemToGlobalSecurityRestricted", restriction), 0);
    auto repo = P(TDL_SetItemToGlobalProhibitRepoByFirstPartSideAndTerm{
        .firmCode = "F1", .secCode = "GAZP", .repoTerm = 3, .lsClassCodes = {"EQBR"}});
    ASSERT_EQ(Run("SetItemToGlobalProhibitRepoByFirstPartSideAndTerm", repo), 0);
    auto partners = List({"P1"});
    ASSERT_EQ(Run("SetAllowedPartnersToGlobal", partners), 0);
    const std::string expected = std::string("SetItemToGlobalSecurityRestricted,\"main\",(\"SBER\",\"") + '\0' +
                                 "\"),1,(\"TQBR\"),\r\n"
                                 "SetItemToGlobalProhibitRepoByFirstPartSideAndTerm,\"main\",(\"GAZP\",\"" +
                                 '\0' + "\",\"3\"),1,(\"EQBR\"),\r\n" + "SetAllowedPartnersToGlobal,main,,1[P1]\r\n";
    EXPECT_EQ(Lines(), expected);
}

// The whole-view and one-entry lines of a named margin template.
TEST_F(ListCommands, OneEntryLineOfAMarginTemplate)
{
    Load("[General]\n[clTPL1_Margin_Template]\nClients=C1\n");
    auto entry = P(TDL_SetInstrListForClassToMarginTemplateLimitAllowedSecurityByClasses{
        .firmCode = "F1", .templateCode = "TPL1", .classCode = "CLS1", .lsInstruments = {"SEC1", "SEC2"}});
    ASSERT_EQ(Run("SetInstrListForClassToMarginTemplateLimitAllowedSecurityByClasses", entry), 0);
    EXPECT_EQ(Lines(),
              "SetInstrListForClassToMarginTemplateLimitAllowedSecurityByClasses, main, TPL1, 1, CLS1=SEC1, SEC2\r\n");
    auto view = P(TDL_SetAssetSecuritiesByClassesToGlobal{
        .firmCode = "F1", .lsSettings = {CodeWith("CLS1", {"SEC1", "SEC2"}), CodeWith("CLS2", {})}});
    ASSERT_EQ(Run("SetAssetSecuritiesByClassesToGlobal", view), 0);
    EXPECT_EQ(Lines(), "SetAssetSecuritiesByClassesToGlobal, main, , 2, CLS1=SEC1, SEC2, CLS2=\r\n");
}
