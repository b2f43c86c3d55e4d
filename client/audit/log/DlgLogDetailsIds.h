// The ids of the log window's details panel: its template and its
// controls, named here once for the panel's code and its rows in
// resources/log.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace Maudit
{
struct DlgLogDetailsIds
{
#include "resources/DlgLogDetailsIds.def"
};
} // namespace Maudit
