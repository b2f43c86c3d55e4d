// The ids of the dialog in which a new password is typed twice: its template
// and its fields, named here once for the dialog's code and its rows in
// resources/changepassword.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::changepassword
{
#include "resources/DlgChangePasswordIds.def"
} // namespace korrin::changepassword
