// The ids of the stop orders report's parameters dialog: its template and its
// controls, named here once for the dialog's code and its rows in
// resources/reports.rc.def.
#pragma once

struct DlgReportStopOrdersIds
{
    static constexpr unsigned long IDD = 174;
    static constexpr int IDC_CLIENT_CODE = 3034;
    static constexpr int IDC_FIRST_DAY = 3094;
    static constexpr int IDC_LAST_DAY = 3095;
    static constexpr int IDC_FULL = 3580;
    static constexpr int IDC_SHORT = 3581;
    // The labels.
    static constexpr int IDC_CODE_LABEL = 3854;
    static constexpr int IDC_USER_LABEL = 3855;
    static constexpr int IDC_PERIOD_LABEL = 3663;
    static constexpr int IDC_VIEW_LABEL = 3856;
};
