// The ids of the page navigation bar: its template and its controls, named
// here once for the bar's code and its rows in resources/userpicker.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::paginator
{
#include "resources/DlgPaginatorIds.def"
} // namespace korrin::paginator
