// The ids of the expiring authorizations window: its template and its
// controls, named here once for the window's code and its rows in
// resources/reports.rc.def.
#pragma once

struct DlgAuthorityAndCertificateIds
{
    static constexpr unsigned long IDD = 207;
    static constexpr int IDC_CLOSE = 40250;
    static constexpr int IDC_UNSAVED = 3402;
    static constexpr int IDC_SERVICE_TITLE = 40233;
    static constexpr int IDC_USERS_TITLE = 40247;
    // One row per group of expiring users: its "none" label, the description,
    // count and list labels and the two buttons.
    static constexpr int IDC_RIGHTS_SERVICE_NONE = 40245;
    static constexpr int IDC_RIGHTS_SERVICE_DESCRIPTION = 40223;
    static constexpr int IDC_RIGHTS_SERVICE_COUNT = 40317;
    static constexpr int IDC_RIGHTS_SERVICE_LIST = 40224;
    static constexpr int IDC_RIGHTS_SERVICE_MORE = 40226;
    static constexpr int IDC_RIGHTS_SERVICE_COPY = 40225;
    static constexpr int IDC_CERTIFICATES_SERVICE_NONE = 40246;
    static constexpr int IDC_CERTIFICATES_SERVICE_DESCRIPTION = 40229;
    static constexpr int IDC_CERTIFICATES_SERVICE_COUNT = 40318;
    static constexpr int IDC_CERTIFICATES_SERVICE_LIST = 40230;
    static constexpr int IDC_CERTIFICATES_SERVICE_MORE = 40232;
    static constexpr int IDC_CERTIFICATES_SERVICE_COPY = 40231;
    static constexpr int IDC_PASSWORDS_SERVICE_NONE = 40309;
    static constexpr int IDC_PASSWORDS_SERVICE_DESCRIPTION = 40310;
    static constexpr int IDC_PASSWORDS_SERVICE_COUNT = 40319;
    static constexpr int IDC_PASSWORDS_SERVICE_LIST = 40249;
    static constexpr int IDC_PASSWORDS_SERVICE_MORE = 40312;
    static constexpr int IDC_PASSWORDS_SERVICE_COPY = 40311;
    static constexpr int IDC_RIGHTS_NONE = 3398;
    static constexpr int IDC_RIGHTS_DESCRIPTION = 40235;
    static constexpr int IDC_RIGHTS_COUNT = 40331;
    static constexpr int IDC_RIGHTS_LIST = 40236;
    static constexpr int IDC_RIGHTS_MORE = 40238;
    static constexpr int IDC_RIGHTS_COPY = 40237;
    static constexpr int IDC_CERTIFICATES_NONE = 3401;
    static constexpr int IDC_CERTIFICATES_DESCRIPTION = 40241;
    static constexpr int IDC_CERTIFICATES_COUNT = 40332;
    static constexpr int IDC_CERTIFICATES_LIST = 40242;
    static constexpr int IDC_CERTIFICATES_MORE = 40244;
    static constexpr int IDC_CERTIFICATES_COPY = 40243;
    static constexpr int IDC_PASSWORDS_NONE = 40313;
    static constexpr int IDC_PASSWORDS_DESCRIPTION = 40334;
    static constexpr int IDC_PASSWORDS_COUNT = 40333;
    static constexpr int IDC_PASSWORDS_LIST = 40251;
    static constexpr int IDC_PASSWORDS_MORE = 40315;
    static constexpr int IDC_PASSWORDS_COPY = 40316;
};
