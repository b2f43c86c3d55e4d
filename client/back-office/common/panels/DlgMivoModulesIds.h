// The ids of the module panel: its template and its controls, named here once
// for the panel's code and its rows in resources/panels.rc.def.
#pragma once

#include "kit/EditPanelIds.h"

struct DlgMivoModulesIds
{
    static constexpr unsigned long DIALOG_ID = 208;
    static constexpr int IDC_MODULE = 3498;
    static constexpr int IDC_AVAILABLE = 3244;
    static constexpr int IDC_ENABLE_ALL = 3246;
    static constexpr int IDC_DISABLE_ALL = 3247;
    static constexpr int IDC_PERMISSIONS = 3248;
    static constexpr int IDC_PERMISSIONS_GROUP = 3245;
};
