// The ids of the rights-import tool window and of its report of the codes
// the server could not process, named here once for their code and their
// rows in resources/rightsimport.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::rightsimport
{
struct RightsImportIds
{
#include "resources/RightsImportDialogsIds.def"
};
} // namespace korrin::rightsimport
