// The ids of the class group panel: its template and its controls, named here
// once for the panel's code and its rows in resources/classgroups.rc.def.
#pragma once

#include "kit/EditPanelIds.h"
#include "win32ui/IdRows.h"

struct DlgGroupClassesIds
{
#include "resources/DlgGroupClassesIds.def"
};
