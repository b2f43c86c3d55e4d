// The entry points of the plug-in's table, as the table words hold them.
// Each answers its fixed value for a null handle, and no exception leaves
// one: it is handed to the program's CLIENT_ReportError and 0 is answered.
#pragma once

#include "velcore/PluginTables.h"

namespace velcore::entries
{
// Fills words 1-26 of the table.
void FillTable(_CLIENT2PL_FUNC& table);
// A header that CheckAllertForError has already reported: the entry that
// catches its exception does not report it a second time.
void MarkReported();
} // namespace velcore::entries
