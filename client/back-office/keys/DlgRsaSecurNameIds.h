// The ids of the panel of a login for another authorization system, named
// here once for its code and its rows in resources/keyoptions.rc.def.
#pragma once

#include "velcore/catalog/DlgCatalogIds.h"
#include "win32ui/IdRows.h"

namespace korrin::keys
{
struct DlgRsaSecurNameIds
{
#include "resources/DlgRsaSecurNameIds.def"
};
} // namespace korrin::keys
