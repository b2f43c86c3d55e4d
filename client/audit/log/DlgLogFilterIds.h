// The ids of the log window's filter pane: its template and its controls,
// named here once for the pane's code and its rows in resources/log.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace Maudit
{
struct DlgLogFilterIds
{
#include "resources/DlgLogFilterIds.def"
};
} // namespace Maudit
