// The help icon's two pictures, the plug-in's bitmaps, named here once for
// the icon's code and their rows in classes/resources/calendars.rc.def.
#pragma once

struct HelpStaticControlIds
{
    static constexpr int HOT_IMAGE = 560;
    static constexpr int NORMAL_IMAGE = 561;
};
