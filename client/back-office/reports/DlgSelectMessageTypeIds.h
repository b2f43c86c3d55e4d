// The ids of the messages report's parameters dialog: its template and its
// controls, named here once for the dialog's code and its rows in
// resources/reportparams.rc.def.
#pragma once

struct DlgSelectMessageTypeIds
{
    static constexpr unsigned long IDD = 111;
    static constexpr int IDC_RECEIVED = 2358;
    static constexpr int IDC_SENT = 2361;
    static constexpr int IDC_BY_USERS = 2363;
    static constexpr int IDC_BY_MESSAGES = 2365;
    static constexpr int IDC_FROM = 2357;
    static constexpr int IDC_TILL = 40314;
};
