// The ids of the comparison page's style and script, the plug-in's HTML
// resources in resources/diff.rc.def, named here once for the page builder
// and the rows.
#pragma once

struct IniDiffIds
{
    static constexpr int RESOURCE_SCRIPT = 114;
    static constexpr int RESOURCE_STYLE = 115;
};
