// The ids of the user card's "Trade roles" page, named here once for its
// code and its rows in resources/commonpage.rc.def.
#pragma once

namespace korrin::card
{
struct UserTradeRolesPageIds
{
    enum Dialog : unsigned long
    {
        IDD_TRADE_ROLES_PAGE = 3640,
    };
    enum Control : int
    {
        IDC_ROLES_LABEL = 3961,
        IDC_ROLES_LIST = 3962,
        IDC_ROLES_DELETE_ALL = 3952,
        IDC_ROLES_ADD = 3200,
        IDC_ROLES_DELETE = 3354,
    };
};
} // namespace korrin::card
