// The ids of the news agencies picker: its template and its controls, named
// here once for the picker's code and its rows in resources/pickers.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgSelectNewsAgenciesIds
{
#include "resources/DlgSelectNewsAgenciesIds.def"
};
