// The ids of the server management panel: its template and its controls, named
// here once for the panel's code and its rows in resources/vendle.rc.def.
#pragma once

#include "kit/EditPanelIds.h"
#include "win32ui/IdRows.h"

struct DlgVENDLEIds
{
#include "resources/DlgVENDLEIds.def"
};
