// The ids of the user card's "Common rights" page, named here once for its
// code, the card's and its rows in resources/commonpage.rc.def.
#pragma once

namespace korrin::common
{
struct CommonPageIds
{
    enum Dialog : unsigned long
    {
        IDD_COMMON_PAGE = 185,
    };
    enum Control : int
    {
        IDC_ATTORNEY_EDIT = 3085,
        IDC_ATTORNEY_COUNT = 3410,
        IDC_MODULES_EDIT = 3091,
        IDC_TECH_MODULES = 3094,
        IDC_SEND_RIGHTS = 3096,
        IDC_AGENCIES = 3067,
        IDC_SEND_MESSAGES = 2217,
        IDC_EFFECTIVE_DATE = 2198,
        IDC_EXPIRATION_DATE = 2200,
        IDC_RECEIVE_MESSAGES = 2213,
        IDC_MSG_GROUP = 3332,
        IDC_VIEW_NEWS = 2284,
        IDC_NEWS_CODES = 3068,
        IDC_PHONE = 2222,
        IDC_SMS = 2223,
        IDC_EMAIL = 2197,
        IDC_CLIENT_MODULES = 3084,
        IDC_BETA_TESTER = 3090,
        IDC_ARCHIVES = 2219,
        IDC_HIDE = 3078,
        IDC_ACCESS_SERVER = 3052,
        IDC_TERMINAL_API = 2211,
        IDC_TECHNOLOGICAL = 40259,
    };
};
} // namespace korrin::common
