// What the effective-discount calculation and the discount queries of the
// storage hub agree on: the bounds of a short discount and the order in
// which TEffectiveDiscounts keeps its flags.
#pragma once

#include "ValueTypes.h"

namespace DL
{
// The short discount that stands for "no short position".
constexpr double kNoShort = 1e50;
// A short discount beyond this bound is taken for no short position.
constexpr double kShortBound = 1e25;

// TEffectiveDiscounts keeps its flags in this order.
enum EEffectiveFlag
{
    eefUseSecurityDiscounts,
    eefUseCHSecurityDiscounts,
    eefIsCollateral,
    eefIsShortPosAllowed,
    eefUseDiscCoeffForCHRates,
};
} // namespace DL
