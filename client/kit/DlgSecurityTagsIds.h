// The ids of the additional rights' composite panel: its template, its
// values part and their controls, named here once for the panel's code and
// its rows (back-office/tables/resources/securitytags.rc.def).
#pragma once

struct DlgSecurityTagsIds
{
    static constexpr unsigned long DIALOG_ID = 300;
    static constexpr unsigned long PART_VALUES = 301;
    static constexpr int IDC_RIGHT_ID_LABEL = 4201;
    static constexpr int IDC_KEY = 4202;
    static constexpr int IDC_NAME_LABEL = 4203;
    static constexpr int IDC_NAME = 4204;
    static constexpr int IDC_TYPE_LABEL = 4205;
    static constexpr int IDC_TYPE = 4206;
    static constexpr int IDC_VALUES = 4207;
};
