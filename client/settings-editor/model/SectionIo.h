// The small steps every section routine takes: a section's lines, a line's
// key and value, numbers in the settings file's form and case-blind tests.
#pragma once

#include <cstdint>

#include "model/MemIniFile.h"
#include "vcl/Classes.h"

namespace scrivel
{

using vcl::AnsiString;

// The section's lines in stored order.
void SectionLines(TMemIniFile& ini, const AnsiString& section, vcl::TStringList& lines);
// Key and value of a line, both trimmed; false without "=" at the second
// character or later, or with a blank key.
bool LineKeyValue(const AnsiString& line, AnsiString& key, AnsiString& value);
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

} // namespace scrivel
