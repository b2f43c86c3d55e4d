// The ids of the find dialog of the table windows: its template and its
// controls, named here once for the dialog's code and its rows in
// resources/dialogs.rc.def.
#pragma once

#include "win32ui/IdRows.h"

#include "velcore/rows/DlgFindIds.def"
