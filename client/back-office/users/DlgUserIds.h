// The ids of the user card's frame, named here once for its code and its
// rows in resources/usercard.rc.def.
#pragma once

#include "velcore/DlgCatalogIds.h"

namespace korrin::card
{
struct DlgUserIds
{
    enum Dialog : unsigned long
    {
        IDD_USER_CARD = 131,
    };
    enum Control : int
    {
        IDC_HEADER_BOX = 3362,
        IDC_USER_LABEL = 3003,
        IDC_FULL_NAME = 3423,
        IDC_UID = 3424,
        IDC_EDIT_USER = 3427,
        IDC_COMPANY_LABEL = 3428,
        IDC_ORG_NAME = 2308,
        IDC_ORG_CODE = 2307,
        IDC_COMMENT = 3531,
        IDC_BLOCKED = 2201,
        IDC_BLOCKED_ON = 3425,
        IDC_BLOCKED_OFF = 3426,
        IDC_NO_PERMISSIONS = 3422,
        IDC_MASTER_CHECK = 3955,
        IDC_MASTER_UID = 3956,
        IDC_SELECT_MASTER = 3429,
        IDC_TRADE_ROLES_LABEL = 3960,
        IDC_IMPORT = 3567,
        IDC_TABS = 2230,
    };
};
} // namespace korrin::card
