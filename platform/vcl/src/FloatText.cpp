// Numbers to text and back on a decimal separator, and the rounding calls.
//
// Digits come from the C library's correctly rounded conversions in the "C"
// form (point, no grouping), never from the process's C locale; the
// separators are put in afterwards.
#include <charconv>
#include <cmath>
#include <cstring>

#include "Internal.h"
#include "vcl/SysUtils.h"

namespace vcl
{

using internal::Message;
using internal::Msg;

namespace
{

// --------------------------------------------------------------- reading

bool ParseFloat(const AnsiString& text, char decimal, double& value)
{
    std::size_t at = 0;
    std::size_t end = text.size();
    while (at < end && text[at] == ' ')
    {
        ++at;
    }
    while (end > at && text[end - 1] == ' ')
    {
        --end;
    }
    // The same number in the form from_chars reads.
    std::string plain;
    plain.reserve(end - at);
    if (at < end && (text[at] == '-' || text[at] == '+'))
    {
        if (text[at] == '-')
        {
            plain += '-';
        }
        ++at;
    }
    int digits = 0;
    bool separatorSeen = false;
    for (; at < end; ++at)
    {
        const char c = text[at];
        if (c >= '0' && c <= '9')
        {
            plain += c;
            ++digits;
        }
        else if (c == decimal && !separatorSeen)
        {
            plain += '.';
            separatorSeen = true;
        }
        else
        {
            break;
        }
    }
    if (digits == 0)
    {
        return false;
    }
    bool negativeExponent = false;
    if (at < end && (text[at] == 'e' || text[at] == 'E'))
    {
        plain += 'e';
        ++at;
        if (at < end && (text[at] == '-' || text[at] == '+'))
        {
            negativeExponent = text[at] == '-';
            plain += text[at];
            ++at;
        }
        int exponentDigits = 0;
        for (; at < end && text[at] >= '0' && text[at] <= '9'; ++at)
        {
            plain += text[at];
            ++exponentDigits;
        }
        if (exponentDigits == 0)
        {
            return false;
        }
    }
    if (at != end)
    {
        return false;
    }
    double parsed = 0;
    const auto [ptr, error] = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
    if (ptr != plain.data() + plain.size())
    {
        return false;
    }
    if (error == std::errc::result_out_of_range)
    {
        // Too small to hold is zero; too large is no number.
        if (!negativeExponent)
        {
            return false;
        }
        parsed = plain[0] == '-' ? -0.0 : 0.0;
    }
    else if (error != std::errc())
    {
        return false;
    }
    value = parsed;
    return true;
}

// ------------------------------------------------------------ the digits

// A finite non-zero magnitude as significant digits d1 d2 ... (no trailing
// zeros) and the exponent e of 0.d1d2... * 10^e, rounded to precision
// digits.
struct Decimal
{
    std::string digits;
    int exponent = 0;
};

Decimal ToDecimal(double magnitude, int precision)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, magnitude);
    Decimal d;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
    {
        if (*p >= '0' && *p <= '9')
        {
            d.digits += *p;
        }
    }
    d.exponent = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    while (d.digits.size() > 1 && d.digits.back() == '0')
    {
        d.digits.pop_back();
    }
    if (d.digits == "0")
    {
        d.digits.clear();
    }
    return d;
}

// Rounds d to places digits after the point, halves away from zero.
void RoundDecimal(Decimal& d, int places)
{
    const int kept = d.exponent + places;
    if (kept >= static_cast<int>(d.digits.size()))
    {
        return;
    }
    if (kept < 0)
    {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(kept)] >= '5';
    d.digits.resize(static_cast<std::size_t>(kept));
    if (up)
    {
        int i = kept - 1;
        for (; i >= 0; --i)
        {
            if (d.digits[static_cast<std::size_t>(i)] == '9')
            {
                d.digits[static_cast<std::size_t>(i)] = '0';
            }
            else
            {
                ++d.digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0)
        {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
    {
        d.digits.pop_back();
    }
}

const char* NoNumberText(double value)
{
    if (std::isnan(value))
    {
        return "NAN";
    }
    return value > 0 ? "INF" : "-INF";
}

AnsiString GeneralForm(double value, char decimal)
{
    if (!std::isfinite(value))
    {
        return NoNumberText(value);
    }
    if (value == 0)
    {
        return "0";
    }
    const int precision = 15;
    const Decimal d = ToDecimal(std::fabs(value), precision);
    if (d.digits.empty())
    {
        return "0";
    }
    AnsiString text = value < 0 ? "-" : "";
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent > precision || d.exponent < -3)
    {
        text += d.digits[0];
        if (count > 1)
        {
            text += decimal;
            text.append(d.digits, 1, AnsiString::npos);
        }
        text += 'E';
        text += std::to_string(d.exponent - 1);
        return text;
    }
    if (d.exponent <= 0)
    {
        text += '0';
        text += decimal;
        text.append(static_cast<std::size_t>(-d.exponent), '0');
        text += d.digits;
        return text;
    }
    if (count <= d.exponent)
    {
        text += d.digits;
        text.append(static_cast<std::size_t>(d.exponent - count), '0');
        return text;
    }
    text.append(d.digits, 0, static_cast<std::size_t>(d.exponent));
    text += decimal;
    text.append(d.digits, static_cast<std::size_t>(d.exponent), AnsiString::npos);
    return text;
}

// ------------------------------------------------------------- pictures

// The sections of a picture, split at ";" outside quotes.
std::vector<AnsiString> PictureSections(const AnsiString& picture)
{
    std::vector<AnsiString> sections(1);
    internal::PictureQuotes quotes;
    for (const char c : picture)
    {
        if (!quotes.Quoted(c) && c == ';')
        {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

// What a section asks for.
struct Layout
{
    int integerPlaces = 0;   // "0" and "#" before the point
    int integerZeros = 0;    // integer digits always written
    int fractionZeros = 0;   // "0" after the point
    int fractionPlaces = 0;  // "0" and "#" after the point
    bool grouping = false;   // "," before the point
    bool scientific = false; // "E+", "E-", "e+", "e-"
    bool exponentPlus = false;
    int exponentZeros = 0;
    char exponentLetter = 'E';
};

Layout ReadLayout(const AnsiString& section)
{
    Layout layout;
    bool afterPoint = false;
    bool zeroSeen = false;
    internal::PictureQuotes quotes;
    for (std::size_t i = 0; i < section.size(); ++i)
    {
        const char c = section[i];
        if (quotes.Quoted(c) || layout.scientific)
        {
            continue;
        }
        if (c == '0' || c == '#')
        {
            if (afterPoint)
            {
                ++layout.fractionPlaces;
                if (c == '0')
                {
                    layout.fractionZeros = layout.fractionPlaces;
                }
            }
            else
            {
                ++layout.integerPlaces;
                if (c == '0')
                {
                    zeroSeen = true;
                }
                if (zeroSeen)
                {
                    ++layout.integerZeros;
                }
            }
        }
        else if (c == '.')
        {
            afterPoint = true;
        }
        else if (c == ',' && !afterPoint)
        {
            layout.grouping = true;
        }
        else if ((c == 'E' || c == 'e') && i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-'))
        {
            layout.scientific = true;
            layout.exponentLetter = c;
            layout.exponentPlus = section[i + 1] == '+';
            std::size_t j = i + 2;
            while (j < section.size() && section[j] == '0')
            {
                ++layout.exponentZeros;
                ++j;
            }
        }
    }
    return layout;
}

AnsiString Group(const AnsiString& digits, char thousand)
{
    if (!thousand || digits.size() <= 3)
    {
        return digits;
    }
    AnsiString grouped;
    const std::size_t head = digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        if (i != 0 && (i - head) % 3 == 0)
        {
            grouped += thousand;
        }
        grouped += digits[i];
    }
    return grouped;
}

// The section filled with the magnitude's digits: the whole integer part at
// the first integer place, the fraction digits place by place, the other
// characters where they stand.
AnsiString FillSection(const AnsiString& section, const Layout& layout, const AnsiString& integerDigits,
                       const AnsiString& fractionDigits, const AnsiString& exponentText, char decimal)
{
    AnsiString text;
    bool afterPoint = false;
    bool integerWritten = false;
    std::size_t fractionAt = 0;
    internal::PictureQuotes quotes;
    for (std::size_t i = 0; i < section.size(); ++i)
    {
        const char c = section[i];
        if (quotes.Quoted(c))
        {
            if (!quotes.Mark())
            {
                text += c;
            }
            continue;
        }
        if (c == '0' || c == '#')
        {
            if (!afterPoint)
            {
                if (!integerWritten)
                {
                    text += integerDigits;
                    integerWritten = true;
                }
            }
            else if (fractionAt < fractionDigits.size())
            {
                text += fractionDigits[fractionAt++];
            }
        }
        else if (c == '.')
        {
            if (!integerWritten)
            {
                text += integerDigits;
                integerWritten = true;
            }
            if (!afterPoint && !fractionDigits.empty())
            {
                text += decimal;
            }
            afterPoint = true;
        }
        else if (c == ',' && !afterPoint)
        {
            // The grouping is in the integer digits.
        }
        else if (layout.scientific && (c == 'E' || c == 'e') && i + 1 < section.size() &&
                 (section[i + 1] == '+' || section[i + 1] == '-'))
        {
            if (!integerWritten)
            {
                text += integerDigits;
                integerWritten = true;
            }
            text += exponentText;
            i += 1 + static_cast<std::size_t>(layout.exponentZeros);
        }
        else
        {
            text += c;
        }
    }
    return text;
}

AnsiString PictureForm(const AnsiString& picture, double value, char decimal, char thousand)
{
    if (!std::isfinite(value))
    {
        return NoNumberText(value);
    }
    const std::vector<AnsiString> sections = PictureSections(picture);
    std::size_t chosen = 0;
    if (value < 0 && sections.size() > 1 && !sections[1].empty())
    {
        chosen = 1;
    }
    else if (value == 0 && sections.size() > 2 && !sections[2].empty())
    {
        chosen = 2;
    }
    const AnsiString& section = sections[chosen];
    if (section.empty())
    {
        return GeneralForm(value, decimal);
    }
    const Layout layout = ReadLayout(section);
    const double magnitude = std::fabs(value);

    AnsiString integerDigits;
    AnsiString fractionDigits;
    AnsiString exponentText;
    bool zero = true;
    if (layout.scientific)
    {
        const int integerCount = layout.integerPlaces > 0 ? layout.integerPlaces : 1;
        Decimal d;
        if (magnitude != 0)
        {
            d = ToDecimal(magnitude, integerCount + layout.fractionPlaces);
        }
        zero = d.digits.empty();
        const int exponent = zero ? 0 : d.exponent - integerCount;
        std::string digits = d.digits;
        digits.resize(static_cast<std::size_t>(integerCount + layout.fractionPlaces), '0');
        integerDigits = digits.substr(0, static_cast<std::size_t>(integerCount));
        fractionDigits = digits.substr(static_cast<std::size_t>(integerCount));
        while (static_cast<int>(fractionDigits.size()) > layout.fractionZeros && fractionDigits.back() == '0')
        {
            fractionDigits.pop_back();
        }
        AnsiString exponentDigits = std::to_string(exponent < 0 ? -exponent : exponent);
        if (static_cast<int>(exponentDigits.size()) < layout.exponentZeros)
        {
            exponentDigits.insert(0, static_cast<std::size_t>(layout.exponentZeros) - exponentDigits.size(), '0');
        }
        exponentText = layout.exponentLetter;
        if (exponent < 0)
        {
            exponentText += '-';
        }
        else if (layout.exponentPlus)
        {
            exponentText += '+';
        }
        exponentText += exponentDigits;
    }
    else
    {
        if (magnitude >= 1e18)
        {
            return GeneralForm(value, decimal);
        }
        Decimal d;
        if (magnitude != 0)
        {
            // The digits FloatToStr shows, then the picture's rounding.
            d = ToDecimal(magnitude, 15);
            RoundDecimal(d, layout.fractionPlaces);
        }
        zero = d.digits.empty();
        if (!zero && d.exponent > 0)
        {
            integerDigits = d.digits.substr(0, static_cast<std::size_t>(d.exponent));
            integerDigits.resize(static_cast<std::size_t>(d.exponent), '0');
        }
        if (static_cast<int>(integerDigits.size()) < layout.integerZeros)
        {
            integerDigits.insert(0, static_cast<std::size_t>(layout.integerZeros) - integerDigits.size(), '0');
        }
        if (layout.grouping)
        {
            integerDigits = Group(integerDigits, thousand);
        }
        if (!zero)
        {
            if (d.exponent < 0)
            {
                fractionDigits.assign(static_cast<std::size_t>(-d.exponent), '0');
                fractionDigits += d.digits;
            }
            else if (static_cast<int>(d.digits.size()) > d.exponent)
            {
                fractionDigits = d.digits.substr(static_cast<std::size_t>(d.exponent));
            }
        }
        if (static_cast<int>(fractionDigits.size()) < layout.fractionZeros)
        {
            fractionDigits.append(static_cast<std::size_t>(layout.fractionZeros) - fractionDigits.size(), '0');
        }
    }
    AnsiString text = FillSection(section, layout, integerDigits, fractionDigits, exponentText, decimal);
    // A negative value written by the first section carries its sign; one
    // that rounds to nothing does not.
    if (value < 0 && chosen == 0 && !zero)
    {
        text.insert(0, 1, '-');
    }
    return text;
}

} // namespace

// ---------------------------------------------------------------- public

bool TryStrToFloat(const AnsiString& text, double& value, const TFormatSettings& settings)
{
    return ParseFloat(text, settings.DecimalSeparator, value);
}

bool TryStrToFloat(const AnsiString& text, double& value)
{
    return ParseFloat(text, internal::CurrentDecimalSeparator(), value);
}

double StrToFloat(const AnsiString& text, const TFormatSettings& settings)
{
    return internal::ParsedOrRaise<double>(text, Msg::InvalidFloat,
                                           [&](double& value) { return TryStrToFloat(text, value, settings); });
}

double StrToFloat(const AnsiString& text)
{
    return internal::ParsedOrRaise<double>(text, Msg::InvalidFloat,
                                           [&](double& value) { return TryStrToFloat(text, value); });
}

double StrToFloatDef(const AnsiString& text, double fallback)
{
    return internal::ParsedOr(fallback, [&](double& value) { return TryStrToFloat(text, value); });
}

double StrToFloatDef(const AnsiString& text, double fallback, const TFormatSettings& settings)
{
    return internal::ParsedOr(fallback, [&](double& value) { return TryStrToFloat(text, value, settings); });
}

AnsiString FloatToStr(double value)
{
    return GeneralForm(value, internal::CurrentDecimalSeparator());
}

AnsiString FloatToStr(double value, const TFormatSettings& settings)
{
    return GeneralForm(value, settings.DecimalSeparator);
}

AnsiString FormatFloat(const AnsiString& picture, double value)
{
    return FormatFloat(picture, value, FormatSettings());
}

AnsiString FormatFloat(const AnsiString& picture, double value, const TFormatSettings& settings)
{
    return PictureForm(picture, value, settings.DecimalSeparator, settings.ThousandSeparator);
}

namespace
{

// Doubles at or beyond these hold no 64-bit integer.
constexpr double kInt64Low = -9223372036854775808.0;
constexpr double kInt64High = 9223372036854775808.0;

std::int64_t CheckedInteger(double whole, double value)
{
    if (!(whole >= kInt64Low && whole < kInt64High))
    {
        throw EInvalidOp(Message(Msg::IntegerOverflow, GeneralForm(value, '.')));
    }
    return static_cast<std::int64_t>(whole);
}

} // namespace

std::int64_t Round(double value)
{
    // Halves to the even neighbour, whatever rounding mode the thread is in.
    const double below = std::floor(value);
    const double rest = value - below;
    double whole = below;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0))
    {
        whole = below + 1;
    }
    return CheckedInteger(whole, value);
}

std::int64_t Trunc(double value)
{
    return CheckedInteger(std::trunc(value), value);
}

double Frac(double value)
{
    return value - std::trunc(value);
}

} // namespace vcl
