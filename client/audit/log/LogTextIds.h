// Text ids of the log window, its export, the filter pane and the details
// panel, named here once for the code and the rows of the plug-in's string
// table (resources/LogStrings.def).
#pragma once

#include "win32ui/IdRows.h"

namespace Maudit
{
#include "resources/LogTextIds.def"
} // namespace Maudit
