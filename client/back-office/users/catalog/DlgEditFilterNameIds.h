// The ids of the dialog that names a saved user filter, named here once for
// its code and its rows in resources/filtername.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::filtername
{
struct DlgEditFilterNameIds
{
#include "resources/DlgEditFilterNameIds.def"
};
} // namespace korrin::filtername
