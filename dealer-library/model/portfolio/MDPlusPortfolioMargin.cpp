// The margins of an MD+ portfolio: the initial margin (gross with each
// group's netting type, netto with full netting), the corrected margin with
// the positions open orders would leave, and the margin parameters.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "MDPlusPortfolio.h"
#include "Tolerance.h"

namespace DL
{
namespace MDPLUS
{
namespace
{
// A non-marginal risk beyond this cannot be margined.
constexpr double UNMARGINABLE_RISK = 1e25;
// A finite number rather than a floating-point infinity, so cost minus margin stays an ordinary,
// hugely negative value. It lies above UNMARGINABLE_RISK, so a non-marginal risk set to it also
// stops the calculation.
constexpr double INFINITE_MARGIN = 1e50;

// One asset's discounted valuations of an initial-margin calculation.
template <class Risk>
void AggregateInitialRisksInto(const IMDPlusStorage& storage, const TAsset& x, const TDiscountsEx& discounts, bool own,
                               double e1, double e2, bool marginal, Risk& r1, Risk* r2, bool addToSecond,
                               int32_t netting)
{
    // Options add nothing here. Their risk comes from the option-set calculation or from the sums
    // of options outside a set, and adding it here too would count it twice.
    if (x.type == atOption)
    {
        return;
    }
    // The asset is valued once into its own record, which is then added to both targets, so
    // whatever reaches r2 is exactly a part of what r1 holds.
    Risk r;
    const TCUR pair{e2, 0};
    // A marginal asset with a zero price, or an option on shares, takes the non-marginal branch
    // below in spite of its marginal flag.
    if (marginal && !MIsZero(x.price) && x.type != atOptionOnShares)
    {
        // With full netting the long and short valuations are added as returned, so values of
        // opposite sign offset across the group's assets. The other branch splits them by sign
        // into separate sums, where nothing offsets at this stage.
        if (netting == 2)
        {
            r.v[rvFullRiskLong] += x.GetDiscInitialPosValuationFullNetting(discounts, own, true, e1, e2);
            r.v[rvFullRiskShort] += x.GetDiscInitialPosValuationFullNetting(discounts, own, false, e1, e2);
        }
        else
        {
            // The sign and the trend choose the field, and the stored amount is positive. A value
            // of -300 adds 300 to rvDShortV for a direct trend and to rvDLongVInv for an opposite
            // one; +300 goes to rvDLongV or rvDShortVInv. Zero adds nothing.
            const double v = x.GetDiscInitialPosValuation(discounts, own, e1, e2);
            const bool direct = x.trend != trendOpposite;
            if (v > 0)
            {
                r.v[direct ? rvDLongV : rvDShortVInv] += v;
            }
            else if (v < 0)
            {
                r.v[direct ? rvDShortV : rvDLongVInv] += -v;
            }
        }
        r.v[rvRelRisk] += x.GetRelativeRiskValuation(false, 0, netting == 2, 0, e1, pair);
    }
    else if (!(x.type == atOptionOnShares && storage.IsUseMarginalSignsFromDiscSettings()))
    {
        // Filled by the valuation as an output parameter and not read afterwards; the initial
        // margin has no critical flag.
        bool negative = false;
        const double v =
            x.GetDiscNMPosValuation(false, storage.IsUseMarginalSignsFromDiscSettings(), 2, 0, negative, e1, pair);
        // A negative valuation alone is a risk: -500 adds 500, while a positive value neither adds
        // risk nor reduces that of other assets.
        if (v < 0)
        {
            r.v[rvNMRisk] += -v;
        }
    }
    r1 += r;
    if (addToSecond && r2 != nullptr)
    {
        *r2 += r;
    }
}

// Evaluates every group of a map, or with operationOnly only the listed
// ones; false as soon as one group cannot be margined.
template <class Eval>
bool EvalGroups(TGroupMap& groups, const std::list<TGroupMap::iterator>* listed, bool operationOnly, Eval eval)
{
    // With operationOnly and no list, nothing is evaluated and the result is still true, so a
    // currency without operation groups contributes no group risk and does not fail the
    // calculation.
    if (operationOnly)
    {
        if (listed != nullptr)
        {
            for (const auto& group : *listed)
            {
                if (!eval(group->first, group->second))
                {
                    return false;
                }
            }
        }
        return true;
    }
    // Stops at the first failing group, so the caller's sums are then incomplete and must not be
    // used as a margin.
    for (auto& [groupKey, group] : groups)
    {
        if (!eval(groupKey, group))
        {
            return false;
        }
    }
    return true;
}

using TMoneyList = std::vector<std::pair<std::string, const TAsset*>>;

// A marginal money asset of a base-currency group is valued after the
// group's other assets, with what its currency's groups carry over; true
// when x was set aside.
bool SetAsideMoney(const std::string& key, const TAsset& x, bool marginal, const std::string& baseCurrency,
                   const TAsset*& baseMoney, TMoneyList& foreignMoney)
{
    // Non-marginal money is not set aside: it takes no figures carried over from its currency, so
    // the caller values it in the ordinary order.
    if (!marginal || x.type != atMoney)
    {
        return false;
    }
    if (key == baseCurrency)
    {
        baseMoney = &x;
    }
    else
    {
        // Stores the asset's address, not a copy, so the group must not change until the collected
        // money has been valued.
        foreignMoney.emplace_back(key, &x);
    }
    return true;
}

// The comparison is strict and ignores the sign: exactly 1e25 still passes, while the infinite
// margin of 1e50 does not.
bool Unmarginable(const TRiskEx& risk)
{
    return std::fabs(risk.v[rvNMRisk]) > UNMARGINABLE_RISK;
}

// The same test for the plain record, which the initial margin of the base-currency groups uses.
bool Unmarginable(const TRisk& risk)
{
    return std::fabs(risk.v[rvNMRisk]) > UNMARGINABLE_RISK;
}
} // namespace

namespace
{
// What both margin calculations gather of the options outside a set,
// started afresh for every set.
struct TOutOfSetSums
{
    // Base asset key to the option key first seen for it. That option later supplies price, lot,
    // coefficient and discounts for the whole base.
    TBaseToOptionMap outBaseToOption;
    TOptionPosSums outCallsAndPuts;
    double singleRiskSum = 0;
    // Tells a currency without such options from one whose option risks happen to add up to zero.
    bool present = false;
    // A single option with an excluded premium sets this for the currency, and the entire
    // out-of-set risk then counts as excluded.
    bool excluded = false;

    void ResetOutOfSet()
    {
        outBaseToOption.clear();
        outCallsAndPuts.clear();
        singleRiskSum = 0;
        present = false;
        excluded = false;
    }
};
} // namespace

// The working data of one initial-margin calculation.
struct TPortfolio::TInitRun : TOutOfSetSums
{
    // Borrowed from the caller and possibly null, when no breakdown by asset type is wanted.
    TInitMargNettoParamsEx* netto = nullptr;
    // Lives for the whole run and is not touched by ResetOutOfSet: currency groups write it first
    // and the base groups read it afterwards.
    TInitCurrencyMap currencies;
    // The netto counterpart of the margin in currencies, kept apart because money in the base
    // groups is valued once with the gross and once with the netto margin.
    std::unordered_map<std::string, double> nettoMargins;
    std::unique_ptr<TOptCalcDataSetEx> optionSet;
};

// The working data of one corrected-margin calculation.
struct TPortfolio::TCorrRun : TOutOfSetSums
{
    TCorrCurrencyMap currencies;
    std::unique_ptr<TOptCalcDataSet> optionSet;
    // Index 0 holds the risk with open buys and sells together, 1 with buys alone, 2 with sells
    // alone. Asset groups fill 1 and 2 only under currency risk netting. The margin itself is
    // built from index 0.
    double scenario[3] = {0, 0, 0};
    // The part of the matching scenario that must not be carried over to money in the base groups.
    double excludedScenario[3] = {0, 0, 0};
    double longCost = 0;
    double shortCost = 0;
    double excludedLongCost = 0;
    double excludedShortCost = 0;
    double total = 0;
    double decreaseRisk = 0;
    // One record reused by successive groups. It must be copied into groupRisks before the next
    // StartGroup clears it.
    TAssetGroupRisk gr;

    // The group's risk record started afresh for a group valued in
    // currency, and the option set emptied.
    TAssetGroupRisk& StartGroup(const TAssetGroup& group, const std::string& currency)
    {
        gr.Clear();
        gr.biDiscounts = group.discounts;
        gr.bi = group.name;
        gr.biCurr = currency;
        gr.nettingType = group.nettingType;
        if (optionSet)
        {
            optionSet->clear();
        }
        return gr;
    }
    // Leaves currencies, total and decreaseRisk alone, because those accumulate over the whole
    // calculation.
    void ResetCurrency()
    {
        ResetOutOfSet();
        std::fill(std::begin(scenario), std::end(scenario), 0.0);
        std::fill(std::begin(excludedScenario), std::end(excludedScenario), 0.0);
        longCost = shortCost = excludedLongCost = excludedShortCost = 0;
    }
};

// Ruble equivalents and metals are money by type but are reported under atUndef, which keeps them
// out of the money line of the netto breakdown.
int32_t TPortfolio::groupTypeForNetto(const TAssetGroup& group) const
{
    if (group.type == atMoney && (storage.IsRublesEquivalent(group.name) || storage.IsMetal(group.name)))
    {
        return atUndef;
    }
    return group.type;
}

bool TPortfolio::isOutOfSetOptionGroup(const TAssetGroup& group) const
{
    // This test comes first because the code below reads the first asset. An empty group returns
    // here with false.
    if (group.GetAssets().size() != 1)
    {
        return false;
    }
    const TAsset& only = group.GetAssets().begin()->second;
    // The group must bear the option's own key as its name; a lone option filed in a group of
    // another name still counts as part of a set.
    return only.optParams && group.name == only.optParams->optionKey;
}

// The option must have optParams, which isOutOfSetOptionGroup has checked before the call. Nothing
// is added to the margin here: CalcInitialMarg turns the sums into a risk once the currency's
// groups are done.
void TPortfolio::addOutOfSetOption(TInitRun& run, const TAsset& option, bool current) const
{
    const std::string& baseKey = option.optParams->baseKey;
    // A second option on the same base does not replace the first key, whereas its risk and its
    // call and put quantities are still added below.
    run.outBaseToOption.emplace(baseKey, option.optParams->optionKey);
    run.singleRiskSum += CalcSingleOptionRisk(&option, current);
    auto& sums = run.outCallsAndPuts[baseKey];
    OptPosSummator(&option, current, &sums.first, &sums.second);
    run.present = true;
}

double TPortfolio::CalcOutOfSetOptionsRisk(const TBaseToOptionMap& baseToOption, double singleRiskSum,
                                           const TOptionPosSums& callsAndPuts, bool initial, double* threshold) const
{
    double sum = 0;
    for (const auto& [baseKey, quantities] : callsAndPuts)
    {
        // Used when no option is found for the base; otherwise the option's own discounts replace
        // it.
        TDiscountsEx discounts = NM_Discs;
        const TAsset* base = GetAssetPointer(baseKey);
        const auto optionKey = baseToOption.find(baseKey);
        const TAsset* option = optionKey == baseToOption.end() ? nullptr : GetAssetPointer(optionKey->second);
        double price = 0;
        double coefficient = 1.0;
        if (option != nullptr && option->optParams)
        {
            const TOptParams& o = *option->optParams;
            // Brings the underlying price down to one unit: 50000 with a lot of 100 gives 500. A
            // lot of 0 is taken as 1 to avoid a division by zero.
            price = o.underlyingPrice / (o.optionLot == 0 ? 1 : o.optionLot);
            coefficient = o.thresholdCoeff;
            discounts = option->discounts;
        }
        // A base asset missing from the portfolio counts as a zero position, so the options stand
        // uncovered.
        const double p = base == nullptr ? 0 : base->qty.asDouble();
        double low = p;
        double high = p;
        // The corrected margin looks at the range open orders could lead to. A position of 100
        // with 30 locked for sale and 20 for purchase gives 70 to 120; the initial margin uses 100
        // for both ends.
        if (!initial && base != nullptr)
        {
            low = p - base->lockedSellQty.asDouble();
            high = p + base->lockedBuyQty.asDouble();
        }
        sum += ThresMargin(quantities.first, quantities.second, low, high, discounts, price, coefficient);
    }
    if (threshold != nullptr)
    {
        *threshold = sum;
    }
    // The summed single risks are negative for a loss, hence the sign change. With -800 and a
    // threshold margin of 500 the result is 800; with -300 it is 500.
    return std::max(-singleRiskSum, sum);
}

// Adds one currency group to the caller's sums and returns false when it cannot be margined.
// exGross, exNetto and exCost take the parts that are also in gross, netto and cost but must not
// be carried over to the base groups.
bool TPortfolio::evalInitOtherGroup(TInitRun& run, TAssetGroup& group, double& gross, double& netto, double& exGross,
                                    double& exNetto, double& cost, double& exCost) const
{
    // Tested before the general option branch, which would otherwise send a lone option through
    // the set calculation. The risk of such an option is not in gross yet when this returns.
    if (group.optionWithPosition && isOutOfSetOptionGroup(group))
    {
        const TAsset& x = group.GetAssets().begin()->second;
        SumOptPremiumAndVMBase(x, run.currencies[x.GetVarMargCurrCode()].premiumAndVM);
        run.excluded = run.excluded || x.premiumExcluded;
        addOutOfSetOption(run, x, true);
        return true;
    }
    if (group.optionWithPosition)
    {
        double g = 0;
        double n = 0;
        // Without an option set g and n stay zero, so the group adds no risk.
        if (run.optionSet)
        {
            CalcInitRisksOfGroupWithOptions(group, run.optionSet.get(), run.currencies, g, n);
        }
        gross += g;
        netto += n;
        if (group.excludedRisk)
        {
            exGross += g;
            exNetto += n;
        }
        SumInitMargByTypeOfAsset(run.netto, static_cast<EAssetType>(groupTypeForNetto(group)), n);
        return true;
    }
    const bool own = storage.IsUseOwnAssetDiscInSets();
    // a is the gross risk and b its excluded part; e and f are the same two under full netting.
    TRiskEx a, b, e, f;
    for (const auto& [key, x] : group.GetAssets())
    {
        if (x.type == atOptionOnShares || x.type == atUndef)
        {
            continue;
        }
        const bool marginal = IsSecMarginForMDPlusClient(storage, x.discounts);
        // A non-marginal asset is excluded as well: its risk counts in the total but does not
        // reduce what the currency's money is valued with.
        const bool excluded = !marginal || group.excludedRisk || x.premiumExcluded;
        if (marginal)
        {
            // Futures and options bring variation margin instead of a cost, booked under the
            // currency that margin is paid in, which may differ from the group's currency.
            if (x.type == atFutures || x.type == atOption)
            {
                run.currencies[x.GetVarMargCurrCode()].premiumAndVM += x.varMargin;
            }
            else
            {
                const double c = x.GetAssetCost(storage, 0.0);
                cost += c;
                if (excluded)
                {
                    exCost += c;
                }
            }
        }
        AggregateInitialRisksInto(storage, x, group.discounts, own, 0, 0, marginal, a, &b, excluded, group.nettingType);
        // A group of netting type 2 is already fully netted by the call above, so it is not valued
        // again; its results are copied after the loop.
        if (group.nettingType != 2)
        {
            AggregateInitialRisksInto(storage, x, group.discounts, own, 0, 0, marginal, e, &f, excluded, 2);
        }
        // Testing a is enough for e too, because the non-marginal risk is worked out the same way
        // for both netting types.
        if (Unmarginable(a))
        {
            return false;
        }
    }
    if (group.nettingType == 2)
    {
        e = a;
        f = b;
    }
    gross += a.CalcTotalRisk();
    exGross += b.CalcTotalRisk();
    netto += e.CalcTotalRisk();
    exNetto += f.CalcTotalRisk();
    SumInitMargByTypeOfAsset(run.netto, static_cast<EAssetType>(groupTypeForNetto(group)), e.CalcTotalRisk());
    return true;
}

// Values a base-currency group in two passes: ordinary assets first, then marginal money, which
// needs the cost, margin and variation margin collected under its currency. Returns false when the
// group cannot be margined.
bool TPortfolio::evalInitBaseGroup(TInitRun& run, TAssetGroup& group, double& gross, double& netto) const
{
    if (group.optionWithPosition)
    {
        // Base groups carry nothing over to other groups, so the excluded sums are thrown away.
        // One variable can serve for both cost parameters because the option branches do not touch
        // them.
        double unused = 0;
        double exUnused = 0;
        double costUnused = 0;
        return evalInitOtherGroup(run, group, gross, netto, unused, exUnused, costUnused, costUnused);
    }
    const bool own = storage.IsUseOwnAssetDiscInSets();
    // A base-currency group of netting type 0 nets as type 1 does: its
    // netto risk holds all its assets, not its base money alone.
    const bool nettoToo = group.nettingType != 2;
    TRisk a, e;
    const TAsset* baseMoney = nullptr;
    TMoneyList foreignMoney;
    // e2 and e2Netto differ in the margin deducted from the carried-over cost, gross for a and
    // netto for e. The result is false once a has become unmarginable.
    auto aggregate = [&](const TAsset& x, double e1, double e2, double e2Netto, bool marginal)
    {
        AggregateInitialRisksInto(storage, x, group.discounts, own, e1, e2, marginal, a, static_cast<TRisk*>(nullptr),
                                  false, group.nettingType);
        if (nettoToo)
        {
            AggregateInitialRisksInto(storage, x, group.discounts, own, e1, e2Netto, marginal, e,
                                      static_cast<TRisk*>(nullptr), false, 2);
        }
        return !Unmarginable(a);
    };
    for (const auto& [key, x] : group.GetAssets())
    {
        const bool marginal = IsSecMarginForMDPlusClient(storage, x.discounts);
        // Futures count here whether marginal or not, options only when marginal.
        if (x.type == atFutures || (x.type == atOption && marginal))
        {
            run.currencies[x.GetVarMargCurrCode()].premiumAndVM += x.varMargin;
        }
        // Money has to wait because assets later in this loop may still add variation margin to
        // its currency.
        if (SetAsideMoney(key, x, marginal, baseCurrCode, baseMoney, foreignMoney))
        {
            continue;
        }
        if (!aggregate(x, 0, 0, 0, marginal))
        {
            return false;
        }
    }
    for (const auto& [key, y] : foreignMoney)
    {
        // Looked up with find, so a currency without a record is valued with default figures and
        // no empty record is created.
        const auto record = run.currencies.find(key);
        const TCURInit rec = record == run.currencies.end() ? TCURInit() : record->second;
        const auto nettoMargin = run.nettoMargins.find(key);
        const double nm = nettoMargin == run.nettoMargins.end() ? 0 : nettoMargin->second;
        // With a carried cost of 1000, a gross margin of 300 and a netto margin of 200, the money
        // is valued with 700 for the gross risk and 800 for the netto risk.
        if (!aggregate(*y, rec.premiumAndVM, rec.cost - rec.margin, rec.cost - nm, true))
        {
            return false;
        }
    }
    // Base money takes over variation margin and premium alone; no cost or margin is passed for
    // its own currency.
    if (baseMoney != nullptr)
    {
        const auto record = run.currencies.find(baseCurrCode);
        const double premium = record == run.currencies.end() ? 0 : record->second.premiumAndVM;
        if (!aggregate(*baseMoney, premium, 0, 0, true))
        {
            return false;
        }
    }
    if (!nettoToo)
    {
        e = a;
    }
    gross += a.CalcTotalRisk();
    netto += e.CalcTotalRisk();
    SumInitMargByTypeOfAsset(run.netto, static_cast<EAssetType>(groupTypeForNetto(group)), e.CalcTotalRisk());
    return true;
}

// Returns gross and netto margin. Currency groups must come before base groups, since they fill
// the records that foreign money in the base groups reads. When a group cannot be margined, both
// figures are 1e50, and the netto breakdown may already hold amounts from groups valued before it.
std::pair<double, double> TPortfolio::CalcInitialMarg(TInitMargNettoParamsEx* netto) const
{
    const std::pair<double, double> unmarginable{INFINITE_MARGIN, INFINITE_MARGIN};
    TInitRun run;
    run.netto = netto;
    if (withOptions)
    {
        run.optionSet = std::make_unique<TOptCalcDataSetEx>();
    }
    double totalGross = 0;
    double totalNetto = 0;
    auto clearOptionSet = [&run]()
    {
        // Emptied before each group, so that the options of one set do not enter the risk of the
        // next.
        if (run.optionSet)
        {
            run.optionSet->clear();
        }
    };
    // The options outside any set of one currency; 0 without any.
    auto outOfSetRisk = [&]()
    {
        if (!run.present)
        {
            return 0.0;
        }
        // The true argument asks for the present base position, without the range that open orders
        // would span.
        const double risk =
            CalcOutOfSetOptionsRisk(run.outBaseToOption, run.singleRiskSum, run.outCallsAndPuts, true, nullptr);
        if (netto != nullptr)
        {
            netto->options += risk;
        }
        return risk;
    };
    for (auto& [currency, groups] : currGroups)
    {
        double gross = 0, nettoSum = 0, exGross = 0, exNetto = 0, cost = 0, exCost = 0;
        run.ResetOutOfSet();
        auto eval = [&](const std::string&, TAssetGroup& group)
        {
            clearOptionSet();
            return evalInitOtherGroup(run, group, gross, nettoSum, exGross, exNetto, cost, exCost);
        };
        if (!EvalGroups(groups, nullptr, false, eval))
        {
            return unmarginable;
        }
        const double o = outOfSetRisk();
        gross += o;
        nettoSum += o;
        // The out-of-set risk is one figure for the currency and cannot be divided, so it is
        // excluded as a whole.
        if (run.excluded)
        {
            exGross += o;
            exNetto += o;
        }
        // With different currencies allowed in sets nothing is carried over here; the records then
        // hold just the variation margin and premium.
        if (!diffCurrAssetsInSets)
        {
            TCURInit& record = run.currencies[currency];
            // The margin tied up in the currency without its excluded part: a gross of 500 with
            // 120 excluded carries 380. The lower bound keeps a negative difference from adding
            // value to the money.
            record.margin += std::max(gross - exGross, 0.0);
            record.cost += cost - exCost;
            run.nettoMargins[currency] = std::max(nettoSum - exNetto, 0.0);
        }
        // The totals take the excluded parts too; exclusion affects the carry-over, not the margin
        // of the portfolio.
        totalGross += gross;
        totalNetto += nettoSum;
    }

    // Without this the options of the last currency would be charged again with the base groups.
    run.ResetOutOfSet();
    auto evalBase = [&](const std::string&, TAssetGroup& group)
    {
        clearOptionSet();
        // The totals are passed as the group sums, so base groups add to them directly.
        return evalInitBaseGroup(run, group, totalGross, totalNetto);
    };
    if (!EvalGroups(baseGroups, nullptr, false, evalBase))
    {
        return unmarginable;
    }
    const double o = outOfSetRisk();
    totalGross += o;
    totalNetto += o;
    return {totalGross, totalNetto};
}

double TPortfolio::CalcMinMarg() const
{
    return CalcInitialMarg(nullptr).first * minMarginRate;
}

// For a portfolio that cannot be margined this is about -1e50, a plain negative number to the
// caller.
double TPortfolio::CalcNPR1() const
{
    return CalcPortfolioCost() - CalcInitialMarg(nullptr).first;
}

// A cost of 1000, an initial margin of 600 and a rate of 0.5 give 1000 - 300 = 700.
double TPortfolio::CalcNPR2() const
{
    return CalcPortfolioCost() - CalcInitialMarg(nullptr).first * minMarginRate;
}

double TPortfolio::CalcAssetsCost(const TGroupMap& groups) const
{
    double cost = 0;
    for (const auto& [key, group] : groups)
    {
        cost += group.CalcTotalCost(storage);
    }
    return cost;
}

double TPortfolio::CalcPortfolioCost() const
{
    double cost = CalcAssetsCost(baseGroups);
    for (const auto& [currency, groups] : currGroups)
    {
        cost += CalcAssetsCost(groups);
    }
    return cost;
}

void TPortfolio::AggregateCorrRisks(TAssetGroupRisk& gr, const std::string& key, const TAsset& x,
                                    const TDiscountsEx& discounts, bool own, double d1, const TCUR& pair, double d2,
                                    bool marginal, TRiskEx& r1, TRiskEx* r2, TRiskEx* r3, bool add2, bool swap,
                                    bool add3, int side, int32_t netting, bool& keep, bool& critical) const
{
    if (x.type == atOption)
    {
        return;
    }
    TRiskEx r;
    // With this set, the discount settings decide the signs and the non-marginal risk is the
    // milder of two valuations further down.
    const bool m = storage.IsUseMarginalSignsFromDiscSettings();
    // Side 0 sets both flags, 1 counts locked buys alone and 2 locked sells alone.
    const bool buyLocks = side == 0 || side == 1;
    const bool sellLocks = side == 0 || side == 2;
    const bool direct = x.trend != trendOpposite;
    if (marginal && !MIsZero(x.price) && x.type != atOptionOnShares)
    {
        if (netting == 2)
        {
            // An asset of opposite trend gains when its group falls, so its long position is
            // valued from the short side and the reverse.
            const int longSide = direct ? 1 : 2;
            const int shortSide = direct ? 2 : 1;
            r.v[rvFullRiskLong] += x.GetDiscCorrPosValuationFullNetting(discounts, own, m, longSide, true, buyLocks, d2,
                                                                        critical, d1, pair);
            r.v[rvFullRiskShort] += x.GetDiscCorrPosValuationFullNetting(discounts, own, m, shortSide, false, sellLocks,
                                                                         d2, critical, d1, pair);
        }
        else
        {
            // v is the valuation with open buys and w the one with open sells, and an asset can
            // add to both sides. With a direct trend, v of 200 and w of -50 give a long risk of
            // 200 and a short risk of 50.
            const double v = x.GetDiscCorrPosValuation(discounts, own, m, 1, buyLocks, d2, critical, d1, pair);
            const double w = x.GetDiscCorrPosValuation(discounts, own, m, 2, sellLocks, d2, critical, d1, pair);
            if (direct)
            {
                r.v[rvDLongV] += v > 0 ? v : 0;
                r.v[rvDShortV] += w < 0 ? -w : 0;
            }
            else
            {
                r.v[rvDLongVInv] += v < 0 ? -v : 0;
                r.v[rvDShortVInv] += w > 0 ? w : 0;
            }
        }
        r.v[rvRelRisk] += x.GetRelativeRiskValuation(true, side, netting == 2, d2, d1, pair);
        r.v[rvLockedNegVal] += x.lockedNegativeVal;
    }
    else if ((side == 0 || side == 2) && !(x.type == atOptionOnShares && m))
    {
        // Not reached for side 1, so the scenario of buys alone holds no non-marginal risk.
        const double v = x.GetDiscNMPosValuation(true, m, 2, d2, critical, d1, pair);
        double n = v < 0 ? -v : 0;
        if (m)
        {
            // The smaller loss of the two sides counts: losses of 400 and 250 give 250, and a
            // second valuation that is not negative gives 0.
            const double v1 = x.GetDiscNMPosValuation(true, true, 1, d2, critical, d1, pair);
            n = std::min(n, v1 < 0 ? -v1 : 0.0);
        }
        // The critical flag is shared by reference across the calculation, so it can lead here
        // even when this asset's own risk is small.
        if (std::fabs(n) > UNMARGINABLE_RISK || critical)
        {
            // The risk stands when no flip was noted, or when the asset belongs to the operation
            // group and is not marked shortFlipped. The record is then kept whatever the log
            // level, and without signs from the settings the risk becomes 1e50, which makes the
            // caller give up.
            if (!nonMargFlip || (IsOperationGroupAsset(key) && !x.shortFlipped))
            {
                keep = true;
                if (!m)
                {
                    n = INFINITE_MARGIN;
                }
            }
            else
            {
                // A flip was noted and this asset is not what blocks it, so its risk is dropped
                // and the calculation can go on.
                n = 0;
            }
        }
        r.v[rvNMRisk] += n;
    }
    const double lv = x.lotSize * x.price;
    // The locked debit not already covered by the value reduction, in money. A lot of 10 at a
    // price of 50 makes 500 per lot, so 7 locked less 4 reduced gives 1500.
    const double moneyReduction = MCorrectIfZero(lv * (x.lockedDebitQty - x.valReductionQty).asDouble(), 0.1);
    if (marginal)
    {
        r.v[rvLockedOutVal] += lv * x.valReductionQty.asDouble();
        r.v[rvLockedMForNM] += MCorrectIfZero(x.valReduction1, 0.1) + lv * x.excludedQty.asDouble();
        // These two amounts concern the money itself; a marginal security adds only the reductions
        // above.
        if (x.type == atMoney)
        {
            r.v[rvLockedMForNM] += moneyReduction;
            r.v[rvOptPremChange] += MCorrectIfZero(x.addDebitQty.asDouble() * x.price, 0.1);
        }
    }
    r1 += r;
    if (add2 && r2 != nullptr)
    {
        *r2 += r;
    }
    // Keys the storage restricts as collateral stay out of the record from which the decrease-risk
    // amount is calculated.
    if (add3 && r3 != nullptr && !storage.IsRestrictSecuritiesPropotionInCollateral(key))
    {
        *r3 += r;
    }
    // The parameters are filled in after the sums above, so they belong to the asset's own record
    // and are not part of what was added. keep may have been switched on a few lines earlier by an
    // unmarginable risk.
    if (keep)
    {
        r.params.FillFromAsset(x, marginal);
        r.marginal = marginal;
        if (x.type == atMoney)
        {
            r.params.cur = swap ? TCUR{pair.CURmin, pair.CURmax} : pair;
            r.params.comm = moneyReduction;
        }
        gr.assetRisks.insert(key, r);
    }
}

// Level 1 keeps groups flagged as members of the operation group. A portfolio of type 1 keeps
// every group, even at level 0.
bool TPortfolio::keepsGroupRisk(ELogLevel level, const TAssetGroup& group) const
{
    return level == 2 || (level == 1 && group.opGroupMember) || portfolioType == 1;
}

// Returns false for a lone option outside a set, whose risk is added later per currency, so the
// caller has nothing more to sum. For a base group options points at one record and index 0 alone
// may be used; otherwise it points at the caller's array of seven.
bool TPortfolio::evalCorrOptionGroup(TCorrRun& run, TAssetGroup& group, TAssetGroupRisk& gr, bool keep,
                                     TRiskEx* options, bool baseCurrency) const
{
    const bool netting = storage.IsMDPlusCurrRiskNetting();
    if (group.GetAssets().size() == 1 && isOutOfSetOptionGroup(group))
    {
        TAsset& x = group.GetAssetsEx().begin()->second;
        // Only a premium option changes the premium; for others the change is 0 and nothing is
        // added to the total.
        const double e = x.IsPremOption() ? x.premDelta1 + x.premDelta2 : 0;
        SumOptPremiumAndVMCorr(x, netting, e, run.currencies);
        run.total += e;
        // Exclusion matters for the carry-over from a currency to the base groups, which base
        // groups do not have.
        if (!baseCurrency)
        {
            run.excluded = run.excluded || x.premiumExcluded;
        }
        run.present = true;
        const std::string& baseKey = x.optParams->baseKey;
        run.outBaseToOption.emplace(baseKey, x.optParams->optionKey);
        const double s = CalcSingleOptionRisk(&x, false);
        run.singleRiskSum += s;
        auto& sums = run.outCallsAndPuts[baseKey];
        OptPosSummator(&x, false, &sums.first, &sums.second);
        // Writes the log record of this option itself, so the caller does not store one.
        FillAssetParamsForLog(x, groupRisks, gr, std::fabs(s), e, keep);
        return false;
    }
    gr.relRiskShown = true;
    const auto [g, p] = CalcCorrRisksOfGroupWithOptions(group, run.optionSet.get(), netting, keep, gr, run.currencies);
    // In a base group risk and premium go into one field, which reaches the total with the group's
    // risk. For other currencies the premium goes straight to the total and stays out of the
    // scenarios, so it is not part of the margin carried over.
    if (baseCurrency)
    {
        options[0].v[rvOptRisk] += g + p;
        return true;
    }
    run.total += p;
    // The set is calculated once, and its risk serves for the three order scenarios alike.
    for (int i = 0; i < 3; ++i)
    {
        options[i].v[rvOptRisk] = g;
        if (group.excludedRisk)
        {
            options[3 + i].v[rvOptRisk] = g;
        }
    }
    return true;
}

// Adds one currency group to the scenarios and returns false when it cannot be margined. The
// groups' scenarios become part of the total and of the currency record in CalcCorrMarg.
bool TPortfolio::evalCorrOtherGroup(TCorrRun& run, const std::string& groupKey, TAssetGroup& group,
                                    const std::string& currency, ELogLevel level, bool& critical) const
{
    // Not const: AggregateCorrRisks switches it on when it meets an unmarginable risk, and store
    // then files the group even at level 0.
    bool keep = keepsGroupRisk(level, group);
    TAssetGroupRisk& gr = run.StartGroup(group, currency);
    // The first three are the scenarios, the next three their excluded parts at the same offset,
    // and the last feeds the decrease-risk amount.
    TRiskEx risks[7]; // A0, A1, A2, D0, D1, D2, R
    TRiskEx& restrict = risks[6];
    const bool netting = storage.IsMDPlusCurrRiskNetting();
    const bool own = storage.IsUseOwnAssetDiscInSets();
    auto store = [&]()
    {
        if (keep)
        {
            groupRisks.emplace(groupKey, gr);
        }
    };
    // This tests for options of any kind in the group, while the initial margin goes by options
    // with a position.
    if (!group.hasOptions)
    {
        for (const auto& [key, x] : group.GetAssets())
        {
            bool marginal = IsSecMarginForMDPlusClient(storage, x.discounts) && x.type != atOptionOnShares;
            bool excluded = true;
            if (x.isMarginal)
            {
                gr.relRiskShown = true;
            }
            if (marginal)
            {
                excluded = group.excludedRisk || x.premiumExcluded;
                if (x.type == atFutures || x.type == atOption)
                {
                    run.currencies[x.GetVarMargCurrCode()].varMargin += x.varMargin;
                }
                else
                {
                    // The cost the asset would have after its open buys, and after its open sells.
                    // A cost of 1000 with 200 locked for buying and 300 for selling gives 1200 and
                    // 700. A flipped side counts as 0.
                    const double longCost = x.longFlipped ? 0 : x.GetAssetCost(storage, 0.0) + x.lockedBuyVal;
                    const double shortCost = x.shortFlipped ? 0 : x.GetAssetCost(storage, 0.0) - x.lockedSellVal;
                    run.longCost += longCost;
                    run.shortCost += shortCost;
                    if (excluded)
                    {
                        run.excludedLongCost += longCost;
                        run.excludedShortCost += shortCost;
                    }
                }
            }
            AggregateCorrRisks(gr, key, x, group.discounts, own, 0, ZERO_CUR, 0, marginal, risks[0],
                               &risks[3], & restrict, excluded, netting, restrictLong, 0, group.nettingType, keep,
                               critical);
            if (Unmarginable(risks[0]))
            {
                // The group that stopped the calculation is recorded at level 1 or 2 even when the
                // level would not keep it, so the log can show the cause.
                if (level != 0 || keep)
                {
                    groupRisks.emplace(groupKey, gr);
                }
                return false;
            }
            // Currency risk netting needs the buy and sell scenarios apart. The separate keep flag
            // starts false so that the asset records of the first run are not normally filed
            // again, and add3 is false so that the decrease-risk amount is fed once.
            if (netting)
            {
                bool noKeep = false;
                AggregateCorrRisks(gr, key, x, group.discounts, own, 0, ZERO_CUR, 0, marginal, risks[1],
                                   &risks[4], & restrict, excluded, true, false, 1, group.nettingType, noKeep,
                                   critical);
                AggregateCorrRisks(gr, key, x, group.discounts, own, 0, ZERO_CUR, 0, marginal, risks[2],
                                   &risks[5], & restrict, excluded, true, false, 2, group.nettingType, noKeep,
                                   critical);
            }
        }
    }
    else if (!evalCorrOptionGroup(run, group, gr, keep, risks, false))
    {
        return true;
    }
    store();
    for (int i = 0; i < 3; ++i)
    {
        run.scenario[i] += risks[i].CalcTotalRisk();
        run.excludedScenario[i] += risks[3 + i].CalcTotalRisk();
    }
    run.decreaseRisk += restrict.CalcPortfolioDecreaseRisk();
    return true;
}

// Like the initial version it leaves marginal money until last, but here the carried-over figures
// depend on open orders. The group's risk goes straight into the total, without scenarios.
bool TPortfolio::evalCorrBaseGroup(TCorrRun& run, const std::string& groupKey, TAssetGroup& group, ELogLevel level,
                                   bool& critical) const
{
    bool keep = keepsGroupRisk(level, group);
    TAssetGroupRisk& gr = run.StartGroup(group, baseCurrCode);
    // The second record is there to fill the parameter; add2 is false in the call, so nothing is
    // written to it.
    TRiskEx a, unused, restrict;
    const bool netting = storage.IsMDPlusCurrRiskNetting();
    const bool own = storage.IsUseOwnAssetDiscInSets();
    auto aggregate = [&](const std::string& key, const TAsset& x, double d1, const TCUR& pair, double d2, bool marginal)
    {
        AggregateCorrRisks(gr, key, x, group.discounts, own, d1, pair, d2, marginal, a, &unused, & restrict, false,
                           netting, restrictLong, 0, group.nettingType, keep, critical);
        if (Unmarginable(a))
        {
            if (level != 0 || keep)
            {
                groupRisks.emplace(groupKey, gr);
            }
            return false;
        }
        return true;
    };
    if (!group.hasOptions)
    {
        const TAsset* baseMoney = nullptr;
        TMoneyList foreignMoney;
        for (const auto& [key, x] : group.GetAssets())
        {
            const bool marginal = IsSecMarginForMDPlusClient(storage, x.discounts) && x.type != atOptionOnShares;
            if (x.isMarginal)
            {
                gr.relRiskShown = true;
            }
            if (x.type == atFutures || (marginal && x.type == atOption))
            {
                run.currencies[x.GetVarMargCurrCode()].varMargin += x.varMargin;
            }
            // Valued after the loop, when the variation margin of this group's other assets has
            // been booked.
            if (SetAsideMoney(key, x, marginal, baseCurrCode, baseMoney, foreignMoney))
            {
                continue;
            }
            if (!aggregate(key, x, 0, ZERO_CUR, 0, marginal))
            {
                return false;
            }
        }
        for (const auto& [key, y] : foreignMoney)
        {
            const auto found = run.currencies.find(key);
            const TCUREx rec = found == run.currencies.end() ? TCUREx() : found->second;
            // A currency that has no record passes no bought amount either, so the extra sum below
            // cannot differ from zero.
            const double bought = found == run.currencies.end() ? 0 : y->lockedBuyVal;
            TCUR pair;
            double extra = 0;
            if (netting)
            {
                // Sells are paired with the margin of sells alone, buys with that of buys alone.
                // Short cost 700 less margin 250 gives 450, and long cost 1200 less 400 gives 800.
                pair = TCUR{rec.premPositions - rec.premChange[2], rec.premWithBuys - rec.premChange[1]};
                // Nonzero only for a shortfall that the bought money does not cover: 150 bought
                // with a short cost of 100 and a margin of 500 gives -250.
                extra = std::min(bought + (rec.premPositions - rec.premChange[2]), 0.0);
            }
            else
            {
                // Without netting both costs bear the margin of the combined scenario: 1200 and
                // 700 with a margin of 300 give 900 and 400.
                pair = TCUR{rec.premWithBuys - rec.premChange[0], rec.premPositions - rec.premChange[0]};
            }
            if (!aggregate(key, *y, rec.varMargin, pair, extra, true))
            {
                return false;
            }
        }
        if (baseMoney != nullptr)
        {
            const auto found = run.currencies.find(baseCurrCode);
            const double vm = found == run.currencies.end() ? 0 : found->second.varMargin;
            if (!aggregate(baseCurrCode, *baseMoney, vm, ZERO_CUR, 0, true))
            {
                return false;
            }
        }
    }
    else if (!evalCorrOptionGroup(run, group, gr, keep, &a, true))
    {
        // The option's risk waits in the out-of-set sums, which CalcCorrMarg adds after the last
        // base group.
        return true;
    }
    if (keep)
    {
        groupRisks.emplace(groupKey, gr);
    }
    run.decreaseRisk += restrict.CalcPortfolioDecreaseRisk();
    run.total += a.CalcTotalRisk();
    return true;
}

// Records are filed with emplace, which does not overwrite. Without this, group risks of an
// earlier calculation would survive under the same keys, and the threshold list would grow with
// every run.
void TPortfolio::PrepareMarginCalc() const
{
    groupRisks.clear();
    outOfSetThresMarg.clear();
}

// The caller must set critical to false beforehand, since it is not reset here. An unmarginable
// group ends the run with 1e50; group risks filed so far remain, but the decrease-risk total is
// not changed.
double TPortfolio::CalcCorrMarg(ELogLevel level, bool& critical, bool operationOnly) const
{
    PrepareMarginCalc();
    TCorrRun run;
    if (withOptions)
    {
        run.optionSet = std::make_unique<TOptCalcDataSet>();
    }
    // The out-of-set options of one currency, their threshold margin noted.
    auto outOfSetRisk = [&](const std::string& currency)
    {
        double t = 0;
        const double o =
            CalcOutOfSetOptionsRisk(run.outBaseToOption, run.singleRiskSum, run.outCallsAndPuts, false, &t);
        // The threshold margin is noted even when the single risks are larger and decide the
        // result.
        outOfSetThresMarg.emplace_back(currency, t);
        return o;
    };
    for (auto& entry : currGroups)
    {
        // Named references: clang 14 cannot capture structured bindings
        // in a lambda.
        const auto& currency = entry.first;
        auto& groups = entry.second;
        run.ResetCurrency();
        auto eval = [&](const std::string& groupKey, TAssetGroup& group)
        { return evalCorrOtherGroup(run, groupKey, group, currency, level, critical); };
        // A currency without operation groups gives a null list, which EvalGroups takes as nothing
        // to value when operationOnly is set and ignores otherwise.
        const auto listed = currOpGroups.find(currency);
        if (!EvalGroups(groups, listed == currOpGroups.end() ? nullptr : &listed->second, operationOnly, eval))
        {
            return INFINITE_MARGIN;
        }
        if (run.present)
        {
            const double o = outOfSetRisk(currency);
            // The out-of-set risk does not depend on the order scenario, so it is added to the
            // three of them in full.
            for (int i = 0; i < 3; ++i)
            {
                run.scenario[i] += o;
                if (run.excluded)
                {
                    run.excludedScenario[i] += o;
                }
            }
        }
        double margins[3] = {0, 0, 0};
        double longNet = 0;
        double shortNet = 0;
        // With different currencies allowed in sets, margins and costs stay zero and the record
        // below carries over neither.
        if (!diffCurrAssetsInSets)
        {
            for (int i = 0; i < 3; ++i)
            {
                // A scenario risk of 500 with 120 excluded carries 380, and a negative difference
                // carries 0.
                margins[i] = std::max(run.scenario[i] - run.excludedScenario[i], 0.0);
            }
            longNet = run.longCost - run.excludedLongCost;
            shortNet = run.shortCost - run.excludedShortCost;
        }
        // Must be filled before the base groups are valued, as their foreign money reads exactly
        // this record.
        TCUREx& record = run.currencies[currency];
        for (int i = 0; i < 3; ++i)
        {
            record.premChange[i] += margins[i];
        }
        record.premWithBuys += longNet;
        record.premPositions += shortNet;
        // The combined scenario with its excluded part; scenarios 1 and 2 matter for the
        // carry-over alone.
        run.total += run.scenario[0];
    }

    // Resetting the option sums suffices, because base groups do not use the scenarios or the cost
    // sums.
    run.ResetOutOfSet();
    auto evalBase = [&](const std::string& groupKey, TAssetGroup& group)
    { return evalCorrBaseGroup(run, groupKey, group, level, critical); };
    if (!EvalGroups(baseGroups, &baseOpGroups, operationOnly, evalBase))
    {
        return INFINITE_MARGIN;
    }
    if (run.present)
    {
        run.total += outOfSetRisk(portfolioCurrCode);
    }
    // Reached on success only, so an abandoned run leaves the total as it was.
    decreaseRiskTotal += run.decreaseRisk;
    return run.total;
}

double TPortfolio::CalcCorrMargEx(ELogLevel level, bool operationOnly) const
{
    bool critical = false;
    const double margin = CalcCorrMarg(level, critical, operationOnly);
    return critical ? INFINITE_MARGIN : margin;
}

// Works on the portfolio as it stands, without applying the additional boards as CalcMargParams
// does.
void TPortfolio::CalcMargParamsLite(double& cost, double& corrMarg, ELogLevel level) const
{
    cost = CalcPortfolioCost();
    corrMarg = CalcCorrMargEx(level, false);
}

void TPortfolio::CalcMargParams(TMargParams& params, ELogLevel level, TInitMargNettoParamsEx* netto)
{
    std::set<int32_t> tags{2, 3, 4, 5};
    std::set<int32_t> accounts;
    // Comes before the cost and both margins, so that they describe the same positions, and is
    // undone after the last of them. Code added between the two calls must not return early, or
    // the boards would stay applied.
    ApplyAddBoardsToPortfolio(tags, accounts, false);
    // Repeating the calculation reports the same figures: the decrease-risk
    // total and the short flag start afresh.
    decreaseRiskTotal = 0;
    params.nmShort = false;
    params.version = MARG_PARAMS_VERSION;
    params.portfolio = CalcPortfolioCost();
    const auto [gross, nettoMargin] = CalcInitialMarg(netto);
    params.initMarg = gross;
    double nettoTotal = nettoMargin;
    // With a breakdown the netto margin is the sum of the rounded groups, so the reported figure
    // agrees with its parts; without one the unrounded figure is used.
    if (netto != nullptr)
    {
        netto->RoundAllGroups();
        nettoTotal = netto->GetSumOfAllGroups();
    }
    params.initMargNetto = nettoTotal;
    params.minMarg = gross * minMarginRate;
    params.minMargNetto = nettoTotal * minMarginRate;
    // The critical flag is reported in nmShort and the margin is left as calculated, unlike
    // CalcCorrMargEx, which would replace it.
    params.corrMarg = CalcCorrMarg(level, params.nmShort, false);
    ApplyAddBoardsToPortfolio(tags, accounts, true);
    const double cost = params.portfolio;
    // With a cost of 1000, an initial margin of 600 and a minimum margin of 300, NPR1_corr is 400
    // and NPR2 is 700. The boards are already reverted, which does no harm because only stored
    // figures are used here.
    params.NPR1_corr = cost - params.initMarg;
    params.NPR2 = cost - params.minMarg;
    params.NPR1_corrNetto = cost - params.initMargNetto;
    params.NPR2Netto = cost - params.minMargNetto;
    params.restrictLongAsset = restrictLongTotal;
    params.decreaseRisk = decreaseRiskTotal;
}

// Hands over the member stream although the method is const, so two threads logging from one
// portfolio would share it.
std::string TPortfolio::GroupRisksToLog(const std::pair<const std::string, TAssetGroupRisk>& entry) const
{
    return GroupRiskRecordToLog(marginLog, clientCode, entry.first, entry.second);
}
} // namespace MDPLUS
} // namespace DL
