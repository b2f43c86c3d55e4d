/*
 * Computes the risk of asset groups that hold options, on current positions for the initial
 * figures and on the positions after orders for the corrected ones. AggregateDataForOptGroupsCalc
 * fills a shared data set with scenario rows, relative-risk rows and option sums per base, and the
 * two group functions reduce it to risk amounts. The order of steps matters, because the
 * relative-risk vector is appended to the same scenario rows that the netting steps read. The
 * functions add to the data set and never clear it, so rows from an earlier use take part in the
 * next.
 */
#include "MDPlusOptions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Rounding.h"
#include "Tolerance.h"

namespace DL
{
namespace MDPLUS
{
namespace
{
bool IsMarginedOption(const TAsset& asset)
{
    return asset.optParams && (asset.optParams->contractType == ctCall_M || asset.optParams->contractType == ctPut_M);
}

// The position after all sells and the one after all buys.
struct TOrderPositions
{
    // A quantity of 10 with 15 being sold and 5 being bought runs from -5 to 15. With locked
    // quantities of zero or more, qty lies between lo and hi, so the worst case of a risk linear
    // in quantity sits at one of the ends.
    explicit TOrderPositions(const TAsset& asset)
        : lo((asset.qty - asset.lockedSellQty).asDouble()), hi((asset.qty + asset.lockedBuyQty).asDouble())
    {
    }
    // Both ends must vanish: 5 held with all 5 being sold has lo 0 but hi 5 and still counts.
    bool BothZero() const { return MIsZero(lo) && MIsZero(hi); }

    double lo;
    double hi;
};
} // namespace

// The result is zero or negative. worst starts at 0, so a position that gains in every scenario
// reports no risk.
double CalcSingleOptionRisk(const TAsset* asset, bool currentOnly)
{
    if (asset == nullptr || asset->scenarioRisks.empty())
    {
        return 0;
    }
    const double q = asset->qty.asDouble();
    double worst = 0;
    if (currentOnly)
    {
        if (asset->qty.isZero())
        {
            return 0;
        }
        for (double r : asset->scenarioRisks)
        {
            worst = std::min(worst, r * q);
        }
        return worst;
    }
    if (asset->qty.isZero() && asset->lockedBuyQty.isZero() && asset->lockedSellQty.isZero())
    {
        return 0;
    }
    const TOrderPositions p(*asset);
    for (double r : asset->scenarioRisks)
    {
        // With qty 10, lo -5 and hi 15, a scenario of -3 gives -45 through hi, and one of 3 gives
        // -15 through lo.
        worst = std::min({worst, r * q, r * p.hi, r * p.lo});
    }
    return worst;
}

void OptPosSummator(const TAsset* asset, bool currentOnly, double* callSum, double* putSum)
{
    if (asset == nullptr || !asset->optParams)
    {
        return;
    }
    // Once orders count, sells are deducted but buys are left out: 10 held, 4 being sold and an
    // option lot of 100 add 600. Either sum may be null, and that kind is then skipped.
    const double q = currentOnly ? asset->qty.asDouble() : (asset->qty - asset->lockedSellQty).asDouble();
    const double lots = asset->optParams->optionLot * q;
    double* sum = IsCallContract(asset->optParams->contractType) ? callSum : putSum;
    if (sum != nullptr)
    {
        *sum += lots;
    }
}

void SumOptPremiumAndVMBase(const TAsset& asset, double& sum)
{
    if (!asset.optParams)
    {
        return;
    }
    // premiumExcluded holds back the premium only; a margined option adds its variation margin
    // whatever that flag says.
    if (IsMarginedOption(asset))
    {
        sum += asset.varMargin;
    }
    else if (!asset.premiumExcluded)
    {
        sum += asset.qty.asDouble() * asset.theorPrice;
    }
}

void SumOptPremiumAndVMInitial(const TAsset& asset, TInitCurrencyMap& currencies)
{
    SumOptPremiumAndVMBase(asset, currencies[asset.GetVarMargCurrCode()].premiumAndVM);
}

// The unnamed bool has no effect on the result.
void SumOptPremiumAndVMCorr(const TAsset& asset, bool, double premChange, TCorrCurrencyMap& currencies)
{
    if (!asset.optParams)
    {
        return;
    }
    TCUREx& record = currencies[asset.GetVarMargCurrCode()];
    if (IsMarginedOption(asset))
    {
        record.varMargin += asset.varMargin;
    }
    else if (!asset.premiumExcluded)
    {
        // With 10 held, 5 being bought and a theoretical price of 2, the first sum grows by 30 and
        // the second by 20. Locked sells enter neither.
        record.premWithBuys += (asset.qty + asset.lockedBuyQty).asDouble() * asset.theorPrice;
        record.premPositions += asset.qty.asDouble() * asset.theorPrice;
        for (double& change : record.premChange)
        {
            // Each slot receives the full change; it is not split among them.
            change += premChange;
        }
    }
}

// TAsset::NullifyAllLockeds clears both parts, so after that call this gives 0.
double CalcPremOptDelta(const TAsset* asset)
{
    if (asset == nullptr || !asset->optParams ||
        (asset->optParams->contractType != ctCall_P && asset->optParams->contractType != ctPut_P))
    {
        return 0;
    }
    return asset->premDelta1 + asset->premDelta2;
}

void FillOptionsGroupRisk(const TAsset& asset, bool currentOnly, TScenarioRows& rows)
{
    // A position without scenarios adds no row: an empty row would stand
    // for the whole group's scenarios when it came first.
    if (asset.scenarioRisks.empty())
    {
        return;
    }
    // Scaled as a copy, because scenarioRisks has to stay per unit: scaling the field itself would
    // multiply it again on the next pass.
    std::vector<double> row = asset.scenarioRisks;
    if (currentOnly)
    {
        if (asset.qty.isZero())
        {
            return;
        }
        const double q = asset.qty.asDouble();
        for (double& e : row)
        {
            e *= q;
        }
    }
    else
    {
        const TOrderPositions p(asset);
        if (p.BothZero())
        {
            return;
        }
        for (double& e : row)
        {
            // Unlike CalcSingleOptionRisk, this keeps gains in the row: with lo 5 and hi 15, a
            // scenario of 2 gives 10 and one of -2 gives -30.
            e = std::min(p.lo * e, p.hi * e);
        }
    }
    rows.push_back(std::move(row));
}

void FillOptGroupRelRisk(TAsset& asset, const TDiscountsEx& discounts, double shift, bool currentOnly,
                         TRelRiskRows& rows)
{
    if (!asset.optParams)
    {
        return;
    }
    TOptParams& params = *asset.optParams;
    const BaseAsset2OptCalcParams grid = PrepOptCalcParams(params.underlyingPrice, discounts);
    std::vector<std::pair<double, double>> deltas = ScenarioOptRelRiskDeltas(&params, grid, shift);
    if (currentOnly)
    {
        if (asset.qty.isZero())
        {
            return;
        }
        const double q = asset.qty.asDouble();
        for (auto& [up, down] : deltas)
        {
            up *= q;
            down *= q;
        }
        // Kept on the option for FillRelRiskSubGroups, which reads one scenario of it later. Only
        // the current-position pass stores it, and it has to be a copy because deltas is moved
        // away below.
        params.relDeltas = deltas;
    }
    else
    {
        const TOrderPositions p(asset);
        if (p.BothZero())
        {
            return;
        }
        for (auto& [up, down] : deltas)
        {
            // Up and down are bounded separately and may come from different ends: with lo -5 and
            // hi 15, an up of 2 gives -10 and a down of -2 gives -30.
            up = std::min(p.hi * up, p.lo * up);
            down = std::min(p.hi * down, p.lo * down);
        }
    }
    rows.push_back(std::move(deltas));
}

// Adds up the worse of the up and down losses per scenario, without letting one option's gain
// offset another's loss. Pairs (-5, 2) and (3, -4) make 9, stored as -9; a floor of 12 would store
// -12.
void CalcOptRelRiskVector(const TRelRiskRows& relRows, double floor, TScenarioRows& rows)
{
    if (relRows.empty())
    {
        // No row is pushed, so the floor is not applied here; both group functions then add the
        // threshold themselves.
        return;
    }
    std::vector<double> r(relRows.front().size(), 0.0);
    for (const auto& row : relRows)
    {
        // The first row fixes the number of scenarios. Longer rows are cut, and shorter ones add
        // nothing past their end.
        const size_t n = std::min(row.size(), r.size());
        for (size_t j = 0; j < n; ++j)
        {
            const double m = std::min(row[j].first, row[j].second);
            if (MIsLTZero(m))
            {
                r[j] += -m;
            }
        }
    }
    for (double& e : r)
    {
        e = -std::max(e, floor);
    }
    rows.push_back(std::move(r));
}

double CalcOptionsGroupThresMargin(const TOptionPosSums& sums, const TAssetGroup& group,
                                   const TBaseToOptionMap& baseToOption, bool currentOnly)
{
    double total = 0;
    for (const auto& [baseKey, callsAndPuts] : sums)
    {
        const auto option = baseToOption.find(baseKey);
        if (option == baseToOption.end())
        {
            continue;
        }
        // A base that the group does not hold counts as a zero position at both ends.
        double c = 0;
        double d = 0;
        if (const TAsset* base = group.GetAssetPointer(baseKey))
        {
            if (currentOnly)
            {
                c = d = base->qty.asDouble();
            }
            else
            {
                const TOrderPositions p(*base);
                c = p.lo;
                d = p.hi;
            }
        }
        double unitPrice = 0;
        double coefficient = 1;
        TDiscountsEx discounts = group.discounts;
        const TAsset* reference = group.GetAssetPointer(option->second);
        if (reference != nullptr && reference->optParams)
        {
            const TOptParams& o = *reference->optParams;
            // Price per unit of the underlying: 50000 with an option lot of 100 gives 500. A lot
            // of zero is taken as 1 to avoid a division by zero.
            unitPrice = o.underlyingPrice / (o.optionLot == 0 ? 1 : o.optionLot);
            coefficient = o.thresholdCoeff;
            discounts = reference->discounts;
        }
        total += ThresMargin(callsAndPuts.first, callsAndPuts.second, c, d, discounts, unitPrice, coefficient);
    }
    return total;
}

void AggregateDataForOptGroupsCalc(TAssetGroup& group, bool currentOnly, double& threshold, TOptCalcDataSet* set)
{
    // Without a data set, threshold keeps the value the caller gave it.
    if (set == nullptr)
    {
        return;
    }
    for (auto& [key, asset] : group.GetAssetsEx())
    {
        if (asset.type == atOption)
        {
            FillOptionsGroupRisk(asset, currentOnly, set->scenarioRows);
            if (!asset.optParams)
            {
                continue;
            }
            const std::string baseKey = asset.optParams->baseKey;
            // emplace does not overwrite, so the first option met for a base stays its reference,
            // from which CalcOptionsGroupThresMargin takes the unit price, coefficient and
            // discounts.
            set->baseToOption.emplace(baseKey, asset.optParams->optionKey);
            if (!MIsZero(asset.relRiskRate))
            {
                FillOptGroupRelRisk(asset, group.discounts, asset.relRiskRate, currentOnly, set->relRiskRows);
            }
            auto& sums = set->optionPosSums[baseKey];
            OptPosSummator(&asset, currentOnly, &sums.first, &sums.second);
        }
        else
        {
            BaseAsset2OptCalcParams grid = PrepOptCalcParams(asset.price, group.discounts);
            grid.CalcNonOptionScenRisks(asset.price);
            // Replaces the asset's own scenario risks with those of the price grid, so that
            // non-option positions join the rows of the options. The corrected calculation reads
            // them again for the log.
            asset.scenarioRisks = grid.scenarioRisks;
            FillOptionsGroupRisk(asset, currentOnly, set->scenarioRows);
        }
    }
    // Has to follow the loop, because it needs the complete call and put sums of each base.
    threshold = CalcOptionsGroupThresMargin(set->optionPosSums, group, set->baseToOption, currentOnly);
}

void FillRelRiskSubGroups(const TAssetGroup& group, size_t index, TRelRiskSubGroups& subGroups)
{
    for (const auto& [key, asset] : group.GetAssets())
    {
        if (asset.type != atOption || !asset.optParams)
        {
            continue;
        }
        const TOptParams& o = *asset.optParams;
        // relDeltas must already hold the chosen scenario, so options that the current-position
        // pass did not fill are passed over, as are options whose base key is the group's own
        // name.
        if (!o.inRelRiskSubGroups || o.relDeltas.size() <= index || o.baseKey == group.name)
        {
            continue;
        }
        // The exact time is the key, so two options share an entry only if their timeToExpiry is
        // the same number.
        auto& entry = subGroups[o.baseKey][o.timeToExpiry];
        entry.second.first += o.relDeltas[index].first;
        entry.second.second += o.relDeltas[index].second;
        // Delta is multiplied by the quantity here, while the up and down amounts above were
        // already scaled in FillOptGroupRelRisk.
        entry.first += Delta(&o) * asset.qty.asDouble();
    }
}

double CalcOptGroupRelRiskFullNetto(const TAssetGroup& group, const TRelRiskSubGroups& subGroups, double floor,
                                    TRemainingBase& remaining)
{
    double sum = 0;
    for (const auto& [baseKey, expiries] : subGroups)
    {
        int64_t c = 0;
        double price = 0;
        double rate = 0;
        if (const TAsset* base = group.GetAssetPointer(baseKey))
        {
            c = base->qty.GetScaled(0);
            price = base->price;
            rate = base->relRiskRate;
        }
        const double s = c < 0 ? -1 : 1;
        // Nearer expiries first, so the split is the same from run to run.
        std::vector<double> times;
        double total = 0;
        for (const auto& [time, entry] : expiries)
        {
            times.push_back(time);
            total += std::max(0.0, s * entry.first);
        }
        std::sort(times.begin(), times.end());
        // The divisor is never below the position or the total, so the shares add up to at most 1
        // and, rounding aside, the expiries cannot absorb more than the base holds. A share of 0.6
        // of 10 absorbs 6.
        const double g = std::max(std::fabs(static_cast<double>(c)), total);
        int64_t absorbed = 0;
        for (double time : times)
        {
            const auto& [deltaQty, upDown] = expiries.at(time);
            const double share = MIsZero(g) ? 0 : std::max(0.0, deltaQty * s) / g;
            const int64_t n = static_cast<int64_t>(MRound(share * static_cast<double>(c)));
            const double m = static_cast<double>(n) * price * rate;
            // The larger loss of the two price directions counts. With m 100, up -130 and down 80
            // they are 30 and 20, so 30 is added; when neither direction loses, nothing is.
            sum += Positive(std::max(-m - upDown.first, m - upDown.second));
            absorbed += n;
        }
        // The first entry for a base starts from its full position, and later ones only take off
        // what they absorbed.
        const auto [it, inserted] = remaining.emplace(baseKey, c - absorbed);
        if (!inserted)
        {
            it->second -= absorbed;
        }
    }
    return std::max(sum, floor);
}

void CalcInitRisksOfGroupWithOptions(TAssetGroup& group, TOptCalcDataSetEx* set, TInitCurrencyMap& premiums,
                                     double& halfNetting, double& netting)
{
    if (set == nullptr)
    {
        return;
    }
    double threshold = 0;
    AggregateDataForOptGroupsCalc(group, true, threshold, set);
    size_t worst = 0;
    // Has to run before CalcOptRelRiskVector appends its row, or relative risk would enter the
    // netted figure here and again through full. The worst scenario it finds also selects the
    // deltas for the subgroups.
    netting = CalcNettoOptionsRisk(&set->scenarioRows, worst);
    FillRelRiskSubGroups(group, worst, set->relRiskSubGroups);
    const double full = CalcOptGroupRelRiskFullNetto(group, set->relRiskSubGroups, threshold, set->remainingBase);

    double instruments = 0;
    double nettedInstruments = 0;
    for (const auto& [key, asset] : group.GetAssets())
    {
        if (asset.type == atOption)
        {
            SumOptPremiumAndVMInitial(asset, premiums);
            continue;
        }
        double v = std::fabs(asset.qty.asDouble() * asset.price * asset.relRiskRate);
        instruments += v;
        if (asset.type == atFutures)
        {
            premiums[asset.GetVarMargCurrCode()].premiumAndVM += asset.varMargin;
        }
        // What the relative-risk subgroups absorbed of a base position is
        // netted already.
        const auto left = set->remainingBase.find(key);
        if (left != set->remainingBase.end())
        {
            // If 6 of 10 were absorbed, only 4 are charged in the netted sum, while instruments
            // above keeps all 10.
            v = std::fabs(static_cast<double>(left->second) * asset.price * asset.relRiskRate);
        }
        nettedInstruments += v;
    }
    // full already has the threshold as its floor, so the threshold is not added again.
    netting = full + nettedInstruments + netting;
    CalcOptRelRiskVector(set->relRiskRows, threshold, set->scenarioRows);
    size_t halfWorst = 0;
    halfNetting = CalcHalfNettoOptionsRisk(&set->scenarioRows, halfWorst) + instruments;
    // With no relative-risk rows the threshold did not reach the scenario rows as a floor, so it
    // is added here instead.
    if (set->relRiskRows.empty())
    {
        halfNetting += threshold;
    }
}

// Returns the risk and the premium change side by side, without adding one to the other. A null
// set gives zeros and leaves groupRisk and currencies untouched.
std::pair<double, double> CalcCorrRisksOfGroupWithOptions(TAssetGroup& group, TOptCalcDataSet* set, bool flag,
                                                          bool withLog, TAssetGroupRisk& groupRisk,
                                                          TCorrCurrencyMap& currencies)
{
    if (set == nullptr)
    {
        return {0, 0};
    }
    double threshold = 0;
    AggregateDataForOptGroupsCalc(group, false, threshold, set);
    CalcOptRelRiskVector(set->relRiskRows, threshold, set->scenarioRows);
    size_t worst = 0;
    const double risk = CalcHalfNettoOptionsRisk(&set->scenarioRows, worst);

    double instruments = 0;
    double premiumSum = 0;
    for (const auto& [key, asset] : group.GetAssets())
    {
        const TOrderPositions p(asset);
        double premChange = 0;
        if (asset.type == atOption)
        {
            premChange = CalcPremOptDelta(&asset);
            premiumSum += premChange;
            SumOptPremiumAndVMCorr(asset, flag, premChange, currencies);
        }
        else
        {
            // Takes the end of the order range with the larger exposure: lo -5, hi 15, price 100
            // and rate 0.1 give 150.
            instruments += std::max(std::fabs(p.lo * asset.price * asset.relRiskRate),
                                    std::fabs(p.hi * asset.price * asset.relRiskRate));
            if (asset.type == atFutures)
            {
                currencies[asset.GetVarMargCurrCode()].varMargin += asset.varMargin;
            }
        }
        // Only the log record is skipped; the sums above already include the asset.
        if (!withLog || p.BothZero())
        {
            continue;
        }
        TRiskEx record;
        record.params.FillFromAsset(asset, true);
        record.marginal = true;
        // The same scenario index serves each asset, so the logged losses belong to one common
        // scenario. An asset with too few scenarios shows 0.
        const double s = worst < asset.scenarioRisks.size() ? asset.scenarioRisks[worst] : 0;
        const double loss = std::min(p.lo * s, p.hi * s);
        if (MIsLEZero(loss))
        {
            record.v[rvOptRisk] += std::fabs(loss);
        }
        record.v[rvRelRisk] = asset.relRiskRate;
        record.v[rvOptPremChange] += premChange;
        groupRisk.assetRisks.insert(key, record);
    }

    double result = risk + instruments;
    if (withLog)
    {
        groupRisk.instrRelRisk = instruments;
        groupRisk.thresMarg = threshold;
        groupRisk.optionsGroup = group.hasOptions;
    }
    if (set->relRiskRows.empty())
    {
        result += threshold;
    }
    else if (withLog && !set->scenarioRows.empty())
    {
        // The last row is the relative-risk vector only because CalcOptRelRiskVector appended it
        // after the position rows, so no row may be pushed in between. It holds losses as
        // negatives, which is why the sign is turned.
        const std::vector<double>& last = set->scenarioRows.back();
        groupRisk.optRelRisk = worst < last.size() ? Positive(-last[worst]) : 0;
    }
    return {result, premiumSum};
}
} // namespace MDPLUS
} // namespace DL
