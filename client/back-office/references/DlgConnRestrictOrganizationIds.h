// The ids of the connection limit panel of an organisation: its template and
// its controls, named here once for the panel's code and its rows in
// resources/connlimits.rc.def.
#pragma once

#include "kit/EditPanelIds.h"
#include "win32ui/IdRows.h"

struct DlgConnRestrictOrganizationIds
{
#include "resources/DlgConnRestrictOrganizationIds.def"
};
