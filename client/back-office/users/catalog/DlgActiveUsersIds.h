// The ids of the active users' panel and of their filter, named here once
// for their code and their rows in resources/activeusers.rc.def.
#pragma once

#include "velcore/catalog/DlgCatalogIds.h"
#include "velcore/dialogs/DlgFiltersIds.h"
#include "win32ui/IdRows.h"

struct DlgActiveUsersIds
{
#include "resources/DlgActiveUsersIds.def"
};

struct DlgActiveUsersFilterIds
{
#include "resources/DlgActiveUsersFilterIds.def"
};
