// The ids of the news agencies' row panel: its template and its controls,
// named here once for the table's rows in Catalogs.def and its template in
// resources/news.rc.def.
#pragma once

#include "kit/EditPanelIds.h"
#include "win32ui/IdRows.h"

struct NewsPanelIds
{
#include "resources/NewsPanelIds.def"
};
