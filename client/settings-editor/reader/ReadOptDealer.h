// The whole-file reader: one dealer library's settings file, loaded into a
// TMemIniFileEx, into the settings model. Every problem found becomes a row
// of the load-errors window, which is shown once at the end.
#pragma once

#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"

namespace scrivel
{

// Fills dealer (emptied and set to its defaults first) from the file and
// hands back the library's limit kinds ("0, 1, 2, ..."). True when the file
// had no problems, or when the user chose "OK" in the load-errors window
// captioned with the library's name; false for "Cancel". No exception of a
// section's reading leaves it: such an error is a row of that section.
bool ReadOptDealer(TMemIniFileEx& file, TOptDealer& dealer, AnsiString& limitKinds, const AnsiString& libraryName);

// Everything ReadOptDealer reads, the users resolved with the host, without
// the loading mode and the window: each problem goes to ShowMessage.
void ReadAllSections(TMemIniFile& file, TOptDealer& dealer, AnsiString& limitKinds);
// Its steps in their order.
void ReadGeneralSection(TMemIniFile& file, TOptDealer& dealer);
void ReadFirmSectionsBeforeWalk(TMemIniFile& file, TOptDealer& dealer);
void ReadClientAndUserSections(TMemIniFile& file, TOptDealer& dealer, AnsiString& limitKinds);
void ReadFirmSectionsAfterWalk(TMemIniFile& file, TOptDealer& dealer);

// A number of the settings file: "." whatever the user's settings, and a
// single comma standing for it in a value of one number (a file saved under
// a comma separator). The fallback for an empty text or none.
double ReadSettingsNumber(TMemIniFile& file, const AnsiString& section, const AnsiString& key, double fallback);

} // namespace scrivel
