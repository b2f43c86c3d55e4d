// The ids of the controls of the rights-by-classes page (its template is
// DlgRolePermIds::IDD_CLASSES_PAGE), named here once for the page's code and
// its rows in resources/rolerights.rc.def; the filter text and its Clear
// button are those of the filter bar (velcore/dialogs/DlgFiltersIds.h).
#pragma once

#include "velcore/dialogs/DlgFiltersIds.h"
#include "win32ui/IdRows.h"

namespace korrin::rights
{
#include "resources/UserPermsTableIds.def"
} // namespace korrin::rights
