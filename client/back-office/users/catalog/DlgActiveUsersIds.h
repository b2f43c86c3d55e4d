// The ids of the active users' panel and of their filter, named here once
// for their code and their rows in resources/activeusers.rc.def.
#pragma once

#include "velcore/DlgCatalogIds.h"
#include "velcore/DlgFiltersIds.h"

struct DlgActiveUsersIds
{
    static constexpr unsigned long IDD = 542;
    static constexpr int IDC_USER_ID = 3863;
    static constexpr int IDC_FULL_NAME = 3864;
    static constexpr int IDC_ADDRESS = 3865;
    static constexpr int IDC_DATE = 3866;
    static constexpr int IDC_TIME = 3867;
    static constexpr int IDC_KIND = 3868;
    static constexpr int IDC_LIBRARY = 3884;
    static constexpr int IDC_LIBRARY_DATE = 3886;
    static constexpr int IDC_LIBRARY_TIME = 3888;
    // The labels, their texts set when the panel opens.
    static constexpr int IDC_USER_ID_LABEL = 3869;
    static constexpr int IDC_FULL_NAME_LABEL = 3870;
    static constexpr int IDC_ADDRESS_LABEL = 3871;
    static constexpr int IDC_DATE_LABEL = 3872;
    static constexpr int IDC_TIME_LABEL = 3873;
    static constexpr int IDC_KIND_LABEL = 3882;
    static constexpr int IDC_LIBRARY_LABEL = 3883;
    static constexpr int IDC_LIBRARY_DATE_LABEL = 3885;
    static constexpr int IDC_LIBRARY_TIME_LABEL = 3887;
};

struct DlgActiveUsersFilterIds
{
    static constexpr unsigned long IDD = 543;
    static constexpr int IDC_SUBSTRING_GROUP = 3874;
    static constexpr int IDC_PARAMETERS_GROUP = 3876;
    static constexpr int IDC_USER_LABEL = 3877;
    static constexpr int IDC_USER = 3878;
    static constexpr int IDC_CLEAR = 3879;
    static constexpr int IDC_CHOOSE = 3880;
    static constexpr int IDC_NO_USER = 3881;
};
