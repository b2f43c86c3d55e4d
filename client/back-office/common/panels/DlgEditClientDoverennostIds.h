// The ids of the dialog of one power of attorney: its template and its
// controls, named here once for the dialog's code and its rows in
// resources/powers.rc.def.
#pragma once

struct DlgEditClientDoverennostIds
{
    static constexpr unsigned long IDD = 180;
    static constexpr int IDC_MARKET_NAME = 2066;
    static constexpr int IDC_MARKETS = 2102;
    static constexpr int IDC_CLIENT = 3034;
    static constexpr int IDC_BEGIN = 2299;
    static constexpr int IDC_END = 2300;
};
