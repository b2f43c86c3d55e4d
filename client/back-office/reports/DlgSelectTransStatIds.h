// The ids of the transaction statistics' parameters dialog: its template and
// its controls, named here once for the dialog's code and its rows in
// resources/reportparams.rc.def.
#pragma once

struct DlgSelectTransStatIds
{
    static constexpr unsigned long IDD = 195;
    static constexpr int IDC_FROM = 3059;
    static constexpr int IDC_TILL = 3060;
    static constexpr int IDC_ALL = 3900;
    static constexpr int IDC_LICENSED = 3901;
    static constexpr int IDC_GROUP_BY_USERS = 3902;
};
