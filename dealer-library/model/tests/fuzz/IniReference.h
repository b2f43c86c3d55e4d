// A small, slow, obviously correct model of the settings grammar, and the
// checks the fuzz targets make of a reader against it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "TIniParser.h"

namespace IniReference
{
// Abort ends the process, which a fuzzing engine reports as a crash with the input that caused it.
// Unlike assert, the check still runs in builds that define NDEBUG.
inline void require(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "settings reader check failed: %s\n", what);
        std::abort();
    }
}

// A fuzz input as one setting line: the key before the first line feed,
// the value after it.
inline std::pair<std::string, std::string> keyAndValue(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Without a line feed cut is npos, so substr takes the whole input as the key and the value is
    // empty. Only the first line feed splits: "a\nb\nc" gives the key "a" and the value "b\nc".
    const size_t cut = input.find('\n');
    return {input.substr(0, cut), cut == std::string::npos ? std::string() : input.substr(cut + 1)};
}

// A fuzz input as a settings target reads it: the whole text, and the same
// bytes as one setting line.
struct SettingInput
{
    SettingInput(const uint8_t* data, size_t size) : text(reinterpret_cast<const char*>(data), size)
    {
        std::tie(key, value) = keyAndValue(data, size);
    }

    std::string text;
    std::string key;
    std::string value;
};

// A reader holding text, as a settings cache reads a library.
inline std::unique_ptr<TIniParser> readerOf(const std::string& text)
{
    auto reader = std::make_unique<TIniParser>();
    reader->InitFromText(text, ';');
    return reader;
}

// Tests the codes directly, tab to carriage return plus the blank, so the process locale has no
// say in what is trimmed.
inline bool space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline std::string trim(std::string s)
{
    while (!s.empty() && space(s.back()))
    {
        s.pop_back();
    }
    size_t first = 0;
    while (first < s.size() && space(s[first]))
    {
        ++first;
    }
    return s.substr(first);
}

// Only ASCII letters change; bytes above 127 stay as they are, so names in other alphabets match
// only in the same case.
inline std::string upper(std::string s)
{
    for (char& c : s)
    {
        if (c >= 'a' && c <= 'z')
        {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

using Lines = std::vector<std::pair<std::string, std::string>>;
struct Model
{
    std::vector<std::pair<std::string, Lines>> sections;
    Lines cval;
};

// Matches names without regard to ASCII case and gives null when there is none. The pointer leads
// into m.sections, so it holds only until another section is added.
inline Lines* findSection(Model& m, const std::string& name)
{
    for (auto& section : m.sections)
    {
        if (upper(section.first) == upper(name))
        {
            return &section.second;
        }
    }
    return nullptr;
}

// The first value of a key wins and later ones are dropped. With ignoreCase, "Lot=1" then "LOT=2"
// leaves just Lot=1; without it both lines stay.
inline void addFirst(Lines& lines, const std::string& key, const std::string& value, bool ignoreCase)
{
    for (const auto& line : lines)
    {
        if (ignoreCase ? upper(line.first) == upper(key) : line.first == key)
        {
            return;
        }
    }
    lines.emplace_back(key, value);
}

// The grammar, line by line, the plain way.
inline Model parse(std::string text)
{
    Model m;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
    {
        text.erase(0, 3);
    }
    std::vector<std::string> lines;
    std::string line;
    for (char c : text)
    {
        if (c == '\n')
        {
            lines.push_back(line);
            line.clear();
        }
        else
        {
            line += c;
        }
    }
    // Text after the last line feed still counts as a line, while a text ending in a line feed
    // gives no extra empty one.
    if (!line.empty())
    {
        lines.push_back(line);
    }
    // A header only sets pending; the section is opened by the first setting line after it. So a
    // header without settings leaves no section, and of two headers in a row only the second
    // counts.
    std::string pending;
    Lines* current = nullptr;
    bool seen = false;
    bool inCval = false;
    for (std::string l : lines)
    {
        // The comment is cut before anything else is looked at, so "a=1 ; note" becomes "a=1", and
        // "[x;y]" becomes "[x", which has no closing bracket and is no header.
        l = trim(l.substr(0, l.find(';')));
        if (l.empty())
        {
            continue;
        }
        if (l[0] == '[')
        {
            const size_t close = l.find(']', 1);
            // A header with no closing bracket or an empty name is skipped without touching
            // pending or current, so the settings below it still go to the section already in
            // force.
            if (close != std::string::npos && close != 1)
            {
                pending = l.substr(1, close - 1);
            }
            continue;
        }
        const size_t eq = l.find('=');
        // Skips settings before any header, lines without "=" and lines with an empty key. This
        // stands before the pending block, so such a line never opens a section.
        if ((current == nullptr && pending.empty()) || eq == std::string::npos || eq == 0)
        {
            continue;
        }
        if (!pending.empty())
        {
            // Only the first opening of ClientCval feeds cval. When the next header takes effect,
            // seen turns true for good, so a second [ClientCval], even directly after the first,
            // fills an ordinary section of that name. The first opening also adds the section to
            // m.sections, where it stays empty unless a later one fills it.
            seen = seen || inCval;
            inCval = !seen && upper(pending) == "CLIENTCVAL";
            current = findSection(m, pending);
            if (current == nullptr)
            {
                m.sections.emplace_back(pending, Lines());
                // Adding to the vector may move its elements, so current is taken again right here
                // and no older pointer is used afterwards.
                current = &m.sections.back().second;
            }
            pending.clear();
        }
        if (inCval)
        {
            addFirst(m.cval, trim(l.substr(0, eq)), trim(l.substr(eq + 1)), false);
        }
        else
        {
            addFirst(*current, trim(l.substr(0, eq)), trim(l.substr(eq + 1)), true);
        }
    }
    return m;
}

inline bool cleanText(const std::string& s)
{
    return s == trim(s) && s.find(';') == std::string::npos && s.find('\n') == std::string::npos;
}

// The reader holds exactly what the model read.
inline void compare(const TIniParser& reader, const Model& model)
{
    // Equal counts plus a match for each model entry rule out extras in the reader. The stored
    // names are compared as well as looked up, so a lookup that ignores case can't hide a changed
    // spelling. Order is not checked.
    require(reader.GetSections().size() == model.sections.size(), "section count");
    for (const auto& [name, lines] : model.sections)
    {
        const auto it = reader.GetSections().find(name);
        require(it != reader.GetSections().end() && it->first == name, "section name and spelling");
        require(it->second.size() == lines.size(), "parameter count");
        for (const auto& [key, value] : lines)
        {
            const auto p = it->second.find(key);
            require(p != it->second.end() && p->first == key && p->second == value, "parameter");
            require(cleanText(key) && !key.empty() && cleanText(value), "trimmed key and value");
        }
    }
    require(reader.GetCValSection().size() == model.cval.size(), "ClientCval count");
    for (const auto& [key, value] : model.cval)
    {
        const auto p = reader.GetCValSection().find(key);
        require(p != reader.GetCValSection().end() && p->second == value, "ClientCval line");
    }
}

// Every group entry points at a section of the dictionary.
inline bool inside(const TIniParser& reader, const DL::TSettingsSection* p)
{
    for (const auto& entry : reader.GetSections())
    {
        if (&entry.second == p)
        {
            return true;
        }
    }
    return false;
}

// The groups and indexes as one text, with the sections they point at.
inline std::string groups(const TIniParser& reader)
{
    // Building the text is itself a check, since where aborts on a pointer outside the dictionary.
    // Sections appear as addresses, so two texts are comparable only for the same reader while its
    // sections stay in place.
    std::string out;
    const auto where = [&reader](const DL::TSettingsSection* p) -> std::string
    {
        if (p == nullptr)
        {
            return "null";
        }
        require(inside(reader, p), "group entry inside the dictionary");
        return std::to_string(reinterpret_cast<uintptr_t>(p));
    };
    const auto byName = [&](const auto& group)
    {
        for (const auto& [key, p] : group)
        {
            out += key + ":" + where(p) + ";";
        }
        out += "|";
    };
    byName(reader.GetGlobalSettings());
    byName(reader.GetClientSettings());
    byName(reader.GetClientTemplateSettings());
    byName(reader.GetRestrictionTemplateSettings());
    for (const auto& [kind, p] : reader.GetMarginGlobalSettings())
    {
        out += std::to_string(kind) + ":" + where(p) + ";";
    }
    // This byName is a pointer to a map and hides the lambda above. These groups hold one section
    // per kind, hence entries of the form "key/kind:section;".
    for (const auto* byName : {&reader.GetMarginClientSettings(), &reader.GetMarginPrefixClientSettings(),
                               &reader.GetMarginTemplateSettings()})
    {
        for (const auto& [key, kinds] : *byName)
        {
            for (const auto& [kind, p] : kinds)
            {
                out += key + "/" + std::to_string(kind) + ":" + where(p) + ";";
            }
        }
        out += "|";
    }
    // The indexes hold iterators rather than section pointers, so each entry is written with the
    // name its iterator leads to.
    for (const auto& [k, it] : reader.GetClientTemplateWithLeverageSettings())
    {
        out += std::to_string(k) + ">" + it->first + ";";
    }
    for (const auto& [k, it] : reader.GetMarginTemplateWithLeverageSettings())
    {
        out += std::to_string(k) + ">" + it->first + ";";
    }
    for (const auto& [k, it] : reader.GetClientTemplateSettingsByTemplateID())
    {
        out += std::to_string(k) + ">" + it->first + ";";
    }
    for (const auto& [k, it] : reader.GetRestrictionTemplateSettingsByTemplateID())
    {
        out += std::to_string(k) + ">" + it->first + ";";
    }
    for (const auto& [k, it] : reader.GetMarginTemplateSettingsByTemplateID())
    {
        out += std::to_string(k) + ">" + it->first + ";";
    }
    for (const auto& [k, it] : reader.GetMarginTemplateWithClientCodeSettings())
    {
        out += k + ">" + it->first + ";";
    }
    return out;
}
} // namespace IniReference
