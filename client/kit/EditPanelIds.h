// The controls every record edit panel has, named once for the panels' code
// (kit/DlgEditBase.h) and the rows of their templates.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::edit
{
#include "resources/EditPanelIds.def"
} // namespace korrin::edit
