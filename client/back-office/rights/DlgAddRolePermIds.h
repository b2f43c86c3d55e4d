// The ids of the trade role's name, organization and description dialog,
// named here once for its code and its rows in resources/addrole.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgAddRolePermIds
{
#include "resources/DlgAddRolePermIds.def"
};
