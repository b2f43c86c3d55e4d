// The ids of the user selection dialog: its template and its controls (the
// search field and Clear are those of the filter bar,
// velcore/dialogs/DlgFiltersIds.h), named here once for the dialog's code and its rows
// in resources/userpicker.rc.def.
#pragma once

#include "velcore/dialogs/DlgFiltersIds.h"
#include "win32ui/IdRows.h"

namespace korrin::selectusers
{
#include "resources/DlgSelectUsersIds.def"
} // namespace korrin::selectusers
