// The ids of the firm panel: its template and its controls, named here once
// for the panel's code and its rows in resources/firms.rc.def.
#pragma once

#include "kit/EditPanelIds.h"

struct DlgFirmsIds
{
    static constexpr unsigned long IDD = 551;
    static constexpr int IDC_CODE_LABEL = 4001;
    static constexpr int IDC_CODE = 4002;
    static constexpr int IDC_SEPARATOR = 3929;
};
