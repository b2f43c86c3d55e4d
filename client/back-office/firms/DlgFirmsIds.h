// The ids of the firm panel: its template and its controls, named here once
// for the panel's code and its rows in resources/firms.rc.def.
#pragma once

#include "kit/EditPanelIds.h"
#include "win32ui/IdRows.h"

struct DlgFirmsIds
{
#include "resources/DlgFirmsIds.def"
};
