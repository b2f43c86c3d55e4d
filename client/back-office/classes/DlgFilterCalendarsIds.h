// The ids of the calendars catalog's filter panel: its template and its own
// controls (the substring edit and Clear are the filter bar's,
// velcore/dialogs/DlgFiltersIds.h), named here once for the panel's code and its rows
// in resources/calendars.rc.def.
#pragma once

#include "velcore/dialogs/DlgFiltersIds.h"
#include "win32ui/IdRows.h"

namespace korrin::calendarfilter
{
#include "resources/DlgFilterCalendarsIds.def"
} // namespace korrin::calendarfilter
