// The ids of the calendar links panel: its template and its controls, named
// here once for the panel's code and its rows in resources/calendars.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgCalendarLinksIds
{
#include "resources/DlgCalendarLinksIds.def"
};
