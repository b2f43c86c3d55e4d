// The ids of the message-sending organisations dialog, named here once for
// its code and its rows in resources/commonpage.rc.def.
#pragma once

struct DlgClientsOFEditListIds
{
    static constexpr unsigned long IDD = 215;
    static constexpr int IDC_USER = 3408;
    static constexpr int IDC_USER_ORG = 3409;
    static constexpr int IDC_LIST = 3280;
    static constexpr int IDC_ADD = 3043;
    static constexpr int IDC_ADD_ALL = 3282;
    static constexpr int IDC_REMOVE = 3057;
    static constexpr int IDC_CLEAR = 3283;
    static constexpr int IDC_RECEIVE = 3281;
};
