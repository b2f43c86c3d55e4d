// The ids of the class group panel: its template and its controls, named here
// once for the panel's code and its rows in resources/classgroups.rc.def.
#pragma once

#include "kit/EditPanelIds.h"

struct DlgGroupClassesIds
{
    static constexpr unsigned long IDD = 574;
    static constexpr int IDC_NAME_LABEL = 4121;
    static constexpr int IDC_NAME = 4122;
    static constexpr int IDC_INCLUDE_LABEL = 4133;
    static constexpr int IDC_ALL_CLASSES = 4134;
    static constexpr int IDC_SELECTED_CLASSES = 4135;
    static constexpr int IDC_FILTER = 4124;
    static constexpr int IDC_FILTER_CLEAR = 4125;
    static constexpr int IDC_LIST = 4126;
    static constexpr int IDC_CHECK_ALL = 4127;
    static constexpr int IDC_CHECK_NONE = 3607;
    static constexpr int IDC_COUNT = 4128;
    static constexpr int IDC_VIEW = 4129;
    static constexpr int IDC_CALENDARS_LABEL = 4131;
    static constexpr int IDC_CALENDARS_LINE = 4132;
};
