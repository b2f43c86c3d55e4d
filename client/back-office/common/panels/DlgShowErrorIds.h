// The ids of the list of the reasons a rights save was refused: its template
// and its controls, named here once for the dialog's code and its rows in
// resources/rolerights.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgShowErrorIds
{
#include "resources/DlgShowErrorIds.def"
};
