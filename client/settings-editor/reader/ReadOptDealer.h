// The whole-file reader: one dealer library's settings file, loaded into a
// TMemIniFile, into the settings model. Every problem found is told to the
// message sink; ReadOptDealer collects them as the rows of the load, which
// its caller shows (the load-errors window), and shows nothing itself.
#pragma once

#include <vector>

#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"

namespace scrivel
{

// Fills dealer (emptied and set to its defaults first) from the file and
// hands back the library's limit kinds ("0, 1, 2, ..."). The messages of
// the load in their order, empty when the file had no problems. No
// exception of a section's reading leaves it: such an error is a row of
// that section. The client sections are read on that many threads (0: as
// many as pay, at most 8); the model and the rows are the same for any
// count. The file is the load's: the sections of client records leave it
// once read.
std::vector<AnsiString> ReadOptDealer(TMemIniFile& file, TOptDealer& dealer, AnsiString& limitKinds,
                                      int threads = 0);

// Everything ReadOptDealer reads, the users resolved by the class
// directory: each problem goes to the message sink set (from the calling
// thread, in the file's order). The file is only read meanwhile, but for
// the sections of client records, which leave it once read.
void ReadAllSections(TMemIniFile& file, TOptDealer& dealer, AnsiString& limitKinds, int threads = 0);
// Its steps in their order.
void ReadGeneralSection(TMemIniFile& file, TOptDealer& dealer);
void ReadFirmSectionsBeforeWalk(TMemIniFile& file, TOptDealer& dealer);
void ReadClientAndUserSections(TMemIniFile& file, TOptDealer& dealer, AnsiString& limitKinds, int threads = 0);
void ReadFirmSectionsAfterWalk(TMemIniFile& file, TOptDealer& dealer);

// Whether the reader takes the section for one of a client or template
// (its name begins with "cl" and is none of the firm-wide sections that
// begin so).
bool IsClientSection(const AnsiString& section);
// The code of a section the reader reads as one record of a client or
// template (its general settings, commission scale, margins of a limit kind,
// restriction template, a volume-based commission group or a set of
// instruments), as the name spells it; empty for any other.
AnsiString RecordSectionCode(const AnsiString& section);

// A number of the settings file: "." whatever the user's settings, and a
// single comma standing for it in a value of one number (a file saved under
// a comma separator). The fallback for an empty text or none.
double ReadSettingsNumber(TMemIniFile& file, const AnsiString& section, const AnsiString& key, double fallback);

} // namespace scrivel
