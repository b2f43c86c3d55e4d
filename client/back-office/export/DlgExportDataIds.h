// The ids of the export of client codes and of news rights: its template and
// its controls, named here once for the dialog's code and its rows in
// resources/export.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::exportdata
{
#include "resources/DlgExportDataIds.def"
} // namespace korrin::exportdata
