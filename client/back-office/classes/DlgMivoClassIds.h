// The ids of the class panel: its template and its controls, named here once
// for the panel's code and its rows in resources/classes.rc.def. The panel's
// code reaches the controls of its two parts by their short names too.
#pragma once

#include "classes/DlgMivoClassFeaturesIds.h"
#include "classes/DlgMivoClassFooterIds.h"
#include "win32ui/IdRows.h"

struct DlgMivoClassIds : DlgMivoClassFeaturesIds, DlgMivoClassFooterIds
{
#include "resources/DlgMivoClassIds.def"
};
