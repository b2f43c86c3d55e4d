// The ids of the list of a user's allowed network addresses: its template and
// its controls, named here once for the dialog's code and its rows in
// resources/addresslist.rc.def.
#pragma once

struct DlgAddressIpEditListIds
{
    static constexpr unsigned long IDD = 190;
    static constexpr int IDC_LIST = 2229;
    static constexpr int IDC_ADD = 2274;
    static constexpr int IDC_EDIT = 2282;
    static constexpr int IDC_REMOVE = 2280;
    static constexpr int IDC_LINE = 3622;
};
