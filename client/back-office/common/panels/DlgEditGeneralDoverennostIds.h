// The ids of a user's powers of attorney: the template and its controls, named
// here once for the dialog's code and its rows in resources/powers.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgEditGeneralDoverennostIds
{
#include "resources/DlgEditGeneralDoverennostIds.def"
};
