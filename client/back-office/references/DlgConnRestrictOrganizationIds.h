// The ids of the connection limit panel of an organisation: its template and
// its controls, named here once for the panel's code and its rows in
// resources/connlimits.rc.def.
#pragma once

#include "kit/EditPanelIds.h"

struct DlgConnRestrictOrganizationIds
{
    static constexpr unsigned long IDD = 119;
    static constexpr int IDC_CODE_LABEL = 3180;
    static constexpr int IDC_CODE = 2307;
    static constexpr int IDC_CHOOSE = 2145;
    static constexpr int IDC_NAME = 2312;
    static constexpr int IDC_LIMIT_LABEL = 3182;
    static constexpr int IDC_LIMIT = 2309;
};
