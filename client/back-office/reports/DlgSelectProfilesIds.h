// The ids of the profiles report's parameters dialog: its template and its
// controls, named here once for the dialog's code and its rows in
// resources/reportparams.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgSelectProfilesIds
{
#include "resources/DlgSelectProfilesIds.def"
};
