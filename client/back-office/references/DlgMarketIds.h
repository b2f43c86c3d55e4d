// The ids of the markets panel: its template and its controls, named here once
// for the panel's code and its rows in resources/markets.rc.def.
#pragma once

#include "kit/EditPanelIds.h"

struct DlgMarketIds
{
    static constexpr unsigned long IDD = 108;
    static constexpr int IDC_NAME_LABEL = 3369;
    static constexpr int IDC_NAME = 2066;
    static constexpr int IDC_FIRM_LABEL = 3370;
    static constexpr int IDC_FIRM = 3005;
};
