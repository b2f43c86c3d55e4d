// The plug-in's menus and the commands of their items, named here once for
// the plug-in's code and the rows of resources/menus.rc.def (the menu walk of
// client/host/server_tests reads them in resources/MenuIds.def by their last name).
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::menus
{
#include "resources/MenuIds.def"
} // namespace korrin::menus
