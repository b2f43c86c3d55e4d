// The ids of the find dialog of the table windows: its template and its
// controls, named here once for the dialog's code and its rows in
// resources/dialogs.rc.def.
#pragma once

inline constexpr unsigned long IDD_DLG_FIND = 50010;
inline constexpr int IDC_FIND_TEXT = 50031;
inline constexpr int IDC_FIND_PREVIOUS = 1010;
inline constexpr int IDC_FIND_NEXT = 1009;
inline constexpr int IDC_FIND_SEARCH_FLAG = 50032; // not in the template: always unchecked
inline constexpr int IDC_FIND_WHOLE_WORD = 50033;
inline constexpr int IDC_FIND_ALL_COLUMNS = 50408;
inline constexpr int IDC_FIND_RESULT = 1004;
inline constexpr int IDC_FIND_INFO = 1005;
