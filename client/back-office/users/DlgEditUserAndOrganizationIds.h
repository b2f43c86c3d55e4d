// The ids of the user and organisation dialog, named here once for its code
// and its rows in resources/commonpage.rc.def.
#pragma once

namespace korrin::useredit
{
struct DlgEditUserAndOrganizationIds
{
    enum Dialog : unsigned long
    {
        IDD = 225,
    };
    enum Control : int
    {
        IDC_UID = 3424,
        IDC_FIRST_NAME = 3092,
        IDC_MIDDLE_NAME = 3166,
        IDC_LAST_NAME = 3165,
        IDC_ORG_CODE = 2307,
        IDC_ORG_NAME = 2308,
        IDC_COMMENT = 3531,
        IDC_CHOOSE_ORG = 2145,
    };
};
} // namespace korrin::useredit
