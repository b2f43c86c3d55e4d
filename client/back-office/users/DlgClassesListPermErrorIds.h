// The ids of the list of the classes that stop a save, named here once for
// its code and its rows in resources/operationspage.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgClassesListPermErrorIds
{
#include "resources/DlgClassesListPermErrorIds.def"
};
