// The ids of the plug-in's own resources: the menu the program merges, its
// one command, and the texts of the plug-in object, named here once for
// the code and the rows in resources/auditor.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace Maudit
{
#include "resources/AuditorIds.def"
} // namespace Maudit
