#include "common/SubbrokerCodeRules.h"

#include <climits>
#include <cstring>

namespace korrin
{
namespace
{
constexpr std::size_t CODE_LENGTH = 12;
constexpr std::size_t RANGE_LENGTH = 25;

// Blanks skipped, an optional sign, then the digits up to the first other
// character; no digit reads as 0. Numbers beyond int stop at its limits.
int ReadDecimal(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    {
        value = value * 10 + (text[at] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}
} // namespace

std::set<std::string> SplitCodeList(const std::string& text, std::size_t maxLength, char delimiter)
{
    std::set<std::string> items;
    std::size_t begin = 0;
    while (begin <= text.size())
    {
        std::size_t end = begin;
        while (end < text.size() && text[end] != delimiter && text[end] != '\r' && text[end] != '\n' &&
               text[end] != '\t')
            ++end;
        std::size_t first = begin;
        std::size_t last = end;
        while (first < last && text[first] == ' ')
            ++first;
        while (last > first && text[last - 1] == ' ')
            --last;
        const std::string item = text.substr(first, last - first);
        if (!item.empty() && item.size() <= maxLength && item.find(' ') == std::string::npos)
            items.insert(item);
        begin = end + 1;
    }
    return items;
}

CodeNumber SplitCodeNumber(const std::string& code)
{
    const std::size_t slash = code.find('/');
    const std::size_t underscore = code.find('_');
    CodeNumber result;
    if (slash == std::string::npos && underscore == std::string::npos)
    {
        result.number = ReadDecimal(code);
        return result;
    }
    if (slash != std::string::npos && underscore != std::string::npos)
        return result;
    const std::size_t separator = slash != std::string::npos ? slash : underscore;
    result.prefix = code.substr(0, separator + 1);
    const std::string rest = code.substr(separator + 1);
    result.number = rest.empty() ? -1 : ReadDecimal(rest);
    return result;
}

void CSubbrokerCodeRules::SetRules(const std::string& prefixes, const std::string& codes, const std::string& ranges)
{
    m_prefixes.clear();
    m_codes.clear();
    m_ranges.clear();
    if (!prefixes.empty())
        m_prefixes = SplitCodeList(prefixes, CODE_LENGTH, ',');
    if (!codes.empty())
        m_codes = SplitCodeList(codes, CODE_LENGTH, ',');
    if (ranges.empty())
        return;
    for (const std::string& entry : SplitCodeList(ranges, RANGE_LENGTH, ','))
    {
        // Two different ends; the set orders them as texts, not as numbers.
        const std::set<std::string> ends = SplitCodeList(entry, CODE_LENGTH, '-');
        if (ends.size() != 2)
            continue;
        const CodeNumber low = SplitCodeNumber(*ends.begin());
        const CodeNumber high = SplitCodeNumber(*ends.rbegin());
        if (low.number < 0 || high.number < 0 || low.prefix != high.prefix)
            continue;
        // The first range of a prefix stays.
        m_ranges.emplace(low.prefix, std::make_pair(low.number, high.number));
    }
}

bool CSubbrokerCodeRules::IsCodeAllowed(const char* code) const
{
    if (code == nullptr || code[0] == '\0')
        return false;
    const std::string text(code);
    for (const std::string& prefix : m_prefixes)
        if (text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0 &&
            (text[prefix.size()] == '/' || text[prefix.size()] == '_'))
            return true;
    if (m_codes.count(text) != 0)
        return true;
    const CodeNumber split = SplitCodeNumber(text);
    if (split.number < 0 || m_ranges.empty())
        return false;
    auto found = m_ranges.find(split.prefix);
    return found != m_ranges.end() && found->second.first <= split.number && split.number <= found->second.second;
}
} // namespace korrin
