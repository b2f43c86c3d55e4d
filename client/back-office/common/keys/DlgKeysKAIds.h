// The ids of a user's KA key: the dialog's template and its fields, named here
// once for the dialog's code and its rows in resources/keyska.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::keys
{
#include "resources/DlgKeysKAIds.def"
} // namespace korrin::keys
