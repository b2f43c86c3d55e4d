// The ids of the users window's filter panel, named here once for its code
// and its rows in resources/userfilters.rc.def.
#pragma once

#include "velcore/dialogs/DlgFiltersIds.h"
#include "win32ui/IdRows.h"

namespace korrin::userfilters
{
struct DlgUserFiltersIds
{
#include "resources/DlgUserFiltersIds.def"
};
} // namespace korrin::userfilters
