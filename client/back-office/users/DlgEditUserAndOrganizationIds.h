// The ids of the user and organisation dialog, named here once for its code
// and its rows in resources/commonpage.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::useredit
{
struct DlgEditUserAndOrganizationIds
{
#include "resources/DlgEditUserAndOrganizationIds.def"
};
} // namespace korrin::useredit
