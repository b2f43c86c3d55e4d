// The ids of the profiles report's parameters dialog: its template and its
// controls, named here once for the dialog's code and its rows in
// resources/reportparams.rc.def.
#pragma once

struct DlgSelectProfilesIds
{
    static constexpr unsigned long IDD = 3646;
    static constexpr int IDC_FIRM = 2315;
    static constexpr int IDC_CLIENT = 3034;
    static constexpr int IDC_FIRM_LABEL = 3977;
    static constexpr int IDC_CLIENT_LABEL = 3978;
    static constexpr int IDC_PERIOD = 3979;
    static constexpr int IDC_FROM_LABEL = 3538;
    static constexpr int IDC_TILL_LABEL = 3980;
    static constexpr int IDC_FROM = 2302;
    static constexpr int IDC_TILL = 2359;
};
