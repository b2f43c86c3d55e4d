// The ids of a user's own second-factor settings: the dialog's template and
// its controls, named here once for the dialog's code and its rows in
// resources/mivo2auth.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::mivo2auth
{
#include "resources/DlgMivo2AuthIds.def"
} // namespace korrin::mivo2auth
