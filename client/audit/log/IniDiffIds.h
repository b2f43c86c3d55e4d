// The ids of the comparison page's style and script, the plug-in's HTML
// resources in resources/diff.rc.def, named here once for the page builder
// and the rows.
#pragma once

#include "win32ui/IdRows.h"

struct IniDiffIds
{
#include "resources/IniDiffIds.def"
};
