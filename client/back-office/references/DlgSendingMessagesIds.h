// The ids of the sending messages panel: its template and its controls, named
// here once for the panel's code and its rows in
// resources/sendingmessages.rc.def.
#pragma once

#include "kit/EditPanelIds.h"
#include "win32ui/IdRows.h"

struct DlgSendingMessagesIds
{
#include "resources/DlgSendingMessagesIds.def"
};
