// Trims, value lists and the number at the end of a window title.
#include "velcore/helpers/Helpers.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{

// TrimWhole's work buffer held this many characters.
constexpr std::size_t kTrimWholeLimit = 511;
// ParseCodes takes values of at most this many characters.
constexpr int kCodeLimit = 512;

bool IsWhole(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

bool IsRightEx(char c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '.';
}

char* TrimRightWhile(char* text, bool (*drop)(char))
{
    if (text == nullptr)
        return text;
    std::size_t length = std::strlen(text);
    while (length > 0 && drop(text[length - 1]))
        text[--length] = '\0';
    return text;
}

bool IsSpace(char c)
{
    return c == ' ';
}

} // namespace

char* TrimLeft(char* text)
{
    if (text == nullptr)
        return text;
    std::size_t skip = 0;
    while (text[skip] == ' ')
        ++skip;
    if (skip > 0)
        std::memmove(text, text + skip, std::strlen(text + skip) + 1);
    return text;
}

char* TrimRight(char* text)
{
    return TrimRightWhile(text, IsSpace);
}

char* Trim(char* text)
{
    return TrimLeft(TrimRight(text));
}

char* TrimRightEx(char* text)
{
    return TrimRightWhile(text, IsRightEx);
}

char* TrimWhole(char* text)
{
    if (text == nullptr)
        return text;
    std::size_t kept = 0;
    for (const char* p = text; *p != '\0' && kept < kTrimWholeLimit; ++p)
        if (!IsWhole(*p))
            text[kept++] = *p;
    text[kept] = '\0';
    return text;
}

std::string trim(std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        text.clear();
    else
        text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    return text;
}

std::string GetDoubleAsString(double value)
{
    const int needed = std::snprintf(nullptr, 0, "%f", value);
    if (needed <= 0)
        return {};
    std::string text(static_cast<std::size_t>(needed) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%f", value);
    text.resize(static_cast<std::size_t>(needed));
    const std::size_t point = text.find_first_of(".,");
    if (point != std::string::npos)
        text.resize(point);
    return text;
}

const char* GetNextValue(const char* text, char* out, int outSize, char delimiter)
{
    if (text == nullptr || text[0] == '\0' || out == nullptr || outSize <= 0)
        return nullptr;
    const char* end = std::strchr(text, delimiter);
    const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - text) : std::strlen(text);
    if (length >= static_cast<std::size_t>(outSize))
        return nullptr;
    std::memcpy(out, text, length);
    out[length] = '\0';
    return end != nullptr ? end + 1 : text + length;
}

bool ParseCodes(const char* text, unsigned maxLength, char delimiter, std::set<std::string>* codes,
                std::vector<std::string>* rejected)
{
    if (text == nullptr || text[0] == '\0')
        return false;
    if (codes != nullptr)
        codes->clear();
    if (rejected != nullptr)
        rejected->clear();
    std::string copy = text;
    for (char& c : copy)
        if (c == '\r' || c == '\n' || c == '\t')
            c = delimiter;

    bool accepted = false;
    char value[kCodeLimit];
    for (const char* at = copy.c_str(); at != nullptr && *at != '\0';)
    {
        at = GetNextValue(at, value, sizeof(value), delimiter);
        if (at == nullptr || value[0] == '\0')
            continue;
        std::string code = value;
        trim(code);
        if (code.size() <= maxLength && code.find(' ') == std::string::npos)
        {
            accepted = true;
            if (codes != nullptr && !code.empty())
                codes->insert(code);
        }
        else if (rejected != nullptr)
            rejected->push_back(code);
    }
    return accepted;
}

int parse_strnum(const char* title, int* number)
{
    if (number != nullptr)
        *number = -1;
    if (title == nullptr)
        return 0;
    const int length = static_cast<int>(std::strlen(title));
    int digits = length;
    while (digits > 0 && title[digits - 1] >= '0' && title[digits - 1] <= '9')
        --digits;
    if (digits == length || digits == 0 || title[digits - 1] != '#')
        return length;
    long long value = 0;
    for (int i = digits; i < length; ++i)
    {
        value = value * 10 + (title[i] - '0');
        if (value > INT_MAX)
            value = INT_MAX;
    }
    if (number != nullptr)
        *number = static_cast<int>(value);
    int end = digits - 1;
    while (end > 0 && title[end - 1] == ' ')
        --end;
    return end;
}

std::string KeepDamagedFile(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // A name no earlier damaged file holds: each one is kept.
    for (int n = 0; n < 1000; ++n)
    {
        const std::string aside = path + ".damaged" + (n == 0 ? std::string() : "." + std::to_string(n));
        if (fs::exists(aside, error) || error)
            continue;
        fs::rename(path, aside, error);
        return error ? std::string() : aside;
    }
    return std::string();
}
