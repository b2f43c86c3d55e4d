#include <array>
#include <cmath>
#include <cstring>

#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

char LowerLatin(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

AnsiString LowerLatin(const AnsiString& text)
{
    AnsiString lower = text;
    for (char& c : lower)
    {
        c = LowerLatin(c);
    }
    return lower;
}

void SplitAtCommas(const AnsiString& text, std::array<AnsiString, 7>& names)
{
    std::size_t from = 0;
    for (AnsiString& name : names)
    {
        const std::size_t comma = text.find(',', from);
        name = text.substr(from, comma == AnsiString::npos ? AnsiString::npos : comma - from);
        from = comma == AnsiString::npos ? text.size() : comma + 1;
    }
}

bool IsBreak(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

// ------------------------------------------------------ formats and dates

TFormatSettings EditorFormatSettings()
{
    TFormatSettings settings = TFormatSettings::Create();
    settings.ThousandSeparator = ' ';
    settings.DecimalSeparator = '.';
    settings.DateSeparator = '.';
    settings.ShortDateFormat = "dd.MM.yy";
    settings.LongDateFormat = "d MMMM yyyy";
    settings.TimeSeparator = ':';
    settings.ShortTimeFormat = "h:mm";
    settings.LongTimeFormat = "h:mm:ss";
    if (RussianBuild())
    {
        // The Russian library runs under the Russian locale: its long date
        // and the day names (Sunday first) of the build's language.
        settings.LongDateFormat = Text(TextId::LongDateFormatRussian);
        SplitAtCommas(Text(TextId::LongDayNames), settings.LongDayNames);
        SplitAtCommas(Text(TextId::ShortDayNames), settings.ShortDayNames);
    }
    return settings;
}

void SetupDateFormats()
{
    SetFormatSettings(EditorFormatSettings());
}

const TFormatSettings& PointFormat()
{
    static const TFormatSettings settings = []
    {
        TFormatSettings point = TFormatSettings::Create(1033);
        point.DecimalSeparator = '.';
        point.ThousandSeparator = ' ';
        return point;
    }();
    return settings;
}

AnsiString DateToDDMMYYYY(TDateTime date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(date, year, month, day);
    return Format("%.2d.%.2d.%.4d", day, month, year);
}

TDateTime DDMMYYYYToDate(const AnsiString& text)
{
    int day = 0;
    int month = 0;
    int year = 0;
    if (!TryStrToInt(Copy(text, 1, 2), day) || !TryStrToInt(Copy(text, 4, 2), month) ||
        !TryStrToInt(Copy(text, 7, 4), year))
    {
        return -1;
    }
    if (year < 100)
    {
        year += 2000;
    }
    TDateTime date = 0;
    return TryEncodeDate(year, month, day, date) ? date : -1;
}

AnsiString FormatTimeRange(const AnsiString& separator, const AnsiString& prefix, const AnsiString& timeFormat,
                           TDateTime start, TDateTime end)
{
    return prefix + FormatDateTime(timeFormat, start) + separator + FormatDateTime(timeFormat, end);
}

TDateTime TruncToMinutes(TDateTime time)
{
    if (time < -1e-13)
        return time;
    const double day = time - std::floor(time);
    const double minutes = std::floor(day * 24 * 60 + 1e-7);
    return minutes / (24 * 60);
}

// ---------------------------------------------------------- lists of texts

void SplitTextToStrings(const AnsiString& text, TStrings& list, bool clear, char delimiter)
{
    if (clear)
    {
        list.Clear();
    }
    AnsiString piece;
    for (const char c : text)
    {
        if (IsBreak(c) || c == delimiter)
        {
            if (!piece.empty())
            {
                list.Add(piece);
            }
            piece.clear();
        }
        else if (c != ' ')
        {
            piece += c;
        }
    }
    if (!piece.empty())
    {
        list.Add(piece);
    }
}

void CommaTextToStrings(const AnsiString& text, TStrings& list, bool upperCase)
{
    SplitTextToStrings(upperCase ? UpperCase(text) : text, list, true, ',');
}

void SplitCommaTextTrimmed(const AnsiString& text, TStrings& list)
{
    list.Clear();
    std::size_t from = 0;
    while (true)
    {
        const std::size_t at = text.find_first_of(",\r\n", from);
        const AnsiString piece = Trim(text.substr(from, at == AnsiString::npos ? AnsiString::npos : at - from));
        if (!piece.empty())
        {
            list.Add(piece);
        }
        if (at == AnsiString::npos)
        {
            return;
        }
        from = at + 1;
    }
}

AnsiString JoinStringsLimited(const TStrings& list, const AnsiString& separator, int count)
{
    const int total = list.Count();
    if (count < 1 || count > total)
    {
        count = total;
    }
    AnsiString joined;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
        {
            joined += separator;
        }
        joined += list.Strings(i);
    }
    if (count < total)
    {
        joined += separator + "...";
    }
    return joined;
}

AnsiString StringsToCommaText(const TStrings& list, bool withBlank)
{
    return JoinStringsLimited(list, withBlank ? ", " : ",", 0);
}

AnsiString JoinStrings(const TStrings& list, bool withBlank)
{
    return StringsToCommaText(list, withBlank);
}

int FindFirstBreakChar(char c, const AnsiString& text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (IsBreak(text[i]) || text[i] == c)
        {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// -------------------------------------------------------- texts and numbers

bool StrStartsWith(const AnsiString& prefix, const AnsiString& text, bool ignoreCase)
{
    if (prefix.empty())
    {
        return false;
    }
    return ignoreCase ? LowerLatin(text).starts_with(LowerLatin(prefix)) : text.starts_with(prefix);
}

bool StrEndsWith(const AnsiString& suffix, const AnsiString& text, bool ignoreCase)
{
    if (text.size() < suffix.size())
    {
        return false;
    }
    return ignoreCase ? LowerLatin(text).ends_with(LowerLatin(suffix)) : text.ends_with(suffix);
}

AnsiString RemoveSuffix(const AnsiString& suffix, const AnsiString& text)
{
    return StrEndsWith(suffix, text, true) ? text.substr(0, text.size() - suffix.size()) : text;
}

bool HasAllBits(std::uint32_t value, std::uint32_t mask)
{
    return (value & mask) == mask;
}

double PowerOfTen(int n)
{
    double power = 1;
    for (int i = 0; i < n; ++i)
    {
        power *= 10;
    }
    return power;
}

double TruncToDecimals(int n, double value)
{
    const double power = PowerOfTen(n);
    // A value whose scaled form is past what a double holds whole has no
    // digits to cut: it stays as it is (and an overflow never reaches the
    // text form, which has no reading for an infinity).
    if (!std::isfinite(value * power) || std::fabs(value * power) >= 9007199254740992.0)
        return value;
    // "#0" rounds halves away from zero; taking 0.49999 off first cuts
    // down, and lifts what lies within 0.00001 of the next step.
    const AnsiString whole = FormatFloat("#0", value * power - 0.49999, PointFormat());
    return StrToFloat(whole, PointFormat()) / power;
}

namespace
{

std::uint32_t RotateLeft(std::uint32_t x, int c)
{
    return (x << c) | (x >> (32 - c));
}

// One MD5 compression of a 64-byte block from the standard initial state,
// the initial words added back as MD5 does.
std::array<std::uint32_t, 4> Md5Block(const unsigned char* block)
{
    static constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                       5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                       4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                       6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    static const auto kSines = []
    {
        std::array<std::uint32_t, 64> sines{};
        for (int i = 0; i < 64; ++i)
        {
            sines[static_cast<std::size_t>(i)] =
                static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
        }
        return sines;
    }();
    std::uint32_t words[16];
    for (int i = 0; i < 16; ++i)
    {
        words[i] = static_cast<std::uint32_t>(block[i * 4]) | static_cast<std::uint32_t>(block[i * 4 + 1]) << 8 |
                   static_cast<std::uint32_t>(block[i * 4 + 2]) << 16 |
                   static_cast<std::uint32_t>(block[i * 4 + 3]) << 24;
    }
    const std::array<std::uint32_t, 4> initial = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    std::uint32_t a = initial[0];
    std::uint32_t b = initial[1];
    std::uint32_t c = initial[2];
    std::uint32_t d = initial[3];
    for (int i = 0; i < 64; ++i)
    {
        std::uint32_t f = 0;
        int g = 0;
        if (i < 16)
        {
            f = (b & c) | (~b & d);
            g = i;
        }
        else if (i < 32)
        {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        }
        else if (i < 48)
        {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        }
        else
        {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const std::uint32_t next = d;
        d = c;
        c = b;
        b = b + RotateLeft(a + f + kSines[static_cast<std::size_t>(i)] + words[g], kShift[i]);
        a = next;
    }
    return {initial[0] + a, initial[1] + b, initial[2] + c, initial[3] + d};
}

} // namespace

std::uint32_t StringHash32(const AnsiString& text)
{
    unsigned char block[65] = {};
    const std::size_t length = text.size() < 64 ? text.size() : 64;
    std::memcpy(block, text.data(), length);
    block[length] = 0x80;
    const std::uint32_t bits = static_cast<std::uint32_t>(length * 8);
    for (int i = 0; i < 4; ++i)
    {
        block[56 + i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    const auto state = Md5Block(block);
    return state[0] + state[1] + state[2] + state[3];
}

std::uint32_t StringHashIndex(const AnsiString& text, std::uint32_t bucketCount)
{
    return bucketCount == 0 ? 0 : StringHash32(text) % bucketCount;
}

// ---------------------------------------------------------------- searches

int SearchListByField(const TList& list, const TRecordField& field, const AnsiString& value, int start, int bound,
                      int searchType, bool caseSensitive, bool forward)
{
    if (searchType < stExact || searchType > stBeginning)
    {
        throw Exception(Text(TextId::BadSearchType));
    }
    const int count = list.Count();
    const int step = forward ? 1 : -1;
    const int first = start + step;
    if ((forward ? first > bound : first < bound) || first < 0 || first >= count || bound < 0 || bound >= count)
    {
        return -1;
    }
    const AnsiString wanted = caseSensitive ? value : AnsiUpperCase(value);
    for (int i = first; forward ? i <= bound : i >= bound; i += step)
    {
        const AnsiString got = field(list.Items(i));
        if (searchType == stExact)
        {
            if (got == value)
            {
                return i;
            }
            continue;
        }
        const AnsiString compared = caseSensitive ? got : AnsiUpperCase(got);
        const bool matches =
            searchType == stSubstring ? compared.find(wanted) != AnsiString::npos : compared.starts_with(wanted);
        if (matches)
        {
            return i;
        }
    }
    return -1;
}

bool TextContainsText(const AnsiString& text, const AnsiString& searched, bool caseSensitive)
{
    if (caseSensitive)
    {
        return text.find(searched) != AnsiString::npos;
    }
    return AnsiLowerCase(text).find(AnsiLowerCase(searched)) != AnsiString::npos;
}

void WriteLog(const AnsiString&)
{
}

// ------------------------------------------------------ comma-list numbers

int ParseFloatList(const AnsiString& text, TArrayOfDouble& values, int& count, AnsiString& badText, int decimals)
{
    count = 0;
    badText.clear();
    std::size_t from = 0;
    while (from <= text.size())
    {
        const std::size_t comma = text.find(',', from);
        const std::size_t end = comma == AnsiString::npos ? text.size() : comma;
        const AnsiString segment = Trim(text.substr(from, end - from));
        if (!segment.empty())
        {
            double number = 0;
            if (!TryStrToFloat(segment, number, PointFormat()))
            {
                badText = segment;
                return static_cast<int>(from);
            }
            if (decimals >= 0)
            {
                number = TruncToDecimals(decimals, number);
            }
            if (static_cast<std::size_t>(count) >= values.size())
            {
                // Twice the count, and never an empty array.
                values.resize(static_cast<std::size_t>(count * 2 > 4 ? count * 2 : 4));
            }
            values[static_cast<std::size_t>(count++)] = number;
        }
        if (comma == AnsiString::npos)
        {
            break;
        }
        from = comma + 1;
    }
    return -1;
}

} // namespace scrivel
