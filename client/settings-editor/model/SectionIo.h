// The small steps every section routine takes: a section's lines, a line's
// key and value, numbers in the settings file's form and case-blind tests.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "text/MemIniFile.h"
#include "model/SectionRules.h"
#include "vcl/Classes.h"

namespace scrivel
{

using vcl::AnsiString;

// The section's lines in stored order.
void SectionLines(TMemIniFile& ini, const AnsiString& section, vcl::TStringList& lines);
// Key and value of a line, both trimmed; false without "=" at the second
// character or later, or with a blank key.
bool LineKeyValue(const AnsiString& line, AnsiString& key, AnsiString& value);

// Each line of the section in stored order to each(line), without a list
// made of them; the lines are as they stood when the walk began.
template <typename Each>
void ForEachSectionLine(TMemIniFile& ini, const AnsiString& section, Each each)
{
    const auto lines = ini.SectionLines(section);
    if (!lines || lines->empty())
        return;
    // Most sections are short: their views are held on the stack, the
    // longer ones in a copy of the list.
    constexpr std::size_t kShort = 16;
    std::array<std::string_view, kShort> shortHeld;
    std::vector<std::string_view> longHeld;
    std::span<const std::string_view> held;
    if (lines->size() <= kShort)
    {
        std::copy(lines->begin(), lines->end(), shortHeld.begin());
        held = std::span<const std::string_view>(shortHeld.data(), lines->size());
    }
    else
    {
        longHeld.assign(lines->begin(), lines->end());
        held = longHeld;
    }
    for (const std::string_view text : held)
    {
        const AnsiString line(text);
        each(line);
    }
}

// What a walk over a section does with a line that has no key.
enum class TKeylessLine
{
    Skipped,
    // Told as a section error first.
    Reported,
};

// Every line of the list that has a key (LineKeyValue), in stored order, to
// each(key, value), or each(key, value, line) where the walk needs the
// whole line; a line without a key to keyless(line).
template <typename Each, typename Keyless>
void KeyValueOfLine(const AnsiString& line, Each& each, Keyless& keyless)
{
    AnsiString key;
    AnsiString value;
    if (!LineKeyValue(line, key, value))
        keyless(line);
    else if constexpr (std::is_invocable_v<Each&, const AnsiString&, const AnsiString&, const AnsiString&>)
        each(key, value, line);
    else
        each(key, value);
}
template <typename Each, typename Keyless>
void ForEachKeyValue(const vcl::TStrings& lines, Each each, Keyless keyless)
{
    for (int i = 0; i < lines.Count(); ++i)
    {
        KeyValueOfLine(lines.Strings(i), each, keyless);
    }
}
// The same, the lines without a key passed over.
template <typename Each>
void ForEachKeyValue(const vcl::TStrings& lines, Each each)
{
    ForEachKeyValue(lines, each, [](const AnsiString&) {});
}
// The same over the lines of a section, a line without a key passed over or
// told as the section's error.
template <typename Each>
void ForEachKeyValue(const vcl::TStrings& lines, const AnsiString& section, TKeylessLine keyless, Each each)
{
    ForEachKeyValue(lines, each,
                    [&](const AnsiString& line)
                    {
                        if (keyless == TKeylessLine::Reported)
                            ReportSectionError(section, line);
                    });
}
// Every line of the section that has a key (LineKeyValue), in stored order,
// to each(key, value); the other lines as keyless says.
template <typename Each>
void ForEachKeyValue(TMemIniFile& ini, const AnsiString& section, TKeylessLine keyless, Each each)
{
    const auto told = [&](const AnsiString& line)
    {
        if (keyless == TKeylessLine::Reported)
            ReportSectionError(section, line);
    };
    ForEachSectionLine(ini, section, [&](const AnsiString& line) { KeyValueOfLine(line, each, told); });
}
// Every line of the list with "=" at its second character or later, in
// stored order, to each(key, rest, line): the texts before and after the
// first "=" as they stand; a line without one to keyless(line).
template <typename Each, typename Keyless>
void RawKeyValueOfLine(const AnsiString& line, Each& each, Keyless& keyless)
{
    const std::size_t at = line.find('=');
    if (at == AnsiString::npos || at == 0)
        keyless(line);
    else
        each(line.substr(0, at), line.substr(at + 1), line);
}
template <typename Each, typename Keyless>
void ForEachRawKeyValue(const vcl::TStrings& lines, Each each, Keyless keyless)
{
    for (int i = 0; i < lines.Count(); ++i)
    {
        RawKeyValueOfLine(lines.Strings(i), each, keyless);
    }
}
// The same, a line without "=" passed over.
template <typename Each>
void ForEachRawKeyValue(const vcl::TStrings& lines, Each each)
{
    ForEachRawKeyValue(lines, each, [](const AnsiString&) {});
}
// The same over the lines of a section.
template <typename Each, typename Keyless>
void ForEachRawKeyValue(TMemIniFile& ini, const AnsiString& section, Each each, Keyless keyless)
{
    ForEachSectionLine(ini, section, [&](const AnsiString& line) { RawKeyValueOfLine(line, each, keyless); });
}
template <typename Each>
void ForEachRawKeyValue(TMemIniFile& ini, const AnsiString& section, Each each)
{
    ForEachRawKeyValue(ini, section, each, [](const AnsiString&) {});
}
// The trimmed text as a number with "." (false when it is none).
bool ReadNumber(const AnsiString& text, double& value);
bool ReadInt(const AnsiString& text, int& value);
bool ReadInt64(const AnsiString& text, std::int64_t& value);
// Digits only (no sign), within 32 bits.
bool ReadNonNegativeInt(const AnsiString& text, int& value);
// The general number form of the settings file.
AnsiString NumberText(double value);
bool StartsNoCase(const AnsiString& text, const AnsiString& prefix);
bool EndsNoCase(const AnsiString& text, const AnsiString& suffix);
bool SameNoCase(const AnsiString& a, const AnsiString& b);
// Items at commas (and line breaks), blanks removed, empty items dropped.
void CommaItems(const AnsiString& text, vcl::TStrings& items);
// The section names that begin with the prefix, case ignored.
void SectionsWithPrefix(TMemIniFile& ini, const AnsiString& prefix, vcl::TStringList& names);
// Each section whose name begins with the prefix, in that order, handed to
// visit with its lines (SectionLines).
template <class Visit>
void ForEachSectionWithPrefix(TMemIniFile& ini, const AnsiString& prefix, Visit visit)
{
    vcl::TStringList names;
    SectionsWithPrefix(ini, prefix, names);
    for (int i = 0; i < names.Count(); ++i)
    {
        vcl::TStringList lines;
        SectionLines(ini, names.Strings(i), lines);
        visit(names.Strings(i), lines);
    }
}

} // namespace scrivel
