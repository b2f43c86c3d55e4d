// The ids of the trade-role panel: its template, the template of its rights-
// by-classes page and the panel's controls, named here once for the panel's
// code and its rows in resources/rolerights.rc.def.
#pragma once

#include "kit/EditPanelIds.h"

struct DlgRolePermIds
{
    static constexpr unsigned long IDD = 545;
    static constexpr unsigned long IDD_CLASSES_PAGE = 221;
    static constexpr int IDC_UID_LABEL = 3921;
    static constexpr int IDC_NAME_LABEL = 3922;
    static constexpr int IDC_NAME = 3923;
    static constexpr int IDC_DESCRIPTION = 3925;
    static constexpr int IDC_TABS = 3927;
    static constexpr int IDC_USERS_LABEL = 3934;
    static constexpr int IDC_UID = 3954;
    static constexpr int IDC_EDIT = 3201;
    static constexpr int IDC_IMPORT = 3935;
};
