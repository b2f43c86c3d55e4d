// The user's regional settings, resources in the thread's language, and the
// display forms of numbers, identifier lists and dates.
#include "velcore/helpers/InlineHelpers.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace
{

// Filled by the first GetLocaleSettings and only read afterwards; the one
// user-interface thread is the only caller.
LocaleSettings g_locale{};
bool g_localeFilled = false;

void ReadSeparator(const char* key, const char* fallback, char (&out)[2])
{
    GetProfileStringA("intl", key, fallback, out, sizeof(out));
    if (out[0] == '\0')
        out[0] = fallback[0];
    out[1] = '\0';
}

template <std::size_t N>
void ReadText(const char* key, const char* fallback, char (&out)[N])
{
    GetProfileStringA("intl", key, fallback, out, N);
    out[N - 1] = '\0';
}

void FillLocale(LocaleSettings& l)
{
    ReadSeparator("sThousand", " ", l.thousandSeparator);
    ReadSeparator("sDecimal", ".", l.decimalSeparator);
    ReadSeparator("sTime", ":", l.timeSeparator);
    l.time24 = static_cast<int>(GetProfileIntA("intl", "iTime", 1));
    ReadText("s1159", "am", l.morningSuffix);
    ReadText("s2359", l.time24 != 0 ? "" : "pm", l.afternoonSuffix);
    ReadText("sShortDate", "mm.dd.yy", l.shortDate);
    ReadText("sTimeFormat", "h.mm.ss", l.timeFormat);
}

HRSRC FindResourceLang(HINSTANCE instance, LPCSTR type, unsigned id)
{
    const LPCSTR name = MAKEINTRESOURCEA(id & 0xFFFF);
    HRSRC found = FindResourceExA(static_cast<HMODULE>(instance), type, name,
                                  static_cast<WORD>(LANGIDFROMLCID(GetThreadLocale())));
    if (found == nullptr)
        found = FindResourceA(static_cast<HMODULE>(instance), name, type);
    return found;
}

// The leading value of a token as _atoi64 reads it: blanks, a sign, digits;
// an overflow saturates.
std::int64_t LeadingInt64(const char* text)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' || *text == '\f')
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    std::uint64_t value = 0;
    const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
    bool saturated = false;
    for (; *text >= '0' && *text <= '9'; ++text)
    {
        const unsigned digit = static_cast<unsigned>(*text - '0');
        if (value > (limit - digit) / 10)
        {
            saturated = true;
            break;
        }
        value = value * 10 + digit;
    }
    if (saturated)
        return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
}

void Append(std::string& out, const char* format, int value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), format, value);
    out += buffer;
}

} // namespace

const LocaleSettings* GetLocaleSettings()
{
    if (!g_localeFilled)
    {
        FillLocale(g_locale);
        g_localeFilled = true;
    }
    return &g_locale;
}

void RefreshLocaleSettings()
{
    g_localeFilled = false;
}

HGLOBAL LoadResourceLang(HINSTANCE instance, LPCSTR type, unsigned id)
{
    HRSRC found = FindResourceLang(instance, type, id);
    return found != nullptr ? LoadResource(static_cast<HMODULE>(instance), found) : nullptr;
}

std::string LoadStringLang(HINSTANCE instance, int id)
{
    const unsigned index = static_cast<unsigned>(id);
    HRSRC found = FindResourceLang(instance, RT_STRING, (index >> 4) + 1);
    if (found == nullptr)
        return {};
    HGLOBAL data = LoadResource(static_cast<HMODULE>(instance), found);
    const auto* units = static_cast<const WCHAR*>(LockResource(data));
    const std::size_t count = SizeofResource(static_cast<HMODULE>(instance), found) / sizeof(WCHAR);
    if (units == nullptr)
        return {};
    // Each entry is a length and that many UTF-16 units; a block cut short
    // answers an empty text rather than a read past its end.
    std::size_t at = 0;
    for (unsigned skip = index & 15; skip > 0; --skip)
    {
        if (at >= count)
            return {};
        at += 1 + static_cast<std::size_t>(units[at]);
    }
    if (at >= count)
        return {};
    const std::size_t length = units[at];
    if (length == 0 || at + 1 + length > count)
        return {};
    char buffer[1024];
    const int written = WideCharToMultiByte(CP_ACP, 0, units + at + 1, static_cast<int>(length), buffer,
                                            sizeof(buffer) - 1, nullptr, nullptr);
    if (written <= 0)
        return {};
    return std::string(buffer, std::min<std::size_t>({static_cast<std::size_t>(written), length, 1022}));
}

void FormatNumberText(char* out, std::size_t outSize, char* number, bool localDecimal, bool group)
{
    if (out == nullptr || outSize == 0)
        return;
    out[0] = '\0';
    if (number == nullptr)
        return;
    const LocaleSettings* locale = GetLocaleSettings();
    char* dot = std::strchr(number, '.');
    if (dot != nullptr && localDecimal)
        *dot = locale->decimalSeparator[0];
    std::string text;
    if (group)
    {
        const std::size_t integerLength = dot != nullptr ? static_cast<std::size_t>(dot - number) : std::strlen(number);
        const char separator = locale->thousandSeparator[0];
        for (std::size_t i = 0; i < integerLength; ++i)
        {
            text += number[i];
            const std::size_t fromEnd = integerLength - i;
            if (number[i] != '-' && fromEnd != 1 && fromEnd % 3 == 1 && separator != '\0')
                text += separator;
        }
        if (dot != nullptr)
            text += dot;
    }
    else
        text = number;
    const std::size_t kept = std::min(text.size(), outSize - 1);
    std::memcpy(out, text.data(), kept);
    out[kept] = '\0';
}

bool ParseUint64List(const char* text, const char* delimiters, std::set<std::uint64_t>& values)
{
    values.clear();
    if (text == nullptr)
        return true;
    const std::string copy = text;
    const std::string cuts = delimiters != nullptr ? delimiters : "";
    std::size_t at = 0;
    while (at < copy.size())
    {
        at = copy.find_first_not_of(cuts, at);
        if (at == std::string::npos)
            break;
        std::size_t end = copy.find_first_of(cuts, at);
        if (end == std::string::npos)
            end = copy.size();
        const std::string token = copy.substr(at, end - at);
        at = end;
        const std::int64_t value = LeadingInt64(token.c_str());
        if (value != 0)
        {
            if (value < 0 || value == std::numeric_limits<std::int64_t>::max())
                return false;
        }
        else
        {
            for (const char c : token)
                if (c != '0' && !std::isspace(static_cast<unsigned char>(c)))
                    return false;
        }
        values.insert(static_cast<std::uint64_t>(value));
    }
    return true;
}

char* FileTimeToLocaleDate(const FILETIME* time, char* out, int size, bool fixed)
{
    if (out == nullptr || size <= 0)
        return out;
    out[0] = '\0';
    SYSTEMTIME st{};
    if (time == nullptr || !FileTimeToSystemTime(time, &st))
        return out;
    std::string text;
    if (fixed)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof(buffer), "%02d.%02d.%04d", st.wDay, st.wMonth, st.wYear);
        text = buffer;
    }
    else
    {
        const char* pattern = GetLocaleSettings()->shortDate;
        for (std::size_t i = 0; pattern[i] != '\0';)
        {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i])));
            std::size_t run = 1;
            if (c == 'd' || c == 'm' || c == 'y')
                while (std::tolower(static_cast<unsigned char>(pattern[i + run])) == c)
                    ++run;
            if (c == 'd')
                Append(text, run == 1 ? "%d" : "%02d", st.wDay);
            else if (c == 'm')
                Append(text, run == 1 ? "%d" : "%02d", st.wMonth);
            else if (c == 'y')
            {
                if (run == 2)
                    Append(text, "%02d", st.wYear % 100);
                else
                    Append(text, "%d", st.wYear);
            }
            else
                text += pattern[i];
            i += run;
        }
    }
    const std::size_t kept = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(out, text.data(), kept);
    out[kept] = '\0';
    return out;
}
