// The ids of the two-factor authentication report's parameters dialog: its
// template and its controls, named here once for the dialog's code and its
// rows in resources/reports.rc.def.
#pragma once

struct DlgReportTwoFactorIds
{
    static constexpr unsigned long IDD = 248;
    static constexpr int IDC_FIRST_DAY = 2302;
    static constexpr int IDC_LAST_DAY = 3539;
    static constexpr int IDC_FIRST_TIME = 3540;
    static constexpr int IDC_LAST_TIME = 3541;
    static constexpr int IDC_PERIOD_GROUP = 3096;
};
