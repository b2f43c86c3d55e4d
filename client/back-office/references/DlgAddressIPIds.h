// The ids of the address range dialog: its template and the four part fields
// of the first and of the last address, named here once for the dialog's
// code and its rows in resources/addressip.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgAddressIPIds
{
#include "resources/DlgAddressIPIds.def"
};
