#include "grids/KeyFilters.h"

#include <string_view>

#include "windows.h"

namespace scrivel
{
namespace
{

char clientCodeDelimiter = '\0';

enum TKeyClass : unsigned
{
    kDigits = 1,
    kUpperLatin = 2,
    kLowerLatin = 4,
    kAboveBlank = 8,
};

struct TKeyFilterRule
{
    bool upper;
    bool stopToComma;
    unsigned classes;
    const char* chars;
};

bool IsControlKey(char key)
{
    return key == 3 || key == 8 || key == 13 || key == 22 || key == 24;
}

bool IsGrammarChar(char key)
{
    return key == ';' || key == '=' || key == ',' || key == '[' || key == ']';
}

bool Accepts(const TKeyFilterRule& rule, char key, char delimiter)
{
    const auto byte = static_cast<unsigned char>(key);
    if ((rule.classes & kDigits) && key >= '0' && key <= '9')
        return true;
    if ((rule.classes & kUpperLatin) && key >= 'A' && key <= 'Z')
        return true;
    if ((rule.classes & kLowerLatin) && key >= 'a' && key <= 'z')
        return true;
    if ((rule.classes & kAboveBlank) && byte > ' ')
        return key != delimiter && !IsGrammarChar(key);
    return key != '\0' && std::string_view(rule.chars).find(key) != std::string_view::npos;
}

void ApplyKeyFilter(const TKeyFilterRule& rule, char& key, char delimiter)
{
    if (IsControlKey(key))
        return;
    if (rule.upper && key >= 'a' && key <= 'z')
        key = static_cast<char>(key - 'a' + 'A');
    if (rule.stopToComma && key == '.')
        key = ',';
    if (!Accepts(rule, key, delimiter))
    {
        MessageBeep(MB_OK);
        key = '\0';
    }
}

#define SCRIVEL_KEY_FILTER(name, upper, stopToComma, classes, chars)                                                   \
    constexpr TKeyFilterRule k##name{upper, stopToComma, classes, chars};
#include "grids/KeyFilters.def"

} // namespace

#define SCRIVEL_KEY_FILTER(name, upper, stopToComma, classes, chars)                                                   \
    void name(char& key)                                                                                               \
    {                                                                                                                  \
        ApplyKeyFilter(k##name, key, clientCodeDelimiter);                                                             \
    }
#include "grids/KeyFilters.def"

void FilterCodeKeyWithDelimiter(char& key, char delimiter)
{
    ApplyKeyFilter(kFilterDelimitedCodeKey, key, delimiter);
}

char ClientCodeDelimiter()
{
    return clientCodeDelimiter;
}

void SetClientCodeDelimiter(char delimiter)
{
    clientCodeDelimiter = delimiter;
}

} // namespace scrivel
