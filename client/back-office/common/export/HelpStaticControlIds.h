// The help icon's two pictures, the plug-in's bitmaps, named here once for
// the icon's code and their rows in classes/resources/calendars.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct HelpStaticControlIds
{
#include "resources/HelpStaticControlIds.def"
};
