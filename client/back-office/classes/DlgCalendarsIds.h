// The ids of the calendars panel: its template and its controls, named here
// once for the panel's code and its rows in resources/calendars.rc.def.
#pragma once

#include "kit/EditPanelIds.h"
#include "win32ui/IdRows.h"

struct DlgCalendarsIds
{
#include "resources/DlgCalendarsIds.def"
};
