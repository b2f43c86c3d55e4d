// The ids of the calendar link dialog: its template and its controls, named
// here once for the dialog's code and its rows in resources/calendars.rc.def.
#pragma once

#include "kit/EditPanelIds.h"

struct DlgLinkIds
{
    static constexpr unsigned long IDD = 572;
    static constexpr int IDC_CALENDAR_LABEL = 4100;
    static constexpr int IDC_CALENDAR = 4101;
    static constexpr int IDC_CALENDAR_LINE = 4103;
    static constexpr int IDC_PARAMETERS = 4102;
    static constexpr int IDC_PRIORITY_LABEL = 4104;
    static constexpr int IDC_PRIORITY = 4105;
    static constexpr int IDC_PRIORITY_SPIN = 4106;
    static constexpr int IDC_CURRENCY_LABEL = 4107;
    static constexpr int IDC_CURRENCY = 4108;
    static constexpr int IDC_CODES_LABEL = 4109;
    static constexpr int IDC_CODES = 4110;
    static constexpr int IDC_CODES_COUNT = 4111;
    static constexpr int IDC_ISINS_LABEL = 4112;
    static constexpr int IDC_ISINS = 4113;
    static constexpr int IDC_ISINS_COUNT = 4114;
};
