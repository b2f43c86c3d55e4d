// Rounding with the engine's tolerances, number texts of the settings file
// and the three price conversions. Every number is written and read in the
// "C" locale, whatever the process locale; each call formats into a buffer
// of its own, so request threads may call these at once.
#pragma once

#include <cstdint>
#include <string>

namespace DL
{
// Halves (and values up to 1e-7 short of a half) away from zero.
double MRound(double x);
double MRound(double x, int decimals);
// Away from zero unless within tolerance beyond an integer.
double MRoundUp(double x, double tolerance);
double MRoundUp(double x);
// Decimals 0 uses the tolerance 0.1; otherwise 1/p in the scaled value.
double MRoundUp(double x, int decimals);
// Towards zero unless within 1e-7 short of an integer.
double MRoundDown(double x);
double MRoundDown(double x, int decimals);
double MTrunc(double x);
double MTrunc(double x, double tolerance);
int64_t MTruncInt(double x);
double MTruncToMultiple(double x, int32_t step);
double Abs(double x);
double Positive(double x);
double Negative(double x);

// Bit 0x400 of flags: the price is a percentage of the nominal.
double GetPrice(double price, char side, int32_t flags, double nominal, double multiplier, bool useRate, double rate);
double ConvertPrice(double price, double nominal, int32_t flags);
double GetValueInMainCurrency(double value, char side, double multiplier, bool useRate, double rate);

std::string IntToString(int32_t value);
// "%.*G" with the precision.
std::string DoubleToString(double x, int precision);
// The same text when x is at least 1e-7, else empty (unset values stay out).
std::string DoubleToStringIfPositive(double x, int precision);
// "%.*G" with the precision, or with as many digits as it takes for the
// text to read back as x: a value written into a library reads as written.
std::string DoubleToStringReadBack(double x, int precision);
// "%.*F", or "%.*G" when wider than width; trailing fraction zeros and a
// bare point dropped unless the text has an exponent.
std::string DoubleToStringWithWidth(double x, int16_t precision, int16_t width);
// "T" or "F".
std::string BoolToString(bool b);

int32_t StrToIntDef(const char* text, int32_t defaultValue);
bool StrToBool(const char* text);
// Base 10; throws std::invalid_argument or std::out_of_range.
int32_t StrToInt(const std::string& text);
// The first double of the text ("%lf"); 0 when the text holds no number.
double StrToDouble(const char* text);
void ConvertFromString(const std::string& text, double& value);
void ConvertFromString(const std::string& text, int32_t& value);
void ConvertFromString(const std::string& text, long& value);
void ConvertFromString(const std::string& text, std::string& value);
// -1 at -0.001 or below; else the leverage in hundredths, rounded half up.
int32_t GetScaledLeverage(double leverage);
int32_t GetLeverageFromString(const char* text);
// -1 when empty, not above 0 or above 100.
double ParseBaseDiscCoeffValue(const char* text);
// The "NegativeMoneyToShort" state: 1, 2, else 0.
int32_t ConvertIniNegativeMoneyToShortToEnum(int32_t value);

namespace Utils
{
// Decimal digits only (no sign, no spaces); value unchanged on false.
bool GetQtyFromString(const std::string& text, long& value);
} // namespace Utils
} // namespace DL

// Base 16 for "0x…"/"0X…" of three bytes or more, else base 10; leading
// white space and a sign accepted. False (value unchanged) without digits
// or out of 32-bit range.
bool TextToInt(const std::string& text, int& value);
// The same for 64 bits; a text without digits or out of range throws
// std::invalid_argument or std::out_of_range.
bool TextToInt(const std::string& text, long& value);
