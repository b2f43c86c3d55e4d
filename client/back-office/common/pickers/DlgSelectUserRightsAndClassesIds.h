// The ids of the rights presence dialog: its template and its controls, named
// here once for the dialog's code and its rows in
// resources/rightspresence.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgSelectUserRightsAndClassesIds
{
#include "resources/DlgSelectUserRightsAndClassesIds.def"
};
