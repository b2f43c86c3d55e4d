// The ids of the list dialog of one object: its template and its controls,
// named here once for the dialog's code and its rows in
// resources/pickers.rc.def.
#pragma once

struct DlgObjectsListIds
{
    static constexpr unsigned long IDD = 50191;
    static constexpr int IDC_LIST = 50192;
    static constexpr int IDC_SEARCH = 50193;
    static constexpr int IDC_CLEAR = 50194;
};
