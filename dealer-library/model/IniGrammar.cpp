// The line grammar of the settings text. It copies the text once into a
// buffer the sections it fills share, reads that buffer one line at a time
// and ends each kept name and value there with a NUL (the byte after a
// trimmed name or value is never part of it). A section's parameters are
// collected as views and moved into it at once, with one allocation.
#include <cstring>
#include <iterator>
#include <memory>
#include <tuple>
#include <vector>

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
void insertFirstWins(Map& map, std::string_view key, std::string_view value)
{
    map.emplace_hint(map.end(), std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(value));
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

// A section met again (any case) answers its first entry. Headers are
// mostly written in dictionary order, at least in long runs: the place
// after the section added last is offered first, which a name in order
// takes after two comparisons.
TIniSections::iterator findOrAdd(TIniSections& sections, TIniSections::iterator last, std::string_view pendingName)
{
    const auto hint = last == sections.end() ? sections.end() : std::next(last);
    return sections.emplace_hint(hint, std::piecewise_construct, std::forward_as_tuple(pendingName),
                                 std::forward_as_tuple());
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

    // The buffer the sections share; its NULs are written while reading,
    // each behind bytes already read.
    auto buffer = std::make_shared<std::string>(text);
    char* const bytes = buffer->data();
    const std::shared_ptr<const std::string> shared = buffer;
    text = std::string_view(*buffer);
    const StringMapComparerFunc less;

    std::string_view pending;
    bool hasPending = false;
    TSettingsSection* current = nullptr;
    auto last = sections->end();
    bool cvalSeen = false;
    bool inCval = false;
    // The entries of every section, in text order, go into one vector and
    // into their sections only at the end: the dictionary's nodes are then
    // allocated side by side, and the walks over them stay in few pages.
    struct Run
    {
        TSettingsSection* section;
        size_t first;
        size_t last;
        bool sorted;
    };
    std::vector<TSettingsSection::value_type> parsed;
    parsed.reserve(text.size() / 64);
    std::vector<Run> runs;
    size_t runFirst = 0;
    bool sorted = true;
    const auto closeRun = [&]()
    {
        if (current != nullptr && parsed.size() > runFirst)
        {
            runs.push_back({current, runFirst, parsed.size(), sorted});
        }
        runFirst = parsed.size();
        sorted = true;
    };
    // Where the next comment sign stands: most texts have few, so the text
    // is searched for it once, not every line.
    size_t commentAt = text.find(comment);

    size_t from = 0;
    while (from < text.size())
    {
        const size_t lineEnd = text.find('\n', from);
        const size_t end = lineEnd == std::string_view::npos ? text.size() : lineEnd;
        const size_t start = from;
        std::string_view line = text.substr(start, end - start);
        from = end + 1;

        if (commentAt != std::string_view::npos && commentAt < start)
        {
            commentAt = text.find(comment, start);
        }
        if (commentAt != std::string_view::npos && commentAt < end)
        {
            line = line.substr(0, commentAt - start);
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
            closeRun();
            last = findOrAdd(*sections, last, pending);
            current = &last->second;
            hasPending = false;
        }
        if (inCval)
        {
            insertFirstWins(cval, key, value);
            continue;
        }
        // Behind the key stand blanks or "=", behind the value blanks, the
        // comment sign, the line feed or the buffer's own NUL.
        bytes[key.data() + key.size() - text.data()] = '\0';
        bytes[value.data() + value.size() - text.data()] = '\0';
        if (sorted && parsed.size() > runFirst && !less(parsed.back().first, key))
        {
            sorted = false;
        }
        parsed.emplace_back(TIniText(key), TIniText(value));
    }
    closeRun();
    for (const Run& run : runs)
    {
        run.section->AdoptParsed(shared, parsed.data() + run.first, parsed.data() + run.last, run.sorted);
    }
}

void (*const ParseSettings)(std::string_view, char, TIniSections*, TClientCvalSection&) = &ParseSettings_T;
} // namespace DL
