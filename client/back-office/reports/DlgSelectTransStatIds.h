// The ids of the transaction statistics' parameters dialog: its template and
// its controls, named here once for the dialog's code and its rows in
// resources/reportparams.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgSelectTransStatIds
{
#include "resources/DlgSelectTransStatIds.def"
};
