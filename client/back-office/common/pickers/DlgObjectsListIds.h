// The ids of the list dialog of one object: its template and its controls,
// named here once for the dialog's code and its rows in
// resources/pickers.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgObjectsListIds
{
#include "resources/DlgObjectsListIds.def"
};
