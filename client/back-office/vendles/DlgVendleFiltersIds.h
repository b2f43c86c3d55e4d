// The ids of the server-management catalog's filter panel: its template and
// its own controls (the substring edit and Clear are the filter bar's,
// velcore/dialogs/DlgFiltersIds.h), named here once for the panel's code and its rows
// in resources/vendle.rc.def.
#pragma once

#include "velcore/dialogs/DlgFiltersIds.h"
#include "win32ui/IdRows.h"

namespace korrin::vendlefilter
{
#include "resources/DlgVendleFiltersIds.def"
} // namespace korrin::vendlefilter
