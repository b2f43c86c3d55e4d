// Numbers and their texts: rounding with a small tolerance, powers of ten,
// plain, fixed-point and scaled 64-bit number texts, and the texts of dates,
// times and time shifts kept as integers (YYYYMMDD, HHMMSS).
//
// A scaled integer keeps prices and quantities free of binary fractions:
// 12.345 at scale 3 is the integer 12345. The decimal separator of the texts
// is the one of the process's current locale ("." when it gives none).
#pragma once

#include "Utils/StringUtils.h"

#include <string>

namespace Library
{
namespace Utils
{
// Added before taking a floor, so that a value lying just below an integer
// through binary rounding counts as that integer.
constexpr double NUMBER_TOLERANCE = 1e-8;

// ---------------------------------------------------- rounding, powers
// Results outside the int range are held at its ends.

// floor(x + 1e-8).
int Floor(double x);
// floor(x + 0.5 + 1e-8): halves round up.
int Round(double x);
// floor(x * 10^scale + 0.5) / 10^scale, without tolerance.
double FloorToScale(double x, unsigned int scale);
// floor(x * 10^scale + 0.5 + 1e-8).
int FloorToIntInScale(double x, unsigned int scale);
// The number of decimals of x: the smallest n for which x * 10^n lies within
// 1e-6 of an integer. 0 for infinities and NaN.
int GetScale(double x);
double Pow10(int n);
// 10^n; above 18 the largest 64-bit integer (10^n does not fit).
long PowOf10(unsigned int n);

// ------------------------------------------------------ numbers to text

std::string Convert(int value);
std::string Convert(unsigned int value);
std::string Convert(long value);
// Fixed notation with precision decimals.
std::string Convert(double value, int precision);
// Fixed notation with 15 significant places.
std::string ConvertDoubleToString(double value);
// ConvertDoubleToString, then CutOffZeroTail when cutZeros.
std::string Convert(double value, bool cutZeros);
// "%.*f"; without keepZeros the zeros ending the decimals and then a
// separator left at the end are removed. The whole number is always kept.
std::string DoubleToStr(double value, int precision, bool keepZeros);
// DoubleToStr with precision digits - L + 1, L the length of the integer
// part's text (sign included).
std::string DoubleToStrEx(double value, int digits, bool keepZeros);
// DoubleToStr(value, precision, true), then trim of each character of chars
// in turn at the ends chosen by d.
std::string PrepareDoubleToString(double value, int precision, const std::string& chars, DIRECTION_TO_TRIM d);
// In a text with a "," or ".": removes the zeros at its end, then a "," or
// "." left at its end.
void CutOffZeroTail(std::string& text);
// The scaled integer as decimal text; without keepZeros the zeros ending the
// decimals, then a separator left at the end, are removed.
std::string ConvertScaledInt64ToStr(long value, unsigned int scale, bool keepZeros);

// ------------------------------------------------------ text to numbers

// The int at the start of the text (leading blanks and a sign allowed,
// trailing characters ignored); -1 without a number or outside the int
// range.
int Convert(const std::string& text);
// Puts the locale's decimal separator in place of the first "," or "."
// (changing the caller's text), then reads a number from the start; true
// when one was read.
bool StrToDouble(std::string& text, double& value);
// The number read, 0 when none.
double StrToDouble(std::string& text);
// The text as a scaled integer: scale = the characters after the last "," or
// ".", which is removed; false (outputs left alone for an empty text, else
// 0) without a number or out of the 64-bit range.
bool ConvertStrToScaledInt64(std::string text, long& value, unsigned int& scale);
// The text as an integer at the given scale (more decimals are cut toward
// zero); false and 0 when the text holds no number or the value does not
// fit in 64 bits.
bool ConvertStrToInt64ByScale(const std::string& text, unsigned int scale, long& value);
long ConvertStrToInt64ByScale(const std::string& text, unsigned int scale);

// ---------------------------------------------------- dates and times

// "DD.MM.YYYY" of a YYYYMMDD date.
std::string ConvertDateToString(unsigned int date);
// "HH:MM:SS" of an HHMMSS time.
std::string ConvertTimeToString(unsigned int time);
// "-" for a negative shift, then "HH:MM" and, withSeconds, ":SS" of the
// shift's absolute parts.
std::string ConvertTimeShiftToString(int shift, bool withSeconds);
// "<days>-HH:MM:SS".
std::string Convert(unsigned int days, unsigned int time);
// Reads "[days-]hours:minutes:seconds"; days is set only when present; time
// = hours * 10000 + minutes * 100 + seconds, missing parts 0.
void ParseTime(const std::string& text, unsigned int& days, unsigned int& time);
} // namespace Utils
} // namespace Library
