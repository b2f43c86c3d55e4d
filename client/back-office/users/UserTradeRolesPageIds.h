// The ids of the user card's "Trade roles" page, named here once for its
// code and its rows in resources/commonpage.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::card
{
struct UserTradeRolesPageIds
{
#include "resources/UserTradeRolesPageIds.def"
};
} // namespace korrin::card
