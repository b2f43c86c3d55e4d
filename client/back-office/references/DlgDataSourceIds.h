// The ids of the data source panel: its template and its controls, named here
// once for the panel's code and its rows in resources/datasources.rc.def.
#pragma once

#include "kit/EditPanelIds.h"
#include "win32ui/IdRows.h"

struct DlgDataSourceIds
{
#include "resources/DlgDataSourceIds.def"
};
