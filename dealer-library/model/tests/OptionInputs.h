// The pricing inputs of an option as the option tests write them: the
// contract, its base price S, strike K, years to expiry T, dividend rate q,
// risk-free rate r and volatility sigma; the rest keep their defaults.
#pragma once

#include "OptionCalc.h"

inline DL::TOptParams PricingInputs(DL::TContractType type, double S, double K, double T, double q, double r,
                                    double sigma)
{
    DL::TOptParams params;
    params.contractType = type;
    params.underlyingPrice = S;
    params.strike = K;
    params.timeToExpiry = T;
    params.dividendRate = q;
    params.riskFreeRate = r;
    params.volatility = sigma;
    return params;
}

// The same option priced in scenarios whose volatility rises by up and
// falls by down (both relative).
inline DL::TOptParams WithScenarios(DL::TOptParams params, double up, double down)
{
    params.volatilityUp = up;
    params.volatilityDown = down;
    return params;
}
