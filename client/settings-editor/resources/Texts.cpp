/*
 * Holds the program's texts in Russian and English as code page 1251 strings, hands them out by
 * TextId and fills in their placeholders. Both languages are converted together at the first
 * lookup and then kept, so later lookups only index a table. The build language is one value
 * shared by all threads; setting it changes which column later lookups use, not the references
 * already handed out.
 */
#include "resources/Texts.h"

#include <array>
#include <atomic>
#include <vector>

#include "resources/RowTexts.h"
#include "resources/TextArgs.h"
#include "windows.h"

namespace scrivel
{
namespace
{

constexpr std::size_t kTextCount = static_cast<std::size_t>(TextId::Count);

struct TextRow
{
    const char* russian;
    const char* english;
};

constexpr TextRow kRows[] = {
#define SCRIVEL_TEXT(name, russian, english) {russian, english},
#include "resources/Texts.def"
};
// The rows are indexed by TextId, so a row count that differs from the enumeration stops the
// build.
static_assert(std::size(kRows) == kTextCount);

using Column = std::array<vcl::AnsiString, kTextCount>;

const Column& ColumnOf(bool russian)
{
    // Built once, even when several threads ask first at the same time, and never changed
    // afterwards, so references from Text stay valid.
    static const auto columns = []
    {
        std::array<Column, 2> built;
        for (std::size_t i = 0; i < kTextCount; ++i)
        {
            built[0][i] = Cp1251OfUtf8(kRows[i].english);
            built[1][i] = Cp1251OfUtf8(kRows[i].russian);
        }
        return built;
    }();
    return columns[russian ? 1 : 0];
}

std::atomic<LANGID> buildLanguage{kRussian};

} // namespace

vcl::AnsiString Cp1251OfUtf8(const char* utf8)
{
    const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    // A failed conversion leaves one zero unit, which the next call reads as an empty text.
    std::vector<WCHAR> units(static_cast<std::size_t>(wide > 0 ? wide : 1));
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, units.data(), wide);
    const int size = WideCharToMultiByte(1251, 0, units.data(), -1, nullptr, 0, nullptr, nullptr);
    // The size includes the closing zero: "abc" gives 4, an empty text 1 and a failure 0.
    if (size <= 1)
    {
        return {};
    }
    vcl::AnsiString bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(1251, 0, units.data(), -1, bytes.data(), size, nullptr, nullptr);
    bytes.resize(static_cast<std::size_t>(size) - 1);
    return bytes;
}

vcl::AnsiString TextWith(TextId id, const vcl::AnsiString& first, const vcl::AnsiString& second)
{
    const vcl::AnsiString& pattern = Text(id);
    vcl::AnsiString text;
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        // Any other "%", also one at the end, is copied as it stands.
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == '1' || pattern[i + 1] == '2'))
        {
            // The value goes straight to the result and is not scanned again: "%1/%2" with "%2"
            // and "B" gives "%2/B".
            text += pattern[i + 1] == '1' ? first : second;
            ++i;
            continue;
        }
        text += pattern[i];
    }
    return text;
}

vcl::AnsiString BuildLanguageText(const char* russian, const char* english)
{
    return Cp1251OfUtf8(RussianBuild() ? russian : english);
}

void SetBuildLanguage(LANGID language)
{
    buildLanguage = language;
}

LANGID BuildLanguage()
{
    return buildLanguage;
}

bool RussianBuild()
{
    return buildLanguage == kRussian;
}

const vcl::AnsiString& Text(TextId id)
{
    return Text(id, buildLanguage);
}

const vcl::AnsiString& Text(TextId id, LANGID language)
{
    return ColumnOf(language == kRussian)[static_cast<std::size_t>(id)];
}

} // namespace scrivel
