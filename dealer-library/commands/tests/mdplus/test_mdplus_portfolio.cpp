// MD+ portfolios over a firm's real storage: every setting the portfolio
// asks about is a line of the library text, read by the reader and hub and
// answered through the storage's MD+ view.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "MDPlusFirm.h"
#include "MDPlusPortfolio.h"

using namespace DL;
using namespace DL::MDPLUS;
using namespace mdplus_test;

// Quantities in failure messages.
void PrintTo(const MDepoCount& q, std::ostream* os)
{
    *os << q.asDouble();
}

namespace
{
// Currency-risk netting is on in a library that does not mention it; the
// figures of these portfolios are worked without it, so the line says so
// unless a test gives General lines of its own.
const std::string NO_CURR_RISK_NETTING = "MDPlusCurrRiskNetting=0\n";

// Sets of instruments for clients without a template, and a template for
// clients of leverage 2 with a set of its own and full netting by default.
std::string Library(const std::string& general = NO_CURR_RISK_NETTING, const std::string& sections = "")
{
    return "[General]\n"
           "BaseCurrency=SUR\n"
           "UseSetsForNonTemplateClients=1\n" +
           general +
           "[SetOfInstruments_EQ]\n"
           "BaseIndicator=IMOEX\n"
           "SBER=RelativeRiskRate<0.5>, DependencyTrend<1>\n"
           "GAZP=RelativeRiskRate<0.4>, DependencyTrend<-1>\n"
           "[cla_Margin_Template]\n"
           "IncludeClientsWithLeverage=2\n"
           "MDPlusDefaultNettingType=1\n"
           "[cla_SetOfInstruments_Own_Template]\n"
           "BaseIndicator=RTSI\n"
           "LKOH=RelativeRiskRate<1>, DependencyTrend<1>\n" +
           sections;
}

TAsset Security(const IMDPlusStorage& storage, double qty, double price, const TDiscountsEx& discounts)
{
    TAsset a = Asset(atDepo, qty, price, discounts);
    a.isMarginal = true;
    a.SetClassCode("TQBR");
    a.SetCurrCode(&storage, "SUR");
    return a;
}

TAsset Money(const IMDPlusStorage& storage, const std::string& currency, double qty, double price,
             const TDiscountsEx& discounts)
{
    TAsset a = Asset(atMoney, qty, price, discounts);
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

// Every quantity and locked amount of every asset, in the portfolio's order.
// Quantities compare as the model compares them, within 1e-9: boards are
// added and subtracted in plain double arithmetic, which may leave the last
// bit of a fraction behind.
std::vector<MDepoCount> Quantities(const TPortfolio& p)
{
    std::vector<MDepoCount> out;
    for (const auto& [key, a] : p.GetAllAssets())
    {
        for (const MDepoCount* q :
             {&a.qty, &a.qty2, &a.lockedBuyQty, &a.lockedSellQty, &a.valReductionQty, &a.unnamedLockedQty,
              &a.lockedDebitQty, &a.excludedQty, &a.unnamedQty, &a.addDebitQty})
        {
            out.push_back(*q);
        }
        out.push_back(a.lockedBuyVal);
        out.push_back(a.lockedSellVal);
    }
    return out;
}
} // namespace

TEST(MDPlusPortfolio, EmptyPortfolio)
{
    MDPlusFirm firm(Library());
    TPortfolio p(firm.view, "C1", 1, std::nullopt, "EQTV", 0, false);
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
    MDPlusFirm firm(Library());
    TPortfolio p(firm.view, "CL1", 1, std::nullopt, "EQTV", 0, false);
    // The firm's defaults the figures below rest on: half the initial
    // margin as the minimum, netting type 1 for groups of the client.
    ASSERT_EQ(p.GetDefaultNettingType(), 1);
    TAsset sber = Security(firm.view, 100, 250, Discs(0.2, 0.3));
    sber.lockedBuyVal = 5000;
    sber.lockedBuyQty = 20;
    sber.lockedSellVal = 2500;
    sber.lockedSellQty = 10;
    TAssetGroup group = Group("SBER", "SUR", Discs(0.2, 0.3));
    p.AddAsset("SBER", sber, std::move(group), true, false);
    ASSERT_EQ(p.GetBaseCurrAssets().size(), 1u);
    EXPECT_EQ(p.GetBaseCurrAssets().begin()->first, "!SBER!");

    // By hand, 100 SBER at 250 held long, 20 more bought for 5000 and 10
    // offered for 2500, in a base-currency group of netting type 1 with
    // DLong 0.2 and DShort 0.3:
    //   portfolio      = 100 * 250                      = 25000
    //   initMarg       = 25000 * DLong 0.2 (long, direct trend)  = 5000
    //   initMargNetto  = the same position fully netted: 25000 * 0.2 = 5000,
    //                    all of it in the netto record's "other" amount
    //                    (the group has no asset type of its own)
    //   minMarg        = 5000 * 0.5 (the firm's minimum-margin rate) = 2500,
    //                    and minMargNetto likewise
    //   corrMarg       = the worse side of the open orders: buying gives
    //                    (25000 + 5000) * 0.2 = 6000 (DLongV); selling the
    //                    10 still leaves 90 long, so no short valuation
    //                    (DShortV 0)                     = 6000
    //   NPR1_corr      = 25000 - 5000 = 20000; NPR2 = 25000 - 2500 = 22500,
    //                    the netto ones the same; no short of a
    //                    non-marginal asset: NM_Short F.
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

TEST(MDPlusPortfolio, MinimumMarginRateOfTheLibrary)
{
    // The same security under a firm-wide rate and under a template's own.
    struct Case
    {
        const char* name;
        std::string library;
        double leverage;
        double minMarg;
    };
    const Case cases[] = {
        {"firm", Library(NO_CURR_RISK_NETTING + "MDPlusMinMarginCalcRate=0.3\n"), 1, 1500},
        {"template",
         Library(NO_CURR_RISK_NETTING, "[clb_Margin_Template]\nIncludeClientsWithLeverage=3\n"
                                       "MDPlusMinMarginCalcRate=0.8\n"),
         3, 4000},
    };
    for (const Case& c : cases)
    {
        MDPlusFirm firm(c.library);
        TPortfolio p(firm.view, "CL1", c.leverage, std::nullopt, "EQTV", 0, false);
        p.AddAsset("SBER", Security(firm.view, 100, 250, Discs(0.2, 0.3)), Group("SBER", "SUR", Discs(0.2, 0.3)), true,
                   false);
        TMargParams params;
        p.CalcMargParams(params, 0, nullptr);
        EXPECT_EQ(params.initMarg, 5000) << c.name;
        EXPECT_DOUBLE_EQ(params.minMarg, c.minMarg) << c.name;
        EXPECT_DOUBLE_EQ(params.NPR2, 25000 - c.minMarg) << c.name;
    }
}

TEST(MDPlusPortfolio, RepeatedCalculationsReportTheSame)
{
    MDPlusFirm firm(Library("MDPlusCurrRiskNetting=1\n"));
    ASSERT_TRUE(firm.view.IsMDPlusCurrRiskNetting());
    TPortfolio p(firm.view, "C1", 1, std::nullopt, "EQTV", 0, false);
    Fill(p, firm.view, true);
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
    for (const double amount : {netto.securities, netto.money, netto.futures, netto.options, netto.other})
    {
        EXPECT_EQ(amount, std::round(amount));
    }
    EXPECT_EQ(params.initMargNetto, netto.securities + netto.money + netto.futures + netto.options + netto.other);
    EXPECT_EQ(params.initMargNetto, netto.GetSumOfAllGroups());
    EXPECT_GT(params.initMarg, 0);
    EXPECT_GT(params.corrMarg, 0);
    EXPECT_GT(netto.other, 0);
}

TEST(MDPlusPortfolio, MarginParametersStartAfresh)
{
    // 250 roubles of the money position are debited: the decrease-risk
    // amount of one calculation is 250, however often it is asked.
    {
        MDPlusFirm firm(Library());
        TPortfolio p(firm.view, "C1", 1, std::nullopt, "EQTV", 0, true);
        Fill(p, firm.view, true);
        p.GetAssetPointer("SUR")->lockedDebitQty = 250;
        TMargParams params;
        p.CalcMargParams(params, 0, nullptr);
        const std::string log = params.ToLog();
        EXPECT_EQ(params.decreaseRisk, 250);
        p.CalcMargParams(params, 0, nullptr);
        EXPECT_EQ(params.ToLog(), log);
        EXPECT_EQ(params.decreaseRisk, 250);
        EXPECT_EQ(p.GetDecreaseRiskTotal(), 250);
    }

    // With marginal signs taken from the discounts, a short the bS flag
    // does not allow marks the record as short of a non-marginal asset
    // without making the portfolio unmarginable; once it is gone the same
    // record reports the portfolio as it was.
    MDPlusFirm firm(Library(NO_CURR_RISK_NETTING + "UseMarginalSignsFromDiscSettings=1\n"));
    TPortfolio p(firm.view, "C1", 1, std::nullopt, "EQTV", 0, false);
    p.AddAsset("SBER", Security(firm.view, 100, 250, Discs(0.2, 0.3, true, true)), Group("EQ", "SUR", Discs(0.2, 0.3)),
               true, false);
    TMargParams params;
    p.CalcMargParams(params, 0, nullptr);
    const std::string log = params.ToLog();
    ASSERT_FALSE(params.nmShort);
    p.AddAsset("XXXX", Security(firm.view, -5, 10, Discs(0.2, 0.3, true, false)), Group("XXXX", "SUR", Discs(0.2, 0.3)),
               true, false);
    p.CalcMargParams(params, 0, nullptr);
    EXPECT_TRUE(params.nmShort);
    EXPECT_LT(params.corrMarg, 1e25);
    p.RemoveAsset("XXXX");
    p.CalcMargParams(params, 0, nullptr);
    EXPECT_FALSE(params.nmShort);
    EXPECT_EQ(params.ToLog(), log);
}

TEST(MDPlusPortfolio, NettoMarginIsTheSumOfTheRoundedAmounts)
{
    // Four groups with fractions, each landing in the netto amount of its
    // type: securities 1004 * 0.1 = 100.4; dollars 10.04 * 90 * 0.1 =
    // 90.36 as money; gold (a metal) 2 * 5000.2 * 0.1 = 1000.04 and "RUR"
    // roubles (a rouble code of the firm) 834 * 0.1 = 83.4 both as other.
    // The netto margin is the sum of the rounded amounts, 100 + 90 + 1083,
    // not the netto initial margin 1273.8 nor its rounding.
    MDPlusFirm firm(Library());
    ASSERT_TRUE(firm.view.IsMetal("GLD"));
    ASSERT_TRUE(firm.view.IsRublesEquivalent("RUR"));
    ASSERT_FALSE(firm.view.IsRublesEquivalent("USD"));
    TPortfolio p(firm.view, "C1", 1, std::nullopt, "EQTV", 0, false);
    struct Row
    {
        const char* key;
        EAssetType type;
        const char* currency;
        double qty, price;
    };
    const Row rows[] = {
        {"A", atDepo, "SUR", 1004, 1},
        {"USD", atMoney, "USD", 10.04, 90},
        {"GLD", atMoney, "SUR", 2, 5000.2},
        {"RUR", atMoney, "SUR", 834, 1},
    };
    for (const Row& r : rows)
    {
        TAsset a = r.type == atDepo ? Security(firm.view, r.qty, r.price, Discs(0.1, 0.1))
                                    : Money(firm.view, r.currency, r.qty, r.price, Discs(0.1, 0.1));
        TAssetGroup g = Group(r.key, "SUR", Discs(0.1, 0.1));
        g.type = r.type;
        p.AddAsset(r.key, a, std::move(g), true, false);
    }
    const double nettoInitial = p.CalcInitialMarg(nullptr).second;
    EXPECT_NEAR(nettoInitial, 100.4 + 90.36 + 1000.04 + 83.4, 1e-6);
    TMargParams params;
    TInitMargNettoParamsEx netto;
    p.CalcMargParams(params, 0, &netto);
    EXPECT_NEAR(params.initMarg, nettoInitial, 1e-6);
    EXPECT_EQ(netto.securities, 100);
    EXPECT_EQ(netto.money, 90);
    EXPECT_EQ(netto.other, 1083);
    EXPECT_EQ(netto.futures + netto.options, 0);
    EXPECT_EQ(params.initMargNetto, 100 + 90 + 1083);
    EXPECT_DOUBLE_EQ(params.minMargNetto, params.initMargNetto * 0.5);
    EXPECT_DOUBLE_EQ(params.NPR1_corrNetto, params.portfolio - params.initMargNetto);
}

TEST(MDPlusPortfolio, FullNettingGroupHasEqualGrossAndNetto)
{
    MDPlusFirm firm(Library());
    for (int32_t netting : {0, 1, 2})
    {
        TPortfolio p(firm.view, "C1", 1, std::nullopt, "EQTV", 0, false);
        TAsset sber = Security(firm.view, 100, 250, Discs(0.2, 0.3));
        TAsset gazp = Security(firm.view, -40, 150, Discs(0.2, 0.3));
        p.AddAsset("SBER", sber, Group("EQ", "SUR", Discs(0.25, 0.35), netting), true, false);
        p.AddAsset("GAZP", gazp, Group("EQ", "SUR", Discs(0.25, 0.35), netting), true, false);
        const auto [gross, netto] = p.CalcInitialMarg(nullptr);
        // 25000 long and 6000 short: by direction the larger of 25000 * 0.25
        // and 6000 * 0.35; fully netted (25000 - 6000) * 0.25.
        EXPECT_NEAR(netto, 4750, 1e-9) << netting;
        EXPECT_NEAR(gross, netting == 2 ? 4750 : 6250, 1e-9) << netting;
    }
}

TEST(MDPlusPortfolio, TemplateNettingTypeGivesGroupsOfItsOwn)
{
    // A client of leverage 2 has full netting from its template: a group
    // the portfolio builds for a separate asset nets fully, gross as netto.
    MDPlusFirm firm(Library());
    TPortfolio p(firm.view, "C2", 2, std::nullopt, "EQTV", 0, false);
    ASSERT_EQ(p.GetDefaultNettingType(), 2);
    TAssetGroup separate = Group("EQ", "SUR", Discs(0.25, 0.35));
    separate.separateAssets = true;
    p.AddAsset("SBER", Security(firm.view, 100, 250, Discs(0.2, 0.3)), std::move(separate), true, false);
    const TAssetGroupPlace place = p.GetAssetGroupIterator("SBER");
    ASSERT_EQ(place.where, 1);
    EXPECT_EQ((*place.group)->second.nettingType, 2);
    const auto [gross, netto] = p.CalcInitialMarg(nullptr);
    EXPECT_EQ(gross, netto);
}

TEST(MDPlusPortfolio, UnmarginableRisk)
{
    MDPlusFirm firm(Library());
    TPortfolio p(firm.view, "C1", 1, std::nullopt, "EQTV", 0, false);
    Fill(p, firm.view, false);
    // A short position of a security that is not marginal and no money
    // covers.
    TAsset uncovered = Security(firm.view, -5, 10, NM_Discs);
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
    TPortfolio q(firm.view, "C1", 1, std::nullopt, "EQTV", 0, false);
    TAsset foreign = uncovered;
    foreign.SetCurrCode(&firm.view, "USD");
    q.AddAsset("XXXX", foreign, Group("XXXX", "USD", NM_Discs), true, false);
    EXPECT_EQ(q.CalcInitialMarg(nullptr), std::make_pair(1e50, 1e50));
    EXPECT_EQ(q.CalcCorrMargEx(2, false), 1e50);
    EXPECT_EQ(q.GetAllGroupRisks().size(), 1u);
}

TEST(MDPlusPortfolio, RemovedAssetNoLongerCounts)
{
    MDPlusFirm firm(Library());
    TPortfolio with(firm.view, "C1", 1, std::nullopt, "EQTV", 0, false);
    Fill(with, firm.view, true);
    TPortfolio without(firm.view, "C1", 1, std::nullopt, "EQTV", 0, false);
    Fill(without, firm.view, false);
    ASSERT_NE(MarginLog(with), MarginLog(without));

    ASSERT_TRUE(with.FormOperationGroup("GAZP", "SUR", "USD", ""));
    with.RemoveAsset("GAZP");
    EXPECT_EQ(with.GetAssetPointer("GAZP"), nullptr);
    EXPECT_EQ(with.GetAssetsCount(), 3u);
    // GAZP has left the shared group it was filed in; SBER stays there.
    const TAssetGroup& shared = (*with.GetAssetGroupIterator("SBER").group)->second;
    EXPECT_EQ(shared.GetAssets().count("GAZP"), 0u);
    EXPECT_EQ(shared.GetAssets().size(), 1u);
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
    TAsset own = Security(firm.view, 10, 100, NM_Discs);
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

namespace
{
// An additional board's asset as a row: it is filed under key with the
// portfolio's money "SUR" and discounts of 0.1.
struct AdditionalBoard
{
    const char* key;
    EAssetType type;
    int32_t tagType, trdAccType;
    double qty, qty2, debit, price;
};

template <size_t N>
void AddBoards(TPortfolio& p, const AdditionalBoard (&boards)[N])
{
    for (const AdditionalBoard& b : boards)
    {
        TAsset a;
        a.type = b.type;
        a.tagType = b.tagType;
        a.trdAccType = b.trdAccType;
        a.qty = b.qty;
        a.qty2 = b.qty2;
        a.lockedDebitQty = b.debit;
        a.price = b.price;
        p.AddAdditionalAsset(b.key, a, "SUR", Discs(0.1, 0.1));
    }
}
} // namespace

TEST(MDPlusPortfolio, AdditionalBoardsComeOffAsTheyWentOn)
{
    MDPlusFirm firm(Library());
    TPortfolio p(firm.view, "C1", 1, std::nullopt, "EQTV", 0, false);
    Fill(p, firm.view, true);
    std::set<int32_t> tags{2, 3, 4, 5};
    std::set<int32_t> accounts{5};
    // No additional boards: nothing applies.
    p.ApplyAddBoards(tags, accounts);
    EXPECT_TRUE(tags.empty() && accounts.empty());

    // key, type, tag type, trade-account type, qty, qty2, debit, price.
    const AdditionalBoard boards[] = {
        {"SUR", atMoney, 3, 1, 50, 0, 5, 1}, {"SUR", atMoney, 4, 1, -20, 0, 0, 1},
        {"SUR", atMoney, 5, 1, -7, 0, 0, 1}, {"SUR", atMoney, 2, 1, 1000, 0, 0, 1},
        {"SUR", atMoney, 6, 1, -9, 0, 0, 1}, {"SBER", atDepo, 1, 5, -3, 0, 0, 1},
        {"USD", atDepo, 3, 1, 4, 0, 0, 1}, // another type than the portfolio's asset
    };
    AddBoards(p, boards);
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
    TAsset nm = Security(firm.view, 1, 1, NM_Discs);
    p.AddAsset("NMS", nm, Group("NMS", "SUR", NM_Discs), true, false);
    p.SetOperationAssets("NMS", "", "", "");
    tags = {6};
    p.ApplyAddBoards(tags, accounts);
    EXPECT_EQ(tags, (std::set<int32_t>{6}));
    EXPECT_EQ(p.GetAssetPointer("SUR")->lockedDebitQty.asDouble(), 0);
    p.RevertAddBoards(tags, accounts);
}

TEST(MDPlusPortfolio, AdditionalBoardsRestoreEveryQuantity)
{
    // Boards of every tag type the portfolio acts on, with fractions, laid
    // on a portfolio whose operation has a non-marginal main asset (so tag
    // 6 applies) and a second money asset (which tag 7 debits).
    MDPlusFirm firm(Library());
    TPortfolio p(firm.view, "C1", 1, std::nullopt, "EQTV", 0, false);
    Fill(p, firm.view, true);
    TAsset nm = Security(firm.view, 3, 10, NM_Discs);
    nm.isMarginal = false;
    p.AddAsset("NMS", nm, Group("NMS", "SUR", NM_Discs), true, false);
    p.GetAssetPointer("SUR")->lockedDebitQty = 12.5;
    p.GetAssetPointer("USD")->lockedDebitQty = 1.25;
    p.SetOperationAssets("NMS", "USD", "", "");

    const AdditionalBoard boards[] = {
        {"SUR", atMoney, 3, 0, 50.5, 0, 5.25, 1}, {"SUR", atMoney, 4, 0, -20.1, 0, 0, 1},
        {"SUR", atMoney, 5, 0, -7.3, 0, 0, 1},    {"SUR", atMoney, 6, 0, -9, -4.4, 0, 1},
        {"SUR", atMoney, 7, 0, -900, 0, 100, 1},  {"USD", atMoney, 3, 0, 2.5, 0, 0.5, 90},
        {"SBER", atDepo, 0, 5, -3.5, 0, 0, 250},  {"GAZP", atDepo, 0, 5, -1, 0, 0, 150},
    };
    AddBoards(p, boards);

    const std::vector<MDepoCount> before = Quantities(p);
    const std::string log = MarginLog(p);
    std::set<int32_t> tags{3, 4, 5, 6, 7};
    std::set<int32_t> accounts{5};
    p.ApplyAddBoards(tags, accounts);
    EXPECT_EQ(tags, (std::set<int32_t>{3, 4, 5, 6, 7}));
    EXPECT_EQ(accounts, (std::set<int32_t>{5}));
    ASSERT_NE(Quantities(p), before);
    // Tag 7 debits the second asset by the board's uncovered amount at the
    // ratio of the prices: (900 + 100) * 1 / 90.
    EXPECT_NEAR(p.GetAssetPointer("USD")->lockedDebitQty.asDouble(), 1.25 + 0.5 + 1000.0 / 90, 1e-6);
    p.RevertAddBoards(tags, accounts);
    EXPECT_EQ(Quantities(p), before);

    // The margin parameters leave every quantity as it was, each time.
    EXPECT_EQ(MarginLog(p), log);
    EXPECT_EQ(Quantities(p), before);
    EXPECT_EQ(MarginLog(p), log);
}

TEST(MDPlusPortfolio, AdditionalBoardCorrection)
{
    MDPlusFirm firm(Library());
    TPortfolio p(firm.view, "C1", 1, std::nullopt, "EQTV", 0, false);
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
    // NM01 is a non-margin trade account of the tag EQTV, and marginal
    // signs come from the discounts' flags.
    MDPlusFirm firm(Library(NO_CURR_RISK_NETTING + "UseMarginalSignsFromDiscSettings=1\n",
                            "[SpecialTradingAccounts]\nNonMarginTrdAcc_EQTV=NM01\n"));
    ASSERT_TRUE(firm.view.IsUseMarginalSignsFromDiscSettings());
    ASSERT_TRUE(firm.view.IsNonMarginTrdAcc("EQTV", "NM01"));
    ASSERT_FALSE(firm.view.IsNonMarginTrdAcc("EQTV", "L01"));
    TPortfolio p(firm.view, "C1", 1, std::nullopt, "EQTV", 0, false);
    EXPECT_EQ(p.GetBaseIndicator("SBER"), "IMOEX");
    EXPECT_EQ(p.GetBaseIndicator("LKOH"), "LKOH");

    TAsset sber = Security(firm.view, 100, 250, Discs(0.2, 0.3, true));
    p.AddAsset("SBER", sber, Group("EQ", "SUR", Discs(0.25, 0.35)), true, false);
    // A non-margin trade account turns the security into a group of its own.
    TAsset nm = Security(firm.view, -10, 100, Discs(0.2, 0.3, true));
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
    p.AddAsset("GAZP", Security(firm.view, 1, 100, Discs(0.2, 0.3, true)), std::move(separate), true, false);
    EXPECT_FALSE(p.GetAssetPointer("GAZP")->isMarginal);
    const TAssetGroupPlace place = p.GetAssetGroupIterator("GAZP");
    EXPECT_EQ(place.where, 1);
    EXPECT_EQ((*place.group)->first, "GAZP");
    EXPECT_EQ(p.GetAssetGroupIterator("nothing").where, 0);

    TAsset usd = Money(firm.view, "USD", 10, 90, Discs(0.1, 0.1));
    p.AddAsset("USD", usd, Group("USD", "USD", Discs(0.1, 0.1)), true, false);
    EXPECT_EQ(p.GetAssetGroupIterator("USD").where, 2);
    EXPECT_EQ(p.GetAssetGroupIterator("USD").currency, "USD");
    EXPECT_EQ(p.GetAllAssets().size(), 4u);
    EXPECT_EQ(p.GetAllCurrAssets().at("USD").size(), 1u);
    EXPECT_EQ(p.GetAllCurrAssets().at("SUR").size(), 3u);

    // The index keeps the first asset of a key unless told to overwrite.
    TAsset second = Security(firm.view, 5, 250, Discs(0.2, 0.3, true));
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

TEST(MDPlusPortfolio, TradeAccountsOfOtherTagsStayMarginal)
{
    // The non-margin accounts belong to a tag: a portfolio of another tag,
    // or a security on another account, keeps its discounts.
    MDPlusFirm firm(Library(NO_CURR_RISK_NETTING, "[SpecialTradingAccounts]\nNonMarginTrdAcc_EQTV=NM01\n"));
    struct Case
    {
        const char* tag;
        const char* account;
        bool marginal;
    };
    const Case cases[] = {{"EQTV", "NM01", false}, {"EQTV", "L01", true}, {"SPBX", "NM01", true}};
    for (const Case& c : cases)
    {
        TPortfolio p(firm.view, "C1", 1, std::nullopt, c.tag, 0, false);
        TAsset sec = Security(firm.view, 10, 100, Discs(0.2, 0.3));
        sec.SetTradeAccount(c.account);
        p.AddAsset("SBER", sec, Group("EQ", "SUR", Discs(0.25, 0.35)), true, false);
        EXPECT_EQ(p.GetAssetPointer("SBER")->isMarginal, c.marginal) << c.tag << "/" << c.account;
        EXPECT_EQ(p.GetBaseCurrAssets().begin()->first, c.marginal ? "!EQ!" : "SBER") << c.tag << "/" << c.account;
    }
}

TEST(MDPlusPortfolio, UpdateMainParams)
{
    // Euros count as dollars; a client of leverage 2 falls under the
    // template that nets fully and has sets of its own.
    MDPlusFirm firm(Library(NO_CURR_RISK_NETTING, "[SubstitutableCurrencies]\nUSD=EUR\n"));
    const auto context = [&](const char* client, double leverage)
    { return firm.view.GetClientSettingsData(client, leverage, std::nullopt, 0); };
    TPortfolio p(firm.view, "C9", 5, std::nullopt, "EQTV", 0, false);
    EXPECT_EQ(p.GetDefaultNettingType(), 1);
    EXPECT_EQ(p.GetBaseIndicator("SBER"), "IMOEX");

    EXPECT_FALSE(p.UpdateMainParams("C9", 5.005, *context("C9", 5), "EQTV", "", "SUR"));
    EXPECT_EQ(p.GetClientLeverage(), 5);
    EXPECT_TRUE(p.UpdateMainParams("C9", 5, *context("C9", 5), "EQTV", "L01", "RUB"));
    EXPECT_EQ(p.GetTrdAcc(), "L01");
    EXPECT_EQ(p.GetPortfolioCurrCode(), "SUR");
    EXPECT_TRUE(p.UpdateMainParams("C9", 5, *context("C9", 5), "EQTV", "L01", "EUR"));
    EXPECT_EQ(p.GetPortfolioCurrCode(), "USD");
    EXPECT_EQ(p.GetBaseCurrCode(), "SUR");
    EXPECT_FALSE(p.UpdateMainParams("C9", 5, *context("C9", 5), "EQTV", "L01", "USD"));

    // A changed context re-reads the sets and the default netting type.
    EXPECT_TRUE(p.UpdateMainParams("C9", 2, *context("C9", 2), "EQTV", "L01", "EUR"));
    EXPECT_EQ(p.GetClientLeverage(), 2);
    EXPECT_EQ(p.GetDefaultNettingType(), 2);
    EXPECT_EQ(p.GetBaseIndicator("LKOH"), "RTSI");
    EXPECT_EQ(p.GetBaseIndicator("SBER"), "SBER");
    // ...and back again.
    EXPECT_TRUE(p.UpdateMainParams("C9", 5, *context("C9", 5), "EQTV", "L01", "EUR"));
    EXPECT_EQ(p.GetDefaultNettingType(), 1);
    EXPECT_EQ(p.GetBaseIndicator("SBER"), "IMOEX");
    EXPECT_EQ(p.GetBaseIndicator("LKOH"), "LKOH");
}

TEST(MDPlusPortfolio, UpdateMainParamsToAClientOfAnotherTemplate)
{
    // C7 is named by a template of its own: netting type 2, its own
    // minimum-margin rate and sets; the firm's defaults stay for others.
    MDPlusFirm firm(Library(NO_CURR_RISK_NETTING, "[clb_Margin_Template]\n"
                                                  "Clients=C7\n"
                                                  "MDPlusDefaultNettingType=1\n"
                                                  "MDPlusMinMarginCalcRate=0.8\n"
                                                  "[clb_SetOfInstruments_Bonds_Template]\n"
                                                  "BaseIndicator=RGBI\n"
                                                  "SU26238=RelativeRiskRate<0.1>, DependencyTrend<1>\n"));
    TPortfolio p(firm.view, "C1", 1, std::nullopt, "EQTV", 0, false);
    p.AddAsset("SBER", Security(firm.view, 100, 250, Discs(0.2, 0.3)), Group("SBER", "SUR", Discs(0.2, 0.3)), true,
               false);
    ASSERT_EQ(p.GetDefaultNettingType(), 1);
    EXPECT_EQ(p.CalcMinMarg(), 2500);

    EXPECT_TRUE(
        p.UpdateMainParams("C7", 1, *firm.view.GetClientSettingsData("C7", 1, std::nullopt, 0), "EQTV", "", "SUR"));
    EXPECT_EQ(p.GetClientCode(), "C7");
    EXPECT_EQ(p.GetDefaultNettingType(), 2);
    EXPECT_EQ(p.GetBaseIndicator("SU26238"), "RGBI");
    EXPECT_EQ(p.GetBaseIndicator("SBER"), "SBER");
    EXPECT_DOUBLE_EQ(p.CalcMinMarg(), 5000 * 0.8);

    // A portfolio built for C7 from the start reads the same.
    TPortfolio fresh(firm.view, "C7", 1, std::nullopt, "EQTV", 0, false);
    EXPECT_EQ(fresh.GetDefaultNettingType(), 2);
    EXPECT_EQ(fresh.GetSetSettings().size(), p.GetSetSettings().size());
}

TEST(MDPlusPortfolio, PositionFlips)
{
    MDPlusFirm firm(Library());
    ASSERT_FALSE(firm.view.IsEnableDiscountPerevorot());
    TPortfolio p(firm.view, "C1", 1, std::nullopt, "EQTV", 0, false);
    TAsset shortSec = Security(firm.view, -10, 100, NM_Discs);
    shortSec.lockedBuyVal = 1000;
    TAsset longSec = Security(firm.view, 10, 100, Discs(0.2, 0.3));
    longSec.lockedSellVal = 1000;
    TAsset money = Money(firm.view, "SUR", -500, 1, NM_Discs);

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

    // The firm that turns the reversed discount mode on.
    MDPlusFirm reversed(Library(NO_CURR_RISK_NETTING + "EnableDiscountPerevorot=1\n"));
    ASSERT_TRUE(reversed.view.IsEnableDiscountPerevorot());
    TPortfolio r(reversed.view, "C1", 1, std::nullopt, "EQTV", 0, false);
    r.CheckTransactionFlipsPosition('B', 10, 100, &shortSec, &money);
    EXPECT_TRUE(shortSec.shortFlipped);
    EXPECT_TRUE(r.IsNonMargFlipPosition());
    r.CheckTransactionFlipsPosition('S', 10, 100, &longSec, &money);
    EXPECT_TRUE(longSec.longFlipped);
    EXPECT_TRUE(money.shortFlipped);

    TAsset fut;
    fut.type = atFutures;
    fut.qty = 10;
    r.CheckTransactionFlipsPosition('S', 10, 100, &fut, &money);
    EXPECT_FALSE(fut.longFlipped);
    r.CheckTransactionFlipsPosition('S', 10, 100, nullptr, &money);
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
    MDPlusFirm firm(Library());
    TPortfolio covered(firm.view, "C1", 1, std::nullopt, "EQTV", 0, false);
    FillCoveredCall(covered, firm.view);
    EXPECT_TRUE(covered.IsWithOptions());
    const TAssetGroup& group = covered.GetBaseCurrAssets().begin()->second;
    EXPECT_TRUE(group.hasOptions);
    EXPECT_TRUE(group.optionWithPosition);
    EXPECT_EQ(group.GetAssets().size(), 2u);

    // A member outside the option set leaves the option's group.
    TPortfolio split(firm.view, "C1", 1, std::nullopt, "EQTV", 0, false);
    split.AddAsset("GAZP", Security(firm.view, 10, 100, Discs(0.1, 0.1)), Group("SBER", "SUR", Discs(0.1, 0.1)), true,
                   false);
    FillCoveredCall(split, firm.view);
    EXPECT_EQ(split.GetBaseCurrAssets().size(), 2u);
    EXPECT_EQ((*split.GetAssetGroupIterator("GAZP").group)->first, "GAZP");
    EXPECT_FALSE(split.GetAssetPointer("GAZP")->isMarginal);
    EXPECT_EQ(split.GetAssetPointer("GAZP")->qty.asDouble(), 10);

    // The same and a short put outside any set, in a group of its own.
    TPortfolio both(firm.view, "C1", 1, std::nullopt, "EQTV", 0, false);
    FillCoveredCall(both, firm.view);
    const TAsset put = OptionAsset(firm.view, "GAZP-P", "GAZP", ctPut_P, -2, 10, 150, Discs(0.2, 0.3));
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
