// The ids of the two-factor authentication report's parameters dialog: its
// template and its controls, named here once for the dialog's code and its
// rows in resources/reports.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgReportTwoFactorIds
{
#include "resources/DlgReportTwoFactorIds.def"
};
