/*
 * Prices options by a closed formula and turns price differences over a grid of base prices into
 * scenario risks and a threshold margin. PrepOptCalcParams comes first: its grid drives the
 * scenario methods, which lay out 2 * count entries, the first half for raised volatility and the
 * second for lowered. Rows of that layout are then added up column by column to find the worst
 * scenario, so rows that meet in one sum must come from grids of the same shape.
 */
#include "OptionCalc.h"

#include <algorithm>
#include <cmath>

#include "Rounding.h"
#include "Tolerance.h"
#include "ValueTypes.h"

namespace DL
{
namespace
{
// A range wider than the whole price either way is priced as exactly that.
void CapDiscounts(double& dLong, double& dShort)
{
    // One side above 1 sets both: 1.2 and 0.3 become 1 and 1, not 1 and 0.3.
    if (dLong > 1 || dShort > 1)
    {
        dLong = 1;
        dShort = 1;
    }
}

double D1(double S, double K, double T, double q, double r, double sigma)
{
    // A long discount of 1 makes the first grid price 0, and the logarithm of 0 would be minus
    // infinity; the floor keeps it finite.
    const double ratio = MIsZero(K) ? 1e-10 : std::max(1e-10, S / K);
    const double v = sigma * std::sqrt(T);
    if (std::isnan(v))
    {
        // A negative time has no price and no delta; the floor below would
        // otherwise hide the NaN.
        return v;
    }
    // With no time or no volatility left the floored divisor makes the result huge, and its sign
    // alone tells whether the option ends in the money.
    return (std::log(ratio) + (r - q + sigma * sigma / 2) * T) / std::max(1e-10, std::fabs(v));
}

double ScenarioPrice(const BaseAsset2OptCalcParams& grid, uint64_t i)
{
    return grid.first + static_cast<double>(i) * grid.step;
}

template <class Sum>
double WorstScenarioSum(const TScenarioRows* rows, size_t& worstIndex, Sum add)
{
    // Set before the early return, so the caller gets a defined index for empty rows too.
    worstIndex = 0;
    if (rows == nullptr || rows->empty() || rows->front().empty())
    {
        return 0;
    }
    std::vector<double> sums(rows->front().size(), 0.0);
    for (const auto& row : *rows)
    {
        const size_t n = std::min(row.size(), sums.size());
        for (size_t j = 0; j < n; ++j)
        {
            sums[j] += add(row[j]);
        }
    }
    // The worst sum is the lowest signed one. Rows {-5, 1} and {4, -3} add up to -1 and -2, so the
    // result is 2 at index 1. Equal sums keep the earlier scenario.
    double worst = sums[0];
    for (size_t j = 1; j < sums.size(); ++j)
    {
        if (MIsLT(sums[j], worst))
        {
            worst = sums[j];
            worstIndex = j;
        }
    }
    return std::fabs(worst);
}
} // namespace

bool IsCallContract(TContractType type)
{
    return type == ctCall_P || type == ctCall_M;
}

bool IsPutContract(TContractType type)
{
    return type == ctPut_P || type == ctPut_M;
}

void TOptCalcDataSet::clear()
{
    baseToOption.clear();
    scenarioRows.clear();
    relRiskRows.clear();
    optionPosSums.clear();
}

void TOptCalcDataSetEx::clear()
{
    // The base sets must be emptied here as well, since this override replaces the base method for
    // calls through a TOptCalcDataSet.
    TOptCalcDataSet::clear();
    remainingBase.clear();
    relRiskSubGroups.clear();
}

// Takes the upper tail at |x| from a polynomial approximation and mirrors it for negative x,
// because N(-x) = 1 - N(x). At 0 the polynomial gives 1.2533, times 0.3989 is 0.5. A NaN passes
// through.
double CumulativeNormalDistr(double x)
{
    const double z = std::fabs(x);
    const double t = 1.0 / (1.0 + 0.2316419 * z);
    const double phi = 0.3989422804014327 * std::exp(-z * z / 2);
    const double poly =
        t * (0.31938153 + t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + t * 1.330274429))));
    const double p = 1.0 - phi * poly;
    return x >= 0 ? p : 1.0 - p;
}

double OptionTheoreticalPrice(TContractType type, double S, double K, double T, double q, double r, double sigma)
{
    if (!IsCallContract(type) && !IsPutContract(type))
    {
        return K;
    }
    // A zero strike is a sure exercise: the formula's floored ratio would
    // price that call at nothing and the put below zero. A negative time
    // still falls through to the formula and its NaN.
    if (MIsZero(K) && !(T < 0))
    {
        return IsCallContract(type) ? S * std::exp(-q * T) : 0.0;
    }
    // At expiry this yields the intrinsic value: S = 110, K = 100, T = 0 gives a huge d1 = d2,
    // both distributions become 1, and the call is worth 10 and the put 0.
    const double d1 = D1(S, K, T, q, r, sigma);
    const double d2 = d1 - sigma * std::sqrt(T);
    if (IsCallContract(type))
    {
        return S * std::exp(-q * T) * CumulativeNormalDistr(d1) - K * std::exp(-r * T) * CumulativeNormalDistr(d2);
    }
    return K * std::exp(-r * T) * CumulativeNormalDistr(-d2) - S * std::exp(-q * T) * CumulativeNormalDistr(-d1);
}

double OptionTheoreticalPrice(const TOptParams& params)
{
    return OptionTheoreticalPrice(params, params.underlyingPrice, 1.0);
}

double OptionTheoreticalPrice(const TOptParams& params, double price, double volatilityFactor)
{
    return OptionTheoreticalPrice(params.contractType, price, params.strike, params.timeToExpiry, params.dividendRate,
                                  params.riskFreeRate, params.volatility * volatilityFactor);
}

double Delta(const TOptParams* params)
{
    // A null record counts as the base asset itself, which moves one to one.
    if (params == nullptr || (!IsCallContract(params->contractType) && !IsPutContract(params->contractType)))
    {
        return 1.0;
    }
    const TOptParams& p = *params;
    // The same sure exercise as the price: a zero-strike call moves one to
    // one with its base, the put not at all.
    if (MIsZero(p.strike) && !(p.timeToExpiry < 0))
    {
        return IsCallContract(p.contractType) ? 1.0 : 0.0;
    }
    const double d1 = D1(p.underlyingPrice, p.strike, p.timeToExpiry, p.dividendRate, p.riskFreeRate, p.volatility);
    // The call's delta lies between 0 and 1, the put's between -1 and 0.
    return IsCallContract(p.contractType) ? CumulativeNormalDistr(d1) : -CumulativeNormalDistr(-d1);
}

double ThresMargin(double callQty, double putQty, double baseLong, double baseShort, const TDiscountsEx& discounts,
                   double unitPrice, double coefficient)
{
    double dl = discounts.DLong;
    double ds = discounts.DShort;
    CapDiscounts(dl, ds);
    // Quantities are signed. 10 sold calls against 4 long base units leave -6; at a discount of
    // 0.2 that is -1.2, and with a unit price of 100 and coefficient 1 the margin is 120.
    const double longSide = (callQty + std::max(baseLong, 0.0)) * dl;
    const double shortSide = (putQty + std::max(-baseShort, 0.0)) * ds;
    // The larger shortfall counts, not the sum of both; the 0.0 keeps a covered or bought position
    // from producing a negative margin.
    return -std::min({longSide, shortSide, 0.0}) * unitPrice * coefficient;
}

BaseAsset2OptCalcParams PrepOptCalcParams(double price, const TDiscountsEx& discounts)
{
    BaseAsset2OptCalcParams grid;
    double dl = discounts.DLong;
    double ds = discounts.DShort;
    CapDiscounts(dl, ds);
    // A negative range is clamped before it becomes a size: it means no
    // scenarios, not four billion of them.
    const double count = MRound((dl + ds) * 100 / 2.75);
    grid.count = count > 0 ? static_cast<uint64_t>(count) : 0;
    if (grid.count > 0)
    {
        grid.first = (1 - dl) * price;
        // The points span count - 1 gaps, so the last lands on the upper end. Price 100 with
        // discounts 0.2 and 0.2 gives 40 / 2.75, rounded to 15 points, from 80 to 120 in steps of
        // 2.857. A single point has no gap to divide by.
        grid.step = grid.count == 1 ? 0 : ((1 + ds) * price - grid.first) / static_cast<double>(grid.count - 1);
    }
    return grid;
}

double BaseAsset2OptCalcParams::CalcNonOptionScenRisks(double price)
{
    // Volatility does not move the base asset, yet both halves are filled so that this row lines
    // up with the option rows.
    scenarioRisks.assign(2 * count, 0.0);
    for (uint64_t i = 0; i < count; ++i)
    {
        const double change = ScenarioPrice(*this, i) - price;
        scenarioRisks[i] = change;
        scenarioRisks[count + i] = change;
    }
    return price;
}

std::vector<double> ScenarioOptRisk(const TOptParams* params, const BaseAsset2OptCalcParams& grid, double minChange)
{
    std::vector<double> risks;
    if (params == nullptr)
    {
        return risks;
    }
    // The reference uses the unscaled volatility, so a scenario at an unchanged base price still
    // shows the effect of the volatility shift.
    const double base = OptionTheoreticalPrice(*params, params->underlyingPrice, 1.0);
    risks.resize(2 * grid.count);
    for (uint64_t i = 0; i < grid.count; ++i)
    {
        const double p = ScenarioPrice(grid, i);
        risks[i] = OptionTheoreticalPrice(*params, p, 1 + params->volatilityUp) - base;
        risks[grid.count + i] = OptionTheoreticalPrice(*params, p, 1 - params->volatilityDown) - base;
    }
    for (double& risk : risks)
    {
        if (MIsLT(std::fabs(risk), minChange))
        {
            // Zero counts as a loss: with a minChange of 1, a change of 0.5 becomes 1, while -0.5
            // and 0 become -1.
            risk = MIsLEZero(risk) ? -minChange : minChange;
        }
    }
    return risks;
}

std::vector<std::pair<double, double>> ScenarioOptRelRiskDeltas(const TOptParams* params,
                                                                const BaseAsset2OptCalcParams& grid, double shift)
{
    std::vector<std::pair<double, double>> deltas;
    if (params == nullptr)
    {
        return deltas;
    }
    deltas.resize(2 * grid.count);
    const double factors[2] = {1 + params->volatilityUp, 1 - params->volatilityDown};
    for (int half = 0; half < 2; ++half)
    {
        const double f = factors[half];
        for (uint64_t i = 0; i < grid.count; ++i)
        {
            const double c = ScenarioPrice(grid, i);
            const double at = OptionTheoreticalPrice(*params, c, f);
            // Both moves are measured from the scenario price at the same volatility, not from the
            // current price: at c = 200 and a shift of 0.01 the option is priced at 202 and 198
            // against 200.
            deltas[half * grid.count + i] = {OptionTheoreticalPrice(*params, (1 + shift) * c, f) - at,
                                             OptionTheoreticalPrice(*params, (1 - shift) * c, f) - at};
        }
    }
    return deltas;
}

double CalcNettoOptionsRisk(const TScenarioRows* rows, size_t& worstIndex)
{
    return WorstScenarioSum(rows, worstIndex, [](double v) { return v; });
}

// The rows {-5, 1} and {4, -3} now add up to -5 and -3, so the result is 5 at index 0, where the
// netto sum gives 2 at index 1.
double CalcHalfNettoOptionsRisk(const TScenarioRows* rows, size_t& worstIndex)
{
    return WorstScenarioSum(rows, worstIndex, [](double v) { return Negative(v); });
}
} // namespace DL
