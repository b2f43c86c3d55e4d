// The ids of the class group panel's footer: its template and its line, named
// here once for the footer's code and its rows in
// resources/classgroups.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgGroupClassesFooterIds
{
#include "resources/DlgGroupClassesFooterIds.def"
};
