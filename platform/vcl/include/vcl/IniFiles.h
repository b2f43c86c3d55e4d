// The base of the ini-file classes: a file name, the primitives a concrete
// class supplies (ReadString, WriteString and the section calls), and the
// typed readers and writers built on ReadString and WriteString here. The
// base adds no rule of its own about the file's lines: what a section or a
// key is, and how repeats and malformed lines read, is the concrete class's.
//
// Numbers and times are written and read on the process-wide format
// settings (vcl::FormatSettings()).
#pragma once

#include <cstdint>

#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

namespace vcl
{

class TCustomIniFile : public TObject
{
public:
    explicit TCustomIniFile(const AnsiString& fileName) : fileName_(fileName) {}

    const AnsiString& FileName() const { return fileName_; }

    // The value of the key, or fallback when the section or key is missing.
    virtual AnsiString ReadString(const AnsiString& section, const AnsiString& key, const AnsiString& fallback) = 0;
    virtual void WriteString(const AnsiString& section, const AnsiString& key, const AnsiString& value) = 0;
    // The section's key names into strings (emptied first).
    virtual void ReadSection(const AnsiString& section, TStrings& strings) = 0;
    // The section names into strings (emptied first).
    virtual void ReadSections(TStrings& strings) = 0;
    // The section's name=value lines into strings (emptied first).
    virtual void ReadSectionValues(const AnsiString& section, TStrings& strings) = 0;
    virtual void EraseSection(const AnsiString& section) = 0;
    virtual void DeleteKey(const AnsiString& section, const AnsiString& key) = 0;
    // Writes what is held to the file.
    virtual void UpdateFile() = 0;

    // A section with at least one key.
    virtual bool SectionExists(const AnsiString& section);
    // The key among the section's key names (ReadSection), by the string
    // list's comparison (without case).
    virtual bool ValueExists(const AnsiString& section, const AnsiString& key);

    // The value as an integer (StrToInt's forms; "0x" hexadecimal as well);
    // fallback for a missing key or a text that is not one.
    std::int32_t ReadInteger(const AnsiString& section, const AnsiString& key, std::int32_t fallback);
    void WriteInteger(const AnsiString& section, const AnsiString& key, std::int32_t value);
    // The value read as an integer: any integer but 0 is true, 0 false;
    // fallback for a missing key or a text that is not an integer.
    bool ReadBool(const AnsiString& section, const AnsiString& key, bool fallback);
    // "1" or "0".
    void WriteBool(const AnsiString& section, const AnsiString& key, bool value);
    // StrToFloat of the value; fallback for a missing or empty value or a
    // text that is not a number.
    double ReadFloat(const AnsiString& section, const AnsiString& key, double fallback);
    // FloatToStr of the value.
    void WriteFloat(const AnsiString& section, const AnsiString& key, double value);
    // StrToTime of the value (a fraction of a day); fallback for a missing
    // or empty value or a text that is not a time.
    TDateTime ReadTime(const AnsiString& section, const AnsiString& key, TDateTime fallback);
    // TimeToStr of the value.
    void WriteTime(const AnsiString& section, const AnsiString& key, TDateTime value);

private:
    AnsiString fileName_;
};

} // namespace vcl
