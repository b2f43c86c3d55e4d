// The ids of the wait dialog: its template, its marquee and its text, named
// here once for the dialog's code and its rows in resources/waitdlg.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgWaitIds
{
#include "velcore/rows/DlgWaitIds.def"
};
