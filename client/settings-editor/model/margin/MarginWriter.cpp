#include "model/margin/MarginWriter.h"

#include "model/ListOrderings.h"
#include "model/SectionRules.h"

using namespace vcl;

namespace scrivel::margin_writer
{

void WriteText(TMemIniFile& ini, const AnsiString& section, const char* key, const AnsiString& value, bool trimmed)
{
    if (!(trimmed ? Trim(value) : value).empty())
    {
        ini.WriteString(section, key, value);
    }
}

void WriteTri(TMemIniFile& ini, const AnsiString& section, const char* key, std::uint8_t value, bool full)
{
    if (value == 0 || value == 1)
    {
        ini.WriteString(section, key, value ? "1" : "0");
    }
    else if (!full)
    {
        ini.WriteString(section, key, "-1");
    }
}

void WriteInteger(TMemIniFile& ini, const AnsiString& section, const char* key, std::int32_t value, bool full)
{
    // The caller has left out a value equal to the base's in difference form.
    if (value >= 0)
    {
        ini.WriteString(section, key, IntToStr(value));
    }
    else if (!full)
    {
        ini.WriteString(section, key, "-1");
    }
}

void WriteDouble(TMemIniFile& ini, const AnsiString& section, const char* key, double value, bool write)
{
    if (write)
    {
        ini.WriteString(section, key, NumberText(value));
    }
}

void WriteStringsJoined(TMemIniFile& ini, const AnsiString& section, const char* key, const TStrings& list)
{
    if (list.Count())
    {
        ini.WriteString(section, key, JoinedList(list, ", "));
    }
}

} // namespace scrivel::margin_writer
