/*
 * Compares doubles with a tolerance and builds rounding and scaled quantities on top of it. The
 * two-value ordering tests go through MIsEqual and so through MIsZero, which keeps them agreed on
 * what counts as a tie. Rounding and the scaled conversions take their factor from pow10.
 */
#include "Tolerance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "EngineConstants.h"
#include "StringUtils.h"

namespace DL
{
namespace
{
// From this magnitude on a double has no fraction bits: nothing is left to round, and the 1 that
// RoundDoubleUp adds would change the number.
constexpr double TWO_POW_52 = 4503599627370496.0;

bool isUnroundable(double x)
{
    // The negated less-than also catches NaN, for which a plain >= would answer false.
    return !(std::fabs(x) < TWO_POW_52);
}
} // namespace

bool MIsZero(double x, double eps)
{
    return -eps < x && x < eps;
}

bool MIsEqual(double a, double b, double eps)
{
    // Two infinities of one sign subtract to NaN, so they are not equal here, and MIsLE and MIsGE
    // are false for them too.
    return MIsZero(a - b, eps);
}

bool MIsLT(double a, double b, double eps)
{
    return !MIsEqual(a, b, eps) && a < b;
}

bool MIsGT(double a, double b, double eps)
{
    return !MIsEqual(a, b, eps) && a > b;
}

bool MIsLE(double a, double b, double eps)
{
    return MIsEqual(a, b, eps) || a < b;
}

bool MIsGE(double a, double b, double eps)
{
    return MIsEqual(a, b, eps) || a > b;
}

bool MIsGEZero(double x)
{
    return x > -DEFAULT_TOLERANCE;
}

bool MIsGTZero(double x, double eps)
{
    return x >= eps;
}

bool MIsLEZero(double x, double eps)
{
    return x < eps;
}

double Max(double a, double b, double eps)
{
    if (MIsEqual(a, b, eps))
    {
        return b;
    }
    return a > b ? a : b;
}

double Min(double a, double b, double eps)
{
    if (MIsEqual(a, b, eps))
    {
        return b;
    }
    return a < b ? a : b;
}

double MCorrectIfZero(double x, double eps)
{
    return MIsZero(x, eps) ? 0.0 : x;
}

void MCorrectIfZeroInPlace(double& x, double eps)
{
    x = MCorrectIfZero(x, eps);
}

bool MIsLTZero(double x, double tolerance)
{
    return !MIsZero(x, tolerance) && x < 0;
}

double pow10(int n)
{
    static const double exact[] = {1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,
                                   1e1,   1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10};
    if (n >= -10 && n <= 10)
    {
        // The shift by 10 maps -10 to slot 0 and 0 to slot 10, which holds 1.
        return exact[n + 10];
    }
    if (n > 10)
    {
        double result = 1.0;
        for (int i = 0; i < n; ++i)
        {
            result *= 10.0;
        }
        return result;
    }
    return std::pow(10.0, n);
}

double SafeFloor(double x)
{
    return isUnroundable(x) ? x : std::floor(x);
}

double SafeCeil(double x)
{
    return isUnroundable(x) ? x : std::ceil(x);
}

double RoundDoubleDown(double x, int decimals)
{
    const double p = pow10(decimals);
    const double v = x * p;
    // 0.29 at two decimals scales to 28.999999999999996; the allowance lifts it past 29 before the
    // floor, so 0.29 does not become 0.28.
    const double r = x > 0 ? SafeFloor(v + DEFAULT_TOLERANCE) : SafeCeil(v - DEFAULT_TOLERANCE);
    // Adding +0.0 turns a -0.0 (ceil of a small negative) into +0.0, so a
    // rounded zero never prints as "-0".
    return (isUnroundable(v) ? v / p : r / p) + 0.0;
}

double RoundDoubleUp(double x, int decimals)
{
    const double p = pow10(decimals);
    const double v = x * p;
    // The allowance keeps a value already on the grid: a scaled 2 gives floor(2.9999999) = 2,
    // while 2.1 gives 3.
    const double r = x > 0 ? SafeFloor((v - DEFAULT_TOLERANCE) + 1) : SafeCeil((v + DEFAULT_TOLERANCE) - 1);
    return (isUnroundable(v) ? v / p : r / p) + 0.0;
}

double ConvertFromScaledPrice(int64_t scaled, int scale)
{
    return static_cast<double>(scaled) / pow10(scale);
}

double ConvertFromScaledPrice(double scaled, int scale)
{
    return scaled / pow10(scale);
}

double ConvertFromScaledQty(int64_t scaled, int scale)
{
    return ConvertFromScaledPrice(scaled, scale);
}

int64_t ConvertToScaledQty(double q, int scale)
{
    const int nudgeDecimals = std::min(std::max(scale + 7, 7), 12);
    const double nudge = 1.0 / pow10(nudgeDecimals);
    // Scale 2 has a nudge of 1e-9, so 0.29 becomes about 29.0000001 and truncates to 29.
    const double v = pow10(scale) * (q > 0 ? q + nudge : q - nudge);
    constexpr double TWO_POW_63 = 9223372036854775808.0;
    // Converting an out-of-range double to int64_t is undefined behaviour, so both ends are tested
    // before the cast.
    if (v >= TWO_POW_63)
    {
        return std::numeric_limits<int64_t>::max();
    }
    if (v < -TWO_POW_63)
    {
        return std::numeric_limits<int64_t>::min();
    }
    if (std::isnan(v))
    {
        // No count stands for "not a number"; zero keeps the caller's
        // arithmetic defined.
        return 0;
    }
    return static_cast<int64_t>(v);
}

void ReplaceToDefaultRubles(char* field)
{
    strncpy_0(field, defSUR, 13);
}

std::string ReplaceRubRurToDefaultRubles(const std::string& code)
{
    return code == "RUB" || code == "RUR" ? std::string(defSUR) : code;
}
} // namespace DL
