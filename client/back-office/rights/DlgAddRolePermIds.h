// The ids of the trade role's name, organization and description dialog,
// named here once for its code and its rows in resources/addrole.rc.def.
#pragma once

struct DlgAddRolePermIds
{
    static constexpr unsigned long IDD = 546;
    static constexpr int IDC_NAME_LABEL = 3922;
    static constexpr int IDC_NAME = 3923;
    static constexpr int IDC_DESCRIPTION_LABEL = 3924;
    static constexpr int IDC_DESCRIPTION = 3925;
    static constexpr int IDC_ORGANIZATION_LABEL = 3428;
    static constexpr int IDC_ORGANIZATION = 2308;
    static constexpr int IDC_CHOOSE_ORGANIZATION = 2145;
};
