// The typed readers and writers of the ini-file base, on ReadString and
// WriteString.
#include "vcl/IniFiles.h"

namespace vcl
{

bool TCustomIniFile::SectionExists(const AnsiString& section)
{
    TStringList keys;
    ReadSection(section, keys);
    return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const AnsiString& section, const AnsiString& key)
{
    TStringList keys;
    ReadSection(section, keys);
    return keys.IndexOf(key) >= 0;
}

std::int32_t TCustomIniFile::ReadInteger(const AnsiString& section, const AnsiString& key, std::int32_t fallback)
{
    return StrToIntDef(ReadString(section, key, AnsiString()), fallback);
}

void TCustomIniFile::WriteInteger(const AnsiString& section, const AnsiString& key, std::int32_t value)
{
    WriteString(section, key, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const AnsiString& section, const AnsiString& key, bool fallback)
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const AnsiString& section, const AnsiString& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const AnsiString& section, const AnsiString& key, double fallback)
{
    const AnsiString text = ReadString(section, key, AnsiString());
    return text.empty() ? fallback : StrToFloatDef(text, fallback);
}

void TCustomIniFile::WriteFloat(const AnsiString& section, const AnsiString& key, double value)
{
    WriteString(section, key, FloatToStr(value));
}

TDateTime TCustomIniFile::ReadTime(const AnsiString& section, const AnsiString& key, TDateTime fallback)
{
    const AnsiString text = ReadString(section, key, AnsiString());
    return text.empty() ? fallback : StrToTimeDef(text, fallback);
}

void TCustomIniFile::WriteTime(const AnsiString& section, const AnsiString& key, TDateTime value)
{
    WriteString(section, key, TimeToStr(value));
}

} // namespace vcl
