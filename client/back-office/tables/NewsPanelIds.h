// The ids of the news agencies' row panel: its template and its controls,
// named here once for the table's rows in Catalogs.def and its template in
// resources/news.rc.def.
#pragma once

#include "kit/EditPanelIds.h"

struct NewsPanelIds
{
    static constexpr unsigned long IDD = 114;
    static constexpr int IDC_CODE_LABEL = 3189;
    static constexpr int IDC_CODE = 2305;
    static constexpr int IDC_NAME_LABEL = 3190;
    static constexpr int IDC_NAME = 2306;
};
