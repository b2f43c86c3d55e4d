// The ids of the rights presence dialog: its template and its controls, named
// here once for the dialog's code and its rows in
// resources/rightspresence.rc.def.
#pragma once

struct DlgSelectUserRightsAndClassesIds
{
    static constexpr unsigned long IDD = 192;
    static constexpr int IDC_RIGHTS_FILTER = 3576;
    static constexpr int IDC_RIGHTS_FILTER_CLEAR = 3577;
    static constexpr int IDC_RIGHTS = 3304;
    static constexpr int IDC_RIGHTS_COUNT = 3578;
    static constexpr int IDC_RIGHTS_SELECT_ALL = 3144;
    static constexpr int IDC_RIGHTS_CLEAR_ALL = 3143;
    static constexpr int IDC_CLASSES_FILTER = 3660;
    static constexpr int IDC_CLASSES_FILTER_CLEAR = 3661;
    static constexpr int IDC_CLASSES = 3268;
    static constexpr int IDC_CLASSES_COUNT = 3579;
    static constexpr int IDC_CLASSES_SELECT_ALL = 3149;
    static constexpr int IDC_CLASSES_CLEAR_ALL = 3146;
    static constexpr int IDC_FULL = 3580;
    static constexpr int IDC_SHORT = 3581;
};
