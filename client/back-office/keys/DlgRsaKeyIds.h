// The ids of the product key panel, named here once for its code (DlgRsaKey,
// RsaKeyChecks) and its rows in resources/rsakey.rc.def.
#pragma once

#include "velcore/catalog/DlgCatalogIds.h"
#include "win32ui/IdRows.h"

namespace korrin::keys
{
struct DlgRsaKeyIds
{
#include "resources/DlgRsaKeyIds.def"
};
} // namespace korrin::keys
