// The ids of the two key record panels (the certificate panel and the KA
// panel): their templates and their controls, named here once for the
// panels' code and their rows in common/keys/resources/keypanels.rc.def.
#pragma once

#include "velcore/catalog/DlgCatalogIds.h"
#include "win32ui/IdRows.h"

namespace korrin::keys
{
#include "resources/KeyPanelIds.def"
} // namespace korrin::keys
