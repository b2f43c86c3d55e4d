// The ids of the user card's "Common rights" page, named here once for its
// code, the card's and its rows in resources/commonpage.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::common
{
struct CommonPageIds
{
#include "resources/CommonPageIds.def"
};
} // namespace korrin::common
