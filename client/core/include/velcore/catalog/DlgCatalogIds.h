// The ids of the catalog edit forms: the buttons every form has and the
// empty form of a catalog without one (its rows in
// resources/catalog.rc.def), named here once.
#pragma once

#include "win32ui/IdRows.h"

#include "velcore/rows/DlgCatalogIds.def"
