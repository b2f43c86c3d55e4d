// The ids of the filter bar of a catalog window: its template, its edit and
// its Clear button, named here once for the bar's code and its rows in
// resources/dialogs.rc.def.
#pragma once

#include "win32ui/IdRows.h"

#include "velcore/rows/DlgFiltersIds.def"
