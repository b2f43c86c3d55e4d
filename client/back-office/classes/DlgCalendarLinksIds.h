// The ids of the calendar links panel: its template and its controls, named
// here once for the panel's code and its rows in resources/calendars.rc.def.
#pragma once

struct DlgCalendarLinksIds
{
    static constexpr unsigned long IDD = 571;
    static constexpr int IDC_FILTER = 4090;
    static constexpr int IDC_CLEAR = 4091;
    static constexpr int IDC_LIST = 4092;
    static constexpr int IDC_ADD = 3200;
    static constexpr int IDC_EDIT = 50028;
};
