// The ids of the copy-or-clear question, named here once for its code and
// its rows in resources/commonpage.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgCopyClearIds
{
#include "resources/DlgCopyClearIds.def"
};
