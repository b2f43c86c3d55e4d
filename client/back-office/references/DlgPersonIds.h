// The ids of the persons panel: its template and its controls, named here once
// for the panel's code and its rows in resources/persons.rc.def.
#pragma once

#include "kit/EditPanelIds.h"

struct DlgPersonIds
{
    static constexpr unsigned long IDD = 116;
    static constexpr int IDC_CODE_LABEL = 3180;
    static constexpr int IDC_CODE = 2307;
    static constexpr int IDC_PICK = 2145;
    static constexpr int IDC_ORG_NAME = 2308;
    static constexpr int IDC_LAST_NAME_LABEL = 3365;
    static constexpr int IDC_LAST_NAME = 2139;
    static constexpr int IDC_FIRST_NAME = 2141;
    static constexpr int IDC_MIDDLE_NAME = 2143;
};
