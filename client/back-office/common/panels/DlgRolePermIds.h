// The ids of the trade-role panel: its template, the template of its rights-
// by-classes page and the panel's controls, named here once for the panel's
// code and its rows in resources/rolerights.rc.def.
#pragma once

#include "kit/EditPanelIds.h"
#include "win32ui/IdRows.h"

struct DlgRolePermIds
{
#include "resources/DlgRolePermIds.def"
};
