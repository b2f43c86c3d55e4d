#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "MDPlusPortfolio.h"
#include "MDPlusTestStorage.h"

using namespace DL;
using namespace DL::MDPLUS;

namespace
{
const std::string LIBRARY = "[General]\n"
                            "BaseCurrency=SUR\n"
                            "UseSetsForNonTemplateClients=1\n"
                            "[SetOfInstruments_EQ]\n"
                            "BaseIndicator=IMOEX\n"
                            "SBER=RelativeRiskRate<0.5>, DependencyTrend<1>\n"
                            "GAZP=RelativeRiskRate<0.4>, DependencyTrend<-1>\n"
                            "[cla_Margin_Template]\n"
                            "IncludeClientsWithLeverage=2\n"
                            "[cla_SetOfInstruments_Own_Template]\n"
                            "BaseIndicator=RTSI\n"
                            "LKOH=RelativeRiskRate<1>, DependencyTrend<1>\n";

TDiscountsEx Discs(double dLong, double dShort, bool bC = false, bool bS = false)
{
    return TDiscountsEx(dLong, dShort, 1, 1e50, "SUR", bC, bS);
}

TAsset Security(const IMDPlusStorage& storage, double qty, double price, const TDiscountsEx& discounts)
{
    TAsset a;
    a.type = atDepo;
    a.qty = qty;
    a.price = price;
    a.discounts = discounts;
    a.isMarginal = true;
    a.SetClassCode("TQBR");
    a.SetCurrCode(&storage, "SUR");
    return a;
}

TAsset Money(const IMDPlusStorage& storage, const std::string& currency, double qty, double price,
             const TDiscountsEx& discounts)
{
    TAsset a;
    a.type = atMoney;
    a.qty = qty;
    a.price = price;
    a.discounts = discounts;
    a.isMarginal = true;
    a.SetCurrCode(&storage, currency);
    return a;
}

TAssetGroup Group(const std::string& keyPart, const std::string& currency, const TDiscountsEx& discounts,
                  int32_t netting = 1)
{
    TAssetGroup g(keyPart, currency, discounts);
    g.keyPart = keyPart;
    g.nettingType = netting;
    return g;
}

// A client with securities in a shared base-currency group, roubles, and
// dollars in a group of their own currency.
void Fill(TPortfolio& p, const IMDPlusStorage& s, bool withGazp)
{
    TAsset sber = Security(s, 100, 250, Discs(0.2, 0.3));
    sber.lockedBuyVal = 5000;
    sber.lockedBuyQty = 20;
    p.AddAsset("SBER", sber, Group("EQ", "SUR", Discs(0.25, 0.35)), true, false);
    if (withGazp)
    {
        TAsset gazp = Security(s, -40, 150, Discs(0.2, 0.3));
        gazp.trend = trendOpposite;
        p.AddAsset("GAZP", gazp, Group("EQ", "SUR", Discs(0.25, 0.35)), true, false);
    }
    p.AddAsset("SUR", Money(s, "SUR", -10000, 1, Discs(0.1, 0.1)), Group("SUR", "SUR", Discs(0.1, 0.1)), true, false);
    TAsset usd = Money(s, "USD", 300, 90, Discs(0.15, 0.2));
    p.AddAsset("USD", usd, Group("USD", "USD", Discs(0.15, 0.2)), true, false);
}

std::string MarginLog(TPortfolio& p, TInitMargNettoParamsEx* netto = nullptr)
{
    TMargParams params;
    p.CalcMargParams(params, 0, netto);
    return params.ToLog();
}
} // namespace

TEST(MDPlusPortfolio, EmptyPortfolio)
{
    MDPlusTestStorage storage(LIBRARY);
    TPortfolio p(storage, "C1", 1, std::nullopt, "EQTV", 0, false);
    EXPECT_EQ(p.GetBaseCurrCode(), "SUR");
    EXPECT_EQ(p.GetPortfolioCurrCode(), "SUR");
    EXPECT_EQ(p.GetTag(), "EQTV");
    EXPECT_EQ(p.CalcInitialMarg(nullptr), std::make_pair(0.0, 0.0));
    bool critical = false;
    p.AddDecreaseRisk(7);
    EXPECT_EQ(p.CalcCorrMarg(2, critical, false), 0);
    EXPECT_EQ(p.GetDecreaseRiskTotal(), 7);
    EXPECT_EQ(p.CalcNPR1(), p.CalcPortfolioCost());
    EXPECT_EQ(p.CalcPortfolioCost(), 0);
    EXPECT_EQ(p.GetAssetsCount(), 0u);
    EXPECT_EQ(p.GetCriticalNMAssets(), "");
    EXPECT_EQ(MarginLog(p), "minMarg:0; minMargNetto:0; initMarg:0; initMargNetto:0; corrMarg:0; portfolio:0; "
                            "NPR1_corr:0; NPR2:0; NPR1_corrNetto:0; NPR2Netto:0; NM_Short:F");
}

TEST(MDPlusPortfolio, OneMarginalSecurityWorkedByHand)
{
    MDPlusTestStorage storage(LIBRARY);
    TPortfolio p(storage, "CL1", 1, std::nullopt, "EQTV", 0, false);
    TAsset sber = Security(storage, 100, 250, Discs(0.2, 0.3));
    sber.lockedBuyVal = 5000;
    sber.lockedBuyQty = 20;
    sber.lockedSellVal = 2500;
    sber.lockedSellQty = 10;
    TAssetGroup group = Group("SBER", "SUR", Discs(0.2, 0.3));
    p.AddAsset("SBER", sber, std::move(group), true, false);
    ASSERT_EQ(p.GetBaseCurrAssets().size(), 1u);
    EXPECT_EQ(p.GetBaseCurrAssets().begin()->first, "!SBER!");

    // Cost 100 * 250; initial 25000 * 0.2 both gross and netto (the full
    // netting's long side); minimum half of it; corrected: the buy side
    // (5000 bought + 25000) * 0.2, the sell side (25000 - 2500) * 0.3
    // counts only as a loss.
    TInitMargNettoParamsEx netto;
    TMargParams params;
    p.CalcMargParams(params, 2, &netto);
    EXPECT_EQ(params.ToLog(), "minMarg:2500; minMargNetto:2500; initMarg:5000; initMargNetto:5000; corrMarg:6000; "
                              "portfolio:25000; NPR1_corr:20000; NPR2:22500; NPR1_corrNetto:20000; "
                              "NPR2Netto:22500; NM_Short:F");
    EXPECT_EQ(netto.other, 5000);
    ASSERT_EQ(p.GetAllGroupRisks().size(), 1u);
    EXPECT_EQ(
        p.GroupRisksToLog(*p.GetAllGroupRisks().begin()),
        "[CL1] CalcMarg: Set:!SBER!; BI:SBER; BICurr:SUR; DLong:0.2; DShort:0.3; RCur:SUR; bC:F; bS:F "
        "(SBER:TQBR:; type:depo; marg:T; curr:SUR; qty:100; pr:250; val:25000; DLong:0.2; DShort:0.3; "
        "RCur:SUR; bC:F; bS:F; DLongV:6000; DShortV:0; RelRisk:0; l_MForNMVal:0; l_b:20; l_bv:5000; l_s:10; l_sv:2500; "
        "posValRed:0; l_OutVal:0) GRisk:6000");

    // Level 0 keeps no group risks; level 1 keeps the operation group's.
    bool critical = false;
    p.CalcCorrMarg(0, critical, false);
    EXPECT_TRUE(p.GetAllGroupRisks().empty());
    p.CalcCorrMarg(1, critical, false);
    EXPECT_TRUE(p.GetAllGroupRisks().empty());
    ASSERT_TRUE(p.FormOperationGroup("SBER", "SBER", "SBER", ""));
    p.CalcCorrMarg(1, critical, false);
    EXPECT_EQ(p.GetAllGroupRisks().size(), 1u);
    EXPECT_EQ(p.CalcCorrMarg(0, critical, true), 6000);
    p.ClearOperationGroup();
    EXPECT_EQ(p.CalcCorrMarg(0, critical, true), 0);
    p.SetPortfolioType(1);
    p.CalcCorrMarg(0, critical, false);
    EXPECT_EQ(p.GetAllGroupRisks().size(), 1u);
}

TEST(MDPlusPortfolio, RepeatedCalculationsReportTheSame)
{
    MDPlusTestStorage storage(LIBRARY);
    storage.currRiskNetting = true;
    TPortfolio p(storage, "C1", 1, std::nullopt, "EQTV", 0, false);
    Fill(p, storage, true);
    TInitMargNettoParamsEx first;
    const std::string log = MarginLog(p, &first);
    TInitMargNettoParamsEx second;
    EXPECT_EQ(MarginLog(p, &second), log);
    EXPECT_EQ(first.GetSumOfAllGroups(), second.GetSumOfAllGroups());

    // With a netto record the netto margin is the sum of its five rounded
    // amounts.
    TMargParams params;
    TInitMargNettoParamsEx netto;
    p.CalcMargParams(params, 0, &netto);
    EXPECT_EQ(params.initMargNetto, netto.GetSumOfAllGroups());
    EXPECT_EQ(params.initMargNetto, std::round(params.initMargNetto));
    EXPECT_GT(params.initMarg, 0);
    EXPECT_GT(params.corrMarg, 0);
    EXPECT_GT(netto.other, 0);
}

TEST(MDPlusPortfolio, FullNettingGroupHasEqualGrossAndNetto)
{
    MDPlusTestStorage storage(LIBRARY);
    for (int32_t netting : {0, 1, 2})
    {
        TPortfolio p(storage, "C1", 1, std::nullopt, "EQTV", 0, false);
        TAsset sber = Security(storage, 100, 250, Discs(0.2, 0.3));
        TAsset gazp = Security(storage, -40, 150, Discs(0.2, 0.3));
        p.AddAsset("SBER", sber, Group("EQ", "SUR", Discs(0.25, 0.35), netting), true, false);
        p.AddAsset("GAZP", gazp, Group("EQ", "SUR", Discs(0.25, 0.35), netting), true, false);
        const auto [gross, netto] = p.CalcInitialMarg(nullptr);
        // 25000 long and 6000 short: by direction the larger of 25000 * 0.25
        // and 6000 * 0.35; fully netted (25000 - 6000) * 0.25.
        EXPECT_NEAR(netto, 4750, 1e-9) << netting;
        EXPECT_NEAR(gross, netting == 2 ? 4750 : 6250, 1e-9) << netting;
    }
}

TEST(MDPlusPortfolio, UnmarginableRisk)
{
    MDPlusTestStorage storage(LIBRARY);
    TPortfolio p(storage, "C1", 1, std::nullopt, "EQTV", 0, false);
    Fill(p, storage, false);
    // A short position of a security that is not marginal and no money
    // covers.
    TAsset uncovered = Security(storage, -5, 10, NM_Discs);
    uncovered.isMarginal = false;
    p.AddAsset("XXXX", uncovered, Group("XXXX", "SUR", NM_Discs), true, false);
    EXPECT_EQ(p.CalcInitialMarg(nullptr), std::make_pair(1e50, 1e50));
    EXPECT_EQ(p.CalcMinMarg(), 1e50 * 0.5);
    const double decrease = p.GetDecreaseRiskTotal();
    EXPECT_EQ(p.CalcCorrMargEx(0, false), 1e50);
    EXPECT_EQ(p.GetDecreaseRiskTotal(), decrease);
    TMargParams params;
    p.CalcMargParams(params, 0, nullptr);
    // Cost: 25000 - 10000 roubles - 50 of the uncovered short + 300 * 90.
    EXPECT_TRUE(params.ToLog().ends_with("corrMarg:1E+50; portfolio:41950; NPR1_corr:-1E+50; NPR2:-5E+49; "
                                         "NPR1_corrNetto:-1E+50; NPR2Netto:-5E+49; NM_Short:T"))
        << params.ToLog();
    // The same in a group of another currency.
    TPortfolio q(storage, "C1", 1, std::nullopt, "EQTV", 0, false);
    TAsset foreign = uncovered;
    foreign.SetCurrCode(&storage, "USD");
    q.AddAsset("XXXX", foreign, Group("XXXX", "USD", NM_Discs), true, false);
    EXPECT_EQ(q.CalcInitialMarg(nullptr), std::make_pair(1e50, 1e50));
    EXPECT_EQ(q.CalcCorrMargEx(2, false), 1e50);
    EXPECT_EQ(q.GetAllGroupRisks().size(), 1u);
}

TEST(MDPlusPortfolio, RemovedAssetNoLongerCounts)
{
    MDPlusTestStorage storage(LIBRARY);
    TPortfolio with(storage, "C1", 1, std::nullopt, "EQTV", 0, false);
    Fill(with, storage, true);
    TPortfolio without(storage, "C1", 1, std::nullopt, "EQTV", 0, false);
    Fill(without, storage, false);
    ASSERT_NE(MarginLog(with), MarginLog(without));

    ASSERT_TRUE(with.FormOperationGroup("GAZP", "SUR", "USD", ""));
    with.RemoveAsset("GAZP");
    EXPECT_EQ(with.GetAssetPointer("GAZP"), nullptr);
    EXPECT_EQ(with.GetAssetsCount(), 3u);
    EXPECT_EQ(MarginLog(with), MarginLog(without));
    bool critical = false;
    EXPECT_EQ(with.CalcCorrMarg(0, critical, true), without.CalcCorrMarg(0, critical, false));

    // A marginal asset leaves its shared group in place, empty.
    with.RemoveAsset("USD");
    without.RemoveAsset("USD");
    EXPECT_TRUE(with.GetCurrAssets().begin()->second.begin()->second.GetAssets().empty());
    EXPECT_EQ(MarginLog(with), MarginLog(without));

    // A group of its own goes with its asset, and so does its place in the
    // operation group.
    TAsset own = Security(storage, 10, 100, NM_Discs);
    own.isMarginal = false;
    with.AddAsset("NMX", own, Group("NMX", "SUR", NM_Discs), true, false);
    ASSERT_TRUE(with.FormOperationGroup("NMX", "SBER", "SUR", ""));
    const size_t groups = with.GetBaseCurrAssets().size();
    with.RemoveAsset("NMX");
    EXPECT_EQ(with.GetBaseCurrAssets().size(), groups - 1);
    EXPECT_EQ(with.CalcCorrMarg(0, critical, true), without.CalcCorrMarg(0, critical, false));
    with.RemoveAsset("missing");
    EXPECT_EQ(with.GetAssetsCount(), 2u);
}

TEST(MDPlusPortfolio, AdditionalBoardsComeOffAsTheyWentOn)
{
    MDPlusTestStorage storage(LIBRARY);
    TPortfolio p(storage, "C1", 1, std::nullopt, "EQTV", 0, false);
    Fill(p, storage, true);
    std::set<int32_t> tags{2, 3, 4, 5};
    std::set<int32_t> accounts{5};
    // No additional boards: nothing applies.
    p.ApplyAddBoards(tags, accounts);
    EXPECT_TRUE(tags.empty() && accounts.empty());

    struct Board
    {
        const char* key;
        EAssetType type;
        int32_t tagType, trdAccType;
        double qty, debit;
    };
    const Board boards[] = {
        {"SUR", atMoney, 3, 1, 50, 5},   {"SUR", atMoney, 4, 1, -20, 0}, {"SUR", atMoney, 5, 1, -7, 0},
        {"SUR", atMoney, 2, 1, 1000, 0}, {"SUR", atMoney, 6, 1, -9, 0},  {"SBER", atDepo, 1, 5, -3, 0},
        {"USD", atDepo, 3, 1, 4, 0}, // another type than the portfolio's asset
    };
    for (const Board& b : boards)
    {
        TAsset a;
        a.type = b.type;
        a.tagType = b.tagType;
        a.trdAccType = b.trdAccType;
        a.qty = b.qty;
        a.lockedDebitQty = b.debit;
        a.price = 1;
        p.AddAdditionalAsset(b.key, a, "SUR", Discs(0.1, 0.1));
    }
    const TAsset before = *p.GetAssetPointer("SUR");
    const TAsset sberBefore = *p.GetAssetPointer("SBER");
    const std::string log = MarginLog(p);

    tags = {2, 3, 4, 5};
    accounts = {5};
    p.ApplyAddBoards(tags, accounts);
    EXPECT_EQ(tags, (std::set<int32_t>{3, 4, 5}));
    EXPECT_EQ(accounts, (std::set<int32_t>{5}));
    const TAsset& money = *p.GetAssetPointer("SUR");
    EXPECT_EQ(money.qty.asDouble(), -10000 + 50);
    EXPECT_EQ(money.lockedDebitQty.asDouble(), 5 + 20);
    EXPECT_EQ(money.excludedQty.asDouble(), 7);
    EXPECT_EQ(p.GetAssetPointer("SBER")->qty.asDouble(), 97);

    p.RevertAddBoards(tags, accounts);
    EXPECT_TRUE(money.qty == before.qty);
    EXPECT_TRUE(money.lockedDebitQty == before.lockedDebitQty);
    EXPECT_TRUE(money.excludedQty == before.excludedQty);
    EXPECT_TRUE(p.GetAssetPointer("SBER")->qty == sberBefore.qty);
    // The margin parameters lay the boards on and take them off again.
    EXPECT_EQ(MarginLog(p), log);
    EXPECT_TRUE(p.GetAssetPointer("SUR")->qty == before.qty);

    // Tag type 6 applies only when the operation's main asset is not a
    // marginal security.
    tags = {6};
    accounts.clear();
    p.ApplyAddBoards(tags, accounts);
    EXPECT_TRUE(tags.empty());
    TAsset nm = Security(storage, 1, 1, NM_Discs);
    p.AddAsset("NMS", nm, Group("NMS", "SUR", NM_Discs), true, false);
    p.SetOperationAssets("NMS", "", "", "");
    tags = {6};
    p.ApplyAddBoards(tags, accounts);
    EXPECT_EQ(tags, (std::set<int32_t>{6}));
    EXPECT_EQ(p.GetAssetPointer("SUR")->lockedDebitQty.asDouble(), 0);
    p.RevertAddBoards(tags, accounts);
}

TEST(MDPlusPortfolio, AdditionalBoardCorrection)
{
    MDPlusTestStorage storage(LIBRARY);
    TPortfolio p(storage, "C1", 1, std::nullopt, "EQTV", 0, false);
    struct Board
    {
        int32_t tagType;
        double qty, debit;
    };
    // Debts of 30 (tag 3: 40 debited, 10 held) and 5 (tag 4) are set
    // against the tag-6 balances in order until none is left.
    const Board boards[] = {{3, 10, 40}, {4, -5, 0}, {6, -20, 0}, {6, -30, 0}, {6, -40, 0}};
    for (const Board& b : boards)
    {
        TAsset a;
        a.type = atMoney;
        a.tagType = b.tagType;
        a.qty = b.qty;
        a.lockedDebitQty = b.debit;
        p.AddAdditionalAsset("SUR", a, "SUR", NM_Discs);
    }
    p.CorrectAddBoardAssets();
    std::vector<double> qty;
    for (const auto& [key, a] : p.GetAdditionalAssets())
    {
        qty.push_back(a.qty.asDouble());
    }
    EXPECT_EQ(qty, (std::vector<double>{10, -5, 0, -15, -40}));
}

TEST(MDPlusPortfolio, FilingIndexAndOperationGroup)
{
    MDPlusTestStorage storage(LIBRARY);
    storage.nonMarginAccounts.insert("EQTV/NM01");
    storage.marginalSigns = true;
    TPortfolio p(storage, "C1", 1, std::nullopt, "EQTV", 0, false);
    EXPECT_EQ(p.GetBaseIndicator("SBER"), "IMOEX");
    EXPECT_EQ(p.GetBaseIndicator("LKOH"), "LKOH");

    TAsset sber = Security(storage, 100, 250, Discs(0.2, 0.3, true));
    p.AddAsset("SBER", sber, Group("EQ", "SUR", Discs(0.25, 0.35)), true, false);
    // A non-margin trade account turns the security into a group of its own.
    TAsset nm = Security(storage, -10, 100, Discs(0.2, 0.3, true));
    nm.SetTradeAccount("NM01");
    p.AddAsset("NMSEC", nm, Group("EQ", "SUR", Discs(0.25, 0.35)), true, false);
    EXPECT_FALSE(p.GetAssetPointer("NMSEC")->isMarginal);
    EXPECT_EQ(p.GetAssetPointer("NMSEC")->discounts.DShort, 1e50);
    // ...whose short position, its bS clear, makes the status critical.
    EXPECT_TRUE(p.IsCriticalStatus());
    EXPECT_EQ(p.GetBaseCurrAssets().size(), 2u);

    // Separate assets go into groups of their own.
    TAssetGroup separate = Group("EQ", "SUR", Discs(0.25, 0.35));
    separate.separateAssets = true;
    p.AddAsset("GAZP", Security(storage, 1, 100, Discs(0.2, 0.3, true)), std::move(separate), true, false);
    EXPECT_FALSE(p.GetAssetPointer("GAZP")->isMarginal);
    const TAssetGroupPlace place = p.GetAssetGroupIterator("GAZP");
    EXPECT_EQ(place.where, 1);
    EXPECT_EQ((*place.group)->first, "GAZP");
    EXPECT_EQ(p.GetAssetGroupIterator("nothing").where, 0);

    TAsset usd = Money(storage, "USD", 10, 90, Discs(0.1, 0.1));
    p.AddAsset("USD", usd, Group("USD", "USD", Discs(0.1, 0.1)), true, false);
    EXPECT_EQ(p.GetAssetGroupIterator("USD").where, 2);
    EXPECT_EQ(p.GetAssetGroupIterator("USD").currency, "USD");
    EXPECT_EQ(p.GetAllAssets().size(), 4u);
    EXPECT_EQ(p.GetAllCurrAssets().at("USD").size(), 1u);
    EXPECT_EQ(p.GetAllCurrAssets().at("SUR").size(), 3u);

    // The index keeps the first asset of a key unless told to overwrite.
    TAsset second = Security(storage, 5, 250, Discs(0.2, 0.3, true));
    p.AddAsset("SBER", second, Group("EQ", "SUR", Discs(0.25, 0.35)), false, false);
    EXPECT_EQ(p.GetAssetPointer("SBER")->qty.asDouble(), 100);
    p.AddAsset("SBER", second, Group("EQ", "SUR", Discs(0.25, 0.35)), true, false);
    EXPECT_EQ(p.GetAssetPointer("SBER")->qty.asDouble(), 5);

    // Operation groups.
    EXPECT_FALSE(p.IsOperationGroupAsset(""));
    EXPECT_FALSE(p.FormOperationGroup("SBER", "missing", "USD", ""));
    EXPECT_TRUE(p.FormOperationGroup("SBER", "USD", "SBER", ""));
    EXPECT_TRUE(p.IsOperationGroupAsset("USD"));
    EXPECT_TRUE(p.IsOperationGroupAsset("SBER"));
    EXPECT_FALSE(p.IsOperationGroupAsset("GAZP"));
    EXPECT_TRUE((*p.GetAssetGroupIterator("SBER").group)->second.opGroupMember);
    EXPECT_FALSE((*p.GetAssetGroupIterator("GAZP").group)->second.opGroupMember);
    EXPECT_EQ(p.GetMainAssetPointer(), p.GetAssetPointer("SBER"));
    EXPECT_EQ(p.GetSecondAssetPointer(), p.GetAssetPointer("USD"));

    // Critical non-marginal assets by their sign check, in index order.
    p.GetAssetPointer("NMSEC")->negativeFlag = true;
    p.GetAssetPointer("USD")->negativeFlag = true;
    EXPECT_EQ(p.GetCriticalNMAssets(), "NMSEC,USD");

    bool applicable = false;
    EXPECT_FALSE(p.IsTrdAccApplicable("L01", applicable));
    p.SetTrdAccApplicable("L01", true);
    EXPECT_TRUE(p.IsTrdAccApplicable("L01", applicable));
    EXPECT_TRUE(applicable);

    p.ClearInnerStorages();
    EXPECT_EQ(p.GetAssetsCount(), 0u);
    EXPECT_TRUE(p.GetBaseCurrAssets().empty());
    EXPECT_FALSE(p.IsTrdAccApplicable("L01", applicable));
}

TEST(MDPlusPortfolio, UpdateMainParams)
{
    MDPlusTestStorage storage(LIBRARY);
    storage.nettingByLeverage[2] = 2;
    TPortfolio p(storage, "C9", 5, std::nullopt, "EQTV", 0, false);
    EXPECT_EQ(p.GetDefaultNettingType(), 1);
    EXPECT_EQ(p.GetBaseIndicator("SBER"), "IMOEX");

    EXPECT_FALSE(p.UpdateMainParams("C9", 5.005, MDPlusTestContext("C9", 5, 0), "EQTV", "", "SUR"));
    EXPECT_EQ(p.GetClientLeverage(), 5);
    EXPECT_TRUE(p.UpdateMainParams("C9", 5, MDPlusTestContext("C9", 5, 0), "EQTV", "L01", "RUB") == true);
    EXPECT_EQ(p.GetTrdAcc(), "L01");
    storage.substitutes["EUR"] = "USD";
    EXPECT_TRUE(p.UpdateMainParams("C9", 5, MDPlusTestContext("C9", 5, 0), "EQTV", "L01", "EUR"));
    EXPECT_EQ(p.GetPortfolioCurrCode(), "USD");
    EXPECT_EQ(p.GetBaseCurrCode(), "SUR");

    // A changed context re-reads the sets and the default netting type.
    EXPECT_TRUE(p.UpdateMainParams("C9", 2, MDPlusTestContext("C9", 2, 0), "EQTV", "L01", "EUR"));
    EXPECT_EQ(p.GetClientLeverage(), 2);
    EXPECT_EQ(p.GetDefaultNettingType(), 2);
    EXPECT_EQ(p.GetBaseIndicator("LKOH"), "RTSI");
}

TEST(MDPlusPortfolio, PositionFlips)
{
    MDPlusTestStorage storage(LIBRARY);
    TPortfolio p(storage, "C1", 1, std::nullopt, "EQTV", 0, false);
    TAsset shortSec = Security(storage, -10, 100, NM_Discs);
    shortSec.lockedBuyVal = 1000;
    TAsset longSec = Security(storage, 10, 100, Discs(0.2, 0.3));
    longSec.lockedSellVal = 1000;
    TAsset money = Money(storage, "SUR", -500, 1, NM_Discs);

    // Without the reversed discount mode a buy marks nothing.
    p.CheckTransactionFlipsPosition('B', 10, 100, &shortSec, &money);
    EXPECT_FALSE(shortSec.shortFlipped);
    EXPECT_FALSE(p.IsNonMargFlipPosition());
    // A sell with a non-marginal money debt at least as large as the deal.
    p.CheckTransactionFlipsPosition('S', 5, 100, &longSec, &money);
    EXPECT_TRUE(money.shortFlipped);
    EXPECT_TRUE(p.IsNonMargFlipPosition());
    p.ResetNonMargFlipPositionFlag();
    money.shortFlipped = false;
    p.CheckTransactionFlipsPosition('S', 6, 100, &longSec, &money);
    EXPECT_FALSE(money.shortFlipped);

    storage.reversedDiscounts = true;
    p.CheckTransactionFlipsPosition('B', 10, 100, &shortSec, &money);
    EXPECT_TRUE(shortSec.shortFlipped);
    EXPECT_TRUE(p.IsNonMargFlipPosition());
    p.CheckTransactionFlipsPosition('S', 10, 100, &longSec, &money);
    EXPECT_TRUE(longSec.longFlipped);
    EXPECT_TRUE(money.shortFlipped);

    TAsset fut;
    fut.type = atFutures;
    fut.qty = 10;
    p.CheckTransactionFlipsPosition('S', 10, 100, &fut, &money);
    EXPECT_FALSE(fut.longFlipped);
    p.CheckTransactionFlipsPosition('S', 10, 100, nullptr, &money);
}

namespace
{
TAsset OptionAsset(const IMDPlusStorage& storage, const std::string& key, const std::string& base, TContractType type,
                   double qty, int32_t lot, double underlying, const TDiscountsEx& discounts)
{
    TAsset a;
    a.type = atOption;
    a.qty = qty;
    a.discounts = discounts;
    a.theorPrice = 4;
    a.minScenarioChange = 0.01;
    a.SetCurrCode(&storage, "SUR");
    a.SetVarMargCurrCode(&storage, "SUR");
    TOptParams o;
    o.optionKey = key;
    o.baseKey = base;
    o.contractType = type;
    o.underlyingPrice = underlying;
    o.strike = underlying;
    o.timeToExpiry = 0.25;
    o.riskFreeRate = 0.05;
    o.volatility = 0.3;
    o.optionLot = lot;
    a.optParams = o;
    const BaseAsset2OptCalcParams grid = PrepOptCalcParams(underlying, discounts);
    a.CalcOptRisks(&grid);
    return a;
}

// A covered call in the base security's group; both belong to the option
// set, or the call would send the security to a group of its own.
void FillCoveredCall(TPortfolio& p, const IMDPlusStorage& s)
{
    TAsset sber = Security(s, 100, 100, Discs(0.1, 0.1));
    sber.optionSetFlag = true;
    p.AddAsset("SBER", sber, Group("SBER", "SUR", Discs(0.1, 0.1)), true, false);
    TAsset call = OptionAsset(s, "SBER-C", "SBER", ctCall_P, -1, 100, 100, Discs(0.1, 0.1));
    call.isMarginal = true;
    call.optionSetFlag = true;
    call.premDelta1 = 3;
    p.AddAsset("SBER-C", call, Group("SBER", "SUR", Discs(0.1, 0.1)), true, false);
}
} // namespace

TEST(MDPlusPortfolio, OptionsInAndOutOfSets)
{
    MDPlusTestStorage storage(LIBRARY);
    TPortfolio covered(storage, "C1", 1, std::nullopt, "EQTV", 0, false);
    FillCoveredCall(covered, storage);
    EXPECT_TRUE(covered.IsWithOptions());
    const TAssetGroup& group = covered.GetBaseCurrAssets().begin()->second;
    EXPECT_TRUE(group.hasOptions);
    EXPECT_TRUE(group.optionWithPosition);
    EXPECT_EQ(group.GetAssets().size(), 2u);

    // A member outside the option set leaves the option's group.
    TPortfolio split(storage, "C1", 1, std::nullopt, "EQTV", 0, false);
    split.AddAsset("GAZP", Security(storage, 10, 100, Discs(0.1, 0.1)), Group("SBER", "SUR", Discs(0.1, 0.1)), true,
                   false);
    FillCoveredCall(split, storage);
    EXPECT_EQ(split.GetBaseCurrAssets().size(), 2u);
    EXPECT_EQ((*split.GetAssetGroupIterator("GAZP").group)->first, "GAZP");
    EXPECT_FALSE(split.GetAssetPointer("GAZP")->isMarginal);
    EXPECT_EQ(split.GetAssetPointer("GAZP")->qty.asDouble(), 10);

    // The same and a short put outside any set, in a group of its own.
    TPortfolio both(storage, "C1", 1, std::nullopt, "EQTV", 0, false);
    FillCoveredCall(both, storage);
    const TAsset put = OptionAsset(storage, "GAZP-P", "GAZP", ctPut_P, -2, 10, 150, Discs(0.2, 0.3));
    both.AddAsset("GAZP-P", put, Group("GAZP-P", "SUR", Discs(0.2, 0.3)), true, false);
    EXPECT_EQ(both.GetBaseCurrAssets().size(), 2u);

    // The put adds the larger of its own worst loss and its threshold
    // margin: 2 * 10 short puts * 0.3 at 150 / 10 a unit.
    const double threshold = 90;
    const auto [gross1, netto1] = covered.CalcInitialMarg(nullptr);
    const auto [gross2, netto2] = both.CalcInitialMarg(nullptr);
    EXPECT_GT(gross1, 0);
    EXPECT_LE(netto1, gross1);
    const double initialPut = std::max(-CalcSingleOptionRisk(&put, true), threshold);
    EXPECT_NEAR(gross2 - gross1, initialPut, 1e-6);
    EXPECT_NEAR(netto2 - netto1, initialPut, 1e-6);
    TInitMargNettoParamsEx nettoParams;
    both.CalcInitialMarg(&nettoParams);
    EXPECT_NEAR(nettoParams.options, initialPut, 1e-6);

    bool critical = false;
    const double corr1 = covered.CalcCorrMarg(2, critical, false);
    EXPECT_TRUE(covered.GetOutOfSetOptThresMarg().empty());
    const double corr2 = both.CalcCorrMarg(2, critical, false);
    EXPECT_FALSE(critical);
    EXPECT_NEAR(corr2 - corr1, std::max(-CalcSingleOptionRisk(&put, false), threshold), 1e-6);
    const auto thresholds = both.GetOutOfSetOptThresMarg();
    ASSERT_EQ(thresholds.size(), 1u);
    EXPECT_EQ(thresholds.front().first, "SUR");
    EXPECT_NEAR(thresholds.front().second, threshold, 1e-9);
    // The option group's risks and the out-of-set option's record are kept.
    const auto& risks = both.GetAllGroupRisks();
    ASSERT_EQ(risks.count("!SBER!"), 1u);
    EXPECT_TRUE(risks.at("!SBER!").optionsGroup);
    ASSERT_EQ(risks.count("GAZP-P"), 1u);
    EXPECT_NEAR(risks.at("GAZP-P").assetRisks.begin()->second.v[rvOptRisk], -CalcSingleOptionRisk(&put, false), 1e-9);

    // Repeating gives the same margins.
    TMargParams first;
    TMargParams second;
    both.CalcMargParams(first, 2, nullptr);
    both.CalcMargParams(second, 2, nullptr);
    EXPECT_EQ(first.ToLog(), second.ToLog());
    EXPECT_EQ(first.corrMarg, corr2);
}
