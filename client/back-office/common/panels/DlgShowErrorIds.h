// The ids of the list of the reasons a rights save was refused: its template
// and its controls, named here once for the dialog's code and its rows in
// resources/rolerights.rc.def.
#pragma once

struct DlgShowErrorIds
{
    static constexpr unsigned long IDD = 3639;
    static constexpr int IDC_CAPTION_LABEL = 3936;
    static constexpr int IDC_TEXT = 3937;
};
