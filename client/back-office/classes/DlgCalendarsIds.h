// The ids of the calendars panel: its template and its controls, named here
// once for the panel's code and its rows in resources/calendars.rc.def.
#pragma once

#include "kit/EditPanelIds.h"

struct DlgCalendarsIds
{
    static constexpr unsigned long IDD = 570;
    static constexpr int IDC_NAME_LABEL = 4061;
    static constexpr int IDC_NAME = 4062;
    static constexpr int IDC_DATES_LABEL = 4063;
    static constexpr int IDC_HELP_ICON = 4130;
    static constexpr int IDC_DATES = 4065;
    static constexpr int IDC_SEPARATOR = 3929;
    // The pictures of a row's delete button and of the add row, plain and
    // hovered (bitmaps of the plug-in).
    static constexpr int BITMAP_DELETE = 562;
    static constexpr int BITMAP_DELETE_HOVER = 563;
    static constexpr int BITMAP_ADD = 564;
    static constexpr int BITMAP_ADD_HOVER = 565;
};
