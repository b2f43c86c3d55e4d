// The ids of the persons panel: its template and its controls, named here once
// for the panel's code and its rows in resources/persons.rc.def.
#pragma once

#include "kit/EditPanelIds.h"
#include "win32ui/IdRows.h"

struct DlgPersonIds
{
#include "resources/DlgPersonIds.def"
};
