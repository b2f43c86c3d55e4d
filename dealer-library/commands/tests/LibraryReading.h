// The part of a library's reading that the dealer-library module's store
// keeps as read, for the programs that compare a text with what the module
// stored of it: every section that holds no setting of the module (a
// section of another program, or one the module has no name for), with
// each of its keys and values as the reader holds them. The store writes
// the module's own sections from what the module read of them, in its own
// form; those are compared by the module's answers (LibraryQuestions.h),
// these line by line, so that a section, key or value the store drops or
// changes is seen though no question reads it.
#pragma once

#include "TIniParser.h"

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace LibraryReading
{
inline std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Whether the section holds settings of the module: a client's, a
// template's, a margin section, a volume-based commission (the firm's or
// an owner's), a set, a tariff plan's boards, or a global section whose
// name the module's reader knows (the futures client codes of a firm among
// them).
inline bool IsModuleSection(const std::string& name)
{
    std::string globalName, clientCode, templateName;
    int32_t number = 0;
    TIniParser::ESectSubType subType = TIniParser::esstNone;
    const TIniParser::ESectType type =
        TIniParser::ClassifySectionName(name, globalName, clientCode, templateName, number, subType);
    if (type == TIniParser::estNone)
        return false;
    if (type != TIniParser::estGlobal)
        return true;
    const std::string upper = Upper(name);
    for (int code = 0; code < DL::iscNone; ++code)
        if (upper == TIniParser::GetIniSectCodeUp(static_cast<DL::EIniSectCodeNum>(code)))
            return true;
    return upper.rfind(TIniParser::GetIniSectCodeUp(DL::iscChangeFutClientCodes), 0) == 0 ||
           upper.rfind(TIniParser::GetPartIniSectCodeUp(TIniParser::piscVolumeBasedCommission_), 0) == 0;
}

// The sections kept as read: each under its name in capitals (the reader
// finds a section and a key in any letter case), its keys in capitals
// with the values as read.
using KeptSections = std::map<std::string, std::map<std::string, std::string>>;

inline KeptSections KeptAsRead(const std::string& text)
{
    KeptSections kept;
    TIniParser reader;
    reader.InitFromText(text, ';');
    for (const auto& [name, section] : reader.GetSections())
    {
        if (IsModuleSection(name))
            continue;
        auto& lines = kept[Upper(name)];
        for (const auto& [key, value] : section)
            lines.emplace(Upper(std::string(key)), std::string(value));
    }
    return kept;
}

// What the kept sections of the second text hold otherwise than those of
// the first: "[SECTION] KEY: value -> value" ("(none)" for a line one of
// them lacks), or "[SECTION]: N lines -> (none)" for a section one lacks.
inline std::vector<std::string> KeptDifferences(const std::string& before, const std::string& after)
{
    const KeptSections was = KeptAsRead(before);
    const KeptSections is = KeptAsRead(after);
    std::vector<std::string> found;
    const auto compare = [&found](const std::string& name, const std::map<std::string, std::string>& a,
                                  const std::map<std::string, std::string>& b)
    {
        for (const auto& [key, value] : a)
        {
            const auto other = b.find(key);
            if (other == b.end() || other->second != value)
                found.push_back("[" + name + "] " + key + ": " + value + " -> " +
                                (other == b.end() ? "(none)" : other->second));
        }
        for (const auto& [key, value] : b)
            if (a.count(key) == 0)
                found.push_back("[" + name + "] " + key + ": (none) -> " + value);
    };
    const auto held = [](const std::map<std::string, std::string>& lines)
    { return std::to_string(lines.size()) + " lines"; };
    for (const auto& [name, lines] : was)
    {
        const auto other = is.find(name);
        if (other == is.end())
            found.push_back("[" + name + "]: " + held(lines) + " -> (none)");
        else
            compare(name, lines, other->second);
    }
    for (const auto& [name, lines] : is)
        if (was.count(name) == 0)
            found.push_back("[" + name + "]: (none) -> " + held(lines));
    return found;
}
} // namespace LibraryReading
