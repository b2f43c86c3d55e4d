// The ids of the users export dialog, named here once for its code and its
// rows in resources/exportusers.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::exporting
{
struct ExportUsersIds
{
#include "resources/ExportUsersIds.def"
};
} // namespace korrin::exporting
