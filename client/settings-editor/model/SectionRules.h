// Rules every section reader and writer of the settings file shares: the
// report of a bad line, the normalised form of an edited list and the
// written form of numbers.
#pragma once

#include "vcl/SysUtils.h"

namespace scrivel
{

using vcl::AnsiString;

// "Error when reading section S" CR LF "in line: L" (CR LF detail), through
// the message sink: a load-errors row while a file loads.
void ReportSectionError(const AnsiString& section, const AnsiString& line, const AnsiString& detail = {});
// The message of a line whose classes are partly unknown.
AnsiString InvalidClassesMessage(const AnsiString& line, const AnsiString& invalidClasses);

// "<ALL>" for a short text that is "<all>" in any case; else the items
// between blanks, commas and line breaks joined by "," (", " spaced).
AnsiString NormalizeList(const AnsiString& text, bool spaced);
// The same, sorted and each item once, case ignored.
AnsiString NormalizeSortedList(const AnsiString& text, bool spaced);
AnsiString NormalizeSortedListCase(const AnsiString& text, bool spaced, bool caseSensitive);

// A number as the settings file holds it: "." and up to 15 significant
// digits, the exponent form for very small or large magnitudes (1E-5); a
// value that 15 digits do not give back gets 16 or 17, so that every written
// number reads back to the same value.
AnsiString SettingsFloatText(double value);
// The class check of a class list (commas, CR and LF separate, blanks
// removed) against the host's classes and, when groups are allowed, the
// groups of instruments of the loaded settings.
AnsiString FindUnknownClass(const AnsiString& classList, bool allowGroups);
bool AllClassesKnown(const AnsiString& classList, bool allowGroups);
// Rewrites the list to its known classes joined by ","; the unknown ones go
// to invalid the same way. True when every class was known.
bool SplitKnownClasses(AnsiString& classList, AnsiString& invalid);
// For a line read from the file: its unknown classes are shown with the
// line ("Invalid value: " line, "Invalid security class: " classes) and
// taken out; false when no class remains (the line is dropped).
bool KeepKnownClasses(const AnsiString& line, AnsiString& classes);

// A number of the settings file ("." whatever the user's settings), the
// text trimmed; false when it is none.
bool TryReadNumber(const AnsiString& text, double& value);

// Reports the first bad line of a section only, for the readers whose
// sections say so.
class TFirstErrorReport
{
public:
    explicit TFirstErrorReport(const AnsiString& section) : section_(section) {}
    void Report(const AnsiString& line)
    {
        if (!reported_)
        {
            reported_ = true;
            ReportSectionError(section_, line);
        }
    }

private:
    AnsiString section_;
    bool reported_ = false;
};

} // namespace scrivel
