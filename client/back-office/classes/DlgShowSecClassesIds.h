// The ids of the dialog listing a group's classes: its template and its text,
// named here once for the dialog's code and its rows in
// resources/classgroups.rc.def.
#pragma once

struct DlgShowSecClassesIds
{
    static constexpr unsigned long IDD = 576;
    static constexpr int IDC_TEXT = 4150;
};
