// How the panels read and compare the texts typed into them: without the
// blanks around them, in the window layer's lower case (the letters of the
// current code page included), and against the other records of their
// catalog. Any thread.
#pragma once

#include <windows.h>

#include <string>

namespace korrin
{
inline std::string LowerCase(std::string text)
{
    if (!text.empty())
        CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// The text without the characters of blanks at either end; empty when it
// holds nothing else.
inline std::string TrimmedOf(const std::string& text, const char* blanks)
{
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Whether a record of the catalog's map other than the shown one (its unique
// key ownKey) already holds what was typed, as taken(record) tells.
template <class Records, class Taken>
bool TakenByAnother(const Records& records, int ownKey, Taken taken)
{
    for (const auto& entry : records)
        if (entry.second.GetUniqueKey() != ownKey && taken(entry.second))
            return true;
    return false;
}
} // namespace korrin
