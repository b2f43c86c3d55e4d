// The ids of the organisations' row panel: its template and its controls,
// named here once for the table's rows in Catalogs.def and its template in
// resources/organizations.rc.def.
#pragma once

#include "kit/EditPanelIds.h"

struct OrganizationsPanelIds
{
    static constexpr unsigned long IDD = 115;
    static constexpr int IDC_CODE_LABEL = 3184;
    static constexpr int IDC_CODE = 2307;
    static constexpr int IDC_NAME_LABEL = 3185;
    static constexpr int IDC_NAME = 2308;
    static constexpr int IDC_ADDRESS_LABEL = 3186;
    static constexpr int IDC_ADDRESS = 2310;
    static constexpr int IDC_MAIL_LABEL = 3187;
    static constexpr int IDC_MAIL = 2314;
};
