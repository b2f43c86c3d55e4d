/*
 * Turns model values into the text of settings lines and puts plain string lists into the file.
 * The time and instrument helpers touch no file; SpellKeysApart changes keys in place before
 * ForEachKeyedLine adds them.
 */
#include "writer/WriterForms.h"

#include <map>

using namespace vcl;

namespace scrivel::writer
{

AnsiString TimeText(TDateTime time)
{
    const double fraction = time - std::floor(time);
    // Rounding to whole seconds keeps a 10:30 held slightly low from printing as 10:29; the modulo
    // turns a fraction that rounds up to 86400 into 00:00.
    const std::int64_t seconds = std::llround(fraction * 86400.0) % 86400;
    return Format("%.2d:%.2d", static_cast<int>(seconds / 3600), static_cast<int>(seconds % 3600 / 60));
}

bool IsWholeDay(TDateTime start, TDateTime end)
{
    constexpr double kSecond = 1.0 / 86400.0;
    constexpr double kLastMinute = 1439.0 / 1440.0;
    // Neither value is cut to its fraction, so a time carrying a date part does not match.
    return std::fabs(start) <= kSecond && std::fabs(end - kLastMinute) <= kSecond;
}

AnsiString InstrumentsPart(const TStrings& instruments)
{
    if (instruments.Count() == 0 || (instruments.Count() == 1 && instruments.Strings(0) == "<ALL>"))
    {
        return {};
    }
    return "_INSTR_" + Joined(instruments, ",");
}

void SpellKeysApart(std::vector<TKeyedLine>& lines)
{
    // The lines of each key as the library compares keys, in their order.
    std::map<AnsiString, std::vector<std::size_t>> byKey;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        byKey[UpperCase(lines[i].key)].push_back(i);
    }
    for (const auto& [key, places] : byKey)
    {
        const std::size_t count = places.size();
        for (std::size_t place = 0; count > 1 && place < count; ++place)
        {
            AnsiString& spelt = lines[places[place]].key;
            const std::size_t at = spelt.find('_');
            // Three lines keyed A_x get 2, 1 and 0 blanks after the underscore; a blank sorts
            // before letters and digits. Without an underscore the blanks go at the end.
            spelt.insert(at == AnsiString::npos ? spelt.size() : at + 1, count - 1 - place, ' ');
        }
    }
}

void WriteLinesAsKeys(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix, const TStrings& lines)
{
    for (int i = 0; i < lines.Count(); ++i)
    {
        ini.WriteString(section, prefix + lines.Strings(i), "");
    }
}

void WriteNameValueLines(TMemIniFile& ini, const AnsiString& section, const TStrings& lines,
                         bool dropLinesWithoutValue)
{
    for (int i = 0; i < lines.Count(); ++i)
    {
        const AnsiString& line = lines.Strings(i);
        const std::size_t equals = line.find('=');
        if (equals == AnsiString::npos)
        {
            // Blank lines are dropped in either mode, so they never produce an empty key.
            if (!dropLinesWithoutValue && !Blank(line))
            {
                ini.WriteString(section, Trim(line), "");
            }
            continue;
        }
        ini.WriteString(section, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    }
}

} // namespace scrivel::writer
