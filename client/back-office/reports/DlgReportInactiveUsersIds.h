// The ids of the inactive users report's parameters dialog: its template and
// its controls, named here once for the dialog's code and its rows in
// resources/reports.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgReportInactiveUsersIds
{
#include "resources/DlgReportInactiveUsersIds.def"
};
