/*
 * Adds up risk values and positions for the margin model and turns them into totals. Risk records
 * are merged slot by slot with the += operators, and the max and floor rules are applied only when
 * a total is asked for, so merging has to come first. Asset groups own copies of their positions
 * and walk them to get cost and turnover, asking the storage for the cost of money and depo
 * positions. The last functions split an initial margin amount into sums by asset type.
 */
#include "MDPlusRisk.h"

#include <algorithm>
#include <cmath>

#include "MDPlusStorage.h"
#include "Rounding.h"

namespace DL
{
namespace MDPLUS
{
namespace
{
// The long-direction risk against the short-direction one, plus the
// full-netting part and the values after them that the total counts.
template <size_t N>
double DirectionalAndFull(const double (&v)[N])
{
    // Only the larger direction counts, and inverse-trend values join the opposite side. With
    // rvDLongV 100, rvDShortVInv 20, rvDLongVInv 30 and rvDShortV 50 the sides are 120 and 80, so
    // 120 is taken.
    const double directional = std::max(v[rvDLongV] + v[rvDShortVInv], v[rvDLongVInv] + v[rvDShortV]);
    // The short value is negated before the comparison, and 0.0 keeps the part from going
    // negative: long -5 and short -40 give 40, long -5 and short 10 give 0.
    const double full = std::max({0.0, v[rvFullRiskLong], -v[rvFullRiskShort]});
    return directional + full + v[rvNMRisk] + v[rvRelRisk] + v[rvOptRisk];
}

// N is deduced from both arrays, so records of different lengths cannot be added by mistake.
template <size_t N>
void AddValues(double (&to)[N], const double (&from)[N])
{
    for (size_t i = 0; i < N; ++i)
    {
        to[i] += from[i];
    }
}
} // namespace

TRisk& TRisk::operator+=(const TRisk& other)
{
    AddValues(v, other.v);
    return *this;
}

double TRisk::CalcTotalRisk() const
{
    return DirectionalAndFull(v) + v[rvNinth];
}

// Only the values are summed; marginal and params stay those of the left-hand record.
TRiskEx& TRiskEx::operator+=(const TRiskEx& other)
{
    AddValues(v, other.v);
    return *this;
}

// Unlike TRisk, this total leaves rvNinth out, although += still accumulates it.
double TRiskEx::CalcTotalRisk() const
{
    return DirectionalAndFull(v) + v[rvLockedOutVal] + v[rvLockedMForNM] + v[rvLockedNegVal] + v[rvOptPremChange];
}

// These three values are also part of CalcTotalRisk, so adding the two results would count them
// twice.
double TRiskEx::CalcPortfolioDecreaseRisk() const
{
    return v[rvLockedOutVal] + v[rvLockedMForNM] + v[rvLockedNegVal];
}

TTrendRisk& TTrendRisk::operator+=(const TTrendRisk& other)
{
    direct += other.direct;
    inverse += other.inverse;
    return *this;
}

TFullRisk& TFullRisk::operator+=(const TFullRisk& other)
{
    longRisk += other.longRisk;
    shortRisk += other.shortRisk;
    return *this;
}

TAssetGroup::TAssetGroup(const std::string& name_, const std::string& currCode_)
    : TAssetGroup(name_, currCode_, NM_Discs)
{
}

TAssetGroup::TAssetGroup(const std::string& name_, const std::string& currCode_, const TDiscountsEx& discounts_)
    : name(name_), currCode(currCode_), discounts(discounts_)
{
}

bool TAssetGroup::operator==(const TAssetGroup& other) const
{
    return name == other.name && currCode == other.currCode;
}

// Returns null when the key is absent, so callers must check before use.
TAsset* TAssetGroup::GetAssetPointer(const std::string& key)
{
    const auto it = assets.find(key);
    return it == assets.end() ? nullptr : &it->second;
}

const TAsset* TAssetGroup::GetAssetPointer(const std::string& key) const
{
    const auto it = assets.find(key);
    return it == assets.end() ? nullptr : &it->second;
}

TAsset& TAssetGroup::AddAsset(const std::string& key, const TAsset& asset)
{
    return assets.insert(key, asset)->second;
}

void TAssetGroup::AddAssets(const TAssetGroup& other)
{
    // A group added to itself takes one copy of what it held.
    const TAssetMap source = other.assets;
    for (const auto& [key, asset] : source)
    {
        assets.insert(key, asset);
    }
}

// Besides the positions only opGroupMember is taken over; name, currency and discounts remain
// those of the receiving group.
TAssetGroup& TAssetGroup::operator<<(const TAssetGroup& other)
{
    AddAssets(other);
    opGroupMember = other.opGroupMember;
    return *this;
}

void TAssetGroup::DeleteAsset(TAssetMap::iterator position)
{
    assets.erase(position);
}

double TAssetGroup::CalcTotalCost(const IMDPlusStorage& storage) const
{
    const bool signs = storage.IsUseMarginalSignsFromDiscSettings();
    double cost = 0;
    double vm = 0;
    const TAsset* money = nullptr;
    for (const auto& [key, asset] : assets)
    {
        switch (asset.type)
        {
        case atMoney:
            if (key == currCode)
            {
                // Money in the group's own currency is held back, because its cost needs the full
                // variation margin, known only after the loop.
                money = &asset;
                break;
            }
            [[fallthrough]];
        case atDepo:
            // When the storage asks for signs and both discount flags are off, only a negative
            // quantity adds to the cost.
            if (signs && !asset.discounts.bC && !asset.discounts.bS)
            {
                if (asset.qty.isLTZero())
                {
                    cost += asset.GetAssetCost(storage, 0.0);
                }
            }
            else
            {
                cost += asset.GetAssetCost(storage, 0.0);
            }
            break;
        case atFutures:
            vm += asset.varMargin;
            break;
        case atOption:
            // These two contract types bring in variation margin; other options, including those
            // without optParams, are valued at quantity times theorPrice.
            if (asset.optParams &&
                (asset.optParams->contractType == ctCall_M || asset.optParams->contractType == ctPut_M))
            {
                vm += asset.varMargin;
            }
            else
            {
                cost += asset.qty.asDouble() * asset.theorPrice;
            }
            break;
        default:
            break;
        }
    }
    if (money == nullptr)
    {
        return cost + vm;
    }
    if (signs && !money->discounts.bC && !money->discounts.bS && !money->qty.isLTZero())
    {
        return cost;
    }
    return cost + money->GetAssetCost(storage, vm);
}

double TAssetGroup::CalcTotalTurnover(const IMDPlusStorage&) const
{
    double turnover = 0;
    for (const auto& [key, asset] : assets)
    {
        const double q = asset.qty.asDouble();
        switch (asset.type)
        {
        case atMoney:
        case atDepo:
            // The absolute value makes short and long positions count alike: quantity -2, price
            // 100 and lot size 10 give 2000.
            turnover += std::fabs(q * asset.price * asset.lotSize);
            break;
        case atFutures:
            turnover += std::fabs(q * asset.price);
            break;
        case atOption:
        case atOptionOnShares:
            turnover += q * asset.theorPrice;
            break;
        default:
            break;
        }
    }
    return turnover;
}

void TAssetGroupRisk::Clear()
{
    assetRisks.clear();
    bi.clear();
    biCurr.clear();
    biDiscounts = NM_Discs;
    thresMarg = 0;
    optRelRisk = 0;
    instrRelRisk = 0;
    relRiskShown = false;
    optionsGroup = false;
}

// Records are summed before the total is taken, so opposite directions of different assets offset.
// One asset with rvDLongV 100 and another with rvDShortV 80 give 100, not the 180 of separate
// totals.
double TAssetGroupRisk::CalcTotalRisk() const
{
    TRiskEx total;
    for (const auto& [key, risk] : assetRisks)
    {
        total += risk;
    }
    return total.CalcTotalRisk();
}

double TInitMargNettoParamsEx::GetSumOfAllGroups() const
{
    return securities + money + futures + options + other;
}

void TInitMargNettoParamsEx::RoundAllGroups()
{
    // Iterating over pointers lets the rounding write back into the members; a later
    // GetSumOfAllGroups then adds the rounded values.
    for (double* value : {&securities, &money, &futures, &options, &other})
    {
        *value = MRound(*value);
    }
}

void SumInitMargByTypeOfAsset(TInitMargNettoParamsEx* params, EAssetType type, double amount)
{
    // A null params means no breakdown is wanted, and the call does nothing.
    if (params == nullptr)
    {
        return;
    }
    switch (type)
    {
    case atMoney:
        params->money += amount;
        break;
    case atDepo:
        params->securities += amount;
        break;
    case atFutures:
        params->futures += amount;
        break;
    case atOption:
    case atOptionOnShares:
        params->options += amount;
        break;
    case atReserved:
    case atUndef:
        params->other += amount;
        break;
    }
}
} // namespace MDPLUS
} // namespace DL
