// The ids of the inactive users report's parameters dialog: its template and
// its controls, named here once for the dialog's code and its rows in
// resources/reports.rc.def.
#pragma once

struct DlgReportInactiveUsersIds
{
    static constexpr unsigned long IDD = 3636;
    static constexpr int IDC_DAYS = 3838;
    static constexpr int IDC_SPIN = 3839;
    static constexpr int IDC_LABEL = 3663;
    static constexpr int IDC_GROUP = 3664;
};
