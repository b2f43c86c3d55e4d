// The ids of the user card's frame, named here once for its code and its
// rows in resources/usercard.rc.def.
#pragma once

#include "velcore/catalog/DlgCatalogIds.h"
#include "win32ui/IdRows.h"

namespace korrin::card
{
struct DlgUserIds
{
#include "resources/DlgUserIds.def"
};
} // namespace korrin::card
