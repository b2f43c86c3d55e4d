// The ids of the class panel's features part: its template, the check box of
// each behaviour bit (the rows of ClassPanelTables.def name them) and the
// group box of the special features, named here once for the part's code
// and its rows in resources/classes.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgMivoClassFeaturesIds
{
#include "resources/DlgMivoClassFeaturesIds.def"
};
