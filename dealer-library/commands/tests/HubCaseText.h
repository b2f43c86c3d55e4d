// The text rules of the hub's case tables (hub_cases*.txt), for the
// programs that read them: fields and arguments trimmed of blanks and tabs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace HubCaseText
{
inline std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// The parts between the separators, each trimmed.
inline std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true)
    {
        const std::size_t at = text.find(separator, from);
        parts.push_back(Trimmed(text.substr(from, at == std::string::npos ? std::string::npos : at - from)));
        if (at == std::string::npos)
            return parts;
        from = at + separator.size();
    }
}
} // namespace HubCaseText
