// The ids of the sending messages panel: its template and its controls, named
// here once for the panel's code and its rows in
// resources/sendingmessages.rc.def.
#pragma once

#include "kit/EditPanelIds.h"

struct DlgSendingMessagesIds
{
    static constexpr unsigned long IDD = 213;
    enum Control : int
    {
        IDC_USER_GROUP = 3249,
        IDC_USER_ID = 2178,
        IDC_PICK_USER = 2180,
        IDC_USER_NAME = 2182,
        IDC_ORGS_GROUP = 3279,
        IDC_ADD = 3043,
        IDC_REMOVE = 3057,
        IDC_ADD_ALL = 3282,
        IDC_CLEAR = 3283,
        IDC_LIST = 3280,
        IDC_BACK_RIGHTS = 3281,
    };
};
