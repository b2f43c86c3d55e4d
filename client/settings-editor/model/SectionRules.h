// The class checks of the section readers and pages: the codes of a class
// list against the class directory. The text rules every section shares
// (bad-line reports, lists, numbers) come with it.
#pragma once

#include "text/HeldValues.h"
#include "text/SectionText.h"
#include "vcl/SysUtils.h"

namespace scrivel
{

using vcl::AnsiString;

// The message of a line whose classes are partly unknown.
AnsiString InvalidClassesMessage(const AnsiString& line, const AnsiString& invalidClasses);

// The class check of a class list (commas, CR and LF separate, blanks
// removed) against the host's classes and, when groups are allowed, the
// groups of instruments of the loaded settings.
AnsiString FindUnknownClass(const AnsiString& classList, bool allowGroups);
bool AllClassesKnown(const AnsiString& classList, bool allowGroups);
// The same for the list of a grid row of that key: a class the setting held
// in the row of this key (the file gave it, the page filled the row with it)
// passes as read, there and in no other row.
AnsiString FindUnknownClass(const AnsiString& classList, bool allowGroups, const THeldValues& held,
                            const AnsiString& key);
// Rewrites the list to its known classes joined by ","; the unknown ones go
// to invalid the same way. True when every class was known.
bool SplitKnownClasses(AnsiString& classList, AnsiString& invalid);
// For a line read from the file: its unknown classes are shown with the
// line ("Invalid value: " line, "Invalid security class: " classes) and
// taken out; false when no class remains (the line is dropped).
bool KeepKnownClasses(const AnsiString& line, AnsiString& classes);

} // namespace scrivel
