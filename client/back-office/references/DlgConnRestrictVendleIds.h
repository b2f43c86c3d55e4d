// The ids of the connection limit panel of a server: its template and its
// controls, named here once for the panel's code and its rows in
// resources/connlimits.rc.def.
#pragma once

#include "kit/EditPanelIds.h"

struct DlgConnRestrictVendleIds
{
    static constexpr unsigned long IDD = 118;
    static constexpr int IDC_SERVER_LABEL = 3181;
    static constexpr int IDC_SERVER = 2153;
    static constexpr int IDC_CHOOSE = 2155;
    static constexpr int IDC_LIMIT_LABEL = 3182;
    static constexpr int IDC_LIMIT = 2309;
};
