// The ids of the period dialog: its template and its controls, named here once
// for the dialog's code and its rows in resources/reportparams.rc.def.
#pragma once

struct DlgSelectDatePeriodIds
{
    static constexpr unsigned long IDD = 50011;
    static constexpr int IDC_FROM = 50012;
    static constexpr int IDC_TILL = 50013;
};
