// The ids of the user card's editor of one provider's signature keys, named
// here once for its code and its rows in resources/userkeys.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::keys
{
struct DlgEditUserKeysIds
{
#include "resources/DlgEditUserKeysIds.def"
};
} // namespace korrin::keys
