// The ids of the login and password dialog, named here once for its code and
// its rows in resources/password.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::enterpassword
{
struct DlgEnterChangePasswordIds
{
#include "resources/DlgEnterChangePasswordIds.def"
};
} // namespace korrin::enterpassword
