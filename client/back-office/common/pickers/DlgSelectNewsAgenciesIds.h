// The ids of the news agencies picker: its template and its controls, named
// here once for the picker's code and its rows in resources/pickers.rc.def.
#pragma once

struct DlgSelectNewsAgenciesIds
{
    static constexpr unsigned long IDD = 235;
    static constexpr int IDC_LIST = 3489;
    static constexpr int IDC_SELECT_ALL = 3296;
    static constexpr int IDC_CLEAR = 3299;
};
