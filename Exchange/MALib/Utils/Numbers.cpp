#include "Utils/Numbers.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Library
{
namespace Utils
{
namespace
{
// A double floor held inside the int range (the plain conversion of a
// value outside it is undefined).
int toInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

std::string decimalSeparator()
{
    const struct lconv* lc = std::localeconv();
    if (lc == nullptr || lc->decimal_point == nullptr || lc->decimal_point[0] == '\0')
        return ".";
    return lc->decimal_point;
}

std::string formatDouble(const char* format, int precision, double value)
{
    char small[64];
    const int n = std::snprintf(small, sizeof small, format, precision, value);
    if (n < 0)
        return std::string();
    if (static_cast<std::size_t>(n) < sizeof small)
        return small;
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    std::snprintf(big.data(), big.size(), format, precision, value);
    return big.data();
}

bool hasSeparator(const std::string& text)
{
    return text.find_first_of(",.") != std::string::npos;
}

void removeZeroTail(std::string& text, const std::string& separator)
{
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!separator.empty() && text.size() >= separator.size() &&
        text.compare(text.size() - separator.size(), separator.size(), separator) == 0)
        text.erase(text.size() - separator.size());
}

const long POWERS_OF_TEN[19] = {1L,
                                10L,
                                100L,
                                1000L,
                                10000L,
                                100000L,
                                1000000L,
                                10000000L,
                                100000000L,
                                1000000000L,
                                10000000000L,
                                100000000000L,
                                1000000000000L,
                                10000000000000L,
                                100000000000000L,
                                1000000000000000L,
                                10000000000000000L,
                                100000000000000000L,
                                1000000000000000000L};

const double DOUBLE_POWERS_OF_TEN[15] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};
} // namespace

int Floor(double x)
{
    return toInt(std::floor(x + NUMBER_TOLERANCE));
}

int Round(double x)
{
    return toInt(std::floor(x + 0.5 + NUMBER_TOLERANCE));
}

double FloorToScale(double x, unsigned int scale)
{
    const double p = Pow10(static_cast<int>(scale));
    return std::floor(x * p + 0.5) / p;
}

int FloorToIntInScale(double x, unsigned int scale)
{
    return toInt(std::floor(x * Pow10(static_cast<int>(scale)) + 0.5 + NUMBER_TOLERANCE));
}

int GetScale(double x)
{
    if (!std::isfinite(x))
        return 0;
    for (int n = 0;; ++n)
    {
        const double v = x * Pow10(n);
        // Past the range of doubles no further decimal can show.
        if (!std::isfinite(v))
            return n;
        if (std::fabs(v - std::floor(v + NUMBER_TOLERANCE)) < 1e-6)
            return n;
    }
}

double Pow10(int n)
{
    if (n < 0)
        return std::pow(10.0, n);
    if (n <= 14)
        return DOUBLE_POWERS_OF_TEN[n];
    double r = 1.0;
    for (int i = 0; i < n && std::isfinite(r); ++i)
        r *= 10.0;
    return r;
}

long PowOf10(unsigned int n)
{
    if (n <= 18)
        return POWERS_OF_TEN[n];
    return LONG_MAX;
}

std::string Convert(int value)
{
    return std::to_string(value);
}

std::string Convert(unsigned int value)
{
    return std::to_string(value);
}

std::string Convert(long value)
{
    return std::to_string(value);
}

std::string Convert(double value, int precision)
{
    return formatDouble("%.*f", precision < 0 ? 0 : precision, value);
}

std::string ConvertDoubleToString(double value)
{
    const std::string general = formatDouble("%.*g", 14, value);
    const std::size_t last = general.find_last_of(",.");
    const int p = last == std::string::npos ? 0 : static_cast<int>(last);
    const int decimals = 15 - p;
    return formatDouble("%.*f", decimals < 0 ? 0 : decimals, value);
}

std::string Convert(double value, bool cutZeros)
{
    std::string text = ConvertDoubleToString(value);
    if (cutZeros)
        CutOffZeroTail(text);
    return text;
}

std::string DoubleToStr(double value, int precision, bool keepZeros)
{
    std::string text = formatDouble("%.*f", precision < 0 ? 0 : precision, value);
    if (!keepZeros && hasSeparator(text))
        CutOffZeroTail(text);
    return text;
}

std::string DoubleToStrEx(double value, int digits, bool keepZeros)
{
    double integer = std::trunc(value);
    if (integer == 0)
        integer = 0.0; // no "-0" for values in (-1, 0)
    const std::string intText = formatDouble("%.*f", 0, integer);
    return DoubleToStr(value, digits - static_cast<int>(intText.size()) + 1, keepZeros);
}

std::string PrepareDoubleToString(double value, int precision, const std::string& chars, DIRECTION_TO_TRIM d)
{
    std::string text = DoubleToStr(value, precision, true);
    for (char c : chars)
        trim(text, c, d);
    return text;
}

void CutOffZeroTail(std::string& text)
{
    if (!hasSeparator(text))
        return;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && (text.back() == ',' || text.back() == '.'))
        text.pop_back();
}

std::string ConvertScaledInt64ToStr(long value, unsigned int scale, bool keepZeros)
{
    if (scale == 0)
        return std::to_string(value);
    // The magnitude in unsigned arithmetic, so the most negative value has
    // one too; digits are placed as text, so any scale is exact.
    const unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < static_cast<std::size_t>(scale) + 1)
        digits.insert(0, static_cast<std::size_t>(scale) + 1 - digits.size(), '0');
    const std::string separator = decimalSeparator();
    std::string text = (value < 0 ? "-" : "") + digits.substr(0, digits.size() - scale) + separator +
                       digits.substr(digits.size() - scale);
    if (!keepZeros)
        removeZeroTail(text, separator);
    return text;
}

int Convert(const std::string& text)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(start, &end, 10);
    if (end == start || errno == ERANGE || n > INT_MAX || n < INT_MIN)
        return -1;
    return static_cast<int>(n);
}

bool StrToDouble(std::string& text, double& value)
{
    const std::string separator = decimalSeparator();
    if (separator == ".")
    {
        const std::size_t comma = text.find(',');
        if (comma != std::string::npos)
            text[comma] = '.';
    }
    else
    {
        const std::size_t dot = text.find('.');
        if (dot != std::string::npos)
            text.replace(dot, 1, separator);
    }
    if (text.empty())
        return false;
    const char* start = text.c_str();
    char* end = nullptr;
    value = std::strtod(start, &end);
    return end != start;
}

double StrToDouble(std::string& text)
{
    double value = 0;
    if (!StrToDouble(text, value))
        return 0;
    return value;
}

bool ConvertStrToScaledInt64(std::string text, long& value, unsigned int& scale)
{
    if (text.empty())
        return false;
    value = 0;
    scale = 0;
    const std::size_t sep = text.find_last_of(",.");
    if (sep != std::string::npos)
    {
        scale = static_cast<unsigned int>(text.size() - sep - 1);
        text.erase(sep, 1);
    }
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(start, &end, 10);
    if (end == start || errno == ERANGE)
        return false;
    value = static_cast<long>(n);
    return true;
}

bool ConvertStrToInt64ByScale(const std::string& text, unsigned int scale, long& value)
{
    long read = 0;
    unsigned int own = 0;
    if (!ConvertStrToScaledInt64(text, read, own))
    {
        value = 0;
        return false;
    }
    if (own < scale)
    {
        const unsigned int up = scale - own;
        long result = 0;
        if (read != 0 && (up > 18 || __builtin_mul_overflow(read, PowOf10(up), &result)))
        {
            value = 0;
            return false;
        }
        value = result;
    }
    else if (own > scale)
    {
        const unsigned int down = own - scale;
        value = down > 18 ? 0 : read / PowOf10(down);
    }
    else
        value = read;
    return true;
}

long ConvertStrToInt64ByScale(const std::string& text, unsigned int scale)
{
    long value = 0;
    ConvertStrToInt64ByScale(text, scale, value);
    return value;
}

std::string ConvertDateToString(unsigned int date)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02u.%02u.%04u", date % 100, (date / 100) % 100, date / 10000);
    return buffer;
}

std::string ConvertTimeToString(unsigned int time)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", time / 10000, (time / 100) % 100, time % 100);
    return buffer;
}

std::string ConvertTimeShiftToString(int shift, bool withSeconds)
{
    const int hours = std::abs(shift / 10000);
    const int minutes = std::abs((shift / 100) % 100);
    const int seconds = std::abs(shift % 100);
    char buffer[64];
    if (withSeconds)
        std::snprintf(buffer, sizeof buffer, "%s%02d:%02d:%02d", shift < 0 ? "-" : "", hours, minutes, seconds);
    else
        std::snprintf(buffer, sizeof buffer, "%s%02d:%02d", shift < 0 ? "-" : "", hours, minutes);
    return buffer;
}

std::string Convert(unsigned int days, unsigned int time)
{
    return std::to_string(days) + "-" + ConvertTimeToString(time);
}

void ParseTime(const std::string& text, unsigned int& days, unsigned int& time)
{
    std::string rest = text;
    const std::size_t dash = text.find('-');
    if (dash != std::string::npos)
    {
        days = static_cast<unsigned int>(std::strtoul(text.substr(0, dash).c_str(), nullptr, 10));
        rest = text.substr(dash + 1);
    }
    unsigned long parts[3] = {0, 0, 0};
    std::size_t pos = 0;
    for (int i = 0; i < 3 && pos <= rest.size(); ++i)
    {
        std::size_t end = rest.find(':', pos);
        if (end == std::string::npos)
            end = rest.size();
        parts[i] = std::strtoul(rest.substr(pos, end - pos).c_str(), nullptr, 10);
        pos = end + 1;
    }
    time = static_cast<unsigned int>(parts[0] * 10000 + parts[1] * 100 + parts[2]);
}
} // namespace Utils
} // namespace Library
