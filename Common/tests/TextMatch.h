#pragma once
// Extended POSIX regular expressions for the tests' text checks.

#include <regex.h>

#include <cstddef>
#include <string>

namespace ravek_test
{

// Whether pattern matches somewhere in text ('^' and '$' match at line
// breaks too).
inline bool Contains(const std::string& text, const std::string& pattern)
{
    regex_t compiled;
    if (::regcomp(&compiled, pattern.c_str(), REG_EXTENDED | REG_NOSUB | REG_NEWLINE) != 0)
        return false;
    const bool found = ::regexec(&compiled, text.c_str(), 0, nullptr, 0) == 0;
    ::regfree(&compiled);
    return found;
}

// Whether pattern matches the whole text.
inline bool Matches(const std::string& text, const std::string& pattern)
{
    regex_t compiled;
    if (::regcomp(&compiled, ("^(" + pattern + ")$").c_str(), REG_EXTENDED | REG_NOSUB) != 0)
        return false;
    const bool found = ::regexec(&compiled, text.c_str(), 0, nullptr, 0) == 0;
    ::regfree(&compiled);
    return found;
}

// How often part occurs in text, overlapping occurrences included.
inline std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace ravek_test
