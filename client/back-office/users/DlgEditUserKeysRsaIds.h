// The ids of the user card's editor of the product keys, named here once for
// its code and its rows in resources/userkeys.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::keys
{
struct DlgEditUserKeysRsaIds
{
#include "resources/DlgEditUserKeysRsaIds.def"
};
} // namespace korrin::keys
