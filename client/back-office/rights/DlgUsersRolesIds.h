// The ids of the administrative role's panel and of its three pages, named
// here once for the panel's code and its rows in resources/adminrole.rc.def.
#pragma once

#include "velcore/DlgCatalogIds.h"

struct DlgUsersRolesIds
{
    static constexpr unsigned long IDD = 210;
    static constexpr unsigned long IDD_USERS_PAGE = 3630;
    static constexpr unsigned long IDD_MODULES_PAGE = 3631;
    static constexpr unsigned long IDD_CLASSES_PAGE = 3632;

    // The panel: the role's name over the tab strip.
    static constexpr int IDC_NAME_GROUP = 3264;
    static constexpr int IDC_NAME = 3263;
    static constexpr int IDC_TABS = 3626;
    // The users page.
    static constexpr int IDC_USERS = 3265;
    static constexpr int IDC_ADD = 3045;
    static constexpr int IDC_REMOVE = 3057;
    static constexpr int IDC_CLEAR = 3059;
    // The modules page.
    static constexpr int IDC_MODULES = 3633;
    static constexpr int IDC_ALLOW_ALL = 3607;
    static constexpr int IDC_DENY_ALL = 3589;
    static constexpr int IDC_RIGHTS_LABEL = 3642;
    static constexpr int IDC_RIGHTS = 3525;
    static constexpr int IDC_DENY_MODULE = 3590;
    static constexpr int IDC_ALLOW_ACCESSING = 3609;
    static constexpr int IDC_ALLOW_MODIFYING = 3608;
    // The classes page.
    static constexpr int IDC_CLASSES_GROUP = 3267;
    static constexpr int IDC_NO_CLASSES = 3270;
    static constexpr int IDC_LISTED_CLASSES = 3271;
    static constexpr int IDC_ALL_CLASSES = 3272;
    static constexpr int IDC_CLASSES = 3268;
};
