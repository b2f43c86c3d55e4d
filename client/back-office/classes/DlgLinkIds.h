// The ids of the calendar link dialog: its template and its controls, named
// here once for the dialog's code and its rows in resources/calendars.rc.def.
#pragma once

#include "kit/EditPanelIds.h"
#include "win32ui/IdRows.h"

struct DlgLinkIds
{
#include "resources/DlgLinkIds.def"
};
