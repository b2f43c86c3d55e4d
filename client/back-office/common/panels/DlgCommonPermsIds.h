// The ids of the trade-role panel's common rights page: its template and its
// controls, named here once for the page's code and its rows in
// resources/rolerights.rc.def.
#pragma once

struct DlgCommonPermsIds
{
    static constexpr unsigned long IDD = 547;
    static constexpr int IDC_VIEW_NEWS = 3930;
    static constexpr int IDC_AGENCIES = 3931;
    static constexpr int IDC_AGENCIES_LABEL = 3932;
};
