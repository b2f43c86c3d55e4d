// The ids of the filter bar of a catalog window: its template, its edit and
// its Clear button, named here once for the bar's code and its rows in
// resources/dialogs.rc.def.
#pragma once

inline constexpr unsigned long IDD_DLG_FILTERS = 50009;
inline constexpr int IDC_FILTER_TEXT = 50026;
inline constexpr int IDC_FILTER_CLEAR = 50025;
