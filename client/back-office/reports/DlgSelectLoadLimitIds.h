// The ids of the positions report's parameters dialog: its template and its
// controls, named here once for the dialog's code and its rows in
// resources/reportparams.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgSelectLoadLimitIds
{
#include "resources/DlgSelectLoadLimitIds.def"
};
