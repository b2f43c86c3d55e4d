// The ids of the user card's "Security" page, named here once for its code,
// the card's and its rows in resources/securitypage.rc.def.
#pragma once

namespace korrin::card
{
struct SecurityPageIds
{
    enum Dialog : unsigned long
    {
        IDD_SECURITY_PAGE = 505,
    };
    enum Control : int
    {
        IDC_LAST_LOGIN = 3911,
        IDC_ADDRESS_GROUP = 3308,
        IDC_EDIT_ADDRESSES = 3086,
        IDC_CUSTOM_LOGIN = 3568,
        IDC_LOGIN_NAME = 3624,
        IDC_ACCESS_WEB = 3518,
        IDC_ACCESS_DESKTOP = 3519,
        IDC_BLOCKING = 3852,
        IDC_UNLOCK = 3853,
        IDC_PROVIDER = 2278,
        IDC_SIGNATURE_REQUIRED = 3015,
        IDC_KEYS_GROUP = 3359,
        IDC_SIGNATURE_KEYS = 3077,
        IDC_EDIT_SIGNATURE_KEYS = 3088,
        IDC_RSA_GROUP = 3309,
        IDC_RSA_KEYS = 3082,
        IDC_EDIT_RSA_KEYS = 3087,
        IDC_USE_2FA = 2275,
        IDC_2FA_APPS = 3828,
        IDC_2FA_APP_NAME = 40303,
        IDC_2FA_INDIVIDUAL = 3824,
        IDC_2FA_TYPE = 3830,
        IDC_2FA_SCENARIO = 3831,
        IDC_2FA_PARAMS = 3822,
        IDC_2FA_EDIT = 3089,
        IDC_2FA_DAYS = 3329,
        IDC_2FA_DAYS_LABEL = 40304,
        IDC_2FA_DAYS_UNIT = 40305,
        IDC_ADDRESSES = 2229,
    };
};
} // namespace korrin::card
