// The lines a restriction storage writes, read into a fresh storage of the
// same kind: each line split at its first "=".
#pragma once

#include <string>
#include <utility>

// The storage read back, and whether every line was accepted.
template <class Storage, class... Flags>
std::pair<Storage, bool> ReadWrittenLines(const Storage& storage, Flags... flags)
{
    std::string text;
    storage.MakeSettingsString(&text, flags...);
    Storage back;
    bool accepted = true;
    size_t from = 0;
    while (from < text.size())
    {
        const size_t end = text.find('\n', from);
        const std::string line = text.substr(from, end - from);
        const size_t eq = line.find('=');
        accepted = back.ParseSettingString(line.substr(0, eq), line.substr(eq + 1)) && accepted;
        from = end + 1;
    }
    return {std::move(back), accepted};
}
