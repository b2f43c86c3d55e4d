// The ids of the list of a user's allowed network addresses: its template and
// its controls, named here once for the dialog's code and its rows in
// resources/addresslist.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgAddressIpEditListIds
{
#include "resources/DlgAddressIpEditListIds.def"
};
