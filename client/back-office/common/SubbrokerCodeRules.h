// The client codes a sub-broker administrator may work with: code prefixes,
// single codes and numbered ranges, as the server's sub-broker reply lists
// them. Texts compare byte for byte, with their case.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

namespace korrin
{
struct CodeNumber
{
    // Up to and including the separator ("/" or "_"); empty without one.
    std::string prefix;
    // -1 when there is no number to read (an empty rest, both separators).
    int number = -1;
};

// Splits a client code into its prefix and number.
CodeNumber SplitCodeNumber(const std::string& code);

class CSubbrokerCodeRules
{
public:
    // Replaces the whole record by the three comma-separated lists.
    void SetRules(const std::string& prefixes, const std::string& codes, const std::string& ranges);
    bool IsCodeAllowed(const char* code) const;

    const std::set<std::string>& Prefixes() const { return m_prefixes; }
    const std::set<std::string>& Codes() const { return m_codes; }
    const std::map<std::string, std::pair<int, int>>& Ranges() const { return m_ranges; }

private:
    std::set<std::string> m_prefixes;
    std::set<std::string> m_codes;
    std::map<std::string, std::pair<int, int>> m_ranges;
};

// The items of a list separated by the delimiter (carriage returns, line
// feeds and tabs count as the delimiter too), trimmed of blanks; empty
// items, items longer than maxLength and items with a blank inside are not
// taken.
std::set<std::string> SplitCodeList(const std::string& text, std::size_t maxLength, char delimiter);
} // namespace korrin
