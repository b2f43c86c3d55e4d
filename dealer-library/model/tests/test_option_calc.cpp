/*
 * Tests option prices and deltas, the scenario grid around a base price, and the risk figures
 * built on it. PrepOptCalcParams turns a pair of discounts into a row of prices, and the scenario
 * functions revalue an option at each of them under two volatilities, giving rows of twice the
 * grid's count. The worst-scenario functions then add such rows column by column and report the
 * largest loss and its position. Where two routes must run the same arithmetic the tests demand
 * exact equality; tolerances are kept for reference numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "OptionCalc.h"
#include "OptionInputs.h"
#include "ValueTypes.h"

using namespace DL;

namespace
{
// Only the two discounts vary between the tests; the other constructor arguments are held fixed.
TDiscountsEx Discounts(double dLong, double dShort)
{
    return TDiscountsEx(dLong, dShort, 1, 1e50, "", false, false);
}

TOptParams Option(TContractType type, double S, double K, double T, double q, double r, double sigma)
{
    return PricingInputs(type, S, K, T, q, r, sigma);
}

// The option at the money that the scenario tests price on the grid of
// discounts 0.1 and 0.2.
TOptParams ScenarioOption(TContractType type)
{
    return WithScenarios(Option(type, 100, 100, 0.5, 0, 0.05, 0.25), 0.1, 0.2);
}

// Takes the record by value so that a temporary can be passed, although Delta wants a pointer.
double DeltaOf(TOptParams params)
{
    return Delta(&params);
}
} // namespace

TEST(OptionCalc, NormalDistributionIsSymmetricByConstruction)
{
    EXPECT_NEAR(CumulativeNormalDistr(0), 0.5, 1e-9);
    for (double x : {0.1, 0.5, 1.0, 1.96, 3.0, 7.5})
    {
        // Exact equality holds only if the negative side is computed as 1 minus the positive side.
        // Two separate approximations could differ in their last bits and break the symmetry.
        EXPECT_EQ(CumulativeNormalDistr(-x), 1 - CumulativeNormalDistr(x)) << x;
    }
    EXPECT_NEAR(CumulativeNormalDistr(1.96), 0.9750021, 1e-7);
}

TEST(OptionCalc, PricesAndDeltas)
{
    struct Case
    {
        const char* what;
        TContractType type;
        double S, K, T, q, r, sigma;
        double price;
        double tolerance;
    };
    // With q equal to r the forward price is the spot itself, so call and put at the money cost
    // the same. With no time left only the intrinsic value remains: 110 - 100 = 10. A zero strike
    // cannot go through the logarithm of S / K, so it needs its own branch, with 100 * exp(-0.05),
    // about 95.12, for the call. A spot or a future returns its strike, 42 or 43, and ignores the
    // base price of 100.
    const Case cases[] = {
        {"call at the money", ctCall_P, 100, 100, 1, 0, 0.05, 0.2, 10.4505756193, 1e-9},
        {"put at the money", ctPut_P, 100, 100, 1, 0, 0.05, 0.2, 5.5735180694, 1e-9},
        {"margined call prices as a call", ctCall_M, 100, 100, 1, 0, 0.05, 0.2, 10.4505756193, 1e-9},
        {"futures formula call (q = r)", ctCall_P, 100, 100, 1, 0.05, 0.05, 0.2, 7.5770933579, 1e-9},
        {"futures formula put (q = r)", ctPut_M, 100, 100, 1, 0.05, 0.05, 0.2, 7.5770933579, 1e-9},
        {"expired call in the money", ctCall_P, 110, 100, 0, 0, 0.05, 0.2, 10, 1e-12},
        {"expired call at the money", ctCall_P, 100, 100, 0, 0, 0.05, 0.2, 0, 1e-12},
        {"zero strike call is the discounted base", ctCall_P, 100, 0, 1, 0.05, 0.05, 0.2, 100 * std::exp(-0.05), 1e-12},
        {"zero strike put is worthless, never negative", ctPut_P, 100, 0, 1, 0.05, 0.05, 0.2, 0, 0},
        {"spot is priced at the strike", ctSpot, 100, 42, 1, 0, 0.05, 0.2, 42, 0},
        {"future is priced at the strike", ctFut, 100, 43, 1, 0, 0.05, 0.2, 43, 0},
    };
    for (const Case& c : cases)
    {
        // A tolerance of 0 in the table demands the exact value.
        EXPECT_NEAR(OptionTheoreticalPrice(c.type, c.S, c.K, c.T, c.q, c.r, c.sigma), c.price, c.tolerance) << c.what;
        const TOptParams p = Option(c.type, c.S, c.K, c.T, c.q, c.r, c.sigma);
        // The record form and the form with separate arguments must agree to the last bit.
        EXPECT_EQ(OptionTheoreticalPrice(p), OptionTheoreticalPrice(c.type, c.S, c.K, c.T, c.q, c.r, c.sigma))
            << c.what;
    }

    EXPECT_NEAR(DeltaOf(Option(ctCall_P, 100, 100, 1, 0, 0.05, 0.2)), 0.6368305905, 1e-9);
    // With q = 0 the put's delta is the call's minus 1, here about -0.363.
    EXPECT_NEAR(DeltaOf(Option(ctPut_M, 100, 100, 1, 0, 0.05, 0.2)),
                DeltaOf(Option(ctCall_P, 100, 100, 1, 0, 0.05, 0.2)) - 1, 1e-12);
    EXPECT_EQ(DeltaOf(Option(ctSpot, 100, 100, 1, 0, 0.05, 0.2)), 1.0);
    EXPECT_EQ(DeltaOf(Option(ctFut, 100, 100, 1, 0, 0.05, 0.2)), 1.0);
    // At strike zero the call moves one for one with its base and the put does not move at all.
    EXPECT_EQ(DeltaOf(Option(ctCall_P, 100, 0, 1, 0, 0.05, 0.2)), 1.0);
    EXPECT_EQ(DeltaOf(Option(ctPut_P, 100, 0, 1, 0, 0.05, 0.2)), 0.0);

    // A negative time has no price, whatever the strike.
    EXPECT_TRUE(std::isnan(OptionTheoreticalPrice(ctCall_P, 100, 100, -1, 0, 0.05, 0.2)));
    // A put with strike zero is otherwise worth 0, so the check for negative time has to come
    // before the zero-strike branch.
    EXPECT_TRUE(std::isnan(OptionTheoreticalPrice(ctPut_P, 100, 0, -1, 0, 0.05, 0.2)));
    EXPECT_TRUE(std::isnan(DeltaOf(Option(ctCall_P, 100, 100, -1, 0, 0.05, 0.2))));

    // The record form with another price and a scaled volatility.
    const TOptParams p = Option(ctCall_P, 100, 100, 1, 0, 0.05, 0.1);
    // A volatility of 0.1 scaled by 2.0 is exactly 0.2 in binary, which allows an exact
    // comparison.
    EXPECT_EQ(OptionTheoreticalPrice(p, 100, 2.0), OptionTheoreticalPrice(ctCall_P, 100, 100, 1, 0, 0.05, 0.2));
}

// Needs no reference prices: call minus put must equal the discounted base minus the discounted
// strike, whatever the volatility. For S = 100 and q = 0 that is 100 - 100 * exp(-0.0375), about
// 3.68.
TEST(OptionCalc, PutCallParity)
{
    const double spots[] = {50, 90, 100, 130, 400};
    for (double S : spots)
    {
        for (double q : {0.0, 0.03})
        {
            const double call = OptionTheoreticalPrice(ctCall_P, S, 100, 0.75, q, 0.05, 0.3);
            const double put = OptionTheoreticalPrice(ctPut_P, S, 100, 0.75, q, 0.05, 0.3);
            EXPECT_NEAR(call - put, S * std::exp(-q * 0.75) - 100 * std::exp(-0.05 * 0.75), 1e-12) << S << " " << q;
        }
    }
}

TEST(OptionCalc, ScenarioGrid)
{
    struct Case
    {
        double dLong, dShort;
        uint64_t count;
        double first, step;
    };
    // The grid runs from price * (1 - dLong) to price * (1 + dShort), both ends included, so the
    // step is the width divided by count - 1. Discounts 0.1 and 0.2 span 90 to 120, and 11
    // scenarios give 30 / 10 = 3. With a single scenario that divisor would be 0, hence the step
    // of 0.
    const Case cases[] = {
        {0.25, 0.25, 18, 75, 50.0 / 17},
        {0.1, 0.2, 11, 90, 3},
        {0.5, 1.5, 73, 0, 200.0 / 72}, // wider than the price: both taken as 1
        {0.01, 0.0, 0, 0, 0},          // rounds to no scenario
        {0.02, 0.0, 1, 98, 0},         // a single scenario has no step
        {0, 0, 0, 0, 0},
        {-0.5, 0.1, 0, 0, 0}, // a negative range is no range
    };
    for (const Case& c : cases)
    {
        BaseAsset2OptCalcParams grid = PrepOptCalcParams(100, Discounts(c.dLong, c.dShort));
        EXPECT_EQ(grid.count, c.count) << c.dLong << "/" << c.dShort;
        EXPECT_NEAR(grid.first, c.first, 1e-12) << c.dLong << "/" << c.dShort;
        EXPECT_NEAR(grid.step, c.step, 1e-12) << c.dLong << "/" << c.dShort;
        // The grid starts without risks; they exist only after CalcNonOptionScenRisks has run.
        EXPECT_TRUE(grid.scenarioRisks.empty());

        EXPECT_EQ(grid.CalcNonOptionScenRisks(100), 100);
        // Two halves, one for each volatility, to line up with the rows of options. A plain
        // holding does not depend on volatility, so its second half repeats the first.
        ASSERT_EQ(grid.scenarioRisks.size(), 2 * c.count);
        for (uint64_t i = 0; i < c.count; ++i)
        {
            EXPECT_NEAR(grid.scenarioRisks[i], c.first + i * c.step - 100, 1e-9);
            EXPECT_EQ(grid.scenarioRisks[c.count + i], grid.scenarioRisks[i]);
        }
    }
}

TEST(OptionCalc, OptionScenarioChangesAndFloor)
{
    // Eleven prices: 90, 93 and so on up to 120.
    const BaseAsset2OptCalcParams grid = PrepOptCalcParams(100, Discounts(0.1, 0.2));
    TOptParams call = ScenarioOption(ctCall_P);

    // A missing option and a grid without scenarios both give an empty row instead of an error.
    EXPECT_TRUE(ScenarioOptRisk(nullptr, grid, 0.01).empty());
    EXPECT_TRUE(ScenarioOptRisk(&call, PrepOptCalcParams(100, Discounts(0, 0)), 0.01).empty());

    // A floor of 0 leaves the plain price changes, which can be compared with direct pricing.
    const std::vector<double> risks = ScenarioOptRisk(&call, grid, 0.0);
    ASSERT_EQ(risks.size(), 22u);
    // The reference is the price at the present base and unscaled volatility, the same for both
    // halves.
    const double base = OptionTheoreticalPrice(call);
    for (uint64_t i = 0; i < grid.count; ++i)
    {
        const double p = grid.first + i * grid.step;
        // The first half is priced with the volatility scaled by 1.1, the second with 0.8, at the
        // same base prices.
        EXPECT_EQ(risks[i], OptionTheoreticalPrice(call, p, 1.1) - base);
        EXPECT_EQ(risks[grid.count + i], OptionTheoreticalPrice(call, p, 0.8) - base);
    }
    // A call gains as its base rises.
    EXPECT_LT(risks.front(), 0);
    EXPECT_GT(risks[grid.count - 1], 0);

    // The floor: a spot "option" never changes, so every entry is the
    // floor's negative; a forward priced at its strike neither.
    TOptParams spot = Option(ctSpot, 100, 100, 1, 0, 0.05, 0.2);
    for (double r : ScenarioOptRisk(&spot, grid, 0.01))
    {
        EXPECT_EQ(r, -0.01);
    }
    // An expired call struck just below one scenario: no change takes the
    // floor's negative, a change of 0.004 the floor, a larger one stays.
    const TOptParams expired = Option(ctCall_P, 100, 101.996, 0, 0, 0.05, 0.2);
    const std::vector<double> edges = ScenarioOptRisk(&expired, grid, 0.01);
    ASSERT_EQ(edges.size(), 22u);
    // With no time left volatility has no effect, so both halves must show the same numbers.
    for (uint64_t half : {uint64_t{0}, grid.count})
    {
        EXPECT_EQ(edges[half + 3], -0.01); // 99: out of the money
        EXPECT_EQ(edges[half + 4], 0.01);  // 102: 0.004
        // The scenario price is 105, and 105 - 101.996 = 3.004 lies above the floor and is kept.
        EXPECT_NEAR(edges[half + 5], 3.004, 1e-9);
    }
    // Deep out of the money: tiny positive changes become the floor itself.
    TOptParams far = Option(ctCall_P, 100, 1000, 0.1, 0, 0.0, 0.2);
    const std::vector<double> floored = ScenarioOptRisk(&far, grid, 0.01);
    for (double r : floored)
    {
        EXPECT_TRUE(r == 0.01 || r == -0.01) << r;
    }
}

TEST(OptionCalc, RelativeRiskDeltas)
{
    const BaseAsset2OptCalcParams grid = PrepOptCalcParams(100, Discounts(0.1, 0.2));
    TOptParams put = ScenarioOption(ctPut_P);
    EXPECT_TRUE(ScenarioOptRelRiskDeltas(nullptr, grid, 0.05).empty());
    // Each pair holds the change when the base moves 5% up, then 5% down, from the scenario's own
    // price rather than from today's. At the first scenario that means 94.5 and 85.5 against 90.
    const auto deltas = ScenarioOptRelRiskDeltas(&put, grid, 0.05);
    ASSERT_EQ(deltas.size(), 22u);
    for (uint64_t i = 0; i < grid.count; ++i)
    {
        const double c = grid.first + i * grid.step;
        EXPECT_EQ(deltas[i].first, OptionTheoreticalPrice(put, 1.05 * c, 1.1) - OptionTheoreticalPrice(put, c, 1.1));
        EXPECT_EQ(deltas[i].second, OptionTheoreticalPrice(put, 0.95 * c, 1.1) - OptionTheoreticalPrice(put, c, 1.1));
        EXPECT_EQ(deltas[grid.count + i].first,
                  OptionTheoreticalPrice(put, 1.05 * c, 0.8) - OptionTheoreticalPrice(put, c, 0.8));
        // A put loses when its base rises and gains when it falls.
        EXPECT_LT(deltas[i].first, 0);
        EXPECT_GT(deltas[i].second, 0);
    }
}

TEST(OptionCalc, WorstScenarioSums)
{
    struct Case
    {
        const char* what;
        // One row for each position, one column for each scenario; the first row fixes how many
        // columns count.
        TScenarioRows rows;
        double netto;
        size_t nettoIndex;
        double halfNetto;
        size_t halfNettoIndex;
    };
    // In the first case the columns sum to -3 and -1, so the netto risk is 3 at index 0; with the
    // gains dropped they are -5 and -4, which gives 5. Risks are reported as positive numbers. A
    // later column wins only if it is worse by more than the tolerance: -2.00000001 does not
    // displace -2. In the case with the longer row the -100 is ignored, because the first row has
    // only two columns.
    const Case cases[] = {
        {"gains offset losses only netto", {{-5, 3}, {2, -4}}, 3, 0, 5, 0},
        {"later worse scenario wins", {{-1, -2, -6}, {0, -1, 1}}, 5, 2, 6, 2},
        {"ties keep the earlier scenario", {{-2, -2.00000001}}, 2, 0, 2, 0},
        {"no rows", {}, 0, 0, 0, 0},
        {"empty first row", {{}, {1, 2}}, 0, 0, 0, 0},
        {"a longer row adds only the first row's scenarios", {{-1, 0}, {0, -3, -100}}, 3, 1, 3, 1},
        {"a shorter row adds what it has", {{-1, -2}, {-5}}, 6, 0, 6, 0},
    };
    for (const Case& c : cases)
    {
        // An index no case expects, so a function that fails to write it is caught, even for empty
        // input.
        size_t index = 99;
        EXPECT_DOUBLE_EQ(CalcNettoOptionsRisk(&c.rows, index), c.netto) << c.what;
        EXPECT_EQ(index, c.nettoIndex) << c.what;
        // Set again so that the second function cannot pass on the index left by the first.
        index = 99;
        EXPECT_DOUBLE_EQ(CalcHalfNettoOptionsRisk(&c.rows, index), c.halfNetto) << c.what;
        EXPECT_EQ(index, c.halfNettoIndex) << c.what;
    }
    size_t index = 99;
    // Null rows count as no rows: the risk is 0 and the index is still written.
    EXPECT_EQ(CalcNettoOptionsRisk(nullptr, index), 0);
    EXPECT_EQ(index, 0u);
}

TEST(OptionCalc, ThresholdMargin)
{
    struct Case
    {
        const char* what;
        double calls, puts, baseLong, baseShort, dLong, dShort, unitPrice, coeff;
        double margin;
    };
    // Short calls are charged with dLong and short puts with dShort, each on the part the base
    // does not cover. Ten short calls against a base of 5 leave 5 * 0.2 * 50 = 50. With both sides
    // short, 100 and 150 are not added; the larger counts. One discount above 1 raises both to 1,
    // so the calls cost 10 * 1 * 50 = 500 although their own discount is 0.2.
    const Case cases[] = {
        {"short calls, no base", -10, 0, 0, 0, 0.2, 0.3, 50, 1, 100},
        {"short calls covered by a long base", -10, 0, 10, 10, 0.2, 0.3, 50, 1, 0},
        {"short calls half covered", -10, 0, 5, 5, 0.2, 0.3, 50, 1, 50},
        {"short puts, no base", 0, -10, 0, 0, 0.2, 0.3, 50, 2, 300},
        {"short puts covered by a short base", 0, -10, 0, -10, 0.2, 0.3, 50, 1, 0},
        {"both sides short: the worse counts", -10, -10, 0, 0, 0.2, 0.3, 50, 1, 150},
        {"a discount above 1 takes both as 1", -10, 0, 0, 0, 0.2, 1e50, 50, 1, 500},
        {"long positions need no threshold", 10, 10, 0, 0, 0.2, 0.3, 50, 1, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(
            ThresMargin(c.calls, c.puts, c.baseLong, c.baseShort, Discounts(c.dLong, c.dShort), c.unitPrice, c.coeff),
            c.margin, 1e-9)
            << c.what;
    }
}

TEST(OptionCalc, DataSetsClearEverything)
{
    // Every container gets an entry first, so that none of the checks for emptiness below can pass
    // by default.
    TOptCalcDataSetEx set;
    set.baseToOption["B"] = "O";
    set.scenarioRows.push_back({1, 2});
    set.relRiskRows.push_back({{1, 2}});
    set.optionPosSums["B"] = {1, 2};
    set.remainingBase["B"] = 5;
    set.relRiskSubGroups["B"][0.5] = {1, {2, 3}};
    TOptCalcDataSet& base = set;
    // Called through the base type on purpose: clear has to be virtual, or containers that belong
    // to the derived set would keep their entries and leak into the next calculation.
    base.clear();
    EXPECT_TRUE(set.baseToOption.empty());
    EXPECT_TRUE(set.scenarioRows.empty());
    EXPECT_TRUE(set.relRiskRows.empty());
    EXPECT_TRUE(set.optionPosSums.empty());
    EXPECT_TRUE(set.remainingBase.empty());
    EXPECT_TRUE(set.relRiskSubGroups.empty());
}
