// The ids of the organisations' row panel: its template and its controls,
// named here once for the table's rows in Catalogs.def and its template in
// resources/organizations.rc.def.
#pragma once

#include "kit/EditPanelIds.h"
#include "win32ui/IdRows.h"

struct OrganizationsPanelIds
{
#include "resources/OrganizationsPanelIds.def"
};
