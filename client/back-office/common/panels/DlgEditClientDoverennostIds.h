// The ids of the dialog of one power of attorney: its template and its
// controls, named here once for the dialog's code and its rows in
// resources/powers.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgEditClientDoverennostIds
{
#include "resources/DlgEditClientDoverennostIds.def"
};
