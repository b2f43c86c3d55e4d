// The ids of the address range dialog: its template and the four part fields
// of the first and of the last address, named here once for the dialog's
// code and its rows in resources/addressip.rc.def.
#pragma once

struct DlgAddressIPIds
{
    static constexpr unsigned long IDD = 153;
    static constexpr int IDC_FIRST_1 = 2277;
    static constexpr int IDC_FIRST_2 = 2279;
    static constexpr int IDC_FIRST_3 = 2281;
    static constexpr int IDC_FIRST_4 = 2283;
    static constexpr int IDC_LAST_1 = 2285;
    static constexpr int IDC_LAST_2 = 2286;
    static constexpr int IDC_LAST_3 = 2288;
    static constexpr int IDC_LAST_4 = 2291;
};
