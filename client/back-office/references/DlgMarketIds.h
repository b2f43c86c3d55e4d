// The ids of the markets panel: its template and its controls, named here once
// for the panel's code and its rows in resources/markets.rc.def.
#pragma once

#include "kit/EditPanelIds.h"
#include "win32ui/IdRows.h"

struct DlgMarketIds
{
#include "resources/DlgMarketIds.def"
};
