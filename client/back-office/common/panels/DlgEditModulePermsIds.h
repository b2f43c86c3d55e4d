// The ids of the module rights of a user: the dialog's template and its
// controls, named here once for the dialog's code and its rows in
// resources/modulerights.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgEditModulePermsIds
{
#include "resources/DlgEditModulePermsIds.def"
};
