// The ids of the server management panel: its template and its controls, named
// here once for the panel's code and its rows in resources/vendle.rc.def.
#pragma once

#include "kit/EditPanelIds.h"

struct DlgVENDLEIds
{
    static constexpr unsigned long IDD = 122;
    enum Control : int
    {
        IDC_ADMIN_LABEL = 3188,
        IDC_ADMIN_NAME = 2157,
        IDC_PICK_ADMIN = 2159,
        IDC_TARVEL = 3514,
        IDC_SERVERS_LABEL = 3802,
        IDC_ALL_SERVERS = 2149,
        IDC_LISTED_SERVERS = 2151,
        IDC_LIST = 3801,
        IDC_ADD = 2379,
        IDC_REMOVE = 2173,
        IDC_RIGHTS_GROUP = 3803,
        IDC_VIEW = 2161,
        IDC_ADMINISTRATION = 2163,
        IDC_BUSINESS = 2165,
        IDC_NO_PERMISSIONS = 2167,
        IDC_ALL_PERMISSIONS = 2169,
    };
};
