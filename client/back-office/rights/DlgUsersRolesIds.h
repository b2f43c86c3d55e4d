// The ids of the administrative role's panel and of its three pages, named
// here once for the panel's code and its rows in resources/adminrole.rc.def.
#pragma once

#include "velcore/catalog/DlgCatalogIds.h"
#include "win32ui/IdRows.h"

struct DlgUsersRolesIds
{
#include "resources/DlgUsersRolesIds.def"
};
