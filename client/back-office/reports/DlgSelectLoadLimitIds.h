// The ids of the positions report's parameters dialog: its template and its
// controls, named here once for the dialog's code and its rows in
// resources/reportparams.rc.def.
#pragma once

struct DlgSelectLoadLimitIds
{
    static constexpr unsigned long IDD = 112;
    static constexpr int IDC_FIRM = 2315;
    static constexpr int IDC_CLIENT = 3034;
    static constexpr int IDC_KIND1 = 2367;
    static constexpr int IDC_KIND2 = 2369;
    static constexpr int IDC_KIND3 = 2371;
    static constexpr int IDC_KIND4 = 2374;
    static constexpr int IDC_FROM = 2302;
    static constexpr int IDC_TILL = 2359;
};
