/*
 * Checks the option margin calculations step by step, from the risk of a single option to the
 * initial and corrected risk of a whole group. The helpers build assets, and Option fills an
 * option's scenario risks on the grid of its group's discounts, so the rows of different
 * instruments line up scenario by scenario. The group calculators collect such rows, add threshold
 * and relative risk, and sum premiums per currency. Expected values are either worked by hand or
 * recomputed with Scaled and WorstSum. Several outputs add up over calls, so the order of calls
 * and the clearing between them matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "MDPlusOptions.h"
#include "OptionInputs.h"
#include "Rounding.h"

using namespace DL;
using namespace DL::MDPLUS;

namespace
{
TDiscountsEx Discs(double dLong, double dShort)
{
    return TDiscountsEx(dLong, dShort, 1, 1e50, "SUR", false, false);
}

// An asset of the type with qty in the portfolio.
TAsset Held(EAssetType type, double qty)
{
    TAsset a;
    a.type = type;
    a.qty = qty;
    return a;
}

// The rate is a share of the value: quantity times price times rate gives the relative risk, such
// as 3 * 100 * 0.05 = 15.
TAsset Priced(EAssetType type, double qty, double price, double rate)
{
    TAsset a = Held(type, qty);
    a.price = price;
    a.relRiskRate = rate;
    return a;
}

// With the default rate of 0 the base adds no relative risk, which leaves the scenario and
// threshold parts to be checked alone.
TAsset Base(double qty, double price, double rate = 0)
{
    TAsset a = Priced(atDepo, qty, price, rate);
    a.isMarginal = true;
    return a;
}

// An option on base at strike 100 whose scenario risks are priced on the
// grid of the group's discounts.
TAsset Option(const std::string& key, const std::string& base, TContractType type, double qty,
              const TDiscountsEx& groupDiscounts, double underlying = 100)
{
    TAsset a = Held(atOption, qty);
    a.theorPrice = 5;
    a.discounts = groupDiscounts;
    a.SetVarMargCurrCode(nullptr, "SUR");
    // The 0.25 comes back later as the inner key under which the subgroups file this option.
    TOptParams o = WithScenarios(PricingInputs(type, underlying, 100, 0.25, 0, 0.05, 0.3), 0.1, 0.1);
    o.optionKey = key;
    o.baseKey = base;
    o.optionLot = 1;
    // The parameters have to be stored before CalcOptRisks, which works the scenario risks out
    // from them. Tests that change the lot afterwards leave those risks as they are.
    a.optParams = o;
    // The grid is built around the same underlying price the option was given, while the strike
    // stays at 100.
    const BaseAsset2OptCalcParams grid = PrepOptCalcParams(underlying, groupDiscounts);
    a.CalcOptRisks(&grid);
    return a;
}

// Adds the rows scenario by scenario and returns the size of the lowest total. With half set,
// gains are cut to 0 first, so one instrument cannot offset another: rows {-5, 1} and {3, -2} give
// 2 netto and 5 half-netto. There must be at least one row, and none may be shorter than the
// first.
double WorstSum(const std::vector<std::vector<double>>& rows, bool half)
{
    std::vector<double> sums(rows.front().size(), 0.0);
    for (const auto& row : rows)
    {
        for (size_t j = 0; j < sums.size(); ++j)
        {
            sums[j] += half ? std::min(row[j], 0.0) : row[j];
        }
    }
    return std::fabs(*std::min_element(sums.begin(), sums.end()));
}

// Turns the risks of one unit into those of a position. A negative factor, a short position, swaps
// gains and losses.
std::vector<double> Scaled(const std::vector<double>& risks, double factor)
{
    std::vector<double> row = risks;
    for (double& e : row)
    {
        e *= factor;
    }
    return row;
}
} // namespace

TEST(MDPlusOptions, SingleOptionRisk)
{
    struct Case
    {
        const char* what;
        double qty, bought, sold;
        bool currentOnly;
        double risk;
    };
    // With risks -2, 1 and 3 per unit, a short position of 2 gives 4, -2 and -6, so the result is
    // -6. In the case with orders the candidates are 1 held, 3 after the buys and -2 after the
    // sells; their worst scenarios are -2, -6 and -6. The result keeps its minus sign.
    const Case cases[] = {
        {"short position only", -2, 5, 5, true, -6},
        {"no position", 0, 5, 5, true, 0},
        {"orders: the worse of all three", 1, 2, 3, false, -6},
        {"nothing at all", 0, 0, 0, false, 0},
        {"a buy order alone", 0, 1, 0, false, -2},
    };
    for (const Case& c : cases)
    {
        TAsset a = Held(atOption, c.qty);
        a.scenarioRisks = {-2, 1, 3};
        a.lockedBuyQty = c.bought;
        a.lockedSellQty = c.sold;
        EXPECT_DOUBLE_EQ(CalcSingleOptionRisk(&a, c.currentOnly), c.risk) << c.what;
    }
    // A position without scenario risks counts as 0, as does a null asset.
    TAsset bare;
    bare.qty = -5;
    EXPECT_EQ(CalcSingleOptionRisk(&bare, true), 0);
    EXPECT_EQ(CalcSingleOptionRisk(nullptr, true), 0);
}

TEST(MDPlusOptions, PositionAndPremiumSums)
{
    TAsset call = Option("C", "B", ctCall_P, -3, Discs(0.1, 0.1));
    call.optParams->optionLot = 10;
    call.lockedSellQty = 2;
    call.lockedBuyQty = 4;
    call.premDelta1 = 1.5;
    call.premDelta2 = 0.25;
    double calls = 0;
    double puts = 0;
    OptPosSummator(&call, true, &calls, &puts);
    EXPECT_EQ(calls, -30);
    // With orders included, the sells join the position and the buys do not: (-3 - 2) * 10 = -50,
    // added to the -30 already there.
    OptPosSummator(&call, false, &calls, &puts);
    EXPECT_EQ(calls, -80);
    TAsset put = call;
    put.optParams->contractType = ctPut_M;
    put.varMargin = 9;
    OptPosSummator(&put, true, &calls, &puts);
    EXPECT_EQ(puts, -30);
    TAsset bare;
    bare.type = atOption;
    // An option without parameters has neither type nor lot and changes neither sum.
    OptPosSummator(&bare, true, &calls, &puts);
    EXPECT_EQ(calls, -80);
    EXPECT_EQ(puts, -30);

    EXPECT_EQ(CalcPremOptDelta(&call), 1.75);
    EXPECT_EQ(CalcPremOptDelta(&put), 0);
    EXPECT_EQ(CalcPremOptDelta(nullptr), 0);

    TInitCurrencyMap init;
    SumOptPremiumAndVMInitial(call, init); // premium: -3 * 5
    SumOptPremiumAndVMInitial(put, init);  // variation margin 9
    SumOptPremiumAndVMInitial(bare, init); // nothing
    TAsset excluded = call;
    excluded.premiumExcluded = true;
    SumOptPremiumAndVMInitial(excluded, init);
    // The call gives -15 and the put its variation margin of 9 in place of a premium. The asset
    // without parameters and the excluded one add nothing, which leaves -6.
    EXPECT_EQ(init["SUR"].premiumAndVM, -6);
    EXPECT_EQ(init["SUR"].margin, 0);

    TCorrCurrencyMap corr;
    SumOptPremiumAndVMCorr(call, false, 1.75, corr);
    SumOptPremiumAndVMCorr(put, true, 1.75, corr);
    SumOptPremiumAndVMCorr(excluded, true, 1.75, corr);
    const TCUREx& r = corr["SUR"];
    EXPECT_EQ(r.premChange[0], 1.75);
    EXPECT_EQ(r.premChange[2], 1.75);
    EXPECT_EQ(r.varMargin, 9);
    // Buy orders are counted here and sell orders are not. The lot of 10 plays no part in the
    // premium.
    EXPECT_EQ(r.premWithBuys, (-3 + 4) * 5);
    // Just the first call reaches this sum: the put counts by its variation margin, and a second
    // -15 would show that the excluded call had been let in.
    EXPECT_EQ(r.premPositions, -15);
}

TEST(MDPlusOptions, RelativeRiskVectorFloor)
{
    const TRelRiskRows relRows = {{{-10, 5}, {3, 4}, {-1, -2}}, {{-1, 0}, {0, 0}, {0, -70}}};
    struct Case
    {
        double floor;
        std::vector<double> row;
    };
    // The first scenario adds -10 and -1 to -11, the last adds -2 and -70 to -72, and the middle
    // one holds gains. No entry may be better than minus the floor, so a floor of 5 gives -11, -5
    // and -72, and a floor of 50 also replaces the -11.
    const Case cases[] = {{50, {-50, -50, -72}}, {5, {-11, -5, -72}}, {0, {-11, 0, -72}}};
    for (const Case& c : cases)
    {
        // A row is already present, to show that the result is appended and the earlier row kept.
        TScenarioRows rows = {{1, 2, 3}};
        CalcOptRelRiskVector(relRows, c.floor, rows);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows.back(), c.row) << c.floor;
    }
    TScenarioRows rows;
    // Without relative rows nothing is appended, not even a row made of the floor.
    CalcOptRelRiskVector({}, 50, rows);
    EXPECT_TRUE(rows.empty());
}

TEST(MDPlusOptions, GroupThresholdMargin)
{
    const TDiscountsEx discounts = Discs(0.2, 0.3);
    struct Case
    {
        const char* what;
        double baseQty;
        double baseSold;
        bool currentOnly;
        double threshold;
    };
    // Ten short calls on a base at 50 with the long rate of 0.2 give 10 * 50 * 0.2 = 100; the
    // short rate of 0.3 would give 150. Ten units of the base cover the calls and bring it to 0.
    const Case cases[] = {
        {"no base position", 0, 0, true, 100},
        {"covered by a long base", 10, 0, true, 0},
        {"the base sold by orders no longer covers", 10, 10, false, 100},
        {"sold orders do not count for the position", 10, 10, true, 0},
    };
    for (const Case& c : cases)
    {
        TAssetGroup group("B", "SUR", discounts);
        TAsset call = Option("C", "B", ctCall_P, -10, discounts, 50);
        group.AddAsset("C", call);
        if (c.baseQty != 0)
        {
            TAsset base = Base(c.baseQty, 50);
            base.lockedSellQty = c.baseSold;
            group.AddAsset("B", base);
        }
        TOptCalcDataSet set;
        // Starts at a value no case expects, so a threshold left unwritten would fail the check.
        double threshold = -1;
        AggregateDataForOptGroupsCalc(group, c.currentOnly, threshold, &set);
        EXPECT_NEAR(threshold, c.threshold, 1e-9) << c.what;
        EXPECT_EQ(set.baseToOption.at("B"), "C") << c.what;
    }

    // The first option met on a base is the reference: its lot and
    // coefficient price the threshold.
    TAssetGroup group("B", "SUR", discounts);
    // The two options differ in lot, coefficient and underlying price. Had the second been the
    // reference, the result would be 1100.
    TAsset first = Option("C1", "B", ctCall_P, -10, discounts, 500);
    first.optParams->optionLot = 10;
    first.optParams->thresholdCoeff = 2;
    TAsset second = Option("C2", "B", ctCall_P, -10, discounts, 50);
    group.AddAsset("C1", first);
    group.AddAsset("C2", second);
    TOptCalcDataSet set;
    double threshold = 0;
    AggregateDataForOptGroupsCalc(group, true, threshold, &set);
    // (-10 * 10 - 10) lots * 0.2 * (500 / 10) * 2.
    EXPECT_NEAR(threshold, 2200, 1e-9);
    // Being the reference matters for the threshold alone: both options still add a scenario row.
    EXPECT_EQ(set.scenarioRows.size(), 2u);
}

TEST(MDPlusOptions, RelativeRiskSubGroupsSplitTheBase)
{
    TAssetGroup group("IDX", "SUR", Discs(0.1, 0.1));
    group.AddAsset("B", Base(100, 10, 0.1));
    struct Case
    {
        double deltaQty;
        double up, down;
        double time;
    };
    TRelRiskSubGroups sub;
    // The value holds the delta quantity of the options with this time, then their own change when
    // the base rises and when it falls.
    sub["B"][0.25] = {30, {0, 0}};
    sub["B"][0.5] = {90, {0, 0}};
    TRemainingBase remaining;
    // Shares 25 and 75 of the base, each worth n * 10 * 0.1.
    EXPECT_NEAR(CalcOptGroupRelRiskFullNetto(group, sub, 0, remaining), 100, 1e-9);
    EXPECT_EQ(remaining.at("B"), 0);
    // The options' own changes offset the base's; the floor holds.
    sub["B"][0.25] = {30, {-10, 30}};
    remaining.clear();
    // The share of 25 gains or loses 25. With the options' -10 and 30 the two outcomes become 15
    // and 5, both gains, so this subgroup costs nothing and the 75 of the other remains.
    EXPECT_NEAR(CalcOptGroupRelRiskFullNetto(group, sub, 0, remaining), 75, 1e-9);
    EXPECT_NEAR(CalcOptGroupRelRiskFullNetto(group, sub, 500, remaining), 500, 1e-9);
    EXPECT_EQ(remaining.at("B"), -100); // a second pass takes from what is left
    // Delta quantities against the base's direction absorb nothing.
    sub.clear();
    sub["B"][0.25] = {-30, {0, 0}};
    remaining.clear();
    EXPECT_EQ(CalcOptGroupRelRiskFullNetto(group, sub, 0, remaining), 0);
    EXPECT_EQ(remaining.at("B"), 100);
    // A base outside the group: nothing to split.
    sub.clear();
    sub["X"][0.25] = {30, {0, 0}};
    remaining.clear();
    EXPECT_EQ(CalcOptGroupRelRiskFullNetto(group, sub, 0, remaining), 0);
    // An entry is created for the unknown base as well, with nothing left to give.
    EXPECT_EQ(remaining.at("X"), 0);

    // Options on the group's own base indicator stay out of the subgroups.
    TAssetGroup withOptions("IDX", "SUR", Discs(0.1, 0.1));
    TAsset onBase = Option("C1", "B", ctCall_P, 2, Discs(0.1, 0.1));
    onBase.optParams->inRelRiskSubGroups = true;
    onBase.optParams->relDeltas = {{1, 2}, {3, 4}};
    TAsset onIndicator = onBase;
    onIndicator.optParams->baseKey = "IDX";
    TAsset shortDeltas = onBase;
    // Has deltas for scenario 0 and none for scenario 1, so filling for index 1 below must pass it
    // over.
    shortDeltas.optParams->relDeltas = {{1, 2}};
    withOptions.AddAsset("C1", onBase);
    withOptions.AddAsset("C2", onIndicator);
    withOptions.AddAsset("C3", shortDeltas);
    TRelRiskSubGroups filled;
    FillRelRiskSubGroups(withOptions, 1, filled);
    ASSERT_EQ(filled.size(), 1u);
    const auto& entry = filled.at("B").at(0.25);
    // The delta pair is taken as it stands, while the delta quantity below is multiplied by the
    // position of 2.
    EXPECT_EQ(entry.second.first, 3);
    EXPECT_EQ(entry.second.second, 4);
    EXPECT_NEAR(entry.first, 2 * Delta(&*onBase.optParams), 1e-12);
}

TEST(MDPlusOptions, InitialRisksOfACoveredCall)
{
    const TDiscountsEx discounts = Discs(0.1, 0.1);
    TAssetGroup group("SBER", "SUR", discounts);
    group.AddAsset("SBER", Base(100, 100));
    const TAsset call = Option("SBER-C", "SBER", ctCall_P, -100, discounts);
    group.AddAsset("SBER-C", call);
    // This future has neither price nor quantity; it contributes its variation margin, in a
    // currency of its own.
    TAsset fut;
    fut.type = atFutures;
    fut.varMargin = 12;
    fut.SetVarMargCurrCode(nullptr, "USD");
    group.AddAsset("F", fut);

    TOptCalcDataSetEx set;
    TInitCurrencyMap premiums;
    double half = 0;
    double netto = 0;
    CalcInitRisksOfGroupWithOptions(group, nullptr, premiums, half, netto);
    // Without a data set the call adds no risk and no premium. Had it added the premium, the SUR
    // sum below would be -1000 instead of -500.
    EXPECT_EQ(half, 0);
    CalcInitRisksOfGroupWithOptions(group, &set, premiums, half, netto);

    const BaseAsset2OptCalcParams grid = PrepOptCalcParams(100, discounts);
    BaseAsset2OptCalcParams baseGrid = grid;
    // The argument is the price, giving the risks of one unit of the base; the quantity comes in
    // through Scaled.
    baseGrid.CalcNonOptionScenRisks(100);
    const std::vector<std::vector<double>> rows = {Scaled(baseGrid.scenarioRisks, 100),
                                                   Scaled(call.scenarioRisks, -100)};
    // A covered call: the base's loss is offset by the short call's gain
    // netto, never half-netto. The base covers the call: no threshold.
    EXPECT_NEAR(netto, WorstSum(rows, false), 1e-9);
    EXPECT_NEAR(half, WorstSum(rows, true), 1e-9);
    EXPECT_LT(netto, half);
    EXPECT_NEAR(premiums["SUR"].premiumAndVM, -500, 1e-12);
    EXPECT_NEAR(premiums["USD"].premiumAndVM, 12, 1e-12);

    // Uncovered, the threshold joins the half-netto risk (no relative risk).
    TAssetGroup naked("SBER", "SUR", discounts);
    naked.AddAsset("SBER-C", call);
    // Rows of the covered group would otherwise remain and join the sums of the uncovered one.
    set.clear();
    CalcInitRisksOfGroupWithOptions(naked, &set, premiums, half, netto);
    // 100 short calls * price 100 * rate 0.1 = 1000, with no base to cover them.
    const double threshold = ThresMargin(-100, 0, 0, 0, discounts, 100, 1);
    EXPECT_NEAR(threshold, 1000, 1e-9);
    EXPECT_NEAR(half, WorstSum({Scaled(call.scenarioRisks, -100)}, true) + threshold, 1e-9);
    EXPECT_NEAR(netto, WorstSum({Scaled(call.scenarioRisks, -100)}, false) + threshold, 1e-9);
}

TEST(MDPlusOptions, CorrectedRisksWithOrdersAndLog)
{
    const TDiscountsEx discounts = Discs(0.1, 0.1);
    // A group with futures and no options: no relative-risk rows, so the
    // threshold margin (0 without options) is added once.
    TAssetGroup futures("SI", "SUR", discounts);
    TAsset fut = Priced(atFutures, 2, 100, 0.05);
    fut.lockedSellQty = 5;
    fut.varMargin = 3;
    fut.SetVarMargCurrCode(nullptr, "SUR");
    futures.AddAsset("SI", fut);
    TOptCalcDataSet set;
    TAssetGroupRisk gr;
    TCorrCurrencyMap currencies;
    // A null data set gives zero risk and premium and leaves the currency sums alone: the
    // variation margin below is 3, not 6.
    EXPECT_EQ(CalcCorrRisksOfGroupWithOptions(futures, nullptr, false, true, gr, currencies), std::make_pair(0.0, 0.0));
    const auto [risk, premium] = CalcCorrRisksOfGroupWithOptions(futures, &set, false, true, gr, currencies);
    // Positions 2 and -3 after the orders: the worse per scenario, then the
    // larger instruments value 3 * 100 * 0.05.
    BaseAsset2OptCalcParams grid = PrepOptCalcParams(100, discounts);
    grid.CalcNonOptionScenRisks(100);
    std::vector<double> row = grid.scenarioRisks;
    for (double& e : row)
    {
        // The two positions have opposite signs, so the worse of them is zero or less in every
        // scenario, and cutting gains changes nothing in this row.
        e = std::min(-3 * e, 2 * e);
    }
    EXPECT_NEAR(risk, WorstSum({row}, true) + 15, 1e-9);
    EXPECT_EQ(premium, 0);
    EXPECT_EQ(currencies["SUR"].varMargin, 3);
    EXPECT_EQ(gr.instrRelRisk, 15);
    EXPECT_EQ(gr.thresMarg, 0);
    EXPECT_FALSE(gr.optionsGroup);
    ASSERT_EQ(gr.assetRisks.size(), 1u);
    const TRiskEx& record = gr.assetRisks.begin()->second;
    EXPECT_TRUE(record.marginal);
    EXPECT_EQ(record.v[rvRelRisk], 0.05);
    // The record of the asset holds the scenario part by itself; the 15 of relative risk is not
    // mixed in.
    EXPECT_NEAR(record.v[rvOptRisk], WorstSum({row}, true), 1e-9);

    // Options with a relative-risk rate: the relative-risk row joins the
    // scenarios and the threshold is not added again.
    TAssetGroup options("IDX", "SUR", discounts);
    options.hasOptions = true;
    // Ten units at 100 with a rate of 0.02 give the 20 that the expected risk below adds to the
    // scenario part.
    options.AddAsset("B", Base(10, 100, 0.02));
    TAsset call = Option("C", "B", ctCall_P, -10, discounts);
    call.relRiskRate = 0.05;
    call.premDelta1 = 2;
    options.AddAsset("C", call);
    // With zero quantity and no orders, this put adds neither a scenario row nor a risk record.
    TAsset idle = Option("P", "B", ctPut_P, 0, discounts);
    options.AddAsset("P", idle);
    set.clear();
    // The result still holds the futures record, which must not be counted with the two expected
    // below.
    gr.Clear();
    const auto [optRisk, optPremium] = CalcCorrRisksOfGroupWithOptions(options, &set, false, true, gr, currencies);
    EXPECT_EQ(set.relRiskRows.size(), 1u);
    EXPECT_EQ(set.scenarioRows.size(), 3u); // base, call, relative risk
    // Receives the index of the worst scenario, which is then used to read the relative-risk row
    // at the same place.
    size_t worst = 0;
    EXPECT_NEAR(optRisk, CalcHalfNettoOptionsRisk(&set.scenarioRows, worst) + 20, 1e-9);
    EXPECT_EQ(optPremium, 2);
    EXPECT_TRUE(gr.optionsGroup);
    // The relative-risk row comes last. Its value in the worst scenario is reported as a positive
    // amount, or as 0 when it is no loss.
    EXPECT_NEAR(gr.optRelRisk, Positive(-set.scenarioRows.back()[worst]), 1e-12);
    // The idle put has no position and no orders: no record.
    EXPECT_EQ(gr.assetRisks.size(), 2u);
    EXPECT_EQ(gr.assetRisks.count("P"), 0u);
    EXPECT_EQ(gr.assetRisks.find("C")->second.v[rvOptPremChange], 2);
}
