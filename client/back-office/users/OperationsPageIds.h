// The ids of the user card's "Operations" page, named here once for its
// code and its rows in resources/operationspage.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::perms
{
struct OperationsPageIds
{
#include "resources/OperationsPageIds.def"
};
} // namespace korrin::perms
