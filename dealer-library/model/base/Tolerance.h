// Tolerance comparisons, powers of ten, rounding to decimals, scaled
// quantities and the rouble code substitution that every part of the
// dealer-library engine shares. Doubles compare with 1e-7 unless a call
// names another tolerance; "within eps" means strictly between -eps and eps.
#pragma once

#include <cstdint>
#include <string>

namespace DL
{
constexpr double DEFAULT_TOLERANCE = 0.0000001;

bool MIsZero(double x, double eps = DEFAULT_TOLERANCE);
bool MIsEqual(double a, double b, double eps = DEFAULT_TOLERANCE);
// Not equal within eps and a < b.
bool MIsLT(double a, double b, double eps = DEFAULT_TOLERANCE);
// Not equal within eps and a > b.
bool MIsGT(double a, double b, double eps = DEFAULT_TOLERANCE);
// Equal within eps or a < b.
bool MIsLE(double a, double b, double eps = DEFAULT_TOLERANCE);
// Equal within eps or a > b.
bool MIsGE(double a, double b, double eps = DEFAULT_TOLERANCE);
bool MIsGEZero(double x);
bool MIsGTZero(double x, double eps = DEFAULT_TOLERANCE);
bool MIsLEZero(double x, double eps = DEFAULT_TOLERANCE);

// The larger (Max) or smaller (Min) of the two; b when they are equal within
// eps, so a tie always answers the second argument.
double Max(double a, double b, double eps);
double Min(double a, double b, double eps);
// 0.0 for values equal to zero within eps, else the value.
double MCorrectIfZero(double x, double eps = DEFAULT_TOLERANCE);
void MCorrectIfZeroInPlace(double& x, double eps);
bool MIsLTZero(double x, double tolerance = DEFAULT_TOLERANCE);

// 10 to the power n; exact for -10..10.
double pow10(int n);

// Towards zero (Down) or away from zero (Up) at the given decimals, with a
// 1e-7 allowance for representation error. Values of magnitude 2^52 or more
// in scaled form come back unrounded; a zero result is always +0.0.
double RoundDoubleDown(double x, int decimals);
double RoundDoubleUp(double x, int decimals);

// A price or quantity stated in 10^-scale units as a double.
double ConvertFromScaledPrice(int64_t scaled, int scale);
double ConvertFromScaledPrice(double scaled, int scale);
double ConvertFromScaledQty(int64_t scaled, int scale);
// The count of 10^-scale units in q, nudged away from zero by a unit far
// below the scale before truncation so that 0.29 at scale 2 is 29; values
// beyond the 64-bit range saturate.
int64_t ConvertToScaledQty(double q, int scale);

// Writes "SUR" into a 13-byte code field, always terminated.
void ReplaceToDefaultRubles(char* field);
// "SUR" for exactly "RUB" or "RUR", else the code unchanged.
std::string ReplaceRubRurToDefaultRubles(const std::string& code);

// Floor and ceiling that leave values of magnitude 2^52 or more, infinities
// and NaN as they are and keep the sign of a zero.
double SafeFloor(double x);
double SafeCeil(double x);
} // namespace DL
