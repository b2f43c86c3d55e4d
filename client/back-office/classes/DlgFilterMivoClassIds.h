// The ids of the security-classes catalog's filter panel: its template and its
// market list (the substring edit and Clear are the filter bar's,
// velcore/dialogs/DlgFiltersIds.h), named here once for the panel's code and its rows
// in resources/classes.rc.def.
#pragma once

#include "velcore/dialogs/DlgFiltersIds.h"
#include "win32ui/IdRows.h"

namespace korrin::classfilter
{
#include "resources/DlgFilterMivoClassIds.def"
} // namespace korrin::classfilter
