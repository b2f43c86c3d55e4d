// The ids of the class panel's footer part: its template and its controls,
// named here once for the panel's code and its rows in
// resources/classes.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgMivoClassFooterIds
{
#include "resources/DlgMivoClassFooterIds.def"
};
