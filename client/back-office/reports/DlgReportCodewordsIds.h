// The ids of the codewords report's parameters dialog: its template and its
// controls, named here once for the dialog's code and its rows in
// resources/reports.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgReportCodewordsIds
{
#include "resources/DlgReportCodewordsIds.def"
};
