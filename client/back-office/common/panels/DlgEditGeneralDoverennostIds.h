// The ids of a user's powers of attorney: the template and its controls, named
// here once for the dialog's code and its rows in resources/powers.rc.def.
#pragma once

struct DlgEditGeneralDoverennostIds
{
    static constexpr unsigned long IDD = 201;
    static constexpr int IDC_LABEL = 3416;
    static constexpr int IDC_LIST = 3417;
    static constexpr int IDC_ADD = 3204;
    static constexpr int IDC_EDIT = 50029;
    static constexpr int IDC_REMOVE = 3206;
    static constexpr int IDC_REMOVE_ALL = 3207;
};
