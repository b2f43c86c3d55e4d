// The text rules every section reader and writer of the settings file
// shares: the report of a bad line, the normalised form of an edited list
// and the written and read form of numbers.
#pragma once

#include "vcl/SysUtils.h"

namespace scrivel
{

using vcl::AnsiString;

// "Error when reading section S" CR "in line: L" (CR detail), through
// the message sink: a load-errors row while a file loads.
void ReportSectionError(const AnsiString& section, const AnsiString& line, const AnsiString& detail = {});

// "<ALL>" for a short text that is "<all>" in any case; else the items
// between blanks, commas and line breaks joined by "," (", " spaced).
AnsiString NormalizeList(const AnsiString& text, bool spaced);
// The line of a list the dealer library reads as written, told when its
// value is "<all>" spelt otherwise than "<ALL>": the library takes that for
// one code, where NormalizeList makes it every code.
void TellAllReadAsCode(const AnsiString& section, const AnsiString& line, const AnsiString& value);
// The same, sorted and each item once, case ignored.
AnsiString NormalizeSortedList(const AnsiString& text, bool spaced);
AnsiString NormalizeSortedListCase(const AnsiString& text, bool spaced, bool caseSensitive);
// The items between blanks, commas and line breaks joined by "," (", "
// spaced), each as written: "<all>" is no mark here.
AnsiString JoinListItems(const AnsiString& text, bool spaced);
// The codes of a list the dealer library compares as written (clients, trade
// accounts): sorted, each once, case kept, "<all>" a code like any other.
AnsiString NormalizeCodeList(const AnsiString& text, bool spaced);

// A number as the settings file holds it: "." and up to 15 significant
// digits, the exponent form for very small or large magnitudes (1E-5); a
// value that 15 digits do not give back gets 16 or 17, so that every written
// number reads back to the same value.
AnsiString SettingsFloatText(double value);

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
