/*
 * Fetches the program's texts by id and picks the language they are loaded in.
 */
#include "Texts.h"

#include <cstdlib>
#include <cstring>

#include "win32ui/Language.h"

namespace tarvel
{

std::string Text(TextId id)
{
    // Zeroed, so a failed load gives an empty text; a longer text is cut at 1023 bytes.
    char buffer[1024] = {};
    LoadStringA(nullptr, id, buffer, sizeof buffer);
    return buffer;
}

std::string Text(TextId id, const std::string& first, const std::string& second)
{
    std::string out;
    const std::string pattern = Text(id);
    int filled = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's')
        {
            // The first %s takes first, each later one second. Inserted text is not scanned again,
            // so a %s inside it stays.
            out += filled++ == 0 ? first : second;
            ++i;
        }
        else
            out += pattern[i];
    return out;
}

int DesktopLanguage()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0')
            continue;
        // The first non-empty variable decides alone: LC_ALL=C with LANG=ru_RU gives 1033.
        return std::strncmp(value, "ru", 2) == 0 ? 1049 : 1033;
    }
    return 1033;
}

void UseLanguage(int language)
{
    const auto id = static_cast<LANGID>(language);
    win32ui::SetProcessLanguage(id);
    SetThreadLocale(MAKELCID(id, SORT_DEFAULT));
}

} // namespace tarvel
