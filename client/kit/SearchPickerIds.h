// The controls of the search pickers' one template shape: the search field
// and its Clear button (those of the filter bar, velcore/dialogs/DlgFiltersIds.h)
// over the list, named here once for the pickers' code and their rows. Each
// picker's template id is its own, in its own ids header.
#pragma once

#include "velcore/dialogs/DlgFiltersIds.h"
#include "win32ui/IdRows.h"

struct SearchPickerIds
{
#include "resources/SearchPickerIds.def"
};
