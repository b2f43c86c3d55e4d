// The ids of the common rights report's parameters dialog: its template and
// its controls, named here once for the dialog's code and its rows in
// resources/reportparams.rc.def.
#pragma once

struct DlgSelectCommonRightsIds
{
    static constexpr unsigned long IDD = 254;
    static constexpr int IDC_CLIENT = 3034;
    static constexpr int IDC_EXACT = 3586;
    static constexpr int IDC_BEGINNING = 3584;
    static constexpr int IDC_MIDDLE = 3585;
    static constexpr int IDC_FIRM_CLIENT = 3582;
    static constexpr int IDC_SUBADMIN = 3583;
};
