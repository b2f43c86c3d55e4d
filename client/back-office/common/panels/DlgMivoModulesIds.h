// The ids of the module panel: its template and its controls, named here once
// for the panel's code and its rows in resources/panels.rc.def.
#pragma once

#include "kit/EditPanelIds.h"
#include "win32ui/IdRows.h"

struct DlgMivoModulesIds
{
#include "resources/DlgMivoModulesIds.def"
};
