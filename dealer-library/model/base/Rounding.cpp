/*
 * Rounds doubles, converts prices and turns numbers into text and back. The rounding functions
 * shift a value by a tolerance before SafeFloor or SafeCeil, so a tiny binary error near an
 * integer does not change the result; the variants with decimals scale by a power of ten, round
 * and scale back. Most formatting goes through formatC, which holds the C locale while it prints,
 * and doubles are parsed by readDouble. The integer parsers that detect overflow clear errno first
 * and test it after the call.
 */
#include "Rounding.h"
#include "ShortestNumber.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "CLocale.h"
#include "StringUtils.h"
#include "Tolerance.h"

namespace DL
{
namespace
{
constexpr int NUMBER_BUFFER_SIZE = 500;

std::string formatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Output beyond 499 bytes is cut, since vsnprintf keeps the last byte of the buffer for the NUL; a
// format error gives an empty text.
std::string formatC(const char* format, ...)
{
    char buffer[NUMBER_BUFFER_SIZE];
    CLocaleScope cLocale;
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return written < 0 ? std::string() : std::string(buffer);
}

const char* skipSpace(const char* text)
{
    while (AsciiIsSpace(static_cast<unsigned char>(*text)))
    {
        ++text;
    }
    return text;
}

// strtod in the C locale after the white space "%lf" skips; reports
// whether a number was read.
bool readDouble(const char* text, double& value)
{
    const char* start = skipSpace(text);
    char* end = nullptr;
    const double v = strtod_l(start, &end, CNumericLocale());
    // strtod leaves end at start when nothing was converted; value then stays untouched, and
    // StrToDouble relies on that for its 0.
    if (end == start)
    {
        return false;
    }
    value = v;
    return true;
}

// The prefix counts only at the very start and with something after it: "0x1F" gives 16, while
// "0x" gives 10 and parses as 0.
int textToIntBase(const std::string& text)
{
    return text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? 16 : 10;
}
} // namespace

// The tolerance goes in before the half, so 2.49999995 becomes 3.00000005 and rounds to 3.
// Negative values mirror this through SafeCeil; NaN takes the first branch.
double MRound(double x)
{
    if (x >= 0 || std::isnan(x))
    {
        return SafeFloor((x + DEFAULT_TOLERANCE) + 0.5);
    }
    return SafeCeil((x - DEFAULT_TOLERANCE) - 0.5);
}

double MRound(double x, int decimals)
{
    if (decimals == 0)
    {
        return MRound(x);
    }
    const double p = pow10(decimals);
    return MRound(x * p) / p;
}

double MRoundUp(double x, double tolerance)
{
    if (x >= 0)
    {
        return SafeFloor((x - tolerance) + 1);
    }
    return SafeCeil((tolerance + x) - 1);
}

double MRoundUp(double x)
{
    return MRoundUp(x, DEFAULT_TOLERANCE);
}

// With 2 decimals p is 100 and the tolerance 0.01: 1.2345 becomes 123.45 and returns 1.24, while
// 1.23005 becomes 123.005 and returns 1.23.
double MRoundUp(double x, int decimals)
{
    if (decimals == 0)
    {
        return MRoundUp(x, 0.1);
    }
    const double p = pow10(decimals);
    return MRoundUp(x * p, 1 / p) / p;
}

double MRoundDown(double x)
{
    return MTrunc(x, DEFAULT_TOLERANCE);
}

double MRoundDown(double x, int decimals)
{
    if (decimals == 0)
    {
        return MRoundDown(x);
    }
    const double p = pow10(decimals);
    return MRoundDown(x * p) / p;
}

double MTrunc(double x)
{
    return MTrunc(x, DEFAULT_TOLERANCE);
}

// Moves x away from zero by the tolerance before cutting, so 2.99999995 yields 3, not 2.
double MTrunc(double x, double tolerance)
{
    if (x >= 0)
    {
        return SafeFloor(tolerance + x);
    }
    return SafeCeil(x - tolerance);
}

int64_t MTruncInt(double x)
{
    return static_cast<int64_t>(MTrunc(x));
}

// 17 with step 5 gives 3.4, cut to 3, hence 15; -17 gives -15. Step 0 cannot divide and leaves x
// as it is.
double MTruncToMultiple(double x, int32_t step)
{
    if (step == 0)
    {
        return x;
    }
    return MTrunc(x / step) * step;
}

double Abs(double x)
{
    return x < 0 ? -x : x;
}

double Positive(double x)
{
    return MIsGT(x, 0) ? x : 0;
}

double Negative(double x)
{
    return MIsLT(x, 0) ? x : 0;
}

// With the bit set, a price of 98.5 on a nominal of 1000 becomes 985.
double ConvertPrice(double price, double nominal, int32_t flags)
{
    return (flags & 0x400) != 0 ? price * nominal / 100 : price;
}

// Without a usable rate the multiplier is skipped too. Otherwise value 100, multiplier 10 and rate
// 4 give 250 for 'S', 4000 for 'B' and 1000 for other sides.
double GetValueInMainCurrency(double value, char side, double multiplier, bool useRate, double rate)
{
    if (!useRate || rate == 0)
    {
        return value;
    }
    const double factor = side == 'S' ? 1 / rate : side == 'B' ? rate : 1.0;
    return value * multiplier * factor;
}

double GetPrice(double price, char side, int32_t flags, double nominal, double multiplier, bool useRate, double rate)
{
    return GetValueInMainCurrency(ConvertPrice(price, nominal, flags), side, multiplier, useRate, rate);
}

std::string IntToString(int32_t value)
{
    return formatC("%d", value);
}

std::string DoubleToString(double x, int precision)
{
    return formatC("%.*G", precision, x);
}

std::string DoubleToStringIfPositive(double x, int precision)
{
    return MIsGTZero(x) ? DoubleToString(x, precision) : std::string();
}

// NaN never equals itself, so it is kept out of the comparison. At precision 15, 0.1 stays "0.1",
// but 1/3 reads back different and is printed again.
std::string DoubleToStringReadBack(double x, int precision)
{
    std::string text = DoubleToString(x, precision);
    double back = 0;
    // Seventeen significant digits tell every double apart.
    if (!std::isnan(x) && (!readDouble(text.c_str(), back) || back != x))
    {
        text = DoubleToString(x, 17);
    }
    return text;
}

std::string DoubleToShortestText(double x)
{
    // Negative zero also compares equal to 0 and so loses its sign here.
    if (x == 0)
        return "0";
    // The widest fixed form of a double: 309 digits before the point, or
    // 324 after it, with its sign.
    std::array<char, 400> text{};
    const std::to_chars_result written =
        std::to_chars(text.data(), text.data() + text.size(), x, std::chars_format::fixed);
    // to_chars writes no terminating NUL, so the end comes from written.ptr.
    return std::string(text.data(), written.ptr);
}

// With precision 2, 1234.5 prints as "1234.50" and is trimmed to "1234.5" at width 10; at width 5
// it becomes "1.2E+03". A negative width turns the limit off.
std::string DoubleToStringWithWidth(double x, int16_t precision, int16_t width)
{
    std::string text = formatC("%.*F", precision, x);
    if (width >= 0 && text.size() > static_cast<size_t>(width))
    {
        text = formatC("%.*G", precision, x);
    }
    if (text.find('.') != std::string::npos && text.find('E') == std::string::npos)
    {
        while (!text.empty() && text.back() == '0')
        {
            text.pop_back();
        }
        if (!text.empty() && text.back() == '.')
        {
            text.pop_back();
        }
    }
    return text;
}

std::string BoolToString(bool b)
{
    return b ? "T" : "F";
}

// Characters after the number are ignored: "12abc" gives 12.
int32_t StrToIntDef(const char* text, int32_t defaultValue)
{
    int value = 0;
    return TextToInt(std::string(text), value) ? value : defaultValue;
}

bool StrToBool(const char* text)
{
    return StrToIntDef(text, 0) != 0;
}

int32_t StrToInt(const std::string& text)
{
    return std::stoi(text);
}

double StrToDouble(const char* text)
{
    double value = 0;
    readDouble(text, value);
    return value;
}

void ConvertFromString(const std::string& text, double& value)
{
    value = StrToDouble(text.c_str());
}

void ConvertFromString(const std::string& text, int32_t& value)
{
    value = static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

void ConvertFromString(const std::string& text, long& value)
{
    value = std::strtol(text.c_str(), nullptr, 10);
}

void ConvertFromString(const std::string& text, std::string& value)
{
    value = text;
}

int32_t GetScaledLeverage(double leverage)
{
    // A leverage that no 32-bit count of hundredths holds (or no number at
    // all) is no leverage.
    const double scaled = leverage * 100 + 0.5;
    // The negated comparison also refuses NaN, for which the cast below would be undefined.
    if (MIsLTZero(leverage, 0.001) || !(scaled < 2147483648.0))
    {
        return -1;
    }
    return static_cast<int32_t>(scaled);
}

int32_t GetLeverageFromString(const char* text)
{
    return GetScaledLeverage(StrToDouble(text));
}

double ParseBaseDiscCoeffValue(const char* text)
{
    if (IsNullOrEmpty(text))
    {
        return -1;
    }
    const double value = StrToDouble(text);
    // A text without a number reads as 0 and is refused here too.
    if (MIsLEZero(value) || MIsGT(value, 100))
    {
        return -1;
    }
    return value;
}

int32_t ConvertIniNegativeMoneyToShortToEnum(int32_t value)
{
    return value == 1 || value == 2 ? value : 0;
}

namespace Utils
{
bool GetQtyFromString(const std::string& text, long& value)
{
    if (text.empty())
    {
        return false;
    }
    for (char c : text)
    {
        if (!AsciiIsDigit(static_cast<unsigned char>(c)))
        {
            return false;
        }
    }
    // Only digits are left, so overflow is the one failure possible. strtol never resets errno,
    // and an old ERANGE would fail a good number.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE)
    {
        return false;
    }
    value = parsed;
    return true;
}
} // namespace Utils
} // namespace DL

bool TextToInt(const std::string& text, int& value)
{
    if (text.empty())
    {
        return false;
    }
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    // Parsed in 64 bits, so that 4294967296 reaches the range test whole instead of wrapping to 0.
    const long long parsed = strtoll_l(start, &end, DL::textToIntBase(text), DL::CNumericLocale());
    if (end == start || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
    {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// Unlike the int overload this one throws on failure, so it returns nothing but true.
bool TextToInt(const std::string& text, long& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long parsed = strtoll_l(start, &end, DL::textToIntBase(text), DL::CNumericLocale());
    if (end == start)
    {
        throw std::invalid_argument("TextToInt: no digits in \"" + text + "\"");
    }
    if (errno == ERANGE)
    {
        throw std::out_of_range("TextToInt: out of range \"" + text + "\"");
    }
    value = static_cast<long>(parsed);
    return true;
}
