// The line grammar of the settings text. It reads the text in place, one
// line at a time, and allocates only the names and values it keeps.
#include <cstring>
#include <tuple>

#include "StringUtils.h"
#include "TIniParser.h"

namespace DL
{
namespace
{
bool equalsIgnoringCase(std::string_view a, const std::string& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (AsciiUpper(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i]))
        {
            return false;
        }
    }
    return true;
}

// Insertion that never replaces. Settings texts are mostly written in key
// order, so the end is offered as the place: a key after the last one goes
// there after one comparison, any other is looked up. The entry is built
// in place from the views.
template <class Map>
typename Map::iterator insertFirstWins(Map& map, std::string_view key, std::string_view value)
{
    return map.emplace_hint(map.end(), std::piecewise_construct, std::forward_as_tuple(key),
                            std::forward_as_tuple(value));
}

bool isBlank(char c)
{
    return AsciiIsSpace(static_cast<unsigned char>(c));
}

// The text without blanks at its end; and at its start.
std::string_view trimEnd(std::string_view text)
{
    while (!text.empty() && isBlank(text.back()))
    {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view trimStart(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
    {
        text.remove_prefix(1);
    }
    return text;
}

TSettingsSection& findOrAdd(TIniSections& sections, std::string_view pendingName)
{
    // A section met again (any case) answers its first entry.
    return sections
        .emplace_hint(sections.end(), std::piecewise_construct, std::forward_as_tuple(pendingName),
                      std::forward_as_tuple())
        ->second;
}
} // namespace

void ParseSettings_T(std::string_view text, char comment, TIniSections* sections, TClientCvalSection& cval)
{
    if (sections == nullptr)
    {
        return;
    }
    static constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, byteOrderMark.size()) == byteOrderMark)
    {
        text.remove_prefix(byteOrderMark.size());
    }
    const std::string& clientCvalUp = TIniParser::GetIniSectCodeUp(iscClientCval);

    std::string_view pending;
    bool hasPending = false;
    TSettingsSection* current = nullptr;
    bool cvalSeen = false;
    bool inCval = false;

    size_t from = 0;
    while (from < text.size())
    {
        const size_t lineEnd = text.find('\n', from);
        const size_t end = lineEnd == std::string_view::npos ? text.size() : lineEnd;
        std::string_view line = text.substr(from, end - from);
        from = end + 1;

        const size_t cut = line.find(comment);
        if (cut != std::string_view::npos)
        {
            line = line.substr(0, cut);
        }
        line = trimStart(trimEnd(line));
        if (line.empty())
        {
            continue;
        }
        if (line[0] == '[')
        {
            const size_t close = line.find(']', 1);
            if (close == std::string_view::npos || close == 1)
            {
                continue;
            }
            pending = line.substr(1, close - 1);
            hasPending = true;
            continue;
        }
        if (current == nullptr && !hasPending)
        {
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0)
        {
            continue;
        }
        // The line is trimmed already: its key can end in blanks, its value
        // start with them.
        const std::string_view key = trimEnd(line.substr(0, eq));
        const std::string_view value = trimStart(line.substr(eq + 1));

        if (hasPending)
        {
            if (inCval)
            {
                cvalSeen = true;
            }
            inCval = false;
            if (!cvalSeen && equalsIgnoringCase(pending, clientCvalUp))
            {
                inCval = true;
            }
            current = &findOrAdd(*sections, pending);
            hasPending = false;
        }
        if (inCval)
        {
            insertFirstWins(cval, key, value);
        }
        else
        {
            insertFirstWins(*current, key, value);
        }
    }
}

void (*const ParseSettings)(std::string_view, char, TIniSections*, TClientCvalSection&) = &ParseSettings_T;
} // namespace DL
