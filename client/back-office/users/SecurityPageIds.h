// The ids of the user card's "Security" page, named here once for its code,
// the card's and its rows in resources/securitypage.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::card
{
struct SecurityPageIds
{
#include "resources/SecurityPageIds.def"
};
} // namespace korrin::card
