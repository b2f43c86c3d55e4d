// The value forms every section writer shares: numbers with the point and
// the 1e-13 tolerance, absent numbers, joined lists and times of day.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/ListOrderings.h"
#include "text/MemIniFile.h"
#include "model/SectionIo.h"
#include "model/SectionRecords.h"
#include "text/TextUtils.h"
#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

namespace scrivel::writer
{

using vcl::AnsiString;

constexpr double kTolerance = 1e-13;

// Within the tolerance of the value.
inline bool Near(double value, double reference)
{
    return std::fabs(value - reference) < kTolerance;
}
// An absent number: held negative, at or below -1e-13.
inline bool Absent(double value)
{
    return value <= -kTolerance;
}
inline bool Above(double value, double bound)
{
    return value > bound + kTolerance;
}
inline AnsiString Num(double value)
{
    return NumberText(value);
}
inline AnsiString Int(std::int64_t value)
{
    return vcl::IntToStr(value);
}
inline AnsiString Flag(bool value)
{
    return value ? "1" : "0";
}
inline bool Blank(const AnsiString& text)
{
    return vcl::Trim(text).empty();
}
inline AnsiString Joined(const vcl::TStrings& list, const AnsiString& separator)
{
    return JoinedList(list, separator);
}
// "hh:nn" of a time of day (a fraction of a day).
AnsiString TimeText(vcl::TDateTime time);
// Whether a period is the whole day: 00:00 to 23:59, each within a second.
bool IsWholeDay(vcl::TDateTime start, vcl::TDateTime end);
// "_INSTR_" + the instruments joined with "," unless they are none or
// "<ALL>".
AnsiString InstrumentsPart(const vcl::TStrings& instruments);

// One line of a list section: the key behind the section's prefix, and the
// value.
struct TKeyedLine
{
    AnsiString key;
    AnsiString value;
};

// How a list section's lines are put into the file: a later line of a key
// replaces the earlier one, every line is kept (sections whose keys may
// repeat), or every line is kept on a key of its own (sections the dealer
// library reads by key, whose entries of one key it still holds apart).
enum class TKeyedLines
{
    Replacing,
    Repeating,
    SpelledApart,
};

// Spells apart the keys of lines that the dealer library reads as one key
// (keys alike but for the case of Latin letters), so that each line is a
// setting of its own to it: blanks after the key's first "_", which the
// readers of those keys drop from the code that follows it, more of them
// on an earlier line, so that the library's order of keys keeps the lines
// in the order they stand.
void SpellKeysApart(std::vector<TKeyedLine>& lines);

// One line per entry of the list, in list order: lineOf gives the entry's
// key (after the prefix) and value as a TKeyedLine, or as an optional one
// that is empty for an entry that writes no line.
template <class TEntry, class TLineOf>
void ForEachKeyedLine(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                      const TOwnedList<TEntry>& list, TKeyedLines lines, TLineOf lineOf)
{
    if (lines == TKeyedLines::SpelledApart)
    {
        std::vector<TKeyedLine> written;
        for (const auto& entry : list)
        {
            if (std::optional<TKeyedLine> line = lineOf(*entry))
            {
                written.push_back(std::move(*line));
            }
        }
        SpellKeysApart(written);
        for (const TKeyedLine& line : written)
        {
            ini.AddValue(section, prefix + line.key, line.value);
        }
        return;
    }
    for (const auto& entry : list)
    {
        const std::optional<TKeyedLine> line = lineOf(*entry);
        if (!line)
        {
            continue;
        }
        if (lines == TKeyedLines::Repeating)
        {
            ini.AddValue(section, prefix + line->key, line->value);
        }
        else
        {
            ini.WriteString(section, prefix + line->key, line->value);
        }
    }
}

// Each line of the list as a key with an empty value.
void WriteLinesAsKeys(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                      const vcl::TStrings& lines);
// Lines split at the first "=", both sides trimmed; a line without "="
// becomes a key with an empty value unless dropLinesWithoutValue.
void WriteNameValueLines(TMemIniFile& ini, const AnsiString& section, const vcl::TStrings& lines,
                         bool dropLinesWithoutValue);

} // namespace scrivel::writer
