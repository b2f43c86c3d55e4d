#include "writer/WriterForms.h"

using namespace vcl;

namespace scrivel::writer
{

AnsiString TimeText(TDateTime time)
{
    const double fraction = time - std::floor(time);
    const std::int64_t seconds = std::llround(fraction * 86400.0) % 86400;
    return Format("%.2d:%.2d", static_cast<int>(seconds / 3600), static_cast<int>(seconds % 3600 / 60));
}

bool IsWholeDay(TDateTime start, TDateTime end)
{
    constexpr double kSecond = 1.0 / 86400.0;
    constexpr double kLastMinute = 1439.0 / 1440.0;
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
