// The ids of the message-sending organisations dialog, named here once for
// its code and its rows in resources/commonpage.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgClientsOFEditListIds
{
#include "resources/DlgClientsOFEditListIds.def"
};
