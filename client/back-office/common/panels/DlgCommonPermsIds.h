// The ids of the trade-role panel's common rights page: its template and its
// controls, named here once for the page's code and its rows in
// resources/rolerights.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgCommonPermsIds
{
#include "resources/DlgCommonPermsIds.def"
};
