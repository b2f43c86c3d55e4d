/*
 * Values a single position for margin purposes: quantity, price and lot size give a value, money
 * and locked order amounts are added, and a long or short discount factor is applied. Buys and
 * sells are valued separately, with side 1 meaning buys. Private helpers supply the discounts, the
 * trend sign and the plain values, and corrValuation serves both corrected valuations. The type,
 * locked amounts and flip flags have to be filled in before a valuation is called. The valuations
 * are const, yet the sign check still writes the mutable negativeFlag.
 */
#include "MDPlusAsset.h"

#include <algorithm>
#include <cmath>

#include "CodeLists.h"
#include "MDPlusStorage.h"
#include "Tolerance.h"

namespace DL
{
namespace MDPLUS
{
namespace
{
// Within this of zero a money amount counts as nothing.
constexpr double MONEY_TOLERANCE = 0.1;

double DirectOr(double sign, double direct, double inverse)
{
    return sign > 0 ? direct : inverse;
}
} // namespace

// The storage setting decides the source: either the flags bS and bC, or the discounts themselves.
// In the second case only DLong equal to 1 together with DShort above 1e25 means no margin; DLong
// 1 with DShort 1.2 still gives true.
bool IsSecMarginForMDPlusClient(const IMDPlusStorage& storage, const TDiscountsEx& discounts)
{
    if (storage.IsUseMarginalSignsFromDiscSettings())
    {
        return discounts.bS || discounts.bC;
    }
    return !(MIsEqual(discounts.DLong, 1) && discounts.DShort > 1e25);
}

TAsset::TAsset()
{
    // Both codes start through the setters, so from construction on they hold mapped currencies,
    // just as after a later assignment.
    SetCurrCode(nullptr, "");
    SetVarMargCurrCode(nullptr, "");
}

void TAsset::SetCurrCode(const IMDPlusStorage* storage, const std::string& code)
{
    currCode = GetMainMultiCurrForCurr(storage, code.c_str());
}

void TAsset::SetVarMargCurrCode(const IMDPlusStorage* storage, const std::string& code)
{
    varMargCurrCode = GetMainMultiCurrForCurr(storage, code.c_str());
}

void TAsset::SetTradeAccount(const std::string& account)
{
    // The type has to be set first: on an asset that is still atUndef the call is silently
    // dropped. A later change of type does not clear an account already stored.
    if (type == atDepo)
    {
        tradeAccount = account;
    }
}

// Leaves valReduction1, valReduction3, excludedQty, the flip flags and negativeFlag as they are,
// so a caller that recomputes those must reset them itself.
void TAsset::NullifyAllLockeds()
{
    lockedBuyVal = 0;
    lockedSellVal = 0;
    lockedBuyQty = MDepoCount_ZERO;
    lockedSellQty = MDepoCount_ZERO;
    valReductionQty = MDepoCount_ZERO;
    unnamedLockedValue1 = 0;
    unnamedLockedValue2 = 0;
    unnamedLockedQty = MDepoCount_ZERO;
    lockedDebitQty = MDepoCount_ZERO;
    valReduction2 = 0;
    lockedNegativeVal = 0;
    addDebitQty = MDepoCount_ZERO;
    premDelta1 = 0;
    premDelta2 = 0;
}

bool TAsset::IsPremOption() const
{
    return type == atOption && optParams && (optParams->contractType == ctCall_P || optParams->contractType == ctPut_P);
}

void TAsset::CalcOptRisks(const BaseAsset2OptCalcParams* grid)
{
    // Without option parameters or a grid the earlier scenarioRisks stay in place; they are not
    // emptied.
    if (optParams && grid != nullptr)
    {
        scenarioRisks = ScenarioOptRisk(&*optParams, *grid, minScenarioChange);
    }
}

// A non-marginal asset is valued with its own discounts whatever the caller passes. The result
// refers to the argument or to a field, so it must not outlive them.
const TDiscountsEx& TAsset::chooseDiscounts(const TDiscountsEx& given, bool forceOwn) const
{
    return isMarginal && !forceOwn ? given : discounts;
}

double TAsset::trendSign() const
{
    // Only -1 is tested for, so any other converted trend counts as moving with the base.
    int sign = 1;
    ConvertPrimitiveToInt(trend, sign);
    return sign == -1 ? -1.0 : 1.0;
}

double TAsset::plainValue() const
{
    return qty.asDouble() * price * lotSize;
}

// Unlike plainValue, leaves out excludedQty: 10 held, 3 excluded, price 100 and lot size 1 give
// 700 instead of 1000.
double TAsset::positionValue() const
{
    return (qty - excludedQty).asDouble() * price * lotSize;
}

double TAsset::debitValue() const
{
    return (lockedDebitQty + addDebitQty).asDouble() * price * lotSize;
}

// Raises both flags but never lowers them, so one negative finding survives later calls with a
// positive remainder. An asset with bS set is not marked.
void TAsset::markNegative(double remainder, bool& negative) const
{
    if (MIsLTZero(remainder, MONEY_TOLERANCE) && !discounts.bS)
    {
        negative = true;
        negativeFlag = true;
    }
}

double TAsset::GetAssetCost(const IMDPlusStorage& storage, double money) const
{
    if (type == atFutures || type == atOption || type == atOptionOnShares)
    {
        return 0;
    }
    double v = plainValue();
    if (type == atMoney)
    {
        v += money;
    }
    // Without margin a holding earns nothing while a debt still counts: 500 becomes 0, and -500
    // stays -500.
    return IsSecMarginForMDPlusClient(storage, discounts) ? v : std::min(v, 0.0);
}

double TAsset::GetLockedCommVal() const
{
    if (type != atMoney)
    {
        return 0;
    }
    return MCorrectIfZero((lockedDebitQty - valReductionQty).asDouble() * price, MONEY_TOLERANCE);
}

double TAsset::GetPosValReduction() const
{
    double r = 0;
    if (type == atDepo)
    {
        r = valReduction1;
    }
    else if (type == atMoney)
    {
        // GetLockedCommVal subtracts valReductionQty and the return below adds it back times the
        // lot size. With lot size 1, debit 10, reduction 4 and price 1 this makes 6 + 4 = 10, the
        // whole of lockedDebitQty.
        r = valReduction2 + valReduction1 + GetLockedCommVal();
    }
    return r + valReduction3 + valReductionQty.asDouble() * price * lotSize;
}

double TAsset::GetDiscInitialPosValuation(const TDiscountsEx& given, bool forceOwn, double moneyA, double moneyB) const
{
    if (type == atOption || type == atOptionOnShares)
    {
        return 0;
    }
    const TDiscountsEx& d = chooseDiscounts(given, forceOwn);
    const double s = trendSign();
    double v = plainValue();
    if (type == atMoney)
    {
        v += moneyA + moneyB;
    }
    v = MCorrectIfZero(v, MONEY_TOLERANCE);
    // The sign of the value picks the factor, and a trend of -1 swaps the two. A value of 1000
    // with DLong 0.8 gives 800; with trend -1 and DShort 1.2 it gives -1200.
    const double factor = MIsGE(v, 0) ? DirectOr(s, d.DLong, d.DShort) : DirectOr(s, d.DShort, d.DLong);
    return s * v * factor;
}

double TAsset::GetDiscInitialPosValuationFullNetting(const TDiscountsEx& given, bool forceOwn, bool isLong,
                                                     double moneyA, double moneyB) const
{
    if (type == atOption || type == atOptionOnShares)
    {
        return 0;
    }
    const TDiscountsEx& d = chooseDiscounts(given, forceOwn);
    double v = plainValue();
    if (type == atMoney)
    {
        v += moneyA + moneyB;
    }
    v = MCorrectIfZero(v, MONEY_TOLERANCE);
    // Here isLong picks the factor instead of the sign of the value, and the trend only turns the
    // sign of the result.
    return trendSign() * v * (isLong ? d.DLong : d.DShort);
}

double TAsset::GetDiscNMPosValuation(bool withLocks, bool signCheck, int side, double shortageLimit, bool& negative,
                                     double money, const TCUR& cur) const
{
    if (type == atFutures)
    {
        return 0;
    }
    if (!signCheck && (type == atDepo || type == atOption || type == atOptionOnShares))
    {
        // Without the sign check these types give a verdict, not a value: -1e50 when sells exceed
        // the free holding, otherwise 0. With 10 held, 8 being sold and 3 excluded, left is -1.
        // Negative sells or exclusions are clamped so that they cannot enlarge the holding.
        const MDepoCount left =
            qty - MDepoCount::Max(lockedSellQty, MDepoCount_ZERO) - MDepoCount::Max(excludedQty, MDepoCount_ZERO);
        return left.isLTZero() ? -1e50 : 0;
    }
    double acc = 0;
    if (type == atMoney)
    {
        // CURmax enters here only without locks; the buy branch below adds it when locks count, so
        // it is not added twice.
        acc = money + (withLocks ? 0 : cur.CURmax);
    }
    const double debit = debitValue();
    if (withLocks)
    {
        if (side == 1)
        {
            acc = lockedBuyVal + cur.CURmax + acc;
        }
        else if (MIsLTZero(shortageLimit))
        {
            // A negative shortageLimit sets the least amount to deduct: with -100, an outflow of
            // 65 deducts 100 and one of 130 deducts 130.
            acc -= std::max(debit + lockedSellVal - cur.CURmin, -shortageLimit);
        }
        else
        {
            acc -= std::max(lockedSellVal, 0.0) + debit - cur.CURmin;
        }
    }
    const double val = (qty - MDepoCount::Max(excludedQty, MDepoCount_ZERO)).asDouble() * price * lotSize;
    if (signCheck)
    {
        // The check uses full sells and debits whatever withLocks says, and ignores CURmin, CURmax
        // and the shortage limit. It can therefore flag a position whose value below comes out
        // positive.
        markNegative(val - lockedSellVal - debit + (type == atMoney ? money : 0), negative);
    }
    const double r = MCorrectIfZero(acc + val, MONEY_TOLERANCE);
    return MIsGE(r, 0) ? r * discounts.DLong : r * discounts.DShort;
}

double TAsset::GetDiscCorrPosValuation(const TDiscountsEx& given, bool forceOwn, bool signCheck, int side,
                                       bool withLocks, double shortageLimit, bool& negative, double money,
                                       const TCUR& cur) const
{
    return corrValuation(given, forceOwn, signCheck, side, withLocks, shortageLimit, negative, money, cur, false,
                         false);
}

double TAsset::GetDiscCorrPosValuationFullNetting(const TDiscountsEx& given, bool forceOwn, bool signCheck, int side,
                                                  bool isLong, bool withLocks, double shortageLimit, bool& negative,
                                                  double money, const TCUR& cur) const
{
    return corrValuation(given, forceOwn, signCheck, side, withLocks, shortageLimit, negative, money, cur, true,
                         isLong);
}

double TAsset::cappedBuyReduction(double acc, double val) const
{
    const double reduction = GetPosValReduction();
    const double bought = lockedBuyVal + val;
    // With lockedBuyVal and acc 200 and val 100, bought is 300. A reduction of 500 is cut to 300
    // and leaves -100, which the caller brings to 0 by adding val; a reduction of 100 is taken in
    // full.
    if (MIsGT(reduction, std::max(bought, 0.0)))
    {
        return bought > 0 ? acc - bought : acc;
    }
    return acc - reduction;
}

double TAsset::corrValuation(const TDiscountsEx& given, bool forceOwn, bool signCheck, int side, bool withLocks,
                             double shortageLimit, bool& negative, double money, const TCUR& cur, bool fullNetting,
                             bool isLong) const
{
    if (type == atOption || type == atOptionOnShares)
    {
        return 0;
    }
    const TDiscountsEx& d = chooseDiscounts(given, forceOwn);
    const double s = trendSign();
    double acc = type == atMoney ? money : 0;
    const double val = positionValue();
    double v = 0;
    double factor = 0;
    if (side == 1)
    {
        // A flipped long has no buy-side value: the undiscounted account amount is returned, which
        // is 0 for anything but money.
        if (longFlipped)
        {
            return acc;
        }
        if (withLocks)
        {
            acc = lockedBuyVal + cur.CURmax + acc;
        }
        if (fullNetting)
        {
            v = MCorrectIfZero(cappedBuyReduction(acc, val) + val, MONEY_TOLERANCE);
        }
        else
        {
            v = MCorrectIfZero(acc + val - GetPosValReduction(), MONEY_TOLERANCE);
        }
        factor = DirectOr(s, d.DLong, d.DShort);
    }
    else
    {
        if (shortFlipped)
        {
            return acc;
        }
        double sold = lockedSellVal;
        if (type == atMoney)
        {
            sold += valReductionQty.asDouble() * price;
        }
        if (withLocks)
        {
            acc -= MIsLTZero(shortageLimit) ? std::max(sold - cur.CURmin, -shortageLimit) : sold - cur.CURmin;
        }
        if (signCheck)
        {
            markNegative(val - debitValue() - sold + (type == atMoney ? money : 0), negative);
        }
        v = MCorrectIfZero(acc + val, MONEY_TOLERANCE);
        factor = DirectOr(s, d.DShort, d.DLong);
    }
    if (fullNetting)
    {
        // Full netting overrides the factor chosen by side above.
        factor = isLong ? d.DLong : d.DShort;
    }
    return s * v * factor;
}

// Charges the larger of the absolute buy and sell outcomes. With V 1000, buys 200, sells 1500, no
// flips and the other amounts zero, a side that is neither 1 nor 2 compares 1200 with 500, and a
// rate of 0.1 gives 120.
double TAsset::GetRelativeRiskValuation(bool withLocks, int side, bool fullNetting, double shortageLimit, double money,
                                        const TCUR& cur) const
{
    if (type == atOption || type == atOptionOnShares || !isMarginal)
    {
        return 0;
    }
    double V = positionValue();
    double S = type == atMoney ? money : 0; // the sell side's account
    double B = cur.CURmax + S;              // the buy side's account
    if (withLocks)
    {
        const bool sellSide = side == 2;
        const bool buySide = side == 1;
        if (!buySide)
        {
            S -= MIsLTZero(shortageLimit) ? std::max(lockedSellVal - cur.CURmin, -shortageLimit)
                                          : lockedSellVal - cur.CURmin;
        }
        if (sellSide)
        {
            if (longFlipped)
            {
                // V moves into one account and is then cleared, so that the final sum does not add
                // it to the other account too.
                S += V;
                V = 0;
            }
            else if (shortFlipped)
            {
                V = 0;
            }
        }
        else
        {
            B += lockedBuyVal;
            if (longFlipped)
            {
                if (!buySide)
                {
                    S += V;
                }
                if (shortFlipped)
                {
                    B += V;
                }
                V = 0;
            }
            else
            {
                B = fullNetting ? cappedBuyReduction(B, V) : B - GetPosValReduction();
                if (shortFlipped)
                {
                    B += V;
                    V = 0;
                }
            }
        }
    }
    return std::max(std::fabs(MCorrectIfZero(B + V, MONEY_TOLERANCE)),
                    std::fabs(MCorrectIfZero(S + V, MONEY_TOLERANCE))) *
           relRiskRate;
}
} // namespace MDPLUS
} // namespace DL
