// The ids of the Verba key panel, named here once for its code and its rows
// in resources/verbakey.rc.def.
#pragma once

#include "velcore/catalog/DlgCatalogIds.h"
#include "win32ui/IdRows.h"

namespace korrin::keys
{
struct DlgVerbaKeyIds
{
#include "resources/DlgVerbaKeyIds.def"
};
} // namespace korrin::keys
